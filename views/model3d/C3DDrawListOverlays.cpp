// C3DDrawList's overlays: mated faces, labels, the model box, grid boxes, the room's tile grid,
// the current object's axes and the measure points.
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
// Past this many lines in either direction the floor-tile grid is not drawn: a tile size that
// is tiny against the room would stall every frame.
constexpr double kMaxTileLines = 100000;
} // namespace

// ---- Mates, labels -------------------------------------------------------------------------

CMateAnchor* C3DDrawList::GetMateAnchor() const
{
    if (!m_pDocument || m_pDocument->GetMateCount() == 0)
        return nullptr;
    // The mate being edited: the last one made.
    return m_pDocument->GetMate(m_pDocument->GetMateCount() - 1);
}

// Gives the number of the node's mated face, or -1 if it takes no part in the mate being edited.
// The anchor argument is written only once the node is found, so callers should set it beforehand
// and read it only with a face of 0 or more.
int C3DDrawList::GetMatedFace(const CNodeObj* node, bool& anchor) const
{
    const CMateAnchor* mate = GetMateAnchor();
    if (!mate || !node)
        return -1;
    const CMateObj* found = nullptr;
    // The anchor's own node is tried first, then its mates in order, and the first match wins;
    // empty slots in the list are passed over.
    if (mate->GetNode() == node)
    {
        found = mate;
        anchor = true;
    }
    else
        for (int i = 0; i < mate->GetMateCount() && !found; ++i)
            if (mate->GetMate(i) && mate->GetMate(i)->GetNode() == node)
            {
                found = mate->GetMate(i);
                anchor = false;
            }
    if (!found)
        return -1;
    TMateFace face;
    found->GetFacePlane(face, false);
    // A mate that has no axis-aligned face is treated like no mate at all.
    if (face.axis < 0 || face.axis > 2)
        return -1;
    // Faces are numbered low side then high side for x, y and z: axis 1 with a positive sign gives
    // 2 * 1 + 1 = 3. DrawMatedFace shifts a bit by this number, so face 3 becomes the mask 8.
    return 2 * face.axis + (face.sign > 0 ? 1 : 0);
}

// Looser than GetMatedFace: a node counts as soon as it is the anchor's or a mate's, even if no
// face plane can be found for it. HighlightPass relies on this to leave such nodes alone.
bool C3DDrawList::IsMateObject(const CNodeObj* node) const
{
    bool anchor = false;
    const CMateAnchor* mate = GetMateAnchor();
    if (!mate || !node)
        return false;
    if (mate->GetNode() == node)
        return true;
    (void)anchor;
    for (int i = 0; i < mate->GetMateCount(); ++i)
        if (mate->GetMate(i) && mate->GetMate(i)->GetNode() == node)
            return true;
    return false;
}

void C3DDrawList::DrawMatedFace(const TDrawEntry& entry)
{
    if (m_bHighlighting)
        return;
    bool anchor = false;
    const int face = GetMatedFace(entry.object->GetComponent(), anchor);
    if (face < 0)
        return;
    GLfloat factor = 0, units = 0;
    if (!m_bSelectMode)
    {
        // The offset is changed before the attributes are pushed, so glPopAttrib below brings back
        // (1, 1), and the caller's values have to be restored by hand. Selection produces no
        // fragments and needs no offset.
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        glPolygonOffset(1, 1);
    }
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    glEnable(GL_POLYGON_STIPPLE);
    // The anchor's face is cross-hatched and a mate's is hatched one way, the same code
    // HighlightPass uses for the face about to be chosen.
    glPolygonStipple(anchor ? CrossStipple().data() : DiagonalStipple().data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 128);
    // The mask lets one face of each piece through, and without a painter it keeps the translucent
    // white set above.
    DrawPieces(entry, nullptr, 1u << face);
    glPopAttrib();
    if (!m_bSelectMode)
        glPolygonOffset(factor, units);
    // Makes the next CallKindColor send a colour again and not rely on what the pop restored.
    m_bKindColorSet = false;
}

void C3DDrawList::DrawLabel(const TDrawEntry& entry)
{
    // The label first: asking which context is current costs more than most entries.
    const CCompObj* node = entry.object->GetComponent();
    // The tests run from left to right: the font is made only for an entry with a label, and its
    // measures are read after that. Zero measures must be refused because both are divisors below.
    if (m_bHighlighting || node->GetLabel().IsEmpty() || !MakeLabelFont() || m_dFontAdvance <= 0 ||
        m_dFontHeight <= 0)
        return;
    const std::string text = node->GetLabel().str();
    const TPoint3D size = node->GetSize();
    const double a = size.x, b = size.y, c = size.z;
    const auto n = static_cast<double>(text.size());
    // The scale makes the text as wide as the box, counting every character at the same advance,
    // and then no taller than c if c is not zero. With a = 10, five characters, advance 0.5, c = 2
    // and height 1, the width allows 4 and the height 2, so k = 2.
    double k = a / (n * m_dFontAdvance);
    if (c != 0)
        k = std::min(k, c / m_dFontHeight);
    // All attributes are saved because the list base changes too, besides the colour, texturing
    // and lighting.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    SetColor(ColorOf(2));
    glPushMatrix();
    glMultMatrixd(entry.matrix);
    // Puts the baseline 0.8 of a text height below the far y side and a little in front of the z
    // face, so that the letters do not share its depth. With b = 5, k = 2 and height 1 the text
    // starts at y = 3.4.
    glTranslated(0, std::abs(b) - 0.8 * k * m_dFontHeight, std::abs(c) + 0.01 * k);
    glScaled(k, k, k);
    if (m_bSelectMode)
    {
        // The software rasteriser breaks down on the glyphs' lists in selection mode: the
        // rectangle the text takes is picked instead.
        const double width = n * m_dFontAdvance;
        glBegin(GL_QUADS);
        glVertex3d(0, 0, 0);
        glVertex3d(width, 0, 0);
        glVertex3d(width, m_dFontHeight, 0);
        glVertex3d(0, m_dFontHeight, 0);
        glEnd();
    }
    else
    {
        // Each byte is added to the list base, so character code 65 calls list first + 65. Reading
        // the bytes as unsigned keeps codes above 127 from going negative.
        glListBase(static_cast<GLuint>(m_fontLists.first));
        glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    }
    glPopMatrix();
    glPopAttrib();
    m_bKindColorSet = false;
}

// ---- Model box, grid boxes, tile grid, axes ------------------------------------------------

void C3DDrawList::DrawModelBox()
{
    // Both calls must stay ahead of the drawing, which reads m_modelBox and m_edgeColor.
    Rebuild();
    ReadColors();
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glColor3fv(m_edgeColor);
    // A package shows its whole box and can be picked by it as the root; other models get only a
    // small cross at the origin, and an empty one gets nothing.
    if (m_bPackage)
    {
        glLoadName(m_view.AddPickName(m_pRoot));
        GLDrawBoxWireframe(m_modelBox.min.x, m_modelBox.min.y, m_modelBox.min.z, m_modelBox.max.x,
                           m_modelBox.max.y, m_modelBox.max.z);
    }
    else if (!m_modelBox.IsEmpty())
    {
        glLoadName(0);
        const TPoint3D size = m_modelBox.GetSize();
        // Half the length of each arm: a model of 10 by 20 by 40 gives d = 0.5, so the arms run
        // from -0.5 to 0.5.
        const double d = 0.05 * std::min({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
        glBegin(GL_LINES);
        glVertex3d(-d, 0, 0);
        glVertex3d(d, 0, 0);
        glVertex3d(0, -d, 0);
        glVertex3d(0, d, 0);
        glVertex3d(0, 0, -d);
        glVertex3d(0, 0, d);
        glEnd();
    }
    glPopAttrib();
}

void C3DDrawList::DrawGridBoxes()
{
    if (!m_pData)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    for (const auto& zone : m_pData->GetZones())
    {
        CGroupObj* group = zone->GetGroup();
        if (!group || zone->IsPackage() || (group->GetFlags() & kShownSkip) != 0)
            continue;
        // The box is named after the group, not the zone, so a pick on it leads back to the tree's
        // node.
        glLoadName(m_view.AddPickName(group));
        // The order decides: the current or highlighted group takes the highlight colour even if
        // its zone has a grid. Then a zone with a grid takes one of two colours by its zone kind,
        // and the rest the edge colour.
        if (group == m_pCurrent || group == m_pHighlight)
            glColor3fv(m_highlightColor);
        else if (zone->m_pGrid)
            glColor3fv(m_gridColors[zone->GetZoneKind() != 0 ? 1 : 0]);
        else
            glColor3fv(m_edgeColor);
        GLDrawBoxWireframe(zone->m_box.min.x, zone->m_box.min.y, zone->m_box.min.z,
                           zone->m_box.max.x, zone->m_box.max.y, zone->m_box.max.z);
    }
    glPopAttrib();
}

void C3DDrawList::DrawRoomTileGrid()
{
    // Reset before the early returns, so the count is 0 whenever no grid is drawn.
    m_nTileLines = 0;
    if (!m_bPackage || !m_pDocument)
        return;
    const auto* room = dynamic_cast<const CRoomSettings*>(m_pDocument->GetRoomSettings());
    // Using the root as a package without a null test rests on the m_bPackage check above.
    const CInteriorObj* interior = m_pRoot->AsPackageObj()->GetInterior();
    if (!room || !interior)
        return;
    // The test below is written as !(s > 0) so that it also refuses a NaN. With a tile of 0.0005 a
    // room 100 wide would need 200000 lines, so it gets no grid.
    const double s = room->TileSize;
    const double x0 = m_modelBox.min.x, x1 = m_modelBox.max.x;
    const double z0 = m_modelBox.min.z, z1 = m_modelBox.max.z;
    // A tile size of zero or below would never step to the far side.
    if (!(s > 0) || (x1 - x0) / s > kMaxTileLines || (z1 - z0) / s > kMaxTileLines)
        return;
    // The position alone does not prove that a child is the floor or the ceiling, so its id is
    // compared as well; a hidden one gets no grid.
    auto shown = [&](int child, const GUID& id)
    {
        if (child < 0 || child >= interior->GetChildCount())
            return false;
        const CNodeObj* node = interior->GetChild(child);
        return node && node->GetGuid() == id && (node->GetFlags() & NODE_HIDDEN) == 0;
    };
    std::vector<double> heights;
    if (room->RaisedFloor && shown(0, kRoomFloorId))
        heights.push_back(room->FloorHeight);
    // With a raised floor the ceiling is the second child and its height counts from that floor: a
    // floor at 0.5 and a ceiling of 3 put the grid at 3.5. Without one it is the first child and
    // stays at 3.
    if (room->DropCeiling && shown(room->RaisedFloor ? 1 : 0, kRoomCeilingId))
        heights.push_back(room->CeilingHeight + (room->RaisedFloor ? room->FloorHeight : 0));
    if (heights.empty())
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glColor3fv(m_edgeColor);
    glLoadName(0);
    glBegin(GL_LINES);
    for (const double y : heights)
    {
        // Each line's place is worked out from i, so rounding does not add up. The far side gets
        // no line: from 0 to 2 with a tile of 0.5 the lines are at 0, 0.5, 1 and 1.5.
        for (int i = 0; z0 + i * s < z1; ++i)
        {
            glVertex3d(x0, y, z0 + i * s);
            glVertex3d(x1, y, z0 + i * s);
            ++m_nTileLines;
        }
        for (int i = 0; x0 + i * s < x1; ++i)
        {
            glVertex3d(x0 + i * s, y, z0);
            glVertex3d(x0 + i * s, y, z1);
            ++m_nTileLines;
        }
    }
    glEnd();
    glPopAttrib();
}

void C3DDrawList::DrawCurrentAxes()
{
    const double zoom = GetZoomScale();
    if (!m_pCurrent || !m_pDocument || zoom < 1e-6 || zoom > 10)
        return;
    double f = 0;
    const int tree = m_pDocument->GetNodeTree(m_pCurrent);
    // In these two trees the arrows are sized by the outermost object around the current one: the
    // climb stops at the node just below the top of the tree.
    if (tree == 2 || tree == 3)
    {
        const CNodeObj* outer = m_pCurrent;
        while (outer->GetParent() && outer->GetParent()->GetParent())
            outer = outer->GetParent();
        TBox3D box;
        outer->GetBoundingBox(box, CTransform());
        if (!box.IsEmpty())
            f = std::max({std::abs(box.max.x), std::abs(box.max.y), std::abs(box.max.z)});
    }
    // Below the smallest normal float, f counts as zero: the tree is another one, the box is empty
    // or it has no extent. The model's dimension is used then.
    if (f < 1.1754943508222875e-38)
        f = m_pDocument->GetLargestModelDimension();
    int viewport[4];
    m_view.GetViewportRect(0, viewport);
    // The arrows shrink in model units as the window grows, with a height of 400 as the base. At
    // height 800, zoom 1 and f = 100, v is 2 and q is 1.9 / 2 = 0.95. A height of 0 counts as 400
    // to avoid a division by zero.
    const double v = viewport[3] != 0 ? viewport[3] / 400.0 : 1.0;
    const double q = zoom * 1.9 * f / 100 / v;
    glPushAttrib(GL_LIGHTING_BIT | GL_LINE_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL transforms a light's position by the modelview matrix in force at the call. The
    // identity ties both lights to the viewer, so they do not turn with the model.
    glLoadIdentity();
    const GLfloat light0[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    const GLfloat diffuse[4] = {0.3f, 0.3f, 0.3f, 1};
    const GLfloat specular[4] = {0.6f, 0.6f, 0.6f, 0};
    const auto p = static_cast<GLfloat>(2.5 * q);
    // The last component of 0 makes this a directional light, shining from the direction (1, 1,
    // 1).
    const GLfloat light4[4] = {p, p, p, 0};
    glLightfv(GL_LIGHT4, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT4, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT4, GL_POSITION, light4);
    glPopMatrix();
    glEnable(GL_LIGHT4);
    const GLfloat material[4] = {0.25f, 0.25f, 0.25f, 0};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material);
    glPushMatrix();
    double matrix[16];
    m_currentTransform.GetMatrix(matrix, false);
    glMultMatrixd(matrix);
    const CNodeObj* shaped = m_pCurrent;
    // A fan with hub and shroud is a group, so the slope below is taken from its first child.
    if (IsNodeOfClass(m_pCurrent, "CFanHubShroudObj"))
        if (const auto* group = m_pCurrent->AsGroupObj(); group && group->GetChildCount() > 0)
            shaped = group->GetChild(0);
    if (GeomCodeOf(shaped) == 2)
    {
        const TPoint3D size = shaped->GetSize();
        // Turns the axes about x so that y runs along a sloped plate, the same slope the baffle
        // edges are drawn with: y = 1 and z = 1 give 45 degrees.
        glRotated(std::atan2(size.z, size.y) * 180 / kPi, 1, 0, 0);
    }
    const GLubyte colors[3][3] = {{128, 25, 25}, {25, 128, 25}, {25, 25, 128}};
    for (int axis = 0; axis < 3; ++axis)
    {
        glColor3ubv(colors[axis]);
        // Each arrow is a shaft with a head twice as wide, both first made as cubes and then
        // stretched along their axis. With q = 1 the x shaft runs from 0 to 3.75 and is 1 wide;
        // the head goes on to 5 and is 2 wide.
        TBox3D shaft(TPoint3D{-q / 2, -q / 2, -q / 2}, TPoint3D{q / 2, q / 2, q / 2});
        shaft.min[axis] = 0;
        shaft.max[axis] = 3.75 * q;
        GLDrawAxisCylinder(shaft, axis, false);
        TBox3D head(TPoint3D{-q, -q, -q}, TPoint3D{q, q, q});
        head.min[axis] = 3.75 * q;
        head.max[axis] = 5 * q;
        GLDrawAxisCylinder(head, axis, true);
    }
    glPopMatrix();
    glPopAttrib();
}

// ---- Measure points ------------------------------------------------------------------------

void C3DDrawList::DrawMeasurePoints()
{
    // Emptied before the early return, so that no points with pointers to old nodes and entries
    // are left once measuring is off.
    m_measurePoints.clear();
    if (!m_pDocument || !m_view.IsDistanceMeasureActive() ||
        m_pDocument->GetViewModeState().GetMode() != CViewModeState::kSelect)
        return;
    // The markers' half-size; the grid mode takes the package's rule.
    double d = GetZoomScale() * m_pDocument->GetLargestModelDimension() / 100 / 1.3;
    // This rule lacks the divisor 1.3: at zoom 1 an extent of 130 gives 1.3 here, where a model
    // dimension of 130 gives 1 above. An empty box keeps the first value.
    if (m_pDocument->GetMode() == 1 && m_pDocument->GetShownRoot())
    {
        TBox3D box;
        m_pDocument->GetShownRoot()->GetBoundingBox(box, CTransform());
        if (!box.IsEmpty())
            d = GetZoomScale() *
                std::max({std::abs(box.max.x), std::abs(box.max.y), std::abs(box.max.z)}) / 100;
    }
    for (const auto& entry : m_entries)
    {
        const CCompObj* node = entry->object->GetComponent();
        if (!node || (node->GetFlags() & kShownSkip) != 0)
            continue;
        for (std::size_t i = 0; i < entry->referencePoints.size(); ++i)
        {
            TMeasurePoint point;
            // Reference points are kept in the entry's own frame and are brought into the root's
            // here.
            point.point = entry->object->m_transform.TransformPoint(entry->referencePoints[i]);
            point.node = const_cast<CCompObj*>(node);
            point.index = static_cast<int>(i);
            point.entry = entry.get();
            // m_pMeasureDetail is compared with the entry here, but with the node for the corners
            // added by Process; the index must match as well.
            point.highlighted =
                m_pMeasureDetail == entry.get() && m_nMeasureIndex == static_cast<int>(i) ? 1 : 0;
            m_measurePoints.push_back(point);
        }
    }
    if (const CPackageObj* package = m_pDocument->GetPackageRoot())
        if (CInteriorObj* interior = package->GetInterior())
        {
            CTransform placement;
            // The corners must be in the root's frame like the points above; if no relative
            // transform can be found, the interior's own frame is used.
            if (!m_pRoot || !GetRelativeTransform(placement, interior, m_pRoot))
                placement.SetIdentity();
            NodeTraversalSetup setup;
            // The walk calls Process for the nodes it visits, which appends to m_measurePoints, so
            // it has to finish before the sorting below.
            setup.processor = this;
            setup.visitGroups = true;
            (void)TraverseNodeTreeFrom(setup, interior, placement);
        }
    // The farthest first; of two points at one depth the position-locked one comes later.
    double m[16];
    // Depth is measured with the matrix loaded at this moment, so the view's modelview matrix must
    // already be in place.
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i < m_measurePoints.size(); ++i)
    {
        const TPoint3D& p = m_measurePoints[i].point;
        const bool locked =
            m_measurePoints[i].node && (m_measurePoints[i].node->GetFlags() & NODE_POS_LOCKED);
        // This is the z row of the column-major matrix. The eye looks along negative z, so the
        // smallest value is the farthest. At z = -5 a locked point gets -4.999999 and an unlocked
        // one -5.000001, so the locked one is drawn later.
        const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        order.emplace_back(z + (locked ? 1e-6 : -1e-6), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TMeasurePoint> sorted;
    sorted.reserve(order.size());
    for (const auto& [z, i] : order)
        sorted.push_back(m_measurePoints[i]);
    // The list stays in drawing order from here on; a point's own index still means its reference
    // point or box corner, not its place in this list.
    m_measurePoints.swap(sorted);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    for (const TMeasurePoint& point : m_measurePoints)
    {
        // A hit reports three names for a point: the node, the point's index and the entry.
        // glLoadName replaces the top name, so the stack must not be empty, and the two pops below
        // bring back its depth.
        glLoadName(m_view.AddPickName(point.node));
        glPushName(static_cast<GLuint>(point.index));
        glPushName(m_view.AddPickName(nullptr, point.entry));
        const TPoint3D& p = point.point;
        if (!point.highlighted)
        {
            // Invisible, but there to be picked.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4ub(0, 0, 0, 0);
            GLDrawPaintedBox(p.x - d, p.y - d, p.z - d, p.x + d, p.y + d, p.z + d, nullptr);
        }
        else if (m_pQuadric)
        {
            // The sphere's radius of 2.02 d exceeds the 1.73 d from the middle of the pick box to
            // its corner, so it encloses the whole box.
            glDisable(GL_BLEND);
            glColor3ub(0, 0, 255);
            glPushMatrix();
            glTranslated(p.x, p.y, p.z);
            gluSphere(m_pQuadric, 2.02 * d, 8, 8);
            glPopMatrix();
        }
        glPopName();
        glPopName();
    }
    glPopAttrib();
}

// Adds the eight corners of an interior object's box as measure points. It returns 1 whether or
// not the node gave any points.
int C3DDrawList::Process(const NodeTraversal& record)
{
    CNodeObj* node = record.node;
    if (!node || node->AsInteriorObj() || !node->AsParametricObj() ||
        (node->GetFlags() & kShownSkip) != 0)
        return 1;
    TBox3D box;
    // The record's transform already leads to the root's frame, so the corners need no further
    // change.
    node->GetVisibleBoundingBox(box, record.transform);
    if (box.IsEmpty())
        return 1;
    // The three bits of the corner number choose the high or low side in x, y and z: corner 5 has
    // bits 1 and 4 set and takes high x, low y and high z. The number is also stored as the
    // point's index, so this order must not change.
    for (int corner = 0; corner < 8; ++corner)
    {
        TMeasurePoint point;
        point.point =
            TPoint3D{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z};
        point.node = node;
        point.index = corner;
        point.highlighted = m_pMeasureDetail == node && m_nMeasureIndex == corner ? 1 : 0;
        m_measurePoints.push_back(point);
    }
    return 1;
}
