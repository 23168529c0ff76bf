// CBoardDescription: reading the board description, line by line, in the C locale.
#include "external/tarrow/CBoardDescription.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
// No board needs more: a count beyond it is a damaged file, not a reason to allocate.
constexpr long kMaxItems = 1000000;

/// The fields of one line, split at tabs (blanks around them allowed).
bool ParseNumbers(std::string_view line, std::vector<double>& out)
{
    // Refilled from scratch on each call, so the caller can check the field count by the size
    // alone; after a false return it may hold the fields before the bad one.
    out.clear();
    std::size_t pos = 0;
    // The test is <= so that the field after a last tab is seen too. "1\t2\t" has size 4: the
    // third pass starts at 4, finds an empty field and refuses the line, as it does an empty line.
    while (pos <= line.size())
    {
        std::size_t end = line.find('\t', pos);
        if (end == std::string_view::npos)
            end = line.size();
        std::string_view field = line.substr(pos, end - pos);
        while (!field.empty() && (field.front() == ' '))
            field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' '))
            field.remove_suffix(1);
        // from_chars takes a minus sign but not a plus, so the plus is dropped here.
        if (!field.empty() && field.front() == '+')
            field.remove_prefix(1);
        double value = 0.0;
        // The whole field must be used up, so "1.5mm" is refused at the "m"; "inf" and "nan" do
        // parse and are refused by isfinite.
        const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.empty() || ec != std::errc() || ptr != field.data() + field.size() ||
            !std::isfinite(value))
            return false;
        out.push_back(value);
        pos = end + 1;
    }
    return true;
}

/// A header's count, whole and in range.
bool ToCount(double value, long& count)
{
    // The range is tested before the cast, which is undefined for a double that does not fit a
    // long. 3.0 passes, 3.5 and -1.0 do not.
    if (value < 0.0 || value > kMaxItems || value != std::floor(value))
        return false;
    count = static_cast<long>(value);
    return true;
}
} // namespace

// Returns false in every case, so a caller can record the reason and leave in one statement.
bool CBoardDescription::Fail(int line, const char* why)
{
    m_error = "line " + std::to_string(line) + ": " + why;
    return false;
}

bool CBoardDescription::Parse(std::string_view text)
{
    m_loops.clear();
    m_holes.clear();
    m_error.clear();
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    // Blank lines at the end are the last line break's.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();

    std::vector<double> v;
    std::size_t at = 0;
    // Reads the line at `at` into the shared `v`, overwriting the last one's numbers, and steps on
    // only when it succeeds. So a failure reports at + 1, while after a success `at` is itself the
    // 1-based number of the line just read.
    auto next = [&](std::size_t fields, const char* what) -> bool {
        if (at >= lines.size())
            return Fail(static_cast<int>(at + 1), what);
        if (!ParseNumbers(lines[at], v) || v.size() != fields)
            return Fail(static_cast<int>(at + 1), what);
        ++at;
        return true;
    };
    if (!next(1, "the holes precision is not one number"))
        return false;
    m_holesPrecision = v[0];
    if (!next(1, "the thickness is not one number"))
        return false;
    m_thickness = v[0];
    if (!(m_thickness > 0.0))
        return Fail(2, "the thickness is not positive");

    bool holesRead = false;
    while (at < lines.size())
    {
        if (!next(2, "a loop header is not two numbers"))
            return false;
        const int headerLine = static_cast<int>(at);
        long count = 0;
        if (!ToCount(v[1], count))
            return Fail(headerLine, "the count is not a whole number in range");
        if (static_cast<std::size_t>(count) > lines.size() - at)
            return Fail(headerLine, "the count is larger than the lines that follow");
        // The holes block comes last and once: a second header of -1 is refused here as well.
        if (holesRead)
            return Fail(headerLine, "a loop follows the holes");
        if (v[0] == -1.0)
        {
            holesRead = true;
            m_holes.reserve(static_cast<std::size_t>(count));
            for (long i = 0; i < count; ++i)
            {
                if (!next(3, "a hole is not three numbers"))
                    return false;
                if (!(v[2] > 0.0))
                    return Fail(static_cast<int>(at), "a hole's diameter is not positive");
                m_holes.push_back({v[0], v[1], v[2]});
            }
            continue;
        }
        // Must be tested before the points are read, since they overwrite `v`. The first loop is
        // 0, the outline.
        if (v[0] != static_cast<double>(m_loops.size()))
            return Fail(headerLine, "the loops are not numbered in order from 0");
        // Two points are enough only for a circle; whether a loop closes is left to the user of
        // the loops.
        if (count < 2)
            return Fail(headerLine, "a loop needs two points at least");
        std::vector<TBoardPoint> loop;
        loop.reserve(static_cast<std::size_t>(count));
        for (long i = 0; i < count; ++i)
        {
            if (!next(3, "a loop point is not three numbers"))
                return false;
            loop.push_back({v[0], v[1], v[2]});
        }
        m_loops.push_back(std::move(loop));
    }
    if (m_loops.empty())
        return Fail(static_cast<int>(at + 1), "there is no outline");
    return true;
}

bool CBoardDescription::ReadFile(const std::string& path)
{
    // Binary mode hands the bytes over as they are; Parse itself takes off the CR of a CR LF.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        m_error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

bool IsBoardCircle(const std::vector<TBoardPoint>& loop)
{
    // The exact comparison works because 360 has an exact double value.
    return loop.size() == 2 && loop[1].angle == 360.0;
}

bool IsBoardLoopClosed(const std::vector<TBoardPoint>& loop, double tolerance)
{
    // Also keeps front() and back() off an empty loop. The start point has to be repeated at the
    // end, so a square takes five points.
    if (loop.size() < 3)
        return false;
    const TBoardPoint& a = loop.front();
    const TBoardPoint& b = loop.back();
    return std::hypot(a.x - b.x, a.y - b.y) <= tolerance;
}
