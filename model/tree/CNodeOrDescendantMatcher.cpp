// The node-or-descendant predicate.
#include "model/tree/CNodeOrDescendantMatcher.h"

#include "model/tree/CNodeObj.h"

// Climbs from the tested node through its parents; null on either side matches nothing.
bool CNodeOrDescendantMatcher::Matches(const CNodeObj* node) const
{
    return node && (node == m_pNode || node->IsDescendantOf(m_pNode));
}
