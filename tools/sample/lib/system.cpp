// The files around the ministry databases: MAAR95.ini in the program folder,
// the ministry data folder it names, and rep3.mdb with the list of schools.
#include "sample.h"
#include "templates.h"
#include "timetable.h"

#include "platform/win/files.h"
#include "platform/win/fixedrecord.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace zan::sample {

// Maps a school key to its ministry database file name. An empty key gives maaref.mdb, and key "B"
// gives mbaref.mdb. The key is lowercased, so "B" and "b" name the same file, which
// writeMinistrySystem rejects as a shared file.
QString ministryDbFileName(const QString& key)
{
    if (key.isEmpty())
        return QStringLiteral("maaref.mdb");
    return QStringLiteral("m") + key.toLower() + QStringLiteral("aref.mdb");
}

QString nativeFolderOf(const QString& programFolder, const QString& windowsFolderText)
{
    QString text = windowsFolderText;
    // The record is blank-padded, so trailing blanks are not part of the folder name.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString base = programFolder;
    if (text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter()) {
        base = programFolder + QStringLiteral("/drive_") + text.at(0).toLower();
        text = text.mid(2);
    } else if (text.startsWith(QLatin1Char('/'))) {
        return QDir::cleanPath(text);
    }
    QStringList parts;
    for (const QString& p : text.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << p.trimmed();
    return QDir::cleanPath(parts.isEmpty() ? base : base + QLatin1Char('/') + parts.join(QLatin1Char('/')));
}

// The single 300-wide field is blank-padded by FixedRecord. A RecordError it raises is rethrown as
// a SampleError that carries its Arabic text.
QByteArray maar95Record(const QString& folderText)
{
    // One field over the whole record: the folder text, blank-padded.
    static const zan::win::FixedRecord record({zan::win::FieldSpec{QStringLiteral("folder"), 300, {}}});
    try {
        return record.encode({folderText});
    } catch (const zan::win::RecordError& e) {
        throw SampleError(QStringLiteral("sample: MAAR95.ini: %1").arg(e.arabicText()).toStdString());
    }
}

void writeMaar95Ini(const QString& iniPath, const QString& folderText)
{
    if (!zan::win::writeWholeFile(iniPath, maar95Record(folderText)))
        throw SampleError(QStringLiteral("%1: cannot write").arg(iniPath).toStdString());
}

// Writes one Mar1 row per entry, in the given order.
void writeRep3(const QString& path, const QList<Mar1Row>& rows)
{
    FixtureDb::build(path, FixtureDb::Schema::Rep3, [&](FixtureDb& db) {
        for (const Mar1Row& r : rows)
            db.addMar1(r.name, r.key);
    });
}

// Schools 0 still yields one school, because the count is raised to 1; that school has an empty
// key and so uses maaref.mdb. School i gets key 'A'+i. With 300 students: staff = max(8, 6+300/18)
// = 22 and notEnrolled = 300/40 = 7.
SampleOptions SampleOptions::standard(int schools, int students, int classesPerGrade, quint64 seed)
{
    // The limit of 26 keeps the keys within the letters A to Z.
    if (schools < 0 || schools > 26)
        throw SampleError("sample: between 0 and 26 schools");
    SampleOptions o;
    o.seed = seed;
    o.schools.clear();
    for (int i = 0; i < qMax(1, schools); ++i) {
        SchoolOptions s;
        s.name = schoolName(i);
        s.key = schools == 0 ? QString() : QString(QChar(u'A' + i));
        s.classesPerGrade = qMax(1, classesPerGrade);
        s.totalStudents = qMax(0, students);
        s.staff = qMax(8, 6 + students / 18);
        s.notEnrolled = students / 40;
        s.groups = true;
        o.schools.append(s);
    }
    o.userTemplates = true;
    return o;
}

namespace {

// MAAR95.ini, the ministry data folder and rep3.mdb; the databases are the
// caller's.
MinistrySystem writeFrame(const QString& programFolder, const QString& folderText, const QList<Mar1Row>& mar1)
{
    MinistrySystem out;
    out.folder = nativeFolderOf(programFolder, folderText);
    if (!QDir().mkpath(programFolder) || !QDir().mkpath(out.folder))
        throw SampleError(QStringLiteral("%1: cannot make the folder").arg(out.folder).toStdString());
    out.iniPath = programFolder + QStringLiteral("/MAAR95.ini");
    writeMaar95Ini(out.iniPath, folderText);
    out.rep3Path = out.folder + QStringLiteral("/rep3.mdb");
    writeRep3(out.rep3Path, mar1);
    return out;
}

}  // namespace

MinistrySystem writeMinistrySystem(const QString& programFolder, const SampleOptions& options)
{
    // Works on a copy so that empty school names can be filled in without touching the caller's
    // options.
    QList<SchoolOptions> schools = options.schools;
    QList<Mar1Row> rows;
    QSet<QString> files;
    for (int i = 0; i < schools.size(); ++i) {
        SchoolOptions& s = schools[i];
        // A keyless school is allowed only when it is alone. It gets no rep3 row.
        if (s.key.isEmpty() && schools.size() > 1)
            throw SampleError("sample: a school without a key must be the only school");
        if (s.name.isEmpty())
            s.name = schoolName(i);
        if (!s.key.isEmpty())
            rows.append({s.name, s.key});
        const QString file = ministryDbFileName(s.key);
        if (files.contains(file))
            throw SampleError(QStringLiteral("sample: two schools share the file %1").arg(file).toStdString());
        files.insert(file);
    }
    // The frame, with MAAR95.ini and rep3.mdb listing only keyed schools, is written before any
    // school database, because the databases go into the folder it makes.
    MinistrySystem out = writeFrame(programFolder, options.ministryFolderText, rows);
    for (int i = 0; i < schools.size(); ++i) {
        const QString path = out.folder + QLatin1Char('/') + ministryDbFileName(schools[i].key);
        // The school index is the random stream, so schools built from one seed still differ.
        writeMinistryDatabase(path, schools[i], options.seed, i);
        if (schools[i].groups)
            writeSampleGroups(sampleSchoolFolder(programFolder, schools[i].key), path, options.seed, i);
        out.databases << path;
    }
    // The timetable program's database, for the first school's staff.
    if (!out.databases.isEmpty()) {
        out.timetablePath = defaultTimetablePath(programFolder);
        writeTimetableDatabase(out.timetablePath, timetableOf(out.databases.front(), options.seed));
    }
    if (options.userTemplates)
        writeSampleTemplates(programFolder);
    return out;
}

// Writes the frame and then one empty database per listed key. An empty list gives the single
// keyless maaref.mdb, and duplicate keys give one file.
MinistrySystem writeEmptyMinistrySystem(const QString& programFolder, const QList<Mar1Row>& mar1,
                                        const QString& folderText)
{
    MinistrySystem out = writeFrame(programFolder, folderText, mar1);
    QStringList keys;
    for (const Mar1Row& r : mar1)
        keys << r.key;
    if (keys.isEmpty())
        keys << QString();
    for (const QString& key : keys) {
        const QString path = out.folder + QLatin1Char('/') + ministryDbFileName(key);
        if (out.databases.contains(path))
            continue;
        // Creating and closing at once leaves an empty ministry database on disk.
        FixtureDb::create(path)->close();
        out.databases << path;
    }
    return out;
}

}  // namespace zan::sample
