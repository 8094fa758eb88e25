// Student-affairs content of the sample (see studentaffairs.h).
#include "studentaffairs.h"

#include "random.h"
#include "sample.h"

#include <QCalendar>
#include <QDate>

namespace zan::sample {

using detail::Rng;

namespace {

// The stream of this content among the tables' streams of random.h.
constexpr quint64 SPermits = 2001;

// Appends one more term-1 week, dated a week after the last term-1 week by rowid, whose end month
// (em) is Null. Nothing is added when term 1 has no weeks.
void addUndatedWeek(FixtureDb& db)
{
    const QList<QVariantList> last =
        db.rows(QStringLiteral("SELECT sd, sm, sy FROM week_code WHERE term = 1 ORDER BY rowid DESC LIMIT 1"));
    if (last.isEmpty())
        return;
    // The ministry system dates its weeks in the civil Hijri calendar.
    const QCalendar islamic(QCalendar::System::IslamicCivil);
    // Parts are read as sy, sm, sd. Parts that make no valid date give an invalid date, and the
    // function stops without adding a row.
    const QDate saturday =
        islamic.dateFromParts(last[0][2].toInt(), last[0][1].toInt(), last[0][0].toInt()).addDays(7);
    if (!saturday.isValid())
        return;
    // The end date is four days after the new start, so the week spans five days.
    const QCalendar::YearMonthDay s = islamic.partsFromDate(saturday), e = islamic.partsFromDate(saturday.addDays(4));
    // The code is one past the highest code of any term. The label counts only term-1 weeks: after
    // six of them the new week is "7".
    const int code = db.scalar(QStringLiteral("SELECT coalesce(max(code), 0) FROM week_code")).toInt() + 1;
    const int label = db.scalar(QStringLiteral("SELECT count(*) FROM week_code WHERE term = 1")).toInt() + 1;
    db.insert(QStringLiteral("week_code"),
              {{"code", code},
               {"term", 1},
               {"week_name", QString::number(label)},
               {"sd", QString::number(s.day)},
               {"sm", QString::number(s.month)},
               {"sy", QString::number(s.year)},
               {"ed", QString::number(e.day)},
               {"em", QVariant()},
               {"ey", QString::number(e.year)}});
}

void varyPermits(FixtureDb& db, quint64 seed, int stream)
{
    // The stream index is shifted by one and tagged with SPermits, so each school's permit draws
    // are kept apart from the other tables' streams.
    Rng r(seed, quint64(stream) + 1, SPermits);
    const QList<QVariantList> permits = db.rows(QStringLiteral(
        "SELECT rowid, date4_d, date4_m, date4_y FROM st_student WHERE gnsiyah <> 1 AND date4_y IS NOT NULL "
        "ORDER BY rowid"));
    for (const QVariantList& p : permits) {
        QVariant day = p[1], month = p[2], year = p[3];
        // A 0..99 draw chooses the case. Below 40 the permit is renewed, 40..54 is zero-padded,
        // 55..59 makes all three Null, 60..63 makes day and month Null, and 64..99 leaves the row
        // as generated.
        const int kind = r.below(100);
        if (kind < 40) {
            // Renewed: runs for a few years yet.
            day = QString::number(r.range(1, 29));
            month = QString::number(r.range(1, 12));
            year = QString::number(r.range(1448, 1451));
        } else if (kind < 55) {
            // Stored with leading zeros.
            day = QStringLiteral("%1").arg(day.toInt(), 2, 10, QLatin1Char('0'));
            month = QStringLiteral("%1").arg(month.toInt(), 2, 10, QLatin1Char('0'));
        } else if (kind < 60) {
            day = month = year = QVariant();
        } else if (kind < 64) {
            day = month = QVariant();
        } else {
            continue;  // ran out years ago, as generated
        }
        db.execute(QStringLiteral("UPDATE st_student SET date4_d = ?, date4_m = ?, date4_y = ? WHERE rowid = ?"),
                   {day, month, year, p[0]});
    }
}

}  // namespace

void addStudentAffairs(FixtureDb& db, quint64 seed, int stream)
{
    // Adding the week draws no random numbers, so the permit draws are the same with or without
    // it.
    addUndatedWeek(db);
    varyPermits(db, seed, stream);
}

}  // namespace zan::sample
