// The zone element of a nested grid block.
#include "grid/elements/CSolvElemZone.h"

#include "grid/approximation/CGridNode.h"

// Ties a nested zone to its six bounding grid nodes, borrowing both, and reads the node indices
// afresh whenever the cell range is asked for.
IMPLEMENT_DYNAMIC(CSolvElemZone, CObject)

CSolvElemZone::CSolvElemZone(CApproxFragmentZone* zone, CGridNode* const (&nodes)[6])
    : m_pZone(zone)
{
    for (int face = 0; face < 6; ++face)
        m_nodes[face] = nodes[face];
}

void CSolvElemZone::GetCellIndexRange(int (&out)[6]) const
{
    for (int face = 0; face < 6; ++face)
        out[face] = m_nodes[face] ? m_nodes[face]->m_nIndex : -1;
}
