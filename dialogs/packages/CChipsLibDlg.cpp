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
#include "ui/ResourceBitmaps.h"
#include "ui/TLibTreeAdapter.h"

#include "objects/packages/CChipNameChecker.h"
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout.h"
#include "objects/packages/CChipsManager.h"
#include "objects/packages/PackageParts.h"

#include "model/IEditingDialogs.h"
#include "model/library/LibraryNodeDrop.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"

#include <memory>

namespace
{
constexpr int kFolderImage = 1;
constexpr int kOpenFolderImage = 2;
// This value reads the same in RGB and in BGR byte order, so it needs no conversion for either.
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr const char* kLibraryMenuPath = "sorvik/menus/4907-ic-packages-library-file.json";
/// The tool buttons with their tips (the tip's string has the button's id), in the order of
/// their faces.
struct TToolButton
{
    int id;
    const char* tip;
};
// OnInitDialog uses one index for this table, m_iconButtons and kToolBitmaps, so all three must
// keep the same order.
constexpr TToolButton kToolButtons[5] = {
    {CChipsLibDlg::IDC_NEW_FOLDER, "Create new folder"},
    {CChipsLibDlg::IDC_NEW_PACKAGE, "Add new IC Package"},
    {CChipsLibDlg::IDC_REMOVE, "Delete IC Package or folder"},
    {CChipsLibDlg::IDC_CLEAR, "Clear current library"},
    {CChipsLibDlg::IDC_FIND_NEXT, "Find next"},
};
// As with the buttons, the id of the tip's string is the id of the control itself.
constexpr unsigned int kFindTip = CChipsLibDlg::IDC_FIND_TEXT;
/// The type names of the combo, in panel order.
constexpr unsigned int kPanelNames[CChipsLibDlg::kPanelCount] = {4922, 4914, 4915, 4921, 5046, 4907};
// Maps a layout type to its panel, and kTypeOfPanel below is the exact inverse. Type 1 goes to
// panel 5 and panel 5 back to type 1; types 2 to 5 go to panels 1 to 4. A change to one table
// needs the matching change in the other, or Update would store a package under a different type
// from the one shown.
constexpr int kPanelOfType[CChipsLibDlg::kPanelCount] = {0, 5, 1, 2, 3, 4};
constexpr int kTypeOfPanel[CChipsLibDlg::kPanelCount] = {0, 2, 3, 4, 5, 1};

/// The numbers of new libraries and new folders, for the program's run.
int g_newLibraryCounter = 0;
int g_newFolderCounter = 1;

// A null node counts as no folder, so callers may pass the result of a failed lookup.
bool IsChipsFolderKind(const CChipsBrowserNode* node)
{
    return node && (node->GetKind() == LIB_NODE_FOLDER || node->GetKind() == LIB_NODE_LIBRARY);
}

// The adapter interface and the library nodes each have their own kind constants. The build stops
// here if the values ever drift apart, instead of the browser taking a folder for a package.
static_assert(LIB_NODE_FOLDER == ILibraryTreeAdapter::NODE_FOLDER &&
                  LIB_NODE_LIBRARY == ILibraryTreeAdapter::NODE_LIBRARY &&
                  LIB_NODE_ITEM == ILibraryTreeAdapter::NODE_ITEM,
              "the browser reads the library nodes' kinds");
} // namespace

/// The package libraries for the browser: their pictures, the folder-name rule and the drop
/// through the package name checker.
class CChipsLibDlg::CTreeAdapter
    : public TLibTreeAdapter<CChipsBrowserNode, CChipsBrowserNode_Dir, CChipsLib, CChipsManager>
{
public:
    using TLibTreeAdapter::TLibTreeAdapter;

    // Shares NodeImages with OnUpdate, so a picture refreshed after a type change follows the same
    // rule as one set through the adapter.
    void ImagesOf(const void* node, int& image, int& selectedImage) const override
    {
        NodeImages(*Node(node), image, selectedImage);
    }
    // Only the text is judged. The folder, its parent and the owner window are ignored, so this
    // does not compare the name with others in the same parent.
    bool AcceptFolderName(const void* /*folder*/, const void* /*parent*/, const CString& text,
                          CWnd* /*owner*/) const override
    {
        // A folder name follows the node rule (an empty one would leave a folder without a
        // label).
        return CChipNameChecker::IsValidName(text.GetString());
    }
    // The checker is built on the destination folder, not the source, because that is where the
    // dropped node's name has to fit. The result goes back as an untyped handle, like the
    // arguments.
    void* DropNode(void* source, void* dest, void* dragged, void* after, bool move,
                   CWnd* owner) override
    {
        const CChipNameChecker checker(Folder(dest));
        return Handle(DropLibraryNode(*Folder(source), *Folder(dest), *Node(dragged), Node(after),
                                      move, checker, owner));
    }
};

IMPLEMENT_DYNAMIC(CChipsLibDlg, CLibraryBrowserDlg)

BEGIN_MESSAGE_MAP(CChipsLibDlg, CLibraryBrowserDlg)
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
    // An unknown type gives -1, which GetPanel turns into null and NodeImages into the picture for
    // no type.
    return type >= 0 && type < kPanelCount ? kPanelOfType[type] : -1;
}

int CChipsLibDlg::TypeOfPanel(int panel)
{
    // The bounds test also covers a combo without a selection, whose index is -1.
    return panel >= 0 && panel < kPanelCount ? kTypeOfPanel[panel] : -1;
}

void CChipsLibDlg::NodeImages(const CChipsBrowserNode& node, int& image, int& selectedImage)
{
    if (IsChipsFolderKind(&node))
    {
        image = kFolderImage;
        selectedImage = kOpenFolderImage;
        return;
    }
    // The cast to a package node is valid only for LIB_NODE_ITEM, so the kind is tested first;
    // other kinds get -1.
    const int type = node.GetKind() == LIB_NODE_ITEM
                         ? static_cast<const CChipsBrowserNode_Chip&>(node).GetPackageType()
                         : -1;
    const int panel = PanelOfType(type);
    // Images 0 to 2 come before the packages, then each panel has a normal and a selected picture.
    // Type 1 is panel 5, which gives images 13 and 14, the last of the 15 in the list.
    image = panel >= 0 ? 3 + 2 * panel : 0;
    selectedImage = image + 1;
}

// Select mode follows from the parent alone: it is on when the browser was opened from a
// CChipObjPropsDlg. A null parent makes the cast give null and leaves the mode off. The two
// counters live outside the dialog, so they outlast any one instance.
CChipsLibDlg::CChipsLibDlg(CChipsManager& manager, CWnd* parent)
    : CLibraryBrowserDlg(IDD, parent, kDragTimer, std::make_unique<CTreeAdapter>(manager),
                         {IDC_FIND_TEXT, 1, true, false, true}, g_newLibraryCounter,
                         g_newFolderCounter),
      m_bSelectMode(dynamic_cast<CChipObjPropsDlg*>(parent) != nullptr)
{
    // Inside the browser the pages work without a document.
    m_panels[0] = std::make_unique<CChipPropsTabs_Res>(nullptr);
    // The slot numbers are the panel indexes used by kPanelNames, kPanelOfType and kTypeOfPanel,
    // so a panel moved here must move in those tables as well.
    m_panels[1] = std::make_unique<CChipPropsTabs_Bga>(nullptr);
    m_panels[2] = std::make_unique<CChipPropsTabs_Dip>(nullptr);
    m_panels[3] = std::make_unique<CChipPropsTabs_Qfp>(nullptr);
    m_panels[4] = std::make_unique<CChipPropsTabs_TO2>(nullptr);
    m_panels[5] = std::make_unique<CChipPropsTabs_DEL>(nullptr);
}

// Defaulted in this file, where the panel classes the dialog owns are complete types.
CChipsLibDlg::~CChipsLibDlg() = default;

// Answers for the remembered package, which need not be the selected node: OnSelectionChanged
// leaves it in place when a folder is selected and clears it when nothing is.
CChipObjLayout* CChipsLibDlg::GetSelectedLayout() const
{
    return m_pRemembered ? m_pRemembered->GetLayout() : nullptr;
}

// The dialog keeps ownership of the panel. An index out of range, such as -1 from PanelOfType or
// from an empty combo selection, gives null.
CChipPropsTabs* CChipsLibDlg::GetPanel(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_panels[static_cast<std::size_t>(panel)].get()
                                             : nullptr;
}

const void* CChipsLibDlg::GetChosenTreeNode() const
{
    // The conversion to the node base comes before the one to an untyped pointer, because NodeOf
    // casts handles back to that same type. A pointer taken straight from the derived class could
    // hold a different address.
    return static_cast<const CChipsBrowserNode*>(m_pRemembered);
}

CChipsBrowserNode* CChipsLibDlg::NodeOf(HTREEITEM item) const
{
    return static_cast<CChipsBrowserNode*>(NodeAt(item));
}

CChipsLib* CChipsLibDlg::LibraryOf(HTREEITEM item, HTREEITEM* root) const
{
    // The handle is first turned back into the node type it was made from, and only then cast down
    // to the library.
    return static_cast<CChipsLib*>(static_cast<CChipsBrowserNode*>(LibraryNodeOf(item, root)));
}

// ---- Start -----------------------------------------------------------------------------------

BOOL CChipsLibDlg::OnInitDialog()
{
    // The %d takes the running number of a new library or folder, so a translated string must keep
    // it. The English text is the fallback when the resource has no string.
    m_strLibraryFormat = LoadResStringOr(kLibraryNameFormat, "User Library %d");
    m_strFolderFormat = LoadResStringOr(kFolderNameFormat, "IC Packages %d");
    (void)m_toolTips.Create(this);
    for (std::size_t i = 0; i < m_iconButtons.size(); ++i)
    {
        FooButton& button = m_iconButtons[i];
        const TToolButton& tool = kToolButtons[i];
        // A button the template lacks is skipped without shifting the index, so the others keep
        // their own faces and tips.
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
    // The combo index is used directly as a panel index by OnTypeChange and MakeLayout. The names
    // must therefore go in in panel order, and the combo must not sort them.
    if (m_typeCombo.SubclassDlgItem(IDC_TYPE, this))
        for (const unsigned int name : kPanelNames)
            (void)m_typeCombo.AddString(LoadResString(name));
    m_tree.SetIndent(kTreeIndent);
    // Fifteen images are three general ones plus two for each of the six panels. Another panel
    // needs two more here and in the strip.
    m_images.Create(kImageWidth, kImageWidth, ILC_COLOR32 | ILC_MASK, 15, 0);
    (void)AddResourceStripImages(m_images, kImageStrip, kImageWidth, kMagenta);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    // All the panels are created at the same place before anything is selected, because ShowPanel
    // walks over the whole set and a selection may need any one of them.
    for (const auto& panel : m_panels)
        (void)panel->Create(IDC_PANEL_PLACE, this);
    CTreeDragDlgBase::OnInitDialog();
    if (CWnd* select = GetDlgItem(IDC_SELECT))
        select->ShowWindow(m_bSelectMode ? SW_SHOW : SW_HIDE);

    // Panel 0 is shown before the selection is refreshed so that there is a panel even when no
    // package is selected; selecting a folder does not choose one.
    FillTree();
    (void)m_typeCombo.SetCurSel(0);
    ShowPanel(0);
    RefreshSelection();
    m_tree.SetFocus();
    // FALSE tells the framework that the focus was set here. With TRUE it would move the focus
    // from the tree to the first control.
    return FALSE;
}

// ---- Selection, type and buttons -------------------------------------------------------------

void CChipsLibDlg::ShowPanel(int panel)
{
    // A bad index, such as -1 from a combo without a selection, leaves the current panel showing.
    if (panel < 0 || panel >= kPanelCount)
        return;
    m_nPanel = panel;
    // The panels share one place in the dialog, so the others are hidden before the wanted one
    // appears.
    for (int i = 0; i < kPanelCount; ++i)
        if (i != panel)
            m_panels[static_cast<std::size_t>(i)]->Show(false);
    m_panels[static_cast<std::size_t>(panel)]->Show(true);
}

void CChipsLibDlg::OnTypeChange()
{
    // Only the view changes here. The selected package keeps its type until Update writes it.
    ShowPanel(m_typeCombo.GetCurSel());
}

void CChipsLibDlg::OnSelectionChanged()
{
    CChipsBrowserNode* node = NodeOf(m_tree.GetSelectedItem());
    // With nothing selected the name, type and panel fields are open for typing, but the commands
    // that need a target node are off.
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
        // Only packages are remembered, so a later click on a folder keeps this one.
        m_pRemembered = package;
        SetDlgItemText(IDC_NAME, package->GetName());
        const int panel = PanelOfType(package->GetPackageType());
        // A package of unknown type leaves the combo and the panel as they were. GetPanel below
        // then gives null, so its values are not loaded into a panel of another type.
        if (panel >= 0)
        {
            (void)m_typeCombo.SetCurSel(panel);
            ShowPanel(panel);
        }
        EnableButton(IDC_NAME, writable);
        EnableButton(IDC_TYPE, writable);
        if (CChipPropsTabs* shown = GetPanel(panel); shown && package->GetLayout())
        {
            // The pages take the layout's values first, and UpdateData(FALSE) then moves them to
            // the controls. In the opposite order the controls would show the values from before.
            shown->LoadFromLayout(*package->GetLayout());
            (void)shown->UpdateData(FALSE);
            shown->SetReadOnly(!writable);
        }
        EnableButton(IDC_UPDATE, writable);
    }
    // Applies to folders, libraries and packages alike: a read-only node blocks adding as well as
    // removing.
    for (int id : {IDC_NEW_FOLDER, IDC_NEW_PACKAGE, IDC_REMOVE, IDC_CLEAR})
        EnableButton(id, writable);
}

void CChipsLibDlg::OnLibraryFileMenu()
{
    // Each menu item's state is asked of the dialog's own update handlers, so the menu and
    // OnUpdateLibraryCommand cannot disagree on the library commands it covers.
    ShowCommandMenu(*this, IDC_LIBRARY_FILE, kLibraryMenuPath,
                    [this](UINT id)
                    { return CTestEnableCmdUI::IsMenuItemEnabled(*this, id) != FALSE; });
}

// ---- Packages: Update and New ----------------------------------------------------------------

ObjRefHolder<CChipObjLayout> CChipsLibDlg::MakeLayout(CChipObjLayout* layout,
                                                      const CChipNameChecker& checker)
{
    CString typed;
    GetDlgItemText(IDC_NAME, typed);
    CString name = typed;
    // An unchanged name skips the check, since the folder the checker is built on already holds it
    // for this very package. A new package has no layout and goes through ResolveName even if the
    // typed text is fine.
    if (!layout || typed != layout->Name)
    {
        // ResolveName may put a different name in `name`, which is then shown in the field. A
        // result of 0 ends the whole operation with an empty holder.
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
    // A layout of the chosen type is reused and written in place; otherwise a new one is made.
    // With the combo at 1 the type is 2, so a layout of type 2 is kept and one of type 3 is
    // replaced.
    ObjRefHolder<CChipObjLayout> result(layout && layout->GetType() == type
                                            ? layout
                                            : CChipObj::NewLayoutOfType(type));
    if (!result)
        return {};
    // The pages read and check their fields, then write them; a page that refuses leaves the
    // layout as it was only when it is new (a given layout gets nothing: the reads come first).
    if (!panel->UpdateData(TRUE) || !panel->ValidateData() || !panel->SaveToLayout(*result))
        return {};
    // The name is set last, once every page has accepted its values.
    result->Name = name;
    return result;
}

void CChipsLibDlg::OnUpdate()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    CChipsBrowserNode* node = NodeOf(selected);
    // Tested here as well as through the button state, because Enter arrives through OnOK without
    // regard to whether the Update button is enabled.
    if (!node || node->GetKind() != LIB_NODE_ITEM || node->ReadOnly)
        return;
    auto* package = static_cast<CChipsBrowserNode_Chip*>(node);
    // The checker works on the folder that holds the package, so the name is judged against its
    // neighbours there.
    const auto* folder = dynamic_cast<const CChipsBrowserNode_Dir*>(NodeOf(m_tree.GetParentItem(selected)));
    const CChipNameChecker checker(folder);
    // The package's own layout is written only through a copy, so that a page refusing its
    // values half way leaves the package as it was.
    ObjRefHolder<CObjLayout> copy(package->GetLayout() ? package->GetLayout()->Clone() : nullptr);
    // A package without a layout gives null here, and MakeLayout then creates one of the type in
    // the combo.
    auto* working = dynamic_cast<CChipObjLayout*>(copy.Get());
    const ObjRefHolder<CChipObjLayout> made = MakeLayout(working, checker);
    // An empty result means the name or a page was refused. The package still has its old layout,
    // and the library is not marked as modified.
    if (!made)
        return;
    package->SetLayout(made.Get());
    // The label is read after SetLayout, because the new name arrives with the layout.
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
    // TargetFolder also sets folderItem, the tree item under which the new package goes.
    auto* target = static_cast<CChipsBrowserNode_Dir*>(
        static_cast<CChipsBrowserNode*>(TargetFolder(folderItem)));
    if (!target || target->ReadOnly)
        return;
    const CChipNameChecker checker(target);
    // The pages' present values go into the new layout. Pressing New after selecting a package
    // therefore starts from what its panel shows, under a name that has been checked.
    const ObjRefHolder<CChipObjLayout> layout = MakeLayout(nullptr, checker);
    if (!layout)
        return;
    // Without a node nothing was added, so the library is not marked as modified and the tree
    // stays as it is.
    CChipsBrowserNode_Chip* package = target->AddPackage(layout.Get());
    if (!package)
        return;
    SetModified(folderItem);
    const HTREEITEM item =
        InsertNodeItem(static_cast<CChipsBrowserNode*>(package), folderItem, TVI_LAST);
    // The folder is opened first so that the new item is in view. Selecting it then sends the
    // usual TVN_SELCHANGED notice, as a click would.
    m_tree.Expand(folderItem, TVE_EXPAND);
    m_tree.SelectItem(item);
}

// ---- Ending ----------------------------------------------------------------------------------

void CChipsLibDlg::OnSelect()
{
    // Closes through EndDialog rather than OnOK, which here runs Update. Outside select mode the
    // button is hidden and this does nothing.
    if (m_bSelectMode)
        EndDialog(IDOK);
}

void CChipsLibDlg::OnOK()
{
    // Enter runs the default button, "Update"; the dialog ends by its own buttons alone.
    OnUpdate();
}
