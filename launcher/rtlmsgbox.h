// The launcher's message box: Arabic text, right-aligned and read right to
// left, with one OK button.  Tests set a hook that receives each message in
// place of the box, so that a failure path can be driven without a person.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zanlaunch {

void rtlMsgBox(QWidget* parent, const QString& text, const QString& title);

// While a hook is set, every message goes to it and no box is shown.  An
// empty hook restores the box.
using MsgBoxHook = std::function<void(const QString& text, const QString& title)>;
void setMsgBoxHook(MsgBoxHook hook);

}  // namespace zanlaunch
