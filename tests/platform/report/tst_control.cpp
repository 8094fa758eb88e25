// The report control as windows use it: the settings in the order written,
// runs to the preview window and to the printer, the messages that name a
// missing report file, data file or table, and the designer start.
#include "platform/report/control.h"
#include "platform/report/data.h"
#include "platform/report/designer.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/win/paths.h"

#include "pdf_text.h"
#include "recorded_shell.h"
#include "scripted_dialogs.h"
#include "test_files.h"

#include <QAction>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zan::report;
using zan::test::RecordedShell;
using zan::test::ScriptedDialogs;

namespace {

const QString kFixtures = QStringLiteral(ZAN_SOURCE_DIR "/tests/platform/report/fixtures");

QString pdfText(const QString& pdf)
{
    return zan::test::pdfPages(pdf).join(u'\f');
}

int pdfPageCount(const QString& pdf)
{
    return int(zan::test::pdfPages(pdf).size());
}

}  // namespace

class TestControl : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_school;  // native school folder "A"
    QString m_printed; // where the test printer writes
    std::map<QString, std::shared_ptr<MemoryDataSource>> m_files;

    std::shared_ptr<MemoryDataSource> classFile(const QString& className, int students)
    {
        auto source = std::make_shared<MemoryDataSource>(className);
        TableData name;
        name.name = QStringLiteral("NAME");
        name.fields = QStringList{"اسم الفصل", "رقم الطالب", "اسم الطالب", "الجنسية", "حالة القيد"};
        for (int i = 0; i < students; ++i)
            name.addRow({className, QString::number(3001 + i), QStringLiteral("طالب %1").arg(i + 1), QStringLiteral("سعودي"),
                         QStringLiteral("مستجد")});
        source->addTable(name);
        return source;
    }

    // The class list over the staged class, settings as the panel writes them.
    static void setClassList(ReportControl& cr, const QString& report = QStringLiteral("REPORT\\كشف اسماء الطلاب.rpt"))
    {
        cr.setReportFileName(report);
        cr.setDataFiles(1, QStringLiteral("A\\asc.mdb"));
        cr.setDataFiles(0, QStringLiteral("A\\school.mdb"));
    }

    // The printer: a PDF file in place of paper.
    void installTestPrinter()
    {
        setPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_printed);
            return printer;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        zan::win::setProgramFolder(m_dir.path());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("REPORT")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("A")));
        m_school = m_dir.filePath(QStringLiteral("A"));
        QVERIFY(QFile::copy(kFixtures + QStringLiteral("/class_list.rpt"),
                            m_dir.filePath(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt"))));

        auto school = std::make_shared<MemoryDataSource>(QStringLiteral("school.mdb"));
        TableData t;
        t.name = QStringLiteral("تنسيق");
        t.fields = QStringList{"اسم المدرسة", "العام الدراسي", "المدير", "ألمرشد"};
        t.addRow({QStringLiteral("مدرسة الفيصلية"), QStringLiteral("1446"), QStringLiteral("سعد"), QStringLiteral("فهد")});
        school->addTable(t);
        m_files[m_school + QStringLiteral("/school.mdb")] = school;
        m_files[m_school + QStringLiteral("/asc.mdb")] = classFile(QStringLiteral("الأول / أ"), 3);
        m_files[m_school + QStringLiteral("/empty.mdb")] = std::make_shared<MemoryDataSource>(QStringLiteral("empty.mdb"));
        for (const auto& [path, source] : m_files)
            zan::test::writeBytes(path, "stand-in");
        setDataFileOpener([this](const QString& path) -> std::shared_ptr<DataSource> {
            const auto it = m_files.find(path);
            if (it == m_files.end())
                throw ReportError(ErrorKind::DataFileNotFound, path);
            return it->second;
        });

        m_printed = m_dir.filePath(QStringLiteral("printed.pdf"));
        installTestPrinter();
    }

    void cleanup()
    {
        ReportPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(m_printed);
    }

    void cleanupTestCase()
    {
        setDataFileOpener({});
        setPrinterFactory({});
    }

    // A screen run, a second run that sets only the data files, then a
    // printer run: the log holds every setting in the order written, each
    // screen run opens its own maximized preview, the printer run writes
    // only the destination and leaves the placement values as they were.
    void runsAndLog()
    {
        ScriptedDialogs dialogs;
        QWidget owner;
        auto* cr = new ReportControl(&owner);
        const QString report = QStringLiteral("report\\كشف اسماء الطلاب.rpt");  // case differs on purpose
        const QString asc = QStringLiteral("A\\asc.mdb"), school = QStringLiteral("A\\school.mdb");

        cr->setDestination(0);
        cr->setWindowLeft(0);
        cr->setWindowTop(-5);
        cr->setReportFileName(report);
        cr->setDataFiles(1, asc);
        cr->setDataFiles(0, school);
        cr->setWindowState(2);
        cr->setAction(1);

        cr->setDataFiles(1, asc);
        cr->setDataFiles(0, school);
        cr->setWindowState(2);
        cr->setAction(1);

        cr->setProperty("Destination", 1);  // as a window's code may write it
        cr->setAction(1);

        const QStringList expected{
            "Destination=0", "WindowLeft=0", "WindowTop=-5", "ReportFileName=" + report,
            "DataFiles(1)=" + asc, "DataFiles(0)=" + school, "WindowState=2", "Action=1",
            "DataFiles(1)=" + asc, "DataFiles(0)=" + school, "WindowState=2", "Action=1",
            "Destination=1", "Action=1",
        };
        QCOMPARE(cr->logLines(), expected);
        QCOMPARE(dialogs.calls().size(), 0);

        QCOMPARE(cr->runs().size(), 3);
        for (const ReportControl::RunRecord& run : cr->runs()) {
            QVERIFY(run.ok());
            QCOMPARE(run.reportPath, m_dir.filePath(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt")));
            QCOMPARE(run.dataFiles.value(1), m_school + QStringLiteral("/asc.mdb"));
            QVERIFY(run.text.contains(QStringLiteral("طالب 3")));
        }
        QCOMPARE(cr->runs().at(2).destination, 1);

        const QList<ReportPreview*> previews = ReportPreview::openPreviews();
        QCOMPARE(previews.size(), 2);
        for (ReportPreview* p : previews) {
            QVERIFY(p->isVisible());
            QVERIFY(p->windowState() & Qt::WindowMaximized);
            QCOMPARE(p->parentWidget(), &owner);
            QVERIFY(!p->isModal());
        }
        QCOMPARE(cr->lastPreview(), nullptr);  // the last run went to the printer
        QCOMPARE(cr->windowLeft(), 0);
        QCOMPARE(cr->windowTop(), -5);
        QCOMPARE(pdfPageCount(m_printed), 1);
        QVERIFY(pdfText(m_printed).contains(QStringLiteral("3003")));

        cr->clearLog();
        QVERIFY(cr->logLines().isEmpty());
        QVERIFY(cr->runs().isEmpty());
        QCOMPARE(cr->reportFileName(), report);  // the settings stay
    }

    void windowStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("expected");
        QTest::newRow("maximized") << 2 << int(Qt::WindowMaximized);
        QTest::newRow("minimized") << 1 << int(Qt::WindowMinimized);
        QTest::newRow("normal") << 0 << int(Qt::WindowNoState);
    }
    void windowStates()
    {
        QFETCH(int, state);
        QFETCH(int, expected);
        ReportControl cr;
        cr.setDestination(0);
        setClassList(cr, m_dir.filePath(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt")));  // a native path
        cr.setWindowState(state);
        cr.setAction(1);
        QVERIFY(cr.lastPreview());
        QCOMPARE(int(cr.lastPreview()->windowState()), expected);
        QCOMPARE(ReportPreview::last(), cr.lastPreview());
    }

    // Each failure gives one message that names what failed; nothing is
    // shown or printed.
    void failures_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("data1");
        QTest::addColumn<int>("destination");
        QTest::addColumn<bool>("printerExists");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("no report file name") << "" << "A\\asc.mdb" << 0 << true << int(ErrorKind::NoReportFile) << "ملف التقرير";
        QTest::newRow("report file missing") << "REPORT\\غير موجود.rpt" << "A\\asc.mdb" << 0 << true
                                             << int(ErrorKind::ReportFileNotFound) << "REPORT/غير موجود.rpt";
        QTest::newRow("data file missing") << "REPORT\\كشف اسماء الطلاب.rpt" << "A\\1-9.mdb" << 0 << true
                                           << int(ErrorKind::DataFileNotFound) << "A/1-9.mdb";
        QTest::newRow("table missing") << "REPORT\\كشف اسماء الطلاب.rpt" << "A\\empty.mdb" << 0 << true
                                       << int(ErrorKind::NoSuchTable) << "NAME";
        QTest::newRow("no printer") << "REPORT\\كشف اسماء الطلاب.rpt" << "A\\asc.mdb" << 1 << false
                                    << int(ErrorKind::NoPrinter) << "طابعة";
    }
    void failures()
    {
        QFETCH(QString, report);
        QFETCH(QString, data1);
        QFETCH(int, destination);
        QFETCH(bool, printerExists);
        QFETCH(int, kind);
        QFETCH(QString, named);
        if (!printerExists)
            setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });

        ScriptedDialogs dialogs;
        dialogs.answer(zan::win::vbOK);
        ReportControl cr;
        QSignalSpy finished(&cr, &ReportControl::finished);
        cr.setDestination(destination);
        cr.setReportFileName(report);
        cr.setDataFiles(0, QStringLiteral("A\\school.mdb"));
        cr.setDataFiles(1, data1);
        cr.setWindowState(2);
        cr.setAction(1);

        installTestPrinter();
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY2(dialogs.calls().at(0).text.contains(named), qPrintable(dialogs.calls().at(0).text));
        QVERIFY(dialogs.calls().at(0).rightToLeft);
        QCOMPARE(cr.runs().size(), 1);
        QVERIFY(cr.runs().at(0).error);
        QCOMPARE(int(cr.runs().at(0).error->kind()), kind);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(ReportPreview::openPreviews().isEmpty());
        QVERIFY(!cr.lastDocument());
        QVERIFY(!QFile::exists(m_printed));
    }

    // Action 0 runs nothing; the skill statistics' action 7 runs like 1.
    void actionValues()
    {
        ReportControl cr;
        setClassList(cr);
        cr.setAction(0);
        QCOMPARE(cr.runs().size(), 0);
        cr.setAction(7);
        QCOMPARE(cr.runs().size(), 1);
        QVERIFY(cr.runs().at(0).ok());
    }

    // The preview's "حفظ PDF" asks for a file name and writes the pages
    // there; a cancelled dialog writes nothing.
    void previewSavesPdf()
    {
        ReportControl cr;
        setClassList(cr);
        cr.setWindowState(2);
        cr.setAction(1);
        ReportPreview* preview = cr.lastPreview();
        QVERIFY(preview);
        auto* save = preview->findChild<QAction*>(QStringLiteral("savePdfAction"));
        QVERIFY(save);
        QCOMPARE(save->text(), QStringLiteral("حفظ PDF"));

        const QString out = m_dir.filePath(QStringLiteral("saved.pdf"));
        {
            ScriptedDialogs dialogs;
            dialogs.file(QString());
            save->trigger();
            QVERIFY(!QFile::exists(out));
            dialogs.file(out);
            save->trigger();
            QCOMPARE(dialogs.calls().at(1).kind, zan::win::DialogKind::Save);
            QVERIFY(dialogs.calls().at(1).defaultText.endsWith(QStringLiteral(".pdf")));
        }
        QVERIFY(QFile::exists(out));
        QCOMPARE(pdfPageCount(out), cr.lastDocument()->pageCount());
        QVERIFY(pdfText(out).contains(QStringLiteral("3002")));

        preview->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ReportPreview::openPreviews().isEmpty());
        QCOMPARE(cr.lastPreview(), nullptr);
    }

    // The editor gets the report file as one argument, blanks and all.
    void designer()
    {
        const QString file = m_dir.filePath(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt"));
        {
            RecordedShell shell;
            QVERIFY(OpenReportDesigner(QStringLiteral("REPORT\\كشف اسماء الطلاب.rpt")));
            QCOMPARE(shell.started().size(), 1);
            QCOMPARE(shell.started().at(0).program, QStringLiteral("xdg-open"));
            QCOMPARE(shell.started().at(0).arguments, QStringList{file});
        }
        for (const QString& missing : {QString(), QStringLiteral("REPORT\\جديد.rpt")}) {
            RecordedShell shell;
            ScriptedDialogs dialogs;
            dialogs.answer(zan::win::vbOK);
            QVERIFY(!OpenReportDesigner(missing));
            QVERIFY(shell.started().isEmpty());
            QVERIFY(dialogs.calls().at(0).text.contains(missing.isEmpty() ? QStringLiteral("ملف التقرير")
                                                                          : QStringLiteral("REPORT/جديد.rpt")));
        }
        {
            RecordedShell shell;
            shell.failWith(QStringLiteral("تعذر"));
            ScriptedDialogs dialogs;
            dialogs.answer(zan::win::vbOK);
            QVERIFY(!OpenReportDesigner(file));
            QVERIFY(dialogs.calls().at(0).text.contains(file));
        }
    }
};

QTEST_MAIN(TestControl)
#include "tst_control.moc"
