// C3DDrawList's culled selection passes: the solid and highlight passes, the looks, and the
// routines that draw each bucket from its arrays.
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
// The wireframe bit keeps such nodes out of the solid faces and leaves them to the edge pass.
constexpr std::uint32_t kSolidSkip = 0x120003; // as above with the wireframe look
} // namespace

// ---- Culled selection passes -----------------------------------------------------------------

void C3DDrawList::SetPickRegion(const double projection[16], const int viewport[4],
                                const double region[4])
{
    // The values are copied, so the caller's arrays need not last. The region is the low x and y,
    // then the high x and y, in the window coordinates that this projection and viewport lead to.
    m_bPickRegion = true;
    std::copy(projection, projection + 16, m_pickProjection);
    std::copy(viewport, viewport + 4, m_pickViewport);
    std::copy(region, region + 4, m_pickRegion);
}

// Tells whether the entry's window rectangle can stand for all it draws. A wrong true would lose
// picks, while a false only costs drawing an entry that might have been culled, so a new routine
// belongs under false until its drawing is known to stay inside the box.
bool C3DDrawList::DrawsWithinBox(const TDrawEntry& entry) const
{
    const CPreprocObj& object = *entry.object;
    const CCompObj* node = object.GetComponent();
    // A board's layers and a label are drawn besides the pieces, so the box does not vouch for
    // them.
    if (!node || object.m_box.IsEmpty() || object.GetPcbObject() || !node->GetLabel().IsEmpty())
        return false;
    // These routines draw the pieces of the entry's region and their outlines, all within
    // the box; the others draw shapes, gadgets or arrows of their own.
    switch (GetRoutine(object.m_nKind, object.m_nGeomCode))
    {
    case kBoxes:
    case kCoolingPipes:
    case kPorousBlocks:
    case kRectangles:
    case kOpenings:
    case kFluidRegions:
        return true;
    default:
        return false;
    }
}

void C3DDrawList::UpdateWindowRects(const double modelview[16])
{
    // The key is the modelview, the projection and the viewport: 16 + 16 + 4 = 36 numbers. The
    // pick region is not part of it, so moving the region under a still camera reuses all the
    // rectangles.
    std::array<double, 36> camera{};
    std::copy(modelview, modelview + 16, camera.begin());
    std::copy(m_pickProjection, m_pickProjection + 16, camera.begin() + 16);
    std::copy(m_pickViewport, m_pickViewport + 4, camera.begin() + 32);
    if (camera == m_windowCamera && m_nWindowRebuild == m_nRebuilds)
        return;
    m_windowCamera = camera;
    m_nWindowRebuild = m_nRebuilds;

    // Clip coordinates of a root point: projection x modelview, column-major.
    double m[16];
    // Element (row r, column c) is stored at c * 4 + r, as OpenGL does.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m_pickProjection[k * 4 + r] * modelview[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    // Infinite bounds fail every test for lying outside in PassEntries, so such an entry is drawn
    // whatever the region.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr TWindowRect kUnbounded = {-kInf, -kInf, kInf, kInf};
    // Selection clips the primitives themselves, whatever their line width: a pixel of
    // margin covers the rounding.
    constexpr double kMargin = 1.0;
    const double vx = m_pickViewport[0], vy = m_pickViewport[1];
    const double vw = m_pickViewport[2], vh = m_pickViewport[3];
    for (std::size_t index = 0; index < m_buckets.size(); ++index)
    {
        const std::vector<TDrawEntry*>& bucket = m_buckets[index];
        std::vector<TWindowRect>& windows = m_bucketWindows[index];
        // The rectangles run parallel to the bucket: PassEntries pairs them with the entries by
        // index.
        windows.resize(bucket.size());
        for (std::size_t i = 0; i < bucket.size(); ++i)
        {
            // Every later way out of this turn, by continue or with bounded false, leaves the
            // entry uncullable.
            windows[i] = kUnbounded;
            if (!DrawsWithinBox(*bucket[i]))
                continue;
            const TBox3D& box = bucket[i]->object->m_box;
            // The eight corners as the clip point of the least corner plus the steps along
            // the three axes.
            double base[4], step[3][4];
            // The mapping is linear, so corner 5, with bits 1 and 4 set, is the base plus the x
            // and z steps. That saves seven full matrix products per box.
            for (int r = 0; r < 4; ++r)
            {
                base[r] =
                    m[r] * box.min.x + m[4 + r] * box.min.y + m[8 + r] * box.min.z + m[12 + r];
                step[0][r] = m[r] * (box.max.x - box.min.x);
                step[1][r] = m[4 + r] * (box.max.y - box.min.y);
                step[2][r] = m[8 + r] * (box.max.z - box.min.z);
            }
            double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
            bool bounded = true;
            for (int corner = 0; corner < 8 && bounded; ++corner)
            {
                double p[4];
                for (int r = 0; r < 4; ++r)
                    p[r] = base[r] + (corner & 1 ? step[0][r] : 0) + (corner & 2 ? step[1][r] : 0) +
                           (corner & 4 ? step[2][r] : 0);
                // A corner at or behind the eye: the box's picture is not the hull of its
                // corners' pictures any more.
                if (!(p[3] > 1e-12))
                {
                    bounded = false;
                    break;
                }
                // Maps -1 to 1 onto the viewport's width: with vx = 0, vw = 800 and a quotient of
                // 0.5, x is 1.5 * 800 / 2 = 600.
                const double x = vx + (p[0] / p[3] + 1) * vw / 2;
                const double y = vy + (p[1] / p[3] + 1) * vh / 2;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
            // Overflow in huge boxes leaves values that are not finite, and those entries stay
            // unbounded.
            if (bounded && std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) &&
                std::isfinite(y1))
                windows[i] = {static_cast<float>(x0 - kMargin), static_cast<float>(y0 - kMargin),
                              static_cast<float>(x1 + kMargin), static_cast<float>(y1 + kMargin)};
        }
    }
}

// Gives the entries of a bucket that may touch the pick region. The result is either the bucket
// itself or m_passEntries, which the next culled call refills, so a caller must finish one list
// before asking for another. With culling on, UpdateWindowRects must have run for the present
// buckets.
const std::vector<TDrawEntry*>& C3DDrawList::PassEntries(int kind, int geometry)
{
    const std::vector<TDrawEntry*>& bucket = GetBucket(kind, geometry);
    if (!m_bCulling || bucket.empty())
        return bucket;
    // Geometry 4 has no slot of its own and shares that of geometry 1, as in GetBucketArrays.
    if (geometry == 4)
        geometry = 1;
    const std::vector<TWindowRect>& windows =
        m_bucketWindows[static_cast<std::size_t>(kind * kGeomCount + geometry)];
    m_passEntries.clear();
    const double x0 = m_pickRegion[0], y0 = m_pickRegion[1];
    const double x1 = m_pickRegion[2], y1 = m_pickRegion[3];
    for (std::size_t i = 0; i < bucket.size(); ++i)
    {
        const TWindowRect& w = windows[i];
        // The comparisons are strict, so a rectangle that only touches the region is kept.
        if (w.x1 < x0 || w.x0 > x1 || w.y1 < y0 || w.y0 > y1)
            ++m_nCulled;
        else
            m_passEntries.push_back(bucket[i]);
    }
    return m_passEntries;
}

void C3DDrawList::SolidPass()
{
    for (const ERoutine routine :
         {kBoxes, kCylinders, kPrisms, kTetrahedra, kPyramids, kCaps, kProbes, kFans, kCoolingPipes,
          kPorousBlocks, kFlowSources, kPlateDisks, kInclinedBlocks, kSpecialObjects})
        RunRoutine(routine);
    // The flat shapes come after the solids and with a stronger offset. It stays in force when the
    // pass returns, so later drawing must set its own.
    if (!m_bSelectMode && !m_bHighlighting)
        glPolygonOffset(1, 2);
    for (const ERoutine routine : {kRectangles, kVents, kOpenings, kFluidRegions, kBaffles})
        RunRoutine(routine);
}

void C3DDrawList::HighlightPass()
{
    if (m_view.IsDistanceMeasureActive())
        return;
    if (!m_bSelectMode)
        glPolygonOffset(1, 1);
    // One bit per face: no chosen face gives 0x3F, all six, and face 3 gives 8.
    m_nFaceMask = m_nHighlightFace < 0 ? 0x3F : 1u << m_nHighlightFace;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    const bool mateMode = m_pDocument && m_pDocument->GetViewModeState().GetMode() == 6;
    if (mateMode)
    {
        // An object already in the mate is not highlighted again, as DrawMatedFace marks its face.
        // The pop is needed on this way out too.
        if (IsMateObject(m_pHighlight))
        {
            glPopAttrib();
            return;
        }
        // A mate needs a definite face, so until one is under the cursor no face is let through.
        if (m_nHighlightFace < 0)
            m_nFaceMask = 0;
        const CMateAnchor* anchor = GetMateAnchor();
        glEnable(GL_POLYGON_STIPPLE);
        // The pattern shows what a click would make: cross-hatching while there is no anchor yet,
        // diagonal lines for a mate once there is one.
        glPolygonStipple(anchor && anchor->GetNode() ? DiagonalStipple().data()
                                                     : CrossStipple().data());
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 128);
    // While this is set, Takes lets only m_pHighlight through and ApplyLook leaves the colour
    // alone, so the translucent white above holds. Labels, mated faces, flow arrows and the arrays
    // are left out too. It must be cleared again before any normal pass.
    m_bHighlighting = true;
    for (const ERoutine routine :
         {kBoxes, kCylinders, kPrisms, kTetrahedra, kPyramids, kCaps, kProbes, kFans, kCoolingPipes,
          kPorousBlocks, kFlowSources, kRectangles, kVents, kOpenings, kFluidRegions, kBaffles,
          kPlateDisks, kInclinedBlocks, kSpecialObjects})
        RunRoutine(routine);
    m_bHighlighting = false;
    glPopAttrib();
}

// During highlighting the flags are not looked at, so a wireframe object still gets its
// highlighted faces.
bool C3DDrawList::Takes(const TDrawEntry& entry, std::uint32_t skipFlags) const
{
    const CCompObj* node = entry.object->GetComponent();
    if (!node)
        return false;
    if (m_bHighlighting)
        return node == m_pHighlight;
    return (node->GetFlags() & skipFlags) == 0;
}

// The flag records only that a colour was set, not which one, so code that changes the current
// colour has to clear it.
void C3DDrawList::CallKindColor(int kind)
{
    if (m_bKindColorSet)
        return;
    m_bKindColorSet = true;
    if (m_colorLists.IsAllocatedHere())
        glCallList(static_cast<GLuint>(m_colorLists.first + kind));
    else
        SetColor(ColorOf(GetKindColorId(kind)));
}

void C3DDrawList::LoadName(const TDrawEntry& entry)
{
    // Names matter to selection only; outside it every name change would cost a flush.
    if (m_bSelectMode)
        glLoadName(m_view.AddPickName(entry.object->GetComponent()));
}

// Prepares the entry's colour and returns what paints its faces, or null if the current colour
// does. A painter of the entry's look has already begun, so callers must pass the result to
// EndLook when the faces are done.
C3DDrawList::IPainter* C3DDrawList::ApplyLook(const TDrawEntry& entry, int kind)
{
    if (m_bHighlighting)
        return nullptr;
    // Face picking looks for the face that is hit, so the entry's look does not matter and the hit
    // tester takes the painter's place.
    if (m_bFacePick)
    {
        CallKindColor(kind);
        return &m_hitTester;
    }
    const CCompObj* node = entry.object->GetComponent();
    const CVisualProps* look = node->GetVisualProps();
    // The custom look must be the only appearance bit set; with another one beside it, or with no
    // look at all, the kind's colour is used.
    if ((node->GetFlags() & kAppearance) != NODE_CUSTOM_LOOK || !look)
    {
        CallKindColor(kind);
        return nullptr;
    }
    // An entry of its own look: the kind's colour must be set again after it.
    m_bKindColorSet = false;
    // The faced look is asked first, then the textured one; a look that is neither gives one plain
    // colour.
    if (look->AsPerFace())
    {
        m_facedPainter.Prepare(entry);
        m_facedPainter.Begin();
        return &m_facedPainter;
    }
    if (look->AsTextured())
    {
        m_solidPainter.Prepare(entry);
        m_solidPainter.Begin();
        return &m_solidPainter;
    }
    SetColor(look->GetColor());
    return nullptr;
}

void C3DDrawList::EndLook(IPainter* painter)
{
    if (painter)
        painter->End();
}

void C3DDrawList::DrawPieces(const TDrawEntry& entry, IPainter* painter, std::uint32_t mask) const
{
    GLDrawPieceFaces(entry.object->m_region.GetPieces(), true, painter, mask);
}

// Draws all entries of one routine, gathering those in plain colour into runs from the bucket
// arrays and drawing the others one by one. A routine without a table row draws nothing.
void C3DDrawList::RunRoutine(ERoutine routine)
{
    const TRoutineRow* row = FindRow(routine);
    if (!row)
        return;
    m_bKindColorSet = false;
    // The checker pattern is set once around the whole routine; DrawMatedFace saves and restores
    // it when it sets its own.
    const bool stipple = routine == kOpenings || routine == kFluidRegions;
    if (stipple)
    {
        glPushAttrib(GL_POLYGON_BIT);
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(CheckerStipple().data());
    }
    // Fans and vents are still drawn when their node is wireframe; the other routines skip such
    // nodes.
    const std::uint32_t skip = routine == kFans || routine == kVents ? kShownSkip : kSolidSkip;
    // The arrays hold all six faces of every piece in one stretch, so they cannot serve a single
    // face, a face pick or the highlight.
    const bool arrays =
        !m_bFacePick && !m_bHighlighting && m_nFaceMask == 0x3F &&
        (routine == kBoxes || routine == kCoolingPipes || routine == kPorousBlocks ||
         routine == kRectangles || routine == kOpenings || routine == kFluidRegions);
    TArrayRun run;
    for (const int kind : row->kinds)
        for (const int geometry : row->geometries)
        {
            // Must come before the entries are drawn, since it sets the faceFirst and faceCount
            // that DrawFromArray reads.
            const TBucketArrays* bucketArrays = arrays ? &GetBucketArrays(kind, geometry) : nullptr;
            for (TDrawEntry* entry : PassEntries(kind, geometry))
            {
                if (!Takes(*entry, skip))
                    continue;
                if (bucketArrays && DrawsFromArray(*entry, routine, kind))
                {
                    DrawFromArray(run, *bucketArrays, kind, *entry, true);
                    continue;
                }
                // The run has to go out before this entry loads its own name and colour, and doing
                // so keeps the entries in bucket order.
                FlushFaceRun(run);
                LoadName(*entry);
                switch (routine)
                {
                case kBoxes:
                case kCoolingPipes:
                case kPorousBlocks:
                case kRectangles:
                case kOpenings:
                case kFluidRegions:
                {
                    IPainter* painter = ApplyLook(*entry, kind);
                    if (routine == kBoxes)
                        DrawBoxEntry(*entry, painter);
                    else
                        DrawPieces(*entry, painter, m_nFaceMask);
                    // The painter must be ended before the mated face and the label, or they would
                    // be drawn with its texture state.
                    EndLook(painter);
                    if (routine != kCoolingPipes && routine != kOpenings)
                        DrawMatedFace(*entry);
                    if (routine != kCoolingPipes)
                        DrawLabel(*entry);
                    break;
                }
                case kFans:
                    DrawFan(*entry, ApplyLook(*entry, kind));
                    break;
                case kFlowSources:
                    DrawFlowSource(*entry, kind);
                    break;
                case kVents:
                    DrawVent(*entry, ApplyLook(*entry, kind));
                    break;
                case kSpecialObjects:
                    DrawSpecial(*entry, ApplyLook(*entry, kind));
                    break;
                default:
                {
                    // Cylinders and disks take a uniform texture of their look; other curved
                    // and sloped solids, and faces painted apart, the look's colour.
                    IPainter* painter = ApplyLook(*entry, kind);
                    CTexture* texture = nullptr;
                    // ApplyLook returns m_solidPainter only for a look that is textured, so the
                    // look can be used here without a null test.
                    if (painter == &m_solidPainter &&
                        (routine == kCylinders || routine == kPlateDisks))
                        if (const CVisualPropsSolid* look =
                                entry->object->GetComponent()->GetVisualProps()->AsTextured())
                            texture = dynamic_cast<CTexture*>(look->GetTexture());
                    if (!texture)
                    {
                        // Without a usable texture the painter ends before the shape is drawn and
                        // the look's colour takes over; with one it stays active until after the
                        // drawing. In a face pick the painter is the hit tester and there may be
                        // no look to ask.
                        EndLook(painter);
                        if (painter && !m_bFacePick)
                            SetColor(entry->object->GetComponent()->GetVisualProps()->GetColor());
                    }
                    DrawInLocalFrame(*entry, routine, m_bFacePick ? &m_hitTester : nullptr,
                                     texture);
                    if (texture)
                        EndLook(painter);
                    break;
                }
                }
            }
            // A run points into this bucket's arrays and carries its kind, so it is drawn before
            // moving on to the next bucket.
            FlushFaceRun(run);
        }
    if (stipple)
        glPopAttrib();
    if (!m_bHighlighting &&
        (routine == kCoolingPipes || routine == kPorousBlocks || routine == kFlowSources))
        DrawFlowArrows(routine);
}

// Gives the triangles and lines of a bucket, built on first use after each rebuild, and notes in
// each entry where its own part lies. A kind or geometry out of range gets empty arrays.
const C3DDrawList::TBucketArrays& C3DDrawList::GetBucketArrays(int kind, int geometry)
{
    static const TBucketArrays none;
    if (geometry == 4)
        geometry = 1;
    if (kind < 0 || kind >= kKindCount || geometry < 0 || geometry >= kGeomCount)
        return none;
    const auto index = static_cast<std::size_t>(kind * kGeomCount + geometry);
    TBucketArrays& arrays = m_bucketArrays[index];
    if (arrays.rebuild == m_nRebuilds)
        return arrays;
    arrays.rebuild = m_nRebuilds;
    arrays.faces.clear();
    arrays.edges.clear();
    // Room for every piece's six faces at once: growing by steps would copy and fault in the
    // arrays of a large model several times over.
    std::size_t pieces = 0;
    for (const TDrawEntry* entry : m_buckets[index])
        pieces += static_cast<std::size_t>(entry->object->m_region.GetPieces().GetCount());
    // A box has 6 faces of 2 triangles, or 36 vertices, at 6 numbers each, and 12 edges, or 24
    // ends, at 3 numbers each. Ten pieces reserve 2160 and 720 numbers.
    arrays.faces.reserve(pieces * 36 * 6);
    arrays.edges.reserve(pieces * 24 * 3);
    for (TDrawEntry* entry : m_buckets[index])
    {
        const CPreprocObj& object = *entry->object;
        // Positions and counts are in vertices, not numbers: with 432 numbers already stored, the
        // entry starts at vertex 72. The count is taken from how much the array grew, so it stays
        // right if a piece adds fewer faces.
        entry->faceFirst = static_cast<int>(arrays.faces.size() / 6);
        AppendPieceFaceTriangles(object.m_region.GetPieces(), 0x3F, arrays.faces);
        entry->faceCount = static_cast<int>(arrays.faces.size() / 6) - entry->faceFirst;
        m_segments.clear();
        for (const TOutlineEdge& edge : object.m_region.GetOutlineEdges())
            if (edge.visible)
            {
                m_segments.push_back(edge.start);
                m_segments.push_back(edge.end);
            }
        entry->edgeFirst = static_cast<int>(arrays.edges.size() / 3);
        AppendPieceEdgeLines(object.m_region.GetPieces(), m_segments, arrays.edges);
        entry->edgeCount = static_cast<int>(arrays.edges.size() / 3) - entry->edgeFirst;
    }
    // Gives back the room reserved for faces and edges that were not added.
    arrays.faces.shrink_to_fit();
    arrays.edges.shrink_to_fit();
    return arrays;
}

// True if the entry's faces need nothing but the kind's colour. Takes has already refused entries
// without a node, so it is not tested here.
bool C3DDrawList::DrawsFromArray(const TDrawEntry& entry, ERoutine routine, int kind) const
{
    const CCompObj* node = entry.object->GetComponent();
    if ((node->GetFlags() & kAppearance) != 0)
        return false;
    // Thermo-electric coolers and resistors colour their sides apart.
    if (routine == kBoxes && (kind == kTEC || kind == kRES || kind == kRNT))
        return false;
    // A mated face or a label is drawn over the entry's faces, so they must come first.
    bool anchor = false;
    // The routines left out match RunRoutine, which draws no mated face for cooling pipes and
    // openings and no label for cooling pipes.
    if (routine != kCoolingPipes && routine != kOpenings && GetMatedFace(node, anchor) >= 0)
        return false;
    return routine == kCoolingPipes || node->GetLabel().IsEmpty();
}

void C3DDrawList::AddToRun(TArrayRun& run, const TBucketArrays& arrays, int kind, int first,
                           int count, bool faces)
{
    if (count <= 0)
        return;
    // Neighbours in the array merge into one draw call: a run from vertex 72 with 36 vertices
    // grows to 72 when the next entry starts at 108. A skipped entry leaves a gap, which ends the
    // run.
    if (run.count > 0 && run.arrays == &arrays && run.first + run.count == first)
    {
        run.count += count;
        return;
    }
    // A run holds either faces or edges, never both, so the flag must be the same for every call
    // on one run.
    if (faces)
        FlushFaceRun(run);
    else
        FlushEdgeRun(run);
    run.arrays = &arrays;
    run.kind = kind;
    run.first = first;
    run.count = count;
}

void C3DDrawList::DrawFromArray(TArrayRun& run, const TBucketArrays& arrays, int kind,
                                const TDrawEntry& entry, bool faces)
{
    // Outside selection nothing is drawn yet; the entry only joins the run, and the caller must
    // flush it at the end of the bucket. In selection the run stays empty and no colour is sent.
    if (!m_bSelectMode)
    {
        AddToRun(run, arrays, kind, faces ? entry.faceFirst : entry.edgeFirst,
                 faces ? entry.faceCount : entry.edgeCount, faces);
        return;
    }
    // Selection wants each entry under its own name; one draw call from the array still
    // costs it much less than the faces or lines one by one.
    LoadName(entry);
    if (faces)
        GLDrawFaceArray(arrays.faces, entry.faceFirst, entry.faceCount);
    else
        GLDrawLineArray(arrays.edges, entry.edgeFirst, entry.edgeCount);
}

void C3DDrawList::FlushFaceRun(TArrayRun& run)
{
    if (run.count <= 0)
        return;
    // The colour is asked for when the run is drawn, not when its entries are gathered.
    CallKindColor(run.kind);
    GLDrawFaceArray(run.arrays->faces, run.first, run.count);
    // A count of 0 marks the run as empty; the other fields keep old values, but AddToRun looks at
    // the count first.
    run.count = 0;
}

// Unlike FlushFaceRun it sets no colour, so the lines take whatever colour and width the edge pass
// has in force.
void C3DDrawList::FlushEdgeRun(TArrayRun& run)
{
    if (run.count <= 0)
        return;
    GLDrawLineArray(run.arrays->edges, run.first, run.count);
    run.count = 0;
}
