/*
 * Carries out the window-system services: opening an address, starting a program, opening a file
 * as text, topmost placement, the beep and background colours. Each of the first three reads its
 * own function-local hook. When that hook is empty, the call falls back to a desktop
 * implementation in the anonymous namespace. Each setter swaps in a new hook and returns the old
 * one, so a test can put it back. Failures come back as a ShellResult with an Arabic error naming
 * the address, path or program.
 */
#include "platform/win/shell.h"

#include "platform/win/desktopapps.h"
#include "platform/win/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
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

OpenAsTextHook& textHook()
{
    static OpenAsTextHook hook;
    return hook;
}

// Whether the desktop has a program for a local file's type.  The desktop's
// opener reports success as soon as it starts, even when it then finds no
// program and the user sees nothing; its table of default programs is asked
// first.  Where that table cannot be asked, the opener decides.
bool desktopHasProgramFor(const QString& path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    // A type the MIME database cannot name is left to the desktop's opener to judge.
    if (type.isEmpty())
        return true;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    // A missing xdg-mime, a query taking longer than 3 s or a failing exit all mean the table
    // cannot be asked, so the answer is yes. Killing the process and waiting 1 s keep a stuck
    // query from outliving the call.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    // An empty answer means no default program is registered for the type.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

ShellResult desktopOpen(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return {false, QStringLiteral("العنوان غير صالح: ") + quotedPath(url.toString())};
    // Only local files are checked for existence and a program; web and mail addresses go straight
    // to the desktop.
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        if (!QFileInfo::exists(path))
            return {false, QStringLiteral("الملف غير موجود: ") + quotedPath(path)};
        if (!desktopHasProgramFor(path))
            return {false, QStringLiteral("لا يوجد في هذا الجهاز برنامج يفتح ملفات ") + quotedPath(QFileInfo(path).suffix())};
    }
    if (!QDesktopServices::openUrl(url))
        return {false, QStringLiteral("تعذر فتح العنوان ") + quotedPath(url.toString())};
    return {true, {}};
}

ShellResult detachedStart(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    // Every failure message names the program first, then adds the reason.
    const auto failed = [&](const QString& reason) {
        return ShellResult{false, QStringLiteral("تعذر تشغيل البرنامج ") + quotedPath(program) + QStringLiteral(": ") + reason};
    };
    if (program.trimmed().isEmpty())
        return failed(QStringLiteral("لم يحدد البرنامج"));
    // A working folder that is given but missing fails here, before anything is started.
    if (!workingDir.isEmpty() && !QDir(workingDir).exists())
        return failed(QStringLiteral("المجلد غير موجود ") + quotedPath(workingDir));
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    // startDetached starts the program from the argument list without a shell and does not wait
    // for it.
    if (!process.startDetached())
        return failed(QStringLiteral("البرنامج غير موجود او لا يسمح بتشغيله"));
    return {true, {}};
}

ShellResult desktopOpenAsText(const QString& nativePath)
{
    if (!QFileInfo(nativePath).isFile())
        return {false, QStringLiteral("الملف غير موجود: ") + quotedPath(nativePath)};
    // The editor is looked up for text/plain, not for the file's own type. This way a report that
    // reads as a web page still opens in the text editor.
    const std::optional<DesktopCommand> editor = desktopCommandFor(QStringLiteral("text/plain"), nativePath);
    if (!editor)
        return {false, QStringLiteral("لا يوجد في هذا الجهاز برنامج يفتح الملفات النصية، فلم يفتح الملف ")
                           + quotedPath(nativePath) + QStringLiteral("؛ يمكن فتحه من مكانه بأي محرر نصوص")};
    // Going through startProgram lets a test's start hook record the editor launch.
    return startProgram(editor->program, editor->arguments);
}

}  // namespace

ShellResult shellOpen(const QString& address)
{
    const QString text = address.trimmed();
    QUrl url(text, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl::fromUserInput(text);
    const ShellOpenHook& hook = openHook();
    // An installed hook replaces the desktop completely.
    return hook ? hook(url) : desktopOpen(url);
}

ShellResult startProgram(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    const StartProgramHook& hook = startHook();
    return hook ? hook(program, arguments, workingDir) : detachedStart(program, arguments, workingDir);
}

ShellResult openAsText(const QString& nativePath)
{
    const OpenAsTextHook& hook = textHook();
    return hook ? hook(nativePath) : desktopOpenAsText(nativePath);
}

ShellOpenHook setShellOpenHook(ShellOpenHook hook)
{
    // std::exchange hands back the old hook, so a test can restore it when it ends.
    return std::exchange(openHook(), std::move(hook));
}

StartProgramHook setStartProgramHook(StartProgramHook hook)
{
    return std::exchange(startHook(), std::move(hook));
}

OpenAsTextHook setOpenAsTextHook(OpenAsTextHook hook)
{
    return std::exchange(textHook(), std::move(hook));
}

bool setTopMost(QWidget* w, bool topMost)
{
    if (!w)
        return false;
    QWidget* window = w->window();
    // A window already in the wanted state is left alone and counts as success.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topMost)
        return true;
    // Changing a window's flags re-creates it hidden; put it back where and
    // as it was.
    const bool visible = window->isVisible();
    // A hidden window that was never moved keeps the system's placement; only a placed window gets
    // its geometry back.
    const bool placed = visible || window->testAttribute(Qt::WA_Moved);
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (placed)
        window->setGeometry(geometry);
    if (visible)
        window->show();
    // The result reports whether the flag actually took effect.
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
    // Without automatic filling, a plain child widget would not paint its palette's Window colour.
    w->setAutoFillBackground(true);
}

}  // namespace zan::win
