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
#pragma once

#include "sample.h"

#include <QString>
#include <QTemporaryDir>

namespace zan::test {

class ProgramFolder {
public:
    // `shipped`: copy the shipped files and make REPORT.
    explicit ProgramFolder(bool shipped = true);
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

}  // namespace zan::test
