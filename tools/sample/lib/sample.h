// The sample ministry system: what the ministry's school information system
// leaves on a school's computer, made up for demonstrations, tests and
// benchmarks.
//
//   <program folder>/MAAR95.ini           the ministry data folder, "C:\MAAR95\"
//   <program folder>/drive_c/MAAR95/       that folder, as the program maps drive C:
//       rep3.mdb                           table MAR1: the schools of this computer
//       maaref.mdb | m<key>aref.mdb        each school's ministry database
//
// The databases are SQLite files made by the program's database layer from
// data/ministry/ministry.sql and rep3.sql (their text is built into this
// library), so their fields have the declared Jet types and checks.  The
// rows are written with the plain SQLite API: the ministry system is outside
// the program, and that keeps a school of thousands of students fast.
//
// Promises:
//  - The same options (seed included) give the same rows in the same order
//    with the same values.  Each table draws from its own random stream, so
//    changing one amount (say, the staff count) leaves the other tables as
//    they were.
//  - Enrolled students (all1 = 1000, alshobah = 1) have distinct full names
//    and distinct numbers unless an odd case below asks otherwise; every
//    grade and class name is a valid file name.
//  - st_student rows come in a mixed order (as the ministry system keeps them),
//    not sorted by grade and class.
//  - A database is written under a temporary name and renamed into place.
//  - Failures throw SampleError naming the file.
//
// Small fixtures are made with writeEmptyMinistrySystem (the same files with
// empty databases) and FixtureDb: rows added one by one, exactly as a test
// needs them.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3;

namespace zan::sample {

class SampleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GradeClass {
    int grade = 0;  // 0: not set
    int cls = 0;
};

struct TermPeriod {
    int term = 1;    // fderasi
    int period = 1;  // ffatrah
};

// One school of the sample: its entry in MAR1 and its ministry database.
struct SchoolOptions {
    // MAR1 name and sch_school1.schoolname; empty: a name from the sample's list.
    QString name;
    // MAR1 key, one letter ("A", "B", ...).  Empty: the computer's only school,
    // which has no MAR1 row and the database maaref.mdb (valid only as the
    // sole school of a system).
    QString key;

    QList<int> grades{1, 2, 3, 4, 5, 6};  // st_sofoof rows, in this order
    int classesPerGrade = 2;               // st_fosool rows 1..n of each grade
    int studentsPerClass = 25;             // enrolled students of each class
    // >= 0: the enrolled students of the whole school, spread over all classes
    // (the first classes take one more when it does not divide); replaces
    // studentsPerClass.
    int totalStudents = -1;
    // em_empolyee rows; the first ones are the head (job 5), deputies (7), the
    // counsellor (10) and the office staff (11, 13, 14), the rest teachers.
    // About one in twelve has malak 3 (not on the staff).
    int staff = 20;

    // Amounts of the other tables.
    // Extra st_student rows that fail the enrolment test, in ordinary classes,
    // taking in turn (all1, alshobah) = (1000, 2), (2000, 1), (1000, 0), (Null, 1).
    int notEnrolled = 0;
    int absenceWeeks = 6;  // term-1 weeks with absences in st_gheyab (0: none)
    // Periods with st_mrk_mharat rows, in the order the school year runs them
    // (the fourth is left for the period tool to prepare).
    QList<TermPeriod> markPeriods{{1, 1}, {1, 2}, {2, 1}};
    bool ranks = true;     // st_count1 months 1..3 and the year ranks of st_student
    // The school folder (<program folder>/<key>, "a" without a key) gets the
    // school's exam committees, guidance groups and societies (gma1..gma3.mdb),
    // which the rebuild carries over.
    bool groups = false;

    // ---- odd cases (none by default)
    // A grade whose st_sofoof row says fsolcount 0: no classes, no students.
    // Its row is added at the end when the grade is not among `grades`.
    int zeroClassGrade = 0;
    // A grade whose safname is Null; its classes and students are kept.
    int nullNameGrade = 0;
    // A class whose faslname is Null; its students are kept.
    GradeClass nullClassName;
    // > 0: the first grade gets a class with serial 21 ("خاص") holding this
    // many enrolled students (on top of the others).
    int class21Students = 0;
    // tarmeez gets a later row (17, 2, "مصرية") after (17, 2, "مصري").
    bool duplicateCode = false;
    // This many pairs of enrolled students of class 1 of the first grade share
    // one full name (the second of a pair copies the first).
    int duplicateNames = 0;
    // This many enrolled students have a Null name4.
    int nullName4 = 0;
};

struct SampleOptions {
    quint64 seed = 1;
    // The schools in MAR1 order.  One school without a key: MAR1 stays empty
    // and its database is maaref.mdb.  No school at all: rep3.mdb with an
    // empty MAR1 and no ministry database.
    QList<SchoolOptions> schools{SchoolOptions{}};
    // What MAAR95.ini holds: the ministry data folder as a Windows text with a
    // drive letter, ending in a backslash.
    QString ministryFolderText = QStringLiteral("C:\\MAAR95\\");
    // The program folder's REPORT folder gets a few report templates of the
    // school's own (templates.h).
    bool userTemplates = false;

    // The sample of the program zansample: `schools` 0 gives the single
    // school without a key, 1..26 schools with the keys A, B, C, ...; each with
    // `students` enrolled students over 6 grades of `classesPerGrade` classes,
    // staff in proportion and a few students who left.
    static SampleOptions standard(int schools, int students, int classesPerGrade = 2, quint64 seed = 1);
};

// A row of MAR1, the list of schools in rep3.mdb.
struct Mar1Row {
    QString name;
    QString key;
};

// Where writeMinistrySystem put the files (native paths).
struct MinistrySystem {
    QString iniPath;        // <program folder>/MAAR95.ini
    QString folder;         // the ministry data folder
    QString rep3Path;       // <folder>/rep3.mdb
    QStringList databases;  // each school's ministry database, in schools order
    QString timetablePath;  // the timetable program's database (timetable.h), for the first school
};

// Writes the whole ministry system for a program folder (created if needed);
// existing files of the same names are replaced.
MinistrySystem writeMinistrySystem(const QString& programFolder, const SampleOptions& options);

// The same files with empty ministry databases (the schema, no rows), for a
// test that adds exactly the rows it needs with FixtureDb::open(databases[i]).
// No rows in MAR1: the single school's maaref.mdb; otherwise one database
// per row's key.
MinistrySystem writeEmptyMinistrySystem(const QString& programFolder, const QList<Mar1Row>& mar1 = {},
                                        const QString& folderText = QStringLiteral("C:\\MAAR95\\"));

// ---------------------------------------------------------------- pieces

// "maaref.mdb" for an empty key, else "m" + lower-case key + "aref.mdb".
QString ministryDbFileName(const QString& key);
// The native folder a drive-letter Windows text names under the program
// folder, as the program's default drive table maps it ("C:\MAAR95\" ->
// <program folder>/drive_c/MAAR95).
QString nativeFolderOf(const QString& programFolder, const QString& windowsFolderText);
// The 300-byte MAAR95.ini record: the text in Windows-1256, blank-padded
// (texts longer than 40 bytes are written whole, for tests of the reader).
QByteArray maar95Record(const QString& folderText);
void writeMaar95Ini(const QString& iniPath, const QString& folderText);

// rep3.mdb with the given MAR1 rows in order (an existing file is replaced).
void writeRep3(const QString& path, const QList<Mar1Row>& rows);

// One school's ministry database with generated content; `seed` as in
// SampleOptions (the school's place in a system enters through `stream`).
void writeMinistryDatabase(const QString& path, const SchoolOptions& school, quint64 seed, int stream = 0);

// The folder of a school's working databases: <program folder>/<key in
// lower case>, or "a" for the school without a key.
QString sampleSchoolFolder(const QString& programFolder, const QString& key);
// The school's groups of every kind (see SchoolOptions::groups), written into
// `schoolFolder` from the students and staff of its ministry database.
void writeSampleGroups(const QString& schoolFolder, const QString& ministryDb, quint64 seed, int stream = 0);

// The schema texts (the .sql files of data/ministry, in the form of
// data/schema/README.md: zan::db::Database::buildFromSchema makes a file).
QString ministrySchemaSql();
QString rep3SchemaSql();

// Names the sample uses, for tests that compute expected texts.
QString gradeName(int grade);  // 1 "الاول" .. 6 "السادس" .. 12; "<n>" beyond
QString className(int serial); // 1 "أ", 2 "ب", ... 20; "<n>" beyond; 21 "خاص"
QString schoolName(int index); // the sample's school names, 0-based

// ---------------------------------------------------------------- rows

// Field values in order; a null QVariant is Null.
using Fields = QList<QPair<QString, QVariant>>;

// A ministry database (or rep3.mdb) open for adding rows.  Every write goes
// straight to the file unless begin() opened a transaction; close() (or the
// destructor) commits it.
class FixtureDb {
public:
    enum class Schema { Ministry, Rep3 };

    // A new file with the schema (built by the database layer); an existing
    // file is replaced.
    static std::unique_ptr<FixtureDb> create(const QString& path, Schema schema = Schema::Ministry);
    // An existing file.
    static std::unique_ptr<FixtureDb> open(const QString& path);
    // A whole new file: the schema and the rows `fill` adds in one
    // transaction, made under a temporary name and renamed over `path` when
    // done; on failure `path` is left as it was.
    static void build(const QString& path, Schema schema, const std::function<void(FixtureDb&)>& fill);
    ~FixtureDb();
    FixtureDb(const FixtureDb&) = delete;
    FixtureDb& operator=(const FixtureDb&) = delete;

    const QString& path() const { return m_path; }
    void begin();
    void commit();
    void close();

    // One row of any table; fields not named are Null.
    void insert(const QString& table, const Fields& fields);
    // Any statement, with "?" parameters.
    void execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row (null QVariant when none).
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Every row of a query, each as its column values (Null as a null QVariant).
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});
    qint64 count(const QString& table);

    // Shorthands for the common rows; `more` adds any other field of the table.
    void addSchool(const QVariant& schoolname, const QVariant& telephoon = {}, const QVariant& fax1 = {});
    void addYear(const QVariant& aamderasi, const QVariant& manager);
    void addGrade(int alsaf, const QVariant& safname, int fsolcount, int testnow = 1);
    void addClass(int alsaf, int mosalsalf, const QVariant& faslname);
    void addCode(int group, int code, const QVariant& text);
    // Enrolled by default (all1 1000, alshobah 1).
    void addStudent(const QString& numberh, const QStringList& names, const QVariant& alsaf, const QVariant& alfasel,
                    const Fields& more = {});
    void addStaff(const QString& numberh, const QStringList& names, const QVariant& malak, const QVariant& sefah,
                  const Fields& more = {});
    void addSubject(int alsaf, int maddano, const QVariant& maddaname);
    void addSkill(int alsaf, int madnum, int mhnum, const QVariant& mhname, const QVariant& mhMUST = 0,
                  const QVariant& MahType = 1);
    void addMark(const QString& numberh, int madnum, int mhnum, int fderasi, int ffatrah, int good1);
    // A school week; the dates as texts (day, month, year).
    void addWeek(const QVariant& code, const QVariant& term, const QVariant& label, const QStringList& start,
                 const QStringList& end);
    void addAbsence(const QString& numberh, const QVariant& mosalsal, const QStringList& date, const QVariant& othr,
                    int week_no, int term, int dayName, const QVariant& absent_dissent = {});
    void addRank(const QString& numberh, int month, const QVariant& sortsaf1, const QVariant& sortfasl1);
    void addMar1(const QString& name, const QString& key);

    sqlite3* handle() const { return m_db; }

private:
    FixtureDb(sqlite3* db, QString path);
    struct Cache;
    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<Cache> m_cache;
    bool m_inTransaction = false;
};

}  // namespace zan::sample
