// How a laid-out report falls into pages.
//
// The report is laid out once, as one long column as wide as the page's
// printable width.  A page is then a few bands of that column painted one
// under the other: the band of the report the page continues with and,
// when the page continues a table that has a head (<thead>), the table's
// head above it.  The breaks are chosen here, by the rules every report
// gets without asking:
//  - a page breaks between the rows of a table, between paragraphs or
//    between the lines of a long paragraph, never inside a row or a line;
//    a row is never stretched to fill a page;
//  - a table that runs onto the next page goes on under its head;
//  - a page holds at least `rowsTogether` rows of a table it shares with
//    another page: no table starts with a row or two at the foot of a page,
//    and none ends with a row or two on a page of their own;
//  - what follows a table (the signatures under a sheet) stays on the page
//    of the table's last rows;
//  - a heading stays with what follows it;
//  - when the last page holds under half the rows of the page before it,
//    the rows of the two are shared out evenly;
//  - "page-break-before: always" and "page-break-after: always" are kept.
// Content taller than a page (a single row or picture) is cut where the
// page ends: nothing is lost.
#pragma once

#include <QHash>
#include <QList>

class QTextDocument;

namespace zan::report {

// A band of the laid-out document, in its own coordinates (CSS pixels).
struct PageBand {
    double top = 0;
    double bottom = 0;
    double height() const { return bottom - top; }
    bool operator==(const PageBand& o) const { return top == o.top && bottom == o.bottom; }
};

// The bands of one page, top to bottom.
using PageBands = QList<PageBand>;

struct PagingRules {
    double pageHeight = 0;   // the printable height of a page
    int rowsTogether = 3;    // rows of a table that stay on a page together
    int linesTogether = 2;   // lines of a paragraph that stay together
    // The breaks the report asks for (QTextFormat::PageBreakFlags), by the
    // document position where their paragraph or table begins; the
    // document itself is laid out without them.
    QHash<int, int> breaks;
};

// The pages of `document`, laid out (its page size set) as one long column.
QList<PageBands> planPages(const QTextDocument& document, const PagingRules& rules);

}  // namespace zan::report
