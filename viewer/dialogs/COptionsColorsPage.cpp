// COptionsColorsPage: the groups and colour items, their swatches, the tool following the
// selection, and the colours the user makes with it.
#include "viewer/dialogs/COptionsColorsPage.h"

#include "viewer/dialogs/COptionsDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CAppProfile.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <array>

namespace
{
// Builds a two-level tree of groups and colours from two constant tables and edits the colours
// through one shared tool. While the page is open, each colour item's data holds its working
// colour, and m_descriptions links the item to the settings field behind it. Load copies fields to
// items, Store copies items to fields, and OnColorChanged changes the selected item. The swatches
// are drawn from the item data, so UpdateSwatches has to follow a change to it.
constexpr const char* kColorsTemplate = "quenvale/dialogs/351-options-colors.json";
/// The swatch pictures.
constexpr int kSwatchWidth = 16;
constexpr int kSwatchHeight = 12;

// A top-level row of the tree; the hint is what the document's views are sent when a colour under
// this row changes.
struct TGroupRow
{
    UINT textId;
    const char* text;
    std::uint32_t hint;
};
// The position in this table is the group number used by kColorRows, so reordering it means
// renumbering the colours. The first and last groups share a hint because both keep their colours
// in the 3-D view settings.
constexpr std::array<TGroupRow, 4> kGroupRows = {{
    {365, "3D View", CPlot3DDoc::hint3DViewSettings},
    {366, "Section View", CPlot3DDoc::hintSectionView},
    {367, "XY Plot View", CPlot3DDoc::hintXyPlotView},
    {419, "Objects Manager", CPlot3DDoc::hint3DViewSettings},
}};

// The field is reached through a function because its address depends on the profile, which is
// known only at run time.
struct TColorRow
{
    int group;
    UINT textId;
    const char* text;
    COLORREF* (*field)(quenvale::CAppProfile&);
};
// The rows must number exactly kColorCount, here 7 + 6 + 4 + 2 = 19: a missing one would leave a
// null function pointer that OnInitDialog calls. Their order sets the order of m_items and so the
// swatch numbers.
const std::array<TColorRow, COptionsColorsPage::kColorCount> kColorRows = {{
    {0, 370, "Background",
     [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_backgroundColor; }},
    {0, 371, "Components",
     [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_componentsColor; }},
    {0, 372, "Frames", [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_framesColor; }},
    {0, 373, "Sections", [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_sectionsColor; }},
    {0, 374, "Selection",
     [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_selectionColor; }},
    {0, 375, "Vectors", [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_vectorsColor; }},
    {0, 378, "Arrowheads",
     [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_arrowheadsColor; }},
    {1, 370, "Background",
     [](quenvale::CAppProfile& p) { return &p.m_pSectionView->m_backgroundColor; }},
    {1, 376, "Grid", [](quenvale::CAppProfile& p) { return &p.m_pSectionView->m_gridColor; }},
    {1, 377, "Labels", [](quenvale::CAppProfile& p) { return &p.m_pSectionView->m_labelsColor; }},
    {1, 374, "Selection",
     [](quenvale::CAppProfile& p) { return &p.m_pSectionView->m_selectionColor; }},
    {1, 375, "Vectors", [](quenvale::CAppProfile& p) { return &p.m_pSectionView->m_vectorsColor; }},
    {1, 378, "Arrowheads",
     [](quenvale::CAppProfile& p) { return &p.m_pSectionView->m_arrowheadsColor; }},
    {2, 370, "Background",
     [](quenvale::CAppProfile& p) { return &p.m_pXyPlotView->m_backgroundColor; }},
    {2, 376, "Grid", [](quenvale::CAppProfile& p) { return &p.m_pXyPlotView->m_gridColor; }},
    {2, 377, "Labels", [](quenvale::CAppProfile& p) { return &p.m_pXyPlotView->m_labelsColor; }},
    {2, 379, "Scales", [](quenvale::CAppProfile& p) { return &p.m_pXyPlotView->m_scalesColor; }},
    {3, 420, "Background",
     [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_objManBackgroundColor; }},
    {3, 421, "Text", [](quenvale::CAppProfile& p) { return &p.m_pModelView->m_objManTextColor; }},
}};

/// A swatch: the colour inside a one-pixel frame of the window text colour (0xAARRGGBB).
std::vector<std::uint32_t> SwatchPixels(COLORREF color)
{
    // COLORREF keeps red in its lowest byte, the picture wants it above green and blue, so the
    // channels are swapped: RGB(255, 128, 0), stored as 0x000080FF, becomes 0xFFFF8000.
    const std::uint32_t fill = 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) |
                               (std::uint32_t{GetGValue(color)} << 8) | GetBValue(color);
    std::vector<std::uint32_t> pixels(kSwatchWidth * kSwatchHeight, fill);
    for (int y = 0; y < kSwatchHeight; ++y)
        for (int x = 0; x < kSwatchWidth; ++x)
            if (x == 0 || y == 0 || x == kSwatchWidth - 1 || y == kSwatchHeight - 1)
                pixels[static_cast<std::size_t>(y * kSwatchWidth + x)] = 0xFF000000u;
    return pixels;
}
} // namespace

BEGIN_MESSAGE_MAP(COptionsColorsPage, COptionsPageBase)
    ON_NOTIFY(TVN_SELCHANGED, COptionsColorsPage::kTree, OnTreeSelChanged)
END_MESSAGE_MAP()

COptionsColorsPage::COptionsColorsPage() : COptionsPageBase(kTemplateId, kColorsTemplate)
{
    m_tool.SetListener(this);
}

void COptionsColorsPage::DoDataExchange(CDataExchange* pDX)
{
    COptionsPageBase::DoDataExchange(pDX);
    // Attaches m_tree to the control; OnInitDialog can insert items only after this has run.
    DDX_Control(pDX, kTree, m_tree);
    // The exchange needs a colour variable, but the real colours live in the tree items, so this
    // one is discarded.
    COLORREF scratch = 0;
    DDX_ColorSelectTool(pDX, kArea, kSlider, kSample, m_tool, scratch);
}

BOOL COptionsColorsPage::OnInitDialog()
{
    COptionsPageBase::OnInitDialog();
    quenvale::CAppProfile& profile = Profile();
    // Item handles belong to one tree window; those kept from an earlier window would be stale.
    m_groups.clear();
    m_items.clear();
    m_descriptions.clear();
    for (const TGroupRow& row : kGroupRows)
    {
        const HTREEITEM item = m_tree.InsertItem(LoadResStringOr(row.textId, row.text));
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        m_groups.push_back({item, row.hint});
    }
    for (const TColorRow& row : kColorRows)
    {
        const HTREEITEM item =
            m_tree.InsertItem(LoadResStringOr(row.textId, row.text),
                              m_groups[static_cast<std::size_t>(row.group)].item);
        // The pointer is kept for the page's lifetime, so the profile must refill its settings
        // objects in place and not replace them.
        COLORREF* field = row.field(profile);
        m_tree.SetItemData(item, *field);
        m_descriptions[item] = {row.group, field};
        m_items.push_back(item);
    }
    for (const TGroup& group : m_groups)
        m_tree.Expand(group.item, TVE_EXPAND);
    UpdateSwatches();
    m_tool.Show(false);
    if (!m_items.empty())
        m_tree.SelectItem(m_items.front());
    // Called directly as well, so the tool is right even if selecting the item sent no
    // notification.
    FollowSelection();
    return TRUE;
}

// Returns null for a group row, since only colour items are entered in the map.
const COptionsColorsPage::ItemDescription* COptionsColorsPage::Describe(HTREEITEM item) const
{
    const auto it = m_descriptions.find(item);
    return it == m_descriptions.end() ? nullptr : &it->second;
}

// Rebuilds the whole list instead of replacing one picture. With the blank at index 0 it holds 20
// images, and colour item 18 uses image 19.
void COptionsColorsPage::UpdateSwatches()
{
    m_swatches.DeleteImageList();
    m_swatches.Create(kSwatchWidth, kSwatchHeight, 0, kColorCount + 1, 0);
    // State image 0 is no image.
    (void)m_swatches.Add(kSwatchWidth, kSwatchHeight,
                         std::vector<std::uint32_t>(kSwatchWidth * kSwatchHeight, 0));
    for (std::size_t i = 0; i < m_items.size(); ++i)
        (void)m_swatches.Add(kSwatchWidth, kSwatchHeight,
                             SwatchPixels(static_cast<COLORREF>(m_tree.GetItemData(m_items[i]))));
    // The tree is given the list anew because the one it used before was deleted above.
    m_tree.SetImageList(&m_swatches, TVSIL_STATE);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_tree.SetItemStateImage(m_items[i], static_cast<int>(i) + 1);
}

void COptionsColorsPage::FollowSelection()
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    // Groups sit at the root, so an item without a parent has no colour to edit.
    if (!selected || !m_tree.GetParentItem(selected))
    {
        m_tool.Show(false);
        return;
    }
    m_tool.Show(true);
    m_tool.SetColor(static_cast<COLORREF>(m_tree.GetItemData(selected)));
}

void COptionsColorsPage::OnTreeSelChanged(NMHDR* /*header*/, LRESULT* result)
{
    FollowSelection();
    if (result)
        *result = 0;
}

void COptionsColorsPage::Load()
{
    for (const auto& [item, description] : m_descriptions)
        m_tree.SetItemData(item, *description.field);
    UpdateSwatches();
    FollowSelection();
}

void COptionsColorsPage::Store()
{
    // The map has no fixed order, which does no harm: each item writes a different field.
    for (const auto& [item, description] : m_descriptions)
        *description.field = static_cast<COLORREF>(m_tree.GetItemData(item));
}

void COptionsColorsPage::Apply()
{
    std::uint32_t hints = 0;
    // The hints are bit flags, so the one that two groups share is simply set once.
    for (const TGroup& group : m_groups)
        hints |= group.hint;
    NotifyViews(hints);
}

// Handles a colour made with the tool. The item data changes in either mode; with Preview off the
// settings field waits for Store, and with Preview on it is written here and only its own group's
// views are told.
void COptionsColorsPage::OnColorChanged(COLORREF color)
{
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected || !m_tree.GetParentItem(selected))
        return;
    m_tree.SetItemData(selected, color);
    UpdateSwatches();
    if (Owner() && Owner()->IsPreview())
        if (const ItemDescription* description = Describe(selected))
        {
            *description->field = color;
            NotifyViews(m_groups[static_cast<std::size_t>(description->group)].hint);
        }
    // Null tells the owner not to store and apply this page again: it only marks the change as
    // applied, or as pending with Preview off.
    if (Owner())
        Owner()->OnPageChanged(nullptr);
}
