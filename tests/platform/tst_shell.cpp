// Window-system services: addresses and programs, topmost placement, twips
// and VB colours.
#include "platform/win/shell.h"
#include "recorded_shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QStandardPaths>
#include <QFile>
#include <QUrl>
#include <QtTest>

using namespace zan::win;
using zan::test::RecordedShell;

class TestShell : public QObject {
    Q_OBJECT

private slots:
    // A file whose type no program of the desktop opens: the desktop's
    // opener would start and find nothing, leaving the user with nothing on
    // screen; it is refused with the reason in Arabic, before the opener
    // runs.  The desktop here is one with no programs at all (its tables
    // point into an empty folder).
    void fileNoProgramOpensIsRefused()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            QSKIP("the desktop's table of programs (xdg-utils) is not installed");
        QTemporaryDir empty;
        // the types of files stay known; only the programs are gone
        const QString mime = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                    QStandardPaths::LocateDirectory);
        if (mime.isEmpty())
            QSKIP("the desktop's table of file types (shared-mime-info) is not installed");
        QVERIFY(QFile::link(mime, empty.filePath(QStringLiteral("mime"))));
        const QByteArray names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
        QList<QByteArray> saved;
        for (const QByteArray& n : names) {
            saved << qgetenv(n.constData());
            qputenv(n.constData(), empty.path().toLocal8Bit());
        }
        const QString file = empty.filePath(QStringLiteral("كشف.docx"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK");
        f.close();
        const ShellResult r = shellOpen(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        for (int i = 0; i < 4; ++i)
            qputenv(names[i].constData(), saved[i]);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("لا يوجد في هذا الجهاز برنامج")), qPrintable(r.error));
        QVERIFY(r.error.contains(QStringLiteral("docx")));

        const ShellResult missing = shellOpen(QUrl::fromLocalFile(empty.filePath(QStringLiteral("x.docx"))).toString());
        QVERIFY(!missing.ok);
        QVERIFY(missing.error.contains(QStringLiteral("غير موجود")));
    }

    void twips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("px");
        QTest::newRow("icon") << 795 << 53;
        QTest::newRow("toolbar") << 975 << 65;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("rounds down below half") << 7 << 0;
        QTest::newRow("rounds up from half") << 8 << 1;
        QTest::newRow("negative") << -1000 << -67;
        QTest::newRow("progress window") << 6885 << 459;
    }
    void twips()
    {
        QFETCH(int, twips);
        QFETCH(int, px);
        QCOMPARE(twipsToPx(twips), px);
        QCOMPARE(twipsToPx(pxToTwips(px)), px);
    }

    void colours_data()
    {
        QTest::addColumn<quint32>("vb");
        QTest::addColumn<QString>("rgb");
        QTest::newRow("green ground") << quint32(0x00B5E3B5) << "#b5e3b5";
        QTest::newRow("mail link red") << quint32(0x000000C0) << "#c00000";
        QTest::newRow("purple") << quint32(0x00C000C0) << "#c000c0";
        QTest::newRow("dark green") << quint32(0x00008000) << "#008000";
        QTest::newRow("blue is the high byte") << quint32(0x00FF0000) << "#0000ff";
        QTest::newRow("white") << quint32(0x00FFFFFF) << "#ffffff";
    }
    void colours()
    {
        QFETCH(quint32, vb);
        QFETCH(QString, rgb);
        QCOMPARE(vbColor(vb).name(), rgb);
    }

    void backColor()
    {
        QWidget parent;
        setBackColor(&parent, vbColor(0x00B5E3B5));
        QCOMPARE(parent.palette().color(QPalette::Window), QColor(0xB5, 0xE3, 0xB5));
        QVERIFY(parent.autoFillBackground());
    }

    void topMost()
    {
        QVERIFY(!setTopMost(nullptr, true));

        QWidget w;
        w.setGeometry(100, 120, 459, 82);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect before = w.geometry();
        QVERIFY(setTopMost(&w, true));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w.isVisible());
        QCOMPARE(w.geometry(), before);
        QVERIFY(setTopMost(&w, true));  // again: nothing to change
        QVERIFY(setTopMost(&w, false));
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(w.geometry(), before);

        // A window not yet shown stays hidden, and a child places its window.
        QWidget hidden;
        QWidget inner(&hidden);
        QVERIFY(setTopMost(&inner, true));
        QVERIFY(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!hidden.isVisible());
        QVERIFY(!hidden.testAttribute(Qt::WA_Moved));
    }

    void addressesAreRecorded()
    {
        RecordedShell shell;
        QVERIFY(shellOpen("mailto:info@example.org").ok);
        QVERIFY(shellOpen(" www.example.org/forum ").ok);
        QCOMPARE(shell.opened().size(), 2);
        QCOMPARE(shell.opened().at(0).scheme(), QString("mailto"));
        QCOMPARE(shell.opened().at(0).path(), QString("info@example.org"));
        QCOMPARE(shell.opened().at(1).scheme(), QString("http"));
        QCOMPARE(shell.opened().at(1).host(), QString("www.example.org"));

        shell.failWith("x");
        const ShellResult r = shellOpen("http://example.org");
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QString("x"));
    }

    void programsAreRecorded()
    {
        RecordedShell shell;
        const QString file = QStringLiteral("/p/REPORT/كشف; rm -rf ~.rpt");
        QVERIFY(startProgram("designer", {file}, "/p").ok);
        QCOMPARE(shell.started().size(), 1);
        QCOMPARE(shell.started().at(0).program, QString("designer"));
        QCOMPARE(shell.started().at(0).arguments, QStringList{file});
        QCOMPARE(shell.started().at(0).workingDir, QString("/p"));
    }

    void realStartTakesArgumentsAsTheyAre()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A shell would split this name and run the second command.
        const QString name = QStringLiteral("ملف $(echo x); touch injected");
        const ShellResult r = startProgram("touch", {name}, dir.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        QTRY_VERIFY(QFileInfo::exists(dir.filePath(name)));
        QVERIFY(!QFileInfo::exists(dir.filePath("injected")));
    }

    void realStartFailures()
    {
        QTemporaryDir dir;
        ShellResult r = startProgram(dir.filePath("no-such-program"), {});
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("no-such-program"), qPrintable(r.error));
        QVERIFY(r.error.contains(QStringLiteral("تعذر تشغيل البرنامج")));
        r = startProgram("touch", {"x"}, dir.filePath("missing-folder"));
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("missing-folder"));
        QVERIFY(!startProgram("  ", {}).ok);
        QVERIFY(!shellOpen("").ok);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
