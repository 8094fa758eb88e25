// The skill entry window's two reports in the whole program: a sample school
// started and rebuilt, its ministry database given the non-mastered marks
// each test needs, the window opened from the toolbar, the buttons pressed
// and the questions answered; what reached the main window's report control,
// the work tables of irshad\tolvik.mdb and the reports' pages read back.
// The grade box's access code opens the period tool on the same school.
#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "core/schoolfiles.h"
#include "pdf_text.h"
#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "platform/win/paths.h"
#include "program_folder.h"
#include "program_main.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "skills/Form2.h"
#include "skills/FormPeriodTool.h"
#include "skills/windows.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace zan;
using namespace zan::win;
using zan::skills::Form2;
using zan::test::SampleSchool;
using zan::test::ScriptedDialogs;

namespace {

// One st_student row: numberh and the four name parts joined by single spaces, the same form the
// window's student list shows.
struct Student {
    QString number;
    QString name;
};

// One mad_mhar row; basic is true only when mhMUST is 1.
struct Skill {
    int number = 0;
    QString description;
    bool basic = false;
};

// A mw_mawaddata subject with all of its mad_mhar skills, in rowid order.
struct Subject {
    int number = 0;
    QString name;
    QList<Skill> skills;
};

}  // namespace

class TestForm2Statistics : public QObject {
    Q_OBJECT

private:
    // Created in initTestCase and shared by every test; the ministry database is wiped of marks
    // before each test by init().
    std::unique_ptr<SampleSchool> m_school;
    QList<Student> m_classA, m_classB;  // grade 1, classes 1 and 2
    QList<Subject> m_subjects;          // the first two of grade 1
    QList<Subject> m_grade2;            // the first of grade 2

    // A new handle is opened on every call, so each query reads whatever the window has written by
    // that point.
    std::shared_ptr<db::Database> ministry() const { return db::Database::open(m_school->system.databases.value(0)); }

    // Ordered by rowid, so index 0 is the first student inserted; only rows with all1 = 1000 and
    // alshobah = 1 are taken.
    QList<Student> students(int grade, int cls) const
    {
        QList<Student> out;
        auto rs = ministry()->openRecordset(
            QStringLiteral("SELECT numberh, name1 || ' ' || name2 || ' ' || name3 || ' ' || name4 FROM st_student "
                           "WHERE alsaf = ? AND alfasel = ? AND all1 = 1000 AND alshobah = 1 ORDER BY rowid"),
            {grade, cls});
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out.append({rs->field(0).toText(), rs->field(1).toText()});
        return out;
    }

    // Takes the first count subjects of the grade by rowid, and loads each one's skills with a
    // separate query on the same handle; a grade with fewer subjects gives a shorter list.
    QList<Subject> subjects(int grade, int count) const
    {
        QList<Subject> out;
        auto db = ministry();
        auto rs = db->openRecordset(
            QStringLiteral("SELECT maddano, maddaname FROM mw_mawaddata WHERE alsaf = ? ORDER BY rowid"), {grade});
        for (rs->moveFirst(); !rs->eof() && out.size() < count; rs->moveNext()) {
            Subject s{int(rs->field(0).toInt()), rs->field(1).toText(), {}};
            auto k = db->openRecordset(QStringLiteral("SELECT mhnum, mhname, mhMUST FROM mad_mhar WHERE alsaf = ? AND "
                                                      "madnum = ? ORDER BY rowid"),
                                       {grade, s.number});
            for (k->moveFirst(); !k->eof(); k->moveNext())
                s.skills.append({int(k->field(0).toInt()), k->field(1).toText(), k->field(2).toInt() == 1});
            out.append(s);
        }
        return out;
    }

    // The skill argument is an index into subject.skills, not a skill number. The defaults of term
    // 1 and period 2 match the period chosen with Combo4 index 1 in the tests. The inserted mark
    // has good1 = 2, a skill not mastered.
    void fail(const Student& student, const Subject& subject, int skill, int term = 1, int period = 2)
    {
        ministry()->execute(QStringLiteral("INSERT INTO st_mrk_mharat (numberh, madnum, mhnum, fderasi, ffatrah, good1) "
                                           "VALUES (?, ?, ?, ?, ?, 2)"),
                            {student.number, subject.number, subject.skills.at(skill).number, term, period});
    }

    // The main window's report control; its log, runs and preview are what each test reads back
    // after pressing a report button.
    report::ReportControl& cr() const { return m_school->main->reportControl(); }
    QString program() const { return programFolder(); }
    QString schoolText() const { return zan::schoolFolder(); }

    // Returns null when no Form2 was loaded, and each caller QVERIFYs the result. Failing to
    // activate only prints a warning, because later key presses would then fail on their own.
    Form2* open()
    {
        QTest::mouseClick(m_school->main->Image88, Qt::LeftButton);
        auto* w = qobject_cast<Form2*>(app().loadedWindow(QStringLiteral("Form2")));
        if (w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("the skill entry window did not become active");
        }
        return w;
    }

    // Arrow keys step the box one item at a time, the way a user would; a wrong final index is
    // recorded as a failure of the running test.
    static void chooseItem(ComboBox* combo, int index)
    {
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->currentIndex(), index);
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // The rows of a work table, each "field|field|...".
    QStringList work(const QString& table, int fields) const
    {
        // Reads irshad/tolvik.mdb under the program folder. Only the first fields columns of each
        // row are kept, and the table name is pasted into the SQL as given.
        QStringList out;
        auto db = db::Database::open(program() + QStringLiteral("/irshad/tolvik.mdb"));
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList f;
            for (int i = 0; i < fields; ++i)
                f << rs->field(i).toText();
            out << f.join(u'|');
        }
        return out;
    }

private slots:
    // The windows are registered before the school opens. The shipped folders are copied into the
    // sample's folder, and the size checks below protect the fixed indexes used by fail() and the
    // expectations: students 0 to 2, and skills 0 to 2 of every subject.
    void initTestCase()
    {
        zan::skills::registerWindows(app());
        m_school = std::make_unique<SampleSchool>();
        ScriptedDialogs dialogs;
        QVERIFY(m_school->open());
        QVERIFY(zan::test::copyShippedFolders(m_school->folder.path()));
        m_classA = students(1, 1);
        m_classB = students(1, 2);
        m_subjects = subjects(1, 2);
        m_grade2 = subjects(2, 1);
        QCOMPARE(m_classA.size(), 3);
        QCOMPARE(m_subjects.size(), 2);
        for (const Subject& s : m_subjects + m_grade2)
            QVERIFY(s.skills.size() >= 3);
    }

    // Each test starts with no marks and an empty report log, so everything it counts comes from
    // its own fail() calls.
    void init()
    {
        ministry()->execute(QStringLiteral("DELETE FROM st_mrk_mharat"));
        cr().clearLog();
    }

    // Closes any previews and both windows so the next test does not find one left over; qWait(0)
    // lets the pending close events run.
    void cleanup()
    {
        report::ReportPreview::closeAll();
        if (QWidget* w = app().loadedWindow(QStringLiteral("Form2")))
            w->close();
        if (QWidget* w = app().loadedWindow(QStringLiteral("FormPeriodTool")))
            w->close();
        QTest::qWait(0);
    }

    void cleanupTestCase()
    {
        m_school.reset();
    }

    // ------------------------------------------------------------ statistics

    void statistics_data()
    {
        // The test runs twice: once answering No to the first question and once answering Yes.
        QTest::addColumn<bool>("basicOnly");
        QTest::newRow("all skills") << false;
        QTest::newRow("basic skills only") << true;
    }

    void statistics()
    {
        QFETCH(bool, basicOnly);
        const Subject& s1 = m_subjects[0];
        const Subject& s2 = m_subjects[1];
        const Subject& g2 = m_grade2[0];
        fail(m_classA[0], s1, 0);
        fail(m_classA[0], s1, 1);
        fail(m_classA[0], s2, 2);
        fail(m_classA[1], s1, 0);
        fail(m_classB[0], s1, 0);
        // Term 1, period 1 lies outside period 2, so this mark drops out of the count. That gives
        // s1 skill 0 three marks (classA[0], classA[1], classB[0]) and s1 skill 1 a single mark.
        fail(m_classB[0], s1, 1, 1, 1);  // another period
        // The first student of grade 2, class 1; value(0) gives an empty Student if that class has
        // none.
        const Student second = students(2, 1).value(0);
        fail(second, g2, 1);

        // Worked out: grade 1, s1 skill 0 three times, skill 1 once; s2
        // skill 2 once; grade 2, its subject's skill 1 once.
        struct Expected {
            int grade;
            const Subject* subject;
            int skill;
            int count;
        };
        // Each row reads: subject name, skill number, count, subject number, grade, skill
        // description, the literals 1 and 2, the basic flag, and the grade's name. A basic-only
        // run leaves out the rows for non-basic skills.
        QStringList expected;
        for (const Expected& e : {Expected{1, &s1, 0, 3}, Expected{1, &s1, 1, 1}, Expected{1, &s2, 2, 1},
                                  Expected{2, &g2, 1, 1}}) {
            const Skill& k = e.subject->skills[e.skill];
            if (basicOnly && !k.basic)
                continue;
            expected << QStringLiteral("%1|%2|%3|%4|%5|%6|1|2|%7|%8")
                            .arg(e.subject->name)
                            .arg(k.number)
                            .arg(e.count)
                            .arg(e.subject->number)
                            .arg(e.grade)
                            .arg(k.description)
                            .arg(k.basic ? 1 : 0)
                            .arg(app().gradeClassNames.grade(e.grade));
        }

        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        chooseItem(w->Combo4, 1);  // period 2
        // The answer is scripted before the click because the question is asked during it; Yes
        // asks for basic skills only.
        dialogs.answer(basicOnly ? vbYes : vbNo);
        click(w->Command1);
        // Exactly one question is asked, with a fixed text, title and yes/no question style.
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("هل تريد طباعة مهارات الحد الادني فقط"));
        QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("الرجاء الاختيار"));
        QCOMPARE(dialogs.calls().at(0).style, int(vbYesNo | vbQuestion));

        // The varnel rows must match both the expected rows and their order, grade 1 before grade
        // 2.
        QCOMPARE(work(QStringLiteral("varnel"), 10), expected);
        const QString P = program();
        // The settings appear in the order the window gave them. Here DataFiles(0) is tolvik.mdb
        // and DataFiles(1) is school.mdb, while the remedial report below uses the two indexes the
        // other way round.
        QCOMPARE(cr().logLines(),
                 (QStringList{QStringLiteral("Destination=0"), QStringLiteral("WindowState=2"),
                              QStringLiteral("WindowState=2"),
                              QStringLiteral("DataFiles(0)=") + joinWin(P, QStringLiteral("irshad\\tolvik.mdb")),
                              QStringLiteral("DataFiles(1)=") + joinWin(schoolText(), QStringLiteral("school.mdb")),
                              QStringLiteral("ReportFileName=") + joinWin(P, QStringLiteral("irshad\\123.rpt")),
                              QStringLiteral("Action=7")}));
        QCOMPARE(cr().runs().size(), 1);
        const auto& run = cr().runs().first();
        // When the run fails, its error text becomes the failure message.
        QVERIFY2(run.ok(), run.error ? qPrintable(run.error->arabicText()) : "");
        QVERIFY(cr().lastPreview());
        // The progress bar is back at 0 once the report has run.
        QCOMPARE(w->Pb1->value(), 0);
        QVERIFY(run.text.contains(m_school->main->schoolName()));
        // Field 5 of each expected row is the skill description, which must appear in the report
        // text.
        for (const QString& row : expected)
            QVERIFY2(run.text.contains(row.section(u'|', 5, 5)), qPrintable(row));
        if (basicOnly)
            QVERIFY(!run.text.contains(s1.skills[1].description) || s1.skills[1].basic);
        // The report control keeps the file for the report panel's designer.
        QCOMPARE(cr().reportFileName(), joinWin(P, QStringLiteral("irshad\\123.rpt")));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void statisticsWithNothingToPrint()
    {
        // The only mark is in period 1, so period 2 has nothing to print: a single warning appears
        // and no report is run.
        fail(m_classA[0], m_subjects[0], 0, 1, 1);  // period 1 only
        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        chooseItem(w->Combo4, 1);
        dialogs.answer(vbOK);
        click(w->Command1);
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).text,
                 QStringLiteral("لا يمكن طباعة ا حصائية المهارات  لعدم وجود مهارات غير متقنه فى هذه الفترة"));
        QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("تحذير"));
        QCOMPARE(dialogs.calls().at(0).icon(), int(vbCritical));
        QVERIFY(cr().runs().isEmpty());
    }

    // ------------------------------------------------------------ remedial methods

    void remedialOneSubject()
    {
        // Only classA's s1 marks belong to the class and subject the window shows; the last two
        // fails are there to be left out.
        const Subject& s1 = m_subjects[0];
        fail(m_classA[2], s1, 2);
        fail(m_classA[0], s1, 1);
        fail(m_classA[0], s1, 0);
        fail(m_classA[0], m_subjects[1], 0);  // another subject
        fail(m_classB[0], s1, 0);             // another class

        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        chooseItem(w->Combo4, 1);
        // Two No answers; the second question's text is checked below, and No there keeps the
        // report to the current subject.
        dialogs.answer(vbNo).answer(vbNo);
        click(w->Command13);
        QCOMPARE(dialogs.calls().size(), 2);
        QCOMPARE(dialogs.calls().at(1).text, QStringLiteral("هل تريد طباعة جميع المواد"));

        // Students in the list's order, each one's skills by number.
        const QString label = w->Combo1->currentText() + u'/' + w->Combo2->currentText();
        const auto row = [&](const Student& s, int skill) {
            const Skill& k = s1.skills[skill];
            return QStringLiteral("%1|%2|0|%3|1|%4|1|2|%5|%6|%7")
                .arg(s1.name)
                .arg(k.number)
                .arg(s1.number)
                .arg(k.description)
                .arg(k.basic ? 1 : 0)
                .arg(s.name, label);
        };
        QStringList expected;
        // Rows follow List1's order, not insertion order: classA[2] was failed first, and
        // classA[0]'s skills were inserted as 1 then 0, yet the expected rows give classA[0]'s
        // skill 0, then skill 1, then classA[2]'s.
        for (int i = 0; i < w->List1->count(); ++i) {
            const QString name = w->List1->List(i);
            if (name == m_classA[0].name)
                expected << row(m_classA[0], 0) << row(m_classA[0], 1);
            if (name == m_classA[2].name)
                expected << row(m_classA[2], 2);
        }
        QCOMPARE(work(QStringLiteral("varnel1"), 11), expected);

        const QString P = program();
        // The data file indexes are swapped compared with the statistics report, and the report
        // file is 1234.rpt.
        QCOMPARE(cr().logLines(),
                 (QStringList{QStringLiteral("Destination=0"), QStringLiteral("WindowState=2"),
                              QStringLiteral("DataFiles(1)=") + joinWin(P, QStringLiteral("irshad\\tolvik.mdb")),
                              QStringLiteral("DataFiles(0)=") + joinWin(schoolText(), QStringLiteral("school.mdb")),
                              QStringLiteral("ReportFileName=") + joinWin(P, QStringLiteral("irshad\\1234.rpt")),
                              QStringLiteral("Action=7")}));
        QCOMPARE(cr().runs().size(), 1);
        const auto& run = cr().runs().first();
        QVERIFY2(run.ok(), run.error ? qPrintable(run.error->arabicText()) : "");
        for (const Student& s : {m_classA[0], m_classA[2]})
            QVERIFY2(run.text.contains(s.name), qPrintable(s.name));
        // classA[1] has no s1 mark, and classB[0] belongs to another class, so neither name may be
        // printed.
        QVERIFY(!run.text.contains(m_classA[1].name));
        QVERIFY(!run.text.contains(m_classB[0].name));
    }

    // Two subjects with marks: two runs, each with its own subject's rows
    // only; the subject box and t4 stay as they were.
    void remedialAllSubjects()
    {
        // classA[0] fails s1 skill 0, and classA[1] fails s2 skill 1. Run r must then name
        // classA[r] and skill r of subject r, and must not name the other student.
        fail(m_classA[0], m_subjects[0], 0);
        fail(m_classA[1], m_subjects[1], 1);
        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        chooseItem(w->Combo4, 1);
        const QString t4 = w->t4;
        const int subject = w->Combo5->currentIndex();
        // Yes to the second question asks for every subject, and each subject with marks gets its
        // own run.
        dialogs.answer(vbNo).answer(vbYes);
        click(w->Command13);
        QCOMPARE(cr().runs().size(), 2);
        for (int r = 0; r < 2; ++r) {
            const auto& run = cr().runs().at(r);
            QVERIFY(run.ok());
            QVERIFY(run.text.contains(m_subjects[r].skills[r].description));
            QVERIFY(run.text.contains(m_classA[r].name));
            QVERIFY(!run.text.contains(m_classA[1 - r].name));
        }
        QCOMPARE(cr().logLines().count(QStringLiteral("Action=7")), 2);
        QCOMPARE(w->t4, t4);
        QCOMPARE(w->Combo5->currentIndex(), subject);
        // The work table keeps the last run's rows.
        QCOMPARE(work(QStringLiteral("varnel1"), 1), QStringList{m_subjects[1].name});
    }

    void remedialSubjectWithNothingToPrint()
    {
        // With the one mark in another class, the current subject has nothing to print.
        fail(m_classB[0], m_subjects[0], 0);  // another class only
        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        chooseItem(w->Combo4, 1);
        // The third answer acknowledges the warning that follows the two questions.
        dialogs.answer(vbNo).answer(vbNo).answer(vbOK);
        click(w->Command13);
        QCOMPARE(dialogs.calls().size(), 3);
        QCOMPARE(dialogs.calls().at(2).title, QStringLiteral("تحذير"));
        QCOMPARE(dialogs.calls().at(2).icon(), int(vbCritical));
        QVERIFY(cr().runs().isEmpty());

        // All subjects: skipped without a word.
        dialogs.answer(vbNo).answer(vbYes);
        // In the all-subjects path an empty subject is skipped with no warning: only the two
        // questions are added, taking the call count from 3 to 5.
        click(w->Command13);
        QCOMPARE(dialogs.calls().size(), 5);
        QVERIFY(cr().runs().isEmpty());
    }

    // "الكل": the list shows the whole grade, and the form asks about it.
    void remedialWholeGrade()
    {
        fail(m_classB[0], m_subjects[0], 0);
        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        chooseItem(w->Combo4, 1);
        // The last item of the class box is Form2::WholeGrade, which lists both classes of the
        // grade.
        chooseItem(w->Combo2, w->Combo2->count() - 1);
        QCOMPARE(w->Combo2->currentText(), Form2::WholeGrade);
        QCOMPARE(w->List1->count(), m_classA.size() + m_classB.size());
        dialogs.answer(vbNo).answer(vbNo);
        click(w->Command13);
        QCOMPARE(cr().runs().size(), 1);
        QVERIFY(cr().runs().first().text.contains(m_classB[0].name));
        // Field 10 of the first row is the label, which now reads the grade followed by WholeGrade
        // instead of a class name.
        QCOMPARE(work(QStringLiteral("varnel1"), 11).value(0).section(u'|', 10),
                 w->Combo1->currentText() + u'/' + Form2::WholeGrade);
    }

    // ------------------------------------------------------------ on paper

    // Both reports sent to the printer (a PDF file), read back.
    void printedPages()
    {
        fail(m_classA[0], m_subjects[0], 0);
        fail(m_classA[1], m_subjects[0], 0);
        fail(m_classA[1], m_subjects[1], 1);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        chooseItem(w->Combo4, 1);
        // After Option2, each report's log must begin with Destination=1 and no preview may be
        // open, as printed() checks.
        click(w->Option2);

        // Each press's runs: one, on the printer, no preview.
        const auto printed = [&] {
            // A failing QCOMPARE here returns from this lambda only; the failure is still recorded
            // against the test.
            QCOMPARE(cr().logLines().first(), QStringLiteral("Destination=1"));
            QCOMPARE(cr().runs().size(), 1);
            QVERIFY(cr().runs().at(0).ok());
            QVERIFY(!cr().lastPreview());
        };
        const QString statistics = dir.filePath(QStringLiteral("statistics.pdf"));
        {
            // Each PdfPrinter lives only for its block, so each report is printed to its own file.
            zan::test::PdfPrinter printer(statistics);
            dialogs.answer(vbNo);
            click(w->Command1);
            printed();
        }
        const QString remedial = dir.filePath(QStringLiteral("remedial.pdf"));
        {
            zan::test::PdfPrinter printer(remedial);
            dialogs.answer(vbNo).answer(vbNo);
            click(w->Command13);
            printed();
        }

        // Each report fits on one page; the statistics page must show s1's first skill number and
        // one of two spellings of its heading word.
        const QStringList first = zan::test::pdfPages(statistics);
        QCOMPARE(first.size(), 1);
        QVERIFY(first[0].contains(QString::number(m_subjects[0].skills[0].number)));
        QVERIFY(first[0].contains(QStringLiteral("احصائية")) || first[0].contains(QStringLiteral("إحصائية")));
        const QStringList second = zan::test::pdfPages(remedial);
        QCOMPARE(second.size(), 1);
        QVERIFY(second[0].contains(QStringLiteral("استمارة")));
        QVERIFY(second[0].contains(QStringLiteral("الطريقة")));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    // ------------------------------------------------------------ the period tool

    void accessCodeOpensThePeriodTool()
    {
        // Two marks not mastered in term 2, period 1, the latest period recorded for the school.
        fail(m_classA[0], m_subjects[0], 0, 2, 1);
        fail(m_classA[1], m_subjects[0], 1, 2, 1);
        ScriptedDialogs dialogs;
        Form2* w = open();
        QVERIFY(w);
        // The code is typed into the grade box's edit field after selectAll, so it replaces the
        // grade text; typing it is what opens the period tool.
        QLineEdit* grade = w->Combo1->lineEdit();
        QTest::mouseClick(grade, Qt::LeftButton);
        grade->selectAll();
        QTest::keyClicks(grade, QStringLiteral("593"));
        auto* tool = qobject_cast<zan::skills::FormPeriodTool*>(app().loadedWindow(QStringLiteral("FormPeriodTool")));
        QVERIFY(tool);
        QVERIFY(tool->isVisible());
        tool->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tool));

        // The school's last recorded period is (2, 1): its two skills not
        // mastered go into (2, 2) as mastered.
        chooseItem(tool->Combo1, 1);
        // With index 1 chosen in the tool's first box, the tool must give this name as the next
        // period.
        QCOMPARE(tool->nextName(), QStringLiteral("الفترة الرابعة"));
        dialogs.answer(vbOK);
        click(tool->Command2);
        // Both marks are copied into term 2, period 2 with good1 = 1, so exactly two such rows
        // exist.
        QCOMPARE(ministry()
                     ->scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat WHERE fderasi = 2 AND ffatrah = 2 "
                                             "AND good1 = 1"))
                     .toInt(),
                 qint64(2));
        QVERIFY(dialogs.verifyAllAnswered());
    }
};

ZAN_TEST_MAIN(TestForm2Statistics)
#include "tst_form2_statistics.moc"
