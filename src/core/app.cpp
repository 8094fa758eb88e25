#include "core/app.h"

#include "core/about.h"
#include "core/form1.h"
#include "core/form123.h"
#include "core/form44.h"
#include "core/form5.h"
#include "core/mune.h"
#include "core/reportpanel.h"
#include "platform/win/calendar.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace zan {

App::App() = default;

App::~App() = default;

App& App::instance()
{
    // Never destroyed: windows must go while Qt still runs, which reset()
    // does; nothing is left for the end of the process.
    static App* theApp = new App;
    return *theApp;
}

void App::reset()
{
    App& a = instance();
    a.destroyWindows();
    a.m_lock.reset();
    a.m_ended = false;
    a.appSettings = AppSettings{};
    a.schoolSettings = SchoolSettings{};
    a.gradeClassNames.clear();
    a.codes = CodeLookups{};
    win::setCalendarKind(win::CalendarKind::Gregorian);  // a new run starts on the civil calendar
}

void App::destroyWindows()
{
    // The main window last: the others may still look at it while they go.
    QPointer<QWidget> main = m_windows.value(QStringLiteral("mune"));
    QList<QPointer<QWidget>> windows = m_windows.values() + m_ending;
    m_windows.clear();
    m_ending.clear();
    for (const QPointer<QWidget>& w : windows) {
        if (w && w != main)
            delete w.data();
    }
    delete main.data();
}

// ---------------------------------------------------------------- registry

void App::registerWindow(const QString& name, WindowFactory factory)
{
    if (factory)
        m_factories.insert(name, std::move(factory));
    else
        m_factories.remove(name);
}

bool App::isRegistered(const QString& name) const
{
    return m_factories.contains(name);
}

QWidget* App::loadedWindow(const QString& name) const
{
    return m_windows.value(name).data();
}

QWidget* App::loadWindow(const QString& name)
{
    if (QWidget* w = loadedWindow(name))
        return w;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.cend() || m_ended)
        return nullptr;
    // A load that ends the program leaves no window behind.
    QWidget* w = (*factory)();
    if (!w)
        return nullptr;
    if (m_ended) {
        w->hide();
        w->deleteLater();
        m_ending << w;
        return nullptr;
    }
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    m_windows.insert(name, w);
    return w;
}

QWidget* App::showWindow(const QString& name)
{
    QWidget* w = loadWindow(name);
    if (!w)
        return nullptr;
    if (w->isMinimized()) {
        w->showNormal();
    } else if (w->isVisible()) {
        // Shown already, perhaps under other windows: bring it up.
        w->raise();
        w->activateWindow();
    } else {
        w->show();
    }
    return w;
}

Form123* App::form123()
{
    return window<Form123>(QStringLiteral("Form123"));
}

About* App::about()
{
    return window<About>(QStringLiteral("About"));
}

form44* App::progressWindow()
{
    return window<form44>(QStringLiteral("form44"));
}

mune* App::mainWindow() const
{
    return qobject_cast<mune*>(loadedWindow(QStringLiteral("mune")));
}

// ---------------------------------------------------------------- panel

void App::setReportPanelFactory(PanelFactory factory)
{
    m_panelFactory = std::move(factory);
}

ReportPanel* App::createReportPanel(mune& owner) const
{
    if (m_panelFactory)
        return m_panelFactory(owner);
    return new BuiltInReportPanel(&owner);
}

// ---------------------------------------------------------------- one copy

QString App::lockFileName()
{
    return QStringLiteral("zanbrod.lock");
}

namespace {

// Whether the copy that holds the lock file `path` ran on this computer and
// runs no more (a kill, a power cut).  A process of the same number owned by
// someone else is taken as running.
bool lockOwnerGone(const QString& path)
{
    qint64 pid = 0;
    QString host, appName;
    if (!QFileInfo::exists(path) || !QLockFile(path).getLockInfo(&pid, &host, &appName))
        return false;
    return pid > 0 && host == QSysInfo::machineHostName() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

bool App::singleInstanceCheck()
{
    if (m_lock && m_lock->isLocked())
        return true;
    const QString path = win::programFolder() + QLatin1Char('/') + lockFileName();
    // A lock left by a copy that died goes first.  When the folder will not
    // let it go (a read-only program folder), that is what is told: no
    // other copy runs.
    if (QString reason; lockOwnerGone(path) && !win::removeFile(path, &reason)) {
        win::RtlMsgBox(QStringLiteral("بقي ملف القفل من نسخة سابقة من البرنامج توقفت فجأة، وتعذر حذفه، فلا يمكن تشغيل البرنامج:")
                           + QLatin1Char('\n') + reason + QLatin1Char('\n')
                           + QStringLiteral("احذف هذا الملف او اسمح بالكتابة في مجلد البرنامج، ثم شغل البرنامج مرة اخرى."),
                       win::vbOKOnly + win::vbExclamation, userTitle());
        return false;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // A lock left by a copy that died meanwhile is taken over: QLockFile sees
    // that its process no longer runs.  Age alone never makes a lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        // The folder refuses the lock file (read-only medium): nothing can
        // tell a second copy then, and the program's own writes will say
        // what is wrong with the folder.
        return true;
    }
    win::RtlMsgBox(QStringLiteral("اسف لايمكن تشغيل اكثر من نسخه من البرنامج"), win::vbOKOnly, userTitle());
    return false;
}

// ---------------------------------------------------------------- the end

void App::endProgram()
{
    m_ended = true;
    // Every window goes at once; none is asked whether it may close.
    for (auto& w : m_windows) {
        if (w) {
            w->hide();
            w->deleteLater();
            m_ending << w;
        }
    }
    m_windows.clear();
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------- windows

void registerCoreWindows(App& app)
{
    app.registerWindowClass<Form123>(QStringLiteral("Form123"));
    app.registerWindowClass<mune>(QStringLiteral("mune"));
    app.registerWindowClass<About>(QStringLiteral("About"));
    app.registerWindowClass<form44>(QStringLiteral("form44"));
    app.registerWindowClass<Form5>(QStringLiteral("Form5"));
    app.registerWindowClass<Form1>(QStringLiteral("Form1"));
}

}  // namespace zan
