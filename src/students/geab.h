// The daily absence register: the absences of one school day, written
// straight into the ministry table st_gheyab.  The user chooses term, week
// and weekday, checks the date the window proposes, chooses the whole
// school, a grade or a class, and checks the absent students: a check
// records the absence (excused at first), an uncheck withdraws it after a
// question.  The kind and the reason of the current student's absence are
// set below the boxes.  The window lists only the day's absentees on
// request, sends them to Word as the absentee call sheet, and opens the
// weekly register.
//
// Promises beyond what a person sees:
//  - Each list row keeps the number of its student: two students of one
//    name, or a withdrawn student of the same name, never get each other's
//    absences.
//  - Nothing is written before the date boxes hold a date (day 1..30, month
//    1..12, a year of four digits); the date goes in as typed.
//  - A check never adds a second record of the student's day: a record the
//    weekly register (or the ministry system) wrote meanwhile is shown, not
//    doubled.
//  - Showing a student or the day's checks writes nothing (the ready flag).
//  - The call sheet says so and opens no document when the day has no
//    absentee; a failure while it is built is told, and the window comes
//    back.
#pragma once

#include "platform/word/progress.h"
#include "platform/word/word.h"
#include "students/absencewindow.h"

#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace zan {
class ComboBox;
class Label;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::students {

class geab : public AbsenceWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("الغياب اليومي");
    static const QString IncompleteText;  // "لا يمكن تسجيل الغياب حتي تكمل المعلومات فى الاعلى"
    static const QString WithdrawText;    // "هذا الطالب غائب هل تريد حذف الغياب"
    static const QString NoAbsenteesText;

    geab();
    ~geab() override;

    // The load; false (the user told what failed) when the ministry
    // database cannot be read: the window does not open.
    bool Form_Load();

    // ---- procedures
    void ST() override;
    void ST1();
    void ST2();
    void day();
    void get_student_Number();
    void make_geab(int row);
    void rmove_geab(int row);
    void make_geab_option();
    // The call sheet of `absentees` in a new Word, still hidden.
    std::unique_ptr<word::Application> print_no_trteb(const QList<RosterRow>& absentees,
                                                      word::WordProgress& progress);

    // ---- state others read
    // The day chosen (0: none).
    int weekday() const;
    bool ready() const { return m_ready; }
    // The file of the last call sheet shown ("" when none).
    const QString& lastDocument() const { return m_lastDocument; }

    // ---- data bindings (and those of AbsenceWindow)
    db::DataControl Data3;  // sch_school1

    // ---- controls (and those of AbsenceWindow)
    ComboBox* Combo3 = nullptr;
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;
    TextBox* Text3 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    ComboBox* Combo4 = nullptr;
    Label* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QScrollBar* HS = nullptr;
    TextBox* Text18 = nullptr;
    Label* Label14 = nullptr;
    TextBox* Text5 = nullptr;

    // ---- events
    void ComboR1_Click();
    void ComboR2_Click();
    void Combo3_Click();
    void List1_Click();
    void List1_ItemCheck(int row);
    void Option1_Click();
    void Option2_Click();
    void Combo4_Click();
    void Label3_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Check2_Click();
    void HS_Change();

private:
    void buildControls();
    // The six choices a write needs; false (message shown) when one is missing
    // or the date cannot be written.
    bool choicesComplete();
    DayKey keyOf(int row) const;
    HijriDate typedDate() const;
    void setCheckQuietly(int row, bool checked);
    void listStudents(bool absenteesOnly);
    void showRecord(const std::optional<AbsenceRecord>& record, int row);

    bool m_ready = true;
    int m_actedRow = -1;
    QString m_lastDocument;
};

}  // namespace zan::students
