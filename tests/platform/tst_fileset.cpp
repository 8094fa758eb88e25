// Copies of files that land whole: one file flushed under a new name, and a
// set of files copied all or none.
#include "platform/win/fileset.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

using namespace zan::win;
using zan::test::readBytes;
using zan::test::writeBytes;

class TestFileSet : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString at(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }
    QStringList filesIn(const QString& sub) const
    {
        return QDir(at(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("from")));
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("to")));
        for (const char* name : {"gma.mdb", "gma1.mdb", "gma2.mdb"}) {
            writeBytes(at(QStringLiteral("from/") + QLatin1String(name)), QByteArray("new ") + name);
            writeBytes(at(QStringLiteral("to/") + QLatin1String(name)), QByteArray("old ") + name);
        }
    }

    void copyToDisk()
    {
        QString reason;
        QVERIFY(zan::win::copyToDisk(at("from/gma.mdb"), at("to/x.mdb"), &reason));
        QCOMPARE(readBytes(at("to/x.mdb")), QByteArray("new gma.mdb"));
        // never over an existing file
        QVERIFY(!zan::win::copyToDisk(at("from/gma1.mdb"), at("to/x.mdb"), &reason));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(readBytes(at("to/x.mdb")), QByteArray("new gma.mdb"));
        // a missing source leaves nothing behind
        QVERIFY(!zan::win::copyToDisk(at("from/none.mdb"), at("to/y.mdb"), &reason));
        QVERIFY(!QFile::exists(at("to/y.mdb")));
    }

    void wholeSet()
    {
        QList<FileCopy> set;
        for (const char* name : {"gma.mdb", "gma1.mdb", "gma2.mdb"})
            set.append({at(QStringLiteral("from/") + QLatin1String(name)), at(QStringLiteral("to/") + QLatin1String(name))});
        set.append({at("from/gma.mdb"), at("to/new.mdb")});  // a destination that did not exist
        const FileSetResult r = copyFileSet(set);
        QVERIFY(r.ok());
        for (const char* name : {"gma.mdb", "gma1.mdb", "gma2.mdb"})
            QCOMPARE(readBytes(at(QStringLiteral("to/") + QLatin1String(name))), QByteArray("new ") + name);
        QCOMPARE(filesIn("to"), QStringList({"gma.mdb", "gma1.mdb", "gma2.mdb", "new.mdb"}));
        QCOMPARE(filesIn("from"), QStringList({"gma.mdb", "gma1.mdb", "gma2.mdb"}));
    }

    void noneOnFailure_data()
    {
        QTest::addColumn<QString>("breaking");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("file");
        QTest::newRow("last source missing") << "source" << int(FileSetResult::SourceMissing) << "from/gma2.mdb";
        QTest::newRow("a copy cannot be written") << "folder" << int(FileSetResult::CannotWrite) << "nofolder/gma2.mdb";
    }

    void noneOnFailure()
    {
        QFETCH(QString, breaking);
        QFETCH(int, failure);
        QFETCH(QString, file);
        QList<FileCopy> set{{at("from/gma.mdb"), at("to/gma.mdb")}, {at("from/gma1.mdb"), at("to/gma1.mdb")}};
        if (breaking == QLatin1String("source")) {
            QVERIFY(QFile::remove(at("from/gma2.mdb")));
            set.append({at("from/gma2.mdb"), at("to/gma2.mdb")});
        } else {
            set.append({at("from/gma2.mdb"), at("nofolder/gma2.mdb")});
        }
        const FileSetResult r = copyFileSet(set);
        QCOMPARE(int(r.failure), failure);
        QCOMPARE(r.file, at(file));
        for (const char* name : {"gma.mdb", "gma1.mdb", "gma2.mdb"})
            QCOMPARE(readBytes(at(QStringLiteral("to/") + QLatin1String(name))), QByteArray("old ") + name);
        QCOMPARE(filesIn("to"), QStringList({"gma.mdb", "gma1.mdb", "gma2.mdb"}));  // no temporary file left
    }
};

QTEST_GUILESS_MAIN(TestFileSet)
#include "tst_fileset.moc"
