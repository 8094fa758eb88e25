#include "platform/win/shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QWidget>

#include <utility>

namespace zan::win {

namespace {

ShellOpenHook& openHook()
{
    static ShellOpenHook hook;
    return hook;
}

StartProgramHook& startHook()
{
    static StartProgramHook hook;
    return hook;
}

ShellResult desktopOpen(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return {false, QStringLiteral("العنوان غير صالح: ") + url.toString()};
    if (!QDesktopServices::openUrl(url))
        return {false, QStringLiteral("تعذر فتح العنوان ") + url.toString()};
    return {true, {}};
}

ShellResult detachedStart(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    const auto failed = [&](const QString& reason) {
        return ShellResult{false, QStringLiteral("تعذر تشغيل البرنامج ") + program + QStringLiteral(": ") + reason};
    };
    if (program.trimmed().isEmpty())
        return failed(QStringLiteral("لم يحدد البرنامج"));
    if (!workingDir.isEmpty() && !QDir(workingDir).exists())
        return failed(QStringLiteral("المجلد غير موجود ") + workingDir);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    if (!process.startDetached())
        return failed(process.errorString());
    return {true, {}};
}

}  // namespace

ShellResult shellOpen(const QString& address)
{
    const QString text = address.trimmed();
    QUrl url(text, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl::fromUserInput(text);
    const ShellOpenHook& hook = openHook();
    return hook ? hook(url) : desktopOpen(url);
}

ShellResult startProgram(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    const StartProgramHook& hook = startHook();
    return hook ? hook(program, arguments, workingDir) : detachedStart(program, arguments, workingDir);
}

ShellOpenHook setShellOpenHook(ShellOpenHook hook)
{
    return std::exchange(openHook(), std::move(hook));
}

StartProgramHook setStartProgramHook(StartProgramHook hook)
{
    return std::exchange(startHook(), std::move(hook));
}

bool setTopMost(QWidget* w, bool topMost)
{
    if (!w)
        return false;
    QWidget* window = w->window();
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost)
        return true;
    // Changing a window's flags re-creates it hidden; put it back where and
    // as it was.
    const bool visible = window->isVisible();
    const bool placed = visible || window->testAttribute(Qt::WA_Moved);
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (placed)
        window->setGeometry(geometry);
    if (visible)
        window->show();
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost;
}

void beep()
{
    QApplication::beep();
}

void setBackColor(QWidget* w, const QColor& color)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace zan::win
