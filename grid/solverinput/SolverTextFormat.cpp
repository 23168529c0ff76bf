// The solver's number formats, built with std::to_chars so that no locale takes part.
#include "grid/solverinput/SolverTextFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
// Text already as wide as the field comes back whole, so an oversized number pushes the rest of
// its line to the right and loses no digits.
std::string PadLeft(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

// Eight columns and these fifteen spaces put the key after 23 characters, the same place as in a
// real line (17 + 6).
constexpr std::string_view kKeyGap = "               ";
} // namespace

std::string FormatSolverReal(double value)
{
    std::string text;
    // NaN is told apart by its sign bit because a comparison with zero is false for it. Both
    // special cases are spelled here since std::to_chars would give them in lower case.
    if (std::isnan(value))
        text = std::signbit(value) ? "-NAN" : "NAN";
    else if (std::isinf(value))
        text = value < 0.0 ? "-INF" : "INF";
    else
    {
        char buffer[64];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 9);
        text.assign(buffer, result.ptr);
        // std::to_chars writes a small e: 0.5 gives "5.000000000e-01", which becomes
        // "5.000000000E-01" and then gets two leading spaces.
        std::ranges::transform(text, text.begin(),
                               [](char c) { return c == 'e' ? 'E' : c; });
    }
    return PadLeft(std::move(text), 17);
}

std::string FormatSolverInteger(long long value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return PadLeft(std::string(buffer, result.ptr), 8);
}

std::string FormatIntegerLine(long long value, std::string_view key)
{
    std::string line = FormatSolverInteger(value);
    line += kKeyGap;
    line += key;
    line += '\n';
    return line;
}

std::string FormatRealLine(double value, std::string_view key)
{
    std::string line = FormatSolverReal(value);
    line += "      ";
    line += key;
    line += '\n';
    return line;
}

std::string FormatFlagLine(bool value, std::string_view key)
{
    std::string line = PadLeft(value ? "T" : "F", 8);
    line += kKeyGap;
    line += key;
    line += '\n';
    return line;
}

std::string FormatSolverTime(const std::tm& time)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // The weekday is printed from tm_wday as given, not worked out from the date, so the caller
    // must pass a completely filled tm.
    out << std::put_time(&time, "%c");
    return out.str();
}
