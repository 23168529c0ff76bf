// CComboBox: a drop-down list of texts with item data, with or without an edit field.
#pragma once

#include "platform/window/CWnd.h"

inline constexpr int CB_ERR = -1;

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)

public:
    /// Makes the control inside pParentWnd at rect (client coordinates of the parent).
    BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);
    /// Appends, or inserts in sorted place with CBS_SORT; returns the index.
    int AddString(const CString& text);
    int InsertString(int nIndex, const CString& text);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetLBText(int nIndex, CString& text) const;
    int GetLBTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR data);
    int FindString(int nStartAfter, const CString& text) const;
    int FindStringExact(int nStartAfter, const CString& text) const;
    int SelectString(int nStartAfter, const CString& text);
    int GetCurSel() const;
    /// Selects a row (-1: none) and shows its text; sends no notification.
    int SetCurSel(int nSelect);
};
