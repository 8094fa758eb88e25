/*
 * Turns Windows path texts into native paths. A drive letter maps to a folder through drives.txt
 * in the program folder, a leading slash stays a native absolute path, and any other text is taken
 * from the program folder. Each component is then matched on disk without regard to case. The
 * program and documents folders are kept in function-local statics: the setters overwrite them and
 * the getters fill in defaults, so programFolder needs a QCoreApplication unless setProgramFolder
 * ran first.
 */
#include "platform/win/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

namespace zan::win {

namespace {

// A function-local static, created on first use and shared by every caller; empty means the
// program folder is not known yet.
QString& folderStore()
{
    static QString folder;
    return folder;
}

// Empty means the desktop's documents location is used, so setting an empty text restores the
// default.
QString& documentsStore()
{
    static QString folder;
    return folder;
}

QString trimRight(QString s)
{
    // Strips blanks only, not tabs: "a b  " becomes "a b".
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

}  // namespace

QString matchComponent(const QString& dir, const QString& name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return name;
    const QString exact = dir + QLatin1Char('/') + name;
    // An exact spelling that exists is returned at once, so no folder listing is needed.
    if (QFileInfo::exists(exact))
        return name;
    QDir d(dir);
    // A missing folder has nothing to match against, so components that do not exist yet keep the
    // spelling given.
    if (!d.exists())
        return name;
    // Hidden and system entries are listed too. When several entries differ only in case, the
    // first one in listing order wins.
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return name;
}

void setProgramFolder(const QString& nativeFolder)
{
    folderStore() = QDir::cleanPath(QFileInfo(nativeFolder).absoluteFilePath());
}

QString programFolder()
{
    QString& f = folderStore();
    // The folder is filled lazily from the executable's folder. With no application object,
    // nothing is stored and the result is empty.
    if (f.isEmpty() && QCoreApplication::instance())
        f = QDir::cleanPath(QCoreApplication::applicationDirPath());
    return f;
}

void setDocumentsFolder(const QString& nativeFolder)
{
    documentsStore() = nativeFolder;
}

QString documentsFolder()
{
    if (!documentsStore().isEmpty())
        return documentsStore();
    const QString f = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return f.isEmpty() ? QDir::homePath() : f;
}

QString driveFolder(QChar letter)
{
    const QChar want = letter.toLower();
    const QString base = programFolder();
    // The table is read again on every call. A missing or unreadable table sends every letter to
    // drive_<x>.
    QFile table(base + QLatin1String("/drives.txt"));
    if (table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&table);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Only "<letter>=<target>" lines with a non-empty target count. The first line whose
            // letter matches in either case wins.
            if (line.size() < 3 || line.at(1) != QLatin1Char('=') || line.at(0).toLower() != want)
                continue;
            const QString target = line.mid(2).trimmed();
            if (QDir::isAbsolutePath(target))
                return QDir::cleanPath(target);
            // A relative target is taken from the program folder: "C=data" with base /opt/zan
            // gives /opt/zan/data.
            return QDir::cleanPath(base + QLatin1Char('/') + target);
        }
    }
    // Without an entry, 'D' gives <program folder>/drive_d, with the letter in lower case.
    return base + QLatin1String("/drive_") + want;
}

QString nativePath(const QString& windowsText)
{
    QString text = trimRight(windowsText);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.isEmpty())
        return programFolder();

    QString root;
    QString rest;
    if (text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter()
        && text.at(0).unicode() < 128) {
        root = driveFolder(text.at(0));
        // The rest need not start with a separator: "a:gma.mdb" gives rest "gma.mdb", found in
        // drive a's folder.
        rest = text.mid(2);
    } else if (text.startsWith(QLatin1Char('/'))) {
        // The empty root makes the walk start from "/".
        root = QString();
        rest = text;
    } else {
        root = programFolder();
        rest = text;
    }

    // The trailing separator is recorded before splitting, because SkipEmptyParts drops the empty
    // last part.
    const bool trailingSeparator = rest.endsWith(QLatin1Char('/'));
    QString path = root.isEmpty() ? QStringLiteral("/") : root;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = trimRight(raw);
        if (part.isEmpty())
            continue;
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            path = QFileInfo(path).path();
            continue;
        }
        // Each component's case is looked up in the folder built so far: "C:\REPORT\x" may become
        // drive_c/report/X.
        const QString found = matchComponent(path, part);
        path = path.endsWith(QLatin1Char('/')) ? path + found : path + QLatin1Char('/') + found;
    }
    // A folder text such as "C:\REPORT\" keeps its trailing separator, so a file name can still be
    // appended to it.
    if (trailingSeparator && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString joinWin(const QString& folder, const QString& name)
{
    QString f = trimRight(folder);
    // "C:\X\" and "C:\X" both join with "a" to give "C:\X\a".
    if (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/')))
        return f + name;
    return f + QLatin1Char('\\') + name;
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        // The forbidden set holds both separators and ':', so a name that passes has no drive or
        // folder part.
        if (c.unicode() < 0x20 || forbidden.contains(c))
            return false;
    }
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
    // The device names hold with any extension ("con.rpt" too).
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    if (devices.contains(stem))
        return false;
    // "COM1" is refused, while "COM0" and "COM10" pass.
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9'))
        return false;
    return true;
}

}  // namespace zan::win
