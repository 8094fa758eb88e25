// The page layout behind Word's line questions: the document's blocks laid
// out again by QTextDocument on a page of the same size, margins and fonts.
#include "platform/word/layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace zan::word::layout {

namespace {

// A paint device of 72 dots per inch: one unit of the layout is one point.
QImage pointDevice()
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(2835);
    img.setDotsPerMeterY(2835);
    return img;
}

const QImage& sharedDevice()
{
    static const QImage img = pointDevice();
    return img;
}

// QTextDocument takes lengths in formats (column widths, paddings, borders)
// in pixels of the screen's resolution and scales them to the paint device;
// page sizes and fonts it takes as they are.  The factor that turns points
// into such lengths is measured once on a one-cell table.
double formatLength(double points)
{
    static const double scale = [] {
        QImage device = pointDevice();
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&device);
        doc.setDocumentMargin(0);
        doc.setPageSize(QSizeF(1000, 1000));
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(0);
        tf.setCellSpacing(0);
        tf.setMargin(0);
        tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 300)});
        QTextCursor cur(&doc);
        QTextTable* t = cur.insertTable(1, 1, tf);
        t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("x"));
        const double w = doc.documentLayout()->blockBoundingRect(t->cellAt(0, 0).firstCursorPosition().block()).width();
        return w > 1 ? 300 / w : 1.0;
    }();
    return points * scale;
}

double textWidth(const Paragraph& p, const QString& documentFont)
{
    const bool fonts = QGuiApplication::instance() != nullptr;
    double widest = 0, line = 0;
    int pos = 0;
    for (const TextRun& r : p.runs) {
        const QStringList parts = p.text.mid(pos, r.length).split(QLatin1Char('\v'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                widest = std::max(widest, line);
                line = 0;
            }
            const QString& s = parts[i];
            if (s.isEmpty())
                continue;
            const bool rtl = hasRightToLeft(s);
            if (fonts) {
                const QFontMetricsF fm(fontFor(r.format, documentFont, rtl), &sharedDevice());
                line += fm.horizontalAdvance(s);
            } else {
                line += s.size() * (rtl ? r.format.sizeBi : r.format.latinSize()) * 0.55;
            }
        }
        pos += r.length;
    }
    return std::max(widest, line);
}

Qt::Alignment qtAlignment(ParagraphAlignment a)
{
    switch (a) {
    case ParagraphAlignment::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case ParagraphAlignment::Center:
        return Qt::AlignHCenter;
    case ParagraphAlignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case ParagraphAlignment::Justify:
        return Qt::AlignJustify;
    }
    return Qt::AlignRight | Qt::AlignAbsolute;
}

}  // namespace

bool hasRightToLeft(const QString& text)
{
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

QFont fontFor(const CharFormat& f, const QString& documentFont, bool rightToLeft)
{
    QFont font(f.name.isEmpty() ? documentFont : f.name);
    font.setPointSizeF(rightToLeft ? f.sizeBi : f.latinSize());
    font.setBold(rightToLeft ? f.boldBi : f.latinBold());
    return font;
}

std::vector<double> columnWidths(const TableData& table, const DocumentData& doc)
{
    const PageSetupData& pg = doc.page;
    const double avail = std::max(36.0, pg.pageWidth - pg.leftMargin - pg.rightMargin);
    const int n = table.columnCount();
    std::vector<double> w(size_t(n), 0);
    std::vector<int> fitted;
    double others = 0;
    const double narrowest = 2 * CellMargin + 6;
    for (int c = 0; c < n; ++c) {
        const Column& col = table.columns[size_t(c)];
        switch (col.mode) {
        case ColumnWidth::Fixed:
            w[size_t(c)] = col.width;
            others += col.width;
            break;
        case ColumnWidth::Default:
            w[size_t(c)] = avail / n;
            others += avail / n;
            break;
        case ColumnWidth::AutoFit: {
            double widest = 0;
            for (const auto& r : table.rows)
                widest = std::max(widest, textWidth(*r->cells[size_t(c)].paragraph, doc.fontName));
            w[size_t(c)] = std::max(narrowest, std::ceil(widest + 2 * CellMargin + 1));
            fitted.push_back(c);
            break;
        }
        }
    }
    double fittedSum = 0;
    for (int c : fitted)
        fittedSum += w[size_t(c)];
    const double budget = avail - others;
    if (fitted.empty() || fittedSum <= budget)
        return w;
    // Too wide for the page: the widest columns give way first, down to an
    // equal share of what is left.
    if (budget <= narrowest * double(fitted.size())) {
        for (int c : fitted)
            w[size_t(c)] = narrowest;
        return w;
    }
    std::vector<int> order = fitted;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return w[size_t(a)] < w[size_t(b)]; });
    double remaining = budget;
    for (size_t k = 0; k < order.size(); ++k) {
        const double share = remaining / double(order.size() - k);
        if (w[size_t(order[k])] <= share) {
            remaining -= w[size_t(order[k])];
            continue;
        }
        for (size_t j = k; j < order.size(); ++j)
            w[size_t(order[j])] = std::floor(share);
        break;
    }
    return w;
}

// ---------------------------------------------------------------- page layout

struct PageLayout::Impl {
    QImage device = pointDevice();
    QTextDocument doc;
    const DocumentData* data = nullptr;
    double pageHeight = 1;

    struct Segment {
        const Paragraph* para;
        int modelOffset;
        int qtPos;
        int length;
    };
    std::vector<Segment> segments;                     // in the order of qtPos
    QHash<const Paragraph*, std::vector<int>> ofPara;  // segment indexes

    struct Cluster {
        double top;
        int page;      // 0-based
        int firstPos;  // qt position of its first line
    };
    std::vector<Cluster> clusters;
    std::vector<int> firstClusterOfPage;

    QTextCharFormat charFormat(const CharFormat& f, bool rtl) const
    {
        QTextCharFormat cf;
        cf.setFont(fontFor(f, data->fontName, rtl));
        return cf;
    }

    void addParagraph(QTextCursor& cur, const Paragraph& p, int from, bool& blockFree)
    {
        bool breakBefore = false;
        int pieceStart = from;
        const int size = int(p.text.size());
        for (int k = from; k <= size; ++k) {
            if (k < size && p.text[k] != QLatin1Char('\f'))
                continue;
            const bool last = k == size;
            if (last || k > pieceStart) {
                QTextBlockFormat bf;
                bf.setLayoutDirection(p.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
                bf.setAlignment(qtAlignment(p.alignment));
                if (breakBefore)
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                const QTextCharFormat mark = charFormat(p.mark, true);
                if (blockFree) {
                    cur.setBlockFormat(bf);
                    cur.setBlockCharFormat(mark);
                    blockFree = false;
                } else {
                    cur.insertBlock(bf, mark);
                }
                ofPara[&p].push_back(int(segments.size()));
                segments.push_back(Segment{&p, pieceStart, cur.position(), k - pieceStart});
                int pos = 0;
                for (const TextRun& r : p.runs) {
                    const int a = std::max(pos, pieceStart), b = std::min(pos + r.length, k);
                    if (a < b) {
                        QString s = p.text.mid(a, b - a);
                        s.replace(QLatin1Char('\v'), QChar::LineSeparator);
                        cur.insertText(s, charFormat(r.format, hasRightToLeft(s)));
                    }
                    pos += r.length;
                }
            }
            breakBefore = true;
            pieceStart = k + 1;
        }
    }

    void addTable(QTextCursor& cur, const TableData& t)
    {
        const std::vector<double> widths = columnWidths(t, *data);
        QTextTableFormat tf;
        tf.setBorder(formatLength(0.5));
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        tf.setCellPadding(0);
        tf.setMargin(0);
        tf.setLayoutDirection(t.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        tf.setAlignment(t.rowAlignment == RowAlignment::Center ? Qt::AlignHCenter
                        : t.rowAlignment == RowAlignment::Right ? (Qt::AlignRight | Qt::AlignAbsolute)
                                                                 : (Qt::AlignLeft | Qt::AlignAbsolute));
        QList<QTextLength> constraints;
        for (double w : widths)
            constraints << QTextLength(QTextLength::FixedLength, formatLength(w));
        tf.setColumnWidthConstraints(constraints);
        QTextTable* table = cur.insertTable(t.rowCount(), t.columnCount(), tf);
        for (int r = 0; r < t.rowCount(); ++r) {
            for (int c = 0; c < t.columnCount(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setLeftPadding(formatLength(CellMargin));
                cf.setRightPadding(formatLength(CellMargin));
                cf.setTopPadding(0);
                cf.setBottomPadding(0);
                cell.setFormat(cf);
                QTextCursor cc = cell.firstCursorPosition();
                bool free = true;
                addParagraph(cc, *t.cell(r, c).paragraph, 0, free);
            }
        }
        cur.movePosition(QTextCursor::End);
    }

    int clusterOfPosition(int qtPos) const
    {
        const QTextBlock b = doc.findBlock(qtPos);
        if (!b.isValid() || clusters.empty())
            return 0;
        const QTextLayout* tl = b.layout();
        QTextLine line = tl->lineForTextPosition(qtPos - b.position());
        if (!line.isValid())
            line = tl->lineCount() > 0 ? tl->lineAt(tl->lineCount() - 1) : QTextLine();
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        const double top = r.top() - tl->boundingRect().top() + (line.isValid() ? line.y() : 0);
        int best = 0;
        for (size_t i = 0; i < clusters.size(); ++i)
            if (clusters[i].top <= top + 1.0)
                best = int(i);
        return best;
    }
};

PageLayout::PageLayout(const DocumentData& data, int fromBlock, int skip) : d(std::make_unique<Impl>())
{
    d->data = &data;
    d->doc.documentLayout()->setPaintDevice(&d->device);
    d->doc.setDocumentMargin(0);
    QFont base(data.fontName);
    base.setPointSizeF(12);
    d->doc.setDefaultFont(base);
    const PageSetupData& pg = data.page;
    const double w = std::max(36.0, pg.pageWidth - pg.leftMargin - pg.rightMargin);
    const double h = std::max(36.0, pg.pageHeight - pg.topMargin - pg.bottomMargin);
    d->doc.setPageSize(QSizeF(w, h));
    d->pageHeight = h;

    QTextCursor cur(&d->doc);
    cur.beginEditBlock();  // one layout at the end, not one per insertion
    bool blockFree = true;
    for (size_t i = size_t(std::max(0, fromBlock)); i < data.blocks.size(); ++i) {
        const Block& b = data.blocks[i];
        if (b.paragraph) {
            d->addParagraph(cur, *b.paragraph, int(i) == fromBlock ? skip : 0, blockFree);
        } else {
            d->addTable(cur, *b.table);
            blockFree = true;
        }
    }
    // QTextDocument leaves an empty last block after a table out of its
    // layout; Word's paragraph there is a line like any other.
    cur.movePosition(QTextCursor::End);
    if (cur.block().length() == 1)
        cur.insertText(QString(QChar(0x200B)), cur.blockCharFormat());
    cur.endEditBlock();

    // Every laid-out line, gathered into the document's lines: lines of the
    // cells of one table row stand at the same height and count once.
    QAbstractTextDocumentLayout* lay = d->doc.documentLayout();
    lay->documentSize();
    struct Line {
        double top;
        int pos;
    };
    std::vector<Line> lines;
    for (QTextBlock b = d->doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* tl = b.layout();
        const QRectF r = lay->blockBoundingRect(b);
        const double base = r.top() - tl->boundingRect().top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine ln = tl->lineAt(i);
            lines.push_back(Line{base + ln.y(), b.position() + ln.textStart()});
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.top < b.top || (a.top == b.top && a.pos < b.pos);
    });
    for (const Line& l : lines) {
        if (d->clusters.empty() || l.top > d->clusters.back().top + 1.0) {
            const int page = int(std::floor((l.top + 0.01) / d->pageHeight));
            d->clusters.push_back(Impl::Cluster{l.top, page, l.pos});
            while (int(d->firstClusterOfPage.size()) <= page)
                d->firstClusterOfPage.push_back(int(d->clusters.size()) - 1);
        } else {
            d->clusters.back().firstPos = std::min(d->clusters.back().firstPos, l.pos);
        }
    }
}

PageLayout::~PageLayout() = default;

LineInfo PageLayout::lineOf(const Paragraph* para, int offset) const
{
    const auto it = d->ofPara.constFind(para);
    if (it == d->ofPara.constEnd() || d->clusters.empty())
        return {};
    const Impl::Segment* seg = &d->segments[size_t(it->front())];
    for (int i : *it)
        if (d->segments[size_t(i)].modelOffset <= offset)
            seg = &d->segments[size_t(i)];
    const int qtPos = seg->qtPos + std::clamp(offset - seg->modelOffset, 0, seg->length);
    const int c = d->clusterOfPosition(qtPos);
    const int page = d->clusters[size_t(c)].page;
    return LineInfo{page + 1, c - d->firstClusterOfPage[size_t(page)] + 1, c + 1};
}

std::pair<const Paragraph*, int> PageLayout::startOfLine(int absoluteLine) const
{
    if (d->clusters.empty() || d->segments.empty())
        return {nullptr, 0};
    const int c = std::clamp(absoluteLine, 1, int(d->clusters.size())) - 1;
    const int pos = d->clusters[size_t(c)].firstPos;
    const Impl::Segment* seg = &d->segments.front();
    for (const Impl::Segment& s : d->segments)
        if (s.qtPos <= pos)
            seg = &s;
    return {seg->para, seg->modelOffset + std::clamp(pos - seg->qtPos, 0, seg->length)};
}

int PageLayout::lineCount() const
{
    return int(d->clusters.size());
}

int PageLayout::pageCount() const
{
    return d->clusters.empty() ? 1 : d->clusters.back().page + 1;
}

}  // namespace zan::word::layout
