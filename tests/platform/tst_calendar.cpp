// The program's calendar setting and SetArabicInput: the Hijri dates of the
// date functions, "today" in either calendar, and the keyboard request.
#include "platform/win/calendar.h"

#include <QtTest>

using namespace zan::win;

class TestCalendar : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function. The hooks and the calendar kind are global, so resetting them
    // keeps one test's Hijri setting from reaching the next.
    void cleanup()
    {
        setTodayHook({});
        setKeyboardHook({});
        setCalendarKind(CalendarKind::Gregorian);
    }

    void hijriDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        // Fixed conversions that hijriOf must reproduce, as day, month and year.
        QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << 25 << 9 << 1420;
        QTest::newRow("2001-01-01") << QDate(2001, 1, 1) << 6 << 10 << 1421;
        QTest::newRow("2016-07-28") << QDate(2016, 7, 28) << 23 << 10 << 1437;
    }
    void hijriDates()
    {
        QFETCH(QDate, date);
        const QCalendar::YearMonthDay h = hijriOf(date);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QCOMPARE(h.day, day);
        QCOMPARE(h.month, month);
        QCOMPARE(h.year, year);
    }

    void dateFunctionsFollowTheSetting()
    {
        // The hook replaces the clock, so today() is 2016-07-28 for the rest of the test.
        setTodayHook([] { return QDate(2016, 7, 28); });
        QCOMPARE(calendarKind(), CalendarKind::Gregorian);
        QCOMPARE(today().year, 2016);
        QCOMPARE(today().month, 7);
        QCOMPARE(today().day, 28);
        // While the setting is Gregorian, partsOf gives the Gregorian year unchanged.
        QCOMPARE(partsOf(QDate(2000, 1, 1)).year, 2000);

        int asked = 0;
        // Stands in for the keyboard request and counts how often it is made.
        setKeyboardHook([&asked] {
            ++asked;
            return false;  // a desktop without a way: nothing else happens
        });
        // SetArabicInput passes the hook's false through, yet it still switches the calendar to
        // Hijri.
        QVERIFY(!SetArabicInput());
        QCOMPARE(asked, 1);
        QCOMPARE(calendarKind(), CalendarKind::Hijri);
        // Now today() is the Hijri form of 2016-07-28, that is 23/10/1437, as in hijriDates.
        QCOMPARE(today().year, 1437);
        QCOMPARE(today().month, 10);
        QCOMPARE(today().day, 23);
        QCOMPARE(partsOf(QDate(2001, 1, 1)).month, 10);
    }

    // An invalid QDate yields an invalid YearMonthDay in either form.
    void invalidDateHasNoParts()
    {
        QVERIFY(!hijriOf(QDate()).isValid());
        QVERIFY(!partsOf(QDate()).isValid());
    }
};

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
