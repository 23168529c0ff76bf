// CMonitorProbeView: the plot of one monitored variable (temperature, pressure or velocity):
// the value of every monitored object against the iteration of a steady run or the model
// time of a transient run, one curve per object and run, a marker at each restart, and a
// collapsible legend that lists the objects with a check box that shows or hides a curve, the
// line sample and the newest value, and tells an object's full path in a tip. A click on an
// object selects it in the project, a double click opens its properties. Zoom, pan, scroll,
// reset and copy as text work as in the residual plot, in floating point on both axes.
#pragma once

#include "solver/CMonitorPlotView.h"

#include <array>
#include <memory>
#include <vector>

class CDC;
class CMonitorData;
class CMonitorProbeTip;
class CMonitorProbeView;
class CNodeObj;
class CSorvikDoc;
class CUnitsTable;

/// How an object's curve is drawn: its pen and the variables it is monitored for.
struct TProbeCurveStyle
{
    int penStyle = 0;
    COLORREF color = 0;
    /// Bits: 1 temperature, 2 pressure, 4 velocity.
    int variables = 0;
};

/// The legend window in the view's top right corner.
class CMonitorProbeLegend : public CWnd
{
public:
    static constexpr int kWidth = 240;
    static constexpr int kExpandedHeight = 158;
    static constexpr int kCollapsedHeight = 12;
    static constexpr int kVisibleRows = 5;
    static constexpr int kRowsTop = 57;
    static constexpr int kRowHeight = 19;
    static constexpr int kScrollBarId = 2;
    static constexpr int kNameLeft = 28;
    static constexpr int kNameWidth = 88;

    /// One object of the view's list as the legend shows it, copied under the data's mutex.
    struct TRow
    {
        CNodeObj* node = nullptr;
        CString name;
        bool styled = false;
        TProbeCurveStyle style;
        bool shown = true;
        double value = 0.0;
    };
    /// What the two header rows show.
    struct THeader
    {
        /// 0 iterations, 1 model time.
        int axisKind = 0;
        /// The iteration, or the model time in display units.
        double current = 0.0;
        CString timeUnit;
        CString valueUnit;
    };

    explicit CMonitorProbeLegend(CMonitorProbeView& view);
    ~CMonitorProbeLegend() override;

    /// Makes the window with its tip and scroll bar at `rect` of the view.
    BOOL CreateLegend(const CRect& rect);
    BOOL DestroyWindow() override;

    void SetRows(std::vector<TRow> rows) { m_rows = std::move(rows); }
    const std::vector<TRow>& GetRows() const { return m_rows; }
    void SetHeader(const THeader& header) { m_header = header; }
    const THeader& GetHeader() const { return m_header; }

    /// `count` rows, the first five visible.
    void ResetRows(int count);
    /// One row fewer, the first five visible; the tip forgets its row.
    void RemoveRow();
    int GetRowCount() const { return m_nRowCount; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetLastRow() const { return m_nLastRow; }
    bool IsScrollEnabled() const { return m_nRowCount > kVisibleRows; }
    /// A scroll bar message: requests that would leave the list are refused.
    void Scroll(UINT code, int pos);
    /// The list row under a point of the legend, -1 for none.
    int RowAt(CPoint point) const;

    bool IsCollapsed() const { return m_bCollapsed; }
    int GetHeight() const { return m_bCollapsed ? kCollapsedHeight : kExpandedHeight; }
    CMonitorProbeTip& GetTip() { return *m_pTip; }

    /// `name` when it fits `width` pixels, else its longest beginning that fits with "...".
    static CString ShortenName(CDC& dc, const CString& name, int width = kNameWidth);
    /// The whole legend on a context of `width` x `height` pixels.
    void Draw(CDC& dc, int width, int height) const;

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    class CRowScrollBar;
    void UpdateScrollBar();
    /// The row's object becomes the project's current object (when it still has a parent).
    bool SelectRow(int row);
    void HideTip();

    CMonitorProbeView& m_view;
    std::unique_ptr<CMonitorProbeTip> m_pTip;
    std::unique_ptr<CRowScrollBar> m_pScrollBar;
    std::vector<TRow> m_rows;
    THeader m_header;
    bool m_bCollapsed = false;
    int m_nRowCount = 0;
    int m_nFirstRow = 0;
    int m_nLastRow = -1;
};

class CMonitorProbeView : public CMonitorPlotView
{
public:
    /// The units quantities of the values and of the model time.
    static constexpr int kTemperatureQuantity = 19;
    static constexpr int kPressureQuantity = 15;
    static constexpr int kVelocityQuantity = 25;
    static constexpr int kTimeQuantity = 23;

    CMonitorProbeView();
    ~CMonitorProbeView() override;

    // ---- The probe list -----------------------------------------------------------------
    void UpdateProbeList(bool rebuild, CNodeObj* node, bool recheckAxis,
                         bool adjustLegend) override;
    void RefreshProbes() override;
    void ReplaceProbe(CNodeObj* oldNode, CNodeObj* newNode) override;
    void AddProbe(CNodeObj* node) override;
    /// The list refilled from the data's objects of every run, whose mutex it takes.
    void RebuildProbeList(const CMonitorData& data, bool recheckAxis);
    const std::vector<CNodeObj*>& GetProbes() const { return m_probes; }
    int GetAxisKind() const { return m_nAxisKind; }

    /// How the node's curve is drawn; false for a node that has none.
    static bool GetCurveStyle(const CNodeObj* node, TProbeCurveStyle& style);
    /// The units table the values are shown in (null: SI units).
    void SetUnits(const CUnitsTable* units) { m_pUnits = units; }

    /// The whole plot for `client` from the data, whose mutex the caller holds; the document
    /// tells the planned end of a transient run (without one, the run's own record of it).
    void Draw(CDC& dc, const CRect& client, const CMonitorData& data,
              const CSorvikDoc* document = nullptr);
    /// The shown objects' values of every run as tab-separated lines; empty without logs or
    /// objects. The caller holds the data's mutex.
    CString BuildCopyText(const CMonitorData& data) const override;

    // ---- State --------------------------------------------------------------------------
    double GetFullXMax() const { return m_fullXMax; }
    double GetVisibleXMin() const { return m_visXMin; }
    double GetVisibleXMax() const { return m_visXMax; }
    double GetFullValueMin() const { return m_fullValMin; }
    double GetFullValueMax() const { return m_fullValMax; }
    double GetVisibleValueMin() const { return m_visValMin; }
    double GetVisibleValueMax() const { return m_visValMax; }
    double GetSmallestTimeStep() const { return m_smallestStep; }
    /// The plot's pixel of an x value (iteration, or model time in seconds) and of a value in
    /// display units, under the visible ranges.
    int XPixel(double x) const;
    int ValuePixel(double value) const;
    /// A value of the shown variable in display units; a model time in display units.
    double ToShownValue(double value) const;
    double ToShownTime(double seconds) const;
    CString GetValueUnitName() const;
    CString GetTimeUnitName() const;
    CMonitorProbeLegend& GetLegend() { return *m_pLegend; }
    /// The data when this view is shown (for the legend).
    CMonitorData* GetShownData() { return GetMonitorData(); }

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
    int ValueQuantity() const;
    void ComputeRanges(const CMonitorData& data, const CSorvikDoc* document);
    void FillLegend(const CMonitorData& data);
    void DrawCurves(CDC& dc, const CMonitorData& data) const;
    void DrawAxes(CDC& dc, int textHeight) const;
    void DrawRunMarkers(CDC& dc, const CMonitorData& data) const;

    const CUnitsTable* m_pUnits = nullptr;
    int m_nAxisKind = -1;
    double m_fullXMin = 0.0;
    double m_fullXMax = 1.0;
    double m_visXMin = 0.0;
    double m_visXMax = 1.0;
    double m_fullValMin = 0.0;
    double m_fullValMax = 1.0;
    double m_visValMin = 0.0;
    double m_visValMax = 1.0;
    double m_smallestStep = 0.0;
    double m_anchorFx = 0.0;
    double m_anchorFy = 0.0;
    double m_anchorX = 0.0;
    double m_anchorValue = 0.0;
    double m_savedXMin = 0.0;
    double m_savedXMax = 1.0;
    double m_savedValMin = 0.0;
    double m_savedValMax = 1.0;
    std::vector<CNodeObj*> m_probes;
    std::unique_ptr<CMonitorProbeLegend> m_pLegend;
};
