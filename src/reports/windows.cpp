#include "reports/windows.h"

#include "core/app.h"
#include "reports/export.h"
#include "reports/form111.h"
#include "reports/form3.h"
#include "reports/form8.h"
#include "reports/frame2.h"

namespace zan::studentreports {

void registerWindows(App& app)
{
    // The main window's report panel.
    app.setReportPanelFactory([](mune& owner) -> ReportPanel* { return new Frame2(&owner); });

    // Loaded at its first showing; closing it only hides it, so its choices
    // stay for the rest of the run.
    app.registerWindowClass<ExportWindow>(ExportWindow::windowName());
    // The report-name list: loaded once, hidden by "خروج" with its state.
    app.registerWindowClass<Form8>(Form8::windowName());
    // The individual student sheets and the skills sheet unload when closed;
    // each showing loads them anew.
    app.registerWindowClass<Form3>(Form3::windowName());
    app.registerWindowClass<Form111>(Form111::windowName());
}

}  // namespace zan::studentreports
