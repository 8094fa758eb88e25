// The sheet pattern of the Word exports (see wordsheet.h).
#include "core/output/wordsheet.h"

#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/word/layout.h"

#include <algorithm>
#include <cmath>

namespace zan::output {

using namespace zan::word;

double LogoLeft(Orientation o)
{
    return o == Orientation::Landscape ? 370 : 250;
}

QString LogoFile()
{
    return win::nativePath(win::joinWin(win::programFolder(), QStringLiteral("Sh.gif")));
}

std::optional<int> RowsPerSheet(const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

int TitleBlanks(int width, const QStringList& parts)
{
    int used = 0;
    for (const QString& p : parts)
        used += int(p.size());
    return std::max(0, width - used);
}

bool TitleFits(const DocumentData& doc, const QString& line)
{
    CharFormat f;
    f.boldBi = true;
    f.sizeBi = TitleSize;
    return layout::textAdvance(line, f, doc.fonts) <= TitleRoom * layout::textWidth(doc.page);
}

void WordHeader(Document& doc, const SheetHeader& h)
{
    Selection& sel = doc.activeWindow().selection();
    PageSetup page = sel.pageSetup();
    page.setTopMargin(SheetMargin);
    page.setLeftMargin(SheetMargin);
    page.setRightMargin(SheetMargin);
    page.setBottomMargin(SheetMargin);
    page.setOrientation(h.orientation);

    sel.insertParagraphAfter();
    if (!h.logoPath.isEmpty())
        doc.shapes().addPicture(h.logoPath, LogoLeft(h.orientation), h.logoTop, LogoSize, LogoSize);
    sel.endOf();

    sel.font().setBoldBi(true);
    sel.insertAfter(QStringLiteral("المملكة العربية السعودية"));
    sel.insertParagraphAfter();
    sel.insertAfter(QStringLiteral(" وزارة التربية والتعليم "));
    sel.insertParagraphAfter();
    sel.insertAfter(h.schoolName);
    for (int i = 0; i < 3; ++i)
        sel.insertParagraphAfter();
    sel.endOf();

    const int blanks = h.titleWidth > 0 ? TitleBlanks(h.titleWidth, {h.schoolName, h.title, h.suffix}) : 0;
    const QString line = QString(blanks, QLatin1Char(' ')) + h.title + h.suffix;
    sel.font().setSizeBi(TitleSize);
    const bool centred = !TitleFits(doc.data(), line);
    if (centred) {
        // Blanks that push the title past the margin make it break inside
        // itself, its end alone at the far side: the title goes without
        // them, centred, on one line or broken between words.
        sel.insertAfter((h.title + h.suffix).trimmed());
        sel.paragraphFormat().setAlignment(ParagraphAlignment::Center);
    } else {
        sel.insertAfter(line);
    }
    sel.endOf();

    sel.font().setSizeBi(BodySize);
    sel.insertParagraphAfter();
    sel.endOf();
    if (centred)
        sel.paragraphFormat().setAlignment(ParagraphAlignment::Right);
    sel.insertAfter(QStringLiteral(" "));
    sel.endOf();
}

int TableAnchor(Document& doc)
{
    // Word was given the text's length less what earlier tables add to it,
    // which comes to this place; the place itself is taken here, so that no
    // count of table marks can put a table inside an earlier one.
    return doc.storyLength() - 1;
}

Table WordTable(Document& doc, const QStringList& headings)
{
    const int columns = std::max(1, int(headings.size()));
    Table t = doc.tables().add(doc.range(TableAnchor(doc)), 1, columns);
    t.autoFormat(TableFormat::Grid1, true);
    t.range().font().setBoldBi(true);
    // A sheet that runs onto a second page goes on under its headings.
    t.rows().item(1).setHeadingFormat(true);
    for (int i = 0; i < headings.size(); ++i)
        t.cell(1, i + 1).range().setText(headings[i]);
    return t;
}

void FinishWordTable(Table& t, quint32 shade)
{
    t.rows().setAlignment(RowAlignment::Center);
    // Word was asked to fit the columns twice over (last to first, then
    // first to last) because each fit could move its neighbours; the widths
    // here are worked out from the content when the file is written, so one
    // pass sets every column to fit.
    for (int i = 1; i <= t.columns().count(); ++i)
        t.columns().item(i).autoFit();
    t.rows().item(1).shading().setBackgroundPatternColor(shade);
}

namespace {

// The size of a table's text: the largest of its runs and marks.
double tableTextSize(const TableData& t)
{
    double size = 0;
    for (const auto& row : t.rows) {
        for (const Cell& c : row->cells) {
            size = std::max(size, c.paragraph->mark.sizeBi);
            for (const TextRun& r : c.paragraph->runs)
                size = std::max(size, r.format.sizeBi);
        }
    }
    return size > 0 ? size : BodySize;
}

// Where the sheet of `table` starts: the page break before its header (the
// document's start when none), with the table's own block.
struct SheetStart {
    int table = -1;
    layout::PageStart page;
};

SheetStart sheetStart(const Document& doc, const TableData& t)
{
    const auto& blocks = doc.data().blocks;
    SheetStart s;
    for (int i = 0; i < int(blocks.size()); ++i) {
        if (blocks[size_t(i)].table.get() == &t) {
            s.table = i;
            break;
        }
    }
    s.page = layout::pageStart(doc.data(), s.table, 0);
    return s;
}

// Whether the sheet of `table` stands on one page: laid out from the top of
// its page to the paragraph after the table.
bool sheetOnOnePage(const Document& doc, const TableData& t, const SheetStart& start)
{
    if (start.table < 0)
        return true;
    const auto& blocks = doc.data().blocks;
    const layout::PageLayout pages(doc.data(), start.page.block, start.page.skip);
    int last = 1;
    for (const Cell& c : t.rows.back()->cells)
        last = std::max(last, pages.lineOf(c.paragraph.get(), int(c.paragraph->text.size())).page);
    if (size_t(start.table) + 1 < blocks.size()) {
        const Paragraph* after = blocks[size_t(start.table) + 1].paragraph.get();
        if (after && !after->text.startsWith(QLatin1Char('\f')))
            last = std::max(last, pages.lineOf(after, 0).page);
    }
    return last == 1;
}

bool allFitted(const TableData& t)
{
    return std::all_of(t.columns.begin(), t.columns.end(),
                       [](const Column& c) { return c.mode == ColumnWidth::AutoFit; });
}

}  // namespace

void FitSheet(Document& doc, Table& table, SheetFits* known)
{
    const TableData& t = table.data();
    const SheetStart start = sheetStart(doc, t);
    const double written = tableTextSize(t);
    const double smallest = std::min(written, SmallestTableSize);
    double size = written;
    for (;;) {
        if (layout::fitsOnOneLine(t, doc.data())) {
            // Every column fitted and no line wrapping: every row is one
            // line, and the sheet as high as any other of as many rows under
            // the same header.
            const bool shaped = known && allFitted(t);
            const SheetFits::Key key{t.rowCount(), size, start.page.skip > 0};
            bool fits = false;
            if (shaped && known->onePage.count(key)) {
                fits = known->onePage.at(key);
            } else {
                fits = sheetOnOnePage(doc, t, start);
                if (shaped)
                    known->onePage[key] = fits;
            }
            if (fits)
                return;
        }
        // A point at a time, down to the smallest size.
        const double next = std::max(smallest, std::ceil(size - 1 - 1e-9));
        if (next >= size)
            return;
        size = next;
        table.range().font().setSizeBi(size);
    }
}

void WordPaging(Document& doc)
{
    // Word was sent to line P x 53 (40 in landscape), trusting that line to
    // lie past the end; long sheets put it inside an earlier one.  The break
    // goes to the end of the text instead.
    Selection& sel = doc.activeWindow().selection();
    sel.endKey(Unit::Story);
    sel.insertBreak(BreakType::Page);
}

QString WordFailureText(const word::Error& e)
{
    if (DocumentSaved(e)) {
        QString text = QStringLiteral("تم انشاء المستند وحفظه، ولكن تعذر فتحه");
        if (!e.reason().isEmpty())
            text += QStringLiteral(" (") + e.reason() + QLatin1Char(')');
        return text + QStringLiteral("\nيمكن فتحه من مكانه:\n") + win::quotedPath(e.file());
    }
    return QStringLiteral("تعذر انشاء مستند الورد") + QLatin1Char('\n') + e.arabicText();
}

void ShowWordFailure(const word::Error& e, const QString& title)
{
    if (DocumentSaved(e))
        win::RtlMsgBox(WordFailureText(e), win::vbOKOnly + win::vbExclamation, title);
    else
        win::showFailure(WordFailureText(e), title);
}

// ---------------------------------------------------------------- WordSheet

WordSheet::WordSheet(Layout layout, WordProgress& progress) : m_layout(std::move(layout)), m_progress(progress)
{
    m_layout.rowsPerSheet = std::max(1, m_layout.rowsPerSheet);
}

WordSheet::~WordSheet()
{
    if (m_progressShown)
        m_progress.finish();
}

void WordSheet::begin(int recordCount)
{
    m_app = std::make_unique<Application>();
    m_app->setVisible(false);
    m_doc = &m_app->documents().add();
    const QString& name = m_layout.documentName;
    m_doc->setName(name.isEmpty() ? (m_layout.header.title + m_layout.header.suffix).trimmed() : name);
    m_progress.start(recordCount);
    m_progressShown = true;
    m_sheet = 1;
    m_record = 0;
    m_inSheet = 0;
    WordHeader(*m_doc, m_layout.header);
    m_table = WordTable(*m_doc, m_layout.headings);
}

void WordSheet::addRecord(const QStringList& cells)
{
    if (m_inSheet == m_layout.rowsPerSheet) {
        FinishWordTable(m_table);
        FitSheet(*m_doc, m_table, &m_fits);
        ++m_sheet;
        WordPaging(*m_doc);
        WordHeader(*m_doc, m_layout.header);
        m_table = WordTable(*m_doc, m_layout.headings);
        m_inSheet = 0;
    }
    const TableRow row = m_table.rows().add();
    const int columns = m_table.columns().count();
    for (int i = 0; i < std::min(columns, int(cells.size())); ++i)
        if (!cells[i].isEmpty())
            m_table.cell(row.index(), i + 1).range().setText(cells[i]);
    ++m_inSheet;
    ++m_record;
    m_progress.step();
}

QString WordSheet::end()
{
    FinishWordTable(m_table);
    FitSheet(*m_doc, m_table, &m_fits);
    // The progress window goes once the document is shown, or once showing
    // it failed: a document saved but not opened is still the end.
    m_progressShown = false;
    try {
        m_app->setVisible(true);
    } catch (...) {
        m_progress.finish();
        throw;
    }
    m_progress.finish();
    return m_app->shownFiles().isEmpty() ? QString() : m_app->shownFiles().constLast();
}

}  // namespace zan::output
