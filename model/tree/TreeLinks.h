// Dropping the node links into a tree that goes: a value inside a tree may refer to the tree's
// own nodes (a component's power bound to its own temperature, a mate tying a face of an
// assembly around it), and such a cycle of counted references would keep the tree alive after
// its last holder let go. Whoever discards a tree, or gives up on one half read, drops them.
#pragma once

#include "foundation/ObjRefHolder.h"

#include <cstddef>

class CNodeObj;

/// Clears every node link (bound probe nodes, mate faces, nodes kept from old files) that refers
/// to `root` or to a node below it. Values outside the tree lose such links too: the tree is
/// going, and a link to a node of a discarded tree binds nothing.
void DropLinksIntoTree(const CNodeObj& root);

/// Kept by a node's reader while it reads. When the read ends by an exception, the links into
/// every node read meanwhile (this one, what it holds so far, and nodes read inside it that
/// nothing places in the tree, such as a probe first met as a bound node) are dropped: the
/// links alone would otherwise leave them alive through those links. Guards
/// nest; the nodes of a read that succeeds stay with the read around it.
class CFailedReadLinksGuard
{
public:
    explicit CFailedReadLinksGuard(const CNodeObj& node);
    CFailedReadLinksGuard(const CFailedReadLinksGuard&) = delete;
    CFailedReadLinksGuard& operator=(const CFailedReadLinksGuard&) = delete;
    ~CFailedReadLinksGuard();

private:
    /// Where this read's nodes begin in the thread's list of nodes being read.
    std::size_t m_nFirst;
    int m_nUncaught;
};

/// Drops the links into the tree and gives back `root`'s reference.
template <class T> void ReleaseNodeTree(ObjRefHolder<T>& root)
{
    if (root)
        DropLinksIntoTree(*root);
    root.Clear();
}
