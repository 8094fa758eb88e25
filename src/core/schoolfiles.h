// The school's files as every window names them: the school folder,
// program folder & "\" & the school key, and the student lists the rebuild
// writes into it, one per class "<grade>-<class>.mdb", one per grade
// "<grade>.mdb" and all.mdb for the whole school.  The names are Windows
// texts; zan::win::nativePath() finds them without regard to case.
#pragma once

#include <QString>

namespace zan {

// The folder of the school `key` in `programFolder`, named with the key in
// lower case as the start-up makes it (the key "A" of a computer without a
// list of schools names the folder a).
QString schoolFolder(const QString& programFolder, const QString& key);
// The same folder as a native path named exactly, never another folder that
// differs from it only in case: the folder the rebuild writes, swaps and
// puts right after a kill (`programFolder` native).
QString schoolFolderPath(const QString& programFolder, const QString& key);
// The running school's folder: the program folder and the key of the
// settings read at start-up (zan.ini).
QString schoolFolder();

// The student list of a class, "<grade>-<class>.mdb", and of a whole grade,
// "<grade>.mdb"; the names are trimmed of blanks.
QString classListFile(const QString& grade, const QString& cls);
QString gradeListFile(const QString& grade);

}  // namespace zan
