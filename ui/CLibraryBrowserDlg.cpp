// The library browser's tree, library commands, folders, removal, renaming, finding, keys and
// drops, over the family's adapter.
#include "ui/CLibraryBrowserDlg.h"

#include "ui/ILibraryTreeAdapter.h"
#include "ui/MenuResource.h"

#include "platform/window/CCmdUI.h"
#include "platform/window/CMenu.h"

#include <utility>

IMPLEMENT_DYNAMIC(CLibraryBrowserDlg, CTreeDragDlgBase)

namespace
{
// Each tree item carries the address of its node as item data. NodeAt turns it back, and Drop
// searches for an item by the same value.
DWORD_PTR LibraryBrowserData(const void* node)
{
    return reinterpret_cast<DWORD_PTR>(node);
}
} // namespace

// The adapter parameter is empty once moved from, so m_adapter is set from *m_pAdapter. This needs
// a non-null adapter and m_pAdapter initialised before m_adapter.
CLibraryBrowserDlg::CLibraryBrowserDlg(UINT templateId, CWnd* parent, UINT_PTR dragTimer,
                                       std::unique_ptr<ILibraryTreeAdapter> adapter,
                                       const TBrowserStyle& style, int& libraryCounter,
                                       int& folderCounter)
    : CTreeDragDlgBase(templateId, parent, dragTimer), m_pAdapter(std::move(adapter)),
      m_adapter(*m_pAdapter), m_style(style), m_nLibraryCounter(libraryCounter),
      m_nFolderCounter(folderCounter)
{
}

CLibraryBrowserDlg::~CLibraryBrowserDlg() = default;

// Asks the callback about each entry before the menu opens; id 0 stands for a separator. The menu
// is tracked without TPM_RETURNCMD, so the choice reaches the owner as an ordinary WM_COMMAND.
void CLibraryBrowserDlg::ShowCommandMenu(CWnd& owner, int buttonId, const char* menuPath,
                                         const std::function<bool(UINT)>& enabled)
{
    CRect rect;
    if (CWnd* button = owner.GetDlgItem(buttonId))
        button->GetWindowRect(&rect);
    CMenu menu;
    menu.CreatePopupMenu();
    for (const TMenuResourceItem& entry : ReadMenuResource(menuPath))
    {
        if (entry.id == 0)
        {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        menu.AppendMenu(MF_STRING | (enabled(entry.id) ? MF_ENABLED : MF_GRAYED), entry.id,
                        entry.text.GetString());
    }
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rect.left, rect.bottom, &owner);
}

// ---- Nodes and items -------------------------------------------------------------------------

void* CLibraryBrowserDlg::NodeAt(HTREEITEM item) const
{
    return item ? reinterpret_cast<void*>(m_tree.GetItemData(item)) : nullptr;
}

// Libraries count as folders here because both can hold children. Null is accepted, so the result
// of NodeAt can be passed straight in.
bool CLibraryBrowserDlg::IsFolderKind(const void* node) const
{
    if (!node)
        return false;
    const int kind = m_adapter.KindOf(node);
    return kind == ILibraryTreeAdapter::NODE_FOLDER || kind == ILibraryTreeAdapter::NODE_LIBRARY;
}

bool CLibraryBrowserDlg::IsWritableFolder(const void* node) const
{
    return node && m_adapter.KindOf(node) == ILibraryTreeAdapter::NODE_FOLDER &&
           !m_adapter.IsReadOnly(node);
}

// Climbs to the top item of the tree. The root is written even when its node is no library and the
// result is null, but stays untouched for a null item, so callers preset it.
void* CLibraryBrowserDlg::LibraryNodeOf(HTREEITEM item, HTREEITEM* root) const
{
    if (!item)
        return nullptr;
    HTREEITEM top = item;
    while (const HTREEITEM parent = m_tree.GetParentItem(top))
        top = parent;
    if (root)
        *root = top;
    void* node = NodeAt(top);
    return node && m_adapter.KindOf(node) == ILibraryTreeAdapter::NODE_LIBRARY ? node : nullptr;
}

void* CLibraryBrowserDlg::SelectedLibrary(HTREEITEM* root) const
{
    return LibraryNodeOf(m_tree.GetSelectedItem(), root);
}

// The node itself counts as held. The search walks the adapter's children, not the tree items, so
// it also reaches nodes the tree does not show. The second pointer is only compared.
bool CLibraryBrowserDlg::Holds(const void* node, const void* inside) const
{
    if (node == inside)
        return true;
    if (!IsFolderKind(node))
        return false;
    for (int i = 0; i < m_adapter.ChildCount(node); ++i)
    {
        if (Holds(m_adapter.ChildAt(node, i), inside))
            return true;
    }
    return false;
}

void CLibraryBrowserDlg::FillTree()
{
    // While m_nFill is above zero, OnSelChanged ignores the tree's notifications, so no handler
    // runs on a half-built tree. It is a counter, so guarded sections may nest, and each increment
    // needs its decrement.
    ++m_nFill;
    m_tree.DeleteAllItems();
    for (int i = 0; i < m_adapter.LibraryCount(); ++i)
        (void)AddLibraryToTree(m_adapter.LibraryAt(i));
    --m_nFill;
}

HTREEITEM CLibraryBrowserDlg::AddLibraryToTree(void* library)
{
    return InsertNodeItem(library, TVI_ROOT, TVI_LAST);
}

// Inserts a node with its whole shown subtree by calling itself for the children. The item data
// must be set before the children go in, since each child folder looks up its parent's node to
// decide whether to open.
HTREEITEM CLibraryBrowserDlg::InsertNodeItem(void* node, HTREEITEM parent, HTREEITEM after)
{
    int image = 0;
    int selectedImage = 0;
    m_adapter.ImagesOf(node, image, selectedImage);
    const bool library = m_adapter.KindOf(node) == ILibraryTreeAdapter::NODE_LIBRARY;
    const HTREEITEM item =
        m_tree.InsertItem(m_adapter.LabelOf(node), image, selectedImage, parent, after);
    if (!item)
        return nullptr;
    m_tree.SetItemData(item, LibraryBrowserData(node));
    if (IsFolderKind(node))
    {
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        for (void* child : m_adapter.ShownChildren(node))
            (void)InsertNodeItem(child, item, TVI_LAST);
        // TVI_ROOT is a marker, not an item, so it has no data to ask for.
        const void* parentNode = parent == TVI_ROOT ? nullptr : NodeAt(parent);
        const bool firstFolder = m_style.expandLevels > 1 && parentNode &&
                                 m_adapter.KindOf(parentNode) == ILibraryTreeAdapter::NODE_LIBRARY;
        // Expanding comes after the children are inserted, as an item without children cannot be
        // opened. With expandLevels 1 only libraries open; from 2 up, the folders directly below
        // them open too, and deeper ones stay closed.
        if (library || firstFolder)
            m_tree.Expand(item, TVE_EXPAND);
    }
    return item;
}

// Finds where a new folder goes: the selected folder or library, or the parent of a selected item.
// folderItem returns the matching tree item and counts only when the result is not null.
void* CLibraryBrowserDlg::TargetFolder(HTREEITEM& folderItem) const
{
    folderItem = m_tree.GetSelectedItem();
    void* node = NodeAt(folderItem);
    if (node && m_adapter.KindOf(node) == ILibraryTreeAdapter::NODE_ITEM)
    {
        folderItem = m_tree.GetParentItem(folderItem);
        node = NodeAt(folderItem);
    }
    return IsFolderKind(node) ? node : nullptr;
}

HTREEITEM CLibraryBrowserDlg::LastFolderChild(HTREEITEM folderItem) const
{
    return CTreeDragTracker::LastChildWhere(
        m_tree, folderItem,
        [this](DWORD_PTR data) { return IsFolderKind(reinterpret_cast<void*>(data)); });
}

// Finds the library by climbing the tree from the item, so the item must still be in the tree when
// this is called.
void CLibraryBrowserDlg::SetModified(HTREEITEM item)
{
    if (void* library = LibraryNodeOf(item))
        m_adapter.SetModified(library);
}

void CLibraryBrowserDlg::EnableButton(int id, bool enable)
{
    if (CWnd* button = GetDlgItem(id))
        button->EnableWindow(enable ? TRUE : FALSE);
}

// Runs the selection handler by hand after changes made under m_nFill, whose notifications were
// dropped. Call it only once the counter is back down, or it does nothing.
void CLibraryBrowserDlg::RefreshSelection()
{
    LRESULT result = 0;
    OnSelChanged(nullptr, &result);
}

void CLibraryBrowserDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nFill > 0)
        return;
    OnSelectionChanged();
}

// ---- Library file commands -------------------------------------------------------------------

void CLibraryBrowserDlg::OnUpdateLibraryCommand(CCmdUI* pCmdUI)
{
    const void* library = SelectedLibrary();
    pCmdUI->Enable(library && !m_adapter.IsReadOnly(library) ? TRUE : FALSE);
}

void CLibraryBrowserDlg::OnNewLibrary()
{
    CString name;
    // The counter is raised before use: at 0 the first library gets number 1, and a number stays
    // used even if the adapter returns no library.
    name.Format(m_strLibraryFormat.GetString(), ++m_nLibraryCounter);
    if (void* library = m_adapter.NewLibrary(name))
        m_tree.SelectItem(AddLibraryToTree(library));
}

void CLibraryBrowserDlg::OnOpenLibrary()
{
    if (void* library = m_adapter.OpenLibrary())
        m_tree.SelectItem(AddLibraryToTree(library));
}

void CLibraryBrowserDlg::OnCloseLibrary()
{
    HTREEITEM root = nullptr;
    void* library = SelectedLibrary(&root);
    if (!library || m_adapter.IsReadOnly(library))
        return;
    // Whether the chosen node lies in this library must be found out while its nodes can still be
    // walked. The choice is dropped only after the adapter has closed the library, so a declined
    // close leaves it alone.
    const void* chosen = GetChosenTreeNode();
    const bool chosenHere = chosen && Holds(library, chosen);
    if (!m_adapter.CloseLibrary(library))
        return;
    if (chosenHere)
        ForgetChosenTreeNode();
    // Deleting the item can move the selection while items still carry pointers to nodes of the
    // closed library. The guard keeps the handler away from them, and one refresh follows.
    ++m_nFill;
    m_tree.DeleteItem(root);
    --m_nFill;
    RefreshSelection();
}

void CLibraryBrowserDlg::SaveSelectedLibrary(bool asNew)
{
    HTREEITEM root = nullptr;
    void* library = SelectedLibrary(&root);
    if (!library)
        return;
    BeforeSave();
    m_adapter.SaveLibrary(library, asNew);
    // Saving can change what the library is called, for instance under a new name, so the root's
    // label is read again.
    m_tree.SetItemText(root, m_adapter.LabelOf(library));
}

void CLibraryBrowserDlg::OnSaveLibrary()
{
    SaveSelectedLibrary(false);
}

void CLibraryBrowserDlg::OnSaveLibraryAs()
{
    SaveSelectedLibrary(true);
}

// ---- Folders, removal, clearing --------------------------------------------------------------

void CLibraryBrowserDlg::OnNewFolder()
{
    HTREEITEM folderItem = nullptr;
    void* target = TargetFolder(folderItem);
    if (!target || m_adapter.IsReadOnly(target))
        return;
    CString name;
    // Unlike the library counter, this one is used first and raised only after the adapter has
    // made the folder, so a refusal uses up no number.
    name.Format(m_strFolderFormat.GetString(), m_nFolderCounter);
    void* folder = m_adapter.AddFolder(target, name);
    if (!folder)
        return;
    ++m_nFolderCounter;
    SetModified(folderItem);
    // The new item goes behind the last folder, or first when there is none, which keeps folders
    // above the other items.
    const HTREEITEM last = LastFolderChild(folderItem);
    const HTREEITEM item = InsertNodeItem(folder, folderItem, last ? last : TVI_FIRST);
    m_tree.Expand(folderItem, TVE_EXPAND);
    m_tree.SelectItem(item);
}

void CLibraryBrowserDlg::OnRemove()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    void* node = NodeAt(selected);
    if (!node || m_adapter.IsReadOnly(node))
        return;
    // A library root has no parent folder to be removed from, so removing it means closing it.
    if (m_adapter.KindOf(node) == ILibraryTreeAdapter::NODE_LIBRARY)
    {
        OnCloseLibrary();
        return;
    }
    const HTREEITEM parentItem = m_tree.GetParentItem(selected);
    void* parent = NodeAt(parentItem);
    if (!IsFolderKind(parent))
        return;
    // As in OnCloseLibrary, the subtree is searched before the removal and the choice forgotten
    // only after it succeeded.
    const void* chosen = GetChosenTreeNode();
    const bool chosenHere = chosen && Holds(node, chosen);
    if (!m_adapter.RemoveNode(parent, node))
        return;
    if (chosenHere)
        ForgetChosenTreeNode();
    SetModified(parentItem);
    // The neighbour is looked up while the selected item still exists. The item above comes first,
    // as it cannot lie in the subtree being deleted.
    HTREEITEM next = m_tree.GetPrevVisibleItem(selected);
    if (!next)
        next = m_tree.GetNextVisibleItem(selected);
    ++m_nFill;
    m_tree.SelectItem(next);
    m_tree.DeleteItem(selected);
    --m_nFill;
    RefreshSelection();
}

void CLibraryBrowserDlg::OnClearLibrary()
{
    HTREEITEM root = nullptr;
    void* library = SelectedLibrary(&root);
    if (!library || m_adapter.IsReadOnly(library))
        return;
    // ClearLibrary reports no result here, so the choice is dropped beforehand, while the nodes
    // can still be searched.
    const void* chosen = GetChosenTreeNode();
    if (chosen && Holds(library, chosen))
        ForgetChosenTreeNode();
    ++m_nFill;
    // The root outlives the clearing, so selecting it first leaves no selected item whose node is
    // gone.
    m_tree.SelectItem(root);
    m_adapter.ClearLibrary(library);
    // The first child is fetched anew each time, because the handle of a deleted item can no
    // longer be used to reach its sibling.
    while (const HTREEITEM child = m_tree.GetChildItem(root))
        m_tree.DeleteItem(child);
    --m_nFill;
    RefreshSelection();
}

// ---- Finding and keys ------------------------------------------------------------------------

void CLibraryBrowserDlg::FindFrom(HTREEITEM start)
{
    CString text;
    GetDlgItemText(m_style.findTextId, text);
    // An empty search text never clears the selection, even in the style that deselects when
    // nothing is found.
    if (!CTreeDragTracker::FindFrom(m_tree, start, text) && m_style.deselectWhenNotFound &&
        !text.IsEmpty())
        m_tree.SelectItem(nullptr);
}

void CLibraryBrowserDlg::OnFindTextChanged()
{
    // Starts at the selected item itself, so a match can stay selected while more letters are
    // typed. OnFindNext starts one item further to get past it.
    const HTREEITEM selected = m_tree.GetSelectedItem();
    FindFrom(selected ? selected : m_tree.GetRootItem());
}

void CLibraryBrowserDlg::OnFindNext()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    FindFrom(selected ? CTreeDragTracker::NextTreeItem(m_tree, selected) : m_tree.GetRootItem());
}

// Keys are caught here, before the dialog handling, where Enter in the find box would press the
// default button.
BOOL CLibraryBrowserDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_tree.GetSafeHwnd())
    {
        // F2 is left alone while a label is being edited. Otherwise the tree's F2 is consumed even
        // when the selected node cannot be renamed.
        if (pMsg->hwnd == m_tree.GetSafeHwnd() && !m_tree.GetEditedItem() && pMsg->wParam == VK_F2)
        {
            const HTREEITEM selected = m_tree.GetSelectedItem();
            if (IsWritableFolder(NodeAt(selected)))
                (void)m_tree.EditLabel(selected);
            return TRUE;
        }
        // A findTextId of 0 means this browser has no find box.
        CWnd* find = m_style.findTextId ? GetDlgItem(m_style.findTextId) : nullptr;
        if (find && pMsg->hwnd == find->GetSafeHwnd() &&
            (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_F3))
        {
            OnFindNext();
            return TRUE;
        }
    }
    return CTreeDragDlgBase::PreTranslateMessage(pMsg);
}

// ---- Renaming --------------------------------------------------------------------------------

void CLibraryBrowserDlg::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // For this notification a result of TRUE forbids the edit.
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    // Only folders of a writable library take a new name (library roots show their file).
    *pResult = IsWritableFolder(NodeAt(info->item.hItem)) ? FALSE : TRUE;
}

void CLibraryBrowserDlg::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    *pResult = FALSE;
    void* node = NodeAt(info->item.hItem);
    // A null text means the edit was cancelled. The result stays FALSE, which makes the tree keep
    // the old label; TRUE is returned only after the node itself has its new name.
    if (!info->item.pszText || !IsWritableFolder(node))
        return;
    const CString text(info->item.pszText);
    const void* parent = NodeAt(m_tree.GetParentItem(info->item.hItem));
    if (!m_adapter.AcceptFolderName(node, IsFolderKind(parent) ? parent : nullptr, text, this))
        return;
    m_adapter.SetNameOf(node, text);
    SetModified(info->item.hItem);
    *pResult = TRUE;
}

// ---- Drag and drop ---------------------------------------------------------------------------

bool CLibraryBrowserDlg::CanDropInto(HTREEITEM folder) const
{
    // Checks only that there is a writable node; Drop itself makes sure that the destination is a
    // folder or library.
    const void* node = NodeAt(folder);
    return node && !m_adapter.IsReadOnly(node);
}

void CLibraryBrowserDlg::Drop(CPoint dialogPoint, bool control)
{
    const HTREEITEM target = m_drag.ItemAt(dialogPoint);
    if (!target)
        return;
    if (m_style.markDropTarget)
        m_tree.SelectDropTarget(target);
    void* targetNode = NodeAt(target);
    const HTREEITEM parentOfTarget = m_tree.GetParentItem(target);
    // The node lands beside the target, in the target's parent. Dropping on folder F of library L
    // puts it into L, not into F; only a root is its own destination.
    const HTREEITEM destItem = parentOfTarget ? parentOfTarget : target;
    void* dest = NodeAt(destItem);
    const HTREEITEM dragItem = m_drag.GetDragItem();
    const HTREEITEM dragParent = m_drag.GetDragParent();
    void* dragged = NodeAt(dragItem);
    void* source = NodeAt(dragParent);
    if (!IsFolderKind(dest) || m_adapter.IsReadOnly(dest) || !dragged || !IsFolderKind(source))
    {
        m_drag.Refuse();
        return;
    }
    const bool fixed = m_adapter.IsReadOnly(dragged) || m_adapter.IsReadOnly(source);
    // Ctrl moves; a node of a read-only library cannot leave it: the family copies it instead
    // or refuses.
    const bool move = control && !(m_style.copyOutOfReadOnly && fixed);
    if (move)
    {
        // A move never lands on the node itself and never goes into the node's own subtree.
        bool intoItself = target == dragItem;
        // Climbs from the destination to the root looking for the dragged item. With A holding B
        // and B holding C, moving A onto C starts at B, reaches A and is refused. Copies skip this
        // test.
        for (HTREEITEM at = destItem; at && !intoItself; at = m_tree.GetParentItem(at))
            intoItself = at == dragItem;
        if (fixed || intoItself)
        {
            m_drag.Refuse();
            return;
        }
    }
    // Names the sibling the node was dropped on. For a drop on a root there is none, and the
    // destination itself is passed.
    void* after = targetNode == dest ? dest : targetNode;
    void* node = m_adapter.DropNode(source, dest, dragged, after, move, this);
    if (!node)
    {
        m_drag.Refuse();
        return;
    }
    // A move changes both ends, which may be in different libraries; a copy changes only the
    // destination.
    if (move)
        SetModified(dragParent);
    SetModified(destItem);

    ++m_nFill;
    // A moved node gets a new item with a new subtree below, so the old item goes first. Its
    // handle is then dead, and the drag tracker has to let go of it.
    if (move)
        m_tree.DeleteItem(dragItem);
    m_drag.ForgetSource();
    // The tree item goes where the node went: after the item of the nearest node before it.
    HTREEITEM insertAfter = TVI_FIRST;
    // Nodes the tree does not show have no item, so the search goes back until one has. For a node
    // at index 3 with node 2 hidden, the new item follows that of node 1; if none is found it goes
    // first.
    for (int i = m_adapter.IndexOf(dest, node) - 1; i >= 0 && insertAfter == TVI_FIRST; --i)
    {
        if (const HTREEITEM child = CTreeDragTracker::ChildWithData(
                m_tree, destItem, LibraryBrowserData(m_adapter.ChildAt(dest, i))))
            insertAfter = child;
    }
    const HTREEITEM item = InsertNodeItem(node, destItem, insertAfter);
    if (m_style.markDropTarget)
        m_tree.SelectDropTarget(nullptr);
    --m_nFill;
    // Selecting after the guard has ended lets the selection handler run once, for the finished
    // tree.
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}
