// CHoverEditBox2: hover requests and their forwarding.
#include "viewer/dialogs/CHoverEditBox2.h"

#include "platform/window/MouseTracking.h"

// Turns a resting pointer into a hover message for the parent window, renewing the request on each
// move because Windows ends hover tracking once the message is sent.
IMPLEMENT_DYNAMIC(CHoverEditBox2, CEdit)

BEGIN_MESSAGE_MAP(CHoverEditBox2, CEdit)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

void CHoverEditBox2::OnMouseMove(UINT /*flags*/, CPoint /*point*/)
{
    TRACKMOUSEEVENT request;
    request.dwFlags = TME_HOVER;
    request.hwndTrack = GetSafeHwnd();
    request.dwHoverTime = kHoverTime;
    (void)TrackMouseEvent(&request);
}

void CHoverEditBox2::OnMouseHover(UINT flags, CPoint point)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Converted through screen coordinates, since the parent's client origin differs from the
    // edit's.
    ClientToScreen(&point);
    parent->ScreenToClient(&point);
    parent->SendMessage(WM_MOUSEHOVER, flags,
                        MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}
