// The steady residual plot: ranges, drawing, navigation, copy as text, and its legend.
#include "solver/CMonitorSteadyView.h"

#include "solver/CMonitorWnd.h"
#include "solver/MonitorPlotParts.h"
#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CMutex.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/ResourceCursors.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The cast gives null for a log that is not a steady one, so each caller tests the result before
// it uses it.
const CIterationLogSteady* SteadyLog(const CMonitorData& data, int index)
{
    return dynamic_cast<const CIterationLogSteady*>(data.GetLog(index));
}

/// The residuals of a record in curve order: pressure, X, Y, Z velocity, temperature.
std::array<double, 5> Residuals(const CIterationLogSteady::TRecord& r)
{
    // This order is relied on by index throughout: 0 to 3 belong to the flow and 4 to heat
    // transfer, in SmallestDrawnResidual, the curve colours, the legend rows and the copied
    // columns.
    return {r.pressure, r.xVelocity, r.yVelocity, r.zVelocity, r.temperature};
}

// Residuals are plotted by their base 10 logarithm, which has no finite value for zero, negative,
// infinite or NaN input; NaN already fails the comparison with 0.
bool Drawable(double residual)
{
    return residual > 0.0 && std::isfinite(residual);
}

/// The smallest residual among the log's drawn curves (the flow's only with the flow on, the
/// temperature's only with heat transfer on); 0 when none can be drawn.
double SmallestDrawnResidual(const CIterationLogSteady& log)
{
    double smallest = 0.0;
    for (const auto& record : log.records)
    {
        const std::array<double, 5> residuals = Residuals(record);
        for (std::size_t curve = 0; curve < residuals.size(); ++curve)
        {
            const bool shown = curve < 4 ? log.flow : log.heatTransfer;
            const double r = residuals[curve];
            // Zero can stand for "nothing found yet" because Drawable lets only positive residuals
            // through.
            if (shown && Drawable(r) && (smallest == 0.0 || r < smallest))
                smallest = r;
        }
    }
    return smallest;
}

} // namespace

// ---- Legend ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMonitorSteadyLegend, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CMonitorSteadyLegend::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    // Only the strip at the top, which stays visible when the legend is collapsed, folds and
    // unfolds it; clicks on the body below do nothing.
    if (point.y < 0 || point.y > kCollapsedHeight)
        return;
    // The state flips before the window is looked at, so it also changes without a window, and
    // GetHeight below already answers for the new state.
    m_bCollapsed = !m_bCollapsed;
    if (!GetSafeHwnd())
        return;
    // GetWindowRect answers in screen coordinates while MoveWindow on a child expects the parent's
    // client coordinates, hence the conversion. The top left corner stays put and only the height
    // changes.
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    MoveWindow(rect.left, rect.top, rect.Width(), GetHeight());
    Invalidate(FALSE);
}

// Draw fills the whole client area itself, so erasing first would only add flicker; TRUE tells
// Windows that nothing is left to erase.
BOOL CMonitorSteadyLegend::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

// Returning TRUE ends the cursor handling here, so the pointer over the legend is the default one
// and not a cursor the plot may have set.
BOOL CMonitorSteadyLegend::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    (void)wnd;
    (void)hitTest;
    (void)message;
    SetCursor(LoadResourceCursor(CMonitorView::kCursorDefault));
    return TRUE;
}

// Draws in client coordinates from m_values and m_bCollapsed, taking colours and texts from the
// view. A collapsed legend ends after the strip and its fold mark; otherwise the body is filled
// before any text, because the text is drawn transparently over it.
void CMonitorSteadyLegend::Draw(CDC& dc, int w, int h) const
{
    using V = CMonitorView;
    dc.FillSolidRect(CRect(0, 0, w, h), m_view.GetColor(V::kColorLegendStrip));
    DrawLegendFold(dc, w, m_bCollapsed, m_view.GetColor(V::kColorLegendFold));
    if (m_bCollapsed)
        return;
    {
        CPenScope pen(dc, PS_SOLID, m_view.GetColor(V::kColorLegendRules));
        dc.MoveTo(0, 12);
        dc.LineTo(kWidth, 12);
    }
    dc.FillSolidRect(CRect(0, 13, w, h), m_view.GetColor(V::kColorLegendBody));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    auto label = [&](const CString& text, int left, int right, int top)
    {
        dc.SetTextColor(m_view.GetColor(V::kColorLegendLabels));
        CRect cell(left, top, right, top + 14);
        dc.DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    };
    auto value = [&](const CString& text, int x, int top)
    {
        dc.SetTextColor(m_view.GetColor(V::kColorLegendValues));
        CRect cell(x, top, w, top + 14);
        dc.DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    };
    const struct
    {
        V::EText text;
        CString shown;
        int top;
    } rows[] = {
        {V::kTextRestartNumber, FormatMonitorInt("%d", m_values.restart), 17},
        {V::kTextIterationNumber, FormatMonitorInt("%d", m_values.iteration), 31},
        {V::kTextSecondsPerIteration, FormatMonitorValue("%4.3f", m_values.secondsPerIteration),
         45},
    };
    // The label column is as wide as its longest label in the font drawn with, and no
    // narrower than the usual 130 pixels: a fixed column cut a label short in larger fonts.
    constexpr int kLabelLeft = 6;
    constexpr int kColonWidth = 9;
    // Starts at 6 + 130. A label 150 pixels wide moves it to 6 + 150 + 1 = 157, and the colon and
    // the value then follow from there, so all three rows stay aligned.
    int labelRight = 136;
    for (const auto& row : rows)
        labelRight =
            std::max(labelRight, kLabelLeft + dc.GetTextExtent(m_view.GetText(row.text)).cx + 1);
    for (const auto& row : rows)
    {
        label(m_view.GetText(row.text), kLabelLeft, labelRight, row.top);
        label(":", labelRight, labelRight + kColonWidth, row.top);
        value(row.shown, labelRight + kColonWidth, row.top);
    }
    // One line of the lower table; `residual` is the index into m_values.residuals, in the order
    // that Residuals() produces.
    struct TRow
    {
        V::EText text;
        V::EColor color;
        int residual;
    };
    // Only variables that the newest run solves get a row, so a run with heat transfer alone shows
    // temperature as the first row with no gap above it.
    std::vector<TRow> shown;
    if (m_values.flow)
        shown.insert(shown.end(), {{V::kTextPressure, V::kColorPressure, 0},
                                   {V::kTextVelocityX, V::kColorVelocityX, 1},
                                   {V::kTextVelocityY, V::kColorVelocityY, 2},
                                   {V::kTextVelocityZ, V::kColorVelocityZ, 3}});
    if (m_values.temperature)
        shown.push_back({V::kTextTemperature, V::kColorTemperature, 4});
    // The variables' column holds its longest label and the swatch after it: the split moves
    // right of the middle when the font needs it, so that no swatch covers a label's end.
    constexpr int kSwatchWidth = 16;
    constexpr int kSwatchGap = 4;
    // A label 120 pixels wide needs 6 + 120 + 2 * 4 + 16 = 150 pixels, so in a legend 240 wide the
    // split moves from 120 to 150. It has to be final before the rules are drawn, since the
    // vertical rule stands on it.
    int split = w / 2;
    for (const TRow& row : shown)
        split = std::max(split, kLabelLeft + dc.GetTextExtent(m_view.GetText(row.text)).cx +
                                    2 * kSwatchGap + kSwatchWidth);
    {
        CPenScope pen(dc, PS_SOLID, m_view.GetColor(V::kColorLegendRules));
        dc.MoveTo(5, 66);
        dc.LineTo(w - 5, 66);
        dc.MoveTo(split, 66);
        dc.LineTo(split, h - 5);
        dc.MoveTo(5, 94);
        dc.LineTo(w - 5, 94);
    }
    dc.SetTextColor(m_view.GetColor(V::kColorLegendLabels));
    CRect left(0, 73, split, 87);
    dc.DrawText(m_view.GetText(V::kTextVariables), &left, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect right(split, 73, w, 87);
    dc.DrawText(m_view.GetText(V::kTextResidualsColumn), &right,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int top = 101;
    for (const TRow& row : shown)
    {
        const int swatchLeft = split - kSwatchGap - kSwatchWidth;
        label(m_view.GetText(row.text), kLabelLeft, swatchLeft, top);
        value(
            FormatMonitorValue("%2.2e", m_values.residuals[static_cast<std::size_t>(row.residual)]),
            split + 15, top);
        // The swatch is 6 pixels high, centred in the 14 pixel row, and ends 4 pixels before the
        // split.
        dc.FillSolidRect(CRect(swatchLeft, top + 4, split - kSwatchGap, top + 14 - 4),
                         m_view.GetColor(row.color));
        top += 14;
    }
    dc.SetBkMode(oldMode);
}

void CMonitorSteadyLegend::OnPaint()
{
    // Constructing the paint context validates the update region; without it Windows would keep
    // sending WM_PAINT. Draw measures its labels, so the font handed over here also decides the
    // column widths.
    CPaintDC dc(this);
    (void)PaintBuffered(*this, dc, GetParent() ? GetParent()->GetFont() : nullptr,
                        [this](CDC& memory, const CRect& client)
                        { Draw(memory, client.Width(), client.Height()); });
}

// ---- View -----------------------------------------------------------------------------------

CMonitorSteadyView::CMonitorSteadyView() : m_pLegend(std::make_unique<CMonitorSteadyLegend>(*this))
{
}

// The legend window is destroyed while the view's own members still exist, because the legend
// keeps a reference to the view and draws with its colours and texts.
CMonitorSteadyView::~CMonitorSteadyView()
{
    if (m_pLegend && m_pLegend->GetSafeHwnd())
        m_pLegend->DestroyWindow();
}

CWnd& CMonitorSteadyView::GetLegendWnd()
{
    return *m_pLegend;
}

// Maps a base 10 logarithm to a pixel row, larger values higher up. With the plot from 20 to 420
// and -4 to 0 visible, -3 gives 420 - 400 * 1 / 4 = 320. Values outside the visible range land
// outside the plot, which Draw clips for the curves.
int CMonitorSteadyView::ValueY(double logValue) const
{
    const double span = m_visValMax - m_visValMin;
    // Written as a negation so that a NaN span is caught along with zero and negative ones.
    if (!(span > 0.0))
        return m_plot.bottom;
    return m_plot.bottom - static_cast<int>(m_plot.Height() * (logValue - m_visValMin) / span);
}

// The residual must be positive. The callers see to that: DrawCurves through Drawable,
// DrawCriteria by testing the criterion, and DrawAxes by skipping ticks that are not above zero.
int CMonitorSteadyView::ResidualY(double residual) const
{
    return ValueY(std::log10(residual));
}

// With the plot's left edge at 70, a width of 500 and iterations 0 to 200 visible, iteration 50
// gives 70 + 500 * 50 / 200 = 195.
int CMonitorSteadyView::IterationX(double iteration) const
{
    const int span = m_visIterMax - m_visIterMin;
    if (span <= 0)
        return m_plot.left;
    return m_plot.left + static_cast<int>(m_plot.Width() * (iteration - m_visIterMin) / span);
}

// Derives the full ranges from all logs, then the visible ones. m_window holds the visible part as
// a rectangle on a plot that would show the full ranges, so it equals m_plot when everything is in
// view. m_plot must already be set for the current client size.
void CMonitorSteadyView::ComputeRanges(const CMonitorData& data)
{
    const int logs = data.GetLogCount();
    // The largest double marks "no log seen" for both minima, and is replaced below before any
    // logarithm is taken.
    double smallest = std::numeric_limits<double>::max();
    double criterion = std::numeric_limits<double>::max();
    double largest = 0.0;
    double drawn = 0.0;
    for (int i = 0; i < logs; ++i)
    {
        const CIterationLogSteady* log = SteadyLog(data, i);
        if (!log)
            continue;
        smallest = std::min(smallest, CMonitorData::GetSmallestResidual(*log));
        // A criterion of zero or less counts as not set and must not pull the range down.
        if (log->criterion > 0.0)
            criterion = std::min(criterion, log->criterion);
        largest = std::max(largest, CMonitorData::GetLargestResidual(*log));
        const double least = SmallestDrawnResidual(*log);
        if (least > 0.0 && (drawn == 0.0 || least < drawn))
            drawn = least;
    }
    // Keeps log10 finite when there is nothing to show. Without logs the three values become 1,
    // 0.1 and 0.1, so the full range is -1 to 0.
    if (largest <= 0.0)
        largest = 1.0;
    if (smallest == std::numeric_limits<double>::max())
        smallest = 0.1;
    if (criterion == std::numeric_limits<double>::max())
        criterion = smallest;
    m_fullValMin = std::log10(std::min(smallest, criterion));
    m_fullValMax = std::log10(largest);
    // A run whose residuals all sit at the criterion would leave no span to map onto.
    if (!(m_fullValMax > m_fullValMin))
        m_fullValMax = m_fullValMin + 1.0;
    // Auto-fit shows the criterion and every drawn residual: a run that goes on below its
    // criterion stays in sight.
    const double fitLog = std::min(std::log10(drawn > 0.0 ? std::min(drawn, criterion) : criterion),
                                   m_fullValMax - 0.01);

    // The newest log alone supplies the planned length, while the logs before it only shift where
    // that plan begins.
    const CIterationLogSteady* newest = logs > 0 ? SteadyLog(data, logs - 1) : nullptr;
    const int planned = newest ? newest->maxIterations : 0;
    const int first = newest && !newest->records.empty() ? newest->records.front().iteration : 0;
    int previous = 0;
    if (logs == 2)
    {
        const CIterationLogSteady* log = SteadyLog(data, 0);
        previous = log ? static_cast<int>(log->records.size()) : 0;
    }
    else if (logs > 2)
    {
        const CIterationLogSteady* log = SteadyLog(data, logs - 2);
        previous = log && !log->records.empty() ? log->records.back().iteration : 0;
    }
    m_fullIterMin = 0;
    // With three runs, a plan of 100 iterations and a previous run that ended at 250, the axis
    // ends at 350 while the newest run has no record and at 351 once it starts at 251. The 1 keeps
    // a span to divide by when nothing is planned.
    m_fullIterMax = std::max({planned + previous, planned + first, 1});
    m_nNoNavigation = logs == 1 && newest && newest->records.empty() ? 1 : 0;

    // After a resize the window still has the old plot's pixels. It has to be rescaled before
    // RecomputeVisible reads it against the new plot, or the visible range would jump.
    if (m_nResized)
    {
        RescaleViewWindow(m_window, m_prevPlot, m_plot);
        m_nResized = 0;
    }
    // An empty window means that no view has been chosen yet, so the first pass fits as well.
    if (m_nAutoFit || m_window.IsRectEmpty())
    {
        m_visIterMin = m_fullIterMin;
        m_visIterMax = m_fullIterMax;
        m_visValMin = fitLog;
        m_visValMax = m_fullValMax;
        m_window = m_plot;
        // The window must agree with the visible values set above. With the plot from 20 to 420, a
        // full range of -5 to 0 and a fit down to -4, the bottom is 420 - 400 * 1 / 5 = 340, from
        // which RecomputeVisible gets -4 back.
        m_window.bottom =
            m_plot.bottom - static_cast<int>(m_plot.Height() * (fitLog - m_fullValMin) /
                                             (m_fullValMax - m_fullValMin));
        // At least one pixel of height, since an empty window would be taken for an unset one on
        // the next pass.
        m_window.bottom = std::max(m_window.bottom, m_window.top + 1);
        m_prevPlot = m_plot;
    }
    else
        RecomputeVisible();
}

// Turns m_window back into visible ranges, so the view keeps its place while the full ranges grow
// with new records. For a plot from 20 to 420 and a full range of -5 to 0, a window top of 120
// gives 0 - 100 / 400 * 5 = -1.25 as the visible maximum.
void CMonitorSteadyView::RecomputeVisible()
{
    const double height = std::max(1, m_plot.Height());
    const double width = std::max(1, m_plot.Width());
    const double values = m_fullValMax - m_fullValMin;
    m_visValMax = m_fullValMax - (m_window.top - m_plot.top) / height * values;
    m_visValMin = m_fullValMax - (m_window.bottom - m_plot.top) / height * values;
    const int iterations = m_fullIterMax - m_fullIterMin;
    // The product is formed in 64 bits, because pixels times iterations can exceed an int in long
    // runs.
    m_visIterMin = m_fullIterMin + static_cast<int>((m_window.left - m_plot.left) *
                                                    static_cast<long long>(iterations) /
                                                    static_cast<long long>(width));
    m_visIterMax = m_fullIterMin + static_cast<int>((m_window.right - m_plot.left) *
                                                    static_cast<long long>(iterations) /
                                                    static_cast<long long>(width));
    // Truncation can make both ends equal in a deep zoom; one iteration is kept so that IterationX
    // has a span to divide by.
    if (m_visIterMax <= m_visIterMin)
        m_visIterMax = m_visIterMin + 1;
}

// The order matters: the margins come from the text size, the plot from the margins, the ranges
// from the plot, and the drawing from the ranges. The legend's values are gathered first, so they
// are updated even when the plot is too small to draw.
void CMonitorSteadyView::Draw(CDC& dc, const CRect& client, const CMonitorData& data)
{
    const int logs = data.GetLogCount();
    const CIterationLogSteady* newest = logs > 0 ? SteadyLog(data, logs - 1) : nullptr;
    CMonitorSteadyLegend::TValues values;
    values.restart = logs;
    if (newest)
    {
        values.flow = newest->flow;
        values.temperature = newest->heatTransfer;
        if (!newest->records.empty())
        {
            const auto& record = newest->records.back();
            values.iteration = record.iteration;
            values.secondsPerIteration = record.seconds;
            values.residuals = Residuals(record);
        }
    }
    // SetValues stands on the left so that it always runs; the old flag on the right keeps an
    // earlier change pending until ShowLegend clears it.
    m_bLegendChanged = m_pLegend->SetValues(values) || m_bLegendChanged;

    m_client = client;
    dc.FillSolidRect(client, GetColor(kColorBackground));
    const CSize text = dc.GetTextExtent(GetText(kTextResiduals));
    // Room for the labels outside the plot: for a title of 50 x 14 pixels the margins are 65 left,
    // 28 top, 30 right and 49 bottom.
    m_margins = CRect(text.cx + 15, text.cy + 14, 30, 2 * text.cy + 21);
    m_plot = CRect(client.left + m_margins.left, client.top + m_margins.top,
                   client.right - m_margins.right, client.bottom - m_margins.bottom);
    if (m_plot.Width() < 2 || m_plot.Height() < 2)
        return;
    ComputeRanges(data);
    UpdateScrollBars();
    // Tested only after the ranges and scroll bars are up to date, so these stay right while the
    // newest run has nothing to draw yet.
    if (!newest || newest->records.empty() || newest->records.back().iteration <= 0)
        return;
    const int saved = dc.SaveDC();
    CRect clip = m_plot;
    // One pixel more on each side keeps points that lie exactly on the plot's border. The clip is
    // lifted before the restarts and axes, whose labels and ticks reach beyond the plot.
    clip.InflateRect(1, 1);
    dc.IntersectClipRect(clip);
    DrawCurves(dc, data);
    DrawCriteria(dc, data);
    dc.RestoreDC(saved);
    DrawRestarts(dc, data);
    DrawAxes(dc, text);
}

void CMonitorSteadyView::DrawCurves(CDC& dc, const CMonitorData& data) const
{
    static constexpr EColor kCurveColors[5] = {kColorPressure, kColorVelocityX, kColorVelocityY,
                                               kColorVelocityZ, kColorTemperature};
    // Looping over curves outside and logs inside needs one pen per curve, and it draws later
    // curves over earlier ones, temperature last.
    for (int curve = 0; curve < 5; ++curve)
    {
        CPenScope pen(dc, PS_SOLID, GetColor(kCurveColors[curve]));
        for (int i = 0; i < data.GetLogCount(); ++i)
        {
            const CIterationLogSteady* log = SteadyLog(data, i);
            if (!log || (curve < 4 ? !log->flow : !log->heatTransfer))
                continue;
            // True while the pen stands on the previous record's point. It starts false for every
            // log, so no line ever connects two runs.
            bool joined = false;
            for (std::size_t k = 0; k < log->records.size(); ++k)
            {
                const auto& record = log->records[k];
                if (record.iteration < m_visIterMin || record.iteration > m_visIterMax)
                {
                    // Leaving the visible range or meeting a residual that cannot be drawn breaks
                    // the line, so the next good point starts a new piece instead of bridging the
                    // gap.
                    joined = false;
                    continue;
                }
                const double r = Residuals(record)[static_cast<std::size_t>(curve)];
                if (!Drawable(r))
                {
                    joined = false;
                    continue;
                }
                const CPoint point(IterationX(record.iteration), ResidualY(r));
                if (!joined || k == 0 || record.iteration == m_visIterMin)
                {
                    dc.MoveTo(point);
                    // A lone point still shows as a dot.
                    dc.SetPixel(point.x, point.y, GetColor(kCurveColors[curve]));
                }
                else
                    dc.LineTo(point);
                joined = true;
            }
        }
    }
}

// Draws each run's criterion as a dotted level from the run's first iteration to the start of the
// next run with records, or to the plot's right edge. For runs starting at 1 and 101 the first
// level stops at 101, where the second begins, even if the criterion is the same.
void CMonitorSteadyView::DrawCriteria(CDC& dc, const CMonitorData& data) const
{
    const int visMin = m_visIterMin == 0 ? 1 : m_visIterMin;
    const int span = m_visIterMax - visMin;
    auto x = [&](int iteration)
    {
        return span > 0 ? m_plot.left + static_cast<int>(static_cast<double>(m_plot.Width()) *
                                                         (iteration - visMin) / span)
                        : m_plot.left;
    };
    CPenScope pen(dc, PS_DOT, GetColor(kColorCriterion));
    const int logs = data.GetLogCount();
    for (int i = 0; i < logs; ++i)
    {
        const CIterationLogSteady* log = SteadyLog(data, i);
        if (!log || log->records.empty() || !(log->criterion > 0.0))
            continue;
        const int begin = log->records.front().iteration;
        int left = begin < visMin ? m_plot.left : x(begin);
        int right = m_plot.right;
        // Runs without records are passed over, since they have no start that could end this
        // level.
        for (int j = i + 1; j < logs; ++j)
        {
            const CIterationLogSteady* next = SteadyLog(data, j);
            if (next && !next->records.empty())
            {
                right = std::min(right, x(next->records.front().iteration));
                break;
            }
        }
        left = std::max(left, m_plot.left);
        // Holds for a run that lies wholly left or right of the visible iterations, as its ends
        // were limited to the plot's edges.
        if (right <= left)
            continue;
        const int y = ResidualY(log->criterion);
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    }
}

void CMonitorSteadyView::DrawRestarts(CDC& dc, const CMonitorData& data) const
{
    CPenScope pen(dc, PS_SOLID, GetColor(kColorRestart));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(GetColor(kColorRestart));
    const int logs = data.GetLogCount();
    for (int i = 0; i < logs; ++i)
    {
        const CIterationLogSteady* log = SteadyLog(data, i);
        if (!log || log->records.empty())
            continue;
        const int j = log->records.front().iteration;
        // The first run gets a marker only if it is the sole log and starts after iteration 1: a
        // single log beginning at 51 is marked, one beginning at 1 is not, and with two logs only
        // the second is.
        if ((i == 0 && (logs > 1 || j <= 1)) || j < m_visIterMin || j > m_visIterMax)
            continue;
        const int x = IterationX(j);
        dc.MoveTo(x, m_plot.top);
        dc.LineTo(x, m_plot.bottom);
        dc.TextOut(x + 2, m_plot.top, FormatMonitorInt("%i", j));
    }
    // The text colour and background mode are put back because the caller goes on drawing with the
    // same context.
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

void CMonitorSteadyView::DrawAxes(CDC& dc, CSize textSize) const
{
    CPenScope pen(dc, PS_SOLID, GetColor(kColorAxes));
    const COLORREF oldColor = dc.SetTextColor(GetColor(kColorAxisText));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const CRect& p = m_plot;
    dc.MoveTo(p.left, p.top);
    // Both axis lines run 5 pixels past the corner, as long as a minor tick.
    dc.LineTo(p.left, p.bottom + 5);
    dc.MoveTo(p.left - 5, p.bottom);
    dc.LineTo(p.right, p.bottom);
    dc.TextOut(5, 7, GetText(kTextResiduals));
    dc.TextOut((p.right - p.left) / 2, p.bottom + textSize.cy + 14, GetText(kTextIterations));

    // Value ticks: within two decades a linear scale of minor and labelled major ticks,
    // beyond that the decades alone.
    const double d = std::pow(10.0, m_visValMax);
    const double e = std::pow(10.0, m_visValMin);
    auto tick = [&](double value, int length, bool labelled)
    {
        const int y = ResidualY(value);
        dc.MoveTo(p.left - length, y);
        dc.LineTo(p.left, y);
        if (labelled)
            dc.TextOut(5, y, FormatMonitorValue("%2.2e", value));
    };
    if (m_visValMax - m_visValMin <= 2.0 && d > e)
    {
        // The minor step is a hundredth of the power of ten at or above the visible span. With
        // 0.01 to 1 visible, the span 0.99 gives 10^(0 - 2) = 0.01, so minor ticks lie 0.01 apart
        // and labelled ones 0.1 apart.
        const double f = std::pow(10.0, std::ceil(std::log10(d - e)) - 2.0);
        for (int k = 0; k < 1000; ++k)
        {
            const double value = (std::ceil(e / f) + k) * f;
            // The small tolerance keeps a tick that belongs exactly on the upper end but was
            // rounded just above it.
            if (value > d * (1 + 1e-12))
                break;
            if (value > 0.0)
                tick(value, 5, false);
        }
        for (int k = 0; k < 1000; ++k)
        {
            const double value = (std::ceil(e / (10 * f)) + k) * 10 * f;
            if (value > d * (1 + 1e-12))
                break;
            if (value > 0.0)
                tick(value, 10, true);
        }
    }
    else
    {
        // With -5.3 to 0.2 visible, k runs from -5 to 0, giving labelled ticks from 1e-5 to 1.
        for (int k = static_cast<int>(std::ceil(m_visValMin)); k <= std::floor(m_visValMax); ++k)
            tick(std::pow(10.0, k), 10, true);
    }

    DrawIterationTicks(
        dc, p, m_visIterMin, m_visIterMax,
        [this](double iteration) { return IterationX(iteration); }, false);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

// Builds one block per run: a heading with its number, two header lines, then one tab-separated
// line per record. A run with fewer than two records, or with neither flow nor heat transfer,
// leaves only its heading, so the numbering still matches the restarts.
CString CMonitorSteadyView::BuildCopyText(const CMonitorData& data) const
{
    const int logs = data.GetLogCount();
    if (logs == 0)
        return CString();
    std::string text;
    auto residual = [&](double value)
    {
        CString formatted;
        formatted.Format("%g", value);
        text += formatted.GetString();
        text += '\t';
    };
    for (int n = 1; n <= logs; ++n)
    {
        text += GetText(kTextRestartNumber).GetString();
        text += ' ';
        text += std::to_string(n);
        text += "\r\n";
        const CIterationLogSteady* log = SteadyLog(data, n - 1);
        if (!log || !(log->flow || log->heatTransfer) || log->records.size() <= 1)
            continue;
        // The closing tab on the second header line leaves the iteration column empty, so that the
        // variable names added next stand over their values.
        text += std::string(GetText(kTextIteration).GetString()) + '\t' +
                GetText(kTextResiduals).GetString() + "\t\r\n\t";
        if (log->flow)
            for (const EText name : {kTextPressure, kTextVelocityX, kTextVelocityY, kTextVelocityZ})
                text += std::string(GetText(name).GetString()) + '\t';
        if (log->heatTransfer)
            text += std::string(GetText(kTextTemperature).GetString()) + '\t';
        text += "\r\n";
        for (const auto& record : log->records)
        {
            text += std::to_string(record.iteration) + '\t';
            const auto r = Residuals(record);
            // The columns must come under the same conditions and in the same order as the names
            // above, or the values would shift under the wrong headings.
            if (log->flow)
                for (int k = 0; k < 4; ++k)
                    residual(r[static_cast<std::size_t>(k)]);
            if (log->heatTransfer)
                residual(r[4]);
            text += "\r\n";
        }
        text += "\r\n";
    }
    text += "\r\n";
    return CString(text.c_str());
}

// ---- Navigation -----------------------------------------------------------------------------

void CMonitorSteadyView::SetAnchor(CPoint point)
{
    // Records the point under the cursor as fractions of the plot and as data values, together
    // with the ranges visible at that moment. Both zooms start from these saved ranges, so their
    // displacement counts from the anchor and not from the last step.
    m_anchor = point;
    m_anchorFx = static_cast<double>(point.x - m_plot.left) / std::max(1, m_plot.Width());
    m_anchorFy = static_cast<double>(point.y - m_plot.top) / std::max(1, m_plot.Height());
    m_anchorValue = m_visValMax - m_anchorFy * (m_visValMax - m_visValMin);
    m_anchorIter = m_visIterMin + static_cast<int>(m_anchorFx * (m_visIterMax - m_visIterMin));
    // Iteration 0 is never taken as the fixed point of a zoom.
    if (m_anchorIter == 0)
        m_anchorIter = 1;
    m_savedIterMin = m_visIterMin;
    m_savedIterMax = m_visIterMax;
    m_savedValMin = m_visValMin;
    m_savedValMax = m_visValMax;
}

CSize CMonitorSteadyView::WheelDisplacement(int delta) const
{
    // One wheel notch moves by two percent of the plot, in whole pixels: a width of 500 gives 10.
    // The vertical size is taken as top minus bottom, so its sign is opposite: a height of 400
    // gives -8.
    return CSize(delta * (2 * m_plot.Width() / 100) / WHEEL_DELTA,
                 delta * (2 * (m_plot.top - m_plot.bottom) / 100) / WHEEL_DELTA);
}

double CMonitorSteadyView::XUnitPixels() const
{
    return std::max(1, m_plot.Width()) / std::max(1, m_visIterMax - m_visIterMin);
}

void CMonitorSteadyView::ZoomValues(int dy)
{
    if (dy == 0 || (dy < 0 && m_window.Height() <= 1))
        return;
    const double oldMin = m_visValMin;
    const double oldMax = m_visValMax;
    const CRect oldWindow = m_window;
    const double k = std::exp(dy / 50.0);
    const double a = m_anchorValue;
    // The same as taking the new span from the anchor's fraction, without dividing by it.
    double newMax = a + k * (m_savedValMax - a);
    double newMin = a - k * (a - m_savedValMin);
    newMax = std::clamp(newMax, m_fullValMin, m_fullValMax);
    newMin = std::clamp(newMin, m_fullValMin, m_fullValMax);
    const double full = m_fullValMax - m_fullValMin;
    const double height = m_plot.Height();
    // The window follows the new range with the same mapping that RecomputeVisible inverts, so the
    // next Draw finds the same view.
    m_window.top =
        std::clamp(m_plot.top + static_cast<int>((m_fullValMax - newMax) / full * height),
                   m_plot.top, m_plot.bottom);
    m_window.bottom =
        std::clamp(m_plot.top + static_cast<int>((m_fullValMax - newMin) / full * height),
                   m_plot.top, m_plot.bottom);
    m_visValMin = newMin;
    m_visValMax = newMax;
    // A range that collapses or falls below a hundredth of the full one is refused, and the range
    // and the window are restored together so that they still agree.
    if (m_window.top >= m_window.bottom || newMax <= newMin || newMax - newMin < full / 100.0)
    {
        m_visValMin = oldMin;
        m_visValMax = oldMax;
        m_window.top = oldWindow.top;
        m_window.bottom = oldWindow.bottom;
    }
    Redraw();
}

// Scales the iteration range by exp(-dx / 50), so here positive dx zooms in. The work is in whole
// iterations, and nothing is stored until the new range has proved at least one iteration wide.
void CMonitorSteadyView::ZoomX(int dx)
{
    if (dx == 0)
        return;
    const int oldMin = m_visIterMin;
    const int oldMax = m_visIterMax;
    int newMin = oldMin;
    int newMax = oldMax;
    const double k = std::exp(-dx / 50.0);
    // From a single iteration, truncation could leave a small zoom out without effect, so the
    // range grows by exactly one: to the left at the end of the full range, else to the right.
    if (dx < 0 && m_visIterMax - m_visIterMin == 1)
    {
        if (m_visIterMax == m_fullIterMax)
            --newMin;
        else
            ++newMax;
    }
    else if (dx < 0 || m_window.Width() > 1)
    {
        const int a = m_anchorIter;
        const double fx = m_anchorFx;
        if (fx < 0.5)
        {
            // For an anchor in the left half the longer right side is scaled and the left end
            // follows from the fraction. With 0 to 200 saved, the anchor at 50 (fx 0.25) and dx =
            // 35, q is 74, the maximum 124 and the minimum 124 - 98 = 26.
            const int q = static_cast<int>(k * (m_savedIterMax - a));
            newMax = a + q;
            newMin = newMax - static_cast<int>(q / (1.0 - fx));
        }
        else if (fx > 0.5)
        {
            // The mirror case: the left side is the longer one here, so the divisor stays above a
            // half and rounding errors are not magnified.
            const int q = static_cast<int>(k * (a - m_savedIterMin));
            newMin = a - q;
            newMax = newMin + static_cast<int>(q / fx);
        }
    }
    newMin = std::clamp(newMin, m_fullIterMin, m_fullIterMax);
    newMax = std::clamp(newMax, m_fullIterMin, m_fullIterMax);
    if (newMax - newMin < 1)
        return;
    m_visIterMin = newMin;
    m_visIterMax = newMax;
    const double full = std::max(1, m_fullIterMax - m_fullIterMin);
    // The window takes the range as fractions of the full one, for example 0.25 and 0.5 for
    // iterations 50 to 100 of 200.
    SetWindowX((newMin - m_fullIterMin) / full, (newMax - m_fullIterMin) / full);
    Redraw();
}

// The height depends on whether the legend is collapsed, so it has to be asked for anew after a
// fold.
CSize CMonitorSteadyView::GetLegendSize() const
{
    return CSize(CMonitorSteadyLegend::kWidth, m_pLegend->GetHeight());
}

// ---- Messages and commands ------------------------------------------------------------------

void CMonitorSteadyView::DrawPlot(CDC& dc, const CRect& client, const CMonitorData& data)
{
    Draw(dc, client, data);
}

// The legend's window is made on the first call. Later calls repaint it only when Draw has noted a
// change, which avoids needless repaints while the plot itself is redrawn.
void CMonitorSteadyView::ShowLegend()
{
    if (m_pLegend->GetSafeHwnd())
    {
        if (m_bLegendChanged)
            m_pLegend->Invalidate(FALSE);
        m_bLegendChanged = false;
    }
    else
    {
        PlaceLegend();
        if (m_pLegend->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, m_legendRect, this,
                              0))
            m_pLegend->SetFont(GetFont(), FALSE);
    }
}
