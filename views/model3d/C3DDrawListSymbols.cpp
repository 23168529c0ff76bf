// C3DDrawList's objects with shapes of their own: flow sources and their arrows, boxes, fans,
// vents, the special objects and the solids drawn in their local frame.
#include "views/model3d/C3DDrawList.h"

#include "views/model3d/DrawListShapes.h"
#include "views/model3d/DrawListTables.h"

#include "views/model3d/C3DViewBase.h"

#include "views/IBoardLayersDrawing.h"
#include "views/IFontLookupTable.h"
#include "views/IRender.h"

#include "common/gl/GLPrimitives.h"
#include "common/textures/CTexture.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"
#include "document/DocumentParts.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/shapes/TRefPoint.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include "platform/gl/CGLOutlineFont.h"
#include "platform/gl/GLProcs.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace drawlist;

namespace
{
/// The global axis onto which the placement maps local axis `local`, and the mapping's sign.
int GlobalAxis(const CTransform& placement, int local, int& sign)
{
    // Each orientation entry belongs to a global axis and names the local axis it comes from, so
    // finding where a local axis went means searching the entries. If entry[0] has axis 2 and sign
    // -1, local +z points along global -x, and the call for local 2 returns 0 with sign = -1.
    for (int g = 0; g < 3; ++g)
        if (placement.GetOrientation().entry[g].axis == local)
        {
            sign = placement.GetOrientation().entry[g].sign;
            return g;
        }
    // No entry names the axis, so the answer falls back to the unrotated case and sign is still
    // set for the caller.
    sign = 1;
    return local;
}
} // namespace

// Works in two frames: the pieces are drawn in global coordinates, the centre disc in the object's
// own frame through entry.matrix. Highlighting and face picking take the painter branch, where
// ApplyLook and EndLook must stay paired; the other branch sets its colours itself and passes no
// painter.
void C3DDrawList::DrawFlowSource(const TDrawEntry& entry, int kind)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const TPoint3D size = node->GetSize();
    const double m = std::min(size.x, size.y) / 8;
    // The offset is a fraction of the source's own size, so it stays small at any model scale. A
    // source of 80 by 40 gives m = 5 and e = 0.005.
    const double e = m / 1000;
    int sign = 1;
    const int g = GlobalAxis(object.m_transform, 2, sign);
    // A hair off its plane towards its local +z, so that it shows on the face it sits on.
    glPushMatrix();
    // The shift is applied outside entry.matrix, so it has to be expressed along the global axis
    // g, with the sign of local +z.
    glTranslated(g == 0 ? sign * e : 0, g == 1 ? sign * e : 0, g == 2 ? sign * e : 0);
    const bool custom = (node->GetFlags() & kAppearance) == NODE_CUSTOM_LOOK;
    if (!custom || m_bHighlighting || m_bFacePick)
    {
        IPainter* painter = ApplyLook(entry, kind);
        DrawPieces(entry, painter, m_nFaceMask);
        EndLook(painter);
    }
    else
    {
        // A face mask holds two bits for each global axis g: 2g for the face at the minimum and 2g
        // + 1 for the face at the maximum. With local z on global +z, top is bit 5 and bottom bit
        // 4; with local z on global -x, top is bit 0 and bottom bit 1.
        const std::uint32_t top = 1u << (2 * g + (sign > 0 ? 1 : 0));
        const std::uint32_t bottom = 1u << (2 * g + (sign > 0 ? 0 : 1));
        SetColor(ColorOf(216));
        DrawPieces(entry, nullptr, m_nFaceMask & top);
        SetColor(ColorOf(226));
        DrawPieces(entry, nullptr, m_nFaceMask & bottom);
        SetColor(ColorOf(227));
        glPushMatrix();
        glMultMatrixd(entry.matrix);
        // Here the frame is local, so e goes straight along z. It adds to the shift made above,
        // which keeps the disc clear of the face just drawn instead of lying in the same plane.
        glTranslated(size.x / 2, size.y / 2, e);
        DrawEllipticCylinder(m, m, e);
        glPopMatrix();
        // The current colour is no longer the one set for the kind, so the flag must be dropped
        // before another entry relies on it.
        m_bKindColorSet = false;
    }
    glPopMatrix();
    DrawLabel(entry);
}

// Collects the arrows of each entry first and touches OpenGL only if there are some. The kinds and
// geometries to visit come from the routine's table row, so the routine must have one. The routine
// also decides where the arrows start and how long they are.
void C3DDrawList::DrawFlowArrows(ERoutine routine)
{
    const TRoutineRow* row = FindRow(routine);
    // Arrow lengths follow the whole model, not the object, so arrows of one routine match in size
    // across the scene. With an extent of 500, d is 10 and h is 10, or 4 in a room model.
    const double extent = LargestExtent(m_modelBox);
    const double d = 0.02 * extent;
    const double h = (m_pDocument && m_pDocument->IsRoomModel() ? 0.008 : 0.02) * extent;
    bool begun = false;
    for (const int kind : row->kinds)
        for (const int geometry : row->geometries)
            for (TDrawEntry* entry : GetBucket(kind, geometry))
            {
                const CCompObj* node = entry->object->GetComponent();
                if (!node || (node->GetFlags() & kShownSkip) != 0)
                    continue;
                const TPoint3D size = node->GetSize();
                // Arrows along local +z, each placed by its own matrix in the local frame.
                std::vector<std::pair<std::array<double, 16>, bool>> arrows;
                // Adds an arrow that points along a positive local axis. The rotation turns +z
                // onto that axis, and elements 12 to 14 are the translation column of OpenGL's
                // column-major matrix.
                auto along = [&](int axis, const TPoint3D& start, bool reversed)
                {
                    std::array<double, 16> m;
                    const double direction[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0,
                                                 axis == 2 ? 1.0 : 0.0};
                    GLAxisRotationMatrix(2, direction, m.data());
                    m[12] = start.x;
                    m[13] = start.y;
                    m[14] = start.z;
                    arrows.emplace_back(m, reversed);
                };
                double length = h;
                if (routine == kCoolingPipes)
                {
                    const auto* pipe = dynamic_cast<const CProps_CLP*>(node->GetProps());
                    length = d;
                    if (pipe && pipe->GetOutletTemperatureOn())
                        along(2, TPoint3D{size.x / 2, size.y / 2, size.z}, false);
                    // A pipe arrow is 3d long, a shaft of d and a head of 2d, so starting at -3d
                    // puts its tip on the local z = 0 plane. The outlet arrow starts at the far
                    // end, z = size.z, and points away from the object.
                    if (pipe && pipe->GetInletTemperatureOn())
                        along(2, TPoint3D{size.x / 2, size.y / 2, -3 * d}, false);
                }
                else if (routine == kPorousBlocks)
                {
                    const auto* porous = dynamic_cast<const CProps_PVR*>(node->GetProps());
                    const int type = porous ? porous->Values().type : -1;
                    // Only the two filter types carry a flow axis; any other type, or missing
                    // properties, yields -1 and the entry gets no arrows.
                    const int m =
                        type == CProps_PVR::TYPE_LIBRARY_FILTER  ? porous->Values().libFlowAxis
                        : type == CProps_PVR::TYPE_CUSTOM_FILTER ? porous->Values().customFlowAxis
                                                                 : -1;
                    if (m < 0 || m > 2)
                        continue;
                    TPoint3D centre{size.x / 2, size.y / 2, size.z / 2};
                    // One arrow leaves the far face and one arrives at the near face. An arrow is
                    // 2h long, so with h = 4 and a size of 30 along the axis, the first spans 30
                    // to 38 and the second -8 to 0, its tip touching the face.
                    TPoint3D high = centre, low = centre;
                    high[m] = size[m];
                    low[m] = -2 * h;
                    along(m, high, false);
                    along(m, low, false);
                }
                else
                {
                    const auto* source = dynamic_cast<const CProps_FSR*>(node->GetProps());
                    // The flow rate only decides whether there is an arrow; neither its amount nor
                    // its sign affects the drawing. Direction and sink setting alone shape the
                    // arrow.
                    const double flow = !source ? 0.0
                                        : source->GetMassFlowInput() == 1
                                            ? source->GetMassFlowRate()
                                            : source->GetLegacyFlowRate();
                    if (flow == 0)
                        continue;
                    std::array<double, 16> m;
                    const TPoint3D& to = source->GetFlowDirection();
                    const double direction[3] = {to.x, to.y, to.z};
                    // The direction is user data, unlike the unit axes used by the lambda, so the
                    // result is checked and a 0 leaves the source without an arrow.
                    if (GLAxisRotationMatrix(2, direction, m.data()) == 0)
                        continue;
                    m[12] = size.x / 2;
                    m[13] = size.y / 2;
                    m[14] = 0;
                    arrows.emplace_back(m, source->GetSink() == FLOW_SINK);
                }
                if (arrows.empty())
                    continue;
                if (!begun)
                {
                    // The state is saved and changed once, at the first entry that has arrows, and
                    // restored after the loops under the same flag, so the attribute stack stays
                    // balanced even when nothing is drawn. Blending is needed for the smoothed
                    // lines to take effect.
                    begun = true;
                    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT |
                                 GL_COLOR_BUFFER_BIT | GL_HINT_BIT);
                    glDisable(GL_LIGHTING);
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glEnable(GL_LINE_SMOOTH);
                    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
                    glLineWidth(1.2f);
                    glColor3ub(0, 0, 0);
                }
                LoadName(*entry);
                glPushMatrix();
                glMultMatrixd(entry->matrix);
                for (const auto& [matrix, reversed] : arrows)
                {
                    glPushMatrix();
                    glMultMatrixd(matrix.data());
                    glBegin(GL_LINES);
                    if (routine == kCoolingPipes)
                    {
                        glVertex3d(0, 0, 0);
                        glVertex3d(0, 0, length);
                    }
                    else
                    {
                        // Both forms fill z from 0 to 2 * length. A normal arrow has its shaft at
                        // the origin and its tip at the far end; a reversed one has its shaft in
                        // the outer half and a head of negative height that brings the tip back to
                        // the origin, so a sink's arrow points into its face.
                        glVertex3d(0, 0, reversed ? length : 0);
                        glVertex3d(0, 0, reversed ? 2 * length : length);
                    }
                    glEnd();
                    if (routine == kCoolingPipes)
                        GLDrawArrowHead(length / 2, 2 * length, length);
                    else if (reversed)
                        GLDrawArrowHead(0.3 * length, -length, length);
                    else
                        GLDrawArrowHead(0.3 * length, length, length);
                    glPopMatrix();
                }
                glPopMatrix();
            }
    if (begun)
        glPopAttrib();
}

// Some kinds get fixed colours by side, but only while no appearance flag is set and neither
// highlighting nor face picking is on; those cases keep the colour already in force and fall
// through to the plain drawing at the end.
void C3DDrawList::DrawBoxEntry(const TDrawEntry& entry, IPainter* painter)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const bool plain = (node->GetFlags() & kAppearance) == 0 && !m_bHighlighting && !m_bFacePick;
    if (plain && object.m_nKind == kTEC)
    {
        // The cold side (local +y) blue, the hot side red.
        int sign = 1;
        const int g = GlobalAxis(object.m_transform, 1, sign);
        // The box is global, so it is split along the global axis that carries local y. For a box
        // from 0 to 4 on that axis, the halves are 0 to 2 and 2 to 4; with sign = 1 the upper half
        // is the local +y side, with sign = -1 the lower one.
        const double middle = (object.m_box.min[g] + object.m_box.max[g]) / 2;
        TBox3D lower = object.m_box, upper = object.m_box;
        lower.max[g] = middle;
        upper.min[g] = middle;
        glColor3ub(0, 0, 255);
        GLDrawBoxFaces(sign > 0 ? upper : lower, m_nFaceMask, true, painter);
        glColor3ub(255, 0, 0);
        GLDrawBoxFaces(sign > 0 ? lower : upper, m_nFaceMask, true, painter);
        m_bKindColorSet = false;
        return;
    }
    if (plain && (object.m_nKind == kRES || object.m_nKind == kRNT))
    {
        int sign = 1;
        const int g = GlobalAxis(object.m_transform, 2, sign);
        // The class of the parent node, not the object's kind, selects the other colours for top
        // and sides; the bottom colour is shared.
        const bool led = IsNodeOfClass(node->GetParent(), "CLedObj");
        const std::uint32_t top = 1u << (2 * g + (sign > 0 ? 1 : 0));
        const std::uint32_t bottom = 1u << (2 * g + (sign > 0 ? 0 : 1));
        SetColor(ColorOf(led ? 236 : 222));
        DrawPieces(entry, painter, m_nFaceMask & top);
        SetColor(ColorOf(223));
        DrawPieces(entry, painter, m_nFaceMask & bottom);
        SetColor(ColorOf(led ? 234 : 221));
        // The complement sets all the high bits too, so 0x3F keeps just the six face bits. With
        // top = 32 and bottom = 16, the sides are the mask 15.
        DrawPieces(entry, painter, m_nFaceMask & ~(top | bottom) & 0x3F);
        m_bKindColorSet = false;
        return;
    }
    DrawPieces(entry, painter, m_nFaceMask);
}

// A custom look that is more than a plain colour replaces the symbol with a simple box in global
// coordinates. Otherwise the fan symbol is drawn in the local frame. Both branches call EndLook
// exactly once, and the mated face and label follow outside any local matrix.
void C3DDrawList::DrawFan(const TDrawEntry& entry, IPainter* painter)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const CVisualProps* look = node->GetVisualProps();
    const bool wireframe = (node->GetFlags() & NODE_WIREFRAME) != 0;
    if ((node->GetFlags() & NODE_CUSTOM_LOOK) && look && !look->AsPlainColor() && !m_bHighlighting)
    {
        if (wireframe)
            GLDrawBoxEdges(object.m_box, 0xFFF00, true);
        else
            GLDrawBoxFaces(object.m_box, m_nFaceMask, true, painter);
        EndLook(painter);
    }
    else
    {
        // The symbol is drawn without the painter, so the look is closed before it rather than
        // after as in the other branch.
        EndLook(painter);
        const auto* fan = dynamic_cast<const CProps_FANx*>(node->GetProps());
        const TPoint3D size = node->GetSize();
        glPushMatrix();
        glMultMatrixd(entry.matrix);
        double length = size.y;
        if (object.m_nGeomCode == 2)
        {
            // For this geometry code the fan lies on the diagonal of its y-z extent: the flat
            // rectangle is turned about local x and stretched to the diagonal's length. A size of
            // y = 3 and z = 4 gives about 53.13 degrees and a length of 5.
            glRotated(std::atan2(size.z, size.y) * 180 / kPi, 1, 0, 0);
            length = std::sqrt(size.y * size.y + size.z * size.z);
        }
        // These zeros stand when the node has no fan properties, which gives a symbol without
        // flow, swirl or failure mark.
        double flow[3] = {0, 0, 0};
        int swirl = 0;
        int failed = 0;
        if (fan)
        {
            const TPoint3D& direction = fan->Values().m_flowDirection;
            flow[0] = direction.x * entry.flowSign;
            flow[1] = direction.y * entry.flowSign;
            flow[2] = direction.z * entry.flowSign;
            const double w = fan->Values().m_dAngularVelocity;
            // Only the direction of rotation reaches the symbol; the speed itself is dropped.
            swirl = w > 0 ? 1 : w < 0 ? -1 : 0;
            failed = fan->Values().m_bFailed;
        }
        glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
        if (wireframe && !m_bHighlighting)
            glDisable(GL_LIGHTING);
        if (m_bSelectMode)
        {
            // Picking needs only the face: replaying the symbol's lists in selection mode
            // crashes Mesa's software renderer.
            GLDrawTwoSidedRect(0, 0, size.x, length, 0);
        }
        else
        {
            // The symbol has to be made before the gadget draws it.
            MakeFanSymbol();
            m_fanGadget.Draw(TBox3D(TPoint3D{0, 0, 0}, TPoint3D{size.x, length, 0}), flow, swirl,
                             !wireframe, failed == 1);
        }
        if (failed != 0 && !m_bHighlighting)
        {
            glDisable(GL_LIGHTING);
            glColor3ub(255, 0, 0);
            glLineWidth(4);
            glPushMatrix();
            // Lets the cross below use fractions of the fan's face. On a face of 100 by 50, a
            // stroke runs from (24.2, 6.55) to (75.8, 43.45).
            glScaled(size.x, length, std::min(size.x, length));
            glBegin(GL_LINES);
            // The cross is drawn once on each side of the face so that it shows from front and
            // back. The offset is 2% of the shorter side, 1 unit for a face of 100 by 50.
            for (const double z : {0.02, -0.02})
            {
                glVertex3d(0.242, 0.131, z);
                glVertex3d(0.758, 0.869, z);
                glVertex3d(0.242, 0.869, z);
                glVertex3d(0.758, 0.131, z);
            }
            glEnd();
            glPopMatrix();
        }
        glPopAttrib();
        glPopMatrix();
        m_bKindColorSet = false;
    }
    DrawMatedFace(entry);
    DrawLabel(entry);
}

// The vent symbol is used unless the object is the room's floor or ceiling, has a per-face or
// textured look, or faces are being picked. Those cases draw plain faces, or edges for a
// wireframe. Highlighting forces the solid form even on a wireframe vent.
void C3DDrawList::DrawVent(const TDrawEntry& entry, IPainter* painter)
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    const bool solid = m_bHighlighting || (node->GetFlags() & NODE_WIREFRAME) == 0;
    const CVisualProps* look = node->GetVisualProps();
    const bool ownPicture =
        (node->GetFlags() & NODE_CUSTOM_LOOK) && look && (look->AsPerFace() || look->AsTextured());
    const bool roomSurface = m_pData && (object.m_nIndex == m_pData->GetFloorIndex() ||
                                         object.m_nIndex == m_pData->GetCeilingIndex());
    if (!roomSurface && !ownPicture && !m_bFacePick)
    {
        const TPoint3D size = node->GetSize();
        // The region's pieces are global boxes while the symbol is drawn locally, so each piece is
        // brought back through the inverse placement.
        CTransform inverse = object.m_transform;
        inverse.Invert();
        // This group holds the clip planes and their enable bits, so the matching pop also
        // switches off the planes set in the loop.
        glPushAttrib(GL_TRANSFORM_BIT);
        glPushMatrix();
        // Must precede the clip planes: OpenGL transforms a plane by the modelview matrix current
        // when it is specified, and the planes are given in local coordinates.
        glMultMatrixd(entry.matrix);
        const bool tile = IsNodeOfClass(node->GetParent(), "CTile");
        for (const TBoxPiece& piece : object.m_region.GetPieces())
        {
            TBox3D local;
            local.SetCorners(inverse.TransformPoint(piece.box.min),
                             inverse.TransformPoint(piece.box.max));
            // A small margin keeps surfaces lying exactly on the piece's boundary from being cut
            // away by rounding.
            local.Inflate(1e-6);
            GLSetBoxClipPlanes(local, 2);
            GLEnableBoxClipPlanes(2, true);
            // The symbol is drawn at full size for each piece and the clip planes cut out that
            // piece's share, so the pattern runs on unbroken across the pieces.
            m_ventGadget.Draw(TBox3D(TPoint3D{0, 0, 0}, size), solid, tile);
        }
        glPopMatrix();
        glPopAttrib();
    }
    else if (solid)
    {
        for (const TBoxPiece& piece : object.m_region.GetPieces())
            GLDrawBoxFaces(piece.box, m_nFaceMask, true, painter);
    }
    else
        GLDrawBoxEdges(object.m_box, 0xFFF00, true);
    EndLook(painter);
    DrawMatedFace(entry);
    DrawLabel(entry);
}

// The parent node does its own drawing if it implements IRender, and does so in the object's local
// frame. If it does not, only the look is closed and the label drawn.
void C3DDrawList::DrawSpecial(const TDrawEntry& entry, IPainter* painter)
{
    const CCompObj* node = entry.object->GetComponent();
    auto* render = dynamic_cast<IRender*>(node->GetParent());
    if (render)
    {
        glPushMatrix();
        glMultMatrixd(entry.matrix);
        render->Render3D(entry, painter);
        glPopMatrix();
    }
    EndLook(painter);
    DrawLabel(entry);
}

// Draws just the solid; unlike DrawFan and DrawVent it neither ends the look nor draws a label, so
// that stays with the caller. The texture is used for cylinders and plate disks, the painter for
// baffles and prisms.
void C3DDrawList::DrawInLocalFrame(const TDrawEntry& entry, ERoutine routine, IPainter* painter,
                                   CTexture* texture)
{
    const CPreprocObj& object = *entry.object;
    const TPoint3D size = object.GetComponent()->GetSize();
    const double X = size.x, Y = size.y, Z = size.z;
    CTransform inverse = object.m_transform;
    inverse.Invert();
    glPushMatrix();
    glMultMatrixd(entry.matrix);
    switch (routine)
    {
    case kCylinders:
        glTranslated(X / 2, Y / 2, 0);
        // Pieces are taken as slices along local z, each drawn with the full ellipse; their x and
        // y extents are ignored. Slices at z 0 to 2 and 5 to 8 give cylinders of height 2 and 3,
        // based at 0 and 5.
        for (const TBoxPiece& piece : object.m_region.GetPieces())
        {
            TBox3D local;
            local.SetCorners(inverse.TransformPoint(piece.box.min),
                             inverse.TransformPoint(piece.box.max));
            glPushMatrix();
            glTranslated(0, 0, local.min.z);
            DrawEllipticCylinder(X / 2, Y / 2, local.max.z - local.min.z, texture,
                                 m_solidPainter.GetModelSize());
            glPopMatrix();
        }
        break;
    case kPlateDisks:
    {
        // A disk has no thickness of its own here, so it gets 3% of its shorter side, centred on
        // local z = 0. At 100 by 50 that is 1.5, from -0.75 to 0.75.
        const double e = std::min(X, Y) * 0.03;
        glTranslated(X / 2, Y / 2, -e / 2);
        DrawEllipticCylinder(X / 2, Y / 2, e, texture, m_solidPainter.GetModelSize());
        break;
    }
    case kTetrahedra:
    {
        const TPoint3D base[3] = {{0, 0, 0}, {0, Y, 0}, {X, 0, 0}};
        // Normal i belongs to the side over the base edge from point i to the next one, wrapping
        // at the end, so both arrays must keep the same order.
        const TPoint3D normals[3] = {{-1, 0, 0}, {0.707107, 0.707107, 0}, {0, -1, 0}};
        GLDrawPyramid(TPoint3D{0, 0, Z}, base, normals, TPoint3D{0, 0, -1});
        break;
    }
    case kPyramids:
    {
        const TPoint3D base[4] = {{0, 0, 0}, {0, Y, 0}, {X, Y, 0}, {X, 0, 0}};
        const TPoint3D normals[4] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}};
        GLDrawPyramid(TPoint3D{0, 0, Z}, base, normals, TPoint3D{0, 0, -1});
        break;
    }
    case kProbes:
    {
        // The marker is sized from the model and the zoom scale, not from the object. A largest
        // dimension of 500 at a zoom scale of 1 gives 10. Without a document the dimension counts
        // as 1.
        const double dimension = m_pDocument ? m_pDocument->GetLargestModelDimension() : 1.0;
        GLDrawOctahedron(TPoint3D{0, 0, 0}, GetZoomScale() * dimension / 50);
        break;
    }
    case kBaffles:
        // The same sloping plane is drawn once for each facing, chosen by the last argument.
        DrawInclinedPlane(X, Y, Z, 0, 1, painter);
        DrawInclinedPlane(X, Y, Z, 0, 0, painter);
        break;
    case kInclinedBlocks:
    {
        // The thickness is measured along local z, not across the slope. With Z = 10 and t = 2,
        // the lower plane rises from 0 to 8 and the upper one from 2 to 10 as y goes from 0 to Y.
        const double t = entry.slabThickness;
        DrawInclinedPlane(X, Y, Z - t, 0, 1, nullptr);
        DrawInclinedPlane(X, Y, Z, t, 0, nullptr);
        glBegin(GL_TRIANGLES);
        const double tri[8][9] = {
            {0, 0, 0, 0, 0, t, 0, Y, Z - t},     {0, 0, t, 0, Y, Z, 0, Y, Z - t},
            {X, 0, 0, X, Y, Z - t, X, 0, t},     {X, Y, Z - t, X, Y, Z, X, 0, t},
            {0, 0, t, 0, 0, 0, X, 0, t},         {X, 0, t, 0, 0, 0, X, 0, 0},
            {0, Y, Z - t, X, Y, Z, X, Y, Z - t}, {0, Y, Z, X, Y, Z, 0, Y, Z - t},
        };
        const double normals[4][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
        for (int k = 0; k < 8; ++k)
        {
            // The triangles come in pairs, two for each upright side, in the order of the normals:
            // x = 0, x = X, y = 0, y = Y. Reordering one table means reordering the other.
            glNormal3dv(normals[k / 2]);
            for (int p = 0; p < 3; ++p)
                glVertex3dv(&tri[k][3 * p]);
        }
        glEnd();
        break;
    }
    case kPrisms:
        // Only the x offset of a piece is applied, so the pieces are expected to lie side by side
        // along local x and to start at y = 0 and z = 0.
        for (const TBoxPiece& piece : object.m_region.GetPieces())
        {
            TBox3D local;
            local.SetCorners(inverse.TransformPoint(piece.box.min),
                             inverse.TransformPoint(piece.box.max));
            glPushMatrix();
            glTranslated(local.min.x, 0, 0);
            const TPoint3D extent = local.GetSize();
            DrawPrism(extent.x, extent.y, extent.z, painter);
            glPopMatrix();
        }
        break;
    case kCaps:
        DrawCap(X, Y, Z);
        break;
    // Other routines draw nothing, but still reach the glPopMatrix that balances the push above.
    default:
        break;
    }
    glPopMatrix();
}
