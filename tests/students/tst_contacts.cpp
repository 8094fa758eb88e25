// The contact and identity model without a window: the permit filter and the
// expiry value as one table of cases, the list of a scope, and a save read
// back from st_student.
#include "ministryfile.h"
#include "sample.h"
#include "students/contacts.h"

#include <QtTest>

using namespace zan::students;
using zan::db::Value;
using zan::sample::FixtureDb;

// As in the absence cases, each slot gets its own ministry file from `init`, removed in `cleanup`.
class TestContacts : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<zan::test::MinistryFile> m_file;
    std::shared_ptr<zan::db::Database> m_db;
    QString m_path;

    qint64 rowOf(const QString& numberh) const
    {
        // The rowid is how `readStudent` and `saveStudent` address a student.
        return m_db->scalar("SELECT rowid FROM st_student WHERE numberh = ?", {Value(numberh)}).toInt();
    }
    QString field(const QString& numberh, const QString& name) const
    {
        // The column name is spliced into the SQL text, so it is quoted with `quoteId`, while the
        // number is bound.
        const Value v = m_db->scalar(QStringLiteral("SELECT %1 FROM st_student WHERE numberh = ?")
                                         .arg(zan::db::Database::quoteId(name)),
                                     {Value(numberh)});
        // "<null>" marks a Null field, so it is not mistaken for an empty text.
        return v.isNull() ? QStringLiteral("<null>") : v.toText();
    }

private slots:
    void init()
    {
        m_file = std::make_unique<zan::test::MinistryFile>([](FixtureDb& fx) {
            // Nationality goes in `gnsiyah`; the filter rows treat 1 as Saudi. `date4_*` hold the
            // permit's expiry, `date3_*` its issue date.
            fx.addStudent("1", {"خالد", "سعد", "علي", "الحربي"}, 1, 1, {{"gnsiyah", 1}});
            fx.addStudent("2", {"احمد", "سعد", "علي", "الحربي"}, 1, 1,
                          {{"gnsiyah", 5}, {"date4_d", "7"}, {"date4_m", "3"}, {"date4_y", "1431"},
                           {"date3_d", "07"}, {"date3_m", "03"}, {"date3_y", "1429"}, {"MobileNo", "0501"},
                           {"hawihnow", 5}});
            fx.addStudent("3", {"بدر", "سعد", "علي", "الحربي"}, 1, 2,
                          {{"gnsiyah", 3}, {"date4_d", "1"}, {"date4_m", "1"}, {"date4_y", "1450"}});
            // A Null nationality: kept out by the non-Saudi filter, listed without one.
            fx.addStudent("4", {"سامي", "سعد", "علي", "الحربي"}, 2, 1, {{"gnsiyah", QVariant()}});
            // `alshobah` 2 keeps this student out of every list.
            fx.addStudent("5", {"عمر", "سعد", "علي", "الحربي"}, 2, 1, {{"gnsiyah", 4}, {"alshobah", 2}});
            // A permit to 1449 stored with a trailing blank and Arabic-Indic digits.
            fx.addStudent("6", {"فيصل", "سعد", "علي", "الحربي"}, 2, 1,
                          {{"gnsiyah", 4}, {"date4_d", "5 "}, {"date4_m", "٧"}, {"date4_y", "١٤٤٩"}});
        });
        m_db = m_file->db();
        m_path = m_file->path();
    }

    void cleanup()
    {
        m_db.reset();
        m_file.reset();
    }

    void identityKinds()
    {
        QCOMPARE(zan::students::identityKinds(),
                 QStringList({"بطاقة الاحوال", "حفيظة النفوس", "شهادة الميلاد", "جواز السفر", "الاقامة"}));
    }

    // The number a date reads as: parts trimmed, either kind of digit, a
    // day or month of one digit (or none) taking zeros in front.
    void permitDateNumber_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        // The number is the text year, then month, then day, with empty or one-digit month and day
        // padded to two digits: 7 / 3 / 1431 gives 14310307.
        QTest::addColumn<double>("value");
        // The same without the day: 7 / 3 / 1431 gives 143103.
        QTest::addColumn<double>("withoutDay");
        QTest::newRow("one-digit parts") << "7" << "3" << "1431" << 14310307.0 << 143103.0;
        QTest::newRow("two-digit parts") << "17" << "11" << "1431" << 14311117.0 << 143111.0;
        QTest::newRow("leading zeros kept") << "07" << "03" << "1431" << 14310307.0 << 143103.0;
        QTest::newRow("no date at all") << "" << "" << "" << 0.0 << 0.0;
        QTest::newRow("year alone") << "" << "" << "1431" << 14310000.0 << 143100.0;
        // The parts are joined as text, not added: "1431" + "03" + "123" gives 143103123, a
        // nine-digit number.
        QTest::newRow("three-digit day used as it is") << "123" << "3" << "1431" << 143103123.0 << 143103.0;
        QTest::newRow("blanks around a part dropped") << " 7" << "3 " << " 1431 " << 14310307.0 << 143103.0;
        QTest::newRow("a trailing blank on a one-digit day") << "5 " << "7" << "1449" << 14490705.0 << 144907.0;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢") << QStringLiteral("٦") << QStringLiteral("١٤٤٩")
                                             << 14490612.0 << 144906.0;
        // The month reads as nothing, so it becomes "00": 14310007.
        QTest::newRow("reading a part stops at a letter") << "7" << "x" << "1431" << 14310007.0 << 143100.0;
    }
    void permitDateNumber()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(double, value);
        QFETCH(double, withoutDay);
        QCOMPARE(zan::students::permitDateNumber({day, month, year}, true), value);
        QCOMPARE(zan::students::permitDateNumber({day, month, year}, false), withoutDay);
    }

    void filter_data()
    {
        QTest::addColumn<QVariant>("gnsiyah");
        QTest::addColumn<QStringList>("expiry");      // day, month, year
        QTest::addColumn<bool>("nonSaudi");
        // With this tick, a student is listed only when the expiry number is below the comparison
        // date's number. A permit with no date at all (0) is always listed.
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QStringList>("comparison");  // day, month, year as typed
        QTest::addColumn<bool>("listed");
        const QStringList y1432{"01", "01", "1432"};
        const QStringList none{"", "", ""};
        // Without the non-Saudi tick every student passes, whatever the expiry tick says.
        QTest::newRow("no filter: a Saudi") << QVariant(1) << none << false << false << y1432 << true;
        QTest::newRow("no filter: expiry tick has no effect") << QVariant(1) << none << false << true << y1432 << true;
        QTest::newRow("non-Saudi only: a Saudi") << QVariant(1) << none << true << false << y1432 << false;
        // Only a nationality present and other than 1 passes the non-Saudi tick.
        QTest::newRow("non-Saudi only: nationality missing") << QVariant() << none << true << false << y1432 << false;
        QTest::newRow("non-Saudi only: an Egyptian") << QVariant(5) << none << true << false << y1432 << true;
        QTest::newRow("expired before the date") << QVariant(5) << QStringList{"7", "3", "1431"} << true << true
                                                 << y1432 << true;
        QTest::newRow("runs after the date") << QVariant(5) << QStringList{"7", "3", "1433"} << true << true << y1432
                                             << false;
        // Equal numbers (14310307 on both sides) are not below, so the permit is not listed.
        QTest::newRow("expires on the date itself") << QVariant(5) << QStringList{"7", "3", "1431"} << true << true
                                                    << QStringList{"07", "03", "1431"} << false;
        QTest::newRow("a day before") << QVariant(5) << QStringList{"6", "3", "1431"} << true << true
                                      << QStringList{"07", "03", "1431"} << true;
        QTest::newRow("typed one-digit comparison day") << QVariant(5) << QStringList{"06", "03", "1431"} << true
                                                        << true << QStringList{"7", "3", "1431"} << true;
        QTest::newRow("no expiry date at all") << QVariant(5) << none << true << true << QStringList{"01", "01", "1"}
                                               << true;
        QTest::newRow("the year alone") << QVariant(5) << QStringList{"", "", "1431"} << true << true
                                        << QStringList{"01", "01", "1431"} << true;
        QTest::newRow("three-digit comparison day used as it is")
            << QVariant(5) << QStringList{"1", "1", "1432"} << true << true << QStringList{"123", "3", "1431"}
            << true;
        // Parts as they are stored and typed: trimmed, either kind of digit,
        // and by year and month when a day is missing.
        const QStringList y1446{"01", "01", "1446"};
        QTest::newRow("a day with a trailing blank") << QVariant(5) << QStringList{"5 ", "7", "1449"} << true << true
                                                     << y1446 << false;
        QTest::newRow("blanks around every part") << QVariant(5) << QStringList{" 5", " 7 ", " 1449 "} << true
                                                  << true << y1446 << false;
        QTest::newRow("a trailing blank, expired") << QVariant(5) << QStringList{"5 ", "7", "1445"} << true << true
                                                   << y1446 << true;
        QTest::newRow("Arabic-Indic digits") << QVariant(5) << QStringList{"١٢", "٦", "١٤٤٩"} << true << true
                                             << y1446 << false;
        QTest::newRow("Arabic-Indic digits, expired") << QVariant(5) << QStringList{"١٢", "٦", "١٤٤٥"} << true
                                                      << true << y1446 << true;
        QTest::newRow("a comparison typed in Arabic-Indic digits")
            << QVariant(5) << QStringList{"7", "3", "1431"} << true << true << QStringList{"٠١", "٠١", "١٤٣٢"} << true;
        QTest::newRow("an empty day of a later year") << QVariant(5) << QStringList{"", "10", "1451"} << true << true
                                                      << y1446 << false;
        // A missing day on either side switches both sides to year and month: 144512 against
        // 144601 is below, so listed.
        QTest::newRow("an empty day of an earlier month") << QVariant(5) << QStringList{"", "12", "1445"} << true
                                                          << true << QStringList{"15", "01", "1446"} << true;
        // Both sides become 144601; equal is not below, so not listed.
        QTest::newRow("an empty day runs its whole month") << QVariant(5) << QStringList{"", "1", "1446"} << true
                                                           << true << QStringList{"29", "01", "1446"} << false;
        QTest::newRow("an empty comparison day compares the month")
            << QVariant(5) << QStringList{"3", "1", "1446"} << true << true << QStringList{"", "01", "1446"} << false;
        // 143100 against 143005 is not below, so a year-only permit is not listed.
        QTest::newRow("the year alone against an earlier year")
            << QVariant(5) << QStringList{"", "", "1431"} << true << true << QStringList{"01", "05", "1430"} << false;
    }
    void filter()
    {
        QFETCH(QVariant, gnsiyah);
        QFETCH(QStringList, expiry);
        QFETCH(bool, nonSaudi);
        QFETCH(bool, expired);
        QFETCH(QStringList, comparison);
        QFETCH(bool, listed);
        // The filter is non-Saudi tick, expired tick, then the comparison date.
        const PermitFilter f{nonSaudi, expired, HijriDate{comparison[0], comparison[1], comparison[2]}};
        // A row with `QVariant()` stands for a missing nationality.
        QCOMPARE(passesPermitFilter(Value::fromVariant(gnsiyah), {expiry[0], expiry[1], expiry[2]}, f), listed);
    }

    void lists()
    {
        auto numbers = [this](const Scope& s, const PermitFilter& f) {
            QStringList out;
            // `ContactRow` carries the rowid, which is mapped back to the student number for
            // comparison.
            for (const ContactRow& r : readContacts(*m_db, s, f))
                out << m_db->scalar("SELECT numberh FROM st_student WHERE rowid = ?", {Value(r.row)}).toText();
            return out;
        };
        // Student 5 is missing (`alshobah` 2). The order is grade, class and name: 2, 1 in grade 1
        // class 1; 3 in class 2; then 4 and 6 in grade 2.
        QCOMPARE(numbers({}, {}), QStringList({"2", "1", "3", "4", "6"}));  // grade, class and name order; enrolled
        // Student 1 has nationality 1, so only 2 and 3 pass the non-Saudi tick in grade 1.
        QCOMPARE(numbers({1, 0}, {true, false, {}}), QStringList({"2", "3"}));
        QCOMPARE(numbers({1, 1}, {true, false, {}}), QStringList({"2"}));
        QCOMPARE(numbers({}, {true, true, {"01", "01", "1432"}}), QStringList({"2"}));
        // The permit stored with a blank and Arabic-Indic digits runs to 1449.
        QCOMPARE(numbers({}, {true, true, {"01", "01", "1446"}}), QStringList({"2"}));
        // Before 1451, the 1431, 1450 and 1449 permits count. Student 4 has no nationality, so it
        // stays out.
        QCOMPARE(numbers({}, {true, true, {"01", "01", "1451"}}), QStringList({"2", "3", "6"}));
        const ContactRow r = readContacts(*m_db, {1, 1}, {true, false, {}}).value(0);
        QCOMPARE(r.name, QStringLiteral("احمد سعد علي الحربي"));
        QCOMPARE(r.grade, 1);
        QCOMPARE(r.cls, 1);
        QCOMPARE(r.gnsiyah.toInt(), 5);
        // The issue date keeps its stored zeros, while the expiry was stored without them.
        QCOMPARE(r.permitIssued.spaced(), QStringLiteral("07 / 03 / 1429"));
        QCOMPARE(r.permitExpires.spaced(), QStringLiteral("7 / 3 / 1431"));
        // A student with no permit gives empty parts, still joined with " / ".
        QCOMPARE(readContacts(*m_db, {2, 1}).value(0).permitExpires.spaced(), QStringLiteral(" /  / "));
    }

    void readAndSave()
    {
        const qint64 row = rowOf("2");
        const auto s = readStudent(*m_db, row);
        QVERIFY(s);
        // The field name is found whatever its case: "mobileno" reads `MobileNo`.
        QCOMPARE(s->text("mobileno"), QStringLiteral("0501"));
        QCOMPARE(s->field(contactfield::Kind).toInt(), 5);
        QVERIFY(s->field(contactfield::Home).isNull());

        // The last argument is written to `hawihnow`. Fields named in the map are written, all
        // others keep their values.
        QVERIFY(saveStudent(*m_db, row, {{contactfield::Home, "0114"}, {"date4_y", "1450"}, {"date4_d", "09"}}, 1));
        QCOMPARE(field("2", "tel_n1"), QStringLiteral("0114"));
        QCOMPARE(field("2", "date4_d"), QStringLiteral("09"));
        QCOMPARE(field("2", "date4_m"), QStringLiteral("3"));  // not given: as it was
        QCOMPARE(field("2", "date4_y"), QStringLiteral("1450"));
        QCOMPARE(field("2", "hawihnow"), QStringLiteral("1"));
        QCOMPARE(field("2", "MobileNo"), QStringLiteral("0501"));
        QCOMPARE(field("1", "tel_n1"), QStringLiteral("<null>"));  // nobody else

        // A name with a quote is a value like any other.
        QVERIFY(saveStudent(*m_db, row, {{contactfield::Relative, "عبد'الله"}}, std::nullopt));
        QCOMPARE(field("2", "gribaltalib"), QStringLiteral("عبد'الله"));
        QCOMPARE(field("2", "hawihnow"), QStringLiteral("1"));

        // A row that is gone: nothing written anywhere.
        QVERIFY(!saveStudent(*m_db, 999, {{contactfield::Home, "1"}}, 2));
        QVERIFY(!readStudent(*m_db, 999));
    }

    void refusedSaveLeavesTheRow()
    {
        const qint64 row = rowOf("2");
        // The day is the ministry table's two characters at most: the whole
        // save is refused, the good values with it.
        QVERIFY_THROWS_EXCEPTION(zan::db::Error,
                                 saveStudent(*m_db, row, {{contactfield::Home, "0114"}, {"date4_d", "123"}}, 3));
        QCOMPARE(field("2", "tel_n1"), QStringLiteral("<null>"));
        QCOMPARE(field("2", "date4_d"), QStringLiteral("7"));
        QCOMPARE(field("2", "hawihnow"), QStringLiteral("5"));
        // No transaction is left open after the throw, so later writes on this handle are not
        // caught inside it.
        QCOMPARE(m_db->transactionDepth(), 0);
    }
};

QTEST_MAIN(TestContacts)
#include "tst_contacts.moc"
