// Copying files so that the place they go to never holds a half-written
// file, or a mixed set of files that belong together, even when the program
// is killed on the way.
//
//  - copyToDisk writes a whole copy of one file under a new name and waits
//    until the disk holds it: what a rename then puts in place is complete.
//  - FileSet replaces several files (the group databases a school carries
//    on a floppy disk, the class lists that take the pupils' ranks) all or
//    none: every new file is first made whole beside its place under a
//    hidden name (and may be changed there, a database written); then a
//    record of the move (a hidden journal beside the first file) is written,
//    and only then do the old files step aside and the new ones take their
//    places.  A failure on the way puts the old files back.  A kill on the
//    way is mended by recoverFileSets(): a set whose record was written is
//    finished, one whose record was not is dropped, so the folder holds the
//    whole old set or the whole new one.  Nothing of the sources changes.
//  - recoverFileSets runs where such sets are written before anything reads
//    the files (the school folder at start-up, both folders of a floppy copy
//    before the next copy) and removes what a killed write left there.
//
// Paths are native.  Databases among the destinations must be let go of
// (zan::db::Database::release) before their files are replaced: the `letGo`
// callbacks are called with each destination before it is moved.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
        Unfinished,     // a set stopped earlier in `file`'s folder could not be finished
    };
    Failure failure = None;
    QString file;    // the file the failure concerns
    QString reason;  // Arabic, naming the file that failed and the system's cause
    bool ok() const { return failure == None; }
};

using LetGo = std::function<void(const QString& nativePath)>;

// The replacement of a set of files, all or none.
//
//   FileSet set;
//   if (!set.stage(from, to)) return set.result();   // for each file
//   ... change set.staged(i) ...
//   return set.commit(letGo);
//
// A set neither committed nor abandoned is abandoned when it goes: its
// staged files are removed and nothing else changed.
class FileSet {
public:
    FileSet();
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Copies `from` beside `to` under a hidden name, flushed to the disk.
    // False with the failure in result(); the set is abandoned then.
    bool stage(const QString& from, const QString& to);
    // The native path of the ith staged file, which the caller may change
    // before commit() (and must have closed by then).
    QString staged(int i) const;
    int size() const { return int(m_entries.size()); }
    // Puts every staged file in its place, all or none.
    FileSetResult commit(const LetGo& letGo = {});
    // Removes the staged files; nothing else has changed.
    void abandon();
    const FileSetResult& result() const { return m_result; }

private:
    struct Entry {
        QString target, staged, aside;
    };
    bool fail(FileSetResult::Failure failure, const QString& file, const QString& reason);

    QString m_id;
    QList<Entry> m_entries;
    FileSetResult m_result;
    bool m_done = false;
};

// Copies every file of `files` or none; on failure every destination is as
// it was and no temporary file is left.
FileSetResult copyFileSet(const QList<FileCopy>& files, const LetGo& letGo = {});

// Mends what sets stopped by a kill left in `folder`: a set whose record of
// the move exists is finished, staged files without one are removed, and
// hidden temporary files of killed writes are removed.  An old file set
// aside by an earlier build of the program, whose place is empty, goes back
// to its place.  Fails (Unfinished) when a recorded set cannot be finished;
// its record then stays for the next try.
FileSetResult recoverFileSets(const QString& folder, const LetGo& letGo = {});

}  // namespace zan::win
