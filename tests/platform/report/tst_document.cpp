// Filled reports laid out on pages: right-to-left tables, table heads that
// repeat on every page, pictures beside the report file.
#include "platform/report/data.h"
#include "platform/report/document.h"
#include "platform/report/template.h"

#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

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
