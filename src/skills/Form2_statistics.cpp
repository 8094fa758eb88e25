// The skill entry window's two reports of skills not mastered in the term
// and period of its boxes, printed through the main window's report control:
// the statistics of the whole school (Command1) and the remedial-methods
// form of the class (Command13).  The work tables are filled by
// skills/statistics.h.
//
// What the window promises here beyond its buttons:
//  - While the statistics count, the window repaints and its progress bar
//    moves, but no click or key reaches any window until the report has run;
//    then they are let go of (a press of either button while a report runs
//    does nothing), so a second press cannot empty the work table under the
//    first.
//  - The all-subjects form leaves the chosen subject (t4) as it was, so the
//    next save goes to the subject the box shows.
//  - With "الكل" in the class box the remedial form asks about the whole
//    grade, whose students the list then shows.
#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "core/schoolfiles.h"
#include "platform/report/control.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "skills/Form2.h"
#include "skills/skillmarks.h"
#include "skills/statistics.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QRadioButton>

namespace zan::skills {

using zan::db::vb::Trim;
using zan::report::ReportControl;
using namespace zan::win;

namespace {

const QString ChoiceTitle = QStringLiteral("الرجاء الاختيار");
const QString WarningTitle = QStringLiteral("تحذير");
const QString NothingToPrintText =
    QStringLiteral("لا يمكن طباعة ا حصائية المهارات  لعدم وجود مهارات غير متقنه فى هذه الفترة");
const QString BasicOnlyQuestion = QStringLiteral("هل تريد طباعة مهارات الحد الادني فقط");
const QString AllSubjectsQuestion = QStringLiteral("هل تريد طباعة جميع المواد");

bool askYes(const QString& question)
{
    return RtlMsgBox(question, vbYesNo | vbQuestion, ChoiceTitle) == vbYes;
}

// The main window's report control; the main window is loaded while any
// other window is.
ReportControl* reportControl()
{
    if (mune* main = app().mainWindow())
        return &main->reportControl();
    showFailure(QStringLiteral("تعذرت الطباعة: نافذة البرنامج الرئيسية غير مفتوحة"));
    return nullptr;
}

QString workDatabase()
{
    return joinWin(programFolder(), WorkDatabaseFile);
}

QString schoolDatabase()
{
    return joinWin(schoolFolder(), QStringLiteral("school.mdb"));
}

// The destination of the window's options: the screen maximized, or the
// printer.
void writeDestination(ReportControl& cr, const QRadioButton* screen)
{
    if (screen->isChecked()) {
        cr.setDestination(ReportControl::ToWindow);
        cr.setWindowState(ReportControl::Maximized);
    } else {
        cr.setDestination(ReportControl::ToPrinter);
    }
}

}  // namespace

// ---------------------------------------------------------------- statistics

void Form2::Command1_Click()
{
    int term = 0, period = 0;
    if (!termAndPeriod(&term, &period))
        return;
    ReportControl* cr = reportControl();
    if (!cr || cr->pressRunning())
        return;
    try {
        if (periodMarkCount(*ministry(), term, period, NotMastered) == 0) {
            RtlMsgBox(NothingToPrintText, vbCritical, WarningTitle);
            return;
        }
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
        return;
    }
    StatisticsRequest request;
    request.term = term;
    request.period = period;
    request.basicOnly = askYes(BasicOnlyQuestion);
    request.gradeName = [](int grade) { return app().gradeClassNames.grade(grade); };
    request.progress = [this](int done, int total) {
        Pb1->setMaximum(qMax(1, total));
        Pb1->setValue(qMin(done, total));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    // The counting and the run are one press of the report control: the
    // pointer is busy, and a second press meanwhile does nothing.
    const report::ReportPress press(*cr);
    tsgel.recordSource = StatisticsTable;
    try {
        fillStatistics(*ministry(), *tsgel.database(), request);
    } catch (const zan::db::Error& e) {
        Pb1->setValue(0);
        showFailure(QStringLiteral("تعذر تجهيز احصائية المهارات للطباعة") + u'\n' + e.arabicText());
        return;
    }
    Pb1->setValue(0);

    writeDestination(*cr, Option1);
    cr->setWindowState(ReportControl::Maximized);
    cr->setDataFiles(0, workDatabase());
    cr->setDataFiles(1, schoolDatabase());
    cr->setReportFileName(joinWin(programFolder(), StatisticsReportFile));
    cr->setAction(7);
}

// ---------------------------------------------------------------- remedial methods

void Form2::Command13_Click()
{
    const bool basicOnly = askYes(BasicOnlyQuestion);
    const bool allSubjects = askYes(AllSubjectsQuestion);
    int term = 0, period = 0;
    if (!termAndPeriod(&term, &period))
        return;
    ReportControl* cr = reportControl();
    if (!cr || cr->pressRunning())
        return;

    RemedialRequest request;
    request.grade = gradeNumber();
    // With "الكل" the list holds the whole grade, and so does the question.
    const int cls = Trim(Combo2->Text()) == WholeGrade ? 0 : classNumber().toInt();
    request.term = term;
    request.period = period;
    request.classLabel = Combo1->Text() + u'/' + Combo2->Text();
    request.basicOnly = basicOnly;
    QStringList names;
    for (int i = 0; i < List1->ListCount(); ++i)
        names << List1->List(i);
    const QStringList numbers = studentNumbersOf(names);
    for (qsizetype i = 0; i < names.size(); ++i)
        request.students.append({Trim(names[i]), numbers[i]});

    // One print of one subject.
    enum class Outcome { Printed, Nothing, Failed };
    auto print = [&](double subject, const QString& name) {
        request.subject = subject;
        request.subjectName = name;
        tsgel.recordSource = RemedialTable;
        try {
            if (!classHasNotMastered(*ministry(), subject, term, period, request.grade, cls))
                return Outcome::Nothing;
            fillRemedial(*ministry(), *tsgel.database(), request, m_mharat);
        } catch (const zan::db::Error& e) {
            showFailure(QStringLiteral("تعذر تجهيز استمارة الطرق العلاجية للطباعة") + u'\n' + e.arabicText());
            return Outcome::Failed;
        }
        writeDestination(*cr, Option1);
        cr->setDataFiles(1, workDatabase());
        cr->setDataFiles(0, schoolDatabase());
        cr->setReportFileName(joinWin(programFolder(), RemedialReportFile));
        cr->setAction(7);
        return Outcome::Printed;
    };

    // Every run of the press: a run that fails stops the ones after it.
    const report::ReportPress press(*cr);
    if (allSubjects) {
        // Each subject with something to print gives a run of its own; the
        // others are passed over without a word.
        for (int i = 0; i < Combo5->ListCount(); ++i)
            if (print(subjectNumbers(i + 1), Combo5->List(i)) == Outcome::Failed || press.stopped())
                return;
        return;
    }
    t4 = numberValue(subjectNumbers(Combo5->ListIndex() + 1)).toText();
    if (print(subjectNumbers(Combo5->ListIndex() + 1), Combo5->Text()) == Outcome::Nothing)
        RtlMsgBox(NothingToPrintText, vbCritical, WarningTitle);
}

}  // namespace zan::skills
