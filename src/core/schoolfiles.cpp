/*
 * Derives the school folder from the program folder and the trimmed, lower-cased school key,
 * either by the Windows join or as a cleaned absolute path. It also names list files from trimmed
 * parts: grade " 1" and class "A " give "1-A.mdb".
 */
#include "core/schoolfiles.h"

#include "core/app.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFileInfo>

namespace zan {

QString schoolFolder(const QString& programFolder, const QString& key)
{
    return win::joinWin(programFolder, db::vb::Trim(key).toLower());
}

QString schoolFolderPath(const QString& programFolder, const QString& key)
{
    return QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()) + QLatin1Char('/') + db::vb::Trim(key).toLower();
}

QString schoolFolder()
{
    // The key here is the school letter from the app's settings.
    return schoolFolder(win::programFolder(), app().appSettings.schoolLetter);
}

QString classListFile(const QString& grade, const QString& cls)
{
    return db::vb::Trim(grade) + QLatin1Char('-') + db::vb::Trim(cls) + QStringLiteral(".mdb");
}

QString gradeListFile(const QString& grade)
{
    return db::vb::Trim(grade) + QStringLiteral(".mdb");
}

}  // namespace zan
