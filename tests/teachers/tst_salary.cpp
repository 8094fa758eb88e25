// The salary calculator of the teacher reports window, driven as a person
// does: a level and a grade chosen, the service years chosen, the boxes
// read.  The figures are worked out by hand from the scale (step 1 salary,
// increment, extra from step 6, transport 900 from the level's step).
#include "core/salary.h"
#include "platform/db/db.h"
#include "teachers/jdwel.h"

#include "core/controls.h"

#include <QtTest>

#include "program_folder.h"
#include "scripted_dialogs.h"
#include "widget_rows.h"

#include <QLineEdit>

using namespace zan;
using zan::teachers::jdwel;

// Each test builds a fresh program folder, message script and calculator window in init, then
// tears them down in cleanup, so no selection carries over from one test to the next.
class TestSalary : public QObject {
    Q_OBJECT
    test::ProgramFolder* folder = nullptr;
    test::ScriptedDialogs* dialogs = nullptr;  // any message not asked for fails the test
    // The calculator under test. It is created and loaded in init and deleted in cleanup before
    // the message script is checked.
    jdwel* w = nullptr;

    // Returns the six figure boxes in screen order so one comparison covers a whole row. In every
    // expected row the third is the first plus the second, the fifth is 9% of the first, and the
    // sixth is the third minus the fifth. For example, 4445 + 700 = 5145, 4445 × 0.09 = 400.05 and
    // 5145 − 400.05 = 4744.95. The fourth equals the level's step difference, as in (5645 − 4445)
    // / 4 = 300.
    QStringList boxes() const
    {
        return {w->Text4->text(), w->Text5->text(), w->Text6->text(),
                w->Text7->text(), w->Text8->text(), w->Text9->text()};
    }

private slots:
    // A text typed into an editable box and the box double-clicked, as a
    // person makes the calculator take it.
    static void typeAndDoubleClick(ComboBox* box, const QString& text)
    {
        box->setText(text);
        // The double click goes to the combo's line edit, not to the combo itself.
        QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
    }

    void init()
    {
        folder = new test::ProgramFolder;
        dialogs = new test::ScriptedDialogs;
        w = new jdwel;
        // Form_Load fills the level, grade and years lists and shows the first figures, as the
        // window's load would.
        w->Form_Load();
    }
    void cleanup()
    {
        // The window is deleted before the script is checked, so a message shown while it closes
        // is counted too.
        delete w;
        QVERIFY(dialogs->verifyAllAnswered());
        delete dialogs;
        delete folder;
    }

    void loadShowsLevelOneGradeOne()
    {
        // The level box holds six levels, and the years box holds 40 entries with index i standing
        // for i + 1 years.
        QCOMPARE(test::items(w->cmb1).size(), 6);
        QCOMPARE(w->cmb1->Text(), QStringLiteral(" المستوي الاول"));
        QCOMPARE(w->cmb2->Text(), QStringLiteral("1"));
        QCOMPARE(test::items(w->Combo2).size(), 40);
        QCOMPARE(boxes(), QStringList({"4445", "700", "5145", "300", "400.05", "4744.95"}));
        QCOMPARE(w->Text2->text(), QStringLiteral("1000"));  // one year
        QCOMPARE(w->Text3->text(), QString());              // no pension
        // The line joins a fixed text, the level entry with its own blanks, a second fixed text
        // and the grade. The doubled blanks come from the leading blank of the level entry.
        QCOMPARE(w->Text10->text(), QStringLiteral("هذا راتب معلم في  المستوي الاول  علي الدرجة   1"));
    }

    void levelsAndGrades_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QStringList>("figures");
        // Each row is named after its level and grade, so a failing row is easy to spot.
        auto add = [](int l, int g, QStringList f) { QTest::addRow("level %d grade %d", l, g) << l << g << f; };
        add(1, 1, {"4445", "700", "5145", "300", "400.05", "4744.95"});
        // Steps 1 to 5 differ by 300 each: 4445 + 4 × 300 = 5645.
        add(1, 5, {"5645", "700", "6345", "300", "508.05", "5836.95"});
        add(1, 6, {"6340", "700", "7040", "300", "570.6", "6469.4"});  // the extra joins at step 6
        // From step 6 the 300 steps go on: 6340 + 19 × 300 = 12040.
        add(1, 25, {"12040", "700", "12740", "300", "1083.6", "11656.4"});
        add(2, 1, {"5350", "700", "6050", "365", "481.5", "5568.5"});
        add(3, 25, {"17235", "700", "17935", "435", "1551.15", "16383.85"});
        add(4, 18, {"16745", "700", "17445", "510", "1507.05", "15937.95"});
        add(4, 19, {"17255", "900", "18155", "510", "1552.95", "16602.05"});  // 900 from step 19
        add(4, 24, {"19805", "900", "20705", "510", "1782.45", "18922.55"});
        add(5, 24, {"20320", "900", "21220", "510", "1828.8", "19391.2"});
        add(6, 14, {"17660", "700", "18360", "595", "1589.4", "16770.6"});
        add(6, 15, {"18255", "900", "19155", "595", "1642.95", "17512.05"});  // 900 from step 15
        add(6, 20, {"21230", "900", "22130", "595", "1910.7", "20219.3"});
    }
    void levelsAndGrades()
    {
        QFETCH(int, level);
        QFETCH(int, grade);
        QFETCH(QStringList, figures);
        // setListIndex returns false for an index the list lacks, so a wrong level number fails
        // here rather than at the figures.
        QVERIFY(w->cmb1->setListIndex(level - 1));
        QCOMPARE(w->cmb2->Text(), QStringLiteral("1"));  // a new level starts at grade 1
        QVERIFY(w->cmb2->setListIndex(grade - 1));
        QCOMPARE(boxes(), figures);
        // The expected line is built from teacherLevels, so it follows any blanks the level
        // entries hold.
        QCOMPARE(w->Text10->text(), QStringLiteral("هذا راتب معلم في ") + core::teacherLevels()[level - 1].entry
                                        + QStringLiteral("  علي الدرجة   ") + QString::number(grade));
    }

    void gradesOfEachLevel()
    {
        // These are the grade counts of the six levels. Choosing a level refills the grade box,
        // and its last item equals its count, so the grades run from 1 to that count.
        const QList<int> steps{25, 25, 25, 24, 24, 20};
        for (int l = 0; l < 6; ++l) {
            w->cmb1->setListIndex(l);
            QCOMPARE(w->cmb2->count(), steps[l]);
            QCOMPARE(w->cmb2->itemText(w->cmb2->count() - 1), QString::number(steps[l]));
        }
    }

    void pensionAndReward_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("pension");
        QTest::addColumn<QString>("reward");
        // Below 20 years the pension box stays empty.
        QTest::newRow("1 year") << 1 << 1 << 1 << "" << "1000";
        QTest::newRow("19 years") << 1 << 1 << 19 << "" << "19000";
        // The pension is years × step salary / 40, as in 20 × 4445 / 40 = 2222.5. The reward is
        // 1000 per year up to 20 years.
        QTest::newRow("20 years") << 1 << 1 << 20 << "2222.5" << "20000";
        // From 21 to 25 years the reward is 1500 per year: 21 × 1500 = 31500.
        QTest::newRow("21 years") << 1 << 1 << 21 << "2333.625" << "31500";
        QTest::newRow("25 years") << 1 << 1 << 25 << "2778.125" << "37500";
        // From 26 to 30 years it is 2000 per year. From 31 years it is 3000 per year, as in 31 ×
        // 3000 = 93000.
        QTest::newRow("26 years") << 1 << 1 << 26 << "2889.25" << "52000";
        // Level 6 grade 1 is 9260, since 30 × 9260 / 40 = 6945.
        QTest::newRow("30 years") << 6 << 1 << 30 << "6945" << "60000";
        QTest::newRow("31 years") << 6 << 1 << 31 << "7176.5" << "93000";
        QTest::newRow("40 years") << 6 << 20 << 40 << "21230" << "120000";
    }
    void pensionAndReward()
    {
        QFETCH(int, level);
        QFETCH(int, grade);
        QFETCH(int, years);
        QFETCH(QString, pension);
        QFETCH(QString, reward);
        w->cmb1->setListIndex(level - 1);
        w->cmb2->setListIndex(grade - 1);
        QVERIFY(w->Combo2->setListIndex(years - 1));
        QCOMPARE(w->Text3->text(), pension);
        QCOMPARE(w->Text2->text(), reward);
    }

    // A level typed that the list lacks, followed by a grade click, keeps the last figures. The
    // line takes the typed text, with a single blank because the typed level has no leading blank.
    void aLevelTextNoLevelHasKeepsTheFigures()
    {
        w->cmb1->setListIndex(5);
        w->cmb2->setListIndex(19);
        const QStringList before = boxes();
        w->cmb1->setText(QStringLiteral("المستوي السابع"));
        w->Combo2->setListIndex(20);  // 21 years
        // The grade box's click handler is called directly to make the window recompute from the
        // boxes as they stand.
        w->cmb2_Click();
        QCOMPARE(boxes(), before);
        QCOMPARE(w->Text10->text(), QStringLiteral("هذا راتب معلم في المستوي السابع  علي الدرجة   20"));
        QCOMPARE(w->Text3->text(), QStringLiteral("11145.75"));  // 21 × 21230 / 40
        // The reward for 21 years is 21 × 1500.
        QCOMPARE(w->Text2->text(), QStringLiteral("31500"));
    }

    // The level's list only fills the grade box: any whole-number grade is
    // computed by the scale's rule, typed past the list, grade 0, or a level
    // chosen while the box holds a grade of another level's list.
    void gradesTheListDoesNotOffer_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QStringList>("figures");
        // Grade 26 is one step past the list: 12040 + 300 = 12340.
        QTest::newRow("one past the first level's list") << 1 << "26"
                                                         << QStringList{"12340", "700", "13040", "300", "1110.6", "11929.4"};
        // Grade 0 is one step below grade 1: 4445 − 300 = 4145.
        QTest::newRow("grade 0") << 1 << "0" << QStringList{"4145", "700", "4845", "300", "373.05", "4471.95"};
        // The blanks are trimmed before the number is read: level 6 grade 21 is 21230 + 595 =
        // 21825.
        QTest::newRow("with blanks around it") << 6 << " 21 "
                                               << QStringList{"21825", "900", "22725", "595", "1964.25", "20760.75"};
        // Arabic-Indic digits are read as the same number, so the figures match those of grade 26.
        QTest::newRow("Arabic-Indic digits") << 1 << QStringLiteral("٢٦")
                                             << QStringList{"12340", "700", "13040", "300", "1110.6", "11929.4"};
    }
    void gradesTheListDoesNotOffer()
    {
        QFETCH(int, level);
        QFETCH(QString, grade);
        QFETCH(QStringList, figures);
        QVERIFY(w->cmb1->setListIndex(level - 1));
        typeAndDoubleClick(w->cmb2, grade);
        QCOMPARE(boxes(), figures);
        // The line repeats the grade text exactly as typed, blanks and Arabic-Indic digits
        // included.
        QCOMPARE(w->Text10->text(), QStringLiteral("هذا راتب معلم في ") + core::teacherLevels()[level - 1].entry
                                        + QStringLiteral("  علي الدرجة   ") + grade);
    }

    void theSixthLevelOnAGradeOfTheFirstLevelsList()
    {
        // This selects level 1's grade 25 while level 1 is still chosen.
        QVERIFY(w->cmb2->setListIndex(24));  // the first level's grade 25
        QCOMPARE(boxes(), (QStringList{"12040", "700", "12740", "300", "1083.6", "11656.4"}));
        // The sixth level typed into the level box; the grade box keeps 25.
        typeAndDoubleClick(w->cmb1, core::teacherLevels()[5].entry);
        // A typed level, unlike one chosen from the list, does not reset the grade box to 1.
        QCOMPARE(w->cmb2->Text(), QStringLiteral("25"));
        // Level 6 grade 25 is 21230 + 5 × 595 = 24205, and 24205 × 0.09 = 2178.45.
        QCOMPARE(boxes(), (QStringList{"24205", "900", "25105", "595", "2178.45", "22926.55"}));
        QCOMPARE(w->Text10->text(), QStringLiteral("هذا راتب معلم في  المستوي السادس  علي الدرجة   25"));
    }

    // A grade that is no whole number is refused with a message that names
    // the box and the text; the figures and the line stay as they were.
    void aGradeThatIsNoWholeNumberIsRefused_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::newRow("letters") << "abc";
        QTest::newRow("a fraction") << "3.5";
        QTest::newRow("a word") << "ثلاثة";
        QTest::newRow("empty") << "";
        QTest::newRow("ten digits") << "1234567890";
    }
    void aGradeThatIsNoWholeNumberIsRefused()
    {
        QFETCH(QString, grade);
        w->cmb1->setListIndex(5);
        w->cmb2->setListIndex(19);
        w->Combo2->setListIndex(20);
        const QStringList before = boxes();
        const QString line = w->Text10->text();
        // The pension and reward are kept too, to show that a refused grade does not clear them.
        const QStringList serviceEnd{w->Text2->text(), w->Text3->text()};
        // This queues the one OK answer for the expected message. A second message would have no
        // answer and fail the test.
        dialogs->answer(win::vbOK);
        typeAndDoubleClick(w->cmb2, grade);
        QCOMPARE(dialogs->calls().size(), 1);
        const QString said = dialogs->calls().at(0).text;
        QVERIFY2(said.contains(win::quotedPath(QStringLiteral("الدرجة"))), qPrintable(said));
        // For the empty row this means the quoted empty text must appear in the message.
        QVERIFY2(said.contains(win::quotedPath(grade)), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("ليس عددا صحيحا")));
        QCOMPARE(boxes(), before);
        QCOMPARE(w->Text10->text(), line);
        QCOMPARE((QStringList{w->Text2->text(), w->Text3->text()}), serviceEnd);
    }

    // Service years that are no whole number: said, naming the box; no
    // pension or reward is shown for them, and the line is left alone.
    void yearsThatAreNoWholeNumberAreRefused()
    {
        // Only the grade is set, so the years box starts from what Form_Load chose.
        w->cmb2->setListIndex(4);
        const QString line = w->Text10->text();
        const QStringList before = boxes();
        dialogs->answer(win::vbOK);
        w->Combo2->setText(QStringLiteral("عشرون"));
        // kkk is called directly to make the window take the typed service years.
        w->kkk();
        QCOMPARE(dialogs->calls().size(), 1);
        QVERIFY(dialogs->calls().at(0).text.contains(win::quotedPath(QStringLiteral("سنوات الخدمة"))));
        QVERIFY(dialogs->calls().at(0).text.contains(win::quotedPath(QStringLiteral("عشرون"))));
        // Unlike a refused grade, refused years empty the reward and pension boxes.
        QCOMPARE(w->Text2->text(), QString());
        QCOMPARE(w->Text3->text(), QString());
        QCOMPARE(w->Text10->text(), line);
        QCOMPARE(boxes(), before);
    }

    void theSchoolTemplateHoldsTheSameScale()
    {
        // The register's scale (مرتبات, category 1) and the calculator's agree.
        auto db = db::Database::open(QStringLiteral(ZAN_PROGRAM_DIR "/school.mdd"), db::Database::Mode::ReadOnly);
        // With no ORDER BY, the comparison holds only if the table returns its rows in the order
        // teacherSteps lists the steps.
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM \"مرتبات\" WHERE sefah = '1'"));
        QStringList shipped;
        for (; !rs->eof(); rs->moveNext())
            shipped << QStringList{rs->field(QStringLiteral("martaba")).toText(),
                                   rs->field(QStringLiteral("daragah")).toText(),
                                   rs->field(QStringLiteral("rateb")).toText(),
                                   rs->field(QStringLiteral("nagel")).toText(),
                                   rs->field(QStringLiteral("tgaod")).toText(),
                                   rs->field(QStringLiteral("safi")).toText()}
                           .join(QLatin1Char('|'));
        QStringList program;
        // Each step's six fields are joined with '|' in the same order as the table's columns, so
        // the two lists compare row by row.
        for (const core::SalaryStep& s : core::teacherSteps())
            program << QStringList{s.martaba.toText(), s.daragah.toText(), s.rateb.toText(), s.nagel.toText(),
                                   s.tgaod.toText(), s.safi.toText()}
                           .join(QLatin1Char('|'));
        QCOMPARE(program, shipped);
    }
};

QTEST_MAIN(TestSalary)
#include "tst_salary.moc"
