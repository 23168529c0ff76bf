// The data-centre library dialog: the tree of open libraries, the library file commands, new
// folders and items, renaming, removing, finding, the equipment dialogs and drag and drop.
#include "dialogs/datacenter/CDCLibDlg.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CDCManager.h"
#include "objects/datacenter/CDCNameChecker.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CTile.h"

#include "ui/CTestEnableCmdUI.h"
#include "ui/MenuResource.h"
#include "ui/ResourceBitmaps.h"

#include "model/IEditingDialogs.h"
#include "model/library/LibraryNodeDrop.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CMenu.h"

namespace
{
constexpr int kFolderImage = 1;
constexpr int kOpenFolderImage = 2;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr UINT kBadNameText = 5394;
constexpr const char* kLibraryMenuPath = "sorvik/menus/5355-dc-library-file.json";
constexpr const char* kNewItemMenuPath = "sorvik/menus/5364-dc-new-item.json";
/// The icon buttons and their pictures.
constexpr int kIconButtons[6] = {CDCLibDlg::IDC_NEW_FOLDER,  CDCLibDlg::IDC_NEW_ITEM,
                                 CDCLibDlg::IDC_REMOVE,      CDCLibDlg::IDC_REMOVE_ALL,
                                 CDCLibDlg::IDC_FIND_NEXT,   CDCLibDlg::IDC_ITEM_PROPERTIES};

/// The numbers of new libraries and new folders, for the program's run.
int g_newLibraryCounter = 0;
int g_newFolderCounter = 1;

DWORD_PTR ToData(const CDCLibNode* node)
{
    return reinterpret_cast<DWORD_PTR>(node);
}

bool IsFolderKind(const CDCLibNode* node)
{
    return node && (node->GetKind() == LIB_NODE_FOLDER || node->GetKind() == LIB_NODE_LIBRARY);
}

/// Whether `node` is `inside` or lies below it.
bool Holds(const CDCLibNode& node, const CDCLibNode* inside)
{
    if (&node == inside)
        return true;
    if (!IsFolderKind(&node))
        return false;
    const auto& folder = static_cast<const CDCLibDir&>(node);
    for (int i = 0; i < folder.GetChildCount(); ++i)
    {
        if (Holds(*folder.GetChild(i), inside))
            return true;
    }
    return false;
}

/// A new object of the New Item command's kind with its defaults; null for another command.
CCoolMdl* NewEquipment(UINT id)
{
    switch (id)
    {
    case ID_DCLIB_NEW_CRAC:
        return new CCRAC;
    case ID_DCLIB_NEW_COOLING_DEVICE:
        return new CCoolDevice;
    case ID_DCLIB_NEW_RACK:
        return new CRack;
    case ID_DCLIB_NEW_TILE:
        return new CTile;
    default:
        return nullptr;
    }
}
} // namespace

IMPLEMENT_DYNAMIC(CDCLibDlg, CTreeDragDlgBase)

BEGIN_MESSAGE_MAP(CDCLibDlg, CTreeDragDlgBase)
    ON_BN_CLICKED(CDCLibDlg::IDC_LIBRARY_FILE, OnLibraryFileMenu)
    ON_BN_CLICKED(CDCLibDlg::IDC_NEW_FOLDER, OnNewFolder)
    ON_BN_CLICKED(CDCLibDlg::IDC_NEW_ITEM, OnNewItemMenu)
    ON_BN_CLICKED(CDCLibDlg::IDC_ITEM_PROPERTIES, OnItemProperties)
    ON_BN_CLICKED(CDCLibDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CDCLibDlg::IDC_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(CDCLibDlg::IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(CDCLibDlg::IDC_SELECT, OnSelect)
    ON_EN_CHANGE(CDCLibDlg::IDC_FIND_TEXT, OnFindTextChanged)
    ON_COMMAND(ID_DCLIB_NEW_LIBRARY, OnNewLibrary)
    ON_COMMAND(ID_DCLIB_OPEN_LIBRARY, OnOpenLibrary)
    ON_COMMAND(ID_DCLIB_CLOSE_LIBRARY, OnCloseLibrary)
    ON_COMMAND(ID_DCLIB_SAVE_LIBRARY, OnSaveLibrary)
    ON_COMMAND(ID_DCLIB_SAVE_LIBRARY_AS, OnSaveLibraryAs)
    ON_COMMAND_RANGE(ID_DCLIB_NEW_CRAC, ID_DCLIB_NEW_TILE, OnNewItem)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DCLIB_CLOSE_LIBRARY, ID_DCLIB_SAVE_LIBRARY_AS,
                               OnUpdateLibraryCommand)
    ON_NOTIFY(TVN_SELCHANGED, CDCLibDlg::IDC_TREE, OnSelChanged)
    ON_NOTIFY(TVN_BEGINLABELEDIT, CDCLibDlg::IDC_TREE, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, CDCLibDlg::IDC_TREE, OnEndLabelEdit)
    ON_NOTIFY(NM_DBLCLK, CDCLibDlg::IDC_TREE, OnTreeDoubleClick)
    ON_NOTIFY(TVN_BEGINDRAG, CDCLibDlg::IDC_TREE, OnBeginDrag)
END_MESSAGE_MAP()

void CDCLibDlg::NodeImages(const CDCLibNode& node, int& image, int& selectedImage)
{
    if (IsFolderKind(&node))
    {
        image = kFolderImage;
        selectedImage = kOpenFolderImage;
        return;
    }
    const int type =
        node.GetKind() == LIB_NODE_ITEM ? static_cast<const CDCLibItem&>(node).GetEquipmentType() : -1;
    image = type >= 0 && type < 4 ? 3 + 2 * type : 0;
    selectedImage = image + 1;
}

CDCLibDlg::CDCLibDlg(CDCManager& manager, CWnd* parent, bool selectMode, IModelDocument* document)
    : CTreeDragDlgBase(IDD, parent, kDragTimer), m_manager(manager), m_pDocument(document),
      m_bSelectMode(selectMode)
{
}

bool CDCLibDlg::CanDropInto(HTREEITEM folder) const
{
    const CDCLibNode* node = NodeOf(folder);
    return node && !node->ReadOnly;
}

CDCLibDlg::~CDCLibDlg() = default;

CCoolMdl* CDCLibDlg::GetChosenItem() const
{
    return m_pChosen ? m_pChosen->GetObject() : nullptr;
}

CDCLibNode* CDCLibDlg::NodeOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<CDCLibNode*>(m_tree.GetItemData(item)) : nullptr;
}

CDCLib* CDCLibDlg::LibraryOf(HTREEITEM item, HTREEITEM* root) const
{
    if (!item)
        return nullptr;
    HTREEITEM top = item;
    while (const HTREEITEM parent = m_tree.GetParentItem(top))
        top = parent;
    if (root)
        *root = top;
    CDCLibNode* node = NodeOf(top);
    return node && node->GetKind() == LIB_NODE_LIBRARY ? static_cast<CDCLib*>(node) : nullptr;
}

// ---- Start -----------------------------------------------------------------------------------

BOOL CDCLibDlg::OnInitDialog()
{
    m_strLibraryFormat = LoadResStringOr(kNewNameFormat, "User Library %d");
    m_strFolderFormat = m_strLibraryFormat;
    for (std::size_t i = 0; i < m_iconButtons.size(); ++i)
    {
        FooButton& button = m_iconButtons[i];
        if (!button.SubclassDlgItem(kIconButtons[i], this))
            continue;
        button.SetType(FooButton::kPush);
        button.SetBitmap(CDCLibDlg::kFirstIconBitmap + static_cast<UINT>(i));
        button.SetTextStyle(FooButton::kNoText);
    }
    (void)m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.SetIndent(kTreeIndent);
    m_images.Create(kImageWidth, kImageWidth, ILC_COLOR32 | ILC_MASK, 11, 0);
    (void)AddResourceStripImages(m_images, kImageStrip, kImageWidth, kMagenta);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    CTreeDragDlgBase::OnInitDialog();
    if (CWnd* select = GetDlgItem(IDC_SELECT))
        select->ShowWindow(m_bSelectMode ? SW_SHOW : SW_HIDE);

    ++m_nFill;
    m_tree.DeleteAllItems();
    for (int i = 0; i < m_manager.GetLibraryCount(); ++i)
        (void)AddLibraryToTree(*m_manager.GetLibrary(i));
    --m_nFill;
    LRESULT result = 0;
    OnSelChanged(nullptr, &result);
    m_tree.SetFocus();
    return FALSE;
}

HTREEITEM CDCLibDlg::InsertNodeItem(CDCLibNode& node, HTREEITEM parent, HTREEITEM after)
{
    int image = 0;
    int selectedImage = 0;
    NodeImages(node, image, selectedImage);
    const bool library = node.GetKind() == LIB_NODE_LIBRARY;
    const CString label = library ? static_cast<CDCLib&>(node).GetTitle() : node.GetName();
    const HTREEITEM item = m_tree.InsertItem(label, image, selectedImage, parent, after);
    if (!item)
        return nullptr;
    m_tree.SetItemData(item, ToData(&node));
    if (IsFolderKind(&node))
    {
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        AddFolderChildren(static_cast<CDCLibDir&>(node), item);
        const CDCLibNode* parentNode = parent == TVI_ROOT ? nullptr : NodeOf(parent);
        if (library || (parentNode && parentNode->GetKind() == LIB_NODE_LIBRARY))
            m_tree.Expand(item, TVE_EXPAND);
    }
    return item;
}

HTREEITEM CDCLibDlg::AddLibraryToTree(CDCLib& library)
{
    return InsertNodeItem(library, TVI_ROOT, TVI_LAST);
}

void CDCLibDlg::AddFolderChildren(const CDCLibDir& folder, HTREEITEM parent)
{
    for (int i = 0; i < folder.GetFolderCount(); ++i)
    {
        CDCLibDir* sub = folder.GetFolder(i);
        if (m_nTypeFilter >= 0 && sub->CountItemsOfType(m_nTypeFilter) == 0)
            continue;
        (void)InsertNodeItem(*sub, parent, TVI_LAST);
    }
    for (int i = 0; i < folder.GetItemCount(); ++i)
    {
        CDCLibItem* item = folder.GetEquipment(i);
        if (m_nTypeFilter >= 0 && item->GetEquipmentType() != m_nTypeFilter)
            continue;
        (void)InsertNodeItem(*item, parent, TVI_LAST);
    }
}

// ---- Selection and buttons -------------------------------------------------------------------

void CDCLibDlg::EnableButton(int id, bool enable)
{
    if (CWnd* button = GetDlgItem(id))
        button->EnableWindow(enable ? TRUE : FALSE);
}

void CDCLibDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nFill > 0)
        return;
    const CDCLibNode* node = NodeOf(m_tree.GetSelectedItem());
    if (!node)
    {
        m_pChosen = nullptr;
        for (int id : {IDC_ITEM_PROPERTIES, IDC_NEW_FOLDER, IDC_NEW_ITEM, IDC_REMOVE, IDC_REMOVE_ALL})
            EnableButton(id, false);
        return;
    }
    const bool item = node->GetKind() == LIB_NODE_ITEM;
    if (item)
        m_pChosen = static_cast<CDCLibItem*>(const_cast<CDCLibNode*>(node));
    EnableButton(IDC_ITEM_PROPERTIES, item && !m_bSelectMode);
    const bool writable = node->ReadOnly == 0;
    for (int id : {IDC_NEW_FOLDER, IDC_NEW_ITEM, IDC_REMOVE, IDC_REMOVE_ALL})
        EnableButton(id, writable);
}

CString CDCLibDlg::GetSelectedLibraryPath(HTREEITEM* root) const
{
    const CDCLib* library = LibraryOf(m_tree.GetSelectedItem(), root);
    return library ? library->GetName() : CString();
}

CDCLibDir* CDCLibDlg::TargetFolder(HTREEITEM& folderItem) const
{
    folderItem = m_tree.GetSelectedItem();
    CDCLibNode* node = NodeOf(folderItem);
    if (node && node->GetKind() == LIB_NODE_ITEM)
    {
        folderItem = m_tree.GetParentItem(folderItem);
        node = NodeOf(folderItem);
    }
    return IsFolderKind(node) ? static_cast<CDCLibDir*>(node) : nullptr;
}

HTREEITEM CDCLibDlg::LastFolderChild(HTREEITEM folderItem) const
{
    return CTreeDragTracker::LastChildWhere(
        m_tree, folderItem,
        [](DWORD_PTR data) { return IsFolderKind(reinterpret_cast<const CDCLibNode*>(data)); });
}

void CDCLibDlg::SetModified(HTREEITEM item)
{
    if (CDCLib* library = LibraryOf(item))
        library->Modified = 1;
}

void CDCLibDlg::ShowMenu(int buttonId, UINT menuId)
{
    CRect rect;
    if (CWnd* button = GetDlgItem(buttonId))
        button->GetWindowRect(&rect);
    CMenu menu;
    menu.CreatePopupMenu();
    for (const TMenuResourceItem& entry :
         ReadMenuResource(menuId == kLibraryMenu ? kLibraryMenuPath : kNewItemMenuPath))
    {
        if (entry.id == 0)
        {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        const bool enabled = CTestEnableCmdUI::IsMenuItemEnabled(*this, entry.id) != FALSE;
        menu.AppendMenu(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), entry.id,
                        entry.text.GetString());
    }
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rect.left, rect.bottom, this);
}

void CDCLibDlg::OnLibraryFileMenu()
{
    ShowMenu(IDC_LIBRARY_FILE, kLibraryMenu);
}

void CDCLibDlg::OnNewItemMenu()
{
    ShowMenu(IDC_NEW_ITEM, kNewItemMenu);
}

// ---- Library file commands -------------------------------------------------------------------

void CDCLibDlg::OnUpdateLibraryCommand(CCmdUI* pCmdUI)
{
    const CDCLib* library = m_manager.FindLibrary(GetSelectedLibraryPath());
    pCmdUI->Enable(library && !library->ReadOnly ? TRUE : FALSE);
}

void CDCLibDlg::OnNewLibrary()
{
    CString name;
    name.Format(m_strLibraryFormat.GetString(), ++g_newLibraryCounter);
    if (CDCLib* library = m_manager.NewLibrary(name))
    {
        const HTREEITEM item = AddLibraryToTree(*library);
        m_tree.SelectItem(item);
    }
}

void CDCLibDlg::OnOpenLibrary()
{
    if (CDCLib* library = m_manager.OpenLibrary())
    {
        const HTREEITEM item = AddLibraryToTree(*library);
        m_tree.SelectItem(item);
    }
}

void CDCLibDlg::OnCloseLibrary()
{
    HTREEITEM root = nullptr;
    const CString path = GetSelectedLibraryPath(&root);
    const CDCLib* library = m_manager.FindLibrary(path);
    if (!library || library->ReadOnly)
        return;
    const bool chosenHere = m_pChosen && Holds(*library, m_pChosen);
    if (!m_manager.CloseLibraryWithQuery(path))
        return;
    if (chosenHere)
        m_pChosen = nullptr;
    ++m_nFill;
    m_tree.DeleteItem(root);
    --m_nFill;
    LRESULT result = 0;
    OnSelChanged(nullptr, &result);
}

void CDCLibDlg::OnSaveLibrary()
{
    HTREEITEM root = nullptr;
    const CString path = GetSelectedLibraryPath(&root);
    (void)m_manager.SaveLibrary(path);
    if (CDCLib* library = LibraryOf(root))
        m_tree.SetItemText(root, library->GetTitle());
}

void CDCLibDlg::OnSaveLibraryAs()
{
    HTREEITEM root = nullptr;
    const CString path = GetSelectedLibraryPath(&root);
    (void)m_manager.SaveLibraryAs(path);
    if (CDCLib* library = LibraryOf(root))
        m_tree.SetItemText(root, library->GetTitle());
}

// ---- Folders and items -----------------------------------------------------------------------

void CDCLibDlg::OnNewFolder()
{
    HTREEITEM folderItem = nullptr;
    CDCLibDir* target = TargetFolder(folderItem);
    if (!target || target->ReadOnly)
        return;
    CString name;
    name.Format(m_strFolderFormat.GetString(), g_newFolderCounter);
    CDCLibDir* folder = target->AddFolder(name);
    if (!folder)
        return;
    ++g_newFolderCounter;
    SetModified(folderItem);
    const HTREEITEM last = LastFolderChild(folderItem);
    const HTREEITEM item = InsertNodeItem(*folder, folderItem, last ? last : TVI_FIRST);
    m_tree.Expand(folderItem, TVE_EXPAND);
    m_tree.SelectItem(item);
}

void CDCLibDlg::OnNewItem(UINT id)
{
    HTREEITEM folderItem = nullptr;
    CDCLibDir* target = TargetFolder(folderItem);
    if (!target || target->ReadOnly)
        return;
    const CDCNameChecker checker(target);
    CString name;
    if (TRegistry<IEditingDialogs>::Get().ResolveName(checker, "New Item", name, this) == 0)
        return;
    CCoolMdl* object = NewEquipment(id);
    if (!object)
        return;
    object->SetName(name);
    CDCLibItem* item = target->AddEquipment(object);
    if (!item)
        return;
    SetModified(folderItem);
    const HTREEITEM treeItem = InsertNodeItem(*item, folderItem, TVI_LAST);
    m_tree.Expand(folderItem, TVE_EXPAND);
    m_tree.SelectItem(treeItem);
}

void CDCLibDlg::OnItemProperties()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CDCLibNode* node = NodeOf(selected);
    if (!node || node->GetKind() != LIB_NODE_ITEM)
        return;
    CCoolMdl* object = static_cast<CDCLibItem*>(node)->GetObject();
    const CDCLib* library = LibraryOf(selected);
    if (!object || !library)
        return;
    // The Standard Library's units are shown, never changed.
    const bool libraryView =
        library->ReadOnly || node->ReadOnly || library->GetName().CompareNoCase("Standard Library") == 0;
    if (!object->EditPropertiesModal(m_pDocument, this, libraryView) || libraryView)
        return;
    SetModified(selected);
    m_tree.SetItemText(selected, node->GetName());
}

void CDCLibDlg::OnRemove()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CDCLibNode* node = NodeOf(selected);
    if (!node || node->ReadOnly)
        return;
    if (node->GetKind() == LIB_NODE_LIBRARY)
    {
        OnCloseLibrary();
        return;
    }
    const HTREEITEM parentItem = m_tree.GetParentItem(selected);
    CDCLibNode* parent = NodeOf(parentItem);
    if (!IsFolderKind(parent))
        return;
    const bool chosenHere = m_pChosen && Holds(*node, m_pChosen);
    if (!static_cast<CDCLibDir*>(parent)->RemoveNode(node, 0))
        return;
    if (chosenHere)
        m_pChosen = nullptr;
    SetModified(parentItem);
    HTREEITEM next = m_tree.GetPrevVisibleItem(selected);
    if (!next)
        next = m_tree.GetNextVisibleItem(selected);
    ++m_nFill;
    m_tree.SelectItem(next);
    m_tree.DeleteItem(selected);
    --m_nFill;
    LRESULT result = 0;
    OnSelChanged(nullptr, &result);
}

void CDCLibDlg::OnRemoveAll()
{
    HTREEITEM root = nullptr;
    CDCLib* library = m_manager.FindLibrary(GetSelectedLibraryPath(&root));
    if (!library || library->ReadOnly)
        return;
    if (m_pChosen && Holds(*library, m_pChosen))
        m_pChosen = nullptr;
    ++m_nFill;
    m_tree.SelectItem(root);
    library->Clear();
    while (const HTREEITEM child = m_tree.GetChildItem(root))
        m_tree.DeleteItem(child);
    --m_nFill;
    LRESULT result = 0;
    OnSelChanged(nullptr, &result);
}

// ---- Finding ---------------------------------------------------------------------------------

void CDCLibDlg::FindFrom(HTREEITEM start)
{
    CString text;
    GetDlgItemText(IDC_FIND_TEXT, text);
    (void)CTreeDragTracker::FindFrom(m_tree, start, text);
}

void CDCLibDlg::OnFindTextChanged()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    FindFrom(selected ? selected : m_tree.GetRootItem());
}

void CDCLibDlg::OnFindNext()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    FindFrom(selected ? CTreeDragTracker::NextTreeItem(m_tree, selected) : m_tree.GetRootItem());
}

// ---- Keys, double clicks, ending -------------------------------------------------------------

BOOL CDCLibDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_tree.GetSafeHwnd())
    {
        if (pMsg->hwnd == m_tree.GetSafeHwnd() && !m_tree.GetEditedItem())
        {
            if (pMsg->wParam == VK_DELETE)
            {
                OnRemove();
                return TRUE;
            }
            if (pMsg->wParam == VK_F2)
            {
                const HTREEITEM selected = m_tree.GetSelectedItem();
                const CDCLibNode* node = NodeOf(selected);
                if (node && node->GetKind() == LIB_NODE_FOLDER && !node->ReadOnly)
                    (void)m_tree.EditLabel(selected);
                return TRUE;
            }
        }
        CWnd* find = GetDlgItem(IDC_FIND_TEXT);
        if (find && pMsg->hwnd == find->GetSafeHwnd() &&
            (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_F3))
        {
            OnFindNext();
            return TRUE;
        }
    }
    return CTreeDragDlgBase::PreTranslateMessage(pMsg);
}

void CDCLibDlg::OnTreeDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bSelectMode)
        EndDialog(IDOK);
    else
        OnItemProperties();
}

void CDCLibDlg::OnSelect()
{
    EndDialog(IDOK);
}

void CDCLibDlg::OnOK()
{
    // Enter finds or selects through its own keys; the dialog ends by its buttons alone.
}

// ---- Renaming --------------------------------------------------------------------------------

void CDCLibDlg::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    const CDCLibNode* node = NodeOf(info->item.hItem);
    // Only folders of a writable library take a new name (library roots show their file).
    *pResult = node && node->GetKind() == LIB_NODE_FOLDER && !node->ReadOnly ? FALSE : TRUE;
}

void CDCLibDlg::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    *pResult = FALSE;
    CDCLibNode* node = NodeOf(info->item.hItem);
    if (!info->item.pszText || !node || node->GetKind() != LIB_NODE_FOLDER || node->ReadOnly)
        return;
    const CString text(info->item.pszText);
    if (text == node->GetName())
        return;
    const CDCLibNode* parent = NodeOf(m_tree.GetParentItem(info->item.hItem));
    const CDCNameChecker checker(IsFolderKind(parent) ? static_cast<const CDCLibDir*>(parent)
                                                      : nullptr,
                                 node);
    if (!checker.IsValid(text.GetString()) || !checker.IsUnique(text.GetString()))
    {
        CString message;
        message.Format(LoadResStringOr(kBadNameText, "The name '%s' cannot be used here.")
                           .GetString(),
                       text.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
        return;
    }
    node->SetName(text);
    SetModified(info->item.hItem);
    *pResult = TRUE;
}

// ---- Drag and drop ---------------------------------------------------------------------------

void CDCLibDlg::Drop(CPoint dialogPoint, bool move)
{
    const HTREEITEM target = m_drag.ItemAt(dialogPoint);
    if (!target)
        return;
    m_tree.SelectDropTarget(target);
    CDCLibNode* targetNode = NodeOf(target);
    const HTREEITEM parentOfTarget = m_tree.GetParentItem(target);
    const HTREEITEM destItem = parentOfTarget ? parentOfTarget : target;
    CDCLibNode* destNode = NodeOf(destItem);
    const HTREEITEM dragItem = m_drag.GetDragItem();
    const HTREEITEM dragParent = m_drag.GetDragParent();
    CDCLibNode* dragged = NodeOf(dragItem);
    CDCLibNode* sourceNode = NodeOf(dragParent);
    if (!IsFolderKind(destNode) || destNode->ReadOnly || !dragged || !IsFolderKind(sourceNode))
    {
        m_drag.Refuse();
        return;
    }
    auto* dest = static_cast<CDCLibDir*>(destNode);
    auto* source = static_cast<CDCLibDir*>(sourceNode);
    if (move)
    {
        // A move never leaves a read-only library, never lands on the node itself and never
        // goes into the node's own subtree.
        bool intoItself = target == dragItem;
        for (HTREEITEM at = destItem; at && !intoItself; at = m_tree.GetParentItem(at))
            intoItself = at == dragItem;
        if (dragged->ReadOnly || source->ReadOnly || intoItself)
        {
            m_drag.Refuse();
            return;
        }
    }
    const CDCNameChecker checker(dest, move ? dragged : nullptr);
    CDCLibNode* after = targetNode == dest ? static_cast<CDCLibNode*>(dest) : targetNode;
    CDCLibNode* node = DropLibraryNode(*source, *dest, *dragged, after, move, checker, this);
    if (!node)
    {
        m_drag.Refuse();
        return;
    }
    if (move)
        SetModified(dragParent);
    SetModified(destItem);

    ++m_nFill;
    if (move)
        m_tree.DeleteItem(dragItem);
    m_drag.ForgetSource();
    // The tree item goes where the node went: after the item of the nearest node before it.
    HTREEITEM insertAfter = TVI_FIRST;
    for (int i = dest->IndexOf(node) - 1; i >= 0 && insertAfter == TVI_FIRST; --i)
    {
        if (const HTREEITEM child =
                CTreeDragTracker::ChildWithData(m_tree, destItem, ToData(dest->GetChild(i))))
            insertAfter = child;
    }
    const HTREEITEM item = InsertNodeItem(*node, destItem, insertAfter);
    m_tree.SelectDropTarget(nullptr);
    --m_nFill;
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}

