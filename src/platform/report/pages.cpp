#include "platform/report/pages.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zan::report {

namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

// A place where a page may end and the next one begin.
struct Cut {
    double y = 0;         // the next page starts here
    bool allowed = true;  // by the keep rules
    bool forced = false;  // the report asks for a break here
    int table = -1;       // the next page goes on with this table ...
    int row = -1;         // ... at this row
    double lead = 0;      // shown above y on a page without the table's head:
                          // the line that closes the row before
};

// A table as the pages see it (all its parts, when it was laid out in
// segments).
struct TableRows {
    QList<double> rowTop;  // every row so far, kNone where no cell tells
    QList<double> line;    // the width of the line at each row's foot
    int total = 0;         // rows in all
    int headRows = 0;
    PageBand head;         // empty when the table has no head
};

// What measureTable finds in one table (or one part of one).
struct Measured {
    QList<double> rowTop;
    QList<double> line;
    int headRows = 0;
};

// The vertical room above a cell's content up to where its row begins: its
// padding, its top line (its own, or the table's grid) and half the spacing
// between rows.
double topInset(const QTextTableFormat& t, const QTextTableCellFormat& f)
{
    double inset = f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() : t.cellPadding();
    if (f.hasProperty(QTextFormat::TableCellTopBorderStyle)) {
        if (f.topBorderStyle() != QTextFrameFormat::BorderStyle_None)
            inset += f.topBorder();
    } else if (t.border() > 0 && t.borderStyle() != QTextFrameFormat::BorderStyle_None) {
        inset += t.border();
    }
    return inset + t.cellSpacing() / 2;
}

// The width of the line a cell draws at its foot.
double bottomLine(const QTextTableCellFormat& f)
{
    if (f.hasProperty(QTextFormat::TableCellBottomBorderStyle)
        && f.bottomBorderStyle() != QTextFrameFormat::BorderStyle_None)
        return f.bottomBorder();
    return 0;
}

bool isEmptyBlock(const QTextBlock& block)
{
    return block.length() <= 1;
}

}  // namespace

struct PagePlanner::Impl {
    PagingRules rules;
    QList<Cut> cuts;
    QList<TableRows> tables;
    QHash<qint64, int> tableCuts;  // (table, row) -> cut
    QList<int> starts{-1};         // the cut each page starts at; -1 the top
    double end = 0;                // how far the content added reaches
    bool last = false;

    // The walk's state from one item to the next (and one segment to the next).
    bool keepWithNext = false;  // the item before keeps with this one
    bool afterTable = false;    // the item before is a table
    bool tail = false;          // the items since a table with a head stay with it
    bool breakAfter = false;    // the item before asks for a break after it
    bool first = true;
    int openTable = -1;         // the table that goes on in the next segment
    double paragraphEnd = -kNone;  // where the paragraph right before ends

    double startY(int cut) const { return cut < 0 ? 0.0 : cuts[cut].y; }

    // What a page starting at `cut` shows above its own content.
    double overhead(int cut) const
    {
        if (cut < 0 || cuts[cut].table < 0)
            return 0;
        const TableRows& t = tables[cuts[cut].table];
        const double head = t.head.height() > 0 ? t.head.height() : cuts[cut].lead;
        // A head taller than half a page is not repeated.
        return head < rules.pageHeight / 2 ? head : 0;
    }

    // The cuts a page running from `from` to `limit` may end at: the first
    // break the report asks for, the last cut the rules allow and the last
    // cut at all; -1 where there is none.
    struct Choice {
        int forced = -1, allowed = -1, any = -1;
    };
    Choice cutsWithin(double from, double limit) const
    {
        Choice choice;
        // The cuts are in order: start at the first one past `from`.
        auto it = std::upper_bound(cuts.begin(), cuts.end(), from + 0.01,
                                   [](double y, const Cut& c) { return y < c.y; });
        for (; it != cuts.end(); ++it) {
            const Cut& c = *it;
            if (c.y > limit + 0.01)
                break;
            const int i = int(it - cuts.begin());
            if (c.forced && choice.forced < 0)
                choice.forced = i;
            choice.any = i;
            if (c.allowed)
                choice.allowed = i;
        }
        return choice;
    }

    void plan(bool isLast)
    {
        last = isLast;
        for (;;) {
            const double from = startY(starts.last());
            const double room = rules.pageHeight - overhead(starts.last());
            // Until all content is in, a page is chosen only when content
            // reaches past its foot (every cut it may end at is known).
            if (!last && end <= from + room + 1)
                return;
            const Choice choice = cutsWithin(from, from + room);
            if (choice.forced >= 0) {
                starts.append(choice.forced);
                continue;
            }
            if (end - from <= room + 0.01)
                break;
            const int next = choice.allowed >= 0 ? choice.allowed : choice.any;
            if (next < 0) {
                // Nothing to break at before the page ends: cut there.
                const Cut cut{from + room, false, false, -1, -1, 0};
                auto at = std::upper_bound(cuts.begin(), cuts.end(), cut.y, [](double y, const Cut& c) { return y < c.y; });
                const int index = int(at - cuts.begin());
                cuts.insert(index, cut);
                // Cuts after it moved up by one.
                for (int& s : starts)
                    if (s >= index)
                        ++s;
                for (auto tc = tableCuts.begin(); tc != tableCuts.end(); ++tc)
                    if (tc.value() >= index)
                        ++tc.value();
                starts.append(index);
            } else {
                starts.append(next);
            }
        }
        if (last)
            balanceLastPage();
    }

    // The last page, when it starts inside a table that the page before it
    // also holds, gets about as many of the table's rows as that page.
    void balanceLastPage()
    {
        if (starts.size() < 2 || starts.last() < 0)
            return;
        const Cut& lastCut = cuts[starts.last()];
        if (lastCut.table < 0 || lastCut.row < 0)
            return;
        const TableRows& t = tables[lastCut.table];
        const int before = starts[starts.size() - 2];
        int firstRow = t.headRows;  // the first row of the table on the page before
        if (before >= 0 && cuts[before].table == lastCut.table)
            firstRow = cuts[before].row;
        else if (t.rowTop.value(t.headRows, kNone) < startY(before))
            return;  // the table began earlier still
        const int rowsBefore = lastCut.row - firstRow;
        const int rowsLast = t.total - lastCut.row;
        if (rowsLast * 2 >= rowsBefore)
            return;
        const int target = lastCut.row - (rowsBefore - rowsLast) / 2;
        for (int row = std::max(target, firstRow + 1); row < lastCut.row; ++row) {
            const int cut = tableCuts.value(qint64(lastCut.table) << 32 | row, -1);
            if (cut < 0 || !cuts[cut].allowed)
                continue;
            if (end - cuts[cut].y + overhead(cut) <= rules.pageHeight + 0.01) {
                starts.last() = cut;
                return;
            }
        }
    }

    // The cut's index, -1 when it is out of order (content that floats is
    // no place to break).
    int addCut(const Cut& cut)
    {
        if (!cuts.isEmpty() && cut.y < cuts.last().y)
            return -1;
        cuts.append(cut);
        return int(cuts.size()) - 1;
    }

    void add(const QTextDocument& doc, double offset, const QHash<int, int>& breaks, const SegmentJoin& join)
    {
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        const QTextFrame* root = doc.rootFrame();
        bool firstTable = true;
        int tablesLeft = 0;
        for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it)
            if (qobject_cast<QTextTable*>(it.currentFrame()))
                ++tablesLeft;
        for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                auto* table = qobject_cast<QTextTable*>(frame);
                const bool continues = table && firstTable && join.continuesTable && openTable >= 0;
                const bool goesOn = table && tablesLeft == 1 && join.tableRows >= 0;
                if (table) {
                    firstTable = false;
                    --tablesLeft;
                }
                const QRectF r = layout->frameBoundingRect(frame);
                const int policy = breaks.value(frame->firstPosition());
                if (continues) {
                    addRows(openTable, measureTable(doc, table), offset, false);
                } else {
                    Measured rows;
                    if (table)
                        rows = measureTable(doc, table);
                    // A table whose lines collapse paints its top line and
                    // its first row's shading a little above where its frame
                    // begins: a page that ends before the table ends above
                    // all of it.
                    // (Not above the paragraph right before it, though: its
                    // last line stays whole.)
                    double top = r.top();
                    if (table && !rows.rowTop.isEmpty() && std::isfinite(rows.rowTop[0]))
                        top = std::max(std::min(top, std::floor(rows.rowTop[0] - 0.5)), paragraphEnd - offset);
                    const bool startsSection = table && rows.headRows > 0;
                    const bool forced = breakAfter || (policy & QTextFormat::PageBreak_AlwaysBefore);
                    if (!first)
                        addCut(Cut{offset + top, !keepWithNext && (!tail || startsSection || forced), forced, -1, -1, 0});
                    if (forced || startsSection)
                        tail = false;
                    if (table) {
                        TableRows t;
                        t.headRows = rows.headRows;
                        t.total = goesOn ? join.tableRows : int(rows.rowTop.size());
                        tables.append(t);
                        addRows(int(tables.size()) - 1, rows, offset, true);
                    }
                }
                first = false;
                keepWithNext = false;
                afterTable = table != nullptr;
                paragraphEnd = -kNone;
                if (table && tables[continues ? openTable : int(tables.size()) - 1].headRows > 0)
                    tail = true;
                if (goesOn)
                    openTable = continues ? openTable : int(tables.size()) - 1;
                else if (continues)
                    openTable = -1;
                breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (!block.isValid() || isEmptyBlock(block))
                continue;
            const QRectF r = layout->blockBoundingRect(block);
            if (r.height() <= 0)
                continue;
            const int policy = breaks.value(block.position());
            const bool heading = block.blockFormat().headingLevel() > 0;
            const bool forced = breakAfter || (policy & QTextFormat::PageBreak_AlwaysBefore);
            if (forced || heading)
                tail = false;
            // A heading begins something new: it may start a page even right
            // under a table.
            if (!first)
                addCut(Cut{offset + r.top(), !keepWithNext && (heading || (!afterTable && !tail)), forced, -1, -1, 0});
            first = false;
            paragraphEnd = offset + r.bottom();
            addLines(block, offset + r.top(), !tail);
            keepWithNext = heading;
            afterTable = false;
            breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
        }
        end = std::max(end, offset + layout->documentSize().height());
    }

    // Breaks between the lines of a long paragraph.
    void addLines(const QTextBlock& block, double top, bool allowed)
    {
        const QTextLayout* tl = block.layout();
        const int lines = tl ? tl->lineCount() : 0;
        const int keep = std::max(1, rules.linesTogether);
        for (int i = keep; i <= lines - keep; ++i)
            addCut(Cut{top - tl->boundingRect().top() + tl->lineAt(i).y(), allowed, false, -1, -1, 0});
    }

    // The top of a cell's first paragraph or table: the layout drops the top
    // margin of a cell's first paragraph, so its box begins where the cell's
    // content begins.
    static double placeTop(QAbstractTextDocumentLayout* layout, const QTextBlock& block, QTextFrame* inner)
    {
        if (inner)
            return layout->frameBoundingRect(inner).top();
        return layout->blockBoundingRect(block).top();
    }

    // Where each row of a table begins, and the lines under the rows.
    static Measured measureTable(const QTextDocument& doc, QTextTable* table)
    {
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        Measured t;
        const int rows = table->rows(), columns = table->columns();
        const QTextTableFormat format = table->format();
        t.rowTop = QList<double>(rows, kNone);
        t.line = QList<double>(rows, 0.0);
        // A row begins where its cells' content begins, less the room above
        // it; the tallest cell sits at the top whatever its alignment, so
        // the least of them is the row's top.  Empty cells are asked only
        // when no cell of the row holds text.
        struct Place {
            QTextBlock block;
            QTextFrame* inner = nullptr;
            double inset = 0;
        };
        QList<Place> empty;
        for (int r = 0; r < rows; ++r) {
            empty.clear();
            bool text = false;
            bool found = false;  // a cell aligned to the top told the row's top
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                const int span = cell.rowSpan();
                const QTextTableCellFormat f = cell.format().toTableCellFormat();
                const int lastRow = std::min(r + span - 1, rows - 1);
                t.line[lastRow] = std::max(t.line[lastRow], bottomLine(f));
                if (span > 1)
                    continue;
                if (found)
                    continue;
                const QTextFrame::iterator firstIt = cell.begin();
                if (firstIt.atEnd())
                    continue;
                Place p{firstIt.currentBlock(), firstIt.currentFrame(), topInset(format, f)};
                QTextFrame::iterator second = firstIt;
                if (!p.inner && isEmptyBlock(p.block) && (++second).atEnd()) {
                    empty.append(p);
                    continue;
                }
                text = true;
                t.rowTop[r] = std::min(t.rowTop[r], placeTop(layout, p.block, p.inner) - p.inset);
                // A cell aligned to the top begins where its row begins.
                const QTextCharFormat::VerticalAlignment align = f.verticalAlignment();
                found = align == QTextCharFormat::AlignTop || align == QTextCharFormat::AlignNormal;
            }
            if (!text)
                for (const Place& p : empty)
                    t.rowTop[r] = std::min(t.rowTop[r], placeTop(layout, p.block, p.inner) - p.inset);
        }
        t.headRows = std::clamp(format.headerRowCount(), 0, std::max(0, rows - 1));
        return t;
    }

    // The rows of a table (or of its next part) and the places they may
    // start a page.
    void addRows(int index, const Measured& m, double offset, bool firstPart)
    {
        TableRows& t = tables[index];
        const int from = int(t.rowTop.size());
        for (int r = 0; r < m.rowTop.size(); ++r) {
            t.rowTop.append(std::isfinite(m.rowTop[r]) ? m.rowTop[r] + offset : kNone);
            t.line.append(m.line[r]);
        }
        t.total = std::max(t.total, int(t.rowTop.size()));
        if (firstPart && t.headRows > 0 && std::isfinite(t.rowTop[0]) && std::isfinite(t.rowTop.value(t.headRows, kNone)))
            t.head = PageBand{t.rowTop[0], t.rowTop[t.headRows]};
        // Between body rows; never between the head and the first row.
        const int keep = std::max(1, rules.rowsTogether);
        for (int r = std::max(from, t.headRows + 1); r < t.rowTop.size(); ++r) {
            if (!std::isfinite(t.rowTop[r]))
                continue;
            const bool allowed = r - t.headRows >= keep && t.total - r >= keep;
            const int cut = addCut(Cut{t.rowTop[r], allowed, false, index, r, t.line[r - 1]});
            if (cut >= 0)
                tableCuts.insert(qint64(index) << 32 | r, cut);
        }
    }
};

PagePlanner::PagePlanner(const PagingRules& rules) : d(std::make_unique<Impl>())
{
    d->rules = rules;
    // A page holds something, however small the paper.
    d->rules.pageHeight = std::max(1.0, rules.pageHeight);
}

PagePlanner::~PagePlanner() = default;

void PagePlanner::add(const QTextDocument& document, double offset, const QHash<int, int>& breaks,
                      const SegmentJoin& join)
{
    d->add(document, offset, breaks, join);
}

void PagePlanner::plan(bool last)
{
    d->plan(last);
}

QList<PageBands> PagePlanner::pages() const
{
    QList<PageBands> pages;
    const QList<int>& starts = d->starts;
    const int count = d->last ? int(starts.size()) : int(starts.size()) - 1;
    for (int i = 0; i < count; ++i) {
        const double from = d->startY(starts[i]);
        const double to = i + 1 < starts.size() ? d->cuts[starts[i + 1]].y : d->end;
        PageBands bands;
        if (starts[i] >= 0 && d->cuts[starts[i]].table >= 0) {
            const Cut& c = d->cuts[starts[i]];
            const TableRows& t = d->tables[c.table];
            if (t.head.height() > 0) {
                if (d->overhead(starts[i]) > 0)
                    bands.append(t.head);  // a head taller than half a page is not repeated
            } else {
                bands.append(PageBand{from - c.lead, from});
            }
        }
        bands.append(PageBand{from, std::max(from, to)});
        pages.append(bands);
    }
    return pages;
}

int PagePlanner::settled() const
{
    if (d->last)
        return int(d->starts.size());
    // The page before the last may still give rows to the last one.
    return std::max(0, int(d->starts.size()) - 2);
}

}  // namespace zan::report
