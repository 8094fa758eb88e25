// zanbrod's entry point.  The program folder is the folder of the
// executable; the interface is Arabic, right to left.  Each subsystem
// library registers its windows here, then the start-up window runs.
#include "core/app.h"
#include "core/guardedapplication.h"
#include "core/controls.h"
#include "core/form123.h"
#include "platform/win/dialogs.h"
#include "reports/windows.h"
#include "skills/windows.h"
#include "students/windows.h"
#include "teachers/windows.h"


int main(int argc, char** argv)
{
    // Every event handler runs inside its guard: a failure that escapes one
    // is told to the user, and the program goes on.
    zan::GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zanbrod"));
    // Right to left, in a face that carries Arabic well.
    zan::setProgramLook();
    // Qt's own texts (file dialogs, standard buttons, menus) in Arabic.
    zan::win::loadQtArabic();

    // One registration per library: zan::<library>::registerWindows(app).
    zan::App& app = zan::app();
    zan::registerCoreWindows(app);
    zan::studentreports::registerWindows(app);
    zan::skills::registerWindows(app);
    zan::students::registerWindows(app);
    zan::teachers::registerWindows(app);

    // The start-up: with none or one school it hands over to the main window
    // at once; with several it waits for a choice in its list.
    zan::Form123* startup = app.form123();
    int status = 0;
    if (!app.ended() && startup) {
        if (!startup->handedOver())
            startup->show();
        status = QApplication::exec();
    }
    zan::App::reset();
    return status;
}
