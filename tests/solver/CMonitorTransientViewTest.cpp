// The transient monitor view: what it reads of the newest step, the rows of its panel in the
// chosen time unit, and the bar of the model time, on an off-screen canvas.
#include "solver/CMonitorTransientView.h"

#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "common/looks/IColorLookupTable.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr COLORREF kPanelBackground = RGB(250, 250, 250);
constexpr COLORREF kBar = RGB(0, 0, 200);

class CPanelColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int id) const override
    {
        return id == 100 ? kPanelBackground : id == 110 ? kBar : RGB(20, 20, 20);
    }
};

/// A transient log whose records are (step, model time), 0.5 s apart each.
std::unique_ptr<CIterationLogTransient>
TransientLog(std::initializer_list<std::pair<int, double>> steps)
{
    auto log = std::make_unique<CIterationLogTransient>();
    for (const auto& [step, time] : steps)
    {
        CIterationLogTransient::TRecord record;
        record.iteration = step;
        record.seconds = 0.5;
        record.time = time;
        log->records.push_back(record);
    }
    return log;
}

class CMonitorTransientViewTest : public ::testing::Test
{
protected:
    /// Blue pixels in the bar's row through its middle.
    int BarPixels(const CRect& client, const CMonitorTransientView::TValues& values)
    {
        PaintTestCanvas canvas(client.Width(), client.Height());
        m_view.Draw(canvas.dc(), client, values, nullptr);
        const CRect frame = CMonitorTransientView::BarFrame(client);
        return canvas.Count(
            kBar, CRect(frame.left, frame.CenterPoint().y, frame.right, frame.CenterPoint().y + 1));
    }

    CPanelColors m_colors;
    TScopedRegistration<const IColorLookupTable> m_registration{m_colors};
    CMonitorTransientView m_view;
};

TEST_F(CMonitorTransientViewTest, ReadsTheNewestStepOfTheNewestRun)
{
    CMonitorData data;
    EXPECT_EQ(CMonitorTransientView::Read(data, nullptr).restarts, 0);
    data.AppendLog(TransientLog({{1, 0.1}, {2, 0.2}}));
    data.AppendLog(TransientLog({}));
    // A restarted run without records yet: all its values 0.
    CMonitorTransientView::TValues values = CMonitorTransientView::Read(data, nullptr);
    EXPECT_EQ(values.restarts, 2);
    EXPECT_EQ(values.step, 0);
    EXPECT_EQ(values.time, 0.0);
    data.AppendLog(TransientLog({{3, 0.3}, {4, 0.45}}));
    values = CMonitorTransientView::Read(data, nullptr);
    EXPECT_EQ(values.restarts, 3);
    EXPECT_EQ(values.step, 4);
    EXPECT_DOUBLE_EQ(values.seconds, 0.5);
    EXPECT_DOUBLE_EQ(values.time, 0.45);
    // Without a document that runs transient, no planned end.
    EXPECT_EQ(values.endTime, 0.0);
}

TEST_F(CMonitorTransientViewTest, RowsShowTheModelTimeInTheChosenUnit)
{
    CMonitorTransientView::TValues values;
    values.restarts = 2;
    values.step = 17;
    values.seconds = 0.25;
    values.time = 1.5;
    auto rows = m_view.Rows(values, nullptr);
    EXPECT_EQ(rows[0].label, "Restart number");
    EXPECT_EQ(rows[0].value, "2");
    EXPECT_EQ(rows[1].label, "Time step number");
    EXPECT_EQ(rows[1].value, "17");
    EXPECT_EQ(rows[2].label, "Seconds per iteration");
    EXPECT_EQ(rows[2].value, "0.250");
    EXPECT_EQ(rows[3].value, "1.5");

    CUnitsTable units;
    units.SetDefaults();
    TQuantityDef* time = units.GetQuantity(23);
    ASSERT_NE(time, nullptr);
    ASSERT_EQ(time->GetName(), "Time");
    for (int u = 0; u < time->GetUnitCount(); ++u)
    {
        if (time->GetUnit(u)->GetName() == "msec")
        {
            ASSERT_TRUE(time->SetSelectedIndex(u));
        }
    }
    rows = m_view.Rows(values, &units);
    EXPECT_EQ(rows[3].label, "Current model time (msec)");
    EXPECT_EQ(rows[3].value, "1500");
}

TEST_F(CMonitorTransientViewTest, BarFillsWithTheModelTimeInACentredPanel)
{
    const CRect client(0, 0, 500, 300);
    CMonitorTransientView::TValues values;
    values.endTime = 10.0;
    const int inner = CMonitorTransientView::BarFrame(client).Width() - 2;
    const struct
    {
        double time;
        int pixels; ///< of the bar's inner width
    } cases[] = {{0.0, 1}, {5.0, inner / 2}, {10.0, inner}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        values.time = c.time;
        EXPECT_NEAR(BarPixels(client, values), c.pixels, 1);
    }
    // No planned end: the bar stays empty.
    values.endTime = 0.0;
    EXPECT_EQ(BarPixels(client, values), 0);
    // The panel keeps to the middle of a resized view.
    for (const CRect& other : {CRect(0, 0, 800, 600), CRect(0, 0, 400, 200)})
    {
        const CRect frame = CMonitorTransientView::BarFrame(other);
        EXPECT_EQ(frame.left + frame.right, other.Width());
        EXPECT_EQ(frame.top, other.Height() / 2 + 43);
    }
}
} // namespace
