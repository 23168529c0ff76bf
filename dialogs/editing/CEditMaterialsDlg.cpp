// The materials library dialog: the tree of standard and library materials, the edit pages,
// the library edits and drag and drop into the library.
#include "dialogs/editing/CEditMaterialsDlg.h"

#include "dialogs/editing/CNameConflictDlg.h"
#include "dialogs/editing/IMaterialsDialogHost.h"

#include "ui/CLibraryBrowserDlg.h"
#include "ui/CTestEnableCmdUI.h"
#include "ui/IDialogServices.h"
#include "ui/ResourceBitmaps.h"

#include "model/library/CMaterialsLib.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialNameChecker.h"
#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/CMaterialsContainer.h"

#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

namespace
{
// Shows the built-in materials and the open library as two branches of one tree, and edits the
// library alone. The selected item, classified by its place in the tree, decides which page is
// shown, which material is loaded and which controls are enabled. Library edits change the
// container and the tree together, because the items hold plain pointers to the materials, and
// then mark the library modified. While m_nFill is above zero the tree's selection notices are
// ignored, so code that fills or deletes items must raise it and afterwards follow the selection
// itself.
constexpr UINT kStandardText = 4509;
constexpr UINT kLibraryFormat = 4510;
constexpr UINT kNoDeleteStandard = 1744;
constexpr UINT kNoDeleteLibrary = 1745;
constexpr UINT kAskDelete = 4512;
constexpr UINT kAskDeleteAll = 4513;
constexpr int kFolderImage = 1;
constexpr int kOpenFolderImage = 2;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr const char* kLibraryMenuPath = "sorvik/menus/4500-materials-library.json";
// The position in this list is the kind number used throughout. KindOf, NewMaterialOfKind,
// KindImages, the order of m_pages and the entries of the type box must all agree with it.
constexpr const char* kKindNames[CEditMaterialsDlg::kKindCount] = {"Solid", "Liquid", "Gas",
                                                                   "Surface", "PCM"};
// The folders of kinds 1 to 4, found at kind - 1, so a gas, kind 2, goes into entry 1. Solids have
// no entry because they are sorted into category folders.
constexpr const char* kFolderNames[] = {"Liquids", "Gases", "Surfaces", "PCM"};

DWORD_PTR ToData(const void* pointer)
{
    // A tree item carries the bare address and owns nothing, so it must be changed or deleted when
    // its material is destroyed.
    return reinterpret_cast<DWORD_PTR>(pointer);
}

std::unique_ptr<CMaterialObj> NewMaterialOfKind(int kind)
{
    // A kind outside 0 to 4 gives null, which BuildMaterial treats as a failure.
    switch (kind)
    {
    case 0:
        return std::make_unique<CMaterialSolid>();
    case 1:
        return std::make_unique<CMaterialLiquid>();
    case 2:
        return std::make_unique<CMaterialGas>();
    case 3:
        return std::make_unique<CMaterialSurface>();
    case 4:
        return std::make_unique<CMaterialPCM>();
    default:
        return nullptr;
    }
}
} // namespace

IMPLEMENT_DYNAMIC(CEditMaterialsDlg, CTreeDragDlgBase)

BEGIN_MESSAGE_MAP(CEditMaterialsDlg, CTreeDragDlgBase)
    ON_NOTIFY(TVN_SELCHANGED, CEditMaterialsDlg::IDC_TREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_BEGINDRAG, CEditMaterialsDlg::IDC_TREE, OnBeginDrag)
    ON_CBN_SELCHANGE(CEditMaterialsDlg::IDC_TYPE, OnTypeChanged)
    ON_BN_CLICKED(CEditMaterialsDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CEditMaterialsDlg::IDC_UPDATE, OnUpdateMaterial)
    ON_BN_CLICKED(CEditMaterialsDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CEditMaterialsDlg::IDC_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(CEditMaterialsDlg::IDC_LIBRARY_MENU, OnLibraryMenu)
END_MESSAGE_MAP()

int CEditMaterialsDlg::KindOf(const CMaterialObj* material)
{
    if (!material)
        return -1;
    // The classes are compared for identity, so an object of a class derived from one of these
    // five would give -1.
    const CRuntimeClass* cls = material->GetRuntimeClass();
    if (cls == RUNTIME_CLASS(CMaterialSolid))
        return 0;
    if (cls == RUNTIME_CLASS(CMaterialLiquid))
        return 1;
    if (cls == RUNTIME_CLASS(CMaterialGas))
        return 2;
    if (cls == RUNTIME_CLASS(CMaterialSurface))
        return 3;
    if (cls == RUNTIME_CLASS(CMaterialPCM))
        return 4;
    return -1;
}

void CEditMaterialsDlg::KindImages(int kind, int& image, int& selectedImage)
{
    // Each kind has a pair of images, normal and selected, after the first three of the strip:
    // kind 2 gets 3 + 2 * 2 = 7 and 8. An unknown kind falls back to 0 and 1.
    image = kind >= 0 && kind < kKindCount ? 3 + 2 * kind : 0;
    selectedImage = image + 1;
}

CEditMaterialsDlg::CEditMaterialsDlg(CWnd* pParent) : CTreeDragDlgBase(IDD, pParent, kDragTimer)
{
    // The index of a page is the kind of material it edits.
    m_pages[0] = std::make_unique<CMaterialEditPage_Solid>();
    m_pages[1] = std::make_unique<CMaterialEditPage_Liquid>();
    m_pages[2] = std::make_unique<CMaterialEditPage_Gas>();
    m_pages[3] = std::make_unique<CMaterialEditPage_Surface>();
    m_pages[4] = std::make_unique<CMaterialEditPage_PCM>();
    // The dialog starts listening before it has a window, which is why OnUpdate tests the tree's
    // handle. The result is kept so that the destructor withdraws only a registration that
    // succeeded.
    m_bListening = TRegistry<IMaterialsDialogHost>::Get().AddUpdateListener(this);
}

CEditMaterialsDlg::~CEditMaterialsDlg()
{
    if (m_bListening)
        (void)TRegistry<IMaterialsDialogHost>::Get().RemoveUpdateListener(this);
}

CMaterialsContainer* CEditMaterialsDlg::GetLibraryContainer() const
{
    // Null while no library is open; the library edits check for it before they change anything.
    return m_pLibrary ? m_pLibrary->GetContent() : nullptr;
}

// ---- Start -----------------------------------------------------------------------------------

BOOL CEditMaterialsDlg::OnInitDialog()
{
    // Both texts are needed by the fill methods below, so they are loaded first.
    m_strStandardText = LoadResStringOr(kStandardText, "Standard Materials");
    m_strLibraryFormat = LoadResStringOr(kLibraryFormat, "Library-[%s]");
    (void)m_tree.SubclassDlgItem(IDC_TREE, this);
    (void)m_type.SubclassDlgItem(IDC_TYPE, this);
    // The names are added only to an empty box; otherwise the list index would no longer equal the
    // kind.
    if (m_type.GetCount() == 0)
        for (const char* name : kKindNames)
            m_type.AddString(name);
    // Thirteen images are three general ones and five pairs, the last being 3 + 2 * 4 + 1 = 12.
    m_images.Create(kImageWidth, kImageWidth, ILC_COLOR32 | ILC_MASK, 13, 0);
    (void)AddResourceStripImages(m_images, kImageStrip, kImageWidth, kMagenta);
    // The tree uses the list without owning it, so m_images has to live as long as the control.
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    for (auto& page : m_pages)
    {
        (void)page->CreatePage(IDC_PLACEHOLDER, this);
        // A page that failed to be created has no window; it is skipped here as in ShowPage.
        if (page->GetSafeHwnd())
            page->ShowWindow(SW_HIDE);
    }
    CUtilDlgBase::OnInitDialog();

    // Filling can select an item by itself, so notices are held back until both branches stand.
    ++m_nFill;
    FillStandardBranch();
    FillLibraryBranch();
    --m_nFill;

    m_type.SetCurSel(0);
    ShowPage(0);
    // InsertMaterialItem has selected the current material if it met it while filling. Otherwise
    // the pointer is dropped and the dialog starts on the standard root.
    if (m_pCurrent && m_tree.GetSelectedItem())
        OnSelectionChanged();
    else
    {
        m_pCurrent = nullptr;
        m_tree.SelectItem(m_hStandardRoot);
        OnSelectionChanged();
    }
    m_tree.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here and must not be moved to the
    // first control.
    return FALSE;
}

HTREEITEM CEditMaterialsDlg::InsertMaterialItem(const CMaterialObj* material, HTREEITEM parent,
                                                HTREEITEM after)
{
    int image = 0;
    int selected = 0;
    KindImages(KindOf(material), image, selected);
    const HTREEITEM item = m_tree.InsertItem(material->GetName(), image, selected, parent, after);
    if (!item)
        return nullptr;
    // The address is stored before the item can be selected, because MaterialOf reads it back from
    // the item.
    m_tree.SetItemData(item, ToData(material));
    // This is how the selection survives a refill: the item that stands for the current material
    // is selected again as soon as it exists.
    if (material == m_pCurrent)
    {
        m_tree.EnsureVisible(item);
        m_tree.SelectItem(item);
    }
    return item;
}

void CEditMaterialsDlg::FillStandardBranch()
{
    const CMaterialsContainer& builtIn =
        TRegistry<IMaterialsDialogHost>::Get().GetBuiltInMaterials();
    m_hStandardRoot =
        m_tree.InsertItem(m_strStandardText, kFolderImage, kOpenFolderImage, TVI_ROOT, TVI_FIRST);
    // The root carries its container, not a material. MaterialOf therefore checks an item's class
    // before it reads the data as a material.
    m_tree.SetItemData(m_hStandardRoot, ToData(&builtIn));
    m_tree.SetItemState(m_hStandardRoot, TVIS_BOLD, TVIS_BOLD);
    std::vector<HTREEITEM> categories;
    // The folders are added in index order, so a solid's category number leads straight to its
    // folder.
    for (int i = 0; i < MaterialCategoryCount(); ++i)
        categories.push_back(m_tree.InsertItem(MaterialCategoryName(i), kFolderImage,
                                               kOpenFolderImage, m_hStandardRoot));
    HTREEITEM folders[std::size(kFolderNames)] = {};
    for (size_t i = 0; i < std::size(kFolderNames); ++i)
        folders[i] =
            m_tree.InsertItem(kFolderNames[i], kFolderImage, kOpenFolderImage, m_hStandardRoot);
    for (HTREEITEM folder : categories)
        m_tree.SetItemState(folder, TVIS_BOLD, TVIS_BOLD);
    for (HTREEITEM folder : folders)
        m_tree.SetItemState(folder, TVIS_BOLD, TVIS_BOLD);
    for (int i = 0; i < builtIn.GetCount(); ++i)
    {
        const CMaterialObj* material = builtIn.GetAt(i);
        const int kind = KindOf(material);
        HTREEITEM folder = nullptr;
        if (kind == 0)
        {
            // A category outside the list goes into the last folder: with six categories, both 9
            // and -1 end in folder 5. There must be at least one category, since with none the
            // index is -1 and at() throws.
            const int category = static_cast<const CMaterialSolid*>(material)->GetCategory();
            folder = categories.at(
                static_cast<size_t>(category >= 0 && category < static_cast<int>(categories.size())
                                        ? category
                                        : static_cast<int>(categories.size()) - 1));
        }
        else if (kind > 0)
            folder = folders[kind - 1];
        // A material of unknown kind has no folder and is left out of the tree.
        if (folder)
            (void)InsertMaterialItem(material, folder, TVI_LAST);
    }
}

void CEditMaterialsDlg::FillLibraryBranch()
{
    IMaterialsDialogHost& host = TRegistry<IMaterialsDialogHost>::Get();
    // The library is fetched anew at each fill, because the notice that leads here from OnUpdate
    // may mean another library or none.
    m_pLibrary = host.GetMaterialsLib();
    m_hLibraryRoot = nullptr;
    CMaterialsContainer* content = GetLibraryContainer();
    // Without a library the root handle stays null, which Classify and the library edits take as
    // the sign that there is no library branch.
    if (!content)
        return;
    CString text;
    text.Format(m_strLibraryFormat.GetString(), host.GetMaterialsLibPath().GetString());
    m_hLibraryRoot =
        m_tree.InsertItem(text, kFolderImage, kOpenFolderImage, TVI_ROOT, m_hStandardRoot);
    m_tree.SetItemData(m_hLibraryRoot, ToData(content));
    m_tree.SetItemState(m_hLibraryRoot, TVIS_BOLD, TVIS_BOLD);
    for (int i = 0; i < content->GetCount(); ++i)
        (void)InsertMaterialItem(content->GetAt(i), m_hLibraryRoot, TVI_LAST);
    m_tree.Expand(m_hLibraryRoot, TVE_EXPAND);
}

// ---- Items -----------------------------------------------------------------------------------

CEditMaterialsDlg::EItemClass CEditMaterialsDlg::Classify(HTREEITEM item) const
{
    if (!item)
        return EItemClass::None;
    // The class follows from the item's place alone: the two roots are recognised by their
    // handles, everything else by its parent. The item's data is not consulted.
    if (item == m_hStandardRoot)
        return EItemClass::StandardFolder;
    if (m_hLibraryRoot && item == m_hLibraryRoot)
        return EItemClass::LibraryRoot;
    const HTREEITEM parent = m_tree.GetParentItem(item);
    // The null test matters: with no library open, an item without a parent would otherwise
    // compare equal to the null root and count as a library material.
    if (m_hLibraryRoot && parent == m_hLibraryRoot)
        return EItemClass::LibraryMaterial;
    if (parent == m_hStandardRoot)
        return EItemClass::StandardFolder;
    // Standard materials lie two levels below the root, inside a category or kind folder.
    if (parent && m_tree.GetParentItem(parent) == m_hStandardRoot)
        return EItemClass::StandardMaterial;
    return EItemClass::None;
}

const CMaterialObj* CEditMaterialsDlg::MaterialOf(HTREEITEM item) const
{
    const EItemClass cls = Classify(item);
    // Roots and folders are turned away here because their data is a container or nothing, which
    // must not be cast to a material.
    if (cls != EItemClass::StandardMaterial && cls != EItemClass::LibraryMaterial)
        return nullptr;
    return reinterpret_cast<const CMaterialObj*>(m_tree.GetItemData(item));
}

CMaterialObj* CEditMaterialsDlg::LibraryMaterialOf(HTREEITEM item) const
{
    CMaterialsContainer* content = GetLibraryContainer();
    if (!content || Classify(item) != EItemClass::LibraryMaterial)
        return nullptr;
    // The item yields a const pointer, so the writable one is looked up in the container. This
    // also confirms that the library still holds the material; a standard material never gets this
    // far.
    const int index = content->IndexOf(MaterialOf(item));
    return index >= 0 ? content->GetAt(index) : nullptr;
}

// ---- Selection and pages -----------------------------------------------------------------------

void CEditMaterialsDlg::ShowPage(int kind)
{
    // An invalid kind, such as the -1 of an empty type box, leaves the present page up.
    if (kind < 0 || kind >= kKindCount)
        return;
    for (int i = 0; i < kKindCount; ++i)
        if (m_pages[static_cast<size_t>(i)]->GetSafeHwnd())
            m_pages[static_cast<size_t>(i)]->ShowWindow(i == kind ? SW_SHOW : SW_HIDE);
    m_nShownPage = kind;
}

void CEditMaterialsDlg::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nFill > 0)
        return;
    OnSelectionChanged();
}

void CEditMaterialsDlg::OnSelectionChanged()
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    const EItemClass cls = Classify(item);
    // The library root is not read-only: with it selected, the name, type and page can be filled
    // in for a new material.
    const bool readOnly = cls == EItemClass::None || cls == EItemClass::StandardFolder ||
                          cls == EItemClass::StandardMaterial;
    const CMaterialObj* material = MaterialOf(item);
    m_pCurrent = material;
    // For a root or folder the name and page keep what they showed. The values of a standard
    // material can thus be taken along by selecting it first and the library root next.
    if (material)
    {
        SetDlgItemText(IDC_NAME, material->GetName());
        const int kind = KindOf(material);
        if (kind >= 0)
        {
            m_type.SetCurSel(kind);
            ShowPage(kind);
        }
    }
    if (CWnd* name = GetDlgItem(IDC_NAME))
        name->EnableWindow(readOnly ? FALSE : TRUE);
    m_type.EnableWindow(readOnly ? FALSE : TRUE);
    // This must follow ShowPage, so that the page just chosen for the material is the one locked
    // and loaded.
    if (m_nShownPage >= 0)
    {
        CMaterialEditPage& page = GetPage(m_nShownPage);
        page.SetReadOnly(readOnly ? 1 : 0);
        // A material of unknown kind did not switch the page, so the shown page may belong to
        // another kind and must not load it.
        if (material && KindOf(material) == m_nShownPage)
            page.LoadFromMaterial(*material);
    }
    const bool inLibrary = cls == EItemClass::LibraryRoot || cls == EItemClass::LibraryMaterial;
    auto enable = [this](int id, bool on)
    {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_REMOVE_ALL, inLibrary);
    enable(IDC_UPDATE, cls == EItemClass::LibraryMaterial);
    enable(IDC_REMOVE, cls == EItemClass::LibraryMaterial);
    // Add stays available even on a standard material, because OnAdd takes its values from the
    // fields and not from the selected item. Without a library it returns at once.
    enable(IDC_ADD, true);
}

void CEditMaterialsDlg::SelectAndShow(HTREEITEM item)
{
    // A selection made here is followed at once, whether or not the control reports it.
    ++m_nFill;
    m_tree.SelectItem(item);
    --m_nFill;
    OnSelectionChanged();
}

void CEditMaterialsDlg::OnTypeChanged()
{
    const int kind = m_type.GetCurSel();
    // Only the page changes here. The selected material keeps its kind until Update, and the new
    // page shows what it held before, since nothing is loaded into it.
    if (kind != m_nShownPage)
        ShowPage(kind);
}

// ---- Library edits -----------------------------------------------------------------------------

CMaterialObj* CEditMaterialsDlg::BuildMaterial(CMaterialObj* existing,
                                               const CMaterialNameChecker& checker,
                                               std::unique_ptr<CMaterialObj>& created)
{
    // On return, `created` holds an object only when a new one had to be made; otherwise
    // `existing` was changed in place. The callers use this to tell whether the container needs a
    // new entry.
    created.reset();
    CString name;
    // The name is settled first, so giving up at this point leaves nothing made and nothing
    // changed.
    if (CNameConflictDlg::ResolveName(checker, GetDlgItemText(IDC_NAME).GetString(), name, this) ==
        0)
        return nullptr;
    const int kind = m_type.GetCurSel();
    if (kind < 0 || kind >= kKindCount)
        return nullptr;
    CMaterialObj* material = existing;
    // An object cannot change its class, so another kind needs a new object: a solid updated with
    // the type box on Liquid yields a new CMaterialLiquid, while Solid reuses the old one.
    if (!existing || KindOf(existing) != kind)
    {
        created = NewMaterialOfKind(kind);
        material = created.get();
    }
    if (!material || !GetPage(kind).StoreToMaterial(*material))
    {
        // A new object whose page was refused is destroyed here; an existing material stays with
        // the library.
        created.reset();
        return nullptr;
    }
    // The name is set after the page has been stored, so a refused page does not rename an
    // existing material.
    material->SetName(name);
    return material;
}

void CEditMaterialsDlg::SetLibraryModified()
{
    if (m_pLibrary)
        m_pLibrary->SetModified(true);
}

int CEditMaterialsDlg::Ask(UINT stringId, const char* fallback, UINT type)
{
    return AfxMessageBox(LoadResStringOr(stringId, fallback), type);
}

void CEditMaterialsDlg::OnAdd()
{
    CMaterialsContainer* content = GetLibraryContainer();
    if (!content || !m_hLibraryRoot)
        return;
    const HTREEITEM selected = m_tree.GetSelectedItem();
    const EItemClass cls = Classify(selected);
    // A selected library material serves as the anchor and the new one goes directly after it, in
    // the container and in the tree alike. With any other selection it goes to the end of both,
    // which keeps the two in the same order.
    const CMaterialObj* anchor = nullptr;
    HTREEITEM after = TVI_LAST;
    if (cls == EItemClass::LibraryMaterial)
    {
        anchor = MaterialOf(selected);
        after = selected;
    }
    // With null as the second argument no material is exempt, so every name in the library counts
    // as taken.
    const CMaterialNameChecker checker(content, nullptr);
    std::unique_ptr<CMaterialObj> created;
    CMaterialObj* material = BuildMaterial(nullptr, checker, created);
    if (!material || !created)
        return;
    // Ownership passes to the container; `material` goes on pointing to the same object for the
    // tree item.
    if (anchor)
        (void)content->InsertNear(created.release(), anchor, false);
    else
        content->Add(created.release());
    int image = 0;
    int selectedImage = 0;
    KindImages(KindOf(material), image, selectedImage);
    const HTREEITEM item =
        m_tree.InsertItem(material->GetName(), image, selectedImage, m_hLibraryRoot, after);
    // The data must be in place before SelectAndShow, which reads the material back from the item.
    m_tree.SetItemData(item, ToData(material));
    SelectAndShow(item);
    SetLibraryModified();
}

void CEditMaterialsDlg::OnUpdateMaterial()
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    // Null for anything but a material of the library, so standard materials cannot be updated.
    CMaterialObj* old = LibraryMaterialOf(item);
    CMaterialsContainer* content = GetLibraryContainer();
    if (!old || !content)
        return;
    // The old material is exempt from the check, so it can be updated under its own name.
    const CMaterialNameChecker checker(content, old);
    std::unique_ptr<CMaterialObj> created;
    CMaterialObj* material = BuildMaterial(old, checker, created);
    if (!material)
        return;
    if (created)
    {
        // Another kind: the new object takes the old one's place in the list.
        const int index = content->IndexOf(old);
        (void)content->InsertNear(created.release(), old, true);
        // The new object was put in front of the old one, which moved up by one: an old material
        // at index 3 leaves the new one at 3 and is itself removed from 4. This destroys it, so
        // `old` must not be used afterwards.
        content->RemoveAtAndDelete(index + 1);
    }
    int image = 0;
    int selectedImage = 0;
    KindImages(KindOf(material), image, selectedImage);
    m_tree.SetItemText(item, material->GetName());
    m_tree.SetItemImage(item, image, selectedImage);
    // The item stays where it is but needs the new address, because the object it pointed to may
    // have just been destroyed. The same holds for m_pCurrent.
    m_tree.SetItemData(item, ToData(material));
    m_pCurrent = material;
    SetLibraryModified();
}

void CEditMaterialsDlg::OnRemove()
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    const EItemClass cls = Classify(item);
    // Standard items and the library root are refused with a message before the user is asked to
    // confirm anything.
    if (cls == EItemClass::None || cls == EItemClass::StandardFolder ||
        cls == EItemClass::StandardMaterial)
    {
        (void)Ask(kNoDeleteStandard, "You cannot delete default materials or folders.",
                  MB_OK | MB_ICONERROR);
        return;
    }
    if (cls == EItemClass::LibraryRoot)
    {
        (void)Ask(kNoDeleteLibrary,
                  "You cannot delete a library folder. Use Close Library command.",
                  MB_OK | MB_ICONERROR);
        return;
    }
    if (Ask(kAskDelete, "Are you sure you want to delete this material?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CMaterialObj* material = LibraryMaterialOf(item);
    CMaterialsContainer* content = GetLibraryContainer();
    if (!material || !content)
        return;
    // The successor is found while the item still exists. After the last material the selection
    // falls back to the library root.
    HTREEITEM next = m_tree.GetNextSiblingItem(item);
    if (!next)
        next = m_hLibraryRoot;
    // The item goes first: its selection change must not see a destroyed material.
    ++m_nFill;
    m_tree.DeleteItem(item);
    --m_nFill;
    // Forgotten before the object is destroyed, so that no later step can meet a dangling pointer.
    m_pCurrent = nullptr;
    (void)content->RemoveAndDelete(material);
    SelectAndShow(next);
    SetLibraryModified();
}

void CEditMaterialsDlg::OnRemoveAll()
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    // The command works from the library root or from a material in it. For a standard item this
    // gives a folder other than the library root, and the test below ends the command.
    const HTREEITEM folder = item == m_hLibraryRoot ? item : m_tree.GetParentItem(item);
    CMaterialsContainer* content = GetLibraryContainer();
    if (!folder || folder == m_hStandardRoot || folder != m_hLibraryRoot || !content)
        return;
    if (Ask(kAskDeleteAll, "Are you sure you want to delete all materials from this library?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ++m_nFill;
    // The first child is asked for again after each deletion, since a deleted item can no longer
    // name its next sibling.
    for (HTREEITEM child = m_tree.GetChildItem(folder); child; child = m_tree.GetChildItem(folder))
        m_tree.DeleteItem(child);
    --m_nFill;
    m_pCurrent = nullptr;
    // The container is cleared after the items are gone, so no item is left pointing to a removed
    // material.
    content->Clear();
    SelectAndShow(folder);
    SetLibraryModified();
}

void CEditMaterialsDlg::OnLibraryMenu()
{
    CLibraryBrowserDlg::ShowCommandMenu(
        *this, IDC_LIBRARY_MENU, kLibraryMenuPath,
        [this](UINT id) { return CTestEnableCmdUI::IsMenuItemEnabled(*this, id) != FALSE; });
}

BOOL CEditMaterialsDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                 AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The dialog's own handlers come first; only what they leave unhandled is passed on.
    if (CTreeDragDlgBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The library file commands go on to the library's manager, as they would through the
    // owner to the application.
    CCmdTarget* target = TRegistry<IMaterialsDialogHost>::Get().GetLibraryCommandTarget();
    // Without a target the command counts as unhandled.
    return target && target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CEditMaterialsDlg::OnOK()
{
    // Enter presses Update, the default button; the dialog closes by Close alone.
}

// ---- Notices ---------------------------------------------------------------------------------

void CEditMaterialsDlg::OnUpdate(const void*, std::uint64_t hints, CObject*)
{
    // The hints are a set of bits, and every notice without the library bit is ignored. The handle
    // test covers notices that arrive before the tree exists.
    if (!(hints & kHintMaterialsLibChanged) || !m_tree.GetSafeHwnd())
        return;
    // A drag may have started from an item of the library branch, which is deleted below, so it is
    // ended first.
    m_drag.End();
    // The old library's materials are gone with it: the current material is forgotten unless
    // it is a standard one, before any item of the old branch can hand it out again.
    const CMaterialsContainer& builtIn =
        TRegistry<IMaterialsDialogHost>::Get().GetBuiltInMaterials();
    const HTREEITEM selected = m_tree.GetSelectedItem();
    // Noted before the branch is deleted, because afterwards the tree can no longer tell where the
    // selection was.
    const bool selectionInLibrary =
        selected && (selected == m_hLibraryRoot ||
                     (m_hLibraryRoot && m_tree.GetParentItem(selected) == m_hLibraryRoot));
    if (m_pCurrent && builtIn.IndexOf(m_pCurrent) < 0)
        m_pCurrent = nullptr;
    ++m_nFill;
    // Deleting the root takes its child items with it. The handle is then cleared, since it no
    // longer names an item.
    if (m_hLibraryRoot)
        m_tree.DeleteItem(m_hLibraryRoot);
    m_hLibraryRoot = nullptr;
    FillLibraryBranch();
    // A selection among the standard items is left alone. One that was in the library moves to the
    // new library root, or to the standard root when no library is open any more.
    if (selectionInLibrary || !m_tree.GetSelectedItem())
        m_tree.SelectItem(m_hLibraryRoot ? m_hLibraryRoot : m_hStandardRoot);
    --m_nFill;
    // Called even if the selection did not change, because the notices were held back and the
    // fields and buttons must match the new state.
    OnSelectionChanged();
}

void CEditMaterialsDlg::OnUnitsChanging()
{
    // The typed values are read while the old units still apply; OnUnitsChanged then shows the
    // same values in the new ones. Without this step, text not yet read would be lost when the
    // page is written again.
    if (m_nShownPage >= 0 && GetPage(m_nShownPage).GetSafeHwnd())
        (void)GetPage(m_nShownPage).UpdateData(TRUE);
}

void CEditMaterialsDlg::OnUnitsChanged()
{
    // The shared services have to know the new units before the page is written out, or the values
    // would appear in the old ones.
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    if (m_nShownPage >= 0 && GetPage(m_nShownPage).GetSafeHwnd())
        (void)GetPage(m_nShownPage).UpdateData(FALSE);
    // Hidden pages are included because OnTypeChanged can show one later without loading it.
    for (auto& page : m_pages)
        page->RefreshUnitLabels();
}

// ---- Drag and drop ---------------------------------------------------------------------------

HTREEITEM CEditMaterialsDlg::DropFolderOf(HTREEITEM& item) const
{
    // The argument is changed as well: over a child the parent is returned and the item stays as
    // the place to insert after; over a root the root itself is returned and the item becomes
    // null. A drop on the library root therefore appends at the end.
    if (!item)
        return nullptr;
    const HTREEITEM parent = m_tree.GetParentItem(item);
    if (parent)
        return parent;
    const HTREEITEM root = item;
    item = nullptr;
    return root;
}

bool CEditMaterialsDlg::IsStandardFolder(HTREEITEM folder) const
{
    // True for the standard root and for the folders directly below it, that is, wherever a
    // standard material can lie.
    return folder == m_hStandardRoot || m_tree.GetParentItem(folder) == m_hStandardRoot;
}

bool CEditMaterialsDlg::CanCarry(HTREEITEM item) const
{
    // Roots and folders cannot be dragged, as they stand for no material.
    return MaterialOf(item) != nullptr;
}

bool CEditMaterialsDlg::CanDropInto(HTREEITEM folder) const
{
    return !IsStandardFolder(folder);
}

void CEditMaterialsDlg::RefuseDrop()
{
    // The highlight is removed and the selection returns to the dragged item, so the dialog looks
    // as it did before the drag.
    m_tree.SelectDropTarget(nullptr);
    if (const HTREEITEM dragItem = m_drag.GetDragItem())
    {
        SelectAndShow(dragItem);
        m_tree.EnsureVisible(dragItem);
    }
}

void CEditMaterialsDlg::Drop(CPoint dialogPoint, bool move)
{
    HTREEITEM dropItem = m_drag.ItemAt(dialogPoint);
    const HTREEITEM dragItem = m_drag.GetDragItem();
    if (!dropItem)
        return;
    // From here on a null dropItem means the drop was on a root, not that nothing was hit.
    const HTREEITEM folder = DropFolderOf(dropItem);
    CMaterialsContainer* content = GetLibraryContainer();
    const CMaterialObj* dragged = MaterialOf(dragItem);
    // IsStandardFolder is reached only with a valid folder. Dropping an item on itself is refused
    // as well, which keeps the anchor below distinct from the moved material.
    if (!folder || IsStandardFolder(folder) || folder != m_hLibraryRoot || !content || !dragged ||
        dropItem == dragItem)
    {
        RefuseDrop();
        return;
    }
    // A standard material is never taken out of the built-in database: moving one copies it.
    CMaterialObj* moved = move ? LibraryMaterialOf(dragItem) : nullptr;
    // A moved material keeps its place in the checker's eyes: its own name is no conflict.
    const CMaterialNameChecker checker(content, moved);
    CString name;
    // The name is settled before the container is touched, so giving up leaves both the library
    // and the tree as they were.
    if (CNameConflictDlg::ResolveName(checker, dragged->GetName().GetString(), name, this) == 0)
    {
        RefuseDrop();
        return;
    }
    // The anchor cannot be the moved material, so it is still in the list after the removal below
    // and can be inserted next to.
    const CMaterialObj* anchor = dropItem ? MaterialOf(dropItem) : nullptr;
    CMaterialObj* material = nullptr;
    if (moved)
    {
        (void)content->Remove(moved);
        // Remove takes the object out without destroying it, unlike RemoveAndDelete, and the same
        // object is put back at its new place.
        material = moved;
    }
    else
        material = dragged->Clone().release();
    // Set before the tree item is made, since the item's text is read from the material.
    material->SetName(name);
    if (anchor)
        (void)content->InsertNear(material, anchor, false);
    else
        content->Add(material);
    int image = 0;
    int selectedImage = 0;
    KindImages(KindOf(material), image, selectedImage);
    const HTREEITEM item = m_tree.InsertItem(material->GetName(), image, selectedImage, folder,
                                             dropItem ? dropItem : TVI_LAST);
    m_tree.SetItemData(item, ToData(material));
    m_tree.SelectDropTarget(nullptr);
    if (moved)
    {
        // The old item still points to the moved material, as the new one does. It is deleted with
        // notices held back, so that its going does not start a selection change halfway.
        ++m_nFill;
        m_tree.DeleteItem(dragItem);
        --m_nFill;
    }
    // After a move the source item no longer exists, so the drag must let go of its handle.
    m_drag.ForgetSource();
    SelectAndShow(item);
    SetLibraryModified();
}
