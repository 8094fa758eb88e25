// The write rule of skill marks, on a real ministry database: what a save
// refuses, and how it treats rows the ministry data already hold.
#include "platform/db/db.h"
#include "sample.h"
#include "skills/skillmarks.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zan::skills;

// Each slot starts from the same four fixture rows in a fresh temporary database.
class TestSkillMarks : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;
    QString m_path;

    // Takes the first six fields by position, in rowid order, joined as
    // numberh|madnum|mhnum|fderasi|ffatrah|good1, for example "1001|12|3|1|1|2".
    QStringList rows() const
    {
        QStringList out;
        auto db = zan::db::Database::open(m_path);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM st_mrk_mharat ORDER BY rowid"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList f;
            for (int i = 0; i < 6; ++i)
                f << rs->field(i).toText();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("mbaref.mdb"));
        auto fx = zan::sample::FixtureDb::create(m_path);
        fx->addMark(QStringLiteral("1001"), 12, 3, 1, 1, 2);
        // Two rows share the key (1001, 12, 3, 1, 1), with marks 2 and 3.
        fx->addMark(QStringLiteral("1001"), 12, 3, 1, 1, 3);  // the same skill twice, another mark
        fx->addMark(QStringLiteral("1001"), 12, 3, 1, 2, 2);
        fx->addMark(QStringLiteral("0"), 12, 7, 1, 1, 2);     // left by an older program
        fx->close();
    }

    void cleanup()
    {
        // The path is released before the folder holding the file is deleted.
        zan::db::Database::release(m_path);
        delete m_dir;
    }

    void refusedSaves_data()
    {
        QTest::addColumn<QStringList>("students");
        QTest::addColumn<int>("term");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("mark");

        QTest::newRow("no student") << QStringList{QStringLiteral("0")} << 1 << 1 << 2;
        // "0" with blanks around it still counts as no student, so numbers are trimmed before the
        // check.
        QTest::newRow("no student, blanks") << QStringList{QStringLiteral(" 0 ")} << 1 << 1 << 2;
        QTest::newRow("empty number") << QStringList{QString()} << 1 << 1 << 2;
        // A single student without a number refuses the save for the whole group.
        QTest::newRow("one of a group without number") << QStringList{QStringLiteral("1001"), QStringLiteral("0")} << 1 << 1 << 2;
        QTest::newRow("term 3") << QStringList{QStringLiteral("1001")} << 3 << 1 << 2;
        QTest::newRow("term 0") << QStringList{QStringLiteral("1001")} << 0 << 1 << 2;
        QTest::newRow("period 3") << QStringList{QStringLiteral("1001")} << 1 << 3 << 2;
        // A save of mark 3 is refused, even though the fixture already stores a row with mark 3.
        QTest::newRow("mark 3") << QStringList{QStringLiteral("1001")} << 1 << 1 << 3;
    }

    void refusedSaves()
    {
        QFETCH(QStringList, students);
        QFETCH(int, term);
        QFETCH(int, period);
        QFETCH(int, mark);

        const QStringList before = rows();
        auto db = zan::db::Database::open(m_path);
        // Subject 12, skills 3 and 4; Mark(mark) casts the raw number to the enum.
        QVERIFY_THROWS_EXCEPTION(InvalidMark, saveMarks(*db, students, 12, term, period, {3, 4}, Mark(mark)));
        // Unchanged rows show that every check runs before anything is written.
        QCOMPARE(rows(), before);
    }

    // Every stored row of the key takes the new mark, whichever mark it
    // held; a new key adds one row; other periods stay.
    void saveRewritesEveryRowOfTheKey()
    {
        auto db = zan::db::Database::open(m_path);
        // " 1001 " is trimmed. Both stored (1, 1) rows of skill 3, with marks 2 and 3, become 1.
        // Skill 4, listed twice, adds only one row, at the end. The (1, 2) row and the row of
        // student "0" stay as they are.
        saveMarks(*db, {QStringLiteral(" 1001 ")}, 12, 1, 1, {3, 4, 4}, Mastered);
        QCOMPARE(rows(), QStringList({QStringLiteral("1001|12|3|1|1|1"), QStringLiteral("1001|12|3|1|1|1"),
                                      QStringLiteral("1001|12|3|1|2|2"), QStringLiteral("0|12|7|1|1|2"),
                                      QStringLiteral("1001|12|4|1|1|1")}));
    }

    void termAndPeriodTexts()
    {
        QCOMPARE(termOrPeriod(QStringLiteral("1")), 1);
        QCOMPARE(termOrPeriod(QStringLiteral(" 2 ")), 2);
        // Only "1" or "2", with blanks around them allowed, are accepted. Any other text, even
        // "01" or "1.0", gives 0.
        for (const char* text : {"", "3", "0", "1 OR 1=1", "01", "1.0", "x"})
            QCOMPARE(termOrPeriod(QString::fromLatin1(text)), 0);
    }

    // Rows of student "0" are never listed, whatever the table holds.
    void noStudentListsNothing()
    {
        auto db = zan::db::Database::open(m_path);
        QVERIFY(notMasteredSkills(*db, {QStringLiteral("0"), 12, 1, 1}).isEmpty());
        // Two rows hold skill 3 for this key, yet "3" is listed only once.
        QCOMPARE(notMasteredSkills(*db, {QStringLiteral("1001"), 12, 1, 1}), QStringList{QStringLiteral("3")});
        QCOMPARE(notMasteredSkills(*db, {QStringLiteral("1001"), 12, 1, 2}), QStringList{QStringLiteral("3")});
        QVERIFY(notMasteredSkills(*db, {QStringLiteral("1001"), 5, 1, 1}).isEmpty());
        // A quote in the number is a value, not SQL.
        QVERIFY(notMasteredSkills(*db, {QStringLiteral("1001' OR '1'='1"), 12, 1, 1}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSkillMarks)
#include "tst_skillmarks.moc"
