// Filled reports laid out on pages: right-to-left tables, grids closed on
// every row, pictures beside the report file, columns of numbers as wide as
// their widest number and never a broken number, titles, PDFs written whole
// or not at all, and a preview that shows the pixels that print.
#include "platform/report/data.h"
#include "platform/report/document.h"
#include "platform/report/error.h"
#include "platform/report/preview.h"
#include "platform/report/template.h"
#include "platform/win/files.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

#include <cerrno>

#include "pdf_text.h"

using namespace zan::report;

namespace {

const QString kFixtures = QStringLiteral(ZAN_SOURCE_DIR "/tests/platform/report/fixtures");

// A class list without students.
std::shared_ptr<MemoryDataSource> emptyClass()
{
    auto list = std::make_shared<MemoryDataSource>(QStringLiteral("asc.mdb"));
    TableData name;
    name.name = QStringLiteral("NAME");
    name.fields = QStringList{"اسم الفصل", "رقم الطالب", "اسم الطالب", "الجنسية", "حالة القيد"};
    list->addTable(name);
    return list;
}

std::shared_ptr<MemoryDataSource> school()
{
    auto school = std::make_shared<MemoryDataSource>(QStringLiteral("school.mdb"));
    TableData t;
    t.name = QStringLiteral("تنسيق");
    t.fields = QStringList{"اسم المدرسة", "العام الدراسي", "المدير", "ألمرشد"};
    t.addRow({QStringLiteral("مدرسة الفيصلية الابتدائية"), QStringLiteral("1446/1445"), QStringLiteral("سعد العمري"),
              QStringLiteral("فهد القحطاني")});
    school->addTable(t);
    return school;
}

QTextTable* firstTable(const QTextDocument& doc)
{
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

}  // namespace

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void mirrorsRows_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cells of a row reversed, text between kept")
            << "<table><tr><td>1</td> <th>2</th>\n<td>3</td></tr></table>"
            << "<table><tr><td>3</td> <th>2</th>\n<td>1</td></tr></table>";
        QTest::newRow("spans travel with their cells")
            << "<table><thead><tr><th colspan=2>a</th><th>b</th></tr></thead><tbody><tr><td>1</td><td>2</td><td>3</td></tr></tbody></table>"
            << "<table><thead><tr><th>b</th><th colspan=2>a</th></tr></thead><tbody><tr><td>3</td><td>2</td><td>1</td></tr></tbody></table>";
        QTest::newRow("cells and rows left open")
            << "<table><tr><td>1<td>2<tr><td>3<td>4</table>" << "<table><tr><td>2<td>1<tr><td>4<td>3</table>";
        QTest::newRow("left-to-right table kept")
            << "<table dir=\"ltr\"><tr><td>1</td><td>2</td></tr></table>"
            << "<table dir=\"ltr\"><tr><td>1</td><td>2</td></tr></table>";
        QTest::newRow("nested table mirrored inside its mirrored cell")
            << "<table><tr><td>a<table><tr><td>x</td><td>y</td></tr></table></td><td>b</td></tr></table>"
            << "<table><tr><td>b</td><td>a<table><tr><td>y</td><td>x</td></tr></table></td></tr></table>";
        QTest::newRow("comments and text outside tables untouched")
            << "<p>1 2</p><!-- <tr><td>c</td> --><TABLE><TR><TD>1</TD><TD>2</TD></TR></TABLE>"
            << "<p>1 2</p><!-- <tr><td>c</td> --><TABLE><TR><TD>2</TD><TD>1</TD></TR></TABLE>";
    }
    void mirrorsRows()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(mirrorRightToLeftTables(html), expected);
    }

    void leftToRightPageKeepsTables()
    {
        const QString html = QStringLiteral("<table><tr><td>1</td><td>2</td></tr></table>");
        QCOMPARE(mirrorRightToLeftTables(html, false), html);
        QCOMPARE(mirrorRightToLeftTables(QStringLiteral("<table dir='rtl'><tr><td>1</td><td>2</td></tr></table>"), false),
                 QStringLiteral("<table dir='rtl'><tr><td>2</td><td>1</td></tr></table>"));
    }

    // The laid-out table: the first column of the page (م) at the right, the
    // head counted as a header row that repeats on every page.
    void tableLaidOutRightToLeft()
    {
        const PageSetup page;
        ReportDocument doc(QStringLiteral("<table><thead><tr><th>م</th><th>الاسم</th><th>ملاحظات</th></tr></thead>"
                                          "<tr><td>1</td><td>أحمد</td><td></td></tr></table>"),
                           page);
        QTextTable* t = firstTable(doc.document());
        QVERIFY(t);
        QCOMPARE(t->format().headerRowCount(), 1);
        QCOMPARE(t->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("ملاحظات"));
        QCOMPARE(t->cellAt(0, 2).firstCursorPosition().block().text(), QStringLiteral("م"));
        QCOMPARE(t->cellAt(1, 2).firstCursorPosition().block().text(), QStringLiteral("1"));
        QCOMPARE(doc.document().defaultTextOption().textDirection(), Qt::RightToLeft);
    }

    // A collapsed grid is drawn with one owner per line, so that the last
    // row on a page still has its bottom line: every cell owns its bottom
    // and left lines, the first row the top line, the last column the right.
    void gridClosesEveryRow()
    {
        ReportDocument doc(QStringLiteral("<table border=\"1\" style=\"border-collapse: collapse\">"
                                          "<tr><td>a</td><td>b</td><td>c</td></tr>"
                                          "<tr><td colspan=\"2\">d</td><td>e</td></tr></table>"
                                          "<table><tr><td>no grid</td></tr></table>"),
                           PageSetup());
        QTextTable* t = firstTable(doc.document());
        QVERIFY(t);
        QVERIFY(!t->format().borderCollapse());
        auto drawn = [t](int r, int c) {
            const QTextTableCellFormat f = t->cellAt(r, c).format().toTableCellFormat();
            QString sides;
            if (f.topBorderStyle() == QTextFrameFormat::BorderStyle_Solid && f.topBorder() > 0)
                sides += u'T';
            if (f.rightBorderStyle() == QTextFrameFormat::BorderStyle_Solid && f.rightBorder() > 0)
                sides += u'R';
            if (f.bottomBorderStyle() == QTextFrameFormat::BorderStyle_Solid && f.bottomBorder() > 0)
                sides += u'B';
            if (f.leftBorderStyle() == QTextFrameFormat::BorderStyle_Solid && f.leftBorder() > 0)
                sides += u'L';
            return sides;
        };
        QCOMPARE(drawn(0, 0), QStringLiteral("TBL"));
        QCOMPARE(drawn(0, 1), QStringLiteral("TBL"));
        QCOMPARE(drawn(0, 2), QStringLiteral("TRBL"));
        QCOMPARE(drawn(1, 0), QStringLiteral("BL"));   // spans columns 0 and 1
        QCOMPARE(drawn(1, 2), QStringLiteral("RBL"));

        int tables = 0;
        for (QTextFrame* f : doc.document().rootFrame()->childFrames())
            if (auto* plain = qobject_cast<QTextTable*>(f); plain && ++tables == 2)
                QCOMPARE(plain->cellAt(0, 0).format().toTableCellFormat().bottomBorder(), 0.0);
        QCOMPARE(tables, 2);
    }

    // A picture named without a folder is the one beside the report file.
    void picturesBesideTheReport()
    {
        QTemporaryDir dir;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QVERIFY(logo.save(dir.filePath(QStringLiteral("logo.png"))));
        ReportDocument doc(QStringLiteral("<p><img src=\"logo.png\"></p>"), PageSetup(),
                           dir.filePath(QStringLiteral("sheet.rpt")));
        QCOMPARE(doc.pageCount(), 1);
        const QVariant image = doc.document().resource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo.png")));
        QVERIFY(image.isValid());
        QCOMPARE(image.value<QImage>().size(), QSize(40, 20));
    }

    // A column of numbers takes the width of its widest number (or its
    // heading), whatever width the report gave it, and no number or word is
    // ever broken, even in a table too wide for its page.
    void numberColumns()
    {
        QString rows;
        for (int i = 1; i <= 120; ++i)
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>طالب %1</td><td>%3</td></tr>")
                        .arg(i)
                        .arg(1000000000 + i)
                        .arg(i == 7 ? QStringLiteral("منقول") : QString::number(i));
        const ReportDocument doc(QStringLiteral("<table width=\"100%\" border=\"1\" cellpadding=\"4\" style=\"border-collapse: collapse\">"
                                                "<thead><tr><th width=\"5%\">م</th><th width=\"30%\">رقم الطالب</th>"
                                                "<th>اسم الطالب</th><th width=\"20%\">ملاحظة</th></tr></thead>")
                                     + rows + QStringLiteral("</table>"),
                                 PageSetup());
        QTextTable* t = firstTable(doc.document());
        QVERIFY(t);
        // Right to left: the serial is the last column, the number the one before.
        const QList<QTextLength> widths = t->format().columnWidthConstraints();
        QCOMPARE(widths.size(), 4);
        // Widths at 96 dpi: the widest text and the cell's padding and lines.
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(96 / 0.0254));
        device.setDotsPerMeterY(qRound(96 / 0.0254));
        QFont bold = doc.document().defaultFont();
        bold.setBold(true);
        auto advance = [&](const QString& text, const QFont& f) { return QFontMetricsF(f, &device).horizontalAdvance(text); };
        auto fixedNear = [&](const QTextLength& w, double widest) {
            return w.type() == QTextLength::FixedLength && w.rawValue() >= widest + 8 && w.rawValue() <= widest + 8 + 4;
        };
        QVERIFY(fixedNear(widths[3], advance(QStringLiteral("120"), doc.document().defaultFont())));
        QVERIFY(fixedNear(widths[2], std::max(advance(QStringLiteral("1000000120"), doc.document().defaultFont()),
                                              advance(QStringLiteral("رقم الطالب"), bold))));
        // A column with a word among its numbers keeps the report's share
        // of the table, the column without a width takes the rest: the
        // table spans the page (its whole pixels).
        const double room = PageSetup().printablePx().width();
        QCOMPARE(widths[0].type(), QTextLength::FixedLength);
        QVERIFY2(qAbs(widths[0].rawValue() - 0.2 * room) < 1, qPrintable(QString::number(widths[0].rawValue())));
        double total = 0;
        for (const QTextLength& w : widths)
            total += w.rawValue();
        QVERIFY2(total <= room && total > room - 1, qPrintable(QString::number(total)));
        for (int r = 1; r < t->rows(); ++r)
            for (int c : {2, 3})
                QCOMPARE(t->cellAt(r, c).firstCursorPosition().block().layout()->lineCount(), 1);

        // Eight columns of twelve-digit numbers on a small page.
        QString wide = QStringLiteral("<table border=\"1\">");
        for (int r = 0; r < 3; ++r) {
            wide += QStringLiteral("<tr>");
            for (int c = 0; c < 8; ++c)
                wide += QStringLiteral("<td>%1</td>").arg(123456789012LL + r * 8 + c);
            wide += QStringLiteral("</tr>");
        }
        PageSetup a6;
        a6.size = QPageSize::A6;
        const ReportDocument narrow(wide + QStringLiteral("</table><p>كلمة_طويلة_جدا_لا_تنكسر_ابدا_مهما_ضاق_السطر_عليها_في_الصفحة</p>"), a6);
        QTextTable* n = firstTable(narrow.document());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c)
                QCOMPARE(n->cellAt(r, c).firstCursorPosition().block().layout()->lineCount(), 1);
        QCOMPARE(narrow.document().lastBlock().layout()->lineCount(), 1);
    }

    // Previews, print jobs and PDF files are named by the report's title.
    void titles_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("the report's title")
            << "<html><head><title>كشف التقويم المستمر - العلوم -  الأول / أ</title></head><body>x</body></html>"
            << "كشف التقويم المستمر - العلوم - الأول / أ" << "كشف التقويم المستمر - العلوم - الأول - أ.pdf";
        QTest::newRow("characters a file name cannot hold")
            << "<title>كشف: أ*ب?\"ج\" &lt;د&gt; | هـ\\و</title>" << "كشف: أ*ب?\"ج\" <د> | هـ\\و" << "كشف- أ-ب--ج- -د- - هـ-و.pdf";
        QTest::newRow("no title: the report file's name") << "<p>x</p>" << "قائمة الفصل" << "قائمة الفصل.pdf";
    }
    void titles()
    {
        QFETCH(QString, html);
        QFETCH(QString, title);
        QFETCH(QString, pdf);
        const ReportDocument doc(html, PageSetup(), QStringLiteral("/tmp/REPORT/قائمة الفصل.rpt"));
        QCOMPARE(doc.title(), title);
        QCOMPARE(doc.pdfFileName(), pdf);
    }

    // A PDF is written whole or not at all: a name taken by a folder or a
    // folder that does not exist is refused with the reason in Arabic, and
    // nothing is left behind.
    void pdfWrittenWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const ReportDocument doc(QStringLiteral("<p>كشف</p>"), PageSetup());
        const QString good = dir.filePath(QStringLiteral("كشف.pdf"));
        doc.writePdf(good);
        QVERIFY(QFile(good).size() > 0);
        QVERIFY(zan::test::pdfPages(good).value(0).contains(QStringLiteral("كشف")));

        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
        const struct {
            QString path;
            QString reason;
        } refused[] = {
            {dir.filePath(QStringLiteral("taken.pdf")), zan::win::ioReason(EISDIR)},
            {dir.filePath(QStringLiteral("لا يوجد/كشف.pdf")), zan::win::ioReason(ENOENT)},
        };
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const auto& r : refused) {
            try {
                doc.writePdf(r.path);
                QFAIL("written");
            } catch (const ReportError& e) {
                QCOMPARE(e.kind(), ErrorKind::WriteFailed);
                QVERIFY2(e.arabicText().contains(r.reason), qPrintable(e.arabicText()));
                QVERIFY(e.arabicText().contains(r.path));
            }
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.pdf"))).isDir());
    }

    // The preview paints each page with the routine the printer and the PDF
    // use: the pixels on the screen are those of the page.
    void previewPaintsWhatPrints()
    {
        auto doc = std::make_shared<ReportDocument>(
            QStringLiteral("<p>العام الدراسي: 1431/1432</p><p>عدد الطلاب: 50</p>"
                           "<table border=\"1\" style=\"border-collapse: collapse\"><tr><td>1</td><td>أحمد</td></tr></table>"),
            PageSetup());
        ReportPreview preview(doc);
        preview.resize(1000, 800);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.pages()->setZoom(1.0);
        const QRect page = preview.pages()->pageRect(0);
        const QImage shown = preview.pages()->grab(page).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage printed = doc->pageImage(0, 96).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), printed.size());
        QVERIFY(shown == printed);
        QCOMPARE(preview.windowTitle(), QStringLiteral("معاينة التقرير"));
        preview.close();
    }

    // A long report on the screen shows its first page before the rest is
    // laid out; the rest is laid out while it shows, the pages and their
    // count growing, and then every page shows the pixels that print, the
    // footer's number of pages among them.
    void longReportShowsItsFirstPageAtOnce()
    {
        QString rows;
        for (int i = 1; i <= 400; ++i)
            rows += QStringLiteral("<tr><td>%1</td><td style=\"white-space: nowrap\">طالب رقم %1</td><td></td></tr>").arg(i);
        PageSetup page;
        page.footer = QStringLiteral("صفحة {page} من {pages}");
        const QString html = QStringLiteral("<h2>كشف اسماء الطلاب</h2><table width=\"100%\" border=\"1\" cellpadding=\"3\" "
                                            "style=\"border-collapse: collapse\"><thead><tr><th>م</th><th>اسم الطالب</th>"
                                            "<th>ملاحظات</th></tr></thead><tbody>")
                             + rows + QStringLiteral("</tbody></table><p>مدير المدرسة</p>");
        auto doc = std::make_shared<ReportDocument>(html, page);
        QVERIFY(doc->segmentCount() > 2);
        QVERIFY(!doc->complete());
        const int first = doc->pagesReady();
        QVERIFY(first >= 1);
        ReportPreview preview(doc);
        preview.resize(1000, 800);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto* count = preview.findChild<QLabel*>(QStringLiteral("pageCount"));
        QVERIFY(count);
        QVERIFY2(count->text().endsWith(u'…'), qPrintable(count->text()));
        QTRY_VERIFY_WITH_TIMEOUT(doc->complete(), 60000);
        QCoreApplication::processEvents();
        QVERIFY(doc->pagesReady() > first);
        QCOMPARE(count->text(), QStringLiteral("عدد الصفحات: %1").arg(doc->pageCount()));
        QCOMPARE(preview.pages()->sizeHint(), preview.pages()->size());
        preview.pages()->setZoom(1.0);
        for (int p : {0, doc->pageCount() - 1}) {
            const QImage shown = preview.pages()->grab(preview.pages()->pageRect(p)).toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY(shown == doc->pageImage(p, 96).convertToFormat(QImage::Format_RGB32));
        }
        // The same pages as the report laid out whole.
        ReportDocument::setSegmentRows(0);
        const ReportDocument whole(html, page);
        ReportDocument::setSegmentRows(40);
        QCOMPARE(whole.pageCount(), doc->pageCount());
        QVERIFY(whole.pageImage(0, 96) == doc->pageImage(0, 96));
        preview.close();
    }

    void emptyClassSaysSo()
    {
        DataSet data;
        data.setFile(0, school());
        data.setFile(1, emptyClass());
        const ReportTemplate report = ReportTemplate::load(kFixtures + QStringLiteral("/class_list.rpt"));
        ReportDocument doc(report.render(data), report.page(), report.source());
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.plainText().contains(QStringLiteral("لا يوجد طلاب في هذا الفصل")));
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
