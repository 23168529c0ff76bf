// CMonitorSteadyView: the residual plot of a steady run: the five residual curves of every run
// on a logarithmic scale, each run's convergence criterion as a dotted line, a marker at each
// restart, the axes and a collapsible legend with the newest values. The user zooms and pans
// with the mouse and the wheel, scrolls with the scroll bars, resets the view and copies the
// residuals as tab-separated text. The drawing works on any device context, so the plot is
// the same on the screen and in a memory bitmap.
#pragma once

#include "solver/CMonitorPlotView.h"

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

class CMonitorSteadyView : public CMonitorPlotView
{
public:
    CMonitorSteadyView();
    ~CMonitorSteadyView() override;

    /// The whole plot for `client` from the data, whose mutex the caller holds: the legend's
    /// values, the ranges (refitted while auto-fit is on) and, once the newest run has an
    /// iteration, curves, criterion lines, restart markers and axes.
    void Draw(CDC& dc, const CRect& client, const CMonitorData& data);
    /// The residuals of every run as tab-separated lines; empty without logs. The caller
    /// holds the data's mutex.
    CString BuildCopyText(const CMonitorData& data) const override;

    // ---- State, for checks ----------------------------------------------------------------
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
    void DrawPlot(CDC& dc, const CRect& client, const CMonitorData& data) override;
    void ShowLegend() override;

    void SetAnchor(CPoint point) override;
    CSize WheelDisplacement(int delta) const override;
    void ZoomValues(int dy) override;
    void ZoomX(int dx) override;
    double XUnitPixels() const override;
    void RecomputeVisible() override;
    CWnd& GetLegendWnd() override;
    CSize GetLegendSize() const override;

private:
    void ComputeRanges(const CMonitorData& data);
    void DrawCurves(CDC& dc, const CMonitorData& data) const;
    void DrawCriteria(CDC& dc, const CMonitorData& data) const;
    void DrawRestarts(CDC& dc, const CMonitorData& data) const;
    void DrawAxes(CDC& dc, CSize textSize) const;
    int ValueY(double logValue) const;

    int m_fullIterMin = 0;
    int m_fullIterMax = 1;
    double m_fullValMin = -3.0;
    double m_fullValMax = 0.0;
    int m_visIterMin = 0;
    int m_visIterMax = 1;
    double m_visValMin = -3.0;
    double m_visValMax = 0.0;
    double m_anchorFx = 0.0;
    double m_anchorFy = 0.0;
    double m_anchorValue = 0.0;
    int m_anchorIter = 1;
    int m_savedIterMin = 0;
    int m_savedIterMax = 1;
    double m_savedValMin = 0.0;
    double m_savedValMax = 0.0;
    std::unique_ptr<CMonitorSteadyLegend> m_pLegend;
    /// The legend's values changed in the last drawing: its window paints again.
    bool m_bLegendChanged = true;
};
