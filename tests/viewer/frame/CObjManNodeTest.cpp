// Tests of the objects-manager nodes: how a group hands hiding and the current-object mark to
// its subtree, which nodes take a check mark, which children keep their appearance, paths and
// the children's order.
#include "viewer/frame/CObjManNode.h"

#include "viewer/frame/CObjManComp.h"
#include "viewer/frame/ObjManRootGroups.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A group "g" with a component node "a" and a sub-group "s" holding component node "b".
struct TTree
{
    // InsertChild takes over the unique_ptr and returns the plain node pointer. The casts restore
    // the type each node was made with, and s has to exist before b can go under it.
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
    // The descendants without the group itself, because the group carries kCurrent while the nodes
    // under it must not.
    std::vector<const CObjManNode*> Below() const { return {a, sub, b}; }
    std::vector<const CObjManNode*> All() const { return {&group, a, sub, b}; }

    // The group owns the whole tree. The pointers below it are plain views, good only while their
    // nodes live.
    CObjManGroup group;
    CObjManComp* a;
    CObjManGroup* sub;
    CObjManComp* b;
};

TEST(CObjManNodeTest, GroupsHandHidingAndTheCurrentMarkToTheirSubtree)
{
    TTree tree;
    // The first argument of ModifyFlags holds the bits to clear, the second the bits to set. Here
    // b gets a hidden bit of its own before the group is touched.
    tree.b->ModifyFlags(0, CObjManNode::kHidden);
    tree.group.ModifyFlags(0, CObjManNode::kCurrent);
    EXPECT_TRUE(tree.group.HasFlags(CObjManNode::kCurrent | CObjManNode::kInsideCurrent));
    for (const CObjManNode* node : tree.Below())
    {
        EXPECT_TRUE(node->HasFlags(CObjManNode::kInsideCurrent)) << node->GetName().str();
        EXPECT_FALSE(node->HasFlags(CObjManNode::kCurrent)) << node->GetName().str();
    }
    // One call clears and sets together, and both reach the subtree. Only kCurrent is named, yet
    // kInsideCurrent must go as well, from the group and from the nodes below.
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
    // Setting the mark on a plain component is dropped without an error, so a caller has to read
    // the flag back to know.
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
        // A common starting value makes a child that was skipped distinguishable from one that
        // took the group's value.
        kinds[i]->SetAppearance(CObjManNode::kTypeColour);
    }
    group.SetAppearance(CObjManNode::kVariableColour);
    EXPECT_EQ(kinds[0]->GetAppearance(), CObjManNode::kVariableColour);
    EXPECT_EQ(kinds[1]->GetAppearance(), CObjManNode::kTypeColour);
    EXPECT_EQ(kinds[2]->GetAppearance(), CObjManNode::kTypeColour);
    // The exception for kinds 47 and 48 does not extend to this value: all three children take it.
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
    // Pairs of type code and expected icon. Codes 46 to 49 are shifted by 8, while 15, 16, 58 and
    // 59 follow no common offset. Codes 0, -3, 52 and 60 give icon 0.
    const std::pair<int, int> cases[] = {{1, 1},   {14, 14}, {15, 24}, {16, 4}, {46, 54},
                                         {47, 55}, {48, 56}, {49, 57}, {52, 0}, {58, 74},
                                         {59, 6},  {60, 0},  {0, 0},   {-3, 0}};
    for (const auto& [code, icon] : cases)
        EXPECT_EQ(GetComponentImageIndex(code), icon) << code;
}

TEST(CObjManNodeTest, PathsInsertionAndRemoval)
{
    TTree tree;
    // The top node contributes nothing to a path, so b is "/s/b" and not "/g/s/b".
    EXPECT_EQ(tree.group.GetPath(), "");
    EXPECT_EQ(tree.a->GetPath(), "/a");
    EXPECT_EQ(tree.b->GetPath(), "/s/b");
    EXPECT_TRUE(tree.b->IsDescendantOf(&tree.group));
    EXPECT_FALSE(tree.a->IsDescendantOf(tree.sub));

    auto first = std::make_unique<CObjManNode>();
    // An index out of range is clamped: -5 inserts at the front, and 99 below appends, giving
    // first, a, s, last.
    CObjManNode* raw = tree.group.InsertChild(std::move(first), -5);
    EXPECT_EQ(tree.group.IndexOfChild(raw), 0);
    EXPECT_EQ(raw->GetParent(), &tree.group);
    CObjManNode* last = tree.group.InsertChild(std::make_unique<CObjManNode>(), 99);
    EXPECT_EQ(tree.group.IndexOfChild(last), 3);
    // RemoveChild gives ownership back. Holding the node in taken keeps tree.a pointing at a live
    // object for the two lookups that follow, which report -1 and null for a node no longer in the
    // group.
    std::unique_ptr<CObjManNode> taken = tree.group.RemoveChild(tree.a);
    EXPECT_EQ(taken.get(), tree.a);
    EXPECT_EQ(tree.group.IndexOfChild(tree.a), -1);
    EXPECT_EQ(tree.group.RemoveChild(tree.a), nullptr);
    // The new first node, s and the new last node remain. The count covers direct children, so b
    // under s is not included.
    EXPECT_EQ(tree.group.GetChildCount(), 3);
}

} // namespace
