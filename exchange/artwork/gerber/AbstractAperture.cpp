// Gerber apertures: standard shapes, block apertures and the placing of a flash.
#include "exchange/artwork/gerber/AbstractAperture.h"

#include "exchange/artwork/gerber/GerberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>

namespace Gerber
{
// The tolerance is relative to the smaller size, so it is zero when either value is zero; the
// plain comparison in front lets two zeros count as equal.
bool SameSize(double a, double b)
{
    return a == b || std::fabs(a - b) < DBL_EPSILON * std::min(std::fabs(a), std::fabs(b));
}

// Paints the objects onto `shape` in their order, one Clipper pass for each run of equal polarity.
// Dark, dark, clear, dark takes three passes: add two, cut one, add one. Runs must not be joined
// across a change, because later dark objects fill again what a clear one removed. `shape` is also
// the starting picture, so its earlier content counts.
void MergeByPolarity(const std::vector<GraphicObject>& objects, Paths& shape)
{
    std::size_t i = 0;
    while (i < objects.size())
    {
        const int polarity = objects[i].state.polarity;
        ClipperLib::Clipper clipper;
        AddChecked(clipper, shape, ClipperLib::ptSubject);
        for (; i < objects.size() && objects[i].state.polarity == polarity; ++i)
            AddChecked(clipper, objects[i].shape, ClipperLib::ptClip);
        Paths result;
        // Polarity 0 adds and any other value cuts. Positive filling lets holes wound the opposite
        // way stay open in the union. The cut uses non-zero filling because GetFlashPaths reverses
        // clear paths, and positive filling would ignore their negative winding.
        if (polarity == 0)
            clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftPositive,
                            ClipperLib::pftPositive);
        else
            clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
        shape.swap(result);
    }
}

AbstractAperture::AbstractAperture(double holeDiameter, const int& units)
    : m_holeDiameter(holeDiameter), m_units(units), m_out(&std::cout)
{
}

AbstractAperture::~AbstractAperture() = default;

// Builds on first use and keeps the result. BuildShape sets both `m_shape` and `m_size`, so
// anything that reads either has to call this first.
void AbstractAperture::EnsureShape()
{
    if (m_built)
        return;
    BuildShape();
    m_built = true;
}

double AbstractAperture::GetSize()
{
    EnsureShape();
    // A macro keeps its size in the file's unit, as its shape; the reader strokes in
    // millimetres, so an inch macro's size is converted here as its flash is.
    if (GetKind() == kMacro && m_units == 0)
        return m_size * 25.4;
    return m_size;
}

// Appends the flash to `out` and works on copies, so the kept shape can be flashed again. The
// order matters: polarity, unit, mirroring, then turning and scaling about the aperture's origin,
// and the move to the flash point last. Moving earlier would swing the flash around the origin.
void AbstractAperture::GetFlashPaths(Paths& out, const GraphicsState& state)
{
    EnsureShape();
    // A plain flash skips the trigonometry and with it the rounding of every vertex.
    const bool transform = !(state.rotation == 0.0 && state.scale == 1.0);
    const IntPoint origin(0, 0);
    for (const Path& source : m_shape)
    {
        Path path = source;
        if (state.polarity == 1)
            ClipperLib::ReversePath(path);
        if (GetKind() == kMacro && m_units == 0)
            for (IntPoint& v : path)
                v = IntPoint(ToUnits(static_cast<double>(v.X) * 25.4),
                             ToUnits(static_cast<double>(v.Y) * 25.4));
        // Taken after the polarity reversal, so it records the winding the finished path must
        // have.
        const bool negative = ClipperLib::Area(path) < 0;
        for (IntPoint& v : path)
        {
            // Bit 1 negates X, bit 2 negates Y, and 3 does both. The value -1 means no mirroring
            // and needs its own test, since all its bits are set.
            if (state.mirror != -1 && (state.mirror & 1))
                v.X = -v.X;
            if (state.mirror != -1 && (state.mirror & 2))
                v.Y = -v.Y;
            if (transform)
            {
                const double d = PointAngle(origin, v);
                const double r = PointDistance(origin, v);
                const double t = (state.rotation - d) * kPi / 180.0;
                v = IntPoint(ToUnits(std::cos(t) * r * state.scale),
                             ToUnits(std::sin(t) * r * state.scale));
            }
        }
        // Mirroring in one axis flips the winding, which would turn a dark path into a clear one;
        // mirroring in both leaves it alone. The comparison handles either case.
        if ((ClipperLib::Area(path) < 0) != negative)
            ClipperLib::ReversePath(path);
        TranslatePath(path, IntPoint(state.x, state.y));
        out.push_back(std::move(path));
    }
}

// GetFlashPaths does not include the hole, so the caller has to add it, and has to expect an empty
// path when there is none. The reversal is the opposite of the one for the flash, so that the hole
// winds against its shape.
Path AbstractAperture::GetHolePath(const GraphicsState& state) const
{
    if (std::fabs(m_holeDiameter) <= 1e-12)
        return {};
    Path path = MakeCirclePath(m_holeDiameter * 100000.0, IntPoint(0, 0));
    if (state.polarity == 0)
        ClipperLib::ReversePath(path);
    TranslatePath(path, IntPoint(state.x, state.y));
    return path;
}

ApCircle::ApCircle(double diameter, double holeDiameter, const int& units)
    : AbstractAperture(holeDiameter, units), m_diameter(diameter)
{
}

void ApCircle::BuildShape()
{
    // Sizes are multiplied by 100000 to reach the integer coordinates: a diameter of 1.5 becomes
    // 150000.
    m_shape = {MakeCirclePath(m_diameter * 100000.0, IntPoint(0, 0))};
    m_size = m_diameter;
}

std::string ApCircle::Describe() const
{
    return FormatString("C(\xC3\x98%g)", m_diameter);
}

ApRectangle::ApRectangle(double xSize, double ySize, double holeDiameter, const int& units)
    : AbstractAperture(holeDiameter, units), m_ySize(ySize), m_xSize(xSize)
{
}

void ApRectangle::BuildShape()
{
    m_shape = {MakeRectPath(m_xSize * 100000.0, m_ySize * 100000.0, IntPoint(0, 0))};
    // The size of a rectangle is its diagonal: 3 by 4 gives 5.
    m_size = std::sqrt(m_xSize * m_xSize + m_ySize * m_ySize);
}

std::string ApRectangle::Describe() const
{
    if (SameSize(m_xSize, m_ySize))
        return FormatString("R(SQ %g)", m_xSize);
    return FormatString("R(%g x %g)", m_xSize, m_ySize);
}

bool ApRectangle::IsWiderThan(double width) const
{
    // The shorter side decides, and an equal width does not count as narrower.
    return width < std::min(m_xSize, m_ySize);
}

ApObround::ApObround(double xSize, double ySize, double holeDiameter, const int& units)
    : AbstractAperture(holeDiameter, units), m_ySize(ySize), m_xSize(xSize)
{
}

void ApObround::BuildShape()
{
    const int x = ToUnits(m_xSize * 100000.0);
    const int y = ToUnits(m_ySize * 100000.0);
    m_size = std::max(m_xSize, m_ySize);
    // Both values are whole numbers here, so in effect they must be equal. The outline is then a
    // plain circle, and the straight middle part, which would have no length, is not built.
    if (SameSize(x + 1.0, y + 1.0))
    {
        m_shape = {MakeCirclePath(x, IntPoint(0, 0))};
        return;
    }
    ClipperLib::Clipper clipper;
    if (y < x)
    {
        // For 3 by 1 the circles of diameter 100000 sit at -100000 and 100000, joined by a
        // rectangle of 200000 by 100000; the whole spans 300000, the full length.
        const long long half = (static_cast<long long>(x) - y) / 2;
        AddChecked(clipper, MakeCirclePath(y, IntPoint(-half, 0)), ClipperLib::ptSubject);
        AddChecked(clipper, MakeCirclePath(y, IntPoint(half, 0)), ClipperLib::ptSubject);
        AddChecked(clipper, MakeRectPath(static_cast<double>(x) - y, y, IntPoint(0, 0)),
                   ClipperLib::ptSubject);
    }
    else
    {
        const long long half = (static_cast<long long>(y) - x) / 2;
        AddChecked(clipper, MakeCirclePath(x, IntPoint(0, -half)), ClipperLib::ptSubject);
        AddChecked(clipper, MakeCirclePath(x, IntPoint(0, half)), ClipperLib::ptSubject);
        AddChecked(clipper, MakeRectPath(x, static_cast<double>(y) - x, IntPoint(0, 0)),
                   ClipperLib::ptSubject);
    }
    m_shape.clear();
    clipper.Execute(ClipperLib::ctUnion, m_shape, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
}

std::string ApObround::Describe() const
{
    return FormatString("O(%g x %g)", m_xSize, m_ySize);
}

bool ApObround::IsWiderThan(double width) const
{
    return width < std::min(m_xSize, m_ySize);
}

ApPolygon::ApPolygon(double outerDiameter, int vertexCount, double rotation, double holeDiameter,
                     const int& units)
    : AbstractAperture(holeDiameter, units), m_outerDiameter(outerDiameter), m_rotation(rotation),
      m_vertexCount(vertexCount)
{
}

void ApPolygon::BuildShape()
{
    Path path;
    for (int i = 0; i < m_vertexCount; ++i)
    {
        // The first corner lies on the positive X axis and the others follow at equal angles on
        // the outer circle. With diameter 2 and four corners they are 100000 from the centre.
        const double a = i * 360.0 / m_vertexCount * kPi / 180.0;
        path.push_back(IntPoint(ToUnits(std::cos(a) * m_outerDiameter * 100000.0 * 0.5),
                                ToUnits(std::sin(a) * m_outerDiameter * 100000.0 * 0.5)));
    }
    if (m_rotation > 0.1)
        RotatePath(path, m_rotation, IntPoint(0, 0));
    m_shape = {path};
    m_size = m_outerDiameter;
}

std::string ApPolygon::Describe() const
{
    return FormatString("P(\xC3\x98%g, N%d)", m_outerDiameter, m_vertexCount);
}

bool ApPolygon::IsWiderThan(double width) const
{
    // Compares with the diameter of the inscribed circle, not the outer one: a square of outer
    // diameter 1 gives cos(45°), about 0.707.
    return width < m_outerDiameter * std::cos(kPi / m_vertexCount);
}

ApBlock::ApBlock(const int& units) : AbstractAperture(0.0, units) {}

void ApBlock::BuildShape()
{
    // MergeByPolarity starts from what `m_shape` holds, so it must be empty for the block to
    // consist of its own objects alone.
    m_shape.clear();
    MergeByPolarity(m_objects, m_shape);
    *m_out << "Block aperture paths: " << m_shape.size() << '\n';
    // A fixed value, not measured from the merged paths.
    m_size = 1.0;
}
} // namespace Gerber
