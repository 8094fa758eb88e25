// The skill entry window driven as a teacher uses it: a fixture program
// folder with a small ministry database and the student lists of two
// classes; lists clicked, skill numbers typed, buttons pressed, message
// boxes answered by the scripted dialog service; the marks read back from
// st_mrk_mharat.
#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"
#include "program_main.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "skills/Form2.h"
#include "skillsfixture.h"
#include "skills/windows.h"
#include "widget_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zan;
using zan::skills::Form2;
using namespace zan::win;
using zan::test::ScriptedDialogs;
using zan::test::SkillsFolder;
using zan::test::click;
using zan::test::clickItem;
using zan::test::openForm2;
using zan::test::items;

namespace {

const QString Ahmad = QStringLiteral("احمد علي");   // 1001, first in the list
const QString Badr = QStringLiteral("بدر سالم");    // 1002
const QString Khalid = QStringLiteral("خالد سعد");  // 1003, last of class أ
const QString Saad = QStringLiteral("سعد ناصر");    // 1004, class ب

const QString Grade1 = QStringLiteral("الاول");
const QString Grade2 = QStringLiteral("الثاني");
const QString ClassA = QStringLiteral("أ");
const QString ClassB = QStringLiteral("ب");

// Builds one expected row in the same field order and separator that marks() produces, so rows
// compare as plain strings; for example mark("1001", 12, 3, 1, 1, 1) gives "1001|12|3|1|1|1".
QString mark(const QString& numberh, int madnum, int mhnum, int fderasi, int ffatrah, int good1)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(numberh).arg(madnum).arg(mhnum).arg(fderasi).arg(ffatrah).arg(good1);
}

}  // namespace

// Each test opens a fresh Form2 against the fixture that init() builds. It compares the table
// before and after the clicks and typing. The scripted dialog service supplies the answers to any
// message boxes the window raises.
class TestForm2 : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init() and dropped in cleanup(), so no test sees the marks written by an earlier
    // one; ministry is the path of the database that the window and marks() both open.
    std::unique_ptr<SkillsFolder> m_folder;

    // Every row of st_mrk_mharat in table order, as "numberh|madnum|mhnum|fderasi|ffatrah|good1".
    QStringList marks() const
    {
        QStringList rows;
        // Opens a separate connection on each call, so the rows read are only the ones the window
        // has actually committed to the file.
        auto db = zan::db::Database::open(m_folder->ministry);
        // Ordering by rowid keeps insertion order: a rewritten row keeps its index and a new row
        // is appended. The tests rely on that with expected[row] = ... and before + {...}.
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM st_mrk_mharat ORDER BY rowid"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList f;
            // The field order here must match the argument order of mark(), or every comparison
            // fails even when the data is right.
            for (const char* name : {"numberh", "madnum", "mhnum", "fderasi", "ffatrah", "good1"})
                f << rs->field(QString::fromLatin1(name)).toText();
            rows << f.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Press, release, and the second press that the system reports as a
    // double click.
    static void doubleClickItem(ListBox* list, int row)
    {
        // Aims at the centre of the item's visible rectangle, so the row must be scrolled into
        // view for the clicks to land on it.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Types any text, Arabic included, key by key.
    static void typeText(QWidget* w, const QString& text)
    {
        // Each character goes out as a key event carrying only its text and no key code. This lets
        // characters without a Qt key, such as the Arabic letters of a grade name, reach the box.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Gives a box the focus as a click does and types into it.
    static void typeInto(QLineEdit* box, const QString& text)
    {
        // Clicking first moves the focus the way a person does, so the window's focus handling
        // runs; the number check runs when a box loses focus.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, text);
    }

    // Keys to whichever control has the focus.
    static void typeFocused(const QString& text)
    {
        QWidget* w = QApplication::focusWidget();
        // A failed QVERIFY returns from this helper only; the calling test goes on but is already
        // marked failed.
        QVERIFY(w);
        QTest::keyClicks(w, text);
    }
    static void enterFocused()
    {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_Return);
    }

    // Chooses item `index` of a combo box with the keyboard, as a person
    // stepping through its list.
    static void chooseItem(ComboBox* combo, int index)
    {
        // Steps one item at a time, so the combo's change handling runs for every index it passes.
        // Going from 0 to 2 on Combo2, for example, lists class ب on the way to the whole grade.
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
        // Confirms that the keys really reached the wanted item rather than stopping early.
        QCOMPARE(combo->currentIndex(), index);
    }

    static bool boxesEmpty(const Form2* w)
    {
        // Checks every box of Text1, all 35 of them down to Text1_34, not only the first few that
        // the tests type into.
        for (const TextBox* box : w->Text1)
            if (!box->text().isEmpty())
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        // Runs once before every test, so openForm2() and app().showWindow can find Form2 by name.
        zan::skills::registerWindows(app());
    }

    void init()
    {
        // Each test starts from the same untouched fixture rows, so row indices such as 0, 1 and 5
        // in singleSaveRewritesStoredMarks_data stay valid.
        m_folder = std::make_unique<SkillsFolder>();
        QVERIFY(m_folder->isValid());
        {
            // The block limits fx to the fixture writes, and begin/commit put all of them in one
            // transaction.
            auto fx = zan::sample::FixtureDb::open(m_folder->ministry);
            fx->begin();
            // The first argument is the grade and the second the subject number. Grade 1 gets
            // subjects 12 and 5, in that order, which is the order Combo5 and subjectNumbers(1),
            // subjectNumbers(2) report. Grade 2 gets only 12.
            fx->addSubject(1, 12, QStringLiteral("لغتي"));
            fx->addSubject(2, 12, QStringLiteral("لغتي"));
            fx->addSubject(1, 5, QStringLiteral("رياضيات"));

            // Skills are grade, subject, skill number, description and an optional basic flag.
            // Skill 4 is flagged basic, which is what Label11 shows for a chosen skill.
            fx->addSkill(1, 12, 1, QStringLiteral("مهارة 1"));
            fx->addSkill(1, 12, 3, QStringLiteral("مهارة 3"));
            fx->addSkill(1, 12, 4, QStringLiteral("مهارة 4"), 1);
            fx->addSkill(1, 12, 12, QStringLiteral("مهارة 12"));
            fx->addSkill(1, 12, 15, QStringLiteral("قديمة"), 0);
            // 23 is registered while 2 is not; numberCheck uses this pair to show that the check
            // waits for a complete number.
            fx->addSkill(1, 12, 23, QStringLiteral("مهارة 23"));
            fx->addSkill(1, 12, 15, QStringLiteral("جديدة"), 1);  // the later row of skill 15 counts
            fx->addSkill(1, 5, 3, QStringLiteral("حساب 3"));
            fx->addSkill(1, 5, 12, QStringLiteral("حساب 12"));
            // Skill 5 exists only under grade 11, so typing 5 for grade 1 is refused.
            fx->addSkill(11, 12, 5, QStringLiteral("صف خارج الحدود"));
            // Registered for grade 1 and subject 12, yet numberCheck expects 1001 to be refused,
            // so the window's range check applies beyond the registry.
            fx->addSkill(1, 12, 1001, QStringLiteral("مهارة خارج الحدود"));

            // Marks are numberh, madnum, mhnum, fderasi, ffatrah and good1, in the order of
            // mark(). good1 2 is not mastered and 1 is mastered. For احمد, in subject 12, term 1
            // and period 1, only skill 3 therefore counts as not mastered.
            fx->addMark(QStringLiteral("1001"), 12, 3, 1, 1, 2);
            fx->addMark(QStringLiteral("1001"), 12, 4, 1, 1, 1);
            fx->addMark(QStringLiteral("1001"), 12, 12, 1, 2, 2);  // other period
            fx->addMark(QStringLiteral("1001"), 12, 15, 2, 1, 2);  // other term
            fx->addMark(QStringLiteral("1001"), 5, 12, 1, 1, 2);   // other subject
            fx->addMark(QStringLiteral("1001"), 12, 23, 1, 1, 3);  // neither mark
            // بدر has four not-mastered skills in subject 12, term 1 and period 1, which gives the
            // text-sorted list 1, 12, 15, 3.
            fx->addMark(QStringLiteral("1002"), 12, 12, 1, 1, 2);
            fx->addMark(QStringLiteral("1002"), 12, 1, 1, 1, 2);
            fx->addMark(QStringLiteral("1002"), 12, 3, 1, 1, 2);
            fx->addMark(QStringLiteral("1002"), 12, 15, 1, 1, 2);
            fx->commit();
        }

        // Student lists in an order that is not alphabetical; the lists sort them.
        m_folder->addStudents(Grade1 + QLatin1Char('-') + ClassA + QStringLiteral(".mdb"),
                    {{QStringLiteral("1003"), Khalid}, {QStringLiteral("1001"), Ahmad}, {QStringLiteral("1002"), Badr}},
                    Grade1 + QStringLiteral(" / ") + ClassA);
        // Each class list is stored as grade-class.mdb, and the whole-grade list as grade.mdb;
        // الكل in Combo2 reads the latter.
        m_folder->addStudents(Grade1 + QLatin1Char('-') + ClassB + QStringLiteral(".mdb"), {{QStringLiteral("1004"), Saad}},
                    Grade1 + QStringLiteral(" / ") + ClassB);
        m_folder->addStudents(Grade1 + QStringLiteral(".mdb"),
                    {{QStringLiteral("1003"), Khalid},
                     {QStringLiteral("1004"), Saad},
                     {QStringLiteral("1001"), Ahmad},
                     {QStringLiteral("1002"), Badr}},
                    Grade1);
        // No student list for the class of grade 2.

        GradeClassNames& names = app().gradeClassNames;
        // Index 0 holds a grade's name and indexes from 1 hold its class names. Combo2 shows the
        // class names with Form2::WholeGrade appended, so grade 2 offers only أ and the whole
        // grade.
        names.set(1, 0, Grade1);
        names.set(1, 1, ClassA);
        names.set(1, 2, ClassB);
        names.set(2, 0, Grade2);
        names.set(2, 1, ClassA);
    }

    void cleanup()
    {
        // Deletes the folder object before the next init() builds another.
        m_folder.reset();
    }

    // ------------------------------------------------------------ load

    void loadFillsTheBoxes()
    {
        // No answer is queued, so the load is expected to raise no message box.
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("ادخال المهارات غير المتقنه"));
        QCOMPARE(items(w->Combo1), QStringList({Grade1, Grade2}));
        QCOMPARE(w->Combo1->currentText(), Grade1);
        QCOMPARE(items(w->Combo2), QStringList({ClassA, ClassB, Form2::WholeGrade}));
        QCOMPARE(w->Combo2->currentText(), ClassA);
        // The students were added as 1003, 1001, 1002; the list shows them sorted, so row 0 is
        // احمد in every test below.
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid}));
        QCOMPARE(items(w->List3), QStringList({Ahmad, Badr, Khalid}));
        QCOMPARE(items(w->Combo5), QStringList({QStringLiteral("لغتي"), QStringLiteral("رياضيات")}));
        QCOMPARE(items(w->List4), items(w->Combo5));
        // subjectNumbers counts from 1 along Combo5: item 1 is لغتي with number 12 and item 2 is
        // رياضيات with number 5. t4 holds the number of the chosen subject as text, and t1 is "0"
        // while no student is chosen.
        QCOMPARE(w->subjectNumbers(1), 12.0);
        QCOMPARE(w->subjectNumbers(2), 5.0);
        QCOMPARE(w->t4, QStringLiteral("12"));
        QCOMPARE(w->t1, QStringLiteral("0"));
        QCOMPARE(w->List2->count(), 0);  // no student chosen, nothing listed
        QCOMPARE(w->gradeNumber(), 1);
        QCOMPARE(w->classNumber(), QStringLiteral("1"));

        // Term and period offer exactly 1 and 2 and take no typing.
        for (ComboBox* c : {w->Combo3, w->Combo4}) {
            QVERIFY(!c->isEditable());
            QCOMPARE(items(c), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
            QCOMPARE(c->currentText(), QStringLiteral("1"));
        }

        // Single entry at first; the later parts' controls are there.
        QVERIFY(w->List1->isVisible());
        // List3, the group list, is hidden while single entry is on, and the group save buttons
        // Command3 and Command14 stay disabled.
        QVERIFY(!w->List3->isVisible());
        QVERIFY(w->Command2[0]->isEnabled() && w->Command2[1]->isEnabled());
        QVERIFY(!w->Command3->isEnabled() && !w->Command14->isEnabled());
        QVERIFY(!w->Label11->isVisible());
        QVERIFY(!w->Frame2->isVisible());
        QCOMPARE(w->Text18->text(), QStringLiteral("38"));
        QVERIFY(w->Option1->isChecked());
        // Control arrays are found by name plus index; Text1_34 is the last of the skill boxes and
        // Command2_0 and Command2_1 are the two single-entry save buttons.
        for (const char* name : {"Text1_0", "Text1_34", "Command2_0", "Command2_1", "Command7", "Command6",
                                 "Command11", "Command1", "Command13", "List4", "Command9", "Pb1", "Text3"})
            QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void bannerSlidesIn()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        // The banner starts left of the window edge and must arrive at 0 within ten seconds. The
        // extra wait then shows that the movement stops there.
        QVERIFY(w->bannerLeft() < 0);
        QTRY_COMPARE_WITH_TIMEOUT(w->bannerLeft(), 0, 10000);
        QCOMPARE(w->Text3->x(), 0);
        QTest::qWait(100);
        QCOMPARE(w->bannerLeft(), 0);  // and stays there
    }

    void missingMinistryDatabaseKeepsTheWindowClosed()
    {
        // Without the ministry database the window must refuse to open. Its one critical message
        // is answered with the single queued OK.
        QFile::remove(m_folder->ministry);
        ScriptedDialogs dialogs;
        dialogs.answer(vbOK);
        QVERIFY(!app().showWindow(QStringLiteral("Form2")));
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).icon(), int(vbCritical));
        QVERIFY(!dialogs.calls().at(0).text.isEmpty());
    }

    // ------------------------------------------------------------ relisting

    void relistingFollowsStudentSubjectTermAndPeriod()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        clickItem(w->List1, 0);
        QCOMPARE(w->Label7->text(), Ahmad);
        QCOMPARE(w->t1, QStringLiteral("1001"));
        // Only skill 3 is listed. Skill 4 is mastered, 23 carries mark 3, 12 is in period 2, 15 is
        // in term 2, and the other 12 row belongs to subject 5.
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("3")}));

        // Each choice relists on its own: period 2 brings the row 1001, 12, 12, 1, 2, 2; term 2
        // brings skill 15; subject 5 brings its skill 12.
        chooseItem(w->Combo4, 1);  // period 2
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("12")}));
        chooseItem(w->Combo4, 0);
        chooseItem(w->Combo3, 1);  // term 2
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("15")}));
        chooseItem(w->Combo3, 0);
        chooseItem(w->Combo5, 1);  // subject 5
        QCOMPARE(w->t4, QStringLiteral("5"));
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("12")}));
        chooseItem(w->Combo5, 0);
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("3")}));

        // Sorted as text, as the list always showed them.
        clickItem(w->List1, 1);
        QCOMPARE(w->t1, QStringLiteral("1002"));
        // The list sorts its entries as text, so "12" and "15" come before "3".
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("15"),
                                               QStringLiteral("3")}));
        clickItem(w->List1, 2);
        // خالد has no stored marks, so the list is empty.
        QCOMPARE(w->List2->count(), 0);

        // Another class: no student chosen, nothing listed.
        chooseItem(w->Combo2, 1);
        // Changing the class clears the chosen student, setting t1 back to "0", rather than
        // keeping a student of another list.
        QCOMPARE(items(w->List1), QStringList({Saad}));
        QCOMPARE(w->t1, QStringLiteral("0"));
        QCOMPARE(w->List2->count(), 0);
        chooseItem(w->Combo2, 2);  // الكل: the whole grade
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid, Saad}));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void skillChoiceShowsTheLaterDescription()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        clickItem(w->List1, 1);  // بدر: 1, 12, 15, 3
        // Row 2 of 1, 12, 15, 3 is skill 15. Choosing it copies the number into the first box and
        // shows the description of the later fixture row for 15.
        clickItem(w->List2, 2);
        QCOMPARE(w->List2->Text(), QStringLiteral("15"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("15"));
        QCOMPARE(w->Text2->toPlainText(), QStringLiteral("جديدة"));
        QVERIFY(w->Label11->isVisible());  // the later row is basic
        clickItem(w->List2, 0);
        // Skill 1 has no basic flag, so Label11 hides again.
        QCOMPARE(w->Text2->toPlainText(), QStringLiteral("مهارة 1"));
        QVERIFY(!w->Label11->isVisible());
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // ------------------------------------------------------------ single entry

    void singleEntryWithEnter()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        // Rows present before the entry; the save may only append to them.
        const QStringList before = marks();
        clickItem(w->List1, 0);
        click(w->Text1[0]);
        typeFocused(QStringLiteral("12"));
        enterFocused();
        QCOMPARE(QApplication::focusWidget(), w->Text1[1]);
        typeFocused(QStringLiteral("15"));
        enterFocused();
        QCOMPARE(QApplication::focusWidget(), w->Text1[2]);
        // Enter on an empty box ends the list of skills and saves every box typed so far.
        enterFocused();  // Enter on the empty third box saves

        // The existing row of skill 12 for احمد is in period 2, so it is left alone. Period 1 gets
        // a new row with good1 2.
        QCOMPARE(marks(), before + QStringList({mark("1001", 12, 12, 1, 1, 2), mark("1001", 12, 15, 1, 1, 2)}));
        // On to the next student, whose skills are listed, boxes empty.
        QCOMPARE(w->List1->currentRow(), 1);
        // After a save the next student in List1 becomes current, the boxes are emptied and the
        // focus goes back to the first box for the next entry.
        QCOMPARE(w->t1, QStringLiteral("1002"));
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("15"),
                                               QStringLiteral("3")}));
        QVERIFY(boxesEmpty(w));
        QCOMPARE(QApplication::focusWidget(), w->Text1[0]);

        // Back to the first student: both skills are listed now.
        clickItem(w->List1, 0);
        // The new rows of 12 and 15 now join skill 3, sorted as text.
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("3")}));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void singleSaveRewritesStoredMarks_data()
    {
        QTest::addColumn<QString>("skill");
        // Command2[0] stores good1 1 and Command2[1] stores good1 2.
        QTest::addColumn<int>("button");  // 0 mastered, 1 not mastered
        // The index is the row's position in fixture insertion order: 0 is skill 3, 1 is skill 4
        // and 5 is skill 23 of احمد.
        QTest::addColumn<int>("row");     // the stored row rewritten
        QTest::addColumn<QString>("after");

        // A skill not mastered turns mastered.
        QTest::newRow("3 mastered") << "3" << 0 << 0 << mark("1001", 12, 3, 1, 1, 1);
        // A mastered skill turns not mastered again.
        QTest::newRow("4 not mastered") << "4" << 1 << 1 << mark("1001", 12, 4, 1, 1, 2);
        // A row holding another mark is rewritten, not stored twice.
        QTest::newRow("23 with mark 3") << "23" << 1 << 5 << mark("1001", 12, 23, 1, 1, 2);
    }

    void singleSaveRewritesStoredMarks()
    {
        QFETCH(QString, skill);
        QFETCH(int, button);
        QFETCH(int, row);
        QFETCH(QString, after);

        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        QStringList expected = marks();
        clickItem(w->List1, 0);
        typeInto(w->Text1[0], skill);
        click(w->Command2[button]);
        // The save must rewrite the stored row in place, with the same rowid, not delete it and
        // append a new one; otherwise the order-sensitive comparison fails.
        expected[row] = after;
        QCOMPARE(marks(), expected);

        // Selecting the student again relists; the skill appears only if its mark is now not
        // mastered.
        clickItem(w->List1, 0);
        QCOMPARE(w->List2->findItems(skill, Qt::MatchExactly).size(), button == 1 ? 1 : 0);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void skillTypedTwiceIsStoredOnce()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        const QStringList before = marks();
        clickItem(w->List1, 2);  // خالد, the last student
        // The same number typed in two boxes gives one row. Rows are stored in box order, 12 then
        // 1.
        typeInto(w->Text1[0], QStringLiteral("12"));
        typeInto(w->Text1[1], QStringLiteral("12"));
        typeInto(w->Text1[2], QStringLiteral("1"));
        click(w->Command2[1]);
        QCOMPARE(marks(), before + QStringList({mark("1003", 12, 12, 1, 1, 2), mark("1003", 12, 1, 1, 1, 2)}));
        // The last student stays current.
        QCOMPARE(w->List1->currentRow(), 2);
        QCOMPARE(w->t1, QStringLiteral("1003"));
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("1"), QStringLiteral("12")}));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void saveUsesTheChosenSubjectTermAndPeriod()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        const QStringList before = marks();
        // Subject, term and period are chosen before the student. The saved row carries 5, 2 and 2
        // instead of the defaults 12, 1 and 1.
        chooseItem(w->Combo5, 1);  // subject 5
        chooseItem(w->Combo3, 1);  // term 2
        chooseItem(w->Combo4, 1);  // period 2
        clickItem(w->List1, 0);
        typeInto(w->Text1[0], QStringLiteral("3"));
        click(w->Command2[1]);
        QCOMPARE(marks(), before + QStringList({mark("1001", 5, 3, 2, 2, 2)}));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // ------------------------------------------------------------ group entry

    void groupEntrySavesForTheCheckedStudents()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        const QStringList before = marks();
        // Check1 switches to group entry: List3 replaces List1 and the save buttons change over
        // from Command2 to Command3 and Command14.
        click(w->Check1);
        QVERIFY(w->Check1->isChecked());
        QVERIFY(w->List3->isVisible());
        QVERIFY(!w->List1->isVisible());
        QVERIFY(!w->Command2[0]->isEnabled() && !w->Command2[1]->isEnabled());
        QVERIFY(w->Command3->isEnabled() && w->Command14->isEnabled());

        // Check احمد and خالد with Enter, then type the skills.
        clickItem(w->List3, 0);
        // Enter checks the current student; the click before it only selects. Selected(i) reports
        // the check state, and here rows 0 and 2 are checked.
        QTest::keyClick(w->List3, Qt::Key_Return);
        clickItem(w->List3, 2);
        QTest::keyClick(w->List3, Qt::Key_Return);
        QVERIFY(w->List3->Selected(0) && !w->List3->Selected(1) && w->List3->Selected(2));
        click(w->Text1[0]);
        typeFocused(QStringLiteral("12"));
        enterFocused();
        QCOMPARE(QApplication::focusWidget(), w->Text1[1]);
        // An empty box here only moves the focus on; in group entry saving is left to the buttons.
        enterFocused();  // group entry: Enter on an empty box never saves
        QCOMPARE(QApplication::focusWidget(), w->Text1[2]);
        QCOMPARE(marks(), before);
        typeFocused(QStringLiteral("3"));
        // Command3 saves the typed skills, here as not mastered, for every checked student.
        click(w->Command3);

        QStringList expected = before;
        // احمد already has 12, 3, 1, 1, 2 as row 0, so only skill 12 is added for him.
        expected << mark("1001", 12, 12, 1, 1, 2);  // 3 of احمد is stored already
        expected << mark("1003", 12, 12, 1, 1, 2) << mark("1003", 12, 3, 1, 1, 2);
        QCOMPARE(marks(), expected);
        // After a group save the checks are cleared, the first student becomes current, and List2
        // shows his skills: 12 and 3.
        QCOMPARE(w->List3->checkedCount(), 0);
        QCOMPARE(w->List3->currentRow(), 0);
        QCOMPARE(w->t1, QStringLiteral("1001"));
        QCOMPARE(items(w->List2), QStringList({QStringLiteral("12"), QStringLiteral("3")}));
        QVERIFY(boxesEmpty(w));

        // All of them, as mastered: rewritten, nothing added.
        click(w->Command4);
        // Command4 checks all three students of the class.
        QCOMPARE(w->List3->checkedCount(), 3);
        typeInto(w->Text1[0], QStringLiteral("12"));
        click(w->Command14);
        // Command14 saves as mastered. The rows matched end in subject 12, skill 12, term 1,
        // period 1, not mastered, which covers the new rows of احمد and خالد and the fixture row
        // of بدر. The period-2 row of احمد ends in "|1|2|2" and stays.
        for (QString& row : expected) {
            if (row.endsWith(QLatin1String("|12|12|1|1|2")))
                row = row.left(row.size() - 1) + QLatin1Char('1');
        }
        QCOMPARE(marks(), expected);
        QCOMPARE(w->List3->checkedCount(), 0);

        // Back to single entry, carrying the current student.
        clickItem(w->List3, 1);
        // Leaving group entry carries List3's current row, 1, over to List1 and makes بدر the
        // chosen student.
        click(w->Check1);
        QVERIFY(w->List1->isVisible());
        QCOMPARE(w->List1->currentRow(), 1);
        QCOMPARE(w->t1, QStringLiteral("1002"));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // ------------------------------------------------------------ refused and failed saves

    void refusedSavesKeepTheTypedSkills_data()
    {
        QTest::addColumn<bool>("group");
        // No student chosen yet (the window has just opened): nothing may be
        // written for student "0", by Enter or by either button.
        QTest::newRow("single entry, no student") << false;
        // Group entry with nobody checked: said so, nothing saved.
        QTest::newRow("group entry, nobody checked") << true;
    }

    void refusedSavesKeepTheTypedSkills()
    {
        QFETCH(bool, group);
        ScriptedDialogs dialogs;
        // Two refusals are expected in both cases, so two OK answers are queued.
        dialogs.answer(vbOK).answer(vbOK);
        Form2* w = openForm2();
        QVERIFY(w);
        const QStringList before = marks();
        if (group) {
            click(w->Check1);
            // A click only selects; with no Enter nobody is checked, so both group buttons are
            // refused.
            clickItem(w->List3, 0);
            typeInto(w->Text1[0], QStringLiteral("12"));
            click(w->Command3);
            click(w->Command14);
        } else {
            // The window has just opened and no student is chosen, so Enter and the button are
            // both refused.
            click(w->Text1[0]);
            typeFocused(QStringLiteral("12"));
            enterFocused();
            enterFocused();  // Enter on the empty second box saves
            click(w->Command2[0]);
        }
        QCOMPARE(marks(), before);
        QCOMPARE(dialogs.calls().size(), 2);
        for (const auto& call : dialogs.calls())
            QCOMPARE(call.text, group ? Form2::NoCheckedStudentText : Form2::NoStudentText);
        // A refused save leaves the typed numbers in place.
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("12"));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void saveIsAllOrNothing_data()
    {
        QTest::addColumn<bool>("group");
        // Each value is the WHEN condition of a trigger that aborts an insert.
        QTest::addColumn<QString>("refused");  // the rows the ministry database refuses
        // Skill 15 is refused; skill 12 of the same save must not stay behind.
        QTest::newRow("single entry") << false << "NEW.mhnum = 15";
        // خالد comes last and is refused; the others' marks (one of them a
        // rewritten row) must not stay behind.
        QTest::newRow("group entry") << true << "NEW.numberh = '1003'";
    }

    void saveIsAllOrNothing()
    {
        QFETCH(bool, group);
        QFETCH(QString, refused);
        // The trigger fires only on INSERT, so a rewritten row that comes before the refused
        // insert goes back only if the whole save is undone.
        zan::sample::FixtureDb::open(m_folder->ministry)->execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON st_mrk_mharat WHEN %1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(refused));
        ScriptedDialogs dialogs;
        // A refused insert raises one critical message, answered with OK.
        dialogs.answer(vbOK);
        Form2* w = openForm2();
        QVERIFY(w);
        const QStringList before = marks();
        if (group) {
            click(w->Check1);
            click(w->Command4);
            // In the group case احمد already has a row for 23 that is rewritten, بدر already has a
            // row for 12, and خالد comes last with inserts that the trigger refuses.
            typeInto(w->Text1[0], QStringLiteral("23"));
            typeInto(w->Text1[1], QStringLiteral("12"));
            click(w->Command3);
        } else {
            // خالد with 12 then 15: the row for 12 would be written first, and then 15 is refused.
            clickItem(w->List1, 2);
            typeInto(w->Text1[0], QStringLiteral("12"));
            typeInto(w->Text1[1], QStringLiteral("15"));
            click(w->Command2[1]);
        }
        // Every row, the rewritten one included, must be back as it was before the save.
        QCOMPARE(marks(), before);
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).icon(), int(vbCritical));
        // Nothing lost: the students and the typed skills stay for another try.
        if (group)
            QCOMPARE(w->List3->checkedCount(), 3);
        else
            QCOMPARE(w->List1->currentRow(), 2);
        QVERIFY(!w->Text1[0]->text().isEmpty());
        QVERIFY(!w->Text1[1]->text().isEmpty());
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // ------------------------------------------------------------ the number check

    void numberCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");

        // 23 is registered although 2 is not: typing it is never refused
        // half-way.
        QTest::newRow("23") << "23" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("skill of another grade") << "5" << false;
        QTest::newRow("above 1000") << "1001" << false;
        // Leading zeros are accepted; 012 is checked as 12.
        QTest::newRow("leading zeros") << "012" << true;
        QTest::newRow("huge") << "99999999999999999999" << false;
    }

    // The check runs when the entry is complete: on Enter and on leaving the box.
    void numberCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);

        // Each case runs twice: ending the entry with Enter, and leaving the box by clicking
        // Text1[9].
        for (bool byEnter : {true, false}) {
            ScriptedDialogs dialogs;
            if (!accepted)
                dialogs.answer(vbOK);
            Form2* w = openForm2();
            QVERIFY(w);
            clickItem(w->List1, 0);
            // A middle box, Text1[4], shows that an accepted Enter moves the focus to the next
            // box, Text1[5], not to the first.
            click(w->Text1[4]);
            typeFocused(typed);
            QCOMPARE(dialogs.calls().size(), 0);  // nothing while typing
            QCOMPARE(w->Text1[4]->text(), typed);
            if (byEnter)
                enterFocused();
            else
                click(w->Text1[9]);
            if (accepted) {
                QCOMPARE(w->Text1[4]->text(), typed);
                QCOMPARE(QApplication::focusWidget(), byEnter ? w->Text1[5] : w->Text1[9]);
            } else {
                QCOMPARE(dialogs.calls().size(), 1);
                const auto& call = dialogs.calls().at(0);
                QCOMPARE(call.text, Form2::NotRegisteredText);
                QCOMPARE(call.title, QStringLiteral("تحذير"));
                QCOMPARE(call.icon(), int(vbCritical));
                QVERIFY(call.rightToLeft);
                QVERIFY(call.foreground());
                // A refused number is cleared, and after Enter the focus stays in the box.
                QVERIFY(w->Text1[4]->text().isEmpty());
                if (byEnter)
                    QCOMPARE(QApplication::focusWidget(), w->Text1[4]);  // stays for a new number
            }
            QVERIFY(dialogs.verifyAllAnswered());
            // Closing and then running deferred deletes removes this window, so the next round's
            // openForm2() builds a new one.
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void numberCheckFollowsTheSubject()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(vbOK);
        Form2* w = openForm2();
        QVERIFY(w);
        // In subject 5, 23 is not registered, so it is refused while 12 is accepted.
        chooseItem(w->Combo5, 1);  // subject 5 has skills 3 and 12
        clickItem(w->List1, 0);
        typeInto(w->Text1[0], QStringLiteral("12"));
        enterFocused();
        typeFocused(QStringLiteral("23"));
        enterFocused();
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("12"));
        QVERIFY(w->Text1[1]->text().isEmpty());
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void onlyDigitsAreTyped()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(vbOK).answer(vbOK);
        Form2* w = openForm2();
        QVERIFY(w);
        click(w->Text1[0]);
        // 'a' and the minus key are each refused with a message and not typed; Backspace is
        // allowed. That gives two messages and an empty box.
        typeFocused(QStringLiteral("1a"));
        QTest::keyClick(w->Text1[0], Qt::Key_Minus);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1"));
        QTest::keyClick(w->Text1[0], Qt::Key_Backspace);
        QCOMPARE(w->Text1[0]->text(), QString());
        QCOMPARE(dialogs.calls().size(), 2);
        for (const auto& call : dialogs.calls()) {
            QCOMPARE(call.text, Form2::NotDigitText);
            QVERIFY(call.title.isEmpty());
            // The digit message has no title and no icon and offers only OK, unlike the critical
            // warning for an unregistered number.
            QCOMPARE(call.icon(), 0);
            QCOMPARE(call.buttons(), int(vbOKOnly));
        }
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // ------------------------------------------------------------ the last box, empty boxes

    void enterInTheLastBox()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        const QStringList before = marks();

        // Group entry: back to the first box, nothing saved.
        click(w->Check1);
        // In group entry, Enter on the last box, Text1[34], wraps the focus to Text1[0] and saves
        // nothing.
        typeInto(w->Text1[34], QStringLiteral("12"));
        enterFocused();
        QCOMPARE(QApplication::focusWidget(), w->Text1[0]);
        QCOMPARE(marks(), before);
        click(w->Check1);

        // Single entry: the entry is complete, it saves.
        clickItem(w->List1, 2);
        // In single entry, Enter on the last box ends the entry and saves it like Enter on an
        // empty box.
        typeInto(w->Text1[34], QStringLiteral("12"));
        enterFocused();
        QCOMPARE(marks(), before + QStringList({mark("1003", 12, 12, 1, 1, 2)}));
        // خالد is the last student, so he stays current; the boxes are emptied for the next entry
        // all the same.
        QVERIFY(boxesEmpty(w));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void emptyingTheBoxes()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        clickItem(w->List1, 0);
        typeInto(w->Text1[0], QStringLiteral("12"));
        typeInto(w->Text1[7], QStringLiteral("3"));
        // Command8 empties every box and puts the focus back in the first one.
        click(w->Command8);
        QVERIFY(boxesEmpty(w));
        QCOMPARE(QApplication::focusWidget(), w->Text1[0]);

        typeInto(w->Text1[3], QStringLiteral("1"));
        // A double click on a student also empties the boxes, here the one typed into Text1[3].
        doubleClickItem(w->List1, 1);
        QVERIFY(boxesEmpty(w));
        QCOMPARE(QApplication::focusWidget(), w->Text1[0]);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // ------------------------------------------------------------ grade box

    void accessCodeOpensThePeriodTool()
    {
        int shown = 0;
        // The registered window counts how many times it is created, so the test can see whether
        // the grade box opened it.
        app().registerWindow(QStringLiteral("FormPeriodTool"), [&shown]() -> QWidget* {
            ++shown;
            auto* tool = new QWidget;
            tool->setObjectName(QStringLiteral("FormPeriodTool"));
            return tool;
        });
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        clickItem(w->List1, 1);
        QLineEdit* edit = w->Combo1->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QStringLiteral("59"));
        // Typing only the first two characters opens nothing. The third character completes the
        // entry and opens the window once, while the grade and class lists and the chosen student
        // stay as they were.
        QCOMPARE(shown, 0);
        QTest::keyClicks(edit, QStringLiteral("3"));
        QCOMPARE(shown, 1);
        QVERIFY(app().loadedWindow(QStringLiteral("FormPeriodTool")));
        // The lists are left as they were.
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid}));
        QCOMPARE(items(w->Combo2), QStringList({ClassA, ClassB, Form2::WholeGrade}));
        QCOMPARE(w->t1, QStringLiteral("1002"));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void typingAGradeNameDoesNotReload()
    {
        ScriptedDialogs dialogs;
        Form2* w = openForm2();
        QVERIFY(w);
        QLineEdit* edit = w->Combo1->lineEdit();
        edit->setFocus();
        edit->selectAll();
        // A grade name typed in the editable grade box, even followed by Enter and leaving the
        // box, keeps grade 1's classes and students. Only choosing an item from the list reloads
        // them.
        typeText(edit, Grade2);
        QTest::keyClick(edit, Qt::Key_Return);
        click(w->Text1[0]);
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid}));
        QCOMPARE(items(w->Combo2), QStringList({ClassA, ClassB, Form2::WholeGrade}));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void gradeWithoutStudentListSaysSo()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(vbOK);
        Form2* w = openForm2();
        QVERIFY(w);
        clickItem(w->List1, 0);
        // Choosing grade 2 reloads everything. Its class has no student list, so a critical
        // message follows; List1 stays empty, no student is chosen, and only grade 2's subject 12
        // is offered.
        chooseItem(w->Combo1, 1);  // الثاني: its class has no student list
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).icon(), int(vbCritical));
        QCOMPARE(w->List1->count(), 0);
        QCOMPARE(items(w->Combo2), QStringList({ClassA, Form2::WholeGrade}));
        QCOMPARE(items(w->Combo5), QStringList({QStringLiteral("لغتي")}));
        QCOMPARE(w->gradeNumber(), 2);
        QCOMPARE(w->t1, QStringLiteral("0"));
        QCOMPARE(w->List2->count(), 0);

        // And back.
        chooseItem(w->Combo1, 0);
        // Choosing grade 1 again brings its students back from the class file.
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid}));
        QVERIFY(dialogs.verifyAllAnswered());
    }
};

ZAN_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
