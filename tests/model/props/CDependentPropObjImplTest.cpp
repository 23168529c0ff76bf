// CDependentPropObjImpl: values bound to probe nodes: the archive forms (the current one with
// node objects shared through the archive's map, the oldest one with node paths left pending),
// resolving those paths, equality and copies of the bindings, the validity of the bound nodes
// in the active document and their paths from its model root, on real model trees.
#include "model/props/CDependentPropObjImpl.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchiveException.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <utility>

namespace
{
using namespace props_bytes;
using func_points::MakeFunc;

/// A model tree: model root > group > probes P1 and P2 (empty groups), and a node of another
/// tree beside it.
class CDependentPropObjImplTest : public ::testing::Test
{
protected:
    // Two separate trees are built, one under m_modelRoot and one under m_top, and the document is
    // given only the first. "Loose" is therefore a live node that the document's model does not
    // contain.
    CDependentPropObjImplTest()
    {
        auto* group = MakeNode<CGroupObj>("Group");
        m_modelRoot->AddChild(group);
        m_pProbe1 = MakeNode<CGroupObj>("P1");
        m_pProbe2 = MakeNode<CGroupObj>("P2");
        group->AddChild(m_pProbe1);
        group->AddChild(m_pProbe2);
        auto* components = MakeNode<CGroupObj>("Components");
        m_top->AddChild(components);
        m_pOutside = MakeNode<CGroupObj>("Loose");
        components->AddChild(m_pOutside);
        m_document.m_pModelRoot = m_modelRoot.Get();
    }

    /// A temperature-dependent value bound to the two probes.
    CDependentPropObjImpl MakeBound(int mode = CDependentPropObjImpl::kBothNodes)
    {
        CDependentPropObjImpl value(2.0);
        // Setting the table is what makes the value dependent: no SetDependent call follows, yet
        // the archive test expects a stored flag of 1. The holder from MakeFunc ends with this
        // statement, so the value must keep the table alive itself.
        value.SetDependenceFunc(MakeFunc({{0, 1}, {50, 3}}).Get());
        value.SetBoundNode(0, m_pProbe1);
        value.SetBoundNode(1, m_pProbe2);
        // Construction has already set constC to 2.0; with 300.0 the two numbers differ, so
        // swapping them in the archive or in a copy would show.
        value.SetConstC(300.0);
        value.SetArgumentMode(mode);
        return value;
    }

    // Members are destroyed in reverse order: the registration goes first, while m_source still
    // exists, and the trees go last, after the document that points at the model root. Keep this
    // order when adding members.
    ObjRefHolder<CGroupObj> m_modelRoot{MakeNode<CGroupObj>("Model")};
    ObjRefHolder<CGroupObj> m_top{MakeNode<CGroupObj>("Top")};
    // Plain pointers into the trees, which keep the nodes alive through their parents. A count of
    // 1 on a probe thus means that only its tree refers to it.
    CGroupObj* m_pProbe1;
    CGroupObj* m_pProbe2;
    CGroupObj* m_pOutside;
    CFakeModelDocument m_document;
    CFakeDocumentSource m_source;
    TScopedRegistration<IActiveDocumentSource> m_sourceRegistration{m_source};
};

/// An empty probe group as stored after its class tag: the CNodeObj part under `nodeTag` (a
/// new class tag the first time, a reference after), no children and no grid.
Bytes ProbeBytes(const Bytes& nodeTag, const char* name)
{
    // A new group starts collapsed and size-locked.
    return Cat({nodeTag, Text(name), Int(NODE_COLLAPSED | NODE_SIZE_LOCKED),
                PlacementBytes(0, 0, 0, kIdentityWord), Word(0), Bytes(16, 0), Text(""), Int(0),
                Word(0)});
}

TEST_F(CDependentPropObjImplTest, ConstructedWithConstantAsConstC)
{
    // One argument fills two values. That is why NodeStoredTwiceComesBackAsOneObject, which builds
    // its value from 1.0 alone, finds 1.0 twice in the stored bytes.
    const CDependentPropObjImpl value(310.0);
    EXPECT_EQ(value.GetIndependentValue(), 310.0);
    EXPECT_EQ(value.GetConstC(), 310.0);
    EXPECT_EQ(value.GetArgumentMode(), CDependentPropObjImpl::kBothNodes);
    EXPECT_EQ(value.GetBoundNode(0), nullptr);
    EXPECT_FALSE(value.AreNamesPending());
}

TEST_F(CDependentPropObjImplTest, BindingHoldsReferences)
{
    CDependentPropObjImpl value;
    const int before = m_pProbe1->GetRefCount();
    value.SetBoundNode(0, m_pProbe1);
    // One index past each end of the range 0 to 1: both calls must be ignored without taking a
    // reference, so P2 keeps just the one its tree holds.
    value.SetBoundNode(2, m_pProbe2);
    value.SetBoundNode(-1, m_pProbe2);
    EXPECT_EQ(m_pProbe1->GetRefCount(), before + 1);
    EXPECT_EQ(m_pProbe2->GetRefCount(), 1) << "indexes other than 0 and 1 bind nothing";
    EXPECT_EQ(value.GetBoundNode(0), m_pProbe1);
    EXPECT_EQ(value.GetBoundNode(2), nullptr);
    // Binding null is how a node is let go: the reference taken above is given back.
    value.SetBoundNode(0, nullptr);
    EXPECT_EQ(m_pProbe1->GetRefCount(), before);
}

TEST_F(CDependentPropObjImplTest, ArchiveBytesOfTheCurrentForm)
{
    // The order is version 2, dependent flag, constant, table, two nodes, constC, argument mode.
    // Classes and objects share one numbering that starts at 1: the table's class is 1 and the
    // table 2, CGroupObj is 3, P1 is 4 and CNodeObj, tagged inside P1, is 5. P2 can therefore name
    // its classes by 3 and 5. Storing another object or class earlier shifts these numbers.
    const Bytes bytes = Cat({Byte(2), Byte(1), Dbl(2.0), NewClass("CPieceLinearFunc", 0),
                             PointBytes({{0, 1}, {50, 3}}), NewClass("CGroupObj", 2),
                             ProbeBytes(NewClass("CNodeObj", 3), "P1"), OldClass(3),
                             ProbeBytes(OldClass(5), "P2"), Dbl(300.0), Int(1)});
    EXPECT_EQ(Store([&](CArchive& ar) { WriteDependentPropObj(ar, MakeBound(1)); }), bytes);

    CDependentPropObjImpl read;
    Load(bytes, [&](CArchive& ar) { ReadDependentPropObj(ar, read); });
    EXPECT_TRUE(read.IsDependent());
    EXPECT_EQ(read.GetIndependentValue(), 2.0);
    ASSERT_NE(read.GetFunc(), nullptr);
    EXPECT_EQ(read.GetFunc()->GetCount(), 2);
    const auto* node0 = DynamicDowncast<CGroupObj>(read.GetBoundNode(0));
    const auto* node1 = DynamicDowncast<CGroupObj>(read.GetBoundNode(1));
    ASSERT_TRUE(node0 && node1);
    EXPECT_EQ(node0->GetName(), "P1");
    EXPECT_EQ(node1->GetName(), "P2");
    // The archive is gone by now, so any count above 1 would be a reference that nobody gives
    // back.
    EXPECT_EQ(node0->GetRefCount(), 1) << "the value holds the nodes it read";
    EXPECT_EQ(read.GetConstC(), 300.0);
    EXPECT_EQ(read.GetArgumentMode(), 1);
    EXPECT_FALSE(read.AreNamesPending());
}

TEST_F(CDependentPropObjImplTest, NodeStoredTwiceComesBackAsOneObject)
{
    CDependentPropObjImpl value(1.0);
    value.SetBoundNode(0, m_pProbe1);
    value.SetBoundNode(1, m_pProbe1);
    const Bytes bytes = Store([&](CArchive& ar) { WriteDependentPropObj(ar, value); });
    // Without a table the numbering starts at the node: CGroupObj is 1 and P1 is 2, so the second
    // binding is just the word 2. The null table takes no number.
    EXPECT_EQ(bytes, Cat({Byte(2), Byte(0), Dbl(1.0), Null(), NewClass("CGroupObj", 2),
                          ProbeBytes(NewClass("CNodeObj", 3), "P1"), Word(2), Dbl(1.0), Int(0)}));

    CDependentPropObjImpl read;
    Load(bytes, [&](CArchive& ar) { ReadDependentPropObj(ar, read); });
    ASSERT_NE(read.GetBoundNode(0), nullptr);
    EXPECT_EQ(read.GetBoundNode(0), read.GetBoundNode(1));
    // Each binding holds its own reference, even when both name the same node.
    EXPECT_EQ(read.GetBoundNode(0)->GetRefCount(), 2);
}

TEST_F(CDependentPropObjImplTest, OldestFormLeavesNamesPending)
{
    // This form has no version byte: it opens with the dependent flag, 0 or 1. The current form
    // opens with 2, so the first byte alone tells the two apart. In the third case the flag is 1
    // but the table is null, and the value must come back independent, since it has nothing to
    // look up.
    const struct
    {
        const char* name;
        Bytes bytes;
        bool dependent;
    } cases[] = {
        {"dependent",
         Cat({Byte(1), Dbl(5.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 1}}),
              Text("Group/P1"), Text("Group/P2"), Dbl(290.0), Int(0)}),
         true},
        {"independent",
         Cat({Byte(0), Dbl(5.0), Null(), Text("Group/P1"), Text("Group/P2"), Dbl(290.0), Int(0)}),
         false},
        {"dependent without a table",
         Cat({Byte(1), Dbl(5.0), Null(), Text("Group/P1"), Text("Group/P2"), Dbl(290.0), Int(0)}),
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The target starts with both probes bound. The null node expected below shows that
        // reading the old form also clears earlier bindings, so a stale node cannot stand beside a
        // new pending name.
        CDependentPropObjImpl value = MakeBound();
        Load(c.bytes, [&](CArchive& ar) { ReadDependentPropObj(ar, value); });
        EXPECT_EQ(value.IsDependent(), c.dependent);
        EXPECT_EQ(value.GetIndependentValue(), 5.0);
        EXPECT_TRUE(value.AreNamesPending());
        EXPECT_EQ(value.GetBoundNodeName(0), "Group/P1");
        EXPECT_EQ(value.GetBoundNodeName(1), "Group/P2");
        EXPECT_EQ(value.GetBoundNode(0), nullptr) << "found only when the names are resolved";
        EXPECT_EQ(value.GetConstC(), 290.0);
    }
}

TEST_F(CDependentPropObjImplTest, ResolvingPendingNames)
{
    CDependentPropObjImpl value;
    Load(
        Cat({Byte(0), Dbl(5.0), Null(), Text("Group/P1"), Text("Group/Missing"), Dbl(0.0), Int(0)}),
        [&](CArchive& ar) { ReadDependentPropObj(ar, value); });
    // The names are relative to the node passed in: "Group/P1" starts at a child of the root and
    // leaves out the root's own name, "Model".
    value.ResolveBoundNodeNames(*m_modelRoot);
    EXPECT_EQ(value.GetBoundNode(0), m_pProbe1);
    EXPECT_EQ(value.GetBoundNode(1), nullptr);
    // One name found and one missing: the found node is bound at once, but the value still counts
    // as pending.
    EXPECT_TRUE(value.AreNamesPending());

    // An empty name leaves its node; without pending names nothing is looked up.
    CDependentPropObjImpl emptyName;
    Load(Cat({Byte(0), Dbl(5.0), Null(), Text(""), Text("Group/P2"), Dbl(0.0), Int(0)}),
         [&](CArchive& ar) { ReadDependentPropObj(ar, emptyName); });
    // Binding a node by hand does not drop the pending names: the call below still finds P2 from
    // the second one. Node 0 keeps the hand-made binding only because its name is empty.
    emptyName.SetBoundNode(0, m_pOutside);
    emptyName.ResolveBoundNodeNames(*m_modelRoot);
    EXPECT_EQ(emptyName.GetBoundNode(0), m_pOutside);
    EXPECT_EQ(emptyName.GetBoundNode(1), m_pProbe2);

    CDependentPropObjImpl bound = MakeBound();
    bound.ResolveBoundNodeNames(*m_modelRoot);
    EXPECT_EQ(bound.GetBoundNode(0), m_pProbe1);
}

TEST_F(CDependentPropObjImplTest, DamagedOrNewerArchives)
{
    // The cases fail at different depths: at the first byte, at an object whose class is known but
    // is no node, and at the very end, when only the argument mode is missing.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"newer version",
         Cat({Byte(3), Byte(0), Dbl(1.0), Null(), Null(), Null(), Dbl(0.0), Int(0)}),
         CArchiveException::badSchema},
        {"a table where a node belongs",
         Cat({Byte(2), Byte(0), Dbl(1.0), Null(), NewClass("CPieceLinearFunc", 0), Int(0), Null(),
              Dbl(0.0), Int(0)}),
         CArchiveException::badClass},
        {"cut before the argument mode",
         Cat({Byte(2), Byte(0), Dbl(1.0), Null(), Null(), Null(), Dbl(0.0)}),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The target is filled beforehand, so that a field overwritten before the failure shows in
        // the comparison at the end.
        CDependentPropObjImpl value = MakeBound();
        try
        {
            Load(
                c.bytes, [&](CArchive& ar) { ReadDependentPropObj(ar, value); }, false);
            // Reached only if reading returns normally; without this line a damaged archive that
            // was accepted would skip the check of the cause.
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        // Reading is all or nothing. In the cut archive the constant 1.0 and constC 0.0 can be
        // read before the data ends, yet the value must still hold 2.0 and 300.0. A reader that
        // fills the fields as it goes would break this.
        EXPECT_TRUE(value.IsEqual(MakeBound())) << "the value is left as it was";
    }
}

TEST_F(CDependentPropObjImplTest, Equality)
{
    CDependentPropObjImpl otherNode = MakeBound();
    otherNode.SetBoundNode(1, m_pOutside);
    CDependentPropObjImpl otherConstant = MakeBound();
    otherConstant.SetConstC(301.0);
    const struct
    {
        const char* name;
        CDependentPropObjImpl other;
        bool equal;
    } cases[] = {
        {"same", MakeBound(), true},
        {"another node", otherNode, false},
        {"another constC", otherConstant, false},
        {"another argument mode", MakeBound(CDependentPropObjImpl::kNodeAndConstant), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both sides come from separate MakeBound calls, so the equal case cannot pass merely
        // because a value is compared with itself.
        EXPECT_EQ(MakeBound().IsEqual(c.other), c.equal);
    }

    // A plain value with the same constant and table: equal as seen from the plain value,
    // unequal as seen from the bound one.
    CDependentPropImpl plain(2.0);
    plain.SetDependenceFunc(MakeFunc({{0, 1}, {50, 3}}).Get());
    // IsEqual is not symmetric across the two classes: the bound side also compares nodes, constC
    // and argument mode, which a plain value lacks. Swapping the operands changes the answer.
    EXPECT_FALSE(MakeBound().IsEqual(plain));
    EXPECT_TRUE(plain.IsEqual(MakeBound()));
}

TEST_F(CDependentPropObjImplTest, CopiesTakeBindingsButNotPendingNames)
{
    // The source mixes both states: node 0 exists only as the pending name "Group/P1", while node
    // 1, stored with an empty name, is bound directly.
    CDependentPropObjImpl source;
    Load(Cat({Byte(0), Dbl(5.0), Null(), Text("Group/P1"), Text(""), Dbl(7.0), Int(1)}),
         [&](CArchive& ar) { ReadDependentPropObj(ar, source); });
    source.SetBoundNode(1, m_pProbe2);

    // P1 is bound here before the assignment. Node 0 must end up null, so Assign replaces bindings
    // even where the source has none, and the unresolved name is lost with it. Resolve first, or
    // use AssignWithNames, when the name matters.
    CDependentPropObjImpl assigned = MakeBound();
    assigned.Assign(source);
    EXPECT_EQ(assigned.GetBoundNode(0), nullptr);
    EXPECT_EQ(assigned.GetBoundNode(1), m_pProbe2);
    EXPECT_EQ(assigned.GetConstC(), 7.0);
    EXPECT_EQ(assigned.GetArgumentMode(), 1);
    EXPECT_FALSE(assigned.AreNamesPending());
    EXPECT_EQ(assigned.GetBoundNodeName(0), "");

    const CDependentPropObjImpl constructed(source);
    EXPECT_EQ(constructed.GetBoundNode(1), m_pProbe2);
    EXPECT_FALSE(constructed.AreNamesPending());

    CDependentPropObjImpl full;
    full.AssignWithNames(source);
    EXPECT_TRUE(full.AreNamesPending());
    EXPECT_EQ(full.GetBoundNodeName(0), "Group/P1");
    // P2 was already bound in the assigned value, so assigning the same node again must leave one
    // reference there, not two.
    EXPECT_EQ(m_pProbe2->GetRefCount(), 5) << "tree, source, assigned, constructed, full";
}

TEST_F(CDependentPropObjImplTest, BoundNodesValidInTheActiveDocument)
{
    CDependentPropObjImpl outsideFirst = MakeBound();
    outsideFirst.SetBoundNode(0, m_pOutside);
    CDependentPropObjImpl outsideSecond = MakeBound();
    outsideSecond.SetBoundNode(1, m_pOutside);
    // In this mode constC takes the place of the second node, so a foreign node left in slot 1
    // must not make the value invalid.
    CDependentPropObjImpl outsideSecondUnused = MakeBound(CDependentPropObjImpl::kNodeAndConstant);
    outsideSecondUnused.SetBoundNode(1, m_pOutside);
    // The table makes this value dependent although it has no nodes. It separates two conditions:
    // a model root is required even with nothing bound, but a missing binding is no fault once
    // there is one.
    CDependentPropObjImpl unbound(1.0);
    unbound.SetDependenceFunc(MakeFunc({{0, 1}}).Get());
    // The foreign node stays bound while the dependence is switched off: an independent value is
    // valid whatever it is bound to, even without a document.
    CDependentPropObjImpl independent = MakeBound();
    independent.SetBoundNode(0, m_pOutside);
    independent.SetDependent(false);

    enum Doc
    {
        None,
        NoModelRoot,
        WithModel,
    };
    const struct
    {
        const char* name;
        // Null stands for the value named bound, which is declared after the table and put in when
        // the case runs.
        const CDependentPropObjImpl* value;
        Doc document;
        bool valid;
    } cases[] = {
        {"independent, no document", &independent, None, true},
        {"dependent, no document", &outsideFirst, None, false},
        {"document without model root", &unbound, NoModelRoot, false},
        {"both probes in the model", nullptr, WithModel, true},
        {"first probe outside", &outsideFirst, WithModel, false},
        {"second probe outside", &outsideSecond, WithModel, false},
        {"second probe outside but unused", &outsideSecondUnused, WithModel, true},
        {"no probes bound", &unbound, WithModel, true},
    };
    const CDependentPropObjImpl bound = MakeBound();
    CFakeModelDocument withoutRoot;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // AreBoundNodesValid takes no document; it asks the registered source for the active one,
        // so each case has to set it before the call.
        m_source.m_pDocument = c.document == None          ? nullptr
                               : c.document == NoModelRoot ? &withoutRoot
                                                           : &m_document;
        EXPECT_EQ((c.value ? c.value : &bound)->AreBoundNodesValid(), c.valid);
    }
}

TEST_F(CDependentPropObjImplTest, NodePathsFromTheModelRoot)
{
    CDependentPropObjImpl value = MakeBound();
    m_source.m_pDocument = &m_document;
    // The path starts with a slash and omits the root's name. The names in the oldest archives
    // have no leading slash, so the two forms are not the same string.
    EXPECT_EQ(GetDependentPropNodePath(value, 0), "/Group/P1");
    EXPECT_EQ(GetDependentPropNodePath(value, 1), "/Group/P2");
    EXPECT_EQ(GetDependentPropNodePath(value, 2), "");
    value.SetBoundNode(1, m_pOutside);
    EXPECT_EQ(GetDependentPropNodePath(value, 1), "") << "in another tree than the model";

    value.SetBoundNode(1, nullptr);
    EXPECT_EQ(GetDependentPropNodePath(value, 1), "");
    // This node has no parent at all, unlike "Loose", which sits two levels below the top of its
    // own tree. Both must give an empty path.
    const ObjRefHolder<CGroupObj> stray(MakeNode<CGroupObj>("Stray"));
    value.SetBoundNode(1, stray.Get());
    EXPECT_EQ(GetDependentPropNodePath(value, 1), "") << "not below the top node";

    // Node 0 is still bound to P1 inside the model, so the empty path comes from the missing
    // document alone.
    m_source.m_pDocument = nullptr;
    EXPECT_EQ(GetDependentPropNodePath(value, 0), "");
}

TEST_F(CDependentPropObjImplTest, JsonFormHasNoBindings)
{
    nlohmann::json json;
    MakeBound().ToJson(json);
    // Three entries leave no room for the nodes, constC or argument mode; a value that goes
    // through JSON alone loses them.
    EXPECT_EQ(json.size(), 3u);
    EXPECT_TRUE(json.contains("DependenceFunc"));

    // Reading JSON changes the constant but leaves the binding made beforehand, so a target that
    // must end up unbound has to be cleared separately.
    CDependentPropObjImpl read = MakeBound();
    read.FromJson(nlohmann::json::parse(R"({"IndependentValue": 9.5})"));
    EXPECT_EQ(read.GetIndependentValue(), 9.5);
    EXPECT_EQ(read.GetBoundNode(0), m_pProbe1);
}
} // namespace
