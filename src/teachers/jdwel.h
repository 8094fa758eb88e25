// The teacher reports window "jdwel" (caption "تقارير المعلمين"): the entry
// to everything the program does for teachers, opened by the main window's
// teacher icon.
//
// Its face lists the teacher reports afrade\#*.rpt and prints the chosen
// one on screen or on the printer from the school database (table jdwel),
// and opens the individual teacher sheets (form9), the teacher register
// export (export2) and the panel Frame6.  Frame6 holds the salary
// calculator, the name correction (TASHEH), the courses and performance
// (maxwell) and the timetable import: Frame2 lists the timetables of the
// outside timetable program's database and imports the chosen one into
// jdwel (teachers/timetable.h); Frame3 then lists the teachers whose names
// the staff register does not know.
//
// Salary calculator.  The level and grade give the basic salary, transport,
// total, increment, pension deduction and net pay of the teachers' scale
// (core/salary.h: the scale's lookup over the teachers' steps), and the
// service years the pension and the end-of-service reward on the basic
// salary shown.  A level text that is no level of the scale, or a grade
// that is no step of the level (not a whole number, or beyond the level's
// last step), leaves the six figures as they were; the line under them and
// the pension and reward are computed all the same.  Years that are not a
// whole number leave the pension and reward empty.
//
// Promises of the import beyond the algorithm:
//  - A timetable database that is missing, cannot be opened or lacks one of
//    its tables or fields is named in a message, and jdwel keeps the rows of
//    the last import.
//  - While it runs, the window's buttons are disabled and its close box
//    does nothing, so that no second import or closing can start halfway.
//
// The window is loaded at its first showing; Command3 hides it, the close
// box unloads it (the next showing loads it anew).
#pragma once

#include "core/salary.h"
#include "platform/db/db.h"

#include <QWidget>

class QFrame;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zan {
class ComboBox;
class ImageBox;
class Label;
class ListBox;
class TextBox;
namespace report {
class ReportControl;
}
}  // namespace zan

namespace zan::teachers {

class jdwel : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("jdwel"); }
    // The report files' folder and pattern.
    static QString reportFolder();  // program folder & "\afrade"
    static QString reportPattern() { return QStringLiteral("#*.rpt"); }

    jdwel();
    ~jdwel() override;

    void Form_Load();

    // ---- handlers
    void File1_Click();
    void Command2_Click();   // print
    void Command3_Click();   // back
    void Command6_Click();   // export2
    void Command11_Click();  // form9
    void Command8_Click();   // Frame6
    void Command7_Click();   // back from Frame6
    void Command4_Click();   // TASHEH
    void Command5_Click();   // maxwell
    void Command1_Click();   // the timetable list
    void Command9_Click();   // the import
    void Command10_Click();
    void Command12_Click();
    void cmb1_Click();
    void cmb1_DblClick();
    void cmb2_Click();
    void cmb2_DblClick();
    void Combo2_Click();

    // ---- procedures
    // The six salary boxes and the line Text10 from cmb1 and cmb2, then kkk.
    void ratepchek();
    // The pension and reward from Combo2 and Text4.
    void kkk();

    bool importing() const { return m_importing; }

    // ---- controls of the face
    Label* Label1;          // "اختر التقرير"
    ListBox* File1;         // the report files
    QGroupBox* Frame1;
    QRadioButton* ps;       // "على الشاشة"
    QRadioButton* pp;       // "على الطابعة"
    QPushButton* Command8;  // "جداول / رواتب /اداء وظيفي"
    QPushButton* Command6;  // " word  تصدير الى   "
    QPushButton* Command11; // "تقارير افرادية للمعلمين"
    QPushButton* Command2;  // print
    QPushButton* Command3;  // back
    ListBox* List1;         // hidden, sorted: the teacher codes
    report::ReportControl* cr;

    // ---- Frame6
    QFrame* Frame6;
    QGroupBox* Frame4;      // "سلم الرواتب التعلمية"
    ImageBox* Image1;
    Label* Label2;          // "المستوي"
    ComboBox* cmb1;
    Label* Label3;          // "الدرجة"
    ComboBox* cmb2;
    Label* Label5[6];       // the headings of Text4..Text9
    TextBox* Text4;         // basic salary
    TextBox* Text5;         // transport
    TextBox* Text6;         // total
    TextBox* Text7;         // increment
    TextBox* Text8;         // pension deduction
    TextBox* Text9;         // net
    TextBox* Text10;        // the line naming level and grade
    Label* Label6;          // "سنوات الخدمة"
    ComboBox* Combo2;
    Label* Label7;          // "مكافأة نهاية الخدمة"
    TextBox* Text2;
    Label* Label8;          // "راتب التقاعد"
    TextBox* Text3;
    QPushButton* Command1;  // "تحميل جداول المعلمين من الجدول المدرسي"
    QPushButton* Command4;  // "تعديل اسماء المعلمين فى الجدول المدرسي"
    QPushButton* Command5;  // "ادخال الدورات والاداء الوظيفي"
    QPushButton* Command7;  // back

    // ---- Frame2 (the import) and Frame3
    QFrame* Frame2;
    ImageBox* Image2;
    Label* Label4;          // Label4(0): the note
    Label* text1;           // progress
    Label* Label9;          // "اختر الجدول"
    ComboBox* Combo1;
    QProgressBar* PB;
    QPushButton* Command9;  // "موافق"
    QPushButton* Command10; // "الغاء"
    QFrame* Frame3;
    Label* Label10;         // "اسماء المعلمين الذين لم تنقل جداولهم"
    ListBox* List2;
    Label* Label11;         // "قد تحتاج الى تعديل اسماهم كما هي فى معارف"
    QPushButton* Command12; // "خروج"

    // ---- bindings
    db::DataControl Data1;  // TECH
    db::DataControl Data2;  // SDBSBBDD
    db::DataControl Data3;  // SQD
    db::DataControl Data4;  // SDBMNTBC
    db::DataControl Data5;  // school.mdb jdwel

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFace();
    void buildFrame6();
    void buildFrame2();
    // Points Data1..Data4 at the timetable database and opens them; false
    // after a message naming what failed.
    bool openTimetable();
    void closeTimetable();
    void setImporting(bool on);

    bool m_importing = false;
};

}  // namespace zan::teachers
