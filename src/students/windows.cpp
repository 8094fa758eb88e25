#include "students/windows.h"

#include "core/app.h"

namespace zan::students {

void registerWindows(App& app)
{
    (void)app;
}

}  // namespace zan::students
