// CMonitorPlotView: what the monitor's two plots (the residuals, and a variable over the
// monitored objects) share: the zoom and pan tools, the drag from a press in the plot to its
// release, the wheel, the scroll bars over the view window, the resize, the cursor and the
// commands of the window's buttons. Each plot maps its own ranges and zooms its own way.
#pragma once

#include "solver/CMonitorView.h"

#include <array>

class CMonitorData;

class CMonitorPlotView : public CMonitorView
{
public:
    CMonitorPlotView() : CMonitorView(-1) {}

    /// Destroys the legend window, then the view's.
    BOOL DestroyWindow() override;
    /// The legend window and the scroll bars go.
    void OnLeavePane() override;

    // ---- Navigation (client coordinates) --------------------------------------------------
    /// A press of the left or middle button inside the plot starts a drag.
    void BeginDrag(CPoint point);
    void EndDrag();
    /// A move with a button held: a drag step while dragging.
    void DragTo(UINT flags, CPoint point);
    /// A wheel turn of `delta` (steps of 120) with the cursor at `point`: zooms around it.
    void Wheel(short delta, CPoint point);
    /// A scroll bar message (SB_HORZ or SB_VERT).
    void Scroll(int bar, UINT code, int pos);
    /// WM_SIZE: the legend goes to the top right corner, the window is rescaled next paint.
    void OnSize(UINT type, int cx, int cy);

    void OnPanMode();
    void OnZoomMode();
    void OnResetView();
    void OnCopy();

    /// The text of the copy command; empty copies nothing. The caller holds the data's mutex.
    virtual CString BuildCopyText(const CMonitorData& data) const = 0;

    // ---- State, for the frame's buttons and for checks ------------------------------------
    bool IsPanMode() const { return m_nPanMode != 0; }
    bool IsZoomMode() const { return m_nZoomMode != 0; }
    bool IsAutoFit() const { return m_nAutoFit != 0; }
    bool IsDragging() const { return m_nDragging != 0; }
    bool IsNavigationRefused() const { return m_nNoNavigation != 0; }
    const CRect& GetPlotRect() const { return m_plot; }
    const CRect& GetViewWindow() const { return m_window; }

    // The plots' own maps chain to this one.
    DECLARE_MESSAGE_MAP()

protected:
    /// Records the press anchor at `point` and the visible ranges.
    virtual void SetAnchor(CPoint point) = 0;
    /// The drag that a wheel turn of `delta` (120 a notch, negative backwards) stands for.
    virtual CSize WheelDisplacement(int delta) const = 0;
    virtual void ZoomValues(int dy) = 0;
    virtual void ZoomX(int dx) = 0;
    /// One unit of the x axis in plot pixels, for the pan's horizontal threshold.
    virtual double XUnitPixels() const = 0;
    /// The visible ranges from the view window.
    virtual void RecomputeVisible() = 0;
    virtual CWnd& GetLegendWnd() = 0;
    /// The legend's width and its height as it is now (folded or open).
    virtual CSize GetLegendSize() const = 0;
    /// Places the legend window 5 pixels from the top right corner of the client area.
    void PlaceLegend();

    /// The whole plot from the data, whose mutex the caller holds.
    virtual void DrawPlot(CDC& dc, const CRect& client, const CMonitorData& data) = 0;
    /// After a paint: the legend window is made, or painted again.
    virtual void ShowLegend() = 0;
    /// The view window's left and right edges at these fractions of the full x range.
    void SetWindowX(double first, double last);

    void DragStep(int dx, int dy, bool wheel);
    void PanBy(int dx, int dy);
    void UpdateScrollBars();
    void Redraw();

    /// Asks the frame for the data and draws the plot double-buffered under its mutex.
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);
    void OnUpdatePanMode(CCmdUI* ui);
    void OnUpdateZoomMode(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);

    int m_nPanMode = 0;
    int m_nZoomMode = 1;
    int m_nPanPressed = 0;
    int m_nDragging = 0;
    int m_nAutoFit = 1;
    int m_nResized = 0;
    int m_nNoNavigation = 0;
    CPoint m_anchor;
    CRect m_margins;
    CRect m_plot;
    CRect m_prevPlot;
    CRect m_client;
    CRect m_window;
    CRect m_legendRect;
    /// What the scroll bars were last given.
    std::array<int, 6> m_scrollState{};
};
