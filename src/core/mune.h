// The main window: the hub of the program and the owner of what the
// windows share.
//
// Its load (Form_Load) points the nine ministry bindings at the school's
// ministry database and the six school bindings at the school folder,
// decides whether the school's working databases still have to be built
// (RebuildPending: the rebuild icon pulses and five icons are hidden), sets
// up the report panel, shows the background picture, sets the edition text,
// builds the caption and fills the grade and class names and the code
// lookups of the application object from the ministry tables.
//
// The toolbar icons open the other windows modeless, by name (App's window
// registry); an icon whose window no library registered opens nothing.
// Closing the window ends the program, every other window with it.
//
// Other windows read what the main window shares through its accessors:
// the ministry database of its nine ministry bindings (ministryDb()), the
// school folder's school.mdb (schoolDb()), the report control cr
// (reportControl()), the report panel's mode (panelMode()) and the two
// grade values of the load (hasUpperGrades(), firstGrade()); the grade and
// class names and the code lookups are the application object's
// (app().gradeClassNames, app().codes).  The controls the Parts let other
// windows move or re-point (the bindings, bar, Label4 whose change puts the
// progress text into the caption, mm, Timer1, the icons) stay public members
// under their names.
//
// What the ministry data hold that the window cannot use (a Null grade or
// class name, a grade or code number beyond its table, no named grade at
// all) and files that are missing beside the program (the background
// picture, the REPORT folder) are told in one message at the end of the
// load, and the window opens without them.  A ministry database that cannot
// be opened is told naming the file, and the program ends: without it no
// window of the program can work.
#pragma once

#include "core/panelmode.h"
#include "platform/db/db.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QFrame;
class QProgressBar;
class QStatusBar;
class QTimer;

namespace zan {

namespace report {
class ReportControl;
}

class FileListBox;
class ImageBox;
class Label;
class ReportPanel;

class mune : public QWidget {
    Q_OBJECT
public:
    mune();
    ~mune() override;

    // The load; false when it ended the program (the window is then gone).
    bool Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Timer1_Timer();
    void Label4_Change();

    // Toolbar.
    void Image11_Click();  // the rebuild
    void Image00_Click();  // "jdwel"
    void Image22_Click();  // the report panel
    void Image33_Click();  // "Form6"
    void Image88_Click();  // "Form2"
    void Image44_Click();  // "geab"
    void Image55_Click();  // "kdmat"
    void Image66_Click();  // "Form1"
    void Image77_Click();  // "About"
    void Image111_Click(); // "Form111"
    void Image99_Click();  // end of the program

    // The report panel's procedures, under the names the program calls them.
    void chek();
    void cheklel();
    void comboz();

    // The caption: title, edition text and school name.  While the rebuild
    // reports progress, Label4's change adds twelve blanks and its text.
    QString MainCaption() const;
    // The edition text of the school's kind, set by the load.
    const QString& editionText() const { return m_edition; }
    const QString& schoolName() const { return m_schoolName; }

    // RebuildPending: the school's working databases were never built.
    bool rebuildPending() const { return m_rebuildPending; }
    // Enters the state: hides the five icons of windows that need the
    // working databases and starts the pulse of the rebuild icon.
    void enterRebuildPending();
    // Leaves it after a rebuild: stops the pulse, gives the rebuild icon its
    // size back and shows the five icons again.
    void leaveRebuildPending();

    // The toolbar icons from right to left (Image11 .. Image99).
    QList<ImageBox*> toolbarIcons() const;
    // The five icons hidden while RebuildPending.
    QList<ImageBox*> pendingHiddenIcons() const;

    // ---- controls
    QFrame* Frame1;  // the toolbar
    ImageBox* Image11;
    ImageBox* Image00;
    ImageBox* Image22;
    ImageBox* Image33;
    ImageBox* Image88;
    ImageBox* Image44;
    ImageBox* Image55;
    ImageBox* Image66;
    ImageBox* Image77;
    ImageBox* Image111;
    ImageBox* Image99;
    Label* Label4;  // hidden: the rebuild's progress text
    ImageBox* mm;   // the background picture
    QProgressBar* bar;
    QStatusBar* StatusBar1;
    FileListBox* File1;
    ReportPanel* Frame2;
    QTimer* Timer1;
    report::ReportControl* cr;  // the report control of the panel's runs

    // ---- MinistryControls, in the order they are pointed and opened
    db::DataControl Data1;    // sch_start1
    db::DataControl Data3;    // sch_school1, read-only
    db::DataControl Data4;    // em_empolyee
    db::DataControl bata1;    // st_sofoof
    db::DataControl bata2;    // st_fosool
    db::DataControl bata3;    // tarmeez
    db::DataControl student;  // st_student
    db::DataControl talim;    // em_taalemia
    db::DataControl waz;      // em_wazefiah
    // ---- SchoolControls (pointed at load, opened by their users)
    db::DataControl moalm;    // school.mdb "سجل الموظفين"
    db::DataControl master;   // asc.mdb "name"
    db::DataControl Data2;    // school.mdb "تنسيق"
    db::DataControl Data5;    // school.mdb "تقارير مختلفة"
    db::DataControl Data6;    // school.mdb FOSEL
    db::DataControl Data7;    // school.mdb "مرتبات"

    QList<db::DataControl*> ministryControls();
    QList<db::DataControl*> schoolControls();
    // Points the six school bindings at the school folder (load step 5).
    void pointSchoolControls();

    // ---- what other windows read
    // The school's ministry database, the one connection its nine ministry
    // bindings share.  Throws db::Error when it cannot be opened.
    std::shared_ptr<db::Database> ministryDb();
    // school.mdb of the school folder, opened when needed (the rebuild
    // replaces the file).  Throws db::Error when it cannot be opened (before
    // the first rebuild it does not exist).
    std::shared_ptr<db::Database> schoolDb();
    // The report control of the panel's runs.
    report::ReportControl& reportControl() const { return *cr; }

    // ---- panel values
    PanelMode panelMode() const { return m_panelMode; }
    void setPanelMode(PanelMode mode) { m_panelMode = mode; }
    // Some class of the school belongs to a grade above 6 and below 13.
    bool hasUpperGrades() const { return m_hasUpperGrades; }
    // Without upper grades: the lowest grade 1 .. 50 with a name, 50 when
    // none has one.  Not set in a school with upper grades.
    int firstGrade() const { return m_firstGrade; }

    // Texts of the load's messages, for the windows and tests that need them.
    static QString ordinaryEdition(); // "الاصدار الخامس والخمسون "
    static QString adultEdition();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool openMinistryControls();
    void readGradeNames();
    void readClassNames();
    void fillPanelGrades();
    void readCodeLookups();
    void showLoadNotes();
    void note(const QString& text);

    PanelMode m_panelMode = PanelMode::Grade1;
    bool m_hasUpperGrades = false;
    int m_firstGrade = 0;
    QString m_edition;
    QString m_schoolName;
    bool m_rebuildPending = false;
    bool m_ending = false;
    QStringList m_notes;
};

}  // namespace zan
