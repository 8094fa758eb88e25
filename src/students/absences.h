// The students' absences as the ministry system keeps them, and the school
// weeks they are counted in: what the daily register (geab) and the weekly
// register (geab2) share.  No window here; the registers decide when each
// piece runs.
//
//  - HijriDate: a date of the ministry data, three texts day, month, year,
//    never a date value.  It is the program's one Hijri date type.
//  - The school weeks of week_code (read by field position), the week list
//    of a term, the week captions, and WeekdayDate: the date of a school
//    day worked out from the week's first and last date.
//  - AbsenceRecord, one row of st_gheyab, with its fixed lists (terms,
//    weekdays, AbsenceReasons), the four look-ups, the two serial rules and
//    every write and delete the registers make (AbsenceBook).
//
// Promises:
//  - Values never enter SQL text; the student number is always bound as a
//    text, term, week and day as numbers (0 for a choice not made).
//  - A student's record of a day is identified by (numberh, term, week_no,
//    DayName); the ministry data may hold several rows of one identity, and
//    every look-up, change and delete acts on the first of them in table
//    order, in one statement, never on the others.
//  - A computed day is written without a leading zero ("7"); months and
//    years, and dates the user typed or the data held, keep their own form
//    ("07" stays "07").
//  - A week counts as dated only when its six date values are all there and
//    its first and last day are whole numbers; no date is ever computed from
//    anything less.
#pragma once

#include "platform/db/db.h"

#include <QCalendar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zan::students {

// ---------------------------------------------------------------- dates

struct HijriDate {
    QString day, month, year;

    // Today's date and the like: day and month of two digits, year of four.
    static HijriDate padded(const QCalendar::YearMonthDay& parts);

    bool isEmpty() const { return day.isEmpty() && month.isEmpty() && year.isEmpty(); }
    // day " / " month " / " year: the week captions and the permit sheet.
    QString spaced() const;
    // day/month/year: the call sheet's title.
    QString dayFirst() const;
    // year/month/day: the weekly register's day panels.
    QString yearFirst() const;

    friend bool operator==(const HijriDate&, const HijriDate&) = default;
};

// Why the date of the daily register's boxes cannot be written: the day a
// whole number 1..30, the month 1..12, the year of four digits (blanks
// around a part are allowed, leading zeros kept).  Empty when it can.
QString datePartsProblem(const HijriDate& date);

// ---------------------------------------------------------------- fixed lists

// The terms "1" and "2"; the stored term is the chosen entry's position + 1.
const QStringList& termTexts();
// Saturday .. Wednesday; DayName is the position + 1.
const QStringList& weekdayTexts();
// The reasons of an unexcused absence; absent_dissent is the position + 1.
const QStringList& absenceReasons();
// The reason's text, empty for a code outside 1..5.
QString reasonText(qint64 code);

// ---------------------------------------------------------------- weeks

// The six date values of a school week as read (a value may be Null or "").
struct WeekDates {
    db::Value sd, sm, sy, ed, em, ey;

    bool isEmpty() const;
    // All six there and the first and last day whole numbers.
    bool dated() const;
    QString startText() const;  // sd " / " sm " / " sy
    QString endText() const;    // ed " / " em " / " ey
};

// WeekdayDate: the date of school day k (0 Saturday .. 4 Wednesday) of a
// dated week.  The week's month ends after 30 days when (30 - sd) + ed = 4,
// else after 29; the day is written without padding, month and year as
// read.  Nothing for an undated week or a day outside 0..4.
std::optional<HijriDate> weekdayDate(const WeekDates& week, int k);

// One row of week_code, read by field position (1 term, 2 label, 3..8 dates).
struct SchoolWeek {
    db::Value term, label;
    WeekDates dates;
};

class WeekTable {
public:
    // Walks week_code (a recordset on the table) from the first row to the last.
    static WeekTable read(db::Recordset& weekCode);
    static WeekTable fromRows(QList<SchoolWeek> rows);

    const QList<SchoolWeek>& rows() const { return m_rows; }
    // The week list of a term: the labels of the rows whose term, as text,
    // is `termText`, in table order.  The week number is the 1-based
    // position in this list.
    QStringList labels(const QString& termText) const;
    // The dates of the chosen week: the last row of the term with that label
    // (a Null field never matches); nothing when no row matches.
    std::optional<WeekDates> datesOf(const QString& termText, const QString& label) const;

private:
    QList<SchoolWeek> m_rows;
};

// The captions the registers show for their week choice.
namespace weekcaption {
extern const QString noWeeks;    // the term has no weeks in the ministry data
extern const QString undated;    // the chosen week has no complete dates
extern const QString weekly;     // the weekly register's own caption
QString dated(const WeekDates& week);
}  // namespace weekcaption

// ---------------------------------------------------------------- records

// A student's day: the identity of a record.
struct DayKey {
    QString numberh;
    int term = 0;
    int week = 0;
    int day = 0;  // DayName 1..5
};

// One row of st_gheyab.
struct AbsenceRecord {
    qint64 row = 0;  // the row's place in the table
    QString numberh;
    db::Value mosalsal;
    HijriDate date;
    QString othr;    // "1" excused, "2" unexcused
    int week = 0;
    int term = 0;
    db::Value isPrinting;
    int day = 0;
    std::optional<qint64> reason;  // absent_dissent

    bool excused() const { return othr == QLatin1String("1"); }
    bool unexcused() const { return othr == QLatin1String("2"); }
};

inline const QString Excused = QStringLiteral("1");
inline const QString Unexcused = QStringLiteral("2");

// A look-up on st_gheyab: its SQL text and bound values.
struct Query {
    QString sql;
    QList<db::Value> params;
};

// The four look-ups, each in table order.
Query dayRecordQuery(const DayKey& key);                                      // the student's record of a day
Query dayQuery(int term, int week, int day);                                  // any record of a day
Query studentQuery(const QString& numberh);                                   // all the student's rows
Query studentWeekQuery(const QString& numberh, int term, int week);          // the student's rows of a week

// 1 + the highest serial among `serials`, starting from 0; Null is skipped.
int nextSerial(const QList<db::Value>& serials);

// Which register writes: they differ in the serial of a new record and in
// what "unexcused" does to a stored reason.
enum class Register { Daily, Weekly };

// st_gheyab of one ministry database: every look-up, write and delete the
// registers make.  Database errors are thrown (db::Error).
class AbsenceBook {
public:
    explicit AbsenceBook(std::shared_ptr<db::Database> ministry);

    db::Database& database() const { return *m_db; }

    // The first record of the student's day.
    std::optional<AbsenceRecord> dayRecord(const DayKey& key) const;
    // The first record of each student on a day, by student number.
    QHash<QString, AbsenceRecord> recordsOfDay(int term, int week, int day) const;
    // The date on the first record of a day, whoever it belongs to.
    std::optional<HijriDate> storedDate(int term, int week, int day) const;

    // The serial of a new record: the daily rule counts every row of the
    // student, the weekly rule the student's rows of the week.
    int dailySerial(const QString& numberh) const;
    int weeklySerial(const QString& numberh, int term, int week) const;

    // A new record of the student's day, with the serial of its register,
    // isPrinting 0 and no reason.
    AbsenceRecord create(Register reg, const DayKey& key, const HijriDate& date, const QString& othr);
    // The changes of a day's record; each returns false, having written
    // nothing, when the student has no record of that day.
    bool setExcused(const DayKey& key);                  // othr "1", reason Null
    bool setUnexcused(Register reg, const DayKey& key);  // othr "2"; the daily register clears the reason
    bool setReason(const DayKey& key, std::optional<int> reason);  // the reason (Null: none), othr "2"
    bool remove(const DayKey& key);

private:
    bool changeFirst(const DayKey& key, const QString& assignments, const QList<db::Value>& values);
    QList<AbsenceRecord> read(const Query& q) const;

    std::shared_ptr<db::Database> m_db;
};

// ---------------------------------------------------------------- students

// Which students a register lists: grade 0 is the whole school, class 0
// every class of the grade.
struct Scope {
    int grade = 0;
    int cls = 0;
};

// An enrolled student as the registers and the call sheet show one.
struct RosterRow {
    QString numberh;
    QString name;      // StudentFullName; the parts there are when one is Null
    qint64 grade = 0;  // alsaf
    qint64 cls = 0;    // alfasel
    QString mobile, home, work;  // MobileNo, tel_n1, tel_n2 ("" for Null)
};

// The SQL of a student list: the full name joined by the engine (Null when
// a part is Null) at `fullName`, the four parts after it, and the scope's
// test of alsaf and alfasel added to a WHERE clause with its values.
QString fullNameColumns();
QString scopeCondition(const Scope& scope, QList<db::Value>& params);
// The name a list shows: the full name, or the parts there are.
QString shownStudentName(const db::Recordset& rs, int fullName);

// The enrolled students of a scope in grade, class and name order; with a
// day given, only those with a record of that day (term, week, day).
struct DayChoice {
    int term = 0;
    int week = 0;
    int day = 0;
};
QList<RosterRow> readRoster(db::Database& ministry, const Scope& scope,
                            const std::optional<DayChoice>& absenteesOf = std::nullopt);

}  // namespace zan::students
