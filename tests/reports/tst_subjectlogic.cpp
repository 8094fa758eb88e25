// The report panel's subject logic as a person meets it: a grade tab and a
// subject clicked, then the options offered, their captions, termKind and
// the term and period boxes read back from the panel, for both kinds of
// school; and the rules that change the boxes afterwards (ticks kept while
// hidden, Check3 reset, the grade-5 Quran rule, the pointer rule).
#include "program_main.h"
#include "panelfixture.h"
#include "scripted_dialogs.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QRadioButton>

#include <memory>

using namespace zan;
using zan::studentreports::Frame2;
using zan::test::PanelSchool;
using zan::test::ScriptedDialogs;

namespace {

// The text Label6 must show, compared exactly, so its leading space is part of it. In the table,
// every row with no box shown expects this note and every row with a box expects empty text. The
// grade-5 Quran rule also shows it when box 3 is the only box left.
const QString kNote = QStringLiteral(" هذا التقويم يصلح للفصلين");
// Captions expected on boxes 1 and 2 for term kinds 1 and 4. The adult term kinds 7 and 9 name
// their boxes by period instead.
const QString kTerm1 = QStringLiteral("الفصل الدراسي الاول");
const QString kTerm2 = QStringLiteral("الفصل الدراسي الثاني");

// The options a person can choose: enabled and not hidden.
QString offered(const Frame2* panel)
{
    // Collects option numbers in the order of kSubjectOptions, so each table "offered" string must
    // list its numbers in that order. Both tests apply: a shown but disabled option is not
    // offered. isHidden reads the widget's own hidden flag, so the result does not depend on
    // whether the panel's window is on screen, as isVisible would.
    QStringList numbers;
    for (int n : studentreports::kSubjectOptions) {
        const QRadioButton* o = panel->subjectOption(n);
        if (o->isEnabled() && !o->isHidden())
            numbers << QString::number(n);
    }
    return numbers.join(u' ');
}

// Boxes 1 to 5 that are not hidden, joined as in "1 2 4". When no box is shown the result is
// empty, which is what a "" boxes column means.
QString shownBoxes(const Frame2* panel)
{
    QStringList boxes;
    for (int b = 1; b <= 5; ++b)
        if (!panel->check(b)->isHidden())
            boxes << QString::number(b);
    return boxes.join(u' ');
}

// The bare surface of the main window: a point that no control covers.
QPoint barePoint(QWidget* window)
{
    // Scans from the bottom row upward, and in each row from the middle leftward in steps of 7
    // pixels. It returns the first point with no child widget. Row 0 and column 0 are never tried,
    // so a found point is never the null QPoint(0, 0) that marks failure.
    for (int y = window->height() - 1; y > 0; --y)
        for (int x = window->width() / 2; x > 0; x -= 7)
            if (!window->childAt(QPoint(x, y)))
                return QPoint(x, y);
    return {};
}

void moveOver(QWidget* window, const QPoint& at)
{
    // Builds a move with no button, carrying both the window-local point and its global position.
    // sendEvent delivers it to the main window itself and returns only after the handler has run,
    // so the boxes can be read straight afterwards.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window, &move);
}

}  // namespace

// All cases share one PanelSchool, so panel state (tab, chosen subject, ticks) carries from case
// to case. Each case therefore clicks its own mode, tab and subject before reading anything.
class TestSubjectLogic : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void subjectTable_data();
    void subjectTable();
    void ticksOutliveHiddenBoxes();
    void gradeFiveQuranRule();
    void pointerRule_data();
    void pointerRule();

private:
    // One school per kind, kept from case to case.
    Frame2* panelFor(const QString& adultFlag);

    // Declared before m_school, so on destruction the school goes first; panelFor and
    // cleanupTestCase keep that order when they reset.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<PanelSchool> m_school;
};

// A school is rebuilt only when the kind asked for differs from the one held. The subjectTable
// rows list every "no" row before the "yes" rows, so that data needs one switch. On a rebuild, the
// new ScriptedDialogs exists before the school opens, and Image22_Click runs once on the new main
// window.
Frame2* TestSubjectLogic::panelFor(const QString& adultFlag)
{
    if (!m_school || m_school->adultFlag != adultFlag) {
        m_school.reset();
        m_dialogs.reset();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_school = std::make_unique<PanelSchool>();
        m_school->adultFlag = adultFlag;
        if (!m_school->open(false))
            return nullptr;
        m_school->main->Image22_Click();
    }
    return m_school->panel;
}

// Same order as in panelFor: the school is released while its scripted dialogs still exist.
void TestSubjectLogic::cleanupTestCase()
{
    m_school.reset();
    m_dialogs.reset();
}

// One row per grade tab and subject. Grade 7 stands for the group forms, reached by Command6
// rather than a tab. Captions are read for the options and boxes listed, whether or not they are
// offered or shown.
void TestSubjectLogic::subjectTable_data()
{
    QTest::addColumn<QString>("adultFlag");
    QTest::addColumn<int>("grade");  // 7: the group forms
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QStringList>("captions");  // "option=caption" of options that matter here
    QTest::addColumn<int>("termKind");
    QTest::addColumn<QString>("boxes");          // the boxes shown
    QTest::addColumn<QStringList>("boxCaptions"); // "box=caption"
    QTest::addColumn<bool>("check3Ticked");
    QTest::addColumn<QString>("note");           // Label6

    // g12 is the offering of ordinary grades 1 and 2. all, used for grade 6, holds every number
    // from 3 to 21 except 13.
    const QString g12 = "3 4 5 8 9 10 11 12 14 15 16";
    const QString all = "3 4 5 6 7 8 9 10 11 12 14 15 16 17 18 19 20 21";
    const QStringList terms = {"1=" + kTerm1, "2=" + kTerm2};
    // The captions where no grade renames an option: grade 6 and the group forms rows.
    const QStringList baseCaptions = {"4=فقه",   "7=قراءة",  "10=خط",     "11=املاء",   "12=تعبير",
                                      "16=قواعد", "17=وطنية", "18=تاريخ", "19=جغرافيا", "21=حديث"};

    // Ordinary school.
    QTest::newRow("grade 1, Quran") << "no" << 1 << 3 << g12
                                    << QStringList{"4=الفقه والسلوك", "7=قراءة", "10=لغتي مهارات الاستماع",
                                                   "12=لغتي مهارات القراءة"}
                                    << 4 << "1 2 3" << (terms + QStringList{"3=تحفيظ"}) << false << "";
    QTest::newRow("grade 1, physical education")
        << "no" << 1 << 15 << g12 << QStringList{"15= التربية البدنيه"} << 4 << "1 2 3"
        << (terms + QStringList{"3=ملحق"}) << true << "";
    // Term kind 5 hides every box, yet Check3's caption and its tick are still read while it is
    // hidden.
    QTest::newRow("grade 2, fiqh") << "no" << 2 << 4 << g12 << QStringList{"4=الفقه والسلوك"} << 5 << ""
                                   << QStringList{"3=ملحق"} << true << kNote;
    QTest::newRow("grade 3, reading")
        << "no" << 3 << 7 << "3 4 5 7 8 9 10 11 12 14 15"
        << QStringList{"7=قراءة", "10=خط", "11=املاء", "12=تعبير", "16=قواعد"} << 1 << "1 2" << terms << true << "";
    QTest::newRow("grade 4, social studies")
        << "no" << 4 << 18 << "3 4 5 6 7 8 9 10 11 12 14 15 16 17 18 19 21"
        << QStringList{"4=فقه",
                       "7=لغتي مهارات الوظائف النحوية",
                       "10=لغتي مهارات الاستماع",
                       "17=لغتي مهارات الاصناف اللغوية",
                       "18=التربية الاجتماعية والوطنية",
                       "19=لغتي مهارات الاساليب اللغوية",
                       "21=الحديث والسيرة"}
        << 1 << "1 2" << terms << true << "";
    // Options 17 and 19 are not offered here, but their captions are still checked. Option 7's
    // caption ends in two blanks, and the comparison is exact.
    QTest::newRow("grade 5, language functions")
        << "no" << 5 << 7 << "3 4 5 6 7 8 9 10 11 12 14 15 16 18 21"
        << QStringList{"7=لغتي مهارات الوظائف النحوية و الاصناف والاساليب اللغوية  ", "17=وطنية", "19=جغرافيا",
                       "18=التربية الاجتماعية والوطنية"}
        << 1 << "1 2" << terms << true << "";
    QTest::newRow("grade 5, tajweed") << "no" << 5 << 6 << "3 4 5 6 7 8 9 10 11 12 14 15 16 18 21"
                                      << QStringList{"6=تجويد"} << 4 << "1 2 3"
                                      << (terms + QStringList{"3=تحفيظ"}) << false << "";
    QTest::newRow("grade 6, english") << "no" << 6 << 20 << all << baseCaptions << 1 << "1 2" << terms << true
                                      << "";
    QTest::newRow("grade 6, handwriting") << "no" << 6 << 10 << all << QStringList{"10=خط"} << 5 << ""
                                          << QStringList{} << true << kNote;
    // The group forms offer no option at all, yet subjectTable still expects subject 3 to be
    // chosen.
    QTest::newRow("group forms") << "no" << 7 << 3 << "" << baseCaptions << 5 << "" << QStringList{"3=تحفيظ"}
                                 << false << kNote;

    // Adult education: four subjects hidden for the run, Option19 renamed
    // by the load, only Option4's caption follows the grade.
    QTest::newRow("adult 1, Quran") << "yes" << 1 << 3 << "3 4 5 7 9 12 21"
                                    << QStringList{"4=فقه", "7=القراءة ", "19=الاجتماعيات"} << 5 << ""
                                    << QStringList{"3=تحفيظ"} << false << kNote;
    QTest::newRow("adult 2, social studies")
        << "yes" << 2 << 19 << "3 4 5 7 8 9 10 11 12 16 17 19 21" << QStringList{"19=الاجتماعيات"} << 1 << "1 2"
        << terms << true << "";
    // Term kind 7 shows boxes 1, 2 and 4, skipping 3. Kind 9 in the next row adds box 5, and all
    // four boxes carry period captions.
    QTest::newRow("adult 3, fiqh") << "yes" << 3 << 4 << "3 4 5 6 7 8 9 10 11 12 16 17 19 21"
                                   << QStringList{"4=فقه"} << 7 << "1 2 4"
                                   << QStringList{"1=الفصل الاول فترة 1", "2=الفصل الاول فترة 2",
                                                  "4=الفصل الدراسي الثاني"}
                                   << true << "";
    QTest::newRow("adult 3, grammar") << "yes" << 3 << 16 << "3 4 5 6 7 8 9 10 11 12 16 17 19 21"
                                      << QStringList{"16=قواعد"} << 9 << "1 2 4 5"
                                      << QStringList{"1=الفصل الاول فترة 1", "2=الفصل الاول فترة 2",
                                                     "4=الفصل الثاني فترة 3", "5=الفصل الثاني فترة 4"}
                                      << true << "";
    // Maths is chosen, but the row reads option 4's caption, which follows the grade even when
    // another subject is chosen.
    QTest::newRow("adult 4, maths") << "yes" << 4 << 9 << "3 4 5 6 7 8 9 10 11 12 16 17 19"
                                    << QStringList{"4=فقه"} << 5 << "" << QStringList{} << true << kNote;
    QTest::newRow("adult 5, fiqh") << "yes" << 5 << 4 << "3 4 5 6 7 8 9 10 11 12 16 17 19 21"
                                   << QStringList{"4=الفقه والسلوك"} << 5 << "" << QStringList{} << true << kNote;
    // Adult grade 6 offers five options. No caption is checked, and Check3 reads "تحفيظ" unticked.
    QTest::newRow("adult 6, Quran") << "yes" << 6 << 3 << "3 6 7 10 12" << QStringList{} << 5 << ""
                                    << QStringList{"3=تحفيظ"} << false << kNote;
    QTest::newRow("adult group forms") << "yes" << 7 << 3 << "" << QStringList{"4=الفقه والسلوك", "19=الاجتماعيات"}
                                       << 5 << "" << QStringList{} << false << kNote;
}

// Sets the mode, tab and subject as a person would, then reads every column back from the panel.
void TestSubjectLogic::subjectTable()
{
    QFETCH(QString, adultFlag);
    QFETCH(int, grade);
    QFETCH(int, subject);
    QFETCH(QString, offered);
    QFETCH(QStringList, captions);
    QFETCH(int, termKind);
    QFETCH(QString, boxes);
    QFETCH(QStringList, boxCaptions);
    QFETCH(bool, check3Ticked);
    QFETCH(QString, note);

    Frame2* panel = panelFor(adultFlag);
    QVERIFY(panel);
    // The group forms come from Command6 alone, with no subject clicked. A grade row first clicks
    // Command7, then the tab, and expects gradeMode(grade) before choosing the subject.
    if (grade == 7) {
        QTest::mouseClick(panel->Command6, Qt::LeftButton);
        QCOMPARE(panel->owner().panelMode(), PanelMode::GroupForms);
    } else {
        QTest::mouseClick(panel->Command7, Qt::LeftButton);
        zan::test::chooseTab(panel, grade);
        QCOMPARE(panel->owner().panelMode(), gradeMode(grade));
        zan::test::chooseSubject(panel, subject);
    }
    // For group-forms rows this checks that subject 3 is chosen without any click.
    QCOMPARE(panel->chosenSubject(), subject);

    // The leading :: reaches the namespace function, which the local QString offered fetched above
    // would otherwise hide.
    QCOMPARE(::offered(panel), offered);
    for (const QString& c : captions) {
        // Splits "option=caption" at the first '='. section(u'=', 1) takes everything after it, so
        // a caption holding '=' still compares whole.
        const int option = c.section(u'=', 0, 0).toInt();
        QCOMPARE(panel->subjectOption(option)->text(), c.section(u'=', 1));
    }
    QCOMPARE(panel->termKind, termKind);
    QCOMPARE(shownBoxes(panel), boxes);
    for (const QString& c : boxCaptions) {
        const int box = c.section(u'=', 0, 0).toInt();
        QCOMPARE(panel->check(box)->text(), c.section(u'=', 1));
    }
    // Read even when Check3 is hidden; the term-kind-5 rows expect true there.
    QCOMPARE(panel->Check3->isChecked(), check3Ticked);
    QCOMPARE(panel->Label6->text(), note);
}

// Ticks on boxes 1 and 2 are left alone when a subject hides them and are found as the user left
// them when the boxes return.
void TestSubjectLogic::ticksOutliveHiddenBoxes()
{
    Frame2* panel = panelFor(QStringLiteral("no"));
    QVERIFY(panel);
    QTest::mouseClick(panel->Command7, Qt::LeftButton);
    zan::test::chooseTab(panel, 1);

    // Science: two term boxes; the user unticks the second.
    zan::test::chooseSubject(panel, 8);
    QCOMPARE(shownBoxes(panel), QStringLiteral("1 2"));
    QVERIFY(panel->Check1->isChecked() && panel->Check2->isChecked());
    // Clicks Check2 as a user would, so the panel's own handlers see the change.
    panel->Check2->click();
    QVERIFY(!panel->Check2->isChecked());

    // Tawheed is one sheet for the year: no boxes, the ticks stay.
    zan::test::chooseSubject(panel, 5);
    QCOMPARE(shownBoxes(panel), QString());
    QVERIFY(panel->Check1->isChecked());
    QVERIFY(!panel->Check2->isChecked());

    zan::test::chooseSubject(panel, 8);
    QCOMPARE(shownBoxes(panel), QStringLiteral("1 2"));
    QVERIFY(panel->Check1->isChecked());
    QVERIFY(!panel->Check2->isChecked());

    // Check3 is the one box the logic sets on every run.
    zan::test::chooseSubject(panel, 3);
    QVERIFY(!panel->Check3->isChecked());
    panel->Check3->click();
    QVERIFY(panel->Check3->isChecked());
    // The same Check3 box serves physical education under another caption, and there it is ticked.
    zan::test::chooseSubject(panel, 15);
    QCOMPARE(panel->Check3->text(), QStringLiteral("ملحق"));
    QVERIFY(panel->Check3->isChecked());
    panel->Check3->click();
    // Back on Quran, the caption returns and the tick is off, as the table gives for Quran
    // whatever the box held before.
    zan::test::chooseSubject(panel, 3);
    QCOMPARE(panel->Check3->text(), QStringLiteral("تحفيظ"));
    QVERIFY(!panel->Check3->isChecked());
}

// The rule ties Check3 to boxes 1 and 2 only for Quran in grade 5 of an ordinary school.
void TestSubjectLogic::gradeFiveQuranRule()
{
    Frame2* panel = panelFor(QStringLiteral("no"));
    QVERIFY(panel);
    QTest::mouseClick(panel->Command7, Qt::LeftButton);

    // Grade 4: ticking "تحفيظ" changes nothing but its own tick.
    zan::test::chooseTab(panel, 4);
    zan::test::chooseSubject(panel, 3);
    panel->Check3->click();
    // In grade 4 the tick leaves the boxes and the note alone.
    QCOMPARE(shownBoxes(panel), QStringLiteral("1 2 3"));
    QCOMPARE(panel->Label6->text(), QString());

    // Grade 5: memorization schools evaluate Quran once for the year.
    zan::test::chooseTab(panel, 5);
    // Changing the tab keeps subject 3 chosen, and Check3 comes back unticked.
    QCOMPARE(panel->chosenSubject(), 3);
    QCOMPARE(shownBoxes(panel), QStringLiteral("1 2 3"));
    QVERIFY(!panel->Check3->isChecked());
    // Ticking hides boxes 1 and 2 and shows kNote. Unticking shows them again and clears the note.
    panel->Check3->click();
    QCOMPARE(shownBoxes(panel), QStringLiteral("3"));
    QCOMPARE(panel->Label6->text(), kNote);
    panel->Check3->click();
    QCOMPARE(shownBoxes(panel), QStringLiteral("1 2 3"));
    QCOMPARE(panel->Label6->text(), QString());

    // Another subject of grade 5 with its Check3: the rule stays out.
    zan::test::chooseSubject(panel, 6);
    // Tajweed in grade 5 also shows Check3, but its tick hides nothing.
    panel->Check3->click();
    QCOMPARE(shownBoxes(panel), QStringLiteral("1 2 3"));
}

// before holds the boxes after the subject is chosen; after holds the boxes once the pointer has
// crossed bare window surface.
void TestSubjectLogic::pointerRule_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Subjects with no boxes gain 1 and 2, science loses its boxes, and grade-2 Quran keeps only
    // box 3.
    QTest::newRow("grade 3, expression: boxes appear") << 3 << 12 << "" << "1 2";
    QTest::newRow("grade 6, handwriting: boxes appear") << 6 << 10 << "" << "1 2";
    QTest::newRow("grade 1, listening skills (Option10)") << 1 << 10 << "" << "1 2";
    QTest::newRow("grade 1, science: boxes go") << 1 << 8 << "1 2" << "";
    QTest::newRow("grade 2, Quran: Check3 stays") << 2 << 3 << "1 2 3" << "3";
}

// Moves the pointer over a covered point and then a bare point of the main window, then re-runs
// the subject logic to show it restores before.
void TestSubjectLogic::pointerRule()
{
    QFETCH(int, grade);
    QFETCH(int, subject);
    QFETCH(QString, before);
    QFETCH(QString, after);

    Frame2* panel = panelFor(QStringLiteral("no"));
    QVERIFY(panel);
    QTest::mouseClick(panel->Command7, Qt::LeftButton);
    zan::test::chooseTab(panel, grade);
    zan::test::chooseSubject(panel, subject);
    QCOMPARE(shownBoxes(panel), before);

    // Over a control of the window (the background picture): nothing.
    mune* main = &panel->owner();
    // A move at the centre of mm's geometry must leave the boxes as they were.
    moveOver(main, main->mm->geometry().center());
    QCOMPARE(shownBoxes(panel), before);

    const QPoint bare = barePoint(main);
    // barePoint never returns (0, 0) for a found point, so a null point means the window has no
    // bare surface and the case cannot go on.
    QVERIFY(!bare.isNull());
    moveOver(main, bare);
    QCOMPARE(shownBoxes(panel), after);

    // The subject logic puts the boxes back.
    zan::test::chooseSubject(panel, subject == 3 ? 4 : 3);
    zan::test::chooseSubject(panel, subject);
    QCOMPARE(shownBoxes(panel), before);
}

ZAN_TEST_MAIN(TestSubjectLogic)
#include "tst_subjectlogic.moc"
