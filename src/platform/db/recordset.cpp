// Recordsets as DAO gave them to the program.
//
// A dynaset is the list of the rowids of its rows, in table order (or in the
// query's order), with the values of a window of neighbouring rows read in
// one statement.  A table's rowids are read as the walk reaches them; a
// query's are all read when it opens.  Every write on the connection moves
// its data serial, and a window read before it is read again when next
// needed, so that a recordset sees what another binding on the same file
// wrote, as a dynaset did.  Rows removed meanwhile drop out of the list.
//
// A query over several tables, or one that computes its columns, is a
// snapshot: its rows are read once and cannot be edited.
#include "platform/db/internal.h"

#include <cstring>
#include <limits>

namespace zan::db {

using namespace detail;

namespace {
// Rows per window. A table's rows are fetched this many at a time, and a fetch that returns fewer
// marks the end of the table.
constexpr int kWindow = 256;
}

// Pos indexes ids: -1 is before the first row and size() is past the last. Removed is set after
// the current row was deleted or dropped out. Pos then already names the row that followed it, and
// both ends read false until the next move.
struct Recordset::Impl {
    enum class Kind { Table, Query, Snapshot };
    enum class Mode { None, Add, Edit };

    // The Database is held so it lives as long as the recordset. The connection runs its
    // statements.
    std::shared_ptr<Database> db;
    std::shared_ptr<Connection> conn;
    QString source;
    QList<Value> params;
    Kind kind = Kind::Table;
    bool readOnly = false;
    bool closed = false;

    // Meta stays unset for a snapshot. Table is the edited table for a table or query, and for a
    // snapshot the table of its first typed column, if any.
    std::shared_ptr<const TableMeta> meta;
    QString table;                // for errors; the edited table
    QList<FieldDef> fields;       // the recordset's fields, in order
    QHash<QString, int> exact;
    int cols = 0;
    // This is the recordset's ordinal of the table's Counter field, and stays -1 when the field is
    // not among the columns. insertRow writes the new rowid into it.
    int counterField = -1;        // recordset field that is the table's Counter

    // For a table or query these are rowids; for a snapshot they are row numbers 0, 1, 2, and so
    // on. Complete means every row is in the list.
    std::vector<qint64> ids;
    bool complete = false;
    int pos = 0;
    bool removed = false;

    // The window holds the values of rows winStart to winStart+winCount-1, cols values per row,
    // one row after another. WinSerial is the connection's data serial when the window was read; a
    // snapshot's window holds all rows and is never read again.
    int winStart = 0, winCount = 0;
    std::vector<Value> win;
    quint64 winSerial = 0;
    bool snapshot = false;

    // Buf holds the row being added or edited, in field order. Dirty marks the fields setField
    // wrote, and updateRow writes only those.
    Mode mode = Mode::None;
    std::vector<Value> buf;
    std::vector<char> dirty;

    // The SQL texts are built by prepareSql. The insert and next-window statements stay prepared
    // across calls and are released on reopen and close; other statements are borrowed per call.
    QString sqlNext, sqlRange, sqlOne, sqlIds, sqlInsert, sqlDelete, rowidName, quotedTable;
    QStringList quotedCols;
    Stmt stInsert, stNext;

    // ------------------------------------------------------------ helpers

    Error err(ErrorKind k, const QString& msg, const QString& field = {}) const
    {
        return Error(k, msg, conn ? conn->path : QString(), table, field);
    }

    void check() const
    {
        if (closed || !conn || !conn->isOpen())
            throw Error(ErrorKind::DatabaseClosed, QStringLiteral("the recordset is closed"),
                        conn ? conn->path : QString(), table);
    }

    void requireUpdatable() const
    {
        if (kind == Kind::Snapshot)
            throw err(ErrorKind::NotUpdatable, QStringLiteral("a query over several tables or computed "
                                                              "columns cannot be edited: %1")
                                                   .arg(source));
        if (readOnly)
            throw err(ErrorKind::NotUpdatable, QStringLiteral("opened read-only"));
    }

    int size() const { return int(ids.size()); }
    bool hasCurrent() const { return !removed && pos >= 0 && pos < size(); }

    // Names by the address of their text: callers pass the same literal or
    // list entry for every row, and this spares hashing it each time.  A hit
    // is confirmed against the field's name, so a reused address is harmless.
    struct NameHit {
        const QChar* text = nullptr;
        int field = -1;
    };
    mutable NameHit nameHits[64];

    int indexOf(const QString& name) const
    {
        // The slot comes from the address with its low three bits dropped, modulo 64. Two names
        // sharing a slot only replace each other's entry.
        NameHit& hit = nameHits[(quintptr(name.constData()) >> 3) % 64];
        if (hit.text == name.constData() && hit.field >= 0) {
            const QString& f = fields[hit.field].name;
            // The comparison is two bytes per QChar, so a cached hit is reused only for the exact
            // spelling. A hit found regardless of case is stored, but answers again only when the
            // text matches the field's name as spelled. A stored miss (-1) is never reused.
            if (f.size() == name.size() && std::memcmp(f.constData(), name.constData(), size_t(name.size()) * 2) == 0)
                return hit.field;
        }
        const int i = fieldIndexIn(exact, fields, name);
        hit.text = name.constData();
        hit.field = i;
        return i;
    }

    int ordinal(const QString& name) const
    {
        const int i = indexOf(name);
        if (i < 0)
            throw err(ErrorKind::NoSuchField, QStringLiteral("no field named %1").arg(name), name);
        return i;
    }

    void checkOrdinal(int i) const
    {
        if (i < 0 || i >= cols)
            throw err(ErrorKind::NoSuchField, QStringLiteral("no field at position %1").arg(i),
                      QString::number(i));
    }

    // The error is built before the statement is reset so it describes this failure. syncDepth
    // follows because the engine may have ended the transaction.
    [[noreturn]] void failStep(int rc, Stmt& s)
    {
        const Error e = conn->error(rc, table);
        s.reset();
        conn->syncDepth();
        throw e;
    }

    // ------------------------------------------------------------ opening

    void setFields(QList<FieldDef> f)
    {
        // Ordinals change with the fields, so the name cache is emptied. When names repeat, as
        // snapshot columns may, exact keeps the first. ordinalPosition is renumbered to the
        // recordset's order.
        fields = std::move(f);
        for (NameHit& h : nameHits)
            h = NameHit();
        cols = fields.size();
        exact.clear();
        for (int i = 0; i < cols; ++i) {
            fields[i].ordinalPosition = i;
            if (!exact.contains(fields[i].name))
                exact.insert(fields[i].name, i);
        }
    }

    void prepareSql(const QStringList& columns)
    {
        // The columns are the table's field names in recordset order, and placeholder ?i takes
        // buf[i-1]. For table T with fields A and B, sqlNext reads rowid, A, B from T where rowid
        // > ?1, ordered by rowid, with LIMIT ?2.
        quotedTable = Database::quoteId(meta->name);
        rowidName = meta->rowidName;
        quotedCols.clear();
        QStringList placeholders;
        for (int i = 0; i < columns.size(); ++i) {
            quotedCols.append(Database::quoteId(columns[i]));
            placeholders.append(QStringLiteral("?%1").arg(i + 1));
        }
        // The rowid is always column 0, so field c is read from column c+1 in every statement
        // built here.
        const QString list = rowidName + QLatin1String(", ") + quotedCols.join(QLatin1String(", "));
        sqlNext = QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ?1 ORDER BY %3 LIMIT ?2").arg(list, quotedTable, rowidName);
        sqlRange = QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ?1 AND ?2 ORDER BY %3")
                       .arg(list, quotedTable, rowidName);
        sqlOne = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(list, quotedTable, rowidName);
        sqlIds = QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ?1 ORDER BY %1").arg(rowidName, quotedTable);
        sqlDelete = QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(quotedTable, rowidName);
        sqlInsert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quotedTable, quotedCols.join(QLatin1String(", ")), placeholders.join(QLatin1String(", ")));
        counterField = -1;
        if (meta->counter >= 0)
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i] == meta->fields[meta->counter].name)
                    counterField = i;
    }

    // Every piece of reading state is reset, so requery reads the source afresh. The kept
    // statements are released because their SQL belongs to the previous opening.
    void open()
    {
        ids.clear();
        win.clear();
        winStart = winCount = 0;
        complete = false;
        snapshot = false;
        pos = 0;
        removed = false;
        mode = Mode::None;
        stInsert.release();
        stNext.release();

        // A bare name is a table and takes no values. A view is read as a snapshot of everything
        // it selects.
        if (!looksLikeSelect(source)) {
            if (!params.isEmpty())
                throw err(ErrorKind::SqlError, QStringLiteral("a table takes no values: %1").arg(source));
            const QString real = conn->existingTable(unquoteName(source));
            if (isView(real))
                return openSnapshot(QStringLiteral("SELECT * FROM ") + Database::quoteId(real));
            openTable(real);
            return;
        }
        SimpleSelect ss;
        // A SELECT over one known table that is not a view is tried as an editable query.
        // Everything else, including a failed attempt, becomes a snapshot.
        if (analyseSelect(source, ss)) {
            const QString real = conn->tableName(ss.table);
            if (!real.isEmpty() && !isView(real) && openQuery(real, ss))
                return;
        }
        openSnapshot(source);
    }

    bool isView(const QString& real)
    {
        Stmt s = conn->prepare(QStringLiteral("SELECT type FROM sqlite_schema WHERE name = ?1"));
        bindValue(s.get(), 1, Value(real));
        // A name with no schema entry gives no row, and so is not a view.
        return conn->row(s.get(), real) && columnValue(s.get(), 0).toText() == QLatin1String("view");
    }

    // The first window is read at once, so eof() right after opening needs no further reading.
    void openTable(const QString& real)
    {
        kind = Kind::Table;
        meta = conn->meta(real);
        table = meta->name;
        setFields(meta->fields);
        QStringList names;
        for (const FieldDef& f : meta->fields)
            names.append(f.name);
        prepareSql(names);
        fetchMore();
    }

    // A rowid column is spliced in front of the query's columns. For example, with insertAt 6,
    // qualifier T and rowid name rowid, "SELECT a, b FROM T" becomes "SELECT T.rowid, a, b FROM
    // T".
    bool openQuery(const QString& real, const SimpleSelect& ss)
    {
        auto m = conn->meta(real);
        const QString sql = source.left(ss.insertAt) + QLatin1Char(' ') + ss.qualifier + QLatin1Char('.') + m->rowidName
                            + QLatin1Char(',') + source.mid(ss.insertAt);
        Stmt s;
        try {
            // SQL the engine rejects once rewritten is not an error here; the caller falls back to
            // a snapshot, which reports any real fault.
            s = conn->prepare(sql, real);
        } catch (const Error&) {
            return false;  // not understood after all: read it as a snapshot
        }
        if (!sqlite3_stmt_readonly(s.get()))
            return false;
        const int n = sqlite3_column_count(s.get());
        // A column counts only when the engine traces it to this table in the main database.
        auto fromTable = [&](int i) {
            const char* t = sqlite3_column_table_name(s.get(), i);
            const char* dbn = sqlite3_column_database_name(s.get(), i);
            return t && dbn && QString::fromUtf8(t) == real && qstrcmp(dbn, "main") == 0;
        };
        // The first column must be the spliced rowid, and at least one field must follow it.
        if (n < 2 || !fromTable(0))
            return false;
        QList<FieldDef> f;
        QStringList origins;
        for (int i = 1; i < n; ++i) {
            const char* origin = sqlite3_column_origin_name(s.get(), i);
            // A computed column has no origin, so it makes the query a snapshot.
            if (!fromTable(i) || !origin)
                return false;
            const int c = m->fieldIndex(QString::fromUtf8(origin));
            // A field selected twice makes a snapshot, since the INSERT built from the origins
            // would name one column twice.
            if (c < 0 || origins.contains(m->fields[c].name))
                return false;
            FieldDef fd = m->fields[c];
            // The name comes from the query, so an alias stands, while type, size and default come
            // from the table.
            fd.name = QString::fromUtf8(sqlite3_column_name(s.get(), i));
            f.append(fd);
            origins.append(m->fields[c].name);
        }
        kind = Kind::Query;
        meta = m;
        table = m->name;
        setFields(f);
        prepareSql(origins);
        // Binding happens only now, after the rewritten statement was found usable. The spliced
        // column adds no placeholder.
        bindAll(*conn, s.get(), params);
        win.reserve(size_t(kWindow) * cols);
        int rc;
        // Every rowid is read now, in the query's order. Only the first kWindow rows keep their
        // values, as the window at position 0.
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(s.get(), 0));
            if (winCount < kWindow) {
                for (int c = 0; c < cols; ++c)
                    win.push_back(columnValue(s.get(), c + 1));
                ++winCount;
            }
        }
        if (rc != SQLITE_DONE)
            failStep(rc, s);
        complete = true;
        winSerial = conn->dataSerial;
        return true;
    }

    // The whole result is read once, values included. Row numbers stand in for rowids, and the
    // recordset is read-only.
    void openSnapshot(const QString& sql)
    {
        kind = Kind::Snapshot;
        Stmt s = conn->prepare(sql);
        if (!sqlite3_stmt_readonly(s.get()))
            throw err(ErrorKind::InvalidState, QStringLiteral("a record source reads; it does not write: %1").arg(sql));
        bindAll(*conn, s.get(), params);
        const int n = sqlite3_column_count(s.get());
        QList<FieldDef> f;
        // A column traced to a table field takes that field's definition. Any other column is Memo
        // until its first non-null value decides. For example, a COUNT(*) column with an Integer
        // first value becomes Long; a Real becomes Double.
        std::vector<bool> typed(n, false);
        for (int i = 0; i < n; ++i) {
            FieldDef fd;
            fd.name = QString::fromUtf8(sqlite3_column_name(s.get(), i));
            fd.type = FieldType::Memo;
            fd.size = 0;
            const char* t = sqlite3_column_table_name(s.get(), i);
            const char* origin = sqlite3_column_origin_name(s.get(), i);
            if (t && origin) {
                try {
                    // A table whose description cannot be built leaves the column Memo, because
                    // the Error is swallowed.
                    auto m = conn->meta(QString::fromUtf8(t));
                    const int c = m->fieldIndex(QString::fromUtf8(origin));
                    if (c >= 0) {
                        fd = m->fields[c];
                        fd.name = QString::fromUtf8(sqlite3_column_name(s.get(), i));
                        typed[i] = true;
                        if (table.isEmpty())
                            table = m->name;
                    }
                } catch (const Error&) {
                }
            }
            f.append(fd);
        }
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            // Row numbers are 0, 1, 2 and so on, so a position and its id are the same number
            // until a row is removed.
            ids.push_back(qint64(ids.size()));
            for (int c = 0; c < n; ++c) {
                win.push_back(columnValue(s.get(), c));
                // a computed column takes its type from its first value
                if (!typed[c] && !win.back().isNull()) {
                    typed[c] = true;
                    if (win.back().type() == Value::Type::Integer)
                        f[c].type = FieldType::Long;
                    else if (win.back().type() == Value::Type::Real)
                        f[c].type = FieldType::Double;
                }
            }
        }
        if (rc != SQLITE_DONE)
            failStep(rc, s);
        // The fields are set only after the rows, because first values may have changed column
        // types.
        setFields(f);
        complete = true;
        snapshot = true;
        winStart = 0;
        winCount = size();
        readOnly = true;
    }

    // ------------------------------------------------------------ rows

    // Reads the next window of a table's rows, extending the rowid list.
    void fetchMore()
    {
        if (complete)
            return;
        if (!stNext)
            stNext = conn->prepare(sqlNext, table);
        sqlite3_stmt* st = stNext.get();
        // Reading starts after the last rowid known, or from the smallest int64 when none is
        // known, so negative rowids are read too.
        sqlite3_bind_int64(st, 1, ids.empty() ? std::numeric_limits<qint64>::min() : ids.back());
        sqlite3_bind_int(st, 2, kWindow);
        // The new window starts where the list ends, replacing the old one.
        winStart = size();
        winCount = 0;
        win.clear();
        win.reserve(size_t(kWindow) * cols);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(st, 0));
            for (int c = 0; c < cols; ++c)
                win.push_back(columnValue(st, c + 1));
            ++winCount;
        }
        if (rc != SQLITE_DONE)
            failStep(rc, stNext);
        stNext.reset();
        // A short fetch ends the table. With 600 rows, fetches return 256, 256 and 88, and the
        // third sets complete. With 512 rows, a third fetch returns 0 and sets it.
        if (winCount < kWindow)
            complete = true;
        winSerial = conn->dataSerial;
    }

    // Reads every remaining rowid of a table (values stay unread).
    void completeIds()
    {
        if (complete)
            return;
        // Only rowids are read; the window and its position are left as they were.
        Stmt s = conn->prepare(sqlIds, table);
        sqlite3_bind_int64(s.get(), 1, ids.empty() ? std::numeric_limits<qint64>::min() : ids.back());
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(s.get(), 0));
        if (rc != SQLITE_DONE)
            failStep(rc, s);
        complete = true;
    }

    // Makes the window hold row p as the file has it now; false when the row
    // is gone (it then drops out of the list, and the position with it).
    bool loadRow(int p)
    {
        // This is a hit when p lies in the window and no write on the connection happened since it
        // was read. A snapshot always hits.
        if (snapshot || (p >= winStart && p < winStart + winCount && winSerial == conn->dataSerial))
            return true;
        // The window is rebuilt from p over at most kWindow known rows.
        const int n = std::min(kWindow, size() - p);
        bool ascending = true;
        // A table's ids always ascend. A query's follow its ORDER BY, so they may not.
        for (int k = p + 1; k < p + n && ascending; ++k)
            ascending = ids[k - 1] < ids[k];
        std::vector<Value> w;
        w.reserve(size_t(n) * cols);
        std::vector<int> missing;
        auto takeRow = [&](sqlite3_stmt* st) {
            for (int c = 0; c < cols; ++c)
                w.push_back(columnValue(st, c + 1));
        };
        // Ascending ids are read with one range statement. Rows in the range that are not in the
        // list, such as rows inserted meanwhile, are skipped, and list entries with no row are
        // missing. For example, with ids [3,5,9] and file rows 3, 4, 9: 3 is taken, 4 skipped, 5
        // missing and 9 taken.
        if (ascending) {
            Stmt s = conn->prepare(sqlRange, table);
            sqlite3_bind_int64(s.get(), 1, ids[p]);
            sqlite3_bind_int64(s.get(), 2, ids[p + n - 1]);
            int k = p;
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                const qint64 rid = sqlite3_column_int64(s.get(), 0);
                while (k < p + n && ids[k] < rid)
                    missing.push_back(k++);
                if (k < p + n && ids[k] == rid) {
                    takeRow(s.get());
                    ++k;
                }
            }
            if (rc != SQLITE_DONE)
                failStep(rc, s);
            while (k < p + n)
                missing.push_back(k++);
        } else {
            // Unordered ids are looked up one at a time, at most 32 of them, so this window is
            // shorter.
            Stmt s = conn->prepare(sqlOne, table);
            const int m = std::min(n, 32);
            for (int k = p; k < p + m; ++k) {
                sqlite3_bind_int64(s.get(), 1, ids[k]);
                const int rc = sqlite3_step(s.get());
                if (rc == SQLITE_ROW)
                    takeRow(s.get());
                else if (rc == SQLITE_DONE)
                    missing.push_back(k);
                else
                    failStep(rc, s);
                // The reset comes before the next rowid is bound over the same statement.
                sqlite3_reset(s.get());
            }
        }
        bool present = true;
        // Indices are erased from the highest down, so those still to be erased keep their
        // meaning.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            const int m = *it;
            ids.erase(ids.begin() + m);
            // When the asked-for row is gone, the row that now stands at p was loaded, but the
            // answer is false.
            if (m == p)
                present = false;
            // A removed row before pos moves pos back one. The current row itself disappearing
            // sets removed, leaving pos on its follower.
            if (m < pos)
                --pos;
            else if (m == pos)
                removed = true;
        }
        win = std::move(w);
        winStart = p;
        // The divisor is at least 1, so a recordset with no fields does not divide by zero.
        winCount = int(win.size() / size_t(std::max(cols, 1)));
        winSerial = conn->dataSerial;
        return present;
    }

    // While adding or editing, reads return the buffer. Otherwise the reference points into the
    // window and holds only until the next window load.
    const Value& current(int c)
    {
        check();
        checkOrdinal(c);
        if (mode != Mode::None)
            return buf[size_t(c)];
        if (!hasCurrent())
            throw err(ErrorKind::NoCurrentRecord, QStringLiteral("no current record"), fields[c].name);
        if (!loadRow(pos))
            throw err(ErrorKind::NoCurrentRecord, QStringLiteral("the record was deleted"), fields[c].name);
        return win[size_t(pos - winStart) * cols + c];
    }

    // ------------------------------------------------------------ moving

    void cancelEdit()
    {
        mode = Mode::None;
        buf.clear();
        dirty.clear();
    }

    // Windows are fetched until pos has a row or the table is exhausted. pos is then clamped to
    // size(), which is EOF.
    void ensureFetched()
    {
        while (pos >= size() && !complete)
            fetchMore();
        if (pos > size())
            pos = size();
    }

    bool atEof()
    {
        if (removed)
            return false;
        if (pos >= size() && !complete)
            ensureFetched();
        return pos >= size();
    }

    bool atBof() const
    {
        if (removed)
            return false;
        // BOF holds before the first row, or when the recordset is known to be empty.
        return pos < 0 || (ids.empty() && complete);
    }

    // Walks from position `start` to the first row `match` accepts and stays
    // there; with no match the position is left as it was.
    template <typename Match>
    bool findFrom(int start, Match match)
    {
        // Any edit in progress is discarded. The saved position is restored when nothing matches
        // or a read throws.
        cancelEdit();
        const int savedPos = pos;
        const bool savedRemoved = removed;
        try {
            removed = false;
            pos = std::max(start, 0);
            for (ensureFetched(); !atEof(); ensureFetched()) {
                if (!loadRow(pos)) {
                    removed = false;  // gone meanwhile: the next row stands at pos now
                    continue;
                }
                if (match())
                    return true;
                ++pos;
            }
        } catch (...) {
            pos = savedPos;
            removed = savedRemoved;
            throw;
        }
        // Rows may have dropped out during the walk, so the old position is clamped to the shorter
        // list.
        pos = std::min(savedPos, size());
        removed = savedRemoved;
        return false;
    }

    // ------------------------------------------------------------ writing

    void insertRow()
    {
        // For a table, every rowid is read first, so the new rowid lands after all the rows the
        // table has and the list stays ascending. In a query the new row is simply appended.
        if (kind == Kind::Table)
            completeIds();  // the new row goes after every row the table has now
        if (!stInsert)
            stInsert = conn->prepare(sqlInsert, table);
        sqlite3_stmt* st = stInsert.get();
        for (int c = 0; c < cols; ++c)
            bindValue(st, c + 1, buf[size_t(c)], false);  // buf outlives the step; reset() unbinds
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            failStep(rc, stInsert);
        stInsert.reset();
        const qint64 rid = sqlite3_last_insert_rowid(conn->db);
        // Fresh is taken before the serial moves. The window is patched only if nothing wrote
        // since it was read.
        const bool fresh = winSerial == conn->dataSerial;
        conn->dataChanged();
        if (counterField >= 0)
            buf[size_t(counterField)] = Value(rid);
        ids.push_back(rid);
        const int p = size() - 1;
        // When the table has defaults the layer cannot know, buf does not hold what was stored.
        // The window is then left stale, and the row is read back on demand.
        if (fresh && !meta->rereadAfterInsert) {
            // A new row that does not directly follow the window, or a full window, starts a new
            // window holding only that row.
            if (winStart + winCount != p || winCount >= kWindow) {
                win.clear();
                winStart = p;
                winCount = 0;
            }
            for (Value& v : buf)
                win.push_back(std::move(v));
            ++winCount;
            winSerial = conn->dataSerial;
        }
        // The new row becomes the current record.
        pos = p;
        removed = false;
        cancelEdit();
    }

    void updateRow()
    {
        QStringList sets;
        QList<int> changed;
        for (int c = 0; c < cols; ++c) {
            if (dirty[size_t(c)]) {
                changed.append(c);
                // Only dirty fields are set, numbered in order, and the rowid takes the next
                // number. For example, with fields 0 and 2 dirty the SQL is "UPDATE T SET A = ?1,
                // C = ?2 WHERE rowid = ?3".
                sets.append(QStringLiteral("%1 = ?%2").arg(quotedCols[c]).arg(changed.size()));
            }
        }
        // No field was set, so nothing is written and the edit simply ends.
        if (changed.isEmpty()) {
            cancelEdit();
            return;
        }
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                                .arg(quotedTable, sets.join(QLatin1String(", ")), rowidName)
                                .arg(changed.size() + 1);
        Stmt s = conn->prepare(sql, table);
        for (int i = 0; i < changed.size(); ++i)
            bindValue(s.get(), i + 1, buf[size_t(changed[i])], false);
        sqlite3_bind_int64(s.get(), changed.size() + 1, ids[size_t(pos)]);
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_DONE)
            failStep(rc, s);
        const int n = sqlite3_changes(conn->db);
        s.reset();
        const bool fresh = winSerial == conn->dataSerial;
        conn->dataChanged();
        // No changed row means the record was deleted since it was loaded; the edit is dropped
        // before the error is thrown.
        if (n == 0) {
            cancelEdit();
            throw err(ErrorKind::NoCurrentRecord, QStringLiteral("the record was deleted"));
        }
        // The window is patched in place only if it was fresh and holds the current row; otherwise
        // the row is read again later.
        if (fresh && pos >= winStart && pos < winStart + winCount) {
            for (int c : changed)
                win[size_t(pos - winStart) * cols + c] = buf[size_t(c)];
            winSerial = conn->dataSerial;
        }
        cancelEdit();
    }
};

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() : d(std::make_unique<Impl>()) {}

Recordset::~Recordset() = default;

// This may fetch further windows to learn whether a row exists at pos.
bool Recordset::eof() const
{
    d->check();
    return d->atEof();
}

bool Recordset::bof() const
{
    d->check();
    return d->atBof();
}

bool Recordset::hasCurrent() const
{
    d->check();
    return d->hasCurrent();
}

// Every remaining rowid is read so the count is exact; values stay unread.
int Recordset::recordCount() const
{
    d->check();
    d->completeIds();
    return d->size();
}

int Recordset::absolutePosition() const
{
    d->check();
    return d->hasCurrent() ? d->pos : -1;
}

// In an empty recordset pos 0 equals size(), so eof() is true.
void Recordset::moveFirst()
{
    d->check();
    d->cancelEdit();
    d->removed = false;
    d->pos = 0;
    d->ensureFetched();
}

void Recordset::moveLast()
{
    d->check();
    d->cancelEdit();
    d->completeIds();
    d->removed = false;
    // In an empty recordset pos is 0, which is past the end, so both eof and bof read true.
    d->pos = std::max(0, d->size() - 1);
}

void Recordset::moveNext()
{
    d->check();
    d->cancelEdit();
    // After a remove, pos already names the following row, so moving next only clears the flag.
    if (d->removed) {
        d->removed = false;
    } else {
        if (d->atEof())
            throw d->err(ErrorKind::NoCurrentRecord, QStringLiteral("moveNext past the last record"));
        ++d->pos;
    }
    d->ensureFetched();
}

void Recordset::movePrevious()
{
    d->check();
    d->cancelEdit();
    if (d->removed) {
        d->removed = false;
        // After a remove, the row before the deleted one sits at pos-1.
        --d->pos;
    } else {
        if (d->atBof())
            throw d->err(ErrorKind::NoCurrentRecord, QStringLiteral("movePrevious before the first record"));
        if (d->pos >= d->size())
            d->pos = d->size();
        --d->pos;
    }
    // The position is clamped to -1, which is BOF.
    if (d->pos < -1)
        d->pos = -1;
}

bool Recordset::findFirst(const std::function<bool(const Recordset&)>& match)
{
    d->check();
    return d->findFrom(0, [&] { return match(*this); });
}

bool Recordset::findNext(const std::function<bool(const Recordset&)>& match)
{
    d->check();
    // after a removed row the next row is at its position already
    return d->findFrom(d->removed ? d->pos : d->pos + 1, [&] { return match(*this); });
}

void Recordset::addNew()
{
    d->check();
    d->requireUpdatable();
    if (d->mode != Impl::Mode::None)
        throw d->err(ErrorKind::InvalidState, QStringLiteral("addNew while a record is being added or edited"));
    // The buffer starts from the fields' defaults with nothing marked dirty. insertRow still binds
    // every field.
    d->buf.clear();
    d->buf.reserve(size_t(d->cols));
    for (const FieldDef& f : d->fields)
        d->buf.push_back(f.defaultValue);
    d->dirty.assign(size_t(d->cols), 0);
    d->mode = Impl::Mode::Add;
}

void Recordset::edit()
{
    d->check();
    d->requireUpdatable();
    if (d->mode != Impl::Mode::None)
        throw d->err(ErrorKind::InvalidState, QStringLiteral("edit while a record is being added or edited"));
    if (!d->hasCurrent())
        throw d->err(ErrorKind::NoCurrentRecord, QStringLiteral("edit without a current record"));
    if (!d->loadRow(d->pos))
        throw d->err(ErrorKind::NoCurrentRecord, QStringLiteral("the record was deleted"));
    // The current row's values are copied from the window, which loadRow just made current.
    const size_t at = size_t(d->pos - d->winStart) * d->cols;
    d->buf.assign(d->win.begin() + at, d->win.begin() + at + d->cols);
    d->dirty.assign(size_t(d->cols), 0);
    d->mode = Impl::Mode::Edit;
}

void Recordset::update()
{
    d->check();
    switch (d->mode) {
    case Impl::Mode::None:
        throw d->err(ErrorKind::InvalidState, QStringLiteral("update without addNew or edit"));
    case Impl::Mode::Add:
        d->insertRow();
        break;
    case Impl::Mode::Edit:
        d->updateRow();
        break;
    }
}

void Recordset::cancelUpdate()
{
    d->check();
    d->cancelEdit();
}

void Recordset::remove()
{
    d->check();
    d->requireUpdatable();
    if (d->mode != Impl::Mode::None)
        throw d->err(ErrorKind::InvalidState, QStringLiteral("remove while a record is being added or edited"));
    if (!d->hasCurrent())
        throw d->err(ErrorKind::NoCurrentRecord, QStringLiteral("remove without a current record"));
    // The row is deleted by rowid. If no row matched, the step still ends DONE and no error is
    // raised.
    Stmt s = d->conn->prepare(d->sqlDelete, d->table);
    sqlite3_bind_int64(s.get(), 1, d->ids[size_t(d->pos)]);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE)
        d->failStep(rc, s);
    s.reset();
    const bool fresh = d->winSerial == d->conn->dataSerial;
    d->conn->dataChanged();
    const int p = d->pos;
    // The row leaves the list, and leaves the window if it was there. A row before the window
    // shifts the window's start down by one.
    d->ids.erase(d->ids.begin() + p);
    if (p >= d->winStart && p < d->winStart + d->winCount) {
        const auto at = d->win.begin() + ptrdiff_t(p - d->winStart) * d->cols;
        d->win.erase(at, at + d->cols);
        --d->winCount;
    } else if (p < d->winStart) {
        --d->winStart;
    }
    // The window stays valid when the only write since it was read is this delete.
    if (fresh)
        d->winSerial = d->conn->dataSerial;
    // pos now names the following row, and removed keeps the deleted one current until a move.
    d->removed = true;
}

bool Recordset::editing() const
{
    return d->mode != Impl::Mode::None;
}

int Recordset::fieldCount() const
{
    d->check();
    return d->cols;
}

QString Recordset::fieldName(int ordinal) const
{
    d->check();
    d->checkOrdinal(ordinal);
    return d->fields[ordinal].name;
}

FieldDef Recordset::fieldDef(int ordinal) const
{
    d->check();
    d->checkOrdinal(ordinal);
    return d->fields[ordinal];
}

int Recordset::fieldIndex(const QString& name) const
{
    d->check();
    return d->indexOf(name);
}

Value Recordset::field(const QString& name) const
{
    d->check();
    return d->current(d->ordinal(name));
}

Value Recordset::field(int ordinal) const
{
    return d->current(ordinal);
}

void Recordset::setField(const QString& name, const Value& v)
{
    d->check();
    setField(d->ordinal(name), v);
}

void Recordset::setField(int ordinal, const Value& v)
{
    d->check();
    d->checkOrdinal(ordinal);
    if (d->mode == Impl::Mode::None)
        throw d->err(ErrorKind::InvalidState, QStringLiteral("setField outside addNew or edit"), d->fields[ordinal].name);
    const FieldDef& f = d->fields[ordinal];
    if (f.type == FieldType::Counter && d->mode == Impl::Mode::Edit)
        throw d->err(ErrorKind::NotUpdatable, QStringLiteral("a Counter field cannot be changed"), f.name);
    // A null is stored as is. Other values are converted by the field's rules, and a failed
    // conversion throws before buf changes. A Counter may be set only while adding.
    d->buf[size_t(ordinal)] = v.isNull() ? Value() : convertForField(f, v, d->conn->path, d->table);
    d->dirty[size_t(ordinal)] = 1;
}

void Recordset::requery()
{
    d->check();
    d->open();
}

const QString& Recordset::source() const
{
    return d->source;
}

Database& Recordset::database() const
{
    return *d->db;
}

bool Recordset::updatable() const
{
    return d->kind != Impl::Kind::Snapshot && !d->readOnly;
}

bool Recordset::isOpen() const
{
    return !d->closed && d->conn && d->conn->isOpen();
}

// Closed makes every checked call throw DatabaseClosed. The connection itself stays referenced.
void Recordset::close()
{
    d->closed = true;
    d->stInsert.release();
    d->stNext.release();
    d->ids.clear();
    d->win.clear();
    d->buf.clear();
    d->mode = Impl::Mode::None;
}

// ---------------------------------------------------------------- Database

std::unique_ptr<Recordset> Database::openRecordset(const QString& tableOrSql, const QList<Value>& params)
{
    auto conn = d->live();
    std::unique_ptr<Recordset> rs(new Recordset());
    Recordset::Impl& r = *rs->d;
    // shared_from_this requires the Database to be owned by a shared_ptr when a recordset is
    // opened.
    r.db = shared_from_this();
    r.conn = conn;
    r.source = tableOrSql;
    r.params = params;
    r.readOnly = d->readOnly;
    r.open();
    return rs;
}

}  // namespace zan::db
