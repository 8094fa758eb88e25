// The skills lookup of the skill entry window: for a grade (0..10), a subject
// (0..300) and a skill number (0..1000), the skill's description and whether
// it is a basic skill, as the ministry's skill table mad_mhar registers them.
//
// It is read once when the window opens, so that checking a typed skill
// number and writing the follow-up forms need no query per skill.
//
// Promises:
//  - Keys are the row's alsaf, madnum and mhnum, each rounded to a whole
//    number (halves to even, as the database's number rules round).  Rows
//    whose key lies outside the bounds, or has a Null part, are not kept.
//  - Rows are read in table order and a later row with the same key replaces
//    an earlier one.
//  - A lookup outside the bounds, or of a key no row filled, gives an empty
//    description and no basic flag: the skill is not registered.
#pragma once

#include <QHash>
#include <QString>

namespace zan::db {
class Recordset;
}

namespace zan::skills {

class MharatTable {
public:
    static constexpr int MaxGrade = 10;
    static constexpr int MaxSubject = 300;
    static constexpr int MaxSkill = 1000;

    struct Skill {
        QString description;  // mhname; empty: not registered
        bool basic = false;   // mhMUST = 1
    };

    // Empties the table and reads every row of a recordset on mad_mhar, in
    // its order from the first row.  Database errors (zan::db::Error) pass to
    // the caller; the table is then left empty.
    void load(zan::db::Recordset& madMhar);

    // Stores one row's values; false (nothing stored) when the key lies
    // outside the bounds.
    bool set(double grade, double subject, double skill, const QString& description, bool basic);
    void clear() { m_skills.clear(); }

    // The skill at a key given as numbers (a grade number, the numeric value
    // of a subject or a typed text); each part is rounded first.
    Skill lookup(double grade, double subject, double skill) const;
    QString description(double grade, double subject, double skill) const { return lookup(grade, subject, skill).description; }
    bool basic(double grade, double subject, double skill) const { return lookup(grade, subject, skill).basic; }
    // A non-empty description is registered.
    bool registered(double grade, double subject, double skill) const
    {
        return !lookup(grade, subject, skill).description.isEmpty();
    }

    int size() const { return int(m_skills.size()); }

    // Rounds to a whole number with halves to even; false when the value is
    // not within 0..bound (NaN included).
    static bool toIndex(double value, int bound, int* index);

private:
    static quint32 keyOf(int grade, int subject, int skill)
    {
        return quint32((grade * (MaxSubject + 1) + subject) * (MaxSkill + 1) + skill);
    }
    bool keyFor(double grade, double subject, double skill, quint32* key) const;

    QHash<quint32, Skill> m_skills;
};

}  // namespace zan::skills
