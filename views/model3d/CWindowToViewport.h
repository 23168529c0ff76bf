// CWindowToViewport: the mapping between a box of window coordinates and a rectangle of device
// pixels that keeps the box's aspect ratio and centres it in the rectangle. Zooming uses it to
// turn a rectangle dragged in the client area back into window coordinates.
#pragma once

#include "platform/paint/GdiTypes.h"

class CWindowToViewport
{
public:
    CWindowToViewport() = default;
    virtual ~CWindowToViewport() = default;

    /// Corners are ordered so that x0 <= x1 and y0 <= y1; the mapping follows.
    void SetWindow(double x0, double y0, double x1, double y1);
    void SetViewport(const CRect& rect);

    /// Device to window: x = (px - offset x) / scale x, likewise y (device y runs downward).
    double DeviceToWindowX(double px) const { return (px - m_offsetX) / m_scaleX; }
    double DeviceToWindowY(double py) const { return (py - m_offsetY) / m_scaleY; }

    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    double GetOffsetX() const { return m_offsetX; }
    double GetOffsetY() const { return m_offsetY; }

private:
    void Update();

    double m_scaleX = 1.0;
    double m_offsetX = 0.0;
    double m_scaleY = 1.0;
    double m_offsetY = 0.0;
    double m_window[4] = {-1, -1, 1, 1};
    double m_viewport[4] = {-1, -1, 1, 1};
};
