// The skills lookup: bounds, rounding, later rows winning, and the read of
// mad_mhar from a real ministry database.
#include "platform/db/db.h"
#include "sample.h"
#include "skills/mharattable.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using zan::skills::MharatTable;

class TestMharatTable : public QObject {
    Q_OBJECT

private slots:
    void lookupBounds_data()
    {
        QTest::addColumn<double>("grade");
        QTest::addColumn<double>("subject");
        QTest::addColumn<double>("skill");
        QTest::addColumn<bool>("kept");

        QTest::newRow("corner low") << 0.0 << 0.0 << 0.0 << true;
        QTest::newRow("corner high") << 10.0 << 300.0 << 1000.0 << true;
        QTest::newRow("grade 11") << 11.0 << 12.0 << 5.0 << false;
        QTest::newRow("subject 301") << 1.0 << 301.0 << 5.0 << false;
        QTest::newRow("skill 1001") << 1.0 << 12.0 << 1001.0 << false;
        QTest::newRow("negative grade") << -1.0 << 12.0 << 5.0 << false;
        QTest::newRow("negative skill") << 1.0 << 12.0 << -1.0 << false;
        QTest::newRow("huge skill") << 1.0 << 12.0 << 1e20 << false;
        QTest::newRow("not a number") << 1.0 << 12.0 << std::numeric_limits<double>::quiet_NaN() << false;
        // Halves go to the even neighbour: 1000.5 is 1000, 10.5 is 10.
        QTest::newRow("skill 1000.5") << 1.0 << 12.0 << 1000.5 << true;
        QTest::newRow("grade 10.5") << 10.5 << 12.0 << 5.0 << true;
        QTest::newRow("grade 10.6") << 10.6 << 12.0 << 5.0 << false;
    }

    // A key inside the bounds is stored and found again; one outside is
    // neither stored nor found.
    void lookupBounds()
    {
        QFETCH(double, grade);
        QFETCH(double, subject);
        QFETCH(double, skill);
        QFETCH(bool, kept);

        MharatTable table;
        QCOMPARE(table.set(grade, subject, skill, QStringLiteral("وصف"), true), kept);
        QCOMPARE(table.registered(grade, subject, skill), kept);
        QCOMPARE(table.basic(grade, subject, skill), kept);
        QCOMPARE(table.size(), kept ? 1 : 0);
    }

    void roundingFindsTheSameKey()
    {
        MharatTable table;
        table.set(1, 12, 4, QStringLiteral("أربعة"), false);
        QVERIFY(table.registered(1, 12, 4.4));
        QVERIFY(table.registered(1, 12, 3.5));   // halves to even: 4
        QVERIFY(table.registered(1, 12, 4.5));   // 4
        QVERIFY(!table.registered(1, 12, 4.6));  // 5
        QVERIFY(!table.registered(1, 12, 5.5));  // 6
    }

    void unknownKeyIsNotRegistered()
    {
        MharatTable table;
        table.set(1, 12, 23, QStringLiteral("ثلاثة وعشرون"), false);
        QVERIFY(table.registered(1, 12, 23));
        QVERIFY(!table.registered(1, 12, 2));  // a prefix of 23 is not a skill
        QVERIFY(!table.registered(2, 12, 23));
        QVERIFY(!table.registered(1, 5, 23));
        const MharatTable::Skill none = table.lookup(1, 12, 2);
        QVERIFY(none.description.isEmpty());
        QVERIFY(!none.basic);
    }

    // The table read from mad_mhar: rows in table order, the later of two
    // rows with one key wins (also over a basic flag), rows outside the
    // bounds or with a Null key part are dropped, an empty description is
    // "not registered".
    void loadFromMinistryDatabase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("mbaref.mdb"));
        {
            auto fx = zan::sample::FixtureDb::create(path);
            fx->addSkill(1, 12, 15, QStringLiteral("قديمة"), 1);
            fx->addSkill(1, 12, 3, QStringLiteral("ثلاثة"), 0);
            fx->addSkill(1, 12, 15, QStringLiteral("جديدة"), 0);
            fx->addSkill(1, 12, 4, QStringLiteral("اساسية"), 1);
            fx->addSkill(11, 12, 5, QStringLiteral("صف خارج الحدود"), 0);
            fx->addSkill(1, 301, 5, QStringLiteral("مادة خارج الحدود"), 0);
            fx->addSkill(1, 12, 1001, QStringLiteral("مهارة خارج الحدود"), 0);
            fx->addSkill(1, 12, 7, QVariant(), 0);
            fx->insert(QStringLiteral("mad_mhar"), {{QStringLiteral("alsaf"), QVariant()},
                                                    {QStringLiteral("madnum"), 12},
                                                    {QStringLiteral("mhnum"), 8},
                                                    {QStringLiteral("mhname"), QStringLiteral("بلا صف")}});
            fx->close();
        }
        auto db = zan::db::Database::open(path);
        MharatTable table;
        table.load(*db->openRecordset(QStringLiteral("mad_mhar")));

        QCOMPARE(table.description(1, 12, 15), QStringLiteral("جديدة"));
        QVERIFY(!table.basic(1, 12, 15));
        QCOMPARE(table.description(1, 12, 3), QStringLiteral("ثلاثة"));
        QVERIFY(table.basic(1, 12, 4));
        QVERIFY(!table.registered(1, 12, 7));   // Null description
        QVERIFY(!table.registered(0, 12, 8));   // Null grade is not grade 0
        QVERIFY(!table.registered(11, 12, 5));
        QVERIFY(!table.registered(1, 301, 5));
        QVERIFY(!table.registered(1, 12, 1001));
        QCOMPARE(table.size(), 4);  // 15, 3, 4 and 7 (kept, empty)

        // Reading again starts afresh.
        zan::sample::FixtureDb::open(path)->execute(QStringLiteral("DELETE FROM mad_mhar WHERE mhnum = 3"));
        table.load(*db->openRecordset(QStringLiteral("mad_mhar")));
        QVERIFY(!table.registered(1, 12, 3));
        QVERIFY(table.registered(1, 12, 15));
    }
};

QTEST_GUILESS_MAIN(TestMharatTable)
#include "tst_mharattable.moc"
