// What the benchmarks' plain SQLite floors share: statements run and
// prepared, each failure told on stderr with SQLite's reason and ending the
// benchmark (a floor that did not do its work has no figure), and a value
// read back with its type, for the checks that a floor wrote what ours did.
#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace zan::bench {

// Ends the benchmark when `rc` is a failure, naming `what`.
inline void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Runs the statements of `sql`.
inline void exec(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sql: %s\n  in: %s\n", err ? err : "?", qPrintable(sql.left(300)));
        sqlite3_free(err);
        std::exit(1);
    }
}

inline sqlite3_stmt* prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sql: %s\n  in: %s\n", sqlite3_errmsg(db), qPrintable(sql.left(300)));
        std::exit(1);
    }
    return st;
}

// Column `i` of the current row as "<type>:<text>": its storage type (read
// before any conversion) and its bytes as text.
inline QByteArray typedText(sqlite3_stmt* q, int i)
{
    const int type = sqlite3_column_type(q, i);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
    return QByteArray::number(type) + ':' + QByteArray(text ? text : "", sqlite3_column_bytes(q, i));
}

}  // namespace zan::bench
