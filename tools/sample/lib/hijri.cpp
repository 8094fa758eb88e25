#include "hijri.h"

#include <cmath>

namespace zan::sample::detail {

namespace {

// Julian day number of the first day of the civil Hijri epoch (16 July 622).
constexpr qint64 Epoch = 1948440;

qint64 toJulianDay(int year, int month, int day)
{
    return day + qint64(std::ceil(29.5 * (month - 1))) + qint64(year - 1) * 354
         + qint64(std::floor((3.0 + 11.0 * year) / 30.0)) + Epoch - 1;
}

}  // namespace

HijriDay toHijri(const QDate& gregorian)
{
    const qint64 jd = gregorian.toJulianDay();
    HijriDay h;
    h.year = int(std::floor((30.0 * double(jd - Epoch) + 10646.0) / 10631.0));
    const double m = std::ceil(double(jd - (29 + toJulianDay(h.year, 1, 1))) / 29.5) + 1;
    h.month = int(m > 12 ? 12 : m);
    h.day = int(jd - toJulianDay(h.year, h.month, 1) + 1);
    return h;
}

}  // namespace zan::sample::detail
