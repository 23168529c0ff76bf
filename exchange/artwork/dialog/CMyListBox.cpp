// The layer list's items: background (highlighted when selected), focus frame, colour swatch
// and name.
#include "exchange/artwork/dialog/CMyListBox.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"

#include <algorithm>

// Keeps a list box whose strings and `m_items` records run in parallel, so that a row's position
// finds the colour to paint it with. InsertItem and RemoveAllItems change both sides together;
// calling the base class's insert or reset functions directly would put them out of step. DrawItem
// looks its record up by the position the system passes in and paints the whole row from it.
int CMyListBox::InsertItem(int position, const TItem& item)
{
    position = std::clamp(position, 0, m_items.GetCount());
    m_items.InsertAt(position, item);
    // InsertString keeps the given position even in a sorted list box, which AddString would not.
    const int index = InsertString(position, item.name);
    // The record went in first, so it is taken out again when the control refuses the string.
    if (index == LB_ERR)
        m_items.RemoveAt(position);
    return index;
}

void CMyListBox::RemoveAllItems()
{
    ResetContent();
    m_items.RemoveAll();
}

const CMyListBox::TItem* CMyListBox::GetItem(int position) const
{
    return position >= 0 && position < m_items.GetCount() ? &m_items[position] : nullptr;
}

void CMyListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kItemHeight;
}

void CMyListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An empty list with the focus is drawn with item -1, which gives no record and paints
    // nothing.
    const TItem* item = GetItem(static_cast<int>(lpDrawItemStruct->itemID));
    CDC* dc = lpDrawItemStruct->pDC;
    if (item == nullptr || dc == nullptr)
        return;
    const CRect rect = lpDrawItemStruct->rcItem;
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    dc->FillSolidRect(rect, back);
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
    {
        CBrush black;
        black.CreateSolidBrush(RGB(0, 0, 0));
        dc->FrameRect(rect, &black);
    }
    // The swatch: a square frame two pixels inside the item's left end, its inside in the
    // layer's colour.
    const int side = rect.Height() - 4;
    // In a row 18 pixels high the swatch is 14 pixels square, its coloured inside 12, and the name
    // starts 18 pixels from the left.
    const CRect swatch(rect.left + 2, rect.top + 2, rect.left + 2 + side, rect.top + 2 + side);
    CBrush frame;
    frame.CreateSolidBrush(text);
    dc->FrameRect(swatch, &frame);
    dc->FillSolidRect(CRect(swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1),
                      item->colour);
    CRect label(rect.left + rect.Height(), rect.top, rect.right, rect.bottom);
    const COLORREF oldText = dc->SetTextColor(text);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(item->name, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}
