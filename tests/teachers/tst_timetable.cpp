// The timetable import on small fixtures read back from jdwel: periods,
// stand-by periods, a later lesson replacing an earlier one, names found by
// their trimmed text only, the text order of codes, TRTEP, unknown codes,
// large timetables, and the failures that must leave jdwel as it was.
#include "teachers/timetable.h"

#include <QTemporaryDir>
#include <QtTest>

#include "teachers_fixture.h"

using namespace zan;
using namespace zan::teachers;
using zan::test::StaffRow;

namespace {

// These are the register rows built into the school database. Only the first carries the two extra
// fields.
const QList<StaffRow> kStaff{
    {QStringLiteral("سعد علي محمد القحطاني"), QStringLiteral("1001"), QStringLiteral("دورة الحاسب"), QStringLiteral("ممتاز")},
    {QStringLiteral("فهد صالح عبدالله العتيبي"), QStringLiteral("1002")},
    {QStringLiteral("خالد ناصر"), QStringLiteral("1003")},
    {QStringLiteral("  نايف سالم "), QStringLiteral("1004")},  // stored with blanks around it
    {QStringLiteral("سعد علي محمد القحطاني"), QStringLiteral("1005")},  // a namesake: never used
};

// The TECH rows are code, name and load. SDBSBBDD holds subjects and SQD holds classes. The
// SDBMNTBC rows are timetable, teacher code, period, class and subject.
const char* const kRows = R"(
INSERT INTO TECH VALUES (2, 'سعد علي محمد القحطاني', 3);
INSERT INTO TECH VALUES (10, '  فهد صالح عبدالله العتيبي ', 4);
INSERT INTO TECH VALUES (3, 'خالد  ناصر', 2);
INSERT INTO TECH VALUES (4, 'ماجد عمر', 1);
INSERT INTO TECH VALUES (5, 'سعد علي محمد القحطاني', 1);
INSERT INTO TECH VALUES (6, 'نايف سالم', 0);
INSERT INTO SDBSBBDD VALUES ('1', 'رياضيات');
INSERT INTO SDBSBBDD VALUES ('2', 'علوم');
INSERT INTO SQD VALUES ('7', '1');
INSERT INTO SQD VALUES ('1', 'الاول أ');
INSERT INTO SQD VALUES ('2', 'الثاني ب');
INSERT INTO SDBMNTBC VALUES ('1', 2, 1, '1', '1');
INSERT INTO SDBMNTBC VALUES ('2', 2, 1, '2', '2');
INSERT INTO SDBMNTBC VALUES ('1', 2, 9, '-1/-1', '-1');
INSERT INTO SDBMNTBC VALUES ('1', 2, 35, '9', '8');
INSERT INTO SDBMNTBC VALUES ('1', 10, 1, '2', '2');
INSERT INTO SDBMNTBC VALUES ('1', 10, 1, '1', '1');
INSERT INTO SDBMNTBC VALUES ('1', 2, 40, '1', '1');
INSERT INTO SDBMNTBC VALUES ('1', 10, 3, '7', '1');
INSERT INTO SDBMNTBC VALUES ('2', 10, 5, '1', '2');
INSERT INTO SDBMNTBC VALUES ('1', 5, 2, '2', '1');
INSERT INTO SDBMNTBC VALUES ('1', 99, 4, '1', '1');
)";

// A jdwel row as "tn|day|1..7|11..77|total|TRTEP".
QStringList jdwelRows(db::Database& school)
{
    // Columns "1" to "7" hold the class of each period, and "11" to "77" hold its subject.
    return test::tableRows(school, QStringLiteral("SELECT tn, day, \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", "
                                                  "\"11\", \"22\", \"33\", \"44\", \"55\", \"66\", \"77\", total, "
                                                  "TRTEP FROM jdwel"));
}

// Builds one expected jdwel row, padding the classes and subjects to seven periods each with empty
// text.
QString row(const QString& name, const QString& day, const QStringList& classes, const QStringList& subjects,
            const QString& total, int trtep)
{
    QStringList c = classes, s = subjects;
    while (c.size() < 7)
        c << QString();
    while (s.size() < 7)
        s << QString();
    return (QStringList{name, day} + c + s + QStringList{total, QString::number(trtep)}).join(QLatin1Char('|'));
}

// These are the five days in the order dayOfPeriod uses them.
const QStringList kDays{QStringLiteral("السبت"), QStringLiteral("الاحد"), QStringLiteral("الاثنين"),
                        QStringLiteral("الثلاثاء"), QStringLiteral("الاربعاء")};

}  // namespace

class TestTimetable : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString timetablePath, schoolPath;

    // Each call opens the file at its path, so a file rebuilt by a test is read afresh.
    std::shared_ptr<db::Database> timetable() { return db::Database::open(timetablePath); }
    std::shared_ptr<db::Database> school() { return db::Database::open(schoolPath); }

private slots:
    void init()
    {
        // Init rebuilds both databases at the same paths for every test.
        timetablePath = dir.filePath(QStringLiteral("vbwintbl.mdb"));
        schoolPath = dir.filePath(QStringLiteral("school.mdb"));
        test::makeTimetableDb(timetablePath, test::timetableSchema(QString::fromUtf8(kRows)));
        test::makeSchoolDb(schoolPath, kStaff);
    }
    void cleanup()
    {
        // The handles are released after each test, before init rebuilds the files.
        db::Database::release(timetablePath);
        db::Database::release(schoolPath);
    }

    void dayOfPeriodIndex_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("day");
        // There are seven periods per day: 1 to 7 fall on the first day, and 29 to 35 on the
        // fifth.
        for (int k : {1, 7})
            QTest::addRow("%d", k) << k << kDays[0];
        for (int k : {8, 14})
            QTest::addRow("%d", k) << k << kDays[1];
        for (int k : {15, 21})
            QTest::addRow("%d", k) << k << kDays[2];
        for (int k : {22, 28})
            QTest::addRow("%d", k) << k << kDays[3];
        for (int k : {29, 35})
            QTest::addRow("%d", k) << k << kDays[4];
    }
    void dayOfPeriodIndex()
    {
        QFETCH(int, k);
        QFETCH(QString, day);
        QCOMPARE(dayOfPeriod(k), day);
    }

    void timetablesAreListedOnceEach()
    {
        // "1" and "2" alternate in the table: each is still offered once.
        QCOMPARE(timetableList(*timetable()), QStringList({"1", "2"}));
    }

    void importWritesEachFoundTeachersWeek()
    {
        auto s = school();
        QStringList seen;
        ImportObserver observer;
        observer.started = [&](const QStringList& codes) { seen = codes; };
        // The timetable code " 1 " with blanks still selects timetable '1'.
        const ImportResult r = importTimetable(*timetable(), *s, QStringLiteral(" 1 "), observer);
        QCOMPARE(seen, QStringList({"10", "2", "3", "4", "5", "6"}));  // text order
        // Code 3's name has a doubled blank, and code 4 is missing from the register. Code 99 has
        // lessons but no TECH row, so it is neither written nor listed.
        QCOMPARE(r.notFound, QStringList({"خالد  ناصر", "ماجد عمر"}));  // a doubled blank does not match
        QCOMPARE(r.skippedLessons, 1);                                   // period 40
        // Four codes are found (10, 2, 5 and 6), each written as five days: 4 × 5 = 20.
        QCOMPARE(r.rowsWritten, 20);

        const QString rTmth = QStringLiteral("رياضيات");
        QStringList expected;
        // TRTEP numbers the written rows consecutively from 1 across all teachers.
        int n = 0;
        // Code 10, padded in TECH: the later lesson of period 1 wins; a class
        // name that is another class's code stays the name.
        const QString fahd = QStringLiteral("فهد صالح عبدالله العتيبي");
        // Period 3 takes class code '7', whose name in SQD is "1", and that name is shown as it
        // stands. Code 10's lesson in timetable '2' is left out.
        expected << row(fahd, kDays[0], {QStringLiteral("الاول أ"), {}, QStringLiteral("1")}, {rTmth, {}, rTmth},
                        QStringLiteral("4"), ++n);
        for (int d = 1; d < 5; ++d)
            expected << row(fahd, kDays[d], {}, {}, QStringLiteral("4"), ++n);
        // Code 2: his own periods only; stand-by; codes the tables lack.
        const QString saad = QStringLiteral("سعد علي محمد القحطاني");
        expected << row(saad, kDays[0], {QStringLiteral("الاول أ")}, {rTmth}, QStringLiteral("3"), ++n);
        expected << row(saad, kDays[1], {{}, QStringLiteral("حصة")}, {{}, QStringLiteral("انتظار")}, QStringLiteral("3"),
                        ++n);
        expected << row(saad, kDays[2], {}, {}, QStringLiteral("3"), ++n);
        expected << row(saad, kDays[3], {}, {}, QStringLiteral("3"), ++n);
        // Period 35 is the seventh period of the fifth day. Class '9' and subject '8' have no
        // rows, so the codes are shown as they are.
        expected << row(saad, kDays[4], {{}, {}, {}, {}, {}, {}, QStringLiteral("9")},
                        {{}, {}, {}, {}, {}, {}, QStringLiteral("8")}, QStringLiteral("3"), ++n);
        // Code 5, a namesake in TECH: written too, with nothing of code 2's week.
        expected << row(saad, kDays[0], {{}, QStringLiteral("الثاني ب")}, {{}, rTmth}, QStringLiteral("1"), ++n);
        for (int d = 1; d < 5; ++d)
            expected << row(saad, kDays[d], {}, {}, QStringLiteral("1"), ++n);
        // Code 6: in the register (with blanks around the name), no lesson:
        // five empty days under the timetable's name.
        for (int d = 0; d < 5; ++d)
            expected << row(QStringLiteral("نايف سالم"), kDays[d], {}, {}, QStringLiteral("0"), ++n);
        QCOMPARE(jdwelRows(*s), expected);

        // The register values of the first row of a name, for both namesakes.
        auto rs = s->openRecordset(QStringLiteral("SELECT * FROM jdwel WHERE tn = ?1"), {saad});
        // These fields are copied from the register. Both namesakes take kStaff[0]'s values, never
        // those of the register namesake numbered 1005.
        const QStringList jdwelFields{"namemarf", "miladh_y", "wazefano", "mt", "mm", "mas", "tak", "ta", "mo", "dw", "ad"};
        int rows = 0;
        for (; !rs->eof(); rs->moveNext(), ++rows)
            for (int i = 0; i < jdwelFields.size(); ++i)
                QCOMPARE(rs->field(jdwelFields[i]).toText(),
                         test::registerValue(test::copiedRegisterFields()[i], kStaff[0]));
        // There are two codes under this name, each with five days.
        QCOMPARE(rows, 10);
    }

    // A code TECH lists twice is taken twice, both times under the later
    // row's name and load, with the lessons of that code.
    void aCodeListedTwiceTakesTheLaterRow()
    {
        test::makeTimetableDb(timetablePath, test::timetableSchema(QStringLiteral(
                                                 "INSERT INTO TECH VALUES (7, 'ماجد عمر', 1);\n"
                                                 "INSERT INTO TECH VALUES (7, 'نايف سالم', 2);\n"
                                                 "INSERT INTO SQD VALUES ('1', 'الاول أ');\n"
                                                 "INSERT INTO SDBMNTBC VALUES ('1', 7, 8, '1', '1');\n")));
        auto s = school();
        const ImportResult r = importTimetable(*timetable(), *s, QStringLiteral("1"));
        // Code 7 is taken twice, each time as five days: 2 × 5 = 10.
        QCOMPARE(r.rowsWritten, 10);
        QVERIFY(r.notFound.isEmpty());
        QStringList expected;
        for (int n = 0; n < 10; ++n) {
            // Period 8 is the first period of the second day, and that day is n % 5 == 1 in each
            // week.
            const bool sunday = n % 5 == 1;  // period 8
            expected << row(QStringLiteral("نايف سالم"), kDays[n % 5],
                            sunday ? QStringList{QStringLiteral("الاول أ")} : QStringList{},
                            sunday ? QStringList{QStringLiteral("1")} : QStringList{}, QStringLiteral("2"), n + 1);
        }
        QCOMPARE(jdwelRows(*s), expected);
    }

    void aTimetableNoRowCarriesGivesEmptyWeeks()
    {
        auto s = school();
        const ImportResult r = importTimetable(*timetable(), *s, QStringLiteral("9"));
        // All four found teachers still get five empty days each.
        QCOMPARE(r.rowsWritten, 20);
        QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM jdwel WHERE \"1\" <> '' OR \"77\" <> ''")).toInt(), 0);
    }

    void noTeacherFoundLeavesJdwelEmpty()
    {
        test::makeSchoolDb(schoolPath, {});
        auto s = school();
        // This old row must be gone after the import, so jdwel is emptied even when no teacher is
        // found.
        s->execute(QStringLiteral("INSERT INTO jdwel (tn, TRTEP) VALUES ('old', 1)"));
        const ImportResult r = importTimetable(*timetable(), *s, QStringLiteral("1"));
        QCOMPARE(r.rowsWritten, 0);
        // An empty register leaves all six TECH codes unfound.
        QCOMPARE(r.notFound.size(), 6);
        QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM jdwel")).toInt(), 0);
    }

    void moreThanSixtyOfEverything()
    {
        QString rows;
        QList<StaffRow> staff;
        for (int i = 1; i <= 75; ++i) {
            rows += QStringLiteral("INSERT INTO TECH VALUES (%1, 'معلم %1', 1);\n").arg(i);
            rows += QStringLiteral("INSERT INTO SDBSBBDD VALUES ('%1', 'مادة %1');\n").arg(i);
            rows += QStringLiteral("INSERT INTO SQD VALUES ('%1', 'فصل %1');\n").arg(i);
            // Teacher i's lesson falls on period i % 35 + 1, so periods repeat across the 75
            // teachers.
            rows += QStringLiteral("INSERT INTO SDBMNTBC VALUES ('1', %1, %2, '%1', '%1');\n").arg(i).arg(i % 35 + 1);
            staff << StaffRow{QStringLiteral("معلم %1").arg(i), QString::number(5000 + i)};
        }
        test::makeTimetableDb(timetablePath, test::timetableSchema(rows));
        test::makeSchoolDb(schoolPath, staff);
        auto s = school();
        const ImportResult r = importTimetable(*timetable(), *s, QStringLiteral("1"));
        // 75 teachers × 5 days = 375.
        QCOMPARE(r.rowsWritten, 375);
        QVERIFY(r.notFound.isEmpty());
        // Teacher 72's lesson: period 72 % 35 + 1 = 3, Saturday.
        QCOMPARE(s->scalar(QStringLiteral("SELECT \"3\" || '/' || \"33\" FROM jdwel WHERE tn = ?1 AND day = ?2"),
                           {QStringLiteral("معلم 72"), kDays[0]})
                     .toText(),
                 QStringLiteral("فصل 72/مادة 72"));
    }

    void failuresLeaveThePreviousImport_data()
    {
        QTest::addColumn<QString>("timetableSql");
        QTest::addColumn<int>("kind");
        // no SQD table
        QString noClasses = test::timetableSchema(QString::fromUtf8(kRows));
        // Removes the SQD table and its rows, leaving the other tables intact.
        noClasses.remove(QRegularExpression(QStringLiteral("CREATE TABLE SQD[^\\n]*\\n")));
        noClasses.remove(QRegularExpression(QStringLiteral("INSERT INTO SQD[^\\n]*\\n")));
        QTest::newRow("a missing table") << noClasses << int(db::ErrorKind::NoSuchTable);
        // no TBLCOL field
        QString noPeriod = test::timetableSchema().replace(QStringLiteral("TBLCOL SHORT, "), QString());
        QTest::newRow("a missing field") << noPeriod << int(db::ErrorKind::NoSuchField);
        // a class name longer than jdwel takes: the failure comes while writing
        QTest::newRow("a value jdwel refuses")
            << test::timetableSchema(QString::fromUtf8(kRows)).replace(QStringLiteral("'الثاني ب'"),
                                                                        QLatin1Char('\'') + QString(190, QChar(0x0628))
                                                                            + QLatin1Char('\''))
            << int(db::ErrorKind::TextTooLong);
    }
    void failuresLeaveThePreviousImport()
    {
        QFETCH(QString, timetableSql);
        QFETCH(int, kind);
        auto s = school();
        // The first import succeeds and gives the 20 rows the failing import must leave untouched.
        importTimetable(*timetable(), *s, QStringLiteral("1"));
        const QStringList before = jdwelRows(*s);
        QCOMPARE(before.size(), 20);
        // The handle is released before the file is rebuilt at the same path.
        db::Database::release(timetablePath);
        test::makeTimetableDb(timetablePath, timetableSql);
        try {
            importTimetable(*timetable(), *s, QStringLiteral("1"));
            QFAIL("the import did not fail");
        } catch (const db::Error& e) {
            QCOMPARE(int(e.kind()), kind);
        }
        // A depth of 0 means the failed import left no transaction open on the school database.
        QCOMPARE(s->transactionDepth(), 0);
        QCOMPARE(jdwelRows(*s), before);
    }
};

// The test uses only database functions, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTimetable)
#include "tst_timetable.moc"
