// Text of the solver's input files as the modeller writes them, and a check that a damaged
// file is refused at the line of its fault: shared by the readers' tests.
#pragma once

#include "external/solver/input/CElementsFileReader.h"
#include "external/solver/input/CSolverInputError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace solver
{
namespace testing_text
{

// Right-aligns the number in eight columns; a longer one widens the line and is not cut. The key
// is appended outside the buffer, so its length does not matter.
inline std::string Integer(long long value, const std::string& key)
{
    char text[64];
    std::snprintf(text, sizeof text, "%8lld               ", value);
    return text + key + "\n";
}
// Nine decimals keep ten significant digits: 0.5 becomes 5.000000000E-01, but a value such as 1/3
// does not come back as exactly the same double.
inline std::string Real(double value, const std::string& key)
{
    char text[64];
    std::snprintf(text, sizeof text, "%17.9E      ", value);
    return text + key + "\n";
}
// Seven spaces put the letter in the eighth column, where Integer() has its last digit.
inline std::string Flag(bool value, const std::string& key)
{
    return std::string(7, ' ') + (value ? "T" : "F") + "               " + key + "\n";
}
// A count line, then two lines for each point, numbered from 0: two points make five lines.
// Without points just the count of 0 is written.
inline std::string Table(const std::string& name, const std::string& argument,
                  const std::vector<std::pair<double, double>>& points)
{
    std::string text = Integer(static_cast<long long>(points.size()), name + ".numPoints");
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        text += Real(points[i].first, "#" + std::to_string(i) + ": " + name + "." + argument);
        text += Real(points[i].second, "#" + std::to_string(i) + ": " + name + ".Value");
    }
    return text;
}

inline const std::string kHeader = "# Project: \"/p/box.hcc\"\n# OnGoSave: \"\"\n# Version: 21.0; now\n";

// Puts a CR before each LF without looking for one already there, so it is meant for text with
// plain line ends. The number of lines stays the same, and LineOf() gives the same answer before
// and after.
inline std::string CrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

/// A line of Integer(), Real() or Flag() without its line end, for Replace().
inline std::string LineText(std::string line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// Exchanges the whole line on which the key first occurs, but not its line end, so the new line
// must come without one. For the first line rfind finds nothing and the + 1 wraps around to 0. The
// key has to occur: otherwise whatever follows the last line end is replaced.
inline std::string Replace(std::string text, const std::string& key, const std::string& line)
{
    const auto at = text.find(key);
    const auto begin = text.rfind('\n', at) + 1;
    const auto end = text.find('\n', at);
    return text.replace(begin, end - begin, line);
}

// Counts from 1, by the line ends before the key's first occurrence. The key must occur in the
// text, as its position is used unchecked.
inline int LineOf(const std::string& text, const std::string& key)
{
    const auto at = text.find(key);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// One damaged input: the name labels a failure, and the text is the complete file, not just the
// changed line.
struct TDamage
{
    std::string name;
    std::string text;
    int line; ///< where the fault is reported
};

// Passes only if reading throws CSolverInputError with the right file and line. Other exceptions
// are not caught here and fail the calling test.
inline void ExpectRefused(const std::function<void(const std::string&)>& read, const TDamage& damage,
                   const std::string& file)
{
    SCOPED_TRACE(damage.name);
    try
    {
        read(damage.text);
        ADD_FAILURE() << "read without complaint";
    }
    catch (const CSolverInputError& error)
    {
        EXPECT_EQ(error.File(), file);
        EXPECT_EQ(error.Line(), damage.line) << error.ConsoleLine();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix such as "name(12): " and leaves the message after it open.
        EXPECT_EQ(error.ConsoleLine().rfind(file + "(" + std::to_string(damage.line) + "): ", 0),
                  0u);
    }
}

// The count written is that of the cells, one less than the lines: three lines give 2.
inline std::string Axis(char letter, const std::vector<double>& lines)
{
    std::string text = std::string("#-") + letter + std::string(21, '-') + "\n";
    char count[32];
    std::snprintf(count, sizeof count, "%8d\n", static_cast<int>(lines.size()) - 1);
    text += count;
    for (double line : lines)
    {
        char value[32];
        std::snprintf(value, sizeof value, "%17.9E\n", line);
        text += value;
    }
    return text;
}

// The comment line gives the numbers of grid lines, while Axis() writes the numbers of cells below
// it.
inline std::string Block(int number, const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<double>& z)
{
    return Integer(number, "Number of Grid Block") + "# Grid {X:" + std::to_string(x.size()) +
           ", Y:" + std::to_string(y.size()) + ", Z:" + std::to_string(z.size()) + "}\n" +
           Axis('X', x) + Axis('Y', y) + Axis('Z', z);
}

// The elements file's pieces.

inline std::string Range(long long first, long long second, const std::string& comment)
{
    // Two columns of eight with nothing between them: a second number of eight digits would run
    // into the first.
    char text[64];
    std::snprintf(text, sizeof text, "%8lld%8lld       ", first, second);
    return text + comment + "\n";
}

// The number is padded to three digits, so 7 becomes 007.
inline std::string Heading(int number)
{
    char text[64];
    std::snprintf(text, sizeof text, "#\n#-%03d-------------------------\n#\n", number);
    return text;
}

// Writes every key of the reader's own list, in its order, with 0 for those not in the map. A
// misspelt key in the map is silently left out.
inline std::string BlockHead(int number, const std::map<std::string, int>& counts)
{
    std::string text = "BEGINGB\n" + Integer(number, "Number of Grid Block");
    for (const char* key : CElementsFileReader::kCountKeys)
    {
        const auto found = counts.find(key);
        text += Integer(found == counts.end() ? 0 : found->second, key);
    }
    return text;
}

/// An element record: heading, kind, serial number, path, link id, the three range lines and
/// the property lines.
inline std::string Record(int number, const std::string& kind, const std::string& path, int id,
                          const std::string& ranges, const std::string& properties)
{
    // The serial number is the record's number plus 100, so a reader that mistakes one for the
    // other is noticed.
    return Heading(number) + kind + "\n" + std::to_string(100 + number) + "\n" + path + "\n" +
           std::to_string(id) + "\n" + ranges + properties;
}

inline std::string Cells(int x0, int x1, int y0, int y1, int z0, int z1)
{
    return Range(x0, x1, "iBeg, iEnd") + Range(y0, y1, "jBeg, jEnd") + Range(z0, z1, "kBeg, kEnd");
}

/// A plate's ranges: normal axis (0 X) and grid line, then the two other axes in their order.
inline std::string PlateCells(int normal, int line, int a0, int a1, int b0, int b1)
{
    const char* const names[3] = {"iCell", "jCell", "kCell"};
    const char* const ranges[3] = {"iBeg, iEnd", "jBeg, jEnd", "kBeg, kEnd"};
    return Range(normal + 1, line, std::string("nNorm, ") + names[normal]) +
           Range(a0, a1, ranges[(normal + 1) % 3]) + Range(b0, b1, ranges[(normal + 2) % 3]);
}

} // namespace testing_text
} // namespace solver
