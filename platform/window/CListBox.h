// CListBox: a list of texts with item data; single or multiple selection, optionally sorted.
#pragma once

#include "platform/window/CWnd.h"

inline constexpr int LB_ERR = -1;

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
};
