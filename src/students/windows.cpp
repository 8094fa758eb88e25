#include "students/windows.h"

#include "core/app.h"
#include "students/form6.h"

namespace zan::students {

void registerWindows(App& app)
{
    // Closing the groups window unloads it; each showing loads it anew.
    app.registerWindowClass<Form6>(Form6::windowName());
}

}  // namespace zan::students
