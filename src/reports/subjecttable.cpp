/*
 * Answers from one constant table whether a subject option is offered on a grade tab and how it is
 * evaluated there, for ordinary schools and for adult-education schools. Both public functions
 * find the option's row through lineOf, then index that row by grade or panel mode minus one. An
 * option without a row, or a grade or mode outside 1..6, gives false or WholeYear.
 */
#include "reports/subjecttable.h"

namespace zan::reports {

namespace {

// One line per subject option: enabled on grade tabs 1..6 ('x') and the
// termKind on grades 1..6, first for ordinary schools, then for
// adult-education schools.
struct SubjectLine {
    int option;
    // Six characters, one for each grade tab 1..6; only 'x' enables the option, and any other
    // character disables it.
    const char* ordinaryEnabled;
    std::array<int, 6> ordinaryTermKind;
    const char* adultEnabled;
    std::array<int, 6> adultTermKind;
};

// Example: row 6 on an ordinary school, "---xxx" with {5,5,5,4,4,4}, is offered on grades 4..6 and
// evaluated as PerTermWithBox3 there.
constexpr SubjectLine kSubjects[] = {
    //       ordinary 123456                          adult 123456
    {3,  "xxxxxx", {4, 4, 4, 4, 4, 4}, "xxxxxx", {5, 5, 5, 5, 5, 5}},
    {4,  "xxxxxx", {1, 5, 1, 1, 1, 1}, "xxxxx-", {1, 1, 7, 5, 5, 5}},
    {5,  "xxxxxx", {5, 5, 1, 1, 1, 1}, "xxxxx-", {5, 5, 5, 5, 5, 5}},
    {6,  "---xxx", {5, 5, 5, 4, 4, 4}, "--xxxx", {5, 5, 1, 5, 5, 5}},
    {7,  "--xxxx", {5, 5, 1, 5, 1, 1}, "xxxxxx", {1, 5, 5, 5, 5, 5}},
    {8,  "xxxxxx", {1, 1, 1, 1, 1, 1}, "-xxxx-", {5, 1, 1, 5, 5, 5}},
    {9,  "xxxxxx", {1, 1, 1, 1, 1, 1}, "xxxxx-", {1, 1, 1, 5, 5, 5}},
    {10, "xxxxxx", {5, 5, 5, 5, 5, 5}, "-xxxxx", {5, 5, 5, 5, 5, 5}},
    {11, "xxxxxx", {1, 5, 5, 5, 1, 5}, "-xxxx-", {5, 5, 5, 5, 5, 5}},
    {12, "xxxxxx", {5, 5, 5, 5, 5, 5}, "xxxxxx", {5, 5, 5, 5, 5, 5}},
    {14, "xxxxxx", {1, 1, 5, 1, 1, 1}, "---xx-", {5, 5, 5, 5, 5, 5}},
    {15, "xxxxxx", {4, 4, 4, 1, 1, 1}, "---xxx", {5, 5, 5, 5, 5, 5}},
    {16, "xx-xxx", {5, 5, 5, 5, 5, 1}, "-xxxx-", {5, 1, 9, 5, 5, 5}},
    {17, "---x-x", {5, 5, 5, 5, 5, 1}, "-xxxx-", {5, 5, 5, 5, 5, 5}},
    {18, "---xxx", {5, 5, 5, 1, 1, 1}, "---xx-", {5, 5, 5, 5, 5, 5}},
    {19, "---x-x", {5, 5, 5, 5, 5, 1}, "-xxxx-", {5, 1, 1, 5, 5, 5}},
    {20, "-----x", {5, 5, 5, 5, 5, 1}, "-----x", {5, 5, 5, 5, 5, 5}},
    {21, "---xxx", {5, 5, 5, 1, 1, 1}, "xxx-x-", {5, 1, 1, 5, 5, 5}},
};

// Linear search over eighteen rows; returns a pointer into the static table, which lasts for the
// whole run, or nullptr for 13 and any other number that is not listed.
const SubjectLine* lineOf(int option)
{
    for (const SubjectLine& line : kSubjects)
        if (line.option == option)
            return &line;
    return nullptr;
}

}  // namespace

bool subjectEnabled(SchoolKind kind, int grade, int option)
{
    const SubjectLine* line = lineOf(option);
    if (!line || grade < 1 || grade > 6)
        return false;
    const char* enabled = kind == SchoolKind::Adult ? line->adultEnabled : line->ordinaryEnabled;
    // Example: Option16 on an adult school, grade 3: "-xxxx-"[2] is 'x', so the option is enabled.
    return enabled[grade - 1] == 'x';
}

int subjectTermKind(SchoolKind kind, int panelMode, int option)
{
    const SubjectLine* line = lineOf(option);
    // The group forms (mode 7) and any other mode outside 1..6 take this branch.
    if (!line || panelMode < 1 || panelMode > 6)
        return WholeYear;
    // Example: Option16 on an adult school, mode 3: adultTermKind[2] is 9, which is FourPeriods.
    return (kind == SchoolKind::Adult ? line->adultTermKind : line->ordinaryTermKind)[panelMode - 1];
}

}  // namespace zan::reports
