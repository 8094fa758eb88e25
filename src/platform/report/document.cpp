#include "platform/report/document.h"

#include "platform/report/error.h"
#include "platform/win/files.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace zan::report {

namespace {

constexpr double kLayoutDpi = 96.0;  // CSS pixels
// The height of the one long column the report is laid out in: far more
// than any report needs (a hundred thousand rows), within what the layout's
// fixed-point numbers hold.
constexpr double kColumnHeight = 4.0e6;

// The layout's paint device: a fixed 96 dpi whatever the screen, so that a
// report breaks into the same pages on every computer and on paper.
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

// --- right-to-left tables ------------------------------------------------

struct Row {
    QString lead;                 // <tr ...> and what stands before the first cell
    std::vector<QString> parts;   // cells and the text between them, in order
    std::vector<bool> isCell;
    bool cellOpen = false;
    QString trail;                // </tr>
};

struct Table {
    bool rtl = true;
    QString out;
    bool rowOpen = false;
    Row row;
};

QString dirAttribute(const QString& tag)
{
    static const QRegularExpression re(QStringLiteral("\\bdir\\s*=\\s*[\"']?(rtl|ltr)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tag);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

class Mirror {
public:
    explicit Mirror(bool pageRtl) : m_pageRtl(pageRtl) {}

    QString run(const QString& html)
    {
        static const QRegularExpression re(
            QStringLiteral("<!--.*?-->|<(/?)(table|thead|tbody|tfoot|tr|td|th)\\b[^>]*>"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        qsizetype pos = 0;
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            text(html.mid(pos, m.capturedStart() - pos));
            pos = m.capturedEnd();
            const QString tag = m.captured(0);
            if (m.captured(2).isEmpty()) {  // a comment
                text(tag);
                continue;
            }
            element(m.captured(1) == u"/", m.captured(2).toLower(), tag);
        }
        text(html.mid(pos));
        while (!m_tables.empty())
            closeTable(QString());
        return m_out;
    }

private:
    QString& sink()
    {
        if (m_tables.empty())
            return m_out;
        Table& t = m_tables.back();
        if (!t.rowOpen)
            return t.out;
        Row& r = t.row;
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

    void text(const QString& s)
    {
        if (!s.isEmpty())
            sink() += s;
    }

    void element(bool closing, const QString& name, const QString& tag)
    {
        if (name == u"table") {
            if (!closing) {
                Table t;
                const QString dir = dirAttribute(tag);
                const bool inherited = m_tables.empty() ? m_pageRtl : m_tables.back().rtl;
                t.rtl = dir.isEmpty() ? inherited : dir == u"rtl";
                t.out = tag;
                m_tables.push_back(std::move(t));
            } else if (!m_tables.empty()) {
                closeTable(tag);
            } else {
                text(tag);
            }
            return;
        }
        if (m_tables.empty()) {
            text(tag);
            return;
        }
        Table& t = m_tables.back();
        if (name == u"tr") {
            if (!closing) {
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
        } else if (name == u"td" || name == u"th") {
            if (!closing) {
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
                sink() += tag;
            }
        } else {  // thead, tbody, tfoot end any open row
            finishRow(t);
            t.out += tag;
        }
    }

    void finishRow(Table& t)
    {
        if (!t.rowOpen)
            return;
        Row& r = t.row;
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

CellEdges cellEdges(const QTextTableCellFormat& f, const CellPlace& cell, int rows, int columns, double tableBorder,
                    const QBrush& tableBrush)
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
                               || (side == Side::Bottom && cell.row + cell.rowSpan >= rows)
                               || (side == Side::Right && cell.column + cell.columnSpan >= columns);
            e.width = outer ? qMax(1.0, tableBorder) : 1.0;
            e.style = QTextFrameFormat::BorderStyle_Solid;
            e.brush = tableBrush;
        }
        if (e.brush.style() == Qt::NoBrush)
            e.brush = Qt::black;
    }
    return edges;
}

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

// Qt leaves a collapsed grid open at the foot of a page when the next row
// starts the next page.  Each line of the grid is given to one cell instead
// (a row's bottom line to its cells, a column line to the cell right of it,
// the outer top and right lines to the first row and the last column) and
// the table is drawn with separate borders, so every row closes itself and
// every line stays single.
void closeGridAtPageBreaks(QTextTable* table)
{
    QTextTableFormat format = table->format();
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
            p.edges = cellEdges(p.format, p.place, rows, columns, tableBorder, tableBrush);
        }
    }
    auto edgeOf = [&](int r, int c, Side side) { return grid[std::size_t(at(r, c).origin)].edges.side[int(side)]; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Place& p = at(r, c);
            if (p.origin != r * columns + c)
                continue;
            QTextTableCellFormat& f = p.format;
            const int below = r + p.place.rowSpan;
            const int after = c + p.place.columnSpan;
            const CellEdges& own = p.edges;
            setEdge(f, Side::Top, r == 0 ? own.side[int(Side::Top)] : Edge());
            setEdge(f, Side::Right, after >= columns ? own.side[int(Side::Right)] : Edge());
            setEdge(f, Side::Bottom,
                    wider(own.side[int(Side::Bottom)], below < rows ? edgeOf(below, c, Side::Top) : Edge()));
            setEdge(f, Side::Left, wider(own.side[int(Side::Left)], c > 0 ? edgeOf(r, c - 1, Side::Right) : Edge()));
        }
    }
    for (Place& p : grid)
        if (p.cell.isValid())
            p.cell.setFormat(p.format);
    format.setBorderCollapse(false);
    format.setBorder(0);
    format.setCellSpacing(0);
    table->setFormat(format);
}

void closeGridsAtPageBreaks(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        closeGridsAtPageBreaks(child);
        if (auto* table = qobject_cast<QTextTable*>(child))
            closeGridAtPageBreaks(table);
    }
}

// --- breaks the report asks for ---------------------------------------------

// The page breaks the report asks for ("page-break-before: always" and
// "page-break-after: always"), by the position where their paragraph or
// table begins.  They are taken off the document, which is laid out as one
// long column, and kept for the pages.
QHash<int, int> takePageBreaks(QTextDocument& doc)
{
    QHash<int, int> breaks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            continue;
        breaks.insert(b.position(), int(f.pageBreakPolicy()));
        f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(b).setBlockFormat(f);
    }
    std::function<void(QTextFrame*)> frames = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            frames(child);
            QTextFrameFormat f = child->frameFormat();
            if (f.pageBreakPolicy() == QTextFormat::PageBreak_Auto)
                continue;
            breaks.insert(child->firstPosition(), int(f.pageBreakPolicy()));
            f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            child->setFrameFormat(f);
        }
    };
    frames(doc.rootFrame());
    return breaks;
}

// --- columns of numbers --------------------------------------------------

// A number as sheets print them: digits (Western, Arabic-Indic or Persian),
// maybe joined by "/", "-", "." or ":" (1446/3/12, 12:30, 3.5).
bool isNumber(const QString& text)
{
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

// The text of a cell made of paragraphs only; nullopt when it holds a table
// or another frame.
std::optional<QString> cellText(const QTextTableCell& cell)
{
    QString text;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            return std::nullopt;
        if (!text.isEmpty())
            text += u' ';
        text += it.currentBlock().text();
    }
    return text.trimmed();
}

double horizontalInset(const QTextTable* table, const QTextTableCell& cell)
{
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const double padding = table->format().cellPadding();
    double inset = (f.hasProperty(QTextFormat::TableCellLeftPadding) ? f.leftPadding() : padding)
                   + (f.hasProperty(QTextFormat::TableCellRightPadding) ? f.rightPadding() : padding);
    if (f.leftBorderStyle() != QTextFrameFormat::BorderStyle_None)
        inset += f.leftBorder();
    if (f.rightBorderStyle() != QTextFrameFormat::BorderStyle_None)
        inset += f.rightBorder();
    return inset;
}

// Every column whose cells below the head hold numbers only is made exactly
// as wide as its widest number (the layout never makes a column narrower
// than a word it holds, so the width is a floor as well as a ceiling).
void fitNumberColumns(const QTextDocument& doc, QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        fitNumberColumns(doc, child);
        auto* table = qobject_cast<QTextTable*>(child);
        if (!table)
            continue;
        const int rows = table->rows(), columns = table->columns();
        const int head = std::clamp(table->format().headerRowCount(), 0, rows);
        QTextTableFormat format = table->format();
        QList<QTextLength> widths = format.columnWidthConstraints();
        if (widths.size() != columns)
            widths = QList<QTextLength>(columns, QTextLength());
        bool changed = false;
        for (int c = 0; c < columns; ++c) {
            struct Number {
                QString text;
                QTextTableCell cell;
            };
            std::vector<Number> numbers;
            bool allNumbers = true;
            for (int r = head; r < rows && allNumbers; ++r) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c || cell.columnSpan() > 1)
                    continue;  // a spanning cell (a note across the table) does not count
                if (cell.firstPosition() == cell.lastPosition())
                    continue;  // empty
                std::optional<QString> text = cellText(cell);
                if (!text || (!text->isEmpty() && !isNumber(*text))) {
                    allNumbers = false;
                } else if (!text->isEmpty()) {
                    numbers.push_back({std::move(*text), cell});
                }
            }
            if (!allNumbers || numbers.empty())
                continue;
            auto fontOf = [&](const QTextTableCell& cell) {
                const QTextBlock block = cell.begin().currentBlock();
                return block.isValid() && !block.begin().atEnd()
                           ? block.begin().fragment().charFormat().font().resolve(doc.defaultFont())
                           : doc.defaultFont();
            };
            auto width = [&](const QString& text, const QTextTableCell& cell) {
                return QFontMetricsF(fontOf(cell), layoutDevice()).horizontalAdvance(text) + horizontalInset(table, cell);
            };
            // The widest number by its characters' advances (numbers are not
            // shaped), then measured whole.
            const QFontMetricsF digits(fontOf(numbers.front().cell), layoutDevice());
            QHash<QChar, double> advance;
            const Number* widestNumber = nullptr;
            double widestSum = -1;
            for (const Number& n : numbers) {
                double sum = 0;
                for (const QChar ch : n.text) {
                    auto it = advance.find(ch);
                    if (it == advance.end())
                        it = advance.insert(ch, digits.horizontalAdvance(ch));
                    sum += *it;
                }
                if (sum > widestSum) {
                    widestSum = sum;
                    widestNumber = &n;
                }
            }
            double widest = width(widestNumber->text, widestNumber->cell);
            // The heading ("رقم الطالب") stays on one line.
            for (int r = 0; r < head; ++r) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c || cell.columnSpan() > 1)
                    continue;
                if (const std::optional<QString> text = cellText(cell); text && !text->isEmpty())
                    widest = std::max(widest, width(*text, cell));
            }
            widths[c] = QTextLength(QTextLength::FixedLength, std::ceil(widest) + 1);
            changed = true;
        }
        if (changed) {
            format.setColumnWidthConstraints(widths);
            table->setFormat(format);
        }
    }
}

}  // namespace

QString mirrorRightToLeftTables(const QString& html, bool pageRightToLeft)
{
    return Mirror(pageRightToLeft).run(html);
}

// --- the document ----------------------------------------------------------

ReportDocument::ReportDocument(const QString& html, const PageSetup& page, QString source)
    : m_source(std::move(source)), m_page(page), m_doc(std::make_unique<QTextDocument>())
{
    // Everything is put in place before the document is laid out, and it is
    // laid out once: while the page size is null the layout does nothing.
    m_doc->setUndoRedoEnabled(false);
    m_doc->documentLayout()->setPaintDevice(layoutDevice());
    m_doc->setPageSize(QSizeF(0, 0));
    m_doc->setDocumentMargin(0);
    m_doc->setDefaultFont(QFont(QStringLiteral("Noto Naskh Arabic"), 12));
    QTextOption option = m_doc->defaultTextOption();
    option.setTextDirection(page.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Lines break between words only: a number or a word is never cut.
    option.setWrapMode(QTextOption::WordWrap);
    m_doc->setDefaultTextOption(option);
    // Pictures (the ministry's logo) are found beside the report file.
    if (!m_source.isEmpty())
        m_doc->setBaseUrl(QUrl::fromLocalFile(QFileInfo(m_source).absolutePath() + u'/'));
    m_html = mirrorRightToLeftTables(html, page.rightToLeft);
    m_doc->setHtml(m_html);
    m_title = m_doc->metaInformation(QTextDocument::DocumentTitle).simplified();
    QHash<int, int> breaks;
    {
        QTextCursor edit(m_doc.get());
        edit.beginEditBlock();
        breaks = takePageBreaks(*m_doc);
        closeGridsAtPageBreaks(m_doc->rootFrame());
        fitNumberColumns(*m_doc, m_doc->rootFrame());
        edit.endEditBlock();
    }

    // One long column as wide as the printable width; the pages are bands
    // of it (pages.h).
    const QRectF printable = page.printablePx();
    m_doc->setPageSize(QSizeF(std::max(1.0, printable.width()), kColumnHeight));
    PagingRules rules;
    rules.pageHeight = std::max(1.0, printable.height());
    rules.breaks = std::move(breaks);
    m_pages = planPages(*m_doc, rules);
}

ReportDocument::~ReportDocument() = default;

QString ReportDocument::plainText() const
{
    return m_doc->toPlainText();
}

QString ReportDocument::title() const
{
    if (!m_title.isEmpty())
        return m_title;
    return QFileInfo(m_source).completeBaseName();
}

QString ReportDocument::pdfFileName() const
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x{0000}-\\x{001F}]"));
    QString name = title();
    name.replace(forbidden, QStringLiteral("-"));
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("تقرير");
    return name + QStringLiteral(".pdf");
}

void ReportDocument::paintPage(QPainter& painter, int index, double dpi) const
{
    if (index < 0 || index >= m_pages.size())
        return;
    const QSizeF paper = m_page.paperPx();
    const QRectF printable = m_page.printablePx();
    const double left = printable.left();
    double y = printable.top();
    painter.save();
    painter.scale(dpi / kLayoutDpi, dpi / kLayoutDpi);
    for (const PageBand& band : m_pages.at(index)) {
        if (band.height() <= 0)
            continue;
        painter.save();
        painter.translate(left, y - band.top);
        // The band across the whole paper, so that a table wider than the
        // printable width is not cut at the margin.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(-left, band.top, paper.width(), band.height());
        painter.setClipRect(context.clip, Qt::IntersectClip);
        m_doc->documentLayout()->draw(&painter, context);
        painter.restore();
        y += band.height();
    }

    if (!m_page.footer.isEmpty()) {
        QString footer = m_page.footer;
        footer.replace(QStringLiteral("{page}"), QString::number(index + 1));
        footer.replace(QStringLiteral("{pages}"), QString::number(pageCount()));
        QFont font(QStringLiteral("Noto Naskh Arabic"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setLayoutDirection(m_page.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const double bottom = paper.height() - printable.bottom();
        const QRectF band(left, printable.bottom(), printable.width(), bottom * 0.6);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, footer);
    }
    painter.restore();
}

QImage ReportDocument::pageImage(int index, double dpi) const
{
    const QSizeF paper = m_page.paperPx() * (dpi / kLayoutDpi);
    QImage image(paper.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, index, dpi);
    painter.end();
    return image;
}

void ReportDocument::print(QPrinter& printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(m_page.pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(title());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(ErrorKind::PrintFailed, printer.printerName().isEmpty() ? printer.outputFileName()
                                                                                  : printer.printerName());
    const int count = pageCount();
    int from = 1, to = count;
    if (printer.fromPage() > 0 && printer.toPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(count, printer.toPage());
    }
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.newPage();
        paintPage(painter, page - 1, printer.resolution());
    }
    painter.end();
}

QByteArray ReportDocument::pdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("zanbrod"));
        writer.setResolution(1200);
        writer.setPageLayout(m_page.pageLayout());
        QPainter painter(&writer);
        for (int page = 0; page < pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            paintPage(painter, page, writer.resolution());
        }
        painter.end();
    }
    return buffer.data();
}

void ReportDocument::writePdf(const QString& nativePath) const
{
    if (int cause = 0; !win::writeWholeFile(nativePath, pdf(), nullptr, &cause))
        throw ReportError(ErrorKind::WriteFailed, nativePath, win::ioReason(cause));
}

}  // namespace zan::report
