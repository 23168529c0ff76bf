// Tests of the objects-manager nodes: how a group hands hiding and the current-object mark to
// its subtree, which nodes take a check mark, which children keep their appearance, paths and
// the children's order, saved display states, unique names, leaf walks, look-up by path,
// collecting and cloning.
#include "viewer/treenodes/CObjManNode.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A group "g" with a component node "a" and a sub-group "s" holding component node "b".
struct TTree
{
    // InsertChild takes ownership and returns a base pointer, so the casts only restore the type
    // that was just created. The stored pointers stay valid while the nodes remain in the tree.
    TTree()
    {
        group.SetName("g");
        a = static_cast<CObjManComp*>(group.InsertChild(std::make_unique<CObjManComp>()));
        a->SetName("a");
        sub = static_cast<CObjManGroup*>(group.InsertChild(std::make_unique<CObjManGroup>()));
        sub->SetName("s");
        b = static_cast<CObjManComp*>(sub->InsertChild(std::make_unique<CObjManComp>()));
        b->SetName("b");
    }
    std::vector<const CObjManNode*> Below() const { return {a, sub, b}; }
    // Lists the nodes in pre-order, the order in which display states are saved and restored. The
    // state tests index into it, so it must match the order of insertion above.
    std::vector<const CObjManNode*> All() const { return {&group, a, sub, b}; }

    CObjManGroup group;
    CObjManComp* a;
    CObjManGroup* sub;
    CObjManComp* b;
};

TEST(CObjManNodeTest, GroupsHandHidingAndTheCurrentMarkToTheirSubtree)
{
    TTree tree;
    // ModifyFlags takes the bits to clear first and the bits to set second. Hiding the deepest
    // node by itself gives it a bit that the group's later changes must override.
    tree.b->ModifyFlags(0, CObjManNode::kHidden);
    tree.group.ModifyFlags(0, CObjManNode::kCurrent);
    // The node that gets the current mark also counts as inside the current object; its
    // descendants get only the second bit.
    EXPECT_TRUE(tree.group.HasFlags(CObjManNode::kCurrent | CObjManNode::kInsideCurrent));
    for (const CObjManNode* node : tree.Below())
    {
        EXPECT_TRUE(node->HasFlags(CObjManNode::kInsideCurrent)) << node->GetName().str();
        EXPECT_FALSE(node->HasFlags(CObjManNode::kCurrent)) << node->GetName().str();
    }
    // One call clears one bit and sets another. Only kCurrent is named for clearing, yet
    // kInsideCurrent has to go from the whole subtree with it.
    tree.group.ModifyFlags(CObjManNode::kCurrent, CObjManNode::kHidden);
    for (const CObjManNode* node : tree.All())
    {
        EXPECT_EQ(node->GetFlags() & (CObjManNode::kCurrent | CObjManNode::kInsideCurrent), 0u)
            << node->GetName().str();
        EXPECT_TRUE(node->HasFlags(CObjManNode::kHidden)) << node->GetName().str();
    }
    // Showing the group shows every descendant, whatever its own bit was.
    tree.group.ModifyFlags(CObjManNode::kHidden, 0);
    EXPECT_FALSE(tree.b->HasFlags(CObjManNode::kHidden));
}

TEST(CObjManNodeTest, OnlyCheckableNodesTakeTheCheckMark)
{
    CObjManComp component;
    // The request is dropped without an error, so a caller has to read the flag back to know
    // whether it was taken.
    component.ModifyFlags(0, CObjManNode::kChecked);
    EXPECT_FALSE(component.HasFlags(CObjManNode::kChecked));
    CObjManGroupStreamtrace streamlines;
    streamlines.ModifyFlags(0, CObjManNode::kChecked);
    EXPECT_TRUE(streamlines.HasFlags(CObjManNode::kChecked));
}

TEST(CObjManNodeTest, VariableColourLeavesCoolingDevicesAndRacksAlone)
{
    CObjManGroupComp group;
    CObjManComp* kinds[3];
    const int kindCodes[3] = {1, 47, 48}; // a solid block, a cooling device, a rack
    for (int i = 0; i < 3; ++i)
    {
        kinds[i] = static_cast<CObjManComp*>(group.InsertChild(std::make_unique<CObjManComp>()));
        kinds[i]->SetKind(kindCodes[i]);
        // Sets a known starting mode, so that a node which ignores the next change can be told
        // from one that took it.
        kinds[i]->SetAppearance(CObjManNode::kTypeColour);
    }
    // The group passes the mode to its children but skips kinds 47 and 48, which keep the type
    // colour.
    group.SetAppearance(CObjManNode::kVariableColour);
    EXPECT_EQ(kinds[0]->GetAppearance(), CObjManNode::kVariableColour);
    EXPECT_EQ(kinds[1]->GetAppearance(), CObjManNode::kTypeColour);
    EXPECT_EQ(kinds[2]->GetAppearance(), CObjManNode::kTypeColour);
    // The exception covers kVariableColour only; the maximum variant reaches the same two kinds.
    group.SetAppearance(CObjManNode::kVariableMaxColour);
    for (const CObjManComp* node : kinds)
        EXPECT_EQ(node->GetAppearance(), CObjManNode::kVariableMaxColour);
    // A node without appearance keeps none.
    CObjManGroupSection sections;
    sections.SetAppearance(CObjManNode::kOwnColour);
    EXPECT_EQ(sections.GetAppearance(), 0u);
}

TEST(CObjManNodeTest, IconsFollowTheComponentTypeCode)
{
    // The icon is not simply the code. Codes 1 and 14 map to themselves and 46 to 49 give the code
    // plus 8, while 15, 16, 58 and 59 follow neither pattern. The codes 52, 60, 0 and -3 give icon
    // 0.
    const std::pair<int, int> cases[] = {{1, 1},   {14, 14}, {15, 24}, {16, 4}, {46, 54},
                                         {47, 55}, {48, 56}, {49, 57}, {52, 0}, {58, 74},
                                         {59, 6},  {60, 0},  {0, 0},   {-3, 0}};
    for (const auto& [code, icon] : cases)
        EXPECT_EQ(GetComponentImageIndex(code), icon) << code;
}

TEST(CObjManNodeTest, PathsInsertionAndRemoval)
{
    TTree tree;
    // The node at the top adds nothing to a path, not even its name: "b" inside "s" inside "g" is
    // "/s/b", and "g" itself is the empty string.
    EXPECT_EQ(tree.group.GetPath(), "");
    EXPECT_EQ(tree.a->GetPath(), "/a");
    EXPECT_EQ(tree.b->GetPath(), "/s/b");
    EXPECT_TRUE(tree.b->IsDescendantOf(&tree.group));
    EXPECT_FALSE(tree.a->IsDescendantOf(tree.sub));

    auto first = std::make_unique<CObjManNode>();
    // Positions outside the list are brought back into it: -5 becomes the front, and 99 below
    // becomes the end, index 3 behind the new node, "a" and "s".
    CObjManNode* raw = tree.group.InsertChild(std::move(first), -5);
    EXPECT_EQ(tree.group.IndexOfChild(raw), 0);
    EXPECT_EQ(raw->GetParent(), &tree.group);
    CObjManNode* last = tree.group.InsertChild(std::make_unique<CObjManNode>(), 99);
    EXPECT_EQ(tree.group.IndexOfChild(last), 3);
    // Removal hands ownership back. Holding it in taken keeps the node alive, so tree.a can still
    // be passed to the calls below.
    std::unique_ptr<CObjManNode> taken = tree.group.RemoveChild(tree.a);
    EXPECT_EQ(taken.get(), tree.a);
    EXPECT_EQ(tree.group.IndexOfChild(tree.a), -1);
    // A node that is no longer a child gives null and changes nothing; the new first node, "s" and
    // the last one remain.
    EXPECT_EQ(tree.group.RemoveChild(tree.a), nullptr);
    EXPECT_EQ(tree.group.GetChildCount(), 3);
}

TEST(CObjManNodeTest, TogglingFlipsWhatTheNodeMayTakeAndHandsHidingDown)
{
    CObjManComp component;
    // Toggling obeys the same limit as setting: a component takes no check mark, so there is
    // nothing to flip.
    component.ToggleFlags(CObjManNode::kChecked);
    EXPECT_FALSE(component.HasFlags(CObjManNode::kChecked));
    CObjManGroupStreamtrace streamlines;
    streamlines.ToggleFlags(CObjManNode::kChecked);
    EXPECT_TRUE(streamlines.HasFlags(CObjManNode::kChecked));
    streamlines.ToggleFlags(CObjManNode::kChecked);
    EXPECT_FALSE(streamlines.HasFlags(CObjManNode::kChecked));

    // Toggling hidden on a group hides, then shows, every descendant, whatever its own bit.
    TTree tree;
    // One child starts out hidden. If the group flipped each node separately, this one would
    // become visible; instead the group's own new state is passed down.
    tree.a->ModifyFlags(0, CObjManNode::kHidden);
    tree.group.ToggleFlags(CObjManNode::kHidden);
    for (const CObjManNode* node : tree.All())
        EXPECT_TRUE(node->HasFlags(CObjManNode::kHidden)) << node->GetName().str();
    tree.group.ToggleFlags(CObjManNode::kHidden);
    for (const CObjManNode* node : tree.All())
        EXPECT_FALSE(node->HasFlags(CObjManNode::kHidden)) << node->GetName().str();

    // Toggling the current mark on brings 0x8 along and hands it down; off takes it away.
    tree.group.ToggleFlags(CObjManNode::kCurrent);
    EXPECT_TRUE(tree.group.HasFlags(CObjManNode::kCurrent | CObjManNode::kInsideCurrent));
    EXPECT_TRUE(tree.b->HasFlags(CObjManNode::kInsideCurrent));
    EXPECT_FALSE(tree.b->HasFlags(CObjManNode::kCurrent));
    // The group is part of the check below as well: it must lose the inside bit that came along
    // with the mark.
    tree.group.ToggleFlags(CObjManNode::kCurrent);
    for (const CObjManNode* node : tree.All())
        EXPECT_EQ(node->GetFlags() & CObjManNode::kInsideCurrent, 0u) << node->GetName().str();
}

TEST(CObjManNodeTest, DisplayStatesComeBackInPreOrder)
{
    TTree tree;
    // Each node gets a different kind of change, so that a state restored to the wrong node would
    // show up.
    tree.a->ModifyFlags(0, CObjManNode::kHidden);
    tree.sub->ModifyFlags(0, CObjManNode::kCollapsed);
    tree.b->SetAppearance(CObjManNode::kOwnColour);
    CObjManNodeStateList states;
    tree.group.SaveState(states);
    // One entry per node in pre-order: the group at 0, "a" at 1, "s" at 2 and "b" at 3.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[1].m_flags, tree.a->GetFlags());
    EXPECT_EQ(states[2].m_flags & CObjManNode::kCollapsed, CObjManNode::kCollapsed);
    EXPECT_EQ(states[3].m_appearance, CObjManNode::kOwnColour);

    // Change everything, then restore: the display bits and modes come back, the others stay.
    tree.group.ModifyFlags(CObjManNode::kHidden, CObjManNode::kCurrent);
    tree.sub->ModifyFlags(CObjManNode::kCollapsed, 0);
    tree.group.SetAppearance(CObjManNode::kWireframe);
    // The cursor is both input and output: the index of the next state to use, moved on by one for
    // each node restored.
    int cursor = 0;
    EXPECT_TRUE(tree.group.RestoreState(states, cursor));
    EXPECT_EQ(cursor, 4);
    // The current mark was set after the save, and it survives. Restoring replaces the display
    // bits and leaves kCurrent and kInsideCurrent as they are. Being hidden comes back for "a"
    // although the group is restored as visible.
    EXPECT_TRUE(tree.a->HasFlags(CObjManNode::kHidden | CObjManNode::kInsideCurrent));
    EXPECT_TRUE(tree.sub->HasFlags(CObjManNode::kCollapsed));
    EXPECT_TRUE(tree.group.HasFlags(CObjManNode::kCurrent));
    EXPECT_EQ(tree.b->GetAppearance(), CObjManNode::kOwnColour);

    // A mode beyond the last comes back as the last, without looking at 0x80000.
    CObjManNodeStateList odd;
    // The mode 9 lies past the end of the known ones and is limited to the last,
    // kVariableMaxColour.
    odd.emplace_back(0, 9);
    CObjManNode plain;
    // The cursor has moved past the single entry after each restore, so it goes back to 0 before
    // the list is used again.
    cursor = 0;
    EXPECT_TRUE(plain.RestoreState(odd, cursor));
    EXPECT_EQ(plain.GetAppearance(), CObjManNode::kVariableMaxColour);
    // A state without a mode leaves the mode alone.
    odd[0].m_bHasAppearance = false;
    // A valid mode that differs from the present one, so that the check would notice if it were
    // applied despite the cleared m_bHasAppearance.
    odd[0].m_appearance = 1;
    cursor = 0;
    EXPECT_TRUE(plain.RestoreState(odd, cursor));
    EXPECT_EQ(plain.GetAppearance(), CObjManNode::kVariableMaxColour);
}

TEST(CObjManNodeTest, StateListsShorterAndLongerThanTheTree)
{
    // With two states the group and "a" are restored, then "s" finds none and the result is false;
    // what was done is not undone. With six, four are used and the cursor stops at 4, leaving two
    // unread, which still counts as success.
    const struct
    {
        int states;
        bool result;
        int restored; // nodes in pre-order that came back hidden
    } cases[] = {{0, false, 0}, {2, false, 2}, {4, true, 4}, {6, true, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.states);
        TTree tree;
        CObjManNodeStateList states;
        for (int i = 0; i < c.states; ++i)
            states.emplace_back(CObjManNode::kHidden, 0);
        int cursor = 0;
        EXPECT_EQ(tree.group.RestoreState(states, cursor), c.result);
        EXPECT_EQ(cursor, c.restored);
        const std::vector<const CObjManNode*> all = tree.All();
        // With two states the group comes back hidden while "s" and "b" stay visible. Restoring
        // therefore sets each node separately and does not pass hiding down as ModifyFlags does.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(all[i]->HasFlags(CObjManNode::kHidden), i < c.restored) << i;
    }
}

TEST(CObjManNodeTest, UniqueChildNames)
{
    // Digits at the end of the base are split off as a number, and counting goes up from the next
    // one until a name is free. "Group" counts from 1, so with Group1 and Group3 taken the gap
    // Group2 is used. "L09" splits into "L" and 9 and gives "L10", without the leading zero. In
    // "Word12345678" the prefix is "Word1" and the number 2345678.
    const struct
    {
        std::vector<std::string> children;
        const char* base;
        // Allows the base itself as the answer when it is free and has no number at its end.
        // "Group" may stay "Group", but "L7" still becomes "L8".
        bool keep;
        const char* expected;
    } cases[] = {
        {{}, "Group", false, "Group1"},
        {{}, "Group", true, "Group"},
        {{"Group"}, "Group", true, "Group1"},
        {{"Group1", "Group2"}, "Group", false, "Group3"},
        {{"Group1", "Group3"}, "Group", false, "Group2"},
        {{}, "L7", false, "L8"},
        {{}, "L7", true, "L8"},
        {{"L8", "L9"}, "L7", false, "L10"},
        {{}, "L09", false, "L10"},
        // Seven digits at most: the eighth from the end stays in the prefix.
        {{}, "Word12345678", false, "Word12345679"},
        {{"Word12345679"}, "Word12345678", false, "Word12345680"},
        {{}, "7", false, "8"},
        {{}, "", false, "1"},
        {{}, "", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.base) + (c.keep ? " kept" : ""));
        CObjManGroup group;
        for (const std::string& name : c.children)
            group.InsertChild(std::make_unique<CObjManNode>())->SetName(name.c_str());
        EXPECT_EQ(group.MakeUniqueChildName(c.base, c.keep), c.expected);
    }
}

TEST(CObjManNodeTest, LeafWalksSkipGroupsAndEmptyOnes)
{
    // root: [empty, a, [ [empty], b, [c] ], empty, d]
    CObjManGroup root;
    std::vector<CObjManNode*> leaves;
    // Records the leaves as they are inserted. The tree below is built from front to back, so this
    // order is also the one a depth-first walk must give.
    auto leaf = [&](CObjManGroup& into, const char* name)
    {
        CObjManNode* node = into.InsertChild(std::make_unique<CObjManNode>());
        node->SetName(name);
        leaves.push_back(node);
    };
    auto group = [](CObjManGroup& into)
    { return static_cast<CObjManGroup*>(into.InsertChild(std::make_unique<CObjManGroup>())); };
    // An empty group comes first, so the walk cannot simply start at the first child; it has to
    // look on for "a".
    group(root);
    leaf(root, "a");
    CObjManGroup* mid = group(root);
    group(*group(*mid));
    leaf(*mid, "b");
    // "c" is the last node of its group, and that group is the last child of mid. To get to "d"
    // the walk must climb two levels and then step over another empty group.
    leaf(*group(*mid), "c");
    group(root);
    leaf(root, "d");

    std::vector<CObjManNode*> visited;
    // End is a position of its own, compared through IsEqual, and GetLeaf may be called only while
    // the walk has not reached it.
    for (CObjManLeafIterator it = root.BeginLeaves(); !it.IsEqual(root.EndLeaves()); it.Next())
        visited.push_back(it.GetLeaf());
    EXPECT_EQ(visited, leaves);
    EXPECT_EQ(root.CountLeaves(), 4);
    EXPECT_EQ(mid->CountLeaves(), 2);

    // Only empty groups, or nothing: the walk is over at once.
    CObjManGroup hollow;
    // One group holds another empty group and a second one holds nothing, so the search for a
    // first leaf has to descend, return and still find none.
    group(*group(hollow));
    group(hollow);
    EXPECT_TRUE(hollow.BeginLeaves().IsEqual(hollow.EndLeaves()));
    EXPECT_EQ(hollow.CountLeaves(), 0);
    CObjManGroup none;
    EXPECT_TRUE(none.BeginLeaves().IsEqual(none.EndLeaves()));
    // A walk of a sub-group stays inside it.
    std::vector<CObjManNode*> inside;
    // "c" ends this walk, although the whole tree goes on to "d": the climb must stop at the group
    // where the walk began.
    for (CObjManLeafIterator it = mid->BeginLeaves(); !it.IsEqual(mid->EndLeaves()); it.Next())
        inside.push_back(it.GetLeaf());
    EXPECT_EQ(inside, (std::vector<CObjManNode*>{leaves[1], leaves[2]}));
}

TEST(CObjManNodeTest, FindByPathStartsWithTheStartNodesOwnName)
{
    TTree tree;
    // The first part must equal the start node's whole name, upper and lower case included, and
    // each further part names a direct child. So "gg/a" and "G/a" fail at once, "g/b" fails
    // because "b" lies under "s", and a slash at the end finds nothing.
    const struct
    {
        const char* path;
        const CObjManNode* expected;
    } cases[] = {
        {"g", &tree.group}, {"g/a", tree.a},   {"g/s/b", tree.b},   {"g/s", tree.sub},
        {"G/a", nullptr},   {"g/b", nullptr},  {"g/a/x", nullptr},  {"", nullptr},
        {"g/", nullptr},    {"gg/a", nullptr}, {"g/s/b/", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CObjManNode::FindByPath(&tree.group, c.path), c.expected);
    }
    EXPECT_EQ(CObjManNode::FindByPath(nullptr, "g"), nullptr);
    // A path from GetPath, prefixed with the root's name, finds the node again.
    EXPECT_EQ(CObjManNode::FindByPath(&tree.group, CString("g") + tree.b->GetPath()), tree.b);
    // The first of two equal names wins.
    CObjManNode* twin = tree.group.InsertChild(std::make_unique<CObjManNode>());
    // The twin is appended behind the existing "a", so a search from the front meets the older
    // node first.
    twin->SetName("a");
    EXPECT_EQ(CObjManNode::FindByPath(&tree.group, "g/a"), tree.a);
}

TEST(CObjManNodeTest, CollectingTakesArraysHollowBoxesAndHeatSinksWhole)
{
    CObjManGroupComp root;
    std::vector<CObjManNode*> expected;
    for (const int kind : {24, 25, 26, 27, 18}) // array, hollow box, heat sink, board, complex
    {
        auto* group =
            static_cast<CObjManGroupComp*>(root.InsertChild(std::make_unique<CObjManGroupComp>()));
        // The kind alone decides: each group has the same content, one component.
        group->SetKind(kind);
        CObjManNode* inner = group->InsertChild(std::make_unique<CObjManComp>());
        const bool whole = kind >= 24 && kind <= 26;
        // Kinds 24 to 26 are expected as the group node itself, without the component inside. For
        // 27 and 18 the group is passed over and its component is expected in its place.
        expected.push_back(whole ? static_cast<CObjManNode*>(group) : inner);
    }
    std::vector<CObjManNode*> nodes;
    root.CollectNodes(nodes);
    EXPECT_EQ(nodes, expected);
}

TEST(CObjManNodeTest, ClonesAreDeepAndKeepTheirGroupKind)
{
    CObjManGroupTable tables;
    tables.SetName("Tables");
    // Mask, name and flags must reach the copy, while the id text set next must not: the clone's
    // is empty.
    tables.m_groupMask = 0x5;
    tables.SetIdText("id");
    // The child is of another group class than its parent, so the test can see that each level is
    // cloned as its own class.
    tables.InsertChild(std::make_unique<CObjManGroupLabel>())->SetName("inner");
    const std::unique_ptr<CObjManNode> copy = tables.Clone();
    auto* table = dynamic_cast<CObjManGroupTable*>(copy.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_groupMask, 0x5u);
    EXPECT_EQ(table->GetName(), "Tables");
    EXPECT_EQ(table->GetIdText(), "");
    EXPECT_EQ(table->GetFlags(), tables.GetFlags());
    ASSERT_EQ(table->GetChildCount(), 1);
    // The child must be a new object whose parent is the copy. Sharing it, or leaving its parent
    // pointing at the source, would tie the two trees together.
    EXPECT_NE(table->GetChild(0), tables.GetChild(0));
    EXPECT_NE(dynamic_cast<CObjManGroupLabel*>(table->GetChild(0)), nullptr);
    EXPECT_EQ(table->GetChild(0)->GetParent(), table);

    // A component group clones into a plain group.
    CObjManGroupComp components;
    components.SetKind(26);
    // Cloning gives a CObjManGroup here, and this temperature is not carried over: the copy
    // reports kNoTemperature.
    components.SetMaxTemperature(350.0);
    const std::unique_ptr<CObjManNode> plain = components.Clone();
    EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(CObjManGroup));
    EXPECT_EQ(static_cast<CObjManGroup*>(plain.get())->GetMaxTemperature(),
              CObjManGroup::kNoTemperature);
}

TEST(CObjManNodeTest, MovingAChildShiftsTheOnesBetween)
{
    // The target is the index the child has after the move. Moving 0 to 3 takes "a" out, leaves
    // "bcd" and puts it at the end. Moving to the same place, or using an index outside 0 to 3,
    // returns false and leaves the order alone.
    const struct
    {
        int from;
        int to;
        bool moved;
        const char* order;
    } cases[] = {
        {0, 3, true, "bcda"},  {3, 0, true, "dabc"},   {1, 2, true, "acbd"},
        {2, 2, false, "abcd"}, {-1, 2, false, "abcd"}, {0, 4, false, "abcd"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        CObjManGroup group;
        for (const char* name : {"a", "b", "c", "d"})
            group.InsertChild(std::make_unique<CObjManNode>())->SetName(name);
        EXPECT_EQ(group.MoveChild(c.from, c.to), c.moved);
        std::string order;
        for (int i = 0; i < group.GetChildCount(); ++i)
            order += group.GetChild(i)->GetName().str();
        EXPECT_EQ(order, c.order);
    }
}

TEST(CObjManNodeTest, AGroupsPowerIsTheSumOfWhatItsChildrenKnow)
{
    CObjManGroup group;
    // The starting value differs from the expected 0.0, so the check proves that an empty group
    // writes its sum.
    double power = -1.0;
    EXPECT_TRUE(group.GetTotalPower(power));
    EXPECT_EQ(power, 0.0);
    // A component knows its power only while it stands for a part.
    CPlotComponent part;
    // Adds a component that stands for a part and has a power, the two things needed for it to
    // count.
    const auto powered = [&](CObjManGroup& into, double watts)
    {
        auto* node = static_cast<CObjManComp*>(into.InsertChild(std::make_unique<CObjManComp>()));
        node->AddPlotComponent(&part);
        node->SetPower(watts);
    };
    powered(group, 2.5);
    group.InsertChild(std::make_unique<CObjManComp>());
    // This node has a power but stands for no part, so its 8.0 must not enter the sum. Neither it
    // nor the bare node before it makes the call fail.
    static_cast<CObjManComp*>(group.InsertChild(std::make_unique<CObjManComp>()))->SetPower(8.0);
    auto* sub = static_cast<CObjManGroup*>(group.InsertChild(std::make_unique<CObjManGroup>()));
    powered(*sub, 1.0);
    EXPECT_TRUE(group.GetTotalPower(power));
    // The sub-group's sum is included: 2.5 from the direct child plus 1.0 from the nested one.
    EXPECT_EQ(power, 3.5);
}

} // namespace

TEST(CObjManGroupTest, AnyLeafWithAppearanceLooksAtShownLeavesThatTakeAppearances)
{
    // nested puts the leaf into the inner group instead of the root, to show that the search goes
    // down.
    struct TLeaf
    {
        std::uint32_t flags;
        std::uint32_t appearance;
        bool nested;
    };
    struct TCase
    {
        const char* name;
        std::vector<TLeaf> leaves;
        bool found;
    };
    constexpr std::uint32_t kTakes = CObjManNode::kHasAppearance;
    constexpr std::uint32_t kHidden = CObjManNode::kHidden;
    // A leaf counts when it is not hidden, has kHasAppearance and its mode is one of the two asked
    // for. In the last case the first leaf has the wrong mode and the second is hidden, so the
    // third, one level down, has to be found. A mode without kHasAppearance is ignored.
    const TCase cases[] = {
        {"none", {}, false},
        {"own colours", {{kTakes, CObjManNode::kOwnColour, false}}, false},
        {"variable colours", {{kTakes, CObjManNode::kVariableColour, false}}, true},
        {"maximum colours deep down", {{kTakes, CObjManNode::kVariableMaxColour, true}}, true},
        {"hidden", {{kTakes | kHidden, CObjManNode::kVariableColour, false}}, false},
        {"takes no appearance", {{0, CObjManNode::kVariableColour, false}}, false},
        {"one of several",
         {{kTakes, CObjManNode::kWireframe, false},
          {kTakes | kHidden, CObjManNode::kVariableColour, true},
          {kTakes, CObjManNode::kVariableMaxColour, true}},
         true},
    };
    for (const TCase& c : cases)
    {
        CObjManGroup root;
        // The inner group exists in each case, so "none" also covers a root that contains only an
        // empty group.
        auto* inner =
            static_cast<CObjManGroup*>(root.InsertChild(std::make_unique<CObjManGroup>()));
        for (const TLeaf& leaf : c.leaves)
            (leaf.nested ? *inner : root)
                .InsertChild(std::make_unique<CObjManNode>(leaf.flags, leaf.appearance));
        EXPECT_EQ(root.AnyLeafWithAppearance(CObjManNode::kVariableColour,
                                             CObjManNode::kVariableMaxColour),
                  c.found)
            << c.name;
    }
}
