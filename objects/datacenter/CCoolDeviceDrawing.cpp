// The cooling device's shell: the prism of its family's side profile (or its box) as triangles
// and outline edges in a fixed order for the solver's surfaces, and its drawing in the 3-D
// views, the box family with its openings, their arrows and the failure cross.
#include "objects/datacenter/CCoolDevice.h"

#include "objects/datacenter/CCoolDeviceLayout.h"
#include "objects/datacenter/EquipmentDrawing.h"
#include "objects/datacenter/IEquipmentPainter.h"

#include "grid/elements/CSolvElem.h"

#include "common/gl/GLPrimitives.h"
#include "common/gl/IBoxFacePainter.h"

#include "foundation/TBox3D.h"

#include <GL/gl.h>

#include <cmath>
#include <iterator>

namespace
{
// Makes the outer shell of a cooling device from its layout's family and size, for the solver's
// surface queries and the 3-D views. A box family takes the shared box helpers; the other two
// stretch a side profile, given in fractions of height and depth, across the width.
// GetShellTriangles and GetShellEdges rebuild their lists on each call and keep no state, and the
// facet and edge queries index into them. Their order must therefore stay fixed, and the triangle
// code must agree with the profile tables, since both spell out the same points.
constexpr std::uint32_t kShellAllEdges = 0xFFF00;
// Faces are numbered axis x 2 + side, with side 1 the far end: left is 0 x 2 + 0, bottom 1 x 2 + 0
// = 2, front 2 x 2 + 1 = 5.
constexpr int kShellFaceLeft = 0;
constexpr int kShellFaceBottom = 2;
constexpr int kShellFaceFront = 5;

/// A point of a side profile, (y, z) as fractions of the height and depth.
struct TProfilePoint
{
    double y;
    double z;
};
// Points go round the outline and the last joins the first. For a height of 2 and a depth of 1,
// the sloping edge runs from y 0, z 0.75 to y 1.4, z 1.
constexpr TProfilePoint kChamferProfile[] = {
    {0.0, 0.0}, {0.0, 0.75}, {0.7, 1.0}, {1.0, 1.0}, {1.0, 0.0}};
// ChamferedShell and NeckShell repeat these fractions as literals, so a change to a profile has to
// be made there too, or the edges leave the surface.
constexpr TProfilePoint kNeckProfile[] = {{1.0, 0.0},  {1.0, 1.0},  {0.7, 1.0},  {0.3, 0.7},
                                          {0.1, 0.7},  {0.1, 0.65}, {0.0, 0.65}, {0.0, 0.35},
                                          {0.1, 0.35}, {0.1, 0.3},  {0.3, 0.3},  {0.7, 0.0}};
/// The neck family's profile in the 2-D views, whose ledges lie further out than the shell's.
constexpr TProfilePoint kNeckProfile2D[] = {{1.0, 0.0},  {1.0, 1.0},  {0.7, 1.0},  {0.3, 0.8},
                                            {0.1, 0.8},  {0.1, 0.65}, {0.0, 0.65}, {0.0, 0.35},
                                            {0.1, 0.35}, {0.1, 0.2},  {0.3, 0.2},  {0.7, 0.0}};

TPoint3D Cross(const TPoint3D& a, const TPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TPoint3D Minus(const TPoint3D& a, const TPoint3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Dot(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Collects the shell's triangles of a profile family, each wound counter-clockwise about the
/// outward direction it is given.
class CShellBuilder
{
public:
    // Keeps a reference to the caller's list and appends to it, so the list must outlive the
    // builder.
    CShellBuilder(const TPoint3D& size, std::vector<TShellTriangle>& out)
        : w(size.x), h(size.y), d(size.z), m_out(out)
    {
    }

    void Triangle(TPoint3D a, TPoint3D b, TPoint3D c, const TPoint3D& outward, int face = 0)
    {
        TPoint3D n = Cross(Minus(b, a), Minus(c, a));
        // The corners may come in either order; outward only picks the side and need not be a unit
        // vector or the exact normal. For a (0,0,0), b (1,0,0), c (0,0,1) the cross product is
        // (0,-1,0); with outward up, b and c are swapped and the normal becomes (0,1,0).
        if (Dot(n, outward) < 0.0)
        {
            std::swap(b, c);
            n = TPoint3D{-n.x, -n.y, -n.z};
        }
        const double length = std::sqrt(Dot(n, n));
        // A triangle without area keeps a zero normal instead of dividing by zero. It is still
        // added, so the count and the indexes do not depend on the size.
        if (length > 0.0)
            n = TPoint3D{n.x / length, n.y / length, n.z / length};
        m_out.push_back({{a, b, c}, n, face});
    }

    void Quad(const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& e,
              const TPoint3D& outward, int face = 0)
    {
        // Split along the diagonal from a to c, so the four corners must be given in order round
        // the edge.
        Triangle(a, b, c, outward, face);
        Triangle(a, c, e, outward, face);
    }

    /// The point of the end cap at x of profile fractions (y, z).
    TPoint3D At(double x, double y, double z) const { return {x, y * h, z * d}; }

    /// A rectangle of an end cap, y0..y1 by z0..z1 in fractions.
    void CapRect(double x, double y0, double y1, double z0, double z1, const TPoint3D& outward)
    {
        Quad(At(x, y0, z0), At(x, y1, z0), At(x, y1, z1), At(x, y0, z1), outward);
    }

    /// A face across the width joining profile points a and b.
    void Across(const TProfilePoint& a, const TProfilePoint& b, const TPoint3D& outward,
                int face = 0)
    {
        Quad(At(0, a.y, a.z), At(w, a.y, a.z), At(w, b.y, b.z), At(0, b.y, b.z), outward, face);
    }

    // In object units, while the y and z arguments of At, CapRect and Across are fractions; x is a
    // real coordinate in them.
    const double w;
    const double h;
    const double d;

private:
    std::vector<TShellTriangle>& m_out;
};

const TPoint3D kShellDown{0, -1, 0};
const TPoint3D kShellUp{0, 1, 0};
const TPoint3D kShellRear{0, 0, -1};
const TPoint3D kShellFront{0, 0, 1};

void ChamferedShell(const TPoint3D& size, std::vector<TShellTriangle>& out)
{
    CShellBuilder s(size, out);
    for (const double x : {0.0, s.w})
    {
        // The end at x = 0 faces left and the other one right.
        const TPoint3D outward{x == 0.0 ? -1.0 : 1.0, 0.0, 0.0};
        // The end cap is cut into two rectangles and the triangle under the slope. That makes 5
        // triangles a cap, and with five faces across the width the shell has 2 x 5 + 5 x 2 = 20.
        s.CapRect(x, 0.0, 0.7, 0.0, 0.75, outward);
        s.CapRect(x, 0.7, 1.0, 0.0, 1.0, outward);
        s.Triangle(s.At(x, 0.0, 0.75), s.At(x, 0.7, 1.0), s.At(x, 0.7, 0.75), outward);
    }
    s.Across({0.0, 0.0}, {0.0, 0.75}, kShellDown);
    s.Across({1.0, 0.0}, {1.0, 1.0}, kShellUp);
    s.Across({0.0, 0.0}, {1.0, 0.0}, kShellRear);
    s.Across({0.7, 1.0}, {1.0, 1.0}, kShellFront);
    // The one face marked as front, so that it takes the device's picture. The direction (0,-1,1)
    // is only a hint; the true normal follows from the height and depth.
    s.Across({0.0, 0.75}, {0.7, 1.0}, TPoint3D{0, -1, 1}, kShellFaceFront);
}

void NeckShell(const TPoint3D& size, std::vector<TShellTriangle>& out)
{
    CShellBuilder s(size, out);
    for (const double x : {0.0, s.w})
    {
        const TPoint3D outward{x == 0.0 ? -1.0 : 1.0, 0.0, 0.0};
        // Each cap is the neck, the middle column above it, the two upper wings and the two
        // triangles under the wings: 4 x 2 + 2 = 10 triangles. With twelve faces across the width
        // the shell has 44.
        s.CapRect(x, 0.0, 0.1, 0.35, 0.65, outward);
        s.CapRect(x, 0.1, 1.0, 0.3, 0.7, outward);
        s.CapRect(x, 0.7, 1.0, 0.0, 0.3, outward);
        s.CapRect(x, 0.7, 1.0, 0.7, 1.0, outward);
        s.Triangle(s.At(x, 0.3, 0.3), s.At(x, 0.7, 0.3), s.At(x, 0.7, 0.0), outward);
        s.Triangle(s.At(x, 0.3, 0.7), s.At(x, 0.7, 1.0), s.At(x, 0.7, 0.7), outward);
    }
    // The underside of the neck carries the picture, so it alone is given the bottom face.
    s.Across({0.0, 0.35}, {0.0, 0.65}, kShellDown, kShellFaceBottom);
    // The two ledges beside the neck, at a tenth of the height, also face down but keep the
    // default look.
    s.Across({0.1, 0.3}, {0.1, 0.35}, kShellDown);
    s.Across({0.1, 0.65}, {0.1, 0.7}, kShellDown);
    s.Across({1.0, 0.0}, {1.0, 1.0}, kShellUp);
    s.Across({0.7, 0.0}, {1.0, 0.0}, kShellRear);
    s.Across({0.1, 0.3}, {0.3, 0.3}, kShellRear);
    s.Across({0.0, 0.35}, {0.1, 0.35}, kShellRear);
    s.Across({0.7, 1.0}, {1.0, 1.0}, kShellFront);
    s.Across({0.1, 0.7}, {0.3, 0.7}, kShellFront);
    s.Across({0.0, 0.65}, {0.1, 0.65}, kShellFront);
    // The undersides of the wings slope outwards to the rear and to the front.
    s.Across({0.3, 0.3}, {0.7, 0.0}, TPoint3D{0, -1, -1});
    s.Across({0.3, 0.7}, {0.7, 1.0}, TPoint3D{0, -1, 1});
}

template <std::size_t N>
void ProfileEdges(const TProfilePoint (&profile)[N], const TPoint3D& size,
                  std::vector<std::pair<TPoint3D, TPoint3D>>& out)
{
    auto at = [&](double x, const TProfilePoint& p) {
        return TPoint3D{x, p.y * size.y, p.z * size.z};
    };
    // First the outline at x = 0, then the one at the full width, then the lines joining them. The
    // modulo closes each outline, so a profile of N points gives 3N edges: 15 for the chamfered
    // shell and 36 for the neck.
    for (const double x : {0.0, size.x})
        for (std::size_t i = 0; i < N; ++i)
            out.emplace_back(at(x, profile[i]), at(x, profile[(i + 1) % N]));
    for (std::size_t i = 0; i < N; ++i)
        out.emplace_back(at(0.0, profile[i]), at(size.x, profile[i]));
}

void ToArray(const TPoint3D& p, double (&out)[3])
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}
} // namespace

std::vector<TShellTriangle> CCoolDevice::GetShellTriangles() const
{
    std::vector<TShellTriangle> triangles;
    const CCoolDeviceLayout* layout = GetDeviceLayout();
    if (!layout)
        return triangles;
    const TPoint3D size = GetSize();
    switch (layout->GetFamily())
    {
    case CCoolDeviceLayout::FAMILY_CHAMFERED:
        ChamferedShell(size, triangles);
        break;
    case CCoolDeviceLayout::FAMILY_NECK:
        NeckShell(size, triangles);
        break;
    // The box's triangles are copied into the common form.
    default:
        for (int i = 0; i < kBoxShellTriangles; ++i)
        {
            SurfaceFacet facet;
            (void)GetBoxShellTriangle(size, i, facet);
            TShellTriangle t;
            for (int k = 0; k < 3; ++k)
                t.vertices[k] =
                    TPoint3D{facet.vertices[k][0], facet.vertices[k][1], facet.vertices[k][2]};
            t.normal = TPoint3D{facet.normal[0], facet.normal[1], facet.normal[2]};
            // Relies on the box helper giving two triangles a face in face order: 0 and 1 belong
            // to face 0, 10 and 11 to face 5.
            t.face = i / 2;
            triangles.push_back(t);
        }
        break;
    }
    return triangles;
}

std::vector<std::pair<TPoint3D, TPoint3D>> CCoolDevice::GetShellEdges() const
{
    std::vector<std::pair<TPoint3D, TPoint3D>> edges;
    const CCoolDeviceLayout* layout = GetDeviceLayout();
    if (!layout)
        return edges;
    const TPoint3D size = GetSize();
    switch (layout->GetFamily())
    {
    case CCoolDeviceLayout::FAMILY_CHAMFERED:
        ProfileEdges(kChamferProfile, size, edges);
        break;
    case CCoolDeviceLayout::FAMILY_NECK:
        ProfileEdges(kNeckProfile, size, edges);
        break;
    default:
        for (int i = 0; i < kBoxShellEdges; ++i)
        {
            SurfaceEdge edge;
            (void)GetBoxShellEdge(size, i, edge);
            edges.emplace_back(TPoint3D{edge.ends[0][0], edge.ends[0][1], edge.ends[0][2]},
                               TPoint3D{edge.ends[1][0], edge.ends[1][1], edge.ends[1][2]});
        }
        break;
    }
    return edges;
}

// Works from a model number and a size instead of a device's layout, so it can serve without an
// object. The points keep the order of the table, and the neck family uses its 2-D table here.
std::vector<TPoint3D> CCoolDevice::GetSideProfile2D(int model, const TPoint3D& size)
{
    std::vector<TPoint3D> points;
    auto add = [&](const auto& profile)
    {
        for (const TProfilePoint& p : profile)
            points.push_back({0.0, p.y * size.y, p.z * size.z});
    };
    switch (CCoolDeviceLayout::GetFamily(model))
    {
    case CCoolDeviceLayout::FAMILY_CHAMFERED:
        add(kChamferProfile);
        break;
    case CCoolDeviceLayout::FAMILY_NECK:
        add(kNeckProfile2D);
        break;
    default:
        break;
    }
    return points;
}

int CCoolDevice::GetFacetCount() const
{
    return static_cast<int>(GetShellTriangles().size());
}

bool CCoolDevice::GetFacet(int index, SurfaceFacet& facet) const
{
    // The whole list is built for each index asked for; a caller that needs many triangles can
    // take GetShellTriangles once.
    const std::vector<TShellTriangle> triangles = GetShellTriangles();
    if (index < 0 || index >= static_cast<int>(triangles.size()))
        return false;
    const TShellTriangle& t = triangles[index];
    // Reached only with a valid index; on a false return the caller's facet is left as it was.
    facet = SurfaceFacet();
    for (int k = 0; k < 3; ++k)
        ToArray(t.vertices[k], facet.vertices[k]);
    ToArray(t.normal, facet.normal);
    return true;
}

int CCoolDevice::GetEdgeCount() const
{
    return static_cast<int>(GetShellEdges().size());
}

bool CCoolDevice::GetEdge(int index, SurfaceEdge& edge) const
{
    const auto edges = GetShellEdges();
    // The same contract as GetFacet: an index outside the list returns false and leaves edge
    // alone.
    if (index < 0 || index >= static_cast<int>(edges.size()))
        return false;
    edge = SurfaceEdge();
    ToArray(edges[index].first, edge.ends[0]);
    ToArray(edges[index].second, edge.ends[1]);
    return true;
}

void CCoolDevice::Render3D(const TDrawEntry& /*entry*/, IBoxFacePainter* painter)
{
    const CCoolDeviceLayout* layout = GetDeviceLayout();
    if (!layout)
        return;
    // Only the box family, which stands on the floor, is lifted in the view. The lift is a matter
    // of drawing: GetFacet gives the shell without it.
    if (layout->GetFamily() == CCoolDeviceLayout::FAMILY_BOX)
    {
        glPushMatrix();
        glTranslated(0.0, kShellLift, 0.0);
        DrawBoxShell3D(GetSize(), painter);
        glPopMatrix();
        return;
    }
    for (const TShellTriangle& t : GetShellTriangles())
    {
        // The family's picture lies on the chamfer or on the neck's bottom; every other
        // triangle takes the look of the first face.
        const int face =
            t.face == kShellFaceFront || t.face == kShellFaceBottom ? t.face : kShellFaceLeft;
        // The normal is set once and holds for the three corners, which gives the triangle flat
        // shading.
        glNormal3d(t.normal.x, t.normal.y, t.normal.z);
        // The painter's begin and end calls stay outside glBegin and glEnd, between which OpenGL
        // accepts only a few calls.
        if (painter)
            painter->BeginFace(face);
        glBegin(GL_TRIANGLES);
        for (const TPoint3D& v : t.vertices)
        {
            // The corner is rounded to float once, so the painter and OpenGL get the same point.
            const TPoint3D corner{static_cast<float>(v.x), static_cast<float>(v.y),
                                  static_cast<float>(v.z)};
            // Comes before glVertex3d, because OpenGL gives a vertex the attributes current at the
            // moment it is issued.
            if (painter)
                painter->Vertex(face, corner);
            glVertex3d(corner.x, corner.y, corner.z);
        }
        glEnd();
        if (painter)
            painter->EndFace(face);
    }
}

void CCoolDevice::Render3DEdges(const TDrawEntry& /*entry*/)
{
    const CCoolDeviceLayout* layout = GetDeviceLayout();
    if (!layout)
        return;
    const TPoint3D s = GetSize();
    // The profile families get their outline only, without a lift, openings or failure cross.
    if (layout->GetFamily() != CCoolDeviceLayout::FAMILY_BOX)
    {
        glBegin(GL_LINES);
        for (const auto& [a, b] : GetShellEdges())
        {
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
        }
        glEnd();
        return;
    }
    glPushMatrix();
    // The same lift as in Render3D keeps the edges on the drawn box; the openings and the cross
    // below are drawn under it too.
    glTranslated(0.0, kShellLift, 0.0);
    DrawBoxShellEdges3D(s);
    const double unit = GetFlowArrowUnit(s);
    for (const Array<CFlow>* list : {&layout->Inlets, &layout->Outlets})
        for (const CFlow& opening : *list)
        {
            // A negative axis means the opening lies on no face of the box, so there is nowhere to
            // draw it.
            const int axis = opening.GetFaceAxis();
            if (axis < 0)
                continue;
            const TBox3D box = opening.GetFaceBox(s);
            GLDrawBoxEdges(box, kShellAllEdges, true);
            const TPoint3D centre{0.5 * (box.min.x + box.max.x), 0.5 * (box.min.y + box.max.y),
                                  0.5 * (box.min.z + box.max.z)};
            // The arrow starts at the middle of the opening and runs along the face's axis: an odd
            // side gives +1, an even one -1. The last argument tells inlets from outlets by which
            // list is being walked.
            DrawOpeningArrow3D(centre, axis, opening.Side % 2 ? 1.0 : -1.0, unit,
                               list == &layout->Inlets);
        }
    DrawFailureCross3D(*this);
    glPopMatrix();
}

void CCoolDevice::Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                           const CTransform& /*viewTransform*/)
{
    if (GetDeviceLayout())
        TRegistry<IEquipmentPainter>::Get().Paint2D(*this, context, item);
}
