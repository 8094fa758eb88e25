// The timetable import against the fastest plain SQL that writes the same
// rows, in the same run: a timetable of 120 teachers with 35 lessons each
// (4,200 lessons, the whole week of every teacher) and a staff register of
// the same 120 teachers, imported into jdwel (600 rows) by
//
//  - ours: teachers::importTimetable, as the teacher reports window runs it
//    (the databases opened, the four tables read through the database layer,
//    the register looked up by trimmed name, the rows written in one
//    transaction);
//  - the floors: plain SQL on the school database with the timetable
//    database attached, each in one transaction written as ours is (journal
//    DELETE, synchronous NORMAL), each by the import's rules: the last lesson
//    of a teacher's period wins, teachers in the text order of their codes,
//    the register's first row of each trimmed name.  Codes are compared as
//    the whole numbers the timetable stores (for them the same as comparing
//    their texts, and faster).  Two ways are timed and the faster is the
//    floor:
//      pivot first   one INSERT ... SELECT: the lessons gathered into one row
//                    per teacher and day, then joined to the teachers, the
//                    register and the days;
//      keyed lessons the lessons put in a temporary table keyed by teacher
//                    and period (a later lesson replacing an earlier one),
//                    then one INSERT ... SELECT that looks each of a day's
//                    seven periods up in it.
//    Every floor's rows are checked equal to ours, value for value with its
//    type, so that it is the same work.
//
// The goal: ours within 1.5x of the floor.  Each figure is the best of a few
// runs.
//
//   bench_timetable [teachers] [runs]     (default 120, 7)
#include "platform/db/db.h"
#include "teachers/timetable.h"
#include "sqlite.h"
#include "timetable.h"
#include "timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

using namespace zan;
using zan::bench::best;
using zan::bench::check;
using zan::bench::exec;

namespace {

const char* const kJdwelFields =
    "tn, day, \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"11\", \"22\", \"33\", \"44\", \"55\", \"66\", \"77\", "
    "total, namemarf, miladh_y, wazefano, mt, mm, mas, tak, ta, mo, dw, ad, TRTEP";

// The teachers (code as text, trimmed name, load), the register's first row
// of each trimmed name, and the five days.
QString commonTables()
{
    return QStringLiteral(
        "te AS (SELECT TchCod AS code, trim(TchNam) AS name, TCHWEKBAL AS load FROM t.TECH), "
        "reg AS (SELECT trim(\"اسم الموظف\") AS name, \"رقم السجل المدني\" AS f1, \"تاريخ الميلاد\" AS f2, "
        "\"رقم الوظيفة\" AS f3, \"تاريخ المباشرة في ادارة التعليم\" AS f4, \"تاريخ المباشرة في المدرسة\" AS f5, "
        "\"مصدر المؤاهل\" AS f6, \"تاريخ التخرج\" AS f7, \"التخصص\" AS f8, \"المؤاهل\" AS f9, \"الدورات\" AS f10, "
        "\"الاداء الوظيفي\" AS f11, MIN(rowid) FROM \"سجل الموظفين\" GROUP BY trim(\"اسم الموظف\")), "
        "d(d, name) AS (VALUES (0, 'السبت'), (1, 'الاحد'), (2, 'الاثنين'), (3, 'الثلاثاء'), (4, 'الاربعاء'))");
}

// A lesson's class and subject texts: stand-by, the names of the codes, or
// the codes themselves.
QString lessonTexts()
{
    return QStringLiteral(
        "CASE WHEN x.SQDCOD = '-1/-1' THEN 'حصة' ELSE COALESCE(q.SQDNAM, x.SQDCOD) END, "
        "CASE WHEN x.SQDCOD = '-1/-1' THEN 'انتظار' ELSE COALESCE(s.SUBNAM, x.SUBCOD) END");
}

QString lessonJoins()
{
    return QStringLiteral("LEFT JOIN t.SQD q ON q.SQDCOD = x.SQDCOD LEFT JOIN t.SDBSBBDD s ON s.SUBCOD = x.SUBCOD");
}

QString rowTail()
{
    return QStringLiteral(", CAST(te.load AS TEXT), reg.f1, reg.f2, reg.f3, reg.f4, reg.f5, reg.f6, reg.f7, reg.f8, "
                          "reg.f9, reg.f10, reg.f11, ROW_NUMBER() OVER (ORDER BY CAST(te.code AS TEXT), d.d) "
                          "FROM te JOIN reg ON reg.name = te.name CROSS JOIN d ");
}

// One statement: the last lesson of each teacher and period, gathered into
// one row per teacher and day, joined to the teachers, register and days.
QStringList pivotFirst()
{
    QString classes, subjects, cells;
    for (int p = 1; p <= 7; ++p) {
        classes += QStringLiteral(", MAX(CASE k WHEN %1 THEN cls END) AS c%1").arg(p);
        subjects += QStringLiteral(", MAX(CASE k WHEN %1 THEN sub END) AS s%1").arg(p);
    }
    for (int p = 1; p <= 7; ++p)
        cells += QStringLiteral(", COALESCE(w.c%1, '')").arg(p);
    for (int p = 1; p <= 7; ++p)
        cells += QStringLiteral(", COALESCE(w.s%1, '')").arg(p);
    return {QStringLiteral("INSERT INTO jdwel (%1) WITH %2, "
                           "last AS (SELECT TCHCOD, TBLCOL, SQDCOD, SUBCOD, MAX(rowid) FROM t.SDBMNTBC "
                           "WHERE TBLNDX = '1' AND TBLCOL BETWEEN 1 AND 35 GROUP BY TCHCOD, TBLCOL), "
                           "les(code, d, k, cls, sub) AS (SELECT x.TCHCOD, (x.TBLCOL - 1) / 7, "
                           "(x.TBLCOL - 1) % 7 + 1, %3 FROM last x %4), "
                           "w AS (SELECT code, d%5%6 FROM les GROUP BY code, d) "
                           "SELECT te.name, d.name%7%8LEFT JOIN w ON w.code = te.code AND w.d = d.d ORDER BY CAST(te.code AS TEXT), d.d")
                .arg(QString::fromUtf8(kJdwelFields), commonTables(), lessonTexts(), lessonJoins(), classes, subjects,
                     cells, rowTail())};
}

// The lessons keyed by teacher and period (a later one replacing an earlier
// one), then each of a day's seven periods looked up by its key.
QStringList keyedLessons()
{
    QString cells, joins;
    for (int p = 1; p <= 7; ++p)
        cells += QStringLiteral(", COALESCE(l%1.cls, '')").arg(p);
    for (int p = 1; p <= 7; ++p)
        cells += QStringLiteral(", COALESCE(l%1.sub, '')").arg(p);
    for (int p = 1; p <= 7; ++p)
        joins += QStringLiteral("LEFT JOIN les l%1 ON l%1.code = te.code AND l%1.k = d.d * 7 + %1 ").arg(p);
    return {QStringLiteral("CREATE TEMP TABLE les (code INTEGER, k INTEGER, cls, sub, PRIMARY KEY (code, k)) WITHOUT ROWID"),
            QStringLiteral("INSERT OR REPLACE INTO les SELECT x.TCHCOD, x.TBLCOL, %1 FROM t.SDBMNTBC x %2 "
                           "WHERE x.TBLNDX = '1' AND x.TBLCOL BETWEEN 1 AND 35 ORDER BY x.rowid")
                .arg(lessonTexts(), lessonJoins()),
            QStringLiteral("INSERT INTO jdwel (%1) WITH %2 SELECT te.name, d.name%3%4%5ORDER BY CAST(te.code AS TEXT), d.d")
                .arg(QString::fromUtf8(kJdwelFields), commonTables(), cells, rowTail(), joins),
            QStringLiteral("DROP TABLE les")};
}

// Every row of jdwel in TRTEP order, each value with its type.
QStringList jdwelRows(const QString& school)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(school.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    sqlite3_stmt* q = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM jdwel ORDER BY TRTEP", -1, &q, nullptr), db, "read");
    QStringList out;
    while (sqlite3_step(q) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(q); ++i)
            row << QString::fromUtf8(bench::typedText(q, i));
        out << row.join(QLatin1Char('|'));
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
}

// One run of a floor: the school database opened and written as ours is,
// the timetable attached, the statements in one transaction.
double runFloor(const QString& schoolPath, const QString& timetablePath, const QStringList& statements)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(schoolPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    exec(db, QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA synchronous = NORMAL; PRAGMA temp_store = MEMORY"));
    sqlite3_stmt* attach = nullptr;
    check(sqlite3_prepare_v2(db, "ATTACH ?1 AS t", -1, &attach, nullptr), db, "attach");
    const QByteArray path = timetablePath.toUtf8();
    sqlite3_bind_text(attach, 1, path.constData(), int(path.size()), SQLITE_STATIC);
    check(sqlite3_step(attach), db, "attach");
    sqlite3_finalize(attach);
    exec(db, QStringLiteral("BEGIN; DELETE FROM jdwel;"));
    for (const QString& sql : statements)
        exec(db, sql);
    exec(db, QStringLiteral("COMMIT"));
    sqlite3_close_v2(db);
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int teachers = argc > 1 ? std::atoi(argv[1]) : 120;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    const QString timetablePath = dir.filePath(QStringLiteral("vbwintbl.mdb"));
    const QString schoolPath = dir.filePath(QStringLiteral("school.mdb"));

    sample::TimetableOptions o;
    o.seed = 7;
    for (int i = 1; i <= teachers; ++i)
        o.teachers << QStringLiteral("معلم رقم %1 بن عبدالله").arg(i);
    for (int i = 1; i <= teachers + 10; ++i)
        o.classes << QStringLiteral("فصل %1").arg(i);
    for (int i = 1; i <= 20; ++i)
        o.subjects << QStringLiteral("مادة %1").arg(i);
    o.lessonsMin = o.lessonsMax = 35;
    o.standBy = 0;
    o.second = false;
    o.oddCases = false;
    sample::writeTimetableDatabase(timetablePath, o);

    db::Database::copyFile(QStringLiteral(ZAN_PROGRAM_DIR "/school.mdd"), schoolPath);
    {
        auto db = db::Database::open(schoolPath);
        db::Transaction t(*db);
        for (int i = 1; i <= teachers; ++i)
            db->execute(QStringLiteral("INSERT INTO \"سجل الموظفين\" (\"تسلسل\", \"اسم الموظف\", \"رقم السجل المدني\", "
                                       "\"التخصص\", \"الدورات\") VALUES (?1, ?2, ?3, ?4, ?5)"),
                        {i, o.teachers[i - 1], QString::number(1000000000 + i), QStringLiteral("رياضيات"),
                         QStringLiteral("دورة %1").arg(i)});
        t.commit();
    }
    db::Database::release(schoolPath);

    int written = 0;
    const double ours = best(runs, [&] {
        QElapsedTimer timer;
        timer.start();
        auto timetable = db::Database::open(timetablePath, db::Database::Mode::ReadOnly);
        auto school = db::Database::open(schoolPath);
        written = teachers::importTimetable(*timetable, *school, QStringLiteral("1")).rowsWritten;
        const double ms = timer.nsecsElapsed() / 1e6;
        timetable.reset();
        school.reset();
        db::Database::release(timetablePath);
        db::Database::release(schoolPath);
        return ms;
    });
    const QStringList oursRows = jdwelRows(schoolPath);

    struct Floor {
        const char* name;
        QStringList statements;
        double ms = 0;
        bool same = false;
    };
    QList<Floor> floors = {{"pivot first", pivotFirst()}, {"keyed lessons", keyedLessons()}};
    double floor = 1e30;
    bool allSame = true;
    for (Floor& f : floors) {
        f.ms = best(runs, [&] { return runFloor(schoolPath, timetablePath, f.statements); });
        f.same = jdwelRows(schoolPath) == oursRows;
        floor = qMin(floor, f.ms);
        allSame = allSame && f.same;
    }

    std::printf("timetable import, %d teachers x 35 periods (%d lessons) -> %d jdwel rows\n", teachers, teachers * 35,
                written);
    std::printf("  ours   %8.2f ms\n", ours);
    for (const Floor& f : floors)
        std::printf("  %-13s %8.2f ms   same rows: %s\n", f.name, f.ms, f.same ? "yes" : "NO");
    std::printf("  floor  %8.2f ms   (the faster plain SQL)\n  ratio  %8.2f   (goal: 1.5 or less)\n", floor,
                ours / floor);
    return allSame ? 0 : 1;
}
