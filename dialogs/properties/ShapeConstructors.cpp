// The shape constructors' builders. Curved sections are approximated by the chords of an
// ellipse; every part is a box, a triangular prism, a cutout box or a plate placed with
// quarter turns only, so the group stays an ordinary assembly the user may edit part by part.
#include "dialogs/properties/ShapeConstructors.h"

#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"
#include "foundation/TPoint3D.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr unsigned int kSegmentNameId = 668;
constexpr const char* kSegmentNameFormat = "Segment-%02d";
/// Relative to the larger cross-section size.
constexpr double kRelativeTolerance = 1e-10;
/// An entered interior diameter this close (metres) to a polygon node is moved onto it.
constexpr double kInteriorSnap = 0.001;
/// A column above the hole shorter than this (metres) is left out.
constexpr double kColumnSliver = 1e-5;
/// An arc clip shorter than one degree gives no plate.
constexpr double kMinClipAngle = 0.017453292519943295;

// These are multiples of four, so the chords of WalkChords have nodes on both axes and none of
// them crosses from one quadrant into another.
constexpr int kRoundCounts[] = {8, 12, 16, 20, 24};
// Odd counts give the cutout a middle slab that is centred on the axis and has the full cross
// size.
constexpr int kCutoutCounts[] = {3, 5, 7, 9, 11, 13, 15, 17, 19, 21};

struct TTurn
{
    int axis;
    int count;
};

/// A new part of the geometry code with a clone of `props` (none when null), sized, turned
/// and moved, appended to the group.
CCompObj* AddPart(CGroupObj& group, const CString& name, const CModelProps* props, int geomCode,
                  const TPoint3D& size, std::initializer_list<TTurn> turns,
                  const TPoint3D& translation)
{
    // Each part gets its own clone, so editing one part's properties leaves its neighbours and the
    // caller's props alone. The holders let go at the end of the function; the returned pointer
    // then relies on the group keeping the part.
    const ObjRefHolder<CModelProps> clone(props ? props->Clone() : nullptr);
    const ObjRefHolder<CCompObj> part = CreateComponentWithProps(clone.Get(), geomCode, false);
    part->SetName(name);
    part->SetSize(size);
    CTransform placement;
    // The order of the turns matters, as quarter turns about different axes do not commute. For
    // the pairs {2, n}, {1, 3} used below, the part's x size ends up along the z axis, which is
    // why callers put the height first in the size.
    for (const TTurn& turn : turns)
        placement.RotateQuarterTurns(turn.axis, turn.count);
    placement.SetTranslation(translation);
    part->SetTransform(placement);
    group.AddChild(part.Get());
    return part.Get();
}

/// The quadrant of the chord's midpoint, and that of its mirror image below the x axis.
std::pair<int, int> ChordQuadrants(TPoint2D p0, TPoint2D p1, double tol)
{
    const double mx = (p0.x + p1.x) / 2.0;
    const double my = (p0.y + p1.y) / 2.0;
    const int xbit = mx < -tol ? 1 : 0;
    const int ybit = my < -tol ? 1 : 0;
    // Quadrants are numbered counter-clockwise from the upper right: a chord on the right gives
    // {0, 3}, one on the left {1, 2}.
    const int side = xbit ^ ybit;
    return {ybit * 2 + side, (1 - ybit) * 2 + (1 - side)};
}

/// Walks the chords of the upper half-ellipse of diameters x and y in segments / 2 steps,
/// calling `build(p0, p1, yExtent)` for each included chord, the upper one first.
template <class Build>
void WalkChords(double x, double y, int segments, const TQuadrants& quadrants, Build&& build)
{
    const int n = segments / 2;
    if (n <= 0)
        return;
    const double A = x / 2.0;
    const double B = y / 2.0;
    const double tol = kRelativeTolerance * std::max(x, y);
    // The walk runs from (A, 0) over the top to (-A, 0), so p0.x is greater than p1.x and the
    // builders can use p0.x - p1.x as a positive width. With 8 segments the nodes lie at 45, 90,
    // 135 and 180 degrees. For the lower half the same upper points are passed with a negative
    // extent, and the builder flips y itself.
    TPoint2D p0{A, 0.0};
    for (int k = 1; k <= n; ++k)
    {
        const double angle = k * kPi / n;
        const TPoint2D p1{A * std::cos(angle), B * std::sin(angle)};
        const auto [upper, mirrored] = ChordQuadrants(p0, p1, tol);
        if (quadrants[upper])
            build(p0, p1, B);
        if (quadrants[mirrored])
            build(p0, p1, -B);
        p0 = p1;
    }
}

/// -1 below -tol, +1 above tol, else 0.
int SignWithin(double value, double tol)
{
    return value < -tol ? -1 : (value > tol ? 1 : 0);
}
} // namespace

int SegmentCountOfIndex(int index, bool cutout)
{
    // An index outside the list gives 0, a count for which the builders make no segments.
    if (cutout)
        return index >= 0 && index < static_cast<int>(std::size(kCutoutCounts))
                   ? kCutoutCounts[index]
                   : 0;
    return index >= 0 && index < static_cast<int>(std::size(kRoundCounts)) ? kRoundCounts[index]
                                                                            : 0;
}

CString SegmentName(int number, const char* suffix)
{
    CString name;
    // With the built-in format, number 7 becomes "Segment-07". A resource text in its place must
    // likewise take one int.
    name.Format(LoadResStringOr(kSegmentNameId, kSegmentNameFormat).GetString(), number);
    name += suffix;
    return name;
}

// ---- Block with a hole -------------------------------------------------------------------

void AddBlockWithHolePiece(CGroupObj& group, const CString& name, TPoint2D p0, TPoint2D p1,
                           double yExtent, double z, const CModelProps* props, double tol)
{
    // The sign of yExtent tells the half, and its size is the distance to the block's edge. A
    // prism fills the wedge between the chord and the level of its outer end, and a box fills the
    // rest up to the edge. For a block of 2 by 2 and 8 segments, the first chord runs from (1, 0)
    // to (0.707, 0.707): the prism is 0.293 wide and 0.707 high, and the box reaches from 0.707 to
    // 1.
    const bool upper = yExtent > 0.0;
    const double y0 = upper ? p0.y : -p0.y;
    const double y1 = upper ? p1.y : -p1.y;
    const double lo = upper ? std::max(y0, y1) : yExtent;
    const double hi = upper ? yExtent : std::min(y0, y1);
    const double dy = y1 - y0;
    const double dx = p0.x - p1.x;
    // A level chord leaves no wedge, and a prism without height must not be made.
    if (std::fabs(dy) > tol)
    {
        const bool rising = dy > tol;
        const TPoint3D size = rising ? TPoint3D{z, dy, dx} : TPoint3D{z, dx, -dy};
        const int turns = upper ? (rising ? 2 : 3) : (rising ? 0 : 1);
        const TPoint3D at = upper ? TPoint3D{p1.x, y1, 0.0} : TPoint3D{p0.x, y0, 0.0};
        AddPart(group, name, props, GEOM_PRISM, size, {{2, turns}, {1, 3}}, at);
    }
    // The chord that touches the edge with its outer end needs no box, as its prism already
    // reaches the edge.
    const double boxHeight = hi - lo;
    if (std::fabs(boxHeight) > tol)
        AddPart(group, name + "b", props, GEOM_BOX, TPoint3D{dx, boxHeight, z}, {},
                TPoint3D{p1.x, lo, 0.0});
}

int BuildBlockWithHolePieces(CGroupObj& group, double x, double y, double z,
                             const CModelProps* props, int segments, const TQuadrants& quadrants)
{
    const double tol = kRelativeTolerance * std::max(x, y);
    int count = 0;
    WalkChords(x, y, segments, quadrants, [&](TPoint2D p0, TPoint2D p1, double yExtent) {
        // The number counts chords, not parts: a chord's box shares the number of its prism and
        // adds "b". The total is returned so that BuildCylinderSector can continue the numbering.
        AddBlockWithHolePiece(group, SegmentName(++count), p0, p1, yExtent, z, props, tol);
    });
    return count;
}

void BuildBlockWithHole(CGroupObj& group, double x, double y, double z, const CModelProps* props,
                        int segments, const TQuadrants& quadrants)
{
    // The pieces function only appends, so the old parts have to go first or a rebuild would
    // double them.
    group.RemoveAllChildren();
    (void)BuildBlockWithHolePieces(group, x, y, z, props, segments, quadrants);
}

// ---- Cylinder cutout ---------------------------------------------------------------------

void BuildCylinderCutout(CGroupObj& group, double a, double b, double height, int segments)
{
    group.RemoveAllChildren();
    if (segments <= 0)
        return;
    // Here a and b are half-axes, not diameters. The half circle is divided into equal angles and
    // each becomes one slab, as high as the ellipse at the slab's middle angle. With a = b = 1 and
    // 3 segments, the slabs are 0.5, 1 and 0.5 wide and 1, 2 and 1 high.
    const double s = kPi / segments;
    for (int i = 0; i < segments; ++i)
    {
        const double c0 = std::cos(i * s);
        const double c1 = std::cos((i + 1) * s);
        const double half = std::sin((i + 0.5) * s);
        TPoint3D size;
        TPoint3D at;
        // The slabs are stacked along the longer axis, or along x when both are equal.
        if (a >= b)
        {
            size = TPoint3D{a * c0 - a * c1, 2.0 * b * half, height};
            at = TPoint3D{a * c1, -b * half, 0.0};
        }
        else
        {
            size = TPoint3D{2.0 * a * half, b * c0 - b * c1, height};
            at = TPoint3D{-a * half, b * c1, 0.0};
        }
        // If no component can be created, the build stops and the group keeps the slabs added so
        // far.
        const ObjRefHolder<CCompObj> part = CreateComponent(PROPS_CUT, GEOM_CUTOUT_BOX);
        if (!part)
            return;
        // Numbering starts at 0 here, while the other builders count from 1.
        part->SetName(SegmentName(i));
        part->SetSize(size);
        CTransform placement;
        placement.SetTranslation(at);
        part->SetTransform(placement);
        group.AddChild(part.Get());
    }
}

// ---- Cylinder sector ---------------------------------------------------------------------

void AddCylinderSectorPiece(CGroupObj& group, const CString& name, TPoint2D p0, TPoint2D p1,
                            double yExtent, double height, const CModelProps* props, double tol,
                            bool hollow, double interiorDiameter)
{
    // The counterpart of AddBlockWithHolePiece: this fills the inside of the chord. The box stands
    // between the x axis and the chord's lower end, and the prism fills the wedge above it. For
    // half-axes of 1 and 8 segments, the first chord starts on the axis and gives only a prism;
    // the second adds a box of 0.707 by 0.707.
    const bool upper = yExtent > 0.0;
    const double y0 = upper ? p0.y : -p0.y;
    const double y1 = upper ? p1.y : -p1.y;
    const double lo = upper ? 0.0 : std::max(y0, y1);
    const double hi = upper ? std::min(y0, y1) : 0.0;
    const double dy = y1 - y0;
    const double dx = p0.x - p1.x;
    if (std::fabs(dy) > tol)
    {
        const bool rising = dy > tol;
        const TPoint3D size = rising ? TPoint3D{height, dy, dx} : TPoint3D{height, dx, -dy};
        // Each case is half a turn away from its counterpart in AddBlockWithHolePiece, which puts
        // the triangle on the inner side of the same chord.
        const int turns = upper ? (rising ? 0 : 1) : (rising ? 2 : 3);
        const TPoint3D at = upper ? TPoint3D{p0.x, y0, 0.0} : TPoint3D{p1.x, y1, 0.0};
        AddPart(group, name, props, GEOM_PRISM, size, {{2, turns}, {1, 3}}, at);
    }
    const double hb = hi - lo;
    if (hb <= tol)
        return;
    const CString nameB = name + "b";
    const CString nameC = name + "c";
    if (!hollow)
    {
        AddPart(group, nameB, props, GEOM_BOX, TPoint3D{dx, hb, height}, {},
                TPoint3D{p1.x, lo, 0.0});
        return;
    }
    // The hole left open here is a square with half side u; BuildCylinderSector has already filled
    // that square around the round hole. The branches below sort the column by where it stands
    // relative to the square.
    const double u = interiorDiameter / 2.0;
    // The column of the part above (or below) the square hole.
    const TPoint3D restAt = upper ? TPoint3D{p1.x, u, 0.0} : TPoint3D{p1.x, lo, 0.0};
    const double besideY = upper ? 0.0 : -u;
    // The column lies wholly beside the square, so it is built in full as in the solid case.
    if (p1.x >= u - tol || p0.x <= -u + tol)
    {
        AddPart(group, nameB, props, GEOM_BOX, TPoint3D{dx, hb, height}, {},
                TPoint3D{p1.x, lo, 0.0});
    }
    else if (p1.x >= 0.0 && u - p1.x > tol && p0.x - u > tol)
    {
        // The column straddles the square's right side. One box fills the strip beside the square
        // up to u, the other the whole width above it. With half-axes of 1, 12 segments and u =
        // 0.3, the column from x = 0 to 0.5 is 0.866 high: the first box is 0.2 by 0.3, the second
        // 0.5 by 0.566.
        AddPart(group, nameB, props, GEOM_BOX, TPoint3D{p0.x - u, u, height}, {},
                TPoint3D{u, besideY, 0.0});
        AddPart(group, nameC, props, GEOM_BOX, TPoint3D{dx, hb - u, height}, {}, restAt);
    }
    else if (p1.x < 0.0 && p0.x + u > tol && -u - p1.x > tol)
    {
        // The same split, mirrored for the square's left side.
        AddPart(group, nameB, props, GEOM_BOX, TPoint3D{-u - p1.x, u, height}, {},
                TPoint3D{p1.x, besideY, 0.0});
        AddPart(group, nameC, props, GEOM_BOX, TPoint3D{dx, hb - u, height}, {}, restAt);
    }
    else if (p1.x >= -u - tol && p1.x <= u + tol && p0.x >= -u - tol && p0.x <= u + tol)
    {
        // The column stands within the square's width, so only the part beyond u is built. When
        // the chord's end coincides with the square's corner, nothing is left to add.
        if (std::fabs(hb - u) > kColumnSliver)
            AddPart(group, nameB, props, GEOM_BOX, TPoint3D{dx, hb - u, height}, {}, restAt);
    }
}

void BuildCylinderSector(CGroupObj& group, double x, double y, double height,
                         const CModelProps* props, int segments, const TQuadrants& quadrants,
                         bool hollow, double interiorDiameter)
{
    group.RemoveAllChildren();
    const double tol = kRelativeTolerance * std::max(x, y);
    const int n = segments / 2;
    const double A = x / 2.0;
    const double B = y / 2.0;
    int count = 0;
    double D = interiorDiameter;
    if (hollow)
    {
        // A diameter close to a node of the polygon is put on it, so that the square hole
        // meets the chords at their ends.
        const double h = interiorDiameter / 2.0;
        // These angles cover the first quadrant, and symmetry takes care of the rest. Both tests
        // use the entered half diameter h, not the adjusted D, so snaps do not add up. With
        // half-axes of 1 and 12 segments, a diameter of 0.9995 is 0.00025 from the node at 0.5 and
        // becomes 1.
        for (int k = 1; k <= n / 2; ++k)
        {
            const double angle = k * kPi / n;
            if (std::fabs(h - A * std::cos(angle)) <= kInteriorSnap)
                D = 2.0 * A * std::cos(angle);
            if (std::fabs(h - B * std::sin(angle)) <= kInteriorSnap)
                D = 2.0 * B * std::sin(angle);
        }
        // At 90 degrees the cosine node is practically 0, so a half diameter within the snap
        // distance of 0 may end here and the cylinder is built solid. Otherwise the square around
        // the hole is filled first.
        if (std::fabs(D) <= tol)
            hollow = false;
        else
            count = BuildBlockWithHolePieces(group, D, D, height, props, segments, quadrants);
    }
    // The count carries on from the pieces around the hole, so the segment names do not repeat.
    WalkChords(x, y, segments, quadrants, [&](TPoint2D p0, TPoint2D p1, double yExtent) {
        AddCylinderSectorPiece(group, SegmentName(++count), p0, p1, yExtent, height, props, tol,
                               hollow, D);
    });
}

double ComputeInteriorDiameterLimit(double x, double y, int segments)
{
    // The smaller of cosine and sine is the half side of a square whose corner stays under that
    // node, and the largest such square sets the limit. For x = y = 2 and 12 segments the nodes at
    // 30 and 60 degrees both give 0.5, so the limit is 1. Fewer than 8 segments give 0.
    const double r = std::min(x, y) / 2.0;
    double largest = 0.0;
    for (int k = 1; k <= segments / 4 - 1; ++k)
    {
        const double angle = k * 2.0 * kPi / segments;
        largest = std::max(largest, std::min(std::fabs(r * std::cos(angle)),
                                             std::fabs(r * std::sin(angle))));
    }
    return 2.0 * largest;
}

// ---- Hollow cylinder ---------------------------------------------------------------------

void AddHollowCylinderPlate(CGroupObj& group, const CString& name, TPoint2D ps, TPoint2D pe,
                            double height, const CModelProps* props, double wallThickness,
                            double tol)
{
    const double dx = pe.x - ps.x;
    const double dy = pe.y - ps.y;
    const int sx = SignWithin(dx, tol);
    const int sy = SignWithin(dy, tol);
    // A sloping plate needs the baffle shape; one parallel to an axis is a plain rectangle with
    // one size of 0 or nearly so.
    const int geomCode = sx != 0 && sy != 0 ? GEOM_BAFFLE : GEOM_RECT;
    // Rows sy = -1, 0, +1; columns sx = -1, 0, +1.
    static constexpr int kTurns[3][3] = {{1, 2, 2}, {1, 0, 3}, {0, 0, 3}};
    // The turn makes the plate start at ps and extend towards pe. A plate going straight up has sx
    // = 0 and sy = 1, which gives no turn; one going straight left has sx = -1 and sy = 0, which
    // gives one.
    const int m = kTurns[sy + 1][sx + 1];
    // An odd number of quarter turns swaps the two sizes in the plane, so they are swapped here
    // beforehand.
    const TPoint3D size = m == 1 || m == 3 ? TPoint3D{height, std::fabs(dx), std::fabs(dy)}
                                           : TPoint3D{height, std::fabs(dy), std::fabs(dx)};
    ObjRefHolder<CModelProps> clone(props ? props->Clone() : nullptr);
    // The thickness is written to a clone so that the caller's props keep theirs. Properties
    // without a thickness are used unchanged.
    if (clone)
    {
        TObjRef<IScalarProp> thickness;
        if (clone->GetThicknessProp(thickness) && thickness)
            thickness->Set(wallThickness);
    }
    AddPart(group, name, clone.Get(), geomCode, size, {{2, m}, {1, 3}}, TPoint3D{ps.x, ps.y, 0.0});
}

void BuildHollowCylinder(CGroupObj& group, double a, double b, double height, double startAngle,
                         double endAngle, const CModelProps* props, double wallThickness,
                         int segments)
{
    group.RemoveAllChildren();
    if (segments <= 0)
        return;
    const double tol = kRelativeTolerance * std::max(a, b);
    const double step = 2.0 * kPi / segments;
    const double half = step / 2.0;
    // Corners on the ellipse through which the plates' midpoints pass.
    const double Ac = a / std::cos(half);
    const double Bc = b / std::cos(half);
    const auto corner = [&](double t) { return TPoint2D{Ac * std::cos(t), Bc * std::sin(t)}; };

    // The arc as two intervals, so that one that crosses angle 0 is covered from both sides.
    double g = startAngle;
    double h = endAngle;
    // An arc from 270 to 90 degrees becomes -90 to 90 and 270 to 450. The plates cover angles from
    // just below 0 to just below 360, so both intervals are needed. For an arc from 30 to 120 the
    // first interval is -330 to -240 and meets no plate.
    double r = g - 2.0 * kPi;
    double t;
    if (g > h)
    {
        t = h;
        h += 2.0 * kPi;
    }
    else
    {
        t = h - 2.0 * kPi;
    }
    // Intervals that touch or overlap are joined, and both then hold the same range. Without this
    // a full circle from 0 to 360 would be cut at 0, and the plate lying across that angle would
    // come out as two halves.
    if (g <= t && r <= h)
    {
        t = h;
        g = r;
    }
    const std::pair<double, double> intervals[2] = {{r, t}, {g, h}};

    int count = 0;
    for (int i = 0; i < segments; ++i)
    {
        // Plates are centred on multiples of the step, so the first one begins at a negative
        // angle.
        const double lo = i * step - half;
        const double hi = i * step + half;
        const TPoint2D pLo = corner(lo);
        const TPoint2D pHi = corner(hi);
        const bool whole = std::any_of(std::begin(intervals), std::end(intervals),
                                       [&](const auto& in) {
                                           return lo >= in.first && hi <= in.second;
                                       });
        if (whole)
        {
            AddHollowCylinderPlate(group, SegmentName(++count), pLo, pHi, height, props,
                                   wallThickness, tol);
            continue;
        }
        // The point of the chord seen at polar angle `angle` (exact for a circle).
        const double alpha = (kPi - (hi - lo)) / 2.0;
        const double beta = kPi - alpha;
        // The law of sines in the triangle of centre and chord gives the factor from the corner
        // radius to the chord. It is 1 at either end; with 8 segments it is 0.924 in the middle,
        // which brings the radius back to a.
        const auto onChord = [&](double angle) {
            const double f = std::sin(alpha) / std::sin(beta - (angle - lo));
            const TPoint2D p = corner(angle);
            return TPoint2D{p.x * f, p.y * f};
        };
        for (const auto& [first, last] : intervals)
        {
            const double s = std::max(lo, first);
            const double e = std::min(hi, last);
            // This also drops an interval that misses the plate, for which the difference is
            // negative.
            if (e - s < kMinClipAngle)
                continue;
            AddHollowCylinderPlate(group, SegmentName(++count), onChord(s), onChord(e), height,
                                   props, wallThickness, tol);
        }
    }
}

// ---- Inclined block ----------------------------------------------------------------------

bool IsInclinedRatioAllowed(double d, double H, double alpha)
{
    // The slope's length is compared with d, and a ratio equal to the maximum still passes. Since
    // BuildInclinedBlock adds a slice for every d / sin(alpha) of the slope, the maximum also
    // bounds its number of parts. The angle must be below a right angle, where the cosine reaches
    // 0.
    const double slant = H / std::cos(alpha);
    return !(slant / d > kMaxInclinedLengthRatio);
}

bool BuildInclinedBlock(CGroupObj& group, double d, double H, double W, double O, double alpha,
                        const CModelProps* props, int variant)
{
    group.RemoveAllChildren();
    int count = 0;
    const auto next = [&count] { return SegmentName(++count); };
    // An upright slab is one box, turned so that W lies along x and d along z. It is handled
    // before the division by the tangent, and the variant has no effect on it.
    if (alpha == 0.0)
    {
        AddPart(group, next(), props, GEOM_BOX, TPoint3D{d, H, W}, {{1, 1}}, TPoint3D{0.0, 0.0, d});
        return true;
    }
    // Slices of height d / tan(alpha) would never end on a slab without depth or height.
    if (!(d > 0.0 && H > 0.0 && alpha > 0.0 && alpha < kPi / 2.0))
        return false;
    // The slope advances d in z for every d / t in y. Each full slice is a parallelogram of that
    // height, made of two prisms.
    const double t = std::tan(alpha);
    // The prism turned so that its triangle lies under the slope instead of over it.
    const std::initializer_list<TTurn> flipped = {{0, 3}, {2, 2}};
    // Variant 1 adds a wedge below the foot, 2 one above the top, 3 both; other values add
    // neither.
    if (variant == 1 || variant == 3)
        AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, d, d / t}, flipped,
                TPoint3D{W, -d / t, 0.0});
    if (variant == 2 || variant == 3)
        AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, d / t, d}, {},
                TPoint3D{0.0, H, H * t});
    const double slant = H / std::cos(alpha);
    // The end wedges may already be in the group, so it is emptied again: a false result leaves no
    // parts behind.
    if (!IsInclinedRatioAllowed(d, H, alpha))
    {
        group.RemoveAllChildren();
        return false;
    }
    const double e = 0.01 * slant;
    for (int o = 1;; ++o)
    {
        const double y0 = (o - 1) * d / t;
        const double z0 = (o - 1) * d;
        // How far the slope covered by o slices passes its full length; negative while more is to
        // come. With d = 1, H = 3 and 45 degrees, u is -2.83, -1.41 and then 0, so the third slice
        // closes the slab. It grows with every pass, which ends the loop.
        const double u = o * d / std::sin(alpha) - slant;
        if (u < -e)
        {
            AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, d / t, d}, {},
                    TPoint3D{0.0, y0, z0});
            AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, d, d / t}, flipped,
                    TPoint3D{W, y0, z0 + d});
            continue;
        }
        if (std::fabs(u) <= e)
        {
            // Within one percent of the slope's length, the last slice takes what remains of H and
            // O instead of a full step, so no sliver is left at the top. The pieces meet only if O
            // equals H * tan(alpha).
            AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, H - y0, O - z0}, {},
                    TPoint3D{0.0, y0, z0});
            AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, d, H - y0}, flipped,
                    TPoint3D{W, y0, O});
            return true;
        }
        // The full slice would pass the top, so it is cut at H: two smaller prisms with a box
        // between them. With d = 1, H = O = 2.5 and 45 degrees, the third slice starts at 2, and
        // both prisms and the box measure 0.5 by 0.5.
        const double Hr = H - y0;
        const double Or = O - z0;
        AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, Hr, Or}, {}, TPoint3D{0.0, y0, z0});
        AddPart(group, next(), props, GEOM_PRISM, TPoint3D{W, Or, Hr}, flipped,
                TPoint3D{W, y0, z0 + d});
        AddPart(group, next(), props, GEOM_BOX, TPoint3D{W, Hr, d - Or}, {}, TPoint3D{0.0, y0, O});
        return true;
    }
}
