// Run-time classes: declared bases, kind tests, creation by name and schema flags.
#include "platform/CObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CTestShape : public CObject
{
    // The declared bases, not the C++ ones, form the chain that the kind tests walk.
    DECLARE_SERIAL(CTestShape)
};
IMPLEMENT_SERIAL(CTestShape, CObject, 3)

// The C++ base is CTestShape but the declared base is CObject, as some stored classes need.
class CTestBox : public CTestShape
{
    DECLARE_SERIAL(CTestBox)
};
// The flag shares one value with the schema number: GetStoredSchema gives back 2 without it, and
// IsVersionable reports it apart.
IMPLEMENT_SERIAL(CTestBox, CObject, VERSIONABLE_SCHEMA | 2)

class CTestCube : public CTestShape
{
    DECLARE_DYNAMIC(CTestCube)
};
IMPLEMENT_DYNAMIC(CTestCube, CTestShape)
} // namespace

TEST(CObjectTest, KindTestsFollowTheDeclaredBase)
{
    CTestShape shape;
    CTestBox box;
    CTestCube cube;
    EXPECT_TRUE(shape.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(cube.IsKindOf(RUNTIME_CLASS(CTestShape)));
    // The chain from CTestBox goes straight to CObject and never meets CTestShape, although a
    // CTestBox is a CTestShape in C++.
    EXPECT_FALSE(box.IsKindOf(RUNTIME_CLASS(CTestShape)));
    // The downcast follows the same declared chain, so it gives null here where a dynamic_cast
    // would succeed.
    EXPECT_EQ(DynamicDowncast<CTestShape>(static_cast<CObject*>(&box)), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CTestShape, static_cast<CObject*>(&cube)), &cube);
    EXPECT_EQ(DynamicDowncast<CTestShape>(static_cast<CObject*>(nullptr)), nullptr);
}

TEST(CObjectTest, SchemaFlags)
{
    EXPECT_EQ(RUNTIME_CLASS(CTestShape)->GetStoredSchema(), 3u);
    EXPECT_FALSE(RUNTIME_CLASS(CTestShape)->IsVersionable());
    EXPECT_EQ(RUNTIME_CLASS(CTestBox)->GetStoredSchema(), 2u);
    EXPECT_TRUE(RUNTIME_CLASS(CTestBox)->IsVersionable());
    EXPECT_FALSE(RUNTIME_CLASS(CTestCube)->IsSerializable());
    EXPECT_STREQ(RUNTIME_CLASS(CTestBox)->m_lpszClassName, "CTestBox");
}

TEST(CObjectTest, CreationByRegisteredName)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("CTestBox");
    // This has to be an ASSERT, because cls is dereferenced on the next line.
    ASSERT_EQ(cls, RUNTIME_CLASS(CTestBox));
    // The caller owns the new object, so the unique_ptr deletes it through CObject.
    std::unique_ptr<CObject> obj(cls->CreateObject());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetRuntimeClass(), RUNTIME_CLASS(CTestBox));
    EXPECT_EQ(CRuntimeClass::FromName("CTestCube"), nullptr); // no factory, not registered
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CTestCube)->CreateObject(), nullptr);
}
