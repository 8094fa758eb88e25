// The report panel of the main window: the frame Frame2 from which the
// school prints its reports.
//
// Two layouts: continuous evaluation ("تقويم مستمر": a grade tab, a subject,
// the term and period boxes the subject needs, the class, copies, screen or
// printer) and group forms ("نماذج جماعية": a template of the REPORT folder
// for the whole school, for every class, or for one class or grade).  A
// school with grades above 6 has no grade tabs: the toolbar icon opens the
// panel in a whole-school layout of the group forms for the rest of the run.
//
// The panel's state lives in its controls and in the main window's panelMode;
// nothing is kept between runs of the program.  Setting a control from code
// raises the same handler as a person's action: a tab change runs
// SSTab1_Click, a change of Combo1's text runs comboz, choosing an option
// that was not chosen runs its Click handler, a change of Check3's tick runs
// Check3_Click.
//
// The subject logic (chek / cheklel enable the subjects of the grade, ch /
// chlel set the captions, termKind and boxes of the chosen subject) applies
// the tables of subjectlogic.h.
//
// Printing.  "طباعة" (Command2_Click) hands the panel to the decision tables
// of the school's kind (evaltable.h), which name the report files and call
// PRN for each; PRN stages the class, every class of the grade in turn, or
// the whole grade into asc.mdb and runs the report once per copy on the main
// window's report control cr.  Promises of a press:
//  - the copies box must hold a whole number from 1 to 99, else the user is
//    told and nothing runs;
//  - a student list that is missing (a class added since the last rebuild,
//    a class numbered above 20) is named in one message per press, and the
//    classes that have their lists are printed;
//  - a press that would run no report says so;
//  - each run reads its data before the next staging (the report control's
//    promise), so no pause separates the runs;
//  - a press is a report::ReportPress: busy pointer, a second press while
//    it runs is let go of, and the first run that fails (no printer, a
//    damaged report file) shows the only message and ends the press.
#pragma once

#include "core/reportpanel.h"
#include "reports/evaltable.h"

#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace zan {
class ComboBox;
class ImageBox;
class Label;
class ListBox;
class TabStrip;
class TextBox;
}  // namespace zan

namespace zan::studentreports {

class Frame2 final : public ReportPanel, public ReportPanelPort {
    Q_OBJECT
public:
    explicit Frame2(mune* owner);
    ~Frame2() override;

    TabStrip* SSTab1;  // six grade tabs, 0..5 for grades 1..6

    // ---- Frame3: grade and class
    QFrame* Frame3;
    Label* Label1;           // "التقويم المستمر"; a double click enables Combo1
    QRadioButton* Option1;   // "كل المدرسة(فصول منفصلة)"
    QRadioButton* Option13;  // "كل المدرسة(جميع الطلاب)"
    QRadioButton* Option2;   // "صف معين"
    ComboBox* Combo1;        // grade names, typeable
    ComboBox* Combo2;        // class names, "جميع الفصول", "الجميع فى ورقة واحد"

    // ---- Frame4: the eighteen subject options Option3 .. Option21 (no 13)
    QFrame* Frame4;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QRadioButton* Option7;
    QRadioButton* Option8;
    QRadioButton* Option9;
    QRadioButton* Option10;
    QRadioButton* Option11;
    QRadioButton* Option12;
    QRadioButton* Option14;
    QRadioButton* Option15;
    QRadioButton* Option16;
    QRadioButton* Option17;
    QRadioButton* Option18;
    QRadioButton* Option19;
    QRadioButton* Option20;
    QRadioButton* Option21;
    // The option of a subject number, nullptr for any other number.
    QRadioButton* subjectOption(int option) const;

    // ---- the user's templates
    ListBox* List1;
    QFrame* Frame10;
    QPushButton* Command3;  // "تقرير جديد"
    QPushButton* Command8;  // "تحرير التقرير"
    QPushButton* Command9;  // "حذف التقرير"
    QPushButton* Command10; // "قائمة التقارير": the report-name list Form8

    // ---- Frame6: term and period boxes
    QFrame* Frame6;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;  // "تحفيظ" or "ملحق"
    QCheckBox* Check4;
    QCheckBox* Check5;
    Label* Label6;
    // The box CheckN for N = 1..5, nullptr otherwise.
    QCheckBox* check(int n) const;

    // ---- Frame5: copies and destination
    QFrame* Frame5;
    TextBox* Text3;       // copies, "1"
    Label* Label9;        // "عدد النسخ"
    QRadioButton* ps;     // "على الشاشة"
    QRadioButton* pp;     // "على الطابعة"
    ImageBox* Image1;     // printing help
    Label* Label2;

    // ---- buttons
    QPushButton* Command7;  // "تقويم مستمر"
    QPushButton* Command6;  // "نماذج جماعية"
    QPushButton* Command5;  // "نماذج افرادية"
    QPushButton* Command4;  // "تصدير الى word"
    QPushButton* Command2;  // "طباعة"
    QPushButton* Command1;  // "عوده"

    // termKind of the chosen subject, as ch / chlel left it.
    int termKind = WholeYear;

    // ---- what the main window's load asks (ReportPanel)
    void clearGradeTabs() override;
    void adaptForAdultEducation() override;
    void addGrade(const QString& name) override;
    void showGradeTab(int grade) override;
    void showGradeName(const QString& name) override;
    bool selectGradeTab(int grade) override;

    // ---- the main window's procedures (ReportPanel)
    void chek() override;
    void cheklel() override;
    void comboz() override;
    void Image22_Click() override;
    void ch();
    void chlel();

    // ---- handlers
    void SSTab1_Click(int previousTab);
    void Combo1_Change();
    void Combo1_Click();
    void Combo1_DblClick();
    void Label1_DblClick();
    void Option1_Click();
    void Option2_Click();
    void subjectOption_Click();  // the family Option3_Click .. Option21_Click
    void Check3_Click();
    void Form_MouseMove();       // the pointer over the main window's own surface
    void Command1_Click();
    void Command7_Click();
    void Command6_Click();
    void Command2_Click();
    void Command5_Click();
    void Command4_Click();
    void Image1_Click();
    // The user's templates (usertemplates.h).
    void List1_Click();
    void Command3_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();

    // The chosen template's file name ("<entry>.rpt", or the report file
    // Form8 gave the entry), "" when no entry of List1 is chosen.
    QString chosenTemplateFile() const;
    // Form8's names in List1, each standing for its report file, the first
    // entry chosen (which makes its file the report of cr).
    struct NamedReport {
        QString name;
        QString file;
    };
    void showReportNames(const QList<NamedReport>& reports);

    // The chosen subject option's number (3 .. 21), 0 when none is chosen.
    int chosenSubject() const;
    // The panel as the decision tables read it.
    PanelState panelState() const;
    bool adult() const;

    // ---- the run (ReportPanelPort)
    report::ReportControl& reportControl() override;
    void PRN() override;
    QStringList gradeRows() const override;
    void showGrade(const QString& grade) override;
    QStringList classRows() const override;
    bool StageClassData(const QString& listFile) override;
    QString schoolFolder() const override;

    // The two rows after the class names of Combo2.
    static QString allClassesRow();   // "جميع الفصول"
    static QString oneSheetRow();     // "الجميع فى ورقة واحد"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One press of "طباعة", or one PRN called on its own: each message is
    // shown once, and a failed staging ends what is left of it.
    struct Press;
    class PressScope;
    friend class PressScope;

    void groupLayout();
    void refillList1();
    // Combo1's text := text, which refills Combo2 even when it is unchanged.
    void setCombo1Text(const QString& text);
    void watchCombo1DblClick();
    void applySubjectLogic(SchoolKind kind);
    void enableSubjects(SchoolKind kind);
    void notice(const QString& text);
    // What stops PRN before it runs anything, "" when nothing does.
    QString prnProblem() const;
    // The student lists one copy of PRN stages, in order; a missing one is
    // noted for the press instead.
    QStringList prnLists() const;
    // Notes a missing student list once for the running press.
    void noteMissing(const QString& list) const;
    QString nothingToPrintText(const PanelState& state) const;

    std::array<QRadioButton*, 22> m_subject{};  // by option number
    std::array<QCheckBox*, 6> m_check{};         // by box number
    std::unique_ptr<Press> m_press;
};

// Texts of the panel's own messages.
namespace paneltexts {
QString title();                                  // "تنبيه"
QString badCopies();
QString noGrade(const QString& typed);
QString noClasses(const QString& grade);
QString missingLists(const QStringList& classes);
QString copyFailed(const QString& failure);
QString nothingForChoice();
QString nothingForGrade();
QString noClassesInSchool();
}  // namespace paneltexts

}  // namespace zan::studentreports
