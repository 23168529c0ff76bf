// The root container: its fixed protections, image and kind, no parameters, and its archive
// form (the group part under its class tag, or without it for schema 0).
#include "model/tree/CContainerObj.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A new container is checked as it comes from its constructor, with no name or children set, so
// each value here is a default. GetFlags is compared as a whole, so a change to any one default
// bit shows up.
TEST(CContainerObjTest, FixedProtectionsAndNoParameters)
{
    const ObjRefHolder<CContainerObj> container(new CContainerObj);
    EXPECT_EQ(container->GetFlags(), 0x37E0u);
    EXPECT_FALSE(container->HasFlags(NODE_COLLAPSED));
    EXPECT_EQ(container->AsContainerObj(), container.Get());
    EXPECT_EQ(container->AsGroupObj(), container.Get());
    EXPECT_FALSE(container->IsSelectable());
    EXPECT_EQ(container->GetImageIndex(), 19);
    EXPECT_EQ(container->GetKindNameId(), 675);
    double value = 0.0;
    // The codes 0 to 7 are tried one by one, and the code is added to the failure message. Reading
    // and writing must both report false, in line with IsParamSupported.
    for (int type = 0; type <= 7; ++type)
    {
        EXPECT_FALSE(container->IsParamSupported(type)) << type;
        EXPECT_FALSE(container->GetParamValue(type, value)) << type;
        EXPECT_FALSE(container->SetParamValue(type, 1.0)) << type;
    }
}

TEST(CContainerObjTest, ArchiveRoundTripAndClone)
{
    const ObjRefHolder<CContainerObj> container(MakeNode<CContainerObj>("Library Objects"));
    container->AddChild(MakeNode<CNodeObj>("Part"));
    const ObjRefHolder<CContainerObj> read =
        LoadObject<CContainerObj>(StoreObject(container.Get()));
    // The container has a child here, so the comparison covers the nested nodes as well as the
    // root.
    ExpectSameTree(container.Get(), read.Get());

    const ObjRefHolder<CNodeObj> clone(container->Clone());
    ExpectSameTree(container.Get(), clone.Get());
}

TEST(CContainerObjTest, StoresTheGroupPartUnderItsTag)
{
    const ObjRefHolder<CContainerObj> container(MakeNode<CContainerObj>("C"));
    // The class tags come in order from the derived class to the base, each with its own schema
    // number, and only then the node's own values begin. The comparison is byte for byte, so a
    // changed field order or schema number fails even if reading still works.
    const Bytes expected =
        Cat({NewClass("CContainerObj", 1), NewClass("CGroupObj", 2), NewClass("CNodeObj", 3),
             Text("C"), Int(0x37E0), PlacementBytes(0, 0, 0, kIdentityWord), Word(0), Bytes(16, 0),
             Text(""), Int(0), Word(0)});
    EXPECT_EQ(StoreObject(container.Get()), expected);
}

TEST(CContainerObjTest, ReadsSchemaZeroWithoutTags)
{
    // Schema 0 of the container reads the group part under schema 0, which reads the node
    // part without a tag either.
    const Bytes bytes = Cat({NewClass("CContainerObj", 0), Text("Old"), Int(0x37E0),
                             PlacementBytes(0, 0, 0, kIdentityWord), Int(0)});
    const ObjRefHolder<CContainerObj> read = LoadObject<CContainerObj>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "Old");
    EXPECT_EQ(read->GetChildCount(), 0);

    // Schema 1 expects the group's tag right after the container's. The node's tag in that place
    // is refused, although it is a tag that belongs further on in a valid container.
    const Bytes wrongBase = Cat({NewClass("CContainerObj", 1), NewClass("CNodeObj", 3), Text("X")});
    EXPECT_EQ(ReadFailure<CContainerObj>(wrongBase), CArchiveException::badClass);
}
} // namespace
