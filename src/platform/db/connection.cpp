// One SQLite connection per database file, shared by every handle on it.
//
// The registry holds connections weakly: a file stays open while a handle,
// recordset or binding holds it, and closes with the last of them, as Jet
// closed a database with its last user.  A connection whose file was replaced
// or removed behind its back is never handed out again: open() checks the
// file's identity and starts afresh when it changed.
//
// Files stay in rollback-journal mode, so that a database at rest is always
// one complete file: the program copies database files as plain files.
#include "platform/db/internal.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

#include <cmath>

namespace zan::db::detail {

namespace {

// Registry value: a weak reference, so the registry alone never keeps a connection open, plus the
// device and inode the file had when it was opened, which connectionFor compares with the file now
// at the path.
struct Entry {
    std::weak_ptr<Connection> conn;
    dev_t dev = 0;
    ino_t ino = 0;
};

// Keyed by registryKey; connectionFor inserts entries and close() erases them.
QHash<QString, Entry>& registry()
{
    // Never destroyed: a handle held by a static object may close its
    // connection after every other static is gone.
    static auto* r = new QHash<QString, Entry>();
    return *r;
}

// Fills dev and ino from stat of the path in the platform's file name encoding. Returns false,
// leaving both untouched, when stat fails, for example when the file does not exist yet.
bool fileIdentity(const QString& path, dev_t& dev, ino_t& ino)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    dev = st.st_dev;
    ino = st.st_ino;
    return true;
}

// Upper bound on the statements parked in one connection's idle cache, counted over all SQL texts
// together; once idleCount reaches it, release() finalizes instead of parking.
constexpr int kMaxIdle = 96;

}  // namespace

// canonicalFilePath resolves links but is empty for a file that does not exist yet, so such a file
// is keyed by its cleaned absolute path instead: "/data/x/../b.db" becomes "/data/b.db".
QString registryKey(const QString& nativePath)
{
    const QFileInfo fi(nativePath);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

// ---------------------------------------------------------------- statements

Stmt::Stmt(std::shared_ptr<Connection> conn, sqlite3_stmt* h, QString sql)
    : m_conn(std::move(conn)), m_h(h), m_sql(std::move(sql))
{
}

// Hands the engine statement back to the connection's cache or finalizes it.
Stmt::~Stmt()
{
    release();
}

// The source's handle is nulled so that only one Stmt ever parks or finalizes it.
Stmt::Stmt(Stmt&& o) noexcept : m_conn(std::move(o.m_conn)), m_h(o.m_h), m_sql(std::move(o.m_sql))
{
    o.m_h = nullptr;
}

Stmt& Stmt::operator=(Stmt&& o) noexcept
{
    // Without this guard a self-move would park the handle and then keep it as well.
    if (this != &o) {
        // The handle held so far goes back first, before o's is taken over.
        release();
        m_conn = std::move(o.m_conn);
        m_h = o.m_h;
        m_sql = std::move(o.m_sql);
        o.m_h = nullptr;
    }
    return *this;
}

// Leaves the handle with its holder but ready to run again. Bindings are cleared so values from
// the last run cannot carry into the next. It does nothing on a moved-from Stmt.
void Stmt::reset()
{
    if (m_h) {
        sqlite3_reset(m_h);
        sqlite3_clear_bindings(m_h);
        Q_ASSERT(!sqlite3_stmt_busy(m_h));
    }
}

void Stmt::release()
{
    if (!m_h)
        return;
    // A closed connection has already emptied its cache, so a handle parked there now would never
    // be finalized; it is finalized at once instead.
    if (m_conn && m_conn->isOpen() && m_conn->idleCount < kMaxIdle) {
        // Its last run's outcome was its holder's to check; the cache keeps
        // only statements that are reset and unbound.
        sqlite3_reset(m_h);
        sqlite3_clear_bindings(m_h);
        Q_ASSERT(!sqlite3_stmt_busy(m_h));
        // idle maps each SQL text to a stack of ready handles; prepare() pops from the back.
        m_conn->idle[m_sql].push_back(m_h);
        ++m_conn->idleCount;
    } else {
        sqlite3_finalize(m_h);
    }
    m_h = nullptr;
    // Dropping the reference last lets the connection go if this statement was its final holder.
    m_conn.reset();
}

// ---------------------------------------------------------------- connection

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    // Closing twice is harmless: the second call finds db null and returns.
    if (!db)
        return;
    // Cached statements must be finalized before sqlite3_close_v2 so the connection can close at
    // once rather than linger.
    for (auto& list : idle)
        for (sqlite3_stmt* s : list)
            sqlite3_finalize(s);
    idle.clear();
    idleCount = 0;
    metas.clear();
    // Statements still held by recordsets are finalized by them; the engine
    // keeps the connection as a zombie until then and closes it after.
    [[maybe_unused]] const int rc = sqlite3_close_v2(db);
    Q_ASSERT(rc == SQLITE_OK);
    db = nullptr;
    depth = 0;
    // Bumped so that anything comparing a saved dataSerial sees a change.
    ++dataSerial;
    auto& r = registry();
    auto it = r.find(key);
    if (it != r.end()) {
        auto held = it->conn.lock();
        // The entry is erased only when it still points at this connection or at none. A newer
        // connection that connectionFor registered under the same key stays. Called from the
        // destructor, lock() already yields null, so the entry goes.
        if (!held || held.get() == this)
            r.erase(it);
    }
}

void Connection::check(const QString& table) const
{
    // The table is named in the error so the caller learns what was being reached.
    if (!db)
        throw Error(ErrorKind::DatabaseClosed, QStringLiteral("the database was closed or released"), path, table);
}

Stmt Connection::prepare(const QString& sql, const QString& table)
{
    check(table);
    // The identical SQL text reuses a parked handle and is not compiled again.
    auto it = idle.find(sql);
    if (it != idle.end() && !it->empty()) {
        sqlite3_stmt* h = it->back();
        it->pop_back();
        --idleCount;
        Q_ASSERT(!sqlite3_stmt_busy(h));
        return Stmt(shared_from_this(), h, sql);
    }
    sqlite3_stmt* h = nullptr;
    const void* tail = nullptr;
    // The length is in bytes: UTF-16 units times two. PERSISTENT tells the engine the statement
    // will be kept and reused.
    const int rc = sqlite3_prepare16_v3(db, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                        SQLITE_PREPARE_PERSISTENT, &h, &tail);
    if (rc != SQLITE_OK) {
        // Finalizing a null handle is a no-op, so this is harmless when preparation produced none.
        sqlite3_finalize(h);
        fail(rc, table);
    }
    // A text of only whitespace or comments prepares to no statement.
    if (!h)
        throw Error(ErrorKind::SqlError, QStringLiteral("empty statement"), path, table);
    // tail points past the first statement. Anything after it but comments and semicolons is a
    // second statement and is refused: "SELECT 1; -- end" passes, but "SELECT 1; SELECT 2" throws.
    if (tail) {
        // The units consumed, counted in UTF-16 as QString stores them, serve as the index for
        // mid().
        const int used = int(static_cast<const char16_t*>(tail) - reinterpret_cast<const char16_t*>(sql.utf16()));
        for (const Token& t : tokenize(sql.mid(used))) {
            if (t.kind != Token::Comment && t.text != QLatin1String(";")) {
                sqlite3_finalize(h);
                throw Error(ErrorKind::SqlError, QStringLiteral("one statement at a time: %1").arg(sql), path, table);
            }
        }
    }
    return Stmt(shared_from_this(), h, sql);
}

namespace {

// The typed error of an engine failure, before its codes are attached.
Error typedError(sqlite3* db, const QString& path, int rc, const QString& table, const QString& field)
{
    // The extended code tells constraint kinds apart. Without a connection only rc is known.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The caller's table and field win; parsing the message only fills in those left empty.
    QString t = table, f = field;
    // "UNIQUE constraint failed: NAME.اسم الطالب", "... column NAME.x"
    auto placeFrom = [&](const QString& afterColon) {
        // Only the first "table.column" of a list counts, split at its first dot: "UNIQUE
        // constraint failed: T.a, T.b" gives table T and field a.
        const QString first = afterColon.section(QLatin1String(", "), 0, 0).trimmed();
        const int dot = first.indexOf(QLatin1Char('.'));
        // A name with no dot, or one starting with a dot, fills in neither.
        if (dot > 0) {
            if (t.isEmpty())
                t = first.left(dot);
            if (f.isEmpty())
                f = first.mid(dot + 1);
        }
    };
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        placeFrom(msg.section(QLatin1String(": "), 1));
        return Error(ErrorKind::DuplicateKey, msg, path, t, f);
    case SQLITE_CONSTRAINT_NOTNULL:
        placeFrom(msg.section(QLatin1String(": "), 1));
        return Error(ErrorKind::ValueRequired, msg, path, t, f);
    case SQLITE_CONSTRAINT_DATATYPE:
        // The text after the last " column " names the place: "cannot store TEXT value in INTEGER
        // column T.n" gives T and n.
        placeFrom(msg.section(QLatin1String(" column "), -1));
        return Error(ErrorKind::ConversionError, msg, path, t, f);
    case SQLITE_CONSTRAINT_CHECK: {
        // A CHECK constraint named "kind:field" picks the error kind: "size:Name" gives
        // TextTooLong for the field Name. A name of any other kind gives a plain SqlError.
        const QString name = msg.section(QLatin1String(": "), 1);
        const QString what = name.section(QLatin1Char(':'), 0, 0);
        if (f.isEmpty())
            f = name.section(QLatin1Char(':'), 1);
        if (what == QLatin1String("size"))
            return Error(ErrorKind::TextTooLong, msg, path, t, f);
        if (what == QLatin1String("range"))
            return Error(ErrorKind::ConversionError, msg, path, t, f);
        if (what == QLatin1String("empty"))
            return Error(ErrorKind::ValueRequired, msg, path, t, f);
        return Error(ErrorKind::SqlError, msg, path, t, field);
    }
    default:
        break;
    }
    // Masking with 0xff reduces an extended code to its primary code, so every IOERR subcode maps
    // the same way.
    switch (ext & 0xff) {
    case SQLITE_READONLY:
        return Error(ErrorKind::NotUpdatable, msg, path, t, f);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
        return Error(ErrorKind::OpenFailed, msg, path, t, f);
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return Error(ErrorKind::IoError, msg, path, t, f);
    case SQLITE_BUSY:
        return Error(ErrorKind::FileInUse, msg, path, t, f);
    default:
        break;
    }
    // "no such table: " is 15 characters, and a leading "main." (5 characters) is stripped. The
    // parsed name is used only when the caller named no table.
    if (msg.startsWith(QLatin1String("no such table: "))) {
        QString name = msg.mid(15);
        if (name.startsWith(QLatin1String("main.")))
            name = name.mid(5);
        return Error(ErrorKind::NoSuchTable, msg, path, t.isEmpty() ? name : t, f);
    }
    // 16 characters are skipped, the length of "no such column: ".
    if (msg.startsWith(QLatin1String("no such column: ")))
        return Error(ErrorKind::NoSuchField, msg, path, t, f.isEmpty() ? msg.mid(16) : f);
    // A message from a function starting with these prefixes is typed as a failed conversion.
    if (msg.startsWith(QLatin1String("CSng: ")) || msg.startsWith(QLatin1String("Val: ")))
        return Error(ErrorKind::ConversionError, msg, path, t, f);
    return Error(ErrorKind::SqlError, msg, path, t, f);
}

}  // namespace

// The typed error gets the extended engine code. For file-level failures it also gets the system
// errno, and a full disk is always reported as ENOSPC. An errno of 0 is not attached.
Error Connection::error(int rc, const QString& table, const QString& field) const
{
    Error e = typedError(db, path, rc, table, field);
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    e.setEngineCode(ext);
    int sys = db ? sqlite3_system_errno(db) : 0;
    if ((ext & 0xff) == SQLITE_FULL)
        sys = ENOSPC;
    if (sys && ((ext & 0xff) == SQLITE_FULL || (ext & 0xff) == SQLITE_IOERR || (ext & 0xff) == SQLITE_CANTOPEN
                || (ext & 0xff) == SQLITE_READONLY))
        e.setSystemError(sys);
    return e;
}

void Connection::fail(int rc, const QString& table, const QString& field) const
{
    // Never returns normally.
    throw error(rc, table, field);
}

// Returns true for each row and false once the statement is done. Any other code throws, naming
// the table.
bool Connection::row(sqlite3_stmt* st, const QString& table) const
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(rc, table);
    return false;
}

void Connection::exec(const QString& sql)
{
    Stmt s = prepare(sql);
    int rc;
    // Rows are stepped through and dropped; only completion matters.
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is read before reset() and syncDepth() touch the connection again. A failure
        // may have made the engine end the transaction itself, so depth is brought back in line.
        const Error e = error(rc);
        s.reset();
        syncDepth();
        throw e;
    }
}

QString Connection::tableName(const QString& anyCase)
{
    // With the ESCAPE clause '_' is literal, so only names starting "sqlite_" are left out;
    // without it '_' would match any character.
    Stmt s = prepare(QStringLiteral("SELECT name FROM sqlite_schema WHERE type IN ('table','view') "
                                    "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' AND name <> 'zan_relations'"));
    QString found;
    while (row(s.get(), anyCase)) {
        const QString n = columnValue(s.get(), 0).toText();
        // An exact match wins at once. Otherwise the first case-insensitive match in schema order
        // is kept, and the result is empty when there is none.
        if (n == anyCase)
            return n;
        if (found.isEmpty() && n.compare(anyCase, Qt::CaseInsensitive) == 0)
            found = n;
    }
    return found;
}

QString Connection::existingTable(const QString& anyCase)
{
    const QString real = tableName(anyCase);
    if (real.isEmpty())
        throw Error(ErrorKind::NoSuchTable, QStringLiteral("no table named %1").arg(anyCase), path, anyCase);
    return real;
}

// The exact-name hash is tried first, then a scan in field order ignoring case. Returns -1 when no
// field matches.
int fieldIndexIn(const QHash<QString, int>& exact, const QList<FieldDef>& fields, const QString& name)
{
    const auto it = exact.constFind(name);
    if (it != exact.constEnd())
        return *it;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TableMeta::fieldIndex(const QString& name) const
{
    return fieldIndexIn(exact, fields, name);
}

std::shared_ptr<const TableMeta> Connection::meta(const QString& table)
{
    check(table);
    // Cached under the lower-cased name, so "Pupils" and "pupils" share one entry until
    // schemaChanged() or close() clears the cache.
    const QString key = table.toLower();
    const auto it = metas.constFind(key);
    if (it != metas.constEnd())
        return *it;
    const QString real = existingTable(table);
    auto m = std::make_shared<TableMeta>();
    m->name = real;
    QString createSql;
    {
        Stmt s = prepare(QStringLiteral("SELECT sql, type FROM sqlite_schema WHERE name = ?1"));
        bindValue(s.get(), 1, Value(real));
        if (row(s.get(), real))
            createSql = columnValue(s.get(), 0).toText();
    }
    // Types marked in the CREATE text take precedence over those derived from the declared type.
    const QHash<QString, JetType> marked = markedTypes(createSql);
    // a STRICT table made elsewhere may give its texts a size by CHECK(length)
    QHash<QString, int> sizes;
    // Length checks are read only when no type is marked. If reading them fails, any partial sizes
    // are dropped.
    if (marked.isEmpty() && !lengthChecks(tokenize(createSql), sizes))
        sizes.clear();
    Stmt s = prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"));
    bindValue(s.get(), 1, Value(real));
    int pkCount = 0, pkColumn = -1;
    QString pkDecl;
    while (row(s.get(), real)) {
        FieldDef f;
        f.name = columnValue(s.get(), 0).toText();
        const QString decl = columnValue(s.get(), 1).toText();
        const auto mt = marked.constFind(f.name.toLower());
        JetType jt = mt != marked.constEnd() ? *mt : typeFromSqliteDecl(decl);
        const int size = sizes.value(f.name.toLower());
        // A column whose declaration yields Memo but whose length check allows 1 to 255 characters
        // becomes Text of that size; a check of 50 gives Text 50.
        if (mt == marked.constEnd() && jt.type == FieldType::Memo && size >= 1 && size <= 255)
            jt = {FieldType::Text, size};
        f.type = jt.type;
        // Only Text fields carry a size; every other type has 0.
        f.size = jt.type == FieldType::Text ? jt.size : 0;
        f.required = columnValue(s.get(), 2).toInt() != 0;
        const Value dflt = columnValue(s.get(), 3);
        if (!dflt.isNull()) {
            bool ok = true;
            f.defaultValue = parseSqlLiteral(dflt.toText(), &ok);
            // A default that is no plain literal has no value known here, so the table is flagged
            // rereadAfterInsert.
            if (!ok)
                m->rereadAfterInsert = true;
        }
        // A zero-length value is allowed unless the CREATE text holds the quoted constraint name
        // "empty:<field>", the rule typedError reports as ValueRequired.
        f.allowZeroLength = !createSql.contains(Database::quoteId(QStringLiteral("empty:") + f.name));
        f.ordinalPosition = m->fields.size();
        // Each primary key column counts once; the index and declaration of the last one seen are
        // kept for the check below.
        if (columnValue(s.get(), 4).toInt() > 0) {
            ++pkCount;
            pkColumn = m->fields.size();
            pkDecl = decl;
        }
        m->fields.append(f);
    }
    if (m->fields.isEmpty())
        throw Error(ErrorKind::NoSuchTable, QStringLiteral("%1 has no fields").arg(real), path, real);
    // The rowid alias (INTEGER PRIMARY KEY) numbers the rows itself: a Counter.
    if (pkCount == 1 && pkDecl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
        // Only a single key column declared exactly INTEGER aliases the rowid; INT does not. The
        // engine assigns its value when none is given, so it is not required.
        m->counter = pkColumn;
        FieldDef& f = m->fields[pkColumn];
        if (f.type == FieldType::Long)
            f.type = FieldType::Counter;
        f.required = false;
    }
    // Built after all fields so each index matches the list order; with duplicate names the later
    // field wins.
    for (int i = 0; i < m->fields.size(); ++i)
        m->exact.insert(m->fields[i].name, i);
    // Picks the first rowid spelling that no ordinary column hides; a counter column is the rowid
    // itself and does not hide it. With all three hidden, the table is refused.
    for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
        if (m->fieldIndex(QLatin1String(candidate)) < 0 || m->counter == m->fieldIndex(QLatin1String(candidate))) {
            m->rowidName = QLatin1String(candidate);
            break;
        }
    }
    if (m->rowidName.isEmpty())
        throw Error(ErrorKind::NotUpdatable, QStringLiteral("fields hide the row id"), path, real);
    metas.insert(key, m);
    return m;
}

// Cached table layouts are dropped and readers see a data change.
void Connection::schemaChanged()
{
    metas.clear();
    ++dataSerial;
}

void Connection::syncDepth()
{
    // The engine back in autocommit while depth is still above 0 means the transaction ended
    // inside the engine, so the count starts over.
    if (db && depth > 0 && sqlite3_get_autocommit(db)) {
        depth = 0;
        ++dataSerial;
    }
    assertDepth();
}

void Connection::assertDepth() const
{
    Q_ASSERT(depth >= 0);
    // Invariant: depth is above 0 exactly when the engine has a transaction open.
    Q_ASSERT(!db || (depth > 0) == (sqlite3_get_autocommit(db) == 0));
}

// ---------------------------------------------------------------- registry

std::shared_ptr<Connection> findConnection(const QString& nativePath)
{
    // A connection is found by its registry key, its stored absolute path, or its own key, and
    // only while it is open. The first match is returned.
    const QString key = registryKey(nativePath);
    const QString abs = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it) {
        auto c = it->conn.lock();
        if (c && c->isOpen() && (it.key() == key || c->path == abs || c->key == key))
            return c;
    }
    return nullptr;
}

std::shared_ptr<Connection> connectionFor(const QString& nativePath, bool mustExist, bool create)
{
    const QFileInfo fi(nativePath);
    const QString abs = QDir::cleanPath(fi.absoluteFilePath());
    if (mustExist && !fi.exists())
        throw Error(ErrorKind::FileNotFound, QStringLiteral("no such file"), abs);
    // An existing path that is no regular file is refused, with EISDIR for a folder and EINVAL
    // otherwise.
    if (fi.exists() && !fi.isFile()) {
        Error e(ErrorKind::OpenFailed, QStringLiteral("not a file"), abs);
        e.setSystemError(fi.isDir() ? EISDIR : EINVAL);
        throw e;
    }
    const QString key = registryKey(nativePath);
    dev_t dev = 0;
    ino_t ino = 0;
    // Without an identity (no file yet) an old entry is never reused.
    const bool known = fileIdentity(abs, dev, ino);
    auto& r = registry();
    auto it = r.find(key);
    if (it != r.end()) {
        auto c = it->conn.lock();
        // Reused only while still open and with the same device and inode as when it was opened.
        if (c && c->isOpen() && known && it->dev == dev && it->ino == ino)
            return c;
        // The file under this name is another one now (replaced or removed
        // without release): the old connection must not serve it.
        if (c)
            c->close();
        r.remove(key);
    }

    auto c = std::make_shared<Connection>();
    c->path = abs;
    c->key = key;
    const QByteArray enc = QFile::encodeName(abs);
    // NOMUTEX drops the per-connection mutex, so a connection must never be used by two threads at
    // once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(enc.constData(), &db, flags, nullptr);
    // When the read-write open fails and nothing is to be created, the file is tried read-only.
    // The handle a failed open still returns has to be closed first.
    if (rc != SQLITE_OK && !create) {
        sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2(enc.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        c->readOnlyFile = true;
    }
    if (rc != SQLITE_OK) {
        // Message and errno are read while the handle still exists.
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int sys = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close_v2(db);
        Error e(ErrorKind::OpenFailed, msg, abs);
        e.setEngineCode(rc);
        e.setSystemError(sys);
        throw e;
    }
    c->db = db;
    // Both refuse only a connection that is not open.
    [[maybe_unused]] const int codes = sqlite3_extended_result_codes(db, 1);
    // Another process's lock is waited on for up to 3 seconds before BUSY, reported as FileInUse.
    [[maybe_unused]] const int busy = sqlite3_busy_timeout(db, 3000);
    Q_ASSERT(codes == SQLITE_OK && busy == SQLITE_OK);
    rc = registerFunctions(db);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errstr(rc));
        c->close();
        throw Error(ErrorKind::OpenFailed, msg, abs);
    }
    // Reading the schema tells a database from any other file.
    char* err = nullptr;
    // The engine opens files lazily; this first read is where a file that is no database fails, as
    // NOTADB.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        c->close();
        throw Error(ErrorKind::OpenFailed, msg, abs);
    }
    // The file must stay one complete file at rest (a rollback journal, not
    // a write-ahead log beside it): a file the engine cannot set so is not
    // opened.
    auto pragma = [&](const char* sql) {
        const int prc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (prc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            c->close();
            throw Error(ErrorKind::OpenFailed, msg, abs);
        }
    };
    if (!c->readOnlyFile) {
        pragma("PRAGMA journal_mode=DELETE");
        pragma("PRAGMA synchronous=NORMAL");
    }
    pragma("PRAGMA temp_store=MEMORY");
    // Read again because the open itself may just have created the file, which had no identity
    // before.
    fileIdentity(abs, dev, ino);
    Entry e;
    e.conn = c;
    e.dev = dev;
    e.ino = ino;
    // Replaces any entry left under the key.
    r.insert(key, e);
    return c;
}

// ---------------------------------------------------------------- values in SQL

void bindValue(sqlite3_stmt* st, int index, const Value& v, bool copyText)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Value::Type::Null:
        rc = sqlite3_bind_null(st, index);
        break;
    case Value::Type::Integer:
        rc = sqlite3_bind_int64(st, index, v.toInt());
        break;
    case Value::Type::Real:
        rc = sqlite3_bind_double(st, index, v.toDouble());
        break;
    // Bound as UTF-16 with an explicit byte length, so embedded NULs are kept.
    case Value::Type::Text: {
        const QString t = v.toText();
        // the text's storage is shared with the value, which keeps it alive
        rc = sqlite3_bind_text16(st, index, t.constData(), int(t.size() * sizeof(char16_t)),
                                 copyText ? SQLITE_TRANSIENT : SQLITE_STATIC);
        break;
    }
    }
    if (rc != SQLITE_OK) {
        // A parameter the statement does not have, or a value too big for
        // the engine.
        const char* file = sqlite3_db_filename(sqlite3_db_handle(st), "main");
        // The error names the statement's own main database file, or empty text when there is
        // none.
        throw Error(ErrorKind::SqlError, QString::fromUtf8(sqlite3_errstr(rc)), QString::fromUtf8(file ? file : ""));
    }
}

Value columnValue(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return Value(qint64(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, col));
    case SQLITE_NULL:
        return Value();
    // TEXT and BLOB columns both come back as text. The text is fetched before its byte count, so
    // the count is that of the converted UTF-8.
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return Value(QString::fromUtf8(p, sqlite3_column_bytes(st, col)));
    }
    }
}

void bindAll(Connection& c, sqlite3_stmt* st, const QList<Value>& params)
{
    const int want = sqlite3_bind_parameter_count(st);
    // The count must match exactly: a statement with 2 parameters given 3 values throws "takes 2
    // values, 3 given". Values bind in order from index 1.
    if (want != params.size())
        throw Error(ErrorKind::SqlError,
                    QStringLiteral("the statement takes %1 values, %2 given").arg(want).arg(params.size()), c.path);
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, i + 1, params[i]);
}

// ---------------------------------------------------------------- SQL functions

namespace {

Value argValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Value(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(v));
    case SQLITE_NULL:
        return Value();
    default:
        // The text is read before its byte count, as in columnValue.
        return Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // TRANSIENT makes the engine copy the text, since s is a temporary.
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const Error& e)
{
    const QByteArray m = e.message().toUtf8();
    // The message goes to the engine with its byte length; typedError later sees it as the
    // statement's error text.
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // An integer becomes a double directly, without going through vb::Val.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_double(ctx, double(sqlite3_value_int64(argv[0])));
    const Value v = argValue(argv[0]);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    // A failed conversion becomes an engine error carrying the Error's message instead of an
    // exception crossing the engine.
    try {
        sqlite3_result_double(ctx, vb::Val(v));
    } catch (const Error& e) {
        resultError(ctx, e);
    }
}

void fnCSng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = argValue(argv[0]);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    try {
        const float f = vb::CSng(v);
        // the double VB shows for the single: seven significant digits
        char buf[32];
        // The value is rounded to a float and printed with seven significant digits, then parsed
        // back. 0.1 as a float is 0.100000001490116, which prints as "0.1" and is returned as 0.1.
        std::snprintf(buf, sizeof buf, "%.7g", double(f));
        sqlite3_result_double(ctx, std::strtod(buf, nullptr));
    } catch (const Error& e) {
        resultError(ctx, e);
    }
}

void fnValCode(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    qint64 code = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);  // the usual case, at no cost
    try {
        // When valCode yields no code, the result is NULL.
        if (!vb::valCode(argValue(argv[0]), &code))
            return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, code);
    } catch (const Error& e) {
        resultError(ctx, e);
    }
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = argValue(argv[0]);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    // The count is clamped to 0 through 1<<20 (1048576): Space(-3) gives empty text, and a NULL
    // argument gives NULL.
    resultText(ctx, vb::Space(int(qBound(qint64(0), v.toInt(), qint64(1) << 20))));
}

// One instance per trim function, chosen by the function pointer given as a template argument.
template <QString (*F)(const QString&)>
void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = argValue(argv[0]);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, F(v.toText()));
}

// Registered with -1 arguments, so any number is accepted. It joins each argument's text form in
// order; no arguments gives empty text.
void fnAmp(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString s;
    for (int i = 0; i < argc; ++i)
        s += argValue(argv[i]).toText();
    resultText(ctx, s);
}

}  // namespace

int registerFunctions(sqlite3* db)
{
    // DETERMINISTIC lets the engine treat equal arguments as giving equal results, which index
    // expressions require.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    const struct {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    } functions[] = {
        {"Val", 1, fnVal},
        {"CSng", 1, fnCSng},
        {"ValCode", 1, fnValCode},
        {"Space", 1, fnSpace},
        {"Trim", 1, fnTrim<vb::Trim>},
        {"LTrim", 1, fnTrim<vb::LTrim>},
        {"RTrim", 1, fnTrim<vb::RTrim>},
        {"Amp", -1, fnAmp},
    };
    // Stops at the first registration that fails and returns its code; connectionFor then refuses
    // the file.
    for (const auto& f : functions) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

}  // namespace zan::db::detail
