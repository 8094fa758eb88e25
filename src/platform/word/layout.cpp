// The page layout behind Word's line questions: the document's lines broken
// by Qt's text layout in the document's fonts and set on pages of the same
// size and margins, as the desktop's word processor sets them.
#include "platform/word/layout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zan::word::layout {

namespace {

// The single line of a table's borders, as the file draws them (w:sz 4, in
// eighths of a point).  The word processor adds it once to the height of
// every row, and once above the first: a row of one line at 12 points is
// 14.5 points high.
constexpr double RowBorder = 0.5;

// A paint device of 72 dots per inch: one unit is one point.  Widths of
// text are measured on it.
const QImage& sharedDevice()
{
    static const QImage img = [] {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        return device;
    }();
    return img;
}

// The height of a single line of text in a face at a size, as the desktop's
// word processor (LibreOffice) sets it: the face's ascent and descent, each
// in quarters of a twip cut to whole quarters, their sum raised to a whole
// twip.  Qt's own line spacing, taken from the face at a size rounded to
// whole dots, falls short of it by a few hundredths of a point, which over a
// page of rows moves the last row onto the next page.
double singleLine(const QFont& font, double size, const QFontMetricsF& fallback)
{
    constexpr int DesignSize = 2048;
    QFont design = font;
    design.setPixelSize(DesignSize);
    const QRawFont raw = QRawFont::fromFont(design);
    if (!raw.isValid() || raw.ascent() <= 0)
        return fallback.lineSpacing();
    const double twips = size * 20 / DesignSize;
    const double quarters = std::floor(4 * raw.ascent() * twips + 1e-6) + std::floor(4 * raw.descent() * twips + 1e-6);
    return std::ceil(quarters / 4 - 1e-6) / 20;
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

    double lineHeight(const CharFormat& f, const DocumentFonts& fonts, bool rtl)
    {
        return entry(f, fonts, rtl).lineHeight;
    }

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
        double lineHeight = 0;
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
        e->lineHeight = singleLine(font, size, e->metrics);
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
// no line wraps, and of its widest unbreakable piece, below which the cell
// would have to break inside it.  A piece is a word, or words joined by a
// slash standing between blanks: a date written "11 / 9 / 1426" or a class
// "3 / ب" is read as one value and must not be parted at its blanks.
struct ContentWidth {
    double lines = 0;
    double word = 0;
};

ContentWidth contentWidth(const Paragraph& p, const DocumentFonts& fonts)
{
    ContentWidth w;
    double line = 0;
    double piece = 0;      // the unbreakable piece so far
    double pending = 0;    // the blank before the next word, while it may join the piece
    bool lastEndsInSlash = false;
    bool lineStart = true;
    auto endPiece = [&] {
        w.word = std::max(w.word, piece);
        piece = 0;
    };
    int pos = 0;
    for (const TextRun& r : p.runs) {
        // The paragraph's own text when one run holds it all (a cell's
        // value): no copy to measure.
        const QString text = r.length == p.text.size() ? p.text : p.text.mid(pos, r.length);
        pos += r.length;
        // The run's direction as the file gives it: one flag for the run.
        const bool rtl = hasRightToLeft(text);
        const double space = QGuiApplication::instance() ? Measures::instance().space(r.format, fonts, rtl)
                                                         : advance(QStringLiteral(" "), r.format, fonts, rtl);
        qsizetype from = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const QChar c = i < text.size() ? text[i] : QChar();
            const bool end = i == text.size();
            if (!end && c != QLatin1Char(' ') && c != QLatin1Char('\v') && c != QLatin1Char('\f'))
                continue;
            if (i > from) {
                const QStringView word = QStringView(text).mid(from, i - from);
                const double width =
                    advance(from == 0 && i == text.size() ? text : word.toString(), r.format, fonts, rtl);
                // A word that starts with a slash, or follows one that ends
                // with it, goes on with the piece across the blanks between.
                const bool joins = !lineStart && (lastEndsInSlash || word.startsWith(QLatin1Char('/')));
                if (!joins)
                    endPiece();
                piece += (joins ? pending : 0) + width;
                line += width;
                lastEndsInSlash = word.endsWith(QLatin1Char('/'));
                lineStart = false;
                pending = 0;
            }
            if (!end) {
                if (c == QLatin1Char(' ')) {
                    line += space;
                    pending += space;
                } else {
                    endPiece();
                    w.lines = std::max(w.lines, line);
                    line = 0;
                    pending = 0;
                    lineStart = true;
                    lastEndsInSlash = false;
                }
            }
            from = i + 1;
        }
    }
    endPiece();
    w.lines = std::max(w.lines, line);
    return w;
}

// Lengths go into the file in twips; widths kept to whole twips add up there
// to what they add up to here.
double wholeTwips(double points)
{
    return std::floor(points * 20 + 1e-6) / 20;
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

namespace {

// What each column of a table asks of the page: fixed and default columns
// their width; a fitted one its unwrapped lines (wide) and its widest piece
// (narrow).
struct ColumnDemand {
    std::vector<double> width;  // fixed and default columns
    std::vector<int> fitted;
    std::vector<double> wide, narrow;
    double others = 0;  // the width of the columns not fitted
};

ColumnDemand demandOf(const TableData& table, const DocumentData& doc)
{
    const double avail = textWidth(doc.page);
    const int n = table.columnCount();
    ColumnDemand d;
    d.width.assign(size_t(n), 0);
    d.wide.assign(size_t(n), 0);
    d.narrow.assign(size_t(n), 0);
    for (int c = 0; c < n; ++c) {
        const Column& col = table.columns[size_t(c)];
        switch (col.mode) {
        case ColumnWidth::Fixed:
            d.width[size_t(c)] = std::round(col.width * 20) / 20;
            break;
        case ColumnWidth::Default:
            d.width[size_t(c)] = wholeTwips(avail / n);
            break;
        case ColumnWidth::AutoFit: {
            ContentWidth content;
            for (const auto& r : table.rows) {
                const ContentWidth cw = contentWidth(*r->cells[size_t(c)].paragraph, doc.fonts);
                content.lines = std::max(content.lines, cw.lines);
                content.word = std::max(content.word, cw.word);
            }
            const double frame = 2 * CellMargin + FitSlack;
            d.wide[size_t(c)] = std::max(NarrowestColumn, std::ceil(content.lines + frame));
            d.narrow[size_t(c)] = std::max(NarrowestColumn, std::ceil(content.word + frame));
            d.fitted.push_back(c);
            continue;
        }
        }
        d.others += d.width[size_t(c)];
    }
    return d;
}

}  // namespace

bool fitsOnOneLine(const TableData& table, const DocumentData& doc)
{
    const ColumnDemand d = demandOf(table, doc);
    double wide = d.others;
    for (int c : d.fitted)
        wide += d.wide[size_t(c)];
    return wide <= textWidth(doc.page);
}

double textHeight(const PageSetupData& pg)
{
    return std::max(36.0, pg.pageHeight - pg.topMargin - pg.bottomMargin);
}

std::vector<double> columnWidths(const TableData& table, const DocumentData& doc)
{
    ColumnDemand d = demandOf(table, doc);
    std::vector<double>& w = d.width;
    const std::vector<int>& fitted = d.fitted;
    const std::vector<double>&wide = d.wide, &narrow = d.narrow;
    if (fitted.empty())
        return w;

    double wideSum = 0, narrowSum = 0;
    for (int c : fitted) {
        wideSum += wide[size_t(c)];
        narrowSum += narrow[size_t(c)];
    }
    const double budget = textWidth(doc.page) - d.others;
    if (wideSum <= budget) {
        // Fits as it is: every fitted column as wide as its content.
        for (int c : fitted)
            w[size_t(c)] = wide[size_t(c)];
    } else if (narrowSum <= budget) {
        // Too wide for the page: the widest columns give way first.  Every
        // column is held to one width at the most, none below its widest
        // piece, the width chosen so that the columns fill the page: the
        // long names wrap while the numbers, dates and short words beside
        // them keep their lines whole.
        auto total = [&](double cap) {
            double sum = 0;
            for (int c : fitted)
                sum += std::max(narrow[size_t(c)], std::min(wide[size_t(c)], cap));
            return sum;
        };
        double lo = 0, hi = 0;
        for (int c : fitted)
            hi = std::max(hi, wide[size_t(c)]);
        for (int i = 0; i < 60 && hi - lo > 0.01; ++i) {
            const double mid = (lo + hi) / 2;
            (total(mid) <= budget ? lo : hi) = mid;
        }
        for (int c : fitted)
            w[size_t(c)] = wholeTwips(std::max(narrow[size_t(c)], std::min(wide[size_t(c)], lo)));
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

// The pages are made here as the word processor makes them, from lines whose
// breaks Qt's text layout finds: each paragraph (a cell's among them) is
// broken into lines at its width, in its runs' fonts; every line is as high
// as the word processor's single line of its largest font; a table adds its
// border above its first row, one under every row and one under its last.
// A line or a table row goes to the next page when its foot would pass the
// foot of the page, a row whole; a table going on onto a page shows its
// heading rows again at the top; a page break starts a page.

namespace {

// Where each line of the part `from`..`to` of a paragraph starts (offsets
// in its text) when it is broken at `width` points in its runs' faces, sizes
// and weights; an empty part is one line.
std::vector<int> lineStarts(const Paragraph& p, int from, int to, double width, const DocumentFonts& fonts)
{
    from = std::clamp(from, 0, int(p.text.size()));
    to = std::clamp(to, from, int(p.text.size()));
    if (to == from || QGuiApplication::instance() == nullptr)
        return {from};
    // A whole paragraph whose words side by side are clearly narrower than
    // the width is one line: no text layout needed (a fitted column's cells,
    // a list's short lines).
    if (from == 0 && to == int(p.text.size()) && !p.text.contains(QLatin1Char('\v'))
        && contentWidth(p, fonts).lines <= width - 1)
        return {from};
    QString text = p.text.mid(from, to - from);
    text.replace(QLatin1Char('\v'), QChar::LineSeparator);
    QList<QTextLayout::FormatRange> formats;
    int pos = 0;
    for (const TextRun& r : p.runs) {
        const int a = std::max(pos, from), b = std::min(pos + r.length, to);
        if (a < b) {
            QTextLayout::FormatRange range;
            range.start = a - from;
            range.length = b - a;
            range.format.setFont(fontFor(r.format, fonts, hasRightToLeft(p.text.mid(a, b - a))));
            formats << range;
        }
        pos += r.length;
    }
    QTextLayout layout(text, fontFor(p.mark, fonts, true), &sharedDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(p.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setFormats(formats);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        starts.push_back(from + line.textStart());
    }
    layout.endLayout();
    if (starts.empty())
        starts.push_back(from);
    return starts;
}

// The single line of the largest font of the text from `from` to `to`, or
// of the paragraph mark when there is none.  The line is the document face's
// own, not that of a font Qt borrows glyphs from: Word and LibreOffice keep
// the document font's line for Arabic letters.
double paragraphLine(const Paragraph& p, int from, int to, const DocumentFonts& fonts)
{
    double h = 0;
    int pos = 0;
    for (const TextRun& r : p.runs) {
        const int a = std::max(pos, from), b = std::min(pos + r.length, to);
        if (a < b) {
            const bool rtl = hasRightToLeft(p.text.mid(a, b - a));
            h = std::max(h, Measures::instance().lineHeight(r.format, fonts, rtl));
        }
        pos += r.length;
    }
    if (h <= 0)
        h = Measures::instance().lineHeight(p.mark, fonts, true);
    return h;
}

// A cell's lines at its column's width, and their height.
struct CellLines {
    std::vector<int> starts;
    double lineHeight = 0;
};

CellLines cellLines(const Paragraph& p, double columnWidth, const DocumentFonts& fonts)
{
    const int size = int(p.text.size());
    return CellLines{lineStarts(p, 0, size, columnWidth - 2 * CellMargin, fonts), paragraphLine(p, 0, size, fonts)};
}

// A table row's lines and height: every cell broken into its lines once,
// each cell's lines handed to `onCell` (its paragraph and CellLines), the
// row as high as its tallest cell and its border.  `lines` is the most lines
// of a cell (none for a row without cells).  rowExtent and the page layout
// both measure rows here, so that rows counted with the one stand on the
// pages of the other as counted.
template <class OnCell>
RowExtent measureRow(const TableData& t, int row, const std::vector<double>& widths, const DocumentFonts& fonts,
                     OnCell onCell)
{
    RowExtent e{0, 0};
    double content = 0;
    for (int c = 0; c < t.columnCount(); ++c) {
        const Paragraph& p = *t.cell(row, c).paragraph;
        const CellLines cell = cellLines(p, widths[size_t(c)], fonts);
        onCell(p, cell);
        content = std::max(content, double(cell.starts.size()) * cell.lineHeight);
        e.lines = std::max(e.lines, int(cell.starts.size()));
    }
    e.height = content + RowBorder;
    return e;
}

}  // namespace

RowExtent rowExtent(const TableData& t, int row, const std::vector<double>& widths, const DocumentFonts& fonts)
{
    RowExtent e = measureRow(t, row, widths, fonts, [](const Paragraph&, const CellLines&) {});
    e.lines = std::max(e.lines, 1);
    return e;
}

struct PageLayout::Impl {
    const DocumentData* data = nullptr;
    double pageHeight = 1;

    // A line of the document: the lines of the cells of one table row that
    // stand at one height count once.
    struct Cluster {
        double top;  // on one page as long as the document
        int page;    // 0-based
        const Paragraph* para;  // where its first line starts
        int offset;
    };
    std::vector<Cluster> clusters;
    std::vector<int> firstClusterOfPage;
    // Per page, the lines of repeated heading rows above its first line, and
    // where its top stands on the one long page.
    std::vector<int> headingLinesOfPage;
    std::vector<double> pageTop;
    // Each paragraph's lines: where each starts and the line it is.
    struct LineRef {
        int offset;
        int cluster;
    };
    QHash<const Paragraph*, std::vector<LineRef>> linesOf;

    // A line of a paragraph before the pages are made.
    struct Line {
        double top;
        const Paragraph* para;
        int offset;
    };
    // What goes onto a page whole: a line of a paragraph, or a table row
    // with the lines of its cells.
    struct Unit {
        std::vector<Line> lines;
        double top = 0, height = 0;
        int table = -1, row = -1;
        bool breakBefore = false;
    };
    std::vector<Unit> units;
    // What a table going on onto a new page puts above its row: the border
    // and the heading rows.
    struct Continuation {
        int headingRows = 0;
        double headings = 0;
        int headingLines = 0;
    };
    std::vector<Continuation> tables;

    double lineSpacing(const Paragraph& p, int from, int to) const { return paragraphLine(p, from, to, data->fonts); }

    // A body paragraph from `from` on: a unit a line, a page break before
    // the text that follows a break.
    void addParagraph(const Paragraph& p, int from, double& y)
    {
        const double width = textWidth(data->page);
        bool breakBefore = false;
        int pieceStart = from;
        const int size = int(p.text.size());
        for (int k = from; k <= size; ++k) {
            if (k < size && p.text[k] != QLatin1Char('\f'))
                continue;
            if (k == size || k > pieceStart) {
                const double h = lineSpacing(p, pieceStart, k);
                bool first = true;
                for (int start : lineStarts(p, pieceStart, k, width, data->fonts)) {
                    Unit u;
                    u.lines.push_back(Line{y, &p, start});
                    u.top = y;
                    u.height = h;
                    u.breakBefore = first && breakBefore;
                    units.push_back(std::move(u));
                    y += h;
                    first = false;
                }
            }
            breakBefore = true;
            pieceStart = k + 1;
        }
    }

    void addTable(const TableData& t, double& y)
    {
        const std::vector<double> widths = columnWidths(t, *data);
        const int index = int(tables.size());
        Continuation k;
        k.headingRows = t.headingRows();
        y += RowBorder;
        for (int r = 0; r < t.rowCount(); ++r) {
            Unit u;
            u.top = y;
            u.table = index;
            u.row = r;
            const RowExtent row = measureRow(t, r, widths, data->fonts, [&](const Paragraph& p, const CellLines& cell) {
                for (size_t i = 0; i < cell.starts.size(); ++i)
                    u.lines.push_back(Line{y + double(i) * cell.lineHeight, &p, cell.starts[i]});
            });
            u.height = row.height;
            y += u.height;
            if (r < k.headingRows) {
                k.headings += u.height;
                k.headingLines += row.lines;
            }
            units.push_back(std::move(u));
        }
        y += RowBorder;
        tables.push_back(k);
    }

    void paginate()
    {
        constexpr double Slack = 0.01;
        int page = 0;
        double shift = 0;  // the long page above the current page's top
        firstClusterOfPage.assign(1, 0);
        headingLinesOfPage.assign(1, 0);
        pageTop.assign(1, 0);
        for (size_t i = 0; i < units.size(); ++i) {
            Unit& u = units[i];
            const double y = u.top - shift;
            const bool full = y + u.height > pageHeight + Slack && y > RowBorder + Slack;
            if (i > 0 && (u.breakBefore || full)) {
                ++page;
                double start = 0;
                int headingLines = 0;
                if (u.table >= 0) {
                    const Continuation& k = tables[size_t(u.table)];
                    start = RowBorder;
                    if (u.row >= k.headingRows && k.headingRows > 0) {
                        start += k.headings;
                        headingLines = k.headingLines;
                    }
                }
                headingLinesOfPage.push_back(headingLines);
                firstClusterOfPage.push_back(int(clusters.size()));
                shift = u.top - start;
                pageTop.push_back(shift);
            }
            std::stable_sort(u.lines.begin(), u.lines.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
            for (const Line& l : u.lines) {
                if (!clusters.empty() && clusters.back().page == page && l.top < clusters.back().top + 1.0) {
                    linesOf[l.para].push_back(LineRef{l.offset, int(clusters.size()) - 1});
                    continue;
                }
                linesOf[l.para].push_back(LineRef{l.offset, int(clusters.size())});
                clusters.push_back(Cluster{l.top, page, l.para, l.offset});
            }
        }
    }
};

PageLayout::PageLayout(const DocumentData& data, int fromBlock, int skip) : d(std::make_unique<Impl>())
{
    d->data = &data;
    const PageSetupData& pg = data.page;
    d->pageHeight = textHeight(pg);
    double y = 0;
    for (size_t i = size_t(std::max(0, fromBlock)); i < data.blocks.size(); ++i) {
        const Block& b = data.blocks[i];
        if (b.paragraph)
            d->addParagraph(*b.paragraph, int(i) == fromBlock ? skip : 0, y);
        else
            d->addTable(*b.table, y);
    }
    d->paginate();
}

PageLayout::~PageLayout() = default;

PageStart pageStart(const DocumentData& doc, int block, int offset)
{
    for (int i = block; i >= 0; --i) {
        const Paragraph* p = doc.blocks[size_t(i)].paragraph.get();
        if (!p)
            continue;
        const int limit = i == block ? offset : int(p->text.size());
        const qsizetype brk = limit > 0 ? p->text.lastIndexOf(QLatin1Char('\f'), limit - 1) : -1;
        if (brk >= 0)
            return PageStart{i, int(brk) + 1};
    }
    return {};
}

LineInfo PageLayout::lineOf(const Paragraph* para, int offset) const
{
    const auto it = d->linesOf.constFind(para);
    if (it == d->linesOf.constEnd() || it->empty())
        return {};
    // The last line starting at or before the offset.
    const auto after = std::upper_bound(it->begin(), it->end(), offset,
                                        [](int o, const Impl::LineRef& l) { return o < l.offset; });
    const int c = (after == it->begin() ? *it->begin() : *(after - 1)).cluster;
    const int page = d->clusters[size_t(c)].page;
    return LineInfo{page + 1, c - d->firstClusterOfPage[size_t(page)] + 1 + d->headingLinesOfPage[size_t(page)], c + 1,
                    d->clusters[size_t(c)].top - d->pageTop[size_t(page)]};
}

std::pair<const Paragraph*, int> PageLayout::startOfLine(int absoluteLine) const
{
    if (d->clusters.empty())
        return {nullptr, 0};
    const Impl::Cluster& c = d->clusters[size_t(std::clamp(absoluteLine, 1, int(d->clusters.size())) - 1)];
    return {c.para, c.offset};
}

}  // namespace zan::word::layout
