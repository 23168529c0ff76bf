// INodeProcessor: the visitor of a depth-first walk over the model tree, and NodeTraversal,
// the record it receives for every node: the placement accumulated from the walk's start, the
// node's place in the tree and the flags of the groups above it.
#pragma once

#include "foundation/CTransform.h"

#include <cstdint>

class CNodeObj;

struct NodeTraversal
{
    /// Placement from the start node to this node (the start node's own not applied).
    CTransform transform;
    CNodeObj* node = nullptr;
    /// Index among the parent's children; 0 for the start node.
    std::int32_t index = 0;
    /// 0 for the start node, the parent's depth + 1 below.
    std::int32_t depth = 0;
    /// OR of the flags of the groups from the start node (included) down to the parent.
    std::uint32_t flagsOr = 0;
    /// AND of the same flags; the low 19 bits at the start.
    std::uint32_t flagsAnd = 0x7FFFF;
    /// The start node, the same in every record of one walk.
    CNodeObj* root = nullptr;
    /// The parent's record; null at the start.
    const NodeTraversal* parent = nullptr;
};

class INodeProcessor
{
public:
    /// Non-zero to go on, zero to stop the whole walk.
    virtual int Process(const NodeTraversal& record) = 0;

protected:
    INodeProcessor() = default;
    INodeProcessor(const INodeProcessor&) = default;
    INodeProcessor& operator=(const INodeProcessor&) = default;
    ~INodeProcessor() = default;
};
