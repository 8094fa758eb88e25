// The Word follow-up sheets of the student-affairs windows (the absentee call
// sheet and the residence-permit sheet): the common sheet pattern of
// core/output/wordsheet.h with their own title line, their own table
// formats, and tables that hold exactly the rows of their sheet.
//
//   SheetSpec spec{...};
//   auto word = writeSheets(spec, rows, progress);  // Word still hidden
//   word->setVisible(true);                           // the .docx is shown
//
// Promises:
//  - Sheet s holds rows N (s - 1) + 1 .. N s; the last sheet only the rows
//    left; each sheet starts on a new page after everything before it, so a
//    page break never falls inside a table.
//  - Nothing is written to disk before the caller shows the document; a
//    failure throws word::Error (its arabicText() names what failed).
#pragma once

#include "platform/word/progress.h"
#include "platform/word/word.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zan::students {

struct SheetSpec {
    QString schoolName;
    QString title;          // the title line as written, its leading blanks included
    QStringList headings;   // column 1 first
    int rowsPerSheet = 36;  // N
    double tableSize = 12;  // the text size of the tables
    // The sheet's own finish of each table, after the common one (rows
    // centred, columns fitted, heading row shaded).
    std::function<void(word::Document&, word::Table&)> finish;
    QString documentName;
};

// Builds the document of `rows` (each row's cells, column 1 first) in a new
// hidden Word, one progress step per row; the caller makes it visible.
std::unique_ptr<word::Application> writeSheets(const SheetSpec& spec, const QList<QStringList>& rows,
                                               word::WordProgress& progress);

// Centres the text of the heading row and of the given columns (1-based),
// leaving the selection after the table.
void centreColumns(word::Document& doc, word::Table& table, const QList<int>& columns);

// One export as the student-affairs windows run it: the progress window shown
// for `rows` rows and `window` hidden while `build` writes the document
// (through the progress it is given), then the progress window hidden,
// `rebuilt` run (the window's list made again; may be empty), the window
// shown again and the document made visible.  A failure of Word or of the
// database on the way is told, under `what`; the window comes back either
// way.  Returns the file shown, "" when `build` gave no document, nothing
// after a failure.
using SheetBuild = std::function<std::unique_ptr<word::Application>(word::WordProgress&)>;
std::optional<QString> runSheetExport(QWidget* window, int rows, const SheetBuild& build,
                                      const std::function<void()>& rebuilt, const QString& what);

}  // namespace zan::students
