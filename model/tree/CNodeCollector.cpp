// Collecting nodes by flags during a walk.
#include "model/tree/CNodeCollector.h"

#include "model/tree/CNodeObj.h"

// Filters a tree walk by two independent flag tests, one on the node and one on the groups above
// it, and appends each match to the caller's array.
CNodeCollector::CNodeCollector(Array<CNodeObj*>& target, std::uint32_t value, std::uint32_t mask,
                               std::uint32_t ancestorValue, std::uint32_t ancestorMask)
    : m_target(target), m_nValue(value), m_nMask(mask), m_nAncestorValue(ancestorValue),
      m_nAncestorMask(ancestorMask)
{
}

int CNodeCollector::Process(const NodeTraversal& record)
{
    // Value 0 with a non-zero mask takes the nodes that have none of the masked bits set.
    const bool ownMatch =
        (m_nValue != 0 || m_nMask != 0) && (record.node->GetFlags() & m_nMask) == m_nValue;
    const bool ancestorMatch =
        m_nAncestorMask != 0 && (record.flagsOr & m_nAncestorMask) == m_nAncestorValue;
    if (ownMatch || ancestorMatch)
        m_target.Add(record.node);
    return 1;
}
