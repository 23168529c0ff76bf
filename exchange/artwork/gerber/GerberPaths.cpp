// Integer path operations of the Gerber reader.
#include "exchange/artwork/gerber/GerberPaths.h"

#include "exchange/artwork/gerber/GerberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Gerber
{
namespace
{

// Builds, moves and turns integer paths and guards the coordinate range for clipping. New vertices
// of circles, rotations and translations go through one limit test, which throws a clipper
// exception; rectangles are tested when they are added to a clipper. Rotation works in polar form,
// using the angle and distance helpers.
IntPoint Checked(long long x, long long y)
{
    if (std::llabs(x) > static_cast<long long>(kCoordinateLimit) ||
        std::llabs(y) > static_cast<long long>(kCoordinateLimit))
        throw ClipperLib::clipperException("Coordinate outside allowed range");
    return IntPoint(x, y);
}
} // namespace

Path MakeCirclePath(double diameter, const IntPoint& centre)
{
    Path path;
    if (diameter == 0.0)
        return path;
    path.reserve(18);
    for (int k = 0; k < 18; ++k)
    {
        const double a = k * 20.0 * kPi / 180.0;
        // The offset is converted before the centre is added, so a circle has the same integer
        // outline wherever it is placed.
        path.push_back(Checked(ToUnits(std::cos(a) * diameter / 2) + centre.X,
                               ToUnits(std::sin(a) * diameter / 2) + centre.Y));
    }
    return path;
}

Path MakeRectPath(double width, double height, const IntPoint& centre)
{
    const double cx = static_cast<double>(centre.X);
    const double cy = static_cast<double>(centre.Y);
    Path path{IntPoint(ToUnits(cx - width / 2), ToUnits(cy + height / 2)),
              IntPoint(ToUnits(cx - width / 2), ToUnits(cy - height / 2)),
              IntPoint(ToUnits(cx + width / 2), ToUnits(cy - height / 2)),
              IntPoint(ToUnits(cx + width / 2), ToUnits(cy + height / 2))};
    // A negative width or height mirrors the corner order, and the reversal restores the positive
    // area.
    if (ClipperLib::Area(path) < 0)
        ClipperLib::ReversePath(path);
    return path;
}

double PointAngle(const IntPoint& centre, const IntPoint& point)
{
    double angle = std::atan2(-static_cast<double>(point.Y - centre.Y),
                              static_cast<double>(point.X - centre.X)) *
                   180.0 / kPi;
    if (angle < 0)
        angle += 360.0;
    // A tiny negative angle plus 360 can round to 360 itself; it is returned as 0 to keep the
    // result below 360.
    if (std::fabs(angle - 360.0) <= DBL_EPSILON * std::min(std::fabs(angle), 360.0))
        angle = 0.0;
    return angle;
}

double PointDistance(const IntPoint& a, const IntPoint& b)
{
    // Squaring in double avoids integer overflow for distant points.
    const double dx = static_cast<double>(a.X - b.X);
    const double dy = static_cast<double>(a.Y - b.Y);
    return std::sqrt(dx * dx + dy * dy);
}

void RotatePath(Path& path, double degrees, const IntPoint& centre)
{
    const bool negative = ClipperLib::Area(path) < 0;
    for (IntPoint& v : path)
    {
        const double d = PointAngle(centre, v);
        const double r = PointDistance(centre, v);
        // The vertex angle is clockwise, so subtracting it gives the counter-clockwise target:
        // (1000, 0) turned by 90 has d = 0 and r = 1000 and lands on (0, 1000).
        const double t = (degrees - d) * kPi / 180.0;
        v = Checked(centre.X + ToUnits(std::cos(t) * r), centre.Y + ToUnits(std::sin(t) * r));
    }
    // Converting the vertices back to integers can flip the sign of a very thin path, so the
    // earlier orientation is restored.
    if ((ClipperLib::Area(path) < 0) != negative)
        ClipperLib::ReversePath(path);
}

void TranslatePath(Path& path, const IntPoint& offset)
{
    if (offset.X == 0 && offset.Y == 0)
        return;
    for (IntPoint& v : path)
        v = Checked(v.X + offset.X, v.Y + offset.Y);
}

void CheckRange(const Path& path)
{
    for (const IntPoint& v : path)
        Checked(v.X, v.Y);
}

void CheckRange(const Paths& paths)
{
    for (const Path& path : paths)
        CheckRange(path);
}

void AddChecked(ClipperLib::Clipper& clipper, const Path& path, ClipperLib::PolyType type)
{
    // The test comes first, so a bad path throws before the clipper is changed. The last argument
    // below marks the path as closed.
    CheckRange(path);
    clipper.AddPath(path, type, true);
}

void AddChecked(ClipperLib::Clipper& clipper, const Paths& paths, ClipperLib::PolyType type)
{
    // The whole set is tested before any path of it is added.
    CheckRange(paths);
    clipper.AddPaths(paths, type, true);
}
} // namespace Gerber
