// The timetable import against one SQL statement, in the same run: a
// timetable of 120 teachers with 35 lessons each (4,200 lessons, the whole
// week of every teacher) and a staff register of the same 120 teachers,
// imported into jdwel (600 rows) by
//
//  - ours: teachers::importTimetable, as the teacher reports window runs it
//    (the four tables read through the database layer, the register looked
//    up by trimmed name, the rows written in one transaction);
//  - the floor: one INSERT ... SELECT over the attached timetable database
//    that pivots the lessons into the same jdwel rows (checked equal).
//
// The goal: ours within 3x of the floor.  Each figure is the best of a few
// runs.
//
//   bench_timetable [teachers] [runs]     (default 120, 7)
#include "platform/db/db.h"
#include "teachers/timetable.h"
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

namespace {

// The same jdwel rows in one statement: the register's first row of each
// trimmed name, the lessons of timetable "1" pivoted by day and period.
QString floorSql()
{
    QString classes, subjects;
    for (int p = 1; p <= 7; ++p) {
        classes += QStringLiteral(", COALESCE(MAX(CASE WHEN c.k = d.d * 7 + %1 THEN c.cls END), '')").arg(p);
        subjects += QStringLiteral(", COALESCE(MAX(CASE WHEN c.k = d.d * 7 + %1 THEN c.sub END), '')").arg(p);
    }
    return QStringLiteral(
               "INSERT INTO jdwel (tn, day, \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"11\", \"22\", \"33\", "
               "\"44\", \"55\", \"66\", \"77\", total, namemarf, miladh_y, wazefano, mt, mm, mas, tak, ta, mo, dw, ad, "
               "TRTEP) "
               "WITH te AS (SELECT CAST(TchCod AS TEXT) AS code, trim(TchNam) AS name, TCHWEKBAL AS load FROM t.TECH), "
               "reg AS (SELECT trim(\"اسم الموظف\") AS name, \"رقم السجل المدني\" AS f1, \"تاريخ الميلاد\" AS f2, "
               "\"رقم الوظيفة\" AS f3, \"تاريخ المباشرة في ادارة التعليم\" AS f4, \"تاريخ المباشرة في المدرسة\" AS f5, "
               "\"مصدر المؤاهل\" AS f6, \"تاريخ التخرج\" AS f7, \"التخصص\" AS f8, \"المؤاهل\" AS f9, \"الدورات\" AS f10, "
               "\"الاداء الوظيفي\" AS f11, MIN(rowid) FROM \"سجل الموظفين\" GROUP BY trim(\"اسم الموظف\")), "
               "c AS (SELECT CAST(x.TCHCOD AS TEXT) AS code, x.TBLCOL AS k, "
               "CASE WHEN x.SQDCOD = '-1/-1' THEN 'حصة' ELSE COALESCE(q.SQDNAM, x.SQDCOD) END AS cls, "
               "CASE WHEN x.SQDCOD = '-1/-1' THEN 'انتظار' ELSE COALESCE(s.SUBNAM, x.SUBCOD) END AS sub "
               "FROM t.SDBMNTBC x LEFT JOIN t.SQD q ON q.SQDCOD = x.SQDCOD LEFT JOIN t.SDBSBBDD s ON s.SUBCOD = x.SUBCOD "
               "WHERE x.TBLNDX = '1' AND x.TBLCOL BETWEEN 1 AND 35), "
               "d(d, name) AS (VALUES (0, 'السبت'), (1, 'الاحد'), (2, 'الاثنين'), (3, 'الثلاثاء'), (4, 'الاربعاء')) "
               "SELECT te.name, d.name%1%2, CAST(te.load AS TEXT), reg.f1, reg.f2, reg.f3, reg.f4, reg.f5, reg.f6, "
               "reg.f7, reg.f8, reg.f9, reg.f10, reg.f11, ROW_NUMBER() OVER (ORDER BY te.code, d.d) "
               "FROM te JOIN reg ON reg.name = te.name CROSS JOIN d LEFT JOIN c ON c.code = te.code AND (c.k - 1) / 7 = d.d "
               "GROUP BY te.code, d.d ORDER BY te.code, d.d")
        .arg(classes, subjects);
}

void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

QStringList jdwelRows(const QString& school)
{
    auto db = db::Database::open(school, db::Database::Mode::ReadOnly);
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM jdwel ORDER BY TRTEP"));
    QStringList out;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << rs->field(i).toText();
        out << row.join(QLatin1Char('|'));
    }
    db::Database::release(school);
    return out;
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

    const double floor = best(runs, [&] {
        QElapsedTimer timer;
        timer.start();
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(schoolPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
        sqlite3_stmt* attach = nullptr;
        check(sqlite3_prepare_v2(db, "ATTACH ?1 AS t", -1, &attach, nullptr), db, "attach");
        const QByteArray path = timetablePath.toUtf8();
        sqlite3_bind_text(attach, 1, path.constData(), path.size(), SQLITE_STATIC);
        check(sqlite3_step(attach), db, "attach");
        sqlite3_finalize(attach);
        check(sqlite3_exec(db, "BEGIN; DELETE FROM jdwel;", nullptr, nullptr, nullptr), db, "delete");
        check(sqlite3_exec(db, floorSql().toUtf8().constData(), nullptr, nullptr, nullptr), db, "insert");
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        sqlite3_close_v2(db);
        return timer.nsecsElapsed() / 1e6;
    });
    const QStringList floorRows = jdwelRows(schoolPath);

    std::printf("timetable import, %d teachers x 35 periods (%d lessons) -> %d jdwel rows; same rows: %s\n", teachers,
                teachers * 35, written, oursRows == floorRows ? "yes" : "NO");
    std::printf("  ours   %8.2f ms\n  floor  %8.2f ms   (one INSERT ... SELECT)\n  ratio  %8.2f   (goal: 3 or less)\n",
                ours, floor, ours / floor);
    return oursRows == floorRows ? 0 : 1;
}
