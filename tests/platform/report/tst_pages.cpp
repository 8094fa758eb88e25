// How a report falls into pages: rows never split and never stretched, the
// table's head on every page it runs onto, at least three rows of a table
// on each of its pages, the lines under a table kept with its last rows,
// the last page balanced, headings kept with what follows, breaks the
// report asks for, and content taller than a page cut without loss.
#include "platform/report/document.h"
#include "platform/report/pages.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include "pagebands.h"

using namespace zan::report;
using zan::test::pageOf;

namespace {

// A small page, so that a few rows fill it: A6 with 10 mm margins.
PageSetup smallPage()
{
    PageSetup page;
    page.size = QPageSize::A6;
    page.marginsMm = QMarginsF(10, 10, 10, 10);
    return page;
}

// A6 is 105 x 148 mm.
double printableHeight(const PageSetup& page)
{
    return (148 - page.marginsMm.top() - page.marginsMm.bottom()) / 25.4 * 96.0;
}

// A class list of `rows` students under a title, with the signatures after it.
QString classList(int rows, const QString& before = QStringLiteral("<h2>كشف الطلاب</h2>"))
{
    QString html = QStringLiteral("<html><body>") + before
                   + QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse: collapse\" "
                                    "width=\"100%\"><thead><tr><th>م</th><th>اسم الطالب</th></tr></thead><tbody>");
    for (int r = 1; r <= rows; ++r)
        html += QStringLiteral("<tr><td>%1</td><td>طالب رقم %1</td></tr>").arg(r);
    html += QStringLiteral("</tbody></table><p>توقيع المعلم</p></body></html>");
    return html;
}

QTextTable* lastTable(const QTextDocument& doc)
{
    QTextTable* found = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            found = t;
    return found;
}

// Where each row of the table begins and where the table ends, from the
// layout: the top of its first cell's text less the cell's padding.
QList<double> rowTops(const QTextDocument& doc, QTextTable* table)
{
    QList<double> tops;
    for (int r = 0; r < table->rows(); ++r) {
        const QTextBlock b = table->cellAt(r, 0).firstCursorPosition().block();
        tops << doc.documentLayout()->blockBoundingRect(b).top() - 4;
    }
    return tops;
}

double blockTop(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return doc.documentLayout()->blockBoundingRect(b).top();
    return -1;
}

}  // namespace

class TestPages : public QObject {
    Q_OBJECT

private slots:
    // These tests read the rows back from the one laid-out document, so each
    // report is laid out whole here; segmentsPrintAsTheWhole shows that a
    // report cut into segments falls into the same pages.
    void initTestCase() { ReportDocument::setSegmentRows(0); }

    void classLists_data()
    {
        QTest::addColumn<int>("rows");
        for (const int n : {1, 4, 11, 13, 14, 15, 16, 17, 25, 29, 31, 44, 61, 100})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }

    void classLists()
    {
        QFETCH(int, rows);
        const PageSetup page = smallPage();
        const ReportDocument doc(classList(rows), page);
        const QTextDocument& d = doc.document();
        QTextTable* table = lastTable(d);
        QVERIFY(table);
        const QList<double> tops = rowTops(d, table);
        const double tableBottom = d.documentLayout()->frameBoundingRect(table).bottom();
        const QList<PageBands> pages = doc.pageBands();
        const double room = printableHeight(page);

        QList<int> rowsOnPage(pages.size(), 0);
        for (int r = 1; r <= rows; ++r) {
            const double bottom = r < rows ? tops[r + 1] : tableBottom;
            const int p = pageOf(pages, tops[r]);
            QVERIFY2(p >= 0, qPrintable(QStringLiteral("row %1 on no page").arg(r)));
            // The whole row on its page, at its own height.
            QVERIFY2(bottom <= pages[p].last().bottom + 0.01, qPrintable(QStringLiteral("row %1 cut").arg(r)));
            ++rowsOnPage[p];
        }
        int firstPage = -1, lastPage = -1;
        for (int p = 0; p < pages.size(); ++p) {
            double used = 0;
            for (const PageBand& b : pages[p])
                used += b.height();
            QVERIFY2(used <= room + 0.01, qPrintable(QStringLiteral("page %1 overfull").arg(p + 1)));
            if (rowsOnPage[p] == 0)
                continue;
            if (firstPage < 0)
                firstPage = p;
            lastPage = p;
            // A page that goes on with the table starts with its head (its
            // rows and its top line); a page breaks only where a row begins.
            if (p > firstPage) {
                QCOMPARE(pages[p].size(), 2);
                QCOMPARE(pages[p].first().bottom, tops[1]);
                QVERIFY(qAbs(pages[p].first().top - tops[0]) <= 1.5);
                QVERIFY(tops.contains(pages[p].last().top));
            }
        }
        QCOMPARE(lastPage - firstPage + 1, int(std::count_if(rowsOnPage.begin(), rowsOnPage.end(), [](int n) { return n > 0; })));
        if (lastPage > firstPage) {
            for (int p = firstPage; p <= lastPage; ++p)
                QVERIFY2(rowsOnPage[p] >= 3, qPrintable(QStringLiteral("%1 rows on page %2").arg(rowsOnPage[p]).arg(p + 1)));
            // The last page is not left nearly empty.
            QVERIFY2(rowsOnPage[lastPage] * 2 >= rowsOnPage[lastPage - 1],
                     qPrintable(QStringLiteral("%1 rows after %2").arg(rowsOnPage[lastPage]).arg(rowsOnPage[lastPage - 1])));
        }
        // The signatures stay with the last rows, on the last page.
        QCOMPARE(pageOf(pages, blockTop(d, QStringLiteral("توقيع المعلم"))), lastPage);
        QCOMPARE(lastPage, int(pages.size()) - 1);
        // The title stays with the table.
        QCOMPARE(pageOf(pages, blockTop(d, QStringLiteral("كشف الطلاب"))), firstPage);
    }

    // A heading at the foot of a page goes to the next page with the table.
    void headingKeptWithTable()
    {
        QString filler;
        for (int i = 0; i < 11; ++i)
            filler += QStringLiteral("<p>سطر رقم %1 من المقدمة</p>").arg(i + 1);
        const ReportDocument doc(classList(6, filler + QStringLiteral("<h2>كشف الطلاب</h2>")), smallPage());
        const QList<PageBands> pages = doc.pageBands();
        QVERIFY(pages.size() >= 2);
        const int heading = pageOf(pages, blockTop(doc.document(), QStringLiteral("كشف الطلاب")));
        QVERIFY(heading > 0);
        QCOMPARE(pageOf(pages, blockTop(doc.document(), QStringLiteral("طالب رقم 1"))), heading);
    }

    // A table that goes whole onto the next page leaves nothing of itself
    // (its top line, its head's shading) at the foot of the page before:
    // tables whose lines collapse paint a little above where the layout
    // says the table begins.
    void tableMovedWholeLeavesNoTrace()
    {
        int checked = 0;
        for (int n = 8; n <= 16; ++n) {
            QString filler;
            for (int i = 0; i < n; ++i)
                filler += QStringLiteral("<p>سطر رقم %1 من المقدمة</p>").arg(i + 1);
            const QString html = QStringLiteral("<html><head><style>table.s { border-collapse: collapse; margin-top: 6px; }"
                                                " table.s th { background-color: #777777; border: 1px solid #000; }"
                                                " table.s td { border: 1px solid #000; }</style></head><body>")
                                 + filler
                                 + QStringLiteral("<table class=\"s\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                                                  "<thead><tr><th>م</th><th>اسم الطالب</th></tr></thead><tbody>");
            QString rows;
            for (int r = 1; r <= 6; ++r)
                rows += QStringLiteral("<tr><td>%1</td><td>طالب رقم %1</td></tr>").arg(r);
            const ReportDocument doc(html + rows + QStringLiteral("</tbody></table></body></html>"), smallPage());
            const QTextDocument& d = doc.document();
            const QList<PageBands> pages = doc.pageBands();
            const int lastLine = pageOf(pages, blockTop(d, QStringLiteral("سطر رقم %1 من المقدمة").arg(n)));
            const int firstRow = pageOf(pages, blockTop(d, QStringLiteral("طالب رقم 1")));
            if (lastLine < 0 || firstRow != lastLine + 1)
                continue;
            ++checked;
            // Below the last line of the page before, the paper is blank.
            QTextBlock last;
            for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
                if (b.text() == QStringLiteral("سطر رقم %1 من المقدمة").arg(n))
                    last = b;
            const PageBand band = pages[lastLine].last();
            const double marginPx = 10 / 25.4 * 96.0;
            const QImage image = doc.pageImage(lastLine, 96.0);
            const int from = int(std::ceil(marginPx + d.documentLayout()->blockBoundingRect(last).bottom() - band.top)) + 1;
            const int to = int(marginPx + band.height());
            for (int y = from; y < std::min(to + 1, image.height()); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY2(qGray(image.pixel(x, y)) > 230,
                             qPrintable(QStringLiteral("%1 lines: a mark at %2,%3 under the last line").arg(n).arg(x).arg(y)));
        }
        QVERIFY2(checked > 0, "no filler length moved the table to the next page");
    }

    void breaksTheReportAsksFor()
    {
        const ReportDocument doc(QStringLiteral("<p>الأولى</p><p style=\"page-break-before: always\">الثانية</p>"
                                                "<p style=\"page-break-after: always\">الثالثة</p><p>الرابعة</p>"),
                                 smallPage());
        QCOMPARE(doc.pageCount(), 3);
        const QTextDocument& d = doc.document();
        QCOMPARE(pageOf(doc.pageBands(), blockTop(d, QStringLiteral("الأولى"))), 0);
        QCOMPARE(pageOf(doc.pageBands(), blockTop(d, QStringLiteral("الثانية"))), 1);
        QCOMPARE(pageOf(doc.pageBands(), blockTop(d, QStringLiteral("الثالثة"))), 1);
        QCOMPARE(pageOf(doc.pageBands(), blockTop(d, QStringLiteral("الرابعة"))), 2);
    }

    // A long table laid out in segments, as a preview lays it out, falls
    // into the same pages as the table laid out whole, and they print the
    // same pixels: column widths, rows kept together, heads repeated, the
    // last page balanced and the signatures kept with the last rows, across
    // the places where the segments meet.  A table whose own lines and
    // spacing would show where its parts meet is laid out whole.
    void segmentsPrintAsTheWhole_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("cut");
        const QString grid = QStringLiteral("border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse\"");
        const QString bare = QStringLiteral("border=\"0\" cellspacing=\"0\" cellpadding=\"3\"");
        const QString separate = QStringLiteral("border=\"2\" cellspacing=\"2\" cellpadding=\"2\"");
        auto list = [](int rows, const QString& attributes, bool head, const QString& longName) {
            QString html = QStringLiteral("<html><head><style>td.n { white-space: nowrap; }</style></head><body>"
                                          "<h2>كشف الطلاب</h2><table width=\"100%\" ")
                           + attributes + QStringLiteral(">");
            if (head)
                html += QStringLiteral("<thead><tr><th>م</th><th>اسم الطالب</th><th>ملاحظات</th></tr></thead>");
            html += QStringLiteral("<tbody>");
            for (int r = 1; r <= rows; ++r)
                html += QStringLiteral("<tr><td>%1</td><td class=\"n\">طالب رقم %1%2</td><td></td></tr>")
                            .arg(r)
                            .arg(r == rows - 7 ? longName : QString());
            return html + QStringLiteral("</tbody></table><p>توقيع المعلم</p></body></html>");
        };
        const QString longName = QStringLiteral(" عبدالرحمن بن عبدالعزيز بن محمد بن عبدالله آل الشيخ");
        for (const int rows : {47, 81, 100, 163}) {
            QTest::newRow(qPrintable(QStringLiteral("grid with a head, %1 rows").arg(rows))) << list(rows, grid, true, QString()) << true;
            QTest::newRow(qPrintable(QStringLiteral("no lines, %1 rows").arg(rows))) << list(rows, bare, false, QString()) << true;
        }
        QTest::newRow("no head, a long name far down") << list(120, grid, false, longName) << true;
        QTest::newRow("a head, a long name far down") << list(120, grid, true, longName) << true;
        QTest::newRow("separate lines, whole") << list(81, separate, true, QString()) << false;
        // Two long tables: the segment between them ends the first and opens
        // the second.
        QString two = list(55, grid, true, QString());
        two.replace(QStringLiteral("</body></html>"), list(37, grid, true, QString()).section(QStringLiteral("<body>"), 1));
        QTest::newRow("two long tables") << two << true;
    }
    void segmentsPrintAsTheWhole()
    {
        QFETCH(QString, html);
        QFETCH(bool, cut);
        const PageSetup page = smallPage();
        const ReportDocument whole(html, page);
        ReportDocument::setSegmentRows(10);
        const ReportDocument parts(html, page);
        ReportDocument::setSegmentRows(0);
        QCOMPARE(whole.segmentCount(), 1);
        if (!cut) {
            QCOMPARE(parts.segmentCount(), 1);
            return;
        }
        QVERIFY(parts.segmentCount() > 1);
        // The first pages are there before the rest is laid out.
        QVERIFY(parts.pagesReady() >= 1);
        QVERIFY(!parts.complete());
        QCOMPARE(parts.pageCount(), whole.pageCount());
        QVERIFY(parts.complete());
        for (int p = 0; p < whole.pageCount(); ++p) {
            const PageBands& a = parts.pageBands().at(p);
            const PageBands& b = whole.pageBands().at(p);
            QCOMPARE(a.size(), b.size());
            for (int i = 0; i < b.size(); ++i)
                QVERIFY2(qAbs(a[i].top - b[i].top) < 0.01 && qAbs(a[i].bottom - b[i].bottom) < 0.01,
                         qPrintable(QStringLiteral("page %1, band %2: %3-%4 against %5-%6")
                                        .arg(p + 1).arg(i).arg(a[i].top).arg(a[i].bottom).arg(b[i].top).arg(b[i].bottom)));
            QVERIFY2(parts.pageImage(p, 96) == whole.pageImage(p, 96), qPrintable(QStringLiteral("page %1 differs").arg(p + 1)));
        }
        QCOMPARE(parts.plainText().count(QStringLiteral("طالب رقم")), whole.plainText().count(QStringLiteral("طالب رقم")));
    }

    // A table whose cells begin with a paragraph that has a top margin (the
    // layout drops that margin): every page ends where a row (or the table)
    // begins, never inside a line of the row above, whatever the lines
    // before the table.
    void pagesEndWhereRowsBegin()
    {
        for (int n = 0; n <= 12; n += 3) {
            QString html = QStringLiteral("<html><body>");
            for (int i = 0; i < n; ++i)
                html += QStringLiteral("<p>سطر رقم %1 من المقدمة</p>").arg(i + 1);
            html += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">");
            for (int r = 1; r <= 30; ++r)
                html += QStringLiteral("<tr><td><p style=\"margin-top: 14px\">طالب رقم %1</p></td><td><p style=\"margin-top: 14px\">%1</p></td></tr>").arg(r);
            html += QStringLiteral("</table></body></html>");
            const ReportDocument doc(html, smallPage());
            const QList<PageBands> pages = doc.pageBands();
            QVERIFY(pages.size() >= 2);
            const QTextDocument& d = doc.document();
            for (int p = 0; p + 1 < pages.size(); ++p) {
                const double cut = pages[p].last().bottom;
                for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
                    const QRectF r = d.documentLayout()->blockBoundingRect(b);
                    QVERIFY2(b.text().isEmpty() || r.bottom() <= cut + 0.01 || r.top() >= cut - 0.01,
                             qPrintable(QStringLiteral("%1 lines before: page %2 ends at %3 inside \"%4\" (%5 to %6)")
                                            .arg(n).arg(p + 1).arg(cut).arg(b.text()).arg(r.top()).arg(r.bottom())));
                }
            }
        }
    }

    // A row taller than a page is cut where the pages end; nothing is lost
    // and nothing is shown twice.
    void tallerThanAPage()
    {
        QString lines;
        for (int i = 0; i < 60; ++i)
            lines += QStringLiteral("سطر %1<br>").arg(i + 1);
        const ReportDocument doc(QStringLiteral("<table border=\"1\"><tr><td>%1</td></tr></table>").arg(lines), smallPage());
        QVERIFY(doc.pageCount() >= 3);
        double covered = 0, at = 0;
        for (const PageBands& bands : doc.pageBands()) {
            QCOMPARE(bands.size(), 1);
            QCOMPARE(bands.first().top, at);
            at = bands.first().bottom;
            covered += bands.first().height();
        }
        QCOMPARE(covered, doc.document().documentLayout()->documentSize().height());
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
