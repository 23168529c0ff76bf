// Mated faces: the node reference and the face values, the face as a plane in the node's frame
// and in its root's, the test that the face still belongs to a model (also when the mate alone
// keeps a deleted assembly alive), and the archive form against hand-built bytes.
#include "model/tree/CMateObj.h"

#include "tests/model/MateTestSupport.h"

#include "model/tree/CMateAnchor.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST(CMateObjTest, SetHoldsTheNodeAndResetLetsGo)
{
    ObjRefHolder<CMateObj> mate(new CMateObj);
    EXPECT_EQ(mate->GetNode(), nullptr);
    EXPECT_EQ(mate->GetMoved(), nullptr);
    EXPECT_EQ(mate->GetAxis(), -1);
    EXPECT_EQ(mate->GetSide(), 0);
    EXPECT_EQ(mate->GetCoordinate(), 0.0);
    EXPECT_FALSE(mate->HasFace());

    const ObjRefHolder<CNodeObj> node(new CNodeObj);
    mate->Set(node.Get(), 2, -1, 0.25);
    EXPECT_EQ(mate->GetNode(), node.Get());
    EXPECT_EQ(node->GetRefCount(), 2);
    EXPECT_EQ(mate->GetAxis(), 2);
    EXPECT_EQ(mate->GetSide(), -1);
    EXPECT_EQ(mate->GetCoordinate(), 0.25);
    EXPECT_TRUE(mate->HasFace());

    mate->Set(nullptr, 0, 1, 9.0);
    EXPECT_EQ(mate->GetNode(), node.Get());
    EXPECT_EQ(mate->GetAxis(), 2);

    const ObjRefHolder<CNodeObj> moved(new CNodeObj);
    mate->SetMoved(moved.Get());
    mate->Reset();
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(moved->GetRefCount(), 1);
    EXPECT_EQ(mate->GetNode(), nullptr);
    EXPECT_EQ(mate->GetMoved(), nullptr);
    EXPECT_EQ(mate->GetAxis(), -1);
    EXPECT_EQ(mate->GetSide(), 0);
    EXPECT_EQ(mate->GetCoordinate(), 0.0);
}

TEST(CMateObjTest, FaceOnlyWithAnAxisAndADirection)
{
    const ObjRefHolder<CNodeObj> node(new CNodeObj);
    const struct
    {
        int axis;
        int side;
        bool face;
    } cases[] = {{0, 1, true}, {2, -1, true}, {-1, 1, false}, {3, 1, false}, {1, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.axis << " " << c.side);
        const ObjRefHolder<CMateObj> mate(MakeMate(node.Get(), c.axis, c.side, 0.0));
        EXPECT_EQ(mate->HasFace(), c.face);
    }
}

TEST(CMateObjTest, FacePlaneInTheRootsFrame)
{
    // Root > G (at x 10, a quarter turn about z) > N (at 1, 2, 3, a quarter turn about x).
    // A point p of N lies in G at (p.x, -p.z, p.y) + (1, 2, 3) and in the root at
    // (-g.y, g.x, g.z) + (10, 0, 0).
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    auto* group = MakeNode<CGroupObj>("G", {10, 0, 0});
    group->GetTransform().RotateQuarterTurns(2, 1);
    root->AddChild(group);
    auto* node = MakeNode<CNodeObj>("N", {1, 2, 3});
    node->GetTransform().RotateQuarterTurns(0, 1);
    group->AddChild(node);

    const struct
    {
        int axis;
        int side;
        double coordinate;
        TMateFace expected;
    } cases[] = {
        {0, 1, 2.0, {node, 1, 1, 3.0}},
        {1, -1, 0.5, {node, 2, -1, 3.5}},
        {2, 1, 4.0, {node, 0, 1, 12.0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.axis);
        const ObjRefHolder<CMateObj> mate(MakeMate(node, c.axis, c.side, c.coordinate));
        TMateFace face;
        mate->GetFacePlane(face, false);
        EXPECT_EQ(face.node, node);
        EXPECT_EQ(face.axis, c.expected.axis);
        EXPECT_EQ(face.sign, c.expected.sign);
        EXPECT_EQ(face.coordinate, c.expected.coordinate);

        mate->GetFacePlane(face, true);
        EXPECT_EQ(face.axis, c.axis);
        EXPECT_EQ(face.sign, c.side);
        EXPECT_EQ(face.coordinate, c.coordinate);
    }
}

TEST(CMateObjTest, FacePlaneWithoutRootNodeOrFace)
{
    // A node without a parent is its own root.
    const ObjRefHolder<CNodeObj> lone(MakeNode<CNodeObj>("Lone", {5, 0, 0}));
    lone->GetTransform().RotateQuarterTurns(2, 1);
    const ObjRefHolder<CMateObj> mate(MakeMate(lone.Get(), 1, -1, 2.0));
    TMateFace face;
    mate->GetFacePlane(face, false);
    EXPECT_EQ(face.axis, 1);
    EXPECT_EQ(face.sign, -1);
    EXPECT_EQ(face.coordinate, 2.0);

    // Without a node only the node is written.
    const ObjRefHolder<CMateObj> empty(new CMateObj);
    face = {lone.Get(), 7, 7, 7.0};
    empty->GetFacePlane(face, false);
    EXPECT_EQ(face.node, nullptr);
    EXPECT_EQ(face.axis, 7);
    EXPECT_EQ(face.sign, 7);
    EXPECT_EQ(face.coordinate, 7.0);

    // Without a face the stored values stand.
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    auto* node = MakeNode<CNodeObj>("N", {1, 1, 1});
    root->AddChild(node);
    const ObjRefHolder<CMateObj> noFace(MakeMate(node, -1, 0, 0.0));
    noFace->GetFacePlane(face, false);
    EXPECT_EQ(face.node, node);
    EXPECT_EQ(face.axis, -1);
    EXPECT_EQ(face.sign, 0);
}

TEST(CMateObjTest, ValidWhileItsTreeIsHeldFromOutside)
{
    // Root > Assembly > Part, and Root > Single.
    ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    auto* assembly = MakeNode<CGroupObj>("Assembly");
    root->AddChild(assembly);
    auto* part = MakeNode<CNodeObj>("Part");
    assembly->AddChild(part);
    auto* single = MakeNode<CNodeObj>("Single");
    root->AddChild(single);

    const ObjRefHolder<CMateObj> onPart(MakeMate(part, 0, 1, 0.0));
    onPart->SetMoved(assembly);
    const ObjRefHolder<CMateObj> onSingle(MakeMate(single, 0, 1, 0.0));
    EXPECT_TRUE(onPart->IsValid());
    EXPECT_TRUE(onSingle->IsValid());

    // The assembly leaves the model; the mate alone keeps it, and it keeps its part, alive.
    root->RemoveChild(assembly);
    EXPECT_EQ(part->GetRefCount(), 2);
    EXPECT_FALSE(onPart->IsValid());
    EXPECT_TRUE(onSingle->IsValid());

    // A node without a parent counts as held when anything besides the mate holds it.
    ObjRefHolder<CNodeObj> removed = root->RemoveChild(single);
    EXPECT_TRUE(onSingle->IsValid());
    removed.Clear();
    EXPECT_FALSE(onSingle->IsValid());

    root.Clear();
    EXPECT_FALSE(ObjRefHolder<CMateObj>(new CMateObj)->IsValid());
}

TEST(CMateObjTest, WithADocumentValidWhileInTheDocumentsTrees)
{
    CMateTestDocument document;
    const ObjRefHolder<CGroupObj> root(MakeNode<CGroupObj>("Root"));
    document.m_pModelRoot = root.Get();
    auto* node = MakeNode<CNodeObj>("N");
    root->AddChild(node);
    const ObjRefHolder<CMateObj> mate(MakeMate(node, 0, 1, 0.0));
    EXPECT_TRUE(mate->IsValid());

    // Held elsewhere too (here by a second mate), but out of the model.
    const ObjRefHolder<CMateObj> other(MakeMate(node, 1, 1, 0.0));
    root->RemoveChild(node);
    EXPECT_EQ(node->GetRefCount(), 2);
    EXPECT_FALSE(mate->IsValid());
}

// ---- Archive form ----

/// The node part of a plain node: name, flags, placement, no notes, zero identifier, no label.
Bytes PlainNodeBytes(const char* name, double x)
{
    return Cat({Text(name), Int(0), PlacementBytes(x, 0, 0, kIdentityWord), Word(0), Bytes(16, 0),
                Text("")});
}

TEST(CMateObjTest, StoresAndReadsTheHandBuiltForm)
{
    // Object indexes: 1 CMateObj class, 2 the mate, 3 CNodeObj class, 4 the node.
    const Bytes expected =
        Cat({NewClass("CMateObj", 1), NewClass("CNodeObj", 3), PlainNodeBytes("N", 2.0), Int(2),
             Int(-1), Dbl(0.75), Word(0x0004)});
    const ObjRefHolder<CNodeObj> node(MakeNode<CNodeObj>("N", {2, 0, 0}));
    const ObjRefHolder<CMateObj> mate(MakeMate(node.Get(), 2, -1, 0.75));
    mate->SetMoved(node.Get());
    EXPECT_EQ(StoreObject(mate.Get()), expected);

    const ObjRefHolder<CMateObj> read = LoadObject<CMateObj>(expected);
    ASSERT_TRUE(read);
    ASSERT_NE(read->GetNode(), nullptr);
    EXPECT_EQ(read->GetNode()->GetName(), "N");
    EXPECT_EQ(read->GetNode()->GetTransform().GetTranslation(), (TPoint3D{2, 0, 0}));
    EXPECT_EQ(read->GetMoved(), read->GetNode());
    EXPECT_EQ(read->GetAxis(), 2);
    EXPECT_EQ(read->GetSide(), -1);
    EXPECT_EQ(read->GetCoordinate(), 0.75);
    EXPECT_EQ(read->GetNode()->GetRefCount(), 2);
}

TEST(CMateObjTest, SchemaZeroHasNoMovedObject)
{
    const Bytes bytes = Cat({NewClass("CMateObj", 0), NewClass("CNodeObj", 3),
                             PlainNodeBytes("N", 0.0), Int(0), Int(1), Dbl(1.5)});
    const ObjRefHolder<CMateObj> read = LoadObject<CMateObj>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetNode()->GetName(), "N");
    EXPECT_EQ(read->GetMoved(), nullptr);
    EXPECT_EQ(read->GetAxis(), 0);
    EXPECT_EQ(read->GetSide(), 1);
    EXPECT_EQ(read->GetCoordinate(), 1.5);
}

TEST(CMateObjTest, ANewMateRoundTrips)
{
    const ObjRefHolder<CMateObj> mate(new CMateObj);
    const Bytes bytes = StoreObject(mate.Get());
    EXPECT_EQ(bytes, Cat({NewClass("CMateObj", 1), Word(0), Int(-1), Int(0), Dbl(0.0), Word(0)}));
    const ObjRefHolder<CMateObj> read = LoadObject<CMateObj>(bytes);
    EXPECT_EQ(read->GetNode(), nullptr);
    EXPECT_EQ(read->GetAxis(), -1);
}

TEST(CMateObjTest, RefusesDamagedArchives)
{
    const Bytes head = NewClass("CMateObj", 1);
    const auto face = [](int axis, int side, double coordinate) {
        return Cat({Int(axis), Int(side), Dbl(coordinate)});
    };
    const struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"axis beyond z", Cat({head, Word(0), face(3, 1, 0.0), Word(0)}),
         CArchiveException::genericException},
        {"axis below -1", Cat({head, Word(0), face(-2, 1, 0.0), Word(0)}),
         CArchiveException::genericException},
        {"side 2", Cat({head, Word(0), face(0, 2, 0.0), Word(0)}),
         CArchiveException::genericException},
        {"coordinate not a number",
         Cat({head, Word(0), face(0, 1, std::numeric_limits<double>::quiet_NaN()), Word(0)}),
         CArchiveException::genericException},
        {"coordinate infinite",
         Cat({head, Word(0), face(0, 1, std::numeric_limits<double>::infinity()), Word(0)}),
         CArchiveException::genericException},
        // The node slot refers back to the mate itself (index 2), which is no node.
        {"node of another class", Cat({head, Word(2), face(0, 1, 0.0), Word(0)}),
         CArchiveException::badClass},
        {"cut short", Cat({head, Word(0), Int(0)}), CArchiveException::endOfFile},
        {"newer schema", NewClass("CMateObj", 2), CArchiveException::badSchema},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<CMateObj>(c.bytes), c.cause);
    }
}
} // namespace
