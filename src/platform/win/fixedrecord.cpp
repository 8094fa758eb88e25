/*
 * Turns text into Windows-1256 bytes and back through two tables built once from glibc's iconv,
 * then uses them for fixed-width records. A FixedRecord takes a list of field widths and reads
 * each field as a run of bytes at its offset. It writes each value by cutting it by characters and
 * padding it with blanks to its width. Reads go through readRecordBytes and readWholeFile, and
 * writes go through writeWholeFile. Every failure is thrown as a RecordError carrying an Arabic
 * message, the file and the field.
 */
#include "platform/win/fixedrecord.h"

#include "platform/win/dialogs.h"
#include "platform/win/files.h"

#include <QFileInfo>
#include <QHash>

#include <iconv.h>

#include <array>
#include <cerrno>

namespace zan::win {

namespace {

// The code page's 256 characters, read once from glibc's converter, and the
// way back.  Windows-1256 gives every byte a character of its own, so the
// two tables are exact inverses.
struct CodePage {
    // Each byte's UTF-16 unit, or U+FFFD when the converter gave no single unit for it and the
    // byte is not ASCII.
    std::array<char16_t, 256> toChar{};
    // Holds only characters that some byte produced, so a key here is exactly what fitsWindows1256
    // accepts.
    QHash<char16_t, unsigned char> toByte;

    CodePage()
    {
        // A second name for the same code page is tried because converters differ in the names
        // they know; if both fail, only the ASCII half maps.
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1256");
        if (cd == reinterpret_cast<iconv_t>(-1))
            cd = iconv_open("UTF-16LE", "CP1256");
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            char out[8] = {};
            char* inp = &in;
            char* outp = out;
            size_t inLeft = 1, outLeft = sizeof out;
            char16_t c = 0xFFFD;
            // Only a conversion that yields exactly one UTF-16 unit counts: outLeft going from 8
            // to 6 means two bytes were written, read as little-endian.
            if (cd != reinterpret_cast<iconv_t>(-1)
                && iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == sizeof out - 2)
                c = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
            else if (b < 128)
                c = char16_t(b);  // ASCII holds even without the converter
            toChar[size_t(b)] = c;
            if (c != 0xFFFD)
                toByte.insert(c, uchar(b));
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

// A function-local static, so the tables are built on first use and only once.
const CodePage& codePage()
{
    static const CodePage table;
    return table;
}

}  // namespace

RecordError::RecordError(RecordErrorKind kind, QString arabicText, QString file, QString field)
    : m_kind(kind)
    , m_text(std::move(arabicText))
    , m_file(std::move(file))
    , m_field(std::move(field))
    , m_what(m_text.toUtf8())
{
}

bool fitsWindows1256(const QString& text, QString* bad)
{
    const CodePage& cp = codePage();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Surrogates are refused outright, so a pair reaches `bad` whole rather than as half a
        // character.
        if (!c.isSurrogate() && cp.toByte.contains(c.unicode()))
            continue;
        if (bad) {
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            *bad = text.mid(i, pair ? 2 : 1);
        }
        return false;
    }
    return true;
}

QByteArray toWindows1256(const QString& text, const QString& field, const QString& file)
{
    QString bad;
    if (!fitsWindows1256(text, &bad)) {
        QString where = field.isEmpty() ? QString() : QStringLiteral(" ") + quotedPath(field);
        if (!file.isEmpty())
            where += QStringLiteral(" في الملف ") + quotedPath(file);
        throw RecordError(RecordErrorKind::Unencodable,
                          QStringLiteral("لا يمكن حفظ%1: الحرف %2 غير موجود في الترميز العربي Windows-1256")
                              .arg(where, quotedPath(bad)),
                          file, field);
    }
    const CodePage& cp = codePage();
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(char(cp.toByte.value(c.unicode())));
    return out;
}

QString fromWindows1256(const QByteArray& bytes)
{
    const CodePage& cp = codePage();
    QString out;
    out.reserve(bytes.size());
    // The uchar cast makes bytes 128 to 255 index the table instead of going negative.
    for (char b : bytes)
        out.append(QChar(cp.toChar[uchar(b)]));
    return out;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QByteArray readRecordBytes(const QString& nativePath, int length)
{
    const QFileInfo fi(nativePath);
    if (!fi.exists())
        throw RecordError(RecordErrorKind::FileNotFound, QStringLiteral("الملف غير موجود: ") + quotedPath(nativePath), nativePath);
    QByteArray bytes;
    QString reason;
    if (!readWholeFile(nativePath, &bytes, &reason, length))
        throw RecordError(RecordErrorKind::ReadFailed, reason, nativePath);
    return bytes;
}

FixedRecord::FixedRecord(QList<FieldSpec> fields)
    : m_fields(std::move(fields))
{
    // The record length is the sum of the widths: fields of 10 and 20 give 30 bytes.
    for (const FieldSpec& f : m_fields)
        m_length += f.width;
}

QString FixedRecord::fit(const QString& value, int width)
{
    // Cut by characters: a surrogate pair counts as one.
    qsizetype end = 0;
    int count = 0;
    while (end < value.size() && count < width) {
        end += (value.at(end).isHighSurrogate() && end + 1 < value.size() && value.at(end + 1).isLowSurrogate()) ? 2 : 1;
        ++count;
    }
    // count never exceeds width, so the padding is never negative: fit("abc", 5) gives "abc" plus
    // two blanks, and fit("abcdef", 3) gives "abc".
    return value.left(end) + QString(width - count, QLatin1Char(' '));
}

QByteArray FixedRecord::encode(const QStringList& values, const QString& file) const
{
    QByteArray out;
    out.reserve(m_length);
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const FieldSpec& spec = m_fields.at(i);
        const QString label = spec.label.isEmpty() ? spec.name : spec.label;
        const QString value = values.value(i);
        // size() counts UTF-16 units of the blank-trimmed value, while fit counts characters.
        if (spec.mustFit && trimBlanks(value).size() > spec.width) {
            throw RecordError(RecordErrorKind::TooLong,
                              QStringLiteral("لا يمكن حفظ %1 في الملف %2: النص %3 أطول من %4 حرفاً")
                                  .arg(quotedPath(label), quotedPath(file), quotedPath(trimBlanks(value)))
                                  .arg(spec.width),
                              file, label);
        }
        // The encoding check runs on the value after fit, so a character that fit cuts away is
        // never tested.
        out += toWindows1256(fit(value, spec.width), label, file);
    }
    return out;
}

QStringList FixedRecord::decode(const QByteArray& bytes) const
{
    // Bytes past the record are ignored and a short input is padded: 25 bytes for a 30-byte record
    // get 5 blank bytes.
    QByteArray record = bytes.left(m_length);
    if (record.size() < m_length)
        record.append(QByteArray(m_length - record.size(), ' '));
    QStringList values;
    int at = 0;
    for (const FieldSpec& spec : m_fields) {
        values << fromWindows1256(record.mid(at, spec.width));
        at += spec.width;
    }
    return values;
}

QStringList FixedRecord::read(const QString& nativePath) const
{
    return decode(readRecordBytes(nativePath, m_length));
}

void FixedRecord::write(const QString& nativePath, const QStringList& values) const
{
    const QByteArray record = encode(values, nativePath);

    // Whatever lies past the record stays.
    QString reason;
    QByteArray tail;
    // This branch runs only for a file longer than the record; a missing file reports size 0 and
    // skips it.
    if (QFileInfo(nativePath).size() > m_length) {
        if (!readWholeFile(nativePath, &tail, &reason))
            throw RecordError(RecordErrorKind::WriteFailed, reason, nativePath);
        tail = tail.mid(m_length);
    }
    // encode has already thrown for any bad value, so a refused value leaves the file untouched.
    if (!writeWholeFile(nativePath, record + tail, &reason))
        throw RecordError(RecordErrorKind::WriteFailed, reason, nativePath);
}

}  // namespace zan::win
