// Sets of files replaced all or none, across a kill (see fileset.h).
//
// The record of a move (the journal) is a hidden text file beside the
// first destination, ".fileset.<id>.journal", written whole before the
// first destination is touched.  Each line names one file, relative to the
// journal's folder: its place, its staged copy ".<name>.<id>.new" and the
// name its old file steps aside to, ".<name>.<id>.old".  While the journal
// exists every staged copy is complete, so finishing the move is always
// right; before it exists nothing has moved, so dropping the staged copies
// is.  Every step goes through platform/win/files, so a test can stop the
// set at each of them.
#include "platform/win/fileset.h"

#include "platform/win/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace zan::win {

namespace {

const QByteArray kJournalHead = QByteArrayLiteral("zan file set 1");

QString journalName(const QString& id)
{
    return QStringLiteral(".fileset.%1.journal").arg(id);
}

const QRegularExpression& journalPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.fileset\\.[0-9a-z]+\\.journal$"));
    return pattern;
}

bool exists(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

struct Move {
    QString target, staged, aside;  // native paths
};

QByteArray journalBytes(const QString& folder, const QList<Move>& moves)
{
    const QDir dir(folder);
    QByteArray out = kJournalHead + '\n';
    for (const Move& m : moves) {
        out += QUrl::toPercentEncoding(dir.relativeFilePath(m.target)) + ' '
               + QUrl::toPercentEncoding(dir.relativeFilePath(m.staged)) + ' '
               + QUrl::toPercentEncoding(dir.relativeFilePath(m.aside)) + '\n';
    }
    return out;
}

// The moves a journal in `folder` records; false with the reason when it
// cannot be read or is not one.
bool readJournal(const QString& path, const QString& folder, QList<Move>* moves, QString* reason)
{
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, reason, 1 << 20))
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    bool sound = !lines.isEmpty() && lines.first() == kJournalHead;
    for (qsizetype i = 1; sound && i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> parts = lines[i].split(' ');
        if (parts.size() != 3) {
            sound = false;
            break;
        }
        QString p[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = QUrl::fromPercentEncoding(parts[k]);
            if (p[k].isEmpty() || QDir::isAbsolutePath(p[k]))
                sound = false;
            p[k] = QDir::cleanPath(folder + QLatin1Char('/') + p[k]);
        }
        moves->append({p[0], p[1], p[2]});
    }
    if (!sound && reason)
        *reason = ioFailure(QStringLiteral("سجل نقل الملفات غير صالح"), path, EINVAL);
    return sound;
}

// Puts each staged file in its place, its old file aside first; a move
// whose staged file is gone is done already.  False at the first step that
// fails, with the file and the reason.
bool finishMoves(const QList<Move>& moves, const LetGo& letGo, QString* file, QString* reason)
{
    for (const Move& m : moves) {
        if (!exists(m.staged)) {
            // In its place already; an old file whose place was emptied by
            // someone else goes back rather than be lost.
            if (!exists(m.target) && exists(m.aside) && !renamePath(m.aside, m.target, reason)) {
                *file = m.target;
                return false;
            }
            continue;
        }
        if (letGo)
            letGo(m.target);
        if (exists(m.target)) {
            if (exists(m.aside)) {
                // Both the file in place and an old one aside: nothing tells
                // which to keep, so neither is touched.
                *file = m.target;
                if (reason)
                    *reason = ioFailure(QStringLiteral("تعذر وضع الملف الجديد مكان"), m.target, EEXIST);
                return false;
            }
            if (!renamePath(m.target, m.aside, reason)) {
                *file = m.target;
                return false;
            }
        }
        if (!renamePath(m.staged, m.target, reason)) {
            *file = m.target;
            return false;
        }
    }
    return true;
}

FileSetResult missingSource(const QString& from)
{
    return {FileSetResult::SourceMissing, from, ioFailure(QStringLiteral("الملف غير موجود"), from, ENOENT)};
}

// The end of a finished set: its record goes, then the old files.  A file
// that cannot be removed is left to the next recoverFileSets().
void closeJournal(const QString& journal, const QList<Move>& moves)
{
    if (!removeFile(journal))
        return;
    for (const Move& m : moves)
        if (exists(m.aside))
            removeFile(m.aside);
}

}  // namespace

bool copyToDisk(const QString& from, const QString& to, QString* reason)
{
    return copyToNewFile(from, to, reason);
}

// ---------------------------------------------------------------- FileSet

FileSet::FileSet()
    // The top bit set: always thirteen digits in base 36.
    : m_id(QString::number(QRandomGenerator::system()->generate64() | (quint64(1) << 63), 36))
{
}

FileSet::~FileSet()
{
    if (!m_done)
        abandon();
}

bool FileSet::fail(FileSetResult::Failure failure, const QString& file, const QString& reason)
{
    m_result.failure = failure;
    m_result.file = file;
    m_result.reason = reason;
    return false;
}

bool FileSet::stage(const QString& from, const QString& to)
{
    if (m_done || !m_result.ok())
        return false;
    if (!QFileInfo(from).isFile()) {
        abandon();
        m_result = missingSource(from);
        return false;
    }
    const QFileInfo place(to);
    const QString beside = place.absolutePath() + QStringLiteral("/.") + place.fileName() + QLatin1Char('.') + m_id;
    Entry e{place.absoluteFilePath(), beside + QStringLiteral(".new"), beside + QStringLiteral(".old")};
    QString reason;
    if (!copyToNewFile(from, e.staged, &reason)) {
        abandon();
        return fail(FileSetResult::CannotWrite, to, reason);
    }
    m_entries.append(e);
    return true;
}

QString FileSet::staged(int i) const
{
    return m_entries.value(i).staged;
}

void FileSet::abandon()
{
    for (const Entry& e : std::as_const(m_entries))
        removeFile(e.staged);
    m_entries.clear();
    m_done = true;
}

FileSetResult FileSet::commit(const LetGo& letGo)
{
    if (m_done || !m_result.ok())
        return m_result;
    if (m_entries.isEmpty()) {
        m_done = true;
        return m_result;
    }
    QList<Move> moves;
    for (const Entry& e : std::as_const(m_entries))
        moves.append({e.target, e.staged, e.aside});
    const QString folder = QFileInfo(m_entries.first().target).absolutePath();
    const QString journal = folder + QLatin1Char('/') + journalName(m_id);

    // 1. The record: from here on the set is finished, whatever stops it.
    QString reason;
    if (!writeWholeFile(journal, journalBytes(folder, moves), &reason)) {
        abandon();
        fail(FileSetResult::CannotWrite, moves.first().target, reason);
        return m_result;
    }
    // 2. The moves.  A failure puts back what moved, as long as the system
    // lets it; else the record stays, and the next recovery finishes them.
    QString file;
    if (!finishMoves(moves, letGo, &file, &reason)) {
        fail(FileSetResult::CannotReplace, file, reason);
        bool undone = true;
        for (qsizetype i = moves.size() - 1; i >= 0 && undone; --i) {
            const Move& m = moves[i];
            if (!exists(m.staged) && exists(m.target))
                undone = renamePath(m.target, m.staged);
            if (undone && !exists(m.target) && exists(m.aside))
                undone = renamePath(m.aside, m.target);
        }
        if (undone && removeFile(journal))
            abandon();
        m_done = true;
        return m_result;
    }
    // 3. Done: the record and the old files go.
    closeJournal(journal, moves);
    m_entries.clear();
    m_done = true;
    return m_result;
}

FileSetResult copyFileSet(const QList<FileCopy>& files, const LetGo& letGo)
{
    // Every source first: a missing one leaves the destinations untouched.
    for (const FileCopy& f : files)
        if (!QFileInfo(f.from).isFile())
            return missingSource(f.from);
    FileSet set;
    for (const FileCopy& f : files)
        if (!set.stage(f.from, f.to))
            return set.result();
    return set.commit(letGo);
}

// ---------------------------------------------------------------- recovery

FileSetResult recoverFileSets(const QString& folder, const LetGo& letGo)
{
    FileSetResult result;
    const QDir dir(folder);
    if (!dir.exists())
        return result;
    const QStringList hidden = dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);

    // 1. Sets whose record was written are finished.
    QSet<QString> kept;  // files of sets that could not be finished
    for (const QString& name : hidden) {
        if (!journalPattern().match(name).hasMatch())
            continue;
        const QString journal = dir.filePath(name);
        QList<Move> moves;
        QString reason, file;
        if (!readJournal(journal, dir.absolutePath(), &moves, &reason)) {
            result = {FileSetResult::Unfinished, journal, reason};
            continue;
        }
        if (!finishMoves(moves, letGo, &file, &reason)) {
            result = {FileSetResult::Unfinished, file, reason};
            for (const Move& m : std::as_const(moves))
                kept << QFileInfo(m.staged).fileName() << QFileInfo(m.aside).fileName();
            continue;
        }
        closeJournal(journal, moves);
    }

    // 2. What is left of writes and sets that never reached their record:
    // staged copies and temporary files go; an old file set aside whose
    // place is empty (left so by an earlier build) goes back.
    for (const QString& name : dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        QString of, kind, side;
        if (kept.contains(name) || !isHiddenName(name, &of, &kind, &side))
            continue;
        const QString path = dir.filePath(name);
        if (kind == QLatin1String("old") && side.isEmpty() && !exists(dir.filePath(of))) {
            QString reason;
            if (!renamePath(path, dir.filePath(of), &reason) && result.ok())
                result = {FileSetResult::Unfinished, dir.filePath(of), reason};
            continue;
        }
        removeFile(path);
    }
    return result;
}

}  // namespace zan::win
