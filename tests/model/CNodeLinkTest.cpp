// Node links: each holds one reference and is known while it refers to a node; dropping the
// links a test names clears them on every value, even when a node that goes with its last
// reference takes further links with it.
#include "model/CNodeLink.h"

#include "tests/model/ModelTestSupport.h"

#include "model/tree/CCompObj.h"
#include "model/shapes/CCompGeom.h"
#include "model/props/CProps_HSx.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CNodeLinkTest : public ::testing::Test
{
protected:
    const int m_baseline = CNodeLink::GetLiveLinkCount();
    int LinksLeft() const { return CNodeLink::GetLiveLinkCount() - m_baseline; }
};

TEST_F(CNodeLinkTest, EachLinkHoldsOneReferenceAndIsKnownWhileBound)
{
    const ObjRefHolder<CNodeObj> a(MakeNode<CNodeObj>("A"));
    const ObjRefHolder<CNodeObj> b(MakeNode<CNodeObj>("B"));
    {
        CNodeLink link;
        EXPECT_EQ(LinksLeft(), 0) << "an empty link is in no list";
        link.Assign(a.Get());
        link.Assign(a.Get());
        EXPECT_EQ(a->GetRefCount(), 2);
        EXPECT_EQ(LinksLeft(), 1);

        CNodeLink copy(link);
        CNodeLink assigned;
        assigned = link;
        EXPECT_EQ(a->GetRefCount(), 4);
        EXPECT_EQ(LinksLeft(), 3);
        EXPECT_TRUE(copy == link);

        copy.Assign(b.Get());
        EXPECT_EQ(a->GetRefCount(), 3);
        EXPECT_EQ(b->GetRefCount(), 2);
        assigned = CNodeLink();
        EXPECT_FALSE(assigned);
        EXPECT_EQ(LinksLeft(), 2);
        const CNodeLink& same = link;
        link = same;
        EXPECT_EQ(link.Get(), a.Get());
    }
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(LinksLeft(), 0);
}

TEST_F(CNodeLinkTest, DropClearsOnlyTheNamedNodes)
{
    const ObjRefHolder<CNodeObj> a(MakeNode<CNodeObj>("A"));
    const ObjRefHolder<CNodeObj> b(MakeNode<CNodeObj>("B"));
    CNodeLink toA;
    toA.Assign(a.Get());
    CNodeLink alsoToA(toA);
    CNodeLink toB;
    toB.Assign(b.Get());

    CNodeLink::DropLinks([&](const CObjBase& node) { return &node == a.Get(); });
    EXPECT_FALSE(toA);
    EXPECT_FALSE(alsoToA);
    EXPECT_EQ(toB.Get(), b.Get());
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(LinksLeft(), 1);
}

TEST_F(CNodeLinkTest, ANodeThatGoesWhileLinksAreDroppedTakesItsOwnLinksAlong)
{
    // Held by the link only: dropping it deletes the component, whose heat source links to
    // another node, once the walk over the links is done.
    auto outer = std::make_unique<CNodeLink>();
    const ObjRefHolder<CNodeObj> probe(MakeNode<CNodeObj>("Probe"));
    {
        ObjRefHolder<CCompObj> comp = CreateComponent(PROPS_HS3, GEOM_BOX);
        DynamicDowncast<CProps_HSx>(comp->GetProps())
            ->GetTemperaturePower()
            .SetBoundNode(0, probe.Get());
        outer->Assign(comp.Get());
    }
    EXPECT_EQ(LinksLeft(), 2);
    EXPECT_EQ(probe->GetRefCount(), 2);

    CNodeLink::DropLinks([](const CObjBase& node)
                         { return node.IsKindOf(RUNTIME_CLASS(CCompObj)); });
    EXPECT_FALSE(*outer);
    EXPECT_EQ(probe->GetRefCount(), 1) << "the deleted component's link went with it";
    EXPECT_EQ(LinksLeft(), 0);
}
} // namespace
