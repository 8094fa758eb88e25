// The sheet pattern of every Word document the program builds: a run of
// sheets, each a header block (WordHeader) and one table (WordTable) of at
// most RowsPerSheet records under a row of column headings, sheets parted by
// page breaks (WordPaging), each table placed where its header ends
// (TableAnchor).  WordSheet drives the whole run for the list exports; the
// other exports call the pieces with their own columns and titles.
//
// Promises:
//  - A new sheet always starts on a new page after everything written so
//    far, however long the earlier sheets ran.
//  - The blanks before a title never go below zero: a title longer than its
//    width gets none.
//  - Nothing is written to disk until the end: a failure on the way throws
//    word::Error (its arabicText() names what failed) and leaves no file; the
//    progress window is hidden again either way.
#pragma once

#include "platform/word/progress.h"
#include "platform/word/word.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace zan::output {

// The progress window's protocol (platform/word/progress.h).
using word::NoProgress;
using word::WordProgress;

// Values every sheet shares.
constexpr double SheetMargin = 20;           // points, each side
constexpr double LogoSize = 70;              // points, width and height
constexpr quint32 HeadingShade = 0xC0C0C0;  // the heading row's background
constexpr double TitleSize = 16;
constexpr double BodySize = 12;
double LogoLeft(word::Orientation o);        // 250 portrait, 370 landscape

// The logo of the program folder (program folder & "\Sh.gif", found without
// regard to case), as a native path.
QString LogoFile();

// Records per sheet as typed: a whole number of 1 or more, else nothing.
std::optional<int> RowsPerSheet(const QString& typed);

// The blanks that push a title line towards the middle: `width` less the
// lengths of the parts, never below zero.
int TitleBlanks(int width, const QStringList& parts);

// The part of the line between the margins a title with its blanks may
// take: the rest is left for a reader whose face is a little wider (Word
// with its own face in place of a missing one).
constexpr double TitleRoom = 0.9;

// Whether a title line (blanks and all) stays on one line of the page, as
// the layout measures it at the title's size.
bool TitleFits(const word::DocumentData& doc, const QString& line);

struct SheetHeader {
    word::Orientation orientation = word::Orientation::Portrait;
    QString logoPath;               // native path of the logo; empty: no logo
    std::optional<double> logoTop;  // not given: the page's top edge
    QString schoolName;
    QString title;
    QString suffix;                 // " <grade> / <class>", or empty
    // W: the title line's width in characters.  The blanks before the title
    // are W less the lengths of the school name, title and suffix.  0 writes
    // the title as given (members whose title carries its own blanks).
    int titleWidth = 0;
};

// The header block of a sheet, through the document window's selection:
// page set-up (margins 20, orientation), the logo, the kingdom and ministry
// lines and the school name in bold right-to-left text, the title line at
// size 16, then size 12 and a line holding one blank.  A title line that
// its blanks would push past the margin is written without them, centred,
// so that it stays whole on one line or breaks between words, centred.
void WordHeader(word::Document& doc, const SheetHeader& header);

// Where a sheet's table goes: the end of the document, right after the
// header just written.
int TableAnchor(word::Document& doc);

// A sheet's table at the anchor: one row of headings, repeated at the top of
// a page the table runs onto, format "Grid 1" with borders, all text bold
// right to left.  No row breaks across a page (the Word layer's default).
word::Table WordTable(word::Document& doc, const QStringList& headings);

// Finishes a table: rows centred, every column fitted to its content, the
// heading row shaded.
void FinishWordTable(word::Table& table, quint32 shade = HeadingShade);

// The smallest size a sheet's table text is made to keep the sheet on its
// page.
constexpr double SmallestTableSize = 9;

// Keeps a finished sheet on one page, as the Word layer's page layout lays
// it out: when the rows of its table would not each stand on one line
// between the margins (every fitted column as wide as its longest line), or
// the sheet, from the top of its page to the paragraph after the table,
// would run past the page, the table's text is made smaller, a point at a
// time, until it does, not below SmallestTableSize.  Only at that size
// may a row wrap, the widest columns giving way first.  Call it once the
// table's columns are set (fitted or fixed).
//
// The sheets of one run (one header, the same headings) pass the same
// SheetFits: a sheet whose columns are all fitted and whose rows each stand
// on one line is as high as any other of as many rows at the same size, and
// is laid out only the first time.
struct SheetFits {
    using Key = std::tuple<int, double, bool>;  // rows, size, after a page break
    using Map = std::map<Key, bool>;
    Map onePage;
};
void FitSheet(word::Document& doc, word::Table& table, SheetFits* known = nullptr);

// The break between two sheets: a page break at the end of the document.
void WordPaging(word::Document& doc);

// What the user is told when a Word export fails.  A document written but
// not opened (no program on the computer opens it) is saved: the text says
// so and where it lies.  Anything else made no document.
QString WordFailureText(const word::Error& e);
// Whether the export's document was saved all the same (it was only not
// opened): its file is e.file().
inline bool DocumentSaved(const word::Error& e) { return e.kind() == word::ErrorKind::OpenFailed; }
// Tells the user: a warning box for a document saved but not opened, the
// failure box for one not made.
void ShowWordFailure(const word::Error& e, const QString& title);

// One export of records to Word, as the list exports build it.
class WordSheet {
public:
    struct Layout {
        SheetHeader header;
        QStringList headings;   // the columns, first to last (column 1 on the right)
        int rowsPerSheet = 1;   // N
        QString documentName;   // the shown file's name; empty: the title
    };

    WordSheet(Layout layout, WordProgress& progress);
    ~WordSheet();  // hides the progress window if the export did not finish

    // Starts Word hidden with one document, shows the progress for
    // `recordCount` rows and writes the first sheet's header and headings.
    void begin(int recordCount);
    // One record, on a new sheet first when the current one is full.  Cells
    // past the columns are ignored; an empty text leaves its cell empty.
    void addRecord(const QStringList& cells);
    // Finishes the last table and shows the document: returns the file
    // written into the documents folder.
    QString end();

    int sheet() const { return m_sheet; }    // P
    int record() const { return m_record; }  // q of the last record written
    word::Application& application() { return *m_app; }
    word::Document& document() { return *m_doc; }
    word::Table table() const { return m_table; }

private:
    Layout m_layout;
    WordProgress& m_progress;
    std::unique_ptr<word::Application> m_app;
    word::Document* m_doc = nullptr;
    word::Table m_table;
    int m_sheet = 0, m_record = 0, m_inSheet = 0;
    bool m_progressShown = false;
    SheetFits m_fits;
};

}  // namespace zan::output
