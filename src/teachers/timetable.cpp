// The timetable database and the import into jdwel (see timetable.h).
#include "teachers/timetable.h"

#include "core/controls.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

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

struct Teacher {
    QString name;  // trimmed
    Value load;
};

struct Lesson {
    int period = 0;
    QString cls, subject;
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
QHash<QString, QString> readNames(Database& timetable, const QString& table, const QString& code, const QString& name)
{
    QHash<QString, QString> out;
    auto rs = timetable.openRecordset(QStringLiteral("SELECT %1, %2 FROM %3")
                                          .arg(Database::quoteId(code), Database::quoteId(name), Database::quoteId(table)));
    for (; !rs->eof(); rs->moveNext()) {
        const QString c = rs->field(0).toText();
        if (!out.contains(c))
            out.insert(c, rs->field(1).toText());
    }
    return out;
}

QString nameOf(const QHash<QString, QString>& names, const QString& value)
{
    const auto it = names.constFind(value);
    return it == names.constEnd() ? value : *it;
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
    QHash<QString, Teacher> teachers;
    {
        auto rs = timetable.openRecordset(QStringLiteral("SELECT TchCod, TchNam, TCHWEKBAL FROM TECH"));
        for (; !rs->eof(); rs->moveNext()) {
            const QString code = rs->field(0).toText();
            codes << code;
            teachers.insert(code, Teacher{Trim(rs->field(1).toText()), rs->field(2)});
        }
    }
    std::stable_sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
        return ListBox::lessThan(a, b);
    });
    const QHash<QString, QString> subjects =
        readNames(timetable, QStringLiteral("SDBSBBDD"), QStringLiteral("SUBCOD"), QStringLiteral("SUBNAM"));
    const QHash<QString, QString> classes =
        readNames(timetable, QStringLiteral("SQD"), QStringLiteral("SQDCOD"), QStringLiteral("SQDNAM"));

    // The lessons of the chosen timetable by teacher code, in table order.
    const QString wanted = Trim(chosen);
    QHash<QString, QList<Lesson>> lessons;
    {
        auto rs = timetable.openRecordset(QStringLiteral("SELECT TBLNDX, TCHCOD, TBLCOL, SQDCOD, SUBCOD FROM SDBMNTBC"));
        for (; !rs->eof(); rs->moveNext()) {
            if (rs->field(0).toText() != wanted)
                continue;
            const double k = db::vb::Val(rs->field(2));
            if (k < 1 || k > PeriodCount || k != double(int(k))) {
                ++result.skippedLessons;
                continue;
            }
            const QString cls = rs->field(3).toText();
            Lesson l;
            l.period = int(k);
            if (cls == standByCode()) {
                l.cls = standByClass();
                l.subject = standBySubject();
            } else {
                l.cls = cls;
                l.subject = rs->field(4).toText();
            }
            lessons[rs->field(1).toText()].append(l);
        }
    }

    // The register: the first row of each trimmed name.
    QHash<QString, QList<Value>> register_;
    {
        QStringList cols{Database::quoteId(QStringLiteral("اسم الموظف"))};
        for (const auto& f : registerFields())
            cols << Database::quoteId(QString::fromUtf8(f.second));
        auto rs = school.openRecordset(QStringLiteral("SELECT %1 FROM %2")
                                           .arg(cols.join(QStringLiteral(", ")),
                                                Database::quoteId(QStringLiteral("سجل الموظفين"))));
        for (; !rs->eof(); rs->moveNext()) {
            const QString name = Trim(rs->field(0).toText());
            if (register_.contains(name))
                continue;
            QList<Value> values;
            for (int i = 1; i < rs->fieldCount(); ++i)
                values << rs->field(i);
            register_.insert(name, values);
        }
    }

    if (observer.started)
        observer.started(codes);

    db::Transaction t(school);
    school.execute(QStringLiteral("DELETE FROM jdwel"));
    const QString insert = insertSql();
    int counter = 0;
    QList<Value> row;
    for (int i = 0; i < codes.size(); ++i) {
        const QString& code = codes[i];
        const Teacher& teacher = teachers[code];
        std::array<QString, PeriodCount + 1> cls, subject;
        for (const Lesson& l : lessons.value(code)) {
            cls[l.period] = l.cls;
            subject[l.period] = l.subject;
        }
        if (observer.teacher)
            observer.teacher(i, teacher.name);
        const auto found = register_.constFind(teacher.name);
        if (found == register_.constEnd()) {
            result.notFound << teacher.name;
            continue;
        }
        for (int day = 0; day < SchoolDays; ++day) {
            row.clear();
            row << teacher.name << dayOfPeriod(day * PeriodsPerDay + 1);
            for (int p = 1; p <= PeriodsPerDay; ++p)
                row << nameOf(classes, cls[day * PeriodsPerDay + p]);
            for (int p = 1; p <= PeriodsPerDay; ++p)
                row << nameOf(subjects, subject[day * PeriodsPerDay + p]);
            row << (teacher.load.isNull() ? Value() : Value(teacher.load.toText()));
            row << *found;
            row << Value(++counter);
            school.execute(insert, row);
        }
    }
    t.commit();
    result.rowsWritten = counter;
    return result;
}

}  // namespace zan::teachers
