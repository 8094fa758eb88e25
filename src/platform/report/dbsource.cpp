// Data files are read through the database layer; until its implementation
// is in the program, a run that names a data file reports it unreadable.
#include "platform/report/data.h"
#include "platform/report/error.h"

#include <QFileInfo>

namespace zan::report {

std::shared_ptr<DataSource> openDatabaseFile(const QString& nativePath)
{
    if (!QFileInfo(nativePath).isFile())
        throw ReportError(ErrorKind::DataFileNotFound, nativePath);
    throw ReportError(ErrorKind::DataFileUnreadable, nativePath);
}

}  // namespace zan::report
