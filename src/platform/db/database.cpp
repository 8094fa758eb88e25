// Database handles: SQL with bound values, transactions as nested
// savepoints, and the file operations that replace a database file only by
// renaming a finished temporary file into place.
#include "platform/db/internal.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

// An IoError for a file operation that failed, with its Arabic reason.
Error fileError(const QString& file, const QString& reason)
{
    Error e(ErrorKind::IoError, reason, file);
    e.setArabicText(reason);
    return e;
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

// Waits until the disk holds the file's bytes: 0, or the system's cause.
int syncToDisk(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return errno ? errno : EIO;
    return ::fsync(f.handle()) == 0 ? 0 : errno;
}

// A rename through the file seam: 0, or the system's cause.
int renamed(const QString& from, const QString& to)
{
    if (const int err = win::fileFault(win::FileOp::Rename, from))
        return err;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

}  // namespace

namespace detail {

// What execute() needs to know of a statement's text, worked out once per
// text: a reused statement (the same INSERT for thousands of rows) is not
// read again.
int Connection::kindOf(const QString& sql)
{
    const auto it = kinds.constFind(sql);
    if (it != kinds.constEnd())
        return *it;
    const QString word = firstWord(sql);
    int kind = 0;
    if (word == QLatin1String("BEGIN") || word == QLatin1String("COMMIT") || word == QLatin1String("END")
        || word == QLatin1String("ROLLBACK") || word == QLatin1String("SAVEPOINT") || word == QLatin1String("RELEASE"))
        kind = TransactionControl;
    else if (word == QLatin1String("CREATE") || word == QLatin1String("DROP") || word == QLatin1String("ALTER"))
        kind = SchemaChange;
    if (kinds.size() >= 256)
        kinds.clear();
    kinds.insert(sql, kind);
    return kind;
}

}  // namespace detail

namespace detail {

// A name beside `target` for a file being made, unique and hidden; what a
// killed write of the same file left there goes first.
QString tempBeside(const QString& target)
{
    win::removeLeftoversOf(target);
    return win::hiddenNameBeside(target, QStringLiteral("tmp"));
}

// Replaces dst by the finished file tmp in one step (rename is atomic within
// a folder); tmp is removed when that fails.
void renameInto(const QString& tmp, const QString& dst)
{
    int err = win::fileFault(win::FileOp::Rename, dst);
    if (!err && std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dst).constData()) != 0)
        err = errno;
    if (err) {
        QFile::remove(tmp);
        throw fileError(dst, win::ioFailure(QStringLiteral("تعذر وضع الملف في مكانه"), dst, err));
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
    const QString what = QStringLiteral("تعذر انشاء قاعدة البيانات");
    if (QFileInfo::exists(abs))
        throw fileError(abs, win::ioFailure(what, abs, EEXIST));
    if (!QFileInfo(QFileInfo(abs).absolutePath()).isDir())
        throw fileError(abs, win::ioFailure(what, abs, ENOENT));
    const QString tmp = tempBeside(abs);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(tmp).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);  // writes the header
    // The system's own cause, asked before the handle goes.
    const int sys = db ? sqlite3_system_errno(db) : 0;
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        QFile::remove(tmp);
        Error e(ErrorKind::IoError, QString::fromUtf8(sqlite3_errstr(rc)), abs);
        e.setEngineCode(rc);
        e.setSystemError((rc & 0xff) == SQLITE_FULL ? ENOSPC : sys ? sys : EIO);
        throw e;
    }
    QString reason;
    if (!win::renamePath(tmp, abs, &reason)) {  // refuses to replace a file made meanwhile
        QFile::remove(tmp);
        throw fileError(abs, reason);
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
    auto dropTmp = [&tmp] {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
    };
    try {
        Stmt s = conn->prepare(QStringLiteral("VACUUM INTO ?1"));
        bindValue(s.get(), 1, Value(tmp));
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_DONE)
            conn->fail(rc);
    } catch (const Error& e) {
        dropTmp();
        // Reading the source is the source's failure; writing the copy (a
        // full disk, a folder that refuses it) is the copy's, and names it.
        const int ext = e.engineCode();
        const bool reading = ext == SQLITE_IOERR_READ || ext == SQLITE_IOERR_SHORT_READ;
        const bool writing = !reading
                             && ((ext & 0xff) == SQLITE_FULL || (ext & 0xff) == SQLITE_IOERR
                                 || (ext & 0xff) == SQLITE_CANTOPEN || (ext & 0xff) == SQLITE_READONLY);
        if (!writing)
            throw;
        Error copy = fileError(dst, win::ioFailure(QStringLiteral("تعذرت كتابة النسخة المضغوطة"), dst,
                                                   e.systemError() ? e.systemError() : EIO));
        copy.setSystemError(e.systemError());
        copy.setEngineCode(ext);
        throw copy;
    } catch (...) {
        dropTmp();
        throw;
    }
    conn.reset();
    // The copy must read back whole before it takes the place of a file.  A
    // new file takes nobody's place: it is checked where it is put later
    // (replaceDatabase), not twice.
    if (QFileInfo::exists(dst) && problemWith(tmp, src, {})) {
        QFile::remove(tmp);
        throw fileError(dst, QStringLiteral("لم تقرأ النسخة المضغوطة من قاعدة البيانات كاملة، فلم تستبدل بها ")
                                 + win::quotedPath(dst));
    }
    release(dst);
    renameInto(tmp, dst);
}

void Database::copyFile(const QString& srcNative, const QString& dstNative, bool sync)
{
    QString src, dst;
    if (!twoFiles(srcNative, dstNative, src, dst))
        return;
    release(dst);
    QString reason;
    if (!win::copyFile(src, dst, &reason, sync))
        throw fileError(dst, reason);
}

void Database::replaceDatabase(const QString& srcNative, const QString& dstNative, const QStringList& requiredTables)
{
    QString src, dst;
    if (!twoFiles(srcNative, dstNative, src, dst))
        return;
    release(src);

    // Beside dst under a temporary name: moved there when both lie on one
    // file system, copied otherwise.  Every failure names the file it
    // concerns and the system's cause (a full disk reads as a full disk).
    const QString tmp = tempBeside(dst);
    auto failed = [&](const QString& what, const QString& file, int err) {
        Error e = fileError(dst, win::ioFailure(what, file, err));
        e.setSystemError(err);
        return e;
    };
    const bool moved = renamed(src, tmp) == 0;
    if (moved) {
        if (const int err = syncToDisk(tmp)) {
            renamed(tmp, src);
            throw failed(QStringLiteral("تعذر حفظ النسخة المضغوطة على القرص بجانب"), dst, err);
        }
    } else {
        win::CopyFailure why;
        if (!win::copyToNewFile(src, tmp, nullptr, true, &why)) {
            throw why.inSource ? failed(QStringLiteral("تعذرت قراءة النسخة المضغوطة"), src, why.cause)
                               : failed(QStringLiteral("تعذرت كتابة النسخة المضغوطة %1 بجانب").arg(win::quotedPath(src)),
                                        dst, why.cause);
        }
    }
    // On failure src is where it was and no temporary file is left.
    auto putBack = [&] {
        if (!moved || renamed(tmp, src) != 0)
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
    const int err = renamed(tmp, dst);
    sqlite3_close_v2(lock);  // ends the lock on the replaced file
    if (err) {
        putBack();
        throw failed(QStringLiteral("تعذر وضع النسخة المضغوطة مكان"), dst, err);
    }
    if (!moved)
        win::removeFile(src);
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
    const int kind = conn->kindOf(sql);
    if (kind == Connection::TransactionControl)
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
        if (kind == Connection::SchemaChange)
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

qint64 Database::lastInsertRowid() const
{
    return qint64(sqlite3_last_insert_rowid(d->live()->db));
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
    if (conn->depth == 1) {
        // The step that makes the writes the file's: the file seam may
        // refuse it, as a full disk would.
        if (const int err = win::fileFault(win::FileOp::Commit, d->path)) {
            Error e(ErrorKind::IoError, QStringLiteral("commit refused"), d->path);
            e.setSystemError(err);
            throw e;
        }
        conn->exec(QStringLiteral("COMMIT"));
    } else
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
