// CDialogEx: background colour.
#include "platform/window/CDialogEx.h"

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint)
{
    m_backgroundColor = color;
    m_hasBackground = true;
    if (CWndPeer* peer = GetPeer())
    {
        peer->SetBackgroundColor(color);
        if (bRepaint)
            Invalidate();
    }
}

BOOL CDialogEx::OnInitDialog()
{
    // A colour set before the window existed is given to it now.
    if (m_hasBackground)
    {
        if (CWndPeer* peer = GetPeer())
            peer->SetBackgroundColor(m_backgroundColor);
    }
    return CDialog::OnInitDialog();
}
