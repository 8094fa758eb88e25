// VB's value rules as the program relies on them (Val, CSng, ValCode, +, &,
// Space, Trim), in C++ and as SQL functions on a real database file.
#include "dbtest.h"
#include "platform/win/dialogs.h"

#include <QTemporaryDir>

#include <limits>

using namespace zan::db;

// Registers Value with Qt's meta-type system so it can serve as a QTest data column and be read
// back through QFETCH, as csng_data, valCode_data, plusAndAmp_data and textOfValues_data need.
Q_DECLARE_METATYPE(zan::db::Value)

class TestValues : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Shared by every test slot: opened once in initTestCase over the file built inside dir, and
    // every SQL check below runs on this one connection.
    std::shared_ptr<Database> db;

private slots:
    // Two students make the fixture: the first has both names and alsaf '2', the second has name2
    // NULL and alsaf ' 3 ' padded with blanks, so later slots can check Null propagation and blank
    // handling against real rows.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString p = dbtest::build(dir.path(), QStringLiteral("v.mdb"),
                                        QStringLiteral("CREATE TABLE st_student (numberh TEXT(10), name1 TEXT(20), "
                                                       "name2 TEXT(20), alsaf TEXT(5));\n"
                                                       "INSERT INTO st_student VALUES ('1', 'أحمد', 'علي', '2');\n"
                                                       "INSERT INTO st_student VALUES ('2', 'سعد', NULL, ' 3 ');\n"));
        db = Database::open(p);
    }

    // Each row pairs a text with the number Val must give: blanks, tabs and line feeds inside the
    // number are skipped ("1 2" gives 12), while a carriage return, comma, second point or letter
    // ends the scan ("1\r2" gives 1, "12abc34" gives 12).
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("leading number, decimals") << "  12.5abc" << 12.5;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blank inside the number") << "1 2" << 12.0;
        QTest::newRow("VB's own example") << " 1615 198th Street N.E." << 1615198.0;
        QTest::newRow("tab and line feed dropped") << "\t1\n2" << 12.0;
        QTest::newRow("carriage return stops") << "1\r2" << 1.0;
        QTest::newRow("number then word") << "3 كلمة" << 3.0;
        QTest::newRow("digits after letters ignored") << "12abc34" << 12.0;
        QTest::newRow("minus") << "-3" << -3.0;
        QTest::newRow("blank after sign") << " - 5" << -5.0;
        QTest::newRow("plus") << "+4" << 4.0;
        // Only one sign is accepted; a second sign leaves no number, so the result is 0.
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // D marks an exponent just as E does, so "1d2" reads as 1 times 10 squared.
        QTest::newRow("D exponent") << "1d2" << 100.0;
        QTest::newRow("exponent without digits") << "1e" << 1.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("second point stops") << "12.5.6" << 12.5;
        QTest::newRow("comma stops") << "1,234" << 1.0;
        // &H and &O read hex and octal; four hex digits read as a signed 16-bit integer, so &HFFFF
        // gives -1, while a fifth digit keeps the plain value, 65536.
        QTest::newRow("hex") << "&H10" << 16.0;
        QTest::newRow("hex as a 16-bit integer") << "&HFFFF" << -1.0;
        QTest::newRow("hex past 16 bits") << "&H10000" << 65536.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("hex without digits") << "&H" << 0.0;
        // Only ASCII digits count, so the Arabic-Indic three gives 0.
        QTest::newRow("Arabic-Indic digit is no digit") << QString::fromUtf8("٣") << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(vb::Val(text), expected);
        QCOMPARE(Value(text).toDouble(), expected);
        // the same rule in SQL
        QCOMPARE(db->scalar(QStringLiteral("SELECT Val(?1)"), {text}).toDouble(), expected);
    }

    // Null gives 0 through the C++ call but Null through SQL, while numbers pass through unchanged
    // in both.
    void valOfValues()
    {
        QCOMPARE(vb::Val(Value()), 0.0);
        QCOMPARE(vb::Val(Value(7)), 7.0);
        QCOMPARE(vb::Val(Value(2.25)), 2.25);
        QVERIFY(db->scalar(QStringLiteral("SELECT Val(NULL)")).isNull());
        QCOMPARE(db->scalar(QStringLiteral("SELECT Val(7)")).toDouble(), 7.0);
    }

    // Unlike Val, CSng takes the whole text or fails: "12abc" and "1 2" are errors where Val gives
    // 12, yet blanks around the number are allowed; 1e40 fails because it lies beyond float's
    // range of about 3.4e38.
    void csng_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("expected");
        QTest::newRow("integer") << Value(12) << true << 12.0f;
        QTest::newRow("numeric text") << Value("12") << true << 12.0f;
        QTest::newRow("blanks around") << Value(" 2 ") << true << 2.0f;
        QTest::newRow("decimal text") << Value("2.5") << true << 2.5f;
        QTest::newRow("exponent") << Value("1e2") << true << 100.0f;
        QTest::newRow("hex text") << Value("&H10") << true << 16.0f;
        QTest::newRow("real") << Value(0.1) << true << 0.1f;
        QTest::newRow("word") << Value("abc") << false << 0.0f;
        QTest::newRow("empty text") << Value("") << false << 0.0f;
        QTest::newRow("number then letters") << Value("12abc") << false << 0.0f;
        QTest::newRow("blank inside") << Value("1 2") << false << 0.0f;
        QTest::newRow("null") << Value() << false << 0.0f;
        QTest::newRow("too large") << Value(1e40) << false << 0.0f;
    }
    // Rows marked not ok must raise ConversionError; their expected column is then unused.
    void csng()
    {
        QFETCH(Value, value);
        QFETCH(bool, ok);
        QFETCH(float, expected);
        if (ok)
            QCOMPARE(vb::CSng(value), expected);
        else
            EXPECT_DB_ERROR(vb::CSng(value), ErrorKind::ConversionError);
    }

    // Binding the integer 3 matches student 2, whose alsaf ' 3 ' converts despite its blanks, and
    // not student 1 with '2', so exactly one row comes back.
    void csngInQueries()
    {
        // the absence register's filter: CSng(alsaf)=<grade>, alsaf a text
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM st_student WHERE CSng(alsaf) = ?1"), {3});
        QVERIFY(!rs->eof());
        QCOMPARE(rs->field("numberh").toText(), QStringLiteral("2"));
        rs->moveNext();
        QVERIFY(rs->eof());
        QCOMPARE(db->scalar(QStringLiteral("SELECT CSng('0.1')")).toDouble(), 0.1);
        // In SQL, CSng of Null yields Null rather than the ConversionError the C++ call raises.
        QVERIFY(db->scalar(QStringLiteral("SELECT CSng(NULL)")).isNull());
        // a text that is no number fails the query, as Jet's did
        EXPECT_DB_ERROR(db->scalar(QStringLiteral("SELECT CSng(name1) FROM st_student")), ErrorKind::ConversionError);
    }

    // valCode reports whether there is a code and writes it through a pointer: ties round half to
    // even (2.5 gives 2, 3.5 gives 4), text with no number is code 0, 1e300 clamps to qint64's
    // maximum, and infinity gives no code.
    void valCode_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<bool>("isCode");
        QTest::addColumn<qint64>("code");
        QTest::newRow("Null") << Value() << false << qint64(0);
        QTest::newRow("integer") << Value(7) << true << qint64(7);
        QTest::newRow("blanks around") << Value(" 12 ") << true << qint64(12);
        QTest::newRow("half to even, text") << Value("2.5") << true << qint64(2);
        QTest::newRow("half to even, number") << Value(3.5) << true << qint64(4);
        QTest::newRow("no number") << Value("abc") << true << qint64(0);
        QTest::newRow("beyond every code") << Value("1e300") << true << std::numeric_limits<qint64>::max();
        QTest::newRow("not finite") << Value(std::numeric_limits<double>::infinity()) << false << qint64(0);
    }
    void valCode()
    {
        QFETCH(Value, value);
        QFETCH(bool, isCode);
        QFETCH(qint64, code);
        // got starts at 0, so a row with no code also requires that got is still 0 afterwards.
        qint64 got = 0;
        QCOMPARE(vb::valCode(value, &got), isCode);
        QCOMPARE(got, code);
        // the same rule in SQL, Null where there is no code
        const Value sql = db->scalar(QStringLiteral("SELECT ValCode(?1)"), {value});
        // SQL must give Null exactly where the C++ call reports no code, and otherwise an
        // Integer-typed value equal to code.
        QCOMPARE(sql.isNull(), !isCode);
        if (isCode) {
            QCOMPARE(sql.type(), Value::Type::Integer);
            QCOMPARE(sql.toInt(), code);
        }
    }

    // Reads column bytes straight from Query, rows ordered by numberh; a NULL column yields an
    // empty view, so isNull is the check that tells Null apart from empty text.
    void textAsTheEngineHoldsIt()
    {
        Query q(*db, QStringLiteral("SELECT name1, name2, alsaf FROM st_student ORDER BY numberh"), QList<Value>());
        QVERIFY(q.next());
        QCOMPARE(q.utf8(0), QByteArrayView(QStringLiteral("أحمد").toUtf8()));
        QCOMPARE(q.utf8(2), QByteArrayView("2"));
        QVERIFY(q.next());
        QVERIFY(q.isNull(1));
        QVERIFY(q.utf8(1).isEmpty());
        QCOMPARE(q.utf8(2), QByteArrayView(" 3 "));
        QVERIFY(!q.next());
    }

    // Contrasts + and &: + gives Null when either side is Null and adds numbers, while & treats
    // Null as empty text and joins text forms, so 1.5 & 1 gives "1.51" and 1 & 2 gives "12".
    void plusAndAmp_data()
    {
        QTest::addColumn<Value>("a");
        QTest::addColumn<Value>("b");
        QTest::addColumn<Value>("plus");
        QTest::addColumn<QString>("amp");
        QTest::newRow("texts") << Value("a") << Value("b") << Value("ab") << "ab";
        QTest::newRow("null left") << Value() << Value(" ") << Value() << " ";
        QTest::newRow("null right") << Value("x") << Value() << Value() << "x";
        QTest::newRow("both null") << Value() << Value() << Value() << "";
        QTest::newRow("numbers add") << Value(1) << Value(2) << Value(3) << "12";
        // Numeric text plus a number adds, and the type check below requires Real 15.0, not
        // Integer 15.
        QTest::newRow("numeric text and number add") << Value("12") << Value(3) << Value(15.0) << "123";
        QTest::newRow("real") << Value(1.5) << Value(1) << Value(2.5) << "1.51";
    }
    void plusAndAmp()
    {
        QFETCH(Value, a);
        QFETCH(Value, b);
        QFETCH(Value, plus);
        QFETCH(QString, amp);
        QCOMPARE(vb::plus(a, b), plus);
        QCOMPARE(vb::plus(a, b).type(), plus.type());
        QCOMPARE(vb::amp(a, b), amp);
        // Only & is checked through SQL; + is checked in C++ alone.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Amp(?1, ?2)"), {a, b}).toText(), amp);
    }

    // A word that is no number cannot be added to a number, so + raises ConversionError instead of
    // joining the texts.
    void plusOfWordAndNumberFails()
    {
        EXPECT_DB_ERROR(vb::plus(Value("abc"), Value(1)), ErrorKind::ConversionError);
    }

    void fullNameInSql()
    {
        // Jet's name1+space(1)+name2 is name1 || Space(1) || name2: Null when a part is Null
        auto rs = db->openRecordset(
            QStringLiteral("SELECT name1 || Space(1) || name2 AS full FROM st_student ORDER BY numberh"));
        // Ordered by numberh, student 1 gives both names joined by one blank; student 2 has name2
        // NULL, so the whole expression is Null.
        QCOMPARE(rs->field("full").toText(), QStringLiteral("أحمد علي"));
        rs->moveNext();
        QVERIFY(rs->field("full").isNull());
        // and finding a student by it takes the text as a bound value
        QCOMPARE(db->scalar(QStringLiteral("SELECT numberh FROM st_student WHERE name1 || Space(1) || name2 = ?1"),
                            {QStringLiteral("أحمد علي")})
                     .toText(),
                 QStringLiteral("1"));
    }

    // Trim, LTrim and RTrim remove only the blank character, so tabs stay; Space(0) must equal an
    // empty QString.
    void spaceAndTrim()
    {
        QCOMPARE(vb::Space(3), QStringLiteral("   "));
        QCOMPARE(vb::Space(0), QString());
        QCOMPARE(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
        QCOMPARE(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
        QCOMPARE(vb::RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
        QCOMPARE(vb::Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));  // blanks only
        // Student 2's alsaf ' 3 ' trims to "3" inside SQL.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Trim(alsaf) FROM st_student WHERE numberh = '2'")).toText(),
                 QStringLiteral("3"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT LTrim(' x ') || RTrim(' y ') || Space(2)")).toText(),
                 QStringLiteral("x  y  "));
        // Trim of a real works on its text form: 12.0 becomes "12", the same text textOfValues
        // expects for a whole real.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Trim(12.0)")).toText(), QStringLiteral("12"));
        QVERIFY(db->scalar(QStringLiteral("SELECT Trim(NULL)")).isNull());
    }

    // Each row gives a value's text and its integer: Null gives "" and 0, 1e16 gives "1E+16",
    // halves round to even (12.5 to 12, 3.5 and "7.5" up), and non-numeric text gives 0.
    void textOfValues_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("clng");
        QTest::newRow("null") << Value() << "" << qint64(0);
        QTest::newRow("integer") << Value(42) << "42" << qint64(42);
        QTest::newRow("whole real") << Value(12.0) << "12" << qint64(12);
        QTest::newRow("real") << Value(12.5) << "12.5" << qint64(12);  // CLng rounds half to even
        QTest::newRow("half up to even") << Value(3.5) << "3.5" << qint64(4);
        QTest::newRow("large real") << Value(1e16) << "1E+16" << qint64(10000000000000000);
        QTest::newRow("numeric text") << Value("7.5") << "7.5" << qint64(8);
        QTest::newRow("text") << Value("abc") << "abc" << qint64(0);
    }
    void textOfValues()
    {
        QFETCH(Value, value);
        QFETCH(QString, text);
        QFETCH(qint64, clng);
        QCOMPARE(value.toText(), text);
        QCOMPARE(value.toInt(), clng);
        // A round trip through QVariant must give back an equal Value for every row, Null
        // included.
        QCOMPARE(Value::fromVariant(value.toVariant()), value);
    }

    // True maps to -1, VB's value of True; Integer 1 equals Real 1.0, but text "1" does not equal
    // number 1, and a QDate becomes year-month-day text.
    void variants()
    {
        QVERIFY(Value::fromVariant(QVariant()).isNull());
        QCOMPARE(Value::fromVariant(QVariant(true)), Value(-1));
        QCOMPARE(Value::fromVariant(QVariant(QString())).type(), Value::Type::Text);
        QCOMPARE(Value::fromVariant(QVariant(QDate(2020, 1, 2))).toText(), QStringLiteral("2020-01-02"));
        QVERIFY(Value(1) == Value(1.0));
        QVERIFY(Value("1") != Value(1));
        QVERIFY(Value() == Value::null());
    }

    // arabicText must hold both the file path and the table name in quotedPath form, and the
    // DuplicateKey sentence contains "مكررة"; what() keeps the table name as well.
    void arabicMessages()
    {
        const Error e(ErrorKind::DuplicateKey, QStringLiteral("UNIQUE constraint failed"),
                      QStringLiteral("/s/a/1-1.mdb"), QStringLiteral("NAME"), QStringLiteral("اسم الطالب"));
        const QString t = e.arabicText();
        // The file and the table as every message names them.
        QVERIFY(t.contains(zan::win::quotedPath(QStringLiteral("/s/a/1-1.mdb"))));
        QVERIFY(t.contains(zan::win::quotedPath(QStringLiteral("NAME"))));
        QVERIFY(t.contains(QStringLiteral("مكررة")));
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("NAME")));
        // every kind has its sentence, naming the file
        for (int k = 0; k <= int(ErrorKind::FileInUse); ++k) {
            const Error x(ErrorKind(k), QStringLiteral("m"), QStringLiteral("f.mdb"), QStringLiteral("T"));
            QVERIFY2(x.arabicText().contains(zan::win::quotedPath(QStringLiteral("f.mdb"))), dbtest::kindName(ErrorKind(k)));
            QVERIFY(x.arabicText().contains(QChar(0x0627)));  // Arabic text
        }
    }
};

// QTEST_GUILESS_MAIN provides main with a QCoreApplication, so these checks need no GUI.
QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
