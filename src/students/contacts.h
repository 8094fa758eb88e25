// The students' contact and identity data as the ministry system keeps them
// in st_student: the guardian's telephone numbers, a relative, the
// guardian's residence permit (issued date3, expiring date4) and the
// student's own identity document.  The contact-data window (kdmat) lists,
// shows and saves them here; its residence-permit sheet reads them here.
//
// Promises:
//  - A student is found again by his row of st_student, never by his name:
//    two students of one name each keep their own data.
//  - A save writes only the fields given, of that one row, with bound values
//    in one transaction: a value the ministry table refuses leaves the row
//    as it was and the error says what failed.
#pragma once

#include "platform/db/db.h"
#include "students/absences.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zan::students {

// The kinds of identity document; hawihnow is the position + 1.
const QStringList& identityKinds();

// Whether a permit expiring on `expiry` ran out before `date` (the window's
// comparison date).  Each date reads as one number, year & month & day, a
// day or month of one digit taking a "0" in front (an empty one "00"), so
// that 1431, 3, 7 is 14310307; the numbers are compared, strictly smaller.
// The parts are read as people store and type them: blanks around or
// inside a part are dropped, and digits of either kind count (0-9 and
// the Arabic-Indic ٠-٩), up to the part's first other character.  When
// either date has no day, the two are compared by year and month alone, so
// that a permit known to run to the tenth month of 1451 runs that whole
// month.  A permit with no date at all reads 0: it has always expired.
bool expiredBefore(const HijriDate& expiry, const HijriDate& date);
// The number a date reads as for that comparison, with or without its day.
double permitDateNumber(const HijriDate& date, bool withDay);

// Which of a scope's enrolled students the window lists.
struct PermitFilter {
    bool nonSaudiOnly = false;  // "غير سعوديين فقط": gnsiyah not 1 (a Null never passes)
    bool expiredOnly = false;   // with it: the permit expired before `before` (expiredBefore)
    HijriDate before;           // the comparison date as typed
};

// The filter's test of one student; gnsiyah as read (Null fails).
bool passesPermitFilter(const db::Value& gnsiyah, const HijriDate& expiry, const PermitFilter& filter);

// A listed student: his row of st_student and what the list and the
// residence-permit sheet show of him.
struct ContactRow {
    qint64 row = 0;
    QString name;       // StudentFullName; the parts there are when one is Null
    qint64 grade = 0;   // alsaf
    qint64 cls = 0;     // alfasel
    db::Value gnsiyah;
    HijriDate permitIssued;   // date3
    HijriDate permitExpires;  // date4
};

// The enrolled students of a scope that pass the filter, in grade, class and
// name order, in one query.
QList<ContactRow> readContacts(db::Database& ministry, const Scope& scope, const PermitFilter& filter = {});

// The fields of st_student behind the window's boxes, by name.
namespace contactfield {
inline const QString Mobile = QStringLiteral("MobileNo");
inline const QString Home = QStringLiteral("tel_n1");
inline const QString Work = QStringLiteral("tel_n2");
inline const QString Relative = QStringLiteral("gribaltalib");
inline const QString RelativePhone = QStringLiteral("tel_n3");
inline const QString IdentityNumber = QStringLiteral("hawihnum");
inline const QString IdentityIssuer = QStringLiteral("masdar");
inline const QString Kind = QStringLiteral("hawihnow");
}  // namespace contactfield

// One student's row as the window shows it: every field by name (Null as
// read), the row it came from.
struct StudentRecord {
    qint64 row = 0;
    QHash<QString, db::Value> fields;  // by lower-case field name
    db::Value field(const QString& name) const { return fields.value(name.toLower()); }
    QString text(const QString& name) const { return field(name).toText(); }
};

// The student of a row; nothing when the row is gone.
std::optional<StudentRecord> readStudent(db::Database& ministry, qint64 row);

// Writes `texts` (field name -> text) and, when given, the identity kind
// into the student's row, in one transaction.  False, having written
// nothing, when the row is gone; a value the table refuses throws
// db::Error and leaves the row as it was.
bool saveStudent(db::Database& ministry, qint64 row, const QList<QPair<QString, QString>>& texts,
                 std::optional<int> kind);

}  // namespace zan::students
