// The node-or-descendant predicate and its inverse.
#include "model/tree/CNodeOrDescendantMatcher.h"

#include "tests/model/ModelTestSupport.h"

#include "model/tree/CNodeMatcherInverse.h"

#include <gtest/gtest.h>

namespace
{
// Checks the matcher built on Branch together with its inverse over one small tree: the start node
// and its child match, while the parent, a sibling and null do not. The inverse must give the
// opposite answer in each case, so it accepts null.
TEST(CNodeOrDescendantMatcherTest, TheNodeAndEverythingBelowIt)
{
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    auto* branch = MakeNode<CGroupObj>("Branch");
    root->AddChild(branch);
    auto* leaf = MakeNode<CNodeObj>("Leaf");
    branch->AddChild(leaf);
    auto* sibling = MakeNode<CNodeObj>("Sibling");
    root->AddChild(sibling);

    const CNodeOrDescendantMatcher matcher(branch);
    const CNodeMatcherInverse inverse(matcher);
    const struct
    {
        const CNodeObj* node;
        bool matches;
    } cases[] = {
        {branch, true}, {leaf, true}, {root.Get(), false}, {sibling, false}, {nullptr, false}};
    for (const auto& c : cases)
    {
        // The trace names the failing case, and null has to be sorted out before a name is asked
        // for.
        SCOPED_TRACE(c.node ? c.node->GetName().GetString() : "(null)");
        EXPECT_EQ(matcher.Matches(c.node), c.matches);
        EXPECT_EQ(inverse.Matches(c.node), !c.matches);
    }
}
} // namespace
