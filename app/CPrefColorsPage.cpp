// CPrefColorsPage: the colour tree, its swatch and the colour dialog.
#include "app/CPrefColorsPage.h"

#include "app/CAppProfile.h"
#include "app/PreferencesIds.h"

#include "platform/CStringTable.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CColorDialog.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/CTreeCtrl.h"

// Lets the user change colours in a working copy, m_colors, which reaches the profile only in
// OnOK. Each colour item in the tree carries its index as item data; UpdateSelection turns that
// into m_selected, on which the edit button, the colour dialog and the swatch depend. Loading and
// storing both go through GetProfileSlot, so a colour returns to the place it came from.
IMPLEMENT_DYNAMIC(CPrefColorsPage, CPrefUtilPage)

BEGIN_MESSAGE_MAP(CPrefColorsPage, CPrefUtilPage)
    ON_NOTIFY(TVN_SELCHANGED, pref::IDC_COLOR_TREE, OnTreeSelChanged)
    ON_NOTIFY(NM_DBLCLK, pref::IDC_COLOR_TREE, OnTreeDblClk)
    ON_BN_CLICKED(pref::IDC_COLOR_EDIT, OnEdit)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPrefColorsPage::CSwatch, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace
{
constexpr unsigned int kViewsRoot = 606;
constexpr unsigned int kMonitorRoot = 602;
// Marks an item without a colour; it cannot clash with the indices 0 to 22.
constexpr DWORD_PTR kRootData = static_cast<DWORD_PTR>(-1);
/// Pixels between a root and its colours.
constexpr UINT kColorTreeIndent = 25;

/// The tree's items in order: the colour's index, whether it sits under Monitor, its name.
struct TColorItem
{
    int index;
    bool monitor;
    unsigned int name;
};
// The flag here only picks the root in the tree, while GetProfileSlot picks the profile block. The
// two must agree for each index, and a new colour needs an entry here, a slot there and a larger
// kColors.
constexpr TColorItem kItems[] = {
    {0, false, 608},  {1, false, 613},  {2, false, 614},  {3, false, 610},  {4, false, 617},
    {5, false, 611},  {6, false, 612},  {7, false, 607},  {8, false, 615},  {9, false, 618},
    {10, false, 619}, {11, false, 616}, {12, false, 609}, {13, true, 603},  {14, true, 604},
    {15, true, 605},  {16, false, 958}, {17, false, 959}, {18, true, 1947}, {19, true, 1948},
    {20, true, 1949}, {21, true, 1950}, {22, true, 1951},
};
} // namespace

// Later colours were given indices after the first sixteen, yet each block stays contiguous: the
// views fill slots 0 to 14 and the monitor slots 0 to 7.
void CPrefColorsPage::GetProfileSlot(int index, bool& monitor, int& slot)
{
    // Views: 0 to 12, then 16 and 17; monitor: 13 to 15, then 18 to 22.
    if (index <= 12)
    {
        monitor = false;
        slot = index;
    }
    else if (index <= 15)
    {
        monitor = true;
        slot = index - 13;
    }
    else if (index <= 17)
    {
        monitor = false;
        // Index 16 gives slot 13, the one after index 12's slot.
        slot = index - 3;
    }
    else
    {
        monitor = true;
        // Index 18 gives slot 3, following index 15 in slot 2; index 22 gives slot 7.
        slot = index - 15;
    }
}

CPrefColorsPage::CPrefColorsPage(CAppProfile* profile, CSorvikDoc* document)
    : CPrefUtilPage(pref::kColorsTemplate, profile, document)
{
    // Filled before there is a window, so GetColor and OnOK already work on a page that was not
    // opened.
    LoadFromProfile();
}

void CPrefColorsPage::LoadFromProfile()
{
    for (int i = 0; i < kColors; ++i)
    {
        bool monitor = false;
        int slot = 0;
        GetProfileSlot(i, monitor, slot);
        m_colors[static_cast<std::size_t>(i)] =
            monitor ? m_pProfile->m_monitorColors[static_cast<std::size_t>(slot)]
                    : m_pProfile->m_viewColors[static_cast<std::size_t>(slot)];
    }
    RepaintSwatch();
}

void CPrefColorsPage::OnOK()
{
    for (int i = 0; i < kColors; ++i)
    {
        bool monitor = false;
        int slot = 0;
        GetProfileSlot(i, monitor, slot);
        (monitor ? m_pProfile->m_monitorColors[static_cast<std::size_t>(slot)]
                 : m_pProfile->m_viewColors[static_cast<std::size_t>(slot)]) =
            m_colors[static_cast<std::size_t>(i)];
    }
}

BOOL CPrefColorsPage::OnInitDialog()
{
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(pref::IDC_COLOR_TREE));
    // Set before the window is attached, so that its first paint can already ask the page for a
    // colour.
    m_swatch.m_pPage = this;
    if (!m_swatch.GetSafeHwnd())
        (void)m_swatch.SubclassDlgItem(pref::IDC_COLOR_SWATCH, this);
    // Read again so that the page opens with the profile's present colours, not those from its
    // construction.
    LoadFromProfile();
    if (tree)
    {
        tree->SetIndent(kColorTreeIndent);
        const HTREEITEM views = tree->InsertItem(LoadResString(kViewsRoot));
        const HTREEITEM monitor = tree->InsertItem(LoadResString(kMonitorRoot));
        for (const HTREEITEM root : {views, monitor})
        {
            // Index 0 is a real colour, so the roots need a mark of their own.
            tree->SetItemData(root, kRootData);
            tree->SetItemState(root, TVIS_BOLD, TVIS_BOLD);
        }
        for (const TColorItem& item : kItems)
        {
            const HTREEITEM added =
                tree->InsertItem(LoadResString(item.name), item.monitor ? monitor : views);
            tree->SetItemData(added, static_cast<DWORD_PTR>(item.index));
        }
        (void)tree->Expand(views, TVE_EXPAND);
        (void)tree->Expand(monitor, TVE_EXPAND);
    }
    m_selected = -1;
    return CPrefUtilPage::OnInitDialog();
}

void CPrefColorsPage::UpdateSelection()
{
    const auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(pref::IDC_COLOR_TREE));
    const HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    // A missing tree or an empty selection is treated like a root and gives -1.
    const DWORD_PTR data = item ? tree->GetItemData(item) : kRootData;
    m_selected = data == kRootData ? -1 : static_cast<int>(data);
    if (CWnd* edit = GetDlgItem(pref::IDC_COLOR_EDIT))
        edit->EnableWindow(m_selected != -1 ? TRUE : FALSE);
    RepaintSwatch();
}

void CPrefColorsPage::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    UpdateSelection();
}

void CPrefColorsPage::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posted rather than called, so the tree finishes its double-click handling before the modal
    // dialog opens. It arrives at OnEdit as a button click would.
    PostMessage(WM_COMMAND, MAKEWPARAM(pref::IDC_COLOR_EDIT, BN_CLICKED), 0);
}

void CPrefColorsPage::OnEdit()
{
    UpdateSelection();
    // The posted double-click does not pass through the button, so its disabled state cannot stop
    // a root from getting here; this test does.
    if (m_selected < 0 || m_selected >= kColors)
        return;
    // A reference into the working copy: the new colour is stored in place, and the profile's view
    // or monitor colour changes only in OnOK.
    COLORREF& color = m_colors[static_cast<std::size_t>(m_selected)];
    CColorDialog dialog(color, CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT, this);
    // The dialog works directly on the profile's array, so custom colours do not wait for OnOK.
    dialog.m_cc.lpCustColors = m_pProfile->m_customColors.data();
    if (dialog.DoModal() != IDOK)
        return;
    color = dialog.GetColor();
    RepaintSwatch();
}

COLORREF CPrefColorsPage::GetSwatchColor() const
{
    return m_selected >= 0 && m_selected < kColors ? m_colors[static_cast<std::size_t>(m_selected)]
                                                   : GetSysColor(COLOR_BTNFACE);
}

void CPrefColorsPage::RepaintSwatch()
{
    // LoadFromProfile also runs in the constructor, when there is no swatch window yet. No
    // background erase is asked for, as OnPaint fills the whole client area.
    if (m_swatch.GetSafeHwnd())
        m_swatch.Invalidate(FALSE);
}

void CPrefColorsPage::CSwatch::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, m_pPage ? m_pPage->GetSwatchColor() : GetSysColor(COLOR_BTNFACE));
}
