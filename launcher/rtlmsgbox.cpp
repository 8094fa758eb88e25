/*
 * Shows each launcher message in a right-to-left warning box, or hands it to the test hook while
 * one is set.
 */
#include "rtlmsgbox.h"

#include <QMessageBox>
#include <QPushButton>

namespace zanlaunch {

namespace {
MsgBoxHook& hook()
{
    static MsgBoxHook h;
    return h;
}
}  // namespace

void setMsgBoxHook(MsgBoxHook h)
{
    hook() = std::move(h);
}

void rtlMsgBox(QWidget* parent, const QString& text, const QString& title)
{
    // An empty hook tests false, so setting {} brings the box back.
    if (hook()) {
        hook()(text, title);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    // Plain text shows a path's characters as written.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("موافق"));
    box.exec();
}

}  // namespace zanlaunch
