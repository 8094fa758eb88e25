// What the two list exports to Word (the students' and the teachers') share
// besides the sheet pattern: the field-list template files that keep a list's
// title and columns, and the rules that turn a chosen column and a record
// into a heading and a cell.
//
// Template files (*.sty for students, *.tty for teachers): lines in the
// Arabic Windows code page (Windows-1256), each ended by CR LF.  Line 1 is the
// title, without blanks at its ends; every further line is one chosen column
// in order, real fields and extra columns alike.  No header, no count.  Files
// written on Windows read back here byte for byte and the other way round.
//
// Promises:
//  - A file read and written again gives the same bytes, as long as its title
//    has no outer blanks and its lines end in CR LF (lines ended by LF or CR
//    alone are read too, and written back with CR LF).
//  - Reading and writing report every failure as a zan::win::RecordError
//    whose Arabic text names the file; a write goes to a temporary file that
//    is renamed over the target, so a failed save leaves the old file whole.
//  - A character that Windows-1256 cannot hold is refused before anything is
//    written.
#pragma once

#include "platform/db/db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zan::output {

// The last entry of a window's field list: it asks for an extra column's
// name and is never a field itself.
QString ExtraFieldEntry();  // "حقل اضافي"

// The column that always holds the running number of the list.
QString RunningNumberField();  // "تسلسل"

struct FieldListTemplate {
    std::optional<QString> title;  // none: the file was empty
    QStringList fields;
};

// Decodes a template's bytes (never fails: every byte is a character).
FieldListTemplate parseFieldList(const QByteArray& bytes);
// The bytes of a template: the title without its outer blanks, then each
// field, every line ended by CR LF.  Throws RecordError (Unencodable).
QByteArray fieldListBytes(const QString& title, const QStringList& fields, const QString& file = {});

// Reads a template file (native path).  Throws RecordError (FileNotFound,
// ReadFailed).
FieldListTemplate readFieldList(const QString& nativePath);
// Writes a template file (native path) whole or not at all.  Throws
// RecordError (Unencodable, WriteFailed).
void writeFieldList(const QString& nativePath, const QString& title, const QStringList& fields);

// The heading of a chosen column: "م" for the running number, else its name.
QString FieldHeading(const QString& column);

// A date stored year/month/day written day/month/year by the places of its
// slashes (the 7th or the 8th character): 1430/5/12 gives 12/5/1430 and
// 1430/05/12 gives 12/05/1430.  Any other text, and a text that is not three
// parts parted by two slashes, comes back unchanged.
QString DayMonthYear(const QString& ymd);

// The cells of one record for the chosen columns, in order:
//  - "تسلسل" gets the running number q, whatever the record holds;
//  - a column that is not one of `fieldNames` (exact names), or is the
//    sentinel "حقل اضافي", stays empty: an extra column;
//  - a field that is Null or a single blank stays empty;
//  - a field whose name begins with "تاريخ" is written day/month/year;
//  - any other field is written as its text.
QStringList RecordCells(const QStringList& columns, const QStringList& fieldNames, const db::Recordset& record,
                        int q);

// The same cells for every record of one recordset, each column's field
// looked up once for the whole export rather than by name in every record.
class RecordCellReader {
public:
    RecordCellReader(const QStringList& columns, const QStringList& fieldNames, const db::Recordset& record);
    QStringList cells(const db::Recordset& record, int q) const;

private:
    enum Kind { Running, Empty, Field, Date };
    struct Column {
        Kind kind;
        int ordinal;
    };
    std::vector<Column> m_columns;
};

}  // namespace zan::output
