#include "skills/windows.h"

#include "core/app.h"
#include "skills/Form2.h"

namespace zan::skills {

void registerWindows(App& app)
{
    // Closing the window unloads it; each showing after that loads it anew.
    app.registerWindow(QStringLiteral("Form2"), []() -> QWidget* {
        auto* w = new Form2;
        if (!w->Form_Load()) {
            delete w;
            return nullptr;
        }
        return w;
    });
}

}  // namespace zan::skills
