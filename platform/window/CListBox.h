// CListBox: a list of texts with item data; single or multiple selection, optionally sorted.
// An owner-drawn list box (LBS_OWNERDRAWVARIABLE) asks MeasureItem for each item's height when
// the item is added and paints every shown item through DrawItem, one below the other from the
// top index.
#pragma once

#include "platform/window/CWnd.h"

#include <vector>

inline constexpr int LB_ERR = -1;
inline constexpr UINT ODT_LISTBOX = 2;

/// The size request of an owner-drawn item: the control fills in the width, MeasureItem the
/// height.
struct MEASUREITEMSTRUCT
{
    UINT CtlType = ODT_LISTBOX;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    DWORD_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)

public:
    /// Appends, or inserts in sorted place with LBS_SORT; returns the index.
    int AddString(const CString& text);
    int InsertString(int nIndex, const CString& text);
    /// Returns the remaining count, or LB_ERR.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetText(int nIndex, CString& text) const;
    int GetTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR data);
    int FindString(int nStartAfter, const CString& text) const;
    int FindStringExact(int nStartAfter, const CString& text) const;
    int SelectString(int nStartAfter, const CString& text);

    /// The selected row of a single-selection list, or LB_ERR.
    int GetCurSel() const;
    /// Selects a row (-1: none); LB_ERR for a bad index. Sends no notification.
    int SetCurSel(int nSelect);
    // Multiple selection.
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, int* rgIndex) const;

    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    /// The width in pixels the list scrolls across (0: the client width). The toolkit's list
    /// scrolls across its widest row by itself; the width is kept for those who ask.
    void SetHorizontalExtent(int cxExtent) { m_horizontalExtent = cxExtent < 0 ? 0 : cxExtent; }
    int GetHorizontalExtent() const { return m_horizontalExtent; }

    // Owner drawing.
    bool IsOwnerDrawn() const { return (GetStyle() & LBS_OWNERDRAWVARIABLE) != 0; }
    /// The height MeasureItem gave the item; LB_ERR for a bad index or a list not owner-drawn.
    int GetItemHeight(int nIndex) const;
    /// The owner-drawn item under a client point, or LB_ERR.
    int ItemFromPoint(CPoint point) const;
    /// The item's rectangle in client coordinates, counted from the top index (items above it
    /// lie above the client area); LB_ERR for a bad index.
    int GetItemRect(int nIndex, CRect* rect) const;
    /// Paints one item: the request holds the context, the item's rectangle, its data and
    /// ODS_SELECTED when it is selected.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    /// Sets itemHeight for the item (itemWidth is the client width).
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { (void)lpMeasureItemStruct; }

    /// Owner-drawn list boxes paint their items; others leave WM_PAINT to the toolkit.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    /// The native painting of an owner-drawn list: the window colour, then each item.
    void OnPaint();
    /// An owner-drawn list selects the item clicked (Ctrl toggles it in a multiple-selection
    /// list) and tells its parent.
    void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    /// Measures a newly inserted item of an owner-drawn list.
    void OnItemInserted(int index);
    void RepaintOwnerDrawn();

    /// Heights of an owner-drawn list's items, in row order.
    std::vector<int> m_itemHeights;
    int m_horizontalExtent = 0;
};
