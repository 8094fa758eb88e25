// The desktop's programs for a type of file (see desktopapps.h).
#include "platform/win/desktopapps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace zan::win {

namespace {

// ---------------------------------------------------------------- folders

QString envOr(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList envList(const char* name, const QString& fallback)
{
    return envOr(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString configHome()
{
    return envOr("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
}

QStringList configDirs()
{
    return envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

QString dataHome()
{
    return envOr("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
}

QStringList dataDirs()
{
    return envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// The applications folders, the user's first.
QStringList applicationDirs()
{
    QStringList out{dataHome() + QStringLiteral("/applications")};
    for (const QString& dir : dataDirs())
        out << dir + QStringLiteral("/applications");
    return out;
}

// The association files, most important first: for each folder the
// desktop's own list before the common one.
QStringList associationFiles()
{
    QStringList desktops;
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList folders{configHome()};
    folders << configDirs();
    folders << applicationDirs();
    QStringList out;
    for (const QString& folder : folders) {
        for (const QString& d : desktops)
            out << folder + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list");
        out << folder + QStringLiteral("/mimeapps.list");
    }
    // The older name of the defaults, least important.
    for (const QString& folder : applicationDirs())
        out << folder + QStringLiteral("/defaults.list");
    return out;
}

// ---------------------------------------------------------------- key files

// The groups of a key file (mimeapps.list, a desktop entry): group -> key
// -> value, as written (localized keys included, by their full name).
using KeyFile = QHash<QString, QHash<QString, QString>>;

KeyFile readKeyFile(const QString& path)
{
    KeyFile out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QString group;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || group.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        if (!out[group].contains(key))
            out[group].insert(key, line.mid(eq + 1).trimmed());
    }
    return out;
}

// A string value with its escapes (\s \n \t \r \\) read.
QString unescaped(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value[++i];
        if (n == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + n;
    }
    return out;
}

QStringList listValue(const QString& value)
{
    QStringList out;
    for (const QString& item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            out << item.trimmed();
    return out;
}

// ---------------------------------------------------------------- entries

// Every desktop entry of the applications folders by its id; the first
// folder that holds an id gives it.  Their ids in *order, folder by folder,
// each folder's sorted.
QHash<QString, QString> installedEntries(QStringList* order)
{
    QHash<QString, QString> out;
    for (const QString& dir : applicationDirs()) {
        if (!QFileInfo(dir).isDir())
            continue;
        QStringList here;
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString id = QDir(dir).relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!out.contains(id)) {
                out.insert(id, file);
                here << id;
            }
        }
        here.sort();
        *order << here;
    }
    return out;
}

// The executable a command line's program names, as it can be started
// here: an absolute path to an executable file, or a name found on the
// PATH; empty when there is none.
QString executable(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (QFileInfo(program).isAbsolute()) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

std::optional<DesktopCommand> commandOf(const QString& entryFile, const QString& nativePath)
{
    const KeyFile file = readKeyFile(entryFile);
    const auto group = file.constFind(QStringLiteral("Desktop Entry"));
    if (group == file.constEnd())
        return std::nullopt;
    const QHash<QString, QString>& keys = *group;
    const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Application"));
    if (type != QLatin1String("Application") || keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    const QString tryExec = unescaped(keys.value(QStringLiteral("TryExec")));
    if (!tryExec.isEmpty() && executable(tryExec).isEmpty())
        return std::nullopt;
    QStringList args = execArguments(unescaped(keys.value(QStringLiteral("Exec"))), nativePath,
                                     unescaped(keys.value(QStringLiteral("Name"))),
                                     unescaped(keys.value(QStringLiteral("Icon"))), entryFile);
    if (args.isEmpty() || (args.front() = executable(args.front())).isEmpty())
        return std::nullopt;
    if (keys.value(QStringLiteral("Terminal")) == QLatin1String("true")) {
        // A program that runs in a terminal: the desktop's terminal, when
        // it has one, runs it.
        const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (terminal.isEmpty())
            return std::nullopt;
        args.prepend(QStringLiteral("-e"));
        args.prepend(terminal);
    }
    DesktopCommand out;
    out.program = args.takeFirst();
    out.arguments = args;
    out.entry = entryFile;
    return out;
}

}  // namespace

QStringList execArguments(const QString& exec, const QString& nativePath, const QString& name, const QString& icon,
                          const QString& entryFile)
{
    // Split into arguments: blanks part them, double quotes hold blanks, and
    // inside quotes a backslash keeps the next character as it is.
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return {};
    if (inWord)
        words << word;
    if (words.isEmpty())
        return {};

    // Put the file in for the field codes.
    const QString url = QUrl::fromLocalFile(nativePath).toString(QUrl::FullyEncoded);
    bool filePut = false;
    QStringList out;
    for (const QString& w : std::as_const(words)) {
        if (w == QLatin1String("%f") || w == QLatin1String("%F") || w == QLatin1String("%u")
            || w == QLatin1String("%U")) {
            if (!filePut)
                out << (w.at(1).toLower() == QLatin1Char('u') ? url : nativePath);
            filePut = true;
            continue;
        }
        if (w == QLatin1String("%i")) {
            if (!icon.isEmpty())
                out << QStringLiteral("--icon") << icon;
            continue;
        }
        QString a;
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] != QLatin1Char('%') || i + 1 == w.size()) {
                a += w[i];
                continue;
            }
            const QChar code = w[++i];
            if (code == QLatin1Char('%'))
                a += QLatin1Char('%');
            else if (code == QLatin1Char('c'))
                a += name;
            else if (code == QLatin1Char('k'))
                a += entryFile;
            else if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                a += nativePath;
                filePut = true;
            } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                a += url;
                filePut = true;
            }
            // Any other code (the old %d %D %n %N %v %m) stands for nothing.
        }
        if (!a.isEmpty() || out.isEmpty())
            out << a;
    }
    if (!filePut)
        out << nativePath;
    return out;
}

namespace {

// The desktop entries (their ids, "org.gnome.TextEditor.desktop") for a
// type of file, most preferred first, among the `installed` ones (id ->
// file) listed in `order`.
QStringList entriesFor(const QString& mimeType, const QHash<QString, QString>& installed, const QStringList& order)
{
    QStringList defaults, added;
    QSet<QString> removed;
    for (const QString& path : associationFiles()) {
        if (!QFileInfo(path).isFile())
            continue;
        const KeyFile file = readKeyFile(path);
        defaults << listValue(file.value(QStringLiteral("Default Applications")).value(mimeType));
        added << listValue(file.value(QStringLiteral("Added Associations")).value(mimeType));
        for (const QString& id : listValue(file.value(QStringLiteral("Removed Associations")).value(mimeType)))
            removed.insert(id);
    }
    QStringList out;
    const auto add = [&](const QString& id, bool evenRemoved) {
        if (!out.contains(id) && installed.contains(id) && (evenRemoved || !removed.contains(id)))
            out << id;
    };
    for (const QString& id : std::as_const(defaults))
        add(id, true);
    for (const QString& id : std::as_const(added))
        add(id, false);
    for (const QString& id : std::as_const(order)) {
        if (out.contains(id) || removed.contains(id))
            continue;
        const KeyFile entry = readKeyFile(installed.value(id));
        const QString types = entry.value(QStringLiteral("Desktop Entry")).value(QStringLiteral("MimeType"));
        if (listValue(types).contains(mimeType))
            add(id, false);
    }
    return out;
}

}  // namespace

std::optional<DesktopCommand> desktopCommandFor(const QString& mimeType, const QString& nativePath)
{
    QStringList order;
    const QHash<QString, QString> installed = installedEntries(&order);
    for (const QString& id : entriesFor(mimeType, installed, order)) {
        if (auto command = commandOf(installed.value(id), nativePath))
            return command;
    }
    return std::nullopt;
}

}  // namespace zan::win
