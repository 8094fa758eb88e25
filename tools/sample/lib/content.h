// The words the sample is made of: Arabic names, places, code tables,
// subjects and skills of a Saudi boys' primary school.
#pragma once

#include <cstddef>

namespace zan::sample::detail {

template <typename T, std::size_t N>
constexpr int count(const T (&)[N]) { return int(N); }

extern const char* const kFirstNames[];       // boys' and men's first names
extern const int kFirstNameCount;
extern const char* const kFamilyNames[];
extern const int kFamilyNameCount;
extern const char* const kSchoolNames[];
extern const int kSchoolNameCount;
extern const char* const kCities[];           // places of birth and issue
extern const int kCityCount;
extern const char* const kUniversities[];
extern const int kUniversityCount;
extern const char* const kStreets[];
extern const int kStreetCount;
extern const char* const kGradeNames[];       // 1..12 at index 0..11
extern const char* const kClassNames[];       // 1..20 at index 0..19

struct Code {
    int code;
    const char* text;
};
struct CodeGroup {
    int group;
    const Code* codes;
    int count;
};
// The tarmeez groups, in the order they are written.
extern const CodeGroup kCodeGroups[];
extern const int kCodeGroupCount;

// Job codes (tarmeez 44) the sample gives its staff.
enum Job { Teacher = 1, EarlyGradesTeacher = 2, PeTeacher = 3, ArtTeacher = 4, Head = 5, SpecialNeedsTeacher = 6,
           Deputy = 7, Counsellor = 10, Clerk = 11, Janitor = 13, Guard = 14 };

struct Skill {
    const char* text;
    int section;  // tarmeez 91
};
struct Subject {
    int number;        // maddano / madnum
    const char* name;
    int firstGrade;    // taught from this grade on
    int lastGrade;
    int specialisation;  // tarmeez 27 of its teachers
    const Skill* skills;
    int skillCount;
};
extern const Subject kSubjects[];
extern const int kSubjectCount;

}  // namespace zan::sample::detail
