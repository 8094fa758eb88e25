// The report panel's list of the user's templates and its buttons "تقرير
// جديد", "تحرير التقرير", "حذف التقرير" and "قائمة التقارير" (see
// usertemplates.h for what a template is).
#include "reports/frame2.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "platform/report/control.h"
#include "platform/report/designer.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"
#include "reports/notice.h"
#include "reports/usertemplates.h"

#include <QFileInfo>
#include <QPushButton>

namespace zan::studentreports {

using win::RtlMsgBox;

namespace {

// The report file an entry of List1 stands for: Form8's entries carry
// theirs, the folder's entries are their file names less ".rpt".
constexpr int kFileRole = Qt::UserRole + 1;

QString entryFile(const QListWidgetItem* item)
{
    const QString file = item->data(kFileRole).toString();
    return file.isEmpty() ? item->text() + QStringLiteral(".rpt") : file;
}

}  // namespace

void Frame2::refillList1()
{
    // Only report files are templates: another file of the folder would be
    // listed under a name whose .rpt does not exist.
    List1->Clear();
    FileListBox* files = owner().File1;
    files->Refresh();
    for (const QString& name : files->files()) {
        if (isTemplateFileName(name))
            List1->AddItem(name.left(name.size() - 4));
    }
}

QString Frame2::chosenTemplateFile() const
{
    // An entry stands only for a report file of the REPORT folder itself.
    const QListWidgetItem* item = List1->currentItem();
    const QString file = item && item->isSelected() ? entryFile(item) : QString();
    return isTemplateFileName(file) ? file : QString();
}

void Frame2::showReportNames(const QList<NamedReport>& reports)
{
    List1->Clear();
    for (const NamedReport& r : reports) {
        const int at = List1->AddItem(r.name);
        List1->item(at)->setData(kFileRole, r.file);
    }
    if (List1->ListCount() > 0)
        List1->setListIndex(0);
}

void Frame2::List1_Click()
{
    // The entry clicked (its selection may follow the click).
    const QListWidgetItem* item = List1->currentItem();
    const QString file = item ? entryFile(item) : QString();
    if (isTemplateFileName(file))
        reportControl().setReportFileName(templatePath(file));
}

void Frame2::Command3_Click()
{
    const QString typed = win::InputBox(templatetexts::newPrompt(), templatetexts::newTitle());
    if (typed.isEmpty())
        return;
    if (const QString problem = newTemplateProblem(typed); !problem.isEmpty()) {
        notice(problem);
        return;
    }
    const QString name = typed.trimmed();
    const QString base = win::nativePath(templatePath(baseTemplateName() + QStringLiteral(".rpt")));
    if (!QFileInfo(base).isFile()) {
        notice(templatetexts::missingBase(base));
        return;
    }
    QByteArray bytes;
    if (int cause = 0; !win::readWholeFile(base, &bytes, nullptr, -1, &cause)) {
        notice(templatetexts::unreadableBase(base, win::ioReason(cause)));
        return;
    }

    // An existing template of that name (found without regard to case, as
    // Windows found it) is replaced only when the user says so.
    const QString target = win::nativePath(templatePath(name + QStringLiteral(".rpt")));
    if (QFileInfo::exists(target)
        && RtlMsgBox(templatetexts::taken(name), win::vbYesNo + win::vbExclamation + win::vbDefaultButton2,
                     templatetexts::warningTitle())
               != win::vbYes)
        return;
    QString reason;
    if (!win::writeWholeFile(target, bytes, &reason)) {
        notice(templatetexts::writeFailed(target, reason));
        return;
    }
    report::OpenReportDesigner(target);
    refillList1();
}

void Frame2::Command8_Click()
{
    report::OpenReportDesigner(reportControl().reportFileName());
}

void Frame2::Command9_Click()
{
    const QString file = chosenTemplateFile();
    if (file.isEmpty()) {
        RtlMsgBox(templatetexts::noChoice(), win::vbOKOnly + win::vbExclamation, noticeTitle());
        return;
    }
    // A name of the report-name list that stands for a file of another name:
    // the list says that file stays, so it is never deleted through the name.
    const QString entry = List1->currentItem()->text();
    if (file.compare(entry + QStringLiteral(".rpt"), Qt::CaseInsensitive) != 0) {
        notice(templatetexts::namedFileStays(entry, file));
        return;
    }
    const QString path = win::nativePath(templatePath(file));
    if (RtlMsgBox(templatetexts::deleteQuestion(path), win::vbYesNo, templatetexts::warningTitle()) != win::vbYes)
        return;
    if (int cause = 0; !win::removeFile(path, nullptr, &cause))
        notice(templatetexts::deleteFailed(path, win::ioReason(cause)));
    refillList1();
}

void Frame2::Command10_Click()
{
    app().showWindow(QStringLiteral("Form8"));
}

}  // namespace zan::studentreports
