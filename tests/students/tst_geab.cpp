// The daily absence register driven as the school's clerk uses it, on a
// small ministry database: choices made, check boxes clicked, options and
// reasons picked, questions answered by the scripted dialog service, and
// st_gheyab read back after each click; then the absentee call sheet read
// back from its .docx.
#include "absencefixture.h"
#include "docx.h"
#include "scripted_dialogs.h"
#include "students/geab.h"
#include "students/geab2.h"
#include "students/windows.h"
#include "widget_rows.h"

#include "core/form44.h"
#include "platform/win/calendar.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace zan;
using namespace zan::test;
using zan::students::geab;
using zan::win::vbNo;
using zan::win::vbOK;
using zan::win::vbYes;

namespace {

// Grade and class names exactly as the window's combos list them for the fixture's data; the scope
// tests compare whole item lists against these.
const QString Grade1 = QStringLiteral("الاول");
const QString Grade2 = QStringLiteral("الثاني");
const QString ClassA = QStringLiteral("أ");
const QString ClassB = QStringLiteral("ب");
// Day names as the day combo lists them; Monday already holds a stored absence for Badr in the
// fixture, while Sunday of week 2 starts with none for the students marked here.
const QString Sunday = QStringLiteral("الاحد");
const QString Monday = QStringLiteral("الاثنين");

}  // namespace

// Each test function gets a new AbsenceFixture from init() and loses it in cleanup(), so rows
// written, updated, deleted or dropped in one test never reach the next.
class TestGeab : public QObject {
    Q_OBJECT

private:
    // Owned by the test object; rebuilt before every test and reset after it, which also ends its
    // database and shell state.
    std::unique_ptr<AbsenceFixture> m_fx;

    // The window is looked up by its registered name "geab"; showWindow can return null, as
    // missingTableKeepsTheWindowClosed expects, and that null comes straight back so callers can
    // QVERIFY it. A window that never gets exposed only logs a warning and is still returned.
    geab* open()
    {
        auto* w = qobject_cast<geab*>(app().showWindow(QStringLiteral("geab")));
        if (w && !QTest::qWaitForWindowExposed(w))
            qWarning("the daily register was not shown");
        return w;
    }

    // Term, week and day chosen as a person does, in this order.
    static void chooseDay(geab* w, const QString& term, const QString& week, const QString& day)
    {
        // The order matters: the week combo stays disabled until a term is chosen, and the day
        // combo until a week with stored dates is chosen.
        choose(w->ComboR1, term);
        choose(w->ComboR2, week);
        choose(w->Combo3, day);
    }

    // Joins the three date boxes with '/'; when all three are empty the result is "//", which the
    // tests read as a cleared date.
    static QString date(const geab* w)
    {
        return w->Text1->text() + '/' + w->Text2->text() + '/' + w->Text3->text();
    }

private slots:
    // Registers the window types once before any test runs; init() registers them again each time
    // it has built a new fixture.
    void initTestCase()
    {
        zan::students::registerWindows(app());
    }

    void init()
    {
        // The fixture is built before the windows are registered again, so every test starts from
        // its seven absence rows.
        m_fx = std::make_unique<AbsenceFixture>();
        zan::students::registerWindows(app());
    }

    void cleanup()
    {
        m_fx.reset();
    }

    // ------------------------------------------------------------ load

    void loadShowsTheFirstClass()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        QVERIFY(w);
        // The caption is a fixed text, two spaces, a dash, two spaces, then the fixture's school
        // name.
        QCOMPARE(w->windowTitle(), QStringLiteral("الغياب اليومي  -  ") + SchoolName);
        // A grade without classes is left out.
        QCOMPARE(items(w->Combo1), QStringList({Grade1, Grade2, QStringLiteral("كل المدرسة")}));
        QCOMPARE(items(w->Combo2), QStringList({ClassA, ClassB, QStringLiteral("جميع الفصول")}));
        // Sorted by name; the withdrawn namesake is not listed; two rows of one name.
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid, Saad, Saad}));
        QVERIFY(checkedRows(w->List1).isEmpty());
        // Index -1 means no term is chosen yet; until one is, the week, day, kind options, call
        // sheet button and row control all stay disabled.
        QCOMPARE(w->ComboR1->currentIndex(), -1);
        QVERIFY(!w->ComboR2->isEnabled());
        QVERIFY(!w->Combo3->isEnabled());
        QVERIFY(!w->Option1->isEnabled());
        QVERIFY(!w->Command5->isEnabled());
        QVERIFY(!w->HS->isEnabled());
        // The rows-per-sheet control starts at 36 and Text18 mirrors its value; callSheetPages
        // moves it to split the call sheet.
        QCOMPARE(w->HS->value(), 36);
        QCOMPARE(w->Text18->text(), QStringLiteral("36"));
        // Hint text held in the search box itself; the search test shows that clicking the box
        // empties it.
        QCOMPARE(w->Text4->text(), QStringLiteral("اكتب اسم طالب للبحث عنه"));
        // The register works in the Hijri calendar from now on; nothing but a
        // new run turns it back.
        QCOMPARE(zan::win::calendarKind(), zan::win::CalendarKind::Hijri);
        w->close();
        QCOMPARE(zan::win::calendarKind(), zan::win::CalendarKind::Hijri);
        App::reset();
        QCOMPARE(zan::win::calendarKind(), zan::win::CalendarKind::Gregorian);
    }

    void scopes()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        // Class B of the first grade holds only Majed; choosing "all classes" joins class A's rows
        // and then class B's.
        choose(w->Combo2, ClassB);
        QCOMPARE(items(w->List1), QStringList({Majed}));
        choose(w->Combo2, QStringLiteral("جميع الفصول"));
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid, Saad, Saad, Majed}));
        // Changing the grade rebuilds the class combo from that grade's classes; grade 2 has class
        // A only, so one class plus the "all classes" entry.
        choose(w->Combo1, Grade2);
        QCOMPARE(items(w->Combo2), QStringList({ClassA, QStringLiteral("جميع الفصول")}));
        QCOMPARE(items(w->List1), QStringList({Yaser}));
        // The whole-school choice disables the class combo and lists every grade in grade order.
        choose(w->Combo1, QStringLiteral("كل المدرسة"));
        QVERIFY(!w->Combo2->isEnabled());
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid, Saad, Saad, Majed, Yaser}));
    }

    // ------------------------------------------------------------ weeks and dates

    void weekCaptionsAndDayChoice()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        choose(w->ComboR1, "1");
        // Term 1 offers four weeks; choosing the term enables the week combo but not the day combo
        // yet.
        QCOMPARE(items(w->ComboR2), QStringList({"1", "2", "3", "4"}));
        QVERIFY(w->ComboR2->isEnabled());
        QVERIFY(!w->Combo3->isEnabled());
        // Week 3 has no stored dates, so the caption turns into a warning and no day can be
        // chosen.
        choose(w->ComboR2, "3");
        QCOMPARE(w->windowTitle(), QStringLiteral(" لم تسجل تاريخ هذا الاسبوع فى معارف "));
        QVERIFY(!w->Combo3->isEnabled());
        choose(w->ComboR2, "2");
        // With week 2 the caption shows its first and last dates, and the days Saturday to
        // Wednesday become choosable, so Saturday is 28/5 and Wednesday 2/6.
        QCOMPARE(w->windowTitle(),
                 QStringLiteral(" هذا الاسبوع يبدا من تاريخ 28 / 5 / 1446 وحتى تاريخ 2 / 6 / 1446"));
        QVERIFY(w->Combo3->isEnabled());
        QCOMPARE(items(w->Combo3), QStringList({"السبت", "الاحد", "الاثنين", "الثلاثاء", "الاربعاء"}));
        // Term 2 numbers its weeks from 1 again.
        choose(w->ComboR1, "2");
        // Term 2 has a single week; switching terms clears the day and the date boxes.
        QCOMPARE(items(w->ComboR2), QStringList({"1"}));
        QVERIFY(!w->Combo3->isEnabled());
        QCOMPARE(date(w), QStringLiteral("//"));
    }

    void dateOfTheDay()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        // A day with a record anywhere takes the date stored on it.
        chooseDay(w, "1", "2", Monday);
        // A stored date keeps its zero-padded form (29/05), while dates worked out from the week
        // come without padding: Saturday 28/5, so Tuesday, three days on, lands on 1/6 given the
        // week ends on 2/6.
        QCOMPARE(date(w), QStringLiteral("29/05/1446"));
        // Others get the date worked out from the week.
        choose(w->Combo3, QStringLiteral("الثلاثاء"));
        QCOMPARE(date(w), QStringLiteral("1/6/1446"));
        choose(w->Combo3, QStringLiteral("السبت"));
        QCOMPARE(date(w), QStringLiteral("28/5/1446"));
        // A new week clears the day and the date.
        choose(w->ComboR2, "1");
        QCOMPARE(date(w), QStringLiteral("//"));
        QCOMPARE(w->Combo3->currentIndex(), -1);
    }

    // ------------------------------------------------------------ marking

    void checkRecordsAnExcusedAbsence()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Sunday);
        // absences() gives each st_gheyab row as
        // number|serial|day/month/year|kind|week|term|printing flag|day number|reason, with kind 1
        // excused and 2 unexcused, Sunday as day 2, Monday as 3, and "-" for no reason.
        const QStringList before = m_fx->absences();
        clickCheck(w->List1, rowOf(w->List1, Ahmad));
        // The student's own number (not the withdrawn namesake's), the
        // serial after his six rows, the date of the boxes.
        QCOMPARE(m_fx->absences(), before + QStringList{"1001|7|29/5/1446|1|2|1|0|2|-"});
        // A check also selects the row and enables the kind options, with excused as the default.
        QVERIFY(w->List1->Selected(rowOf(w->List1, Ahmad)));
        QVERIFY(w->Option1->isEnabled());
        QVERIFY(w->Option1->isChecked());
        // Passes only if no queued answer was left unused.
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void checkRefusedWithoutAWholeChoice_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("message");
        // Empty date parts give the general incomplete warning; filled but out-of-range parts each
        // give their own message: day 1 to 30, month 1 to 12, year of four digits.
        const QString incomplete = geab::IncompleteText;
        QTest::newRow("empty year") << "28" << "5" << "" << incomplete;
        QTest::newRow("empty day") << "" << "5" << "1446" << incomplete;
        QTest::newRow("day past 30") << "31" << "5" << "1446" << "اليوم في خانة التاريخ يجب ان يكون رقما من 1 الى 30";
        QTest::newRow("month not a number") << "28" << "خمسة" << "1446"
                                            << "الشهر في خانة التاريخ يجب ان يكون رقما من 1 الى 12";
        QTest::newRow("two-digit year") << "28" << "5" << "46" << "السنة في خانة التاريخ يجب ان تكون اربعة ارقام";
    }
    void checkRefusedWithoutAWholeChoice()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        geab* w = open();
        // Saturday fills the date boxes first; the typed values then overwrite them, so the check
        // judges what the clerk typed.
        chooseDay(w, "1", "2", QStringLiteral("السبت"));
        w->Text1->setText(day);
        w->Text2->setText(month);
        w->Text3->setText(year);
        const QStringList before = m_fx->absences();
        // One OK for the single critical warning the bad date raises.
        dialogs.answer(vbOK);
        clickCheck(w->List1, rowOf(w->List1, Khalid));
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls()[0].text, message);
        QCOMPARE(dialogs.calls()[0].title, QStringLiteral("تحذير"));
        QCOMPARE(dialogs.calls()[0].icon(), int(zan::win::vbCritical));
        // The refused check is taken back on the row and no row is written.
        QVERIFY(!w->List1->Selected(rowOf(w->List1, Khalid)));
        QCOMPARE(m_fx->absences(), before);
    }

    void checkBeforeAnyDayIsRefused()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        dialogs.answer(vbOK);
        clickCheck(w->List1, 0);
        QCOMPARE(dialogs.calls().value(0).text, geab::IncompleteText);
        QVERIFY(checkedRows(w->List1).isEmpty());
        // The fixture starts with seven absence rows; several tests count new rows from that
        // number.
        QCOMPARE(m_fx->absences().size(), 7);
    }

    void typedDateKeepsItsForm()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Sunday);
        w->Text1->setText("07");
        w->Text2->setText("06");
        clickCheck(w->List1, rowOf(w->List1, Khalid));
        // The typed "07" and "06" are stored as typed, and the year remains the derived 1446.
        // Khalid has no earlier rows, so his serial is 1, while Ahmad's was 7 after his six.
        QCOMPARE(m_fx->absences().last(), QStringLiteral("1003|1|07/06/1446|1|2|1|0|2|-"));
    }

    void withdrawing()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Monday);
        const int badr = rowOf(w->List1, Badr);
        // Badr is already absent on Monday in the fixture, so his row starts checked.
        QCOMPARE(checkedRows(w->List1), QStringList({Badr}));
        const QStringList before = m_fx->absences();

        // No: the check comes back, nothing is written.
        dialogs.answer(vbNo);
        clickCheck(w->List1, badr);
        // Unchecking asks a Yes/No question shown in the foreground; No restores the check.
        QCOMPARE(dialogs.calls().last().text, geab::WithdrawText);
        QCOMPARE(dialogs.calls().last().buttons(), int(zan::win::vbYesNo));
        QVERIFY(dialogs.calls().last().foreground());
        QVERIFY(w->List1->Selected(badr));
        QCOMPARE(m_fx->absences(), before);

        // Yes: the record goes.
        dialogs.answer(vbYes);
        clickCheck(w->List1, badr);
        QVERIFY(!w->List1->Selected(badr));
        // Yes deletes Badr's record, which was the first row that absences() listed.
        QCOMPARE(m_fx->absences(), before.mid(1));

        // Warnings off: no question.
        clickCheck(w->List1, badr);  // absent again
        // Checking him again writes a new row, so the count returns to its earlier size, with his
        // row now at the end.
        QCOMPARE(m_fx->absences().size(), before.size());
        // Check1 turns the withdraw question off; the uncheck that follows deletes the row with no
        // answer queued for it.
        w->Check1->click();
        clickCheck(w->List1, badr);
        QCOMPARE(m_fx->absences(), before.mid(1));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void kindAndReason()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Monday);
        // Showing an unexcused student with reason 3 writes nothing.
        clickRow(w->List1, rowOf(w->List1, Badr));
        QVERIFY(w->Option2->isChecked());
        QCOMPARE(w->Label3->text(), QStringLiteral("الغياب فى الاسبوع الذي يلي الاجازة"));
        QVERIFY(w->Combo4->isHidden());
        QCOMPARE(m_fx->absences().first(), QStringLiteral("1002|1|29/05/1446|2|2|1|0|3|3"));

        // Excused: the reason goes.
        QTest::mouseClick(w->Option1, Qt::LeftButton);
        // Choosing excused stores kind 1, drops the reason to "-" and empties the reason label.
        QCOMPARE(m_fx->absences().first(), QStringLiteral("1002|1|29/05/1446|1|2|1|0|3|-"));
        QCOMPARE(w->Label3->text(), QString());
        // Unexcused: no reason until one is picked.
        QTest::mouseClick(w->Option2, Qt::LeftButton);
        // Choosing unexcused stores kind 2 but keeps "-" until a reason is picked from the now
        // visible, empty combo.
        QCOMPARE(m_fx->absences().first(), QStringLiteral("1002|1|29/05/1446|2|2|1|0|3|-"));
        QVERIFY(w->Combo4->isVisible());
        QCOMPARE(w->Combo4->currentIndex(), -1);
        choose(w->Combo4, QStringLiteral("تغيب عن الحصة"));
        // Picking the reason stores its code, 5 for this text, shows the text in Label3 and hides
        // the combo again.
        QCOMPARE(m_fx->absences().first(), QStringLiteral("1002|1|29/05/1446|2|2|1|0|3|5"));
        QCOMPARE(w->Label3->text(), QStringLiteral("تغيب عن الحصة"));
        QVERIFY(w->Combo4->isHidden());
        // The label opens the reasons again.
        QTest::mouseClick(w->Label3, Qt::LeftButton);
        QVERIFY(w->Combo4->isVisible());

        // A student without a record: the options are off and write nothing.
        clickRow(w->List1, rowOf(w->List1, Khalid));
        // With no record for the day the options are disabled, and the count stays at the
        // fixture's seven.
        QVERIFY(!w->Option1->isEnabled());
        QVERIFY(!w->Option2->isEnabled());
        QCOMPARE(m_fx->absences().size(), 7);
    }

    void unknownKindShowsNeitherOption()
    {
        // A kind of 3 matches neither option, so both show unchecked, yet they stay enabled
        // because Badr has a record that day.
        m_fx->execute("UPDATE st_gheyab SET othr = '3' WHERE numberh = '1002'");
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Monday);
        clickRow(w->List1, rowOf(w->List1, Badr));
        QVERIFY(!w->Option1->isChecked());
        QVERIFY(!w->Option2->isChecked());
        QVERIFY(w->Option1->isEnabled());
    }

    void namesakesKeepTheirOwnRecords()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "1", Sunday);
        const int first = rowOf(w->List1, Saad);
        // The two Saad rows are namesakes; clicking the lower row first shows that each row writes
        // its own student's number, 1005 or 1006, not whichever comes first by name.
        clickCheck(w->List1, first + 1);
        clickCheck(w->List1, first);
        QStringList numbers;
        for (const QString& r : m_fx->absences().mid(7))
            numbers << r.section('|', 0, 0);
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()), QSet<QString>({"1005", "1006"}));
    }

    void recordWrittenMeanwhileIsNotDoubled()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Sunday);
        // The weekly register (or the ministry system) records Khalid's Sunday
        // while this list still shows him present.
        m_fx->execute("INSERT INTO st_gheyab (numberh, mosalsal, date1_d, date1_m, date1_y, othr, week_no, term, "
                      "isPrinting, DayName) VALUES ('1003', 1, '29', '5', '1446', '2', 2, 1, 0, 2)");
        QVERIFY(checkedRows(w->List1).isEmpty());
        w->Command1->click();
        QCOMPARE(checkedRows(w->List1).size(), 5);
        QStringList khalid;
        for (const QString& r : m_fx->absences())
            if (r.startsWith("1003|"))
                khalid << r;
        // Mark-all checks all five rows but leaves Khalid with only the inserted row; the other
        // four get new rows, so 7 + 1 + 4 = 12.
        QCOMPARE(khalid, QStringList({"1003|1|29/5/1446|2|2|1|0|2|-"}));
        QCOMPARE(m_fx->absences().size(), 7 + 5);
    }

    void groupMarking()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Monday);
        clickCheck(w->List1, rowOf(w->List1, Khalid));
        // Badr was absent already and Khalid is checked now, so mark-all adds rows only for the
        // remaining three.
        QCOMPARE(checkedRows(w->List1), QStringList({Badr, Khalid}));
        const QStringList before = m_fx->absences();
        w->Command1->click();
        QCOMPARE(checkedRows(w->List1), items(w->List1));
        // One new row for each of the three who were not absent yet.
        QCOMPARE(m_fx->absences().size(), before.size() + 3);
        // Marking all also moves the current row back to the top.
        QCOMPARE(w->List1->currentRow(), 0);

        // Withdrawing all asks once per absent student.
        dialogs.answer(vbYes).answer(vbNo).answer(vbYes).answer(vbYes).answer(vbYes);
        w->Command2->click();
        QCOMPARE(dialogs.calls().size(), 5);
        QCOMPARE(checkedRows(w->List1), QStringList({Badr}));
        QCOMPARE(m_fx->absences().size(), before.size() - 1);  // Badr's record stays
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void groupMarkingNeedsTheChoices()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        // One OK for each refused command; both buttons give the same incomplete warning as a
        // single check does.
        dialogs.answer(vbOK).answer(vbOK);
        w->Command1->click();
        w->Command2->click();
        QCOMPARE(dialogs.calls().size(), 2);
        QCOMPARE(dialogs.calls()[1].text, geab::IncompleteText);
        QVERIFY(checkedRows(w->List1).isEmpty());
        QCOMPARE(m_fx->absences().size(), 7);
    }

    // ------------------------------------------------------------ absentee view and search

    void absenteeView()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Monday);
        clickCheck(w->List1, rowOf(w->List1, Ahmad));
        // Check2 switches to the absentee view: only absent students are listed, mark-all and
        // withdraw-all are off, and the call sheet button and row control come on.
        w->Check2->click();
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr}));
        QCOMPARE(checkedRows(w->List1), QStringList({Ahmad, Badr}));
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(!w->Command2->isEnabled());
        QVERIFY(w->Command5->isEnabled());
        QVERIFY(w->HS->isEnabled());
        // Withdrawn here, the row leaves the list.
        dialogs.answer(vbYes);
        clickCheck(w->List1, 0);
        // QTRY_COMPARE polls, so the withdrawn row may leave the list after the click has
        // returned.
        QTRY_COMPARE(items(w->List1), QStringList({Badr}));
        w->Check2->click();
        // Leaving the absentee view brings back the five rows of class A and re-enables the
        // buttons.
        QCOMPARE(items(w->List1).size(), 5);
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(!w->Command5->isEnabled());
    }

    void search()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        QTest::mouseClick(w->Text4, Qt::LeftButton);
        QCOMPARE(w->Text4->text(), QString());  // emptied on entering
        // Entering the search box empties the hint and selects the first row.
        QCOMPARE(w->List1->currentRow(), 0);
        typeText(w->Text4, QStringLiteral("خا"));
        // A typed prefix moves the current row to the first name that starts with it.
        QCOMPARE(w->List1->currentRow(), rowOf(w->List1, Khalid));
        typeText(w->Text4, QStringLiteral("x"));  // nothing matches: the row stays
        QCOMPARE(w->List1->currentRow(), rowOf(w->List1, Khalid));
    }

    void opensTheWeeklyRegister()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        // Command3 opens the weekly register as a second window and leaves this one shown.
        w->Command3->click();
        QWidget* weekly = app().loadedWindow(QStringLiteral("geab2"));
        QVERIFY(weekly);
        QVERIFY(weekly->isVisible());
        QVERIFY(w->isVisible());
    }

    // ------------------------------------------------------------ call sheet

    void callSheet()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        // The whole school is chosen so that the sheet spans grades: the three checked students
        // plus Badr's stored Monday absence make four rows.
        choose(w->Combo1, QStringLiteral("كل المدرسة"));
        chooseDay(w, "1", "2", Monday);
        for (const QString& name : {Ahmad, Majed, Yaser})
            clickCheck(w->List1, rowOf(w->List1, name));
        w->Check2->click();
        // Command5 writes the .docx, asks the fixture's shell to open it, and keeps its path in
        // lastDocument().
        w->Command5->click();
        QVERIFY(w->isVisible());
        QVERIFY(!w->lastDocument().isEmpty());
        QCOMPARE(m_fx->shell.opened, QStringList({w->lastDocument()}));

        const Docx x = Docx::fromFile(w->lastDocument());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(int(x.tables().size()), 1);
        QCOMPARE(x.pageBreaks(), 0);
        const DocxTable& t = *x.tables()[0];
        QCOMPARE(t.rowTexts(0), QStringList({"تسلسل", "اسم الطالب", "الفصل", "رقم الجوال", "رقم الهاتف", "رقم العمل",
                                             "الرد على الاتصال", "عذر الطالب", "يقبل العذر"}));
        // Grade, class and name order; the class as grade number "/" class name.
        QCOMPARE(t.rowTexts(1), QStringList({"1", Ahmad, "1/أ", "0501", "0111", "0112", "", "", ""}));
        QCOMPARE(t.rowTexts(2), QStringList({"2", Badr, "1/أ", "", "0121", "", "", "", ""}));
        QCOMPARE(t.rowTexts(3), QStringList({"3", Majed, "1/ب", "", "", "", "", "", ""}));
        QCOMPARE(t.rowTexts(4), QStringList({"4", Yaser, "2/أ", "", "", "", "", "", ""}));
        QCOMPARE(int(t.rows.size()), 5);
        // The heading row is shaded grey.
        QCOMPARE(t.rows[0][0].fill, QStringLiteral("C0C0C0"));
        // Fixed widths of columns 1, 7, 8, 9 (points to twips).
        QCOMPARE(t.grid.size(), size_t(9));
        QCOMPARE(t.grid[0], 33 * 20);
        QCOMPARE(t.grid[6], 40 * 20);
        QCOMPARE(t.grid[7], 60 * 20);
        QCOMPARE(t.grid[8], 27 * 20);
        // The first entry holds the paragraphs that head the first sheet; the school name must
        // appear among them.
        const auto headers = x.sheetHeaders();
        QStringList header;
        for (const DocxParagraph* p : headers[0])
            header << p->text;
        QVERIFY(header.contains(SchoolName));
        // the title after its own blanks while the line stays on one line of
        // the page, else centred without them (the sheet model's rule)
        const QString title = QStringLiteral("استمارة متابعة غياب الطلاب يوم  الاثنين  الموافق  29/05/1446");
        // The title keeps two spaces on each side of the day name and shows the date in its
        // stored, zero-padded form.
        QVERIFY(std::any_of(headers[0].begin(), headers[0].end(), [&](const DocxParagraph* p) {
            return p->text == QString(25, ' ') + title || (p->text == title.trimmed() && p->jc == "center");
        }));
        // The list is built again and the window comes back.
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Majed, Yaser}));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void callSheetPages_data()
    {
        QTest::addColumn<int>("absent");
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<QList<int>>("tableRows");  // heading row included
        // Each table holds a heading row plus at most perSheet students: 40 with 36 gives 36 + 1
        // and 4 + 1, 90 with 42 gives 43, 43 and 6 + 1, and exactly 36 leaves no empty second
        // table.
        QTest::newRow("10 on one sheet") << 10 << 36 << QList<int>{11};
        QTest::newRow("40 with 36 a sheet") << 40 << 36 << QList<int>{37, 5};
        QTest::newRow("37 with 36 a sheet") << 37 << 36 << QList<int>{37, 2};
        QTest::newRow("36 exactly") << 36 << 36 << QList<int>{37};
        QTest::newRow("20 with 15 a sheet") << 20 << 15 << QList<int>{16, 6};
        QTest::newRow("90 with 42 a sheet") << 90 << 42 << QList<int>{43, 43, 7};
    }
    void callSheetPages()
    {
        QFETCH(int, absent);
        QFETCH(int, perSheet);
        QFETCH(QList<int>, tableRows);
        {
            // Adds the students with one absence each on 1/6/1446, the Tuesday of week 2, in one
            // transaction; the braces end the handle before the window opens the same database.
            auto m = sample::FixtureDb::open(m_fx->ministry);
            m->begin();
            for (int i = 0; i < absent; ++i) {
                const QString n = QString::number(5000 + i);
                m->addStudent(n, {QStringLiteral("طالب"), QStringLiteral("رقم"), QString::number(100 + i), "x"}, 2, 1);
                m->addAbsence(n, 1, {"1", "6", "1446"}, "1", 2, 1, 4);
            }
            m->commit();
        }
        ScriptedDialogs dialogs;
        geab* w = open();
        choose(w->Combo1, QStringLiteral("الثاني"));
        chooseDay(w, "1", "2", QStringLiteral("الثلاثاء"));
        w->Check2->click();
        // In the absentee view only the added students are listed; Yaser, in the same grade, is
        // not absent that day.
        QCOMPARE(w->List1->count(), absent);
        // The row control sets how many students go on a sheet, and Text18 follows it.
        w->HS->setValue(perSheet);
        QCOMPARE(w->Text18->text(), QString::number(perSheet));
        w->Command5->click();

        const Docx x = Docx::fromFile(w->lastDocument());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QList<int> rows;
        // The serial is counted across all tables, so every table must continue the numbering of
        // the one before it.
        int serial = 0;
        bool serialsRun = true;
        for (const DocxTable* t : x.tables()) {
            rows << int(t->rows.size());
            for (size_t r = 1; r < t->rows.size(); ++r)
                serialsRun = serialsRun && t->rows[r][0].text == QString::number(++serial);
        }
        QCOMPARE(rows, tableRows);
        QVERIFY(serialsRun);  // one run over the whole document
        QCOMPARE(serial, absent);
        // Each sheet on a page of its own; a break is never inside a table.
        QCOMPARE(x.pageBreaks(), int(tableRows.size()) - 1);
        const auto headers = x.sheetHeaders();
        // From the second sheet on, a heading paragraph carries the page break, so each sheet
        // starts a page and no break falls inside a table.
        for (size_t s = 1; s < headers.size(); ++s) {
            bool breaks = false;
            for (const DocxParagraph* p : headers[s])
                breaks = breaks || p->breaksPage();
            QVERIFY(breaks);
        }
    }

    void callSheetWithNoAbsentee()
    {
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Monday);
        w->Check2->click();
        // Badr's is the only absence in class A on Monday, so the view lists him and the call
        // sheet button is enabled.
        QVERIFY(w->Command5->isEnabled());
        // The last absentee was withdrawn elsewhere since the list was built.
        m_fx->execute("DELETE FROM st_gheyab WHERE numberh = '1002'");
        dialogs.answer(vbOK);
        // At the click the absentees are read again; with none left, the warning is shown and no
        // file is written or opened.
        w->Command5->click();
        QCOMPARE(dialogs.calls().value(0).text, geab::NoAbsenteesText);
        QVERIFY(m_fx->shell.files().isEmpty());
        QVERIFY(m_fx->shell.opened.isEmpty());
        QVERIFY(w->isVisible());
    }

    void callSheetWithoutTheLogo()
    {
        // Without the logo file the sheet cannot be built: one message, no file, and the progress
        // window is hidden again.
        QVERIFY(QFile::remove(m_fx->folder.file("sh.gif")));
        ScriptedDialogs dialogs;
        geab* w = open();
        chooseDay(w, "1", "2", Monday);
        w->Check2->click();
        dialogs.answer(vbOK);
        w->Command5->click();
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls()[0].text.startsWith(QStringLiteral("تعذر انشاء استمارة متابعة الغياب")));
        QVERIFY(m_fx->shell.files().isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(!app().progressWindow()->isVisible());
    }

    void missingTableKeepsTheWindowClosed()
    {
        // With week_code dropped, loading fails after a single message naming the table, and
        // showWindow returns null.
        m_fx->execute("DROP TABLE week_code");
        ScriptedDialogs dialogs;
        dialogs.answer(vbOK);
        QVERIFY(!app().showWindow(QStringLiteral("geab")));
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls()[0].text.contains(QStringLiteral("week_code")));
    }
};

QTEST_MAIN(TestGeab)
#include "tst_geab.moc"
