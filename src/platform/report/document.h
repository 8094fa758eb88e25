// A filled report laid out on its pages: the QTextDocument of the page's
// HTML, right to left, laid out once, the pages it falls into (pages.h:
// table heads repeated, rows kept together, no row stretched), and the one
// painting routine that the preview, the printer and PDF files share.
//
// The layer's own rules, which every report gets without asking:
//  - no word or number is ever broken across lines;
//  - a column whose cells below the table's head all hold numbers (student
//    numbers, the row numbers, dates like 1446/3/12) is exactly as wide as
//    its widest number, whatever width the report gave it;
//  - every table is as wide as it asks to be, with its cells inside it
//    (tables.h);
//  - the page breaks of pages.h.
//
// A long report is laid out as its pages are wanted: its long tables are cut
// into segments (segments.h) and the document lays out only as many of them
// as the pages asked for need, so that a preview shows its first page at
// once and lays the rest out while it is shown (pagesReady(), layOutMore()).
// Everything that needs every page (pageCount(), pageBands(), printing,
// PDFs, the text) lays the rest out first; the pages are the same whichever
// way they were reached.
#pragma once

#include "platform/report/pages.h"
#include "platform/report/template.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QImage;
class QPainter;
class QPrinter;
class QTextDocument;

namespace zan::report {

class ReportDocument {
public:
    // The page breaks the report asks for are kept off the layout (the
    // pages are chosen by pages.h); the paragraph's or table's format keeps
    // the break it asked for (QTextFormat::PageBreakFlags) under this
    // property.
    static constexpr int AskedPageBreak = 0x100000 + 1;  // QTextFormat::UserProperty + 1

    // `source` names the report in messages and is the fallback title.
    // The document is ready to show its first page when this returns.
    ReportDocument(const QString& html, const PageSetup& page, QString source = {});
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const QString& source() const { return m_source; }
    const PageSetup& page() const { return m_page; }
    // The laid-out document (of the first segment, when the report was cut
    // into segments): one long column as wide as the page's printable
    // width; lengths are CSS pixels (1/96 inch).
    const QTextDocument& document() const;
    // The HTML the document was laid out from (the filled page, its tables
    // turned right to left), whole.
    const QString& layoutHtml() const { return m_html; }
    // Every page, and the bands of the column each shows (pages.h); both
    // lay out the whole report first.
    int pageCount() const;
    const QList<PageBands>& pageBands() const;
    QString plainText() const;

    // Laying out as the pages are wanted.  pagesReady() pages are laid out
    // and final; layOutMore() lays out the next part of the report and
    // tells whether any is left; complete() once everything is.
    int pagesReady() const;
    bool complete() const;
    bool layOutMore() const;
    // Lays out until `count` pages are ready (or everything is).
    void ensurePages(int count) const;

    // The segments the report was cut into, each laid out on asking, and
    // whether a segment's first table goes on with the last table of the one
    // before it (for code that lays the same pages out another way).
    int segmentCount() const;
    const QTextDocument& segment(int index) const;
    bool segmentContinuesTable(int index) const;
    // Where the segment stands in the long column the bands are taken from.
    double segmentOffset(int index) const;

    // The report's own title (its <title>, filled in: "كشف التقويم المستمر -
    // العلوم - ... - الثالث / ب"); the report file's name when it has none.
    // Preview windows, print jobs and PDF files are named by it.
    QString title() const;
    // The title as the name of a PDF file: characters a file name cannot
    // hold become "-", and ".pdf" is added.
    QString pdfFileName() const;

    // Paints page `index` (0-based) with the painter's origin at the paper's
    // top left corner and `dpi` device pixels to the inch.  The preview, the
    // printer and PDF files all paint through here.  A page not laid out yet
    // is laid out first.  Until the whole report is laid out, a footer's
    // page count reads "…".
    void paintPage(QPainter& painter, int index, double dpi) const;
    // Page `index` on white paper, `dpi` pixels to the inch.
    QImage pageImage(int index, double dpi) const;
    // Every page (or the printer's page range) on a printer already chosen.
    // Throws ReportError(PrintFailed) when the printer cannot be painted on.
    void print(QPrinter& printer) const;
    // The report as the bytes of a PDF file titled with title().
    QByteArray pdf() const;
    // A PDF file, made in memory and written whole (win::writeWholeFile):
    // a full disk or a folder that refuses it leaves no cut file behind and
    // the file that was there stays.  Throws ReportError(WriteFailed) with
    // the reason in Arabic.
    void writePdf(const QString& nativePath) const;

    // Rows of a table in one segment of a long report; the default suits
    // a preview (its first pages in a few hundredths of a second).  For
    // tests that compare a report cut into segments with the same report
    // whole (0: never cut).
    static void setSegmentRows(int rows);

private:
    struct Part;
    void prepare(int index) const;

    QString m_source;
    QString m_html;
    PageSetup m_page;
    struct State;
    std::unique_ptr<State> d;
};

// QTextDocument lays table columns out left to right whatever the table's
// direction; report pages are right to left, so the cells of each row of a
// right-to-left table are written in reverse order before layout (the first
// cell of the row then stands at the right).  Tables marked dir="ltr", and
// every table of a page marked dir="ltr", are left as written.
QString mirrorRightToLeftTables(const QString& html, bool pageRightToLeft = true);

}  // namespace zan::report
