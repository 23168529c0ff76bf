// CProgressCtrl: range and position through the peer.
#include "platform/window/CProgressCtrl.h"

#include <algorithm>

// Keeps the range and position in the peer and just the step in the control, so without a peer
// positions read as 0 and setting them does nothing.
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetRange(nLower, nUpper);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    // Zeroed first so the caller gets defined values when there is no peer.
    nLower = nUpper = 0;
    if (CWndPeer* peer = GetPeer())
        peer->GetRange(nLower, nUpper);
}

int CProgressCtrl::SetPos(int nPos)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    const int old = peer->GetPos();
    peer->SetPos(peer->ClampToRange(nPos));
    return old;
}

int CProgressCtrl::GetPos() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetPos() : 0;
}

int CProgressCtrl::SetStep(int nStep)
{
    const int old = m_nStep;
    m_nStep = nStep;
    return old;
}

int CProgressCtrl::StepIt()
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    int low = 0;
    int high = 0;
    peer->GetRange(low, high);
    const int old = peer->GetPos();
    int next = old + m_nStep;
    // The overshoot is carried past the start: with range 0 to 100, position 95 and step 10, next
    // is 105 and becomes 5.
    if (next > high)
        next = low + (next - high);
    // Catches a negative step that falls below low, and a step so long that the wrapped value is
    // still past high.
    peer->SetPos(std::clamp(next, low, high));
    return old;
}
