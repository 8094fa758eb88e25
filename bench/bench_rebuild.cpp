// The rebuild as the toolbar icon runs it (the main window's confirmation
// answered, its progress bar and caption drawn, offscreen) against the
// fastest plain way to produce the same student rows in the same files, in
// the same run: every list file a copy of the empty template, filled by one
// INSERT ... SELECT over ATTACH, in one transaction per file, from the
// enrolled students staged once in a temporary table (their 17 values
// computed in SQL) and indexed by grade and class.  (A copy of the template
// is faster than making each file with the template's CREATE statements, at
// every size.)  Both sides write with the same durability (journal DELETE,
// synchronous NORMAL: every transaction synced).  The floor's lists are
// checked against the rebuild's, every table, row for row and value for
// value with its type, so that it is the same work.  The floor leaves out
// what the rebuild does beside the lists (the school database's rows, the
// staff register, the counts, the copies of the school's own databases and
// the swap of the folders): a few milliseconds that count against the
// rebuild.
//
// Goal: the rebuild within 1.5x of the floor at 500, 5,000 and 50,000
// students, on a memory disk (/dev/shm) and on the real disk.
//
//   bench_rebuild [--sizes 500,5000,50000] [--folders /dev/shm,/tmp] [--runs 3]
//                 [--classes 15] [--memory N]
//
// --memory N: instead of timing, one rebuild of N students through the main
// window, the sample written by a child process first, and the process's
// peak resident memory printed (getrusage).  With --in DIR the sample is
// written into DIR by a first run alone and rebuilt by the next, so that an
// outside measure (/usr/bin/time -v) of the second run counts the rebuild's
// process and nothing else:
//   bench_rebuild --memory 50000 --in /tmp/m      (writes the sample)
//   /usr/bin/time -v bench_rebuild --memory 50000 --in /tmp/m
//
// The school has 10 grades; 15 classes each make 150 class lists, 10 grade
// lists and all.mdb.  Each figure is the median of the runs.
#include "core/app.h"
#include "core/form123.h"
#include "core/gradenames.h"
#include "core/mune.h"
#include "core/schoolfiles.h"
#include "core/settings.h"
#include "platform/db/db.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "sample.h"
#include "school.h"
#include "sqlite.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using zan::bench::exec;
using zan::bench::prepare;

namespace {

// Answers every box: OK to the rebuild's question, OK to any note.
class Answers : public zan::win::DialogService {
public:
    int asked = 0;
    QStringList messages;
    zan::win::DialogAnswer ask(const zan::win::DialogCall& call) override
    {
        ++asked;
        messages << call.text;
        return zan::win::DialogAnswer{zan::win::vbOK, {}};
    }
};

void bindText(sqlite3_stmt* st, int i, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

const char* const kFields =
    "\"اسم الفصل\", \"رقم الطالب\", \"اسم الطالب\", \"اسم ولي امر الطالب\", \"الصله\", \"هاتف المنزل\", \"الجوال\", "
    "\"هاتف العمل\", \"اسم قريب للطالب\", \"رقم الهاتف\", \"رقم هوية ولى امر الطالب\", \"تاريخ هوية امر الطالب\", "
    "\"مصدر  الهوية\", \"تاريخ الميلاد\", \"مكان الميلاد\", \"الجنسية\", \"حالة القيد\"";

struct School {
    QString program;   // the program folder
    QString ministry;  // its ministry database
    zan::GradeClassNames names;
    QList<QPair<int, QString>> nationalities;  // tarmeez group 17
};

// The fastest plain way to the same lists: stage the enrolled students with
// their 17 values once, then create and fill each file.
double plainCopy(const School& s, const QString& folder)
{
    QElapsedTimer t;
    t.start();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    exec(db, "PRAGMA temp_store = MEMORY");
    exec(db, "ATTACH DATABASE '" + QString(s.ministry).replace('\'', "''") + "' AS m");
    exec(db, "CREATE TEMP TABLE lbl (g INTEGER, c INTEGER, label TEXT, PRIMARY KEY (g, c))");
    exec(db, "CREATE TEMP TABLE nat (code INTEGER PRIMARY KEY, name TEXT)");
    exec(db, "BEGIN");
    sqlite3_stmt* st = prepare(db, "INSERT INTO lbl VALUES (?1, ?2, ?3)");
    for (int g = 1; g <= zan::GradeClassNames::MaxGrade; ++g)
        for (int c = 0; c <= zan::GradeClassNames::MaxClass; ++c)
            if (!s.names.grade(g).isEmpty() && !s.names.get(g, c).isEmpty()) {
                sqlite3_bind_int(st, 1, g);
                sqlite3_bind_int(st, 2, c);
                bindText(st, 3, s.names.grade(g) + " / " + s.names.get(g, c));
                sqlite3_step(st);
                sqlite3_reset(st);
            }
    sqlite3_finalize(st);
    st = prepare(db, "INSERT OR REPLACE INTO nat VALUES (?1, ?2)");
    for (const auto& [code, name] : s.nationalities) {
        sqlite3_bind_int(st, 1, code);
        bindText(st, 2, name + " ");
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    exec(db,
         "CREATE TEMP TABLE s AS SELECT st.rowid AS r, st.alsaf AS g, st.alfasel AS c, lbl.label AS f1, st.numberh AS f2, "
         "st.name1||' '||st.name2||' '||st.name3||' '||st.name4 AS f3, st.walyalamrnam||' ' AS f4, "
         "st.silatalgrabh||' ' AS f5, st.tel_n1||' ' AS f6, st.MobileNo||' ' AS f7, st.tel_n2||' ' AS f8, "
         "st.gribaltalib||' ' AS f9, st.tel_n3||' ' AS f10, st.hawihnum1||' ' AS f11, "
         "coalesce(st.date3_y||'/'||st.date3_m||'/'||st.date3_d, ' ') AS f12, st.masdar1||' ' AS f13, "
         "coalesce(st.miladh_y||'/'||st.miladh_m||'/'||st.miladh_d, ' ') AS f14, st.makan||' ' AS f15, "
         "(SELECT name FROM nat WHERE code = st.gnsiyah) AS f16, "
         "CASE st.halatalgaid WHEN 1 THEN 'مستجد' WHEN 2 THEN 'مرفع' WHEN 3 THEN 'راسب سنة' "
         "WHEN 4 THEN 'راسب سنتين او اكثر' END AS f17 "
         "FROM m.st_student AS st JOIN lbl ON lbl.g = st.alsaf AND lbl.c = st.alfasel "
         "WHERE st.all1 = 1000 AND st.alshobah = 1 ORDER BY st.rowid");
    exec(db, "CREATE INDEX temp.s_gc ON s (g, c, r)");
    exec(db, "CREATE INDEX temp.s_g ON s (g, r)");

    const QString templ = s.program + "/master.mdd";
    const QString values = "f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17";
    auto fill = [&](const QString& file, const QString& where, int g, int c) {
        if (!QFile::copy(templ, file)) {
            std::fprintf(stderr, "copy: %s\n", qPrintable(file));
            std::exit(1);
        }
        exec(db, "ATTACH DATABASE '" + QString(file).replace('\'', "''") + "' AS f");
        exec(db, "PRAGMA f.journal_mode = DELETE");
        exec(db, "PRAGMA f.synchronous = NORMAL");
        exec(db, "BEGIN");
        sqlite3_stmt* ins = prepare(db, QString("INSERT OR IGNORE INTO f.\"NAME\" (") + kFields + ") SELECT " + values
                                            + " FROM s" + where + " ORDER BY r");
        if (g)
            sqlite3_bind_int(ins, 1, g);
        if (c)
            sqlite3_bind_int(ins, 2, c);
        sqlite3_step(ins);
        sqlite3_finalize(ins);
        exec(db, "COMMIT");
        exec(db, "DETACH DATABASE f");
    };
    for (int g = 1; g <= zan::GradeClassNames::MaxGrade; ++g) {
        const QString grade = s.names.grade(g);
        if (grade.isEmpty())
            continue;
        for (int c = 1; c <= 20; ++c)
            if (!s.names.get(g, c).isEmpty())
                fill(folder + "/" + zan::classListFile(grade, s.names.get(g, c)), " WHERE g = ?1 AND c = ?2", g, c);
        fill(folder + "/" + zan::gradeListFile(grade), " WHERE g = ?1", g, 0);
    }
    fill(folder + "/all.mdb", "", 0, 0);
    sqlite3_close(db);
    return t.nsecsElapsed() / 1e9;
}

// Every table of every list of a folder, row for row in table order, each
// value with its type, for the check that both sides made the same lists.
QByteArray listsDigest(const QString& folder, int* files)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList names = QDir(folder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    names.removeAll("asc.mdb");
    for (const char* n : {"school.mdb", "gma.mdb", "gma1.mdb", "gma2.mdb", "gma3.mdb"})
        names.removeAll(n);
    *files = int(names.size());
    for (const QString& n : names) {
        h.addData(n.toUtf8());
        sqlite3* db = nullptr;
        sqlite3_open_v2((folder + "/" + n).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        QStringList tables;
        sqlite3_stmt* q = prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        while (sqlite3_step(q) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        for (const QString& t : std::as_const(tables)) {
            h.addData(t.toUtf8());
            q = prepare(db, "SELECT * FROM \"" + t + "\" ORDER BY rowid");
            const int columns = sqlite3_column_count(q);
            while (sqlite3_step(q) == SQLITE_ROW)
                for (int i = 0; i < columns; ++i)
                    h.addData(zan::bench::typedText(q, i) + '\x1f');
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
    }
    return h.result();
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

zan::sample::SampleOptions options(int students, int classes)
{
    zan::sample::SampleOptions o;
    zan::sample::SchoolOptions& school = o.schools[0];
    school.grades = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    school.classesPerGrade = classes;
    school.totalStudents = students;
    school.staff = 60;
    school.notEnrolled = students / 50;
    school.absenceWeeks = 0;
    school.markPeriods.clear();
    school.ranks = false;
    return o;
}

// A program folder with the templates and the sample school.
School makeSchool(const QString& base, int students, int classes, bool writeSample = true)
{
    School s;
    s.program = base + "/program";
    zan::bench::makeProgramFolder(s.program);
    QDir().mkpath(s.program + "/REPORT");
    if (writeSample) {
        const auto system = zan::sample::writeMinistrySystem(s.program, options(students, classes));
        s.ministry = system.databases.first();
    } else {
        s.ministry = zan::sample::nativeFolderOf(s.program, "C:\\MAAR95\\") + "/maaref.mdb";
    }
    zan::writeSchoolSettings(s.program, "a", zan::SchoolSettings{"no", "المرشد"});
    return s;
}

void readNames(School& s)
{
    auto db = zan::db::Database::open(s.ministry, zan::db::Database::Mode::ReadOnly);
    zan::readGradeNames(*db->openRecordset("st_sofoof"), s.names);
    zan::readClassNames(*db->openRecordset("st_fosool"), s.names);
    auto rs = db->openRecordset("SELECT no2, name1 FROM tarmeez WHERE no1 = 17 ORDER BY rowid");
    for (; !rs->eof(); rs->moveNext())
        s.nationalities << qMakePair(int(rs->field(0).toInt()), rs->field(1).toText());
    db.reset();
    zan::db::Database::release(s.ministry);
}

// The main window on the school, as the start-up leaves it.
zan::mune* openMain(const QString& program)
{
    zan::App::reset();
    zan::win::setProgramFolder(program);
    zan::registerCoreWindows(zan::app());
    zan::Form123* start = zan::app().form123();
    if (!start || !start->handedOver() || !zan::app().mainWindow()) {
        std::fprintf(stderr, "the main window did not open\n");
        std::exit(1);
    }
    zan::mune* main = zan::app().mainWindow();
    main->show();
    QApplication::processEvents();
    return main;
}

double iconRebuild(zan::mune* main, Answers& answers)
{
    answers.messages.clear();
    QElapsedTimer t;
    t.start();
    main->Image11_Click();
    const double s = t.nsecsElapsed() / 1e9;
    if (main->rebuildPending() || answers.messages.size() != 1) {
        std::fprintf(stderr, "the rebuild did not end as it should:\n");
        for (const QString& m : answers.messages)
            std::fprintf(stderr, "  %s\n", qPrintable(m.left(300)));
        std::exit(1);
    }
    return s;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int memory(int students, int classes, const QString& in)
{
    QTemporaryDir dir(QDir::tempPath() + "/bench_rebuild-XXXXXX");
    const QString base = in.isEmpty() ? dir.path() : in;
    if (!in.isEmpty() && !QFileInfo::exists(in + "/program/master.mdd")) {
        // Written by this run alone; the next run with the same --in measures.
        QDir().mkpath(in);
        makeSchool(in, students, classes);
        std::printf("memory: the sample of %d students written in %s; run again to measure\n", students, qPrintable(in));
        return 0;
    }
    if (in.isEmpty()) {
        // The sample is written by a child, so that its memory is not counted.
        const pid_t pid = fork();
        if (pid == 0) {
            makeSchool(base, students, classes);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    School s = makeSchool(base, students, classes, false);
    Answers answers;
    zan::win::setDialogService(&answers);
    zan::mune* main = openMain(s.program);
    const long before = peakKb();
    const double secs = iconRebuild(main, answers);
    std::printf("memory: students %d, classes %d: one rebuild from the icon in %.3f s\n", students, classes * 10, secs);
    std::printf("peak resident memory of the whole program: %.1f MB (%.1f MB before the rebuild)\n", peakKb() / 1024.0,
                before / 1024.0);
    zan::App::reset();
    zan::win::setDialogService(nullptr);
    return 0;
}

QList<int> intList(const QString& s)
{
    QList<int> out;
    for (const QString& p : s.split(',', Qt::SkipEmptyParts))
        out << p.toInt();
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes = {500, 5000, 50000};
    QStringList folders;
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir())
        folders << QStringLiteral("/dev/shm");
    folders << QDir::tempPath();
    int runs = 3, classes = 15, memoryStudents = 0;
    QString in;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--sizes")
            sizes = intList(args[i + 1]);
        else if (args[i] == "--folders")
            folders = args[i + 1].split(',', Qt::SkipEmptyParts);
        else if (args[i] == "--runs")
            runs = qMax(1, args[i + 1].toInt());
        else if (args[i] == "--classes")
            classes = qMax(1, args[i + 1].toInt());
        else if (args[i] == "--memory")
            memoryStudents = args[i + 1].toInt();
        else if (args[i] == "--in")
            in = args[i + 1];
    }
    if (memoryStudents > 0)
        return memory(memoryStudents, classes, in);

    Answers answers;
    zan::win::setDialogService(&answers);
    bool allWithin = true;
    std::printf("%-10s %8s %7s %10s %10s %7s %s\n", "disk", "students", "lists", "rebuild s", "floor s", "ratio",
                "same rows");
    for (const QString& base : folders) {
        for (int students : sizes) {
            QTemporaryDir dir(base + "/bench_rebuild-XXXXXX");
            School s = makeSchool(dir.path(), students, classes);
            readNames(s);
            zan::mune* main = openMain(s.program);
            QList<double> ours, floor;
            for (int run = 0; run < runs; ++run) {
                ours << iconRebuild(main, answers);
                floor << plainCopy(s, dir.path() + "/plain");
            }
            int ourFiles = 0, floorFiles = 0;
            const bool same =
                listsDigest(s.program + "/a", &ourFiles) == listsDigest(dir.path() + "/plain", &floorFiles)
                && ourFiles == floorFiles;
            zan::App::reset();
            const double r = median(ours), f = median(floor);
            allWithin = allWithin && r <= 1.5 * f && same;
            std::printf("%-10s %8d %7d %10.3f %10.3f %7.2f %s\n", qPrintable(base == "/dev/shm" ? "memory" : base),
                        students, ourFiles, r, f, r / f, same ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
    std::printf("rebuild: the main window's icon, median of %d runs; floor: a copy of the template + INSERT...SELECT "
                "over ATTACH, one transaction per file; goal: within 1.5x\n",
                runs);
    zan::win::setDialogService(nullptr);
    return allWithin ? 0 : 2;
}
