// The work tables of the skill statistics and of the remedial-methods form,
// filled from a small ministry database whose counts are worked out by hand
// below, and compared on odd data and on the sample school with the walk
// that counts one mark at a time (its student found in st_student, its skill
// row looked up in varnel).
#include "platform/db/db.h"
#include "sample.h"
#include "skills/mharattable.h"
#include "skills/statistics.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zan;
using zan::db::Database;
using zan::db::Value;
using zan::sample::FixtureDb;
using namespace zan::skills;

namespace {

const QString Lughati = QStringLiteral("لغتي");
const QString Maths = QStringLiteral("الرياضيات");
const QString Science = QStringLiteral("العلوم");
const QString Art = QStringLiteral("التربية الفنية");

// The rows of a work table in table order, each field as text, "|" between.
QStringList rows(Database& work, const QString& table, int fields)
{
    QStringList out;
    auto rs = work.openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::quoteId(table)));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        QStringList f;
        for (int i = 0; i < fields; ++i)
            f << (rs->field(i).isNull() ? QStringLiteral("<null>") : rs->field(i).toText());
        out << f.join(u'|');
    }
    return out;
}

// A varnel row of term 1, period 2 as the fill writes it.
QString stat(const QString& subject, int skill, int count, int subjectNo, int grade, const QString& description,
             const QString& must)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|1|2|%7")
        .arg(subject)
        .arg(skill)
        .arg(count)
        .arg(subjectNo)
        .arg(grade)
        .arg(description, must);
}

// The count one mark at a time: every skill of every subject into varnel,
// then for each mark its student's grade from the first st_student row with
// its number, and one more on the first varnel row of that grade, subject
// and skill; last the rows nobody failed (and, basic only, the skills that
// are not basic) go.
void walkStatistics(Database& ministry, Database& work, int term, int period, bool basicOnly)
{
    zan::db::Transaction transaction(work);  // not a disk wait per row
    work.execute(QStringLiteral("DELETE FROM varnel"));
    auto subjects = ministry.openRecordset(QStringLiteral("mw_mawaddata"));
    auto v = work.openRecordset(QStringLiteral("varnel"));
    for (subjects->moveFirst(); !subjects->eof(); subjects->moveNext()) {
        auto skills = ministry.openRecordset(QStringLiteral("SELECT * FROM mad_mhar WHERE alsaf = ? AND madnum = ?"),
                                             {subjects->field(QStringLiteral("alsaf")),
                                              subjects->field(QStringLiteral("maddano"))});
        for (skills->moveFirst(); !skills->eof(); skills->moveNext()) {
            v->addNew();
            v->setField(0, subjects->field(QStringLiteral("maddaname")));
            v->setField(1, skills->field(QStringLiteral("mhnum")));
            v->setField(2, Value(0));
            v->setField(3, subjects->field(QStringLiteral("maddano")));
            v->setField(4, subjects->field(QStringLiteral("alsaf")));
            v->setField(5, skills->field(QStringLiteral("mhname")));
            v->setField(6, Value(QString::number(term)));
            v->setField(7, Value(QString::number(period)));
            v->setField(8, skills->field(QStringLiteral("mhmust")));
            v->update();
        }
    }
    auto marks = ministry.openRecordset(
        QStringLiteral("SELECT * FROM st_mrk_mharat WHERE fderasi = ? AND ffatrah = ? AND good1 = 2"), {term, period});
    auto student = ministry.openRecordset(QStringLiteral("st_student"));
    for (marks->moveFirst(); !marks->eof(); marks->moveNext()) {
        const QString number = zan::db::vb::Trim(marks->field(QStringLiteral("numberh")).toText());
        if (!student->findFirst([&](const zan::db::Recordset& r) {
                return r.field(QStringLiteral("numberh")).toText() == number;
            }))
            continue;
        const Value grade = student->field(QStringLiteral("alsaf"));
        if (grade.isNull())
            continue;
        auto v = work.openRecordset(
            QStringLiteral("SELECT * FROM varnel WHERE safe = ? AND madahnumber = ? AND mharanumbers = ?"),
            {grade, marks->field(QStringLiteral("madnum")), marks->field(QStringLiteral("mhnum"))});
        if (v->eof())
            continue;
        v->edit();
        v->setField(2, Value(v->field(2).toInt() + 1));
        v->update();
    }
    if (basicOnly)
        work.execute(QStringLiteral("DELETE FROM varnel WHERE must IS NULL OR must <> 1 OR studentnumbers = 0"));
    else
        work.execute(QStringLiteral("DELETE FROM varnel WHERE studentnumbers = 0"));
    transaction.commit();
}

}  // namespace

class TestStatistics : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;
    QString m_ministry;
    QString m_work;

    QString copyWork(const QString& name)
    {
        const QString path = m_dir->filePath(name);
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/irshad/tolvik.mdb"), path))
            return {};
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // The school of the hand counts: grade 1 with classes 1 and 2, grade 2
    // with class 1; marks of term 1, period 2 (and others that must not
    // count).
    void writeSchool(FixtureDb& fx)
    {
        fx.addStudent(QStringLiteral("1001"), {"احمد", "علي", "محمد", "الغامدي"}, 1, 1);
        fx.addStudent(QStringLiteral("1002"), {"بدر", "سالم", "محمد", "الحربي"}, 1, 1);
        fx.addStudent(QStringLiteral("1003"), {"خالد", "سعد", "علي", "القحطاني"}, 1, 2);
        fx.addStudent(QStringLiteral("2001"), {"سعد", "ناصر", "فهد", "الدوسري"}, 2, 1);
        fx.addStudent(QStringLiteral("2002"), {"فهد", "عمر", "سعد", "العتيبي"}, 2, 1);

        fx.addSubject(1, 10, Lughati);
        fx.addSubject(1, 20, Maths);
        fx.addSubject(2, 10, Lughati);
        fx.addSubject(2, 30, Science);
        fx.addSubject(1, 40, Art);  // no skills

        fx.addSkill(1, 10, 1, QStringLiteral("يقرأ الحروف"), 1);
        fx.addSkill(1, 10, 2, QStringLiteral("يكتب الحروف"), 0);
        fx.addSkill(1, 10, 3, QStringLiteral("يميز الأصوات"), QVariant());  // no basic flag
        fx.addSkill(1, 20, 1, QStringLiteral("يعد إلى عشرة"), 1);
        fx.addSkill(1, 20, 2, QStringLiteral("يجمع عددين"), 0);
        fx.addSkill(2, 10, 1, QStringLiteral("يقرأ جملة"), 1);
        fx.addSkill(2, 10, 2, QStringLiteral("يكتب جملة"), 1);  // nobody fails it
        fx.addSkill(2, 30, 1, QStringLiteral("يصنف الكائنات"), 0);

        const auto fail = [&](const char* student, int subject, int skill) {
            fx.addMark(QString::fromLatin1(student), subject, skill, 1, 2, 2);
        };
        fail("1001", 10, 1);
        fail("1001", 10, 2);
        fail("1001", 10, 3);
        fail("1001", 20, 1);
        fail("1002", 10, 1);
        fail("1002", 20, 2);
        fail("1003", 10, 1);
        fail("1003", 10, 3);
        fail("2001", 10, 1);
        fail("2001", 30, 1);
        fail("2002", 10, 1);
        fail("9999", 10, 1);  // a student st_student does not know
        fail("1001", 20, 9);  // a skill mad_mhar does not know
        fx.addMark(QStringLiteral("1002"), 10, 2, 1, 2, 1);  // mastered
        fx.addMark(QStringLiteral("1002"), 10, 2, 1, 1, 2);  // another period
        fx.addMark(QStringLiteral("2002"), 30, 1, 2, 2, 2);  // another term
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_ministry = m_dir->filePath(QStringLiteral("maaref.mdb"));
        FixtureDb::build(m_ministry, FixtureDb::Schema::Ministry, [this](FixtureDb& fx) { writeSchool(fx); });
        m_work = copyWork(QStringLiteral("tolvik.mdb"));
        QVERIFY(!m_work.isEmpty());
    }

    void cleanup()
    {
        Database::release(m_ministry);
        Database::release(m_work);
        Database::release(m_dir->filePath(QStringLiteral("walk.mdb")));
        delete m_dir;
        m_dir = nullptr;
    }

    // ------------------------------------------------------------ statistics

    void statisticsByHand_data()
    {
        QTest::addColumn<bool>("basicOnly");
        QTest::addColumn<QStringList>("expected");
        const QString g1 = QStringLiteral("الاول"), g2 = QStringLiteral("الثاني");
        QTest::newRow("all skills") << false
                                    << QStringList{stat(Lughati, 1, 3, 10, 1, QStringLiteral("يقرأ الحروف"), "1"),
                                                   stat(Lughati, 2, 1, 10, 1, QStringLiteral("يكتب الحروف"), "0"),
                                                   stat(Lughati, 3, 2, 10, 1, QStringLiteral("يميز الأصوات"), "<null>"),
                                                   stat(Maths, 1, 1, 20, 1, QStringLiteral("يعد إلى عشرة"), "1"),
                                                   stat(Maths, 2, 1, 20, 1, QStringLiteral("يجمع عددين"), "0"),
                                                   stat(Lughati, 1, 2, 10, 2, QStringLiteral("يقرأ جملة"), "1"),
                                                   stat(Science, 1, 1, 30, 2, QStringLiteral("يصنف الكائنات"), "0")};
        // A skill without a flag is not a basic one.
        QTest::newRow("basic skills only") << true
                                           << QStringList{stat(Lughati, 1, 3, 10, 1, QStringLiteral("يقرأ الحروف"), "1"),
                                                          stat(Maths, 1, 1, 20, 1, QStringLiteral("يعد إلى عشرة"), "1"),
                                                          stat(Lughati, 1, 2, 10, 2, QStringLiteral("يقرأ جملة"), "1")};
    }

    void statisticsByHand()
    {
        QFETCH(bool, basicOnly);
        QFETCH(QStringList, expected);
        auto ministry = Database::open(m_ministry);
        auto work = Database::open(m_work);
        work->execute(QStringLiteral("INSERT INTO varnel (madahname, studentnumbers) VALUES ('من طباعة سابقة', 5)"));

        StatisticsRequest request;
        request.term = 1;
        request.period = 2;
        request.basicOnly = basicOnly;
        request.gradeName = [](int grade) { return grade == 1 ? QStringLiteral("الاول") : QStringLiteral("الثاني"); };
        QList<QPair<int, int>> told;
        request.progress = [&](int done, int total) { told.append({done, total}); };
        QCOMPARE(fillStatistics(*ministry, *work, request), int(expected.size()));
        QCOMPARE(rows(*work, StatisticsTable, 9), expected);

        // For the report to print: the grade's name beside each row, and
        // "أساسية" beside the basic skills.
        for (const QString& row : rows(*work, StatisticsTable, 11)) {
            QCOMPARE(row.section(u'|', 9, 9), row.section(u'|', 4, 4) == QStringLiteral("1") ? QStringLiteral("الاول")
                                                                                            : QStringLiteral("الثاني"));
            QCOMPARE(row.section(u'|', 10), row.section(u'|', 8, 8) == QStringLiteral("1") ? QStringLiteral("أساسية")
                                                                                          : QString());
        }
        // Progress: five subjects and the 12 non-mastered marks of students
        // st_student knows (one of them of a skill mad_mhar does not know),
        // never back, ending at the end.
        QVERIFY(told.size() >= 5);
        for (const auto& t : told)
            QCOMPARE(t.second, 5 + 12);
        QCOMPARE(told.last(), qMakePair(17, 17));
        for (int i = 1; i < told.size(); ++i)
            QVERIFY(told[i].first >= told[i - 1].first);
    }

    // The count from one grouped query is the walk's, mark by mark, on odd
    // data: a student number twice in st_student (the first row's grade
    // counts), a skill twice in mad_mhar (the first varnel row gets the
    // count), a student without a grade, a student number with a blank
    // after it.
    void statisticsMatchTheWalk_data()
    {
        QTest::addColumn<bool>("basicOnly");
        QTest::newRow("all skills") << false;
        QTest::newRow("basic skills only") << true;
    }

    void statisticsMatchTheWalk()
    {
        QFETCH(bool, basicOnly);
        {
            auto fx = FixtureDb::open(m_ministry);
            fx->begin();
            fx->addStudent(QStringLiteral("2001"), {"سعد", "ناصر", "فهد", "الدوسري"}, 1, 2);  // later row: ignored
            fx->addStudent(QStringLiteral("1003"), {"خالد", "سعد", "علي", "القحطاني"}, 1, 2);  // second row of 1003
            fx->addStudent(QStringLiteral("3001"), {"ماجد", "فيصل", "سعد", "الشهري"}, QVariant(), 1);
            fx->addSkill(2, 30, 1, QStringLiteral("يصنف الكائنات مرة ثانية"), 1);
            fx->addMark(QStringLiteral("3001"), 10, 1, 1, 2, 2);
            fx->addMark(QStringLiteral("1002 "), 20, 1, 1, 2, 2);
            fx->addMark(QStringLiteral("1003"), 10, 1, 1, 2, 2);
            fx->commit();
        }
        auto ministry = Database::open(m_ministry);
        // The first st_student row is 1001; make 1003's first row a grade-2 one.
        ministry->execute(QStringLiteral("UPDATE st_student SET alsaf = 2 WHERE rowid = "
                                         "(SELECT min(rowid) FROM st_student WHERE numberh = '1003')"));
        const QString walkPath = copyWork(QStringLiteral("walk.mdb"));
        auto walked = Database::open(walkPath);
        auto work = Database::open(m_work);
        for (const auto& [term, period] : {std::pair{1, 2}, std::pair{1, 1}, std::pair{2, 2}, std::pair{2, 1}}) {
            walkStatistics(*ministry, *walked, term, period, basicOnly);
            StatisticsRequest request;
            request.term = term;
            request.period = period;
            request.basicOnly = basicOnly;
            fillStatistics(*ministry, *work, request);
            QCOMPARE(rows(*work, StatisticsTable, 9), rows(*walked, StatisticsTable, 9));
            if (term == 1 && period == 2 && !basicOnly) {
                // 1003's marks count in grade 2 (its first row), twice there;
                // "1002 " is 1002; 3001, without a grade, counts nowhere; the
                // repeated skill of grade 2 is counted on its first row only.
                const QStringList kept = rows(*work, StatisticsTable, 9);
                QVERIFY(kept.contains(stat(Lughati, 1, 2, 10, 1, QStringLiteral("يقرأ الحروف"), "1")));
                QVERIFY(kept.contains(stat(Lughati, 1, 4, 10, 2, QStringLiteral("يقرأ جملة"), "1")));
                QVERIFY(kept.contains(stat(Maths, 1, 2, 20, 1, QStringLiteral("يعد إلى عشرة"), "1")));
                QVERIFY(kept.contains(stat(Science, 1, 1, 30, 2, QStringLiteral("يصنف الكائنات"), "0")));
                QCOMPARE(kept.filter(Science).size(), 1);
            }
        }
    }

    // The sample school: every period's statistics are the walk's.
    void statisticsMatchTheWalkOnTheSample()
    {
        zan::sample::SchoolOptions school;
        school.totalStudents = 240;
        school.classesPerGrade = 2;
        school.staff = 8;
        school.absenceWeeks = 0;
        school.ranks = false;
        const QString path = m_dir->filePath(QStringLiteral("sample.mdb"));
        zan::sample::writeMinistryDatabase(path, school, 7);
        auto ministry = Database::open(path);
        auto walked = Database::open(copyWork(QStringLiteral("walk.mdb")));
        auto work = Database::open(m_work);
        int counted = 0;
        for (const zan::sample::TermPeriod& tp : school.markPeriods) {
            walkStatistics(*ministry, *walked, tp.term, tp.period, false);
            StatisticsRequest request;
            request.term = tp.term;
            request.period = tp.period;
            counted += fillStatistics(*ministry, *work, request);
            QCOMPARE(rows(*work, StatisticsTable, 9), rows(*walked, StatisticsTable, 9));
        }
        QVERIFY(counted > 100);
        Database::release(path);
    }

    // A fill that fails leaves the last print's rows.
    void failedStatisticsKeepTheLastPrint()
    {
        auto ministry = Database::open(m_ministry);
        auto work = Database::open(m_work);
        StatisticsRequest request;
        request.term = 1;
        request.period = 2;
        fillStatistics(*ministry, *work, request);
        const QStringList before = rows(*work, StatisticsTable, 10);
        QCOMPARE(before.size(), 7);
        work->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON varnel WHEN NEW.safe = 2 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        request.basicOnly = true;
        QVERIFY_THROWS_EXCEPTION(zan::db::Error, fillStatistics(*ministry, *work, request));
        QCOMPARE(rows(*work, StatisticsTable, 10), before);
        QCOMPARE(work->transactionDepth(), 0);
    }

    // ------------------------------------------------------------ remedial methods

    void remedialRows_data()
    {
        QTest::addColumn<bool>("basicOnly");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](int skill, const QString& description, const QString& must, const QString& student) {
            return QStringLiteral("%1|%2|0|10|1|%3|1|2|%4|%5|الاول/أ").arg(Lughati).arg(skill).arg(description, must,
                                                                                            student);
        };
        const QString ahmad = QStringLiteral("احمد علي"), badr = QStringLiteral("بدر سالم");
        // Students in list order, each one's skills by number; a skill the
        // lookup does not know has no description and no flag.
        QTest::newRow("all skills") << false
                                    << QStringList{row(1, QStringLiteral("يقرأ الحروف"), "1", ahmad),
                                                   row(2, QStringLiteral("يكتب الحروف"), "0", ahmad),
                                                   row(3, QString(), "<null>", ahmad),
                                                   row(1, QStringLiteral("يقرأ الحروف"), "1", badr)};
        QTest::newRow("basic skills only") << true
                                           << QStringList{row(1, QStringLiteral("يقرأ الحروف"), "1", ahmad),
                                                          row(1, QStringLiteral("يقرأ الحروف"), "1", badr)};
    }

    void remedialRows()
    {
        QFETCH(bool, basicOnly);
        QFETCH(QStringList, expected);
        {
            auto fx = FixtureDb::open(m_ministry);
            // Stored out of order: the form lists a student's skills by number.
            fx->execute(QStringLiteral("DELETE FROM st_mrk_mharat WHERE numberh = '1001' AND madnum = 10"));
            fx->addMark(QStringLiteral("1001"), 10, 3, 1, 2, 2);
            fx->addMark(QStringLiteral("1001"), 10, 1, 1, 2, 2);
            fx->addMark(QStringLiteral("1001"), 10, 2, 1, 2, 2);
        }
        MharatTable skills;
        skills.set(1, 10, 1, QStringLiteral("يقرأ الحروف"), true);
        skills.set(1, 10, 2, QStringLiteral("يكتب الحروف"), false);
        auto ministry = Database::open(m_ministry);
        auto work = Database::open(m_work);
        work->execute(QStringLiteral("INSERT INTO varnel1 (madahname) VALUES ('من طباعة سابقة')"));

        RemedialRequest request;
        request.subjectName = Lughati;
        request.subject = 10;
        request.grade = 1;
        request.term = 1;
        request.period = 2;
        request.classLabel = QStringLiteral("الاول/أ");
        request.basicOnly = basicOnly;
        request.students = {{QStringLiteral(" احمد علي "), QStringLiteral("1001")},
                            {QStringLiteral("بدر سالم"), QStringLiteral("1002")},
                            {QStringLiteral("طالب لم يوجد رقمه"), QStringLiteral("0")},
                            {QStringLiteral("فهد عمر"), QStringLiteral("1004")}};  // no marks
        QCOMPARE(fillRemedial(*ministry, *work, request, skills), int(expected.size()));
        QCOMPARE(rows(*work, RemedialTable, 11), expected);
        for (const QString& row : rows(*work, RemedialTable, 12))
            QCOMPARE(row.section(u'|', 11), row.section(u'|', 8, 8) == QStringLiteral("1") ? QStringLiteral("أساسية")
                                                                                          : QString());
    }

    void classHasNotMastered_data()
    {
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("cls");
        QTest::addColumn<bool>("expected");
        QTest::newRow("class 1, subject 10") << 10 << 1 << 1 << true;
        QTest::newRow("class 2, subject 20") << 20 << 1 << 2 << false;
        QTest::newRow("whole grade 1, subject 20") << 20 << 1 << 0 << true;
        QTest::newRow("grade 1, subject of grade 2") << 30 << 1 << 0 << false;
        QTest::newRow("grade 2, class 1") << 30 << 2 << 1 << true;
        QTest::newRow("no such class") << 10 << 1 << 3 << false;
    }

    void classHasNotMastered()
    {
        QFETCH(int, subject);
        QFETCH(int, grade);
        QFETCH(int, cls);
        QFETCH(bool, expected);
        auto ministry = Database::open(m_ministry);
        QCOMPARE(zan::skills::classHasNotMastered(*ministry, subject, 1, 2, grade, cls), expected);
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
