// The skill statistics of a whole school against one grouped query over the
// same rows, in the same run, on the sample school of 5,000 students with
// marks in every subject of every grade:
//
//  - ours: zan::skills::fillStatistics, the statistics button's work: every
//    skill of every subject into varnel of tolvik.mdb, the non-mastered
//    marks of the period counted under each student's grade, the rows nobody
//    failed dropped, all in one transaction;
//  - the floor: one SELECT ... JOIN st_student ... GROUP BY grade, subject,
//    skill over the same marks, stepped to its end through the raw SQLite
//    API, writing nothing.
//
// Each figure is the best of a few runs.  The goal: ours within 3x of the
// floor (the floor neither reads the skills nor writes a row).
//
//   bench_skillstats [students]     (default 5000)
#include "platform/db/db.h"
#include "sample.h"
#include "skills/statistics.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace zan;

namespace {

double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const int students = argc > 1 ? std::atoi(argv[1]) : 5000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString ministryPath = dir.filePath(QStringLiteral("maaref.mdb"));
    zan::sample::SchoolOptions school = zan::sample::SampleOptions::standard(0, students, 6, 1).schools.first();
    school.groups = false;
    zan::sample::writeMinistryDatabase(ministryPath, school, 1);
    const QString workPath = dir.filePath(QStringLiteral("tolvik.mdb"));
    if (!QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/irshad/tolvik.mdb"), workPath))
        return 1;
    QFile::setPermissions(workPath, QFile::ReadOwner | QFile::WriteOwner);

    auto ministry = db::Database::open(ministryPath);
    auto work = db::Database::open(workPath);
    const int term = 1, period = 1;
    const qint64 marks = ministry
                             ->scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat WHERE fderasi = ? AND "
                                                     "ffatrah = ? AND good1 = 2"),
                                      {term, period})
                             .toInt();
    const qint64 subjects = ministry->scalar(QStringLiteral("SELECT count(*) FROM mw_mawaddata")).toInt();
    const qint64 withMarks =
        ministry
            ->scalar(QStringLiteral("SELECT count(*) FROM mw_mawaddata w WHERE EXISTS (SELECT 1 FROM st_mrk_mharat m "
                                    "JOIN st_student s ON s.numberh = m.numberh WHERE s.alsaf = w.alsaf AND "
                                    "m.madnum = w.maddano AND m.fderasi = ? AND m.ffatrah = ? AND m.good1 = 2)"),
                     {term, period})
            .toInt();

    int kept = 0;
    skills::StatisticsRequest request;
    request.term = term;
    request.period = period;
    request.gradeName = [](int grade) { return zan::sample::gradeName(grade); };
    const double ours = bestOf(15, [&] { kept = skills::fillStatistics(*ministry, *work, request); });

    const char* floorSql =
        "SELECT s.alsaf, m.madnum, m.mhnum, count(*) FROM st_mrk_mharat AS m JOIN st_student AS s "
        "ON s.numberh = m.numberh WHERE m.fderasi = ?1 AND m.ffatrah = ?2 AND m.good1 = 2 "
        "GROUP BY s.alsaf, m.madnum, m.mhnum";
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(ministryPath.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    int groups = 0;
    const double floor = bestOf(15, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, floorSql, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, term);
        sqlite3_bind_int(st, 2, period);
        groups = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            groups += sqlite3_column_int(st, 3) > 0;
        sqlite3_finalize(st);
    });
    sqlite3_close(raw);

    std::printf("skill statistics, term %d period %d: %d students, %lld non-mastered marks, "
                "%lld of %lld subjects with marks, %d skills counted (%d groups)\n",
                term, period, students, qlonglong(marks), qlonglong(withMarks), qlonglong(subjects), kept, groups);
    std::printf("ours (fill varnel): %.1f ms\n", ours);
    std::printf("floor (one GROUP BY): %.1f ms\n", floor);
    const double ratio = floor > 0 ? ours / floor : 0;
    std::printf("ratio: %.2fx (goal: within 3x)\n", ratio);
    return kept == groups && ratio <= 3 ? 0 : 1;
}
