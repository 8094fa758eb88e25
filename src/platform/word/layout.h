// Answers that Word gave from its own page layout: on which line of its page
// a character stands, where a line of the document begins, and how wide a
// column fitted to its content is.  The answers are the ones the desktop's
// word processor (LibreOffice) gives for the .docx written: paragraphs are
// broken into lines by Qt's text layout in the document's faces at 72 dots
// per inch (one unit a point), each line as high as LibreOffice's single
// line of its largest font, and set on pages of the document's size and
// margins.  The answers are the same on every run with the same fonts
// installed.
//
// Lines are counted as Word counts them: every line of a paragraph is one;
// a table row is as many lines as its tallest cell.  A line or a row goes to
// the next page when its foot would pass the foot of the page, a row whole
// (no row breaks across pages); a table that runs onto another page shows
// its heading rows again at the top of it, and those lines count on that
// page.
#pragma once

#include "platform/word/model.h"

#include <QFont>

#include <memory>
#include <utility>
#include <vector>

namespace zan::word::layout {

// Word's default cell margins at the left and right of a cell.
constexpr double CellMargin = 5.4;
// A fitted column is this much wider than its text, so that a reader whose
// measure of the same font differs by a hair does not wrap the line.
constexpr double FitSlack = 2;
// The width of a fitted column with nothing in it.
constexpr double NarrowestColumn = 2 * CellMargin + 12;

// The font a run of text is shown in: the run's own face, else the
// document's face for its direction; right-to-left text takes the complex
// script bold and size.
QFont fontFor(const CharFormat& f, const DocumentFonts& fonts, bool rightToLeft);
bool hasRightToLeft(const QString& text);

// The width of a text on one unbroken line in the font of `f` (the
// complex-script face when it holds an Arabic letter, as the file marks such
// a run).
double textAdvance(const QString& text, const CharFormat& f, const DocumentFonts& fonts);

// The width between the page's margins, kept to whole twips as the file
// holds the page and its margins.
double textWidth(const PageSetupData& page);
// The height between the top and bottom margins.
double textHeight(const PageSetupData& page);

// The width of every column of a table as it is written, each including its
// cell margins, in whole twips:
//  - fixed widths as set;
//  - columns never set sharing the page's width evenly, as Word's Tables.Add
//    makes them;
//  - fitted columns as wide as their longest line measured in the face,
//    size and weight each run is written in, an empty one at the narrowest
//    width.  When they would not fit between the margins the widest give
//    way first: every fitted column is held to one width at the most, none
//    below its widest piece (a word, or a value such as "11 / 9 / 1426"
//    whose parts a slash joins), so long names wrap and dates and numbers
//    stay whole; only when even the pieces do not fit are all narrowed in
//    proportion.
std::vector<double> columnWidths(const TableData& table, const DocumentData& doc);

// Whether every fitted column of a table can be as wide as its longest line
// between the page's margins, beside the fixed ones: no cell of a fitted
// column wraps.
bool fitsOnOneLine(const TableData& table, const DocumentData& doc);

// A table row as the pages are made of it: the lines of its tallest cell
// and its height in points (its border included), each cell broken into
// lines by one text layout at its column's width less the cell margins.
// `widths` are the table's column widths (columnWidths).
struct RowExtent {
    int lines = 1;
    double height = 0;
};
RowExtent rowExtent(const TableData& table, int row, const std::vector<double>& widths, const DocumentFonts& fonts);

struct LineInfo {
    int page = 1;         // 1-based, counted from where the layout starts
    int lineOnPage = 1;   // 1-based
    int absoluteLine = 1; // 1-based, counted from where the layout starts
    double top = 0;       // points from the top margin of its page
};

class PageLayout {
public:
    // Lays out the blocks from `fromBlock` on, starting a new page there; the
    // first `skip` characters of that block's paragraph are left out (the
    // part before a page break).
    PageLayout(const DocumentData& doc, int fromBlock = 0, int skip = 0);
    ~PageLayout();

    LineInfo lineOf(const Paragraph* para, int offset) const;
    // The paragraph and offset where a line begins; past the last line, the
    // last line.
    std::pair<const Paragraph*, int> startOfLine(int absoluteLine) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Where to start a PageLayout that places what stands in block `block` from
// `offset` on: just after the last page break before it, else at the
// document's start.  A page break starts a page of its own, so nothing
// before it moves what follows.  A table block has no break of its own.
struct PageStart {
    int block = 0;  // PageLayout's `fromBlock`
    int skip = 0;   // and its `skip`
};
PageStart pageStart(const DocumentData& doc, int block, int offset);

}  // namespace zan::word::layout
