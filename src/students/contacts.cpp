/*
 * Reads and writes the contact and identity fields of st_student, and decides which students the
 * residence-permit filter lets through. Dates are stored as separate day, month and year texts.
 * dateDigits and joined turn those texts into digit strings, permitDateNumber joins the strings
 * into one comparable number, and expiredBefore compares two such numbers. readContacts runs one
 * query for a scope and tests each row with passesPermitFilter in code. readStudent loads one row
 * into a map keyed by field name, and saveStudent updates chosen fields of one row inside a
 * transaction.
 */
#include "students/contacts.h"

namespace zan::students {

using db::Value;

const QStringList& identityKinds()
{
    // Order matters here: the stored kind is the position plus one, so reordering this list
    // changes the meaning of values already saved.
    static const QStringList kinds{QStringLiteral("بطاقة الاحوال"), QStringLiteral("حفيظة النفوس"),
                                   QStringLiteral("شهادة الميلاد"), QStringLiteral("جواز السفر"),
                                   QStringLiteral("الاقامة")};
    return kinds;
}

namespace {

// The digits of a part of a date: blanks dropped, Arabic-Indic digits read
// as their values, up to the first character that is neither.
QString dateDigits(const QString& part)
{
    QString digits;
    // Example: the text " 14٣1x2" gives "1431". The space is skipped, ٣ becomes 3, and reading
    // stops at x, so the trailing 2 is lost.
    for (const QChar c : part) {
        if (c.isSpace())
            continue;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digits += c;
        else if (u >= 0x0660 && u <= 0x0669)
            digits += QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            digits += QChar(u'0' + (u - 0x06F0));
        else
            break;
    }
    return digits;
}

// A day or month as the date joins it: at least two digits.
QString joined(const QString& part)
{
    const QString digits = dateDigits(part);
    // Pads to two digits without cutting. For example, "7" gives "07", an empty part gives "00",
    // and "123" stays "123".
    return digits.size() >= 2 ? digits : QString(2 - digits.size(), u'0') + digits;
}

}  // namespace

double permitDateNumber(const HijriDate& date, bool withDay)
{
    const QString text = dateDigits(date.year) + joined(date.month) + (withDay ? joined(date.day) : QString());
    // Accumulated in a double, so a long run of digits does not overflow as an int would. A date
    // whose parts hold no digits gives 0.
    double value = 0;
    for (const QChar c : text)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

bool expiredBefore(const HijriDate& expiry, const HijriDate& date)
{
    // Days count only when both dates have one. For example, an expiry of 1451/10 with no day
    // against 1451/10/15 compares 145110 with 145110, which is not smaller, so the permit has not
    // expired.
    const bool days = !dateDigits(expiry.day).isEmpty() && !dateDigits(date.day).isEmpty();
    return permitDateNumber(expiry, days) < permitDateNumber(date, days);
}

bool passesPermitFilter(const Value& gnsiyah, const HijriDate& expiry, const PermitFilter& filter)
{
    if (!filter.nonSaudiOnly)
        return true;
    // A Null nationality or a value of 1 excludes the student whenever the non-Saudi filter is on.
    if (gnsiyah.isNull() || gnsiyah.toDouble() == 1)
        return false;
    // Without expiredOnly, every student whose nationality passed the line above is kept, whatever
    // the permit dates say.
    return !filter.expiredOnly || expiredBefore(expiry, filter.before);
}

QList<ContactRow> readContacts(db::Database& ministry, const Scope& scope, const PermitFilter& filter)
{
    QList<Value> params;
    const QString sql =
        QStringLiteral("SELECT rowid, %1, alsaf, alfasel, gnsiyah, date3_d, date3_m, date3_y, date4_d, date4_m, "
                       "date4_y FROM st_student WHERE all1 = 1000 AND alshobah = 1")
            .arg(fullNameColumns())
        + scopeCondition(scope, params) + QStringLiteral(" ORDER BY alsaf, alfasel, name1, name2, name3, name4");
    QList<ContactRow> out;
    auto rs = ministry.openRecordset(sql, params);
    // The filter is applied here, row by row, after the query; the SQL itself selects only
    // enrolled students of the scope.
    for (; !rs->eof(); rs->moveNext()) {
        ContactRow r;
        // The fixed indexes follow the SELECT list: rowid is at 0 and the name columns start at 1,
        // so alsaf is read at 6, the issue date at 9 to 11 and the expiry date at 12 to 14.
        r.row = rs->field(0).toInt();
        r.name = shownStudentName(*rs, 1);
        r.grade = rs->field(6).toInt();
        r.cls = rs->field(7).toInt();
        r.gnsiyah = rs->field(8);
        r.permitIssued = {rs->field(9).toText(), rs->field(10).toText(), rs->field(11).toText()};
        r.permitExpires = {rs->field(12).toText(), rs->field(13).toText(), rs->field(14).toText()};
        if (passesPermitFilter(r.gnsiyah, r.permitExpires, filter))
            out.append(r);
    }
    return out;
}

std::optional<StudentRecord> readStudent(db::Database& ministry, qint64 row)
{
    // The row number is bound rather than pasted into the SQL. No matching row yields nullopt
    // instead of an empty record.
    auto rs = ministry.openRecordset(QStringLiteral("SELECT * FROM st_student WHERE rowid = ?"), {Value(row)});
    if (rs->eof())
        return std::nullopt;
    StudentRecord r;
    r.row = row;
    for (int i = 0; i < rs->fieldCount(); ++i)
        r.fields.insert(rs->fieldName(i).toLower(), rs->field(i));
    return r;
}

bool saveStudent(db::Database& ministry, qint64 row, const QList<QPair<QString, QString>>& texts,
                 std::optional<int> kind)
{
    db::Transaction t(ministry);
    // The existence check runs inside the same transaction as the update, so the row cannot vanish
    // between the check and the write.
    if (ministry.scalar(QStringLiteral("SELECT count(*) FROM st_student WHERE rowid = ?"), {Value(row)}).toInt() == 0)
        return false;
    QStringList sets;
    QList<Value> params;
    for (const auto& [field, text] : texts) {
        // Field names are quoted as identifiers and every value is bound, so a text containing
        // quotes or commas is stored as given.
        sets << db::Database::quoteId(field) + QStringLiteral(" = ?");
        params << Value(text);
    }
    if (kind) {
        sets << db::Database::quoteId(contactfield::Kind) + QStringLiteral(" = ?");
        params << Value(*kind);
    }
    // With no texts and no kind, no UPDATE runs, yet an existing row still returns true.
    if (!sets.isEmpty()) {
        params << Value(row);
        ministry.execute(QStringLiteral("UPDATE st_student SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))),
                         params);
    }
    t.commit();
    return true;
}

}  // namespace zan::students
