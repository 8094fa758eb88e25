// The daily absence register's list of the whole school (ST of geab): the
// enrolled students of the 5,000-student sample with, for each, whether he
// has a record of the chosen day, against one joined SQL query that returns
// the same names and checks (raw SQLite, in the same run).
//
//   ours, data   the list query and the day's record look-ups through the
//                database layer, joined into the rows the list shows
//   ours, window the window's whole ST: the same, and the sorted list with
//                its check boxes filled, the first student shown
//   floor        SELECT ... EXISTS(...) FROM st_student over the same rows
//
// Goal: the data within 2x of the floor, and the window's ST under half a
// second.  Each figure is the best of a few runs.
//
//   bench_absences [students] [runs]
#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "sample.h"
#include "school.h"
#include "students/absences.h"
#include "students/geab.h"
#include "students/windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace zan;
using namespace zan::students;

// The chosen day: term 1, week 2, Monday.
constexpr int Term = 1, Week = 2, Day = 3;

struct Shown {
    QString numberh, name;
    bool checked = false;
};

double best(int runs, const std::function<double()>& run)
{
    double b = 1e30;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, run());
    return b;
}

// The list and the checks through the layer, as ST reads them.
QList<Shown> ours(db::Database& ministry, AbsenceBook& book)
{
    const QList<RosterRow> rows = readRoster(ministry, Scope{});
    const QHash<QString, AbsenceRecord> absent = book.recordsOfDay(Term, Week, Day);
    QList<Shown> out;
    out.reserve(rows.size());
    for (const RosterRow& r : rows)
        out.append({r.numberh, r.name, absent.contains(r.numberh)});
    return out;
}

// The same rows from one joined query, raw.
QList<Shown> floorQuery(sqlite3* db)
{
    static const char* sql =
        "SELECT s.numberh, s.name1 || ' ' || s.name2 || ' ' || s.name3 || ' ' || s.name4, "
        "EXISTS (SELECT 1 FROM st_gheyab g WHERE g.numberh = s.numberh AND g.term = ?1 AND g.week_no = ?2 "
        "AND g.DayName = ?3) FROM st_student s WHERE s.all1 = 1000 AND s.alshobah = 1 "
        "ORDER BY s.alsaf, s.alfasel, s.name1, s.name2, s.name3, s.name4";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_int(st, 1, Term);
    sqlite3_bind_int(st, 2, Week);
    sqlite3_bind_int(st, 3, Day);
    QList<Shown> out;
    auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append({text(0), text(1), sqlite3_column_int(st, 2) != 0});
    sqlite3_finalize(st);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int students = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir dir;
    win::setProgramFolder(dir.path());
    const sample::MinistrySystem system =
        sample::writeMinistrySystem(dir.path(), sample::SampleOptions::standard(0, students));
    const QString path = system.databases.value(0);
    auto ministry = db::Database::open(path);
    AbsenceBook book(ministry);
    const qint64 absences = ministry->scalar(QStringLiteral("SELECT count(*) FROM st_gheyab")).toInt();

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);

    QList<Shown> a, b;
    const double layer = best(runs, [&] {
        QElapsedTimer t;
        t.start();
        a = ours(*ministry, book);
        return t.nsecsElapsed() / 1e9;
    });
    const double plain = best(runs, [&] {
        QElapsedTimer t;
        t.start();
        b = floorQuery(raw);
        return t.nsecsElapsed() / 1e9;
    });
    sqlite3_close(raw);
    bool same = a.size() == b.size();
    int checked = 0;
    for (int i = 0; same && i < a.size(); ++i) {
        same = a[i].numberh == b[i].numberh && a[i].name == b[i].name && a[i].checked == b[i].checked;
        checked += a[i].checked ? 1 : 0;
    }
    if (!same) {
        std::fprintf(stderr, "the two lists differ\n");
        return 1;
    }

    // The window itself, on the whole school.
    bench::Silent silent;
    win::setDialogService(&silent);
    app().appSettings.ministryDbPath = path;
    students::registerWindows(app());
    auto* w = qobject_cast<geab*>(app().loadWindow(QStringLiteral("geab")));
    if (!w) {
        std::fprintf(stderr, "the daily register did not load\n");
        return 1;
    }
    w->Combo1->setListIndex(w->Combo1->ListCount() - 1);  // كل المدرسة
    w->ComboR1->setListIndex(Term - 1);
    w->ComboR2->setListIndex(Week - 1);
    w->Combo3->setListIndex(Day - 1);
    const double window = best(runs, [&] {
        QElapsedTimer t;
        t.start();
        w->ST();
        return t.nsecsElapsed() / 1e9;
    });
    if (w->List1->ListCount() != a.size() || w->List1->checkedCount() != checked) {
        std::fprintf(stderr, "the window shows %d rows, %d checked\n", w->List1->ListCount(),
                     w->List1->checkedCount());
        return 1;
    }
    App::reset();
    win::setDialogService(nullptr);

    std::printf("daily register, whole school: %d enrolled students, %lld rows of st_gheyab, %d absent on the day; "
                "best of %d runs\n",
                int(a.size()), absences, checked, runs);
    std::printf("%-44s %10s %10s %8s\n", "", "ours s", "floor s", "ratio");
    std::printf("%-44s %10.4f %10.4f %8.2f\n", "list + day look-ups (layer) vs joined query", layer, plain,
                layer / plain);
    std::printf("%-44s %10.4f %10.4f %8.2f\n", "window ST (list filled) vs joined query", window, plain,
                window / plain);
    const bool ok = layer / plain <= 2.0 && window < 0.5;
    std::printf("goal (data within 2x of the floor, window ST under 0.5 s): %s\n", ok ? "met" : "NOT met");
    return 0;
}
