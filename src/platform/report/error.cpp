#include "platform/report/error.h"

#include "platform/win/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace zan::report {

ReportError::ReportError(ErrorKind kind, QString name, QString context)
    : m_kind(kind), m_name(std::move(name)), m_context(std::move(context))
{
    m_what = arabicText().toUtf8();
}

QString ReportError::arabicText() const
{
    switch (m_kind) {
    case ErrorKind::NoReportFile:
        return QStringLiteral("لم يحدد ملف التقرير.");
    case ErrorKind::ReportFileNotFound:
        return QStringLiteral("ملف التقرير غير موجود:\n%1").arg(win::quotedPath(m_name));
    case ErrorKind::ReportFileUnreadable:
        return QStringLiteral("تعذرت قراءة ملف التقرير:\n%1").arg(win::quotedPath(m_name));
    case ErrorKind::TemplateSyntax:
        return QStringLiteral("في ملف التقرير خطأ في الصياغة:\n%1\n%2").arg(win::quotedPath(m_name), m_context);
    case ErrorKind::DataFileNotFound:
        return QStringLiteral("ملف البيانات غير موجود:\n%1").arg(win::quotedPath(m_name));
    case ErrorKind::DataFileUnreadable:
        return QStringLiteral("تعذر فتح ملف البيانات:\n%1").arg(win::quotedPath(m_name));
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
        if (m_context.isEmpty())
            return QStringLiteral("تعذر حفظ الملف:\n%1").arg(win::quotedPath(m_name));
        return QStringLiteral("تعذر حفظ الملف:\n%1\n%2").arg(win::quotedPath(m_name), m_context);
    case ErrorKind::DesignerFailed:
        // The reason, when it names the file already, says it all.
        if (m_context.contains(win::quotedPath(m_name)))
            return m_context;
        if (m_context.isEmpty())
            return QStringLiteral("تعذر فتح ملف التقرير في محرر النصوص:\n%1").arg(win::quotedPath(m_name));
        return QStringLiteral("تعذر فتح ملف التقرير في محرر النصوص:\n%1\n%2").arg(win::quotedPath(m_name), m_context);
    }
    return m_name;
}

void showError(const ReportError& error)
{
    win::showFailure(error.arabicText());
}

QString writeFailureReason(const QString& nativePath, qint64 bytes)
{
    const QFileInfo file(nativePath);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir())
        return QStringLiteral("يوجد مجلد بهذا الاسم.");
    if (!folder.isDir())
        return QStringLiteral("المجلد غير موجود.");
    if (!folder.isWritable() || (file.exists() && !file.isWritable()))
        return QStringLiteral("لا يسمح بالكتابة في هذا المجلد او في هذا الملف.");
    const QStorageInfo disk(folder.absoluteFilePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < bytes + 4096)
        return QStringLiteral("القرص ممتلئ، فلم يحفظ الملف وبقي ما كان عليه.");
    return QStringLiteral("تعذرت الكتابة على القرص، فلم يحفظ الملف وبقي ما كان عليه.");
}

}  // namespace zan::report
