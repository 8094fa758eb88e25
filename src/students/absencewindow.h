// What the daily and the weekly absence register share: the bindings on
// the ministry database, the term and week boxes with the school week
// chosen, the grade and class boxes over the window's own name table, and
// the list of students with its search box.  Each register is a window of
// its own built on this (geab, geab2); the controls keep their names there.
#pragma once

#include "platform/db/db.h"
#include "students/absences.h"
#include "students/scopeboxes.h"

#include <QWidget>

#include <initializer_list>
#include <memory>

namespace zan {
class ComboBox;
class FormBuilder;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::students {

class AbsenceWindow : public QWidget {
    Q_OBJECT
public:
    ~AbsenceWindow() override;

    // The term and week chosen (0: none), the dates of the week last chosen,
    // and the grade and class the list was last built for.
    int term() const;
    int week() const;
    const WeekDates& weekDates() const { return m_week; }
    Scope scope() const { return m_scope; }

    // ---- data bindings, each on the ministry database
    db::DataControl student;  // st_student
    db::DataControl bata1;    // st_sofoof
    db::DataControl bata2;    // st_fosool
    db::DataControl Data1;    // week_code
    db::DataControl Data2;    // st_gheyab

    // ---- controls
    ComboBox* ComboR1 = nullptr;  // term
    ComboBox* ComboR2 = nullptr;  // week
    ComboBox* Combo1 = nullptr;   // grade, or the whole school
    ComboBox* Combo2 = nullptr;   // class, or all classes
    ListBox* List1 = nullptr;
    TextBox* Text4 = nullptr;     // name search

    // ---- procedures
    // The class box for the grade box, then the list.
    void comboz();
    // The list of the chosen students.
    virtual void ST() = 0;
    // The first row that begins with the search text becomes current.
    void fg();

    void Combo1_Click();
    void Combo2_Click();
    void Text4_Change();

protected:
    explicit AbsenceWindow(const QString& name);

    // The right column's boxes: a label at `labelLeft` and a drop-down list
    // at `boxLeft`, `boxWidth` wide, one under the other from `top`.
    struct Column {
        int labelLeft, boxLeft, boxWidth;
    };
    ComboBox* choiceBox(const FormBuilder& f, const Column& c, const QString& name, const QString& labelName,
                        const QString& caption, int top) const;
    // The term box (its two terms, none chosen) and the week box under it.
    void makeTermAndWeek(const FormBuilder& f, const Column& c, int top);
    // The grade box and the class box under it.
    void makeGradeAndClass(const FormBuilder& f, const Column& c, int top);
    // The search box above the list of students.
    void makeStudentList(const FormBuilder& f, int left, int top, int width, int height, bool checkBoxes);

    // The load's common part: every binding pointed at the ministry database
    // and refreshed (`more` too), SetArabicInput, the name table of `rule`.
    // False, the user told what failed, when the database cannot be read.
    bool openMinistry(const QString& windowCaption, GradeRule rule, std::initializer_list<db::DataControl*> more = {});
    // The week box filled for the term box's text, nothing chosen.
    void fillWeeks();
    // The dates of the chosen week from week_code (kept when none matches).
    void readChosenWeek();
    // A failure while the window works: told, nothing else happens.
    void failed(const QString& what, const db::Error& e) const;

    std::unique_ptr<AbsenceBook> m_book;
    GradeClassNames m_names;
    Scope m_scope;
    WeekDates m_week;

private:
    WeekTable readWeeks();
};

}  // namespace zan::students
