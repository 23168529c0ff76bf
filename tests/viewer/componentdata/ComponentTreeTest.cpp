// The component tree: what each node receives from the library's answers, what a failing call
// leaves, and the real library loaded at run time.
#include "tests/viewer/fields/GridTestSupport.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"
#include "viewer/componentdata/ComponentTree.h"

#include "viewer/fields/CPlotComponent.h"

#include "external/zuvdata/CZuvData.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/// A library node of the test: values for every aspect it has, and the calls that fail.
struct TFakeNode : IZuvNodeView
{
    // The defaults describe a shown component without children that answers its calls, so a test
    // sets only what it is about.
    std::string name = "node";
    std::int32_t kind = 0;
    bool group = false;
    bool component = true;
    bool display = true;
    std::int32_t renderMode = 1;
    bool hidden = false;
    std::vector<std::shared_ptr<TFakeNode>> children;
    std::int32_t link = 0;
    // An empty optional makes the matching getter answer kAbsent, which is different from a call
    // that fails.
    std::optional<double> power;
    std::optional<double> maxTemperature;
    std::optional<std::array<std::int32_t, 9>> rotation;
    std::optional<std::string> info;
    std::optional<std::uint32_t> color = 0x123456;
    std::optional<std::string> solidTexture;
    // When set, this must hold six faces, indexed by axis and side as in Face.
    std::optional<std::vector<TComponentLook::TFace>> faces;
    /// Names of the calls that fail.
    std::set<std::string> failing;

    // A call named in failing fails even when the node has the value, so failure takes precedence
    // over absence.
    EZuvCall Answer(const char* call, bool has = true) const
    {
        if (failing.count(call))
            return EZuvCall::kFailed;
        return has ? EZuvCall::kOk : EZuvCall::kAbsent;
    }
    template <class T, class U>
    EZuvCall Give(const char* call, const std::optional<T>& value, U& out)
    {
        // The output is written on kOk alone. After a failed or absent answer the caller's
        // variable keeps what it held before.
        const EZuvCall answer = Answer(call, value.has_value());
        if (answer == EZuvCall::kOk)
            out = *value;
        return answer;
    }

    EZuvCall QueryNode() override { return Answer("QueryNode"); }
    EZuvCall GetName(std::string& out) override
    {
        // A plain field is wrapped in an optional that always has a value, so this getter can fail
        // but never answers kAbsent.
        return Give("GetName", std::optional(name), out);
    }
    EZuvCall GetKind(std::int32_t& out) override
    {
        return Give("GetKind", std::optional(kind), out);
    }
    EZuvCall QueryDisplay() override { return Answer("QueryDisplay", display); }
    EZuvCall GetRenderMode(std::int32_t& out) override
    {
        return Give("GetRenderMode", std::optional(renderMode), out);
    }
    EZuvCall IsHidden(bool& out) override { return Give("IsHidden", std::optional(hidden), out); }
    EZuvCall QueryGroup() override { return Answer("QueryGroup", group); }
    EZuvCall GetChildCount(std::int32_t& out) override
    {
        return Give("GetChildCount", std::optional(static_cast<std::int32_t>(children.size())),
                    out);
    }
    EZuvCall GetChild(std::int32_t index, std::unique_ptr<IZuvNodeView>& out) override
    {
        // The index is part of the name, so "GetChild1" fails for the second child and leaves the
        // first one reachable. The index must be below the child count, as it is not checked here.
        if (failing.count("GetChild" + std::to_string(index)))
            return EZuvCall::kFailed;
        // A copy: the library hands out a new interface on each call.
        out = std::make_unique<TFakeNode>(*children[static_cast<std::size_t>(index)]);
        return EZuvCall::kOk;
    }
    EZuvCall QueryComponent() override { return Answer("QueryComponent", component); }
    EZuvCall GetLinkId(std::int32_t& out) override
    {
        return Give("GetLinkId", std::optional(link), out);
    }
    EZuvCall GetPower(double& out) override { return Give("GetPower", power, out); }
    EZuvCall GetMaxTemperature(double& out) override
    {
        return Give("GetMaxTemperature", maxTemperature, out);
    }
    EZuvCall GetRotation(std::array<std::int32_t, 9>& out) override
    {
        return Give("GetRotation", rotation, out);
    }
    EZuvCall GetInfo(std::string& out) override { return Give("GetInfo", info, out); }
    EZuvCall GetColor(std::uint32_t& out) override { return Give("GetColor", color, out); }
    EZuvCall QuerySolidLook() override
    {
        // A node without a texture reports that here, as kAbsent; IsTextured answers true in any
        // case.
        return Answer("QuerySolidLook", solidTexture.has_value());
    }
    EZuvCall IsTextured(bool& out) override { return Give("IsTextured", std::optional(true), out); }
    EZuvCall GetTextureName(std::string& out) override
    {
        return Give("GetTextureName", solidTexture, out);
    }
    EZuvCall GetTextureMode(std::int32_t& out) override
    {
        return Give("GetTextureMode", std::optional(5), out);
    }
    EZuvCall QueryFacedLook() override { return Answer("QueryFacedLook", faces.has_value()); }
    EZuvCall IsFaced(bool& out) override { return Give("IsFaced", std::optional(true), out); }
    const TComponentLook::TFace& Face(int axis, int side) const
    {
        // Two sides follow each other for each axis: axis 1, side 1 is face 3. The faces must be
        // set, even for a call that is meant to fail, because the getters evaluate this argument
        // before Give looks at failing.
        return (*faces)[static_cast<std::size_t>(2 * axis + side)];
    }
    EZuvCall IsFaceTextured(int axis, int side, bool& out) override
    {
        return Give("IsFaceTextured", std::optional(Face(axis, side).textured), out);
    }
    EZuvCall GetFaceColor(int axis, int side, std::uint32_t& out) override
    {
        return Give("GetFaceColor", std::optional(Face(axis, side).color), out);
    }
    EZuvCall GetFaceTextureName(int axis, int side, std::string& out) override
    {
        return Give("GetFaceTextureName", std::optional(Face(axis, side).textureName), out);
    }
    EZuvCall GetFaceTextureMode(int axis, int side, std::int32_t& out) override
    {
        return Give("GetFaceTextureMode", std::optional(Face(axis, side).textureMode), out);
    }
};

// Builds a node that answers as a group and not as a component. The children are shared pointers,
// so one child can serve in several groups.
std::shared_ptr<TFakeNode> Group(std::vector<std::shared_ptr<TFakeNode>> children, int kind = 18)
{
    auto group = std::make_shared<TFakeNode>();
    group->group = true;
    group->component = false;
    group->kind = kind;
    group->name = "group";
    group->children = std::move(children);
    return group;
}

class ComponentTreeTest : public testing::Test
{
protected:
    // The grid is made before the parts because Initialise works on it. It is also declared first
    // among the members and so destroyed last.
    ComponentTreeTest() : m_grid(MakeGrid({0, 1, 2}, {0, 1, 2}, {0, 1, 2}))
    {
        const int box[6] = {0, 1, 0, 1, 0, 1};
        // Types 1 and 3 are enclosure parts, 4 is a fan.
        for (const int type : {1, 3, 4})
        {
            auto part = std::make_unique<CPlotComponent>();
            // EXPECT rather than ASSERT, because a constructor cannot hold a fatal assertion.
            EXPECT_TRUE(part->Initialise(nullptr, type, 0, "part", box, *m_grid));
            m_parts.push_back(std::move(part));
        }
        // Link 7 leads to enclosure parts alone and link 8 has a fan among its parts, the
        // difference that decides hiding for a node without a display. Any other number, such as
        // 99, has no parts.
        m_links[7] = {m_parts[0].get(), m_parts[1].get()};
        m_links[8] = {m_parts[0].get(), m_parts[2].get()};
        m_context.links = &m_links;
        // Differs from the colour that TFakeNode gives by default, so a test can tell the
        // library's colour from the fallback.
        m_context.defaultColor = 0xABCDEF;
    }

    std::unique_ptr<CGrid> m_grid;
    std::vector<std::unique_ptr<CPlotComponent>> m_parts;
    // The lists hold plain pointers into m_parts, and the context points to this map, so neither
    // may outlive the fixture. The order of the parts in a list is the order that a built node
    // must show.
    std::map<int, std::vector<CPlotComponent*>> m_links;
    TComponentTreeContext m_context;
};
} // namespace

TEST_F(ComponentTreeTest, ComponentNodeReceivesWhatTheLibraryGives)
{
    // Sets the optional aspects apart from the textures and faces, which leaves the look plain
    // with the node's own colour.
    TFakeNode node;
    node.kind = 10;
    node.link = 8;
    node.power = 2.5;
    node.maxTemperature = 85.0;
    node.rotation = std::array<std::int32_t, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1};
    node.info = "note";
    node.hidden = true;
    const auto built = BuildComponentNode(node, m_context);
    ASSERT_TRUE(built);
    EXPECT_FALSE(built->group);
    EXPECT_EQ(built->name, "node");
    EXPECT_EQ(built->info, "note");
    EXPECT_EQ(built->kind, 10);
    EXPECT_EQ(built->parts, m_links[8]);
    // Render mode 1 adds no flag of its own, so the hidden flag stands alone.
    EXPECT_EQ(built->flags, TComponentTreeNode::kHiddenFlag);
    EXPECT_EQ(built->power, 2.5);
    EXPECT_EQ(built->maxTemperature, 85.0);
    EXPECT_EQ(built->orientation, (std::array<std::int32_t, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(built->look.kind, TComponentLook::kPlain);
    EXPECT_EQ(built->look.color, 0x123456u);
}

TEST_F(ComponentTreeTest, RenderModesAndHiding)
{
    // The modes 0, 1, 2 and 3 give the appearances 0, 3, 2 and 3, and mode 3 also sets the flag
    // for the maximum. An unknown mode is treated like mode 1. Without a display the mode has no
    // effect: the last row has mode 3 and yet no flag. Such a node is hidden when its parts are
    // enclosure parts alone. Hiding by the library needs parts too, so link 99 stays shown.
    struct
    {
        const char* name;
        bool display;
        std::int32_t mode;
        bool libraryHidden;
        int link;
        std::uint32_t appearance;
        std::uint32_t flags;
    } const cases[] = {
        {"wire frame", true, 0, false, 8, 0, 0},
        {"by variable", true, 1, false, 8, 3, 0},
        {"own colour", true, 2, false, 8, 2, 0},
        {"by maximum", true, 3, false, 8, 3, TComponentTreeNode::kVariableMaxFlag},
        {"unknown mode", true, 7, false, 8, 3, 0},
        {"hidden by the library", true, 1, true, 8, 3, TComponentTreeNode::kHiddenFlag},
        {"hidden without parts stays shown", true, 1, true, 99, 3, 0},
        {"no display, enclosure parts only", false, 0, false, 7, 3,
         TComponentTreeNode::kHiddenFlag},
        {"no display, a fan among them", false, 3, false, 8, 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TFakeNode node;
        node.display = c.display;
        node.renderMode = c.mode;
        node.hidden = c.libraryHidden;
        node.link = c.link;
        const auto built = BuildComponentNode(node, m_context);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->appearance, c.appearance);
        EXPECT_EQ(built->flags, c.flags);
    }
}

TEST_F(ComponentTreeTest, OrientationNeedsAnAxesPermutation)
{
    using M = std::array<std::int32_t, 9>;
    // The fallback for a matrix that is refused: the part then stands unturned.
    const M identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // An accepted matrix has a single 1 or -1 in each row and column, with zeros elsewhere. The
    // first row of the table passes through unchanged. The others break the rule in turn with an
    // entry of 2, two entries in one row, two in one column, and an empty row.
    struct
    {
        M matrix;
        M expected;
    } const cases[] = {
        {{0, 0, 1, 0, -1, 0, 1, 0, 0}, {0, 0, 1, 0, -1, 0, 1, 0, 0}},
        {{2, 0, 0, 0, 1, 0, 0, 0, 1}, identity},
        {{1, 1, 0, 0, 1, 0, 0, 0, 1}, identity},
        {{1, 0, 0, 1, 0, 0, 0, 0, 1}, identity}, // two in one column
        {{0, 0, 0, 0, 1, 0, 0, 0, 1}, identity},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrientationOfRotation(c.matrix), c.expected);
}

TEST_F(ComponentTreeTest, MonitorPointTakesItsNumberFromTheInfo)
{
    // The number is read from the start of the info, so "7 left" gives 7, and a text that starts
    // with no number gives no id rather than 0.
    struct
    {
        const char* info;
        std::optional<int> id;
    } const cases[] = {{"12", 12}, {"7 left", 7}, {"none", std::nullopt}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.info);
        TFakeNode node;
        node.kind = TComponentTreeNode::kMonitorPointKind;
        node.info = c.info;
        const auto built = BuildComponentNode(node, m_context);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->numericId, c.id);
        // For this kind the info serves as the source of the number and is not kept as text, not
        // even when it holds no number.
        EXPECT_EQ(built->info, "");
    }
}

TEST_F(ComponentTreeTest, FailingCallsLeavePartlyFilledNodes)
{
    // The rows follow the order in which a node is read. A failure at the render mode, the kind or
    // the group question gives no node at all. After that the link, the power, the rotation and
    // the look are read in turn, and a failure ends the reading there: GetPower leaves no power
    // and no look, while GetRotation comes after the power and loses only what follows. A failing
    // colour is milder, as the default look takes its place.
    struct
    {
        const char* failing;
        bool built;
        bool hasLook; // the look was given (by the library or as the default)
        bool hasPower;
    } const cases[] = {
        {"GetRenderMode", false, false, false}, {"GetKind", false, false, false},
        {"QueryGroup", false, false, false},    {"GetLinkId", true, false, false},
        {"GetPower", true, false, false},       {"GetRotation", true, false, true},
        {"GetColor", true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failing);
        TFakeNode node;
        node.link = 8;
        node.power = 4.0;
        // No row expects this colour. Seeing it would mean that the look was read after a failure
        // that should have ended the reading.
        node.color = 0x111111;
        node.failing = {c.failing};
        const auto built = BuildComponentNode(node, m_context);
        ASSERT_EQ(built != nullptr, c.built);
        if (!built)
            continue;
        EXPECT_EQ(built->name, "node"); // the name is read after a failure too
        EXPECT_EQ(built->power.has_value(), c.hasPower);
        // A look that was never reached keeps the colour 0, which tells it from the default colour
        // given when GetColor fails.
        EXPECT_EQ(built->look.color, c.hasLook ? m_context.defaultColor : 0u);
    }
}

TEST_F(ComponentTreeTest, FailingLookGivesTheDefaultLook)
{
    // Two faces differ from the rest: face 3, at axis 1 and side 1, has a texture, and face 0 has
    // a colour. A mix-up of axis and side would move them.
    std::vector<TComponentLook::TFace> faces(6);
    faces[3].textured = true;
    faces[3].textureName = "Brick";
    faces[3].textureMode = 2;
    faces[0].color = 0x0000FF;
    // A failure anywhere in a look drops the whole of it. When the texture name or a face colour
    // fails, the result is plain in the default colour 0xABCDEF, not in the node's own 0x222222. A
    // solid or faced look leaves the single colour at 0.
    struct
    {
        const char* name;
        std::optional<std::string> solid;
        bool faced;
        std::optional<std::uint32_t> color;
        const char* failing;
        TComponentLook::EKind kind;
        std::uint32_t colour;
    } const cases[] = {
        {"plain", std::nullopt, false, 0x222222, "", TComponentLook::kPlain, 0x222222},
        {"no colour at all", std::nullopt, false, std::nullopt, "", TComponentLook::kPlain,
         0xABCDEF},
        {"solid texture", "Wood", false, 0x222222, "", TComponentLook::kSolid, 0},
        {"solid texture name fails", "Wood", false, 0x222222, "GetTextureName",
         TComponentLook::kPlain, 0xABCDEF},
        {"faced", std::nullopt, true, 0x222222, "", TComponentLook::kFaced, 0},
        {"faced colour fails", std::nullopt, true, 0x222222, "GetFaceColor", TComponentLook::kPlain,
         0xABCDEF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TFakeNode node;
        node.solidTexture = c.solid;
        if (c.faced)
            node.faces = faces;
        node.color = c.color;
        // An empty name stands for no failing call, and its first character is then the
        // terminator.
        if (*c.failing)
            node.failing = {c.failing};
        TComponentTreeNode target;
        // Called directly on a fresh node, so the result depends on the look calls alone and on no
        // earlier step of the tree walk.
        ApplyComponentLook(target, node, m_context.defaultColor);
        EXPECT_EQ(target.look.kind, c.kind);
        EXPECT_EQ(target.look.color, c.colour);
        if (c.kind == TComponentLook::kSolid)
        {
            EXPECT_EQ(target.look.textureName, "Wood");
        }
        if (c.kind == TComponentLook::kFaced)
        {
            EXPECT_EQ(target.look.faces[3], faces[3]);
            EXPECT_EQ(target.look.faces[0].color, 0x0000FFu);
        }
    }
}

TEST_F(ComponentTreeTest, NodeWhoseTextFailsKeepsItsPlaceAndParts)
{
    // The name and the info are independent: the one that fails stays empty, and the other is
    // still read.
    for (const char* failing : {"GetName", "GetInfo"})
    {
        SCOPED_TRACE(failing);
        auto chip = std::make_shared<TFakeNode>();
        chip->name = "chip";
        chip->info = "on top";
        chip->link = 8;
        chip->failing = {failing};
        // The chip sits inside a group to show that the failure neither removes it from its
        // parent's children nor ends the walk.
        auto group = Group({chip});
        TComponentTreeContext context = m_context;
        const auto built = BuildComponentNode(*group, context);
        ASSERT_TRUE(built);
        ASSERT_EQ(built->children.size(), 1u);
        const TComponentTreeNode& node = *built->children[0];
        EXPECT_EQ(node.name, std::string(failing) == "GetName" ? "" : "chip");
        EXPECT_EQ(node.info, std::string(failing) == "GetInfo" ? "" : "on top");
        EXPECT_EQ(node.parts, m_links[8]);
    }
}

// A child that fails ends the walk over its siblings, and those read before it stay. A child that
// is neither a group nor a component is passed over without ending anything, so the first row
// keeps "first" and "last" around it.
TEST_F(ComponentTreeTest, GroupKeepsTheChildrenBeforeAFailure)
{
    auto first = std::make_shared<TFakeNode>();
    first->name = "first";
    auto unreachable = std::make_shared<TFakeNode>();
    // Fails on the first question put to the child, before anything can be read from it.
    unreachable->failing = {"QueryNode"};
    auto last = std::make_shared<TFakeNode>();
    last->name = "last";
    auto neither = std::make_shared<TFakeNode>();
    neither->component = false;
    struct
    {
        const char* name;
        std::vector<std::shared_ptr<TFakeNode>> children;
        std::set<std::string> failing;
        std::vector<std::string> kept;
    } const cases[] = {
        {"all read", {first, neither, last}, {}, {"first", "last"}},
        {"a child cannot be reached", {first, unreachable, last}, {}, {"first"}},
        {"a child cannot be had", {first, last}, {"GetChild1"}, {"first"}},
        {"the count fails", {first, last}, {"GetChildCount"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto group = Group(c.children, TComponentTreeNode::kBoardKind);
        group->failing = c.failing;
        group->maxTemperature = 90.0;
        // Building a tree writes to the context, here hasBoards, so each row works on its own copy
        // and cannot see a board noted by the row before.
        TComponentTreeContext context = m_context;
        const auto built = BuildComponentNode(*group, context);
        ASSERT_TRUE(built);
        std::vector<std::string> kept;
        for (const auto& child : built->children)
            kept.push_back(child->name);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(built->name, "group");
        // The board mark comes from the kind and is set in each row, also when not even the child
        // count can be read.
        EXPECT_TRUE(built->board);
        EXPECT_TRUE(context.hasBoards);
        // The temperature comes after the children: only a whole walk reaches it.
        EXPECT_EQ(built->maxTemperature.has_value(), c.kept.size() == 2);
    }
}

TEST_F(ComponentTreeTest, MissingLibraryGivesNoTree)
{
    // One factory returns null and the other is given a folder that does not exist. Both must end
    // in a null tree and not in an exception.
    EXPECT_FALSE(LoadComponentData(
        "block", [] { return nullptr; }, m_context));
    EXPECT_FALSE(LoadComponentData("block", MakeZuvLibraryFactory("/nonexistent"), m_context));
}

TEST_F(ComponentTreeTest, RealLibraryLoadedAtRunTime)
{
    // The objects are counted by reference. The test gives up its own reference to a node right
    // after handing it to its parent, which must therefore hold one of its own.
    CZuvData* data = nullptr;
    CZuvData::CreateNew(&data);
    CZuvNodeGroup* root = nullptr;
    CZuvNodeGroup::CreateNew(&root);
    root->SetNodeInfo("Model", "", 20, 1, false);
    CZuvNodeComponent* chip = nullptr;
    CZuvNodeComponent::CreateNew(&chip);
    // The last two numbers are the render mode and the hidden mark. Mode 3 with hidden set gives
    // the two flags checked below.
    chip->SetNodeInfo("Chip", "U1", 10, 3, true);
    // The id must be a key of the fixture's links, as the block carries the number and the context
    // turns it into parts.
    chip->SetLinkId(8);
    chip->SetPower(1, 1.5);
    chip->SetMaxTemperature(100.0);
    TZuvLook look;
    look.color = 0x00FF00;
    chip->SetVisualProps(look);
    chip->SetRotation({0, -1, 0, 1, 0, 0, 0, 0, 1});
    root->AppendNode(chip);
    chip->Release();
    data->SetRootObject(root);
    root->Release();
    std::string block;
    // The data is written out and then released, so the tree built below can come only from the
    // bytes in the block.
    data->WriteObject(block);
    data->Release();
    // As the plot file carries it: padded to whole words.
    block.append((4 - block.size() % 4) % 4, '\0');

    // The block now ends in up to three zero bytes that the loader must accept. A size of 10 gains
    // (4 - 2) % 4 = 2, and a size of 8 gains none, because the outer remainder turns 4 into 0.
    const auto tree = LoadComponentData(block, MakeZuvLibraryFactory(ZUVDATA_FOLDER), m_context);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->group);
    EXPECT_EQ(tree->name, "Model");
    EXPECT_EQ(tree->kind, 20);
    ASSERT_EQ(tree->children.size(), 1u);
    const TComponentTreeNode& node = *tree->children[0];
    EXPECT_EQ(node.name, "Chip");
    EXPECT_EQ(node.info, "U1");
    // The same pointers as in the fixture's list: the tree refers to the plot's parts and does not
    // copy them.
    EXPECT_EQ(node.parts, m_links[8]);
    EXPECT_EQ(node.flags, TComponentTreeNode::kVariableMaxFlag | TComponentTreeNode::kHiddenFlag);
    EXPECT_EQ(node.power, 1.5);
    EXPECT_EQ(node.maxTemperature, 100.0);
    EXPECT_EQ(node.orientation, (std::array<std::int32_t, 9>{0, -1, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(node.look.color, 0x00FF00u);

    // A block the library cannot read gives no tree.
    EXPECT_FALSE(LoadComponentData("ZUVD and then nothing", MakeZuvLibraryFactory(ZUVDATA_FOLDER),
                                   m_context));
}
