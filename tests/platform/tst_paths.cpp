// Windows path texts resolve to the files they named on Windows.
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zan::win;

class TestPaths : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    void touch(const QString& rel)
    {
        const QString p = dir.path() + "/" + rel;
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        setProgramFolder(dir.path());
        touch("drive_c/MAAR95/MBAREF.MDB");
        touch("a/asc.mdb");
        touch("REPORT/كشف اسماء الطلاب.rpt");
        touch("elsewhere/gma.mdb");
    }

    void resolves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // relative to the program folder
        QTest::newRow("drive, case differs") << "C:\\MAAR95\\mbaref.mdb" << "drive_c/MAAR95/MBAREF.MDB";
        QTest::newRow("lower-case drive") << "c:/maar95/mbaref.mdb" << "drive_c/MAAR95/MBAREF.MDB";
        QTest::newRow("trailing blanks") << "C:\\MAAR95\\mbaref.mdb      " << "drive_c/MAAR95/MBAREF.MDB";
        QTest::newRow("school folder, upper key") << "A\\ASC.MDB" << "a/asc.mdb";
        QTest::newRow("arabic name") << "report\\كشف اسماء الطلاب.rpt" << "REPORT/كشف اسماء الطلاب.rpt";
        QTest::newRow("not yet made keeps spelling") << "A\\New-1.mdb" << "a/New-1.mdb";
        QTest::newRow("drive relative") << "b:gma.mdb" << "drive_b/gma.mdb";
    }
    void resolves()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(nativePath(text), dir.path() + "/" + expected);
    }

    void nativeAbsoluteStays()
    {
        const QString p = dir.path() + "\\A\\asc.mdb";
        QCOMPARE(nativePath(p), dir.path() + "/a/asc.mdb");
    }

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
        QCOMPARE(joinWin("C:\\MAAR95\\", "rep3.mdb"), QString("C:\\MAAR95\\rep3.mdb"));
        QCOMPARE(joinWin("C:\\x   ", "a"), QString("C:\\x\\a"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
