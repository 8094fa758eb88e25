/*
 * Shapes the Qt rich-text tables of a report page. TableTags scans raw HTML for table-related
 * tags, and two readers build on it: Mirror reverses the cell order of right-to-left tables, and
 * cellHeights notes cells that ask for heights. Once the HTML is loaded into a QTextDocument,
 * closeGrid turns a collapsed grid into borders held by the cells. ColumnNeeds measures cells from
 * the document and from rows still given as HTML, and plans whole-pixel column widths that
 * applyPlan writes back. fitCellHeights then shrinks text to each cell's greatest height and pads
 * it to its least. Measuring uses layoutDevice, and fitCellHeights lays out its trial copies on
 * the same device.
 */
#include "platform/report/tables.h"

#include "platform/report/document.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace zan::report::tables {

// A 1 x 1 image, built once, whose resolution is kLayoutDpi on both axes. Dots per meter are dpi /
// 0.0254, so 300 dpi would give 11811.
QPaintDevice* layoutDevice()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        img.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return img;
    }();
    return &image;
}

// Returns the next tag named table, thead, tbody, tfoot, tr, td or th, opening or closing, in any
// letter case, with its start and its end just past '>'. Every other tag and all text are passed
// over. Returns false at the end of the text, or when a wanted tag has no '>' after it.
bool TableTags::next(TableTag& tag)
{
    static const struct {
        QStringView name;
        TableTag::Name tag;
    } names[] = {{u"table", TableTag::Table}, {u"thead", TableTag::Thead}, {u"tbody", TableTag::Tbody},
                 {u"tfoot", TableTag::Tfoot}, {u"tr", TableTag::Tr},       {u"td", TableTag::Td},
                 {u"th", TableTag::Th}};
    const qsizetype size = m_html.size();
    for (;;) {
        const qsizetype lt = m_html.indexOf(u'<', m_pos);
        if (lt < 0) {
            m_pos = size;
            return false;
        }
        // A comment is skipped whole, so tags written inside it are never reported. An unclosed
        // comment ends the scan.
        if (m_html.mid(lt, 4) == u"<!--") {
            const qsizetype close = m_html.indexOf(u"-->", lt + 4);
            m_pos = close < 0 ? size : close + 3;
            continue;
        }
        // Resuming just after the '<' means a tag that is not wanted costs only one character of
        // progress.
        m_pos = lt + 1;
        qsizetype i = lt + 1;
        const bool closing = i < size && m_html.at(i) == u'/';
        if (closing)
            ++i;
        const qsizetype nameStart = i;
        // Reads at most six ASCII letters or digits, enough for the longest wanted name.
        while (i < size && i - nameStart < 6 && m_html.at(i).unicode() < 128 && m_html.at(i).isLetterOrNumber())
            ++i;
        // A seventh such character means a name longer than any wanted one, so the tag is passed
        // over. Shorter names that match none, such as "span", fall through the loop below and are
        // passed over the same way.
        if (i < size && m_html.at(i).unicode() < 128 && m_html.at(i).isLetterOrNumber())
            continue;  // a longer name
        const QStringView name = m_html.mid(nameStart, i - nameStart);
        for (const auto& n : names) {
            if (name.compare(n.name, Qt::CaseInsensitive) != 0)
                continue;
            // The tag ends at the first '>' after its name.
            const qsizetype gt = m_html.indexOf(u'>', i);
            if (gt < 0) {
                m_pos = size;
                return false;
            }
            tag.name = n.tag;
            tag.closing = closing;
            tag.start = lt;
            tag.end = gt + 1;
            m_pos = gt + 1;
            return true;
        }
    }
}

namespace {

// --- right-to-left tables ------------------------------------------------

struct Row {
    // A row held back until it ends, so its cells can be reordered. parts and isCell run in step:
    // each part is either one cell's text from its opening tag through its closing one, or the
    // text between two cells.
    QString lead;                 // <tr ...> and what stands before the first cell
    std::vector<QString> parts;   // cells and the text between them, in order
    std::vector<bool> isCell;
    // True between a cell's opening tag and its closing one.
    bool cellOpen = false;
    QString trail;                // </tr>
};

struct Table {
    // rtl decides whether this table's rows are reversed. out collects the table's text as rows
    // finish, and row is the row being gathered.
    bool rtl = true;
    QString out;
    bool rowOpen = false;
    Row row;
};

// The value of a dir attribute in a tag, lower-cased, or an empty string when the tag has none.
QString dirAttribute(const QString& tag)
{
    static const QRegularExpression re(QStringLiteral("\\bdir\\s*=\\s*[\"']?(rtl|ltr)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tag);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// Rewrites HTML so each row of a right-to-left table lists its cells in reverse order. Text and
// tags are routed through sink into whatever is being built: the output, an open table's text, or
// one part of its open row. A row is written out only when it ends, and a table's text only when
// it closes, into the place that encloses it.
class Mirror {
public:
    explicit Mirror(bool pageRtl) : m_pageRtl(pageRtl) {}

    QString run(const QString& html)
    {
        m_out.reserve(html.size());
        qsizetype pos = 0;
        TableTags tags(html);
        TableTag tag;
        while (tags.next(tag)) {
            // The text before each wanted tag goes to the sink first, then the tag itself.
            text(QStringView(html).mid(pos, tag.start - pos));
            pos = tag.end;
            element(tag, QStringView(html).mid(tag.start, tag.end - tag.start));
        }
        text(QStringView(html).mid(pos));
        // Tables still open at the end are closed with no closing tag added, so their gathered
        // text still reaches the output.
        while (!m_tables.empty())
            closeTable(QString());
        return m_out;
    }

private:
    // Where text goes now: the output outside tables, the table's text between rows, the row's
    // lead before its first cell, the open cell, or a gap after a closed cell.
    QString& sink()
    {
        if (m_tables.empty())
            return m_out;
        Table& t = m_tables.back();
        if (!t.rowOpen)
            return t.out;
        Row& r = t.row;
        // After a closed cell a new gap part is started. Later text lands in that gap, because the
        // last part is then no longer a cell.
        if (r.parts.empty() || (!r.cellOpen && r.isCell.back()))
            return r.parts.empty() ? r.lead : newGap(r);
        return r.parts.back();
    }

    static QString& newGap(Row& r)
    {
        r.parts.emplace_back();
        r.isCell.push_back(false);
        return r.parts.back();
    }

    void text(QStringView s)
    {
        if (!s.isEmpty())
            sink() += s;
    }

    void element(const TableTag& found, QStringView tagText)
    {
        const bool closing = found.closing;
        const QString tag = tagText.toString();
        if (found.name == TableTag::Table) {
            if (!closing) {
                Table t;
                const QString dir = dirAttribute(tag);
                // A table without a dir attribute takes the direction of the table around it, or
                // the page's direction for a top-level table.
                const bool inherited = m_tables.empty() ? m_pageRtl : m_tables.back().rtl;
                t.rtl = dir.isEmpty() ? inherited : dir == u"rtl";
                t.out = tag;
                m_tables.push_back(std::move(t));
            } else if (!m_tables.empty()) {
                closeTable(tag);
            } else {
                // A closing table tag with no table open is kept as plain text.
                text(tag);
            }
            return;
        }
        // Any other wanted tag outside every table passes through unchanged.
        if (m_tables.empty()) {
            text(tag);
            return;
        }
        Table& t = m_tables.back();
        if (found.name == TableTag::Tr) {
            if (!closing) {
                // A <tr> finishes a row left open without </tr> before starting its own.
                finishRow(t);
                t.rowOpen = true;
                t.row = Row();
                t.row.lead = tag;
            } else if (t.rowOpen) {
                t.row.cellOpen = false;
                t.row.trail = tag;
                finishRow(t);
            } else {
                t.out += tag;
            }
        } else if (found.isCell()) {
            if (!closing) {
                // A cell with no open row starts a row with an empty lead.
                if (!t.rowOpen) {
                    t.rowOpen = true;
                    t.row = Row();
                }
                t.row.parts.push_back(tag);
                t.row.isCell.push_back(true);
                t.row.cellOpen = true;
            } else if (t.rowOpen && t.row.cellOpen) {
                t.row.parts.back() += tag;
                t.row.cellOpen = false;
            } else {
                // A closing cell tag with no cell open is kept wherever the sink points.
                sink() += tag;
            }
        } else {  // thead, tbody, tfoot end any open row
            // A section tag is never moved: it goes to the table's text after the row it ends.
            finishRow(t);
            t.out += tag;
        }
    }

    void finishRow(Table& t)
    {
        if (!t.rowOpen)
            return;
        Row& r = t.row;
        // Example: parts A, " ", B, C, where A, B and C are cells of a right-to-left table, come
        // out as C, " ", B, A. The cells fill the cell positions from the last one back, while the
        // gaps keep their places. Left-to-right rows come out as gathered.
        QString row = r.lead;
        std::vector<QString> cells;
        for (size_t i = 0; i < r.parts.size(); ++i)
            if (r.isCell[i])
                cells.push_back(r.parts[i]);
        size_t next = 0;
        for (size_t i = 0; i < r.parts.size(); ++i) {
            if (!r.isCell[i])
                row += r.parts[i];
            else
                row += t.rtl ? cells[cells.size() - 1 - next++] : cells[next++];
        }
        row += r.trail;
        t.out += row;
        t.rowOpen = false;
        t.row = Row();
    }

    // The finished table's text goes to the sink of whatever encloses it. For a table inside a
    // cell, that is the outer row's open cell, so a nested table moves with its cell and is
    // mirrored by its own direction.
    void closeTable(const QString& tag)
    {
        Table& t = m_tables.back();
        finishRow(t);
        t.out += tag;
        const QString done = std::move(t.out);
        m_tables.pop_back();
        sink() += done;
    }

    bool m_pageRtl;
    QString m_out;
    std::vector<Table> m_tables;
};

// --- grids that close at page breaks ---------------------------------------

// One edge of a cell as the collapsed grid would draw it.
struct Edge {
    // An edge counts as drawn only with a positive width and a style. setEdge writes undrawn edges
    // with style None.
    double width = 0;
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    QBrush brush;
    bool drawn() const { return width > 0 && style != QTextFrameFormat::BorderStyle_None; }
};

enum class Side { Top, Right, Bottom, Left };

// The edges of one cell as its own format and the table's grid give them:
// top, right, bottom, left.
struct CellEdges {
    Edge side[4];
};

// Where a cell stands in its table.
struct CellPlace {
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
};

// Each side takes the cell's own border style when it has one, with its width (3 when no width is
// set) and its brush. Otherwise, when the table has a border, it takes the grid line: 1 px inside,
// the table's border (at least 1) outside. The last row's bottom is not outer when the table goes
// on below. Example: border 2, cell at row 0, column 0 of a 3 x 3 table gives top and left 2,
// right and bottom 1.
CellEdges cellEdges(const QTextTableCellFormat& f, const CellPlace& cell, int rows, int columns, double tableBorder,
                    const QBrush& tableBrush, bool continuesBelow)
{
    using P = QTextFormat::Property;
    static const P styles[] = {P::TableCellTopBorderStyle, P::TableCellRightBorderStyle, P::TableCellBottomBorderStyle,
                               P::TableCellLeftBorderStyle};
    static const P widths[] = {P::TableCellTopBorder, P::TableCellRightBorder, P::TableCellBottomBorder,
                               P::TableCellLeftBorder};
    static const P brushes[] = {P::TableCellTopBorderBrush, P::TableCellRightBorderBrush, P::TableCellBottomBorderBrush,
                                P::TableCellLeftBorderBrush};
    CellEdges edges;
    for (int i = 0; i < 4; ++i) {
        Edge& e = edges.side[i];
        const Side side = Side(i);
        if (f.hasProperty(styles[i])) {
            e.style = QTextFrameFormat::BorderStyle(f.intProperty(styles[i]));
            e.width = f.hasProperty(widths[i]) ? f.doubleProperty(widths[i]) : 3;
            e.brush = f.brushProperty(brushes[i]);
        } else if (tableBorder > 0) {
            // The table's grid: one pixel inside, the table's border outside.
            const bool outer = (side == Side::Top && cell.row == 0) || (side == Side::Left && cell.column == 0)
                               || (side == Side::Bottom && cell.row + cell.rowSpan >= rows && !continuesBelow)
                               || (side == Side::Right && cell.column + cell.columnSpan >= columns);
            e.width = outer ? qMax(1.0, tableBorder) : 1.0;
            e.style = QTextFrameFormat::BorderStyle_Solid;
            e.brush = tableBrush;
        }
        // Any side left without a brush gets black, drawn or not.
        if (e.brush.style() == Qt::NoBrush)
            e.brush = Qt::black;
    }
    return edges;
}

// b replaces a only when b is drawn and a is not, or when b is strictly wider. On equal widths a
// is kept.
Edge wider(const Edge& a, const Edge& b)
{
    return b.drawn() && (!a.drawn() || b.width > a.width) ? b : a;
}

void setEdge(QTextTableCellFormat& f, Side side, const Edge& e)
{
    const QTextFrameFormat::BorderStyle style = e.drawn() ? e.style : QTextFrameFormat::BorderStyle_None;
    switch (side) {
    case Side::Top:
        f.setTopBorder(e.width), f.setTopBorderStyle(style), f.setTopBorderBrush(e.brush);
        break;
    case Side::Right:
        f.setRightBorder(e.width), f.setRightBorderStyle(style), f.setRightBorderBrush(e.brush);
        break;
    case Side::Bottom:
        f.setBottomBorder(e.width), f.setBottomBorderStyle(style), f.setBottomBorderBrush(e.brush);
        break;
    case Side::Left:
        f.setLeftBorder(e.width), f.setLeftBorderStyle(style), f.setLeftBorderBrush(e.brush);
        break;
    }
}

// --- cells the page gives a height -----------------------------------------

// A length as a report writes it: "240", "240px", "60mm", "2.5cm", "12pt",
// in CSS pixels; nullopt when it is none of these.
std::optional<double> cssLength(const QString& text)
{
    // A plain number is CSS pixels; mm, cm, pt and in are converted through kLayoutDpi, so "12pt"
    // is a sixth of an inch and "2.54cm" a full inch. Percentages, negative numbers, words such as
    // "auto" and other units give nullopt.
    static const QRegularExpression re(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]+)?)\\s*(px|mm|cm|pt|in)?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == u"mm")
        return v * kLayoutDpi / 25.4;
    if (unit == u"cm")
        return v * kLayoutDpi / 2.54;
    if (unit == u"pt")
        return v * kLayoutDpi / 72.0;
    if (unit == u"in")
        return v * kLayoutDpi;
    return v;
}

// The heights a cell's tag gives it: its height attribute or "height" in
// its style (the least), "max-height" in its style (the greatest).
std::pair<double, double> heightsOf(const QString& tag)
{
    // The attribute's value may be double-quoted, single-quoted or bare. Only one of the three
    // captures matches, so joining them gives the value. Style declarations are read in order and
    // each one assigns, so a later one wins, and a style "height" replaces the attribute's. A
    // value cssLength cannot read counts as 0. Example: style="height:20mm; max-height:30mm" gives
    // 20 mm and 30 mm in pixels.
    static const QRegularExpression attr(QStringLiteral("\\sheight\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression styleAttr(QStringLiteral("\\sstyle\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression property(QStringLiteral("(?:^|;)\\s*(max-height|height)\\s*:\\s*([^;]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    double least = 0, greatest = 0;
    if (const auto a = attr.match(tag); a.hasMatch())
        least = cssLength(a.captured(1) + a.captured(2) + a.captured(3)).value_or(0);
    if (const auto s = styleAttr.match(tag); s.hasMatch()) {
        for (auto it = property.globalMatch(s.captured(1) + s.captured(2)); it.hasNext();) {
            const auto m = it.next();
            const double v = cssLength(m.captured(2)).value_or(0);
            (m.captured(1).compare(u"max-height", Qt::CaseInsensitive) == 0 ? greatest : least) = v;
        }
    }
    return {least, greatest};
}

// --- measuring texts ---------------------------------------------------------

// A number as sheets print them: digits (Western, Arabic-Indic or Persian),
// maybe joined by "/", "-", "." or ":" (1446/3/12, 12:30, 3.5).
bool isNumber(QStringView text)
{
    // Example: "1446/3/12" and "3.5" are numbers; "12-", "-5", "1//2" and the empty string are
    // not. A joiner must follow a digit, and the text must end on a digit.
    bool digitBefore = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = (u >= u'0' && u <= u'9') || (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
        if (digit) {
            digitBefore = true;
        } else if (digitBefore && (u == u'/' || u == u'.' || u == u':' || u == u'-')) {
            digitBefore = false;  // a joiner needs a digit on each side
        } else {
            return false;
        }
    }
    return digitBefore;
}

double paddingOf(const QTextTableFormat& t, const QTextTableCellFormat& f, QTextFormat::Property side)
{
    // The cell's own padding on that side when it is set, otherwise the table's cell padding.
    return f.hasProperty(side) ? f.doubleProperty(side) : t.cellPadding();
}

// The room a cell's padding and side lines take across it.
double horizontalInset(const QTextTable* table, const QTextTableCell& cell)
{
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const QTextTableFormat t = table->format();
    double inset = paddingOf(t, f, QTextFormat::TableCellLeftPadding) + paddingOf(t, f, QTextFormat::TableCellRightPadding);
    // A side line counts whenever its style is not None, at the width the format gives it.
    if (f.leftBorderStyle() != QTextFrameFormat::BorderStyle_None)
        inset += f.leftBorder();
    if (f.rightBorderStyle() != QTextFrameFormat::BorderStyle_None)
        inset += f.rightBorder();
    return inset;
}

// Widths of the lines and words of a text, as the layout breaks it: lines
// at line separators (<br>), words at blanks; a no-break space joins.
struct TextWidths {
    double widestLine = 0;
    double widestWord = 0;
};

// Builds the widths of a text's words and lines from the runs passed to add. A word grows across
// runs until a blank or line end, so a word split between fonts is measured piece by piece and
// summed. Blanks are held back and added to a line only when another word follows on it, so blanks
// at a line's start or end never widen it. Example: "ab  cd" with words of 20 and blanks of 4
// gives a widest line of 48 and a widest word of 20.
template <class Advance>
class Words {
public:
    explicit Words(const Advance& advance) : m_advance(advance) {}

    // A run of text in one font.  `nbspBreaks`: the text was kept on one
    // line (the layout turned its blanks into no-break spaces), and may
    // wrap at them after all.
    void add(const QFont& font, QStringView text, bool nbspBreaks = false)
    {
        // A number is not shaped: its width is its characters' widths.
        if (isNumber(text)) {
            double w = 0;
            for (qsizetype i = 0; i < text.size(); ++i)
                w += m_advance(font, text.mid(i, 1));
            // A number's width joins the word being built without ending it, so digits split
            // across fragments still form one word.
            m_word += w;
            return;
        }
        qsizetype start = 0;
        // The loop runs one step past the end so the last run is flushed. The text between two
        // breaks is measured as one shaped piece, not character by character.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            const QChar c = end ? QChar() : text.at(i);
            const bool blank = c == u' ' || c == u'\t' || (nbspBreaks && c == QChar::Nbsp);
            const bool lineEnd = c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n';
            if (!end && !blank && !lineEnd)
                continue;
            if (i > start)
                m_word += m_advance(font, text.mid(start, i - start));
            start = i + 1;
            if (end)
                break;
            endWord();
            if (blank) {
                // A blank's advance waits as pending. Several blanks in a row add up, because
                // endWord keeps them while no word has come.
                m_pendingBlanks += m_advance(font, text.mid(i, 1));
            } else {
                // A line separator, paragraph separator or newline closes the line, and its
                // pending blanks with it.
                endLine();
            }
        }
    }
    // Something of a fixed width (a picture).
    void addBox(double width) { m_word += width; }

    TextWidths finish()
    {
        endWord();
        endLine();
        return m_out;
    }

private:
    void endWord()
    {
        if (m_word <= 0)
            return;
        // Pending blanks are added only between words, never before a line's first word.
        if (m_line > 0)
            m_line += m_pendingBlanks;
        m_pendingBlanks = 0;
        m_line += m_word;
        m_out.widestWord = std::max(m_out.widestWord, m_word);
        m_word = 0;
    }
    void endLine()
    {
        m_out.widestLine = std::max(m_out.widestLine, m_line);
        m_line = 0;
        m_pendingBlanks = 0;
    }

    // Holds the caller's advance function by reference, so that function must outlive this object;
    // each caller declares its lambda first.
    const Advance& m_advance;
    double m_word = 0, m_line = 0, m_pendingBlanks = 0;
    TextWidths m_out;
};

// The text of a cell given as HTML: tags dropped, <br> a line end, the
// entities a filled report writes turned back into characters.  A plain
// text is its own view; anything else is written into `buffer`.
QStringView htmlText(QStringView html, QString& buffer)
{
    // A text with no '<', '&', newline, carriage return or tab comes back trimmed, without a copy.
    // Anything else is decoded into buffer, and the returned view points into buffer, valid until
    // buffer next changes.
    bool plain = true;
    for (const QChar c : html)
        if (c == u'<' || c == u'&' || c == u'\n' || c == u'\r' || c == u'\t') {
            plain = false;
            break;
        }
    if (plain)
        return html.trimmed();
    QString& out = buffer;
    out.clear();
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i);
            // A '<' with no '>' after it ends the text there.
            if (close < 0)
                break;
            const QStringView tag = html.mid(i + 1, close - i - 1).trimmed();
            // <br> in any form starts a new line. <p> does so only once some text exists, so a
            // leading paragraph adds no empty line. Closing tags and every other tag are dropped.
            if (tag.startsWith(u"br", Qt::CaseInsensitive) && (tag.size() == 2 || !tag.at(2).isLetterOrNumber()))
                out += QChar::LineSeparator;
            else if (tag.startsWith(u"p", Qt::CaseInsensitive) && (tag.size() == 1 || !tag.at(1).isLetterOrNumber())
                     && !out.isEmpty())
                out += QChar::LineSeparator;
            i = close;
        } else if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i);
            // An '&' whose ';' is missing, or more than 10 characters on, is kept as written.
            if (semi < 0 || semi - i > 10) {
                out += c;
                continue;
            }
            // A numeric reference, hexadecimal or decimal, becomes the UTF-16 unit of its number,
            // so "&#38;" and "&#x26;" both give '&'. An unknown named entity stays in the text as
            // written, ';' included.
            const QStringView name = html.mid(i + 1, semi - i - 1);
            if (name == u"amp")
                out += u'&';
            else if (name == u"lt")
                out += u'<';
            else if (name == u"gt")
                out += u'>';
            else if (name == u"quot")
                out += u'"';
            else if (name == u"apos" || name == u"#39")
                out += u'\'';
            else if (name == u"nbsp")
                out += QChar(QChar::Nbsp);
            else if (name.startsWith(u"#x") || name.startsWith(u"#X"))
                out += QChar(char16_t(name.mid(2).toUInt(nullptr, 16)));
            else if (name.startsWith(u'#'))
                out += QChar(char16_t(name.mid(1).toUInt()));
            else
                out += html.mid(i, semi - i + 1);
            i = semi;
        } else if (c == u'\n' || c == u'\r' || c == u'\t') {
            // Newlines, carriage returns and tabs become blanks, and trimming later drops any at
            // the ends.
            out += u' ';
        } else {
            out += c;
        }
    }
    return QStringView(out).trimmed();
}

// The cells of a row given as HTML (the row's own cells, not those of a
// table inside one), with their column spans.
struct HtmlCell {
    QStringView inner;
    int span = 1;
};
// Each cell's inner text runs from the end of its opening tag to the next cell tag, opening or
// closing, met outside an inner table. A last cell left open runs to the end of the row. The
// colspan is the first run of digits after "colspan" in the opening tag; no digits, or 0, give 1.
QList<HtmlCell> htmlCells(const QString& row)
{
    QList<HtmlCell> cells;
    int depth = 0;  // below 0 inside a table inside a cell
    qsizetype cellStart = -1;
    int span = 1;
    TableTags tags(row);
    TableTag tag;
    while (tags.next(tag)) {
        if (tag.name == TableTag::Table) {
            // An opening table tag lowers depth and a closing one raises it, never above 0. Cell
            // tags inside an inner table are therefore skipped, and a stray closing table tag
            // changes nothing.
            depth = std::min(0, depth + (tag.closing ? 1 : -1));
            continue;
        }
        if (depth < 0 || !tag.isCell())
            continue;
        if (cellStart >= 0)
            cells.append({QStringView(row).mid(cellStart, tag.start - cellStart), span});
        cellStart = -1;
        if (!tag.closing) {
            cellStart = tag.end;
            span = 1;
            const QStringView text = QStringView(row).mid(tag.start, tag.end - tag.start);
            const qsizetype at = text.indexOf(u"colspan", 0, Qt::CaseInsensitive);
            if (at >= 0) {
                qsizetype i = at + 7;
                while (i < text.size() && !text.at(i).isDigit())
                    ++i;
                qsizetype j = i;
                while (j < text.size() && text.at(j).isDigit())
                    ++j;
                span = std::max(1, text.mid(i, j - i).toInt());
            }
        }
    }
    if (cellStart >= 0)
        cells.append({QStringView(row).mid(cellStart), span});
    return cells;
}

}  // namespace

// Notes every cell whose opening tag gives a height or max-height, with the table, row and cell
// indexes fitCellHeights uses to find it in the laid-out document. Tables are numbered in the
// order they open, each before the tables inside it, and then renumbered over those that have a
// cell. Rows count only if they have a cell, and cells count in order within their row. A page
// without "height" anywhere returns nothing at once.
QList<CellHeight> cellHeights(const QString& html)
{
    if (!html.contains(QStringLiteral("height"), Qt::CaseInsensitive))
        return {};
    struct Open {
        int index = 0;  // in the order tables open
        int rows = 0;   // rows that have a cell so far
        bool rowHasCell = false;
        int cells = 0;  // cells of the current row
    };
    QList<Open> stack;
    QList<bool> hasCell;  // by open index
    struct Note {
        int table, row, cell;
        double least, greatest;
    };
    QList<Note> notes;
    TableTags tags(html);
    TableTag tag;
    while (tags.next(tag)) {
        if (tag.name == TableTag::Table) {
            if (!tag.closing) {
                Open open;
                open.index = int(hasCell.size());
                stack.append(open);
                hasCell.append(false);
            } else if (!stack.isEmpty()) {
                stack.removeLast();
            }
            continue;
        }
        if (stack.isEmpty() || tag.closing)
            continue;
        Open& t = stack.last();
        if (tag.name == TableTag::Tr) {
            // A <tr> only resets the row. The row is counted at its first cell, so an empty row
            // takes no index.
            t.rowHasCell = false;
            t.cells = 0;
            continue;
        }
        if (!tag.isCell())
            continue;
        // The first cell after a <tr>, or the first cell in a table without one, opens the row's
        // count.
        if (!t.rowHasCell) {
            t.rowHasCell = true;
            ++t.rows;
            t.cells = 0;
        }
        hasCell[t.index] = true;
        // Only cells whose tag gives a positive least or greatest height are noted. Row and cell
        // indexes start at 0.
        const QString text = html.mid(tag.start, tag.end - tag.start);
        if (text.contains(QStringLiteral("height"), Qt::CaseInsensitive))
            if (const auto [least, greatest] = heightsOf(text); least > 0 || greatest > 0)
                notes.append({t.index, t.rows - 1, t.cells, least, greatest});
        ++t.cells;
    }
    // Tables without a cell are not laid out at all.
    QList<int> ordinal(hasCell.size(), -1);
    // Example: tables opened as 0, 1 and 2, where 1 has no cell, become 0, -1 and 1.
    for (int i = 0, n = 0; i < hasCell.size(); ++i)
        if (hasCell[i])
            ordinal[i] = n++;
    QList<CellHeight> out;
    for (const Note& n : notes)
        out.append({ordinal[n.table], n.row, n.cell, n.least, n.greatest});
    return out;
}

// Qt leaves a collapsed grid open at the foot of a page when the next row
// starts the next page.  Each line of the grid is given to one cell instead
// (a row's bottom line to its cells, a column line to the cell right of it,
// the outer top and right lines to the first row and the last column) and
// the table is drawn with separate borders, so every row closes itself and
// every line stays single.
void closeGrid(QTextTable* table, bool continuesAbove, bool continuesBelow)
{
    QTextTableFormat format = table->format();
    // Tables drawn with separate borders are left as they are.
    if (!format.borderCollapse())
        return;
    const int rows = table->rows(), columns = table->columns();
    // Every cell once: where its place's cell begins, its format and edges.
    struct Place {
        int origin = -1;  // index of the place where the spanning cell begins
        QTextTableCell cell;
        CellPlace place;
        QTextTableCellFormat format;
        CellEdges edges;
    };
    // One place per row and column. A cell spanning several places is set only at its first place,
    // and every place records in origin the index of the place where its cell starts.
    std::vector<Place> grid(std::size_t(rows) * std::size_t(columns));
    auto at = [&](int r, int c) -> Place& { return grid[std::size_t(r) * std::size_t(columns) + std::size_t(c)]; };
    const double tableBorder = format.border();
    const QBrush tableBrush = format.borderBrush();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Place& p = at(r, c);
            const QTextTableCell cell = table->cellAt(r, c);
            const int row = cell.row(), column = cell.column();
            p.origin = row * columns + column;
            if (row != r || column != c)
                continue;  // a spanned place
            p.cell = cell;
            p.place = CellPlace{row, column, cell.rowSpan(), cell.columnSpan()};
            p.format = cell.format().toTableCellFormat();
            p.edges = cellEdges(p.format, p.place, rows, columns, tableBorder, tableBrush, continuesBelow);
        }
    }
    // The edges of whichever cell covers place (r, c).
    auto edgeOf = [&](int r, int c, Side side) { return grid[std::size_t(at(r, c).origin)].edges.side[int(side)]; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Place& p = at(r, c);
            // Each cell is written once, at its first place.
            if (p.origin != r * columns + c)
                continue;
            QTextTableCellFormat& f = p.format;
            const int below = r + p.place.rowSpan;
            const int after = c + p.place.columnSpan;
            const CellEdges& own = p.edges;
            // Only the table's first row keeps a top line, and not when the table goes on from
            // above; every other top line is the bottom line of the row above. Only the last
            // column keeps a right line. A bottom line is the wider of the cell's own and the top
            // of the cell below its first column; a left line is the wider of its own and the
            // right of the cell to its left. Example: a bottom of 1 above a cell whose top is 2
            // becomes 2, and the lower cell draws no top.
            setEdge(f, Side::Top, r == 0 && !continuesAbove ? own.side[int(Side::Top)] : Edge());
            setEdge(f, Side::Right, after >= columns ? own.side[int(Side::Right)] : Edge());
            setEdge(f, Side::Bottom,
                    wider(own.side[int(Side::Bottom)], below < rows ? edgeOf(below, c, Side::Top) : Edge()));
            setEdge(f, Side::Left, wider(own.side[int(Side::Left)], c > 0 ? edgeOf(r, c - 1, Side::Right) : Edge()));
        }
    }
    // Only first places hold a valid cell, so spanned places write nothing.
    for (Place& p : grid)
        if (p.cell.isValid())
            p.cell.setFormat(p.format);
    // From here the cells draw every line, and the table itself has no border and no spacing
    // between cells.
    format.setBorderCollapse(false);
    format.setBorder(0);
    format.setCellSpacing(0);
    table->setFormat(format);
}


// --- the columns' widths ------------------------------------------------------

double ColumnNeeds::advance(const QFont& font, QStringView text) const
{
    // The texts of a table come in a few fonts, one after the other.
    if (m_lastFont < 0
        || !(m_advances[m_lastFont].font.isCopyOf(font) || m_advances[m_lastFont].font == font)) {
        // The font of the previous call is tried first, by isCopyOf or by equality, then every
        // cached font by equality. A font not yet seen gets a new entry.
        m_lastFont = -1;
        for (int i = 0; i < m_advances.size() && m_lastFont < 0; ++i)
            if (m_advances[i].font == font)
                m_lastFont = i;
        if (m_lastFont < 0) {
            m_advances.append({font, {}, {}});
            m_lastFont = int(m_advances.size()) - 1;
        }
    }
    // A single character is cached by its UTF-16 unit.
    if (text.size() == 1) {
        QHash<char16_t, double>& byChar = m_advances[m_lastFont].byChar;
        const auto c = byChar.constFind(text.at(0).unicode());
        if (c != byChar.constEnd())
            return *c;
        const double w = QFontMetricsF(font, layoutDevice()).horizontalAdvance(text.toString());
        byChar.insert(text.at(0).unicode(), w);
        return w;
    }
    QHash<QString, double>& byText = m_advances[m_lastFont].byText;
    // A longer text is looked up through a key that wraps the view's characters without copying
    // them. Only a text not yet cached is copied, to be stored as its own key.
    auto it = byText.constFind(QString::fromRawData(text.data(), text.size()));
    if (it != byText.constEnd())
        return *it;
    const QString owned = text.toString();
    const double w = QFontMetricsF(font, layoutDevice()).horizontalAdvance(owned);
    byText.insert(owned, w);
    return w;
}

// Measures one cell from the laid-out document. For each block it runs Words over the fragments
// and adds the block's side margins and any positive indent. max is the widest line and wrapMin
// the widest word; min is the widest line for blocks kept on one line and the widest word
// otherwise. An image counts its width, or 16 px when it gives none. A frame inside the cell only
// sets hasFrame. The blocks' texts, joined by blanks, decide hasText and number.
ColumnNeeds::Cell ColumnNeeds::measureCell(const QTextDocument& doc, const QTextTable* table, int row, int column) const
{
    const QTextTableCell cell = table->cellAt(row, column);
    Cell out;
    out.inset = horizontalInset(table, cell);
    const QFont base = doc.defaultFont();
    auto measure = [this](const QFont& f, QStringView t) { return advance(f, t); };
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            out.hasFrame = true;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat bf = block.blockFormat();
        const double sides = bf.leftMargin() + bf.rightMargin() + std::max(0.0, bf.textIndent());
        Words<decltype(measure)> words(measure);
        for (QTextBlock::iterator f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            const QTextCharFormat cf = fragment.charFormat();
            if (cf.isImageFormat()) {
                words.addBox(cf.toImageFormat().width() > 0 ? cf.toImageFormat().width() : 16);
                continue;
            }
            // For a block kept on one line, no-break spaces count as blanks, so its widest word is
            // the one it would have if it were let wrap.
            words.add(cf.font().resolve(base), fragment.text(), bf.nonBreakableLines());
        }
        const TextWidths w = words.finish();
        const double line = w.widestLine + sides;
        const double word = w.widestWord + sides;
        out.max = std::max(out.max, line);
        out.wrapMin = std::max(out.wrapMin, word);
        out.min = std::max(out.min, bf.nonBreakableLines() ? line : word);
        if (!out.text.isEmpty())
            out.text += u' ';
        out.text += block.text();
    }
    out.text = out.text.trimmed();
    out.hasText = !out.text.isEmpty();
    out.number = out.hasText && isNumber(out.text);
    return out;
}

void ColumnNeeds::addCell(int column, int span, bool head, const Cell& measured)
{
    // A pixel to spare on what the layout measures itself (it rounds).
    Cell cell = measured;
    // Example: each width above 0 is rounded up and given one more pixel, so 57.2 becomes 59.
    for (double* w : {&cell.min, &cell.wrapMin, &cell.max})
        if (*w > 0)
            *w = std::ceil(*w) + 1;
    // A cell spanning columns is set aside, with its inset added, for plan to share among its
    // columns. It sets no inset and no number flag.
    if (span > 1) {
        m_spans.append({column, span, cell.min + cell.inset, cell.max + cell.inset});
        return;
    }
    // Single-column cells raise their column's least, wrap and greatest widths, inset included, to
    // the widest seen so far.
    m_min[column] = std::max(m_min[column], cell.min + cell.inset);
    m_wrapMin[column] = std::max(m_wrapMin[column], cell.wrapMin + cell.inset);
    m_max[column] = std::max(m_max[column], cell.max + cell.inset);
    m_inset[column] = std::max(m_inset[column], cell.inset);
    // Head cells count toward the number width, but never make or spoil a number column.
    if (head) {
        // A number column's heading ("رقم الطالب") stays on one line.
        m_numberWidth[column] = std::max(m_numberWidth[column], cell.max + cell.inset);
        return;
    }
    if (!cell.hasText)
        return;
    // A column stays a number column only while every body cell with text is a number and at least
    // one is. A single cell whose text is not a number clears m_allNumbers for good.
    if (cell.number) {
        m_anyNumber[column] = true;
        m_numberWidth[column] = std::max(m_numberWidth[column], cell.max + cell.inset);
    } else {
        m_allNumbers[column] = false;
    }
}

// Measures every cell of a table at its first place. The first call sizes the per-column lists. A
// table whose column count differs from columns(), or a frame in any cell, makes the needs
// unmeasurable, and plan then returns no widths. Rows below the table's header row count are body
// rows.
void ColumnNeeds::addTable(const QTextDocument& doc, QTextTable* table)
{
    const int rows = table->rows(), columns = table->columns();
    if (m_min.isEmpty()) {
        m_min = m_wrapMin = m_max = m_inset = m_numberWidth = QList<double>(columns, 0.0);
        m_allNumbers = QList<bool>(columns, true);
        m_anyNumber = QList<bool>(columns, false);
    }
    if (columns != this->columns()) {
        m_measurable = false;
        return;
    }
    const int head = std::clamp(table->format().headerRowCount(), 0, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const Cell measured = measureCell(doc, table, r, c);
            if (measured.hasFrame) {
                m_measurable = false;  // a table inside a cell: Qt's own widths
                return;
            }
            // A cell spanning rows counts in its first row.
            addCell(c, cell.columnSpan(), r < head, measured);
        }
        // The first body row whose cells stand one to a column is the model
        // for rows given as HTML.
        if (r >= head && m_model.isEmpty()) {
            // From the first table measured, the first body row where every column has a
            // one-by-one cell of its own gives each column's font, inset and no-wrap flag, for
            // measuring rows given only as HTML.
            QList<Model> model;
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1 || cell.rowSpan() != 1)
                    break;
                QTextBlock block = cell.firstCursorPosition().block();
                QFont font = doc.defaultFont();
                // The font is the first fragment's, or the block's own char format's when the
                // block is empty.
                if (!block.begin().atEnd())
                    font = block.begin().fragment().charFormat().font().resolve(doc.defaultFont());
                else
                    font = block.charFormat().font().resolve(doc.defaultFont());
                model.append({font, horizontalInset(table, cell), block.blockFormat().nonBreakableLines()});
            }
            if (model.size() == columns)
                m_model = model;
        }
    }
}

// Measures rows that are not laid out yet, from their HTML, using the model row's font, inset and
// no-wrap flag for the column each cell starts in. A span moves the column on by its width, and
// cells past the last column are dropped. Nothing is measured without a full model, or once the
// needs are unmeasurable.
void ColumnNeeds::addRows(const QStringList& rowsHtml)
{
    if (!m_measurable || m_model.size() != columns())
        return;
    auto measure = [this](const QFont& f, QStringView t) { return advance(f, t); };
    QString buffer;
    for (const QString& row : rowsHtml) {
        const QList<HtmlCell> cells = htmlCells(row);
        int column = 0;
        for (const HtmlCell& hc : cells) {
            if (column >= columns())
                break;
            const Model& model = m_model.at(column);
            const QStringView text = htmlText(hc.inner, buffer);
            Words<decltype(measure)> words(measure);
            words.add(model.font, text, model.nowrap);
            const TextWidths w = words.finish();
            Cell cell;
            cell.inset = model.inset;
            cell.max = w.widestLine;
            cell.wrapMin = w.widestWord;
            cell.min = model.nowrap ? w.widestLine : w.widestWord;
            cell.hasText = !text.isEmpty();
            cell.number = cell.hasText && isNumber(text);
            addCell(column, hc.span, false, cell);
            column += hc.span;
        }
    }
}

ColumnNeeds::Plan ColumnNeeds::plan(const QList<QTextLength>& constraintsIn, double available, bool shrinkToFit) const
{
    const int n = columns();
    Plan out;
    // An empty plan makes applyPlan leave the table alone.
    if (n == 0 || !m_measurable)
        return out;
    QList<QTextLength> constraints = constraintsIn;
    // Missing constraints are filled with default lengths, which are variable.
    constraints.resize(n);

    QList<double> min = m_min, wrapMin = m_wrapMin, max = m_max;
    QList<bool> number(n, false);
    for (int c = 0; c < n; ++c) {
        // A number column is held at the width of its widest number or heading, whatever width the
        // page gives it.
        number[c] = m_allNumbers[c] && m_anyNumber[c];
        if (number[c]) {
            // As wide as its widest number (or heading), whatever it was given.
            min[c] = wrapMin[c] = max[c] = m_numberWidth[c];
        }
    }
    // Cells across columns ask the columns they span for their widths.
    auto spread = [&](QList<double>& widths, bool useMax) {
        // A span that wants more than its columns have adds the shortfall evenly: two columns of
        // 40 and 60 under a span wanting 130 become 55 and 75. Spans are taken in the order they
        // were met, each seeing the widths the earlier ones left.
        for (const Span& s : m_spans) {
            const int last = std::min(n, s.column + s.span);
            double have = 0;
            for (int c = s.column; c < last; ++c)
                have += widths[c];
            const double want = useMax ? s.max : s.min;
            if (want <= have || last <= s.column)
                continue;
            const double more = (want - have) / (last - s.column);
            for (int c = s.column; c < last; ++c)
                widths[c] += more;
        }
    };
    spread(min, false);
    spread(wrapMin, false);
    spread(max, true);
    for (int c = 0; c < n; ++c) {
        // Keeps wrapMin no more than min, and max no less than min, after spreading.
        wrapMin[c] = std::min(wrapMin[c], min[c]);
        max[c] = std::max(max[c], min[c]);
    }
    auto sum = [](const QList<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); };

    double room = available;
    if (shrinkToFit) {
        // A table that asks for no width is as wide as its texts want, up
        // to the room it has.
        double natural = 0;
        for (int c = 0; c < n; ++c) {
            double want = max[c];
            if (constraints[c].type() == QTextLength::FixedLength)
                want = std::max(want, constraints[c].rawValue());
            natural += want;
        }
        // Example: 700 available, greatest widths of 120 and 200, and a fixed constraint of 250 on
        // the second column give a natural width of 370, so the room is 370.
        room = std::min(available, natural);
    }

    // Too narrow for the unbreakable texts: cells kept on one line wrap,
    // the widest such column first.
    if (sum(min) > room + 0.01) {
        // Columns whose least width was a line kept whole fall back to their widest word, the
        // greatest saving first, until the least widths fit. Number columns never wrap.
        // wrapColumns tells applyPlan to let those cells wrap.
        QList<int> order;
        for (int c = 0; c < n; ++c)
            if (!number[c] && wrapMin[c] < min[c])
                order.append(c);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return min[a] - wrapMin[a] > min[b] - wrapMin[b]; });
        for (int c : order) {
            if (sum(min) <= room + 0.01)
                break;
            min[c] = wrapMin[c];
            out.wrapColumns.append(c);
        }
    }
    // Still too narrow: the table's text is made smaller until it fits.
    if (sum(min) > room + 0.01) {
        double insets = 0, texts = 0;
        for (int c = 0; c < n; ++c) {
            const double inset = std::min(m_inset[c], min[c]);
            insets += inset;
            texts += min[c] - inset;
        }
        // The insets stay as they are; the text parts shrink by one scale set 2% below the exact
        // fit and never below 0.05. Example: room 500, insets 100 and texts 500 give (400 / 500) x
        // 0.98 = 0.784, and the least widths come to 492.
        const double scale = texts > 0 ? std::clamp((room - insets) / texts * 0.98, 0.05, 1.0) : 1.0;
        out.textScale = scale;
        for (int c = 0; c < n; ++c) {
            const double inset = std::min(m_inset[c], min[c]);
            min[c] = inset + (min[c] - inset) * scale;
            max[c] = inset + (max[c] - inset) * scale;
        }
    }

    // What each column asks for.
    QList<double> want(n);
    // Number columns and variable columns ask for their least width. A fixed column asks for its
    // length and a percentage column for its share of the room, neither below its least.
    for (int c = 0; c < n; ++c) {
        const QTextLength& k = constraints[c];
        if (number[c])
            want[c] = min[c];
        else if (k.type() == QTextLength::FixedLength)
            want[c] = std::max(k.rawValue(), min[c]);
        else if (k.type() == QTextLength::PercentageLength)
            want[c] = std::max(k.rawValue() / 100.0 * room, min[c]);
        else
            want[c] = min[c];
    }
    double extra = room - sum(want);
    if (extra < 0) {
        // The columns given widths take back what they were given above
        // their least.
        double reducible = 0;
        // Example: wishes of 300 and 250 over least widths of 200 and 200, in a room of 500, are
        // 50 over with 150 reducible. The columns give back 50 x 100 / 150 and 50 x 50 / 150,
        // ending at 266.7 and 233.3.
        for (int c = 0; c < n; ++c)
            reducible += want[c] - min[c];
        if (reducible > 0)
            for (int c = 0; c < n; ++c)
                want[c] -= (want[c] - min[c]) / reducible * std::min(-extra, reducible);
    } else if (extra > 0) {
        QList<int> variable, percent, fixed, any;
        // Every column that is not a number column lands in one of the three lists, so `any` is
        // used only when all columns are number columns.
        for (int c = 0; c < n; ++c) {
            any.append(c);
            if (number[c])
                continue;
            switch (constraints[c].type()) {
            case QTextLength::VariableLength:
                variable.append(c);
                break;
            case QTextLength::PercentageLength:
                percent.append(c);
                break;
            default:
                fixed.append(c);
                break;
            }
        }
        if (!variable.isEmpty()) {
            // Up to what their texts want, then evenly.
            double wants = 0;
            for (int c : variable)
                wants += std::max(0.0, max[c] - want[c]);
            // Example: 100 extra and two variable columns short of their greatest widths by 30 and
            // 10. They first get 30 and 10, then the 60 left is split 30 each.
            const double given = std::min(extra, wants);
            if (wants > 0)
                for (int c : variable)
                    want[c] += std::max(0.0, max[c] - want[c]) / wants * given;
            const double rest = extra - given;
            for (int c : variable)
                want[c] += rest / variable.size();
        } else {
            // Without variable columns the extra goes to the percentage columns, else to the fixed
            // ones, else to all columns. It is shared in proportion to what each asks, or evenly
            // when all ask 0.
            const QList<int>& share = !percent.isEmpty() ? percent : !fixed.isEmpty() ? fixed : any;
            double total = 0;
            for (int c : share)
                total += want[c];
            for (int c : share)
                want[c] += total > 0 ? want[c] / total * extra : extra / share.size();
        }
    }
    // Whole pixels: the layout puts the lines between cells on whole
    // pixels, and would round each column up.  What the columns share is
    // the room's whole pixels, each column at least its least width, the
    // pixels left over given where the most was rounded off.
    const int total = int(std::floor(room + 0.01));
    QList<int> pixels(n);
    QList<int> order(n);
    int used = 0;
    for (int c = 0; c < n; ++c) {
        // Each column starts at its wish rounded down, but never below its least width rounded up.
        pixels[c] = std::max(int(std::floor(want[c])), int(std::ceil(min[c] - 0.01)));
        used += pixels[c];
        order[c] = c;
    }
    // The largest fraction rounded off comes first.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return want[a] - pixels[a] > want[b] - pixels[b]; });
    // Pixels still missing are added one at a time down that order, going round again if needed,
    // at most 4n times.
    for (int i = 0; used < total && i < n * 4; ++i) {
        ++pixels[order[i % n]];
        ++used;
    }
    // Surplus pixels come off from the other end of the order, skipping number columns and columns
    // already at their least, at most 4n tries. Example: wishes of 100.7, 50.2 and 49.1 in a room
    // of 200 start at 100, 50 and 49, and the one pixel left goes to the first, giving 101, 50,
    // 49.
    for (int i = n - 1, rounds = 0; used > total && rounds < n * 4; --i, ++rounds) {
        const int c = order[(i % n + n) % n];
        if (pixels[c] - 1 >= min[c] - 0.01 && !number[c]) {
            --pixels[c];
            --used;
        }
    }
    for (int c = 0; c < n; ++c)
        out.widths.append(pixels[c]);
    return out;
}

// The width a table's columns can share once margins, border, padding, each column's two cell
// borders and the spacing around columns are taken off. Example: page width 700, table width 100%,
// no margins or padding, border 1, 3 columns and spacing 2 give 700 - 2 - 6 - 8 = 684.
// shrinkToFit, when asked for, is set when the table gives no width. The result is never below 0.
double columnRoom(const QTextTable* table, double pageWidth, bool* shrinkToFit)
{
    const QTextTableFormat f = table->format();
    const QTextLength width = f.width();
    double outer = pageWidth;
    if (width.type() == QTextLength::PercentageLength)
        outer = pageWidth * width.rawValue() / 100.0;
    else if (width.type() == QTextLength::FixedLength)
        outer = width.rawValue();
    if (shrinkToFit)
        *shrinkToFit = width.type() == QTextLength::VariableLength;
    const int columns = table->columns();
    const double room = outer - f.leftMargin() - f.rightMargin() - 2 * f.border() - 2 * f.padding()
                        - columns * 2 * f.border() - (columns + 1) * f.cellSpacing();
    return std::max(0.0, room);
}

namespace {

// A run of a document's text in one format, and where it stands.
struct Piece {
    int at, length;
    QTextCharFormat format;
};

// The fragments of the document that reach into [from, to).
QList<Piece> fragmentsIn(const QTextDocument& doc, int from, int to)
{
    // Whole fragments are taken, so a piece may begin before from or end after to.
    QList<Piece> pieces;
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= from || f.position() >= to)
                continue;
            pieces.append({f.position(), f.length(), f.charFormat()});
        }
    return pieces;
}

// Gives each piece's text the piece's format.
void setFormats(QTextDocument& doc, const QList<Piece>& pieces)
{
    // setCharFormat replaces the selection's format, so pieces taken by fragmentsIn put the text
    // back exactly as it was.
    QTextCursor cursor(&doc);
    for (const Piece& p : pieces) {
        cursor.setPosition(p.at);
        cursor.setPosition(p.at + p.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(p.format);
    }
}

// Every fragment of [from, to) of the document with its text made `scale`
// times its size.
void scaleFragments(QTextDocument& doc, int from, int to, double scale, const QFont& base)
{
    // A pixel size is scaled and rounded, to at least 1; otherwise the point size, the fragment's
    // own or else base's, is scaled. Example: 12 pt at 0.75 gives 9 pt, and 15 px at 0.5 gives 8
    // px.
    QList<Piece> pieces = fragmentsIn(doc, from, to);
    for (Piece& p : pieces) {
        QTextCharFormat& f = p.format;
        if (f.hasProperty(QTextFormat::FontPixelSize))
            f.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::lround(f.intProperty(QTextFormat::FontPixelSize) * scale))));
        else
            f.setFontPointSize((f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF()) * scale);
    }
    setFormats(doc, pieces);
}

}  // namespace

void applyPlan(QTextTable* table, const ColumnNeeds::Plan& plan)
{
    // An empty plan, from unmeasurable needs, leaves the table as it is.
    if (plan.widths.isEmpty())
        return;
    QTextDocument* doc = table->document();
    // In every cell of a wrap column, blocks kept on one line are allowed to wrap again.
    for (int c : plan.wrapColumns)
        for (int r = 0; r < table->rows(); ++r) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                QTextBlock block = it.currentBlock();
                if (!block.isValid() || !block.blockFormat().nonBreakableLines())
                    continue;
                QTextBlockFormat f = block.blockFormat();
                f.setNonBreakableLines(false);
                QTextCursor(block).setBlockFormat(f);
                // The blanks the layout made no-break spaces are blanks again.
                const QString text = block.text();
                // The text is read before any edit. Each no-break space is replaced by a blank in
                // the same char format, one character for one, so the positions of the later
                // characters in the block stay right.
                for (qsizetype i = 0; i < text.size(); ++i) {
                    if (text.at(i) != QChar::Nbsp)
                        continue;
                    QTextCursor at(block);
                    at.setPosition(block.position() + int(i));
                    at.setPosition(block.position() + int(i) + 1, QTextCursor::KeepAnchor);
                    const QTextCharFormat format = at.charFormat();
                    at.insertText(QStringLiteral(" "), format);
                }
            }
        }
    // A text scale below 1 shrinks every fragment from the table's first position to its last.
    if (plan.textScale < 1.0)
        scaleFragments(*doc, table->firstPosition(), table->lastPosition(), plan.textScale, doc->defaultFont());
    // Each column gets its planned pixel width as a fixed length.
    QTextTableFormat format = table->format();
    QList<QTextLength> widths;
    for (double w : plan.widths)
        widths.append(QTextLength(QTextLength::FixedLength, w));
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
}

// Only tables standing directly in the root frame; tables inside cells or other frames are not
// returned.
QList<QTextTable*> topTables(const QTextDocument& doc)
{
    QList<QTextTable*> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            out.append(t);
    return out;
}

// --- cells of a given height -----------------------------------------------

namespace {

void allTables(QTextFrame* frame, QList<QTextTable*>& out)
{
    // Each table comes before the tables inside it, the order cellHeights numbers them in.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(child))
            out.append(t);
        allTables(child, out);
    }
}

// The height of a laid-out cell's content.
double contentHeight(const QTextDocument& doc, const QTextTableCell& cell)
{
    // The height from the highest top to the lowest bottom of the cell's blocks and frames, as the
    // document's layout places them, or 0 for a cell with nothing in it.
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    double top = 0, bottom = 0;
    bool any = false;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QRectF r = it.currentFrame() ? layout->frameBoundingRect(it.currentFrame())
                                           : layout->blockBoundingRect(it.currentBlock());
        if (!any) {
            top = r.top();
            bottom = r.bottom();
            any = true;
        } else {
            top = std::min(top, r.top());
            bottom = std::max(bottom, r.bottom());
        }
    }
    return any ? bottom - top : 0;
}

}  // namespace

void fitCellHeights(QTextDocument& doc, const QList<CellHeight>& wanted)
{
    if (wanted.isEmpty())
        return;
    QList<QTextTable*> tables;
    allTables(doc.rootFrame(), tables);
    // The cells by their places in the page.
    struct Target {
        QTextTable* table;
        QTextTableCell cell;
        double least, greatest;
    };
    QList<Target> targets;
    // Entries whose table, row or cell does not exist are passed over.
    for (const CellHeight& w : wanted) {
        if (w.table < 0 || w.table >= tables.size())
            continue;
        QTextTable* t = tables[w.table];
        // Rows that have a cell; cells in order.
        int row = -1;
        // Rows count only when some cell starts in them, and cells only at their first place, as
        // cellHeights counted them.
        for (int r = 0, seen = -1; r < t->rows(); ++r) {
            bool hasCell = false;
            for (int c = 0; c < t->columns() && !hasCell; ++c)
                hasCell = t->cellAt(r, c).row() == r && t->cellAt(r, c).column() == c;
            if (hasCell && ++seen == w.row) {
                row = r;
                break;
            }
        }
        if (row < 0)
            continue;
        for (int c = 0, seen = -1; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(row, c);
            if (cell.row() == row && cell.column() == c && ++seen == w.cell) {
                targets.append({t, cell, w.least, w.greatest});
                break;
            }
        }
    }
    // The room of each cell, and how much smaller its text must be to fit
    // under its greatest height: worked out on a copy of the cell's text
    // laid out alone at the cell's width, so that the report itself is laid
    // out again only once.
    struct Fit {
        double top = 0, bottom = 0;  // the cell's padding
        double scale = 1;
        QList<Piece> original;  // the cell's char formats as they were
    };
    QList<Fit> fits(targets.size());
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        Fit& fit = fits[i];
        const QTextTableCellFormat format = t.cell.format().toTableCellFormat();
        const QTextTableFormat tf = t.table->format();
        fit.top = paddingOf(tf, format, QTextFormat::TableCellTopPadding);
        fit.bottom = paddingOf(tf, format, QTextFormat::TableCellBottomPadding);
        const double room = t.greatest - fit.top - fit.bottom;
        // A cell with no greatest height, no room inside its padding, or text that already fits
        // keeps scale 1.
        if (t.greatest <= 0 || room <= 0 || contentHeight(doc, t.cell) <= room + 0.01)
            continue;
        QTextCursor select(&doc);
        select.setPosition(t.cell.firstPosition());
        select.setPosition(t.cell.lastPosition(), QTextCursor::KeepAnchor);
        const QTextDocumentFragment content(select);
        const QTextBlock first = t.cell.firstCursorPosition().block();
        // The width the text had in the cell: the first block's laid-out width plus its side
        // margins.
        const double width = doc.documentLayout()->blockBoundingRect(first).width() + first.blockFormat().leftMargin()
                              + first.blockFormat().rightMargin();
        // Each call builds a fresh document on the layout device, copies in the cell's content,
        // scales it and lays it out at that width.
        auto heightAt = [&](double scale) {
            QTextDocument alone;
            alone.documentLayout()->setPaintDevice(layoutDevice());
            alone.setDocumentMargin(0);
            alone.setDefaultFont(doc.defaultFont());
            alone.setDefaultTextOption(doc.defaultTextOption());
            QTextCursor(&alone).insertFragment(content);
            scaleFragments(alone, 0, alone.characterCount(), scale, doc.defaultFont());
            alone.setTextWidth(width);
            return alone.documentLayout()->documentSize().height();
        };
        // The largest text that fits, found by halves.
        double fitsAt = 0.05, failsAt = 1.0;
        // Nine halvings between 0.05 and 1 narrow the answer to under 0.002. fitsAt starts at 0.05
        // without being tried.
        for (int step = 0; step < 9; ++step) {
            const double scale = (fitsAt + failsAt) / 2;
            (heightAt(scale) <= room + 0.01 ? fitsAt : failsAt) = scale;
        }
        fit.scale = fitsAt;
    }
    // The texts made smaller, in one edit; a cell the copy misjudged is made
    // smaller still.
    for (int round = 0; round < 4; ++round) {
        // At most four rounds. Each round first restores a cell's original formats, so scales
        // never compound, and keeps all its edits in one edit block. A cell still too tall in the
        // real document shrinks by a further 5% and goes round again; a cell that fits is set to 1
        // and left alone.
        bool changed = false;
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        for (qsizetype i = 0; i < targets.size(); ++i) {
            Fit& fit = fits[i];
            if (fit.scale >= 1)
                continue;
            const Target& t = targets[i];
            const int from = t.cell.firstPosition(), to = t.cell.lastPosition();
            if (fit.original.isEmpty())
                fit.original = fragmentsIn(doc, from, to);
            else
                setFormats(doc, fit.original);
            scaleFragments(doc, from, to, fit.scale, doc.defaultFont());
            changed = true;
        }
        edit.endEditBlock();
        if (!changed)
            break;
        bool again = false;
        for (qsizetype i = 0; i < targets.size(); ++i) {
            Fit& fit = fits[i];
            const double room = targets[i].greatest - fit.top - fit.bottom;
            if (fit.scale < 1 && contentHeight(doc, targets[i].cell) > room + 0.01) {
                fit.scale *= 0.95;
                again = true;
            } else if (fit.scale < 1) {
                fit.scale = 1;  // done
                fit.original.clear();
            }
        }
        if (!again)
            break;
    }
    // Room left below a text keeps its cell at its least height.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        const Fit& fit = fits[i];
        // Example: a least height of 60, paddings of 4 and 4 and content of 30 leave 22 px, which
        // go to the bottom padding, making it 26. The top padding is written back as read, the
        // table's default included.
        const double below = t.least - fit.top - fit.bottom - contentHeight(doc, t.cell);
        if (below <= 0)
            continue;
        QTextTableCellFormat f = t.cell.format().toTableCellFormat();
        f.setTopPadding(fit.top);
        f.setBottomPadding(fit.bottom + below);
        QTextTableCell cell = t.cell;
        cell.setFormat(f);
    }
    edit.endEditBlock();
}

}  // namespace zan::report::tables

namespace zan::report {

// A fresh Mirror for each call. pageRightToLeft is the direction of tables that have no dir of
// their own and no table around them.
QString mirrorRightToLeftTables(const QString& html, bool pageRightToLeft)
{
    return tables::Mirror(pageRightToLeft).run(html);
}

}  // namespace zan::report
