// The copper area of a layer through Clipper: every segment's rectangle becomes an integer
// path, scaled so that the layer's larger side spans 1e9 units and shifted to the corner of the
// box first, so that artwork far from the origin keeps its precision and stays in range.
#include "exchange/artwork/ArtworkArea.h"

#include "exchange/artwork/TDXFLayer.h"

#include <clipper.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
/// The larger side of the box spans this many integer units.
constexpr double kScaleSpan = 1.0e9;
/// Clipper's full-range limit for 64-bit coordinates, kept well clear of.
constexpr double kClipLimit = 4.0e18;
} // namespace

bool MeasureArtworkLayerArea(const TDXFLayer* layer, double& bboxArea, double& copperArea)
{
    bboxArea = 0.0;
    copperArea = 0.0;
    if (layer == nullptr)
        return false;
    Array<const IDXFEntity*> entities;
    TBox2D bounds;
    if (!layer->CollectEntities(entities, bounds))
        return false;
    const TPoint2D size = bounds.GetSize();
    bboxArea = size.x * size.y;
    if (!(bboxArea >= DBL_EPSILON))
        return false;
    // A box beyond the double range has no scale that maps it into integers.
    if (!std::isfinite(bboxArea))
        return false;

    const double scale = kScaleSpan / std::max(std::fabs(size.x), std::fabs(size.y));
    ClipperLib::Paths rectangles;
    rectangles.reserve(static_cast<std::size_t>(layer->lines.GetCount()));
    for (const TDXFLine& line : layer->lines)
    {
        if (!(line.area >= DBL_EPSILON))
            continue;
        TPoint2D corners[4];
        if (!line.GetCorners(corners))
            continue;
        ClipperLib::Path path(4);
        for (int i = 0; i < 4; ++i)
        {
            const double x = std::trunc((corners[i].x - bounds.min.x) * scale);
            const double y = std::trunc((corners[i].y - bounds.min.y) * scale);
            if (!(std::fabs(x) < kClipLimit) || !(std::fabs(y) < kClipLimit))
                return false;
            path[static_cast<std::size_t>(i)] = {static_cast<ClipperLib::cInt>(x),
                                                 static_cast<ClipperLib::cInt>(y)};
        }
        // Every rectangle turns the same way, so that the non-zero rule counts overlaps once.
        if (!ClipperLib::Orientation(path))
            ClipperLib::ReversePath(path);
        rectangles.push_back(std::move(path));
    }

    double area = 0.0;
    if (!rectangles.empty())
    {
        try
        {
            ClipperLib::Clipper clipper;
            clipper.AddPaths(rectangles, ClipperLib::ptClip, true);
            ClipperLib::Paths solution;
            clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
            for (const ClipperLib::Path& path : solution)
                area += ClipperLib::Area(path);
        }
        catch (const ClipperLib::clipperException&)
        {
            return false;
        }
    }
    copperArea = area / (scale * scale);
    for (const TDXFPolygon& polygon : layer->polygons)
        copperArea += polygon.area;
    return true;
}
