/*
 * Implements the period tool: nextPeriod maps a period to the one after it, clearPeriod deletes a
 * period's marks, and prefillPeriod copies one period's not-mastered marks into the next as
 * mastered. Both writing functions hold a Transaction on the ministry database and reach commit
 * only after all their statements have run.
 */
#include "skills/periodtool.h"

#include "skills/skillmarks.h"

namespace zan::skills {

using zan::db::Value;

std::optional<NextPeriod> nextPeriod(double term, double period)
{
    // The box values are compared exactly, so 1.0 matches, while 1.5 or 0 give no next period.
    if (term == 1 && period == 1)
        return NextPeriod{1, 2, QStringLiteral("الفترة الثانية")};
    if (term == 1 && period == 2)
        return NextPeriod{2, 1, QStringLiteral("الفترة الثالثة")};
    if (term == 2 && period == 1)
        return NextPeriod{2, 2, QStringLiteral("الفترة الرابعة")};
    return std::nullopt;
}

int clearPeriod(zan::db::Database& ministry, int term, int period)
{
    zan::db::Transaction transaction(ministry);
    const int removed = ministry.execute(QStringLiteral("DELETE FROM st_mrk_mharat WHERE fderasi = ? AND ffatrah = ?"),
                                         {Value(term), Value(period)});
    transaction.commit();
    return removed;
}

PrefillResult prefillPeriod(zan::db::Database& ministry, int term, int period, const NextPeriod& next,
                            const std::function<void(int done, int total)>& progress)
{
    zan::db::Transaction transaction(ministry);
    // The marks to copy, read whole before anything is written.
    QList<QList<Value>> marks;
    {
        // The inserts go into the same table this query reads, so every source row is taken into
        // memory before any write.
        auto source = ministry.openRecordset(
            QStringLiteral("SELECT numberh, madnum, mhnum FROM st_mrk_mharat WHERE good1 = 2 AND fderasi = ? AND "
                           "ffatrah = ? ORDER BY rowid"),
            {Value(term), Value(period)});
        for (source->moveFirst(); !source->eof(); source->moveNext())
            marks.append({source->field(0), source->field(1), source->field(2), Value(next.term), Value(next.period)});
    }
    const int total = int(marks.size());
    // These early returns skip commit, so nothing is written. An empty source is reported before
    // the next period is even counted.
    if (total == 0)
        return {PrefillResult::NothingToCopy, 0};
    if (periodMarkCount(ministry, next.term, next.period) > 0)
        return {PrefillResult::NextNotEmpty, 0};

    static const QString insert = QStringLiteral(
        "INSERT INTO st_mrk_mharat (numberh, madnum, mhnum, fderasi, ffatrah, good1) VALUES (?, ?, ?, ?, ?, 1)");
    int done = 0;
    for (const QList<Value>& mark : std::as_const(marks)) {
        ministry.execute(insert, mark);
        ++done;
        // Example: three marks report (1,3), then (2,3), then (3,3).
        if (progress)
            progress(done, total);
    }
    transaction.commit();
    return {PrefillResult::Written, done};
}

}  // namespace zan::skills
