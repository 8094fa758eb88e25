// The settings records in their files: zan.ini, <key>.ini and the ministry
// system's MAAR95.ini.
#include "core/settings.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include "file_faults.h"
#include "test_files.h"

using namespace zan;
using zan::win::RecordErrorKind;
using zan::test::readBytes;
using zan::test::writeBytes;

// Registers RecordErrorKind with Qt's meta-type system so it can be a QTest data column, as
// ministryFolderFaults_data uses it.
Q_DECLARE_METATYPE(zan::win::RecordErrorKind)

namespace {

// Pads with blanks to exactly width bytes. Because truncate is true, it also cuts anything longer,
// so the result always fills one fixed field: padded("b", 3) is "b  ", and padded("", 300) is 300
// blanks.
QByteArray padded(const QByteArray& b, int width)
{
    return b.leftJustified(width, ' ', true);
}

}  // namespace

// Every test works in one temporary folder that lives as long as the object. init empties it and
// makes it the program folder before each test function and each data row, which is why
// schoolSettingsRoundTrip can first check that no record exists.
class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }

private slots:
    void init()
    {
        QDir d(folder());
        // Removes what earlier tests left but keeps the folder itself. Directories, such as the
        // "a" made by schoolFolderIgnoresCase, go with removeRecursively, and plain files go with
        // QFile::remove.
        for (const QString& f : d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFileInfo(d.filePath(f)).isDir() ? QDir(d.filePath(f)).removeRecursively() : QFile::remove(d.filePath(f));
        // Sets the program folder to this same folder, so each test starts with no zan.ini,
        // <key>.ini or MAAR95.ini in it.
        zan::win::setProgramFolder(folder());
    }

    // ------------------------------------------------------------ zan.ini

    void appSettingsLayout()
    {
        AppSettings s;
        s.picturePath = "C:\\pics\\back.jpg";
        s.ministryDbPath = "C:\\MAAR95\\mbaref.mdb";
        s.schoolLetter = "b";
        s.timetableDbPath = "C:\\Program Files\\PRT\\vbwintbl.mdb";
        writeAppSettings(folder(), s);

        // zan.ini is one 500-byte record of blank-padded fixed fields: the picture path at 0 (250
        // bytes), the ministry database path at 250 (49), the school letter at 299 (1) and the
        // timetable path at 300 (200); 250 + 49 + 1 + 200 = 500.
        const QByteArray bytes = readBytes(folder() + "/zan.ini");
        QCOMPARE(bytes.size(), 500);
        QCOMPARE(bytes.mid(0, 250), padded("C:\\pics\\back.jpg", 250));
        QCOMPARE(bytes.mid(250, 49), padded("C:\\MAAR95\\mbaref.mdb", 49));
        QCOMPARE(bytes.mid(299, 1), QByteArray("b"));
        QCOMPARE(bytes.mid(300, 200), padded("C:\\Program Files\\PRT\\vbwintbl.mdb", 200));

        // In memory the record is as read: padded; the accessors trim.
        const AppSettings back = readAppSettings(folder());
        QCOMPARE(back.picturePath.size(), 250);
        QCOMPARE(back.ministryDbPath.size(), 49);
        QCOMPARE(back.timetableDbPath.size(), 200);
        QCOMPARE(back.picture(), QString("C:\\pics\\back.jpg"));
        QCOMPARE(back.ministryDb(), QString("C:\\MAAR95\\mbaref.mdb"));
        QCOMPARE(back.schoolKey(), QString("b"));
        QCOMPARE(back.timetableDb(), QString("C:\\Program Files\\PRT\\vbwintbl.mdb"));
        // appSettingsExist turns true only once a record has been written; the defaults test shows
        // it false in the emptied folder.
        QVERIFY(appSettingsExist(folder()));
    }

    void carriedOverByteForByte()
    {
        // A zan.ini written on Windows: an Arabic picture path with odd
        // padding and bytes past the blanks, then another school is chosen.
        const QByteArray picture = padded("D:\\\xD5\xE6\xD1  \\back.jpg", 240) + QByteArray("\xA0\x01  xyz\xFF\x80  ", 10);
        const QByteArray timetable = padded("E:\\\xCC\xCF\xE6\xE1\\vbwintbl.mdb", 200);
        writeBytes(folder() + "/zan.ini", picture + padded("C:\\MAAR95\\maaref.mdb", 49) + "A" + timetable);

        AppSettings s = readAppSettings(folder());
        // The accessor decodes every byte of the field and trims only its ends. The inner blanks
        // and the 223 padding blanks stay, the bytes after them come back as characters, and only
        // the final blank is dropped.
        QCOMPARE(s.picture(), QStringLiteral("D:\\صور  \\back.jpg") + QString(240 - 17, ' ') + QStringLiteral("\u00A0\u0001  xyzے€"));
        s.ministryDbPath = "C:\\MAAR95\\mcaref.mdb";
        s.schoolLetter = "c";
        writeAppSettings(folder(), s);

        // Only the ministry path and school letter changed, so the rewrite must put back the
        // picture and timetable fields exactly as read, odd bytes and padding included.
        const QByteArray bytes = readBytes(folder() + "/zan.ini");
        QCOMPARE(bytes.mid(0, 250), picture);
        QCOMPARE(bytes.mid(250, 50), padded("C:\\MAAR95\\mcaref.mdb", 49) + "c");
        QCOMPARE(bytes.mid(300), timetable);
    }

    void defaults()
    {
        QVERIFY(!appSettingsExist(folder()));
        // With no zan.ini the defaults come from code alone: the picture is a file in the given
        // folder and the timetable path is fixed. The test expects nativePath to give the picture
        // path back unchanged here.
        const AppSettings d = AppSettings::defaults(folder());
        QCOMPARE(d.picture(), folder() + "/mulan_02_800.jpg");
        QCOMPARE(d.timetableDb(), QString("C:\\Program Files\\PRT\\vbwintbl.mdb"));
        QCOMPARE(zan::win::nativePath(d.picture()), folder() + "/mulan_02_800.jpg");
        // A missing file is not replaced by defaults on reading: it throws SettingsError of kind
        // FileNotFound, and its Arabic text names zan.ini.
        try {
            readAppSettings(folder());
            QFAIL("read a missing zan.ini");
        } catch (const SettingsError& e) {
            QCOMPARE(e.kind(), RecordErrorKind::FileNotFound);
            QVERIFY(e.arabicText().contains("zan.ini"));
        }
    }

    void ministryPathIsNotCut()
    {
        // A cut path would name another file; the record is refused instead.
        AppSettings s = AppSettings::defaults(folder());
        s.schoolLetter = "a";
        s.ministryDbPath = QString("C:\\") + QString(36, 'x') + "\\maaref.mdb";  // 50 characters
        // 3 + 36 + 11 = 50 characters, one more than the 49-byte ministry field, so the write
        // throws TooLong instead of storing the first 49.
        QCOMPARE(s.ministryDbPath.size(), 50);
        try {
            writeAppSettings(folder(), s);
            QFAIL("a 50-character ministry path was written");
        } catch (const SettingsError& e) {
            QCOMPARE(e.kind(), RecordErrorKind::TooLong);
            QVERIFY(e.arabicText().contains(QStringLiteral("معارف")));
            QVERIFY(e.arabicText().contains("zan.ini"));
        }
        // A refused write leaves no zan.ini behind, not even a partial one.
        QVERIFY(!appSettingsExist(folder()));
        s.ministryDbPath.remove(3, 1);  // 49 characters fit
        writeAppSettings(folder(), s);
        // The 49-character path fills its field with no padding and reads back equal.
        QCOMPARE(readAppSettings(folder()).ministryDb(), s.ministryDbPath);
    }

    void unencodablePictureIsRefused()
    {
        AppSettings s = AppSettings::defaults(folder());
        s.picturePath = QStringLiteral("/home/用户/back.jpg");
        s.ministryDbPath = "C:\\MAAR95\\maaref.mdb";
        s.schoolLetter = "A";
        // The picture path holds characters the record's encoding cannot hold, so the write throws
        // SettingsError. As with the long ministry path, no file is created.
        QVERIFY_THROWS_EXCEPTION(SettingsError, writeAppSettings(folder(), s));
        QVERIFY(!appSettingsExist(folder()));
    }

    void schoolFolderIgnoresCase()
    {
        QVERIFY(QDir(folder()).mkdir("a"));
        AppSettings s;
        s.schoolLetter = "A";
        // The letter "A" finds the existing folder "a", and the returned path uses the folder's
        // spelling on disk, not the letter's.
        QCOMPARE(s.schoolFolder(folder()), folder() + "/a");
    }

    // ------------------------------------------------------------ <key>.ini

    // A full disk leaves both records as they were and says so; a program
    // killed at any file operation of a write leaves the old record or the
    // new one, whole, never an empty or a cut one.
    void writesSurviveAFullDiskAndAKill_data()
    {
        QTest::addColumn<bool>("school");  // <key>.ini, else zan.ini
        QTest::newRow("zan.ini") << false;
        QTest::newRow("<key>.ini") << true;
    }

    void writesSurviveAFullDiskAndAKill()
    {
        QFETCH(bool, school);
        // Aggregate order follows the zan.ini fields: picture, ministry database, school letter,
        // timetable.
        const AppSettings oldApp{"C:\\old.jpg", "C:\\MAAR95\\maaref.mdb", "A", "C:\\old\\vbwintbl.mdb"};
        const AppSettings newApp{"C:\\new.jpg", "C:\\MAAR95\\mbaref.mdb", "b", "C:\\new\\vbwintbl.mdb"};
        // SchoolSettings takes the adult flag first, then the counsellor name.
        const SchoolSettings oldSchool{"no", "سعد"};
        const SchoolSettings newSchool{"yes", "خالد"};
        const QString path = school ? schoolSettingsPath(folder(), "a") : appSettingsPath(folder());
        auto writeOld = [&] { school ? writeSchoolSettings(folder(), "a", oldSchool) : writeAppSettings(folder(), oldApp); };
        auto writeNew = [&] { school ? writeSchoolSettings(folder(), "a", newSchool) : writeAppSettings(folder(), newApp); };
        // Reads the record back through its accessors, so old and new records are compared as
        // trimmed values rather than as bytes.
        auto record = [&] {
            if (school) {
                const SchoolSettings r = readSchoolSettings(folder(), "a");
                return QStringList{r.adultFlag, r.counsellor()};
            }
            const AppSettings r = readAppSettings(folder());
            return QStringList{r.picture(), r.ministryDb(), r.schoolKey(), r.timetableDb()};
        };
        // The old record, written with no faults armed, is the baseline that every failed or
        // killed write must leave intact.
        writeOld();
        const QByteArray oldBytes = readBytes(path);
        const QStringList oldRecord = record();

        {
            zan::test::FileFaults faults;
            // As used here, failAt arms the first file operation of the next write to fail with
            // ENOSPC, the disk-full error. The write must then throw WriteFailed with the
            // disk-full words and the record's path.
            faults.failAt(1, ENOSPC);
            try {
                writeNew();
                QFAIL("a write on a full disk succeeded");
            } catch (const SettingsError& e) {
                QCOMPARE(e.kind(), RecordErrorKind::WriteFailed);
                QVERIFY2(e.arabicText().contains(QStringLiteral("القرص ممتلئ")), qPrintable(e.arabicText()));
                QVERIFY(e.arabicText().contains(path));
            }
        }
        // The failed write left the old bytes, not an empty or shortened file.
        QCOMPARE(readBytes(path), oldBytes);

        // Count the write's operations, then stop a write at each of them.
        int operations = 0;
        {
            zan::test::FileFaults faults;
            writeNew();
            // With nothing armed, FileFaults only counts: the number of file operations a full
            // write of the new record takes, checked below to be at least two.
            operations = faults.count();
        }
        const QStringList newRecord = record();
        QVERIFY(operations >= 2);
        // Each round first restores the old record, because the counting run and the previous
        // round leave the new one, then kills the write at operation n. Even a kill at the last
        // counted operation must leave the old record; with 3 operations, kills at 1, 2 and 3 all
        // leave it.
        for (int n = 1; n <= operations; ++n) {
            writeOld();
            QCOMPARE(zan::test::runKilledAt(n, writeNew), zan::test::KillOutcome::Killed);
            QCOMPARE(readBytes(path).size(), oldBytes.size());
            QCOMPARE(record(), oldRecord);  // stopped before its rename: the old record
        }
        // A kill set one past the last operation never fires, so the write finishes and the new
        // record is read.
        QCOMPARE(zan::test::runKilledAt(operations + 1, writeNew), zan::test::KillOutcome::Finished);
        QCOMPARE(record(), newRecord);
    }

    void schoolSettingsRoundTrip_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("counsellor");
        QTest::addColumn<bool>("adult");
        // <key>.ini is a 63-byte record: a 3-byte adult flag, then a 60-byte counsellor name, both
        // blank-padded; "yes" plus a 4-byte name leaves 56 blanks.
        QTest::newRow("adult school") << "yes" << QStringLiteral("سالم") << QByteArray("yes\xD3\xC7\xE1\xE3").leftJustified(63, ' ')
                                      << QStringLiteral("سالم") << true;
        // The name prompt is stored and read back like any other name.
        QTest::newRow("ordinary, the prompt as name")
            << "no" << QStringLiteral("اكتب اسم المرشد الطلابي")
            << (QByteArray("no ") + QByteArray("\xC7\xDF\xCA\xC8 \xC7\xD3\xE3 \xC7\xE1\xE3\xD1\xD4\xCF \xC7\xE1\xD8\xE1\xC7\xC8\xED")).leftJustified(63, ' ')
            << QStringLiteral("اكتب اسم المرشد الطلابي") << false;
        // A long name is cut, not refused: 61 characters become 60 bytes, so 3 + 60 = 63 with no
        // padding left.
        QTest::newRow("name cut to 60") << "no" << QString(61, QChar(0x0639)) << (QByteArray("no ") + QByteArray(60, '\xDA'))
                                        << QString(60, QChar(0x0639)) << false;
    }
    void schoolSettingsRoundTrip()
    {
        QFETCH(QString, flag);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, counsellor);
        QFETCH(bool, adult);
        // init emptied the folder for this row, so b.ini must not exist until it is written.
        QVERIFY(!schoolSettingsExist(folder(), "b"));
        writeSchoolSettings(folder(), "b", SchoolSettings{flag, name});
        QVERIFY(schoolSettingsExist(folder(), "b"));
        QCOMPARE(readBytes(folder() + "/b.ini"), bytes);
        const SchoolSettings back = readSchoolSettings(folder(), "b");
        // As with zan.ini, the read fields keep their full widths of 3 and 60; counsellor() gives
        // the trimmed name.
        QCOMPARE(back.adultFlag.size(), 3);
        QCOMPARE(back.counsellorName.size(), 60);
        QCOMPARE(back.counsellor(), counsellor);
        QCOMPARE(back.isAdult(), adult);
    }

    void onlyExactYesIsAdult_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("adult");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("no") << "no " << false;
        QTest::newRow("upper case") << "YES" << false;
        QTest::newRow("ye") << "ye " << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("arabic") << QStringLiteral("نعم") << false;
    }
    void onlyExactYesIsAdult()
    {
        QFETCH(QString, flag);
        QFETCH(bool, adult);
        // Only the flag bytes are written, padded to 63 with a blank name. isAdult holds just for
        // the exact bytes "yes", so upper case, a partial word, blanks and an Arabic word all
        // count as not adult.
        writeBytes(folder() + "/a.ini", zan::win::toWindows1256(flag).leftJustified(63, ' '));
        QCOMPARE(readSchoolSettings(folder(), "a").isAdult(), adult);
    }

    void schoolFileFoundWithoutRegardToCase()
    {
        writeBytes(folder() + "/A.ini", QByteArray("yes").leftJustified(63, ' '));
        QVERIFY(schoolSettingsExist(folder(), "a"));
        QVERIFY(readSchoolSettings(folder(), "a").isAdult());
        // The file exists only as A.ini; key "a" finds and reads it. The write replaces it under
        // that spelling, so the folder still holds one file, A.ini, and no a.ini.
        writeSchoolSettings(folder(), "a", SchoolSettings{"no", "x"});
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{"A.ini"});
    }

    void unencodableCounsellorIsRefused()
    {
        try {
            // The name holds a character the record's encoding cannot hold. The write throws
            // Unencodable, whose Arabic text names the field's label and a.ini, and no a.ini is
            // left.
            writeSchoolSettings(folder(), "a", SchoolSettings{"no", QStringLiteral("خالد ℵ")});
            QFAIL("an unencodable name was written");
        } catch (const SettingsError& e) {
            QCOMPARE(e.kind(), RecordErrorKind::Unencodable);
            QVERIFY(e.arabicText().contains(QStringLiteral("اسم المرشد الطلابي")));
            QVERIFY(e.arabicText().contains("a.ini"));
        }
        QVERIFY(!schoolSettingsExist(folder(), "a"));
    }

    // ------------------------------------------------------------ MAAR95.ini

    void ministryFolder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("folder");
        // A 300-byte blank-padded record gives the folder without its padding.
        QTest::newRow("padded record of 300") << padded("C:\\MAAR95\\", 300) << "C:\\MAAR95\\";
        QTest::newRow("leading blanks") << padded("  C:\\MAAR95\\", 300) << "C:\\MAAR95\\";
        QTest::newRow("short file") << QByteArray("C:\\MAAR95\\") << "C:\\MAAR95\\";
        // The folder sits in the first 40 bytes; the path starting at byte 40 is never read.
        QTest::newRow("only the first 40 bytes") << padded("C:\\MAAR95\\", 40) + "D:\\other\\" << "C:\\MAAR95\\";
        // The folder ends at the line end; the lines after it are ignored.
        QTest::newRow("line end after the folder") << QByteArray("C:\\MAAR95\\\r\nx=1\r\n") << "C:\\MAAR95\\";
        // The explicit length 16 keeps the zero bytes in the array: 5 folder bytes + 4 zeros + 7
        // of garbage = 16. The folder ends at the first zero.
        QTest::newRow("zero bytes after the folder") << QByteArray("D:\\m\\\0\0\0\0garbage", 16) << "D:\\m\\";
        QTest::newRow("arabic folder") << padded("C:\\\xE3\xDA\xC7\xD1\xDD\\", 300) << QStringLiteral("C:\\معارف\\");
        // A folder ending in a forward slash is accepted as it stands.
        QTest::newRow("forward slash") << padded("/srv/maar95/", 300) << "/srv/maar95/";
    }
    void ministryFolder()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, folder);
        // this-> is needed because the fetched QString named folder hides the member function.
        writeBytes(this->folder() + "/MAAR95.ini", content);
        QCOMPARE(readMinistryFolder(this->folder()), folder);
    }

    void ministryFolderFaults_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<RecordErrorKind>("kind");
        QTest::addColumn<QString>("words");  // in the Arabic text besides the file's name
        // A missing file is FileNotFound; every other row is a file that exists but is Malformed.
        QTest::newRow("missing") << false << QByteArray() << RecordErrorKind::FileNotFound
                                 << QStringLiteral("لم يتم العثور");
        QTest::newRow("empty") << true << QByteArray() << RecordErrorKind::Malformed << QStringLiteral("لا يحتوي");
        QTest::newRow("blank") << true << padded("", 300) << RecordErrorKind::Malformed << QStringLiteral("لا يحتوي");
        // The 40 leading blanks fill the whole 40-byte window, so the folder after them is never
        // seen and the record counts as empty.
        QTest::newRow("folder past 40 bytes") << true << padded(QByteArray(40, ' ') + "C:\\MAAR95\\", 300)
                                              << RecordErrorKind::Malformed << QStringLiteral("لا يحتوي");
        QTest::newRow("no trailing backslash") << true << padded("C:\\MAAR95", 300) << RecordErrorKind::Malformed
                                               << QStringLiteral("ينتهي");
        // "C:\" plus 40 x's is 43 bytes. The first 40 are "C:\" and 37 x's, which do not end in a
        // backslash.
        QTest::newRow("cut by the 40 bytes") << true << padded("C:\\" + QByteArray(40, 'x') + "\\", 300)
                                             << RecordErrorKind::Malformed << QStringLiteral("ينتهي");
    }
    void ministryFolderFaults()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(RecordErrorKind, kind);
        QFETCH(QString, words);
        // For the missing row nothing is written, and init left the folder empty.
        if (exists)
            writeBytes(folder() + "/MAAR95.ini", content);
        try {
            readMinistryFolder(folder());
            QFAIL("a faulty MAAR95.ini was accepted");
        } catch (const SettingsError& e) {
            QCOMPARE(e.kind(), kind);
            QVERIFY2(e.arabicText().contains("MAAR95.ini"), qPrintable(e.arabicText()));
            QVERIFY2(e.arabicText().contains(words), qPrintable(e.arabicText()));
            // file() gives the full path, folder()/MAAR95.ini, even when the file does not exist.
            QCOMPARE(e.file(), folder() + "/MAAR95.ini");
        }
    }

    void ministryIniFoundWithoutRegardToCase()
    {
        // Written as maar95.INI, the file is still found under the name MAAR95.ini.
        writeBytes(folder() + "/maar95.INI", padded("C:\\MAAR95\\", 300));
        QCOMPARE(readMinistryFolder(folder()), QString("C:\\MAAR95\\"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
