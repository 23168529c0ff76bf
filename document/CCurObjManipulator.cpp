// The move and resize drags of the current object: the shared begin (snapping switches, step,
// anchor lines, limits), the snapped and limited offsets and the one undoable edit per drag.
#include "document/CCurObjManipulator.h"

#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/IManipulatorHost.h"

#include "model/tree/CEnclosureObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/Snapping.h"

#include "platform/window/IWindowHost.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cmath>

namespace
{
/// The quantity of lengths in the units table.
constexpr int kLengthQuantity = 9;
/// Sizes below this magnitude are zero.
constexpr double kZeroSize = 1e-10;

/// Collects per axis the low and high edges of every leaf's box, in the walk's frame.
class CEdgeCollector : public INodeProcessor
{
public:
    // A null skip leaves nothing out, which is how the dragged object's own edges are collected.
    // The lines are held by reference and appended to, so the caller clears them first.
    CEdgeCollector(std::array<std::vector<double>, 3>& lines, const CNodeObj* skip)
        : m_lines(lines), m_skip(skip)
    {
    }

    int Process(const NodeTraversal& record) override
    {
        // The dragged object and its parts give no lines here. Otherwise its own starting edges
        // would be targets and hold it at offset zero.
        if (m_skip && (record.node == m_skip || record.node->IsDescendantOf(m_skip)))
            return 1;
        TBox3D box;
        record.node->GetBoundingBox(box, record.transform);
        if (box.IsEmpty())
            return 1;
        for (int axis = 0; axis < 3; ++axis)
        {
            m_lines[axis].push_back(box.min[axis]);
            m_lines[axis].push_back(box.max[axis]);
        }
        return 1;
    }

private:
    std::array<std::vector<double>, 3>& m_lines;
    const CNodeObj* m_skip;
};
} // namespace

// ---- Shared begin and end --------------------------------------------------------------------

bool CCurObjManipulator::BeginCommon(const TPoint3D& direction)
{
    m_pNode = m_pDoc->GetCurrentObject();
    m_pRoot = m_pDoc->GetShownRoot();
    // From here on boxes and offsets are in the shown root's frame, which this transform reaches
    // from the node's own frame. Failing here leaves the manipulator inactive, since no edit is
    // open yet.
    if (!m_pNode || !m_pRoot || !GetRelativeTransform(m_rootTransform, m_pNode, m_pRoot))
        return false;

    const IManipulatorHost& host = TRegistry<IManipulatorHost>::Get();
    const CProjectSettings* settings = m_pDoc->GetProjectSettings();
    m_bSnapToAnchorLines = host.GetSnapToAnchorLines() ? 1 : 0;
    m_bSnapToGrid = host.GetSnapToGrid() ? 1 : 0;
    // Without settings the step keeps its earlier value, at first 0.001 on each axis.
    if (m_bSnapToGrid && settings)
        m_gridStep = TPoint3D{settings->m_fSnapStep[0], settings->m_fSnapStep[1],
                              settings->m_fSnapStep[2]};

    double length = m_scale;
    // Written as a negated comparison so that a NaN scale also falls through to the next source,
    // and finally to 1.
    if (!(length > 0.0))
        length = m_pDoc->GetModelScale();
    if (!(length > 0.0))
        length = 1.0;

    m_bRoom = m_pDoc->IsRoomModel();
    m_tileSize = m_pDoc->GetRoomTileSize();
    m_bTile = m_bRoom && m_tileSize > 0.0 && IsNodeOfClass(m_pNode, "CTile");
    // In a tiled room the step is a fifth of a tile, so a tile of 0.6 gives 0.12. Elsewhere it
    // comes from the length and the decimals of the display unit.
    if (m_bRoom && m_tileSize > 0.0)
        m_step = 0.2 * m_tileSize;
    else
    {
        const int decimals = settings ? settings->m_nSnapDecimals : 3;
        const double perMetre = m_pDoc->GetUnitsTable().ToDisplay(kLengthQuantity, 1.0, true);
        m_step = ComputeSnapStep(length, decimals, perMetre);
    }

    for (auto& lines : m_ownLines)
        lines.clear();
    for (auto& lines : m_otherLines)
        lines.clear();
    m_tolerance = 0.0;
    if (m_bSnapToAnchorLines)
    {
        CEdgeCollector others(m_otherLines, m_pNode);
        TraverseNodeTree({&others, false}, m_pRoot);
        // This class snaps by its outer box alone, two lines per axis, while other objects offer
        // the edges of all their collected parts.
        if (IsNodeOfClass(m_pNode, "CCoolMdl"))
        {
            TBox3D box;
            m_pNode->GetBoundingBox(box, m_rootTransform);
            for (int axis = 0; axis < 3 && !box.IsEmpty(); ++axis)
                m_ownLines[axis] = {box.min[axis], box.max[axis]};
        }
        else
        {
            CEdgeCollector own(m_ownLines, nullptr);
            // The walk starts with the node's root transform so that these edges lie in the same
            // frame as the other objects' lines.
            TraverseNodeTreeFrom({&own, false}, m_pNode, m_rootTransform);
        }
        // The snap radius is relative to the length chosen above: a radius of 0.01 at length 2
        // catches lines within 0.02.
        m_tolerance = length * (settings ? settings->m_fSnapRadius : 0.01);
        if (m_bRoom && m_tileSize > 0.0 && m_pDoc->HasRaisedFloor())
        {
            for (const int axis : {0, 2})
            {
                std::vector<double>& lines = m_otherLines[axis];
                if (lines.empty())
                    continue;
                const double last = *std::max_element(lines.begin(), lines.end());
                for (double line = 0.0; line <= last; line += m_tileSize)
                    lines.push_back(line);
            }
        }
    }

    // Each drag step is computed from this saved start, and a cancelled drag returns to it.
    m_startTransform = m_pNode->GetTransform();
    m_startSize = m_pNode->GetSize();
    m_pNode->GetBoundingBox(m_box, m_rootTransform);
    // The own extent is [0, size] in the node's frame.
    TBox3D own;
    own.SetCorners(TPoint3D(), m_startSize);
    // Resizing works on this box of the nominal size, while moving uses the bounding box taken
    // above; the two can differ.
    m_rootTransform.TransformBox(own, m_ownBox);
    GetInnerSpaceBox(m_regionBox, m_pNode, m_pRoot);
    m_rootTransform.TransformBox(m_regionBox, m_limitBox);
    m_dir = direction;
    // The same direction in the node's own axes later tells which size component changes and
    // whether the origin must follow.
    m_rootTransform.GetOrientation().ApplyInverse(direction, m_localDir);
    return true;
}

void CCurObjManipulator::OpenEdit()
{
    m_pDoc->BeginNodeEdit(m_pNode);
    m_bActive = 1;
}

void CCurObjManipulator::EndCommon(bool commit)
{
    // Recording and marking happen while the edit is still open. The end hint goes out on a cancel
    // too, because the node has just been put back.
    if (commit)
    {
        m_pDoc->RecordCurrentObjectInHistory();
        m_pDoc->SetNodeTreeModified(m_pNode);
    }
    m_pDoc->NotifyUpdate(nullptr, CSorvikDoc::GetMovedHint(m_pNode), m_pNode);
    m_pDoc->EndNodeEdit(m_pNode, commit);
    m_bActive = 0;
}

void CCurObjManipulator::PlaceMovedBy(const TPoint3D& rootOffset)
{
    TPoint3D local;
    // Only the orientation is undone, since an offset has no position. Starting from the saved
    // transform makes the offset a total since the begin, so repeated calls do not add up.
    m_rootTransform.GetOrientation().ApplyInverse(rootOffset, local);
    CTransform moved = m_startTransform;
    moved.Translate(local);
    m_pNode->SetTransform(moved);
}

// ---- Position --------------------------------------------------------------------------------

bool CCurObjManipulator_Pos::Begin(const TPoint3D& direction)
{
    if (!BeginCommon(direction))
        return false;
    OpenEdit();
    return true;
}

void CCurObjManipulator_Pos::Drag(const TPoint3D& dragOffset)
{
    if (!m_bActive)
        return;
    TPoint3D offset;
    for (int i = 0; i < 3; ++i)
    {
        // An axis outside the drag direction keeps offset zero and is neither snapped nor limited.
        if (m_dir[i] == 0.0)
            continue;
        double o = dragOffset[i];
        const double low = m_box.min[i];
        const double high = m_box.max[i];
        // Tiles skip anchor lines and the grid in x and z; their height still goes through the
        // general branch.
        if (m_bTile && (i == 0 || i == 2))
            SnapToGridStep(m_tileSize, low, high, o);
        else
        {
            // Anchor lines come first; a grid or rounding step applies only when no line is near
            // enough.
            const bool snapped = m_bSnapToAnchorLines &&
                                 SnapOffsetToLines(m_otherLines[i], m_ownLines[i], o, m_tolerance);
            if (!snapped)
            {
                if (m_bSnapToGrid)
                    SnapToGridStep(m_gridStep[i], low, high, o);
                else if (m_bRoom)
                    SnapToGridStep(m_step, low, high, o);
                else
                {
                    // The origin is the one edge that goes to the step.
                    const double origin = m_rootTransform.GetTranslation()[i];
                    SnapToGridStep(m_step, origin, origin, o);
                }
            }
        }
        // Limits come after snapping and win over it. With the high edge at 1.9, a limit of 2.0
        // and an offset of 0.3, the offset becomes 0.1. An edge already past the limit at 2.1 gets
        // -0.1 and is drawn back in.
        if (o > 0.0 && high + o > m_limitBox.max[i])
            o = m_limitBox.max[i] - high;
        else if (o < 0.0 && low + o < m_limitBox.min[i])
            o = m_limitBox.min[i] - low;
        offset[i] = o;
    }
    PlaceMovedBy(offset);
    m_pDoc->NotifyUpdate(nullptr, kHintMoving, m_pNode);
}

void CCurObjManipulator_Pos::End(bool commit)
{
    if (!m_bActive)
        return;
    // The user is asked only on a commit, and a refusal takes the same path as a cancel.
    if (commit && TRegistry<IManipulatorHost>::Get().ConfirmChangeObject())
    {
        EndCommon(true);
        return;
    }
    // The start is restored before the shared end sends its hint, so listeners see the node back
    // in place.
    m_pNode->SetTransform(m_startTransform);
    EndCommon(false);
}

// ---- Size ------------------------------------------------------------------------------------

bool CCurObjManipulator_Size::Begin(const TPoint3D& direction)
{
    if (!BeginCommon(direction))
        return false;
    m_pPackage = m_pDoc->GetPackageRoot();
    m_bEnclosure = m_pPackage && (m_pNode == m_pPackage || m_pNode == m_pPackage->GetEnclosure());
    if (m_bEnclosure)
    {
        m_bMoveContents =
            (TRegistry<IWindowHost>::Get().GetMouseKeyFlags() & MK_SHIFT) != 0 ? 1 : 0;
        // The shared begin measured the current node, which may be the enclosure part; the
        // package's size replaces it because the package is what gets resized.
        m_startSize = m_pPackage->GetSize();
        TBox3D own;
        own.SetCorners(TPoint3D(), m_startSize);
        m_rootTransform.TransformBox(own, m_ownBox);
        m_minSize = TPoint3D();
        TBox3D content;
        if (m_pPackage->GetContentBox(content))
        {
            for (int i = 0; i < 3; ++i)
            {
                // With content from 0.2 to 0.4 in a size of 0.5, the smallest size is 0.4, or 0.3
                // when the contents move along. Without content it stays zero.
                m_minSize[i] = content.max[i];
                // With the contents following the faces, what limits is the room left below
                // them.
                if (m_bMoveContents)
                    m_minSize[i] = m_startSize[i] - content.min[i];
            }
        }
        m_pPackage->GetPlacements(m_sidePositions);
    }
    OpenEdit();
    return true;
}

void CCurObjManipulator_Size::Drag(const TPoint3D& dragOffset)
{
    if (!m_bActive)
        return;
    TPoint3D offset;
    for (int i = 0; i < 3; ++i)
    {
        if (m_dir[i] == 0.0)
            continue;
        double o = dragOffset[i];
        // The sign of the direction picks the one face that moves on this axis; the opposite face
        // is the fixed one.
        const bool highFace = m_dir[i] > 0.0;
        const double face = highFace ? m_ownBox.max[i] : m_ownBox.min[i];
        const bool snapped = m_bSnapToAnchorLines &&
                             SnapToNearestLine(m_otherLines[i], face, o, m_tolerance);
        if (!snapped)
            SnapToGridStep(m_bSnapToGrid ? m_gridStep[i] : m_step, face, face, o);
        if (highFace)
        {
            if (face + o > m_limitBox.max[i])
                o = m_limitBox.max[i] - face;
            // The face may reach the opposite face but not cross it, so the size ends at zero
            // instead of turning negative.
            if (face + o < m_ownBox.min[i])
                o = m_ownBox.min[i] - face;
        }
        else
        {
            if (face + o < m_limitBox.min[i])
                o = m_limitBox.min[i] - face;
            if (face + o > m_ownBox.max[i])
                o = m_ownBox.max[i] - face;
        }
        offset[i] = o;
    }

    TPoint3D local;
    m_rootTransform.GetOrientation().ApplyInverse(offset, local);
    TPoint3D size = m_startSize;
    TPoint3D shift;
    for (int k = 0; k < 3; ++k)
    {
        if (m_localDir[k] > 0.0)
            size[k] += local[k];
        else if (m_localDir[k] < 0.0)
        {
            // Pulling the low face outward by 0.1 gives a local offset of -0.1: the size grows
            // from 0.5 to 0.6 and the origin shifts by -0.1, which keeps the high face where it
            // was.
            size[k] -= local[k];
            shift[k] = local[k];
        }
        // Rotating the offset leaves rounding noise, so a size that is practically zero is made
        // exactly zero.
        if (std::fabs(size[k]) < kZeroSize)
            size[k] = 0.0;
    }

    if (m_bEnclosure)
    {
        // The saved placements are put back before each step because the content shift below is
        // the total change since the begin. Without that, successive steps would add their shifts
        // together.
        for (int k = 0; k < 3; ++k)
            size[k] = std::max(size[k], m_minSize[k]);
        (void)m_pPackage->SetPlacements(m_sidePositions);
        if (m_bMoveContents)
            m_pPackage->ShiftContent(size - m_startSize);
        m_pPackage->SetSize(size);
        // The model root stays at the origin: its faces move, not its place.
        m_pDoc->NotifyUpdate(nullptr, kHintMoving, m_pNode);
        return;
    }

    m_pNode->SetSize(size);
    // A size the object refused (or rounded to its own rules back to the start) must not move
    // the object either.
    const TPoint3D got = m_pNode->GetSize();
    // The comparison allows for rounding up to the document's smallest object size, or 1e-6 when
    // it gives none.
    double tolerance = 0.0;
    if (!m_pDoc->GetMinObjectSize(tolerance))
        tolerance = 1e-6;
    bool unchanged = true;
    for (int k = 0; k < 3; ++k)
        unchanged = unchanged && std::fabs(got[k] - m_startSize[k]) <= tolerance;
    // All three sizes must be unchanged for this. A low face pulled by -0.1 on an object that
    // stays at 0.5 would otherwise slide the whole object by -0.1.
    if (unchanged)
        shift = TPoint3D();
    CTransform moved = m_startTransform;
    moved.Translate(shift);
    m_pNode->SetTransform(moved);
    m_pDoc->NotifyUpdate(nullptr, kHintMoving, m_pNode);
}

void CCurObjManipulator_Size::End(bool commit)
{
    if (!m_bActive)
        return;
    if (commit && TRegistry<IManipulatorHost>::Get().ConfirmChangeObject())
    {
        // The grids follow once, at the commit, by the total size change; drag steps move only the
        // contents.
        if (m_bEnclosure && m_bMoveContents)
            m_pDoc->ShiftGrids(m_pPackage->GetSize() - m_startSize);
        EndCommon(true);
        return;
    }
    // A cancel undoes the placements as well as the size, since the drag may have shifted the
    // contents.
    if (m_bEnclosure)
    {
        (void)m_pPackage->SetPlacements(m_sidePositions);
        m_pPackage->SetSize(m_startSize);
    }
    else
        m_pNode->SetSize(m_startSize);
    m_pNode->SetTransform(m_startTransform);
    EndCommon(false);
}
