// FixtureDb: rows into a ministry database or rep3.mdb with the plain SQLite
// API.  The file itself is made by the program's database layer from the
// schema text (so its tables carry the same field types and checks as every
// other database of the program); the rows then go in through prepared
// statements, kept per table and field list, so that the generator writes
// thousands of rows in one transaction quickly.  The tables' checks still
// refuse what the field cannot hold.
#include "sample.h"

#include "platform/db/db.h"

#include <sqlite3.h>

#include <QFile>
#include <QHash>

#include <cstdio>

namespace zan::sample {

namespace detail {
// Both schema texts are extern here; only their UTF-8 bytes are used, decoded into QString by the
// two functions below.
extern const char* const kMinistrySql;
extern const char* const kRep3Sql;
}  // namespace detail

QString ministrySchemaSql() { return QString::fromUtf8(detail::kMinistrySql); }
QString rep3SchemaSql() { return QString::fromUtf8(detail::kRep3Sql); }

// Holds the prepared INSERT statements, keyed by table and field list (see insert). Each statement
// stays owned here until close() finalizes it.
struct FixtureDb::Cache {
    QHash<QString, sqlite3_stmt*> statements;
};

namespace {

// Throws SampleError as "path: what", adding ": " and the engine's last message when a handle is
// given and that message is not empty. Callers pass the SQL text or a table as what, so a refused
// row reads like "x.mdb: row of st_student: " followed by the engine's words.
[[noreturn]] void fail(sqlite3* db, const QString& path, const QString& what)
{
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    throw SampleError(QStringLiteral("%1: %2%3").arg(path, what, engine.isEmpty() ? QString() : QStringLiteral(": ") + engine)
                          .toStdString());
}

// Binds one QVariant to a 1-based parameter. Invalid or null variants become SQL NULL. Every
// integer kind and bool go in as 64-bit integers, so true is 1. Float and double go in as doubles,
// and anything else as its toString() text in UTF-8. A refused bind throws through fail().
void bind(sqlite3* db, sqlite3_stmt* st, int index, const QVariant& v, const QString& path)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        default: {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes. That copy is needed because text is a
            // local that dies at the end of this block.
            rc = sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db, path, QStringLiteral("cannot bind a value"));
}

// Reads a result column back by its storage class: integers as qint64, reals as double, NULL as an
// invalid QVariant. Text and blobs both fall to the default branch and come back as UTF-8 decoded
// strings.
QVariant columnValue(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_NULL:
        return QVariant();
    default:
        // The text pointer is fetched before the byte count, so the count refers to the UTF-8 form
        // just produced.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                          sqlite3_column_bytes(st, col)));
    }
}

// Opens a raw SQLite handle or throws. SQLite can return a handle even when opening fails, so it
// is closed before throwing. A null handle means none could be allocated, hence the fixed message.
sqlite3* openFile(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw SampleError(QStringLiteral("%1: cannot open: %2").arg(path, why).toStdString());
    }
    // A test may hold the same file open through the program's database layer.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

// Takes ownership of an open handle; close() or the destructor releases it.
FixtureDb::FixtureDb(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)), m_cache(new Cache) {}

// Makes the file through the program's database layer and turns that layer's errors into
// SampleError. It then opens the file again with the plain API through open().
std::unique_ptr<FixtureDb> FixtureDb::create(const QString& path, Schema schema)
{
    try {
        zan::db::Database::buildFromSchema(schema == Schema::Ministry ? ministrySchemaSql() : rep3SchemaSql(), path);
    } catch (const zan::db::Error& e) {
        throw SampleError(QStringLiteral("%1: schema: %2").arg(path, e.message()).toStdString());
    }
    return open(path);
}

// Opens only a file that already exists. The existence check comes first because the handle is
// opened read-write without SQLITE_OPEN_CREATE.
std::unique_ptr<FixtureDb> FixtureDb::open(const QString& path)
{
    if (!QFile::exists(path))
        throw SampleError(QStringLiteral("%1: no such file").arg(path).toStdString());
    return std::unique_ptr<FixtureDb>(new FixtureDb(openFile(path, SQLITE_OPEN_READWRITE), path));
}

// Either writes a complete database at path or leaves nothing of it. Rows go into path.part, fill
// runs inside one transaction, close() commits, and only then is the part renamed onto path. Any
// exception from create, fill or close removes the part and is rethrown.
void FixtureDb::build(const QString& path, Schema schema, const std::function<void(FixtureDb&)>& fill)
{
    const QString part = path + QStringLiteral(".part");
    try {
        auto db = create(part, schema);
        // Nobody reads the file before it is renamed into place: no journal.
        db->execute(QStringLiteral("PRAGMA journal_mode=OFF"));
        db->execute(QStringLiteral("PRAGMA synchronous=OFF"));
        // One transaction holds the whole fill, so inserts made by fill need no begin() of their
        // own; close() below commits it.
        db->begin();
        fill(*db);
        db->close();
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // The rename runs only after the handle is closed, so the file moved into place is complete
    // and committed.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        throw SampleError(QStringLiteral("%1: cannot rename into place").arg(path).toStdString());
    }
}

FixtureDb::~FixtureDb()
{
    try {
        close();
    } catch (...) {
        // A destructor must not throw; close() explicitly to see failures.
    }
}

// A second begin() while a transaction is open does nothing, rather than sending a nested BEGIN
// that SQLite would refuse.
void FixtureDb::begin()
{
    if (m_inTransaction)
        return;
    execute(QStringLiteral("BEGIN"));
    m_inTransaction = true;
}

void FixtureDb::commit()
{
    if (!m_inTransaction)
        return;
    // The flag drops before COMMIT runs. If COMMIT throws, a later close() or the destructor
    // therefore does not try to commit again.
    m_inTransaction = false;
    execute(QStringLiteral("COMMIT"));
}

// Once m_db is null, further calls return at once. Cached statements are finalized first, because
// sqlite3_close refuses a handle that still has unfinalized statements. Then any open transaction
// is committed.
void FixtureDb::close()
{
    if (!m_db)
        return;
    for (sqlite3_stmt* st : std::as_const(m_cache->statements))
        sqlite3_finalize(st);
    m_cache->statements.clear();
    sqlite3* db = m_db;
    try {
        commit();
    } catch (...) {
        // When COMMIT fails, the handle is still closed and marked closed before the exception
        // leaves, so no half-closed handle stays behind.
        m_db = nullptr;
        sqlite3_close(db);
        throw;
    }
    m_db = nullptr;
    if (sqlite3_close(db) != SQLITE_OK)
        throw SampleError(QStringLiteral("%1: cannot close").arg(m_path).toStdString());
}

// Inserts one row through a cached prepared statement, preparing it on the first use of this table
// and field list. Fields are written in the given order, so the same table with fields in another
// order gets a statement of its own.
void FixtureDb::insert(const QString& table, const Fields& fields)
{
    if (!m_db)
        throw SampleError(QStringLiteral("%1: closed").arg(m_path).toStdString());
    // The key is the table followed by each field name, each name preceded by the 0x1f separator.
    // For example, tarmeez with no1, no2 and name1 gives one key and the same fields in another
    // order give another.
    QString key = table;
    for (const auto& f : fields)
        key += QLatin1Char('\x1f') + f.first;
    // This is a reference into the hash: operator[] adds a null entry for a new key, and preparing
    // writes the statement straight into that entry.
    sqlite3_stmt*& st = m_cache->statements[key];
    if (!st) {
        QStringList names, marks;
        for (const auto& f : fields) {
            names << zan::db::Database::quoteId(f.first);
            marks << QStringLiteral("?");
        }
        // With no fields, the row takes every column's default. Table and column names go through
        // quoteId, and values are only ever bound as ? parameters.
        const QString sql = fields.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(zan::db::Database::quoteId(table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(zan::db::Database::quoteId(table), names.join(QLatin1Char(',')),
                                                                   marks.join(QLatin1Char(',')));
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            // After a failed prepare, the null entry is removed so the next call with this key
            // prepares again instead of finding a null statement.
            st = nullptr;
            m_cache->statements.remove(key);
            fail(m_db, m_path, table);
        }
    }
    for (int i = 0; i < fields.size(); ++i)
        bind(m_db, st, i + 1, fields[i].second, m_path);
    const int rc = sqlite3_step(st);
    // The statement is reset and its bindings cleared whatever the step returned, so the cached
    // statement is ready for the next row even after a refused one. This happens before the check
    // because fail() throws.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        fail(m_db, m_path, QStringLiteral("row of %1").arg(table));
}

// Runs a statement and drops any rows it returns; begin() and commit() go through here.
void FixtureDb::execute(const QString& sql, const QVariantList& params)
{
    rows(sql, params);
}

// Returns the first column of the first row, or an invalid QVariant when there is no row or no
// column. For example, count(*) on an empty table gives 0, not an invalid value.
QVariant FixtureDb::scalar(const QString& sql, const QVariantList& params)
{
    const QList<QVariantList> all = rows(sql, params);
    return all.isEmpty() || all.first().isEmpty() ? QVariant() : all.first().first();
}

// Prepares the SQL, binds params to positions 1..n, steps to the end and returns every row as a
// list of column values. Only the first statement in sql is compiled, because the unparsed tail is
// never looked at. Errors throw with sql as the context.
QList<QVariantList> FixtureDb::rows(const QString& sql, const QVariantList& params)
{
    if (!m_db)
        throw SampleError(QStringLiteral("%1: closed").arg(m_path).toStdString());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        fail(m_db, m_path, sql);
    // The guard finalizes the statement on every way out, including the throws from bind() and
    // fail().
    struct Finalize {
        sqlite3_stmt* st;
        ~Finalize() { sqlite3_finalize(st); }
    } guard{st};
    for (int i = 0; i < params.size(); ++i)
        bind(m_db, st, i + 1, params[i], m_path);
    QList<QVariantList> out;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(m_db, m_path, sql);
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row.append(columnValue(st, c));
        out.append(row);
    }
    return out;
}

// Counts a table's rows through scalar(); the name is quoted, so it is passed as a plain table
// name.
qint64 FixtureDb::count(const QString& table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(zan::db::Database::quoteId(table))).toLongLong();
}

// ---------------------------------------------------------------- shorthands

namespace {

// Gives entry i of a split name or date, or NULL when the list is shorter or the entry is a null
// QString; an empty but non-null text stays text. For example, names {"a", "b"} give name1 "a",
// name2 "b", and NULL for name3 and name4.
QVariant part(const QStringList& list, int i)
{
    return i < list.size() && !list[i].isNull() ? QVariant(list[i]) : QVariant();
}

}  // namespace

// Most shorthands below write one row with a fixed field list, so repeated calls reuse one cached
// statement. addStudent and addStaff vary with their more list.
void FixtureDb::addSchool(const QVariant& schoolname, const QVariant& telephoon, const QVariant& fax1)
{
    insert(QStringLiteral("sch_school1"),
           {{"schoolname", schoolname}, {"telephoon", telephoon}, {"fax1", fax1}});
}

void FixtureDb::addYear(const QVariant& aamderasi, const QVariant& manager)
{
    insert(QStringLiteral("sch_start1"), {{"aamderasi", aamderasi}, {"manager", manager}});
}

void FixtureDb::addGrade(int alsaf, const QVariant& safname, int fsolcount, int testnow)
{
    insert(QStringLiteral("st_sofoof"),
           {{"alsaf", alsaf}, {"safname", safname}, {"fsolcount", fsolcount}, {"testnow", testnow}});
}

void FixtureDb::addClass(int alsaf, int mosalsalf, const QVariant& faslname)
{
    insert(QStringLiteral("st_fosool"), {{"alsaf", alsaf}, {"mosalsalf", mosalsalf}, {"faslname", faslname}});
}

void FixtureDb::addCode(int group, int code, const QVariant& text)
{
    insert(QStringLiteral("tarmeez"), {{"no1", group}, {"no2", code}, {"name1", text}});
}

// Fills all1 with 1000 and alshobah with 1 unless more names them, matching the names without
// regard to case. more is appended after the fixed fields and these defaults.
void FixtureDb::addStudent(const QString& numberh, const QStringList& names, const QVariant& alsaf,
                           const QVariant& alfasel, const Fields& more)
{
    Fields f{{"numberh", numberh},
             {"name1", part(names, 0)},
             {"name2", part(names, 1)},
             {"name3", part(names, 2)},
             {"name4", part(names, 3)},
             {"alsaf", alsaf},
             {"alfasel", alfasel}};
    bool all1 = false, alshobah = false;
    for (const auto& m : more) {
        all1 = all1 || m.first.compare(QLatin1String("all1"), Qt::CaseInsensitive) == 0;
        alshobah = alshobah || m.first.compare(QLatin1String("alshobah"), Qt::CaseInsensitive) == 0;
    }
    if (!all1)
        f.append({QStringLiteral("all1"), 1000});
    if (!alshobah)
        f.append({QStringLiteral("alshobah"), 1});
    f.append(more);
    insert(QStringLiteral("st_student"), f);
}

// Works like addStudent but adds no defaults: columns not given in more are left to the table.
void FixtureDb::addStaff(const QString& numberh, const QStringList& names, const QVariant& malak,
                         const QVariant& sefah, const Fields& more)
{
    Fields f{{"numberh", numberh},
             {"name1", part(names, 0)},
             {"name2", part(names, 1)},
             {"name3", part(names, 2)},
             {"name4", part(names, 3)},
             {"malak", malak},
             {"sefah", sefah}};
    f.append(more);
    insert(QStringLiteral("em_empolyee"), f);
}

void FixtureDb::addSubject(int alsaf, int maddano, const QVariant& maddaname)
{
    insert(QStringLiteral("mw_mawaddata"), {{"alsaf", alsaf}, {"maddano", maddano}, {"maddaname", maddaname}});
}

void FixtureDb::addSkill(int alsaf, int madnum, int mhnum, const QVariant& mhname, const QVariant& mhMUST,
                         const QVariant& MahType)
{
    insert(QStringLiteral("mad_mhar"), {{"alsaf", alsaf},
                                        {"madnum", madnum},
                                        {"mhnum", mhnum},
                                        {"mhname", mhname},
                                        {"mhMUST", mhMUST},
                                        {"MahType", MahType}});
}

void FixtureDb::addMark(const QString& numberh, int madnum, int mhnum, int fderasi, int ffatrah, int good1)
{
    insert(QStringLiteral("st_mrk_mharat"), {{"numberh", numberh},
                                             {"madnum", madnum},
                                             {"mhnum", mhnum},
                                             {"fderasi", fderasi},
                                             {"ffatrah", ffatrah},
                                             {"good1", good1}});
}

// start and end are day, month and year texts. part() splits them into the sd/sm/sy and ed/em/ey
// columns, and missing parts become NULL.
void FixtureDb::addWeek(const QVariant& code, const QVariant& term, const QVariant& label, const QStringList& start,
                        const QStringList& end)
{
    insert(QStringLiteral("week_code"), {{"code", code},
                                         {"term", term},
                                         {"week_name", label},
                                         {"sd", part(start, 0)},
                                         {"sm", part(start, 1)},
                                         {"sy", part(start, 2)},
                                         {"ed", part(end, 0)},
                                         {"em", part(end, 1)},
                                         {"ey", part(end, 2)}});
}

// date is day, month and year, as for addWeek; isPrinting is always written as 0.
void FixtureDb::addAbsence(const QString& numberh, const QVariant& mosalsal, const QStringList& date,
                           const QVariant& othr, int week_no, int term, int dayName, const QVariant& absent_dissent)
{
    insert(QStringLiteral("st_gheyab"), {{"numberh", numberh},
                                         {"mosalsal", mosalsal},
                                         {"date1_d", part(date, 0)},
                                         {"date1_m", part(date, 1)},
                                         {"date1_y", part(date, 2)},
                                         {"othr", othr},
                                         {"week_no", week_no},
                                         {"term", term},
                                         {"isPrinting", 0},
                                         {"DayName", dayName},
                                         {"absent_dissent", absent_dissent}});
}

void FixtureDb::addRank(const QString& numberh, int month, const QVariant& sortsaf1, const QVariant& sortfasl1)
{
    insert(QStringLiteral("st_count1"),
           {{"numberh", numberh}, {"month", month}, {"sortsaf1", sortsaf1}, {"sortfasl1", sortfasl1}});
}

void FixtureDb::addMar1(const QString& name, const QString& key)
{
    insert(QStringLiteral("MAR1"), {{"name", name}, {"key", key}});
}

}  // namespace zan::sample
