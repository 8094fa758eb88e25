// The report panel's subject logic as data: what the subject options are
// called in each grade, how the chosen subject is evaluated there (termKind)
// and which term and period boxes the panel shows for it, under which
// captions.
//
// The panel's procedures chek / cheklel (enable the subjects of a grade tab,
// see subjecttable.h) and ch / chlel (captions, termKind, boxes) apply what
// these functions answer; nothing here touches a widget, so the whole logic
// is checked as a table of cases.
//
// Grades are the panel's modes: 1..6 a grade tab, 7 the group forms, which
// take the captions of grade 6.
#pragma once

#include "reports/subjecttable.h"

#include <QString>

#include <array>
#include <optional>

namespace zan::reports {

// The caption a subject option is made with (Option3 .. Option21, not 13).
QString designCaption(int option);

// The caption ch (ordinary) or chlel (adult education) gives the option on
// panelMode 1..7; nullopt when the logic leaves the caption as it is (the
// design caption, or "الاجتماعيات" that an adult school's load gave Option19).
std::optional<QString> subjectCaption(SchoolKind kind, int panelMode, int option);

// The term and period boxes Check1 .. Check5 (index 1..5; [0] unused) and
// the note Label6, as the logic shows them for one termKind.
struct BoxDisplay {
    QString label6;
    std::array<bool, 6> shown{};
    // The caption of each box; nullopt where the box keeps the caption it has.
    std::array<std::optional<QString>, 6> caption{};
};
BoxDisplay boxDisplay(int termKind);

// All that ch / chlel decide for the chosen subject on a panelMode.
struct SubjectState {
    int termKind = WholeYear;
    QString check3Caption;  // "تحفيظ" or "ملحق"
    bool check3Ticked = true;
    BoxDisplay boxes;
};
SubjectState subjectState(SchoolKind kind, int panelMode, int chosenOption);

namespace subjecttexts {
QString bothTermsNote();   // " هذا التقويم يصلح للفصلين"
QString designNote();      // "هذا التقويم  موحد للفصلين", Label6 as made
QString term1();           // "الفصل الدراسي الاول"
QString term2();           // "الفصل الدراسي الثاني"
QString tahfeez();         // "تحفيظ"
QString appendix();        // "ملحق"
QString adultSocial();     // "الاجتماعيات"
}  // namespace subjecttexts

}  // namespace zan::reports
