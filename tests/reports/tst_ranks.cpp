// The pupils' ranks of a period go into every class list or into none: a
// pass killed at any file operation, or refused by the disk at any of them,
// never leaves some lists with the new period's ranks and others with the
// old one's, and the next start finishes or drops a pass the kill cut short.
#include "core/rebuild.h"
#include "platform/db/db.h"
#include "reports/ranks.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include "file_faults.h"
#include "test_files.h"

using namespace zan::studentreports;
using zan::db::Database;
using zan::db::Value;
using zan::test::FileFaults;
using zan::test::KillOutcome;
using zan::test::runKilledAt;

namespace {

constexpr int kLists = 12;     // four grades of three classes
constexpr int kStudents = 3;   // in each class

// The student numbers of a list, and their ranks in a period: the period
// is read back from the ranks (period 1 gives k, period 2 gives 100 + k).
QString number(int list, int k)
{
    return QStringLiteral("10%1%2").arg(list, 2, 10, QLatin1Char('0')).arg(k);
}
int rankIn(int period, int list, int k)
{
    return (period == 1 ? 0 : 100) + list * kStudents + k;
}

}  // namespace

class TestRanks : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QStringList lists;
    QHash<QString, QByteArray> baseline;  // the lists holding period 1's ranks

    QString program() const { return dir.path() + QStringLiteral("/program"); }
    QString school() const { return program() + QStringLiteral("/a"); }

    QHash<QString, Value> ranksOf(int period) const
    {
        QHash<QString, Value> ranks;
        for (int l = 0; l < kLists; ++l)
            for (int k = 1; k <= kStudents; ++k)
                ranks.insert(number(l, k), Value(rankIn(period, l, k)));
        return ranks;
    }
    void releaseAll() const
    {
        for (const QString& f : QDir(school()).entryList(QDir::Files | QDir::Hidden))
            Database::release(school() + u'/' + f);
    }
    // The lists as they were before the pass, and nothing else.
    void restore() const
    {
        releaseAll();
        for (const QString& f : QDir(school()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(school() + u'/' + f));
        for (auto it = baseline.cbegin(); it != baseline.cend(); ++it)
            zan::test::writeBytes(school() + u'/' + it.key(), it.value());
    }
    // The period whose ranks each list holds ("1", "2", "?" for neither),
    // joined: one period for a whole pass.
    QString periodsHeld() const
    {
        QSet<QString> held;
        for (int l = 0; l < kLists; ++l) {
            const QString path = school() + u'/' + lists[l];
            auto db = Database::open(path, Database::Mode::ReadOnly);
            auto rs = db->openRecordset(QStringLiteral("SELECT \"رقم الطالب\", \"الترتيب\" FROM \"NAME\" ORDER BY rowid"));
            for (int k = 1; !rs->eof(); rs->moveNext(), ++k) {
                const qint64 r = rs->field(1).toInt();
                held << (r == rankIn(1, l, k) ? QStringLiteral("1") : r == rankIn(2, l, k) ? QStringLiteral("2") : QStringLiteral("?"));
            }
            rs.reset();
            db.reset();
            Database::release(path);
        }
        QStringList out(held.cbegin(), held.cend());
        out.sort();
        return out.join(u'+');
    }
    int operationsOfAPass()
    {
        FileFaults faults;
        const RanksWritten w = writeRanks(school(), lists, ranksOf(2));
        const int n = faults.count();
        restore();
        return w.failed.isEmpty() ? n : 0;
    }

private slots:
    void initTestCase();
    void passIsWholeAfterAKillAtEveryOperation();
    void refusedWriteAtEveryOperationChangesNoList();
};

void TestRanks::initTestCase()
{
    QVERIFY(QDir().mkpath(school()));
    for (int g = 1; g <= 4; ++g)
        for (int c = 1; c <= 3; ++c)
            lists << QStringLiteral("%1-%2.mdb").arg(g).arg(c);
    for (int l = 0; l < kLists; ++l) {
        const QString path = school() + u'/' + lists[l];
        Database::copyFile(QStringLiteral(ZAN_PROGRAM_DIR "/master.mdd"), path);
        auto db = Database::open(path);
        for (int k = 1; k <= kStudents; ++k)
            db->execute(QStringLiteral("INSERT INTO \"NAME\" (\"رقم الطالب\", \"اسم الطالب\") VALUES (?, ?)"),
                        {number(l, k), QStringLiteral("طالب %1").arg(number(l, k))});
    }
    const RanksWritten first = writeRanks(school(), lists, ranksOf(1));
    QVERIFY(first.failed.isEmpty());
    QCOMPARE(first.students, kLists * kStudents);
    releaseAll();
    QCOMPARE(periodsHeld(), QStringLiteral("1"));
    for (const QString& f : QDir(school()).entryList(QDir::Files | QDir::Hidden))
        baseline.insert(f, zan::test::readBytes(school() + u'/' + f));
    QCOMPARE(baseline.size(), kLists);
}

// A kill at each file operation of a pass (each list copied and written,
// the record of the move, each list put in its place): after the next
// start every list holds the old period's ranks or every list the new's.
void TestRanks::passIsWholeAfterAKillAtEveryOperation()
{
    const int operations = operationsOfAPass();
    QVERIFY2(operations >= kLists, qPrintable(QString::number(operations)));
    QSet<QString> outcomes;
    for (int n = 1; n <= operations + 1; ++n) {
        restore();
        const KillOutcome outcome = runKilledAt(n, [&] { writeRanks(school(), lists, ranksOf(2)); });
        QCOMPARE(outcome, n <= operations ? KillOutcome::Killed : KillOutcome::Finished);
        const zan::core::FolderRecovery start = zan::core::openSchoolFolder(program(), QStringLiteral("a"));
        QVERIFY2(start.ok(), qPrintable(start.failure));
        const QString held = periodsHeld();
        QVERIFY2(held == QLatin1String("1") || held == QLatin1String("2"), qPrintable(QString("%1: %2").arg(n).arg(held)));
        QVERIFY2(zan::test::hiddenFilesIn(school()).isEmpty(), qPrintable(QString("%1: %2").arg(n).arg(zan::test::hiddenFilesIn(school()).join(' '))));
        outcomes << held;
    }
    QCOMPARE(outcomes, (QSet<QString>{"1", "2"}));
}

// Each file operation of a pass refused in turn (a full disk): the pass
// says which list it could not write and why, and no list changed; or, when
// only a removal after the lists took their places failed, every list holds
// the new ranks.
void TestRanks::refusedWriteAtEveryOperationChangesNoList()
{
    const int operations = operationsOfAPass();
    int refused = 0;
    for (int n = 1; n <= operations; ++n) {
        restore();
        RanksWritten w;
        {
            FileFaults faults;
            faults.failAt(n, ENOSPC);
            w = writeRanks(school(), lists, ranksOf(2));
        }
        releaseAll();
        const QString at = QString::number(n);
        if (!w.failed.isEmpty()) {
            ++refused;
            QCOMPARE(w.failed.size(), 1);
            QVERIFY2(w.failed[0].contains(QStringLiteral("القرص ممتلئ")), qPrintable(at + ": " + w.failed[0]));
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d-\\d\\.mdb: ")).match(w.failed[0]).hasMatch(),
                     qPrintable(at + ": " + w.failed[0]));
            QCOMPARE(w.students, 0);
            QCOMPARE(periodsHeld(), QStringLiteral("1"));
            QVERIFY2(zan::test::hiddenFilesIn(school()).isEmpty(), qPrintable(at + ": " + zan::test::hiddenFilesIn(school()).join(' ')));
        } else {
            QCOMPARE(periodsHeld(), QStringLiteral("2"));
            QCOMPARE(w.students, kLists * kStudents);
        }
        QVERIFY(zan::core::openSchoolFolder(program(), QStringLiteral("a")).ok());
        QVERIFY(zan::test::hiddenFilesIn(school()).isEmpty());
    }
    QVERIFY(refused >= 2 * kLists);
}

QTEST_GUILESS_MAIN(TestRanks)
#include "tst_ranks.moc"
