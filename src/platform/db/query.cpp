// Forward-only readings over one prepared statement; see Query in db.h.
#include "platform/db/internal.h"

namespace zan::db {

using namespace detail;

struct Query::Impl {
    std::shared_ptr<Connection> conn;
    Stmt st;
    QString table;
    int columns = 0;
    bool done = false;
};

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
    const QString sql = QStringLiteral("SELECT ") + (cols.isEmpty() ? QStringLiteral("NULL") : cols.join(QLatin1Char(',')))
                        + QStringLiteral(" FROM ") + Database::quoteId(meta->name) + QStringLiteral(" ORDER BY ")
                        + meta->rowidName;
    d->st = d->conn->prepare(sql, meta->name);
    d->columns = int(fields.size());
}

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
    const int rc = sqlite3_step(d->st.get());
    if (rc == SQLITE_ROW)
        return true;
    d->done = true;
    if (rc != SQLITE_DONE) {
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

Value Query::value(int column) const
{
    return columnValue(d->st.get(), column);
}

bool Query::isNull(int column) const
{
    return sqlite3_column_type(d->st.get(), column) == SQLITE_NULL;
}

}  // namespace zan::db
