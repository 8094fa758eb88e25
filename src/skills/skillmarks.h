// Skill marks of the ministry table st_mrk_mharat: the query of the skills a
// student has not mastered, and the save of marks typed in the skill entry
// window.
//
// A mark is one row (numberh, madnum, mhnum, fderasi, ffatrah, good1): the
// student number (text), the subject, the skill, the term (1 or 2), the
// evaluation period within the term (1 or 2) and good1, 1 for a skill
// mastered and 2 for one not mastered.
//
// Promises:
//  - Values are bound parameters; nothing typed reaches the SQL text.
//  - One save is all or nothing: every mark of every student of the save is
//    written in one transaction, or none is.
//  - For one student, subject, term, period and skill the save leaves one
//    mark: a row already stored for that key is rewritten with the new mark,
//    whatever mark it held, and only when there is none a row is added.  Rows
//    of other students, subjects, terms or periods are never touched.
//  - No mark is written without a student, or for a term or period other
//    than 1 and 2 (InvalidMark, nothing written).
#pragma once

#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zan::skills {

enum Mark : int {
    Mastered = 1,
    NotMastered = 2,
};

// The student number the window holds while no student is chosen.
inline const QString NoStudent = QStringLiteral("0");

// Which marks: one student (number as text), subject, term and period.
struct MarkScope {
    QString student;
    double subject = 0;
    int term = 1;
    int period = 1;
};

// A save that cannot be made: no student, or a term or period out of range.
class InvalidMark : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A term or period text of the window ("1" or "2"): its number, or 0 when
// the text is anything else.
int termOrPeriod(const QString& text);

// A number as the database takes it: a whole number as an integer.
zan::db::Value numberValue(double number);

// The skills not mastered in a scope, as a query with its parameters: every
// row of the student, subject, term and period with good1 = 2.
QString notMasteredSql();
QList<zan::db::Value> notMasteredParams(const MarkScope& scope);

// The mhnum texts of those rows in table order; nothing for NoStudent.
QStringList notMasteredSkills(zan::db::Database& ministry, const MarkScope& scope);

// The marks of the whole school in a term and period: all of them, or only
// those with the given good1.
int periodMarkCount(zan::db::Database& ministry, int term, int period);
int periodMarkCount(zan::db::Database& ministry, int term, int period, Mark mark);

// Stores `mark` for every skill of `skills` (whole numbers, in order) for
// every student of `students`, in one transaction.  Throws InvalidMark before
// writing anything when a student is empty or NoStudent, the term or period
// is not 1 or 2, or the mark is not Mastered or NotMastered; a database
// failure (zan::db::Error) rolls the whole save back.
void saveMarks(zan::db::Database& ministry, const QStringList& students, double subject, int term, int period,
               const QList<qint64>& skills, Mark mark);

}  // namespace zan::skills
