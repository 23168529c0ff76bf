// CEdit: selection, limit and read-only state through the peer.
#include "platform/window/CEdit.h"

#include <algorithm>

// Passes each edit operation to the window's peer, the object that holds the real control. Without
// a peer the setters do nothing and the getters report zeros.
IMPLEMENT_DYNAMIC(CEdit, CWnd)

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    (void)bNoScroll;
    if (CWndPeer* peer = GetPeer())
        peer->SetSel(nStartChar, nEndChar);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (CWndPeer* peer = GetPeer())
        peer->GetSel(nStartChar, nEndChar);
}

void CEdit::ReplaceSel(const CString& text)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return;
    int start = 0;
    int end = 0;
    // Works on the whole text, so the selection is clamped to it first; a negative end means the
    // end of the text. With "abcdef", selection 2 to 4 and "XY", the result is "abXYef" and the
    // caret lands at 4.
    peer->GetSel(start, end);
    CString value = peer->GetText();
    start = std::clamp(start, 0, value.GetLength());
    end = end < 0 ? value.GetLength() : std::clamp(end, start, value.GetLength());
    value = value.Left(start) + text + value.Mid(end);
    SetWindowText(value);
    peer->SetSel(start + text.GetLength(), start + text.GetLength());
}

void CEdit::SetLimitText(UINT nMax)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetLimitText(static_cast<int>(nMax));
}

UINT CEdit::GetLimitText() const
{
    CWndPeer* peer = GetPeer();
    return peer ? static_cast<UINT>(peer->GetLimitText()) : 0;
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    if (!GetPeer())
        return FALSE;
    // ModifyStyle takes the bits to remove first, then those to add.
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    return TRUE;
}

BOOL CEdit::Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(EWndKind::Edit, CString(), dwStyle, rect, pParentWnd,
                         static_cast<int>(nID));
}
