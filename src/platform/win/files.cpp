#include "platform/win/files.h"

#include <QSaveFile>

namespace zan::win {

bool writeWholeFile(const QString& nativePath, const QByteArray& bytes, QString* reason)
{
    QSaveFile f(nativePath);
    // An unfinished QSaveFile removes its temporary file when it goes.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (reason)
        *reason = f.errorString();
    return false;
}

}  // namespace zan::win
