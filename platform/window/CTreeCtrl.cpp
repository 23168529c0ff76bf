// CTreeCtrl over the peer's node tree.
#include "platform/window/CTreeCtrl.h"

#include "platform/window/CImageList.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Presents the peer's node tree through item handles, where a handle is simply the address of a
// node. Calls that take an item turn the handle back into a node through Node or ParentNode, which
// refuse handles the peer does not know, and then read the node or change it. Direct changes to
// what an item looks like are followed by NodeChanged so that the peer learns of them, while
// selection, expansion and label editing are left to the peer's own methods. The tree has one
// hidden root node above the top-level items, and it is never handed out as an item.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace
{
// Null stays null, so results of a failed search can be passed straight through. The const is
// dropped because a handle carries none.
HTREEITEM Handle(const CTreeNode* node)
{
    return reinterpret_cast<HTREEITEM>(const_cast<CTreeNode*>(node));
}

// Counts the nodes below the given one, not the node itself. A root with two children, one of
// which has three of its own, gives (1 + 3) + (1 + 0) = 5.
int CountNodes(const CTreeNode& node)
{
    int count = 0;
    for (const auto& child : node.children)
        count += 1 + CountNodes(*child);
    return count;
}

/// The shown node `step` rows from `node` (1: the next, -1: the one before); null past either
/// end, or for a node that is not shown.
CTreeNode* ShownNeighbour(const CWndPeer& peer, const CTreeNode* node, int step)
{
    const std::vector<CShownNode> shown = peer.GetShownNodes();
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [node](const CShownNode& each) { return each.node == node; });
    if (it == shown.end())
        return nullptr;
    // The index is signed so that a step back from the first row gives -1 and fails the range
    // test. With three rows shown, a step on from row 2 gives 3, which fails it too.
    const std::ptrdiff_t index = (it - shown.begin()) + step;
    return index >= 0 && index < std::ssize(shown) ? shown[static_cast<size_t>(index)].node
                                                   : nullptr;
}
} // namespace

// Gives null for anything that is not a real item: no peer, a null handle, TVI_ROOT, the hidden
// root or a node the peer does not recognise. A result that is not null therefore also proves that
// there is a peer, which is why callers use GetPeer() without a further test.
CTreeNode* CTreeCtrl::Node(HTREEITEM hItem) const
{
    CWndPeer* peer = GetPeer();
    auto* node = reinterpret_cast<CTreeNode*>(hItem);
    if (!peer || !hItem || hItem == TVI_ROOT || node == &peer->GetTreeRoot())
        return nullptr;
    return peer->IsNode(node) ? node : nullptr;
}

// Differs from Node in that null and TVI_ROOT mean the hidden root, so that top-level items have a
// parent to be added to, listed or sorted under.
CTreeNode* CTreeCtrl::ParentNode(HTREEITEM hParent) const
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return nullptr;
    if (!hParent || hParent == TVI_ROOT)
        return &peer->GetTreeRoot();
    return Node(hParent);
}

HTREEITEM CTreeCtrl::InsertItem(const CString& text, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(text, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(const CString& text, int nImage, int nSelectedImage,
                                HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    CWndPeer* peer = GetPeer();
    // Only the parent is checked here. The position handle goes to the peer as given, since it may
    // be a marker such as TVI_LAST and not a node.
    CTreeNode* parent = ParentNode(hParent);
    if (!peer || !parent)
        return nullptr;
    return Handle(peer->InsertNode(parent, hInsertAfter, text, nImage, nSelectedImage));
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    // Tested before Node, which would refuse TVI_ROOT.
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    peer->DeleteNode(node);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    peer->DeleteNode(&peer->GetTreeRoot());
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    CWndPeer* peer = GetPeer();
    // Items in collapsed branches count as well, since the walk ignores expansion.
    return peer ? static_cast<UINT>(CountNodes(peer->GetTreeRoot())) : 0;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    CWndPeer* peer = GetPeer();
    if (!peer || peer->GetTreeRoot().children.empty())
        return nullptr;
    return Handle(peer->GetTreeRoot().children.front().get());
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    // ParentNode makes a null handle or TVI_ROOT give the first top-level item.
    const CTreeNode* node = ParentNode(hItem);
    return node && !node->children.empty() ? Handle(node->children.front().get()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    if (!node)
        return nullptr;
    const auto& siblings = node->parent->children;
    // Written as i + 1 < size() so that the last sibling is never compared: it has no successor
    // and falls through to null.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
    {
        if (siblings[i].get() == node)
            return Handle(siblings[i + 1].get());
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    if (!node)
        return nullptr;
    const auto& siblings = node->parent->children;
    // Starts at 1 because the first sibling has nothing before it.
    for (size_t i = 1; i < siblings.size(); ++i)
    {
        if (siblings[i].get() == node)
            return Handle(siblings[i - 1].get());
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    CWndPeer* peer = GetPeer();
    // A top-level item reports no parent, which keeps the hidden root from reaching callers. The
    // peer is not null here once node has passed.
    if (!node || node->parent == &peer->GetTreeRoot())
        return nullptr;
    return Handle(node->parent);
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    // The item matters only to the codes that start from one. TVGN_ROOT, TVGN_CARET and
    // TVGN_FIRSTVISIBLE ignore it, and TVGN_CHILD accepts null for the top level.
    switch (nCode)
    {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(hItem);
    case TVGN_PARENT:
        return GetParentItem(hItem);
    case TVGN_CHILD:
        return GetChildItem(hItem);
    case TVGN_CARET:
        return GetSelectedItem();
    case TVGN_FIRSTVISIBLE:
        return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE:
        return GetNextVisibleItem(hItem);
    case TVGN_PREVIOUSVISIBLE:
        return GetPrevVisibleItem(hItem);
    default:
        return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    return node ? Handle(ShownNeighbour(*GetPeer(), node, 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    return node ? Handle(ShownNeighbour(*GetPeer(), node, -1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    return GetRootItem();
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    return node && !node->children.empty() ? TRUE : FALSE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    return node ? node->text : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const CString& text)
{
    CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    node->text = text;
    GetPeer()->NodeChanged(node);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    const CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    // The two outputs are written only for a valid item and otherwise keep the caller's values.
    nImage = node->image;
    nSelectedImage = node->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    node->image = nImage;
    node->selectedImage = nSelectedImage;
    GetPeer()->NodeChanged(node);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    return node ? static_cast<DWORD_PTR>(node->data) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR data)
{
    CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    node->data = static_cast<LPARAM>(data);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    const CTreeNode* node = Node(hItem);
    if (!node)
        return 0;
    UINT state = 0;
    if (node->expanded)
        state |= TVIS_EXPANDED;
    if (node->selected)
        state |= TVIS_SELECTED;
    if (node->bold)
        state |= TVIS_BOLD;
    if (node->dropHighlighted)
        state |= TVIS_DROPHILITED;
    // Each index is cut to four bits so that it cannot spill into its neighbour's: overlay 3
    // becomes 0x0300. A state image above 15 can be read whole only with GetItemStateImage.
    state |= INDEXTOOVERLAYMASK(static_cast<UINT>(node->overlay) & 0xF);
    state |= INDEXTOSTATEIMAGEMASK(static_cast<UINT>(node->stateImage) & 0xF);
    return state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    // Selection and expansion go through the peer and do not count towards the changed flag below,
    // which covers only the fields written here.
    if (nStateMask & TVIS_SELECTED)
        GetPeer()->SetNodeSelected(node, (nState & TVIS_SELECTED) != 0);
    if (nStateMask & TVIS_EXPANDED)
        GetPeer()->ExpandNode(node, (nState & TVIS_EXPANDED) != 0);
    bool changed = false;
    // Writes a field only when its value differs, so that setting bold on a bold item causes no
    // NodeChanged, and several changes in one call cause just one.
    auto assign = [&changed](auto& field, auto value)
    {
        if (field != value)
        {
            field = value;
            changed = true;
        }
    };
    if (nStateMask & TVIS_BOLD)
        assign(node->bold, (nState & TVIS_BOLD) != 0);
    if (nStateMask & TVIS_DROPHILITED)
        assign(node->dropHighlighted, (nState & TVIS_DROPHILITED) != 0);
    // The shift brings the bits back to an index: state 0x0300 gives overlay 3, and 0x2000 below
    // gives state image 2. An index of 0 under the mask removes the image.
    if (nStateMask & TVIS_OVERLAYMASK)
        assign(node->overlay, static_cast<int>((nState & TVIS_OVERLAYMASK) >> 8));
    if (nStateMask & TVIS_STATEIMAGEMASK)
        assign(node->stateImage, static_cast<int>((nState & TVIS_STATEIMAGEMASK) >> 12));
    if (changed)
        GetPeer()->NodeChanged(node);
    return TRUE;
}

BOOL CTreeCtrl::SetItemStateImage(HTREEITEM hItem, int nStateImage)
{
    CTreeNode* node = Node(hItem);
    if (!node || nStateImage < 0)
        return FALSE;
    if (node->stateImage != nStateImage)
    {
        node->stateImage = nStateImage;
        GetPeer()->NodeChanged(node);
    }
    return TRUE;
}

int CTreeCtrl::GetItemStateImage(HTREEITEM hItem) const
{
    const CTreeNode* node = Node(hItem);
    return node ? node->stateImage : 0;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    CWndPeer* peer = GetPeer();
    // Null is a valid request to clear the highlight, but a handle that names no item is refused
    // before anything changes.
    if (!peer || (hItem && !Node(hItem)))
        return FALSE;
    CTreeNode* target = hItem ? Node(hItem) : nullptr;
    // Walks the whole tree with its own stack, since SetItemState can have lit several items and
    // all but the target must be cleared.
    std::vector<CTreeNode*> stack{&peer->GetTreeRoot()};
    while (!stack.empty())
    {
        CTreeNode* node = stack.back();
        stack.pop_back();
        const bool lit = node == target;
        // Only nodes whose highlight really changes are reported: moving it from one item to
        // another gives two NodeChanged calls, however large the tree.
        if (node != &peer->GetTreeRoot() && node->dropHighlighted != lit)
        {
            node->dropHighlighted = lit;
            peer->NodeChanged(node);
        }
        for (const auto& child : node->children)
            stack.push_back(child.get());
    }
    return TRUE;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    const CWndPeer* peer = GetPeer();
    if (!peer)
        return nullptr;
    // The last child pushed is visited first, so if several items are lit the one returned need
    // not be the topmost.
    std::vector<const CTreeNode*> stack{&peer->GetTreeRoot()};
    while (!stack.empty())
    {
        const CTreeNode* node = stack.back();
        stack.pop_back();
        if (node->dropHighlighted)
            return reinterpret_cast<HTREEITEM>(const_cast<CTreeNode*>(node));
        for (const auto& child : node->children)
            stack.push_back(child.get());
    }
    return nullptr;
}

BOOL CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    CTreeNode* node = Node(hItem);
    return node && GetPeer()->BeginNodeLabelEdit(node) ? TRUE : FALSE;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL bCancel)
{
    CWndPeer* peer = GetPeer();
    CTreeNode* node = peer ? peer->GetEditedNode() : nullptr;
    if (!node)
        return FALSE;
    if (bCancel)
        return peer->EndNodeLabelEdit(nullptr) ? TRUE : FALSE;
    const CString text = node->text;
    return peer->EndNodeLabelEdit(&text) ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::GetEditedItem() const
{
    const CWndPeer* peer = GetPeer();
    return peer ? reinterpret_cast<HTREEITEM>(peer->GetEditedNode()) : nullptr;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, CRect* rect, BOOL bTextOnly) const
{
    const CTreeNode* node = Node(hItem);
    CRect found;
    if (!node || !GetPeer()->GetNodeRect(node, bTextOnly != FALSE, found))
        return FALSE;
    // The rectangle may be null when the caller only wants to know whether the item is shown. It
    // is left alone on failure.
    if (rect)
        *rect = found;
    return TRUE;
}

int CTreeCtrl::GetItemHeight() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetNodeHeight() : 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    CWndPeer* peer = GetPeer();
    return peer ? Handle(peer->GetSelectedNode()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    CWndPeer* peer = GetPeer();
    CTreeNode* node = Node(hItem);
    // A null handle means no selection and goes on to the peer as a null node, while a handle that
    // names no item fails here.
    if (!peer || (hItem && !node))
        return FALSE;
    return peer->ChangeSelectedNode(node, TVC_UNKNOWN) ? TRUE : FALSE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    return nCode == TVGN_CARET ? SelectItem(hItem) : FALSE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    // A toggle reverses the present state. Of the other codes only TVE_EXPAND opens the branch,
    // and the rest close it.
    const bool expand = nCode == TVE_TOGGLE ? !node->expanded : nCode == TVE_EXPAND;
    GetPeer()->ExpandNode(node, expand);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    CTreeNode* node = Node(hItem);
    if (!node)
        return FALSE;
    // Opens each ancestor from the nearest outwards and stops before the hidden root, the one node
    // without a parent. For C inside B inside A, B is opened and then A, and C itself keeps its
    // state.
    for (CTreeNode* p = node->parent; p && p->parent; p = p->parent)
        GetPeer()->ExpandNode(p, true);
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    CTreeNode* node = ParentNode(hItem);
    if (!node)
        return FALSE;
    // Labels that differ only in case keep their present order because the sort is stable. Just
    // the pointers to the nodes move, so handles stay valid, and deeper levels are not sorted.
    std::stable_sort(node->children.begin(), node->children.end(),
                     [](const auto& a, const auto& b)
                     { return a->text.CompareNoCase(b->text) < 0; });
    GetPeer()->NodeChanged(node);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    CWndPeer* peer = GetPeer();
    // Preset so that a caller still gets a defined answer when there is no peer.
    UINT flags = TVHT_NOWHERE;
    const CTreeNode* node = peer ? peer->HitTestNode(pt, flags) : nullptr;
    if (pFlags)
        *pFlags = flags;
    return node ? Handle(node) : nullptr;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return nullptr;
    // Fetched before the replacement, as the peer is the only place that holds the previous list.
    CImageList* old = peer->GetImageList(nImageListType);
    peer->SetImageList(pImageList, nImageListType);
    return old;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetImageList(nImageListType) : nullptr;
}

void CTreeCtrl::SetIndent(UINT nIndent)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetIndent(static_cast<int>(nIndent));
}

UINT CTreeCtrl::GetIndent() const
{
    CWndPeer* peer = GetPeer();
    return peer ? static_cast<UINT>(peer->GetIndent()) : 0;
}
