// The continuous-evaluation decision tables and the print button of the
// report panel that walks them.
//
// A press of "طباعة" on the report panel turns the chosen grade tab, subject
// option and ticked term boxes into one or more evaluation sheets (report
// files of the grade folders one .. six, bdnea, lone .. lthree) and prints
// each of them for the class, every class or the grade the panel names; in
// the group-forms layout it prints the chosen template of the REPORT folder
// for the whole school, for every class of every grade, or through the
// panel's own run.
//
// The tables are data: one list of cells (school, grade, subject, branch on
// Check3, condition, report file) that print_rport and print_report_lel walk
// in order.  The panel is reached only through ReportPanelPort, so that the
// walker runs the same under the real panel and under a test's stand-in.
//
// Promises:
//  - Destination is written once per press, before anything else.
//  - Cells are tried in table order; every file under a holding condition
//    is printed, in the order listed (a file listed twice prints twice).
//  - A cell that names no real sheet is skipped, after the sheets that
//    exist; a sheet file missing from the program folder is reported once
//    and skipped; nothing of a press crashes.
//  - The group forms print the template chosen in the panel's list, never a
//    file left in the report control by an earlier run; with none chosen
//    the user is told and nothing runs.
#pragma once

#include "reports/subjectlogic.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>

namespace zan::report {
class ReportControl;
}

namespace zan::studentreports {

// ------------------------------------------------------------ the table

// What must hold for a cell to print.
enum class Cond : std::uint8_t {
    Always,
    Tick1, Tick2, Tick3,              // the box is ticked, shown or not
    Shown1, Shown2, Shown4, Shown5,   // the box is shown and ticked
    Year,                             // Check3 shown and ticked, or termKind 5
};

// Which Check3 state a cell belongs to ("with 3" / "without 3").
enum class Branch : std::uint8_t { Any, With3, Without3 };

enum class Act : std::uint8_t {
    Print,       // print the file
    NoSheet,     // a cell with no real sheet behind it: skipped
    TahfeezOnly, // the grade-4 Tajweed message; nothing printed for the press
};

struct Cell {
    SchoolKind school;
    std::int8_t grade;     // the grade tab 1..6
    std::int8_t option;    // subject option 3..21
    std::int8_t termKind;  // the row's termKind as the table gives it
    Branch branch;
    Cond cond;
    Act act;
    const char* file;      // "one_olom1" (the grade's folder) or "bdnea\\tb123"; null unless Print
};

// Every cell of both tables: ordinary grades 1..6, then adult grades 1..3,
// each row's cells in the order they are tried.
std::span<const Cell> decisionTable();

// The report folder of a grade tab: one, tow, three, for, fif, six for an
// ordinary school; lone, ltow, lthree for adult education ("" otherwise).
QString gradeFolder(SchoolKind kind, int grade);

// The report file a print cell names: folder and file name without ".rpt".
struct SheetName {
    QString folder;
    QString name;
    QString relative() const { return folder + QLatin1Char('\\') + name; }  // "one\\one_olom1"
    bool operator==(const SheetName&) const = default;
};
SheetName sheetOf(const Cell& cell);

// ------------------------------------------------------------ a press

struct CheckBox {
    bool ticked = true;   // every box is ticked in the design
    bool shown = false;
};

// Which of the three scope options of the grade frame is chosen.
enum class GroupScope {
    WholeSchool,  // Option13 "كل المدرسة(جميع الطلاب)"
    EveryClass,   // Option1 "كل المدرسة(فصول منفصلة)"
    GradeOrClass, // Option2 "صف معين"
};

// The panel as the press finds it.
struct PanelState {
    SchoolKind school = SchoolKind::Ordinary;
    PanelMode panelMode = PanelMode::Grade1;
    int termKind = WholeYear; // as the subject logic left it
    int subject = 3;          // the chosen subject option (3..21)
    std::array<CheckBox, 6> check{};  // Check1..Check5 at 1..5; [0] unused
    GroupScope scope = GroupScope::GradeOrClass;
    bool toPrinter = false;   // pp chosen; otherwise ps
    QString chosenTemplate;   // the entry chosen in List1, "" when none
};

// What the walker needs of the report panel.
class ReportPanelPort {
public:
    virtual ~ReportPanelPort();

    // The main window's report control cr.
    virtual report::ReportControl& reportControl() = 0;
    // PRN: runs the file the control holds for the grade of Combo1 and the
    // class row of Combo2, once per copy.
    virtual void PRN() = 0;
    // Combo1's rows, first to last.
    virtual QStringList gradeRows() const = 0;
    // Combo1's text := grade, which refills Combo2 with its classes.
    virtual void showGrade(const QString& grade) = 0;
    // Combo2's class rows, without the two rows "جميع الفصول" and
    // "الجميع فى ورقة واحد".
    virtual QStringList classRows() const = 0;
    // StageClassData: copies the school folder's student list `listFile`
    // ("all.mdb", "<grade>-<class>.mdb") over its asc.mdb.  False when it
    // could not; the user has been told what failed.
    virtual bool StageClassData(const QString& listFile) = 0;
    // The school folder as a Windows path text (program folder & "\" & key).
    virtual QString schoolFolder() const = 0;
};

// The files one press prints, in order, before anything is staged: what
// the walker decides, for the panel to show and for checks.
struct Decision {
    QList<SheetName> sheets;   // to print, in order (a sheet may repeat)
    int noSheetCells = 0;      // holding cells with no real sheet, skipped
    bool tahfeezOnly = false;  // the grade-4 Tajweed message instead of any print
};
Decision decide(const PanelState& state);

// The two buttons' work: mune.print_rport (ordinary) and
// mune.print_report_lel (adult education).  Both take the school kind from
// the procedure, not from state.school.  The press (report::ReportPress)
// stops at its first failed run: that run's message is the only one.
void print_rport(const PanelState& state, ReportPanelPort& panel);
void print_report_lel(const PanelState& state, ReportPanelPort& panel);

// Steps 4 to 6 of a panel run, after the staging: data file 1 asc.mdb,
// data file 0 school.mdb of the school folder, window state 2, action 1.
// False when the run failed (the user has been told; a press stops there).
bool runStaged(report::ReportControl& cr, const QString& schoolFolder);

// The texts of the press.
namespace evaltexts {
QString tahfeezOnlyText();    // "مادة التجويد فى الصف الرابع تدرس فقط فى مدارس التحفيظ" + line break
QString tahfeezOnlyTitle();   // "تنبية"
QString noTemplateText();
QString missingSheetText(const QString& nativePath);
QString noticeTitle();        // "تنبيه"
}  // namespace evaltexts

}  // namespace zan::studentreports
