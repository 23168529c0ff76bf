// CButton: check state through the peer, and the native behaviour of owner-drawn buttons.
#include "platform/window/CButton.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CPaintDC.h"

// Passes check state and pictures to the window's peer and runs the press, paint and click cycle
// of owner-drawn buttons. A press sets m_pressed and invalidates the window; the paint that
// follows goes through WindowProc to OnPaint, which hands the state to DrawItem. The release
// clears the flag and notifies a click if the pointer is still inside. The mouse handlers return
// at once for other styles.
IMPLEMENT_DYNAMIC(CButton, CWnd)

BEGIN_MESSAGE_MAP(CButton, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int CButton::GetCheck() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetCheck() : 0;
}

void CButton::SetCheck(int nCheck)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetCheck(nCheck);
}

BOOL CButton::SetBitmap(const CBitmap& picture, COLORREF transparent)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    CWndPeer::TButtonImage image;
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    if (width > 0 && height > 0)
    {
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // COLORREF keeps red in its low byte, while the pixels here have red in bits 16 to 23, so
        // the key is rebuilt in pixel order: RGB(255, 0, 128) is 0x008000FF and becomes
        // 0x00FF0080.
        const std::uint32_t clear = (static_cast<std::uint32_t>(GetRValue(transparent)) << 16) |
                                    (static_cast<std::uint32_t>(GetGValue(transparent)) << 8) |
                                    GetBValue(transparent);
        for (int y = 0; y < height; ++y)
        {
            std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * width;
            picture.ReadRowRgb(y, row);
            // The comparison ignores the top byte. A match becomes 0 throughout, and other pixels
            // get a top byte of FF.
            for (int x = 0; x < width; ++x)
                row[x] = (row[x] & 0xFFFFFFu) == clear ? 0u : (row[x] | 0xFF000000u);
        }
    }
    peer->SetButtonImage(std::move(image));
    return TRUE;
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A WM_PAINT entry in the map would claim painting for native buttons too, so it is routed
    // here. A subclass with its own entry is left to the base class.
    if (message == WM_PAINT && IsOwnerDrawn() && !FindMessageEntry(WM_PAINT, 0, 0))
    {
        OnPaint();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CButton::OnPaint()
{
    CWndPeer* peer = GetPeer();
    if (!peer || !IsOwnerDrawn())
        return;
    // item.pDC points at this local context, so DrawItem must not keep the pointer.
    CPaintDC dc(this);
    DRAWITEMSTRUCT item;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.hwndItem = m_hWnd;
    item.pDC = &dc;
    item.rcItem = CRect(CPoint(), peer->GetClientSize());
    if (m_pressed)
        item.itemState |= ODS_SELECTED;
    if (!peer->IsEnabled())
        item.itemState |= ODS_DISABLED;
    if (peer->HasFocus())
        item.itemState |= ODS_FOCUS;
    DrawItem(&item);
}

void CButton::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    if (!IsOwnerDrawn() || !IsWindowEnabled())
        return;
    m_pressed = true;
    SetFocus();
    Invalidate();
}

void CButton::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    // A release without a press here is ignored, so dragging in from elsewhere does not click.
    if (!IsOwnerDrawn() || !m_pressed)
        return;
    // Cleared before the notification, so a click handler finds the button up.
    m_pressed = false;
    Invalidate();
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        if (CWndPeer* peer = GetPeer())
            peer->NotifyCommand(BN_CLICKED);
}

BOOL CButton::Create(const CString& caption, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                     UINT nID)
{
    return CreateControl(EWndKind::Button, caption, dwStyle, rect, pParentWnd,
                         static_cast<int>(nID));
}
