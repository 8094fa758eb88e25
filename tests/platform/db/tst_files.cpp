// Database files: one connection per file shared by its handles, release()
// closing it for all of them (later use is a clear error, never a crash),
// files replaced only by renaming a finished temporary file, compaction that
// leaves the original untouched when it fails, and the windows' bindings.
#include "dbtest.h"

#include "platform/win/paths.h"

#include "file_faults.h"
#include "test_files.h"

#include <cerrno>
#include <sqlite3.h>

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace zan::db;

Q_DECLARE_METATYPE(zan::db::ErrorKind)

namespace {

const char* const kSchema = R"(
CREATE TABLE "NAME" ("اسم الطالب" TEXT(50), "رقم الطالب" TEXT(10));
INSERT INTO "NAME" VALUES ('أحمد', '1');
INSERT INTO "NAME" VALUES ('سعد', '2');
)";

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

class TestFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString path;

    QString at(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }
    // Rows enough for a file of many pages, in one transaction.
    void addRows(int rows) const
    {
        auto db = Database::open(path);
        Transaction t(*db);
        for (int i = 0; i < rows; ++i)
            db->execute(QStringLiteral("INSERT INTO NAME VALUES (?1, ?2)"), {QString(40, QChar(0x0628)), i + 10});
        t.commit();
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        path = dbtest::build(dir->path(), QStringLiteral("asc.mdb"), QString::fromUtf8(kSchema));
    }
    void cleanup()
    {
        for (const QString& f : filesIn(dir->path()))
            Database::release(at(f));
        dir.reset();
    }

    void openFailures()
    {
        EXPECT_DB_ERROR(Database::open(at(QStringLiteral("missing.mdb"))), ErrorKind::FileNotFound);
        QVERIFY(!QFile::exists(at(QStringLiteral("missing.mdb"))));  // open() never makes a file
        QFile text(at(QStringLiteral("text.mdb")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a database, just some text that is long enough to be read as a header....");
        text.close();
        const QByteArray before = dbtest::fileHash(at(QStringLiteral("text.mdb")));
        EXPECT_DB_ERROR(Database::open(at(QStringLiteral("text.mdb"))), ErrorKind::OpenFailed);
        QCOMPARE(dbtest::fileHash(at(QStringLiteral("text.mdb"))), before);
        EXPECT_DB_ERROR(Database::open(dir->path()), ErrorKind::OpenFailed);
        try {
            Database::open(at(QStringLiteral("missing.mdb")));
        } catch (const Error& e) {
            QVERIFY(e.arabicText().contains(QStringLiteral("missing.mdb")));
        }
    }

    void aWriteAheadLogThatCannotEndIsRefused()
    {
        // Another program holds the file in write-ahead-log mode: its data
        // may lie in the log beside the file, and a copy of the file alone
        // would lose them, so the file is not opened at all.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM NAME;", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_DB_ERROR(Database::open(path), ErrorKind::OpenFailed);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(other);
        // Alone with it, the layer turns the log back into one file.
        auto db = Database::open(path);
        QCOMPARE(db->scalar(QStringLiteral("SELECT journal_mode FROM pragma_journal_mode")).toText(),
                 QStringLiteral("delete"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM NAME")).toInt(), 2);
    }

    void oneConnectionPerFile()
    {
        auto a = Database::open(path);
        auto b = Database::open(dir->path() + QStringLiteral("/./asc.mdb"));
        QVERIFY(a != b);
        QCOMPARE(a->handle(), b->handle());
        // a transaction is the file's, whichever handle began it
        a->beginTrans();
        QCOMPARE(b->transactionDepth(), 1);
        b->execute(QStringLiteral("DELETE FROM NAME"));
        a->rollback();
        QCOMPARE(dbtest::rows(*b, QStringLiteral("NAME")), 2);
    }

    void releaseClosesEveryHolder()
    {
        auto a = Database::open(path);
        auto b = Database::open(path);
        auto rs = a->openRecordset(QStringLiteral("NAME"));
        rs->moveNext();
        Database::release(path);
        QVERIFY(!a->isOpen());
        QVERIFY(!b->isOpen());
        QVERIFY(!rs->isOpen());
        QVERIFY(a->handle() == nullptr);
        EXPECT_DB_ERROR(rs->field(0), ErrorKind::DatabaseClosed);
        EXPECT_DB_ERROR(rs->moveNext(), ErrorKind::DatabaseClosed);
        EXPECT_DB_ERROR(rs->eof(), ErrorKind::DatabaseClosed);
        EXPECT_DB_ERROR(rs->addNew(), ErrorKind::DatabaseClosed);
        EXPECT_DB_ERROR(a->execute(QStringLiteral("DELETE FROM NAME")), ErrorKind::DatabaseClosed);
        EXPECT_DB_ERROR(b->openRecordset(QStringLiteral("NAME")), ErrorKind::DatabaseClosed);
        EXPECT_DB_ERROR(a->tableDef(QStringLiteral("NAME")), ErrorKind::DatabaseClosed);
        EXPECT_DB_ERROR(a->beginTrans(), ErrorKind::DatabaseClosed);
        // the file may now be replaced; a new open sees the new file
        const QString other = dbtest::build(dir->path(), QStringLiteral("other.mdb"),
                                            QStringLiteral("CREATE TABLE \"NAME\" (x TEXT(5)); "
                                                           "INSERT INTO \"NAME\" VALUES ('new');"));
        Database::copyFile(other, path);
        auto c = Database::open(path);
        QCOMPARE(c->scalar(QStringLiteral("SELECT x FROM NAME")).toText(), QStringLiteral("new"));
        rs.reset();  // a closed recordset goes away quietly
        a.reset();
    }

    void releaseInTheMiddleOfAnEdit()
    {
        auto db = Database::open(path);
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        Transaction t(*db);
        rs->edit();
        rs->setField(0, QStringLiteral("x"));
        rs->update();
        Database::release(path);  // the open transaction is lost with the connection
        EXPECT_DB_ERROR(t.commit(), ErrorKind::DatabaseClosed);
        QCOMPARE(Database::open(path)->scalar(QStringLiteral("SELECT count(*) FROM NAME WHERE \"اسم الطالب\" = 'x'")).toInt(),
                 qint64(0));
    }

    void fileReplacedBehindTheBack()
    {
        // A file removed and made again without release() is a new file: an
        // old connection must not serve it.
        auto held = Database::open(path);
        QCOMPARE(dbtest::rows(*held, QStringLiteral("NAME")), 2);
        QVERIFY(QFile::remove(path));
        dbtest::build(dir->path(), QStringLiteral("asc.mdb"),
                      QStringLiteral("CREATE TABLE \"NAME\" (x TEXT(5)); INSERT INTO \"NAME\" VALUES ('a');"));
        auto fresh = Database::open(path);
        QCOMPARE(dbtest::rows(*fresh, QStringLiteral("NAME")), 1);
        QVERIFY(!held->isOpen());
    }

    void lastHandleClosesTheFile()
    {
        sqlite3* h = nullptr;
        {
            auto db = Database::open(path);
            h = db->handle();
            QVERIFY(h);
        }
        // nothing holds the file: the next open is a new connection, and the
        // file is complete on its own (no journal beside it)
        auto again = Database::open(path);
        QVERIFY(again->isOpen());
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("asc.mdb")}));
    }

    void create()
    {
        const QString p = at(QStringLiteral("new.mdb"));
        auto db = Database::create(p);
        QVERIFY(db->isOpen());
        QVERIFY(db->tableNames().isEmpty());
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("asc.mdb"), QStringLiteral("new.mdb")}));
        const QByteArray before = dbtest::fileHash(path);
        EXPECT_DB_ERROR(Database::create(path), ErrorKind::IoError);
        QCOMPARE(dbtest::fileHash(path), before);

        // The system's own cause, not a disk error taken for granted: a name
        // that leaves no room for the hidden name the file is made under.
        const QString tooLong = at(QString(240, QLatin1Char('n')) + QStringLiteral(".mdb"));
        try {
            Database::create(tooLong);
            QFAIL("a database was made under a name too long for its temporary file");
        } catch (const Error& e) {
            QCOMPARE(e.kind(), ErrorKind::IoError);
            QCOMPARE(e.systemError(), ENAMETOOLONG);
            QVERIFY2(zan::test::tellsFileFailure(e.arabicText(), tooLong, ENAMETOOLONG), qPrintable(e.arabicText()));
        }
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("asc.mdb"), QStringLiteral("new.mdb")}));
    }

    void copyFile()
    {
        const QString dst = at(QStringLiteral("1-1.mdb"));
        Database::copyFile(path, dst);
        auto d = Database::open(dst);
        QCOMPARE(dbtest::rows(*d, QStringLiteral("NAME")), 2);
        // copying over a file that is open releases it first
        auto rs = d->openRecordset(QStringLiteral("NAME"));
        Database::open(path)->execute(QStringLiteral("DELETE FROM NAME WHERE \"رقم الطالب\" = '2'"));
        Database::copyFile(path, dst);
        QVERIFY(!rs->isOpen());
        QCOMPARE(dbtest::rows(*Database::open(dst), QStringLiteral("NAME")), 1);
        // a missing source leaves the destination as it was
        const QByteArray before = dbtest::fileHash(dst);
        EXPECT_DB_ERROR(Database::copyFile(at(QStringLiteral("gone.mdb")), dst), ErrorKind::FileNotFound);
        QCOMPARE(dbtest::fileHash(dst), before);
        Database::copyFile(dst, dst);  // onto itself: nothing to do
        QCOMPARE(dbtest::fileHash(dst), before);
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("1-1.mdb"), QStringLiteral("asc.mdb")}));
    }

    void copyRefusedDuringATransaction()
    {
        auto db = Database::open(path);
        Transaction t(*db);
        db->execute(QStringLiteral("DELETE FROM NAME"));
        EXPECT_DB_ERROR(Database::copyFile(path, at(QStringLiteral("x.mdb"))), ErrorKind::InvalidState);
        EXPECT_DB_ERROR(Database::compactDatabase(path, at(QStringLiteral("x.mdb"))), ErrorKind::InvalidState);
        QVERIFY(!QFile::exists(at(QStringLiteral("x.mdb"))));
        // nor is a file replaced under its own open transaction
        const QString other = dbtest::build(dir->path(), QStringLiteral("o.mdb"), QString::fromUtf8(kSchema));
        const QByteArray before = dbtest::fileHash(path);
        EXPECT_DB_ERROR(Database::copyFile(other, path), ErrorKind::InvalidState);
        EXPECT_DB_ERROR(Database::compactDatabase(other, path), ErrorKind::InvalidState);
        QCOMPARE(db->transactionDepth(), 1);
        t.commit();
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 0);
        QVERIFY(dbtest::fileHash(path) != before);
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("asc.mdb"), QStringLiteral("o.mdb")}));
    }

    void compactDatabase()
    {
        addRows(2000);
        Database::open(path)->execute(QStringLiteral("DELETE FROM NAME WHERE \"رقم الطالب\" NOT IN ('1', '2')"));
        const QByteArray before = dbtest::fileHash(path);
        const QString dst = at(QStringLiteral("MAR.MDB"));
        Database::compactDatabase(path, dst);
        QCOMPARE(dbtest::fileHash(path), before);
        QVERIFY(QFileInfo(dst).size() < QFileInfo(path).size());
        auto d = Database::open(dst);
        QCOMPARE(dbtest::rows(*d, QStringLiteral("NAME")), 2);
        QCOMPARE(d->tableDef(QStringLiteral("NAME")).fields.at(0).size, 50);
        // over an open file, and in place
        auto rs = d->openRecordset(QStringLiteral("NAME"));
        Database::compactDatabase(path, dst);
        QVERIFY(!rs->isOpen());
        Database::compactDatabase(path, path);
        QCOMPARE(dbtest::rows(*Database::open(path), QStringLiteral("NAME")), 2);
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("MAR.MDB"), QStringLiteral("asc.mdb")}));
    }

    void failedCompactionTouchesNothing()
    {
        const QString dst = at(QStringLiteral("MAR.MDB"));
        Database::copyFile(path, dst);
        const QByteArray dstBefore = dbtest::fileHash(dst);
        // not a database
        QFile bad(at(QStringLiteral("bad.mdb")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
        bad.close();
        const QByteArray badBefore = dbtest::fileHash(at(QStringLiteral("bad.mdb")));
        EXPECT_DB_ERROR(Database::compactDatabase(at(QStringLiteral("bad.mdb")), dst), ErrorKind::OpenFailed);
        QCOMPARE(dbtest::fileHash(dst), dstBefore);
        QCOMPARE(dbtest::fileHash(at(QStringLiteral("bad.mdb"))), badBefore);
        // missing source
        EXPECT_DB_ERROR(Database::compactDatabase(at(QStringLiteral("none.mdb")), dst), ErrorKind::FileNotFound);
        // a destination folder that cannot be written
        const QString locked = at(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (!QFileInfo(locked).isWritable()) {  // not when the tests run as root
            const QByteArray srcBefore = dbtest::fileHash(path);
            EXPECT_DB_ERROR(Database::compactDatabase(path, locked + QStringLiteral("/x.mdb")), ErrorKind::IoError);
            QCOMPARE(dbtest::fileHash(path), srcBefore);
        }
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(filesIn(dir->path()),
                 QStringList({QStringLiteral("MAR.MDB"), QStringLiteral("asc.mdb"), QStringLiteral("bad.mdb")}));
    }

    // The disk fills while the compacted copy is written: the failure names
    // that copy, not the database it was made from, and says the system's
    // cause.
    void compactionOnAFullDiskNamesTheCopy()
    {
        addRows(2000);
        Database::release(path);
        const QString dst = at(QStringLiteral("MAR.MDB"));
        try {
            zan::test::FileSizeLimit limit(20000);  // not a whole number of pages: the write is cut short
            QVERIFY(limit.ok());
            Database::compactDatabase(path, dst);
            QFAIL("a compaction the disk cut short went through");
        } catch (const Error& e) {
            QCOMPARE(e.kind(), ErrorKind::IoError);
            QVERIFY2(e.arabicText().contains(dst), qPrintable(e.arabicText()));
            QVERIFY2(!e.arabicText().contains(path), qPrintable(e.arabicText()));
            QVERIFY2(e.arabicText().contains(zan::win::ioReason(e.systemError())) && e.systemError() != 0,
                     qPrintable(e.arabicText()));
        }
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("asc.mdb")}));
    }

    // What a killed compaction left beside the copy (the unfinished copy
    // and the engine's journal of it, megabytes each) goes at the next one.
    void killedCompactionsLeaveNothingForLong()
    {
        const QString dst = at(QStringLiteral("MAR.MDB"));
        // Killed when the finished copy was to take its place.
        QCOMPARE(zan::test::runKilledAt(1, [&] { Database::compactDatabase(path, dst); }), zan::test::KillOutcome::Killed);
        QCOMPARE(filesIn(dir->path()).size(), 2);
        // And one killed while the engine wrote it.
        zan::test::writeBytes(at(QStringLiteral(".MAR.MDB.2k9d0x7q1mz3a.tmp")), QByteArray(8192, 'x'));
        zan::test::writeBytes(at(QStringLiteral(".MAR.MDB.2k9d0x7q1mz3a.tmp-journal")), QByteArray());
        Database::compactDatabase(path, dst);
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("MAR.MDB"), QStringLiteral("asc.mdb")}));
    }

    void replaceDatabase()
    {
        // The copy: two rows more than the file it replaces.
        const QString src = at(QStringLiteral("MAR.MDB"));
        Database::copyFile(path, src);
        Database::open(src)->execute(QStringLiteral("INSERT INTO NAME VALUES ('خالد', '3'), ('فهد', '4')"));
        const QByteArray srcBefore = dbtest::fileHash(src);
        auto held = Database::open(path);
        auto rs = held->openRecordset(QStringLiteral("NAME"));

        Database::replaceDatabase(src, path, {QStringLiteral("name")});  // tables named in any case
        QVERIFY(!rs->isOpen());  // released before the file went
        QCOMPARE(dbtest::fileHash(path), srcBefore);
        QCOMPARE(dbtest::rows(*Database::open(path), QStringLiteral("NAME")), 4);
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("asc.mdb")}));  // the source moved in
        Database::replaceDatabase(path, path);  // onto itself: nothing to do
        QCOMPARE(dbtest::fileHash(path), srcBefore);
    }

    void replaceDatabaseFromAnotherFileSystem()
    {
        // The source on a memory file system: copied, not renamed, and gone
        // once the copy is in place.
        QTemporaryDir shm(QStringLiteral("/dev/shm/zan-XXXXXX"));
        if (!shm.isValid() || QStorageInfo(shm.path()).device() == QStorageInfo(dir->path()).device())
            QSKIP("no second file system at hand");
        const QString src = shm.path() + QStringLiteral("/MAR.MDB");
        Database::copyFile(path, src);
        Database::open(src)->execute(QStringLiteral("DELETE FROM NAME WHERE \"رقم الطالب\" = '1'"));
        const QByteArray srcBefore = dbtest::fileHash(src);
        Database::replaceDatabase(src, path, {QStringLiteral("NAME")});
        QCOMPARE(dbtest::fileHash(path), srcBefore);
        QVERIFY(!QFile::exists(src));
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("asc.mdb")}));
        QVERIFY(QDir(shm.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void failedReplacementTouchesNothing_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<zan::db::ErrorKind>("kind");
        QTest::newRow("no copy") << "none" << QStringList() << ErrorKind::FileNotFound;
        QTest::newRow("not a database") << "text" << QStringList() << ErrorKind::OpenFailed;
        QTest::newRow("damaged") << "damaged" << QStringList() << ErrorKind::OpenFailed;
        QTest::newRow("a table missing") << "whole" << QStringList({QStringLiteral("NAME"), QStringLiteral("st_student")})
                                         << ErrorKind::NoSuchTable;
        QTest::newRow("held by another program") << "locked" << QStringList() << ErrorKind::FileInUse;
    }

    void failedReplacementTouchesNothing()
    {
        QFETCH(QString, copy);
        QFETCH(QStringList, required);
        QFETCH(zan::db::ErrorKind, kind);
        const QString src = at(QStringLiteral("MAR.MDB"));
        if (copy == QLatin1String("text")) {
            QFile f(src);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else if (copy != QLatin1String("none")) {
            addRows(3000);
            Database::compactDatabase(path, src);
            if (copy == QLatin1String("damaged")) {
                // A page in the middle overwritten: the header still reads.
                QFile f(src);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.size() > 40000);
                f.seek(f.size() / 2);
                f.write(QByteArray(8192, '\xA5'));
            }
        }
        sqlite3* other = nullptr;
        if (copy == QLatin1String("locked")) {
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        const QByteArray before = dbtest::fileHash(path);
        const QByteArray srcBefore = dbtest::fileHash(src);
        const QStringList files = filesIn(dir->path());
        EXPECT_DB_ERROR(Database::replaceDatabase(src, path, required), kind);
        sqlite3_close_v2(other);
        QCOMPARE(dbtest::fileHash(path), before);
        QCOMPARE(dbtest::fileHash(src), srcBefore);  // the source where it was
        QCOMPARE(filesIn(dir->path()), files);  // no temporary file left
    }

    // The compacted copy lies on another disk than the database and the
    // disk is full while it is copied over: the failure says the disk is
    // full and names the database, which stays as it was.
    void replacementFromAnotherDiskOnAFullDisk()
    {
        const QString src = at(QStringLiteral("MAR.MDB"));
        Database::copyFile(path, src);
        const QByteArray before = dbtest::fileHash(path);
        {
            zan::test::FileFaults faults;
            faults.failAt(1, EXDEV);  // another disk: the copy cannot be moved there, it is copied
            faults.failWhen([](zan::win::FileOp op, const QString&) { return op == zan::win::FileOp::Copy; }, ENOSPC);
            try {
                Database::replaceDatabase(src, path);
                QFAIL("a replacement the disk refused went through");
            } catch (const Error& e) {
                QCOMPARE(e.kind(), ErrorKind::IoError);
                QCOMPARE(e.systemError(), ENOSPC);
                QVERIFY2(e.arabicText().contains(QStringLiteral("القرص ممتلئ")), qPrintable(e.arabicText()));
                QVERIFY2(e.arabicText().contains(path), qPrintable(e.arabicText()));
            }
        }
        QCOMPARE(dbtest::fileHash(path), before);
        QVERIFY(QFile::exists(src));
        QCOMPARE(filesIn(dir->path()), QStringList({QStringLiteral("MAR.MDB"), QStringLiteral("asc.mdb")}));
    }

    void replacementIntoAnUnwritableFolder()
    {
        const QString locked = at(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        const QString dst = locked + QStringLiteral("/asc.mdb");
        Database::copyFile(path, dst);
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (QFileInfo(locked).isWritable()) {  // the tests run as root
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("a folder cannot be made unwritable for root");
        }
        Database::open(path)->execute(QStringLiteral("DELETE FROM NAME"));
        const QByteArray before = dbtest::fileHash(dst);
        EXPECT_DB_ERROR(Database::replaceDatabase(path, dst), ErrorKind::IoError);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(dbtest::fileHash(dst), before);
        QCOMPARE(filesIn(locked), QStringList({QStringLiteral("asc.mdb")}));
    }

    void dataControl()
    {
        zan::win::setProgramFolder(dir->path());
        QVERIFY(QDir().mkpath(at(QStringLiteral("a"))));
        Database::copyFile(path, at(QStringLiteral("a/asc.mdb")));
        DataControl master;
        master.databaseName = QStringLiteral("A\\ASC.MDB   ");  // a Windows text: case and blanks as the program keeps it
        master.recordSource = QStringLiteral("name");
        QVERIFY(!master.isOpen());
        Recordset& rs = master.recordset();  // opens on first use
        QVERIFY(master.isOpen());
        QCOMPARE(rs.field(QStringLiteral("اسم الطالب")).toText(), QStringLiteral("أحمد"));
        rs.moveNext();
        master.refresh();  // anew, at the first row
        QCOMPARE(master.recordset().absolutePosition(), 0);
        QCOMPARE(master.database()->path(), at(QStringLiteral("a/asc.mdb")));

        // a query with bound values as record source
        master.recordSource = QStringLiteral("SELECT * FROM NAME WHERE \"رقم الطالب\" = ?");
        master.params = {QStringLiteral("2")};
        master.refresh();
        QCOMPARE(master.recordset().field(0).toText(), QStringLiteral("سعد"));

        // read-only binding
        DataControl ro;
        ro.databaseName = master.databaseName;
        ro.recordSource = QStringLiteral("NAME");
        ro.readOnly = true;
        ro.enabled = false;  // a disabled binding still reads
        QCOMPARE(ro.recordset().recordCount(), 2);
        EXPECT_DB_ERROR(ro.recordset().edit(), ErrorKind::NotUpdatable);

        // the file is released under the binding: closed, then opened anew on use
        Database::release(at(QStringLiteral("a/asc.mdb")));
        QVERIFY(!master.isOpen());
        QCOMPARE(master.recordset().field(0).toText(), QStringLiteral("سعد"));

        // an empty database name lets go of the file
        master.databaseName.clear();
        master.refresh();
        QVERIFY(!master.isOpen());
        ro.close();
        QVERIFY(!ro.isOpen());

        DataControl missing;
        missing.databaseName = QStringLiteral("a\\nothere.mdb");
        missing.recordSource = QStringLiteral("NAME");
        EXPECT_DB_ERROR(missing.refresh(), ErrorKind::FileNotFound);
        QVERIFY(!QFile::exists(at(QStringLiteral("a/nothere.mdb"))));
        DataControl noTable;
        noTable.databaseName = master.databaseName = QStringLiteral("a\\asc.mdb");
        noTable.recordSource = QStringLiteral("nosuch");
        EXPECT_DB_ERROR(noTable.refresh(), ErrorKind::NoSuchTable);
        QVERIFY(!noTable.isOpen());
    }

    // What the user reads of a failure is Arabic and names the file: a full
    // disk reads as a full disk, and the engine's English stays out.
    void failuresSayTheirCauseInArabic()
    {
        auto db = Database::open(path);
        // The engine's own "database or disk is full".
        db->execute(QStringLiteral("PRAGMA max_page_count = ") + QString::number(
            db->scalar(QStringLiteral("PRAGMA page_count")).toInt()));
        try {
            Transaction t(*db);
            for (int i = 0; i < 2000; ++i)
                db->execute(QStringLiteral("INSERT INTO NAME VALUES (?, ?)"), {QString(40, QChar(0x0633)), QString::number(i)});
            t.commit();
            QFAIL("the full file took every row");
        } catch (const Error& e) {
            QCOMPARE(e.kind(), ErrorKind::IoError);
            QVERIFY2(e.arabicText().contains(QStringLiteral("القرص ممتلئ")), qPrintable(e.arabicText()));
            QVERIFY(e.arabicText().contains(path));
        }
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 2);

        // A commit the file seam refuses, as a full disk would.
        {
            zan::test::FileFaults faults;
            faults.failWhen([](zan::win::FileOp op, const QString&) { return op == zan::win::FileOp::Commit; }, ENOSPC);
            try {
                Transaction t(*db);
                db->execute(QStringLiteral("DELETE FROM NAME"));
                t.commit();
                QFAIL("a refused commit went through");
            } catch (const Error& e) {
                QVERIFY2(e.arabicText().contains(QStringLiteral("القرص ممتلئ")), qPrintable(e.arabicText()));
            }
        }
        QCOMPARE(dbtest::rows(*db, QStringLiteral("NAME")), 2);

        // A copy refused for lack of room.
        {
            zan::test::FileFaults faults;
            faults.failAt(1, ENOSPC);
            try {
                Database::copyFile(path, at(QStringLiteral("x.mdb")));
                QFAIL("a refused copy went through");
            } catch (const Error& e) {
                QCOMPARE(e.kind(), ErrorKind::IoError);
                QVERIFY2(e.arabicText().contains(QStringLiteral("القرص ممتلئ")), qPrintable(e.arabicText()));
                QVERIFY(e.arabicText().contains(at(QStringLiteral("x.mdb"))));
            }
        }

        // SQL the engine refuses, a folder opened as a database, a binding
        // without a source: Arabic sentences, no English reason.
        const auto arabicOnly = [](const Error& e) {
            const QString t = e.arabicText();
            for (const char* english : {"syntax", "directory", "record source", "no such", "near"})
                QVERIFY2(!t.contains(english), qPrintable(t));
        };
        try {
            db->execute(QStringLiteral("SELEC nonsense"));
        } catch (const Error& e) {
            arabicOnly(e);
        }
        try {
            Database::open(dir->path());
        } catch (const Error& e) {
            arabicOnly(e);
            QVERIFY2(e.arabicText().contains(QStringLiteral("مجلد")), qPrintable(e.arabicText()));
        }
        DataControl none;
        try {
            none.recordset();
        } catch (const Error& e) {
            arabicOnly(e);
        }
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
