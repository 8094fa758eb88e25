// Windows path texts resolve to the files they named on Windows.
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zan::win;

// Tests run against a temporary folder that is set as the program folder, so every Windows path
// text is resolved inside it.
class TestPaths : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Creates an empty file, making its parent folders first; a failing QVERIFY here returns only
    // from this helper.
    void touch(const QString& rel)
    {
        const QString p = dir.path() + "/" + rel;
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    // Runs once before every test, so all rows of resolves share this tree and this program
    // folder.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        setProgramFolder(dir.path());
        // The on-disk spellings differ in case from the texts in resolves_data, so a matching
        // result shows that the lookup takes the spelling found on disk.
        touch("drive_c/MAAR95/MBAREF.MDB");
        touch("a/asc.mdb");
        touch("REPORT/كشف اسماء الطلاب.rpt");
        touch("elsewhere/gma.mdb");
    }

    void resolves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // relative to the program folder
        // A drive letter maps to a folder drive_<letter> under the program folder:
        // "C:\MAAR95\mbaref.mdb" finds drive_c/MAAR95/MBAREF.MDB.
        QTest::newRow("drive, case differs") << "C:\\MAAR95\\mbaref.mdb" << "drive_c/MAAR95/MBAREF.MDB";
        QTest::newRow("lower-case drive") << "c:/maar95/mbaref.mdb" << "drive_c/MAAR95/MBAREF.MDB";
        QTest::newRow("trailing blanks") << "C:\\MAAR95\\mbaref.mdb      " << "drive_c/MAAR95/MBAREF.MDB";
        // A text without a drive is taken relative to the program folder itself.
        QTest::newRow("school folder, upper key") << "A\\ASC.MDB" << "a/asc.mdb";
        QTest::newRow("arabic name") << "report\\كشف اسماء الطلاب.rpt" << "REPORT/كشف اسماء الطلاب.rpt";
        // New-1.mdb does not exist: its folder takes the on-disk "a" while the file name keeps the
        // spelling it was given.
        QTest::newRow("not yet made keeps spelling") << "A\\New-1.mdb" << "a/New-1.mdb";
        // A drive with no backslash after it still lands in drive_b, though no such folder was
        // made.
        QTest::newRow("drive relative") << "b:gma.mdb" << "drive_b/gma.mdb";
    }
    void resolves()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The result is a full path with forward slashes.
        QCOMPARE(nativePath(text), dir.path() + "/" + expected);
    }

    // An absolute native path with backslashes is also matched against the disk: "\A\" becomes
    // "/a/".
    void nativeAbsoluteStays()
    {
        const QString p = dir.path() + "\\A\\asc.mdb";
        QCOMPARE(nativePath(p), dir.path() + "/a/asc.mdb");
    }

    // drives.txt in the program folder maps a letter to another folder; the second result shows
    // the mapping is gone once the file is removed.
    void driveTable()
    {
        QFile t(dir.path() + "/drives.txt");
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("A=elsewhere\n");
        t.close();
        QCOMPARE(nativePath("a:GMA.mdb"), dir.path() + "/elsewhere/gma.mdb");
        QFile::remove(dir.path() + "/drives.txt");
        QCOMPARE(nativePath("a:gma.mdb"), dir.path() + "/drive_a/gma.mdb");
    }

    void joining()
    {
        // Exactly one backslash joins folder and name, whether the folder already ends in one or
        // in blanks, which are dropped.
        QCOMPARE(joinWin("C:\\MAAR95\\", "rep3.mdb"), QString("C:\\MAAR95\\rep3.mdb"));
        QCOMPARE(joinWin("C:\\x   ", "a"), QString("C:\\x\\a"));
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("Arabic with blanks") << QStringLiteral("كشف اسماء الطلاب.rpt") << true;
        QTest::newRow("dots inside") << QStringLiteral("a.b.rpt") << true;
        // Reserved device names are refused only as the whole name before the ending, in any case:
        // "console" and "COMX" pass, "con.rpt", "Nul" and "com1.rpt" do not.
        QTest::newRow("a device name in a longer word") << QStringLiteral("console.rpt") << true;
        QTest::newRow("COM without a digit") << QStringLiteral("COMX.rpt") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("slash") << QStringLiteral("a/b.rpt") << false;
        QTest::newRow("backslash") << QStringLiteral("..\\b.rpt") << false;
        QTest::newRow("drive") << QStringLiteral("c:x.rpt") << false;
        QTest::newRow("star") << QStringLiteral("a*.rpt") << false;
        QTest::newRow("question mark") << QStringLiteral("a?.rpt") << false;
        QTest::newRow("quote") << QStringLiteral("a\"b") << false;
        QTest::newRow("angle") << QStringLiteral("a<b") << false;
        QTest::newRow("bar") << QStringLiteral("a|b") << false;
        QTest::newRow("control character") << QStringLiteral("a\tb") << false;
        // A trailing blank or dot is refused.
        QTest::newRow("trailing blank") << QStringLiteral("a ") << false;
        QTest::newRow("trailing dot") << QStringLiteral("a.") << false;
        QTest::newRow("CON") << QStringLiteral("CON") << false;
        QTest::newRow("con with an ending") << QStringLiteral("con.rpt") << false;
        QTest::newRow("nul") << QStringLiteral("Nul") << false;
        QTest::newRow("COM1") << QStringLiteral("com1.rpt") << false;
        QTest::newRow("LPT9") << QStringLiteral("LPT9") << false;
    }

    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainFileName(name), plain);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
