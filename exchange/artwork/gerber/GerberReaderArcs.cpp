// The Gerber reader's circular interpolation: arcs in single- and multi-quadrant mode, drawn as
// polylines of at most 20 degrees a segment.
#include "exchange/artwork/gerber/GerberReader.h"

#include "exchange/artwork/gerber/GerberText.h"

#include <cmath>
#include <regex>

namespace Gerber
{
namespace
{
// Judges only the end of the command: it must close with '*', and a first D, if there is one, must
// begin a plain D1 or D2 code. "X5Y5I2J0D01*" passes, while the same data ending in D03 does not.
bool CircularMatchable(const std::string& command)
{
    if (command.empty() || command.back() != '*')
        return false;
    const std::size_t d = command.find('D');
    if (d == std::string::npos)
        return true;
    const std::string code = command.substr(d, command.size() - 1 - d);
    return code == "D1" || code == "D2" || code == "D01" || code == "D02";
}
} // namespace

// Angles are in radians. Mode 2 runs downwards from start and mode 3 upwards, so an end on the
// wrong side is moved by one turn, and equal angles give a full circle.
Path GerberReader::MakeArcPoints(const IntPoint& centre, double radius, double start,
                                 double end) const
{
    if (state.interpolation == 2 && end >= start)
        end -= 2 * kPi;
    else if (state.interpolation == 3 && start >= end)
        end += 2 * kPi;
    const double sweep = std::fabs(end - start);
    const double factor = state.interpolation == 2 ? -1.0 : state.interpolation == 3 ? 1.0 : 0.0;
    // A quarter turn gives 4.5, rounded up to 5 segments of 18 degrees. The minimum of two also
    // guarantees callers a last point to overwrite.
    const int n = std::max(2, static_cast<int>(std::ceil(sweep / (2 * kPi) * 18)));
    Path points;
    points.reserve(static_cast<std::size_t>(n));
    const double cx = static_cast<double>(centre.X);
    const double cy = static_cast<double>(centre.Y);
    for (int i = 1; i <= n; ++i)
    {
        const double t = start + i * (sweep * factor / n);
        points.push_back(
            IntPoint(ToUnits(std::cos(t) * radius + cx), ToUnits(std::sin(t) * radius + cy)));
    }
    return points;
}

bool GerberReader::ParseCircular(const std::string& command)
{
    static const std::regex circular(
        R"(^(?:G0?([23]))?[X]?([\+-]?\d+)*[Y]?([\+-]?\d+)*[I]?([\+-]?\d+)*[J]?([\+-]?\d+)*[^D]*(?:D0?([12]))?\*$)");
    // The repeated groups backtrack exponentially over a command that fails late; such a
    // command is refused before the matcher sees it.
    std::smatch match;
    if (!CircularMatchable(command) || !std::regex_match(command, match, circular))
        return false;
    // Data without its own G2 or G3 counts as an arc only while the last G code was one of them; a
    // G01 in between ends that.
    if (!match[1].matched && state.lastGCode != 2 && state.lastGCode != 3)
        return false;
    int ex = state.x;
    int ey = state.y;
    int i = 0;
    int j = 0;
    if (match[2].matched)
        ParseCoordinate(match[2].str(), format.xIntegerDigits, format.xDecimalDigits, ex);
    if (match[3].matched)
        ParseCoordinate(match[3].str(), format.yIntegerDigits, format.yDecimalDigits, ey);
    if (match[4].matched)
        ParseCoordinate(match[4].str(), format.xIntegerDigits, format.xDecimalDigits, i);
    if (match[5].matched)
        ParseCoordinate(match[5].str(), format.yIntegerDigits, format.yDecimalDigits, j);
    if (match[1].matched)
    {
        state.interpolation = DigitsToInt(match[1].str());
        state.lastGCode = state.interpolation;
    }
    if (state.quadrantMode == 0)
    {
        m_out << FormatString(
                     "Found arc without preceding quadrant specification G74 or G75. (%d)",
                     commandNumber)
              << command;
        return true;
    }
    if (match[6].matched)
        state.operation = DigitsToInt(match[6].str());
    // The position is moved first because FinishPath draws the points already collected and then
    // starts the next path at state.x, state.y.
    if (state.operation == 2)
    {
        state.x = ex;
        state.y = ey;
        FinishPath();
        return true;
    }
    // The expression admits only D1 and D2, so a 3 here is left over from an earlier command.
    if (state.operation == 3)
    {
        state.x = ex;
        state.y = ey;
        m_out << FormatString("Trying to flash within arc. (%d)", commandNumber);
        return true;
    }
    // MakeArcPoints leaves out the start, so it is added here.
    const IntPoint s(state.x, state.y);
    pointList.push_back(s);
    const double sx = static_cast<double>(s.X);
    const double sy = static_cast<double>(s.Y);
    if (state.quadrantMode == 1)
    {
        const double r0 = std::sqrt(static_cast<double>(i) * i + static_cast<double>(j) * j);
        const double candidates[4][2] = {
            {sx + i, sy + j}, {sx - i, sy + j}, {sx + i, sy - j}, {sx - i, sy - j}};
        Path arc;
        bool accepted = false;
        for (const auto& c : candidates)
        {
            const double cx = c[0];
            const double cy = c[1];
            // The end may lie up to 50 units, or 0.5 micrometres, off the circle.
            if (std::fabs(std::hypot(ex - cx, ey - cy) - r0) > 50)
                continue;
            const double a = std::atan2(sy - cy, sx - cx);
            double b = std::atan2(ey - cy, ex - cx);
            const double unadjusted = b;
            if (state.interpolation == 3 && a >= b)
                b += 2 * kPi;
            else if (state.interpolation == 2 && b >= a)
                b -= 2 * kPi;
            // The limit is a quarter turn (1.5707963) plus a little slack, so that rounding does
            // not reject an exact quarter.
            if (std::fabs(b - a) < 1.5708013267948966)
            {
                arc = MakeArcPoints(IntPoint(ToUnits(cx), ToUnits(cy)), r0, a, unadjusted);
                // The commanded end replaces the computed one, so rounding leaves no gap before
                // the next segment.
                arc.back() = IntPoint(ex, ey);
                accepted = true;
            }
        }
        if (!accepted)
        {
            m_out << FormatString("Invalid arc in line %d.", commandNumber) << '\n' << command;
            return true;
        }
        pointList.insert(pointList.end(), arc.begin(), arc.end());
    }
    else
    {
        const double cx = sx + i;
        const double cy = sy + j;
        const double r = std::sqrt(static_cast<double>(i) * i + static_cast<double>(j) * j);
        const double a = std::atan2(-static_cast<double>(j), -static_cast<double>(i));
        // An arc that ends where it starts gets equal angles, which MakeArcPoints turns into a
        // full circle.
        const double b = (ex == s.X && ey == s.Y) ? a : std::atan2(ey - cy, ex - cx);
        Path arc = MakeArcPoints(IntPoint(ToUnits(cx), ToUnits(cy)), r, a, b);
        arc.back() = IntPoint(ex, ey);
        pointList.insert(pointList.end(), arc.begin(), arc.end());
    }
    state.x = ex;
    state.y = ey;
    return true;
}
} // namespace Gerber
