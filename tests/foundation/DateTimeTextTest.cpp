// Date and time texts: weekdays worked out from the date, calendar limits, and the C locale
// as the fallback for a locale that is not installed.
#include "foundation/DateTimeText.h"

#include <gtest/gtest.h>

namespace
{
// Casts to the 16-bit fields without any check, so impossible dates such as month 13 reach the
// formatter. The largest year used, 30828, still fits.
SYSTEMTIME Date(int year, int month, int day)
{
    SYSTEMTIME time;
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    return time;
}

// Starts from a valid date, so an empty result can come only from the clock fields.
SYSTEMTIME Clock(int hour, int minute, int second)
{
    SYSTEMTIME time = Date(2024, 3, 5);
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    time.wSecond = static_cast<std::uint16_t>(second);
    return time;
}
} // namespace

TEST(DateTimeTextTest, FormatLongDateInTheCLocale)
{
    struct Case
    {
        int year, month, day;
        const char* text;
    };
    // 1601 and 30827 are the first and last years accepted, and the rows just outside them give an
    // empty text. 2100 is divisible by 100 but not by 400, so it has no February 29 and its March
    // 1 follows February 28.
    const Case cases[] = {
        {2024, 3, 5, "Tuesday, March 5, 2024"},
        {2024, 2, 29, "Thursday, February 29, 2024"},
        {2000, 12, 31, "Sunday, December 31, 2000"},
        {1601, 1, 1, "Monday, January 1, 1601"},
        {2100, 3, 1, "Monday, March 1, 2100"},
        {30827, 12, 31, "Friday, December 31, 30827"},
        // Days that do not exist, and years out of range.
        {2023, 2, 29, ""},
        {2100, 2, 29, ""},
        {2024, 13, 1, ""},
        {2024, 0, 1, ""},
        {2024, 4, 31, ""},
        {2024, 1, 0, ""},
        {1600, 12, 31, ""},
        {30828, 1, 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(FormatLongDate(Date(c.year, c.month, c.day), "C"), c.text);
    }
}

TEST(DateTimeTextTest, WeekdayFieldAndUnknownLocalesDoNotMatter)
{
    SYSTEMTIME time = Date(2024, 3, 5);
    // March 5, 2024 is a Tuesday, day 2 when counting from Sunday as 0. The wrong 6 must not turn
    // it into a Saturday.
    time.wDayOfWeek = 6;
    EXPECT_EQ(FormatLongDate(time, "C"), "Tuesday, March 5, 2024");
    EXPECT_EQ(FormatLongDate(time, "xx_NOWHERE.UTF-8"), "Tuesday, March 5, 2024");
    EXPECT_EQ(FormatLongDate(time, "C.UTF-8"), "Tuesday, March 5, 2024");
    // With no locale named, the wording may depend on the machine, so the test asks only for some
    // text.
    EXPECT_FALSE(FormatLongDate(time).IsEmpty());
}

TEST(DateTimeTextTest, FormatTimeInTheCLocale)
{
    struct Case
    {
        int hour, minute, second;
        const char* text;
    };
    // The highest accepted time is 23:59:59. Hour 24 and second 60 are refused, so neither
    // midnight as 24:00:00 nor a leap second can be formatted.
    const Case cases[] = {
        {14, 5, 9, "14:05:09"}, {0, 0, 0, "00:00:00"}, {23, 59, 59, "23:59:59"},
        {24, 0, 0, ""},         {12, 60, 0, ""},       {12, 0, 60, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
        EXPECT_EQ(FormatTime(Clock(c.hour, c.minute, c.second), "C"), c.text);
    }
    // The time needs no valid date.
    SYSTEMTIME noDate = Clock(8, 30, 0);
    // Month 0 makes FormatLongDate return an empty text, as the date cases show; FormatTime must
    // ignore it.
    noDate.wMonth = 0;
    EXPECT_EQ(FormatTime(noDate, "C"), "08:30:00");
}
