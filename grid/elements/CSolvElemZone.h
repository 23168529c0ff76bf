// CSolvElemZone: the place of a nested grid block inside its parent block: the zone fragment
// it stands for, the zone's bounding lines and the number of the child block, which the
// elements file's writer fills in.
#pragma once

#include "platform/CObject.h"

class CApproxFragmentZone;
class CGridNode;

class CSolvElemZone : public CObject
{
    DECLARE_DYNAMIC(CSolvElemZone)

public:
    /// The nodes are low x, high x, low y, high y, low z, high z; block number -1.
    CSolvElemZone(CApproxFragmentZone* zone, CGridNode* const (&nodes)[6]);

    /// The six node indices in node order; -1 where a node is missing.
    void GetCellIndexRange(int (&out)[6]) const;

    CApproxFragmentZone* GetZone() const { return m_pZone; }
    CGridNode* GetNode(int face) const { return m_nodes[face]; }

    int m_nBlockNumber = -1;

private:
    CApproxFragmentZone* m_pZone;
    CGridNode* m_nodes[6];
};
