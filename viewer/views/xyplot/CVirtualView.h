// CVirtualView: the base of the viewer's 2-D plot views that show a world rectangle larger than
// the window. It keeps a zoom factor per axis, the virtual pixel area of the zoomed world, the
// scroll position into it (x from the left, y from the bottom: world y grows upwards), the
// visible world range and the window's scroll bars; it maps between pixels and the world and
// drives a pan and a zoom dragger. A derived view draws the plot and hears of range changes.
#pragma once

#include "platform/window/CWnd.h"

class CDC;

class CVirtualView : public CWnd
{
    DECLARE_MESSAGE_MAP()

public:
    /// A mouse tool that takes over the left button's drags.
    class IDragger
    {
    public:
        virtual void OnBegin(CPoint point) = 0;
        virtual void OnMove(CPoint point) = 0;
        virtual void OnEnd(bool accepted) = 0;

    protected:
        ~IDragger() = default;
    };
    /// Keeps the world point grabbed under the pointer.
    class CPanDragger : public IDragger
    {
    public:
        explicit CPanDragger(CVirtualView& view) : m_view(view) {}
        void OnBegin(CPoint point) override;
        void OnMove(CPoint point) override;
        void OnEnd(bool) override {}

    private:
        CVirtualView& m_view;
        double m_fx = 0.0;
        double m_fy = 0.0;
    };
    /// Zooms by dragging (50 pixels double the zoom) about the press point.
    class CZoomDragger : public IDragger
    {
    public:
        explicit CZoomDragger(CVirtualView& view) : m_view(view) {}
        void OnBegin(CPoint point) override;
        void OnMove(CPoint point) override;
        void OnEnd(bool) override {}

    private:
        CVirtualView& m_view;
        CPoint m_press;
        double m_zoomX = 1.0;
        double m_zoomY = 1.0;
        double m_fx = 0.0;
        double m_fy = 0.0;
    };

    /// The largest zoom.
    static constexpr double kMaxZoom = 100000.0;
    /// World extents below this are widened to it, so that the mappings stay defined.
    static constexpr double kMinWorldExtent = 2e-7;

    CVirtualView();
    ~CVirtualView() override;

    /// Makes the view's window (a child with both scroll bars) inside `parent`.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);

    /// With `enable` the view shows the world rectangle (re-placed at the centre on the next
    /// layout); without, an empty view with disabled scroll bars.
    void SetWorldRange(bool enable, double x0 = 0, double y0 = 0, double x1 = 1, double y1 = 1);
    void SetMargins(int left, int top, int right, int bottom);
    void SetMinPlotSize(int width, int height);
    /// With the lock the x and y zoom are one value.
    void SetZoomLock(bool lock);
    /// With free scrolling the zoom may go down to 0.001 and the scroll position is not
    /// clamped.
    void SetFreeScrolling(bool free);
    /// Zoom 1 on both axes, scrolled to the origin.
    void ResetZoom();
    /// Makes the dragger (or none) active; false while there is no placed world range.
    bool SetDragger(IDragger* dragger);
    IDragger* GetDragger() const { return m_dragger; }
    CPanDragger* GetPanDragger() { return &m_pan; }
    CZoomDragger* GetZoomDragger() { return &m_zoom; }
    void CancelDrag(bool accepted);
    bool IsDragging() const { return m_dragging; }

    void PixelToWorld(CPoint point, double& x, double& y) const;
    CPoint WorldToPixel(double x, double y) const;
    /// Scrolls the world point into view with the pixel margins.
    void EnsureVisible(double x, double y, int marginX, int marginY);

    bool IsEnabled() const { return m_enabled; }
    const CRect& GetPlotRect() const { return m_plot; }
    /// x min, y min, x max, y max of the visible range.
    const double* GetVisibleRange() const { return m_visible; }
    double GetZoomX() const { return m_zoomX; }
    double GetZoomY() const { return m_zoomY; }
    double GetMinZoomX() const { return m_minZoomX; }
    double GetMinZoomY() const { return m_minZoomY; }
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    int GetVirtualWidth() const { return m_virtualWidth; }
    int GetVirtualHeight() const { return m_virtualHeight; }

    /// Lays the view out again for a new client size (the scroll position stays).
    void OnSize(UINT type, int width, int height);
    void OnHScroll(UINT code, UINT position, CWnd* bar);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCancelMode();

protected:
    /// Draws the plot into the plot rectangle for the visible range (x0, y0, x1, y1).
    virtual void DrawPlot(CDC& dc, const CRect& plot, const double range[4]) = 0;
    /// The plot rectangle or the visible range changed.
    virtual void OnViewChanged(bool rectChanged, const CRect& plot, bool rangeChanged,
                               const double range[4])
    {
        (void)rectChanged;
        (void)plot;
        (void)rangeChanged;
        (void)range;
    }

    void OnPaint();
    /// Lays the plot rectangle and the virtual area out for the client size.
    void Relayout(bool keepCentre);
    /// Scrolls to (x, y), clamped unless scrolling is free, and sets the bars.
    void SetScroll(int x, int y);
    /// Scrolls so that the world point at fraction (fx, fy) of the world comes under `point`.
    void ScrollToPlace(CPoint point, double fx, double fy);

private:
    CRect GetScrollRange() const;
    /// The fraction of the world under a client point, as the draggers grab it.
    void GetGrabFraction(CPoint point, double& fx, double& fy) const;
    void ComputeVisibleRange();
    void NotifyIfChanged();
    void OnScrollBar(int bar, UINT code);

    bool m_enabled = false;
    bool m_positioned = false;
    CRect m_plot;
    double m_visible[4] = {0.0, 0.0, 0.0, 0.0};
    int m_virtualWidth = 0;
    int m_virtualHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    bool m_tracking = false;
    CRect m_trackingRange;
    double m_zoomX = 1.0;
    double m_zoomY = 1.0;
    double m_minZoomX = 1.0;
    double m_minZoomY = 1.0;
    bool m_dragging = false;
    IDragger* m_dragger = nullptr; // not owned
    CPanDragger m_pan{*this};
    CZoomDragger m_zoom{*this};
    bool m_freeScrolling = false;
    bool m_zoomLock = true;
    int m_margins[4] = {10, 10, 10, 10};
    int m_minPlotWidth = 25;
    int m_minPlotHeight = 25;
    double m_world[4] = {0.0, 0.0, 1.0, 1.0};
    int m_alignX = 1;
    int m_alignY = 1;
    // What the derived view was last told.
    CRect m_reportedPlot;
    double m_reportedRange[4] = {0.0, 0.0, 0.0, 0.0};
    bool m_reportedEnabled = false;
};
