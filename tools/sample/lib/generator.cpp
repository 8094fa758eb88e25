// The content of one school's ministry database: grades and classes, code
// tables, subjects and skills, students, staff, school weeks, absences, skill
// marks and ranks, drawn from the sample's word lists with a seeded random
// source.  Each table draws from its own stream (see random.h), so the amount
// of one table does not change the content of another.
#include "content.h"
#include "marks.h"
#include "random.h"
#include "sample.h"
#include "studentaffairs.h"

#include <QCalendar>
#include <QDate>
#include <QSet>

namespace zan::sample {

using namespace detail;

namespace {

// The ministry system dates school weeks and absences in the civil Hijri
// calendar, stored as three texts.
QCalendar::YearMonthDay toHijri(const QDate& gregorian)
{
    // The calendar is built once on first use and shared by every call; partsFromDate gives day,
    // month and year in that calendar.
    static const QCalendar islamic(QCalendar::System::IslamicCivil);
    return islamic.partsFromDate(gregorian);
}

}  // namespace

// Grades 1 to 12 are named from kGradeNames; any other number is written as digits, so 13 gives
// "13".
QString gradeName(int grade)
{
    if (grade >= 1 && grade <= 12)
        return QString::fromUtf8(kGradeNames[grade - 1]);
    return QString::number(grade);
}

// Serial 21 has its own fixed text. Serials 1 to 20 come from kClassNames, and anything else is
// written as digits.
QString className(int serial)
{
    if (serial == 21)
        return QStringLiteral("خاص");
    if (serial >= 1 && serial <= 20)
        return QString::fromUtf8(kClassNames[serial - 1]);
    return QString::number(serial);
}

// Indexes past the end of kSchoolNames wrap around and get a suffix. With 10 names, index 12 gives
// kSchoolNames[2] followed by " 2", while indexes below 10 take the bare name.
QString schoolName(int index)
{
    const QString base = QString::fromUtf8(kSchoolNames[index % kSchoolNameCount]);
    return index < kSchoolNameCount ? base : base + QLatin1Char(' ') + QString::number(index / kSchoolNameCount + 1);
}

namespace {

// Random streams, one per table (the second argument of Rng).
enum Stream : quint64 { SStudents = 1, SStaff, SSkills, SAbsences, SMarks, SRanks, SSchool, SNotEnrolled };

// These are the guardian relations other than the father; newFamily picks one through rel % 4.
const char* const kRelationsOther[] = {"الاخ", "العم", "الجد", "الخال"};

QString txt(const char* s) { return QString::fromUtf8(s); }
QString num(int n) { return QString::number(n); }

struct ClassInfo {
    int serial = 0;
    QVariant name;     // Null for the odd case
    int students = 0;  // enrolled students to make
};

// Describes one grade as planned: its testnow value, its class list, and whether it is written
// with no classes at all.
struct GradeInfo {
    int grade = 0;
    QVariant name;
    int testnow = 1;
    QList<ClassInfo> classes;
    bool zeroClasses = false;
};

// Describes a student as built in memory before any row is written. The student's index in
// m_students keys the ranks, the absence serials and his own random stream in writeStudents.
struct Student {
    QString numberh;
    QString names[4];
    bool nullName4 = false;
    int grade = 0;
    int cls = 0;
    bool enrolled = true;
    QVariant all1 = 1000;
    QVariant alshobah = 1;
    int gnsiyah = 1;
    int family = -1;       // index into families
    int yearRankGrade = 0;
    int yearRankClass = 0;
    int weakness = 0;      // per mille of skills not mastered
    int absence = 0;       // per mille of school days absent
    // Joins the four name parts with spaces; makeStudents uses it to keep full names distinct.
    QString fullName() const { return QStringList{names[0], names[1], names[2], names[3]}.join(QLatin1Char(' ')); }
};

// A student's family: guardian and the contact data brothers share.
struct Family {
    QString father, grandfather, greatGrandfather, familyName;
    QString relation, guardian, homeTel, mobile, workTel, relative, relativeTel, guardianId;
    // Holds day, month and year texts as produced by hijriDate; non-Saudi students reuse them as
    // their permit issue date.
    QStringList guardianIdDate;
    QString issuePlace;
    int gnsiyah = 1;
};

// Writes one school's content into an open FixtureDb. It keeps references to the database and the
// options, so both must outlive it; run() calls each step once.
class Generator {
public:
    Generator(FixtureDb& db, const SchoolOptions& o, quint64 seed, int stream)
        : m_db(db), m_o(o), m_seed(seed), m_stream(stream)
    {
    }

    // The order matters. planGrades feeds every later step, and makeStudents must come before
    // makeRanks and writeStudents because ranks are written into the student rows.
    // writeSubjectsAndSkills fills m_skills for writeMarks, and writeWeeks fills m_weeks for
    // writeAbsences.
    void run()
    {
        planGrades();
        writeGradesAndClasses();
        writeCodes();
        writeSubjectsAndSkills();
        makeStudents();
        makeRanks();
        writeStudents();
        writeStaffAndSchool();
        writeWeeks();
        writeAbsences();
        writeMarks();
        writeRanks();
        addStudentAffairs(m_db, m_seed, m_stream);
    }

private:
    // Each table gets its own Rng, built from the seed, the school's stream plus one and the
    // table's Stream value. Drawing more for one table therefore leaves the others' draws
    // unchanged.
    Rng rng(Stream s) const { return Rng(m_seed, quint64(m_stream) + 1, s); }

    // ------------------------------------------------------------ grades

    void planGrades()
    {
        // The grade asked to have no classes is added when the list lacks it, so its st_sofoof row
        // exists with fsolcount 0.
        QList<int> grades = m_o.grades;
        if (m_o.zeroClassGrade > 0 && !grades.contains(m_o.zeroClassGrade))
            grades.append(m_o.zeroClassGrade);
        int classCount = 0;
        for (int g : grades) {
            GradeInfo gi;
            gi.grade = g;
            gi.name = g == m_o.nullNameGrade ? QVariant() : QVariant(gradeName(g));
            gi.testnow = g <= 3 ? 2 : 1;
            gi.zeroClasses = g == m_o.zeroClassGrade;
            if (!gi.zeroClasses) {
                for (int c = 1; c <= m_o.classesPerGrade; ++c) {
                    ClassInfo ci;
                    ci.serial = c;
                    // Only the one class named by nullClassName, grade and serial, gets a NULL
                    // name.
                    ci.name = (g == m_o.nullClassName.grade && c == m_o.nullClassName.cls) ? QVariant()
                                                                                          : QVariant(className(c));
                    ci.students = m_o.studentsPerClass;
                    gi.classes.append(ci);
                    ++classCount;
                }
            }
            m_grades.append(gi);
        }
        // A non-negative totalStudents replaces studentsPerClass by spreading the total over the
        // ordinary classes, with the first ones taking one more. For example, 10 students over 3
        // classes give 4, 3 and 3. With no classes, nobody is placed.
        if (m_o.totalStudents >= 0) {
            const int each = classCount ? m_o.totalStudents / classCount : 0;
            int extra = classCount ? m_o.totalStudents % classCount : 0;
            for (GradeInfo& gi : m_grades) {
                for (ClassInfo& ci : gi.classes) {
                    ci.students = each + (extra > 0 ? 1 : 0);
                    extra = qMax(0, extra - 1);
                }
            }
        }
        // Class 21 is added after the spread, so it keeps exactly class21Students. It goes only to
        // the first grade that has classes.
        if (m_o.class21Students > 0) {
            for (GradeInfo& gi : m_grades) {
                if (!gi.zeroClasses) {
                    gi.classes.append(ClassInfo{21, className(21), m_o.class21Students});
                    break;
                }
            }
        }
    }

    void writeGradesAndClasses()
    {
        // All grade rows are written before any class row; fsolcount also counts class 21 when it
        // was added.
        for (const GradeInfo& gi : std::as_const(m_grades))
            m_db.addGrade(gi.grade, gi.name, int(gi.classes.size()), gi.testnow);
        for (const GradeInfo& gi : std::as_const(m_grades))
            for (const ClassInfo& ci : gi.classes)
                m_db.addClass(gi.grade, ci.serial, ci.name);
    }

    // ------------------------------------------------------------ codes

    void writeCodes()
    {
        for (int i = 0; i < kCodeGroupCount; ++i) {
            const CodeGroup& g = kCodeGroups[i];
            for (int k = 0; k < g.count; ++k)
                m_db.addCode(g.group, g.codes[k].code, txt(g.codes[k].text));
        }
        // duplicateCode adds one more row with group 17 and code 2 after every row from
        // kCodeGroups.
        if (m_o.duplicateCode)
            m_db.addCode(17, 2, QStringLiteral("مصرية"));
    }

    // ------------------------------------------------------------ subjects

    struct SkillRow {
        int subject;
        int number;
    };

    void writeSubjectsAndSkills()
    {
        // Subjects and skills share the SSkills stream, but only the skill loop draws from it.
        Rng r = rng(SSkills);
        for (const GradeInfo& gi : std::as_const(m_grades)) {
            for (int s = 0; s < kSubjectCount; ++s) {
                const Subject& sub = kSubjects[s];
                if (gi.grade < sub.firstGrade || gi.grade > sub.lastGrade)
                    continue;
                m_db.addSubject(gi.grade, sub.number, txt(sub.name));
            }
        }
        for (const GradeInfo& gi : std::as_const(m_grades)) {
            for (int s = 0; s < kSubjectCount; ++s) {
                const Subject& sub = kSubjects[s];
                if (gi.grade < sub.firstGrade || gi.grade > sub.lastGrade)
                    continue;
                // Each grade works on a part of the subject's skills, in order.
                const int keep = r.range(qMin(6, sub.skillCount), sub.skillCount);
                // Random indexes are dropped until keep remain, so the kept skills stay in table
                // order. For example, 9 skills with keep 7 lose two, and the rest are numbered 1
                // to 7.
                QList<int> chosen;
                for (int k = 0; k < sub.skillCount; ++k)
                    chosen.append(k);
                while (chosen.size() > keep)
                    chosen.removeAt(r.below(int(chosen.size())));
                int number = 0;
                for (int k : chosen) {
                    ++number;
                    // mhMUST is set to 1 by a chance(40) draw, and the section comes from the
                    // skill table. Each written skill is also recorded under its grade for
                    // writeMarks.
                    m_db.addSkill(gi.grade, sub.number, number, txt(sub.skills[k].text), r.chance(40) ? 1 : 0,
                                  sub.skills[k].section);
                    m_skills[gi.grade].append(SkillRow{sub.number, number});
                }
            }
        }
    }

    // ------------------------------------------------------------ students

    QString firstName(Rng& r) { return txt(r.pick(kFirstNames, kFirstNameCount)); }
    QString familyName(Rng& r) { return txt(r.pick(kFamilyNames, kFamilyNameCount)); }
    // A mobile number is one of six prefixes followed by seven zero-padded digits, so a draw of 42
    // gives the prefix then "0000042".
    QString mobile(Rng& r)
    {
        static const char* const prefixes[] = {"050", "053", "054", "055", "056", "059"};
        return txt(r.pick(prefixes)) + QStringLiteral("%1").arg(r.range(0, 9999999), 7, 10, QLatin1Char('0'));
    }
    QString landline(Rng& r) { return QStringLiteral("01") + num(r.range(2000000, 4999999)); }
    // Returns day, month and year texts in that order. The day is at most 29, which fits every
    // Hijri month, and the year comes from the given span.
    QStringList hijriDate(Rng& r, int firstYear, int lastYear)
    {
        return {num(r.range(1, 29)), num(r.range(1, 12)), num(r.range(firstYear, lastYear))};
    }
    // The result has ten characters: "1" for a Saudi, "2" otherwise, then nine zero-padded digits.
    QString idNumber(Rng& r, bool saudi) { return (saudi ? QStringLiteral("1") : QStringLiteral("2")) + nineDigits(r); }
    QString nineDigits(Rng& r) { return QStringLiteral("%1").arg(r.range(0, 999999999), 9, 10, QLatin1Char('0')); }

    // Makes the father's line that brothers share: father, grandfather, great-grandfather and
    // family name. The guardian is then drawn from that line.
    Family newFamily(Rng& r)
    {
        Family f;
        f.father = firstName(r);
        f.grandfather = firstName(r);
        f.greatGrandfather = firstName(r);
        f.familyName = familyName(r);
        f.gnsiyah = r.chance(85) ? 1 : r.range(2, 12);
        // A draw below 88 makes the father the guardian. Draws of 88 to 99 choose
        // kRelationsOther[rel % 4], so 90 gives index 2. Index 2 takes the grandfather's own line
        // as guardian, index 3 an unrelated three-part name, and indexes 0 and 1 a new first name
        // in the father's line.
        const int rel = r.below(100);
        if (rel < 88) {
            f.relation = QStringLiteral("الاب");
            f.guardian = QStringList{f.father, f.grandfather, f.greatGrandfather, f.familyName}.join(QLatin1Char(' '));
        } else {
            f.relation = txt(kRelationsOther[rel % 4]);
            f.guardian = QStringList{firstName(r), f.father, f.grandfather, f.familyName}.join(QLatin1Char(' '));
            if (f.relation == QLatin1String("الجد"))
                f.guardian = QStringList{f.grandfather, f.greatGrandfather, f.familyName}.join(QLatin1Char(' '));
            else if (f.relation == QLatin1String("الخال"))
                f.guardian = QStringList{firstName(r), firstName(r), familyName(r)}.join(QLatin1Char(' '));
        }
        // Home and work phones are sometimes left empty; writeStudents turns empty texts into
        // NULL.
        f.homeTel = r.chance(80) ? landline(r) : QString();
        f.mobile = mobile(r);
        f.workTel = r.chance(60) ? landline(r) : QString();
        f.relative = QStringList{firstName(r), f.grandfather, f.familyName}.join(QLatin1Char(' '));
        f.relativeTel = mobile(r);
        // The guardian's ID starts with 1 only for a family with gnsiyah 1.
        f.guardianId = idNumber(r, f.gnsiyah == 1);
        f.guardianIdDate = hijriDate(r, 1415, 1430);
        f.issuePlace = txt(r.pick(kCities, kCityCount));
        return f;
    }

    void makeStudents()
    {
        Rng r = rng(SStudents);
        QSet<QString> taken;
        // Puts a student into a family and gives him a full name not used before. For up to eight
        // attempts he may join an existing family; after that each attempt makes a new family, and
        // the loop runs until the name is new.
        auto place = [&](Student& s) {
            for (int attempt = 0;; ++attempt) {
                // One student in eight is the brother of an earlier one.
                if (attempt < 8 && !m_families.isEmpty() && r.chance(12)) {
                    s.family = r.below(int(m_families.size()));
                } else {
                    m_families.append(newFamily(r));
                    s.family = int(m_families.size()) - 1;
                }
                const Family& f = m_families[s.family];
                // Only the first name is drawn; the other three come from the family, so brothers
                // share names 2 to 4.
                s.names[0] = firstName(r);
                s.names[1] = f.father;
                s.names[2] = f.grandfather;
                s.names[3] = f.familyName;
                s.gnsiyah = f.gnsiyah;
                if (!taken.contains(s.fullName()))
                    break;
            }
            taken.insert(s.fullName());
            // weakness and absence are per mille. Students picked by chance(10) get a weakness of
            // 250, others 20 to 70; students picked by chance(4) get an absence of 150.
            s.weakness = r.chance(10) ? 250 : r.range(20, 70);
            s.absence = r.chance(4) ? 150 : r.range(5, 40);
        };
        // Enrolled students are made grade by grade and class by class. The first class of the
        // first grade with classes therefore holds the lowest indexes, and applyOddNames relies on
        // that.
        for (const GradeInfo& gi : std::as_const(m_grades)) {
            for (const ClassInfo& ci : gi.classes) {
                for (int k = 0; k < ci.students; ++k) {
                    Student s;
                    s.grade = gi.grade;
                    s.cls = ci.serial;
                    place(s);
                    m_students.append(s);
                }
            }
        }
        // This runs before the not-enrolled students are appended, so every name it changes
        // belongs to an enrolled student.
        applyOddNames();

        // Students who left (or never came): in the table, not on the roll.
        Rng rl = rng(SNotEnrolled);
        QList<const ClassInfo*> anyClass;
        QList<int> classGrade;
        for (const GradeInfo& gi : std::as_const(m_grades))
            for (const ClassInfo& ci : gi.classes) {
                if (ci.serial > 20)
                    continue;  // the odd class keeps exactly the students asked
                anyClass.append(&ci);
                classGrade.append(gi.grade);
            }
        // Not-enrolled students cycle through four (all1, alshobah) pairs, where -1 means a NULL
        // all1. For example, k = 5 gets 2000 and 1.
        static const int kinds[4][2] = {{1000, 2}, {2000, 1}, {1000, 0}, {-1, 1}};
        for (int k = 0; k < m_o.notEnrolled; ++k) {
            Student s;
            const int c = rl.below(int(anyClass.size()));
            s.grade = anyClass.isEmpty() ? 1 : classGrade[c];
            s.cls = anyClass.isEmpty() ? 1 : anyClass[c]->serial;
            s.enrolled = false;
            s.all1 = kinds[k % 4][0] < 0 ? QVariant() : QVariant(kinds[k % 4][0]);
            s.alshobah = kinds[k % 4][1];
            place(s);
            m_students.append(s);
        }

        // Numbers: distinct by construction (a bijection of the index).
        const quint64 offset = Rng(m_seed, quint64(m_stream) + 1, 99).next() % 1000000000ULL;
        for (int i = 0; i < m_students.size(); ++i) {
            // 387420489 ends in 9, so it shares no factor with 10^9, and i times it plus the
            // offset, taken mod 10^9, differs for every index below 10^9. Index 0 gets the offset
            // itself; index 1 gets the offset plus 387420489, wrapped at 10^9.
            const quint64 digits = (quint64(i) * 387420489ULL + offset) % 1000000000ULL;
            // The leading digit follows nationality as in idNumber, giving a ten-character number.
            m_students[i].numberh = (m_students[i].gnsiyah == 1 ? QStringLiteral("1") : QStringLiteral("2"))
                                  + QStringLiteral("%1").arg(digits, 9, 10, QLatin1Char('0'));
        }
    }

    void applyOddNames()
    {
        // Pairs of students in that first class get all four names alike: student 1 copies student
        // 0, 3 copies 2, and so on. The copy also takes the family and nationality.
        if (m_o.duplicateNames > 0) {
            QList<int> firstClass;
            for (const GradeInfo& gi : std::as_const(m_grades)) {
                if (gi.classes.isEmpty())
                    continue;
                for (int i = 0; i < m_students.size(); ++i)
                    if (m_students[i].grade == gi.grade && m_students[i].cls == gi.classes.first().serial)
                        firstClass.append(i);
                break;
            }
            if (firstClass.size() < 2 * m_o.duplicateNames)
                throw SampleError("sample: too few students in the first class for the duplicate names asked");
            for (int k = 0; k < m_o.duplicateNames; ++k) {
                Student& copy = m_students[firstClass[2 * k + 1]];
                const Student& orig = m_students[firstClass[2 * k]];
                for (int p = 0; p < 4; ++p)
                    copy.names[p] = orig.names[p];
                copy.family = orig.family;
                copy.gnsiyah = orig.gnsiyah;
            }
        }
        // Null name4 on students from the end of the list (clear of the pairs).
        const int n = int(m_students.size());
        // The Null name4 students are taken from the end and must not reach the pairs at the
        // start. With 30 students and 2 pairs, at most 26 may be asked for.
        if (m_o.nullName4 > n - 2 * m_o.duplicateNames)
            throw SampleError("sample: too few students for the Null name4 asked");
        for (int k = 0; k < m_o.nullName4; ++k)
            m_students[n - 1 - k].nullName4 = true;
    }

    // Each enrolled student gets a grade rank from a shuffled order and a class rank counted along
    // that same order. For example, shuffled ids in classes 1, 2, 1 get grade ranks 1, 2, 3 and
    // class ranks 1, 1, 2. Without ranks, every rank stays 0 and writeStudents writes NULL.
    void makeRanks()
    {
        if (!m_o.ranks)
            return;
        Rng r = rng(SRanks);
        for (const GradeInfo& gi : std::as_const(m_grades)) {
            QList<int> ids = enrolledOfGrade(gi.grade);
            r.shuffle(ids);
            QHash<int, int> inClass;
            for (int rank = 0; rank < ids.size(); ++rank) {
                Student& s = m_students[ids[rank]];
                s.yearRankGrade = rank + 1;
                s.yearRankClass = ++inClass[s.cls];
            }
        }
    }

    QList<int> enrolledOfGrade(int grade) const
    {
        QList<int> ids;
        for (int i = 0; i < m_students.size(); ++i)
            if (m_students[i].enrolled && m_students[i].grade == grade)
                ids.append(i);
        return ids;
    }

    void writeStudents()
    {
        // Rows go in a shuffled order drawn from stream 77, so table order is not grade order.
        // Each student's details come from a stream keyed by his index, so they do not depend on
        // that order.
        Rng rd(m_seed, quint64(m_stream) + 1, 77);
        QList<int> order;
        for (int i = 0; i < m_students.size(); ++i)
            order.append(i);
        rd.shuffle(order);
        for (int i : order) {
            const Student& s = m_students[i];
            const Family& f = m_families[s.family];
            Rng sr(m_seed, quint64(m_stream) + 1, 1000 + quint64(i));  // per-student details
            const bool saudi = s.gnsiyah == 1;
            const bool repeating = sr.chance(5);
            // The Hijri birth year is 1425 for a first grader, one year earlier per grade, and one
            // more if repeating; grade 4 repeating gives 1421.
            const int birthYear = 1431 - 6 - (s.grade - 1) - (repeating ? 1 : 0);
            // halatalgaid: grade 1 gets 1, or 3 when repeating; repeaters in other grades get 3 or
            // 4; everyone else gets 2, and a few get 1.
            int halat = 2;
            if (s.grade == 1)
                halat = repeating ? 3 : 1;
            else if (repeating)
                halat = sr.chance(80) ? 3 : 4;
            else if (sr.chance(2))
                halat = 1;
            const bool hasId = sr.chance(65);
            QVariant hawihnum, masdar, hawihnow;
            QStringList idDate{QString(), QString(), QString()};
            if (hasId) {
                // A Saudi's ID number is his own student number; others get a fresh number
                // starting with 2.
                hawihnum = saudi ? s.numberh : idNumber(sr, false);
                masdar = txt(sr.pick(kCities, kCityCount));
                hawihnow = saudi ? (sr.chance(80) ? 1 : 2) : (sr.chance(90) ? 5 : 4);
                idDate = hijriDate(sr, 1425, 1431);
            }
            QStringList permitIssue{QString(), QString(), QString()}, permitEnd = permitIssue;
            // Only non-Saudis get permit dates, and their issue date copies the guardian's ID
            // date.
            if (!saudi) {
                permitEnd = hijriDate(sr, 1431, 1434);
                permitIssue = f.guardianIdDate;
            }
            const QStringList birth = hijriDate(sr, birthYear, birthYear);
            // Turns empty texts into NULL rather than empty strings.
            auto opt = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
            const Fields fields{
                {"numberh", s.numberh},
                {"name1", s.names[0]},
                {"name2", s.names[1]},
                {"name3", s.names[2]},
                {"name4", s.nullName4 ? QVariant() : QVariant(s.names[3])},
                {"alsaf", s.grade},
                {"alfasel", s.cls},
                {"all1", s.all1},
                {"alshobah", s.alshobah},
                {"walyalamrnam", f.guardian},
                {"silatalgrabh", f.relation},
                {"tel_n1", opt(f.homeTel)},
                {"MobileNo", f.mobile},
                {"tel_n2", opt(f.workTel)},
                {"gribaltalib", f.relative},
                {"tel_n3", f.relativeTel},
                {"hawihnum1", f.guardianId},
                {"date3_d", opt(saudi ? f.guardianIdDate[0] : permitIssue[0])},
                {"date3_m", opt(saudi ? f.guardianIdDate[1] : permitIssue[1])},
                {"date3_y", opt(saudi ? f.guardianIdDate[2] : permitIssue[2])},
                {"masdar1", f.issuePlace},
                {"miladh_d", birth[0]},
                {"miladh_m", birth[1]},
                {"miladh_y", birth[2]},
                {"makan", txt(sr.pick(kCities, kCityCount))},
                {"gnsiyah", s.gnsiyah},
                {"halatalgaid", halat},
                {"trtib_saf", s.yearRankGrade ? QVariant(s.yearRankGrade) : QVariant()},
                {"trtib_fasel", s.yearRankClass ? QVariant(s.yearRankClass) : QVariant()},
                {"hawihnum", hawihnum},
                {"masdar", masdar},
                {"date1_d", opt(idDate[0])},
                {"date1_m", opt(idDate[1])},
                {"date1_y", opt(idDate[2])},
                {"date4_d", opt(permitEnd[0])},
                {"date4_m", opt(permitEnd[1])},
                {"date4_y", opt(permitEnd[2])},
                {"hawihnow", hawihnow},
            };
            // Goes through insert() rather than addStudent, so all1 and alshobah are the Student's
            // own values, NULL included.
            m_db.insert(QStringLiteral("st_student"), fields);
        }
    }

    // ------------------------------------------------------------ staff

    void writeStaffAndSchool()
    {
        // All staff draws come from SStaff in a fixed order per person, with the offset drawn
        // first, so adding staff appends people without changing earlier ones.
        Rng r = rng(SStaff);
        QSet<QString> taken;
        QString head;
        const quint64 offset = r.next() % 100000000ULL;
        for (int i = 0; i < m_o.staff; ++i) {
            static const int roles[] = {Head, Deputy, Counsellor, Clerk, Janitor, Guard};
            int job;
            // The first six get one fixed role each, Head first, and i 20 is a second deputy. The
            // rest are teachers by a draw from 0 to 99: below 58 Teacher, 58–79 early grades,
            // 80–87 PE, 88–94 art, and 95–99 special needs.
            if (i < 6)
                job = roles[i];
            else if (i == 20)
                job = Deputy;
            else {
                const int t = r.below(100);
                job = t < 58 ? Teacher : t < 80 ? EarlyGradesTeacher : t < 88 ? PeTeacher : t < 95 ? ArtTeacher
                                                                                                 : SpecialNeedsTeacher;
            }
            const bool teacher = job == Teacher || job == EarlyGradesTeacher || job == PeTeacher
                              || job == ArtTeacher || job == SpecialNeedsTeacher;
            const bool worker = job == Janitor || job == Guard || job == Clerk;
            QStringList names;
            do {
                names = QStringList{firstName(r), firstName(r), firstName(r), familyName(r)};
            } while (taken.contains(names.join(QLatin1Char(' '))));
            taken.insert(names.join(QLatin1Char(' ')));
            // Staff member 0 is always the Head, and his name becomes the year's manager.
            if (i == 0)
                head = names.join(QLatin1Char(' '));
            // malak follows position: i 11, 23, 35 and so on get 3; i 4, 10, 16, 22 and so on get
            // 2; all others get 1.
            const int malak = i % 12 == 11 ? 3 : i % 6 == 4 ? 2 : 1;
            const int gnsiyah = teacher && r.chance(8) ? r.range(2, 4) : 1;
            const int born = job == Head || job == Deputy ? r.range(1365, 1385) : r.range(1370, 1405);
            // Service starts 21 to 26 years after birth, but no later than 1428. The later dates
            // build on it and are capped at 1430 and 1431.
            const int start = qMin(1428, born + r.range(21, 26));
            const QStringList hok = hijriDate(r, start, start);
            const int waz = start + (r.chance(70) ? 0 : r.range(1, 3));
            const int mnt = qMin(1430, waz + r.range(0, 4));
            const int scl = qMin(1431, mnt + r.range(0, 6));
            const QStringList wazD = hijriDate(r, waz, waz), mntD = hijriDate(r, mnt, mnt),
                              sclD = hijriDate(r, scl, scl);
            // Staff numbers are "10" and eight digits. 43046721 ends in 1, so the index times it
            // plus the offset, taken mod 10^8, differs for every index below 10^8.
            const QString numberh = QStringLiteral("10")
                                  + QStringLiteral("%1").arg((quint64(i) * 43046721ULL + offset) % 100000000ULL, 8, 10,
                                                             QLatin1Char('0'));
            m_db.addStaff(numberh, names, malak, job,
                          {{"miladh_y", num(born)},
                           {"mbadatehok_y", hok[2]},
                           {"mbadatehok_m", hok[1]},
                           {"mbadatehok_d", hok[0]},
                           {"mbadatewaz_y", wazD[2]},
                           {"mbadatewaz_m", wazD[1]},
                           {"mbadatewaz_d", wazD[0]},
                           {"mbadatemnt_y", mntD[2]},
                           {"mbadatemnt_m", mntD[1]},
                           {"mbadatemnt_d", mntD[0]},
                           {"mbadatescl_y", sclD[2]},
                           {"mbadatescl_m", sclD[1]},
                           {"mbadatescl_d", sclD[0]},
                           {"jawal", mobile(r)},
                           {"HOME_TEL", r.chance(75) ? QVariant(landline(r)) : QVariant()},
                           {"gnsiyah", gnsiyah},
                           {"makan", txt(r.pick(kCities, kCityCount))},
                           {"igtema", born > 1400 && r.chance(50) ? 1 : 2},
                           {"hay1", 1500 + r.below(20)},
                           {"streetm1", txt(r.pick(kStreets, kStreetCount))},
                           {"streetf1", QStringLiteral("شارع ") + num(r.range(1, 60))},
                           {"homenum", num(r.range(1, 9999))},
                           {"city1", 1},
                           {"po_rmz", num(r.range(11411, 11699))},
                           {"po_box", num(r.range(100, 99999))}});

            // moahel and takasos follow the job. PE, art and special needs teachers have fixed
            // takasos, early-grades teachers 10 or 13, and other teachers their drawn subject's
            // specialisation. A takasos or minor of 0 is written as NULL.
            int moahel = 3, takasos = 0, minor = 0;
            if (teacher) {
                const Subject& sub = kSubjects[r.below(kSubjectCount)];
                takasos = job == PeTeacher ? 16 : job == ArtTeacher ? 17 : job == SpecialNeedsTeacher ? 20
                        : job == EarlyGradesTeacher ? (r.chance(50) ? 10 : 13) : sub.specialisation;
                moahel = r.chance(8) ? 4 : r.chance(8) ? 7 : 3;
                minor = r.chance(40) ? kSubjects[r.below(kSubjectCount)].specialisation : 0;
            } else if (job == Counsellor) {
                takasos = 18;
            } else if (job == Head || job == Deputy) {
                takasos = r.chance(50) ? 23 : kSubjects[r.below(kSubjectCount)].specialisation;
                moahel = r.chance(30) ? 4 : 3;
            } else if (job == Clerk) {
                takasos = 24;
                moahel = r.chance(50) ? 7 : 6;
            } else {
                moahel = r.chance(50) ? 2 : 6;
            }
            // moahel codes 3, 4 and 7 count as a degree; only those rows get a university and a
            // dawla.
            const bool degree = moahel == 3 || moahel == 4 || moahel == 7;
            const int dawla = gnsiyah == 1 ? 1 : gnsiyah;  // the country matches the nationality in the sample
            // tarbawy comes out as 1 for every job except clerk, janitor and guard, which get 2.
            m_db.insert(QStringLiteral("em_taalemia"),
                        {{"numberh", numberh},
                         {"moahel", moahel},
                         {"takasos", takasos ? QVariant(takasos) : QVariant()},
                         {"moahlmasdar", degree ? QVariant(txt(r.pick(kUniversities, kUniversityCount))) : QVariant()},
                         {"aamderasy", num(qMin(1430, born + r.range(18, 24)))},
                         {"TAKHASOS1", minor ? QVariant(minor) : QVariant()},
                         {"tarbawy", teacher || job == Counsellor || (job != Clerk && !worker) ? 1 : 2},
                         {"dawla", degree ? QVariant(dawla) : QVariant()}});

            // Only the head, deputies and the counsellor get a guidance number and date. The date
            // is drawn from the later of scl and 1425 up to 1431.
            const bool assigned = job == Head || job == Deputy || job == Counsellor;
            const QStringList assignDate = hijriDate(r, qMax(scl, 1425), 1431);
            // Levels and steps within the salary scales of the jobs (deputies
            // and counsellors are paid one level up, guards have ten steps).
            const int level = worker ? r.range(1, 5) : job == Deputy || job == Counsellor ? r.range(2, 5)
                                                                                          : r.range(2, 6);
            // The step counts the years since start plus 0 to 2, bounded to 1..10 for guards and
            // 1..20 otherwise. A 1420 start with 1 added gives 12.
            const int step = qBound(1, 1431 - start + r.range(0, 2), job == Guard ? 10 : 20);
            m_db.insert(QStringLiteral("em_wazefiah"),
                        {{"numberh", numberh},
                         {"WAZEFANO", num(r.range(10000, 99999))},
                         {"taeenno", num(r.range(1000, 99999))},
                         {"taeendate_y", hok[2]},
                         {"taeendate_m", hok[1]},
                         {"taeendate_d", hok[0]},
                         {"guidance_no", assigned ? QVariant(num(r.range(100, 9999))) : QVariant()},
                         {"guidance_date_y", assigned ? QVariant(assignDate[2]) : QVariant()},
                         {"guidance_date_m", assigned ? QVariant(assignDate[1]) : QVariant()},
                         {"guidance_date_d", assigned ? QVariant(assignDate[0]) : QVariant()},
                         {"mostwa", num(level)},
                         {"daraja", num(step)}});
        }

        // The school row uses a stream of its own, so the number of staff does not change its
        // phones. With no staff, the manager name is drawn here too.
        Rng rs = rng(SSchool);
        if (head.isEmpty())
            head = QStringList{firstName(rs), firstName(rs), firstName(rs), familyName(rs)}.join(QLatin1Char(' '));
        // When the options give no name, the school is named from its stream index through
        // schoolName.
        m_db.addSchool(m_o.name.isEmpty() ? schoolName(m_stream) : m_o.name, landline(rs), landline(rs));
        m_db.addYear(QStringLiteral("1431/1432"), head);
    }

    // ------------------------------------------------------------ weeks

    struct Week {
        int term;
        int number;      // 1-based within the term
        QDate saturday;
    };

    void writeWeeks()
    {
        // 1431/1432: term 1 from 25 September 2010 with the two-week break of
        // the Adha feast after its sixth week; term 2 from 5 February 2011
        // with a one-week break after its sixth week.
        auto addTerm = [&](int term, QDate first, int weeks, int breakAfter, int breakWeeks) {
            QDate d = first;
            for (int w = 1; w <= weeks; ++w) {
                m_weeks.append(Week{term, w, d});
                d = d.addDays(7);
                if (w == breakAfter)
                    d = d.addDays(7 * breakWeeks);
            }
        };
        addTerm(1, QDate(2010, 9, 25), 16, 6, 2);
        addTerm(2, QDate(2011, 2, 5), 18, 6, 1);
        // Week codes run on across both terms, 1 to 34, and each week ends on its fifth day,
        // Saturday plus four.
        int code = 0;
        for (const Week& w : std::as_const(m_weeks)) {
            const QCalendar::YearMonthDay s = toHijri(w.saturday), e = toHijri(w.saturday.addDays(4));
            m_db.addWeek(++code, w.term, num(w.number), {num(s.day), num(s.month), num(s.year)},
                         {num(e.day), num(e.month), num(e.year)});
        }
    }

    // ------------------------------------------------------------ absences

    void writeAbsences()
    {
        Rng r = rng(SAbsences);
        QHash<int, int> serial;
        for (const Week& w : std::as_const(m_weeks)) {
            // Absences cover only term 1 weeks numbered up to absenceWeeks, five days each,
            // written as DayName 1 to 5.
            if (w.term != 1 || w.number > m_o.absenceWeeks)
                continue;
            for (int day = 0; day < 5; ++day) {
                const QCalendar::YearMonthDay h = toHijri(w.saturday.addDays(day));
                const QStringList date{num(h.day), num(h.month), num(h.year)};
                for (int i = 0; i < m_students.size(); ++i) {
                    const Student& s = m_students[i];
                    // Each enrolled student gets one draw per day and is absent when a draw below
                    // 1000 falls under his absence per mille; 150 makes about 15% of days.
                    // Not-enrolled students draw nothing.
                    if (!s.enrolled || r.below(1000) >= s.absence)
                        continue;
                    const bool excused = r.chance(35);
                    QVariant reason;
                    // Only unexcused absences may carry a reason from 1 to 5; othr is "1" for
                    // excused and "2" otherwise.
                    if (!excused && r.chance(25))
                        reason = r.range(1, 5);
                    // mosalsal counts each student's absences from 1 across all weeks and days.
                    m_db.addAbsence(s.numberh, ++serial[i], date, excused ? QStringLiteral("1") : QStringLiteral("2"),
                                    w.number, w.term, day + 1, reason);
                }
            }
        }
    }

    // ------------------------------------------------------------ marks

    void writeMarks()
    {
        // Only enrolled students get marks, and skills are handed over by grade as
        // writeSubjectsAndSkills recorded them.
        QList<MarkStudent> students;
        for (const Student& s : std::as_const(m_students))
            if (s.enrolled)
                students.append({s.numberh, s.grade, s.weakness});
        QHash<int, QList<MarkSkill>> skills;
        for (auto it = m_skills.cbegin(); it != m_skills.cend(); ++it)
            for (const SkillRow& k : it.value())
                skills[it.key()].append({k.subject, k.number});
        writeSkillMarks(m_db, students, skills, m_o.markPeriods, rng(SMarks));
    }

    // ------------------------------------------------------------ ranks

    void writeRanks()
    {
        if (!m_o.ranks)
            return;
        // This uses the same stream as makeRanks. One value is drawn first, so the monthly
        // shuffles do not start from the state makeRanks began with.
        Rng r = rng(SRanks);
        r.next();
        // Each of the three months gets a new shuffle per grade, ranked as in makeRanks. Rows are
        // written in student order and only for enrolled students.
        for (int month = 1; month <= 3; ++month) {
            QHash<int, QPair<int, int>> rank;  // student -> (grade rank, class rank)
            for (const GradeInfo& gi : std::as_const(m_grades)) {
                QList<int> ids = enrolledOfGrade(gi.grade);
                r.shuffle(ids);
                QHash<int, int> inClass;
                for (int k = 0; k < ids.size(); ++k)
                    rank[ids[k]] = {k + 1, ++inClass[m_students[ids[k]].cls]};
            }
            for (int i = 0; i < m_students.size(); ++i)
                if (rank.contains(i))
                    m_db.addRank(m_students[i].numberh, month, rank[i].first, rank[i].second);
        }
    }

    FixtureDb& m_db;
    const SchoolOptions& m_o;
    quint64 m_seed;
    int m_stream;
    QList<GradeInfo> m_grades;
    QList<Student> m_students;
    QList<Family> m_families;
    QHash<int, QList<SkillRow>> m_skills;  // by grade
    QList<Week> m_weeks;
};

}  // namespace

// Builds the file through FixtureDb::build, so all rows go in one transaction. The file appears at
// path only when the generator finishes without throwing.
void writeMinistryDatabase(const QString& path, const SchoolOptions& school, quint64 seed, int stream)
{
    FixtureDb::build(path, FixtureDb::Schema::Ministry,
                     [&](FixtureDb& db) { Generator(db, school, seed, stream).run(); });
}

}  // namespace zan::sample
