// The evaluation-period tool driven as the school's administrator uses it:
// a fixture ministry database with marks in some periods, the term and
// period typed or chosen in the boxes, the buttons pressed, the questions
// answered by the scripted dialog service; the marks read back from
// st_mrk_mharat.
#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"
#include "program_main.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "skills/FormPeriodTool.h"
#include "skills/periodtool.h"
#include "skills/windows.h"
#include "widget_rows.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zan;
using zan::skills::FormPeriodTool;
using namespace zan::win;
using zan::test::ScriptedDialogs;

namespace {

const QString Second = QStringLiteral("الفترة الثانية");
const QString Third = QStringLiteral("الفترة الثالثة");
const QString Fourth = QStringLiteral("الفترة الرابعة");

// Expected text of Command2, the pre-fill button, for a next-period name; the blanks at both ends
// are part of the compared text, so a form that trims its captions fails the QCOMPARE.
QString prefillCaption(const QString& name)
{
    return QStringLiteral(" إصلاح ") + name + QStringLiteral(" إلى متقنين ");
}

// Expected text of Command1, the clearing button; it starts with a blank and ends with the period
// name, with no blank after it.
QString clearCaption(const QString& name)
{
    return QStringLiteral(" إزالة جميع المهارات المسجلة في معارف في ") + name;
}

}  // namespace

// Each slot gets a fresh temporary program folder, a freshly written ministry database and a reset
// App from init, so rows written or deleted by one slot are never seen by the next.
class TestPeriodTool : public QObject {
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so the folder and the database file inside it last
    // for one slot only.
    QTemporaryDir* m_dir = nullptr;
    // Path of the first database written by writeEmptyMinistrySystem; tests read and change it
    // directly, while the form opens it through the settings set in init.
    QString m_ministry;

    // The marks of one period in table order, "numberh|madnum|mhnum|good1".
    QStringList marks(int term, int period) const
    {
        QStringList out;
        auto db = zan::db::Database::open(m_ministry);
        // Term and period are bound as parameters. ORDER BY rowid gives insertion order, so
        // comparing two lists also checks the order in which the form wrote its rows.
        auto rs = db->openRecordset(
            QStringLiteral("SELECT * FROM st_mrk_mharat WHERE fderasi = ? AND ffatrah = ? ORDER BY rowid"),
            {term, period});
        // One entry per row, such as "1001|12|3|2" for student 1001, subject 12, skill 3, mark 2.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(rs->field(QStringLiteral("numberh")).toText(), rs->field(QStringLiteral("madnum")).toText(),
                            rs->field(QStringLiteral("mhnum")).toText(), rs->field(QStringLiteral("good1")).toText());
        return out;
    }

    // Runs raw SQL on the ministry database, used to add extra rows or triggers before the form is
    // opened.
    void execute(const QString& sql)
    {
        auto db = zan::db::Database::open(m_ministry);
        db->execute(sql);
    }

    FormPeriodTool* open()
    {
        // qobject_cast yields null when showWindow returns no FormPeriodTool, as in
        // missingMinistryDatabase, so callers QVERIFY the result. Failing to become active only
        // warns, and the test then fails at its own checks.
        auto* w = qobject_cast<FormPeriodTool*>(app().showWindow(QStringLiteral("FormPeriodTool")));
        if (w && !QTest::qWaitForWindowActive(w))
            qWarning("the period tool did not become active");
        return w;
    }

    // Types a box's whole text anew, key by key, as a person replacing it.
    static void typeInto(ComboBox* box, const QString& text)
    {
        QLineEdit* edit = box->lineEdit();
        // Clicking, selecting all and pressing Backspace empties the box first, so the form also
        // sees the empty text before the new characters arrive one at a time.
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (QChar c : text)  // Arabic letters too
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Confirms that the box holds exactly what was typed, including a leading blank.
        QCOMPARE(box->currentText(), text);
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        // Registered once for the whole run, before any slot asks showWindow for the form by name.
        zan::skills::registerWindows(app());
    }

    void init()
    {
        // Reset before the new folder and settings are set, so they are set on a fresh App.
        App::reset();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        setProgramFolder(m_dir->path());
        const auto system =
            zan::sample::writeEmptyMinistrySystem(m_dir->path(), {{QStringLiteral("مدرسة"), QStringLiteral("B")}});
        // value(0) gives an empty string if the system lists no database, and the fixture open
        // below would then fail.
        m_ministry = system.databases.value(0);
        {
            auto fx = zan::sample::FixtureDb::open(m_ministry);
            // One transaction for all 46 inserts.
            fx->begin();
            // Term 1, period 2: 40 skills not mastered (ten students, four
            // skills each) and three mastered.
            for (int s = 0; s < 10; ++s)
                for (int k = 1; k <= 4; ++k)
                    fx->addMark(QString::number(1001 + s), k % 2 ? 12 : 5, k * 3, 1, 2, 2);
            // Arguments are student, subject, skill, term, period, mark. These three mark-1 rows
            // bring period (1, 2) to 43 rows, but only the 40 mark-2 rows are pre-filled.
            fx->addMark(QStringLiteral("1001"), 12, 30, 1, 2, 1);
            fx->addMark(QStringLiteral("1002"), 12, 30, 1, 2, 1);
            fx->addMark(QStringLiteral("1003"), 5, 31, 1, 2, 1);
            // Term 1, period 1 and term 2, period 2.
            fx->addMark(QStringLiteral("1001"), 12, 3, 1, 1, 2);
            fx->addMark(QStringLiteral("1001"), 12, 4, 1, 1, 1);
            fx->addMark(QStringLiteral("1005"), 5, 9, 2, 2, 2);
            fx->commit();
        }
        // This setting differs from the one in missingMinistryDatabase, which fails to open, only
        // in its file name; the padding with blanks to MinistryDbPathWidth must not stop the form
        // from finding mbaref.mdb.
        app().appSettings.ministryDbPath =
            QStringLiteral("C:\\MAAR95\\mbaref.mdb").leftJustified(AppSettings::MinistryDbPathWidth);
        // The school was written with the letter "B"; this setting gives it in lower case.
        app().appSettings.schoolLetter = QStringLiteral("b");
    }

    void cleanup()
    {
        // The App is reset and the path released before the temporary folder that holds the
        // database is deleted. m_dir is nulled so that it is never deleted twice.
        App::reset();
        zan::db::Database::release(m_ministry);
        delete m_dir;
        m_dir = nullptr;
    }

    // ------------------------------------------------------------ the next-period rule

    void nextPeriodOf_data()
    {
        // Term and period are doubles so that fractional input such as 1.5 can be passed.
        QTest::addColumn<double>("term");
        QTest::addColumn<double>("period");
        QTest::addColumn<int>("nextTerm");  // 0: none
        QTest::addColumn<int>("nextPeriod");
        QTest::addColumn<QString>("name");
        QTest::newRow("1, 1") << 1.0 << 1.0 << 1 << 2 << Second;
        QTest::newRow("1, 2") << 1.0 << 2.0 << 2 << 1 << Third;
        QTest::newRow("2, 1") << 2.0 << 1.0 << 2 << 2 << Fourth;
        // The year has two terms of two periods, so (2, 2) has no successor; out-of-range and
        // fractional inputs give no successor either.
        QTest::newRow("2, 2: the last of the year") << 2.0 << 2.0 << 0 << 0 << QString();
        QTest::newRow("0, 1") << 0.0 << 1.0 << 0 << 0 << QString();
        QTest::newRow("1, 3") << 1.0 << 3.0 << 0 << 0 << QString();
        QTest::newRow("3, 1") << 3.0 << 1.0 << 0 << 0 << QString();
        QTest::newRow("1.5, 1") << 1.5 << 1.0 << 0 << 0 << QString();
    }

    void nextPeriodOf()
    {
        QFETCH(double, term);
        QFETCH(double, period);
        QFETCH(int, nextTerm);
        QFETCH(int, nextPeriod);
        QFETCH(QString, name);
        const auto next = zan::skills::nextPeriod(term, period);
        // A nextTerm of 0 in the data means that nextPeriod must return an empty optional.
        QCOMPARE(next.has_value(), nextTerm != 0);
        if (next) {
            QCOMPARE(next->term, nextTerm);
            QCOMPARE(next->period, nextPeriod);
            QCOMPARE(next->name, name);
        }
    }

    void opensOnTheFirstPeriod()
    {
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        // The layout stays left to right, although the texts are Arabic.
        QCOMPARE(w->windowTitle(), FormPeriodTool::Caption);
        QCOMPARE(w->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(w->Label3->text(), QStringLiteral("اختر آخر فترة تم رصدها بشرط عدم إسناده الفترة التالية"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("1"));
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("1"));
        // The term box offers only 1 and 2, while typing can still put any text in it.
        QCOMPARE(zan::test::items(w->Combo1), (QStringList{"1", "2"}));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        // With (1, 1) in the boxes, the next period is (1, 2), so both captions name the second
        // period.
        QCOMPARE(w->Command2->text(), prefillCaption(Second));
        QCOMPARE(w->Command1->text(), clearCaption(Second));
        QCOMPARE(w->nextTerm(), 1);
        QCOMPARE(w->nextPeriod(), 2);

        // Closing unloads it; the next showing starts with term 1, period 1 again.
        typeInto(w->Combo1, QStringLiteral("2"));
        // Typing 2 into Combo1 gives (2, 1), whose next period is the fourth.
        QCOMPARE(w->nextName(), Fourth);
        QPointer<FormPeriodTool> closed(w);
        w->close();
        // QTRY_VERIFY lets the event loop run until the QPointer goes null, so the form must be
        // deleted on close, not merely hidden, for the next open() to build it anew with term 1.
        QTRY_VERIFY(closed.isNull());
        w = open();
        QVERIFY(w);
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("1"));
        QCOMPARE(w->nextName(), Second);
        // Opening, typing and closing show no message box.
        QVERIFY(dialogs.calls().isEmpty());
    }

    // The boxes typed into as a person does; the buttons follow every key.
    void boxesSetTheButtons_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("name");  // named by the captions
        QTest::newRow("1, 2") << "1" << "2" << true << Third;
        QTest::newRow("2, 1") << "2" << "1" << true << Fourth;
        // No next period: the captions still name the last one computed, the
        // period after (2, 1) that the boxes passed through while typed.
        QTest::newRow("2, 2") << "2" << "2" << false << Fourth;
        // Term 3 never has a next period, so the captions keep the name computed for (1, 1) when
        // the form opened.
        QTest::newRow("3, 1") << "3" << "1" << false << Second;
        QTest::newRow("a letter") << QStringLiteral("ب") << "1" << false << Second;
        QTest::newRow("empty term") << "" << "1" << false << Second;
        QTest::newRow("1.5, 1") << "1.5" << "1" << false << Second;
        // A blank before the term is accepted: " 1" with period 2 counts as (1, 2).
        QTest::newRow("leading blank") << " 1" << "2" << true << Third;
    }

    void boxesSetTheButtons()
    {
        QFETCH(QString, term);
        QFETCH(QString, period);
        QFETCH(bool, enabled);
        QFETCH(QString, name);
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        typeInto(w->Combo1, term);
        typeInto(w->Combo2, period);
        QCOMPARE(w->Command1->isEnabled(), enabled);
        QCOMPARE(w->Command2->isEnabled(), enabled);
        QCOMPARE(w->Command2->text(), prefillCaption(name));
        QCOMPARE(w->Command1->text(), clearCaption(name));
        QCOMPARE(w->nextName(), name);
        QVERIFY(dialogs.calls().isEmpty());
    }

    // A choice from a box's list runs the rule as typing does.
    void choiceFromTheList()
    {
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        w->Combo2->setFocus();
        // Down moves Combo2 from "1" to "2", giving (1, 2), whose next period is the third.
        QTest::keyClick(w->Combo2, Qt::Key_Down);
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("2"));
        QCOMPARE(w->nextName(), Third);
        w->Combo1->setFocus();
        // Combo1 moves to "2", giving (2, 2): the buttons turn off, and the caption keeps the
        // third period's name.
        QTest::keyClick(w->Combo1, Qt::Key_Down);
        QVERIFY(!w->Command2->isEnabled());
        QCOMPARE(w->Command2->text(), prefillCaption(Third));
    }

    // ------------------------------------------------------------ clearing

    void clearingAsksThenRemovesThePeriod()
    {
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        // The boxes hold (1, 1): the next period (1, 2) holds 43 marks.
        const QStringList first = marks(1, 1), fourth = marks(2, 2);
        // A No answer means that exactly one question is asked, that the row count 43 appears in
        // it, and that all 43 rows stay.
        dialogs.answer(vbNo);
        click(w->Command1);
        QCOMPARE(dialogs.calls().size(), 1);
        const DialogCall asked = dialogs.calls().at(0);
        QCOMPARE(asked.title, QStringLiteral("تنبيه"));
        QCOMPARE(asked.buttons(), int(vbYesNo));
        QCOMPARE(asked.defaultButton(), 1);  // No
        QVERIFY(asked.text.contains(Second));
        QVERIFY(asked.text.contains(QStringLiteral("43")));
        QCOMPARE(marks(1, 2).size(), 43);

        // Answers are queued in order: Yes to the question, then OK to the message that follows.
        dialogs.answer(vbYes).answer(vbOK);
        click(w->Command1);
        QCOMPARE(marks(1, 2), QStringList());
        QCOMPARE(marks(1, 1), first);
        QCOMPARE(marks(2, 2), fourth);
        const DialogCall done = dialogs.calls().last();
        QCOMPARE(done.text, QStringLiteral(" تم مسح جميع المهارات في ") + Second);
        QCOMPARE(done.title, QStringLiteral("تنبيه"));
        // Icon 0 means a plain message with no icon; the message is also set right to left.
        QCOMPARE(done.icon(), 0);
        QVERIFY(done.rightToLeft);

        // Nothing left: it says so and asks nothing.
        dialogs.answer(vbOK);
        click(w->Command1);
        QCOMPARE(dialogs.calls().last().text, QStringLiteral(" لا توجد مهارات مسجلة في معارف في ") + Second);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // Clearing (2, 1) while the boxes hold (1, 2): the whole period, both marks.
    void clearingTheThirdPeriod()
    {
        // Two rows in (2, 1), added before the form opens; typing period 2 makes (2, 1) the next
        // period, and the question counts these 2 rows.
        execute(QStringLiteral("INSERT INTO st_mrk_mharat (numberh, madnum, mhnum, fderasi, ffatrah, good1) VALUES "
                               "('1001', 12, 3, 2, 1, 2), ('1002', 5, 6, 2, 1, 1)"));
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        typeInto(w->Combo2, QStringLiteral("2"));
        dialogs.answer(vbYes).answer(vbOK);
        click(w->Command1);
        QVERIFY(dialogs.calls().at(0).text.contains(QStringLiteral("وعددها 2 مهارة")));
        QCOMPARE(marks(2, 1), QStringList());
        // Clearing the third period leaves the 43 rows of (1, 2), the period shown in the boxes,
        // untouched.
        QCOMPARE(marks(1, 2).size(), 43);
    }

    // A clearing the database refuses half-way removes nothing.
    void failedClearingRemovesNothing()
    {
        // Student 1007's rows were inserted after those of 1001 to 1006, so the delete fails
        // part-way through the period. Since all 43 rows stay afterwards, the rows already removed
        // must come back too.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON st_mrk_mharat WHEN OLD.numberh = '1007' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        dialogs.answer(vbYes).answer(vbOK);
        click(w->Command1);
        QCOMPARE(marks(1, 2).size(), 43);
        QCOMPARE(dialogs.calls().size(), 2);
        QVERIFY(dialogs.calls().at(1).text.contains(QStringLiteral("لم يتم مسح المهارات في ") + Second));
        // The second call is the failure message, shown with the critical icon; no success message
        // follows.
        QCOMPARE(dialogs.calls().at(1).icon(), int(vbCritical));
    }

    // ------------------------------------------------------------ pre-filling

    void prefillCopiesAsMastered()
    {
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        // (1, 2) is in the boxes, so the next period (2, 1) is the target, and it starts empty.
        typeInto(w->Combo2, QStringLiteral("2"));  // (1, 2): the next period is (2, 1)
        QStringList expected;
        for (const QString& m : marks(1, 2))
            if (m.endsWith(QStringLiteral("|2")))
                expected << m.chopped(1) + u'1';
        QCOMPARE(expected.size(), 40);
        // The source period and the other periods must come out unchanged.
        const QStringList others = marks(1, 2) + marks(1, 1) + marks(2, 2);

        dialogs.answer(vbOK);
        click(w->Command2);
        QCOMPARE(marks(2, 1), expected);
        QCOMPARE(marks(1, 2) + marks(1, 1) + marks(2, 2), others);
        // The bar counts copied rows: 40 of 40 when done.
        QCOMPARE(w->bar->maximum(), 40);
        QCOMPARE(w->bar->value(), 40);
        const DialogCall done = dialogs.calls().last();
        QCOMPARE(done.text, QStringLiteral(" تم إصلاح المهارات إلى متقنين في ") + Third +
                                QStringLiteral(" في معارف ويلزم إسنادها "));
        QCOMPARE(done.title, QStringLiteral("تنبيه"));
        QCOMPARE(done.icon(), 0);

        // A second press finds the next period no longer empty.
        dialogs.answer(vbOK);
        click(w->Command2);
        QCOMPARE(dialogs.calls().last().text,
                 QStringLiteral(" يستخدم البرنامج قبل إسناد ") + Third + QStringLiteral(" في معارف "));
        QCOMPARE(marks(2, 1), expected);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // The next period already holds a mark of its own: nothing is written.
    void prefillIntoAPeriodInUse()
    {
        // One row for a student outside the copied set is enough to make the whole period count as
        // in use.
        execute(QStringLiteral("INSERT INTO st_mrk_mharat (numberh, madnum, mhnum, fderasi, ffatrah, good1) VALUES "
                               "('1009', 5, 6, 2, 1, 2)"));
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        typeInto(w->Combo2, QStringLiteral("2"));
        dialogs.answer(vbOK);
        click(w->Command2);
        QCOMPARE(dialogs.calls().last().text,
                 QStringLiteral(" يستخدم البرنامج قبل إسناد ") + Third + QStringLiteral(" في معارف "));
        QCOMPARE(marks(2, 1), QStringList{QStringLiteral("1009|5|6|2")});
    }

    // (2, 1) holds no skill not mastered: nothing to copy into (2, 2).
    void prefillWithNothingToCopy()
    {
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        // Term 2 gives (2, 1) as the source, which is empty, and (2, 2) as the target. Although
        // the target already holds a row, the nothing-to-copy message is the one shown, and that
        // row stays as it was.
        typeInto(w->Combo1, QStringLiteral("2"));
        dialogs.answer(vbOK);
        click(w->Command2);
        QCOMPARE(dialogs.calls().last().text, QStringLiteral(" لايوجد مهارات ") + Fourth);
        QCOMPARE(marks(2, 2), QStringList{QStringLiteral("1005|5|9|2")});
    }

    // A pre-fill the database refuses half-way leaves the period empty, so
    // that it can be run again.
    void failedPrefillWritesNothing()
    {
        // Student 1006's rows come after those of 1001 to 1005, so the copy fails part-way; (2, 1)
        // must still be empty afterwards.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON st_mrk_mharat WHEN NEW.numberh = '1006' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        ScriptedDialogs dialogs;
        FormPeriodTool* w = open();
        QVERIFY(w);
        typeInto(w->Combo2, QStringLiteral("2"));
        dialogs.answer(vbOK);
        click(w->Command2);
        QCOMPARE(marks(2, 1), QStringList());
        // Only the failure message appears; pre-filling asks no question first.
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls().at(0).text.contains(QStringLiteral("لم يتم إصلاح ") + Third));
        // The bar goes back to 0 after the failure.
        QCOMPARE(w->bar->value(), 0);

        // With the trigger dropped, a second press copies all 40 rows, so the failed run left
        // nothing behind that makes (2, 1) count as in use.
        execute(QStringLiteral("DROP TRIGGER refuse"));
        dialogs.answer(vbOK);
        click(w->Command2);
        QCOMPARE(marks(2, 1).size(), 40);
    }

    // A ministry database that cannot be opened: told, and the window does
    // not open.
    void missingMinistryDatabase()
    {
        // No padding here; the file does not exist in the program folder.
        app().appSettings.ministryDbPath = QStringLiteral("C:\\MAAR95\\nothere.mdb");
        ScriptedDialogs dialogs;
        dialogs.answer(vbOK);
        // The only queued answer is the OK to the error message, which must name the file, in any
        // letter case.
        QVERIFY(!app().showWindow(QStringLiteral("FormPeriodTool")));
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls().at(0).text.contains(QStringLiteral("nothere.mdb"), Qt::CaseInsensitive));
    }
};

// These slots show and activate windows, so they need a GUI application rather than the GUI-less
// main of the other skills tests.
ZAN_TEST_MAIN(TestPeriodTool)
#include "tst_periodtool.moc"
