#include "skills/statistics.h"

#include "skills/mharattable.h"
#include "skills/skillmarks.h"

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
QString deleteNotBasic(const QString& table, const QString& extra = {})
{
    return QStringLiteral("DELETE FROM %1 WHERE must IS NULL OR must <> 1%2").arg(Database::quoteId(table), extra);
}

int rowCount(Database& db, const QString& table)
{
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::quoteId(table))).toInt());
}

}  // namespace

QString basicText(const Value& must)
{
    return !must.isNull() && must.toDouble() == 1 ? QStringLiteral("أساسية") : QString();
}

// ---------------------------------------------------------------- statistics

int fillStatistics(Database& ministry, Database& work, const StatisticsRequest& request)
{
    const Value term(request.term), period(request.period);
    const QString termText = QString::number(request.term), periodText = QString::number(request.period);
    const QString insert = insertByPosition(work, StatisticsTable, 11);

    // Everything is read from the ministry database before the work table
    // changes.
    const int marks = periodMarkCount(ministry, request.term, request.period, NotMastered);
    const int subjects = int(ministry.scalar(QStringLiteral("SELECT count(*) FROM mw_mawaddata")).toInt());
    const int total = subjects + marks;
    int done = 0;
    auto tell = [&] {
        if (request.progress)
            request.progress(done, total);
    };

    // The skills of each subject, subjects in table order and each one's
    // skills in theirs; a subject without skills gives one row of Nulls.
    auto skills = ministry.openRecordset(QStringLiteral(
        "SELECT w.rowid, w.maddaname, w.maddano, w.alsaf, h.rowid, h.mhnum, h.mhname, h.mhMUST "
        "FROM mw_mawaddata AS w LEFT JOIN mad_mhar AS h ON h.alsaf = w.alsaf AND h.madnum = w.maddano "
        "ORDER BY w.rowid, h.rowid"));
    // The count of each grade, subject and skill, each mark under the grade
    // of the first student row with its number.
    auto counts = ministry.openRecordset(
        QStringLiteral("SELECT s.alsaf, m.madnum, m.mhnum, count(*) "
                       "FROM st_mrk_mharat AS m JOIN st_student AS s ON s.rowid = "
                       "(SELECT min(f.rowid) FROM st_student AS f WHERE f.numberh = Trim(m.numberh)) "
                       "WHERE m.fderasi = ? AND m.ffatrah = ? AND m.good1 = 2 "
                       "GROUP BY s.alsaf, m.madnum, m.mhnum"),
        {term, period});

    zan::db::Transaction transaction(work);
    work.execute(deleteAll(StatisticsTable));
    Value subjectRow;
    for (skills->moveFirst(); !skills->eof(); skills->moveNext()) {
        if (skills->field(0) != subjectRow) {
            if (!subjectRow.isNull()) {
                ++done;
                tell();
            }
            subjectRow = skills->field(0);
        }
        if (skills->field(4).isNull())
            continue;  // a subject without skills
        const Value grade = skills->field(3);
        const Value must = skills->field(7);
        const QString gradeName =
            request.gradeName && !grade.isNull() ? request.gradeName(int(grade.toInt())) : QString();
        work.execute(insert, {skills->field(1), skills->field(5), Value(0), skills->field(2), grade, skills->field(6),
                              Value(termText), Value(periodText), must, Value(gradeName), Value(basicText(must))});
    }
    if (!subjectRow.isNull()) {
        ++done;
        tell();
    }

    const QString count = QStringLiteral(
        "UPDATE varnel SET studentnumbers = studentnumbers + ? WHERE rowid = "
        "(SELECT min(rowid) FROM varnel WHERE safe = ? AND madahnumber = ? AND mharanumbers = ?)");
    for (counts->moveFirst(); !counts->eof(); counts->moveNext()) {
        const Value n = counts->field(3);
        work.execute(count, {n, counts->field(0), counts->field(1), counts->field(2)});
        done += int(n.toInt());
        tell();
    }

    if (request.basicOnly)
        work.execute(deleteNotBasic(StatisticsTable, QStringLiteral(" OR studentnumbers = 0")));
    else
        work.execute(QStringLiteral("DELETE FROM varnel WHERE studentnumbers = 0"));
    const int kept = rowCount(work, StatisticsTable);
    transaction.commit();
    return kept;
}

// ---------------------------------------------------------------- remedial methods

bool classHasNotMastered(Database& ministry, double subject, int term, int period, int grade, int cls)
{
    QString students = QStringLiteral("SELECT numberh FROM st_student WHERE alsaf = ?");
    QList<Value> params{numberValue(subject), Value(term), Value(period), Value(grade)};
    if (cls != 0) {
        students += QStringLiteral(" AND alfasel = ?");
        params << Value(cls);
    }
    const QString sql = QStringLiteral(
                            "SELECT 1 FROM st_mrk_mharat WHERE madnum = ? AND fderasi = ? AND ffatrah = ? AND good1 = 2 "
                            "AND numberh IN (%1) LIMIT 1")
                            .arg(students);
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
        if (number.isEmpty() || number == NoStudent)
            continue;
        auto rs = ministry.openRecordset(marksOf, {Value(number), subject, Value(request.term), Value(request.period)});
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            rows.append({Trim(s.name), rs->field(0)});
    }

    zan::db::Transaction transaction(work);
    work.execute(deleteAll(RemedialTable));
    for (const Row& r : rows) {
        const MharatTable::Skill skill = skills.lookup(request.grade, request.subject, r.skill.toDouble());
        const Value basic = skill.description.isEmpty() ? Value() : Value(skill.basic ? 1 : 0);
        work.execute(insert, {Value(request.subjectName), r.skill, Value(0), subject, grade, Value(skill.description),
                              termText, periodText, basic, Value(r.student), label, Value(basicText(basic))});
    }
    if (request.basicOnly)
        work.execute(deleteNotBasic(RemedialTable));
    const int kept = rowCount(work, RemedialTable);
    transaction.commit();
    return kept;
}

}  // namespace zan::skills
