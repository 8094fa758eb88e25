// The report panel as the main window opens it and as a person moves
// between its layouts: the state at opening, the class list that follows the
// grade, the grade tabs, the continuous-evaluation, group-forms and
// whole-school layouts, the scope options, and the windows it opens by name.
#include "program_main.h"
#include "panelfixture.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "widget_rows.h"

using namespace zan;
using zan::studentreports::Frame2;
using zan::test::PanelSchool;
using zan::test::ScriptedDialogs;
using zan::test::items;
using zan::test::writeBytes;

namespace {

// The two fixed rows that end the class list after any grade's classes. When the typed grade is
// unknown, or its classes have no names, they are the list's only rows. After each refill the
// current row goes back to the first of them.
const QStringList kSpecialRows = {QStringLiteral("جميع الفصول"), QStringLiteral("الجميع فى ورقة واحد")};
// The sample school's three classes of a grade, in the order Combo2 lists them ahead of
// kSpecialRows.
const QStringList kClasses = {QStringLiteral("أ"), QStringLiteral("ب"), QStringLiteral("ج")};

}  // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it. A slot
// with a _data partner runs once per row of that partner's table.
class TestPanel : public QObject {
    Q_OBJECT

private slots:
    // A fresh ScriptedDialogs for each test, so a test that checks calls().isEmpty() sees only its
    // own message boxes.
    void init();
    // The school goes before the dialogs. m_panel points at the school's panel, so it is cleared
    // once the school is gone rather than left dangling.
    void cleanup();
    void stateAtOpening();
    void backKeepsEveryChoice();
    void classListFollowsTheGrade_data();
    void classListFollowsTheGrade();
    void tabSetsGradeAndClasses();
    void sameGradeRefillsTheClasses();
    void groupFormsAndBack();
    void scopeOptionsEnableTheCombos();
    void wholeSchoolLayout();
    void templateButtonsOfAnAdultSchool();
    void otherWindowsOpenByName();

private:
    // A null options keeps PanelSchool's default sample; adultFlag "yes" builds an adult-education
    // school. It returns false when the school fails to open, so callers wrap it in QVERIFY and
    // stop early.
    bool openSchool(const sample::SampleOptions* options = nullptr, const QString& adultFlag = QStringLiteral("no"));

    // Answers and records the message boxes the panel raises during one test.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Owns the sample school, its main window and the report panel for one test.
    std::unique_ptr<PanelSchool> m_school;
    // Not owned: it is copied from m_school->panel only after open() succeeds.
    Frame2* m_panel = nullptr;
};

void TestPanel::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestPanel::cleanup()
{
    m_school.reset();
    m_dialogs.reset();
    m_panel = nullptr;
}

bool TestPanel::openSchool(const sample::SampleOptions* options, const QString& adultFlag)
{
    m_school = std::make_unique<PanelSchool>();
    if (options)
        m_school->options = *options;
    m_school->adultFlag = adultFlag;
    // m_panel stays null when opening fails, so no test touches a panel that was never built.
    if (!m_school->open())
        return false;
    m_panel = m_school->panel;
    return true;
}

// Until the toolbar icon Image22 is clicked, the panel is hidden but already holds its defaults:
// grade 1, the first tab, the first grade, all classes chosen, one copy, ps checked and subject 3.
void TestPanel::stateAtOpening()
{
    QVERIFY(openSchool());
    Frame2* p = m_panel;
    QVERIFY(p->isHidden());
    QCOMPARE(p->owner().panelMode(), PanelMode::Grade1);
    QCOMPARE(p->SSTab1->Tab(), 0);
    // In an ordinary school all six grade tabs are visible with empty captions. wholeSchoolLayout
    // shows the opposite.
    for (int tab = 0; tab < 6; ++tab) {
        QVERIFY(p->SSTab1->TabVisible(tab));
        QCOMPARE(p->SSTab1->TabCaption(tab), QString());
    }
    QVERIFY(!p->SSTab1->isHidden() && !p->Frame4->isHidden());
    // 900 twips is Frame3's top in the grade layout; the group-forms and whole-school layouts move
    // it up to 120.
    QCOMPARE(twips::top(p->Frame3), 900);
    QVERIFY(p->List1->isHidden());
    QVERIFY(p->Option1->isHidden() && p->Option2->isHidden() && p->Option13->isHidden());
    QVERIFY(p->Option2->isChecked());
    QVERIFY(!p->Combo1->isEnabled());
    QCOMPARE(items(p->Combo1),
             (QStringList{"الاول", "الثاني", "الثالث", "الرابع", "الخامس", "السادس"}));
    QCOMPARE(p->Combo1->currentText(), QStringLiteral("الاول"));
    QCOMPARE(items(p->Combo2), kClasses + kSpecialRows);
    QCOMPARE(p->Combo2->currentText(), QStringLiteral("جميع الفصول"));
    QCOMPARE(p->Text3->text(), QStringLiteral("1"));
    QVERIFY(p->ps->isChecked() && !p->pp->isChecked());
    QCOMPARE(p->chosenSubject(), 3);
    QCOMPARE(p->Command7->text(), QStringLiteral("تقويم مستمر"));
    QCOMPARE(p->Command2->text(), QStringLiteral("طباعة"));

    // The toolbar icon opens it.
    QTest::mouseClick(m_school->main->Image22, Qt::LeftButton);
    QVERIFY(p->isVisible());
}

// Command1 only hides the panel. Opening it again from Image22 must keep the tab, subject, class,
// copies and destination chosen before.
void TestPanel::backKeepsEveryChoice()
{
    QVERIFY(openSchool());
    m_school->main->Image22_Click();
    // Tab 4 puts the owner in PanelMode::Grade4, which is checked after the reopening.
    zan::test::chooseTab(m_panel, 4);
    zan::test::chooseSubject(m_panel, 21);
    m_panel->Combo2->setCurrentText(QStringLiteral("ب"));
    m_panel->Text3->setText(QStringLiteral("3"));
    m_panel->pp->click();

    QTest::mouseClick(m_panel->Command1, Qt::LeftButton);
    QVERIFY(m_panel->isHidden());
    QTest::mouseClick(m_school->main->Image22, Qt::LeftButton);
    QVERIFY(m_panel->isVisible());
    QCOMPARE(m_panel->owner().panelMode(), PanelMode::Grade4);
    QCOMPARE(m_panel->chosenSubject(), 21);
    QCOMPARE(m_panel->Option21->text(), QStringLiteral("الحديث والسيرة"));
    QCOMPARE(m_panel->Combo2->currentText(), QStringLiteral("ب"));
    QCOMPARE(m_panel->Text3->text(), QStringLiteral("3"));
    QVERIFY(m_panel->pp->isChecked());
}

// Each row gives the text typed into Combo1 and the class rows Combo2 must hold afterwards.
// Leading and trailing blanks still match a grade, and an unknown grade leaves only kSpecialRows.
void TestPanel::classListFollowsTheGrade_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a grade") << "الثاني" << kClasses + kSpecialRows;
    QTest::newRow("blanks around it") << "  الثالث " << kClasses + kSpecialRows;
    QTest::newRow("no such grade") << "السابع" << kSpecialRows;
    // Grade 8 is given the same name as grade 5 in the test body, so its class د follows grade 5's
    // classes.
    QTest::newRow("two grades of one name: both, in grade order")
        << "الخامس" << kClasses + QStringList{"د"} + kSpecialRows;
    QTest::newRow("a grade whose classes have no names") << "التاسع" << kSpecialRows;
}

void TestPanel::classListFollowsTheGrade()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QVERIFY(openSchool());
    // Changed after the school opens and before the panel is shown, so the typed names are looked
    // up in these edited names.
    GradeClassNames& names = app().gradeClassNames;
    // Grade 8 gets grade 5's name, and set(8, 1) gives it a class named د. Grade 9 receives only a
    // name, which feeds the row of a grade with no named classes.
    names.set(8, 0, QStringLiteral("الخامس"));
    names.set(8, 1, QStringLiteral("د"));
    names.set(9, 0, QStringLiteral("التاسع"));

    m_school->main->Image22_Click();
    // A double click on Label1 is what enables the grade box for typing.
    QTest::mouseDClick(m_panel->Label1, Qt::LeftButton);
    QVERIFY(m_panel->Combo1->isEnabled());
    // Typed key by key: every keystroke refills the class list.
    QLineEdit* edit = m_panel->Combo1->lineEdit();
    // Clearing the grade box already refills the list, down to kSpecialRows only.
    m_panel->Combo1->setText(QString());
    QCOMPARE(items(m_panel->Combo2), kSpecialRows);
    // Each character goes in as its own key event, so the final list is the refill after the last
    // keystroke, not after a single setText.
    for (const QChar ch : typed)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(items(m_panel->Combo2), rows);
    QCOMPARE(m_panel->Combo2->currentText(), QStringLiteral("جميع الفصول"));
}

// Changing the tab after choosing subject 8 and class ج resets them. Combo1 shows the tab's grade,
// Combo2 is refilled with all classes chosen, and the subject goes back to 3.
void TestPanel::tabSetsGradeAndClasses()
{
    QVERIFY(openSchool());
    m_school->main->Image22_Click();
    zan::test::chooseSubject(m_panel, 8);
    m_panel->Combo2->setCurrentText(QStringLiteral("ج"));

    zan::test::chooseTab(m_panel, 4);
    QCOMPARE(m_panel->owner().panelMode(), PanelMode::Grade4);
    QCOMPARE(m_panel->Combo1->currentText(), QStringLiteral("الرابع"));
    QCOMPARE(items(m_panel->Combo2), kClasses + kSpecialRows);
    QCOMPARE(m_panel->Combo2->currentText(), QStringLiteral("جميع الفصول"));
    QCOMPARE(m_panel->chosenSubject(), 3);
}

// Setting Combo1 to the name it shows, pressing "تقويم مستمر" again and a
// double click on Combo1 each refill the class list with "جميع الفصول"
// chosen, as a change of the grade does.
void TestPanel::sameGradeRefillsTheClasses()
{
    QVERIFY(openSchool());
    m_school->main->Image22_Click();
    // Drops the first class and chooses ب, so only a real refill can pass the refilled check that
    // follows.
    auto spoil = [this] {
        m_panel->Combo2->removeItem(0);
        m_panel->Combo2->setCurrentText(QStringLiteral("ب"));
    };
    auto refilled = [this] {
        return items(m_panel->Combo2) == kClasses + kSpecialRows
               && m_panel->Combo2->currentText() == QStringLiteral("جميع الفصول");
    };

    spoil();
    // The click handler is called with the tab already shown, so the grade name does not change.
    // The list must still be rebuilt.
    m_panel->SSTab1_Click(m_panel->SSTab1->Tab());  // the tab handling: Combo1 := the same grade
    QCOMPARE(m_panel->Combo1->currentText(), QStringLiteral("الاول"));
    QVERIFY(refilled());

    spoil();
    QTest::mouseClick(m_panel->Command7, Qt::LeftButton);
    QVERIFY(refilled());

    // Command6 opens the group forms, where Combo1 is enabled. The double click below needs that.
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    QVERIFY(m_panel->Combo1->isEnabled());
    spoil();
    QTest::mouseDClick(m_panel->Combo1->lineEdit(), Qt::LeftButton);
    QVERIFY(refilled());
}

void TestPanel::groupFormsAndBack()
{
    QVERIFY(openSchool());
    // A lower-case .rpt, a .txt and an upper-case .RPT are written, so the list shows whether the
    // ending is matched regardless of case and whether other files are left out.
    writeBytes(m_school->folder.file(QStringLiteral("REPORT/قائمة الفصل.rpt")), "x");
    writeBytes(m_school->folder.file(QStringLiteral("REPORT/ملاحظات.txt")), "x");
    writeBytes(m_school->folder.file(QStringLiteral("REPORT/كبيرة.RPT")), "x");
    m_school->main->Image22_Click();
    zan::test::chooseSubject(m_panel, 8);

    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    Frame2* p = m_panel;
    QCOMPARE(p->owner().panelMode(), PanelMode::GroupForms);
    QVERIFY(p->SSTab1->isHidden() && p->Frame4->isHidden());
    QCOMPARE(twips::top(p->Frame3), 120);
    QVERIFY(!p->Option1->isHidden() && !p->Option2->isHidden() && !p->Option13->isHidden());
    QVERIFY(p->Option2->isChecked());
    QCOMPARE(p->chosenSubject(), 3);
    // In the group forms every subject option is disabled and the subject falls back to 3.
    for (int n : studentreports::kSubjectOptions)
        QVERIFY(!p->subjectOption(n)->isEnabled());
    QVERIFY(p->Combo1->isEnabled() && p->Combo2->isEnabled());
    QVERIFY(!p->List1->isHidden() && !p->Command8->isHidden());
    // Report files only, without their ending; another file is no template.
    QCOMPARE(items(p->List1), (QStringList{"قائمة الفصل", "كبيرة", "كشف اسماء الطلاب"}));
    // No template is selected on entry; nothingToPrintIsSaid relies on that to get the no-template
    // message.
    QVERIFY(!p->List1->currentItem() || !p->List1->currentItem()->isSelected());

    // A grade chosen in the group forms does not outlive the way back, even
    // though the grade tab did not change.
    p->Combo1->setText(QStringLiteral("الخامس"));
    p->Option13->click();
    // Command7 brings back the grade layout on tab 0, with grade 1 restored in Combo1 even though
    // the tab never changed.
    QTest::mouseClick(p->Command7, Qt::LeftButton);
    QCOMPARE(p->owner().panelMode(), PanelMode::Grade1);
    QCOMPARE(p->SSTab1->Tab(), 0);
    QCOMPARE(p->Combo1->currentText(), QStringLiteral("الاول"));
    QVERIFY(!p->Combo1->isEnabled() && p->Combo2->isEnabled());
    QVERIFY(!p->SSTab1->isHidden() && !p->Frame4->isHidden());
    QCOMPARE(twips::top(p->Frame3), 900);
    QVERIFY(p->Option1->isHidden() && p->Option2->isHidden() && p->Option13->isHidden());
    QVERIFY(p->Option2->isChecked());
    QVERIFY(p->List1->isHidden() && p->Command8->isHidden());
    QCOMPARE(p->chosenSubject(), 3);
    // Option4 is enabled and Option6 disabled, as for grade 1.
    QVERIFY(p->Option4->isEnabled() && !p->Option6->isEnabled());  // grade 1 again
}

// In the group forms Option1 disables both combos and Option2 enables them. Option13 leaves them
// as they were, so the third and fifth checks expect different states.
void TestPanel::scopeOptionsEnableTheCombos()
{
    QVERIFY(openSchool());
    m_school->main->Image22_Click();
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    Frame2* p = m_panel;

    p->Option1->click();
    QVERIFY(!p->Combo1->isEnabled() && !p->Combo2->isEnabled());
    p->Option13->click();  // no handler: the combos stay as they were
    QVERIFY(!p->Combo1->isEnabled() && !p->Combo2->isEnabled());
    p->Option2->click();
    QVERIFY(p->Combo1->isEnabled() && p->Combo2->isEnabled());
    p->Option13->click();
    QVERIFY(p->Combo1->isEnabled() && p->Combo2->isEnabled());
}

void TestPanel::wholeSchoolLayout()
{
    // Seven grades make hasUpperGrades true, which hides the grade tabs and fills Combo1 with
    // seven rows.
    const sample::SampleOptions upper = PanelSchool::withGrades({1, 2, 3, 4, 5, 6, 7});
    QVERIFY(openSchool(&upper));
    Frame2* p = m_panel;
    QVERIFY(m_school->main->hasUpperGrades());
    for (int tab = 0; tab < 6; ++tab)
        QVERIFY(!p->SSTab1->TabVisible(tab));
    QCOMPARE(p->Combo1->count(), 7);

    QTest::mouseClick(m_school->main->Image22, Qt::LeftButton);
    QVERIFY(p->isVisible());
    QVERIFY(p->Command7->isHidden() && p->Command6->isHidden());
    // With Command7 and Command6 hidden, four buttons form a two-by-two grid at x 200 and 2050, y
    // 220 and 3200. Each keeps its width and is 2650 twips high.
    QCOMPARE(twips::geometry(p->Command4), QRect(200, 220, twips::width(p->Command4), 2650));
    QCOMPARE(twips::geometry(p->Command5), QRect(2050, 220, twips::width(p->Command5), 2650));
    QCOMPARE(twips::geometry(p->Command1), QRect(200, 3200, twips::width(p->Command1), 2650));
    QCOMPARE(twips::geometry(p->Command2), QRect(2050, 3200, twips::width(p->Command2), 2650));
    // The whole-school layout opens straight into group forms, and does so again after Command1
    // and a new click.
    QCOMPARE(p->owner().panelMode(), PanelMode::GroupForms);
    QVERIFY(p->SSTab1->isHidden() && p->Frame4->isHidden());
    QCOMPARE(twips::top(p->Frame3), 120);
    QVERIFY(p->Combo1->isEnabled());
    // The list is there to choose from: a press needs a template.
    QCOMPARE(items(p->List1), QStringList{"كشف اسماء الطلاب"});

    // Back and in again: still the whole-school layout.
    QTest::mouseClick(p->Command1, Qt::LeftButton);
    QTest::mouseClick(m_school->main->Image22, Qt::LeftButton);
    QVERIFY(p->isVisible() && p->Command7->isHidden());
    QCOMPARE(p->owner().panelMode(), PanelMode::GroupForms);
}

// In an adult school, Command3 and Command8 are shown only while the group forms are open, and
// hide again on the way back.
void TestPanel::templateButtonsOfAnAdultSchool()
{
    QVERIFY(openSchool(nullptr, QStringLiteral("yes")));
    m_school->main->Image22_Click();
    QVERIFY(m_panel->Command3->isHidden() && m_panel->Command8->isHidden());
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    QVERIFY(!m_panel->Command3->isHidden() && !m_panel->Command8->isHidden());
    QTest::mouseClick(m_panel->Command7, Qt::LeftButton);
    QVERIFY(m_panel->Command3->isHidden() && m_panel->Command8->isHidden());
}

// Each button is checked through app().loadedWindow by the window's name. Command10 is reached
// only after Command6 opens the group forms.
void TestPanel::otherWindowsOpenByName()
{
    QVERIFY(openSchool());
    m_school->main->Image22_Click();

    // The individual student sheets, registered by the report library.
    QTest::mouseClick(m_panel->Command5, Qt::LeftButton);
    QVERIFY(app().loadedWindow(QStringLiteral("Form3")) && app().loadedWindow(QStringLiteral("Form3"))->isVisible());

    // The report-name list, beside the template buttons of the group forms.
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    QTest::mouseClick(m_panel->Command10, Qt::LeftButton);
    QVERIFY(app().loadedWindow(QStringLiteral("Form8")) && app().loadedWindow(QStringLiteral("Form8"))->isVisible());

    // The student list export, registered by the report library.
    QTest::mouseClick(m_panel->Command4, Qt::LeftButton);
    QVERIFY(app().loadedWindow(QStringLiteral("export")) && app().loadedWindow(QStringLiteral("export"))->isVisible());

    // The question mark: the printing help, modeless.
    QTest::mouseClick(m_panel->Image1, Qt::LeftButton);
    QWidget* help = app().loadedWindow(QStringLiteral("Form5"));
    QVERIFY(help && help->isVisible());
    QVERIFY(!help->isModal());
    // None of these windows raises a message box.
    QVERIFY(m_dialogs->calls().isEmpty());
}

ZAN_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
