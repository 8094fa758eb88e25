// Database handles: SQL with bound values, transactions as nested
// savepoints, and the file operations that replace a database file only by
// renaming a finished temporary file into place.
#include "platform/db/internal.h"

#include "platform/win/fileset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace zan::db {

using namespace detail;

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database() = default;

namespace {

// A file is not replaced under a transaction that is still open on it.
void refuseOpenTransaction(const QString& path)
{
    if (auto conn = findConnection(path); conn && conn->depth > 0)
        throw Error(ErrorKind::InvalidState, QStringLiteral("a transaction is open on the file"), path);
}

QString firstWord(const QString& sql)
{
    for (const Token& t : tokenize(sql))
        if (t.kind != Token::Comment)
            return t.kind == Token::Word ? t.text.toUpper() : QString();
    return QString();
}

// The two files of a copy as absolute paths: FileNotFound when src does not
// exist, InvalidState when a transaction is open on either; false when both
// name one file, which leaves nothing to do.
bool twoFiles(const QString& srcNative, const QString& dstNative, QString& src, QString& dst)
{
    src = QDir::cleanPath(QFileInfo(srcNative).absoluteFilePath());
    dst = QDir::cleanPath(QFileInfo(dstNative).absoluteFilePath());
    if (!QFileInfo(src).isFile())
        throw Error(ErrorKind::FileNotFound, QStringLiteral("no such file"), src);
    if (registryKey(src) == registryKey(dst))
        return false;
    refuseOpenTransaction(src);
    refuseOpenTransaction(dst);
    return true;
}

// Why `file` is not a whole database holding the tables asked for, naming
// `named` (the file it was made from); nothing when it is sound.  The
// engine's quick check reads every page of every table and index and checks
// their structure; the CHECK rules of the fields are left out, since every
// row passed them when it was written and a copy does not change a value.
std::optional<Error> problemWith(const QString& file, const QString& named, const QStringList& requiredTables)
{
    sqlite3* check = nullptr;
    QString problem;
    QStringList tables;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &check, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        problem = QString::fromUtf8(sqlite3_errmsg(check));
    } else {
        // Room for every page: the check reads each one once.
        sqlite3_exec(check, "PRAGMA ignore_check_constraints = ON; PRAGMA cache_size = -65536", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(check, "PRAGMA quick_check(1)", -1, &st, nullptr) != SQLITE_OK
            || sqlite3_step(st) != SQLITE_ROW) {
            problem = QString::fromUtf8(sqlite3_errmsg(check));
        } else if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                   QByteArray(text ? text : "") != "ok") {
            problem = QString::fromUtf8(text ? text : "integrity check failed");
        }
        sqlite3_finalize(st);
        st = nullptr;
        if (problem.isEmpty()
            && sqlite3_prepare_v2(check, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &st, nullptr)
                   == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(check);
    if (!problem.isEmpty())
        return Error(ErrorKind::OpenFailed, problem, named);
    for (const QString& table : requiredTables) {
        if (!tables.contains(table.toLower()))
            return Error(ErrorKind::NoSuchTable, QStringLiteral("no such table: %1").arg(table), named, table);
    }
    return std::nullopt;
}

// Waits until the disk holds the file's bytes.
bool syncToDisk(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

bool renamed(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

namespace detail {

// A name beside `target` for a file being made, unique and hidden.
QString tempBeside(const QString& target)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.%1.%2.tmp")
                                   .arg(fi.fileName())
                                   .arg(QRandomGenerator::global()->generate64(), 0, 36);
}

// Replaces dst by the finished file tmp in one step (rename is atomic within
// a folder); tmp is removed when that fails.
void renameInto(const QString& tmp, const QString& dst)
{
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dst).constData()) != 0) {
        QFile::remove(tmp);
        throw Error(ErrorKind::IoError, QStringLiteral("cannot rename %1 to %2").arg(tmp, dst), dst);
    }
}

}  // namespace detail

// ---------------------------------------------------------------- opening

std::shared_ptr<Database> Database::open(const QString& nativePath, Mode mode)
{
    auto conn = connectionFor(nativePath, true);
    std::shared_ptr<Database> db(new Database());
    db->d->conn = conn;
    db->d->path = conn->path;
    db->d->readOnly = mode == Mode::ReadOnly || conn->readOnlyFile;
    return db;
}

std::shared_ptr<Database> Database::create(const QString& nativePath)
{
    const QString abs = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
    if (QFileInfo::exists(abs))
        throw Error(ErrorKind::IoError, QStringLiteral("the file exists already"), abs);
    if (!QFileInfo(QFileInfo(abs).absolutePath()).isDir())
        throw Error(ErrorKind::IoError, QStringLiteral("no such folder"), abs);
    const QString tmp = tempBeside(abs);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(tmp).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);  // writes the header
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        QFile::remove(tmp);
        throw Error(ErrorKind::IoError, QString::fromUtf8(sqlite3_errstr(rc)), abs);
    }
    if (!QFile::rename(tmp, abs)) {  // refuses to replace a file made meanwhile
        QFile::remove(tmp);
        throw Error(ErrorKind::IoError, QStringLiteral("the file exists already"), abs);
    }
    return open(abs);
}

void Database::release(const QString& nativePath)
{
    while (auto c = findConnection(nativePath))
        c->close();
}

void Database::compactDatabase(const QString& srcNative, const QString& dstNative)
{
    const QString src = QDir::cleanPath(QFileInfo(srcNative).absoluteFilePath());
    const QString dst = QDir::cleanPath(QFileInfo(dstNative).absoluteFilePath());
    if (!QFileInfo(src).isFile())
        throw Error(ErrorKind::FileNotFound, QStringLiteral("no such file"), src);
    refuseOpenTransaction(src);
    refuseOpenTransaction(dst);
    auto conn = findConnection(src);
    if (!conn)
        conn = connectionFor(src, true);
    const QString tmp = tempBeside(dst);
    try {
        Stmt s = conn->prepare(QStringLiteral("VACUUM INTO ?1"));
        bindValue(s.get(), 1, Value(tmp));
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_DONE)
            conn->fail(rc);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    conn.reset();
    // The copy must read back whole before it takes the place of a file.  A
    // new file takes nobody's place: it is checked where it is put later
    // (replaceDatabase), not twice.
    if (QFileInfo::exists(dst) && problemWith(tmp, src, {})) {
        QFile::remove(tmp);
        throw Error(ErrorKind::IoError, QStringLiteral("the compacted copy does not read back"), dst);
    }
    release(dst);
    renameInto(tmp, dst);
}

void Database::copyFile(const QString& srcNative, const QString& dstNative)
{
    QString src, dst;
    if (!twoFiles(srcNative, dstNative, src, dst))
        return;
    const QString tmp = tempBeside(dst);
    if (!QFile::copy(src, tmp)) {
        QFile::remove(tmp);
        throw Error(ErrorKind::IoError, QStringLiteral("cannot copy %1").arg(src), dst);
    }
    release(dst);
    renameInto(tmp, dst);
}

void Database::replaceDatabase(const QString& srcNative, const QString& dstNative, const QStringList& requiredTables)
{
    QString src, dst;
    if (!twoFiles(srcNative, dstNative, src, dst))
        return;
    release(src);

    // Beside dst under a temporary name: moved there when both lie on one
    // file system, copied otherwise.
    const QString tmp = tempBeside(dst);
    bool moved = renamed(src, tmp);
    if (moved && !syncToDisk(tmp)) {
        renamed(tmp, src);
        throw Error(ErrorKind::IoError, QStringLiteral("cannot flush %1 to the disk").arg(src), dst);
    }
    QString reason;
    if (!moved && !zan::win::copyToDisk(src, tmp, &reason))
        throw Error(ErrorKind::IoError, QStringLiteral("cannot write a copy of %1: %2").arg(src, reason), dst);
    // On failure src is where it was and no temporary file is left.
    auto putBack = [&] {
        if (!moved || !renamed(tmp, src))
            QFile::remove(tmp);
    };
    if (std::optional<Error> problem = problemWith(tmp, src, requiredTables)) {
        putBack();
        throw *problem;
    }

    release(dst);
    // No other program may be writing to the file while it is replaced: an
    // exclusive lock says so, and a journal a crashed writer left is rolled
    // back (and removed) on the way, so it cannot touch the new file.
    sqlite3* lock = nullptr;
    if (QFileInfo(dst).isFile()) {
        int rc = sqlite3_open_v2(QFile::encodeName(dst).constData(), &lock, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(lock, 1000);
            rc = sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        }
        if ((rc & 0xff) == SQLITE_BUSY) {
            sqlite3_close_v2(lock);
            putBack();
            throw Error(ErrorKind::FileInUse, QStringLiteral("the file is locked by another program"), dst);
        }
        // A file that is no database (or cannot be written) is replaced all
        // the same: the copy is sound, and that is what the caller asked for.
    }
    const bool done = renamed(tmp, dst);
    sqlite3_close_v2(lock);  // ends the lock on the replaced file
    if (!done) {
        putBack();
        throw Error(ErrorKind::IoError, QStringLiteral("cannot rename %1 to %2").arg(tmp, dst), dst);
    }
    if (!moved)
        QFile::remove(src);
}

// ---------------------------------------------------------------- handle

const QString& Database::path() const
{
    return d->path;
}

bool Database::isOpen() const
{
    return d->conn && d->conn->isOpen();
}

bool Database::readOnly() const
{
    return d->readOnly;
}

sqlite3* Database::handle() const
{
    return d->conn ? d->conn->db : nullptr;
}

QString Database::quoteId(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// ---------------------------------------------------------------- SQL

int Database::execute(const QString& sql, const QList<Value>& params)
{
    auto conn = d->live();
    const QString word = firstWord(sql);
    if (word == QLatin1String("BEGIN") || word == QLatin1String("COMMIT") || word == QLatin1String("END")
        || word == QLatin1String("ROLLBACK") || word == QLatin1String("SAVEPOINT") || word == QLatin1String("RELEASE"))
        throw Error(ErrorKind::InvalidState, QStringLiteral("transactions go through beginTrans/commitTrans/rollback"),
                    d->path);
    Stmt s = conn->prepare(sql);
    const bool writes = !sqlite3_stmt_readonly(s.get());
    if (writes && d->readOnly)
        throw Error(ErrorKind::NotUpdatable, QStringLiteral("the database is open read-only"), d->path);
    bindAll(*conn, s.get(), params);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    }
    if (writes) {
        conn->dataChanged();
        if (word == QLatin1String("CREATE") || word == QLatin1String("DROP") || word == QLatin1String("ALTER"))
            conn->schemaChanged();
    }
    if (rc != SQLITE_DONE) {
        const Error e = conn->error(rc);
        s.reset();
        conn->syncDepth();
        throw e;
    }
    return writes ? sqlite3_changes(conn->db) : 0;
}

Value Database::scalar(const QString& sql, const QList<Value>& params)
{
    auto conn = d->live();
    Stmt s = conn->prepare(sql);
    if (!sqlite3_stmt_readonly(s.get()))
        throw Error(ErrorKind::InvalidState, QStringLiteral("scalar() reads; use execute() to write"), d->path);
    bindAll(*conn, s.get(), params);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW)
        return columnValue(s.get(), 0);
    if (rc != SQLITE_DONE) {
        const Error e = conn->error(rc);
        s.reset();
        throw e;
    }
    return Value();
}

// ---------------------------------------------------------------- transactions

void Database::beginTrans()
{
    auto conn = d->live();
    conn->syncDepth();
    if (conn->depth == 0)
        conn->exec(QStringLiteral("BEGIN"));
    else
        conn->exec(QStringLiteral("SAVEPOINT zan_%1").arg(conn->depth));
    ++conn->depth;
    conn->assertDepth();
}

void Database::commitTrans()
{
    auto conn = d->live();
    conn->syncDepth();
    if (conn->depth == 0)
        throw Error(ErrorKind::InvalidState, QStringLiteral("commit without a transaction"), d->path);
    if (conn->depth == 1)
        conn->exec(QStringLiteral("COMMIT"));
    else
        conn->exec(QStringLiteral("RELEASE zan_%1").arg(conn->depth - 1));
    --conn->depth;
    conn->assertDepth();
}

void Database::rollback()
{
    auto conn = d->live();
    conn->syncDepth();
    if (conn->depth == 0)
        throw Error(ErrorKind::InvalidState, QStringLiteral("rollback without a transaction"), d->path);
    if (conn->depth == 1) {
        conn->exec(QStringLiteral("ROLLBACK"));
    } else {
        conn->exec(QStringLiteral("ROLLBACK TO zan_%1").arg(conn->depth - 1));
        conn->exec(QStringLiteral("RELEASE zan_%1").arg(conn->depth - 1));
    }
    --conn->depth;
    conn->assertDepth();
    conn->schemaChanged();  // rows and tables may be back as they were
}

int Database::transactionDepth() const
{
    if (!isOpen())
        return 0;
    d->conn->syncDepth();
    return d->conn->depth;
}

Transaction::Transaction(Database& db) : m_db(db)
{
    m_db.beginTrans();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            if (m_db.isOpen() && m_db.transactionDepth() > 0)
                m_db.rollback();
        } catch (...) {
            // the connection is gone or the engine ended the transaction itself
        }
    }
}

void Transaction::commit()
{
    m_db.commitTrans();
    m_done = true;
}

}  // namespace zan::db
