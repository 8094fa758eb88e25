/*
 * Runs the weekly absence window: buildControls lays out the term, week, grade and class choices,
 * a student list and five day panels, each with three options and a reason box. Form_Load opens
 * the register and fills the choices. Choosing a term refills the weeks and hides the panels;
 * choosing a dated week titles each panel with its worked-out date and shows them. Choosing a
 * student reads each day's record into its panel through showDay, and every option or reason click
 * writes through m_book at once, keyed by student number, term, week and day 1..5.
 */
#include "students/geab2.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/calendar.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QGroupBox>
#include <QRadioButton>

namespace zan::students {

using namespace zan::win;

geab2::geab2() : AbsenceWindow(QStringLiteral("geab2"))
{
    buildControls();
}

geab2::~geab2() = default;

// ---------------------------------------------------------------- controls

void geab2::buildControls()
{
    FormBuilder f(this);
    f.form(Caption, 13005, 7900);

    // The choices and the students, on the right.
    const Column right{11500, 7300, 4100};
    makeTermAndWeek(f, right, 150);
    makeGradeAndClass(f, right, 990);
    f.label("Label5", QStringLiteral("بحث عن طالب معين"), 7300, 1900, 5500);
    makeStudentList(f, 7300, 2250, 5500, 5500, false);

    // The week, on the left: the picture while no dated week is chosen, the
    // five day panels once one is.
    Frame1 = f.panel("Frame1", 150, 150, 6950, 7600);
    Image1 = f.in(Frame1).image("Image1", 0, 0, 6950, 7600);
    Image1->setStretch(true);
    // Panel k sits 1520 units below panel k-1 (panel 2 starts at 3190), and each lambda binds k so
    // one handler serves all five days.
    for (int k = 0; k < Days; ++k) {
        const QString n = QString::number(k);
        Fr1[k] = f.frame(QStringLiteral("Fr1_") + n, weekdayTexts().at(k), 150, 150 + k * 1520, 6950, 1440);
        const FormBuilder in = f.in(Fr1[k]);
        Op1[k] = in.option(QStringLiteral("Op1_") + n, QStringLiteral("لايوجد غياب"), 4750, 380, 2050);
        Op2[k] = in.option(QStringLiteral("Op2_") + n, QStringLiteral("غياب بعذر"), 2600, 380, 2050);
        op3[k] = in.option(QStringLiteral("op3_") + n, QStringLiteral("غياب بدون عذر"), 300, 380, 2200);
        Co1[k] = in.combo(QStringLiteral("Co1_") + n, 300, 850, 6500, 360, false);
        for (const QString& r : absenceReasons())
            Co1[k]->AddItem(r);
        // Index -1 leaves no reason chosen until a record supplies one.
        Co1[k]->setCurrentIndex(-1);
        Co1[k]->hide();
        Op1[k]->setChecked(true);
        Fr1[k]->hide();
        connect(Op1[k], &QRadioButton::clicked, this, [this, k] { Op1_Click(k); });
        connect(Op2[k], &QRadioButton::clicked, this, [this, k] { Op2_Click(k); });
        connect(op3[k], &QRadioButton::clicked, this, [this, k] { op3_Click(k); });
        connect(Co1[k], &ComboBox::Click, this, [this, k] { Co1_Click(k); });
    }

    // The date of the last weekday worked out, never shown.
    Text1 = f.text("Text1", 150, 9000, 600);
    Text2 = f.text("Text2", 800, 9000, 600);
    Text3 = f.text("Text3", 1450, 9000, 800);
    for (TextBox* t : {Text1, Text2, Text3})
        t->hide();

    connect(ComboR1, &ComboBox::Click, this, &geab2::ComboR1_Click);
    connect(ComboR2, &ComboBox::Click, this, &geab2::ComboR2_Click);
    connect(List1, &ListBox::Click, this, &geab2::List1_Click);
}

// ---------------------------------------------------------------- load

bool geab2::Form_Load()
{
    Image1->loadPicture(nativePath(joinWin(programFolder(), QStringLiteral("sh.gif"))));

    if (!openRegister(Caption, GradeRule::Every))
        return false;
    comboz();
    ComboR2->Clear();  // the term box is empty at load: no weeks yet
    // The picture stays until a dated week is chosen.
    showPicture(true);
    return true;
}

// ---------------------------------------------------------------- choices

void geab2::showPicture(bool picture)
{
    Frame1->setVisible(picture);
    for (QGroupBox* panel : Fr1)
        panel->setVisible(!picture);
}

void geab2::ComboR1_Click()
{
    // Cleared so no date worked out in the previous term is left in the hidden boxes.
    for (TextBox* t : {Text1, Text2, Text3})
        t->setText(QString());
    fillWeeks();
    // day() may show the panels for the refilled week, but showPicture(true) below hides them
    // again until a week is chosen.
    day();
    ST();
    // No week is chosen now: the day panels of the week before go.
    showPicture(true);
    // A term with no weeks leaves the week box disabled.
    if (ComboR2->ListCount() == 0) {
        ComboR2->setEnabled(false);
        setWindowTitle(weekcaption::noWeeks);
    } else {
        ComboR2->setEnabled(true);
        setWindowTitle(weekcaption::weekly);
    }
}

void geab2::ComboR2_Click()
{
    readChosenWeek();
    ST();
    if (ComboR2->ListCount() == 0) {
        setWindowTitle(weekcaption::noWeeks);
        showPicture(true);
    } else if (m_week.dated()) {
        setWindowTitle(weekcaption::dated(m_week));
        day();
    } else {
        setWindowTitle(weekcaption::undated);
        showPicture(true);
    }
}

void geab2::day()
{
    // With no week chosen, the panels keep their titles and stay hidden.
    if (ComboR2->Text().isEmpty())
        return;
    for (int k = 0; k < Days; ++k) {
        // computeDate overwrites the hidden boxes, and the title is read from them right after, so
        // each panel shows its own day's date. A day whose parts fail datePartsProblem, such as
        // day 31, gets a disabled panel.
        const bool isDate = computeDate(k);
        Fr1[k]->setTitle(QStringLiteral("يوم  ") + weekdayTexts().at(k) + QStringLiteral("  الموافق   ")
                         + boxDate().yearFirst());
        Fr1[k]->setEnabled(isDate);
    }
    showPicture(false);
}

bool geab2::computeDate(int k)
{
    const std::optional<HijriDate> date = weekdayDate(m_week, k);
    if (!date)
        return false;
    Text1->setText(date->day);
    Text2->setText(date->month);
    Text3->setText(date->year);
    // True only when datePartsProblem finds nothing to report.
    return datePartsProblem(*date).isEmpty();
}

HijriDate geab2::boxDate() const
{
    return HijriDate{Text1->text(), Text2->text(), Text3->text()};
}

// ---------------------------------------------------------------- the list

void geab2::ST()
{
    List1->Clear();
    m_scope = scopeOf(Combo1->Text(), Combo2->Text(), m_names, m_scope);
    try {
        for (const RosterRow& r : readRoster(*Data2.database(), m_scope)) {
            // The row keeps the student number, so two students of one name never share a week.
            const int i = List1->AddItem(r.name);
            setRowKey(List1, i, r.numberh);
        }
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة قائمة الطلاب"), e);
    }
    if (List1->ListCount() > 0) {
        List1->setListIndex(0);
    } else {
        // With no students, m_student is emptied, so canWrite refuses every write and every panel
        // shows "no absence".
        m_student.clear();
        for (int k = 0; k < Days; ++k)
            showDay(k, std::nullopt);
    }
}

void geab2::List1_Click()
{
    // An empty key (no row selected) shows "no absence" in every panel without reading the book.
    m_student = rowKey(List1, List1->ListIndex()).toString();
    try {
        for (int k = 0; k < Days; ++k)
            showDay(k, m_student.isEmpty() ? std::nullopt : m_book->dayRecord(keyOf(k)));
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة غياب الطالب"), e);
    }
}

void geab2::showDay(int k, const std::optional<AbsenceRecord>& record)
{
    // No record selects Op1; an excused record selects Op2 with the reason box hidden; an
    // unexcused one selects op3 and shows its reason.
    if (!record) {
        Op1[k]->setChecked(true);
        Co1[k]->hide();
    } else if (record->excused()) {
        Op2[k]->setChecked(true);
        Co1[k]->hide();
    } else if (record->unexcused()) {
        op3[k]->setChecked(true);
        const QString reason = record->reason ? reasonText(*record->reason) : QString();
        // Reason n is list item n-1 (reason 3 selects item 2); a reason without text, or none,
        // selects nothing.
        Co1[k]->setCurrentIndex(reason.isEmpty() ? -1 : int(*record->reason) - 1);
        Co1[k]->show();
    } else {
        // A kind the registers do not write: no option chosen, rather than
        // the day of the student shown before.
        for (QRadioButton* o : {Op1[k], Op2[k], op3[k]})
            o->setAutoExclusive(false);
        // Exclusivity is turned off on all three first, because an exclusive group will not
        // uncheck its checked button; it is turned back on once all three are clear.
        for (QRadioButton* o : {Op1[k], Op2[k], op3[k]}) {
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        Co1[k]->hide();
    }
}

// ---------------------------------------------------------------- day choices

DayKey geab2::keyOf(int k) const
{
    // Days are stored 1..5, so panel 0 is day 1.
    return DayKey{m_student, term(), week(), k + 1};
}

bool geab2::canWrite() const
{
    // A write needs a student, a term and a week above zero, and a dated week.
    return !m_student.isEmpty() && term() > 0 && week() > 0 && m_week.dated();
}

void geab2::Op1_Click(int k)
{
    Co1[k]->hide();
    if (!canWrite())
        return;
    try {
        // The reason box is reset only when a record was actually removed.
        if (m_book->remove(keyOf(k)))
            Co1[k]->setCurrentIndex(-1);
    } catch (const db::Error& e) {
        failed(QStringLiteral("لم يحذف الغياب"), e);
    }
}

void geab2::Op2_Click(int k)
{
    Co1[k]->hide();
    // computeDate puts day k's date into the hidden boxes before create reads them through
    // boxDate; a day that is no date writes nothing.
    if (!canWrite() || !computeDate(k))
        return;
    try {
        // An existing record is turned excused, and a new one is created only when none exists, so
        // a day never gets a second record.
        if (m_book->setExcused(keyOf(k)))
            Co1[k]->setCurrentIndex(-1);
        else
            m_book->create(Register::Weekly, keyOf(k), boxDate(), Excused);
    } catch (const db::Error& e) {
        failed(QStringLiteral("لم يسجل الغياب"), e);
    }
}

void geab2::op3_Click(int k)
{
    if (!canWrite() || !computeDate(k))
        return;
    try {
        // A false result means no record of the day exists yet, so one is created unexcused.
        if (!m_book->setUnexcused(Register::Weekly, keyOf(k)))
            m_book->create(Register::Weekly, keyOf(k), boxDate(), Unexcused);
    } catch (const db::Error& e) {
        failed(QStringLiteral("لم يسجل الغياب"), e);
    }
    // Shown after the attempt even when the write failed, so the reason can still be chosen.
    Co1[k]->show();
}

void geab2::Co1_Click(int k)
{
    if (!canWrite())
        return;
    // Item 0 is stored as reason 1 and -1 as no reason, the reverse of showDay's mapping.
    const int reason = Co1[k]->ListIndex();
    try {
        m_book->setReason(keyOf(k), reason >= 0 ? std::optional<int>(reason + 1) : std::nullopt);
    } catch (const db::Error& e) {
        failed(QStringLiteral("لم يعدل الغياب"), e);
    }
}

}  // namespace zan::students
