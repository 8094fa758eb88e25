// The shipped evaluation sheets as the report layer prints them, read back
// from the PDF: one sheet of every report folder and the REPORT folder's
// base list; the science sheet for classes of 9 to 1,000 students (numbers
// whole, no lone rows, heads and page numbers on every page, signatures
// with the last rows); a whole grade and the whole school on one sheet,
// headed with the grade or the school and a class on every row; and the
// title that names previews, print jobs and PDF files.
#include "reports/evaltable.h"

#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/win/paths.h"

#include "program_main.h"
#include "evalfixture.h"
#include "pdf_text.h"
#include "scripted_dialogs.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace zan::studentreports;
using zan::report::ReportControl;
using zan::test::EvalFixture;

namespace {

const QString kScience = QStringLiteral("one\\one_olom1");
const QString kList = QStringLiteral("REPORT\\كشف اسماء الطلاب");

// Grades of one class of each size, and a grade of three classes.
const EvalFixture::Sizes kSizes = {
    {"الخامس", {40}}, {"تسعة", {9}}, {"واحد واربعون", {41}}, {"خمسون", {50}}, {"مئة", {100}}, {"الف", {1000}},
    {"الثاني", {4, 3, 2}},
};

QString compact(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    return text.remove(space);
}

}  // namespace

class TestEvalSheets : public QObject {
    Q_OBJECT
    EvalFixture m_school;
    QString m_pdf;
    std::unique_ptr<zan::test::PdfPrinter> m_printer;

    // Stages a list as the panel does and prints `sheet` for it to the PDF.
    ReportControl::RunRecord print(const QString& sheet, const QString& list)
    {
        zan::db::Database::copyFile(m_school.school() + u'/' + list, m_school.school() + QStringLiteral("/asc.mdb"));
        QFile::remove(m_pdf);
        ReportControl cr;
        cr.setDestination(ReportControl::ToPrinter);
        cr.setReportFileName(zan::win::joinWin(zan::win::programFolder(), sheet + QStringLiteral(".rpt")));
        runStaged(cr, m_school.schoolText());
        return cr.runs().value(0);
    }

private slots:
    void initTestCase()
    {
        m_school.build(kSizes);
        QVERIFY(!QTest::currentTestFailed());
        m_pdf = m_school.dir.filePath(QStringLiteral("printed.pdf"));
        m_printer = std::make_unique<zan::test::PdfPrinter>(m_pdf);
    }

    void cleanupTestCase() { m_printer.reset(); }

    void sheet_data()
    {
        QTest::addColumn<QString>("sheet");
        // The first sheet the tables name in each folder.
        QSet<QString> folders;
        for (const Cell& c : decisionTable()) {
            if (c.act != Act::Print)
                continue;
            const SheetName s = sheetOf(c);
            if (folders.contains(s.folder))
                continue;
            folders.insert(s.folder);
            QTest::newRow(qPrintable(s.relative())) << s.relative();
        }
        QTest::newRow("REPORT base list") << kList;
    }

    void sheet()
    {
        QFETCH(QString, sheet);
        zan::test::ScriptedDialogs dialogs;
        const QString list = QStringLiteral("الخامس-أ.mdb");
        const ReportControl::RunRecord run = print(sheet, list);
        QVERIFY2(run.ok(), qPrintable(run.ok() ? QString() : run.error->arabicText()));

        const QStringList pages = zan::test::pdfPages(m_pdf);
        QCOMPARE(pages.size(), 2);
        // The head repeats: the number column's heading on every page.
        for (const QString& page : pages)
            QVERIFY(page.contains(QStringLiteral("رقم الطالب")));
        // Every student once, in table order, across the pages.
        const QString text = pages.join(u'\f');
        qsizetype at = 0;
        for (const auto& s : m_school.lists.value(list)) {
            const qsizetype found = text.indexOf(s.number, at);
            QVERIFY2(found >= 0, qPrintable(s.number));
            QCOMPARE(text.count(s.number), 1);
            at = found;
        }
        QVERIFY(run.text.contains(QStringLiteral("مدرسة عمر بن عبدالعزيز")));
        QVERIFY(run.text.contains(QStringLiteral("الخامس / أ")));
    }

    // A class of each size on the science sheet, read back from the PDF.
    void classSizes_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("pages");
        QTest::newRow("9") << "تسعة" << 9 << 1;
        QTest::newRow("41") << "واحد واربعون" << 41 << 2;
        QTest::newRow("50") << "خمسون" << 50 << 2;
        QTest::newRow("100") << "مئة" << 100 << 4;
        QTest::newRow("1000") << "الف" << 1000 << 35;
    }

    void classSizes()
    {
        QFETCH(QString, grade);
        QFETCH(int, students);
        QFETCH(int, pages);
        zan::test::ScriptedDialogs dialogs;
        const QString list = grade + QStringLiteral("-أ.mdb");
        const ReportControl::RunRecord run = print(kScience, list);
        QVERIFY2(run.ok(), qPrintable(run.ok() ? QString() : run.error->arabicText()));
        const QStringList text = zan::test::pdfPages(m_pdf);
        QCOMPARE(text.size(), run.pages);
        QCOMPARE(text.size(), pages);

        const QList<zan::test::FixtureStudent> roll = m_school.lists.value(list);
        QCOMPARE(roll.size(), students);
        int next = 0;  // the next student expected, in table order
        for (int p = 0; p < text.size(); ++p) {
            const QString& page = text.at(p);
            const QString where = QStringLiteral("page %1 of %2").arg(p + 1).arg(students);
            // The head and the page number on every page.
            QVERIFY2(page.contains(QStringLiteral("رقم الطالب")) && page.contains(QStringLiteral("اسم الطالب")),
                     qPrintable(where));
            QVERIFY2(compact(page).contains(QStringLiteral("صفحة%1من%2").arg(p + 1).arg(text.size())), qPrintable(where));
            int rows = 0;
            for (const QString& line : page.split(u'\n')) {
                const QString trimmed = line.trimmed();
                // No stray piece of a number on a line of its own.
                static const QRegularExpression lone(QStringLiteral("^[0-9]{1,4}$"));
                QVERIFY2(!lone.match(trimmed).hasMatch(), qPrintable(where + u' ' + trimmed));
                if (next >= roll.size() || !line.contains(roll.at(next).number))
                    continue;
                // The row: its number and its serial, each whole, on one
                // line, and no other digits.
                static const QRegularExpression digits(QStringLiteral("(?<![0-9])[0-9]+(?![0-9])"));
                QStringList found;
                for (auto it = digits.globalMatch(line); it.hasNext();)
                    found << it.next().captured(0);
                QStringList expected{roll.at(next).number, QString::number(next + 1)};
                found.sort();
                expected.sort();
                QVERIFY2(found == expected, qPrintable(where + u' ' + trimmed));
                ++next;
                ++rows;
            }
            // No page holds a row or two on their own.
            if (students >= 6)
                QVERIFY2(rows >= 3, qPrintable(where + QStringLiteral(": %1 rows").arg(rows)));
            else
                QCOMPARE(rows, students);
        }
        QCOMPARE(next, students);
        // The signatures on the last page, with its rows.
        QVERIFY(compact(text.last()).contains(QStringLiteral("معلمالمادة")));
        for (int p = 0; p + 1 < text.size(); ++p)
            QVERIFY(!compact(text.at(p)).contains(QStringLiteral("معلمالمادة")));
    }

    // One class heads with the class; a whole grade with the grade and a
    // class on every row; the whole school with the school and each row's
    // grade and class.  The title follows.
    void headedWithWhatItCovers_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("rowClasses");  // in table order; empty: no class column
        QTest::newRow("one class") << "الثاني-ب.mdb" << "الفصل: الثاني / ب" << QStringList();
        QTest::newRow("whole grade") << "الثاني.mdb" << "الصف: الثاني (جميع الفصول)"
                                     << QStringList{"أ", "أ", "أ", "أ", "ب", "ب", "ب", "ج", "ج"};
        QTest::newRow("whole school") << "all.mdb" << "المدرسة: جميع الصفوف" << QStringList();
    }

    void headedWithWhatItCovers()
    {
        QFETCH(QString, list);
        QFETCH(QString, heading);
        QFETCH(QStringList, rowClasses);
        zan::test::ScriptedDialogs dialogs;
        ReportControl cr;
        cr.setReportFileName(zan::win::joinWin(zan::win::programFolder(), QStringLiteral("three\\three_olom1.rpt")));
        zan::db::Database::copyFile(m_school.school() + u'/' + list, m_school.school() + QStringLiteral("/asc.mdb"));
        runStaged(cr, m_school.schoolText());
        QVERIFY(cr.runs().value(0).ok());
        const auto doc = cr.lastDocument();
        QVERIFY(doc);
        const QString text = doc->plainText();
        QVERIFY2(text.contains(heading), qPrintable(text.left(400)));
        const QString covered = heading.section(QStringLiteral(": "), 1);
        QCOMPARE(doc->title(), QStringLiteral("كشف التقويم المستمر - العلوم - الفصل الدراسي الأول - الفترة الأولى - ") + covered);
        QCOMPARE(cr.lastPreview()->windowTitle(), doc->title());
        QCOMPARE(doc->pdfFileName(),
                 QString(QStringLiteral("كشف التقويم المستمر - العلوم - الفصل الدراسي الأول - الفترة الأولى - ") + covered)
                         .replace(u'/', u'-')
                     + QStringLiteral(".pdf"));

        const QStringList lines = text.split(u'\n');
        const bool classColumn = list != QStringLiteral("الثاني-ب.mdb");
        QCOMPARE(lines.contains(QStringLiteral("الفصل")), classColumn);
        if (!rowClasses.isEmpty()) {
            // Each row: serial, number, name, class, in reading order.
            const auto roll = m_school.lists.value(list);
            for (int i = 0; i < roll.size(); ++i) {
                const qsizetype at = lines.indexOf(roll.at(i).name);
                QVERIFY2(at >= 0, qPrintable(roll.at(i).name));
                // The cells of a right-to-left row stand in the document
                // from the left: class, name, number, serial.
                QCOMPARE(lines.value(at + 1), roll.at(i).number);
                QCOMPARE(lines.value(at - 1), rowClasses.at(i));
            }
        }
        if (list == QStringLiteral("all.mdb")) {
            const auto roll = m_school.lists.value(list);
            QCOMPARE(lines.value(lines.indexOf(roll.first().name) - 1), roll.first().className);
            QCOMPARE(lines.value(lines.lastIndexOf(roll.last().name) - 1), roll.last().className);
        }
        zan::report::ReportPreview::closeAll();
    }

    // The PDF a preview saves is named by default and titled with the
    // sheet's title.
    void pdfTitled()
    {
        zan::test::ScriptedDialogs dialogs;
        const ReportControl::RunRecord run = print(kScience, QStringLiteral("الثاني-ج.mdb"));
        QVERIFY(run.ok());
        QCOMPARE(zan::test::pdfInfo(m_pdf, QStringLiteral("Title")),
                 QStringLiteral("كشف التقويم المستمر - العلوم - الفصل الدراسي الأول - الفترة الأولى - الثاني / ج"));
    }
};

ZAN_TEST_MAIN(TestEvalSheets)
#include "tst_evalsheets.moc"
