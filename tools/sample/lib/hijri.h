// The tabular (civil) Hijri calendar, enough to date the sample's school
// weeks and absences.  The ministry system stores such dates as three texts.
#pragma once

#include <QDate>

namespace zan::sample::detail {

struct HijriDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

HijriDay toHijri(const QDate& gregorian);

}  // namespace zan::sample::detail
