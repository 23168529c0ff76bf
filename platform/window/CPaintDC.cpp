// CPaintDC: lent the back end's paint surface for the length of the handler.
#include "platform/window/CPaintDC.h"

#include "platform/window/CWnd.h"

CPaintDC::CPaintDC(CWnd* pWnd)
{
    CWndPeer* peer = pWnd ? pWnd->GetPeer() : nullptr;
    if (!peer)
        return;
    m_hWnd = pWnd->m_hWnd;
    m_ps.rcPaint = CRect(CPoint(), peer->GetClientSize());
    peer->AttachPaintSurface(*this);
}

CPaintDC::~CPaintDC()
{
    // The surface belongs to the back end's paint event: let go of it before that ends.
    DeleteDC();
}
