#include "core/schoolfiles.h"

#include "core/app.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"

namespace zan {

QString schoolFolder(const QString& programFolder, const QString& key)
{
    return win::joinWin(programFolder, db::vb::Trim(key));
}

QString schoolFolder()
{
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
