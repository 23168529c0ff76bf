// Node links into trees: a tree whose values refer to its own nodes (a heat source bound to its
// component or to a group around it, a side fan bound to its side) reads back with the links
// intact and goes entirely once its links are dropped; a read that fails anywhere in such a tree
// leaves nothing behind (also when an old empty-kind set kept its own component); and a bound
// node must be a tree node even without the tree's resolver.
#include "model/tree/TreeLinks.h"

#include "tests/model/ModelTestSupport.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/shapes/CCompGeom.h"
#include "model/CNodeLink.h"
#include "model/props/CProps_EFN.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_NUL.h"
#include "model/props/PropsKindTable.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace
{
CDependentPropObjImpl& TemperaturePowerOf(CNodeObj* node)
{
    auto* props = DynamicDowncast<CProps_HSx>(node->AsCompObj()->GetProps());
    EXPECT_NE(props, nullptr);
    return props->GetTemperaturePower();
}

/// A box heat source named `name`, added to `parent` (which holds the only reference to it);
/// its temperature power is left unbound.
CCompObj* AddHeatedComp(CGroupObj* parent, const char* name)
{
    ObjRefHolder<CCompObj> comp = CreateComponent(PROPS_HS3, GEOM_BOX);
    comp->SetName(name);
    TemperaturePowerOf(comp.Get()).SetDependent(true);
    parent->AddChild(comp.Get());
    return comp.Get();
}

/// A tree whose values link into it, and the node that the first heat source ("Heat") is
/// bound to, found by its name in the tree read back.
struct TLinkedTree
{
    const char* what;
    std::function<ObjRefHolder<CGroupObj>()> make;
    const char* boundName;
};

/// Root > Heat, bound to itself.
ObjRefHolder<CGroupObj> MakeSelfBound()
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    CCompObj* heat = AddHeatedComp(root.Get(), "Heat");
    TemperaturePowerOf(heat).SetBoundNode(0, heat);
    return root;
}

/// Root > Inner > Heat, bound to Inner and to Root.
ObjRefHolder<CGroupObj> MakeAncestorBound()
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    auto* inner = MakeNode<CGroupObj>("Inner");
    root->AddChild(inner);
    CCompObj* heat = AddHeatedComp(inner, "Heat");
    TemperaturePowerOf(heat).SetBoundNode(0, inner);
    TemperaturePowerOf(heat).SetBoundNode(1, root.Get());
    return root;
}

/// Root > Heat, Probe: Heat is bound to the probe stored after it, which its value stores
/// first; a second source is bound to the first one.
ObjRefHolder<CGroupObj> MakeProbeBound()
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    CCompObj* heat = AddHeatedComp(root.Get(), "Heat");
    CCompObj* second = AddHeatedComp(root.Get(), "Second");
    auto* probe = MakeNode<CNodeObj>("Probe");
    root->AddChild(probe);
    TemperaturePowerOf(heat).SetBoundNode(0, probe);
    TemperaturePowerOf(second).SetBoundNode(0, heat);
    return root;
}

CNodeObj* FindByName(CNodeObj* node, const char* name)
{
    if (node->GetName() == name)
        return node;
    if (CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (CNodeObj* found = FindByName(group->GetChild(i), name))
                return found;
    return nullptr;
}

const TLinkedTree kLinkedTrees[] = {
    {"bound to its own component", MakeSelfBound, "Heat"},
    {"bound to the groups around it", MakeAncestorBound, "Inner"},
    {"bound to a probe stored later", MakeProbeBound, "Probe"},
};

class TreeLinksTest : public ::testing::Test
{
protected:
    /// Links other tests' objects still hold are none of these tests' concern.
    const int m_baseline = CNodeLink::GetLiveLinkCount();

    /// The links made since the test began: a tree that a cycle keeps alive keeps its links.
    int LinksLeft() const { return CNodeLink::GetLiveLinkCount() - m_baseline; }

    /// Stores a tree as the writer does and gives its own links back.
    static Bytes StoreTree(const TLinkedTree& tree)
    {
        ObjRefHolder<CGroupObj> root = tree.make();
        const Bytes bytes = StoreObject(root.Get());
        ReleaseNodeTree(root);
        return bytes;
    }
};

TEST_F(TreeLinksTest, LinkedTreesReadBackBoundAndGoWhenReleased)
{
    for (const TLinkedTree& tree : kLinkedTrees)
    {
        SCOPED_TRACE(tree.what);
        const Bytes bytes = StoreTree(tree);
        ASSERT_EQ(LinksLeft(), 0);
        ObjRefHolder<CGroupObj> root = LoadObject<CGroupObj>(bytes);
        ASSERT_TRUE(root);
        CNodeObj* heat = FindByName(root.Get(), "Heat");
        ASSERT_NE(heat, nullptr);
        EXPECT_EQ(TemperaturePowerOf(heat).GetBoundNode(0), FindByName(root.Get(), tree.boundName));
        EXPECT_GT(LinksLeft(), 0);
        ReleaseNodeTree(root);
        EXPECT_FALSE(root);
        EXPECT_EQ(LinksLeft(), 0) << "a cycle kept the tree alive";
    }
}

TEST_F(TreeLinksTest, AncestorAndProbeBindingsSurviveTheRoundTrip)
{
    ObjRefHolder<CGroupObj> root = LoadObject<CGroupObj>(StoreTree(kLinkedTrees[1]));
    ASSERT_TRUE(root);
    const CDependentPropObjImpl& power = TemperaturePowerOf(FindByName(root.Get(), "Heat"));
    EXPECT_EQ(power.GetBoundNode(1), root.Get());
    ReleaseNodeTree(root);

    root = LoadObject<CGroupObj>(StoreTree(kLinkedTrees[2]));
    ASSERT_TRUE(root);
    CNodeObj* probe = FindByName(root.Get(), "Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetParent(), root.Get()) << "the probe keeps its place in the tree";
    EXPECT_EQ(TemperaturePowerOf(FindByName(root.Get(), "Second")).GetBoundNode(0),
              FindByName(root.Get(), "Heat"));
    ReleaseNodeTree(root);
    EXPECT_EQ(LinksLeft(), 0);
}

TEST_F(TreeLinksTest, AReadCutAnywhereLeavesNothingBehind)
{
    for (const TLinkedTree& tree : kLinkedTrees)
    {
        SCOPED_TRACE(tree.what);
        const Bytes bytes = StoreTree(tree);
        // Every cut ends inside some reader: the component's parts, a group's children or its
        // grid slot, a bound value, a node part.
        for (std::size_t size = 1; size < bytes.size(); ++size)
        {
            SCOPED_TRACE(size);
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_NE(ReadFailure<CGroupObj>(cut), CArchiveException::none);
            ASSERT_EQ(LinksLeft(), 0);
        }
    }
}

TEST_F(TreeLinksTest, AReadCutAfterANodeOutsideTheTreeLeavesNothingBehind)
{
    // Heat is bound to Outside, a group in no tree whose own source is bound to it: Outside is
    // first met, and read whole, inside Heat's value, so it lies below no node being read.
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    CCompObj* heat = AddHeatedComp(root.Get(), "Heat");
    ObjRefHolder<CGroupObj> outside(MakeNode<CGroupObj>("Outside"));
    CCompObj* inner = AddHeatedComp(outside.Get(), "Inner");
    TemperaturePowerOf(inner).SetBoundNode(0, outside.Get());
    TemperaturePowerOf(heat).SetBoundNode(0, outside.Get());
    const Bytes bytes = StoreObject(root.Get());
    ReleaseNodeTree(root);
    ReleaseNodeTree(outside);
    ASSERT_EQ(LinksLeft(), 0);

    for (std::size_t size = 1; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(ReadFailure<CGroupObj>(cut), CArchiveException::none);
        ASSERT_EQ(LinksLeft(), 0);
    }
}

TEST_F(TreeLinksTest, AnOldEmptySetThatKeptItsOwnComponentGoesWithIt)
{
    // Old empty-kind sets stored a node after their tag, which the set keeps: here the set's
    // own component (object 2, after the component's class).
    ObjRefHolder<CCompObj> comp = CreateComponent(PROPS_NUL, GEOM_BOX);
    ASSERT_TRUE(comp);
    const auto* empty = DynamicDowncast<CProps_NUL>(comp->GetProps());
    ASSERT_NE(empty, nullptr);
    // The notes outlive the component read back only while something holds it.
    comp->SetNotes(new CNodeNotes);
    const Bytes tag = NewClass("CModelProps", 0);
    const Bytes newest =
        Cat({NewClass("CProps_NUL", 2), tag,
             StoreBytes([&](CArchive& ar) { WriteDependentProp(ar, empty->GetPower()); })});
    const Bytes oldest = Cat({NewClass("CProps_NUL", 1), tag, Word(2)});
    Bytes bytes = StoreObject(comp.Get());
    comp.Clear();
    const auto at = std::search(bytes.begin(), bytes.end(), newest.begin(), newest.end());
    ASSERT_NE(at, bytes.end());
    bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(newest.size())),
                 oldest.begin(), oldest.end());

    ObjRefHolder<CCompObj> read = LoadObject<CCompObj>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetRefCount(), 2) << "held by the test and by its own set";
    const ObjRefHolder<CNodeNotes> notes(read->GetNotes());
    ASSERT_TRUE(notes);
    ReleaseNodeTree(read);
    EXPECT_EQ(notes->GetRefCount(), 1) << "the component outlived its release";
    EXPECT_EQ(LinksLeft(), 0);

    for (std::size_t size = 1; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(ReadFailure<CCompObj>(cut), CArchiveException::none);
        ASSERT_EQ(LinksLeft(), 0);
    }
}

TEST_F(TreeLinksTest, ASideWhoseFanIsBoundToItGoesOnAFailedReadAndOnRelease)
{
    ObjRefHolder<CESideObj> side(new CESideObj);
    side->InitSide();
    side->SetName("X min");
    auto* fan = DynamicDowncast<CProps_EFN>(side->FindSideProps(PROPS_EFN));
    ASSERT_NE(fan, nullptr);
    fan->Values().m_flowT.SetBoundNode(0, side->GetSideComponent());
    fan->Values().m_flowT.SetBoundNode(1, side.Get());
    // The component then holds the fan too, read with the group part before the kept sets.
    side->SetSideKind(PROPS_EFN);
    ASSERT_EQ(side->GetSideComponent()->GetProps(), fan);
    const Bytes bytes = StoreObject(side.Get());
    ReleaseNodeTree(side);
    ASSERT_EQ(LinksLeft(), 0);

    ObjRefHolder<CESideObj> read = LoadObject<CESideObj>(bytes);
    ASSERT_TRUE(read);
    const auto* readFan = DynamicDowncast<CProps_EFN>(read->FindSideProps(PROPS_EFN));
    ASSERT_NE(readFan, nullptr);
    EXPECT_EQ(readFan->Values().m_flowT.GetBoundNode(0), read->GetSideComponent());
    EXPECT_EQ(readFan->Values().m_flowT.GetBoundNode(1), read.Get());
    ReleaseNodeTree(read);
    EXPECT_EQ(LinksLeft(), 0);

    // The kept sets follow the group part: cuts in them fail after the component and its fan
    // are read.
    for (std::size_t size = 1; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(ReadFailure<CESideObj>(cut), CArchiveException::none);
        ASSERT_EQ(LinksLeft(), 0);
    }
}

TEST_F(TreeLinksTest, DroppingLinksIntoATreeLeavesOtherLinksAlone)
{
    ObjRefHolder<CGroupObj> root = MakeAncestorBound();
    const ObjRefHolder<CNodeObj> outside(MakeNode<CNodeObj>("Outside"));
    CDependentPropObjImpl intoTree;
    intoTree.SetBoundNode(0, root->GetChild(0));
    CDependentPropObjImpl elsewhere;
    elsewhere.SetBoundNode(0, outside.Get());

    DropLinksIntoTree(*root->GetChild(0));
    // The source inside Inner was bound to Inner and to Root: only the link into Inner goes.
    const CDependentPropObjImpl& power = TemperaturePowerOf(FindByName(root.Get(), "Heat"));
    EXPECT_EQ(power.GetBoundNode(0), nullptr);
    EXPECT_EQ(power.GetBoundNode(1), root.Get());
    EXPECT_EQ(intoTree.GetBoundNode(0), nullptr) << "a link into a discarded tree binds nothing";
    EXPECT_EQ(elsewhere.GetBoundNode(0), outside.Get());

    ReleaseNodeTree(root);
    elsewhere.SetBoundNode(0, nullptr);
    EXPECT_EQ(LinksLeft(), 0);
}

TEST_F(TreeLinksTest, WithoutTheTreesResolverABoundValueStillTakesOnlyNodes)
{
    // A heat source bound to itself (or to any object that is no tree node) is no probe; read,
    // it would hold itself for ever.
    ObjRefHolder<CProps_HSx> props(new CProps_HSx(1.0));
    props->GetTemperaturePower().SetDependent(true);
    props->GetTemperaturePower().SetBoundNode(0, props.Get());
    const Bytes bytes = StoreObject(props.Get());
    props->GetTemperaturePower().SetBoundNode(0, nullptr);
    ASSERT_EQ(LinksLeft(), 0);

    EXPECT_EQ(ReadFailure<CProps_HSx>(bytes), CArchiveException::badClass);
    EXPECT_EQ(LinksLeft(), 0);
}
} // namespace
