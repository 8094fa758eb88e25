// The application object's window registry and the small shared windows:
// the progress window of the Word exports and the printing help.
#include "core/app.h"
#include "core/controls.h"
#include "core/form44.h"
#include "core/form5.h"
#include "core/reportpanel.h"
#include "platform/win/shell.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include "file_faults.h"
#include "program_main.h"
#include "program_folder.h"
#include "scripted_dialogs.h"

using namespace zan;
using zan::test::ProgramFolder;
using zan::test::ScriptedDialogs;

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void unregisteredNameDoesNothing();
    void loadedAtFirstShowing();
    void unloadedOnCloseLoadsAgain();
    void resetDestroysWindows();
    void wordExportProgress();
    void progressWindowStaysOnTop();
    void progressWindowPaintsDuringExport();
    void printingHelp();
    void printingHelpWithoutPicture_data();
    void printingHelpWithoutPicture();
    void tabStrip();
};

void TestWindows::unregisteredNameDoesNothing()
{
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    QVERIFY(!app().isRegistered("jdwel"));
    QVERIFY(!app().showWindow("jdwel"));
    QVERIFY(!app().loadWindow("jdwel"));
    QVERIFY(dialogs.calls().isEmpty());
}

void TestWindows::loadedAtFirstShowing()
{
    ProgramFolder folder;
    int loads = 0;
    app().registerWindow("Form6", [&loads] {
        ++loads;
        return new QWidget;
    });
    QVERIFY(!app().loadedWindow("Form6"));
    QWidget* w = app().showWindow("Form6");
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("Form6"));
    w->hide();  // a window that hides when closed keeps its state
    QCOMPARE(app().showWindow("Form6"), w);
    QCOMPARE(loads, 1);
    QVERIFY(!w->isModal());
    app().registerWindow("Form6", nullptr);
    QVERIFY(!app().isRegistered("Form6"));
}

void TestWindows::unloadedOnCloseLoadsAgain()
{
    ProgramFolder folder;
    int loads = 0;
    app().registerWindow("Form3", [&loads] {
        ++loads;
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    QPointer<QWidget> first = app().showWindow("Form3");
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(app().showWindow("Form3"));
    QCOMPARE(loads, 2);
    app().registerWindow("Form3", nullptr);
}

void TestWindows::resetDestroysWindows()
{
    QPointer<QWidget> w;
    {
        ProgramFolder folder;
        app().registerWindow("Form8", [] { return new QWidget; });
        w = app().showWindow("Form8");
        QVERIFY(w);
    }
    QVERIFY(!w);
    QVERIFY(app().isRegistered("Form8"));  // factories stay
}

// An export never returns to the event loop until it ends; the progress
// window is painted all the same, when shown and then a few times a second,
// not once a row.
void TestWindows::progressWindowPaintsDuringExport()
{
    ProgramFolder folder;
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } bar, window;
    wordProgress().start(60);
    form44* w = app().progressWindow();
    QVERIFY(w);
    w->ProgressBar1->installEventFilter(&bar);
    w->installEventFilter(&window);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 60; ++i) {
        QThread::msleep(20);  // a row's work, outside the event loop
        wordProgress().step();
    }
    const qint64 spent = clock.elapsed();
    wordProgress().finish();
    w->ProgressBar1->removeEventFilter(&bar);
    w->removeEventFilter(&window);
    QVERIFY2(bar.paints >= 2, qPrintable(QString::number(bar.paints)));
    QVERIFY2(window.paints >= 1, qPrintable(QString::number(window.paints)));
    // a few times a second, not once a row
    QVERIFY2(bar.paints <= spent / Form44Progress::PaintInterval + 3,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(bar.paints).arg(spent)));
    QCOMPARE(w->ProgressBar1->value(), 60);
}

void TestWindows::wordExportProgress()
{
    ProgramFolder folder;
    QVERIFY(!app().loadedWindow("form44"));

    // First export: 5 rows.
    wordProgress().start(5);
    form44* w = app().progressWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->ProgressBar1->minimum(), 0);
    QCOMPARE(w->ProgressBar1->maximum(), 5);
    QCOMPARE(w->ProgressBar1->value(), 0);
    for (int i = 1; i <= 5; ++i) {
        wordProgress().step();
        QCOMPARE(w->ProgressBar1->value(), i);
    }
    wordProgress().finish();
    QVERIFY(!w->isVisible());
    // Hidden, it keeps its bar.
    QCOMPARE(w->ProgressBar1->value(), 5);

    // The second export starts at 0 with its own maximum; rows beyond the
    // announced number keep the bar at its end.
    wordProgress().start(3);
    QCOMPARE(app().progressWindow(), w);
    QCOMPARE(w->ProgressBar1->value(), 0);
    QCOMPARE(w->ProgressBar1->maximum(), 3);
    for (int i = 0; i < 5; ++i)
        wordProgress().step();
    QCOMPARE(w->ProgressBar1->value(), 3);
    wordProgress().finish();
}

void TestWindows::progressWindowStaysOnTop()
{
    ProgramFolder folder;
    form44* w = app().progressWindow();
    QVERIFY(w);
    QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w->size(), QSize(459, 82));
    QCOMPARE(w->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(w->palette().color(QPalette::Window), win::vbColor(0x00B5E3B5));
    QCOMPARE(w->Label1->text(), QStringLiteral(" word الرجاء الانتظار حتى اكتمال عملية التحويل الى "));
    QVERIFY(w->Label1->font().bold());
}

void TestWindows::printingHelp()
{
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    QPointer<QWidget> w = app().showWindow("Form5");
    auto* help = qobject_cast<Form5*>(w.data());
    QVERIFY(help);
    QVERIFY(help->im->hasPicture());
    QCOMPARE(help->im->picture().size(), QSize(640, 420));
    QCOMPARE(help->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(help->windowTitle(), QStringLiteral("من اجل الطباعة في حالة وجود اوفس اكس بي  ونورترن انتي فايروس"));
    QCOMPARE(help->Label1->text(),
             QStringLiteral("تحتاج لازالة هذه الاشارة مؤقت حتي انتهاء الطباعه ثم اعدها للضروريات الحمايه"));
    QVERIFY(dialogs.calls().isEmpty());
    // Closing unloads it; the next showing loads the picture again.
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    QFile::remove(folder.file("nortron.jpg"));
    dialogs.answer(zan::win::vbOK);
    auto* again = qobject_cast<Form5*>(app().showWindow("Form5"));
    QVERIFY(again);
    QVERIFY(!again->im->hasPicture());
}

// The printing help without its picture: not there, refused by the system,
// on a disk that fails.  Said with the file and the system's cause, and the
// window opens without it.
void TestWindows::printingHelpWithoutPicture_data()
{
    QTest::addColumn<int>("errnum");
    QTest::newRow("no picture file") << ENOENT;
    QTest::newRow("picture refused") << EACCES;
    QTest::newRow("picture on a failing disk") << EIO;
}

void TestWindows::printingHelpWithoutPicture()
{
    QFETCH(int, errnum);
    ProgramFolder folder;
    const QString picture = folder.file("nortron.jpg");
    zan::test::FileFaults faults;
    if (errnum == ENOENT)
        QFile::remove(picture);
    else
        faults.failOn(zan::win::FileOp::Read, picture, errnum);
    ScriptedDialogs dialogs;
    dialogs.answer(zan::win::vbOK);
    auto* help = qobject_cast<Form5*>(app().showWindow("Form5"));
    QVERIFY(help && help->isVisible());
    QVERIFY(!help->im->hasPicture());
    QCOMPARE(dialogs.calls().size(), 1);
    const QString told = dialogs.calls().at(0).text;
    QVERIFY(told.contains("nortron.jpg"));
    QVERIFY2(zan::test::tellsFileFailure(told, picture, errnum), qPrintable(told));
    QVERIFY(!help->Label1->text().isEmpty());
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestWindows::tabStrip()
{
    // The grade tabs keep the selection the program gives them, hidden or
    // not, and raise Click only when it changes.
    TabStrip tabs(6);
    QList<int> clicks;
    connect(&tabs, &TabStrip::Click, &tabs, [&](int previous) { clicks << previous << tabs.Tab(); });
    for (int i = 0; i < 6; ++i)
        tabs.setTabVisible(i, false);
    QCOMPARE(tabs.Tab(), 0);
    tabs.setTabVisible(2, true);
    QVERIFY(tabs.setTab(2));
    QCOMPARE(clicks, (QList<int>{0, 2}));
    QVERIFY(tabs.setTab(2));
    QCOMPARE(clicks.size(), 2);
    QVERIFY(!tabs.setTab(49));
    QCOMPARE(tabs.Tab(), 2);
    tabs.setTabVisible(2, false);
    QCOMPARE(tabs.Tab(), 2);
    QCOMPARE(clicks.size(), 2);
}

ZAN_TEST_MAIN(TestWindows)
#include "tst_windows.moc"
