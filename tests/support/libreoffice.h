// Word documents laid out by LibreOffice, as a school's desktop opens them:
// each .docx converted to PDF by LibreOffice's own writer, headless, so that
// a test can count the pages it makes and read what stands on each.
//
//   zan::test::OfficeConversion office;              // a profile of its own
//   const QStringList pdfs = office.toPdf({docx});   // one PDF a document
//   QCOMPARE(zan::test::pdfPageCount(pdfs[0]), 3);
//
// Each conversion runs with a user profile of its own in a temporary folder
// (tests run side by side, and two LibreOffice processes never share one),
// every document of a call in one run of LibreOffice.  When ZAN_OFFICE_PDF_DIR
// names a folder, each document and its PDF are copied there too, under the
// name given, for a person to look at.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zan::test {

class OfficeConversion {
public:
    OfficeConversion();
    // The PDFs of the documents, in their order; empty, with error() set,
    // when LibreOffice is missing, fails or leaves a document unconverted.
    // `names` (one a document) name the copies kept for a person.
    QStringList toPdf(const QStringList& documents, const QStringList& names = {});
    const QString& error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_error;
    int m_calls = 0;
};

// The number of pages of a PDF (pdfinfo of poppler-utils); 0 when it cannot
// be read.
int pdfPageCount(const QString& pdf);

}  // namespace zan::test
