// CWxTreePeer: the nodes of a tree view mirrored into the widget, and the user's selection,
// expansion and label edits handed to the layer.
#include "platform/wx/CWxTreePeer.h"

#include "platform/wx/WxText.h"

#include "platform/window/CImageList.h"

#include <wx/imaglist.h>
#include <wx/treectrl.h>

namespace
{
/// A tree item's link back to its node.
class CNodeData : public wxTreeItemData
{
public:
    explicit CNodeData(CTreeNode* node) : m_node(node) {}
    CTreeNode* m_node;
};
} // namespace

void CWxTreePeer::SetText(const CString& text)
{
    (void)text;
}

void CWxTreePeer::OnImageListChanged(int which)
{
    const CImageList* images = GetImageList(which);
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(m_window))
    {
        if (which == 0)
            tree->AssignImageList(images ? MakeImageList(*images) : nullptr);
        else if (which == 2)
            tree->AssignStateImageList(images ? MakeImageList(*images) : nullptr);
    }
}

CTreeNode* CWxTreePeer::HitTestNode(CPoint point, UINT& flags) const
{
    flags = TVHT_NOWHERE;
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return nullptr;
    int found = 0;
    const wxTreeItemId id = tree->HitTest(wxPoint(point.x, point.y), found);
    static const struct
    {
        int wx;
        UINT flag;
    } kFlags[] = {
        {wxTREE_HITTEST_ABOVE, TVHT_ABOVE},
        {wxTREE_HITTEST_BELOW, TVHT_BELOW},
        {wxTREE_HITTEST_NOWHERE, TVHT_NOWHERE},
        {wxTREE_HITTEST_ONITEMBUTTON, TVHT_ONITEMBUTTON},
        {wxTREE_HITTEST_ONITEMICON, TVHT_ONITEMICON},
        {wxTREE_HITTEST_ONITEMINDENT, TVHT_ONITEMINDENT},
        {wxTREE_HITTEST_ONITEMLABEL, TVHT_ONITEMLABEL},
        {wxTREE_HITTEST_ONITEMRIGHT, TVHT_ONITEMRIGHT},
        {wxTREE_HITTEST_ONITEMSTATEICON, TVHT_ONITEMSTATEICON},
        {wxTREE_HITTEST_TOLEFT, TVHT_TOLEFT},
        {wxTREE_HITTEST_TORIGHT, TVHT_TORIGHT},
    };
    UINT mapped = 0;
    for (const auto& f : kFlags)
    {
        if (found & f.wx)
            mapped |= f.flag;
    }
    flags = mapped ? mapped : TVHT_NOWHERE;
    return NodeOf(id);
}

// ---- Nodes ---------------------------------------------------------------------------------

CTreeNode* CWxTreePeer::NodeOf(const wxTreeItemId& id) const
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree || !id.IsOk())
        return nullptr;
    auto* data = static_cast<CNodeData*>(tree->GetItemData(id));
    return data && IsNode(data->m_node) ? data->m_node : nullptr;
}

void CWxTreePeer::InsertNativeNode(CTreeNode* node)
{
    auto* tree = static_cast<wxTreeCtrl*>(m_window);
    wxTreeItemId parent;
    if (node->parent == &GetTreeRoot())
    {
        parent = tree->GetRootItem();
        if (!parent.IsOk())
            parent = tree->AddRoot("");
    }
    else
        parent = m_nodes.at(node->parent);
    const auto& siblings = node->parent->children;
    size_t position = 0;
    while (position < siblings.size() && siblings[position].get() != node)
        ++position;
    const wxTreeItemId id = tree->InsertItem(parent, position, ToWx(node->text), node->image,
                                             node->selectedImage, new CNodeData(node));
    m_nodes[node] = id;
    for (const auto& child : node->children)
        InsertNativeNode(child.get());
    if (node->expanded)
        tree->Expand(id);
}

void CWxTreePeer::OnNodeInserted(CTreeNode* node)
{
    if (!dynamic_cast<wxTreeCtrl*>(m_window))
        return;
    const CPushGuard guard(m_pushing);
    InsertNativeNode(node);
}

void CWxTreePeer::ForgetNodes(CTreeNode* node)
{
    m_nodes.erase(node);
    for (const auto& child : node->children)
        ForgetNodes(child.get());
}

void CWxTreePeer::OnNodeDeleting(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    if (node == &GetTreeRoot())
    {
        m_nodes.clear();
        tree->DeleteAllItems();
        return;
    }
    auto it = m_nodes.find(node);
    ForgetNodes(node);
    if (it != m_nodes.end())
        tree->Delete(it->second);
}

void CWxTreePeer::OnNodeChanged(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    if (node != &GetTreeRoot())
    {
        const wxTreeItemId id = m_nodes.at(node);
        tree->SetItemText(id, ToWx(node->text));
        tree->SetItemImage(id, node->image);
        tree->SetItemImage(id, node->selectedImage, wxTreeItemIcon_Selected);
    }
    // The children may have been put in another order: build them again when so.
    wxTreeItemId parent = node == &GetTreeRoot() ? tree->GetRootItem() : m_nodes.at(node);
    if (!parent.IsOk())
        return;
    wxTreeItemIdValue cookie;
    size_t i = 0;
    bool same = true;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie), ++i)
    {
        if (i >= node->children.size() || NodeOf(c) != node->children[i].get())
            same = false;
    }
    if (same && i == node->children.size())
        return;
    for (const auto& child : node->children)
        ForgetNodes(child.get());
    tree->DeleteChildren(parent);
    for (const auto& child : node->children)
        InsertNativeNode(child.get());
    OnNodeSelected(GetSelectedNode());
}

void CWxTreePeer::OnNodeSelected(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    auto it = node ? m_nodes.find(node) : m_nodes.end();
    if (it != m_nodes.end())
        tree->SelectItem(it->second);
    else
        tree->UnselectAll();
}

void CWxTreePeer::OnNodeExpanded(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    auto it = tree ? m_nodes.find(node) : m_nodes.end();
    if (it == m_nodes.end())
        return;
    const CPushGuard guard(m_pushing);
    if (node->expanded)
        tree->Expand(it->second);
    else
        tree->Collapse(it->second);
}

// ---- Events --------------------------------------------------------------------------------

void CWxTreePeer::BindKindEvents()
{
    BindSelectionEvents();
    BindExpansionEvents();
    BindLabelEditEvents();
}

void CWxTreePeer::BindSelectionEvents()
{
    On(wxEVT_TREE_SEL_CHANGING,
       [this](wxTreeEvent& e)
       {
           if (m_pushing)
               return;
           CTreeNode* node = NodeOf(e.GetItem());
           e.Veto();
           const HWND self = GetHandle();
           // The layer decides (its parent may refuse) and then selects the item.
           CallAfter(
               [this, self, node]
               {
                   if (IsWindow(self) && IsNode(node))
                       ChangeSelectedNode(node, 1);
               });
       });
}

void CWxTreePeer::BindExpansionEvents()
{
    On(wxEVT_TREE_ITEM_EXPANDED,
       [this](wxTreeEvent& e)
       {
           if (!m_pushing)
               UserExpandNode(NodeOf(e.GetItem()), true);
       });
    On(wxEVT_TREE_ITEM_COLLAPSED,
       [this](wxTreeEvent& e)
       {
           if (!m_pushing)
               UserExpandNode(NodeOf(e.GetItem()), false);
       });
}

void CWxTreePeer::BindLabelEditEvents()
{
    On(wxEVT_TREE_BEGIN_LABEL_EDIT,
       [this](wxTreeEvent& e)
       {
           CTreeNode* node = NodeOf(e.GetItem());
           NMTVDISPINFO info;
           info.item.hItem = reinterpret_cast<HTREEITEM>(node);
           info.item.lParam = node ? node->data : 0;
           if (!node || NotifyParent(info.hdr, TVN_BEGINLABELEDIT) != 0)
               e.Veto();
       });
    On(wxEVT_TREE_END_LABEL_EDIT,
       [this](wxTreeEvent& e)
       {
           CTreeNode* node = NodeOf(e.GetItem());
           const std::string label(e.GetLabel().utf8_str());
           NMTVDISPINFO info;
           info.item.hItem = reinterpret_cast<HTREEITEM>(node);
           info.item.lParam = node ? node->data : 0;
           info.item.pszText = e.IsEditCancelled() ? nullptr : label.c_str();
           const LRESULT accept = node ? NotifyParent(info.hdr, TVN_ENDLABELEDIT) : 0;
           if (accept && node && !e.IsEditCancelled())
               node->text = CString(label);
           else
               e.Veto();
       });
}
