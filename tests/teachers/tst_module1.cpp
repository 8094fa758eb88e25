// The field-type change on a timetable database: the field's data, place,
// indexes and relations survive (also when it runs again), the temporary
// name skips a field that has it, and a failure leaves the database exactly
// as it was with error 55555 describing the phase and the engine's error.
#include "teachers/module1.h"

#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

#include "message_text.h"
#include "teachers_fixture.h"

using namespace zan;
using namespace zan::teachers;
using db::Database;

namespace {

// TchNam is part of a composite unique index and of a relation from SDBMNTBC, so changing its type
// means rebuilding both.
const char* const kTimetable = R"(
CREATE TABLE SQD (SQDCOD LONG PRIMARY KEY, SQDNAM TEXT(30));
CREATE TABLE TECH (
  TchCod    LONG NOT NULL,
  TchNam    TEXT(50),
  TCHWEKBAL SHORT DEFAULT 0,
  SQDCOD    LONG,
  BOSS      TEXT(50),
  FOREIGN KEY (SQDCOD) REFERENCES SQD (SQDCOD)
);
CREATE UNIQUE INDEX "name_and_code" ON TECH (TchNam, TchCod);
CREATE INDEX "code" ON TECH (TchCod);
CREATE INDEX "name" ON TECH (TchNam);
CREATE TABLE NAMES (NAM TEXT(50));
CREATE TABLE SDBMNTBC (TBLNDX COUNTER PRIMARY KEY, TCHCOD LONG, TCHNAM TEXT(50),
                       FOREIGN KEY (TCHNAM, TCHCOD) REFERENCES TECH (TchNam, TchCod));
INSERT INTO SQD VALUES (1, 'أ');
INSERT INTO TECH VALUES (1, 'محمد', 3, 1, NULL);
INSERT INTO TECH VALUES (2, 'عبدالله بن عبدالرحمن بن عبدالعزيز آل عبدالكريم', 4, 1, 'محمد');
INSERT INTO TECH VALUES (3, 'سالم', 2, NULL, 'محمد');
INSERT INTO SDBMNTBC (TCHCOD, TCHNAM) VALUES (1, 'محمد');
)";

// Takes the list by value, so the caller's list keeps its order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// The table as the tests compare it: fields, indexes (in any order), rows.
QStringList describeTech(Database& db)
{
    // Field lines add " no-empty" when zero-length values are refused. Index lines are sorted
    // because a rebuilt index need not come back in the same order. Rows follow in table order.
    const db::TableDef t = db.tableDef(QStringLiteral("TECH"));
    QStringList fields, indexes;
    for (const db::FieldDef& f : t.fields)
        fields << QStringLiteral("%1 %2%3").arg(f.name, db::fieldTypeName(f.type, f.size),
                                                f.allowZeroLength ? QString() : QStringLiteral(" no-empty"));
    for (const db::IndexDef& i : t.indexes)
        indexes << QStringLiteral("%1(%2)%3").arg(i.name, i.fields.join(QLatin1Char(',')),
                                                  i.unique ? QStringLiteral(" unique") : QString());
    return fields + sorted(indexes)
           + test::tableRows(db, QStringLiteral("SELECT * FROM TECH"));
}

QStringList describeRelations(Database& db)
{
    QStringList out;
    for (const db::RelationDef& r : db.relations())
        out << QStringLiteral("%1: %2(%3) -< %4(%5)")
                   .arg(r.name, r.table, r.fields.join(QLatin1Char(',')), r.foreignTable,
                        r.foreignFields.join(QLatin1Char(',')));
    // Relations are sorted by name so that the order the engine lists them in after a rebuild does
    // not matter.
    return sorted(out);
}

}  // namespace

class TestModule1 : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;

    // Every call changes TchNam to a 255-wide text field with the same arguments.
    void widen() { Module1::ChangeFieldType(*db, QStringLiteral("TECH"), QStringLiteral("TchNam"), Module1::dbText, 255, false, true, 0); }

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("vbwintbl.mdb"));
        test::makeTimetableDb(path, QString::fromUtf8(kTimetable));
        db = Database::open(path);
        // a relation of TECH with itself, and one where TECH is the many side
        db->createRelation({QStringLiteral("boss"), QStringLiteral("TECH"), QStringLiteral("TECH"),
                            {QStringLiteral("TchNam")}, {QStringLiteral("BOSS")}});
        db->createRelation({QStringLiteral("names"), QStringLiteral("NAMES"), QStringLiteral("TECH"),
                            {QStringLiteral("NAM")}, {QStringLiteral("TchNam")}});
        // the field on the many side of a relation of TECH with itself
        db->createRelation({QStringLiteral("deputy"), QStringLiteral("TECH"), QStringLiteral("TECH"),
                            {QStringLiteral("BOSS")}, {QStringLiteral("TchNam")}});
    }
    void cleanup()
    {
        // The shared handle is dropped before release so the next init can recreate the file.
        db.reset();
        Database::release(path);
    }

    void keepsDataPlaceIndexesAndRelations()
    {
        QStringList expected = describeTech(*db);
        // Index 1 is TchNam, the second field. Only its type line may change; its place and
        // everything else must stay.
        expected[1] = QStringLiteral("TchNam Text(255) no-empty");
        const QStringList relations = describeRelations(*db);
        QCOMPARE(relations.size(), 5);
        for (int run = 0; run < 2; ++run) {  // at every load, whatever the field is already
            widen();
            // No transaction is left open after the change.
            QCOMPARE(db->transactionDepth(), 0);
            QCOMPARE(describeTech(*db), expected);
            QCOMPARE(describeRelations(*db), relations);
        }
        // No temporary table is left behind.
        QCOMPARE(sorted(db->tableNames()), QStringList({"NAMES", "SDBMNTBC", "SQD", "TECH"}));
    }

    void longNamesSurvive()
    {
        // Fifty characters fit the old width, but 255 fit only after widening. The second widen
        // then runs on a field already holding a full-width value.
        const QString fifty(50, QChar(0x0647));
        const QString full(255, QChar(0x0645));
        db->execute(QStringLiteral("UPDATE TECH SET TchNam = ?1 WHERE TchCod = 3"), {fifty});
        widen();
        db->execute(QStringLiteral("UPDATE TECH SET TchNam = ?1 WHERE TchCod = 1"), {full});
        widen();
        QCOMPARE(db->scalar(QStringLiteral("SELECT TchNam FROM TECH WHERE TchCod = 3")).toText(), fifty);
        QCOMPARE(db->scalar(QStringLiteral("SELECT TchNam FROM TECH WHERE TchCod = 1")).toText(), full);
        // The field is back at its old place and keeps its name.
        QCOMPARE(db->tableDef(QStringLiteral("TECH")).fields.at(1).name, QStringLiteral("TchNam"));
    }

    void failureLeavesEverything_data()
    {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("description");
        // The temporary field is XXX1 unless that name is taken, in which case it is XXX2. Each
        // expected description starts with the phase that failed.
        QTest::newRow("an empty name cannot be copied")
            << "UPDATE TECH SET TchNam = '' WHERE TchCod = 3" << "TchNam" << int(Module1::dbText)
            << "Error Copying data from XXX1 to TchNam\r\nError 3315 (vbwintbl.mdb) ";
        QTest::newRow("the temporary name skips XXX1")
            << "UPDATE TECH SET TchNam = '' WHERE TchCod = 3" << "TchNam" << int(Module1::dbText)
            << "Error Copying data from XXX2 to TchNam\r\nError 3315 (vbwintbl.mdb) ";
        QTest::newRow("names into numbers") << "" << "TchNam" << int(Module1::dbLong)
                                            << "Error Copying data from XXX1 to TchNam\r\nError 3421 (vbwintbl.mdb) ";
        QTest::newRow("no such field") << "" << "nope" << int(Module1::dbText)
                                       << "Error Renaming field\r\nError 3265 (vbwintbl.mdb) ";
    }
    void failureLeavesEverything()
    {
        QFETCH(QString, prepare);
        QFETCH(QString, field);
        QFETCH(int, type);
        QFETCH(QString, description);
        // Adds XXX1 beforehand so the change must choose another temporary name.
        if (QTest::currentDataTag() == QByteArray("the temporary name skips XXX1")) {
            db::FieldDef x;
            x.name = QStringLiteral("XXX1");
            x.type = db::FieldType::Long;
            x.size = 0;
            x.ordinalPosition = -1;
            db->addField(QStringLiteral("TECH"), x);
        }
        if (!prepare.isEmpty())
            db->execute(prepare);
        const QStringList before = describeTech(*db);
        const QStringList relations = describeRelations(*db);
        const QStringList tables = db->tableNames();
        // The change must throw. If it returns, the test fails.
        try {
            Module1::ChangeFieldType(*db, QStringLiteral("TECH"), field, type, 255, false, true, 0);
            QFAIL("the change did not fail");
        } catch (const Module1::ChangeFieldTypeError& e) {
            QCOMPARE(e.number(), 55555);
            QCOMPARE(e.source(), QStringLiteral("ChangeFieldType"));
            QVERIFY2(e.description().startsWith(description), qPrintable(e.description()));
            // The engine's reason is in Arabic, as every reason the program
            // gives; only the names it quotes are not.
            const QString reason = zan::test::outsideQuotes(e.description().mid(description.size()));
            QVERIFY2(reason.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]"))), qPrintable(reason));
            QVERIFY2(zan::test::latinOnlyInQuotes(reason), qPrintable(reason));
        }
        // The database must match the snapshot taken before the call: tables, fields, indexes,
        // rows and relations.
        QCOMPARE(db->transactionDepth(), 0);
        QCOMPARE(describeTech(*db), before);
        QCOMPARE(describeRelations(*db), relations);
        QCOMPARE(db->tableNames(), tables);
    }

    void savedItemsOnePerField()
    {
        // Each field of an index or relation becomes its own entry. Two fields each give 4
        // entries, so saved[1] and saved[3] hold the second field, TchCod.
        Module1::Collection saved;
        Module1::SaveIndex({QStringLiteral("name_and_code"), {QStringLiteral("TchNam"), QStringLiteral("TchCod")}, true,
                            false},
                           saved);
        Module1::SaveRelation({QStringLiteral("r"), QStringLiteral("TECH"), QStringLiteral("SDBMNTBC"),
                               {QStringLiteral("TchNam"), QStringLiteral("TchCod")},
                               {QStringLiteral("TCHNAM"), QStringLiteral("TCHCOD")}},
                              saved);
        QCOMPARE(saved.size(), 4);
        QCOMPARE(saved[1].toList(), QVariantList({"name_and_code", false, true, false, false, false, "TchCod", 0}));
        QCOMPARE(saved[3].toList(), QVariantList({"r", 0, "TECH", "SDBMNTBC", "TchCod", "TCHCOD"}));
        // The name check ignores case, so "tchnam" finds TchNam.
        QVERIFY(Module1::FieldExists(db->tableDef(QStringLiteral("TECH")), QStringLiteral("tchnam")));
        QVERIFY(!Module1::FieldExists(db->tableDef(QStringLiteral("TECH")), QStringLiteral("XXX1")));
    }
};

// No window is needed because only the database is under test.
QTEST_GUILESS_MAIN(TestModule1)
#include "tst_module1.moc"
