#include "skills/windows.h"

#include "core/app.h"
#include "skills/Form2.h"
#include "skills/FormPeriodTool.h"

namespace zan::skills {

void registerWindows(App& app)
{
    // Closing the window unloads it; each showing after that loads it anew.
    app.registerWindowClass<Form2>(QStringLiteral("Form2"));
    // The skill entry window shows it for the code typed into its grade box.
    app.registerWindowClass<FormPeriodTool>(QStringLiteral("FormPeriodTool"));
}

}  // namespace zan::skills
