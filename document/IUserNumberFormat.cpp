// The user's number conventions: the registered answer, or the C conventions.
#include "document/IUserNumberFormat.h"

#include <climits>
#include <string>

namespace
{
class CCNumberFormat : public IUserNumberFormat
{
public:
    char GetDecimalSeparator() const override { return '.'; }
};
} // namespace

CString IUserNumberFormat::FormatInteger(std::int64_t value) const
{
    return GroupDigits(value, "", "");
}

template <> const IUserNumberFormat& TRegistry<const IUserNumberFormat>::Headless()
{
    static const CCNumberFormat conventions;
    return conventions;
}

char GetUserDecimalSeparator()
{
    return TRegistry<const IUserNumberFormat>::Get().GetDecimalSeparator();
}

CString GetUserListSeparator()
{
    // With a decimal comma, a comma between values would make "1,5" read as two values, hence the
    // semicolon.
    return GetUserDecimalSeparator() == ',' ? CString(";") : CString(",");
}

CString FormatUserInteger(std::int64_t value)
{
    return TRegistry<const IUserNumberFormat>::Get().FormatInteger(value);
}

CString GroupDigits(std::int64_t value, const char* separator, const char* grouping)
{
    // The magnitude as unsigned: the most negative value has no positive twin.
    const bool negative = value < 0;
    // Negating in unsigned arithmetic avoids signed overflow: -5 becomes 2^64 - 5, its complement
    // is 4, and adding 1 gives 5. The minimum value gives 2^63.
    std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits;
    // The test comes after the body so that 0 still yields one digit.
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    const std::string sep = separator ? separator : "";
    std::string out;
    if (sep.empty() || !grouping || !grouping[0])
        out = digits;
    else
    {
        // Walk from the right, cutting groups as the grouping bytes give them.
        std::size_t end = digits.size();
        const char* g = grouping;
        int size = static_cast<int>(*g);
        while (true)
        {
            // Equality ends the walk too, so a group that uses up the remaining digits gets no
            // leading separator: with groups of 3, 123 stays "123".
            if (size <= 0 || size == CHAR_MAX || static_cast<std::size_t>(size) >= end)
            {
                out.insert(0, digits.substr(0, end));
                break;
            }
            out.insert(0, sep + digits.substr(end - static_cast<std::size_t>(size),
                                              static_cast<std::size_t>(size)));
            end -= static_cast<std::size_t>(size);
            // `g` moves only onto a nonzero byte, so it never passes the terminator and the last
            // size repeats. Sizes 3 then 2 with a comma turn 1234567 into "12,34,567".
            if (g[1] != 0)
            {
                ++g;
                size = static_cast<int>(*g);
            }
        }
    }
    // The sign goes on after grouping so that it is not counted as a digit.
    if (negative)
        out.insert(out.begin(), '-');
    return CString(out.c_str());
}
