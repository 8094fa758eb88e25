/*
 * Runs the contact and identity editor window. buildControls lays out the filtered student list,
 * the shown student's boxes and the permit-sheet controls, and wires every event; Form_Load then
 * opens the ministry tables and fills the comparison date and the school name. ST rebuilds both
 * lists through readContacts, and each row keeps its st_student row as its key. A click reads that
 * row afresh in showStudent and records it in m_shownRow, which is the only row Command2_Click
 * writes. Command1_Click builds the Word sheet in permitSheet, which reads the scope's students
 * again and follows the chosen list's row order.
 */
#include "students/kdmat.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/calendar.h"
#include "platform/win/dialogs.h"
#include "students/sheets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>

namespace zan::students {

using namespace zan::win;

namespace {

// Shown whenever a list row's key no longer reads a student, both on showing and on saving.
const QString GoneText =
    QStringLiteral("لم يعد هذا الطالب في جدول الطلاب في معارف، فاعرض قائمة الطلاب من جديد واختره منها");

}  // namespace

void EnterToNext(TextBox* box, TextBox* next)
{
    QObject::connect(box, &TextBox::KeyPress, next, [next](int& keyAscii) {
        // 13 is the carriage return that Enter sends; keyAscii is left as it is, so the key still
        // reaches box after the focus moves.
        if (keyAscii != 13)
            return;
        next->setFocus();
        // Selecting the whole text lets the next keystrokes replace the old value.
        next->setSelection(0, int(next->text().size()));
    });
}

kdmat::kdmat() : StudentsWindow(QStringLiteral("kdmat"))
{
    // Only the widgets are made here; the data comes with Form_Load, which can refuse to open the
    // window.
    buildControls();
}

kdmat::~kdmat() = default;

// ---------------------------------------------------------------- controls

void kdmat::buildControls()
{
    FormBuilder f(this);
    f.form(Caption, 13200, 8750);

    // The students, on the right.
    makeGradeAndClass(f, Column{11750, 7800, 3850}, 150);
    Text16 = f.text("Text16", 7800, 1050, 5250, 330, SearchPlaceholder);
    List1 = makeList(f, QStringLiteral("List1"), 7800, 1470, 5250, 4000, false);
    List2 = makeList(f, QStringLiteral("List2"), 7800, 1470, 5250, 4000, false, false);
    List2->hide();  // the same rows in the order of the ministry list, for the sheet in class order

    QGroupBox* filters = f.frame("Frame1", QString(), 7800, 5600, 5250, 3000);
    const FormBuilder in = f.in(filters);
    Ck = in.check("Ck", QStringLiteral("غير سعوديين فقط"), 2700, 300, 2400);
    Label8 = in.label("Label8", CountText, 150, 300, 2400);
    ck2 = in.check("ck2", QStringLiteral("تاريخ مقارنة انتهاء الاقامات"), 1500, 700, 3600);
    const auto comparison = dateBoxes(in, "Text11", "Text12", "Text13", 2500, 1100);
    Text11 = comparison[0];
    Text12 = comparison[1];
    Text13 = comparison[2];
    Label14 = in.label("Label14", QStringLiteral("عدد الطلاب فى الورقة الواحدة"), 1900, 1550, 3200);
    Text18 = in.text("Text18", 150, 1550, 1600, 315, QStringLiteral("36"));
    Text18->setReadOnly(true);
    Text18->setAlignment(Qt::AlignCenter);
    // HS is the only way to change the per-sheet count: its value, 15 to 38, is copied into the
    // read-only Text18 by HS_Change.
    HS = in.put(new QScrollBar(Qt::Horizontal, filters), "HS", 150, 1950, 4950, 255);
    HS->setRange(15, 38);
    // Keeps the bar from being mirrored in a right-to-left window, so moving right still raises
    // the count.
    HS->setLayoutDirection(Qt::LeftToRight);
    Command1 = in.button("Command1", QStringLiteral("Wod  تصدير استمارة متابعة الطلاب غير السعودين لـ "), 150, 2400,
                         4950, 480);

    // The student, on the left.
    auto row = [&](const char* labelName, const QString& caption, int top) {
        f.label(labelName, caption, 5600, top, 1900);
    };
    row("Label1", QStringLiteral("الاسم"), 150);
    L1 = f.label("L1", QString(), 150, 150, 5400, 360);
    QFont bold = L1->font();
    bold.setBold(true);
    L1->setFont(bold);
    row("Label2", QStringLiteral("الصف"), 570);
    L2 = f.label("L2", QString(), 150, 570, 5400);
    row("Label3", QStringLiteral("الفصل"), 990);
    L3 = f.label("L3", QString(), 150, 990, 5400);
    row("Label4", QStringLiteral("الجنسية"), 1410);
    text17 = f.label("text17", QString(), 150, 1410, 5400);

    QGroupBox* identity = f.frame("Frame2", QStringLiteral("هوية الطالب"), 150, 1850, 7450, 2100);
    const FormBuilder id = f.in(identity);
    id.label("Label5", QStringLiteral("نوع هوية الطالب"), 5350, 330, 1900);
    Combo3 = id.combo("Combo3", 2250, 330, 3000, 315, false);
    id.label("Label6", QStringLiteral("رقم هوية الطالب"), 5350, 750, 1900);
    Text21 = id.text("Text21", 2250, 750, 3000);
    id.label("Label7", QStringLiteral("مصدر هوية الطالب"), 5350, 1170, 1900);
    Text20 = id.text("Text20", 2250, 1170, 3000);
    id.label("Label10", QStringLiteral("تاريخ هوية الطالب"), 5350, 1590, 1900);
    const auto identityDate = dateBoxes(id, "Text24", "Text23", "Text19", 2650, 1590);
    Text24 = identityDate[0];
    Text23 = identityDate[1];
    Text19 = identityDate[2];

    row("Label11", QStringLiteral("رقم جوال ولي امر"), 4100);
    Text15 = f.text("Text15", 2400, 4100, 3100);
    row("Label12", QStringLiteral("رقم الهاتف"), 4520);
    Text1 = f.text("Text1", 2400, 4520, 3100);
    row("Label13", QStringLiteral("رقم العمل"), 4940);
    Text2 = f.text("Text2", 2400, 4940, 3100);
    row("Label15", QStringLiteral("اسم قريب"), 5360);
    Text3 = f.text("Text3", 150, 5360, 5350);
    row("Label16", QStringLiteral("رقم الهاتف"), 5780);
    Text4 = f.text("Text4", 2400, 5780, 3100);

    QGroupBox* permit = f.frame("Frame3", QStringLiteral("تجديد اقامة غير السعودين"), 150, 6250, 7450, 1300);
    const FormBuilder pf = f.in(permit);
    pf.label("Label17", QStringLiteral("تاريخ الاصدار"), 5350, 330, 1900);
    const auto issued = dateBoxes(pf, "Text5", "Text6", "Text7", 2650, 330);
    pf.label("Label18", QStringLiteral("تاريخ الانتهاء"), 5350, 780, 1900);
    const auto expires = dateBoxes(pf, "Text8", "Text9", "Text10", 2650, 780);
    Text5 = issued[0];
    Text6 = issued[1];
    Text7 = issued[2];
    Text8 = expires[0];
    Text9 = expires[1];
    Text10 = expires[2];

    Command2 = f.button("Command2", QStringLiteral("حفظ التغيرات"), 150, 7750, 7450, 480);

    Text14 = f.text("Text14", 150, 9500, 3000);  // the school's name, never shown
    Text14->hide();

    // ST enables the sheet controls only for a non-empty non-Saudi list, and List1_Click enables
    // the save only once a student is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, ck2, Text11, Text12, Text13, HS, Text18,
                                                      Label14})
        w->setEnabled(false);

    connect(Combo1, &ComboBox::Click, this, &kdmat::fg);  // after the class box and the list
    connect(Combo2, &ComboBox::Click, this, &kdmat::fg);
    connect(Ck, &QCheckBox::clicked, this, &kdmat::Ck_Click);
    connect(ck2, &QCheckBox::clicked, this, &kdmat::ck2_Click);
    // A change to the comparison date rereads the list only while ck2 filters by that date.
    for (TextBox* t : {Text11, Text12, Text13})
        connect(t, &TextBox::Change, this, &kdmat::comparison_Change);
    connect(Text16, &TextBox::Change, this, &kdmat::Text16_Change);
    connect(List1, &ListBox::Click, this, &kdmat::List1_Click);
    connect(List2, &ListBox::Click, this, &kdmat::List2_Click);
    connect(List1, &ListBox::DblClick, this, &kdmat::List1_DblClick);
    connect(Command1, &QPushButton::clicked, this, &kdmat::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &kdmat::Command2_Click);
    connect(HS, &QScrollBar::valueChanged, this, &kdmat::HS_Change);

    // Enter walks from the guardian's mobile through to the permit's expiry year; Text10, the last
    // box, has no next, and the identity boxes are not in the chain.
    const QList<TextBox*> chain{Text15, Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10};
    for (int i = 0; i + 1 < chain.size(); ++i)
        EnterToNext(chain[i], chain[i + 1]);
}

// ---------------------------------------------------------------- load

bool kdmat::Form_Load()
{
    // Text18 starts at 36, which lies inside 15..38, so HS takes it unchanged. HS_Change is called
    // directly because setValue signals nothing when the value does not change.
    HS->setValue(Text18->text().toInt());
    HS_Change();
    // The record source must be set before openMinistry opens Data1.
    Data1.recordSource = QStringLiteral("sch_school1");
    if (!openMinistry(Caption, GradeRule::WithClasses, {&Data1}))
        return false;
    // Filling the three boxes fires comparison_Change, which rereads nothing while ck2 is
    // unchecked, as it is when the window opens.
    const HijriDate today = HijriDate::padded(win::today());
    Text11->setText(today.day);
    Text12->setText(today.month);
    Text13->setText(today.year);
    // Kept in the hidden Text14 for the sheet's heading and the window title.
    Text14->setText(readSchoolName(Data1));
    comboz();
    setWindowTitle(windowTitle() + QStringLiteral("  -  ") + Text14->text());
    // The kinds are added in order, so index i stands for the stored kind i + 1. Index -1 shows no
    // kind until a student is shown.
    for (const QString& kind : identityKinds())
        Combo3->AddItem(kind);
    Combo3->setCurrentIndex(-1);
    return true;
}

// ---------------------------------------------------------------- the lists

HijriDate kdmat::comparisonDate() const
{
    // The boxes are taken as typed, without any check.
    return HijriDate{Text11->text(), Text12->text(), Text13->text()};
}

void kdmat::ST()
{
    List1->Clear();
    List2->Clear();
    // m_scope is also the scope that permitSheet rereads when it builds the sheet.
    m_scope = scopeOf(Combo1->Text(), Combo2->Text(), m_names, m_scope);
    const PermitFilter filter{Ck->isChecked(), ck2->isChecked(), comparisonDate()};
    try {
        for (const ContactRow& r : readContacts(*student.database(), m_scope, filter)) {
            // Each key is set at the index AddItem returned, so it stays with its row.
            setRowKey(List1, List1->AddItem(r.name), r.row);
            setRowKey(List2, List2->AddItem(r.name), r.row);
        }
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة قائمة الطلاب"), e);
    }
    // A rebuilt list needs a new click before saving, although m_shownRow keeps the last student.
    Command2->setEnabled(false);
    Label8->setText(CountText + QString::number(List1->ListCount()));
    // The sheet is for non-Saudi students only, and it needs at least one listed.
    const bool sheet = Ck->isChecked() && List1->ListCount() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ck2, Text11, Text12, Text13, Command1, HS, Label14, Text18})
        w->setEnabled(sheet);
}

void kdmat::Ck_Click()
{
    ST();
}

void kdmat::ck2_Click()
{
    ST();
}

void kdmat::comparison_Change()
{
    if (ck2->isChecked())
        ST();
}

void kdmat::Text16_Change()
{
    // The placeholder text itself starts no search.
    if (Text16->text() != SearchPlaceholder)
        fg();
}

void kdmat::fg()
{
    // Selects the first row whose name starts with the search text.
    selectStartingWith(Text16->text());
}

// ---------------------------------------------------------------- a student

void kdmat::List1_Click()
{
    info();
    // m_shownRow is 0 when the row's student is gone, so the save stays off.
    Command2->setEnabled(m_shownRow != 0);
}

void kdmat::List2_Click()
{
    info2();
}

void kdmat::List1_DblClick()
{
    // Jumps straight to the day of the permit's expiry, the box most often changed.
    Text8->setFocus();
    Text8->setSelection(0, int(Text8->text().size()));
}

void kdmat::info()
{
    showStudent(List1, true);
}

void kdmat::info2()
{
    showStudent(List2, false);
}

void kdmat::showStudent(const ListBox* list, bool identity)
{
    const qint64 row = rowKey(list, list->ListIndex()).toLongLong();
    std::optional<StudentRecord> s;
    try {
        // The row is read afresh, so the boxes show what was last saved and not what the list held
        // when it was built.
        s = readStudent(*student.database(), row);
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة بيانات الطالب"), e);
        return;
    }
    // The boxes keep the previous student's text, but with m_shownRow at 0 Command2_Click writes
    // nothing.
    if (!s) {
        m_shownRow = 0;
        RtlMsgBox(GoneText, vbOKOnly + vbExclamation, userTitle());
        return;
    }
    m_shownRow = s->row;
    m_shownScope = Scope{int(s->field(QStringLiteral("alsaf")).toInt()), int(s->field(QStringLiteral("alfasel")).toInt())};
    // The name shown comes from the list row, not from the record.
    L1->setText(list->List(list->ListIndex()));
    L2->setText(m_names.grade(m_shownScope.grade));
    L3->setText(m_names.get(m_shownScope.grade, m_shownScope.cls));
    const db::Value nationality = s->field(QStringLiteral("gnsiyah"));
    text17->setText(nationality.isNull() ? QString() : app().codes.nationalityNames.get(nationality.toInt()));
    // Without identity, as for List2, the identity boxes keep whatever they held.
    if (identity) {
        const db::Value kind = s->field(contactfield::Kind);
        const qint64 k = kind.isNull() ? 0 : kind.toInt();
        // The stored kind counts from 1, so kind 2 selects index 1. A Null value, 0 or a kind past
        // the list selects nothing.
        Combo3->setCurrentIndex(k >= 1 && k <= identityKinds().size() ? int(k - 1) : -1);
        Text21->setText(s->text(contactfield::IdentityNumber));
        Text20->setText(s->text(contactfield::IdentityIssuer));
        Text24->setText(s->text(QStringLiteral("date1_d")));
        Text23->setText(s->text(QStringLiteral("date1_m")));
        Text19->setText(s->text(QStringLiteral("date1_y")));
    }
    Text15->setText(s->text(contactfield::Mobile));
    Text1->setText(s->text(contactfield::Home));
    Text2->setText(s->text(contactfield::Work));
    Text3->setText(s->text(contactfield::Relative));
    Text4->setText(s->text(contactfield::RelativePhone));
    Text5->setText(s->text(QStringLiteral("date3_d")));
    Text6->setText(s->text(QStringLiteral("date3_m")));
    Text7->setText(s->text(QStringLiteral("date3_y")));
    Text8->setText(s->text(QStringLiteral("date4_d")));
    Text9->setText(s->text(QStringLiteral("date4_m")));
    Text10->setText(s->text(QStringLiteral("date4_y")));
}

// ---------------------------------------------------------------- save

void kdmat::Command2_Click()
{
    // Nothing is written until a student has been shown.
    if (m_shownRow == 0)
        return;
    const QList<QPair<TextBox*, QString>> boxes{
        {Text21, contactfield::IdentityNumber},   {Text20, contactfield::IdentityIssuer},
        {Text24, QStringLiteral("date1_d")},      {Text23, QStringLiteral("date1_m")},
        {Text19, QStringLiteral("date1_y")},      {Text15, contactfield::Mobile},
        {Text1, contactfield::Home},              {Text2, contactfield::Work},
        {Text3, contactfield::Relative},          {Text4, contactfield::RelativePhone},
        {Text5, QStringLiteral("date3_d")},       {Text6, QStringLiteral("date3_m")},
        {Text7, QStringLiteral("date3_y")},       {Text8, QStringLiteral("date4_d")},
        {Text9, QStringLiteral("date4_m")},       {Text10, QStringLiteral("date4_y")}};
    QList<QPair<QString, QString>> texts;
    // Empty boxes are left out, so a box can change a field but never clear it.
    for (const auto& [box, field] : boxes)
        if (!box->text().isEmpty())
            texts.append({field, box->text()});
    // The inverse of showStudent's k - 1: index 1 is stored as kind 2, and no selection passes no
    // kind.
    const std::optional<int> kind = Combo3->ListIndex() >= 0 ? std::optional<int>(Combo3->ListIndex() + 1) : std::nullopt;
    try {
        // False when the row no longer exists; nothing is written then.
        if (!saveStudent(*student.database(), m_shownRow, texts, kind))
            RtlMsgBox(GoneText, vbOKOnly + vbExclamation, userTitle());
    } catch (const db::Error& e) {
        failed(QStringLiteral("لم تحفظ بيانات الطالب، وبقيت كما كانت"), e);
    }
}

// ---------------------------------------------------------------- permit sheet

void kdmat::HS_Change()
{
    Text18->setText(QString::number(HS->value()));
}

void kdmat::Command1_Click()
{
    bool classOrder = false;
    // Order is asked for only when the list spans more than one class; otherwise the sheet follows
    // List1's alphabetical order.
    if (!Combo2->isEnabled() || db::vb::Trim(Combo2->Text()) == AllClasses)
        classOrder = RtlMsgBox(OrderQuestion, vbYesNo + vbQuestion, OrderTitle) == vbYes;

    const auto shown = runSheetExport(
        this, List1->ListCount(),
        [&](word::WordProgress& progress) { return classOrder ? print_yes_trteb(progress) : print_no_trteb(progress); },
        {}, QStringLiteral("تعذر انشاء استمارة متابعة الاقامات"));
    // An empty document name is met with the no-students message, as when none of the listed
    // students is left.
    m_lastDocument = shown.value_or(QString());
    if (shown && shown->isEmpty())
        RtlMsgBox(NoStudentsText, vbOKOnly + vbExclamation, userTitle());
}

std::unique_ptr<word::Application> kdmat::print_yes_trteb(word::WordProgress& progress)
{
    return permitSheet(List2, true, progress);
}

std::unique_ptr<word::Application> kdmat::print_no_trteb(word::WordProgress& progress)
{
    return permitSheet(List1, false, progress);
}

std::unique_ptr<word::Application> kdmat::permitSheet(const ListBox* list, bool classOrder,
                                                      word::WordProgress& progress)
{
    // The students' data as they stand now, in one query.
    QHash<qint64, ContactRow> now;
    // One query over the scope without the permit filter, so a listed student is still found after
    // a saved date would filter them out.
    for (const ContactRow& r : readContacts(*student.database(), m_scope))
        now.insert(r.row, r);
    QList<QStringList> cells;
    for (int i = 0; i < list->ListCount(); ++i) {
        const auto it = now.constFind(rowKey(list, i).toLongLong());
        if (it == now.constEnd())
            continue;  // left the school since the list was made
        const ContactRow& r = *it;
        const QString className = m_names.get(int(r.grade), int(r.cls));
        // In class order the grade shows as its number, so grade 3 gives "3 / " and then the class
        // name.
        const QString gradeText = classOrder ? QString::number(r.grade) : m_names.grade(int(r.grade));
        // The running number counts only the rows kept: if the second of three students has left,
        // the numbers are 1 and 2.
        cells.append({QString::number(cells.size() + 1), list->List(i), gradeText + QStringLiteral(" / ") + className,
                      r.gnsiyah.isNull() ? QString() : app().codes.nationalityNames.get(r.gnsiyah.toInt()),
                      r.permitIssued.spaced(), r.permitExpires.spaced()});
    }
    // No rows means no Word document at all.
    if (cells.isEmpty())
        return nullptr;

    SheetSpec spec;
    spec.schoolName = Text14->text();
    // The 36 blanks push the title along its line.
    spec.title = QString(36, QLatin1Char(' ')) + QStringLiteral("إستمارة متابعة إنتهاء إقامات غير السعوديين ");
    spec.headings = {QStringLiteral("تسلسل"),   QStringLiteral("اسم الطالب"),          QStringLiteral("الفصل"),
                     QStringLiteral("الجنسية"), QStringLiteral("تاريخ إصدار الإقامة"), QStringLiteral("تاريخ إنتهاء الإقامة")};
    // Text18 holds HS's value, which lies between 15 and 38.
    spec.rowsPerSheet = Text18->text().toInt();
    // Every column but the second, the names, is centred.
    spec.finish = [](word::Document& doc, word::Table& table) { centreColumns(doc, table, {1, 3, 4, 5, 6}); };
    spec.documentName = QStringLiteral("إستمارة متابعة إنتهاء إقامات غير السعوديين");
    return writeSheets(spec, cells, progress);
}

}  // namespace zan::students
