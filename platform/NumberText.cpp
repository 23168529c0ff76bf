// Locale-free number parsing and formatting. Doubles go through strtod_l with a C locale
// object (correct rounding, subnormals), after our own check of the decimal syntax so that
// the C library never gets to accept hex, "nan" or "inf"; integers use std::from_chars.
#include "platform/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace
{
// Converts numbers to and from text independently of the process locale, apart from
// FormatGroupedInteger, which groups digits by the locale it is given. The parsers trim blanks,
// check the syntax themselves and then let the library convert, accepting the result only when the
// whole text was used. ParseDouble checks through IsDecimalNumber, while the integer parsers share
// ParseInteger and differ in type and in whether a minus sign is allowed. Failure is an empty
// optional, so zero remains an ordinary result.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

size_t SkipDigits(std::string_view text, size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

/// True when the whole of `text` is [sign] (digits [. [digits]] | . digits) [e [sign] digits].
bool IsDecimalNumber(std::string_view text)
{
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const size_t intStart = pos;
    pos = SkipDigits(text, pos);
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // a lone sign fail.
    size_t mantissaDigits = pos - intStart;
    if (pos < text.size() && text[pos] == '.')
    {
        const size_t fracStart = ++pos;
        pos = SkipDigits(text, pos);
        mantissaDigits += pos - fracStart;
    }
    if (mantissaDigits == 0)
        return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        const size_t expStart = pos;
        pos = SkipDigits(text, pos);
        // An exponent mark needs digits: "1e" and "1e+" are refused here, where strtod would read
        // the 1 and stop before the "e".
        if (pos == expStart)
            return false;
    }
    return pos == text.size();
}

locale_t CLocale()
{
    // Created once at first use and kept for the life of the process, so callers must not free it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

template <typename T> std::optional<T> ParseInteger(std::string_view text, bool allowMinus)
{
    text = TrimBlanks(text);
    // One sign at most, then digits only: from_chars alone would take "+-5" after our '+'.
    size_t digitsStart = 0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        // Refused by its sign and not by its value, so "-0" fails for unsigned types too.
        if (text.front() == '-' && !allowMinus)
            return std::nullopt;
        digitsStart = 1;
    }
    // Also catches empty text and a lone sign; the size test must come first, as it guards the
    // index and the front() call below.
    if (text.size() == digitsStart || !IsDigit(text[digitsStart]))
        return std::nullopt;
    // from_chars understands a minus sign but not a plus, so the plus is dropped and the minus
    // left in place.
    if (text.front() == '+')
        text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for T sets the error; "12a" converts without one but stops at the "a",
    // which the end pointer shows.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> ParseDouble(std::string_view text)
{
    text = TrimBlanks(text);
    if (!IsDecimalNumber(text))
        return std::nullopt;
    // strtod_l reads up to a null character, which a string_view need not have, hence the copy.
    const std::string terminated(text);
    char* end = nullptr;
    // The library sets errno on a range error but does not clear it on success, so an older ERANGE
    // would be mistaken for one from this call.
    errno = 0;
    const double value = strtod_l(terminated.c_str(), &end, CLocale());
    if (end != terminated.c_str() + terminated.size())
        return std::nullopt;
    // ERANGE can also report a value too small, which is accepted: "1e-400" gives 0, while "1e309"
    // gives infinity and is refused.
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text)
{
    return ParseInteger<int>(text, true);
}

std::optional<long long> ParseLongLong(std::string_view text)
{
    return ParseInteger<long long>(text, true);
}

std::optional<unsigned int> ParseUnsigned(std::string_view text)
{
    return ParseInteger<unsigned int>(text, false);
}

CString FormatDouble(double value)
{
    // Shortest round-trip form of a double never exceeds 24 characters.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return CString();
    // to_chars writes no terminating null, so the length comes from the end pointer.
    return CString(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

CString FormatGroupedInteger(long long value, const std::locale& locale)
{
    std::ostringstream text;
    // The stream would otherwise use the global locale; the grouping is taken from the one set
    // here, so it must be set before the value is written.
    text.imbue(locale);
    text << value;
    return CString(text.str().c_str());
}

std::locale UserDefaultLocale()
{
    try
    {
        // The empty name asks for the locale set in the environment; the constructor throws when
        // that one is not installed.
        return std::locale("");
    }
    catch (const std::runtime_error&)
    {
        return std::locale::classic();
    }
}
