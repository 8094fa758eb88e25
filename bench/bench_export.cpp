// The student list export of a whole school to Word, against a plain writer
// of the same document.xml in the same run.
//
//   bench_export [students] [grades] [runs] [--keep <file.docx>]
//
// Each side is timed on the wall and in processor time of the one thread it
// runs on; the goal is judged on the latter, which holds on a machine that
// other work shares.
//
// A sample school of `students` students in `grades` grades (5 classes each)
// is rebuilt once; then all.mdb, the whole school, is exported as the list
// export builds it: five columns (running number, student number, name,
// birth date, nationality), 41 students a sheet in portrait, through the
// Word sheet model and the Word layer, into a .docx in memory.
//
// The floor is the fastest plain way to the same bytes: the same rows read
// with the SQLite API and document.xml written by appending strings, the
// pieces that do not depend on the rows (each sheet's header, each table's
// properties and grid, the heading row) taken from our own document before
// the clock starts, so that the floor does no layout at all; then the same
// parts zipped the same way.  The bench checks that both document.xml are
// the same bytes, so the floor is the same document and not a smaller one.
//
// Goal: ours within 1.5 times the floor.
#include "core/gradenames.h"
#include "core/output/fieldlist.h"
#include "core/output/wordsheet.h"
#include "core/rebuild.h"
#include "core/schoolfiles.h"
#include "platform/db/db.h"
#include "platform/word/layout.h"
#include "sample.h"
#include "school.h"
#include "timing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using namespace zan;

const QStringList Columns{QStringLiteral("تسلسل"), QStringLiteral("رقم الطالب"), QStringLiteral("اسم الطالب"),
                          QStringLiteral("تاريخ الميلاد"), QStringLiteral("الجنسية")};
constexpr int RowsPerSheet = 41;

output::SheetHeader header()
{
    output::SheetHeader h;
    h.logoPath = QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif");
    h.schoolName = QStringLiteral("مدرسة الملك عبدالعزيز الابتدائية");
    h.title = QStringLiteral("سجل متابعة تلاميذ الصف");
    h.suffix = QStringLiteral(" المدرسة / الجميع فى ورقة واحدة");
    h.titleWidth = 110;
    return h;
}

// Ours: the export as the window runs it, from the recordset to the bytes.
QByteArray ours(const QString& list)
{
    auto d = db::Database::open(list, db::Database::Mode::ReadOnly);
    auto rs = d->openRecordset(QStringLiteral("NAME"));
    QStringList fieldNames;
    for (int i = 0; i < rs->fieldCount(); ++i)
        fieldNames << rs->fieldName(i);
    output::WordSheet::Layout layout;
    layout.header = header();
    for (const QString& c : Columns)
        layout.headings << output::FieldHeading(c);
    layout.rowsPerSheet = RowsPerSheet;
    output::NoProgress progress;
    output::WordSheet sheet(layout, progress);
    sheet.begin(rs->recordCount());
    const output::RecordCellReader reader(Columns, fieldNames, *rs);
    int q = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        sheet.addRecord(reader.cells(*rs, ++q));
    // The end of the export less showing it: the last table finished, the
    // package made (showing writes these bytes to a file).
    word::Table last = sheet.table();
    output::FinishWordTable(last);
    QByteArray bytes = sheet.document().toDocx();
    rs.reset();
    d.reset();
    db::Database::release(list);
    return bytes;
}

// The parts of a package, by name.
QList<std::pair<QByteArray, QByteArray>> unzip(const QByteArray& bytes)
{
    QList<std::pair<QByteArray, QByteArray>> out;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    for (zip_int64_t i = 0; za && i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.append({QByteArray(st.name), data});
    }
    if (za)
        zip_close(za);
    zip_error_fini(&err);
    return out;
}

QByteArray zipParts(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    zip_source_keep(out);
    for (const auto& [name, data] : parts)
        zip_file_add(za, name.constData(), zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_ENC_UTF_8);
    zip_close(za);
    zip_stat_t st;
    zip_source_open(out);
    zip_source_stat(out, &st);
    QByteArray bytes(qsizetype(st.size), '\0');
    zip_source_read(out, bytes.data(), st.size);
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&err);
    return bytes;
}

// What the plain writer takes from our document before the clock starts:
// the text before the first row of each table (the sheet's header and the
// table up to its heading row), the cell widths of each table and the size
// of its text (in half points: a sheet too wide or too tall for its page at
// 12 points is written smaller).
struct Fixed {
    QList<QByteArray> sheetStarts;
    QList<QList<QByteArray>> cellWidths;
    QList<QByteArray> sizes;
    QByteArray rowStart;  // a record's row up to its first cell
    QByteArray tail;      // after the last table
};

Fixed fixedPieces(const QByteArray& xml)
{
    Fixed f;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype tbl = xml.indexOf("<w:tbl>", pos);
        if (tbl < 0)
            break;
        // up to the end of the heading row
        const qsizetype firstRowEnd = xml.indexOf("</w:tr>", tbl) + 7;
        f.sheetStarts << xml.mid(pos, firstRowEnd - pos);
        if (f.rowStart.isEmpty())
            f.rowStart = xml.mid(firstRowEnd, xml.indexOf("<w:tc>", firstRowEnd) - firstRowEnd);
        QList<QByteArray> widths;
        const qsizetype gridEnd = xml.indexOf("</w:tblGrid>", tbl);
        for (qsizetype g = xml.indexOf("<w:gridCol w:w=\"", tbl); g >= 0 && g < gridEnd;
             g = xml.indexOf("<w:gridCol w:w=\"", g + 1)) {
            const qsizetype s = g + 16;
            widths << xml.mid(s, xml.indexOf('"', s) - s);
        }
        f.cellWidths << widths;
        const qsizetype size = xml.indexOf("<w:szCs w:val=\"", gridEnd) + 15;
        f.sizes << xml.mid(size, xml.indexOf('"', size) - size);
        pos = xml.indexOf("</w:tbl>", tbl) + 8;
    }
    f.tail = xml.mid(pos);
    return f;
}

void appendEscaped(QByteArray& out, const QByteArray& s)
{
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
}

bool arabic(const QByteArray& utf8)
{
    // Arabic letters are two-byte sequences starting 0xD8..0xDB.
    for (char c : utf8)
        if (uchar(c) >= 0xD8 && uchar(c) <= 0xDB)
            return true;
    return false;
}

// The plain writer: rows read with SQLite, document.xml appended as text.
QByteArray plain(const QString& list, const Fixed& f, const QList<std::pair<QByteArray, QByteArray>>& otherParts,
                 QByteArray* documentXml)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(list.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"رقم الطالب\", \"اسم الطالب\", \"تاريخ الميلاد\", \"الجنسية\" FROM \"NAME\" ORDER BY rowid",
                       -1, &st, nullptr);
    QByteArray xml;
    xml.reserve(f.sheetStarts.size() * 40000);
    int q = 0, sheet = -1;
    // A cell's paragraph and run properties at the sheet's size.
    QByteArray paragraphStart, arabicRun, latinRun;
    auto sizeSheet = [&](const QByteArray& size) {
        const QByteArray sz = "<w:sz w:val=\"" + size + "\"/><w:szCs w:val=\"" + size + "\"/>";
        paragraphStart = "\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:bidi/><w:rPr><w:b/><w:bCs/>" + sz
                         + "<w:rtl/></w:rPr></w:pPr>";
        arabicRun = "<w:r><w:rPr><w:b/><w:bCs/>" + sz + "<w:rtl/></w:rPr><w:t xml:space=\"preserve\">";
        latinRun = "<w:r><w:rPr><w:b/><w:bCs/>" + sz + "</w:rPr><w:t xml:space=\"preserve\">";
    };
    auto cell = [&](const QByteArray& width, const QByteArray& text) {
        xml += "<w:tc><w:tcPr><w:tcW w:w=\"";
        xml += width;
        xml += paragraphStart;
        if (!text.isEmpty()) {
            xml += arabic(text) ? arabicRun : latinRun;
            appendEscaped(xml, text);
            xml += "</w:t></w:r>";
        }
        xml += "</w:p></w:tc>";
    };
    auto column = [&](int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        const QByteArray v(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, i));
        return v == " " ? QByteArray() : v;
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (q % RowsPerSheet == 0) {
            if (sheet >= 0)
                xml += "</w:tbl>";
            xml += f.sheetStarts[++sheet];
            sizeSheet(f.sizes[sheet]);
        }
        const QList<QByteArray>& w = f.cellWidths[sheet];
        ++q;
        xml += f.rowStart;
        cell(w[0], QByteArray::number(q));
        cell(w[1], column(0));
        cell(w[2], column(1));
        QByteArray date = column(2);
        date = output::DayMonthYear(QString::fromUtf8(date)).toUtf8();
        cell(w[3], date);
        cell(w[4], column(3));
        xml += "</w:tr>";
    }
    xml += "</w:tbl>";
    xml += f.tail;
    sqlite3_finalize(st);
    sqlite3_close(db);
    QList<std::pair<QByteArray, QByteArray>> parts = otherParts;
    for (auto& [name, data] : parts)
        if (name == "word/document.xml")
            data = xml;
    if (documentXml)
        *documentXml = xml;
    return zipParts(parts);
}

// Both sides run on this one thread: its processor time, unlike the time on
// the wall, does not grow when other work shares the machine.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString keep = zan::bench::takeOption(args, QStringLiteral("--keep"));
    const int students = args.size() > 0 ? args[0].toInt() : 5000;
    const int grades = args.size() > 1 ? args[1].toInt() : 10;
    const int runs = args.size() > 2 ? args[2].toInt() : 5;

    QTemporaryDir dir;
    const QString program = dir.path() + "/program";
    bench::makeProgramFolder(program);
    sample::SchoolOptions school;
    school.key = "A";
    school.grades.clear();
    for (int g = 1; g <= grades; ++g)
        school.grades << g;
    school.classesPerGrade = 5;
    school.totalStudents = students;
    const QString ministry = dir.path() + "/maref.mdb";
    sample::writeMinistryDatabase(ministry, school, 1);

    GradeClassNames names;
    CodeLookups lookups;
    bench::readSchoolNames(ministry, names);
    {
        auto db = db::Database::open(ministry, db::Database::Mode::ReadOnly);
        for (const auto& r : core::readTable(*db, "tarmeez", {"no1", "no2", "name1"}).rows)
            if (r[0].toInt() == 17)
                lookups.nationalityNames.set(r[1].toInt(), r[2].toText());
    }
    db::Database::release(ministry);
    if (!bench::rebuildSchool(ministry, program, names, lookups, "المرشد"))
        return 1;
    const QString list = program + "/a/all.mdb";

    // The pieces the floor takes as given, from one export of ours.
    const QByteArray first = ours(list);
    const auto parts = unzip(first);
    QByteArray ourXml;
    for (const auto& [name, data] : parts)
        if (name == "word/document.xml")
            ourXml = data;
    const Fixed fixed = fixedPieces(ourXml);
    QByteArray plainXml;
    plain(list, fixed, parts, &plainXml);
    if (plainXml != ourXml) {
        qsizetype i = 0;
        while (i < plainXml.size() && i < ourXml.size() && plainXml[i] == ourXml[i])
            ++i;
        std::fprintf(stderr, "the plain writer's document.xml differs at byte %lld:\nours:  %s\nplain: %s\n",
                     qlonglong(i), ourXml.mid(std::max<qsizetype>(0, i - 80), 240).constData(),
                     plainXml.mid(std::max<qsizetype>(0, i - 80), 240).constData());
        return 1;
    }
    if (!keep.isEmpty()) {
        QFile out(keep);
        if (out.open(QIODevice::WriteOnly))
            out.write(first);
    }

    QList<double> ourTimes, plainTimes, ourCpu, plainCpu;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        double c = bench::cpuSeconds();
        const QByteArray a = ours(list);
        ourTimes << t.nsecsElapsed() / 1e9;
        ourCpu << bench::cpuSeconds() - c;
        t.restart();
        c = bench::cpuSeconds();
        const QByteArray b = plain(list, fixed, parts, nullptr);
        plainTimes << t.nsecsElapsed() / 1e9;
        plainCpu << bench::cpuSeconds() - c;
        if (a.isEmpty() || b.isEmpty())
            return 1;
    }
    const double o = median(ourTimes), p = median(plainTimes);
    const double oc = median(ourCpu), pc = median(plainCpu);
    std::printf("students %d in %d grades (all.mdb), %d columns, %d a sheet: %lld sheets, document.xml %lld bytes, runs %d\n",
                students, grades, int(Columns.size()), RowsPerSheet, qlonglong(fixed.sheetStarts.size()),
                qlonglong(ourXml.size()), runs);
    std::printf("                                               wall (median)  processor (median)\n");
    std::printf("ours: export through the sheet model           %.3f s        %.3f s\n", o, oc);
    std::printf("floor: plain writer of the same document.xml   %.3f s        %.3f s\n", p, pc);
    std::printf("ratio                                          %.2f           %.2f (goal: within 1.5x)\n", o / p,
                oc / pc);
    return oc <= 1.5 * pc ? 0 : 2;
}
