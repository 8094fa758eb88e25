// What the daily and the weekly absence register share beyond a student
// list: the bindings on week_code and st_gheyab, the term and week boxes
// with the school week chosen, and the search box above the list.  Each
// register is a window of its own built on this (geab, geab2).
#pragma once

#include "students/studentswindow.h"

#include <memory>

namespace zan {
class TextBox;
}

namespace zan::students {

class AbsenceWindow : public StudentsWindow {
    Q_OBJECT
public:
    ~AbsenceWindow() override;

    // The term and week chosen (0: none), the dates of the week last chosen.
    int term() const;
    int week() const;
    const WeekDates& weekDates() const { return m_week; }

    // ---- data bindings (and those of StudentsWindow)
    db::DataControl Data1;  // week_code
    db::DataControl Data2;  // st_gheyab

    // ---- controls (and those of StudentsWindow)
    ComboBox* ComboR1 = nullptr;  // term
    ComboBox* ComboR2 = nullptr;  // week
    TextBox* Text4 = nullptr;     // name search

    // The first row that begins with the search text becomes current.
    void fg();
    void Text4_Change();

protected:
    explicit AbsenceWindow(const QString& name);

    // The term box (its two terms, none chosen) and the week box under it.
    void makeTermAndWeek(const FormBuilder& f, const Column& c, int top);
    // The search box and under it the list of students.
    void makeStudentList(const FormBuilder& f, int left, int top, int width, int height, bool checkBoxes);

    // The load's common part (StudentsWindow::openMinistry with week_code,
    // st_gheyab and `more`).
    bool openRegister(const QString& windowCaption, GradeRule rule, const QList<db::DataControl*>& more = {});
    // The week box filled for the term box's text, nothing chosen.
    void fillWeeks();
    // The dates of the chosen week from week_code (kept when none matches).
    void readChosenWeek();

    std::unique_ptr<AbsenceBook> m_book;
    WeekDates m_week;

private:
    WeekTable readWeeks();
};

}  // namespace zan::students
