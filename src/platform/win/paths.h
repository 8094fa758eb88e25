// Windows path texts as the program's records and procedures hold them
// ("C:\MAAR95\mbaref.mdb", "a:gma.mdb", program folder & "\REPORT\"), turned
// into native paths.  Every file access of the program goes through
// nativePath(), so that records written on Windows keep working here.
//
// Rules:
//  - "\" and "/" both separate components; trailing blanks of the text and of
//    each component are ignored, as Windows ignores them.
//  - "X:" names a drive; it maps to a folder through the drive table
//    (drives.txt in the program folder, lines "C=<folder>", a relative folder
//    being taken from the program folder).  A drive without an entry maps to
//    drive_<x> in the program folder.
//  - A native absolute path ("/home/...") stays where it is; a relative text
//    is taken from the program folder.
//  - Each component is found without regard to case when the exact name does
//    not exist, since the Windows file system ignored case.  Components that do
//    not exist yet keep the spelling given.
#pragma once

#include <QString>

namespace zan::win {

// The program folder: the folder of the executable, or a test's fixture folder.
void setProgramFolder(const QString& nativeFolder);
QString programFolder();

// The user's documents folder (the desktop's, else the home folder): shown
// Word documents are written there and the report preview's "save as PDF"
// starts there.  A test sets a folder of its own; an empty text restores the
// default.
void setDocumentsFolder(const QString& nativeFolder);
QString documentsFolder();

// The native path that a Windows path text names.
QString nativePath(const QString& windowsText);

// The name of the entry `name` of the native folder `dir` as the disk spells
// it, found without regard to case (the exact name wins); `name` itself when
// no entry matches.  Only `name` is matched so: `dir` is taken as it is.
QString matchComponent(const QString& dir, const QString& name);

// The folder a drive letter maps to (native, absolute).
QString driveFolder(QChar letter);

// Joins Windows-text pieces the way the procedures do: folder & "\" & name.
QString joinWin(const QString& folder, const QString& name);

// Whether `name`, given by a person, can name one file inside a folder as
// Windows allowed it: not empty, none of \ / : * ? " < > | nor a control
// character, not "." or "..", not ending in a blank or a dot, and not a name
// Windows kept for its devices (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9,
// with or without an extension, in any case).  A name that passes cannot
// leave the folder it is joined to.
bool isPlainFileName(const QString& name);

}  // namespace zan::win
