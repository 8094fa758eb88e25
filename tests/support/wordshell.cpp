#include "wordshell.h"

#include "platform/word/shell.h"

#include <QDir>
#include <QFile>

namespace zan::test {

WordShell::WordShell()
{
    zan::word::setDocumentsFolder(m_dir.path());
    install();
}

void WordShell::install()
{
    zan::word::setOpener([this](const QString& path) {
        opened << path;
        return !m_refuse;
    });
}

void WordShell::useWindowShell(bool on)
{
    if (on)
        zan::word::setOpener({});
    else
        install();
}

WordShell::~WordShell()
{
    zan::word::setOpener({});
    zan::word::setDocumentsFolder({});
}

QStringList WordShell::files() const
{
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
}

void WordShell::clear()
{
    opened.clear();
    m_refuse = false;
    for (const QString& f : files())
        QFile::remove(m_dir.filePath(f));
}

}  // namespace zan::test
