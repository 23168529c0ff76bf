// CChevBar: the band's width, the chevron and its popup.
#include "ui/CChevBar.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>

// Holds one tool strip and narrows it when the client area is smaller than the strip's ideal
// width, leaving room for a chevron at the right end. AddBar records the strip's size, and the
// layout, the chevron's rectangle and the painting are all worked out from that record and the
// current client area. A press inside the chevron creates the popup on first use and hands it the
// strip, the bar's parent as the target of commands, and a screen position. The strip is held by a
// plain pointer and stays the caller's property.
BEGIN_MESSAGE_MAP(CChevBar, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CChevBar::CChevBar() = default;

CChevBar::~CChevBar()
{
    // The popup may be a child window of this bar, so it is destroyed through its own object while
    // its parent still exists.
    m_drop.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CChevBar::CreateBar(CWnd* parent, const CRect& rect, UINT id)
{
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CChevBar::AddBar(CChevToolBar* band, DWORD style)
{
    if (!band || !band->GetSafeHwnd() || !GetSafeHwnd())
        return FALSE;
    CRect rect;
    band->GetWindowRect(&rect);
    if (band->GetParent() != this)
        (void)band->SetParent(this);
    m_bar = band;
    m_band.style = style | RBBS_USECHEVRON;
    m_band.minWidth = kMinBandWidth;
    m_band.minHeight = rect.Height();
    m_band.height = rect.Height();
    m_band.maxHeight = rect.Height();
    m_band.step = 1;
    // The width the strip has now becomes the ideal width, so it must have its full width when it
    // is added. Layout later narrows the window but leaves this record alone.
    m_band.idealWidth = rect.Width();
    Layout();
    return TRUE;
}

bool CChevBar::IsChevronShown() const
{
    if (!m_bar || !GetSafeHwnd())
        return false;
    CRect client;
    GetClientRect(&client);
    return client.Width() < m_band.idealWidth;
}

CRect CChevBar::GetChevronRect() const
{
    if (!IsChevronShown())
        return CRect();
    CRect client;
    GetClientRect(&client);
    return CRect(client.right - kChevronWidth, 0, client.right, m_band.height);
}

void CChevBar::Layout()
{
    if (!m_bar || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    int width = m_band.idealWidth;
    // With an ideal width of 300 and a client width of 200 the strip gets 200 - 14 = 186. At a
    // client width of 30 the remainder of 16 is below the minimum, so it gets 20.
    if (client.Width() < m_band.idealWidth)
        width = std::max(m_band.minWidth, client.Width() - kChevronWidth);
    m_bar->MoveWindow(0, 0, width, m_band.height, TRUE);
    Invalidate();
}

void CChevBar::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/)
{
    Layout();
}

void CChevBar::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    if (GetChevronRect().PtInRect(point))
        OnChevronPushed();
}

void CChevBar::OnChevronPushed()
{
    if (!m_bar || !IsChevronShown())
        return;
    const CRect chevron = GetChevronRect();
    CPoint corner(chevron.left, chevron.bottom);
    ClientToScreen(&corner);
    if (!m_drop)
        m_drop = std::make_unique<CChevDrop>();
    if (!m_drop->GetSafeHwnd() && !m_drop->CreateDrop(m_dropParent ? m_dropParent : this))
        return;
    m_drop->SetKeepInsideParent(m_dropParent != nullptr);
    m_drop->ShowDrop(GetParent(), *m_bar, corner);
    // ShowDrop returns early when it cannot create its inner strip, so the listener is told only
    // once the popup is really visible.
    if (m_dropListener && m_drop->IsWindowVisible())
        m_dropListener(*m_drop);
}

void CChevBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    const CRect chevron = GetChevronRect();
    if (chevron.IsRectEmpty())
        return;
    // Two small arrows pointing right: the sign of more tools.
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    const int x = chevron.left + 3;
    const int y = chevron.top + chevron.Height() / 2 - 3;
    for (int arrow = 0; arrow < 2; ++arrow)
        for (int i = 0; i < 3; ++i)
        {
            // Each arrow is two diagonals of three pixels, one running down through rows 0 to 2
            // and one up through rows 6 to 4 as x grows; row 3 stays empty. The second arrow
            // starts 4 pixels further right.
            dc.FillSolidRect(CRect(x + arrow * 4 + i, y + i, x + arrow * 4 + i + 1, y + i + 1), ink);
            dc.FillSolidRect(CRect(x + arrow * 4 + i, y + 6 - i, x + arrow * 4 + i + 1, y + 7 - i),
                             ink);
        }
}
