// The weekly absence register driven as the school's clerk uses it, on the
// small ministry database of absencefixture.h: a student's week shown, each
// day's option clicked and st_gheyab read back after every click.
#include "absencefixture.h"
#include "scripted_dialogs.h"
#include "students/geab2.h"
#include "students/windows.h"
#include "widget_rows.h"

#include "platform/win/calendar.h"

#include <QGroupBox>
#include <QRadioButton>

using namespace zan;
using namespace zan::test;
using zan::students::geab2;

namespace {

const QString Monday = QStringLiteral("الاثنين");

enum Day { Sat, Sun, Mon, Tue, Wed };

}  // namespace

class TestGeab2 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AbsenceFixture> m_fx;

    geab2* open()
    {
        auto* w = qobject_cast<geab2*>(app().showWindow(QStringLiteral("geab2")));
        if (w && !QTest::qWaitForWindowExposed(w))
            qWarning("the weekly register was not shown");
        return w;
    }

    // The option chosen on each day: "0" none, "1" excused, "2" unexcused, "-" no option.
    static QString week(const geab2* w)
    {
        QString out;
        for (int k = 0; k < geab2::Days; ++k)
            out += w->Op1[k]->isChecked() ? '0' : w->Op2[k]->isChecked() ? '1' : w->op3[k]->isChecked() ? '2' : '-';
        return out;
    }

    static bool panelsShown(const geab2* w)
    {
        for (QGroupBox* p : w->Fr1)
            if (!p->isVisible())
                return false;
        return !w->Frame1->isVisible();
    }

    static bool pictureShown(const geab2* w)
    {
        for (QGroupBox* p : w->Fr1)
            if (p->isVisible())
                return false;
        return w->Frame1->isVisible();
    }

    static void click(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        zan::students::registerWindows(app());
    }

    void init()
    {
        m_fx = std::make_unique<AbsenceFixture>();
    }

    void cleanup()
    {
        m_fx.reset();
    }

    void load()
    {
        ScriptedDialogs dialogs;
        geab2* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("الغياب الاسبوعي"));
        // Every grade row is listed, a grade without classes too.
        QCOMPARE(items(w->Combo1), QStringList({"الاول", "الثاني", "الثالث", "كل المدرسة"}));
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid, Saad, Saad}));
        QCOMPARE(w->List1->currentRow(), 0);
        QVERIFY(!w->ComboR2->isEnabled());
        QVERIFY(pictureShown(w));
        QVERIFY(w->Image1->hasPicture());
        QCOMPARE(zan::win::calendarKind(), zan::win::CalendarKind::Hijri);
        // A grade without classes offers all its classes only, and no student.
        choose(w->Combo1, "الثالث");
        QCOMPARE(items(w->Combo2), QStringList({"جميع الفصول"}));
        QVERIFY(items(w->List1).isEmpty());
    }

    void weekChoicesShowThePanels()
    {
        ScriptedDialogs dialogs;
        geab2* w = open();
        choose(w->ComboR1, "1");
        QCOMPARE(w->windowTitle(), QStringLiteral(" الغياب الاسبوعي"));
        QCOMPARE(items(w->ComboR2), QStringList({"1", "2", "3", "4"}));
        QVERIFY(pictureShown(w));
        choose(w->ComboR2, "2");
        QVERIFY(panelsShown(w));
        QCOMPARE(w->Fr1[Sat]->title(), QStringLiteral("يوم  السبت  الموافق   1446/5/28"));
        QCOMPARE(w->Fr1[Tue]->title(), QStringLiteral("يوم  الثلاثاء  الموافق   1446/6/1"));
        // An undated week: the picture again, no panel to click.
        choose(w->ComboR2, "3");
        QCOMPARE(w->windowTitle(), QStringLiteral(" لم تسجل تاريخ هذا الاسبوع فى معارف "));
        QVERIFY(pictureShown(w));
        // A term change takes the panels of the week before away.
        choose(w->ComboR2, "1");
        QVERIFY(panelsShown(w));
        choose(w->ComboR1, "2");
        QVERIFY(pictureShown(w));
    }

    void shortWeekOffersOnlyRealDates()
    {
        ScriptedDialogs dialogs;
        geab2* w = open();
        choose(w->ComboR1, "1");
        choose(w->ComboR2, "4");  // 27/6 to 29/6: Wednesday would be the 31st
        QVERIFY(panelsShown(w));
        QVERIFY(w->Fr1[Mon]->isEnabled());
        QVERIFY(w->Fr1[Tue]->isEnabled());
        QCOMPARE(w->Fr1[Wed]->title(), QStringLiteral("يوم  الاربعاء  الموافق   1446/6/31"));
        QVERIFY(!w->Fr1[Wed]->isEnabled());
        const QStringList before = m_fx->absences();
        click(w->Op2[Wed]);
        QCOMPARE(m_fx->absences(), before);
    }

    void showingAWeekWritesNothing()
    {
        m_fx->execute("INSERT INTO st_gheyab (numberh, mosalsal, othr, week_no, term, DayName, absent_dissent) "
                      "VALUES ('1002', 2, '1', 2, 1, 1, 4)");  // excused, with a reason from elsewhere
        m_fx->execute("INSERT INTO st_gheyab (numberh, mosalsal, othr, week_no, term, DayName) "
                      "VALUES ('1002', 3, '3', 2, 1, 5)");  // a kind the registers do not write
        ScriptedDialogs dialogs;
        geab2* w = open();
        choose(w->ComboR1, "1");
        choose(w->ComboR2, "2");
        const QStringList before = m_fx->absences();
        clickRow(w->List1, rowOf(w->List1, Badr));
        QCOMPARE(week(w), QStringLiteral("1020-"));
        QVERIFY(w->Co1[Mon]->isVisible());
        QCOMPARE(w->Co1[Mon]->currentText(), QStringLiteral("الغياب فى الاسبوع الذي يلي الاجازة"));
        QVERIFY(!w->Co1[Sat]->isVisible());
        QCOMPARE(m_fx->absences(), before);
        // The next student's week shows his own days.
        clickRow(w->List1, rowOf(w->List1, Khalid));
        QCOMPARE(week(w), QStringLiteral("00000"));
        QVERIFY(!w->Co1[Mon]->isVisible());
    }

    void dayChoices()
    {
        ScriptedDialogs dialogs;
        geab2* w = open();
        choose(w->ComboR1, "2");
        choose(w->ComboR2, "1");
        clickRow(w->List1, rowOf(w->List1, Khalid));
        QStringList expected = m_fx->absences();

        // Monday excused: a new row with the weekly serial and the date of Monday.
        click(w->Op2[Mon]);
        expected << "1003|1|3/7/1446|1|1|2|0|3|-";
        QCOMPARE(m_fx->absences(), expected);
        // Wednesday unexcused: serial 2, then a reason.
        click(w->op3[Wed]);
        expected << "1003|2|5/7/1446|2|1|2|0|5|-";
        QCOMPARE(m_fx->absences(), expected);
        QVERIFY(w->Co1[Wed]->isVisible());
        choose(w->Co1[Wed], QStringLiteral("تغيب عن الحصة"));
        expected.last() = "1003|2|5/7/1446|2|1|2|0|5|5";
        QCOMPARE(m_fx->absences(), expected);
        // Excused clears the reason; unexcused again keeps it cleared.
        click(w->Op2[Wed]);
        expected.last() = "1003|2|5/7/1446|1|1|2|0|5|-";
        QCOMPARE(m_fx->absences(), expected);
        QVERIFY(!w->Co1[Wed]->isVisible());
        click(w->op3[Wed]);
        expected.last() = "1003|2|5/7/1446|2|1|2|0|5|-";
        QCOMPARE(m_fx->absences(), expected);
        QCOMPARE(w->Co1[Wed]->currentIndex(), -1);
        // No absence: the row goes at once, without a question.
        click(w->Op1[Mon]);
        expected.removeAt(expected.size() - 2);
        QCOMPARE(m_fx->absences(), expected);
        QVERIFY(dialogs.calls().isEmpty());

        // The student's daily serials run on; the weekly rule starts at 1.
        clickRow(w->List1, rowOf(w->List1, Ahmad));
        click(w->Op2[Sat]);
        QCOMPARE(m_fx->absences().last(), QStringLiteral("1001|1|1/7/1446|1|1|2|0|1|-"));
    }

    void duplicateDayActsOnTheFirstRow()
    {
        m_fx->execute("INSERT INTO st_gheyab (numberh, mosalsal, date1_d, date1_m, date1_y, othr, week_no, term, "
                      "isPrinting, DayName) VALUES ('1002', 9, '29', '5', '1446', '1', 2, 1, 0, 3)");
        ScriptedDialogs dialogs;
        geab2* w = open();
        choose(w->ComboR1, "1");
        choose(w->ComboR2, "2");
        clickRow(w->List1, rowOf(w->List1, Badr));
        QVERIFY(w->op3[Mon]->isChecked());  // the first row's kind
        click(w->Op1[Mon]);
        QStringList left;
        for (const QString& r : m_fx->absences())
            if (r.startsWith("1002|"))
                left << r;
        QCOMPARE(left, QStringList({"1002|9|29/5/1446|1|2|1|0|3|-"}));
    }

    void namesakesKeepTheirOwnWeeks()
    {
        ScriptedDialogs dialogs;
        geab2* w = open();
        choose(w->ComboR1, "1");
        choose(w->ComboR2, "1");
        const int first = rowOf(w->List1, Saad);
        clickRow(w->List1, first + 1);
        const QString second = w->shownStudent();
        click(w->Op2[Sun]);
        clickRow(w->List1, first);
        QVERIFY(w->shownStudent() != second);
        QCOMPARE(week(w), QStringLiteral("00000"));
        clickRow(w->List1, first + 1);
        QCOMPARE(week(w), QStringLiteral("01000"));
    }

    void search()
    {
        ScriptedDialogs dialogs;
        geab2* w = open();
        QTest::mouseClick(w->Text4, Qt::LeftButton);
        typeText(w->Text4, QStringLiteral("س"));
        QCOMPARE(w->List1->currentRow(), rowOf(w->List1, Saad));
    }
};

QTEST_MAIN(TestGeab2)
#include "tst_geab2.moc"
