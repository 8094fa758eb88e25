// Fixed-length Windows-1256 records: the bytes on disk are exactly those a
// Windows installation wrote and reads.
#include "platform/win/fixedrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

using namespace zan::win;
using zan::test::readBytes;
using zan::test::writeBytes;

namespace {

const FixedRecord& testRecord()
{
    // Built once on first use; the widths give a 14-byte record. The third value is the Arabic
    // field name that errors report, and the flag on the path field makes an over-long value an
    // error instead of being cut.
    static const FixedRecord r({
        FieldSpec{"flag", 3, QStringLiteral("تعليم الكبار")},
        FieldSpec{"name", 6, QStringLiteral("اسم المرشد الطلابي")},
        FieldSpec{"path", 5, QStringLiteral("المسار"), true},
    });
    return r;
}

}  // namespace

class TestRecords : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString file() const { return dir.path() + "/x.ini"; }

private slots:
    // Each test starts with no x.ini.
    void init() { QFile::remove(file()); }

    void writesBytes_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded with blanks") << QStringList{"no", "ab", "c"} << QByteArray("no ab    c    ");
        QTest::newRow("exact widths") << QStringList{"yes", "abcdef", "12345"} << QByteArray("yesabcdef12345");
        // Values are cut to their width in characters, then padded with blanks on the right.
        QTest::newRow("cut by characters") << QStringList{"yess", "abcdefgh", ""} << QByteArray("yesabcdef     ");
        // "محمد علي" is eight characters; its first six become six bytes, one per character.
        QTest::newRow("arabic, one byte a character")
            << QStringList{"", QStringLiteral("محمد علي"), ""}
            << QByteArray("   \xE3\xCD\xE3\xCF \xDA     ");
        // The explicit length keeps the expected bytes to the 14 of one record.
        QTest::newRow("euro sign is in the code page") << QStringList{"€", "", ""} << QByteArray("\x80                 ", 14);
        QTest::newRow("leading blanks kept") << QStringList{" a", "  b", ""} << QByteArray(" a   b        ");
        QTest::newRow("missing values blank") << QStringList{"yes"} << QByteArray("yes           ");
        // ℵ lies past the width of 3, so it is cut away before encoding and raises no error,
        // unlike in refusedCharacter.
        QTest::newRow("unencodable past the width is cut away")
            << QStringList{"abcℵ", "", ""} << QByteArray("abc           ");
    }
    void writesBytes()
    {
        QFETCH(QStringList, values);
        QFETCH(QByteArray, bytes);
        testRecord().write(file(), values);
        QCOMPARE(readBytes(file()), bytes);
        // Reading gives every field at its full width, as it stands.
        const QStringList back = testRecord().read(file());
        QCOMPARE(back.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(back.at(i), FixedRecord::fit(values.value(i), testRecord().fields().at(i).width));
    }

    void everyByteSurvivesAReadAndAWrite()
    {
        // Three records' worth of every byte value, read as one record of 256
        // and written back: nothing changes, not even past the record.
        const FixedRecord all({FieldSpec{"a", 128, {}}, FieldSpec{"b", 128, {}}});
        QByteArray bytes;
        for (int i = 0; i < 256 * 3; ++i)
            bytes.append(char(i % 256));
        bytes.append("tail");
        writeBytes(file(), bytes);
        const QStringList v = all.read(file());
        // v.at(1) holds bytes 128 to 255, so byte 0x80 is at index 0 and byte 0xC7 at index 0x47.
        QCOMPARE(v.at(1).at(0x80 - 128), QChar(0x20AC));  // € at 0x80
        QCOMPARE(v.at(1).at(0xC7 - 128), QChar(0x0627));  // alef at 0xC7
        // Only the first 256 bytes are rewritten; the two further copies and "tail" must stay as
        // they were.
        all.write(file(), v);
        QCOMPARE(readBytes(file()), bytes);
    }

    void shortFileReadsAsBlanks()
    {
        // Bytes missing from a short or empty file read as blanks rather than raising an error;
        // only a missing file raises one.
        writeBytes(file(), "ye");
        QCOMPARE(testRecord().read(file()), (QStringList{"ye ", "      ", "     "}));
        writeBytes(file(), "");
        QCOMPARE(testRecord().read(file()), (QStringList{"   ", "      ", "     "}));
    }

    void longerFileKeepsItsTail()
    {
        // Writing replaces the first 14 bytes only: "yesabcdef12345" becomes "no x     y    " and
        // "second record" stays.
        writeBytes(file(), QByteArray("yesabcdef12345") + "second record");
        testRecord().write(file(), {"no", "x", "y"});
        QCOMPARE(readBytes(file()), QByteArray("no x     y    second record"));
    }

    void refusedCharacter_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("character");
        QTest::newRow("alef symbol") << QStringList{"", QStringLiteral("أحمدℵ"), ""} << QStringLiteral("اسم المرشد الطلابي")
                                     << QStringLiteral("ℵ");
        QTest::newRow("chinese") << QStringList{"中", "", ""} << QStringLiteral("تعليم الكبار") << QStringLiteral("中");
        QTest::newRow("emoji") << QStringList{"", "", QStringLiteral("a😀")} << QStringLiteral("المسار")
                               << QStringLiteral("😀");
        // U+FEE1, an Arabic presentation form, has no Windows-1256 byte and is refused like the
        // others; the emoji is reported as one character though it takes two UTF-16 units.
        QTest::newRow("presentation form") << QStringList{"", QStringLiteral("\uFEE1"), ""}
                                           << QStringLiteral("اسم المرشد الطلابي") << QStringLiteral("\uFEE1");
    }
    void refusedCharacter()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, field);
        QFETCH(QString, character);
        // A full 14-byte record that the refused write must leave untouched.
        writeBytes(file(), "yesold   path ");
        try {
            testRecord().write(file(), values);
            QFAIL("an unencodable character was written");
        } catch (const RecordError& e) {
            // The error names the field by its Arabic label and the file, and its Arabic text
            // holds the field, the character and the path.
            QCOMPARE(e.kind(), RecordErrorKind::Unencodable);
            QCOMPARE(e.field(), field);
            QCOMPARE(e.file(), file());
            QVERIFY2(e.arabicText().contains(field), qPrintable(e.arabicText()));
            QVERIFY2(e.arabicText().contains(character), qPrintable(e.arabicText()));
            QVERIFY(e.arabicText().contains(file()));
        }
        // The file is as it was and no temporary file is left beside it.
        QCOMPARE(readBytes(file()), QByteArray("yesold   path "));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.ini"});
    }

    void valueThatMustNotBeCut()
    {
        // Trailing blanks are dropped before the width check: "12345   " fits the five-wide path
        // field.
        testRecord().write(file(), {"", "", "12345   "});  // blanks do not count
        QCOMPARE(readBytes(file()), QByteArray("         12345"));
        try {
            // Six characters that are not blanks exceed the path field; it is never cut, and the
            // earlier bytes stay.
            testRecord().write(file(), {"", "", "123456"});
            QFAIL("a value longer than its field was cut");
        } catch (const RecordError& e) {
            QCOMPARE(e.kind(), RecordErrorKind::TooLong);
            QVERIFY(e.arabicText().contains(QStringLiteral("المسار")));
            QVERIFY(e.arabicText().contains("123456"));
        }
        QCOMPARE(readBytes(file()), QByteArray("         12345"));
    }

    void fileFailures()
    {
        try {
            testRecord().read(dir.path() + "/absent.ini");
            QFAIL("read a missing file");
        } catch (const RecordError& e) {
            QCOMPARE(e.kind(), RecordErrorKind::FileNotFound);
            QVERIFY(e.arabicText().contains("absent.ini"));
        }
        const QString nowhere = dir.path() + "/no/such/folder/x.ini";
        try {
            testRecord().write(nowhere, {"yes", "", ""});
            QFAIL("wrote into a missing folder");
        } catch (const RecordError& e) {
            // A missing folder is a WriteFailed error, and the UTF-8 text of what() also holds the
            // path.
            QCOMPARE(e.kind(), RecordErrorKind::WriteFailed);
            QCOMPARE(e.file(), nowhere);
            QVERIFY(e.arabicText().contains(nowhere));
            QVERIFY(QString::fromUtf8(e.what()).contains(nowhere));
        }
    }

    void codePage()
    {
        // The isolated lam-alef ligature has no Windows-1256 byte, though the letters, tatweel and
        // harakat that follow do.
        QVERIFY(fitsWindows1256(QStringLiteral("پچژگ ﻻ")) == false);  // the lam-alef ligature form is not
        QVERIFY(fitsWindows1256(QStringLiteral("پچژگ ءآأؤإئابةتثجحخدذرزسشصضطظعغـفقكلمنهوىي ًٌٍَُِّْ")));
        QString bad;
        // The optional second argument receives the first character that does not fit.
        QVERIFY(!fitsWindows1256(QStringLiteral("abc😀d"), &bad));
        QCOMPARE(bad, QStringLiteral("😀"));
        QCOMPARE(fromWindows1256(toWindows1256(QStringLiteral("مدرسة الأمل 12"))), QStringLiteral("مدرسة الأمل 12"));
        // trimBlanks strips spaces only at both ends: the tab before the last space stays.
        QCOMPARE(trimBlanks("  a b \t "), QString("a b \t"));
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
