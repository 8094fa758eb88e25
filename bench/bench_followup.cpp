// The full class follow-up form against the floor of the Word layer, in the
// same run, on the same rows:
//
//  - ours: the form as the skill entry window builds it (print_no_trteb):
//    headers with the logo, a row per skill not mastered with its borders,
//    the sheet's line measured after every row to decide its page breaks,
//    and the .docx written;
//  - the floor: the same cells written into one bare table of a new
//    document with the Word layer alone (no header, no borders, no paging),
//    and the .docx written.
//
// Each figure is the best of a few runs.  The gap is what the paging by
// line number costs: the sheet is laid out again after each row.
//
//   bench_followup [students] [subjects] [skills per subject]   (default 40 10 3)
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
    qsizetype oursBytes = 0, floorBytes = 0;
    int sheets = 0;
    const double ours = best(3, [&] {
        QElapsedTimer t;
        t.start();
        FollowUpExport e(heading, skills, grade, subjects, progress);
        e.print_no_trteb(list, total, 38);
        oursBytes = e.document()->toDocx().size();
        sheets = e.sheets();
        return double(t.nsecsElapsed()) / 1e6;
    });

    const double floor = best(3, [&] {
        QElapsedTimer t;
        t.start();
        word::Document doc;
        word::Table table = doc.tables().add(doc.range(0), 1, 6);
        const QStringList headings = {QStringLiteral("م"), QStringLiteral("اسم الطالب"), QStringLiteral("المادة"),
                                      QStringLiteral("رقم المهاره"), QStringLiteral(" مهاره اساسية"),
                                      QStringLiteral("وصف للمهارة غير المتقنه")};
        for (int c = 0; c < 6; ++c)
            table.cell(1, c + 1).range().setText(headings[c]);
        int serial = 0;
        for (const FollowUpStudent& st : list) {
            ++serial;
            bool first = true;
            for (const FollowUpMark& m : st.marks) {
                const int r = table.rows().add().index();
                const int s = int(m.subject.toInt()), k = int(m.skill.toInt());
                if (first) {
                    table.cell(r, 1).range().setText(QString::number(serial));
                    table.cell(r, 2).range().setText(st.name);
                    first = false;
                }
                table.cell(r, 3).range().setText(subjects[s - 1].name);
                table.cell(r, 4).range().setText(m.skill.toText());
                if (skills.basic(grade, s, k))
                    table.cell(r, 5).range().setText(QStringLiteral("×"));
                table.cell(r, 6).range().setText(skills.description(grade, s, k));
            }
        }
        floorBytes = doc.toDocx().size();
        return double(t.nsecsElapsed()) / 1e6;
    });

    std::printf("full class form: %d students, %d subjects, %d rows (%d sheets, %lld bytes; floor %lld bytes)\n",
                students, subjectCount, total, sheets, qlonglong(oursBytes), qlonglong(floorBytes));
    std::printf("  ours   %10.1f ms\n  floor  %10.1f ms\n  ratio  %10.1f\n", ours, floor, ours / floor);
    return 0;
}
