/*
 * Runs the daily absence register: choosing a term, week and day fills the date boxes, and the
 * chosen grade and class list the students with a check box each. Checking a student writes a
 * daily absence through m_book, excused at first, and unchecking withdraws it; the two options and
 * the reason box then change that record. The m_ready flag is cleared wherever the code itself
 * changes checks, so only a person's check reaches make_geab or rmove_geab. With only the
 * absentees listed, the day's absentees can be exported as Word call sheets of a chosen number of
 * students per sheet.
 */
#include "students/geab.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/calendar.h"
#include "platform/win/dialogs.h"
#include "students/sheets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace zan::students {

using namespace zan::win;

// Told by choicesComplete when a date part, the term, the week or the day is missing.
const QString geab::IncompleteText = QStringLiteral("لا يمكن تسجيل الغياب حتي تكمل المعلومات فى الاعلى");
const QString geab::WithdrawText = QStringLiteral("هذا الطالب غائب هل تريد حذف الغياب");
const QString geab::NoAbsenteesText =
    QStringLiteral("لا يوجد طلاب غائبون مسجلون في هذا اليوم لمن اخترت، فلم ينشأ مستند");

namespace {

const QString WarningTitle = QStringLiteral("تحذير");

// A box emptied for a new choice: nothing chosen, nothing shown.
void unchoose(ComboBox* box)
{
    // An index of -1 leaves the box with no current item, so its ListIndex reads -1 and its text
    // is empty.
    box->setCurrentIndex(-1);
}

}  // namespace

geab::geab() : AbsenceWindow(QStringLiteral("geab"))
{
    buildControls();
}

geab::~geab() = default;

// ---------------------------------------------------------------- controls

void geab::buildControls()
{
    FormBuilder f(this);
    f.form(Caption, 11505, 8460);

    // The choices, on the right.
    const Column right{10000, 7300, 2600};
    makeTermAndWeek(f, right, 150);
    Combo3 = choiceBox(f, right, QStringLiteral("Combo3"), QStringLiteral("Label4"), QStringLiteral("اليوم"), 990);
    // The day box is filled once and stays disabled until ComboR2_Click finds a dated week.
    for (const QString& d : weekdayTexts())
        Combo3->AddItem(d);
    unchoose(Combo3);
    Combo3->setEnabled(false);
    f.label("Label5", QStringLiteral("التاريخ"), 10000, 1410, 1300);
    const auto date = dateBoxes(f, "Text1", "Text2", "Text3", 7300, 1410);
    Text1 = date[0];
    Text2 = date[1];
    Text3 = date[2];
    makeGradeAndClass(f, right, 1950);

    // The current student's absence.
    Option1 = f.option("Option1", QStringLiteral("غياب بعذر"), 9400, 2900, 1900);
    Option2 = f.option("Option2", QStringLiteral("غياب بدون عذر"), 7300, 2900, 2000);
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    Label3 = f.label("Label3", QString(), 7300, 3300, 4000, 360);
    Label3->setFrameShape(QFrame::Box);
    Combo4 = f.combo("Combo4", 7300, 3300, 4000, 360, false);
    for (const QString& r : absenceReasons())
        Combo4->AddItem(r);
    unchoose(Combo4);
    Combo4->hide();

    Check1 = f.check("Check1", QStringLiteral("ايقاف رسائل التحذير"), 7300, 3850, 4000);
    Check2 = f.check("Check2", QStringLiteral("اظهار الغائبين فقط"), 7300, 4200, 4000);
    Command1 = f.button("Command1", QStringLiteral(" تسجيل غياب جماعي"), 9350, 4650, 1950, 420);
    Command2 = f.button("Command2", QStringLiteral(" الغاء غياب جماعي"), 7300, 4650, 1950, 420);
    Command3 = f.button("Command3", QStringLiteral(" الغياب الاسبوعي"), 7300, 5170, 4000, 420);

    // The call sheet.
    Label14 = f.label("Label14", QStringLiteral("عدد الطلاب فى الورقة الواحدة"), 8500, 5800, 2800);
    // Text18 is read-only and changes only through HS. Its range of 15 to 42 is set before HS is
    // connected, so the clamp from 0 to 15 does not overwrite the 36 shown here.
    Text18 = f.text("Text18", 7300, 5800, 1100, 315, QStringLiteral("36"));
    Text18->setReadOnly(true);
    Text18->setAlignment(Qt::AlignCenter);
    HS = f.put(new QScrollBar(Qt::Horizontal, this), "HS", 7300, 6200, 4000, 255);
    HS->setRange(15, 42);
    HS->setLayoutDirection(Qt::LeftToRight);
    Command5 = f.button("Command5", QStringLiteral("  تصدير الغياب Word اليومي لـ "), 7300, 6600, 4000, 480);
    // These stay disabled until listStudents finds rows in an absentees-only list.
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, Text18, HS, Command5})
        w->setEnabled(false);

    // The students, on the left.
    makeStudentList(f, 150, 150, 6900, 8160, true);

    // Holds the school name read at load; it goes into the window title and every call sheet.
    Text5 = f.text("Text5", 150, 9000, 3000);  // the school's name, never shown
    Text5->hide();

    connect(ComboR1, &ComboBox::Click, this, &geab::ComboR1_Click);
    connect(ComboR2, &ComboBox::Click, this, &geab::ComboR2_Click);
    connect(Combo3, &ComboBox::Click, this, &geab::Combo3_Click);
    connect(List1, &ListBox::Click, this, &geab::List1_Click);
    connect(List1, &ListBox::ItemCheck, this, &geab::List1_ItemCheck);
    connect(Option1, &QRadioButton::clicked, this, &geab::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &geab::Option2_Click);
    connect(Combo4, &ComboBox::Click, this, &geab::Combo4_Click);
    connect(Label3, &Label::Click, this, &geab::Label3_Click);
    connect(Command1, &QPushButton::clicked, this, &geab::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &geab::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &geab::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &geab::Command5_Click);
    connect(Check2, &QCheckBox::clicked, this, &geab::Check2_Click);
    connect(HS, &QScrollBar::valueChanged, this, &geab::HS_Change);
}

// ---------------------------------------------------------------- load

bool geab::Form_Load()
{
    // Form_Load moves HS to the 36 of Text18. HS_Change is called outright because setValue emits
    // nothing when the value does not change.
    HS->setValue(Text18->text().toInt());
    HS_Change();

    Data3.recordSource = QStringLiteral("sch_school1");
    // When the register cannot be opened, load stops here: no school name, grades or weeks are
    // filled.
    if (!openRegister(Caption, GradeRule::WithClasses, {&Data3}))
        return false;
    Text5->setText(readSchoolName(Data3));

    comboz();
    fillWeeks();
    setWindowTitle(windowTitle() + QStringLiteral("  -  ") + Text5->text());
    return true;
}

// ---------------------------------------------------------------- choices

int geab::weekday() const
{
    // ListIndex is 0-based, so the first day gives 1. With no day chosen, -1 gives 0, which
    // choicesComplete rejects and day() uses to skip computing a date.
    return Combo3->ListIndex() + 1;
}

// A new term clears the date and the day and refills the weeks. When the term has no weeks, the
// week box is disabled and the title says so.
void geab::ComboR1_Click()
{
    for (TextBox* t : {Text1, Text2, Text3})
        t->setText(QString());
    unchoose(Combo3);
    Combo3->setEnabled(false);
    fillWeeks();
    day();
    if (ComboR2->ListCount() == 0) {
        ComboR2->setEnabled(false);
        setWindowTitle(weekcaption::noWeeks);
    } else {
        ComboR2->setEnabled(true);
    }
}

// The chosen week is read first, so the date and title below use it. The day box is enabled only
// for a week with dates.
void geab::ComboR2_Click()
{
    readChosenWeek();
    for (TextBox* t : {Text1, Text2, Text3})
        t->setText(QString());
    unchoose(Combo3);
    day();
    if (ComboR2->ListCount() == 0) {
        setWindowTitle(weekcaption::noWeeks);
        Combo3->setEnabled(false);
    } else if (m_week.dated()) {
        setWindowTitle(weekcaption::dated(m_week));
        Combo3->setEnabled(true);
    } else {
        setWindowTitle(weekcaption::undated);
        Combo3->setEnabled(false);
    }
}

void geab::Combo3_Click()
{
    day();
    ST();
}

// A date stored for the term, week and day comes first. Otherwise one is derived from the week's
// dates: weekday 3 takes offset 2. A read failure is told, and the derived date is still tried.
void geab::day()
{
    std::optional<HijriDate> date;
    try {
        date = m_book->storedDate(term(), week(), weekday());
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة غياب اليوم"), e);
    }
    if (!date && weekday() > 0)
        date = weekdayDate(m_week, weekday() - 1);
    // With no date, the boxes keep what they had; the combo handlers have already emptied them.
    if (!date)
        return;
    Text1->setText(date->day);
    Text2->setText(date->month);
    Text3->setText(date->year);
}

// ---------------------------------------------------------------- the list

void geab::ST()
{
    if (Check2->isChecked())
        ST2();
    else
        ST1();
}

void geab::ST1()
{
    listStudents(false);
}

void geab::ST2()
{
    listStudents(true);
}

// m_ready is false while filling, so the checks placed for the day's recorded absences write
// nothing. The absences are read once for the whole day and matched to each row by numberh.
void geab::listStudents(bool absenteesOnly)
{
    m_ready = false;
    List1->Clear();
    m_scope = scopeOf(Combo1->Text(), Combo2->Text(), m_names, m_scope);
    try {
        const DayChoice chosen{term(), week(), weekday()};
        const QList<RosterRow> rows =
            readRoster(*Data2.database(), m_scope, absenteesOnly ? std::optional<DayChoice>(chosen) : std::nullopt);
        const QHash<QString, AbsenceRecord> absent = m_book->recordsOfDay(chosen.term, chosen.week, chosen.day);
        for (const RosterRow& r : rows) {
            const int i = List1->AddItem(r.name);
            setRowKey(List1, i, r.numberh);
            if (absent.contains(r.numberh))
                setCheckQuietly(i, true);
        }
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة قائمة الطلاب"), e);
    }
    // The call-sheet controls are enabled only when an absentees-only list has rows.
    const bool sheet = List1->ListCount() > 0 && Check2->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Command5, HS, Label14, Text18})
        w->setEnabled(sheet);
    // Only the empty case clears the record area and restores m_ready here. With rows, m_ready is
    // set again by get_student_Number.
    if (List1->ListCount() > 0) {
        List1->setListIndex(0);
    } else {
        showRecord(std::nullopt, -1);
        m_ready = true;
    }
}

// A student's day record is keyed by the numberh stored on the row plus the chosen term, week and
// weekday.
DayKey geab::keyOf(int row) const
{
    return DayKey{rowKey(List1, row).toString(), term(), week(), weekday()};
}

// The check changes while List1_ItemCheck ignores it. The earlier m_ready is restored rather than
// set true, so this can run inside a method that has already cleared it.
void geab::setCheckQuietly(int row, bool checked)
{
    const bool was = m_ready;
    m_ready = false;
    List1->setSelected(row, checked);
    m_ready = was;
}

void geab::List1_Click()
{
    get_student_Number();
}

// m_ready is false while showRecord may check the row, so showing a record never writes one.
void geab::get_student_Number()
{
    Combo4->hide();
    m_ready = false;
    const int row = List1->ListIndex();
    if (row >= 0) {
        try {
            showRecord(m_book->dayRecord(keyOf(row)), row);
        } catch (const db::Error& e) {
            failed(QStringLiteral("تعذرت قراءة غياب الطالب"), e);
        }
    }
    m_ready = true;
}

// With no record, the options are disabled but keep their checked state. With a record, the row is
// checked; an unexcused one without a reason opens the reason box for a choice.
void geab::showRecord(const std::optional<AbsenceRecord>& record, int row)
{
    if (!record) {
        Option1->setEnabled(false);
        Option2->setEnabled(false);
        Label3->setText(QString());
        return;
    }
    Option1->setEnabled(true);
    Option2->setEnabled(true);
    setCheckQuietly(row, true);
    if (record->excused()) {
        Option1->setChecked(true);
        Label3->setText(QString());
    } else if (record->unexcused()) {
        Option2->setChecked(true);
        const QString reason = record->reason ? reasonText(*record->reason) : QString();
        Label3->setText(reason);
        if (reason.isEmpty()) {
            unchoose(Combo4);
            Combo4->show();
        }
    } else {
        // A kind the registers do not write: neither option, rather than
        // the kind of the student shown before.
        Option1->setAutoExclusive(false);
        Option2->setAutoExclusive(false);
        Option1->setChecked(false);
        Option2->setChecked(false);
        // Exclusivity is turned off only to uncheck both buttons, since an exclusive radio button
        // cannot be unchecked directly; it is restored so later clicks still switch between them.
        Option1->setAutoExclusive(true);
        Option2->setAutoExclusive(true);
        Label3->setText(QString());
    }
}

// ---------------------------------------------------------------- marking

void geab::List1_ItemCheck(int row)
{
    if (!m_ready)
        return;
    // m_actedRow remembers the row a person acted on.
    m_actedRow = row;
    if (List1->Selected(row))
        make_geab(row);
    else
        rmove_geab(row);
}

HijriDate geab::typedDate() const
{
    return HijriDate{Text1->text(), Text2->text(), Text3->text()};
}

bool geab::choicesComplete()
{
    const HijriDate date = typedDate();
    if (date.day.isEmpty() || date.month.isEmpty() || date.year.isEmpty() || week() == 0 || term() == 0
        || weekday() == 0) {
        RtlMsgBox(IncompleteText, vbOKOnly + vbCritical, WarningTitle);
        return false;
    }
    const QString problem = datePartsProblem(date);
    if (!problem.isEmpty()) {
        RtlMsgBox(problem, vbOKOnly + vbCritical, WarningTitle);
        return false;
    }
    return true;
}

void geab::make_geab(int row)
{
    // An incomplete choice undoes the person's check quietly, so no record is written.
    if (!choicesComplete()) {
        setCheckQuietly(row, false);
        return;
    }
    const DayKey key = keyOf(row);
    try {
        // A record written meanwhile by the weekly register is the
        // student's absence already: it is shown, not doubled.
        if (!m_book->dayRecord(key))
            m_book->create(Register::Daily, key, typedDate(), Excused);
    } catch (const db::Error& e) {
        setCheckQuietly(row, false);
        failed(QStringLiteral("لم يسجل الغياب"), e);
    }
}

// An unchecked row with no record writes nothing. When Check1 is ticked, the withdrawal is not
// asked. No, or a failure, checks the row again.
void geab::rmove_geab(int row)
{
    const DayKey key = keyOf(row);
    try {
        if (!m_book->dayRecord(key))
            return;
        if (!Check1->isChecked()
            && RtlMsgBox(WithdrawText, vbYesNo + vbCritical + vbMsgBoxSetForeground, WarningTitle) != vbYes) {
            setCheckQuietly(row, true);
            return;
        }
        m_book->remove(key);
    } catch (const db::Error& e) {
        setCheckQuietly(row, true);
        failed(QStringLiteral("لم يحذف الغياب"), e);
        return;
    }
    // In the absentees-only list, a withdrawn student's row is removed. The item is looked up
    // again by pointer when the queued call runs, because its row number may have shifted.
    if (Check2->isChecked()) {
        // The list row goes once the list has finished with the click.
        QListWidgetItem* item = List1->item(row);
        QMetaObject::invokeMethod(
            this,
            [this, item] {
                const int at = List1->row(item);
                if (at < 0)
                    return;
                m_ready = false;
                // takeItem hands the item over, so it is deleted here. m_ready is cleared while
                // the list changes.
                delete List1->takeItem(at);
                m_ready = true;
                get_student_Number();
            },
            Qt::QueuedConnection);
    }
}

// A record is changed only for a checked current row while m_ready holds; the reason is cleared in
// either case.
void geab::make_geab_option()
{
    const int row = List1->ListIndex();
    if (m_ready && row >= 0 && List1->Selected(row)) {
        try {
            m_book->setExcused(keyOf(row));
        } catch (const db::Error& e) {
            failed(QStringLiteral("لم يعدل الغياب"), e);
        }
    }
    Label3->setText(QString());
    Combo4->hide();
}

void geab::Option1_Click()
{
    make_geab_option();
}

void geab::Option2_Click()
{
    // The reason box opens even when no record is changed, so a reason can be picked next.
    unchoose(Combo4);
    Combo4->show();
    const int row = List1->ListIndex();
    if (!m_ready || row < 0 || !List1->Selected(row))
        return;
    try {
        m_book->setUnexcused(Register::Daily, keyOf(row));
    } catch (const db::Error& e) {
        failed(QStringLiteral("لم يعدل الغياب"), e);
    }
}

void geab::Combo4_Click()
{
    const int row = List1->ListIndex();
    const int reason = Combo4->ListIndex();
    if (m_ready && row >= 0 && List1->Selected(row)) {
        try {
            // Reasons are stored 1-based: the third entry, index 2, is stored as 3. With no
            // choice, the stored reason is cleared.
            m_book->setReason(keyOf(row), reason >= 0 ? std::optional<int>(reason + 1) : std::nullopt);
        } catch (const db::Error& e) {
            failed(QStringLiteral("لم يعدل الغياب"), e);
        }
    }
    Label3->setText(Combo4->Text());
    Combo4->hide();
}

void geab::Label3_Click()
{
    // The reason box reopens only when a reason is shown, that is, for an unexcused record that
    // has one.
    if (!Label3->text().isEmpty())
        Combo4->show();
}

void geab::Command1_Click()
{
    // The choices are checked once for the whole batch. Rows already checked are skipped, so their
    // records keep their kind and reason.
    if (!choicesComplete())
        return;
    for (int i = 0; i < List1->ListCount(); ++i)
        if (!List1->Selected(i))
            List1->setSelected(i, true);  // handled as a person's check
    if (List1->ListCount() > 0)
        List1->setListIndex(0);
}

void geab::Command2_Click()
{
    if (!choicesComplete())
        return;
    // Each row is made current before it is unchecked. Unless Check1 is ticked, each recorded
    // absence asks on its own.
    for (int i = 0; i < List1->ListCount(); ++i) {
        List1->setListIndex(i);
        List1->setSelected(i, false);  // handled as a person's uncheck
    }
    if (List1->ListCount() > 0)
        List1->setListIndex(0);
}

// The bulk buttons are disabled in the absentees-only list, where withdrawing removes rows while a
// loop would still walk them.
void geab::Check2_Click()
{
    Command1->setEnabled(!Check2->isChecked());
    Command2->setEnabled(!Check2->isChecked());
    ST();
}

// ---------------------------------------------------------------- weekly register

void geab::Command3_Click()
{
    app().showWindow(QStringLiteral("geab2"));
}

// ---------------------------------------------------------------- call sheet

void geab::HS_Change()
{
    Text18->setText(QString::number(HS->value()));
}

// Absentees are read anew for the chosen day and the current scope. With none, no document is
// made. ST refreshes the list, and the path shown, or an empty text, becomes m_lastDocument.
void geab::Command5_Click()
{
    QList<RosterRow> rows;
    try {
        rows = readRoster(*Data2.database(), m_scope, DayChoice{term(), week(), weekday()});
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة الغائبين"), e);
        return;
    }
    if (rows.isEmpty()) {
        RtlMsgBox(NoAbsenteesText, vbOKOnly + vbExclamation, userTitle());
        return;
    }

    const auto shown = runSheetExport(
        this, int(rows.size()), [&](word::WordProgress& progress) { return print_no_trteb(rows, progress); },
        [this] { ST(); }, QStringLiteral("تعذر انشاء استمارة متابعة الغياب"));
    m_lastDocument = shown.value_or(QString());
}

std::unique_ptr<word::Application> geab::print_no_trteb(const QList<RosterRow>& absentees,
                                                      word::WordProgress& progress)
{
    QList<QStringList> cells;
    int serial = 0;
    // Each row has nine cells to match the nine headings: a serial from 1, the name, the grade and
    // class name as in "2/" plus the name, the three phone numbers, and three empty cells for
    // writing in.
    for (const RosterRow& r : absentees)
        cells.append({QString::number(++serial), r.name,
                      QString::number(r.grade) + QLatin1Char('/') + m_names.get(int(r.grade), int(r.cls)), r.mobile,
                      r.home, r.work, QString(), QString(), QString()});

    SheetSpec spec;
    spec.schoolName = Text5->text();
    // Twenty-five spaces come before the title, which names the day and the date typed in the
    // boxes.
    spec.title = QString(25, QLatin1Char(' ')) + QStringLiteral("استمارة متابعة غياب الطلاب يوم  ") + Combo3->Text()
                 + QStringLiteral("  الموافق  ") + typedDate().dayFirst();
    spec.headings = {QStringLiteral("تسلسل"),           QStringLiteral("اسم الطالب"), QStringLiteral("الفصل"),
                     QStringLiteral("رقم الجوال"),       QStringLiteral("رقم الهاتف"), QStringLiteral("رقم العمل"),
                     QStringLiteral("الرد على الاتصال"), QStringLiteral("عذر الطالب"), QStringLiteral("يقبل العذر")};
    // The students per sheet come from Text18, which HS keeps between 15 and 42.
    spec.rowsPerSheet = Text18->text().toInt();
    spec.tableSize = 10;
    // Word columns are numbered from 1. The serial and the three write-in columns get fixed
    // widths, and the serial, class and phone columns are centred.
    spec.finish = [](word::Document& doc, word::Table& table) {
        table.columns().item(1).setWidth(33);
        table.columns().item(7).setWidth(40);
        table.columns().item(8).setWidth(60);
        table.columns().item(9).setWidth(27);
        centreColumns(doc, table, {1, 3, 4, 5, 6});
    };
    spec.documentName = QStringLiteral("استمارة متابعة غياب الطلاب ") + Combo3->Text();

    return writeSheets(spec, cells, progress);
}

}  // namespace zan::students
