/*
 * Keeps the skill table in memory under one integer key built from rounded grade, subject and
 * skill numbers. load fills it row by row through set. set and lookup both go through keyFor, so a
 * key that fails rounding or the bounds is never stored or found.
 */
#include "skills/mharattable.h"

#include "platform/db/db.h"

#include <cmath>

namespace zan::skills {

bool MharatTable::toIndex(double value, int bound, int* index)
{
    if (!std::isfinite(value))
        return false;
    // For example, 2.5 gives 2 and 3.5 gives 4, while -0.4 gives -0, which is not below 0 and so
    // becomes index 0.
    const double rounded = std::nearbyint(value);  // default rounding: halves to even
    if (rounded < 0 || rounded > bound)
        return false;
    *index = int(rounded);
    return true;
}

bool MharatTable::keyFor(double grade, double subject, double skill, quint32* key) const
{
    int g = 0, s = 0, k = 0;
    if (!toIndex(grade, MaxGrade, &g) || !toIndex(subject, MaxSubject, &s) || !toIndex(skill, MaxSkill, &k))
        return false;
    *key = keyOf(g, s, k);
    return true;
}

bool MharatTable::set(double grade, double subject, double skill, const QString& description, bool basic)
{
    quint32 key = 0;
    if (!keyFor(grade, subject, skill, &key))
        return false;
    // insert replaces any earlier skill stored under the same key.
    m_skills.insert(key, Skill{description, basic});
    return true;
}

MharatTable::Skill MharatTable::lookup(double grade, double subject, double skill) const
{
    quint32 key = 0;
    if (!keyFor(grade, subject, skill, &key))
        return {};
    // A missing key gives a default Skill: an empty description and basic false.
    return m_skills.value(key);
}

void MharatTable::load(zan::db::Recordset& rs)
{
    using zan::db::Value;
    m_skills.clear();
    try {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const Value grade = rs.field(QStringLiteral("alsaf"));
            const Value subject = rs.field(QStringLiteral("madnum"));
            const Value skill = rs.field(QStringLiteral("mhnum"));
            // Rows with a Null key part are skipped, and rows out of bounds are dropped by set's
            // false return.
            if (grade.isNull() || subject.isNull() || skill.isNull())
                continue;
            const Value must = rs.field(QStringLiteral("mhMUST"));
            set(grade.toDouble(), subject.toDouble(), skill.toDouble(), rs.field(QStringLiteral("mhname")).toText(),
                !must.isNull() && must.toDouble() == 1);
        }
    } catch (...) {
        // Clearing here means a failure part way through leaves no partly filled table.
        m_skills.clear();
        throw;
    }
}

}  // namespace zan::skills
