/*
 * Cuts a page's HTML inside its long top-level tables into segments, each a complete page.
 * findBody finds where the body's content lies. topTables walks the table tags once and notes, for
 * each top-level table, its opening tag, its head, the span of each body row and whether it may be
 * cut. splitIntoSegments rebuilds the text from those spans, wrapping every segment in the text
 * before the body and the text after it. Each cut table gets a SplitTable, and continued and
 * continuing link segments to it by index.
 */
#include "platform/report/segments.h"

#include "platform/report/tables.h"

#include <QRegularExpression>

namespace zan::report {

namespace {

// A top-level table of the body and where its parts are.
struct TableParts {
    qsizetype start = 0, end = 0;      // the table, its tags included
    QString openTag;
    qsizetype headStart = -1, headEnd = -1;  // <thead> ... </thead>
    // A body row runs from its <tr> to the next <tr>, section tag or table end, so text after a
    // row's </tr> goes with that row.
    QList<qsizetype> rowStart, rowEnd;  // body rows (<tr> ... up to the next row or section)
    // Rows inside <thead>; they are counted but not kept as spans.
    int headRows = 0;
    // Cleared by any cell whose tag has rowspan, or by a <tfoot>.
    bool splittable = true;
};

struct Body {
    qsizetype start = 0, end = 0;  // the body's content
};

Body findBody(const QString& html)
{
    static const QRegularExpression open(QStringLiteral("<body\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression headEnd(QStringLiteral("</head\\s*>"), QRegularExpression::CaseInsensitiveOption);
    // Without a body tag the content starts after </head>, and without either it starts at the
    // beginning of the text.
    Body body{0, html.size()};
    if (const auto m = open.match(html); m.hasMatch()) {
        body.start = m.capturedEnd();
    } else if (const auto h = headEnd.match(html); h.hasMatch()) {
        body.start = h.capturedEnd();
    }
    // The last "</body" counts, and only when it does not come before the content's start.
    const qsizetype close = html.lastIndexOf(QStringLiteral("</body"), -1, Qt::CaseInsensitive);
    if (close >= body.start)
        body.end = close;
    return body;
}

QList<TableParts> topTables(const QString& html, const Body& body)
{
    QList<TableParts> out;
    int depth = 0;
    enum class Section { Body, Head, Foot } section = Section::Body;
    TableParts current;
    bool rowOpen = false;
    // Only rows in the body section get an end; head and foot rows never do.
    auto endRow = [&](qsizetype at) {
        if (rowOpen && section == Section::Body)
            current.rowEnd.append(at);
        rowOpen = false;
    };
    // The scan sees only the body's content: it starts at body.start and stops at body.end.
    tables::TableTags tags(QStringView(html).left(body.end), body.start);
    tables::TableTag tag;
    while (tags.next(tag)) {
        const bool closing = tag.closing;
        const qsizetype at = tag.start;
        const qsizetype after = tag.end;
        if (tag.name == tables::TableTag::Table) {
            if (!closing) {
                // depth counts nested tables; only the opening of a top-level table starts a new
                // record.
                if (depth++ == 0) {
                    current = TableParts();
                    current.start = at;
                    current.openTag = html.mid(at, after - at);
                    section = Section::Body;
                    rowOpen = false;
                }
            } else if (depth > 0 && --depth == 0) {
                // Reached only when a closing tag ends a top-level table; a closing table tag with
                // none open is ignored.
                endRow(at);
                current.end = after;
                out.append(current);
            }
            continue;
        }
        // At depth 2 or more, tags belong to a table inside a cell and are passed over.
        if (depth != 1)
            continue;  // inside a table inside a cell
        if (tag.isCell()) {
            // Only the opening cell tag's own text is searched for rowspan.
            if (!closing && QStringView(html).mid(at, after - at).contains(u"rowspan", Qt::CaseInsensitive))
                current.splittable = false;
            continue;
        }
        if (tag.name == tables::TableTag::Tr) {
            if (closing)
                continue;
            endRow(at);
            // A <tr> in the head is only counted; one in a foot is neither counted nor kept.
            if (section == Section::Head) {
                ++current.headRows;
            } else if (section == Section::Body) {
                current.rowStart.append(at);
                rowOpen = true;
            }
            continue;
        }
        // Every section tag ends an open row. <thead> enters the head and notes where it starts,
        // </thead> notes where it ends, <tfoot> makes the table uncuttable, and <tbody> or
        // </tbody> return to the body.
        endRow(at);
        if (tag.name == tables::TableTag::Thead) {
            if (!closing) {
                section = Section::Head;
                current.headStart = at;
            } else {
                current.headEnd = after;
                section = Section::Body;
            }
        } else if (tag.name == tables::TableTag::Tfoot) {
            current.splittable = false;
            section = closing ? Section::Body : Section::Foot;
        } else {
            section = Section::Body;
        }
    }
    return out;
}

}  // namespace

Segments splitIntoSegments(const QString& html, int rows, const std::function<bool(const QString& sample)>& seamless)
{
    Segments out;
    const Body body = findBody(html);
    const QString prefix = html.left(body.start);
    const QString suffix = html.mid(body.end);
    QString current = prefix;
    qsizetype at = body.start;
    // A row count of 0 or less is taken as 1.
    const int perPart = std::max(1, rows);
    int continued = -1;
    for (const TableParts& t : topTables(html, body)) {
        const int bodyRows = int(t.rowStart.size());
        // A table is cut only with more than twice perPart body rows: with 40, a table of 80 rows
        // stays whole and one of 81 is cut. A <thead> with no </thead> also keeps the table whole.
        if (!t.splittable || bodyRows <= 2 * perPart || (t.headStart >= 0 && t.headEnd < 0))
            continue;
        auto rowsHtml = [&](int from, int to) {
            QString s;
            for (int r = from; r < to; ++r)
                s += QStringView(html).mid(t.rowStart[r], t.rowEnd[r] - t.rowStart[r]);
            return s;
        };
        const QString head = t.headStart >= 0 ? html.mid(t.headStart, t.headEnd - t.headStart) : QString();
        // seamless judges a sample page holding only this table's opening tag, head and first row.
        // A table it rejects stays whole.
        if (seamless
            && !seamless(prefix + t.openTag + head + QStringLiteral("<tbody>") + rowsHtml(0, 1)
                         + QStringLiteral("</tbody></table>") + suffix))
            continue;
        const int id = int(out.tables.size());
        SplitTable split;
        // The count takes in the head's rows as well as the body's.
        split.rows = t.headRows + bodyRows;
        // Every row after the first part, kept as HTML for measuring columns before those parts
        // are laid out.
        for (int r = perPart; r < bodyRows; ++r)
            split.laterRows.append(html.mid(t.rowStart[r], t.rowEnd[r] - t.rowStart[r]));
        out.tables.append(split);

        // The first part closes the segment it stands in.
        current += QStringView(html).mid(at, t.start - at);
        current += t.openTag + head;
        current += QStringLiteral("<tbody>") + rowsHtml(0, perPart) + QStringLiteral("</tbody></table>");
        out.parts.append({current + suffix, continued, id});
        // The parts between stand alone; the last one opens the next segment.
        for (int from = perPart; from < bodyRows; from += perPart) {
            const int to = std::min(bodyRows, from + perPart);
            current = prefix + t.openTag + QStringLiteral("<tbody>") + rowsHtml(from, to) + QStringLiteral("</tbody></table>");
            if (to < bodyRows)
                out.parts.append({current + suffix, id, id});
        }
        continued = id;
        // at moves past the table, so the text after it goes into the next segment.
        at = t.end;
    }
    current += QStringView(html).mid(at, body.end - at);
    // The last segment holds the rest of the body and continues no table. With no table cut it is
    // the prefix, the whole body and the suffix: the page unchanged.
    out.parts.append({current + suffix, continued, -1});
    return out;
}

}  // namespace zan::report
