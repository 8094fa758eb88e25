#include "reports/windows.h"

#include "core/app.h"
#include "reports/export.h"
#include "reports/frame2.h"

namespace zan::studentreports {

void registerWindows(App& app)
{
    // The main window's report panel.
    app.setReportPanelFactory([](mune& owner) -> ReportPanel* { return new Frame2(&owner); });

    // Loaded at its first showing; closing it only hides it, so its choices
    // stay for the rest of the run.
    app.registerWindowClass<ExportWindow>(ExportWindow::windowName());
}

}  // namespace zan::studentreports
