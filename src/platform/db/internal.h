// Internals of the database layer shared by its source files: the one
// connection per file, its cache of prepared statements, the table
// descriptions recordsets work from, and the mapping of SQLite failures to
// the layer's typed errors.  Nothing outside src/platform/db includes this.
#pragma once

#include "platform/db/db.h"

#include <QHash>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace zan::db::detail {

struct Connection;

// A prepared statement borrowed from its connection's cache; reset, cleared
// and handed back when it goes out of scope.  A statement still held when the
// connection closes is finalized by its holder (sqlite3_close_v2 keeps the
// connection alive as a zombie until then).
class Stmt {
public:
    Stmt() = default;
    Stmt(std::shared_ptr<Connection> conn, sqlite3_stmt* h, QString sql);
    ~Stmt();
    Stmt(Stmt&& o) noexcept;
    Stmt& operator=(Stmt&& o) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    sqlite3_stmt* get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    // Makes the statement ready for the next run (bindings cleared).  The
    // engine's answer repeats the outcome of the last step, which the step's
    // caller has dealt with already.
    void reset();
    void release();

private:
    std::shared_ptr<Connection> m_conn;
    sqlite3_stmt* m_h = nullptr;
    QString m_sql;
};

// A field by name: the spelling as given first (cheap), then without regard
// to case, as Jet looked names up.
int fieldIndexIn(const QHash<QString, int>& exact, const QList<FieldDef>& fields, const QString& name);

// What a recordset needs to know of a table, built once per schema version.
struct TableMeta {
    QString name;                 // as the schema spells it
    QList<FieldDef> fields;       // in order
    QHash<QString, int> exact;    // field name as spelled -> ordinal
    int counter = -1;             // the Counter field (the rowid alias), -1 when none
    QString rowidName;            // "rowid" or, when a field has that name, "_rowid_"/"oid"
    bool rereadAfterInsert = false;  // a default the layer cannot know beforehand

    int fieldIndex(const QString& name) const;
};

struct Connection : std::enable_shared_from_this<Connection> {
    ~Connection();

    sqlite3* db = nullptr;
    QString path;          // native path as opened (absolute)
    QString key;           // canonical path: the registry's key
    bool readOnlyFile = false;
    int depth = 0;         // transaction nesting
    quint64 dataSerial = 1;    // moves on every write of this connection
    QHash<QString, std::vector<sqlite3_stmt*>> idle;
    int idleCount = 0;
    QHash<QString, std::shared_ptr<const TableMeta>> metas;  // by lower-case name

    bool isOpen() const { return db != nullptr; }
    // Throws DatabaseClosed once the file was released.
    void check(const QString& table = {}) const;
    Stmt prepare(const QString& sql, const QString& table = {});
    // One step of a statement that reads rows: true with a row, false when
    // the statement is done; any other outcome is thrown as this
    // connection's error.
    bool row(sqlite3_stmt* st, const QString& table = {}) const;
    // The typed error for the engine's last failure on this connection.
    Error error(int rc, const QString& table = {}, const QString& field = {}) const;
    [[noreturn]] void fail(int rc, const QString& table = {}, const QString& field = {}) const;
    void exec(const QString& sql);  // a statement without parameters or rows

    // The table's spelling in the schema, empty when there is none.
    QString tableName(const QString& anyCase);
    // The same, or NoSuchTable when there is none.
    QString existingTable(const QString& anyCase);
    std::shared_ptr<const TableMeta> meta(const QString& table);
    void schemaChanged();
    void dataChanged() { ++dataSerial; }
    void syncDepth();  // after a failure the engine may have ended the transaction
    // Debug builds: the nesting counted here and the engine's own state
    // agree (a transaction is open exactly while depth is above 0).
    void assertDepth() const;
    void close();
};

// The registry of open files.
std::shared_ptr<Connection> connectionFor(const QString& nativePath, bool mustExist, bool create = false);
std::shared_ptr<Connection> findConnection(const QString& nativePath);
QString registryKey(const QString& nativePath);

// SQLITE_OK, or the engine's answer to the first function it refused.
int registerFunctions(sqlite3* db);
// copyText false: the value outlives the statement's run, and the statement
// is reset (and its bindings cleared) before the value goes.
void bindValue(sqlite3_stmt* st, int index, const Value& v, bool copyText = true);
Value columnValue(sqlite3_stmt* st, int col);
void bindAll(Connection& c, sqlite3_stmt* st, const QList<Value>& params);

// Value rules of the field types: the value as the field would store it, or
// the typed error Jet gave.  `table` and `file` only name the place in errors.
Value convertForField(const FieldDef& f, const Value& v, const QString& file, const QString& table);

// A hidden name beside `target` for a file being made.
QString tempBeside(const QString& target);
// Puts the finished file tmp in the place of dst in one step (a rename within
// the folder); tmp is removed when that fails.
void renameInto(const QString& tmp, const QString& dst);

// Schema text: Jet type names, the marker comment in a column definition.
struct JetType {
    FieldType type = FieldType::Text;
    int size = 0;
};
// A type name as schema files write it (TEXT(50), LONG, CURRENCY, ...);
// false when the name is not one of them.
bool parseJetTypeName(const QString& declared, JetType& out);
// The type a column declared in plain SQLite terms stands for.
JetType typeFromSqliteDecl(const QString& declared);
QString columnDdl(const FieldDef& f);
QString sqlLiteral(const Value& v);
// A DEFAULT as the schema keeps it; *ok false for an expression that is not
// a plain literal (CURRENT_TIMESTAMP).
Value parseSqlLiteral(const QString& text, bool* ok = nullptr);
// The inverse of fieldTypeName ("Text(50)", "Long"): the marker comments.
bool parseFieldTypeName(const QString& name, JetType& out);
// The marker comments of a CREATE TABLE text, by column name (lower case).
QHash<QString, JetType> markedTypes(const QString& createSql);

// Tokens of SQL text, enough to tell a simple one-table SELECT from the rest.
struct Token {
    enum Kind { Word, Ident, String, Number, Param, Punct, Comment };
    Kind kind;
    QString text;   // as written
    QString value;  // identifier unquoted, word as written
    int pos = 0;
    int depth = 0;  // parenthesis depth at the token
};
QList<Token> tokenize(const QString& sql);

// A SELECT whose rows are rows of one table: the table, the qualifier to put
// before rowid, and where to insert the rowid column.
struct SimpleSelect {
    QString table;
    QString qualifier;
    int insertAt = -1;
};
bool analyseSelect(const QString& sql, SimpleSelect& out);
bool looksLikeSelect(const QString& text);
// The sizes a STRICT table gives its texts as CHECK(length("x") <= n), by
// lower-case column name; false when it has a CHECK of another shape.
bool lengthChecks(const QList<Token>& toks, QHash<QString, int>& out);

// A table name as record sources write it: bare, "quoted" or [bracketed].
QString unquoteName(const QString& text);

}  // namespace zan::db::detail

namespace zan::db {

struct Database::Impl {
    std::shared_ptr<detail::Connection> conn;
    bool readOnly = false;
    QString path;

    // The connection, or DatabaseClosed once the file was released.
    std::shared_ptr<detail::Connection> live() const
    {
        if (!conn)
            throw Error(ErrorKind::DatabaseClosed, QStringLiteral("no database"), path);
        conn->check();
        return conn;
    }
};

}  // namespace zan::db
