// The teachers library's windows, registered with the application by name.
#pragma once

namespace zan {
class App;
}

namespace zan::teachers {

void registerWindows(zan::App& app);

}  // namespace zan::teachers
