/*
 * Builds and loads the parts shared by the absence registers: the term and week boxes, the search
 * box over the student list, and the bindings to week_code and st_gheyab. openRegister sets
 * Data1's record source and creates m_book from Data2's database, so it must succeed before
 * readWeeks, fillWeeks or readChosenWeek refresh Data1. fillWeeks lists the weeks for the term
 * box's text. readChosenWeek stores the chosen week's dates in m_week and leaves it unchanged when
 * no row matches.
 */
#include "students/absencewindow.h"

#include "core/controls.h"
#include "core/formbuilder.h"

namespace zan::students {

AbsenceWindow::AbsenceWindow(const QString& name) : StudentsWindow(name)
{
}

AbsenceWindow::~AbsenceWindow() = default;

// ---------------------------------------------------------------- controls

void AbsenceWindow::makeTermAndWeek(const FormBuilder& f, const Column& c, int top)
{
    ComboR1 = choiceBox(f, c, QStringLiteral("ComboR1"), QStringLiteral("Label1"), QStringLiteral("الفصل الدراسي"), top);
    for (const QString& t : termTexts())
        ComboR1->AddItem(t);
    // An index of -1 leaves no term chosen, so term() reads 0 until the user picks one.
    ComboR1->setCurrentIndex(-1);
    ComboR2 = choiceBox(f, c, QStringLiteral("ComboR2"), QStringLiteral("Label2"), QStringLiteral("الاسبوع"), top + 420);
    // The week box starts disabled; nothing in this file enables it again.
    ComboR2->setEnabled(false);
}

void AbsenceWindow::makeStudentList(const FormBuilder& f, int left, int top, int width, int height, bool checkBoxes)
{
    Text4 = f.text(QStringLiteral("Text4"), left, top, width, 330, SearchPlaceholder);
    // The list starts 420 twips below the search box's top and takes the rest of the height. For
    // example, a height of 5000 gives a list 4580 tall.
    List1 = makeList(f, QStringLiteral("List1"), left, top + 420, width, height - 420, checkBoxes);
    connect(Text4, &TextBox::Change, this, &AbsenceWindow::Text4_Change);
    emptyOnFocus(Text4);
}

// ---------------------------------------------------------------- load

bool AbsenceWindow::openRegister(const QString& windowCaption, GradeRule rule,
                                 const QList<db::DataControl*>& more)
{
    Data1.recordSource = QStringLiteral("week_code");
    Data2.recordSource = QStringLiteral("st_gheyab");
    // The window's own two bindings come first, then `more`. A failed open returns before m_book
    // is made, so m_book stays null.
    if (!openMinistry(windowCaption, rule, QList<db::DataControl*>{&Data1, &Data2} + more))
        return false;
    m_book = std::make_unique<AbsenceBook>(Data2.database());  // open already: the binding keeps it
    return true;
}

// ---------------------------------------------------------------- weeks

int AbsenceWindow::term() const
{
    // ListIndex is -1 when nothing is chosen, so this gives 0 for none and 1 or 2 for the terms.
    return ComboR1->ListIndex() + 1;
}

int AbsenceWindow::week() const
{
    return ComboR2->ListIndex() + 1;
}

WeekTable AbsenceWindow::readWeeks()
{
    // Refreshing on every call rereads week_code, so fillWeeks and readChosenWeek always work from
    // the table's current rows.
    Data1.refresh();
    return WeekTable::read(Data1.recordset());
}

void AbsenceWindow::fillWeeks()
{
    ComboR2->Clear();
    try {
        for (const QString& label : readWeeks().labels(ComboR1->Text()))
            ComboR2->AddItem(label);
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة اسابيع الفصل الدراسي"), e);
    }
    // This runs after the try block, so no week is chosen even when reading failed and the box
    // stayed empty.
    ComboR2->setCurrentIndex(-1);
}

void AbsenceWindow::readChosenWeek()
{
    try {
        if (const auto dates = readWeeks().datesOf(ComboR1->Text(), ComboR2->Text()))
            m_week = *dates;
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة تاريخ الاسبوع"), e);
    }
}

// ---------------------------------------------------------------- search

void AbsenceWindow::Text4_Change()
{
    // While the box holds the placeholder text, no search runs, so the placeholder is never
    // matched against student names.
    if (Text4->text() != SearchPlaceholder)
        fg();
}

void AbsenceWindow::fg()
{
    selectStartingWith(Text4->text());
}

}  // namespace zan::students
