// The students library's windows, registered with the application by name.
#pragma once

namespace zan {
class App;
}

namespace zan::students {

void registerWindows(zan::App& app);

}  // namespace zan::students
