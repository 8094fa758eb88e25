// The absence model without a window: Hijri date texts, the school weeks and
// their captions, WeekdayDate, the serial rules, the look-ups and every
// write and delete of st_gheyab (read back from a real ministry database),
// and the student lists of the registers.
#include "ministryfile.h"
#include "sample.h"
#include "students/absences.h"

#include <QtTest>

using namespace zan::students;
using zan::db::Value;
using zan::sample::FixtureDb;

// Registered so that `WeekDates` and `QList<Value>` can serve as `QTest::addColumn` types and be
// read back with `QFETCH` in the data-driven cases below.
Q_DECLARE_METATYPE(zan::students::WeekDates)
Q_DECLARE_METATYPE(QList<zan::db::Value>)

namespace {

// A null pointer gives a Null `Value`, not an empty text. This lets a data row tell a Null field
// apart from `""` (see "Null start year" against "empty end month").
Value text(const char* s)
{
    return s ? Value(QString::fromUtf8(s)) : Value();
}

// Parts go in the order start day, month, year, then end day, month, year. The caption case shows
// this: `week("28","5","1446","2","6","1446")` reads as 28 / 5 / 1446 to 2 / 6 / 1446.
WeekDates week(const char* sd, const char* sm, const char* sy, const char* ed, const char* em, const char* ey)
{
    return {text(sd), text(sm), text(sy), text(ed), text(em), text(ey)};
}

// Wraps term, label and dates in the row form `WeekTable::fromRows` takes, so the table in
// `weekListAndChoice` reads one week per line.
SchoolWeek row(const Value& term, const Value& label, const WeekDates& dates)
{
    return SchoolWeek{term, label, dates};
}

}  // namespace

// Every slot runs on a fresh ministry file, built in `init` and dropped in `cleanup`. Writes made
// by one case therefore never reach the next, and the row positions used in `rows()` comparisons
// stay fixed.
class TestAbsences : public QObject {
    Q_OBJECT

private:
    // Owns the temporary database; resetting it releases the database and removes the file.
    std::unique_ptr<zan::test::MinistryFile> m_file;
    // A second handle on the same database, held by the test for its own queries and the books it
    // builds.
    std::shared_ptr<zan::db::Database> m_db;
    // Kept so a case can reopen the same file through `FixtureDb` and add rows of its own.
    QString m_path;

    // st_gheyab in table order: "numberh|mosalsal|d/m/y|othr|week|term|isPrinting|day|reason".
    QStringList rows() const
    {
        QStringList out;
        // Ordering by rowid gives table order. Index 7 is thus always student 200's first row: six
        // serial rows and the Null-serial row of student 100 come first, at 0..6.
        auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM st_gheyab ORDER BY rowid"));
        for (; !rs->eof(); rs->moveNext()) {
            // A Null `absent_dissent` is shown as "-", so a cleared reason is told apart from any
            // stored reason number.
            out << QStringList{rs->field("numberh").toText(),
                               rs->field("mosalsal").toText(),
                               rs->field("date1_d").toText() + '/' + rs->field("date1_m").toText() + '/'
                                   + rs->field("date1_y").toText(),
                               rs->field("othr").toText(),
                               rs->field("week_no").toText(),
                               rs->field("term").toText(),
                               rs->field("isPrinting").toText(),
                               rs->field("DayName").toText(),
                               rs->field("absent_dissent").isNull() ? QStringLiteral("-")
                                                                    : rs->field("absent_dissent").toText()}
                       .join('|');
        }
        return out;
    }

private slots:
    void init()
    {
        // Nine rows in all. `addAbsence` takes number, serial, date, othr, week, term, weekday and
        // an optional reason. Student 100's six rows are all in term 1 week 1, on weekdays `i % 5
        // + 1`, which is 2, 3, 4, 5, 1, 2.
        m_file = std::make_unique<zan::test::MinistryFile>([](FixtureDb& fx) {
            // Student 100: serials 1..6 in term 1, one Null serial.
            for (int i = 1; i <= 6; ++i)
                fx.addAbsence("100", i, {QString::number(i), "5", "1446"}, "1", 1, 1, i % 5 + 1);
            // The Null-serial row sits alone in week 2. The weekly rule for that week then sees
            // only a Null and gives 1, while the daily rule still counts up to 6 and gives 7.
            fx.addAbsence("100", QVariant(), {"9", "5", "1446"}, "2", 2, 1, 2);
            // Student 200: two rows of one day (term 1, week 3, Tuesday), the
            // first unexcused with reason 3.
            fx.addAbsence("200", 1, {"18", "05", "1446"}, "2", 3, 1, 4, 3);
            // Same student, term, week and day as the row above, but serial 2 and month "5" rather
            // than "05". The key-based reads and writes must pick only the earlier of the two.
            fx.addAbsence("200", 2, {"18", "5", "1446"}, "1", 3, 1, 4);
            // Another student on the same day, after them in the table.
            fx.addAbsence("300", 4, {"18", "5", "1446"}, "1", 3, 1, 4, 2);
        });
        m_db = m_file->db();
        m_path = m_file->path();
    }

    void cleanup()
    {
        // The test's copy is dropped first. The `MinistryFile` destructor's reset then ends the
        // last reference before it releases and removes the file.
        m_db.reset();
        m_file.reset();
    }

    // ------------------------------------------------------------ dates

    void dateJoins()
    {
        const HijriDate d{"7", "05", "1446"};
        // Each join keeps the parts as stored, with no padding: "7" stays "7" and "05" stays "05".
        QCOMPARE(d.spaced(), QStringLiteral("7 / 05 / 1446"));
        QCOMPARE(d.dayFirst(), QStringLiteral("7/05/1446"));
        QCOMPARE(d.yearFirst(), QStringLiteral("1446/05/7"));
        // `padded` takes numbers year, month, day and pads day and month to two digits: {1447, 3,
        // 7} gives "07", "03", "1447".
        QCOMPARE(HijriDate::padded({1447, 3, 7}), (HijriDate{"07", "03", "1447"}));
        QVERIFY(HijriDate::padded({}).isEmpty());
    }

    void datePartsProblem_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        // The message is checked by a single word (day, month or year), so rewording it elsewhere
        // does not break these rows.
        QTest::addColumn<QString>("word");  // a word of the message, empty: accepted
        QTest::newRow("plain") << "7" << "5" << "1446" << "";
        QTest::newRow("stored form with zeros") << "07" << "05" << "1446" << "";
        QTest::newRow("day 30") << "30" << "12" << "1446" << "";
        QTest::newRow("blanks around") << " 7" << "5 " << "1446" << "";
        // Together the rows set the rules. The day is 1..30 with at most two digits, the month
        // 1..12, and the year exactly four digits, all digits only; surrounding blanks are trimmed
        // first.
        QTest::newRow("day 0") << "0" << "5" << "1446" << "اليوم";
        QTest::newRow("day 31") << "31" << "5" << "1446" << "اليوم";
        QTest::newRow("day not a number") << "abc" << "5" << "1446" << "اليوم";
        QTest::newRow("day of three digits") << "007" << "5" << "1446" << "اليوم";
        QTest::newRow("day with a fraction") << "7.5" << "5" << "1446" << "اليوم";
        QTest::newRow("month 13") << "7" << "13" << "1446" << "الشهر";
        QTest::newRow("month 0") << "7" << "00" << "1446" << "الشهر";
        QTest::newRow("short year") << "7" << "5" << "146" << "السنة";
        QTest::newRow("long year") << "7" << "5" << "14460" << "السنة";
        QTest::newRow("year with a letter") << "7" << "5" << "14a6" << "السنة";
    }
    void datePartsProblem()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, word);
        // An empty result means the parts were accepted.
        const QString problem = zan::students::datePartsProblem({day, month, year});
        if (word.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(word), qPrintable(problem));
    }

    void fixedLists()
    {
        QCOMPARE(termTexts(), QStringList({"1", "2"}));
        QCOMPARE(weekdayTexts(), QStringList({"السبت", "الاحد", "الاثنين", "الثلاثاء", "الاربعاء"}));
        QCOMPARE(absenceReasons().size(), 5);
        QCOMPARE(reasonText(3), QStringLiteral("الغياب فى الاسبوع الذي يلي الاجازة"));
        QCOMPARE(reasonText(5), QStringLiteral("تغيب عن الحصة"));
        // Reason numbers outside 1..5 give an empty text rather than failing.
        QCOMPARE(reasonText(0), QString());
        QCOMPARE(reasonText(6), QString());
    }

    // ------------------------------------------------------------ weeks

    void weekdayDates_data()
    {
        QTest::addColumn<WeekDates>("dates");
        // One expected date per weekday index 0..4, written with `dayFirst`.
        QTest::addColumn<QStringList>("days");  // Saturday..Wednesday as d/m/y; "-" for none
        auto w = [](const char* sd, const char* sm, const char* ed, const char* em) {
            return week(sd, sm, "1446", ed, em, "1446");
        };
        // Days are counted on from the start day. The end date decides whether the month has 29 or
        // 30 days.
        QTest::newRow("inside one month") << w("3", "5", "7", "5")
                                          << QStringList{"3/5/1446", "4/5/1446", "5/5/1446", "6/5/1446", "7/5/1446"};
        // Here 28 + 4 steps must land on the 2nd, which needs a 30th: 28, 29, 30, 1, 2.
        QTest::newRow("across a 30-day month") << w("28", "5", "2", "6")
                                               << QStringList{"28/5/1446", "29/5/1446", "30/5/1446", "1/6/1446",
                                                              "2/6/1446"};
        // Landing on the 3rd instead means the month stops at the 29th: 28, 29, 1, 2, 3.
        QTest::newRow("across a 29-day month") << w("28", "5", "3", "6")
                                               << QStringList{"28/5/1446", "29/5/1446", "1/6/1446", "2/6/1446",
                                                              "3/6/1446"};
        QTest::newRow("starting on the 30th") << w("30", "5", "4", "6")
                                              << QStringList{"30/5/1446", "1/6/1446", "2/6/1446", "3/6/1446",
                                                             "4/6/1446"};
        QTest::newRow("29th of a 29-day month") << w("29", "5", "4", "6")
                                                << QStringList{"29/5/1446", "1/6/1446", "2/6/1446", "3/6/1446",
                                                               "4/6/1446"};
        // The end neither follows from a 30-day nor a 29-day month, and the expected dates match
        // the 29-day reading. They never reach a month's end anyway: 5 to 9.
        QTest::newRow("same first and last day: a 29-day crossing")
            << w("5", "5", "5", "5") << QStringList{"5/5/1446", "6/5/1446", "7/5/1446", "8/5/1446", "9/5/1446"};
        // Month and year roll over together, and the new month keeps its stored form "01".
        QTest::newRow("months and years as stored")
            << week("28", "12", "1446", "2", "01", "1447")
            << QStringList{"28/12/1446", "29/12/1446", "30/12/1446", "1/01/1447", "2/01/1447"};
        // The start day is read as a number and written back as 7, 8, …, while month and year stay
        // as stored ("05").
        QTest::newRow("zero-padded first day is used as a number")
            << w("07", "05", "11", "05") << QStringList{"7/05/1446", "8/05/1446", "9/05/1446", "10/05/1446", "11/05/1446"};
        // A single empty, Null, non-numeric or blank part leaves all five days without a date.
        QTest::newRow("empty end month: not dated") << w("3", "5", "7", "") << QStringList{"-", "-", "-", "-", "-"};
        QTest::newRow("Null start year: not dated")
            << week("3", "5", nullptr, "7", "5", "1446") << QStringList{"-", "-", "-", "-", "-"};
        QTest::newRow("first day not a number: not dated")
            << w("3a", "5", "7", "5") << QStringList{"-", "-", "-", "-", "-"};
        QTest::newRow("blank last day: not dated") << w("3", "5", " ", "5") << QStringList{"-", "-", "-", "-", "-"};
    }
    void weekdayDates()
    {
        QFETCH(WeekDates, dates);
        QFETCH(QStringList, days);
        for (int k = 0; k < 5; ++k) {
            const auto d = weekdayDate(dates, k);
            QCOMPARE(d ? d->dayFirst() : QStringLiteral("-"), days[k]);
        }
        // Indexes outside 0..4 give no date, whatever the week.
        QVERIFY(!weekdayDate(dates, -1));
        QVERIFY(!weekdayDate(dates, 5));
    }

    void dayNumbersFromNumericFields()
    {
        // Numeric fields work like the texts: Tuesday (index 3) of 28/5–2/6 still lands on the 1st
        // of month 6.
        const WeekDates w{Value(28), Value(5), Value(1446), Value(2), Value(6), Value(1446)};
        QVERIFY(w.dated());
        QCOMPARE(weekdayDate(w, 3)->dayFirst(), QStringLiteral("1/6/1446"));
    }

    void weekListAndChoice()
    {
        // Numeric term 1 and text term "1" are meant to match alike. A row with a Null term
        // belongs to no term, and a row with a Null label still appears in its term.
        const WeekTable t = WeekTable::fromRows({
            row(Value(1), text("1"), week("3", "5", "1446", "7", "5", "1446")),
            row(Value(1), text("2"), week("10", "5", "1446", "14", "5", "1446")),
            row(Value(), text("9"), week("1", "1", "1446", "5", "1", "1446")),  // no term: in no list
            row(text("1"), text("2"), week("17", "5", "1446", "21", "5", "1446")),  // a second "2"
            row(Value(2), text("1"), week("1", "7", "1446", "5", "7", "1446")),
            row(Value(2), text("2"), week("8", "7", "1446", "12", "", "1446")),
            row(Value(1), Value(), week("1", "1", "1", "1", "1", "1")),  // no label
        });
        // Labels come in table order, with duplicates kept and the Null label shown as "". The
        // text-term row supplies the second "2".
        QCOMPARE(t.labels("1"), QStringList({"1", "2", "2", ""}));
        QCOMPARE(t.labels("2"), QStringList({"1", "2"}));  // week numbers start again at 1
        QCOMPARE(t.labels(""), QStringList());
        QCOMPARE(t.labels("3"), QStringList());
        // The last row of a label counts, whichever of its entries is chosen.
        QCOMPARE(t.datesOf("1", "2")->startText(), QStringLiteral("17 / 5 / 1446"));
        QCOMPARE(t.datesOf("2", "1")->endText(), QStringLiteral("5 / 7 / 1446"));
        QVERIFY(!t.datesOf("1", "9"));
        QVERIFY(!t.datesOf("", "9"));  // a Null term never matches
        QVERIFY(!t.datesOf("1", ""));  // nor a Null label
        // Term 2 week 2 has an empty end month, so the week is found but is not dated.
        QVERIFY(!t.datesOf("2", "2")->dated());
    }

    void weekTableReadsByPosition()
    {
        {
            // The fixture connection lives in its own block. It closes before the test's
            // connection reads the rows it added.
            auto fx = FixtureDb::open(m_path);
            fx->addWeek(1, 1, "الاول", {"3", "05", "1446"}, {"7", "05", "1446"});
            fx->addWeek(2, 2, "الاول", {"1", "7", "1446"}, {"5", "7", "1446"});
        }
        // The table is opened by name. `WeekTable::read` then takes its columns from this
        // recordset.
        auto rs = m_db->openRecordset(QStringLiteral("week_code"));
        const WeekTable t = WeekTable::read(*rs);
        QCOMPARE(t.rows().size(), 2);
        QCOMPARE(t.labels("1"), QStringList({"الاول"}));
        QCOMPARE(t.datesOf("1", "الاول")->startText(), QStringLiteral("3 / 05 / 1446"));
    }

    void captions()
    {
        // Compared exactly, leading and trailing blanks included, since the captions are shown as
        // they are.
        QCOMPARE(weekcaption::noWeeks, QStringLiteral(" هذا الفصل الدراسي لم تسجل له اسابيع فى معارف"));
        QCOMPARE(weekcaption::undated, QStringLiteral(" لم تسجل تاريخ هذا الاسبوع فى معارف "));
        QCOMPARE(weekcaption::weekly, QStringLiteral(" الغياب الاسبوعي"));
        // `dated` joins the week's spaced start and end texts into the caption.
        QCOMPARE(weekcaption::dated(week("28", "5", "1446", "2", "6", "1446")),
                 QStringLiteral(" هذا الاسبوع يبدا من تاريخ 28 / 5 / 1446 وحتى تاريخ 2 / 6 / 1446"));
    }

    // ------------------------------------------------------------ serials

    void nextSerial_data()
    {
        QTest::addColumn<QList<Value>>("serials");
        // The next serial is the largest positive serial plus one, or 1 when there is none. For
        // {3, 9, 2} that is 9 + 1 = 10.
        QTest::addColumn<int>("next");
        QTest::newRow("none") << QList<Value>{} << 1;
        QTest::newRow("1..6") << QList<Value>{1, 2, 3, 4, 5, 6} << 7;
        QTest::newRow("out of order") << QList<Value>{3, 9, 2} << 10;
        QTest::newRow("Null skipped") << QList<Value>{Value(), 4, Value()} << 5;
        QTest::newRow("only Null") << QList<Value>{Value()} << 1;
        QTest::newRow("negative counts as none") << QList<Value>{-3} << 1;
        // A serial stored as text is read as its number: "8" gives 9.
        QTest::newRow("a number as text") << QList<Value>{Value("8")} << 9;
    }
    void nextSerial()
    {
        QFETCH(QList<Value>, serials);
        QFETCH(int, next);
        QCOMPARE(zan::students::nextSerial(serials), next);
    }

    void serialRules()
    {
        AbsenceBook book(m_db);
        // Serials 1..6 and a Null in term 1: the daily rule counts every row.
        QCOMPARE(book.dailySerial("100"), 7);
        // The weekly rule counts the week's rows only: none in term 2 week 1.
        QCOMPARE(book.weeklySerial("100", 2, 1), 1);
        // Term 1 week 1 holds serials 1..6, so 7. The argument order is number, term, week.
        QCOMPARE(book.weeklySerial("100", 1, 1), 7);
        QCOMPARE(book.weeklySerial("100", 1, 2), 1);  // its one row has no serial
        // A student with no rows starts at 1.
        QCOMPARE(book.dailySerial("999"), 1);
        // The number is compared as text, not as a number.
        QCOMPARE(book.dailySerial("0100"), 1);
    }

    // ------------------------------------------------------------ look-ups

    void lookUps()
    {
        AbsenceBook book(m_db);
        // A `DayKey` is number, term, week, weekday: student 200, term 1, week 3, Tuesday (4).
        const auto r = book.dayRecord({"200", 1, 3, 4});
        QVERIFY(r);
        // Two rows share this key, and the earlier one in table order is returned.
        QCOMPARE(r->mosalsal.toInt(), 1);  // the first of the two rows
        QCOMPARE(r->othr, QStringLiteral("2"));
        QCOMPARE(r->reason.value_or(0), 3);
        // The date comes back in its stored form, "05" included.
        QCOMPARE(r->date, (HijriDate{"18", "05", "1446"}));
        QVERIFY(!book.dayRecord({"200", 1, 3, 5}));
        QVERIFY(!book.dayRecord({"200", 0, 0, 0}));  // nothing chosen

        // `recordsOfDay` takes term, week and weekday and keys the result by student number, one
        // entry per student.
        const auto day = book.recordsOfDay(1, 3, 4);
        QCOMPARE(day.size(), 2);
        // For student 200 the entry is the earlier row (serial 1), not the later one.
        QCOMPARE(day.value("200").mosalsal.toInt(), 1);
        QCOMPARE(day.value("300").reason.value_or(0), 2);
        // The date of a day is the one on its first record, whoever it is.
        QCOMPARE(book.storedDate(1, 3, 4).value_or(HijriDate{}), (HijriDate{"18", "05", "1446"}));
        QVERIFY(!book.storedDate(1, 3, 5));
    }

    void queriesBindTheirValues()
    {
        // The number travels as a bound parameter and never enters the SQL text. Parameters follow
        // the key's order: number, term, week, day.
        const Query q = dayRecordQuery({"1'2", 1, 3, 4});
        QVERIFY(!q.sql.contains("1'2"));
        QCOMPARE(q.params, (QList<Value>{Value("1'2"), Value(1), Value(3), Value(4)}));
        QCOMPARE(dayQuery(2, 5, 1).params, (QList<Value>{Value(2), Value(5), Value(1)}));
        QCOMPARE(studentQuery("7").params, (QList<Value>{Value("7")}));
        QCOMPARE(studentWeekQuery("7", 1, 2).params, (QList<Value>{Value("7"), Value(1), Value(2)}));
        // A name with a quote finds nothing and breaks nothing.
        AbsenceBook book(m_db);
        // Bound as a value, the quoted text is just a number that no row has.
        QVERIFY(!book.dayRecord({"1' OR '1'='1", 1, 3, 4}));
    }

    // ------------------------------------------------------------ writes

    void writeMatrix()
    {
        AbsenceBook book(m_db);
        // The nine fixture rows; each expected list below starts from these.
        const QStringList before = rows();

        // Daily creation: serial over all rows, excused, isPrinting 0, no reason.
        book.create(Register::Daily, {"100", 2, 1, 3}, {"7", "05", "1446"}, Excused);
        // Weekly creation: serial within the week (the daily row just made is in it).
        book.create(Register::Weekly, {"100", 2, 1, 5}, {"9", "5", "1446"}, Unexcused);
        QStringList expected = before;
        expected << "100|7|7/05/1446|1|1|2|0|3|-" << "100|8|9/5/1446|2|1|2|0|5|-";
        QCOMPARE(rows(), expected);

        // Reason, then excused (reason cleared), then unexcused as each register does it.
        QVERIFY(book.setReason({"100", 2, 1, 5}, 5));
        expected.last() = "100|8|9/5/1446|2|1|2|0|5|5";
        QCOMPARE(rows(), expected);
        // The weekly register's unexcused mark leaves the reason as it is.
        QVERIFY(book.setUnexcused(Register::Weekly, {"100", 2, 1, 5}));  // keeps the reason
        QCOMPARE(rows(), expected);
        // The daily register's unexcused mark clears the reason to Null.
        QVERIFY(book.setUnexcused(Register::Daily, {"100", 2, 1, 5}));  // clears it
        expected.last() = "100|8|9/5/1446|2|1|2|0|5|-";
        QCOMPARE(rows(), expected);
        QVERIFY(book.setReason({"100", 2, 1, 5}, 2));
        // Excusing clears the reason and sets othr to "1".
        QVERIFY(book.setExcused({"100", 2, 1, 5}));
        expected.last() = "100|8|9/5/1446|1|1|2|0|5|-";
        QCOMPARE(rows(), expected);
        // No reason given stores Null and marks the row unexcused again (othr "2").
        QVERIFY(book.setReason({"100", 2, 1, 5}, std::nullopt));  // no reason picked: Null, unexcused
        expected.last() = "100|8|9/5/1446|2|1|2|0|5|-";
        QCOMPARE(rows(), expected);

        QVERIFY(book.remove({"100", 2, 1, 5}));
        expected.removeLast();
        QCOMPARE(rows(), expected);

        // Without a record nothing is written.
        for (auto op : std::initializer_list<std::function<bool()>>{
                 [&] { return book.setExcused({"100", 2, 1, 5}); },
                 [&] { return book.setUnexcused(Register::Daily, {"100", 2, 1, 5}); },
                 [&] { return book.setReason({"100", 2, 1, 5}, 1); },
                 [&] { return book.remove({"100", 2, 1, 5}); }})
            QVERIFY(!op());
        QCOMPARE(rows(), expected);
    }

    void duplicateIdentityTouchesOnlyTheFirstRow()
    {
        AbsenceBook book(m_db);
        // Matches the two rows at index 7 and 8.
        const DayKey key{"200", 1, 3, 4};
        const QStringList before = rows();
        // Only index 7 changes, othr "2" to "1"; row 8 keeps its values.
        QVERIFY(book.setExcused(key));
        QStringList expected = before;
        expected[7] = "200|1|18/05/1446|1|3|1|0|4|-";
        QCOMPARE(rows(), expected);

        // A reason also sets the row back to unexcused, so othr returns to "2".
        QVERIFY(book.setReason(key, 4));
        expected[7] = "200|1|18/05/1446|2|3|1|0|4|4";
        QCOMPARE(rows(), expected);

        // After this removal the former index 8 moves up to 7 and becomes the key's record.
        QVERIFY(book.remove(key));  // the first goes; the second is the day's record now
        expected.removeAt(7);
        QCOMPARE(rows(), expected);
        QCOMPARE(book.dayRecord(key)->mosalsal.toInt(), 2);
        // The second `remove` deletes the other row, leaving nothing under the key.
        QVERIFY(book.remove(key));
        QVERIFY(!book.dayRecord(key));
        QCOMPARE(rows().size(), before.size() - 2);
        // Student 300's row on the same day, with reason 2, is untouched by both removals.
        QVERIFY(rows().contains("300|4|18/5/1446|1|3|1|0|4|2"));
    }

    void refusedValueWritesNothing()
    {
        AbsenceBook book(m_db);
        const QStringList before = rows();
        // A year the field cannot hold: the row is refused whole.
        QVERIFY_THROWS_EXCEPTION(zan::db::Error,
                                 book.create(Register::Daily, {"100", 2, 1, 3}, {"7", "5", "144600"}, Excused));
        QCOMPARE(rows(), before);
    }

    // ------------------------------------------------------------ students

    void roster()
    {
        {
            // `addStudent` takes number, name parts, grade, class and extra fields. Student 5 has
            // `alshobah` 2 and student 6 a Null `all1`; neither appears in any list below.
            auto fx = FixtureDb::open(m_path);
            fx->begin();
            fx->addStudent("1", {"خالد", "سعد", "علي", "الحربي"}, 2, 1, {{"MobileNo", "0501"}});
            fx->addStudent("2", {"احمد", "سعد", "علي", "الحربي"}, 2, 1, {{"tel_n1", "011"}, {"tel_n2", "012"}});
            fx->addStudent("3", {"بدر", "سعد", "علي", "الحربي"}, 1, 2);
            fx->addStudent("4", {"احمد", "محمد", "علي", "الحربي"}, 2, 2);
            fx->addStudent("5", {"زياد", "سعد", "علي", "الحربي"}, 2, 1, {{"alshobah", 2}});  // left
            fx->addStudent("6", {"سامي", "سعد", "علي", "الحربي"}, 2, 1, {{"all1", QVariant()}});
            fx->addStudent("7", {"عمر", "سعد", "علي"}, 2, 1);  // no family name
            fx->addAbsence("1", 1, {"1", "1", "1446"}, "1", 2, 1, 3);
            fx->addAbsence("4", 1, {"1", "1", "1446"}, "2", 2, 1, 3);
            fx->addAbsence("3", 1, {"1", "1", "1446"}, "2", 2, 1, 4);  // another day
            fx->commit();
        }
        auto names = [](const QList<RosterRow>& rows) {
            QStringList out;
            for (const RosterRow& r : rows)
                out << r.numberh;
            return out;
        };
        // Grade, class and name order; enrolled students only.
        QCOMPARE(names(readRoster(*m_db, Scope{})), QStringList({"3", "2", "1", "7", "4"}));
        // `Scope{grade, class}`: class 0 means every class of grade 2.
        QCOMPARE(names(readRoster(*m_db, Scope{2, 0})), QStringList({"2", "1", "7", "4"}));
        QCOMPARE(names(readRoster(*m_db, Scope{2, 1})), QStringList({"2", "1", "7"}));
        // `DayChoice` is term, week, weekday. Students 1 and 4 have a row on term 1 week 2 day 3;
        // student 3's row is on day 4, so it is left out.
        QCOMPARE(names(readRoster(*m_db, Scope{}, DayChoice{1, 2, 3})), QStringList({"1", "4"}));
        QCOMPARE(names(readRoster(*m_db, Scope{2, 2}, DayChoice{1, 2, 3})), QStringList({"4"}));
        // A choice of zeros matches no absence row, so no student is listed.
        QCOMPARE(names(readRoster(*m_db, Scope{}, DayChoice{0, 0, 0})), QStringList());

        const QList<RosterRow> rows = readRoster(*m_db, Scope{2, 1});
        // The four name parts are joined with single spaces.
        QCOMPARE(rows[0].name, QStringLiteral("احمد سعد علي الحربي"));
        // `home` comes from `tel_n1`, `work` from `tel_n2` and `mobile` from `MobileNo`; a student
        // without `MobileNo` gets an empty mobile.
        QCOMPARE(rows[0].home, QStringLiteral("011"));
        QCOMPARE(rows[0].work, QStringLiteral("012"));
        QCOMPARE(rows[0].mobile, QString());
        QCOMPARE(rows[1].mobile, QStringLiteral("0501"));
        QCOMPARE(rows[1].grade, 2);
        QCOMPARE(rows[1].cls, 1);
        QCOMPARE(rows[2].name, QStringLiteral("عمر سعد علي"));  // a Null part is left out
    }
};

QTEST_MAIN(TestAbsences)
#include "tst_absences.moc"
