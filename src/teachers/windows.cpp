/*
 * Registers five teacher window classes with the App, each under the name its own windowName()
 * returns, so the application can refer to each window by that name.
 */
#include "teachers/windows.h"

#include "core/app.h"
#include "teachers/export2.h"
#include "teachers/form9.h"
#include "teachers/jdwel.h"
#include "teachers/maxwell.h"
#include "teachers/tasheh.h"

namespace zan::teachers {

void registerWindows(App& app)
{
    app.registerWindowClass<jdwel>(jdwel::windowName());
    app.registerWindowClass<TASHEH>(TASHEH::windowName());
    app.registerWindowClass<maxwell>(maxwell::windowName());
    app.registerWindowClass<form9>(form9::windowName());
    app.registerWindowClass<export2>(export2::windowName());
}

}  // namespace zan::teachers
