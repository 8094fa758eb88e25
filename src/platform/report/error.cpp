/*
 * Turns a ReportError into the Arabic message the user sees. The constructor builds that text once
 * and keeps its UTF-8 bytes so what() can return a pointer that lives as long as the error.
 * arabicText() picks a wording by kind and quotes the failing name with win::quotedPath. showError
 * hands the same text to the program's failure dialog.
 */
#include "platform/report/error.h"

#include "platform/win/dialogs.h"

namespace zan::report {

namespace {

// A line of its own for a reason, nothing for none.
QString lineOf(const QString& reason)
{
    return reason.isEmpty() ? QString() : QLatin1Char('\n') + reason;
}

}  // namespace

ReportError::ReportError(ErrorKind kind, QString name, QString context)
    : m_kind(kind), m_name(std::move(name)), m_context(std::move(context))
{
    // m_what is declared after m_kind, m_name and m_context, so all three are set before
    // arabicText() reads them here; what() points into this buffer.
    m_what = arabicText().toUtf8();
}

QString ReportError::arabicText() const
{
    // "<heading>:", the file, and why on a line of its own; a reason that
    // names the file already says it all.
    const auto failedOn = [this](const QString& heading) {
        if (m_context.contains(win::quotedPath(m_name)))
            return m_context;
        // With an empty context, lineOf adds nothing, so the message is just the heading, a colon,
        // a line break and the quoted path.
        return heading + QStringLiteral(":\n") + win::quotedPath(m_name) + lineOf(m_context);
    };
    switch (m_kind) {
    case ErrorKind::NoReportFile:
        return QStringLiteral("لم يحدد ملف التقرير.");
    case ErrorKind::ReportFileNotFound:
        return QStringLiteral("ملف التقرير غير موجود:\n%1").arg(win::quotedPath(m_name));
    case ErrorKind::ReportFileUnreadable:
        return failedOn(QStringLiteral("تعذرت قراءة ملف التقرير"));
    case ErrorKind::TemplateSyntax:
        return QStringLiteral("في ملف التقرير خطأ في الصياغة:\n%1\n%2").arg(win::quotedPath(m_name), m_context);
    case ErrorKind::DataFileNotFound:
        return QStringLiteral("ملف البيانات غير موجود:\n%1").arg(win::quotedPath(m_name));
    case ErrorKind::DataFileUnreadable:
        return failedOn(QStringLiteral("تعذر فتح ملف البيانات"));
    case ErrorKind::NoDataFile:
        return QStringLiteral("لم يحدد ملف البيانات رقم %1 الذي يطلبه التقرير:\n%2")
            .arg(m_name, m_context.isEmpty() ? QString() : win::quotedPath(m_context));
    case ErrorKind::NoSuchTable:
        return QStringLiteral("الجدول %1 غير موجود في ملفات بيانات التقرير:\n%2")
            .arg(win::quotedPath(m_name), m_context.isEmpty() ? QString() : win::quotedPath(m_context));
    case ErrorKind::NoSuchField:
        return QStringLiteral("الحقل %1 غير موجود في بيانات التقرير:\n%2").arg(win::quotedPath(m_name), m_context);
    case ErrorKind::NoPrinter:
        return QStringLiteral("لا توجد طابعة معرفة على هذا الجهاز، لم يطبع التقرير.");
    case ErrorKind::PrintFailed:
        return QStringLiteral("تعذرت الطباعة على الطابعة:\n%1").arg(win::quotedPath(m_name));
    case ErrorKind::WriteFailed:
        return failedOn(QStringLiteral("تعذر حفظ الملف"));
    case ErrorKind::DesignerFailed:
        return failedOn(QStringLiteral("تعذر فتح ملف التقرير في محرر النصوص"));
    }
    // Reached only for a kind value outside the enum; the bare name is the whole message.
    return m_name;
}

void showError(const ReportError& error)
{
    win::showFailure(error.arabicText());
}

}  // namespace zan::report
