// TDragZoom: the 3-D view's magnification, changed by vertical drags (60 pixels up double it)
// and by the arrow keys. It has no bounds.
#pragma once

#include "viewer/views/scene3d/TDragValue.h"

class TDragZoom : public TDragValue
{
public:
    bool Begin(int x, int y, UINT keyFlags) override;
    bool Drag(int x, int y) override;
    bool End(int x, int y) override { return Drag(x, y); }
    void Cancel() override { m_zoom = m_zoomAtBegin; }
    bool OnKey(UINT key, UINT keyFlags) override;

    /// The factor of n wheel steps of 1/10 of a 60-pixel drag each: the same law as a drag of
    /// n pixels upward (n negative: downward).
    static double StepFactor(int n);

    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom) { m_zoom = zoom; }

private:
    double m_zoom = 1.0;
    double m_zoomAtBegin = 1.0;
};
