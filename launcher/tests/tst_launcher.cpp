// The launcher's window as a person uses it: its buttons start the installers
// lying in its folder (stand-in scripts here, which record that they ran), a
// missing or unstartable installer is reported and the window stays usable,
// and the exit button and the close box end it.
#include "Form1.h"
#include "rtlmsgbox.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <memory>

using zanlaunch::Form1;

namespace {

// Each stand-in appends one line to ran.log beside itself: its own name, its
// process id, the number of its arguments and its working folder.
const char* const standIn =
    "#!/bin/sh\n"
    "echo \"$(basename \"$0\")|$$|$#|$(pwd)\" >> \"$(dirname \"$0\")/ran.log\"\n";

const QStringList installers = {"setup.exe", "a.exe", "b.exe", "CRYSTL32.EXE"};

struct Message {
    QString text;
    QString title;
};

}  // namespace

class TestLauncher : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Form1> form;
    QList<Message> messages;

    QString folder() const { return dir->path(); }

    void writeStandIn(const QString& name, bool executable = true)
    {
        QFile f(QDir(folder()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(standIn);
        f.close();
        QFile::Permissions perm = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perm |= QFile::ExeOwner;
        QVERIFY(f.setPermissions(perm));
    }

    // The lines of ran.log, split into their fields.
    QList<QStringList> runs() const
    {
        QFile f(QDir(folder()).filePath("ran.log"));
        QList<QStringList> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                out << QString::fromUtf8(line).split('|');
        return out;
    }

    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }

    void click(const char* name)
    {
        QPushButton* b = button(name);
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        zanlaunch::setMsgBoxHook([this](const QString& text, const QString& title) { messages << Message{text, title}; });
    }

    void cleanupTestCase() { zanlaunch::setMsgBoxHook({}); }

    // A fresh launcher folder, whose name holds a blank and quotes so that a
    // start through a shell would go wrong, with all four installers in it.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/launcher folder 'x\" XXXXXX");
        QVERIFY(dir->isValid());
        for (const QString& name : installers)
            writeStandIn(name);
        messages.clear();
        form = std::make_unique<Form1>(folder());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    void window()
    {
        QCOMPARE(form->objectName(), QString("Form1"));
        QCOMPARE(form->windowTitle(), QString("dovoreva 2011  "));
        QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->width(), 5880 / 15);
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form->findChildren<QPushButton*>().size(), 5);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("top");  // twips
        QTest::newRow("Command1") << "Command1" << "تركيب ملفات النظام للزنبرود لاول مرة" << 1560;
        QTest::newRow("Command2") << "Command2" << "تركيب برنامج dovoreva 2011  بنين" << 2280;
        QTest::newRow("Command3") << "Command3" << "تركيب برنامج dovoreva 2007  بنات" << 3000;
        QTest::newRow("Command5") << "Command5" << "تركيب ملفات كريستال ريبورت" << 3720;
        QTest::newRow("Command4") << "Command4" << "خروج من البرنامج" << 4440;
    }

    // Each button at its place, 600 twips in from the right edge, and not
    // covered by any other: a click at its middle reaches it.
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, top);
        auto* b = form->findChild<QPushButton*>(name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->geometry().top(), top / 15);
        QCOMPARE(b->size(), QSize(4695 / 15, 735 / 15));
        QCOMPARE(form->width() - 1 - b->geometry().right(), 600 / 15);
        QVERIFY(form->rect().contains(b->geometry()));
        QVERIFY(b->isVisible());
        QVERIFY(b->isEnabled());
        QCOMPARE(form->childAt(b->geometry().center()), b);
        QCOMPARE(b->palette().color(QPalette::Button), QColor(Qt::white));
    }

    void starts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("Command1") << "Command1" << "setup.exe";
        QTest::newRow("Command2") << "Command2" << "a.exe";
        QTest::newRow("Command3") << "Command3" << "b.exe";
        QTest::newRow("Command5") << "Command5" << "CRYSTL32.EXE";
    }

    // The button starts its own file, without arguments, in the launcher's
    // folder, and the launcher stays open.
    void starts()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        click(name.toLatin1());
        QTRY_COMPARE(runs().size(), 1);
        const QStringList run = runs().first();
        QCOMPARE(run.at(0), file);
        QCOMPARE(run.at(2), QString("0"));
        QCOMPARE(QFileInfo(run.at(3)).canonicalFilePath(), QFileInfo(folder()).canonicalFilePath());
        QVERIFY(form->isVisible());
        QVERIFY(messages.isEmpty());
    }

    void twicePressedStartsTwo()
    {
        click("Command3");
        click("Command3");
        QTRY_COMPARE(runs().size(), 2);
        const QList<QStringList> r = runs();
        QCOMPARE(r.at(0).at(0), QString("b.exe"));
        QCOMPARE(r.at(1).at(0), QString("b.exe"));
        QVERIFY(r.at(0).at(1) != r.at(1).at(1));
        QVERIFY(form->isVisible());
    }

    // With a.exe gone, setup.exe still starts; a.exe's button names the
    // missing file and the launcher goes on starting the others.
    void missingInstaller()
    {
        QVERIFY(QFile::remove(QDir(folder()).filePath("a.exe")));
        click("Command1");
        QTRY_COMPARE(runs().size(), 1);
        click("Command2");
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.contains("a.exe"));
        QVERIFY(messages.first().text.contains(QDir::toNativeSeparators(folder())));
        QVERIFY(messages.first().text.contains("لم يتم العثور على الملف"));
        QCOMPARE(messages.first().title, QString("تنبيه"));
        QVERIFY(form->isVisible());
        click("Command5");
        QTRY_COMPARE(runs().size(), 2);
        QCOMPARE(runs().at(1).at(0), QString("CRYSTL32.EXE"));
        QCOMPARE(messages.size(), 1);
    }

    // A file that is there but cannot be run is reported as such.
    void unstartableInstaller()
    {
        writeStandIn("b.exe", false);
        click("Command3");
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.contains("تعذر تشغيل الملف"));
        QVERIFY(messages.first().text.contains("b.exe"));
        QVERIFY(form->isVisible());
        click("Command2");
        QTRY_COMPARE(runs().size(), 1);
        QCOMPARE(runs().first().at(0), QString("a.exe"));
    }

    // Installers copied from Windows media may differ in the case of their names.
    void nameCaseBlind()
    {
        QDir d(folder());
        QVERIFY(d.rename("CRYSTL32.EXE", "crystl32.exe"));
        click("Command5");
        QTRY_COMPARE(runs().size(), 1);
        QCOMPARE(runs().first().at(0), QString("crystl32.exe"));
        QVERIFY(messages.isEmpty());
    }

    void closing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Command4") << false;
        QTest::newRow("close box") << true;
    }

    void closing()
    {
        QFETCH(bool, closeBox);
        if (closeBox)
            QVERIFY(form->windowHandle()->close());
        else
            click("Command4");
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(runs().isEmpty());
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
