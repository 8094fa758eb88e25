/*
 * Sets up a temporary program folder for a test and a sample school inside it. ProgramFolder
 * resets the App, copies the shipped pictures and .mdd files to the folder's top level, makes
 * REPORT, points the platform layer at the folder and registers the core windows. Its destructor
 * resets the App again and releases every database under the folder. SampleSchool writes the
 * ministry's sample data and the school settings, then expects the main window from the start
 * form, shows it and can run the rebuild through a mouse click, answering its questions by script.
 */
#include "program_folder.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/form123.h"
#include "core/mune.h"
#include "core/schoolfiles.h"
#include "core/settings.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"
#include "scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace zan::test {

namespace {

// Releases every database of the folder, so that nothing holds its files
// when it goes.
void releaseDatabases(const QString& folder)
{
    // Recursive: subfolders are walked to any depth, and each .mdb and .mdd found is released.
    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.mdb"), QStringLiteral("*.mdd")}, QDir::Files);
    for (const QFileInfo& f : files)
        db::Database::release(f.absoluteFilePath());
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        releaseDatabases(sub.absoluteFilePath());
}

}  // namespace

ProgramFolder::ProgramFolder()
{
    App::reset();
    m_path = QDir::cleanPath(m_dir.path());
    // With no temporary folder the constructor stops here: nothing is copied and the program
    // folder is not pointed anywhere.
    if (!m_dir.isValid())
        return;
    const QDir built(QStringLiteral(ZAN_PROGRAM_DIR));
    const QStringList names = built.entryList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.mdd")}, QDir::Files);
    for (const QString& name : names)
        QFile::copy(built.filePath(name), m_path + QLatin1Char('/') + name);
    QDir(m_path).mkdir(QStringLiteral("REPORT"));
    win::setProgramFolder(m_path);
    registerCoreWindows(app());
}

ProgramFolder::~ProgramFolder()
{
    // The App is reset before the databases are released.
    App::reset();
    releaseDatabases(m_path);
}

QString ProgramFolder::file(const QString& relative) const
{
    return m_path + QLatin1Char('/') + relative;
}

sample::MinistrySystem ProgramFolder::writeMinistry(const sample::SampleOptions& options)
{
    return sample::writeMinistrySystem(m_path, options);
}

sample::SampleOptions ProgramFolder::oneSchool(int studentsPerClass)
{
    // One school, four staff, no absence weeks, no mark periods and no ranks.
    sample::SampleOptions o;
    sample::SchoolOptions s;
    s.studentsPerClass = studentsPerClass;
    s.staff = 4;
    s.absenceWeeks = 0;
    s.markPeriods.clear();
    s.ranks = false;
    o.schools = {s};
    return o;
}

sample::SampleOptions ProgramFolder::keyedSchools(const QStringList& keys, int studentsPerClass)
{
    // Every key gets a copy of that one school, named in order: keys {"A", "B"} give schools named
    // schoolName(0) and schoolName(1); no keys give no schools.
    sample::SampleOptions o = oneSchool(studentsPerClass);
    const sample::SchoolOptions base = o.schools.first();
    o.schools.clear();
    int i = 0;
    for (const QString& key : keys) {
        sample::SchoolOptions s = base;
        s.key = key;
        s.name = sample::schoolName(i++);
        o.schools << s;
    }
    return o;
}

bool copyShippedFolders(const QString& programFolder)
{
    const QDir shipped(QStringLiteral(ZAN_PROGRAM_DIR));
    // Only one level of subfolders is copied, and the first folder or file that fails stops the
    // copying; an existing file makes QFile::copy fail.
    for (const QString& sub : shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QDir(programFolder).mkpath(sub)) {
            qWarning("cannot make the folder %s", qPrintable(sub));
            return false;
        }
        for (const QString& f : QDir(shipped.filePath(sub)).entryList(QDir::Files)) {
            const QString to = programFolder + u'/' + sub + u'/' + f;
            if (!QFile::copy(shipped.filePath(sub + u'/' + f), to)) {
                qWarning("cannot copy %s", qPrintable(to));
                return false;
            }
        }
    }
    return true;
}

SampleSchool::SampleSchool(const sample::SampleOptions& options) : options(options) {}

bool SampleSchool::open(bool rebuild)
{
    if (!folder.isValid())
        return false;
    system = folder.writeMinistry(options);
    writeSchoolSettings(folder.path(), kKey, SchoolSettings{adultFlag, QStringLiteral("المرشد")});
    // open succeeds only when the start form exists, has handed over and a main window stands.
    Form123* start = app().form123();
    if (!start || !start->handedOver() || !app().mainWindow()) {
        qWarning("the main window did not open");
        return false;
    }
    main = app().mainWindow();
    main->show();
    if (!QTest::qWaitForWindowExposed(main)) {
        qWarning("the main window was not shown");
        return false;
    }
    if (rebuild) {
        // Answers are used in the order given; verifyAllAnswered then fails if a queued answer was
        // left over.
        ScriptedDialogs questions;
        questions.answer(win::vbOK);  // the rebuild's question
        if (options.schools[0].class21Students > 0)
            questions.answer(win::vbOK);  // students of class 21 are in no class list
        QTest::mouseClick(main->Image11, Qt::LeftButton);
        // A rebuild still pending after the click means it never ran.
        if (main->rebuildPending()) {
            qWarning("the rebuild did not run");
            return false;
        }
        if (!questions.verifyAllAnswered())
            return false;
    }
    return true;
}

QString SampleSchool::school(const QString& file) const
{
    // An empty name gives the school folder itself; any other name is joined with Windows
    // separators, and both come back as a native path.
    return win::nativePath(file.isEmpty() ? schoolFolder() : win::joinWin(schoolFolder(), file));
}

}  // namespace zan::test
