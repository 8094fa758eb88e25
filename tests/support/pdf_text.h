// The text of a PDF, page by page, as pdftotext (poppler-utils) lays it out:
// for tests that render reports and read them back.
//
//   const QStringList pages = zan::test::pdfPages(file);
//   QCOMPARE(pages.size(), 2);
//   QVERIFY(pages.at(1).contains("رقم الطالب"));
//
// Arabic comes back in logical order, with presentation forms folded to
// letters and pdftotext's direction marks removed.  The lam-alef ligature
// (as in "الطلاب", "الأول") has no letters in the PDF's text map and is lost:
// check such words in the document's own text instead.
//
// pdfInfo reads a field of the PDF's information ("Pages", "Title").
//
// PdfPrinter sends the report layer's printer to a PDF file while it lives:
//
//   zan::test::PdfPrinter printer(dir.filePath("printed.pdf"));
//
// NoPrinter leaves it without a printer while it lives, as on a computer
// that has none (a run to the printer fails); NoPrinter(false) changes
// nothing, for tests where that is a case of a table:
//
//   { zan::test::NoPrinter noPrinter; ...print...; }
#pragma once

#include "platform/report/printer.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zan::test {

inline QStringList pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    text.remove(marks);
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The words of a PDF, page by page, with their boxes in points from the
// page's top left corner, as pdftotext -bbox reads them: for tests that need
// to know where on a page a word stands (which column of a table).
struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

inline QList<QList<PdfWord>> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page [^>]*>"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QList<PdfWord>> pages;
    const QStringList parts = html.split(page);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QList<PdfWord> words;
        for (auto it = word.globalMatch(parts[i]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                          m.captured(4).toDouble(), m.captured(5)});
        }
        pages.append(words);
    }
    return pages;
}

// A field of a PDF's information as pdfinfo (poppler-utils) gives it
// ("Pages", "Page size", "Title"); empty when pdfinfo cannot read the file or
// the PDF has no such field.
inline QString pdfInfo(const QString& pdf, const QString& key)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QString field = key + u':';
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed();
    return {};
}

class PdfPrinter {
public:
    explicit PdfPrinter(const QString& path)
    {
        zan::report::setPrinterFactory([path] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
    }
    ~PdfPrinter() { zan::report::setPrinterFactory({}); }
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;
};

class NoPrinter {
public:
    explicit NoPrinter(bool none = true)
        : m_none(none)
    {
        if (m_none)
            zan::report::setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    }
    ~NoPrinter()
    {
        if (m_none)
            zan::report::setPrinterFactory({});
    }
    NoPrinter(const NoPrinter&) = delete;
    NoPrinter& operator=(const NoPrinter&) = delete;

private:
    bool m_none;
};

}  // namespace zan::test
