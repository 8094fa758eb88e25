// The timetable database and the import into jdwel (see timetable.h).
#include "teachers/timetable.h"

#include "core/controls.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace zan::teachers {

using db::Database;
using db::Value;
using db::vb::Trim;

QString dayOfPeriod(int k)
{
    // The rules in order, the last that holds winning.
    QString day;
    if (k < 8)
        day = QStringLiteral("السبت");
    if (k > 7)
        day = QStringLiteral("الاحد");
    if (k > 14)
        day = QStringLiteral("الاثنين");
    if (k > 21)
        day = QStringLiteral("الثلاثاء");
    if (k > 28)
        day = QStringLiteral("الاربعاء");
    return day;
}

QString standByClass()
{
    return QStringLiteral("حصة");
}

QString standBySubject()
{
    return QStringLiteral("انتظار");
}

QString standByCode()
{
    return QStringLiteral("-1/-1");
}

QStringList timetableList(Database& timetable)
{
    QStringList out;
    QSet<QString> seen;
    auto rs = timetable.openRecordset(QStringLiteral("SELECT TBLNDX FROM SDBMNTBC"));
    for (; !rs->eof(); rs->moveNext()) {
        const QString t = rs->field(0).toText();
        if (!seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    }
    return out;
}

namespace {

// Codes are short texts looked up thousands of times in a few small tables:
// a plain hash of their characters serves them better than QHash's.
struct CodeHash {
    size_t operator()(const QString& code) const noexcept
    {
        size_t h = 14695981039346656037ull;
        for (const QChar ch : code)
            h = (h ^ ch.unicode()) * 1099511628211ull;
        return h;
    }
};
using CodeNames = std::unordered_map<QString, QString, CodeHash>;

// A teacher code of TECH and the week written for it: the class and subject
// text of each period, names already put for codes.
struct Week {
    QString name;  // trimmed
    Value load;
    std::array<QString, PeriodCount> cls, subject;
};

// The register fields the import copies, in jdwel's order.
const std::array<std::pair<const char*, const char*>, 11>& registerFields()
{
    static const std::array<std::pair<const char*, const char*>, 11> fields{{
        {"namemarf", "رقم السجل المدني"},
        {"miladh_y", "تاريخ الميلاد"},
        {"wazefano", "رقم الوظيفة"},
        {"mt", "تاريخ المباشرة في ادارة التعليم"},
        {"mm", "تاريخ المباشرة في المدرسة"},
        {"mas", "مصدر المؤاهل"},
        {"tak", "تاريخ التخرج"},
        {"ta", "التخصص"},
        {"mo", "المؤاهل"},
        {"dw", "الدورات"},
        {"ad", "الاداء الوظيفي"},
    }};
    return fields;
}

// Code -> name of a code table; the first row of a code serves.
CodeNames readNames(Database& timetable, const QString& table, const QString& code, const QString& name)
{
    CodeNames out;
    db::Query q(timetable, QStringLiteral("SELECT %1, %2 FROM %3")
                               .arg(Database::quoteId(code), Database::quoteId(name), Database::quoteId(table)),
                QList<Value>());
    while (q.next()) {
        const QString c = q.value(0).toText();
        if (out.find(c) == out.end())
            out.emplace(c, q.value(1).toText());
    }
    return out;
}

QString nameOf(const CodeNames& names, const QString& value)
{
    const auto it = names.find(value);
    return it == names.end() ? value : it->second;
}

QString insertSql()
{
    QStringList cols{QStringLiteral("tn"), QStringLiteral("day")};
    for (int p = 1; p <= PeriodsPerDay; ++p)
        cols << QString::number(p);
    for (int p = 1; p <= PeriodsPerDay; ++p)
        cols << QString::number(p * 11);
    cols << QStringLiteral("total");
    for (const auto& f : registerFields())
        cols << QString::fromUtf8(f.first);
    cols << QStringLiteral("TRTEP");
    QStringList quoted, marks;
    for (int i = 0; i < cols.size(); ++i) {
        quoted << Database::quoteId(cols[i]);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    return QStringLiteral("INSERT INTO jdwel (%1) VALUES (%2)").arg(quoted.join(QStringLiteral(", ")),
                                                                    marks.join(QStringLiteral(", ")));
}

}  // namespace

ImportResult importTimetable(Database& timetable, Database& school, const QString& chosen,
                             const ImportObserver& observer)
{
    ImportResult result;

    // Teachers in TECH order; a code listed twice takes the last row's name.
    QStringList codes;
    std::vector<Week> weeks;
    std::unordered_map<QString, int, CodeHash> weekOf;  // code -> its week
    {
        db::Query q(timetable, QStringLiteral("SELECT TchCod, TchNam, TCHWEKBAL FROM TECH"), QList<Value>());
        while (q.next()) {
            const QString code = q.value(0).toText();
            codes << code;
            const auto [it, isNew] = weekOf.emplace(code, int(weeks.size()));
            if (isNew)
                weeks.emplace_back();
            Week& w = weeks[size_t(it->second)];
            w.name = Trim(q.value(1).toText());
            w.load = q.value(2);
        }
    }
    std::stable_sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
        return ListBox::lessThan(a, b);
    });
    const CodeNames subjects =
        readNames(timetable, QStringLiteral("SDBSBBDD"), QStringLiteral("SUBCOD"), QStringLiteral("SUBNAM"));
    const CodeNames classes =
        readNames(timetable, QStringLiteral("SQD"), QStringLiteral("SQDCOD"), QStringLiteral("SQDNAM"));
    // A free period: nothing, or what the tables give for an empty code.
    for (Week& w : weeks) {
        w.cls.fill(nameOf(classes, QString()));
        w.subject.fill(nameOf(subjects, QString()));
    }

    // The lessons of the chosen timetable, in table order: a later lesson of
    // a teacher's period replaces an earlier one.  Names are put for codes
    // as each lesson is read.
    const QString wanted = Trim(chosen);
    {
        db::Query q(timetable, QStringLiteral("SELECT TBLNDX, TCHCOD, TBLCOL, SQDCOD, SUBCOD FROM SDBMNTBC"),
                    QList<Value>());
        while (q.next()) {
            if (q.value(0).toText() != wanted)
                continue;
            const double k = db::vb::Val(q.value(2));
            if (k < 1 || k > PeriodCount || k != double(int(k))) {
                ++result.skippedLessons;
                continue;
            }
            const auto week = weekOf.find(q.value(1).toText());
            if (week == weekOf.end())
                continue;  // no teacher of TECH has the code
            Week& w = weeks[size_t(week->second)];
            const int at = int(k) - 1;
            const QString cls = q.value(3).toText();
            if (cls == standByCode()) {
                w.cls[at] = nameOf(classes, standByClass());
                w.subject[at] = nameOf(subjects, standBySubject());
            } else {
                w.cls[at] = nameOf(classes, cls);
                w.subject[at] = nameOf(subjects, q.value(4).toText());
            }
        }
    }

    // The register: the first row of each trimmed name.
    QHash<QString, QList<Value>> register_;
    {
        QStringList cols{Database::quoteId(QStringLiteral("اسم الموظف"))};
        for (const auto& f : registerFields())
            cols << Database::quoteId(QString::fromUtf8(f.second));
        db::Query q(school, QStringLiteral("SELECT %1 FROM %2")
                                .arg(cols.join(QStringLiteral(", ")), Database::quoteId(QStringLiteral("سجل الموظفين"))),
                    QList<Value>());
        while (q.next()) {
            const QString name = Trim(q.value(0).toText());
            if (register_.contains(name))
                continue;
            QList<Value> values;
            values.reserve(q.columnCount() - 1);
            for (int i = 1; i < q.columnCount(); ++i)
                values << q.value(i);
            register_.insert(name, values);
        }
    }

    if (observer.started)
        observer.started(codes);

    db::Transaction t(school);
    school.execute(QStringLiteral("DELETE FROM jdwel"));
    db::Statement insert(school, insertSql());
    int counter = 0;
    QList<Value> row(2 + 2 * PeriodsPerDay + 1 + int(registerFields().size()) + 1);
    for (int i = 0; i < codes.size(); ++i) {
        const Week& w = weeks[size_t(weekOf.at(codes[i]))];
        if (observer.teacher)
            observer.teacher(i, w.name);
        const auto found = register_.constFind(w.name);
        if (found == register_.constEnd()) {
            result.notFound << w.name;
            continue;
        }
        // What the teacher's five rows share.
        int at = 0;
        row[at++] = w.name;
        ++at;  // the day
        at += 2 * PeriodsPerDay;
        row[at++] = w.load.isNull() ? Value() : Value(w.load.toText());
        for (const Value& v : *found)
            row[at++] = v;
        for (int day = 0; day < SchoolDays; ++day) {
            row[1] = dayOfPeriod(day * PeriodsPerDay + 1);
            for (int p = 0; p < PeriodsPerDay; ++p) {
                const int k = day * PeriodsPerDay + p;
                row[2 + p] = w.cls[size_t(k)];
                row[2 + PeriodsPerDay + p] = w.subject[size_t(k)];
            }
            row[row.size() - 1] = Value(++counter);
            insert.run(row);
        }
    }
    t.commit();
    result.rowsWritten = counter;
    return result;
}

}  // namespace zan::teachers
