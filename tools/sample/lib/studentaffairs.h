// What the sample adds for the student-affairs windows, on top of a school's
// generated rows (see generator.cpp, which calls it last).
#pragma once

#include <QtGlobal>

namespace zan::sample {

class FixtureDb;

// A first-term week the ministry system never finished dating (its end
// month missing), and the residence permits of the non-Saudi students as a
// school finds them: most ran out years ago, some run for years yet, some
// parts stored with a leading zero ("07"), a few permits without an expiry
// date or with its year alone.  Deterministic for a seed and a school.
void addStudentAffairs(FixtureDb& db, quint64 seed, int stream);

}  // namespace zan::sample
