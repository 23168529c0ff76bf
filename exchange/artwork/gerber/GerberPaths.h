// Integer path operations of the Gerber reader: circles and rectangles in integer units,
// rotation, translation, angles and distances, and the range test before clipping.
#pragma once

#include <clipper.hpp>

namespace Gerber
{
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double kPi = 3.14159265358979323846;

/// 18 vertices counter-clockwise, every 20 degrees; empty for a diameter of exactly 0.
Path MakeCirclePath(double diameter, const IntPoint& centre);
/// The rectangle of `width` by `height` about `centre`, positively oriented.
Path MakeRectPath(double width, double height, const IntPoint& centre);
/// Rotates counter-clockwise by `degrees` about `centre`, keeping the orientation's sign.
void RotatePath(Path& path, double degrees, const IntPoint& centre);
void TranslatePath(Path& path, const IntPoint& offset);
/// The angle of `point` seen from `centre`, in degrees from 0 to below 360, measured clockwise
/// (Y pointing down).
double PointAngle(const IntPoint& centre, const IntPoint& point);
double PointDistance(const IntPoint& a, const IntPoint& b);
/// Raises "Coordinate outside allowed range" for a vertex beyond the coordinate limit.
void CheckRange(const Path& path);
void CheckRange(const Paths& paths);
/// Range-tested additions to a clipper.
void AddChecked(ClipperLib::Clipper& clipper, const Path& path, ClipperLib::PolyType type);
void AddChecked(ClipperLib::Clipper& clipper, const Paths& paths, ClipperLib::PolyType type);
} // namespace Gerber
