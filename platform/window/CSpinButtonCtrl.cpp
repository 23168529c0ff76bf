// CSpinButtonCtrl: range, position and buddy through the peer.
#include "platform/window/CSpinButtonCtrl.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetRange(nLower, nUpper);
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    nLower = nUpper = 0;
    if (CWndPeer* peer = GetPeer())
        peer->GetRange(nLower, nUpper);
}

int CSpinButtonCtrl::SetPos32(int nPos)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    const int old = peer->GetPos();
    int low = 0;
    int high = 0;
    peer->GetRange(low, high);
    nPos = std::clamp(nPos, std::min(low, high), std::max(low, high));
    peer->SetPos(nPos);
    if ((peer->GetStyle() & UDS_SETBUDDYINT) && peer->GetBuddy())
        peer->GetBuddy()->GetWnd()->SetWindowText(FormatString("%d", nPos));
    return old;
}

int CSpinButtonCtrl::GetPos32(BOOL* pError) const
{
    if (pError)
        *pError = FALSE;
    CWndPeer* peer = GetPeer();
    if (!peer)
    {
        if (pError)
            *pError = TRUE;
        return 0;
    }
    CWndPeer* buddy = peer->GetBuddy();
    if (!(peer->GetStyle() & UDS_SETBUDDYINT) || !buddy)
        return peer->GetPos();
    CString text = buddy->GetText();
    text.Trim();
    char* end = nullptr;
    const long value = std::strtol(text.GetString(), &end, 10);
    if (text.IsEmpty() || *end != '\0')
    {
        if (pError)
            *pError = TRUE;
        return peer->GetPos();
    }
    return static_cast<int>(value);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return nullptr;
    CWndPeer* old = peer->GetBuddy();
    peer->SetBuddy(pWndBuddy ? pWndBuddy->GetPeer() : nullptr);
    return old ? old->GetWnd() : nullptr;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    CWndPeer* peer = GetPeer();
    CWndPeer* buddy = peer ? peer->GetBuddy() : nullptr;
    return buddy ? buddy->GetWnd() : nullptr;
}
