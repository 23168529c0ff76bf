// The line and polygon shapes of a copper layer's artwork: placement from the drawing, copper
// inside a box (segment clipping for traces, Clipper's integer intersection for areas), the
// old packed record of traces, the archive forms and the drawing on the board face.
#include "objects/pcb/CNewPcbLayerEntity.h"

#include "objects/pcb/PolygonTriangulation.h"
#include "objects/pcb/TDXFLine.h"

#include "views/CDrawContext2D.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"
#include "platform/paint/CDC.h"

#include <GL/gl.h>
#include <clipper.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

// Turns drawing shapes into placed copper in metres, measures how much of each lies in a box, and
// draws and stores them. Constructors convert units first and then apply the artwork placement, so
// every later step works in the board frame. A line is measured by the share of its centre line
// inside the box, a polygon by intersecting integer contours that are built on first use and then
// shared between threads. Drawing goes through OnBoardFace, which puts board coordinates on the
// rotated and moved top face.
IMPLEMENT_SERIAL(CNewPcbLayerEntity, CObject, 0)
IMPLEMENT_SERIAL(CNewPcbLayerEntity_Line, CNewPcbLayerEntity,
                 VERSIONABLE_SCHEMA | CNewPcbLayerEntity_Line::kSchema)
IMPLEMENT_SERIAL(CNewPcbLayerEntity_Polygon, CNewPcbLayerEntity,
                 VERSIONABLE_SCHEMA | CNewPcbLayerEntity_Polygon::kSchema)

namespace
{
constexpr int kLengthQuantity = 9;
// At or below this area a trace is drawn in 2D as a bare line, since its outline would have no
// visible width.
constexpr float kTinyLineArea = 2.220446e-16F;

double ToMetres(const CUnitsTable& units, int unit, double value)
{
    return units.FromUnit(kLengthQuantity, unit, value, false);
}

/// The scaled coordinate truncated toward zero, as the clip paths hold it. Values beyond the
/// 32-bit range saturate; the layers refuse such artwork when it comes in.
ClipperLib::cInt ToClip(double value, double scale)
{
    const double scaled = std::trunc(value * scale);
    // Written as a negated comparison so that NaN also ends up at the lower limit instead of
    // reaching the integer cast, where it would be undefined.
    if (!(scaled > static_cast<double>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    if (!(scaled < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<ClipperLib::cInt>(static_cast<std::int32_t>(scaled));
}

bool FitsClip(double value)
{
    // Truncates as ToClip does before testing, so a fraction beyond the limit is still accepted
    // when its whole part fits. NaN fails both comparisons and is refused.
    const double scaled = std::trunc(value * CNewPcbLayerEntity_Polygon::kClipScale);
    return scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

/// A point on the board's top face, clamped to the board, placed in the view.
TPoint3D OnBoardFace(double x, double y, const CTransform& placement, const TPoint3D& boardSize)
{
    // Only the far edges are capped here. The height is the board's full thickness, and the point
    // is rotated before the translation is added.
    const TPoint3D local{std::min(x, boardSize.x), std::min(y, boardSize.y), boardSize.z};
    TPoint3D out;
    placement.GetOrientation().Apply(local, out);
    return out + placement.GetTranslation();
}

void GLNormalAlong(int axis, double sign)
{
    // An axis outside 0 to 2 leaves a zero normal.
    double n[3] = {0.0, 0.0, 0.0};
    if (axis >= 0 && axis < 3)
        n[axis] = sign;
    glNormal3d(n[0], n[1], n[2]);
}

void GLVertex(const TPoint3D& p)
{
    glVertex3d(p.x, p.y, p.z);
}

float ReadFloat(const unsigned char* bytes)
{
    // Copied byte by byte because a float inside a packed record need not be aligned. The bytes
    // are taken in the machine's own order.
    float value = 0.0F;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
} // namespace

TPoint2D PlaceArtworkPoint(const TPoint2D& p, const ArtworkPlacement& a)
{
    // Turns the point by q quarter turns counter-clockwise and shifts it so that the turned
    // drawing box starts at the origin. With a box from (0, 0) to (4, 2), the point (1, 0) becomes
    // (2, 1) for q = 1, (3, 2) for q = 2 and (0, 3) for q = 3. Any other value only shifts. The
    // box must be in the same units as the point.
    switch (a.q)
    {
    case 1:
        return {a.y1 - p.y, p.x - a.x0};
    case 2:
        return {a.x1 - p.x, a.y1 - p.y};
    case 3:
        return {p.y - a.y0, a.x1 - p.x};
    default:
        return {p.x - a.x0, p.y - a.y0};
    }
}

bool IntersectSegments(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& q1,
                       const TPoint2D& q2, double& t, double& u)
{
    // Solves for both parameters with cross products: t runs from p1 to p2 and u from q1 to q2.
    // For (0,0)-(4,0) against (1,-1)-(1,1), d is 8 and n is 2, giving t = 0.25 and u = 0.5. When
    // the crossing lies outside a segment the result is false, though t and u are still written.
    const TPoint2D p = p2 - p1;
    const TPoint2D q = q2 - q1;
    const double d = p.x * q.y - p.y * q.x;
    const double n = q.x * (p1.y - q1.y) - q.y * (p1.x - q1.x);
    if (d != 0.0)
    {
        t = n / d;
        u = (p.x * (p1.y - q1.y) - p.y * (p1.x - q1.x)) / d;
        return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
    }
    // Parallel segments on one line have no single crossing point, so both parameters are reported
    // as 1. Parallel segments apart from each other leave t and u untouched.
    if (n == 0.0)
    {
        t = 1.0;
        u = 1.0;
        return true;
    }
    return false;
}

// ---- Base ---------------------------------------------------------------------------------

CNewPcbLayerEntity* CNewPcbLayerEntity::Clone() const
{
    return new CNewPcbLayerEntity(*this);
}

double CNewPcbLayerEntity::GetAreaInBox(const TBox2D& /*box*/) const
{
    // The base has no geometry, and zero lets a layer add it to the sum without testing its kind.
    return 0.0;
}

void CNewPcbLayerEntity::DrawGL(const CTransform& /*placement*/, const TPoint3D& /*size*/) const
{
}

void CNewPcbLayerEntity::Draw2D(CDrawContext2D& /*ctx*/, const CTransform& /*placement*/,
                                const TPoint3D& /*size*/) const
{
}

int CNewPcbLayerEntity::GetOldRecordSize(int /*schema*/) const
{
    return 0;
}

void CNewPcbLayerEntity::ReadOldRecord(const unsigned char* /*record*/, int /*schema*/)
{
}

void CNewPcbLayerEntity::Serialize(CArchive& /*ar*/)
{
}

void CNewPcbLayerEntity::SerializeBaseTag(CArchive& ar)
{
    // The derived classes call this ahead of their own fields both when storing and when loading.
    // Leaving it out on one side would shift everything that follows. The base's schema is read
    // only to move past it.
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CNewPcbLayerEntity));
        return;
    }
    unsigned int schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CNewPcbLayerEntity), &schema);
}

// ---- Line ---------------------------------------------------------------------------------

CNewPcbLayerEntity_Line::CNewPcbLayerEntity_Line(const pcbartwork::TDXFLine& line,
                                                 const CUnitsTable& units, int unit,
                                                 const ArtworkPlacement& placement)
    : CNewPcbLayerEntity(kLine)
{
    const TPoint2D a = PlaceArtworkPoint(
        {ToMetres(units, unit, line.x1), ToMetres(units, unit, line.y1)}, placement);
    const TPoint2D b = PlaceArtworkPoint(
        {ToMetres(units, unit, line.x2), ToMetres(units, unit, line.y2)}, placement);
    // Metres in one drawing unit. Areas scale with its square: in millimetres u is 0.001, so 2 mm2
    // becomes 2e-6 m2.
    const double u = ToMetres(units, unit, 1.0);
    m_x1 = static_cast<float>(a.x);
    m_y1 = static_cast<float>(a.y);
    m_x2 = static_cast<float>(b.x);
    m_y2 = static_cast<float>(b.y);
    m_area = static_cast<float>(line.area * u * u);
    m_nCaps = line.caps;
}

CNewPcbLayerEntity_Line::CNewPcbLayerEntity_Line(float x1, float y1, float x2, float y2, float area,
                                                 int caps)
    : CNewPcbLayerEntity(kLine), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_area(area), m_nCaps(caps)
{
}

CNewPcbLayerEntity* CNewPcbLayerEntity_Line::Clone() const
{
    return new CNewPcbLayerEntity_Line(*this);
}

double CNewPcbLayerEntity_Line::GetAreaInBox(const TBox2D& box) const
{
    // The trace counts as its centre line with the area spread evenly along it, so the result is
    // the area times the fraction of length inside. Its width plays no part at the box's edges.
    const double area = m_area;
    const TPoint2D p1 = GetP1();
    const TPoint2D p2 = GetP2();
    const bool in1 = box.ContainsPoint(p1);
    const bool in2 = box.ContainsPoint(p2);
    if (in1 && in2)
        return area;
    // Corners go round the box, so edge i runs from corner i to the next one and the modulo closes
    // the ring from corner 3 back to 0.
    const TPoint2D corners[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
    double t[4] = {};
    bool hit[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        double u = 0.0;
        hit[i] = IntersectSegments(p1, p2, corners[i], corners[(i + 1) % 4], t[i], u);
    }
    // A trace with both ends outside may still cross the box, and the part between the first two
    // edges hit is what counts. From (-1, 0.5) to (3, 0.5) across the unit box, the right edge is
    // hit at 0.5 and the left at 0.25, so a quarter of the area is returned. Fewer than two hits
    // give zero.
    if (!in1 && !in2)
    {
        int first = -1;
        for (int i = 0; i < 4; ++i)
        {
            if (!hit[i])
                continue;
            if (first < 0)
                first = i;
            else
                return std::fabs(t[first] - t[i]) * area;
        }
        return 0.0;
    }
    // Since t is measured from p1, it is the inside share when p1 is inside and the outside share
    // otherwise. A hit at 0.25 gives a quarter of the area in the first case and three quarters in
    // the second.
    for (int i = 0; i < 4; ++i)
        if (hit[i])
            return in1 ? t[i] * area : (1.0 - t[i]) * area;
    return 0.0;
}

void CNewPcbLayerEntity_Line::GetOutline(TPoint2D (&c)[4]) const
{
    const float dx = m_x2 - m_x1;
    const float dy = m_y2 - m_y1;
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // The width is not stored but follows from area / length, and h is half of it. The pair (b, a)
    // is a step of h along the trace and (-a, b) the same step across it. From (0,0) to (4,0) with
    // area 2, h is 0.25 and the corners with both ends extended are (-0.25, 0.25), (-0.25, -0.25),
    // (4.25, -0.25) and (4.25, 0.25). A zero length has no direction, so all steps become zero.
    const double h = length > 0.0 ? m_area / length * 0.5 : 0.0;
    const double a = length > 0.0 ? h * dy / length : 0.0;
    const double b = length > 0.0 ? h * dx / length : 0.0;
    // Caps 0 lengthens both ends by half the width, 1 only the second end, 2 only the first, and
    // other values neither. The extension affects the drawing alone; GetAreaInBox works from
    // m_area.
    const double g = (m_nCaps == 0 || m_nCaps == 2) ? 1.0 : 0.0;
    const double e = (m_nCaps == 0 || m_nCaps == 1) ? 1.0 : 0.0;
    const double x1 = m_x1, y1 = m_y1, x2 = m_x2, y2 = m_y2;
    c[0] = {x1 - a - g * b, y1 + b - g * a};
    c[1] = {x1 + a - g * b, y1 - b - g * a};
    c[2] = {x2 + a + e * b, y2 - b + e * a};
    c[3] = {x2 - a + e * b, y2 + b + e * a};
}

void CNewPcbLayerEntity_Line::DrawGL(const CTransform& placement, const TPoint3D& boardSize) const
{
    const int k = placement.GetLocalAxis(2);
    // Without area there is no width to fill, so the centre line is drawn.
    if (m_area == 0.0F)
    {
        glBegin(GL_LINES);
        GLVertex(OnBoardFace(m_x1, m_y1, placement, boardSize));
        GLVertex(OnBoardFace(m_x2, m_y2, placement, boardSize));
        glEnd();
        return;
    }
    TPoint2D c[4];
    GetOutline(c);
    TPoint3D v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = OnBoardFace(c[i].x, c[i].y, placement, boardSize);
    // GetOutline returns the corners in ring order, while a strip needs them in zigzag: 0, 1, 3, 2
    // gives two triangles that together cover the rectangle.
    const int order[4] = {0, 1, 3, 2};
    // The strip is drawn twice, with opposite winding and opposite normals, so that it is lit from
    // either side. The last call puts the winding back to counter-clockwise for whatever is drawn
    // next.
    glFrontFace(GL_CCW);
    GLNormalAlong(k, 1.0);
    glBegin(GL_TRIANGLE_STRIP);
    for (const int i : order)
        GLVertex(v[i]);
    glEnd();
    glFrontFace(GL_CW);
    GLNormalAlong(k, -1.0);
    glBegin(GL_TRIANGLE_STRIP);
    for (const int i : order)
        GLVertex(v[i]);
    glEnd();
    glFrontFace(GL_CCW);
}

void CNewPcbLayerEntity_Line::Draw2D(CDrawContext2D& ctx, const CTransform& placement,
                                     const TPoint3D& boardSize) const
{
    if (m_area > kTinyLineArea)
    {
        TPoint2D c[4];
        GetOutline(c);
        TPoint3D v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = OnBoardFace(c[i].x, c[i].y, placement, boardSize);
        ctx.Polygon(4, v);
        return;
    }
    ctx.MoveTo(OnBoardFace(m_x1, m_y1, placement, boardSize));
    ctx.LineTo(OnBoardFace(m_x2, m_y2, placement, boardSize));
}

int CNewPcbLayerEntity_Line::GetOldRecordSize(int /*schema*/) const
{
    return kOldRecordSize;
}

void CNewPcbLayerEntity_Line::ReadOldRecord(const unsigned char* record, int /*schema*/)
{
    // Byte 0 is the kind, already tested by the layer. Five floats follow, both x values before
    // both y values, unlike the order Serialize uses. The record has no caps, and 0 draws both
    // ends extended.
    m_x1 = ReadFloat(record + 1);
    m_x2 = ReadFloat(record + 5);
    m_y1 = ReadFloat(record + 9);
    m_y2 = ReadFloat(record + 13);
    m_area = ReadFloat(record + 17);
    m_nCaps = 0;
}

bool CNewPcbLayerEntity_Line::FitsClipRange() const
{
    // Lines are measured in floating point and never reach Clipper, but they keep to the same
    // coordinate range as polygons.
    return FitsClip(m_x1) && FitsClip(m_y1) && FitsClip(m_x2) && FitsClip(m_y2);
}

void CNewPcbLayerEntity_Line::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBaseTag(ar);
        ar << m_x1 << m_y1 << m_x2 << m_y2 << m_area << m_nCaps;
        return;
    }
    // The object's own schema is checked before the base tag is read, since it decides below
    // whether the caps are in the file. Schema 0 traces get caps 0.
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    SerializeBaseTag(ar);
    ar >> m_x1 >> m_y1 >> m_x2 >> m_y2 >> m_area;
    m_nCaps = 0;
    if (schema >= 1)
        ar >> m_nCaps;
}

// ---- Polygon ------------------------------------------------------------------------------

struct CNewPcbLayerEntity_Polygon::TClipCache
{
    ClipperLib::Paths paths;
};

CNewPcbLayerEntity_Polygon::CNewPcbLayerEntity_Polygon() : CNewPcbLayerEntity(kPolygon)
{
    // The other constructors start from here: the box has to be empty before IncludePoint can grow
    // it from the first point on.
    m_box.SetEmpty();
}

CNewPcbLayerEntity_Polygon::CNewPcbLayerEntity_Polygon(const pcbartwork::TDXFPolygon& polygon,
                                                       const CUnitsTable& units, int unit,
                                                       const ArtworkPlacement& placement)
    : CNewPcbLayerEntity_Polygon()
{
    m_points.reserve(polygon.points.size());
    for (const TPoint2D& p : polygon.points)
    {
        const TPoint2D placed =
            PlaceArtworkPoint({ToMetres(units, unit, p.x), ToMetres(units, unit, p.y)}, placement);
        m_points.push_back(placed);
        m_box.IncludePoint(placed);
    }
    m_contourSizes.assign(polygon.contourSizes.begin(), polygon.contourSizes.end());
    // Needs the points and contour sizes in place. The resulting indices refer to m_points, so the
    // order of the points must not change afterwards.
    m_triangles = TriangulatePolygonWithHoles(m_points, m_contourSizes);
    const double u = ToMetres(units, unit, 1.0);
    m_area = polygon.area * u * u;
}

CNewPcbLayerEntity_Polygon::CNewPcbLayerEntity_Polygon(std::vector<TPoint2D> points,
                                                       std::vector<std::int32_t> contours,
                                                       double area)
    : CNewPcbLayerEntity_Polygon()
{
    // Points and area are taken as they come, without unit conversion or placement, so they must
    // already be in metres in the board frame.
    m_points = std::move(points);
    m_contourSizes = std::move(contours);
    for (const TPoint2D& p : m_points)
        m_box.IncludePoint(p);
    m_triangles = TriangulatePolygonWithHoles(m_points, m_contourSizes);
    m_area = area;
}

// The clip cache and its once flag are left out on purpose: a once_flag cannot be copied, and the
// copy builds its own cache when first asked for an area.
CNewPcbLayerEntity_Polygon::CNewPcbLayerEntity_Polygon(const CNewPcbLayerEntity_Polygon& other)
    : CNewPcbLayerEntity(other), m_points(other.m_points), m_contourSizes(other.m_contourSizes),
      m_area(other.m_area), m_box(other.m_box), m_triangles(other.m_triangles)
{
}

CNewPcbLayerEntity_Polygon::~CNewPcbLayerEntity_Polygon() = default;

CNewPcbLayerEntity* CNewPcbLayerEntity_Polygon::Clone() const
{
    return new CNewPcbLayerEntity_Polygon(*this);
}

bool CNewPcbLayerEntity_Polygon::HasClipCache() const
{
    return m_clip != nullptr;
}

void CNewPcbLayerEntity_Polygon::BuildClipCache() const
{
    // Runs once per polygon under m_clipOnce, so points or contours changed after the first area
    // query would not reach the cache.
    auto cache = std::make_unique<TClipCache>();
    std::size_t start = 0;
    for (const std::int32_t size : m_contourSizes)
    {
        // `start` never passes the number of points, so the subtraction cannot wrap. With 10
        // points and contours of 6 and 5, the first is taken and the second ends the list, as only
        // 4 points remain.
        if (size < 0 || static_cast<std::size_t>(size) > m_points.size() - start)
            break;
        ClipperLib::Path path;
        path.reserve(static_cast<std::size_t>(size));
        for (std::size_t i = start; i < start + static_cast<std::size_t>(size); ++i)
            path.emplace_back(ToClip(m_points[i].x, m_clipScale),
                              ToClip(m_points[i].y, m_clipScale));
        start += static_cast<std::size_t>(size);
        cache->paths.push_back(std::move(path));
    }
    m_clip = std::move(cache);
}

double CNewPcbLayerEntity_Polygon::GetAreaInBox(const TBox2D& box) const
{
    // A box apart from the polygon's own holds none of its copper: most boxes of a grid are.
    if (box.max.x < m_box.min.x || box.min.x > m_box.max.x || box.max.y < m_box.min.y ||
        box.min.y > m_box.max.y)
        return 0.0;
    // The first caller builds the cache while others asking at the same moment wait. Afterwards it
    // is only read, which lets several threads measure one polygon.
    std::call_once(m_clipOnce, [this] { BuildClipCache(); });
    if (m_clip->paths.empty())
        return 0.0;
    // The box goes through the same truncation as the contours. Neighbouring boxes that share an
    // edge value get the same integer for it, so no strip between them is lost or counted twice.
    const ClipperLib::cInt x0 = ToClip(box.min.x, m_clipScale);
    const ClipperLib::cInt y0 = ToClip(box.min.y, m_clipScale);
    const ClipperLib::cInt x1 = ToClip(box.max.x, m_clipScale);
    const ClipperLib::cInt y1 = ToClip(box.max.y, m_clipScale);
    const ClipperLib::Path clip = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    ClipperLib::Clipper clipper;
    clipper.AddPaths(m_clip->paths, ClipperLib::ptSubject, true);
    clipper.AddPath(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    // Under the even-odd rule a contour inside another becomes a hole whichever way its points
    // run.
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftEvenOdd,
                    ClipperLib::pftEvenOdd);
    double sum = 0.0;
    // Clipper's area is signed: outer contours of a solution are positive and holes negative, so a
    // plain sum subtracts the holes. An outer contour of 100 with a hole of 20 gives 80.
    for (const ClipperLib::Path& path : solution)
        sum += ClipperLib::Area(path);
    // Both coordinates were scaled, so the area carries the factor twice.
    return sum / (m_clipScale * m_clipScale);
}

void CNewPcbLayerEntity_Polygon::DrawGL(const CTransform& placement,
                                        const TPoint3D& boardSize) const
{
    const int k = placement.GetLocalAxis(2);
    std::vector<TPoint3D> placed;
    // Every point is placed once, in order, so that the triangle indices can be used directly on
    // the placed list.
    placed.reserve(m_points.size());
    for (const TPoint2D& p : m_points)
        placed.push_back(OnBoardFace(p.x, p.y, placement, boardSize));
    auto triangles = [&]
    {
        glBegin(GL_TRIANGLES);
        for (const std::uint32_t index : m_triangles)
            if (index < placed.size())
                GLVertex(placed[index]);
        glEnd();
    };
    // Two passes with opposite winding and normals light the area from both sides, and the final
    // call restores counter-clockwise winding.
    glFrontFace(GL_CCW);
    GLNormalAlong(k, -1.0);
    triangles();
    glFrontFace(GL_CW);
    GLNormalAlong(k, 1.0);
    triangles();
    glFrontFace(GL_CCW);
}

void CNewPcbLayerEntity_Polygon::Draw2D(CDrawContext2D& ctx, const CTransform& placement,
                                        const TPoint3D& boardSize) const
{
    if (!ctx.hdc || m_points.empty())
        return;
    std::vector<CPoint> device;
    std::vector<int> counts;
    std::size_t start = 0;
    for (const std::int32_t size : m_contourSizes)
    {
        // The same limit as in BuildClipCache, so the 2D drawing and the area calculation use the
        // same contours.
        if (size < 0 || static_cast<std::size_t>(size) > m_points.size() - start)
            break;
        for (std::size_t i = start; i < start + static_cast<std::size_t>(size); ++i)
        {
            const TPoint3D p = OnBoardFace(m_points[i].x, m_points[i].y, placement, boardSize);
            device.emplace_back(ctx.ToDeviceX(p.x), ctx.ToDeviceY(p.y));
        }
        counts.push_back(size);
        start += static_cast<std::size_t>(size);
    }
    if (counts.empty())
        return;
    // ALTERNATE is the even-odd rule of GetAreaInBox, so holes stay open on screen as well. The
    // previous mode is put back because the device context is shared with other drawing.
    const int previous = ctx.hdc->SetPolyFillMode(ALTERNATE);
    ctx.hdc->PolyPolygon(device.data(), counts.data(), static_cast<int>(counts.size()));
    ctx.hdc->SetPolyFillMode(previous);
}

bool CNewPcbLayerEntity_Polygon::FitsClipRange() const
{
    // One point out of range refuses the whole polygon, because ToClip would pull that point to
    // the limit and change the shape. A polygon without points passes.
    return std::all_of(m_points.begin(), m_points.end(),
                       [](const TPoint2D& p) { return FitsClip(p.x) && FitsClip(p.y); });
}

void CNewPcbLayerEntity_Polygon::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Triangles and box are stored with the points, so loading needs no new triangulation. The
        // point count is 32-bit while the contour and index counts are 64-bit, and the reading
        // side has to keep these widths.
        SerializeBaseTag(ar);
        ar << static_cast<std::int32_t>(m_points.size());
        for (const TPoint2D& p : m_points)
            ar << p.x << p.y;
        ar << static_cast<std::uint64_t>(m_contourSizes.size());
        for (const std::int32_t size : m_contourSizes)
            ar << size;
        ar << static_cast<std::uint64_t>(m_triangles.size());
        for (const std::uint32_t index : m_triangles)
            ar << static_cast<std::int32_t>(index);
        ar << m_area << m_box.min.x << m_box.min.y << m_box.max.x << m_box.max.y;
        return;
    }
    (void)CheckArchiveSchema(ar, kSchema);
    SerializeBaseTag(ar);
    std::int32_t count = 0;
    ar >> count;
    // A negative count has to go before the unsigned cast. The check after it compares the count
    // with the bytes left, 16 for each point, so a damaged file cannot ask for a huge allocation.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2 * sizeof(double));
    m_points.assign(static_cast<std::size_t>(count), TPoint2D());
    for (TPoint2D& p : m_points)
        ar >> p.x >> p.y;
    std::uint64_t contours = 0;
    ar >> contours;
    ar.CheckRemaining(contours, sizeof(std::int32_t));
    m_contourSizes.assign(static_cast<std::size_t>(contours), 0);
    // Kept in 64 bits so that adding many 32-bit sizes does not overflow before the comparison
    // with the point count.
    std::uint64_t total = 0;
    for (std::int32_t& size : m_contourSizes)
    {
        ar >> size;
        if (size < 0)
            ar.ThrowException(CArchiveException::genericException);
        total += static_cast<std::uint64_t>(size);
    }
    // The contours share out the points; more than there are would read past them.
    if (total > m_points.size())
        ar.ThrowException(CArchiveException::genericException);
    std::uint64_t indices = 0;
    ar >> indices;
    ar.CheckRemaining(indices, sizeof(std::int32_t));
    m_triangles.assign(static_cast<std::size_t>(indices), 0);
    for (std::uint32_t& index : m_triangles)
    {
        std::int32_t value = 0;
        ar >> value;
        // Each index has to name an existing point. Negative values are refused before the cast
        // that would make them large positive ones.
        if (value < 0 || static_cast<std::size_t>(value) >= m_points.size())
            ar.ThrowException(CArchiveException::genericException);
        index = static_cast<std::uint32_t>(value);
    }
    // The box is taken from the file and not rebuilt from the points, and GetAreaInBox relies on
    // it to skip boxes that lie apart from the polygon.
    ar >> m_area >> m_box.min.x >> m_box.min.y >> m_box.max.x >> m_box.max.y;
}
