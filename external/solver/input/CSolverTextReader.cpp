// Reading the solver's line format.
#include "external/solver/input/CSolverTextReader.h"
#include "external/solver/input/CSolverInputError.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace solver
{
namespace
{

// Cuts an input file into lines and hands them out through one cursor, m_next. NextKeyed splits a
// line at its first blank, NextValue checks the key, and the typed readers convert the value. The
// cursor is the index of the next line and also the 1-based number of the last one read, so a Fail
// straight after a read names that line. Trim gives an empty view for text of blanks and tabs
// alone.
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

CSolverTextReader::CSolverTextReader(std::string name, std::string_view text)
    : m_name(std::move(name))
{
    std::size_t start = 0;
    // A final line end opens no further line, but empty lines in between are kept so that the
    // numbers match the file: "a\n\nb\n" gives "a", "" and "b".
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_lines.emplace_back(line);
        start = end + 1;
    }
}

std::string CSolverTextReader::ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CSolverInputError(path, 0, "cannot open the file");
    std::ostringstream text;
    // An empty file sets the fail bit of text, not the bad bit of in, so it yields an empty string
    // and no fault.
    text << in.rdbuf();
    if (in.bad())
        throw CSolverInputError(path, 0, "cannot read the file");
    return text.str();
}

void CSolverTextReader::Fail(const std::string& what) const
{
    throw CSolverInputError(m_name, LineNumber(), what);
}

void CSolverTextReader::FailAt(int line, const std::string& what) const
{
    throw CSolverInputError(m_name, line, what);
}

std::string_view CSolverTextReader::NextLine()
{
    if (AtEnd())
    {
        m_next = m_lines.size() + 1; // the line after the last
        Fail("the file ends early");
    }
    return m_lines[m_next++];
}

void CSolverTextReader::SkipComments()
{
    while (!AtEnd() && !m_lines[m_next].empty() && m_lines[m_next][0] == '#')
        ++m_next;
}

std::pair<std::string, std::string> CSolverTextReader::NextKeyed()
{
    const std::string_view line = Trim(NextLine());
    const auto blank = line.find_first_of(" \t");
    // A line of one word is all value and has an empty key.
    if (blank == std::string_view::npos)
        return {std::string(line), {}};
    // Only the first run of blanks splits, so a key may hold blanks itself: "50  Max Iters" gives
    // "50" and "Max Iters".
    return {std::string(line.substr(0, blank)), std::string(Trim(line.substr(blank)))};
}

bool CSolverTextReader::ParseInteger(std::string_view text, long long& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must fill the whole text. from_chars skips no blanks and takes no plus sign, so
    // "12x", " 12" and "+12" fail, as does a number too large for the type.
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool CSolverTextReader::ParseReal(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", hence the isfinite test.
    return result.ec == std::errc() && result.ptr == end && !text.empty() && std::isfinite(value);
}

std::string CSolverTextReader::NextValue(std::string_view key)
{
    auto [value, found] = NextKeyed();
    if (found != key)
        Fail("expected \"" + std::string(key) + "\", found \"" + found + "\"");
    // A structured binding is not moved implicitly on return.
    return std::move(value);
}

long long CSolverTextReader::ReadInteger(std::string_view key)
{
    const std::string value = NextValue(key);
    long long number = 0;
    if (!ParseInteger(value, number))
        Fail("\"" + value + "\" is not a whole number");
    return number;
}

double CSolverTextReader::ReadReal(std::string_view key)
{
    const std::string value = NextValue(key);
    double number = 0.0;
    if (!ParseReal(value, number))
        Fail("\"" + value + "\" is not a number");
    return number;
}

bool CSolverTextReader::ReadFlag(std::string_view key)
{
    const std::string value = NextValue(key);
    if (value != "T" && value != "F")
        Fail("\"" + value + "\" is not T or F");
    return value == "T";
}

TSolverTable CSolverTextReader::ReadTable(std::string_view countKey, long long maxPoints)
{
    const long long count = ReadInteger(countKey);
    // A point takes two lines, so a count of 3 needs 6 lines left. Checking this before the
    // reserve keeps a wrong count from asking for memory the file cannot fill.
    if (count < 0 || count > maxPoints || static_cast<unsigned long long>(count) * 2 > Remaining())
        Fail("the table count " + std::to_string(count) + " does not fit the file");
    TSolverTable points;
    points.reserve(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i)
    {
        double pair[2] = {0.0, 0.0};
        for (double& number : pair)
        {
            const auto [value, label] = NextKeyed();
            // Both lines of a point carry its index, from 0 up. The colon belongs to the match, so
            // "#1:" does not accept "#10:".
            if (label.rfind("#" + std::to_string(i) + ":", 0) != 0)
                Fail("expected point " + std::to_string(i) + " of the table");
            if (!ParseReal(value, number))
                Fail("\"" + value + "\" is not a number");
        }
        points.emplace_back(pair[0], pair[1]);
    }
    return points;
}

} // namespace solver
