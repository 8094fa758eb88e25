// The desktop's programs for a type of file, as a free desktop records them:
// the defaults and associations of the mimeapps.list files and the desktop
// entries (*.desktop) of the applications folders, in the folders the XDG
// variables name.  The shell service opens report files as text through it
// (openAsText in shell.h).
//
// Only what is needed to start a program on one file is read: which
// entries the desktop lists for the type, in its order of preference
// (defaults first, then added associations, then every other entry that
// says it takes the type, less those the user removed), and for each entry
// its command line with the file put in.  An entry that cannot be started
// here (hidden, its program or TryExec not found, a terminal program with
// no terminal) is passed over.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zan::win {

// A program and its arguments, ready for startProgram.
struct DesktopCommand {
    QString program;
    QStringList arguments;
    QString entry;  // the desktop entry's file, for messages
};

// The command that opens `nativePath` with the first entry for the type
// that can be started here; nothing when there is none.
std::optional<DesktopCommand> desktopCommandFor(const QString& mimeType, const QString& nativePath);

// The arguments of a desktop entry's Exec value with the file put in for
// its field codes (%f %F the path, %u %U its file address); the path comes
// last when the value has none.  Empty when the value cannot be read (an
// unclosed quote, no program).
QStringList execArguments(const QString& exec, const QString& nativePath, const QString& name = {},
                          const QString& icon = {}, const QString& entryFile = {});

}  // namespace zan::win
