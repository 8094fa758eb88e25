// The student reports library's windows, registered with the application:
// the main window's report panel (Frame2), and by name "export", the
// student list export to Word (the report panel's button "تصدير الى word"
// shows it), "Form3", the individual student sheets (the panel's button
// "نماذج افرادية"), "Form8", the report-name list (the panel's button
// "قائمة التقارير" in the group forms), and "Form111", the skills sheet (the
// main window's toolbar icon "ورقة متابعة").
#pragma once

namespace zan {
class App;
}

namespace zan::studentreports {

void registerWindows(zan::App& app);

}  // namespace zan::studentreports
