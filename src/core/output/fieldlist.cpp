// Field-list templates and the cell rules of the list exports (see fieldlist.h).
#include "core/output/fieldlist.h"

#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/fixedrecord.h"

#include <QFileInfo>

namespace zan::output {

using win::RecordError;
using win::RecordErrorKind;

QString ExtraFieldEntry()
{
    return QStringLiteral("حقل اضافي");
}

QString RunningNumberField()
{
    return QStringLiteral("تسلسل");
}

// The first line read, even an empty one, becomes the title, so the title stays unset only for a
// file of no bytes; each later line is a field. A final line end adds no empty field: "T\r\nA\r\n"
// gives title T and fields [A], while "T\r\n\r\n" gives title T and one empty field.
FieldListTemplate parseFieldList(const QByteArray& bytes)
{
    FieldListTemplate t;
    const QString text = win::fromWindows1256(bytes);
    qsizetype at = 0;
    while (at < text.size()) {
        // A line ends at CR LF, or at a CR or LF alone; the last line may
        // have no end at all.
        qsizetype end = at;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(at, end - at);
        // A CR followed by LF is stepped over as one end. A CR at the very end of the text, or
        // before any other character, ends its line alone.
        if (end < text.size() && text.at(end) == QLatin1Char('\r') && end + 1 < text.size()
            && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        at = end + 1;
        if (!t.title)
            t.title = line;
        else
            t.fields << line;
    }
    return t;
}

QByteArray fieldListBytes(const QString& title, const QStringList& fields, const QString& file)
{
    const QString crlf = QStringLiteral("\r\n");
    // Only the title is trimmed; fields go out as they stand. The file name goes to the encoder so
    // that its error can name the file.
    QString text = win::trimBlanks(title) + crlf;
    for (const QString& f : fields)
        text += f + crlf;
    return win::toWindows1256(text, QString(), file);
}

FieldListTemplate readFieldList(const QString& nativePath)
{
    // A missing path and a path to a directory both count as not found, before any read is tried.
    if (!QFileInfo(nativePath).isFile())
        throw RecordError(RecordErrorKind::FileNotFound, QStringLiteral("الملف غير موجود: ") + win::quotedPath(nativePath), nativePath);
    QByteArray bytes;
    if (QString reason; !win::readWholeFile(nativePath, &bytes, &reason))
        throw RecordError(RecordErrorKind::ReadFailed, reason, nativePath);
    return parseFieldList(bytes);
}

void writeFieldList(const QString& nativePath, const QString& title, const QStringList& fields)
{
    // Encoding comes first, so a character Windows-1256 cannot hold throws before the file is
    // touched.
    const QByteArray bytes = fieldListBytes(title, fields, nativePath);
    QString reason;
    if (!win::writeWholeFile(nativePath, bytes, &reason))
        throw RecordError(RecordErrorKind::WriteFailed, reason, nativePath);
}

QString FieldHeading(const QString& column)
{
    // Only the running-number column gets a heading other than its own name.
    return column == RunningNumberField() ? QStringLiteral("م") : column;
}

QString DayMonthYear(const QString& v)
{
    const QChar slash = QLatin1Char('/');
    // Only a date of three parts is turned; any other text stays as it is.
    if (v.count(slash) != 2)
        return v;
    QString month, day;
    // The year is taken as the first four characters, and a second slash at index 6 or 7 tells a
    // one- or two-character month. "1430/5/12" gives month "5" and day "12", so "12/5/1430".
    // "12/5/1430" has its slashes at 2 and 4 and comes back unchanged.
    if (v.size() >= 7 && v.at(6) == slash) {
        month = v.mid(5, 1);
        day = v.mid(7);
    } else if (v.size() >= 8 && v.at(7) == slash) {
        month = v.mid(5, 2);
        day = v.mid(8);
    } else {
        return v;
    }
    return day + slash + month + slash + v.left(4);
}

RecordCellReader::RecordCellReader(const QStringList& columns, const QStringList& fieldNames,
                                   const db::Recordset& record)
{
    // Each column's ordinal is looked up once here. A column is filled from the record only when
    // it is among fieldNames and also found in the recordset; otherwise it becomes an empty extra
    // column. A name starting with the date prefix is reformatted by DayMonthYear.
    static const QString datePrefix = QStringLiteral("تاريخ");
    m_columns.reserve(size_t(columns.size()));
    for (const QString& column : columns) {
        if (column == RunningNumberField())
            m_columns.push_back({Running, -1});
        else if (column == ExtraFieldEntry() || !fieldNames.contains(column) || record.fieldIndex(column) < 0)
            m_columns.push_back({Empty, -1});
        else
            m_columns.push_back({column.startsWith(datePrefix) ? Date : Field, record.fieldIndex(column)});
    }
}

QStringList RecordCellReader::cells(const db::Recordset& record, int q) const
{
    QStringList cells;
    cells.reserve(qsizetype(m_columns.size()));
    for (const Column& c : m_columns) {
        if (c.kind == Running) {
            cells << QString::number(q);
            continue;
        }
        if (c.kind == Empty) {
            cells << QString();
            continue;
        }
        // Null and a single blank both give an empty cell, so a date column only reformats a
        // non-empty text.
        const db::Value value = record.field(c.ordinal);
        const QString text = value.toText();
        if (value.isNull() || text == QLatin1String(" "))
            cells << QString();
        else if (c.kind == Date)
            cells << DayMonthYear(text);
        else
            cells << text;
    }
    return cells;
}

QStringList RecordCells(const QStringList& columns, const QStringList& fieldNames, const db::Recordset& record, int q)
{
    // Builds a new reader on each call, so every call looks up each column by name again.
    return RecordCellReader(columns, fieldNames, record).cells(record, q);
}

}  // namespace zan::output
