// Fixed-length records of text fields, as the program's settings files hold
// them: record 1 at offset 0, no header, each field left-aligned and padded
// with blanks to its width, one byte a character in Windows-1256 (the Arabic
// Windows code page).  Files written on Windows read back here byte for byte
// and the other way round.
//
// Promises:
//  - Reading never fails on a short file: the bytes it lacks read as blanks,
//    as if the record had been padded (a record cut short by another program
//    keeps what it has).  A missing or unreadable file is a RecordError.
//  - Every Windows-1256 byte reads as one character and writes back as the
//    same byte, so a field carried over from a read is rewritten unchanged.
//  - Writing cuts each value to its width by characters and pads it with
//    blanks.  A character that Windows-1256 cannot hold is refused with a
//    RecordError naming the field; nothing is written then.
//  - The whole file is written under a temporary name and renamed, so a
//    failed write never leaves half a record.  Bytes past the record (a
//    longer file) are kept, as writing one record never touched them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

namespace zan::win {

enum class RecordErrorKind {
    FileNotFound,  // the file does not exist
    ReadFailed,    // exists but cannot be read
    WriteFailed,   // cannot be written (folder missing, no permission, disk full)
    Unencodable,   // a character Windows-1256 cannot hold
    TooLong,       // a value that must not be cut is longer than its field
    Malformed,     // the file does not hold what it must (see the reader)
};

class RecordError : public std::exception {
public:
    RecordError(RecordErrorKind kind, QString arabicText, QString file = {}, QString field = {});

    RecordErrorKind kind() const noexcept { return m_kind; }
    // The native path of the file concerned.
    const QString& file() const noexcept { return m_file; }
    // The field concerned (its label), empty for a whole-file failure.
    const QString& field() const noexcept { return m_field; }
    // One message for a message box, in Arabic, naming the file (and field).
    const QString& arabicText() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    RecordErrorKind m_kind;
    QString m_text, m_file, m_field;
    QByteArray m_what;
};

// ---------------------------------------------------------------- Windows-1256

// Whether `text` can be written in Windows-1256; else the first character
// that cannot (as a string: it may be a surrogate pair), in `bad`.
bool fitsWindows1256(const QString& text, QString* bad = nullptr);
// One byte a character; throws Unencodable naming `field` and `file`.
QByteArray toWindows1256(const QString& text, const QString& field = {}, const QString& file = {});
// Every byte one character.
QString fromWindows1256(const QByteArray& bytes);

// ---------------------------------------------------------------- records

struct FieldSpec {
    QString name;         // as the program calls it (picturePath)
    int width = 0;        // characters = bytes
    QString label;        // how a message names it to the user, in Arabic
    bool mustFit = false;  // refuse (TooLong) a value whose blank-trimmed text is longer than the width
};

class FixedRecord {
public:
    explicit FixedRecord(QList<FieldSpec> fields);

    const QList<FieldSpec>& fields() const { return m_fields; }
    // Bytes of the record: the sum of the widths.
    int length() const { return m_length; }

    // Fields of record 1 of the file at `nativePath`, each exactly its width.
    QStringList read(const QString& nativePath) const;
    // Writes `values` (one per field, in order) as record 1 of the file.
    void write(const QString& nativePath, const QStringList& values) const;

    // The record's bytes from values, and values from bytes (short: blanks).
    QByteArray encode(const QStringList& values, const QString& file = {}) const;
    QStringList decode(const QByteArray& bytes) const;

    // `value` cut to `width` characters and padded with blanks.
    static QString fit(const QString& value, int width);

private:
    QList<FieldSpec> m_fields;
    int m_length = 0;
};

// The bytes at the start of a file, at most `length`; throws FileNotFound or
// ReadFailed.  For readers that take only a part of a record.
QByteArray readRecordBytes(const QString& nativePath, int length);

// Text with the blanks at both ends removed, and only blanks, as VB's Trim.
QString trimBlanks(const QString& text);

}  // namespace zan::win
