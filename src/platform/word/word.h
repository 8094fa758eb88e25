// The part of Word's object model that the program drives, as an in-memory
// document written out as a .docx file.  Names follow Word's members so that
// an export reads like the automation code it replaces:
//
//   Application app;                       // a new "Word" for every export
//   app.setVisible(false);
//   Document& doc = app.documents().add();
//   Selection& sel = doc.activeWindow().selection();
//   sel.pageSetup().setTopMargin(20);
//   sel.font().setBoldBi(true);
//   sel.insertAfter(u"المملكة العربية السعودية"_s);
//   sel.insertParagraphAfter();
//   Table t = doc.tables().add(doc.range(anchor), 1, columns);
//   t.cell(1, 1).range().setText(u"م"_s);
//   t.rows().item(1).shading().setBackgroundPatternColor(0xC0C0C0);
//   app.setVisible(true);                  // writes the .docx and opens it
//
// Promises:
//  - Positions count characters as Word does: a paragraph mark, a cell end
//    and a row end take one position each.  Range::text() gives Word's text
//    (paragraph "\r", cell and row ends "\r\a").
//  - Collection indexes are 1-based, as in Word.  A member that Word would
//    refuse (a cell that does not exist, a table inside a cell) throws Error.
//  - Questions that Word answered from its layout (the line of a character
//    on its page, going to a line) are answered from a layout of the same
//    page, margins and fonts (layout.h).  It needs a QGuiApplication.
//  - Setting the application visible writes each document that changed since
//    it was last shown to a new .docx file in the user's documents folder
//    (zan::win::documentsFolder), never over an earlier file, and opens it
//    with the desktop's program (zan::win::shellOpen).  Nothing is ever
//    written half-way: a file appears whole or not at all.
#pragma once

#include "platform/word/layout.h"
#include "platform/word/model.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zan::word {

class Document;
class Selection;

// ---------------------------------------------------------------- errors

enum class ErrorKind {
    PictureNotFound,   // the picture file is missing or cannot be read
    NoSuchMember,      // a cell, row, column, table or document that does not exist
    NotSupported,      // a call Word would take but this layer does not model
    WriteFailed,       // the .docx could not be written
    OpenFailed,        // the desktop could not open the written file
};

class Error : public std::exception {
public:
    // `message` is for the log; `reason`, when given, says in Arabic why
    // (the disk is full, the folder may not be written, no program on this
    // computer opens the file) and goes into arabicText().
    Error(ErrorKind kind, QString message, QString file = {}, QString reason = {});
    ErrorKind kind() const noexcept { return m_kind; }
    const QString& message() const noexcept { return m_message; }
    const QString& file() const noexcept { return m_file; }
    const QString& reason() const noexcept { return m_reason; }
    // One line for a message box, in Arabic: what failed, why when known,
    // and the file.
    QString arabicText() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    ErrorKind m_kind;
    QString m_message, m_file, m_reason;
    QByteArray m_what;
};

// ---------------------------------------------------------------- targets

// What a Range, Font or ParagraphFormat works on: a span of positions, or a
// set of table cells (a cell, a row, a column, a whole table).
struct Target {
    int start = 0, end = 0;          // span, when table is null
    TableData* table = nullptr;
    std::vector<std::pair<int, int>> cells;  // 0-based (row, column)
};

class Font {
public:
    bool bold() const;
    void setBold(bool on);
    bool boldBi() const;
    void setBoldBi(bool on);
    double size() const;
    void setSize(double points);
    double sizeBi() const;
    void setSizeBi(double points);
    QString name() const;
    void setName(const QString& name);

private:
    friend class Range;
    friend class Selection;
    Font(Document* doc, Target t, Selection* sel) : m_doc(doc), m_target(std::move(t)), m_sel(sel) {}
    CharFormat current() const;
    template <class Fn> void apply(Fn&& fn);
    Document* m_doc;
    Target m_target;
    Selection* m_sel;  // typing format of the selection, when it is one
};

class ParagraphFormat {
public:
    ParagraphAlignment alignment() const;
    void setAlignment(ParagraphAlignment a);

private:
    friend class Range;
    friend class Selection;
    ParagraphFormat(Document* doc, Target t) : m_doc(doc), m_target(std::move(t)) {}
    Document* m_doc;
    Target m_target;
};

// A stretch of the document.  A Range is a value taken at one moment: it is
// not moved by later edits (use it at once, as the program does).
class Range {
public:
    int start() const;
    int end() const;
    QString text() const;
    void setText(const QString& text);  // a single cell, or a span inside one paragraph
    Font font() const;
    ParagraphFormat paragraphFormat() const;
    int information(InformationType type) const;

private:
    friend class Document;
    friend class Selection;
    friend class Table;
    friend class TableRow;
    friend class TableCell;
    Range(Document* doc, Target t) : m_doc(doc), m_target(std::move(t)) {}
    Document* m_doc;
    Target m_target;
};

class PageSetup {
public:
    double topMargin() const;
    void setTopMargin(double points);
    double bottomMargin() const;
    void setBottomMargin(double points);
    double leftMargin() const;
    void setLeftMargin(double points);
    double rightMargin() const;
    void setRightMargin(double points);
    Orientation orientation() const;
    void setOrientation(Orientation o);  // swaps the page's width and height
    double pageWidth() const;
    double pageHeight() const;

private:
    friend class Document;
    friend class Selection;
    explicit PageSetup(Document* doc) : m_doc(doc) {}
    Document* m_doc;
};

// ---------------------------------------------------------------- tables

class Shading {
public:
    quint32 backgroundPatternColor() const;
    void setBackgroundPatternColor(quint32 colour);

private:
    friend class TableRow;
    friend class TableCell;
    Shading(Document* doc, Target t) : m_doc(doc), m_target(std::move(t)) {}
    Document* m_doc;
    Target m_target;
};

class Borders {
public:
    bool enable() const;
    void setEnable(bool on);

private:
    friend class TableRow;
    friend class TableCell;
    Borders(Document* doc, Target t) : m_doc(doc), m_target(std::move(t)) {}
    Document* m_doc;
    Target m_target;
};

class TableCell {
public:
    Range range() const;
    QString text() const;  // the cell's text without Word's end-of-cell mark
    Borders borders() const;
    Shading shading() const;
    void select() const;

private:
    friend class Table;
    TableCell(Document* doc, TableData* t, int r, int c) : m_doc(doc), m_table(t), m_row(r), m_col(c) {}
    Target target() const;
    Document* m_doc;
    TableData* m_table;
    int m_row, m_col;  // 0-based
};

class TableRow {
public:
    Range range() const;
    Borders borders() const;
    Shading shading() const;
    void select() const;
    int index() const { return m_row + 1; }
    // Repeated at the top of each page the table runs onto.  Word repeats
    // the rows so marked from the table's first on; a row so marked after
    // an unmarked one is kept but not repeated.
    bool headingFormat() const;
    void setHeadingFormat(bool on);
    // False (this layer's default): the row moves whole to the next page.
    bool allowBreakAcrossPages() const;
    void setAllowBreakAcrossPages(bool on);

private:
    friend class TableRows;
    TableRow(Document* doc, TableData* t, int r) : m_doc(doc), m_table(t), m_row(r) {}
    Target target() const;
    Document* m_doc;
    TableData* m_table;
    int m_row;
};

class TableRows {
public:
    int count() const;
    TableRow item(int index) const;
    TableRow add();  // a row at the end, formatted like the last one, never a heading
    RowAlignment alignment() const;
    void setAlignment(RowAlignment a);

private:
    friend class Table;
    TableRows(Document* doc, TableData* t) : m_doc(doc), m_table(t) {}
    Document* m_doc;
    TableData* m_table;
};

class TableColumn {
public:
    void autoFit();               // width fitted to the content when written
    double width() const;         // 0 unless a fixed width was set
    void setWidth(double points);
    void select() const;

private:
    friend class TableColumns;
    TableColumn(Document* doc, TableData* t, int c) : m_doc(doc), m_table(t), m_col(c) {}
    Document* m_doc;
    TableData* m_table;
    int m_col;
};

class TableColumns {
public:
    int count() const;
    TableColumn item(int index) const;

private:
    friend class Table;
    TableColumns(Document* doc, TableData* t) : m_doc(doc), m_table(t) {}
    Document* m_doc;
    TableData* m_table;
};

// A handle on one table of a document; copies refer to the same table.
class Table {
public:
    Table() = default;
    bool isNull() const { return !m_table; }
    TableCell cell(int row, int column) const;
    TableRows rows() const;
    TableColumns columns() const;
    Range range() const;
    void autoFormat(TableFormat format, bool applyBorders);
    const TableData& data() const { return *m_table; }

private:
    friend class Tables;
    Table(Document* doc, TableData* t) : m_doc(doc), m_table(t) {}
    Document* m_doc = nullptr;
    TableData* m_table = nullptr;
};

class Tables {
public:
    int count() const;
    Table item(int index) const;
    // A table of rows x columns at the range's start.  A start inside a
    // paragraph splits it; the paragraph's rest follows the table.
    Table add(const Range& at, int numRows, int numColumns);

private:
    friend class Document;
    explicit Tables(Document* doc) : m_doc(doc) {}
    Document* m_doc;
};

class Shapes {
public:
    // Shapes.AddPicture(FileName, , , Left, Top, Width, Height): a picture
    // floating in front of the text, placed from the page's edges, anchored
    // to the paragraph of the selection.  Left or top not given: 0.
    // The file (a native path) is read at once; a missing one throws.
    void addPicture(const QString& fileName, std::optional<double> left, std::optional<double> top,
                    double width, double height);
    int count() const;

private:
    friend class Document;
    explicit Shapes(Document* doc) : m_doc(doc) {}
    Document* m_doc;
};

// ---------------------------------------------------------------- selection

// The insertion point of a document's window.  Text goes in at its end; the
// selection then covers what was inserted, until it is collapsed.
class Selection {
public:
    Font font();
    ParagraphFormat paragraphFormat();
    PageSetup pageSetup();
    Range range() const;
    int start() const;
    int end() const;
    QString text() const;

    void insertAfter(const QString& text);
    void insertParagraphAfter();
    void endOf();                  // collapse to the end, as the program uses EndOf
    void endKey(Unit unit);        // Story: to the end of the document's text
    void goTo(GoToItem what, GoToDirection which, int count);  // beyond the last line: the last line
    void insertBreak(BreakType type);
    int information(InformationType type) const;

private:
    friend class Document;
    friend class Font;
    friend class Range;
    friend class Tables;
    friend class Shapes;
    friend class TableCell;
    friend class TableRow;
    friend class TableColumn;
    explicit Selection(Document* doc);
    struct Point {
        Paragraph* para = nullptr;
        int offset = 0;
    };
    void collapseTo(Point p);
    void selectCells(TableData* t, std::vector<std::pair<int, int>> cells);
    Target target() const;
    Document* m_doc;
    Point m_start, m_end;
    TableData* m_cellTable = nullptr;  // a selection of whole cells
    std::vector<std::pair<int, int>> m_cells;
    CharFormat m_typing;  // what the next insertion gets
};

class Window {
public:
    Selection& selection() { return *m_selection; }

private:
    friend class Document;
    std::unique_ptr<Selection> m_selection;
};

// ---------------------------------------------------------------- document

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Window& activeWindow() { return m_window; }
    Range range();                        // the whole text
    Range range(int start);               // collapsed at start
    Range range(int start, int end);
    Tables tables() { return Tables(this); }
    Shapes shapes() { return Shapes(this); }
    PageSetup pageSetup() { return PageSetup(this); }

    // Word's "Document1" and so on; the file shown gets this name.
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // The .docx of the document as it stands.
    QByteArray toDocx() const;

    const DocumentData& data() const { return m_data; }
    int storyLength() const;       // positions, including the final paragraph mark
    // Where a character stands: laid out from the page break before it (or
    // the document's start), its page counted from there, its line on that
    // page and its top.  What Range::information(FirstCharacterLineNumber)
    // answers from.
    layout::LineInfo place(int position) const;
    quint64 revision() const { return m_revision; }

private:
    friend class Font;
    friend class ParagraphFormat;
    friend class Range;
    friend class PageSetup;
    friend class Shading;
    friend class Borders;
    friend class TableCell;
    friend class TableRow;
    friend class TableRows;
    friend class TableColumn;
    friend class TableColumns;
    friend class Table;
    friend class Tables;
    friend class Shapes;
    friend class Selection;
    friend class Documents;

    using Point = Selection::Point;

    void touch() { ++m_revision; m_indexValid = false; }
    void ensureIndex() const;
    int blockIndexOf(const Paragraph* p) const;
    int tableBlockIndex(const TableData* t) const;
    int blockLength(int i) const;
    int positionOf(Point p) const;
    int cellStart(const TableData* t, int row, int col) const;
    Point pointAt(int position) const;
    Paragraph& lastParagraph();
    Target spanTarget(int start, int end) const;
    // Every paragraph touched by a target, with the part of its text covered.
    struct Piece {
        Paragraph* para;
        int from, to;
        bool markCovered;
    };
    std::vector<Piece> pieces(const Target& t) const;
    // Every paragraph (body or cell) overlapping [start, end) with its first
    // position, and every row end in between.
    template <class OnParagraph, class OnRowEnd>
    void walkSpan(int start, int end, OnParagraph onParagraph, OnRowEnd onRowEnd) const;
    QString textOf(const Target& t) const;
    int positionOfLine(int absoluteLine) const;
    TableData* checkTable(TableData* t) const;

    DocumentData m_data;
    class Application* m_app = nullptr;
    Window m_window;
    QString m_name;
    quint64 m_revision = 0;
    mutable bool m_indexValid = false;
    mutable std::vector<int> m_blockStart;
    QSet<const TableData*> m_tables;  // every table of this document (none is ever removed)
};

// ---------------------------------------------------------------- application

class Documents {
public:
    Document& add();  // a new empty document on the default template; it becomes active
    int count() const;
    Document& item(int index);

private:
    friend class Application;
    explicit Documents(class Application* app) : m_app(app) {}
    Application* m_app;
};

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool visible() const { return m_visible; }
    // True shows every document changed since it was last shown: a new
    // .docx in the documents folder, opened by the desktop.
    void setVisible(bool on);
    Documents documents() { return Documents(this); }
    Document& activeDocument();
    Selection& selection();  // the active document's window selection
    // Every file written by showing, in order.
    const QStringList& shownFiles() const { return m_shown; }

private:
    friend class Documents;
    friend class Document;
    std::vector<std::unique_ptr<Document>> m_documents;
    Document* m_active = nullptr;
    std::vector<quint64> m_shownRevision;
    bool m_visible = false;  // an automation instance starts hidden
    QStringList m_shown;
};

}  // namespace zan::word
