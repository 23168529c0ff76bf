// The blower's parameters, its solver parts (walls, plates, gauges over the inlets and the fan
// across the outlet), its display mesh over a constrained triangulation of the scroll less the
// inlet, and its archive form.
#include "objects/parametric/CBlowerObjLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "model/props/CProps_FANx.h"

#include "objects/parametric/LayoutParts.h"

#include "objects/pcb/PolygonTriangulation.h"

#include "document/IProgramLog.h"

#include "model/ModelArchive.h"
#include "model/looks/CVisualProps.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/TPartNameFormat.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FAN.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchive.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>

// Turns five lengths and two inlet switches into two separate results: a display mesh of the
// scroll housing, and a set of box, gauge and fan parts for the solver. GetOutline gives the
// scroll contour and the inlet circle. BuildRenderMesh checks and triangulates them, and runs on
// construction, on loading and at the start of Build, so a direct change to a length shows in the
// mesh after the next Build. Build replaces the owner's generated children, carrying over the look
// of the old body, and connects the inlet gauges to the fan set by name. The fan set belongs to
// the layout and is cloned with it.
IMPLEMENT_SERIAL(CBlowerObjLayout, CObjLayout, VERSIONABLE_SCHEMA | CBlowerObjLayout::kSchema)

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// The three colour bytes are equal (60 each), a dark grey.
constexpr COLORREF kBodyColor = 0x3C3C3C;
// The flags of the body that Build carries over from the old body to the new one.
constexpr std::uint32_t kBodyLookFlags = NODE_WIREFRAME | NODE_CUSTOM_LOOK;
// An absolute tolerance, applied by IsEqual to point coordinates and to normal components alike.
constexpr double kMeshTolerance = 1e-6;

/// A box of the housing: size and lower corner.
struct TBlowerBox
{
    TPoint3D size;
    TPoint3D at;
};

bool IsFinitePoint(const TPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// Every extent finite and above 0.
bool IsSolidSize(const TPoint3D& size)
{
    // The finite test is needed beside the signs, since an infinite extent is also above 0.
    return IsFinitePoint(size) && size.x > 0.0 && size.y > 0.0 && size.z > 0.0;
}

/// A triangle record with the normal (b - a) x (c - a), normalised when it has a length.
TImportTriangle MakeTriangle(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c)
{
    TImportTriangle t;
    t.kind = 2;
    t.points[0] = a;
    t.points[1] = b;
    t.points[2] = c;
    // The unused fourth point is set to zero because IsEqual compares all four points of each
    // triangle.
    t.points[3] = TPoint3D();
    const TPoint3D u = b - a;
    const TPoint3D v = c - a;
    TPoint3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A triangle without area keeps its raw, nearly zero normal, which avoids a division by zero.
    if (length > DBL_MIN)
        n = TPoint3D{n.x / length, n.y / length, n.z / length};
    t.normal = n;
    return t;
}

TImportEdge MakeEdge(const TPoint3D& a, const TPoint3D& b)
{
    TImportEdge e;
    e.points[0] = a;
    e.points[1] = b;
    e.hidden = false;
    return e;
}

TPoint3D At(const TPoint2D& p, double z)
{
    return {p.x, p.y, z};
}

// Twice the signed area of the triangle o, a, b: positive when the turn is counter-clockwise. For
// (0,0), (1,0), (0,1) it is 1.
double Cross(const TPoint2D& o, const TPoint2D& a, const TPoint2D& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Whether the closed segments ab and cd meet.
bool SegmentsMeet(const TPoint2D& a, const TPoint2D& b, const TPoint2D& c, const TPoint2D& d)
{
    // d1 and d2 tell on which side of cd the points a and b lie, d3 and d4 the same for c and d
    // against ab. Opposite signs in both pairs mean a proper crossing.
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Only a bounding box test, so it is right just for a point already known to be in line with
    // the segment. The return below calls it only where the cross product is 0.
    auto onSegment = [](const TPoint2D& p, const TPoint2D& q, const TPoint2D& r)
    {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
           (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
}

/// Distance of p from the segment ab.
double SegmentDistance(const TPoint2D& p, const TPoint2D& a, const TPoint2D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // `s` is the place of the nearest point along ab, 0 at a and 1 at b. A segment of no length
    // uses a itself.
    double s = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    // When the foot of the perpendicular falls outside the segment, the nearer end is taken.
    s = std::clamp(s, 0.0, 1.0);
    const double qx = a.x + s * dx - p.x;
    const double qy = a.y + s * dy - p.y;
    return std::sqrt(qx * qx + qy * qy);
}

/// The contour is a simple counter-clockwise ring whose inside holds the whole inlet disc:
/// the only outline the triangulation is given.
bool IsUsableOutline(const std::vector<TPoint2D>& contour, const TPoint2D& centre, double radius)
{
    const std::size_t n = contour.size();
    if (n < 3)
        return false;
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const TPoint2D& a = contour[i];
        const TPoint2D& b = contour[(i + 1) % n];
        // Testing `a` alone covers all points, as each point is `a` once. Two equal neighbours
        // would make an edge without length, so the outline is refused.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || a == b)
            return false;
        // The shoelace sum: twice the signed area, positive for a counter-clockwise ring.
        area += a.x * b.y - a.y * b.x;
        // The disc must keep clear of every edge.
        if (!(SegmentDistance(centre, a, b) > radius))
            return false;
    }
    // Written as a negation so that a NaN area is refused along with clockwise and empty rings.
    if (!(area > 0.0))
        return false;
    // Starts at i + 2 because neighbouring edges share a point and would always be found to meet.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j)
        {
            // The first and last edges are neighbours too, sharing point 0.
            if (i == 0 && j == n - 1)
                continue;
            if (SegmentsMeet(contour[i], contour[(i + 1) % n], contour[j], contour[(j + 1) % n]))
                return false;
        }
    // The centre inside the ring (crossing count).
    bool inside = false;
    // Counts the edges crossed by a ray from the centre towards +x; an odd number means inside. A
    // horizontal edge fails the first test, so the division by b.y - a.y does not meet zero.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const TPoint2D& a = contour[i];
        const TPoint2D& b = contour[j];
        if ((a.y > centre.y) != (b.y > centre.y) &&
            centre.x < (b.x - a.x) * (centre.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}
} // namespace

CBlowerObjLayout::CBlowerObjLayout() : FanProps(CreateModelProps(PROPS_FAN))
{
    // The mesh is made at once from the initial lengths, without waiting for Build.
    BuildRenderMesh();
}

// The mesh is copied as it stands, while the fan set is cloned so that the copy and the original
// can be edited apart.
CBlowerObjLayout::CBlowerObjLayout(const CBlowerObjLayout& other)
    : CObjLayout(other), Triangles(other.Triangles), Edges(other.Edges),
      FanProps(CloneLayoutProps(other.FanProps)), Length(other.Length), Width(other.Width),
      InletDiameter(other.InletDiameter), OutletHeight(other.OutletHeight),
      Thickness(other.Thickness), InletAtZMin(other.InletAtZMin), InletAtZMax(other.InletAtZMax)
{
}

CBlowerObjLayout::~CBlowerObjLayout() = default;

CObjLayout* CBlowerObjLayout::Clone() const
{
    return new CBlowerObjLayout(*this);
}

CProps_FAN* CBlowerObjLayout::GetFanProps() const
{
    return dynamic_cast<CProps_FAN*>(FanProps.Get());
}

bool CBlowerObjLayout::HasValidScroll() const
{
    for (const double v : {Length, Width, InletDiameter, OutletHeight, Thickness})
        if (!std::isfinite(v) || !(v > 0.0))
            return false;
    // An outlet no higher than the width keeps the arcsine in GetOutline within range: H / r - 1
    // is at most 1 when H is at most 2r. The inlet must be narrower than the scroll's circle. The
    // length is not compared here; IsUsableOutline judges the contour it leads to.
    return OutletHeight <= Width && InletDiameter < Width;
}

// The contour runs counter-clockwise from the top of the scroll circle, down the left side, along
// the bottom and up to the outlet, whose two corners come last. BuildRenderMesh relies on both the
// direction and the last points.
void CBlowerObjLayout::GetOutline(std::vector<TPoint2D>& contour,
                                  std::vector<TPoint2D>& circle) const
{
    contour.clear();
    circle.clear();
    const double L = Length;
    const double W = Width;
    const double H = OutletHeight;
    const double r = W / 2;
    const TPoint2D c{r, r};
    for (int k = 0; k < kCirclePoints; ++k)
    {
        const double a = k * 6.0 * kDegree;
        circle.push_back(
            {c.x + InletDiameter / 2 * std::cos(a), c.y + InletDiameter / 2 * std::sin(a)});
    }
    // The arc starts at 90 degrees and ends where it reaches the outlet's lower side, y = W - H.
    // With W = 40 and H = 30, r is 20, the arcsine of 0.5 is 30 degrees and the sweep 240; the arc
    // ends at 330 degrees, where y = 20 - 10 = 10 = W - H. For an outlet lower than r the arc
    // stops at 360 degrees, at (W, r).
    const double sweep = r > H ? 270.0 : 270.0 - std::asin(H / r - 1.0) / kDegree;
    for (int l = 0; l < kArcPoints; ++l)
    {
        // Dividing by kArcPoints - 1 puts points on both ends of the arc.
        const double a = (90.0 + l * sweep / (kArcPoints - 1)) * kDegree;
        contour.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    // For a low outlet the side goes straight up from (W, r) to (W, W - H): with W = 40 and H =
    // 10, from (40, 20) to (40, 30). When L equals W this corner would coincide with the next
    // point, and IsUsableOutline refuses repeated points.
    if (r > H && std::abs(W - L) > 1e-6)
        contour.push_back({W, W - H});
    contour.push_back({L, W - H});
    contour.push_back({L, W});
}

void CBlowerObjLayout::BuildRenderMesh()
{
    // Cleared before any test, so lengths that give no usable outline leave an empty mesh, not the
    // previous one.
    Triangles.clear();
    Edges.clear();
    if (!HasValidScroll())
        return;
    std::vector<TPoint2D> contour;
    std::vector<TPoint2D> circle;
    GetOutline(contour, circle);
    const TPoint2D c{Width / 2, Width / 2};
    if (!IsUsableOutline(contour, c, InletDiameter / 2))
        return;

    const double T = Thickness;
    // Contour points come first, then the circle as the hole; `rings` holds the two counts. The
    // triangle indices refer to this joined list.
    std::vector<TPoint2D> points(contour);
    points.insert(points.end(), circle.begin(), circle.end());
    const std::vector<std::int32_t> rings{static_cast<std::int32_t>(contour.size()),
                                          static_cast<std::int32_t>(circle.size())};
    const std::vector<std::uint32_t> faces = TriangulatePolygonWithHoles(points, rings);
    // A polygon with one hole and no added points has as many triangles as points.
    if (faces.size() != 3 * points.size())
    {
        TRegistry<IProgramLog>::Get().AppendSessionLog(
            "Blower fan: the scroll outline could not be triangulated; the fan is drawn without "
            "its housing.");
        return;
    }
    for (std::size_t i = 0; i + 2 < faces.size(); i += 3)
    {
        TPoint2D a = points[faces[i]];
        TPoint2D b = points[faces[i + 1]];
        const TPoint2D& d = points[faces[i + 2]];
        // Brings each triangle to counter-clockwise order whatever the triangulation returned. The
        // face at T then points to +z, and the one at 0, with its last two points exchanged, to
        // -z. `a` and `b` are copies, so the swap leaves `points` alone.
        if (Cross(a, b, d) < 0.0)
            std::swap(a, b);
        Triangles.push_back(MakeTriangle(At(a, T), At(b, T), At(d, T)));
        Triangles.push_back(MakeTriangle(At(a, 0.0), At(d, 0.0), At(b, 0.0)));
    }

    const std::size_t n = contour.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const TPoint2D& p = contour[i];
        const TPoint2D& q = contour[(i + 1) % n];
        // Two triangles for each contour edge make the outer wall. The point order gives normals
        // pointing out of the housing, given the counter-clockwise contour.
        Triangles.push_back(MakeTriangle(At(q, 0.0), At(p, T), At(p, 0.0)));
        Triangles.push_back(MakeTriangle(At(q, 0.0), At(q, T), At(p, T)));
    }

    const std::size_t m = circle.size();
    // The cylindrical wall of an inlet recess between two heights, with normals towards the
    // inlet's axis, and the circle drawn as edges at both heights.
    auto inletWall = [&](double z0, double z1)
    {
        for (std::size_t i = 0; i < m; ++i)
        {
            const TPoint2D& p = circle[i];
            const TPoint2D& q = circle[(i + 1) % m];
            Triangles.push_back(MakeTriangle(At(q, z0), At(p, z0), At(p, z1)));
            Triangles.push_back(MakeTriangle(At(q, z0), At(p, z1), At(q, z1)));
        }
        for (const double z : {z0, z1})
            for (std::size_t i = 0; i < m; ++i)
                Edges.push_back(MakeEdge(At(circle[i], z), At(circle[(i + 1) % m], z)));
    };
    // An open inlet is recessed by 0.3 of the thickness: for T = 10 the walls run from 0 to 3 and
    // from 7 to 10.
    if (InletAtZMin)
        inletWall(0.0, 0.3 * T);
    if (InletAtZMax)
        inletWall(0.7 * T, T);

    // The triangulation leaves the circle open on both faces, so a fan of triangles round the
    // centre closes it: at the bottom of the recess for an open inlet, level with the face for a
    // closed one. The lower disc faces -z and the upper +z.
    const double zLow = InletAtZMin ? 0.3 * T : 0.0;
    const double zHigh = InletAtZMax ? 0.7 * T : T;
    for (std::size_t i = 0; i < m; ++i)
    {
        const TPoint2D& p = circle[i];
        const TPoint2D& q = circle[(i + 1) % m];
        Triangles.push_back(MakeTriangle(At(p, zLow), At(c, zLow), At(q, zLow)));
    }
    for (std::size_t i = 0; i < m; ++i)
    {
        const TPoint2D& p = circle[i];
        const TPoint2D& q = circle[(i + 1) % m];
        Triangles.push_back(MakeTriangle(At(p, zHigh), At(q, zHigh), At(c, zHigh)));
    }

    for (const double z : {0.0, T})
        for (std::size_t i = 0; i < n; ++i)
            Edges.push_back(MakeEdge(At(contour[i], z), At(contour[(i + 1) % n], z)));
    // Upright edges at the last three contour points: the two outlet corners and the point before
    // them, which is either the corner at (W, W - H) or the end of the arc.
    for (std::size_t i = n - 3; i < n; ++i)
        Edges.push_back(MakeEdge(At(contour[i], 0.0), At(contour[i], T)));
}

// The order matters: the old body's look is read before the children are removed, and the new body
// is added first because the next Build looks for it at child 0. The gauge list of the fan set is
// emptied before the inlets fill it again.
void CBlowerObjLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    ObjRefHolder<CVisualProps> keptLook;
    std::uint32_t keptFlags = 0;
    if (owner->GetChildCount() > 0)
        if (CCompObj* first = owner->GetChild(0)->AsCompObj())
        {
            // The holder keeps the look alive after the child it came from is removed.
            keptLook = ObjRefHolder<CVisualProps>(first->GetVisualProps());
            keptFlags = first->GetFlags();
        }
    owner->RemoveGeneratedChildren();
    BuildRenderMesh();

    const double L = Length;
    const double W = Width;
    const double d = InletDiameter;
    const double T = Thickness;
    // The walls are a tenth of the thickness. The solver's inlet is a square of side g with the
    // area of the round one, and v is the margin that centres it in the width. For W = 40 and d =
    // 20, g is about 17.72 and v about 11.14.
    const double t = 0.1 * T;
    const double h = OutletHeight - t;
    const double g = std::sqrt(kPi * d * d / 4.0);
    const double v = (W - g) / 2.0;

    if (ObjRefHolder<CCompObj> body = CreateComponent(PROPS_SBL, GEOM_ARBITRARY))
    {
        body->SetName(owner->GetName());
        if (keptLook)
        {
            body->SetVisualProps(keptLook.Get());
            // Sets the kept flags that were on and clears those that were off, so the new body
            // matches the old one in both directions.
            body->ModifyFlags(keptFlags & kBodyLookFlags, ~keptFlags & kBodyLookFlags);
        }
        else
        {
            if (body->GetVisualProps())
                body->GetVisualProps()->SetColor(kBodyColor);
            body->ModifyFlags(NODE_CUSTOM_LOOK, 0);
        }
        body->SetSize({L, W, T});
        body->ModifyFlags(NODE_PATH_HIDDEN, 0);
        owner->AddGeneratedChild(body.Get());
    }
    owner->ModifyFlags(NODE_NO_DISASSEMBLE, 0);

    CProps_FAN* fan = GetFanProps();
    // The set outlives the parts, so without this each rebuild would add the gauge names once
    // more.
    if (fan)
        fan->Values().m_gauges.RemoveAll();
    std::vector<TBlowerBox> boxes;
    // The side walls stand between the two plates: with T = 10, t is 1 and they run from z = 1 to
    // 9.
    boxes.push_back({{L, t, T - 2 * t}, {0.0, 0.0, t}});
    boxes.push_back({{L, t, T - 2 * t}, {0.0, W - t, t}});
    boxes.push_back({{t, W - 2 * t, T - 2 * t}, {0.0, t, t}});
    // The wall below the outlet, left out when the outlet takes up the whole side. With W = 40, an
    // outlet height of 30 and t = 1, h is 29 and the wall is 9 long, from y = 1 to 10, where the
    // fan begins.
    if (W - 2 * t - h > 0.0)
        boxes.push_back({{t, W - 2 * t - h, T - 2 * t}, {L - t, t, t}});
    // Adds one side of the housing: a single plate when closed, or four plates round a square
    // opening when it is an inlet. Plates are only collected in `boxes`, but the gauge is added to
    // the owner at once, so gauges come before boxes among the children.
    auto face = [&](bool inlet, double z0, const char* gaugeName)
    {
        if (!inlet)
        {
            boxes.push_back({{L, W, t}, {0.0, 0.0, z0}});
            return;
        }
        boxes.push_back({{v, W, t}, {0.0, 0.0, z0}});
        boxes.push_back({{g, v, t}, {v, 0.0, z0}});
        boxes.push_back({{g, v, t}, {v, W - v, z0}});
        boxes.push_back({{L - g - v, W, t}, {v + g, 0.0, z0}});
        // The gauge lies on the inner side of the plate. The exact comparison works because the
        // caller passes the literal 0.0 for the lower side.
        const TPoint3D at{v, v, z0 == 0.0 ? t : T - t};
        // The gauge is flat, so 1.0 stands in for its zero thickness, which IsSolidSize would
        // refuse.
        if (!IsSolidSize({g, g, 1.0}) || !IsFinitePoint(at))
            return;
        ObjRefHolder<CCompObj> gauge = CreateComponent(PROPS_GAU, GEOM_RECT);
        if (!gauge)
            return;
        gauge->SetName(gaugeName);
        gauge->SetSize({g, g, 0.0});
        gauge->GetTransform().SetTranslation(at);
        gauge->ModifyFlags(NODE_INTERNAL, 0);
        owner->AddGeneratedChild(gauge.Get());
        // The fan set refers to the gauge by the name given to the part above, and it is listed
        // only once that part exists.
        if (fan)
            fan->Values().m_gauges.Add(CString(gaugeName));
    };
    face(InletAtZMin, 0.0, "pGaugeMin");
    face(InletAtZMax, T - t, "pGaugeMax");

    // Boxes that the lengths leave without volume or place are not built; the rest keep their
    // order.
    const TPartNameFormat boxName(CString("C%03d"));
    // Advances only for boxes that are built, so the names run on without gaps: C000, C001 and so
    // on.
    int index = 0;
    for (const TBlowerBox& box : boxes)
    {
        if (!IsSolidSize(box.size) || !IsFinitePoint(box.at))
            continue;
        ObjRefHolder<CCompObj> part = CreateComponent(PROPS_SBL, GEOM_BOX);
        if (!part)
            continue;
        part->SetName(boxName.Make(index++));
        part->SetSize(box.size);
        part->GetTransform().SetTranslation(box.at);
        part->ModifyFlags(NODE_INTERNAL, 0);
        owner->AddGeneratedChild(part.Get());
    }

    // The fan stands at the inner face of the outlet side, directly above the wall below the
    // outlet: for W = 40, h = 29 and t = 1 it starts at y = 10 and ends at 39.
    const TPoint3D fanAt{L - t, W - h - t, T - t};
    if (IsSolidSize({T - 2 * t, h, 1.0}) && IsFinitePoint(fanAt))
        if (ObjRefHolder<CCompObj> fanPart = CreateComponent(PROPS_FAN, GEOM_RECT))
        {
            fanPart->SetName("Fan");
            fanPart->SetSize({T - 2 * t, h, 0.0});
            fanPart->GetTransform().RotateQuarterTurns(1, 1);
            // Set after the turn, so the part's origin ends at `fanAt`.
            fanPart->GetTransform().SetTranslation(fanAt);
            if (FanProps)
                fanPart->SetProps(FanProps.Get());
            fanPart->ModifyFlags(NODE_INTERNAL, 0);
            owner->AddGeneratedChild(fanPart.Get());
        }
}

bool CBlowerObjLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CBlowerObjLayout*>(&other);
    // Lengths are compared exactly and only the mesh with a tolerance. The mesh counts must agree
    // here, since the loops below index both layouts with one counter.
    if (!o || Length != o->Length || Width != o->Width || InletDiameter != o->InletDiameter ||
        OutletHeight != o->OutletHeight || Thickness != o->Thickness ||
        InletAtZMin != o->InletAtZMin || InletAtZMax != o->InletAtZMax ||
        !SameLayoutProps(FanProps, o->FanProps) || Triangles.size() != o->Triangles.size() ||
        Edges.size() != o->Edges.size())
        return false;
    auto near = [](const TPoint3D& a, const TPoint3D& b)
    {
        return std::abs(a.x - b.x) <= kMeshTolerance && std::abs(a.y - b.y) <= kMeshTolerance &&
               std::abs(a.z - b.z) <= kMeshTolerance;
    };
    for (std::size_t i = 0; i < Triangles.size(); ++i)
    {
        const TImportTriangle& a = Triangles[i];
        const TImportTriangle& b = o->Triangles[i];
        if (a.kind != b.kind || !near(a.normal, b.normal))
            return false;
        for (int k = 0; k < 4; ++k)
            if (!near(a.points[k], b.points[k]))
                return false;
    }
    for (std::size_t i = 0; i < Edges.size(); ++i)
        for (int k = 0; k < 2; ++k)
            if (!near(Edges[i].points[k], o->Edges[i].points[k]))
                return false;
    return true;
}

void CBlowerObjLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The loading branch reads in this same order: base part, five lengths, two one-byte inlet
        // flags, fan set. The two must change together.
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar << Length << Width << InletDiameter << OutletHeight << Thickness;
        ar << static_cast<std::uint8_t>(InletAtZMin ? 1 : 0)
           << static_cast<std::uint8_t>(InletAtZMax ? 1 : 0);
        ar.WriteObject(FanProps.Get());
        return;
    }
    (void)CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    ar >> Length >> Width >> InletDiameter >> OutletHeight >> Thickness;
    std::uint8_t zMin = 0;
    std::uint8_t zMax = 0;
    ar >> zMin >> zMax;
    InletAtZMin = zMin != 0;
    InletAtZMax = zMax != 0;
    // ReadObject is asked for a CModelProps, which the cast relies on. A set of another kind is
    // kept, but GetFanProps then gives null.
    FanProps.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
    // The mesh is not in the archive, so it is made again from the lengths just read.
    BuildRenderMesh();
}

void CBlowerObjLayout::WriteReport(IReportWriter* writer, CNodeObj* /*owner*/,
                                   IModelDocument* document)
{
    // The fan's opening is the scroll's outlet: the stored thickness less a fifth of itself
    // across, the outlet height less a tenth of the thickness up.
    writer->BeginSection(ReportRow::kParameters);
    // A set of another kind leaves the section without fan rows, but the section is still opened
    // and closed. For a thickness of 10 and an outlet height of 30 the opening is 8 by 29, the
    // same as the fan part in Build.
    if (const auto* fan = dynamic_cast<const CProps_FANx*>(FanProps.Get()))
        fan->WriteFanReport(
            *writer, {Thickness - 0.2 * Thickness, OutletHeight - 0.1 * Thickness, 0.0}, document);
    writer->EndSection();
}
