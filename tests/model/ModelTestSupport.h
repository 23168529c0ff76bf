// Helpers of the model tests: an active document for a test's scope, storing objects into
// archive bytes and reading them back, hand-built archive pieces, and the comparison of two
// node trees member by member.
#pragma once

#include "FakeDocumentSource.h"
#include "FakeModelDocument.h"

#include "model/ActiveDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNotes.h"
#include "model/tree/CNodeObj.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

/// A fake document that is the active one while the object lives.
class CActiveFakeDocument : public CFakeModelDocument
{
private:
    CFakeDocumentSource m_source{this};
    TScopedRegistration<IActiveDocumentSource> m_registration{m_source};
};

/// A node with a size that answers the box from its origin to its size, as a shape does: what
/// groups' boxes, paths and archives of the tests are built from.
class CTestBoxNode : public CNodeObj
{
    DECLARE_SERIAL(CTestBoxNode)

public:
    CTestBoxNode() = default;
    explicit CTestBoxNode(const TPoint3D& size) : m_size(size) {}

    CNodeObj* Clone() const override { return new CTestBoxNode(*this); }
    TPoint3D GetSize() const override { return m_size; }
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetBoundingBox(TBox3D& box, const CTransform& transform) const override;
    void GetVisibleBoundingBox(TBox3D& box, const CTransform& transform) const override;
    double GetMass() const override { return m_size.x * m_size.y * m_size.z; }

    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;
    void Serialize(CArchive& ar) override;

private:
    TPoint3D m_size;
};

/// A named node of the class, with its placement's translation.
template <class T> T* MakeNode(const char* name, const TPoint3D& translation = TPoint3D())
{
    T* node = new T;
    node->SetName(name);
    node->GetTransform().SetTranslation(translation);
    return node;
}

/// The placement's archive form: translation, then the orientation word.
inline Bytes PlacementBytes(double x, double y, double z, std::uint16_t orientation)
{
    return Cat({Dbl(x), Dbl(y), Dbl(z), Word(orientation)});
}

/// The identity orientation's word: entry 0 axis 0, entry 1 axis 1, entry 2 axis 2.
inline constexpr std::uint16_t kIdentityWord = 0x0012;

inline GUID MakeGuid(std::uint32_t seed)
{
    GUID guid;
    guid.Data1 = 0x10000000u + seed;
    guid.Data2 = static_cast<std::uint16_t>(0x2000 + seed);
    guid.Data3 = static_cast<std::uint16_t>(0x3000 + seed);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<std::uint8_t>(seed * 16 + i);
    return guid;
}

/// Compares class, members and (for groups) the children of two trees, and reports each
/// difference with the path at which it lies.
inline void ExpectSameTree(const CNodeObj* expected, const CNodeObj* actual,
                           const std::string& path = "")
{
    ASSERT_NE(expected, nullptr) << path;
    ASSERT_NE(actual, nullptr) << path;
    const std::string here = path + "/" + expected->GetName().str();
    EXPECT_STREQ(actual->GetRuntimeClass()->m_lpszClassName,
                 expected->GetRuntimeClass()->m_lpszClassName)
        << here;
    EXPECT_EQ(actual->GetName(), expected->GetName()) << here;
    EXPECT_EQ(actual->GetLabel(), expected->GetLabel()) << here;
    EXPECT_EQ(actual->GetFlags(), expected->GetFlags()) << here;
    EXPECT_TRUE(actual->GetTransform() == expected->GetTransform()) << here;
    EXPECT_TRUE(actual->GetGuid() == expected->GetGuid()) << here;
    const CGroupObj* expectedGroup = expected->AsGroupObj();
    const CGroupObj* actualGroup = actual->AsGroupObj();
    ASSERT_EQ(actualGroup != nullptr, expectedGroup != nullptr) << here;
    if (!expectedGroup)
        return;
    ASSERT_EQ(actualGroup->GetChildCount(), expectedGroup->GetChildCount()) << here;
    for (int i = 0; i < expectedGroup->GetChildCount(); ++i)
    {
        EXPECT_EQ(actualGroup->GetChild(i)->GetParent(), actualGroup) << here;
        ExpectSameTree(expectedGroup->GetChild(i), actualGroup->GetChild(i), here);
    }
}

/// Notes texts compared along two trees of the same shape.
inline void ExpectSameNotes(const CNodeObj* expected, const CNodeObj* actual)
{
    ASSERT_EQ(actual->GetNotes() != nullptr, expected->GetNotes() != nullptr)
        << expected->GetName();
    if (expected->GetNotes())
    {
        EXPECT_EQ(actual->GetNotes()->GetText(), expected->GetNotes()->GetText());
    }
    if (const CGroupObj* group = expected->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            ExpectSameNotes(group->GetChild(i), actual->AsGroupObj()->GetChild(i));
    }
}
