// The full class follow-up form against its floor, in the same run, on the
// same rows:
//
//  - ours: the form as the skill entry window builds it (print_no_trteb):
//    headers with the logo, a row per skill not mastered with its borders,
//    each row's place on its page counted to decide the page breaks, and
//    the .docx written;
//  - the floor: the same form from rows already paged (the sheet ends ours
//    found), nothing measured, and the .docx written; its document.xml must
//    come out the same as ours, byte for byte.
//
// Each figure is the best of a few runs.  The ratio is what the paging
// costs; the goal is within 3x of the floor.
//
//   bench_followup [students] [subjects] [skills per subject]   (default 40 10 3)
#include "platform/word/docx.h"
#include "platform/word/progress.h"
#include "platform/word/word.h"
#include "skills/followup.h"
#include "skills/mharattable.h"
#include "timing.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

using namespace zan;
using zan::bench::best;
using namespace zan::skills;

namespace {

QString description(int subject, int skill)
{
    return QStringLiteral("يقرأ الطالب الكلمات والجمل القصيرة قراءة صحيحة في الدرس %1 من المادة %2").arg(skill).arg(subject);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int students = argc > 1 ? std::atoi(argv[1]) : 40;
    const int subjectCount = argc > 2 ? std::atoi(argv[2]) : 10;
    const int skillsEach = argc > 3 ? std::atoi(argv[3]) : 3;

    const int grade = 1;
    MharatTable skills;
    QList<FollowUpSubject> subjects;
    for (int s = 1; s <= subjectCount; ++s) {
        subjects.append({QStringLiteral("مادة %1").arg(s), double(s)});
        for (int k = 1; k <= skillsEach * 3; ++k)
            skills.set(grade, s, k, description(s, k), k % 4 == 0);
    }
    QList<FollowUpStudent> list;
    int total = 0;
    for (int i = 0; i < students; ++i) {
        FollowUpStudent st{QStringLiteral("طالب رقم %1 بن عبدالله").arg(i + 1), QString::number(1000 + i), {}};
        for (int s = 1; s <= subjectCount; ++s)
            for (int k = 0; k < skillsEach; ++k)
                st.marks.append({db::Value(qint64(s)), db::Value(qint64(1 + (i + k * 3) % (skillsEach * 3)))});
        total += int(st.marks.size());
        list.append(st);
    }

    FollowUpHeading heading;
    heading.gradeText = QStringLiteral("الاول");
    heading.classText = QStringLiteral("أ");
    heading.schoolName = QStringLiteral("مدرسة الفاروق الابتدائية");
    heading.manager = QStringLiteral("عبدالله محمد");
    heading.logoFile = QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif");

    word::NoProgress progress;
    QByteArray oursXml, floorXml;
    qsizetype oursBytes = 0;
    QList<int> sheetEnds;
    int sheets = 0;
    const double ours = best(3, [&] {
        QElapsedTimer t;
        t.start();
        FollowUpExport e(heading, skills, grade, subjects, progress);
        e.print_no_trteb(list, total, 38);
        oursBytes = e.document()->toDocx().size();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        oursXml = word::docx::documentXml(e.document()->data());
        sheets = e.sheets();
        sheetEnds = e.sheetEnds();
        return ms;
    });

    const double floor = best(3, [&] {
        QElapsedTimer t;
        t.start();
        FollowUpExport e(heading, skills, grade, subjects, progress);
        e.setPaged(sheetEnds);
        e.print_no_trteb(list, total, 38);
        e.document()->toDocx();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        floorXml = word::docx::documentXml(e.document()->data());
        return ms;
    });

    const bool same = oursXml == floorXml;
    std::printf("full class form: %d students, %d subjects, %d rows (%d sheets, %lld bytes; the floor's document.xml %s)\n",
                students, subjectCount, total, sheets, qlonglong(oursBytes),
                same ? "the same byte for byte" : "DIFFERS");
    std::printf("  ours   %10.1f ms\n  floor  %10.1f ms\n  ratio  %10.2f (goal: within 3x)\n", ours, floor,
                ours / floor);
    return same ? 0 : 1;
}
