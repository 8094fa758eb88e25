// A value a field cannot hold is refused as Jet refused it, with a typed
// error, and nothing of the row reaches the file; a value Jet converted is
// converted the same way.
#include "dbtest.h"

using namespace zan::db;

// Registers Value with Qt's metatype system so it can be a QTest data column and be read back with
// QFETCH; ErrorKind on the next line is registered for the same reason.
Q_DECLARE_METATYPE(zan::db::Value)
Q_DECLARE_METATYPE(zan::db::ErrorKind)

namespace {

// Every test starts from this schema with one row already stored, so the unique "student" index on
// the name field and the two-field "two" index have a row to collide with. The name field is
// required and TEXT(10), and "code" is TEXT(5), so short values can reach the size limits.
const char* const kSchema = R"(
CREATE TABLE "NAME" (
  "اسم الطالب"  TEXT(10) NOT NULL,
  "رقم الطالب"  TEXT(5),
  "1fn"         LONG,
  "sn"          SHORT,
  "b"           BYTE,
  "s"           SINGLE,
  "c"           CURRENCY,
  "yes"         YESNO,
  "d"           DATETIME,
  "m"           MEMO,
  "code"        TEXT(5)
);
CREATE UNIQUE INDEX "student" ON "NAME" ("اسم الطالب");
CREATE UNIQUE INDEX "two" ON "NAME" ("رقم الطالب", "1fn");
INSERT INTO "NAME" ("اسم الطالب", "رقم الطالب", "1fn") VALUES ('أحمد', '1', 1);
)";

}  // namespace

// Each slot runs against a fresh file: init builds it from kSchema and cleanup drops it, so rows
// added by one test never reach the next.
class TestRules : public QObject {
    Q_OBJECT
    dbtest::Fixture fx;
    // These are references into the fixture, not copies, so the tests read the path and connection
    // that the fixture currently holds.
    QString& path = fx.path;
    std::shared_ptr<Database>& db = fx.db;

private slots:
    // Runs before every test row, so each data row of refused and converted also gets its own
    // file.
    void init() { fx.make(QStringLiteral("rules.mdb"), kSchema); }
    void cleanup() { fx.drop(); }

    void refused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("value");
        QTest::addColumn<ErrorKind>("kind");
        QTest::newRow("text into a number") << "1fn" << Value("abc") << ErrorKind::ConversionError;
        QTest::newRow("empty text into a number") << "1fn" << Value("") << ErrorKind::ConversionError;
        QTest::newRow("number and letters") << "1fn" << Value("12abc") << ErrorKind::ConversionError;
        // 1 shifted left by 40 is 1099511627776, far above the 2147483647 that a Long holds.
        QTest::newRow("past Long") << "1fn" << Value(qint64(1) << 40) << ErrorKind::ConversionError;
        // 70000 is above 32767, the largest value of a SHORT field, which reads back as Integer.
        QTest::newRow("past Integer") << "sn" << Value(70000) << ErrorKind::ConversionError;
        // A Byte holds 0 to 255, so 256 is one past the top; the next row gives -1 as text to test
        // the text path as well.
        QTest::newRow("past Byte") << "b" << Value(256) << ErrorKind::ConversionError;
        QTest::newRow("negative Byte") << "b" << Value("-1") << ErrorKind::ConversionError;
        // 1e39 is above the largest Single, about 3.4e38.
        QTest::newRow("past Single") << "s" << Value(1e39) << ErrorKind::ConversionError;
        QTest::newRow("text into yes/no") << "yes" << Value("maybe") << ErrorKind::ConversionError;
        QTest::newRow("text into a date") << "d" << Value("tomorrow") << ErrorKind::ConversionError;
        // "123456" has six characters, one more than TEXT(5) takes.
        QTest::newRow("text longer than its field") << "code" << Value("123456") << ErrorKind::TextTooLong;
        // The value is fourteen characters long, counting the space, against the name field's
        // TEXT(10).
        QTest::newRow("Arabic text too long") << "اسم الطالب" << Value("عبدالرحمن محمد") << ErrorKind::TextTooLong;
        // The number is first turned into the text "1234567", which has seven characters, so it is
        // refused on size and not on conversion.
        QTest::newRow("number too long as text") << "code" << Value(1234567) << ErrorKind::TextTooLong;
    }
    // Checks that the recordset path and the SQL path refuse the same value with the same kind,
    // and that the file stays the same byte for byte.
    void refused()
    {
        QFETCH(QString, field);
        QFETCH(Value, value);
        QFETCH(ErrorKind, kind);
        // The hash is taken before anything is opened, so a write by either path, even a refused
        // one, shows as a changed hash at the end.
        const QByteArray before = dbtest::fileHash(path);
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        rs->addNew();
        // The required name is filled first, so the tested field is the only thing that can fail.
        rs->setField(QStringLiteral("اسم الطالب"), QStringLiteral("سعد"));
        // This is the field's value in the new row before the refused set, kept to show that the
        // refusal leaves it unchanged.
        const Value kept = rs->field(field);
        try {
            rs->setField(field, value);
            // Reached only if setField returned without throwing.
            QFAIL("the value was taken");
        } catch (const Error& e) {
            // The kinds are compared by name, so a failure prints readable kinds instead of
            // numbers.
            QCOMPARE(QByteArray(dbtest::kindName(e.kind())), QByteArray(dbtest::kindName(kind)));
            QCOMPARE(e.field(), field);
            QCOMPARE(e.table(), QStringLiteral("NAME"));
            QCOMPARE(e.file(), path);
        }
        QCOMPARE(rs->field(field), kept);  // the refused value is not in the new row either
        // Drops the pending new row so nothing of it can be written before the SQL check.
        rs->cancelUpdate();
        // the same value through SQL is refused by the file itself
        const QString sql = field == QStringLiteral("اسم الطالب")
                                ? QStringLiteral("INSERT INTO NAME (\"اسم الطالب\") VALUES (?1)")
                                : QStringLiteral("INSERT INTO NAME (\"اسم الطالب\", %1) VALUES ('سعد', ?1)")
                                      .arg(Database::quoteId(field));
        // When the tested field is the name itself, the SQL binds the value as the only column,
        // because naming that field twice is not possible. Otherwise a valid name is supplied and
        // the field is quoted with quoteId, which names such as "1fn" that start with a digit
        // need.
        EXPECT_DB_ERROR(db->execute(sql, {value}), kind);
        // Only the row from kSchema remains.
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 1);
        QCOMPARE(dbtest::fileHash(path), before);
    }

    // Each row gives a value the field accepts after conversion and the value that must read back.
    void converted_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Value>("value");
        QTest::addColumn<Value>("stored");
        QTest::newRow("numeric text into Long") << "1fn" << Value("12") << Value(12);
        QTest::newRow("blanks around") << "1fn" << Value(" 12 ") << Value(12);
        // 2.5 lies halfway between 2 and 3; rounding to even gives 2, not 3.
        QTest::newRow("real into Long rounds to even") << "1fn" << Value(2.5) << Value(2);
        // 3.5 lies halfway between 3 and 4; rounding to even gives 4, which agrees with the row
        // above.
        QTest::newRow("decimal text into Integer") << "sn" << Value("3.5") << Value(4);
        QTest::newRow("number into text") << "code" << Value(12.5) << Value("12.5");
        QTest::newRow("whole number into text") << "code" << Value(7) << Value("7");
        // The stored Single must read back as the double 0.1, not as the float's exact value
        // 0.100000001490116…, so Single values are kept to seven digits.
        QTest::newRow("single keeps seven digits") << "s" << Value(0.1) << Value(0.1);
        // Currency keeps four decimals: the fifth decimal of 10.123456 is 5, so it rounds up to
        // 10.1235.
        QTest::newRow("currency four decimals") << "c" << Value("10.123456") << Value(10.1235);
        // A yes/no field stores true as -1, so both 1 and "True" read back as -1, and 0 reads back
        // as 0.
        QTest::newRow("yes") << "yes" << Value(1) << Value(-1);
        QTest::newRow("yes as text") << "yes" << Value("True") << Value(-1);
        QTest::newRow("no") << "yes" << Value(0) << Value(0);
        // A date written as year/month/day text reads back in ISO form.
        QTest::newRow("date") << "d" << Value("2020/1/2") << Value("2020-01-02");
        // MEMO has no size, so 1000 characters are taken where TEXT(5) refuses six.
        QTest::newRow("memo takes long text") << "m" << Value(QString(1000, QLatin1Char('x'))) << Value(QString(1000, QLatin1Char('x')));
        // Exactly five characters against TEXT(5) shows that the limit is inclusive.
        QTest::newRow("text at its size") << "code" << Value("12345") << Value("12345");
    }
    // The stored value is checked twice, on the same recordset after update and through a new
    // query, and the type is compared as well, so a number kept as text would not pass.
    void converted()
    {
        QFETCH(QString, field);
        QFETCH(Value, value);
        QFETCH(Value, stored);
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        rs->addNew();
        rs->setField(QStringLiteral("اسم الطالب"), QStringLiteral("سعد"));
        rs->setField(field, value);
        rs->update();
        QCOMPARE(rs->field(field), stored);
        // The name set above is unique in the table, so at most one row can match this query.
        auto back = db->openRecordset(QStringLiteral("SELECT * FROM NAME WHERE \"اسم الطالب\" = ?"), {QStringLiteral("سعد")});
        QCOMPARE(back->field(field), stored);
        QCOMPARE(back->field(field).type(), stored.type());
    }

    // Four ways to reach a duplicate key: a new row, an edited row, the two-field index, and plain
    // SQL.
    void duplicateKeyStoresNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("addNew") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("two-field index") << "two";
        QTest::newRow("sql") << "sql";
    }
    void duplicateKeyStoresNothing()
    {
        QFETCH(QString, how);
        // A second row is stored first, so the edit case has a row of its own that can be renamed
        // into a collision.
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        rs->addNew();
        rs->setField(0, QStringLiteral("سعد"));
        rs->setField(1, QStringLiteral("2"));
        rs->update();
        // The hash is taken after the second row is stored, so only the refused attempt is
        // measured.
        const QByteArray before = dbtest::fileHash(path);
        try {
            if (how == QLatin1String("add")) {
                rs->addNew();
                rs->setField(0, QStringLiteral("أحمد"));  // the name of the first row
                // The value "x" in code marks the refused row; the count of such rows below proves
                // it was never written.
                rs->setField(QStringLiteral("code"), QStringLiteral("x"));
                rs->update();
            } else if (how == QLatin1String("edit")) {
                rs->edit();
                // Giving the stored row the first row's name breaks the unique index on the name
                // field.
                rs->setField(0, QStringLiteral("أحمد"));
                rs->update();
            } else if (how == QLatin1String("two")) {
                rs->addNew();
                // The name is new, but the pair ("1", 1) repeats the first row's pair in the index
                // "two".
                rs->setField(0, QStringLiteral("خالد"));
                rs->setField(1, QStringLiteral("1"));
                rs->setField(2, 1);
                rs->update();
            } else {
                // The same duplicate name, this time through SQL with no recordset involved.
                db->execute(QStringLiteral("INSERT INTO NAME (\"اسم الطالب\") VALUES (?1)"), {QStringLiteral("أحمد")});
            }
            QFAIL("the duplicate was stored");
        } catch (const Error& e) {
            QCOMPARE(QByteArray(dbtest::kindName(e.kind())), QByteArray("DuplicateKey"));
            QCOMPARE(e.table(), QStringLiteral("NAME"));
            QCOMPARE(e.file(), path);
        }
        QCOMPARE(dbtest::fileHash(path), before);
        // The row from kSchema plus the one stored above.
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 2);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM NAME WHERE code = 'x'")).toInt(), qint64(0));
        // the refused row can be mended and stored, as the rebuild carries on
        if (rs->editing()) {
            // This runs only when the refused update left the recordset editing. The row then gets
            // an unused name, and "3" in field 1, which no other row has, so it cannot repeat a
            // pair in "two".
            rs->setField(0, QStringLiteral("بدر"));
            rs->setField(1, QStringLiteral("3"));
            rs->update();
            QCOMPARE(rs->field(0).toText(), QStringLiteral("بدر"));
        }
    }

    // Shows that the unique index on the name field treats texts that differ only in case as
    // equal.
    void namesCompareWithoutCase()
    {
        // Jet compared texts without regard to case, in unique indexes too
        db->execute(QStringLiteral("INSERT INTO NAME (\"اسم الطالب\") VALUES ('Ali')"));
        const QByteArray before = dbtest::fileHash(path);
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        rs->addNew();
        rs->setField(0, QStringLiteral("ALI"));
        // "ALI" differs from "Ali" only in case, so the unique name index refuses it.
        EXPECT_DB_ERROR(rs->update(), ErrorKind::DuplicateKey);
        QCOMPARE(dbtest::fileHash(path), before);
        // The = comparison in SQL also ignores case, so "aLi" finds exactly the one stored row.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM NAME WHERE \"اسم الطالب\" = ?1"), {QStringLiteral("aLi")})
                     .toInt(),
                 qint64(1));
    }

    // The required name is never set, so update refuses the row and the same SQL insert is refused
    // too.
    void requiredField()
    {
        const QByteArray before = dbtest::fileHash(path);
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        rs->addNew();
        rs->setField(QStringLiteral("code"), QStringLiteral("x"));
        EXPECT_DB_ERROR(rs->update(), ErrorKind::ValueRequired);
        // Discards the pending row so that the recordset no longer holds it while the SQL insert
        // runs.
        rs->cancelUpdate();
        EXPECT_DB_ERROR(db->execute(QStringLiteral("INSERT INTO NAME (code) VALUES ('x')")), ErrorKind::ValueRequired);
        QCOMPARE(dbtest::fileHash(path), before);
    }

    void readOnlyHandle()
    {
        const QByteArray before = dbtest::fileHash(path);
        // A second handle on the same file, opened read-only while the fixture's writable handle
        // stays open.
        auto ro = Database::open(path, Database::Mode::ReadOnly);
        QVERIFY(ro->readOnly());
        auto rs = ro->openRecordset(QStringLiteral("NAME"));
        QVERIFY(!rs->updatable());
        QCOMPARE(rs->field(0).toText(), QStringLiteral("أحمد"));
        // Both writes are refused up front with NotUpdatable, through a recordset and through SQL.
        EXPECT_DB_ERROR(rs->edit(), ErrorKind::NotUpdatable);
        EXPECT_DB_ERROR(ro->execute(QStringLiteral("DELETE FROM NAME")), ErrorKind::NotUpdatable);
        QVERIFY(!db->readOnly());  // the same file stays writable through its other handles
        QCOMPARE(dbtest::fileHash(path), before);
    }
};

// Qt test entry point with no GUI application; the moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
