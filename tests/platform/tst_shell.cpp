// Window-system services: addresses and programs, topmost placement, twips
// and VB colours.
#include "platform/win/desktopapps.h"
#include "platform/win/dialogs.h"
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

namespace {

// A desktop of the test's own: the XDG folders and the PATH point into a
// temporary folder, which the test fills with association lists, desktop
// entries and programs; the variables are put back when it goes.
class FakeDesktop {
public:
    // Saves each variable in kNames (or that it was unset) in the same order, so the destructor
    // can put it back index by index. It then points the XDG folders and PATH into the temporary
    // folder and swaps in a start hook that records each start as program followed by arguments
    // and reports success, so no real process runs.
    FakeDesktop()
    {
        for (const char* n : kNames)
            m_saved << (qEnvironmentVariableIsSet(n) ? std::optional<QByteArray>(qgetenv(n)) : std::nullopt);
        qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", path("etc").toLocal8Bit());
        qputenv("XDG_DATA_HOME", path("home").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", path("share").toLocal8Bit());
        // An empty desktop name means no desktop-specific mimeapps.list variant is consulted, only
        // the plain one.
        qputenv("XDG_CURRENT_DESKTOP", "");
        qputenv("PATH", path("bin").toLocal8Bit());
        for (const char* d : {"config", "etc", "home/applications", "share/applications", "bin"})
            QDir().mkpath(path(d));
        // The hook returned here is the one in force before; the destructor restores it, so fakes
        // can nest.
        m_previous = setStartProgramHook(
            [this](const QString& program, const QStringList& arguments, const QString&) {
                started << (QStringList{program} + arguments);
                return ShellResult{true, {}};
            });
    }
    // Restores the hook first, then each variable: reset to its saved value, or removed if it was
    // unset before.
    ~FakeDesktop()
    {
        setStartProgramHook(std::move(m_previous));
        for (int i = 0; i < int(std::size(kNames)); ++i) {
            if (m_saved[i])
                qputenv(kNames[i], *m_saved[i]);
            else
                qunsetenv(kNames[i]);
        }
    }

    QString path(const QString& rel) const { return m_dir.filePath(rel); }
    void write(const QString& rel, const QString& text) const
    {
        // Creates the parent folders first, so callers may name nested paths such as
        // "REPORT/x.rpt" or "home/applications/kde/good.desktop".
        QDir().mkpath(QFileInfo(path(rel)).path());
        QFile f(path(rel));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    // A program the desktop can start: an executable file in its PATH.
    QString program(const QString& name) const
    {
        // A shell stub with owner execute permission is enough for a PATH lookup to find it; the
        // returned absolute path is what the recording hook sees as the started program.
        write(QStringLiteral("bin/") + name, QStringLiteral("#!/bin/sh\n"));
        QFile::setPermissions(path(QStringLiteral("bin/") + name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path(QStringLiteral("bin/") + name);
    }
    // The entry's Name is its id, which is why a %c field code expands to the id, for example
    // "editor.desktop". The default folder "share" lies under XDG_DATA_DIRS; "home" puts it under
    // XDG_DATA_HOME.
    void entry(const QString& id, const QString& keys, const QString& folder = QStringLiteral("share")) const
    {
        write(folder + QStringLiteral("/applications/") + id, QStringLiteral("[Desktop Entry]\nType=Application\nName=") + id
                                                              + QLatin1Char('\n') + keys);
    }

    // One list per start, program first then its arguments, in the order they started.
    QList<QStringList> started;

private:
    static constexpr const char* kNames[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                             "XDG_DATA_DIRS",   "XDG_CURRENT_DESKTOP", "PATH"};
    QTemporaryDir m_dir;
    QList<std::optional<QByteArray>> m_saved;
    StartProgramHook m_previous;
};

}  // namespace

// Each private slot runs as one test; a slot with a _data twin runs once per row of that table.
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
        // Without xdg-mime or the shared MIME database the refusal cannot be reached the way the
        // test needs, so the test skips rather than fails.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            QSKIP("the desktop's table of programs (xdg-utils) is not installed");
        QTemporaryDir empty;
        // the types of files stay known; only the programs are gone
        const QString mime = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                                    QStandardPaths::LocateDirectory);
        if (mime.isEmpty())
            QSKIP("the desktop's table of file types (shared-mime-info) is not installed");
        // Linking the system MIME database keeps .docx recognised as a type, while the association
        // and entry folders, all now pointing at this empty folder, offer no program.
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
        // "PK" is the start of a zip archive, so content sniffing agrees with the .docx extension.
        f.write("PK");
        f.close();
        const ShellResult r = shellOpen(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        // The variables are restored before any check, because a failing QVERIFY returns at once
        // and would otherwise leave them pointing at a folder about to be deleted.
        for (int i = 0; i < 4; ++i)
            qputenv(names[i].constData(), saved[i]);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("لا يوجد في هذا الجهاز برنامج")), qPrintable(r.error));
        QVERIFY(r.error.contains(QStringLiteral("docx")));

        // A file that does not exist gets a different reason from a file with no program.
        const ShellResult missing = shellOpen(QUrl::fromLocalFile(empty.filePath(QStringLiteral("x.docx"))).toString());
        QVERIFY(!missing.ok);
        QVERIFY(missing.error.contains(QStringLiteral("غير موجود")));
    }

    // A report file opens as text: the desktop's default program for plain
    // text, with the file put in for its field code, whatever the file's
    // name makes of it.
    void openAsTextTakesTheTextEditor_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");  // "FILE" and "URL" stand for the file
        QTest::newRow("a file list") << "editor --new-window %F" << QStringList{"--new-window", "FILE"};
        QTest::newRow("one file") << "editor %f" << QStringList{"FILE"};
        QTest::newRow("an address") << "editor %U" << QStringList{"URL"};
        QTest::newRow("no field code: the file last") << "editor -s" << QStringList{"-s", "FILE"};
        // %c becomes the entry's Name ("editor.desktop"), %i drops out because the entry has no
        // Icon, %d is dropped, %% leaves a literal %, and the quoted words stay one argument.
        QTest::newRow("quoted words and old codes")
            << R"(editor "--title=my notes" --name=%c %i %d %%x %f)" << QStringList{"--title=my notes", "--name=editor.desktop", "%x", "FILE"};
        // The raw string holds four backslashes: unescaping the desktop-file value halves them to
        // two, and the quoted argument halves them again to one.
        QTest::newRow("a quoted backslash") << R"(editor "a\\\\b" %f)" << QStringList{"a\\b", "FILE"};
    }
    void openAsTextTakesTheTextEditor()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        FakeDesktop desktop;
        const QString editor = desktop.program(QStringLiteral("editor"));
        desktop.program(QStringLiteral("browser"));
        // The browser entry also claims text/plain, but mimeapps.list makes the editor the
        // default, so only the editor may start.
        desktop.entry(QStringLiteral("editor.desktop"), QStringLiteral("Exec=") + exec + QStringLiteral("\nMimeType=text/plain;\n"));
        desktop.entry(QStringLiteral("browser.desktop"), QStringLiteral("Exec=browser %u\nMimeType=text/html;text/plain;\n"));
        desktop.write(QStringLiteral("config/mimeapps.list"),
                      QStringLiteral("[Default Applications]\ntext/plain=editor.desktop;\ntext/html=browser.desktop;\n"));
        // The file's content is HTML and its name has spaces and Arabic letters; the editor is
        // still chosen, and the path is passed as one argument.
        const QString file = desktop.path(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt"));
        desktop.write(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt"), QStringLiteral("<html><body></body></html>"));

        const ShellResult r = openAsText(file);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(desktop.started.size(), 1);
        QStringList expected{editor};
        for (const QString& a : arguments)
            expected << (a == QLatin1String("FILE") ? file
                         : a == QLatin1String("URL") ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)
                                                     : a);
        QCOMPARE(desktop.started.first(), expected);
    }

    // Which program opens text: the user's default first; then the added
    // associations; then any program that says it takes text; never one
    // that cannot be started here or that the user took away.
    void openAsTextChoosesAProgramThatCanStart()
    {
        FakeDesktop desktop;
        const QString file = desktop.path(QStringLiteral("x.rpt"));
        desktop.write(QStringLiteral("x.rpt"), QStringLiteral("<html></html>"));
        const QString good = desktop.program(QStringLiteral("good"));
        const QString other = desktop.program(QStringLiteral("other"));
        desktop.program(QStringLiteral("removed"));  // a program for text the user took away
        // Defaults that cannot start: a missing program, a missing TryExec,
        // a hidden entry, a terminal program with no terminal, an entry not
        // installed.
        desktop.entry(QStringLiteral("missing.desktop"), QStringLiteral("Exec=/nowhere/editor %f\n"));
        desktop.entry(QStringLiteral("tryexec.desktop"), QStringLiteral("TryExec=nowhere\nExec=good %f\n"));
        desktop.entry(QStringLiteral("hidden.desktop"), QStringLiteral("Hidden=true\nExec=good %f\n"));
        desktop.entry(QStringLiteral("vim.desktop"), QStringLiteral("Terminal=true\nExec=good %F\n"));
        desktop.entry(QStringLiteral("a-removed.desktop"), QStringLiteral("Exec=removed %f\nMimeType=text/plain;\n"));
        desktop.entry(QStringLiteral("other.desktop"), QStringLiteral("Exec=other %f\nMimeType=text/plain;\n"));
        desktop.entry(QStringLiteral("kde/good.desktop"), QStringLiteral("Exec=good --line 1 %f\n"), QStringLiteral("home"));
        // Every default fails in turn: gone.desktop has no entry, missing.desktop names an absent
        // program, tryexec.desktop has an absent TryExec, hidden.desktop is hidden, and
        // vim.desktop needs a terminal that is not yet in PATH. a-removed.desktop is removed, so
        // the fallback is other.desktop, a program that declares text/plain.
        desktop.write(QStringLiteral("config/mimeapps.list"),
                      QStringLiteral("[Default Applications]\n"
                                     "text/plain=gone.desktop;missing.desktop;tryexec.desktop;hidden.desktop;vim.desktop\n"
                                     "[Removed Associations]\ntext/plain=a-removed.desktop;\n"));
        QVERIFY(openAsText(file).ok);
        QCOMPARE(desktop.started.last(), (QStringList{other, file}));  // none of the defaults: a program for text

        // The entry at home/applications/kde/good.desktop has the id kde-good.desktop, with the
        // subfolder joined by a dash. Added associations come before the general fallback, and
        // a-removed.desktop stays excluded even though it is added here.
        desktop.write(QStringLiteral("share/applications/mimeapps.list"),
                      QStringLiteral("[Added Associations]\ntext/plain=a-removed.desktop;kde-good.desktop;\n"));
        QVERIFY(openAsText(file).ok);
        QCOMPARE(desktop.started.last(), (QStringList{good, "--line", "1", file}));

        // A terminal program runs in the desktop's terminal when it has one.
        const QString terminal = desktop.program(QStringLiteral("x-terminal-emulator"));
        QVERIFY(openAsText(file).ok);
        QCOMPARE(desktop.started.last(), (QStringList{terminal, "-e", good, file}));
    }

    // No program for text, or no file: nothing starts, and the reason names
    // the file's path set apart.
    void openAsTextSaysWhenNothingOpensIt()
    {
        FakeDesktop desktop;
        // The path keeps its "x/.." part, and the reason must hold it exactly as quotedPath
        // renders it.
        const QString file = desktop.path(QStringLiteral("x/../كشف.rpt"));
        desktop.write(QStringLiteral("x/../كشف.rpt"), QStringLiteral("<html></html>"));
        desktop.program(QStringLiteral("browser"));
        // The only entry takes text/html and not text/plain, so nothing qualifies and the hook
        // records no start.
        desktop.entry(QStringLiteral("browser.desktop"), QStringLiteral("Exec=browser %u\nMimeType=text/html;\n"));
        ShellResult r = openAsText(file);
        QVERIFY(!r.ok);
        QVERIFY(desktop.started.isEmpty());
        QVERIFY2(r.error.contains(QStringLiteral("لا يوجد في هذا الجهاز برنامج يفتح الملفات النصية")), qPrintable(r.error));
        QVERIFY2(r.error.contains(quotedPath(file)), qPrintable(r.error));
        QFile::remove(file);
        r = openAsText(file);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(quotedPath(file)));
        QVERIFY(desktop.started.isEmpty());
    }

    // What a desktop entry's Exec value becomes, on its own.
    void execArgumentsOfOddValues()
    {
        // An unclosed quote or a blank value gives no arguments at all rather than a partial
        // command.
        QCOMPARE(execArguments(QStringLiteral("\"unclosed %f"), QStringLiteral("/f")), QStringList());
        QCOMPARE(execArguments(QStringLiteral("   "), QStringLiteral("/f")), QStringList());
        // Once %f has placed the file, a later %F adds nothing.
        QCOMPARE(execArguments(QStringLiteral("ed %f %F"), QStringLiteral("/f")), (QStringList{"ed", "/f"}));
        // A field code inside a word expands in place; "/a b" stays a single argument.
        QCOMPARE(execArguments(QStringLiteral("ed --file=%f"), QStringLiteral("/a b")), (QStringList{"ed", "--file=/a b"}));
        // The fourth argument is the icon: %i becomes "--icon" followed by that icon name.
        QCOMPARE(execArguments(QStringLiteral("ed %i %f"), QStringLiteral("/f"), {}, QStringLiteral("accessories")),
                 (QStringList{"ed", "--icon", "accessories", "/f"}));
    }

    void twips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("px");
        QTest::newRow("icon") << 795 << 53;
        QTest::newRow("toolbar") << 975 << 65;
        // The rows imply 15 twips a pixel, rounded to nearest: 795/15 = 53, 7/15 ≈ 0.47 gives 0,
        // 8/15 ≈ 0.53 gives 1, and -1000/15 ≈ -66.7 gives -67.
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
        // Pixels converted to twips and back return the same pixel count.
        QCOMPARE(twipsToPx(pxToTwips(px)), px);
    }

    void colours_data()
    {
        QTest::addColumn<quint32>("vb");
        QTest::addColumn<QString>("rgb");
        QTest::newRow("green ground") << quint32(0x00B5E3B5) << "#b5e3b5";
        // A VB colour holds red in the low byte and blue in the high byte, so 0x000000C0 is pure
        // red, #c00000.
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
        // Without autoFillBackground the Window colour of the palette would not be painted behind
        // the widget.
        QVERIFY(parent.autoFillBackground());
    }

    void topMost()
    {
        // A null widget is refused with false.
        QVERIFY(!setTopMost(nullptr, true));

        QWidget w;
        w.setGeometry(100, 120, 459, 82);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Changing window flags in Qt hides a shown widget; these checks require setTopMost to
        // show it again at the same geometry.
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
        // Passing a child applies the flag to its top-level window, which stays hidden and is not
        // marked as moved, so its first show still chooses its own position.
        QVERIFY(setTopMost(&inner, true));
        QVERIFY(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!hidden.isVisible());
        QVERIFY(!hidden.testAttribute(Qt::WA_Moved));
    }

    void addressesAreRecorded()
    {
        RecordedShell shell;
        QVERIFY(shellOpen("mailto:info@example.org").ok);
        // The address with blanks around it is trimmed and given the http scheme, as the host
        // check below shows.
        QVERIFY(shellOpen(" www.example.org/forum ").ok);
        QCOMPARE(shell.opened().size(), 2);
        QCOMPARE(shell.opened().at(0).scheme(), QString("mailto"));
        QCOMPARE(shell.opened().at(0).path(), QString("info@example.org"));
        QCOMPARE(shell.opened().at(1).scheme(), QString("http"));
        QCOMPARE(shell.opened().at(1).host(), QString("www.example.org"));

        // After failWith, shellOpen fails and returns exactly the given text as its error.
        shell.failWith("x");
        const ShellResult r = shellOpen("http://example.org");
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QString("x"));
    }

    void programsAreRecorded()
    {
        RecordedShell shell;
        // A name containing a semicolon and shell words must stay a single argument.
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
        // Runs the real touch, so the name reaches the process without passing through a shell.
        const ShellResult r = startProgram("touch", {name}, dir.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        // The process runs on its own, so the check waits until the file appears.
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
        // A working folder that does not exist fails the start, and the error names that folder.
        r = startProgram("touch", {"x"}, dir.filePath("missing-folder"));
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("missing-folder"));
        QVERIFY(!startProgram("  ", {}).ok);
        // A blank program and an empty address are refused.
        QVERIFY(!shellOpen("").ok);
    }
};

// Creates a QApplication before the tests run, which the widget tests need.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
