// Drawing of the data-centre equipment: box shells through the GL primitives, the failure
// cross and arrows in 3-D, and the shell's triangles and edges.
#include "objects/datacenter/EquipmentDrawing.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CCoolMdlLayout.h"

#include "document/ISettingsDocument.h"

#include "grid/elements/CSolvElem.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"

#include "common/gl/GLPrimitives.h"

#include "foundation/TBox3D.h"

#include <GL/gl.h>

#include <algorithm>

namespace
{
constexpr std::uint32_t kAllFaces = 0x3F;
constexpr std::uint32_t kAllEdges = 0xFFF00;
/// Arrow unit as a share of the model's largest extent.
constexpr double kArrowShare = 0.008;
/// Half width of an arrow head's base, in arrow units.
constexpr double kHeadHalfWidth = 0.3;
/// The shell's edges as corner pairs (corners numbered by bits: 1 x, 2 y, 4 z): the rear
/// face's loop, the front face's loop, then the joining edges.
constexpr int kShellEdgeCorners[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                          {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};

TPoint3D Corner(const TPoint3D& size, int corner)
{
    return {corner & 1 ? size.x : 0.0, corner & 2 ? size.y : 0.0, corner & 4 ? size.z : 0.0};
}

void Copy(const TPoint3D& p, double (&out)[3])
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

/// The two segments of the cross on the top face of a box of that size.
void CrossSegments(const TPoint3D& s, TPoint3D (&ends)[4])
{
    ends[0] = {0.25 * s.x, s.y, 0.25 * s.z};
    ends[1] = {0.75 * s.x, s.y, 0.75 * s.z};
    ends[2] = {0.25 * s.x, s.y, 0.75 * s.z};
    ends[3] = {0.75 * s.x, s.y, 0.25 * s.z};
}

bool IsTurnedOff(const CCoolMdl& object)
{
    const CCoolMdlLayout* layout = object.GetCoolLayout();
    return layout && layout->TurnedOff;
}
} // namespace

bool GetBoxShellTriangle(const TPoint3D& size, int index, SurfaceFacet& facet)
{
    if (index < 0 || index >= kBoxShellTriangles)
        return false;
    const int face = index / 2;
    const int* quad = kBoxFaceQuads[face];
    const int corners[3] = {quad[0], quad[index % 2 ? 2 : 1], quad[index % 2 ? 3 : 2]};
    facet = SurfaceFacet();
    for (int k = 0; k < 3; ++k)
        Copy(Corner(size, corners[k]), facet.vertices[k]);
    facet.normal[face / 2] = face % 2 ? 1.0 : -1.0;
    return true;
}

bool GetBoxShellEdge(const TPoint3D& size, int index, SurfaceEdge& edge)
{
    if (index < 0 || index >= kBoxShellEdges)
        return false;
    edge = SurfaceEdge();
    Copy(Corner(size, kShellEdgeCorners[index][0]), edge.ends[0]);
    Copy(Corner(size, kShellEdgeCorners[index][1]), edge.ends[1]);
    return true;
}

void DrawBoxShell3D(const TPoint3D& size, IBoxFacePainter* painter)
{
    GLDrawBoxFaces(TBox3D(TPoint3D{0, 0, 0}, size), kAllFaces, true, painter);
}

void DrawBoxShellEdges3D(const TPoint3D& size)
{
    GLDrawBoxEdges(TBox3D(TPoint3D{0, 0, 0}, size), kAllEdges, true);
}

void DrawAxisArrow3D(const TPoint3D& at, int axis, double size, bool reverse)
{
    // The shaft runs from `at` one arrow length up the axis; the head sits at its far end, or
    // at `at` pointing back for the reversed (inlet) form.
    TPoint3D far = at;
    far[axis] += size;
    const TPoint3D& tip = reverse ? at : far;
    const double sense = reverse ? -1.0 : 1.0;
    const int across = axis == 1 ? 0 : 1;
    TPoint3D barb1 = tip;
    TPoint3D barb2 = tip;
    barb1[axis] -= sense * 0.3 * size;
    barb2[axis] -= sense * 0.3 * size;
    barb1[across] += 0.15 * size;
    barb2[across] -= 0.15 * size;
    const TPoint3D* const points[] = {&at, &far, &tip, &barb1, &tip, &barb2};
    glBegin(GL_LINES);
    for (const TPoint3D* p : points)
        glVertex3d(p->x, p->y, p->z);
    glEnd();
}

double GetFlowArrowUnit(const TPoint3D& size)
{
    double largest = 0.0;
    if (const auto* doc = dynamic_cast<const ISettingsDocument*>(GetActiveSorvikDoc()))
        largest = doc->GetLargestModelDimension();
    if (!(largest > 0.0))
        largest = std::max({size.x, size.y, size.z});
    return kArrowShare * largest;
}

void DrawOpeningArrow3D(const TPoint3D& centre, int axis, double outward, double unit, bool inlet)
{
    auto along = [&](double distance)
    {
        TPoint3D p = centre;
        p[axis] += outward * distance * unit;
        return p;
    };
    const TPoint3D shaftStart = inlet ? along(2.0) : centre;
    const TPoint3D base = along(1.0);
    const TPoint3D tip = inlet ? centre : along(2.0);
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    TPoint3D corners[4] = {base, base, base, base};
    const double r = kHeadHalfWidth * unit;
    corners[0][u] += r;
    corners[1][v] += r;
    corners[2][u] -= r;
    corners[3][v] -= r;
    glBegin(GL_LINES);
    glVertex3d(shaftStart.x, shaftStart.y, shaftStart.z);
    glVertex3d(base.x, base.y, base.z);
    for (int k = 0; k < 4; ++k)
    {
        const TPoint3D& a = corners[k];
        const TPoint3D& b = corners[(k + 1) % 4];
        glVertex3d(tip.x, tip.y, tip.z);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
    }
    glEnd();
}

void DrawFailureCross3D(const CCoolMdl& object)
{
    if (!IsTurnedOff(object))
        return;
    TPoint3D ends[4];
    CrossSegments(object.GetSize(), ends);
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glColor3ub(255, 0, 0);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (const TPoint3D& p : ends)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
    glPopAttrib();
}

bool GetFailureCross(const CCoolMdl& object, TPoint3D (&ends)[4])
{
    if (!IsTurnedOff(object))
        return false;
    CrossSegments(object.GetSize(), ends);
    return true;
}
