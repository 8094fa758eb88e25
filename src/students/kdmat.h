// The contact and identity editor: per enrolled student, straight in the
// ministry table st_student, the guardian's mobile, home and work numbers, a
// relative's name and number, the issue and expiry dates of the guardian's
// residence permit, and the kind, number, issuer and date of the student's
// own identity document.  It lists the whole school, a grade or a class,
// optionally only the non-Saudi students and among them those whose permit
// ran out before a comparison date (today's Hijri date when it opens), and
// sends the listed non-Saudi students to Word as the residence-permit
// follow-up sheet.
//
// Promises beyond what a person sees:
//  - Each list row keeps its student's row of st_student: showing and saving
//    never reach another student of the same name.
//  - The save writes the shown student's row in one transaction; a value the
//    ministry table refuses leaves the row as it was and says what failed.
//    An empty box leaves its field as it was.
//  - The permit sheet reads its students in one query when it is built, so
//    it shows what was saved last; the window keeps showing the student it
//    showed before.
#pragma once

#include "platform/word/progress.h"
#include "platform/word/word.h"
#include "students/contacts.h"
#include "students/studentswindow.h"

#include <array>
#include <memory>

class QCheckBox;
class QPushButton;
class QScrollBar;

namespace zan {
class Label;
class TextBox;
}  // namespace zan

namespace zan::students {

// EnterToNext: Enter in `box` moves the focus to `next` with its whole text
// selected; the key itself still reaches `box`, and no other key is touched.
void EnterToNext(TextBox* box, TextBox* next);

class kdmat : public StudentsWindow {
    Q_OBJECT
public:
    static inline const QString Caption =
        QStringLiteral("تجديد أرقام  هواتف الطلاب  وتواريخ انتهاء اقامة الطلاب المقيمين");
    static inline const QString CountText = QStringLiteral("عدد الطلاب=");
    static inline const QString OrderQuestion = QStringLiteral("هل تريد طباعة الاسماء حسب ترتيب الفصول");
    static inline const QString OrderTitle = QStringLiteral("ترتيب الفصول");
    static inline const QString NoStudentsText =
        QStringLiteral("لم يبق في القائمة طالب في المدرسة، فلم ينشأ مستند");

    kdmat();
    ~kdmat() override;

    // False (the user told what failed) when the ministry database cannot be
    // read: the window does not open.
    bool Form_Load();

    // ---- procedures
    void ST() override;
    void fg();
    void info();
    void info2();
    // The permit sheet in class order (List2) or in alphabetical order
    // (List1), in a new Word, still hidden; nothing when no listed student
    // is left.
    std::unique_ptr<word::Application> print_yes_trteb(word::WordProgress& progress);
    std::unique_ptr<word::Application> print_no_trteb(word::WordProgress& progress);

    // ---- state others read
    // The grade and class of the student shown.
    Scope shownScope() const { return m_shownScope; }
    // The row of st_student of the student shown (0: none).
    qint64 shownRow() const { return m_shownRow; }
    // The comparison date as its three boxes hold it.
    HijriDate comparisonDate() const;
    const QString& lastDocument() const { return m_lastDocument; }

    // ---- data bindings (and those of StudentsWindow)
    db::DataControl Data1;  // sch_school1

    // ---- controls (and those of StudentsWindow)
    ListBox* List2 = nullptr;  // the same rows in grade, class and name order, never shown
    TextBox* Text16 = nullptr;  // search
    Label* L1 = nullptr;        // name
    Label* L2 = nullptr;        // grade
    Label* L3 = nullptr;        // class
    Label* text17 = nullptr;    // nationality
    ComboBox* Combo3 = nullptr;  // identity kind
    TextBox* Text21 = nullptr;  // identity number
    TextBox* Text20 = nullptr;  // identity issuer
    TextBox* Text24 = nullptr;  // identity date: day, month, year
    TextBox* Text23 = nullptr;
    TextBox* Text19 = nullptr;
    TextBox* Text15 = nullptr;  // guardian's mobile
    TextBox* Text1 = nullptr;   // home
    TextBox* Text2 = nullptr;   // work
    TextBox* Text3 = nullptr;   // relative's name
    TextBox* Text4 = nullptr;   // relative's number
    TextBox* Text5 = nullptr;   // permit issued: day, month, year
    TextBox* Text6 = nullptr;
    TextBox* Text7 = nullptr;
    TextBox* Text8 = nullptr;   // permit expires: day, month, year
    TextBox* Text9 = nullptr;
    TextBox* Text10 = nullptr;
    QCheckBox* Ck = nullptr;
    QCheckBox* ck2 = nullptr;
    TextBox* Text11 = nullptr;  // comparison date: day, month, year
    TextBox* Text12 = nullptr;
    TextBox* Text13 = nullptr;
    Label* Label8 = nullptr;    // the count
    QScrollBar* HS = nullptr;
    TextBox* Text18 = nullptr;
    Label* Label14 = nullptr;
    QPushButton* Command1 = nullptr;  // the permit sheet
    QPushButton* Command2 = nullptr;  // save
    TextBox* Text14 = nullptr;  // the school's name, never shown

    // ---- events
    void Ck_Click();
    void ck2_Click();
    void comparison_Change();
    void Text16_Change();
    void List1_Click();
    void List2_Click();
    void List1_DblClick();
    void Command1_Click();
    void Command2_Click();
    void HS_Change();

private:
    void buildControls();
    // Shows the student of a list row; `identity`: the identity boxes too.
    void showStudent(const ListBox* list, bool identity);
    std::unique_ptr<word::Application> permitSheet(const ListBox* list, bool classOrder, word::WordProgress& progress);

    Scope m_shownScope;
    qint64 m_shownRow = 0;
    QString m_lastDocument;
};

}  // namespace zan::students
