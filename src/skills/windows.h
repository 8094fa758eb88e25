// The skill entry library's windows, registered with the application by
// name: "Form2", the skill entry window (the main window's toolbar shows it),
// and "FormPeriodTool", the evaluation-period tool (the skill entry window
// shows it).
#pragma once

namespace zan {
class App;
}

namespace zan::skills {

void registerWindows(zan::App& app);

}  // namespace zan::skills
