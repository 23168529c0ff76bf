// Text of the solver's input files as the modeller writes them, and a check that a damaged
// file is refused at the line of its fault: shared by the readers' tests.
#pragma once

#include "external/solver/input/CSolverInputError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace solver
{
namespace testing_text
{

inline std::string Integer(long long value, const std::string& key)
{
    char text[64];
    std::snprintf(text, sizeof text, "%8lld               ", value);
    return text + key + "\n";
}
inline std::string Real(double value, const std::string& key)
{
    char text[64];
    std::snprintf(text, sizeof text, "%17.9E      ", value);
    return text + key + "\n";
}
inline std::string Flag(bool value, const std::string& key)
{
    return std::string(7, ' ') + (value ? "T" : "F") + "               " + key + "\n";
}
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

inline std::string CrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

inline std::string Replace(std::string text, const std::string& key, const std::string& line)
{
    const auto at = text.find(key);
    const auto begin = text.rfind('\n', at) + 1;
    const auto end = text.find('\n', at);
    return text.replace(begin, end - begin, line);
}

inline int LineOf(const std::string& text, const std::string& key)
{
    const auto at = text.find(key);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

struct TDamage
{
    std::string name;
    std::string text;
    int line; ///< where the fault is reported
};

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
        EXPECT_EQ(error.ConsoleLine().rfind(file + "(" + std::to_string(damage.line) + "): ", 0),
                  0u);
    }
}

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

inline std::string Block(int number, const std::vector<double>& x, const std::vector<double>& y,
                  const std::vector<double>& z)
{
    return Integer(number, "Number of Grid Block") + "# Grid {X:" + std::to_string(x.size()) +
           ", Y:" + std::to_string(y.size()) + ", Z:" + std::to_string(z.size()) + "}\n" +
           Axis('X', x) + Axis('Y', y) + Axis('Z', z);
}

} // namespace testing_text
} // namespace solver
