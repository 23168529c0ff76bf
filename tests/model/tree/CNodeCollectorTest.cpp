// Collecting nodes by their own flags or by the flags of the groups above them, in the
// settings the program uses: selected nodes with everything inside selected groups, and the
// nodes to paint.
#include "model/tree/CNodeCollector.h"

#include "tests/model/ModelTestSupport.h"

#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Names(const Array<CNodeObj*>& nodes)
{
    std::string names;
    for (const CNodeObj* node : nodes)
        names += (names.empty() ? "" : ",") + node->GetName().str();
    return names;
}

TEST(CNodeCollectorTest, CollectsByOwnOrAncestorFlags)
{
    // Root { Sel (selected) { In1, In2 (no paint) }, Own (selected), NoPaint (no paint),
    // Internal (no paint, internal) }
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    auto* selected = MakeNode<CGroupObj>("Sel");
    selected->ModifyFlags(NODE_SELECTED, 0);
    root->AddChild(selected);
    selected->AddChild(MakeNode<CNodeObj>("In1"));
    auto* in2 = MakeNode<CNodeObj>("In2");
    in2->SetFlags(NODE_NO_PAINT);
    selected->AddChild(in2);
    auto* own = MakeNode<CNodeObj>("Own");
    own->SetFlags(NODE_SELECTED);
    root->AddChild(own);
    auto* noPaint = MakeNode<CNodeObj>("NoPaint");
    noPaint->SetFlags(NODE_NO_PAINT);
    root->AddChild(noPaint);
    auto* internal = MakeNode<CNodeObj>("Internal");
    internal->SetFlags(NODE_NO_PAINT | NODE_INTERNAL);
    root->AddChild(internal);

    const struct
    {
        std::uint32_t value, mask, ancestorValue, ancestorMask;
        bool visitGroups;
        const char* expected;
    } cases[] = {
        {8, 8, 8, 8, false, "In1,In2,Own"},
        {8, 8, 8, 8, true, "Sel,In1,In2,Own"},
        {8, 0x10008, 8, 8, false, "In1,In2,Own"}, // inside a selected group all are taken
        {8, 0x10008, 0, 0, false, "Own"},
        {0, 0x10000, 0, 0, false, "In1,Own"},
        {0, 0x110000, 0, 0, false, "In1,Own"},
        {0, 0x100000, 0, 0, false, "In1,In2,Own,NoPaint"},
        {0, 0, 0, 0, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.mask));
        Array<CNodeObj*> nodes;
        CNodeCollector collector(nodes, c.value, c.mask, c.ancestorValue, c.ancestorMask);
        EXPECT_EQ(TraverseNodeTree({&collector, c.visitGroups}, root.Get()), 1);
        EXPECT_EQ(Names(nodes), c.expected);
    }
}
} // namespace
