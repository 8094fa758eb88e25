// The document model behind word.h: paragraphs, tables, the selection and
// Word's character positions over them.
#include "platform/word/word.h"

#include "platform/word/layout.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"

#include <QImage>
#include <QBuffer>

#include <algorithm>

namespace zan::word {

// ---------------------------------------------------------------- errors

namespace {

QString arabicFor(ErrorKind k)
{
    // Gives the Arabic heading used by arabicText. A kind not listed gives an empty heading.
    switch (k) {
    case ErrorKind::PictureNotFound:
        return QStringLiteral("تعذر قراءة الصورة");
    case ErrorKind::NoSuchMember:
        return QStringLiteral("عنصر غير موجود في المستند");
    case ErrorKind::NotSupported:
        return QStringLiteral("عملية غير مدعومة في المستند");
    case ErrorKind::WriteFailed:
        return QStringLiteral("تعذر حفظ مستند الوورد");
    case ErrorKind::OpenFailed:
        return QStringLiteral("تم حفظ مستند الوورد ولكن تعذر فتحه");
    }
    return {};
}

}  // namespace

Error::Error(ErrorKind kind, QString message, QString file, QString reason)
    : m_kind(kind), m_message(std::move(message)), m_file(std::move(file)), m_reason(std::move(reason))
{
    // The English text, with the file in brackets when there is one, is stored once as UTF-8 in
    // m_what; the Arabic reason is not part of it.
    QString w = m_message;
    if (!m_file.isEmpty())
        w += QStringLiteral(" (") + m_file + QLatin1Char(')');
    m_what = w.toUtf8();
}

QString Error::arabicText() const
{
    // The heading, then the reason in brackets, then the quoted file: reason R and file F give
    // "<heading> (R): <quoted F>".
    QString t = arabicFor(m_kind);
    if (!m_reason.isEmpty())
        t += QStringLiteral(" (") + m_reason + QLatin1Char(')');
    if (!m_file.isEmpty())
        t += QStringLiteral(": ") + win::quotedPath(m_file);
    return t;
}

// ---------------------------------------------------------------- paragraph

CharFormat Paragraph::formatAt(int offset) const
{
    // A paragraph without runs, such as an empty one, reads its mark's format.
    if (runs.empty())
        return mark;
    int pos = 0;
    for (const TextRun& r : runs) {
        // Runs of 3 and 4 give offset 5 the second run's format. An offset at or past the end gets
        // the last run's format.
        if (offset < pos + r.length)
            return r.format;
        pos += r.length;
    }
    return runs.back().format;
}

// Splits the run that strictly contains offset into two of the same format, so that offset becomes
// a run boundary. A run of 5 split at 2 gives runs of 2 and 3. An offset already on a boundary, at
// 0 or past the end changes nothing.
void Paragraph::splitRunsAt(int offset)
{
    int pos = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int len = runs[i].length;
        if (offset > pos && offset < pos + len) {
            TextRun tail{pos + len - offset, runs[i].format};
            runs[i].length = offset - pos;
            runs.insert(runs.begin() + ptrdiff_t(i) + 1, tail);
            return;
        }
        pos += len;
    }
}

// Drops runs of length 0 and joins neighbours of equal format. This keeps the runs free of empty
// entries and of adjacent duplicates.
void Paragraph::mergeRuns()
{
    std::vector<TextRun> out;
    out.reserve(runs.size());
    for (TextRun& r : runs) {
        if (r.length <= 0)
            continue;
        if (!out.empty() && out.back().format == r.format)
            out.back().length += r.length;
        else
            out.push_back(std::move(r));
    }
    runs = std::move(out);
}

void Paragraph::insert(int offset, const QString& s, const CharFormat& f)
{
    if (s.isEmpty())
        return;
    // The offset is clamped into the text, and the split guarantees a run boundary there.
    offset = std::clamp(offset, 0, int(text.size()));
    splitRunsAt(offset);
    int pos = 0;
    size_t i = 0;
    // The loop stops at the first run starting at offset. With runs 2 and 3 and offset 2, i
    // becomes 1 and the new run goes between them.
    while (i < runs.size() && pos < offset)
        pos += runs[i++].length;
    runs.insert(runs.begin() + ptrdiff_t(i), TextRun{int(s.size()), f});
    text.insert(offset, s);
    mergeRuns();
    // A cell paragraph's length change makes its table's cached length stale; blockLength rebuilds
    // it on demand.
    if (table)
        table->lengthCache = -1;
}

void Paragraph::setText(const QString& s, const CharFormat& f)
{
    if (table)
        table->lengthCache = -1;
    text = s;
    runs.clear();
    // An empty text leaves no runs, so formatAt falls back to the mark.
    if (!s.isEmpty())
        runs.push_back(TextRun{int(s.size()), f});
}

namespace {

// A paragraph of the same kind, for the part after a split.
std::unique_ptr<Paragraph> splitParagraph(Paragraph& p, int offset, const CharFormat& firstMark)
{
    // The tail copies the paragraph's alignment, direction and mark. The head gets firstMark as
    // its mark, so the caller picks the format of the mark now ending the first half.
    auto second = std::make_unique<Paragraph>();
    second->alignment = p.alignment;
    second->rightToLeft = p.rightToLeft;
    second->mark = p.mark;
    second->text = p.text.mid(offset);
    // Splitting the runs at offset first lets each run go wholly to one side.
    p.splitRunsAt(offset);
    int pos = 0;
    std::vector<TextRun> keep;
    for (TextRun& r : p.runs) {
        if (pos >= offset)
            second->runs.push_back(r);
        else
            keep.push_back(r);
        pos += r.length;
    }
    p.runs = std::move(keep);
    p.text.truncate(offset);
    p.mark = firstMark;
    return second;
}

// Values coming from records may hold line ends; inside one paragraph they
// become Word's manual line break (chr 11).
QString cellText(QString s)
{
    // "\r\n" is replaced first, so a Windows line end becomes one break and not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\v"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\v'));
    s.replace(QLatin1Char('\n'), QLatin1Char('\v'));
    return s;
}

CharFormat formatBefore(const Paragraph& p, int offset)
{
    // This is the format that typing at offset continues: the character before offset, or the
    // first character at offset 0, or the mark in an empty paragraph.
    if (offset > 0)
        return p.formatAt(offset - 1);
    return p.text.isEmpty() ? p.mark : p.formatAt(0);
}

int paragraphLength(const Paragraph& p)
{
    // A paragraph takes its text's positions plus one for its mark, or for its cell end.
    return int(p.text.size()) + 1;
}

int rowLength(const Row& r)
{
    // Cells "ab" and "" give 3 + 1 + 1 = 5.
    int n = 1;  // end-of-row mark
    for (const Cell& c : r.cells)
        n += paragraphLength(*c.paragraph);
    return n;
}

}  // namespace

// ---------------------------------------------------------------- document

Document::Document()
{
    // A document starts with one empty paragraph. storyLength, pointAt and the selection's
    // constructor all expect at least one block.
    Block b;
    b.paragraph = std::make_unique<Paragraph>();
    m_data.blocks.push_back(std::move(b));
    // The selection is made after the block exists, because its constructor points it at the first
    // paragraph.
    m_window.m_selection.reset(new Selection(this));
}

Document::~Document() = default;

void Document::ensureIndex() const
{
    // m_blockStart holds the story position where each block starts. It is rebuilt only while
    // m_indexValid is false: a paragraph "ab" followed by a table of length 5 gives starts 0 and
    // 3.
    if (m_indexValid)
        return;
    m_blockStart.resize(m_data.blocks.size());
    int pos = 0;
    for (size_t i = 0; i < m_data.blocks.size(); ++i) {
        m_blockStart[i] = pos;
        pos += blockLength(int(i));
    }
    m_indexValid = true;
}

int Document::blockLength(int i) const
{
    const Block& b = m_data.blocks[size_t(i)];
    if (b.paragraph)
        return paragraphLength(*b.paragraph);
    // A negative lengthCache marks the table's length as stale; it is summed over its rows and
    // kept.
    if (b.table->lengthCache < 0) {
        int n = 0;
        for (const auto& r : b.table->rows)
            n += rowLength(*r);
        b.table->lengthCache = n;
    }
    return b.table->lengthCache;
}

int Document::storyLength() const
{
    ensureIndex();
    // The length runs to just past the last block's last mark, so a new empty document has length
    // 1.
    return m_blockStart.back() + blockLength(int(m_data.blocks.size()) - 1);
}

int Document::blockIndexOf(const Paragraph* p) const
{
    // Cell paragraphs are not blocks themselves; their table's block is returned instead.
    if (p->table)
        return tableBlockIndex(p->table);
    for (size_t i = 0; i < m_data.blocks.size(); ++i)
        if (m_data.blocks[i].paragraph.get() == p)
            return int(i);
    return -1;
}

int Document::tableBlockIndex(const TableData* t) const
{
    for (size_t i = 0; i < m_data.blocks.size(); ++i)
        if (m_data.blocks[i].table.get() == t)
            return int(i);
    return -1;
}

int Document::cellStart(const TableData* t, int row, int col) const
{
    ensureIndex();
    // The cell start is the block start, plus every row above, plus the cells to its left. With a
    // first row of length 5 and cell (1,0) holding "x", cell (1,1) starts at block start + 5 + 2.
    int pos = m_blockStart[size_t(tableBlockIndex(t))];
    for (int r = 0; r < row; ++r)
        pos += rowLength(*t->rows[size_t(r)]);
    const Row& rw = *t->rows[size_t(row)];
    for (int c = 0; c < col; ++c)
        pos += paragraphLength(*rw.cells[size_t(c)].paragraph);
    return pos;
}

int Document::positionOf(Point p) const
{
    if (p.para->table)
        return cellStart(p.para->table, p.para->row, p.para->column) + p.offset;
    ensureIndex();
    return m_blockStart[size_t(blockIndexOf(p.para))] + p.offset;
}

Document::Point Document::pointAt(int position) const
{
    ensureIndex();
    // The position is clamped to 0..storyLength()-1, the last being the final mark.
    position = std::clamp(position, 0, storyLength() - 1);
    // upper_bound finds the first block starting after position; the block before it holds the
    // position.
    auto it = std::upper_bound(m_blockStart.begin(), m_blockStart.end(), position);
    const size_t i = size_t(it - m_blockStart.begin()) - 1;
    const Block& b = m_data.blocks[i];
    int pos = m_blockStart[i];
    if (b.paragraph)
        return Point{b.paragraph.get(), position - pos};
    for (const auto& r : b.table->rows) {
        const int len = rowLength(*r);
        if (position < pos + len) {
            for (const Cell& c : r->cells) {
                const int cl = paragraphLength(*c.paragraph);
                // Each cell's range includes its own end mark, so the mark's position maps to
                // offset text.size().
                if (position < pos + cl)
                    return Point{c.paragraph.get(), position - pos};
                pos += cl;
            }
            // the end-of-row mark: the end of the row's last cell
            Paragraph* last = r->cells.back().paragraph.get();
            return Point{last, int(last->text.size())};
        }
        pos += len;
    }
    Paragraph* last = b.table->rows.back()->cells.back().paragraph.get();
    return Point{last, int(last->text.size())};
}

Paragraph& Document::lastParagraph()
{
    // After Tables::add there is always a paragraph behind each table, so the last block is a
    // paragraph.
    return *m_data.blocks.back().paragraph;
}

Target Document::spanTarget(int start, int end) const
{
    const int story = storyLength();
    Target t;
    t.start = std::clamp(start, 0, story);
    // Both ends are clamped into the story, and end is never before start: (7,3) in a story of 10
    // gives 7,7.
    t.end = std::clamp(end, t.start, story);
    return t;
}

template <class OnParagraph, class OnRowEnd>
void Document::walkSpan(int start, int end, OnParagraph onParagraph, OnRowEnd onRowEnd) const
{
    // Visits every paragraph, block or cell, that a block overlapping [start,end) holds, passing
    // each one's story start, and each row end with its position. A table is walked whole even
    // when only part overlaps, so the callbacks clip for themselves. The walk stops at the first
    // block at or past end.
    ensureIndex();
    for (size_t i = 0; i < m_data.blocks.size(); ++i) {
        const int bs = m_blockStart[i];
        if (bs >= end)
            break;
        if (bs + blockLength(int(i)) <= start)
            continue;
        const Block& b = m_data.blocks[i];
        if (b.paragraph) {
            onParagraph(b.paragraph.get(), bs);
            continue;
        }
        int pos = bs;
        for (const auto& r : b.table->rows) {
            for (const Cell& c : r->cells) {
                onParagraph(c.paragraph.get(), pos);
                pos += paragraphLength(*c.paragraph);
            }
            onRowEnd(pos);
            pos += 1;
        }
    }
}

std::vector<Document::Piece> Document::pieces(const Target& t) const
{
    std::vector<Piece> out;
    // In a cell target, each cell counts whole, mark included, in the order of t.cells.
    if (t.table) {
        for (auto [r, c] : t.cells) {
            Paragraph* p = t.table->cell(r, c).paragraph.get();
            out.push_back(Piece{p, 0, int(p->text.size()), true});
        }
        return out;
    }
    // An empty span still gives one empty piece at its point, for the caret's format and
    // alignment.
    if (t.start == t.end) {
        const Point p = pointAt(t.start);
        out.push_back(Piece{p.para, p.offset, p.offset, false});
        return out;
    }
    walkSpan(
        t.start, t.end,
        [&](Paragraph* p, int pStart) {
            const int len = paragraphLength(*p);
            const int from = std::max(t.start, pStart), to = std::min(t.end, pStart + len);
            if (from < to)
                out.push_back(Piece{p, from - pStart, std::min(to - pStart, int(p->text.size())), to == pStart + len});
        },
        [](int) {});
    return out;
}

QString Document::textOf(const Target& t) const
{
    // Word's text: a paragraph mark is "\r", the end of a cell or of a row
    // "\r\a", though each takes one position.
    static const QString cellEnd = QStringLiteral("\r\a");
    QString out;
    if (t.table) {
        for (size_t i = 0; i < t.cells.size(); ++i) {
            const auto [r, c] = t.cells[i];
            out += t.table->cell(r, c).paragraph->text + cellEnd;
            // A row end follows a row's last column only when the next selected cell lies in
            // another row, or when no cell is left.
            const bool rowDone = c == t.table->columnCount() - 1
                                 && (i + 1 == t.cells.size() || t.cells[i + 1].first != r);
            if (rowDone)
                out += cellEnd;
        }
        return out;
    }
    auto inSpan = [&](int pos) { return pos >= t.start && pos < t.end; };
    walkSpan(
        t.start, t.end,
        [&](const Paragraph* p, int pStart) {
            // k runs one past the text, to the position of the mark or the cell end.
            for (int k = 0; k <= p->text.size(); ++k) {
                if (!inSpan(pStart + k))
                    continue;
                if (k < p->text.size())
                    out += p->text[k];
                else
                    out += p->table ? cellEnd : QStringLiteral("\r");
            }
        },
        [&](int pos) {
            if (inSpan(pos))
                out += cellEnd;
        });
    return out;
}

layout::LineInfo Document::place(int position) const
{
    const Point p = pointAt(position);
    // A page break starts a page of its own, so only what follows the last
    // break before the character needs laying out.
    const layout::PageStart start = layout::pageStart(m_data, blockIndexOf(p.para), p.offset);
    // Lays out only from that page start, then looks up the character's line on its page.
    const layout::PageLayout l(m_data, start.block, start.skip);
    return l.lineOf(p.para, p.offset);
}

int Document::positionOfLine(int absoluteLine) const
{
    const layout::PageLayout l(m_data);
    const auto [para, offset] = l.startOfLine(absoluteLine);
    // A line number past the layout's end maps to the story's last position.
    if (!para)
        return storyLength() - 1;
    return positionOf(Point{const_cast<Paragraph*>(para), offset});
}

TableData* Document::checkTable(TableData* t) const
{
    // m_tables holds the tables this document added; any other pointer, or a null one, fails here.
    if (!t || !m_tables.contains(t))
        throw Error(ErrorKind::NoSuchMember, QStringLiteral("the table is no longer in the document"));
    return t;
}

Range Document::range()
{
    return Range(this, spanTarget(0, storyLength()));
}

Range Document::range(int start)
{
    return Range(this, spanTarget(start, start));
}

Range Document::range(int start, int end)
{
    return Range(this, spanTarget(start, end));
}

// ---------------------------------------------------------------- range

int Range::start() const
{
    if (!m_target.table)
        return m_target.start;
    // A cell range starts at its first cell, taken from the current layout, so it follows edits
    // made earlier in the story.
    const auto [r, c] = m_target.cells.front();
    return m_doc->cellStart(m_target.table, r, c);
}

int Range::end() const
{
    if (!m_target.table)
        return m_target.end;
    const auto [r, c] = m_target.cells.back();
    // The range ends just past the last cell's end mark.
    return m_doc->cellStart(m_target.table, r, c)
           + int(m_target.table->cell(r, c).paragraph->text.size()) + 1;
}

QString Range::text() const
{
    return m_doc->textOf(m_target);
}

void Range::setText(const QString& text)
{
    const QString s = cellText(text);
    Selection& sel = m_doc->m_window.selection();
    // A shortened paragraph must not leave a selection point past its end.
    auto clampSelection = [&](Paragraph* p) {
        for (Selection::Point* pt : {&sel.m_start, &sel.m_end})
            if (pt->para == p)
                pt->offset = std::min(pt->offset, int(p->text.size()));
    };
    if (m_target.table) {
        if (m_target.cells.size() != 1)
            throw Error(ErrorKind::NotSupported, QStringLiteral("text can be set on one cell at a time"));
        Paragraph* p = m_target.table->cell(m_target.cells[0].first, m_target.cells[0].second).paragraph.get();
        // The cell's new text takes the format of its first character, or the mark when the cell
        // is empty.
        p->setText(s, p->text.isEmpty() ? p->mark : p->formatAt(0));
        clampSelection(p);
        m_doc->touch();
        return;
    }
    const auto ps = m_doc->pieces(m_target);
    // Only a stretch inside one paragraph that does not reach its mark can be replaced.
    if (ps.size() != 1 || ps[0].markCovered)
        throw Error(ErrorKind::NotSupported, QStringLiteral("text can be replaced inside one paragraph only"));
    Paragraph* p = ps[0].para;
    const CharFormat f = p->formatAt(ps[0].from);
    // the runs without the replaced stretch, then the new text in its place
    {
        std::vector<TextRun> runs;
        int pos = 0;
        for (const TextRun& r : p->runs) {
            const int a = pos, b = pos + r.length;
            // keep is the part of run [a,b) before `from` plus the part after `to`: a run 0..5
            // with from 2 and to 4 keeps 2 + 1 = 3.
            const int keep = std::max(0, std::min(b, ps[0].from) - a) + std::max(0, b - std::max(a, ps[0].to));
            if (keep > 0)
                runs.push_back(TextRun{keep, r.format});
            pos = b;
        }
        p->runs = std::move(runs);
        p->mergeRuns();
    }
    // Runs and text now both shrink by to - from, so they agree again before the insert.
    p->text.remove(ps[0].from, ps[0].to - ps[0].from);
    if (p->table)
        p->table->lengthCache = -1;
    // insert splits and merges the runs around the new text and marks a cell's table length stale.
    p->insert(ps[0].from, s, f);
    clampSelection(p);
    m_doc->touch();
}

Font Range::font() const
{
    return Font(m_doc, m_target, nullptr);
}

ParagraphFormat Range::paragraphFormat() const
{
    return ParagraphFormat(m_doc, m_target);
}

int Range::information(InformationType type) const
{
    switch (type) {
    case InformationType::FirstCharacterLineNumber:
        return m_doc->place(start()).lineOnPage;
    }
    return 0;
}

// ---------------------------------------------------------------- font

CharFormat Font::current() const
{
    // A collapsed selection outside cells reports the typing format, which the next insert uses.
    if (m_sel && m_sel->m_cellTable == nullptr && m_sel->m_start.para == m_sel->m_end.para
        && m_sel->m_start.offset == m_sel->m_end.offset)
        return m_sel->m_typing;
    const auto ps = m_doc->pieces(m_target);
    if (ps.empty())
        return {};
    const auto& p = ps.front();
    // An empty piece reads the paragraph's mark.
    return p.from < p.to ? p.para->formatAt(p.from) : p.para->mark;
}

template <class Fn>
void Font::apply(Fn&& fn)
{
    for (const auto& p : m_doc->pieces(m_target)) {
        p.para->format(p.from, p.to, fn);
        // A covered mark takes the change too.
        if (p.markCovered)
            fn(p.para->mark);
    }
    // Through the selection, the typing format changes as well, so text inserted next carries the
    // change.
    if (m_sel)
        fn(m_sel->m_typing);
    m_doc->touch();
}

bool Font::bold() const { return current().latinBold(); }
void Font::setBold(bool on) { apply([on](CharFormat& f) { f.bold = on; }); }
bool Font::boldBi() const { return current().boldBi; }
void Font::setBoldBi(bool on) { apply([on](CharFormat& f) { f.boldBi = on; }); }
double Font::size() const { return current().latinSize(); }
void Font::setSize(double points) { apply([points](CharFormat& f) { f.size = points; }); }
double Font::sizeBi() const { return current().sizeBi; }
void Font::setSizeBi(double points) { apply([points](CharFormat& f) { f.sizeBi = points; }); }
QString Font::name() const
{
    const QString n = current().name;
    // An unset name reads as the document's complex-script font.
    return n.isEmpty() ? m_doc->m_data.fonts.complexScript : n;
}
void Font::setName(const QString& name) { apply([&name](CharFormat& f) { f.name = name; }); }

// ---------------------------------------------------------------- paragraph format

ParagraphAlignment ParagraphFormat::alignment() const
{
    const auto ps = m_doc->pieces(m_target);
    // With no piece, the alignment reads as Right.
    return ps.empty() ? ParagraphAlignment::Right : ps.front().para->alignment;
}

void ParagraphFormat::setAlignment(ParagraphAlignment a)
{
    for (const auto& p : m_doc->pieces(m_target))
        p.para->alignment = a;
    m_doc->touch();
}

// ---------------------------------------------------------------- page set-up

double PageSetup::topMargin() const { return m_doc->m_data.page.topMargin; }
double PageSetup::bottomMargin() const { return m_doc->m_data.page.bottomMargin; }
double PageSetup::leftMargin() const { return m_doc->m_data.page.leftMargin; }
double PageSetup::rightMargin() const { return m_doc->m_data.page.rightMargin; }
Orientation PageSetup::orientation() const { return m_doc->m_data.page.orientation; }
double PageSetup::pageWidth() const { return m_doc->m_data.page.pageWidth; }
double PageSetup::pageHeight() const { return m_doc->m_data.page.pageHeight; }

void PageSetup::setTopMargin(double v) { m_doc->m_data.page.topMargin = v; m_doc->touch(); }
void PageSetup::setBottomMargin(double v) { m_doc->m_data.page.bottomMargin = v; m_doc->touch(); }
void PageSetup::setLeftMargin(double v) { m_doc->m_data.page.leftMargin = v; m_doc->touch(); }
void PageSetup::setRightMargin(double v) { m_doc->m_data.page.rightMargin = v; m_doc->touch(); }

void PageSetup::setOrientation(Orientation o)
{
    PageSetupData& p = m_doc->m_data.page;
    // Width and height are swapped only on a real change, so setting the same orientation twice
    // keeps the sizes.
    if (p.orientation != o) {
        std::swap(p.pageWidth, p.pageHeight);
        p.orientation = o;
    }
    m_doc->touch();
}

// ---------------------------------------------------------------- shading, borders

quint32 Shading::backgroundPatternColor() const
{
    if (m_target.cells.empty())
        return 0xFF000000u;  // wdColorAutomatic
    const auto [r, c] = m_target.cells.front();
    return m_target.table->cell(r, c).shading.value_or(0xFF000000u);
}

void Shading::setBackgroundPatternColor(quint32 colour)
{
    for (auto [r, c] : m_target.cells)
        m_target.table->cell(r, c).shading = colour;
    m_doc->touch();
}

bool Borders::enable() const
{
    if (m_target.cells.empty())
        return false;
    const auto [r, c] = m_target.cells.front();
    // A cell without a setting of its own reads the table's gridBorders.
    return m_target.table->cell(r, c).borders.value_or(m_target.table->gridBorders);
}

void Borders::setEnable(bool on)
{
    for (auto [r, c] : m_target.cells)
        m_target.table->cell(r, c).borders = on;
    m_doc->touch();
}

// ---------------------------------------------------------------- cells, rows, columns

Target TableCell::target() const
{
    Target t;
    t.table = m_doc->checkTable(m_table);
    t.cells = {{m_row, m_col}};
    return t;
}

Range TableCell::range() const { return Range(m_doc, target()); }
QString TableCell::text() const { return target().table->cell(m_row, m_col).paragraph->text; }
Borders TableCell::borders() const { return Borders(m_doc, target()); }
Shading TableCell::shading() const { return Shading(m_doc, target()); }
void TableCell::select() const { m_doc->m_window.selection().selectCells(m_table, target().cells); }

Target TableRow::target() const
{
    Target t;
    t.table = m_doc->checkTable(m_table);
    // A row's target is every column of that row, in order.
    for (int c = 0; c < m_table->columnCount(); ++c)
        t.cells.emplace_back(m_row, c);
    return t;
}

Range TableRow::range() const { return Range(m_doc, target()); }
Borders TableRow::borders() const { return Borders(m_doc, target()); }
Shading TableRow::shading() const { return Shading(m_doc, target()); }
void TableRow::select() const { m_doc->m_window.selection().selectCells(m_table, target().cells); }

bool TableRow::headingFormat() const { return m_doc->checkTable(m_table)->rows[size_t(m_row)]->headingFormat; }

void TableRow::setHeadingFormat(bool on)
{
    m_doc->checkTable(m_table)->rows[size_t(m_row)]->headingFormat = on;
    m_doc->touch();
}

bool TableRow::allowBreakAcrossPages() const
{
    return m_doc->checkTable(m_table)->rows[size_t(m_row)]->allowBreakAcrossPages;
}

void TableRow::setAllowBreakAcrossPages(bool on)
{
    m_doc->checkTable(m_table)->rows[size_t(m_row)]->allowBreakAcrossPages = on;
    m_doc->touch();
}

int TableRows::count() const { return m_doc->checkTable(m_table)->rowCount(); }

TableRow TableRows::item(int index) const
{
    if (index < 1 || index > count())
        throw Error(ErrorKind::NoSuchMember, QStringLiteral("no row %1 in a table of %2").arg(index).arg(count()));
    // Indexes are 1-based outside and 0-based inside.
    return TableRow(m_doc, m_table, index - 1);
}

TableRow TableRows::add()
{
    TableData* t = m_doc->checkTable(m_table);
    // The new row copies the last row: its page-break setting, and each cell's borders, shading,
    // alignment and direction.
    const Row& last = *t->rows.back();
    auto row = std::make_unique<Row>();
    row->allowBreakAcrossPages = last.allowBreakAcrossPages;
    const int r = t->rowCount();
    for (int c = 0; c < t->columnCount(); ++c) {
        const Cell& above = last.cells[size_t(c)];
        Cell cell;
        cell.borders = above.borders;
        cell.shading = above.shading;
        cell.paragraph = std::make_unique<Paragraph>();
        const Paragraph& ap = *above.paragraph;
        // The mark takes the format of the last character of the cell above, so text typed into
        // the new cell continues it.
        cell.paragraph->mark = ap.text.isEmpty() ? ap.mark : ap.formatAt(int(ap.text.size()) - 1);
        cell.paragraph->alignment = ap.alignment;
        cell.paragraph->rightToLeft = ap.rightToLeft;
        cell.paragraph->table = t;
        // The row and column stored on the paragraph let positionOf and cellStart find it.
        cell.paragraph->row = r;
        cell.paragraph->column = c;
        row->cells.push_back(std::move(cell));
    }
    t->rows.push_back(std::move(row));
    t->lengthCache = -1;
    m_doc->touch();
    return TableRow(m_doc, t, r);
}

RowAlignment TableRows::alignment() const { return m_doc->checkTable(m_table)->rowAlignment; }

void TableRows::setAlignment(RowAlignment a)
{
    m_doc->checkTable(m_table)->rowAlignment = a;
    m_doc->touch();
}

void TableColumn::autoFit()
{
    m_doc->checkTable(m_table)->columns[size_t(m_col)] = Column{ColumnWidth::AutoFit, 0};
    m_doc->touch();
}

double TableColumn::width() const
{
    const Column& c = m_doc->checkTable(m_table)->columns[size_t(m_col)];
    // An automatically fitted column reads as width 0.
    return c.mode == ColumnWidth::Fixed ? c.width : 0;
}

void TableColumn::setWidth(double points)
{
    m_doc->checkTable(m_table)->columns[size_t(m_col)] = Column{ColumnWidth::Fixed, points};
    m_doc->touch();
}

void TableColumn::select() const
{
    TableData* t = m_doc->checkTable(m_table);
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < t->rowCount(); ++r)
        cells.emplace_back(r, m_col);
    m_doc->m_window.selection().selectCells(t, std::move(cells));
}

int TableColumns::count() const { return m_doc->checkTable(m_table)->columnCount(); }

TableColumn TableColumns::item(int index) const
{
    if (index < 1 || index > count())
        throw Error(ErrorKind::NoSuchMember,
                    QStringLiteral("no column %1 in a table of %2").arg(index).arg(count()));
    return TableColumn(m_doc, m_table, index - 1);
}

// ---------------------------------------------------------------- table

TableCell Table::cell(int row, int column) const
{
    const TableData* t = m_doc->checkTable(m_table);
    // Row and column are 1-based and must lie inside the table.
    if (row < 1 || row > t->rowCount() || column < 1 || column > t->columnCount())
        throw Error(ErrorKind::NoSuchMember, QStringLiteral("no cell (%1, %2) in a table of %3 x %4")
                                                 .arg(row).arg(column).arg(t->rowCount()).arg(t->columnCount()));
    return TableCell(m_doc, m_table, row - 1, column - 1);
}

TableRows Table::rows() const { return TableRows(m_doc, m_table); }
TableColumns Table::columns() const { return TableColumns(m_doc, m_table); }

Range Table::range() const
{
    Target t;
    t.table = m_doc->checkTable(m_table);
    for (int r = 0; r < m_table->rowCount(); ++r)
        for (int c = 0; c < m_table->columnCount(); ++c)
            t.cells.emplace_back(r, c);
    return Range(m_doc, t);
}

void Table::autoFormat(TableFormat, bool applyBorders)
{
    TableData* t = m_doc->checkTable(m_table);
    // "Grid 1": plain cells, every border a single line; the format replaces
    // what cells had of their own.
    t->gridBorders = applyBorders;
    for (auto& r : t->rows)
        for (Cell& c : r->cells) {
            c.borders.reset();
            c.shading.reset();
        }
    m_doc->touch();
}

int Tables::count() const
{
    int n = 0;
    for (const Block& b : m_doc->m_data.blocks)
        n += b.table ? 1 : 0;
    return n;
}

Table Tables::item(int index) const
{
    int n = 0;
    // Counts table blocks in document order. An index of 0 or past the count throws.
    for (const Block& b : m_doc->m_data.blocks)
        if (b.table && ++n == index)
            return Table(m_doc, b.table.get());
    throw Error(ErrorKind::NoSuchMember, QStringLiteral("no table %1 of %2").arg(index).arg(count()));
}

Table Tables::add(const Range& at, int numRows, int numColumns)
{
    if (numRows < 1 || numColumns < 1)
        throw Error(ErrorKind::NoSuchMember, QStringLiteral("a table needs a row and a column"));
    const Document::Point p = m_doc->pointAt(at.start());
    // A table cannot start inside a cell.
    if (p.para->table)
        throw Error(ErrorKind::NotSupported, QStringLiteral("a table inside a table cell"));

    Selection& sel = m_doc->m_window.selection();
    // When the range is exactly the collapsed caret, the cells take the typing format; otherwise
    // they take the format before the point.
    const bool atSelection = !sel.m_cellTable && sel.m_end.para == p.para && sel.m_end.offset == p.offset
                             && sel.m_start.para == p.para && sel.m_start.offset == p.offset;
    const CharFormat cellFormat = atSelection ? sel.m_typing : formatBefore(*p.para, p.offset);

    auto table = std::make_unique<TableData>();
    table->columns.resize(size_t(numColumns));
    for (int r = 0; r < numRows; ++r) {
        auto row = std::make_unique<Row>();
        for (int c = 0; c < numColumns; ++c) {
            Cell cell;
            cell.paragraph = std::make_unique<Paragraph>();
            cell.paragraph->mark = cellFormat;
            cell.paragraph->alignment = p.para->alignment;
            cell.paragraph->rightToLeft = p.para->rightToLeft;
            cell.paragraph->table = table.get();
            cell.paragraph->row = r;
            cell.paragraph->column = c;
            row->cells.push_back(std::move(cell));
        }
        table->rows.push_back(std::move(row));
    }
    TableData* raw = table.get();

    auto& blocks = m_doc->m_data.blocks;
    const size_t i = size_t(m_doc->blockIndexOf(p.para));
    Block tb;
    tb.table = std::move(table);
    if (p.offset == 0) {
        // at a paragraph's start the table goes before it
        blocks.insert(blocks.begin() + ptrdiff_t(i), std::move(tb));
    } else {
        // inside a paragraph: split it, the rest follows the table
        Paragraph& first = *p.para;
        Block rest;
        rest.paragraph = splitParagraph(first, p.offset, first.mark);
        Paragraph* second = rest.paragraph.get();
        // Selection points past the split move into the second half and keep their place in the
        // text.
        for (Selection::Point* pt : {&sel.m_start, &sel.m_end})
            if (pt->para == &first && pt->offset > p.offset)
                *pt = Selection::Point{second, pt->offset - p.offset};
        blocks.insert(blocks.begin() + ptrdiff_t(i) + 1, std::move(tb));
        blocks.insert(blocks.begin() + ptrdiff_t(i) + 2, std::move(rest));
    }
    // Registering the table lets checkTable accept handles to it.
    m_doc->m_tables.insert(raw);
    m_doc->touch();
    return Table(m_doc, raw);
}

// ---------------------------------------------------------------- shapes

namespace {

QString pictureSuffix(const QByteArray& d)
{
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (d.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (d.startsWith("\xFF\xD8"))
        return QStringLiteral("jpeg");
    return {};
}

}  // namespace

void Shapes::addPicture(const QString& fileName, std::optional<double> left, std::optional<double> top,
                        double width, double height)
{
    Picture pic;
    if (int cause = 0; !win::readWholeFile(fileName, &pic.data, nullptr, -1, &cause))
        throw Error(ErrorKind::PictureNotFound, QStringLiteral("cannot read the picture"), fileName,
                    win::ioReason(cause));
    pic.fileName = fileName;
    pic.suffix = pictureSuffix(pic.data);
    // Only GIF, PNG and JPEG data are kept as read; anything else QImage can decode is stored
    // re-encoded as PNG.
    if (pic.suffix.isEmpty()) {
        // Word takes other kinds too (a bitmap); keep them as PNG.
        QImage img;
        if (!img.loadFromData(pic.data))
            throw Error(ErrorKind::PictureNotFound, QStringLiteral("not a picture"), fileName,
                        QStringLiteral("الملف ليس صورة"));
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        pic.data = buf.data();
        pic.suffix = QStringLiteral("png");
    }
    pic.left = left.value_or(0);
    pic.top = top.value_or(0);
    pic.width = width;
    pic.height = height;
    // The picture is attached to the paragraph where the selection starts.
    m_doc->m_window.selection().m_start.para->pictures.push_back(std::move(pic));
    m_doc->touch();
}

int Shapes::count() const
{
    int n = 0;
    for (const Block& b : m_doc->m_data.blocks) {
        // Pictures in cell paragraphs count as well as those in block paragraphs.
        if (b.paragraph)
            n += int(b.paragraph->pictures.size());
        else
            for (const auto& r : b.table->rows)
                for (const Cell& c : r->cells)
                    n += int(c.paragraph->pictures.size());
    }
    return n;
}

// ---------------------------------------------------------------- selection

Selection::Selection(Document* doc) : m_doc(doc)
{
    // The first block must be a paragraph; the Document constructor sees to it.
    Paragraph* first = doc->m_data.blocks.front().paragraph.get();
    m_start = m_end = Point{first, 0};
    m_typing = first->mark;
}

Target Selection::target() const
{
    // A cell selection's target is its cells, checked against the document's tables.
    if (m_cellTable) {
        Target t;
        t.table = m_doc->checkTable(m_cellTable);
        t.cells = m_cells;
        return t;
    }
    Target t;
    t.start = m_doc->positionOf(m_start);
    t.end = m_doc->positionOf(m_end);
    return t;
}

Font Selection::font() { return Font(m_doc, target(), this); }
ParagraphFormat Selection::paragraphFormat() { return ParagraphFormat(m_doc, target()); }
PageSetup Selection::pageSetup() { return PageSetup(m_doc); }
Range Selection::range() const { return Range(m_doc, target()); }
int Selection::start() const { return range().start(); }
int Selection::end() const { return range().end(); }
QString Selection::text() const { return m_doc->textOf(target()); }

void Selection::collapseTo(Point p)
{
    // Collapsing also leaves any cell selection.
    m_cellTable = nullptr;
    m_cells.clear();
    m_start = m_end = p;
}

void Selection::selectCells(TableData* t, std::vector<std::pair<int, int>> cells)
{
    m_cellTable = t;
    m_cells = std::move(cells);
    // The cells must not be empty. The selection starts at the first cell's beginning and ends at
    // the last cell's text end.
    const auto [r0, c0] = m_cells.front();
    const auto [r1, c1] = m_cells.back();
    m_start = Point{t->cell(r0, c0).paragraph.get(), 0};
    Paragraph* last = t->cell(r1, c1).paragraph.get();
    m_end = Point{last, int(last->text.size())};
    // Typing continues the last cell's first character, or its mark when the cell is empty.
    m_typing = last->text.isEmpty() ? last->mark : last->formatAt(0);
}

void Selection::insertAfter(const QString& text)
{
    // A cell selection first collapses to its end.
    if (m_cellTable)
        endOf();
    // Every kind of line end splits the text into paragraphs: "a\r\nb" gives "a" and "b" with a
    // paragraph mark between them.
    const QStringList parts = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))
                                  .replace(QLatin1Char('\n'), QLatin1Char('\r'))
                                  .split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            insertParagraphAfter();
        const QString& s = parts[i];
        if (s.isEmpty())
            continue;
        // In a cell, a part's own breaks become manual line breaks. A second part would need a
        // paragraph mark, which insertParagraphAfter refuses in a cell.
        const QString piece = m_end.para->table ? cellText(s) : s;
        m_end.para->insert(m_end.offset, piece, m_typing);
        // Only the end moves, so the selection grows to cover the inserted text.
        m_end.offset += int(piece.size());
    }
    m_doc->touch();
}

void Selection::insertParagraphAfter()
{
    if (m_cellTable)
        endOf();
    Paragraph& p = *m_end.para;
    if (p.table)
        throw Error(ErrorKind::NotSupported, QStringLiteral("a paragraph mark inside a table cell"));
    auto& blocks = m_doc->m_data.blocks;
    const size_t i = size_t(m_doc->blockIndexOf(&p));
    Block b;
    // The head of the split paragraph takes the typing format as its mark.
    b.paragraph = splitParagraph(p, m_end.offset, m_typing);
    Paragraph* second = b.paragraph.get();
    blocks.insert(blocks.begin() + ptrdiff_t(i) + 1, std::move(b));
    // A start point past the split moves into the new paragraph; the end goes to the new
    // paragraph's start.
    if (m_start.para == &p && m_start.offset > m_end.offset)
        m_start = Point{second, m_start.offset - m_end.offset};
    m_end = Point{second, 0};
    m_doc->touch();
}

void Selection::endOf()
{
    collapseTo(m_end);
}

void Selection::endKey(Unit)
{
    Paragraph& last = m_doc->lastParagraph();
    collapseTo(Point{&last, int(last.text.size())});
    // The caret goes to the end of the last paragraph and continues the format of its last
    // character.
    m_typing = formatBefore(last, int(last.text.size()));
}

void Selection::goTo(GoToItem, GoToDirection, int count)
{
    // count is taken as an absolute line number over the whole layout; the item and direction are
    // not read.
    const Document::Point p = m_doc->pointAt(m_doc->positionOfLine(count));
    collapseTo(p);
    m_typing = formatBefore(*p.para, p.offset);
}

void Selection::insertBreak(BreakType)
{
    endOf();
    if (m_end.para->table)
        throw Error(ErrorKind::NotSupported, QStringLiteral("a page break inside a table cell"));
    // The page break is stored as a "\f" character in the text, taking one position.
    m_end.para->insert(m_end.offset, QStringLiteral("\f"), m_typing);
    m_end.offset += 1;
    // The selection collapses after the break.
    m_start = m_end;
    m_doc->touch();
}

int Selection::information(InformationType type) const
{
    return range().information(type);
}

}  // namespace zan::word
