// Recordsets behave as the program's walks, finds and edits expect of DAO:
// table order, eof after the last moveNext, exact counts after moveLast,
// edit/update in place, addNew making the new row current, remove leaving no
// current row, fields by name (any case) or position, and a clear error for a
// field read without a current row.
#include "dbtest.h"

using namespace zan::db;

namespace {

// Fixture schema rebuilt before every test. NAME has columns with blanks (one with two blanks in a
// row), a column whose name starts with a digit, and a unique index on the student-name column.
// Its three rows carry 1fn values 1, 2 and 3, and the third row's identity-source column is NULL.
// The doubled quote in st_student stores the name O'Brien. The single st_gheyab row links student
// '3' to term 1. "empty" starts with no rows, and some tests fill it.
const char* const kSchema = R"(
CREATE TABLE "NAME" (
  "اسم الفصل"        TEXT(50),
  "رقم الطالب"       TEXT(20),
  "اسم الطالب"       TEXT(100),
  "مصدر  الهوية"     TEXT(30),
  "1fn"              LONG
);
CREATE UNIQUE INDEX "student" ON "NAME" ("اسم الطالب");
INSERT INTO "NAME" VALUES ('الأول / أ', '100', 'أحمد علي', 'الرياض', 1);
INSERT INTO "NAME" VALUES ('الأول / أ', '101', 'سعد محمد', 'جدة', 2);
INSERT INTO "NAME" VALUES ('الأول / أ', '102', 'خالد عمر', NULL, 3);

CREATE TABLE st_student (numberh TEXT(20), name1 TEXT(30), name2 TEXT(30), alsaf TEXT(5), alfasel TEXT(5),
                         MobileNo TEXT(20));
INSERT INTO st_student VALUES ('9', 'زيد', 'بكر', '1', '1', NULL);
INSERT INTO st_student VALUES ('3', 'عمرو', 'سالم', '2', '1', NULL);
INSERT INTO st_student VALUES ('5', 'O''Brien', 'x', '1', '2', NULL);

CREATE TABLE st_gheyab (numberh TEXT(20), term LONG, DayName LONG);
INSERT INTO st_gheyab VALUES ('3', 1, 2);

CREATE TABLE "empty" (a TEXT(10));
)";

// Starts from moveFirst and stops at eof, so it leaves the recordset at eof; a caller that goes on
// must move first. The field is looked up by name on each row, so name lookup rules such as
// ignoring case apply here too.
QStringList walk(Recordset& rs, const QString& field)
{
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append(rs.field(field).toText());
    return out;
}

}  // namespace

class TestRecordset : public QObject {
    Q_OBJECT
    dbtest::Fixture fx;
    // These references are bound when the object is built, so fx must stay declared above them.
    // They let tests write path and db instead of going through fx.
    QString& path = fx.path;
    std::shared_ptr<Database>& db = fx.db;

private slots:
    // Qt Test calls init before each test function and cleanup after it, so every test starts from
    // a fresh file built from kSchema and sees the original rows.
    void init() { fx.make(QStringLiteral("1-1.mdb"), kSchema); }
    void cleanup() { fx.drop(); }

    void tableOrder()
    {
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        QCOMPARE(walk(*rs, QStringLiteral("اسم الطالب")),
                 QStringList({QStringLiteral("أحمد علي"), QStringLiteral("سعد محمد"), QStringLiteral("خالد عمر")}));
        // a removed row leaves the order of the rest; a new one goes last
        rs->moveFirst();
        // walk left rs at eof, so moveFirst was needed to make the first row current before this
        // remove.
        rs->remove();
        // Only the name is set; the other columns of the new row stay null. The name must differ
        // from the existing ones because of the unique index.
        rs->addNew();
        rs->setField(QStringLiteral("اسم الطالب"), QStringLiteral("بدر"));
        rs->update();
        // A name in brackets opens the same table as the plain name.
        auto again = db->openRecordset(QStringLiteral("[NAME]"));
        QCOMPARE(walk(*again, QStringLiteral("اسم الطالب")),
                 QStringList({QStringLiteral("سعد محمد"), QStringLiteral("خالد عمر"), QStringLiteral("بدر")}));
    }

    void fieldsByNameOrPosition()
    {
        auto rs = db->openRecordset(QStringLiteral("name"));  // table names without regard to case
        // Five columns, addressed by position 0 to 4.
        QCOMPARE(rs->fieldCount(), 5);
        QCOMPARE(rs->fieldName(3), QStringLiteral("مصدر  الهوية"));
        QCOMPARE(rs->field(QStringLiteral("مصدر  الهوية")).toText(), QStringLiteral("الرياض"));
        QCOMPARE(rs->field(1).toText(), QStringLiteral("100"));
        // Lookup through operator[] ignores case, so "1FN" finds "1fn", whose value on the first
        // row is 1.
        QCOMPARE((*rs)[QStringLiteral("1FN")].toInt(), qint64(1));
        QCOMPARE(rs->fieldIndex(QStringLiteral("1Fn")), 4);
        // Names are compared as written: a single blank does not match the column whose name has
        // two blanks.
        QCOMPARE(rs->fieldIndex(QStringLiteral("مصدر الهوية")), -1);  // one blank is another name
        QCOMPARE(rs->fieldDef(2).type, FieldType::Text);
        // The size comes from the TEXT(100) declaration.
        QCOMPARE(rs->fieldDef(2).size, 100);
        EXPECT_DB_ERROR(rs->field(QStringLiteral("nope")), ErrorKind::NoSuchField);
        // Any position outside 0 to 4, whether too high or negative, fails with NoSuchField just
        // like an unknown name.
        EXPECT_DB_ERROR(rs->field(5), ErrorKind::NoSuchField);
        EXPECT_DB_ERROR(rs->field(-1), ErrorKind::NoSuchField);
        EXPECT_DB_ERROR(db->openRecordset(QStringLiteral("nosuch")), ErrorKind::NoSuchTable);
    }

    void eofAndBof()
    {
        // A freshly opened non-empty recordset is already on its first row, at position 0, with
        // neither bof nor eof set.
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        QVERIFY(!rs->bof());
        QVERIFY(!rs->eof());
        QCOMPARE(rs->absolutePosition(), 0);
        rs->moveNext();
        rs->moveNext();
        QVERIFY(!rs->eof());  // on the last row
        rs->moveNext();
        QVERIFY(rs->eof());
        QVERIFY(!rs->hasCurrent());
        // A move past eof fails instead of staying at eof.
        EXPECT_DB_ERROR(rs->moveNext(), ErrorKind::NoCurrentRecord);
        // From eof, one step back lands on the last row (number 102).
        rs->movePrevious();
        QCOMPARE(rs->field(1).toText(), QStringLiteral("102"));
        rs->moveFirst();
        // Stepping back from the first row reaches bof. A further step back fails, and a step
        // forward returns to row 100.
        rs->movePrevious();
        QVERIFY(rs->bof());
        EXPECT_DB_ERROR(rs->movePrevious(), ErrorKind::NoCurrentRecord);
        rs->moveNext();
        QCOMPARE(rs->field(1).toText(), QStringLiteral("100"));

        // On an empty table bof and eof are both true from the start, and moveLast keeps it at eof
        // without an error.
        auto empty = db->openRecordset(QStringLiteral("empty"));
        QVERIFY(empty->eof());
        QVERIFY(empty->bof());
        QCOMPARE(empty->recordCount(), 0);
        empty->moveLast();
        QVERIFY(empty->eof());
    }

    void noCurrentRecord_data()
    {
        // Five different ways to end up with no current row, all of which must behave the same way
        // below.
        QTest::addColumn<QString>("how");
        QTest::newRow("empty table") << "empty";
        QTest::newRow("past the end") << "eof";
        QTest::newRow("before the start") << "bof";
        QTest::newRow("after remove") << "remove";
        QTest::newRow("query without rows") << "query";
    }
    void noCurrentRecord()
    {
        QFETCH(QString, how);
        std::unique_ptr<Recordset> rs;
        if (how == QLatin1String("empty")) {
            rs = db->openRecordset(QStringLiteral("empty"));
        } else if (how == QLatin1String("query")) {
            // No student number is "x", so the query opens with no rows.
            rs = db->openRecordset(QStringLiteral("SELECT * FROM NAME WHERE \"رقم الطالب\" = ?"), {QStringLiteral("x")});
        } else {
            rs = db->openRecordset(QStringLiteral("NAME"));
            if (how == QLatin1String("eof")) {
                rs->moveLast();
                rs->moveNext();
            } else if (how == QLatin1String("bof")) {
                // On a fresh recordset this moves from the first row to bof.
                rs->movePrevious();
            } else {
                // Removes the first row, which is current right after opening.
                rs->remove();
            }
        }
        QVERIFY(!rs->hasCurrent());
        // -1 is the position reported when there is no current row.
        QCOMPARE(rs->absolutePosition(), -1);
        EXPECT_DB_ERROR(rs->field(0), ErrorKind::NoCurrentRecord);
        // fieldName still works here because it reads the column definitions. Only reads of row
        // values fail.
        EXPECT_DB_ERROR(rs->field(rs->fieldName(0)), ErrorKind::NoCurrentRecord);
        EXPECT_DB_ERROR(rs->edit(), ErrorKind::NoCurrentRecord);
        EXPECT_DB_ERROR(rs->remove(), ErrorKind::NoCurrentRecord);
    }

    void recordCountAfterMoveLast()
    {
        // enough rows that the walk reads several windows
        Transaction t(*db);
        for (int i = 0; i < 700; ++i)
            db->execute(QStringLiteral("INSERT INTO \"empty\" VALUES (?1)"), {QString::number(i)});
        t.commit();
        auto rs = db->openRecordset(QStringLiteral("empty"));
        rs->moveLast();
        QCOMPARE(rs->recordCount(), 700);
        QCOMPARE(rs->field(0).toText(), QStringLiteral("699"));
        // Positions count from 0, so the last of 700 rows is at 699.
        QCOMPARE(rs->absolutePosition(), 699);
        int n = 0;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QCOMPARE(rs->field(0).toText(), QString::number(n));
            ++n;
        }
        QCOMPARE(n, 700);
        // and back across the windows
        for (int i = 699; i >= 0; --i) {
            rs->movePrevious();
            QCOMPARE(rs->field(0).toText(), QString::number(i));
        }
        auto fresh = db->openRecordset(QStringLiteral("empty"));
        // A recordset that has never moved already reports the full count.
        QCOMPARE(fresh->recordCount(), 700);  // exact without moveLast too
    }

    void orderedQueryOverManyRows()
    {
        Transaction t(*db);
        for (int i = 0; i < 600; ++i)
            db->execute(QStringLiteral("INSERT INTO \"empty\" VALUES (?1)"), {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))});
        t.commit();
        auto rs = db->openRecordset(QStringLiteral("SELECT a FROM \"empty\" WHERE a >= ?1 ORDER BY a DESC"),
                                    {QStringLiteral("0100")});
        // A filter and an ORDER BY over one table still count as updatable.
        QVERIFY(rs->updatable());
        QCOMPARE(rs->recordCount(), 500);
        for (int pass = 0; pass < 2; ++pass) {
            int expect = 599;
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                // On the second pass 0300 is gone, so the expected value jumps from 0301 straight
                // to 0299.
                if (pass == 1 && expect == 300)
                    --expect;  // removed after the first pass: it drops out
                QCOMPARE(rs->field(0).toText(), QStringLiteral("%1").arg(expect--, 4, 10, QLatin1Char('0')));
            }
            // After the last row, 0100, the countdown stands at 99 on both passes.
            QCOMPARE(expect, 99);
            // a write elsewhere makes every row be read again, one by one
            db->execute(QStringLiteral("DELETE FROM \"empty\" WHERE a = '0300'"));
        }
        QCOMPARE(rs->recordCount(), 499);
    }

    void editUpdatesCurrentRow()
    {
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        // Moves to the second row, student number 101.
        rs->moveNext();
        rs->edit();
        QVERIFY(rs->editing());
        rs->setField(QStringLiteral("مصدر  الهوية"), QStringLiteral("مكة"));
        // A pending value is already visible through field before update writes it.
        QCOMPARE(rs->field(QStringLiteral("مصدر  الهوية")).toText(), QStringLiteral("مكة"));
        rs->update();
        QVERIFY(!rs->editing());
        // After update the same row stays current with the new value.
        QCOMPARE(rs->field(QStringLiteral("مصدر  الهوية")).toText(), QStringLiteral("مكة"));
        QCOMPARE(rs->field(1).toText(), QStringLiteral("101"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"مصدر  الهوية\" FROM NAME WHERE \"رقم الطالب\" = '101'")).toText(),
                 QStringLiteral("مكة"));
        // Only the edited row changed; row 100 keeps its original value.
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"مصدر  الهوية\" FROM NAME WHERE \"رقم الطالب\" = '100'")).toText(),
                 QStringLiteral("الرياض"));
        // cancelUpdate and a move both drop a pending edit
        rs->edit();
        // Position 3 is the same column that was edited by name above.
        rs->setField(3, QStringLiteral("x"));
        rs->cancelUpdate();
        QCOMPARE(rs->field(3).toText(), QStringLiteral("مكة"));
        rs->edit();
        rs->setField(3, QStringLiteral("y"));
        // The move discards the pending "y" without writing it.
        rs->moveFirst();
        QVERIFY(!rs->editing());
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 3);
        // Neither "x" nor "y" reached the table.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM NAME WHERE \"مصدر  الهوية\" IN ('x','y')")).toInt(),
                 qint64(0));
    }

    void misuseIsInvalidState()
    {
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        // update and setField need a pending edit or addNew first.
        EXPECT_DB_ERROR(rs->update(), ErrorKind::InvalidState);
        EXPECT_DB_ERROR(rs->setField(0, QStringLiteral("x")), ErrorKind::InvalidState);
        rs->addNew();
        // While addNew is pending, edit, a second addNew and remove are all refused.
        EXPECT_DB_ERROR(rs->edit(), ErrorKind::InvalidState);
        EXPECT_DB_ERROR(rs->addNew(), ErrorKind::InvalidState);
        EXPECT_DB_ERROR(rs->remove(), ErrorKind::InvalidState);
        // Cancelling discards the unsaved new row, so the table still has 3 rows.
        rs->cancelUpdate();
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 3);
    }

    void addNewMakesNewRowCurrent()
    {
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        rs->addNew();
        QVERIFY(rs->field(0).isNull());  // a new row starts empty
        rs->setField(0, QStringLiteral("الثاني / ب"));
        rs->setField(QStringLiteral("اسم الطالب"), QStringLiteral("ماجد"));
        // An integer value goes into the LONG column, named here in lower case.
        rs->setField(QStringLiteral("1fn"), 7);
        rs->update();
        QVERIFY(rs->hasCurrent());
        QCOMPARE(rs->field(QStringLiteral("اسم الطالب")).toText(), QStringLiteral("ماجد"));
        QCOMPARE(rs->field(QStringLiteral("1fn")).toInt(), qint64(7));
        // After update the new row is current at position 3, after the three existing rows, in
        // line with the order checked in tableOrder.
        QCOMPARE(rs->absolutePosition(), 3);
        QCOMPARE(rs->recordCount(), 4);
        rs->moveNext();
        // The next move from the new row reaches eof, so the new row is last.
        QVERIFY(rs->eof());
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 4);
    }

    void removeLeavesNoCurrentRow()
    {
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        rs->moveNext();
        // Removes row 101, the second row.
        rs->remove();
        QVERIFY(!rs->hasCurrent());
        // After a remove the recordset sits between rows, with neither eof nor bof set.
        QVERIFY(!rs->eof());
        QVERIFY(!rs->bof());
        rs->moveNext();  // the row after the removed one
        QCOMPARE(rs->field(1).toText(), QStringLiteral("102"));
        QCOMPARE(rs->recordCount(), 2);
        // the walk that removes every row, as the program empties its tables
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            rs->remove();
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 0);
        // Once every row is gone, the recordset is at both bof and eof.
        QVERIFY(rs->eof() && rs->bof());
        QCOMPARE(rs->recordCount(), 0);
    }

    void findFirstAndNext()
    {
        auto rs = db->openRecordset(QStringLiteral("st_student"));
        // The predicate compares alsaf, passed through vb::Trim, with "1". Students '9' and '5'
        // match, and '3' (alsaf '2') does not.
        auto inGrade1 = [](const Recordset& r) { return vb::Trim(r.field(QStringLiteral("alsaf")).toText()) == "1"; };
        // The search starts at the first row, so it lands on '9'.
        QVERIFY(rs->findFirst(inGrade1));
        QCOMPARE(rs->field(QStringLiteral("numberh")).toText(), QStringLiteral("9"));
        // The search starts after the current row, so it skips '3' and lands on '5'.
        QVERIFY(rs->findNext(inGrade1));
        QCOMPARE(rs->field(QStringLiteral("numberh")).toText(), QStringLiteral("5"));
        QVERIFY(!rs->findNext(inGrade1));
        QCOMPARE(rs->field(QStringLiteral("numberh")).toText(), QStringLiteral("5"));  // no match: no move
        // findFirst with no match also keeps the current row.
        QVERIFY(!rs->findFirst([](const Recordset& r) { return r.field(0).toText() == "none"; }));
        QCOMPARE(rs->field(QStringLiteral("numberh")).toText(), QStringLiteral("5"));
    }

    void queryOverOneTableIsUpdatable()
    {
        auto rs = db->openRecordset(QStringLiteral("select * from st_student where numberh = ?"), {QStringLiteral("3")});
        QVERIFY(rs->updatable());
        QCOMPARE(rs->recordCount(), 1);
        // The only row, numberh '3', is current right after opening.
        rs->edit();
        rs->setField(QStringLiteral("MobileNo"), QStringLiteral("0555"));
        rs->update();
        QCOMPARE(db->scalar(QStringLiteral("SELECT MobileNo FROM st_student WHERE numberh = '3'")).toText(),
                 QStringLiteral("0555"));
        // a row added through the query joins it and the table
        rs->addNew();
        rs->setField(QStringLiteral("numberh"), QStringLiteral("77"));
        rs->update();
        QCOMPARE(rs->recordCount(), 2);
        QCOMPARE(rs->field(QStringLiteral("numberh")).toText(), QStringLiteral("77"));
        QCOMPARE(dbtest::rows(*db, QStringLiteral("st_student")), 4);
        // the query's own order and a chosen list of fields
        auto ordered = db->openRecordset(QStringLiteral("Select numberh, name1 AS first from st_STUDENT s "
                                                        "where alfasel = ?1 order by numberh desc"),
                                         {QStringLiteral("1")});
        QVERIFY(ordered->updatable());
        QCOMPARE(ordered->fieldCount(), 2);
        // Fields are found by their alias, here written in upper case.
        QCOMPARE(walk(*ordered, QStringLiteral("FIRST")), QStringList({QStringLiteral("زيد"), QStringLiteral("عمرو")}));
        ordered->moveLast();
        ordered->edit();
        // Writing through the alias "first" changes name1 of the underlying row, '3'.
        ordered->setField(QStringLiteral("first"), QStringLiteral("عمر"));
        ordered->update();
        QCOMPARE(db->scalar(QStringLiteral("SELECT name1 FROM st_student WHERE numberh = '3'")).toText(),
                 QStringLiteral("عمر"));
        // a sub-select in the condition keeps it one table
        auto sub = db->openRecordset(QStringLiteral("Select * from st_student where numberh in(Select numberh from "
                                                    "st_gheyab where term=?1)"),
                                     {1});
        QVERIFY(sub->updatable());
        QCOMPARE(sub->field(QStringLiteral("name1")).toText(), QStringLiteral("عمر"));
    }

    void snapshotsAreReadOnly_data()
    {
        QTest::addColumn<QString>("sql");
        // Each query returns at least one row whose first field is not null: the join matches
        // student '3', and the others read all three students.
        QTest::newRow("join") << "SELECT s.numberh, g.term FROM st_student s, st_gheyab g WHERE s.numberh = g.numberh";
        QTest::newRow("aggregate") << "SELECT count(*) AS n FROM st_student";
        QTest::newRow("distinct") << "select  Distinct(alsaf)  from st_student";
        QTest::newRow("computed column") << "SELECT numberh, name1 || ' ' || name2 AS full FROM st_student";
        QTest::newRow("group") << "SELECT alsaf, count(*) FROM st_student GROUP BY alsaf";
    }
    void snapshotsAreReadOnly()
    {
        QFETCH(QString, sql);
        // The file hash is taken before the attempts so it can show that the refused operations
        // left the file as it was.
        const QByteArray before = dbtest::fileHash(path);
        auto rs = db->openRecordset(sql);
        QVERIFY(!rs->updatable());
        QVERIFY(!rs->eof());
        QVERIFY(!rs->field(0).isNull());
        EXPECT_DB_ERROR(rs->edit(), ErrorKind::NotUpdatable);
        EXPECT_DB_ERROR(rs->addNew(), ErrorKind::NotUpdatable);
        EXPECT_DB_ERROR(rs->remove(), ErrorKind::NotUpdatable);
        QCOMPARE(dbtest::fileHash(path), before);
    }

    void valuesNeverEnterSql()
    {
        // a student number or name with a quote is a value like any other
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM st_student WHERE name1 = ?"), {QStringLiteral("O'Brien")});
        QCOMPARE(rs->recordCount(), 1);
        // Bound as a parameter, this whole text is one value. No student number equals it, so
        // nothing matches and nothing is deleted.
        const QString attack = QStringLiteral("x' OR '1'='1");
        auto none = db->openRecordset(QStringLiteral("SELECT * FROM st_student WHERE numberh = ?"), {attack});
        QCOMPARE(none->recordCount(), 0);
        QCOMPARE(db->execute(QStringLiteral("DELETE FROM st_student WHERE numberh = ?"), {attack}), 0);
        QCOMPARE(dbtest::rows(*db, QStringLiteral("st_student")), 3);
        // A placeholder with no value fails with SqlError instead of running.
        EXPECT_DB_ERROR(db->execute(QStringLiteral("DELETE FROM st_student WHERE numberh = ?")), ErrorKind::SqlError);
        // Two statements in one execute also fail with SqlError, and st_student keeps its three
        // rows.
        EXPECT_DB_ERROR(db->execute(QStringLiteral("DELETE FROM st_student; DELETE FROM NAME")), ErrorKind::SqlError);
        QCOMPARE(dbtest::rows(*db, QStringLiteral("st_student")), 3);
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("Arabic with a blank") << "سجل الموظفين" << "اسم الموظف";
        QTest::newRow("two blanks") << "تقارير مختلفة" << "مصدر  الهوية";
        QTest::newRow("starts with a digit") << "FOSEL" << "1fn";
        QTest::newRow("digits only") << "jdwel" << "11";
        // These names cover blanks, two blanks in a row, a leading digit, digits only and a double
        // quote inside the name.
        QTest::newRow("quote inside") << "a\"b" << "c\"d";
    }
    void identifiers()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        TableDef def;
        def.name = table;
        FieldDef f;
        f.name = field;
        f.type = FieldType::Text;
        f.size = 20;
        def.fields = {f};
        db->createTable(def);
        // The table is opened by its raw name, with no quoting. quoteId is used only where a name
        // is spliced into SQL text.
        auto rs = db->openRecordset(table);
        rs->addNew();
        rs->setField(field, QStringLiteral("v1"));
        rs->update();
        const QString q = Database::quoteId(table), c = Database::quoteId(field);
        QCOMPARE(db->execute(QStringLiteral("UPDATE %1 SET %2 = ?1").arg(q, c), {QStringLiteral("v2")}), 1);
        // %2 appears twice; arg(q, c) fills %1 with the table and %2 with the field.
        auto sel = db->openRecordset(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(q, c), {QStringLiteral("v2")});
        QVERIFY(sel->updatable());
        QCOMPARE(sel->field(field).toText(), QStringLiteral("v2"));
        QVERIFY(db->hasTable(table));
        // Both hasTable and tableDef return the name exactly as it was created.
        QCOMPARE(db->tableDef(table).fields.at(0).name, field);
    }

    void otherRecordsetsSeeWrites()
    {
        // two bindings on one file, as the windows have them
        auto a = db->openRecordset(QStringLiteral("NAME"));
        // A second Database on the same file gives b its own binding. b starts on the first row.
        auto b = Database::open(path)->openRecordset(QStringLiteral("NAME"));
        QCOMPARE(b->field(3).toText(), QStringLiteral("الرياض"));
        a->edit();
        a->setField(3, QStringLiteral("تبوك"));
        a->update();
        // b sees a's update on its next read without a requery, so values are read when they are
        // accessed.
        QCOMPARE(b->field(3).toText(), QStringLiteral("تبوك"));
        db->execute(QStringLiteral("UPDATE NAME SET \"1fn\" = 9"));
        QCOMPARE(a->field(4).toInt(), qint64(9));
        // a row removed elsewhere drops out, the walk goes on
        b->moveNext();
        db->execute(QStringLiteral("DELETE FROM NAME WHERE \"رقم الطالب\" = '101'"));
        EXPECT_DB_ERROR(b->field(1), ErrorKind::NoCurrentRecord);
        b->moveNext();
        // From the removed row, moveNext goes on to row 102, and the count drops to 2.
        QCOMPARE(b->field(1).toText(), QStringLiteral("102"));
        QCOMPARE(b->recordCount(), 2);
    }

    void requery()
    {
        // 1fn > 1 matches the rows with 1fn 2 and 3.
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM NAME WHERE \"1fn\" > ?"), {1});
        QCOMPARE(rs->recordCount(), 2);
        // After this every row has 1fn 5, so all three rows would now match.
        db->execute(QStringLiteral("UPDATE NAME SET \"1fn\" = 5"));
        QCOMPARE(rs->recordCount(), 2);  // the rows were chosen when it opened
        rs->requery();
        QCOMPARE(rs->recordCount(), 3);
        // requery runs the query again and returns to the first row.
        QCOMPARE(rs->absolutePosition(), 0);
    }
};

// Generates a main that runs the test class without a GUI application. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
