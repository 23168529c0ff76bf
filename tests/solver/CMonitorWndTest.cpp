// The monitor window on the headless host: the view it picks from the run state, the buttons
// it shows with them, the placement it opens at and leaves behind, the data it attaches to,
// and what happens when that data is destroyed under it.
#include "solver/CMonitorWnd.h"

#include "solver/CMonitorProbeView.h"
#include "solver/CMonitorSteadyView.h"
#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "tests/solver/MonitorProbeRuns.h"

#include "foundation/dialogs/CMonitorProbeTip.h"

#include "foundation/CommandIds.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace
{
class CTestOwner : public IMonitorWndOwner
{
public:
    CMonitorData* GetCurrentMonitorData() override { return current; }
    CMonitorData* GetRunningMonitorData() override { return running; }
    CString GetMonitorCaptionName() override { return "Fan"; }
    WINDOWPLACEMENT GetMonitorPlacement() override { return placement; }
    void SetMonitorPlacement(const WINDOWPLACEMENT& p) override { placement = p; }
    void ClearMonitorShown() override { shown = false; }
    void CountCommandUse(UINT id) override { counted.push_back(id); }
    bool IsWheelReversed() override { return false; }
    void ConfirmMonitorCopy() override { ++confirmations; }

    CMonitorData* current = nullptr;
    CMonitorData* running = nullptr;
    WINDOWPLACEMENT placement;
    bool shown = true;
    std::vector<UINT> counted;
    int confirmations = 0;
};

class CMonitorWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pData = std::make_unique<CMonitorData>();
        m_owner.current = m_pData.get();
        m_owner.running = m_pData.get();
    }

    /// A steady run with `records` records (the run is past its initialisation).
    void BeginSteadyRun(int records)
    {
        auto log = std::make_unique<CIterationLogSteady>();
        log->heatTransfer = true;
        for (int i = 1; i <= records; ++i)
        {
            CIterationLogSteady::TRecord record;
            record.iteration = i;
            record.temperature = 1.0 / i;
            log->records.push_back(record);
        }
        CSingleLock lock(&m_pData->GetMutex(), true);
        m_pData->AppendLog(std::move(log));
    }

    void Redraw() { m_window.SendMessage(WM_COMMAND, ID_MONITOR_REDRAW); }

    CTestOwner m_owner;
    std::unique_ptr<CMonitorData> m_pData;
    CMonitorWnd m_window{m_owner};
};

TEST_F(CMonitorWndTest, OpensWithTheEmptyViewAtTheDefaultPlaceAndAttaches)
{
    ASSERT_TRUE(m_window.CreateMonitor(nullptr));
    EXPECT_EQ(m_window.GetViewKind(), CMonitorWnd::kViewEmpty);
    EXPECT_NE(dynamic_cast<CMonitorEmptyView*>(m_window.GetCurrentView()), nullptr);
    EXPECT_FALSE(m_window.IsToolBarShown());
    EXPECT_EQ(m_window.GetWindowText(), "Convergence Monitor - Fan");
    CRect rect;
    m_window.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), CMonitorWnd::kDefaultSize);
    EXPECT_EQ(rect.Height(), CMonitorWnd::kDefaultSize);
    EXPECT_EQ(m_pData->GetWindow(), &m_window);
    // The selector offers the residuals and the three variables, each with its number.
    CComboBox& selector = m_window.GetViewSelector();
    ASSERT_EQ(selector.GetCount(), 4);
    EXPECT_EQ(selector.GetCurSel(), 0);
    const char* const names[] = {"Convergence", "Temperature", "Pressure", "Velocity"};
    for (int i = 0; i < 4; ++i)
    {
        CString text;
        selector.GetLBText(i, text);
        EXPECT_EQ(text, names[i]);
        EXPECT_EQ(static_cast<int>(selector.GetItemData(i)), i - 1);
    }

    m_window.DestroyWindow();
    EXPECT_EQ(m_pData->GetWindow(), nullptr);
    EXPECT_NE(m_owner.placement.length, 0u);
    EXPECT_EQ(m_owner.placement.rcNormalPosition.right - m_owner.placement.rcNormalPosition.left,
              CMonitorWnd::kDefaultSize);
    // Destroying the window is not the user's close: the shown flag stays.
    EXPECT_TRUE(m_owner.shown);
}

TEST_F(CMonitorWndTest, OpensWhereItWasLeft)
{
    m_owner.placement.length = sizeof(WINDOWPLACEMENT);
    m_owner.placement.rcNormalPosition = {40, 30, 40 + 620, 30 + 480};
    ASSERT_TRUE(m_window.CreateMonitor(nullptr));
    CRect rect;
    m_window.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(40, 30, 660, 510));
    m_window.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_window.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(m_owner.shown);
    EXPECT_EQ(m_owner.placement.rcNormalPosition.left, 40);
    EXPECT_EQ(m_owner.placement.rcNormalPosition.bottom, 510);
}

TEST_F(CMonitorWndTest, ViewFollowsTheRunState)
{
    ASSERT_TRUE(m_window.CreateMonitor(nullptr));
    struct TStep
    {
        const char* name;
        int records; // -1: no run yet
        bool initialising;
        int kind;
        bool toolbar;
    };
    const TStep steps[] = {
        {"before any run", -1, true, CMonitorWnd::kViewEmpty, false},
        {"initialising", 0, true, CMonitorWnd::kViewInitial, false},
        {"iterating", 3, false, CMonitorWnd::kViewSteady, true},
    };
    for (const TStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.records >= 0)
        {
            m_pData->ClearLogs();
            BeginSteadyRun(step.records);
            if (!step.initialising)
                m_pData->EndRun();
        }
        Redraw();
        EXPECT_EQ(m_window.GetViewKind(), step.kind);
        EXPECT_EQ(m_window.IsToolBarShown(), step.toolbar);
        ASSERT_NE(m_window.GetCurrentView(), nullptr);
        EXPECT_EQ(m_window.GetMonitorData(m_window.GetCurrentView()), m_pData.get());
    }
    EXPECT_NE(dynamic_cast<CMonitorSteadyView*>(m_window.GetCurrentView()), nullptr);
    // The view commands reach the plot through the window, counted.
    m_window.SendMessage(WM_COMMAND, ID_MONITOR_PAN);
    EXPECT_TRUE(dynamic_cast<CMonitorSteadyView*>(m_window.GetCurrentView())->IsPanMode());
    EXPECT_EQ(m_owner.counted.back(), ID_MONITOR_PAN);
    // Without a running document the redraw command changes nothing.
    m_owner.running = nullptr;
    m_pData->ClearLogs();
    Redraw();
    EXPECT_EQ(m_window.GetViewKind(), CMonitorWnd::kViewSteady);
}

TEST_F(CMonitorWndTest, InitialViewShowsTheFraction)
{
    CMonitorInitialView view;
    EXPECT_EQ(view.FormatProgress(0.375), "Initializing: 37.5%");
}

TEST_F(CMonitorWndTest, AnOldViewGetsNoData)
{
    ASSERT_TRUE(m_window.CreateMonitor(nullptr));
    CMonitorView* empty = m_window.GetCurrentView();
    BeginSteadyRun(2);
    m_pData->EndRun();
    // The empty view asks: the window switches to the plot and hands the old view nothing.
    EXPECT_EQ(m_window.GetMonitorData(empty), nullptr);
    EXPECT_EQ(m_window.GetViewKind(), CMonitorWnd::kViewSteady);
    EXPECT_NE(m_window.GetCurrentView(), empty);
    EXPECT_EQ(m_window.GetMonitorData(m_window.GetCurrentView()), m_pData.get());
}

TEST_F(CMonitorWndTest, DestroyedDataIsNeverUsed)
{
    ASSERT_TRUE(m_window.CreateMonitor(nullptr));
    BeginSteadyRun(2);
    m_pData->EndRun();
    Redraw();
    ASSERT_EQ(m_window.GetViewKind(), CMonitorWnd::kViewSteady);

    // The document lets its data go (a new project) before the title changes.
    m_pData.reset();
    m_owner.running = nullptr;
    EXPECT_EQ(m_window.GetData(), nullptr);
    EXPECT_EQ(m_window.GetMonitorData(m_window.GetCurrentView()), nullptr);
    m_window.SendMessage(WM_COMMAND, ID_MONITOR_COPY);
    EXPECT_EQ(m_owner.confirmations, 0);

    // The new project's data arrives: the window closes and stays closed.
    CMonitorData replacement;
    m_owner.current = &replacement;
    m_window.UpdateTitle();
    EXPECT_EQ(m_window.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(m_owner.shown);
    EXPECT_EQ(replacement.GetWindow(), nullptr);
}
TEST_F(CMonitorWndTest, ChoosingAVariableShowsItsObjectsWithALegend)
{
    using namespace monitor_probes;
    ASSERT_TRUE(m_window.CreateMonitor(nullptr));
    ObjRefHolder<CCompObj> fan = MakeProbe("Fan outlet", RGB(200, 0, 0));
    ObjRefHolder<CCompObj> board = MakeProbe("Board", RGB(0, 150, 0), 1);
    ObjRefHolder<CCompObj> lid = MakeProbe("Lid", RGB(0, 0, 200));
    AddSteadyRun(*m_pData, {fan.Get(), board.Get(), lid.Get()}, 1, 6,
                 [](int i, int k, int v) { return 300.0f + i + 5.0f * k + v; });
    m_pData->EndRun();
    Redraw();
    ASSERT_EQ(m_window.GetViewKind(), CMonitorWnd::kViewSteady);

    // "Temperature" in the selector: the plot of the three objects.
    ASSERT_TRUE(CHeadlessHost::Select(m_window, ID_MONITOR_COMBO, 1));
    ASSERT_EQ(m_window.GetViewKind(), CMonitorWnd::kViewProbe);
    EXPECT_EQ(m_owner.counted.back(), ID_MONITOR_COMBO);
    EXPECT_TRUE(m_window.IsToolBarShown());
    auto* view = dynamic_cast<CMonitorProbeView*>(m_window.GetCurrentView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Temperature");
    EXPECT_EQ(view->GetProbes().size(), 3u);
    // The next record keeps the choice.
    Redraw();
    EXPECT_EQ(m_window.GetCurrentView(), view);
    EXPECT_EQ(m_window.GetViewSelector().GetCurSel(), 1);

    // The first paint makes the legend at the top right corner.
    CBitmap picture;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(*view, picture, RGB(1, 2, 3)));
    CMonitorProbeLegend& legend = view->GetLegend();
    ASSERT_NE(legend.GetSafeHwnd(), nullptr);
    CRect client;
    view->GetClientRect(&client);
    CRect placed;
    legend.GetWindowRect(&placed);
    view->ScreenToClient(&placed);
    EXPECT_EQ(placed.right, client.right - 5);
    EXPECT_EQ(placed.top, client.top + 5);
    ASSERT_EQ(legend.GetRows().size(), 3u);
    EXPECT_EQ(legend.GetHeader().current, 6.0);

    // Hovering the second row's name shows the tip just below that row.
    CMonitorProbeTip& tip = legend.GetTip();
    CHeadlessHost::MouseMove(legend, CPoint(40, 57 + 19 + 4));
    EXPECT_EQ(tip.m_nItem, 1);
    EXPECT_NE(tip.m_strText.Find("Board"), -1) << tip.m_strText.GetString();
    CPoint below(27, 76 + 19);
    legend.ClientToScreen(&below);
    EXPECT_EQ(tip.m_ptOrigin, below);
    // Over the check box column no tip shows; outside the rows nothing is captured.
    CHeadlessHost::MouseMove(legend, CPoint(20, 57 + 19 + 4));
    CHeadlessHost::MouseMove(legend, CPoint(200, 30));
    EXPECT_NE(CWnd::GetCapture(), &legend);

    // The first row's check box hides its curve in the data.
    CHeadlessHost::MouseDown(legend, CPoint(10, 57 + 4));
    {
        CSingleLock lock(&m_pData->GetMutex(), true);
        EXPECT_FALSE(m_pData->IsProbeShown(fan.Get()));
        EXPECT_TRUE(m_pData->IsProbeShown(board.Get()));
    }
    EXPECT_FALSE(legend.GetRows()[0].shown);

    // The object under the tip leaves the project: its row goes and the tip forgets it.
    CHeadlessHost::MouseMove(legend, CPoint(40, 57 + 19 + 4));
    ASSERT_EQ(tip.m_nItem, 1);
    m_window.UpdateProbeList(board.Get(), false, true);
    EXPECT_EQ(view->GetProbes(), (std::vector<CNodeObj*>{fan.Get(), lid.Get()}));
    EXPECT_EQ(legend.GetRowCount(), 2);
    EXPECT_EQ(tip.m_nItem, -1);
    EXPECT_TRUE(tip.m_strText.IsEmpty());

    // "Pressure": only the objects that monitor it.
    ASSERT_TRUE(CHeadlessHost::Select(m_window, ID_MONITOR_COMBO, 2));
    view = dynamic_cast<CMonitorProbeView*>(m_window.GetCurrentView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetProbes(), (std::vector<CNodeObj*>{fan.Get(), lid.Get()}));

    // "Convergence" goes back to the residuals.
    ASSERT_TRUE(CHeadlessHost::Select(m_window, ID_MONITOR_COMBO, 0));
    EXPECT_EQ(m_window.GetViewKind(), CMonitorWnd::kViewSteady);
}
} // namespace
