// A long report is laid out in parts, so that its first page shows at once:
// the page's HTML is cut inside its long tables (a whole school's names list
// is one table of thousands of rows) into segments of a few dozen rows, each
// a page of HTML of its own with the report's head (its styles), laid out
// one after the other as the pages are wanted.  The rows of one table keep
// one set of column widths and one head across its segments (document.h),
// and the pages are chosen across them as if the table were whole
// (pages.h), so a report cut into segments prints exactly as it would whole.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zan::report {

// A table cut into parts: how many rows it has in all (its head's rows
// among them) and the rows of the parts after the first, as HTML (to
// measure its columns before those parts are laid out).
struct SplitTable {
    int rows = 0;
    QStringList laterRows;
};

struct Segment {
    QString html;         // a page of its own
    int continued = -1;   // its first table goes on with this split table
    int continuing = -1;  // its last table is (a part of) this split table and goes on in the next segment
};

struct Segments {
    QList<Segment> parts;
    QList<SplitTable> tables;
};

// The page cut inside every top-level table of more than 2 x `rows` body
// rows (without rows spanning rows, and without a foot) into parts of
// `rows` rows; a page without such a table is one segment, as it stands.
// `seamless` is asked about each such table, given a page of its own with
// the table's head and first row: whether its parts would join without a
// seam (no line or spacing of the table's own around them).
Segments splitIntoSegments(const QString& html, int rows,
                           const std::function<bool(const QString& sample)>& seamless = {});

}  // namespace zan::report
