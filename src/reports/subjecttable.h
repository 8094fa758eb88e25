// Which subjects the report panel offers in each grade, and how each one is
// evaluated there (termKind), for both kinds of school.
//
// The panel's subject logic (enabling the subject options of a grade tab,
// setting termKind and with it the term and period boxes) reads these
// tables, and so do the checks of the evaluation decision tables, which must
// offer a row for every subject a grade enables and agree with its termKind.
// Subject options are numbered as the panel names them: Option3 .. Option21,
// without Option13 (a scope option, not a subject).
#pragma once

#include <array>

namespace zan::reports {

enum class SchoolKind { Ordinary, Adult };

// The eighteen subject options in the panel's order of numbers.
inline constexpr std::array<int, 18> kSubjectOptions = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                        14, 15, 16, 17, 18, 19, 20, 21};

inline constexpr bool isSubjectOption(int option)
{
    return option >= 3 && option <= 21 && option != 13;
}

// termKind values: how the chosen subject is evaluated and which boxes the
// panel shows for it.
enum TermKind : int {
    PerTerm = 1,          // Check1, Check2: the two terms
    PerTermWithBox3 = 4,  // as PerTerm, plus Check3 (memorization or appendix)
    WholeYear = 5,        // no boxes: one evaluation for both terms
    TwoPeriodsAndTerm = 7,// Check1, Check2: periods 1 and 2; Check4: the second term
    FourPeriods = 9,      // Check1, Check2, Check4, Check5: periods 1 to 4
};

// True when the subject option is enabled on the grade tab (grade 1..6) of
// a school of that kind.  Outside grades 1..6 (group forms) nothing is.
bool subjectEnabled(SchoolKind kind, int grade, int option);

// termKind of the subject option on panelMode 1..7 (7: group forms, always
// WholeYear); a subject the table does not list is WholeYear.
int subjectTermKind(SchoolKind kind, int panelMode, int option);

}  // namespace zan::reports
