// Tests of the streamlines in the 3-D view: the line over a uniform flow where expected, the
// seed cube's screen size at two zooms, and the geometry helpers (base frame, distance and
// chord, particle and arrowhead placement, also with spacings that are not positive).
#include "viewer/views/scene3d/CSceneStreamtrace.h"

#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "viewer/app/CStreamtraceSettings.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/frame/CObjManStreamtrace.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <cmath>
#include <limits>

namespace scene3d_test
{
namespace
{

/// The grid model with a uniform velocity V = (1, 0, 0) beside T.
TPlotFileModel FlowModel()
{
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    model.variables.push_back({"V_x", "", 1, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V_y", "", 1, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V_z", "", 1, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V", "", 1, 1, 3, {2, 3, 4}});
    for (int v = 2; v <= 4; ++v)
        model.steps[0].fields.push_back({v, {{1, std::vector<float>(64, v == 2 ? 1.0f : 0.0f)}}});
    return model;
}

class CSceneStreamtraceTest : public CScene3DTest
{
protected:
    int CountDifferent(const std::vector<std::uint32_t>& before, int x0, int x1, int y0,
                       int y1) const
    {
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
                count += (before[i] & 0xFFFFFF) != (m_pixels[i] & 0xFFFFFF);
            }
        return count;
    }
};

TEST_F(CSceneStreamtraceTest, ALineAcrossTheDomainWhereTheFlowRuns)
{
    Open(FlowModel());
    m_doc.GetStreamtraceSettings().m_bShowArrowheads = 0;
    m_doc.GetStreamtraceSettings().m_lineDiameter = 3;
    m_doc.GetStreamtraceSettings().m_scalarVariable.Empty();
    Frame();
    const std::vector<std::uint32_t> empty = m_pixels;
    const TPoint3D seed{0.05, 1.5, 2.9};
    ASSERT_NE(m_doc.CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false), nullptr);
    ASSERT_EQ(m_view->GetStreamlineObjects().size(), 1u);
    Frame();
    // Looking down -z the line runs along the image's middle row, from the left to the right
    // of the domain.
    const int middle = kHeight / 2;
    int columns = 0;
    for (int x = kWidth / 4; x <= 3 * kWidth / 4; ++x)
        columns += CountDifferent(empty, x, x, middle - 3, middle + 3) > 0;
    EXPECT_GT(columns, kWidth / 2 - 4);
    EXPECT_EQ(CountDifferent(empty, kWidth / 4, 3 * kWidth / 4, middle - 40, middle - 10), 0);
    EXPECT_EQ(CountDifferent(empty, kWidth / 4, 3 * kWidth / 4, middle + 10, middle + 40), 0);
    // Hidden, it is gone.
    m_view->GetStreamlineObjects()[0]->GetNode().ModifyFlags(0, CObjManNode::kHidden);
    Frame();
    EXPECT_EQ(CountDifferent(empty, 0, kWidth - 1, 0, kHeight - 1), 0);
}

TEST_F(CSceneStreamtraceTest, TheSeedCubeKeepsItsScreenSize)
{
    Open(FlowModel());
    Frame();
    const std::vector<std::uint32_t> empty = m_pixels;
    // A short trace against the outlet: the cube alone stands at the seed while animating.
    const TPoint3D seed{1.5, 1.5, 2.9};
    ASSERT_NE(m_doc.CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false), nullptr);
    // No particles (a zero frequency): the cube alone.
    m_doc.GetStreamtraceSettings().m_particlesFrequency = 0.0;
    m_doc.GetStreamtraceSettings().m_solidColor = 0x0000FF;
    m_view->RefreshStreamlines(true);
    m_view->SetAnimating(true);
    int sizes[2] = {0, 0};
    const double zooms[2] = {1.0, 2.0};
    for (int z = 0; z < 2; ++z)
    {
        m_view->SetZoom(zooms[z]);
        Frame();
        const std::vector<std::uint32_t> frame = m_pixels;
        m_view->SetAnimating(false);
        m_view->GetStreamlineObjects()[0]->GetNode().ModifyFlags(0, CObjManNode::kHidden);
        Frame();
        const std::vector<std::uint32_t> without = m_pixels;
        m_view->GetStreamlineObjects()[0]->GetNode().ModifyFlags(CObjManNode::kHidden, 0);
        m_view->SetAnimating(true);
        m_pixels = frame;
        sizes[z] = CountDifferent(without, kWidth / 2 - 30, kWidth / 2 + 30, kHeight / 2 - 30,
                                  kHeight / 2 + 30);
    }
    // A few pixels at either zoom (four times as many at zoom 2 without the scaling).
    EXPECT_GT(sizes[0], 0);
    EXPECT_LE(std::abs(sizes[1] - sizes[0]), 2);
    (void)empty;
}

TEST_F(CSceneStreamtraceTest, StartAnimationTogglesTheParticleTimer)
{
    Open(FlowModel());
    EXPECT_FALSE(m_view->GetCommandState(CPlot3DViewScene::kStartAnimation).enabled);
    const TPoint3D seed{0.05, 1.5, 1.5};
    ASSERT_NE(m_doc.CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false), nullptr);
    m_view->RefreshStreamlines(true);
    EXPECT_TRUE(m_view->GetCommandState(CPlot3DViewScene::kStartAnimation).enabled);
    ASSERT_TRUE(m_view->RunCommand(CPlot3DViewScene::kStartAnimation));
    EXPECT_TRUE(m_view->IsAnimating());
    EXPECT_TRUE(m_view->GetStreamlineObjects()[0]->IsAnimating());
    EXPECT_TRUE(m_view->IsParticleTimerRunning());
    EXPECT_TRUE(m_view->GetCommandState(CPlot3DViewScene::kStartAnimation).checked);
    // A tick moves the particles on while they have not run out.
    m_view->OnTimer(CPlot3DViewScene::kParticleTimer);
    EXPECT_TRUE(m_view->IsAnimating());
    ASSERT_TRUE(m_view->RunCommand(CPlot3DViewScene::kStartAnimation));
    EXPECT_FALSE(m_view->IsAnimating());
    EXPECT_FALSE(m_view->IsParticleTimerRunning());
    // When every streamline's particles have run out the next tick stops the animation.
    ASSERT_TRUE(m_view->RunCommand(CPlot3DViewScene::kStartAnimation));
    m_view->GetStreamlineObjects()[0]->SetAnimating(false);
    m_view->OnTimer(CPlot3DViewScene::kParticleTimer);
    EXPECT_FALSE(m_view->IsAnimating());
    EXPECT_FALSE(m_view->IsParticleTimerRunning());
}

TEST_F(CSceneStreamtraceTest, ParticleFilmFramesMoveTheParticlesAFrameApartFromTheirStart)
{
    Open(FlowModel());
    const TPoint3D seed{0.05, 1.5, 1.5};
    ASSERT_NE(m_doc.CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false), nullptr);
    m_view->RefreshStreamlines(true);
    ASSERT_EQ(m_view->GetStreamlineObjects().size(), 1u);
    const CSceneStreamtrace& line = *m_view->GetStreamlineObjects()[0];
    const CPlotStreamtrace* traced = line.GetStreamtrace();
    ASSERT_TRUE(traced);
    CDC frameDC;
    CBitmap frame;
    ASSERT_TRUE(frameDC.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(frame.CreateCompatibleBitmap(&frameDC, kWidth, kHeight));
    frameDC.SelectObject(&frame);
    struct TCase
    {
        bool animatingBefore;
        double rate;
    };
    const TCase cases[] = {{false, 10.0}, {true, 4.0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.rate);
        if (m_view->IsAnimating() != c.animatingBefore)
        {
            ASSERT_TRUE(m_view->RunCommand(CPlot3DViewScene::kStartAnimation));
        }
        CObject* context = nullptr;
        ASSERT_TRUE(m_view->BeginFrames(IAnimationFrameCreator::kParticles, frameDC, c.rate, 3,
                                        CSize(kWidth, kHeight), context));
        EXPECT_TRUE(line.IsAnimating());
        // Frame 0 at the start, then one frame's time (1 / rate seconds) each.
        double expected = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            ASSERT_TRUE(m_view->RenderFrame(k, context));
            if (k > 0)
                traced->AdvancePhase(1.0 / c.rate, expected);
            EXPECT_DOUBLE_EQ(line.GetPhase(), expected) << k;
        }
        EXPECT_GT(line.GetPhase(), 0.0);
        ASSERT_TRUE(m_view->EndFrames(context));
        // The screen's animation is as it was.
        EXPECT_EQ(m_view->IsAnimating(), c.animatingBefore);
        EXPECT_EQ(line.IsAnimating(), c.animatingBefore);
    }
    frameDC.SelectObject(static_cast<CBitmap*>(nullptr));
}

TStreamtracePoint Point(double x, double y, double z, double distance, double chord)
{
    TStreamtracePoint p;
    p.transformed[0] = p.position[0] = x;
    p.transformed[1] = p.position[1] = y;
    p.transformed[2] = p.position[2] = z;
    p.distance = distance;
    p.chord = chord;
    return p;
}

TEST(SceneStreamtraceGeometry, BaseFrameRunsAlongTheLine)
{
    struct TCase
    {
        const char* name;
        std::vector<TStreamtracePoint> points;
    };
    const TCase cases[] = {
        {"straight along x", {Point(0, 0, 0, 0, 0), Point(1, 0, 0, 1, 1), Point(2, 0, 0, 2, 2)}},
        {"straight along z", {Point(0, 0, 0, 0, 0), Point(0, 0, 1, 1, 1)}},
        {"bent", {Point(0, 0, 0, 0, 0), Point(1, 0, 0, 1, 1), Point(1, 1, 0, 2, 2)}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<const TStreamtracePoint*> points;
        for (const TStreamtracePoint& p : c.points)
            points.push_back(&p);
        const TMatrix3x3 f = CSceneStreamtrace::ComputeBaseFrame(points);
        double d[3];
        for (int r = 0; r < 3; ++r)
            d[r] = points[1]->transformed[r] - points[0]->transformed[r];
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(f.m[r][2], d[r], 1e-12); // unit steps
        // Orthonormal, right-handed columns.
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
            {
                double dot = 0;
                for (int r = 0; r < 3; ++r)
                    dot += f.m[r][a] * f.m[r][b];
                EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-12);
            }
    }
    EXPECT_EQ(CSceneStreamtrace::ComputeBaseFrame({}).m[0][0], 1.0);
}

TEST(SceneStreamtraceGeometry, DistanceAndChordAndPlacements)
{
    // Chord grows twice as fast as distance on the second segment.
    const TStreamtracePoint a = Point(0, 0, 0, 0, 0);
    const TStreamtracePoint b = Point(1, 0, 0, 1, 1);
    const TStreamtracePoint c = Point(3, 0, 0, 2, 3);
    const std::vector<const TStreamtracePoint*> points = {&a, &b, &c};
    int cursor = 0;
    EXPECT_DOUBLE_EQ(CSceneStreamtrace::DistanceToChord(points, 0.5, cursor), 0.5);
    EXPECT_DOUBLE_EQ(CSceneStreamtrace::DistanceToChord(points, 1.5, cursor), 2.0);
    EXPECT_EQ(cursor, 1);
    EXPECT_DOUBLE_EQ(CSceneStreamtrace::DistanceToChord(points, 2.5, cursor), 4.0); // beyond
    cursor = 0;
    EXPECT_DOUBLE_EQ(CSceneStreamtrace::ChordToDistance(points, 2.0, cursor), 1.5);

    const std::vector<double> arrows = CSceneStreamtrace::ArrowheadDistances(0.75, 2.0);
    EXPECT_EQ(arrows, (std::vector<double>{0.0, 0.75, 1.5}));
    const std::vector<double> particles = CSceneStreamtrace::ParticleDistances(1.3, 0.0, 0.5, true);
    ASSERT_EQ(particles.size(), 3u);
    EXPECT_NEAR(particles[0], 0.3, 1e-12);
    EXPECT_NEAR(particles[2], 1.3, 1e-12);
    // Limited particles: from phase - train.
    EXPECT_EQ(CSceneStreamtrace::ParticleDistances(2.0, 1.0, 0.5, false).size(), 3u);
    // Spacings that are not positive and finite place nothing (rather than never ending).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {0.0, -1.0, nan, inf})
    {
        EXPECT_TRUE(CSceneStreamtrace::ArrowheadDistances(bad, 2.0).empty()) << bad;
        EXPECT_TRUE(CSceneStreamtrace::ParticleDistances(1.0, 0.0, bad, true).empty()) << bad;
    }
    // A tiny interval is capped.
    EXPECT_EQ(CSceneStreamtrace::ParticleDistances(1.0, 0.0, 1e-9, true).size(),
              static_cast<std::size_t>(CSceneStreamtrace::kMaxLinePoints));
}

} // namespace
} // namespace scene3d_test
