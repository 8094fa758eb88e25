#include "students/windows.h"

#include "core/app.h"
#include "students/geab.h"
#include "students/geab2.h"
#include "students/kdmat.h"

namespace zan::students {

void registerWindows(App& app)
{
    // Each closes by unloading; the next showing loads it anew.
    app.registerWindowClass<geab>(QStringLiteral("geab"));
    app.registerWindowClass<geab2>(QStringLiteral("geab2"));
    app.registerWindowClass<kdmat>(QStringLiteral("kdmat"));
}

}  // namespace zan::students
