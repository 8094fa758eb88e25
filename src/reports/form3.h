// The individual student sheets "Form3" (caption "تقارير مختارة"): the
// report files afrade\@*.rpt printed once for each student the user ticks,
// and the pupils' ranks of a period copied from the ministry database into
// every class's student list (ranks.h), after which the list can show only
// the first ten of the class.
//
// The report panel's button "نماذج افرادية" shows it.  For each ticked
// student, first to last in the list's alphabetical order, the work table
// name1 of the school folder's asc.mdb is emptied and given that student's
// row of the class list (positions 1 to 18, in one transaction), and the
// chosen sheet runs once on screen or on the printer with school.mdb as
// data file 0 and asc.mdb as data file 1.  Each run reads its data before
// the next student is written, so every sheet shows its own student.
//
// The period options write their caption into "الاختبار" of the school
// database's تنسيق row, where the sheets read it; a print writes the period
// shown again first, so a sheet never names another period than the window.
//
// Promises beyond what a person sees:
//  - A class whose student list does not exist is named in a message, in the
//    student list and in a ranks pass alike; a ranks pass writes every other
//    class, each in one transaction, and says so when the period has no
//    ranks at all in the ministry database.
//  - An afrade folder without any "@*.rpt" file is told at the window's
//    opening and at a print, instead of printing nothing.
//  - A print with no student ticked says so.
//
// The window is loaded at its first showing; its back button hides and
// unloads it, so the next showing loads it again.
#pragma once

#include "platform/db/db.h"
#include "reports/ranks.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zan {
class ComboBox;
class Label;
class ListBox;
namespace report {
class ReportControl;
}
}  // namespace zan

namespace zan::studentreports {

class Form3 : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("Form3"); }
    // The student sheets among the report files of afrade.
    static QString reportPattern() { return QStringLiteral("@*.rpt"); }
    // The captions of the period options Op(0) .. Op(3).
    static QString periodCaption(int index);

    Form3();
    ~Form3() override;

    void Form_Load();
    void comboz();
    void getinf();
    void PRN();

    void Combo1_Click();
    void Combo2_Click();
    void Check1_Click();
    void List1_DblClick();
    void File1_Click();
    void Op_Click(int index);
    void Command10_Click();  // print the ticked students
    void Command1_Click();   // ranks within the grade
    void Command2_Click();   // ranks within the class
    void Command8_Click();   // designer
    void Command7_Click();   // back

    // The chosen period, 1 .. 4.
    int period() const;
    // The student list file of the grade and class shown ("<grade>-<class>.MDB").
    QString classFile() const;

    Label* Label1;         // the heading
    ComboBox* Combo1;      // grade
    ComboBox* Combo2;      // class
    ListBox* List1;        // students, sorted, with check boxes
    QCheckBox* Check1;     // "عرض اسماء الطلاب الاوائل فقط"
    QGroupBox* Frame1;     // the periods
    std::array<QRadioButton*, 4> Op{};
    QPushButton* Command1; // "الاوائل على الصف"
    QPushButton* Command2; // "الاوائل على الفصل"
    ListBox* File1;        // the report files "@*.rpt"
    QGroupBox* Frame2;     // the destination
    QRadioButton* Option1; // "على الشاشة"
    QRadioButton* Option2; // "على الطابعة"
    QPushButton* Command10;
    QPushButton* Command8;
    QPushButton* Command7;
    report::ReportControl* cr;

    db::DataControl Data1;  // the class's student list, NAME
    db::DataControl Data2;  // each class list in turn during a ranks pass
    db::DataControl Data3;  // the ministry database
    db::DataControl Data4;  // asc.mdb, name1

private:
    void ranksPass(RankScope scope);
    // The report files of afrade that are student sheets.
    void listReports();
    // name1 of asc.mdb holds the class list's row of `student` alone; false
    // after telling what failed.
    bool stage(const QString& student);
    // Writes the caption of the chosen period into "الاختبار"; false after
    // telling what failed.
    bool writePeriod(int index);
};

// Texts of the window's own messages.
namespace form3texts {
QString noSheets(const QString& folder);
QString noStudentTicked();
QString missingLists(const QStringList& lists);
QString noRanks(const QString& period);
QString stageFailed(const QString& reason);
QString periodFailed(const QString& reason);
QString listFailed(const QString& list, const QString& reason);
QString ranksFailed(const QStringList& failures);
}  // namespace form3texts

}  // namespace zan::studentreports
