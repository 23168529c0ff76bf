// CWxTreePeer: the nodes of a tree view mirrored into the widget, and the user's selection,
// expansion and label edits handed to the layer.
#include "platform/wx/CWxTreePeer.h"

#include "platform/wx/WxText.h"

#include "platform/window/CImageList.h"
#include "platform/window/CWnd.h"

#include <wx/imaglist.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace
{
/// A tree item's link back to its node.
class CNodeData : public wxTreeItemData
{
public:
    explicit CNodeData(CTreeNode* node) : m_node(node) {}
    // Not owned, and not cleared when the node goes, so NodeOf asks IsNode before it hands the
    // pointer out.
    CTreeNode* m_node;
};
} // namespace

void CWxTreePeer::SetText(const CString& text)
{
    (void)text;
}

// List 0 supplies the item images and list 2 the state images; another number changes nothing in
// the widget. The Assign calls make the tree the owner of the list, which is why each change
// builds a new one.
void CWxTreePeer::OnImageListChanged(int which)
{
    const CImageList* images = GetImageList(which);
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(m_window))
    {
        // The cached indexes point at pictures ShownImage appended to the old list, so they must
        // go with it.
        if (which == 0)
            m_overlaid.clear();
        if (which == 0)
            tree->AssignImageList(images ? MakeImageList(*images) : nullptr);
        else if (which == 2)
            tree->AssignStateImageList(images ? MakeImageList(*images) : nullptr);
    }
}

// Translates the widget's hit bits into TVHT_ flags. Several bits may be set together, and the
// result is null when the widget finds no item at the point.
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
    // A hit without a known bit still reports TVHT_NOWHERE, so the caller does not get 0.
    flags = mapped ? mapped : TVHT_NOWHERE;
    return NodeOf(id);
}

bool CWxTreePeer::GetNodeRect(const CTreeNode* node, bool textOnly, CRect& rect) const
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    // Without a tree widget the iterator is the end, so the test below returns before it uses the
    // null pointer. The call also fails when the widget has no rectangle for the item, and rect is
    // then left as it was.
    auto it = tree ? m_nodes.find(node) : m_nodes.end();
    wxRect r;
    if (it == m_nodes.end() || !tree->GetBoundingRect(it->second, r, textOnly))
        return false;
    // A whole row spans the client width, as the layer's trees measure rows.
    rect = textOnly ? CRect(r.x, r.y, r.x + r.width, r.y + r.height)
                    : CRect(0, r.y, GetClientSize().cx, r.y + r.height);
    return true;
}

void CWxTreePeer::SetIndent(int indent)
{
    CWndPeer::SetIndent(indent);
    // A negative indent stops here, because the cast to unsigned would turn it into a huge one.
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(m_window); tree && indent >= 0)
        tree->SetIndent(static_cast<unsigned int>(indent));
}

int CWxTreePeer::GetNodeHeight() const
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return CWndPeer::GetNodeHeight();
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    wxRect r;
    // The first top-level item stands for all rows. When it cannot be measured, the height is
    // estimated from the font: a character height of 16 gives 20.
    if (first.IsOk() && tree->GetBoundingRect(first, r))
        return r.height;
    return tree->GetCharHeight() + 4;
}

void CWxTreePeer::ScrollTree(int bar, int lines)
{
    auto* scroll = dynamic_cast<wxScrollHelper*>(m_window);
    if (!scroll)
        return;
    int unitX = 1;
    int unitY = 1;
    scroll->GetScrollPixelsPerUnit(&unitX, &unitY);
    int x = 0;
    int y = 0;
    scroll->GetViewStart(&x, &y);
    // Scroll works in scroll units, so a vertical line is a row's height rounded up to whole
    // units: a row of 25 pixels with units of 10 gives (25 + 9) / 10 = 3 units, and two lines move
    // 6. The inner max keeps a unit of 0 from being a divisor.
    if (bar == SB_VERT)
        y += lines * std::max(1, (GetNodeHeight() + std::max(unitY, 1) - 1) / std::max(unitY, 1));
    else
        x += lines;
    // Only the lower end is held here, since scrolling back past the start would give a negative
    // position.
    scroll->Scroll(std::max(x, 0), std::max(y, 0));
}

int CWxTreePeer::GetTreeScrollPos(int bar) const
{
    auto* scroll = dynamic_cast<wxScrollHelper*>(m_window);
    if (!scroll)
        return 0;
    const wxPoint origin = scroll->CalcUnscrolledPosition(wxPoint(0, 0));
    // The vertical position counts whole rows, the horizontal one pixels: with rows of 20 pixels,
    // 70 pixels scrolled down is row 3.
    return bar == SB_VERT ? origin.y / std::max(1, GetNodeHeight()) : origin.x;
}

// ---- Nodes ---------------------------------------------------------------------------------

CTreeNode* CWxTreePeer::NodeOf(const wxTreeItemId& id) const
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree || !id.IsOk())
        return nullptr;
    auto* data = static_cast<CNodeData*>(tree->GetItemData(id));
    // The root made by AddRoot carries no data and so gives null, as does an item whose node the
    // layer no longer knows.
    return data && IsNode(data->m_node) ? data->m_node : nullptr;
}

// Mirrors a node and its whole subtree, parents first. The node must already stand among its
// parent's children, and a parent other than the root must have its item, or at() throws. Callers
// check the widget's type and hold m_pushing.
void CWxTreePeer::InsertNativeNode(CTreeNode* node)
{
    auto* tree = static_cast<wxTreeCtrl*>(m_window);
    wxTreeItemId parent;
    if (node->parent == &GetTreeRoot())
    {
        // The widget's root is made when the first top-level node needs it.
        parent = tree->GetRootItem();
        if (!parent.IsOk())
            parent = tree->AddRoot("");
    }
    else
        parent = m_nodes.at(node->parent);
    // The node's place among its siblings is its place in the widget: X in A, X, B goes in at 1,
    // between the other two.
    const auto& siblings = node->parent->children;
    size_t position = 0;
    while (position < siblings.size() && siblings[position].get() != node)
        ++position;
    // The tree owns the CNodeData and deletes it with the item.
    const wxTreeItemId id =
        tree->InsertItem(parent, position, ToWx(node->text), ShownImage(node->image, node->overlay),
                         ShownImage(node->selectedImage, node->overlay), new CNodeData(node));
    // Recorded before the children go in, because each of them looks up its parent's item here.
    m_nodes[node] = id;
    ApplyItemLooks(node, id);
    for (const auto& child : node->children)
        InsertNativeNode(child.get());
    // Comes after the children, as an item without any cannot be expanded.
    if (node->expanded)
        tree->Expand(id);
}

void CWxTreePeer::OnNodeInserted(CTreeNode* node)
{
    if (!dynamic_cast<wxTreeCtrl*>(m_window))
        return;
    // Expanding an item raises the same event as the user's click; the counter lets it pass
    // without asking the layer.
    const CPushGuard guard(m_pushing);
    InsertNativeNode(node);
}

// Drops the map entries of a subtree and leaves the widget's items alone. It walks node->children,
// so it must run while they still exist.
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
        // The root stands for the whole tree. DeleteAllItems removes the widget's root too, and
        // the next insertion makes a new one.
        m_nodes.clear();
        tree->DeleteAllItems();
        return;
    }
    auto it = m_nodes.find(node);
    ForgetNodes(node);
    if (it != m_nodes.end())
        tree->Delete(it->second);
}

// Brings one item's text, images and looks up to date, then compares the order of its children.
// The layer's root has no item of its own to update, so for it only the children are compared.
void CWxTreePeer::OnNodeChanged(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    if (node != &GetTreeRoot())
    {
        // Throws for a node that has no item, so a change may only follow the node's insertion.
        const wxTreeItemId id = m_nodes.at(node);
        tree->SetItemText(id, ToWx(node->text));
        tree->SetItemImage(id, ShownImage(node->image, node->overlay));
        tree->SetItemImage(id, ShownImage(node->selectedImage, node->overlay),
                           wxTreeItemIcon_Selected);
        ApplyItemLooks(node, id);
    }
    // The children may have been put in another order: build them again when so.
    wxTreeItemId parent = node == &GetTreeRoot() ? tree->GetRootItem() : m_nodes.at(node);
    if (!parent.IsOk())
        return;
    wxTreeItemIdValue cookie;
    size_t i = 0;
    bool same = true;
    // Compares place by place while i counts the widget's items. A, B against B, A differs at
    // once; A, B against A, B, C agrees throughout but ends with i at 2 instead of 3, which the
    // check after the loop catches.
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie), ++i)
    {
        if (i >= node->children.size() || NodeOf(c) != node->children[i].get())
            same = false;
    }
    if (same && i == node->children.size())
        return;
    // DeleteChildren makes the recorded ids invalid, so the whole subtrees leave the map and
    // InsertNativeNode records the new ones.
    for (const auto& child : node->children)
        ForgetNodes(child.get());
    tree->DeleteChildren(parent);
    for (const auto& child : node->children)
        InsertNativeNode(child.get());
    // The new items start unselected; this puts the layer's selection back.
    OnNodeSelected(GetSelectedNode());
}

void CWxTreePeer::OnNodeStateChanged(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    auto it = tree ? m_nodes.find(node) : m_nodes.end();
    if (it == m_nodes.end())
        return;
    // Once wxTR_MULTIPLE is set here, OnNodeSelected takes its multiple-selection branch.
    const CPushGuard guard(m_pushing);
    // Items selected on their own need the widget's multiple selection.
    if (!tree->HasFlag(wxTR_MULTIPLE))
        tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() | wxTR_MULTIPLE);
    // With multiple selection this changes the one item and leaves the others as they are.
    if (tree->IsSelected(it->second) != node->selected)
        tree->SelectItem(it->second, node->selected);
}

void CWxTreePeer::OnNodeSelected(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    if (tree->HasFlag(wxTR_MULTIPLE))
    {
        // The caret is the focused item; every item shows its own selected bit.
        for (const auto& [each, id] : m_nodes)
        {
            if (tree->IsSelected(id) != each->selected)
                tree->SelectItem(id, each->selected);
        }
        auto caret = node ? m_nodes.find(node) : m_nodes.end();
        if (caret != m_nodes.end())
            tree->SetFocusedItem(caret->second);
        else
            tree->ClearFocusedItem();
        return;
    }
    // In a single-selection tree SelectItem also deselects the previous item. A null node, or one
    // without an item, clears the selection.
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
    // While the widget itself expands the item, it goes on to do so.
    if (it == m_nodes.end() || m_userExpanding)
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
    BindMouseEvents();
    // Handlers bound later run first, so on a left button release the click notice below comes
    // before the route of BindMouseEvents, and its Skip lets that one run.
    BindNoticeEvents();
}

// Gives the widget's index for an image with its overlay. Without an overlay that is the image's
// own index; otherwise the two are blended once for each pair and the result is appended to the
// widget's list, not the layer's.
int CWxTreePeer::ShownImage(int image, int overlay)
{
    const CImageList* images = GetImageList(0);
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    wxImageList* shown = tree ? tree->GetImageList() : nullptr;
    const int over = images ? images->GetOverlayImage(overlay) : -1;
    // Without a layer list `over` is -1, so the test ends before GetImageCount is reached through
    // a null pointer.
    if (!shown || over < 0 || image < 0 || image >= images->GetImageCount())
        return image;
    const auto key = std::make_pair(image, overlay);
    if (auto found = m_overlaid.find(key); found != m_overlaid.end())
        return found->second;
    // The overlay covers the image where it is opaque.
    wxImage base = shown->GetBitmap(image).ConvertToImage();
    const wxImage top = shown->GetBitmap(over).ConvertToImage();
    if (!base.IsOk() || !top.IsOk())
        return image;
    if (!base.HasAlpha())
        base.InitAlpha();
    // Pictures of different sizes are blended only where both have pixels, from the top left
    // corner.
    const int w = std::min(base.GetWidth(), top.GetWidth());
    const int h = std::min(base.GetHeight(), top.GetHeight());
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // A picture without an alpha channel counts as fully opaque except where it is
            // transparent by mask.
            const int a = top.HasAlpha() ? top.GetAlpha(x, y) : (top.IsTransparent(x, y) ? 0 : 255);
            if (a == 0)
                continue;
            // Weighted by the overlay's alpha: 200 over 100 at alpha 51 gives (200 * 51 + 100 *
            // 204) / 255 = 120.
            auto mix = [a](int under, int over)
            { return static_cast<unsigned char>((over * a + under * (255 - a)) / 255); };
            base.SetRGB(x, y, mix(base.GetRed(x, y), top.GetRed(x, y)),
                        mix(base.GetGreen(x, y), top.GetGreen(x, y)),
                        mix(base.GetBlue(x, y), top.GetBlue(x, y)));
            // The higher alpha wins, so an overlay still shows where the image below is
            // transparent.
            base.SetAlpha(x, y, static_cast<unsigned char>(std::max<int>(base.GetAlpha(x, y), a)));
        }
    }
    const int index = shown->Add(wxBitmap(base));
    // The failure is not cached, so a later call tries again.
    if (index < 0)
        return image;
    m_overlaid[key] = index;
    return index;
}

// Sets state image, boldness and drop highlight from the node. State numbers are passed on
// unshifted: 1 shows picture 1 of the state list, and without such a list no state is shown.
void CWxTreePeer::ApplyItemLooks(const CTreeNode* node, const wxTreeItemId& id)
{
    auto* tree = static_cast<wxTreeCtrl*>(m_window);
    // State image 0 is "none", as the layer counts; the widget counts from 0 with -1 none.
    const int state = node->stateImage > 0 && tree->GetStateImageList() ? node->stateImage
                                                                        : wxTREE_ITEMSTATE_NONE;
    if (tree->GetItemState(id) != state)
        tree->SetItemState(id, state);
    if (tree->IsBold(id) != node->bold)
        tree->SetItemBold(id, node->bold);
    tree->SetItemDropHighlight(id, node->dropHighlighted);
}

bool CWxTreePeer::BeginNodeLabelEdit(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    auto it = tree && IsNode(node) ? m_nodes.find(node) : m_nodes.end();
    // Only one label is edited at a time; a second request is refused until the first has ended.
    if (it == m_nodes.end() || GetEditedNode())
        return false;
    // The widget asks the layer through its begin event, which records the node.
    tree->EditLabel(it->second);
    // If the begin event was vetoed, no node was recorded and the result is false.
    return GetEditedNode() == node;
}

// A null text cancels the edit. Without an edited item in the widget, the base decides the result.
bool CWxTreePeer::EndNodeLabelEdit(const CString* text)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    CTreeNode* node = GetEditedNode();
    auto it = tree && node ? m_nodes.find(node) : m_nodes.end();
    if (it == m_nodes.end())
        return CWndPeer::EndNodeLabelEdit(text);
    if (wxTextCtrl* edit = tree->GetEditControl(); edit && text && *text != node->text)
        edit->ChangeValue(ToWx(*text));
    // The widget's end event tells the layer.
    tree->EndEditLabel(it->second, text == nullptr);
    // Clears the record if the end event has not done so; otherwise BeginNodeLabelEdit would
    // refuse every later edit.
    if (GetEditedNode() == node)
        SetEditedNode(nullptr);
    return true;
}

void CWxTreePeer::BindNoticeEvents()
{
    // Double clicks and drags the widget recognises reach the parent as the control's own
    // notifications; the widget's own state-image toggling is kept out, the layer decides.
    On(wxEVT_LEFT_DCLICK,
       [this](wxMouseEvent& e)
       {
           e.Skip();
           NMHDR header{};
           NotifyParent(header, NM_DBLCLK);
       });
    On(wxEVT_TREE_STATE_IMAGE_CLICK, [](wxTreeEvent& e) { e.Veto(); });
    // A click is reported once the tree has taken it (the selection first, as the control
    // does); the parent reads the point from the cursor.
    On(wxEVT_LEFT_UP,
       [this](wxMouseEvent& e)
       {
           e.Skip();
           // A tree whose object takes the mouse itself tells its own clicks.
           if (GetWnd()->FindMessageEntry(WM_LBUTTONDOWN, 0, 0) ||
               GetWnd()->FindMessageEntry(WM_LBUTTONUP, 0, 0))
               return;
           // Taken now, because the window may be destroyed before the queued call runs.
           const HWND self = GetHandle();
           CallAfter(
               [this, self]
               {
                   if (!IsWindow(self) || !m_window)
                       return;
                   NMHDR header{};
                   NotifyParent(header, NM_CLICK);
               });
       });
    On(wxEVT_TREE_BEGIN_DRAG,
       [this](wxTreeEvent& e)
       {
           CTreeNode* node = NodeOf(e.GetItem());
           if (!node)
               return;
           // The node's address serves as its item handle, and the drag point is in the widget's
           // client coordinates.
           NMTREEVIEW info;
           info.itemNew.hItem = reinterpret_cast<HTREEITEM>(node);
           info.itemNew.lParam = node->data;
           info.ptDrag = CPoint(e.GetPoint().x, e.GetPoint().y);
           // The event is not allowed, so the widget starts no drag of its own and the parent
           // carries it out.
           NotifyParent(info.hdr, TVN_BEGINDRAG);
       });
}

void CWxTreePeer::BindMouseEvents()
{
    // A tree whose object handles the mouse itself (a tree of several selected items) keeps
    // the widget out of it unless the handler asks for the widget's own handling. Bound after
    // the shared mouse events, so these run first.
    auto route = [this](UINT message, UINT pressed, UINT released)
    {
        return [this, message, pressed, released](wxMouseEvent& e)
        {
            // Looked up at each event and for each message: a tree may handle the button going
            // down yet leave mouse moves to the widget.
            if (!GetWnd()->FindMessageEntry(message, 0, 0))
            {
                e.Skip();
                return;
            }
            // The result is dropped on purpose: a request left from earlier must not count as this
            // handler's.
            TakeDefaultRequest();
            const HWND self = GetHandle();
            ::SetCursor(nullptr);
            SendMouseMessage(message, e, e.GetPosition(), pressed, released);
            // The handler may have destroyed the window, and then m_window must not be touched.
            if (!IsWindow(self))
                return;
            // While the layer holds the mouse, the cursor it asks for shows at once.
            if (m_window->HasCapture() && ::GetCursor())
                m_window->SetCursor(WxCursorOf(::GetCursor()));
            else if (!m_window->HasCapture())
                m_window->SetCursor(wxNullCursor);
            // The widget takes the event on; the shared handlers must not send it again.
            if (TakeDefaultRequest())
            {
                MarkMouseEventSent(e);
                e.Skip();
            }
        };
    };
    On(wxEVT_LEFT_DOWN, route(WM_LBUTTONDOWN, MK_LBUTTON, 0));
    On(wxEVT_LEFT_UP, route(WM_LBUTTONUP, 0, MK_LBUTTON));
    On(wxEVT_RIGHT_DOWN, route(WM_RBUTTONDOWN, MK_RBUTTON, 0));
    On(wxEVT_RIGHT_UP, route(WM_RBUTTONUP, 0, MK_RBUTTON));
    // A move changes no button, so neither flag is given.
    On(wxEVT_MOTION, route(WM_MOUSEMOVE, 0, 0));
}

void CWxTreePeer::BindSelectionEvents()
{
    On(wxEVT_TREE_SEL_CHANGING,
       [this](wxTreeEvent& e)
       {
           // A selection the back end makes itself passes here; a veto would undo what
           // OnNodeSelected is showing.
           if (m_pushing)
               return;
           CTreeNode* node = NodeOf(e.GetItem());
           e.Veto();
           const HWND self = GetHandle();
           // The layer decides (its parent may refuse) and then selects the item.
           CallAfter(
               [this, self, node]
               {
                   // Both are checked again, as the window or the node may have gone while the
                   // call was queued.
                   if (IsWindow(self) && IsNode(node))
                       ChangeSelectedNode(node, 1);
               });
       });
}

void CWxTreePeer::BindExpansionEvents()
{
    // The layer asks first (TVN_ITEMEXPANDING may refuse) and keeps the state.
    On(wxEVT_TREE_ITEM_EXPANDING,
       [this](wxTreeEvent& e)
       {
           if (m_pushing)
               return;
           // While this counter is up OnNodeExpanded leaves the widget alone, so a state change
           // made during UserExpandNode does not expand the item again from inside its own event.
           const CPushGuard native(m_userExpanding);
           if (!UserExpandNode(NodeOf(e.GetItem()), true))
               e.Veto();
       });
    On(wxEVT_TREE_ITEM_COLLAPSING,
       [this](wxTreeEvent& e)
       {
           if (m_pushing)
               return;
           const CPushGuard native(m_userExpanding);
           if (!UserExpandNode(NodeOf(e.GetItem()), false))
               e.Veto();
       });
}

void CWxTreePeer::BindLabelEditEvents()
{
    On(wxEVT_TREE_BEGIN_LABEL_EDIT,
       [this](wxTreeEvent& e)
       {
           // Edits begun by the user and by BeginNodeLabelEdit both arrive here, since neither
           // raises m_pushing.
           if (!NotifyLabelEditBegin(NodeOf(e.GetItem())))
               e.Veto();
       });
    On(wxEVT_TREE_END_LABEL_EDIT,
       [this](wxTreeEvent& e)
       {
           const CString label(std::string(e.GetLabel().utf8_str()));
           // A cancelled edit is reported with a null text, which differs from an empty label. The
           // veto makes the widget keep the old label.
           if (!NotifyLabelEditEnd(NodeOf(e.GetItem()), e.IsEditCancelled() ? nullptr : &label))
               e.Veto();
       });
}
