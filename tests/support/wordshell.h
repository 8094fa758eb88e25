// In place of the desktop for Word documents that a test shows: a documents
// folder of the test's own and an opener that records what it was given, so
// that no test writes into a home folder or starts a program.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace zan::test {

class WordShell {
public:
    WordShell();   // takes over the documents folder and the opener
    ~WordShell();  // gives them back

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QStringList files() const;  // names in the folder, hidden ones too
    void clear();               // empties the folder and the record
    void refuseOpening(bool refuse) { m_refuse = refuse; }
    // Lets opens go to the window system's shell service (zan::win::shellOpen),
    // as in the program, for a test that records that service; false
    // records them here again.
    void useWindowShell(bool on);

    QStringList opened;  // every path handed to the opener, in order

private:
    void install();
    QTemporaryDir m_dir;
    bool m_refuse = false;
};

}  // namespace zan::test
