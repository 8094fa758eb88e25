/*
 * Shows each notice as a right-to-left message box with OK and the exclamation icon.
 */
#include "reports/notice.h"

#include "platform/win/dialogs.h"

namespace zan::studentreports {

QString noticeTitle()
{
    return QStringLiteral("تنبيه");
}

void notice(const QString& text)
{
    // Every notice shares the title that noticeTitle returns.
    win::RtlMsgBox(text, win::vbOKOnly + win::vbExclamation, noticeTitle());
}

}  // namespace zan::studentreports
