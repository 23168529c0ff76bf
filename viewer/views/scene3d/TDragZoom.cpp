// TDragZoom: zoom drags, keys and wheel steps.
#include "viewer/views/scene3d/TDragZoom.h"

namespace
{
/// The factor of a drag of `up` pixels upward.
double DragFactor(int up)
{
    const double t = up * 10.0 / 600.0;
    return t >= 0 ? 1 + t : 1 / (1 - t);
}
} // namespace

bool TDragZoom::Begin(int x, int y, UINT keyFlags)
{
    TDragValue::Begin(x, y, keyFlags);
    m_zoomAtBegin = m_zoom;
    return true;
}

bool TDragZoom::Drag(int /*x*/, int y)
{
    const double t = (m_pressY - y) * 10.0 / 600.0;
    // Multiplying and dividing the value at Begin (rather than by a factor) makes a drag back
    // to the press point give the value at Begin exactly.
    m_zoom = t >= 0 ? m_zoomAtBegin * (1 + t) : m_zoomAtBegin / (1 - t);
    return true;
}

bool TDragZoom::OnKey(UINT key, UINT keyFlags)
{
    const double f = (keyFlags & kControl) ? 0.5 : (keyFlags & kShift) ? 0.99 : 0.96;
    if (key == VK_UP)
        m_zoom = m_zoom / f;
    else if (key == VK_DOWN)
        m_zoom = m_zoom * f;
    else
        return false;
    return true;
}

double TDragZoom::StepFactor(int n)
{
    return DragFactor(n);
}
