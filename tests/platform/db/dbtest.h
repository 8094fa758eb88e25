// Helpers of the database layer's tests: fixtures made from schema text on
// real files, and checks that a refused write left the file as it was.
#pragma once

#include "platform/db/db.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

namespace dbtest {

inline const char* kindName(zan::db::ErrorKind k)
{
    using K = zan::db::ErrorKind;
    switch (k) {
    case K::FileNotFound: return "FileNotFound";
    case K::OpenFailed: return "OpenFailed";
    case K::NoSuchTable: return "NoSuchTable";
    case K::NoSuchField: return "NoSuchField";
    case K::NoCurrentRecord: return "NoCurrentRecord";
    case K::DuplicateKey: return "DuplicateKey";
    case K::ConversionError: return "ConversionError";
    case K::TextTooLong: return "TextTooLong";
    case K::NotUpdatable: return "NotUpdatable";
    case K::InvalidState: return "InvalidState";
    case K::SqlError: return "SqlError";
    case K::IoError: return "IoError";
    case K::ValueRequired: return "ValueRequired";
    case K::DatabaseClosed: return "DatabaseClosed";
    case K::FileInUse: return "FileInUse";
    }
    return "?";
}

// The bytes of a file, to show that nothing was written.
inline QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

inline QString build(const QString& dir, const QString& name, const QString& schemaSql)
{
    const QString path = dir + QLatin1Char('/') + name;
    zan::db::Database::buildFromSchema(schemaSql, path);
    return path;
}

inline int rows(zan::db::Database& db, const QString& table)
{
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM ") + zan::db::Database::quoteId(table)).toInt());
}

// A database file made from schema text in a folder of its own, opened;
// a test's init() makes it and cleanup() lets go of it.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::shared_ptr<zan::db::Database> db;

    void make(const QString& name, const char* schemaSql)
    {
        dir = std::make_unique<QTemporaryDir>();
        path = build(dir->path(), name, QString::fromUtf8(schemaSql));
        db = zan::db::Database::open(path);
    }
    void drop()
    {
        db.reset();
        zan::db::Database::release(path);
        dir.reset();
    }
};

}  // namespace dbtest

// Runs expr and checks that it throws zan::db::Error of the given kind.
#define EXPECT_DB_ERROR(expr, expected)                                                                   \
    do {                                                                                                  \
        bool thrown_ = false;                                                                             \
        try {                                                                                             \
            expr;                                                                                         \
        } catch (const zan::db::Error& e_) {                                                              \
            thrown_ = true;                                                                               \
            QCOMPARE(QByteArray(dbtest::kindName(e_.kind())), QByteArray(dbtest::kindName(expected)));    \
        }                                                                                                 \
        QVERIFY2(thrown_, "no error from: " #expr);                                                       \
    } while (0)
