// Reading the school's grade and class names from the ministry tables
// st_sofoof and st_fosool into a GradeClassNames table.  The main window
// fills the shared table with it at load; windows that keep a table of their
// own (the list export) fill theirs the same way.
#pragma once

#include "core/schooldata.h"

#include <functional>

namespace zan {
namespace db { class Recordset; }

// Receives one Arabic line for each name that cannot be kept.
using NameProblem = std::function<void(const QString&)>;

// Walks st_sofoof in table order: a grade with classes (fsolcount not 0) gets
// its trimmed safname, one without classes an empty name.  Database errors
// are thrown to the caller.
void readGradeNames(db::Recordset& sofoof, GradeClassNames& names, const NameProblem& problem = {});

// Walks st_fosool in table order and stores each trimmed faslname at
// (alsaf, mosalsalf), whatever its grade's class count.  Returns whether
// some class belongs to grades 7 to 12.
bool readClassNames(db::Recordset& fosool, GradeClassNames& names, const NameProblem& problem = {});

}  // namespace zan
