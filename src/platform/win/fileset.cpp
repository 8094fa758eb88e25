#include "platform/win/fileset.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace zan::win {

namespace {

// A hidden name beside `target` for a file on its way in or out.
QString besideName(const QString& target, const char* kind)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.%1.%2.%3")
                                   .arg(fi.fileName())
                                   .arg(QRandomGenerator::global()->generate64(), 0, 36)
                                   .arg(QLatin1String(kind));
}

// rename(2): replaces in one step within a folder, never copies.
bool renameFile(const QString& from, const QString& to, QString* reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

}  // namespace

bool copyToDisk(const QString& from, const QString& to, QString* reason)
{
    QFile in(from);
    QFile out(to);
    if (!out.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        if (reason)
            *reason = out.errorString();
        return false;
    }
    QString why;
    bool ok = in.open(QIODevice::ReadOnly);
    if (!ok)
        why = in.errorString();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty()) {
            ok = false;
            why = in.errorString();
        } else if (out.write(chunk) != chunk.size()) {
            ok = false;
            why = out.errorString();
        }
    }
    if (ok && !out.flush()) {
        ok = false;
        why = out.errorString();
    }
    if (ok && ::fsync(out.handle()) != 0) {
        ok = false;
        why = QString::fromLocal8Bit(std::strerror(errno));
    }
    out.close();
    if (ok && out.error() != QFileDevice::NoError) {
        ok = false;
        why = out.errorString();
    }
    if (!ok) {
        QFile::remove(to);
        if (reason)
            *reason = why;
    }
    return ok;
}

FileSetResult copyFileSet(const QList<FileCopy>& files)
{
    FileSetResult result;
    auto failed = [&result](FileSetResult::Failure failure, const QString& file) {
        result.failure = failure;
        result.file = file;
        return result;
    };
    for (const FileCopy& f : files) {
        if (!QFileInfo(f.from).isFile())
            return failed(FileSetResult::SourceMissing, f.from);
    }

    // 1. Every copy whole beside its place.
    QStringList staged;
    auto dropStaged = [&] {
        for (const QString& s : staged)
            QFile::remove(s);
    };
    for (const FileCopy& f : files) {
        const QString tmp = besideName(f.to, "tmp");
        if (!copyToDisk(f.from, tmp, &result.reason)) {
            dropStaged();
            return failed(FileSetResult::CannotWrite, f.to);
        }
        staged << tmp;
    }

    // 2. The old files step aside, 3. the copies take their places; a
    // failure undoes both.
    QList<QPair<QString, QString>> setAside;  // (old place, its name aside)
    QStringList placed;
    auto undo = [&] {
        for (const QString& p : placed)
            QFile::remove(p);
        for (const auto& [place, aside] : setAside)
            renameFile(aside, place, nullptr);
        dropStaged();
    };
    for (const FileCopy& f : files) {
        if (!QFileInfo::exists(f.to))
            continue;
        const QString aside = besideName(f.to, "old");
        if (!renameFile(f.to, aside, &result.reason)) {
            undo();
            return failed(FileSetResult::CannotReplace, f.to);
        }
        setAside.append({f.to, aside});
    }
    for (int i = 0; i < files.size(); ++i) {
        if (!renameFile(staged.at(i), files.at(i).to, &result.reason)) {
            undo();
            return failed(FileSetResult::CannotReplace, files.at(i).to);
        }
        placed << files.at(i).to;
    }
    for (const auto& [place, aside] : setAside)
        QFile::remove(aside);
    return result;
}

}  // namespace zan::win
