// Whole-file writes, copies, renames and removals: a write the disk cuts
// short never replaces the file, every failure says its cause in Arabic and
// names the file, and the seam sees every operation.
#include "platform/win/files.h"

#include "platform/win/dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include "file_faults.h"
#include "test_files.h"

using namespace zan::win;
using zan::test::FileFaults;
using zan::test::FileSizeLimit;
using zan::test::readBytes;
using zan::test::writeBytes;

namespace {

// Files a folder holds, hidden ones (temporary files) included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

const QString kDiskFull = QStringLiteral("القرص ممتلئ");

}  // namespace

class TestFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString at(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void writesAndReplaces()
    {
        QString reason;
        QVERIFY2(writeWholeFile(at("zan.ini"), "first", &reason), qPrintable(reason));
        QVERIFY(writeWholeFile(at("zan.ini"), "second"));
        QCOMPARE(readBytes(at("zan.ini")), QByteArray("second"));
        QCOMPARE(entries(dir->path()), QStringList{"zan.ini"});
        QByteArray back;
        QVERIFY(readWholeFile(at("zan.ini"), &back));
        QCOMPARE(back, QByteArray("second"));
        QVERIFY(readWholeFile(at("zan.ini"), &back, nullptr, 3));
        QCOMPARE(back, QByteArray("sec"));
    }

    // The write the issue of a full disk showed: the bytes are buffered, the
    // disk refuses them at the flush.  The record keeps its old bytes.
    void writeCutShortKeepsTheFile()
    {
        writeBytes(at("zan.ini"), QByteArray(500, 'o'));
        QString reason;
        bool written = true;
        {
            FileSizeLimit limit(100);
            QVERIFY(limit.ok());
            written = writeWholeFile(at("zan.ini"), QByteArray(500, 'n'), &reason);
        }
        QVERIFY(!written);
        QCOMPARE(readBytes(at("zan.ini")), QByteArray(500, 'o'));
        QCOMPARE(entries(dir->path()), QStringList{"zan.ini"});
        QVERIFY2(reason.contains(at("zan.ini")), qPrintable(reason));
        QVERIFY2(reason.contains(QStringLiteral("حجم الملف")), qPrintable(reason));
    }

    void failuresKeepTheFile_data()
    {
        QTest::addColumn<int>("op");  // the failing operation: 1 the write, 2 the rename into place
        QTest::addColumn<int>("errnum");
        QTest::addColumn<QString>("said");
        QTest::newRow("disk full while writing") << 1 << ENOSPC << kDiskFull;
        QTest::newRow("disk full at the rename") << 2 << ENOSPC << kDiskFull;
        QTest::newRow("read-only disk") << 1 << EROFS << QStringLiteral("للقراءة فقط");
        QTest::newRow("no permission") << 2 << EACCES << QStringLiteral("لا يسمح النظام");
    }

    void failuresKeepTheFile()
    {
        QFETCH(int, op);
        QFETCH(int, errnum);
        QFETCH(QString, said);
        writeBytes(at("a.ini"), "old record");
        FileFaults faults;
        faults.failAt(op, errnum);
        QString reason;
        QVERIFY(!writeWholeFile(at("a.ini"), "new record", &reason));
        QCOMPARE(readBytes(at("a.ini")), QByteArray("old record"));
        QCOMPARE(entries(dir->path()), QStringList{"a.ini"});
        QVERIFY2(reason.contains(said), qPrintable(reason));
        QVERIFY(reason.startsWith(QStringLiteral("تعذرت كتابة الملف ") + quotedPath(at("a.ini"))));
        QCOMPARE(faults.count(), op);
        QCOMPARE(faults.ops().last().first, op == 1 ? FileOp::Write : FileOp::Rename);
    }

    // A read the system refuses says why and names the file; the cause goes
    // also to a caller that names the file in its own words.  A read changes
    // nothing on the disk: it is no step the seam's count follows.
    void readsAndWritesGiveTheirCause()
    {
        writeBytes(at("a.rpt"), "layout");
        FileFaults faults;
        faults.failOn(FileOp::Read, at("a.rpt"), EACCES);
        QByteArray bytes = "kept";
        QString reason;
        int cause = 0;
        QVERIFY(!readWholeFile(at("a.rpt"), &bytes, &reason, -1, &cause));
        QCOMPARE(cause, EACCES);
        QCOMPARE(reason, QStringLiteral("تعذرت قراءة الملف ") + quotedPath(at("a.rpt")) + QStringLiteral(": ")
                             + ioReason(EACCES));
        QCOMPARE(bytes, QByteArray("kept"));
        QCOMPARE(faults.count(), 0);
        // the system's own cause: a folder where the file should be
        QVERIFY(QDir(dir->path()).mkdir("b.rpt"));
        QVERIFY(!readWholeFile(at("b.rpt"), &bytes, nullptr, -1, &cause));
        QCOMPARE(cause, EISDIR);
        faults.failAt(2, ENOSPC);
        QVERIFY(!writeWholeFile(at("a.rpt"), "new", nullptr, &cause));
        QCOMPARE(cause, ENOSPC);
        QCOMPARE(readBytes(at("a.rpt")), QByteArray("layout"));
    }

    // A new file takes the first free name and never replaces one; a failure
    // leaves nothing behind.
    void writesNewFiles()
    {
        const auto nameFor = [&](int n) { return at(n == 1 ? QStringLiteral("a.docx") : QStringLiteral("a (%1).docx").arg(n)); };
        writeBytes(at("a.docx"), "earlier");
        QString taken, reason;
        QVERIFY2(writeNewFile(nameFor, 9, "second", &taken, &reason), qPrintable(reason));
        QCOMPARE(taken, at("a (2).docx"));
        QVERIFY(writeNewFile(nameFor, 9, "third", &taken));
        QCOMPARE(taken, at("a (3).docx"));
        QCOMPARE(readBytes(at("a.docx")), QByteArray("earlier"));
        QCOMPARE(readBytes(at("a (2).docx")), QByteArray("second"));
        QCOMPARE(entries(dir->path()), (QStringList{"a (2).docx", "a (3).docx", "a.docx"}));
        // every name taken: no file replaced, none left
        QVERIFY(!writeNewFile(nameFor, 3, "fourth", &taken, &reason));
        QVERIFY2(reason.contains(QStringLiteral("يوجد ملف")), qPrintable(reason));
        QCOMPARE(entries(dir->path()).size(), 3);
        // the disk cuts the write short
        {
            FileSizeLimit limit(100);
            QVERIFY(limit.ok());
            QVERIFY(!writeNewFile(nameFor, 9, QByteArray(500, 'n'), &taken, &reason));
        }
        QVERIFY2(reason.contains(QStringLiteral("حجم الملف")), qPrintable(reason));
        // the disk is full at the rename
        FileFaults faults;
        faults.failAt(2, ENOSPC);
        QVERIFY(!writeNewFile(nameFor, 9, "fifth", &taken, &reason));
        QVERIFY2(reason.contains(kDiskFull), qPrintable(reason));
        QCOMPARE(entries(dir->path()).size(), 3);
    }

    // Qt's English reasons never reach the user.
    void reasonsAreArabic_data()
    {
        QTest::addColumn<int>("errnum");
        for (int e : {0, ENOSPC, EDQUOT, EROFS, EACCES, EPERM, ENOENT, EEXIST, ENOTEMPTY, EISDIR, ENOTDIR, EBUSY, EIO,
                      EFBIG, ENAMETOOLONG, EMFILE, ENOMEM, EXDEV, ELOOP, EINVAL, 9999})
            QTest::newRow(qPrintable(QString::number(e))) << e;
    }

    void reasonsAreArabic()
    {
        QFETCH(int, errnum);
        const QString text = ioFailure(QStringLiteral("تعذر حذف الملف"), "/x/y.mdb", errnum);
        QVERIFY(text.contains("/x/y.mdb"));
        for (QChar c : ioReason(errnum))
            QVERIFY2(!c.isLetter() || c.script() == QChar::Script_Arabic, qPrintable(ioReason(errnum)));
    }

    void aFolderIsNoFile()
    {
        QVERIFY(QDir().mkpath(at("zan.ini")));
        QString reason;
        QVERIFY(!writeWholeFile(at("zan.ini"), "x", &reason));
        QVERIFY2(reason.contains(QStringLiteral("مجلد وليس ملفا")), qPrintable(reason));
        QByteArray bytes;
        QVERIFY(!readWholeFile(at("zan.ini"), &bytes, &reason));
        QVERIFY2(reason.contains(QStringLiteral("مجلد وليس ملفا")), qPrintable(reason));
    }

    void copiesAndRenames()
    {
        writeBytes(at("a.mdd"), "template");
        writeBytes(at("b.mdb"), "old");
        QString reason;
        QVERIFY(copyFile(at("a.mdd"), at("b.mdb"), &reason));
        QCOMPARE(readBytes(at("b.mdb")), QByteArray("template"));
        // A copy refused half-way leaves the old file and no temporary one.
        writeBytes(at("b.mdb"), "old");
        {
            FileFaults faults;
            faults.failAt(2, ENOSPC);  // the rename of the finished copy
            QVERIFY(!copyFile(at("a.mdd"), at("b.mdb"), &reason));
        }
        QCOMPARE(readBytes(at("b.mdb")), QByteArray("old"));
        QCOMPARE(entries(dir->path()), (QStringList{"a.mdd", "b.mdb"}));
        QVERIFY(reason.contains(kDiskFull));
        QVERIFY(!copyFile(at("none.mdd"), at("c.mdb"), &reason));
        QVERIFY(reason.contains(at("none.mdd")));

        // A rename never replaces what is there.
        QVERIFY(!renamePath(at("a.mdd"), at("b.mdb"), &reason));
        QVERIFY2(reason.contains(QStringLiteral("بالاسم نفسه")), qPrintable(reason));
        QCOMPARE(readBytes(at("b.mdb")), QByteArray("old"));
        QVERIFY(renamePath(at("a.mdd"), at("c.mdd"), &reason));
        QVERIFY(QFile::exists(at("c.mdd")));
    }

    // A copy is the program's own file: a read-only source (a file the
    // school made read-only, a write-protected floppy disk) gives a copy the
    // program can write and replace.
    void copiesAreWritable()
    {
        writeBytes(at("ro.mdb"), "read only");
        QVERIFY(QFile::setPermissions(at("ro.mdb"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QString reason;
        QVERIFY2(copyFile(at("ro.mdb"), at("copy.mdb"), &reason), qPrintable(reason));
        QVERIFY2(copyToNewFile(at("ro.mdb"), at("new.mdb"), &reason), qPrintable(reason));
        for (const char* name : {"copy.mdb", "new.mdb"}) {
            const QFileDevice::Permissions p = QFile::permissions(at(QLatin1String(name)));
            QVERIFY2(p.testFlag(QFileDevice::WriteOwner), name);
            QVERIFY(p.testFlag(QFileDevice::ReadOwner));
            QCOMPARE(readBytes(at(QLatin1String(name))), QByteArray("read only"));
        }
    }

    // What a write stopped by a kill left beside its file (a hidden
    // temporary file, with a database engine's journal of it) goes with the
    // next write of the same file, and nothing else does.
    void leftoversOfAKilledWriteGo()
    {
        writeBytes(at("zan.ini"), "old");
        int operations = 0;
        {
            FileFaults faults;
            QVERIFY(writeWholeFile(at("zan.ini"), "new"));
            operations = faults.count();
        }
        // Killed at its rename: the finished temporary file stays behind.
        QCOMPARE(zan::test::runKilledAt(operations, [&] { writeWholeFile(at("zan.ini"), "killed"); }),
                 zan::test::KillOutcome::Killed);
        QCOMPARE(entries(dir->path()).size(), 2);
        writeBytes(at(".zan.ini.3v8k2m1q9xa0c.tmp-journal"), "engine");
        writeBytes(at(".a.ini.3v8k2m1q9xa0c.tmp"), "another file's");
        writeBytes(at(".zan.ini.notes"), "not the program's");
        const QStringList others{".a.ini.3v8k2m1q9xa0c.tmp", ".zan.ini.notes"};

        QVERIFY(writeWholeFile(at("zan.ini"), "next"));
        QCOMPARE(readBytes(at("zan.ini")), QByteArray("next"));
        QCOMPARE(entries(dir->path()), others + QStringList{"zan.ini"});

        // A new file (a Word document) under the first free name: the same.
        const auto nameFor = [&](int n) { return at(n == 1 ? QStringLiteral("a.docx") : QStringLiteral("a (%1).docx").arg(n)); };
        QCOMPARE(zan::test::runKilledAt(2, [&] { writeNewFile(nameFor, 9, "killed", nullptr); }),
                 zan::test::KillOutcome::Killed);
        QCOMPARE(entries(dir->path()).filter(".a.docx.").size(), 1);
        QVERIFY(writeNewFile(nameFor, 9, "shown", nullptr));
        QCOMPARE(entries(dir->path()), others + QStringList({"a.docx", "zan.ini"}));
    }

    void foldersMadeAndRemoved()
    {
        QString reason;
        QVERIFY(makeFolder(at("a/b/c"), &reason));
        QVERIFY(makeFolder(at("a/b/c"), &reason));  // one that exists is fine
        writeBytes(at("a/b/c/x.mdb"), "x");
        writeBytes(at("a/.hidden"), "h");
        // Every removal is checked: the first refused one is named, with its cause.
        {
            FileFaults faults;
            faults.failWhen([](FileOp op, const QString& path) { return op == FileOp::Remove && path.endsWith("x.mdb"); },
                            EACCES);
            QVERIFY(!removeFolder(at("a"), &reason));
        }
        QVERIFY2(reason.contains(at("a/b/c/x.mdb")), qPrintable(reason));
        QVERIFY(reason.contains(QStringLiteral("لا يسمح النظام")));
        QVERIFY(QFile::exists(at("a/b/c/x.mdb")));
        QVERIFY(removeFolder(at("a"), &reason));
        QVERIFY(!QFileInfo::exists(at("a")));
        QVERIFY(removeFolder(at("a"), &reason));  // one that is not there is fine
        // A file where a folder must go.
        writeBytes(at("f"), "x");
        QVERIFY(!makeFolder(at("f/g"), &reason));
        QVERIFY2(reason.contains(QStringLiteral("ليس مجلدا")), qPrintable(reason));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
