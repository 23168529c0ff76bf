// Long date and time-of-day texts in a locale's words, for report headers and file notes.
#pragma once

#include "platform/CString.h"

#include <cstdint>

/// A calendar date and time of day, field by field, as the system clock hands them out.
struct SYSTEMTIME
{
    std::uint16_t wYear = 0;
    /// 1 (January) to 12.
    std::uint16_t wMonth = 0;
    /// 0 (Sunday) to 6; the texts work the weekday out from the date and ignore this.
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

/// The long form of the date with the locale's weekday and month names: day before month
/// ("Tuesday, 5 March 2024"; "Dienstag, 5. März 2024" where the short form writes "5.3."),
/// or month first where the locale's short date puts it first ("Tuesday, March 5, 2024", as
/// in the C locale). `locale` is a locale name ("de_DE.UTF-8"); null or empty means the
/// user's (the environment's); an unknown name falls back to the C locale. Empty for a date
/// that does not exist or lies outside the years 1601 to 30827.
CString FormatLongDate(const SYSTEMTIME& time, const char* locale = nullptr);

/// The time of day with seconds in the locale's form ("14:05:09" in the C locale, "02:05:09
/// PM" in en_US). Locale as for FormatLongDate; empty for a time that does not exist.
CString FormatTime(const SYSTEMTIME& time, const char* locale = nullptr);
