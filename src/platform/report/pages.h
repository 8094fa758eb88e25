// How a laid-out report falls into pages.
//
// The report is laid out as one long column as wide as the page's printable
// width (in one document, or in segments placed one under the other:
// segments.h).  A page is then a few bands of that column painted one under
// the other: the band of the report the page continues with and, when the
// page continues a table that has a head (<thead>), the table's head above
// it.  The breaks are chosen here, by the rules every report gets without
// asking:
//  - a page breaks between the rows of a table, between paragraphs or
//    between the lines of a long paragraph, never inside a row or a line;
//    a row is never stretched to fill a page;
//  - a table that runs onto the next page goes on under its head;
//  - a page holds at least `rowsTogether` rows of a table it shares with
//    another page: no table starts with a row or two at the foot of a page,
//    and none ends with a row or two on a page of their own;
//  - what follows a table with a head (the notes and signatures under a
//    sheet, a block of details under a timetable) stays whole on the page of
//    the table's last rows, up to the next heading, table with a head or
//    page break;
//  - a heading stays with what follows it;
//  - when the last page holds under half the rows of the page before it,
//    the rows of the two are shared out evenly;
//  - "page-break-before: always" and "page-break-after: always" are kept.
// Content taller than a page (a single row or picture) is cut where the
// page ends: nothing is lost.
#pragma once

#include <QHash>
#include <QList>

#include <memory>

class QTextDocument;

namespace zan::report {

// A band of the long column, in its coordinates (CSS pixels).
struct PageBand {
    double top = 0;
    double bottom = 0;
    double height() const { return bottom - top; }
    bool operator==(const PageBand& o) const { return top == o.top && bottom == o.bottom; }
};

// The bands of one page, top to bottom.
using PageBands = QList<PageBand>;

struct PagingRules {
    double pageHeight = 0;   // the printable height of a page (taken as at least 1)
    int rowsTogether = 3;    // rows of a table that stay on a page together
    int linesTogether = 2;   // lines of a paragraph that stay together
};

// How a segment joins the one before it and the one after it.
struct SegmentJoin {
    bool continuesTable = false;  // its first table goes on with the last table before it
    int tableRows = -1;           // its last table goes on in the next segment: the rows of the whole table
};

// Pages chosen as the segments of a report come in, laid out.
class PagePlanner {
public:
    explicit PagePlanner(const PagingRules& rules);
    ~PagePlanner();
    PagePlanner(const PagePlanner&) = delete;
    PagePlanner& operator=(const PagePlanner&) = delete;

    // The items of a laid-out document placed at `offset` in the long
    // column, with the breaks its report asks for: QTextFormat::PageBreakFlags
    // by the document position where their paragraph or table begins (the
    // document itself is laid out without them).
    void add(const QTextDocument& document, double offset, const QHash<int, int>& breaks, const SegmentJoin& join);
    // Chooses the pages that the content added so far decides; with
    // `last`, all content is in and every page is chosen.
    void plan(bool last);

    // The pages chosen so far, and how many of them are final (no later
    // content changes them; all of them once plan(true) ran).
    QList<PageBands> pages() const;
    int settled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zan::report
