/*
 * Fills a GradeClassNames table from two recordsets. The first pass stores grade names keyed by
 * alsaf. The second stores class names keyed by alsaf and mosalsalf, and it reads back the grade
 * names the first pass stored. Every row is written to the table, including rows with an empty
 * name. Each name that cannot be kept is reported through the optional callback as one Arabic
 * line; with no callback, nothing is reported.
 */
#include "core/gradenames.h"

#include "platform/db/db.h"

#include <algorithm>

namespace zan {

namespace {

// A ministry number as an index of the table; numbers far outside it stay
// outside it instead of wrapping round.
int indexOf(qint64 number)
{
    // Without the clamp, a number such as 4294967297 would become 1 in the int cast, which is a
    // real grade; clamped, it becomes 1000.
    return int(std::clamp<qint64>(number, -1, 1000));
}

void tell(const NameProblem& problem, const QString& text)
{
    if (problem)
        problem(text);
}

}  // namespace

void readGradeNames(db::Recordset& rs, GradeClassNames& names, const NameProblem& problem)
{
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 grade = rs.field(QStringLiteral("alsaf")).toInt();
        const db::Value safname = rs.field(QStringLiteral("safname"));
        QString name;
        if (rs.field(QStringLiteral("fsolcount")).toInt() != 0) {
            if (safname.isNull()) {
                tell(problem, QStringLiteral("اسم الصف رقم %1 فارغ في جدول الصفوف (st_sofoof)، فلن يظهر هذا الصف حتى يصلح اسمه في معارف")
                                  .arg(grade));
            } else {
                name = db::vb::Trim(safname.toText());
            }
        }
        // Column 0 holds the grade's own name. An out-of-range grade is reported only when it has
        // a name, so grades without classes stay silent.
        if (!names.set(indexOf(grade), 0, name) && !name.isEmpty()) {
            tell(problem, QStringLiteral("رقم الصف %1 (%2) في جدول الصفوف (st_sofoof) خارج الحدود 0 الى %3، فلن يظهر هذا الصف")
                              .arg(grade)
                              .arg(name)
                              .arg(GradeClassNames::MaxGrade));
        }
    }
}

bool readClassNames(db::Recordset& rs, GradeClassNames& names, const NameProblem& problem)
{
    bool upperGrades = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 grade = rs.field(QStringLiteral("alsaf")).toInt();
        const qint64 cls = rs.field(QStringLiteral("mosalsalf")).toInt();
        // upperGrades is set from the raw number of every row, whether or not the class name is
        // stored or in range.
        if (grade > 6 && grade < 13)
            upperGrades = true;
        const db::Value faslname = rs.field(QStringLiteral("faslname"));
        const QString gradeName = names.grade(indexOf(grade));
        const bool gradeNamed = !gradeName.isEmpty();
        QString name;
        if (faslname.isNull()) {
            if (gradeNamed) {
                tell(problem, QStringLiteral("اسم الفصل رقم %1 من الصف %2 فارغ في جدول الفصول (st_fosool)، فلن يظهر هذا الفصل حتى يصلح اسمه في معارف")
                                  .arg(cls)
                                  .arg(gradeName));
            }
        } else {
            name = db::vb::Trim(faslname.toText());
        }
        const bool stored = names.set(indexOf(grade), indexOf(cls), name);
        // A failed store is reported only for a named grade, so classes of grades that have no
        // name or no classes pass silently.
        if (!stored && gradeNamed) {
            tell(problem, QStringLiteral("رقم الفصل %1 (%2) من الصف %3 في جدول الفصول (st_fosool) خارج الحدود 0 الى %4، فلن يظهر هذا الفصل")
                              .arg(cls)
                              .arg(name)
                              .arg(gradeName)
                              .arg(GradeClassNames::MaxClass));
        }
    }
    return upperGrades;
}

}  // namespace zan
