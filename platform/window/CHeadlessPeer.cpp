// CHeadlessPeer: plain values.
#include "platform/window/CHeadlessPeer.h"

#include "platform/window/CHeadlessHost.h"

#include <algorithm>

CHeadlessPeer::CHeadlessPeer(CHeadlessHost& host, EWndKind kind, int id, DWORD style,
                             CWndPeer* parent)
    : CWndPeer(kind, id, style, parent), m_host(host), m_enabled(!(style & WS_DISABLED)),
      m_visible((style & WS_VISIBLE) != 0)
{
    if (kind == EWndKind::Spin)
        m_low = 100, m_high = 0;
}

CHeadlessPeer::~CHeadlessPeer()
{
    if (m_host.m_focus == GetHandle())
        m_host.m_focus = nullptr;
}

void CHeadlessPeer::SetText(const CString& text)
{
    const int limit = GetLimitText();
    m_text = (GetKind() == EWndKind::Edit && limit > 0) ? text.Left(limit) : text;
    m_selStart = m_selEnd = m_text.GetLength();
}

void CHeadlessPeer::SetFocus()
{
    m_host.m_focus = GetHandle();
}

bool CHeadlessPeer::HasFocus() const
{
    return m_host.m_focus == GetHandle();
}

CPoint CHeadlessPeer::ClientToScreen(CPoint point) const
{
    CPoint origin(m_rect.left, m_rect.top);
    for (const CWndPeer* p = GetParent(); p; p = p->GetParent())
    {
        const CRect r = p->GetRect();
        origin.Offset(r.left, r.top);
    }
    return CPoint(origin.x + point.x, origin.y + point.y);
}

void CHeadlessPeer::SetSel(int start, int end)
{
    const int length = m_text.GetLength();
    if (start == -1)
    {
        m_selStart = m_selEnd = length;
        return;
    }
    m_selStart = std::clamp(start, 0, length);
    m_selEnd = end < 0 ? length : std::clamp(end, 0, length);
    if (m_selEnd < m_selStart)
        std::swap(m_selStart, m_selEnd);
}

void CHeadlessPeer::GetSel(int& start, int& end) const
{
    start = m_selStart;
    end = m_selEnd;
}

void CHeadlessPeer::SetRange(int low, int high)
{
    m_low = low;
    m_high = high;
}

void CHeadlessPeer::GetRange(int& low, int& high) const
{
    low = m_low;
    high = m_high;
}
