// CNodeLink: a counted reference from a value to a model node that the value uses but does not
// own (a probe node a dependent value is bound to, a face a mate ties, a node old files kept).
// Such references may point back up the tree that holds the value, closing a cycle of counted
// references that would keep a discarded tree alive; every live link is therefore known, so
// that the links into a tree can be dropped when the tree goes.
#pragma once

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include <functional>

class CNodeLink
{
public:
    CNodeLink() = default;
    /// Refers to the same node as `other`.
    CNodeLink(const CNodeLink& other);
    CNodeLink& operator=(const CNodeLink& other);
    ~CNodeLink();

    /// Refers to `node` (a reference is added), giving back the previous one; null for none.
    void Assign(CObjBase* node);
    void Clear() { Assign(nullptr); }

    CObjBase* Get() const { return m_node.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_node); }
    friend bool operator==(const CNodeLink& a, const CNodeLink& b) { return a.Get() == b.Get(); }

    /// Clears every live link whose node `drop` names, on every value that holds one. Nodes that
    /// lose their last reference are deleted only after every matching link is cleared.
    static void DropLinks(const std::function<bool(const CObjBase& node)>& drop);
    /// The number of links that refer to a node.
    static int GetLiveLinkCount();

private:
    void Enter();
    void Leave();

    ObjRefHolder<CObjBase> m_node;
    // The list of links that refer to a node; a link without a node is in no list, so an
    // unbound value costs nothing to copy.
    CNodeLink* m_pPrev = nullptr;
    CNodeLink* m_pNext = nullptr;
};
