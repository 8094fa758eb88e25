// Pupils' ranks: the rank of every student of the school in a period of
// the ministry database, written into the rank field (position 18 of table
// NAME) of each class's student list, where the individual sheets and the
// first-ten filter of the individual sheets window read it.
//
// The periods are 1 and 2 (middle and end of the first term) and 3 (middle
// of the second term), whose ranks are the ministry's st_count1 rows of
// that month, and 4 (the year's end), whose ranks are the year ranks of
// st_student.  A rank is either within the grade (sortsaf1, trtib_saf) or
// within the class (sortfasl1, trtib_fasel).  For a student with several
// st_count1 rows of the period the last one in table order counts; a
// student without a ministry row gets 0, "no rank".
//
// Promises:
//  - Every student of every class list named is set: 0 first, then the
//    ministry's rank when there is one.
//  - The pass is all or nothing over the lists it writes: each list is
//    written as a copy beside it, and the copies take the lists' places
//    together (platform/win/fileset).  A list that cannot be written leaves
//    every list as it was; a pass stopped by a kill is finished or dropped
//    at the next start, so no list ever holds another period's ranks than
//    the others.
//  - A class list that does not exist is named in the result, not written;
//    the others still are.
#pragma once

#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zan::studentreports {

enum class RankScope {
    Grade,  // "الاوائل على الصف": trtib_saf, sortsaf1
    Class,  // "الاوائل على الفصل": trtib_fasel, sortfasl1
};

// The ministry's ranks of a period (1 .. 4) by student number, as stored
// (a Null rank stays Null).
QHash<QString, db::Value> readRanks(db::Database& ministry, int period, RankScope scope);

struct RanksWritten {
    QStringList missing;    // class lists not found, as named
    QStringList failed;     // "<list>: <reason>" of the list that could not be written: then no list was
    int students = 0;       // students written
    int ranked = 0;         // of them, with a rank above 0
};

// Writes the ranks into the rank field of every row of table NAME of each
// list file (names within `schoolFolder`, a Windows path text).
RanksWritten writeRanks(const QString& schoolFolder, const QStringList& listFiles,
                        const QHash<QString, db::Value>& ranks);

// The rank field: position 18 of table NAME (and of name1).
inline constexpr int kRankPosition = 18;

}  // namespace zan::studentreports
