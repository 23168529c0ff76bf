// CObjectsManagerView: items from nodes, the hints that refresh them, clicks, keys, label
// editing and the commands of the viewer's objects-manager tree.
#include "viewer/views/objman/CObjectsManagerView.h"

#include "viewer/dialogs/CLabelPropDlg.h"
#include "viewer/dialogs/CStreamlinePatternDlg.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotSceneView.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "common/MenuResource.h"

#include "foundation/dialogs/WindowUtils.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CResourceStore.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CMenu.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <map>

namespace quenvale
{

// Mirrors the document's object tree in a tree control and turns clicks, keys and menu choices
// into document changes. Each item stores its node's pointer as item data; MakeItem turns a node
// into wanted text, pictures and state, and SyncChildren and ApplyItem bring the control in line
// with it. Document hints enter through OnUpdate and refresh one group or the whole tree. User
// input first fixes the node a command is for, either m_target or the selected item, and then goes
// through GetCommandState and RunCommand. A counter, m_updating, keeps selection changes made by a
// refresh from being taken for the user's. AttachTree must have succeeded before hints have an
// effect.
IMPLEMENT_DYNAMIC(CObjectsManagerView, CTreeCtrl)

namespace
{
// A null node gives false, as dynamic_cast of a null pointer yields null. GetCommandState and
// RunCommand both ask this, so the properties command is enabled for a board and then opens its
// component list.
bool IsBoardNode(const CObjManNode* node)
{
    const auto* group = dynamic_cast<const CObjManGroupComp*>(node);
    return group && group->IsBoard();
}

// The picture layers: hidden-and-appearance marker, kind, active mark.
constexpr int kMarkerStates = 7;
// MakeItem clamps a node's image index to 0 to 75 with this count, so an index outside the strip
// shows the nearest existing kind picture and not a missing one.
constexpr int kKindStates = 76;
// The four states combine two yes-or-no facts: 0 and 1 are the normal and selected pictures of an
// inactive node, 2 and 3 those of an active one.
constexpr int kActiveStates = 4;
// Icons of the groups shown as one item (CRAC, cooling device, rack, tile and two more kinds).
constexpr int kWholeItemIcons[] = {54, 55, 56, 57, 59, 67};
// Icons of cooling devices and racks: no variable colour.
constexpr int kCoolingDeviceIcon = 55;
// GetCommandState refuses the variable-colour appearance for this icon and the one above, and
// BuildContextMenu uses it to choose the text of the last appearance entry.
constexpr int kRackIcon = 56;
constexpr int kMaxLabel = 128;

/// Whether a streamline group holds a streamline, at any depth.
bool HoldsStreamline(const CObjManGroup& group)
{
    // Depth-first search that stops at the first streamline found. An empty group, or one with
    // only empty subgroups, gives false, which leaves the properties command disabled for it.
    for (int i = 0; i < group.GetChildCount(); ++i)
    {
        const CObjManNode* child = group.GetChild(i);
        if (dynamic_cast<const CObjManStreamtrace*>(child))
            return true;
        if (const auto* sub = dynamic_cast<const CObjManGroup*>(child);
            sub && HoldsStreamline(*sub))
            return true;
    }
    return false;
}

// Covers both single components and component groups; null gives false. New table, add to table
// and fit object need a component, while the delete command refuses one.
bool IsComponent(const CObjManNode* node)
{
    return dynamic_cast<const CObjManComp*>(node) || dynamic_cast<const CObjManGroupComp*>(node);
}
} // namespace

/// Raises the view's updating counter for a scope.
struct CObjectsManagerView::TUpdating
{
    // A counter and not a flag, because the scopes nest: UpdateItem opens one and calls
    // SyncChildren, which opens another at each level. With a flag, the innermost scope's end
    // would let selection notifications through while the outer refresh is still running.
    explicit TUpdating(CObjectsManagerView& view) : m_view(view) { ++m_view.m_updating; }
    ~TUpdating() { --m_view.m_updating; }
    CObjectsManagerView& m_view;
};

// The notifications are reflected, so the tree handles what it would otherwise send to its parent.
// With the EX form the handler's return value decides whether the parent still gets it: FALSE
// passes it on, as for selection, expansion and double click; TRUE ends it here, as for label
// editing.
BEGIN_MESSAGE_MAP(CObjectsManagerView, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(TVN_SELCHANGED, OnSelChanged)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, OnItemExpanded)
    ON_NOTIFY_REFLECT_EX(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT_EX(TVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, OnDblClk)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CObjectsManagerView::CObjectsManagerView(CPlot3DDoc& doc) : m_doc(doc)
{
}

// The document holds a pointer to this view once AddView has run, so the view must take itself off
// the list before it goes. Detach does nothing if the view was never attached.
CObjectsManagerView::~CObjectsManagerView()
{
    // (A label edit that goes with the view is the owner's to forget: the listener may
    // belong to a window that is going too.)
    Detach();
}

// Takes over an existing tree window and fills it. It returns FALSE with nothing changed in the
// document's view list when the handle has no peer, is not a tree view or can't be subclassed.
BOOL CObjectsManagerView::AttachTree(HWND tree)
{
    CWndPeer* peer = CWndPeer::FromHandle(tree);
    if (!peer || peer->GetKind() != EWndKind::TreeView || !SubclassWindow(tree))
        return FALSE;
    ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
    // The image lists must exist before RefreshAll, since MakeItem asks the layers for image
    // indexes while the items are being made.
    CreateImageLists();
    SetImageList(&m_images, TVSIL_NORMAL);
    SetImageList(&m_stateImages, TVSIL_STATE);
    SetIndent(kIndent);
    // The flag keeps a second attach from registering the view twice, which would bring each hint
    // here twice and leave one entry behind after Detach.
    if (!m_listening)
    {
        m_doc.AddView(this);
        m_listening = true;
    }
    RefreshAll();
    return TRUE;
}

// May be called repeatedly: only the call that finds the view registered removes it. The tree
// window and its items are left as they are.
void CObjectsManagerView::Detach()
{
    if (m_listening)
    {
        m_doc.RemoveView(this);
        m_listening = false;
    }
}

void CObjectsManagerView::CreateImageLists()
{
    m_images.Create(kImageSize.cx, kImageSize.cy, ILC_COLOR32 | ILC_MASK, 1232, 200);
    // The three rectangles adjoin without a gap: x 0 to 18 marker, 18 to 35 kind, 35 to 48 active
    // mark. Their order must match the states MakeItem fills in, and layer 0 must stay the marker,
    // because OnClickAt treats a hit on layer 0 as a click on the hide mark.
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(0, 0, 18, 16), kMarkerBitmap, RGB(255, 0, 255)},
        {1, CRect(18, 0, 35, 16), kKindBitmap, RGB(255, 255, 255)},
        {2, CRect(35, 0, 48, 16), kActiveBitmap, RGB(255, 255, 255)},
    };
    // Clearing first lets this run again on a new attach without layers left from the earlier
    // build.
    m_layers.Clear();
    (void)m_layers.Build(m_images, 3, layers);
    m_stateImages.Create(kStateImageWidth, kImageSize.cy, ILC_COLOR32 | ILC_MASK, 4, 0);
    (void)AddResourceStripImages(m_stateImages, kStateBitmap, kStateImageWidth, RGB(255, 0, 255));
}

// ---- Items ---------------------------------------------------------------------------------

CObjectsManagerView::TItemRecord CObjectsManagerView::MakeItem(CObjManNode* node) const
{
    // Works out how the item should look from the node alone and touches no item, so the same
    // record serves for a new item and for comparing with an existing one.
    TItemRecord record;
    record.node = node;
    record.text = node->GetName();
    const std::uint32_t flags = node->GetFlags();
    // Marker 0 is hidden, 1 is plain, and 2 to 6 stand for the appearances. Hidden wins over
    // appearance. Appearance 3 gives marker 5; anything from 4 up gives 6, the last of the seven
    // states.
    int marker = 1;
    if (flags & CObjManNode::kHidden)
        marker = 0;
    else if (flags & CObjManNode::kHasAppearance)
        marker = std::min<int>(static_cast<int>(node->GetAppearance()), 4) + 2;
    const int kind = std::clamp(node->GetImageIndex(), 0, kKindStates - 1);
    const bool active = (flags & CObjManNode::kActive) != 0;
    // Builds one combined picture and returns its index in the image list. The state object is
    // borrowed from the layers and handed back after the lookup; the casts are there because this
    // method is const while both of those calls need a mutable list. A negative index from a
    // failed lookup becomes 0, so the item still gets a picture.
    const auto picture = [&](int last)
    {
        auto state = const_cast<CLayeredImageList&>(m_layers).NewState();
        state->states = {marker, kind, last};
        const int image = m_layers.GetImageIndex(*state);
        const_cast<CLayeredImageList&>(m_layers).ReleaseState(std::move(state));
        return std::max(image, 0);
    };
    record.image = picture(active ? 2 : 0);
    record.selectedImage = picture(active ? 3 : 1);
    // State image 1 is for nodes that can't be ticked, 2 for unticked and 3 for ticked. Index 0 is
    // avoided because a tree view takes it as no state image at all.
    if (flags & CObjManNode::kCheckable)
        record.stateImage = (flags & CObjManNode::kChecked) ? 3 : 2;
    else
        record.stateImage = 1;
    record.expanded = !(flags & CObjManNode::kCollapsed);
    record.selected = (flags & CObjManNode::kCurrent) != 0;
    return record;
}

// Writes only what differs from the record, which spares repaints and notifications when a refresh
// finds little changed. Callers hold a TUpdating, since the SelectItem calls here would otherwise
// come back through OnSelChanged and set the document's current object.
void CObjectsManagerView::ApplyItem(const TItemRecord& record, HTREEITEM item)
{
    CString text = GetItemText(item);
    if (text.GetLength() > kMaxLabel)
        text = text.Left(kMaxLabel);
    int image = 0;
    int selectedImage = 0;
    GetItemImage(item, image, selectedImage);
    const bool wasSelected = GetSelectedItem() == item;
    const bool wasExpanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    if (text != record.text)
        SetItemText(item, record.text);
    if (image != record.image || selectedImage != record.selectedImage)
        SetItemImage(item, record.image, record.selectedImage);
    if (GetItemStateImage(item) != record.stateImage)
        SetItemStateImage(item, record.stateImage);
    if (GetItemData(item) != reinterpret_cast<DWORD_PTR>(record.node))
        SetItemData(item, reinterpret_cast<DWORD_PTR>(record.node));
    // The node's kCurrent flag rules the selection in both directions. An item that is selected
    // while its node is not current is deselected, so updating the old item first and the new one
    // after moves the selection across.
    if (record.selected && !wasSelected)
        SelectItem(item);
    else if (!record.selected && wasSelected)
        SelectItem(nullptr);
    // An item without children can't be expanded, so the flag waits until there are some. That is
    // why callers bring the children in line before they apply the item itself.
    if (record.expanded != wasExpanded && ItemHasChildren(item))
        Expand(item, record.expanded ? TVE_EXPAND : TVE_COLLAPSE);
}

// Gives the nodes that get items below this one. A node that is no group, or a group whose icon is
// in kWholeItemIcons, gives an empty list; SyncChildren then also removes child items left from
// before.
std::vector<CObjManNode*> CObjectsManagerView::ShownChildren(CObjManNode* node)
{
    std::vector<CObjManNode*> children;
    auto* group = dynamic_cast<CObjManGroup*>(node);
    if (!group ||
        std::ranges::find(kWholeItemIcons, group->GetImageIndex()) != std::end(kWholeItemIcons))
        return children;
    for (int i = 0; i < group->GetChildCount(); ++i)
        children.push_back(group->GetChild(i));
    return children;
}

// Children come first because ApplyItem can expand the item only once it has them. Without recurse
// the items below stay untouched, which is enough when only flags, name or pictures of this node
// changed.
void CObjectsManagerView::UpdateItem(HTREEITEM item, CObjManNode* node, bool recurse)
{
    TUpdating updating(*this);
    if (recurse)
        SyncChildren(item, ShownChildren(node), true);
    ApplyItem(MakeItem(node), item);
}

// Makes the child items match the given nodes, in order, reusing items where it can. Items are
// matched by node pointer only: a node that is gone from the list may already be deleted, so its
// pointer is compared but not followed.
void CObjectsManagerView::SyncChildren(HTREEITEM parent, const std::vector<CObjManNode*>& nodes,
                                       bool recurse)
{
    TUpdating updating(*this);
    std::map<const CObjManNode*, HTREEITEM> existing;
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child))
        existing[NodeOf(child)] = child;
    // Holds the item placed last, with TVI_FIRST standing for none yet. With items A, B, C and
    // nodes B, C, item B has A before it and is remade at the front, then C is remade after B; A
    // is left over and deleted at the end.
    HTREEITEM previous = TVI_FIRST;
    for (CObjManNode* node : nodes)
    {
        auto found = existing.find(node);
        HTREEITEM item = nullptr;
        if (found != existing.end())
        {
            item = found->second;
            existing.erase(found);
            // Keep the nodes' order: an item out of place is made again in place.
            if (GetPrevSiblingItem(item) != (previous == TVI_FIRST ? nullptr : previous))
            {
                // The target must be dropped while the item still exists, as ForgetTarget walks
                // parent links. The remade item gets a new handle, and its subtree is built again
                // below only when recurse is set.
                ForgetTarget(item);
                DeleteItem(item);
                item = nullptr;
            }
        }
        if (!item)
        {
            // Past the last kept item the new ones go at the end, which needs no search.
            const TItemRecord record = MakeItem(node);
            // When no old items are left over, the siblings in the tree are exactly those already
            // placed, so the end of the list is the place after previous. Otherwise the leftovers
            // may still stand behind it and the position has to be given.
            item = InsertItem(record.text, record.image, record.selectedImage, parent,
                              existing.empty() ? TVI_LAST : previous);
            SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
            SetItemStateImage(item, record.stateImage);
            if (recurse)
                SyncChildren(item, ShownChildren(node), true);
            // Text, pictures and data are in place: only the state remains.
            if (record.selected)
                SelectItem(item);
            if (record.expanded && ItemHasChildren(item))
                Expand(item, TVE_EXPAND);
            previous = item;
            continue;
        }
        if (recurse)
            SyncChildren(item, ShownChildren(node), true);
        ApplyItem(MakeItem(node), item);
        previous = item;
    }
    // What remains in the map has no node in the list any more. Deleting a selected item makes the
    // tree select another, and the TUpdating above keeps that from reaching the document.
    for (const auto& [node, item] : existing)
    {
        ForgetTarget(item);
        DeleteItem(item);
    }
}

// Called before an item is deleted. Without it m_target would keep a dead handle, and the next
// command through CommandNode would read item data from it. An item that is neither the target nor
// above it leaves the target alone.
void CObjectsManagerView::ForgetTarget(HTREEITEM item)
{
    // The target goes with its item, or with an item above it.
    for (HTREEITEM walk = m_target; walk; walk = GetParentItem(walk))
        if (walk == item)
        {
            m_target = nullptr;
            return;
        }
}

void CObjectsManagerView::RefreshAll()
{
    ++m_refills;
    // The array's order is the order of the top-level items. Groups the document doesn't have are
    // left out, and SyncChildren then removes their items if there were any.
    std::vector<CObjManNode*> roots;
    CObjManNode* groups[] = {m_doc.GetComponentsRoot(), m_doc.GetSections(), m_doc.GetStreamlines(),
                             m_doc.GetProbes(),         m_doc.GetMarkUps(),  m_doc.GetTables(),
                             m_doc.GetXyPlots()};
    for (CObjManNode* group : groups)
        if (group)
            roots.push_back(group);
    SyncChildren(TVI_ROOT, roots, true);
}

// Returns true when just this group was brought up to date. A null group or one without an item
// causes a full refresh and false, which tells OnUpdate that the remaining groups need no more
// work.
bool CObjectsManagerView::RefreshGroup(CObjManGroup* group)
{
    const HTREEITEM item = FindItem(group);
    if (!group || !item)
    {
        RefreshAll();
        return false;
    }
    UpdateItem(item, group, true);
    return true;
}

// Searches the tree by the stored pointer without following it, so it may be asked about a node
// that has been removed. Null comes back for a null node, before a window is attached, or when the
// node has no item, such as a part of a group shown whole.
HTREEITEM CObjectsManagerView::FindItem(const CObjManNode* node) const
{
    if (!node || !GetSafeHwnd())
        return nullptr;
    return TreeFindItemByData(GetSafeHwnd(), reinterpret_cast<DWORD_PTR>(node));
}

// The reverse of FindItem. A null item gives null, so callers can pass m_target or the selection
// without a check of their own.
CObjManNode* CObjectsManagerView::NodeOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<CObjManNode*>(GetItemData(item)) : nullptr;
}

// ---- Hints ---------------------------------------------------------------------------------

void CObjectsManagerView::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    // Hints can arrive while no window is attached; nothing is lost, because AttachTree fills the
    // whole tree.
    if (!GetSafeHwnd())
        return;
    // A new document or changed look can touch any item, so the full refresh replaces the finer
    // steps below. It also takes over the current object, since each record carries the kCurrent
    // flag.
    if (hint & (CPlot3DDoc::hintDocument | CPlot3DDoc::hintObjectLook))
    {
        RefreshAll();
        if (HTREEITEM selected = GetSelectedItem())
            EnsureVisible(selected);
        return;
    }
    struct TGroupHint
    {
        std::uint32_t bits;
        CObjManGroup* group;
    };
    const TGroupHint groups[] = {
        {CPlot3DDoc::hintCurrentSection | CPlot3DDoc::hintSections, m_doc.GetSections()},
        {CPlot3DDoc::hintStreamlines, m_doc.GetStreamlines()},
        {CPlot3DDoc::hintXyPlots | CPlot3DDoc::hintXyPlotData | CPlot3DDoc::hintCurrentXyPlot,
         m_doc.GetXyPlots()},
        {CPlot3DDoc::hintProbes, m_doc.GetProbes()},
        {CPlot3DDoc::hintLabels, m_doc.GetMarkUps()},
        {CPlot3DDoc::hintTables, m_doc.GetTables()},
    };
    // One hint may carry bits of several groups, so all are tested. When RefreshGroup answers
    // false it has already refreshed everything, and going on would only repeat that.
    for (const TGroupHint& g : groups)
        if ((hint & g.bits) && !RefreshGroup(g.group))
            return;
    if ((hint & CPlot3DDoc::hintTables) && GetSelectedItem())
        EnsureVisible(GetSelectedItem());
    if (hint & CPlot3DDoc::hintCurrentObject)
    {
        // The item selected until now comes first: if its node is no longer current, ApplyItem
        // deselects it. Then the new current node's item is updated and selected.
        if (HTREEITEM old = GetSelectedItem())
            if (CObjManNode* node = NodeOf(old))
                UpdateItem(old, node, false);
        if (CObjManNode* current = m_doc.GetCurrentObject())
        {
            // When the current node has no item, the tree is refilled unless its parent is a
            // collapsed group; in that case the missing item would not be in sight anyway.
            if (HTREEITEM item = FindItem(current))
                UpdateItem(item, current, false);
            else if (!dynamic_cast<CObjManGroup*>(current->GetParent()) ||
                     !current->GetParent()->HasFlags(CObjManNode::kCollapsed))
                RefreshAll();
        }
    }
}

// ---- Notifications -------------------------------------------------------------------------

BOOL CObjectsManagerView::OnSelChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // Selection changes made by the view's own refresh stop here, before the item data is read.
    // Without this a refresh that deletes the selected item would change the document's current
    // object.
    if (m_updating > 0)
        return FALSE;
    const auto* info = reinterpret_cast<const NMTREEVIEW*>(header);
    const HTREEITEM item = info->itemNew.hItem;
    CObjManNode* node = NodeOf(item);
    if (!node || node == m_doc.GetCurrentObject())
        return FALSE;
    CObjManNode* old = m_doc.GetCurrentObject();
    const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    // Stores the item's present expansion in the node before anything refreshes it. ApplyItem
    // opens or closes items by kCollapsed, so an outdated flag would make a mere selection fold or
    // unfold the item. The first argument of ModifyFlags is cleared, the second set.
    node->ModifyFlags(expanded ? std::uint32_t{CObjManNode::kCollapsed} : 0u,
                      expanded ? 0u : std::uint32_t{CObjManNode::kCollapsed});
    m_doc.SetCurrentObject(node);
    // The old item is redrawn before the new one, as in OnUpdate. The current object is asked for
    // again afterwards, so the item updated is that of the document's own answer and not simply
    // the clicked one.
    if (HTREEITEM oldItem = FindItem(old))
        UpdateItem(oldItem, old, false);
    if (HTREEITEM newItem = FindItem(m_doc.GetCurrentObject()))
        UpdateItem(newItem, m_doc.GetCurrentObject(), false);
    return FALSE;
}

// Keeps kCollapsed in step with what the user sees, so that later refreshes keep the item open or
// closed. It reads the item's state and not the requested action, hence needs no m_updating check:
// during a refresh it stores what the tree already shows.
BOOL CObjectsManagerView::OnItemExpanded(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* info = reinterpret_cast<const NMTREEVIEW*>(header);
    if (CObjManNode* node = NodeOf(info->itemNew.hItem))
    {
        const bool expanded =
            (GetItemState(info->itemNew.hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        node->ModifyFlags(expanded ? std::uint32_t{CObjManNode::kCollapsed} : 0u,
                          expanded ? 0u : std::uint32_t{CObjManNode::kCollapsed});
    }
    return FALSE;
}

BOOL CObjectsManagerView::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(header);
    const CObjManNode* node = NodeOf(info->item.hItem);
    // Only renamable nodes; TRUE refuses.
    *result = node && node->HasFlags(CObjManNode::kRenamable) ? FALSE : TRUE;
    // Tells the listener only when the edit really begins. A refused edit passes false, which is
    // no change and therefore not reported.
    SetEditingLabel(*result == FALSE);
    return TRUE;
}

// Reports changes only, so the listener sees starts and ends in turn even when the same value is
// set twice. The member is updated before the call, so a listener that reads it finds the new
// value.
void CObjectsManagerView::SetEditingLabel(bool editing)
{
    if (m_editingLabel == editing)
        return;
    m_editingLabel = editing;
    if (m_labelEditListener)
        m_labelEditListener(editing);
}

BOOL CObjectsManagerView::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(header);
    *result = FALSE;
    // Comes before the early return so that a cancelled edit is also reported as ended.
    SetEditingLabel(false);
    CObjManNode* node = NodeOf(info->item.hItem);
    // Escape (no text) keeps the old name.
    if (!node || !info->item.pszText)
        return TRUE;
    // The node takes the name before the views are told, since they read it from the node. The
    // TRUE result that follows makes the tree keep the typed text on the item.
    node->SetName(CString(info->item.pszText));
    m_doc.NotifyViews(nullptr, kRenameHint);
    *result = TRUE;
    return TRUE;
}

// The notification carries no position, so the middle of the selected item's label stands in for
// it. OnDoubleClickAt thus finds that item and opens its properties; with nothing selected nothing
// happens.
BOOL CObjectsManagerView::OnDblClk(NMHDR* /*header*/, LRESULT* result)
{
    *result = 0;
    CRect rect;
    if (const HTREEITEM caret = GetSelectedItem(); caret && GetItemRect(caret, &rect, TRUE))
        OnDoubleClickAt(rect.CenterPoint());
    return FALSE;
}

// The click is handled before the tree sees it. Default moves the selection and with it the
// current object, and TickRange needs the earlier current object as its other end; after Default
// both ends would be the clicked item and nothing would be ticked.
void CObjectsManagerView::OnLButtonDown(UINT flags, CPoint point)
{
    OnClickAt(point, (flags & MK_CONTROL) != 0, (flags & MK_SHIFT) != 0);
    Default();
}

void CObjectsManagerView::OnClickAt(CPoint point, bool ctrl, bool shift)
{
    UINT flags = 0;
    CPoint inIcon;
    const HTREEITEM item = TreeHitTestIcon(GetSafeHwnd(), point, flags, inIcon);
    if (!item)
        return;
    // The commands below act on m_target and not on the selection, so a click on a tick box or
    // marker works on that item even when another one is selected.
    m_target = item;
    if (flags & TVHT_ONITEMSTATEICON)
        (void)RunCommand(kTreeToggleTickCommand);
    else if (flags & TVHT_ONITEMICON)
    {
        // Only the marker part of the picture hides or shows the object. Clicks on the kind or
        // active part fall through to the tree's own selection.
        if (m_layers.HitTestLayer(inIcon.x, inIcon.y) == 0)
            (void)RunCommand(kTreeHideCommand);
    }
    else if (flags & TVHT_ONITEMLABEL)
    {
        if (ctrl)
            (void)RunCommand(kTreeToggleTickCommand);
        else if (shift)
            TickRange(item);
    }
}

// Ticks the checkable items from the current object to the clicked one, both included. It sets
// ticks and never clears them. Without an item for the current object there is no range, and the
// clicked item alone is toggled.
void CObjectsManagerView::TickRange(HTREEITEM clicked)
{
    const HTREEITEM current = FindItem(m_doc.GetCurrentObject());
    if (!current)
    {
        (void)RunCommand(kTreeToggleTickCommand);
        return;
    }
    if (current == clicked)
        return;
    std::vector<CObjManNode*> range;
    bool inside = false;
    // Whichever end is met first opens the range and the other closes it, so the direction of the
    // click doesn't matter. With A, B, C, D showing, D current and B clicked, B opens, C is added,
    // and D is added before the loop ends.
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item))
    {
        const bool end = item == current || item == clicked;
        if (end && !inside)
            inside = true;
        else if (end)
        {
            range.push_back(NodeOf(item));
            break;
        }
        if (inside)
            range.push_back(NodeOf(item));
    }
    for (CObjManNode* node : range)
        if (node && node->HasFlags(CObjManNode::kCheckable))
            node->ModifyFlags(0, CObjManNode::kChecked);
    // The flags were set directly on the nodes, without any hint, so the items have to be
    // refreshed here for the new ticks to show.
    RefreshAll();
}

void CObjectsManagerView::OnDoubleClickAt(CPoint point)
{
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    if (!item)
        return;
    m_target = item;
    if (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))
        (void)RunCommand(kTreePropertiesCommand);
}

// OnKey answers true for keys it has dealt with, even when there was nothing to do; only the
// others reach the tree's own handling.
void CObjectsManagerView::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    if (!OnKey(key))
        Default();
}

bool CObjectsManagerView::OnKey(UINT key)
{
    const HTREEITEM selected = GetSelectedItem();
    switch (key)
    {
    case VK_LEFT:
    {
        const HTREEITEM parent = selected ? GetParentItem(selected) : nullptr;
        if (!parent)
            return true;
        CObjManNode* node = NodeOf(parent);
        // The flag is set before the parent becomes current, because a refresh caused by that
        // change would otherwise open the item again. The guard below covers the collapse, which
        // can itself move the selection to the parent.
        node->ModifyFlags(0, CObjManNode::kCollapsed);
        m_doc.SetCurrentObject(node);
        TUpdating updating(*this);
        Expand(parent, TVE_COLLAPSE);
        return true;
    }
    case VK_DELETE:
    {
        CObjManNode* current = m_doc.GetCurrentObject();
        // The check precedes the question, so the user isn't asked about something that can't be
        // deleted. The command then runs its own check on the selected item.
        if (!current || !GetCommandState(kTreeDeleteCaretCommand).enabled)
            return true;
        const bool root = current->GetParent() == nullptr;
        if (AfxMessageBox(LoadResString(root ? kAskClear : kAskRemove),
                          MB_YESNO | MB_ICONQUESTION) == IDYES)
        {
            m_target = selected;
            (void)RunCommand(kTreeDeleteCaretCommand);
        }
        return true;
    }
    case VK_F2:
        // Nodes that can't be renamed need no check here: EditLabel raises the begin notification,
        // and OnBeginLabelEdit refuses it.
        if (selected)
            EditLabel(selected);
        return true;
    case 'F':
        // GetKeyState is negative while a key is down, so zero or more means Ctrl isn't held. A
        // plain F then goes to the tree, whose search by typed letters still works.
        if (GetKeyState(VK_CONTROL) >= 0)
            return false;
        PostMainCommand(kFindObjectCommand);
        return true;
    case VK_F10:
        if (GetKeyState(VK_SHIFT) >= 0)
            return false;
        ShowContextMenu(CPoint(-1, -1), true);
        return true;
    case VK_ESCAPE:
        // Closes the objects manager's frame.
        if (m_closeFrame)
            m_closeFrame();
        return true;
    case VK_SPACE:
        // With nothing selected the target becomes null. The toggle command counts as enabled even
        // then, so it is RunCommand's own null check that stops it.
        m_target = selected;
        (void)RunCommand(kTreeToggleTickCommand);
        return true;
    default:
        return false;
    }
}

void CObjectsManagerView::OnRButtonDown(UINT /*flags*/, CPoint /*point*/)
{
    // The menu comes with the release; the press changes nothing (the tree's selection stays).
}

void CObjectsManagerView::OnRButtonUp(UINT /*flags*/, CPoint point)
{
    ShowContextMenu(point, false);
}

void CObjectsManagerView::OnSetFocus(CWnd* /*previous*/)
{
    Default();
    // Told after the tree's default handling, so the tree already has its focus state when the
    // listener runs.
    if (m_focusListener)
        m_focusListener();
    if (const HTREEITEM selected = GetSelectedItem())
    {
        // The parent too, when the item itself was in sight already.
        const HTREEITEM first = GetFirstVisibleItem();
        // An unchanged first visible item means that no scrolling was needed. Only then is the
        // parent brought into sight as well; after a scroll, moving on to the parent could push
        // the selected item out again.
        EnsureVisible(selected);
        if (GetFirstVisibleItem() == first)
            if (const HTREEITEM parent = GetParentItem(selected))
                EnsureVisible(parent);
    }
}

// ---- Context menu --------------------------------------------------------------------------

std::vector<CMenuItemInfo> CObjectsManagerView::BuildContextMenu() const
{
    // Describes the menu for m_target, which must be set before the call. A resource that is
    // missing or can't be parsed gives an empty menu and no error.
    std::vector<CMenuItemInfo> menu;
    const auto data = CResourceStore::Find(kContextMenus);
    if (!data)
        return menu;
    std::vector<TMenuNode> popups;
    try
    {
        popups = ParseMenuResource(*data, kContextMenus);
    }
    catch (const std::runtime_error&)
    {
        return menu;
    }
    const CObjManNode* node = NodeOf(m_target);
    const auto command = [&](const TMenuNode& item)
    {
        CMenuItemInfo info;
        info.id = item.id;
        info.text = item.text;
        // Entries the view doesn't handle keep the resource's text and stay enabled;
        // ShowContextMenu passes them on to the main window.
        if (!IsViewCommand(item.id))
            return info;
        const TCommandState state = GetCommandState(item.id);
        info.grayed = !state.enabled;
        info.checked = state.checked;
        if (!state.text.IsEmpty())
            info.text = state.text;
        if (item.id == kTreeAppearanceLastCommand)
        {
            // A rack's maximum is its inlet's while the 3-D view paints temperatures.
            const CSVarDescriptor* variable =
                m_doc.GetSceneView() ? m_doc.GetSceneView()->GetCurrentScalarVar() : nullptr;
            const bool rackInlet =
                node && node->GetImageIndex() == kRackIcon && variable && variable->m_name == "T";
            info.text = LoadResString(rackInlet ? kRackInletText : kVariableMaxText);
        }
        return info;
    };
    // Held in a std::function because it calls itself for nested popups, which a plain lambda
    // can't do by name.
    std::function<void(const std::vector<TMenuNode>&, std::vector<CMenuItemInfo>&)> fill =
        [&](const std::vector<TMenuNode>& items, std::vector<CMenuItemInfo>& into)
    {
        for (const TMenuNode& item : items)
        {
            CMenuItemInfo info;
            if (item.separator)
                info.separator = true;
            else if (!item.IsPopup())
                info = command(item);
            else
            {
                info.popup = true;
                info.text = item.text;
                fill(item.items, info.subItems);
                // After the new-table item, one item per table of "Tables".
                const bool tables = std::ranges::any_of(info.subItems, [](const CMenuItemInfo& sub)
                                                        { return sub.id == kTreeNewTableCommand; });
                // The id carries the table's position: the third table gets
                // kTreeAddToTableFirstCommand + 2, and TableAt(2) finds it again when the command
                // runs. The loop also stops at the last id of the range, so surplus tables get no
                // entry rather than another command's id.
                const CObjManGroup* group = m_doc.GetTables();
                for (int i = 0; tables && group && i < group->GetChildCount() &&
                                i <= static_cast<int>(kTreeAddToTableLastCommand -
                                                      kTreeAddToTableFirstCommand);
                     ++i)
                {
                    CMenuItemInfo table;
                    table.id = kTreeAddToTableFirstCommand + static_cast<UINT>(i);
                    table.text = group->GetChild(i)->GetName();
                    table.grayed = !GetCommandState(table.id).enabled;
                    info.subItems.push_back(std::move(table));
                }
                // A popup is grayed when it holds no usable entry. Separators don't count, and
                // since nested popups were filled first, their own gray state is already known.
                info.grayed = std::ranges::none_of(info.subItems, [](const CMenuItemInfo& sub)
                                                   { return !sub.separator && !sub.grayed; });
            }
            into.push_back(std::move(info));
        }
    };
    // Only the popup with the expected name is used, and its entries go straight into the result,
    // without the popup itself as an extra level.
    for (const TMenuNode& popup : popups)
        if (popup.text.str() == kContextPopup)
            fill(popup.items, menu);
    return menu;
}

void CObjectsManagerView::ShowContextMenu(CPoint point, bool fromKeyboard)
{
    if (!GetSafeHwnd())
        return;
    if (fromKeyboard)
    {
        const HTREEITEM selected = GetSelectedItem();
        CRect label;
        if (!selected)
            return;
        // A tree gives an item's rectangle only while the item is in view, so it is scrolled there
        // first. From the keyboard the menu then opens at the label's middle and the passed point
        // is not used.
        EnsureVisible(selected);
        if (!GetItemRect(selected, &label, TRUE))
            return;
        m_target = selected;
        point = label.CenterPoint();
    }
    else
    {
        UINT flags = 0;
        // The menu is for the item under the pointer, which need not be the selected one. It has
        // to be stored before BuildContextMenu, whose entries get their state from m_target; a
        // click beside all items shows no menu.
        m_target = HitTest(point, &flags);
        if (!m_target)
            return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    const std::function<void(CMenu&, const std::vector<CMenuItemInfo>&)> append =
        [&](CMenu& into, const std::vector<CMenuItemInfo>& items)
    {
        for (const CMenuItemInfo& item : items)
        {
            const UINT state = (item.grayed ? MF_GRAYED : 0u) | (item.checked ? MF_CHECKED : 0u);
            if (item.separator)
                into.AppendMenu(MF_SEPARATOR);
            else if (!item.popup)
                into.AppendMenu(MF_STRING | state, item.id, item.text.GetString());
            else
            {
                CMenu sub;
                sub.CreatePopupMenu();
                append(sub, item.subItems);
                into.AppendMenu(MF_POPUP | state, sub, item.text.GetString());
            }
        }
    };
    append(menu, BuildContextMenu());
    CPoint screen = point;
    ClientToScreen(&screen);
    // With TPM_RETURNCMD the call returns the chosen id and sends no command message, so the
    // choice is dispatched below. Zero means the menu was dismissed.
    const auto chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this));
    if (chosen == 0)
        return;
    if (IsViewCommand(chosen))
        (void)RunCommand(chosen);
    else
        PostMainCommand(chosen);
}

// A callback, if set, takes the command in place of the main window. Otherwise the message is sent
// and not queued, so the command has run when this returns; without a main window nothing happens.
void CObjectsManagerView::PostMainCommand(UINT id)
{
    if (m_postMainCommand)
        m_postMainCommand(id);
    else if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, id);
}

// ---- Commands ------------------------------------------------------------------------------

bool CObjectsManagerView::IsViewCommand(UINT id)
{
    // Separates the commands run here from those for the main window. A new command needs an entry
    // here as well as in GetCommandState and RunCommand, or the menu would show it as enabled and
    // send it away. Both id ranges include their ends.
    switch (id)
    {
    case kTreeToggleTickCommand:
    case kTreeHideCommand:
    case kTreeDeleteCommand:
    case kTreeDeleteCaretCommand:
    case kTreeAssembleCommand:
    case kTreeAssembleCaretCommand:
    case kTreeDisassembleCommand:
    case kTreeDisassembleCaretCommand:
    case kTreePropertiesCommand:
    case kTreePropertiesCaretCommand:
    case kTreeRenameCommand:
    case kTreeRenameCaretCommand:
    case kTreeStreamlinePatternCommand:
    case kTreeCreateStreamlineCommand:
    case kTreeNewTableCommand:
    case kTreeFitObjectCommand:
    case kFitObjectCaret:
        return true;
    default:
        return (id >= kTreeAddToTableFirstCommand && id <= kTreeAddToTableLastCommand) ||
               (id >= kTreeAppearanceFirstCommand && id <= kTreeAppearanceLastCommand);
    }
}

CObjManNode* CObjectsManagerView::CommandNode(UINT id) const
{
    // The listed ids act on the selected item, the rest on m_target. This lets one action exist
    // both for the keyboard, where the selection counts, and for the menu, where the item under
    // the pointer does.
    const bool caret = id == kTreeDeleteCaretCommand || id == kTreeAssembleCaretCommand ||
                       id == kTreeDisassembleCaretCommand || id == kTreeRenameCaretCommand ||
                       id == kFitObjectCaret || id == kTreePropertiesCaretCommand;
    return NodeOf(caret ? GetSelectedItem() : m_target);
}

CObjectsManagerView::TCommandState CObjectsManagerView::GetCommandState(UINT id) const
{
    // Starts from a default state, which each case fills in. The menu reads it to gray, tick and
    // name entries, and RunCommand refuses what isn't enabled, so the preconditions of a command
    // live here.
    TCommandState state;
    CObjManNode* node = CommandNode(id);
    switch (id)
    {
    case kTreeToggleTickCommand:
        state.enabled = true;
        return state;
    case kTreeHideCommand:
        state.enabled = node != nullptr;
        state.checked = node && node->HasFlags(CObjManNode::kHidden);
        return state;
    case kTreeDeleteCommand:
    case kTreeDeleteCaretCommand:
    {
        const CString texts = "&Delete\tDel\nCl&ear\tDel";
        const int split = texts.Find('\n');
        // The string holds two captions split by a line break: the first for ordinary nodes, the
        // second for nodes without a parent, which are emptied and not removed. It is chosen
        // before the component check so that a grayed entry also has the right text.
        state.text = node && !node->GetParent() ? texts.Mid(split + 1) : texts.Left(split);
        if (!node || IsComponent(node))
            return state;
        // A point can go only while its parent has more than two children: with three the command
        // is enabled, with two it is not. A group below another can be deleted even when empty, a
        // top-level one only when it has something to clear.
        if (auto* point = dynamic_cast<CXyPlotPoint*>(node))
            state.enabled = point->GetParent() && point->GetParent()->GetChildCount() > 2;
        else if (auto* group = dynamic_cast<CObjManGroup*>(node))
            state.enabled = group->GetParent() || group->GetChildCount() > 0;
        else
            state.enabled = true;
        return state;
    }
    case kTreeAssembleCommand:
    case kTreeAssembleCaretCommand:
        // The node itself must be ticked and lie below the streamlines group, though Assemble then
        // gathers all ticked nodes and not just this one.
        state.enabled = node && node->HasFlags(CObjManNode::kChecked) &&
                        node->IsDescendantOf(m_doc.GetStreamlines());
        return state;
    case kTreeDisassembleCommand:
    case kTreeDisassembleCaretCommand:
        // The top streamlines group is left out because its members have no parent group to move
        // up to.
        state.enabled =
            dynamic_cast<CObjManGroupStreamtrace*>(node) && node != m_doc.GetStreamlines();
        return state;
    case kTreeRenameCommand:
    case kTreeRenameCaretCommand:
        state.enabled = node && node->HasFlags(CObjManNode::kRenamable);
        return state;
    case kTreePropertiesCommand:
    case kTreePropertiesCaretCommand:
    {
        const auto* lines = dynamic_cast<CObjManGroupStreamtrace*>(node);
        state.enabled = dynamic_cast<CObjManLabel*>(node) || dynamic_cast<CObjManSection*>(node) ||
                        dynamic_cast<CObjManTable*>(node) || IsBoardNode(node) ||
                        dynamic_cast<CObjManStreamtrace*>(node) ||
                        (lines && HoldsStreamline(*lines));
        return state;
    }
    case kTreeNewTableCommand:
        state.enabled = IsComponent(node);
        return state;
    case kTreeStreamlinePatternCommand:
    case kTreeCreateStreamlineCommand:
        state.enabled = m_doc.GetTracingContext() != nullptr;
        return state;
    case kTreeFitObjectCommand:
    case kFitObjectCaret:
        state.enabled = m_doc.GetSceneView() && IsComponent(node);
        return state;
    default:
        break;
    }
    if (id >= kTreeAddToTableFirstCommand && id <= kTreeAddToTableLastCommand)
    {
        // TableAt answers null for an index past the last table, so ids of the range without a
        // table behind them stay disabled.
        state.enabled =
            IsComponent(node) && TableAt(static_cast<int>(id - kTreeAddToTableFirstCommand));
        return state;
    }
    if (id >= kTreeAppearanceFirstCommand && id <= kTreeAppearanceLastCommand)
    {
        // The offset within the range is the appearance value itself, so the order of the ids must
        // follow that of the appearances. The one in use is shown ticked.
        const int mode = static_cast<int>(id - kTreeAppearanceFirstCommand);
        state.enabled = node && node->HasFlags(CObjManNode::kHasAppearance);
        if (mode == CObjManNode::kVariableColour && node &&
            (node->GetImageIndex() == kCoolingDeviceIcon || node->GetImageIndex() == kRackIcon))
            state.enabled = false;
        state.checked = node && static_cast<int>(node->GetAppearance()) == mode;
    }
    return state;
}

// Gives null for a missing group, an index out of range or a child of another type. RunCommand
// dereferences the result without a test, resting on GetCommandState having asked the same
// question just before.
CObjManTable* CObjectsManagerView::TableAt(int index) const
{
    const CObjManGroup* tables = m_doc.GetTables();
    if (!tables || index < 0 || index >= tables->GetChildCount())
        return nullptr;
    return dynamic_cast<CObjManTable*>(tables->GetChild(index));
}

bool CObjectsManagerView::RunCommand(UINT id)
{
    // The cases below rely on this check: fitting, for example, calls the scene view without
    // testing it, as the state is enabled only when there is one.
    if (!GetCommandState(id).enabled)
        return false;
    CObjManNode* node = CommandNode(id);
    switch (id)
    {
    case kTreeToggleTickCommand:
    {
        if (!node)
            return false;
        // A tick belongs to the tree alone, so no hint is sent and only this item is refreshed.
        TUpdating updating(*this);
        node->ToggleFlags(CObjManNode::kChecked);
        if (HTREEITEM item = FindItem(node))
            UpdateItem(item, node, false);
        return true;
    }
    case kTreeHideCommand:
        // No item is updated here, in contrast to the tick above; the call goes to the document
        // and its answer is returned.
        return m_doc.ToggleObjectHidden(node);
    case kTreeDeleteCommand:
    case kTreeDeleteCaretCommand:
        return DeleteNode(node);
    case kTreeAssembleCommand:
    case kTreeAssembleCaretCommand:
        return Assemble();
    case kTreeDisassembleCommand:
    case kTreeDisassembleCaretCommand:
        return Disassemble(node);
    case kTreeRenameCommand:
    case kTreeRenameCaretCommand:
        if (HTREEITEM item = FindItem(node))
            return EditLabel(item) != FALSE;
        return false;
    case kTreePropertiesCommand:
    case kTreePropertiesCaretCommand:
        if (auto* label = dynamic_cast<CObjManLabel*>(node))
        {
            // The hint goes whether the dialog ended with OK or not.
            (void)EditProperties(*label, this);
            m_doc.NotifyViews(this, CPlot3DDoc::hintLabels);
            return true;
        }
        if (auto* table = dynamic_cast<CObjManTable*>(node))
        {
            (void)m_doc.GetReportWindowPart().EditResultsTable(*table, nullptr);
            return true;
        }
        // A board opens the list of its components.
        if (IsBoardNode(node))
            return m_doc.GetReportWindowPart().OpenPcbComponentsDialog(node, AfxGetMainWnd());
        // Streamlines and sections: the main window's streamline options or section bar.
        PostMainCommand(dynamic_cast<CObjManSection*>(node) ? kSectionBarCommand
                                                            : kStreamlineOptionsCommand);
        return true;
    case kTreeCreateStreamlineCommand:
    {
        // Beside a streamline with its settings, into a streamline group, else into
        // "Streamlines".
        CObjManGroup* group = dynamic_cast<CObjManGroupStreamtrace*>(node);
        const CPlotStreamtrace* source = nullptr;
        if (auto* line = dynamic_cast<CObjManStreamtrace*>(node))
        {
            // A streamline gives both its group and its settings to the new one. For a streamline
            // group only the group is set, and for any other node both stay null.
            group = line->GetParent();
            source = line->GetStreamtrace();
        }
        return m_doc.GetStreamlinePart().CreateStreamline(nullptr, group, source, true, nullptr,
                                                          false) != nullptr;
    }
    case kTreeStreamlinePatternCommand:
    {
        // Without a source: the dialog takes its defaults from the current object.
        CStreamlinePatternDlg dialog(m_doc, m_units ? *m_units : m_doc.GetBuiltInUnits(), nullptr,
                                     this);
        (void)dialog.DoModal();
        return true;
    }
    case kTreeFitObjectCommand:
    case kFitObjectCaret:
        return m_doc.GetSceneView()->FitSceneToNode(node);
    default:
        break;
    }
    if (id == kTreeNewTableCommand)
        return m_doc.GetReportWindowPart().CreateResultsTableFor(node) != nullptr;
    if (id >= kTreeAddToTableFirstCommand && id <= kTreeAddToTableLastCommand)
    {
        (void)m_doc.GetReportWindowPart().EditResultsTable(
            *TableAt(static_cast<int>(id - kTreeAddToTableFirstCommand)), node);
        return true;
    }
    if (id >= kTreeAppearanceFirstCommand && id <= kTreeAppearanceLastCommand)
        return m_doc.SetObjectAppearance(node, static_cast<int>(id - kTreeAppearanceFirstCommand));
    return false;
}

// Picks the document call that fits the node's type. The top groups for probes, mark-ups and
// tables are recognised by their address and not by type, and are emptied rather than removed. Any
// other node gives false with nothing changed.
bool CObjectsManagerView::DeleteNode(CObjManNode* node)
{
    if (auto* section = dynamic_cast<CObjManSection*>(node))
        m_doc.GetSectionPart().DeleteSection(section);
    else if (auto* sections = dynamic_cast<CObjManGroupSection*>(node))
        m_doc.GetSectionPart().DeleteAllSections(sections);
    else if (auto* line = dynamic_cast<CObjManStreamtrace*>(node))
        m_doc.GetStreamlinePart().DeleteStreamline(line);
    else if (auto* lines = dynamic_cast<CObjManGroupStreamtrace*>(node))
        m_doc.GetStreamlinePart().DeleteStreamlineGroup(lines);
    else if (auto* probe = dynamic_cast<CObjManProbe*>(node))
        m_doc.GetSectionPart().DeleteProbe(probe);
    else if (auto* label = dynamic_cast<CObjManLabel*>(node))
        m_doc.DeleteLabel(label);
    else if (auto* table = dynamic_cast<CObjManTable*>(node))
        m_doc.DeleteTable(table);
    else if (auto* point = dynamic_cast<CXyPlotPoint*>(node))
        return m_doc.GetXyPlotPart().DeleteXyPlotPoint(point);
    else if (dynamic_cast<CXyPlotContainer*>(node))
        return m_doc.GetXyPlotPart().DeleteAllXyPlots();
    else if (auto* plot = dynamic_cast<CXyPlot*>(node))
        m_doc.GetXyPlotPart().DeleteXyPlot(plot);
    else if (node == m_doc.GetProbes() || node == m_doc.GetMarkUps() || node == m_doc.GetTables())
        return m_doc.ClearObjectGroup(static_cast<CObjManGroup*>(node));
    else
        return false;
    return true;
}

bool CObjectsManagerView::Assemble()
{
    CObjManGroupStreamtrace* root = m_doc.GetStreamlines();
    if (!root)
        return false;
    // The one group that holds every ticked node.
    CObjManGroup* holder = nullptr;
    bool mixed = false;
    // A list of groups still to search replaces recursion. Groups can be ticked themselves and are
    // searched all the same, so a ticked group with a ticked member counts as two holders and is
    // refused.
    std::vector<CObjManGroup*> pending{root};
    while (!pending.empty())
    {
        CObjManGroup* group = pending.back();
        pending.pop_back();
        for (int i = 0; i < group->GetChildCount(); ++i)
        {
            CObjManNode* child = group->GetChild(i);
            if (child->HasFlags(CObjManNode::kChecked))
            {
                if (holder && holder != group)
                    mixed = true;
                holder = group;
            }
            if (auto* sub = dynamic_cast<CObjManGroup*>(child))
                pending.push_back(sub);
        }
    }
    if (mixed)
    {
        AfxMessageBox(LoadResString(kAssembleRefused), MB_OK);
        return false;
    }
    if (!holder)
        return false;
    // All refusals return before this point, so the begin here is always matched by the end below.
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    auto made = std::make_unique<CObjManGroupStreamtrace>();
    made->ModifyFlags(0, CObjManNode::kCollapsed);
    made->SetName(holder->MakeUniqueChildName("Group", false));
    made->SetDocument(&m_doc);
    // The holder takes ownership of the new group; the returned pointer is kept for filling it.
    auto* group = static_cast<CObjManGroup*>(holder->InsertChild(std::move(made)));
    // The index moves on only past children that stay, because removing one lets the next slide
    // into its place. From ticked A, plain B, ticked C, A goes at 0, B is passed at 0, and C goes
    // at 1. The new group is itself a child of the holder and must be passed over.
    for (int i = 0; i < holder->GetChildCount();)
    {
        CObjManNode* child = holder->GetChild(i);
        if (child == group || !child->HasFlags(CObjManNode::kChecked))
        {
            ++i;
            continue;
        }
        std::unique_ptr<CObjManNode> moved = holder->RemoveChild(child);
        // The tick is cleared on the way, so the next assemble doesn't gather the same nodes
        // again.
        moved->ModifyFlags(CObjManNode::kChecked, 0);
        group->InsertChild(std::move(moved));
    }
    // The items are rebuilt before the new group becomes current, so that it already has an item
    // to select.
    if (HTREEITEM item = FindItem(holder))
        UpdateItem(item, holder, true);
    m_doc.SetCurrentObject(group);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);
    m_doc.EndStateChange();
    return true;
}

// Moves a streamline group's members up into its parent and removes the group. Another kind of
// node, or a group without a parent, gives false with nothing changed.
bool CObjectsManagerView::Disassemble(CObjManNode* node)
{
    auto* group = dynamic_cast<CObjManGroupStreamtrace*>(node);
    CObjManGroup* parent = group ? group->GetParent() : nullptr;
    if (!parent)
        return false;
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    // The parent takes over before the group goes, so that nothing points at it.
    m_doc.SetCurrentObject(parent);
    while (group->GetChildCount() > 0)
        parent->InsertChild(group->RemoveChild(group->GetChild(0)));
    // Must come before the removal, while the group's item can still be found and its parent links
    // walked. It also clears a target that lies below the group, whose item goes with it.
    if (HTREEITEM item = FindItem(group))
        ForgetTarget(item);
    (void)parent->RemoveChild(group);
    // Builds items for the moved members under the parent and deletes the group's item. The group
    // is gone by now, so that item is matched by its stored pointer alone.
    if (HTREEITEM item = FindItem(parent))
        UpdateItem(item, parent, true);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);
    m_doc.EndStateChange();
    return true;
}

} // namespace quenvale
