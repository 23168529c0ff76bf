// COptionsPalettePage: the palette strips, the rows' painting, the exchange of the chosen
// palette and the choice made current.
#include "viewer/dialogs/COptionsPalettePage.h"

#include "viewer/dialogs/COptionsDlg.h"

#include "viewer/settings/CAppProfile.h"
#include "viewer/settings/CPaletteTable.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cstddef>

namespace
{
// Shows the palettes as owner-drawn list rows and keeps the chosen one in the profile.
// OnInitDialog turns each palette into a one-pixel-high picture, which DrawRow stretches across
// its row. The row number is also the index into the pictures and the palette table, so the three
// must keep the same order. Selecting a row only reports a change; Store writes the index and
// Apply hands it on.
constexpr const char* kPaletteTemplate = "quenvale/dialogs/354-options-palette.json";

/// The check mark in a cell: a short stroke down to the right and a long one up.
void DrawCheck(CDC& dc, const CRect& cell)
{
    const int x = cell.left + 4;
    const int y = cell.top + cell.Height() / 2;
    // For a cell of (2, 0, 22, 20) the mark runs from (6, 10) to (10, 14) and up to (18, 5).
    const CPoint mark[3] = {{x, y}, {x + 4, y + 4}, {x + 12, y - 5}};
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.Polyline(mark, 3);
    // The old pen goes back before the local one is destroyed, as a pen must not be deleted while
    // selected in a device context.
    dc.SelectObject(old);
}
} // namespace

void CPaletteStripList::DrawItem(LPDRAWITEMSTRUCT item)
{
    m_page.DrawRow(item);
}

void CPaletteStripList::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    item->itemHeight = COptionsPalettePage::kCellHeight;
}

BEGIN_MESSAGE_MAP(COptionsPalettePage, COptionsPageBase)
    ON_LBN_SELCHANGE(COptionsPalettePage::kList, OnSelChange)
END_MESSAGE_MAP()

COptionsPalettePage::COptionsPalettePage() : COptionsPageBase(kTemplateId, kPaletteTemplate)
{
}

BOOL COptionsPalettePage::OnInitDialog()
{
    (void)m_list.SubclassDlgItem(kList, this);
    m_strips.clear();
    const CPaletteTable* palettes = Owner() ? Owner()->GetServices().palettes : nullptr;
    const int count = palettes ? palettes->GetCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        auto strip = std::make_unique<TDIBMem>();
        const TPaletteEntry* colors = palettes->GetPalette(i);
        if (strip->Create(CPaletteTable::kPaletteSize, 1, 24, 0))
        {
            auto* pixel = static_cast<BYTE*>(strip->GetInfo().bits);
            for (int k = 0; k < CPaletteTable::kPaletteSize; ++k, pixel += 3)
            {
                // A 24-bit DIB stores its bytes in the order blue, green, red.
                pixel[0] = colors[k].blue;
                pixel[1] = colors[k].green;
                pixel[2] = colors[k].red;
            }
        }
        // Added even when Create failed, so that later pictures keep the index of their palette.
        m_strips.push_back(std::move(strip));
        CString text;
        text.Format("%d", i + 1);
        (void)m_list.AddString(text);
    }
    // Runs last, because its load selects a row and checks the index against the filled list.
    return COptionsPageBase::OnInitDialog();
}

void COptionsPalettePage::DoDataExchange(CDataExchange* pDX)
{
    COptionsPageBase::DoDataExchange(pDX);
    if (!m_list.GetSafeHwnd())
        return;
    int& index = Profile().m_pMisc->m_paletteIndex;
    // With 5 palettes, a stored 7 loads as no selection, which the store then skips, leaving 7.
    if (pDX->m_bSaveAndValidate)
    {
        // A stored index past the table stays until the user picks a palette.
        if (const int selected = m_list.GetCurSel(); selected != LB_ERR)
            index = selected;
    }
    else
        (void)m_list.SetCurSel(index >= 0 && index < m_list.GetCount() ? index : -1);
}

CRect COptionsPalettePage::StripRect(const CRect& row)
{
    // A row of (0, 0, 200, 20) gives (24, 1, 196, 19).
    return CRect(row.left + kCellWidth + 4, row.top + 1, row.right - 4, row.bottom - 1);
}

void COptionsPalettePage::DrawRow(LPDRAWITEMSTRUCT item)
{
    CDC* dc = item->pDC;
    const int index = static_cast<int>(item->itemID);
    if (!dc || index < 0 || index >= static_cast<int>(m_strips.size()))
        return;
    const CRect& row = item->rcItem;
    dc->FillSolidRect(row, RGB(255, 255, 255));
    CRect strip = StripRect(row);
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(strip, &black);
    strip.DeflateRect(1, 1);
    const TWinDIBInfo& info = m_strips[static_cast<std::size_t>(index)]->GetInfo();
    if (info.bits && strip.Width() > 0 && strip.Height() > 0)
        (void)dc->StretchDIBits(strip.left, strip.top, strip.Width(), strip.Height(), 0, 0,
                                info.width, info.height, info.bits, info.header, DIB_RGB_COLORS,
                                SRCCOPY);
    if (item->itemState & ODS_SELECTED)
        DrawCheck(*dc, CRect(row.left + 2, row.top, row.left + 2 + kCellWidth, row.bottom));
}

void COptionsPalettePage::OnSelChange()
{
    Invalidate(FALSE);
    m_list.Invalidate(FALSE);
    ReportChange();
}

void COptionsPalettePage::Apply()
{
    const COptionsDlg* owner = Owner();
    // Takes the index from the profile, not from the list, so a new choice counts only after
    // Store.
    if (owner && owner->GetServices().selectPalette)
        owner->GetServices().selectPalette(Profile().m_pMisc->m_paletteIndex);
}
