// CXyPlotViewPlot: the XY graph view in the upper pane of the XY plot frame. It draws the
// document's shown single graph over the pan-and-zoom base: both axis scales (linear,
// logarithmic or the point number), axis titles, the grid, the graph line in its style and the
// point markers; it selects samples by mouse and keys, shows the cursor's world position while
// the pointer is over the plot, and draws itself into images of any size.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/xyplot/CVirtualView.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include "foundation/TScaleStyle.h"

#include "platform/window/IWindowHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CFont;
class CPlot3DDoc;
class CXyAxisScale;
class CXyPlotSingleGraph;
class CXyPlotViewSettings;
struct XySample;

/// The metrics of one output device: the screen (mode 0), a printed page (1) or an image (2).
struct XyPlotLayout
{
    int m_mode = 0;
    /// The line unit: 1 on screen, 10 on paper and in images.
    int m_unit = 1;
    std::unique_ptr<CFont> m_verticalTitleFont;
    std::unique_ptr<CFont> m_horizontalTitleFont;
    std::unique_ptr<CFont> m_readoutFont;
    std::unique_ptr<CFont> m_verticalLabelFont;
    std::unique_ptr<CFont> m_horizontalLabelFont;
    int m_verticalTitleHeight = 0;
    int m_horizontalTitleHeight = 0;
    int m_markerWidth = 0;
    int m_markerHeight = 0;
    TScaleStyle m_verticalStyle;
    TScaleStyle m_horizontalStyle;
    int m_clearance = 7;
    int m_titleGap = 6;
    int m_minPlotWidth = 100;
    int m_minPlotHeight = 50;
    int m_margins[4] = {0, 11, 11, 0};
    /// Below the plot: the horizontal scale's line and the title's top.
    int m_horizontalScaleOffset = 0;
    int m_horizontalTitleOffset = 0;
    /// Left of the plot: the vertical scale's line and the title's bottom.
    int m_verticalScaleOffset = 0;
    int m_verticalTitleOffset = 0;

    XyPlotLayout();
    ~XyPlotLayout();
};

class CXyPlotViewPlot : public CVirtualView, public IPlotUpdateReceiver
{
    DECLARE_MESSAGE_MAP()

public:
    /// Significant digits of a scale's labels `labelStep` apart between `first` and `last`:
    /// at least `least`, and enough that neighbouring labels differ.
    static unsigned XyScaleLabelDigits(double first, double last, double labelStep, unsigned least);
    /// The message of a failed image export.
    static constexpr unsigned int kSaveImageFailed = 185;

    /// The view over `doc` with the application's XY view settings (null: defaults).
    CXyPlotViewPlot(CPlot3DDoc& doc, const CXyPlotViewSettings* settings);
    ~CXyPlotViewPlot() override;

    /// Makes the window, joins the document's views and lays the screen out.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);

    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;
    /// Re-reads the shown graph when the refresh flag is set: its samples, the selection of
    /// the current point, the world range.
    void RefreshPlot();
    /// Selects a sample (-1 none; an index outside the samples is none), makes the matching
    /// node current and tells the selection listener.
    void SelectPoint(int index);
    int GetSelectedPoint() const { return m_selected; }
    /// Who hears of a selection by the view (the XY frame); the index is the sample's.
    void SetSelectionListener(std::function<void(int)> listener)
    {
        m_onSelect = std::move(listener);
    }
    /// Told when the view gets the keyboard focus (the frame re-selects its variable bars).
    void SetFocusListener(std::function<void()> listener) { m_onFocus = std::move(listener); }
    /// The custom colours the options dialog's colour chooser starts with (null: shared).
    void SetCustomColors(COLORREF* colors) { m_customColors = colors; }
    /// The options page a double click at `point` opens: the vertical axis's (2) left of the
    /// plot and above its bottom, the horizontal axis's (1) at or below the bottom and not
    /// left of the plot; -1 elsewhere or without a graph.
    int GetOptionsPageAt(CPoint point) const;

    /// Draws the graph into a 24-bit picture of `size` and saves it (format by extension);
    /// false, after message 185 when writing failed, or when there is nothing to draw.
    bool SaveImage(const char* path, CSize size);
    /// Draws the graph for output of mode 1 (page) or 2 (image) into `dc` over `area`, with
    /// the screen plot's aspect ratio; false when there is no plot to fit.
    bool DrawForOutput(CDC& dc, const CRect& area, int mode);

    /// Draws the printed page: 960 logical units per inch, the graph with the screen plot's
    /// aspect ratio.
    void OnPrint(CDC& dc, const TPrintPage& page);

    /// Runs a command of the view; false for another id.
    bool RunCommand(unsigned int id);
    /// Whether `id` is a command of the view; then its states.
    bool GetCommandState(unsigned int id, bool& enabled, bool& checked) const;

    const CXyPlotSingleGraph* GetShownGraph() const { return m_graph; }
    /// The data range x0, y0, x1, y1 given to the base.
    const double* GetDataRange() const { return m_range; }
    /// Where a sample lies on the axes (display units; log10 on a logarithmic axis); false for
    /// a sample a logarithmic axis cannot show (a value at or below zero).
    bool SampleToWorld(const XySample& sample, int index, double& x, double& y) const;
    const XyPlotLayout& GetScreenLayout() const { return m_screen; }
    /// The samples' pixels of the last drawing (a sample a log axis skips: (-1, -1)).
    const std::vector<CPoint>& GetSamplePixels() const { return m_pixels; }

    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);

protected:
    void DrawPlot(CDC& dc, const CRect& plot, const double range[4]) override;
    void OnViewChanged(bool rectChanged, const CRect& plot, bool rangeChanged,
                       const double range[4]) override;
    void OnPaint();
    void OnDestroy();

private:
    /// The settings in use.
    const CXyPlotViewSettings& Settings() const;
    void UpdateRange();
    void ComputeLayout(CDC& dc, XyPlotLayout& layout) const;
    void ApplyScreenLayout();
    /// Everything, on `dc` whose area is `client`, over the plot rectangle for the range.
    void Draw(CDC& dc, const CRect& client, const CRect& plot, const double range[4],
              const XyPlotLayout& layout);
    CPoint ToPixel(double x, double y, const CRect& plot, const double range[4]) const;
    void DrawScales(CDC& dc, const CRect& plot, const double range[4], const XyPlotLayout& layout);
    void DrawTitles(CDC& dc, const CRect& plot, const XyPlotLayout& layout);
    void DrawGrid(CDC& dc, const CRect& plot, const double range[4], const XyPlotLayout& layout);
    void DrawGraphLine(CDC& dc, const CRect& plot, const double range[4],
                       const XyPlotLayout& layout);
    void DrawPoints(CDC& dc, const CRect& plot, const double range[4], const XyPlotLayout& layout);
    /// The pointer's place on both scales: a marker in the strip left of the plot at the
    /// pointer's height and one in the strip under it at the pointer's x.
    void DrawCursorMarkers(CDC& dc, const CRect& plot, const XyPlotLayout& layout);
    /// The keyboard picture in the lower-left corner, drawn while the view has the focus.
    void DrawFocusPicture(CDC& dc, const CRect& client);
    void DrawCursorReadout(CDC& dc, const CRect& plot, const XyPlotLayout& layout);
    CString GetAxisTitle(bool vertical) const;
    /// A user or display value of an axis's column in display units.
    double ToDisplay(const CXyAxisScale& scale, double value) const;
    void Step(bool forward);

    CPlot3DDoc& m_doc;
    const CXyPlotViewSettings* m_settings;
    std::unique_ptr<CXyPlotViewSettings> m_defaults;
    XyPlotLayout m_screen;
    CXyPlotSingleGraph* m_graph = nullptr; // the document's
    int m_generation = -1;
    bool m_refresh = true;
    double m_range[4] = {0.0, 0.0, 0.0, 0.0};
    bool m_hasRange = false;
    bool m_inside = false;
    CPoint m_mouse;
    double m_mouseWorld[2] = {0.0, 0.0};
    int m_selected = -1;
    std::vector<CPoint> m_pixels;
    std::function<void(int)> m_onSelect;
    std::function<void()> m_onFocus;
    COLORREF* m_customColors = nullptr;
};
