// The group databases to and from the floppy disk are all three or none,
// also when the program is killed at any file operation of the copy: the
// next start (for the school folder) and the next copy (for both folders)
// finish or drop what the kill cut short, so the groups window never finds
// a committees' database missing, and the disk never holds a mix.
#include "core/form1.h"
#include "core/rebuild.h"
#include "platform/db/db.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "file_faults.h"
#include "test_files.h"

using zan::Form1;
using zan::test::FileFaults;
using zan::test::hiddenFilesIn;
using zan::test::KillOutcome;
using zan::test::readBytes;
using zan::test::runKilledAt;
using zan::test::writeBytes;

namespace {

const QStringList kCopied{"gma.mdb", "gma1.mdb", "gma2.mdb"};

}  // namespace

class TestFloppyCopy : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    QString program() const { return dir->path() + QStringLiteral("/program"); }
    QString school() const { return program() + QStringLiteral("/a"); }
    QString drive() const { return program() + QStringLiteral("/drive_a"); }

    // The school's groups in its folder, an older copy of them on the disk.
    void fresh()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(school()));
        QVERIFY(QDir().mkpath(drive()));
        for (const QString& name : kCopied) {
            writeBytes(school() + u'/' + name, "school " + name.toLatin1());
            writeBytes(drive() + u'/' + name, "disk " + name.toLatin1());
        }
        writeBytes(school() + QStringLiteral("/gma3.mdb"), "school gma3.mdb");
    }
    // "school" or "disk" when the three files of `folder` are one copy's,
    // else what each file holds.
    static QString versionIn(const QString& folder) { return zan::test::firstWordsIn(folder, kCopied); }

private slots:
    void killAtEveryOperation_data();
    void killAtEveryOperation();
};

void TestFloppyCopy::killAtEveryOperation_data()
{
    QTest::addColumn<bool>("fromFloppy");
    QTest::newRow("from the disk") << true;
    QTest::newRow("to the disk") << false;
}

void TestFloppyCopy::killAtEveryOperation()
{
    QFETCH(bool, fromFloppy);
    const QString newer = fromFloppy ? QStringLiteral("disk") : QStringLiteral("school");
    const QString older = fromFloppy ? QStringLiteral("school") : QStringLiteral("disk");

    fresh();
    int operations = 0;
    {
        FileFaults faults;
        const zan::win::FileSetResult r = Form1::copyGroupSet(school(), drive(), fromFloppy);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        operations = faults.count();
    }
    QCOMPARE(versionIn(fromFloppy ? school() : drive()), newer);
    // Three copies made beside their places, the record of the move, six
    // renames and the removals after: the seam sees every one.
    QVERIFY2(operations >= 12, qPrintable(QString::number(operations)));

    QSet<QString> outcomes;
    for (int n = 1; n <= operations + 1; ++n) {
        fresh();
        const KillOutcome outcome = runKilledAt(n, [&] { Form1::copyGroupSet(school(), drive(), fromFloppy); });
        QCOMPARE(outcome, n <= operations ? KillOutcome::Killed : KillOutcome::Finished);
        const QString at = QString::number(n);

        // The next start: the school folder holds one whole set and nothing
        // hidden.
        const zan::core::FolderRecovery start = zan::core::openSchoolFolder(program(), QStringLiteral("a"));
        QVERIFY2(start.ok(), qPrintable(at + ": " + start.failure));
        const QString inSchool = versionIn(school());
        if (fromFloppy)
            QVERIFY2(inSchool == older || inSchool == newer, qPrintable(at + ": " + inSchool));
        else
            QCOMPARE(inSchool, QStringLiteral("school"));  // the source never changes
        QVERIFY2(hiddenFilesIn(school()).isEmpty(), qPrintable(at + ": " + hiddenFilesIn(school()).join(' ')));
        QCOMPARE(readBytes(school() + QStringLiteral("/gma3.mdb")), QByteArray("school gma3.mdb"));
        if (fromFloppy) {
            outcomes << inSchool;
            QCOMPARE(versionIn(drive()), QStringLiteral("disk"));  // the source never changes
        }

        // The next copy, from the disk: the disk's set is whole first (a
        // copy to it that a kill cut short is finished or dropped), and all
        // of it comes in.
        const zan::win::FileSetResult next = Form1::copyGroupSet(school(), drive(), true);
        QVERIFY2(next.ok(), qPrintable(at + ": " + next.reason));
        const QString onDisk = versionIn(drive());
        QVERIFY2(onDisk == older || onDisk == newer, qPrintable(at + ": " + onDisk));
        if (!fromFloppy)
            outcomes << onDisk;
        QCOMPARE(versionIn(school()), onDisk);
        QVERIFY2(hiddenFilesIn(school()).isEmpty(), qPrintable(at + ": " + hiddenFilesIn(school()).join(' ')));
        QVERIFY2(hiddenFilesIn(drive()).isEmpty(), qPrintable(at + ": " + hiddenFilesIn(drive()).join(' ')));
        QCOMPARE(QDir(drive()).entryList(QDir::Files), kCopied);
    }
    // Kills before the record of the move leave the old set, kills after it
    // the new one.
    QCOMPARE(outcomes, (QSet<QString>{older, newer}));
}

QTEST_GUILESS_MAIN(TestFloppyCopy)
#include "tst_floppycopy.moc"
