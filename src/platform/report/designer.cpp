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
        // A report file is a web page by its contents: the desktop's own
        // opener would hand it to a web browser.  It opens as text, in the
        // desktop's text editor.
        const win::ShellResult opened = win::openAsText(path);
        if (!opened.ok)
            throw ReportError(ErrorKind::DesignerFailed, path, opened.error);
        return true;
    } catch (const ReportError& e) {
        showError(e);
        return false;
    }
}

}  // namespace zan::report
