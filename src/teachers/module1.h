// The teacher windows' general routines on table definitions: the change of
// one field's type in any database, keeping the field's data, its place
// among the table's fields, the indexes that contain it and the relations
// over it.  The name correction window widens the timetable program's
// teacher-name field with it each time it opens.
//
// ChangeFieldType works in eight phases, each with a status text that names
// it (the error report quotes it):
//   1 the relations over the field are saved and removed;
//   2 the indexes that contain it are saved and removed;
//   3 the field is renamed to a free temporary name XXX1, XXX2, ...;
//   4 a new field of the old name and the new type takes the old place;
//   5 the data are copied from the temporary field into the new one;
//   6 the temporary field is removed;
//   7 the saved indexes are made again, each with its fields in order;
//   8 the saved relations are made again.
// All of it runs inside one transaction of the database, with a nested one
// committed after each phase; a failure rolls both back, so that the table
// is exactly as it was, and ends in ChangeFieldTypeError: error 55555 from
// "ChangeFieldType", whose description names the phase and the engine's
// errors.
//
// A relation is taken in phase 1 whenever the field is on the table's side
// of it, whichever side that is (a relation of the table with itself
// included), so that no relation is left naming a field that phase 6
// removes.
#pragma once

#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <exception>

namespace zan::teachers::Module1 {

// The engine's field type numbers, as callers name a new type.
enum DaoType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
};
// Field attribute: the field numbers new rows itself.
inline constexpr int dbAutoIncrField = 16;
// The size of a text field created with size 0.
inline constexpr int DefaultTextSize = 50;

// The failure of ChangeFieldType.
class ChangeFieldTypeError : public std::exception {
public:
    explicit ChangeFieldTypeError(QString description);

    static constexpr int Number = 55555;
    int number() const { return Number; }
    QString source() const { return QStringLiteral("ChangeFieldType"); }
    // "Error <status>", then (each on a line of its own) the detail of the
    // step that failed, when there is one, and "Error <number> (<source>)
    // <description>" for each engine error, the description in Arabic as
    // every reason the program gives.
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};

// The saved relations and indexes: one item per field of each.
using Collection = QList<QVariant>;

// Packs the values of one saved item into the one value a collection holds.
QVariant WrapArray(const QVariantList& values);

// Appends one item per field of the relation, in field order: relation
// name, attributes (32-bit), primary table, foreign table, field in the
// primary table, field in the foreign table.
void SaveRelation(const db::RelationDef& relation, Collection& saved);
// Appends one item per field of the index, in field order: index name,
// primary, unique, required, ignore nulls, clustered, field name, field
// attributes (32-bit).
void SaveIndex(const db::IndexDef& index, Collection& saved);

// True when the table has a field of that name (without regard to case).
bool FieldExists(const db::TableDef& table, const QString& name);

// Gives field `field` of table `table` the type `newType` (an engine type
// number) of size `newSize` (0: the type's default size), with the flags
// given.  Throws ChangeFieldTypeError; nothing is changed then.
void ChangeFieldType(db::Database& database, const QString& table, const QString& field, int newType, int newSize,
                     bool allowZeroLength, bool allowNulls, int attributes);

}  // namespace zan::teachers::Module1
