// The main window as its load leaves it: grade and class names, code
// lookups, the report panel's grade tabs, the edition and the caption, the
// RebuildPending state with the pulse of the rebuild icon, the resize layout,
// the toolbar, and the faults of the ministry data told in one message while
// the window still opens.
#include "core/about.h"
#include "core/app.h"
#include "core/controls.h"
#include "core/form123.h"
#include "core/mune.h"
#include "core/reportpanel.h"
#include "core/settings.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "platform/win/paths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "file_faults.h"
#include "program_main.h"
#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "widget_rows.h"

using namespace zan;
using zan::test::ProgramFolder;
using zan::test::ScriptedDialogs;

namespace {

// The start-up of a school used before: <key>.ini exists, nothing is asked.
mune* openMain(ProgramFolder& folder, const QString& adultFlag = QStringLiteral("no"))
{
    // The settings go under the key "a", the folder where the other checks look for the school's
    // files, such as a/school.mdb and a/asc.mdb.
    SchoolSettings s{adultFlag, QStringLiteral("المرشد")};
    writeSchoolSettings(folder.path(), QStringLiteral("a"), s);
    Form123* start = app().form123();
    // A missing start-up window, or one that never handed over, gives null.
    // ministryDatabaseMissing expects this when the program ends during the load.
    if (!start || !start->handedOver())
        return nullptr;
    // The window is taken from app() and not from the start-up window, so every test reads the
    // same main window that the program uses.
    return app().mainWindow();
}

sample::SampleOptions school(const QList<int>& grades = {1, 2, 3, 4, 5, 6})
{
    // The argument to oneSchool is passed on as it stands. The grades list then replaces whatever
    // grades the sample set for the first school.
    sample::SampleOptions o = ProgramFolder::oneSchool(2);
    o.schools[0].grades = grades;
    return o;
}

QString ministryDb(const ProgramFolder& folder, const QString& file = QStringLiteral("maaref.mdb"))
{
    // The ministry database sits under drive_c/MAAR95 of the program folder. Tests open it to add
    // rows after writeMinistry, and they compare it with the window's own connection.
    return folder.path() + "/drive_c/MAAR95/" + file;
}

// A control of the report panel, found by its name.
template <class W>
W* panelControl(const mune* main, const char* name)
{
    // findChild searches Frame2 and all its descendants by object name. A missing name is fatal,
    // so a renamed control stops the run at once instead of handing null to the caller.
    auto* w = main->Frame2->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("the report panel has no control %s", name);
    return w;
}

QList<int> visibleTabs(const TabStrip* tabs)
{
    // Indexes of visible tabs, in strip order. In the rows below, grades 3, 4 and 5 show tabs 2, 3
    // and 4, so tab i stands for grade i + 1.
    QList<int> visible;
    for (int i = 0; i < tabs->Tabs(); ++i)
        if (tabs->TabVisible(i))
            visible << i;
    return visible;
}

}  // namespace

// Each slot builds its own ProgramFolder and ScriptedDialogs and opens the main window through
// openMain, and every _data slot feeds Qt Test rows to the slot of the same name, so no state is
// carried from one test to the next.
class TestMune : public QObject {
    Q_OBJECT

private slots:
    void namesAndLookups();
    void codeTableWalks_data();
    void codeTableWalks();
    void gradesAndTabs_data();
    void gradesAndTabs();
    void zeroClassGradeHasNoTab();
    void editionAndCaption_data();
    void editionAndCaption();
    void rebuildPending_data();
    void rebuildPending();
    void pulse();
    void resizeLayout_data();
    void resizeLayout();
    void toolbarOpensByName();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void faultsAreToldAndTheWindowOpens_data();
    void faultsAreToldAndTheWindowOpens();
    void ministryDatabaseMissing_data();
    void ministryDatabaseMissing();
};

void TestMune::namesAndLookups()
{
    ProgramFolder folder;
    sample::SampleOptions o = school();
    // duplicateCode makes the sample repeat a row of the code table. The nationality checks below
    // depend on that repeat.
    o.schools[0].duplicateCode = true;
    folder.writeMinistry(o);
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    // No dialog at all: a repeated code is not reported at load.
    QVERIFY(dialogs.calls().isEmpty());

    const GradeClassNames& names = app().gradeClassNames;
    // Class 3 of every grade and grade 7 must come back as empty strings, not as a fallback name.
    for (int g = 1; g <= 6; ++g) {
        QCOMPARE(names.grade(g), sample::gradeName(g));
        QCOMPARE(names.get(g, 1), sample::className(1));
        QCOMPARE(names.get(g, 2), sample::className(2));
        QVERIFY(names.get(g, 3).isEmpty());
    }
    QVERIFY(names.grade(7).isEmpty());

    // A later tarmeez row of the same group and code wins, in both walks of
    // the nationality group.
    const CodeLookups& codes = app().codes;
    QCOMPARE(codes.nationalityNames.get(2), QStringLiteral("مصرية"));
    QCOMPARE(codes.staff.nationality.get(2), QStringLiteral("مصرية"));
    QCOMPARE(codes.staff.district.get(1500), QStringLiteral("النسيم"));
    QCOMPARE(codes.staff.job.get(10), QStringLiteral("مرشد طلابي"));
    QCOMPARE(codes.staff.educational.get(1), QStringLiteral("نعم"));
    // The blanks around the text are kept, so the lookup returns the stored text untrimmed.
    QCOMPARE(codes.staff.educational.get(2), QStringLiteral(" لا "));

    // The bindings: ministry ones open on the school's database, school ones
    // pointed at the school folder and left closed.
    for (db::DataControl* c : main->ministryControls()) {
        // Every ministry binding is already open, on the same path that the application settings
        // hold.
        QVERIFY(c->isOpen());
        QCOMPARE(c->databaseName, app().appSettings.ministryDbPath);
    }
    QCOMPARE(main->bata1.recordSource, QStringLiteral("st_sofoof"));
    QCOMPARE(main->student.recordSource, QStringLiteral("st_student"));
    QVERIFY(main->Data3.readOnly);
    // School bindings only carry their path and stay closed, because school.mdb and asc.mdb are
    // not yet in this fresh folder.
    for (db::DataControl* c : main->schoolControls())
        QVERIFY(!c->isOpen());
    QCOMPARE(win::nativePath(main->moalm.databaseName), folder.path() + "/a/school.mdb");
    QCOMPARE(main->moalm.recordSource, QStringLiteral("سجل الموظفين"));
    QCOMPARE(win::nativePath(main->master.databaseName), folder.path() + "/a/asc.mdb");
    QCOMPARE(main->Data6.recordSource, QStringLiteral("FOSEL"));
    // File1 lists the REPORT folder of the program folder.
    zan::test::writeBytes(folder.file("REPORT/كشف.rpt"), "<html></html>");
    // Refresh is called so that the file written after the load shows in the list.
    main->File1->Refresh();
    QCOMPARE(main->File1->files(), QStringList{QStringLiteral("كشف.rpt")});
    // The report control is the child named "cr", and reportControl returns that same object.
    QCOMPARE(main->findChild<QObject*>("cr"), static_cast<QObject*>(main->cr));
    QCOMPARE(&main->reportControl(), main->cr);
    // The shared databases: the ministry bindings' own connection, and the
    // school folder's school.mdb (not there before the first rebuild).
    QCOMPARE(main->ministryDb(), main->Data1.database());
    QCOMPARE(main->ministryDb()->path(), ministryDb(folder));
    // schoolDb throws db::Error here because the school folder holds no school.mdb yet.
    QVERIFY_THROWS_EXCEPTION(db::Error, main->schoolDb());
}

// Each of the eleven walks over the code table takes its own group: every
// group has a text of its own under the same code, so a walk that read
// another group's rows shows that group's text.
void TestMune::codeTableWalks_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("lookup");  // index into the lookups below

    // Group 17 appears in two rows and group 27 in two rows. Two different lookups read each of
    // these groups, so each walk is checked on its own.
    QTest::newRow("student nationality 17") << 17 << 0;
    QTest::newRow("specialisation 27") << 27 << 1;
    QTest::newRow("qualification 16") << 16 << 2;
    QTest::newRow("skill section 91") << 91 << 3;
    QTest::newRow("job 44") << 44 << 4;
    QTest::newRow("staff nationality 17") << 17 << 5;
    QTest::newRow("country of qualification 46") << 46 << 6;
    QTest::newRow("minor specialisation 27") << 27 << 7;
    QTest::newRow("district 9") << 9 << 8;
    QTest::newRow("city 2") << 2 << 9;
    QTest::newRow("marital status 15") << 15 << 10;
}

void TestMune::codeTableWalks()
{
    QFETCH(int, group);
    QFETCH(int, lookup);
    ProgramFolder folder;
    const sample::MinistrySystem system = folder.writeMinistry(school());
    // Code 60 must pass every lookup's bound. faultsAreToldAndTheWindowOpens shows that 150 is
    // beyond the student nationality bound and 61 beyond the job bound.
    constexpr int code = 60;  // within the bounds of every lookup
    {
        // The scope ends the fixture handle before the window opens and reads the database.
        auto m = sample::FixtureDb::open(system.databases.first());
        // These are the nine distinct groups of the eleven rows. Each code 60 gets a text naming
        // its own group, so a walk that read another group would show a different number.
        for (int g : {17, 27, 16, 91, 44, 46, 9, 2, 15})
            m->addCode(g, code, QStringLiteral("رمز المجموعة %1").arg(g));
    }
    ScriptedDialogs dialogs;
    QVERIFY(openMain(folder));
    const CodeLookups& codes = app().codes;
    // The array order must match the lookup column of the data rows: index 0 is the student
    // nationality walk and index 10 is marital status.
    const CodeLookup* lookups[] = {
        &codes.nationalityNames,          &codes.staff.specialisation, &codes.staff.qualification,
        &codes.skillSectionNames,         &codes.staff.job,            &codes.staff.nationality,
        &codes.staff.countryOfQualification, &codes.staff.minorSpecialisation, &codes.staff.district,
        &codes.staff.city,                &codes.staff.maritalStatus,
    };
    QCOMPARE(lookups[lookup]->get(code), QStringLiteral("رمز المجموعة %1").arg(group));
}

void TestMune::gradesAndTabs_data()
{
    // Per row: the ministry grades, whether a grade beyond the six tabs exists, the visible tab
    // indexes, the selected tab, the gradeMode value and firstGrade.
    QTest::addColumn<QList<int>>("grades");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("first");

    // All six grades give all six tabs, tab 0 selected, mode 1 and first grade 1.
    QTest::newRow("grades 1 to 6") << QList<int>{1, 2, 3, 4, 5, 6} << false << QList<int>{0, 1, 2, 3, 4, 5} << 0 << 1
                                   << 1;
    // The lowest grade's tab is selected, which runs the tab handling.
    QTest::newRow("grades 3 to 5") << QList<int>{4, 3, 5} << false << QList<int>{2, 3, 4} << 2 << 3 << 3;
    // A class of grade 7: no tab, the combo lists every grade and shows the first.
    QTest::newRow("upper grades") << QList<int>{1, 2, 7, 8} << true << QList<int>{} << 0 << 1 << 0;
}

void TestMune::gradesAndTabs()
{
    QFETCH(QList<int>, grades);
    QFETCH(bool, upper);
    QFETCH(QList<int>, tabs);
    QFETCH(int, selected);
    QFETCH(int, mode);
    QFETCH(int, first);

    ProgramFolder folder;
    folder.writeMinistry(school(grades));
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    QCOMPARE(main->hasUpperGrades(), upper);
    QCOMPARE(visibleTabs(panelControl<TabStrip>(main, "SSTab1")), tabs);
    QCOMPARE(panelControl<TabStrip>(main, "SSTab1")->Tab(), selected);
    QCOMPARE(main->panelMode(), gradeMode(mode));
    // firstGrade is compared only without upper grades. The upper row's 0 is never checked.
    if (!upper)
        QCOMPARE(main->firstGrade(), first);

    // The combo lists grades in ascending order whatever the ministry order is, so {4, 3, 5} shows
    // as grades 3, 4, 5, with grade 3 current.
    QList<int> sorted = grades;
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (int g : sorted)
        names << sample::gradeName(g);
    QCOMPARE(zan::test::items(panelControl<QComboBox>(main, "Combo1")), names);
    QCOMPARE(panelControl<QComboBox>(main, "Combo1")->currentText(), names.first());
    // Every tab caption stays empty, even on visible tabs.
    for (int i = 0; i < 6; ++i)
        QVERIFY(panelControl<TabStrip>(main, "SSTab1")->TabCaption(i).isEmpty());
    // Frame3 stays at Top 900 twips in every row, and the report panel starts hidden.
    QCOMPARE(twips::top(panelControl<QWidget>(main, "Frame3")), 900);
    QVERIFY(!main->Frame2->isVisible());
}

void TestMune::zeroClassGradeHasNoTab()
{
    // Grade 2 has no classes by its grade row, though st_fosool lists one.
    ProgramFolder folder;
    sample::SampleOptions o = school({1, 3});
    o.schools[0].zeroClassGrade = 2;
    folder.writeMinistry(o);
    // The class row added after writeMinistry gives grade 2 a named class, though its grade row
    // counts none.
    sample::FixtureDb::open(ministryDb(folder))->addClass(2, 1, QStringLiteral("أ"));
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    // Grade 2 gets no grade name, so it drops from the combo and tab 1 stays hidden. Its class
    // name is still read.
    QVERIFY(app().gradeClassNames.grade(2).isEmpty());
    QCOMPARE(app().gradeClassNames.get(2, 1), QStringLiteral("أ"));
    QCOMPARE(zan::test::items(panelControl<QComboBox>(main, "Combo1")), (QStringList{sample::gradeName(1), sample::gradeName(3)}));
    QCOMPARE(visibleTabs(panelControl<TabStrip>(main, "SSTab1")), (QList<int>{0, 2}));
    // A grade without classes is not a fault, so no message appears.
    QVERIFY(dialogs.calls().isEmpty());
}

void TestMune::editionAndCaption_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("edition");
    // The flag column is the adult-education setting written by openMain. The edition column is
    // the exact text expected, trailing blank included.
    QTest::newRow("ordinary") << "no" << "الاصدار الخامس والخمسون ";
    QTest::newRow("adult") << "yes" << "الاصدارالخامس والخمسون خاص لتعليم الكبار للمرحلة الابتدائية ";
    // Only the exact text "yes" makes an adult-education school.
    QTest::newRow("YES is not yes") << "YES" << "الاصدار الخامس والخمسون ";
}

void TestMune::editionAndCaption()
{
    QFETCH(QString, flag);
    QFETCH(QString, edition);
    ProgramFolder folder;
    sample::SampleOptions o = school();
    o.schools[0].name = QStringLiteral("مدرسة الفاروق الابتدائية");
    folder.writeMinistry(o);
    ScriptedDialogs dialogs;
    mune* main = openMain(folder, flag);
    QVERIFY(main);

    // The caption is a fixed prefix, the edition (which ends in a blank), six blanks, then the
    // school name.
    const QString caption = "diverovo2011 " + edition + "      " + QStringLiteral("مدرسة الفاروق الابتدائية");
    QCOMPARE(main->windowTitle(), caption);
    // The About window is loaded during start-up but not shown, and its label carries the same
    // edition as the caption.
    About* about = qobject_cast<About*>(app().loadedWindow("About"));
    QVERIFY(about);
    QVERIFY(!about->isVisible());
    QCOMPARE(about->Label1->text(), edition);

    const bool adult = flag == "yes";
    // Four subject options are hidden only in adult education, and Option19 changes its text with
    // the same flag.
    for (const char* option : {"Option18", "Option14", "Option15", "Option20"})
        QCOMPARE(panelControl<QRadioButton>(main, option)->isHidden(), adult);
    QCOMPARE(panelControl<QRadioButton>(main, "Option19")->text(), adult ? QStringLiteral("الاجتماعيات") : QStringLiteral("جغرافيا"));

    // The rebuild's progress text follows twelve blanks.
    main->Label4->setText(QStringLiteral("محمد عبدالله"));
    // Only Label4's text is set, with no call on the window, and the title follows.
    QCOMPARE(main->windowTitle(), caption + QString(12, ' ') + QStringLiteral("محمد عبدالله"));

    // The caption keeps the school's edition after the About box was closed
    // and opened again, and so does the box.
    app().showWindow("About");
    about->close();
    // Deferred deletes are flushed so the closed About box is really destroyed. loadedWindow then
    // finds nothing, and about() has to build a new box that must show the same edition.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!app().loadedWindow("About"));
    QCOMPARE(app().about()->Label1->text(), edition);
    main->Label4->setText(QString());
    // With Label4 empty, the twelve blanks still follow the caption. MainCaption returns the
    // caption without them.
    QCOMPARE(main->windowTitle(), caption + QString(12, ' '));
    QCOMPARE(main->MainCaption(), caption);
}

void TestMune::rebuildPending_data()
{
    QTest::addColumn<QString>("ascFile");
    QTest::addColumn<bool>("pending");
    // An empty ascFile leaves the folder without a/asc.mdb, which is the case of a school never
    // built.
    QTest::newRow("never built") << QString() << true;
    QTest::newRow("built") << "asc.mdb" << false;
}

void TestMune::rebuildPending()
{
    QFETCH(QString, ascFile);
    QFETCH(bool, pending);
    ProgramFolder folder;
    folder.writeMinistry(school());
    if (!ascFile.isEmpty()) {
        // A copy of the master.mdd template named a/asc.mdb is enough for the window to treat the
        // school as built.
        QDir(folder.path()).mkdir("a");
        QVERIFY(QFile::copy(folder.file("master.mdd"), folder.file("a/" + ascFile)));
    }
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    QCOMPARE(main->rebuildPending(), pending);
    QCOMPARE(main->Timer1->isActive(), pending);
    // The interval is 300 ms whether or not the timer runs.
    QCOMPARE(main->Timer1->interval(), 300);
    // Icons listed by pendingHiddenIcons are hidden only while the rebuild is pending. The six
    // below show in both states.
    for (ImageBox* icon : main->pendingHiddenIcons())
        QCOMPARE(icon->isHidden(), pending);
    for (ImageBox* icon : {main->Image11, main->Image44, main->Image55, main->Image77, main->Image111, main->Image99})
        QVERIFY(!icon->isHidden());

    // A rebuild ends the state: the pulse stops, the five icons come back.
    if (pending) {
        // One tick first moves the icon off its design size, so the checks after
        // leaveRebuildPending prove that it is put back to 795 wide at Top 120.
        main->Timer1_Timer();
        main->leaveRebuildPending();
        QVERIFY(!main->rebuildPending());
        QVERIFY(!main->Timer1->isActive());
        for (ImageBox* icon : main->pendingHiddenIcons())
            QVERIFY(!icon->isHidden());
        QCOMPARE(twips::width(main->Image11), 795);
        QCOMPARE(twips::top(main->Image11), 120);
    }
}

void TestMune::pulse()
{
    ProgramFolder folder;
    folder.writeMinistry(school());
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    main->showNormal();
    main->resize(700, 500);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // The left edge in twips is the width in pixels times 15, minus 1000. A 700-pixel window gives
    // 10500 - 1000 = 9500.
    const int L = main->width() * 15 - 1000;
    // Before any tick the icon has its design geometry, 795 by 795 at Top 120.
    QCOMPARE(twips::geometry(main->Image11), QRect(L, 120, 795, 795));

    // Small, big, small, big: the first small step starts from the design
    // Top 120; later ones share the big icon's centre line.
    const QList<QRect> steps{
        QRect(L - 50, 170, 695, 695),
        QRect(L, 70, 795, 795),
        QRect(L - 50, 120, 695, 695),
        QRect(L, 70, 795, 795),
        QRect(L - 50, 120, 695, 695),
    };
    // Each direct call is one step. The small size is 100 twips narrower and 50 further left, so
    // both sizes share a horizontal centre: L - 50 + 347.5 = L + 397.5.
    for (const QRect& expected : steps) {
        main->Timer1_Timer();
        QCOMPARE(twips::geometry(main->Image11), expected);
    }
    // The timer drives it every 300 ms.
    const QRect before = twips::geometry(main->Image11);
    // Now only the running timer may move the icon, and it must do so within 2 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(twips::geometry(main->Image11) != before, 2000);
}

void TestMune::resizeLayout_data()
{
    QTest::addColumn<int>("widthPx");
    QTest::addColumn<int>("heightPx");
    // Pixels become twips at 15 per pixel, so 800 by 600 is 12000 by 9000.
    QTest::newRow("12000 x 9000") << 800 << 600;
    QTest::newRow("wide") << 1366 << 768;
    // 66 pixels is 990 twips, not above 1001, so the background keeps the height of the 800 by 600
    // layout.
    QTest::newRow("low: background height kept") << 800 << 66;
    // 100 pixels is 1500 twips, and 1500 - 2000 is below zero, so the bar width is clamped at 0.
    QTest::newRow("narrow: no bar width") << 100 << 400;
}

void TestMune::resizeLayout()
{
    QFETCH(int, widthPx);
    QFETCH(int, heightPx);
    ProgramFolder folder;
    folder.writeMinistry(school());
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    main->showNormal();
    // A first layout at 800 by 600 records the background height that a low window must keep.
    main->resize(800, 600);
    main->Form_Resize();
    const int backHeight = twips::height(main->mm);

    main->resize(widthPx, heightPx);
    main->Form_Resize();
    const int W = widthPx * 15, H = heightPx * 15;
    int k = 1;
    // The k-th toolbar icon sits 1000 * k twips left of the right edge. At 12000 wide the first is
    // at 11000.
    for (ImageBox* icon : main->toolbarIcons())
        QCOMPARE(twips::left(icon), W - 1000 * k++);
    QCOMPARE(twips::left(main->Image11), W - 1000);
    QCOMPARE(twips::left(main->Image99), W - 11000);
    QCOMPARE(twips::width(main->Image66), 915);
    QCOMPARE(twips::width(main->Frame1), W);
    QCOMPARE(twips::height(main->Frame1), 975);
    // The bar sits 800 twips above the bottom and is 2000 twips narrower than the window.
    QCOMPARE(twips::top(main->bar), H - 800);
    QCOMPARE(twips::width(main->bar), qMax(0, W - 2000));
    QCOMPARE(twips::geometry(main->mm).topLeft(), QPoint(0, 480));
    QCOMPARE(twips::width(main->mm), W);
    // At 12000 by 9000 the background is 12000 wide and 8000 high, from Top 480.
    QCOMPARE(twips::height(main->mm), H > 1001 ? H - 1000 : backHeight);
    const QRect panel = twips::geometry(main->Frame2);
    // The panel is centred, halving the spare width and height with integer division.
    QCOMPARE(panel.x(), (W - panel.width()) / 2);
    QCOMPARE(panel.y(), (H - panel.height()) / 2);
}

void TestMune::toolbarOpensByName()
{
    ProgramFolder folder;
    folder.writeMinistry(school());
    // A built school, so the pending state hides no toolbar icon.
    QDir(folder.path()).mkdir("a");
    QVERIFY(QFile::copy(folder.file("master.mdd"), folder.file("a/asc.mdb")));
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));

    // "حول البرنامج" opens the About box, modeless.
    QTest::mouseClick(main->Image77, Qt::LeftButton);
    QWidget* about = app().loadedWindow("About");
    QVERIFY(about && about->isVisible());
    // Both windows are modeless, so the clicks that follow still reach the main window.
    QVERIFY(!about->isModal());

    // "الضبط" opens the settings window, modeless.
    QTest::mouseClick(main->Image66, Qt::LeftButton);
    QWidget* settings = app().loadedWindow("Form1");
    QVERIFY(settings && settings->isVisible());
    QVERIFY(!settings->isModal());

    // Windows nobody registered open nothing and say nothing.
    for (ImageBox* icon : {main->Image00, main->Image33, main->Image88, main->Image44, main->Image55, main->Image111,
                           main->Image22})
        QTest::mouseClick(icon, Qt::LeftButton);
    QVERIFY(dialogs.calls().isEmpty());
    QVERIFY(!app().loadedWindow("jdwel"));

    // A registered window opens at its first showing and stays loaded.
    int loads = 0;
    // The factory counts its calls. Once registered under "geab", the window opens from Image44.
    app().registerWindow("geab", [&loads] {
        ++loads;
        auto* w = new QWidget;
        w->setObjectName("geab");
        return w;
    });
    QTest::mouseClick(main->Image44, Qt::LeftButton);
    // Two clicks make one load, because the second showing reuses the loaded window.
    QTest::mouseClick(main->Image44, Qt::LeftButton);
    QCOMPARE(loads, 1);
    QVERIFY(app().loadedWindow("geab")->isVisible());
    QVERIFY(main->isVisible());
    // Passing nullptr removes the registration, whose lambda holds a reference to the local loads
    // counter.
    app().registerWindow("geab", nullptr);
}

void TestMune::exitEndsTheProgram_data()
{
    QTest::addColumn<bool>("closeBox");
    // The program is left by the toolbar icon Image99 or by closing the window, and both must end
    // it.
    QTest::newRow("خروج") << false;
    QTest::newRow("close box") << true;
}

void TestMune::exitEndsTheProgram()
{
    QFETCH(bool, closeBox);
    ProgramFolder folder;
    folder.writeMinistry(school());
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    main->show();
    app().showWindow("About");
    // QPointer is used because ending the program may delete the About window. The check below
    // accepts a deleted window or a hidden one.
    QPointer<QWidget> about = app().loadedWindow("About");
    if (closeBox)
        main->close();
    else
        QTest::mouseClick(main->Image99, Qt::LeftButton);
    QVERIFY(app().ended());
    QVERIFY(!main->isVisible());
    QVERIFY(!about || !about->isVisible());
    // No confirmation is asked on exit.
    QVERIFY(dialogs.calls().isEmpty());
}

void TestMune::faultsAreToldAndTheWindowOpens_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told");

    // fault picks one change to the sample or its files, and told is a piece that the single
    // message must contain.
    QTest::newRow("Null grade name") << "null grade" << "st_sofoof";
    QTest::newRow("Null class name") << "null class" << "st_fosool";
    QTest::newRow("grade number above 50") << "grade 60" << "60";
    QTest::newRow("nationality code above 100") << "code 150" << "150";
    QTest::newRow("job code above 60") << "job 61" << "61";
    QTest::newRow("no named grade") << "no grade" << "st_sofoof";
    QTest::newRow("no background picture") << "no picture" << "mulan_02_800.jpg";
    // A refused read is told with the system's reason text for EACCES.
    QTest::newRow("background picture refused") << "picture refused" << zan::win::ioReason(EACCES);
    QTest::newRow("no REPORT folder") << "no report" << "REPORT";
}

void TestMune::faultsAreToldAndTheWindowOpens()
{
    QFETCH(QString, fault);
    QFETCH(QString, told);
    ProgramFolder folder;
    sample::SampleOptions o = school({1, 2, 3});
    // Faults set in the options take effect when the sample is written. The others add rows to, or
    // remove files from, the written folder afterwards.
    if (fault == "null grade")
        o.schools[0].nullNameGrade = 2;
    if (fault == "null class")
        o.schools[0].nullClassName = {3, 2};
    if (fault == "no grade")
        o.schools[0].grades = {};
    folder.writeMinistry(o);
    {
        auto fix = sample::FixtureDb::open(ministryDb(folder));
        if (fault == "grade 60")
            fix->addGrade(60, QStringLiteral("الستون"), 1);
        if (fault == "code 150")
            fix->addCode(17, 150, QStringLiteral("جنسية اخرى"));
        if (fault == "job 61")
            fix->addCode(44, 61, QStringLiteral("وظيفة اخرى"));
    }
    if (fault == "no picture")
        QFile::remove(folder.file("mulan_02_800.jpg"));
    if (fault == "no report")
        QDir(folder.file("REPORT")).removeRecursively();
    // The FileFaults object lives to the end of the test, and only the refused-picture row arms a
    // failure on the picture read.
    zan::test::FileFaults faults;
    if (fault == "picture refused")
        faults.failOn(zan::win::FileOp::Read, folder.file("mulan_02_800.jpg"), EACCES);

    ScriptedDialogs dialogs;
    // The one message is answered with OK, after which the window must still open and the program
    // go on.
    dialogs.answer(zan::win::vbOK);
    mune* main = openMain(folder);
    QVERIFY(main);
    QVERIFY(!app().ended());
    // Each fault row yields exactly one message, titled below.
    QCOMPARE(dialogs.calls().size(), 1);
    const QString text = dialogs.calls().at(0).text;
    QVERIFY2(text.contains(told), qPrintable(text));
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("رساله الي المستخدم"));

    const GradeClassNames& names = app().gradeClassNames;
    // A Null name for grade 2 hides tab 1, since the tab index is the grade minus one, while grade
    // 3 keeps its name.
    if (fault == "null grade") {
        QVERIFY(names.grade(2).isEmpty());
        QVERIFY(!panelControl<TabStrip>(main, "SSTab1")->TabVisible(1));
        QCOMPARE(names.grade(3), sample::gradeName(3));
    }
    if (fault == "null class") {
        QVERIFY(names.get(3, 2).isEmpty());
        QCOMPARE(names.get(3, 1), sample::className(1));
    }
    // Code 150 is dropped from the student nationality lookup only. The staff walk of the same
    // group keeps it.
    if (fault == "code 150") {
        QVERIFY(app().codes.nationalityNames.get(150).isEmpty());
        QCOMPARE(app().codes.staff.nationality.get(150), QStringLiteral("جنسية اخرى"));
    }
    if (fault == "no grade") {
        // With no grades, firstGrade stays at 50 and no tab is visible.
        QCOMPARE(main->firstGrade(), 50);
        QCOMPARE(visibleTabs(panelControl<TabStrip>(main, "SSTab1")), QList<int>{});
    }
    if (fault == "picture refused")
        QVERIFY2(zan::test::tellsFileFailure(text, folder.file("mulan_02_800.jpg"), EACCES), qPrintable(text));
    // The background picture is missing only in the two picture rows.
    if (fault == "no picture" || fault == "picture refused")
        QVERIFY(!main->mm->hasPicture());
    else
        QVERIFY(main->mm->hasPicture());
}

void TestMune::ministryDatabaseMissing_data()
{
    QTest::addColumn<QString>("folderText");  // the ministry data folder of MAAR95.ini
    QTest::addColumn<bool>("removed");        // the database is not there
    QTest::addColumn<bool>("cut");            // the message tells of a path cut at 49 characters
    QTest::newRow("missing") << "C:\\MAAR95\\" << true << false;
    // 39 + 10 characters: the record holds the whole path, though it is 49 long.
    QTest::newRow("missing at 49 characters") << "C:\\" + QString(35, 'm') + "\\" << true << false;
    // 40 + 10: the record keeps "...maaref.md", which names no file.
    QTest::newRow("cut at 49 characters") << "C:\\" + QString(36, 'm') + "\\" << false << true;
}

void TestMune::ministryDatabaseMissing()
{
    QFETCH(QString, folderText);
    QFETCH(bool, removed);
    QFETCH(bool, cut);
    ProgramFolder folder;
    sample::SampleOptions o = school();
    o.ministryFolderText = folderText;
    const sample::MinistrySystem system = folder.writeMinistry(o);
    // In the cut row the database stays in place, yet the load still fails on the cut path.
    if (removed)
        QVERIFY(QFile::remove(system.databases.first()));
    ScriptedDialogs dialogs;
    dialogs.answer(zan::win::vbOK);
    // openMain returns null because the start-up never hands over, and the program has ended.
    QVERIFY(!openMain(folder));
    QVERIFY(app().ended());
    QCOMPARE(dialogs.calls().size(), 1);
    const QString text = dialogs.calls().at(0).text;
    // The message names the file as the record holds it: the whole maaref.mdb, or the cut
    // maaref.md.
    QVERIFY2(text.contains(removed ? "maaref.mdb" : "maaref.md"), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("مقطوع عند 49 حرفا")), cut);
}

ZAN_TEST_MAIN(TestMune)
#include "tst_mune.moc"
