// IdfBoardGeometry: boxes, turns, footprint corners and the board description text.
#include "exchange/model/IdfBoardGeometry.h"

#include "foundation/CTransform.h"

#include "platform/CFileReplacement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace
{
// Row order matters to NearestPackageMaterial: the first row is its starting choice, and an
// earlier row wins a tie.
const TIdfPackageMaterial kPackageMaterials[] = {
    {1503, 1.0, 1300.0, 1400.0}, // Plastic
    {1504, 25.0, 3000.0, 850.0}, // Ceramic
    {1505, 0.3, 1250.0, 1800.0}, // Resin
};

constexpr double kPi = 3.14159265358979323846;

TBox3D ZeroBox()
{
    TBox3D box;
    box.SetZero();
    return box;
}

// Keeps six significant digits, so 123.4567 is written as 123.457. The longest result, such as
// -1.79769e+308, fits easily in the buffer.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void AppendLine(std::string& out, std::initializer_list<std::string> fields)
{
    bool first = true;
    for (const std::string& field : fields)
    {
        if (!first)
            out += '\t';
        out += field;
        first = false;
    }
    out += "\r\n";
}

// Writes a header of label and point count, then one line per point with the angle of the segment
// that ends there. The count is one more than the segments because the first segment also writes
// its start: four lines give five points, the first with angle 0.
void AppendLoop(std::string& out, int label, const TIdfLoop& loop)
{
    AppendLine(out, {std::to_string(label), std::to_string(loop.segments.size() + 1)});
    bool first = true;
    for (const TIdfSegment& segment : loop.segments)
    {
        if (segment.kind == EIdfSegmentKind::Circle)
        {
            // A circle has no ends, so it becomes its centre and then a rim point with angle 360,
            // which again makes two points for one segment.
            AppendLine(out, {Number(segment.center.x), Number(segment.center.y), "0"});
            AppendLine(out, {Number(segment.center.x + segment.radius), Number(segment.center.y),
                             "360"});
            first = false;
            continue;
        }
        if (first)
            AppendLine(out, {Number(segment.start.x), Number(segment.start.y), "0"});
        first = false;
        AppendLine(out, {Number(segment.end.x), Number(segment.end.y),
                         segment.kind == EIdfSegmentKind::Arc ? Number(segment.angle) : "0"});
    }
}

/// Widens a box by the points of an arc that reach past its two ends: the extremes along x and y
/// that the arc sweeps through. The arc turns by its signed angle (degrees, anticlockwise when
/// positive) from its start to its end.
void IncludeArcBulge(TBox3D& box, const TIdfSegment& arc)
{
    // For a half turn from (1, 0) to (-1, 0) the two ends alone give a box of no height. The
    // centre comes out at (0, 0) with radius 1, and the extreme at 90 degrees adds (0, 1).
    const double theta = arc.angle * kPi / 180.0;
    const double dx = arc.end.x - arc.start.x;
    const double dy = arc.end.y - arc.start.y;
    const double chord = std::hypot(dx, dy);
    const double tanHalf = std::tan(theta / 2.0);
    // Coinciding ends or a zero angle leave no usable centre and would divide by zero below. The
    // box then keeps just the end points its caller has included.
    if (!(chord > 0.0) || !std::isfinite(tanHalf) || std::abs(tanHalf) < DBL_MIN)
        return;
    // The centre lies on the chord's left normal, (chord / 2) / tan(theta / 2) from its middle.
    const double h = chord / 2.0 / tanHalf;
    // The sign of h carries the direction: a negative angle makes tanHalf negative and moves the
    // centre to the chord's right, so both directions share these formulas.
    const double cx = (arc.start.x + arc.end.x) / 2.0 - dy / chord * h;
    const double cy = (arc.start.y + arc.end.y) / 2.0 + dx / chord * h;
    const double radius = std::hypot(arc.start.x - cx, arc.start.y - cy);
    const double startAngle = std::atan2(arc.start.y - cy, arc.start.x - cx);
    const double sweep = std::abs(theta);
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        const double extreme = quarter * kPi / 2.0;
        // How far the arc turns from its start to reach this extreme, in its own sense.
        double turn = theta > 0.0 ? extreme - startAngle : startAngle - extreme;
        // fmod keeps the sign of its argument, so a negative turn is raised by a full circle
        // before it is compared with the sweep.
        turn = std::fmod(turn, 2.0 * kPi);
        if (turn < 0.0)
            turn += 2.0 * kPi;
        if (turn <= sweep)
            box.IncludePoint({cx + radius * std::cos(extreme), cy + radius * std::sin(extreme), 0.0});
    }
}

// No outlines gives a box of zeros, so callers don't receive the SetEmpty state that the union
// starts from.
TBox3D UnionOfOutlines(const std::vector<TIdfOutline>& outlines)
{
    if (outlines.empty())
        return ZeroBox();
    TBox3D box;
    box.SetEmpty();
    for (const TIdfOutline& outline : outlines)
        box.Include(GetOutlineBox(outline));
    return box;
}
} // namespace

// Works in the plane with z at 0; a loop without segments returns the box as SetEmpty left it.
TBox3D GetLoopBox(const TIdfLoop& loop)
{
    TBox3D box;
    box.SetEmpty();
    for (const TIdfSegment& s : loop.segments)
    {
        if (s.kind == EIdfSegmentKind::Circle)
        {
            // Two opposite corners of the circle's bounding square are enough to cover it.
            box.IncludePoint({s.center.x - s.radius, s.center.y - s.radius, 0.0});
            box.IncludePoint({s.center.x + s.radius, s.center.y + s.radius, 0.0});
        }
        else
        {
            box.IncludePoint({s.start.x, s.start.y, 0.0});
            box.IncludePoint({s.end.x, s.end.y, 0.0});
            if (s.kind == EIdfSegmentKind::Arc)
                IncludeArcBulge(box, s);
        }
    }
    return box;
}

// Replaces the loop's flat z range by the outline's heights, which may come in either order.
// Cutouts are not looked at, as they don't widen the outline.
TBox3D GetOutlineBox(const TIdfOutline& outline)
{
    TBox3D box = GetLoopBox(outline.loop);
    box.min.z = std::min(outline.topHeight, outline.bottomHeight);
    box.max.z = std::max(outline.topHeight, outline.bottomHeight);
    return box;
}

TBox3D GetBoardBox(const TIdfBoard& board)
{
    return UnionOfOutlines(board.outlines);
}

TBox3D GetLibraryPartBox(const TIdfLibraryPart& part)
{
    return UnionOfOutlines(part.outlines);
}

bool IsCircularOutline(const TIdfOutline& outline)
{
    const std::vector<TIdfSegment>& segments = outline.loop.segments;
    if (segments.size() != 2)
        return false;
    return std::all_of(segments.begin(), segments.end(),
                       [](const TIdfSegment& s)
                       {
                           // The inner abs accepts half turns in both directions. The tolerance is
                           // so small that the angle has to be exactly 180: 179.999 fails.
                           return s.kind != EIdfSegmentKind::Arc ||
                                  std::abs(std::abs(s.angle) - 180.0) <= DBL_MIN;
                       });
}

bool IsCircularPart(const TIdfLibraryPart& part)
{
    return part.outlines.size() == 1 && IsCircularOutline(part.outlines[0]);
}

// Fills a missing x or y from the other, so (0, 5, 2) becomes (5, 5, 2); when both are missing
// they stay as they are.
TPoint3D CircularExtent(TPoint3D extent)
{
    if (extent.x < DBL_MIN)
        extent.x = extent.y;
    if (extent.y < DBL_MIN)
        extent.y = extent.x;
    return extent;
}

// Rounds to the nearest quarter turn and brings it into 0 to 3, as the corner table in PlaceOnPcb
// needs: 450 gives 1, and -90 gives -1, which becomes 3.
int IdfQuarterTurns(double degrees)
{
    const double turns = std::floor(degrees / 90.0 + 0.5);
    const double q = std::fmod(turns, 4.0);
    return static_cast<int>(q < 0.0 ? q + 4.0 : q);
}

// Rounds to the nearest multiple of precision, halves upwards: 1.26 with 0.5 gives 3 steps, so
// 1.5. The precision must not be zero.
double RoundToPrecision(double value, double precision)
{
    return std::floor(value / precision + 0.5) * precision;
}

// Slashes of both kinds become hyphens in the whole name: R1, 10/50 and 0805 give "R1 - 10-50
// (0805)".
std::string IdfComponentName(const std::string& refDes, const std::string& partNumber,
                             const std::string& packageName)
{
    std::string name = refDes + " - " + partNumber + " (" + packageName + ")";
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\\', '-');
    return name;
}

TIdfPcbPlacement PlaceOnPcb(const TIdfComponent& component, const TPoint3D& boardMin,
                            const TBox3D& footprint, const TPoint3D& extent)
{
    TIdfPcbPlacement result;
    // Besides skipping unplaced parts, this keeps any other side value from indexing the corner
    // table below.
    if (!component.placed ||
        (component.side != kIdfSideTop && component.side != kIdfSideBottom))
        return result;
    result.placed = true;
    result.side = component.side;
    const int q = IdfQuarterTurns(component.rotation);
    result.quarterTurns = q;
    result.sizeZ = extent.z;
    // An odd number of quarter turns swaps the sides: 4 by 2 becomes 2 by 4.
    result.sizeX = q % 2 ? extent.y : extent.x;
    result.sizeY = q % 2 ? extent.x : extent.y;

    // The footprint corner that becomes the block's minimum corner, by side and turns.
    enum
    {
        MinMin,
        MinMax,
        MaxMax,
        MaxMin
    };
    // The row is the side, the column the quarter turns. On an unmirrored footprint from (0, 0) to
    // (4, 2), one anticlockwise turn takes (0, 2) to (-2, 0), the new minimum corner, hence
    // MinMax. Changing the turns below means changing this table too.
    static const int corners[2][4] = {{MinMin, MinMax, MaxMax, MaxMin},
                                      {MaxMin, MinMin, MinMax, MaxMax}};
    const int corner = corners[component.side][q];
    const double cx = corner == MinMin || corner == MinMax ? footprint.min.x : footprint.max.x;
    const double cy = corner == MinMin || corner == MaxMin ? footprint.min.y : footprint.max.y;

    CTransform placement;
    if (component.side == kIdfSideBottom)
        placement.SetOrientation(TAxesOrientation::Compose(TAxesOrientation::QuarterTurn(1, 2),
                                                           placement.GetOrientation()));
    placement.SetOrientation(TAxesOrientation::Compose(TAxesOrientation::QuarterTurn(2, q),
                                                       placement.GetOrientation()));
    TPoint3D turned;
    placement.GetOrientation().Apply({cx, cy, 0.0}, turned);
    // Subtracting the board's minimum corner makes the position relative to that corner.
    result.x = turned.x + component.position.x - boardMin.x;
    result.y = turned.y + component.position.y - boardMin.y;
    return result;
}

// The strict comparison keeps the earlier row on a tie, and a NaN gives the first row. For 10 the
// distances are 9, 15 and 9.7, so Plastic is chosen.
const TIdfPackageMaterial& NearestPackageMaterial(double conductivity)
{
    const TIdfPackageMaterial* best = &kPackageMaterials[0];
    for (const TIdfPackageMaterial& row : kPackageMaterials)
        if (std::abs(row.conductivity - conductivity) <
            std::abs(best->conductivity - conductivity))
            best = &row;
    return *best;
}

// The order is fixed: holes precision, thickness, the outline as loop 0, cutouts numbered from 1,
// then the holes under label -1. Each hole counts as a loop, so two cutouts and five holes give a
// loopCount of 8 when both options are on.
TBoardDatText FormatBoardDat(const TIdfBoard& board, const TIdfOutline& outline,
                             double thickness, const TBoardDatOptions& options)
{
    TBoardDatText result;
    AppendLine(result.text, {Number(options.holesPrecision)});
    AppendLine(result.text, {Number(thickness)});
    AppendLoop(result.text, 0, outline.loop);
    result.loopCount = 1;
    if (options.cutouts)
    {
        int label = 1;
        for (const TIdfLoop& cutout : outline.cutouts)
        {
            AppendLoop(result.text, label++, cutout);
            ++result.loopCount;
        }
    }
    if (options.holes)
    {
        // Written even when the board has no holes, with a count of 0.
        AppendLine(result.text, {"-1", std::to_string(board.holes.size())});
        for (const TIdfHole& hole : board.holes)
        {
            AppendLine(result.text, {Number(hole.position.x), Number(hole.position.y),
                                     Number(hole.diameter)});
            ++result.loopCount;
        }
    }
    return result;
}

bool WriteBoardDat(const std::string& path, const std::string& text)
{
    CFileReplacement file(path);
    // The short circuit lets Commit run only after the file opened and the whole text was written;
    // a failure at any step returns false.
    return file.IsOpen() && file.Write(text) && file.Commit();
}
