// Text helpers of the Gerber reader.
#include "exchange/artwork/gerber/GerberText.h"

#include <clipper.hpp>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace Gerber
{
namespace
{
// Splits, formats and converts short texts. The two split functions share one template that serves
// a list and a vector alike, and the FormatString overloads all end in Format, which measures its
// result before writing it. The number readers raise no error on bad text: LeadingNumber falls
// back to 0 and DigitsToInt stops at the first character that is no digit. ToUnits throws instead.
template <typename Container>
void SplitInto(const std::string& text, char delimiter, Container& out)
{
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter))
        out.push_back(piece);
}

template <typename... Args> std::string Format(const char* format, Args... args)
{
    // The first call writes nothing and returns the length without the terminating null. For "%d"
    // and 42 that is 2, so the buffer gets 3 characters and is cut back to 2 at the end.
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length < 0)
        throw std::runtime_error("Error during formatting.");
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
} // namespace

void SplitString(const std::string& text, char delimiter, std::list<std::string>& out)
{
    SplitInto(text, delimiter, out);
}

void SplitStringToVector(const std::string& text, char delimiter, std::vector<std::string>& out)
{
    SplitInto(text, delimiter, out);
}

std::string FormatString(const char* format, double value)
{
    return Format(format, value);
}

std::string FormatString(const char* format, double first, double second)
{
    return Format(format, first, second);
}

std::string FormatString(const char* format, double value, int count)
{
    return Format(format, value, count);
}

std::string FormatString(const char* format, int value)
{
    return Format(format, value);
}

std::string FormatString(const char* format, int value, const std::string& text)
{
    return Format(format, value, text.c_str());
}

std::string FormatString(const char* format, const std::string& text)
{
    return Format(format, text.c_str());
}

double LeadingNumber(const std::string& text)
{
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    bool digits = false;
    bool point = false;
    for (; end < text.size(); ++end)
    {
        const char c = text[end];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0.0;
    // Only the scanned part reaches strtod, which would otherwise accept exponents too: "1e3"
    // gives 1, not 1000.
    return std::strtod(text.substr(0, end).c_str(), nullptr);
}

int ToUnits(double value)
{
    // The comparison is negated so that NaN, for which it is false, throws too. Whatever passes
    // fits an int, so the cast is defined.
    if (!(std::fabs(value) <= kCoordinateLimit))
        throw ClipperLib::clipperException("Coordinate outside allowed range");
    return static_cast<int>(value);
}

int DigitsToInt(const std::string& digits)
{
    long long value = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the multiplication starts from at most INT_MAX and cannot
        // overflow a long long.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}
} // namespace Gerber
