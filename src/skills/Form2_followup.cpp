// The skill entry window's buttons of the follow-up forms in Word: the
// student form (Command7), the full class form (Command11) and the short
// class form (Command6 and its subject chooser Frame2).
//
// Each button reads what the window shows (grade, class, term, period, the
// students of the list and the grade's subjects) and the skills not
// mastered from the ministry database before Word starts, so that a
// database failure leaves no document behind; then the window hides, the
// progress window shows while the form is written (followup.h), and the
// window comes back before Word shows the document.  Whatever happened, the
// window ends as after every export: its lists reloaded, the first subject
// chosen and no student chosen.
//
// A form with nothing to write (the student or the listed students have no
// skill not mastered in the term and period, in the grade's subjects, or in
// the checked subjects of the short form) says so and makes no document.
#include "skills/Form2.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/form44.h"
#include "core/output/wordsheet.h"
#include "platform/win/dialogs.h"
#include "skills/followup.h"
#include "skills/skillmarks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

namespace zan::skills {

using db::Value;
using db::vb::Trim;
using namespace zan::win;

namespace {

// Rows per sheet of the student form; the class forms take theirs from the
// hidden box Text18.
constexpr int StudentRowsPerSheet = 35;
constexpr int ClassRowsPerSheet = 38;

void sayNothingToWrite()
{
    RtlMsgBox(noSkillsText(), vbCritical, QStringLiteral("تحذير"));
}

// The first row's text of a field of a ministry table; Null reads as "".
QString firstText(db::Database& ministry, const QString& table, const QString& field)
{
    const Value v = ministry.scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid LIMIT 1").arg(field, table));
    return v.isNull() ? QString() : v.toText();
}

// A student's skills not mastered in the term and period, every subject,
// in table order: a forward reading over the student-number index, its
// statement prepared once for every student of a list.
QList<FollowUpMark> readMarks(db::Database& ministry, const QString& number, int term, int period)
{
    QList<FollowUpMark> marks;
    db::Query q(ministry,
                QStringLiteral("SELECT madnum, mhnum FROM st_mrk_mharat WHERE numberh = ? AND fderasi = ? AND ffatrah = ? "
                               "AND good1 = 2 ORDER BY rowid"),
                {Value(Trim(number)), Value(term), Value(period)});
    while (q.next())
        marks.append({q.value(0), q.value(1)});
    return marks;
}

// The count of skills not mastered of every student of the grade, all
// classes, in the term and period.
int gradeMarkCount(db::Database& ministry, int grade, int term, int period)
{
    return int(ministry
                   .scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat WHERE fderasi = ? AND ffatrah = ? "
                                          "AND good1 = 2 AND numberh IN (SELECT numberh FROM st_STUDENT WHERE alsaf = ?)"),
                           {Value(term), Value(period), Value(grade)})
                   .toInt());
}

}  // namespace

// ---------------------------------------------------------------- reading the window

// Reads what the form is written from: the window's choices, the header's
// names and the marks of the students (the whole list, or `oneStudent`).
// False, said, when it cannot be read or there is nothing to write.
bool Form2::followUpBegin(FollowUpJob& job, bool wholeList, const QString& oneStudent)
{
    const int grade = gradeNumber();
    classNumber();
    t2 = Combo3->Text();
    t3 = Combo4->Text();
    const int term = termOrPeriod(t2), period = termOrPeriod(t3);

    FollowUpHeading heading;
    heading.gradeText = Combo1->Text();
    heading.classText = Combo2->Text();
    heading.term = term;
    heading.period = period;
    heading.logoFile = output::LogoFile();
    QList<FollowUpSubject> subjects;
    for (int k = 0; k < Combo5->ListCount(); ++k)
        subjects.append({Combo5->List(k), subjectNumbers(k + 1)});

    try {
        auto db = ministry();
        heading.schoolName = firstText(*db, QStringLiteral("sch_school1"), QStringLiteral("schoolname"));
        heading.manager = firstText(*db, QStringLiteral("sch_start1"), QStringLiteral("manager"));
        QStringList names;
        if (wholeList) {
            for (int i = 0; i < List1->ListCount(); ++i)
                names << List1->List(i);
            job.gradeTotal = gradeMarkCount(*db, grade, term, period);
        } else if (!oneStudent.isEmpty()) {
            names << oneStudent;
        }
        // The numbers of the names in one walk over the list; the marks of
        // the listed students only, each found by its number.
        const QStringList numbers = studentNumbersOf(names);
        for (qsizetype i = 0; i < names.size(); ++i) {
            FollowUpStudent s{names[i], numbers[i], {}};
            if (s.number != NoStudent)
                s.marks = readMarks(*db, s.number, term, period);
            job.students.append(s);
        }
    } catch (const db::Error& e) {
        showFailure(QStringLiteral("تعذرت قراءة بيانات الاستمارة من قاعدة بيانات معارف") + QLatin1Char('\n')
                    + e.arabicText());
        return false;
    }
    if (!wholeList && !job.students.isEmpty())
        t1 = job.students.front().number;

    job.form = std::make_unique<FollowUpExport>(heading, m_mharat, grade, subjects, wordProgress());
    for (const FollowUpStudent& s : job.students)
        if (job.form->rowsToWrite(s) > 0)
            return true;
    sayNothingToWrite();
    return false;
}

// Writes the form with the window hidden, then shows the window and the
// document; a failure is told once the window is back.  The form is kept
// until the next one.
void Form2::followUpWrite(FollowUpJob& job, const std::function<void(FollowUpExport&)>& write)
{
    m_followUp = std::move(job.form);
    hide();
    QString failure;
    try {
        write(*m_followUp);
    } catch (const word::Error& e) {
        failure = QStringLiteral("تعذر انشاء مستند الورد") + QLatin1Char('\n') + e.arabicText();
        m_followUp.reset();  // nothing was written; the progress window hides
    }
    if (failure.isEmpty())
        List1->setListIndex(List1->ListCount() > 0 ? 0 : -1);
    show();
    if (failure.isEmpty()) {
        try {
            m_followUp->show();
        } catch (const word::Error& e) {
            // Saved, only not opened: told as saved, with its place.
            output::ShowWordFailure(e, userTitle());
        }
    }
    if (!failure.isEmpty())
        showFailure(failure);
}

// The window as after every export: lists and subjects reloaded, the first
// subject chosen, no student.
void Form2::followUpEnd()
{
    full_list();
    Combo5->setListIndex(0);
    t1 = NoStudent;
    KOK();
}

int Form2::classRowsPerSheet() const
{
    return output::RowsPerSheet(Text18->text()).value_or(ClassRowsPerSheet);
}

// ---------------------------------------------------------------- the buttons

void Form2::Command7_Click()
{
    // The student the window shows: of the check list in group entry.
    const ListBox* list = Check1->isChecked() ? List3 : List1;
    const QString name = list->ListIndex() >= 0 ? list->Text() : QString();
    FollowUpJob job;
    if (followUpBegin(job, false, name)) {
        const FollowUpStudent student = job.students.front();
        followUpWrite(job, [&](FollowUpExport& e) { e.print_taleb(student, StudentRowsPerSheet); });
    }
    followUpEnd();
}

void Form2::Command11_Click()
{
    FollowUpJob job;
    if (followUpBegin(job, true)) {
        const int rows = classRowsPerSheet();
        followUpWrite(job, [&](FollowUpExport& e) { e.print_no_trteb(job.students, job.gradeTotal, rows); });
    }
    followUpEnd();
}

void Form2::Command6_Click()
{
    FollowUpJob job;
    if (followUpBegin(job, true))
        Frame2->show();
}

void Form2::Command9_Click()
{
    QList<int> checked;
    for (int k = 0; k < List4->ListCount(); ++k)
        if (List4->Selected(k))
            checked << k;
    if (checked.isEmpty())
        return;
    FollowUpJob job;
    if (!followUpBegin(job, true))
        return;  // the chooser stays for other subjects
    bool anyText = false;
    for (const FollowUpStudent& s : job.students)
        anyText = anyText || !job.form->shortText(s, checked).isEmpty();
    if (!anyText) {
        sayNothingToWrite();
        return;
    }
    Frame2->hide();
    const int rows = classRowsPerSheet();
    followUpWrite(job, [&](FollowUpExport& e) { e.print_yes_trteb(job.students, checked, rows); });
    followUpEnd();
}

void Form2::Command10_Click()
{
    for (int k = 0; k < List4->ListCount(); ++k)
        List4->setSelected(k, true);
}

void Form2::Command12_Click()
{
    for (int k = 0; k < List4->ListCount(); ++k)
        List4->setSelected(k, false);
}

void Form2::Command15_Click()
{
    Frame2->hide();
}

}  // namespace zan::skills
