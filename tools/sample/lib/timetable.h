// The sample's database of the outside school-timetable program
// (vbwintbl.mdb), which the teacher windows import from and correct names
// in.  The program's settings name it "C:\Program Files\PRT\vbwintbl.mdb"
// until the school chooses another; the sample puts it there, under the
// program folder's drive table (drive_c/Program Files/PRT/vbwintbl.mdb).
//
// Tables (the program reads them by name; the rest is the outside
// program's business):
//   TECH      TchCod LONG, TchNam TEXT(50), TCHWEKBAL SHORT
//   SDBSBBDD  SUBCOD TEXT(10), SUBNAM TEXT(50)
//   SQD       SQDCOD TEXT(10), SQDNAM TEXT(50)
//   SDBMNTBC  TBLNDX TEXT(10), TCHCOD LONG, TBLCOL SHORT, SQDCOD TEXT(10), SUBCOD TEXT(10)
//
// The sample school's timetable matches its staff: one TECH row per teacher
// of the staff register (codes 1, 2, 3, ... in register order), each with a
// week of lessons in timetable "1" (no class taught twice in one period) and
// a few stand-by periods ("-1/-1"), and a shorter timetable "2" of six
// periods a day.  Odd cases, as a school's file has them: the second
// teacher's name lacks the family name (the register does not know it until
// the name is corrected), the third's is padded with blanks, the last
// teacher's lessons stay in the timetable under a code TECH no longer has,
// and a late correction of the first teacher's week comes after timetable
// "2" (the same period twice; the later row counts).  The same seed gives
// the same file.
#pragma once

#include <QString>
#include <QStringList>

namespace zan::sample {

struct TimetableOptions {
    quint64 seed = 1;
    QStringList teachers;   // TchNam in TECH order (codes 1..n)
    QStringList classes;    // SQDNAM, codes 1..n
    QStringList subjects;   // SUBNAM, codes 1..n
    int lessonsMin = 18;    // lessons a week of each teacher in timetable "1"
    int lessonsMax = 24;
    int standBy = 2;        // stand-by periods of each teacher
    bool second = true;     // timetable "2" as well
    bool oddCases = true;   // the odd cases above
};

// The schema text (data/schema form, see zan::db::Database::buildFromSchema).
QString timetableSchemaSql();

// Writes the timetable database at `path` (replacing a file there).
// Throws SampleError.
void writeTimetableDatabase(const QString& path, const TimetableOptions& options);

// The options of a school's timetable from its ministry database: the
// teachers among the staff the register counts (malak 1 or 2), named by
// their four name parts; the school's classes ("<grade> <class>") and
// subjects.
TimetableOptions timetableOf(const QString& ministryDbPath, quint64 seed);

// Where the program looks for the timetable of a program folder by default.
QString defaultTimetablePath(const QString& programFolder);

}  // namespace zan::sample
