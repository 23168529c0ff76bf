// The rack in the views: its box, the tops of its entries across the front, the arrows of the
// faces its air enters and leaves by, the failure cross; and its shell for the solver.
#include "objects/datacenter/CRack.h"

#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/EquipmentDrawing.h"
#include "objects/datacenter/IEquipmentPainter.h"

#include <GL/gl.h>

void CRack::Render3D(const TDrawEntry& /*entry*/, IBoxFacePainter* painter)
{
    glPushMatrix();
    glTranslated(0.0, kShellLift, 0.0);
    DrawBoxShell3D(GetSize(), painter);
    glPopMatrix();
}

void CRack::Render3DEdges(const TDrawEntry& /*entry*/)
{
    const CRackLayout* layout = GetRackLayout();
    if (!layout)
        return;
    const TPoint3D s = GetSize();
    glPushMatrix();
    glTranslated(0.0, kShellLift, 0.0);
    DrawBoxShellEdges3D(s);
    glBegin(GL_LINES);
    for (const double top : layout->GetEntryTops())
    {
        const TPoint3D corners[4] = {{0, 0, s.z}, {s.x, 0, s.z}, {s.x, top, s.z}, {0, top, s.z}};
        for (int i = 0; i < 4; ++i)
        {
            const TPoint3D& a = corners[i];
            const TPoint3D& b = corners[(i + 1) % 4];
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
        }
    }
    glEnd();
    const double a = GetFlowArrowUnit(s);
    for (const CRackLayout::TFace& arrow : CRackLayout::GetFaces())
    {
        if (!(layout->FlowConfig & arrow.bit))
            continue;
        TPoint3D base{0.5 * s.x, 0.5 * s.y, 0.5 * s.z};
        base[arrow.axis] = arrow.far ? s[arrow.axis] : -2.0 * a;
        // Into the rack on a face air enters by, out of it on one it leaves by.
        DrawAxisArrow3D(base, arrow.axis, a, arrow.far == arrow.from);
    }
    DrawFailureCross3D(*this);
    glPopMatrix();
}

void CRack::Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                     const CTransform& /*viewTransform*/)
{
    TRegistry<IEquipmentPainter>::Get().Paint2D(*this, context, item);
}

int CRack::GetFacetCount() const
{
    return GetRackLayout() ? kBoxShellTriangles : 0;
}

bool CRack::GetFacet(int index, SurfaceFacet& facet) const
{
    return GetRackLayout() && GetBoxShellTriangle(GetSize(), index, facet);
}

int CRack::GetEdgeCount() const
{
    return GetRackLayout() ? kBoxShellEdges : 0;
}

bool CRack::GetEdge(int index, SurfaceEdge& edge) const
{
    return GetRackLayout() && GetBoxShellEdge(GetSize(), index, edge);
}
