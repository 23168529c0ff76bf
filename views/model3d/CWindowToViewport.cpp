// CWindowToViewport: the aspect-keeping window-to-device mapping of zooming.
#include "views/model3d/CWindowToViewport.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Below this a window side is taken as empty: its scale is 1.
constexpr double kTinySide = 1.0 / (1 << 23);
} // namespace

void CWindowToViewport::SetWindow(double x0, double y0, double x1, double y1)
{
    m_window[0] = std::min(x0, x1);
    m_window[2] = std::max(x0, x1);
    m_window[1] = std::min(y0, y1);
    m_window[3] = std::max(y0, y1);
    Update();
}

void CWindowToViewport::SetViewport(const CRect& rect)
{
    m_viewport[0] = std::min(rect.left, rect.right);
    m_viewport[2] = std::max(rect.left, rect.right);
    m_viewport[1] = std::min(rect.top, rect.bottom);
    m_viewport[3] = std::max(rect.top, rect.bottom);
    Update();
}

void CWindowToViewport::Update()
{
    const double windowWidth = m_window[2] - m_window[0];
    const double windowHeight = m_window[3] - m_window[1];
    const double rawX =
        std::abs(windowWidth) <= kTinySide ? 1.0 : (m_viewport[2] - m_viewport[0]) / windowWidth;
    // Device y runs downward: the window's bottom is the viewport's larger y.
    const double rawY =
        std::abs(windowHeight) <= kTinySide ? 1.0 : (m_viewport[1] - m_viewport[3]) / windowHeight;
    const double m = std::min(std::abs(rawX), std::abs(rawY));
    m_scaleX = rawX > 0 ? m : -m;
    m_scaleY = rawY > 0 ? m : -m;
    m_offsetX = (m_viewport[0] + m_viewport[2] - (m_window[0] + m_window[2]) * m_scaleX) / 2;
    m_offsetY = (m_viewport[1] + m_viewport[3] - (m_window[1] + m_window[3]) * m_scaleY) / 2;
}
