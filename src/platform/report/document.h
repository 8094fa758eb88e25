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
//  - the page breaks of pages.h.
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
    // `source` names the report in messages and is the fallback title.
    ReportDocument(const QString& html, const PageSetup& page, QString source = {});
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const QString& source() const { return m_source; }
    const PageSetup& page() const { return m_page; }
    // The laid-out document: one long column as wide as the page's
    // printable width; lengths are CSS pixels (1/96 inch).
    const QTextDocument& document() const { return *m_doc; }
    // The HTML the document was laid out from (the filled page, its tables
    // turned right to left).
    const QString& layoutHtml() const { return m_html; }
    int pageCount() const { return int(m_pages.size()); }
    // The bands of the column each page shows (pages.h).
    const QList<PageBands>& pageBands() const { return m_pages; }
    QString plainText() const;

    // The report's own title (its <title>, filled in: "كشف التقويم المستمر -
    // العلوم - ... - الثالث / ب"); the report file's name when it has none.
    // Preview windows, print jobs and PDF files are named by it.
    QString title() const;
    // The title as the name of a PDF file: characters a file name cannot
    // hold become "-", and ".pdf" is added.
    QString pdfFileName() const;

    // Paints page `index` (0-based) with the painter's origin at the paper's
    // top left corner and `dpi` device pixels to the inch.  The preview, the
    // printer and PDF files all paint through here.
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

private:
    QString m_source;
    QString m_html;
    QString m_title;
    PageSetup m_page;
    std::unique_ptr<QTextDocument> m_doc;
    QList<PageBands> m_pages;
};

// QTextDocument lays table columns out left to right whatever the table's
// direction; report pages are right to left, so the cells of each row of a
// right-to-left table are written in reverse order before layout (the first
// cell of the row then stands at the right).  Tables marked dir="ltr", and
// every table of a page marked dir="ltr", are left as written.
QString mirrorRightToLeftTables(const QString& html, bool pageRightToLeft = true);

}  // namespace zan::report
