// The plot of a monitored variable drawn on a memory context from monitor data of our own: the
// objects listed per variable and mask, curves where their records put them, the value range
// in display units, the time axis of a transient run and how far it zooms, the run markers,
// the legend's rows and scrolling, shortened names, and the copied text.
#include "solver/CMonitorProbeView.h"

#include "tests/solver/MonitorProbeRuns.h"

#include "common/looks/IColorLookupTable.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "platform/window/WindowMessages.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace probe_view_test
{
using namespace monitor_probes;

// The plot is painted into an in-memory canvas and judged by the colours of its pixels and by what
// the view reports of its ranges. A test fills `m_data` with runs, calls `Show` to pick a variable
// and list its objects, then `Draw`, and only then reads pixels, ranges and pixel mappings. `Copy`
// needs the list but no paint. The legend's scrolling and name shortening are tested directly,
// without monitor data. The colours differ from one another and from the white that `Draw` fills
// in first, so a pixel count tells what was painted.
constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 180, 0);
constexpr COLORREF kBlue = RGB(0, 0, 230);
constexpr COLORREF kRestart = RGB(200, 0, 200);

// Stands in for the application's colour table while a test runs. The curves do not take their
// colours from here: each test gives them to its objects through `MakeProbe` or
// `MakeMonitoredBlock`.
class CTestColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int id) const override
    {
        static const std::map<int, COLORREF> colors = {
            {100, kBackground}, {101, RGB(30, 30, 30)}, {102, RGB(20, 20, 20)},
            {112, RGB(155, 155, 155)}, {113, RGB(240, 240, 200)}, {117, kRestart},
        };
        const auto it = colors.find(id);
        // An id not in the map gives a near-black that equals none of the colours the tests count.
        return it == colors.end() ? RGB(10, 10, 10) : it->second;
    }
};

class CMonitorProbeViewTest : public ::testing::Test
{
protected:
    CMonitorProbeViewTest()
    {
        m_units.SetDefaults();
        // The view gets a pointer to the table, so later unit selections in `m_units` reach it
        // without another `SetUnits`.
        m_view.SetUnits(&m_units);
    }

    /// Selects the unit named `name` of quantity `q`.
    void SelectUnit(int q, const char* name)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        TQuantityDef* quantity = m_units.GetQuantity(q);
        ASSERT_NE(quantity, nullptr);
        for (int u = 0; u < quantity->GetUnitCount(); ++u)
            if (quantity->GetUnit(u)->GetName() == name)
            {
                ASSERT_TRUE(quantity->SetSelectedIndex(u));
            }
    }

    // The runs must be in `m_data` before this call, because the list is built from their objects.
    // The variable is set first, since it decides which objects are listed.
    void Show(int variable)
    {
        m_view.SetVariable(variable);
        m_view.RebuildProbeList(m_data, true);
    }

    // White goes over the whole canvas first, so that pixels of an earlier paint in the same test
    // are not counted again. The data's mutex is held for as long as the view reads the records.
    void Draw()
    {
        m_canvas.dc().FillSolidRect(m_client, RGB(255, 255, 255));
        CSingleLock lock(&m_data.GetMutex(), true);
        m_view.Draw(m_canvas.dc(), m_client, m_data);
    }

    // Takes the same lock as `Draw`; the text depends on the variable and list set by `Show`.
    CString Copy()
    {
        CSingleLock lock(&m_data.GetMutex(), true);
        return m_view.BuildCopyText(m_data);
    }

    // Looks at the 3 by 3 pixels around `p`, so a curve may miss the computed point by one pixel
    // in either direction through rounding.
    bool Near(CPoint p, COLORREF color) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (m_canvas.At(p.x + dx, p.y + dy) == color)
                    return true;
        return false;
    }

    CTestColors m_colors;
    // Built from `m_colors` and therefore declared after it: members are destroyed in reverse
    // order, so the registration ends while the table still exists. `m_units` stands before
    // `m_view` for the same reason.
    TScopedRegistration<const IColorLookupTable> m_registration{m_colors};
    CUnitsTable m_units;
    CMonitorData m_data;
    CMonitorProbeView m_view;
    CRect m_client{0, 0, 640, 420};
    // Must be as large as `m_client`, or parts of the plot would fall outside the canvas.
    PaintTestCanvas m_canvas{640, 420};
};

TEST_F(CMonitorProbeViewTest, ListsTheObjectsOfTheVariableAndDrawsOnlyTheirCurves)
{
    ObjRefHolder<CCompObj> all = MakeProbe("All", kRed);
    // Bit v of the mask stands for variable v: 1 | 4 sets bits 0 and 2, so this object has
    // variables 0 and 2 but not 1.
    ObjRefHolder<CCompObj> noPressure = MakeProbe("NoPressure", kGreen, 1 | 4);
    ObjRefHolder<CCompObj> block = MakeMonitoredBlock("Block", kBlue);
    // A lost object stays in the data as a null entry; the second run lists the same objects.
    const std::vector<CNodeObj*> objects = {all.Get(), nullptr, noPressure.Get(), block.Get()};
    // i counts a run's records from 0, k the objects and v the variables. Objects lie 10 apart
    // while a run of five records rises by only 4, so no curve can cover another and each colour
    // stays countable.
    const auto values = [](int i, int k, int v) { return static_cast<float>(100 * v + 10 * k + i); };
    AddSteadyRun(m_data, objects, 1, 5, values);
    AddSteadyRun(m_data, objects, 6, 5, values);

    const struct
    {
        int variable;
        std::vector<CNodeObj*> listed;
    } cases[] = {
        {0, {all.Get(), noPressure.Get(), block.Get()}},
        {1, {all.Get()}},
        {2, {all.Get(), noPressure.Get()}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.variable);
        Show(c.variable);
        EXPECT_EQ(m_view.GetProbes(), c.listed);
        // The row count is already right before any paint, as rebuilding the list sets it. The
        // rows themselves are checked after `Draw`.
        EXPECT_EQ(m_view.GetLegend().GetRowCount(), static_cast<int>(c.listed.size()));
        Draw();
        const CRect plot = m_view.GetPlotRect();
        for (const auto& [node, color] : {std::pair{all.Get(), kRed}, std::pair{noPressure.Get(), kGreen},
                                          std::pair{block.Get(), kBlue}})
        {
            const bool listed =
                std::find(c.listed.begin(), c.listed.end(), node) != c.listed.end();
            EXPECT_EQ(m_canvas.Count(color, plot) > 0, listed) << node->GetName().GetString();
        }
        EXPECT_EQ(m_view.GetLegend().GetRows().size(), c.listed.size());
    }
    // The list takes the monitor data's objects in order, once each.
    Show(0);
    EXPECT_EQ(m_view.GetProbes().size(), 3u);
}

TEST_F(CMonitorProbeViewTest, CurvesPassThroughTheRecordsOfEveryRun)
{
    ObjRefHolder<CCompObj> probe = MakeProbe("Probe", kRed);
    // Only variable 0 gets real values. The first run goes from 300 to 314 over iterations 1 to 8,
    // the second from 300 to 310 over 9 to 14.
    const auto values = [](int i, int, int v) { return v == 0 ? 300.0f + 2.0f * i : 0.0f; };
    AddSteadyRun(m_data, {probe.Get()}, 1, 8, values, 10);
    AddSteadyRun(m_data, {probe.Get()}, 9, 6, values, 10);
    Show(0);
    Draw();
    // Iterations: the planned count past the newest run's first iteration (beyond where
    // the earlier run ended).
    EXPECT_DOUBLE_EQ(m_view.GetFullXMax(), 10 + 9);
    for (int run = 0; run < 2; ++run)
    {
        // The cast is to a reference, so a log of another kind throws and fails the test instead
        // of giving a null pointer.
        const auto& log = dynamic_cast<const CIterationLogSteady&>(*m_data.GetLog(run));
        for (const auto& record : log.records)
        {
            const CPoint point(m_view.XPixel(record.iteration), m_view.ValuePixel(record.values[0]));
            EXPECT_TRUE(Near(point, kRed)) << "run " << run << " iteration " << record.iteration;
        }
    }
    // The restart marker stands at the second run's first iteration.
    const int marker = m_view.XPixel(9);
    const CRect plot = m_view.GetPlotRect();
    // Counts a strip one pixel wide, leaving out the top 20 pixels. Over half the height must show
    // the marker's colour, so a few pixels drawn over it do no harm.
    EXPECT_GT(m_canvas.Count(kRestart, CRect(marker, plot.top + 20, marker + 1, plot.bottom)),
              plot.Height() / 2);
}

TEST_F(CMonitorProbeViewTest, ValueRangeInDisplayUnits)
{
    // Equal values are spread by a tenth before the 5 % margin: 26.85 gives 24.165 to 29.535, a
    // span of 5.37, and with 0.2685 more on each side 23.8965 to 29.8035. For -10 the tenth gives
    // -9 and -11, which must be swapped before the margin of 0.1 makes it -11.1 to -8.9. Zero has
    // no tenth to spread by, so the range becomes 0 to 1 before its margin.
    const struct
    {
        const char* name;
        const char* unit;
        float low, high;
        double expectedLow, expectedHigh;
    } cases[] = {
        // 300 K in degrees C: a tenth either side, then 5 % of the span more.
        {"equal, in C", "C", 300.0f, 300.0f, 0.9 * 26.85 - 0.05 * 0.2 * 26.85,
         1.1 * 26.85 + 0.05 * 0.2 * 26.85},
        {"span, in K", "K", 290.0f, 310.0f, 289.0, 311.0},
        {"all zero", "K", 0.0f, 0.0f, -0.05, 1.05},
        // Equal negative values still give a range from low to high.
        {"equal below zero", "C", 263.15f, 263.15f, -11.0 - 0.1, -9.0 + 0.1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the values of the earlier cases would still widen the range.
        m_data.ClearLogs();
        SelectUnit(CMonitorProbeView::kTemperatureQuantity, c.unit);
        ObjRefHolder<CCompObj> probe = MakeProbe("Probe", kRed);
        AddSteadyRun(m_data, {probe.Get()}, 1, 3,
                     [&](int i, int, int v) { return v == 0 ? (i == 0 ? c.low : c.high) : 1.0f; });
        Show(0);
        Draw();
        EXPECT_NEAR(m_view.GetFullValueMin(), c.expectedLow, 1e-4);
        EXPECT_NEAR(m_view.GetFullValueMax(), c.expectedHigh, 1e-4);
        EXPECT_LT(m_view.GetFullValueMin(), m_view.GetFullValueMax());
    }
}

TEST_F(CMonitorProbeViewTest, TransientRunsPlotAgainstModelTimeAndZoomNoFurtherThanTwoSteps)
{
    SelectUnit(CMonitorProbeView::kTimeQuantity, "msec");
    ObjRefHolder<CCompObj> probe = MakeProbe("Probe", kRed);
    // Ten records 0.01 s apart end at 0.1 s, half of the planned 0.2 s. The axis must reach the
    // planned end, not the last record.
    AddTransientRun(m_data, {probe.Get()}, 10, 0.01, 0.2,
                    [](int i, int, int v) { return v == 0 ? 300.0f + i : 0.0f; });
    Show(0);
    ASSERT_EQ(m_view.GetAxisKind(), 1);
    Draw();
    EXPECT_DOUBLE_EQ(m_view.GetFullXMax(), 0.2);
    EXPECT_NEAR(m_view.GetSmallestTimeStep(), 0.01, 1e-12);
    const auto& header = m_view.GetLegend().GetHeader();
    EXPECT_EQ(header.axisKind, 1);
    EXPECT_EQ(header.timeUnit, "msec");
    // The newest record's time, 10 * 0.01 s, in the selected unit. The axis range and `XPixel`
    // stay in seconds whatever the unit.
    EXPECT_NEAR(header.current, 100.0, 1e-9);
    const auto& log = dynamic_cast<const CIterationLogTransient&>(*m_data.GetLog(0));
    for (const auto& record : log.records)
        EXPECT_TRUE(Near(CPoint(m_view.XPixel(record.time), m_view.ValuePixel(record.values[0])), kRed))
            << record.time;

    // Zoom in around the middle again and again: the time span stops above two steps.
    const CRect plot = m_view.GetPlotRect();
    const CPoint middle = plot.CenterPoint();
    // Sixty notches are far more than the way from 0.2 s to the limit of 0.02 s needs, so the
    // limit is really met. The check against 0.05 afterwards shows that the wheel did zoom and was
    // not simply refused.
    for (int turn = 0; turn < 60; ++turn)
    {
        m_view.Wheel(WHEEL_DELTA, middle);
        EXPECT_GT(m_view.GetVisibleXMax() - m_view.GetVisibleXMin(), 2 * 0.01 - 1e-12);
    }
    EXPECT_LT(m_view.GetVisibleXMax() - m_view.GetVisibleXMin(), 0.05);
    EXPECT_FALSE(m_view.IsAutoFit());
    // Reset view fits the whole run again at the next paint.
    m_view.OnResetView();
    Draw();
    EXPECT_DOUBLE_EQ(m_view.GetVisibleXMax(), 0.2);
}

TEST_F(CMonitorProbeViewTest, NothingToNavigateWithoutRecordsOrObjects)
{
    // Mask 2 is bit 1 alone: the data has records, but none that variable 0 could show.
    ObjRefHolder<CCompObj> pressureOnly = MakeProbe("Pressure", kRed, 2);
    AddSteadyRun(m_data, {pressureOnly.Get()}, 1, 4, [](int, int, int) { return 1.0f; });
    // Temperature: no object lists it; the plot is empty and refuses the wheel.
    Show(0);
    Draw();
    EXPECT_TRUE(m_view.IsNavigationRefused());
    EXPECT_EQ(m_canvas.Count(kRed), 0);
    m_view.Wheel(WHEEL_DELTA, m_view.GetPlotRect().CenterPoint());
    // A wheel turn that is carried out switches auto-fit off, so auto-fit still being on shows
    // that the turn was ignored.
    EXPECT_TRUE(m_view.IsAutoFit());
    EXPECT_TRUE(Copy().IsEmpty());
    Show(1);
    Draw();
    // The same view and data, so the refusal belongs to the shown variable and is worked out anew.
    EXPECT_FALSE(m_view.IsNavigationRefused());
}

TEST_F(CMonitorProbeViewTest, LegendScrollsFiveOfSevenRows)
{
    CMonitorProbeLegend& legend = m_view.GetLegend();
    legend.ResetRows(5);
    EXPECT_FALSE(legend.IsScrollEnabled());
    legend.ResetRows(7);
    EXPECT_TRUE(legend.IsScrollEnabled());
    // The steps build on one another: each starts from the first row the one before left. With
    // seven rows and five visible the first row can be 0 to 2. A page moves five rows and is
    // refused unless that many remain, and a thumb position is itself the new first row. Refused
    // steps leave the list where it was rather than moving it as far as it could go.
    const struct
    {
        const char* name;
        UINT code;
        int pos;
        int first;
    } steps[] = {
        {"page down with two rows below: refused", SB_PAGEDOWN, 0, 0},
        {"line down", SB_LINEDOWN, 0, 1},
        {"page up past the top: refused", SB_PAGEUP, 0, 1},
        {"thumb to the last five", SB_THUMBTRACK, 2, 2},
        {"line down at the end: refused", SB_LINEDOWN, 0, 2},
        {"thumb past the end: refused", SB_THUMBPOSITION, 3, 2},
        {"line up", SB_LINEUP, 0, 1},
        {"thumb to the top", SB_THUMBPOSITION, 0, 0},
        {"line up at the top: refused", SB_LINEUP, 0, 0},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        legend.Scroll(step.code, step.pos);
        EXPECT_EQ(legend.GetFirstRow(), step.first);
        EXPECT_EQ(legend.GetLastRow(), step.first + 4);
    }
    // A removed row brings the list back to its top.
    legend.Scroll(SB_THUMBTRACK, 2);
    legend.RemoveRow();
    EXPECT_EQ(legend.GetRowCount(), 6);
    EXPECT_EQ(legend.GetFirstRow(), 0);
    EXPECT_EQ(legend.GetLastRow(), 4);
    legend.ResetRows(2);
    // With fewer rows than fit, the last row is the count less one, not the first row plus four.
    EXPECT_EQ(legend.GetLastRow(), 1);
    EXPECT_FALSE(legend.IsScrollEnabled());
}

TEST_F(CMonitorProbeViewTest, LongNamesAreShortenedToTheColumn)
{
    CDC& dc = m_canvas.dc();
    const CString shortName = "Fan";
    EXPECT_EQ(CMonitorProbeLegend::ShortenName(dc, shortName), shortName);
    const CString longName = "Heat sink of the power amplifier, upper row";
    const CString shortened = CMonitorProbeLegend::ShortenName(dc, longName);
    // At least one letter must stay before the dots; the lengths taken from `shortened` below rely
    // on it.
    ASSERT_GT(shortened.GetLength(), 3);
    EXPECT_EQ(shortened.Right(3), "...");
    EXPECT_EQ(longName.Find(shortened.Left(shortened.GetLength() - 3)), 0);
    EXPECT_LT(dc.GetTextExtent(shortened).cx, CMonitorProbeLegend::kNameWidth + 1);
    // The longest beginning that fits: one character more would not.
    const CString longer = longName.Left(shortened.GetLength() - 2) + "...";
    EXPECT_GE(dc.GetTextExtent(longer).cx, CMonitorProbeLegend::kNameWidth + 1);
}

TEST_F(CMonitorProbeViewTest, CopiedTextMarksMissingValuesAndLeavesHiddenObjectsOut)
{
    ObjRefHolder<CCompObj> first = MakeProbe("First", kRed);
    ObjRefHolder<CCompObj> later = MakeProbe("Later", kGreen);
    ObjRefHolder<CCompObj> hidden = MakeProbe("Hidden", kBlue);
    // k is the object's place in its run's list, so "Later", third in the second run, starts at
    // 310.5 + 20 = 330.5.
    AddSteadyRun(m_data, {first.Get(), hidden.Get()}, 1, 2,
                 [](int i, int k, int v) { return v == 0 ? 300.0f + i + 10 * k : 0.0f; });
    // The second run also monitors an object added since.
    AddSteadyRun(m_data, {first.Get(), hidden.Get(), later.Get()}, 3, 2,
                 [](int i, int k, int v) { return v == 0 ? 310.5f + i + 10 * k : 0.0f; });
    // Hiding an object does not take it off the list: it still counts among the three probes,
    // while the copied text has no column for it.
    m_data.ToggleProbeShown(hidden.Get());
    Show(0);
    EXPECT_EQ(m_view.GetProbes().size(), 3u);
    // Both runs get the same columns, although the first never monitored "Later". Each run ends
    // with an empty line and the whole text with one more.
    EXPECT_EQ(Copy(), "Restart number 1\tTemperature (K)\r\n"
                      "iteration\tFirst\tLater\t\r\n"
                      "1\t300\t(undefined)\t\r\n"
                      "2\t301\t(undefined)\t\r\n"
                      "\r\n"
                      "Restart number 2\tTemperature (K)\r\n"
                      "iteration\tFirst\tLater\t\r\n"
                      "3\t310.5\t330.5\t\r\n"
                      "4\t311.5\t331.5\t\r\n"
                      "\r\n"
                      "\r\n");
    // Its curve is hidden too; its row stays in the legend.
    Draw();
    EXPECT_EQ(m_canvas.Count(kBlue, m_view.GetPlotRect()), 0);
    EXPECT_GT(m_canvas.Count(kRed, m_view.GetPlotRect()), 0);
    EXPECT_EQ(m_view.GetLegend().GetRows().size(), 3u);
}

TEST_F(CMonitorProbeViewTest, CopiedTimesAreInTheTimeUnit)
{
    SelectUnit(CMonitorProbeView::kTimeQuantity, "msec");
    ObjRefHolder<CCompObj> probe = MakeProbe("P", kRed, 2);
    // Two records at 0.5 s and 1 s, copied as 500 and 1000 msec. Mask 2 gives the object the
    // pressure alone.
    AddTransientRun(m_data, {probe.Get()}, 2, 0.5, 1.0,
                    [](int i, int, int v) { return v == 1 ? 100.0f * (i + 1) : 0.0f; });
    Show(1);
    EXPECT_EQ(Copy(), "Restart number 1\tPressure (Pa)\r\n"
                      "model time (msec)\tP\t\r\n"
                      "500\t100\t\r\n"
                      "1000\t200\t\r\n"
                      "\r\n"
                      "\r\n");
}

TEST_F(CMonitorProbeViewTest, ProbeListFollowsReplacementsAndRemovals)
{
    ObjRefHolder<CCompObj> a = MakeProbe("A", kRed);
    ObjRefHolder<CCompObj> b = MakeProbe("B", kGreen);
    ObjRefHolder<CCompObj> c = MakeProbe("C", kBlue);
    AddSteadyRun(m_data, {a.Get(), b.Get()}, 1, 2, [](int, int, int) { return 1.0f; });
    Show(0);
    m_view.ReplaceProbe(a.Get(), c.Get());
    // The replacement takes the old object's place in the list, so the order of the others does
    // not change.
    EXPECT_EQ(m_view.GetProbes(), (std::vector<CNodeObj*>{c.Get(), b.Get()}));
    m_view.AddProbe(a.Get());
    // With these arguments the call takes the object out of the list and one row out of the
    // legend.
    m_view.UpdateProbeList(false, c.Get(), false, true);
    EXPECT_EQ(m_view.GetProbes(), (std::vector<CNodeObj*>{b.Get(), a.Get()}));
    // Adding an object extends the list but not the legend's row count: two rows less the removed
    // one leave 1. `RefreshProbes` then brings the count back in step with the two listed objects.
    EXPECT_EQ(m_view.GetLegend().GetRowCount(), 1);
    m_view.RefreshProbes();
    EXPECT_EQ(m_view.GetLegend().GetRowCount(), 2);
    // A node not in the list changes nothing.
    m_view.UpdateProbeList(false, c.Get(), false, true);
    EXPECT_EQ(m_view.GetLegend().GetRowCount(), 2);
}
} // namespace probe_view_test
