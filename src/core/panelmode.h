// The report panel's layout, which the main window keeps for the panel and
// which the subject logic and the evaluation decision tables read: the
// continuous evaluation of one grade tab, or the group forms.
#pragma once

namespace zan {

enum class PanelMode : int {
    // Continuous evaluation on the tab of grade 1 .. 6.
    Grade1 = 1,
    Grade2,
    Grade3,
    Grade4,
    Grade5,
    Grade6,
    // The group forms, and the whole-school layout of a school with grades
    // above 6.
    GroupForms = 7,
};

// The continuous-evaluation mode of a grade tab's grade, 1 .. 6.
constexpr PanelMode gradeMode(int grade)
{
    return PanelMode(grade);
}

constexpr bool isGradeMode(PanelMode mode)
{
    return mode >= PanelMode::Grade1 && mode <= PanelMode::Grade6;
}

// The grade 1 .. 6 of a continuous-evaluation mode; 0 for the group forms.
constexpr int modeGrade(PanelMode mode)
{
    return isGradeMode(mode) ? int(mode) : 0;
}

}  // namespace zan
