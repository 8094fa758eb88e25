// Small window-system services the windows use: the shell's "open" of a web
// or mail address, starting another program, topmost placement, the beep,
// and the units the window layouts are written in (twips, VB colours).
//
// Opening an address and starting a program go through replaceable hooks so
// that a test records what would have been opened or started instead
// (tests/support/recorded_shell.h).  A program is always started from an
// argument list, never through a command shell, so no file name or text can
// turn into a command.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace zan::win {

struct ShellResult {
    bool ok = false;
    QString error;  // Arabic, naming what failed; empty on success
};

// Asks the desktop to open `address`: a web address or "mailto:...".  An
// address without a scheme ("www.example.org") is taken as a web address.
ShellResult shellOpen(const QString& address);

// Starts `program` (a native path, or a name found on the PATH) with
// `arguments`, in `workingDir` when given, and does not wait for it.
ShellResult startProgram(const QString& program, const QStringList& arguments, const QString& workingDir = {});

// Opens a local file as text, in the program the desktop keeps for plain
// text (its text editor), whatever the file's name makes of it: a report
// file reads as a web page, and the desktop's own opener would hand it to a
// web browser, or to nothing.  The editor is started through startProgram.
// When the file is missing, or no program for text can be started here,
// nothing starts and the error says so, naming the file's path.
ShellResult openAsText(const QString& nativePath);

using ShellOpenHook = std::function<ShellResult(const QUrl& url)>;
using StartProgramHook =
    std::function<ShellResult(const QString& program, const QStringList& arguments, const QString& workingDir)>;
using OpenAsTextHook = std::function<ShellResult(const QString& nativePath)>;
// Install a hook (an empty one: the desktop again); each returns the hook it replaces.
ShellOpenHook setShellOpenHook(ShellOpenHook hook);
StartProgramHook setStartProgramHook(StartProgramHook hook);
OpenAsTextHook setOpenAsTextHook(OpenAsTextHook hook);

// Keeps the window `w` above every other window (or lets it go back among
// them), leaving its position, size and visibility as they are.  False when
// there is no window to place.
bool setTopMost(QWidget* w, bool topMost);

// The system's warning sound.
void beep();

// ---------------------------------------------------------------- units

// Window layouts are written in twips; 15 twips are one pixel.
inline constexpr int TwipsPerPixel = 15;
constexpr int twipsToPx(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
constexpr int pxToTwips(int px)
{
    return px * TwipsPerPixel;
}

// A VB colour &H00BBGGRR& (blue in the high byte): vbColor(0x00B5E3B5).
inline QColor vbColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Sets a widget's background colour (its palette's Window role) and lets
// it fill its background with it.
void setBackColor(QWidget* w, const QColor& color);

}  // namespace zan::win
