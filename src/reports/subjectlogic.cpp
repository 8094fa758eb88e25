#include "reports/subjectlogic.h"

namespace zan::studentreports {

namespace subjecttexts {
QString bothTermsNote()
{
    return QStringLiteral(" هذا التقويم يصلح للفصلين");
}
QString designNote()
{
    return QStringLiteral("هذا التقويم  موحد للفصلين");
}
QString term1()
{
    return QStringLiteral("الفصل الدراسي الاول");
}
QString term2()
{
    return QStringLiteral("الفصل الدراسي الثاني");
}
QString tahfeez()
{
    return QStringLiteral("تحفيظ");
}
QString appendix()
{
    return QStringLiteral("ملحق");
}
}  // namespace subjecttexts

namespace {

// One line per subject option: enabled on grade tabs 1..6 ('x') and the
// termKind on grades 1..6, first for ordinary schools, then for
// adult-education schools; last the caption the option is made with.
struct SubjectLine {
    int option;
    const char* ordinaryEnabled;
    std::array<int, 6> ordinaryTermKind;
    const char* adultEnabled;
    std::array<int, 6> adultTermKind;
    const char* design;
};

constexpr SubjectLine kSubjects[] = {
    //       ordinary 123456                          adult 123456
    {3,  "xxxxxx", {4, 4, 4, 4, 4, 4}, "xxxxxx", {5, 5, 5, 5, 5, 5}, "قراّن كريم"},
    {4,  "xxxxxx", {1, 5, 1, 1, 1, 1}, "xxxxx-", {1, 1, 7, 5, 5, 5}, "الفقه والسلوك"},
    {5,  "xxxxxx", {5, 5, 1, 1, 1, 1}, "xxxxx-", {5, 5, 5, 5, 5, 5}, "توحيد"},
    {6,  "---xxx", {5, 5, 5, 4, 4, 4}, "--xxxx", {5, 5, 1, 5, 5, 5}, "تجويد"},
    {7,  "--xxxx", {5, 5, 1, 5, 1, 1}, "xxxxxx", {1, 5, 5, 5, 5, 5}, "القراءة "},
    {8,  "xxxxxx", {1, 1, 1, 1, 1, 1}, "-xxxx-", {5, 1, 1, 5, 5, 5}, "علوم"},
    {9,  "xxxxxx", {1, 1, 1, 1, 1, 1}, "xxxxx-", {1, 1, 1, 5, 5, 5}, "رياضيات"},
    {10, "xxxxxx", {5, 5, 5, 5, 5, 5}, "-xxxxx", {5, 5, 5, 5, 5, 5}, "خط"},
    {11, "xxxxxx", {1, 5, 5, 5, 1, 5}, "-xxxx-", {5, 5, 5, 5, 5, 5}, "املاء"},
    {12, "xxxxxx", {5, 5, 5, 5, 5, 5}, "xxxxxx", {5, 5, 5, 5, 5, 5}, "تعبير"},
    {14, "xxxxxx", {1, 1, 5, 1, 1, 1}, "---xx-", {5, 5, 5, 5, 5, 5}, "التربية الفنيه"},
    {15, "xxxxxx", {4, 4, 4, 1, 1, 1}, "---xxx", {5, 5, 5, 5, 5, 5}, " التربية البدنيه"},
    {16, "xx-xxx", {5, 5, 5, 5, 5, 1}, "-xxxx-", {5, 1, 9, 5, 5, 5}, "قواعد"},
    {17, "---x-x", {5, 5, 5, 5, 5, 1}, "-xxxx-", {5, 5, 5, 5, 5, 5}, "وطنية"},
    {18, "---xxx", {5, 5, 5, 1, 1, 1}, "---xx-", {5, 5, 5, 5, 5, 5}, "تاريخ"},
    {19, "---x-x", {5, 5, 5, 5, 5, 1}, "-xxxx-", {5, 1, 1, 5, 5, 5}, "جغرافيا"},
    {20, "-----x", {5, 5, 5, 5, 5, 1}, "-----x", {5, 5, 5, 5, 5, 5}, "انجليزي"},
    {21, "---xxx", {5, 5, 5, 1, 1, 1}, "xxx-x-", {5, 1, 1, 5, 5, 5}, "حديث"},
};

const SubjectLine* lineOf(int option)
{
    for (const SubjectLine& line : kSubjects)
        if (line.option == option)
            return &line;
    return nullptr;
}

// What an ordinary school's subjects are called on grade tabs 1..5 and on
// grade 6, which the group forms share.  Options not listed keep their
// design captions.  The grade-5 caption of Option7 ends in two blanks.
struct CaptionLine {
    int option;
    std::array<const char*, 6> grade;
};

constexpr CaptionLine kOrdinaryCaptions[] = {
    {4, {"الفقه والسلوك", "الفقه والسلوك", "الفقه والسلوك", "فقه", "فقه", "فقه"}},
    {7,
     {"قراءة", "قراءة", "قراءة", "لغتي مهارات الوظائف النحوية",
      "لغتي مهارات الوظائف النحوية و الاصناف والاساليب اللغوية  ", "قراءة"}},
    {10,
     {"لغتي مهارات الاستماع", "لغتي مهارات الاستماع", "خط", "لغتي مهارات الاستماع", "لغتي مهارات الاستماع", "خط"}},
    {11, {"لغتي مهارات الكتابة", "لغتي مهارات الكتابة", "املاء", "لغتي مهارات الكتابة", "لغتي مهارات الكتابة", "املاء"}},
    {12, {"لغتي مهارات القراءة", "لغتي مهارات القراءة", "تعبير", "لغتي مهارات القراءة", "لغتي مهارات القراءة", "تعبير"}},
    {16, {"لغتي مهارات التحدث", "لغتي مهارات التحدث", "قواعد", "لغتي مهارات التحدث", "لغتي مهارات التحدث", "قواعد"}},
    {17, {"وطنية", "وطنية", "وطنية", "لغتي مهارات الاصناف اللغوية", "وطنية", "وطنية"}},
    {18, {"تاريخ", "تاريخ", "تاريخ", "التربية الاجتماعية والوطنية", "التربية الاجتماعية والوطنية", "تاريخ"}},
    {19, {"جغرافيا", "جغرافيا", "جغرافيا", "لغتي مهارات الاساليب اللغوية", "جغرافيا", "جغرافيا"}},
    {21, {"حديث", "حديث", "حديث", "الحديث والسيرة", "الحديث والسيرة", "حديث"}},
};

// An adult-education school renames Option4 only: "فقه" on tabs 1..4,
// "الفقه والسلوك" on 5, 6 and the group forms.
constexpr CaptionLine kAdultCaptions[] = {
    {4, {"فقه", "فقه", "فقه", "فقه", "الفقه والسلوك", "الفقه والسلوك"}},
};

// The boxes of each termKind.  Check1 and Check2 read the two terms unless
// the line names periods; Check3 and Check4 were hidden before the display.
struct BoxLine {
    int termKind;
    bool wholeYear;               // Label6 carries the note
    std::array<bool, 6> shown;    // [1..5]
    std::array<const char*, 6> caption;  // [1..5]; null: as set before
};

constexpr BoxLine kBoxes[] = {
    {PerTerm, false, {false, true, true, false, false, false}, {}},
    {PerTermWithBox3, false, {false, true, true, true, false, false}, {}},
    {WholeYear, true, {false, false, false, false, false, false}, {}},
    {TwoPeriodsAndTerm,
     false,
     {false, true, true, false, true, false},
     {nullptr, "الفصل الاول فترة 1", "الفصل الاول فترة 2", nullptr, "الفصل الدراسي الثاني", nullptr}},
    {FourPeriods,
     false,
     {false, true, true, false, true, true},
     {nullptr, "الفصل الاول فترة 1", "الفصل الاول فترة 2", nullptr, "الفصل الثاني فترة 3", "الفصل الثاني فترة 4"}},
};

}  // namespace

bool subjectEnabled(SchoolKind kind, int grade, int option)
{
    const SubjectLine* line = lineOf(option);
    if (!line || grade < 1 || grade > 6)
        return false;
    const char* enabled = kind == SchoolKind::Adult ? line->adultEnabled : line->ordinaryEnabled;
    return enabled[grade - 1] == 'x';
}

int subjectTermKind(SchoolKind kind, PanelMode mode, int option)
{
    const SubjectLine* line = lineOf(option);
    if (!line || !isGradeMode(mode))
        return WholeYear;
    return (kind == SchoolKind::Adult ? line->adultTermKind : line->ordinaryTermKind)[modeGrade(mode) - 1];
}

QString designCaption(int option)
{
    const SubjectLine* line = lineOf(option);
    return line ? QString::fromUtf8(line->design) : QString();
}

std::optional<QString> subjectCaption(SchoolKind kind, PanelMode mode, int option)
{
    // The group forms take the captions of grade 6.
    const int column = (isGradeMode(mode) ? modeGrade(mode) : 6) - 1;
    auto find = [&](const auto& table) -> std::optional<QString> {
        for (const CaptionLine& line : table)
            if (line.option == option)
                return QString::fromUtf8(line.grade[column]);
        return std::nullopt;
    };
    return kind == SchoolKind::Adult ? find(kAdultCaptions) : find(kOrdinaryCaptions);
}

BoxDisplay boxDisplay(int termKind)
{
    BoxDisplay d;
    // Check1 and Check2 get the term captions before the display; a termKind
    // the tables never give shows no boxes.
    d.caption[1] = subjecttexts::term1();
    d.caption[2] = subjecttexts::term2();
    d.label6 = subjecttexts::bothTermsNote();
    for (const BoxLine& line : kBoxes) {
        if (line.termKind != termKind)
            continue;
        d.label6 = line.wholeYear ? subjecttexts::bothTermsNote() : QString();
        d.shown = line.shown;
        for (int box = 1; box <= 5; ++box)
            if (line.caption[box])
                d.caption[box] = QString::fromUtf8(line.caption[box]);
    }
    return d;
}

SubjectState subjectState(SchoolKind kind, PanelMode mode, int chosenOption)
{
    SubjectState s;
    const bool memorization = chosenOption == 3 || chosenOption == 6;
    s.check3Caption = memorization ? subjecttexts::tahfeez() : subjecttexts::appendix();
    s.check3Ticked = !memorization;
    s.termKind = subjectTermKind(kind, mode, chosenOption);
    s.boxes = boxDisplay(s.termKind);
    return s;
}

}  // namespace zan::studentreports
