// The name correction window on the sample school's timetable database:
// every load widens TchNam, the names of both databases are offered, a
// replacement reaches every row of the trimmed old name and lets the next
// import find the teacher; a failed widening is shown with its description
// and leaves the timetable database as it was.
#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "platform/db/db.h"
#include "teachers/jdwel.h"
#include "teachers/tasheh.h"
#include "teachers/windows.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "teachers_fixture.h"
#include "teachers_school.h"
#include "widget_rows.h"

using namespace zan;
using teachers::jdwel;
using teachers::TASHEH;
using test::ScriptedDialogs;

// Each test opens the teacher reports window on a freshly built sample school. The school is reset
// in cleanup.
class TestTasheh : public QObject {
    Q_OBJECT
    std::unique_ptr<test::SampleSchool> school;
    // Cleanup only clears this pointer and resets the school, so the window's lifetime rests with
    // the school fixture.
    jdwel* w = nullptr;

    QString timetable() const { return school->system.timetablePath; }

    // Opens the timetable read-only on each call, so it reads the field definition as stored after
    // the window's changes.
    db::FieldDef techName() const
    {
        auto db = db::Database::open(timetable(), db::Database::Mode::ReadOnly);
        const db::TableDef t = db->tableDef(QStringLiteral("TECH"));
        return t.fields.at(t.fieldIndex(QStringLiteral("TchNam")));
    }

    // Returns each TECH row joined with '|'. Section 1 is the name, as used in the list check.
    QStringList techRows() const
    {
        auto db = db::Database::open(timetable(), db::Database::Mode::ReadOnly);
        return test::tableRows(*db, QStringLiteral("SELECT * FROM TECH"));
    }

    // Opens the window as a person does from the reports window. It returns null when no window
    // was loaded, as with a missing timetable.
    TASHEH* open()
    {
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        return qobject_cast<TASHEH*>(app().loadedWindow(TASHEH::windowName()));
    }

private slots:
    void init()
    {
        w = test::openTeacherReports(school);
        QVERIFY(w && w->isVisible());
    }
    void cleanup()
    {
        w = nullptr;
        school.reset();
    }

    void loadWidensTheNameAndListsBothDatabases()
    {
        // Before the window loads, the name field holds 50 characters.
        QCOMPARE(techName().size, 50);
        const QStringList before = techRows();
        ScriptedDialogs dialogs;
        TASHEH* t = open();
        QVERIFY(t && t->isVisible());
        // A successful widening shows no message.
        QVERIFY(dialogs.verifyAllAnswered());
        QCOMPARE(techName().type, db::FieldType::Text);
        QCOMPARE(techName().size, 255);
        QCOMPARE(techRows(), before);  // the rows as they were, the field in its place

        QStringList names;
        for (const QString& r : before)
            names << r.section(QLatin1Char('|'), 1, 1);
        // The list is sorted with the list box's own ordering. A stable sort keeps equal names in
        // their row order.
        std::stable_sort(names.begin(), names.end(), ListBox::lessThan);
        QCOMPARE(test::items(t->List1), names);
        auto ministry = db::Database::open(school->system.databases.front(), db::Database::Mode::ReadOnly);
        // The combo offers one entry per employee row of the first database.
        QCOMPARE(t->Combo1->count(),
                 ministry->scalar(QStringLiteral("SELECT COUNT(*) FROM em_empolyee")).toInt());
        // The edit frame stays disabled until Command1 fills it.
        QVERIFY(!t->Frame1->isEnabled());
    }

    void aReplacedNameIsFoundByTheNextImport()
    {
        ScriptedDialogs dialogs;
        // The import misses the teacher whose timetable name lacks the family name.
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // Command1 and Command9 run the import. List2 then lists the timetable names the register
        // lacks.
        QTest::mouseClick(w->Command9, Qt::LeftButton);
        QCOMPARE(w->List2->ListCount(), 1);
        const QString shortName = w->List2->List(0);

        TASHEH* t = open();
        QVERIFY(t);
        QVERIFY(t->List1->setListIndex(test::items(t->List1).indexOf(shortName)));
        // The loop keeps the last ministry name that starts with the short name followed by a
        // blank.
        int full = -1;
        for (int i = 0; i < t->Combo1->count(); ++i)
            if (t->Combo1->itemText(i).startsWith(shortName + QLatin1Char(' ')))
                full = i;
        QVERIFY(full >= 0);
        QVERIFY(t->Combo1->setListIndex(full));
        // Command1 copies the chosen pair into the edit boxes and enables the frame.
        QTest::mouseClick(t->Command1, Qt::LeftButton);
        QVERIFY(t->Frame1->isEnabled());
        QCOMPARE(t->Text1->text(), shortName);
        const QString fullName = t->Combo1->itemText(full);
        QCOMPARE(t->Text2->text(), fullName);
        t->Text2->setText(QStringLiteral("  ") + fullName + QStringLiteral(" "));  // stored without the blanks
        // Command2 stores the replacement, disables the frame again and refreshes the list.
        QTest::mouseClick(t->Command2, Qt::LeftButton);
        QVERIFY(!t->Frame1->isEnabled());
        QVERIFY(test::items(t->List1).contains(fullName));
        QVERIFY(!test::items(t->List1).contains(shortName));

        QTest::mouseClick(t->Command4, Qt::LeftButton);
        QVERIFY(!t->isVisible());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::mouseClick(w->Command9, Qt::LeftButton);
        // The second import finds every name, so nothing is listed and Frame2 stays hidden.
        QCOMPARE(w->List2->ListCount(), 0);
        QVERIFY(w->Frame2->isHidden());
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void replacingReachesEveryRowOfTheTrimmedName()
    {
        {
            auto db = db::Database::open(timetable());
            // Code 90 holds the name padded with blanks, code 91 holds it bare, and code 92 holds
            // a longer name that starts with it.
            db->execute(QStringLiteral("INSERT INTO TECH (TchCod, TchNam) VALUES (90, ' سالم '), (91, 'سالم'), "
                                       "(92, 'سالم عمر')"));
        }
        db::Database::release(timetable());
        ScriptedDialogs dialogs;
        TASHEH* t = open();
        t->Text1->setText(QStringLiteral("سالم"));
        t->Text2->setText(QStringLiteral("سالم محمد علي الغامدي"));
        // The frame is enabled by hand, skipping Command1, since the boxes are filled directly.
        t->Frame1->setEnabled(true);
        QTest::mouseClick(t->Command2, Qt::LeftButton);
        auto db = db::Database::open(timetable(), db::Database::Mode::ReadOnly);
        // Codes 90 and 91 take the new name, but 92 keeps its own, so the match is on the whole
        // trimmed name and not on a prefix.
        QCOMPARE(test::tableRows(*db, QStringLiteral("SELECT TchNam FROM TECH WHERE TchCod >= 90")),
                 QStringList({"سالم محمد علي الغامدي", "سالم محمد علي الغامدي", "سالم عمر"}));
    }

    void aFailedWideningIsShownAndChangesNothing()
    {
        {
            auto db = db::Database::open(timetable());
            // An empty name in TECH makes the widening fail.
            db->execute(QStringLiteral("UPDATE TECH SET TchNam = '' WHERE TchCod = 1"));
        }
        db::Database::release(timetable());
        const QStringList before = techRows();
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        TASHEH* t = open();
        QVERIFY(dialogs.verifyAllAnswered());
        const QString shown = dialogs.calls().at(0).text;
        QVERIFY2(shown.contains(QStringLiteral("55555")) && shown.contains(QStringLiteral("ChangeFieldType"))
                     && shown.contains(QStringLiteral("Error Copying data from XXX1 to TchNam")),
                 qPrintable(shown));
        // The engine's reason in Arabic.
        QVERIFY2(shown.contains(QStringLiteral("لا يقبل قيمة فارغة")), qPrintable(shown));
        QCOMPARE(techRows(), before);
        // The field stays at 50 characters, so the failed widening left the definition as it was.
        QCOMPARE(techName().size, 50);
        QVERIFY(school->main->isVisible());  // the program goes on

        // The window opens on the names as they stand: the empty name can be
        // corrected with no name chosen in the list.
        QVERIFY(t && t->isVisible());
        QVERIFY(test::items(t->List1).contains(QString()));
        // Combo1 index 0 is chosen while no list name is selected, so Text1 stays empty.
        t->Combo1->setListIndex(0);
        QTest::mouseClick(t->Command1, Qt::LeftButton);
        QCOMPARE(t->Text1->text(), QString());
        // Command2 replaces the empty name, after which the list no longer holds one.
        QTest::mouseClick(t->Command2, Qt::LeftButton);
        QVERIFY(!test::items(t->List1).contains(QString()));

        // Opened again, the widening succeeds.
        t->close();
        // The window closes asynchronously, so the test waits until it is no longer loaded before
        // opening it again.
        QTRY_VERIFY(!app().loadedWindow(TASHEH::windowName()));
        t = open();
        QVERIFY(t);
        // With no empty name left, the second load widens the field.
        QCOMPARE(techName().size, 255);
    }

    void aMissingTimetableIsNamed()
    {
        // The handle is released before the file is removed.
        db::Database::release(timetable());
        QVERIFY(QFile::remove(timetable()));
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        // With the file gone the window does not load, and the message names the configured
        // timetable path.
        QVERIFY(!open());
        QVERIFY(dialogs.verifyAllAnswered());
        QVERIFY2(dialogs.calls().at(0).text.contains(win::quotedPath(app().appSettings.timetableDb())),
                 qPrintable(dialogs.calls().at(0).text));
    }
};

QTEST_MAIN(TestTasheh)
#include "tst_tasheh.moc"
