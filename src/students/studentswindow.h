// What the student-affairs windows that list students share (the two
// absence registers and the contact-data window): the bindings on the
// ministry database, the grade and class boxes over the window's own name
// table, the list of students and its name search, and the load's common
// steps.  Each window is a class of its own built on this; the controls keep
// their names there.
#pragma once

#include "platform/db/db.h"
#include "students/absences.h"
#include "students/scopeboxes.h"

#include <QWidget>

#include <QList>

namespace zan {
class ComboBox;
class FormBuilder;
class ListBox;
}  // namespace zan

namespace zan::students {

class StudentsWindow : public QWidget {
    Q_OBJECT
public:
    ~StudentsWindow() override;

    // The grade and class the list was last built for.
    Scope scope() const { return m_scope; }

    // ---- data bindings, each on the ministry database
    db::DataControl student;  // st_student
    db::DataControl bata1;    // st_sofoof
    db::DataControl bata2;    // st_fosool

    // ---- controls
    ComboBox* Combo1 = nullptr;  // grade, or the whole school
    ComboBox* Combo2 = nullptr;  // class, or all classes
    ListBox* List1 = nullptr;    // the students, sorted by name

    // ---- procedures
    // The class box for the grade box, then the list.
    void comboz();
    // The list of the chosen students.
    virtual void ST() = 0;

    void Combo1_Click();
    void Combo2_Click();

protected:
    explicit StudentsWindow(const QString& name);

    // The right column's boxes: a label at `labelLeft` and a drop-down list
    // at `boxLeft`, `boxWidth` wide.
    struct Column {
        int labelLeft, boxLeft, boxWidth;
    };
    ComboBox* choiceBox(const FormBuilder& f, const Column& c, const QString& name, const QString& labelName,
                        const QString& caption, int top) const;
    // The grade box and the class box under it.
    void makeGradeAndClass(const FormBuilder& f, const Column& c, int top);
    // The list of students in the program's list font.
    ListBox* makeList(const FormBuilder& f, const QString& name, int left, int top, int width, int height,
                      bool checkBoxes, bool sorted = true);

    // The load's common part: the bindings (and `more`) pointed at the
    // ministry database and refreshed, SetArabicInput, the window's name
    // table of `rule` and the grade box.  False, the user told what failed,
    // when the database cannot be read.
    bool openMinistry(const QString& windowCaption, GradeRule rule, const QList<db::DataControl*>& more = {});
    // The school's name from a binding on sch_school1 (its first row); ""
    // when there is none or it cannot be read (told).
    QString readSchoolName(db::DataControl& school) const;
    // The first row that begins with `text` becomes current; none: nothing.
    void selectStartingWith(const QString& text);
    // A failure while the window works: told, nothing else happens.
    void failed(const QString& what, const db::Error& e) const;

    GradeClassNames m_names;
    Scope m_scope;
};

}  // namespace zan::students
