// The school's own report templates (see templates.h).
#include "templates.h"

#include "sample.h"

#include "platform/win/files.h"

#include <QDir>

namespace zan::sample {

namespace {

// The page and the school heading every template shares, around its own
// title and table.
QString page(const QString& title, const QString& orientation, const QString& table)
{
    // %1 appears twice, once as the window title and once as the heading. The single
    // multi-argument arg call fills all three markers in one pass, so the inserted table text is
    // not scanned for markers again. The {{...}} fields stay in the text for the program's report
    // engine to fill.
    return QStringLiteral(R"(<!DOCTYPE html>
<html dir="rtl" lang="ar">
<head>
<meta charset="utf-8">
<title>%1</title>
<meta name="page-size" content="A4">
<meta name="page-orientation" content="%2">
<meta name="page-margins" content="10 10 14 10">
<meta name="page-footer" content="صفحة {page} من {pages}">
<style>
  body { font-family: "Noto Naskh Arabic"; font-size: 12pt; }
  .titles { font-size: 11pt; font-weight: bold; }
  h2 { font-size: 16pt; margin-top: 4px; margin-bottom: 4px; }
  table.sheet { border-collapse: collapse; }
  table.sheet th { background-color: #d9d9d9; font-weight: bold; border: 1px solid #000; font-size: 10pt; }
  table.sheet td { border: 1px solid #000; }
  td.band { background-color: #f2f2f2; font-weight: bold; }
  p.sign { margin-top: 16px; font-weight: bold; }
</style>
</head>
<body>
<table width="100%" cellspacing="0" cellpadding="0">
  <tr>
    <td class="titles" width="40%">المملكة العربية السعودية<br>وزارة التعليم<br>{{تنسيق.اسم المدرسة}}</td>
    <td width="20%"></td>
    <td class="titles" width="40%" align="left">العام الدراسي: {{تنسيق.العام الدراسي}}<br>التاريخ: {{@hijri}} هـ</td>
  </tr>
</table>
<h2 align="center">%1</h2>
%3
<p class="sign">معلم الفصل: .............................. &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; مدير المدرسة: {{تنسيق.المدير}}</p>
</body>
</html>
)")
        .arg(title, orientation, table);
}

// A ruled table: the class band, the headings (`heads`, the first after م
// and the name), one row per student with `cells` after the name.
QString sheet(const QStringList& heads, const QString& cells, int emptyColumns)
{
    // The column count for the colspan cells is 2 + emptyColumns, so callers pass the number of
    // entries in heads. `cells` must hold that many td cells. .arg(columns) fills both %1 markers
    // first; the next call then fills the lowest remaining markers, %2 with headRow and %3 with
    // cells. The {{#NAME}} block repeats once per student, and the {{^NAME}} row shows only when
    // the list is empty.
    QString headRow = QStringLiteral("<th width=\"4%\">م</th><th width=\"26%\">اسم الطالب</th>");
    for (const QString& h : heads)
        headRow += h;
    const int columns = 2 + emptyColumns;
    return QStringLiteral(R"(<table class="sheet" width="100%" border="1" cellspacing="0" cellpadding="4">
  <thead>
    <tr><td class="band" colspan="%1">الفصل: {{NAME.اسم الفصل}} &nbsp;&nbsp;&nbsp; عدد الطلاب: {{NAME.@count}}</td></tr>
    <tr>%2</tr>
  </thead>
  <tbody>
{{#NAME}}
    <tr><td align="center">{{@row}}</td><td style="padding-right: 6px; white-space: nowrap">{{اسم الطالب}}</td>%3</tr>
{{/NAME}}
{{^NAME}}
    <tr><td colspan="%1" align="center">لا يوجد طلاب في هذا الفصل</td></tr>
{{/NAME}}
  </tbody>
</table>)")
        .arg(columns)
        .arg(headRow, cells);
}

// A count of zero or less gives an empty string.
QString repeat(const QString& text, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

struct Template {
    QString name;
    QString text;
};

// The templates are rebuilt on each call. There are six day columns (five days plus notes) and
// eleven homework columns (ten numbered plus the total). These counts match the empty cells and
// the emptyColumns passed to sheet below.
QList<Template> templates()
{
    const QStringList days = {QStringLiteral("السبت"), QStringLiteral("الأحد"), QStringLiteral("الاثنين"),
                              QStringLiteral("الثلاثاء"), QStringLiteral("الأربعاء")};
    QStringList dayHeads;
    for (const QString& d : days)
        dayHeads << QStringLiteral("<th width=\"10%\">%1</th>").arg(d);
    dayHeads << QStringLiteral("<th>ملاحظات</th>");

    QStringList homeworkHeads;
    for (int i = 1; i <= 10; ++i)
        homeworkHeads << QStringLiteral("<th width=\"6%\">%1</th>").arg(i);
    homeworkHeads << QStringLiteral("<th>المجموع</th>");

    const QStringList phoneHeads = {QStringLiteral("<th width=\"24%\">ولي الأمر</th>"),
                                    QStringLiteral("<th width=\"8%\">الصلة</th>"),
                                    QStringLiteral("<th width=\"14%\">الجوال</th>"),
                                    QStringLiteral("<th width=\"12%\">هاتف المنزل</th>"),
                                    QStringLiteral("<th>هاتف العمل</th>")};
    const QString phoneCells = QStringLiteral(
        "<td style=\"white-space: nowrap\">{{اسم ولي امر الطالب}}</td><td align=\"center\">{{الصله}}</td>"
        "<td align=\"center\" style=\"white-space: nowrap\">{{الجوال}}</td>"
        "<td align=\"center\" style=\"white-space: nowrap\">{{هاتف المنزل}}</td>"
        "<td align=\"center\" style=\"white-space: nowrap\">{{هاتف العمل}}</td>");

    // Each template's name is also its page title and, below, its file name.
    return {
        {QStringLiteral("كشف الحضور والغياب الاسبوعي"),
         page(QStringLiteral("كشف الحضور والغياب الاسبوعي"), QStringLiteral("portrait"),
              QStringLiteral("<p align=\"center\">الأسبوع: ............ من ...... / ...... / ........ هـ "
                             "الى ...... / ...... / ........ هـ</p>\n")
                  + sheet(dayHeads, repeat(QStringLiteral("<td></td>"), 6), 6))},
        {QStringLiteral("كشف متابعة الواجبات"),
         page(QStringLiteral("كشف متابعة الواجبات"), QStringLiteral("landscape"),
              QStringLiteral("<p align=\"center\">المادة: ..................... &nbsp;&nbsp; الفترة: "
                             "{{تنسيق.الاختبار}}</p>\n")
                  + sheet(homeworkHeads, repeat(QStringLiteral("<td></td>"), 11), 11))},
        {QStringLiteral("ارقام هواتف اولياء الامور"),
         page(QStringLiteral("ارقام هواتف اولياء الامور"), QStringLiteral("landscape"),
              sheet(phoneHeads, phoneCells, 5))},
    };
}

}  // namespace

// Names come out in the same order as the templates list.
QStringList sampleTemplateNames()
{
    QStringList names;
    for (const Template& t : templates())
        names << t.name;
    return names;
}

void writeSampleTemplates(const QString& programFolder)
{
    const QString folder = programFolder + QStringLiteral("/REPORT");
    if (!QDir().mkpath(folder))
        throw SampleError(QStringLiteral("%1: cannot make the folder").arg(folder).toStdString());
    for (const Template& t : templates()) {
        // The file is the template name plus ".rpt", holding UTF-8 text. Any write failure stops
        // the loop with a SampleError, which may leave earlier files already written.
        const QString path = folder + QLatin1Char('/') + t.name + QStringLiteral(".rpt");
        if (!zan::win::writeWholeFile(path, t.text.toUtf8()))
            throw SampleError(QStringLiteral("%1: cannot write").arg(path).toStdString());
    }
}

}  // namespace zan::sample
