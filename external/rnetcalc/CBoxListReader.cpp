// Reading the box list: line by line, every number in the C locale whatever the caller's.
#include "external/rnetcalc/CBoxListReader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace rnetcalc
{
namespace
{
/// The file's lines without their ends (LF or CR LF).
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // The views point into `text`, so the caller keeps that text alive while it uses them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // A closing line end adds no empty line: "2\nSOLID\n" gives two lines. Without one, `start`
    // ends one past the text's size and the test still stops the loop. Empty text gives no lines.
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// std::from_chars ignores the locale but takes neither leading blanks nor a plus sign, so both go
// first. The whole rest has to be consumed: "1.5 mm" stops after 1.5 and fails. It would accept
// "inf" and "nan", which the finite test refuses.
bool ParseDouble(std::string_view s, double& value)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// As ParseDouble, for whole numbers: "2.0" stops at the point and fails, and a number too large
// for long long comes back as an error code.
bool ParseInt(std::string_view s, long long& value)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// Takes the 0-based index into the lines and names the line from 1, as an editor counts.
std::string LineError(std::size_t line, const std::string& what)
{
    return "line " + std::to_string(line + 1) + ": " + what;
}
} // namespace

// `boxes` is emptied at once and filled only after the last check, so a failed read leaves it
// empty. `error` is written only on failure.
bool CBoxListReader::Read(std::string_view text, std::vector<TPackageBox>& boxes,
                          std::string& error)
{
    boxes.clear();
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty())
    {
        error = LineError(0, "the number of boxes is missing");
        return false;
    }
    long long count = 0;
    if (!ParseInt(lines[0], count) || count < 0)
    {
        error = LineError(0, "\"" + std::string(lines[0]) + "\" is no number of boxes");
        return false;
    }
    // The count is checked against the lines there are before anything is made for it.
    const long long available = static_cast<long long>(lines.size() - 1) / kLinesPerBox;
    // Past this test each lines[line] in the box loop exists, as a box takes exactly twelve lines.
    // Two boxes need 24 lines after the count; with 23, 23 / 12 gives 1 and the list is refused.
    if (count > available)
    {
        error = LineError(0, std::to_string(count) + " boxes announced, the lines that follow hold " +
                                 std::to_string(available));
        return false;
    }
    std::vector<TPackageBox> read;
    read.reserve(static_cast<std::size_t>(count));
    std::size_t line = 1;
    // Steps on only after a number was read, so its own error names the failing line, while range
    // checks made after it have to name `line - 1`.
    auto number = [&](double& value, const char* what)
    {
        if (ParseDouble(lines[line], value))
        {
            ++line;
            return true;
        }
        error = LineError(line, "\"" + std::string(lines[line]) + "\" is no " + what);
        return false;
    };
    for (long long b = 0; b < count; ++b)
    {
        if (Trim(lines[line]) != "SOLID")
        {
            error = LineError(line, "\"SOLID\" expected, found \"" + std::string(lines[line]) + "\"");
            return false;
        }
        ++line;
        TPackageBox box;
        long long kind = 0;
        if (!ParseInt(lines[line], kind) || kind < 0 || kind > 3)
        {
            error = LineError(line, "\"" + std::string(lines[line]) + "\" is no box kind (0-3)");
            return false;
        }
        box.kind = static_cast<int>(kind);
        ++line;
        for (double& c : box.corner)
            if (!number(c, "coordinate"))
                return false;
        for (double& s : box.size)
        {
            if (!number(s, "size"))
                return false;
            if (s < 0.0)
            {
                error = LineError(line - 1, "a size may not be negative");
                return false;
            }
        }
        for (double& k : box.conductivity)
        {
            if (!number(k, "conductivity"))
                return false;
            // Zero is refused here, though a size or a power share may be zero.
            if (!(k > 0.0))
            {
                error = LineError(line - 1, "a conductivity must be above 0");
                return false;
            }
        }
        if (!number(box.powerShare, "power share"))
            return false;
        if (box.powerShare < 0.0)
        {
            error = LineError(line - 1, "a power share may not be negative");
            return false;
        }
        read.push_back(box);
    }
    // Blank lines after the last box pass; any other text means that count and list disagree.
    for (; line < lines.size(); ++line)
        if (!Trim(lines[line]).empty())
        {
            error = LineError(line, "more lines than " + std::to_string(count) + " boxes hold");
            return false;
        }
    boxes = std::move(read);
    return true;
}

bool CBoxListReader::ReadFile(const std::string& path, std::vector<TPackageBox>& boxes,
                              std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "\"" + path + "\" cannot be opened";
        return false;
    }
    // The extra parentheses keep this from being read as a function declaration. `text` outlives
    // the call to Read, whose line views point into it.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        error = "\"" + path + "\" cannot be read";
        return false;
    }
    if (!Read(text, boxes, error))
    {
        error = "\"" + path + "\" " + error;
        return false;
    }
    return true;
}

} // namespace rnetcalc
