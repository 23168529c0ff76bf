// The solver grid: set-up from its zone and the small operations of grid editing.
#include "grid/lines/CSolverGrid.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridAxis.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "document/IProgramLog.h"
#include "model/tree/CGroupObj.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Fills the three line lists of a solver grid from its zone and carries out the edits on them.
// SetupFromZone starts with the zone's record, the source of the object grid, the settings and the
// placement, then adds anchor lines and, for a manual grid, the stored editable ones. Edits go
// through CGridNodesArray and renumber the axis they touch, because a child grid finds its place
// in the parent through the m_nIndex of its zone's face nodes. StoreEditableLines finally hands
// the lines back to the object grid.
CSolverGrid::CSolverGrid()
{
    for (int axis = 0; axis < 3; ++axis)
        m_axes[axis] = std::make_unique<CGridNodesArray>(this, axis);
    // The box starts inverted, minimum above maximum, to stand for an empty one.
    m_box = TBox3D(TPoint3D{DBL_MAX, DBL_MAX, DBL_MAX}, TPoint3D{-DBL_MAX, -DBL_MAX, -DBL_MAX});
}

CSolverGrid::~CSolverGrid() = default;

CString CSolverGrid::GetName() const
{
    const CGroupObj* owner = m_pObjectGrid ? m_pObjectGrid->GetOwner() : nullptr;
    return owner ? owner->GetName() : CString();
}

double CSolverGrid::GetTolerance() const
{
    const CPreprocGrid* record = m_pZone ? m_pZone->GetRecord() : nullptr;
    return record && record->m_pOwner ? record->m_pOwner->GetTolerance() : 0.0;
}

void CSolverGrid::RenumberAll()
{
    for (const auto& axis : m_axes)
        axis->Renumber();
}

void CSolverGrid::UpdateBox()
{
    for (int i = 0; i < 3; ++i)
    {
        const CGridNodesArray& axis = *m_axes[i];
        if (axis.IsEmpty())
            continue;
        // The lines are sorted, so the first and last bound the axis. An axis without lines keeps
        // the bounds it had.
        m_box.min[i] = axis.GetCoordinate(0);
        m_box.max[i] = axis.GetCoordinate(axis.GetCount() - 1);
    }
}

void CSolverGrid::SetupFromZone()
{
    const CPreprocGrid* record = m_pZone ? m_pZone->GetRecord() : nullptr;
    if (!record)
        return;
    m_pObjectGrid = dynamic_cast<CObjectGrid*>(record->m_pGrid);
    m_pSettings =
        m_pObjectGrid && m_pObjectGrid->HasZoneSettings() ? &m_pObjectGrid->GetSettings() : nullptr;
    m_placement = record->m_transform;
    // The whole-space zone has no box of its own: its grid takes no lines.
    if (!m_pObjectGrid)
    {
        (void)m_pZone->GetObjectFragments(this);
        return;
    }
    const double tol = GetTolerance();
    std::vector<CApproxFragment*> fragments;
    for (const auto& fragment : m_pZone->GetObjectFragments(this))
        fragments.push_back(fragment.get());
    std::vector<CApproxFragmentZone*> nested;
    for (const auto& child : m_pZone->GetChildZones())
        nested.push_back(child.get());
    for (const auto& axis : m_axes)
        axis->BuildAnchorLines(fragments, nested, tol, m_pZone);
    // The order matters: the box comes from the anchor lines, and the thresholds below come from
    // the box.
    UpdateBox();
    for (int i = 0; i < 3; ++i)
    {
        const double extent = m_axes[i]->IsEmpty() ? 0.0 : m_box.max[i] - m_box.min[i];
        const double e = m_pSettings ? m_pSettings->ETolerance.Get(i) : 0.001;
        // The tolerance is the lower limit. With a tolerance of 0.0008 and a factor of 0.001, an
        // extent of 2 gives 0.002, while an extent of 0.5 gives 0.0005 and is raised to 0.0008.
        m_threshold[i] = std::max(extent * e, tol);
    }
    TRegistry<IProgramLog>::Get().AppendSessionLog(
        FormatString("Grid threshold for '%s' grid: (%g, %g, %g)", GetName().GetString(),
                     m_threshold[0], m_threshold[1], m_threshold[2]));
    if (m_pSettings && !m_pSettings->AutomaticGrid)
    {
        for (int k = 0; k < 3; ++k)
        {
            const CObjectGridAxis& stored = m_pObjectGrid->GetAxis(k);
            // A turned zone can have its local axis k along another grid axis. If local x runs
            // along world y in the same direction and the zone is shifted by 2 there, a stored x
            // line at 0.3 becomes a Y line at 2.3.
            const int gridAxis = m_placement.GetLocalAxis(k);
            for (int n = 0; n < stored.GetLineCount(); ++n)
            {
                TPoint3D local{0.0, 0.0, 0.0};
                local[k] = stored.GetLine(n);
                const double c = m_placement.TransformPoint(local)[gridAxis];
                // A NaN compares false with every number, so it would have no place in a sorted
                // list.
                if (std::isfinite(c))
                    (void)m_axes[gridAxis]->Insert(std::make_unique<CEditableGridNode>(c), tol,
                                                   false);
            }
        }
    }
    RenumberAll();
}

void CSolverGrid::ClearNodes(bool reset, bool withEditable)
{
    // Without settings IsAutomatic returns 0, so a later StoreEditableLines treats the grid as
    // manual and keeps its editable lines.
    if (reset)
        m_pSettings = nullptr;
    int mask = GRID_NODE_FIXED | GRID_NODE_FIXED_ZONE;
    if (reset)
        mask |= GRID_NODE_ANCHOR;
    if (withEditable)
        mask |= GRID_NODE_EDITABLE;
    for (const auto& axis : m_axes)
    {
        axis->RemoveKinds(mask);
        axis->Renumber();
    }
}

void CSolverGrid::RemoveFixedZoneLines()
{
    for (const auto& axis : m_axes)
    {
        axis->RemoveKinds(GRID_NODE_FIXED_ZONE);
        axis->Renumber();
    }
}

bool CSolverGrid::DeleteEditableLine(int axis, int index)
{
    // The range tests stand before the kind test so that GetAt is not reached with a bad index.
    if (axis < 0 || axis > 2 || index < 0 || index >= m_axes[axis]->GetCount() ||
        !m_axes[axis]->GetAt(index).IsKindOf(GRID_NODE_EDITABLE))
        return false;
    m_axes[axis]->RemoveAt(index);
    m_axes[axis]->Renumber();
    return true;
}

int CSolverGrid::AddEditableLine(int axis, double coordinate)
{
    if (axis < 0 || axis > 2 || !std::isfinite(coordinate))
        return -1;
    const int index =
        m_axes[axis]->Insert(std::make_unique<CEditableGridNode>(coordinate), GetTolerance(), false);
    m_axes[axis]->Renumber();
    return index;
}

int CSolverGrid::MoveLine(int axis, int index, double coordinate)
{
    if (axis < 0 || axis > 2 || index < 0 || index >= m_axes[axis]->GetCount() ||
        !std::isfinite(coordinate))
        return -1;
    const int moved = m_axes[axis]->MoveNode(index, coordinate, GetTolerance());
    m_axes[axis]->Renumber();
    return moved;
}

void CSolverGrid::SplitCell(int axis, int index, const CGridInsSettings& distribution)
{
    // Cell `index` lies between lines `index` and `index` + 1, so the last line starts no cell:
    // five lines allow 0 to 3.
    if (axis < 0 || axis > 2 || index < 0 || index + 1 >= m_axes[axis]->GetCount())
        return;
    m_axes[axis]->InsertInCell(index, distribution, m_threshold[axis]);
    m_axes[axis]->Renumber();
}

int CSolverGrid::IsAutomatic() const
{
    return m_pSettings ? m_pSettings->AutomaticGrid : 0;
}

void CSolverGrid::SetAutomatic(int value)
{
    if (m_pSettings)
        m_pSettings->AutomaticGrid = value;
}

void CSolverGrid::Smooth(bool insert, bool onX, bool onY, bool onZ)
{
    const bool on[3] = {onX, onY, onZ};
    for (int i = 0; i < 3; ++i)
    {
        if (!on[i])
            continue;
        m_axes[i]->Smooth(0.5, true, insert);
        // The return sweep passes false for inserting whatever the caller asked, so `insert`
        // affects the first sweep alone.
        m_axes[i]->Smooth(0.5, false, false);
        m_axes[i]->Renumber();
    }
}

void CSolverGrid::ResetGenerated()
{
    // Generate does nothing while this mark is set, so it has to be cleared before the grid can be
    // built again.
    m_bGenerated = false;
    for (CSolverGrid* child : m_children)
        child->ResetGenerated();
}

void CSolverGrid::Translate(const TPoint3D& offset)
{
    // All kinds move by the same offset, which keeps their order, so the numbering stays valid
    // without Renumber.
    for (int i = 0; i < 3; ++i)
        m_axes[i]->Shift(offset[i], GRID_NODE_ALL_KINDS);
}

void CSolverGrid::StoreEditableLines()
{
    if (!m_pObjectGrid)
        return;
    const CGridNodesArray* const axes[3] = {m_axes[0].get(), m_axes[1].get(), m_axes[2].get()};
    // For an automatic grid the first argument is false, which empties the object grid's axes
    // instead of leaving earlier lines there.
    m_pObjectGrid->StoreSolverGridLines(!IsAutomatic(), m_placement, axes);
}

bool CSolverGrid::GetOuterNeighbourLine(int axis, int side, double* out) const
{
    if (!m_pZone || !m_pParent || axis < 0 || axis > 2 || (side != 0 && side != 1))
        return false;
    const CAnchorGridNode* face = m_pZone->GetEdge(axis, side).m_pGridNode;
    if (!face)
        return false;
    const CGridNodesArray& parent = m_pParent->GetAxis(axis);
    const int index = face->m_nIndex;
    // The face node's index is a position in the parent's axis. With ten parent lines, a face at 4
    // has neighbours 3 and 5, while a face at 9 has none on side 1.
    const int next = side ? index + 1 : index - 1;
    if (next < 0 || next >= parent.GetCount())
        return false;
    // A null `out` is allowed for callers that only ask whether such a line exists.
    if (out)
        *out = parent.GetCoordinate(next);
    return true;
}

void CSolverGrid::GetFragmentNodes(const int (&range)[6], CGridNode* (&out)[6]) const
{
    for (int face = 0; face < 6; ++face)
    {
        // Faces come in low and high pairs, so 0 and 1 give X, 2 and 3 give Y, 4 and 5 give Z. An
        // index outside the axis yields a null node.
        const CGridNodesArray& axis = *m_axes[face / 2];
        const int index = range[face];
        out[face] = index >= 0 && index < axis.GetCount() ? &axis.GetAt(index) : nullptr;
    }
}

bool CSolverGrid::HasNestedParent() const
{
    return m_pParent && m_pParent->m_pParent && m_pZone;
}

bool CSolverGrid::GetParentFaceIndices(int axis, int& lo, int& hi) const
{
    if (!HasNestedParent())
        return false;
    const CAnchorGridNode* low = m_pZone->GetEdge(axis, 0).m_pGridNode;
    const CAnchorGridNode* high = m_pZone->GetEdge(axis, 1).m_pGridNode;
    if (!low || !high)
        return false;
    lo = low->m_nIndex;
    hi = high->m_nIndex;
    // Both outputs are already written here, so they must not be used when the result is false.
    // Equal indexes pass, giving a range without cells.
    return lo >= 0 && hi >= lo;
}
