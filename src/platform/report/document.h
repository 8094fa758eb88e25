// A filled report laid out on its pages: the QTextDocument of the page's
// HTML, right to left, with table heads repeated on every page, and the one
// painting routine that the preview, the printer and PDF files share.
#pragma once

#include "platform/report/template.h"

#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

namespace zan::report {

class ReportDocument {
public:
    // `source` names the report in messages and window titles.
    ReportDocument(const QString& html, const PageSetup& page, QString source = {});
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const QString& source() const { return m_source; }
    const PageSetup& page() const { return m_page; }
    // The laid-out document; lengths are CSS pixels (1/96 inch).
    const QTextDocument& document() const { return *m_doc; }
    int pageCount() const;
    QString plainText() const;

    // Paints page `index` (0-based) with the painter's origin at the paper's
    // top left corner and `dpi` device pixels to the inch.
    void paintPage(QPainter& painter, int index, double dpi) const;
    // Every page (or the printer's page range) on a printer already chosen.
    // Throws ReportError(PrintFailed) when the printer cannot be painted on.
    void print(QPrinter& printer) const;
    // A PDF file, written under a temporary name and renamed into place.
    // Throws ReportError(WriteFailed).
    void writePdf(const QString& nativePath) const;

private:
    QString m_source;
    PageSetup m_page;
    std::unique_ptr<QTextDocument> m_doc;
};

// QTextDocument lays table columns out left to right whatever the table's
// direction; report pages are right to left, so the cells of each row of a
// right-to-left table are written in reverse order before layout (the first
// cell of the row then stands at the right).  Tables marked dir="ltr", and
// every table of a page marked dir="ltr", are left as written.
QString mirrorRightToLeftTables(const QString& html, bool pageRightToLeft = true);

}  // namespace zan::report
