// The skill entry window in the whole program: a sample school started,
// its working databases rebuilt from the main window, the window opened from
// the toolbar icon, and a mark saved into the sample ministry database.
#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "platform/db/db.h"
#include "skills/Form2.h"
#include "skills/windows.h"

#include <QPushButton>
#include <QtTest>

#include <algorithm>

#include "program_main.h"
#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"

using namespace zan;
using zan::skills::Form2;
using zan::test::SampleSchool;
using zan::test::ScriptedDialogs;

class TestForm2School : public QObject {
    Q_OBJECT

private slots:
    void savesIntoTheSampleSchool()
    {
        SampleSchool school;
        // Set before open() so the rebuilt school has the two mark periods {1, 1} and {1, 2}; the
        // mark queries below all filter on fderasi = 1 and ffatrah = 1.
        school.options.schools[0].markPeriods = {{1, 1}, {1, 2}};
        // Registered before the main window opens, so that clicking Image88 gives a window that
        // app().loadedWindow can return under the name "Form2".
        zan::skills::registerWindows(app());
        // Message boxes shown during the test go through this object; verifyAllAnswered() at the
        // end must hold.
        ScriptedDialogs dialogs;
        QVERIFY(school.open());  // the main window open, the school rebuilt

        QTest::mouseClick(school.main->Image88, Qt::LeftButton);
        auto* w = qobject_cast<Form2*>(app().loadedWindow(QStringLiteral("Form2")));
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // The window starts on grade 1 and its first class, named through app().gradeClassNames.
        QCOMPARE(w->Combo1->currentText(), app().gradeClassNames.grade(1));
        QCOMPARE(w->Combo2->currentText(), app().gradeClassNames.get(1, 1));
        QCOMPARE(w->List1->count(), 3);  // the students of the first class, from its rebuilt list
        QVERIFY(w->subjectCount() > 0);

        // Every student and subject: the relisting is the ministry's own rows.
        w->activateWindow();
        // The key presses on Combo5 below reach it only through the active window, so activation
        // is awaited first.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The first configured database is the ministry database; reading it directly gives the
        // rows the window's lists are checked against.
        auto ministry = db::Database::open(school.system.databases.value(0));
        int listedSome = 0;
        // Combo5 is moved by Up and Down keys rather than setCurrentIndex, so the window reacts as
        // it would to a user's choice; for example, going from index 0 to k = 2 takes two Down
        // presses.
        for (int k = 0; k < w->subjectCount(); ++k) {
            w->Combo5->setFocus();
            while (w->Combo5->currentIndex() < k)
                QTest::keyClick(w->Combo5, Qt::Key_Down);
            while (w->Combo5->currentIndex() > k)
                QTest::keyClick(w->Combo5, Qt::Key_Up);
            for (int i = 0; i < w->List1->count(); ++i) {
                // Clicking the centre of item i's rectangle selects that student, and t1 then
                // holds the number used as numberh in the query.
                QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                                  w->List1->visualItemRect(w->List1->item(i)).center());
                QVERIFY(w->t1 != QStringLiteral("0"));
                QStringList expected;
                auto rs = ministry->openRecordset(
                    QStringLiteral("SELECT mhnum FROM st_mrk_mharat WHERE numberh = ? AND madnum = ? AND fderasi = 1 "
                                   "AND ffatrah = 1 AND good1 = 2"),
                    {w->t1, w->subjectNumbers(k + 1)});
                for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                    expected << rs->field(0).toText();
                // The expected rows are put in ListBox::lessThan order, so the comparison passes
                // only when List2 holds its items in that same order.
                std::sort(expected.begin(), expected.end(), ListBox::lessThan);
                QStringList listed;
                for (int j = 0; j < w->List2->count(); ++j)
                    listed << w->List2->List(j);
                QCOMPARE(listed, expected);
                // Counts the students who showed at least one skill; the check after the loop
                // makes sure the comparisons were not all between two empty lists.
                listedSome += listed.isEmpty() ? 0 : 1;
            }
        }
        QVERIFY(listedSome > 0);

        // The first student and subject again.
        QTest::keyClick(w->Combo5, Qt::Key_Home);
        // Home brings Combo5 back to the first subject before the first student is clicked again.
        QCOMPARE(w->Combo5->currentIndex(), 0);
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                          w->List1->visualItemRect(w->List1->item(0)).center());
        const QString student = w->t1;
        const double subject = w->subjectNumbers(1);

        // A registered skill the student has no mark for, saved as not mastered.
        const db::Value skill = ministry->scalar(
            QStringLiteral("SELECT mhnum FROM mad_mhar WHERE alsaf = 1 AND madnum = ? AND mhnum NOT IN "
                           "(SELECT mhnum FROM st_mrk_mharat WHERE numberh = ? AND madnum = ? AND fderasi = 1 "
                           "AND ffatrah = 1) ORDER BY mhnum"),
            {subject, student, subject});
        // The skill must have no mark yet for this student, term and period, so that saving it
        // adds a row instead of changing an existing one.
        QVERIFY(!skill.isNull());
        const qint64 before = ministry->scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat")).toInt();
        QTest::mouseClick(w->Text1[0], Qt::LeftButton);
        // The skill number is typed into the first Text1 box, and Command2[1] saves it; the checks
        // after the click expect exactly one new row, with good1 = 2.
        QTest::keyClicks(w->Text1[0], skill.toText());
        QTest::mouseClick(w->Command2[1], Qt::LeftButton);
        QCOMPARE(ministry->scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat")).toInt(), before + 1);
        QCOMPARE(ministry
                     ->scalar(QStringLiteral("SELECT good1 FROM st_mrk_mharat WHERE numberh = ? AND madnum = ? AND "
                                             "mhnum = ? AND fderasi = 1 AND ffatrah = 1"),
                              {student, subject, skill})
                     .toInt(),
                 qint64(2));
        // After the save, the student list has moved on to its second row.
        QCOMPARE(w->List1->currentRow(), 1);
        QVERIFY(dialogs.verifyAllAnswered());
    }
};

ZAN_TEST_MAIN(TestForm2School)
#include "tst_form2_school.moc"
