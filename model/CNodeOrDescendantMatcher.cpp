// The node-or-descendant predicate.
#include "model/CNodeOrDescendantMatcher.h"

#include "model/CNodeObj.h"

// Matches the node itself or anything below it; null never matches.
bool CNodeOrDescendantMatcher::Matches(const CNodeObj* node) const
{
    return node && (node == m_pNode || node->IsDescendantOf(m_pNode));
}
