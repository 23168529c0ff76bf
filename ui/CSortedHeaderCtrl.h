// CSortedHeaderCtrl: the header of a list view that shows by which column the list is
// sorted, with an arrow up (ascending) or down (descending) in that column. Texts may hold
// several lines, and the header may have a fixed height of its own.
#pragma once

#include "platform/CString.h"
#include "platform/window/CWnd.h"

#include <vector>

class CDC;

inline constexpr UINT HDF_LEFT = 0x0000;
inline constexpr UINT HDF_RIGHT = 0x0001;
inline constexpr UINT HDF_CENTER = 0x0002;
inline constexpr UINT HDF_JUSTIFYMASK = 0x0003;
inline constexpr UINT HDF_STRING = 0x4000;
inline constexpr UINT HDF_OWNERDRAW = 0x8000;

class CSortedHeaderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSortedHeaderCtrl)

public:
    struct TItem
    {
        CString text;
        int width = 0;
        UINT format = HDF_LEFT | HDF_STRING;
    };

    /// `fixedHeight` -1 keeps the system's height.
    explicit CSortedHeaderCtrl(BOOL bMultiLine = FALSE, int fixedHeight = -1);

    int InsertItem(int index, const TItem& item);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const TItem& GetItem(int index) const { return m_items.at(static_cast<std::size_t>(index)); }

    /// Stores the column and order, makes that item owner-drawn and repaints; returns the
    /// column sorted before (-1 at first).
    int SetSortColumn(int column, BOOL bAscending);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bAscending; }
    /// Makes every item owner-drawn and repaints.
    void SetOwnerDrawAll();

    /// The text's width in the header's font plus 20; of the widest line in a multi-line
    /// header.
    int GetTextWidth(CDC& dc, const CString& text) const;

    /// The header's layout: with a fixed height the header is fixedHeight + 4 high and the
    /// list starts at fixedHeight + 5 (true); otherwise the standard layout stands (false).
    bool Layout(int& headerHeight, int& listTop) const;

    /// Paints one item: button-face background, the text with its alignment and margins
    /// (lines sharing the height in a multi-line header), and the sort arrow in the sorted
    /// column. A pressed item is drawn 1 pixel right and 2 down.
    void DrawItem(CDC& dc, int index, const CRect& rect, bool pressed) const;
    /// Paints every item side by side from the left edge.
    void Paint(CDC& dc, int height) const;

private:
    int m_nSortColumn = -1;
    BOOL m_bAscending = TRUE;
    BOOL m_bMultiLine;
    int m_nFixedHeight;
    BOOL m_bKeepSystemLayout;
    std::vector<TItem> m_items;
};
