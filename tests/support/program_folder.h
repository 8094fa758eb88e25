// A program folder of its own for a window test, and a clean application
// object to go with it.
//
//   ProgramFolder folder;                       // empty folder, shipped files
//   folder.writeMinistry(SampleOptions(...));   // the ministry system
//   ScriptedDialogs dialogs; dialogs.answer(vbYes).input("...");
//   zan::app().form123();                       // the start-up runs
//
// The folder gets the files the program ships beside it (pictures and
// database templates from the built program folder) and an empty REPORT
// folder; it becomes the program folder (zan::win::setProgramFolder) and
// the application object is reset, with the core's windows registered.
// Going out of scope resets the application object again (every window
// destroyed) before the folder is removed.
//
// SampleSchool goes on to start the whole program on the sample school:
//
//   ScriptedDialogs dialogs;               // what the test will be asked
//   SampleSchool school;                   // one school, 3 students a class
//   skills::registerWindows(app());        // the windows the test needs
//   QVERIFY(school.open());                // main window open, rebuilt
#pragma once

#include "sample.h"

#include <QString>
#include <QTemporaryDir>

namespace zan {
class mune;
}

namespace zan::test {

class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    const QString& path() const { return m_path; }
    // A native path inside the folder.
    QString file(const QString& relative) const;

    // The sample ministry system in this folder.
    sample::MinistrySystem writeMinistry(const sample::SampleOptions& options);
    // One school, no MAR1 row: the computer's only school (maaref.mdb).
    static sample::SampleOptions oneSchool(int studentsPerClass = 3);
    // Schools with keys ("B", or "A", "B", "C"), a few students each.
    static sample::SampleOptions keyedSchools(const QStringList& keys, int studentsPerClass = 3);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Copies the folders the program ships beside it (the report folders with
// their sheets) from the built program folder into `programFolder`.  False,
// with a warning, when a folder or file cannot be made.
bool copyShippedFolders(const QString& programFolder);

// A sample school in a program folder of its own, started in the whole
// program: the ministry system written, the school's settings kept under the
// key "a", the start-up window handing over to the main window, which is
// shown.  Register the windows a test needs before open().
class SampleSchool {
public:
    static inline const QString kKey = QStringLiteral("a");

    explicit SampleSchool(const sample::SampleOptions& options = ProgramFolder::oneSchool(3));

    ProgramFolder folder;
    sample::SampleOptions options;
    QString adultFlag = QStringLiteral("no");
    sample::MinistrySystem system;  // written by open()
    mune* main = nullptr;           // opened by open()

    // Writes the school, opens the main window and, with `rebuild`, makes
    // the working databases with the rebuild icon as after a first rebuild.
    // The rebuild's questions are answered here, so the test's own dialog
    // service sees only what follows.  False, with a warning, when something
    // could not be made.
    bool open(bool rebuild = true);

    // A native path in the school folder the start-up window chose (the
    // folder itself without `file`).
    QString school(const QString& file = {}) const;
};

}  // namespace zan::test
