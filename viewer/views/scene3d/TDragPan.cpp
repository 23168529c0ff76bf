// TDragPan: pan drags, pixel shifts and the view's scroll bars.
#include "viewer/views/scene3d/TDragPan.h"

#include "viewer/views/scene3d/TDragZoom.h"

#include "platform/window/CWnd.h"

#include <algorithm>

namespace
{
/// One bar from its position: far outside the range the bar is greyed out rather than pinned
/// to an end, so that it never claims the view is at the scene's edge when it is not.
TPanScrollBar MakeBar(double exactPosition, int page)
{
    TPanScrollBar bar;
    bar.page = page;
    if (!(exactPosition >= -10000.0))
        return bar;
    const int position = exactPosition > 10000.0 ? 10000 : static_cast<int>(exactPosition);
    if (position < TDragPan::kScrollMin || position + page > TDragPan::kScrollMax)
        return bar;
    bar.enabled = true;
    bar.position = position;
    return bar;
}
} // namespace

double TDragPan::Zoom() const
{
    return m_zoomTool ? m_zoomTool->GetZoom() : 1.0;
}

bool TDragPan::Begin(int x, int y, UINT keyFlags)
{
    TDragValue::Begin(x, y, keyFlags);
    m_xAtBegin = m_x;
    m_yAtBegin = m_y;
    return true;
}

bool TDragPan::Drag(int x, int y)
{
    const double zoom = Zoom();
    if (m_width > 0 && m_height > 0)
    {
        m_x = m_xAtBegin + (x - m_pressX) * 2.0 / (m_width * zoom * m_aspectX);
        m_y = m_yAtBegin + (m_pressY - y) * 2.0 / (m_height * zoom * m_aspectY);
    }
    UpdateScrollBars();
    return true;
}

bool TDragPan::End(int x, int y)
{
    Drag(x, y);
    UpdateScrollBars();
    return true;
}

void TDragPan::Cancel()
{
    m_x = m_xAtBegin;
    m_y = m_yAtBegin;
    UpdateScrollBars();
}

void TDragPan::GetScrollBars(TPanScrollBar bars[2]) const
{
    const double zoom = Zoom();
    const double exactPage = std::clamp(2.0 / zoom * 1000.0, -10000.0, 10000.0);
    const int page = static_cast<int>(exactPage);
    bars[0] = MakeBar((-m_aspectX - m_x) / zoom / m_aspectX * 1000.0, page);
    bars[1] = MakeBar((m_y - m_aspectY) / zoom / m_aspectY * 1000.0, page);
}

void TDragPan::UpdateScrollBars()
{
    if (!m_view || !m_view->GetSafeHwnd())
        return;
    TPanScrollBar bars[2];
    GetScrollBars(bars);
    for (int b = 0; b < 2; ++b)
    {
        const int which = b == 0 ? SB_HORZ : SB_VERT;
        SCROLLINFO info;
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        info.nMin = kScrollMin;
        info.nMax = kScrollMax;
        info.nPage = static_cast<UINT>(bars[b].page);
        if (!bars[b].enabled)
        {
            // Greyed out on its own, whatever the other bar does: the thumb stays where it
            // last was (the range and page only make sure the bar is there).
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
            m_view->SetScrollInfo(which, info, TRUE);
            (void)m_view->EnableScrollBar(which, ESB_DISABLE_BOTH);
            continue;
        }
        info.nPos = bars[b].position;
        (void)m_view->EnableScrollBar(which, ESB_ENABLE_BOTH);
        m_view->SetScrollInfo(which, info, TRUE);
    }
}

void TDragPan::ShiftByPixels(int dx, int dy)
{
    const double zoom = Zoom();
    if (m_width <= 0 || m_height <= 0)
        return;
    m_x += dx * 2.0 / (m_width * zoom * m_aspectX);
    m_y -= dy * 2.0 / (m_height * zoom * m_aspectY);
}

void TDragPan::SetFromHorzScroll(int position)
{
    m_x = -m_aspectX - m_aspectX * Zoom() * position / 1000.0;
}

void TDragPan::SetFromVertScroll(int position)
{
    m_y = m_aspectY * Zoom() * position / 1000.0 + m_aspectY;
}

void TDragPan::SetScale(double aspectX, double aspectY)
{
    m_aspectX = aspectX;
    m_aspectY = aspectY;
}

void TDragPan::SetClientSize(int width, int height)
{
    m_width = width;
    m_height = height;
}
