// The walk of the decision tables: which sheets a press prints.
#include "reports/evaltable.h"

namespace zan::studentreports {

// Picks the folder by position, grade - 1, in the list for the school kind. Adult grade 2 gives
// "ltow" and ordinary grade 4 gives "for". A grade outside 1..3 (adult) or 1..6 (ordinary) gives
// an empty string.
QString gradeFolder(SchoolKind kind, int grade)
{
    static const char* const ordinary[] = {"one", "tow", "three", "for", "fif", "six"};
    static const char* const adult[] = {"lone", "ltow", "lthree"};
    if (kind == SchoolKind::Adult)
        return grade >= 1 && grade <= 3 ? QString::fromLatin1(adult[grade - 1]) : QString();
    return grade >= 1 && grade <= 6 ? QString::fromLatin1(ordinary[grade - 1]) : QString();
}

// A cell that is not Print, or has no file, gives an empty SheetName. A file with a backslash is
// split at the first one, so "bdnea\\tb123" gives folder "bdnea" and name "tb123". Otherwise the
// folder comes from the cell's own grade, so "one_olom1" on ordinary grade 1 gives {"one",
// "one_olom1"}.
SheetName sheetOf(const Cell& cell)
{
    if (cell.act != Act::Print || !cell.file)
        return {};
    const QString file = QString::fromUtf8(cell.file);
    const qsizetype cut = file.indexOf(QLatin1Char('\\'));
    if (cut >= 0)
        return {file.left(cut), file.mid(cut + 1)};
    return {gradeFolder(cell.school, cell.grade), file};
}

namespace {

bool branchHolds(Branch branch, const PanelState& s)
{
    switch (branch) {
    case Branch::Any:
        return true;
    case Branch::With3:
        return s.check[3].ticked;
    case Branch::Without3:
        return !s.check[3].ticked;
    }
    // Reached only for a value outside the enum.
    return false;
}

// The Tick conditions look at the tick alone, while the Shown conditions also need the box to be
// visible. Year holds if box 3 is shown and ticked, or if termKind equals WholeYear.
bool conditionHolds(Cond cond, const PanelState& s)
{
    const auto shownAndTicked = [&](int box) { return s.check[box].shown && s.check[box].ticked; };
    switch (cond) {
    case Cond::Always:
        return true;
    case Cond::Tick1:
        return s.check[1].ticked;
    case Cond::Tick2:
        return s.check[2].ticked;
    case Cond::Tick3:
        return s.check[3].ticked;
    case Cond::Shown1:
        return shownAndTicked(1);
    case Cond::Shown2:
        return shownAndTicked(2);
    case Cond::Shown4:
        return shownAndTicked(4);
    case Cond::Shown5:
        return shownAndTicked(5);
    case Cond::Year:
        return shownAndTicked(3) || s.termKind == WholeYear;
    }
    return false;
}

}  // namespace

// A cell is tried only when its school, the mode of its grade and its subject option all match the
// panel. Matching cells are taken in table order. A holding TahfeezOnly cell throws away the
// sheets gathered so far and returns at once, so no later cell is tried.
Decision decide(const PanelState& s)
{
    Decision d;
    for (const Cell& cell : decisionTable()) {
        if (cell.school != s.school || gradeMode(cell.grade) != s.panelMode || cell.option != s.subject)
            continue;
        if (!branchHolds(cell.branch, s) || !conditionHolds(cell.cond, s))
            continue;
        switch (cell.act) {
        case Act::Print:
            d.sheets << sheetOf(cell);
            break;
        case Act::NoSheet:
            ++d.noSheetCells;
            break;
        case Act::TahfeezOnly:
            d.tahfeezOnly = true;
            d.sheets.clear();
            return d;
        }
    }
    return d;
}

}  // namespace zan::studentreports
