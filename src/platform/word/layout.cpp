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

// The single line of a table's borders, as the file draws them (w:sz 4, in
// eighths of a point).  Word adds it to the height of every row.
constexpr double RowBorder = 0.5;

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

// Fonts and the widths of the texts measured in them.  A list names the same
// few faces in the same few sizes over and over, and its cells repeat the
// same words (first names, family names, nationalities, dates): each font's
// metrics are made once and each distinct piece of text is measured once in
// it.  The widths are kept for the life of the program (they depend only on
// the installed fonts); a table of many thousand distinct pieces is started
// over rather than let grow without end.
class Measures {
public:
    static Measures& instance()
    {
        static Measures m;
        return m;
    }

    const QFontMetricsF& metrics(const CharFormat& f, const DocumentFonts& fonts, bool rtl)
    {
        return entry(f, fonts, rtl).metrics;
    }

    double space(const CharFormat& f, const DocumentFonts& fonts, bool rtl) { return entry(f, fonts, rtl).space; }

    double advance(const QString& s, const CharFormat& f, const DocumentFonts& fonts, bool rtl)
    {
        Entry& e = entry(f, fonts, rtl);
        // A run of digits (a student number, a running number) is as wide as
        // its digits side by side in a face that sets them so, which the
        // entry found out when it was made: ten widths serve every number.
        if (e.digitsAdditive && !s.isEmpty()
            && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            double w = 0;
            for (QChar c : s)
                w += e.digit[c.unicode() - u'0'];
            return w;
        }
        const auto it = e.widths.constFind(s);
        if (it != e.widths.constEnd())
            return *it;
        if (e.widths.size() >= MaxWidths)
            e.widths.clear();
        const double w = e.metrics.horizontalAdvance(s);
        e.widths.insert(s, w);
        return w;
    }

private:
    static constexpr qsizetype MaxWidths = 200000;
    struct Entry {
        QString face;
        double size;
        bool bold;
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
        double digit[10] = {};
        bool digitsAdditive = false;
        double space = 0;
    };
    std::vector<std::unique_ptr<Entry>> m_entries;
    Entry* m_last = nullptr;

    Entry& entry(const CharFormat& f, const DocumentFonts& fonts, bool rtl)
    {
        const QString& face = f.name.isEmpty() ? (rtl ? fonts.complexScript : fonts.latin) : f.name;
        const double size = rtl ? f.sizeBi : f.latinSize();
        const bool bold = rtl ? f.boldBi : f.latinBold();
        auto same = [&](const Entry& e) { return e.size == size && e.bold == bold && e.face == face; };
        if (m_last && same(*m_last))
            return *m_last;
        for (const auto& e : m_entries)
            if (same(*e))
                return *(m_last = e.get());
        const QFont font = fontFor(f, fonts, rtl);
        auto e = std::make_unique<Entry>(Entry{face, size, bold, font, QFontMetricsF(font, &sharedDevice()), {}});
        e->widths.reserve(4096);
        double sum = 0;
        for (int d = 0; d < 10; ++d)
            sum += e->digit[d] = e->metrics.horizontalAdvance(QString(QChar(u'0' + d)));
        const QString pairs = QStringLiteral("0123456789") + QStringLiteral("9876543210") + QStringLiteral("1133557799");
        double pairsSum = 2 * sum;
        for (int d : {1, 1, 3, 3, 5, 5, 7, 7, 9, 9})
            pairsSum += e->digit[d];
        e->digitsAdditive = std::abs(e->metrics.horizontalAdvance(pairs) - pairsSum) < 0.01;
        e->space = e->metrics.horizontalAdvance(QStringLiteral(" "));
        m_entries.push_back(std::move(e));
        return *(m_last = m_entries.back().get());
    }
};

// The width of a piece of text in the font its run is shown in.  Without a
// QGuiApplication there are no fonts to ask, and a width is estimated from
// the size.
double advance(const QString& s, const CharFormat& f, const DocumentFonts& fonts, bool rtl)
{
    if (s.isEmpty())
        return 0;
    if (QGuiApplication::instance() == nullptr)
        return double(s.size()) * (rtl ? f.sizeBi : f.latinSize()) * 0.55;
    return Measures::instance().advance(s, f, fonts, rtl);
}

// What a cell's text asks of its column: the width of its widest line when
// no line wraps, and of its widest word, below which the cell would have to
// break a word.
struct ContentWidth {
    double lines = 0;
    double word = 0;
};

ContentWidth contentWidth(const Paragraph& p, const DocumentFonts& fonts)
{
    ContentWidth w;
    double line = 0, word = 0;
    auto endWord = [&] {
        w.word = std::max(w.word, word);
        word = 0;
    };
    int pos = 0;
    for (const TextRun& r : p.runs) {
        // The paragraph's own text when one run holds it all (a cell's
        // value): no copy to measure.
        const QString text = r.length == p.text.size() ? p.text : p.text.mid(pos, r.length);
        pos += r.length;
        // The run's direction as the file gives it: one flag for the run.
        const bool rtl = hasRightToLeft(text);
        qsizetype from = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const QChar c = i < text.size() ? text[i] : QChar();
            const bool end = i == text.size();
            if (!end && c != QLatin1Char(' ') && c != QLatin1Char('\v') && c != QLatin1Char('\f'))
                continue;
            const double piece =
                advance(from == 0 && i == text.size() ? text : text.mid(from, i - from), r.format, fonts, rtl);
            line += piece;
            word += piece;
            if (!end) {
                endWord();
                if (c == QLatin1Char(' ')) {
                    line += QGuiApplication::instance() ? Measures::instance().space(r.format, fonts, rtl)
                                                        : advance(QStringLiteral(" "), r.format, fonts, rtl);
                } else {
                    w.lines = std::max(w.lines, line);
                    line = 0;
                }
            }
            from = i + 1;
        }
    }
    endWord();
    w.lines = std::max(w.lines, line);
    return w;
}

// Lengths go into the file in twips; widths kept to whole twips add up there
// to what they add up to here.
double wholeTwips(double points)
{
    return std::floor(points * 20 + 1e-6) / 20;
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

QFont fontFor(const CharFormat& f, const DocumentFonts& fonts, bool rightToLeft)
{
    // The run's own face, else the document's for its direction; the other
    // face of the document behind it for a character the first lacks.
    QStringList families;
    if (!f.name.isEmpty())
        families << f.name;
    families << (rightToLeft ? fonts.complexScript : fonts.latin) << (rightToLeft ? fonts.latin : fonts.complexScript);
    families.removeDuplicates();
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(rightToLeft ? f.sizeBi : f.latinSize());
    font.setBold(rightToLeft ? f.boldBi : f.latinBold());
    return font;
}

double textAdvance(const QString& text, const CharFormat& f, const DocumentFonts& fonts)
{
    return advance(text, f, fonts, hasRightToLeft(text));
}

double textWidth(const PageSetupData& pg)
{
    const double twips = std::round(pg.pageWidth * 20) - std::round(pg.leftMargin * 20) - std::round(pg.rightMargin * 20);
    return std::max(36.0, twips / 20);
}

std::vector<double> columnWidths(const TableData& table, const DocumentData& doc)
{
    const double avail = textWidth(doc.page);
    const int n = table.columnCount();
    std::vector<double> w(size_t(n), 0);
    // Fitted columns: at most their unwrapped lines (wide), at least their
    // widest word (narrow); an empty column gets the narrowest width.
    std::vector<int> fitted;
    std::vector<double> wide(size_t(n), 0), narrow(size_t(n), 0);
    double others = 0;
    for (int c = 0; c < n; ++c) {
        const Column& col = table.columns[size_t(c)];
        switch (col.mode) {
        case ColumnWidth::Fixed:
            w[size_t(c)] = std::round(col.width * 20) / 20;
            break;
        case ColumnWidth::Default:
            w[size_t(c)] = wholeTwips(avail / n);
            break;
        case ColumnWidth::AutoFit: {
            ContentWidth content;
            for (const auto& r : table.rows) {
                const ContentWidth cw = contentWidth(*r->cells[size_t(c)].paragraph, doc.fonts);
                content.lines = std::max(content.lines, cw.lines);
                content.word = std::max(content.word, cw.word);
            }
            const double frame = 2 * CellMargin + FitSlack;
            wide[size_t(c)] = std::max(NarrowestColumn, std::ceil(content.lines + frame));
            narrow[size_t(c)] = std::max(NarrowestColumn, std::ceil(content.word + frame));
            fitted.push_back(c);
            continue;
        }
        }
        others += w[size_t(c)];
    }
    if (fitted.empty())
        return w;

    double wideSum = 0, narrowSum = 0;
    for (int c : fitted) {
        wideSum += wide[size_t(c)];
        narrowSum += narrow[size_t(c)];
    }
    const double budget = avail - others;
    if (wideSum <= budget) {
        // Fits as it is: every fitted column as wide as its content.
        for (int c : fitted)
            w[size_t(c)] = wide[size_t(c)];
    } else if (narrowSum <= budget) {
        // Too wide for the page: every column keeps its widest word, and
        // the room left is shared in proportion to what each would add to
        // show its lines whole, so the long columns wrap and short ones not.
        const double share = (budget - narrowSum) / (wideSum - narrowSum);
        for (int c : fitted)
            w[size_t(c)] = wholeTwips(narrow[size_t(c)] + (wide[size_t(c)] - narrow[size_t(c)]) * share);
    } else {
        // Even the words do not fit: the fitted columns narrowed in
        // proportion, none below the narrowest width; those held there leave
        // the rest less to share.
        std::vector<int> shrinking = fitted;
        double room = budget;
        for (bool pinned = true; pinned && !shrinking.empty();) {
            pinned = false;
            double sum = 0;
            for (int c : shrinking)
                sum += narrow[size_t(c)];
            const double scale = std::max(0.0, room) / sum;
            for (size_t k = 0; k < shrinking.size(); ++k) {
                const int c = shrinking[k];
                if (narrow[size_t(c)] * scale < NarrowestColumn) {
                    w[size_t(c)] = NarrowestColumn;
                    room -= NarrowestColumn;
                    shrinking.erase(shrinking.begin() + qsizetype(k));
                    pinned = true;
                    break;
                }
                w[size_t(c)] = wholeTwips(narrow[size_t(c)] * scale);
            }
        }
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
    // Tables whose heading rows stand again on the pages they run onto:
    // the first position of each row, and how many heading rows lead.
    struct RepeatedHeading {
        std::vector<int> rowPos;
        int headingRows;
    };
    std::vector<RepeatedHeading> repeated;
    // Every table with its rows that must not break across a page.
    std::vector<std::pair<QTextTable*, const TableData*>> tables;
    // Per page, the lines of repeated heading rows above its first line.
    std::vector<int> headingLinesOfPage;

    QTextCharFormat charFormat(const CharFormat& f, bool rtl) const
    {
        QTextCharFormat cf;
        cf.setFont(fontFor(f, data->fonts, rtl));
        return cf;
    }

    // A line as high as Word makes it: the line spacing of the largest font
    // of the text from `from` to `to`, or of the paragraph mark when there is
    // none.  The spacing is the font's own (ascent, descent and gap), not
    // that of a font Qt borrows glyphs from: Word and LibreOffice keep the
    // document font's line for Arabic letters, and a borrowed font with a
    // taller face would otherwise push every line of Arabic down a point.
    double lineSpacing(const Paragraph& p, int from, int to) const
    {
        double h = 0;
        int pos = 0;
        for (const TextRun& r : p.runs) {
            const int a = std::max(pos, from), b = std::min(pos + r.length, to);
            if (a < b) {
                const bool rtl = hasRightToLeft(p.text.mid(a, b - a));
                h = std::max(h, Measures::instance().metrics(r.format, data->fonts, rtl).lineSpacing());
            }
            pos += r.length;
        }
        if (h <= 0)
            h = Measures::instance().metrics(p.mark, data->fonts, true).lineSpacing();
        return h;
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
                bf.setLineHeight(formatLength(lineSpacing(p, pieceStart, k)), QTextBlockFormat::FixedHeight);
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
        tf.setBorder(formatLength(RowBorder));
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
        // The heading rows stand again at the top of every page the table
        // runs onto, as the file asks of the reader.
        tf.setHeaderRowCount(t.headingRows());
        QTextTable* table = cur.insertTable(t.rowCount(), t.columnCount(), tf);
        tables.emplace_back(table, &t);

        for (int r = 0; r < t.rowCount(); ++r) {
            for (int c = 0; c < t.columnCount(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cc = cell.firstCursorPosition();
                bool free = true;
                addParagraph(cc, *t.cell(r, c).paragraph, 0, free);
                // The cell's format is the character format of its first
                // block, which the paragraph just set: the margins go on
                // after it, or they would be lost.
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setLeftPadding(formatLength(CellMargin));
                cf.setRightPadding(formatLength(CellMargin));
                cf.setTopPadding(0);
                cf.setBottomPadding(formatLength(RowBorder));
                cell.setFormat(cf);
            }
        }
        if (t.headingRows() > 0 && t.headingRows() < t.rowCount()) {
            RepeatedHeading h{{}, t.headingRows()};
            for (int r = 0; r < t.rowCount(); ++r)
                h.rowPos.push_back(table->cellAt(r, 0).firstCursorPosition().position());
            repeated.push_back(std::move(h));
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

    // The top of a block's first line and the bottom of its last, in the
    // document's coordinates.
    std::pair<double, double> extent(const QTextBlock& b) const
    {
        const QTextLayout* tl = b.layout();
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        const double base = r.top() - tl->boundingRect().top();
        if (tl->lineCount() == 0)
            return {r.top(), r.bottom()};
        const QTextLine first = tl->lineAt(0), last = tl->lineAt(tl->lineCount() - 1);
        return {base + first.y(), base + last.y() + last.height()};
    }

    int pageOf(double y) const { return int(std::floor((y + 0.01) / pageHeight)); }

    // A row that must stay whole and yet runs over the foot of its page
    // goes to the next page, as the reader moves it: each of its cells
    // starts there.  One row at a time from the top, since moving one moves
    // all below it; a row taller than a page is left to break.
    void keepRowsWhole()
    {
        std::vector<std::pair<QTextTable*, int>> moved;
        for (bool again = true; again;) {
            again = false;
            doc.documentLayout()->documentSize();
            for (const auto& [table, data] : tables) {
                for (int r = 0; r < data->rowCount() && !again; ++r) {
                    if (data->rows[size_t(r)]->allowBreakAcrossPages)
                        continue;
                    double top = 1e300, bottom = -1e300;
                    for (int c = 0; c < data->columnCount(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        for (QTextBlock b = cell.firstCursorPosition().block();
                             b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next()) {
                            const auto [t, e] = extent(b);
                            top = std::min(top, t);
                            bottom = std::max(bottom, e);
                        }
                    }
                    if (pageOf(top) == pageOf(bottom - 0.02) || bottom - top >= pageHeight)
                        continue;
                    if (std::find(moved.begin(), moved.end(), std::pair{table, r}) != moved.end())
                        continue;
                    moved.emplace_back(table, r);
                    // Every cell starts a page: the table then drops the
                    // row to the next page (and its cells break once more,
                    // onto a page of their own, which the counting of pages
                    // below passes over).
                    for (int c = 0; c < data->columnCount(); ++c) {
                        QTextCursor cc = table->cellAt(r, c).firstCursorPosition();
                        QTextBlockFormat bf = cc.blockFormat();
                        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                        cc.setBlockFormat(bf);
                    }
                    again = true;
                }
                if (again)
                    break;
            }
        }
    }
};

PageLayout::PageLayout(const DocumentData& data, int fromBlock, int skip) : d(std::make_unique<Impl>())
{
    d->data = &data;
    d->doc.documentLayout()->setPaintDevice(&d->device);
    d->doc.setDocumentMargin(0);
    // A word longer than its line or cell is broken, as Word breaks it,
    // rather than widening the cell past the width the file gives it.
    QTextOption wrap = d->doc.defaultTextOption();
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    d->doc.setDefaultTextOption(wrap);
    d->doc.setDefaultFont(fontFor(CharFormat{}, data.fonts, true));
    const PageSetupData& pg = data.page;
    const double w = textWidth(pg);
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
    d->keepRowsWhole();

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
    // Pages are counted as those that hold a line: a row moved whole past
    // the foot of its page may leave the page after it to its repeated
    // headings alone in this layout, which the reader never makes.
    int rawPage = -1;
    for (const Line& l : lines) {
        if (d->clusters.empty() || l.top > d->clusters.back().top + 1.0) {
            const int raw = int(std::floor((l.top + 0.01) / d->pageHeight));
            if (raw != rawPage) {
                rawPage = raw;
                d->firstClusterOfPage.push_back(int(d->clusters.size()));
            }
            const int page = int(d->firstClusterOfPage.size()) - 1;
            d->clusters.push_back(Impl::Cluster{l.top, page, l.pos});
        } else {
            d->clusters.back().firstPos = std::min(d->clusters.back().firstPos, l.pos);
        }
    }

    // A table that runs onto further pages shows its heading rows again at
    // the top of each: they are lines of those pages, as the reader shows
    // them, though they stand in the document once.
    d->headingLinesOfPage.assign(d->firstClusterOfPage.size(), 0);
    for (const Impl::RepeatedHeading& h : d->repeated) {
        const int first = d->clusterOfPosition(h.rowPos.front());
        const int body = d->clusterOfPosition(h.rowPos[size_t(h.headingRows)]);
        const int lines = std::max(1, body - first);
        const int from = d->clusters[size_t(first)].page;
        const int to = d->clusters[size_t(d->clusterOfPosition(h.rowPos.back()))].page;
        for (int p = from + 1; p <= to && p < int(d->headingLinesOfPage.size()); ++p)
            d->headingLinesOfPage[size_t(p)] += lines;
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
    return LineInfo{page + 1, c - d->firstClusterOfPage[size_t(page)] + 1 + d->headingLinesOfPage[size_t(page)], c + 1};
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

}  // namespace zan::word::layout
