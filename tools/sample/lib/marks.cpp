#include "marks.h"

#include <QSet>

namespace zan::sample::detail {

void writeSkillMarks(FixtureDb& db, const QList<MarkStudent>& students, const QHash<int, QList<MarkSkill>>& skills,
                     const QList<TermPeriod>& periods, Rng r)
{
    // The skills each student has not mastered at the end of the last period
    // written, by index into the grade's skills.
    QList<QSet<int>> failed(students.size());
    bool first = true;
    for (const TermPeriod& tp : periods) {
        for (int i = 0; i < students.size(); ++i) {
            const MarkStudent& s = students[i];
            const QList<MarkSkill> ofGrade = skills.value(s.grade);
            QSet<int> now;
            for (int k = 0; k < ofGrade.size(); ++k) {
                const MarkSkill& skill = ofGrade[k];
                const int draw = r.below(1000);
                int good1 = 0;
                if (!first && failed[i].contains(k)) {
                    good1 = draw < 550 ? 1 : 2;  // carried over: mastered at last, or not yet
                } else {
                    const int weakness = first ? s.weakness : s.weakness / 2;
                    if (draw < weakness)
                        good1 = 2;
                    else if (draw < weakness + 25)
                        good1 = 1;
                }
                if (good1 == 0)
                    continue;
                db.addMark(s.numberh, skill.subject, skill.number, tp.term, tp.period, good1);
                if (good1 == 2)
                    now.insert(k);
            }
            failed[i] = now;
        }
        first = false;
    }
}

}  // namespace zan::sample::detail
