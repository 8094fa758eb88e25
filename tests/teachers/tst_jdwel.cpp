// The teacher reports window in the whole program, on the sample school and
// its timetable database: opened by the main window's teacher icon, the
// timetable listed and imported, the teachers the register does not know
// listed, the teacher reports printed from what the import wrote, and the
// failures that must leave the last import in place.
#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "teachers/jdwel.h"
#include "teachers/windows.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "teachers_fixture.h"
#include "teachers_school.h"
#include "pdf_text.h"
#include "widget_rows.h"

using namespace zan;
using teachers::jdwel;
using test::ScriptedDialogs;

// Each test runs on its own sample school, which init opens and cleanup drops, so an import or a
// deleted timetable in one test never reaches the next.
class TestJdwel : public QObject {
    Q_OBJECT
    std::unique_ptr<test::SampleSchool> school;
    jdwel* w = nullptr;

    // The failure tests delete or alter the file at this path, which the sample's system settings
    // give as the timetable database.
    QString timetable() const { return school->system.timetablePath; }
    // Opens a new handle on each call, so counts read after an import see what the import wrote to
    // school.mdb.
    std::shared_ptr<db::Database> schoolDb() const { return db::Database::open(school->school(QStringLiteral("school.mdb"))); }

    // TECH's names as the timetable holds them, trimmed.
    QStringList techNames() const
    {
        // The names are trimmed because they are compared as exact strings with the register's
        // names, which registerNames returns as stored.
        auto db = db::Database::open(timetable(), db::Database::Mode::ReadOnly);
        QStringList out;
        for (const QString& n : test::tableRows(*db, QStringLiteral("SELECT TchNam FROM TECH")))
            out << n.trimmed();
        return out;
    }

    QStringList registerNames() const
    {
        return test::tableRows(*schoolDb(), QStringLiteral("SELECT \"اسم الموظف\" FROM \"سجل الموظفين\""));
    }

    // The order matters: Command8 shows Frame6 and Command1 fills Combo1 and shows Frame2, and
    // only then does Command9 run the import from the chosen entry.
    void import()
    {
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::mouseClick(w->Command9, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // openTeacherReports fills the school member, so cleanup must reset it for the next test
        // to start fresh.
        w = test::openTeacherReports(school);
        QVERIFY(w && w->isVisible());
    }
    void cleanup()
    {
        // Closes any previews the print tests left open. The window pointer is cleared before the
        // school it belongs to is dropped.
        report::ReportPreview::closeAll();
        w = nullptr;
        school.reset();
    }

    void opensOnTheTeacherReports()
    {
        // Each button is clicked in turn to check the window it opens or the frame it shows and
        // hides; Command3 only hides jdwel.
        QCOMPARE(test::items(w->File1), QStringList({"#انصبة المعلمين.rpt", "#جدول المعلم الاسبوعي.rpt"}));
        QCOMPARE(w->File1->ListIndex(), 0);
        QVERIFY(w->ps->isChecked());
        QVERIFY(w->Frame6->isHidden());
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QVERIFY(w->Frame6->isVisible());
        QVERIFY(w->Frame2->isHidden());
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        QVERIFY(app().loadedWindow(QStringLiteral("maxwell"))->isVisible());
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QVERIFY(w->Frame6->isHidden());
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QVERIFY(app().loadedWindow(QStringLiteral("export2"))->isVisible());
        QTest::mouseClick(w->Command11, Qt::LeftButton);
        QVERIFY(app().loadedWindow(QStringLiteral("form9"))->isVisible());
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(app().loadedWindow(QStringLiteral("jdwel")), w);  // hidden, still loaded
    }

    void importsTheSampleTimetable()
    {
        ScriptedDialogs dialogs;
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(w->Frame2->isVisible());
        QCOMPARE(test::items(w->Combo1), QStringList({"1", "2"}));
        QCOMPARE(w->Combo1->Text(), QStringLiteral("1"));

        // While it runs, nothing else can start and the window stays.
        bool busy = false, stayed = false;
        // A zero-delay timer fires only from the event loop, so it runs while the import is still
        // working. It checks that both buttons are disabled and that a close request is refused.
        QTimer::singleShot(0, this, [&] {
            busy = w->importing() && !w->Command9->isEnabled() && !w->Command7->isEnabled();
            w->close();
            stayed = w->isVisible();
        });
        QTest::mouseClick(w->Command9, Qt::LeftButton);
        QVERIFY(busy);
        QVERIFY(stayed);
        // Once the click returns, the import has ended and Command9 can be used again.
        QVERIFY(!w->importing() && w->Command9->isEnabled());
        QVERIFY(dialogs.verifyAllAnswered());

        // The second teacher's timetable name lacks the family name.
        const QStringList tech = techNames();
        const QStringList known = registerNames();
        QStringList missing, found;
        // Each timetable name lands in exactly one list, so found.size() is the number of teachers
        // the import could write.
        for (const QString& n : tech)
            (known.contains(n) ? found : missing) << n;
        QCOMPARE(missing.size(), 1);
        QVERIFY(w->Frame3->isVisible());
        QCOMPARE(test::items(w->List2), missing);
        // After the import the progress bar is back at 0 and text1 is hidden again.
        QCOMPARE(w->PB->value(), 0);
        QVERIFY(w->text1->isHidden());

        auto s = schoolDb();
        // The import writes five rows per known teacher. With 8 found there are 40 rows, TRTEP
        // reaches 40, and tn has 8 distinct values.
        QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM jdwel")).toInt(), 5 * found.size());
        QCOMPARE(s->scalar(QStringLiteral("SELECT MAX(TRTEP) FROM jdwel")).toInt(), 5 * found.size());
        QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(DISTINCT tn) FROM jdwel")).toInt(), found.size());
        // every week has its stand-by periods
        QVERIFY(s->scalar(QStringLiteral("SELECT COUNT(*) FROM jdwel WHERE \"1\" = 'حصة' OR \"2\" = 'حصة' OR "
                                         "\"3\" = 'حصة' OR \"4\" = 'حصة' OR \"5\" = 'حصة' OR \"6\" = 'حصة' OR \"7\" = 'حصة'"))
                    .toInt()
                > 0);

        // Command12 closes both the missing-names frame and the import frame.
        QTest::mouseClick(w->Command12, Qt::LeftButton);
        QVERIFY(w->Frame3->isHidden());
        QVERIFY(w->Frame2->isHidden());
    }

    void printsEachTeacherReport()
    {
        ScriptedDialogs dialogs;
        import();
        auto s = schoolDb();
        const int teachers = s->scalar(QStringLiteral("SELECT COUNT(DISTINCT tn) FROM jdwel")).toInt();
        // Ordering by each teacher's first TRTEP gives the order the import wrote the teachers in,
        // which is the order the weekly report must follow.
        const QStringList names =
            test::tableRows(*s, QStringLiteral("SELECT tn FROM jdwel GROUP BY tn ORDER BY MIN(TRTEP)"));
        // More than five teachers, so the page-count check cannot pass by chance on a small
        // sample.
        QVERIFY(teachers > 5);

        // The weekly timetable: one page per teacher, in the import's order.
        QVERIFY(w->File1->setListIndex(1));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(w->cr->runs().size(), 1);
        const report::ReportControl::RunRecord week = w->cr->runs().last();
        QVERIFY2(week.ok(), week.error ? qPrintable(week.error->arabicText()) : "");
        QCOMPARE(week.destination, int(report::ReportControl::ToWindow));
        QCOMPARE(week.pages, teachers);
        // Each name is searched for from where the previous one was found, so a name printed
        // before the one above it fails the check.
        int from = 0;
        for (const QString& n : names) {
            const int at = week.text.indexOf(n, from);
            QVERIFY2(at >= 0, qPrintable(n));
            from = at;
        }
        QVERIFY(week.text.contains(QStringLiteral("انتظار")));
        // The last six log lines are the settings written for this single run, checked against the
        // expected values in order.
        const QStringList log = w->cr->logLines().mid(w->cr->logLines().size() - 6);
        QCOMPARE(log.mid(0, 3), QStringList({"Destination=0", "WindowLeft=0", "WindowTop=-5"}));
        // The report's data file is school.mdb, so it prints from the rows the import wrote.
        QVERIFY(log[3].startsWith(QStringLiteral("DataFiles(0)=")) && log[3].endsWith(QStringLiteral("\\school.mdb")));
        QCOMPARE(log.mid(4), QStringList({"WindowState=2", "Action=1"}));

        // The loads: each teacher once.
        QVERIFY(w->File1->setListIndex(0));
        w->pp->setChecked(true);
        // The printer is captured to loads.pdf, so the printer destination can run without a real
        // device.
        test::PdfPrinter printer(school->folder.file(QStringLiteral("loads.pdf")));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        const report::ReportControl::RunRecord loads = w->cr->runs().last();
        QVERIFY(loads.ok());
        QCOMPARE(loads.destination, int(report::ReportControl::ToPrinter));
        // count() counts substrings, so each name is expected exactly once in the loads report.
        for (const QString& n : names)
            QCOMPARE(loads.text.count(n), 1);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void aMissingTimetableIsNamed()
    {
        ScriptedDialogs dialogs;
        import();
        auto s = schoolDb();
        const int rows = s->scalar(QStringLiteral("SELECT COUNT(*) FROM jdwel")).toInt();
        QTest::mouseClick(w->Command12, Qt::LeftButton);
        // The database handle is released first so the file is not held open when it is removed.
        db::Database::release(timetable());
        QVERIFY(QFile::remove(timetable()));
        dialogs.answer(win::vbOK);
        // Command1 on a missing file shows one message and does not open Frame2. The jdwel rows
        // from the earlier import stay the same.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(dialogs.verifyAllAnswered());
        // The path as the settings hold it, set apart: it reads as it is written.
        QVERIFY2(dialogs.calls().last().text.contains(win::quotedPath(app().appSettings.timetableDb())),
                 qPrintable(dialogs.calls().last().text));
        QVERIFY(w->Frame2->isHidden());
        QCOMPARE(s->scalar(QStringLiteral("SELECT COUNT(*) FROM jdwel")).toInt(), rows);
    }

    void aFailedImportKeepsTheLastOne()
    {
        ScriptedDialogs dialogs;
        import();
        auto s = schoolDb();
        const QStringList before = test::tableRows(*s, QStringLiteral("SELECT * FROM jdwel"));
        QTest::mouseClick(w->Command12, Qt::LeftButton);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(w->Frame2->isVisible());
        // The classes' table goes from the timetable database before "موافق".
        {
            // The handle is closed at the end of this block and then released, so the import opens
            // the changed file and not a cached one.
            auto t = db::Database::open(timetable());
            t->dropTable(QStringLiteral("SQD"));
        }
        db::Database::release(timetable());
        dialogs.answer(win::vbOK);
        QTest::mouseClick(w->Command9, Qt::LeftButton);
        QVERIFY(dialogs.verifyAllAnswered());
        // The message names the table that is missing, and the earlier import's rows are
        // unchanged.
        QVERIFY(dialogs.calls().last().text.contains(QStringLiteral("SQD")));
        QCOMPARE(test::tableRows(*s, QStringLiteral("SELECT * FROM jdwel")), before);
        QVERIFY(!w->importing());
    }
};

QTEST_MAIN(TestJdwel)
#include "tst_jdwel.moc"
