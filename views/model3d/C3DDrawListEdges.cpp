// C3DDrawList's edge pass: the edges of each routine's shapes and the boards' layers.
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
// Each node belongs to exactly one edge pass, the one whose state equals these bits of its flags,
// so a node with any of them set stays out of the pass for state 0.
constexpr std::uint32_t kStateMask = 0x10000F; // disabled, hidden, current, selected, out
constexpr std::uint32_t kNeedsEdges = 0x2000C; // wireframe | current | selected
// The edge passes draw boxes and rectangles of more kinds than the solid pass.
const std::vector<int> kBoxEdgeKinds = {0, 1, 2, 14, 12, 15, 20, 21, 22, 23, 24, 26, 27, 28};
// DrawRoutineEdges pairs these kinds with geometry 0 and the box kinds above with geometry 1.
const std::vector<int> kRectEdgeKinds = {3, 4, 5, 6, 13, 7, 9, 8, 10, 11, 16, 18, 19};
} // namespace

// ---- Edges ---------------------------------------------------------------------------------

void C3DDrawList::EdgePass(std::uint32_t state)
{
    // The first pass (state 0) meets every entry and notes the other states it sees; a pass
    // for a state nobody has would walk the whole list for nothing.
    if (state == 0)
        m_edgeStates.clear();
    else if (std::find(m_edgeStates.begin(), m_edgeStates.end(), state) == m_edgeStates.end())
        return;
    // Pass 0 has to run before the others: m_edgeStates is filled while its routines run, and a
    // later pass returns early if its state was not met there.
    for (const ERoutine routine :
         {kBoxes, kRectangles, kBaffles, kCylinders, kPrisms, kTetrahedra, kPyramids, kCaps,
          kProbes, kPlateDisks, kInclinedBlocks, kSpecialObjects})
        DrawRoutineEdges(routine, state);
}

void C3DDrawList::DrawRoutineEdges(ERoutine routine, std::uint32_t state)
{
    // The buckets to walk, as kind and geometry. Boxes, rectangles and baffles have lists of their
    // own; the others take every kind of their table row with every geometry of it, and a routine
    // without a row draws nothing.
    std::vector<std::pair<int, int>> pairs;
    if (routine == kBoxes)
        for (const int kind : kBoxEdgeKinds)
            pairs.emplace_back(kind, 1);
    else if (routine == kRectangles)
        for (const int kind : kRectEdgeKinds)
            pairs.emplace_back(kind, 0);
    else if (routine == kBaffles)
        pairs = {{kPLT, 2}, {kFAN, 2}};
    else if (const TRoutineRow* row = FindRow(routine))
        for (const int kind : row->kinds)
            for (const int geometry : row->geometries)
                pairs.emplace_back(kind, geometry);
    // These shapes get edges only when their node is wireframe, current, selected or highlighted;
    // boxes, rectangles, baffles and special objects always get theirs.
    const bool curved = routine != kBoxes && routine != kRectangles && routine != kBaffles &&
                        routine != kSpecialObjects;
    const bool outlines = routine == kBoxes || routine == kRectangles;
    TArrayRun run;
    for (const auto& [kind, geometry] : pairs)
    {
        // The call also gives each entry of the bucket its edgeFirst and edgeCount, so it must
        // come before DrawFromArray uses them. Other routines have no line arrays and draw shape
        // by shape.
        const TBucketArrays* bucketArrays = outlines ? &GetBucketArrays(kind, geometry) : nullptr;
        for (TDrawEntry* entry : PassEntries(kind, geometry))
        {
            const CPreprocObj& object = *entry->object;
            const CCompObj* node = object.GetComponent();
            if (!node)
                continue;
            // The bits must match as a whole: a node that is both current and selected has 0xC
            // here and is drawn in pass 0xC alone, not in the passes for 4 or 8.
            if (const std::uint32_t own = node->GetFlags() & kStateMask; own != state)
            {
                // Entries culled by PassEntries are not noted, which loses nothing while the pick
                // region stays the same, as later passes cull them too.
                if (state == 0 &&
                    std::find(m_edgeStates.begin(), m_edgeStates.end(), own) == m_edgeStates.end())
                    m_edgeStates.push_back(own);
                continue;
            }
            const bool highlighted = node == m_pHighlight;
            if (curved && (node->GetFlags() & kNeedsEdges) == 0 && !highlighted &&
                !(routine == kPlateDisks && highlighted))
                continue;
            const bool wireframe = (node->GetFlags() & NODE_WIREFRAME) != 0;
            // Saving the attributes costs much more than the lines of a box: only entries
            // that change the pass's colour or width pay for it.
            const bool ownStyle = (state == 0 && (wireframe || highlighted)) ||
                                  (routine == kRectangles && kind == kPPR && highlighted);
            // An entry joins a run only if it needs nothing of its own: a style changes the GL
            // state, and a board's layers must follow its outline.
            if (bucketArrays && !ownStyle && !object.GetPcbObject())
            {
                DrawFromArray(run, *bucketArrays, kind, *entry, false);
                continue;
            }
            // The lines gathered so far must go out before this entry changes colour or width, or
            // they would be drawn in its style.
            FlushEdgeRun(run);
            LoadName(*entry);
            if (ownStyle)
                glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
            // Set before the highlight colour, which therefore wins when an entry is both
            // wireframe and highlighted.
            if (state == 0 && wireframe)
                SetColor(ColorOf(routine == kBoxes && kind == kRES ? 230 : GetKindColorId(kind)));
            if (state == 0 && highlighted)
            {
                glColor3fv(m_highlightColor);
                if (routine == kBoxes)
                    glLineWidth(1.2f);
            }
            if (routine == kRectangles && kind == kPPR && highlighted)
                glLineWidth(1.5f);
            const TPoint3D size = node->GetSize();
            switch (routine)
            {
            case kBoxes:
            case kRectangles:
            {
                // m_segments is scratch space shared with GetBucketArrays and must be emptied
                // first. It holds two points per visible edge, so three edges make six points.
                m_segments.clear();
                for (const TOutlineEdge& edge : object.m_region.GetOutlineEdges())
                    if (edge.visible)
                    {
                        m_segments.push_back(edge.start);
                        m_segments.push_back(edge.end);
                    }
                GLDrawPieceEdges(object.m_region.GetPieces(), m_segments);
                if (routine == kBoxes)
                    DrawBoardLayers(*entry);
                break;
            }
            case kSpecialObjects:
                // The node's parent does the drawing, not the node; without a parent that is an
                // IRender only the board layers are drawn.
                if (auto* render = dynamic_cast<IRender*>(node->GetParent()))
                {
                    glPushMatrix();
                    glMultMatrixd(entry->matrix);
                    render->Render3DEdges(*entry);
                    glPopMatrix();
                }
                DrawBoardLayers(*entry);
                break;
            default:
            {
                glPushMatrix();
                glMultMatrixd(entry->matrix);
                if (routine == kBaffles)
                {
                    // The plate runs from the x axis to the opposite edge at y and z of its size,
                    // so it may slope: size (2, 1, 0) lies flat and (2, 1, 1) rises at 45 degrees.
                    glBegin(GL_LINE_LOOP);
                    glVertex3d(0, 0, 0);
                    glVertex3d(size.x, 0, 0);
                    glVertex3d(size.x, size.y, size.z);
                    glVertex3d(0, size.y, size.z);
                    glEnd();
                }
                else if (routine == kCylinders || routine == kPlateDisks)
                {
                    // A disk has no height of its own to use, so it gets 3% of its smaller side: a
                    // size of 10 by 20 gives e = 0.3, moved down by 0.15 to straddle its plane.
                    const double e = std::min(size.x, size.y) * 0.03;
                    glTranslated(size.x / 2, size.y / 2, routine == kPlateDisks ? -e / 2 : 0);
                    DrawEllipticCylinderEdges(size.x / 2, size.y / 2,
                                              routine == kPlateDisks ? e : size.z, wireframe);
                }
                else if (routine == kTetrahedra || routine == kPyramids)
                {
                    // The apex of both shapes stands above the corner at the origin, not above the
                    // middle of the base.
                    const TPoint3D tetra[3] = {{0, 0, 0}, {0, size.y, 0}, {size.x, 0, 0}};
                    const TPoint3D quad[4] = {
                        {0, 0, 0}, {0, size.y, 0}, {size.x, size.y, 0}, {size.x, 0, 0}};
                    if (routine == kTetrahedra)
                        GLDrawPyramidWire(TPoint3D{0, 0, size.z}, tetra);
                    else
                        GLDrawPyramidWire(TPoint3D{0, 0, size.z}, quad);
                }
                else if (routine == kProbes)
                {
                    // A probe's marker follows the zoom and the model, not the node's size: at
                    // zoom 1 a model of dimension 100 gives 2.
                    const double dimension =
                        m_pDocument ? m_pDocument->GetLargestModelDimension() : 1.0;
                    GLDrawOctahedronWire(TPoint3D{0, 0, 0}, GetZoomScale() * dimension / 50);
                }
                else if (routine == kPrisms)
                    DrawPrismEdges(size.x, size.y, size.z);
                else if (routine == kCaps)
                    DrawCapEdges(size.x, size.y, size.z);
                else if (routine == kInclinedBlocks)
                    DrawSlabEdges(size.x, size.y, size.z, entry->slabThickness);
                else
                    GLDrawBoxEdges(TBox3D(TPoint3D{0, 0, 0}, size), 0xFFF00, true);
                glPopMatrix();
                break;
            }
            }
            if (ownStyle)
                glPopAttrib();
        }
        // Whatever is still gathered belongs to this bucket's arrays and would be lost without
        // this call once the last bucket is done.
        FlushEdgeRun(run);
    }
}

void C3DDrawList::DrawBoardLayers(const TDrawEntry& entry) const
{
    const auto* board = dynamic_cast<const IBoardLayersDrawing*>(entry.object->GetPcbObject());
    if (!board || !board->HasType1Layer())
        return;
    // The transform is handed over, not applied to the matrix stack, so callers must not have the
    // entry's matrix loaded; special objects pop theirs first. The component must not be null,
    // which DrawRoutineEdges has checked.
    board->DrawType1Layers3D(entry.object->m_transform, entry.object->GetComponent()->GetSize());
}
