// Report runs against a bare QTextDocument of the same pages, in the same run.
//
// A sample school is rebuilt as the program rebuilds it; then two sheets
// are printed to a PDF printer through the report control, as the report
// panel prints them:
//  - the science sheet of grade 3 for the whole grade on one sheet (100
//    students by default), and
//  - the REPORT folder's names list for the whole school (600 students);
// and the names list is shown on the screen, as a preview:
//  - its first page: from the run's start until the preview has painted
//    page 1 (goal: under 0.3 s, 173 pages at 5,000 students);
//  - the whole run: until every page is laid out in the preview's
//    background and page 1 painted.
// The floor is the plainest way to the same pages (bareDocument below).
// Ours is the whole run: the report file read, the data files opened and
// read, the page filled, laid out and painted.  Times are the processor
// time of the run, the best of a few runs taken in turn with the floor's
// after one of each to warm up.  Goal: ours within 1.2x of the floor.
//
//   bench_report [students of the school] [runs] [--keep <folder>]
//
// --keep leaves the PDFs of our runs in the folder (to look at the pages).
#include "core/gradenames.h"
#include "core/rebuild.h"
#include "core/schoolfiles.h"
#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/data.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/template.h"
#include "platform/win/paths.h"
#include "sample.h"
#include "school.h"
#include "timing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The floor: a bare QTextDocument given the page's printable width and the
// text options first (so that it is laid out once), then the report's final
// HTML, whole, and the same cell and table formats as ours (the same lines
// and column widths: copied from our tables, whose long ones ours laid out
// in parts), laid out and painted in the same bands of the same pages: every
// page into a PDF, or (`firstOnly`) the first page on the screen's image.
// What it leaves out is what only ours does: reading the data files,
// filling the report file, turning the tables right to left, closing the
// grids and working out the columns (here: copied), and choosing the page
// breaks.
[[gnu::noinline]] double bareDocument(const zan::report::ReportDocument& ours, const QString& pdf, bool firstOnly = false)
{
    const double start = zan::bench::cpuSeconds();
    const zan::report::PageSetup& page = ours.page();
    const QSizeF paper = page.paperPx();
    const QRectF printable = page.printablePx();
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setPageSize(QSizeF(0, 0));  // idle until everything is set
    doc.setDocumentMargin(0);
    doc.setDefaultFont(QFont(QStringLiteral("Noto Naskh Arabic"), 12));
    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(ours.layoutHtml());
    // Our tables in order, a table laid out in parts as its parts.
    QList<QList<QTextTable*>> theirs;
    for (int s = 0; s < ours.segmentCount(); ++s) {
        bool firstOfSegment = true;
        for (QTextFrame* f : ours.segment(s).rootFrame()->childFrames()) {
            auto* t = qobject_cast<QTextTable*>(f);
            if (!t)
                continue;
            if (firstOfSegment && ours.segmentContinuesTable(s) && !theirs.isEmpty())
                theirs.last().append(t);
            else
                theirs.append({t});
            firstOfSegment = false;
        }
    }
    qsizetype index = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        auto* to = qobject_cast<QTextTable*>(f);
        if (!to || index >= theirs.size())
            continue;
        const QList<QTextTable*>& parts = theirs[index++];
        int row = 0;
        for (QTextTable* from : parts)
            for (int r = 0; r < from->rows() && row < to->rows(); ++r, ++row)
                for (int c = 0; c < to->columns() && c < from->columns(); ++c) {
                    QTextTableCell cell = to->cellAt(row, c);
                    if (cell.row() == row && cell.column() == c)
                        cell.setFormat(from->cellAt(r, c).format());
                }
        to->setFormat(parts.first()->format());
    }
    doc.setPageSize(QSizeF(printable.width(), 4.0e6));
    auto paint = [&](QPainter& painter, int i, double dpi) {
        painter.save();
        painter.scale(dpi / 96.0, dpi / 96.0);
        double y = printable.top();
        for (const zan::report::PageBand& band : ours.pageBands()[i]) {
            painter.save();
            painter.translate(printable.left(), y - band.top);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(-printable.left(), band.top, paper.width(), band.height());
            painter.setClipRect(context.clip);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
            y += band.height();
        }
        painter.restore();
    };
    if (firstOnly) {
        // The whole document laid out, its first page painted.
        doc.documentLayout()->documentSize();
        QImage image(paper.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter, 0, 96);
        painter.end();
        return zan::bench::cpuSeconds() - start;
    }
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageLayout(page.pageLayout());
    QPainter painter(&writer);
    const QList<zan::report::PageBands>& pages = ours.pageBands();
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paint(painter, i, 1200);
    }
    painter.end();
    return zan::bench::cpuSeconds() - start;
}

struct Case {
    const char* label;
    QString report;  // Windows text under the program folder
    QString list;    // the student list staged as asc.mdb
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString keep = zan::bench::takeOption(args, QStringLiteral("--keep"));
    const int students = args.size() > 0 ? args.at(0).toInt() : 600;
    const int runs = args.size() > 1 ? args.at(1).toInt() : 5;

    QTemporaryDir dir;
    const QString program = dir.path() + "/program";
    zan::bench::makeProgramFolder(program);
    for (const char* folder : {"three", "REPORT"}) {
        QDir().mkpath(program + "/" + folder);
        for (const QString& f : QDir(QStringLiteral(ZAN_PROGRAM_DIR "/") + folder).entryList(QDir::Files))
            QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/") + folder + "/" + f, program + "/" + folder + "/" + f);
    }
    zan::win::setProgramFolder(program);

    // The school: six grades of three classes.
    zan::sample::SchoolOptions school;
    school.key = "A";
    school.classesPerGrade = 3;
    school.totalStudents = students;
    const QString ministry = dir.path() + "/maref.mdb";
    zan::sample::writeMinistryDatabase(ministry, school, 1);
    zan::GradeClassNames names;
    zan::CodeLookups lookups;
    zan::bench::readSchoolNames(ministry, names);
    if (!zan::bench::rebuildSchool(ministry, program, names, lookups, QStringLiteral("فهد ناصر القحطاني")))
        return 1;
    const QString folder = program + "/a";
    const int gradeStudents = int(zan::db::Database::open(folder + "/" + zan::gradeListFile(names.grade(3)),
                                                          zan::db::Database::Mode::ReadOnly)
                                      ->openRecordset(QStringLiteral("NAME"))
                                      ->recordCount());
    zan::db::Database::release(folder + "/" + zan::gradeListFile(names.grade(3)));

    const QList<Case> cases = {
        {"grade sheet (three_olom1, whole grade)", QStringLiteral("three\\three_olom1.rpt"), zan::gradeListFile(names.grade(3))},
        {"names list (REPORT, whole school)", QStringLiteral("REPORT\\كشف اسماء الطلاب.rpt"), QStringLiteral("all.mdb")},
    };

    // The floor's pages: the report laid out over the staged list, from the
    // data set `data` (the caller's: its files stay open, as the report
    // control finds them, while the caller keeps it).
    auto layOut = [&](zan::report::DataSet& data, const QString& report) {
        data.setFile(0, zan::report::openDataFile(folder + "/school.mdb"));
        data.setFile(1, zan::report::openDataFile(folder + "/asc.mdb"));
        const auto t = zan::report::ReportTemplate::load(zan::win::nativePath(zan::win::joinWin(program, report)));
        return std::make_unique<const zan::report::ReportDocument>(t.render(data), t.page(), t.source());
    };

    std::printf("school of %d students (grade 3: %d), runs %d, best of each\n", students, gradeStudents, runs);
    bool withinGoal = true;
    for (const Case& c : cases) {
        zan::db::Database::copyFile(folder + "/" + c.list, folder + "/asc.mdb");
        const QString pdf = dir.path() + "/ours.pdf";
        zan::report::setPrinterFactory([pdf] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        auto runOurs = [&] {
            zan::report::ReportControl cr;
            cr.setDestination(zan::report::ReportControl::ToPrinter);
            cr.setReportFileName(zan::win::joinWin(program, c.report));
            cr.setDataFiles(1, folder + "/asc.mdb");
            cr.setDataFiles(0, folder + "/school.mdb");
            const double start = zan::bench::cpuSeconds();
            cr.setAction(1);
            const double s = zan::bench::cpuSeconds() - start;
            if (cr.runs().isEmpty() || !cr.runs().first().ok()) {
                std::fprintf(stderr, "the run failed\n");
                std::exit(1);
            }
            return s;
        };

        // The same pages from a bare document.
        zan::report::DataSet data;
        const auto document = layOut(data, c.report);
        auto runFloor = [&] { return bareDocument(*document, dir.path() + "/floor.pdf"); };

        // One run of each first (fonts loaded, files cached), then the two
        // in turn, so that both meet the same load of the computer.
        runOurs();
        runFloor();
        double ours = 1e30, floor = 1e30;
        for (int i = 0; i < runs; ++i) {
            ours = std::min(ours, runOurs());
            floor = std::min(floor, runFloor());
        }
        zan::report::setPrinterFactory({});
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(keep + "/" + QString::fromUtf8(c.label).section(u' ', 0, 1) + ".pdf");
            QFile::copy(pdf, keep + "/" + QString::fromUtf8(c.label).section(u' ', 0, 1) + ".pdf");
        }

        const double ratio = ours / floor;
        withinGoal = withinGoal && ratio <= 1.2;
        std::printf("%s: %d pages\n", c.label, document->pageCount());
        std::printf("  ours  %.3f s\n  floor %.3f s (bare QTextDocument, the same %d pages)\n  ratio %.2f (goal: within 1.2x)\n",
                    ours, floor, document->pageCount(), ratio);
    }

    // The names list of the whole school on the screen: its first page, and
    // the whole run until the preview has laid out every page.
    {
        const Case& c = cases[1];
        zan::db::Database::copyFile(folder + "/" + c.list, folder + "/asc.mdb");
        auto runOurs = [&](double* firstPage) {
            zan::report::ReportControl cr;
            cr.setDestination(zan::report::ReportControl::ToWindow);
            cr.setWindowLeft(0);
            cr.setWindowTop(-5);
            cr.setReportFileName(zan::win::joinWin(program, c.report));
            cr.setDataFiles(1, folder + "/asc.mdb");
            cr.setDataFiles(0, folder + "/school.mdb");
            cr.setWindowState(zan::report::ReportControl::Maximized);
            const double start = zan::bench::cpuSeconds();
            cr.setAction(1);
            zan::report::ReportPreview* preview = cr.lastPreview();
            if (!preview) {
                std::fprintf(stderr, "the preview did not open\n");
                std::exit(1);
            }
            // Page 1 painted on the screen now.
            preview->pages()->repaint(preview->pages()->pageRect(0));
            *firstPage = zan::bench::cpuSeconds() - start;
            // The rest laid out as the preview does it, between its events.
            const std::shared_ptr<const zan::report::ReportDocument> doc = cr.lastDocument();
            while (!doc->complete())
                QCoreApplication::processEvents();
            const double whole = zan::bench::cpuSeconds() - start;
            preview->close();
            QCoreApplication::processEvents();
            return whole;
        };
        zan::report::DataSet data;
        const auto document = layOut(data, c.report);
        document->pageCount();
        auto runFloor = [&] { return bareDocument(*document, QString(), true); };
        double first = 0;
        runOurs(&first);
        runFloor();
        double ours = 1e30, floor = 1e30, bestFirst = 1e30;
        for (int i = 0; i < runs; ++i) {
            ours = std::min(ours, runOurs(&first));
            bestFirst = std::min(bestFirst, first);
            floor = std::min(floor, runFloor());
        }
        const double ratio = ours / floor;
        withinGoal = withinGoal && ratio <= 1.2 && bestFirst < 0.3;
        std::printf("names list on the screen (REPORT, whole school): %d pages\n", document->pageCount());
        std::printf("  first page %.3f s (goal: under 0.3 s)\n", bestFirst);
        std::printf("  ours  %.3f s (every page laid out, page 1 painted)\n  floor %.3f s (bare QTextDocument laid out whole, page 1 painted)\n"
                    "  ratio %.2f (goal: within 1.2x)\n",
                    ours, floor, ratio);
    }
    return withinGoal ? 0 : 2;
}
