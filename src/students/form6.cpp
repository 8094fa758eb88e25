// The student groups window (see form6.h).
#include "students/form6.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/pictures.h"
#include "core/schoolfiles.h"
#include "core/output/reportrun.h"
#include "core/output/wordsheet.h"
#include "platform/report/control.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "platform/word/word.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace zan::students {

using db::vb::Trim;
using win::RtlMsgBox;

namespace {

const QString NoticeTitle = QStringLiteral("تنبيه");
const QString WarningTitle = QStringLiteral("رسالة تحذير");

// The pages below the tab strip's bar, in twips.
constexpr int PageTop = 600;
// 600 + 7060 = 7660, the tab strip's height, and PageWidth equals the strip's 9780, so each page
// fills the strip below its bar.
constexpr int PageWidth = 9780;
constexpr int PageHeight = 7060;

// The kind's title across the top of a page.
Label* pageTitle(const FormBuilder& page, const QString& name)
{
    // Starting 120 in from the left and spanning 9540, the title leaves 120 twips on each side of
    // the 9780-wide page.
    Label* title = page.label(name, QString(), 120, 120, 9540, 560);
    title->setFont(arabicFont(16, true));
    title->setAlignment(Qt::AlignCenter);
    return title;
}

// Shows an item of a combo box without raising its Click.
void showItem(ComboBox* box, int index)
{
    // An out-of-range index is ignored, so an empty box keeps nothing chosen instead of failing.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

void fillCombo(ComboBox* box, const QStringList& items)
{
    box->Clear();
    for (const QString& item : items)
        box->AddItem(item);
    // After a refill, the first item shows; an empty list leaves the box blank.
    showItem(box, 0);
}

// The texts of the ticked rows of a list, top to bottom.
QStringList tickedRows(const ListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->Selected(i))
            out << list->List(i);
    return out;
}

}  // namespace

QString Form6::windowName()
{
    return QStringLiteral("Form6");
}

QString Form6::countText(int members)
{
    return QStringLiteral("عدد الطلاب فى المجموعة   ") + QString::number(members);
}

Form6::Form6() : QWidget(nullptr, Qt::Window)
{
    setObjectName(windowName());
    setAttribute(Qt::WA_DeleteOnClose);  // closing unloads; the next showing loads anew
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
}

Form6::~Form6() = default;

// ---------------------------------------------------------------- controls

void Form6::buildControls()
{
    FormBuilder f(this);
    f.form(QStringLiteral("الجمعيات ولجان الاختبارات والارشاد"), 11800, 7900);

    // The right-hand column: the three kinds and the close button.
    const auto kindButton = [&](GroupKind k, int top) {
        const GroupKindInfo& info = groupKind(k);
        // The button's object name is info.button; setKind compares objectName against this to
        // decide which kind button to check.
        QPushButton* b = f.button(info.button, info.caption, 10020, top, 1660, 1100);
        b->setFont(arabicFont(14, true));
        // The kind in force stays pressed in, with a strong border.
        b->setCheckable(true);
        // Checking one kind button unchecks the other two, which share the form as parent.
        // Command9 is not checkable, so it stays out of this.
        b->setAutoExclusive(true);
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; border-radius: 6px; }"
                                        "QPushButton:pressed { background-color: %2; }"
                                        "QPushButton:checked { border: 3px solid %3; }")
                             .arg(info.colour.name(), info.colour.darker(140).name(), info.colour.darker(250).name()));
        return b;
    };
    Command14 = kindButton(GroupKind::ExamCommittees, 240);
    Command15 = kindButton(GroupKind::Guidance, 1460);
    Command13 = kindButton(GroupKind::Societies, 2680);
    Command9 = f.button(QStringLiteral("Command9"), QString(), 10020, 6560, 1660, 1100);
    Command9->setIcon(QIcon(pictures::toolbarIcon(pictures::Pictogram::Exit, QStringLiteral("خروج"),
                                                  QColor(0xc6, 0x28, 0x28))));
    Command9->setIconSize(QSize(64, 64));
    Command9->setToolTip(QStringLiteral("اغلاق النافذة"));

    // The tab strip and its three pages.
    SSTab1 = f.tabs(QStringLiteral("SSTab1"), 3, 120, 120, 9780, 7660);
    const char* const tabNames[] = {"اعضاء المجموعات", "المجموعات", "الطباعة"};
    for (int i = 0; i < 3; ++i) {
        // The tab names are drawn as pictures; Form_Load later empties the text captions so only
        // the pictures show.
        SSTab1->setTabPicture(i, pictures::captionTile(QString::fromUtf8(tabNames[i]), QColor(0x2e, 0x7d, 0x32),
                                                       QSize(120, 26)));
        Page[i] = f.in(SSTab1).panel(QStringLiteral("Page%1").arg(i), 0, PageTop, PageWidth, PageHeight);
        Page[i]->setFrameShape(QFrame::StyledPanel);
        win::setBackColor(Page[i], formGreen());
    }
    SSTab1->bar()->setIconSize(QSize(120, 26));

    // ---- members
    FormBuilder m = f.in(Page[MembersTab]);
    Label4 = pageTitle(m, QStringLiteral("Label4"));
    m.label(QStringLiteral("LabelGrade"), QStringLiteral("الصف"), 8460, 820, 1200, 360);
    Combo1 = m.combo(QStringLiteral("Combo1"), 5160, 820, 3240, 360);
    m.label(QStringLiteral("LabelClass"), QStringLiteral("الفصل"), 8460, 1260, 1200, 360);
    Combo2 = m.combo(QStringLiteral("Combo2"), 5160, 1260, 3240, 360);
    List1 = m.list(QStringLiteral("List1"), 5160, 1720, 4500, 4300, ListBox::Style::CheckBox, true);
    List1->setToolTip(QStringLiteral("ضع علامة امام الطلاب ثم اضغط أضافة طلاب، والنقر المزدوج يحدد الكل او يلغي التحديد"));
    Command2 = m.button(QStringLiteral("Command2"), QStringLiteral("أضافة طلاب"), 5160, 6120, 4500, 420);
    Command2->setToolTip(QStringLiteral("سيتم اضافة الطلاب  المختارين الجماعات"));

    m.label(QStringLiteral("LabelGroup"), QStringLiteral("المجموعة"), 3420, 820, 1200, 360);
    Combo3 = m.combo(QStringLiteral("Combo3"), 120, 820, 3240, 360);
    Label5 = m.label(QStringLiteral("Label5"), countText(0), 120, 1260, 4500, 360);
    List2 = m.list(QStringLiteral("List2"), 120, 1720, 4500, 4300, ListBox::Style::CheckBox, true);
    List2->setToolTip(QStringLiteral("ضع علامة امام الطلاب ثم اضغط حذف، والنقر المزدوج يحدد الكل او يلغي التحديد"));
    Command1 = m.button(QStringLiteral("Command1"), QStringLiteral("حذف طالب او اكثر"), 120, 6120, 4500, 420);
    Command1->setToolTip(QStringLiteral("سيتم حذف الطلاب المختارين من الجماعة"));
    Command5 = m.button(QStringLiteral("Command5"), QStringLiteral("حذف اسماء الطلاب من المجموعة المختارة"), 120, 6600,
                        4500, 380);
    Command6 = m.button(QStringLiteral("Command6"), QStringLiteral("حذف أسماء الطلاب من كل المجموعات"), 5160, 6600,
                        4500, 380);

    // ---- groups
    FormBuilder g = f.in(Page[GroupsTab]);
    Label6 = pageTitle(g, QStringLiteral("Label6"));
    g.label(QStringLiteral("LabelGroups"), QStringLiteral("المجموعات"), 5160, 820, 4500, 360);
    List3 = g.list(QStringLiteral("List3"), 5160, 1220, 4500, 5300);
    g.label(QStringLiteral("LabelName"), QStringLiteral("اسم المجموعة"), 120, 820, 4500, 360);
    Text1 = g.text(QStringLiteral("Text1"), 120, 1180, 4500, 360);
    g.label(QStringLiteral("LabelPlace"), QStringLiteral("مقر المجموعة"), 120, 1640, 4500, 360);
    Text2 = g.text(QStringLiteral("Text2"), 120, 2000, 4500, 360);
    g.label(QStringLiteral("LabelSupervisor"), QStringLiteral("المشرف على المجموعة"), 120, 2460, 4500, 360);
    Text3 = g.text(QStringLiteral("Text3"), 120, 2820, 4500, 360);
    Command8 = g.button(QStringLiteral("Command8"), QStringLiteral("حفظ المجموعة"), 120, 3500, 4500, 450);
    Command4 = g.button(QStringLiteral("Command4"), QStringLiteral("حذف المجموعة المختاره"), 120, 4050, 4500, 450);
    Command3 = g.button(QStringLiteral("Command3"), QStringLiteral("افراغ قائمة الادخال"), 120, 4600, 4500, 450);

    // ---- printing
    FormBuilder p = f.in(Page[PrintingTab]);
    Label7 = pageTitle(p, QStringLiteral("Label7"));
    Frame1 = p.frame(QStringLiteral("Frame1"), QStringLiteral("الكشف"), 4560, 820, 5100, 1700);
    FormBuilder lists = f.in(Frame1);
    Option3 = lists.option(QStringLiteral("Option3"), QStringLiteral("طباعة كشوف اسماء طلاب المجموعة وفصولهم"), 120,
                           360, 4860);
    Option4 = lists.option(QStringLiteral("Option4"), QStringLiteral("طباعة كشوف اسماء طلاب الفصول و مجموعتهم"), 120,
                           800, 4860);
    Option5 = lists.option(QStringLiteral("Option5"), QStringLiteral("طباعة بطاقات او ملصقات"), 120, 1240, 4860);
    Option3->setChecked(true);
    p.label(QStringLiteral("LabelPrintGroup"), QStringLiteral("المجموعة"), 3120, 900, 1200, 360);
    Combo6 = p.combo(QStringLiteral("Combo6"), 120, 900, 2950, 360);
    p.label(QStringLiteral("LabelPrintGrade"), QStringLiteral("الصف"), 3120, 1400, 1200, 360);
    Combo5 = p.combo(QStringLiteral("Combo5"), 120, 1400, 2950, 360);
    p.label(QStringLiteral("LabelPrintClass"), QStringLiteral("الفصل"), 3120, 1900, 1200, 360);
    Combo4 = p.combo(QStringLiteral("Combo4"), 120, 1900, 2950, 360);
    Frame2 = p.frame(QStringLiteral("Frame2"), QStringLiteral("الطباعة"), 4560, 2700, 5100, 800);
    FormBuilder dest = f.in(Frame2);
    Option1 = dest.option(QStringLiteral("Option1"), QStringLiteral("على الشاشة"), 2600, 330, 2380);
    Option2 = dest.option(QStringLiteral("Option2"), QStringLiteral("على الطابعة"), 120, 330, 2380);
    Option1->setChecked(true);
    Command12 = p.button(QStringLiteral("Command12"), QStringLiteral("طباعة"), 4560, 3700, 5100, 500);
    Command7 = p.button(QStringLiteral("Command7"), QStringLiteral("تصدير للوارد"), 4560, 4300, 5100, 500);
    Command7->setToolTip(QStringLiteral("  wordتصدير الى"));
    Image1 = p.image(QStringLiteral("Image1"), 1200, 2800, 1600, 1600);
    Image1->setPicture(pictures::toolbarIcon(pictures::Pictogram::Report, QStringLiteral("كشوف المجموعات"),
                                             QColor(0x2e, 0x7d, 0x32)));
    Text4 = p.text(QStringLiteral("Text4"), 120, 5000, 2950, 360);
    // Hidden holder for the school name: readSchoolName fills it, and Command7_Click reads it for
    // the Word list.
    Text4->hide();

    // Parented to the window, so the report control is destroyed with it when the window closes.
    cr = new report::ReportControl(this);
    cr->setObjectName(QStringLiteral("cr"));

    // ---- events
    connect(Command14, &QPushButton::clicked, this, &Form6::Command14_Click);
    connect(Command15, &QPushButton::clicked, this, &Form6::Command15_Click);
    connect(Command13, &QPushButton::clicked, this, &Form6::Command13_Click);
    connect(Command9, &QPushButton::clicked, this, &Form6::Command9_Click);
    connect(SSTab1, &TabStrip::Click, this, &Form6::SSTab1_Click);
    connect(Label6, &Label::Change, this, &Form6::Label6_Change);
    connect(Combo1, &ComboBox::Click, this, &Form6::Combo1_Click);
    connect(Combo2, &ComboBox::Click, this, &Form6::Combo2_Click);
    connect(Combo3, &ComboBox::Click, this, &Form6::Combo3_Click);
    connect(Command2, &QPushButton::clicked, this, &Form6::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &Form6::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form6::Command6_Click);
    connect(List1, &ListBox::DblClick, this, &Form6::List1_DblClick);
    connect(List2, &ListBox::DblClick, this, &Form6::List2_DblClick);
    connect(List3, &ListBox::Click, this, &Form6::List3_Click);
    connect(Command8, &QPushButton::clicked, this, &Form6::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &Form6::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
    connect(Option4, &QRadioButton::clicked, this, &Form6::Option4_Click);
    connect(Combo5, &ComboBox::Click, this, &Form6::Combo5_Click);
    connect(Combo4, &ComboBox::Click, this, &Form6::Combo4_Click);
    connect(Combo6, &ComboBox::Click, this, &Form6::Combo6_Click);
    connect(Combo6, &ComboBox::Change, this, &Form6::Combo6_Change);
    connect(Command12, &QPushButton::clicked, this, &Form6::Command12_Click);
    connect(Command7, &QPushButton::clicked, this, &Form6::Command7_Click);

    // Matches page visibility to the strip's current tab before any tab click arrives.
    showPage();
}

void Form6::showPage()
{
    for (int i = 0; i < 3; ++i)
        Page[i]->setVisible(i == SSTab1->Tab());
}

// ---------------------------------------------------------------- load and kinds

void Form6::Form_Load()
{
    const QString school = schoolFolder();
    // Data1 starts on asc.mdb, but fillRoster points it at each class's own student file later.
    Data1.databaseName = win::joinWin(school, QStringLiteral("asc.mdb"));
    Data1.recordSource = QStringLiteral("NAME");
    Data4.databaseName = win::joinWin(school, printDatabase());
    Data4.recordSource = QStringLiteral("PRINTREPORT");
    Data5.databaseName = win::joinWin(school, QStringLiteral("school.mdb"));
    Data5.recordSource = QStringLiteral("تنسيق");
    // The school name is read once at load, so Text4 is ready before any export.
    readSchoolName();
    // Exam committees are the kind in force when the window opens. setKind fills every box and
    // list for that kind.
    setKind(GroupKind::ExamCommittees);
    for (int i = 0; i < 3; ++i)
        SSTab1->setTabCaption(i, QString());
    SSTab1->setTab(MembersTab);
}

void Form6::setKind(GroupKind kind)
{
    const GroupKindInfo& info = groupKind(kind);
    // m_kind is set first, because groupDatabase's failure message and the printing report both
    // read it.
    m_kind = kind;
    const QString school = schoolFolder();
    Data2.databaseName = win::joinWin(school, info.database);
    Data2.recordSource = QStringLiteral("gma");
    // Data3 opens the bean table in the same database as Data2; groupDatabase refreshes both
    // before any use.
    Data3.databaseName = Data2.databaseName;
    Data3.recordSource = QStringLiteral("bean");
    {
        // The titles first, so that the one refill below builds the roster
        // by the new kind's rule (the title's change would otherwise build
        // it a second time).
        const QSignalBlocker quiet(Label6);
        Label4->setText(info.title);
        Label6->setText(info.title);
        Label7->setText(info.title);
    }
    win::setBackColor(Label4, info.colour);
    // Only the button named after the new kind stays checked, whichever button caused the change.
    for (QPushButton* button : {Command14, Command15, Command13})
        button->setChecked(button->objectName() == info.button);
    // fox lists the first group's members, so the count is set after it, from List2.
    fox();
    showCount();
}

void Form6::Command14_Click()
{
    setKind(GroupKind::ExamCommittees);
}

void Form6::Command15_Click()
{
    setKind(GroupKind::Guidance);
}

void Form6::Command13_Click()
{
    setKind(GroupKind::Societies);
}

void Form6::Command9_Click()
{
    close();
}

bool Form6::oneGroupRule() const
{
    // The rule follows the title text in Label6, which setKind writes, so the title must be
    // current before any roster is built.
    return !severalGroupsRule(Label6->text());
}

void Form6::fox()
{
    const QStringList grades = app().gradeClassNames.gradeNames();
    for (ComboBox* box : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6})
        box->Clear();
    List1->Clear();
    List2->Clear();
    List3->Clear();
    fillCombo(Combo1, grades);
    fillCombo(Combo5, grades);
    auto g = groupDatabase();
    if (!g) {
        // Nothing of the kind can be shown; the class boxes still follow the grade.
        fillCombo(Combo2, app().gradeClassNames.classesOf(Trim(Combo1->Text())));
        // The remembered roster and group are cleared so they match the empty lists; a later tab
        // click can then refill them.
        m_rosterGrade = m_rosterClass = m_membersGroup = QString();
        FT();
        return;
    }
    // Passing the open database lets fillRoster reuse it instead of opening it a second time.
    comboz(g.get());
    QList<Group> groups;
    try {
        groups = g->groups();
    } catch (const db::Error& e) {
        // On failure, groups stays empty, so the group boxes and lists are emptied and the window
        // stays usable.
        failed(QStringLiteral("تعذرت قراءة المجموعات"), e.arabicText());
    }
    fillGroupBoxes(groups);
    listMembers(g.get());
    FT();
}

void Form6::fillGroupBoxes(const QList<Group>& groups)
{
    Combo3->Clear();
    Combo6->Clear();
    List3->Clear();
    for (const Group& group : groups) {
        Combo3->AddItem(group.name);
        Combo6->AddItem(group.name);
        List3->AddItem(group.name);
    }
    showItem(Combo3, 0);
    showItem(Combo6, 0);
}

void Form6::refillGroups(GroupDatabase& g)
{
    QList<Group> groups;
    try {
        groups = g.groups();
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة المجموعات"), e.arabicText());
    }
    fillGroupBoxes(groups);
    // The first group shown is the one listed on the members tab.
    listMembers(&g);
    showCount();
}

// ---------------------------------------------------------------- roster and members

void Form6::comboz()
{
    // With no database given, fillRoster opens one only when the one-group rule needs the taken
    // names.
    comboz(nullptr);
}

void Form6::comboz(GroupDatabase* g)
{
    const QString grade = Trim(Combo1->Text());
    fillCombo(Combo2, app().gradeClassNames.classesOf(grade));
    fillRoster(grade, Trim(Combo2->Text()), oneGroupRule(), g);
}

void Form6::fillRoster(const QString& grade, const QString& cls, bool oneGroup, GroupDatabase* g)
{
    List1->Clear();
    // The grade and class are remembered even when empty or when the file is missing, so
    // SSTab1_Click compares against what was last asked for.
    m_rosterGrade = grade;
    m_rosterClass = cls;
    if (grade.isEmpty() || cls.isEmpty())
        return;
    const QString school = schoolFolder();
    const QString file = classListFile(grade, cls);
    // Data1 is closed before its database name changes, so the next refresh opens the new class
    // file.
    Data1.close();
    Data1.databaseName = win::joinWin(school, file);
    Data1.recordSource = QStringLiteral("NAME");
    if (!output::studentListExists(school, file)) {
        failed(QStringLiteral("لا يوجد ملف طلاب للفصل «%1 / %2» في مجلد المدرسة، فأعد بناء الملفات").arg(grade, cls),
               win::quotedPath(file));
        return;
    }
    try {
        // The kind's members are read once for the whole class.
        QSet<QString> taken;
        // Under the one-group rule, students already in any group of the kind are left off the
        // roster. Otherwise every student of the class is listed.
        if (oneGroup) {
            std::unique_ptr<GroupDatabase> opened;
            if (!g) {
                opened = groupDatabase();
                // If the group database cannot open, the roster stays empty; groupDatabase has
                // already reported the failure.
                if (!opened)
                    return;
                g = opened.get();
            }
            taken = g->takenNames();
        }
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Field 3 holds the student's name. It is added untrimmed but compared trimmed against
            // the taken names.
            const QString name = rs.field(3).toText();
            if (!taken.contains(Trim(name)))
                List1->AddItem(name);
        }
    } catch (const db::Error& e) {
        // A read failure empties the list, so a half-filled roster is never shown.
        List1->Clear();
        failed(QStringLiteral("تعذرت قراءة طلاب الفصل «%1 / %2»").arg(grade, cls), e.arabicText());
    }
}

void Form6::listMembers(GroupDatabase* g)
{
    List2->Clear();
    // The group is remembered before the database opens, so a failed open still records what was
    // asked for.
    m_membersGroup = Trim(Combo3->Text());
    std::unique_ptr<GroupDatabase> opened;
    if (!g) {
        opened = groupDatabase();
        if (!opened)
            return;
        g = opened.get();
    }
    try {
        for (const QString& name : g->members(m_membersGroup))
            List2->AddItem(name);
    } catch (const db::Error& e) {
        // As with the roster, a failed read leaves no partial member list.
        List2->Clear();
        failed(QStringLiteral("تعذرت قراءة طلاب المجموعة"), e.arabicText());
    }
}

void Form6::showCount()
{
    Label5->setText(countText(List2->count()));
}

void Form6::Label6_Change()
{
    // A changed title can change the rule, so the roster is rebuilt. setKind blocks this signal
    // while it writes the title, to avoid building the roster twice.
    comboz();
}

void Form6::Combo1_Click()
{
    comboz();
    // The printing tab's grade box follows the members tab's grade.
    Combo5->setText(Combo1->Text());
}

void Form6::Combo2_Click()
{
    // The class box lists the students in no group of the kind, whatever its rule.
    fillRoster(Trim(Combo1->Text()), Trim(Combo2->Text()), true, nullptr);
    // The printing tab's class box follows the members tab's class.
    Combo4->setText(Combo2->Text());
}

void Form6::Combo3_Click()
{
    listMembers(nullptr);
    showCount();
    // The printing tab's group box follows the chosen group.
    Combo6->setText(Combo3->Text());
}

void Form6::SSTab1_Click(int)
{
    showPage();
    // Only the members tab needs its lists checked against the boxes; the other tabs just show
    // their pages.
    if (SSTab1->Tab() != MembersTab)
        return;
    // The printing tab may have changed the members tab's boxes: the lists
    // follow what the boxes show again before anything is added or removed.
    const bool grade = Trim(Combo1->Text()) != m_rosterGrade;
    const bool cls = Trim(Combo2->Text()) != m_rosterClass;
    const bool group = Trim(Combo3->Text()) != m_membersGroup;
    if (!grade && !cls && !group)
        return;
    auto g = groupDatabase();
    if (!g)
        return;
    // A changed grade refills the class box and the roster by the kind's rule. A changed class
    // alone refills the roster with students already in a group hidden, as Combo2_Click does.
    if (grade)
        comboz(g.get());
    else if (cls)
        fillRoster(m_rosterGrade, Trim(Combo2->Text()), true, g.get());
    if (group) {
        listMembers(g.get());
        showCount();
    }
}

void Form6::Command2_Click()
{
    const QStringList ticked = tickedRows(List1);
    if (ticked.isEmpty())
        return;
    const QString group = Trim(Combo3->Text());
    bool known = true;
    AddResult result;
    auto g = changeGroups(QStringLiteral("تعذرت اضافة الطلاب الى المجموعة"), [&](GroupDatabase& d) {
        // The group is looked up in the same open database that the members are then added to.
        known = d.firstGroup(group).has_value();
        if (!known)
            return;
        // When the group in the box differs from the listed one, List2 is refilled first, so the
        // added names are appended to the right group's list.
        if (group != m_membersGroup)
            listMembers(&d);
        // The class stored with the members comes from the remembered roster grade and class, not
        // from whatever the boxes show now.
        result = d.addMembers(ticked, memberClass(m_rosterGrade, m_rosterClass), group, oneGroupRule());
    });
    if (!g)
        return;
    if (!known) {
        RtlMsgBox(QStringLiteral("اختر من قائمة المجموعات المجموعة التي يضاف اليها الطلاب"),
                  win::vbOKOnly + win::vbExclamation, NoticeTitle);
        return;
    }
    // Only names actually added are appended; names held in another group are reported below
    // instead.
    for (const QString& name : result.added)
        List2->AddItem(name);
    if (oneGroupRule()) {
        // Every ticked student is in a group of the kind now: off the roster.
        for (int i = List1->count() - 1; i >= 0; --i)
            if (List1->Selected(i))
                delete List1->takeItem(i);
    } else {
        // Under the several-groups rule, the students stay on the roster and only their ticks are
        // cleared.
        for (int i = 0; i < List1->count(); ++i)
            List1->setSelected(i, false);
    }
    showCount();
    if (!result.inOtherGroup.isEmpty())
        RtlMsgBox(QStringLiteral("هؤلاء الطلاب في مجموعة اخرى فلم يضافوا:") + QLatin1Char('\n') +
                      result.inOtherGroup.join(QLatin1Char('\n')),
                  win::vbOKOnly + win::vbInformation, NoticeTitle);
}

void Form6::Command1_Click()
{
    const QStringList ticked = tickedRows(List2);
    if (ticked.isEmpty())
        return;
    auto g = changeGroups(QStringLiteral("تعذر حذف الطلاب من المجموعة"),
                          [&](GroupDatabase& d) { d.removeMembers(ticked, m_membersGroup); });
    if (!g)
        return;
    // The roster is refilled so that, under the one-group rule, the removed students reappear
    // there.
    comboz(g.get());
    for (int i = List2->count() - 1; i >= 0; --i)
        if (List2->Selected(i))
            delete List2->takeItem(i);
    showCount();
}

void Form6::Command5_Click()
{
    const QString group = Trim(Combo3->Text());
    if (group.isEmpty()) {
        RtlMsgBox(QStringLiteral("اسف لم تختار اي مجموعة"), win::vbOKOnly, WarningTitle);
        return;
    }
    // Only a Yes answer empties the group; any other answer returns with nothing changed.
    if (!confirmed(QStringLiteral("سوف يتم حذف اسماء جميع طلاب المجموعة وأعادتهم الي فصولهم"),
                   QStringLiteral("افراغ ") + group))
        return;
    auto g = changeGroups(QStringLiteral("تعذر افراغ المجموعة"), [&](GroupDatabase& d) { d.emptyGroup(group); });
    if (!g)
        return;
    List2->Clear();
    // List2 was just emptied for this group, so it is recorded as the listed group, keeping
    // SSTab1_Click from reloading it.
    m_membersGroup = group;
    comboz(g.get());
    showCount();
}

void Form6::Command6_Click()
{
    // The confirmation names the current kind, because emptying applies to all of that kind's
    // groups.
    const QString title = groupKind(m_kind).title;
    if (!confirmed(QStringLiteral("سوف يتم حذف اسماء جميع الطلاب من كل مجموعات %1 وأعادتهم الي فصولهم").arg(title),
                   QStringLiteral("افراغ ") + title))
        return;
    auto g = changeGroups(QStringLiteral("تعذر افراغ المجموعات"), [](GroupDatabase& d) { d.emptyAll(); });
    if (!g)
        return;
    List2->Clear();
    // Emptied students go back onto the roster under the one-group rule.
    comboz(g.get());
    showCount();
}

void Form6::tickAll(ListBox* list)
{
    list->tickAllLikeFirst();
    // The list scrolls back to the top after ticking, whatever row was double-clicked.
    list->scrollToTop();
}

void Form6::List1_DblClick()
{
    tickAll(List1);
}

void Form6::List2_DblClick()
{
    tickAll(List2);
}

// ---------------------------------------------------------------- groups tab

void Form6::List3_Click()
{
    auto g = groupDatabase();
    if (!g)
        return;
    try {
        // The first group with the list's text fills the entry boxes. When no group matches, the
        // boxes keep what they held.
        if (const auto group = g->firstGroup(List3->Text())) {
            Text1->setText(group->name);
            Text2->setText(group->location + QLatin1Char(' '));
            Text3->setText(group->supervisor + QLatin1Char(' '));
        }
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة المجموعة"), e.arabicText());
    }
}

void Form6::Command8_Click()
{
    // Any outcome other than NoName counts as saved and refreshes the group lists.
    SaveOutcome outcome = SaveOutcome::Added;
    auto g = changeGroups(QStringLiteral("تعذر حفظ المجموعة"), [&](GroupDatabase& d) {
        outcome = d.saveGroup(Text1->text(), Text2->text(), Text3->text());
    });
    if (!g)
        return;
    if (outcome == SaveOutcome::NoName) {
        RtlMsgBox(QStringLiteral("اكتب اسم المجموعة قبل الحفظ"), win::vbOKOnly + win::vbExclamation, NoticeTitle);
        // Focus returns to the name box so the missing name can be typed in.
        Text1->setFocus();
        return;
    }
    // The same open database is reused to reread and list the groups.
    refillGroups(*g);
}

void Form6::Command4_Click()
{
    const QString name = Trim(List3->Text());
    // A negative ListIndex means no group is chosen, so nothing is deleted even if the list's text
    // is not empty.
    if (List3->ListIndex() < 0) {
        RtlMsgBox(QStringLiteral("اسف لم تختار اي مجموعة للحذف"), win::vbOKOnly, WarningTitle);
        return;
    }
    if (!confirmed(QStringLiteral("سوف يتم حذف المجموعة وأعادة طلاب المجموعة الي فصولهم"), QStringLiteral("حذف ") + name))
        return;
    auto g = changeGroups(QStringLiteral("تعذر حذف المجموعة"), [&](GroupDatabase& d) { d.deleteGroup(name); });
    if (!g)
        return;
    // After a deletion, the members list, the roster, the group lists and the entry boxes are all
    // reset, since the deleted group's students return to their classes.
    List2->Clear();
    comboz(g.get());
    refillGroups(*g);
    Command3_Click();
}

void Form6::Command3_Click()
{
    Text1->clear();
    Text2->clear();
    Text3->clear();
}

// ---------------------------------------------------------------- printing tab

void Form6::FT()
{
    // The printing tab's class box is refilled from its own grade box, independently of the
    // members tab.
    fillCombo(Combo4, app().gradeClassNames.classesOf(Trim(Combo5->Text())));
}

void Form6::Option4_Click()
{
    FT();
}

void Form6::Combo5_Click()
{
    FT();
    // The members tab's grade box follows the printing tab's grade.
    Combo1->setText(Combo5->Text());
}

void Form6::Combo4_Click()
{
    Combo2->setText(Combo4->Text());
}

void Form6::Combo6_Click()
{
    Combo3->setText(Combo6->Text());
}

void Form6::Combo6_Change()
{
    Combo3->setText(Combo6->Text());
}

void Form6::Command12_Click()
{
    // Option3 gives the group list, Option4 the class list, and anything else (Option5) the cards.
    const PrintLayout layout = Option3->isChecked()   ? PrintLayout::GroupList
                               : Option4->isChecked() ? PrintLayout::ClassList
                                                      : PrintLayout::Cards;
    // On-screen output also positions the report window; printer output needs no position.
    if (Option1->isChecked()) {
        cr->setDestination(report::ReportControl::ToWindow);
        cr->setWindowLeft(0);
        cr->setWindowTop(-5);
    } else {
        cr->setDestination(report::ReportControl::ToPrinter);
    }
    // The report file depends on both the kind and the layout, and is taken from the program's
    // folder.
    cr->setReportFileName(win::joinWin(win::programFolder(), printReport(m_kind, layout)));

    auto g = groupDatabase();
    if (!g)
        return;
    const QString school = schoolFolder();
    try {
        // A class list chooses its rows by the printing tab's grade and class; the other layouts
        // choose by group.
        const QString choice = layout == PrintLayout::ClassList ? memberClass(Combo5->Text(), Combo4->Text())
                                                                : Combo6->Text();
        const QList<PrintRow> rows = printRows(*g, layout, choice);
        Data4.refresh();
        // The rows are written into the PRINTREPORT table before the report runs, so the report
        // reads this choice's rows.
        writePrintTable(*Data4.database(), rows);
        Data4.close();
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذر تجهيز الكشف للطباعة"), e.arabicText());
        // If the table could not be written, the report is not run on stale rows.
        return;
    }
    cr->setDataFiles(0, win::joinWin(school, QStringLiteral("GMA.mdb")));
    cr->setDataFiles(1, win::joinWin(school, QStringLiteral("school.mdb")));
    cr->setWindowState(report::ReportControl::Maximized);
    // Called only after the destination, file, data files and window state are all set.
    cr->setAction(1);
}

void Form6::readSchoolName()
{
    try {
        Data5.refresh();
        db::Recordset& rs = Data5.recordset();
        // An empty table gives an empty school name rather than an error.
        Text4->setText(rs.eof() ? QString() : rs.field(QStringLiteral("اسم المدرسة")).toText());
        Data5.close();
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة اسم المدرسة"), e.arabicText());
    }
}

void Form6::Command7_Click()
{
    const QString group = Trim(Combo3->Text());
    QStringList members;
    if (auto g = groupDatabase()) {
        try {
            members = g->members(group);
        } catch (const db::Error& e) {
            failed(QStringLiteral("تعذرت قراءة طلاب المجموعة"), e.arabicText());
            return;
        }
    } else {
        return;
    }
    // In the order the member list shows them.
    std::stable_sort(members.begin(), members.end(), ListBox::lessThan);
    // The school name is reread so the document carries the current one.
    readSchoolName();
    try {
        word::Application word;
        word.setVisible(true);
        writeGroupWordList(word, Text4->text(), group, members);
        word.setVisible(true);  // shows the document written
        // The first file shown is remembered; value(0) yields an empty path when Word reports
        // none.
        m_lastWordList = word.shownFiles().value(0);
    } catch (const word::Error& e) {
        if (output::DocumentSaved(e))
            m_lastWordList = e.file();
        output::ShowWordFailure(e, userTitle());
    }
}

// ---------------------------------------------------------------- failures

std::unique_ptr<GroupDatabase> Form6::groupDatabase()
{
    try {
        Data2.refresh();
        Data3.refresh();
        // Both tables are refreshed so they open on the current kind's database before
        // GroupDatabase is built on Data2's.
        return std::make_unique<GroupDatabase>(Data2.database());
    } catch (const db::Error& e) {
        // The message names the kind whose database failed, and nullptr tells callers to stop.
        failed(QStringLiteral("تعذر فتح قاعدة بيانات %1").arg(groupKind(m_kind).title), e.arabicText());
        return nullptr;
    }
}

std::unique_ptr<GroupDatabase> Form6::changeGroups(const QString& failure,
                                                  const std::function<void(GroupDatabase&)>& change)
{
    auto g = groupDatabase();
    if (!g)
        return nullptr;
    try {
        // A change that throws is reported with its own message and returns null, so callers skip
        // every refill.
        change(*g);
    } catch (const db::Error& e) {
        failed(failure, e.arabicText());
        return nullptr;
    }
    // The open database is handed back so the caller can refill lists without reopening it.
    return g;
}

bool Form6::confirmed(const QString& question, const QString& title)
{
    // Only Yes counts as confirmation; any other answer counts as No.
    return RtlMsgBox(question, win::vbYesNo, title) == win::vbYes;
}

void Form6::failed(const QString& what, const QString& detail)
{
    // The detail goes on its own line when present; an empty detail shows the message alone.
    win::showFailure(detail.isEmpty() ? what : what + QLatin1Char('\n') + detail, userTitle());
}

}  // namespace zan::students
