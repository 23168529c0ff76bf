// CTabCtrl: a row of tabs; the parent shows the page of the selected tab. A child window can
// be attached as the page of a tab, so the back end shows it inside the control.
#pragma once

#include "platform/window/CWnd.h"

/// The control shows the selected page only, without the row of tabs (a wizard's pages).
inline constexpr DWORD TCS_PAGESONLY = 0x0004;

class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)

public:
    /// Returns the index of the new tab, -1 on failure.
    int InsertItem(int nItem, const CString& text);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    CString GetItemText(int nItem) const;
    BOOL SetItemText(int nItem, const CString& text);
    int GetCurSel() const;
    /// Selects a tab without notifications; returns the previous selection, -1 on failure.
    int SetCurSel(int nItem);
    /// Shows the window inside the control as the page of the tab.
    BOOL AttachPage(int nItem, CWnd* pPage);
};
