// In place of the desktop for Word documents that a test shows: a documents
// folder of the test's own and the window system's shell service recording
// the files it is asked to open, so that no test writes into a home folder
// or starts a program.  A RecordedShell made later takes the shell service
// over for its own lifetime.
#pragma once

#include "platform/win/shell.h"

#include <QStringList>
#include <QTemporaryDir>

namespace zan::test {

class WordShell {
public:
    WordShell();   // takes over the documents folder and the shell service
    ~WordShell();  // gives them back
    WordShell(const WordShell&) = delete;
    WordShell& operator=(const WordShell&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QStringList files() const;  // names in the folder, hidden ones too
    void clear();               // empties the folder and the record
    void refuseOpening(bool refuse) { m_refuse = refuse; }

    QStringList opened;  // every file the desktop was asked to open, in order

private:
    QTemporaryDir m_dir;
    bool m_refuse = false;
    zan::win::ShellOpenHook m_previous;
};

}  // namespace zan::test
