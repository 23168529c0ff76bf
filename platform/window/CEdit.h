// CEdit: a single- or multi-line edit field.
#pragma once

#include "platform/window/CWnd.h"

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)

public:
    /// Makes the control inside pParentWnd at rect (client coordinates of the parent).
    BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);
    /// Selects characters start..end-1; end -1 selects to the end of the text.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    /// Replaces the selection with the text (the caret ends after it).
    void ReplaceSel(const CString& text);
    /// The most characters the user may type; 0 for no limit.
    void SetLimitText(UINT nMax);
    void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
};
