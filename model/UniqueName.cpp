// Making a taken name unique with a counted number.
#include "model/UniqueName.h"

#include "model/INameChecker.h"

#include <charconv>
#include <climits>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace
{
struct CNumberFormat
{
    std::string prefix;
    std::string suffix;
};

/// Splits a format of literal text around one "%d"; throws for any other form.
CNumberFormat ParseNumberFormat(const char* format)
{
    const std::string text = format ? format : "";
    const std::size_t at = text.find('%');
    if (at == std::string::npos || text.compare(at, 2, "%d") != 0 ||
        text.find('%', at + 2) != std::string::npos)
        throw std::invalid_argument("The number format \"" + text + "\" must be text with one %d.");
    return {text.substr(0, at), text.substr(at + 2)};
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

/// The byte offset where the last `count` UTF-8 characters of the text begin; npos when the
/// text has no more than `count` characters.
std::size_t TailStart(const std::string& text, int count)
{
    std::size_t pos = text.size();
    for (int i = 0; i < count; ++i)
    {
        if (pos == 0)
            return std::string::npos;
        --pos;
        while (pos > 0 && IsContinuationByte(text[pos]))
            --pos;
    }
    return pos == 0 ? std::string::npos : pos;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool MakeUniqueName(const INameChecker& checker, const char* name, CString& outName,
                    const char* numberFormat, int keptTail)
{
    const CNumberFormat format = ParseNumberFormat(numberFormat);
    // A copy: the caller may pass the same string as name and out name.
    const std::string original = name ? name : "";
    if (checker.IsUnique(original.c_str()))
    {
        outName = CString(original);
        return true;
    }

    std::string stem = original;
    std::string tail;
    if (keptTail > 0)
    {
        const std::size_t start = TailStart(original, keptTail);
        if (start != std::string::npos)
        {
            stem = original.substr(0, start);
            tail = original.substr(start);
        }
    }

    // From the end of the stem backwards, while the character after the prefix position is a
    // digit, look for the prefix: "-%d" finds the dash before the trailing digits, "%d" (no
    // prefix) stops at once on the last digit.
    const std::string& prefix = format.prefix;
    std::size_t found = std::string::npos;
    if (stem.size() > prefix.size())
    {
        for (std::size_t p = stem.size() - prefix.size() - 1;; --p)
        {
            if (!IsDigit(stem[p + prefix.size()]))
                break;
            if (stem.compare(p, prefix.size(), prefix) == 0)
            {
                found = p;
                break;
            }
            if (p == 0)
                break;
        }
    }

    std::string base = stem;
    long long number = 0;
    if (found != std::string::npos)
    {
        const char* first = stem.data() + found + prefix.size();
        const char* last = stem.data() + stem.size();
        long long value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last && value < INT_MAX)
        {
            number = value;
            base = stem.substr(0, found);
        }
    }

    for (int tries = 0; tries < kMaxUniqueNameTries && number < INT_MAX; ++tries)
    {
        ++number;
        const std::string candidate = base + prefix + std::to_string(number) + format.suffix + tail;
        if (checker.IsUnique(candidate.c_str()))
        {
            outName = CString(candidate);
            return false;
        }
    }
    throw std::runtime_error("No free name was found for \"" + original + "\".");
}
