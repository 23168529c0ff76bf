// CDialogEx: the dialog base most dialogs derive from; it adds a background colour.
#pragma once

#include "platform/window/CDialog.h"

class CDialogEx : public CDialog
{
    DECLARE_DYNAMIC(CDialogEx)

public:
    CDialogEx() = default;
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : CDialog(nIDTemplate, pParentWnd)
    {
    }
    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    bool HasBackgroundColor() const { return m_hasBackground; }

private:
    COLORREF m_backgroundColor = 0;
    bool m_hasBackground = false;
};
