// CMonitorSteadyView: the residual plot of a steady run: the five residual curves of every run
// on a logarithmic scale, each run's convergence criterion as a dotted line, a marker at each
// restart, the axes and a collapsible legend with the newest values. The user zooms and pans
// with the mouse and the wheel, scrolls with the scroll bars, resets the view and copies the
// residuals as tab-separated text. The drawing works on any device context, so the plot is
// the same on the screen and in a memory bitmap.
#pragma once

#include "solver/CMonitorView.h"

#include <array>
#include <memory>

class CDC;
class CMonitorData;
class CMonitorSteadyView;

/// The legend window in the view's top right corner.
class CMonitorSteadyLegend : public CWnd
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kExpandedHeight = 180;
    static constexpr int kCollapsedHeight = 12;

    /// The values shown, copied from the monitor data under its mutex.
    struct TValues
    {
        int restart = 0;
        int iteration = 0;
        double secondsPerIteration = 0.0;
        /// Pressure, X, Y, Z velocity, temperature.
        std::array<double, 5> residuals{};
        bool flow = false;
        bool temperature = false;
        bool operator==(const TValues&) const = default;
    };

    explicit CMonitorSteadyLegend(const CMonitorSteadyView& view) : m_view(view) {}

    /// True when the values differ from the ones shown.
    bool SetValues(const TValues& values)
    {
        const bool changed = !(values == m_values);
        m_values = values;
        return changed;
    }
    const TValues& GetValues() const { return m_values; }
    bool IsCollapsed() const { return m_bCollapsed; }
    int GetHeight() const { return m_bCollapsed ? kCollapsedHeight : kExpandedHeight; }
    /// A press in the title strip folds or unfolds the legend, keeping its top edge.
    void OnLButtonDown(UINT flags, CPoint point);
    /// The whole legend on a context of `width` x `height` pixels.
    void Draw(CDC& dc, int width, int height) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    const CMonitorSteadyView& m_view;
    TValues m_values;
    bool m_bCollapsed = false;
};

class CMonitorSteadyView : public CMonitorView
{
public:
    CMonitorSteadyView();
    ~CMonitorSteadyView() override;

    /// Destroys the legend window, then the view's.
    BOOL DestroyWindow() override;
    /// The legend window and the scroll bars go.
    void OnLeavePane() override;

    /// The whole plot for `client` from the data, whose mutex the caller holds: the legend's
    /// values, the ranges (refitted while auto-fit is on) and, once the newest run has an
    /// iteration, curves, criterion lines, restart markers and axes.
    void Draw(CDC& dc, const CRect& client, const CMonitorData& data);
    /// The residuals of every run as tab-separated lines; empty without logs. The caller
    /// holds the data's mutex.
    CString BuildCopyText(const CMonitorData& data) const;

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

    // ---- State, for the frame's buttons and for checks ------------------------------------
    bool IsPanMode() const { return m_nPanMode != 0; }
    bool IsZoomMode() const { return m_nZoomMode != 0; }
    bool IsAutoFit() const { return m_nAutoFit != 0; }
    bool IsDragging() const { return m_nDragging != 0; }
    bool IsNavigationRefused() const { return m_nNoNavigation != 0; }
    const CRect& GetPlotRect() const { return m_plot; }
    const CRect& GetViewWindow() const { return m_window; }
    int GetVisibleIterMin() const { return m_visIterMin; }
    int GetVisibleIterMax() const { return m_visIterMax; }
    double GetVisibleValueMin() const { return m_visValMin; }
    double GetVisibleValueMax() const { return m_visValMax; }
    int GetFullIterMax() const { return m_fullIterMax; }
    double GetFullValueMin() const { return m_fullValMin; }
    double GetFullValueMax() const { return m_fullValMax; }
    /// The plot's x of an iteration and y of a residual under the visible ranges.
    int IterationX(double iteration) const;
    int ResidualY(double residual) const;
    CMonitorSteadyLegend& GetLegend() { return *m_pLegend; }

protected:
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
    DECLARE_MESSAGE_MAP()

private:
    void ComputeRanges(const CMonitorData& data);
    void RecomputeVisible();
    void SetAnchor(CPoint point);
    void DragStep(int dx, int dy, bool wheel);
    void ZoomValues(int dy);
    void ZoomIterations(int dx);
    void PanBy(int dx, int dy);
    void UpdateScrollBars();
    void Redraw();
    void DrawCurves(CDC& dc, const CMonitorData& data) const;
    void DrawCriteria(CDC& dc, const CMonitorData& data) const;
    void DrawRestarts(CDC& dc, const CMonitorData& data) const;
    void DrawAxes(CDC& dc, CSize textSize) const;
    int ValueY(double logValue) const;
    /// Places the legend window at the top right corner of the client area.
    void PlaceLegend();

    int m_nPanMode = 0;
    int m_nZoomMode = 1;
    int m_nPanPressed = 0;
    int m_nDragging = 0;
    int m_nAutoFit = 1;
    int m_nResized = 0;
    int m_nNoNavigation = 0;
    int m_fullIterMin = 0;
    int m_fullIterMax = 1;
    double m_fullValMin = -3.0;
    double m_fullValMax = 0.0;
    int m_visIterMin = 0;
    int m_visIterMax = 1;
    double m_visValMin = -3.0;
    double m_visValMax = 0.0;
    CPoint m_anchor;
    double m_anchorFx = 0.0;
    double m_anchorFy = 0.0;
    double m_anchorValue = 0.0;
    int m_anchorIter = 1;
    int m_savedIterMin = 0;
    int m_savedIterMax = 1;
    double m_savedValMin = 0.0;
    double m_savedValMax = 0.0;
    CRect m_margins;
    CRect m_plot;
    CRect m_prevPlot;
    CRect m_client;
    CRect m_window;
    CRect m_legendRect;
    std::unique_ptr<CMonitorSteadyLegend> m_pLegend;
    /// What the scroll bars were last given.
    std::array<int, 6> m_scrollState{};
    /// The legend's values changed in the last drawing: its window paints again.
    bool m_bLegendChanged = true;
};
