// The skill entry window: teachers record, student by student or for a
// group of students at once, which skills of a subject a student has not
// mastered in the current term and evaluation period, and later which of
// them the student has mastered.  The marks go straight into the ministry
// table st_mrk_mharat; every typed skill number is checked against the
// ministry's skill table first.
//
// The window also carries the buttons of the Word follow-up forms and of the
// two statistics reports; their procedures are members of this window too
// and use the shared operations below (KOK, full_list, the grade and class
// numbers, mharat_table, subjectNumbers, the data bindings).  The follow-up
// forms' buttons (Form2_followup.cpp) hand what the window shows to the
// forms of followup.h.
//
// Control arrays: element i of an array is the member Name[i] with the
// object name "Name_i" (Text1_0 .. Text1_34, Command2_0, Command2_1).
//
// Promises beyond what a person sees:
//  - Nothing is written for no student: while no student is chosen (t1 is
//    "0") a save is refused with a message and the typed skills stay.
//  - The term and the period are drop-down lists of "1" and "2".
//  - A group save with no student checked saves nothing and says so; the
//    typed skills stay.
//  - A typed skill number is checked when its entry is complete (Enter,
//    leaving the box, a choice in the skill list, the save), not on every
//    key.
//  - Enter in the last box saves (single entry) or goes back to the first
//    box (group entry).
//  - One save, single or group, writes all its marks or none; a mark already
//    stored for the same student, subject, term, period and skill is
//    rewritten, whatever mark it held, not stored twice.
#pragma once

#include "platform/db/db.h"
#include "skills/mharattable.h"

#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zan {
class ComboBox;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::skills {

class FollowUpExport;
struct FollowUpJob;

class Form2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int SkillBoxes = 35;
    // Typed into the grade box as its whole text, opens the period tool.
    static inline const QString PeriodToolCode = QStringLiteral("593");
    // The class box's entry for the whole grade.
    static inline const QString WholeGrade = QStringLiteral("الكل");

    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // The load: opens the ministry database, reads the skills lookup, fills
    // the grade, class, student and subject boxes and starts the banner.
    // False when the ministry database cannot be read; the user has been
    // told what failed and the window must not open.
    bool Form_Load();

    // ---- shared operations
    // KOK: relists in List2 the skills the current student (t1) has not
    // mastered in the subject, term and period of the boxes.
    void KOK();
    // Refills the student lists and the subjects from the current boxes,
    // with the grade number last computed.
    void full_list();
    // The grade chosen: class box, student lists, subjects.
    void comboz();
    // The group saves of the typed skills for every checked student of List3:
    void TSG();   // as not mastered
    void TSG2();  // as mastered

    // The grade number of the grade box: the last grade 1..50 whose name is
    // the box's trimmed text; the previous value when none is (0 at first).
    int gradeNumber();
    // The class number of the class box as text: the first class 1..50 of
    // the grade whose name is the box's trimmed text; the previous value when
    // none is ("الكل").
    QString classNumber();
    // Entry i (1-based) of the subject numbers of the chosen grade; 0 when
    // the grade has fewer subjects.
    double subjectNumbers(int entry) const;
    int subjectCount() const { return int(m_subjectNumbers.size()); }
    // The number (NAME position 2) of the student named `name` in the
    // current student list; NoStudent when no row has that name.
    QString studentNumberOf(const QString& name);
    // The student numbers of many names in one walk over the student list:
    // each trimmed name with the number of its first row, as
    // studentNumberOf finds it (NoStudent for a name with no row).
    QStringList studentNumbersOf(const QStringList& names);
    // The Windows path text of the current student-list database (the class,
    // or the grade for "الكل").
    QString studentListPath() const;
    bool saving() const { return m_saving; }

    // ---- hidden fields, under the window's names for them
    QString t1 = QStringLiteral("0");  // the current student's number; "0" while none is chosen
    QString t2 = QStringLiteral("1");  // the term of the last relisting or save, "1" or "2"
    QString t3 = QStringLiteral("1");  // the evaluation period within the term, "1" or "2"
    QString t4;                        // the chosen subject's number

    // ---- data bindings
    zan::db::DataControl Data1;  // NAME of the class or grade database
    zan::db::DataControl Data2;  // mw_mawaddata
    zan::db::DataControl Data3;  // st_mrk_mharat queries
    zan::db::DataControl Data4;  // mad_mhar
    zan::db::DataControl tsgel;  // the statistics work tables

    // ---- controls
    ComboBox* Combo1 = nullptr;  // grade (and the period tool's code)
    ComboBox* Combo2 = nullptr;  // class, or "الكل"
    ComboBox* Combo3 = nullptr;  // term
    ComboBox* Combo4 = nullptr;  // period
    ComboBox* Combo5 = nullptr;  // subject
    QCheckBox* Check1 = nullptr;
    ListBox* List1 = nullptr;  // students, single entry
    ListBox* List3 = nullptr;  // students with check boxes, group entry
    ListBox* List2 = nullptr;  // skills not mastered
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;  // "الفصل الدراسي"
    QLabel* Label3 = nullptr;  // "الفترة"
    QLabel* Label4 = nullptr;  // "الصف"
    QLabel* Label5 = nullptr;  // "الفصل"
    QLabel* Label6 = nullptr;  // "المادة"
    QLabel* Label7 = nullptr;  // current student's name
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;  // "مهارة اساسية"
    std::array<TextBox*, SkillBoxes> Text1{};
    QPlainTextEdit* Text2 = nullptr;
    std::array<QPushButton*, 2> Command2{};
    QPushButton* Command3 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command11 = nullptr;
    QGroupBox* Frame2 = nullptr;
    ListBox* List4 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command15 = nullptr;
    QLineEdit* Text18 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command13 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QProgressBar* Pb1 = nullptr;
    QLineEdit* Text3 = nullptr;  // the banner
    QTimer* Timer1 = nullptr;

    // ---- event handlers
    void Combo1_Click();
    void Combo1_Change();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    void Combo5_Click();
    void List1_Click();
    void List1_DblClick();
    void List3_Click();
    void List3_KeyPress(int& keyAscii);
    void Command4_Click();
    void Command5_Click();
    void List2_Click();
    void Text1_KeyPress(int index, int& keyAscii);
    void Text1_LostFocus(int index);
    void Check1_Click();
    void Command2_Click(int index);
    void Command3_Click();
    void Command14_Click();
    void Command8_Click();
    void Timer1_Timer();
    // The Word forms and the statistics; their procedures come with them.
    void Command7_Click();
    void Command6_Click();
    void Command11_Click();
    void Command9_Click();
    void Command10_Click();
    void Command12_Click();
    void Command15_Click();
    void Command1_Click();
    void Command13_Click();

    // The follow-up form written last, kept until the next one (nullptr
    // before the first, or after one that failed).
    const FollowUpExport* followUp() const { return m_followUp.get(); }

    // The banner's left edge in twips (from -8800 to 0).
    int bannerLeft() const { return m_bannerLeft; }

    // Texts the window shows.
    static const QString NotRegisteredText;
    static const QString NotDigitText;
    static const QString NoStudentText;
    static const QString NoCheckedStudentText;

private:
    void buildControls();
    void emptyBoxes();
    void fillStudentLists();
    void fillSubjects(int grade);
    // Makes the current item of `list` the current student (t1).
    void chooseStudent(const ListBox* list);
    // The number check of box i; false (message shown, box emptied) when the
    // typed number is not a registered skill of the grade and subject.
    bool numberCheck(int index);
    // Checks every non-empty box and returns the numbers of those accepted,
    // in box order.
    QList<qint64> typedSkills();
    // A save's term and period from the boxes; false (message shown) when
    // either is not 1 or 2.
    bool termAndPeriod(int* term, int* period);
    void groupSave(int mark);
    void focusBox(int index);
    std::shared_ptr<zan::db::Database> ministry();

    // The follow-up forms (Form2_followup.cpp): what a form is written
    // from, read before Word starts; the writing with the window hidden; the
    // window's lists afterwards.
    bool followUpBegin(FollowUpJob& job, bool wholeList, const QString& oneStudent = {});
    void followUpWrite(FollowUpJob& job, const std::function<void(FollowUpExport&)>& write);
    void followUpEnd();
    int classRowsPerSheet() const;
    std::unique_ptr<FollowUpExport> m_followUp;

    skills::MharatTable m_mharat;  // mharat_table: the skills of mad_mhar, read at load
    QVector<double> m_subjectNumbers;  // entry i + 1 at index i
    int m_grade = 0;
    QString m_class;
    bool m_saving = false;
    int m_bannerLeft = -8800;
};

}  // namespace zan::skills
