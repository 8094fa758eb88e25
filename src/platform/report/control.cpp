/*
 * Stores the settings a window writes and logs each write, and runs the report synchronously
 * whenever Action is written as 1 or more. A run loads the template, opens every named data file,
 * renders a ReportDocument, then prints it or opens a preview, and appends a RunRecord.
 * ReportPress is a scope guard that raises m_pressDepth. While that depth is above zero, the
 * journal is never trimmed, and the first failed run sets m_pressStopped so that later runs return
 * at once. The outermost press clears the journal, shows the wait cursor, and drains pending
 * events before the depth drops.
 */
#include "platform/report/control.h"

#include "platform/report/data.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/template.h"
#include "platform/win/paths.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QWidget>

namespace zan::report {

QString ReportControl::LogEntry::text() const
{
    // Renders one journal line with QVariant::toString(), as logLines() lists it.
    return name + u'=' + value.toString();
}

ReportControl::ReportControl(QObject* parent) : QObject(parent) {}

ReportControl::~ReportControl() = default;

namespace {
// Outside presses the journal keeps the latest writes and runs only.
constexpr int kJournalWrites = 256;
constexpr int kJournalRuns = 16;
}  // namespace

void ReportControl::record(const QString& name, const QVariant& value)
{
    m_log.append({name, value});
    trimJournal();
}

void ReportControl::trimJournal()
{
    // Inside a press nothing is dropped, so the whole press stays in the journal. Outside one, the
    // oldest entries are removed until 256 writes and 16 runs remain.
    if (m_pressDepth > 0)
        return;
    if (m_log.size() > kJournalWrites)
        m_log.remove(0, m_log.size() - kJournalWrites);
    if (m_runs.size() > kJournalRuns)
        m_runs.remove(0, m_runs.size() - kJournalRuns);
}

void ReportControl::setDestination(int value)
{
    m_destination = value;
    record(QStringLiteral("Destination"), value);
}

void ReportControl::setWindowLeft(int value)
{
    m_windowLeft = value;
    record(QStringLiteral("WindowLeft"), value);
}

void ReportControl::setWindowTop(int value)
{
    m_windowTop = value;
    record(QStringLiteral("WindowTop"), value);
}

void ReportControl::setReportFileName(const QString& value)
{
    m_reportFileName = value;
    record(QStringLiteral("ReportFileName"), value);
}

void ReportControl::setDataFiles(int index, const QString& value)
{
    // The data files are kept in a map by index. Indexes need not be contiguous, and run() opens
    // them in ascending index order, whatever order they were written in.
    m_dataFiles[index] = value;
    record(QStringLiteral("DataFiles(%1)").arg(index), value);
}

void ReportControl::setWindowState(int value)
{
    m_windowState = value;
    record(QStringLiteral("WindowState"), value);
}

void ReportControl::setAction(int value)
{
    m_action = value;
    record(QStringLiteral("Action"), value);
    // The write is logged before the run starts, so Action comes before the run's record. A value
    // of 0 or less is only stored.
    if (value >= 1)
        run();
}

ReportPreview* ReportControl::lastPreview() const
{
    return m_lastPreview.data();
}

const QList<ReportControl::RunRecord>& ReportControl::runs() const
{
    // Records for previews still being laid out are completed here, which is why m_runs is
    // mutable. If the document was destroyed before it completed, its record keeps 0 pages and an
    // empty text.
    for (RunRecord& rec : m_runs) {
        const std::shared_ptr<const ReportDocument> doc = rec.layingOut.lock();
        if (doc && doc->complete()) {
            rec.pages = doc->pageCount();
            rec.text = doc->plainText();
            rec.layingOut.reset();
        }
    }
    return m_runs;
}

QStringList ReportControl::logLines() const
{
    QStringList out;
    for (const LogEntry& e : m_log)
        out.append(e.text());
    return out;
}

void ReportControl::clearLog()
{
    m_log.clear();
    m_runs.clear();
}

QWidget* ReportControl::ownerWindow() const
{
    // Returns the top-level window of the nearest widget ancestor, or null when there is none.
    // With null, the preview opens as its own top-level window.
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window();
    return nullptr;
}

void ReportControl::run()
{
    // A skipped run leaves no record, does not count in runCount, shows nothing and emits no
    // finished signal.
    if (m_pressDepth > 0 && m_pressStopped)
        return;  // an earlier run of the press failed and said so
    RunRecord rec;
    rec.reportFileName = m_reportFileName;
    rec.destination = m_destination;
    // Clearing these first means that a run which fails leaves lastDocument and lastPreview null.
    m_lastDocument.reset();
    m_lastPreview.clear();
    try {
        // A file name that is empty or made only of blanks fails with NoReportFile.
        if (m_reportFileName.trimmed().isEmpty())
            throw ReportError(ErrorKind::NoReportFile, QString());
        rec.reportPath = win::nativePath(m_reportFileName);
        const ReportTemplate report = ReportTemplate::load(rec.reportPath);

        // Every data file given is opened (and must exist) before anything is
        // read; the tables are read whole while the page is filled, and the
        // files are let go when the run returns.
        std::shared_ptr<ReportDocument> document;
        {
            DataSet data;
            for (auto it = m_dataFiles.cbegin(); it != m_dataFiles.cend(); ++it) {
                // Blank entries are skipped. Each remaining file is opened before rendering
                // starts, so a missing file fails the run before anything is drawn.
                if (it.value().trimmed().isEmpty())
                    continue;
                const QString path = win::nativePath(it.value());
                rec.dataFiles.insert(it.key(), path);
                data.setFile(it.key(), openDataFile(path));
            }
            document = std::make_shared<ReportDocument>(report.render(data), report.page(), rec.reportPath);
        }
        // Printed documents and documents already complete record their pages and text now.
        // Otherwise only a weak reference is kept, and runs() fills the record in later.
        if (m_destination == ToPrinter || document->complete()) {
            rec.pages = document->pageCount();
            rec.text = document->plainText();
        } else {
            rec.layingOut = document;
        }

        if (m_destination == ToPrinter) {
            std::unique_ptr<QPrinter> printer = makePrinter();
            document->print(*printer);
        } else {
            auto* preview = new ReportPreview(document, ownerWindow());
            if (m_windowState == Maximized) {
                preview->showMaximized();
            } else if (m_windowState == Minimized) {
                preview->showMinimized();
            } else {
                // Negative placement values are clamped to 0, so WindowTop -5 places the preview
                // at the top edge.
                preview->move(qMax(0, m_windowLeft), qMax(0, m_windowTop));
                preview->show();
            }
            m_lastPreview = preview;
        }
        m_lastDocument = document;
    } catch (const ReportError& e) {
        rec.error = e;
    }
    // The outcome is read before the record is moved into the journal.
    const bool ok = rec.ok();
    const std::optional<ReportError> error = rec.error;
    m_runs.append(std::move(rec));
    trimJournal();
    ++m_runCount;
    m_lastRunOk = ok;
    if (error) {
        // Only a press is stopped by a failure. Outside a press, every failed run shows its own
        // message.
        if (m_pressDepth > 0)
            m_pressStopped = true;
        showError(*error);
    }
    // Emitted once for each run that is not skipped, whether it succeeded or failed.
    emit finished(ok);
}

// ---------------------------------------------------------------- a press

ReportPress::ReportPress(ReportControl& control) : m_control(&control), m_outermost(control.m_pressDepth == 0)
{
    // Only the outermost press resets the journal and the stop flag and sets the cursor. A nested
    // press only raises the depth, so it joins the enclosing press.
    if (m_outermost) {
        control.m_log.clear();
        control.m_runs.clear();
        control.m_pressStopped = false;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ++control.m_pressDepth;
}

ReportPress::~ReportPress()
{
    if (!m_outermost) {
        // The control may already have been destroyed. The QPointer is then null and nothing is
        // decremented.
        if (m_control)
            --m_control->m_pressDepth;
        return;
    }
    // Clicks made while the press ran reach their buttons now, while the
    // press still counts as running, and are let go of unanswered.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (m_control)
        --m_control->m_pressDepth;
    // This is paired with the setOverrideCursor made by the outermost constructor, so the cursor
    // stack stays balanced.
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace zan::report
