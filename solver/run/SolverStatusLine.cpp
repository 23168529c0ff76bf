// The status line of the solver's console output.
#include "solver/run/SolverStatusLine.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace
{
constexpr char kCtrlZ = 26;

bool IsTerminator(char c)
{
    return c == '\r' || c == '\n' || c == kCtrlZ;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
} // namespace

// Searches backwards, so only the end of the text is examined. For "step 9\r\n Done \r\n" it skips
// the last two terminators, cuts out " Done " and returns "Done".
std::string FindSolverStatusLine(std::string_view tail)
{
    std::size_t end = tail.size();
    while (end > 0)
    {
        // The last line before `end`: back over its terminators, then to its start.
        while (end > 0 && IsTerminator(tail[end - 1]))
            --end;
        std::size_t begin = end;
        while (begin > 0 && !IsTerminator(tail[begin - 1]))
            --begin;
        std::string_view line = tail.substr(begin, end - begin);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && IsBlank(line.back()))
            line.remove_suffix(1);
        if (!line.empty())
            return std::string(line);
        // The line held only blanks, so the search goes on with the text before it.
        end = begin;
    }
    return {};
}

bool ReadSolverStatusLine(const std::string& path, std::string& line)
{
    line.clear();
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    // The file was opened at its end, so the position is its size.
    const std::streamoff size = file.tellg();
    if (size < 0)
        return false;
    const std::streamoff count =
        std::min<std::streamoff>(size, static_cast<std::streamoff>(kSolverStatusTailBytes));
    std::vector<char> tail(static_cast<std::size_t>(count));
    // A file of 5000 bytes is read from 3976 on, a shorter one from its start.
    file.seekg(size - count);
    // An empty file is no failure: nothing is read, and the line stays empty with true returned.
    if (count > 0 && !file.read(tail.data(), count))
        return false;
    line = FindSolverStatusLine(std::string_view(tail.data(), tail.size()));
    return true;
}
