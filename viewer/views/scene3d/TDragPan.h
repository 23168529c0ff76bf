// TDragPan: the 3-D view's pan offset (scene units), changed by drags that make the scene follow
// the pointer, and the view's two scroll bars that show where the visible part lies: a range of
// -3000..3000 over the scene, each bar greyed out on its own once the view leaves that range.
#pragma once

#include "viewer/views/scene3d/TDragValue.h"

class CWnd;
class TDragZoom;

/// One scroll bar as the pan asks for it: greyed out, or its page and position in -3000..3000.
struct TPanScrollBar
{
    bool enabled = false;
    int page = 0;
    int position = 0;
    bool operator==(const TPanScrollBar&) const = default;
};

class TDragPan : public TDragValue
{
public:
    static constexpr int kScrollMin = -3000;
    static constexpr int kScrollMax = 3000;

    /// The zoom tool the pixel steps scale with (not owned; zoom 1 without one) and the window
    /// whose scroll bars show the pan (not owned; none: no bars).
    TDragPan(const TDragZoom* zoom, CWnd* view) : m_zoomTool(zoom), m_view(view) {}

    bool Begin(int x, int y, UINT keyFlags) override;
    bool Drag(int x, int y) override;
    bool End(int x, int y) override;
    void Cancel() override;

    /// The scroll bars the present pan and zoom give, horizontal then vertical.
    void GetScrollBars(TPanScrollBar bars[2]) const;
    /// Shows GetScrollBars on the view's bars (nothing without a view).
    void UpdateScrollBars();
    /// Moves the pan so that the scene moves by (dx, dy) pixels (y downwards).
    void ShiftByPixels(int dx, int dy);
    void SetFromHorzScroll(int position);
    void SetFromVertScroll(int position);
    /// The projection's scale factors (at most 1 each).
    void SetScale(double aspectX, double aspectY);
    void SetClientSize(int width, int height);

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    void SetPan(double x, double y)
    {
        m_x = x;
        m_y = y;
    }

private:
    double Zoom() const;

    double m_x = 0;
    double m_y = 0;
    double m_xAtBegin = 0;
    double m_yAtBegin = 0;
    int m_width = 0;
    int m_height = 0;
    const TDragZoom* m_zoomTool = nullptr;
    double m_aspectX = 1.0;
    double m_aspectY = 1.0;
    CWnd* m_view = nullptr;
};
