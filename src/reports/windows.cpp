#include "reports/windows.h"

#include "core/app.h"
#include "reports/export.h"

namespace zan::reports {

void registerWindows(App& app)
{
    // Loaded at its first showing; closing it only hides it, so its choices
    // stay for the rest of the run.
    app.registerWindowClass<ExportWindow>(ExportWindow::windowName());
}

}  // namespace zan::reports
