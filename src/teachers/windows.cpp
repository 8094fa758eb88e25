#include "teachers/windows.h"

#include "core/app.h"

namespace zan::teachers {

void registerWindows(App& app)
{
    (void)app;
}

}  // namespace zan::teachers
