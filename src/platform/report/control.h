// The report control of a window: the settings a window writes before a run,
// in the order it writes them, and the run itself.
//
//   cr->setDestination(0);            // 0 preview window, 1 printer
//   cr->setWindowLeft(0);             // the preview's two placement values
//   cr->setWindowTop(-5);
//   cr->setReportFileName(P + "\\one\\one_olom1.rpt");
//   ... stage the data ...
//   cr->setDataFiles(1, S + "\\asc.mdb");
//   cr->setDataFiles(0, S + "\\school.mdb");
//   cr->setWindowState(2);            // maximized
//   cr->setAction(1);                 // run now
//
// Every setting is kept until it is written again; nothing resets them.
// Writes and runs are kept in a journal, in order, so that tests compare
// what a window did with what it should have done; the journal holds the
// current (or last) press only, so the control keeps no more than the next
// run needs.  A run reads all the data it shows before it returns (each
// table named by the report is read whole), so the next staging of a data
// file cannot change a preview that is already open.  A failure (no report
// file, a missing report or data file, a table no data file has, no
// printer) shows an Arabic message naming what failed and produces nothing.
//
// A press.  The runs one press of a window's print button makes go inside a
// ReportPress on the window's control:
//
//   void Window::Command2_Click()
//   {
//       if (cr->pressRunning())
//           return;                 // a second press while one runs
//       report::ReportPress press(*cr);
//       for (...) { ...; cr->setAction(1); if (press.stopped()) break; }
//   }
//
// While the press lasts the pointer is busy; the first run that fails shows
// its message and stops the press: the runs after it do nothing and show
// nothing, so one failing printer costs one message, not one per class.
// When the press ends, clicks made while it ran are let go of unanswered (a
// double click on "طباعة" prints once).  A press made inside a press joins
// it.
#pragma once

#include "platform/report/error.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace zan::report {

class ReportDocument;
class ReportPreview;

class ReportControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Destination READ destination WRITE setDestination)
    Q_PROPERTY(int WindowLeft READ windowLeft WRITE setWindowLeft)
    Q_PROPERTY(int WindowTop READ windowTop WRITE setWindowTop)
    Q_PROPERTY(QString ReportFileName READ reportFileName WRITE setReportFileName)
    Q_PROPERTY(int WindowState READ windowState WRITE setWindowState)
    Q_PROPERTY(int Action READ action WRITE setAction)

public:
    enum DestinationValue { ToWindow = 0, ToPrinter = 1 };
    enum WindowStateValue { Normal = 0, Minimized = 1, Maximized = 2 };

    // One setting as written: "Destination", "WindowLeft", "WindowTop",
    // "ReportFileName", "DataFiles(<index>)", "WindowState", "Action".
    struct LogEntry {
        QString name;
        QVariant value;
        QString text() const;  // "DataFiles(1)=C:\\...\\asc.mdb"
        bool operator==(const LogEntry& o) const { return name == o.name && value == o.value; }
    };

    // One run (Action written): what it ran and what came of it.
    struct RunRecord {
        QString reportFileName;       // as set
        QString reportPath;           // native
        int destination = ToWindow;
        QMap<int, QString> dataFiles; // native paths by index
        int pages = 0;
        QString text;                 // the report's text, for checks
        std::optional<ReportError> error;
        bool ok() const { return !error.has_value(); }
        // A long report on the screen is laid out while it shows: its pages
        // and text are filled in once it is.
        std::weak_ptr<const ReportDocument> layingOut;
    };

    explicit ReportControl(QObject* parent = nullptr);
    ~ReportControl() override;

    int destination() const { return m_destination; }
    void setDestination(int value);
    int windowLeft() const { return m_windowLeft; }
    void setWindowLeft(int value);
    int windowTop() const { return m_windowTop; }
    void setWindowTop(int value);
    // A Windows path text (program folder & "\one\x.rpt") or a native path.
    QString reportFileName() const { return m_reportFileName; }
    void setReportFileName(const QString& value);
    // Data file by index: a Windows path text or a native path.
    QString dataFiles(int index) const { return m_dataFiles.value(index); }
    void setDataFiles(int index, const QString& value);
    int windowState() const { return m_windowState; }
    void setWindowState(int value);
    // Writing a value of 1 or more runs the report now (the windows write 1;
    // the skill statistics write 7).
    int action() const { return m_action; }
    void setAction(int value);

    // The journal of the current (or last) press; outside presses, the
    // latest writes and runs only.
    const QList<LogEntry>& log() const { return m_log; }
    QStringList logLines() const;
    const QList<RunRecord>& runs() const;
    void clearLog();  // the log and the run records; the settings stay

    // True while a press of this control runs (see ReportPress).
    bool pressRunning() const { return m_pressDepth > 0; }
    // Runs made by this control so far (skipped ones not counted), and
    // whether the last of them succeeded.
    quint64 runCount() const { return m_runCount; }
    bool lastRunOk() const { return m_lastRunOk; }

    // The last run's document and preview window (null when it failed, went
    // to the printer, or its window was closed).
    std::shared_ptr<const ReportDocument> lastDocument() const { return m_lastDocument; }
    ReportPreview* lastPreview() const;

signals:
    void finished(bool ok);

private:
    friend class ReportPress;
    void record(const QString& name, const QVariant& value);
    void run();
    void trimJournal();
    QWidget* ownerWindow() const;

    int m_destination = ToWindow;
    int m_windowLeft = 0;
    int m_windowTop = 0;
    QString m_reportFileName;
    QMap<int, QString> m_dataFiles;
    int m_windowState = Normal;
    int m_action = 0;

    QList<LogEntry> m_log;
    mutable QList<RunRecord> m_runs;
    std::shared_ptr<const ReportDocument> m_lastDocument;
    QPointer<ReportPreview> m_lastPreview;
    quint64 m_runCount = 0;
    bool m_lastRunOk = false;
    int m_pressDepth = 0;
    bool m_pressStopped = false;
};

// One press of a print button on a control (see above).
class ReportPress {
public:
    explicit ReportPress(ReportControl& control);
    ~ReportPress();
    ReportPress(const ReportPress&) = delete;
    ReportPress& operator=(const ReportPress&) = delete;

    // A run of the press failed: nothing more runs in it.
    bool stopped() const { return m_control && m_control->m_pressStopped; }

private:
    QPointer<ReportControl> m_control;
    bool m_outermost = false;
};

}  // namespace zan::report
