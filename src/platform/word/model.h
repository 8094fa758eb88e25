// The content of a Word document as plain data: paragraphs with formatted
// runs, tables of cells, floating pictures and the page set-up.  The object
// model of word.h edits it; the .docx writer and the page layout read it.
// Callers see it read-only through Document::data(), which is how tests
// check a document without going through a file.
//
// Conventions kept from Word:
//  - Lengths are points.  Colours are Word colour numbers (&H00BBGGRR&).
//  - A page break is the character '\f' inside a paragraph's text, as Word
//    keeps it (chr 12).
//  - Every paragraph and every table is right to left unless told otherwise:
//    the documents are Arabic, as Word's Arabic default template made them.
//  - The last block of a document is always a paragraph (Word keeps one after
//    the last table).
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zan::word {

// Word's constants, by the numbers the program passes.
enum class Orientation { Portrait = 0, Landscape = 1 };             // wdOrient...
enum class ParagraphAlignment { Left = 0, Center = 1, Right = 2, Justify = 3 };  // wdAlignParagraph...
enum class RowAlignment { Left = 0, Center = 1, Right = 2 };        // wdAlignRow...
enum class GoToItem { Line = 3 };                                   // wdGoToLine
enum class GoToDirection { Absolute = 1 };                          // wdGoToAbsolute
enum class BreakType { Page = 7 };                                  // wdPageBreak
enum class InformationType { FirstCharacterLineNumber = 10 };       // wdFirstCharacterLineNumber
enum class TableFormat { Grid1 = 16 };                              // wdTableFormatGrid1
enum class Unit { Story = 6 };                                      // wdStory

// Character formatting.  Word keeps the right-to-left (complex script) bold
// and size apart from the Latin ones; the program sets only the former.
// Latin text (digits, dates, Latin names) follows the right-to-left values
// unless Font.Bold / Font.Size were set, so that a number in a list looks like
// the names beside it.
struct CharFormat {
    bool boldBi = false;
    double sizeBi = 12;
    std::optional<bool> bold;
    std::optional<double> size;
    QString name;  // empty: the document's font

    bool latinBold() const { return bold.value_or(boldBi); }
    double latinSize() const { return size.value_or(sizeBi); }
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct TextRun {
    int length = 0;
    CharFormat format;
};

// A picture floating over the text (Shapes.AddPicture), placed from the
// page's left and top edges and anchored to a paragraph.
struct Picture {
    QString fileName;   // as it was read, for the record
    QByteArray data;    // the file's bytes, kept as they were (GIF, PNG, JPEG)
    QString suffix;     // "gif", "png", "jpeg"
    double left = 0, top = 0, width = 0, height = 0;
};

struct TableData;

struct Paragraph {
    QString text;                 // '\f' is a page break
    std::vector<TextRun> runs;    // lengths add up to text.size()
    CharFormat mark;              // the paragraph mark's format (empty paragraphs)
    ParagraphAlignment alignment = ParagraphAlignment::Right;  // visual; right is the start of an RTL line
    bool rightToLeft = true;
    std::vector<Picture> pictures;

    // Where the paragraph lives: a cell of a table, or the body when null.
    TableData* table = nullptr;
    int row = -1, column = -1;  // 0-based inside its table

    CharFormat formatAt(int offset) const;  // of the character at offset, else of the one before, else the mark
    void insert(int offset, const QString& s, const CharFormat& f);
    void setText(const QString& s, const CharFormat& f);
    template <class Fn> void format(int from, int to, Fn&& fn);
    void splitRunsAt(int offset);
    void mergeRuns();
};

struct Cell {
    std::unique_ptr<Paragraph> paragraph;
    std::optional<bool> borders;         // unset: the table's
    std::optional<quint32> shading;      // background colour
};

struct Row {
    std::vector<Cell> cells;
    // Repeated at the top of every page the table runs onto (Word's
    // HeadingFormat); only a run of rows from the table's first can be.
    bool headingFormat = false;
    // A row may break across a page (Word's AllowBreakAcrossPages).  Word
    // lets it by default; this layer does not: a row of a list is one
    // record, and half a record at the foot of a page reads as two.
    bool allowBreakAcrossPages = false;
};

enum class ColumnWidth { Default, Fixed, AutoFit };

struct Column {
    ColumnWidth mode = ColumnWidth::Default;
    double width = 0;  // when Fixed
};

struct TableData {
    std::vector<std::unique_ptr<Row>> rows;
    std::vector<Column> columns;
    bool gridBorders = false;  // table format "Grid 1" with borders
    RowAlignment rowAlignment = RowAlignment::Left;
    bool rightToLeft = true;   // column 1 on the right
    // The positions the table takes in the document, kept between edits of
    // its text or rows (which set it to -1, to be counted again).
    mutable int lengthCache = -1;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columns.size()); }
    // The rows repeated on every page: the marked ones from the first on.
    int headingRows() const
    {
        int n = 0;
        while (n < rowCount() && rows[size_t(n)]->headingFormat)
            ++n;
        return n;
    }
    Cell& cell(int r, int c) { return rows[size_t(r)]->cells[size_t(c)]; }
    const Cell& cell(int r, int c) const { return rows[size_t(r)]->cells[size_t(c)]; }
};

// One entry of the body: a paragraph or a table.
struct Block {
    std::unique_ptr<Paragraph> paragraph;
    std::unique_ptr<TableData> table;
};

struct PageSetupData {
    Orientation orientation = Orientation::Portrait;
    // Word's default template: margins of 1" top and bottom, 1.25" at the sides.
    double topMargin = 72, bottomMargin = 72, leftMargin = 90, rightMargin = 90;
    // A4, portrait: width and height swap with the orientation.
    double pageWidth = 595.3, pageHeight = 841.9;
};

// The faces a document names: the right-to-left (complex script) runs take
// `complexScript`, digits and Latin text `latin`.  Both are installed by
// scripts/setup and carry Arabic, Latin, digits and the date's slash, so that
// a reader here draws the text in the face the layout measured, whichever
// slot it reads a character from (Word reads digits from the Latin one,
// LibreOffice often from the complex one).  The face keeps Word's single line
// close to the size (1.16 of it), as the Arabic faces of Windows do; the
// taller Naskh faces would push a sheet of 41 students over its page.  Where
// the face is missing (Word on Windows), the file names `substitute`.
struct DocumentFonts {
    QString complexScript = QStringLiteral("DejaVu Sans");
    QString latin = QStringLiteral("DejaVu Sans");
    QString substitute = QStringLiteral("Arial");
};

struct DocumentData {
    std::vector<Block> blocks;
    PageSetupData page;
    DocumentFonts fonts;
};

// ---------------------------------------------------------------- inline

template <class Fn>
void Paragraph::format(int from, int to, Fn&& fn)
{
    from = std::max(0, from);
    to = std::min(int(text.size()), to);
    if (from < to) {
        splitRunsAt(from);
        splitRunsAt(to);
        int pos = 0;
        for (TextRun& r : runs) {
            if (pos >= from && pos + r.length <= to)
                fn(r.format);
            pos += r.length;
        }
        mergeRuns();
    }
}

}  // namespace zan::word
