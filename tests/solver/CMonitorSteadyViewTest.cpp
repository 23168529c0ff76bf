// The steady residual plot drawn on a memory context from monitor data of our own: curves
// where their records put them, gaps at zero residuals, dotted criterion lines per run,
// restart markers, the ranges and what zoom, pan, scroll and the wheel make of them, the
// legend, and the copied text.
#include "solver/CMonitorSteadyView.h"

#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "common/looks/IColorLookupTable.h"

#include "platform/paint/CFont.h"
#include "platform/window/WindowMessages.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace
{
constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr COLORREF kTemperature = RGB(255, 0, 0);
constexpr COLORREF kPressure = RGB(0, 200, 0);
constexpr COLORREF kCriterion = RGB(90, 0, 90);
constexpr COLORREF kRestart = RGB(200, 0, 200);
constexpr COLORREF kLegendBody = RGB(240, 240, 200);
constexpr COLORREF kLegendStrip = RGB(155, 155, 155);

/// Monitor colours that tell the roles apart.
class CTestColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int id) const override
    {
        static const std::map<int, COLORREF> colors = {
            {100, kBackground},     {101, RGB(30, 30, 30)},  {102, RGB(20, 20, 20)},
            {103, kTemperature},    {104, kPressure},        {105, RGB(128, 64, 0)},
            {106, RGB(0, 0, 255)},  {107, RGB(0, 255, 255)}, {109, kCriterion},
            {110, RGB(0, 0, 200)},  {111, RGB(1, 1, 1)},     {112, kLegendStrip},
            {113, kLegendBody},     {114, RGB(0, 0, 96)},    {115, RGB(40, 40, 40)},
            {116, RGB(50, 50, 50)}, {117, kRestart},
        };
        const auto it = colors.find(id);
        return it == colors.end() ? 0 : it->second;
    }
};

struct TRun
{
    bool flow = false;
    bool temperature = true;
    int planned = 20;
    double criterion = 1e-3;
    /// Iteration and the temperature residual (pressure gets a tenth of it).
    std::vector<std::pair<int, double>> records;
};

class CMonitorSteadyViewTest : public ::testing::Test
{
protected:
    void AddRun(const TRun& run)
    {
        auto log = std::make_unique<CIterationLogSteady>();
        log->flow = run.flow;
        log->heatTransfer = run.temperature;
        log->maxIterations = run.planned;
        log->criterion = run.criterion;
        for (const auto& [iteration, residual] : run.records)
        {
            CIterationLogSteady::TRecord record;
            record.iteration = iteration;
            record.seconds = 0.25;
            record.temperature = residual;
            record.pressure = residual / 10;
            record.xVelocity = residual / 20;
            record.yVelocity = residual / 30;
            record.zVelocity = residual / 40;
            log->records.push_back(record);
        }
        m_data.AppendLog(std::move(log));
    }

    /// Ten records from 1: the temperature residual falls a decade every three iterations.
    static TRun FallingRun(int first = 1, int count = 10)
    {
        TRun run;
        for (int i = 0; i < count; ++i)
            run.records.emplace_back(first + i, std::pow(10.0, -i / 3.0));
        return run;
    }

    void Draw() { m_view.Draw(m_canvas.dc(), m_client, m_data); }

    CTestColors m_colors;
    TScopedRegistration<const IColorLookupTable> m_registration{m_colors};
    CMonitorData m_data;
    CMonitorSteadyView m_view;
    CRect m_client{0, 0, 600, 400};
    PaintTestCanvas m_canvas{600, 400};
};

bool Near(const PaintTestCanvas& canvas, CPoint p, COLORREF color)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (canvas.At(p.x + dx, p.y + dy) == color)
                return true;
    return false;
}

TEST_F(CMonitorSteadyViewTest, CurvesPassThroughEveryRecordOfTheShownEquations)
{
    AddRun(FallingRun());
    Draw();
    const auto& records = dynamic_cast<CIterationLogSteady&>(*m_data.GetLog(0)).records;
    for (const auto& record : records)
    {
        const CPoint point(m_view.IterationX(record.iteration),
                           m_view.ResidualY(record.temperature));
        EXPECT_TRUE(Near(m_canvas, point, kTemperature))
            << "iteration " << record.iteration << " at " << point.x << "," << point.y;
    }
    // The flow equations are off: no pressure curve.
    EXPECT_EQ(m_canvas.Count(kPressure), 0);
    // Iterations map onto the plot from its left edge; auto-fit puts the criterion (here
    // the newest residual) on the bottom edge and the largest residual on the top edge.
    const CRect plot = m_view.GetPlotRect();
    EXPECT_EQ(m_view.IterationX(0), plot.left);
    EXPECT_EQ(m_view.IterationX(m_view.GetFullIterMax()), plot.right);
    EXPECT_EQ(m_view.ResidualY(records.back().temperature), plot.bottom);
    EXPECT_EQ(m_view.ResidualY(records.front().temperature), plot.top);
}

TEST_F(CMonitorSteadyViewTest, ZeroResidualLeavesAGap)
{
    for (const bool zero : {false, true})
    {
        SCOPED_TRACE(zero ? "with a zero" : "without");
        TRun run = FallingRun();
        if (zero)
            run.records[4].second = 0.0;
        m_data.ClearLogs();
        AddRun(run);
        m_canvas.dc().FillSolidRect(m_client, RGB(255, 255, 255));
        Draw();
        const int x = (m_view.IterationX(4) + m_view.IterationX(6)) / 2 + 1;
        const CRect column(x, 0, x + 1, 400);
        EXPECT_EQ(m_canvas.Count(kTemperature, column) == 0, zero);
    }
}

TEST_F(CMonitorSteadyViewTest, EachRunHasItsOwnDottedCriterionLine)
{
    TRun first = FallingRun(1, 10);
    first.criterion = 1e-2;
    TRun second = FallingRun(11, 10);
    second.criterion = 1e-3;
    AddRun(first);
    AddRun(second);
    Draw();
    // Auto-fit puts the smallest criterion on the axis: scroll a little, so that both lines
    // stand clear of it.
    m_view.Scroll(SB_VERT, SB_THUMBPOSITION, 30);
    m_canvas.dc().FillSolidRect(m_client, RGB(255, 255, 255));
    Draw();
    const CRect plot = m_view.GetPlotRect();
    const int restartX = m_view.IterationX(11);
    auto dashes = [&](double criterion, int from, int to)
    {
        const int y = m_view.ResidualY(criterion);
        int on = 0;
        for (int x = from; x < to; ++x)
            on += m_canvas.At(x, y) == kCriterion ? 1 : 0;
        return on;
    };
    // The first run's line stops where the second run begins; the second runs on to the
    // plot's right edge. Dotted: some pixels on, some off.
    const int firstOn = dashes(1e-2, m_view.IterationX(2), restartX - 2);
    EXPECT_GT(firstOn, 5);
    EXPECT_LT(firstOn, restartX - 2 - m_view.IterationX(2));
    EXPECT_EQ(dashes(1e-2, restartX + 3, plot.right), 0);
    const int secondOn = dashes(1e-3, restartX + 3, plot.right - 1);
    EXPECT_GT(secondOn, 5);
    EXPECT_LT(secondOn, plot.right - 1 - restartX - 3);
    // The criterion lines count iterations from 1 when the view starts at 0, so the second
    // begins within an iteration of the marker.
    const int iteration = plot.Width() / m_view.GetFullIterMax() + 1;
    EXPECT_EQ(dashes(1e-3, plot.left + 1, restartX - iteration - 1), 0);
    // The restart gets its marker.
    EXPECT_GT(m_canvas.Count(kRestart, CRect(restartX, plot.top + 20, restartX + 1, plot.bottom)),
              plot.Height() / 2);
}

TEST_F(CMonitorSteadyViewTest, RangesOfRunsAndRestarts)
{
    struct TCase
    {
        const char* name;
        std::vector<TRun> runs;
        int fullIterMax;
        bool marker;
        int markerIteration;
    };
    TRun continued = FallingRun(501, 5);
    continued.planned = 100;
    TRun first = FallingRun(1, 10);
    TRun second = FallingRun(11, 5);
    TRun third = FallingRun(16, 5);
    const TCase cases[] = {
        // The planned iterations after the first record's iteration.
        {"single run", {FallingRun()}, 21, false, 0},
        // Continued from a restart file: the range ends at 501 + 100 and a marker stands at 501.
        {"continued", {continued}, 601, true, 501},
        // Two runs: the first run's record count joins the planned iterations.
        {"two runs", {first, second}, 20 + 11, true, 11},
        // Three runs: the last iteration of the run before the newest.
        {"three runs", {first, second, third}, 20 + 16, true, 16},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_data.ClearLogs();
        for (const TRun& run : c.runs)
            AddRun(run);
        m_canvas.dc().FillSolidRect(m_client, RGB(255, 255, 255));
        CMonitorSteadyView view;
        view.Draw(m_canvas.dc(), m_client, m_data);
        EXPECT_EQ(view.GetFullIterMax(), c.fullIterMax);
        const CRect plot = view.GetPlotRect();
        const int restarts =
            m_canvas.Count(kRestart, CRect(plot.left + 1, plot.top + 20, plot.right, plot.bottom));
        EXPECT_EQ(restarts > 0, c.marker);
        if (c.marker)
        {
            const int x = view.IterationX(c.markerIteration);
            EXPECT_GT(m_canvas.Count(kRestart, CRect(x, plot.top + 20, x + 1, plot.bottom)), 0);
        }
    }
}

TEST_F(CMonitorSteadyViewTest, AutoFitFollowsTheDrawnResidualsAndScrollingReachesTheRest)
{
    TRun run = FallingRun(1, 15); // down to 1e-4.67, below the criterion 1e-3
    AddRun(run);
    Draw();
    EXPECT_TRUE(m_view.IsAutoFit());
    // The temperature curve goes on below the criterion: the axis goes down with it.
    EXPECT_DOUBLE_EQ(m_view.GetVisibleValueMin(), std::log10(run.records.back().second));
    EXPECT_DOUBLE_EQ(m_view.GetVisibleValueMax(), 0.0);
    EXPECT_EQ(m_view.ResidualY(run.records.back().second), m_view.GetPlotRect().bottom);
    // Below it lie only the residuals of the flow, which this run does not draw.
    EXPECT_LT(m_view.GetFullValueMin(), -4.5);
    const CRect plot = m_view.GetPlotRect();
    EXPECT_EQ(m_view.GetViewWindow().top, plot.top);
    EXPECT_LT(m_view.GetViewWindow().bottom, plot.bottom);

    const int room = plot.bottom - m_view.GetViewWindow().bottom;
    m_view.Scroll(SB_VERT, SB_THUMBPOSITION, room);
    EXPECT_FALSE(m_view.IsAutoFit());
    EXPECT_EQ(m_view.GetViewWindow().bottom, plot.bottom);
    EXPECT_NEAR(m_view.GetVisibleValueMin(), m_view.GetFullValueMin(), 0.02);
    // A paint keeps the scrolled window while auto-fit is off.
    Draw();
    EXPECT_EQ(m_view.GetViewWindow().bottom, plot.bottom);
}

TEST_F(CMonitorSteadyViewTest, ScrollBarMessagesMoveTheWindow)
{
    AddRun(FallingRun(1, 15));
    Draw();
    const CRect plot = m_view.GetPlotRect();
    const int height = m_view.GetViewWindow().Height();
    const int room = plot.Height() - height;
    struct TCase
    {
        const char* name;
        int startTop; // offset from the plot's top
        UINT code;
        int pos;
        int expectedTop;
    };
    const TCase cases[] = {
        {"line down", 0, SB_LINEDOWN, 0, 1},
        {"line up at the edge", 0, SB_LINEUP, 0, 0},
        {"line up", 5, SB_LINEUP, 0, 4},
        {"line down at the edge", room, SB_LINEDOWN, 0, room},
        // Not a whole window of room below: a page does nothing.
        {"page down without room", 0, SB_PAGEDOWN, 0, room >= height ? height : 0},
        {"thumb", 0, SB_THUMBTRACK, room / 2, room / 2},
        {"thumb beyond the range", 0, SB_THUMBPOSITION, room + 1, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_view.Scroll(SB_VERT, SB_THUMBPOSITION, c.startTop);
        ASSERT_EQ(m_view.GetViewWindow().top - plot.top, c.startTop);
        m_view.Scroll(SB_VERT, c.code, c.pos);
        EXPECT_EQ(m_view.GetViewWindow().top - plot.top, c.expectedTop);
        EXPECT_EQ(m_view.GetViewWindow().Height(), height);
    }
}

TEST_F(CMonitorSteadyViewTest, WheelZoomsAroundTheCursor)
{
    AddRun(FallingRun(1, 15));
    Draw();
    const CRect plot = m_view.GetPlotRect();
    const CPoint cursor(plot.left + plot.Width() / 4, plot.top + plot.Height() / 4);
    struct TCase
    {
        short delta;
        bool reverse;
        int narrower; // 1 zoomed in, -1 out, 0 unchanged
    };
    const TCase cases[] = {
        {120, false, 1}, {240, false, 1}, {-120, false, -1}, {120, true, -1}, {0, false, 0},
    };
    int spanOf120 = 0;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta << (c.reverse ? " reversed" : ""));
        CMonitorSteadyView view;
        view.SetReverseWheel(c.reverse);
        view.Draw(m_canvas.dc(), m_client, m_data);
        // Zoom in first so that zooming out has room.
        view.Wheel(c.reverse ? -240 : 240, cursor);
        view.Draw(m_canvas.dc(), m_client, m_data);
        const int span = view.GetVisibleIterMax() - view.GetVisibleIterMin();
        const double values = view.GetVisibleValueMax() - view.GetVisibleValueMin();
        const double anchorValue =
            view.GetVisibleValueMax() - 0.25 * values; // the value under the cursor
        view.Wheel(c.delta, cursor);
        const int newSpan = view.GetVisibleIterMax() - view.GetVisibleIterMin();
        const double newValues = view.GetVisibleValueMax() - view.GetVisibleValueMin();
        if (c.narrower > 0)
        {
            EXPECT_LT(newSpan, span);
            EXPECT_LT(newValues, values);
            // The value under the cursor stays under it.
            EXPECT_NEAR(view.GetVisibleValueMax() - 0.25 * newValues, anchorValue, 0.05);
        }
        else if (c.narrower < 0)
        {
            EXPECT_GT(newSpan, span);
            EXPECT_GT(newValues, values);
        }
        else
        {
            EXPECT_EQ(newSpan, span);
            EXPECT_DOUBLE_EQ(newValues, values);
        }
        if (c.delta == 120 && !c.reverse)
            spanOf120 = newSpan;
        if (c.delta == 240)
        {
            EXPECT_LT(newSpan, spanOf120); // two notches zoom further than one
        }
        EXPECT_FALSE(view.IsAutoFit());
    }
}

TEST_F(CMonitorSteadyViewTest, ZoomNeverCollapsesTheRanges)
{
    AddRun(FallingRun(1, 15));
    Draw();
    const CRect plot = m_view.GetPlotRect();
    const CPoint cursor(plot.left + plot.Width() / 3, plot.top + plot.Height() / 3);
    for (int i = 0; i < 60; ++i)
    {
        m_view.Wheel(120, cursor);
        Draw();
    }
    EXPECT_GE(m_view.GetVisibleIterMax() - m_view.GetVisibleIterMin(), 1);
    // At least a hundredth of the full range, give or take the window's last pixel.
    const double full = m_view.GetFullValueMax() - m_view.GetFullValueMin();
    EXPECT_GE(m_view.GetVisibleValueMax() - m_view.GetVisibleValueMin(),
              full / 100 - full / m_view.GetPlotRect().Height());
    EXPECT_LT(m_view.GetViewWindow().top, m_view.GetViewWindow().bottom);
    // Reset view brings auto-fit back.
    m_view.OnResetView();
    Draw();
    EXPECT_TRUE(m_view.IsAutoFit());
    EXPECT_EQ(m_view.GetVisibleIterMax(), m_view.GetFullIterMax());
}

TEST_F(CMonitorSteadyViewTest, PanDragMovesTheContentWithTheMouse)
{
    AddRun(FallingRun(1, 15));
    Draw();
    const CRect plot = m_view.GetPlotRect();
    const CPoint centre = plot.CenterPoint();
    m_view.Wheel(600, centre); // zoom in so that there is room to pan
    Draw();
    const int iterMin = m_view.GetVisibleIterMin();
    const double valueMax = m_view.GetVisibleValueMax();
    m_view.OnPanMode();
    EXPECT_TRUE(m_view.IsPanMode());
    m_view.BeginDrag(centre);
    EXPECT_TRUE(m_view.IsDragging());
    // The mouse goes left and up: later iterations and lower values come into view.
    m_view.DragTo(MK_LBUTTON, CPoint(centre.x - 120, centre.y - 60));
    EXPECT_GT(m_view.GetVisibleIterMin(), iterMin);
    EXPECT_LT(m_view.GetVisibleValueMax(), valueMax);
    EXPECT_GE(m_view.GetViewWindow().left, plot.left);
    EXPECT_LE(m_view.GetViewWindow().right, plot.right);
    // Without a button held nothing moves.
    const CRect window = m_view.GetViewWindow();
    m_view.DragTo(0, CPoint(centre.x + 200, centre.y + 100));
    EXPECT_EQ(m_view.GetViewWindow(), window);
    m_view.EndDrag();
    EXPECT_FALSE(m_view.IsDragging());
    // A press outside the plot starts no drag.
    m_view.BeginDrag(CPoint(2, 2));
    EXPECT_FALSE(m_view.IsDragging());
}

TEST_F(CMonitorSteadyViewTest, RunWithoutRecordsRefusesNavigation)
{
    TRun empty;
    AddRun(empty);
    Draw();
    EXPECT_TRUE(m_view.IsNavigationRefused());
    const CRect plot = m_view.GetPlotRect();
    const CRect window = m_view.GetViewWindow();
    m_view.Wheel(120, plot.CenterPoint());
    m_view.BeginDrag(plot.CenterPoint());
    m_view.DragTo(MK_LBUTTON, CPoint(plot.CenterPoint().x + 40, plot.CenterPoint().y + 40));
    m_view.EndDrag();
    EXPECT_EQ(m_view.GetViewWindow(), window);
    // Only the background and no curves.
    EXPECT_EQ(m_canvas.Count(kTemperature), 0);
    EXPECT_EQ(m_canvas.Count(kCriterion), 0);

    // Records arrive: the same view draws them and navigates.
    m_data.ClearLogs();
    AddRun(FallingRun());
    Draw();
    EXPECT_FALSE(m_view.IsNavigationRefused());
    EXPECT_GT(m_canvas.Count(kTemperature), 0);
    m_view.Wheel(120, m_view.GetPlotRect().CenterPoint());
    EXPECT_NE(m_view.GetViewWindow(), window);
}

TEST_F(CMonitorSteadyViewTest, LegendShowsTheNewestRecordAndFolds)
{
    TRun run = FallingRun();
    run.flow = true;
    AddRun(run);
    Draw();
    const auto& values = m_view.GetLegend().GetValues();
    EXPECT_EQ(values.restart, 1);
    EXPECT_EQ(values.iteration, 10);
    EXPECT_DOUBLE_EQ(values.secondsPerIteration, 0.25);
    EXPECT_DOUBLE_EQ(values.residuals[4], std::pow(10.0, -9 / 3.0));
    EXPECT_DOUBLE_EQ(values.residuals[0], std::pow(10.0, -9 / 3.0) / 10);
    EXPECT_TRUE(values.flow && values.temperature);

    PaintTestCanvas legend(200, 180);
    m_view.GetLegend().Draw(legend.dc(), 200, 180);
    EXPECT_GT(legend.Count(kLegendBody), 100);
    // A swatch for each shown curve.
    EXPECT_GT(legend.Count(kTemperature), 10);
    EXPECT_GT(legend.Count(kPressure), 10);

    m_view.GetLegend().OnLButtonDown(MK_LBUTTON, CPoint(100, 6));
    EXPECT_TRUE(m_view.GetLegend().IsCollapsed());
    EXPECT_EQ(m_view.GetLegend().GetHeight(), 12);
    PaintTestCanvas folded(200, 12);
    m_view.GetLegend().Draw(folded.dc(), 200, 12);
    EXPECT_EQ(folded.Count(kLegendBody), 0);
    EXPECT_GT(folded.Count(kLegendStrip), 100);
    // A press below the title strip does not fold.
    m_view.GetLegend().OnLButtonDown(MK_LBUTTON, CPoint(100, 40));
    EXPECT_TRUE(m_view.GetLegend().IsCollapsed());
}

TEST_F(CMonitorSteadyViewTest, LegendLabelsAreDrawnWholeInLargerFonts)
{
    // A run of the temperature alone: its row is the first below the column titles.
    AddRun(FallingRun());
    Draw();
    constexpr COLORREF kLabels = RGB(40, 40, 40);
    const struct
    {
        const char* text;
        int top;
        /// Where the row's value or swatch lies at the latest.
        int followedBefore;
    } labels[] = {
        {"Seconds per iteration", 45, CMonitorSteadyLegend::kWidth},
        {"temperature", 101, CMonitorSteadyLegend::kWidth / 2 + 30},
    };
    for (const int points : {80, 100, 120})
    {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(points, "MS Shell Dlg"));
        PaintTestCanvas legend(CMonitorSteadyLegend::kWidth, CMonitorSteadyLegend::kExpandedHeight);
        legend.dc().SelectObject(&font);
        m_view.GetLegend().Draw(legend.dc(), CMonitorSteadyLegend::kWidth,
                                CMonitorSteadyLegend::kExpandedHeight);
        for (const auto& label : labels)
        {
            SCOPED_TRACE(testing::Message() << points << " " << label.text);
            // The label alone, nothing cutting it or drawn over it, where its row puts it.
            PaintTestCanvas alone(400, 180, kLegendBody);
            alone.dc().SelectObject(&font);
            alone.dc().SetBkMode(TRANSPARENT);
            alone.dc().SetTextColor(kLabels);
            CRect cell(6, label.top, 400, label.top + 14);
            alone.dc().DrawText(label.text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            const int width = alone.dc().GetTextExtent(label.text).cx;
            ASSERT_LT(6 + width, label.followedBefore);
            if (points == 120)
            {
                EXPECT_GT(width, label.top == 45 ? 130 : 74)
                    << "the font must be wider than the usual column";
            }

            int differing = 0;
            for (int y = label.top; y < label.top + 14; ++y)
                for (int x = 0; x <= 6 + width; ++x)
                    differing += legend.At(x, y) != alone.At(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0);
            // The row's value (and swatch) still follow on the row.
            EXPECT_GT(CountPixels(
                          legend.bitmap(), [](COLORREF c) { return c != kLegendBody; },
                          CRect(6 + width + 1, label.top, label.followedBefore, label.top + 14)),
                      0);
        }
    }
}

TEST_F(CMonitorSteadyViewTest, CopiedTextHoldsTheResidualsOfEveryRun)
{
    TRun first;
    first.flow = true;
    first.temperature = true;
    first.records = {{1, 0.5}, {2, 1.234567e-5}};
    TRun single;
    single.records = {{3, 0.1}};
    AddRun(first);
    AddRun(single);
    const CString text = m_view.BuildCopyText(m_data);
    const std::string expected =
        "Restart number 1\r\n"
        "iteration\tResiduals\t\r\n"
        "\tpressure\tX velocity\tY velocity\tZ velocity\ttemperature\t\r\n"
        "1\t0.05\t0.025\t0.0166667\t0.0125\t0.5\t\r\n"
        "2\t1.23457e-06\t6.17284e-07\t4.11522e-07\t3.08642e-07\t1.23457e-05\t\r\n"
        "\r\n"
        // A run of one record gives its restart line only.
        "Restart number 2\r\n"
        "\r\n";
    EXPECT_EQ(text.str(), expected);

    m_data.ClearLogs();
    EXPECT_TRUE(m_view.BuildCopyText(m_data).IsEmpty());
}
} // namespace
