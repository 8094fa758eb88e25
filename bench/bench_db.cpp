// The database layer against the raw SQLite API, in the same run, on the
// student-list layout (table NAME of the template master.mdd):
//
//  - adding 100,000 rows: Recordset::addNew, setField by name, update, in one
//    transaction, against one prepared INSERT stepped in one transaction;
//  - walking them: moveNext reading every field, against one SELECT stepped
//    reading every column.
//
// Both sides start from the same QStrings and give back QStrings (a raw Qt
// program binds and reads texts the same way).  The goal: the layer within
// 1.5x of the raw figure for both.  Each figure is the best of a few runs.
//
//   bench_db [rows]     (default 100000)
#include "platform/db/db.h"
#include "sqlite.h"
#include "timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

using namespace zan::db;
using zan::bench::best;
using zan::bench::check;

namespace {

// Holds the test rows once, so the raw side and the layer side insert exactly the same QStrings;
// each row's values follow the order of fields.
struct Data {
    QStringList fields;            // the student fields of NAME, in order
    QList<QList<QString>> rows;    // one value per field
};

// Reads the NAME layout from the template opened read-only, keeps only its Text fields, then
// builds n rows from six given names. For row 7, the student name is names[1] names[1] 7 (7 % 6 =
// 1, 7 / 6 = 1), the number is 1000000007 and the class number is 7 % 20 + 1 = 8.
Data makeData(const QString& templatePath, int n)
{
    Data d;
    auto db = Database::open(templatePath, Database::Mode::ReadOnly);
    const TableDef def = db->tableDef(QStringLiteral("NAME"));
    for (const FieldDef& f : def.fields)
        if (f.type == FieldType::Text)
            d.fields.append(f.name);
    const QStringList names = {QStringLiteral("محمد"), QStringLiteral("عبدالله"), QStringLiteral("خالد"),
                               QStringLiteral("سعد"), QStringLiteral("فهد"), QStringLiteral("عبدالرحمن")};
    d.rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        QList<QString> r;
        for (int c = 0; c < d.fields.size(); ++c) {
            const QString& field = d.fields[c];
            if (field == QStringLiteral("اسم الطالب"))
                r.append(names[i % 6] + QLatin1Char(' ') + names[(i / 6) % 6] + QLatin1Char(' ') + QString::number(i));
            else if (field == QStringLiteral("رقم الطالب"))
                r.append(QString::number(1000000000 + i));
            else if (field == QStringLiteral("اسم الفصل"))
                r.append(QStringLiteral("الأول الابتدائي / %1").arg(i % 20 + 1));
            else
                r.append(names[(i + c) % 6] + QStringLiteral(" ") + QString::number(c));
        }
        d.rows.append(r);
    }
    Database::release(templatePath);
    return d;
}

// ---------------------------------------------------------------- raw SQLite

double rawInsert(const QString& path, const Data& d, bool oneTransaction, int count)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    // Lowers how often SQLite syncs to disk on a commit; this matters most for the run that
    // commits after every row.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    QStringList cols, marks;
    for (int c = 0; c < d.fields.size(); ++c) {
        cols.append(Database::quoteId(d.fields[c]));
        // Numbered parameters ?1, ?2, … so that field c is bound at index c + 1.
        marks.append(QStringLiteral("?%1").arg(c + 1));
    }
    const QString sql = QStringLiteral("INSERT INTO \"NAME\" (%1) VALUES (%2)").arg(cols.join(','), marks.join(','));
    // Opening the file is outside the clock; preparing, binding, stepping and the commit are
    // inside it, and closing is outside again.
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare16_v2(db, sql.utf16(), -1, &st, nullptr), db, "prepare");
    // Without an explicit BEGIN, each step commits by itself; main uses this for the
    // per-row-commit figure.
    if (oneTransaction)
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        const QList<QString>& r = d.rows[i];
        for (int c = 0; c < r.size(); ++c)
            sqlite3_bind_text16(st, c + 1, r[c].utf16(), int(r[c].size() * 2), SQLITE_TRANSIENT);
        check(sqlite3_step(st), db, "step");
        // Resetting lets the same prepared statement run again; every column is bound afresh on
        // the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (oneTransaction)
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const double s = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return s;
}

// Folds every cell into one sum: an integer adds its value, NULL adds nothing, and any other type
// is read as text and adds its length in UTF-16 units. For example, a row holding 5 and "ab" adds
// 7.
double rawWalk(const QString& path, qint64& checksum)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM \"NAME\"", -1, &st, nullptr), db, "prepare");
    const int n = sqlite3_column_count(st);
    qint64 sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(st, c);
                break;
            case SQLITE_NULL:
                break;
            default: {
                const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                    sqlite3_column_bytes(st, c));
                // This is the QString length, not the UTF-8 byte count, so that it matches the
                // layer's toText().size().
                sum += s.size();
            }
            }
        }
    }
    sqlite3_finalize(st);
    const double s = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    // The checksum is handed back after the clock stops and the file is closed.
    checksum = sum;
    return s;
}

// ---------------------------------------------------------------- the layer

double layerInsert(const QString& path, const Data& d, bool oneTransaction, int count)
{
    // Opening the file is untimed; the clock covers the recordset, the optional transaction, the
    // addNew/setField/update loop and the commit, in the same span as rawInsert.
    auto db = Database::open(path);
    QElapsedTimer t;
    t.start();
    auto rs = db->openRecordset(QStringLiteral("NAME"));
    if (oneTransaction)
        db->beginTrans();
    for (int i = 0; i < count; ++i) {
        const QList<QString>& r = d.rows[i];
        rs->addNew();
        for (int c = 0; c < r.size(); ++c)
            rs->setField(d.fields[c], r[c]);
        rs->update();
    }
    if (oneTransaction)
        db->commitTrans();
    const double s = t.nsecsElapsed() / 1e9;
    // The recordset is dropped before its database, then the path is released. All of this is
    // outside the timing, and the fresh copy for the next run starts by releasing the same path.
    rs.reset();
    db.reset();
    Database::release(path);
    return s;
}

double layerWalk(const QString& path, qint64& checksum)
{
    auto db = Database::open(path);
    QElapsedTimer t;
    t.start();
    auto rs = db->openRecordset(QStringLiteral("NAME"));
    const int n = rs->fieldCount();
    qint64 sum = 0;
    // eof is tested before the first read, so an empty table leaves the sum at 0.
    for (; !rs->eof(); rs->moveNext()) {
        for (int c = 0; c < n; ++c) {
            const Value v = rs->field(c);
            if (v.type() == Value::Type::Integer)
                sum += v.toInt();
            else if (v.type() == Value::Type::Text)
                sum += v.toText().size();
        }
    }
    const double s = t.nsecsElapsed() / 1e9;
    rs.reset();
    db.reset();
    Database::release(path);
    checksum = sum;
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The row count is the first argument, 100000 by default; it sets both the rows built and the
    // rows inserted.
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QString tmpl = QStringLiteral(ZAN_PROGRAM_DIR "/master.mdd");
    if (!QFile::exists(tmpl)) {
        std::fprintf(stderr, "no template %s\n", qPrintable(tmpl));
        return 1;
    }
    QTemporaryDir dir;
    const Data d = makeData(tmpl, n);
    const QString raw = dir.path() + QStringLiteral("/raw.mdb");
    const QString layer = dir.path() + QStringLiteral("/layer.mdb");
    // Every insert run starts from a fresh copy of the empty template, so the table does not grow
    // from one run to the next.
    auto fresh = [&](const QString& p) {
        Database::release(p);
        QFile::remove(p);
        Database::copyFile(tmpl, p);
    };
    const int runs = 5;
    const double rawIns = best(runs, [&] { fresh(raw); return rawInsert(raw, d, true, n); });
    const double layerIns = best(runs, [&] { fresh(layer); return layerInsert(layer, d, true, n); });
    qint64 rawSum = 0, layerSum = 0;
    // The walks read the file left by the last insert run of each side, so each walks n rows.
    const double rawWlk = best(runs, [&] { return rawWalk(raw, rawSum); });
    const double layerWlk = best(runs, [&] { return layerWalk(layer, layerSum); });
    // Equal sums show that both files hold the same data, cell by cell, as far as the checksum can
    // tell.
    if (rawSum != layerSum) {
        std::fprintf(stderr, "the two files differ: %lld against %lld\n", rawSum, layerSum);
        return 1;
    }
    // The per-row-commit case runs once, not best-of, on at most 1000 rows, since every row pays
    // for its own commit.
    const int single = std::min(n, 1000);
    fresh(raw);
    const double rawAuto = rawInsert(raw, d, false, single);
    fresh(layer);
    const double layerAuto = layerInsert(layer, d, false, single);

    std::printf("student list NAME, %d fields, %d rows; best of %d runs\n", int(d.fields.size()), n, runs);
    std::printf("%-40s %10s %10s %8s\n", "", "raw s", "layer s", "ratio");
    std::printf("%-40s %10.3f %10.3f %8.2f\n", "addNew/update, one transaction", rawIns, layerIns, layerIns / rawIns);
    std::printf("%-40s %10.3f %10.3f %8.2f\n", "walk, every field read", rawWlk, layerWlk, layerWlk / rawWlk);
    std::printf("%-40s %10.3f %10.3f %8.2f\n", qPrintable(QStringLiteral("%1 rows, a commit per row").arg(single)),
                rawAuto, layerAuto, layerAuto / rawAuto);
    // The goal covers only the one-transaction insert and the walk; the per-row-commit figure is
    // printed for information. The program exits with 0 whether or not the goal is met.
    const bool ok = layerIns / rawIns <= 1.5 && layerWlk / rawWlk <= 1.5;
    std::printf("goal (within 1.5x for adding and walking): %s\n", ok ? "met" : "NOT met");
    return 0;
}
