// CGridNode and its kinds: one line of a rectilinear solver grid on one axis. The kinds are
// bits, so that a set of kinds is a mask: anchor lines carry object faces and zone bounds,
// editable lines are the user's or generation's, fixed lines are placed by grid generation.
#pragma once

/// Kind bits of grid lines.
enum EGridNodeKind : int
{
    GRID_NODE_ANCHOR = 1,
    GRID_NODE_EDITABLE = 2,
    GRID_NODE_FIXED = 4,
    GRID_NODE_FIXED_ZONE = 8,
    GRID_NODE_ALL_KINDS = 15,
};

class CGridNode
{
public:
    explicit CGridNode(double coordinate) : m_coordinate(coordinate) {}
    virtual ~CGridNode() = default;
    CGridNode(const CGridNode&) = delete;
    CGridNode& operator=(const CGridNode&) = delete;

    virtual int GetKind() const = 0;
    bool IsKindOf(int mask) const { return (GetKind() & mask) != 0; }

    /// Position in its list after the last renumbering; -1 before the line is in one.
    int m_nIndex = -1;
    /// Position on the axis, in the grid's own frame.
    double m_coordinate;
};

/// A line the user placed, or that generation, insertion or smoothing added: the only kind
/// the user may move or delete.
class CEditableGridNode : public CGridNode
{
public:
    using CGridNode::CGridNode;
    int GetKind() const override { return GRID_NODE_EDITABLE; }
};

/// A line fixed by grid generation.
class CFixedGridNode : public CGridNode
{
public:
    using CGridNode::CGridNode;
    int GetKind() const override { return GRID_NODE_FIXED; }
};

/// A line fixed by grid generation for a nested zone.
class CFixedZoneGridNode : public CGridNode
{
public:
    using CGridNode::CGridNode;
    int GetKind() const override { return GRID_NODE_FIXED_ZONE; }
};
