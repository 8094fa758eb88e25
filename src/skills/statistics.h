// The work tables of the two reports on skills not mastered in a term and
// period, which the skill entry window prints through the main window's
// report control:
//  - the skill statistics of the whole school: table varnel of the work
//    database irshad\tolvik.mdb, one row per skill of every subject of every
//    grade with the number of its non-mastered marks, printed by
//    irshad\123.rpt;
//  - the remedial-methods form of one class and subject: table varnel1, one
//    row per student and skill not mastered, printed by irshad\1234.rpt.
// The window asks its questions and runs the reports; this file reads the
// ministry database and fills the tables.
//
// Both tables are written by position (the names the program relies on are
// those of positions 1 to 4 and 8 of varnel and 8 of varnel1):
//   varnel:  0 subject name, 1 mharanumbers skill number, 2 studentnumbers
//            count, 3 madahnumber subject number, 4 safe grade number,
//            5 skill description, 6 term, 7 period, 8 must basic flag;
//   varnel1: 0 subject name, 1 skill number, 2 zero, 3 subject number,
//            4 grade number, 5 skill description, 6 term, 7 period, 8 must
//            basic flag, 9 student name, 10 "<grade>/<class>";
// and for the reports to print, varnel 9 the grade's name, varnel 10 and
// varnel1 11 "أساسية" for a basic skill (empty otherwise).
//
// Promises:
//  - Values are bound parameters; nothing typed reaches the SQL text.
//  - A fill is one transaction on the work database: it empties its table
//    and writes every row of the new print, or it fails and leaves the rows
//    of the last print as they were.
//  - The statistics count each non-mastered mark of the term and period
//    once: under the grade of the first st_student row (table order) that
//    has the mark's student number, on the first varnel row of that grade,
//    subject and skill number.  A mark whose student is not in st_student,
//    or whose skill has no row in mad_mhar, is counted nowhere.  One grouped
//    query gives this, not one student lookup per mark.
//  - "Basic skills only" keeps the rows whose basic flag is 1; a skill
//    without a flag is not basic.
#pragma once

#include "platform/db/db.h"

#include <QList>
#include <QString>

#include <functional>

namespace zan::skills {

class MharatTable;

// The work database and the report files, under the program folder.
inline const QString WorkDatabaseFile = QStringLiteral("irshad\\tolvik.mdb");
inline const QString StatisticsReportFile = QStringLiteral("irshad\\123.rpt");
inline const QString RemedialReportFile = QStringLiteral("irshad\\1234.rpt");
inline const QString StatisticsTable = QStringLiteral("varnel");
inline const QString RemedialTable = QStringLiteral("varnel1");

// ---------------------------------------------------------------- statistics

struct StatisticsRequest {
    int term = 1;
    int period = 1;
    bool basicOnly = false;
    // The name of a grade number, for the headings; none: left empty.
    std::function<QString(int grade)> gradeName;
    // Told as the work goes on: `done` of `total`, the subjects of
    // mw_mawaddata walked and then the marks counted.
    std::function<void(int done, int total)> progress;
};

// Empties varnel and fills it with the skills of mad_mhar of every subject
// of mw_mawaddata (in that table's order, the skills of a subject in their
// table's order) that have non-mastered marks, each with its count; with
// basicOnly, only the basic ones.  The rows are those the per-mark walk
// leaves after dropping the skills nobody failed.  Returns the number of
// rows.  Database errors (zan::db::Error) pass to the caller; varnel then
// keeps the last print's rows.
int fillStatistics(zan::db::Database& ministry, zan::db::Database& work, const StatisticsRequest& request);

// ---------------------------------------------------------------- remedial methods

// A student of the class list: the name as listed and the student number
// found for it (NoStudent when none was).
struct RemedialStudent {
    QString name;
    QString number;
};

struct RemedialRequest {
    QString subjectName;
    double subject = 0;
    int grade = 0;
    int term = 1;
    int period = 1;
    QString classLabel;  // the grade box's text, "/", the class box's text
    bool basicOnly = false;
    QList<RemedialStudent> students;  // in list order
};

// What the reports print for a basic flag: "أساسية" for 1, else nothing.
QString basicText(const zan::db::Value& must);

// Whether a class of a grade (cls 0: any class of the grade) has a student
// with a non-mastered mark in the subject, term and period.
bool classHasNotMastered(zan::db::Database& ministry, double subject, int term, int period, int grade, int cls);

// Empties varnel1 and fills it: for each student in order, one row per
// non-mastered mark of the subject, term and period, by skill number, with
// the description and basic flag of `skills`; with basicOnly, only the basic
// skills stay.  Returns the number of rows kept.  Database errors pass to
// the caller; varnel1 then keeps the last print's rows.
int fillRemedial(zan::db::Database& ministry, zan::db::Database& work, const RemedialRequest& request,
                 const MharatTable& skills);

}  // namespace zan::skills
