// The skill marks of the sample (st_mrk_mharat) over the evaluation periods
// of a school year.
#pragma once

#include "random.h"
#include "sample.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zan::sample::detail {

struct MarkStudent {
    QString numberh;
    int grade = 0;
    int weakness = 0;  // per mille of skills not mastered
};

struct MarkSkill {
    int subject = 0;
    int number = 0;
};

// Writes the marks of `periods`, taken as the school year's periods in that
// order, for every student and every skill of the student's grade.  The
// first period marks a student's skills not mastered (good1 2) as often as
// the student's weakness says, and a few as mastered (1).  Each later period
// starts as the ministry system opens it: every skill still not mastered in
// the period before is carried into it, and about half of those are now
// mastered; a few skills fail for the first time.  The same input and
// random source give the same rows in the same order.
void writeSkillMarks(FixtureDb& db, const QList<MarkStudent>& students, const QHash<int, QList<MarkSkill>>& skills,
                     const QList<TermPeriod>& periods, Rng r);

}  // namespace zan::sample::detail
