// The program's file operations: whole-file writes that are never left
// half-written, copies, renames and removals whose every failure is told in
// Arabic with its real cause, and the one seam through which they all pass.
//
// Promises:
//  - writeWholeFile writes the bytes to a temporary file beside the target,
//    checks that every byte reached the file (each write, the flush to the
//    disk and the file's size), and only then renames it over the target.
//    On any failure the target stays as it was, the temporary file is
//    removed, and the reason says what happened ("the disk is full").
//  - copyFile does the same for a copy: the copy is made under a temporary
//    name and renamed into place.
//  - A copy is the program's own file: it can be written whatever the mode
//    of its source (a read-only file, a write-protected floppy disk).
//  - Every operation returns false with an Arabic reason that names the file
//    and the system's cause; none throws.
//  - A write stopped by a kill leaves at most a hidden temporary file beside
//    its target; the next write of the same file removes it
//    (removeLeftoversOf).
//  - Each operation first asks the seam (setFileFaultHook).  A test uses it
//    to make the Nth operation fail with a chosen cause, or to end the
//    process there as a kill would, and so proves that a program stopped at
//    any point leaves its files whole.  A whole-file read asks it too, so
//    that a test can refuse a read with a cause (EACCES) the test's own
//    user would not meet.  Without a hook nothing is asked.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zan::win {

// The kinds of operation that pass through the seam.
enum class FileOp {
    Write,         // a whole file written under a temporary name
    Copy,          // a file copied to a temporary name
    Rename,        // a file or folder renamed (the step that puts a file in place)
    Remove,        // a file removed
    CreateFolder,  // a folder made
    RemoveFolder,  // an empty folder removed
    Commit,        // a database transaction committed
    Read,          // a whole file read (changes nothing on the disk)
};

// The seam: called before each operation with the path it acts on; returns 0
// to let it run, or an errno value (ENOSPC, EACCES, ...) to make it fail with
// that cause.  It may also end the process (_exit) to model a kill.
using FileFaultHook = std::function<int(FileOp op, const QString& nativePath)>;
// Installs `hook` (empty: none) and returns the one it replaces.
FileFaultHook setFileFaultHook(FileFaultHook hook);
// Asks the seam about one operation: 0 to go on, else the errno to fail with.
// For layers that do their own file work (the database layer's commits).
int fileFault(FileOp op, const QString& nativePath);

// ---------------------------------------------------------------- reasons

// The system's cause (an errno value) as an Arabic phrase: ENOSPC reads
// "القرص ممتلئ", EACCES that the system does not allow it, and so on.
QString ioReason(int errnum);
// "<what> <path>: <cause>", the form every failure of this unit takes; the
// path is set apart left to right (leftToRight of dialogs.h).
QString ioFailure(const QString& what, const QString& nativePath, int errnum);

// ---------------------------------------------------------------- hidden names

// A new hidden name beside `target` for a file on its way in or out:
// ".<name>.<random>.<kind>" in the target's folder.  The system's own
// randomness: a process forked from another draws other names.
QString hiddenNameBeside(const QString& target, const QString& kind);
// Whether `fileName` is such a name (kinds "tmp", "new", "old"), also with a
// database engine's side file after it ("-journal", "-wal", "-shm"): the
// name of the target in *target, the kind in *kind, the side suffix in
// *side (empty for the file itself).
bool isHiddenName(const QString& fileName, QString* target = nullptr, QString* kind = nullptr, QString* side = nullptr);
// Removes the hidden temporary files (kind "tmp", with their side files)
// that writes of `target` stopped by a kill left beside it.  Called before
// a new write of the same file; one that cannot be removed stays (the
// write then says what is wrong with the folder, if anything).  The only
// removal that does not ask the seam: a leftover holds nobody's data.
void removeLeftoversOf(const QString& targetNative);

// ---------------------------------------------------------------- operations

// False when the file could not be written, with the Arabic reason in
// `reason` when given; the file is then as it was.  The system's cause of
// a failure also in *cause, when given, for a caller that names the file
// in its own words.
bool writeWholeFile(const QString& nativePath, const QByteArray& bytes, QString* reason = nullptr,
                    int* cause = nullptr);
// Writes `bytes` as a new file, with writeWholeFile's checks, under the
// first of the names nameFor(1), nameFor(2), ... nameFor(tries) that no file
// has: an existing file is never replaced.  The name taken in *taken; false
// with the reason when it could not be written (nothing is left behind).
bool writeNewFile(const std::function<QString(int)>& nameFor, int tries, const QByteArray& bytes, QString* taken,
                  QString* reason = nullptr);
// The whole content of a file; false with the reason when it cannot be read
// (and the system's cause in *cause, when given).
bool readWholeFile(const QString& nativePath, QByteArray* bytes, QString* reason = nullptr, qint64 maxBytes = -1,
                   int* cause = nullptr);
// Copies src over dst (made or replaced) through a temporary file, flushed
// to the disk before it is renamed unless `sync` is false (for a copy that
// is written and committed right after, which flushes it anyway).
bool copyFile(const QString& srcNative, const QString& dstNative, QString* reason = nullptr, bool sync = true);
// What made a copy fail, for a caller that words its own message: the
// system's cause (an errno value) and whether reading the source failed.
struct CopyFailure {
    int cause = 0;
    bool inSource = false;
};
// Copies src into the new file `to`, which it makes and never replaces
// (EEXIST when it is there), flushed to the disk unless `sync` is false.
// `to` does not exist after a failure.
bool copyToNewFile(const QString& srcNative, const QString& to, QString* reason = nullptr, bool sync = true,
                   CopyFailure* failure = nullptr);
// Renames a file or a folder; never replaces an existing `to` (false with
// EEXIST as the cause).
bool renamePath(const QString& from, const QString& to, QString* reason = nullptr);
// Removes a file; a file that is not there is not a failure.  The system's
// cause of a failure also in *cause, when given.
bool removeFile(const QString& nativePath, QString* reason = nullptr, int* cause = nullptr);
// Makes a folder and the folders above it; one that exists is fine.  The
// system's cause of a failure also in *cause, when given.
bool makeFolder(const QString& nativePath, QString* reason = nullptr, int* cause = nullptr);
// Removes a folder with everything in it; a folder that is not there is not
// a failure.  Stops at the first entry that cannot be removed and names it.
bool removeFolder(const QString& nativePath, QString* reason = nullptr);

}  // namespace zan::win
