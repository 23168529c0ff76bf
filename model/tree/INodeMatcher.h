// INodeMatcher: a predicate over model nodes, as the tree searches and filters take it.
#pragma once

class CNodeObj;

class INodeMatcher
{
public:
    virtual bool Matches(const CNodeObj* node) const = 0;

protected:
    INodeMatcher() = default;
    INodeMatcher(const INodeMatcher&) = default;
    INodeMatcher& operator=(const INodeMatcher&) = default;
    ~INodeMatcher() = default;
};
