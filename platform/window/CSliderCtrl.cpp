// CSliderCtrl: range and position through the peer.
#include "platform/window/CSliderCtrl.h"

// Forwards a slider's range, position, tick spacing and page size to the window's peer, which
// holds all of this state. Thumb length and single tick marks go through a second interface,
// ISliderMarks, which GetMarks looks for on the same peer. Without a peer the setters change
// nothing and the getters give 0 or an empty list, so a value set before the peer exists is not
// kept.
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    (void)bRedraw;
    CWndPeer* peer = GetPeer();
    if (!peer)
        return;
    peer->SetRange(nMin, nMax);
    // The old position may lie outside the new range, so it is clamped after the range is set:
    // position 80 becomes 50 once the range is 0 to 50.
    peer->SetPos(peer->ClampToRange(peer->GetPos()));
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = nMax = 0;
    if (CWndPeer* peer = GetPeer())
        peer->GetRange(nMin, nMax);
}

int CSliderCtrl::GetRangeMin() const
{
    int low = 0;
    int high = 0;
    GetRange(low, high);
    return low;
}

int CSliderCtrl::GetRangeMax() const
{
    int low = 0;
    int high = 0;
    GetRange(low, high);
    return high;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetPos(peer->ClampToRange(nPos));
}

int CSliderCtrl::GetPos() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetPos() : 0;
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetTickFrequency(nFreq);
}

int CSliderCtrl::SetPageSize(int nSize)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    const int old = peer->GetPageSize();
    peer->SetPageSize(nSize);
    return old;
}

int CSliderCtrl::GetPageSize() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetPageSize() : 0;
}

ISliderMarks* CSliderCtrl::GetMarks() const
{
    // A null peer and a peer without the interface both give null, so callers need only one test.
    return dynamic_cast<ISliderMarks*>(GetPeer());
}

void CSliderCtrl::SetThumbLength(int nLength)
{
    if (ISliderMarks* marks = GetMarks())
        marks->SetThumbLength(nLength);
}

int CSliderCtrl::GetThumbLength() const
{
    const ISliderMarks* marks = GetMarks();
    return marks ? marks->GetThumbLength() : 0;
}

BOOL CSliderCtrl::SetTic(int nTic)
{
    ISliderMarks* marks = GetMarks();
    if (!marks)
        return FALSE;
    marks->SetTic(nTic);
    return TRUE;
}

void CSliderCtrl::ClearTics(BOOL bRedraw)
{
    (void)bRedraw;
    if (ISliderMarks* marks = GetMarks())
        marks->ClearTics();
}

std::vector<int> CSliderCtrl::GetTics() const
{
    const ISliderMarks* marks = GetMarks();
    return marks ? marks->GetTics() : std::vector<int>();
}
