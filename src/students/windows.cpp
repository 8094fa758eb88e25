#include "students/windows.h"

#include "core/app.h"
#include "students/form6.h"
#include "students/geab.h"
#include "students/geab2.h"
#include "students/kdmat.h"

namespace zan::students {

void registerWindows(App& app)
{
    // Each window unloads when it is closed; each showing loads it anew.
    app.registerWindowClass<Form6>(Form6::windowName());
    app.registerWindowClass<geab>(QStringLiteral("geab"));
    app.registerWindowClass<geab2>(QStringLiteral("geab2"));
    app.registerWindowClass<kdmat>(QStringLiteral("kdmat"));
}

}  // namespace zan::students
