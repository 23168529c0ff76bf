// CListCtrl: a list view; the code uses it in report style with columns, item data, images,
// selection states and sorting by a compare function.
#pragma once

#include "platform/window/CWnd.h"

class CImageList;

inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x0040;
inline constexpr DWORD LVS_EX_INFOTIP = 0x0400;
/// The parts of a row that GetItemRect measures besides LVIR_BOUNDS (the whole row).
inline constexpr UINT LVIR_ICON = 1;
inline constexpr UINT LVIR_LABEL = 2;
/// Where HitTest found the point.
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

/// The text colour of a row that draws as the list does.
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

/// Compares the item data of two items: negative, zero or positive.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)

public:
    int InsertColumn(int nCol, const CString& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnCount() const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);

    /// Inserts at nItem (or in sorted place with LVS_SORTASCENDING / LVS_SORTDESCENDING);
    /// returns the index, -1 on failure.
    int InsertItem(int nItem, const CString& text, int nImage = -1);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int nItem, int nSubItem, const CString& text);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR data);
    DWORD_PTR GetItemData(int nItem) const;
    /// Sets the fields named in nMask (LVIF_TEXT, LVIF_IMAGE, LVIF_STATE, LVIF_PARAM).
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, const char* text, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    int GetItemImage(int nItem) const;
    /// The row's own text colour, in every column; CLR_DEFAULT gives it the list's again.
    BOOL SetItemTextColor(int nItem, COLORREF color);
    /// The row's own text colour; CLR_DEFAULT when it has none (or there is no such row).
    COLORREF GetItemTextColor(int nItem) const;
    /// The row's own background, in every column; CLR_DEFAULT gives it the list's again. (Not
    /// a framework call: the framework's lists colour rows by custom drawing.)
    BOOL SetItemBkColor(int nItem, COLORREF color);
    /// The row's own background; CLR_DEFAULT when it has none (or there is no such row).
    COLORREF GetItemBkColor(int nItem) const;
    UINT GetItemState(int nItem, UINT nMask) const;
    /// Sets state bits of one item, or of all items with nItem -1; sends LVN_ITEMCHANGED for
    /// each item whose state changed.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    /// The next item after nItem (-1: from the first) that has the LVNI_ flags; -1 when none.
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    /// The selected item of a single-selection list, or -1 (not a framework call).
    int GetSelectionMark() const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    /// The item's rectangle in client coordinates: the whole row (LVIR_BOUNDS), its small
    /// image (LVIR_ICON) or the rest of its first column (LVIR_LABEL). A report row shows,
    /// from kImageMargin on, its state image, then its small image, then its label; a part
    /// whose image list is not set has no width.
    BOOL GetItemRect(int nItem, CRect* lpRect, UINT nCode) const;
    /// The row at a point in client coordinates, or -1; `pFlags` gets the part hit (LVHT_).
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    /// The room a report row leaves before its first image.
    static constexpr int kImageMargin = 5;
    /// How many whole items the view shows at once.
    int GetCountPerPage() const;

    /// Starts editing the item's label (LVN_BEGINLABELEDIT may refuse: FALSE).
    BOOL EditLabel(int nItem);
    /// Ends the label edit under way: with bCancel the old label stays; otherwise the text
    /// typed so far is offered through LVN_ENDLABELEDIT. FALSE when none was under way.
    BOOL EndEditLabelNow(BOOL bCancel);
    /// The item whose label is being edited; -1 when none.
    int GetEditedItem() const;

    /// Sorts the items by their item data with the compare function; stable.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    /// Sorts by item index (the function receives the indexes before the sort); stable.
    BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    /// Shows the sort arrow on one column header (-1: none).
    void SetSortIndicator(int nCol, BOOL bAscending);

    /// Returns the previous list; the list is not owned and must outlive the control.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const;
};
