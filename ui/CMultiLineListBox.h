// CMultiLineListBox: an owner-drawn list box whose items wrap over as many lines as their
// text needs, each item with its own text and background colour (exchanged while it is
// selected). The list box owns each item's record of text and colours.
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/window/CListBox.h"

#include <memory>
#include <vector>

class CDC;

class CMultiLineListBox : public CListBox
{
    DECLARE_DYNAMIC(CMultiLineListBox)

public:
    /// Left margin of an item's text, in pixels.
    static constexpr int kTextIndent = 5;

    /// What an item shows.
    struct CItem
    {
        CString text;
        COLORREF textColor = 0;
        COLORREF backColor = 0;
    };

    CMultiLineListBox();
    ~CMultiLineListBox() override;

    /// Appends the text as an item in the given colours; answers its index (LB_ERR on failure).
    int AddItem(const CString& text, COLORREF textColor, COLORREF backColor);
    /// Removes the item and its record.
    void DeleteItem(int index);
    /// The item's record; null when it has none.
    const CItem* GetItem(int index) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CItem>> m_items;
};
