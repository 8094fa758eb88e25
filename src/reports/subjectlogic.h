// The report panel's subject logic as data: which subjects the panel offers
// on each grade tab, what they are called there, how the chosen subject is
// evaluated (termKind) and which term and period boxes the panel shows for
// it, under which captions; for both kinds of school.
//
// The panel's procedures chek / cheklel (enable the subjects of a grade tab)
// and ch / chlel (captions, termKind, boxes) apply what these functions
// answer, and the evaluation decision tables must offer a row for every
// subject a grade enables and agree with its termKind.  Nothing here touches
// a widget, so the whole logic is checked as a table of cases.
//
// Subject options are numbered as the panel names them: Option3 .. Option21,
// without Option13 (a scope option, not a subject).  The panel's modes are
// a grade tab 1..6 or the group forms, which take the captions of grade 6.
#pragma once

#include "core/panelmode.h"

#include <QString>

#include <array>
#include <optional>

namespace zan::studentreports {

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

// termKind of the subject option on a panel mode (the group forms: always
// WholeYear); a subject the table does not list is WholeYear.
int subjectTermKind(SchoolKind kind, PanelMode mode, int option);

// The caption a subject option is made with (Option3 .. Option21, not 13).
QString designCaption(int option);

// The caption ch (ordinary) or chlel (adult education) gives the option on
// a panel mode; nullopt when the logic leaves the caption as it is (the
// design caption, or "الاجتماعيات" that an adult school's load gave Option19).
std::optional<QString> subjectCaption(SchoolKind kind, PanelMode mode, int option);

// The term and period boxes Check1 .. Check5 (index 1..5; [0] unused) and
// the note Label6, as the logic shows them for one termKind.
struct BoxDisplay {
    QString label6;
    std::array<bool, 6> shown{};
    // The caption of each box; nullopt where the box keeps the caption it has.
    std::array<std::optional<QString>, 6> caption{};
};
BoxDisplay boxDisplay(int termKind);

// All that ch / chlel decide for the chosen subject on a panel mode.
struct SubjectState {
    int termKind = WholeYear;
    QString check3Caption;  // "تحفيظ" or "ملحق"
    bool check3Ticked = true;
    BoxDisplay boxes;
};
SubjectState subjectState(SchoolKind kind, PanelMode mode, int chosenOption);

namespace subjecttexts {
QString bothTermsNote();   // " هذا التقويم يصلح للفصلين"
QString designNote();      // "هذا التقويم  موحد للفصلين", Label6 as made
QString term1();           // "الفصل الدراسي الاول"
QString term2();           // "الفصل الدراسي الثاني"
QString tahfeez();         // "تحفيظ"
QString appendix();        // "ملحق"
}  // namespace subjecttexts

}  // namespace zan::studentreports
