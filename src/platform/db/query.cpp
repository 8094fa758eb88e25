// Forward-only readings and statements run many times, each over one
// prepared statement; see Query and Statement in db.h.
#include "platform/db/internal.h"

namespace zan::db {

using namespace detail;

// The connection is held here so it outlives the reading. The table is filled only by the table
// form and names the place in errors. Columns is what columnCount reports. Done latches once a
// step yields no row, so later calls to next() answer false without stepping again.
struct Query::Impl {
    std::shared_ptr<Connection> conn;
    Stmt st;
    QString table;
    int columns = 0;
    bool done = false;
};

// Field names are found regardless of case, but the SQL uses each field's spelling in the schema.
// Rows come in rowid order. Any unknown name throws NoSuchField before anything is prepared.
Query::Query(Database& db, const QString& table, const QStringList& fields) : d(std::make_unique<Impl>())
{
    d->conn = db.d->live();
    const auto meta = d->conn->meta(unquoteName(table));
    d->table = meta->name;
    QStringList cols;
    for (const QString& f : fields) {
        const int i = meta->fieldIndex(f);
        if (i < 0)
            throw Error(ErrorKind::NoSuchField, QStringLiteral("no field named %1").arg(f), d->conn->path, meta->name, f);
        cols << Database::quoteId(meta->fields[i].name);
    }
    // With no fields asked for, the list is NULL so the SQL stays valid, while columnCount still
    // answers 0.
    const QString sql = QStringLiteral("SELECT ") + (cols.isEmpty() ? QStringLiteral("NULL") : cols.join(QLatin1Char(',')))
                        + QStringLiteral(" FROM ") + Database::quoteId(meta->name) + QStringLiteral(" ORDER BY ")
                        + meta->rowidName;
    d->st = d->conn->prepare(sql, meta->name);
    d->columns = int(fields.size());
}

// The SQL form is checked for writing before its values are bound. A statement that would change
// the file is refused here rather than on its first step.
Query::Query(Database& db, const QString& selectSql, const QList<Value>& params) : d(std::make_unique<Impl>())
{
    d->conn = db.d->live();
    d->st = d->conn->prepare(selectSql);
    if (!sqlite3_stmt_readonly(d->st.get()))
        throw Error(ErrorKind::InvalidState, QStringLiteral("a record source reads; it does not write: %1").arg(selectSql),
                    d->conn->path);
    bindAll(*d->conn, d->st.get(), params);
    d->columns = sqlite3_column_count(d->st.get());
}

Query::~Query() = default;

bool Query::next()
{
    if (d->done)
        return false;
    d->conn->check(d->table);
    // The connection is checked first, so a reading that outlives its file's release throws
    // DatabaseClosed instead of stepping.
    const int rc = sqlite3_step(d->st.get());
    if (rc == SQLITE_ROW)
        return true;
    // Done is set before any throw, so after a failure the next call answers false rather than
    // stepping a failed statement again.
    d->done = true;
    if (rc != SQLITE_DONE) {
        // The error is built before the reset, so it describes this step's failure.
        const Error e = d->conn->error(rc, d->table);
        d->st.reset();
        throw e;
    }
    return false;
}

int Query::columnCount() const
{
    return d->columns;
}

// Value, isNull and utf8 read the row the last next() stepped to, and mean something only after it
// answered true.
Value Query::value(int column) const
{
    return columnValue(d->st.get(), column);
}

bool Query::isNull(int column) const
{
    return sqlite3_column_type(d->st.get(), column) == SQLITE_NULL;
}

QByteArrayView Query::utf8(int column) const
{
    // The text is fetched before its length, so the length counts its UTF-8 bytes. The view points
    // into the engine's row and holds until the next step or reset. A null column gives an empty
    // view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(d->st.get(), column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(d->st.get(), column)) : QByteArrayView();
}

// ---------------------------------------------------------------- statements

struct Statement::Impl {
    std::shared_ptr<Connection> conn;
    Stmt st;
    QString path;
    bool writes = false;
    bool readOnly = false;
};

Statement::Statement(Database& db, const QString& sql) : d(std::make_unique<Impl>())
{
    d->conn = db.d->live();
    d->path = db.d->path;
    d->readOnly = db.d->readOnly;
    if (d->conn->kindOf(sql) != Connection::Plain)
        throw Error(ErrorKind::InvalidState, QStringLiteral("a statement run many times changes no schema or transaction"),
                    d->path);
    d->st = d->conn->prepare(sql);
    // Writes decides whether run() moves the connection's data serial and reports sqlite3_changes.
    // A writing statement on a database opened read-only is refused here rather than at its first
    // run.
    d->writes = !sqlite3_stmt_readonly(d->st.get());
    if (d->writes && d->readOnly)
        throw Error(ErrorKind::NotUpdatable, QStringLiteral("the database is open read-only"), d->path);
}

Statement::~Statement() = default;

// Each run binds the values anew, steps past every row without reading it, and resets the
// statement. The answer is the count of changed rows for a writing statement and 0 for a reading
// one.
int Statement::run(const QList<Value>& params)
{
    d->conn->check();
    sqlite3_stmt* st = d->st.get();
    bindAll(*d->conn, st, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // The serial moves before the outcome is checked, so even a failed write makes recordsets read
    // their windows again.
    if (d->writes)
        d->conn->dataChanged();
    if (rc != SQLITE_DONE) {
        const Error e = d->conn->error(rc);
        d->st.reset();
        // The depth is resynced because after a failure the engine may have ended the transaction
        // itself.
        d->conn->syncDepth();
        throw e;
    }
    // Changes is read before the reset, which clears the statement for the next run.
    const int changed = d->writes ? sqlite3_changes(d->conn->db) : 0;
    d->st.reset();
    return changed;
}

}  // namespace zan::db
