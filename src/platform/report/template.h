// A report file: an HTML page (UTF-8) with mustache sections over the tables
// of the run's data files, and the page it is printed on.  README.md beside
// this file describes the format for the people who write report files.
#pragma once

#include "platform/report/data.h"

#include <QDate>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace zan::report {

// Read from the report file's <meta name="page-..."> tags.
struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{12, 12, 12, 12};  // left, top, right, bottom
    QString footer;                       // "{page}" and "{pages}" are filled in
    bool rightToLeft = true;              // <html dir="ltr"> or <body dir="ltr"> turns it off

    QPageLayout pageLayout() const;       // the paper, with no printer margins
    // The paper in CSS pixels (1/96 inch), and the part of it inside the
    // margins.
    QSizeF paperPx() const;
    QRectF printablePx() const;
};

struct RenderOptions {
    QDate today = QDate::currentDate();   // for {{@date}} and {{@hijri}}
};

class ReportTemplate {
public:
    // Reads a report file (native path); throws ReportError
    // (ReportFileNotFound, ReportFileUnreadable).
    static ReportTemplate load(const QString& nativePath);
    // A report held in memory; `source` names it in messages.
    static ReportTemplate fromText(const QString& text, const QString& source = QStringLiteral("report"));

    const QString& source() const { return m_source; }
    const QString& text() const { return m_text; }
    const PageSetup& page() const { return m_page; }

    // The page filled from the data: every section over a table walks its
    // rows in table order.  Throws ReportError (TemplateSyntax, NoSuchTable,
    // NoSuchField, NoDataFile, DataFile...).
    QString render(DataSet& data, const RenderOptions& options = {}) const;

private:
    QString m_source, m_text;
    PageSetup m_page;
};

// A date in the program's Hijri calendar (platform/win/calendar.h) as the sheets print it: d/M/yyyy.
QString hijriText(const QDate& date);

}  // namespace zan::report
