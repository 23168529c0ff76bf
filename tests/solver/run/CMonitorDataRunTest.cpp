// The monitor data during runs: a run's log and entries, records stored once, the
// initialisation records, restarts that continue earlier logs, the progress estimate of a
// steady run, lost and found probes, the lookups and the scales of the views, and the feed
// that outlives the data.
#include "solver/run/CMonitorData.h"

#include "solver/CMonitorProbeView.h"
#include "solver/CMonitorWnd.h"
#include "solver/run/CIterationLogBase.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <memory>

namespace
{
using TResiduals = std::array<float, 5>;

class CMonitorDataRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The document must be set up first, since the package root and the monitor data are taken
        // from it. The probe has to be in the tree before a run begins, because BeginRun collects
        // the probes.
        doc.InitNewDocument();
        const ObjRefHolder<CCompObj> node = CreateComponent(PROPS_MPO, 9);
        node->SetName("Probe");
        doc.GetPackageRoot()->GetInterior()->AddChild(node.Get());
        // The holder ends with SetUp; from then on the tree keeps the component alive for this
        // plain pointer.
        probe = node.Get();
        data = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
        ASSERT_NE(data, nullptr);
    }

    // Mode 0 gives a steady log (kind 1) and mode 1 a transient one (kind 2). The settings must be
    // written before BeginRun, which reads them from the document.
    void Run(int mode, bool restart)
    {
        doc.GetSolverSettings()->nTemporalMode = mode;
        doc.GetSolverSettings()->bRestartRun = restart ? 1 : 0;
        data->BeginRun(doc);
    }

    // Without values a null pointer and a count of 0 are passed, the form of a record that carries
    // residuals alone.
    void Add(int iteration, TResiduals r, std::vector<float> values = {})
    {
        (void)data->AddRecord(iteration, r.data(), values.empty() ? nullptr : values.data(),
                              static_cast<int>(values.size()));
    }

    // By default takes the newest log. A log must exist and be a steady one, because the result of
    // the cast is dereferenced without a check.
    CIterationLogSteady& Steady(int index = -1)
    {
        const int i = index < 0 ? data->GetLogCount() - 1 : index;
        return *dynamic_cast<CIterationLogSteady*>(data->GetLog(i));
    }

    CSorvikDoc doc;
    CNodeObj* probe = nullptr;
    CMonitorData* data = nullptr;
};

} // namespace

TEST_F(CMonitorDataRunTest, RunHasTheProbesThenMinAndMaxMarkedWhileItRuns)
{
    Run(0, false);
    ASSERT_EQ(data->GetLogCount(), 1);
    EXPECT_EQ(data->GetLastLogKind(), 1);
    EXPECT_EQ(data->GetProbes(),
              (std::vector<CNodeObj*>{probe, data->GetMinProbe(), data->GetMaxProbe()}));
    // One entry for each log, giving how many places of the flat probe list belong to it.
    EXPECT_EQ(data->GetProbeCounts(), std::vector<int>{3});
    EXPECT_EQ(data->GetProbeNames()[0], "/Interior/Probe");
    EXPECT_TRUE(data->IsInitialising());
    // Comparing with the full mask demands that every mark bit is set; the check after EndRun
    // demands that none is left.
    EXPECT_EQ(probe->GetFlags() & CMonitorData::kRunMarkFlags, CMonitorData::kRunMarkFlags);
    EXPECT_EQ(Steady().maxIterations, doc.GetSolverSettings()->nMaxIterations);

    data->EndRun();
    EXPECT_FALSE(data->IsInitialising());
    EXPECT_EQ(probe->GetFlags() & CMonitorData::kRunMarkFlags, 0U);
}

TEST_F(CMonitorDataRunTest, RecordsAreStoredOnceAndInitialisationOnlyTellsItsFraction)
{
    Run(0, false);
    // Iteration -1 marks an initialisation record: its first value is the fraction done, not a
    // residual, and nothing goes into the log.
    Add(-1, {0.4F, 0, 0, 0, 0});
    EXPECT_TRUE(data->IsInitialising());
    EXPECT_FLOAT_EQ(data->GetInitFraction(), 0.4);
    EXPECT_EQ(Steady().GetCount(), 0);

    // Values for the probe and Min; none for Max.
    Add(1, {1.F, 2.F, 3.F, 4.F, 5.F}, {10.F, 11.F, 12.F, 0, 0, 0});
    // Iteration 1 is already stored, so this record is dropped; the temperature below stays 1 and
    // does not become 9.
    Add(1, {9.F, 9.F, 9.F, 9.F, 9.F});
    EXPECT_FALSE(data->IsInitialising());
    ASSERT_EQ(Steady().GetCount(), 1);
    const CIterationLogSteady::TRecord& record = Steady().records[0];
    EXPECT_EQ(record.temperature, 1.0);
    EXPECT_EQ(record.pressure, 2.0);
    EXPECT_EQ(record.zVelocity, 5.0);

    double value = 0;
    // Each probe takes three values in a row, so value 1 of the first probe is the second number,
    // 11. Six numbers serve two probes, and Max would need the seventh to ninth.
    EXPECT_TRUE(data->GetProbeValue(probe, 1, value));
    EXPECT_EQ(value, 11.0);
    EXPECT_FALSE(data->GetProbeValue(data->GetMaxProbe(), 0, value)) << "beyond the values";
    EXPECT_FALSE(data->GetProbeValue(nullptr, 0, value));
    EXPECT_EQ(data->GetLastMaxResidual(), 5.0);
}

TEST_F(CMonitorDataRunTest, RecordsReadAgainFromTheFileStartAreNotStoredTwice)
{
    for (const int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        Run(mode, false);
        // Two passes over a file of three records, the second after a fourth was added.
        for (const int last : {3, 4})
            for (int i = 1; i <= last; ++i)
                Add(i, {0.1F * static_cast<float>(i), 1.F, 1.F, 1.F, 1.F});
        ASSERT_EQ(data->GetLogCount(), 1);
        EXPECT_EQ(data->GetLog(0)->GetCount(), 4);
    }
}

TEST_F(CMonitorDataRunTest, RecordWithoutAnyLogIsDropped)
{
    Add(3, {1.F, 1.F, 1.F, 1.F, 1.F});
    EXPECT_EQ(data->GetLogCount(), 0);
    EXPECT_EQ(data->GetLastMaxResidual(), 0.0);
}

TEST_F(CMonitorDataRunTest, RestartOfTheSameKindContinuesOtherwiseTheHistoryStartsAgain)
{
    Run(0, false);
    for (int i = 1; i <= 10; ++i)
        Add(i, {1.F, 1.F, 1.F, 1.F, 1.F});
    // A restart adds a second log and lists the three probes again for it, so the flat list now
    // holds six.
    Run(0, true);
    EXPECT_EQ(data->GetLogCount(), 2);
    EXPECT_EQ(data->GetProbeCounts(), (std::vector<int>{3, 3}));
    // The restart's first record reaches into the earlier run: that run goes.
    Add(8, {1.F, 1.F, 1.F, 1.F, 1.F});
    // The earlier steady log reaches iteration 10, past the restart's 8. It is removed whole,
    // together with its three places in the probe list.
    EXPECT_EQ(data->GetLogCount(), 1);
    EXPECT_EQ(data->GetProbes().size(), 3U);

    Run(1, true);
    EXPECT_EQ(data->GetLogCount(), 1) << "a run of the other kind starts afresh";
    EXPECT_EQ(data->GetLastLogKind(), 2);
    for (int i = 1; i <= 5; ++i)
        Add(i, {0.1F * static_cast<float>(i), 0, 0, 0, 0});
    Run(1, true);
    // For a transient run the first residual, 0.3, is the time that counts. Of the earlier steps
    // 0.1 to 0.5 only 0.1 and 0.2 lie before it, so that log is cut to two records and not dropped
    // as a steady one would be.
    Add(3, {0.3F, 0, 0, 0, 0});
    ASSERT_EQ(data->GetLogCount(), 2);
    // The earlier transient log keeps the steps before the restart's first one.
    const auto* earlier = dynamic_cast<CIterationLogTransient*>(data->GetLog(0));
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(earlier->GetCount(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(earlier->records[1].time), 0.2F);

    Run(1, false);
    EXPECT_EQ(data->GetLogCount(), 1);
    EXPECT_EQ(data->GetProbeCounts(), std::vector<int>{3});
}

TEST_F(CMonitorDataRunTest, EmptyLogsGoWhenTheNextRunBegins)
{
    Run(0, false);
    // The first run stored nothing, so even a restart discards its log and its probe places;
    // otherwise there would be two logs and six probes.
    Run(0, true);
    EXPECT_EQ(data->GetLogCount(), 1);
    EXPECT_EQ(data->GetProbes().size(), 3U);
}

TEST(CIterationLogSteadyTest, ProgressEstimate)
{
    // C = 0.001 throughout; each case feeds (iteration, largest residual) pairs.
    struct TStep
    {
        int iteration;
        float residual;
    };
    // The plain rule is iteration over maximum: 100 / 500 = 0.2. Iteration 50 alone would give
    // 0.1, but progress never falls. In the last-decade case 200 / 299 is about 0.669 against
    // 0.667, which the tolerance of 0.003 covers. In the rebound case the plain rule would give
    // 1006 / 5000 = 0.2012, so the tight tolerance proves that the estimate did not move.
    const struct
    {
        const char* name;
        int maxIterations;
        std::vector<TStep> steps;
        double expected;
        double tolerance;
    } cases[] = {
        {"plain rule", 500, {{100, 0.5F}}, 0.2, 1e-9},
        {"never goes back", 500, {{100, 0.5F}, {50, 0.5F}}, 0.2, 1e-9},
        {"at the criterion", 500, {{10, 0.0009F}}, 1.0, 0},
        {"at the last iteration", 500, {{500, 0.5F}}, 1.0, 0},
        // Decade entered at 100 (0.01), now 0.001 x 10^0.5 at 200: half the decade in 100
        // iterations, so the end is expected at 300 (299 where the float falls short).
        {"last decade", 500, {{100, 0.01F}, {200, 0.0031622776F}}, 200.0 / 300.0, 0.003},
        {"decade entered too recently: plain",
         500,
         {{100, 0.01F}, {104, 0.005F}},
         104.0 / 500.0,
         1e-9},
        // Back above the decade after it was entered: extrapolated, the end would lie before
        // this iteration (a fraction above 1); the estimate stays where it was.
        {"rebound above the decade", 5000, {{1000, 0.01F}, {1006, 0.0109F}}, 0.2, 1e-9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CIterationLogSteady log;
        // Set by hand because no BeginRun copies it from the settings here.
        log.maxIterations = c.maxIterations;
        for (const TStep& step : c.steps)
        {
            // The other four residuals are zero, which makes the first one the largest.
            const float r[5] = {step.residual, 0, 0, 0, 0};
            (void)log.AppendRecord(step.iteration, 0.0, r, nullptr, 0);
        }
        EXPECT_NEAR(log.progress, c.expected, c.tolerance);
    }
}

TEST(CMonitorDataScalesTest, EmptyAndFilledLogs)
{
    CIterationLogSteady steady;
    EXPECT_EQ(CMonitorData::GetLargestResidual(steady), 1.0);
    EXPECT_EQ(CMonitorData::GetSmallestResidual(steady), 0.1);
    // With no values the extremes come back reversed, so the first real value replaces both when a
    // scale is built from them.
    EXPECT_EQ(CMonitorData::GetProbeValueMax(steady, 0), -DBL_MAX);
    EXPECT_EQ(CMonitorData::GetProbeValueMin(steady, 0), DBL_MAX);

    const float a[5] = {0.5F, -1.F, 0, 0.25F, 0};
    const float b[5] = {0, 0, 0, 0, 0};
    const float values[6] = {1.F, 2.F, 3.F, -4.F, 5.F, 6.F};
    (void)steady.AppendRecord(1, 0.0, a, values, 6);
    (void)steady.AppendRecord(2, 0.0, b, nullptr, 0);
    EXPECT_EQ(CMonitorData::GetLargestResidual(steady), 0.5);
    // Zero and negative residuals are passed over, so the smallest is 0.25 and not -1 or 0.
    EXPECT_EQ(CMonitorData::GetSmallestResidual(steady), 0.25);
    // The index picks one of a probe's three values, not a probe: index 0 covers 1 from the first
    // probe and -4 from the second. The record without values adds nothing.
    EXPECT_EQ(CMonitorData::GetProbeValueMax(steady, 0), 1.0);
    EXPECT_EQ(CMonitorData::GetProbeValueMin(steady, 0), -4.0);

    CIterationLogTransient transient;
    transient.endTime = 2.0;
    // Without any steps to measure, the end time stands in for the step.
    EXPECT_EQ(CMonitorData::GetSmallestTimeStep(transient), 2.0);
    for (const float t : {0.1F, 0.5F, 0.75F})
    {
        const float r[5] = {t, 0, 0, 0, 0};
        (void)transient.AppendRecord(static_cast<int>(t * 100), 0.0, r, nullptr, 0);
    }
    // The steps are 0.4 and 0.25. The stretch from zero to the first time, 0.1, is not counted, or
    // it would be the smallest.
    EXPECT_NEAR(CMonitorData::GetSmallestTimeStep(transient), 0.25, 1e-6);
}

TEST_F(CMonitorDataRunTest, LostProbeIsNulledAndFoundAgainByItsPath)
{
    Run(0, false);
    CGroupObj* interior = doc.GetPackageRoot()->GetInterior();
    // The holder keeps the component alive outside the tree, so the same object can be put back
    // and compared by pointer later.
    ObjRefHolder<CNodeObj> removed = interior->RemoveChild(probe);
    data->OnUpdate(nullptr, kHintTreeChanged, nullptr);
    // The entry is nulled and not erased, so Min and Max keep their indexes and the stored values
    // still match their probes.
    EXPECT_EQ(data->GetProbes()[0], nullptr);
    EXPECT_EQ(data->GetProbeNames()[0], "/Interior/Probe") << "the name keeps the place";
    EXPECT_FALSE(data->IsProbeShown(probe));

    interior->AddChild(removed.Get());
    data->OnUpdate(nullptr, 0x2, nullptr);
    EXPECT_EQ(data->GetProbes()[0], nullptr) << "other hints change nothing";
    data->OnUpdate(nullptr, kHintTreeChanged, nullptr);
    EXPECT_EQ(data->GetProbes()[0], probe);
    EXPECT_EQ(data->GetProbes()[1], data->GetMinProbe());
}

TEST_F(CMonitorDataRunTest, ProbeLookupsAndShownFlags)
{
    Run(0, false);
    // Without this record the first log would be empty and the restart would discard it, leaving
    // no log 1 to look in.
    Add(1, {1.F, 1.F, 1.F, 1.F, 1.F});
    Run(0, true);
    int global = -1;
    int local = -1;
    ASSERT_TRUE(data->FindProbe(1, data->GetMaxProbe(), global, local));
    // The second log's places start after the first log's three, so Max is at 3 + 2 = 5 overall
    // and at 2 within its own log.
    EXPECT_EQ(global, 5);
    EXPECT_EQ(local, 2);
    EXPECT_FALSE(data->FindProbe(2, probe, global, local));
    EXPECT_FALSE(data->FindProbe(0, nullptr, global, local));

    EXPECT_TRUE(data->IsProbeShown(probe));
    data->ToggleProbeShown(probe);
    EXPECT_FALSE(data->IsProbeShown(probe));
    data->ToggleProbeShown(nullptr);
    // The probe is listed at 0 and 3, once for each log. The toggle changed entry 0 alone, and the
    // null probe changed nothing.
    EXPECT_EQ(data->GetProbeShown(), (std::vector<std::uint8_t>{0, 1, 1, 1, 1, 1}));
}

TEST_F(CMonitorDataRunTest, FeedDropsRecordsOnceTheDataIsGone)
{
    Run(0, false);
    // Taken while the data exists and kept past its end, as a run still going would do.
    const std::shared_ptr<CMonitorFeed> feed = data->GetFeed();
    const float r[5] = {1.F, 1.F, 1.F, 1.F, 1.F};
    EXPECT_TRUE(feed->AddRecord(1, r, nullptr, 0));
    EXPECT_EQ(Steady().GetCount(), 1);
    // A new project gives the document data of its own; the run's feed outlives the old.
    // (The new data may take the old one's address: what it holds tells them apart.)
    doc.InitNewDocument();
    // The old pointer is dead after InitNewDocument and has to be fetched again before any check.
    data = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetLogCount(), 0);
    // The feed belongs to the old data: it refuses the record and does not pass it to the new
    // data, whose log count stays 0.
    EXPECT_FALSE(feed->AddRecord(2, r, nullptr, 0));
    EXPECT_EQ(data->GetLogCount(), 0);
}

namespace monitor_run_test
{
/// The application's side of a monitor window on the test's data.
class COwner : public IMonitorWndOwner
{
public:
    explicit COwner(CMonitorData* data) : m_pData(data) {}
    CMonitorData* GetCurrentMonitorData() override { return m_pData; }
    CMonitorData* GetRunningMonitorData() override { return m_pData; }
    CString GetMonitorCaptionName() override { return "Run"; }
    WINDOWPLACEMENT GetMonitorPlacement() override { return {}; }
    void SetMonitorPlacement(const WINDOWPLACEMENT&) override {}
    void ClearMonitorShown() override {}
    void CountCommandUse(UINT) override {}
    bool IsWheelReversed() override { return false; }
    void ConfirmMonitorCopy() override {}

private:
    // Not owned; the document of the test keeps the data alive while the window uses it.
    CMonitorData* m_pData;
};
} // namespace monitor_run_test

TEST_F(CMonitorDataRunTest, TheVariablePlotFollowsObjectsLeavingAndComingBack)
{
    Run(0, false);
    // Nine numbers give all three probes their three values.
    Add(1, {1.F, 1.F, 1.F, 1.F, 1.F}, std::vector<float>(9, 300.F));
    data->EndRun();
    // Declared before the window, so it is still there when the window goes.
    monitor_run_test::COwner owner(data);
    CMonitorWnd window(owner);
    ASSERT_TRUE(window.CreateMonitor(nullptr));
    window.SendMessage(WM_COMMAND, ID_MONITOR_REDRAW);
    // Entry 1 of the list switches the window to the variable plot, which the cast below relies
    // on.
    ASSERT_TRUE(CHeadlessHost::Select(window, ID_MONITOR_COMBO, 1));
    auto* view = dynamic_cast<CMonitorProbeView*>(window.GetCurrentView());
    ASSERT_NE(view, nullptr);
    const std::vector<CNodeObj*> all = {probe, data->GetMinProbe(), data->GetMaxProbe()};
    EXPECT_EQ(view->GetProbes(), all);

    // The probe leaves the model: its row goes.
    CGroupObj* interior = doc.GetPackageRoot()->GetInterior();
    ObjRefHolder<CNodeObj> removed = interior->RemoveChild(probe);
    data->OnUpdate(nullptr, kHintTreeChanged, nullptr);
    // Unlike the data, which keeps a null place for the lost probe, the view leaves it out and
    // closes up its rows.
    EXPECT_EQ(view->GetProbes(),
              (std::vector<CNodeObj*>{data->GetMinProbe(), data->GetMaxProbe()}));
    EXPECT_EQ(view->GetLegend().GetRowCount(), 2);

    // An undo brings it back: it takes its place again.
    interior->AddChild(removed.Get());
    data->OnUpdate(nullptr, kHintTreeChanged, nullptr);
    // Comparing with the full list also checks the order: the probe returns to the front and is
    // not appended after Max.
    EXPECT_EQ(view->GetProbes(), all);
    EXPECT_EQ(view->GetLegend().GetRowCount(), 3);
    window.DestroyWindow();
}
