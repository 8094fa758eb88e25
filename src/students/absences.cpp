/*
 * Keeps the absence records of st_gheyab and the school weeks they fall in, for the daily and
 * weekly registers. Dates stay as three texts: they are checked part by part, and a school day's
 * date is worked out from a week's first and last day. Every look-up is a Query of SQL text and
 * bound values, run through AbsenceBook::read, ordered by rowid so that "first" means first in
 * table order. Each change and delete targets that first row through one subquery. readRoster
 * builds the student list from the same scope and day choices.
 */
#include "students/absences.h"

#include "core/rebuild.h"

#include <algorithm>

namespace zan::students {

using db::Value;

namespace {

// Zero-pads to two digits: 7 gives "07", while 123 stays "123".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A part of a typed date as a whole number: digits only, blanks around
// allowed, at most `maxDigits` of them.
std::optional<int> wholeNumber(const QString& text, int maxDigits)
{
    const QString t = db::vb::Trim(text);
    if (t.isEmpty() || t.size() > maxDigits)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

bool present(const Value& v)
{
    // A Null value and an empty text both count as missing, so WeekDates::dated treats "" like
    // Null.
    return !v.isNull() && !v.toText().isEmpty();
}

// A week's first or last day used as a number: a whole number, nothing else.
std::optional<int> dayNumber(const Value& v)
{
    // An Integer value is taken as it is; anything else must read as up to nine digits, so "12a"
    // or "-3" give nothing.
    if (v.type() == Value::Type::Integer)
        return int(v.toInt());
    return wholeNumber(v.toText(), 9);
}

}  // namespace

// ---------------------------------------------------------------- dates

HijriDate HijriDate::padded(const QCalendar::YearMonthDay& parts)
{
    // An invalid calendar date gives all three parts empty, so isEmpty() is true.
    if (!parts.isValid())
        return {};
    return {twoDigits(parts.day), twoDigits(parts.month), QStringLiteral("%1").arg(parts.year, 4, 10, QLatin1Char('0'))};
}

QString HijriDate::spaced() const
{
    return day + QStringLiteral(" / ") + month + QStringLiteral(" / ") + year;
}

QString HijriDate::dayFirst() const
{
    return day + QLatin1Char('/') + month + QLatin1Char('/') + year;
}

QString HijriDate::yearFirst() const
{
    return year + QLatin1Char('/') + month + QLatin1Char('/') + day;
}

QString datePartsProblem(const HijriDate& date)
{
    // The day is checked first, then the month, then the year; only the first failing part is
    // reported.
    const auto day = wholeNumber(date.day, 2);
    if (!day || *day < 1 || *day > 30)
        return QStringLiteral("اليوم في خانة التاريخ يجب ان يكون رقما من 1 الى 30");
    const auto month = wholeNumber(date.month, 2);
    if (!month || *month < 1 || *month > 12)
        return QStringLiteral("الشهر في خانة التاريخ يجب ان يكون رقما من 1 الى 12");
    // wholeNumber accepts one to four digits, so the length test is what rejects a year such as
    // "145".
    if (!wholeNumber(date.year, 4) || db::vb::Trim(date.year).size() != 4)
        return QStringLiteral("السنة في خانة التاريخ يجب ان تكون اربعة ارقام");
    return {};
}

// ---------------------------------------------------------------- fixed lists

const QStringList& termTexts()
{
    static const QStringList terms{QStringLiteral("1"), QStringLiteral("2")};
    return terms;
}

const QStringList& weekdayTexts()
{
    static const QStringList days{QStringLiteral("السبت"), QStringLiteral("الاحد"), QStringLiteral("الاثنين"),
                                  QStringLiteral("الثلاثاء"), QStringLiteral("الاربعاء")};
    return days;
}

const QStringList& absenceReasons()
{
    static const QStringList reasons{QStringLiteral("تكرار الغياب"),
                                     QStringLiteral("الغياب فى الاسبوع الذي يسبق الاجازة"),
                                     QStringLiteral("الغياب فى الاسبوع الذي يلي الاجازة"),
                                     QStringLiteral("الغياب فى الاسبوع الذي يسبق الاختبارات"),
                                     QStringLiteral("تغيب عن الحصة")};
    return reasons;
}

QString reasonText(qint64 code)
{
    // Codes run 1 to the list's size (5); 0, negatives and 6 or more give an empty text.
    return code >= 1 && code <= absenceReasons().size() ? absenceReasons().at(int(code - 1)) : QString();
}

// ---------------------------------------------------------------- weeks

bool WeekDates::isEmpty() const
{
    // Only Null makes a value missing here, so a week whose values are all "" is not empty, yet it
    // is not dated either.
    for (const Value* v : {&sd, &sm, &sy, &ed, &em, &ey})
        if (!v->isNull())
            return false;
    return true;
}

bool WeekDates::dated() const
{
    for (const Value* v : {&sd, &sm, &sy, &ed, &em, &ey})
        if (!present(*v))
            return false;
    // Both day values must be whole numbers, because weekdayDate dereferences them without a
    // further check.
    return dayNumber(sd).has_value() && dayNumber(ed).has_value();
}

QString WeekDates::startText() const
{
    return HijriDate{sd.toText(), sm.toText(), sy.toText()}.spaced();
}

QString WeekDates::endText() const
{
    return HijriDate{ed.toText(), em.toText(), ey.toText()}.spaced();
}

std::optional<HijriDate> weekdayDate(const WeekDates& week, int k)
{
    if (!week.dated() || k < 0 || k > 4)
        return std::nullopt;
    const int start = *dayNumber(week.sd);
    const int end = *dayNumber(week.ed);
    // The day is never padded, so day 7 is written "7".
    const int day = start + k;
    const HijriDate inFirstMonth{QString::number(day), week.sm.toText(), week.sy.toText()};
    // With no month crossing, start 10 and end 14 give day 10 + k in the first month.
    if (start < end)
        return inFirstMonth;
    // Five school days from `start` reach `end` across the end of a 30-day
    // month exactly when (30 - start) + end = 4; any other crossing is taken
    // to end a 29-day month.
    const int monthLength = (30 - start) + end == 4 ? 30 : 29;
    if (day > monthLength)
        return HijriDate{QString::number(day - monthLength), week.em.toText(), week.ey.toText()};
    return inFirstMonth;
}

WeekTable WeekTable::read(db::Recordset& rs)
{
    QList<SchoolWeek> rows;
    // Fields are read by position: field 0 is skipped, 1 is the term, 2 the label and 3 to 8 the
    // six date values.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        SchoolWeek w;
        w.term = rs.field(1);
        w.label = rs.field(2);
        w.dates = {rs.field(3), rs.field(4), rs.field(5), rs.field(6), rs.field(7), rs.field(8)};
        rows.append(w);
    }
    return fromRows(std::move(rows));
}

WeekTable WeekTable::fromRows(QList<SchoolWeek> rows)
{
    WeekTable t;
    t.m_rows = std::move(rows);
    return t;
}

QStringList WeekTable::labels(const QString& termText) const
{
    QStringList out;
    for (const SchoolWeek& w : m_rows)
        if (!w.term.isNull() && w.term.toText() == termText)
            out.append(w.label.toText());
    return out;
}

std::optional<WeekDates> WeekTable::datesOf(const QString& termText, const QString& label) const
{
    std::optional<WeekDates> found;
    for (const SchoolWeek& w : m_rows)
        if (!w.term.isNull() && !w.label.isNull() && w.term.toText() == termText && w.label.toText() == label)
            found = w.dates;
    return found;
}

namespace weekcaption {
const QString noWeeks = QStringLiteral(" هذا الفصل الدراسي لم تسجل له اسابيع فى معارف");
const QString undated = QStringLiteral(" لم تسجل تاريخ هذا الاسبوع فى معارف ");
const QString weekly = QStringLiteral(" الغياب الاسبوعي");

QString dated(const WeekDates& week)
{
    return QStringLiteral(" هذا الاسبوع يبدا من تاريخ ") + week.startText() + QStringLiteral(" وحتى تاريخ ")
           + week.endText();
}
}  // namespace weekcaption

// ---------------------------------------------------------------- records

namespace {

// rowid is aliased to row_ so that read can find it by name like the other columns.
const QString RecordColumns = QStringLiteral(
    "rowid AS row_, numberh, mosalsal, date1_d, date1_m, date1_y, othr, week_no, term, isPrinting, DayName, "
    "absent_dissent");

// This subquery picks the single row that changeFirst updates or deletes, so rows sharing the same
// identity are never touched. Its four placeholders take keyValues, in that order.
const QString FirstOfDay = QStringLiteral(
    "(SELECT rowid FROM st_gheyab WHERE numberh = ? AND term = ? AND week_no = ? AND DayName = ? "
    "ORDER BY rowid LIMIT 1)");

QList<Value> keyValues(const DayKey& key)
{
    // The order numberh, term, week, day matches the placeholders of dayRecordQuery and
    // FirstOfDay.
    return {Value(key.numberh), Value(key.term), Value(key.week), Value(key.day)};
}

}  // namespace

Query dayRecordQuery(const DayKey& key)
{
    return {QStringLiteral("SELECT %1 FROM st_gheyab WHERE numberh = ? AND term = ? AND week_no = ? AND DayName = ? "
                           "ORDER BY rowid")
                .arg(RecordColumns),
            keyValues(key)};
}

Query dayQuery(int term, int week, int day)
{
    return {QStringLiteral("SELECT %1 FROM st_gheyab WHERE term = ? AND week_no = ? AND DayName = ? ORDER BY rowid")
                .arg(RecordColumns),
            {Value(term), Value(week), Value(day)}};
}

Query studentQuery(const QString& numberh)
{
    return {QStringLiteral("SELECT %1 FROM st_gheyab WHERE numberh = ? ORDER BY rowid").arg(RecordColumns),
            {Value(numberh)}};
}

Query studentWeekQuery(const QString& numberh, int term, int week)
{
    return {QStringLiteral("SELECT %1 FROM st_gheyab WHERE numberh = ? AND term = ? AND week_no = ? ORDER BY rowid")
                .arg(RecordColumns),
            {Value(numberh), Value(term), Value(week)}};
}

int nextSerial(const QList<Value>& serials)
{
    // Starts from 0 and truncates, so no serials gives 1, and serials 3, Null and 7.5 give 8.
    // Values of 0 or below never raise the result above 1.
    double highest = 0;
    for (const Value& v : serials)
        if (!v.isNull() && v.toDouble() > highest)
            highest = v.toDouble();
    return int(highest) + 1;
}

AbsenceBook::AbsenceBook(std::shared_ptr<db::Database> ministry) : m_db(std::move(ministry))
{
}

QList<AbsenceRecord> AbsenceBook::read(const Query& q) const
{
    QList<AbsenceRecord> out;
    auto rs = m_db->openRecordset(q.sql, q.params);
    // Columns are found by name once per recordset, so the loops do not depend on the column order
    // of RecordColumns.
    const int cRow = rs->fieldIndex(QStringLiteral("row_")), cNumber = rs->fieldIndex(QStringLiteral("numberh")),
              cSerial = rs->fieldIndex(QStringLiteral("mosalsal")), cDay = rs->fieldIndex(QStringLiteral("date1_d")),
              cMonth = rs->fieldIndex(QStringLiteral("date1_m")), cYear = rs->fieldIndex(QStringLiteral("date1_y")),
              cOthr = rs->fieldIndex(QStringLiteral("othr")), cWeek = rs->fieldIndex(QStringLiteral("week_no")),
              cTerm = rs->fieldIndex(QStringLiteral("term")), cPrint = rs->fieldIndex(QStringLiteral("isPrinting")),
              cDayName = rs->fieldIndex(QStringLiteral("DayName")),
              cReason = rs->fieldIndex(QStringLiteral("absent_dissent"));
    for (; !rs->eof(); rs->moveNext()) {
        AbsenceRecord r;
        r.row = rs->field(cRow).toInt();
        r.numberh = rs->field(cNumber).toText();
        r.mosalsal = rs->field(cSerial);
        r.date = {rs->field(cDay).toText(), rs->field(cMonth).toText(), rs->field(cYear).toText()};
        r.othr = rs->field(cOthr).toText();
        r.week = int(rs->field(cWeek).toInt());
        r.term = int(rs->field(cTerm).toInt());
        r.isPrinting = rs->field(cPrint);
        r.day = int(rs->field(cDayName).toInt());
        const Value reason = rs->field(cReason);
        // A Null absent_dissent leaves reason empty rather than 0.
        if (!reason.isNull())
            r.reason = reason.toInt();
        out.append(r);
    }
    return out;
}

std::optional<AbsenceRecord> AbsenceBook::dayRecord(const DayKey& key) const
{
    const QList<AbsenceRecord> rows = read(dayRecordQuery(key));
    if (rows.isEmpty())
        return std::nullopt;
    // The query is ordered by rowid, so this is the first row of that identity in table order.
    return rows.first();
}

QHash<QString, AbsenceRecord> AbsenceBook::recordsOfDay(int term, int week, int day) const
{
    QHash<QString, AbsenceRecord> first;
    for (const AbsenceRecord& r : read(dayQuery(term, week, day)))
        if (!first.contains(r.numberh))
            first.insert(r.numberh, r);
    return first;
}

std::optional<HijriDate> AbsenceBook::storedDate(int term, int week, int day) const
{
    const QList<AbsenceRecord> rows = read(dayQuery(term, week, day));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().date;
}

int AbsenceBook::dailySerial(const QString& numberh) const
{
    QList<Value> serials;
    for (const AbsenceRecord& r : read(studentQuery(numberh)))
        serials.append(r.mosalsal);
    return nextSerial(serials);
}

int AbsenceBook::weeklySerial(const QString& numberh, int term, int week) const
{
    QList<Value> serials;
    for (const AbsenceRecord& r : read(studentWeekQuery(numberh, term, week)))
        serials.append(r.mosalsal);
    return nextSerial(serials);
}

AbsenceRecord AbsenceBook::create(Register reg, const DayKey& key, const HijriDate& date, const QString& othr)
{
    // The serial is read, the row inserted and its rowid fetched in one transaction. If any step
    // throws, nothing is committed and no row is left without its serial.
    db::Transaction t(*m_db);
    AbsenceRecord r;
    r.numberh = key.numberh;
    r.mosalsal = reg == Register::Daily ? dailySerial(key.numberh) : weeklySerial(key.numberh, key.term, key.week);
    r.date = date;
    r.othr = othr;
    r.week = key.week;
    r.term = key.term;
    r.isPrinting = 0;
    r.day = key.day;
    m_db->execute(QStringLiteral("INSERT INTO st_gheyab (numberh, mosalsal, date1_d, date1_m, date1_y, othr, week_no, "
                                 "term, isPrinting, DayName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {Value(r.numberh), r.mosalsal, Value(date.day), Value(date.month), Value(date.year), Value(othr),
                   Value(r.week), Value(r.term), r.isPrinting, Value(r.day)});
    // last_insert_rowid is read before commit, on the same connection, so it names the row just
    // inserted.
    r.row = m_db->scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    t.commit();
    return r;
}

bool AbsenceBook::changeFirst(const DayKey& key, const QString& assignments, const QList<Value>& values)
{
    QList<Value> params = values;
    // The SET values come first and the key after, matching the placeholder order of the SET
    // clause followed by FirstOfDay.
    params.append(keyValues(key));
    // Empty assignments mean delete; `values` must then be empty, so that only the four key values
    // are bound.
    const QString sql = assignments.isEmpty()
                            ? QStringLiteral("DELETE FROM st_gheyab WHERE rowid = ") + FirstOfDay
                            : QStringLiteral("UPDATE st_gheyab SET %1 WHERE rowid = ").arg(assignments) + FirstOfDay;
    // When the student has no record that day, the subquery gives no rowid, no row is affected and
    // the result is false.
    return m_db->execute(sql, params) > 0;
}

bool AbsenceBook::setExcused(const DayKey& key)
{
    return changeFirst(key, QStringLiteral("othr = ?, absent_dissent = NULL"), {Value(Excused)});
}

bool AbsenceBook::setUnexcused(Register reg, const DayKey& key)
{
    if (reg == Register::Daily)
        return changeFirst(key, QStringLiteral("othr = ?, absent_dissent = NULL"), {Value(Unexcused)});
    // The weekly register keeps any stored reason when it marks a record unexcused.
    return changeFirst(key, QStringLiteral("othr = ?"), {Value(Unexcused)});
}

bool AbsenceBook::setReason(const DayKey& key, std::optional<int> reason)
{
    // Setting a reason always marks the record unexcused as well; with no reason given,
    // absent_dissent is written as Null.
    return changeFirst(key, QStringLiteral("absent_dissent = ?, othr = ?"),
                       {reason ? Value(*reason) : Value(), Value(Unexcused)});
}

bool AbsenceBook::remove(const DayKey& key)
{
    return changeFirst(key, QString(), {});
}

// ---------------------------------------------------------------- students

QString fullNameColumns()
{
    // SQL's || gives Null when any part is Null, which is why shownStudentName falls back to the
    // separate parts.
    return QStringLiteral("name1 || ' ' || name2 || ' ' || name3 || ' ' || name4, name1, name2, name3, name4");
}

QString scopeCondition(const Scope& scope, QList<Value>& params)
{
    // A grade of 0 or less adds no condition and ignores cls. The values are appended in
    // placeholder order, so the caller must add this text where its SQL has reached that point.
    if (scope.grade <= 0)
        return {};
    params.append(scope.grade);
    if (scope.cls <= 0)
        return QStringLiteral(" AND alsaf = ?");
    params.append(scope.cls);
    return QStringLiteral(" AND alsaf = ? AND alfasel = ?");
}

QString shownStudentName(const db::Recordset& rs, int fullName)
{
    const Value full = rs.field(fullName);
    if (!full.isNull())
        return full.toText();
    // Reads the four name parts from the columns right after the full name, in the layout that
    // fullNameColumns produces.
    return core::rebuildvalues::shownName(rs.field(fullName + 1), rs.field(fullName + 2), rs.field(fullName + 3),
                                          rs.field(fullName + 4));
}

QList<RosterRow> readRoster(db::Database& ministry, const Scope& scope, const std::optional<DayChoice>& absenteesOf)
{
    // The name joined by the engine also reads the rows in one pass, rather
    // than as an editable dynaset.
    QList<Value> params;
    QString sql = QStringLiteral("SELECT numberh, %1, alsaf, alfasel, MobileNo, tel_n1, tel_n2 FROM st_student "
                                 "WHERE all1 = 1000 AND alshobah = 1")
                      .arg(fullNameColumns())
                  + scopeCondition(scope, params);
    if (absenteesOf) {
        sql += QStringLiteral(" AND numberh IN (SELECT numberh FROM st_gheyab WHERE term = ? AND week_no = ? AND "
                              "DayName = ?)");
        // These values follow the scope's in `params`, in the same order as their placeholders in
        // the text.
        params << Value(absenteesOf->term) << Value(absenteesOf->week) << Value(absenteesOf->day);
    }
    sql += QStringLiteral(" ORDER BY alsaf, alfasel, name1, name2, name3, name4");

    QList<RosterRow> out;
    auto rs = ministry.openRecordset(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        RosterRow r;
        r.numberh = rs->field(0).toText();
        r.name = shownStudentName(*rs, 1);
        // The positions follow the SELECT: 0 numberh, 1 the full name, 2 to 5 the parts, 6 alsaf,
        // 7 alfasel, 8 to 10 the phones.
        r.grade = rs->field(6).toInt();
        r.cls = rs->field(7).toInt();
        r.mobile = rs->field(8).toText();
        r.home = rs->field(9).toText();
        r.work = rs->field(10).toText();
        out.append(r);
    }
    return out;
}

}  // namespace zan::students
