// Object and zone fragments of the shape approximation.
#include "grid/approximation/CApproxFragment.h"

#include "grid/approximation/CAnchorGridNode.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include <algorithm>

namespace
{
/// The edges are an array of the fragment's own edge class: indexed as that class, never
/// through a pointer to the base.
template <class Edge>
void SetFaces(Edge (&edges)[6], CApproxFragment* owner, const TBox3D& box,
              const TBox3D* objectBox)
{
    // Faces are stored as 2 * axis + side, so index 3 is the high face of axis 1. The window
    // starts at zero width; SetSnapWindows widens it later.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            Edge& edge = edges[2 * axis + side];
            edge.m_coordinate = side ? box.max[axis] : box.min[axis];
            edge.m_windowLow = edge.m_coordinate;
            edge.m_windowHigh = edge.m_coordinate;
            edge.m_pFragment = owner;
            edge.m_pObjectBox = objectBox;
        }
}
} // namespace

int CApproxFragment::GetNodeIndex(int axis, int side) const
{
    const CAnchorGridNode* node = GetEdge(axis, side).m_pGridNode;
    return node ? node->m_nIndex : -1;
}

void CApproxFragment::GetFaceIndexRange(int axis, int (&out)[4]) const
{
    const int first = (axis + 1) % 3;
    const int second = (axis + 2) % 3;
    out[0] = GetNodeIndex(first, 0);
    out[1] = GetNodeIndex(first, 1);
    out[2] = GetNodeIndex(second, 0);
    out[3] = GetNodeIndex(second, 1);
}

void CApproxFragment::GetNodeIndices(int (&out)[6]) const
{
    for (int face = 0; face < 6; ++face)
        out[face] = GetNodeIndex(face / 2, face % 2);
}

void CApproxFragment::GetNodes(CAnchorGridNode* (&out)[6]) const
{
    for (int face = 0; face < 6; ++face)
        out[face] = GetEdge(face / 2, face % 2).m_pGridNode;
}

// The comparisons are strict, so ranges that only share a line do not overlap: 2..5 and 5..8 fail
// on 5 < 5. A fragment with no linked edges has -1 throughout and overlaps nothing.
bool CApproxFragment::OverlapsAcross(const CApproxFragment& other, int axis) const
{
    int a[4];
    int b[4];
    GetFaceIndexRange(axis, a);
    other.GetFaceIndexRange(axis, b);
    return a[0] < b[1] && b[0] < a[1] && a[2] < b[3] && b[2] < a[3];
}

// Also false while the low edge has no line, so false alone does not prove that the face is at the
// start.
bool CApproxFragment::IsLowFaceOffGridStart(int axis) const
{
    const CAnchorGridNode* node = GetEdge(axis, 0).m_pGridNode;
    return node && node->m_nIndex != 0;
}

// Compares coordinates and not indices, and on a tie keeps the node found first. A slot stays null
// when no fragment has a line on that face, so callers must check each one.
void FragmentGroup::GetNodeBounds(CAnchorGridNode* (&out)[6]) const
{
    std::fill(std::begin(out), std::end(out), nullptr);
    for (const CApproxFragmentObj* fragment : fragments)
        for (int axis = 0; axis < 3; ++axis)
        {
            CAnchorGridNode* low = fragment->GetEdge(axis, 0).m_pGridNode;
            CAnchorGridNode* high = fragment->GetEdge(axis, 1).m_pGridNode;
            if (low && (!out[2 * axis] || low->m_coordinate < out[2 * axis]->m_coordinate))
                out[2 * axis] = low;
            if (high &&
                (!out[2 * axis + 1] || high->m_coordinate > out[2 * axis + 1]->m_coordinate))
                out[2 * axis + 1] = high;
        }
}

// The edges point at the box of the whole object, not at this fragment's, so the object must
// outlive the fragment.
CApproxFragmentObj::CApproxFragmentObj(CPreprocObj* object, const TBox3D& box, int sequence)
    : m_pObject(object), m_nSequence(sequence)
{
    SetFaces(m_edges, this, box, object ? &object->m_box : nullptr);
}

// Copies the faces' own coordinates and not the snapped ones. The copy has no grid lines and
// zero-width windows, and the group does not list it until the caller adds it.
std::unique_ptr<CApproxFragmentObj> CApproxFragmentObj::MakeCopy(const CApproxFragmentObj& source)
{
    auto copy = std::make_unique<CApproxFragmentObj>(source.m_pObject, source.GetFaceBox(),
                                                     source.m_nSequence);
    copy->m_pGroup = source.m_pGroup;
    copy->m_nCopy = 1;
    copy->m_bLost = source.m_bLost;
    return copy;
}

TBox3D CApproxFragmentObj::GetFaceBox() const
{
    TBox3D box;
    for (int axis = 0; axis < 3; ++axis)
    {
        box.min[axis] = m_edges[2 * axis].m_coordinate;
        box.max[axis] = m_edges[2 * axis + 1].m_coordinate;
    }
    return box;
}

// Each face falls back on its own, so a partly linked fragment mixes both sources: a low face at
// 2.03 linked to a line at 2.0 gives 2.0, while an unlinked high face keeps its coordinate.
TBox3D CApproxFragmentObj::GetBox() const
{
    TBox3D box;
    for (int axis = 0; axis < 3; ++axis)
    {
        const CApproxEdge& low = m_edges[2 * axis];
        const CApproxEdge& high = m_edges[2 * axis + 1];
        box.min[axis] = low.m_pGridNode ? low.m_pGridNode->m_coordinate : low.m_coordinate;
        box.max[axis] = high.m_pGridNode ? high.m_pGridNode->m_coordinate : high.m_coordinate;
    }
    return box;
}

// Valid only after UpdateVolumes. Pieces of 6 and 2 total 8, so the first gets 0.75. A total of 0
// gives 0 to avoid the division. Copies count towards the group's size but not its total.
double CApproxFragmentObj::GetVolumeFraction() const
{
    if (!m_pGroup || m_pGroup->fragments.size() == 1)
        return 1.0;
    return m_pGroup->totalVolume != 0.0 ? m_snappedVolume / m_pGroup->totalVolume : 0.0;
}

// Asks the component alone; unlike the planar tests in the container, the object's kind plays no
// part.
int CApproxFragmentObj::GetPlanarNormalAxis() const
{
    const CCompObj* component = m_pObject ? m_pObject->GetComponent() : nullptr;
    if (!component || !component->IsPlanar())
        return -1;
    return m_pObject->m_transform.GetLocalAxis(2);
}

// The record must not be null. Its grid settings pointer is taken now, so that it can still be
// compared after the record is gone.
CApproxFragmentZone::CApproxFragmentZone(CPreprocGrid* record, CApproxFragmentZone* parent)
    : m_pRecord(record), m_pObjectGrid(record->m_pGrid), m_pParent(parent)
{
    SetFaces(m_edges, this, record->m_box, nullptr);
}

// With 3 objects and 2 child zones, index 3 is the first child and index 5 fails. On failure `out`
// is left untouched.
bool CApproxFragmentZone::GetItem(int index, CApproxFragment*& out) const
{
    const int objects = static_cast<int>(m_objects.size());
    if (index < 0)
        return false;
    if (index < objects)
    {
        out = m_objects[static_cast<std::size_t>(index)].get();
        return true;
    }
    if (index - objects < static_cast<int>(m_children.size()))
    {
        out = m_children[static_cast<std::size_t>(index - objects)].get();
        return true;
    }
    return false;
}

// Unlike the const overload this changes the zone: GetGrid returns `grid` from here on. The span
// becomes invalid if m_objects grows.
std::span<const std::unique_ptr<CApproxFragmentObj>>
CApproxFragmentZone::GetObjectFragments(CSolverGrid* grid)
{
    m_pGrid = grid;
    return m_objects;
}
