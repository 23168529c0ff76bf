// The components drawn a batch to a display list: what each kind of change compiles again,
// and the state one batch's list leaves for the next.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "viewer/treenodes/CObjManComp.h"

#include <GL/gl.h>

#include <functional>

using namespace scene3d_test;

namespace
{
constexpr int kBlockX = kWidth / 2;
constexpr int kBlockY = kHeight / 2;
constexpr int kBlockHalf = 50;
constexpr auto kPileSize = static_cast<int>(CSceneComponentBatches::kBatchSize);

/// One batch of blocks piled on the corner cell, then the test block in the middle cell: the
/// first component of the second batch.
TPlotFileModel TwoBatchModel()
{
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    for (int i = 0; i < kPileSize; ++i)
        AddComponent(model, 0, "pile", {1, 2, 1, 2, 1, 2});
    AddComponent(model, 0, "block", {2, 3, 2, 3, 2, 3});
    return model;
}
} // namespace

TEST_F(CScene3DTest, BatchesCompileAgainOnlyWhatAChangeReaches)
{
    ASSERT_NO_FATAL_FAILURE(Open(TwoBatchModel()));
    ASSERT_EQ(m_view->GetComponents().size(), static_cast<std::size_t>(kPileSize + 1));
    ASSERT_NO_FATAL_FAILURE(Frame());
    const CSceneComponentBatches& batches = m_view->GetComponentBatches();
    ASSERT_EQ(batches.GetBatchCount(), 2u);
    CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    ASSERT_NE(t, nullptr);
    struct TCase
    {
        const char* change;
        std::function<void()> apply;
        /// Lists compiled by the next frame (each batch has one for faces, one for edges).
        int compiles;
    };
    const TCase cases[] = {
        {"nothing", [] {}, 0},
        {"appearance of the second batch's block",
         [&] { m_doc.SetObjectAppearance(NodeOf(kPileSize), CObjManNode::kVariableMaxColour); }, 1},
        {"the same appearance again",
         [&] { m_doc.SetObjectAppearance(NodeOf(kPileSize), CObjManNode::kVariableMaxColour); }, 0},
        {"highlight in the first batch",
         [&] { NodeOf(3)->ModifyFlags(0, CObjManNode::kInsideCurrent); }, 1},
        {"hiding in the first batch: faces and edges",
         [&] { m_doc.SetObjectHidden(NodeOf(5), true); }, 2},
        {"wireframe of the block: faces and edges",
         [&] { m_doc.SetObjectAppearance(NodeOf(kPileSize), CObjManNode::kWireframe); }, 2},
        {"the edges' colour", [&] { m_settings.m_framesColor = RGB(40, 40, 40); }, 2},
        {"the selection colour", [&] { m_settings.m_selectionColor = RGB(0, 0, 255); }, 2},
        {"a palette range: every list",
         [&] { m_doc.GetVariablePart().SetVariablePaletteRange(t, 300, 350); }, 4},
        {"new textures: every list", [&] { m_view->OnUpdate(nullptr, CPlot3DDoc::hintTextures); },
         4},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        c.apply();
        const int before = batches.GetCompileCount();
        ASSERT_NO_FATAL_FAILURE(Frame());
        EXPECT_EQ(batches.GetCompileCount() - before, c.compiles);
    }
    // The pick pass draws every component immediately (the pile's cell: the block is a
    // wireframe now) and compiles nothing.
    const int before = batches.GetCompileCount();
    TScenePickResult pick;
    EXPECT_TRUE(m_view->PickAt(kBlockX - 2 * kBlockHalf, kBlockY + 2 * kBlockHalf, pick));
    EXPECT_EQ(batches.GetCompileCount(), before);
}

TEST_F(CScene3DTest, EachBatchSetsTheEdgeStateItDrawsWith)
{
    ASSERT_NO_FATAL_FAILURE(Open(TwoBatchModel()));
    m_settings.m_selectionColor = RGB(0, 255, 0);
    ASSERT_TRUE(m_doc.SetObjectAppearance(NodeOf(kPileSize), CObjManNode::kTypeColour));
    // Both lists compile with thin edges; then the first batch alone compiles again,
    // highlighted: it ends with thick edges in the selection colour, which the second batch's
    // list, compiled before, must not draw with.
    ASSERT_NO_FATAL_FAILURE(Frame());
    for (int i = 0; i < kPileSize; ++i)
        NodeOf(i)->ModifyFlags(0, CObjManNode::kInsideCurrent);
    ASSERT_NO_FATAL_FAILURE(Frame());
    const auto selectionAcross = [&](int x0, int x1, int y)
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += Pixel(x, y) == RGB(0, 255, 0);
        return n;
    };
    // The pile's cell lies left of and below the block: its right edge is the block's left.
    const int pileRow = kBlockY + 2 * kBlockHalf;
    EXPECT_GE(selectionAcross(kBlockX - kBlockHalf - 4, kBlockX - kBlockHalf + 4, pileRow), 3);
    // The second batch's block: thin half-through edges in the frames' colour (black): one
    // pixel column darker than the lit face and the background on either side.
    const int row = kBlockY - 10;
    EXPECT_EQ(selectionAcross(kBlockX - kBlockHalf - 4, kBlockX + kBlockHalf + 4, row), 0);
    const auto brightness = [&](int x)
    { return GetRValue(Pixel(x, row)) + GetGValue(Pixel(x, row)) + GetBValue(Pixel(x, row)); };
    const int face = brightness(kBlockX);
    int darkened = 0;
    for (int x = kBlockX + kBlockHalf - 4; x <= kBlockX + kBlockHalf + 4; ++x)
        darkened += brightness(x) < face * 3 / 4;
    EXPECT_EQ(darkened, 1);

    // Highlighted in turn, the block draws thick selection edges after the pile's thin ones.
    for (int i = 0; i < kPileSize; ++i)
        NodeOf(i)->ModifyFlags(CObjManNode::kInsideCurrent, 0);
    NodeOf(kPileSize)->ModifyFlags(0, CObjManNode::kInsideCurrent);
    ASSERT_NO_FATAL_FAILURE(Frame());
    EXPECT_GE(selectionAcross(kBlockX + kBlockHalf - 4, kBlockX + kBlockHalf + 4, row), 3);
    EXPECT_EQ(selectionAcross(kBlockX - kBlockHalf - 4, kBlockX - kBlockHalf + 4, pileRow), 0);
}

TEST_F(CScene3DTest, AnEdgeTwoBoxesShareIsDrawnOnceAStyleButInEach)
{
    // The left and the middle cell: the middle block's left edges are the left block's right.
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    AddComponent(model, 0, "left", {1, 2, 2, 3, 2, 3});
    AddComponent(model, 0, "middle", {2, 3, 2, 3, 2, 3});
    ASSERT_NO_FATAL_FAILURE(Open(model));
    m_settings.m_selectionColor = RGB(0, 255, 0);
    const auto selectionAcross = [&](int x0, int x1)
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += Pixel(x, kBlockY) == RGB(0, 255, 0);
        return n;
    };
    struct TCase
    {
        const char* highlighted;
        std::vector<int> nodes;
        int sharedAtLeast; // selection pixels across the shared edge
    };
    const TCase cases[] = {
        {"none", {}, 0},
        // Drawn after the left block's thin edge, the middle block's thick one shows beside it.
        {"the middle block", {1}, 2},
        // Both thick: the shared edge once, three pixels wide.
        {"both", {0, 1}, 3},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.highlighted);
        for (int i = 0; i < 2; ++i)
            NodeOf(i)->ModifyFlags(CObjManNode::kInsideCurrent, 0);
        for (const int i : c.nodes)
            NodeOf(i)->ModifyFlags(0, CObjManNode::kInsideCurrent);
        ASSERT_NO_FATAL_FAILURE(Frame());
        const int shared = selectionAcross(kBlockX - kBlockHalf - 4, kBlockX - kBlockHalf + 4);
        if (c.sharedAtLeast == 0)
            EXPECT_EQ(shared, 0);
        else
            EXPECT_GE(shared, c.sharedAtLeast);
        // The middle block's own right edge: thick whenever it is highlighted.
        EXPECT_EQ(selectionAcross(kBlockX + kBlockHalf - 4, kBlockX + kBlockHalf + 4) >= 3,
                  !c.nodes.empty());
    }
}
