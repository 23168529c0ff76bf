// CNodeOrDescendantMatcher: the predicate "is this node or lies below it".
#pragma once

#include "model/tree/INodeMatcher.h"

class CNodeOrDescendantMatcher : public INodeMatcher
{
public:
    explicit CNodeOrDescendantMatcher(const CNodeObj* node) : m_pNode(node) {}

    bool Matches(const CNodeObj* node) const override;

private:
    const CNodeObj* m_pNode;
};
