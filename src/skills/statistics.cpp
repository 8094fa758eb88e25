/*
 * Fills two work-database tables for reports from the ministry database. One holds a school-wide
 * count of not-mastered marks per grade, subject and skill; the other lists the not-mastered
 * skills of each student chosen for a remedial report. Each function reads what it needs from the
 * ministry first, then empties its work table and writes it inside one work transaction, returning
 * the rows kept. Inserts go by column position through insertByPosition, so the first 11 or 12
 * columns of the work tables must follow the order of the values passed.
 */
#include "skills/statistics.h"

#include "skills/mharattable.h"
#include "skills/skillmarks.h"

#include <QHash>

namespace zan::skills {

using zan::db::Database;
using zan::db::Error;
using zan::db::ErrorKind;
using zan::db::Value;
using zan::db::vb::Trim;

namespace {

// An INSERT of the first `count` fields of a work table, by position: the
// names are the table's own.
QString insertByPosition(Database& work, const QString& table, int count)
{
    // Throws NoSuchField when the table has fewer than count fields. Fields beyond count are not
    // named in the INSERT.
    const zan::db::TableDef def = work.tableDef(table);
    if (def.fields.size() < count)
        throw Error(ErrorKind::NoSuchField, QStringLiteral("%1 needs %2 fields").arg(table).arg(count), work.path(),
                    table);
    QStringList fields, marks;
    for (int i = 0; i < count; ++i) {
        fields << Database::quoteId(def.fields.at(i).name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Database::quoteId(table), fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString deleteAll(const QString& table)
{
    return QStringLiteral("DELETE FROM %1").arg(Database::quoteId(table));
}

// Rows whose basic flag is not 1, Null included.
QString deleteNotBasic(const QString& table)
{
    // must <> 1 alone is not true for Null, so Null rows need their own test.
    return QStringLiteral("DELETE FROM %1 WHERE must IS NULL OR must <> 1").arg(Database::quoteId(table));
}

int rowCount(Database& db, const QString& table)
{
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::quoteId(table))).toInt());
}

}  // namespace

QString basicText(const Value& must)
{
    // Only a value numerically equal to 1 gives the basic label. Null, 0 and every other number
    // give an empty string.
    return !must.isNull() && must.toDouble() == 1 ? QStringLiteral("أساسية") : QString();
}

// ---------------------------------------------------------------- statistics

int fillStatistics(Database& ministry, Database& work, const StatisticsRequest& request)
{
    const Value term(request.term), period(request.period);
    const QString termText = QString::number(request.term), periodText = QString::number(request.period);
    const QString insert = insertByPosition(work, StatisticsTable, 11);

    // The count of each grade, subject and skill number, each mark under the
    // grade of the first student row with its number (read first: its sum
    // is the progress bar's share of the marks).
    auto counts = ministry.openRecordset(
        QStringLiteral("SELECT s.alsaf, m.madnum, m.mhnum, count(*) "
                       "FROM st_mrk_mharat AS m JOIN st_student AS s ON s.rowid = "
                       "(SELECT min(f.rowid) FROM st_student AS f WHERE f.numberh = trim(m.numberh, ' ')) "
                       "WHERE m.fderasi = ? AND m.ffatrah = ? AND m.good1 = 2 "
                       "GROUP BY s.alsaf, m.madnum, m.mhnum"),
        {term, period});
    // Each part is formatted as a double with 17 significant digits, so an integer 3 and a real
    // 3.0 from different tables give the same key. For example, grade 5, subject 101 and skill 7
    // give "5|101|7".
    const auto keyOf = [](const Value& grade, const Value& subject, const Value& skill) {
        return QStringLiteral("%1|%2|%3")
            .arg(grade.toDouble(), 0, 'g', 17)
            .arg(subject.toDouble(), 0, 'g', 17)
            .arg(skill.toDouble(), 0, 'g', 17);
    };
    QHash<QString, qint64> count;
    qint64 marks = 0;
    for (counts->moveFirst(); !counts->eof(); counts->moveNext()) {
        if (counts->field(0).isNull() || counts->field(1).isNull() || counts->field(2).isNull())
            continue;  // equal to nothing
        const qint64 n = counts->field(3).toInt();
        count.insert(keyOf(counts->field(0), counts->field(1), counts->field(2)), n);
        // marks sums every count and forms part of the progress total.
        marks += n;
    }

    // The skills of each subject, subjects in table order and each one's
    // skills in theirs; a subject without skills gives one row of Nulls.
    auto skills = ministry.openRecordset(QStringLiteral(
        "SELECT w.rowid, w.maddaname, w.maddano, w.alsaf, h.rowid, h.mhnum, h.mhname, h.mhMUST "
        "FROM mw_mawaddata AS w LEFT JOIN mad_mhar AS h ON h.alsaf = w.alsaf AND h.madnum = w.maddano "
        "ORDER BY w.rowid, h.rowid"));
    // Each subject is one progress step and each mark another. For example, 4 subjects and 120
    // marks give a total of 124.
    const int subjects = int(ministry.scalar(QStringLiteral("SELECT count(*) FROM mw_mawaddata")).toInt());
    const qint64 total = subjects + marks;
    qint64 done = 0;
    auto tell = [&] {
        if (request.progress)
            request.progress(int(done), int(total));
    };

    // A skill's count goes to its first row (a skill listed twice keeps 0 on
    // the second); the rows left at 0, and with basicOnly the skills that are
    // not basic, are not written at all.
    zan::db::Transaction transaction(work);
    work.execute(deleteAll(StatisticsTable));
    int kept = 0;
    Value subjectRow;
    // Called on each change of subject rowid. The first call, while subjectRow is still Null,
    // counts nothing.
    const auto subjectDone = [&] {
        if (!subjectRow.isNull()) {
            ++done;
            tell();
        }
    };
    for (skills->moveFirst(); !skills->eof(); skills->moveNext()) {
        // Rows arrive ordered by w.rowid, so a new rowid means the previous subject is finished.
        if (skills->field(0) != subjectRow) {
            subjectDone();
            subjectRow = skills->field(0);
        }
        const Value grade = skills->field(3), subject = skills->field(2), skill = skills->field(5);
        if (skills->field(4).isNull() || grade.isNull() || subject.isNull() || skill.isNull())
            continue;  // no skill, or one no mark can match
        // take removes the count, so a skill listed twice gets 0 on its second row and is not
        // written twice.
        const qint64 n = count.take(keyOf(grade, subject, skill));
        // The marks count as done even when basicOnly then skips the skill.
        done += n;
        const Value must = skills->field(7);
        if (n == 0 || (request.basicOnly && basicText(must).isEmpty()))
            continue;
        const QString gradeName = request.gradeName ? request.gradeName(int(grade.toInt())) : QString();
        // The values follow the work table's column order: subject name, skill, count, subject,
        // grade, skill name, term and period texts, must, grade name, basic label.
        work.execute(insert, {skills->field(1), skill, Value(n), subject, grade, skills->field(6), Value(termText),
                              Value(periodText), must, Value(gradeName), Value(basicText(must))});
        ++kept;
    }
    subjectDone();
    // Counts whose key matched no listed skill never advanced done, so the progress is set to full
    // here.
    done = total;
    tell();
    transaction.commit();
    return kept;
}

// ---------------------------------------------------------------- remedial methods

bool classHasNotMastered(Database& ministry, double subject, int term, int period, int grade, int cls)
{
    // The student subquery is built as text with placeholders. cls 0 means the whole grade;
    // otherwise an alfasel condition is added.
    QString students = QStringLiteral("SELECT numberh FROM st_student WHERE alsaf = ?");
    // Parameters follow the placeholder order: the outer madnum, fderasi and ffatrah, then the
    // subquery's alsaf and, when added, alfasel.
    QList<Value> params{numberValue(subject), Value(term), Value(period), Value(grade)};
    if (cls != 0) {
        students += QStringLiteral(" AND alfasel = ?");
        params << Value(cls);
    }
    const QString sql = QStringLiteral(
                            "SELECT 1 FROM st_mrk_mharat WHERE madnum = ? AND fderasi = ? AND ffatrah = ? AND good1 = 2 "
                            "AND numberh IN (%1) LIMIT 1")
                            .arg(students);
    // LIMIT 1 stops at the first match. No row gives a Null scalar, hence false.
    return !ministry.scalar(sql, params).isNull();
}

int fillRemedial(Database& ministry, Database& work, const RemedialRequest& request, const MharatTable& skills)
{
    const QString insert = insertByPosition(work, RemedialTable, 12);
    const Value subject = numberValue(request.subject);
    const Value grade(request.grade);
    const Value termText(QString::number(request.term)), periodText(QString::number(request.period));
    const Value label(request.classLabel);
    const QString marksOf = QStringLiteral(
        "SELECT mhnum FROM st_mrk_mharat WHERE numberh = ? AND madnum = ? AND fderasi = ? AND ffatrah = ? "
        "AND good1 = 2 ORDER BY numberh, mhnum, rowid");

    // The marks of every student, read before the work table changes.
    struct Row {
        QString student;
        Value skill;
    };
    QList<Row> rows;
    for (const RemedialStudent& s : request.students) {
        const QString number = Trim(s.number);
        // Empty and NoStudent numbers are skipped silently rather than refused.
        if (number.isEmpty() || number == NoStudent)
            continue;
        auto rs = ministry.openRecordset(marksOf, {Value(number), subject, Value(request.term), Value(request.period)});
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            rows.append({Trim(s.name), rs->field(0)});
    }

    zan::db::Transaction transaction(work);
    work.execute(deleteAll(RemedialTable));
    for (const Row& r : rows) {
        // Looked up with the request's grade and subject. The stored mhnum is read as a number,
        // and MharatTable rounds it.
        const MharatTable::Skill skill = skills.lookup(request.grade, request.subject, r.skill.toDouble());
        // An unregistered skill gets a Null must, so the basicOnly filter drops it. A registered
        // skill gets 1 or 0.
        const Value basic = skill.description.isEmpty() ? Value() : Value(skill.basic ? 1 : 0);
        work.execute(insert, {Value(request.subjectName), r.skill, Value(0), subject, grade, Value(skill.description),
                              termText, periodText, basic, Value(r.student), label, Value(basicText(basic))});
    }
    // Filtering after the inserts with deleteNotBasic also drops rows whose must is Null.
    if (request.basicOnly)
        work.execute(deleteNotBasic(RemedialTable));
    // The count is taken after the filter and before commit, so it matches what the table holds.
    const int kept = rowCount(work, RemedialTable);
    transaction.commit();
    return kept;
}

}  // namespace zan::skills
