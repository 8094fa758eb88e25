/*
 * Builds and runs the queries on st_mrk_mharat: reading a student's not-mastered skills, counting
 * a period's marks, and saving typed marks. Student numbers are trimmed before they are bound, and
 * subjects pass through numberValue, so a whole subject binds as an integer. saveMarks checks all
 * its arguments before opening a transaction, then updates or inserts one row per student and
 * skill.
 */
#include "skills/skillmarks.h"

#include <cmath>

namespace zan::skills {

using zan::db::Value;
using zan::db::vb::Trim;

int termOrPeriod(const QString& text)
{
    const QString t = Trim(text);
    // Only the trimmed texts exactly "1" and "2" count: " 2 " gives 2, while "02" or "1.0" give 0.
    if (t == QLatin1String("1"))
        return 1;
    if (t == QLatin1String("2"))
        return 2;
    return 0;
}

Value numberValue(double number)
{
    // A finite whole number below 9e15 in size becomes a 64-bit integer, so 7.0 binds as 7. Values
    // like 7.5, NaN and infinities stay doubles. The bound keeps to the range where a double holds
    // every whole number exactly.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
        return Value(qint64(number));
    return Value(number);
}

QString notMasteredSql()
{
    return QStringLiteral(
        "SELECT * FROM st_mrk_mharat WHERE numberh = ? AND madnum = ? AND fderasi = ? AND ffatrah = ? AND good1 = 2");
}

QList<Value> notMasteredParams(const MarkScope& scope)
{
    // The order matches the placeholders of notMasteredSql: student, subject, term, period.
    return {Value(Trim(scope.student)), numberValue(scope.subject), Value(scope.term), Value(scope.period)};
}

QStringList notMasteredSkills(zan::db::Database& ministry, const MarkScope& scope)
{
    QStringList skills;
    // NoStudent gives an empty list without running the query.
    if (Trim(scope.student) == NoStudent)
        return skills;
    auto rs = ministry.openRecordset(notMasteredSql(), notMasteredParams(scope));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        skills << rs->field(QStringLiteral("mhnum")).toText();
    return skills;
}

int periodMarkCount(zan::db::Database& ministry, int term, int period)
{
    return int(ministry
                   .scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat WHERE fderasi = ? AND ffatrah = ?"),
                           {Value(term), Value(period)})
                   .toInt());
}

int periodMarkCount(zan::db::Database& ministry, int term, int period, Mark mark)
{
    return int(ministry
                   .scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat WHERE fderasi = ? AND ffatrah = ? AND good1 = ?"),
                           {Value(term), Value(period), Value(int(mark))})
                   .toInt());
}

void saveMarks(zan::db::Database& ministry, const QStringList& students, double subject, int term, int period,
               const QList<qint64>& skills, Mark mark)
{
    // Every check comes before the transaction, so an InvalidMark leaves the database untouched.
    if (term != 1 && term != 2)
        throw InvalidMark("term must be 1 or 2");
    if (period != 1 && period != 2)
        throw InvalidMark("period must be 1 or 2");
    if (mark != Mastered && mark != NotMastered)
        throw InvalidMark("mark must be 1 or 2");
    for (const QString& student : students) {
        const QString number = Trim(student);
        if (number.isEmpty() || number == NoStudent)
            throw InvalidMark("no student chosen");
    }

    static const QString update = QStringLiteral(
        "UPDATE st_mrk_mharat SET good1 = ? "
        "WHERE numberh = ? AND madnum = ? AND fderasi = ? AND ffatrah = ? AND mhnum = ?");
    static const QString insert = QStringLiteral(
        "INSERT INTO st_mrk_mharat (numberh, madnum, mhnum, fderasi, ffatrah, good1) VALUES (?, ?, ?, ?, ?, ?)");

    const Value subjectValue = numberValue(subject);
    zan::db::Transaction transaction(ministry);
    for (const QString& student : students) {
        const Value number(Trim(student));
        for (qint64 skill : skills) {
            // The update returns how many rows it changed. 0 means this key has no mark yet, so
            // one is inserted. For example, a stored good1 = 2 row for skill 5 is rewritten to 1
            // rather than duplicated.
            const int changed =
                ministry.execute(update, {Value(int(mark)), number, subjectValue, Value(term), Value(period), Value(skill)});
            if (changed == 0)
                ministry.execute(insert, {number, subjectValue, Value(skill), Value(term), Value(period), Value(int(mark))});
        }
    }
    // Reached only when every statement has run.
    transaction.commit();
}

}  // namespace zan::skills
