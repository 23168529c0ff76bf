// Date and time texts through the C library's locale data (strftime_l), converted to UTF-8
// when a locale keeps its names in another character set.
#include "foundation/DateTimeText.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace
{
/// A locale for time texts, freed on leaving the scope.
class CTimeLocale
{
public:
    explicit CTimeLocale(const char* name)
    {
        const int mask = LC_TIME_MASK | LC_CTYPE_MASK;
        m_locale = ::newlocale(mask, name ? name : "", static_cast<locale_t>(nullptr));
        if (!m_locale)
            m_locale = ::newlocale(mask, "C", static_cast<locale_t>(nullptr));
    }
    ~CTimeLocale()
    {
        if (m_locale)
            ::freelocale(m_locale);
    }
    CTimeLocale(const CTimeLocale&) = delete;
    CTimeLocale& operator=(const CTimeLocale&) = delete;
    locale_t Get() const { return m_locale; }

private:
    locale_t m_locale = static_cast<locale_t>(nullptr);
};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

/// 0 (Sunday) to 6 for a date of the Gregorian calendar.
int WeekDay(int year, int month, int day)
{
    // Days since 1970-01-01 (a Thursday), counting years from March.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const long days = static_cast<long>(era) * 146097 + dayOfEra - 719468;
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::tm ToTm(const SYSTEMTIME& time)
{
    std::tm tm = {};
    tm.tm_year = time.wYear - 1900;
    tm.tm_mon = time.wMonth - 1;
    tm.tm_mday = time.wDay;
    tm.tm_hour = time.wHour;
    tm.tm_min = time.wMinute;
    tm.tm_sec = time.wSecond;
    tm.tm_isdst = -1;
    return tm;
}

/// Whether the locale's short date names the month before the day.
bool MonthFirst(std::string_view format)
{
    for (size_t i = 0; i + 1 < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        size_t k = i + 1;
        while (k < format.size() && std::strchr("_-0^#EO", format[k]))
            ++k;
        if (k >= format.size())
            break;
        switch (format[k])
        {
        case 'd':
        case 'e':
            return false;
        case 'm':
        case 'b':
        case 'B':
        case 'h':
        case 'D':
            return true;
        default:
            break;
        }
        i = k;
    }
    return false;
}

/// Whether the day in the locale's short date is followed by a dot ("%d.%m.%Y").
bool DottedDay(std::string_view format)
{
    for (const char* day : {"%d.", "%e.", "%-d.", "%Od."})
    {
        if (format.find(day) != std::string_view::npos)
            return true;
    }
    return false;
}

/// The text in UTF-8: locales whose character set is another one are converted.
CString ToUtf8(const std::string& text, locale_t locale)
{
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    bool ascii = true;
    for (const char ch : text)
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    if (ascii || !codeset || std::strcmp(codeset, "UTF-8") == 0)
        return CString(text);
    iconv_t converter = ::iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return CString();
    std::string in = text;
    std::string out(text.size() * 4 + 4, '\0');
    char* from = in.data();
    size_t fromLeft = in.size();
    char* to = out.data();
    size_t toLeft = out.size();
    const size_t done = ::iconv(converter, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(converter);
    if (done == static_cast<size_t>(-1))
        return CString();
    out.resize(out.size() - toLeft);
    return CString(out);
}

CString Format(const SYSTEMTIME& time, const char* pattern, const CTimeLocale& locale)
{
    std::tm tm = ToTm(time);
    tm.tm_wday = WeekDay(time.wYear, time.wMonth, time.wDay);
    char text[256];
    const size_t length = ::strftime_l(text, sizeof text, pattern, &tm, locale.Get());
    return length ? ToUtf8(std::string(text, length), locale.Get()) : CString();
}
} // namespace

CString FormatLongDate(const SYSTEMTIME& time, const char* locale)
{
    if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 ||
        time.wDay < 1 || time.wDay > DaysInMonth(time.wYear, time.wMonth))
        return CString();
    const CTimeLocale names(locale);
    if (!names.Get())
        return CString();
    const std::string_view shortForm = ::nl_langinfo_l(D_FMT, names.Get());
    const char* pattern = MonthFirst(shortForm)  ? "%A, %B %-d, %Y"
                          : DottedDay(shortForm) ? "%A, %-d. %B %Y"
                                                 : "%A, %-d %B %Y";
    return Format(time, pattern, names);
}

CString FormatTime(const SYSTEMTIME& time, const char* locale)
{
    if (time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59)
        return CString();
    const CTimeLocale names(locale);
    if (!names.Get())
        return CString();
    // The time alone needs no valid date; any will do for strftime.
    SYSTEMTIME clock = time;
    clock.wYear = 2000;
    clock.wMonth = 1;
    clock.wDay = 1;
    return Format(clock, "%X", names);
}
