// The maintenance of the ministry database as the settings window does it,
// on the sample's school of 5,000 students: compaction into the scratch
// file (the layer's compactDatabase: VACUUM INTO a temporary file, a check,
// a rename) and the replacement of the ministry database by it (the layer's
// replaceDatabase: the copy moved beside the database and flushed to the
// disk, the engine's quick check of every page, every table present, a lock,
// a rename), against SQLite's own VACUUM INTO of the same file in the same
// run.  The check is what ours adds to the floor: it reads the whole copy
// once more.
//
// Goal: ours within 1.5 times the plain VACUUM INTO.
//
//   bench_compaction [students] [runs] [folder]
//
// Each run starts from a fresh copy of the same database.  Every figure is
// the best of the runs, in elapsed time and in the processor time of the
// thread (which other programs on a busy machine disturb less, and which
// leaves out the waits for the disk).  A folder on a memory file system
// (/dev/shm) shows the work itself rather than the disk's sync time.
#include "platform/db/db.h"
#include "sample.h"
#include "timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using zan::db::Database;

namespace {

// Elapsed and processor time of one piece of work, in seconds.
struct Clock {
    QElapsedTimer wall;
    double cpuStart = 0;
    static double cpuNow() { return zan::bench::cpuSeconds(); }
    Clock()
    {
        wall.start();
        cpuStart = cpuNow();
    }
    double elapsed() const { return wall.nsecsElapsed() / 1e9; }
    double cpu() const { return cpuNow() - cpuStart; }
};

struct Figure {
    double wall = 1e30;
    double cpu = 1e30;
    void keepBest(double w, double c)
    {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

void fresh(const QString& original, const QString& path)
{
    QFile::remove(path);
    if (!QFile::copy(original, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(original));
        std::exit(1);
    }
}

void plainVacuumInto(const QString& path, const QString& into, Figure& floor)
{
    QFile::remove(into);
    sqlite3* db = nullptr;
    const Clock t;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
    const QByteArray target = QFile::encodeName(into);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    floor.keepBest(t.elapsed(), t.cpu());
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "VACUUM INTO: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_close(db);
}

void ours(const QString& path, const QString& scratch, const QStringList& tables, Figure& compaction,
          Figure& replacement, Figure& both)
{
    QFile::remove(scratch);
    const Clock all;
    {
        const Clock t;
        Database::compactDatabase(path, scratch);
        compaction.keepBest(t.elapsed(), t.cpu());
    }
    {
        const Clock t;
        Database::replaceDatabase(scratch, path, tables);
        replacement.keepBest(t.elapsed(), t.cpu());
    }
    both.keepBest(all.elapsed(), all.cpu());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int students = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    std::unique_ptr<QTemporaryDir> dir =
        argc > 3 ? std::make_unique<QTemporaryDir>(QString::fromLocal8Bit(argv[3]) + QStringLiteral("/bench-XXXXXX"))
                 : std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    const zan::sample::MinistrySystem system =
        zan::sample::writeMinistrySystem(dir->path(), zan::sample::SampleOptions::standard(0, students));
    const QString original = system.databases.at(0);
    const QString folder = QFileInfo(original).path();
    QStringList tables;
    {
        auto db = Database::open(original);
        tables = db->tableNames();
    }
    Database::release(original);
    const QString path = folder + QStringLiteral("/maaref-run.mdb");
    const QString scratch = folder + QStringLiteral("/MAR.MDB");
    const QString plain = folder + QStringLiteral("/plain.mdb");

    Figure floor, compaction, replacement, both;
    for (int i = 0; i < runs; ++i) {
        fresh(original, path);
        plainVacuumInto(path, plain, floor);
        fresh(original, path);
        ours(path, scratch, tables, compaction, replacement, both);
        Database::release(path);
    }

    std::printf("ministry database of %d students: %.2f MB, %lld bytes, %d tables (best of %d runs)\n", students,
                QFileInfo(original).size() / 1e6, QFileInfo(original).size(), int(tables.size()), runs);
    std::printf("                         elapsed      processor\n");
    std::printf("  compaction            %8.1f ms    %8.1f ms\n", compaction.wall * 1e3, compaction.cpu * 1e3);
    std::printf("  replacement           %8.1f ms    %8.1f ms\n", replacement.wall * 1e3, replacement.cpu * 1e3);
    std::printf("ours (both)             %8.1f ms    %8.1f ms\n", both.wall * 1e3, both.cpu * 1e3);
    std::printf("floor (VACUUM INTO)     %8.1f ms    %8.1f ms\n", floor.wall * 1e3, floor.cpu * 1e3);
    std::printf("ratio                   %8.2f x     %8.2f x    (goal: within 1.5 x)\n", both.wall / floor.wall,
                both.cpu / floor.cpu);
    return 0;
}
