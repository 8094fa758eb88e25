// The sample's timetable database (see timetable.h).
#include "timetable.h"

#include "random.h"
#include "sample.h"

#include "platform/db/db.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace zan::sample {

using namespace detail;

namespace {

// 35 periods are five days of kPerDay (7) periods each.
constexpr int kPeriods = 35;
constexpr int kPerDay = 7;
// Its own random stream, apart from every table of the ministry databases.
constexpr quint64 kTimetableStream = 0x7454;

// `table` is TBLNDX ("1" or "2"), `teacher` is the 1-based TECH code, `period` runs from 1 to 35,
// and `cls` and `subject` are SQD and SUBCOD codes as text. "-1/-1" and "-1" mark a stand-by
// period.
struct Lesson {
    QString table;
    int teacher = 0;  // code
    int period = 0;
    QString cls, subject;
};

}  // namespace

QString timetableSchemaSql()
{
    return QStringLiteral(
        "-- The outside timetable program's database: teachers, subjects, classes and lessons.\n"
        "CREATE TABLE TECH (TchCod LONG NOT NULL, TchNam TEXT(50), TCHWEKBAL SHORT DEFAULT 0);\n"
        "CREATE UNIQUE INDEX \"PrimaryKey\" ON TECH (TchCod);\n"
        "CREATE TABLE SDBSBBDD (SUBCOD TEXT(10), SUBNAM TEXT(50));\n"
        "CREATE TABLE SQD (SQDCOD TEXT(10), SQDNAM TEXT(50));\n"
        "CREATE TABLE SDBMNTBC (TBLNDX TEXT(10), TCHCOD LONG, TBLCOL SHORT, SQDCOD TEXT(10), SUBCOD TEXT(10));\n"
        "CREATE INDEX \"teacher\" ON SDBMNTBC (TCHCOD);\n");
}

QString defaultTimetablePath(const QString& programFolder)
{
    // Comes to <programFolder>/drive_c/Program Files/PRT/vbwintbl.mdb.
    return nativeFolderOf(programFolder, QStringLiteral("C:\\Program Files\\PRT\\")) + QStringLiteral("/vbwintbl.mdb");
}

void writeTimetableDatabase(const QString& path, const TimetableOptions& o)
{
    // Every later draw comes from this one stream in a fixed order. Reordering the calls below
    // changes the file a given seed produces.
    Rng r(o.seed, kTimetableStream);
    const int teachers = int(o.teachers.size());
    const int classes = int(o.classes.size());
    const int subjects = int(o.subjects.size());

    // Timetable "1": each teacher's lessons in periods of his own, a class
    // free in that period when there is one, and his stand-by periods.
    QList<Lesson> lessons;
    // Periods stay below 100, so class*100+period is unique for each class and period.
    QSet<qint64> busy;  // class * 100 + period
    QList<int> loads;
    for (int t = 0; t < teachers; ++t) {
        QList<int> periods;
        for (int p = 1; p <= kPeriods; ++p)
            periods << p;
        // After the shuffle, the first `load` periods become lessons and the next standBy periods
        // become stand-by, so a teacher never has two entries in one period of timetable "1".
        r.shuffle(periods);
        // lessonsMax is raised to lessonsMin when it is lower, and the load is capped at 35
        // periods.
        const int load = qMin(kPeriods, r.range(o.lessonsMin, qMax(o.lessonsMin, o.lessonsMax)));
        const int mainSubject = subjects > 0 ? r.below(subjects) : 0;
        const int otherSubject = subjects > 0 ? r.below(subjects) : 0;
        int written = 0;
        for (int i = 0; i < load; ++i) {
            const int period = periods[i];
            int cls = classes > 0 ? r.below(classes) : 0;
            // Starting from a random class, steps to the next class until one is free in this
            // period, trying at most as many steps as there are classes.
            for (int tries = 0; tries < classes && busy.contains(qint64(cls) * 100 + period); ++tries)
                cls = (cls + 1) % qMax(1, classes);
            busy.insert(qint64(cls) * 100 + period);
            const int subject = r.chance(75) ? mainSubject : otherSubject;
            lessons << Lesson{QStringLiteral("1"), t + 1, period, QString::number(cls + 1), QString::number(subject + 1)};
            ++written;
        }
        // Stand-by periods come after the lessons and stop at period 35.
        for (int i = load; i < qMin(kPeriods, load + o.standBy); ++i)
            lessons << Lesson{QStringLiteral("1"), t + 1, periods[i], QStringLiteral("-1/-1"), QStringLiteral("-1")};
        // Only lessons are counted, not stand-by periods. The count becomes the teacher's
        // TCHWEKBAL.
        loads << written;
    }
    // Timetable "2": the same weeks on a day of six periods.
    if (o.second) {
        const int first = int(lessons.size());
        for (int i = 0; i < first; ++i) {
            Lesson l = lessons[i];
            // Drops each day's seventh period. For example, period 14 gives 13%7+1 = 7 and is
            // skipped, while period 15 gives 1 and is kept. Stand-by rows are copied too.
            if ((l.period - 1) % kPerDay + 1 == kPerDay)
                continue;
            l.table = QStringLiteral("2");
            lessons << l;
        }
    }
    // A late correction of the first teacher's week in timetable "1".
    if (o.oddCases && teachers > 0 && classes > 0) {
        // Iterates over a copy because the loop appends to `lessons`. The first class lesson of
        // teacher 1 is repeated in the same period with class = classes − (cls % classes). With 6
        // classes, class 2 becomes 4, while class 6 gives 6 again. The copy lands after the
        // timetable "2" rows.
        for (const Lesson& l : QList<Lesson>(lessons)) {
            if (l.table == QStringLiteral("1") && l.teacher == 1 && l.cls != QStringLiteral("-1/-1")) {
                Lesson again = l;
                again.cls = QString::number(classes - (l.cls.toInt() % classes));
                lessons << again;
                break;
            }
        }
    }

    // On a database error the file is released before rethrowing as a SampleError. On success it
    // is released after the commit.
    try {
        db::Database::buildFromSchema(timetableSchemaSql(), path);
        auto db = db::Database::open(path);
        db::Transaction tr(*db);
        // With oddCases, the last teacher gets no TECH row, but his lessons stay in SDBMNTBC.
        const int inTech = o.oddCases && teachers > 1 ? teachers - 1 : teachers;
        for (int t = 0; t < inTech; ++t) {
            QString name = o.teachers[t];
            if (o.oddCases && t == 1)
                name = name.section(QLatin1Char(' '), 0, 2);  // no family name
            if (o.oddCases && t == 2)
                name = QStringLiteral("  ") + name + QStringLiteral(" ");
            // loads[t] is indexed by the same t, so each TECH row carries that teacher's lesson
            // count.
            db->execute(QStringLiteral("INSERT INTO TECH (TchCod, TchNam, TCHWEKBAL) VALUES (?1, ?2, ?3)"),
                        {t + 1, name, loads[t]});
        }
        for (int s = 0; s < subjects; ++s)
            db->execute(QStringLiteral("INSERT INTO SDBSBBDD (SUBCOD, SUBNAM) VALUES (?1, ?2)"),
                        {QString::number(s + 1), o.subjects[s]});
        for (int c = 0; c < classes; ++c)
            db->execute(QStringLiteral("INSERT INTO SQD (SQDCOD, SQDNAM) VALUES (?1, ?2)"),
                        {QString::number(c + 1), o.classes[c]});
        for (const Lesson& l : lessons)
            db->execute(QStringLiteral("INSERT INTO SDBMNTBC (TBLNDX, TCHCOD, TBLCOL, SQDCOD, SUBCOD) "
                                       "VALUES (?1, ?2, ?3, ?4, ?5)"),
                        {l.table, l.teacher, l.period, l.cls, l.subject});
        tr.commit();
    } catch (const db::Error& e) {
        db::Database::release(path);
        throw SampleError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
    }
    db::Database::release(path);
}

// Teacher codes in the timetable follow the order of rows returned here, so TECH code n is the
// n-th teacher found.
TimetableOptions timetableOf(const QString& ministryDbPath, quint64 seed)
{
    TimetableOptions o;
    o.seed = seed;
    auto m = FixtureDb::open(ministryDbPath);
    // Teachers (jobs 1, 2, 3, 4, 6) the register counts, in ministry order.
    for (const QVariantList& row :
         m->rows(QStringLiteral("SELECT name1, name2, name3, name4 FROM em_empolyee "
                                "WHERE CAST(malak AS INTEGER) IN (1, 2) AND CAST(sefah AS INTEGER) IN (1, 2, 3, 4, 6) "
                                "ORDER BY rowid"))) {
        QStringList parts;
        for (const QVariant& v : row)
            parts << v.toString();
        o.teachers << parts.join(QLatin1Char(' '));
    }
    // Classes are ordered by grade and then by class sequence. Rows with a missing grade or class
    // name are left out. SQD codes 1..n follow this order.
    for (const QVariantList& row :
         m->rows(QStringLiteral("SELECT s.safname, f.faslname FROM st_fosool f JOIN st_sofoof s ON s.alsaf = f.alsaf "
                                "WHERE s.safname IS NOT NULL AND f.faslname IS NOT NULL "
                                "ORDER BY f.alsaf, f.mosalsalf")))
        o.classes << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString();
    // Each subject name appears once, ordered by its lowest maddano and then by its first rowid.
    for (const QVariantList& row :
         m->rows(QStringLiteral("SELECT maddaname FROM mw_mawaddata WHERE maddaname IS NOT NULL "
                                "GROUP BY maddaname ORDER BY MIN(maddano), MIN(rowid)")))
        o.subjects << row.value(0).toString();
    return o;
}

}  // namespace zan::sample
