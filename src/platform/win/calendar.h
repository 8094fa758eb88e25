// The program's calendar and the keyboard's language: what the absence
// registers and the contact-data window switch when they open.
//
// Dates the ministry system stores are Hijri texts and never pass through
// here.  What does is "today" and any date the program itself turns into
// day, month and year: these follow one application-wide setting, Gregorian
// when the program starts.  SetArabicInput turns it to Hijri for the rest of
// the run, as the windows that work on Hijri dates expect, and asks the
// keyboard for Arabic input.  Nothing turns either back.
//
// The Hijri calendar is the tabular one the school computers used: Qt's
// civil Islamic calendar read one day later (1 January 2000 is 25/9/1420,
// 1 January 2001 is 6/10/1421, 28 July 2016 is 23/10/1437).
//
// Promises:
//  - Every date function of the program (today(), partsOf()) reads the one
//    setting; there is no second Hijri conversion in the program.
//  - Asking for Arabic input never fails: where the desktop offers no way to
//    choose the keyboard, nothing happens.
//  - Tests may fix "today" (setTodayHook) and see the keyboard requests
//    (setKeyboardHook); App::reset() puts the calendar back to Gregorian.
#pragma once

#include <QCalendar>
#include <QDate>

#include <functional>

namespace zan::win {

enum class CalendarKind { Gregorian, Hijri };

// The calendar of the program's date functions.
CalendarKind calendarKind();
void setCalendarKind(CalendarKind kind);

// Day, month and year of a date in the Hijri calendar.
QCalendar::YearMonthDay hijriOf(const QDate& date);
// Day, month and year of a date in the program's calendar.
QCalendar::YearMonthDay partsOf(const QDate& date);
// Today's date in the program's calendar.
QCalendar::YearMonthDay today();

// Arabic keyboard input for the rest of the run, and the Hijri calendar for
// the program's date functions.  Returns whether the desktop took the
// keyboard request (false where it offers no way; nothing else happens then).
bool SetArabicInput();

// The civil date the clock gives; a test fixes it with a hook (empty: the clock).
using TodayHook = std::function<QDate()>;
TodayHook setTodayHook(TodayHook hook);

// The request for Arabic keyboard input (true: the desktop took it).  The
// default asks the window system where it has a way; a test records instead.
using KeyboardHook = std::function<bool()>;
KeyboardHook setKeyboardHook(KeyboardHook hook);

}  // namespace zan::win
