// Copies of files that land whole: one file flushed under a new name, and a
// set of files copied all or none.
#include "platform/win/fileset.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include "file_faults.h"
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

    // Each file operation of a copy refused in turn (a full disk): the copy
    // either says so, naming a file and the cause, with every destination as
    // it was, or it is done; a hidden file it could not remove goes at the
    // next recovery.
    void failureAtEveryOperation()
    {
        int operations = 0;
        {
            zan::test::FileFaults faults;
            QVERIFY(copyFileSet(threeToTo()).ok());
            operations = faults.count();
        }
        QVERIFY(operations > 6);
        int failed = 0;
        for (int n = 1; n <= operations; ++n) {
            init();
            FileSetResult r;
            {
                zan::test::FileFaults faults;
                faults.failAt(n, ENOSPC);
                r = copyFileSet(threeToTo());
            }
            const QString version = versionIn("to");
            if (!r.ok()) {
                ++failed;
                QVERIFY2(r.reason.contains(QStringLiteral("القرص ممتلئ")), qPrintable(QString("%1: %2").arg(n).arg(r.reason)));
                QVERIFY(!r.file.isEmpty());
                QCOMPARE(version, QStringLiteral("old"));
                QCOMPARE(filesIn("to"), QStringList({"gma.mdb", "gma1.mdb", "gma2.mdb"}));
            } else {
                QCOMPARE(version, QStringLiteral("new"));
            }
            QVERIFY(recoverFileSets(at("to")).ok());
            QCOMPARE(versionIn("to"), version);
            QCOMPARE(filesIn("to"), QStringList({"gma.mdb", "gma1.mdb", "gma2.mdb"}));
            QCOMPARE(filesIn("from"), QStringList({"gma.mdb", "gma1.mdb", "gma2.mdb"}));
        }
        QVERIFY(failed >= 6);
    }

    // What copies stopped by a kill left: a set whose record of the move was
    // written is finished, whatever part of it moved; one without a record
    // is dropped; an earlier build's old file whose place is empty goes
    // back; files that are not the program's stay.
    void recoveryFinishesOrDrops_data()
    {
        QTest::addColumn<int>("moved");     // moves done before the stop: -1 no record written
        QTest::addColumn<QString>("version");
        QTest::newRow("staged, no record") << -1 << "old";
        QTest::newRow("record, nothing moved") << 0 << "new";
        QTest::newRow("record, one file moved") << 1 << "new";
        QTest::newRow("record, every file moved") << 3 << "new";
    }

    void recoveryFinishesOrDrops()
    {
        QFETCH(int, moved);
        QFETCH(QString, version);
        // The stop, played: a copy whose commit is killed after `moved`
        // moves (each a rename aside and a rename in) or before its record.
        const int stopAt = 3 /* staged */ + (moved < 0 ? 1 : 2 /* the record */ + 2 * moved) + 1;
        QCOMPARE(zan::test::runKilledAt(stopAt, [&] { copyFileSet(threeToTo()); }), zan::test::KillOutcome::Killed);
        QVERIFY(!zan::test::hiddenFilesIn(at("to")).isEmpty());
        writeBytes(at("to/.notes"), "the school's own hidden file");
        QVERIFY(recoverFileSets(at("to")).ok());
        QCOMPARE(versionIn("to"), version);
        QCOMPARE(filesIn("to"), QStringList({".notes", "gma.mdb", "gma1.mdb", "gma2.mdb"}));
    }

    void earlierBuildsLeftoversAreMended()
    {
        // An earlier build set gma1.mdb aside and was killed before the new
        // copy took its place; gma.mdb was replaced already.
        QVERIFY(QFile::rename(at("to/gma1.mdb"), at("to/.gma1.mdb.2h2zhof540hwx.old")));
        writeBytes(at("to/.gma.mdb.2imvkzj8o2328.old"), "old gma.mdb");
        writeBytes(at("to/gma.mdb"), "new gma.mdb");
        writeBytes(at("to/.gma2.mdb.u9zrwc6wiml1.tmp"), "new gma2.mdb");
        QVERIFY(recoverFileSets(at("to")).ok());
        QCOMPARE(filesIn("to"), QStringList({"gma.mdb", "gma1.mdb", "gma2.mdb"}));
        QCOMPARE(readBytes(at("to/gma1.mdb")), QByteArray("old gma1.mdb"));
        QCOMPARE(readBytes(at("to/gma.mdb")), QByteArray("new gma.mdb"));
    }

private:
    QList<FileCopy> threeToTo() const
    {
        QList<FileCopy> set;
        for (const char* name : {"gma.mdb", "gma1.mdb", "gma2.mdb"})
            set.append({at(QStringLiteral("from/") + QLatin1String(name)), at(QStringLiteral("to/") + QLatin1String(name))});
        return set;
    }
    // "old" or "new" when the three files of `sub` are all of one copy,
    // else what each holds.
    QString versionIn(const QString& sub) const
    {
        return zan::test::firstWordsIn(at(sub), {QStringLiteral("gma.mdb"), QStringLiteral("gma1.mdb"), QStringLiteral("gma2.mdb")});
    }
};

QTEST_GUILESS_MAIN(TestFileSet)
#include "tst_fileset.moc"
