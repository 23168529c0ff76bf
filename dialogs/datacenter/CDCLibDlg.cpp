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
#include "ui/ResourceBitmaps.h"
#include "ui/TLibTreeAdapter.h"

#include "model/IEditingDialogs.h"
#include "model/library/LibraryNodeDrop.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <memory>

namespace
{
constexpr int kFolderImage = 1;
constexpr int kOpenFolderImage = 2;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr UINT kBadNameText = 5394;
constexpr const char* kLibraryMenuPath = "sorvik/menus/5355-dc-library-file.json";
constexpr const char* kNewItemMenuPath = "sorvik/menus/5364-dc-new-item.json";
/// The icon buttons and their pictures.
constexpr int kIconButtons[6] = {CDCLibDlg::IDC_NEW_FOLDER, CDCLibDlg::IDC_NEW_ITEM,
                                 CDCLibDlg::IDC_REMOVE,     CDCLibDlg::IDC_REMOVE_ALL,
                                 CDCLibDlg::IDC_FIND_NEXT,  CDCLibDlg::IDC_ITEM_PROPERTIES};

/// The numbers of new libraries and new folders, for the program's run.
int g_newLibraryCounter = 0;
int g_newFolderCounter = 1;

// A library counts as a folder here, which is what lets callers cast such a node to CDCLibDir.
// Null answers false, so the test can come before any other check.
bool IsDCFolderKind(const CDCLibNode* node)
{
    return node && (node->GetKind() == LIB_NODE_FOLDER || node->GetKind() == LIB_NODE_LIBRARY);
}

/// A new object of the New Item command's kind with its defaults; null for another command.
CCoolMdl* NewEquipment(UINT id)
{
    // The object comes back as a bare pointer that nobody holds yet; OnNewItem names it and hands
    // it to AddEquipment. The message map sends a whole range of command ids there, and null is
    // the answer that ends the command for an id in the range with no case here.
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
// The tree code sees nodes only through ILibraryTreeAdapter and its kind constants. The two sets
// of values must stay equal, and this stops the build if one of them is renumbered.
static_assert(LIB_NODE_FOLDER == ILibraryTreeAdapter::NODE_FOLDER &&
                  LIB_NODE_LIBRARY == ILibraryTreeAdapter::NODE_LIBRARY &&
                  LIB_NODE_ITEM == ILibraryTreeAdapter::NODE_ITEM,
              "the browser reads the library nodes' kinds");
} // namespace

/// The equipment libraries for the browser: their pictures, the type filter, the folder-name
/// check and the drop through the equipment name checker.
class CDCLibDlg::CTreeAdapter : public TLibTreeAdapter<CDCLibNode, CDCLibDir, CDCLib, CDCManager>
{
public:
    // The filter is kept as a reference to the dialog's member, not as a copy. A filter set after
    // the dialog was constructed is therefore seen by IsShown, but the integer must stay in place
    // for as long as nodes are tested.
    CTreeAdapter(CDCManager& manager, const int& typeFilter)
        : TLibTreeAdapter(manager), m_typeFilter(typeFilter)
    {
    }

    void ImagesOf(const void* node, int& image, int& selectedImage) const override
    {
        NodeImages(*Node(node), image, selectedImage);
    }
    // Decides whether an edited folder label may become the folder's name. The name must be both
    // valid and unique in the parent folder; the node itself goes to the checker along with the
    // parent, which may be null. A refused name is reported here, so the caller needs no message
    // of its own.
    bool AcceptFolderName(const void* folder, const void* parent, const CString& text,
                          CWnd* owner) const override
    {
        const CDCLibNode* node = Node(folder);
        // Unchanged text is refused without a message, since there is nothing to rename.
        if (text == node->GetName())
            return false;
        const CDCNameChecker checker(parent ? Folder(parent) : nullptr, node);
        if (checker.IsValid(text.GetString()) && checker.IsUnique(text.GetString()))
            return true;
        CString message;
        message.Format(
            LoadResStringOr(kBadNameText, "The name '%s' cannot be used here.").GetString(),
            text.GetString());
        (void)owner;
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
        return false;
    }
    // A move gives the dragged node to the name checker, just as a rename gives the node being
    // renamed. A copy passes null, because the original stays where it is and the destination
    // gains a second node.
    void* DropNode(void* source, void* dest, void* dragged, void* after, bool move,
                   CWnd* owner) override
    {
        const CDCNameChecker checker(Folder(dest), move ? Node(dragged) : nullptr);
        return Handle(DropLibraryNode(*Folder(source), *Folder(dest), *Node(dragged), Node(after),
                                      move, checker, owner));
    }

protected:
    // With a filter set, a folder or library is shown only if it holds at least one item of that
    // type, so empty folders disappear. With filter 2, for example, a folder of tiles alone is
    // hidden, while one with a rack among its tiles stays and shows just the rack.
    bool IsShown(const CDCLibNode& node) const override
    {
        if (m_typeFilter < 0)
            return true;
        if (IsDCFolderKind(&node))
            return static_cast<const CDCLibDir&>(node).CountItemsOfType(m_typeFilter) != 0;
        // Whatever is neither folder nor library is taken to be an item, without a further test of
        // its kind.
        return static_cast<const CDCLibItem&>(node).GetEquipmentType() == m_typeFilter;
    }

private:
    const int& m_typeFilter;
};

IMPLEMENT_DYNAMIC(CDCLibDlg, CLibraryBrowserDlg)

BEGIN_MESSAGE_MAP(CDCLibDlg, CLibraryBrowserDlg)
    ON_BN_CLICKED(CDCLibDlg::IDC_LIBRARY_FILE, OnLibraryFileMenu)
    ON_BN_CLICKED(CDCLibDlg::IDC_NEW_FOLDER, OnNewFolder)
    ON_BN_CLICKED(CDCLibDlg::IDC_NEW_ITEM, OnNewItemMenu)
    ON_BN_CLICKED(CDCLibDlg::IDC_ITEM_PROPERTIES, OnItemProperties)
    ON_BN_CLICKED(CDCLibDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CDCLibDlg::IDC_REMOVE_ALL, OnClearLibrary)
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
    if (IsDCFolderKind(&node))
    {
        image = kFolderImage;
        selectedImage = kOpenFolderImage;
        return;
    }
    // The kind is tested before the cast, since only an item has an equipment type; -1 leads to
    // the plain picture below.
    const int type = node.GetKind() == LIB_NODE_ITEM
                         ? static_cast<const CDCLibItem&>(node).GetEquipmentType()
                         : -1;
    // Each type has a pair of pictures, normal then selected, starting at 3. A rack, type 2, gets
    // 3 + 2 * 2 = 7 and 8 when selected; a type outside 0 to 3 gets 0 and 1.
    image = type >= 0 && type < 4 ? 3 + 2 * type : 0;
    selectedImage = image + 1;
}

// The base class is constructed before m_nTypeFilter receives its -1, so the adapter may only bind
// its reference at this point. Reading the filter in the adapter's constructor would read an
// uninitialised value.
CDCLibDlg::CDCLibDlg(CDCManager& manager, CWnd* parent, bool selectMode, IModelDocument* document)
    : CLibraryBrowserDlg(
          IDD, parent, kDragTimer, std::make_unique<CTreeAdapter>(manager, m_nTypeFilter),
          {IDC_FIND_TEXT, 2, false, true, false}, g_newLibraryCounter, g_newFolderCounter),
      m_pDocument(document), m_bSelectMode(selectMode)
{
}

CDCLibDlg::~CDCLibDlg() = default;

CCoolMdl* CDCLibDlg::GetChosenItem() const
{
    return m_pChosen ? m_pChosen->GetObject() : nullptr;
}

// Nodes travel to and from the base class as void pointers that NodeOf turns back into CDCLibNode.
// Converting to that type first keeps the address right even where CDCLibItem holds its CDCLibNode
// part at an offset.
const void* CDCLibDlg::GetChosenTreeNode() const
{
    return static_cast<const CDCLibNode*>(m_pChosen);
}

CDCLibNode* CDCLibDlg::NodeOf(HTREEITEM item) const
{
    return static_cast<CDCLibNode*>(NodeAt(item));
}

// The cast goes through CDCLibNode for the same reason as in GetChosenTreeNode: a void pointer may
// only be cast back to the type it was made from. Null passes through both casts as null.
CDCLib* CDCLibDlg::LibraryOf(HTREEITEM item, HTREEITEM* root) const
{
    return static_cast<CDCLib*>(static_cast<CDCLibNode*>(LibraryNodeOf(item, root)));
}

// ---- Start -----------------------------------------------------------------------------------

BOOL CDCLibDlg::OnInitDialog()
{
    m_strLibraryFormat = LoadResStringOr(kNewNameFormat, "User Library %d");
    m_strFolderFormat = m_strLibraryFormat;
    for (std::size_t i = 0; i < m_iconButtons.size(); ++i)
    {
        // The position i ties together the control id, the button object and the picture, so
        // kIconButtons must keep the order of the bitmaps. IDC_REMOVE stands at 2 and so gets
        // picture 5358 + 2 = 5360.
        FooButton& button = m_iconButtons[i];
        if (!button.SubclassDlgItem(kIconButtons[i], this))
            continue;
        button.SetType(FooButton::kPush);
        button.SetBitmap(CDCLibDlg::kFirstIconBitmap + static_cast<UINT>(i));
        button.SetTextStyle(FooButton::kNoText);
    }
    (void)m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.SetIndent(kTreeIndent);
    // Eleven pictures cover indices 0 to 10; the highest one used is the selected tile, 3 + 2 * 3
    // + 1 = 10.
    m_images.Create(kImageWidth, kImageWidth, ILC_COLOR32 | ILC_MASK, 11, 0);
    (void)AddResourceStripImages(m_images, kImageStrip, kImageWidth, kMagenta);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    CTreeDragDlgBase::OnInitDialog();
    if (CWnd* select = GetDlgItem(IDC_SELECT))
        select->ShowWindow(m_bSelectMode ? SW_SHOW : SW_HIDE);

    // The filter has to be set by now, because the nodes to show are chosen as the tree is filled.
    FillTree();
    RefreshSelection();
    m_tree.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it from the
    // tree to the first control.
    return FALSE;
}

// ---- Selection and buttons -------------------------------------------------------------------

void CDCLibDlg::OnSelectionChanged()
{
    const CDCLibNode* node = NodeOf(m_tree.GetSelectedItem());
    if (!node)
    {
        m_pChosen = nullptr;
        for (int id :
             {IDC_ITEM_PROPERTIES, IDC_NEW_FOLDER, IDC_NEW_ITEM, IDC_REMOVE, IDC_REMOVE_ALL})
            EnableButton(id, false);
        return;
    }
    const bool item = node->GetKind() == LIB_NODE_ITEM;
    // Selecting a folder leaves the earlier choice in place, so GetChosenItem still answers the
    // last item selected. Only an empty selection, or ForgetChosenTreeNode, clears it.
    if (item)
        m_pChosen = static_cast<CDCLibItem*>(const_cast<CDCLibNode*>(node));
    EnableButton(IDC_ITEM_PROPERTIES, item && !m_bSelectMode);
    // The selected node's own flag decides, for folders, libraries and items alike.
    const bool writable = node->ReadOnly == 0;
    for (int id : {IDC_NEW_FOLDER, IDC_NEW_ITEM, IDC_REMOVE, IDC_REMOVE_ALL})
        EnableButton(id, writable);
}

// Each command's state is asked from the dialog's own update handlers as the menu is shown, so
// OnUpdateLibraryCommand governs the menu too. Any menu id other than kLibraryMenu opens the New
// Item menu.
void CDCLibDlg::ShowMenu(int buttonId, UINT menuId)
{
    ShowCommandMenu(*this, buttonId, menuId == kLibraryMenu ? kLibraryMenuPath : kNewItemMenuPath,
                    [this](UINT id)
                    { return CTestEnableCmdUI::IsMenuItemEnabled(*this, id) != FALSE; });
}

void CDCLibDlg::OnLibraryFileMenu()
{
    ShowMenu(IDC_LIBRARY_FILE, kLibraryMenu);
}

void CDCLibDlg::OnNewItemMenu()
{
    ShowMenu(IDC_NEW_ITEM, kNewItemMenu);
}

// ---- Folders and items -----------------------------------------------------------------------

void CDCLibDlg::OnNewItem(UINT id)
{
    HTREEITEM folderItem = nullptr;
    // TargetFolder also sets folderItem, the tree item under which the new node is inserted below.
    auto* target = static_cast<CDCLibDir*>(static_cast<CDCLibNode*>(TargetFolder(folderItem)));
    if (!target || target->ReadOnly)
        return;
    const CDCNameChecker checker(target);
    CString name;
    // The name is settled before the object is made, so a cancelled prompt leaves nothing to clean
    // up.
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
    // The tree gets its node only after the library has accepted the item, so no tree item can
    // stand for a node that was never added.
    const HTREEITEM treeItem = InsertNodeItem(static_cast<CDCLibNode*>(item), folderItem, TVI_LAST);
    m_tree.Expand(folderItem, TVE_EXPAND);
    m_tree.SelectItem(treeItem);
}

void CDCLibDlg::OnItemProperties()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CDCLibNode* node = NodeOf(selected);
    // Double clicks arrive here for folders too, so the kind is tested again although the button
    // is enabled for items only.
    if (!node || node->GetKind() != LIB_NODE_ITEM)
        return;
    CCoolMdl* object = static_cast<CDCLibItem*>(node)->GetObject();
    const CDCLib* library = LibraryOf(selected);
    if (!object || !library)
        return;
    // The Standard Library's units are shown, never changed.
    const bool libraryView = library->ReadOnly || node->ReadOnly ||
                             library->GetName().CompareNoCase("Standard Library") == 0;
    // In library view even OK is ignored, so looking at a read-only unit never marks its library
    // as modified.
    if (!object->EditPropertiesModal(m_pDocument, this, libraryView) || libraryView)
        return;
    SetModified(selected);
    // The name may have been changed in the equipment dialog, and the tree does not follow the
    // node by itself.
    m_tree.SetItemText(selected, node->GetName());
}

// ---- Keys, double clicks, ending -------------------------------------------------------------

void CDCLibDlg::OnTreeDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // In select mode a double click on any node ends the dialog, even on a folder; the result is
    // then the item selected before it, or null.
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
