// The main window's rebuild icon: the confirmation, the rebuild of the
// working databases (core/rebuild.h) with the window as its host, and the
// end of RebuildPending.
#include "core/mune.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/rebuild.h"
#include "core/reportpanel.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

namespace zan {

namespace {

// What the rebuild does to the main window.  The window may be closed
// while the rebuild lets events through (the program then ends when the
// rebuild is over); from then on nothing is done to it.
class MuneRebuildHost : public core::RebuildHost {
public:
    explicit MuneRebuildHost(mune& w) : m_w(&w) {}
    ~MuneRebuildHost() override
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }

    void hideRebuildIcon() override
    {
        if (m_w)
            m_w->Image11->hide();
    }
    // The toolbar and the report panel: nothing of the window runs nested
    // inside the rebuild.
    void setToolbarEnabled(bool enabled) override
    {
        if (!m_w)
            return;
        m_w->Frame1->setEnabled(enabled);
        m_w->Frame2->setEnabled(enabled);
    }
    void setBusyPointer(bool busy) override
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void setProgressVisible(bool visible) override
    {
        if (m_w)
            m_w->bar->setVisible(visible);
    }
    void setProgressMaximum(int maximum) override
    {
        if (!m_w)
            return;
        m_w->bar->setMinimum(0);
        m_w->bar->setMaximum(maximum);
    }
    void setProgressValue(int value) override
    {
        if (m_w)
            m_w->bar->setValue(value);
    }
    void setProgressText(const QString& text) override
    {
        if (m_w)
            m_w->Label4->setText(text);
    }
    // Repaints and timers, not the user's clicks: those wait for the end.
    void processEvents() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void message(const QString& text, const QString& title) override
    {
        win::RtlMsgBox(text, win::vbOKOnly | win::vbMsgBoxRight | win::vbMsgBoxRtlReading, title);
    }
    void releaseSchoolFolder() override
    {
        if (!m_w)
            return;
        for (db::DataControl* c : m_w->schoolControls())
            c->close();
    }
    void repointSchoolFolder() override
    {
        if (m_w)
            m_w->pointSchoolControls();
    }
    void endProgram() override
    {
        if (m_w)
            m_w->Form_Unload();
    }

private:
    QPointer<mune> m_w;
    bool m_busy = false;
};

}  // namespace

void mune::Image11_Click()
{
    if (win::RtlMsgBox(core::rebuildtexts::confirmText(),
                       win::vbOKCancel | win::vbExclamation | win::vbMsgBoxRight | win::vbMsgBoxRtlReading,
                       core::rebuildtexts::confirmTitle())
        != win::vbOK)
        return;
    Timer1->stop();

    App& a = app();
    core::RebuildInput in;
    in.ministryDb = win::nativePath(a.appSettings.ministryDb());
    in.programFolder = win::programFolder();
    in.schoolLetter = a.appSettings.schoolKey();
    in.counsellorName = a.schoolSettings.counsellorName;
    in.names = &a.gradeClassNames;
    in.lookups = &a.codes;
    QPointer<mune> self(this);
    MuneRebuildHost host(*this);
    core::Rebuild rebuild(in, host);
    const core::RebuildResult result = rebuild.getinf();
    if (!self)
        return;

    switch (result.outcome) {
    case core::RebuildResult::Outcome::Done:
        Label4->hide();
        setWindowTitle(MainCaption());
        leaveRebuildPending();
        Image11->hide();  // the rebuild runs once per run of the program
        break;
    case core::RebuildResult::Outcome::Failed:
        // Nothing changed: the user may mend the cause and try again.
        Image11->show();
        if (rebuildPending())
            Timer1->start();
        break;
    case core::RebuildResult::Outcome::ProgramEnded:
        break;
    }
}

}  // namespace zan
