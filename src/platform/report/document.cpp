#include "platform/report/document.h"

#include "platform/report/error.h"
#include "platform/report/segments.h"
#include "platform/report/tables.h"
#include "platform/win/files.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QFont>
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
#include <map>
#include <optional>
#include <vector>

namespace zan::report {

namespace {

using tables::kLayoutDpi;

// The height of the one long column the report is laid out in: far more
// than any report needs (a hundred thousand rows), within what the layout's
// fixed-point numbers hold.
constexpr double kColumnHeight = 4.0e6;

// Rows of a table in one segment of a long report: about a page and a half
// of a names list, laid out in a hundredth of a second or two.
int& segmentRows()
{
    static int rows = 40;
    return rows;
}

// --- breaks the report asks for ---------------------------------------------

// The page breaks the report asks for ("page-break-before: always" and
// "page-break-after: always"), by the position where their paragraph or
// table begins.  They are taken off the document, which is laid out as one
// long column, and kept for the pages (and on the format, under
// ReportDocument::AskedPageBreak, for who reads the pages back).
QHash<int, int> takePageBreaks(QTextDocument& doc)
{
    QHash<int, int> breaks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            continue;
        breaks.insert(b.position(), int(f.pageBreakPolicy()));
        f.setProperty(ReportDocument::AskedPageBreak, int(f.pageBreakPolicy()));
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
            f.setProperty(ReportDocument::AskedPageBreak, int(f.pageBreakPolicy()));
            f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            child->setFrameFormat(f);
        }
    };
    frames(doc.rootFrame());
    return breaks;
}


// Tables inside cells close their grids too; the top-level ones are closed
// with what they continue known.
void closeNestedGrids(QTextFrame* frame, bool top = true)
{
    for (QTextFrame* child : frame->childFrames()) {
        closeNestedGrids(child, false);
        if (auto* table = qobject_cast<QTextTable*>(child); table && !top)
            tables::closeGrid(table);
    }
}

}  // namespace

// --- the document ----------------------------------------------------------

// One segment of the report: a page of HTML of its own, laid out on asking.
struct ReportDocument::Part {
    Segment segment;
    std::unique_ptr<QTextDocument> doc;  // once laid out
    double offset = 0;  // where it stands in the long column
    double height = 0;
};

struct ReportDocument::State {
    Segments split;
    std::vector<Part> parts;
    int prepared = 0;  // parts laid out, in order
    std::map<int, tables::ColumnNeeds::Plan> splitPlans;  // the columns of each table cut into parts
    std::unique_ptr<PagePlanner> planner;
    QList<PageBands> pages;
    QString title;
    bool complete = false;
};

void ReportDocument::setSegmentRows(int rows)
{
    segmentRows() = rows;
}

ReportDocument::ReportDocument(const QString& html, const PageSetup& page, QString source)
    : m_source(std::move(source)), m_page(page), d(std::make_unique<State>())
{
    m_html = mirrorRightToLeftTables(html, page.rightToLeft);
    const int rows = segmentRows();
    if (rows > 0) {
        // A table is cut only where its parts join without a seam: a grid
        // of lines that each cell draws (tables.h), or no lines at all.
        auto seamless = [](const QString& sample) {
            QTextDocument probe;
            probe.setHtml(sample);
            const QList<QTextTable*> top = tables::topTables(probe);
            if (top.isEmpty())
                return false;
            const QTextTableFormat f = top.first()->format();
            return f.padding() == 0 && (f.borderCollapse() || (f.border() == 0 && f.cellSpacing() == 0));
        };
        d->split = splitIntoSegments(m_html, rows, seamless);
    } else {
        d->split.parts.append({m_html, -1, -1});
    }
    for (Segment& s : d->split.parts) {
        Part p;
        p.segment = std::move(s);
        d->parts.push_back(std::move(p));
    }
    d->split.parts.clear();
    PagingRules rules;
    rules.pageHeight = page.printablePx().height();
    d->planner = std::make_unique<PagePlanner>(rules);
    ensurePages(1);
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::prepare(int index) const
{
    Part& part = d->parts[std::size_t(index)];
    const Segment& seg = part.segment;
    const QRectF printable = m_page.printablePx();

    // Everything is put in place before the document is laid out, and it is
    // laid out once: while the page size is null the layout does nothing.
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->documentLayout()->setPaintDevice(tables::layoutDevice());
    doc->setPageSize(QSizeF(0, 0));
    doc->setDocumentMargin(0);
    doc->setDefaultFont(QFont(QStringLiteral("Noto Naskh Arabic"), 12));
    QTextOption option = doc->defaultTextOption();
    option.setTextDirection(m_page.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Lines break between words only: a number or a word is never cut.
    option.setWrapMode(QTextOption::WordWrap);
    doc->setDefaultTextOption(option);
    // Pictures (the ministry's logo) are found beside the report file.
    if (!m_source.isEmpty())
        doc->setBaseUrl(QUrl::fromLocalFile(QFileInfo(m_source).absolutePath() + u'/'));
    doc->setHtml(seg.html);
    if (index == 0)
        d->title = doc->metaInformation(QTextDocument::DocumentTitle).simplified();
    QHash<int, int> breaks;
    QList<QTextTable*> top;  // the edits below change formats, never which tables there are
    {
        QTextCursor edit(doc.get());
        edit.beginEditBlock();
        breaks = takePageBreaks(*doc);
        closeNestedGrids(doc->rootFrame());
        top = tables::topTables(*doc);
        for (int k = 0; k < top.size(); ++k) {
            QTextTable* table = top[k];
            const bool continues = k == 0 && seg.continued >= 0;
            const bool goesOn = k == top.size() - 1 && seg.continuing >= 0;
            tables::closeGrid(table, continues, goesOn);
            const int split = continues ? seg.continued : goesOn ? seg.continuing : -1;
            auto known = d->splitPlans.find(split);
            if (split >= 0 && known != d->splitPlans.end()) {
                tables::applyPlan(table, known->second);
                continue;
            }
            tables::ColumnNeeds needs;
            needs.addTable(*doc, table);
            if (split >= 0)
                needs.addRows(d->split.tables[split].laterRows);
            bool shrinkToFit = false;
            const double room = tables::columnRoom(table, printable.width(), &shrinkToFit);
            const tables::ColumnNeeds::Plan plan = needs.plan(table->format().columnWidthConstraints(), room, shrinkToFit);
            if (split >= 0)
                d->splitPlans[split] = plan;
            tables::applyPlan(table, plan);
        }
        edit.endEditBlock();
    }

    // One long column as wide as the printable width; the pages are bands
    // of it (pages.h).
    doc->setPageSize(QSizeF(std::max(1.0, printable.width()), kColumnHeight));
    tables::fitCellHeights(*doc, tables::cellHeights(seg.html));
    part.height = doc->documentLayout()->documentSize().height();

    // A table's next part stands right under its part before, as its rows
    // would stand in the whole table.  The part before ends its segment,
    // so the segment's height is where that table's frame ends.
    if (index > 0) {
        const Part& before = d->parts[std::size_t(index) - 1];
        part.offset = before.offset + before.height;
        if (seg.continued >= 0) {
            const QList<QTextTable*> previous = tables::topTables(*before.doc);
            if (!previous.isEmpty() && !top.isEmpty()) {
                // Between two rows of one table: the cells' lines and the
                // spacing; below a table's last row also its padding, lines,
                // spacing and margin; above its first row the same.
                const QTextTableFormat a = previous.last()->format(), b = top.first()->format();
                const double nextRow = before.offset + before.height - 2 * a.padding() - a.bottomMargin();
                const double firstRow = b.topMargin() + 2 * b.border() + b.padding() + b.cellSpacing();
                part.offset = nextRow - firstRow;
            }
        }
    }
    part.doc = std::move(doc);
    ++d->prepared;

    SegmentJoin join;
    join.continuesTable = seg.continued >= 0;
    join.tableRows = seg.continuing >= 0 ? d->split.tables[seg.continuing].rows : -1;
    d->planner->add(*part.doc, part.offset, breaks, join);
    const bool last = d->prepared == int(d->parts.size());
    d->planner->plan(last);
    d->pages = d->planner->pages();
    d->complete = last;
}

bool ReportDocument::layOutMore() const
{
    if (d->prepared < int(d->parts.size()))
        prepare(d->prepared);
    return d->prepared < int(d->parts.size());
}

void ReportDocument::ensurePages(int count) const
{
    while (!d->complete && d->planner->settled() < count)
        layOutMore();
}

bool ReportDocument::complete() const
{
    return d->complete;
}

int ReportDocument::pagesReady() const
{
    return std::min(int(d->pages.size()), d->planner->settled());
}

int ReportDocument::pageCount() const
{
    while (layOutMore()) {
    }
    return int(d->pages.size());
}

const QList<PageBands>& ReportDocument::pageBands() const
{
    pageCount();
    return d->pages;
}

const QTextDocument& ReportDocument::document() const
{
    return segment(0);
}

int ReportDocument::segmentCount() const
{
    return int(d->parts.size());
}

const QTextDocument& ReportDocument::segment(int index) const
{
    while (d->prepared <= index && layOutMore()) {
    }
    return *d->parts[std::size_t(index)].doc;
}

bool ReportDocument::segmentContinuesTable(int index) const
{
    return d->parts[std::size_t(index)].segment.continued >= 0;
}

double ReportDocument::segmentOffset(int index) const
{
    segment(index);
    return d->parts[std::size_t(index)].offset;
}

QString ReportDocument::plainText() const
{
    pageCount();
    QStringList texts;
    for (const Part& p : d->parts)
        texts.append(p.doc->toPlainText());
    return texts.join(u'\n');
}

QString ReportDocument::title() const
{
    if (!d->title.isEmpty())
        return d->title;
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
    ensurePages(index + 1);
    if (index < 0 || index >= d->pages.size())
        return;
    const QSizeF paper = m_page.paperPx();
    const QRectF printable = m_page.printablePx();
    const double left = printable.left();
    double y = printable.top();
    painter.save();
    painter.scale(dpi / kLayoutDpi, dpi / kLayoutDpi);
    for (const PageBand& band : d->pages.at(index)) {
        if (band.height() <= 0)
            continue;
        // Every segment the band reaches.
        for (int i = 0; i < d->prepared; ++i) {
            const Part& part = d->parts[std::size_t(i)];
            if (part.offset >= band.bottom || part.offset + part.height <= band.top)
                continue;
            painter.save();
            painter.translate(left, y - band.top + part.offset);
            // The band across the whole paper, so that a table wider than
            // the printable width is not cut at the margin.
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(-left, band.top - part.offset, paper.width(), band.height());
            painter.setClipRect(context.clip, Qt::IntersectClip);
            part.doc->documentLayout()->draw(&painter, context);
            painter.restore();
        }
        y += band.height();
    }

    if (!m_page.footer.isEmpty()) {
        QString footer = m_page.footer;
        footer.replace(QStringLiteral("{page}"), QString::number(index + 1));
        footer.replace(QStringLiteral("{pages}"), d->complete ? QString::number(d->pages.size()) : QStringLiteral("…"));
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
