// The IC packages library browser: the tree of open libraries, the library file commands, new
// folders and packages, renaming, deleting, finding, the package panels and drag and drop.
#include "dialogs/packages/CChipsLibDlg.h"

#include "dialogs/packages/CChipObjPropsDlg.h"
#include "dialogs/packages/CChipPropsTabs.h"
#include "dialogs/packages/CChipPropsTabs_Bga.h"
#include "dialogs/packages/CChipPropsTabs_DEL.h"
#include "dialogs/packages/CChipPropsTabs_Dip.h"
#include "dialogs/packages/CChipPropsTabs_Qfp.h"
#include "dialogs/packages/CChipPropsTabs_Res.h"
#include "dialogs/packages/CChipPropsTabs_TO2.h"
#include "ui/CTestEnableCmdUI.h"
#include "ui/MenuResource.h"
#include "ui/ResourceBitmaps.h"

#include "objects/packages/CChipNameChecker.h"
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout.h"
#include "objects/packages/CChipsManager.h"
#include "objects/packages/PackageParts.h"

#include "model/IEditingDialogs.h"
#include "model/library/LibraryNodeDrop.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/window/CMenu.h"

namespace
{
constexpr int kFolderImage = 1;
constexpr int kOpenFolderImage = 2;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr const char* kLibraryMenuPath = "sorvik/menus/4907-ic-packages-library-file.json";
/// The tool buttons with their tips (the tip's string has the button's id), in the order of
/// their faces.
struct TToolButton
{
    int id;
    const char* tip;
};
constexpr TToolButton kToolButtons[5] = {
    {CChipsLibDlg::IDC_NEW_FOLDER, "Create new folder"},
    {CChipsLibDlg::IDC_NEW_PACKAGE, "Add new IC Package"},
    {CChipsLibDlg::IDC_REMOVE, "Delete IC Package or folder"},
    {CChipsLibDlg::IDC_CLEAR, "Clear current library"},
    {CChipsLibDlg::IDC_FIND_NEXT, "Find next"},
};
constexpr unsigned int kFindTip = CChipsLibDlg::IDC_FIND_TEXT;
/// The type names of the combo, in panel order.
constexpr unsigned int kPanelNames[CChipsLibDlg::kPanelCount] = {4922, 4914, 4915, 4921, 5046, 4907};
constexpr int kPanelOfType[CChipsLibDlg::kPanelCount] = {0, 5, 1, 2, 3, 4};
constexpr int kTypeOfPanel[CChipsLibDlg::kPanelCount] = {0, 2, 3, 4, 5, 1};

/// The numbers of new libraries and new folders, for the program's run.
int g_newLibraryCounter = 0;
int g_newFolderCounter = 1;

DWORD_PTR ToData(const CChipsBrowserNode* node)
{
    return reinterpret_cast<DWORD_PTR>(node);
}

bool IsFolderKind(const CChipsBrowserNode* node)
{
    return node && (node->GetKind() == LIB_NODE_FOLDER || node->GetKind() == LIB_NODE_LIBRARY);
}

/// Whether `inside` is `node` or lies below it.
bool Holds(const CChipsBrowserNode& node, const CChipsBrowserNode* inside)
{
    if (&node == inside)
        return true;
    if (!IsFolderKind(&node))
        return false;
    const auto& folder = static_cast<const CChipsBrowserNode_Dir&>(node);
    for (int i = 0; i < folder.GetChildCount(); ++i)
    {
        if (Holds(*folder.GetChild(i), inside))
            return true;
    }
    return false;
}
} // namespace

IMPLEMENT_DYNAMIC(CChipsLibDlg, CTreeDragDlgBase)

BEGIN_MESSAGE_MAP(CChipsLibDlg, CTreeDragDlgBase)
    ON_BN_CLICKED(CChipsLibDlg::IDC_LIBRARY_FILE, OnLibraryFileMenu)
    ON_BN_CLICKED(CChipsLibDlg::IDC_NEW_FOLDER, OnNewFolder)
    ON_BN_CLICKED(CChipsLibDlg::IDC_NEW_PACKAGE, OnNewPackage)
    ON_BN_CLICKED(CChipsLibDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CChipsLibDlg::IDC_CLEAR, OnClearLibrary)
    ON_BN_CLICKED(CChipsLibDlg::IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(CChipsLibDlg::IDC_UPDATE, OnUpdate)
    ON_BN_CLICKED(CChipsLibDlg::IDC_SELECT, OnSelect)
    ON_EN_CHANGE(CChipsLibDlg::IDC_FIND_TEXT, OnFindTextChanged)
    ON_CBN_SELCHANGE(CChipsLibDlg::IDC_TYPE, OnTypeChange)
    ON_COMMAND(ID_CHIPSLIB_NEW_LIBRARY, OnNewLibrary)
    ON_COMMAND(ID_CHIPSLIB_OPEN_LIBRARY, OnOpenLibrary)
    ON_COMMAND(ID_CHIPSLIB_CLOSE_LIBRARY, OnCloseLibrary)
    ON_COMMAND(ID_CHIPSLIB_SAVE_LIBRARY, OnSaveLibrary)
    ON_COMMAND(ID_CHIPSLIB_SAVE_LIBRARY_AS, OnSaveLibraryAs)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CHIPSLIB_CLOSE_LIBRARY, ID_CHIPSLIB_SAVE_LIBRARY_AS,
                               OnUpdateLibraryCommand)
    ON_NOTIFY(TVN_SELCHANGED, CChipsLibDlg::IDC_TREE, OnSelChanged)
    ON_NOTIFY(TVN_BEGINLABELEDIT, CChipsLibDlg::IDC_TREE, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, CChipsLibDlg::IDC_TREE, OnEndLabelEdit)
    ON_NOTIFY(TVN_BEGINDRAG, CChipsLibDlg::IDC_TREE, OnBeginDrag)
END_MESSAGE_MAP()

int CChipsLibDlg::PanelOfType(int type)
{
    return type >= 0 && type < kPanelCount ? kPanelOfType[type] : -1;
}

int CChipsLibDlg::TypeOfPanel(int panel)
{
    return panel >= 0 && panel < kPanelCount ? kTypeOfPanel[panel] : -1;
}

void CChipsLibDlg::NodeImages(const CChipsBrowserNode& node, int& image, int& selectedImage)
{
    if (IsFolderKind(&node))
    {
        image = kFolderImage;
        selectedImage = kOpenFolderImage;
        return;
    }
    const int type = node.GetKind() == LIB_NODE_ITEM
                         ? static_cast<const CChipsBrowserNode_Chip&>(node).GetPackageType()
                         : -1;
    const int panel = PanelOfType(type);
    image = panel >= 0 ? 3 + 2 * panel : 0;
    selectedImage = image + 1;
}

CChipsLibDlg::CChipsLibDlg(CChipsManager& manager, CWnd* parent)
    : CTreeDragDlgBase(IDD, parent, kDragTimer), m_manager(manager),
      m_bSelectMode(dynamic_cast<CChipObjPropsDlg*>(parent) != nullptr)
{
    // Inside the browser the pages work without a document.
    m_panels[0] = std::make_unique<CChipPropsTabs_Res>(nullptr);
    m_panels[1] = std::make_unique<CChipPropsTabs_Bga>(nullptr);
    m_panels[2] = std::make_unique<CChipPropsTabs_Dip>(nullptr);
    m_panels[3] = std::make_unique<CChipPropsTabs_Qfp>(nullptr);
    m_panels[4] = std::make_unique<CChipPropsTabs_TO2>(nullptr);
    m_panels[5] = std::make_unique<CChipPropsTabs_DEL>(nullptr);
}

CChipsLibDlg::~CChipsLibDlg() = default;

CChipObjLayout* CChipsLibDlg::GetSelectedLayout() const
{
    return m_pRemembered ? m_pRemembered->GetLayout() : nullptr;
}

CChipPropsTabs* CChipsLibDlg::GetPanel(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_panels[static_cast<std::size_t>(panel)].get()
                                             : nullptr;
}

CChipsBrowserNode* CChipsLibDlg::NodeOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<CChipsBrowserNode*>(m_tree.GetItemData(item)) : nullptr;
}

CChipsLib* CChipsLibDlg::LibraryOf(HTREEITEM item, HTREEITEM* root) const
{
    if (!item)
        return nullptr;
    HTREEITEM top = item;
    while (const HTREEITEM parent = m_tree.GetParentItem(top))
        top = parent;
    if (root)
        *root = top;
    CChipsBrowserNode* node = NodeOf(top);
    return node && node->GetKind() == LIB_NODE_LIBRARY ? static_cast<CChipsLib*>(node) : nullptr;
}

// ---- Start -----------------------------------------------------------------------------------

BOOL CChipsLibDlg::OnInitDialog()
{
    m_strLibraryFormat = LoadResStringOr(kLibraryNameFormat, "User Library %d");
    m_strFolderFormat = LoadResStringOr(kFolderNameFormat, "IC Packages %d");
    (void)m_toolTips.Create(this);
    for (std::size_t i = 0; i < m_iconButtons.size(); ++i)
    {
        FooButton& button = m_iconButtons[i];
        const TToolButton& tool = kToolButtons[i];
        if (!button.SubclassDlgItem(tool.id, this))
            continue;
        button.SetType(FooButton::kPush);
        button.SetBitmap(kToolBitmaps[i]);
        button.SetTextStyle(FooButton::kNoText);
        (void)m_toolTips.AddTool(&button, LoadResStringOr(static_cast<UINT>(tool.id), tool.tip));
    }
    if (CWnd* find = GetDlgItem(IDC_FIND_TEXT))
        (void)m_toolTips.AddTool(find, LoadResStringOr(kFindTip, "Insert name for search"));
    m_toolTips.Activate(TRUE);
    (void)m_tree.SubclassDlgItem(IDC_TREE, this);
    if (m_typeCombo.SubclassDlgItem(IDC_TYPE, this))
        for (const unsigned int name : kPanelNames)
            (void)m_typeCombo.AddString(LoadResString(name));
    m_tree.SetIndent(kTreeIndent);
    m_images.Create(kImageWidth, kImageWidth, ILC_COLOR32 | ILC_MASK, 15, 0);
    (void)AddResourceStripImages(m_images, kImageStrip, kImageWidth, kMagenta);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    for (const auto& panel : m_panels)
        (void)panel->Create(IDC_PANEL_PLACE, this);
    CTreeDragDlgBase::OnInitDialog();
    if (CWnd* select = GetDlgItem(IDC_SELECT))
        select->ShowWindow(m_bSelectMode ? SW_SHOW : SW_HIDE);

    ++m_nFill;
    m_tree.DeleteAllItems();
    for (int i = 0; i < m_manager.GetLibraryCount(); ++i)
        (void)AddLibraryToTree(*m_manager.GetLibrary(i));
    --m_nFill;
    (void)m_typeCombo.SetCurSel(0);
    ShowPanel(0);
    RefreshSelection();
    m_tree.SetFocus();
    return FALSE;
}

HTREEITEM CChipsLibDlg::InsertNodeItem(CChipsBrowserNode& node, HTREEITEM parent, HTREEITEM after)
{
    int image = 0;
    int selectedImage = 0;
    NodeImages(node, image, selectedImage);
    const bool library = node.GetKind() == LIB_NODE_LIBRARY;
    const CString label = library ? static_cast<CChipsLib&>(node).GetTitle() : node.GetName();
    const HTREEITEM item = m_tree.InsertItem(label, image, selectedImage, parent, after);
    if (!item)
        return nullptr;
    m_tree.SetItemData(item, ToData(&node));
    if (IsFolderKind(&node))
    {
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        FillFolder(item, static_cast<CChipsBrowserNode_Dir&>(node));
        if (library)
            m_tree.Expand(item, TVE_EXPAND);
    }
    return item;
}

HTREEITEM CChipsLibDlg::AddLibraryToTree(CChipsLib& library)
{
    return InsertNodeItem(library, TVI_ROOT, TVI_LAST);
}

void CChipsLibDlg::FillFolder(HTREEITEM item, const CChipsBrowserNode_Dir& folder)
{
    for (int i = 0; i < folder.GetFolderCount(); ++i)
        (void)InsertNodeItem(*folder.GetFolder(i), item, TVI_LAST);
    for (int i = 0; i < folder.GetPackageCount(); ++i)
        (void)InsertNodeItem(*folder.GetPackage(i), item, TVI_LAST);
}

// ---- Selection, type and buttons -------------------------------------------------------------

void CChipsLibDlg::EnableButton(int id, bool enable)
{
    if (CWnd* button = GetDlgItem(id))
        button->EnableWindow(enable ? TRUE : FALSE);
}

void CChipsLibDlg::ShowPanel(int panel)
{
    if (panel < 0 || panel >= kPanelCount)
        return;
    m_nPanel = panel;
    for (int i = 0; i < kPanelCount; ++i)
        if (i != panel)
            m_panels[static_cast<std::size_t>(i)]->Show(false);
    m_panels[static_cast<std::size_t>(panel)]->Show(true);
}

void CChipsLibDlg::OnTypeChange()
{
    ShowPanel(m_typeCombo.GetCurSel());
}

void CChipsLibDlg::RefreshSelection()
{
    LRESULT result = 0;
    OnSelChanged(nullptr, &result);
}

void CChipsLibDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nFill > 0)
        return;
    CChipsBrowserNode* node = NodeOf(m_tree.GetSelectedItem());
    if (!node)
    {
        m_pRemembered = nullptr;
        EnableButton(IDC_NAME, true);
        EnableButton(IDC_TYPE, true);
        if (CChipPropsTabs* panel = GetPanel(m_nPanel))
            panel->SetReadOnly(false);
        for (int id : {IDC_NEW_FOLDER, IDC_NEW_PACKAGE, IDC_REMOVE, IDC_CLEAR, IDC_UPDATE})
            EnableButton(id, false);
        return;
    }
    const bool writable = node->ReadOnly == 0;
    if (node->GetKind() == LIB_NODE_ITEM)
    {
        auto* package = static_cast<CChipsBrowserNode_Chip*>(node);
        m_pRemembered = package;
        SetDlgItemText(IDC_NAME, package->GetName());
        const int panel = PanelOfType(package->GetPackageType());
        if (panel >= 0)
        {
            (void)m_typeCombo.SetCurSel(panel);
            ShowPanel(panel);
        }
        EnableButton(IDC_NAME, writable);
        EnableButton(IDC_TYPE, writable);
        if (CChipPropsTabs* shown = GetPanel(panel); shown && package->GetLayout())
        {
            shown->LoadFromLayout(*package->GetLayout());
            (void)shown->UpdateData(FALSE);
            shown->SetReadOnly(!writable);
        }
        EnableButton(IDC_UPDATE, writable);
    }
    for (int id : {IDC_NEW_FOLDER, IDC_NEW_PACKAGE, IDC_REMOVE, IDC_CLEAR})
        EnableButton(id, writable);
}

CChipsLib* CChipsLibDlg::SelectedLibrary(HTREEITEM* root) const
{
    return LibraryOf(m_tree.GetSelectedItem(), root);
}

CChipsBrowserNode_Dir* CChipsLibDlg::TargetFolder(HTREEITEM& folderItem) const
{
    folderItem = m_tree.GetSelectedItem();
    CChipsBrowserNode* node = NodeOf(folderItem);
    if (node && node->GetKind() == LIB_NODE_ITEM)
    {
        folderItem = m_tree.GetParentItem(folderItem);
        node = NodeOf(folderItem);
    }
    return IsFolderKind(node) ? static_cast<CChipsBrowserNode_Dir*>(node) : nullptr;
}

HTREEITEM CChipsLibDlg::LastFolderChild(HTREEITEM folderItem) const
{
    return CTreeDragTracker::LastChildWhere(
        m_tree, folderItem,
        [](DWORD_PTR data) { return IsFolderKind(reinterpret_cast<const CChipsBrowserNode*>(data)); });
}

void CChipsLibDlg::SetModified(HTREEITEM item)
{
    if (CChipsLib* library = LibraryOf(item))
        library->Modified = 1;
}

void CChipsLibDlg::ForgetIfInside(const CChipsBrowserNode& node)
{
    if (m_pRemembered && Holds(node, m_pRemembered))
        m_pRemembered = nullptr;
}

void CChipsLibDlg::OnLibraryFileMenu()
{
    CRect rect;
    if (CWnd* button = GetDlgItem(IDC_LIBRARY_FILE))
        button->GetWindowRect(&rect);
    CMenu menu;
    menu.CreatePopupMenu();
    for (const TMenuResourceItem& entry : ReadMenuResource(kLibraryMenuPath))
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

// ---- Packages: Update and New ----------------------------------------------------------------

ObjRefHolder<CChipObjLayout> CChipsLibDlg::MakeLayout(CChipObjLayout* layout,
                                                      const CChipNameChecker& checker)
{
    CString typed;
    GetDlgItemText(IDC_NAME, typed);
    CString name = typed;
    if (!layout || typed != layout->Name)
    {
        if (TRegistry<IEditingDialogs>::Get().ResolveName(checker, typed.GetString(), name, this) ==
            0)
            return {};
        SetDlgItemText(IDC_NAME, name);
    }
    const int panelIndex = m_typeCombo.GetCurSel();
    CChipPropsTabs* panel = GetPanel(panelIndex);
    if (!panel)
        return {};
    const int type = TypeOfPanel(panelIndex);
    ObjRefHolder<CChipObjLayout> result(layout && layout->GetType() == type
                                            ? layout
                                            : CChipObj::NewLayoutOfType(type));
    if (!result)
        return {};
    // The pages read and check their fields, then write them; a page that refuses leaves the
    // layout as it was only when it is new (a given layout gets nothing: the reads come first).
    if (!panel->UpdateData(TRUE) || !panel->ValidateData() || !panel->SaveToLayout(*result))
        return {};
    result->Name = name;
    return result;
}

void CChipsLibDlg::OnUpdate()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CChipsBrowserNode* node = NodeOf(selected);
    if (!node || node->GetKind() != LIB_NODE_ITEM || node->ReadOnly)
        return;
    auto* package = static_cast<CChipsBrowserNode_Chip*>(node);
    const auto* folder = dynamic_cast<const CChipsBrowserNode_Dir*>(NodeOf(m_tree.GetParentItem(selected)));
    const CChipNameChecker checker(folder);
    // The package's own layout is written only through a copy, so that a page refusing its
    // values half way leaves the package as it was.
    ObjRefHolder<CObjLayout> copy(package->GetLayout() ? package->GetLayout()->Clone() : nullptr);
    auto* working = dynamic_cast<CChipObjLayout*>(copy.Get());
    const ObjRefHolder<CChipObjLayout> made = MakeLayout(working, checker);
    if (!made)
        return;
    package->SetLayout(made.Get());
    m_tree.SetItemText(selected, package->GetName());
    // A new type shows its own picture.
    int image = 0;
    int selectedImage = 0;
    NodeImages(*package, image, selectedImage);
    m_tree.SetItemImage(selected, image, selectedImage);
    SetModified(selected);
}

void CChipsLibDlg::OnNewPackage()
{
    HTREEITEM folderItem = nullptr;
    CChipsBrowserNode_Dir* target = TargetFolder(folderItem);
    if (!target || target->ReadOnly)
        return;
    const CChipNameChecker checker(target);
    const ObjRefHolder<CChipObjLayout> layout = MakeLayout(nullptr, checker);
    if (!layout)
        return;
    CChipsBrowserNode_Chip* package = target->AddPackage(layout.Get());
    if (!package)
        return;
    SetModified(folderItem);
    const HTREEITEM item = InsertNodeItem(*package, folderItem, TVI_LAST);
    m_tree.Expand(folderItem, TVE_EXPAND);
    m_tree.SelectItem(item);
}

// ---- Folders, delete, clear ------------------------------------------------------------------

void CChipsLibDlg::OnNewFolder()
{
    HTREEITEM folderItem = nullptr;
    CChipsBrowserNode_Dir* target = TargetFolder(folderItem);
    if (!target || target->ReadOnly)
        return;
    CString name;
    name.Format(m_strFolderFormat.GetString(), g_newFolderCounter);
    CChipsBrowserNode_Dir* folder = target->AddFolder(name);
    if (!folder)
        return;
    ++g_newFolderCounter;
    SetModified(folderItem);
    const HTREEITEM last = LastFolderChild(folderItem);
    const HTREEITEM item = InsertNodeItem(*folder, folderItem, last ? last : TVI_FIRST);
    m_tree.Expand(folderItem, TVE_EXPAND);
    m_tree.SelectItem(item);
}

void CChipsLibDlg::OnRemove()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CChipsBrowserNode* node = NodeOf(selected);
    if (!node || node->ReadOnly)
        return;
    if (node->GetKind() == LIB_NODE_LIBRARY)
    {
        OnCloseLibrary();
        return;
    }
    const HTREEITEM parentItem = m_tree.GetParentItem(selected);
    CChipsBrowserNode* parent = NodeOf(parentItem);
    if (!IsFolderKind(parent))
        return;
    const bool rememberedHere = m_pRemembered && Holds(*node, m_pRemembered);
    if (!static_cast<CChipsBrowserNode_Dir*>(parent)->RemoveNode(node, 0))
        return;
    if (rememberedHere)
        m_pRemembered = nullptr;
    SetModified(parentItem);
    HTREEITEM next = m_tree.GetPrevVisibleItem(selected);
    if (!next)
        next = m_tree.GetNextVisibleItem(selected);
    ++m_nFill;
    m_tree.SelectItem(next);
    m_tree.DeleteItem(selected);
    --m_nFill;
    RefreshSelection();
}

void CChipsLibDlg::OnClearLibrary()
{
    HTREEITEM root = nullptr;
    CChipsLib* library = SelectedLibrary(&root);
    if (!library || library->ReadOnly)
        return;
    ForgetIfInside(*library);
    ++m_nFill;
    m_tree.SelectItem(root);
    library->Clear();
    while (const HTREEITEM child = m_tree.GetChildItem(root))
        m_tree.DeleteItem(child);
    --m_nFill;
    RefreshSelection();
}

// ---- Library file commands -------------------------------------------------------------------

void CChipsLibDlg::OnUpdateLibraryCommand(CCmdUI* pCmdUI)
{
    const CChipsLib* library = SelectedLibrary();
    pCmdUI->Enable(library && !library->ReadOnly ? TRUE : FALSE);
}

void CChipsLibDlg::OnNewLibrary()
{
    CString name;
    name.Format(m_strLibraryFormat.GetString(), ++g_newLibraryCounter);
    if (CChipsLib* library = m_manager.NewLibrary(name))
        m_tree.SelectItem(AddLibraryToTree(*library));
}

void CChipsLibDlg::OnOpenLibrary()
{
    if (CChipsLib* library = m_manager.OpenLibrary())
        m_tree.SelectItem(AddLibraryToTree(*library));
}

void CChipsLibDlg::OnCloseLibrary()
{
    HTREEITEM root = nullptr;
    CChipsLib* library = SelectedLibrary(&root);
    if (!library || library->ReadOnly)
        return;
    const bool rememberedHere = m_pRemembered && Holds(*library, m_pRemembered);
    if (!m_manager.QueryCloseLibrary(library->LibraryName))
        return;
    if (rememberedHere)
        m_pRemembered = nullptr;
    ++m_nFill;
    m_tree.DeleteItem(root);
    --m_nFill;
    RefreshSelection();
}

void CChipsLibDlg::OnSaveLibrary()
{
    HTREEITEM root = nullptr;
    CChipsLib* library = SelectedLibrary(&root);
    if (!library)
        return;
    OnUpdate();
    (void)m_manager.SaveLibrary(library->LibraryName);
    m_tree.SetItemText(root, library->GetTitle());
}

void CChipsLibDlg::OnSaveLibraryAs()
{
    HTREEITEM root = nullptr;
    CChipsLib* library = SelectedLibrary(&root);
    if (!library)
        return;
    OnUpdate();
    (void)m_manager.SaveLibraryAs(library->LibraryName);
    m_tree.SetItemText(root, library->GetTitle());
}

// ---- Finding, keys, ending -------------------------------------------------------------------

void CChipsLibDlg::FindFrom(HTREEITEM start)
{
    CString text;
    GetDlgItemText(IDC_FIND_TEXT, text);
    if (!CTreeDragTracker::FindFrom(m_tree, start, text) && !text.IsEmpty())
        m_tree.SelectItem(nullptr);
}

void CChipsLibDlg::OnFindTextChanged()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    FindFrom(selected ? selected : m_tree.GetRootItem());
}

void CChipsLibDlg::OnFindNext()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    FindFrom(selected ? CTreeDragTracker::NextTreeItem(m_tree, selected) : m_tree.GetRootItem());
}

BOOL CChipsLibDlg::PreTranslateMessage(MSG* pMsg)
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
                const CChipsBrowserNode* node = NodeOf(selected);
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

void CChipsLibDlg::OnSelect()
{
    if (m_bSelectMode)
        EndDialog(IDOK);
}

void CChipsLibDlg::OnOK()
{
    // Enter runs the default button, "Update"; the dialog ends by its own buttons alone.
    OnUpdate();
}

// ---- Renaming --------------------------------------------------------------------------------

void CChipsLibDlg::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    const CChipsBrowserNode* node = NodeOf(info->item.hItem);
    // Only sub-folders of a writable library take a new name in place.
    *pResult = node && node->GetKind() == LIB_NODE_FOLDER && !node->ReadOnly ? FALSE : TRUE;
}

void CChipsLibDlg::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    *pResult = FALSE;
    CChipsBrowserNode* node = NodeOf(info->item.hItem);
    if (!info->item.pszText || !node || node->GetKind() != LIB_NODE_FOLDER || node->ReadOnly)
        return;
    const CString text(info->item.pszText);
    // A folder name follows the node rule (an empty one would leave a folder without a label).
    if (!CChipNameChecker::IsValidName(text.GetString()))
        return;
    node->SetName(text);
    SetModified(info->item.hItem);
    *pResult = TRUE;
}

// ---- Drag and drop ---------------------------------------------------------------------------

bool CChipsLibDlg::CanDropInto(HTREEITEM folder) const
{
    const CChipsBrowserNode* node = NodeOf(folder);
    return node && !node->ReadOnly;
}

void CChipsLibDlg::Drop(CPoint dialogPoint, bool control)
{
    const HTREEITEM target = m_drag.ItemAt(dialogPoint);
    if (!target)
        return;
    CChipsBrowserNode* targetNode = NodeOf(target);
    const HTREEITEM parentOfTarget = m_tree.GetParentItem(target);
    const HTREEITEM destItem = parentOfTarget ? parentOfTarget : target;
    CChipsBrowserNode* destNode = NodeOf(destItem);
    const HTREEITEM dragItem = m_drag.GetDragItem();
    const HTREEITEM dragParent = m_drag.GetDragParent();
    CChipsBrowserNode* dragged = NodeOf(dragItem);
    CChipsBrowserNode* sourceNode = NodeOf(dragParent);
    if (!IsFolderKind(destNode) || destNode->ReadOnly || !dragged || !IsFolderKind(sourceNode))
    {
        m_drag.Refuse();
        return;
    }
    auto* dest = static_cast<CChipsBrowserNode_Dir*>(destNode);
    auto* source = static_cast<CChipsBrowserNode_Dir*>(sourceNode);
    // Ctrl moves; a node of a read-only library cannot leave it, so it is copied instead.
    const bool move = control && !dragged->ReadOnly && !source->ReadOnly;
    if (move)
    {
        // A move never lands on the node itself and never goes into its own subtree.
        bool intoItself = target == dragItem;
        for (HTREEITEM at = destItem; at && !intoItself; at = m_tree.GetParentItem(at))
            intoItself = at == dragItem;
        if (intoItself)
        {
            m_drag.Refuse();
            return;
        }
    }
    const CChipNameChecker checker(dest);
    CChipsBrowserNode* after =
        targetNode == dest ? static_cast<CChipsBrowserNode*>(dest) : targetNode;
    CChipsBrowserNode* node = DropLibraryNode(*source, *dest, *dragged, after, move, checker, this);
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
    --m_nFill;
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}

