// The rebuild of a sample school of 5,000 students in 150 classes, against
// the plain copy of the same rows with SQL (INSERT ... SELECT over an
// ATTACHed ministry database, one transaction per list) in the same run.
//
// Goal: the rebuild under 2 seconds and within 3 times the plain copy.
//
//   bench_rebuild [students] [classes per grade] [runs] [folder]
//
// Both sides write with the same durability (every transaction synced), so on
// a busy disk the figures follow its sync time; a folder on a memory file
// system (/dev/shm) shows the work itself.
//
// The school has 10 grades; 15 classes each make the 150 lists of classes.
#include "core/gradenames.h"
#include "core/rebuild.h"
#include "core/schoolfiles.h"
#include "platform/db/db.h"
#include "sample.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

using zan::db::Value;

class QuietHost : public zan::core::RebuildHost {
public:
    int steps = 0, texts = 0, events = 0;
    void hideRebuildIcon() override {}
    void setToolbarEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override { ++steps; }
    void setProgressText(const QString&) override { ++texts; }
    void processEvents() override { ++events; }
    void message(const QString& text, const QString&) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void releaseSchoolFolder() override {}
    void repointSchoolFolder() override {}
    void endProgram() override {}
};

void exec(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sql: %s\n", err ? err : "?");
        sqlite3_free(err);
        std::exit(1);
    }
}

// The same lists written with plain SQL: template copies, then each list
// filled by one INSERT ... SELECT from the attached ministry database.
double plainCopy(const QString& ministry, const QString& program, const QString& folder,
                 const zan::GradeClassNames& names)
{
    QElapsedTimer t;
    t.start();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const char* f : {"gma", "gma1", "gma2", "gma3", "school"})
        QFile::copy(program + "/" + f + ".mdd", folder + "/" + f + ".mdb");
    QFile::copy(program + "/master.mdd", folder + "/asc.mdb");

    const QString values =
        "?1, numberh, name1||' '||name2||' '||name3||' '||name4, walyalamrnam||' ', silatalgrabh||' ', "
        "tel_n1||' ', MobileNo||' ', tel_n2||' ', gribaltalib||' ', tel_n3||' ', hawihnum1||' ', "
        "coalesce(date3_y||'/'||date3_m||'/'||date3_d, ' '), masdar1||' ', "
        "coalesce(miladh_y||'/'||miladh_m||'/'||miladh_d, ' '), makan||' ', gnsiyah||' ', "
        "CASE halatalgaid WHEN 1 THEN 'مستجد' WHEN 2 THEN 'مرفع' WHEN 3 THEN 'راسب سنة' "
        "WHEN 4 THEN 'راسب سنتين او اكثر' END";
    const QString insert =
        "INSERT OR IGNORE INTO \"NAME\" (\"اسم الفصل\", \"رقم الطالب\", \"اسم الطالب\", \"اسم ولي امر الطالب\", "
        "\"الصله\", \"هاتف المنزل\", \"الجوال\", \"هاتف العمل\", \"اسم قريب للطالب\", \"رقم الهاتف\", "
        "\"رقم هوية ولى امر الطالب\", \"تاريخ هوية امر الطالب\", \"مصدر  الهوية\", \"تاريخ الميلاد\", "
        "\"مكان الميلاد\", \"الجنسية\", \"حالة القيد\") SELECT " + values +
        " FROM m.st_student WHERE all1 = 1000 AND alshobah = 1";
    auto fill = [&](const QString& file, const QString& where, int grade, int cls, const QString& label) {
        QFile::copy(program + "/master.mdd", file);
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        exec(db, "ATTACH DATABASE '" + ministry + "' AS m");
        exec(db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, (insert + where + " ORDER BY m.st_student.rowid").toUtf8().constData(), -1, &st, nullptr);
        const QByteArray l = label.toUtf8();
        sqlite3_bind_text(st, 1, l.constData(), int(l.size()), SQLITE_TRANSIENT);
        if (grade)
            sqlite3_bind_int(st, 2, grade);
        if (cls)
            sqlite3_bind_int(st, 3, cls);
        sqlite3_step(st);
        sqlite3_finalize(st);
        exec(db, "COMMIT");
        sqlite3_close(db);
    };
    for (int g = 1; g <= 50; ++g) {
        const QString grade = names.grade(g);
        if (grade.isEmpty())
            continue;
        for (int c = 1; c <= 20; ++c)
            if (!names.get(g, c).isEmpty())
                fill(folder + "/" + zan::classListFile(grade, names.get(g, c)), " AND alsaf = ?2 AND alfasel = ?3", g, c,
                     grade + " / " + names.get(g, c));
        fill(folder + "/" + zan::gradeListFile(grade), " AND alsaf = ?2", g, 0, grade);
    }
    fill(folder + "/all.mdb", "", 0, 0, QString());
    return t.nsecsElapsed() / 1e9;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int students = argc > 1 ? atoi(argv[1]) : 5000;
    const int classesPerGrade = argc > 2 ? atoi(argv[2]) : 15;
    const int runs = argc > 3 ? atoi(argv[3]) : 5;

    QTemporaryDir dir(argc > 4 ? QString::fromLocal8Bit(argv[4]) + "/bench_rebuild-XXXXXX" : QString());
    const QString program = dir.path() + "/program";
    QDir().mkpath(program);
    for (const char* f : {"master.mdd", "school.mdd", "gma.mdd", "gma1.mdd", "gma2.mdd", "gma3.mdd"})
        QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/") + f, program + "/" + f);

    zan::sample::SchoolOptions school;
    school.key = "A";
    school.grades = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    school.classesPerGrade = classesPerGrade;
    school.totalStudents = students;
    school.staff = 60;
    school.notEnrolled = students / 50;
    const QString ministry = dir.path() + "/maref.mdb";
    zan::sample::writeMinistryDatabase(ministry, school, 1);

    zan::GradeClassNames names;
    zan::CodeLookups lookups;
    {
        auto db = zan::db::Database::open(ministry, zan::db::Database::Mode::ReadOnly);
        zan::readGradeNames(*db->openRecordset("st_sofoof"), names);
        zan::readClassNames(*db->openRecordset("st_fosool"), names);
        for (const auto& r : zan::core::readTable(*db, "tarmeez", {"no1", "no2", "name1"}).rows)
            if (r[0].toInt() == 17)
                lookups.nationalityNames.set(r[1].toInt(), r[2].toText());
    }
    zan::db::Database::release(ministry);
    int classes = 0;
    for (int g = 1; g <= 50; ++g)
        for (int c = 1; c <= 20; ++c)
            classes += !names.grade(g).isEmpty() && !names.get(g, c).isEmpty();

    QList<double> rebuildTimes, plainTimes;
    for (int run = 0; run < runs; ++run) {
        zan::core::RebuildInput in;
        in.ministryDb = ministry;
        in.programFolder = program;
        in.schoolLetter = "a";
        in.counsellorName = "المرشد";
        in.names = &names;
        in.lookups = &lookups;
        QuietHost host;
        QElapsedTimer t;
        t.start();
        zan::core::Rebuild rebuild(in, host);
        const auto result = rebuild.getinf();
        rebuildTimes << t.nsecsElapsed() / 1e9;
        if (!result.ok()) {
            std::fprintf(stderr, "rebuild failed: %s\n", qPrintable(result.failure));
            return 1;
        }
        plainTimes << plainCopy(ministry, program, dir.path() + "/plain", names);
    }
    const double r = median(rebuildTimes), p = median(plainTimes);
    std::printf("students %d, classes %d, runs %d\n", students, classes, runs);
    std::printf("rebuild (median)            %.3f s\n", r);
    std::printf("plain INSERT...SELECT copy  %.3f s\n", p);
    std::printf("ratio                       %.2f (goal: under 2 s and within 3x)\n", r / p);
    return r < 2.0 && r <= 3 * p ? 0 : 2;
}
