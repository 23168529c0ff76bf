// Reading a table pasted as text.
#include "dialogs/properties/PastedTable.h"

#include <charconv>
#include <cmath>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

/// A field as " %lg" reads it: blanks, then a number; what follows is ignored. A value that
/// is not finite does not count.
bool ScanLeadingNumber(std::string_view field, double& value)
{
    std::size_t i = 0;
    while (i < field.size() && IsBlank(field[i]))
        ++i;
    // std::from_chars takes a minus sign but no plus, so "+2.5" needs its sign skipped.
    if (i < field.size() && field[i] == '+')
        ++i;
    const char* first = field.data() + i;
    const char* last = field.data() + field.size();
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed);
    // std::from_chars also accepts "inf" and "nan", hence the finite test. On failure the value is
    // left untouched.
    if (error != std::errc() || end == first || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool EndsField(char c)
{
    return c == '\r' || c == '\n' || c == '\t';
}
} // namespace

std::vector<TPastedPoint> ParsePastedTable(std::string_view text)
{
    std::vector<TPastedPoint> points;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t end = at;
        while (end < text.size() && !EndsField(text[end]))
            ++end;
        // Without a tab the second field stays empty, which does not scan, so valid[1] remains
        // false.
        std::string_view fields[2] = {text.substr(at, end - at), {}};
        if (end < text.size() && text[end] == '\t')
        {
            const std::size_t start = end + 1;
            end = start;
            while (end < text.size() && !EndsField(text[end]))
                ++end;
            fields[1] = text.substr(start, end - start);
        }
        // The search starts at the end of the last field read, so further fields and a carriage
        // return are skipped: "1\t2\t9\r\n3" gives (1, 2) and then a line holding only 3. A blank
        // line still yields a point with both fields invalid, while an empty text yields no
        // points.
        const std::size_t lineEnd = text.find('\n', end);
        at = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;

        TPastedPoint point;
        for (int j = 0; j < 2; ++j)
            point.valid[j] = ScanLeadingNumber(fields[j], point.fields[j]);
        points.push_back(point);
    }
    return points;
}
