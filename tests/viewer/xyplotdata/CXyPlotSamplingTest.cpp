// Tests of sampling an XY graph over time steps on plot files whose values we know: samples
// between steps interpolate in time, samples before and after the steps take the end steps'
// values with their own times, each step is read once, the loaded step reads nothing, a nested
// grid is sampled where it lies, and a failed visit leaves no samples.
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "viewer/fields/CScalarFieldContainer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <map>

using namespace xyplot_test;

namespace
{

/// A document that counts, per step, the visits with fields other than the loaded step's:
/// each of them is a read of the plot file.
class CCountingDoc : public CPlot3DDoc
{
public:
    bool VisitXySteps(IFrameProcessor& processor, int start) override
    {
        struct TCounter : IFrameProcessor
        {
            int ProcessFrame(int step, const CScalarFieldContainer* fields) override
            {
                ++visits[step];
                if (fields != current)
                    ++reads[step];
                return inner->ProcessFrame(step, fields);
            }
            IFrameProcessor* inner = nullptr;
            const CScalarFieldContainer* current = nullptr;
            std::map<int, int> visits;
            std::map<int, int> reads;
        } counter;
        counter.inner = &processor;
        counter.current = GetCurrentFields();
        const bool result = CPlot3DDoc::VisitXySteps(counter, start);
        m_visits = counter.visits;
        m_reads = counter.reads;
        return result;
    }
    std::map<int, int> m_visits;
    std::map<int, int> m_reads;
};

class CXyPlotSamplingTest : public CXyPlotFixture
{
protected:
    void SetUp() override
    {
        CXyPlotFixture::SetUp();
        ASSERT_TRUE(Open(m_doc, LinearModel({1.0f, 2.0f, 4.0f, 8.0f})));
        m_graph = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
        ASSERT_NE(m_graph, nullptr);
    }

    void Place(const std::vector<CXyPlotSingleGraph::TPointData>& points)
    {
        bool clamped = false;
        ASSERT_TRUE(m_graph->ReplacePoints(points, clamped));
        ASSERT_FALSE(clamped);
    }

    CCountingDoc m_doc;
    CXyPlotSingleGraph* m_graph = nullptr;
};

TEST_F(CXyPlotSamplingTest, SamplesInterpolateInSpaceAndTimeAlongTheSegments)
{
    const TPoint3D a{0.25, 0.5, 1.0};
    const TPoint3D b{0.75, 1.5, 2.0};
    Place({{a, 1.5, "A"}, {b, 6.0, "B"}});
    m_graph->SetIntermediateCount(3);
    ASSERT_TRUE(m_graph->ComputeSamples());
    const std::vector<XySample>& samples = m_graph->GetSamples();
    ASSERT_EQ(samples.size(), 5u);
    for (int k = 0; k < 5; ++k)
    {
        SCOPED_TRACE(k);
        const XySample& s = samples[static_cast<std::size_t>(k)];
        const double w = k / 4.0;
        const double t = 1.5 + w * (6.0 - 1.5);
        EXPECT_EQ(s.m_kind, k == 0 || k == 4 ? 0 : 1);
        // Point names are made unique from the names given.
        EXPECT_EQ(s.m_name, k == 0 ? "A1" : k == 4 ? "B1" : "");
        EXPECT_NEAR(s.m_position.x, a.x + w * (b.x - a.x), 1e-12);
        EXPECT_NEAR(s.m_time, t, 1e-12);
        EXPECT_NEAR(s.m_value, LinearT(s.m_position.x, s.m_position.y, s.m_position.z, t), 1e-3);
    }
    EXPECT_EQ(m_graph->GetComputeCount(), 1);
    // Valid samples are not computed again.
    EXPECT_TRUE(m_graph->ComputeSamples());
    EXPECT_EQ(m_graph->GetComputeCount(), 1);
}

TEST_F(CXyPlotSamplingTest, TimesOutsideTheStepsTakeTheEndStepsAndKeepTheirOwnTime)
{
    // Points carry their own time; ReplacePoints clamps, so they are set afterwards.
    const TPoint3D p{0.5, 1.0, 1.5};
    Place({{p, 1.0, "before"}, {p, 8.0, "after"}, {p, 3.0, "between"}, {p, 4.0, "on a step"}});
    struct TCase
    {
        double time, valueTime;
    };
    const TCase cases[] = {{-5.0, 1.0}, {20.0, 8.0}, {3.0, 3.0}, {4.0, 4.0}};
    for (int i = 0; i < 4; ++i)
        m_graph->GetPoint(i)->SetTime(cases[i].time);
    m_graph->Invalidate();
    ASSERT_TRUE(m_graph->ComputeSamples());
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(cases[i].time);
        const XySample& s = m_graph->GetSamples()[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.m_time, cases[i].time);
        EXPECT_NEAR(s.m_value, LinearT(p.x, p.y, p.z, cases[i].valueTime), 1e-3);
    }
}

TEST_F(CXyPlotSamplingTest, EachNeededStepIsReadOnceWhateverTheNumberOfSamples)
{
    Place({{{0.0, 0.0, 0.0}, 1.0, "A"}, {{1.0, 2.0, 3.0}, 3.0, "B"}, {{0.0, 2.0, 0.0}, 1.5, "C"}});
    m_graph->SetIntermediateCount(400);
    ASSERT_TRUE(m_graph->ComputeSamples());
    EXPECT_EQ(m_graph->GetSamples().size(), 803u);
    // Times from 1 to 3 need steps 0 (t 1), 1 (t 2) and 2 (t 4); step 3 (t 8) is skipped.
    EXPECT_EQ(m_doc.m_visits, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    const int current = m_doc.GetCurrentTimeStep();
    std::map<int, int> reads{{0, 1}, {1, 1}, {2, 1}};
    reads.erase(current);
    EXPECT_EQ(m_doc.m_reads, reads);
}

TEST_F(CXyPlotSamplingTest, PointsAtTheLoadedStepsTimeReadNoFile)
{
    const double now = m_doc.GetXyStepTime(m_doc.GetCurrentTimeStep());
    Place({{{0.1, 0.2, 0.3}, now, "A"}, {{0.9, 1.8, 2.7}, now, "B"}});
    m_graph->SetIntermediateCount(10);
    ASSERT_TRUE(m_graph->ComputeSamples());
    EXPECT_EQ(m_doc.m_visits, (std::map<int, int>{{m_doc.GetCurrentTimeStep(), 1}}));
    EXPECT_TRUE(m_doc.m_reads.empty());
    EXPECT_NEAR(m_graph->GetSamples().back().m_value, LinearT(0.9, 1.8, 2.7, now), 1e-3);
}

TEST_F(CXyPlotSamplingTest, AVisitThatFailsLeavesNoSamplesAndTheNextOneTriesAgain)
{
    Place({{{0.5, 1.0, 1.5}, 1.0, "A"}, {{0.5, 1.0, 2.5}, 8.0, "B"}});
    ASSERT_TRUE(m_graph->ComputeSamples());
    m_graph->Invalidate();
    // The file changes on disk: its time moves.
    const std::string path = (m_folder / "case.plt").string();
    struct stat status
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    timespec times[2] = {status.st_atim, status.st_mtim};
    times[1].tv_sec += 10;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_FALSE(m_graph->ComputeSamples());
    EXPECT_TRUE(m_graph->GetSamples().empty());
    EXPECT_FALSE(m_graph->AreSamplesValid());
    EXPECT_EQ(m_graph->GetComputeCount(), 1);
    // Back as it was: the next refresh succeeds.
    times[1] = status.st_mtim;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_TRUE(m_graph->ComputeSamples());
    EXPECT_EQ(m_graph->GetSamples().size(), 2u);
}

TEST_F(CXyPlotSamplingTest, WithoutAVariableNothingIsComputedAndOldSamplesStay)
{
    ASSERT_TRUE(m_graph->ComputeSamples());
    ASSERT_TRUE(m_graph->SetVariable(nullptr));
    EXPECT_FALSE(m_graph->ComputeSamples());
    EXPECT_EQ(m_graph->GetSamples().size(), 2u);
    // The pressure is the temperature plus 1000.
    ASSERT_TRUE(m_graph->SetVariable(m_doc.FindScalarVariable("p")));
    ASSERT_TRUE(m_graph->ComputeSamples());
    const XySample& s = m_graph->GetSamples()[0];
    EXPECT_NEAR(s.m_value,
                1000.0 + LinearT(s.m_position.x, s.m_position.y, s.m_position.z, s.m_time), 1e-3);
}

TEST_F(CXyPlotSamplingTest, ALineThroughANestedGridSamplesTheChildWhereItLies)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, plotfile_test::RichModel(1)));
    CXyPlotSingleGraph* graph = doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, false);
    ASSERT_EQ(graph->GetVariable(), doc.FindScalarVariable("T"));
    // The root's T is 1000 + 2x + 10y + 100z; the child (x, y in [0, 0.5] x [0, 1], z in
    // [0, 1]) holds 1000.5 + 4x + 20y + 100z.
    struct TCase
    {
        TPoint3D point;
        double expected;
    };
    const TCase cases[] = {{{0.25, 0.5, 0.5}, 1000.5 + 1.0 + 10.0 + 50.0},
                           {{0.75, 1.5, 2.5}, 1000.0 + 1.5 + 15.0 + 250.0}};
    std::vector<CXyPlotSingleGraph::TPointData> points;
    for (const TCase& c : cases)
        points.push_back({c.point, CXyPlotSingleGraph::kCurrentTime, ""});
    bool clamped = false;
    ASSERT_TRUE(graph->ReplacePoints(points, clamped));
    ASSERT_TRUE(graph->ComputeSamples());
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(graph->GetSamples()[i].m_value, cases[i].expected, 1e-3) << i;
}

} // namespace
