// What the report layer does to a page's tables around their layout, so that
// every table of every report looks as its report file means it to:
//  - right-to-left tables are written with their cells in reverse order
//    (QTextDocument lays columns out left to right whatever the direction:
//    mirrorRightToLeftTables in document.h);
//  - a collapsed grid gives each line to one cell, so that every row closes
//    itself where a page ends;
//  - the columns' widths are worked out here, from the texts the cells hold,
//    and fixed: a table is as wide as it asks to be (the page, a part of it)
//    with every cell inside it, for short texts and for long ones.  A column
//    of numbers is as wide as its widest number; the others take what the
//    report gives them (a width, a share of the table) and share the rest by
//    what they hold.  Where the page is too narrow for the table's
//    unbreakable texts, cells kept on one line (white-space: nowrap) may wrap
//    after all, the widest first, and only then is the table's text made
//    smaller until it fits;
//  - a cell given a height (<td height="..."> or "height" in its style, the
//    cell with its padding) is at least that tall, as in HTML; a cell given
//    a greatest height ("max-height" in its style: a card, a certificate
//    on its one page) is at most that tall: a text that does not fit is
//    made smaller until it does.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QFont>
#include <QTextLength>

class QPaintDevice;
class QTextDocument;
class QTextTable;

namespace zan::report::tables {

// Reports are laid out at 96 dots to the inch (CSS pixels) whatever the
// screen, on this device, so that a report breaks into the same pages on
// every computer and on paper.
constexpr double kLayoutDpi = 96.0;
QPaintDevice* layoutDevice();

// The tags of tables in a page's HTML, found fast (the HTML of a report of
// thousands of rows is read a few times over): <table>, <thead>, <tbody>,
// <tfoot>, <tr>, <td>, <th> and their closing tags; comments are skipped.
struct TableTag {
    enum Name { Table, Thead, Tbody, Tfoot, Tr, Td, Th };
    Name name = Table;
    bool closing = false;
    qsizetype start = 0, end = 0;  // the tag, from its "<" to after its ">"
    bool isCell() const { return name == Td || name == Th; }
};
class TableTags {
public:
    explicit TableTags(QStringView html, qsizetype from = 0) : m_html(html), m_pos(from) {}
    bool next(TableTag& tag);

private:
    QStringView m_html;
    qsizetype m_pos;
};

// A cell the page gives a height, by its place among the page's tables:
// the table's number (tables that have a cell, in the order they open), the
// row's number in its table (rows that have a cell) and the cell's number in
// its row, in the order written.
struct CellHeight {
    int table = 0;
    int row = 0;
    int cell = 0;
    double least = 0;     // CSS pixels; 0: none
    double greatest = 0;  // CSS pixels; 0: none
};
QList<CellHeight> cellHeights(const QString& html);

// A collapsed grid given to one cell per line (the table is then drawn with
// separate borders).  `continuesAbove`: the table goes on from one that ends
// right above it (a long table laid out in parts), whose last row draws the
// line between the two.
// `continuesBelow`: it goes on in one right below it, whose first row is
// not its first.
void closeGrid(QTextTable* table, bool continuesAbove = false, bool continuesBelow = false);

// What a table's columns need, measured from its cells: the least width of
// each column (its widest word or number, or its widest line where a cell
// keeps its text on one line), the width it would take to hold every line
// unbroken, and whether it holds numbers only.  Widths include the cells'
// padding and lines.
class ColumnNeeds {
public:
    int columns() const { return int(m_min.size()); }

    // Every cell of a laid-out (or only parsed) table.
    void addTable(const QTextDocument& doc, QTextTable* table);
    // Rows of the same table given as HTML (a long table laid out in parts:
    // the rows of the parts not parsed yet), measured with the fonts and
    // spacing of the table's first body row, which addTable saw.
    void addRows(const QStringList& rowsHtml);

    // The widths of the columns for a table whose columns may take
    // `available` CSS pixels (the table's own width less its lines and
    // spacing), the report's constraints given.
    struct Plan {
        QList<double> widths;
        QList<int> wrapColumns;  // columns whose one-line cells must wrap
        double textScale = 1.0;  // < 1: the table's text is made this much smaller
    };
    Plan plan(const QList<QTextLength>& constraints, double available, bool shrinkToFit) const;

private:
    struct Cell {
        double min = 0, wrapMin = 0, max = 0;
        double inset = 0;
        QString text;
        bool hasText = false;
        bool number = false;
        bool hasFrame = false;
    };
    Cell measureCell(const QTextDocument& doc, const QTextTable* table, int row, int column) const;
    void addCell(int column, int span, bool head, const Cell& cell);
    double advance(const QFont& font, QStringView text) const;

    bool m_measurable = true;
    QList<double> m_min, m_wrapMin, m_max, m_inset;
    QList<bool> m_allNumbers, m_anyNumber;
    QList<double> m_numberWidth;  // widest number (with the inset), heading on one line
    struct Span {
        int column, span;
        double min, max;
    };
    QList<Span> m_spans;
    // The first body row's cells, for rows given as HTML.
    struct Model {
        QFont font;
        double inset = 0;
        bool nowrap = false;
    };
    QList<Model> m_model;
    // The widths of the texts measured, by font.
    struct Advances {
        QFont font;
        QHash<QString, double> byText;
        QHash<char16_t, double> byChar;  // texts of one character
    };
    mutable QList<Advances> m_advances;
    mutable int m_lastFont = -1;
};

// The room the columns of a top-level table have on a page `pageWidth`
// wide: the table's width less its margins, lines and spacing.  With
// `shrinkToFit` the table asks for no width of its own.
double columnRoom(const QTextTable* table, double pageWidth, bool* shrinkToFit);

// Gives the table the planned widths (fixed), lets the planned columns wrap
// and makes the text smaller as planned.
void applyPlan(QTextTable* table, const ColumnNeeds::Plan& plan);

// Gives every cell the page sized (cellHeights of the page's HTML) its
// height, on a laid-out document: a text too tall for its greatest height
// is made smaller until it fits, a cell shorter than its least height gets
// room below its text.
void fitCellHeights(QTextDocument& doc, const QList<CellHeight>& cells);

// The top-level tables of a document, in order.
QList<QTextTable*> topTables(const QTextDocument& doc);

}  // namespace zan::report::tables
