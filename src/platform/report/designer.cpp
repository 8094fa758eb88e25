#include "platform/report/designer.h"

#include "platform/report/error.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QFileInfo>

namespace zan::report {

bool OpenReportDesigner(const QString& reportFile)
{
    try {
        if (reportFile.trimmed().isEmpty())
            throw ReportError(ErrorKind::NoReportFile, QString());
        const QString path = win::nativePath(reportFile);
        if (!QFileInfo(path).isFile())
            throw ReportError(ErrorKind::ReportFileNotFound, path);
        // The desktop opens the file with the editor it keeps for it.
        if (!win::startProgram(QStringLiteral("xdg-open"), {path}).ok)
            throw ReportError(ErrorKind::DesignerFailed, path);
        return true;
    } catch (const ReportError& e) {
        showError(e);
        return false;
    }
}

}  // namespace zan::report
