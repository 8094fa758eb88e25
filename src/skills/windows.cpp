#include "skills/windows.h"

#include "core/app.h"
#include "skills/Form2.h"

namespace zan::skills {

void registerWindows(App& app)
{
    // Closing the window unloads it; each showing after that loads it anew.
    app.registerWindowClass<Form2>(QStringLiteral("Form2"));
}

}  // namespace zan::skills
