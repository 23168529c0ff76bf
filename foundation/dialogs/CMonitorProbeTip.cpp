// CMonitorProbeTip: creation, sizing and painting of the tip.
#include "foundation/dialogs/CMonitorProbeTip.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CGdiObject.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CPaintDC.h"

// Sizes and paints a one-line pop-up from fields its owner fills in directly. Setting the text or
// origin moves nothing by itself: the next paint measures the text, moves the window to fit, then
// draws. GetTipRect computes the same rectangle without moving the window, so its formula and the
// one in OnPaint must stay alike.
IMPLEMENT_DYNAMIC(CMonitorProbeTip, CWnd)

BEGIN_MESSAGE_MAP(CMonitorProbeTip, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace
{
/// The room around the text.
constexpr int kExtraWidth = 10;
constexpr int kExtraHeight = 5;
} // namespace

BOOL CMonitorProbeTip::CreateTip(CWnd* host)
{
    // A second call while the window exists also returns FALSE and leaves that window alone.
    if (!host || GetSafeHwnd())
        return FALSE;
    // A pop-up, so that the tip may reach past its owner's edges.
    if (!Create(nullptr, nullptr, WS_POPUP | WS_BORDER, CRect(0, 0, 25, 25), host, 0))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

// Changes the fields only; it neither hides the window nor asks for a repaint.
void CMonitorProbeTip::Reset()
{
    m_strText.Empty();
    m_nItem = -1;
    m_ptOrigin = CPoint(0, 0);
}

CRect CMonitorProbeTip::GetTipRect() const
{
    // Stays 0 without a window, which leaves a bare 10 by 5 rectangle at the origin.
    CSize extent(0, 0);
    if (GetSafeHwnd())
    {
        CClientDC dc(const_cast<CMonitorProbeTip*>(this));
        CGdiObject* old = dc.SelectStockObject(ANSI_VAR_FONT);
        extent = dc.GetTextExtent(m_strText);
        if (old)
            dc.SelectObject(old);
    }
    // Text of 80 by 13 at (100, 200) gives (100, 200, 190, 218).
    return CRect(m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + extent.cx + kExtraWidth,
                 m_ptOrigin.y + extent.cy + kExtraHeight);
}

void CMonitorProbeTip::OnPaint()
{
    CPaintDC dc(this);
    CGdiObject* old = dc.SelectStockObject(ANSI_VAR_FONT);
    const CSize extent = dc.GetTextExtent(m_strText);
    // The place follows the origin and the text, on the screen.
    const CRect place(m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + extent.cx + kExtraWidth,
                      m_ptOrigin.y + extent.cy + kExtraHeight);
    CRect now;
    GetWindowRect(&now);
    if (now != place)
        MoveWindow(place, FALSE);
    // Read after the move, so that fill, frame and text use the new size.
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, m_background);
    CBrush frame(RGB(0, 0, 0));
    dc.FrameRect(client, &frame);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(m_strText, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old)
        dc.SelectObject(old);
}
