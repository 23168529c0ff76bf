// CReportCtrl: the viewer's report list. Always a report view; keeps its own record behind
// every row (the caller's item data, a text and a background colour per cell), draws each cell
// in its colours and sorts its rows by a clicked column, comparing the cells as hexadecimal
// numbers, decimal numbers (a "%" may follow), dates of the user's locale, or text.
#pragma once

#include "platform/window/CListCtrl.h"

#include <memory>
#include <vector>

class CReportCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(CReportCtrl)

public:
    CReportCtrl() = default;
    ~CReportCtrl() override;

    /// The styles of a report view: the view bits, label editing and no-scroll cleared, child,
    /// visible, both scroll bars and the report view set.
    static DWORD ReportStyle(DWORD style);
    /// The extended styles the control always has: full-row select and sub-item images.
    static constexpr DWORD kOwnExStyle = 0x22;

    /// Creates the control as a report view inside `parent`.
    BOOL Create(CWnd* parent, UINT id, const CRect* rect, DWORD style);
    /// Adds the control's own extended styles to those asked for.
    DWORD SetExtendedStyle(DWORD style);

    /// Inserts a column and gives every row's record default colours for it.
    int InsertColumn(int nCol, const CString& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    /// Forgets the sort and inserts a row whose record holds `data` and default colours.
    int InsertItem(int nItem, const CString& text, DWORD_PTR data = 0);
    BOOL DeleteItem(int nItem);
    /// Deletes every record and row; the number of rows removed.
    int DeleteAllRows();
    /// The caller's value of the row (0 for a row without a record).
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR data);

    BOOL SetCellTextColor(int row, int column, COLORREF colour, BOOL redraw = FALSE);
    /// The cell's colours; the system's window text and window colours out of range.
    COLORREF GetCellTextColor(int row, int column) const;
    COLORREF GetCellBkColor(int row, int column) const;
    /// With mask 1 every row; otherwise the rows having a state bit of the mask.
    int CountItems(UINT mask) const;

    /// Sorts as a click on the column's heading does: ascending unless the column is sorted
    /// ascending already. Nothing for a column outside the header or a list without sort
    /// headers.
    void SortByColumn(int column);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }

    /// Orders two cell texts: negative when `a` comes first, positive when after, 0 equal. Both
    /// whole unsigned hexadecimal numbers, else both decimal (an optional "%" closing), else
    /// both dates of the user's locale, else bytes.
    static int CompareCells(const char* a, const char* b);
    /// Orders `order` (row indices into `texts`) by CompareCells, descending when not
    /// `ascending`, with the quicksort the list uses.
    static void SortOrder(const std::vector<CString>& texts, std::vector<int>& order,
                          bool ascending);

    /// Swallows the Space key.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    BOOL OnColumnClick(NMHDR* header, LRESULT* result);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    struct TRowRecord
    {
        DWORD_PTR data = 0;
        std::vector<COLORREF> text;
        std::vector<COLORREF> back;
    };

    TRowRecord* RecordOf(int item) const;
    /// Shows the record's colours of a cell in the list.
    void ShowCellColours(int item, int column, const TRowRecord& record);
    void ForgetRecord(const TRowRecord* record);

    /// The rows' records; the list's item data points at one.
    std::vector<std::unique_ptr<TRowRecord>> m_records;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
