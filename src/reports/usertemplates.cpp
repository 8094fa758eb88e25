// The school's own report templates (see usertemplates.h).
#include "reports/usertemplates.h"

#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

namespace zan::studentreports {

namespace {

// Compared without regard to case in isTemplateFileName, so "x.RPT" counts as a template file too.
const QString kExtension = QStringLiteral(".rpt");

}  // namespace

QString reportFolder()
{
    // Built anew from programFolder on each call; nothing is cached.
    return win::joinWin(win::programFolder(), QStringLiteral("REPORT"));
}

QString baseTemplateName()
{
    return QStringLiteral("كشف اسماء الطلاب");
}

QString templatePath(const QString& fileName)
{
    // The name is joined as given; this function makes no check of it.
    return win::joinWin(reportFolder(), fileName);
}

bool isTemplateFileName(const QString& fileName)
{
    // The length test refuses ".rpt" on its own: at least one character must come before the
    // extension, so "a.rpt" (5 > 4) passes.
    return fileName.size() > kExtension.size() && fileName.endsWith(kExtension, Qt::CaseInsensitive)
           && win::isPlainFileName(fileName);
}

QString newTemplateProblem(const QString& typed)
{
    // Trimming makes " x " and "x" the same template; the trimmed form is the name that is tested
    // and quoted in messages.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return templatetexts::emptyName();
    // The bare name and the full file name are each tested: the name itself must be plain, and the
    // file name built from it must also pass isTemplateFileName.
    if (!win::isPlainFileName(name) || !isTemplateFileName(name + kExtension))
        return templatetexts::invalidName(name);
    // Compared without regard to case, so the base template's file cannot be overwritten under a
    // name that differs only in case.
    if (name.compare(baseTemplateName(), Qt::CaseInsensitive) == 0)
        return templatetexts::baseName();
    // An empty result means the name is accepted; each refusal above returns the message text
    // instead.
    return {};
}

namespace templatetexts {

QString newPrompt()
{
    return QStringLiteral("فضلا ادخل اسم التقرير");
}

QString newTitle()
{
    return QStringLiteral("تقرير جديد");
}

QString noChoice()
{
    // The only text here that ends in a CR LF line break.
    return QStringLiteral("اسف لايمكن تنفيذ طلبك لانك لم تختار تقرير\r\n");
}

QString deleteQuestion(const QString& path)
{
    return QStringLiteral("سوف يتم حذف التقرير ") + win::quotedPath(path) + QStringLiteral(" هل انت متأكد من ذلك");
}

QString warningTitle()
{
    return QStringLiteral("رسالة تحذير");
}

QString emptyName()
{
    return QStringLiteral("لم تكتب اسما للتقرير، فلم ينشأ تقرير جديد");
}

QString invalidName(const QString& name)
{
    return QStringLiteral("لا يصلح %1 اسما لملف التقرير: لا يكتب فيه اي من الرموز \\ / : * ? \" < > | "
                          "ولا ينتهي بنقطة، ولا يكون من الاسماء المحجوزة مثل CON و PRN و AUX و NUL. "
                          "فضلا اختر اسما آخر")
        .arg(win::quotedPath(name));
}

QString baseName()
{
    return QStringLiteral("%1 هو النموذج الاساسي الذي تنسخ منه التقارير الجديدة، فضلا اختر اسما آخر")
        .arg(win::quotedPath(baseTemplateName()));
}

QString missingBase(const QString& path)
{
    // The path goes on its own line, after the message.
    return QStringLiteral("لا يمكن انشاء تقرير جديد لان النموذج الاساسي غير موجود:") + QLatin1Char('\n')
           + win::quotedPath(path);
}

QString unreadableBase(const QString& path, const QString& cause)
{
    return QStringLiteral("لا يمكن انشاء تقرير جديد لان النموذج الاساسي تعذرت قراءته:") + QLatin1Char('\n')
           + win::quotedPath(path) + QLatin1Char('\n') + cause;
}

QString taken(const QString& name)
{
    return QStringLiteral("يوجد تقرير باسم %1. هل تريد استبداله بنسخة جديدة من النموذج الاساسي؟ "
                          "سيضيع تصميم التقرير الحالي")
        .arg(win::quotedPath(name));
}

QString writeFailed(const QString& path, const QString& reason)
{
    QString text = QStringLiteral("تعذر انشاء ملف التقرير:") + QLatin1Char('\n') + win::quotedPath(path);
    // With an empty reason the text ends at the path, without a trailing line break.
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString deleteFailed(const QString& path, const QString& cause)
{
    return QStringLiteral("تعذر حذف ملف التقرير:") + QLatin1Char('\n') + win::quotedPath(path) + QLatin1Char('\n')
           + cause;
}

QString namedFileStays(const QString& name, const QString& file)
{
    // One arg call with two strings fills %1 with the list name and %2 with the file.
    return QStringLiteral("%1 اسم من قائمة التقارير يدل على ملف التقرير %2، وهذا الملف يبقى في مجلده ولا يحذف "
                          "من هنا. لحذف الاسم نفسه استعمل \"مسح\" في \"قائمة التقارير\"")
        .arg(win::quotedPath(name), win::quotedPath(file));
}

}  // namespace templatetexts

}  // namespace zan::studentreports
