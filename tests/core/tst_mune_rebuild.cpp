// The rebuild icon of the main window as a person uses it: the confirmation
// box, the progress in the bar and the caption while the toolbar is
// disabled, the end of RebuildPending, and a failed rebuild that leaves the
// window as it was.
#include "core/app.h"
#include "core/controls.h"
#include "core/form123.h"
#include "core/mune.h"
#include "core/rebuild.h"
#include "core/settings.h"

#include <QFile>
#include <QFrame>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include "program_main.h"
#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"

using namespace zan;
using zan::test::ProgramFolder;
using zan::test::ScriptedDialogs;

namespace {

// The same start-up as in the main window tests: settings for key "a", and null when the start-up
// window never hands over.
mune* openMain(ProgramFolder& folder)
{
    writeSchoolSettings(folder.path(), QStringLiteral("a"), SchoolSettings{QStringLiteral("no"), QStringLiteral(" المرشد")});
    Form123* start = app().form123();
    if (!start || !start->handedOver())
        return nullptr;
    return app().mainWindow();
}

void clickRebuild(mune* main)
{
    // The window is shown and exposed first so the click lands on a visible Image11.
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTest::mouseClick(main->Image11, Qt::LeftButton);
}

}  // namespace

// Each slot starts from a fresh folder with one school that has never been built, so the window
// opens in RebuildPending.
class TestMuneRebuild : public QObject {
    Q_OBJECT

private slots:
    void cancelChangesNothing();
    void rebuildEndsThePendingState();
    void failedRebuildIsToldAndCanBeTriedAgain();
};

void TestMuneRebuild::cancelChangesNothing()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::oneSchool(3));
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    QVERIFY(main->rebuildPending());

    // Cancel on the confirmation must leave no asc.mdb, and the pending pulse keeps running.
    dialogs.answer(win::vbCancel);
    clickRebuild(main);
    QCOMPARE(dialogs.calls().size(), 1);
    const auto& ask = dialogs.calls()[0];
    QCOMPARE(ask.title, QString("بناء الملفات "));
    QCOMPARE(ask.text, core::rebuildtexts::confirmText());
    // Buttons and icon are compared as ints taken from the win:: constants.
    QCOMPARE(ask.buttons(), int(win::vbOKCancel));
    QCOMPARE(ask.icon(), int(win::vbExclamation));
    QVERIFY(!QFile::exists(folder.file("a/asc.mdb")));
    QVERIFY(main->rebuildPending());
    QVERIFY(main->Timer1->isActive());
    QVERIFY(!main->Image11->isHidden());
}

void TestMuneRebuild::rebuildEndsThePendingState()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::oneSchool(3));
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);

    // While the rebuild runs: the caption shows the progress text, the bar
    // is up and the toolbar cannot be used.
    QStringList captions;
    bool toolbarUsable = false, barShown = true;
    // Label::Change fires on each progress text. Empty texts, such as the final clear, are
    // skipped, so only working captions are collected.
    connect(main->Label4, &Label::Change, main, [&] {
        if (main->Label4->text().isEmpty())
            return;
        captions << main->windowTitle();
        // The flags build up over every step: one enabled toolbar or one hidden bar is enough to
        // fail.
        toolbarUsable = toolbarUsable || main->Frame1->isEnabled();
        barShown = barShown && main->bar->isVisible();
    });
    dialogs.answer(win::vbOK);
    clickRebuild(main);
    // The single OK must have been used by the confirmation box.
    QVERIFY(dialogs.verifyAllAnswered());

    QVERIFY(!captions.isEmpty());
    const QString prefix = main->MainCaption() + QString(12, ' ') + "يقوم البرنامج بنقل بيانات ";
    // Students are moved first and staff last, so the first and last captions name those two.
    QVERIFY2(captions.first().startsWith(prefix + "الطالب/"), qPrintable(captions.first()));
    QVERIFY(captions.last().startsWith(prefix + "المعلم/"));
    QVERIFY(!toolbarUsable);
    QVERIFY(barShown);

    // Afterwards: the working databases exist, the state is over.
    QVERIFY(QFile::exists(folder.file("a/asc.mdb")));
    QVERIFY(QFile::exists(folder.file("a/all.mdb")));
    QVERIFY(!main->rebuildPending());
    QVERIFY(!main->Timer1->isActive());
    for (ImageBox* icon : main->pendingHiddenIcons())
        QVERIFY(!icon->isHidden());
    // After the rebuild the rebuild icon, Label4 and the bar are hidden, and the caption has no
    // trailing blanks.
    QVERIFY(main->Image11->isHidden());
    QVERIFY(main->Label4->isHidden());
    QVERIFY(main->bar->isHidden());
    QVERIFY(main->Frame1->isEnabled());
    QCOMPARE(main->windowTitle(), main->MainCaption());

    // The window's bindings read the new school database.
    main->Data2.refresh();
    QCOMPARE(main->Data2.recordset().field("ألمرشد").toText(), QString("المرشد"));
    main->moalm.refresh();
    QVERIFY(main->moalm.recordset().recordCount() > 0);
}

void TestMuneRebuild::failedRebuildIsToldAndCanBeTriedAgain()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::oneSchool(3));
    ScriptedDialogs dialogs;
    mune* main = openMain(folder);
    QVERIFY(main);
    // With master.mdd renamed away, the rebuild fails after the confirmation.
    QVERIFY(QFile::rename(folder.file("master.mdd"), folder.file("master.kept")));

    // Two OKs: one for the confirmation and one for the failure message.
    dialogs.answer(win::vbOK).answer(win::vbOK);
    clickRebuild(main);
    QVERIFY(dialogs.verifyAllAnswered());
    QVERIFY(dialogs.calls()[1].text.startsWith("تعذر بناء الملفات"));
    QVERIFY(dialogs.calls()[1].text.contains("master.mdd"));
    QVERIFY(!QFile::exists(folder.file("a/asc.mdb")));
    QVERIFY(main->rebuildPending());
    QVERIFY(main->Timer1->isActive());
    QVERIFY(!main->Image11->isHidden());
    QVERIFY(main->Frame1->isEnabled());

    // With the template back, the next try builds the files.
    QVERIFY(QFile::rename(folder.file("master.kept"), folder.file("master.mdd")));
    dialogs.answer(win::vbOK);
    // The window is still shown, so the icon is clicked directly.
    QTest::mouseClick(main->Image11, Qt::LeftButton);
    QVERIFY(dialogs.verifyAllAnswered());
    QVERIFY(QFile::exists(folder.file("a/asc.mdb")));
    QVERIFY(!main->rebuildPending());
}

ZAN_TEST_MAIN(TestMuneRebuild)
#include "tst_mune_rebuild.moc"
