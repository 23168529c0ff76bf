// The solver's number and line formats, against the C library's own printf forms.
#include "grid/solverinput/SolverTextFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace
{
// Follows the current locale's decimal sign, so it serves as the reference only in the test that
// sets no CCommaLocale.
std::string Printf(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Sets a locale with a decimal comma for the test's lifetime, when the system has one.
class CCommaLocale
{
public:
    // A null name only asks for the current locale. The answer is copied because a later setlocale
    // call may overwrite the string it points to.
    CCommaLocale() : m_before(std::setlocale(LC_ALL, nullptr))
    {
        // The first name the system accepts wins. If none is accepted the locale stays as it was,
        // and the expectations still apply.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
            if (std::setlocale(LC_ALL, name))
                break;
    }
    ~CCommaLocale() { std::setlocale(LC_ALL, m_before.c_str()); }

private:
    std::string m_before;
};
} // namespace

TEST(SolverTextFormatTest, RealsMatchTheCLibraryFormInEveryRange)
{
    // Includes both zeros, exponents of three digits and values near the limits of a double.
    const double cases[] = {0.0,     -0.0,    1.0,        -2e-10,   -3e-11,  0.1,
                            1.0 / 3, 1234.5,  -987654321, 1e-100,   1.5e100, 6.02214076e23,
                            1e-308,  1.7e308, 0.5e-5,     99999.99, -1e-5};
    for (const double value : cases)
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatSolverReal(value), Printf("%17.9E", value));
    }
    EXPECT_EQ(FormatSolverReal(-2e-10), " -2.000000000E-10");
}

TEST(SolverTextFormatTest, LinesKeepTheirColumnsAndNoLocaleChangesThem)
{
    const CCommaLocale comma;
    EXPECT_EQ(FormatSolverReal(0.25), "  2.500000000E-01");
    EXPECT_EQ(FormatIntegerLine(12, "Number of Grid Block"),
              "      12               Number of Grid Block\n");
    // Ten characters do not fit the eight-column field: the number widens the line and is not cut.
    EXPECT_EQ(FormatIntegerLine(-123456789, "K"), "-123456789               K\n");
    EXPECT_EQ(FormatSolverInteger(7), "       7");
    EXPECT_EQ(FormatRealLine(300.0, "T_amb"), "  3.000000000E+02      T_amb\n");
    EXPECT_EQ(FormatFlagLine(true, "Radiation"), "       T               Radiation\n");
    EXPECT_EQ(FormatFlagLine(false, "Radiation"), "       F               Radiation\n");
}

TEST(SolverTextFormatTest, TimeIsTheCLocaleForm)
{
    const CCommaLocale comma;
    std::tm time{};
    // Years count from 1900 and months from 0, so 126 and 11 mean December 2026. The weekday is
    // set by hand, as nothing here derives it from the date.
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 3;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    time.tm_wday = 4;
    EXPECT_EQ(FormatSolverTime(time), "Thu Dec  3 09:05:07 2026");
}
