// The sections of the 3-D view over plot files of our own: the colour surface's subdivision,
// the palette gradient and the end colours in pixels, translucent sections crossing, the
// scalar rectangles between the planes, picking the plane, the vector arrows' raster and the
// information area's outline.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "tests/common/gl/GLFeedback.h"

#include "viewer/views/scene3d/CSceneSection.h"

#include "viewer/treenodes/CObjManSection.h"

#include "viewer/settings/CSectionViewSettings.h"

#include "viewer/fields/CPlotSection.h"

#include "platform/image/TDibImage.h"

#include <GL/gl.h>

#include <algorithm>
#include <functional>

using namespace scene3d_test;

namespace
{
constexpr int kMiddleX = kWidth / 2;
constexpr int kMiddleY = kHeight / 2;
/// Looking down -z at zoom 1, the 3 x 3 x 3 domain spans 150 pixels either side of the centre.
constexpr int kHalfDomain = 150;

/// A 3 x 3 x 3 domain of unit cells with T at node (i, j, k) from `value`, and with `vector` a
/// vector V of uniform components.
TPlotFileModel FieldModel(const std::function<float(int, int, int)>& value,
                          const float* vector = nullptr)
{
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    std::vector<float>& t = model.steps[0].fields[0].blocks[0].values;
    std::size_t n = 0;
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                t[n++] = value(i, j, k);
    if (vector)
    {
        const char* names[3] = {"V_x", "V_y", "V_z"};
        for (int c = 0; c < 3; ++c)
        {
            model.variables.push_back({names[c], "", 7, 0, 3, {0, 0, 0}});
            model.steps[0].fields.push_back({c + 2, {{1, std::vector<float>(64, vector[c])}}});
        }
        model.variables.push_back({"V", "", 3, 1, 3, {2, 3, 4}});
    }
    return model;
}

struct TSurfaceCase
{
    const char* name;
    TSurfaceCell cell;
    std::size_t fans;
};
} // namespace

TEST(SceneSectionSurface, CellsSubdivideOnlyWhereTheirDiagonalsDisagreeInsideTheRange)
{
    const TSurfaceCase cases[] = {
        {"all below the range", {0, 0, 1, 1, {-3, -2, -1, -0.5}}, 1},
        {"all above the range", {0, 0, 1, 1, {1.5, 2, 3, 9}}, 1},
        // Linear across the cell: equal diagonal means, however wide the values.
        {"linear over the whole range", {0, 0, 1, 1, {0, 1, 0, 1}}, 1},
        {"uniform inside", {0, 0, 1, 1, {0.5, 0.5, 0.5, 0.5}}, 1},
        {"diagonals within 0.01", {0, 0, 1, 1, {0.5, 0.5, 0.5, 0.51}}, 1},
        // A saddle's diagonals differ by half as much with every halving: 2^-7 < 0.01.
        {"saddle", {0, 0, 1, 1, {0, 1, 1, 0}}, 128},
    };
    for (const TSurfaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<TSurfaceFan> fans;
        SubdivideSurfaceCell(c.cell, fans);
        ASSERT_EQ(fans.size(), c.fans);
        if (c.fans == 1)
        {
            EXPECT_EQ(fans[0].rect[2], c.cell.u1);
            EXPECT_DOUBLE_EQ(fans[0].centre, BilinearAt(c.cell, 0.5, 0.5));
        }
    }
}

TEST(SceneSectionSurface, HalvesFollowTheLongerSideAndCarryBilinearCorners)
{
    // One corner high: the first halving goes across the longer u side of a 4 x 1 cell.
    const TSurfaceCell wide{0, 0, 4, 1, {0, 0, 0, 1}};
    std::vector<TSurfaceFan> fans;
    SubdivideSurfaceCell(wide, fans);
    ASSERT_GT(fans.size(), 1u);
    double covered = 0;
    for (const TSurfaceFan& fan : fans)
    {
        covered += (fan.rect[2] - fan.rect[0]) * (fan.rect[3] - fan.rect[1]);
        // Every corner and centre lies on the undivided cell's bilinear surface.
        EXPECT_NEAR(fan.t[0], BilinearAt(wide, fan.rect[0], fan.rect[1]), 1e-12);
        EXPECT_NEAR(fan.t[3], BilinearAt(wide, fan.rect[2], fan.rect[3]), 1e-12);
        EXPECT_NEAR(
            fan.centre,
            BilinearAt(wide, (fan.rect[0] + fan.rect[2]) / 2, (fan.rect[1] + fan.rect[3]) / 2),
            1e-12);
    }
    EXPECT_NEAR(covered, 4.0, 1e-12);
    // The first cut halves u: no fan spans both halves of it.
    for (const TSurfaceFan& fan : fans)
        EXPECT_TRUE(fan.rect[2] <= 2 || fan.rect[0] >= 2);
    // A square cell ties: v is halved first.
    const TSurfaceCell square{0, 0, 1, 1, {0, 0, 0, 1}};
    fans.clear();
    SubdivideSurfaceCell(square, fans);
    for (const TSurfaceFan& fan : fans)
        EXPECT_TRUE(fan.rect[3] <= 0.5 || fan.rect[1] >= 0.5);
    // A cell without width weighs its two sides equally.
    const TSurfaceCell flat{1, 0, 1, 1, {0, 1, 0, 1}};
    EXPECT_DOUBLE_EQ(BilinearAt(flat, 7, 0), 0.5);
}

class CSceneSectionTest : public CScene3DTest
{
protected:
    /// Opens the model without the section the document makes on opening.
    void OpenAlone(const TPlotFileModel& model)
    {
        ASSERT_NO_FATAL_FAILURE(Open(model));
        m_doc.GetSectionPart().DeleteAllSections(m_doc.GetSections());
        ASSERT_TRUE(m_view->GetSectionObjects().empty());
    }
    /// A section of our own on the plane, made current; its scene object (valid until the
    /// sections change again).
    CSceneSection* AddSection(int normal, double position)
    {
        CPlotSection* section =
            m_doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr);
        EXPECT_NE(section, nullptr);
        if (!section)
            return nullptr;
        m_doc.GetSectionPart().SetSectionPlane(normal, position, section);
        return ObjectOf(section);
    }
    /// The scene object of a section: adding or deleting sections makes them anew.
    CSceneSection* ObjectOf(const CPlotSection* section) const
    {
        for (const auto& object : m_view->GetSectionObjects())
            if (object->GetSection() == section)
                return object.get();
        ADD_FAILURE() << "no scene object for the section";
        return nullptr;
    }
};

TEST_F(CSceneSectionTest, SurfaceShowsThePaletteGradientAlongU)
{
    // T = 300 + 100 x / 3 on the plane z = 1.5; looking down onto it, opaque.
    m_settings.m_sectionOpacity = 255;
    ASSERT_NO_FATAL_FAILURE(
        OpenAlone(FieldModel([](int i, int, int) { return 300.0f + 100.0f * i / 3.0f; })));
    CSceneSection* section = AddSection(0, 1.5);
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->IsCurrent());
    EXPECT_EQ(m_view->GetCurrentSectionObject(), section);
    ASSERT_EQ(m_view->GetScalarRects().size(), 1u);
    EXPECT_TRUE(m_view->GetScalarRects()[0]->IsWholeSection());
    Frame();
    int checked = 0;
    for (int x = kMiddleX - kHalfDomain + 4; x <= kMiddleX + kHalfDomain - 4; x += 7)
    {
        SCOPED_TRACE(x);
        const double sceneX = (x + 0.5 - kMiddleX) / kHalfDomain;
        const double t = 300 + 100 * (sceneX + 1) / 2;
        EXPECT_NEAR(NearestPaletteIndex(Pixel(x, kMiddleY + 40)), PaletteIndex(t, 300, 400), 3);
        ++checked;
    }
    EXPECT_GT(checked, 30);
    // Along v nothing changes.
    EXPECT_EQ(Pixel(kMiddleX + 60, kMiddleY - 100), Pixel(kMiddleX + 60, kMiddleY + 100));
}

TEST_F(CSceneSectionTest, ValuesBeyondTheRangeTakeTheEndColours)
{
    m_settings.m_sectionOpacity = 255;
    ASSERT_NO_FATAL_FAILURE(
        OpenAlone(FieldModel([](int i, int j, int) { return 300.0f + 10.0f * i + 5.0f * j; })));
    ASSERT_TRUE(AddSection(0, 1.5));
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    ASSERT_TRUE(t);
    struct TCase
    {
        const char* name;
        double low, high;
        int index;
    };
    const TCase cases[] = {
        {"range above every value", 500, 600, 0},
        {"range below every value", 100, 200, 255},
    };
    m_doc.GetVariablePart().SetVariableDomainRange(t, 100, 600);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_doc.GetVariablePart().SetVariablePaletteRange(t, c.low, c.high);
        ASSERT_EQ(t->m_paletteMin, c.low);
        Frame();
        for (const int x : {kMiddleX - 120, kMiddleX, kMiddleX + 120})
            EXPECT_EQ(NearestPaletteIndex(Pixel(x, kMiddleY + 50)), c.index) << x;
    }
}

TEST_F(CSceneSectionTest, CrossingTranslucentSectionsShowEachOtherThrough)
{
    // A uniform T in the middle of the palette; two planes through the domain's centre, one
    // normal to z and one normal to x, turned 45 degrees about y so that each lies in front of
    // the other on one side of the picture.
    m_settings.m_sectionOpacity = 128;
    ASSERT_NO_FATAL_FAILURE(OpenAlone(FieldModel([](int, int, int) { return 350.0f; })));
    ASSERT_TRUE(AddSection(0, 1.5));
    const CPlotSection* flatSection = m_doc.GetCurrentSection();
    ASSERT_TRUE(AddSection(2, 1.5));
    CSceneSection* flat = ObjectOf(flatSection);
    CSceneSection* upright = ObjectOf(m_doc.GetCurrentSection());
    ASSERT_TRUE(flat && upright);
    // Each is cut in two at the other's plane.
    ASSERT_EQ(m_view->GetScalarRects().size(), 4u);
    for (const auto& rect : m_view->GetScalarRects())
        EXPECT_FALSE(rect->IsWholeSection());
    const double axis[3] = {0, 1, 0};
    m_view->RotateBy(axis, 3.14159265358979 / 4);
    const auto picture = [&](bool flatShown, bool uprightShown)
    {
        constexpr std::uint32_t hidden = CObjManNode::kHidden;
        flat->GetNode()->ModifyFlags(flatShown ? hidden : 0u, flatShown ? 0u : hidden);
        upright->GetNode()->ModifyFlags(uprightShown ? hidden : 0u, uprightShown ? 0u : hidden);
        Frame();
        return m_pixels;
    };
    const std::vector<std::uint32_t> both = picture(true, true);
    const std::vector<std::uint32_t> flatOnly = picture(true, false);
    const std::vector<std::uint32_t> uprightOnly = picture(false, true);
    // Where the two overlap each shows through the other: the picture differs from both
    // single ones, on the left as on the right of the line where they cross.
    int left = 0, right = 0;
    for (int y = 20; y < kHeight - 20; y += 3)
        for (int x = 0; x < kWidth; x += 3)
        {
            const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
            if (both[i] != flatOnly[i] && both[i] != uprightOnly[i])
                (x < kMiddleX ? left : right) += 1;
        }
    EXPECT_GT(left, 300);
    EXPECT_GT(right, 300);
    // A plane alone is blended once: its halves do not cover each other twice.
    const COLORREF background = m_settings.m_backgroundColor;
    const COLORREF colour = PaletteColour(350);
    int once = 0, total = 0;
    for (int y = 30; y < kHeight - 30; y += 5)
        for (int x = 10; x < kWidth - 10; x += 5)
        {
            const COLORREF pixel = flatOnly[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF;
            if (pixel == background)
                continue;
            ++total;
            const auto blend = [](int a, int b) { return (a * 128 + b * 127) / 255; };
            const COLORREF expected = RGB(blend(GetRValue(colour), GetRValue(background)),
                                          blend(GetGValue(colour), GetGValue(background)),
                                          blend(GetBValue(colour), GetBValue(background)));
            once += ColourDistance(pixel, expected) <= 12;
        }
    EXPECT_GT(total, 100);
    EXPECT_GT(once, total * 9 / 10);
}

TEST_F(CSceneSectionTest, ScalarRectanglesCutAtTheOtherPlanesOnly)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlone(FieldModel([](int, int, int) { return 350.0f; })));
    struct TCase
    {
        const char* name;
        std::vector<std::pair<int, double>> planes;
        std::size_t rects;
    };
    const TCase cases[] = {
        // Parallel sections do not cut each other.
        {"two parallel", {{0, 1}, {0, 2}}, 2},
        {"crossing", {{0, 1.5}, {1, 1.5}}, 4},
        // A section on the domain's face adds no cut (equal coordinates merge).
        {"one on the face", {{0, 1.5}, {1, 0}}, 3},
        {"three axes", {{0, 1.5}, {1, 1.5}, {2, 1.5}}, 12},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_doc.GetSectionPart().DeleteAllSections(m_doc.GetSections());
        for (const auto& [normal, position] : c.planes)
            ASSERT_TRUE(AddSection(normal, position));
        EXPECT_EQ(m_view->GetSectionObjects().size(), c.planes.size());
        EXPECT_EQ(m_view->GetScalarRects().size(), c.rects);
    }
}

TEST_F(CSceneSectionTest, PickingInsideThePlanePicksTheSection)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlone(FieldModel([](int, int, int) { return 350.0f; })));
    CSceneSection* section = AddSection(0, 1.5);
    ASSERT_TRUE(section);
    m_doc.SetCurrentObject(nullptr);
    Frame();
    TScenePickResult result;
    for (const CPoint point : {CPoint(kMiddleX, kMiddleY), CPoint(kMiddleX - 140, kMiddleY + 140)})
    {
        ASSERT_TRUE(m_view->PickAt(point.x, point.y, result));
        EXPECT_EQ(result.object, section);
    }
    EXPECT_FALSE(m_view->PickAt(5, 5, result));
    // A click in select mode makes its node current, and the drag tool takes it.
    m_view->RunCommand(kMoveModeCommand);
    CHeadlessHost::MouseDown(*m_view, {kMiddleX, kMiddleY});
    CHeadlessHost::MouseUp(*m_view, {kMiddleX, kMiddleY});
    EXPECT_EQ(m_doc.GetCurrentObject(), section->GetNode());
    EXPECT_EQ(m_view->GetSectionTool().GetSection(), section);
    // A double click on it asks the main window for the section bar.
    m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(kMiddleX, kMiddleY));
    EXPECT_EQ(m_mainCommands, std::vector<UINT>{33168});
    // A hidden section neither draws nor picks.
    section->GetNode()->ModifyFlags(0, CObjManNode::kHidden);
    EXPECT_FALSE(m_view->PickAt(kMiddleX, kMiddleY, result));
}

TEST_F(CSceneSectionTest, DragMovesTheObjectAndTheDocumentFollowsAtTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlone(FieldModel([](int, int, int) { return 350.0f; })));
    CSceneSection* section = AddSection(0, 1.5);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetNormalAxis(), 2);
    EXPECT_NEAR(section->GetScenePosition(), 0, 1e-12);
    // Beyond the box the object stops on its face; the document's plane stays meanwhile.
    section->SetPosition(5);
    EXPECT_EQ(section->GetScenePosition(), 1);
    EXPECT_NEAR(section->GetModelPosition(), 3, 1e-12);
    EXPECT_EQ(section->GetSection()->GetPosition(), 1.5);
    EXPECT_NE(m_view->GetStatusTexts().panes[0].Find("3"), -1);
    const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    section->SetPosition(0.5);
    section->CommitPosition(0);
    // The document takes the plane and the object follows it.
    ASSERT_TRUE(m_view->GetCurrentSectionObject());
    EXPECT_NEAR(m_view->GetCurrentSectionObject()->GetSection()->GetPosition(), 2.25, 1e-9);
    EXPECT_NEAR(m_view->GetCurrentSectionObject()->GetScenePosition(), 0.5, 1e-9);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
    // Committing an object that did not move records nothing.
    m_view->GetCurrentSectionObject()->CommitPosition(0.5);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps + 1);
}

TEST_F(CSceneSectionTest, VectorArrowsStandOnTheRasterOfTheSettingsCounts)
{
    const float vector[3] = {2, 0, 0};
    ASSERT_NO_FATAL_FAILURE(OpenAlone(FieldModel([](int, int, int) { return 350.0f; }, vector)));
    CSectionViewSettings sectionSettings;
    CPlot3DViewScene::TEnvironment environment;
    environment.settings = &m_settings;
    environment.palettes = &m_palettes;
    environment.sectionSettings = &sectionSettings;
    m_view = std::make_unique<CPlot3DViewScene>(m_doc, environment);
    ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1000));
    CSceneSection* section = AddSection(0, 1.5);
    ASSERT_TRUE(section);
    ASSERT_TRUE(section->GetSection()->GetVectorVariable());
    struct TCase
    {
        int alongX, alongY;
        std::vector<double> xs, ys;
    };
    const TCase cases[] = {
        {3, 2, {-1, 0, 1}, {-1, 1}},
        // One arrow along an axis stands in the middle; nothing divides by zero.
        {1, 1, {0}, {0}},
        {1, 3, {0}, {-1, 0, 1}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.alongX << " x " << c.alongY);
        sectionSettings.m_vectorsAlongX = c.alongX;
        sectionSettings.m_vectorsAlongY = c.alongY;
        ASSERT_TRUE(m_view->GetDrawable().MakeCurrent());
        section->BuildVectorList();
        const auto prims = GLRecordFeedback(
            [&] { glCallList(static_cast<GLuint>(section->GetLists().first + 12)); });
        std::vector<std::pair<double, double>> starts;
        std::vector<double> lengths;
        for (const TFbPrimitive& p : prims)
            if (p.kind == TFbPrimitive::Line)
            {
                starts.emplace_back(p.vertices[0].pos[0], p.vertices[0].pos[1]);
                lengths.push_back(p.vertices[1].pos[0] - p.vertices[0].pos[0]);
                // Along +x, the field's direction.
                EXPECT_GT(p.vertices[1].pos[0], p.vertices[0].pos[0]);
                EXPECT_NEAR(p.vertices[1].pos[1], p.vertices[0].pos[1], 1e-4);
            }
        // The fastest arrow (here every one) is a thirtieth of the section's width long at
        // Vector Size 1, whatever the speed (2 m/s would be 2 m, beyond the 3 m domain); the
        // range of a uniform speed is widened by a hundredth.
        if (c.xs.size() > 1)
        {
            const double modelToScreen = (c.xs[1] - c.xs[0]) / (3.0 / (c.alongX - 1));
            const double fastest = modelToScreen * 3.0 / 30 * sectionSettings.m_vectorSize;
            for (const double length : lengths)
                EXPECT_NEAR(length, fastest / 1.01, 1e-4);
        }
        ASSERT_EQ(starts.size(), c.xs.size() * c.ys.size());
        std::size_t n = 0;
        for (const double y : c.ys)
            for (const double x : c.xs)
            {
                EXPECT_NEAR(starts[n].first, x, 1e-4) << n;
                EXPECT_NEAR(starts[n].second, y, 1e-4) << n;
                ++n;
            }
    }
}

TEST_F(CSceneSectionTest, InformationAreaOutlineFollowsTheArea)
{
    ASSERT_NO_FATAL_FAILURE(OpenAlone(FieldModel([](int, int, int) { return 350.0f; })));
    CSceneSection* section = AddSection(1, 1.5); // normal y: u = x, v = z
    ASSERT_TRUE(section);
    const auto outline = [&]
    {
        EXPECT_TRUE(m_view->GetDrawable().MakeCurrent());
        return GLRecordFeedback(
            [&] { glCallList(static_cast<GLuint>(section->GetLists().first + 14)); });
    };
    EXPECT_TRUE(outline().empty());
    const double a[2] = {0, 1.5}, b[2] = {1.5, 3};
    section->GetSection()->SetInfoArea(a, b, false);
    section->GetSection()->ShowInfoArea(true);
    section->Update();
    const auto lines = outline();
    // Two loops of four sides, just off the plane on either side.
    ASSERT_EQ(lines.size(), 8u);
    double minX = 9, maxX = -9, minY = 9, maxY = -9;
    int below = 0;
    for (const TFbPrimitive& p : lines)
        for (const TFbVertex& v : p.vertices)
        {
            minX = std::min(minX, v.pos[0]);
            maxX = std::max(maxX, v.pos[0]);
            minY = std::min(minY, v.pos[1]);
            maxY = std::max(maxY, v.pos[1]);
            EXPECT_NEAR(std::abs(v.pos[2]), 0.005, 1e-4);
            below += v.pos[2] < 0;
        }
    EXPECT_EQ(below, 8);
    EXPECT_NEAR(minX, -1, 1e-4);
    EXPECT_NEAR(maxX, 0, 1e-4);
    EXPECT_NEAR(minY, 0, 1e-4);
    EXPECT_NEAR(maxY, 1, 1e-4);
}

TEST_F(CSceneSectionTest, OffScreenPictureOfCrossingTranslucentSectionsEqualsTheScreen)
{
    // The cut halves of crossing sections are masked with the stencil: a picture rendered
    // off-screen needs one as the window has it, or the masks come out black.
    m_settings.m_sectionOpacity = 128;
    ASSERT_NO_FATAL_FAILURE(OpenAlone(FieldModel(
        [](int i, int, int k)
        { return 300.0f + 30.0f * static_cast<float>(i) + 3.0f * static_cast<float>(k); })));
    ASSERT_TRUE(AddSection(0, 1.5));
    ASSERT_TRUE(AddSection(2, 1.5));
    ASSERT_EQ(m_view->GetScalarRects().size(), 4u);
    const double axis[3] = {0, 1, 0};
    m_view->RotateBy(axis, 3.14159265358979 / 4);
    Frame();
    TDibImage image;
    image.Allocate(kWidth, kHeight);
    ASSERT_TRUE(m_view->GetPictures().RenderToImageFbo(image, 1.0));
    int compared = 0, far = 0, coloured = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const std::uint8_t* p = image.PixelFromTop(x, y);
            const COLORREF screen = Pixel(x, y);
            const int d = std::abs(p[2] - GetRValue(screen)) + std::abs(p[1] - GetGValue(screen)) +
                          std::abs(p[0] - GetBValue(screen));
            ++compared;
            far += d > 6;
            coloured += screen != static_cast<COLORREF>(m_settings.m_backgroundColor);
        }
    EXPECT_GT(coloured, compared / 10);
    EXPECT_LT(far, compared / 500) << far << " of " << compared << " pixels differ";
    // The window's own projection is back: the next frame is the same as before.
    const std::vector<std::uint32_t> before = m_pixels;
    Frame();
    EXPECT_EQ(m_pixels, before);
}

TEST_F(CSceneSectionTest, ClippingSectionsCutTheComponentsAwayOnTheirSide)
{
    // Looking down -z onto the block (the middle unit cell, 50 pixels either side of the
    // centre) through planes normal to x, which are seen edge on and cover nothing.
    ASSERT_NO_FATAL_FAILURE(OpenAlone(BlockModel()));
    const COLORREF background = m_settings.m_backgroundColor;
    constexpr int kLeft = kMiddleX - 40;
    constexpr int kRight = kMiddleX + 40;
    Frame();
    ASSERT_NE(Pixel(kLeft, kMiddleY), background);
    ASSERT_NE(Pixel(kRight, kMiddleY), background);
    struct TPlane
    {
        double position;
        bool clip;
        int side;
    };
    struct TCase
    {
        const char* name;
        std::vector<TPlane> planes;
        bool leftShown, rightShown;
    };
    const TCase cases[] = {
        {"through the block, not clipping", {{1.5, false, 0}}, true, true},
        {"side 0 cuts away what lies above", {{1.5, true, 0}}, true, false},
        {"side 1 cuts away what lies below", {{1.5, true, 1}}, false, true},
        {"two facing planes keep the slab between them",
         {{1.25, true, 1}, {1.75, true, 0}},
         false,
         false},
        {"a plane beside the block cuts nothing of it", {{2.5, true, 0}}, true, true},
        // Three planes of one orientation are the most taken: the fourth is left out.
        {"a fourth plane of one orientation is left out",
         {{2.9, true, 0}, {2.8, true, 0}, {2.7, true, 0}, {1.5, true, 0}},
         true,
         true},
        {"a non-clipping section does not use up a plane",
         {{2.9, true, 0}, {2.8, false, 0}, {2.7, true, 0}, {1.5, true, 0}},
         true,
         false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_doc.GetSectionPart().DeleteAllSections(m_doc.GetSections());
        for (const TPlane& plane : c.planes)
        {
            CSceneSection* object = AddSection(2, plane.position);
            ASSERT_TRUE(object);
            CPlotSection* section = object->GetSection();
            section->SetClip(plane.clip);
            section->SetClipSide(plane.side);
        }
        m_doc.NotifyViews(nullptr, 0);
        Frame();
        EXPECT_EQ(Pixel(kLeft, kMiddleY) != background, c.leftShown);
        EXPECT_EQ(Pixel(kRight, kMiddleY) != background, c.rightShown);
        // The planes end with the components: nothing stays enabled for what follows.
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(glIsEnabled(static_cast<GLenum>(GL_CLIP_PLANE0 + i))) << i;
    }
    // Hiding the clipping section keeps its cut: the Clip box alone decides.
    m_doc.GetSectionPart().DeleteAllSections(m_doc.GetSections());
    CSceneSection* object = AddSection(2, 1.5);
    ASSERT_TRUE(object);
    object->GetSection()->SetClip(true);
    object->GetNode()->ModifyFlags(0, CObjManNode::kHidden);
    Frame();
    EXPECT_NE(Pixel(kLeft, kMiddleY), background);
    EXPECT_EQ(Pixel(kRight, kMiddleY), background);
}
