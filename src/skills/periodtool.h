// The evaluation-period tool's work on the ministry table st_mrk_mharat.
//
// The school year has four evaluation periods in this order: (term 1,
// period 1), (1, 2), (2, 1), (2, 2).  When the ministry system opens the
// next period it carries every skill still marked as not mastered into it.
// The tool prepares that next period beforehand: it either removes every
// mark of it, or fills it, while it is still empty, with the last period's
// non-mastered skills marked as mastered, so that nothing is carried.
//
// Promises:
//  - Values are bound parameters; marks are written by field name.
//  - A clearing or a pre-fill is one transaction: it is done whole, or, on
//    a failure, the period is left as it was (never half cleared or half
//    filled).
//  - The pre-fill writes only into an empty period.
#pragma once

#include "platform/db/db.h"

#include <QString>

#include <functional>
#include <optional>

namespace zan::skills {

struct NextPeriod {
    int term = 0;
    int period = 0;
    QString name;  // "الفترة الثانية", "الفترة الثالثة" or "الفترة الرابعة"
};

// The period after (term, period), given as the numbers of the boxes: none
// after (2, 2), nor after any pair that is not a period of the year.
std::optional<NextPeriod> nextPeriod(double term, double period);

// Deletes every mark of a period, of every student, subject and skill,
// mastered or not; returns how many there were.
int clearPeriod(zan::db::Database& ministry, int term, int period);

struct PrefillResult {
    enum Outcome {
        Written,       // the copies were written
        NothingToCopy, // the period has no non-mastered mark
        NextNotEmpty,  // the next period already holds marks; nothing written
    };
    Outcome outcome = Written;
    int written = 0;
};

// Copies every non-mastered mark of (term, period), in table order, into the
// next period as mastered: the student, subject and skill of the mark, the
// next term and period, good1 = 1.  `progress` is told after each row:
// `done` of `total`.
PrefillResult prefillPeriod(zan::db::Database& ministry, int term, int period, const NextPeriod& next,
                            const std::function<void(int done, int total)>& progress = {});

}  // namespace zan::skills
