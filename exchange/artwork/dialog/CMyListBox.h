// CMyListBox: the artwork dialog's list of layers, each item drawn with a swatch of its layer's
// colour before its name. The records are kept parallel to the list's items.
#pragma once

#include "foundation/Array.h"

#include "platform/CString.h"
#include "platform/window/CListBox.h"

class CMyListBox : public CListBox
{
public:
    /// One item: the layer's index, name and colour (0x00BBGGRR).
    struct TItem
    {
        int index = 0;
        CString name;
        COLORREF colour = 0;
    };

    /// The fixed height of every item, pixels.
    static constexpr int kItemHeight = 18;

    /// Inserts an item at `position` (a negative one counts as 0, one past the end appends),
    /// shifting the later records; the list's index of the item, or LB_ERR.
    int InsertItem(int position, const TItem& item);
    void RemoveAllItems();
    const TItem* GetItem(int position) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    Array<TItem> m_items;
};
