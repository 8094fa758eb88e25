// The full class follow-up form as the user waits for it: the skill entry
// window's Word button (Command11) pressed on a rebuilt sample school, from
// the press to the .docx written and the window back with its lists (the
// desktop's opening recorded, not done), for the whole grade ("الكل") and
// for one class, against a floor in the same run on the same rows:
//
//  - ours: the press: the names and marks read from the student list and
//    the ministry database, the form built with each row's place on its page
//    counted for the page breaks, the .docx written into the documents
//    folder, the window's lists reloaded;
//  - the builder alone: the same form built from the rows ours read, with
//    its paging (what bench_followup measures), and its .docx made;
//  - the floor: the same students, marks, subjects and header texts read
//    with plain SQL (raw SQLite, statements prepared once), the same form
//    built from rows already paged (the sheet ends ours found, nothing
//    measured: the floor of bench_followup) and its .docx written the same
//    way.  Its document.xml must come out the same as ours, byte for byte.
//
// Figures are wall-clock seconds, best of a few runs (median and worst
// beside, for a computer shared with other work), with the processor time
// of the best run.  The goals: the whole grade under 1 s, a class of 40
// under 0.15 s.
//
//   bench_followup_window [--keep folder] [students] [runs]   (default 5000 5)
//
// --keep writes each case's document.xml (of the press) into the folder, to
// compare the documents of two builds byte for byte.
//
// The whole grade is the first grade of the sample with six classes a grade
// (834 students of the 5,000); the class is the first class of the sample
// with twenty (42 students).
#include "core/app.h"
#include "core/controls.h"
#include "core/output/wordsheet.h"
#include "platform/db/db.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "platform/word/docx.h"
#include "platform/word/progress.h"
#include "platform/word/word.h"
#include "sample.h"
#include "school.h"
#include "skills/Form2.h"
#include "skills/followup.h"
#include "skills/mharattable.h"
#include "skills/windows.h"
#include "sqlite.h"
#include "timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace zan;
using namespace zan::skills;
using zan::bench::prepare;

namespace {

constexpr int Term = 1, Period = 1;

// A timed run: its wall-clock and processor seconds.
struct Time {
    double wall = 0, cpu = 0;
};

Time timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    const double c = bench::cpuSeconds();
    t.start();
    work();
    return {double(t.nsecsElapsed()) / 1e9, bench::cpuSeconds() - c};
}

// The best, median and worst wall-clock time of the runs, and the
// processor time of the best.
struct Spread {
    double best = 0, median = 0, worst = 0, cpu = 0;
};

Spread spread(QList<Time> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Time& a, const Time& b) { return a.wall < b.wall; });
    return {runs.front().wall, runs[runs.size() / 2].wall, runs.back().wall, runs.front().cpu};
}

// ---------------------------------------------------------------- the floor's reads

QString text(sqlite3_stmt* st, int i)
{
    const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(st, i));
    return p ? QString::fromUtf16(p, sqlite3_column_bytes16(st, i) / 2) : QString();
}

db::Value value(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return db::Value(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return db::Value(sqlite3_column_double(st, i));
    case SQLITE_NULL:
        return db::Value();
    default:
        return db::Value(text(st, i));
    }
}

// What the form is written from, read with plain SQL.
struct PlainRead {
    FollowUpHeading heading;
    QList<FollowUpSubject> subjects;
    QList<FollowUpStudent> students;
    int total = 0;
};

class PlainReader {
public:
    PlainReader(const QString& ministry, const QString& list)
    {
        sqlite3_open_v2(QFile::encodeName(ministry).constData(), &m_ministry, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open_v2(QFile::encodeName(list).constData(), &m_list, SQLITE_OPEN_READONLY, nullptr);
        m_names = prepare(m_list, "SELECT \"رقم الطالب\", \"اسم الطالب\" FROM \"NAME\" ORDER BY rowid");
        m_marks = prepare(m_ministry,
                          "SELECT madnum, mhnum FROM st_mrk_mharat WHERE numberh = ?1 AND fderasi = ?2 "
                          "AND ffatrah = ?3 AND good1 = 2 ORDER BY rowid");
        m_count = prepare(m_ministry,
                          "SELECT count(*) FROM st_mrk_mharat WHERE fderasi = ?1 AND ffatrah = ?2 AND good1 = 2 "
                          "AND numberh IN (SELECT numberh FROM st_STUDENT WHERE alsaf = ?3)");
        m_subjects = prepare(m_ministry, "SELECT maddano, maddaname FROM mw_mawaddata WHERE alsaf = ?1 ORDER BY rowid");
        m_school = prepare(m_ministry, "SELECT schoolname FROM sch_school1 ORDER BY rowid LIMIT 1");
        m_manager = prepare(m_ministry, "SELECT manager FROM sch_start1 ORDER BY rowid LIMIT 1");
    }
    ~PlainReader()
    {
        for (sqlite3_stmt* st : {m_names, m_marks, m_count, m_subjects, m_school, m_manager})
            sqlite3_finalize(st);
        sqlite3_close(m_list);
        sqlite3_close(m_ministry);
    }
    PlainReader(const PlainReader&) = delete;
    PlainReader& operator=(const PlainReader&) = delete;

    PlainRead read(int grade) const
    {
        PlainRead r;
        r.heading.term = Term;
        r.heading.period = Period;
        r.heading.schoolName = first(m_school);
        r.heading.manager = first(m_manager);
        sqlite3_bind_int(m_subjects, 1, grade);
        while (sqlite3_step(m_subjects) == SQLITE_ROW)
            r.subjects.append({text(m_subjects, 1), sqlite3_column_double(m_subjects, 0)});
        sqlite3_reset(m_subjects);
        sqlite3_bind_int(m_count, 1, Term);
        sqlite3_bind_int(m_count, 2, Period);
        sqlite3_bind_int(m_count, 3, grade);
        if (sqlite3_step(m_count) == SQLITE_ROW)
            r.total = sqlite3_column_int(m_count, 0);
        sqlite3_reset(m_count);
        sqlite3_bind_int(m_marks, 2, Term);
        sqlite3_bind_int(m_marks, 3, Period);
        // The students in the list's order (by name), each name with the
        // number of its first row.
        QHash<QString, QString> numbers;
        while (sqlite3_step(m_names) == SQLITE_ROW) {
            const QString name = text(m_names, 1);
            if (!numbers.contains(name.trimmed()))
                numbers.insert(name.trimmed(), text(m_names, 0));
            r.students.append({name, {}, {}});
        }
        sqlite3_reset(m_names);
        std::stable_sort(r.students.begin(), r.students.end(),
                         [](const FollowUpStudent& a, const FollowUpStudent& b) { return ListBox::lessThan(a.name, b.name); });
        for (FollowUpStudent& s : r.students) {
            s.number = numbers.value(s.name.trimmed());
            const QByteArray number = s.number.trimmed().toUtf8();
            sqlite3_bind_text(m_marks, 1, number.constData(), int(number.size()), SQLITE_STATIC);
            while (sqlite3_step(m_marks) == SQLITE_ROW)
                s.marks.append({value(m_marks, 0), value(m_marks, 1)});
            sqlite3_reset(m_marks);
        }
        return r;
    }

private:
    static QString first(sqlite3_stmt* st)
    {
        QString s;
        if (sqlite3_step(st) == SQLITE_ROW)
            s = text(st, 0);
        sqlite3_reset(st);
        return s;
    }

    sqlite3* m_ministry = nullptr;
    sqlite3* m_list = nullptr;
    sqlite3_stmt* m_names = nullptr;
    sqlite3_stmt* m_marks = nullptr;
    sqlite3_stmt* m_count = nullptr;
    sqlite3_stmt* m_subjects = nullptr;
    sqlite3_stmt* m_school = nullptr;
    sqlite3_stmt* m_manager = nullptr;
};

// ---------------------------------------------------------------- one case

struct Case {
    QString label;
    QString classText;  // of the class box
    double goal = 0;    // seconds
};

void emptyFolder(const QString& folder)
{
    QDir d(folder);
    for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(d.filePath(f));
}

// Presses the button `runs` times on the class and measures the floor on
// the same rows; false when the two documents differ or the press did not
// make its document.
bool measure(Form2* w, const Case& c, const QString& ministry, const MharatTable& mharat, const QString& docs,
             const QString& floorDocs, const QStringList& opened, int runs, const QString& keep)
{
    const int index = w->Combo2->findText(c.classText);
    if (index < 0 || !w->Combo2->setListIndex(index)) {
        std::fprintf(stderr, "no class %s in the class box\n", qPrintable(c.classText));
        return false;
    }
    const int grade = w->gradeNumber();
    const QString list = win::nativePath(w->studentListPath());
    const int rowsPerSheet = output::RowsPerSheet(w->Text18->text()).value_or(38);

    // The press.
    QList<Time> pressTimes;
    QByteArray oursXml;
    QList<int> sheetEnds;
    int sheets = 0;
    for (int run = 0; run < runs; ++run) {
        const qsizetype before = opened.size();
        pressTimes << timed([&] { w->Command11->click(); });
        if (opened.size() != before + 1 || !w->followUp()) {
            std::fprintf(stderr, "%s: the press made no document\n", qPrintable(c.label));
            return false;
        }
        oursXml = word::docx::documentXml(w->followUp()->document()->data());
        sheetEnds = w->followUp()->sheetEnds();
        sheets = w->followUp()->sheets();
        emptyFolder(docs);
    }

    // The floor, and the builder alone on the rows the floor read (the
    // same rows as the press's, when the documents agree).
    word::NoProgress quiet;
    PlainReader reader(ministry, list);
    QList<Time> readTimes, floorTimes, builderTimes;
    QByteArray floorXml;
    PlainRead read;
    for (int run = 0; run < runs; ++run) {
        floorTimes << timed([&] {
            readTimes << timed([&] { read = reader.read(grade); });
            read.heading.gradeText = w->Combo1->Text();
            read.heading.classText = c.classText;
            read.heading.logoFile = output::LogoFile();
            FollowUpExport e(read.heading, mharat, grade, read.subjects, quiet);
            e.setPaged(sheetEnds);
            e.print_no_trteb(read.students, read.total, rowsPerSheet);
            const QByteArray docx = e.document()->toDocx();
            QString taken, reason;
            const auto nameFor = [&](int n) {
                return QDir(floorDocs).filePath(QStringLiteral("floor %1.docx").arg(n));
            };
            if (!win::writeNewFile(nameFor, 10, docx, &taken, &reason))
                std::fprintf(stderr, "the floor's document was not written: %s\n", qPrintable(reason));
            floorXml = word::docx::documentXml(e.document()->data());
        });
        emptyFolder(floorDocs);
        builderTimes << timed([&] {
            FollowUpExport e(read.heading, mharat, grade, read.subjects, quiet);
            e.print_no_trteb(read.students, read.total, rowsPerSheet);
            e.document()->toDocx();
        });
    }

    int rows = 0, withRows = 0;
    {
        FollowUpExport e(read.heading, mharat, grade, read.subjects, quiet);
        for (const FollowUpStudent& s : read.students) {
            rows += e.rowsToWrite(s);
            withRows += e.rowsToWrite(s) > 0 ? 1 : 0;
        }
    }
    const bool same = oursXml == floorXml;
    if (!keep.isEmpty()) {
        QFile out(QDir(keep).filePath(c.label + QStringLiteral(".document.xml")));
        if (!out.open(QIODevice::WriteOnly) || out.write(oursXml) != oursXml.size())
            std::fprintf(stderr, "%s not written\n", qPrintable(out.fileName()));
    }
    const Spread press = spread(pressTimes), floor = spread(floorTimes), reads = spread(readTimes),
                 builder = spread(builderTimes);
    std::printf("\n%s: %lld students (%d with rows), %d rows, %d sheets, grade total %d; document.xml %lld bytes, "
                "the floor's %s\n",
                qPrintable(c.label), qlonglong(read.students.size()), withRows, rows, sheets, read.total,
                qlonglong(oursXml.size()), same ? "the same byte for byte" : "DIFFERS");
    const QByteArray head = "seconds, " + QByteArray::number(runs) + " runs";
    std::printf("  %-52s %8s %8s %8s %8s\n", head.constData(), "best", "median", "worst", "cpu");
    auto line = [](const char* what, const Spread& s) {
        std::printf("  %-52s %8.3f %8.3f %8.3f %8.3f\n", what, s.best, s.median, s.worst, s.cpu);
    };
    line("ours: the press, to the .docx written, window back", press);
    line("  the builder alone on the same rows (paging counted)", builder);
    line("floor: plain SQL reads, paged builder, .docx written", floor);
    line("  of which the plain SQL reads", reads);
    std::printf("  ratio ours / floor %.2f; goal: under %.2f s: %s\n", press.best / floor.best, c.goal,
                press.best < c.goal ? "met" : "NOT met");
    return same;
}

// A sample school of `students` with `classes` classes a grade, rebuilt,
// and the skill entry window on it; the cases measured on its first grade.
bool onSchool(const QString& base, int students, int classes, const QList<Case>& cases, int runs,
              const QString& keep)
{
    const QString program = base + QStringLiteral("/program");
    bench::makeProgramFolder(program);
    QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif"), program + QStringLiteral("/sh.gif"));
    const sample::MinistrySystem system =
        sample::writeMinistrySystem(program, sample::SampleOptions::standard(0, students, classes));
    const QString ministry = system.databases.value(0);
    GradeClassNames names;
    CodeLookups lookups;
    bench::readSchoolNames(ministry, names);
    if (!bench::rebuildSchool(ministry, program, names, lookups, QStringLiteral("المرشد")))
        return false;

    // The program on it, the desktop recorded, no question expected.
    bench::Silent silent;
    win::setDialogService(&silent);
    App::reset();
    win::setProgramFolder(program);
    registerCoreWindows(app());
    skills::registerWindows(app());
    app().appSettings.ministryDbPath = ministry;
    app().appSettings.schoolLetter = QStringLiteral("a");
    app().gradeClassNames = names;
    const QString docs = base + QStringLiteral("/documents");
    const QString floorDocs = base + QStringLiteral("/floor");
    QDir().mkpath(docs);
    QDir().mkpath(floorDocs);
    win::setDocumentsFolder(docs);
    QStringList opened;
    win::setShellOpenHook([&](const QUrl& url) {
        opened << url.toLocalFile();
        return win::ShellResult{true, {}};
    });

    bool ok = false;
    if (auto* w = qobject_cast<Form2*>(app().showWindow(QStringLiteral("Form2")))) {
        w->Combo3->setListIndex(Term - 1);
        w->Combo4->setListIndex(Period - 1);
        // The skills, as the window read them at its load.
        MharatTable mharat;
        {
            auto db = db::Database::open(ministry, db::Database::Mode::ReadOnly);
            mharat.load(*db->openRecordset(QStringLiteral("mad_mhar")));
        }
        std::printf("\nsample school of %d students, %d classes a grade; grade %s, term %d period %d\n", students,
                    classes, qPrintable(w->Combo1->Text()), Term, Period);
        ok = true;
        for (Case c : cases) {
            if (c.classText.isEmpty())
                c.classText = w->Combo2->List(0);
            ok = measure(w, c, ministry, mharat, docs, floorDocs, opened, runs, keep) && ok;
        }
    } else {
        std::fprintf(stderr, "the skill entry window did not open\n");
    }
    App::reset();
    win::setShellOpenHook({});
    win::setDocumentsFolder({});
    win::setDialogService(nullptr);
    return ok && silent.messages == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QStringList args = qapp.arguments().mid(1);
    const QString keep = bench::takeOption(args, QStringLiteral("--keep"));
    if (!keep.isEmpty())
        QDir().mkpath(keep);
    const int students = args.size() > 0 ? args[0].toInt() : 5000;
    const int runs = std::max(1, args.size() > 1 ? args[1].toInt() : 5);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("full class follow-up form from the skill entry window's Word button\n");
    // Six classes a grade: the grade of 834 students of the 5,000; twenty
    // (the most the rebuild lists): classes of 41 and 42.
    const bool grade = onSchool(dir.filePath(QStringLiteral("six")), students, 6,
                                {{QStringLiteral("whole grade"), Form2::WholeGrade, 1.0}}, runs, keep);
    const bool cls = onSchool(dir.filePath(QStringLiteral("twenty")), students, 20,
                              {{QStringLiteral("one class"), QString(), 0.15}}, runs, keep);
    return grade && cls ? 0 : 1;
}
