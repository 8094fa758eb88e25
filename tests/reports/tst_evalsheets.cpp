// The shipped evaluation sheets as the report layer prints them: one sheet
// of every report folder, and the REPORT folder's base list, printed for a
// class long enough to run onto a second page and read back from the PDF.
#include "reports/evaltable.h"

#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "platform/win/paths.h"

#include "program_main.h"
#include "evalfixture.h"
#include "pdf_text.h"
#include "scripted_dialogs.h"

#include <QSet>
#include <QtTest>

#include <memory>

using namespace zan::studentreports;
using zan::report::ReportControl;
using zan::test::EvalFixture;

namespace {

const QString kGrade = QStringLiteral("الخامس");
const int kStudents = 40;

}  // namespace

class TestEvalSheets : public QObject {
    Q_OBJECT
    EvalFixture m_school;
    QString m_pdf;
    std::unique_ptr<zan::test::PdfPrinter> m_printer;

private slots:
    void initTestCase()
    {
        m_school.build({{kGrade, {kStudents}}});
        QVERIFY(!QTest::currentTestFailed());
        m_pdf = m_school.dir.filePath(QStringLiteral("printed.pdf"));
        m_printer = std::make_unique<zan::test::PdfPrinter>(m_pdf);
        // The class staged as the panel stages it.
        zan::db::Database::copyFile(m_school.school() + u'/' + kGrade + QStringLiteral("-أ.mdb"),
                                    m_school.school() + QStringLiteral("/asc.mdb"));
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
        QTest::newRow("REPORT base list") << QStringLiteral("REPORT\\كشف اسماء الطلاب");
    }

    void sheet()
    {
        QFETCH(QString, sheet);
        zan::test::ScriptedDialogs dialogs;
        QFile::remove(m_pdf);

        ReportControl cr;
        cr.setDestination(ReportControl::ToPrinter);
        cr.setReportFileName(zan::win::joinWin(zan::win::programFolder(), sheet + QStringLiteral(".rpt")));
        runStaged(cr, m_school.schoolText());
        QCOMPARE(cr.runs().size(), 1);
        QVERIFY2(cr.runs().first().ok(), qPrintable(cr.runs().first().ok() ? QString() : cr.runs().first().error->arabicText()));

        const QStringList pages = zan::test::pdfPages(m_pdf);
        QCOMPARE(pages.size(), 2);
        // The head repeats: the number column's heading on every page.
        for (const QString& page : pages)
            QVERIFY(page.contains(QStringLiteral("رقم الطالب")));
        // Every student once, in table order, across the pages.
        const QString text = pages.join(u'\f');
        qsizetype at = 0;
        for (const auto& s : m_school.lists.value(kGrade + QStringLiteral("-أ.mdb"))) {
            const qsizetype found = text.indexOf(s.number, at);
            QVERIFY2(found >= 0, qPrintable(s.number));
            QCOMPARE(text.count(s.number), 1);
            at = found;
        }
        QVERIFY(cr.runs().first().text.contains(QStringLiteral("مدرسة عمر بن عبدالعزيز")));
        QVERIFY(cr.runs().first().text.contains(kGrade + QStringLiteral(" / أ")));
    }
};

ZAN_TEST_MAIN(TestEvalSheets)
#include "tst_evalsheets.moc"
