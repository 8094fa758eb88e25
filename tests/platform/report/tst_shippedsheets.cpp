// Every report file the program ships, filled with short texts and with
// long ones, laid out on the report layer's own pages: every table spans
// its width with its cells (and their texts) inside it, no page ends inside
// a line of text, a heading is never the last thing on its page, and what
// follows a table with a head (notes, signatures, details) stands on the
// page of the table's last rows.  Then the sheets the layer's rules were
// mended for, on the data that showed the faults: the student cards eight
// to a page whatever their texts, the skills sheet of a twelve-skill
// subject on one page, the skill statistics' grade headings with their
// tables, and titles that say what each report holds.
//
// The data are the program's own database templates (school.mdd,
// master.mdd, gma.mdd, dox\mharah.mdb, irshad\tolvik.mdb), their tables
// filled in memory, every field with a text as long as it may hold.
//
// With ZAN_KEEP_PAGES=<folder> the PDFs of the sheets checked are left there.
#include "platform/db/db.h"
#include "platform/report/data.h"
#include "platform/report/document.h"
#include "platform/report/template.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDirIterator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

#include <functional>
#include <map>

#include "pagebands.h"

using namespace zan::report;
using zan::test::pageOf;

namespace {

// Lays out every shipped report file, and a few chosen sheets, on the report layer's own pages and
// checks the result. dataFor picks which database templates fill which data-file slot by the
// sheet's folder, filled turns each template table into rows of short or long texts, and render
// loads the sheet and builds a ReportDocument from it. The reader helpers each return an empty
// string when their rule holds, or a message about the first place it fails. To do this they walk
// every segment of a document and add segmentOffset to each segment's layout coordinates, so that
// positions share one long column that pageOf takes. The targeted tests build their own tables
// with tableOf and sourceOf instead of the bulk filling.
const QString kProgram = QStringLiteral(ZAN_PROGRAM_DIR);

// Words for long texts: names, places and sentences as the sheets hold them.
const QStringList kWords = QStringLiteral("عبدالرحمن بن عبدالعزيز بن محمد آل الشيخ القحطاني مدرسة الإمام محمد بن سعود "
                                          "الابتدائية بحي الملك فهد شمال الرياض يكتب الكلمات المنتهية بالتاء المربوطة "
                                          "والمفتوحة كتابة صحيحة في جمل تامة")
                               .split(u' ');

// Builds the text by appending words from kWords, starting at index seed and wrapping around. It
// stops before the text would pass size characters, and the limit is capped at 160 whatever size
// is asked. A different seed starts at a different word, so rows filled with the same size still
// differ.
QString longText(int size, int seed)
{
    QString out;
    // Each pass tries one more word. The loop only ends at the break, so the cap at 160 is what
    // bounds it for large sizes such as the 400 asked for memos.
    for (int i = 0;; ++i) {
        const QString next = out.isEmpty() ? kWords[(seed + i) % kWords.size()]
                                           : out + u' ' + kWords[(seed + i) % kWords.size()];
        // The check is made before the word is kept, so the result never exceeds the limit. A
        // first word longer than the limit leaves out empty.
        if (next.size() > std::min(size, 160))
            break;
        out = next;
    }
    // A size of zero, or a first word longer than the size, would give an empty text. One letter
    // is returned instead, so that no filled field is ever empty.
    return out.isEmpty() ? QStringLiteral("أ") : out;
}

// With Short, every text field holds one letter. With Long, each holds as many words as its
// declared size allows, up to the cap of 160.
enum class Texts { Short, Long };

// Gives the text a field of this type holds in one row. Only text, memo and numeric fields grow
// with Long. Booleans and dates are the same for both fillings.
QString valueFor(const zan::db::FieldDef& f, Texts texts, int row)
{
    using zan::db::FieldType;
    switch (f.type) {
    case FieldType::Text:
        return texts == Texts::Short ? QStringLiteral("أ") : longText(f.size, row);
    case FieldType::Memo:
        // A memo joins two long pieces with different seeds. Since 400 is above the cap, each
        // piece is at most 160 characters, so the memo reaches at most 321.
        return texts == Texts::Short ? QStringLiteral("أ") : longText(400, row) + u' ' + longText(400, row + 7);
    case FieldType::Boolean:
        return QStringLiteral("1");
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency:
        return texts == Texts::Short ? QStringLiteral("1") : QStringLiteral("12345.5");
    case FieldType::DateTime:
        return QStringLiteral("1446/3/12");
    default:
        // Any other type, such as an integer key, gets a number made from the row index, so keys
        // differ from row to row. For row 2 this is 3 with short texts and 1000002 with long
        // texts.
        return texts == Texts::Short ? QString::number(row + 1) : QString::number(1000000 + row);
    }
}

// The tables of a database template, filled in memory.
std::shared_ptr<MemoryDataSource> filled(const QString& templateFile, Texts texts, const std::map<QString, int>& rows)
{
    // The source is named by the template's file name alone, without its folder.
    auto source = std::make_shared<MemoryDataSource>(QFileInfo(templateFile).fileName());
    auto db = zan::db::Database::open(templateFile, zan::db::Database::Mode::ReadOnly);
    for (const QString& name : db->tableNames()) {
        const zan::db::TableDef def = db->tableDef(name);
        TableData t;
        t.name = name;
        for (const zan::db::FieldDef& f : def.fields)
            t.fields << f.name;
        // The map is looked up with the table name in lower case, so its keys must be lower case.
        // A table not in the map gets three rows.
        const auto count = rows.find(name.toLower());
        const int n = count != rows.end() ? count->second : 3;
        for (int r = 0; r < n; ++r) {
            QStringList values;
            for (const zan::db::FieldDef& f : def.fields)
                values << valueFor(f, texts, r);
            t.addRow(values);
        }
        source->addTable(t);
    }
    // The handle is dropped before release is called on the file, the same order tableOf keeps.
    db.reset();
    zan::db::Database::release(templateFile);
    return source;
}

// The data files a shipped sheet is run with, by its folder, as the windows
// hand them over.
DataSet dataFor(const QString& relative, Texts texts)
{
    // These are row counts per table, keyed in lower case to match filled. They are large enough
    // that list sheets run onto several pages while single-record tables keep one row.
    const std::map<QString, int> rows = {{QStringLiteral("name"), 30},        {QStringLiteral("name1"), 1},
                                         {QStringLiteral("jdwel"), 10},       {QStringLiteral("طباعة منفردة"), 1},
                                         {QStringLiteral("تنسيق"), 1},        {QStringLiteral("المدرسة"), 1},
                                         {QStringLiteral("printreport"), 20}, {QStringLiteral("varnel"), 25},
                                         {QStringLiteral("varnel1"), 25},     {QStringLiteral("max"), 25}};
    // This is a lambda, so the school template is read only by the branches that use it, and it is
    // read anew on each call.
    auto school = [&] { return filled(kProgram + QStringLiteral("/school.mdd"), texts, rows); };
    DataSet data;
    // The relative path is folder/file. The file part is everything after the first slash, so a
    // deeper path keeps its inner slashes.
    const QString folder = relative.section(u'/', 0, 0);
    const QString file = relative.section(u'/', 1);
    if (folder == u"dox") {
        data.setFile(0, filled(kProgram + QStringLiteral("/dox/mharah.mdb"), texts, rows));
    } else if (folder == u"irshad") {
        auto tolvik = filled(kProgram + QStringLiteral("/irshad/tolvik.mdb"), texts, rows);
        // In this folder, 123.rpt takes the statistics data in slot 0 and the school data in slot
        // 1; every other sheet takes them the other way round.
        const bool statistics = file == u"123.rpt";
        data.setFile(statistics ? 0 : 1, tolvik);
        data.setFile(statistics ? 1 : 0, school());
    } else if (folder == u"GMA") {
        data.setFile(0, filled(kProgram + QStringLiteral("/gma.mdd"), texts, rows));
        data.setFile(1, school());
    } else if (folder == u"afrade" && !file.startsWith(u'@')) {
        data.setFile(0, school());
    } else {
        data.setFile(0, school());
        data.setFile(1, filled(kProgram + QStringLiteral("/master.mdd"), texts, rows));
    }
    return data;
}

// Loads the sheet from the program folder and builds a ReportDocument from what the template
// renders from data, using the template's own page setup and source. data is passed by reference.
std::unique_ptr<ReportDocument> render(const QString& relative, DataSet& data)
{
    const ReportTemplate report = ReportTemplate::load(kProgram + u'/' + relative);
    auto doc = std::make_unique<ReportDocument>(report.render(data), report.page(), report.source());
    // The PDF is written only when the variable is set and not empty. Its name is the relative
    // path with slashes turned into underscores, so dox/123.rpt is written as dox_123.rpt.pdf.
    if (const QString keep = qEnvironmentVariable("ZAN_KEEP_PAGES"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        doc->writePdf(keep + u'/' + QString(relative).replace(u'/', u'_') + QStringLiteral(".pdf"));
    }
    return doc;
}

// --- reading the laid-out pages back ---------------------------------------

struct Item {
    // An Item is one top-level paragraph or frame, with its extent in long-column coordinates. A
    // paragraph sets block. A table sets both table and frame, and any other frame sets frame
    // alone.
    double top = 0, bottom = 0;  // in the long column
    QTextBlock block;            // a paragraph, or
    QTextTable* table = nullptr; // a table
    QTextFrame* frame = nullptr; // another frame
};

// Uses the cell's own padding on that side when the cell sets one, else the table's cell padding.
double padding(const QTextTableFormat& t, const QTextTableCellFormat& f, QTextFormat::Property side)
{
    return f.hasProperty(side) ? f.doubleProperty(side) : t.cellPadding();
}

// A table of a database template with the rows given (field -> text; the
// other fields as the short filling gives them).
TableData tableOf(const QString& templateFile, const QString& name, const QList<std::map<QString, QString>>& rows)
{
    // Only the table's field list is read from the template; the values come from rows.
    auto db = zan::db::Database::open(templateFile, zan::db::Database::Mode::ReadOnly);
    const zan::db::TableDef def = db->tableDef(name);
    db.reset();
    zan::db::Database::release(templateFile);
    TableData t;
    t.name = name;
    for (const zan::db::FieldDef& f : def.fields)
        t.fields << f.name;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList values;
        for (const zan::db::FieldDef& f : def.fields) {
            const auto given = rows[r].find(f.name);
            // A field named in the row's map takes the given text. Every other field takes the
            // short filling for that row index. An empty rows list gives a table with its fields
            // and no rows.
            values << (given != rows[r].end() ? given->second : valueFor(f, Texts::Short, r));
        }
        t.addRow(values);
    }
    return t;
}

std::shared_ptr<MemoryDataSource> sourceOf(const QString& label, const QList<TableData>& tables)
{
    // The label stands in for the data file's name.
    auto source = std::make_shared<MemoryDataSource>(label);
    for (const TableData& t : tables)
        source->addTable(t);
    return source;
}

std::shared_ptr<MemoryDataSource> schoolInfo()
{
    // Builds one row of the school settings table with a few named fields set; its other fields
    // take the short filling.
    return sourceOf(QStringLiteral("school.mdb"),
                    {tableOf(kProgram + QStringLiteral("/school.mdd"), QStringLiteral("تنسيق"),
                             {{{QStringLiteral("اسم المدرسة"), QStringLiteral("مدرسة النور الابتدائية")},
                               {QStringLiteral("العام الدراسي"), QStringLiteral("1446/1447")},
                               {QStringLiteral("المدير"), QStringLiteral("سعد بن محمد العتيبي")},
                               {QStringLiteral("ألمرشد"), QStringLiteral("فهد ناصر القحطاني")},
                               {QStringLiteral("الاختبار"), QStringLiteral("نهاية الفصل الأول")}}})});
}

// Every cell of a table once (a cell spanning places at its first).
void forEachCell(const QTextTable* table, const std::function<void(const QTextTableCell&)>& fn)
{
    // cellAt returns a spanning cell at every grid place it covers. fn is called only where the
    // place is the cell's own first row and column, so each cell is seen once. A cell at (0,0)
    // spanning two columns is also returned at (0,1), where its column is 0, so it is skipped
    // there.
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                fn(cell);
        }
}

// The page of each of a document's top-level table cells that holds text.
QList<int> cellPages(const ReportDocument& doc)
{
    QList<int> pages;
    for (int s = 0; s < doc.segmentCount(); ++s) {
        const QTextDocument& d = doc.segment(s);
        for (QTextFrame* f : d.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f))
                forEachCell(t, [&](const QTextTableCell& cell) {
                    // When the first and last positions are equal the cell holds no text, and it
                    // is not counted.
                    if (cell.firstPosition() == cell.lastPosition())
                        return;
                    const QRectF box = d.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block());
                    // The position is taken one pixel below the top of the cell's first paragraph,
                    // so a cell starting exactly on a page boundary is counted on the page it
                    // starts.
                    pages << pageOf(doc, doc.segmentOffset(s) + box.top() + 1);
                });
    }
    return pages;
}

// Where a table's cells (with their padding and lines) or a frame's
// paragraphs are, from the paragraphs inside them.
QRectF frameBox(const QTextDocument& d, QTextFrame* frame)
{
    auto* table = qobject_cast<QTextTable*>(frame);
    // A frame that is not a table is measured by its layout rectangle.
    if (!table)
        return d.documentLayout()->frameBoundingRect(frame);
    const QTextTableFormat tf = table->format();
    QRectF box;
    forEachCell(table, [&](const QTextTableCell& cell) {
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        QRectF cellBox;
        // A cell may hold nested frames as well as paragraphs. Frames use their frame rectangle
        // and paragraphs their block rectangle, and all are joined into one box.
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
            cellBox |= it.currentFrame() ? d.documentLayout()->frameBoundingRect(it.currentFrame())
                                         : d.documentLayout()->blockBoundingRect(it.currentBlock());
        // The cell box is grown up and down by padding, plus the border only when the border style
        // is not None. This measures the table by what its cells paint rather than by where the
        // layout says the frame begins.
        const double top = padding(tf, cf, QTextFormat::TableCellTopPadding)
                           + (cf.topBorderStyle() != QTextFrameFormat::BorderStyle_None ? cf.topBorder() : 0);
        const double bottom = padding(tf, cf, QTextFormat::TableCellBottomPadding)
                              + (cf.bottomBorderStyle() != QTextFrameFormat::BorderStyle_None ? cf.bottomBorder() : 0);
        box |= cellBox.adjusted(0, -top, 0, bottom);
    });
    return box;
}

// The report's top-level paragraphs and tables, in order, in the long
// column's coordinates (a table laid out in segments is one item).
QList<Item> topItems(const ReportDocument& doc)
{
    // Items are collected segment by segment. Each segment's positions are shifted by its offset,
    // so later segments continue below earlier ones.
    QList<Item> items;
    for (int s = 0; s < doc.segmentCount(); ++s) {
        const QTextDocument& d = doc.segment(s);
        const double offset = doc.segmentOffset(s);
        // Only the first table of a segment can continue a table from the segment before.
        bool firstTable = true;
        for (QTextFrame::iterator it = d.rootFrame()->begin(); !it.atEnd(); ++it) {
            Item item;
            if (QTextFrame* f = it.currentFrame()) {
                const QRectF r = frameBox(d, f);
                item.top = offset + r.top();
                item.bottom = offset + r.bottom();
                item.table = qobject_cast<QTextTable*>(f);
                item.frame = f;
                // When the segment carries on a table cut at the end of the previous segment, this
                // table is the rest of the last item. The last item's bottom is moved down instead
                // of adding a second item. The items check keeps a document whose first segment
                // claims a continuation from reading an empty list.
                if (item.table && firstTable && doc.segmentContinuesTable(s) && !items.isEmpty()) {
                    items.last().bottom = item.bottom;
                    firstTable = false;
                    continue;
                }
                // A non-table frame leaves firstTable as it was; the first table seen, merged or
                // not, clears it.
                firstTable = firstTable && !item.table;
            } else {
                const QTextBlock b = it.currentBlock();
                // A block of length 1 holds only its separator, so empty paragraphs are left out,
                // as are blocks with no height.
                if (!b.isValid() || b.length() <= 1)
                    continue;
                const QRectF r = d.documentLayout()->blockBoundingRect(b);
                if (r.height() <= 0)
                    continue;
                item.top = offset + r.top();
                item.bottom = offset + r.bottom();
                item.block = b;
            }
            items.append(item);
        }
    }
    return items;
}


// Every top-level table spans its width with its cells inside it, and every
// line of a cell inside the cell.  Empty when it does, else what does not.
QString tablesInsideTheirWidth(const ReportDocument& doc)
{
    // All checks use the page's printable width, in the same pixels as the layout.
    const double width = doc.page().printablePx().width();
    for (int s = 0; s < doc.segmentCount(); ++s) {
        const QTextDocument& d = doc.segment(s);
        for (QTextFrame* f : d.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(f);
            if (!table)
                continue;
            const QTextTableFormat tf = table->format();
            // These start beyond any real position, so the first cell sets both edges.
            double left = 1e9, right = -1e9;
            QString overflow;
            forEachCell(table, [&](const QTextTableCell& cell) {
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                const QTextBlock first = cell.firstCursorPosition().block();
                const QRectF box = d.documentLayout()->blockBoundingRect(first);
                const double lineLeft = cf.leftBorderStyle() != QTextFrameFormat::BorderStyle_None ? cf.leftBorder() : 0;
                const double lineRight = cf.rightBorderStyle() != QTextFrameFormat::BorderStyle_None ? cf.rightBorder() : 0;
                // A cell's outer left edge is its first paragraph's left minus that paragraph's
                // margin, the cell's padding and its left line when it has one. The right edge
                // mirrors this.
                left = std::min(left, box.left() - first.blockFormat().leftMargin()
                                          - padding(tf, cf, QTextFormat::TableCellLeftPadding) - lineLeft);
                right = std::max(right, box.right() + first.blockFormat().rightMargin()
                                            + padding(tf, cf, QTextFormat::TableCellRightPadding) + lineRight);
                // Each laid-out paragraph of the cell is checked for a line whose natural width
                // exceeds the paragraph's width by more than half a pixel.
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid() || !b.layout())
                        continue;
                    const double room = d.documentLayout()->blockBoundingRect(b).width();
                    // The loop stops at the first overflowing line, and that message is returned
                    // once the whole table has been visited.
                    for (int i = 0; i < b.layout()->lineCount() && overflow.isEmpty(); ++i)
                        if (b.layout()->lineAt(i).naturalTextWidth() > room + 0.5)
                            overflow = QStringLiteral("\"%1\" runs past its cell (%2 in %3)")
                                           .arg(b.text().left(40))
                                           .arg(b.layout()->lineAt(i).naturalTextWidth())
                                           .arg(room);
                }
            });
            if (!overflow.isEmpty())
                return overflow;
            // This is the inset expected for the cells of a full-width table. For example, a table
            // with no margin, a border of 1 and no padding or spacing should have cells from 2 to
            // width minus 2.
            const double edge = tf.leftMargin() + 2 * tf.border() + tf.padding() + tf.cellSpacing();
            // Both edges may stray half a pixel before a table counts as running past the page.
            if (left < -0.5 || right > width + 0.5)
                return QStringLiteral("a table runs past the page: %1 to %2 of %3").arg(left).arg(right).arg(width);
            // Only a table asking for at least 100% of the width must meet the expected inset on
            // both sides, within one pixel.
            if (tf.width().type() == QTextLength::PercentageLength && tf.width().rawValue() >= 100
                && (qAbs(left - edge) > 1 || qAbs(right - (width - edge)) > 1))
                return QStringLiteral("a table of the page's width spans %1 to %2 of %3").arg(left).arg(right).arg(width);
        }
    }
    return {};
}

// No page ends inside a line of text.
QString noLineCut(const ReportDocument& doc)
{
    const QList<PageBands>& pages = doc.pageBands();
    // Every page but the last is checked. A page's cut is the bottom of its last band in the long
    // column.
    for (int p = 0; p + 1 < pages.size(); ++p) {
        const double cut = pages[p].last().bottom;
        for (int s = 0; s < doc.segmentCount(); ++s) {
            const QTextDocument& d = doc.segment(s);
            const double offset = doc.segmentOffset(s);
            for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
                const QRectF r = d.documentLayout()->blockBoundingRect(b);
                // Only paragraphs that straddle the cut matter. A paragraph ending at or above the
                // cut, or starting at or below it, is skipped, as is one with no layout or only
                // blank text.
                if (offset + r.bottom() <= cut || offset + r.top() >= cut || !b.layout() || b.text().trimmed().isEmpty())
                    continue;
                const QTextLayout* tl = b.layout();
                for (int i = 0; i < tl->lineCount(); ++i) {
                    // A line's y is given in the layout's own coordinates. Subtracting the
                    // layout's bounding top and adding the block's top puts it in the long column.
                    const double top = offset + r.top() - tl->boundingRect().top() + tl->lineAt(i).y();
                    // A line fails only if it starts more than half a pixel above the cut and ends
                    // more than half a pixel below it. A line ending exactly on the cut is
                    // allowed.
                    if (top < cut - 0.5 && top + tl->lineAt(i).height() > cut + 0.5)
                        return QStringLiteral("page %1 ends inside the line \"%2\"").arg(p + 1).arg(b.text().left(40));
                }
            }
        }
    }
    return {};
}

// A heading stands on the page of what follows it; what follows a table
// with a head, up to the next heading, table with a head or page break,
// stands on the page of the table's last rows.
QString keptTogether(const ReportDocument& doc)
{
    // The rules are checked on the top-level items in long-column order, so a table cut across
    // segments is judged as one table.
    const QList<Item> items = topItems(doc);
    for (int i = 0; i + 1 < items.size(); ++i) {
        const Item& item = items[i];
        if (item.block.isValid() && item.block.blockFormat().headingLevel() > 0) {
            // Both positions are taken one pixel inside the items, so an edge lying exactly on a
            // page boundary counts on the item's own page.
            const int here = pageOf(doc, item.bottom - 1);
            const int next = pageOf(doc, items[i + 1].top + 1);
            if (here != next)
                return QStringLiteral("the heading \"%1\" ends page %2").arg(item.block.text()).arg(here + 1);
        }
        // The tail rule below applies only to tables with header rows.
        if (!item.table || item.table->format().headerRowCount() == 0)
            continue;
        // This is the page holding the table's last rows.
        const int last = pageOf(doc, item.bottom - 1);
        // The tail: up to the next heading, table with a head or asked break.
        int end = i + 1;
        for (; end < items.size(); ++end) {
            const Item& after = items[end];
            // The page-break request is read from the paragraph or frame format as a bit set. Only
            // a break asked before the item ends the tail.
            const int asked = after.block.isValid() ? after.block.blockFormat().intProperty(ReportDocument::AskedPageBreak)
                              : after.frame ? after.frame->frameFormat().intProperty(ReportDocument::AskedPageBreak)
                                            : 0;
            if ((after.block.isValid() && after.block.blockFormat().headingLevel() > 0)
                || (after.table && after.table->format().headerRowCount() > 0) || (asked & QTextFormat::PageBreak_AlwaysBefore))
                break;
        }
        // A table's rows on its last page and what follows them taller than
        // a page cannot stand on one page.
        if (end > i + 1 && last >= 0
            && items[end - 1].bottom - std::max(item.top, doc.pageBands()[last].last().top) > doc.page().printablePx().height())
            continue;
        // Every item of the tail must both start and end on the page of the table's last rows.
        for (int j = i + 1; j < end; ++j) {
            const Item& after = items[j];
            if (pageOf(doc, after.top + 1) != last || pageOf(doc, after.bottom - 1) != last)
                return QStringLiteral("what follows a table (%1) leaves its last rows on page %2")
                    .arg(after.block.isValid() ? after.block.text().left(40) : QStringLiteral("a table"))
                    .arg(last + 1);
        }
    }
    return {};
}

// Every report file the program ships: the sheets of the report folders
// written from one table (data/reports/sheets.tsv) by one of each column
// set (they differ in nothing else), the others all.
QStringList shippedSheets()
{
    // written holds the sheets generated from the table. chosen holds the first sheet met for each
    // distinct column set in the seventh field.
    QSet<QString> written, chosen;
    QFile table(QStringLiteral(ZAN_SOURCE_DIR "/data/reports/sheets.tsv"));
    // If the table cannot be opened, both sets stay empty and every .rpt file under the program
    // folder is returned.
    if (table.open(QIODevice::ReadOnly)) {
        QSet<QString> columnSets;
        for (const QString& line : QString::fromUtf8(table.readAll()).split(u'\n')) {
            const QStringList f = line.split(u'\t');
            // Comment lines, and lines without exactly seven tab-separated fields (including a
            // trailing empty line), are skipped.
            if (line.startsWith(u'#') || f.size() != 7)
                continue;
            // The first two fields give the folder and the file name without its extension.
            const QString file = f[0] + u'/' + f[1] + QStringLiteral(".rpt");
            written.insert(file);
            if (!columnSets.contains(f[6])) {
                columnSets.insert(f[6]);
                chosen.insert(file);
            }
        }
    }
    QStringList out;
    QDirIterator it(kProgram, {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The path is made relative to the program folder, with forward slashes, so it matches the
        // folder/name form used in the table.
        const QString file = QDir(kProgram).relativeFilePath(it.next());
        // A sheet is kept if it was not generated from the table, or if it was chosen to stand for
        // its column set.
        if (!written.contains(file) || chosen.contains(file))
            out << file;
    }
    // Sorting gives the data rows a stable order.
    out.sort();
    return out;
}

}  // namespace

// Each slot renders sheets from in-memory data and checks their pages. Only the tests that ask for
// a fixed layout give their own data; the rest use dataFor.
class TestShippedSheets : public QObject {
    Q_OBJECT

private slots:
    // Each sheet gets two rows, one per filling. The filling is stored as an int and cast back to
    // Texts in the test.
    void everySheetOnItsPages_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("texts");
        for (const QString& sheet : shippedSheets())
            for (const Texts t : {Texts::Short, Texts::Long})
                QTest::newRow(qPrintable(sheet + (t == Texts::Short ? QStringLiteral(", short texts")
                                                                   : QStringLiteral(", long texts"))))
                    << sheet << int(t);
    }
    // Student cards, eight to an A4 page, whatever their texts: a location
    // or supervisor of two lines or more makes the card's text smaller, not
    // the card taller.
    void cardsEightToAPage_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("supervisor");
        QTest::newRow("short") << QStringLiteral("المعمل") << QStringLiteral("أ. سعد");
        QTest::newRow("two lines") << QStringLiteral("مصلى المدرسة الكبير بجوار المكتبة ومعمل الحاسب الآلي في الدور الأرضي")
                                   << QStringLiteral("الأستاذ عبدالرحمن بن عبدالعزيز بن محمد آل الشيخ القحطاني");
        // These reach 150 characters, the cap longText applies at most to this size.
        QTest::newRow("as long as the fields hold") << longText(150, 3) << longText(150, 9);
    }
    void cardsEightToAPage()
    {
        QFETCH(QString, location);
        QFETCH(QString, supervisor);
        // PRINTREPORT's fields by position: name, class, group, location, supervisor.
        TableData printTable = tableOf(kProgram + QStringLiteral("/gma.mdd"), QStringLiteral("PRINTREPORT"), {});
        // There are twenty cards, so eight to a page gives pages of 8, 8 and 4.
        for (int i = 0; i < 20; ++i) {
            // The row is sized to the table's fields. Fields after the five set here stay as empty
            // strings.
            QStringList row(printTable.fields.size());
            row[0] = QStringLiteral("طالب رقم %1 عبدالله محمد").arg(i + 1);
            row[1] = QStringLiteral("الرابع-أ");
            row[2] = QStringLiteral("جماعة الحاسب الآلي");
            row[3] = location;
            row[4] = supervisor;
            printTable.addRow(row);
        }
        DataSet data;
        // The cards' data goes in slot 0 and the school settings in slot 1.
        data.setFile(0, sourceOf(QStringLiteral("gma.mdb"), {printTable}));
        data.setFile(1, schoolInfo());
        const std::unique_ptr<ReportDocument> doc = render(QStringLiteral("GMA/gma.rpt"), data);
        QCOMPARE(doc->pageCount(), 3);
        QList<int> perPage(3, 0);
        // Each table cell holding text counts once, on its own page; every page found must be one
        // of the three.
        for (int page : cellPages(*doc)) {
            QVERIFY(page >= 0 && page < 3);
            ++perPage[page];
        }
        QCOMPARE(perPage, (QList<int>{8, 8, 4}));
        // Every card as tall as the others.
        const QTextDocument& d = doc->segment(0);
        QSet<int> heights;
        for (QTextFrame* f : d.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f))
                for (int r = 0; r < t->rows(); ++r) {
                    const QTextTableCell cell = t->cellAt(r, 0);
                    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    QRectF box;
                    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
                        box |= d.documentLayout()->blockBoundingRect(it.currentBlock());
                    // A card's height is its paragraphs' box plus its top and bottom padding,
                    // rounded to whole pixels. Its lines are left out.
                    heights.insert(qRound(box.height() + padding(t->format(), cf, QTextFormat::TableCellTopPadding)
                                          + padding(t->format(), cf, QTextFormat::TableCellBottomPadding)));
                    // Each card keeps its frame.
                    QVERIFY(cf.leftBorderStyle() != QTextFrameFormat::BorderStyle_None && cf.leftBorder() >= 1);
                    QVERIFY(cf.bottomBorderStyle() != QTextFrameFormat::BorderStyle_None && cf.bottomBorder() >= 1);
                }
        // Rounding may split equal heights into two values one apart, so two heights are accepted
        // only when they differ by at most 1.
        QVERIFY2(heights.size() == 1 || (heights.size() == 2 && qAbs(*heights.begin() - *std::next(heights.begin())) <= 1),
                 qPrintable(QStringLiteral("%1 card heights").arg(heights.size())));
        QVERIFY(doc->plainText().contains(QStringLiteral("طالب رقم 20")));
    }

    // The skills sheet of a twelve-skill subject with section names (the
    // sample's grade 1 mathematics) is one page, the footnote and the
    // signatures whole under the last rows; a longer subject's footnote and
    // signatures stand whole on the page of its last rows.
    void skillsSheetWholeWithItsRows_data()
    {
        QTest::addColumn<int>("skills");
        QTest::addColumn<int>("pages");
        QTest::newRow("twelve skills") << 12 << 1;
        // -1 means the page count is not checked.
        QTest::newRow("fifteen skills") << 15 << -1;
        QTest::newRow("forty skills") << 40 << -1;
    }
    void skillsSheetWholeWithItsRows()
    {
        QFETCH(int, skills);
        QFETCH(int, pages);
        const QStringList texts = {QStringLiteral("يقارن بين عددين"), QStringLiteral("يرتب الأعداد تصاعديا وتنازليا"),
                                   QStringLiteral("يجمع عددين دون إعادة التجميع"), QStringLiteral("يجمع عددين مع إعادة التجميع"),
                                   QStringLiteral("يطرح عددين دون إعادة التجميع"), QStringLiteral("يطرح عددين مع إعادة التجميع"),
                                   QStringLiteral("يحفظ حقائق الضرب"), QStringLiteral("يقسم عددا على عدد من رقم واحد"),
                                   QStringLiteral("يتعرف الأشكال الهندسية"), QStringLiteral("يقيس الأطوال بالوحدات المناسبة"),
                                   QStringLiteral("يقرأ الساعة"), QStringLiteral("يحل مسائل لفظية")};
        QList<std::map<QString, QString>> rows;
        for (int i = 0; i < skills; ++i) {
            // Every third skill, at i equal to 2, 5, 8 and so on, is marked basic and given the
            // matching type text.
            const bool basic = i % 3 == 2;
            rows.append(std::map<QString, QString>{{QStringLiteral("الصف"), QStringLiteral("الأول")},
                         {QStringLiteral("المادة"), QStringLiteral("الرياضيات")},
                         {QStringLiteral("المهارة"), texts[i % texts.size()]},
                         {QStringLiteral("اساسية"), basic ? QStringLiteral("1") : QStringLiteral("0")},
                         {QStringLiteral("رقم المهارة"), QString::number(i + 1)},
                         {QStringLiteral("القسم"), i % 12 >= 8 && i % 12 <= 10 ? QStringLiteral("الهندسة والقياس")
                                                                            : QStringLiteral("الأعداد والعمليات")},
                         {QStringLiteral("نوع المهارة"), basic ? QStringLiteral("أساسية") : QString()}});
        }
        const QString mharah = kProgram + QStringLiteral("/dox/mharah.mdb");
        DataSet data;
        data.setFile(0, sourceOf(QStringLiteral("mharah.mdb"),
                                 {tableOf(mharah, QStringLiteral("max"), rows),
                                  tableOf(mharah, QStringLiteral("المدرسة"),
                                          {{{QStringLiteral("اسم المدرسة"), QStringLiteral("مدرسة النور الابتدائية")},
                                            {QStringLiteral("العام الدراسي"), QStringLiteral("1446/1447")}}})}));
        const std::unique_ptr<ReportDocument> doc = render(QStringLiteral("dox/123.rpt"), data);
        // Only the twelve-skill case has a fixed page count.
        if (pages > 0)
            QCOMPARE(doc->pageCount(), pages);
        const QString lines = noLineCut(*doc);
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
        const QString kept = keptTogether(*doc);
        QVERIFY2(kept.isEmpty(), qPrintable(kept));
        // The footnote and the signatures on the last page, whole, with the
        // last rows.
        const QList<Item> items = topItems(*doc);
        const int last = doc->pageCount() - 1;
        // The footnote paragraph is found by its opening words and must lie wholly on the last
        // page.
        for (const Item& item : items)
            if (item.block.isValid() && item.block.text().startsWith(QStringLiteral("يضع المعلم"))) {
                QCOMPARE(pageOf(*doc, item.top + 1), last);
                QCOMPARE(pageOf(*doc, item.bottom - 1), last);
            }
        // The last top-level item, the signatures, ends on the last page.
        QCOMPARE(pageOf(*doc, items.last().bottom - 1), last);
        // The last skill's text must appear. Its index wraps through the twelve texts, so for 15
        // skills it is texts[2].
        QVERIFY(doc->plainText().contains(texts[(skills - 1) % texts.size()]));
    }

    // The skill statistics: each grade's heading stands on the page of the
    // grade's first table, never alone at the foot of a page.
    void gradeHeadingsWithTheirTables()
    {
        QList<std::map<QString, QString>> rows;
        const QStringList grades = {QStringLiteral("الأول"), QStringLiteral("الثاني"), QStringLiteral("الثالث"),
                                    QStringLiteral("الرابع"), QStringLiteral("الخامس"), QStringLiteral("السادس")};
        const QStringList subjects = {QStringLiteral("لغتي"), QStringLiteral("الرياضيات"), QStringLiteral("العلوم")};
        // Each grade and subject gets between 4 and 7 skills, from 4 + (g + s) % 4. For grade
        // index 1 and subject index 2 that is 4 + 3 = 7.
        for (int g = 0; g < grades.size(); ++g)
            for (int s = 0; s < subjects.size(); ++s)
                for (int k = 0; k < 4 + (g + s) % 4; ++k)
                    rows.append(std::map<QString, QString>{{QStringLiteral("madahname"), subjects[s]},
                                 {QStringLiteral("mharanumbers"), QString::number(k + 1)},
                                 {QStringLiteral("studentnumbers"), QString::number(3 + k)},
                                 {QStringLiteral("madahnumber"), QString::number(s + 1)},
                                 {QStringLiteral("safe"), QString::number(g + 1)},
                                 {QStringLiteral("mharaname"), longText(40 + 10 * k, g + s + k)},
                                 {QStringLiteral("fasl"), QStringLiteral("1")},
                                 {QStringLiteral("fatrah"), QStringLiteral("2")},
                                 {QStringLiteral("must"), QStringLiteral("1")},
                                 {QStringLiteral("safname"), grades[g]},
                                 {QStringLiteral("mustname"), QStringLiteral("أساسية")}});
        // The heading's place on the page moves with the rows before it.
        for (int extra = 0; extra < 40; ++extra) {
            QList<std::map<QString, QString>> these = rows;
            for (int k = 0; k < extra; ++k) {
                // Each added row copies the first row with a new skill number from 20 upward and
                // is inserted at index 1, after the original.
                auto row = rows.first();
                row[QStringLiteral("mharanumbers")] = QString::number(20 + k);
                these.insert(1, row);
            }
            DataSet data;
            data.setFile(0, sourceOf(QStringLiteral("tolvik.mdb"),
                                     {tableOf(kProgram + QStringLiteral("/irshad/tolvik.mdb"), QStringLiteral("varnel"), these)}));
            data.setFile(1, schoolInfo());
            const std::unique_ptr<ReportDocument> doc = render(QStringLiteral("irshad/123.rpt"), data);
            QVERIFY(doc->pageCount() >= 2);
            const QList<Item> items = topItems(*doc);
            for (int i = 0; i + 1 < items.size(); ++i) {
                // A grade heading is found by the text it contains.
                if (!items[i].block.isValid() || !items[i].block.text().contains(QStringLiteral("الصف ")))
                    continue;
                // The item right after a heading must be a table, on the same page.
                QVERIFY2(items[i + 1].table, "a grade's heading is followed by its first table");
                QVERIFY2(pageOf(*doc, items[i].top + 1) == pageOf(*doc, items[i + 1].top + 1),
                         qPrintable(QStringLiteral("%1 more rows: \"%2\" ends page %3")
                                        .arg(extra).arg(items[i].block.text().trimmed()).arg(pageOf(*doc, items[i].top + 1) + 1)));
            }
        }
    }

    // Each preview and each PDF name says what it holds: the student, the
    // teacher, the subject and class, the group.
    void titlesSayWhatTheyHold_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const char* sheet : {"afrade/@شهادة تفوق.rpt", "afrade/@بطاقة الطالب.rpt", "afrade/@إشعار ولي الأمر.rpt"})
            QTest::newRow(sheet) << QString::fromUtf8(sheet) << QStringLiteral("name1") << QStringLiteral("اسم الطالب")
                                 << QStringLiteral("أحمد سعد الغامدي") << QStringLiteral("خالد فهد الدوسري");
        for (const char* sheet : {"afrade/$بطاقة بيانات معلم.rpt", "afrade/$الدورات والاداء الوظيفي.rpt"})
            QTest::newRow(sheet) << QString::fromUtf8(sheet) << QStringLiteral("طباعة منفردة") << QStringLiteral("اسم الموظف")
                                 << QStringLiteral("صالح عبدالله الحربي") << QStringLiteral("ماجد علي الشهري");
        QTest::newRow("irshad/1234.rpt") << QStringLiteral("irshad/1234.rpt") << QStringLiteral("varnel1")
                                         << QStringLiteral("madahname") << QStringLiteral("لغتي") << QStringLiteral("الرياضيات");
        // A field written as '$' and a number selects the field by position instead of by name;
        // here it is the third field.
        QTest::newRow("GMA/gma.rpt") << QStringLiteral("GMA/gma.rpt") << QStringLiteral("PRINTREPORT") << QStringLiteral("$2")
                                     << QStringLiteral("جماعة الحاسب") << QStringLiteral("جماعة الخط العربي");
    }
    void titlesSayWhatTheyHold()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QStringList titles, files;
        for (const QString& value : {first, second}) {
            // The table the sheet prints, its field set to the value.
            const QString folder = sheet.section(u'/', 0, 0);
            // The template follows the sheet's folder. Sheets whose names contain '$' use the
            // school template, and the rest use master.
            QString templateFile = kProgram + QStringLiteral("/master.mdd");
            if (folder == u"irshad")
                templateFile = kProgram + QStringLiteral("/irshad/tolvik.mdb");
            else if (folder == u"GMA")
                templateFile = kProgram + QStringLiteral("/gma.mdd");
            else if (sheet.contains(u'$'))
                templateFile = kProgram + QStringLiteral("/school.mdd");
            // One row of the short filling, with the chosen field overwritten below.
            TableData t = tableOf(templateFile, table, {std::map<QString, QString>()});
            // The position is the number after '$', or the field's index by name. A name not found
            // gives a negative index, and the test fails there.
            const int at = field.startsWith(u'$') ? field.mid(1).toInt() : t.fieldIndex(field);
            QVERIFY(at >= 0);
            t.rows[0][at] = value;
            DataSet given;
            // The table goes in slot 0 and the school settings in slot 1.
            given.setFile(0, sourceOf(QStringLiteral("given"), {t}));
            given.setFile(1, schoolInfo());
            const std::unique_ptr<ReportDocument> doc = render(sheet, given);
            QVERIFY2(doc->title().contains(value), qPrintable(doc->title()));
            titles << doc->title();
            files << doc->pdfFileName();
        }
        // The two values must give different titles and different PDF names, not only titles that
        // contain them.
        QVERIFY(titles[0] != titles[1]);
        QVERIFY(files[0] != files[1]);
    }

    void everySheetOnItsPages()
    {
        QFETCH(QString, sheet);
        QFETCH(int, texts);
        // The data comes from dataFor, so the slots match the sheet's folder and the filling
        // matches this row.
        DataSet data = dataFor(sheet, Texts(texts));
        const std::unique_ptr<ReportDocument> doc = render(sheet, data);
        QVERIFY(doc->pageCount() >= 1);
        // The three readers run in turn, and each failure reports the reader's own message.
        const QString tables = tablesInsideTheirWidth(*doc);
        QVERIFY2(tables.isEmpty(), qPrintable(tables));
        const QString lines = noLineCut(*doc);
        QVERIFY2(lines.isEmpty(), qPrintable(lines));
        const QString kept = keptTogether(*doc);
        QVERIFY2(kept.isEmpty(), qPrintable(kept));
    }
};

QTEST_MAIN(TestShippedSheets)
#include "tst_shippedsheets.moc"
