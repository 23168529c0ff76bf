// CMultiLineListBox: item records, word-wrapped measuring and painting of the items.
#include "ui/CMultiLineListBox.h"

#include "platform/paint/CDC.h"
#include "platform/window/CClientDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMultiLineListBox, CListBox)

BEGIN_MESSAGE_MAP(CMultiLineListBox, CListBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMultiLineListBox::CMultiLineListBox() = default;

CMultiLineListBox::~CMultiLineListBox() = default;

int CMultiLineListBox::AddItem(const CString& text, COLORREF textColor, COLORREF backColor)
{
    const int index = AddString(text);
    if (index == LB_ERR)
        return LB_ERR;
    auto item = std::make_unique<CItem>(CItem{text, textColor, backColor});
    SetItemData(index, reinterpret_cast<DWORD_PTR>(item.get()));
    m_items.push_back(std::move(item));
    return index;
}

const CMultiLineListBox::CItem* CMultiLineListBox::GetItem(int index) const
{
    const DWORD_PTR data = GetItemData(index);
    if (data == 0 || data == static_cast<DWORD_PTR>(LB_ERR))
        return nullptr;
    // Only records of ours are answered: item data set by other code is not a record.
    const auto* item = reinterpret_cast<const CItem*>(data);
    const bool ours = std::any_of(m_items.begin(), m_items.end(),
                                  [item](const auto& owned) { return owned.get() == item; });
    return ours ? item : nullptr;
}

void CMultiLineListBox::DeleteItem(int index)
{
    if (const CItem* item = GetItem(index))
    {
        SetItemData(index, 0);
        std::erase_if(m_items, [item](const auto& owned) { return owned.get() == item; });
    }
    DeleteString(static_cast<UINT>(index));
}

void CMultiLineListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CString text;
    GetText(static_cast<int>(lpMeasureItemStruct->itemID), text);
    CClientDC dc(this);
    if (CFont* font = GetFont())
        dc.SelectObject(font);
    // Measured in the width the text is drawn in: the full width would leave a text that
    // wraps once more behind its margin a line short, its last line cut off.
    const int width = static_cast<int>(lpMeasureItemStruct->itemWidth) - kTextIndent;
    CRect rect(0, 0, std::max(width, 1), 0);
    lpMeasureItemStruct->itemHeight =
        static_cast<UINT>(dc.DrawText(text, &rect, DT_WORDBREAK | DT_CALCRECT));
}

void CMultiLineListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = lpDrawItemStruct->pDC;
    const CItem* item = GetItem(static_cast<int>(lpDrawItemStruct->itemID));
    if (!dc || !item)
        return;
    COLORREF text = item->textColor;
    COLORREF back = item->backColor;
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        std::swap(text, back);
    const COLORREF oldText = dc->SetTextColor(text);
    const COLORREF oldBack = dc->SetBkColor(back);
    CRect rect = lpDrawItemStruct->rcItem;
    dc->FillSolidRect(rect, back);
    rect.left += kTextIndent;
    dc->DrawText(item->text, &rect, DT_WORDBREAK);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
}

void CMultiLineListBox::OnDestroy()
{
    CListBox::OnDestroy();
    if (GetPeer())
    {
        for (int i = 0; i < GetCount(); ++i)
            SetItemData(i, 0);
    }
    m_items.clear();
}
