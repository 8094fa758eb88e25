// The outside timetable program's database (vbwintbl.mdb) as the teacher
// windows read it, and the import of every teacher's week from it into the
// table jdwel of the school database.
//
// The timetable database holds, by table and field name:
//   TECH      TchCod, TchNam, TCHWEKBAL     the teachers and their weekly load
//   SDBSBBDD  SUBCOD, SUBNAM                the subjects
//   SQD       SQDCOD, SQDNAM                the classes
//   SDBMNTBC  TBLNDX, TCHCOD, TBLCOL,       one row per lesson: which timetable,
//             SQDCOD, SUBCOD                teacher, period index 1..35, class
//                                           ("-1/-1" for a stand-by period), subject
// Codes are compared as the texts they show.  Period index k is period
// ((k - 1) mod 7) + 1 of day ((k - 1) div 7) + 1, Saturday to Wednesday.
//
// The import writes five rows per teacher found in the staff register (the
// first register row whose name, blanks trimmed, equals the teacher's),
// Saturday to Wednesday, each with the class and the subject of the day's
// seven periods: the class and subject names of the codes, "حصة" and
// "انتظار" for a stand-by period, the code itself when the class or subject
// table does not have it, nothing for a free period; a later lesson in the
// same period replaces an earlier one.  Teachers are taken in the text order
// of their codes ("10" before "2"); TRTEP numbers the rows 1, 2, 3, ... in
// the order written.  Teachers not found are listed, not written.
//
// Promises:
//  - jdwel is replaced in one transaction of the school database: a failure
//    (a missing table or field, a value the table refuses) leaves the rows
//    of the previous import as they were.
//  - Any number of teachers, subjects and classes; a lesson whose period
//    index is not 1..35 is skipped and counted.
//  - Each code is looked up once in a table read afresh for every import.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zan::teachers {

// The day of period index k: "السبت" for 1..7, "الاحد" 8..14, "الاثنين"
// 15..21, "الثلاثاء" 22..28, "الاربعاء" 29..35 (and beyond).
QString dayOfPeriod(int k);

inline constexpr int PeriodsPerDay = 7;
inline constexpr int SchoolDays = 5;
inline constexpr int PeriodCount = PeriodsPerDay * SchoolDays;

// The class and subject texts of a stand-by period.
QString standByClass();    // "حصة"
QString standBySubject();  // "انتظار"
// The class code of a stand-by lesson in SDBMNTBC.
QString standByCode();     // "-1/-1"

// The timetables of SDBMNTBC: each TBLNDX once, in the order they first
// appear.  Throws db::Error.
QStringList timetableList(db::Database& timetable);

struct ImportResult {
    int rowsWritten = 0;
    QStringList notFound;   // teachers' names (trimmed) not in the register, in the order met
    int skippedLessons = 0; // lessons of the chosen timetable with a period index outside 1..35
};

// What the import tells while it runs (either may be empty).
struct ImportObserver {
    // The teacher codes of TECH in the order the import takes them.
    std::function<void(const QStringList& codes)> started;
    // Before teacher `index` (into the codes) is looked up in the register.
    std::function<void(int index, const QString& name)> teacher;
};

// Replaces the rows of jdwel in `school` by the weeks of timetable `chosen`
// (compared with TBLNDX after trimming its blanks).  Throws db::Error; jdwel
// is then as it was.
ImportResult importTimetable(db::Database& timetable, db::Database& school, const QString& chosen,
                             const ImportObserver& observer = {});

}  // namespace zan::teachers
