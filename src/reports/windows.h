// The student reports library's windows, registered with the application:
// the main window's report panel (Frame2), and by name "export", the
// student list export to Word (the report panel's button "تصدير الى word"
// shows it).
#pragma once

namespace zan {
class App;
}

namespace zan::studentreports {

void registerWindows(zan::App& app);

}  // namespace zan::studentreports
