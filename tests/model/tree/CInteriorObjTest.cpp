// The interior: its protections, the inner box that follows the size (and is not stored),
// the clipping through the model root's enclosure, and the archive form.
#include "model/tree/CInteriorObj.h"

#include "tests/model/EnclosureTestSupport.h"

#include "model/tree/CPackageObj.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

namespace
{
TEST(CInteriorObjTest, InnerBoxFollowsTheSizeAndResetClearsIt)
{
    const ObjRefHolder<CInteriorObj> interior(new CInteriorObj);
    EXPECT_EQ(interior->GetFlags(), 0x77E0u);
    EXPECT_EQ(interior->GetImageIndex(), 18);
    EXPECT_EQ(interior->GetKindNameId(), 673);
    EXPECT_EQ(interior->GetSize(), TPoint3D());
    // Unlike a plain group, which rejects even {1, 1, 1}, the interior accepts negative and zero
    // extents.
    EXPECT_TRUE(interior->IsSizeValid({-1.0, 0.0, 0.0}));

    interior->SetSize({0.3, 0.2, 0.1});
    // The box runs from the origin to the size, so {0.3, 0.2, 0.1} becomes its far corner.
    EXPECT_EQ(interior->GetInnerBox(), TBox3D({0, 0, 0}, {0.3, 0.2, 0.1}));
    EXPECT_EQ(interior->GetSize(), TPoint3D(0.3, 0.2, 0.1));

    interior->AddChild(MakeNode<CTestBoxNode>("Block"));
    const ObjRefHolder<CNodeObj> copy(interior->Clone());
    // This comparison passes although the two sizes differ, so the copy's size needs the separate
    // check below.
    ExpectSameTree(interior.Get(), copy.Get());
    EXPECT_EQ(copy->GetSize(), TPoint3D()) << "a copy's inner box waits for its size";

    interior->Reset();
    EXPECT_EQ(interior->GetName(), "Interior");
    EXPECT_EQ(interior->GetChildCount(), 0);
    EXPECT_EQ(interior->GetSize(), TPoint3D());

    double value = 0.0;
    // The range takes in types 0, 1, 2 and 6, which a plain group supports; the interior has to
    // refuse those too.
    for (int type = 0; type <= 7; ++type)
    {
        EXPECT_FALSE(interior->IsParamSupported(type)) << type;
        EXPECT_FALSE(interior->GetParamValue(type, value)) << type;
        EXPECT_FALSE(interior->SetParamValue(type, 1.0)) << type;
    }
}

TEST(CInteriorObjTest, StoresOnlyTheGroupPart)
{
    const ObjRefHolder<CInteriorObj> interior(MakeNode<CInteriorObj>("Interior"));
    interior->SetSize({1.0, 1.0, 1.0});
    // Class tags run from the derived class to the base, then come the node part, a child count of
    // zero and the null grid. The size set above appears nowhere in these bytes, so it reads back
    // as zero.
    const Bytes expected =
        Cat({NewClass("CInteriorObj", 1), NewClass("CGroupObj", 2), NewClass("CNodeObj", 3),
             NodePart("Interior", 0x77E0), Int(0), Word(0)});
    EXPECT_EQ(StoreObject(interior.Get()), expected);

    const ObjRefHolder<CInteriorObj> read = LoadObject<CInteriorObj>(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "Interior");
    EXPECT_EQ(read->GetSize(), TPoint3D());
}

TEST(CInteriorObjTest, ReadsSchemaZeroAndRefusesNewerOnes)
{
    // Schema 0 has no base class tags and no grid word: the node part directly follows the class
    // tag, and CNodeObj is first introduced by the child.
    const Bytes old = Cat({NewClass("CInteriorObj", 0), OldNodePart("Old", 0x77E0), Int(1),
                           NewClass("CNodeObj", 0), OldNodePart("Part", 0)});
    const ObjRefHolder<CInteriorObj> read = LoadObject<CInteriorObj>(old);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "Old");
    ASSERT_EQ(read->GetChildCount(), 1);
    EXPECT_EQ(read->GetChild(0)->GetName(), "Part");
    // The class tag alone is enough here, since the schema is refused before any field is needed.
    EXPECT_EQ(ReadFailure<CInteriorObj>(NewClass("CInteriorObj", 2)), CArchiveException::badSchema);
}

TEST(CInteriorObjTest, ClipsThroughTheModelRootsEnclosure)
{
    // The box reaches past the origin and the far side on every axis, so clipping at either end
    // would show.
    TBox3D unclipped({-1.0, -1.0, -1.0}, {5.0, 5.0, 5.0});
    const TBox3D before = unclipped;
    CInteriorObj().ClipToInnerSpace(unclipped, CTransform());
    EXPECT_EQ(unclipped, before) << "nothing clips an interior without a root";

    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 2.0, 3.0});
    TBox3D box({-1.0, -1.0, -1.0}, {5.0, 5.0, 5.0});
    package->GetInterior()->ClipToInnerSpace(box, CTransform());
    // Each minimum rises from -1 to 0, and the maxima drop from 5 to the built size of 1, 2 and 3.
    EXPECT_EQ(box, TBox3D({0.0, 0.0, 0.0}, {1.0, 2.0, 3.0}));
}
} // namespace
