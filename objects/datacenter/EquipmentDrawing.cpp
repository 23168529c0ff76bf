// Drawing of the data-centre equipment: box shells through the GL primitives, the failure
// cross and arrows in 3-D, and the shell's triangles and edges.
#include "objects/datacenter/EquipmentDrawing.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CCoolMdlLayout.h"

#include "grid/elements/CSolvElem.h"

#include "common/gl/GLPrimitives.h"

#include "foundation/TBox3D.h"

#include <GL/gl.h>

namespace
{
constexpr std::uint32_t kAllFaces = 0x3F;
constexpr std::uint32_t kAllEdges = 0xFFF00;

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
    Copy(Corner(size, kBoxEdgeCorners[index][0]), edge.ends[0]);
    Copy(Corner(size, kBoxEdgeCorners[index][1]), edge.ends[1]);
    return true;
}

void DrawBoxShell3D(const TPoint3D& size, IBoxFacePainter* painter)
{
    GLDrawBoxFaces(TBox3D(TPoint3D(0, 0, 0), size), kAllFaces, true, painter);
}

void DrawBoxShellEdges3D(const TPoint3D& size)
{
    GLDrawBoxEdges(TBox3D(TPoint3D(0, 0, 0), size), kAllEdges, true);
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
