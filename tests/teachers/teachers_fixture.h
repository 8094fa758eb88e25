// Small databases for the teacher windows' tests: a school database made
// from the shipped template school.mdd with the register rows a test names,
// and a timetable database (vbwintbl.mdb) from schema text and rows.
#pragma once

#include "platform/db/db.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace zan::test {

// One staff register row: the name and the values the import copies.
struct StaffRow {
    QString name;
    QString civil;           // "رقم السجل المدني"
    QString courses = {};    // "الدورات"
    QString performance = {};  // "الاداء الوظيفي"
};

// The register fields the import copies into jdwel, by register field name,
// with the value a fixture row gets: "<field>:<civil>" (the civil record
// number itself for that field).
inline QString registerValue(const QString& field, const StaffRow& row)
{
    if (field == QStringLiteral("رقم السجل المدني"))
        return row.civil;
    if (field == QStringLiteral("الدورات"))
        return row.courses;
    if (field == QStringLiteral("الاداء الوظيفي"))
        return row.performance;
    return field.left(6) + QLatin1Char(':') + row.civil;
}

inline const QStringList& copiedRegisterFields()
{
    static const QStringList fields{
        QStringLiteral("رقم السجل المدني"), QStringLiteral("تاريخ الميلاد"),
        QStringLiteral("رقم الوظيفة"), QStringLiteral("تاريخ المباشرة في ادارة التعليم"),
        QStringLiteral("تاريخ المباشرة في المدرسة"), QStringLiteral("مصدر المؤاهل"),
        QStringLiteral("تاريخ التخرج"), QStringLiteral("التخصص"),
        QStringLiteral("المؤاهل"), QStringLiteral("الدورات"),
        QStringLiteral("الاداء الوظيفي")};
    return fields;
}

// school.mdb at `path` from the built template, with these register rows.
inline void makeSchoolDb(const QString& path, const QList<StaffRow>& staff)
{
    db::Database::copyFile(QStringLiteral(ZAN_PROGRAM_DIR "/school.mdd"), path);
    auto db = db::Database::open(path);
    db::Transaction t(*db);
    int n = 0;
    for (const StaffRow& s : staff) {
        auto rs = db->openRecordset(QStringLiteral("سجل الموظفين"));
        rs->addNew();
        rs->setField(QStringLiteral("تسلسل"), ++n);
        rs->setField(QStringLiteral("اسم الموظف"), s.name);
        for (const QString& f : copiedRegisterFields())
            rs->setField(f, registerValue(f, s));
        rs->update();
    }
    t.commit();
}

// The timetable program's tables as the import reads them, with codes as
// texts; `rows` are further statements (INSERTs).
inline QString timetableSchema(const QString& rows = {})
{
    return QStringLiteral("CREATE TABLE TECH (TchCod LONG, TchNam TEXT(50), TCHWEKBAL SHORT);\n"
                          "CREATE TABLE SDBSBBDD (SUBCOD TEXT(10), SUBNAM TEXT(50));\n"
                          "CREATE TABLE SQD (SQDCOD TEXT(10), SQDNAM TEXT(200));\n"
                          "CREATE TABLE SDBMNTBC (TBLNDX TEXT(10), TCHCOD LONG, TBLCOL SHORT, SQDCOD TEXT(10), "
                          "SUBCOD TEXT(10));\n")
           + rows;
}

inline void makeTimetableDb(const QString& path, const QString& schemaAndRows)
{
    db::Database::release(path);
    QFile::remove(path);
    db::Database::buildFromSchema(schemaAndRows, path);
}

// The rows of a table as texts, each row's fields joined by "|", in table order.
inline QStringList tableRows(db::Database& db, const QString& sql)
{
    QStringList out;
    auto rs = db.openRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << rs->field(i).toText();
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace zan::test
