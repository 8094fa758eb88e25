/*
 * Holds the parts the student windows share. Builders make the grade and class boxes and the list,
 * and openMinistry points the bindings at the ministry database, reads the name table and fills
 * the grade box. A grade box Click refills the class box and then calls the subclass's ST to
 * rebuild the list; a class box Click calls ST directly. makeGradeAndClass must run before
 * openMinistry, which fills Combo1.
 */
#include "students/studentswindow.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/calendar.h"
#include "platform/win/dialogs.h"

namespace zan::students {

StudentsWindow::StudentsWindow(const QString& name) : QWidget(nullptr, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);  // closing unloads; the next showing loads anew
}

StudentsWindow::~StudentsWindow() = default;

ComboBox* StudentsWindow::choiceBox(const FormBuilder& f, const Column& c, const QString& name,
                                    const QString& labelName, const QString& caption, int top) const
{
    f.label(labelName, caption, c.labelLeft, top, 1300);
    return f.combo(name, c.boxLeft, top, c.boxWidth, 315, false);
}

void StudentsWindow::makeGradeAndClass(const FormBuilder& f, const Column& c, int top)
{
    Combo1 = choiceBox(f, c, QStringLiteral("Combo1"), QStringLiteral("Label8"), QStringLiteral("الصف"), top);
    Combo2 = choiceBox(f, c, QStringLiteral("Combo2"), QStringLiteral("Label9"), QStringLiteral("الفصل"), top + 420);
    connect(Combo1, &ComboBox::Click, this, &StudentsWindow::Combo1_Click);
    connect(Combo2, &ComboBox::Click, this, &StudentsWindow::Combo2_Click);
}

ListBox* StudentsWindow::makeList(const FormBuilder& f, const QString& name, int left, int top, int width, int height,
                                  bool checkBoxes, bool sorted)
{
    ListBox* list = f.list(name, left, top, width, height,
                           checkBoxes ? ListBox::Style::CheckBox : ListBox::Style::Standard, sorted);
    list->setFont(arabicFont(14, true));
    list->setUniformItemSizes(true);  // a whole school's list lays out at once
    return list;
}

bool StudentsWindow::openMinistry(const QString& windowCaption, GradeRule rule,
                                  const QList<db::DataControl*>& more)
{
    student.recordSource = QStringLiteral("st_student");
    bata1.recordSource = QStringLiteral("st_sofoof");
    bata2.recordSource = QStringLiteral("st_fosool");
    // The three own bindings come first, then `more`, and they are refreshed in that order.
    const QList<db::DataControl*> bindings = QList<db::DataControl*>{&student, &bata1, &bata2} + more;
    try {
        for (db::DataControl* d : bindings) {
            d->databaseName = app().appSettings.ministryDbPath;
            d->refresh();
        }
        // Arabic input is set only once every binding has refreshed.
        win::SetArabicInput();
        // Any database error on the way skips the grade box and returns false.
        m_names = readNameTable(bata1.recordset(), bata2.recordset(), rule);
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذر فتح نافذة ") + windowCaption, e);
        return false;
    }
    // Reached only after a successful read; Combo1 must already exist.
    fillGradeBox(Combo1, m_names);
    return true;
}

QString StudentsWindow::readSchoolName(db::DataControl& school) const
{
    try {
        db::Recordset& rs = school.recordset();
        // A binding with no current row gives "".
        return rs.hasCurrent() ? rs.field(QStringLiteral("schoolname")).toText() : QString();
    } catch (const db::Error& e) {
        failed(QStringLiteral("تعذرت قراءة اسم المدرسة"), e);
        return {};
    }
}

void StudentsWindow::failed(const QString& what, const db::Error& e) const
{
    win::showFailure(what + QLatin1Char('\n') + e.arabicText(), QStringLiteral("تحذير"));
}

void StudentsWindow::Combo1_Click()
{
    comboz();
}

void StudentsWindow::Combo2_Click()
{
    ST();
}

void StudentsWindow::comboz()
{
    // For WholeSchool the class box is only disabled, yet ST still runs.
    fillClassBox(Combo2, Combo1->Text(), m_names);
    ST();
}

void StudentsWindow::selectStartingWith(const QString& text)
{
    const int row = rowStartingWith(List1, text);
    // With no match, the current row stays as it was.
    if (row >= 0)
        List1->setListIndex(row);
}

}  // namespace zan::students
