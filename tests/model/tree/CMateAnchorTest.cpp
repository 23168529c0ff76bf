// Mate anchors: their members in order, the members they refuse, dropping members and faces
// that have left the model, and the archive form: hand-built bytes, older and damaged forms, and
// a model stored with its mates in one archive whose mates read back onto the model's own nodes.
#include "model/tree/CMateAnchor.h"

#include "tests/model/MateTestSupport.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/// The nodes of the members in order.
std::vector<const CNodeObj*> MemberNodes(const CMateAnchor& anchor)
{
    std::vector<const CNodeObj*> nodes;
    for (int i = 0; i < anchor.GetMateCount(); ++i)
        nodes.push_back(anchor.GetMate(i)->GetNode());
    return nodes;
}

TEST(CMateAnchorTest, MembersInTheOrderAdded)
{
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    CNodeObj* nodes[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        nodes[i] = MakeNode<CNodeObj>("N");
        root->AddChild(nodes[i]);
    }
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(nodes[0], 0, 1, 1.0));
    const ObjRefHolder<CMateObj> second(MakeMate(nodes[2], 0, -1, 0.0));
    anchor->AddMate(MakeMate(nodes[1], 0, -1, 0.0));
    anchor->AddMate(second.Get());
    EXPECT_EQ(MemberNodes(*anchor), (std::vector<const CNodeObj*>{nodes[1], nodes[2]}));
    EXPECT_EQ(second->GetRefCount(), 2);

    // Refused: no mate, the anchor itself, another anchor.
    const ObjRefHolder<CMateAnchor> other(MakeMate<CMateAnchor>(nodes[1], 1, 1, 0.0));
    anchor->AddMate(nullptr);
    anchor->AddMate(anchor.Get());
    anchor->AddMate(other.Get());
    EXPECT_EQ(anchor->GetMateCount(), 2);
    EXPECT_EQ(anchor->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 1);

    for (const int index : {-1, 2, 100})
    {
        anchor->RemoveMate(index);
        EXPECT_EQ(anchor->GetMateCount(), 2) << index;
    }
    anchor->RemoveMate(0);
    EXPECT_EQ(MemberNodes(*anchor), (std::vector<const CNodeObj*>{nodes[2]}));
    anchor->RemoveMate(0);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(anchor->GetMateCount(), 0);
}

TEST(CMateAnchorTest, ReleaseAllKeepsTheFaceValuesResetForgetsThem)
{
    const ObjRefHolder<CNodeObj> node(new CNodeObj);
    const ObjRefHolder<CNodeObj> moved(new CNodeObj);
    const ObjRefHolder<CMateObj> member(MakeMate(node.Get(), 0, 1, 0.0));
    for (const bool reset : {false, true})
    {
        SCOPED_TRACE(reset ? "Reset" : "ReleaseAll");
        const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(node.Get(), 1, -1, 2.0));
        anchor->SetMoved(moved.Get());
        anchor->AddMate(member.Get());
        if (reset)
            anchor->Reset();
        else
            anchor->ReleaseAll();
        EXPECT_EQ(anchor->GetNode(), nullptr);
        EXPECT_EQ(anchor->GetMoved(), nullptr);
        EXPECT_EQ(anchor->GetMateCount(), 0);
        EXPECT_EQ(member->GetRefCount(), 1);
        EXPECT_EQ(node->GetRefCount(), 2); // this holder and the member
        EXPECT_EQ(moved->GetRefCount(), 1);
        EXPECT_EQ(anchor->GetAxis(), reset ? -1 : 1);
        EXPECT_EQ(anchor->GetSide(), reset ? 0 : -1);
        EXPECT_EQ(anchor->GetCoordinate(), reset ? 0.0 : 2.0);
    }
}

TEST(CMateAnchorTest, IsValidDropsWhatLeftTheModel)
{
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    CNodeObj* nodes[4] = {};
    for (CNodeObj*& node : nodes)
    {
        node = MakeNode<CNodeObj>("N");
        root->AddChild(node);
    }
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(nodes[0], 0, 1, 1.0));
    for (int i = 1; i < 4; ++i)
        anchor->AddMate(MakeMate(nodes[i], 0, -1, 0.0));

    EXPECT_TRUE(anchor->IsValid());
    EXPECT_EQ(anchor->GetMateCount(), 3);

    // Members 1 and 3 leave the model; the others keep their order.
    root->RemoveChild(nodes[1]);
    root->RemoveChild(nodes[3]);
    EXPECT_TRUE(anchor->IsValid());
    EXPECT_EQ(MemberNodes(*anchor), (std::vector<const CNodeObj*>{nodes[2]}));

    // With no member left the anchor is still valid; it waits for members.
    root->RemoveChild(nodes[2]);
    EXPECT_TRUE(anchor->IsValid());
    EXPECT_EQ(anchor->GetMateCount(), 0);

    // The anchor's own node leaves: everything goes.
    anchor->AddMate(MakeMate(root.Get(), 0, -1, 0.0));
    root->RemoveChild(nodes[0]);
    EXPECT_FALSE(anchor->IsValid());
    EXPECT_EQ(anchor->GetNode(), nullptr);
    EXPECT_EQ(anchor->GetMateCount(), 0);
}

TEST(CMateAnchorTest, IsValidWithTheDocumentsModel)
{
    CMateTestDocument document;
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    document.m_pModelRoot = root.Get();
    auto* anchorNode = MakeNode<CNodeObj>("A");
    root->AddChild(anchorNode);
    auto* memberNode = MakeNode<CNodeObj>("B");
    root->AddChild(memberNode);
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(anchorNode, 0, 1, 1.0));
    anchor->AddMate(MakeMate(memberNode, 0, -1, 0.0));
    // A second anchor on the member's node: it keeps the node alive once it leaves the model.
    const ObjRefHolder<CMateAnchor> onMember(MakeMate<CMateAnchor>(memberNode, 1, 1, 0.0));

    root->RemoveChild(memberNode);
    EXPECT_TRUE(anchor->IsValid());
    EXPECT_EQ(anchor->GetMateCount(), 0);
    EXPECT_FALSE(onMember->IsValid());
}

// ---- Archive form ----

/// The node part of a plain node at x: name, flags, placement, no notes, zero identifier, no
/// label.
Bytes PlainNodeBytes(const char* name, double x)
{
    return Cat({Text(name), Int(0), PlacementBytes(x, 0, 0, kIdentityWord), Word(0), Bytes(16, 0),
                Text("")});
}

/// An anchor by hand on node A (+x face at 1), with one member on node B (-x face at 0).
/// Object indexes: 1 CMateAnchor class, 2 the anchor, 3 CMateObj class (schema 1 only),
/// then the CNodeObj class, node A, the member and node B.
Bytes HandBuiltAnchor(std::uint16_t schema)
{
    const bool tagged = schema >= 1;
    const std::uint16_t mateClass = tagged ? 0x8003 : 0;
    const std::uint16_t nodeClass = tagged ? 0x8004 : 0x8003;
    const Bytes movedA = tagged ? Word(0) : Bytes();
    Bytes bytes = NewClass("CMateAnchor", schema);
    if (tagged)
        bytes = Cat({bytes, NewClass("CMateObj", 1)});
    bytes = Cat({bytes, NewClass("CNodeObj", 3), PlainNodeBytes("A", 0.0), Int(0), Int(1), Dbl(1.0),
                 movedA, Int(1)});
    // The member's class is new here for schema 0.
    const Bytes memberTag = tagged ? Word(mateClass) : NewClass("CMateObj", 1);
    return Cat({bytes, memberTag, Word(nodeClass), PlainNodeBytes("B", 1.0), Int(0), Int(-1),
                Dbl(0.0), Word(0)});
}

TEST(CMateAnchorTest, StoresAndReadsTheHandBuiltForm)
{
    const ObjRefHolder<CNodeObj> a(MakeNode<CNodeObj>("A"));
    const ObjRefHolder<CNodeObj> b(MakeNode<CNodeObj>("B", {1, 0, 0}));
    const ObjRefHolder<CMateAnchor> anchor(MakeMate<CMateAnchor>(a.Get(), 0, 1, 1.0));
    anchor->AddMate(MakeMate(b.Get(), 0, -1, 0.0));
    EXPECT_EQ(StoreObject(anchor.Get()), HandBuiltAnchor(1));

    for (std::uint16_t schema = 0; schema <= 1; ++schema)
    {
        SCOPED_TRACE(schema);
        const ObjRefHolder<CMateAnchor> read = LoadObject<CMateAnchor>(HandBuiltAnchor(schema));
        ASSERT_TRUE(read);
        ASSERT_NE(read->GetNode(), nullptr);
        EXPECT_EQ(read->GetNode()->GetName(), "A");
        EXPECT_EQ(read->GetMoved(), nullptr);
        EXPECT_EQ(read->GetAxis(), 0);
        EXPECT_EQ(read->GetSide(), 1);
        EXPECT_EQ(read->GetCoordinate(), 1.0);
        ASSERT_EQ(read->GetMateCount(), 1);
        const CMateObj* member = read->GetMate(0);
        EXPECT_STREQ(member->GetRuntimeClass()->m_lpszClassName, "CMateObj");
        EXPECT_EQ(member->GetNode()->GetName(), "B");
        EXPECT_EQ(member->GetNode()->GetTransform().GetTranslation(), (TPoint3D{1, 0, 0}));
        EXPECT_EQ(member->GetSide(), -1);
        EXPECT_EQ(member->GetRefCount(), 1);
    }
}

TEST(CMateAnchorTest, NullMembersAreLeftOut)
{
    const Bytes bytes = Cat({NewClass("CMateAnchor", 1), NewClass("CMateObj", 1), Word(0), Int(-1),
                             Int(0), Dbl(0.0), Word(0), Int(2), Word(0), Word(0)});
    const ObjRefHolder<CMateAnchor> read = LoadObject<CMateAnchor>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetMateCount(), 0);
}

TEST(CMateAnchorTest, RefusesDamagedArchives)
{
    const Bytes emptyFace = Cat({Word(0), Int(-1), Int(0), Dbl(0.0), Word(0)});
    const Bytes head = Cat({NewClass("CMateAnchor", 1), NewClass("CMateObj", 1), emptyFace});
    const struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"base tag of an anchor",
         Cat({NewClass("CMateAnchor", 1), Word(0x8001), emptyFace, Int(0)}),
         CArchiveException::badClass},
        {"base tag of a node", Cat({NewClass("CMateAnchor", 1), NewClass("CNodeObj", 3)}),
         CArchiveException::badClass},
        // Index 2 is the anchor being read.
        {"member is the anchor itself", Cat({head, Int(1), Word(2)}), CArchiveException::badClass},
        {"member is another anchor",
         Cat({head, Int(1), Word(0x8001), Word(0x8003), emptyFace, Int(0)}),
         CArchiveException::badClass},
        {"member of another class", Cat({head, Int(1), NewClass("CNodeObj", 3)}),
         CArchiveException::badClass},
        {"negative count", Cat({head, Int(-1)}), CArchiveException::genericException},
        {"count beyond the data", Cat({head, Int(0x7FFFFFFF), Word(0)}),
         CArchiveException::endOfFile},
        {"newer schema", NewClass("CMateAnchor", 2), CArchiveException::badSchema},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<CMateAnchor>(c.bytes), c.cause);
    }
}

/// Root > A, Assembly > Part, B: an anchor on A's +x face with members on Part (moved with
/// the assembly) and B, and a second anchor on B with a member on A.
struct TModelWithMates
{
    ObjRefHolder<CGroupObj> root;
    ObjRefHolder<CMateAnchor> anchors[2];
};

TModelWithMates MakeModelWithMates()
{
    TModelWithMates model;
    model.root = ObjRefHolder<CGroupObj>(MakeNode<CGroupObj>("Root"));
    CTestBoxNode* a = AddBox(model.root.Get(), "A", {1, 1, 1});
    auto* assembly = MakeNode<CGroupObj>("Assembly", {3, 0, 0});
    model.root->AddChild(assembly);
    CTestBoxNode* part = AddBox(assembly, "Part", {1, 1, 1});
    CTestBoxNode* b = AddBox(model.root.Get(), "B", {2, 1, 1}, {0, 4, 0});

    model.anchors[0] = ObjRefHolder<CMateAnchor>(MakeMate<CMateAnchor>(a, 0, 1, 1.0));
    CMateObj* onPart = MakeMate(part, 0, -1, 0.0);
    onPart->SetMoved(assembly);
    model.anchors[0]->AddMate(onPart);
    model.anchors[0]->AddMate(MakeMate(b, 1, -1, 0.0));
    model.anchors[1] = ObjRefHolder<CMateAnchor>(MakeMate<CMateAnchor>(b, 2, 1, 1.0));
    model.anchors[1]->AddMate(MakeMate(a, 2, -1, 0.0));
    return model;
}

TEST(CMateAnchorTest, ModelAndMatesInOneArchiveShareTheNodes)
{
    const TModelWithMates model = MakeModelWithMates();
    // The document writes its model before its mates; mates written first work as well.
    for (const bool matesFirst : {false, true})
    {
        SCOPED_TRACE(matesFirst ? "mates first" : "model first");
        const Bytes bytes = StoreBytes(
            [&](CArchive& ar)
            {
                if (!matesFirst)
                    ar.WriteObject(model.root.Get());
                for (const auto& anchor : model.anchors)
                    ar.WriteObject(anchor.Get());
                if (matesFirst)
                    ar.WriteObject(model.root.Get());
            });
        TModelWithMates read;
        LoadBytes(bytes,
                  [&](CArchive& ar)
                  {
                      const auto readRoot = [&] {
                          read.root.Assign(
                              static_cast<CGroupObj*>(ar.ReadObject(RUNTIME_CLASS(CGroupObj))));
                      };
                      if (!matesFirst)
                          readRoot();
                      for (auto& anchor : read.anchors)
                          anchor.Assign(
                              static_cast<CMateAnchor*>(ar.ReadObject(RUNTIME_CLASS(CMateAnchor))));
                      if (matesFirst)
                          readRoot();
                  });
        ASSERT_TRUE(read.root);
        ExpectSameTree(model.root.Get(), read.root.Get());
        ASSERT_TRUE(read.anchors[0] && read.anchors[1]);

        CNodeObj* a = read.root->GetChild(0);
        auto* assembly = read.root->GetChild(1)->AsGroupObj();
        ASSERT_NE(assembly, nullptr);
        CNodeObj* part = assembly->GetChild(0);
        CNodeObj* b = read.root->GetChild(2);
        EXPECT_EQ(read.anchors[0]->GetNode(), a);
        ASSERT_EQ(read.anchors[0]->GetMateCount(), 2);
        EXPECT_EQ(read.anchors[0]->GetMate(0)->GetNode(), part);
        EXPECT_EQ(read.anchors[0]->GetMate(0)->GetMoved(), assembly);
        EXPECT_EQ(read.anchors[0]->GetMate(1)->GetNode(), b);
        EXPECT_EQ(read.anchors[1]->GetNode(), b);
        ASSERT_EQ(read.anchors[1]->GetMateCount(), 1);
        EXPECT_EQ(read.anchors[1]->GetMate(0)->GetNode(), a);
        EXPECT_EQ(read.anchors[1]->GetMate(0)->GetAxis(), 2);
        EXPECT_EQ(read.anchors[1]->GetMate(0)->GetSide(), -1);
        // The tree and the mates hold the nodes; nothing else does.
        EXPECT_EQ(a->GetRefCount(), 3);
        EXPECT_EQ(b->GetRefCount(), 3);
        EXPECT_EQ(assembly->GetRefCount(), 2);
        EXPECT_TRUE(read.anchors[0]->IsValid());
        EXPECT_EQ(read.anchors[0]->GetMateCount(), 2);
    }
}
} // namespace
