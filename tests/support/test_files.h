// Small helpers for tests that check files byte for byte.
#pragma once

#include "platform/win/fixedrecord.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace zan::test {

// The whole file, or "<unreadable>" so that a comparison fails visibly.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes `bytes` as the whole file; fails the running test when it cannot.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The files of `folder` whose names begin with a dot: what a write under a
// temporary name, or a file set aside while it is replaced, leaves behind
// when it is not finished.
inline QStringList hiddenFilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\.")));
}

// The first word of what each of the files `names` in `folder` holds, each
// word once, joined by '+': a single word when the files all come from one
// copy whose texts begin with its name ("old gma.mdb", "old gma1.mdb"), else
// the words of the copies they mix.
inline QString firstWordsIn(const QString& folder, const QStringList& names)
{
    QStringList words;
    for (const QString& name : names)
        words << QString::fromLatin1(readBytes(folder + u'/' + name)).section(u' ', 0, 0);
    words.removeDuplicates();
    return words.join(u'+');
}

// A field of a settings record as the file holds it: the text in
// Windows-1256, blank-padded (or cut) to `width` bytes.
inline QByteArray recordField(const QString& text, int width)
{
    return zan::win::toWindows1256(text).leftJustified(width, ' ', true);
}

// While it lives, the process may not make a file longer than `bytes`: the
// kernel cuts writes short and then refuses them (EFBIG), as a full disk
// would, without a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
    bool m_ok = false;
};

}  // namespace zan::test
