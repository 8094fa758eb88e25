// Copying files so that the place they go to never holds a half-written
// file, or a mixed set of files that belong together.
//
//  - copyToDisk writes a whole copy of one file under a new name and waits
//    until the disk holds it: what a rename then puts in place is complete.
//  - copyFileSet copies several files (the group databases a school carries
//    on a floppy disk) all or none: every file is first copied beside its
//    destination under a temporary name; only when every copy is whole do
//    the copies take the places of the old files, and a failure on the way
//    puts the old files back.  Nothing of the sources changes.
//
// Paths are native.  Databases among the destinations must be let go of
// (zan::db::Database::release) before their files are replaced.
#pragma once

#include <QList>
#include <QString>

namespace zan::win {

// Copies `from` into the new file `to` (which must not exist) and flushes it
// to the disk.  False, with the system's reason, when anything fails; `to`
// does not exist then.
bool copyToDisk(const QString& from, const QString& to, QString* reason = nullptr);

struct FileCopy {
    QString from;
    QString to;
};

struct FileSetResult {
    enum Failure {
        None,
        SourceMissing,  // `file` (a source) does not exist
        CannotWrite,    // the copy of a source could not be written beside `file`
        CannotReplace,  // `file` (a destination) could not be replaced
    };
    Failure failure = None;
    QString file;    // the file the failure concerns
    QString reason;  // the system's words, when it gave any
    bool ok() const { return failure == None; }
};

// Copies every file of `files` or none; on failure every destination is as
// it was and no temporary file is left.
FileSetResult copyFileSet(const QList<FileCopy>& files);

}  // namespace zan::win
