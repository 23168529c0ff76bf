// Tests of the streamlines in the 3-D view: the line, ribbon and rods over a uniform flow where
// expected, their particles moving from frame to frame, the seed cube's screen size at two
// zooms, and the geometry helpers (base frame, distance and chord, particle and arrowhead
// placement, the particles of ribbons and rods, also with spacings that are not positive).
#include "viewer/views/scene3d/CSceneStreamtrace.h"

#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "tests/platform/image/AviProbe.h"

#include "viewer/settings/CMiscSettings.h"

#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/treenodes/CObjManStreamtrace.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <cmath>
#include <limits>
#include <list>
#include <utility>

namespace scene3d_test
{
namespace
{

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
    m_doc.GetStreamlinePart().GetStreamtraceSettings().m_bShowArrowheads = 0;
    m_doc.GetStreamlinePart().GetStreamtraceSettings().m_lineDiameter = 3;
    m_doc.GetStreamlinePart().GetStreamtraceSettings().m_scalarVariable.Empty();
    Frame();
    const std::vector<std::uint32_t> empty = m_pixels;
    const TPoint3D seed{0.05, 1.5, 2.9};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false),
        nullptr);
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

/// Looking along +y with z up the screen: the ribbon of a flow along x shows its width.
void LookFromTheFront(CPlot3DViewScene& view)
{
    const double rotation[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    view.SetRotation(rotation);
}

/// The rows of the highest and lowest pixel that differs from `before` in column x within
/// `range` rows of the middle; -1, -1 when none does.
std::pair<int, int> ChangedRows(const std::vector<std::uint32_t>& before,
                                const std::vector<std::uint32_t>& after, int x, int range)
{
    int top = -1;
    int bottom = -1;
    for (int y = kHeight / 2 - range; y <= kHeight / 2 + range; ++y)
    {
        const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
        if ((before[i] & 0xFFFFFF) == (after[i] & 0xFFFFFF))
            continue;
        if (top < 0)
            top = y;
        bottom = y;
    }
    return {top, bottom};
}

TEST_F(CSceneStreamtraceTest, RibbonsAndRodsSweepTheirCrossSectionAlongTheFlow)
{
    Open(FlowModel());
    CStreamtraceSettings& settings = m_doc.GetStreamlinePart().GetStreamtraceSettings();
    settings.m_bShowArrowheads = 0;
    settings.m_scalarVariable.Empty();
    settings.m_solidColor = 0x0000FF;
    // Cross-sections of 0.05 x 3 x 2 = 0.3 across, on a domain 3 wide.
    settings.m_ribbonWidth = 2.0;
    settings.m_rodDiameter = 2.0;
    LookFromTheFront(*m_view);
    Frame();
    const std::vector<std::uint32_t> empty = m_pixels;
    const TPoint3D seed{0.05, 1.5, 1.5};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false),
        nullptr);
    // The line gives the scale: its row and its ends.
    settings.m_streamlineType = CSceneStreamtrace::kLine;
    m_view->RefreshStreamlines(true);
    Frame();
    int left = -1;
    int right = -1;
    int lineRow = -1;
    for (int x = 0; x < kWidth; ++x)
    {
        const auto rows = ChangedRows(empty, m_pixels, x, 20);
        if (rows.first < 0)
            continue;
        if (left < 0)
            left = x;
        right = x;
        lineRow = rows.first;
    }
    ASSERT_GT(right - left, kWidth / 4);
    const double pixelsPerUnit = (right - left) / (3.0 - seed.x);
    struct TCase
    {
        const char* name;
        int type;
        int edges;
        // How far the section reaches above and below the line (world units).
        double above;
        double below;
    };
    // A three-edged rod has one corner straight up and a face underneath, half the radius
    // down; a four-edged one reaches the radius both ways.
    const TCase cases[] = {
        {"ribbon", CSceneStreamtrace::kRibbon, 4, 0.15, 0.15},
        {"rod of three edges", CSceneStreamtrace::kRod, 3, 0.15, 0.075},
        {"rod of four edges", CSceneStreamtrace::kRod, 4, 0.15, 0.15},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings.m_streamlineType = c.type;
        settings.m_rodEdges = c.edges;
        m_view->RefreshStreamlines(false);
        Frame();
        // The same reach all along the line (sampled away from its ends).
        for (int x = left + (right - left) / 5; x < right - (right - left) / 5;
             x += (right - left) / 7)
        {
            SCOPED_TRACE(x);
            const auto rows = ChangedRows(empty, m_pixels, x, 80);
            ASSERT_GE(rows.first, 0);
            EXPECT_NEAR(lineRow - rows.first, c.above * pixelsPerUnit, 2.0);
            EXPECT_NEAR(rows.second - lineRow, c.below * pixelsPerUnit, 2.0);
        }
        // Nothing upstream of the seed.
        EXPECT_EQ(ChangedRows(empty, m_pixels, left - 3, 80).first, -1);
    }
}

TEST_F(CSceneStreamtraceTest, RibbonParticlesMoveDownstreamFromFrameToFrame)
{
    Open(FlowModel());
    CStreamtraceSettings& settings = m_doc.GetStreamlinePart().GetStreamtraceSettings();
    settings.m_scalarVariable.Empty();
    settings.m_solidColor = 0x0000FF;
    settings.m_streamlineType = CSceneStreamtrace::kRibbon;
    settings.m_ribbonWidth = 2.0;
    settings.m_bUnlimitedCount = 0;
    settings.m_particleCount = 1;
    LookFromTheFront(*m_view);
    const TPoint3D seed{0.05, 1.5, 1.5};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false),
        nullptr);
    m_view->RefreshStreamlines(true);
    CSceneStreamtrace& line = *m_view->GetStreamlineObjects()[0];
    m_view->SetAnimating(true);
    line.ResetAnimation();
    Frame();
    // The seed cube alone.
    const std::vector<std::uint32_t> start = m_pixels;
    double last = -1.0;
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        line.Animate(0.2);
        ASSERT_EQ(line.GetParticles().size(), 1u);
        Frame();
        // The particle's rightmost column moves on; the particle is in the solid colour
        // (lit: red stays well above the other two).
        int head = -1;
        for (int x = 0; x < kWidth; ++x)
            if (ChangedRows(start, m_pixels, x, 80).first >= 0)
                head = x;
        EXPECT_GT(head, last + 2);
        last = head;
        const auto rows = ChangedRows(start, m_pixels, head - 2, 80);
        ASSERT_GE(rows.first, 0);
        const COLORREF middle = Pixel(head - 2, (rows.first + rows.second) / 2);
        EXPECT_GT(GetRValue(middle), 2 * GetGValue(middle)) << std::hex << middle;
    }
    EXPECT_EQ(line.GetEmittedCount(), 1);
}

TEST_F(CSceneStreamtraceTest, InsertAndDeleteKeysOnStreamlines)
{
    Open(FlowModel());
    const TPoint3D seed{0.5, 1.5, 1.5};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, true, &seed, false),
        nullptr);
    CObjManGroup* lines = m_doc.GetStreamlines();
    // Insert beside the current streamline, at its seed; then with the group current.
    m_view->SendMessage(WM_KEYDOWN, VK_INSERT, 1);
    ASSERT_EQ(lines->GetChildCount(), 2);
    EXPECT_EQ(m_doc.GetStreamlinePart().GetCurrentStreamline()->GetSeedPoint()[0], 0.5);
    m_doc.SetCurrentObject(lines);
    m_view->SendMessage(WM_KEYDOWN, VK_INSERT, 1);
    EXPECT_EQ(lines->GetChildCount(), 3);
    // Nothing current: Insert is the command's (the main window's key), not the view's.
    m_doc.SetCurrentObject(nullptr);
    m_view->SendMessage(WM_KEYDOWN, VK_INSERT, 1);
    EXPECT_EQ(lines->GetChildCount(), 3);
    EXPECT_EQ(m_view->GetStreamlineObjects().size(), 3u);
    // Delete the current streamline, then every one of the group (which stays).
    m_doc.SetCurrentObject(lines->GetChild(0));
    m_view->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(lines->GetChildCount(), 2);
    m_doc.SetCurrentObject(lines);
    m_view->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(lines->GetChildCount(), 0);
    EXPECT_EQ(m_doc.GetStreamlines(), lines);
    EXPECT_TRUE(m_view->GetStreamlineObjects().empty());
    // Undo puts back the group as it was (a new one).
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(m_doc.GetStreamlines()->GetChildCount(), 2);
}

TEST_F(CSceneStreamtraceTest, TheSeedCubeKeepsItsScreenSize)
{
    Open(FlowModel());
    Frame();
    const std::vector<std::uint32_t> empty = m_pixels;
    // A short trace against the outlet: the cube alone stands at the seed while animating.
    const TPoint3D seed{1.5, 1.5, 2.9};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false),
        nullptr);
    // No particles (a zero frequency): the cube alone.
    m_doc.GetStreamlinePart().GetStreamtraceSettings().m_particlesFrequency = 0.0;
    m_doc.GetStreamlinePart().GetStreamtraceSettings().m_solidColor = 0x0000FF;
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
    EXPECT_FALSE(m_view->GetCommandState(kStartAnimationCommand).enabled);
    const TPoint3D seed{0.05, 1.5, 1.5};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false),
        nullptr);
    m_view->RefreshStreamlines(true);
    EXPECT_TRUE(m_view->GetCommandState(kStartAnimationCommand).enabled);
    ASSERT_TRUE(m_view->RunCommand(kStartAnimationCommand));
    EXPECT_TRUE(m_view->IsAnimating());
    EXPECT_TRUE(m_view->GetStreamlineObjects()[0]->IsAnimating());
    EXPECT_TRUE(m_view->IsParticleTimerRunning());
    EXPECT_TRUE(m_view->GetCommandState(kStartAnimationCommand).checked);
    // A tick moves the particles on while they have not run out.
    m_view->OnTimer(CPlot3DViewScene::kParticleTimer);
    EXPECT_TRUE(m_view->IsAnimating());
    ASSERT_TRUE(m_view->RunCommand(kStartAnimationCommand));
    EXPECT_FALSE(m_view->IsAnimating());
    EXPECT_FALSE(m_view->IsParticleTimerRunning());
    // When every streamline's particles have run out the next tick stops the animation.
    ASSERT_TRUE(m_view->RunCommand(kStartAnimationCommand));
    m_view->GetStreamlineObjects()[0]->SetAnimating(false);
    m_view->OnTimer(CPlot3DViewScene::kParticleTimer);
    EXPECT_FALSE(m_view->IsAnimating());
    EXPECT_FALSE(m_view->IsParticleTimerRunning());
}

TEST_F(CSceneStreamtraceTest, ParticleFilmFramesMoveTheParticlesAFrameApartFromTheirStart)
{
    Open(FlowModel());
    const TPoint3D seed{0.05, 1.5, 1.5};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false),
        nullptr);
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
            ASSERT_TRUE(m_view->RunCommand(kStartAnimationCommand));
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

TEST_F(CSceneStreamtraceTest, ParticleFilmIsReadByAnotherPlayerAsTheParticlesMoving)
{
    Open(FlowModel());
    const TPoint3D seed{0.05, 1.5, 1.5};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false),
        nullptr);
    // A view whose films go to the test's folder: one second at 5 frames a second.
    const std::string film = (m_folder.Path() / "particles.avi").string();
    AviExportSettings avi;
    std::vector<int> modes;
    CPlot3DViewScene::TEnvironment environment;
    environment.settings = &m_settings;
    environment.palettes = &m_palettes;
    environment.avi = &avi;
    environment.chooseFilm = [&](int mode, TAviFilmChoices& choices)
    {
        modes.push_back(mode);
        choices.path = film.c_str();
        choices.duration = 1.0;
        choices.frameRate = 5.0;
        choices.compression.kind = TAviCompression::Kind::FullFrames;
        return true;
    };
    m_view = std::make_unique<CPlot3DViewScene>(m_doc, environment);
    ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1000));
    LookDown();
    m_view->RefreshStreamlines(true);
    ASSERT_EQ(m_view->GetStreamlineObjects().size(), 1u);
    ASSERT_FALSE(m_view->IsAnimating());
    ASSERT_TRUE(m_view->GetCommandState(kAviParticlesCommand).enabled);
    ASSERT_TRUE(m_view->RunCommand(kAviParticlesCommand));
    EXPECT_EQ(modes, std::vector<int>{IAnimationFrameCreator::kParticles});
    // The screen's animation stays off; the rate chosen is the settings' now.
    EXPECT_FALSE(m_view->IsAnimating());
    EXPECT_FALSE(m_view->IsFrozen());
    EXPECT_EQ(avi.particleFps, 5.0);
    const TAviProbe probe = ProbeAvi(film);
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.codec, "rawvideo");
    EXPECT_EQ(probe.height, kHeight);
    EXPECT_GE(probe.width, kWidth);
    EXPECT_EQ(probe.rate, "5/1");
    // 1 s x 5 + 1 pictures and max(1, 2 x 5) + 1 closing frames.
    EXPECT_EQ(probe.frames, 6 + 11);
    const auto frames = DecodeAvi(film, probe.width, kHeight);
    ASSERT_EQ(frames.size(), 17u);
    // The particles move from picture to picture; the closing frames stand still.
    for (int k = 1; k < 6; ++k)
        EXPECT_NE(frames[k - 1], frames[k]) << k;
    EXPECT_EQ(frames[6], frames[16]);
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

TEST(SceneStreamtraceGeometry, ParticlesOfRibbonsAndRods)
{
    // A straight line of ten units, distance and chord alike.
    std::vector<TStreamtracePoint> line;
    for (int i = 0; i <= 10; ++i)
        line.push_back(Point(i, 0, 0, i, i));
    std::vector<const TStreamtracePoint*> points;
    for (const TStreamtracePoint& p : line)
        points.push_back(&p);
    const double half = 0.5;
    const double interval = 2.0;
    const double length = 10.0;
    struct TCase
    {
        const char* name;
        bool unlimited;
        int limit;
        double interval;
        // After this many steps of one unit (phase and advance alike):
        int steps;
        int emitted;
        std::size_t alive;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {"three at most", false, 3, interval, 7, 3, 3},
        // The oldest have left the line; the newest stays although its tail passed the end.
        {"three, all past the end", false, 3, interval, 20, 3, 1},
        {"unlimited keep coming", true, 0, interval, 7, 4, 4},
        {"unlimited, the old retired", true, 0, interval, 16, 8, 5},
        {"no interval", true, 0, 0.0, 5, 0, 0},
        {"interval not a number", false, 3, nan, 5, 0, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::list<CSceneStreamtrace::TParticle> particles;
        int emitted = 0;
        double phase = 0.0;
        for (int step = 0; step < c.steps; ++step)
        {
            phase += 1.0;
            CSceneStreamtrace::MoveParticles(points, particles, emitted, phase, 1.0, half,
                                             c.interval, length, c.unlimited, c.limit);
        }
        EXPECT_EQ(emitted, c.emitted);
        EXPECT_EQ(particles.size(), c.alive);
        // Newest first, an interval apart; the tail half a particle behind the head, or at
        // the seed while the head is still within that of it.
        const CSceneStreamtrace::TParticle* newer = nullptr;
        for (const CSceneStreamtrace::TParticle& p : particles)
        {
            if (newer)
            {
                EXPECT_DOUBLE_EQ(p.headDistance - newer->headDistance, interval);
            }
            EXPECT_DOUBLE_EQ(p.tailDistance, p.headDistance > half ? p.headDistance - half : 0.0);
            newer = &p;
        }
    }
}

} // namespace
} // namespace scene3d_test
