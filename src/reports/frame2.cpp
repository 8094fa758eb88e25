/*
 * Runs the report panel of the main window: grade tabs, a grade and class pair of combos, subject
 * options, term boxes, copies and destination, and buttons that open other windows or print.
 * Command7_Click lays the panel out for one grade; Command6_Click and Image22_Click lay it out for
 * the group forms with the user's templates. The layout mode is kept in the owner's panelMode,
 * which the subject logic reads to set captions, enabled options and box visibility. Printing
 * takes a PanelState snapshot and hands it to print_rport or print_report_lel, which can call back
 * PRN and StageClassData. A Press held in m_press gathers missing student lists and already-shown
 * messages across those nested calls and reports the lists once at the end.
 */
#include "reports/frame2.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/mune.h"
#include "core/pictures.h"
#include "core/schoolfiles.h"
#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "core/output/reportrun.h"
#include "reports/subjectlogic.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace zan::studentreports {

using namespace zan::output;

namespace paneltexts {
QString title()
{
    return QStringLiteral("تنبيه");
}
QString badCopies()
{
    return QStringLiteral("عدد النسخ يجب ان يكون عددا صحيحا من 1 الى %1").arg(kMaxCopies);
}
// An empty grade asks for a choice from the list; any other value is named back, quoted, as not
// being a grade.
QString noGrade(const QString& typed)
{
    if (typed.isEmpty())
        return QStringLiteral("فضلا اختر الصف من القائمة");
    return QStringLiteral("لا يوجد صف باسم %1، فضلا اختر الصف من القائمة").arg(win::quotedPath(typed));
}
QString noClasses(const QString& grade)
{
    return QStringLiteral("لا توجد فصول للصف %1").arg(grade);
}
// The heading is followed by each missing list on its own line, in the order given.
QString missingLists(const QStringList& lists)
{
    return QStringLiteral("لا توجد قوائم الطلاب التالية في مجلد المدرسة، فلم تطبع لها تقارير "
                          "(تنشئها اعادة بناء الملفات للفصول 1 الى 20 من كل صف):")
           + QLatin1Char('\n') + lists.join(QLatin1Char('\n'));
}
QString copyFailed(const QString& failure)
{
    return QStringLiteral("تعذر نسخ قائمة الطلاب الى asc.mdb، فتوقفت الطباعة") + QLatin1Char('\n') + failure;
}
QString nothingForChoice()
{
    return QStringLiteral("لا يوجد تقرير يطبع لهذا الاختيار، فضلا اختر الفصل الدراسي او الفترة المطلوبة");
}
QString nothingForGrade()
{
    return QStringLiteral("لا توجد تقارير تقويم مستمر لهذا الصف");
}
QString noClassesInSchool()
{
    return QStringLiteral("لا توجد فصول في المدرسة");
}
}  // namespace paneltexts

// ---------------------------------------------------------------- a press

// What one press of a button gathers while its runs go on: the student
// lists that were missing (told once, at the end) and whether a staging
// failed.  A press inside a press (PRN called by the print button) joins the
// outer one.
struct Frame2::Press {
    QStringList missing;  // student lists not found, in the order met
    QSet<QString> told;   // messages already shown
    bool stopped = false; // a staging failed: nothing more runs
};

class Frame2::PressScope {
public:
    // The first scope on the panel creates and owns m_press. A scope made while one exists
    // (m_outer) leaves it alone, so a PRN run during the print button's press adds to the same
    // Press.
    explicit PressScope(Frame2& panel) : m_panel(panel), m_outer(panel.m_press != nullptr)
    {
        if (!m_outer)
            panel.m_press = std::make_unique<Press>();
    }
    // Only the owning scope reports. The Press is moved out of the panel before notice is called,
    // so m_press is null again and this final message is not checked against the ones already
    // shown.
    ~PressScope()
    {
        if (m_outer)
            return;
        const std::unique_ptr<Press> press = std::move(m_panel.m_press);
        if (!press->missing.isEmpty())
            m_panel.notice(paneltexts::missingLists(press->missing));
    }
    PressScope(const PressScope&) = delete;
    PressScope& operator=(const PressScope&) = delete;

private:
    Frame2& m_panel;
    bool m_outer;
};

namespace {

// Geometry of the panel, in twips.
constexpr int kWidth = 12000;
constexpr int kHeight = 7600;
constexpr int kRightLeft = 3900;   // the grade, subject and box frames
constexpr int kRightWidth = 7950;
constexpr int kLowerTop = 5600;    // Frame5 and Frame6

const QColor kPanelGreen = win::vbColor(0x00B5E3B5);

// The subject options in the order they stand in Frame4, read right to
// left, top to bottom: two columns of nine.
constexpr int kSubjectPlaces[] = {3, 4, 5, 6, 21, 7, 10, 11, 12, 16, 17, 8, 9, 14, 15, 18, 19, 20};

// Indexes the ordinals with grade - 1, so grade must be 1 to 6. The caption is drawn as a 58 by 22
// picture, the icon size the constructor sets on the tab bar.
QPixmap tabPicture(int grade)
{
    static const char* const ordinals[] = {"الأول", "الثاني", "الثالث", "الرابع", "الخامس", "السادس"};
    return pictures::captionTile(QStringLiteral("الصف ") + QString::fromUtf8(ordinals[grade - 1]),
                                 QColor(0x2e, 0x7d, 0x32), QSize(58, 22));
}

QPixmap helpPicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x65, 0xc0));
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setPen(Qt::white);
    QFont f = arabicFont(30, true);
    f.setFamilies({QStringLiteral("DejaVu Sans")});
    p.setFont(f);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return picture;
}

// A frame of the panel: a box on the panel's green.
QFrame* boxFrame(const FormBuilder& f, const QString& name, int left, int top, int width, int height)
{
    QFrame* frame = f.panel(name, left, top, width, height);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    win::setBackColor(frame, kPanelGreen);
    return frame;
}

// An option whose caption also shows as its tip (the long captions of the
// language skills do not fit).
QRadioButton* option(const FormBuilder& f, const QString& name, const QString& caption, int left, int top, int width)
{
    // Every option is 330 twips high; only the left, top and width vary.
    QRadioButton* o = f.option(name, caption, left, top, width, 330);
    o->setToolTip(caption);
    return o;
}

QPushButton* button(const FormBuilder& f, const QString& name, const QString& caption, int left, int top)
{
    // All six main buttons share the 1700 by 1100 size; Image22_Click later changes their height
    // and places.
    QPushButton* b = f.button(name, caption, left, top, 1700, 1100);
    b->setFont(arabicFont(11, true));
    return b;
}

}  // namespace

// ---------------------------------------------------------------- making

Frame2::Frame2(mune* owner) : ReportPanel(owner)
{
    setLayoutDirection(Qt::RightToLeft);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    win::setBackColor(this, kPanelGreen);
    twips::setGeometry(this, 0, 0, kWidth, kHeight);

    const FormBuilder f(this);

    // ---- the grade tabs
    SSTab1 = f.tabs(QStringLiteral("SSTab1"), GradeTabs, kRightLeft, 120, kRightWidth, 700);
    // The tabs' captions are pictures, one per grade, counting from grade 1 at tab 0.
    for (int g = 1; g <= GradeTabs; ++g)
        SSTab1->setTabPicture(g - 1, tabPicture(g));
    SSTab1->bar()->setIconSize(QSize(58, 22));
    connect(SSTab1, &TabStrip::Click, this, &Frame2::SSTab1_Click);

    // ---- Frame3: grade and class
    Frame3 = boxFrame(f, QStringLiteral("Frame3"), kRightLeft, 900, kRightWidth, 1500);
    const FormBuilder in3 = f.in(Frame3);
    Label1 = in3.label(QStringLiteral("Label1"), QStringLiteral("التقويم المستمر"), 2650, 40, 5200, 900);
    Label1->setFont(arabicFont(36, true));
    Label1->setAlignment(Qt::AlignCenter);
    connect(Label1, &Label::DblClick, this, &Frame2::Label1_DblClick);
    Combo1 = in3.combo(QStringLiteral("Combo1"), 120, 100, 2300, 380);
    // Combo1 starts disabled. Label1's double click, Option2 and the group layout enable it.
    Combo1->setEnabled(false);
    connect(Combo1, &ComboBox::Change, this, &Frame2::Combo1_Change);
    connect(Combo1, &ComboBox::Click, this, &Frame2::Combo1_Click);
    Combo2 = in3.combo(QStringLiteral("Combo2"), 120, 560, 2300, 380, false);
    Option2 = option(in3, QStringLiteral("Option2"), QStringLiteral("صف معين"), 5600, 1080, 2250);
    Option1 = option(in3, QStringLiteral("Option1"), QStringLiteral("كل المدرسة(فصول منفصلة)"), 2850, 1080, 2700);
    Option13 = option(in3, QStringLiteral("Option13"), QStringLiteral("كل المدرسة(جميع الطلاب)"), 120, 1080, 2700);
    // The three scope options start hidden with Option2 ticked. groupLayout shows Option2 and
    // Option13; enableSubjects shows Option1 in the group layout.
    Option2->setChecked(true);
    Option2->hide();
    Option1->hide();
    Option13->hide();

    // ---- Frame4: the subjects
    Frame4 = boxFrame(f, QStringLiteral("Frame4"), kRightLeft, 2500, kRightWidth, 3000);
    const FormBuilder in4 = f.in(Frame4);
    QRadioButton** members[] = {&Option3,  &Option4,  &Option5,  &Option6,  &Option7,  &Option8,
                                &Option9,  &Option10, &Option11, &Option12, &Option14, &Option15,
                                &Option16, &Option17, &Option18, &Option19, &Option20, &Option21};
    // Each subject number is looked up in kSubjectPlaces, and its index gives column place / 9 and
    // row place % 9. Option21 sits at index 4: column 0, row 4, top 60 + 4 x 320 = 1340, in the
    // wide right-hand column. Option8 at index 11 gives column 1, row 2, top 700. Every number in
    // kSubjectOptions must appear in that table, and members must list the options in
    // kSubjectOptions' order, since members[i] receives the option made for kSubjectOptions[i].
    for (std::size_t i = 0; i < kSubjectOptions.size(); ++i) {
        const int number = kSubjectOptions[i];
        const QString name = QStringLiteral("Option%1").arg(number);
        int place = 0;
        while (kSubjectPlaces[place] != number)
            ++place;
        const int column = place / 9, row = place % 9;
        // The right column takes the long captions of the language skills.
        QRadioButton* o = column == 0 ? option(in4, name, designCaption(number), 2560, 60 + row * 320, 5300)
                                      : option(in4, name, designCaption(number), 80, 60 + row * 320, 2450);
        *members[i] = o;
        // m_subject is indexed by option number, the form every later loop over kSubjectOptions
        // uses.
        m_subject[std::size_t(number)] = o;
    }
    Option3->setChecked(true);

    // ---- the user's templates (shown in the group forms)
    List1 = f.list(QStringLiteral("List1"), kRightLeft + 2000, 2500, kRightWidth - 2000, 3000);
    // List1 and Frame10 together cover Frame4's area. enableSubjects shows either them or the
    // subjects, never both.
    List1->hide();
    Frame10 = boxFrame(f, QStringLiteral("Frame10"), kRightLeft, 2500, 1900, 3000);
    Frame10->hide();
    const FormBuilder in10 = f.in(Frame10);
    Command3 = in10.button(QStringLiteral("Command3"), QStringLiteral("تقرير جديد"), 100, 120, 1700, 620);
    Command8 = in10.button(QStringLiteral("Command8"), QStringLiteral("تحرير التقرير"), 100, 840, 1700, 620);
    Command9 = in10.button(QStringLiteral("Command9"), QStringLiteral("حذف التقرير"), 100, 1560, 1700, 620);
    Command10 = in10.button(QStringLiteral("Command10"), QStringLiteral("قائمة التقارير"), 100, 2280, 1700, 620);
    Command10->setToolTip(QStringLiteral("تحرير نماذج جديدة: اسماء التقارير وملفاتها"));
    for (QPushButton* b : {Command3, Command8, Command9, Command10})
        b->setFont(arabicFont(11, true));
    connect(List1, &ListBox::Click, this, &Frame2::List1_Click);
    connect(Command3, &QPushButton::clicked, this, &Frame2::Command3_Click);
    connect(Command8, &QPushButton::clicked, this, &Frame2::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Frame2::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Frame2::Command10_Click);

    // ---- Frame6: term and period boxes, hidden and ticked as made
    Frame6 = boxFrame(f, QStringLiteral("Frame6"), kRightLeft + 3600, kLowerTop, kRightWidth - 3600, 1900);
    const FormBuilder in6 = f.in(Frame6);
    // 7950 - 3600 - 200 = 4150 twips, the frame's width less a margin.
    const int boxWidth = kRightWidth - 3600 - 200;
    const struct {
        QCheckBox** member;
        int number;
        int top;
    } boxes[] = {
        {&Check1, 1, 40}, {&Check2, 2, 340}, {&Check3, 3, 640}, {&Check4, 4, 940}, {&Check5, 5, 1240},
    };
    // m_check is indexed by box number 1 to 5. Every box starts ticked and hidden, and
    // applySubjectLogic decides which ones show.
    for (const auto& b : boxes) {
        QCheckBox* box = in6.check(QStringLiteral("Check%1").arg(b.number), QString(), 100, b.top, boxWidth, 300);
        box->setChecked(true);
        box->hide();
        *b.member = box;
        m_check[std::size_t(b.number)] = box;
    }
    Check3->setText(QStringLiteral("الملحق"));
    Label6 = in6.label(QStringLiteral("Label6"), subjecttexts::designNote(), 100, 1540, boxWidth, 320);
    Label6->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setForeColor(Label6, QColor(0xb7, 0x1c, 0x1c));

    // ---- Frame5: copies and destination
    Frame5 = boxFrame(f, QStringLiteral("Frame5"), kRightLeft, kLowerTop, 3500, 1900);
    const FormBuilder in5 = f.in(Frame5);
    Label9 = in5.label(QStringLiteral("Label9"), QStringLiteral("عدد النسخ"), 2200, 80, 1200, 330);
    Label9->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Text3 starts at "1"; parseCopies checks it when printing.
    Text3 = in5.text(QStringLiteral("Text3"), 1300, 60, 800, 360, QStringLiteral("1"));
    Text3->setAlignment(Qt::AlignCenter);
    ps = option(in5, QStringLiteral("ps"), QStringLiteral("على الشاشة"), 1800, 480, 1600);
    pp = option(in5, QStringLiteral("pp"), QStringLiteral("على الطابعة"), 100, 480, 1650);
    // ps ticked means the screen; panelState sends output to the printer whenever ps is not
    // ticked.
    ps->setChecked(true);
    Image1 = in5.image(QStringLiteral("Image1"), 2900, 1000, 480, 480);
    Image1->setPicture(helpPicture());
    Image1->setToolTip(QStringLiteral("ضروري من اجل ويندوز اكس بي"));
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &ImageBox::Click, this, &Frame2::Image1_Click);
    Label2 = in5.label(QStringLiteral("Label2"), QStringLiteral("فى حالة عدم ظهور بعض التقارير اضغط الاستفهام"), 100, 900,
                       2750, 900);
    Label2->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    Label2->setWordWrap(true);

    // ---- buttons
    Command7 = button(f, QStringLiteral("Command7"), QStringLiteral("تقويم مستمر"), 2050, 220);
    Command6 = button(f, QStringLiteral("Command6"), QStringLiteral("نماذج جماعية"), 200, 220);
    Command5 = button(f, QStringLiteral("Command5"), QStringLiteral("نماذج افرادية"), 2050, 1500);
    Command4 = button(f, QStringLiteral("Command4"), QStringLiteral("تصدير الى word"), 200, 1500);
    Command2 = button(f, QStringLiteral("Command2"), QStringLiteral("طباعة"), 2050, 2780);
    Command1 = button(f, QStringLiteral("Command1"), QStringLiteral("عوده"), 200, 2780);
    connect(Command7, &QPushButton::clicked, this, &Frame2::Command7_Click);
    connect(Command6, &QPushButton::clicked, this, &Frame2::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &Frame2::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &Frame2::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &Frame2::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Frame2::Command1_Click);

    // Handlers, once every control is made.  A choice among options is
    // its option's Click; a change of Check3's tick is Check3's.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        // toggled also fires for the option switched off, so each handler runs only on true, and a
        // switch between two options calls it once. Check3's handler runs on either change.
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    for (const int n : kSubjectOptions) {
        connect(m_subject[std::size_t(n)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                subjectOption_Click();
        });
    }
    connect(Check3, &QCheckBox::toggled, this, [this] { Check3_Click(); });

    // The pointer rule watches the main window's own surface.
    owner->setMouseTracking(true);
    // Mouse tracking lets the owner receive move events with no button held; eventFilter turns
    // those over its bare surface into Form_MouseMove.
    owner->installEventFilter(this);
    watchCombo1DblClick();
}

Frame2::~Frame2() = default;

// Numbers outside m_subject give null rather than an out-of-range read.
QRadioButton* Frame2::subjectOption(int option) const
{
    return option >= 0 && option < int(m_subject.size()) ? m_subject[std::size_t(option)] : nullptr;
}

QCheckBox* Frame2::check(int n) const
{
    return n >= 1 && n <= 5 ? m_check[std::size_t(n)] : nullptr;
}

QString Frame2::allClassesRow()
{
    return QStringLiteral("جميع الفصول");
}

QString Frame2::oneSheetRow()
{
    return QStringLiteral("الجميع فى ورقة واحد");
}

bool Frame2::adult() const
{
    return app().schoolSettings.isAdult();
}

// Returns the first ticked subject in kSubjectOptions order, or 0 when none is ticked.
int Frame2::chosenSubject() const
{
    for (const int n : kSubjectOptions)
        if (m_subject[std::size_t(n)]->isChecked())
            return n;
    return 0;
}

// ---------------------------------------------------------------- layouts

void Frame2::Image22_Click()
{
    // Only with upper grades: Command7 and Command6 are hidden, and the other four buttons become
    // two rows of 2650-high buttons. Otherwise the panel shows with its current layout.
    if (owner().hasUpperGrades()) {
        Command7->hide();
        Command6->hide();
        twips::setGeometry(Command4, 200, 220, twips::width(Command4), 2650);
        twips::setGeometry(Command5, 2050, 220, twips::width(Command5), 2650);
        twips::setGeometry(Command1, 200, 3200, twips::width(Command1), 2650);
        twips::setGeometry(Command2, 2050, 3200, twips::width(Command2), 2650);
        // The list is filled here too: the group-forms button that fills it
        // is hidden in this layout, and a press needs a chosen template.
        groupLayout();
    }
    show();
    raise();
}

void Frame2::Command1_Click()
{
    hide();
}

// The grade layout. The mode is set to Grade1 before the tab is chosen. When the first grade's tab
// was already current, SSTab1_Click is called here so the mode and grade name follow that grade. A
// firstGrade of 3 chooses tab 2.
void Frame2::Command7_Click()
{
    SSTab1->show();
    Frame4->show();
    Frame3->setFrameShape(QFrame::Box);
    twips::setTop(Frame3, 900);

    owner().setPanelMode(PanelMode::Grade1);
    const int tab = owner().firstGrade() - 1;
    const int before = SSTab1->Tab();
    // Only grades 1 to 6 have tabs; without one the grade stays as it is.
    if (SSTab1->setTab(tab) && before == tab)
        SSTab1_Click(before);

    Option3->setChecked(true);
    Option2->hide();
    Option13->hide();
    adult() ? cheklel() : chek();
    Combo1->setEnabled(false);
}

void Frame2::Command6_Click()
{
    groupLayout();
}

// The mode is set to GroupForms before chek or cheklel, because enableSubjects reads it to disable
// every subject and show List1 and Frame10. refillList1 runs last.
void Frame2::groupLayout()
{
    SSTab1->hide();
    Frame4->hide();
    Frame3->setFrameShape(QFrame::Box);
    twips::setTop(Frame3, 120);

    owner().setPanelMode(PanelMode::GroupForms);
    Option2->show();
    Option13->show();
    Option3->setChecked(true);

    adult() ? cheklel() : chek();
    Combo1->setEnabled(true);
    refillList1();
}


// ---------------------------------------------------------------- the main window's load

void Frame2::clearGradeTabs()
{
    // Empties and hides every tab; showGradeTab then shows the school's grades one by one.
    for (int i = 0; i < GradeTabs; ++i) {
        SSTab1->setTabCaption(i, QString());
        SSTab1->setTabVisible(i, false);
    }
    twips::setTop(Frame3, 900);
}

void Frame2::adaptForAdultEducation()
{
    // An adult school hides four subject options and renames Option19.
    Option18->hide();
    Option14->hide();
    Option15->hide();
    Option20->hide();
    Option19->setText(QStringLiteral("الاجتماعيات"));
}

void Frame2::addGrade(const QString& name)
{
    Combo1->AddItem(name);
}

// grade counts from 1, the tab index from 0.
void Frame2::showGradeTab(int grade)
{
    SSTab1->setTabVisible(grade - 1, true);
}

void Frame2::showGradeName(const QString& name)
{
    setCombo1Text(name);
}

bool Frame2::selectGradeTab(int grade)
{
    return SSTab1->setTab(grade - 1);
}

// ---------------------------------------------------------------- grade and class

void Frame2::SSTab1_Click(int)
{
    // The click's argument is not used; the current tab decides. Tab 0 is grade 1, so the mode
    // becomes gradeMode(1) and Combo1 gets grade 1's name. Option3 is ticked again before the
    // subject logic runs.
    const int tab = SSTab1->Tab();
    owner().setPanelMode(gradeMode(tab + 1));
    setCombo1Text(app().gradeClassNames.grade(tab + 1));
    Option3->setChecked(true);
    adult() ? cheklel() : chek();
}

void Frame2::Combo1_Change()
{
    comboz();
}

void Frame2::setCombo1Text(const QString& text)
{
    // Setting the text counts as a change even when it is the same text.
    if (Combo1->Text() == text)
        Combo1_Change();
    else
        Combo1->setText(text);
}

void Frame2::Combo1_Click()
{
    comboz();
}

void Frame2::Combo1_DblClick()
{
    comboz();
}

void Frame2::comboz()
{
    // Combo2 always ends with the two fixed rows, with "all classes" chosen. classRows and
    // prnProblem rely on this: with classes A and B the count is 4, rows 0 and 1 are classes, and
    // count - 3 = 1 is the last class. A count of 2 means the grade has no classes.
    Combo2->Clear();
    // Every grade of that name, not only the first.
    for (const QString& cls : app().gradeClassNames.classesOf(db::vb::Trim(Combo1->Text())))
        Combo2->AddItem(cls);
    Combo2->AddItem(allClassesRow());
    Combo2->AddItem(oneSheetRow());
    Combo2->setText(allClassesRow());
}

void Frame2::Label1_DblClick()
{
    Combo1->setEnabled(true);
}

// Option1, GroupScope::EveryClass in panelState, turns off both combos; Option2 turns them back
// on.
void Frame2::Option1_Click()
{
    Combo1->setEnabled(false);
    Combo2->setEnabled(false);
}

void Frame2::Option2_Click()
{
    Combo1->setEnabled(true);
    Combo2->setEnabled(true);
}

// ---------------------------------------------------------------- subject logic

void Frame2::chek()
{
    // Command8 is hidden first and shown again by enableSubjects only in the group layout.
    Command8->hide();
    enableSubjects(SchoolKind::Ordinary);
    ch();
}

void Frame2::cheklel()
{
    // Command3 is handled the same way, so in an adult school it shows only in the group layout.
    Command8->hide();
    Command3->hide();
    enableSubjects(SchoolKind::Adult);
    if (owner().panelMode() == PanelMode::GroupForms)
        Command3->show();
    chlel();
}

void Frame2::enableSubjects(SchoolKind kind)
{
    // Option2 is ticked in both branches, so every layout change goes back to one grade or class.
    // In grade mode each subject is enabled as subjectEnabled says for that mode's grade. In the
    // group layout every subject is disabled and the template controls are shown.
    const PanelMode mode = owner().panelMode();
    if (isGradeMode(mode)) {
        List1->hide();
        Frame10->hide();
        Option2->setChecked(true);
        Option1->hide();
        for (const int n : kSubjectOptions)
            m_subject[std::size_t(n)]->setEnabled(subjectEnabled(kind, modeGrade(mode), n));
    } else {
        Option2->setChecked(true);
        Option1->show();
        for (const int n : kSubjectOptions)
            m_subject[std::size_t(n)]->setEnabled(false);
        Command8->show();
        List1->show();
        Frame10->show();
    }
}

void Frame2::ch()
{
    applySubjectLogic(SchoolKind::Ordinary);
}

void Frame2::chlel()
{
    applySubjectLogic(SchoolKind::Adult);
}

void Frame2::applySubjectLogic(SchoolKind kind)
{
    // Captions change only where subjectCaption returns one. The state then comes from the chosen
    // subject. Check3 and Check4 are hidden first, but the loop then sets every box's visibility,
    // so state.boxes.shown decides for them too. termKind is kept for panelState.
    const PanelMode mode = owner().panelMode();
    for (const int n : kSubjectOptions) {
        if (const std::optional<QString> caption = subjectCaption(kind, mode, n)) {
            m_subject[std::size_t(n)]->setText(*caption);
            m_subject[std::size_t(n)]->setToolTip(*caption);
        }
    }
    const SubjectState state = subjectState(kind, mode, chosenSubject());
    Check3->setText(state.check3Caption);
    Check3->setChecked(state.check3Ticked);
    Check3->hide();
    Check4->hide();
    termKind = state.termKind;
    Label6->setText(state.boxes.label6);
    for (int box = 1; box <= 5; ++box) {
        QCheckBox* c = m_check[std::size_t(box)];
        if (state.boxes.caption[std::size_t(box)])
            c->setText(*state.boxes.caption[std::size_t(box)]);
        c->setVisible(state.boxes.shown[std::size_t(box)]);
    }
}

void Frame2::subjectOption_Click()
{
    adult() ? chlel() : ch();
}

void Frame2::Check3_Click()
{
    // Acts only for Grade5 with Option3 ticked. Unticked, Check1 and Check2 show and Label6 is
    // cleared; ticked, they hide and Label6 gives the both-terms note.
    if (owner().panelMode() != PanelMode::Grade5 || !Option3->isChecked())
        return;
    if (!Check3->isChecked()) {
        Label6->setText(QString());
        Check1->show();
        Check2->show();
    } else {
        Label6->setText(subjecttexts::bothTermsNote());
        Check1->hide();
        Check2->hide();
    }
}

void Frame2::Form_MouseMove()
{
    // Each move over the owner's bare surface sets Check1 and Check2 from Option12 and Option10
    // alone, overriding what applySubjectLogic chose.
    const bool shown = Option12->isChecked() || Option10->isChecked();
    Check1->setVisible(shown);
    Check2->setVisible(shown);
}

void Frame2::watchCombo1DblClick()
{
    // The line edit is watched as well, since an editable combo's double click reaches its line
    // edit rather than the combo itself.
    Combo1->installEventFilter(this);
    if (Combo1->lineEdit())
        Combo1->lineEdit()->installEventFilter(this);
}

bool Frame2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == Combo1 || (Combo1->lineEdit() && watched == Combo1->lineEdit()))) {
        // Returning false lets the double click still reach the combo.
        Combo1_DblClick();
        return false;
    }
    if (watched == &owner() && event->type() == QEvent::MouseMove) {
        // The position is in the owner's coordinates; a null childAt means the pointer is over no
        // control.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!owner().childAt(at))
            Form_MouseMove();
    }
    return ReportPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- other windows

void Frame2::Command5_Click()
{
    app().showWindow(QStringLiteral("Form3"));
}

void Frame2::Command4_Click()
{
    app().showWindow(QStringLiteral("export"));
}

void Frame2::Image1_Click()
{
    app().showWindow(QStringLiteral("Form5"));
}

// ---------------------------------------------------------------- printing

PanelState Frame2::panelState() const
{
    // A snapshot for the print code. Each box records ticked and shown, where shown means not
    // hidden. Option13 is tested before Option1. The template name loses its last four characters,
    // so "marks.rpt" gives "marks"; no chosen template gives an empty name.
    PanelState s;
    s.school = adult() ? SchoolKind::Adult : SchoolKind::Ordinary;
    s.panelMode = owner().panelMode();
    s.termKind = termKind;
    s.subject = chosenSubject();
    for (int box = 1; box <= 5; ++box) {
        const QCheckBox* c = m_check[std::size_t(box)];
        s.check[std::size_t(box)] = CheckBox{c->isChecked(), !c->isHidden()};
    }
    s.scope = Option13->isChecked() ? GroupScope::WholeSchool
              : Option1->isChecked() ? GroupScope::EveryClass
                                     : GroupScope::GradeOrClass;
    s.toPrinter = !ps->isChecked();
    const QString file = chosenTemplateFile();
    s.chosenTemplate = file.left(file.size() - 4);  // less ".rpt"
    return s;
}

void Frame2::notice(const QString& text)
{
    // Within a press the same text is shown once; outside a press every call shows it.
    if (m_press) {
        if (m_press->told.contains(text))
            return;
        m_press->told.insert(text);
    }
    win::RtlMsgBox(text, win::vbOKOnly + win::vbExclamation, paneltexts::title());
}

QString Frame2::nothingToPrintText(const PanelState& state) const
{
    // If the decision table has any cell for this school kind and grade mode, the grade has
    // reports and the choice is at fault; otherwise the grade has none.
    for (const Cell& cell : decisionTable())
        if (cell.school == state.school && gradeMode(cell.grade) == state.panelMode)
            return paneltexts::nothingForChoice();
    return paneltexts::nothingForGrade();
}

void Frame2::Command2_Click()
{
    // A press while one runs (a double click) is let go of.
    if (reportControl().pressRunning())
        return;
    // running and press live for the whole call, so a PRN called from the print functions joins
    // this press, and its missing lists are reported when this call ends.
    const report::ReportPress running(reportControl());
    PressScope press(*this);
    const PanelState s = panelState();
    bool nothing = false;
    bool readsRun = false;  // the press goes through PRN
    // In grade mode there is nothing to print when decide finds no sheets and the choice is not
    // tahfeezOnly; PRN is used only when sheets exist. In group mode PRN is used for one grade or
    // class with a chosen template. Copies and the grade and class are checked before printing
    // starts, so nothing prints part-way on a bad value.
    if (isGradeMode(s.panelMode)) {
        const Decision d = decide(s);
        nothing = !d.tahfeezOnly && d.sheets.isEmpty();
        readsRun = !d.tahfeezOnly && !nothing;
    } else {
        // Without a chosen template the tables say so themselves.
        readsRun = s.scope == GroupScope::GradeOrClass && !s.chosenTemplate.isEmpty();
        // Printing every class with a template needs at least one named class in a named grade;
        // the scan stops at the first one found.
        if (s.scope == GroupScope::EveryClass && !s.chosenTemplate.isEmpty()) {
            bool anyClass = false;
            const GradeClassNames& names = app().gradeClassNames;
            for (int g = 1; g <= GradeClassNames::MaxGrade && !anyClass; ++g)
                for (int c = 1; c <= GradeClassNames::MaxClass && !anyClass; ++c)
                    anyClass = !names.grade(g).isEmpty() && !names.get(g, c).isEmpty();
            if (!anyClass) {
                notice(paneltexts::noClassesInSchool());
                return;
            }
        }
    }
    if (readsRun) {
        if (!parseCopies(Text3->text())) {
            notice(paneltexts::badCopies());
            return;
        }
        const QString problem = prnProblem();
        if (!problem.isEmpty()) {
            notice(problem);
            return;
        }
    }
    if (s.school == SchoolKind::Adult)
        print_report_lel(s, *this);
    else
        print_rport(s, *this);
    // Printing still runs when nothing was found; the message comes after it.
    if (nothing)
        notice(nothingToPrintText(s));
}

// Checks in order: a known grade with at least the two fixed rows in Combo2; "all classes" when
// those are the only rows; and a typed class row that is not in Combo2. An unknown grade "X" gives
// noGrade("X").
QString Frame2::prnProblem() const
{
    const QString grade = db::vb::Trim(Combo1->currentText());
    const bool known = !grade.isEmpty() && app().gradeClassNames.gradeNames().contains(grade);
    if (!known || Combo2->count() < 2)
        return paneltexts::noGrade(grade);
    const QString row = db::vb::Trim(Combo2->currentText());
    if (row == allClassesRow() && Combo2->count() == 2)
        return paneltexts::noClasses(grade);
    if (Combo2->findText(Combo2->currentText()) < 0)
        return paneltexts::noGrade(grade);
    return {};
}

void Frame2::noteMissing(const QString& list) const
{
    // Outside a press nothing is kept. Inside one, each list is kept once, in the order met.
    if (m_press && !m_press->missing.contains(list))
        m_press->missing << list;
}

QStringList Frame2::prnLists() const
{
    // "All classes" gives one list per class that has one, and classRows notes the rest. "One
    // sheet" gives the grade's list; any other row gives its class list. A single list that is
    // missing yields an empty result and is noted.
    const QString grade = db::vb::Trim(Combo1->currentText());
    const QString row = db::vb::Trim(Combo2->currentText());
    if (row == allClassesRow()) {
        QStringList lists;
        for (const QString& cls : classRows())
            lists << classListFile(grade, cls);
        return lists;
    }
    const QString list = row == oneSheetRow() ? gradeListFile(grade) : classListFile(grade, row);
    if (studentListExists(schoolFolder(), list))
        return {list};
    noteMissing(list);
    return {};
}

void Frame2::PRN()
{
    // A PRN inside a print press joins it, and one in a press already stopped by a staging failure
    // returns at once. Copies are the outer loop: 2 copies of lists A and B run A, B, A, B. The
    // first failed staging or run ends the whole PRN.
    const report::ReportPress running(reportControl());
    PressScope press(*this);
    if (m_press->stopped || running.stopped())
        return;
    const std::optional<int> copies = parseCopies(Text3->text());
    if (!copies) {
        notice(paneltexts::badCopies());
        return;
    }
    if (const QString problem = prnProblem(); !problem.isEmpty()) {
        notice(problem);
        return;
    }
    // The lists are found before the first run, so that a missing one is
    // told once and the others still print, copy after copy.
    const QStringList lists = prnLists();
    // The first run that fails (no printer, a damaged report file) has
    // said why, and ends the press.
    for (int copy = 1; copy <= *copies; ++copy) {
        for (const QString& list : lists) {
            if (!StageClassData(list) || !runStaged(reportControl(), schoolFolder()))
                return;
        }
    }
}

// ---------------------------------------------------------------- the port

report::ReportControl& Frame2::reportControl()
{
    return owner().reportControl();
}

QStringList Frame2::gradeRows() const
{
    // Combo1's rows in their order.
    QStringList rows;
    for (int i = 0; i < Combo1->count(); ++i)
        rows << Combo1->itemText(i);
    return rows;
}

void Frame2::showGrade(const QString& grade)
{
    // comboz runs again after the text is set, so Combo2 is rebuilt for the grade whichever path
    // the text change took.
    setCombo1Text(grade);
    comboz();
}

QStringList Frame2::classRows() const
{
    // Classes without a student list are left out (a press names them).
    const QString grade = db::vb::Trim(Combo1->currentText());
    const QString school = schoolFolder();
    QStringList rows;
    // k stops at count - 3, which leaves out the two fixed rows. Classes whose list file is
    // missing are noted and left out.
    for (int k = 0; k <= Combo2->count() - 3; ++k) {
        const QString cls = Combo2->itemText(k);
        const QString list = classListFile(grade, cls);
        if (studentListExists(school, list))
            rows << cls;
        else
            noteMissing(list);
    }
    return rows;
}

bool Frame2::StageClassData(const QString& listFile)
{
    // Once a press is stopped, every later staging returns false at once. A missing list is kept
    // for the press's final message, or reported at once outside a press. A copy failure is
    // reported and stops the press, which ends PRN's loops.
    if (m_press && m_press->stopped)
        return false;
    const StageResult r = stageClassData(schoolFolder(), listFile);
    switch (r.outcome) {
    case StageResult::Outcome::Staged:
        return true;
    case StageResult::Outcome::MissingList:
        if (m_press)
            noteMissing(listFile);
        else
            notice(paneltexts::missingLists({listFile}));
        return false;
    case StageResult::Outcome::CopyFailed:
        notice(paneltexts::copyFailed(r.failure));
        if (m_press)
            m_press->stopped = true;
        return false;
    }
    // Any outcome outside the three handled gives false.
    return false;
}

QString Frame2::schoolFolder() const
{
    // The school folder the rest of the program uses, through zan::schoolFolder.
    return zan::schoolFolder();
}

}  // namespace zan::studentreports
