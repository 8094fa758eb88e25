// The application object: one per process, reachable from every window
// through zan::app().  It holds what the windows share and nobody passes as
// an argument:
//  - the settings records AppSettings (zan.ini) and SchoolSettings
//    (<key>.ini), read at start-up by the start-up window;
//  - GradeClassNames and the code lookups, filled once by the main window's
//    load;
//  - the windows themselves, by name.
//
// Windows by name.  Every window is registered with a factory at start-up:
// the core registers its own (registerCoreWindows: "Form123", "mune",
// "About", "form44", "Form5", "Form1") and each subsystem library registers its
// windows in one registration function that main() calls before the
// start-up window runs, by convention
//     void zan::<library>::registerWindows(zan::App&);   // src/<library>/windows.h
// (the report library registers its report panel there as well).  A factory
// creates the window and runs its load; the window is "loaded" from then on
// until it is destroyed (a window that unloads when closed sets
// Qt::WA_DeleteOnClose, and its next use loads it anew).  showWindow(name)
// loads the window at its first showing and shows it modeless; a name nobody
// registered does nothing and says nothing, which is what the toolbar icons
// of windows not built yet rely on.
//
// The report panel.  The main window's report panel (Frame2 with its
// procedures) belongs to the report library but lives inside the main
// window; the library registers a factory for it (setReportPanelFactory).
// Without one the main window makes a minimal built-in panel (see
// core/reportpanel.h).
//
// End of the program.  endProgram() closes every window at once, without
// asking or saving anything, and stops the event loop; ended() tells the
// start-up code that the program ended before the event loop ran.
//
// Tests.  App::reset() destroys every loaded window and forgets everything
// read (the calendar of the date functions goes back to Gregorian), so that
// each test starts like a new run of the program on its own fixture program
// folder; registered factories stay.
#pragma once

#include "core/schooldata.h"
#include "core/settings.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

class QLockFile;

namespace zan {

class Form123;
class mune;
class About;
class form44;
class Form5;
class ReportPanel;

class App {
public:
    static App& instance();
    // Destroys every loaded window, releases the single-copy lock and resets
    // every shared record; the factories stay registered.  Call it only
    // outside event handlers (between tests, before QApplication ends).
    static void reset();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // ---- shared records
    AppSettings appSettings;
    SchoolSettings schoolSettings;
    GradeClassNames gradeClassNames;
    CodeLookups codes;

    // ---- windows by name
    // A factory returns the new window with its load run, or nullptr when
    // the load decided the window cannot open (it said why itself).  An
    // empty factory takes the name's registration away.
    using WindowFactory = std::function<QWidget*()>;
    void registerWindow(const QString& name, WindowFactory factory);
    bool isRegistered(const QString& name) const;
    // The loaded window, or nullptr when it is not loaded.
    QWidget* loadedWindow(const QString& name) const;
    // Loads the window without showing it (the first use of one of its
    // controls); nullptr when the name is not registered or the load failed.
    QWidget* loadWindow(const QString& name);
    // Loads the window when needed and shows it modeless, brought to the
    // front.  nullptr, silently, when the name is not registered.
    QWidget* showWindow(const QString& name);

    // The loaded window of a class, loading it when needed.
    template <class W>
    W* window(const QString& name)
    {
        return qobject_cast<W*>(loadWindow(name));
    }

    // A window registered under its name, made by `new W` and loaded by
    // W::Form_Load().  A load that returns false decided that the window
    // cannot open: the window is destroyed and nothing is loaded.
    template <class W>
    void registerWindowClass(const QString& name)
    {
        registerWindow(name, []() -> QWidget* {
            auto* w = new W;
            if constexpr (std::is_same_v<decltype(w->Form_Load()), bool>) {
                if (!w->Form_Load()) {
                    delete w;
                    return nullptr;
                }
            } else {
                w->Form_Load();
            }
            return w;
        });
    }

    // The core's windows by their names.
    Form123* form123();        // loading it runs the start-up
    About* about();            // "About"
    form44* progressWindow();  // "form44"
    // The main window while it is loaded, else nullptr (the start-up window
    // loads it); never loads it.
    mune* mainWindow() const;

    // ---- the report panel of the main window
    using PanelFactory = std::function<ReportPanel*(mune& owner)>;
    void setReportPanelFactory(PanelFactory factory);
    // A new panel for `owner`: the registered one, else the built-in one.
    ReportPanel* createReportPanel(mune& owner) const;

    // ---- one running copy per program folder
    // True when this is the only running copy of the program in its program
    // folder (it keeps a lock file there to the end of the run).  Otherwise
    // tells the user "اسف لايمكن تشغيل اكثر من نسخه من البرنامج" and returns
    // false; the caller ends the program.  Asking again costs nothing.
    bool singleInstanceCheck();
    // The lock file's name in the program folder.
    static QString lockFileName();

    // ---- end of the program
    void endProgram();
    bool ended() const { return m_ended; }

private:
    App();
    ~App();
    void destroyWindows();

    QHash<QString, WindowFactory> m_factories;
    QHash<QString, QPointer<QWidget>> m_windows;
    QList<QPointer<QWidget>> m_ending;  // closed by endProgram, deleted later
    PanelFactory m_panelFactory;
    std::unique_ptr<QLockFile> m_lock;
    bool m_ended = false;
};

inline App& app() { return App::instance(); }

// The title of the program's notices to the user.
inline QString userTitle()
{
    return QStringLiteral("رساله الي المستخدم");
}

// Registers the core's windows by name.
void registerCoreWindows(App& app);

}  // namespace zan
