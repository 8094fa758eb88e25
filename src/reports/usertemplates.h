// The school's own report templates: the report files of the folder REPORT
// of the program folder, made by the user as copies of the shipped base
// template "كشف اسماء الطلاب.rpt" and laid out in the report designer.
//
// The report panel lists the templates and makes, opens and deletes them
// (Frame2's Command3, Command8 and Command9); the report-name list Form8
// names some of them.  What they share lives here:
//  - a template's name is its file name without ".rpt";
//  - a new template's name must be a plain file name (win::isPlainFileName):
//    one that is not, or one that is empty after trimming, is refused with a
//    message that says why; the base template's own name is refused too;
//  - only a plain "<name>.rpt" inside REPORT is ever made or deleted.
#pragma once

#include <QString>
#include <QStringList>

namespace zan::studentreports {

// program folder & "\REPORT" (a Windows path text).
QString reportFolder();
// The base template's name, "كشف اسماء الطلاب".
QString baseTemplateName();
// The Windows path text of a file of the REPORT folder.
QString templatePath(const QString& fileName);
// Whether `fileName` names a report file the panel may delete or run:
// a plain file name ending in ".rpt".
bool isTemplateFileName(const QString& fileName);

// What is wrong with a name typed for a new template, "" when nothing is.
QString newTemplateProblem(const QString& typed);

// Texts of the template messages.
namespace templatetexts {
QString newPrompt();             // "فضلا ادخل اسم التقرير"
QString newTitle();              // "تقرير جديد"
QString noChoice();              // "اسف لايمكن تنفيذ طلبك لانك لم تختار تقرير" and a line break
QString deleteQuestion(const QString& path);
QString warningTitle();          // "رسالة تحذير"
QString emptyName();
QString invalidName(const QString& name);
QString baseName();
QString missingBase(const QString& path);
QString unreadableBase(const QString& path, const QString& cause);
QString taken(const QString& name);
QString writeFailed(const QString& path, const QString& reason);
QString deleteFailed(const QString& path, const QString& cause);
QString namedFileStays(const QString& name, const QString& file);
}  // namespace templatetexts

}  // namespace zan::studentreports
