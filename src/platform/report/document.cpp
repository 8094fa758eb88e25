#include "platform/report/document.h"

#include "platform/report/error.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include <vector>

namespace zan::report {

namespace {

constexpr double kLayoutDpi = 96.0;  // CSS pixels

double mmToPx(double mm)
{
    return mm / 25.4 * kLayoutDpi;
}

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

Edge cellEdge(const QTextTable* table, const QTextTableCell& cell, Side side)
{
    Edge e;
    if (!cell.isValid())
        return e;
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    using P = QTextFormat::Property;
    static const P styles[] = {P::TableCellTopBorderStyle, P::TableCellRightBorderStyle, P::TableCellBottomBorderStyle,
                               P::TableCellLeftBorderStyle};
    static const P widths[] = {P::TableCellTopBorder, P::TableCellRightBorder, P::TableCellBottomBorder,
                               P::TableCellLeftBorder};
    static const P brushes[] = {P::TableCellTopBorderBrush, P::TableCellRightBorderBrush, P::TableCellBottomBorderBrush,
                                P::TableCellLeftBorderBrush};
    const int i = int(side);
    if (f.hasProperty(styles[i])) {
        e.style = QTextFrameFormat::BorderStyle(f.intProperty(styles[i]));
        e.width = f.hasProperty(widths[i]) ? f.doubleProperty(widths[i]) : 3;
        e.brush = f.brushProperty(brushes[i]);
    } else if (table->format().border() > 0) {
        // The table's grid: one pixel inside, the table's border outside.
        const bool outer = (side == Side::Top && cell.row() == 0) || (side == Side::Left && cell.column() == 0)
                           || (side == Side::Bottom && cell.row() + cell.rowSpan() >= table->rows())
                           || (side == Side::Right && cell.column() + cell.columnSpan() >= table->columns());
        e.width = outer ? qMax(1.0, table->format().border()) : 1.0;
        e.style = QTextFrameFormat::BorderStyle_Solid;
        e.brush = table->format().borderBrush();
    }
    if (e.brush.style() == Qt::NoBrush)
        e.brush = Qt::black;
    return e;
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
    struct Planned {
        QTextTableCell cell;
        QTextTableCellFormat format;
    };
    std::vector<Planned> plan;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;  // a spanned place
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            const int below = r + cell.rowSpan();
            const int after = c + cell.columnSpan();
            setEdge(f, Side::Top, r == 0 ? cellEdge(table, cell, Side::Top) : Edge());
            setEdge(f, Side::Right, after >= columns ? cellEdge(table, cell, Side::Right) : Edge());
            setEdge(f, Side::Bottom,
                    wider(cellEdge(table, cell, Side::Bottom),
                          below < rows ? cellEdge(table, table->cellAt(below, c), Side::Top) : Edge()));
            setEdge(f, Side::Left, wider(cellEdge(table, cell, Side::Left),
                                         c > 0 ? cellEdge(table, table->cellAt(r, c - 1), Side::Right) : Edge()));
            plan.push_back({cell, f});
        }
    }
    for (Planned& p : plan)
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

}  // namespace

QString mirrorRightToLeftTables(const QString& html, bool pageRightToLeft)
{
    return Mirror(pageRightToLeft).run(html);
}

// --- the document ----------------------------------------------------------

ReportDocument::ReportDocument(const QString& html, const PageSetup& page, QString source)
    : m_source(std::move(source)), m_page(page), m_doc(std::make_unique<QTextDocument>())
{
    m_doc->setUndoRedoEnabled(false);
    m_doc->documentLayout()->setPaintDevice(layoutDevice());
    m_doc->setDefaultFont(QFont(QStringLiteral("Noto Naskh Arabic"), 12));
    QTextOption option = m_doc->defaultTextOption();
    option.setTextDirection(page.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    m_doc->setDefaultTextOption(option);
    // Pictures (the ministry's logo) are found beside the report file.
    if (!m_source.isEmpty())
        m_doc->setBaseUrl(QUrl::fromLocalFile(QFileInfo(m_source).absolutePath() + u'/'));
    m_doc->setHtml(mirrorRightToLeftTables(html, page.rightToLeft));
    {
        // One edit, so that the layout is not redone after every cell.
        QTextCursor edit(m_doc.get());
        edit.beginEditBlock();
        closeGridsAtPageBreaks(m_doc->rootFrame());
        edit.endEditBlock();
    }

    const QSizeF paper = page.pageLayout().fullRectPoints().size() / 72.0 * kLayoutDpi;
    m_doc->setPageSize(paper);
    QTextFrameFormat root = m_doc->rootFrame()->frameFormat();
    root.setLeftMargin(mmToPx(page.marginsMm.left()));
    root.setTopMargin(mmToPx(page.marginsMm.top()));
    root.setRightMargin(mmToPx(page.marginsMm.right()));
    root.setBottomMargin(mmToPx(page.marginsMm.bottom()));
    m_doc->rootFrame()->setFrameFormat(root);
}

ReportDocument::~ReportDocument() = default;

int ReportDocument::pageCount() const
{
    return m_doc->pageCount();
}

QString ReportDocument::plainText() const
{
    return m_doc->toPlainText();
}

void ReportDocument::paintPage(QPainter& painter, int index, double dpi) const
{
    const QSizeF size = m_doc->pageSize();
    painter.save();
    painter.scale(dpi / kLayoutDpi, dpi / kLayoutDpi);
    painter.save();
    painter.translate(0, -index * size.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, index * size.height()), size);
    painter.setClipRect(context.clip);
    m_doc->documentLayout()->draw(&painter, context);
    painter.restore();

    if (!m_page.footer.isEmpty()) {
        QString footer = m_page.footer;
        footer.replace(QStringLiteral("{page}"), QString::number(index + 1));
        footer.replace(QStringLiteral("{pages}"), QString::number(pageCount()));
        QFont font(QStringLiteral("Noto Naskh Arabic"));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setLayoutDirection(m_page.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const double bottom = mmToPx(m_page.marginsMm.bottom());
        const QRectF band(mmToPx(m_page.marginsMm.left()), size.height() - bottom,
                          size.width() - mmToPx(m_page.marginsMm.left()) - mmToPx(m_page.marginsMm.right()),
                          bottom * 0.6);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, footer);
    }
    painter.restore();
}

void ReportDocument::print(QPrinter& printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(m_page.pageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(m_source);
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

void ReportDocument::writePdf(const QString& nativePath) const
{
    QSaveFile file(nativePath);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(ErrorKind::WriteFailed, nativePath);
    {
        QPdfWriter writer(&file);
        writer.setTitle(m_source);
        writer.setCreator(QStringLiteral("zanbrod"));
        writer.setResolution(1200);
        writer.setPageLayout(m_page.pageLayout());
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            throw ReportError(ErrorKind::WriteFailed, nativePath);
        }
        for (int page = 0; page < pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            paintPage(painter, page, writer.resolution());
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(ErrorKind::WriteFailed, nativePath);
}

}  // namespace zan::report
