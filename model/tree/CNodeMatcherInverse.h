// CNodeMatcherInverse: the negation of another node predicate.
#pragma once

#include "model/tree/INodeMatcher.h"

class CNodeMatcherInverse : public INodeMatcher
{
public:
    /// The matcher is borrowed and must outlive this one.
    explicit CNodeMatcherInverse(const INodeMatcher& matcher) : m_matcher(matcher) {}

    bool Matches(const CNodeObj* node) const override { return !m_matcher.Matches(node); }

private:
    const INodeMatcher& m_matcher;
};
