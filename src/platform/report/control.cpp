#include "platform/report/control.h"

#include "platform/report/data.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/template.h"
#include "platform/win/paths.h"

#include <QPrinter>
#include <QWidget>

namespace zan::report {

QString ReportControl::LogEntry::text() const
{
    return name + u'=' + value.toString();
}

ReportControl::ReportControl(QObject* parent) : QObject(parent) {}

ReportControl::~ReportControl() = default;

void ReportControl::record(const QString& name, const QVariant& value)
{
    m_log.append({name, value});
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
    if (value >= 1)
        run();
}

ReportPreview* ReportControl::lastPreview() const
{
    return m_lastPreview.data();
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
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window();
    return nullptr;
}

void ReportControl::run()
{
    RunRecord rec;
    rec.reportFileName = m_reportFileName;
    rec.destination = m_destination;
    m_lastDocument.reset();
    m_lastPreview.clear();
    try {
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
                if (it.value().trimmed().isEmpty())
                    continue;
                const QString path = win::nativePath(it.value());
                rec.dataFiles.insert(it.key(), path);
                data.setFile(it.key(), openDataFile(path));
            }
            document = std::make_shared<ReportDocument>(report.render(data), report.page(), rec.reportPath);
        }
        rec.pages = document->pageCount();
        rec.text = document->plainText();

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
                preview->move(qMax(0, m_windowLeft), qMax(0, m_windowTop));
                preview->show();
            }
            m_lastPreview = preview;
        }
        m_lastDocument = document;
    } catch (const ReportError& e) {
        rec.error = e;
    }
    const bool ok = rec.ok();
    const std::optional<ReportError> error = rec.error;
    m_runs.append(std::move(rec));
    if (error)
        showError(*error);
    emit finished(ok);
}

}  // namespace zan::report
