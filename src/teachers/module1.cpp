// The field-type change (see module1.h).
#include "teachers/module1.h"

#include <QFileInfo>

#include <new>

namespace zan::teachers::Module1 {

using db::Database;
using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::RelationDef;
using db::TableDef;

// m_description is declared before m_what, so it is initialised first. m_what keeps a UTF-8 copy
// whose data what() returns for as long as the error object lives.
ChangeFieldTypeError::ChangeFieldTypeError(QString description)
    : m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

// The list is wrapped in one QVariant so that a Collection holds one entry per saved field;
// rebuildSaved unpacks it again with toList.
QVariant WrapArray(const QVariantList& values)
{
    return QVariant(values);
}

void SaveRelation(const RelationDef& relation, Collection& saved)
{
    // One item per field pair. value(i) gives an empty string when foreignFields is shorter than
    // fields, and the attributes are always saved as 0.
    for (int i = 0; i < relation.fields.size(); ++i)
        saved.append(WrapArray({relation.name, qint32(0), relation.table, relation.foreignTable, relation.fields[i],
                                relation.foreignFields.value(i)}));
}

void SaveIndex(const IndexDef& index, Collection& saved)
{
    for (const QString& field : index.fields)
        saved.append(WrapArray({index.name, index.primary, index.unique, false, false, false, field, qint32(0)}));
}

bool FieldExists(const TableDef& table, const QString& name)
{
    return table.fieldIndex(name) >= 0;
}

namespace {

bool sameName(const QString& a, const QString& b)
{
    // Case-insensitive, so "tchnam" and "TchNam" name the same field, table, relation or index.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool names(const QStringList& fields, const QString& field)
{
    for (const QString& f : fields)
        if (sameName(f, field))
            return true;
    return false;
}

// The field a new type number, size and flags describe.
FieldDef newField(const QString& name, int type, int size, bool allowZeroLength, bool allowNulls, int attributes)
{
    FieldDef f;
    f.name = name;
    switch (type) {
    case dbBoolean: f.type = FieldType::Boolean; break;
    case dbByte: f.type = FieldType::Byte; break;
    case dbInteger: f.type = FieldType::Integer; break;
    // The auto-number bit turns a long into a counter: dbLong with attributes 16 gives Counter,
    // with 0 gives Long. Other attribute bits are not looked at.
    case dbLong: f.type = (attributes & dbAutoIncrField) ? FieldType::Counter : FieldType::Long; break;
    case dbCurrency: f.type = FieldType::Currency; break;
    case dbSingle: f.type = FieldType::Single; break;
    case dbDouble: f.type = FieldType::Double; break;
    case dbDate: f.type = FieldType::DateTime; break;
    case dbText: f.type = FieldType::Text; break;
    case dbMemo: f.type = FieldType::Memo; break;
    default:
        // A type number outside the enum, such as 9 or 11, throws here. This happens in phase 4,
        // after the rename, so the catch rolls everything back.
        throw db::Error(db::ErrorKind::InvalidState, QStringLiteral("%1 is not a field type").arg(type), {}, {},
                        name);
    }
    // Only text fields carry a size: dbText with size 0 gives 50, with 255 gives 255, and every
    // other type gets 0.
    f.size = f.type == FieldType::Text ? (size != 0 ? size : DefaultTextSize) : 0;
    f.allowZeroLength = allowZeroLength;
    f.required = !allowNulls;
    return f;
}

// Walks saved items whose first value is a name: consecutive items of the
// same name (without regard to case) make one object.
template <class Start, class Add, class Finish>
void rebuildSaved(const Collection& saved, Start start, Add add, Finish finish)
{
    QString current;
    bool building = false;
    for (const QVariant& v : saved) {
        const QVariantList item = v.toList();
        const QString name = item.value(0).toString();
        // A new object starts whenever the name changes. For the items ("IX",…,"A"), ("ix",…,"B"),
        // ("PK",…,"C") the calls are start IX, add A, add B, finish, start PK, add C, finish.
        if (!building || !sameName(name, current)) {
            if (building)
                finish();
            start(item);
            current = name;
            building = true;
        }
        add(item);
    }
    // The last group is finished after the loop; an empty collection calls none of the three
    // callbacks.
    if (building)
        finish();
}

}  // namespace

void ChangeFieldType(Database& database, const QString& table, const QString& field, int newType, int newSize,
                     bool allowZeroLength, bool allowNulls, int attributes)
{
    Collection relations, indexes;
    QString status, detail;
    auto phase = [&](const QString& text) {
        status = text;
        detail.clear();
    };
    // begun counts the transactions this call has opened, so the catch rolls back exactly that
    // many.
    int begun = 0;
    try {
        database.beginTrans();
        ++begun;
        database.beginTrans();
        ++begun;
        // Each phase's inner transaction is committed and a fresh one opened. The outer
        // transaction stays open, so nothing is final until the two commits at the end.
        auto next = [&] {
            database.commitTrans();
            database.beginTrans();
        };

        phase(QStringLiteral("Removing relations on [%1]![%2]").arg(table, field));
        const QList<RelationDef> rels = database.relations();
        // The loop walks the copied list from last to first. Each relation's items are appended
        // together, so rebuildSaved still finds them consecutive.
        for (int i = int(rels.size()) - 1; i >= 0; --i) {
            const RelationDef& r = rels[i];
            // A relation of the table with itself can match on both sides, but the || check saves
            // and drops it only once.
            const bool primary = sameName(r.table, table) && names(r.fields, field);
            const bool foreign = sameName(r.foreignTable, table) && names(r.foreignFields, field);
            if (!primary && !foreign)
                continue;
            SaveRelation(r, relations);
            detail = QStringLiteral("Removing relation ") + r.name;
            database.dropRelation(r.name);
        }
        next();

        phase(QStringLiteral("Removing indexes on [%1]![%2]").arg(table, field));
        // The definition is read after the relations are gone. Indexes are again walked backwards,
        // each saved in full before it is dropped.
        const TableDef before = database.tableDef(table);
        for (int i = int(before.indexes.size()) - 1; i >= 0; --i) {
            const IndexDef& idx = before.indexes[i];
            if (!names(idx.fields, field))
                continue;
            SaveIndex(idx, indexes);
            detail = QStringLiteral("Removing index ") + idx.name;
            database.dropIndex(table, idx.name);
        }
        next();

        phase(QStringLiteral("Renaming field"));
        TableDef def = database.tableDef(table);
        const int position = def.fieldIndex(field);
        // A missing field is found only after phases 1 and 2 ran; the rollback in the catch
        // restores the relations and indexes they removed.
        if (position < 0)
            throw db::Error(db::ErrorKind::NoSuchField, QStringLiteral("Item not found in this collection."),
                            database.path(), def.name, field);
        QString temporary;
        // The first name not already in the table is taken: with no XXX fields it is XXX1; if XXX1
        // exists it is XXX2.
        for (int n = 1; temporary.isEmpty() || FieldExists(def, temporary); ++n)
            temporary = QStringLiteral("XXX") + QString::number(n);
        detail = QStringLiteral("to ") + temporary;
        // The stored name is used as the source of the rename, which may differ in case from the
        // caller's `field`.
        database.renameField(table, def.fields[position].name, temporary);
        next();

        phase(QStringLiteral("Adding new field"));
        FieldDef created = newField(field, newType, newSize, allowZeroLength, allowNulls, attributes);
        created.ordinalPosition = position;
        database.addField(table, created);
        next();

        phase(QStringLiteral("Copying data from %1 to %2").arg(temporary, field));
        // The copy relies on the engine converting each old value to the new type. A value it
        // cannot convert throws, and every phase is rolled back.
        database.execute(QStringLiteral("UPDATE %1 SET %2 = %3")
                             .arg(Database::quoteId(table), Database::quoteId(field), Database::quoteId(temporary)));
        next();

        phase(QStringLiteral("Deleting temporary field ") + temporary);
        database.dropField(table, temporary);
        next();

        phase(QStringLiteral("Adding indexes back into table"));
        IndexDef building;
        rebuildSaved(
            indexes,
            [&](const QVariantList& item) {
                // Each index is rebuilt from the saved name, the unique flag (item 2) and the
                // primary flag (item 1); add then appends its fields in saved order.
                building = IndexDef{item.value(0).toString(), {}, item.value(2).toBool(), item.value(1).toBool()};
            },
            [&](const QVariantList& item) { building.fields.append(item.value(6).toString()); },
            [&] {
                detail = QStringLiteral("Adding index ") + building.name;
                database.createIndex(table, building);
            });
        next();

        phase(QStringLiteral("Adding relations back into database"));
        RelationDef relation;
        rebuildSaved(
            relations,
            [&](const QVariantList& item) {
                // Each relation is rebuilt from the saved name, primary table and foreign table;
                // add pairs up its fields and foreign fields in saved order.
                relation = RelationDef{item.value(0).toString(), item.value(2).toString(), item.value(3).toString(),
                                       {}, {}};
            },
            [&](const QVariantList& item) {
                relation.fields.append(item.value(4).toString());
                relation.foreignFields.append(item.value(5).toString());
            },
            [&] {
                detail = QStringLiteral("Adding relation ") + relation.name;
                database.createRelation(relation);
            });
        // The inner transaction is committed, then the outer one, which makes all eight phases
        // permanent together.
        database.commitTrans();
        --begun;
        database.commitTrans();
        --begun;
        return;
    } catch (const std::exception& e) {
        QString description = QStringLiteral("Error ") + status;
        if (!detail.isEmpty())
            description += QStringLiteral("\r\n") + detail;
        if (const auto* engine = dynamic_cast<const db::Error*>(&e)) {
            // The source is the file name of the database that raised the error, or "db" when the
            // error names no file.
            const QString source = engine->file().isEmpty() ? QStringLiteral("db") : QFileInfo(engine->file()).fileName();
            description +=
                QStringLiteral("\r\nError %1 (%2) %3").arg(engine->number()).arg(source, engine->arabicText());
        } else {
            const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
            description += QStringLiteral("\r\nError %1 %2")
                               .arg(memory ? 7 : 5)
                               .arg(memory ? QStringLiteral("نفدت ذاكرة الجهاز")
                                           : QStringLiteral("خطأ غير متوقع في البرنامج"));
        }
        // Each transaction this call opened is rolled back. Errors from the rollback are swallowed
        // so that the error reported is the original one.
        for (; begun > 0; --begun) {
            try {
                if (database.isOpen() && database.transactionDepth() > 0)
                    database.rollback();
            } catch (...) {
                // the engine may have ended the transaction itself
            }
        }
        throw ChangeFieldTypeError(description);
    }
}

}  // namespace zan::teachers::Module1
