// Table definitions as DAO's TableDefs, Indexes and Relations showed them,
// over SQLite's schema.
//
//  - A table is a STRICT table; each column names its Jet type in a comment
//    (see sqltext.cpp), so the definition reads back exactly.
//  - An index belongs to its table, as in Jet, where every table may have its
//    own "PrimaryKey": SQLite's index name is "<table>.<index>".
//  - Relations are the file's record of them, in the table zan_relations
//    (one row per pair of fields), which tableNames() does not list.
//  - A schema file (data/schema/*.sql, see its README) is read by SQLite into
//    a scratch database and turned into these definitions.
#include "platform/db/internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zan::db {

using namespace detail;

namespace {

// Name of the table that holds the relations; createTable and renameTable refuse it as a table
// name, tableNames() leaves it out, and the first createRelation creates it.
const QString kRelations = QStringLiteral("zan_relations");

// One SQLite index of a table, seen two ways: def is the definition callers get, and physical is
// the name SQLite knows it by.
struct PhysicalIndex {
    IndexDef def;
    QString physical;
    bool automatic = false;  // made by a UNIQUE or PRIMARY KEY constraint
};

QList<PhysicalIndex> indexesOf(Connection& c, const QString& real)
{
    QList<PhysicalIndex> out;
    Stmt s = c.prepare(QStringLiteral("SELECT il.name, il.\"unique\", il.origin, sc.sql FROM pragma_index_list(?1) il "
                                      "LEFT JOIN sqlite_schema sc ON sc.type = 'index' AND sc.name = il.name "
                                      "ORDER BY sc.rowid"));
    bindValue(s.get(), 1, Value(real));
    while (c.row(s.get(), real)) {
        PhysicalIndex pi;
        pi.physical = columnValue(s.get(), 0).toText();
        pi.def.unique = columnValue(s.get(), 1).toInt() != 0;
        const QString origin = columnValue(s.get(), 2).toText();
        const QString sql = columnValue(s.get(), 3).toText();
        pi.automatic = origin != QLatin1String("c");
        Stmt f = c.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        bindValue(f.get(), 1, Value(pi.physical));
        bool plain = true;
        while (c.row(f.get(), real)) {
            const Value n = columnValue(f.get(), 0);
            if (n.isNull())
                plain = false;  // an expression: not a Jet index
            pi.def.fields.append(n.toText());
        }
        // An expression index is dropped as a whole, not just its expression column, so the
        // definitions read back only ever name real fields.
        if (!plain || pi.def.fields.isEmpty())
            continue;
        const QString prefix = real + QLatin1Char('.');
        if (origin == QLatin1String("pk")) {
            pi.def.name = QStringLiteral("PrimaryKey");
            pi.def.primary = true;
        } else if (origin == QLatin1String("u")) {
            // UNIQUE (a, b) gives "a_b". readScratchTable uses the same rule, so a table built
            // from a schema file reads back with the same index names.
            pi.def.name = pi.def.fields.join(QLatin1Char('_'));
        } else {
            // Table "Orders" with physical name "Orders.ByDate" gives "ByDate". An index whose
            // name lacks the prefix keeps its full physical name.
            pi.def.name = pi.physical.startsWith(prefix) ? pi.physical.mid(prefix.size()) : pi.physical;
            // createIndex writes this marker into the CREATE INDEX text, and SQLite keeps that
            // text in sqlite_schema.sql. That is how a primary index made by this code is told
            // apart from a merely unique one.
            pi.def.primary = sql.contains(QLatin1String("/*primary*/"));
        }
        out.append(pi);
    }
    return out;
}

// The relations table exists only once a relation has been created, so every reader must check for
// it before querying it.
bool hasCatalog(Connection& c)
{
    Stmt s = c.prepare(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1"));
    bindValue(s.get(), 1, Value(kRelations));
    return c.row(s.get());
}

// Every schema change calls this before its work, so a read-only database fails with NotUpdatable
// before any statement runs.
void requireWritable(bool readOnly, const QString& path)
{
    if (readOnly)
        throw Error(ErrorKind::NotUpdatable, QStringLiteral("the database is open read-only"), path);
}

// Case-insensitive comparison. Table, field, index and relation names are matched with it
// throughout this file.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------- reading

QStringList Database::tableNames() const
{
    // Lists user tables in creation order (rowid), without SQLite's own tables or the relations
    // table.
    auto conn = d->live();
    // In LIKE, '_' is a wildcard, so ESCAPE '!' makes 'sqlite!_%' match the literal prefix
    // "sqlite_" only.
    Stmt s = conn->prepare(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                          "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' AND name <> ?1 ORDER BY rowid"));
    bindValue(s.get(), 1, Value(kRelations));
    QStringList out;
    while (conn->row(s.get()))
        out.append(columnValue(s.get(), 0).toText());
    return out;
}

bool Database::hasTable(const QString& name) const
{
    // An empty name from tableName means no such table; createTable and renameTable read it the
    // same way.
    return !d->live()->tableName(name).isEmpty();
}

TableDef Database::tableDef(const QString& name) const
{
    // Fields come from the connection's metadata, and indexes are read fresh from SQLite. The
    // result carries the table's stored name, not the caller's spelling.
    auto conn = d->live();
    auto m = conn->meta(name);
    TableDef def;
    def.name = m->name;
    def.fields = m->fields;
    for (const PhysicalIndex& pi : indexesOf(*conn, m->name))
        def.indexes.append(pi.def);
    return def;
}

// Groups the relations table's rows by name. Each row adds one field pair, and relations keep the
// order of their first row. Table and foreign table come from that first row. Without the
// relations table the list is empty.
QList<RelationDef> Database::relations() const
{
    auto conn = d->live();
    QList<RelationDef> out;
    if (!hasCatalog(*conn))
        return out;
    Stmt s = conn->prepare(QStringLiteral("SELECT name, tbl, field, foreign_tbl, foreign_field FROM zan_relations "
                                          "ORDER BY rowid"));
    while (conn->row(s.get(), kRelations)) {
        const QString name = columnValue(s.get(), 0).toText();
        RelationDef* r = nullptr;
        for (RelationDef& x : out)
            if (x.name == name)
                r = &x;
        if (!r) {
            // Column 1 (tbl) becomes the table and column 3 (foreign_tbl) the foreign table; the
            // fields are added below.
            out.append(RelationDef{name, columnValue(s.get(), 1).toText(), columnValue(s.get(), 3).toText(), {}, {}});
            // r is looked up again for every row, so an append that moves the list's storage never
            // leaves a stale pointer in use.
            r = &out.back();
        }
        r->fields.append(columnValue(s.get(), 2).toText());
        r->foreignFields.append(columnValue(s.get(), 4).toText());
    }
    return out;
}

// ---------------------------------------------------------------- changing

void Database::createTable(const TableDef& def)
{
    // Checks the whole definition before changing anything. It checks the name, reserved names, an
    // existing table, at least one field, and per field: a name, no duplicates, text size, at most
    // one Counter, and a default the field can hold. Then it creates the STRICT table and its
    // indexes.
    auto conn = d->live();
    requireWritable(d->readOnly, d->path);
    auto bad = [&](const QString& why) {
        return Error(ErrorKind::InvalidState, why, d->path, def.name);
    };
    if (def.name.trimmed().isEmpty())
        throw bad(QStringLiteral("a table needs a name"));
    // SQLite keeps the "sqlite_" prefix for itself, and the relations table must not be shadowed
    // by a user table.
    if (def.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || sameName(def.name, kRelations))
        throw bad(QStringLiteral("the name %1 is reserved").arg(def.name));
    if (!conn->tableName(def.name).isEmpty())
        throw bad(QStringLiteral("a table named %1 exists already").arg(def.name));
    if (def.fields.isEmpty())
        throw bad(QStringLiteral("a table needs fields"));
    QStringList columns;
    int counters = 0;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if (f.name.trimmed().isEmpty())
            throw bad(QStringLiteral("field %1 has no name").arg(i));
        // Pairwise check without case: "ID" and "id" count as duplicates.
        for (int j = 0; j < i; ++j)
            if (sameName(def.fields[j].name, f.name))
                throw bad(QStringLiteral("two fields named %1").arg(f.name));
        if (f.type == FieldType::Text && (f.size < 1 || f.size > 255))
            throw bad(QStringLiteral("a text field holds 1 to 255 characters, not %1").arg(f.size));
        // ++counters runs only for a Counter field because of the &&, so the count is of Counter
        // fields alone, and the second one throws.
        if (f.type == FieldType::Counter && ++counters > 1)
            throw bad(QStringLiteral("a table has one Counter field at most"));
        if (!f.defaultValue.isNull())
            convertForField(f, f.defaultValue, d->path, def.name);  // a default the field cannot hold
        columns.append(QStringLiteral("  ") + columnDdl(f));
    }
    // commit() is reached only after the table and every index have been made, so they are
    // committed together.
    Transaction t(*this);
    // With two fields this gives "CREATE TABLE <name> (\n  <col1>,\n  <col2>\n) STRICT", each
    // column line coming from columnDdl.
    conn->exec(QStringLiteral("CREATE TABLE %1 (\n%2\n) STRICT")
                   .arg(quoteId(def.name), columns.join(QLatin1String(",\n"))));
    // Reported before the indexes are made, because createIndex looks the new table up through
    // conn->meta.
    conn->schemaChanged();
    for (const IndexDef& idx : def.indexes)
        createIndex(def.name, idx);
    t.commit();
}

void Database::createIndex(const QString& table, const IndexDef& index)
{
    // Resolves the table by existingTable and rejects an empty name, no fields, or a name that
    // matches an existing index without regard to case. Each field is written in its stored
    // spelling, and the physical name is "<table>.<index>".
    auto conn = d->live();
    requireWritable(d->readOnly, d->path);
    const QString real = conn->existingTable(table);
    auto m = conn->meta(real);
    if (index.name.trimmed().isEmpty() || index.fields.isEmpty())
        throw Error(ErrorKind::InvalidState, QStringLiteral("an index needs a name and fields"), d->path, real);
    for (const PhysicalIndex& pi : indexesOf(*conn, real))
        if (sameName(pi.def.name, index.name))
            throw Error(ErrorKind::InvalidState, QStringLiteral("an index named %1 exists already").arg(index.name),
                        d->path, real);
    QStringList cols;
    for (const QString& f : index.fields) {
        // fieldIndex gives a negative index when the table has no such field.
        const int i = m->fieldIndex(f);
        if (i < 0)
            throw Error(ErrorKind::NoSuchField, QStringLiteral("no field named %1").arg(f), d->path, real, f);
        cols.append(quoteId(m->fields[i].name));
    }
    // A primary index is always made UNIQUE, whatever index.unique says.
    const bool unique = index.unique || index.primary;
    conn->exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4%5)")
                   .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteId(real + QLatin1Char('.') + index.name),
                        quoteId(real), index.primary ? QStringLiteral("/*primary*/ ") : QString(),
                        cols.join(QLatin1String(", "))));
    conn->schemaChanged();
}

void Database::dropIndex(const QString& table, const QString& indexName)
{
    // Finds the index by its Jet name, not its physical name. An automatic index is refused,
    // because it belongs to a constraint in the CREATE TABLE; any other is dropped by its physical
    // name. No match throws.
    auto conn = d->live();
    requireWritable(d->readOnly, d->path);
    const QString real = conn->existingTable(table);
    for (const PhysicalIndex& pi : indexesOf(*conn, real)) {
        if (!sameName(pi.def.name, indexName))
            continue;
        if (pi.automatic)
            throw Error(ErrorKind::InvalidState,
                        QStringLiteral("the index %1 belongs to the table's definition").arg(indexName), d->path, real);
        conn->exec(QStringLiteral("DROP INDEX %1").arg(quoteId(pi.physical)));
        conn->schemaChanged();
        return;
    }
    throw Error(ErrorKind::InvalidState, QStringLiteral("no index named %1").arg(indexName), d->path, real);
}

void Database::dropTable(const QString& name)
{
    // Refuses while any relation names the table on either side, because the relations table would
    // otherwise keep rows naming a missing table. rebuildTable drops those relations before
    // calling this.
    auto conn = d->live();
    requireWritable(d->readOnly, d->path);
    const QString real = conn->existingTable(name);
    for (const RelationDef& r : relations())
        if (sameName(r.table, real) || sameName(r.foreignTable, real))
            throw Error(ErrorKind::InvalidState,
                        QStringLiteral("the table is part of the relation %1; remove the relation first").arg(r.name),
                        d->path, real);
    conn->exec(QStringLiteral("DROP TABLE %1").arg(quoteId(real)));
    conn->schemaChanged();
}

void Database::renameTable(const QString& from, const QString& to)
{
    // Checks the new name as createTable does. An existing table of that name is an error only
    // when it is a different table, so renaming "orders" to "Orders" is allowed.
    auto conn = d->live();
    requireWritable(d->readOnly, d->path);
    const QString real = conn->existingTable(from);
    if (to.trimmed().isEmpty() || sameName(to, kRelations) || to.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        throw Error(ErrorKind::InvalidState, QStringLiteral("%1 cannot name a table").arg(to), d->path, real);
    const QString existing = conn->tableName(to);
    if (!existing.isEmpty() && existing != real)
        throw Error(ErrorKind::InvalidState, QStringLiteral("a table named %1 exists already").arg(to), d->path, real);
    Transaction t(*this);
    // Indexes made here carry the old table's name as a prefix, so they are dropped before the
    // rename and made again under the new name. Automatic indexes stay with the table inside
    // SQLite.
    const QList<PhysicalIndex> indexes = indexesOf(*conn, real);
    for (const PhysicalIndex& pi : indexes)
        if (!pi.automatic)
            conn->exec(QStringLiteral("DROP INDEX %1").arg(quoteId(pi.physical)));
    conn->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(real), quoteId(to)));
    conn->schemaChanged();
    // pi.def.name is the Jet name, so createIndex gives the physical name "<to>.<name>".
    for (const PhysicalIndex& pi : indexes)
        if (!pi.automatic)
            createIndex(to, pi.def);
    // The relations table holds stored table names (createRelation writes one->name), so an exact
    // match on the old stored name finds every row on either side.
    if (hasCatalog(*conn)) {
        execute(QStringLiteral("UPDATE zan_relations SET tbl = ?1 WHERE tbl = ?2"), {to, real});
        execute(QStringLiteral("UPDATE zan_relations SET foreign_tbl = ?1 WHERE foreign_tbl = ?2"), {to, real});
    }
    conn->schemaChanged();
    t.commit();
}

void Database::createRelation(const RelationDef& relation)
{
    // Checks that the name is new (ignoring case) and that fields pair one to one. It resolves
    // both tables and every field, then stores one row per pair in their stored spellings. The
    // relations table is created on first use.
    auto conn = d->live();
    requireWritable(d->readOnly, d->path);
    if (relation.name.trimmed().isEmpty())
        throw Error(ErrorKind::InvalidState, QStringLiteral("a relation needs a name"), d->path);
    for (const RelationDef& r : relations())
        if (sameName(r.name, relation.name))
            throw Error(ErrorKind::InvalidState, QStringLiteral("a relation named %1 exists already").arg(r.name),
                        d->path);
    // Rejects a relation with no fields, or with more fields on one side than the other.
    if (relation.fields.isEmpty() || relation.fields.size() != relation.foreignFields.size())
        throw Error(ErrorKind::InvalidState, QStringLiteral("a relation pairs fields one to one"), d->path,
                    relation.table);
    // table is the "one" side whose fields are referenced; foreignTable is the "many" side that
    // holds the matching foreignFields.
    auto one = conn->meta(relation.table);
    auto many = conn->meta(relation.foreignTable);
    QStringList fields, foreignFields;
    for (int i = 0; i < relation.fields.size(); ++i) {
        const int a = one->fieldIndex(relation.fields[i]);
        if (a < 0)
            throw Error(ErrorKind::NoSuchField, QStringLiteral("no field named %1").arg(relation.fields[i]), d->path,
                        one->name, relation.fields[i]);
        const int b = many->fieldIndex(relation.foreignFields[i]);
        if (b < 0)
            throw Error(ErrorKind::NoSuchField, QStringLiteral("no field named %1").arg(relation.foreignFields[i]),
                        d->path, many->name, relation.foreignFields[i]);
        fields.append(one->fields[a].name);
        foreignFields.append(many->fields[b].name);
    }
    Transaction t(*this);
    // The key (name, seq) keeps each pair's position. relations() reads the rows back in rowid
    // order, which is the order they are inserted here.
    conn->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS zan_relations (name TEXT NOT NULL, seq INTEGER NOT NULL, "
                              "tbl TEXT NOT NULL, field TEXT NOT NULL, foreign_tbl TEXT NOT NULL, "
                              "foreign_field TEXT NOT NULL, PRIMARY KEY (name, seq)) STRICT"));
    for (int i = 0; i < fields.size(); ++i)
        execute(QStringLiteral("INSERT INTO zan_relations VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                {relation.name, i, one->name, fields[i], many->name, foreignFields[i]});
    t.commit();
}

void Database::dropRelation(const QString& name)
{
    d->live();
    requireWritable(d->readOnly, d->path);
    // Matches without case but deletes by the stored name, so "orders_link" removes the rows of
    // "Orders_Link". An unknown name throws.
    for (const RelationDef& r : relations()) {
        if (sameName(r.name, name)) {
            execute(QStringLiteral("DELETE FROM zan_relations WHERE name = ?1"), {r.name});
            return;
        }
    }
    throw Error(ErrorKind::InvalidState, QStringLiteral("no relation named %1").arg(name), d->path);
}

void Database::rebuildTable(const TableDef& def, const TableDef& target, const QStringList& sources,
                            const QList<IndexDef>& indexes, const QList<RelationDef>& newRelations)
{
    // Changes a table by copying it. The steps are: set aside and drop the relations that touch
    // it, create the target definition under a free name "<table>~n", copy the rows selecting
    // `sources` in column order, drop the old table, rename the copy, make `indexes`, and restore
    // the relations. Everything runs inside one Transaction.
    auto conn = d->live();
    QList<RelationDef> rels;
    for (const RelationDef& r : relations())
        if (sameName(r.table, def.name) || sameName(r.foreignTable, def.name))
            rels.append(r);

    Transaction t(*this);
    // Dropped first because dropTable refuses a table that is part of a relation.
    for (const RelationDef& r : rels)
        dropRelation(r.name);
    QString copyName;
    // The first test sees an empty name, so "Orders~1" is tried first; if a table of that name
    // exists, "Orders~2" is tried next, and so on.
    for (int n = 1; copyName.isEmpty() || !conn->tableName(copyName).isEmpty(); ++n)
        copyName = QStringLiteral("%1~%2").arg(def.name).arg(n);
    TableDef copy = target;
    copy.name = copyName;
    // Indexes are left off the copy because their names would carry the copy's prefix; they are
    // made after the rename under the real table name.
    copy.indexes.clear();
    // Positions are renumbered to the target's order; after addField inserts at 1, the old fields
    // 1 and 2 become 2 and 3.
    for (int i = 0; i < copy.fields.size(); ++i)
        copy.fields[i].ordinalPosition = i;
    createTable(copy);
    QStringList cols;
    for (const FieldDef& f : target.fields)
        cols.append(quoteId(f.name));
    // With a Counter field only the listed columns are copied, the Counter's values among them.
    // Without one, the old rowid is written into the copy's rowid explicitly.
    const bool counter = std::any_of(target.fields.begin(), target.fields.end(),
                                     [](const FieldDef& f) { return f.type == FieldType::Counter; });
    const QString list = cols.join(QLatin1String(", "));
    const QString from = sources.join(QLatin1String(", "));
    // The old table's rowid as the connection's metadata names it. It orders the copy and, without
    // a Counter, supplies each copied row's rowid.
    const QString rowid = conn->meta(def.name)->rowidName;
    try {
        // rows keep their rowids, hence their table order
        execute(counter ? QStringLiteral("INSERT INTO %1 (%2) SELECT %5 FROM %3 ORDER BY %4")
                              .arg(quoteId(copyName), list, quoteId(def.name), rowid, from)
                        : QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT %4, %5 FROM %3 ORDER BY %4")
                              .arg(quoteId(copyName), list, quoteId(def.name), rowid, from));
    } catch (const Error& e) {
        // Thrown again naming the table being changed rather than the temporary copy, with the
        // kind, message, file and field kept.
        throw Error(e.kind(), e.message(), e.file(), def.name, e.field());
    }
    // This drops the copy's source, which no relation names any more, and then renameTable gives
    // the copy the original name.
    dropTable(def.name);
    renameTable(copyName, def.name);
    for (const IndexDef& idx : indexes)
        createIndex(def.name, idx);
    for (const RelationDef& r : rels) {
        // the relation as the change leaves it (a renamed field), else as it was
        const RelationDef* now = &r;
        // When several new relations share the name, the last one wins.
        for (const RelationDef& n : newRelations)
            if (sameName(n.name, r.name))
                now = &n;
        createRelation(*now);
    }
    t.commit();
}

namespace {

// The table's field `name`, or NoSuchField.
int existingField(const TableDef& def, const QString& name, const QString& path)
{
    const int at = def.fieldIndex(name);
    if (at < 0)
        throw Error(ErrorKind::NoSuchField, QStringLiteral("no field named %1").arg(name), path, def.name, name);
    return at;
}

// Every field's quoted column name, in table order. As the select list for rebuildTable, it copies
// each column unchanged.
QStringList columnsOf(const TableDef& def)
{
    QStringList out;
    for (const FieldDef& f : def.fields)
        out.append(Database::quoteId(f.name));
    return out;
}

}  // namespace

void Database::changeField(const QString& table, const FieldDef& field)
{
    // Keeps the field's stored name and position, so a different spelling in field.name never
    // renames it. The rows are copied unchanged into the new column type; a value the new column
    // refuses makes the copy fail, which rebuildTable reports under this table's name.
    d->live();
    requireWritable(d->readOnly, d->path);
    const TableDef def = tableDef(table);
    const int at = existingField(def, field.name, d->path);
    TableDef target = def;
    target.fields[at] = field;
    target.fields[at].name = def.fields[at].name;
    rebuildTable(def, target, columnsOf(def), def.indexes, {});
}

void Database::renameField(const QString& table, const QString& from, const QString& to)
{
    // A rename that changes only case is allowed (other == at). The old name is replaced, without
    // case, in every index's fields and in the matching side of each relation touching the table.
    // The select list still uses the old column names, at the same position as the renamed column.
    d->live();
    requireWritable(d->readOnly, d->path);
    const TableDef def = tableDef(table);
    const int at = existingField(def, from, d->path);
    const QString old = def.fields[at].name;
    if (to.trimmed().isEmpty())
        throw Error(ErrorKind::InvalidState, QStringLiteral("a field needs a name"), d->path, def.name);
    const int other = def.fieldIndex(to);
    if (other >= 0 && other != at)
        throw Error(ErrorKind::InvalidState, QStringLiteral("a field named %1 exists already").arg(to), d->path,
                    def.name, to);
    TableDef target = def;
    target.fields[at].name = to;
    auto rename = [&](QStringList& names) {
        for (QString& n : names)
            if (sameName(n, old))
                n = to;
    };
    QList<IndexDef> indexes = def.indexes;
    for (IndexDef& idx : indexes)
        rename(idx.fields);
    QList<RelationDef> rels;
    // r is a copy so its field lists can be renamed. Every relation is passed on, but rebuildTable
    // only restores those touching this table.
    for (RelationDef r : relations()) {
        if (sameName(r.table, def.name))
            rename(r.fields);
        if (sameName(r.foreignTable, def.name))
            rename(r.foreignFields);
        rels.append(r);
    }
    rebuildTable(def, target, columnsOf(def), indexes, rels);
}

void Database::addField(const QString& table, const FieldDef& field)
{
    // Rejects a name that already exists. The new column is filled in every existing row with its
    // default as an SQL literal, or with NULL when it has none.
    d->live();
    requireWritable(d->readOnly, d->path);
    const TableDef def = tableDef(table);
    if (def.fieldIndex(field.name) >= 0)
        throw Error(ErrorKind::InvalidState, QStringLiteral("a field named %1 exists already").arg(field.name), d->path,
                    def.name, field.name);
    // A negative position, or one past the end, appends: with 3 fields, position 7 gives 3, and
    // position 0 puts the field first.
    const int at = field.ordinalPosition < 0 || field.ordinalPosition > def.fields.size() ? int(def.fields.size())
                                                                                           : field.ordinalPosition;
    TableDef target = def;
    target.fields.insert(at, field);
    QStringList sources = columnsOf(def);
    sources.insert(at, field.defaultValue.isNull() ? QStringLiteral("NULL") : sqlLiteral(field.defaultValue));
    rebuildTable(def, target, sources, def.indexes, {});
}

void Database::dropField(const QString& table, const QString& name)
{
    // Refuses a field that is used by any index or relation, and refuses to drop a table's only
    // field. The field is removed from both the target and the select list at the same index, so
    // the remaining columns stay aligned.
    d->live();
    requireWritable(d->readOnly, d->path);
    const TableDef def = tableDef(table);
    const int at = existingField(def, name, d->path);
    const QString field = def.fields[at].name;
    auto uses = [&](const QStringList& names) {
        return std::any_of(names.begin(), names.end(), [&](const QString& n) { return sameName(n, field); });
    };
    for (const IndexDef& idx : def.indexes)
        if (uses(idx.fields))
            throw Error(ErrorKind::InvalidState,
                        QStringLiteral("the field is part of the index %1; remove the index first").arg(idx.name),
                        d->path, def.name, field);
    // Only the side of the relation that belongs to this table is checked: fields when it is the
    // one table, foreignFields when it is the many table.
    for (const RelationDef& r : relations())
        if ((sameName(r.table, def.name) && uses(r.fields)) || (sameName(r.foreignTable, def.name) && uses(r.foreignFields)))
            throw Error(ErrorKind::InvalidState,
                        QStringLiteral("the field is part of the relation %1; remove the relation first").arg(r.name),
                        d->path, def.name, field);
    if (def.fields.size() == 1)
        throw Error(ErrorKind::InvalidState, QStringLiteral("a table needs fields"), d->path, def.name, field);
    TableDef target = def;
    target.fields.removeAt(at);
    QStringList sources = columnsOf(def);
    sources.removeAt(at);
    rebuildTable(def, target, sources, def.indexes, {});
}

// ---------------------------------------------------------------- schema files

namespace {

// An SqlError with an empty file, since the fault is in the schema text. [[noreturn]] lets callers
// go on as if a value had been produced.
[[noreturn]] void schemaError(const QString& what, const QString& table = {}, const QString& field = {})
{
    throw Error(ErrorKind::SqlError, what, QString(), table, field);
}

// The in-memory database a schema file is read into.
struct Scratch {
    // Owned by the Scratch and closed by its destructor; copying is deleted so there is only ever
    // one owner.
    sqlite3* db = nullptr;
    Scratch()
    {
        // Open can fail yet still return a handle. The message then comes from that handle, or
        // from the code when there is no handle, and the handle is closed before throwing; closing
        // a null handle does nothing.
        const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            sqlite3_close_v2(db);
            throw Error(ErrorKind::OpenFailed, msg, QStringLiteral(":memory:"));
        }
    }
    ~Scratch() { sqlite3_close_v2(db); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

// A statement on the scratch database, finalized when it goes; what the
// engine refuses is a schema error.
class ScratchStmt {
public:
    ScratchStmt(sqlite3* scratch, const char* sql) : m_db(scratch)
    {
        // The whole string is prepared as one statement. A null statement, as empty SQL gives,
        // counts as failure too.
        const int rc = sqlite3_prepare_v2(scratch, sql, -1, &m_st, nullptr);
        if (rc != SQLITE_OK || !m_st) {
            sqlite3_finalize(m_st);
            m_st = nullptr;
            schemaError(QString::fromUtf8(sqlite3_errmsg(scratch)));
        }
    }
    ~ScratchStmt() { sqlite3_finalize(m_st); }
    ScratchStmt(const ScratchStmt&) = delete;
    ScratchStmt& operator=(const ScratchStmt&) = delete;

    sqlite3_stmt* get() const { return m_st; }
    // True with a row, false when done.
    bool row()
    {
        // Any result other than a row or the end becomes a schema error carrying the scratch
        // database's message.
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            schemaError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return false;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

// The first n columns of the current row, as text.
QStringList scratchColumn(sqlite3_stmt* st, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(columnValue(st, i).toText());
    return out;
}

// The table as the schema file wrote it, read back from the scratch database.
// Two forms are read: Jet type names (TEXT(n), LONG, ...), or a STRICT table
// whose texts carry their size as CHECK(length("x") <= n).
TableDef readScratchTable(sqlite3* scratch, const QString& name, const QString& createSql)
{
    TableDef def;
    def.name = name;
    // STRICT counts only as a word at depth 0, outside every parenthesis, so a column or
    // constraint using that word does not make the table strict.
    const QList<Token> toks = tokenize(createSql);
    bool strict = false;
    for (const Token& t : toks)
        if (t.kind == Token::Word && t.depth == 0 && t.text.compare(QLatin1String("STRICT"), Qt::CaseInsensitive) == 0)
            strict = true;
    QHash<QString, int> sizes;
    // sizes maps a lower-cased column name to its n. Any other CHECK, or a length check on a table
    // that is not STRICT, is refused.
    if (!lengthChecks(toks, sizes) || (!strict && !sizes.isEmpty()))
        schemaError(QStringLiteral("a CHECK other than CHECK(length(\"x\") <= n) of a STRICT text is not carried "
                                   "(see data/schema/README.md)"),
                    name);
    // GENERATED as a word anywhere in the statement is refused, so any generated column fails
    // here.
    for (const Token& t : toks) {
        if (t.kind == Token::Word && t.text.compare(QLatin1String("GENERATED"), Qt::CaseInsensitive) == 0)
            schemaError(QStringLiteral("generated columns are not part of a schema file"), name);
    }
    ScratchStmt info(scratch, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
    sqlite3_stmt* st = info.get();
    bindValue(st, 1, Value(name));
    QStringList pk;
    QList<int> pkOrder;
    while (info.row()) {
        FieldDef f;
        f.name = columnValue(st, 0).toText();
        const QString decl = columnValue(st, 1).toText();
        JetType jt;
        // Maps STRICT declared types: INTEGER or INT gives Long, REAL gives Double, and TEXT with
        // a length check of at most 255 gives Text of that size (at least 1). Everything else
        // gives Memo. For example, <= 40 gives Text(40), <= 1000 gives Memo, and <= 0 gives
        // Text(1).
        if (strict) {
            const QString d = decl.toUpper();
            if (d == QLatin1String("INTEGER") || d == QLatin1String("INT"))
                jt = {FieldType::Long, 0};
            else if (d == QLatin1String("REAL"))
                jt = {FieldType::Double, 0};
            else if (d == QLatin1String("TEXT") && sizes.contains(f.name.toLower()) && sizes.value(f.name.toLower()) <= 255)
                jt = {FieldType::Text, qMax(1, sizes.value(f.name.toLower()))};
            else
                jt = {FieldType::Memo, 0};
        } else if (!parseJetTypeName(decl, jt)) {
            schemaError(QStringLiteral("field %1: \"%2\" is not a Jet type; write TEXT(n), MEMO, BYTE, SHORT, LONG, "
                                       "SINGLE, DOUBLE, CURRENCY, DATETIME, YESNO or COUNTER")
                            .arg(f.name, decl),
                        name, f.name);
        }
        f.type = jt.type;
        // Only Text keeps a size; every other type stores 0.
        f.size = jt.type == FieldType::Text ? jt.size : 0;
        f.required = columnValue(st, 2).toInt() != 0;
        const Value dflt = columnValue(st, 3);
        if (!dflt.isNull()) {
            bool ok = true;
            // dflt_value is the default's SQL text; parseSqlLiteral turns it into a value or
            // reports that it is not a plain literal.
            f.defaultValue = parseSqlLiteral(dflt.toText(), &ok);
            if (!ok)
                schemaError(QStringLiteral("field %1: a default must be a plain value").arg(f.name), name, f.name);
        }
        f.ordinalPosition = def.fields.size();
        // The column's 1-based position in the primary key, or 0 when it is not part of it.
        const int pkPos = columnValue(st, 4).toInt();
        if (pkPos > 0) {
            pk.append(f.name);
            pkOrder.append(pkPos);
        }
        def.fields.append(f);
    }
    // Only a single-column key in a STRICT table becomes a Counter, and only when it mapped to
    // Long. A composite key, or a text key, stays as it is.
    if (strict && pk.size() == 1) {
        // INTEGER PRIMARY KEY numbers the rows itself: a Counter
        FieldDef& f = def.fields[def.fieldIndex(pk.front())];
        if (f.type == FieldType::Long)
            f.type = FieldType::Counter;
    }
    if (!pk.isEmpty()) {
        IndexDef primary;
        primary.name = QStringLiteral("PrimaryKey");
        primary.primary = primary.unique = true;
        // Sorting by key position gives the key's own order. Columns a, b with PRIMARY KEY (b, a)
        // give pk [a, b] and positions [2, 1], which sort to fields [b, a].
        QList<QPair<int, QString>> ordered;
        for (int i = 0; i < pk.size(); ++i)
            ordered.append({pkOrder[i], pk[i]});
        std::sort(ordered.begin(), ordered.end());
        for (const auto& p : ordered)
            primary.fields.append(p.second);
        def.indexes.append(primary);
    }
    // UNIQUE constraints of the CREATE TABLE
    QStringList autos;
    {
        // Only UNIQUE constraints (origin 'u'). Each becomes a unique index named by joining its
        // fields with '_', as indexesOf names them.
        ScratchStmt list(scratch, "SELECT name FROM pragma_index_list(?1) WHERE origin = 'u' ORDER BY seq DESC");
        bindValue(list.get(), 1, Value(name));
        while (list.row())
            autos.append(columnValue(list.get(), 0).toText());
    }
    for (const QString& a : autos) {
        IndexDef u;
        u.unique = true;
        ScratchStmt fields(scratch, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
        bindValue(fields.get(), 1, Value(a));
        while (fields.row())
            u.fields.append(columnValue(fields.get(), 0).toText());
        u.name = u.fields.join(QLatin1Char('_'));
        def.indexes.append(u);
    }
    return def;
}

QList<RelationDef> readScratchRelations(sqlite3* scratch, const QString& table)
{
    QList<RelationDef> out;
    // Rows with the same id are the column pairs of one foreign key, in seq order. Each id becomes
    // one relation whose table is the referenced table and whose foreign table is this one; its
    // name stays empty until buildFromSchema gives one.
    ScratchStmt keys(scratch, "SELECT id, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?1) ORDER BY id, seq");
    sqlite3_stmt* st = keys.get();
    bindValue(st, 1, Value(table));
    qint64 lastId = -1;
    while (keys.row()) {
        const QStringList row = scratchColumn(st, 4);
        const qint64 id = columnValue(st, 0).toInt();
        if (id != lastId) {
            out.append(RelationDef{QString(), row[1], table, {}, {}});
            lastId = id;
        }
        out.back().foreignFields.append(row[2]);
        out.back().fields.append(row[3]);  // empty: the referenced table's primary key
    }
    return out;
}

}  // namespace

void Database::buildFromSchema(const QString& schemaSql, const QString& dstNative)
{
    // Builds a database from schema text in a temporary file beside dst, then moves it into place.
    // Each statement is first prepared on an in-memory database. CREATE TABLE and CREATE INDEX run
    // there and the objects they make are recreated in the real file; every other statement runs
    // on the real file. Relations are created last, and any throw removes the temporary file.
    const QString dst = QDir::cleanPath(QFileInfo(dstNative).absoluteFilePath());
    const QFileInfo dfi(dst);
    if (!QDir().mkpath(dfi.absolutePath()))
        throw Error(ErrorKind::IoError, QStringLiteral("cannot make the folder"), dst);
    // For dst /data/app.db the temporary file is /data/.app.db.build.tmp.
    const QString tmp = dfi.absolutePath() + QStringLiteral("/.%1.build.tmp").arg(dfi.fileName());
    release(tmp);
    // Any file already at the temporary path is released and removed, so the build always starts
    // from a new file.
    QFile::remove(tmp);
    Scratch scratch;
    try {
        auto db = create(tmp);
        db->beginTrans();
        QList<RelationDef> rels;
        QStringList tables;
        // Kept as UTF-8 bytes so sqlite3_prepare_v2 can step through them: each call compiles one
        // statement and sets tail to where the next one starts.
        const QByteArray text = schemaSql.toUtf8();
        const char* p = text.constData();
        const char* end = p + text.size();
        while (p < end) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            if (sqlite3_prepare_v2(scratch.db, p, int(end - p), &st, &tail) != SQLITE_OK) {
                const QString msg = QString::fromUtf8(sqlite3_errmsg(scratch.db));
                const int line = int(std::count(text.constData(), p, '\n')) + 1;
                schemaError(QStringLiteral("after line %1: %2").arg(line).arg(msg));
            }
            // Finalized on every way out of this statement.
            const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(st, &sqlite3_finalize);
            const QString stmtText = QString::fromUtf8(p, int(tail - p)).trimmed();
            p = tail;
            if (!st)
                continue;  // blanks or comments
            const QList<Token> toks = tokenize(stmtText);
            QStringList words;
            // The first three non-comment tokens, upper-cased, are enough to tell CREATE TABLE,
            // CREATE INDEX and CREATE UNIQUE INDEX apart from everything else.
            for (const Token& t : toks)
                if (t.kind != Token::Comment && words.size() < 3)
                    words.append(t.text.toUpper());
            const bool createTableStmt = words.size() >= 2 && words[0] == QLatin1String("CREATE")
                                         && words[1] == QLatin1String("TABLE");
            const bool createIndexStmt = words.size() >= 2 && words[0] == QLatin1String("CREATE")
                                         && (words[1] == QLatin1String("INDEX")
                                             || (words[1] == QLatin1String("UNIQUE") && words.size() > 2
                                                 && words[2] == QLatin1String("INDEX")));
            // Any other statement runs only on the real file, never on the scratch database. It
            // was still prepared on the scratch database above, so it must name tables the schema
            // text has already created.
            if (!createTableStmt && !createIndexStmt) {
                // rows: straight into the real tables, through their type checks
                try {
                    db->execute(stmtText);
                } catch (const Error& e) {
                    // The statement text, up to 300 characters, is added to the message so the
                    // failing row can be found.
                    throw Error(e.kind(), QStringLiteral("%1\n  in: %2").arg(e.message(), stmtText.left(300)), e.file(),
                                e.table(), e.field());
                }
                continue;
            }
            // Which objects the statement makes: the scratch schema before and after.
            auto objects = [&](const char* type) {
                // Names of objects of one type whose sql is not NULL. Automatic indexes, stored
                // without SQL, are left out; their UNIQUE and key constraints come through
                // readScratchTable instead.
                QStringList names;
                ScratchStmt q(scratch.db, "SELECT name FROM sqlite_schema WHERE type = ?1 AND sql IS NOT NULL "
                                          "ORDER BY rowid");
                bindValue(q.get(), 1, Value(QString::fromLatin1(type)));
                while (q.row())
                    names.append(columnValue(q.get(), 0).toText());
                return names;
            };
            const QStringList before = objects(createTableStmt ? "table" : "index");
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                schemaError(QString::fromUtf8(sqlite3_errmsg(scratch.db)) + QStringLiteral("\n  in: ")
                            + stmtText.left(300));
            // Only names missing from the earlier list are new, so CREATE ... IF NOT EXISTS on an
            // existing object adds nothing.
            for (const QString& name : objects(createTableStmt ? "table" : "index")) {
                if (before.contains(name))
                    continue;
                if (createTableStmt) {
                    const TableDef def = readScratchTable(scratch.db, name, stmtText);
                    db->createTable(def);
                    tables.append(name);
                    // Foreign keys are only collected here: the referenced table may be created by
                    // a later statement, so relations wait until every table exists.
                    rels += readScratchRelations(scratch.db, name);
                } else {
                    QString table;
                    {
                        ScratchStmt q(scratch.db, "SELECT tbl_name FROM sqlite_schema WHERE name = ?1");
                        bindValue(q.get(), 1, Value(name));
                        if (!q.row())
                            schemaError(QStringLiteral("the index %1 went missing").arg(name));
                        table = columnValue(q.get(), 0).toText();
                    }
                    IndexDef idx;
                    // A schema file may give an index its physical name: "Orders.ByDate" on Orders
                    // becomes ByDate, and createIndex adds the prefix back.
                    idx.name = name.startsWith(table + QLatin1Char('.')) ? name.mid(table.size() + 1) : name;
                    {
                        ScratchStmt q(scratch.db, "SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2");
                        bindValue(q.get(), 1, Value(table));
                        bindValue(q.get(), 2, Value(name));
                        idx.unique = q.row() && sqlite3_column_int(q.get(), 0) != 0;
                    }
                    {
                        ScratchStmt q(scratch.db, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
                        bindValue(q.get(), 1, Value(name));
                        while (q.row())
                            idx.fields.append(columnValue(q.get(), 0).toText());
                    }
                    db->createIndex(table, idx);
                }
            }
        }
        // Relations, named as Access named them: the one table, then the many.
        QStringList names;
        for (RelationDef r : rels) {
            // An empty field comes from REFERENCES without a column list. The one table's primary
            // index, read from the new file, supplies the fields, and its field count must match
            // the foreign key's.
            if (r.fields.contains(QString())) {
                const TableDef one = db->tableDef(r.table);
                QStringList key;
                for (const IndexDef& idx : one.indexes)
                    if (idx.primary)
                        key = idx.fields;
                if (key.size() != r.foreignFields.size())
                    schemaError(QStringLiteral("REFERENCES %1 without fields needs its PRIMARY KEY").arg(r.table),
                                r.foreignTable);
                r.fields = key;
            }
            // The one table then the many table: Customers and Orders give "CustomersOrders", then
            // "CustomersOrders1", then "CustomersOrders2", compared without case.
            QString name = r.table + r.foreignTable;
            for (int n = 1; names.contains(name, Qt::CaseInsensitive); ++n)
                name = r.table + r.foreignTable + QString::number(n);
            names.append(name);
            r.name = name;
            db->createRelation(r);
        }
        db->commitTrans();
    } catch (...) {
        // Cleans up the temporary file on any failure, then throws the same exception again.
        release(tmp);
        QFile::remove(tmp);
        throw;
    }
    // Both files are released before the finished temporary file replaces dst.
    release(tmp);
    release(dst);
    renameInto(tmp, dst);
}

}  // namespace zan::db
