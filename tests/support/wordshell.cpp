/*
 * Implements WordShell. The documents folder is pointed at a temporary folder of its own. A
 * shell-open hook records each local path and reports success, or failure while refusal is on. The
 * destructor restores the previous hook and clears the documents folder.
 */
#include "wordshell.h"

#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace zan::test {

WordShell::WordShell()
{
    zan::win::setDocumentsFolder(m_dir.path());
    m_previous = zan::win::setShellOpenHook([this](const QUrl& url) {
        opened << url.toLocalFile();
        if (m_refuse)
            return zan::win::ShellResult{false, QStringLiteral("رفض فتح الملف")};
        return zan::win::ShellResult{true, {}};
    });
}

WordShell::~WordShell()
{
    zan::win::setShellOpenHook(std::move(m_previous));
    zan::win::setDocumentsFolder({});
}

QStringList WordShell::files() const
{
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
}

void WordShell::clear()
{
    opened.clear();
    // Refusal is turned back off too, so a reused shell starts again from its default of
    // accepting.
    m_refuse = false;
    for (const QString& f : files())
        QFile::remove(m_dir.filePath(f));
}

}  // namespace zan::test
