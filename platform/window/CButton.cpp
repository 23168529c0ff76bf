// CButton: check state through the peer.
#include "platform/window/CButton.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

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
