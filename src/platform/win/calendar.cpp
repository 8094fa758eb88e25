#include "platform/win/calendar.h"

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zan::win {

namespace {

CalendarKind& kindSetting()
{
    static CalendarKind kind = CalendarKind::Gregorian;
    return kind;
}

TodayHook& todayHook()
{
    static TodayHook hook;
    return hook;
}

KeyboardHook& keyboardHook()
{
    static KeyboardHook hook;
    return hook;
}

// Arabic (Saudi Arabia) on the desktops that let a program choose its
// keyboard; elsewhere the person keeps the keyboard they chose.
bool desktopArabicKeyboard()
{
#ifdef Q_OS_WIN
    HKL layout = LoadKeyboardLayoutW(L"00000401", KLF_ACTIVATE);
    return layout && ActivateKeyboardLayout(layout, KLF_ACTIVATE) != nullptr;
#else
    return false;
#endif
}

}  // namespace

CalendarKind calendarKind()
{
    return kindSetting();
}

void setCalendarKind(CalendarKind kind)
{
    kindSetting() = kind;
}

QCalendar::YearMonthDay hijriOf(const QDate& date)
{
    // The tabular calendar of the school computers counts its days from the
    // astronomical epoch, one day before Qt's civil one.
    static const QCalendar islamic(QCalendar::System::IslamicCivil);
    if (!date.isValid())
        return {};
    return islamic.partsFromDate(date.addDays(1));
}

QCalendar::YearMonthDay partsOf(const QDate& date)
{
    if (calendarKind() == CalendarKind::Hijri)
        return hijriOf(date);
    if (!date.isValid())
        return {};
    return {date.year(), date.month(), date.day()};
}

QCalendar::YearMonthDay today()
{
    const TodayHook& hook = todayHook();
    return partsOf(hook ? hook() : QDate::currentDate());
}

bool SetArabicInput()
{
    const KeyboardHook& hook = keyboardHook();
    const bool taken = hook ? hook() : desktopArabicKeyboard();
    setCalendarKind(CalendarKind::Hijri);
    return taken;
}

TodayHook setTodayHook(TodayHook hook)
{
    return std::exchange(todayHook(), std::move(hook));
}

KeyboardHook setKeyboardHook(KeyboardHook hook)
{
    return std::exchange(keyboardHook(), std::move(hook));
}

}  // namespace zan::win
