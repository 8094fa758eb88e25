// The report control as windows use it: the settings in the order written,
// runs to the preview window and to the printer, the messages that name a
// missing report file, data file or table, a press that stops at its first
// failure with one message, what the control keeps, and the designer start.
#include "platform/report/control.h"
#include "platform/report/data.h"
#include "platform/report/designer.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/win/paths.h"
#include "platform/db/db.h"

#include "file_faults.h"
#include "pdf_text.h"
#include "recorded_shell.h"
#include "scripted_dialogs.h"
#include "test_files.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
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

// Student names without the lam-alef ligature, whose glyph pdftotext cannot
// map back to letters.
QString studentName(int i)
{
    static const QStringList first{"محمد", "أحمد", "سعد", "فهد", "خالد", "عمر", "يوسف", "ماجد", "حمد", "سامي"};
    static const QStringList father{"حسن", "علي", "ناصر", "صالح", "فيصل", "منصور", "راشد"};
    return first.at(i % first.size()) + u' ' + father.at(i / first.size() % father.size()) + QStringLiteral(" العتيبي");
}

// A class's student-list database made from the shipped template: students
// numbered from `firstNumber`, in table order.
void writeClassFile(const QString& path, const QString& className, int firstNumber, int students)
{
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/master.mdd"), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const auto db = zan::db::Database::open(path);
    const auto rs = db->openRecordset(QStringLiteral("NAME"));
    for (int i = 0; i < students; ++i) {
        rs->addNew();
        rs->setField(QStringLiteral("اسم الفصل"), className);
        rs->setField(QStringLiteral("رقم الطالب"), QString::number(firstNumber + i));
        rs->setField(QStringLiteral("اسم الطالب"), studentName(i));
        rs->setField(QStringLiteral("الجنسية"), QStringLiteral("سعودي"));
        rs->setField(QStringLiteral("حالة القيد"), QStringLiteral("مستجد"));
        rs->update();
    }
}

}  // namespace

class TestControl : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_school;  // native school folder "A"
    QString m_printed; // where the test printer writes

    QString schoolFile(const QString& name) const { return m_school + u'/' + name; }

    // StageClassData: a class file copied over asc.mdb.
    void stage(const QString& classFile)
    {
        zan::db::Database::copyFile(schoolFile(classFile), schoolFile(QStringLiteral("asc.mdb")));
    }

    // The class list over the staged class, settings as the panel writes them.
    static void setClassList(ReportControl& cr, const QString& report = QStringLiteral("REPORT\\كشف اسماء الطلاب.rpt"))
    {
        cr.setReportFileName(report);
        cr.setDataFiles(1, QStringLiteral("A\\asc.mdb"));
        cr.setDataFiles(0, QStringLiteral("A\\school.mdb"));
    }

    // The class list run to the preview window; its preview.
    static ReportPreview* previewClassList(ReportControl& cr)
    {
        setClassList(cr);
        cr.setWindowState(2);
        cr.setAction(1);
        return cr.lastPreview();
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

        // school.mdb with its school row; two classes, the first staged.
        QVERIFY(QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/school.mdd"), schoolFile(QStringLiteral("school.mdb"))));
        QFile(schoolFile(QStringLiteral("school.mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        zan::db::Database::open(schoolFile(QStringLiteral("school.mdb")))
            ->execute(QStringLiteral("INSERT INTO \"تنسيق\" (\"اسم المدرسة\", \"العام الدراسي\", \"المدير\", \"ألمرشد\") "
                                     "VALUES (?, ?, ?, ?)"),
                      {QStringLiteral("مدرسة الفيصلية"), QStringLiteral("1446"), QStringLiteral("سعد"), QStringLiteral("فهد")});
        writeClassFile(schoolFile(QStringLiteral("الأول-أ.mdb")), QStringLiteral("الأول / أ"), 3001, 3);
        writeClassFile(schoolFile(QStringLiteral("الأول-ب.mdb")), QStringLiteral("الأول / ب"), 2001, 70);
        stage(QStringLiteral("الأول-أ.mdb"));
        zan::db::Database::buildFromSchema(QStringLiteral("CREATE TABLE other (a TEXT(5));"), schoolFile(QStringLiteral("other.mdb")));
        zan::test::writeBytes(schoolFile(QStringLiteral("junk.mdb")), "not a database, only its name");

        m_printed = m_dir.filePath(QStringLiteral("printed.pdf"));
        installTestPrinter();
    }

    void init()
    {
        stage(QStringLiteral("الأول-أ.mdb"));
    }

    void cleanup()
    {
        ReportPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(m_printed);
    }

    void cleanupTestCase()
    {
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
            QVERIFY(run.text.contains(studentName(2)) && run.text.contains(QStringLiteral("3003")));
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

    // The same class on the screen: the preview opens with its first pages
    // while the rest is laid out, and the run's record gets its pages and
    // text once every page is there; the preview's pages are then those
    // that print.
    void longListShown()
    {
        stage(QStringLiteral("الأول-ب.mdb"));
        ReportDocument::setSegmentRows(10);
        ReportControl cr;
        cr.setDestination(0);
        setClassList(cr);
        cr.setWindowState(2);
        cr.setAction(1);
        ReportDocument::setSegmentRows(40);
        QVERIFY(cr.runs().at(0).ok());
        const std::shared_ptr<const ReportDocument> doc = cr.lastDocument();
        QVERIFY(doc && cr.lastPreview());
        QVERIFY(!doc->complete());
        QCOMPARE(cr.runs().at(0).pages, 0);
        QTRY_VERIFY_WITH_TIMEOUT(doc->complete(), 60000);
        QCOMPARE(cr.runs().at(0).pages, doc->pageCount());
        QVERIFY(cr.runs().at(0).text.contains(QStringLiteral("عدد الطلاب: 70")));
        QVERIFY(cr.runs().at(0).text.contains(studentName(69)));
        cr.lastPreview()->savePdf(m_printed);
        QCOMPARE(zan::test::pdfPages(m_printed).size(), doc->pageCount());
        ReportPreview::closeAll();
    }

    // A class long enough for three pages, printed: every student once, in
    // table order, the table head on every page, the row number in the
    // rightmost column, and the page footer.
    void longListPrinted()
    {
        stage(QStringLiteral("الأول-ب.mdb"));
        ReportControl cr;
        cr.setDestination(1);
        setClassList(cr);
        cr.setWindowState(2);
        cr.setAction(1);
        QVERIFY(cr.runs().at(0).ok());
        QVERIFY(ReportPreview::openPreviews().isEmpty());

        const QStringList pages = zan::test::pdfPages(m_printed);
        QCOMPARE(pages.size(), cr.runs().at(0).pages);
        QVERIFY(pages.size() >= 2);
        static const QRegularExpression numberRe(QStringLiteral("\\b(2[0-9]{3})\\b"));
        QList<int> seen;
        for (int p = 0; p < pages.size(); ++p) {
            const QString& text = pages.at(p);
            QVERIFY2(text.contains(QStringLiteral("رقم الطالب")) && text.contains(QStringLiteral("حالة القيد")),
                     qPrintable(QStringLiteral("no table head on page %1").arg(p + 1)));
            QString compact = text;
            compact.remove(QRegularExpression(QStringLiteral("\\s")));
            QVERIFY2(compact.contains(QStringLiteral("صفحة%1من%2").arg(p + 1).arg(pages.size())), qPrintable(text.right(200)));
            for (const QString& line : text.split(u'\n')) {
                const auto m = numberRe.match(line);
                if (!m.hasMatch())
                    continue;
                const int row = m.captured(1).toInt() - 2000;
                seen.append(row);
                QVERIFY2(line.trimmed().endsWith(QString::number(row)), qPrintable(line));
                const qsizetype name = line.indexOf(studentName(row - 1));
                QVERIFY2(name >= 0 && name < m.capturedStart(), qPrintable(line));
            }
        }
        QList<int> expected;
        for (int i = 1; i <= 70; ++i)
            expected.append(i);
        QCOMPARE(seen, expected);
        // "الطلاب" holds a lam-alef, which the PDF's text map loses.
        QVERIFY(cr.runs().at(0).text.contains(QStringLiteral("عدد الطلاب: 70")));
    }

    // A run reads everything it shows before it returns: staging the next
    // class over asc.mdb changes neither the open preview nor what it
    // prints; the next run shows the new class.
    void readsItsDataAtOnce()
    {
        ReportControl cr;
        setClassList(cr);
        cr.setWindowState(2);
        cr.setAction(1);
        ReportPreview* first = cr.lastPreview();
        QVERIFY(first);
        const QString before = first->reportDocument().plainText();
        QVERIFY(before.contains(QStringLiteral("3001")));

        stage(QStringLiteral("الأول-ب.mdb"));
        QCOMPARE(first->reportDocument().plainText(), before);
        const QString again = m_dir.filePath(QStringLiteral("again.pdf"));
        first->savePdf(again);
        QVERIFY(pdfText(again).contains(QStringLiteral("3003")));
        QVERIFY(!pdfText(again).contains(QStringLiteral("2001")));

        cr.setAction(1);
        QVERIFY(cr.lastPreview() && cr.lastPreview() != first);
        QVERIFY(cr.lastDocument()->plainText().contains(QStringLiteral("2070")));
        QCOMPARE(ReportPreview::openPreviews().size(), 2);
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
        QTest::newRow("data file not a database") << "REPORT\\كشف اسماء الطلاب.rpt" << "A\\junk.mdb" << 0 << true
                                                  << int(ErrorKind::DataFileUnreadable) << "A/junk.mdb";
        QTest::newRow("table missing") << "REPORT\\كشف اسماء الطلاب.rpt" << "A\\other.mdb" << 0 << true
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
        ScriptedDialogs dialogs;
        dialogs.answer(zan::win::vbOK);
        ReportControl cr;
        QSignalSpy finished(&cr, &ReportControl::finished);
        {
            const zan::test::NoPrinter noPrinter(!printerExists);
            cr.setDestination(destination);
            cr.setReportFileName(report);
            cr.setDataFiles(0, QStringLiteral("A\\school.mdb"));
            cr.setDataFiles(1, data1);
            cr.setWindowState(2);
            cr.setAction(1);
        }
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

    // A report file or data file the system will not give up, and a PDF the
    // disk will not take: the one message names that file and says why in
    // Arabic (the system's cause, the database layer's reason), never in
    // Qt's or the engine's English.
    void fileFailuresSayWhy_data()
    {
        QTest::addColumn<QString>("data1");
        QTest::addColumn<QString>("refused");  // under the program folder; "" for none
        QTest::addColumn<int>("errnum");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("why");
        const QString report = QStringLiteral("REPORT/كشف اسماء الطلاب.rpt");
        QTest::newRow("report file refused") << "A\\asc.mdb" << report << EACCES << int(ErrorKind::ReportFileUnreadable)
                                             << report << zan::win::ioReason(EACCES);
        QTest::newRow("report file on a failing disk") << "A\\asc.mdb" << report << EIO
                                                       << int(ErrorKind::ReportFileUnreadable) << report
                                                       << zan::win::ioReason(EIO);
        QTest::newRow("data file not a database") << "A\\junk.mdb" << "" << 0 << int(ErrorKind::DataFileUnreadable)
                                                  << "A/junk.mdb" << QStringLiteral("ليس قاعدة بيانات صالحة");
    }
    void fileFailuresSayWhy()
    {
        QFETCH(QString, data1);
        QFETCH(QString, refused);
        QFETCH(int, errnum);
        QFETCH(int, kind);
        QFETCH(QString, named);
        QFETCH(QString, why);
        zan::test::FileFaults faults;
        if (!refused.isEmpty())
            faults.failOn(zan::win::FileOp::Read, m_dir.filePath(refused), errnum);
        ScriptedDialogs dialogs;
        dialogs.answer(zan::win::vbOK);
        ReportControl cr;
        setClassList(cr);
        cr.setDataFiles(1, data1);
        cr.setWindowState(2);
        cr.setAction(1);
        QCOMPARE(cr.runs().size(), 1);
        QVERIFY(cr.runs().at(0).error);
        QCOMPARE(int(cr.runs().at(0).error->kind()), kind);
        QCOMPARE(dialogs.calls().size(), 1);
        const QString told = dialogs.calls().at(0).text;
        QVERIFY2(told.contains(zan::win::quotedPath(m_dir.filePath(named))), qPrintable(told));
        QVERIFY2(told.contains(why), qPrintable(told));
        QVERIFY2(zan::test::latinOnlyInQuotes(told), qPrintable(told));
        QVERIFY(ReportPreview::openPreviews().isEmpty());
    }

    // The preview's PDF the disk refuses: told with the system's cause,
    // naming the PDF, and no file is left; the preview stays open.
    void previewPdfRefused_data()
    {
        QTest::addColumn<int>("errnum");
        QTest::newRow("disk full") << ENOSPC;
        QTest::newRow("read-only disk") << EROFS;
        QTest::newRow("no permission") << EACCES;
    }
    void previewPdfRefused()
    {
        QFETCH(int, errnum);
        ReportControl cr;
        ReportPreview* preview = previewClassList(cr);
        QVERIFY(preview);
        const QString out = m_dir.filePath(QStringLiteral("refused.pdf"));
        {
            zan::test::FileFaults faults;
            faults.failOn(zan::win::FileOp::Write, out, errnum);
            ScriptedDialogs dialogs;
            dialogs.file(out).answer(zan::win::vbOK);
            preview->findChild<QAction*>(QStringLiteral("savePdfAction"))->trigger();
            QCOMPARE(dialogs.calls().size(), 2);
            const QString told = dialogs.calls().at(1).text;
            QVERIFY2(zan::test::tellsFileFailure(told, out, errnum), qPrintable(told));
        }
        QVERIFY(!QFile::exists(out));
        QCOMPARE(ReportPreview::openPreviews().size(), 1);
        preview->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A press: the pointer is busy while it runs, the first run that fails
    // says why and the runs after it do nothing, a press within the press
    // joins it, and the next press starts afresh.
    void pressStopsAtItsFirstFailure()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(zan::win::vbOK);
        ReportControl cr;
        setClassList(cr);
        cr.setDestination(ReportControl::ToPrinter);
        QVERIFY(!cr.pressRunning());
        {
            const zan::test::NoPrinter noPrinter;
            ReportPress press(cr);
            QVERIFY(cr.pressRunning());
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            for (int copy = 0; copy < 5; ++copy) {
                const ReportPress inner(cr);  // PRN within the press
                cr.setAction(1);
            }
            QVERIFY(press.stopped());
            QVERIFY(cr.pressRunning());
        }
        installTestPrinter();
        QVERIFY(!cr.pressRunning());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls().at(0).text.contains(QStringLiteral("طابعة")));
        QCOMPARE(cr.runs().size(), 1);
        QCOMPARE(cr.runCount(), quint64(1));
        QVERIFY(!cr.lastRunOk());

        {
            const ReportPress press(cr);
            cr.setAction(1);
            QVERIFY(!press.stopped());
        }
        QCOMPARE(cr.runs().size(), 1);  // this press only
        QVERIFY(cr.runs().at(0).ok());
        QVERIFY(cr.lastRunOk());
        QCOMPARE(cr.logLines(), QStringList{"Action=1"});
        QCOMPARE(dialogs.calls().size(), 1);
    }

    // The control keeps what the next run needs: the journal of one press,
    // and outside presses only the latest writes and runs.
    void keepsOnlyWhatTheNextRunNeeds()
    {
        ReportControl cr;
        cr.setDestination(ReportControl::ToPrinter);
        setClassList(cr);
        for (int i = 0; i < 40; ++i) {
            cr.setDataFiles(1, QStringLiteral("A\\asc.mdb"));
            cr.setDataFiles(0, QStringLiteral("A\\school.mdb"));
            cr.setWindowState(2);
            cr.setAction(1);
        }
        QCOMPARE(cr.runCount(), quint64(40));
        QVERIFY(cr.runs().size() <= 16);
        QVERIFY(cr.log().size() <= 256);
        QCOMPARE(cr.logLines().last(), QStringLiteral("Action=1"));
        QCOMPARE(cr.reportFileName(), QStringLiteral("REPORT\\كشف اسماء الطلاب.rpt"));  // the settings stay
        {
            const ReportPress press(cr);
            QVERIFY(cr.log().isEmpty() && cr.runs().isEmpty());
            for (int i = 0; i < 20; ++i)
                cr.setAction(1);
            QCOMPARE(cr.runs().size(), 20);  // a press is kept whole
        }
        QCOMPARE(cr.runs().size(), 20);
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
        ReportPreview* preview = previewClassList(cr);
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

    // The report file opens as text in the desktop's text editor, its path
    // whole, blanks and all.
    void designer()
    {
        const QString file = m_dir.filePath(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt"));
        {
            RecordedShell shell;
            QVERIFY(OpenReportDesigner(QStringLiteral("REPORT\\كشف اسماء الطلاب.rpt")));
            QCOMPARE(shell.openedAsText(), QStringList{file});
            QVERIFY(shell.started().isEmpty() && shell.opened().isEmpty());
        }
        for (const QString& missing : {QString(), QStringLiteral("REPORT\\جديد.rpt")}) {
            RecordedShell shell;
            ScriptedDialogs dialogs;
            dialogs.answer(zan::win::vbOK);
            QVERIFY(!OpenReportDesigner(missing));
            QVERIFY(shell.openedAsText().isEmpty());
            QVERIFY(dialogs.calls().at(0).text.contains(missing.isEmpty() ? QStringLiteral("ملف التقرير")
                                                                          : QStringLiteral("REPORT/جديد.rpt")));
        }
        {
            RecordedShell shell;
            shell.failWith(QStringLiteral("تعذر"));
            ScriptedDialogs dialogs;
            dialogs.answer(zan::win::vbOK);
            QVERIFY(!OpenReportDesigner(file));
            QCOMPARE(dialogs.calls().size(), 1);
            QVERIFY(dialogs.calls().at(0).text.contains(zan::win::quotedPath(file)));
        }
    }
};

QTEST_MAIN(TestControl)
#include "tst_control.moc"
