// CNodeCollector: a visitor of the tree walk that gathers nodes by their flags or by the flags
// of the groups above them: the selected nodes with everything inside selected groups, the
// nodes to paint, and the like.
#pragma once

#include "model/tree/INodeProcessor.h"

#include "foundation/Array.h"

#include <cstdint>

class CNodeObj;

class CNodeCollector : public INodeProcessor
{
public:
    /// Nodes go into `target` (no references added). A node is taken when value or mask is
    /// non-zero and (flags AND mask) = value, or else when the ancestor mask is non-zero and
    /// (the groups' OR of flags AND ancestor mask) = ancestor value.
    CNodeCollector(Array<CNodeObj*>& target, std::uint32_t value, std::uint32_t mask,
                   std::uint32_t ancestorValue, std::uint32_t ancestorMask);

    /// Always goes on.
    int Process(const NodeTraversal& record) override;

private:
    Array<CNodeObj*>& m_target;
    std::uint32_t m_nValue;
    std::uint32_t m_nMask;
    std::uint32_t m_nAncestorValue;
    std::uint32_t m_nAncestorMask;
};
