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

// A table as the pages see it.
struct TableRows {
    QList<double> rowTop;  // every row, kNone where no cell tells
    int headRows = 0;
    PageBand head;         // empty when the table has no head
    int rows() const { return int(rowTop.size()); }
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

class Planner {
public:
    Planner(const QTextDocument& document, const PagingRules& rules)
        : m_doc(document), m_layout(document.documentLayout()), m_rules(rules)
    {
    }

    QList<PageBands> plan()
    {
        walk();
        const double end = m_layout->documentSize().height();
        QList<int> starts{-1};  // the cut each page starts at; -1 the document's top
        for (;;) {
            const double from = startY(starts.last());
            const double room = m_rules.pageHeight - overhead(starts.last());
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
                m_cuts.append(Cut{from + room, false, false, -1, -1, 0});
                starts.append(int(m_cuts.size()) - 1);
            } else {
                starts.append(next);
            }
        }
        balanceLastPage(starts, end);

        QList<PageBands> pages;
        for (int i = 0; i < starts.size(); ++i) {
            const double from = startY(starts[i]);
            const double to = i + 1 < starts.size() ? m_cuts[starts[i + 1]].y : end;
            PageBands bands;
            if (starts[i] >= 0 && m_cuts[starts[i]].table >= 0) {
                const Cut& c = m_cuts[starts[i]];
                const TableRows& t = m_tables[c.table];
                if (t.head.height() > 0)
                    bands.append(t.head);
                else
                    bands.append(PageBand{from - c.lead, from});
            }
            bands.append(PageBand{from, std::max(from, to)});
            pages.append(bands);
        }
        return pages;
    }

private:
    double startY(int cut) const { return cut < 0 ? 0.0 : m_cuts[cut].y; }

    // What a page starting at `cut` shows above its own content.
    double overhead(int cut) const
    {
        if (cut < 0 || m_cuts[cut].table < 0)
            return 0;
        const TableRows& t = m_tables[m_cuts[cut].table];
        const double head = t.head.height() > 0 ? t.head.height() : m_cuts[cut].lead;
        // A head taller than half a page is not repeated.
        return head < m_rules.pageHeight / 2 ? head : 0;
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
        for (int i = 0; i < m_cuts.size(); ++i) {
            const Cut& c = m_cuts[i];
            if (c.y <= from + 0.01)
                continue;
            if (c.y > limit + 0.01)
                break;
            if (c.forced && choice.forced < 0)
                choice.forced = i;
            choice.any = i;
            if (c.allowed)
                choice.allowed = i;
        }
        return choice;
    }

    // The last page, when it starts inside a table that the page before it
    // also holds, gets about as many of the table's rows as that page.
    void balanceLastPage(QList<int>& starts, double end) const
    {
        if (starts.size() < 2 || starts.last() < 0)
            return;
        const Cut& last = m_cuts[starts.last()];
        if (last.table < 0 || last.row < 0)
            return;
        const TableRows& t = m_tables[last.table];
        const int before = starts[starts.size() - 2];
        int firstRow = t.headRows;  // the first row of the table on the page before
        if (before >= 0 && m_cuts[before].table == last.table)
            firstRow = m_cuts[before].row;
        else if (t.rowTop.value(t.headRows, kNone) < startY(before))
            return;  // the table began earlier still
        const int rowsBefore = last.row - firstRow;
        const int rowsLast = t.rows() - last.row;
        if (rowsLast * 2 >= rowsBefore)
            return;
        const int target = last.row - (rowsBefore - rowsLast) / 2;
        for (int row = std::max(target, firstRow + 1); row < last.row; ++row) {
            const int cut = m_tableCuts.value(qint64(last.table) << 32 | row, -1);
            if (cut < 0 || !m_cuts[cut].allowed)
                continue;
            if (end - m_cuts[cut].y + overhead(cut) <= m_rules.pageHeight + 0.01) {
                starts.last() = cut;
                return;
            }
        }
    }

    // The cut's index, -1 when it is out of order (content that floats is
    // no place to break).
    int addCut(const Cut& cut)
    {
        if (!m_cuts.isEmpty() && cut.y < m_cuts.last().y)
            return -1;
        m_cuts.append(cut);
        return int(m_cuts.size()) - 1;
    }

    void walk()
    {
        bool keepWithNext = false;  // the item before keeps with this one
        bool afterTable = false;    // the item before is a table
        bool breakAfter = false;    // the item before asks for a break after it
        bool first = true;
        const QTextFrame* root = m_doc.rootFrame();
        for (QTextFrame::iterator it = root->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                const QRectF r = m_layout->frameBoundingRect(frame);
                const int policy = m_rules.breaks.value(frame->firstPosition());
                if (!first)
                    addCut(Cut{r.top(), !keepWithNext, breakAfter || (policy & QTextFormat::PageBreak_AlwaysBefore), -1, -1,
                               0});
                first = false;
                if (auto* table = qobject_cast<QTextTable*>(frame))
                    addTable(table);
                keepWithNext = false;
                afterTable = qobject_cast<QTextTable*>(frame) != nullptr;
                breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (!block.isValid() || isEmptyBlock(block))
                continue;
            const QRectF r = m_layout->blockBoundingRect(block);
            if (r.height() <= 0)
                continue;
            const int policy = m_rules.breaks.value(block.position());
            if (!first)
                addCut(Cut{r.top(), !keepWithNext && !afterTable,
                           breakAfter || (policy & QTextFormat::PageBreak_AlwaysBefore), -1, -1, 0});
            first = false;
            addLines(block, r);
            keepWithNext = block.blockFormat().headingLevel() > 0;
            afterTable = false;
            breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
        }
    }

    // The top of a cell's first paragraph (less its margin) or table.
    double placeTop(const QTextBlock& block, QTextFrame* inner) const
    {
        if (inner)
            return m_layout->frameBoundingRect(inner).top();
        return m_layout->blockBoundingRect(block).top() - block.blockFormat().topMargin();
    }

    // Breaks between the lines of a long paragraph.
    void addLines(const QTextBlock& block, const QRectF& r)
    {
        const QTextLayout* tl = block.layout();
        const int lines = tl ? tl->lineCount() : 0;
        const int keep = std::max(1, m_rules.linesTogether);
        for (int i = keep; i <= lines - keep; ++i)
            addCut(Cut{r.top() - tl->boundingRect().top() + tl->lineAt(i).y(), true, false, -1, -1, 0});
    }

    void addTable(QTextTable* table)
    {
        TableRows t;
        const int rows = table->rows(), columns = table->columns();
        const QTextTableFormat format = table->format();
        t.rowTop = QList<double>(rows, kNone);
        QList<double> line(rows, 0.0);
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
                const int last = std::min(r + span - 1, rows - 1);
                line[last] = std::max(line[last], bottomLine(f));
                if (span > 1)
                    continue;
                if (found)
                    continue;
                const QTextFrame::iterator first = cell.begin();
                if (first.atEnd())
                    continue;
                Place p{first.currentBlock(), first.currentFrame(), topInset(format, f)};
                QTextFrame::iterator second = first;
                if (!p.inner && isEmptyBlock(p.block) && (++second).atEnd()) {
                    empty.append(p);
                    continue;
                }
                text = true;
                t.rowTop[r] = std::min(t.rowTop[r], placeTop(p.block, p.inner) - p.inset);
                // A cell aligned to the top begins where its row begins.
                const QTextCharFormat::VerticalAlignment align = f.verticalAlignment();
                found = align == QTextCharFormat::AlignTop || align == QTextCharFormat::AlignNormal;
            }
            if (!text)
                for (const Place& p : empty)
                    t.rowTop[r] = std::min(t.rowTop[r], placeTop(p.block, p.inner) - p.inset);
        }
        t.headRows = std::clamp(format.headerRowCount(), 0, std::max(0, rows - 1));
        if (t.headRows > 0 && std::isfinite(t.rowTop[0]) && std::isfinite(t.rowTop[t.headRows]))
            t.head = PageBand{t.rowTop[0], t.rowTop[t.headRows]};
        const int index = int(m_tables.size());
        m_tables.append(t);

        // Between body rows; never between the head and the first row.
        const int keep = std::max(1, m_rules.rowsTogether);
        for (int r = t.headRows + 1; r < rows; ++r) {
            if (!std::isfinite(t.rowTop[r]))
                continue;
            const bool allowed = r - t.headRows >= keep && rows - r >= keep;
            const int cut = addCut(Cut{t.rowTop[r], allowed, false, index, r, line[r - 1]});
            if (cut >= 0)
                m_tableCuts.insert(qint64(index) << 32 | r, cut);
        }
    }

    const QTextDocument& m_doc;
    QAbstractTextDocumentLayout* m_layout;
    PagingRules m_rules;
    QList<Cut> m_cuts;
    QList<TableRows> m_tables;
    QHash<qint64, int> m_tableCuts;  // (table, row) -> cut
};

}  // namespace

QList<PageBands> planPages(const QTextDocument& document, const PagingRules& rules)
{
    if (rules.pageHeight <= 0)
        return {PageBands{PageBand{0, document.documentLayout()->documentSize().height()}}};
    return Planner(document, rules).plan();
}

}  // namespace zan::report
