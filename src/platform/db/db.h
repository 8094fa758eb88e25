// The database layer: what the program's windows expect of an Access
// database (data bindings, recordsets, SQL, table definitions, compaction),
// over SQLite files that keep the Access file names (*.mdb, *.mdd).
//
// Promises:
//  - One connection per file, shared by every Database handle, recordset and
//    binding on it; release(path) closes them all so the file may be replaced.
//  - A table opens in its own order (rowid), which the program calls "table
//    order" and relies on.
//  - Values never enter SQL text: every value is a bound parameter, every
//    identifier is quoted (Arabic names, names with blanks, names that start
//    with a digit).
//  - A value the field cannot hold is refused with a typed error and nothing
//    of the row is stored (text too long, text into a number, a second row
//    with the value of a unique index).
//  - Paths given here are native paths (see platform/win/paths.h for Windows
//    texts); a file that does not exist is never created by open().
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace zan::db {

// ---------------------------------------------------------------- errors

enum class ErrorKind {
    FileNotFound,     // the database file does not exist
    OpenFailed,       // exists but is not a database or cannot be opened
    NoSuchTable,      // table or query source unknown
    NoSuchField,      // field name or ordinal unknown
    NoCurrentRecord,  // a field read or edit with no current row (Jet 3021)
    DuplicateKey,     // a unique index refused the row (Jet 3022)
    ConversionError,  // a value the field's type cannot hold (Jet 3421)
    TextTooLong,      // a text longer than its field (Jet 3163)
    NotUpdatable,     // edit of a read-only binding or of a query without a table
    InvalidState,     // update without addNew/edit, edit during addNew, ...
    SqlError,         // any other engine failure
    IoError,          // copying, renaming or removing a file failed
    ValueRequired,    // Null in a required field, "" where no empty text is allowed (Jet 3314/3315)
    DatabaseClosed,   // the handle's file was released (or closed) since it was opened
    FileInUse,        // another program holds the file locked (its writing did not end in time)
};

class Error : public std::exception {
public:
    Error(ErrorKind kind, QString message, QString file = {}, QString table = {}, QString field = {});

    ErrorKind kind() const noexcept { return m_kind; }
    const QString& file() const noexcept { return m_file; }
    const QString& table() const noexcept { return m_table; }
    const QString& field() const noexcept { return m_field; }
    const QString& message() const noexcept { return m_message; }
    // One line for a message box, in Arabic, naming the file and table and,
    // when it is known, the system's cause ("the disk is full").  The
    // engine's own English message stays in what(), for logs only.
    QString arabicText() const;
    // The number the Access engine gave this failure (3022 for a duplicate
    // key, 3163 for a text too long, ...), for messages that list engine
    // errors by number.
    int number() const;
    const char* what() const noexcept override { return m_what.constData(); }

    // The system's cause of a failure on the file (an errno value), 0 when
    // none is known; SQLite's "database or disk is full" gives ENOSPC.
    int systemError() const noexcept { return m_systemError; }
    void setSystemError(int errnum) { m_systemError = errnum; }
    // SQLite's extended result code, 0 when the failure is the layer's own.
    int engineCode() const noexcept { return m_engineCode; }
    void setEngineCode(int code) { m_engineCode = code; }
    // A sentence made where the failure was understood best (a file
    // operation that names its own cause); arabicText() returns it.
    void setArabicText(const QString& text) { m_arabic = text; }

private:
    ErrorKind m_kind;
    QString m_message, m_file, m_table, m_field, m_arabic;
    QByteArray m_what;
    int m_systemError = 0;
    int m_engineCode = 0;
};

// ---------------------------------------------------------------- values

// A field value as Jet gave it to the program: Null, a whole number, a
// real number or a text.
class Value {
public:
    enum class Type { Null, Integer, Real, Text };

    Value() = default;  // Null
    Value(qint64 v) : m_type(Type::Integer), m_int(v) {}
    Value(int v) : m_type(Type::Integer), m_int(v) {}
    Value(double v) : m_type(Type::Real), m_real(v) {}
    Value(const QString& v) : m_type(Type::Text), m_text(v) {}
    Value(const char* v) : m_type(Type::Text), m_text(QString::fromUtf8(v)) {}
    static Value null() { return Value(); }
    static Value fromVariant(const QVariant& v);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real; }

    // Text as VB shows it: Null gives "", numbers without trailing zeros.
    QString toText() const;
    // Numbers as VB's Val would read the text; Null gives 0.
    double toDouble() const;
    qint64 toInt() const;  // rounded like CLng
    QVariant toVariant() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Type m_type = Type::Null;
    qint64 m_int = 0;
    double m_real = 0;
    QString m_text;
};

// Jet/VB value rules the program relies on; also registered as SQL
// functions on every connection: Val, CSng, Space, Trim, LTrim, RTrim,
// Amp(a, b, ...) for VB's & (Null counts as ""), and ValCode (Null where
// valCode() gives false).  Jet's + on texts is SQLite's || (Null when either
// side is Null): name1 || Space(1) || name2.
namespace vb {
// a + b on texts: Null when either side is Null, else the texts joined.
Value plus(const Value& a, const Value& b);
// a & b: Null counts as "".
QString amp(const Value& a, const Value& b);
// Leading number of a text (blanks skipped, decimals included), 0 otherwise.
double Val(const QString& text);
double Val(const Value& v);
// CSng: the number of a numeric text or number; ConversionError otherwise.
float CSng(const Value& v);
// A code or an index as the program reads one from a field: Val of it,
// rounded half to even as CLng rounds; false for Null and for a number
// that is not finite.
bool valCode(const Value& v, qint64* code);
QString Space(int n);
// Blanks (U+0020 only) off both ends, as VB's Trim.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
}  // namespace vb

// ---------------------------------------------------------------- schema

enum class FieldType {
    Text,      // size = characters (1..255)
    Memo,
    Byte,
    Integer,   // 16 bit
    Long,      // 32 bit
    Single,
    Double,
    Currency,
    DateTime,
    Boolean,
    Counter,   // AutoNumber long
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 255;         // characters for Text; 0 otherwise
    bool required = false;
    int ordinalPosition = 0;
    bool allowZeroLength = true;  // Text and Memo: "" may be stored
    Value defaultValue;           // what addNew starts the field with (Null: none)
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false;
};

struct RelationDef {
    QString name;
    QString table;          // the referenced (one) side
    QString foreignTable;   // the many side
    QStringList fields;
    QStringList foreignFields;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    int fieldIndex(const QString& name) const;  // case-insensitive, -1 when absent
};

// Jet's name of a field type with its size ("Text(50)", "Long"), as the
// schema files and error messages write it.
QString fieldTypeName(FieldType type, int size = 0);

// ---------------------------------------------------------------- recordsets

class Database;

// A dynaset: the rows of a table (or of a query over one table) by rowid,
// walked in table order; edits go straight to the file.  A query over
// several tables gives a read-only snapshot.
class Recordset {
public:
    virtual ~Recordset();

    bool eof() const;
    bool bof() const;
    bool hasCurrent() const;  // not eof, not bof, not removed
    // DAO's RecordCount, always exact here (DAO promised it after moveLast):
    // the rows of the recordset, less those removed.
    int recordCount() const;
    int absolutePosition() const;  // 0-based, -1 with no current row

    void moveFirst();
    void moveLast();
    void moveNext();      // past the last row sets eof
    void movePrevious();  // before the first row sets bof

    // Finds from the first row (findFirst) or after the current row
    // (findNext); false and no current row change when nothing matches.
    bool findFirst(const std::function<bool(const Recordset&)>& match);
    bool findNext(const std::function<bool(const Recordset&)>& match);

    void addNew();        // begins a new row; its fields start Null (or their default)
    void edit();          // begins editing the current row
    void update();        // stores the new or edited row; a new row becomes current
    void cancelUpdate();
    void remove();        // deletes the current row; leaves no current row
    bool editing() const; // between addNew/edit and update/cancelUpdate

    int fieldCount() const;
    QString fieldName(int ordinal) const;
    FieldDef fieldDef(int ordinal) const;
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent

    // Reading without a current row (and outside addNew) throws NoCurrentRecord.
    Value field(const QString& name) const;
    Value field(int ordinal) const;
    Value operator[](const QString& name) const { return field(name); }
    // Only between addNew/edit and update.
    void setField(const QString& name, const Value& v);
    void setField(int ordinal, const Value& v);

    // Rereads the rows from the file (DAO Requery); no current row change
    // beyond moving to the first row.
    void requery();

    const QString& source() const;
    Database& database() const;
    // False for a snapshot (a query over several tables, an aggregate), for a
    // read-only handle or binding.
    bool updatable() const;
    // False once the file was released or the recordset closed; every other
    // call then throws DatabaseClosed.
    bool isOpen() const;
    void close();

protected:
    Recordset();
    friend class Database;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// ---------------------------------------------------------------- queries

// A forward-only reading: the rows of a table (in table order) or of a
// SELECT, one after another, holding nothing but the current row.  For
// walks over many rows where a recordset's positions and edits are not
// needed.  The handle stays valid until the Query goes.
class Query {
public:
    // The fields named, of every row of `table`, in table order; a field the
    // table lacks is a NoSuchField error naming it.
    Query(Database& db, const QString& table, const QStringList& fields);
    // Any SELECT, with bound parameters.
    Query(Database& db, const QString& selectSql, const QList<Value>& params);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Moves to the next row; false after the last.
    bool next();
    int columnCount() const;
    Value value(int column) const;
    bool isNull(int column) const;
    // The column's text as the engine holds it (UTF-8; a number as the
    // engine writes it), without making a Value: for walks over many rows
    // that only compare or keep a text.  Valid until the next call of
    // next(); empty for Null.
    QByteArrayView utf8(int column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One statement run many times with new values, as execute() runs it,
// without reading its text again each time: the INSERT of a walk over
// thousands of rows.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs it with `params`; the number of rows changed.
    int run(const QList<Value>& params);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// ---------------------------------------------------------------- databases

class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Mode { Shared, ReadOnly };

    // Opens (or joins the open connection to) an existing file.
    static std::shared_ptr<Database> open(const QString& nativePath, Mode mode = Mode::Shared);
    // Makes a new empty database file (written under a temporary name and
    // renamed into place); fails when the file exists.
    static std::shared_ptr<Database> create(const QString& nativePath);

    // Closes every connection to the file (all handles, recordsets and
    // bindings on it become closed) so that it may be replaced or removed.
    static void release(const QString& nativePath);
    // Writes a compacted copy of src to dst (VACUUM INTO a temporary file,
    // then renamed); src is left untouched and dst is not touched on failure.
    // A copy that takes the place of an existing dst is checked first.
    static void compactDatabase(const QString& srcNative, const QString& dstNative);
    // Copies a database file to dst through a temporary file and a rename,
    // releasing dst's connections first.  The copy is flushed to the disk
    // unless `sync` is false (a copy committed right after is flushed then).
    static void copyFile(const QString& srcNative, const QString& dstNative, bool sync = true);
    // Moves the database src into the place of dst, only once it is known to
    // be whole: it is put beside dst under a temporary name (renamed there
    // when both lie on one file system, else copied) and flushed to the
    // disk, checked (the engine's quick check of every page; every table of
    // `requiredTables` present), and renamed over dst, with every connection
    // to dst released and no other program writing to it.  src is gone
    // afterwards.  A failure at any step leaves dst and src as they were:
    // FileNotFound (src), IoError (the copy or the rename), OpenFailed (src
    // does not read back whole), NoSuchTable (a required table is missing
    // from src), FileInUse (another program holds dst).
    static void replaceDatabase(const QString& srcNative, const QString& dstNative,
                                const QStringList& requiredTables = {});
    // Makes a database file from a schema file's text (see data/schema/README.md):
    // tables, indexes and relations through createTable/createIndex/
    // createRelation, rows through the type checks of a recordset.  Written
    // under a temporary name and renamed over dstNative.
    static void buildFromSchema(const QString& schemaSql, const QString& dstNative);

    ~Database();
    const QString& path() const;
    bool isOpen() const;
    bool readOnly() const;

    // Runs one SQL statement with bound parameters ("?" placeholders); returns
    // the number of rows changed.
    int execute(const QString& sql, const QList<Value>& params = {});
    // The rowid of the last row this file's connection inserted.
    qint64 lastInsertRowid() const;
    // A table name (quoted as needed) or a SELECT with bound parameters.
    std::unique_ptr<Recordset> openRecordset(const QString& tableOrSql, const QList<Value>& params = {});
    // First column of the first row, Null when there is no row.
    Value scalar(const QString& sql, const QList<Value>& params = {});

    QStringList tableNames() const;
    bool hasTable(const QString& name) const;
    TableDef tableDef(const QString& name) const;
    QList<RelationDef> relations() const;
    void createTable(const TableDef& def);
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& indexName);
    // Refused (InvalidState) while a relation names the table, as Jet refused.
    void dropTable(const QString& name);
    void renameTable(const QString& from, const QString& to);
    // Relations are kept as the file's record of them; they are not enforced
    // on writes (the program never relied on it).
    void createRelation(const RelationDef& relation);
    void dropRelation(const QString& name);
    // Gives one field a new definition, keeping the table's rows (and their
    // table order), the field's position, the indexes and the relations:
    // the table is copied into the new definition inside a transaction, so a
    // row the new field cannot hold leaves everything as it was.
    void changeField(const QString& table, const FieldDef& field);
    // The same copy for the other field changes a table definition takes:
    // a field renamed where it stands (its indexes and relations follow the
    // new name); a field added at field.ordinalPosition (at the end when it
    // is out of range), Null (or its default) in every row; a field removed,
    // which is refused (InvalidState) while an index or a relation uses it.
    void renameField(const QString& table, const QString& from, const QString& to);
    void addField(const QString& table, const FieldDef& field);
    void dropField(const QString& table, const QString& name);

    // Transactions nest: the outermost is a transaction, inner ones are
    // savepoints.  Rollback undoes the innermost level only.  A transaction
    // belongs to the file: every handle on it shares it.  Many rows written
    // one by one belong in a transaction: outside one, each update waits for
    // the disk on its own (milliseconds each).
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const;

    // Quotes an identifier for SQL text: "name" with doubled quotes.
    static QString quoteId(const QString& identifier);

    sqlite3* handle() const;  // for the layer's own use (benchmarks compare against it)

private:
    Database();
    // Copies the table `def` into the definition `target` (same name), each
    // field of `target` from the SQL expression of the same place in
    // `sources`, keeping the rows' table order; then makes `indexes` and the
    // table's relations again (as `newRelations` gives them by name, else as
    // they were).  One transaction: a failure leaves the table as it was.
    void rebuildTable(const TableDef& def, const TableDef& target, const QStringList& sources,
                      const QList<IndexDef>& indexes, const QList<RelationDef>& newRelations);
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Recordset;
    friend class Query;
    friend class Statement;
};

// Commits on commit(), rolls back when left without it.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

// ---------------------------------------------------------------- bindings

// A window's data binding: a database named by a Windows path text and a
// record source (table name or SQL).  refresh() (re)opens both; the
// recordset stays open until the next refresh or until the file is released.
class DataControl {
public:
    DataControl();
    ~DataControl();

    QString databaseName;   // Windows path text (resolved by platform/win/paths)
    QString recordSource;   // table name or SELECT text
    QList<Value> params;    // bound values of a SELECT record source
    bool enabled = true;    // a disabled binding still reads (as it did)
    bool readOnly = false;
    bool exclusive = false; // kept as the windows set it; one process opens every file shared

    // Opens the database and the record source anew at the first row.
    void refresh();
    // Closes the recordset and the handle on the database.
    void close();
    bool isOpen() const;

    // The open recordset; refresh() first when none is open.
    Recordset& recordset();
    std::shared_ptr<Database> database();

private:
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_rs;
};

}  // namespace zan::db
