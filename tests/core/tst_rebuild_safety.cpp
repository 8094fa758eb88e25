// The rebuild never costs the school its own data (staff notes, report
// names, groups), whatever stops it: a kill at any file operation, a full
// disk, a folder the system will not let go, a ministry database that is not
// the one expected.  The next start puts a complete set back before anything
// looks at the school folder.
#include "rebuild_fixture.h"

#include "core/form1.h"
#include "core/rebuild.h"

#include <cerrno>

#include "file_faults.h"
#include "test_files.h"

using namespace rebuildtest;
using zan::core::FolderRecovery;
using zan::core::RebuildResult;
using zan::core::recoverSchoolFolder;
using zan::test::FileFaults;
using zan::test::KillOutcome;
using zan::test::runKilledAt;

namespace {

const QString kNote = QStringLiteral("دورة الحاسب الالي");
const QString kReport = QStringLiteral("كشف الحضور");
const QString kGroup = QStringLiteral("اللجنة الاولى");

// Closes every connection to the files of a folder.
void releaseFolder(const QString& folder)
{
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        zan::db::Database::release(folder + QLatin1Char('/') + f);
}

// The fixture school with two members of staff, built once, with the
// school's own data typed in afterwards.
void buildSchoolWithItsData(ProgramFolder& p)
{
    writeFixtureMinistry(p);
    {
        auto m = zan::sample::FixtureDb::open(p.ministry);
        m->addStaff("1040001", {"احمد", "علي", "حسن", "الغامدي"}, 1, 1);
        m->addStaff("1040002", {"خالد", "سعد", "محمد", "العتيبي"}, 1, 1);
    }
    RecordingHost host;
    QVERIFY(p.rebuild(host).ok());
    {
        auto school = zan::db::Database::open(p.file("school.mdb"));
        school->execute("UPDATE \"سجل الموظفين\" SET \"الدورات\" = ? WHERE \"رقم السجل المدني\" = ?", {kNote, "1040001"});
        school->execute("INSERT INTO \"تقارير مختلفة\" VALUES (?, ?)", {kReport, "حضور.rpt"});
        auto groups = zan::db::Database::open(p.file("gma1.mdb"));
        groups->execute("INSERT INTO \"bean\" VALUES (?, ?, ?)", {kGroup, "القاعة 1", "احمد"});
    }
    releaseFolder(p.school());
}

// What must survive everything, read from the folder given.
QString schoolDataIn(const QString& folder)
{
    const auto cell = [&](const QString& file, const QString& sql) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path))
            return QStringLiteral("<no %1>").arg(file);
        auto db = zan::db::Database::open(path, zan::db::Database::Mode::ReadOnly);
        const QString v = db->scalar(sql).toText();
        db.reset();
        zan::db::Database::release(path);
        return v;
    };
    return QStringList{
        cell("school.mdb", "SELECT \"الدورات\" FROM \"سجل الموظفين\" WHERE \"رقم السجل المدني\" = '1040001'"),
        cell("school.mdb", "SELECT \"اسم التقرير\" FROM \"تقارير مختلفة\""),
        cell("gma1.mdb", "SELECT count(*) FROM \"bean\""),
        cell("gma1.mdb", "SELECT \"اسم المجموعة\" FROM \"bean\""),
    }.join(QLatin1Char('|'));
}

QString expectedData()
{
    return QStringList{kNote, kReport, "1", kGroup}.join(QLatin1Char('|'));
}

const QStringList kSet = [] {
    QStringList s = {"all.mdb", "asc.mdb", "gma.mdb", "gma1.mdb", "gma2.mdb", "gma3.mdb", "school.mdb",
                     "الاول.mdb", "الاول-أ.mdb", "الاول-ب.mdb", "الثاني.mdb", "الثاني-أ.mdb",
                     "الثالث.mdb", "الثالث-أ.mdb"};
    s.sort();
    return s;
}();

// Folders beside the school folder (the program folder's own, a, and the
// leftovers of a swap).
QStringList foldersOf(const ProgramFolder& p)
{
    return QDir(p.path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The files of a folder, hidden ones included.
QStringList allFilesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

// The file operations of a whole rebuild of the school, which it makes.
int operationsOfARebuild(ProgramFolder& p)
{
    FileFaults faults;
    RecordingHost host;
    if (!p.rebuild(host).ok())
        return 0;
    releaseFolder(p.school());
    return faults.count();
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f));
}

}  // namespace

class TestRebuildSafety : public QObject {
    Q_OBJECT

private slots:
    void interruptedSwapIsRecovered_data();
    void interruptedSwapIsRecovered();
    void killAtEveryFileOperation();
    void killAtEveryFileOperationBesideAFolderOfAnotherCase();
    void failureAtEveryFileOperation();
    void copyCutShortIsFinishedBeforeItIsCarried();
    void readOnlySchoolDatabaseIsCarriedWritable();
    void unreadableSchoolDatabaseIsNamed();
    void missingMinistryFieldsAreNamed_data();
    void missingMinistryFieldsAreNamed();
    void oldSetTheSystemKeepsIsTold();
};

// The states a stopped swap can leave, as the next start finds them.
void TestRebuildSafety::interruptedSwapIsRecovered_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("newSetInPlace");  // the finished new set, else the old one
    // An older build of the program stopped between its two renames, and
    // the next start made an empty school folder.
    QTest::newRow(".old and .new, an empty school folder") << "old+new+empty" << false;
    QTest::newRow(".old and .new, no school folder") << "old+new" << false;
    QTest::newRow(".old alone") << "old" << false;
    // This build: the finished set waits as .ready.
    QTest::newRow(".ready and .old, no school folder") << "ready+old" << true;
    QTest::newRow(".ready beside the school folder") << "ready+folder" << true;
    QTest::newRow(".ready, no school folder (first build)") << "ready" << true;
    QTest::newRow(".old beside the complete school folder") << "old+folder" << true;
}

void TestRebuildSafety::interruptedSwapIsRecovered()
{
    QFETCH(QString, state);
    QFETCH(bool, newSetInPlace);
    ProgramFolder p;
    buildSchoolWithItsData(p);
    const QString school = p.school();
    // The new set differs from the old one by a mark file.
    const QString newer = p.path + "/newer";
    copyFolder(school, newer);
    QFile(newer + "/new-set.txt").open(QIODevice::WriteOnly);

    QDir().rename(school, p.path + "/kept");
    const QString kept = p.path + "/kept";
    const QStringList parts = state.split('+');
    if (parts.contains("old"))
        copyFolder(kept, school + ".old");
    if (parts.contains("new"))
        copyFolder(newer, school + ".new");
    if (parts.contains("ready"))
        copyFolder(newer, school + ".ready");
    if (parts.contains("empty"))
        QDir().mkpath(school);
    if (parts.contains("folder"))
        copyFolder(parts.contains("old") ? newer : kept, school);
    QDir(kept).removeRecursively();
    QDir(newer).removeRecursively();

    // The start: only renames, nothing removed.
    const FolderRecovery r = recoverSchoolFolder(school, false);
    QVERIFY2(r.ok(), qPrintable(r.failure));
    QVERIFY(QFileInfo::exists(school + "/asc.mdb"));
    QCOMPARE(QFileInfo::exists(school + "/new-set.txt"), newSetInPlace);
    QCOMPARE(schoolDataIn(school), expectedData());
    QCOMPARE(filesOf(school).filter(".mdb"), kSet);

    // The next rebuild tidies what is left and keeps the school's data.
    RecordingHost host;
    const RebuildResult result = p.rebuild(host);
    QVERIFY2(result.ok(), qPrintable(result.failure));
    QCOMPARE(foldersOf(p), QStringList{"a"});
    QCOMPARE(schoolDataIn(school), expectedData());
    QCOMPARE(filesOf(school).filter(".mdb"), kSet);
}

// A kill at each file operation of a rebuild, in the manner of SQLite's own
// crash tests: the next start and rebuild find the school's data whole and
// leave a complete set.
void TestRebuildSafety::killAtEveryFileOperation()
{
    ProgramFolder p;
    buildSchoolWithItsData(p);
    const int operations = operationsOfARebuild(p);
    QVERIFY(operations > 20);

    for (int n = 1; n <= operations + 1; ++n) {
        const KillOutcome outcome = runKilledAt(n, [&] {
            RecordingHost host;
            p.rebuild(host);
        });
        QCOMPARE(outcome, n <= operations ? KillOutcome::Killed : KillOutcome::Finished);

        // The next start.
        const FolderRecovery r = recoverSchoolFolder(p.school(), false);
        QVERIFY2(r.ok(), qPrintable(QString("%1: %2").arg(n).arg(r.failure)));
        QVERIFY2(QFileInfo::exists(p.file("asc.mdb")), qPrintable(QString::number(n)));
        QCOMPARE(schoolDataIn(p.school()), expectedData());
        QCOMPARE(filesOf(p.school()).filter(".mdb"), kSet);

        // The next rebuild.
        RecordingHost host;
        const RebuildResult result = p.rebuild(host);
        QVERIFY2(result.ok(), qPrintable(QString("%1: %2").arg(n).arg(result.failure)));
        QCOMPARE(foldersOf(p), QStringList{"a"});
        QCOMPARE(allFilesOf(p.school()), kSet);
        QCOMPARE(schoolDataIn(p.school()), expectedData());
        releaseFolder(p.school());
    }
}

// The same kills with a folder beside the school folder whose name differs
// only in case (A beside a, as an older sample made it): the start and the
// rebuild name the school folder exactly, so the interrupted swap is put
// right in a, and A is never taken for it, nor written.
void TestRebuildSafety::killAtEveryFileOperationBesideAFolderOfAnotherCase()
{
    ProgramFolder p;
    buildSchoolWithItsData(p);
    // A complete set of other data under the other case.
    const QString other = p.path + QStringLiteral("/A");
    copyFolder(p.school(), other);
    {
        auto groups = zan::db::Database::open(other + QStringLiteral("/gma1.mdb"));
        groups->execute("UPDATE \"bean\" SET \"اسم المجموعة\" = 'مجموعة اخرى'");
    }
    releaseFolder(other);
    const QByteArray otherDigest = digestOf(other);
    const int operations = operationsOfARebuild(p);
    QVERIFY(operations > 20);

    for (int n = 1; n <= operations + 1; ++n) {
        const QString at = QString::number(n);
        QCOMPARE(runKilledAt(n, [&] {
                     RecordingHost host;
                     p.rebuild(host);
                 }),
                 n <= operations ? KillOutcome::Killed : KillOutcome::Finished);

        // The next start, as the start-up window makes it.
        const FolderRecovery r = zan::core::openSchoolFolder(p.path, QStringLiteral("a"));
        QVERIFY2(r.ok(), qPrintable(at + ": " + r.failure));
        QVERIFY2(QFileInfo::exists(p.file("asc.mdb")), qPrintable(at));
        QCOMPARE(schoolDataIn(p.school()), expectedData());
        QCOMPARE(filesOf(p.school()).filter(".mdb"), kSet);
        QVERIFY2(digestOf(other) == otherDigest, qPrintable(at));

        // The next rebuild.
        RecordingHost host;
        const RebuildResult result = p.rebuild(host);
        QVERIFY2(result.ok(), qPrintable(at + ": " + result.failure));
        QCOMPARE(foldersOf(p), (QStringList{"A", "a"}));
        QCOMPARE(allFilesOf(p.school()), kSet);
        QCOMPARE(schoolDataIn(p.school()), expectedData());
        QVERIFY2(digestOf(other) == otherDigest, qPrintable(at));
        releaseFolder(p.school());
    }
}

// Each file operation refused in turn (a full disk): the rebuild either
// says so and leaves the old set exactly as it was, or, past the swap,
// finishes and says what it could not tidy.
void TestRebuildSafety::failureAtEveryFileOperation()
{
    ProgramFolder p;
    buildSchoolWithItsData(p);
    const int operations = operationsOfARebuild(p);

    int failed = 0;
    for (int n = 1; n <= operations; ++n) {
        const QByteArray before = digestOf(p.school());
        RecordingHost host;
        RebuildResult result;
        {
            FileFaults faults;
            faults.failAt(n, ENOSPC);
            result = p.rebuild(host);
        }
        releaseFolder(p.school());
        QVERIFY(!host.messages.isEmpty());
        QVERIFY2(host.messages.last().text.contains(QStringLiteral("القرص ممتلئ")),
                 qPrintable(QString("%1: %2").arg(n).arg(host.messages.last().text)));
        if (!result.ok()) {
            ++failed;
            QCOMPARE(int(result.outcome), int(RebuildResult::Outcome::Failed));
            QCOMPARE(digestOf(p.school()), before);
        } else {
            QVERIFY(!result.notes.isEmpty());
        }
        QCOMPARE(schoolDataIn(p.school()), expectedData());
        QCOMPARE(filesOf(p.school()).filter(".mdb"), kSet);
    }
    QVERIFY(failed > 0);
}

// The group databases from the floppy disk, their copy killed after its
// record of the move was written: the rebuild finishes that copy before it
// carries the groups over, so it carries the disk's groups, whole.
void TestRebuildSafety::copyCutShortIsFinishedBeforeItIsCarried()
{
    ProgramFolder p;
    buildSchoolWithItsData(p);
    const QString disk = p.path + QStringLiteral("/drive_a");
    QVERIFY(QDir().mkpath(disk));
    for (const QString& name : zan::Form1::floppyFiles())
        QVERIFY(QFile::copy(p.file(name), disk + u'/' + name));
    {
        auto groups = zan::db::Database::open(disk + QStringLiteral("/gma1.mdb"));
        groups->execute("UPDATE \"bean\" SET \"اسم المجموعة\" = 'لجنة من القرص'");
    }
    releaseFolder(disk);
    // Three copies staged, the record written (two operations): killed
    // before the first file moves.
    QCOMPARE(runKilledAt(6, [&] { zan::Form1::copyGroupSet(p.school(), disk, true); }), KillOutcome::Killed);

    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY2(r.ok(), qPrintable(r.failure));
    releaseFolder(p.school());
    auto groups = zan::db::Database::open(p.file("gma1.mdb"), zan::db::Database::Mode::ReadOnly);
    QCOMPARE(groups->scalar("SELECT \"اسم المجموعة\" FROM \"bean\"").toText(), QStringLiteral("لجنة من القرص"));
    groups.reset();
    releaseFolder(p.school());
    QCOMPARE(allFilesOf(p.school()), kSet);
}

// A school.mdb the school made read-only: its copy in the new set is the
// program's own and writable, so the rebuild goes through, now and next
// time, and the school's data with it.
void TestRebuildSafety::readOnlySchoolDatabaseIsCarriedWritable()
{
    ProgramFolder p;
    buildSchoolWithItsData(p);
    QVERIFY(QFile::setPermissions(p.file("school.mdb"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    for (int run = 0; run < 2; ++run) {
        RecordingHost host;
        const RebuildResult r = p.rebuild(host);
        QVERIFY2(r.ok(), qPrintable(r.failure));
        releaseFolder(p.school());
        QVERIFY(QFile::permissions(p.file("school.mdb")).testFlag(QFileDevice::WriteOwner));
        QCOMPARE(schoolDataIn(p.school()), expectedData());
    }
}

// A school.mdb that cannot be read as a database: the rebuild keeps the old
// set and its message names that file, not its copy in the new set (a
// folder that is gone when the message shows).
void TestRebuildSafety::unreadableSchoolDatabaseIsNamed()
{
    ProgramFolder p;
    buildSchoolWithItsData(p);
    zan::test::writeBytes(p.file("school.mdb"), QByteArray(8192, '\x5a'));
    const QByteArray before = digestOf(p.school());
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QCOMPARE(int(r.outcome), int(RebuildResult::Outcome::Failed));
    QVERIFY2(r.failure.contains(p.file("school.mdb")), qPrintable(r.failure));
    QVERIFY2(!r.failure.contains(p.school() + ".new"), qPrintable(r.failure));
    QVERIFY(host.messages.last().text.contains(r.failure));
    QCOMPARE(digestOf(p.school()), before);
    QCOMPARE(foldersOf(p), QStringList{"a"});
}

void TestRebuildSafety::missingMinistryFieldsAreNamed_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("staff without malak") << "em_empolyee" << "malak";
    QTest::newRow("students without all1") << "st_student" << "all1";
    QTest::newRow("students without name1") << "st_student" << "name1";
    QTest::newRow("jobs without daraja") << "em_wazefiah" << "daraja";
    QTest::newRow("grades without fsolcount") << "st_sofoof" << "fsolcount";
    QTest::newRow("no school table") << "sch_school1" << "";
}

// A ministry database without a field the rebuild reads is another
// database: nothing is built from it and the old set stays, its staff notes
// included.
void TestRebuildSafety::missingMinistryFieldsAreNamed()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    ProgramFolder p;
    buildSchoolWithItsData(p);
    {
        auto m = zan::sample::FixtureDb::open(p.ministry);
        m->execute(field.isEmpty() ? QString("DROP TABLE \"%1\"").arg(table)
                                   : QString("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, field));
    }
    const QByteArray before = digestOf(p.school());
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QCOMPARE(int(r.outcome), int(RebuildResult::Outcome::Failed));
    QVERIFY2(r.failure.contains(table), qPrintable(r.failure));
    QVERIFY2(r.failure.contains(field), qPrintable(r.failure));
    QVERIFY(host.messages.last().text.contains(r.failure));
    QCOMPARE(digestOf(p.school()), before);
    QCOMPARE(foldersOf(p), QStringList{"a"});
    QCOMPARE(schoolDataIn(p.school()), expectedData());
}

// An old set the system will not let go (a read-only school folder): the
// rebuild that made it says so, and the next one names that cause instead
// of blaming an open file, and keeps the set in place.
void TestRebuildSafety::oldSetTheSystemKeepsIsTold()
{
    ProgramFolder p;
    buildSchoolWithItsData(p);
    FileFaults faults;
    faults.failWhen([&](zan::win::FileOp op, const QString& path) {
        return (op == zan::win::FileOp::Remove || op == zan::win::FileOp::RemoveFolder) && path.contains("/a.old");
    }, EACCES);

    RecordingHost first;
    const RebuildResult done = p.rebuild(first);
    QVERIFY2(done.ok(), qPrintable(done.failure));
    QCOMPARE(done.notes.size(), 1);
    QVERIFY2(done.notes[0].contains(QStringLiteral("لا يسمح النظام")), qPrintable(done.notes[0]));
    QVERIFY(first.messages.last().text.contains(done.notes[0]));
    QVERIFY(QFileInfo::exists(p.school() + ".old"));

    releaseFolder(p.school());
    const QByteArray before = digestOf(p.school());
    RecordingHost second;
    const RebuildResult refused = p.rebuild(second);
    QCOMPARE(int(refused.outcome), int(RebuildResult::Outcome::Failed));
    QVERIFY2(refused.failure.contains(QStringLiteral("لا يسمح النظام")), qPrintable(refused.failure));
    QVERIFY(refused.failure.contains(p.school() + ".old"));
    QVERIFY(!refused.failure.contains(QStringLiteral("مفتوحا في برنامج اخر")));
    QCOMPARE(digestOf(p.school()), before);
    QCOMPARE(schoolDataIn(p.school()), expectedData());

    // Once the system lets it go, the next rebuild tidies it.
    faults.failWhen(nullptr, 0);
    RecordingHost third;
    QVERIFY(p.rebuild(third).ok());
    QCOMPARE(foldersOf(p), QStringList{"a"});
}

QTEST_GUILESS_MAIN(TestRebuildSafety)
#include "tst_rebuild_safety.moc"
