// The sample ministry system is where every later test gets its data: the
// files must lie where the program looks for them, the same seed must give
// the same files, and each odd case must give exactly what it promises.
#include "platform/win/paths.h"
#include "sample.h"
#include "staffnotes.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

using namespace zan::sample;

namespace {

// An unreadable or missing file gives an empty array, so callers that compare two files first
// check that one is not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small school: 6 grades of 2 classes of 4 students.
SchoolOptions smallSchool(const QString& key = {})
{
    SchoolOptions s;
    s.key = key;
    s.studentsPerClass = 4;
    s.staff = 8;
    s.absenceWeeks = 2;
    return s;
}

}  // namespace

// Each slot writes into its own QTemporaryDir, so no test sees files another one left.
class TestSample : public QObject {
    Q_OBJECT

private slots:
    void filesWhereTheProgramLooks_data();
    void filesWhereTheProgramLooks();
    void maar95Bytes();
    void sameSeedSameFiles();
    void studentsPerClass_data();
    void studentsPerClass();
    void defaultsAreClean();
    void oddCases();
    void smallFixtureByRows();
    void marksOverTheYear();
    void earlierSchoolWhereTheProgramLooks();
};

void TestSample::filesWhereTheProgramLooks_data()
{
    // The "no list" row still expects maaref.mdb: with no MAR1 rows, that single database is the
    // one the program's road ends at. The keys A, B and C become maaref, mbaref and mcaref.
    QTest::addColumn<int>("schools");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("no list") << 0 << QStringList{"maaref.mdb"};
    QTest::newRow("one school") << 1 << QStringList{"maaref.mdb"};
    QTest::newRow("three schools") << 3 << QStringList{"maaref.mdb", "mbaref.mdb", "mcaref.mdb"};
}

void TestSample::filesWhereTheProgramLooks()
{
    QFETCH(int, schools);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SampleOptions o = SampleOptions::standard(schools, 30, 1, 7);
    // Fewer staff and one absence week make fewer rows; the file layout checked here does not
    // depend on them.
    for (SchoolOptions& s : o.schools) {
        s.staff = 6;
        s.absenceWeeks = 1;
    }
    const MinistrySystem sys = writeMinistrySystem(dir.path(), o);

    // Follow the program's own road: MAAR95.ini -> folder text -> rep3.mdb ->
    // MAR1 rows by position -> the database file of each key.
    zan::win::setProgramFolder(dir.path());
    // MAAR95.ini is a fixed 300-byte record whose first 40 bytes hold the folder text, padded with
    // spaces. Trimming those bytes gives "C:\MAAR95\".
    const QByteArray record = readAll(dir.path() + "/MAAR95.ini");
    QCOMPARE(record.size(), 300);
    const QString folderText = QString::fromLatin1(record.left(40)).trimmed();
    QCOMPARE(folderText, QStringLiteral("C:\\MAAR95\\"));
    // nativePath maps the Windows folder onto the program folder set just above. For example,
    // C:\MAAR95\rep3.mdb lands at <dir>/drive_c/MAAR95/rep3.mdb, as the paths in sameSeedSameFiles
    // show.
    const QString rep3 = zan::win::nativePath(folderText + "rep3.mdb");
    QVERIFY(QFile::exists(rep3));
    // Canonical paths are compared, so two spellings of the same file still count as equal.
    QCOMPARE(QFileInfo(rep3).canonicalFilePath(), QFileInfo(sys.rep3Path).canonicalFilePath());

    // Rows are taken in rowid order because the program reads MAR1 by position. Column 0 is the
    // school name and column 1 its key.
    const QList<QVariantList> mar1 = FixtureDb::open(rep3)->rows("SELECT * FROM MAR1 ORDER BY rowid");
    QCOMPARE(mar1.size(), schools);
    QStringList found;
    // An empty MAR1 leaves the single default database, so it is added by hand and the file check
    // below runs the same way for every row.
    if (mar1.isEmpty())
        found << "maaref.mdb";
    for (int i = 0; i < mar1.size(); ++i) {
        QCOMPARE(mar1[i][0].toString(), schoolName(i));
        // School i has the key 'A' + i. Three schools therefore give A, B and C.
        QCOMPARE(mar1[i][1].toString(), QString(QChar(u'A' + i)));
        found << ministryDbFileName(mar1[i][1].toString());
    }
    QCOMPARE(found, files);
    for (const QString& f : found) {
        const QString db = zan::win::nativePath(folderText + f);
        QVERIFY2(QFile::exists(db), qPrintable(db));
        QCOMPARE(FixtureDb::open(db)->count("st_student"), qint64(30));
    }
    // sys.databases lists the same files, one database even when no list is written.
    QCOMPARE(sys.databases.size(), files.size());
}

void TestSample::maar95Bytes()
{
    // A 10-character folder is padded with 290 spaces to the fixed 300 bytes.
    QCOMPARE(maar95Record("C:\\MAAR95\\"), QByteArray("C:\\MAAR95\\") + QByteArray(290, ' '));
    // Arabic folder names are Windows-1256 bytes, one per letter.
    const QByteArray arabic = maar95Record(QStringLiteral("D:\\معارف\\"));
    QCOMPARE(arabic.size(), 300);
    // The 8 bytes are the drive's three, one for each of the four letters, and the closing
    // backslash.
    QCOMPARE(arabic.left(8), QByteArray("D:\\\xe3\xda\xc7\xd1\xdd\\", 8));
    // The drive letter becomes a lower-case drive_<letter> folder under the prefix, and the
    // trailing backslash is dropped.
    QCOMPARE(nativeFolderOf("/p", QStringLiteral("C:\\MAAR95\\")), QStringLiteral("/p/drive_c/MAAR95"));
    // Forward slashes and a lower-case drive are taken as well, and the trailing slash and spaces
    // are trimmed away.
    QCOMPARE(nativeFolderOf("/p", QStringLiteral("d:/x/y/  ")), QStringLiteral("/p/drive_d/x/y"));
}

void TestSample::sameSeedSameFiles()
{
    // Folders a and b get the same options and must match byte for byte. Folder c differs only in
    // its seed.
    QTemporaryDir a, b, c;
    SampleOptions o = SampleOptions::standard(2, 60, 2, 42);
    writeMinistrySystem(a.path(), o);
    writeMinistrySystem(b.path(), o);
    o.seed = 43;
    writeMinistrySystem(c.path(), o);
    for (const QString f : {"MAAR95.ini", "drive_c/MAAR95/rep3.mdb", "drive_c/MAAR95/maaref.mdb",
                            "drive_c/MAAR95/mbaref.mdb"}) {
        const QByteArray first = readAll(a.path() + "/" + f);
        // Without this check, two files missing from both runs would compare equal through
        // readAll's empty result.
        QVERIFY(!first.isEmpty());
        QVERIFY2(first == readAll(b.path() + "/" + f), qPrintable(f));
    }
    const QString sql = "SELECT numberh, name1, name2, name3, name4 FROM st_student ORDER BY rowid";
    // Seed 43 must change the students' numbers or names, not only leave the files laid out the
    // same.
    QVERIFY(FixtureDb::open(a.path() + "/drive_c/MAAR95/mbaref.mdb")->rows(sql)
            != FixtureDb::open(c.path() + "/drive_c/MAAR95/mbaref.mdb")->rows(sql));
    // Two schools of one system are not copies of each other.
    QVERIFY(FixtureDb::open(a.path() + "/drive_c/MAAR95/maaref.mdb")->rows(sql)
            != FixtureDb::open(a.path() + "/drive_c/MAAR95/mbaref.mdb")->rows(sql));
}

void TestSample::studentsPerClass_data()
{
    QTest::addColumn<int>("perClass");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("classes");
    QTest::addColumn<QList<int>>("expected");  // per class, grades 1..6 in turn
    // Twelve classes (6 grades × 2) of 3 each. In the next row, 15 students over 12 classes give 1
    // each, and the remaining 3 go to the first three classes: 2, 2, 2, then nine 1s. In the last
    // row, 600 over 6 single classes gives 100 each.
    QTest::newRow("per class") << 3 << -1 << 2 << QList<int>(12, 3);
    QTest::newRow("total spread, remainder first")
        << 0 << 15 << 2 << QList<int>{2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("one class a grade") << 0 << 600 << 1 << QList<int>(6, 100);
}

void TestSample::studentsPerClass()
{
    QFETCH(int, perClass);
    QFETCH(int, total);
    QFETCH(int, classes);
    QFETCH(QList<int>, expected);
    QTemporaryDir dir;
    SchoolOptions s = smallSchool();
    s.studentsPerClass = perClass;
    s.totalStudents = total;
    s.classesPerGrade = classes;
    s.notEnrolled = 5;
    const QString path = dir.path() + "/maaref.mdb";
    writeMinistryDatabase(path, s, 3);
    auto db = FixtureDb::open(path);
    QList<int> counts;
    for (int g = 1; g <= 6; ++g) {
        // fsolcount must equal the number of classes asked for in every grade.
        QCOMPARE(db->scalar("SELECT fsolcount FROM st_sofoof WHERE alsaf = ?", {g}).toInt(), classes);
        // Only enrolled students (all1 = 1000 and alshobah = 1) are counted, so the students not
        // enrolled never land in a class count.
        for (int c = 1; c <= classes; ++c)
            counts << db->scalar("SELECT count(*) FROM st_student WHERE alsaf = ? AND alfasel = ? "
                                 "AND all1 = 1000 AND alshobah = 1",
                                 {g, c})
                          .toInt();
    }
    QCOMPARE(counts, expected);
    // Every student row is either counted in a class or not enrolled. In the spread row that is 15
    // + 5 = 20 rows.
    QCOMPARE(db->count("st_student"), qint64(std::accumulate(expected.begin(), expected.end(), 0) + 5));
}

// Without odd cases the data hold none of the traps the odd cases set.
void TestSample::defaultsAreClean()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/maaref.mdb";
    SchoolOptions s;
    s.totalStudents = 400;
    s.notEnrolled = 10;
    writeMinistryDatabase(path, s, 9);
    auto db = FixtureDb::open(path);
    // No two enrolled students share all four name parts.
    QCOMPARE(db->scalar("SELECT count(*) FROM (SELECT 1 FROM st_student WHERE all1 = 1000 AND alshobah = 1 "
                        "GROUP BY name1, name2, name3, name4 HAVING count(*) > 1)").toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM st_student WHERE name1 IS NULL OR name2 IS NULL OR name3 IS NULL "
                        "OR name4 IS NULL").toInt(), 0);
    // 400 enrolled plus 10 not enrolled give 410 rows, and each must have its own numberh.
    QCOMPARE(db->scalar("SELECT count(DISTINCT numberh) FROM st_student").toInt(), 410);
    QCOMPARE(db->scalar("SELECT count(*) FROM (SELECT 1 FROM tarmeez GROUP BY no1, no2 HAVING count(*) > 1)").toInt(),
             0);
    // Grade and class names become file names of the program.
    const QString bad = "/<>\\?*:|\"";
    for (const QVariantList& row : db->rows("SELECT safname FROM st_sofoof UNION ALL SELECT faslname FROM st_fosool")) {
        QVERIFY(!row[0].isNull());
        for (QChar ch : row[0].toString())
            QVERIFY2(!bad.contains(ch), qPrintable(row[0].toString()));
    }
    // The code groups the program reads are all there.
    for (int group : {2, 9, 15, 16, 17, 27, 44, 46, 91})
        QVERIFY2(db->scalar("SELECT count(*) FROM tarmeez WHERE no1 = ?", {group}).toInt() > 0,
                 qPrintable(QString::number(group)));
    // Every mark, absence and rank belongs to an enrolled student; every mark to a skill.
    QCOMPARE(db->scalar("SELECT count(*) FROM st_mrk_mharat m WHERE NOT EXISTS (SELECT 1 FROM st_student s "
                        "JOIN mad_mhar k ON k.alsaf = s.alsaf WHERE s.numberh = m.numberh AND s.all1 = 1000 "
                        "AND s.alshobah = 1 AND k.madnum = m.madnum AND k.mhnum = m.mhnum)").toInt(), 0);
    QVERIFY(db->count("st_mrk_mharat") > 0);
    QVERIFY(db->count("st_gheyab") > 0);
    // 1200 rows, three times the 400 asked for; the 10 not enrolled are not counted in that total.
    QCOMPARE(db->count("st_count1"), qint64(3 * 400));
    // Week dates are Saturday..Wednesday as the registers compute them.
    for (const QVariantList& w : db->rows("SELECT sd, ed FROM week_code")) {
        const int sd = w[0].toInt(), ed = w[1].toInt();
        // sd and ed are days of the month, five days apart, so ed - sd = 4 within a month. Across
        // a month's end it wraps: in a 30-day month, sd 28 and ed 2 give (30 - 28) + 2 = 4; in a
        // 29-day month, sd 27 and ed 2 give the same.
        QVERIFY(sd < ed ? ed - sd == 4 : (30 - sd) + ed == 4 || (29 - sd) + ed == 4);
    }
    // With staff left unset, each of the three employee tables holds 20 rows.
    QCOMPARE(db->count("em_empolyee"), qint64(20));
    QCOMPARE(db->count("em_taalemia"), qint64(20));
    QCOMPARE(db->count("em_wazefiah"), qint64(20));
    QVERIFY(db->scalar("SELECT count(*) FROM em_empolyee WHERE malak = 3").toInt() > 0);
    QVERIFY(db->scalar("SELECT count(*) FROM em_empolyee WHERE sefah IN (7, 10)").toInt() >= 2);
}

void TestSample::oddCases()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/maaref.mdb";
    SchoolOptions s = smallSchool();
    // Grades 1 to 3 are written, and zeroClassGrade adds grade 5 with no classes, the fourth row
    // of st_sofoof below.
    s.grades = {1, 2, 3};
    s.studentsPerClass = 6;
    s.notEnrolled = 4;
    s.zeroClassGrade = 5;
    s.nullNameGrade = 3;
    s.nullClassName = {2, 2};
    s.class21Students = 3;
    s.duplicateCode = true;
    s.duplicateNames = 2;
    s.nullName4 = 3;
    writeMinistryDatabase(path, s, 5);
    auto db = FixtureDb::open(path);

    // Grade 1 has a third class, the class 21 that class21Students adds. Grades 2 and 3 keep their
    // two classes.
    QCOMPARE(db->rows("SELECT alsaf, fsolcount FROM st_sofoof ORDER BY rowid"),
             (QList<QVariantList>{{1, 3}, {2, 2}, {3, 2}, {5, 0}}));
    QCOMPARE(db->scalar("SELECT count(*) FROM st_fosool WHERE alsaf = 5").toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM st_student WHERE alsaf = 5").toInt(), 0);
    QVERIFY(db->scalar("SELECT safname FROM st_sofoof WHERE alsaf = 3").isNull());
    // nullNameGrade leaves grade 3's name null but not its students: 2 classes × 6 = 12.
    QCOMPARE(db->scalar("SELECT count(*) FROM st_student WHERE alsaf = 3 AND all1 = 1000 AND alshobah = 1").toInt(),
             12);
    // nullClassName {2, 2} nulls the name of grade 2's class 2.
    QVERIFY(db->scalar("SELECT faslname FROM st_fosool WHERE alsaf = 2 AND mosalsalf = 2").isNull());
    QCOMPARE(db->scalar("SELECT faslname FROM st_fosool WHERE alsaf = 1 AND mosalsalf = 21").toString(),
             QStringLiteral("خاص"));
    QCOMPARE(db->scalar("SELECT count(*) FROM st_student WHERE alsaf = 1 AND alfasel = 21").toInt(), 3);
    // duplicateCode writes code 17/2 twice under two spellings.
    QCOMPARE(db->rows("SELECT name1 FROM tarmeez WHERE no1 = 17 AND no2 = 2 ORDER BY rowid"),
             (QList<QVariantList>{{QStringLiteral("مصري")}, {QStringLiteral("مصرية")}}));
    // duplicateNames 2 gives two pairs of students with the same full name, both pairs in grade 1,
    // class 1.
    QCOMPARE(db->rows("SELECT alsaf, alfasel, count(*) FROM st_student WHERE all1 = 1000 AND alshobah = 1 "
                      "GROUP BY name1, name2, name3, name4 HAVING count(*) > 1"),
             (QList<QVariantList>{{1, 1, 2}, {1, 1, 2}}));
    QCOMPARE(db->scalar("SELECT count(*) FROM st_student WHERE name4 IS NULL AND all1 = 1000 AND alshobah = 1")
                 .toInt(),
             3);
    // 6 regular classes of 6 plus the 3 students in class 21 give 39 enrolled.
    QCOMPARE(db->scalar("SELECT count(*) FROM st_student WHERE all1 = 1000 AND alshobah = 1").toInt(), 6 * 6 + 3);
    // notEnrolled 4 yields one row of each way out of the enrolled condition: a null all1,
    // alshobah 0, alshobah 2 and all1 2000. The null sorts first.
    QCOMPARE(db->rows("SELECT all1, alshobah FROM st_student WHERE NOT (all1 = 1000 AND alshobah = 1) "
                      "OR all1 IS NULL ORDER BY all1, alshobah"),
             (QList<QVariantList>{{QVariant(), 1}, {1000, 0}, {1000, 2}, {2000, 1}}));
}

// A test's own fixture: an empty database and exactly the rows it needs.
void TestSample::smallFixtureByRows()
{
    QTemporaryDir dir;
    // A single school with key B gets mbaref.mdb.
    const MinistrySystem sys = writeEmptyMinistrySystem(dir.path(), {{QStringLiteral("مدرسة النور"), "B"}});
    QCOMPARE(sys.databases, QStringList{sys.folder + "/mbaref.mdb"});
    QCOMPARE(FixtureDb::open(sys.rep3Path)->rows("SELECT * FROM MAR1"),
             (QList<QVariantList>{{QStringLiteral("مدرسة النور"), "B"}}));
    const QString path = sys.databases.first();
    QCOMPARE(FixtureDb::open(path)->count("st_student"), qint64(0));
    {
        // The rows are written and the connection closed before a fresh one reads them back, so
        // the checks below see what reached the file.
        auto db = FixtureDb::open(path);
        db->addGrade(1, QStringLiteral("الاول"), 1, 2);
        db->addClass(1, 1, QStringLiteral("أ"));
        db->addStudent("1001", {"محمد", "عبدالله", "سعد", "القحطاني"}, 1, 1, {{"MobileNo", "0555"}});
        // A null QString for the fourth name is stored as NULL, as row 1002 shows below.
        db->addStudent("1002", {"خالد", "علي", "حسن", QString()}, 1, 1);
        // Extra columns override the defaults: alshobah 2 leaves 1003 outside the enrolled
        // condition.
        db->addStudent("1003", {"سالم", "علي", "حسن", "الدوسري"}, 1, 1, {{"alshobah", 2}});
        db->addCode(17, 1, QStringLiteral("سعودي"));
        // The same code group and number can take a second spelling; nothing refuses the
        // duplicate.
        db->addCode(17, 1, QStringLiteral("سعودى"));
        db->addWeek(1, 1, "1", {"28", "5", "1446"}, {"2", "6", "1446"});
        db->addAbsence("1001", 1, {"28", "5", "1446"}, "2", 1, 1, 1);
        db->addMark("1001", 5, 3, 1, 1, 2);
        db->close();
    }
    auto db = FixtureDb::open(path);
    QCOMPARE(db->count("st_student"), qint64(3));
    QCOMPARE(db->rows("SELECT numberh, name4, all1, alshobah, MobileNo FROM st_student ORDER BY rowid"),
             (QList<QVariantList>{{"1001", QStringLiteral("القحطاني"), 1000, 1, "0555"},
                                  {"1002", QVariant(), 1000, 1, QVariant()},
                                  {"1003", QStringLiteral("الدوسري"), 1000, 2, QVariant()}}));
    // Positions the program reads by: week_code 0..8, st_mrk_mharat 0..5.
    QCOMPARE(db->rows("SELECT * FROM week_code"),
             (QList<QVariantList>{{1, 1, "1", "28", "5", "1446", "2", "6", "1446"}}));
    QCOMPARE(db->rows("SELECT * FROM st_mrk_mharat"), (QList<QVariantList>{{"1001", 5, 3, 1, 1, 2}}));
    // addAbsence leaves absent_dissent unset, so it stays null.
    QVERIFY(db->scalar("SELECT absent_dissent FROM st_gheyab").isNull());
    // Declared types hold as Jet's did: a text is refused by a number field, a
    // text longer than its field is refused, a number text is converted.
    QVERIFY_THROWS_EXCEPTION(SampleError, db->execute("INSERT INTO st_sofoof (alsaf) VALUES ('two')"));
    QVERIFY_THROWS_EXCEPTION(SampleError, db->execute("UPDATE st_gheyab SET date1_d = '123'"));
    db->execute("UPDATE st_gheyab SET week_no = '2'");
    // The number text '2' is stored as an integer, not as text.
    QCOMPARE(db->scalar("SELECT typeof(week_no) FROM st_gheyab").toString(), QStringLiteral("integer"));
}

// The school folder an earlier year left (its staff notes in school.mdb)
// lies where the program looks for it and where the sample's groups are:
// the key in lower case, never a second folder of another case.
void TestSample::earlierSchoolWhereTheProgramLooks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SampleOptions o = SampleOptions::standard(2, 30, 1, 7);
    for (SchoolOptions& s : o.schools) {
        s.staff = 6;
        s.absenceWeeks = 1;
    }
    const MinistrySystem sys = writeMinistrySystem(dir.path(), o);
    // school.mdd is copied beside the system before writeEarlierSchools runs.
    QVERIFY(QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/school.mdd"), dir.filePath("school.mdd")));
    writeEarlierSchools(dir.path(), {o.schools[0].key, o.schools[1].key}, sys.databases, o.seed);

    QStringList folders = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Only one-letter folder names are school folders; drive_c and the others are dropped.
    folders.removeIf([](const QString& f) { return f.size() != 1; });
    // The keys are upper case but the folders lower case. On a file system that keeps case, an "A"
    // folder here would be a second folder.
    QCOMPARE(folders, (QStringList{"a", "b"}));
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("b")}) {
        const QString school = dir.filePath(key);
        QVERIFY(QFile::exists(school + "/gma1.mdb"));
        auto db = FixtureDb::open(school + "/school.mdb");
        QVERIFY(db->count(QStringLiteral("سجل الموظفين")) > 0);
        QVERIFY(db->rows(QStringLiteral("SELECT 1 FROM \"سجل الموظفين\" WHERE \"الدورات\" IS NOT NULL")).size() > 0);
    }
    // A folder that holds its school.mdb already keeps it.
    const QByteArray kept = readAll(dir.filePath("a/school.mdb"));
    // A different seed would write a different file, so equal bytes show the file was kept.
    writeEarlierSchools(dir.path(), {o.schools[0].key, o.schools[1].key}, sys.databases, o.seed + 1);
    QCOMPARE(readAll(dir.filePath("a/school.mdb")), kept);
}

QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"

// The default marks run over three periods of the year and leave the fourth
// empty; each later period holds every skill still not mastered before it,
// many of them mastered by then, and one mark at most per student, subject,
// skill and period.
void TestSample::marksOverTheYear()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/maaref.mdb";
    SchoolOptions s;
    s.totalStudents = 300;
    s.absenceWeeks = 0;
    writeMinistryDatabase(path, s, 5);
    auto db = FixtureDb::open(path);
    // Counts the marks of one term and period with the given good1. The queries below treat good1
    // = 2 as not mastered and good1 = 1 as mastered.
    const auto marks = [&](int term, int period, int good1) {
        return db->scalar("SELECT count(*) FROM st_mrk_mharat WHERE fderasi = ? AND ffatrah = ? AND good1 = ?",
                          {term, period, good1})
            .toInt();
    };
    // The three filled periods are term 1 periods 1 and 2, then term 2 period 1. Term 2 period 2
    // is checked empty below.
    for (const auto& [term, period] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
        QVERIFY(marks(term, period, 2) > 100);
        QVERIFY(marks(term, period, 1) > 50);
    }
    QCOMPARE(db->scalar("SELECT count(*) FROM st_mrk_mharat WHERE fderasi = 2 AND ffatrah = 2").toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM (SELECT 1 FROM st_mrk_mharat GROUP BY numberh, madnum, mhnum, fderasi, "
                        "ffatrah HAVING count(*) > 1)").toInt(), 0);
    // %1 and %2 pick the check. With "NOT" and nothing, it counts the earlier period's unmastered
    // marks that have no row in the later period, which must be 0. With nothing and "AND b.good1 =
    // 1", it counts those mastered later, which must exceed a quarter of them: 400 unmastered need
    // more than 100 mastered.
    const char* carried =
        "SELECT count(*) FROM st_mrk_mharat a WHERE a.fderasi = ? AND a.ffatrah = ? AND a.good1 = 2 AND %1 EXISTS "
        "(SELECT 1 FROM st_mrk_mharat b WHERE b.numberh = a.numberh AND b.madnum = a.madnum AND b.mhnum = a.mhnum "
        "AND b.fderasi = ? AND b.ffatrah = ? %2)";
    // The pairs chain from one period to the next: (1,1) to (1,2), then across the term to (2,1).
    for (const auto& [from, to] : {std::pair{std::pair{1, 1}, std::pair{1, 2}}, std::pair{std::pair{1, 2}, std::pair{2, 1}}}) {
        const QVariantList params{from.first, from.second, to.first, to.second};
        // Nothing not mastered is left behind ...
        QCOMPARE(db->scalar(QString::fromLatin1(carried).arg("NOT", ""), params).toInt(), 0);
        // ... and many of the carried skills are mastered in the next period.
        QVERIFY(db->scalar(QString::fromLatin1(carried).arg("", "AND b.good1 = 1"), params).toInt() >
                marks(from.first, from.second, 2) / 4);
    }
}
