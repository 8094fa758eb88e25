// The report designer: the desktop's text editor on the report file (the
// files are web pages, which the desktop would otherwise give a browser),
// started with the file as one argument (a path with blanks stays one
// argument) and not waited for.
#pragma once

#include <QString>

namespace zan::report {

// Opens the report file (a Windows path text or a native path) in the
// desktop's text editor.  A missing file name, a file that does not exist,
// a desktop with no program for text or an editor that does not start
// gives an Arabic message naming the file, and false.
bool OpenReportDesigner(const QString& reportFile);

}  // namespace zan::report
