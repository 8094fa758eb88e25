// Build tool: writes the continuous-evaluation sheets and the base list
// template of the program folder from the compact tables of data/reports.
//
//   zan_mksheets <sheets.tsv> <columns.tsv> <program folder>
//
// Each line of sheets.tsv (folder, file, title, subject, term, period,
// column set) becomes <program folder>/<folder>/<file>.rpt: a report file of
// the report layer (HTML with mustache sections, see
// src/platform/report/README.md) laid out on the two data files of every
// panel run, school.mdb at index 0 and the staged class list asc.mdb at
// index 1.  The sheet heads with the school, the year, the subject, term and
// period and the class, lists the class's students in table order and leaves
// the column set's cells empty for the teacher; its table head repeats on
// every page.
//
// A table that does not hold together (a short line, an unknown column set,
// a name given twice, a name a folder cannot hold) writes nothing and fails
// the build with the line at fault.  Files are written under a temporary
// name and renamed, so an interrupted build leaves no half-written sheet.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

struct Sheet {
    QString folder, file, title, subject, term, period;
    QStringList columns;
    int line = 0;
};

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "zan_mksheets: %s\n", message.toUtf8().constData());
    std::exit(1);
}

// The data lines of a tab-separated file: comments (#) and blank lines left out.
QList<std::pair<int, QStringList>> readTable(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    QList<std::pair<int, QStringList>> lines;
    int number = 0;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        lines.append({number, line.split(QLatin1Char('\t'))});
    }
    return lines;
}

bool safeName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}

// The sheet as a report file.  The head lines above the table print once;
// the table's own head (class, subject line and column headings) repeats on
// every page the list runs onto.  A sheet of one class is headed with the
// class; a whole grade or the whole school on one sheet is headed with the
// grade or the school and gets a class column (the report layer's
// NAME.@classes, NAME.@manyClasses and @class).  Column widths are left to
// the report layer: the number columns take their widest number, the names
// never wrap, the teacher's columns share what is left.
QString render(const Sheet& s)
{
    const bool plainList = s.subject.isEmpty();
    // The plain list shows each student's nationality and enrolment too.
    const QStringList listFields = plainList ? QStringList{QStringLiteral("الجنسية"), QStringLiteral("حالة القيد")}
                                             : QStringList();
    const int columnCount = 3 + int(listFields.size()) + int(s.columns.size());
    const bool landscape = s.columns.size() > 6;
    static const QString many = QStringLiteral("NAME.@manyClasses");
    auto whenMany = [&](const QString& text) { return "{{#" + many + "}}" + text + "{{/" + many + "}}"; };
    auto whenOne = [&](const QString& text) { return "{{^" + many + "}}" + text + "{{/" + many + "}}"; };
    const QString span = whenMany(QString::number(columnCount + 1)) + whenOne(QString::number(columnCount));

    QStringList titleParts{escaped(s.title)};
    QString subjectLine;
    if (!plainList) {
        titleParts << escaped(s.subject);
        QStringList parts{QStringLiteral("المادة: ") + escaped(s.subject)};
        for (const QString& part : {s.term, s.period})
            if (!part.isEmpty()) {
                parts << escaped(part);
                titleParts << escaped(part);
            }
        subjectLine = parts.join(QStringLiteral(" &nbsp;&ndash;&nbsp; "));
    }
    titleParts << QStringLiteral("{{NAME.@classes}}");

    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html dir=\"rtl\" lang=\"ar\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>" << titleParts.join(QStringLiteral(" - ")) << "</title>\n"
        << "<meta name=\"page-size\" content=\"A4\">\n"
        << "<meta name=\"page-orientation\" content=\"" << (landscape ? "landscape" : "portrait") << "\">\n"
        << "<meta name=\"page-margins\" content=\"10 10 14 10\">\n"
        << "<meta name=\"page-footer\" content=\"صفحة {page} من {pages}\">\n"
        << "<style>\n"
        << "  body { font-family: \"Noto Naskh Arabic\"; font-size: 11pt; }\n"
        << "  .titles { font-size: 10.5pt; font-weight: bold; }\n"
        << "  h2 { font-size: 15pt; margin-top: 2px; margin-bottom: 4px; }\n"
        << "  table.sheet { border-collapse: collapse; }\n"
        << "  table.sheet th { background-color: #d9d9d9; font-weight: bold; border: 1px solid #000; font-size: 9.5pt; }\n"
        << "  table.sheet td { border: 1px solid #000; }\n"
        << "  td.band { background-color: #f2f2f2; font-weight: bold; font-size: 10.5pt; }\n"
        << "  p.sign { margin-top: 14px; font-weight: bold; }\n"
        << "</style>\n</head>\n<body>\n"
        << "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n  <tr>\n"
        << "    <td class=\"titles\" width=\"40%\">المملكة العربية السعودية<br>وزارة التعليم<br>"
           "{{تنسيق.اسم المدرسة}}</td>\n"
        << "    <td width=\"20%\"></td>\n"
        << "    <td class=\"titles\" width=\"40%\" align=\"left\">العام الدراسي: {{تنسيق.العام الدراسي}}<br>"
           "التاريخ: {{@hijri}} هـ</td>\n"
        << "  </tr>\n</table>\n"
        << "<h2 align=\"center\">" << escaped(s.title) << "</h2>\n"
        << "<table class=\"sheet\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n  <thead>\n"
        << "    <tr><td class=\"band\" colspan=\"" << span << "\">{{NAME.@classesLabel}}: {{NAME.@classes}}";
    if (!plainList)
        out << " &nbsp;&nbsp;&nbsp; " << subjectLine;
    out << " &nbsp;&nbsp;&nbsp; عدد الطلاب: {{NAME.@count}}</td></tr>\n"
        << "    <tr><th>م</th><th>رقم الطالب</th><th>اسم الطالب</th>" << whenMany(QStringLiteral("<th>الفصل</th>"));
    for (const QString& c : listFields + s.columns)
        out << "<th>" << escaped(c) << "</th>";
    out << "</tr>\n  </thead>\n  <tbody>\n{{#NAME}}\n"
        << "    <tr><td align=\"center\">{{@row}}</td><td align=\"center\">{{رقم الطالب}}</td>"
           "<td style=\"padding-right: 6px; white-space: nowrap\">{{اسم الطالب}}</td>"
        << whenMany(QStringLiteral("<td align=\"center\" style=\"white-space: nowrap\">{{@class}}</td>"));
    for (const QString& f : listFields)
        out << "<td align=\"center\" style=\"white-space: nowrap\">{{" << f << "}}</td>";
    for (qsizetype i = 0; i < s.columns.size(); ++i)
        out << "<td></td>";
    out << "</tr>\n{{/NAME}}\n{{^NAME}}\n"
        << "    <tr><td colspan=\"" << span << "\" align=\"center\">لا يوجد طلاب في هذا الفصل</td></tr>\n"
        << "{{/NAME}}\n  </tbody>\n</table>\n";
    // The signatures follow the table: the report layer keeps them on the
    // page of the table's last rows.
    if (plainList)
        out << "<p class=\"sign\">المرشد الطلابي: {{تنسيق.ألمرشد}} &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; "
               "مدير المدرسة: {{تنسيق.المدير}}</p>\n";
    else
        out << "<p class=\"sign\">معلم المادة: .................... &nbsp;&nbsp;&nbsp;&nbsp; "
               "المرشد الطلابي: {{تنسيق.ألمرشد}} &nbsp;&nbsp;&nbsp;&nbsp; مدير المدرسة: {{تنسيق.المدير}}</p>\n";
    out << "</body>\n</html>\n";
    out.flush();
    return html;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        fail(QStringLiteral("usage: zan_mksheets <sheets.tsv> <columns.tsv> <program folder>"));
    const QString sheetsPath = args[1], columnsPath = args[2];
    const QDir programDir(args[3]);

    QHash<QString, QStringList> columnSets;
    for (const auto& [line, fields] : readTable(columnsPath)) {
        if (fields.size() != 2 || fields[0].isEmpty())
            fail(QStringLiteral("%1:%2: expected <key> TAB <headings>").arg(columnsPath).arg(line));
        if (columnSets.contains(fields[0]))
            fail(QStringLiteral("%1:%2: column set %3 given twice").arg(columnsPath).arg(line).arg(fields[0]));
        QStringList headings;
        for (const QString& h : fields[1].split(QLatin1Char('|'), Qt::SkipEmptyParts))
            headings << h.trimmed();
        columnSets.insert(fields[0], headings);
    }

    QList<Sheet> sheets;
    QSet<QString> seen;
    for (const auto& [line, fields] : readTable(sheetsPath)) {
        const QString where = QStringLiteral("%1:%2").arg(sheetsPath).arg(line);
        if (fields.size() != 7)
            fail(where + QStringLiteral(": expected 7 fields, found %1").arg(fields.size()));
        Sheet s{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], {}, line};
        if (!safeName(s.folder) || !safeName(s.file))
            fail(where + QStringLiteral(": folder or file name not allowed"));
        if (s.title.isEmpty())
            fail(where + QStringLiteral(": no title"));
        if (!columnSets.contains(fields[6]))
            fail(where + QStringLiteral(": unknown column set %1").arg(fields[6]));
        s.columns = columnSets.value(fields[6]);
        // The program finds report files without regard to case, so two
        // names that differ only in case would be one file.
        const QString key = (s.folder + QLatin1Char('/') + s.file).toCaseFolded();
        if (seen.contains(key))
            fail(where + QStringLiteral(": %1/%2 given twice").arg(s.folder, s.file));
        seen.insert(key);
        sheets << s;
    }

    for (const Sheet& s : sheets) {
        if (!programDir.mkpath(s.folder))
            fail(QStringLiteral("cannot make the folder %1").arg(programDir.filePath(s.folder)));
        const QString path = programDir.filePath(s.folder + QLatin1Char('/') + s.file + QStringLiteral(".rpt"));
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(render(s).toUtf8()) < 0 || !f.commit())
            fail(QStringLiteral("cannot write %1").arg(path));
    }
    return 0;
}
