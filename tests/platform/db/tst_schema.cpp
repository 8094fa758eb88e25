// Table definitions read back exactly as they were made (fields with type and
// size, indexes, relations), schema files become databases in one build step,
// a field's type changes keeping rows, order, position, indexes and relations,
// and transactions nest with savepoints.
#include "dbtest.h"

#include <QProcess>

using namespace zan::db;

// Registers FieldDef so that it can be a QTest data column.
Q_DECLARE_METATYPE(zan::db::FieldDef)

namespace {

// Builds a FieldDef with only a name and a type. The size is kept only for Text, so a size given
// for any other type becomes 0, which is what tableDef is expected to read back.
FieldDef field(const QString& name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = type == FieldType::Text ? size : 0;
    return f;
}

// One line per field, so comparing lists shows exactly which part differs. "required" and
// "no-empty" appear only when they differ from the defaults, and a null default prints as "-", for
// example "TchCod Long required default=- pos=0". The second arg call fills %6, the position.
QString describe(const FieldDef& f)
{
    return QStringLiteral("%1 %2%3%4 default=%5 pos=%6")
        .arg(f.name, fieldTypeName(f.type, f.size), f.required ? QStringLiteral(" required") : QString(),
             f.allowZeroLength ? QString() : QStringLiteral(" no-empty"),
             f.defaultValue.isNull() ? QStringLiteral("-") : f.defaultValue.toText())
        .arg(f.ordinalPosition);
}

// Lists the fields in order, then each index as its name, its comma-joined fields and its unique
// and primary flags, for example "index code (TchCod)".
QStringList describe(const TableDef& t)
{
    QStringList out;
    for (const FieldDef& f : t.fields)
        out.append(describe(f));
    for (const IndexDef& i : t.indexes)
        out.append(QStringLiteral("index %1 (%2)%3%4")
                       .arg(i.name, i.fields.join(QLatin1Char(',')), i.unique ? QStringLiteral(" unique") : QString(),
                            i.primary ? QStringLiteral(" primary") : QString()));
    return out;
}

// Writes a relation as the primary table and its fields, then "-<", then the foreign table and its
// fields.
QStringList describe(const QList<RelationDef>& rels)
{
    QStringList out;
    for (const RelationDef& r : rels)
        out.append(QStringLiteral("%1: %2(%3) -< %4(%5)")
                       .arg(r.name, r.table, r.fields.join(QLatin1Char(',')), r.foreignTable,
                            r.foreignFields.join(QLatin1Char(','))));
    return out;
}

// Returns every value of one field in recordset order, with nulls shown as "<null>", so one
// comparison checks both the values and the row order.
QStringList column(Database& db, const QString& table, const QString& field)
{
    QStringList out;
    auto rs = db.openRecordset(table);
    for (; !rs->eof(); rs->moveNext())
        out.append(rs->field(field).isNull() ? QStringLiteral("<null>") : rs->field(field).toText());
    return out;
}

// The timetable program's teachers, with what a field change must keep.
const char* const kTimetable = R"(
CREATE TABLE SQD (SQDCOD LONG PRIMARY KEY, SQDNAM TEXT(30));
CREATE TABLE TECH (
  TchCod    LONG NOT NULL,
  TchNam    TEXT(50),
  TCHWEKBAL SHORT DEFAULT 0,
  SQDCOD    LONG,
  FOREIGN KEY (SQDCOD) REFERENCES SQD (SQDCOD)
);
CREATE UNIQUE INDEX "name_and_code" ON TECH (TchNam, TchCod);
CREATE INDEX "code" ON TECH (TchCod);
CREATE TABLE SDBMNTBC (TBLNDX COUNTER PRIMARY KEY, TCHCOD LONG, TCHNAM TEXT(50),
                       FOREIGN KEY (TCHNAM, TCHCOD) REFERENCES TECH (TchNam, TchCod));
INSERT INTO SQD VALUES (1, 'أ');
INSERT INTO TECH VALUES (1, 'محمد', 3, 1);
INSERT INTO TECH VALUES (2, 'عبدالله بن عبدالرحمن بن عبدالعزيز آل عبدالكريم', 4, 1);
INSERT INTO TECH VALUES (3, 'سالم', 2, NULL);
INSERT INTO TECH VALUES (4, 'فهد', 1, 1);
INSERT INTO SDBMNTBC (TCHCOD, TCHNAM) VALUES (1, 'محمد');
)";

}  // namespace

// Each test builds its own file with fx.make, since the schemas differ; cleanup drops it after
// each one.
class TestSchema : public QObject {
    Q_OBJECT
    dbtest::Fixture fx;

private slots:
    void cleanup() { fx.drop(); }

    // Each field type appears once, plus a Text field with required, no-empty and a default set,
    // and each must read back unchanged through tableDef.
    void tableDefReadsBackExactly_data()
    {
        QTest::addColumn<FieldDef>("def");
        FieldDef t = field(QStringLiteral("اسم الطالب"), FieldType::Text, 50);
        QTest::newRow("text") << t;
        t.required = true;
        t.allowZeroLength = false;
        // A non-ASCII default shows that default text keeps its characters through the file.
        t.defaultValue = Value("—");
        QTest::newRow("text required, no empty text, default") << t;
        QTest::newRow("text 255") << field(QStringLiteral("TchNam"), FieldType::Text, 255);
        QTest::newRow("memo") << field(QStringLiteral("ملاحظات"), FieldType::Memo);
        QTest::newRow("byte") << field(QStringLiteral("b"), FieldType::Byte);
        FieldDef i = field(QStringLiteral("1fn"), FieldType::Integer);
        i.defaultValue = Value(0);
        QTest::newRow("integer with default") << i;
        QTest::newRow("long") << field(QStringLiteral("12sn"), FieldType::Long);
        QTest::newRow("single") << field(QStringLiteral("s"), FieldType::Single);
        FieldDef dbl = field(QStringLiteral("rateb"), FieldType::Double);
        dbl.defaultValue = Value(1.5);
        QTest::newRow("double with default") << dbl;
        QTest::newRow("currency") << field(QStringLiteral("c"), FieldType::Currency);
        QTest::newRow("date") << field(QStringLiteral("d"), FieldType::DateTime);
        QTest::newRow("yes/no") << field(QStringLiteral("y"), FieldType::Boolean);
        QTest::newRow("counter") << field(QStringLiteral("id"), FieldType::Counter);
    }
    void tableDefReadsBackExactly()
    {
        QFETCH(FieldDef, def);
        // Another table is made first, so the list of table names can show creation order.
        fx.make(QStringLiteral("s.mdb"), "CREATE TABLE other (x TEXT(1));");
        TableDef t;
        // Two spaces and non-ASCII letters in the name test that the name is quoted and kept
        // exactly.
        t.name = QStringLiteral("جدول  اختبار");
        t.fields = {field(QStringLiteral("أول"), FieldType::Text, 10), def, field(QStringLiteral("آخر"), FieldType::Long)};
        // The positions are set to follow the field order, so describe(t) can match what tableDef
        // reports.
        t.fields[1].ordinalPosition = 1;
        t.fields[2].ordinalPosition = 2;
        fx.db->createTable(t);
        // Compared first on the connection that made the table, then again after reopening the
        // file.
        QCOMPARE(describe(fx.db->tableDef(t.name)), describe(t));
        // read again from the file by a new connection
        Database::release(fx.path);
        fx.db = Database::open(fx.path);
        QCOMPARE(describe(fx.db->tableDef(QStringLiteral("جدول  اختبار"))), describe(t));
        // tableNames keeps creation order, so "other" comes first.
        QCOMPARE(fx.db->tableNames(), QStringList({QStringLiteral("other"), t.name}));
        // a new row starts with the defaults and a Counter numbers the rows
        auto rs = fx.db->openRecordset(t.name);
        rs->addNew();
        // A new row starts with the definition's default; when a field has none, both sides are
        // null Values.
        QCOMPARE(rs->field(1), def.defaultValue);
        if (def.required)
            rs->setField(1, QStringLiteral("x"));
        rs->update();
        if (def.type == FieldType::Counter)
            QCOMPARE(rs->field(1).toInt(), qint64(1));
    }

    // Every bad definition is refused, and the unchanged hash at the end shows that none of them
    // wrote anything.
    void badDefinitions()
    {
        fx.make(QStringLiteral("s.mdb"), "CREATE TABLE t (x TEXT(1));");
        const QByteArray before = dbtest::fileHash(fx.path);
        TableDef t;
        t.name = QStringLiteral("t");
        t.fields = {field(QStringLiteral("a"), FieldType::Long)};
        EXPECT_DB_ERROR(fx.db->createTable(t), ErrorKind::InvalidState);  // exists
        t.name = QStringLiteral("u");
        // 256 is one past the 255 that the largest Text field reads back with above.
        t.fields = {field(QStringLiteral("a"), FieldType::Text, 256)};
        EXPECT_DB_ERROR(fx.db->createTable(t), ErrorKind::InvalidState);
        // "a" and "A" count as the same field name, because names compare without regard to case.
        t.fields = {field(QStringLiteral("a"), FieldType::Long), field(QStringLiteral("A"), FieldType::Long)};
        EXPECT_DB_ERROR(fx.db->createTable(t), ErrorKind::InvalidState);
        // A table may not have two Counter fields.
        t.fields = {field(QStringLiteral("a"), FieldType::Counter), field(QStringLiteral("b"), FieldType::Counter)};
        EXPECT_DB_ERROR(fx.db->createTable(t), ErrorKind::InvalidState);
        FieldDef d = field(QStringLiteral("a"), FieldType::Byte);
        // 300 is above a Byte's 255, so the default is refused as a conversion error, not as an
        // invalid state.
        d.defaultValue = Value(300);
        t.fields = {d};
        EXPECT_DB_ERROR(fx.db->createTable(t), ErrorKind::ConversionError);
        t.fields = {field(QStringLiteral("a"), FieldType::Long)};
        // The index names a field the table lacks; the check below shows the table was not made
        // without it.
        t.indexes = {IndexDef{QStringLiteral("i"), {QStringLiteral("nope")}, false, false}};
        EXPECT_DB_ERROR(fx.db->createTable(t), ErrorKind::NoSuchField);
        QVERIFY(!fx.db->hasTable(QStringLiteral("u")));  // the table went with its failed index
        QCOMPARE(dbtest::fileHash(fx.path), before);
    }

    void schemaFileForms()
    {
        // the two forms a schema file may take give the same tables
        fx.make(QStringLiteral("jet.mdd"), R"(
            CREATE TABLE "FOSEL" ("م" COUNTER PRIMARY KEY, "fn" LONG, "1fn" LONG, "n" TEXT(40), "m" MEMO, r DOUBLE);
            CREATE UNIQUE INDEX "by_name" ON "FOSEL" ("n");
            INSERT INTO "FOSEL" ("fn", "1fn", "n") VALUES (3, '4', 'ب'), (1, 2, 'أ');
        )");
        // The same table written in SQLite's STRICT form. The expected list below shows the
        // mapping: INTEGER PRIMARY KEY reads as Counter, INTEGER as Long, TEXT with a length CHECK
        // as Text(n), plain TEXT as Memo and REAL as Double.
        const QString strict = dbtest::build(fx.dir->path(), QStringLiteral("strict.mdd"), QStringLiteral(R"(
            CREATE TABLE "FOSEL" ("م" INTEGER PRIMARY KEY, "fn" INTEGER, "1fn" INTEGER,
                                  "n" TEXT CHECK (length("n") <= 40), "m" TEXT, r REAL) STRICT;
            CREATE UNIQUE INDEX "by_name" ON "FOSEL" ("n");
            INSERT INTO "FOSEL" ("fn", "1fn", "n") VALUES (3, '4', 'ب'), (1, 2, 'أ');
        )"));
        auto s = Database::open(strict);
        QCOMPARE(describe(s->tableDef(QStringLiteral("FOSEL"))), describe(fx.db->tableDef(QStringLiteral("FOSEL"))));
        // The primary key reads back as an index named "PrimaryKey" that is both unique and
        // primary.
        QCOMPARE(describe(s->tableDef(QStringLiteral("FOSEL"))),
                 QStringList({"م Counter default=- pos=0", "fn Long default=- pos=1", "1fn Long default=- pos=2",
                              "n Text(40) default=- pos=3", "m Memo default=- pos=4", "r Double default=- pos=5",
                              "index PrimaryKey (م) unique primary", "index by_name (n) unique"}));
        // rows in the order written, counted by the Counter, converted by the field
        QCOMPARE(column(*fx.db, QStringLiteral("FOSEL"), QStringLiteral("n")), QStringList({"ب", "أ"}));
        // The Counter numbers the rows 1 and 2 in the order they were inserted.
        QCOMPARE(column(*fx.db, QStringLiteral("FOSEL"), QStringLiteral("م")), QStringList({"1", "2"}));
        // The text '4' written into the Long field is stored as an integer, as SQLite's typeof
        // reports.
        QCOMPARE(fx.db->scalar(QStringLiteral("SELECT typeof(\"1fn\") FROM FOSEL LIMIT 1")).toText(),
                 QStringLiteral("integer"));
        // a table made in the STRICT form outside the layer reads the same
        fx.db->execute(QStringLiteral("CREATE TABLE raw (numberh TEXT CHECK (length(numberh) <= 10), alsaf INTEGER, "
                                      "x TEXT, y REAL, id INTEGER PRIMARY KEY) STRICT"));
        // The same mapping holds for a table made by a plain execute call.
        QCOMPARE(describe(fx.db->tableDef(QStringLiteral("raw"))),
                 QStringList({"numberh Text(10) default=- pos=0", "alsaf Long default=- pos=1",
                              "x Memo default=- pos=2", "y Double default=- pos=3", "id Counter default=- pos=4"}));
        auto rs = fx.db->openRecordset(QStringLiteral("raw"));
        rs->addNew();
        // The length CHECK of 10 is enforced as TextTooLong when an 11-character value is set.
        EXPECT_DB_ERROR(rs->setField(QStringLiteral("numberh"), QString(11, QLatin1Char('1'))), ErrorKind::TextTooLong);
    }

    void relationsFromSchemaFiles()
    {
        fx.make(QStringLiteral("t.mdb"), kTimetable);
        // Each relation from a FOREIGN KEY is named by joining the primary and foreign table
        // names, so SQD and TECH give SQDTECH.
        QCOMPARE(describe(fx.db->relations()),
                 QStringList({"SQDTECH: SQD(SQDCOD) -< TECH(SQDCOD)",
                              "TECHSDBMNTBC: TECH(TchNam,TchCod) -< SDBMNTBC(TCHNAM,TCHCOD)"}));
        // NOT NULL reads back as required, DEFAULT 0 as default=0 and SHORT as Integer.
        QCOMPARE(describe(fx.db->tableDef(QStringLiteral("TECH"))),
                 QStringList({"TchCod Long required default=- pos=0", "TchNam Text(50) default=- pos=1",
                              "TCHWEKBAL Integer default=0 pos=2", "SQDCOD Long default=- pos=3",
                              "index name_and_code (TchNam,TchCod) unique", "index code (TchCod)"}));
        // each table has its own "PrimaryKey"
        QCOMPARE(fx.db->tableDef(QStringLiteral("SQD")).indexes.at(0).name, QStringLiteral("PrimaryKey"));
        QCOMPARE(fx.db->tableDef(QStringLiteral("SDBMNTBC")).indexes.at(0).name, QStringLiteral("PrimaryKey"));
        // The tables are listed in the order the schema made them.
        QCOMPARE(fx.db->tableNames(), QStringList({"SQD", "TECH", "SDBMNTBC"}));
    }

    // The expected kinds are kept as int, since this file registers no metatype for ErrorKind, and
    // are cast back when used.
    void schemaFileErrors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        // Without STRICT, a schema must use types such as LONG and TEXT(n); the SQLite type
        // INTEGER is refused there.
        QTest::newRow("an SQLite type in the Jet form") << "CREATE TABLE t (a INTEGER);" << int(ErrorKind::SqlError);
        QTest::newRow("unknown type") << "CREATE TABLE t (a NUMBER(5));" << int(ErrorKind::SqlError);
        // In the STRICT form the only CHECK accepted is the length limit on text.
        QTest::newRow("another CHECK") << "CREATE TABLE t (a INTEGER CHECK (a > 0)) STRICT;" << int(ErrorKind::SqlError);
        QTest::newRow("syntax") << "CREATE TABLE t (a TEXT(5);" << int(ErrorKind::SqlError);
        QTest::newRow("text into a number")
            << "CREATE TABLE t (a LONG);\nINSERT INTO t VALUES ('abc');" << int(ErrorKind::ConversionError);
        QTest::newRow("text too long")
            << "CREATE TABLE t (a TEXT(2));\nINSERT INTO t VALUES ('abc');" << int(ErrorKind::TextTooLong);
        QTest::newRow("duplicate row")
            << "CREATE TABLE t (a TEXT(2) UNIQUE);\nINSERT INTO t VALUES ('x'), ('x');" << int(ErrorKind::DuplicateKey);
        QTest::newRow("relation to nowhere")
            << "CREATE TABLE t (a LONG REFERENCES nosuch (id));" << int(ErrorKind::NoSuchTable);
    }
    void schemaFileErrors()
    {
        QFETCH(QString, sql);
        QFETCH(int, kind);
        // A valid file already exists at the path. Its handle is dropped and released, so the
        // failing build meets an existing file that no handle holds open.
        fx.make(QStringLiteral("keep.mdd"), "CREATE TABLE kept (x TEXT(5)); INSERT INTO kept VALUES ('old');");
        fx.db.reset();
        Database::release(fx.path);
        const QByteArray before = dbtest::fileHash(fx.path);
        EXPECT_DB_ERROR(Database::buildFromSchema(sql, fx.path), ErrorKind(kind));
        QCOMPARE(dbtest::fileHash(fx.path), before);  // the old file stays
        // Hidden files are listed too, so this also shows that a failed build leaves no extra file
        // in the directory.
        QCOMPARE(QDir(fx.dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.mdd"}));
    }

    void buildTool()
    {
        fx.make(QStringLiteral("x.mdb"), "CREATE TABLE x (a TEXT(1));");
        // The command-line build tool from the project's build directory; it takes the output path
        // first and the SQL file second.
        const QString tool = QStringLiteral(ZAN_BINARY_DIR "/tools/mkdb/zan_mkdb");
        const QString sql = fx.dir->path() + QStringLiteral("/t.sql");
        const QString out = fx.dir->path() + QStringLiteral("/t.mdd");
        // Rewrites the SQL file each time; the QFile closes when the lambda returns.
        auto write = [&](const QByteArray& text) {
            QFile f(sql);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("CREATE TABLE \"اسم\" (\"م\" TEXT(3));\nINSERT INTO \"اسم\" VALUES ('abc');\n");
        // Exit code 0 means the build succeeded.
        QCOMPARE(QProcess::execute(tool, {out, sql}), 0);
        QCOMPARE(Database::open(out)->scalar(QStringLiteral("SELECT \"م\" FROM \"اسم\"")).toText(), QStringLiteral("abc"));
        // Released so that the hash and the tool's second run see the file without this test's
        // handle on it.
        Database::release(out);
        const QByteArray before = dbtest::fileHash(out);
        // 'abc' has three characters for TEXT(2), so this build must fail.
        write("CREATE TABLE \"اسم\" (\"م\" TEXT(2));\nINSERT INTO \"اسم\" VALUES ('abc');\n");
        QProcess p;
        p.start(tool, {out, sql});
        QVERIFY(p.waitForFinished());
        // The failure gives exit code 1 and a message naming the size fault and the field, and the
        // earlier file stays unchanged.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("size:م")));
        QCOMPARE(dbtest::fileHash(out), before);
    }

    void indexes()
    {
        fx.make(QStringLiteral("t.mdb"), kTimetable);
        Database& db = *fx.db;
        const QByteArray before = dbtest::fileHash(fx.path);
        // an index the rows already break is refused and not made
        db.execute(QStringLiteral("INSERT INTO SQD VALUES (2, 'أ')"));
        const QByteArray withRow = dbtest::fileHash(fx.path);
        QVERIFY(before != withRow);
        EXPECT_DB_ERROR(db.createIndex(QStringLiteral("SQD"), IndexDef{QStringLiteral("n"), {"SQDNAM"}, true, false}),
                        ErrorKind::DuplicateKey);
        QCOMPARE(dbtest::fileHash(fx.path), withRow);
        // Index names on one table compare without case, so "CODE" clashes with the existing
        // "code".
        EXPECT_DB_ERROR(db.createIndex(QStringLiteral("TECH"), IndexDef{QStringLiteral("CODE"), {"TchCod"}, false, false}),
                        ErrorKind::InvalidState);  // the name is taken on that table
        // The field is given in lower case, and the next check shows it is stored in its defined
        // case, SQDNAM.
        db.createIndex(QStringLiteral("SQD"), IndexDef{QStringLiteral("code"), {"sqdnam"}, false, false});  // another table may use it
        QCOMPARE(db.tableDef(QStringLiteral("SQD")).indexes.at(1).fields, QStringList({"SQDNAM"}));
        // The table and index names are given in other cases and are still found.
        db.dropIndex(QStringLiteral("tech"), QStringLiteral("CODE"));
        QCOMPARE(describe(db.tableDef(QStringLiteral("TECH"))).filter(QStringLiteral("index")),
                 QStringList({"index name_and_code (TchNam,TchCod) unique"}));
        // "code" was just dropped, so dropping it again is refused.
        EXPECT_DB_ERROR(db.dropIndex(QStringLiteral("TECH"), QStringLiteral("code")), ErrorKind::InvalidState);
        // a table in a relation is not dropped until the relation goes
        EXPECT_DB_ERROR(db.dropTable(QStringLiteral("SQD")), ErrorKind::InvalidState);
        // The relation's name also matches without regard to case.
        db.dropRelation(QStringLiteral("sqdtech"));
        db.dropTable(QStringLiteral("SQD"));
        QVERIFY(!db.hasTable(QStringLiteral("SQD")));
        EXPECT_DB_ERROR(db.dropTable(QStringLiteral("SQD")), ErrorKind::NoSuchTable);
        // The relation is already gone, so this is refused with InvalidState, not NoSuchTable.
        EXPECT_DB_ERROR(db.dropRelation(QStringLiteral("SQDTECH")), ErrorKind::InvalidState);
    }

    void relations()
    {
        fx.make(QStringLiteral("t.mdb"), kTimetable);
        Database& db = *fx.db;
        // Table and field names are given in lower case; the listing below shows them in their
        // stored case.
        RelationDef r{QStringLiteral("teacher"), QStringLiteral("tech"), QStringLiteral("sdbmntbc"), {"tchcod"}, {"TCHCOD"}};
        db.createRelation(r);
        QCOMPARE(describe(db.relations()).last(), QStringLiteral("teacher: TECH(TchCod) -< SDBMNTBC(TCHCOD)"));
        // A relation with the same name already exists.
        EXPECT_DB_ERROR(db.createRelation(r), ErrorKind::InvalidState);
        r.name = QStringLiteral("other");
        // Each change hits a different check. With a missing foreign field the error is
        // NoSuchField. Once the table is also missing, the error is NoSuchTable, so tables are
        // checked before fields. With two fields against one foreign field, InvalidState wins over
        // the still-missing table, so the field counts are checked first.
        r.foreignFields = {QStringLiteral("nope")};
        EXPECT_DB_ERROR(db.createRelation(r), ErrorKind::NoSuchField);
        r.table = QStringLiteral("nosuch");
        EXPECT_DB_ERROR(db.createRelation(r), ErrorKind::NoSuchTable);
        r.fields = {"a", "b"};
        EXPECT_DB_ERROR(db.createRelation(r), ErrorKind::InvalidState);
        // Two relations come from the schema, plus "teacher".
        QCOMPARE(db.relations().size(), 3);
        // renaming a table keeps its indexes and relations
        db.renameTable(QStringLiteral("TECH"), QStringLiteral("المعلمون"));
        QCOMPARE(describe(db.tableDef(QStringLiteral("المعلمون"))).filter(QStringLiteral("index")).size(), 2);
        // All three relations involve TECH, so all three now show the new name.
        QCOMPARE(describe(db.relations()).filter(QStringLiteral("المعلمون")).size(), 3);
        QCOMPARE(column(db, QStringLiteral("المعلمون"), QStringLiteral("TchCod")), QStringList({"1", "2", "3", "4"}));
    }

    void changeFieldKeepsEverything()
    {
        fx.make(QStringLiteral("vbwintbl.mdb"), kTimetable);
        Database& db = *fx.db;
        // gaps in the row ids: table order must survive the copy
        db.execute(QStringLiteral("DELETE FROM TECH WHERE TchCod = 3"));
        // A 50-character name fills Text(50) exactly, so the widened field must carry it
        // unchanged.
        db.execute(QStringLiteral("INSERT INTO TECH VALUES (5, ?1, 0, 1)"), {QString(50, QChar(0x0647))});
        db.execute(QStringLiteral("CREATE TABLE \"TECH~1\" (x TEXT)"));  // the copy's first name is taken
        const QStringList names = column(db, QStringLiteral("TECH"), QStringLiteral("TchNam"));
        const TableDef before = db.tableDef(QStringLiteral("TECH"));
        const QStringList rels = describe(db.relations());
        FieldDef wide = field(QStringLiteral("TchNam"), FieldType::Text, 255);
        // The second run widens the field to the size it already has, so a change that alters
        // nothing must also succeed.
        for (int run = 0; run < 2; ++run) {  // the window widens the field at every load
            db.changeField(QStringLiteral("tech"), wide);
            TableDef expected = before;
            // Only field 1's size differs from the old definition.
            expected.fields[1].size = 255;
            QCOMPARE(describe(db.tableDef(QStringLiteral("TECH"))), describe(expected));
            QCOMPARE(column(db, QStringLiteral("TECH"), QStringLiteral("TchNam")), names);
            QCOMPARE(column(db, QStringLiteral("TECH"), QStringLiteral("TchCod")), QStringList({"1", "2", "4", "5"}));
            QCOMPARE(describe(db.relations()), rels);
        }
        QVERIFY(db.hasTable(QStringLiteral("TECH~1")));
        // The pre-existing "TECH~1" plus the three schema tables; no copy is left behind.
        QCOMPARE(db.tableNames().size(), 4);
        // the wider field takes a long name now; the unique index still holds
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM TECH WHERE TchCod = ?"), {1});
        rs->edit();
        // A 255-character name now fits the widened field.
        rs->setField(QStringLiteral("TchNam"), QString(255, QChar(0x0645)));
        rs->update();
        // Code 1 with the same name repeats the (TchNam, TchCod) pair, so the unique index
        // survived the change.
        EXPECT_DB_ERROR(db.execute(QStringLiteral("INSERT INTO TECH (TchCod, TchNam) VALUES (1, ?1)"),
                                   {QString(255, QChar(0x0645))}),
                        ErrorKind::DuplicateKey);
    }

    void fieldsRenamedAddedAndRemovedInPlace()
    {
        fx.make(QStringLiteral("vbwintbl.mdb"), kTimetable);
        Database& db = *fx.db;
        const QStringList names = column(db, QStringLiteral("TECH"), QStringLiteral("TchNam"));
        // renamed where it stands: its index and relation follow the name
        db.renameField(QStringLiteral("TECH"), QStringLiteral("tchnam"), QStringLiteral("XXX1"));
        QCOMPARE(describe(db.tableDef(QStringLiteral("TECH"))),
                 QStringList({"TchCod Long required default=- pos=0", "XXX1 Text(50) default=- pos=1",
                              "TCHWEKBAL Integer default=0 pos=2", "SQDCOD Long default=- pos=3",
                              "index name_and_code (XXX1,TchCod) unique", "index code (TchCod)"}));
        QCOMPARE(describe(db.relations()).last(), QStringLiteral("TECHSDBMNTBC: TECH(XXX1,TchCod) -< SDBMNTBC(TCHNAM,TCHCOD)"));
        QCOMPARE(column(db, QStringLiteral("TECH"), QStringLiteral("XXX1")), names);
        // "tchcod" clashes with TchCod, because names compare without case.
        EXPECT_DB_ERROR(db.renameField(QStringLiteral("TECH"), QStringLiteral("XXX1"), QStringLiteral("tchcod")),
                        ErrorKind::InvalidState);
        // removing a field an index or relation uses is refused
        EXPECT_DB_ERROR(db.dropField(QStringLiteral("TECH"), QStringLiteral("XXX1")), ErrorKind::InvalidState);
        // added at a place: Null in every row
        FieldDef added = field(QStringLiteral("TchNam"), FieldType::Text, 255);
        // Position 1 puts the new field before XXX1, which moves to position 2.
        added.ordinalPosition = 1;
        db.addField(QStringLiteral("TECH"), added);
        QCOMPARE(db.tableDef(QStringLiteral("TECH")).fields.at(1).name, QStringLiteral("TchNam"));
        QCOMPARE(db.tableDef(QStringLiteral("TECH")).fields.at(2).name, QStringLiteral("XXX1"));
        // The added field has no default, so all four rows hold null in it.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TECH WHERE TchNam IS NULL")).toInt(), 4);
        // A field named TchNam now exists, so adding it again is refused.
        EXPECT_DB_ERROR(db.addField(QStringLiteral("TECH"), added), ErrorKind::InvalidState);
        // removed once nothing uses it; the rows stay in table order
        db.dropIndex(QStringLiteral("TECH"), QStringLiteral("name_and_code"));
        db.dropRelation(QStringLiteral("TECHSDBMNTBC"));
        // Copies the names into the new field before the old field is dropped.
        db.execute(QStringLiteral("UPDATE TECH SET TchNam = XXX1"));
        db.dropField(QStringLiteral("TECH"), QStringLiteral("xxx1"));
        // Four fields remain: one was added and one dropped.
        QCOMPARE(db.tableDef(QStringLiteral("TECH")).fields.size(), 4);
        QCOMPARE(column(db, QStringLiteral("TECH"), QStringLiteral("TchNam")), names);
        QCOMPARE(column(db, QStringLiteral("TECH"), QStringLiteral("TchCod")), QStringList({"1", "2", "3", "4"}));
        EXPECT_DB_ERROR(db.dropField(QStringLiteral("TECH"), QStringLiteral("nope")), ErrorKind::NoSuchField);
    }

    void failedChangeLeavesEverything_data()
    {
        QTest::addColumn<FieldDef>("change");
        QTest::addColumn<int>("kind");
        QTest::newRow("names too long for the new size")
            << field(QStringLiteral("TchNam"), FieldType::Text, 10) << int(ErrorKind::TextTooLong);
        FieldDef noEmpty = field(QStringLiteral("TchNam"), FieldType::Text, 255);
        noEmpty.allowZeroLength = false;  // a row with an empty name cannot be copied
        QTest::newRow("empty name into a field without empty texts") << noEmpty << int(ErrorKind::ValueRequired);
        // The names cannot convert to numbers.
        QTest::newRow("names into numbers") << field(QStringLiteral("TchNam"), FieldType::Long)
                                            << int(ErrorKind::ConversionError);
        QTest::newRow("no such field") << field(QStringLiteral("nope"), FieldType::Long) << int(ErrorKind::NoSuchField);
    }
    void failedChangeLeavesEverything()
    {
        QFETCH(FieldDef, change);
        QFETCH(int, kind);
        fx.make(QStringLiteral("vbwintbl.mdb"), kTimetable);
        Database& db = *fx.db;
        // The empty name that the no-empty case relies on; TECH now has 5 rows.
        db.execute(QStringLiteral("INSERT INTO TECH VALUES (9, '', 0, NULL)"));
        const QByteArray hash = dbtest::fileHash(fx.path);
        const QStringList def = describe(db.tableDef(QStringLiteral("TECH")));
        const QStringList rels = describe(db.relations());
        const QStringList tables = db.tableNames();
        EXPECT_DB_ERROR(db.changeField(QStringLiteral("TECH"), change), ErrorKind(kind));
        // A failed change leaves no transaction open.
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(describe(db.tableDef(QStringLiteral("TECH"))), def);
        QCOMPARE(describe(db.relations()), rels);
        QCOMPARE(db.tableNames(), tables);
        QCOMPARE(dbtest::rows(db, QStringLiteral("TECH")), 5);
        QCOMPARE(dbtest::fileHash(fx.path), hash);
    }

    void transactionsNest()
    {
        fx.make(QStringLiteral("t.mdb"), "CREATE TABLE t (a TEXT(5) UNIQUE);");
        Database& db = *fx.db;
        EXPECT_DB_ERROR(db.commitTrans(), ErrorKind::InvalidState);
        EXPECT_DB_ERROR(db.rollback(), ErrorKind::InvalidState);
        // A raw BEGIN is refused; transactions go only through beginTrans.
        EXPECT_DB_ERROR(db.execute(QStringLiteral("BEGIN")), ErrorKind::InvalidState);
        db.beginTrans();
        db.execute(QStringLiteral("INSERT INTO t VALUES ('a')"));
        db.beginTrans();
        QCOMPARE(db.transactionDepth(), 2);
        db.execute(QStringLiteral("INSERT INTO t VALUES ('b')"));
        db.beginTrans();
        db.execute(QStringLiteral("INSERT INTO t VALUES ('c')"));
        db.commitTrans();  // c into the middle level
        auto rs = db.openRecordset(QStringLiteral("t"));
        // recordCount sees uncommitted rows a, b and c from every open level.
        QCOMPARE(rs->recordCount(), 3);
        // Leaves rs on the last row, c, which the rollback below removes.
        rs->moveLast();
        // Rollback undoes only the innermost open level. Since the inner commit merged c into that
        // level, c goes along with b.
        db.rollback();  // the middle level: b and c go
        QCOMPARE(db.transactionDepth(), 1);
        QCOMPARE(column(db, QStringLiteral("t"), QStringLiteral("a")), QStringList({"a"}));
        EXPECT_DB_ERROR(rs->field(0), ErrorKind::NoCurrentRecord);  // its row is gone
        // a refused row inside a transaction leaves the transaction going
        EXPECT_DB_ERROR(db.execute(QStringLiteral("INSERT INTO t VALUES ('a')")), ErrorKind::DuplicateKey);
        QCOMPARE(db.transactionDepth(), 1);
        db.execute(QStringLiteral("INSERT INTO t VALUES ('d')"));
        db.commitTrans();
        QCOMPARE(db.transactionDepth(), 0);
        {
            // Transaction is a scoped guard: commit keeps its level's work, while leaving the
            // scope without committing rolls that level back.
            Transaction outer(db);
            db.execute(QStringLiteral("INSERT INTO t VALUES ('e')"));
            {
                Transaction inner(db);
                db.execute(QStringLiteral("INSERT INTO t VALUES ('f')"));
            }  // left without commit: f goes
            // Commits e only, because f was rolled back when inner left its scope.
            outer.commit();
        }
        {
            // Left without commit, so the delete is rolled back and the rows stay.
            Transaction lost(db);
            db.execute(QStringLiteral("DELETE FROM t"));
        }
        QCOMPARE(db.transactionDepth(), 0);
        // Reopening shows what reached the file: a and d from the explicit transactions and e from
        // the guard.
        Database::release(fx.path);
        fx.db = Database::open(fx.path);
        QCOMPARE(column(*fx.db, QStringLiteral("t"), QStringLiteral("a")), QStringList({"a", "d", "e"}));
    }
};

// Qt test entry point with no GUI application; the moc include after it serves the Q_OBJECT class
// in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
