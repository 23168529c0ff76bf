// CClientDC: the paint surface when there is one, a measuring context otherwise.
#include "platform/window/CClientDC.h"

#include "platform/window/CWnd.h"

CClientDC::CClientDC(CWnd* pWnd)
{
    CWndPeer* peer = pWnd ? pWnd->GetPeer() : nullptr;
    if (!peer)
        return;
    m_hWnd = pWnd->m_hWnd;
    peer->AttachPaintSurface(*this);
}

CClientDC::~CClientDC()
{
    DeleteDC();
}
