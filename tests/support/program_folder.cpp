#include "program_folder.h"

#include "core/app.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"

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
    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.mdb"), QStringLiteral("*.mdd")}, QDir::Files);
    for (const QFileInfo& f : files)
        db::Database::release(f.absoluteFilePath());
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        releaseDatabases(sub.absoluteFilePath());
}

}  // namespace

ProgramFolder::ProgramFolder(bool shipped)
{
    App::reset();
    m_path = QDir::cleanPath(m_dir.path());
    if (!m_dir.isValid())
        return;
    if (shipped) {
        const QDir built(QStringLiteral(ZAN_PROGRAM_DIR));
        const QStringList names = built.entryList(
            {QStringLiteral("*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.mdd")}, QDir::Files);
        for (const QString& name : names)
            QFile::copy(built.filePath(name), m_path + QLatin1Char('/') + name);
        QDir(m_path).mkdir(QStringLiteral("REPORT"));
    }
    win::setProgramFolder(m_path);
    registerCoreWindows(app());
}

ProgramFolder::~ProgramFolder()
{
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

}  // namespace zan::test
