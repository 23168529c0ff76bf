// The Model Check window: the category tree, its switches and counts, and the page shown.
#include "dialogs/check/CModelErrorsDlg.h"

#include "dialogs/check/CModelErrorsCSpcPage.h"
#include "dialogs/check/CModelErrorsLimitPages.h"
#include "dialogs/check/CModelErrorsListPages.h"
#include "dialogs/check/CModelErrorsMatingPage.h"
#include "dialogs/check/ModelCheckIds.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "ui/IDialogServices.h"
#include "ui/ResourceBitmaps.h"

#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/DDX.h"
#include "platform/window/IWindowHost.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include <cstdio>

namespace
{
/// One row of the category tree, in insertion order: the caption's text, its parent row
/// (-1 at the root), its category bit, its page kind and whether it starts expanded.
enum class EPageKind
{
    // A row that only groups others. It still gets a page object, so each row of the table is
    // handled alike.
    subcategory,
    components,
    propsConflicts,
    closeSpacing,
    mates,
    fanVelocity,
    conductivity,
    misc,
};

struct TCategoryRow
{
    unsigned int captionId;
    const char* caption;
    // An index into kCategories. It must name an earlier row, because BuildTree looks up the
    // parent's tree item while inserting the child.
    int parent;
    int bit;
    EPageKind kind;
    bool expanded;
};

// A row's position here is also its index in the page table and the item data of its tree item.
// The parent numbers and kLeafRows count on the same positions, so inserting or moving a row means
// renumbering both. For example, "Fan Velocity" is row 7, its parent 6 is "Properties", and that
// row's parent 1 is "Warnings".
constexpr TCategoryRow kCategories[] = {
    {1044, "Conflicts", -1, MODEL_ERROR_CONFLICT, EPageKind::subcategory, true},
    {1045, "Warnings", -1, MODEL_ERROR_WARNING, EPageKind::subcategory, true},
    {1047, "Component Conflicts", 0, MODEL_ERROR_COMPONENTS, EPageKind::components, false},
    {1404, "Properties Conflicts", 0, MODEL_ERROR_PROPS_CONFLICT, EPageKind::propsConflicts, false},
    {1046, "Closely Spaced", 1, MODEL_ERROR_CLOSE_SPACING, EPageKind::closeSpacing, false},
    {1788, "Mates", 1, MODEL_ERROR_MATES, EPageKind::mates, false},
    {1049, "Properties", 1, MODEL_ERROR_PROPS_WARNING, EPageKind::subcategory, true},
    {1051, "Fan Velocity", 6, MODEL_ERROR_FAN_VELOCITY, EPageKind::fanVelocity, false},
    {1052, "Thermal Conductivity", 6, MODEL_ERROR_CONDUCTIVITY, EPageKind::conductivity, false},
    {1053, "Miscellaneous", 6, MODEL_ERROR_MISC, EPageKind::misc, false},
};

/// The rows of the leaf pages, by the positions of ShowCategoryPage.
constexpr int kLeafRows[CModelErrorsDlg::kLeafCount] = {2, 3, 4, 5, 7, 8, 9};

// The page is only constructed here; BuildTree creates its window. The switch covers the whole
// enumeration, and a value outside it gives nullptr, which the users of the page table test for.
std::unique_ptr<CModelErrorsBasePage> MakePage(EPageKind kind, CSorvikDoc& document,
                                               CModelErrorsDlg* dialog)
{
    switch (kind)
    {
    case EPageKind::subcategory:
        return std::make_unique<CModelErrorsDummyPage>(document, dialog);
    case EPageKind::components:
        return std::make_unique<CModelErrorsCCPage>(document, dialog);
    case EPageKind::propsConflicts:
        return std::make_unique<CModelErrorsPCBPage>(document, dialog);
    case EPageKind::closeSpacing:
        return std::make_unique<CModelErrorsCSpcPage>(document, dialog);
    case EPageKind::mates:
        return std::make_unique<CModelErrorsMatingPage>(document, dialog);
    case EPageKind::fanVelocity:
        return std::make_unique<CModelErrorsFVPage>(document, dialog);
    case EPageKind::conductivity:
        return std::make_unique<CModelErrorsTCPage>(document, dialog);
    case EPageKind::misc:
        return std::make_unique<CModelErrorsMiscPage>(document, dialog);
    }
    return nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CModelErrorsDlg, CDialog)
    ON_NOTIFY(NM_CLICK, mc::IDC_TREE, OnTreeClick)
    ON_NOTIFY(TVN_SELCHANGING, mc::IDC_TREE, OnTreeSelChanging)
    ON_BN_CLICKED(mc::IDC_UPDATE, OnUpdateButton)
    ON_BN_CLICKED(mc::IDC_AUTO_UPDATE, OnAutomaticUpdate)
END_MESSAGE_MAP()

CModelErrorsDlg::CModelErrorsDlg(CSorvikDoc& document, CWnd* owner)
    : CDialog(mc::IDD_MODEL_CHECK, owner), m_document(document),
      m_pUnitsTable(TRegistry<IDialogServices>::Get().GetUnitsTable()),
      m_settings(*dynamic_cast<CModelErrorSettings*>(document.GetModelErrors())),
      m_strCannotSwitch(
          LoadResStringOr(mc::IDS_CANNOT_SWITCH, "You cannot change state of this item"))
{
    (void)m_document.AddListener(this);
}

CModelErrorsDlg::~CModelErrorsDlg()
{
    // The pages go first, while the dialog and the document they were given still exist. Each
    // pointer is emptied in place, and the loops over the table skip entries without a page.
    for (CPageEntry& entry : m_pages)
        entry.page.reset();
    m_pages.clear();
    (void)m_document.RemoveListener(this);
    // Another dialog may be registered with the document by now; its registration must stay.
    if (m_document.GetWindows().GetModelCheckDialog() == this)
        m_document.GetWindows().ForgetModelCheckDialog();
}

CRect& CModelErrorsDlg::RememberedRect()
{
    // One rectangle for the whole process, shared by the dialogs of all documents. With -1 on
    // every side, left is not less than right, so OnInitDialog keeps the default placement until a
    // window has closed.
    static CRect rect(-1, -1, -1, -1);
    return rect;
}

BOOL CModelErrorsDlg::CreateModeless()
{
    // The modeless flag is set only after Create succeeds. PostNcDestroy deletes the object only
    // when the flag is set, so after a failure the object still belongs to the caller.
    if (!Create(mc::IDD_MODEL_CHECK, m_pParentWnd))
        return FALSE;
    m_bModeless = 1;
    return TRUE;
}

BOOL CModelErrorsDlg::OnInitDialog()
{
    const CRect& last = RememberedRect();
    if (last.left < last.right && last.top < last.bottom)
        (void)SetWindowPos(nullptr, last.left, last.top, last.Width(), last.Height(), SWP_NOZORDER);
    (void)m_tree.SubclassDlgItem(mc::IDC_TREE, this);
    // The tree control must be attached before it is filled, and the pages must exist before the
    // base class initialises the dialog, since DoDataExchange walks over them.
    BuildTree();
    (void)m_tree.SetFocus();
    CDialog::OnInitDialog();
    EnableDlgItem(GetSafeHwnd(), mc::IDC_UPDATE, !m_settings.bAutoUpdate);
    RunCheck();
    // FALSE tells Windows that the focus was set here, on the tree, and must not move to the first
    // control.
    return FALSE;
}

void CModelErrorsDlg::BuildTree()
{
    (void)m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 0);
    (void)AddResourceStripImages(m_images, mc::IDB_CATEGORY_IMAGES, 16, 0xFFFFFF);
    (void)m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_pages.clear();
    m_pages.reserve(std::size(kCategories));
    for (const TCategoryRow& row : kCategories)
    {
        const int index = static_cast<int>(m_pages.size());
        const HTREEITEM parent =
            row.parent < 0 ? TVI_ROOT : m_pages[static_cast<size_t>(row.parent)].item;
        // Only row 0 starts with the conflict image. RefreshTree later replaces the image of every
        // row except the two roots.
        const int image = index == 0 ? kImageConflicts : kImageWarnings;
        CPageEntry entry;
        entry.caption = LoadResStringOr(row.captionId, row.caption);
        entry.bit = row.bit;
        // The text stays empty until RefreshTree writes caption and count together. The item data
        // set next is the page-table index by which clicks find their entry.
        entry.item = m_tree.InsertItem(CString(), image, image, parent);
        (void)m_tree.SetItemData(entry.item, static_cast<DWORD_PTR>(index));
        entry.page = MakePage(row.kind, m_document, this);
        if (entry.page && entry.page->CreatePage(this, mc::IDC_PAGE_PLACE))
            entry.page->ShowWindow(SW_HIDE);
        m_pages.push_back(std::move(entry));
    }
    // Expanding waits until all rows are in, because a tree item without children cannot be
    // expanded.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (kCategories[i].expanded)
            (void)m_tree.Expand(m_pages[i].item, TVE_EXPAND);
    (void)m_tree.SelectItem(m_pages[0].item);
    // Position 4, for example, leads to row 7, "Fan Velocity"; row 6 is a grouping row and has no
    // position.
    for (int k = 0; k < kLeafCount; ++k)
        m_positions[static_cast<size_t>(k)] = kLeafRows[k];
}

void CModelErrorsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (CPageEntry& entry : m_pages)
        if (entry.page && entry.page->GetSafeHwnd())
            DDX_Panel(pDX, *entry.page);
    DDX_Check(pDX, mc::IDC_AUTO_UPDATE, m_settings.bAutoUpdate);
}

int CModelErrorsDlg::FindSelectedEntry() const
{
    // Without a tree window or a selection the handle is null, the loop does not start and the
    // result is -1.
    const HTREEITEM selected = m_tree.GetSafeHwnd() ? m_tree.GetSelectedItem() : nullptr;
    for (size_t i = 0; selected && i < m_pages.size(); ++i)
        if (m_pages[i].item == selected)
            return static_cast<int>(i);
    return -1;
}

void CModelErrorsDlg::RunCheck()
{
    // The fields are stored first so that the check uses what the user typed. If the page refuses
    // them, nothing runs and the old findings stay on display.
    if (!StoreShownPage())
        return;
    m_document.SetCurrentObject(nullptr);
    if (!m_document.GetPackageRoot())
        return;
    {
        const CWaitCursor wait;
        // The grids are brought up to date before the check, since some of its findings concern
        // grid lines.
        if (auto* grids = dynamic_cast<IGridsPart*>(m_document.GetGridsPart()))
            grids->UpdateGrids();
        if (IPreprocModelData* data = m_document.GetPreprocModelData())
            data->RunModelCheck();
    }
    RefreshTree();
    // With nothing selected the index is -1, which matches no entry, so all pages are hidden.
    ShowPage(FindSelectedEntry());
}

void CModelErrorsDlg::RefreshTree()
{
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        const CPageEntry& entry = m_pages[i];
        const int count = m_settings.CountErrors(entry.bit);
        char text[64];
        // The stored caption stays without a count, so repeated refreshes do not pile up numbers:
        // "Mates" with 3 findings becomes "Mates (3)".
        std::snprintf(text, sizeof text, " (%d)", count);
        (void)m_tree.SetItemText(entry.item, entry.caption + text);
        if (entry.bit == MODEL_ERROR_CONFLICT || entry.bit == MODEL_ERROR_WARNING)
            continue;
        // A category whose check cannot be switched shows the fixed image; the others show their
        // current state.
        int image = kImageFixed;
        if (m_settings.IsCheckEnabled(entry.bit))
            image = m_settings.GetCheckState(entry.bit) ? kImageOn : kImageOff;
        (void)m_tree.SetItemImage(entry.item, image, image);
    }
}

// Unlike RunCheck, this neither stores fields itself nor starts a check; it only displays the
// findings already there.
void CModelErrorsDlg::RefreshFromModel()
{
    if (!GetSafeHwnd())
        return;
    RefreshTree();
    const int selected = FindSelectedEntry();
    if (selected >= 0)
        ShowPage(selected);
}

void CModelErrorsDlg::ShowCategoryPage(int position, const CString& text)
{
    if (position < 0 || position >= kLeafCount)
        return;
    // The tree's selection stays where it was, so the next RunCheck returns to the selected
    // category's page.
    const int index = m_positions[static_cast<size_t>(position)];
    if (index < 0 || index >= GetPageCount())
        return;
    // The search text must be set before ShowPage, which refills the page. For the other pages the
    // cast fails and the text is ignored.
    if (auto* mates =
            dynamic_cast<CModelErrorsMatingPage*>(m_pages[static_cast<size_t>(index)].page.get()))
        mates->SetSearchText(text);
    ShowPage(index);
}

void CModelErrorsDlg::ShowPage(int index)
{
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        CModelErrorsBasePage* page = m_pages[i].page.get();
        if (!page || !page->GetSafeHwnd())
            continue;
        if (static_cast<int>(i) == index)
        {
            // The page is refilled while it may still be hidden, so it appears with current rows.
            page->Refill();
            page->ShowWindow(SW_SHOW);
            m_nShownPage = index;
        }
        else
            page->ShowWindow(SW_HIDE);
    }
}

void CModelErrorsDlg::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)sender;
    (void)object;
    if (!(hints & kHintUnits))
        return;
    // Hidden pages are relabelled too, because ShowPage does not update unit labels.
    for (CPageEntry& entry : m_pages)
        if (entry.page && entry.page->GetSafeHwnd())
            entry.page->UpdateUnitLabels();
}

// Gives the whole subtree one state, children before the item itself. Items whose switch is not
// enabled are left alone, but their children are still visited.
void CModelErrorsDlg::SetCheckStateTree(HTREEITEM item, int state)
{
    for (HTREEITEM child = m_tree.GetChildItem(item); child;
         child = m_tree.GetNextSiblingItem(child))
    {
        if (m_tree.ItemHasChildren(child))
        {
            // The recursive call also sets the child's own switch at its end, hence the continue.
            SetCheckStateTree(child, state);
            continue;
        }
        const int bit = m_pages[m_tree.GetItemData(child)].bit;
        if (m_settings.IsCheckEnabled(bit))
            m_settings.SetCheckState(bit, state);
    }
    const int bit = m_pages[m_tree.GetItemData(item)].bit;
    if (m_settings.IsCheckEnabled(bit))
        m_settings.SetCheckState(bit, state);
}

void CModelErrorsDlg::OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    if (pResult)
        *pResult = 0;
    // The press that came before may have been refused already (the page told why): the page
    // is not asked twice.
    if (m_bSelectionRefused)
    {
        m_bSelectionRefused = 0;
        m_bPageChangeAllowed = 0;
    }
    else
        m_bPageChangeAllowed = StoreShownPage() ? 1 : 0;
    CPoint point;
    // The click notice is handled without a position, so the cursor's screen position is converted
    // to tree coordinates for the hit test.
    if (!GetCursorPos(&point))
        return;
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    CPoint inIcon;
    const HTREEITEM item = TreeHitTestIcon(m_tree.GetSafeHwnd(), point, flags, inIcon);
    if (!item)
        return;
    const DWORD_PTR index = m_tree.GetItemData(item);
    if (index >= m_pages.size())
        return;
    if (flags & TVHT_ONITEMICON)
    {
        const int bit = m_pages[index].bit;
        if (m_settings.IsCheckEnabled(bit))
        {
            // The clicked item's own state decides for all below it: if "Warnings" is on and
            // "Mates" is off, the click turns both off.
            SetCheckStateTree(item, m_settings.GetCheckState(bit) ? 0 : 1);
            RefreshTree();
            m_document.SetModifiedFlag(TRUE);
            RunCheck();
        }
        else
            (void)AfxMessageBox(m_strCannotSwitch, MB_OK);
    }
    // A click on the icon also shows the page. This works for the item already selected as well,
    // which brings its page back after ShowCategoryPage has shown another.
    if ((flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) &&
        m_bPageChangeAllowed)
        ShowPage(static_cast<int>(index));
}

void CModelErrorsDlg::OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    // A page whose fields are refused keeps the selection, by mouse or by keyboard.
    const bool refuse = !StoreShownPage();
    // A nonzero result makes the tree keep its old selection; the mark tells OnTreeClick that the
    // page has already been asked.
    if (refuse)
        m_bSelectionRefused = 1;
    *pResult = refuse ? 1 : 0;
}

bool CModelErrorsDlg::StoreShownPage()
{
    // The tree's selection decides which page is asked, not m_nShownPage. Without a selected page
    // there is nothing to refuse, so the result is true.
    const int shown = FindSelectedEntry();
    CModelErrorsBasePage* page =
        shown >= 0 ? m_pages[static_cast<size_t>(shown)].page.get() : nullptr;
    return !page || page->StoreSettings();
}

void CModelErrorsDlg::OnUpdateButton()
{
    RunCheck();
}

void CModelErrorsDlg::OnAutomaticUpdate()
{
    // Reads just this one box, without a data exchange that would also involve the pages. Ticking
    // it starts no check by itself.
    m_settings.bAutoUpdate = IsDlgButtonChecked(mc::IDC_AUTO_UPDATE) ? 1 : 0;
    EnableDlgItem(GetSafeHwnd(), mc::IDC_UPDATE, !m_settings.bAutoUpdate);
}

void CModelErrorsDlg::RememberRect()
{
    GetWindowRect(&RememberedRect());
}

void CModelErrorsDlg::OnOK()
{
    // A field that fails the exchange keeps the window open.
    if (!UpdateData(TRUE))
        return;
    // The rectangle must be read while the window still exists. EndDialog suits only a modal
    // dialog; a modeless one has to be destroyed.
    RememberRect();
    if (m_bModeless)
        DestroyWindow();
    else
        EndDialog(IDOK);
}

void CModelErrorsDlg::OnCancel()
{
    // Fields are not exchanged here, so an unacceptable entry cannot prevent cancelling.
    RememberRect();
    if (m_bModeless)
        DestroyWindow();
    else
        EndDialog(IDCANCEL);
}

void CModelErrorsDlg::PostNcDestroy()
{
    if (!m_bModeless)
        return;
    m_document.GetWindows().ForgetModelCheckDialog();
    // Must stay the last statement, as no member may be touched afterwards. A dialog not created
    // modeless belongs to its creator and has returned above.
    delete this;
}
