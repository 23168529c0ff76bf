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
    /// The colour the dialog's background is filled with, from now on and when it is created.
    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);
    BOOL OnInitDialog() override;
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    bool HasBackgroundColor() const { return m_hasBackground; }

private:
    COLORREF m_backgroundColor = 0;
    bool m_hasBackground = false;
};
