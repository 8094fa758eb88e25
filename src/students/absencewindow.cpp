#include "students/absencewindow.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/calendar.h"
#include "platform/win/dialogs.h"

namespace zan::students {

namespace {

const QString WarningTitle = QStringLiteral("تحذير");

}  // namespace

AbsenceWindow::AbsenceWindow(const QString& name) : QWidget(nullptr, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);  // closing unloads; the next showing loads anew
}

AbsenceWindow::~AbsenceWindow() = default;

// ---------------------------------------------------------------- controls

ComboBox* AbsenceWindow::choiceBox(const FormBuilder& f, const Column& c, const QString& name,
                                   const QString& labelName, const QString& caption, int top) const
{
    f.label(labelName, caption, c.labelLeft, top, 1300);
    return f.combo(name, c.boxLeft, top, c.boxWidth, 315, false);
}

void AbsenceWindow::makeTermAndWeek(const FormBuilder& f, const Column& c, int top)
{
    ComboR1 = choiceBox(f, c, QStringLiteral("ComboR1"), QStringLiteral("Label1"), QStringLiteral("الفصل الدراسي"), top);
    for (const QString& t : termTexts())
        ComboR1->AddItem(t);
    ComboR1->setCurrentIndex(-1);
    ComboR2 = choiceBox(f, c, QStringLiteral("ComboR2"), QStringLiteral("Label2"), QStringLiteral("الاسبوع"), top + 420);
    ComboR2->setEnabled(false);
}

void AbsenceWindow::makeGradeAndClass(const FormBuilder& f, const Column& c, int top)
{
    Combo1 = choiceBox(f, c, QStringLiteral("Combo1"), QStringLiteral("Label8"), QStringLiteral("الصف"), top);
    Combo2 = choiceBox(f, c, QStringLiteral("Combo2"), QStringLiteral("Label9"), QStringLiteral("الفصل"), top + 420);
    connect(Combo1, &ComboBox::Click, this, &AbsenceWindow::Combo1_Click);
    connect(Combo2, &ComboBox::Click, this, &AbsenceWindow::Combo2_Click);
}

void AbsenceWindow::makeStudentList(const FormBuilder& f, int left, int top, int width, int height, bool checkBoxes)
{
    Text4 = f.text(QStringLiteral("Text4"), left, top, width, 330, SearchPlaceholder);
    List1 = f.list(QStringLiteral("List1"), left, top + 420, width, height - 420,
                   checkBoxes ? ListBox::Style::CheckBox : ListBox::Style::Standard, true);
    List1->setFont(arabicFont(14, true));
    List1->setUniformItemSizes(true);  // a whole school's list lays out at once
    connect(Text4, &TextBox::Change, this, &AbsenceWindow::Text4_Change);
    emptyOnFocus(Text4);
}

// ---------------------------------------------------------------- load

bool AbsenceWindow::openMinistry(const QString& windowCaption, GradeRule rule,
                                 std::initializer_list<db::DataControl*> more)
{
    student.recordSource = QStringLiteral("st_student");
    bata1.recordSource = QStringLiteral("st_sofoof");
    bata2.recordSource = QStringLiteral("st_fosool");
    Data1.recordSource = QStringLiteral("week_code");
    Data2.recordSource = QStringLiteral("st_gheyab");
    QList<db::DataControl*> bindings{&student, &bata1, &bata2, &Data1, &Data2};
    bindings.append(QList<db::DataControl*>(more));
    try {
        for (db::DataControl* d : bindings) {
            d->databaseName = app().appSettings.ministryDbPath;
            d->refresh();
        }
        m_book = std::make_unique<AbsenceBook>(Data2.database());
        win::SetArabicInput();
        m_names = readNameTable(bata1.recordset(), bata2.recordset(), rule);
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذر فتح نافذة ") + windowCaption, e);
        return false;
    }
    fillGradeBox(Combo1, m_names);
    return true;
}

void AbsenceWindow::failed(const QString& what, const db::Error& e) const
{
    win::showFailure(what + QLatin1Char('\n') + e.arabicText(), WarningTitle);
}

// ---------------------------------------------------------------- weeks

int AbsenceWindow::term() const
{
    return ComboR1->ListIndex() + 1;
}

int AbsenceWindow::week() const
{
    return ComboR2->ListIndex() + 1;
}

WeekTable AbsenceWindow::readWeeks()
{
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

// ---------------------------------------------------------------- grade, class, search

void AbsenceWindow::Combo1_Click()
{
    comboz();
}

void AbsenceWindow::Combo2_Click()
{
    ST();
}

void AbsenceWindow::comboz()
{
    fillClassBox(Combo2, Combo1->Text(), m_names);
    ST();
}

void AbsenceWindow::Text4_Change()
{
    if (Text4->text() != SearchPlaceholder)
        fg();
}

void AbsenceWindow::fg()
{
    const int row = rowStartingWith(List1, Text4->text());
    if (row >= 0)
        List1->setListIndex(row);
}

}  // namespace zan::students
