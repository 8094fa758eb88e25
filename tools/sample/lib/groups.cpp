// The sample school's student groups: what a school that has used the
// program for a while keeps in its school folder, gma1.mdb (exam
// committees), gma2.mdb (guidance groups) and gma3.mdb (societies).  The
// rebuild of the working databases carries these files over, so a school
// staged with them shows its groups as soon as its lists are built.
//
// The members are the enrolled students as the rebuild will list them: the
// full name of four parts, the class as "<grade>-<class>" by the ministry's
// names, classes 1 to 20 of the grades that have classes.  Supervisors are
// the school's teachers (the counsellor for guidance).
//
// Each kind has one group without members.  In exam committees and
// societies a student is in one group at the most; in guidance a few
// students are in two groups.
#include "content.h"
#include "random.h"
#include "sample.h"

#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace zan::sample {

namespace detail {
extern const char* const kGma1Sql;
extern const char* const kGma2Sql;
extern const char* const kGma3Sql;
}  // namespace detail

using namespace detail;

namespace {

struct Member {
    QString name;
    QString cls;  // "<grade>-<class>"
    int grade = 0;
};

struct SampleGroup {
    QString name, location, supervisor;
    QList<int> members;  // indexes into the students
};

QString joined(const QList<QVariant>& row, int from)
{
    QStringList parts;
    for (int i = from; i < from + 4; ++i) {
        if (row.value(i).isNull())
            return {};
        parts << row.value(i).toString();
    }
    return parts.join(QLatin1Char(' '));
}

// The enrolled students as the class lists will hold them, in class order.
QList<Member> readMembers(FixtureDb& ministry)
{
    QHash<int, QString> grades;
    for (const QVariantList& r :
         ministry.rows(QStringLiteral("SELECT alsaf, safname, fsolcount FROM st_sofoof ORDER BY rowid")))
        if (!r[1].isNull() && r[2].toInt() != 0)
            grades[r[0].toInt()] = r[1].toString().trimmed();
    QHash<QPair<int, int>, QString> classes;
    for (const QVariantList& r :
         ministry.rows(QStringLiteral("SELECT alsaf, mosalsalf, faslname FROM st_fosool ORDER BY rowid")))
        if (!r[2].isNull() && r[1].toInt() >= 1 && r[1].toInt() <= 20)
            classes[{r[0].toInt(), r[1].toInt()}] = r[2].toString().trimmed();

    QList<Member> out;
    QSet<QString> seen;  // a class list keeps the first of two equal names
    const auto rows = ministry.rows(QStringLiteral(
        "SELECT alsaf, alfasel, name1, name2, name3, name4 FROM st_student "
        "WHERE all1 = 1000 AND alshobah = 1 ORDER BY CAST(alsaf AS INTEGER), CAST(alfasel AS INTEGER), rowid"));
    for (const QVariantList& r : rows) {
        const int grade = r[0].toInt(), cls = r[1].toInt();
        const QString name = joined(r, 2);
        if (name.isEmpty() || !grades.contains(grade) || !classes.contains({grade, cls}))
            continue;
        const QString where = grades[grade] + QLatin1Char('-') + classes[{grade, cls}];
        if (seen.contains(where + QLatin1Char('|') + name))
            continue;
        seen.insert(where + QLatin1Char('|') + name);
        out.append({name, where, grade});
    }
    return out;
}

// The teachers' names in table order, and the counsellor's.
QStringList readStaff(FixtureDb& ministry, QString* counsellor)
{
    QStringList teachers;
    const auto rows = ministry.rows(
        QStringLiteral("SELECT sefah, name1, name2, name3, name4 FROM em_empolyee ORDER BY rowid"));
    for (const QVariantList& r : rows) {
        const QString name = joined(r, 1);
        if (name.isEmpty())
            continue;
        const int job = r[0].toInt();
        if (job == Counsellor && counsellor->isEmpty())
            *counsellor = name;
        if (job == Teacher || job == EarlyGradesTeacher || job == PeTeacher || job == ArtTeacher ||
            job == SpecialNeedsTeacher)
            teachers << name;
    }
    return teachers;
}

QString at(const QStringList& names, int i)
{
    return names.isEmpty() ? QString() : names.at(i % names.size());
}

void writeGroups(const QString& path, const char* schemaSql, const QList<SampleGroup>& groups,
                 const QList<Member>& students)
{
    db::Database::buildFromSchema(QString::fromUtf8(schemaSql), path);
    auto database = db::Database::open(path);
    db::Transaction t(*database);
    for (const SampleGroup& g : groups)
        database->execute(QStringLiteral("INSERT INTO bean VALUES (?, ?, ?)"),
                          {g.name, g.location, g.supervisor});
    for (const SampleGroup& g : groups)
        for (int i : g.members)
            database->execute(QStringLiteral("INSERT INTO gma VALUES (?, ?, ?)"),
                              {students[i].name, students[i].cls, g.name});
    t.commit();
    database.reset();
    db::Database::release(path);
}

// Exam committees: the students of two grades three apart sit together, as
// schools seat them, twenty to a committee; a few students (new arrivals)
// have no committee yet.
QList<SampleGroup> examCommittees(const QList<Member>& students, const QStringList& teachers,
                                  const QStringList& classes, Rng& r)
{
    QList<SampleGroup> out;
    QList<int> seating;
    for (int low = 1; low <= 3; ++low) {
        QList<int> a, b;
        for (int i = 0; i < students.size(); ++i) {
            if (r.below(12) == 0)
                continue;
            if (students[i].grade == low)
                a << i;
            else if (students[i].grade == low + 3)
                b << i;
        }
        for (int k = 0; k < qMax(a.size(), b.size()); ++k) {
            if (k < a.size())
                seating << a[k];
            if (k < b.size())
                seating << b[k];
        }
    }
    for (int from = 0; from < seating.size(); from += 20) {
        const int n = int(out.size());
        SampleGroup g{QStringLiteral("لجنة %1").arg(n + 1),
                      classes.isEmpty() ? QStringLiteral("قاعة %1").arg(n + 1)
                                        : QStringLiteral("فصل ") + at(classes, n).replace(u'-', QStringLiteral(" / ")),
                      at(teachers, n * 3),
                      seating.mid(from, 20)};
        out << g;
    }
    out << SampleGroup{QStringLiteral("لجنة احتياطية"), QStringLiteral("غرفة المصادر"), at(teachers, 1), {}};
    return out;
}

// Guidance: a few students in each group, some of them in two.
QList<SampleGroup> guidanceGroups(const QList<Member>& students, const QString& counsellor,
                                  const QStringList& teachers, Rng& r)
{
    static const char* const names[] = {"متابعة التأخر الدراسي", "رعاية الموهوبين", "تعديل السلوك",
                                        "المتابعة الصحية", "الرعاية الاجتماعية"};
    static const int share[] = {8, 5, 4, 3, 0};  // of every hundred students
    QList<SampleGroup> out;
    for (int k = 0; k < 5; ++k) {
        SampleGroup g{QString::fromUtf8(names[k]), QStringLiteral("غرفة التوجيه والإرشاد"),
                      counsellor.isEmpty() ? at(teachers, k) : counsellor, {}};
        for (int i = 0; i < students.size(); ++i)
            if (r.below(100) < share[k])
                g.members << i;
        out << g;
    }
    // The first students behind in their studies also need help with their conduct.
    for (int i : out[0].members.mid(0, 3))
        if (!out[2].members.contains(i))
            out[2].members << i;
    return out;
}

// Societies: about half the students of grades 3 to 6, each in one society.
QList<SampleGroup> societies(const QList<Member>& students, const QStringList& teachers, Rng& r)
{
    static const char* const names[][2] = {
        {"جماعة النشاط العلمي", "المختبر"},        {"جماعة الحاسب الآلي", "معمل الحاسب الآلي"},
        {"جماعة التربية الفنية", "غرفة التربية الفنية"}, {"جماعة المكتبة", "مكتبة المدرسة"},
        {"جماعة الإذاعة المدرسية", "المسرح المدرسي"}, {"جماعة التوعية الإسلامية", "المصلى"},
        {"الكشافة", "ساحة النشاط"},                 {"جماعة النظام", "ساحة المدرسة"},
    };
    constexpr int active = 7;  // the last society has no members yet
    QList<SampleGroup> out;
    for (int k = 0; k < count(names); ++k)
        out << SampleGroup{QString::fromUtf8(names[k][0]), QString::fromUtf8(names[k][1]), at(teachers, 2 * k + 1), {}};
    for (int i = 0; i < students.size(); ++i)
        if (students[i].grade >= 3 && students[i].grade <= 6 && r.chance(55))
            out[r.below(active)].members << i;
    return out;
}

}  // namespace

QString sampleSchoolFolder(const QString& programFolder, const QString& key)
{
    return programFolder + QLatin1Char('/') + (key.isEmpty() ? QStringLiteral("a") : key.toLower());
}

void writeSampleGroups(const QString& schoolFolder, const QString& ministryDb, quint64 seed, int stream)
{
    if (!QDir().mkpath(schoolFolder))
        throw SampleError(QStringLiteral("%1: cannot make the folder").arg(schoolFolder).toStdString());
    QList<Member> students;
    QStringList teachers, classes;
    QString counsellor;
    {
        auto ministry = FixtureDb::open(ministryDb);
        students = readMembers(*ministry);
        teachers = readStaff(*ministry, &counsellor);
    }
    QSet<QString> seenClass;
    for (const Member& m : std::as_const(students))
        if (!seenClass.contains(m.cls)) {
            seenClass.insert(m.cls);
            classes << m.cls;
        }
    // A stream of its own, so the groups never change the ministry's tables.
    Rng r(seed, quint64(stream) + 1000, 77);
    try {
        writeGroups(schoolFolder + QStringLiteral("/gma1.mdb"), kGma1Sql,
                    examCommittees(students, teachers, classes, r), students);
        writeGroups(schoolFolder + QStringLiteral("/gma2.mdb"), kGma2Sql,
                    guidanceGroups(students, counsellor, teachers, r), students);
        writeGroups(schoolFolder + QStringLiteral("/gma3.mdb"), kGma3Sql, societies(students, teachers, r),
                    students);
    } catch (const db::Error& e) {
        throw SampleError(QStringLiteral("sample groups: %1").arg(e.message()).toStdString());
    }
}

}  // namespace zan::sample
