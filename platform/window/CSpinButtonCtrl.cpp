// CSpinButtonCtrl: range, position and buddy through the peer.
#include "platform/window/CSpinButtonCtrl.h"

#include <optional>

// Passes an up-down control's range, position and buddy window to the peer and keeps nothing
// itself. Setting a position also hands the number to the buddy, and reading one prefers the
// buddy's number where the peer has one, so a typed value counts over the stored position.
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
    // Clamped before both writes so that peer and buddy agree: with a range of 0 to 10, a request
    // for 15 gives 10 to each.
    nPos = peer->ClampToRange(nPos);
    peer->SetPos(nPos);
    peer->SetBuddyInt(nPos);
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
    if (!peer->HasBuddyInt())
        return peer->GetPos();
    if (const std::optional<int> typed = peer->GetBuddyInt())
        return *typed;
    // The buddy gave no number, so the caller gets the stored position, and the flag tells it from
    // a typed one.
    if (pError)
        *pError = TRUE;
    return peer->GetPos();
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
