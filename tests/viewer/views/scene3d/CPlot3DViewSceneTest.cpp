// The 3-D results view over plot files of our own: the scene matrix, fan groups, what each
// hint rebuilds, the appearance modes in pixels, the overheated look, hidden and highlighted
// nodes, labels, the fog, picking and the commands.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "tests/common/textures/TexturesTestSupport.h"
#include "tests/viewer/document/ComponentTreeBlock.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"

#include "viewer/fields/CPlotSection.h"

#include "common/textures/CTexturesLib.h"

#include "model/looks/CVisualPropsFaced.h"

#include "platform/gl/CGLOutlineFont.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/FrameworkCommandIds.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <initializer_list>

using namespace scene3d_test;
using plotfile_test::TreeBlock;

namespace
{

/// The block's screen rectangle looking down -z at zoom 1 on 400 x 300, orthogonal: the scene
/// x range [-1/3, 1/3] is 0.75 x 200 / 3 = 50 pixels either side of the centre column, y 50
/// pixels either side of the centre row.
constexpr int kCentreX = kWidth / 2;
constexpr int kCentreY = kHeight / 2;
constexpr int kHalfBlock = 50;
} // namespace

// The expected boxes come from one scale for all three axes: the longest side of the domain
// becomes 2 units long and the box is centred on the origin. In the second case y is 4 long, so
// the scale is 2 / 4 = 0.5; x, 2 long, lands on -0.5 to 0.5 and z, 1 long, on -0.25 to 0.25.
TEST_F(CScene3DTest, SceneMatrixMapsDomainsOntoTheUnitCube)
{
    struct TCase
    {
        const char* name;
        std::vector<float> x, y, z;
        double expected[6];
    };
    const TCase cases[] = {
        {"cube", Lines(0, 2, 2), Lines(0, 2, 2), Lines(0, 2, 2), {-1, -1, -1, 1, 1, 1}},
        {"long in y",
         Lines(-1, 1, 2),
         Lines(10, 14, 2),
         Lines(0, 1, 1),
         {-0.5, -1, -0.25, 0.5, 1, 0.25}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The view of the previous case goes before the next model is opened, so the checks below
        // see a view made for this model.
        m_view.reset();
        ASSERT_NO_FATAL_FAILURE(Open(GridModel(c.x, c.y, c.z)));
        ASSERT_TRUE(m_view->HasScene());
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(m_view->GetSceneBox()[k], c.expected[k], 1e-6) << k;
        // The inverse takes the scene box back onto the domain.
        const auto& domain = m_doc.GetDomainBox();
        double back[3];
        // The scene box stores its lower corner in the first three values and its upper corner in
        // the last three, so + 3 passes the upper corner, which has to come back as domain[1].
        m_view->GetInverseSceneMatrix().TransformPoint(m_view->GetSceneBox() + 3, back);
        EXPECT_NEAR(back[0], domain[1].x, 1e-5);
        EXPECT_NEAR(back[1], domain[1].y, 1e-5);
        EXPECT_NEAR(back[2], domain[1].z, 1e-5);
    }
    // A flat domain (no plot file holds one) keeps its plane at the centre.
    const double flat[6] = {0, 0, 5, 4, 2, 5};
    TMatrix4x4 scene, inverse;
    MakeSceneMatrices(flat, scene, inverse);
    double lo[3], hi[3], back[3];
    scene.TransformPoint(flat, lo);
    scene.TransformPoint(flat + 3, hi);
    // The longest side is 4, which makes the scale 0.5: x from 0 to 4 becomes -1 to 1, y from 0 to
    // 2 becomes -0.5 to 0.5, and z, 5 at both ends, becomes 0.
    const double expected[6] = {-1, -0.5, 0, 1, 0.5, 0};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(lo[k], expected[k], 1e-12) << k;
        EXPECT_NEAR(hi[k], expected[k + 3], 1e-12) << k;
    }
    inverse.TransformPoint(hi, back);
    EXPECT_NEAR(back[0], 4, 1e-12);
    // The plane's height has to survive the round trip: scene z 0 must give 5 again. A scale taken
    // from the zero depth itself would be infinite or undefined and lose it.
    EXPECT_NEAR(back[2], 5, 1e-12);
}

// Two fans become one scene object when they hang under the same tree node and both lie flat on
// the same grid plane. Each row after the first breaks one of these conditions, and the number of
// objects tells whether the merge took place.
TEST_F(CScene3DTest, FansOfOneNodeMergeOnlyWhenFlatOnOnePlane)
{
    struct TCase
    {
        const char* name;
        std::array<std::int32_t, 6> first, second;
        const char* secondLink;
        int fanObjects;
    };
    const TCase cases[] = {
        {"one node, one plane", {1, 2, 1, 2, 2, 2}, {2, 3, 2, 3, 2, 2}, "1", 1},
        {"one node, planes apart", {1, 2, 1, 2, 2, 2}, {2, 3, 2, 3, 3, 3}, "1", 2},
        {"one node, normals differ", {1, 2, 1, 2, 2, 2}, {2, 3, 2, 2, 2, 3}, "1", 2},
        {"one node, one not flat", {1, 2, 1, 2, 2, 2}, {2, 3, 2, 3, 2, 3}, "1", 2},
        {"two nodes, one plane", {1, 2, 1, 2, 2, 2}, {2, 3, 2, 3, 2, 2}, "2", 2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_view.reset();
        m_doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
        TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
        AddComponent(model, 4, "fan a", c.first, 0, 0, "1");
        AddComponent(model, 0, "block", {1, 2, 1, 2, 1, 2}, 0, 0, "3");
        // The block is added between the two fans, so the check that it comes first in the view
        // shows that the view's order is not simply the order of the file.
        AddComponent(model, 4, "fan b", c.second, 0, 0, c.secondLink);
        model.componentData = TreeBlock({{"Fans", 1}, {"Other fans", 2}, {"Block", 3}});
        ASSERT_NO_FATAL_FAILURE(Open(model));
        const auto& objects = m_view->GetComponents();
        ASSERT_EQ(static_cast<int>(objects.size()), 1 + c.fanObjects);
        // Every other component comes first; the fan objects follow it.
        EXPECT_EQ(objects[0]->GetPart()->GetName(), "block");
        if (c.fanObjects == 1)
        {
            // The merged object spans both members.
            const double* box = objects[1]->GetBox();
            EXPECT_NEAR(box[0], -1, 1e-9);
            EXPECT_NEAR(box[3], 1.0 / 3, 1e-9);
        }
    }
}

namespace
{
/// A view that records which rebuilds the hints ask for.
class CRecordingView : public CPlot3DViewScene
{
public:
    using CPlot3DViewScene::CPlot3DViewScene;
    std::vector<std::string> calls;

    void RebuildSectionObjects() override { Record("sections"); }
    void RemarkCurrentSection() override { Record("current mark"); }
    void UpdateSectionPlanes() override { Record("planes"); }
    void BuildStreamlineObjects() override { Record("streamlines"); }
    // The flag is part of what is recorded, because two hints reach this same method and differ
    // just in whether the lines are traced again.
    void RefreshStreamlines(bool retrace) override { Record(retrace ? "retrace" : "refresh"); }
    void UpdatePaletteTextures() override
    {
        Record("palette");
        CPlot3DViewScene::UpdatePaletteTextures();
    }
    void UpdateComponentColors() override
    {
        Record("colours");
        CPlot3DViewScene::UpdateComponentColors();
    }
    void RebuildComponentLooks() override
    {
        Record("looks");
        CPlot3DViewScene::RebuildComponentLooks();
    }

private:
    void Record(const char* what) { calls.emplace_back(what); }
};
} // namespace

// Whole call lists are compared, so a missing rebuild, an extra one or a changed order all fail.
// When a rebuild is added to the view or moved, the rows that run through it have to change too.
TEST_F(CScene3DTest, EachHintWordRebuildsWhatItNames)
{
    ASSERT_TRUE(m_doc.OpenDocumentFile(Write(BlockModel()).c_str()));
    CPlot3DViewScene::TEnvironment environment;
    environment.settings = &m_settings;
    environment.palettes = &m_palettes;
    auto view = std::make_unique<CRecordingView>(m_doc, environment);
    ASSERT_TRUE(view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1000));
    struct TCase
    {
        std::uint32_t hint;
        std::vector<std::string> calls;
    };
    // Hints are bit masks and can be combined. 0x9 is 0x8 with 0x1: the sections are rebuilt and
    // the current mark, which 0x1 alone asks for, is not done separately. 0x4080000 is 0x80000
    // with 0x4000000, which turns a refresh into a retrace. 0x100000 must rebuild nothing. The
    // reload row, 0x8000, has to stay last, since the check after the loop takes its expected
    // calls from the last row.
    const TCase cases[] = {
        {0x1, {"current mark"}},
        {0x9, {"sections"}},
        {0x2, {"planes"}},
        {0x20000, {"sections", "streamlines", "palette", "colours", "colours"}},
        {0x40000, {"streamlines"}},
        {0x80000, {"refresh"}},
        {0x4080000, {"retrace"}},
        {0x200, {"palette", "colours"}},
        {0x100, {"colours"}},
        {0x2000000, {"looks"}},
        {0x100000, {}},
        {0x8000, {"sections", "streamlines", "palette", "colours", "colours"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.hint);
        // Creating the view and the previous row leave calls behind; the list is emptied so that
        // it holds those of this hint alone.
        view->calls.clear();
        view->OnUpdate(nullptr, c.hint);
        EXPECT_EQ(view->calls, c.calls);
    }
    // A reload resets the camera and builds every object anew: the rebuilds the reload row of
    // the table records. (Comparing the new object's address with the old one's says nothing:
    // the allocator may hand the freed place out again.)
    view->SetZoom(3);
    // Emptied after the zoom is set, so nothing that SetZoom may have caused counts as part of the
    // reload.
    view->calls.clear();
    view->OnUpdate(nullptr, 0x8000);
    // 0.8 is the zoom after a reset; had the camera been kept, the 3 set above would still be
    // there.
    EXPECT_EQ(view->GetZoom(), 0.8);
    ASSERT_EQ(view->GetComponents().size(), 1u);
    EXPECT_EQ(view->calls, cases[std::size(cases) - 1].calls);
    view.reset();
}

// The same block is drawn once per appearance, and sampled pixels are matched to the nearest of
// five colours that could plausibly show there. Matching to a candidate tolerates small
// differences from drawing, yet still tells a wrong mode from the right one.
TEST_F(CScene3DTest, EachAppearanceColoursTheBlockItsWay)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel(390, 310)));
    const COLORREF background = m_settings.m_backgroundColor;
    const COLORREF typeColour = GetSceneTypeColor(CPlotComponent::kSolidBlock);
    const COLORREF topValue = PaletteColour(310);
    const COLORREF maximum = PaletteColour(390);
    // The nearest-colour match means something only if the two palette colours differ clearly.
    // Were 310 and 390 to give almost the same colour, the value and maximum modes could not be
    // told apart.
    ASSERT_GT(ColourDistance(topValue, maximum), 0.05);
    const COLORREF ownColour = RGB(40, 90, 200);
    auto* look = new CVisualProps;
    look->SetColor(ownColour);
    NodeOf(0)->SetVisualProps(look);
    const std::vector<COLORREF> candidates = {background, typeColour, topValue, maximum, ownColour};
    struct TCase
    {
        int appearance;
        COLORREF expected;
    };
    // In wireframe the samples inside the block see through it to the background. The variable
    // colour shows the top face's own value, 310, while the maximum mode paints the same face for
    // 390, the block's highest value.
    const TCase cases[] = {
        {CObjManNode::kWireframe, background},      {CObjManNode::kTypeColour, typeColour},
        {CObjManNode::kOwnColour, ownColour},       {CObjManNode::kVariableColour, topValue},
        {CObjManNode::kVariableMaxColour, maximum},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.appearance);
        ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(0), c.appearance));
        Frame();
        // All three offsets stay well inside the 50 pixels either side of the centre, so no sample
        // touches an edge line.
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-20, -20}, {20, 15}})
            EXPECT_EQ(candidates[static_cast<std::size_t>(
                          Nearest(Pixel(kCentreX + dx, kCentreY + dy), candidates))],
                      c.expected)
                << std::hex << Pixel(kCentreX + dx, kCentreY + dy);
    }
    // The wireframe's edges are in the type colour.
    ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(0), CObjManNode::kWireframe));
    Frame();
    bool edge = false;
    // The block's left edge falls on column 200 - 50 = 150. Columns 147 to 153 are searched,
    // because rounding in the line drawing may shift the edge by a pixel or so.
    for (int x = kCentreX - kHalfBlock - 3; x <= kCentreX - kHalfBlock + 3; ++x)
        edge = edge || ColourDistance(Pixel(x, kCentreY), typeColour) < 0.02;
    EXPECT_TRUE(edge);
}

TEST_F(CScene3DTest, OwnLooksPaintTheBlockInTheirColoursAndFaces)
{
    // Three blocks side by side in one list: a plain red look, a look whose top and bottom
    // faces differ, and one in its type colour between them, seen from above and from below.
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    AddComponent(model, 0, "red", {1, 2, 2, 3, 2, 3});
    AddComponent(model, 0, "type", {2, 3, 2, 3, 2, 3});
    AddComponent(model, 0, "faced", {3, 4, 2, 3, 2, 3});
    ASSERT_NO_FATAL_FAILURE(Open(model));
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF top = RGB(0, 0, 255);
    const COLORREF bottom = RGB(0, 255, 0);
    const COLORREF typeColour = GetSceneTypeColor(CPlotComponent::kSolidBlock);
    auto* plain = new CVisualProps;
    plain->SetColor(red);
    NodeOf(0)->SetVisualProps(plain);
    auto* faced = new CVisualPropsFaced;
    // The base colour is the red of the first block. If the face colours were ignored, the third
    // block would come out red, which neither viewing side expects.
    faced->SetColor(red);
    // Axis 2 is z; side 1 is its upper face, seen from above, and side 0 its lower one.
    faced->SetFaceColor(2, 1, top);
    faced->SetFaceColor(2, 0, bottom);
    NodeOf(2)->SetVisualProps(faced);
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(c), c == 1 ? CObjManNode::kTypeColour
                                                                : CObjManNode::kOwnColour));
    const std::vector<COLORREF> candidates = {m_settings.m_backgroundColor, typeColour, red, top,
                                              bottom};
    struct TCase
    {
        const char* side;
        double rotation[16];
        COLORREF facedColour;
    };
    const TCase cases[] = {
        {"above", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, top},
        {"below", {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, bottom},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.side);
        m_view->SetRotation(c.rotation);
        ASSERT_NO_FATAL_FAILURE(Frame());
        // The middle block is expected in its type colour from both sides. Between two blocks with
        // looks of their own, it would show a colour carried over from its neighbour in the list.
        const COLORREF expected[] = {red, typeColour, c.facedColour};
        for (int block = 0; block < 3; ++block)
            for (const int dy : {-20, 0, 20})
            {
                const COLORREF pixel = Pixel(kCentreX + 100 * (block - 1), kCentreY + dy);
                EXPECT_EQ(candidates[static_cast<std::size_t>(Nearest(pixel, candidates))],
                          expected[block])
                    << block << "," << dy << " " << std::hex << pixel;
            }
    }
}

TEST_F(CScene3DTest, TexturedOwnLookShowsItsTextureAndAMissingOneItsColour)
{
    // A 4 x 4 texture, red to within a few steps (the view uploads it when the scene is built).
    textures_test::CScratchFolder scratch;
    m_textures.SetTempFolder(scratch.Get().c_str());
    CTexturesLib* library = m_textures.NewLibrary();
    ASSERT_TRUE(library);
    CTexture* texture = library->ImportImage(
        library, textures_test::WritePicture(scratch, "red", 4, 4, 220).c_str());
    ASSERT_TRUE(texture);
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // The imported picture is nearly uniform, so one colour can stand for the whole texture. The
    // look's own colour is blue, far from it, so the nearest match tells whether the texture or
    // the plain colour was drawn.
    const COLORREF textureColour = RGB(220, 8, 10);
    const COLORREF lookColour = RGB(0, 0, 255);
    const COLORREF typeColour = GetSceneTypeColor(CPlotComponent::kSolidBlock);
    const std::vector<COLORREF> candidates = {m_settings.m_backgroundColor, typeColour,
                                              textureColour, lookColour};
    // The textured pass comes first on purpose of the check: the second look has no texture, and
    // its blue has to replace a picture that was already on the block.
    for (const bool found : {true, false})
    {
        SCOPED_TRACE(found);
        auto* look = new CVisualPropsSolid;
        look->SetColor(lookColour);
        look->SetTexture(found ? texture : nullptr, 0);
        NodeOf(0)->SetVisualProps(look);
        ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(0), CObjManNode::kOwnColour));
        // The look changed under the same appearance: the view is told as of new textures.
        m_view->OnUpdate(nullptr, CPlot3DDoc::hintTextures);
        ASSERT_NO_FATAL_FAILURE(Frame());
        const COLORREF pixel = Pixel(kCentreX, kCentreY);
        EXPECT_EQ(candidates[static_cast<std::size_t>(Nearest(pixel, candidates))],
                  found ? textureColour : lookColour)
            << std::hex << pixel;
    }
}

// All three blocks are given the same appearance, and the middle one falls back to its type colour
// because it carries no surface values. That makes it the place where a palette texture left on by
// the block before it would show.
TEST_F(CScene3DTest, ValueColouredNeighboursInOneListKeepTheirOwnColours)
{
    // Three blocks side by side along x in one list: the outer two coloured by their surface
    // values, the middle one without values in its type colour. Seen from above (the top
    // faces, 310) and from below (the bottom faces, whose fronts wind the other way, 390).
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    AddComponent(model, 0, "left", {1, 2, 2, 3, 2, 3}, 390, 310);
    AddComponent(model, 0, "middle", {2, 3, 2, 3, 2, 3});
    AddComponent(model, 0, "right", {3, 4, 2, 3, 2, 3}, 390, 310);
    ASSERT_NO_FATAL_FAILURE(Open(model));
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(c), CObjManNode::kVariableColour));
    const COLORREF typeColour = GetSceneTypeColor(CPlotComponent::kSolidBlock);
    struct TCase
    {
        const char* side;
        double rotation[16];
        double value;
    };
    const TCase cases[] = {
        {"above", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 310},
        {"below", {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, 390},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.side);
        m_view->SetRotation(c.rotation);
        ASSERT_NO_FATAL_FAILURE(Frame());
        const std::vector<COLORREF> candidates = {m_settings.m_backgroundColor, typeColour,
                                                  PaletteColour(310), PaletteColour(390)};
        for (const int dx : {-100, 0, 100})
            for (const int dy : {-20, 0, 20})
            {
                // Adding dy / 2 slants the three samples of a block, from 10 pixels left of its
                // middle to 10 right, so they do not all lie in one column. They stay within the
                // 50 pixels on either side.
                const COLORREF pixel = Pixel(kCentreX + dx + dy / 2, kCentreY + dy);
                const COLORREF expected = dx == 0 ? typeColour : PaletteColour(c.value);
                EXPECT_EQ(candidates[static_cast<std::size_t>(Nearest(pixel, candidates))],
                          expected)
                    << dx << "," << dy << " " << std::hex << pixel;
            }
    }
}

// A component counts as overheated when the temperature recorded for it passes its node's limit
// and the display flag is on. The test turns off first the flag and then the excess, so each
// condition is seen to matter by itself.
TEST_F(CScene3DTest, OverheatedComponentTakesTheTextureOnlyWithTheFlag)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel(390, 310)));
    CObjManComp* node = NodeOf(0);
    node->GetData().maxTemperature = 350.0;
    // 390 against the limit of 350 makes the block overheated. The document hands its components
    // out as const, hence the cast to add the parameter.
    const_cast<CPlotComponent*>(m_doc.GetPlotComponent(0))->AddDeviceParam(-1, 2, 390.0, true);
    ASSERT_TRUE(m_doc.SetObjectAppearance(node, CObjManNode::kVariableColour));
    ASSERT_TRUE(m_view->GetComponents()[0]->IsOverheated());
    Frame();
    const std::vector<std::uint32_t> on = m_pixels;
    ASSERT_TRUE(m_view->RunCommand(kShowOverheatedCommand));
    EXPECT_FALSE(m_view->GetCommandState(kShowOverheatedCommand).checked);
    // The command alone has to change the state: it is checked before another frame is drawn.
    EXPECT_FALSE(m_view->GetComponents()[0]->IsOverheated());
    Frame();
    // Off: the plain variable colour of the top face.
    EXPECT_LT(ColourDistance(Pixel(kCentreX, kCentreY), PaletteColour(310)),
              ColourDistance(Pixel(kCentreX, kCentreY), PaletteColour(390)));
    // Counts the pixels that differ between the two pictures in the middle 80 by 80 of the block.
    // The mask drops the top byte of the stored pixel, which is no part of the colour. At least a
    // quarter, more than 1600 of 6400, must change, so a few stray pixels do not pass for a
    // texture.
    int changed = 0;
    for (int y = kCentreY - 40; y < kCentreY + 40; ++y)
        for (int x = kCentreX - 40; x < kCentreX + 40; ++x)
            changed += (on[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF) != Pixel(x, y);
    EXPECT_GT(changed, 80 * 80 / 4);
    // Below the limit nothing is overheated.
    node->GetData().maxTemperature = 400.0;
    // The second run of the command turns the flag on again. The block must then fail to be
    // overheated because of its limit, 400 against 390, and not because the display is off.
    ASSERT_TRUE(m_view->RunCommand(kShowOverheatedCommand));
    EXPECT_FALSE(m_view->GetComponents()[0]->IsOverheated());
}

TEST_F(CScene3DTest, HiddenHighlightedNodeShowsOnlyThickEdges)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    m_settings.m_selectionColor = RGB(0, 255, 0);
    CObjManComp* node = NodeOf(0);
    ASSERT_TRUE(m_doc.SetObjectHidden(node, true));
    Frame();
    // Hidden alone: nothing of the block.
    for (int x = kCentreX - kHalfBlock - 3; x <= kCentreX + kHalfBlock + 3; ++x)
        EXPECT_EQ(Pixel(x, kCentreY), m_settings.m_backgroundColor) << x;
    // ModifyFlags takes the flags to clear first and the flags to set second. The node stays
    // hidden here and gains the highlight.
    node->ModifyFlags(0, CObjManNode::kInsideCurrent);
    Frame();
    // The centre is still background, so the highlight brings back the edges without the faces.
    EXPECT_EQ(Pixel(kCentreX, kCentreY), m_settings.m_backgroundColor);
    int green = 0;
    // Nine columns round the left edge, 146 to 154, are counted for exact matches with the
    // selection colour, which leaves room for the line to sit slightly to one side.
    for (int x = kCentreX - kHalfBlock - 4; x <= kCentreX - kHalfBlock + 4; ++x)
        green += Pixel(x, kCentreY) == RGB(0, 255, 0);
    EXPECT_GE(green, 3); // three pixels wide
}

TEST_F(CScene3DTest, LabelIsWrittenOverTheTopFace)
{
    TGLFontSpec font;
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // The environment is handed over when a view is constructed, so the view that Open made, which
    // has no label font, is replaced by one that has it.
    m_view.reset();
    CPlot3DViewScene::TEnvironment environment;
    environment.settings = &m_settings;
    environment.palettes = &m_palettes;
    environment.labelFont = &font;
    m_view = std::make_unique<CPlot3DViewScene>(m_doc, environment);
    ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1000));
    LookDown();
    // A single flat colour on the face makes the picture without text a clean base: whatever
    // differs in the next frame comes from the label.
    ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(0), CObjManNode::kTypeColour));
    Frame();
    const std::vector<std::uint32_t> plain = m_pixels;
    // The escape ends before the l, which is no hexadecimal digit. Text beginning with a to f or a
    // digit would be read as part of the character's number.
    NodeOf(0)->GetData().info = "HOT\x01label";
    Frame();
    // Setting the environment variable to a path keeps the picture for a look by eye. Without it
    // getenv returns null and nothing is saved.
    if (const char* shot = std::getenv("SCENE3D_SHOT"))
        Save(shot);
    int dark = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const std::uint32_t before = plain[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF;
            if (before == Pixel(x, y))
                continue;
            // One pixel more than the block's 50 is allowed for rounding at its edge. Changed
            // pixels inside must include dark ones, the writing; a single changed pixel beyond
            // fails the test, so the text may not run over the face.
            const bool inside = std::abs(x - kCentreX) <= kHalfBlock + 1 &&
                                std::abs(y - kCentreY) <= kHalfBlock + 1;
            outside += !inside;
            dark += inside && GetRValue(Pixel(x, y)) < 60 && GetGValue(Pixel(x, y)) < 60;
        }
    EXPECT_GT(dark, 50);
    EXPECT_EQ(outside, 0);
}

// Four pictures are compared: with the section, without it, with the fog, and after the fog. Since
// the fog hides sections, the second is the proper base for the third, and the last must equal the
// first exactly.
TEST_F(CScene3DTest, FogChangesTheDomainAndHidesSectionsUntilItGoes)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    m_settings.m_fogOpacity = 20;
    CPlotSection* section = m_doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr);
    ASSERT_TRUE(section);
    auto* node = dynamic_cast<CObjManSection*>(m_doc.GetCurrentObject());
    ASSERT_TRUE(node);
    Frame();
    const std::vector<std::uint32_t> withSection = m_pixels;
    // The fog hides the section: the pictures that show the fog's extent both lack it.
    node->ModifyFlags(0, CObjManNode::kHidden);
    Frame();
    const std::vector<std::uint32_t> before = m_pixels;
    // Proves that the section is visible in the picture at all; otherwise the final comparison
    // would say nothing about its return.
    EXPECT_NE(before, withSection);
    node->ModifyFlags(CObjManNode::kHidden, 0);
    ASSERT_TRUE(m_view->RunCommand(kFogCommand));
    EXPECT_TRUE(m_view->GetCommandState(kFogCommand).checked);
    EXPECT_TRUE(node->HasFlags(CObjManNode::kHidden));
    // Building a texture takes OpenGL calls, and these act on the context that is current in the
    // thread, so the view's context is made current first.
    ASSERT_TRUE(m_view->GetDrawable().MakeCurrent());
    (void)m_view->BuildFogTexture(nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(m_view->HasFogTexture());
    Frame();
    if (const char* shot = std::getenv("SCENE3D_FOG_SHOT"))
        Save(shot);
    // The domain spans 150 pixels either side across and the whole height.
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2)
        {
            const bool changed =
                (before[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF) != Pixel(x, y);
            // The domain covers columns 50 to 350; 151 allows one more for rounding. Every second
            // pixel is sampled, and a single change outside fails the test.
            const bool inDomain = std::abs(x - kCentreX) <= 151;
            (inDomain ? inside : outside) += changed;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
    // Shown by hand meanwhile, the section stays shown when the fog goes.
    ASSERT_TRUE(m_doc.SetObjectHidden(node, false));
    ASSERT_TRUE(m_view->RunCommand(kFogCommand));
    EXPECT_FALSE(node->HasFlags(CObjManNode::kHidden));
    EXPECT_FALSE(m_view->HasFogTexture());
    Frame();
    EXPECT_EQ(m_pixels, withSection);
}

TEST_F(CScene3DTest, FogOfAnEmptyRangeBuildsNoTexture)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    ASSERT_TRUE(m_view->RunCommand(kFogCommand));
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    // Equal bounds leave a range of zero width, which values cannot be scaled by. NaN is the
    // harder case: every ordered comparison with it is false, so a test such as max <= min would
    // let it through.
    for (const double bound : {350.0, std::nan("")})
    {
        SCOPED_TRACE(bound);
        t->m_paletteMin = t->m_paletteMax = bound;
        ASSERT_TRUE(m_view->GetDrawable().MakeCurrent());
        EXPECT_FALSE(m_view->BuildFogTexture(nullptr, nullptr, nullptr, false));
        EXPECT_FALSE(m_view->HasFogTexture());
    }
    Frame(); // draws without a fog pass
}

TEST_F(CScene3DTest, PickNamesTheNearestComponentUnderThePixel)
{
    // Half-unit cells: a block over [1, 2] on every axis and a second one in front of it
    // (nearer the eye, which looks down -z) over x [1.5, 2.5], so that they overlap on the
    // screen from column 200 to 250.
    TPlotFileModel model = GridModel(Lines(0, 3, 6), Lines(0, 3, 6), Lines(0, 3, 6));
    AddComponent(model, 0, "block", {3, 5, 3, 5, 3, 5});
    AddComponent(model, 0, "front", {4, 6, 3, 5, 5, 7});
    ASSERT_NO_FATAL_FAILURE(Open(model));
    const auto& objects = m_view->GetComponents();
    ASSERT_EQ(objects.size(), 2u);
    struct TCase
    {
        int x, y;
        const void* expected;
    };
    // Column 165 lies on the first block alone and column 230 on both. Pixel 3, 3 is left of the
    // domain, which begins at column 50, so the result must keep a null object.
    const TCase cases[] = {
        {kCentreX - 35, kCentreY, objects[0].get()}, // the block alone
        {kCentreX + 30, kCentreY, objects[1].get()}, // both: the front one
        {3, 3, nullptr},                             // nothing there
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TScenePickResult result;
        EXPECT_EQ(m_view->PickAt(c.x, c.y, result), c.expected != nullptr);
        EXPECT_EQ(result.object, c.expected);
    }
}

TEST_F(CScene3DTest, OverflowingSelectionBufferPicksNothing)
{
    // Ten plates need 40 entries and fit; 1100 need 4400. With four values a record, 1024 plates
    // are the most that 4096 entries hold. OpenGL reports an overflow instead of a hit count, so
    // the pick has to answer no, not name some plate from a partial buffer.
    struct TCase
    {
        int plates;
        bool picked;
    };
    // Each plate under the pixel leaves a record of four values: 1100 of them overflow the
    // 4096 entries.
    for (const TCase c : {TCase{10, true}, TCase{1100, false}})
    {
        SCOPED_TRACE(c.plates);
        m_view.reset();
        // One cell across x and y and 1100 along z: the plates stack up behind each other, every
        // one of them under the centre pixel.
        TPlotFileModel model =
            GridModel(Lines(0, 1100, 1), Lines(0, 1100, 1), Lines(0, 1100, 1100));
        // The plates are added from the bottom up, so the last component is the one nearest the
        // eye.
        for (int k = 1; k <= c.plates; ++k)
            AddComponent(model, 2, "plate", {1, 2, 1, 2, k, k});
        ASSERT_NO_FATAL_FAILURE(Open(model));
        TScenePickResult result;
        EXPECT_EQ(m_view->PickAt(kCentreX, kCentreY, result), c.picked);
        if (c.picked)
        {
            EXPECT_EQ(result.object, m_view->GetComponents().back().get()); // the top plate
        }
    }
}

TEST_F(CScene3DTest, PickListGrowsAndAnswersOnlyItsIndices)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    int a = 0;
    // The two addresses alternate, yet every call must return the next index: the list does not
    // merge equal pointers. The pointers serve as identities and are not followed, which is why
    // one past the variable will do.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(m_view->AddPickItem(&a + (i % 2)), i);
    EXPECT_EQ(m_view->GetPickItem(0), &a);
    EXPECT_EQ(m_view->GetPickItem(39), &a + 1);
    // After 40 additions the valid indices are 0 to 39. The first index beyond the end and a
    // negative one both give null.
    EXPECT_EQ(m_view->GetPickItem(40), nullptr);
    EXPECT_EQ(m_view->GetPickItem(-1), nullptr);
    // An item that is no extremum marker answers -1, although the same pointer is in the pick
    // list.
    EXPECT_EQ(m_view->GetExtremumMarkerIndex(&a), -1);
}

// The list of recently hidden nodes is followed through every way in and out of it: the command
// that hides and shows, the document's own call, showing all, and deletion of a listed node.
TEST_F(CScene3DTest, HidingCommandsKeepTheRecentlyHiddenList)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    CObjManComp* node = NodeOf(0);
    m_doc.SetCurrentObject(node);
    EXPECT_TRUE(m_view->GetCommandState(kHideSelectedCommand).enabled);
    ASSERT_TRUE(m_view->RunCommand(kHideSelectedCommand));
    EXPECT_TRUE(m_view->GetCommandState(kHideSelectedCommand).checked);
    EXPECT_EQ(m_doc.GetRecentlyHidden(), std::vector<CObjManNode*>{node});
    // The same command run again shows the node and takes it off the list, which its checked state
    // announced.
    ASSERT_TRUE(m_view->RunCommand(kHideSelectedCommand));
    EXPECT_TRUE(m_doc.GetRecentlyHidden().empty());
    // Hidden twice by the document, listed twice; unhiding all empties the list.
    ASSERT_TRUE(m_doc.SetObjectHidden(node, true));
    ASSERT_TRUE(m_doc.SetObjectHidden(node, true));
    EXPECT_EQ(m_doc.GetRecentlyHidden().size(), 2u);
    ASSERT_TRUE(m_view->RunCommand(kUnhideAllCommand));
    EXPECT_FALSE(node->HasFlags(CObjManNode::kHidden));
    EXPECT_TRUE(m_doc.GetRecentlyHidden().empty());
    // A deleted section leaves the list.
    ASSERT_TRUE(m_doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr));
    auto* section = dynamic_cast<CObjManSection*>(m_doc.GetCurrentObject());
    ASSERT_TRUE(section);
    ASSERT_TRUE(m_doc.SetObjectHidden(section, true));
    // The list holds plain pointers to nodes, so an entry that outlived its section would be left
    // pointing at a removed node. The section must not be used after this call.
    m_doc.GetSectionPart().DeleteSection(section);
    EXPECT_TRUE(m_doc.GetRecentlyHidden().empty());
}

TEST_F(CScene3DTest, AppearanceRowsFollowTheCurrentNode)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    EXPECT_FALSE(m_view->GetCommandState(kAppearanceWireframeCommand).enabled);
    m_doc.SetCurrentObject(NodeOf(0));
    // The loop and the check at its end rely on the command numbers running without a gap in the
    // order of the appearance values: number minus the first command gives the appearance.
    for (UINT id = kAppearanceWireframeCommand; id <= kAppearanceVariableMaxCommand; ++id)
    {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_view->RunCommand(id));
        const TSceneCommandState state = m_view->GetCommandState(id);
        EXPECT_TRUE(state.enabled);
        EXPECT_TRUE(state.checked);
        EXPECT_EQ(NodeOf(0)->GetAppearance(), id - kAppearanceWireframeCommand);
    }
    // The standard toolbar's rows set every component.
    ASSERT_TRUE(m_view->RunCommand(kAllWireframeCommand));
    EXPECT_EQ(NodeOf(0)->GetAppearance(), static_cast<std::uint32_t>(CObjManNode::kWireframe));
    // The status bar names the component variable in its second pane.
    struct TBar
    {
        int layout = -1;
        std::string panes[2];
        void SetLayout(int kind) { layout = kind; }
        void SetText(int pane, const char* text) { panes[pane] = text; }
    } bar;
    m_view->UpdateStatusBar(bar);
    EXPECT_EQ(bar.layout, 1);
    EXPECT_EQ(bar.panes[1], "Component Surface Variable: Temperature");
    EXPECT_EQ(bar.panes[0], "");
}

TEST_F(CScene3DTest, WithoutResultsThereIsNoSceneAndNoSceneCommand)
{
    ASSERT_NO_FATAL_FAILURE(MakeView());
    EXPECT_FALSE(m_view->HasScene());
    for (const UINT id :
         {kUnhideAllCommand, kFogCommand, kFitObjectCommand, kZoomModeCommand, ID_FILE_PRINT})
        EXPECT_FALSE(m_view->GetCommandState(id).enabled) << id;
    // Until a result comes it paints its background without a context.
    CBitmap picture;
    // The bitmap is first filled with magenta. Finding the background colour at the centre
    // therefore proves that the view painted it, and the next check that it did so without making
    // a context.
    ASSERT_TRUE(CHeadlessHost::RenderWindow(*m_view, picture, RGB(255, 0, 255)));
    EXPECT_EQ(picture.GetPixelColor(kCentreX, kCentreY), m_settings.m_backgroundColor);
    EXPECT_FALSE(m_view->HasContext());
    // Asked for one, it clears a frame to the background.
    ASSERT_TRUE(m_view->EnsureContext());
    Frame();
    EXPECT_EQ(Pixel(kCentreX, kCentreY), m_settings.m_backgroundColor);
}

// Two views of one document wait for its first file, one with a context already and one without.
// Both must record the same rebuilds, so making the context during the update may not build the
// scene a second time.
TEST_F(CScene3DTest, AViewMadeBeforeAnyResultBuildsTheFirstFileOnce)
{
    CPlot3DViewScene::TEnvironment environment;
    environment.settings = &m_settings;
    environment.palettes = &m_palettes;
    const auto makeView = [&]
    {
        auto view = std::make_unique<CRecordingView>(m_doc, environment);
        EXPECT_TRUE(view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1000));
        return view;
    };
    auto late = makeView();
    auto early = makeView();
    ASSERT_TRUE(early->EnsureContext());
    // The context is made per view: asking the other view for one leaves this one without.
    EXPECT_FALSE(late->HasContext());

    ASSERT_TRUE(m_doc.OpenDocumentFile(Write(BlockModel()).c_str()));
    m_doc.SetCurrentObject(nullptr);
    // The file's update makes the context and builds the scene, each object once: as in a
    // view that had its context before.
    ASSERT_TRUE(late->HasContext());
    EXPECT_TRUE(late->HasScene());
    ASSERT_EQ(late->GetComponents().size(), 1u);
    // The view that had its context serves as the yardstick, which keeps the test free of a fixed
    // list of calls.
    EXPECT_EQ(late->calls, early->calls);
    early.reset();
    // The helpers below work on the fixture's view, so the late one is moved there.
    m_view = std::move(late);
    LookDown();
    Frame();
    EXPECT_NE(Pixel(kCentreX, kCentreY), m_settings.m_backgroundColor) << "the block shows";
}

TEST_F(CScene3DTest, MeshDisplayModeFollowsTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    EXPECT_TRUE(m_doc.IsMeshDisplayMode());
    ASSERT_TRUE(m_view->RunCommand(kMeshDisplayCommand));
    EXPECT_EQ(m_settings.m_bMeshDisplay, 0);
    EXPECT_FALSE(m_doc.IsMeshDisplayMode());
    // The setting is 0 at this point, so the answer true comes from the default that applies when
    // the document has no settings.
    m_doc.SetModelViewSettings(nullptr);
    EXPECT_TRUE(m_doc.IsMeshDisplayMode());
}

TEST(SceneGeometry, TileGridEndsForEveryStep)
{
    struct TCase
    {
        double lo, hi, step;
        std::vector<double> expected;
    };
    // Positions lie strictly between the ends: 0.25 on 0 to 1 gives three and neither end. Steps
    // of zero, below zero, NaN or infinity give none. 1e-300 is positive and finite, but stepping
    // by it would take some 1e300 positions, so it has to be refused as well. Exact comparison
    // works because quarters have exact binary values.
    const TCase cases[] = {
        {0, 1, 0.25, {0.25, 0.5, 0.75}},
        {0, 1, 0, {}},
        {0, 1, -0.5, {}},
        {0, 1, std::nan(""), {}},
        {0, 1, INFINITY, {}},
        {0, 1, 1e-300, {}},
        {0, 1, 2, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TileGridPositions(c.lo, c.hi, c.step), c.expected) << c.step;
}

TEST(SceneGeometry, MeshTrianglesTakeTheBoxFaceOfTheirNormal)
{
    struct TCase
    {
        TPoint3D normal;
        int face;
    };
    // A face number is twice the axis plus 1 for the positive side, so -x is 0, +y is 3 and +z is
    // 5. With one or two components the larger magnitude decides, and the length is of no matter,
    // as {0, 2, 0} shows. The results for equal pairs and for three components look arbitrary but
    // are fixed here: {0.1, 0.1, 0.9} gives 0 although z is largest.
    const TCase cases[] = {
        {{0, 0, 1}, 5},
        {{0, 0, -1}, 4},
        {{-1, 0, 0}, 0},
        {{0, 2, 0}, 3},
        {{0.2, -0.9, 0}, 2},
        {{-0.9, 0.2, 0}, 0},
        // Equal pairs: x beside z, y beside x, z beside y.
        {{0.5, 0, -0.5}, 1},
        {{-0.5, 0.5, 0}, 3},
        {{0, -0.5, -0.5}, 4},
        // Three components, and none.
        {{0.1, 0.1, 0.9}, 0},
        {{0, 0, 0}, 5},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetTriangleFace(c.normal), c.face)
            << c.normal.x << "," << c.normal.y << "," << c.normal.z;
}

TEST(SceneGeometry, SectionClipPlanesStopAtThreePerOrientationAndTheContextsLimit)
{
    std::vector<TSectionClip> clips;
    for (int orientation = 0; orientation < 3; ++orientation)
        for (int i = 0; i < 4; ++i)
            clips.push_back({orientation, 0.1 * i, i % 2});
    const auto planes = MakeSectionClipPlanes(clips, 6);
    // Six planes are three of orientation 0 followed by three of orientation 1, so index 3 is the
    // first of the second orientation. A fourth clip of the first one would have taken that place.
    ASSERT_EQ(planes.size(), 6u);
    // Side 0 keeps what lies below: normal -z, constant +position.
    EXPECT_EQ(planes[0], (std::array<double, 4>{0, 0, -1, 0}));
    // An OpenGL clip plane keeps the points where a x + b y + c z + d is not negative. Side 1 at
    // 0.1 therefore keeps z from 0.1 up: z 0.3 gives 0.2 and stays, z 0 gives -0.1 and goes.
    EXPECT_EQ(planes[1], (std::array<double, 4>{0, 0, 1, -0.1}));
    EXPECT_EQ(planes[3], (std::array<double, 4>{0, -1, 0, 0}));
    EXPECT_EQ(MakeSectionClipPlanes(clips, 8).size(), 8u);
    // With room for 20 the rule of three per orientation is what limits the result: 3 * 3 = 9 of
    // the 12 clips.
    EXPECT_EQ(MakeSectionClipPlanes(clips, 20).size(), 9u);
}

TEST_F(CScene3DTest, PaletteRangeBelowTheBlockPaintsItInTheTopColour)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel(390, 310)));
    ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(0), CObjManNode::kVariableColour));
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    // The top face's 310 lies (310 - 300) / 5 = 2 range widths above the lower bound. It has to be
    // held at the last palette entry, 255, and not wrap round to another colour.
    m_doc.GetVariablePart().SetVariablePaletteRange(t, 300, 305);
    Frame();
    const COLORREF top = EntryColour(m_palettes.GetCurrentPalette()[255]);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-40, -40}, {40, 40}, {-40, 40}})
        EXPECT_NEAR(NearestPaletteIndex(Pixel(kCentreX + dx, kCentreY + dy)), 255, 2)
            << std::hex << Pixel(kCentreX + dx, kCentreY + dy) << " " << top;
}

TEST_F(CScene3DTest, ModelViewVariableGoesIntoTheSettingsOnce)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    struct TRecorder : IPlotUpdateReceiver
    {
        std::vector<std::uint32_t> hints;
        void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { hints.push_back(hint); }
    } recorder;
    m_doc.AddView(&recorder);
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    ASSERT_TRUE(m_settings.m_scalarVariable.IsEmpty());
    // The document writes the name into the settings and tells its views with one colouring hint;
    // the recorder, registered as a further view, counts what is sent.
    m_doc.SetModelViewVariable(t);
    EXPECT_EQ(m_settings.m_scalarVariable, "T");
    EXPECT_EQ(recorder.hints, std::vector<std::uint32_t>{CPlot3DDoc::hintColouring});
    EXPECT_EQ(m_view->GetCurrentScalarVar(), t);
    // The same variable again changes nothing and tells nobody.
    m_doc.SetModelViewVariable(t);
    EXPECT_EQ(recorder.hints.size(), 1u);
    // The legend follows the current object's kind: a component shows the surface variable.
    EXPECT_EQ(m_view->GetLegendVariable(), nullptr);
    // Done after the hints were counted, since a change of the current object may send hints of
    // its own.
    m_doc.SetCurrentObject(NodeOf(0));
    EXPECT_EQ(m_view->GetLegendVariable(), t);
    // The recorder is a local object and the document outlives it, so it has to be taken off the
    // list of views before the test returns.
    m_doc.RemoveView(&recorder);
}
