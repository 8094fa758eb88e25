#include "teachers/windows.h"

#include "core/app.h"
#include "teachers/jdwel.h"
#include "teachers/tasheh.h"

namespace zan::teachers {

void registerWindows(App& app)
{
    app.registerWindowClass<jdwel>(jdwel::windowName());
    app.registerWindowClass<TASHEH>(TASHEH::windowName());
}

}  // namespace zan::teachers
