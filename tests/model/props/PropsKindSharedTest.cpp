// What every property-set kind shares, tested once over the kind table: a set is made by its
// class name and answers its own type code; its stored form reads back equal and is refused
// when it claims a newer schema, another class, or is cut short anywhere; copies are equal to
// the original and no kind's default set equals another kind's; switching radiation off ends
// it on a conducting set.
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/ObjectArchiveBytes.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchiveException.h"
#include "platform/CObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// The class of the kind: "CProps_" followed by the kind's code.
std::string ClassName(int typeCode)
{
    return std::string("CProps_") + GetPropsKind(typeCode)->code;
}

/// A default set of the kind, made by its class name as the archive makes it.
ObjRefHolder<CModelProps> MakeKind(int typeCode)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(ClassName(typeCode).c_str());
    if (!cls)
        return {};
    return ObjRefHolder<CModelProps>(static_cast<CModelProps*>(cls->CreateObject()));
}

/// Every kind's table row, so that a failure names the kind.
class PropsKindSharedTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_active.m_pDocument = &m_document;
        m_props = MakeKind(GetParam());
        ASSERT_NE(m_props.Get(), nullptr) << ClassName(GetParam()) << " is not made by name";
        m_stored = StoreObject(m_props.Get());
    }

    ObjRefHolder<CModelProps> m_props;
    Bytes m_stored;
    // Some kinds take their defaults from the active document.
    CFakeModelDocument m_document;
    CFakeDocumentSource m_active;
    TScopedRegistration<IActiveDocumentSource> m_activeRegistration{m_active};
};

std::string KindName(const ::testing::TestParamInfo<int>& info)
{
    return GetPropsKind(info.param)->code;
}

std::vector<int> AllKinds()
{
    std::vector<int> kinds;
    for (int code = 0; code < kPropsKindCount; ++code)
        kinds.push_back(code);
    return kinds;
}

TEST_P(PropsKindSharedTest, MadeByNameWithItsTypeCode)
{
    EXPECT_EQ(m_props->GetTypeCode(), GetParam());
    EXPECT_STREQ(m_props->GetRuntimeClass()->m_lpszClassName, ClassName(GetParam()).c_str());
}

TEST_P(PropsKindSharedTest, StoredFormReadsBackEqual)
{
    // The stored form starts with the kind's own new-class tag.
    ASSERT_GE(m_stored.size(), 6u);
    EXPECT_EQ(Bytes(m_stored.begin(), m_stored.begin() + 2), Word(0xFFFF));
    const ObjRefHolder<CModelProps> read = LoadObject<CModelProps>(m_stored);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetTypeCode(), GetParam());
    EXPECT_TRUE(read->IsEqual(*m_props));
    EXPECT_TRUE(m_props->IsEqual(*read));
    EXPECT_EQ(StoreObject(read.Get()), m_stored) << "stored again byte for byte";
}

TEST_P(PropsKindSharedTest, NewerSchemaIsRefused)
{
    Bytes newer = m_stored;
    const std::uint16_t schema = static_cast<std::uint16_t>(newer[2] | (newer[3] << 8));
    ASSERT_EQ(schema, m_props->GetRuntimeClass()->GetStoredSchema());
    const Bytes bumped = Word(static_cast<std::uint16_t>(schema + 1));
    newer[2] = bumped[0];
    newer[3] = bumped[1];
    EXPECT_EQ(ReadFailure<CModelProps>(newer), CArchiveException::badSchema);
}

TEST_P(PropsKindSharedTest, AnotherClassIsRefused)
{
    // The stored set read where a set of another kind is asked for.
    const int other = (GetParam() + 1) % kPropsKindCount;
    const CRuntimeClass* otherClass = CRuntimeClass::FromName(ClassName(other).c_str());
    ASSERT_NE(otherClass, nullptr);
    if (m_props->IsKindOf(otherClass))
        GTEST_SKIP() << "the next kind is a base of this one";
    const int cause = ArchiveFailure(
        [&] { LoadBytes(m_stored, [&](CArchive& ar) { ar.ReadObject(otherClass); }); });
    EXPECT_EQ(cause, CArchiveException::badClass);
}

TEST_P(PropsKindSharedTest, EveryCutShortFormIsRefused)
{
    for (std::size_t length = 0; length < m_stored.size(); ++length)
    {
        SCOPED_TRACE(length);
        const Bytes cut(m_stored.begin(), m_stored.begin() + static_cast<long>(length));
        EXPECT_NE(ReadFailure<CModelProps>(cut), CArchiveException::none);
    }
}

// A loading archive makes its sets with the class's loading factory, which may leave out
// parts the stored form replaces; whatever part of the form was read, the set is whole after.
TEST_P(PropsKindSharedTest, ASetMadeForLoadingIsWholeWhereverItsFormEnds)
{
    const Bytes data = StoreBytes([&](CArchive& ar) { m_props->Serialize(ar); });
    for (std::size_t length = 0; length <= data.size(); ++length)
    {
        SCOPED_TRACE(length);
        const Bytes cut(data.begin(), data.begin() + static_cast<long>(length));
        const ObjRefHolder<CModelProps> read(static_cast<CModelProps*>(
            m_props->GetRuntimeClass()->CreateObjectForLoading()));
        ASSERT_NE(read.Get(), nullptr);
        const int cause =
            ArchiveFailure([&] { LoadBytes(cut, [&](CArchive& ar) { read->Serialize(ar); }); });
        if (length == data.size())
        {
            EXPECT_EQ(cause, CArchiveException::none);
        }
        // Copying, comparing and storing reach every part of the set.
        const ObjRefHolder<CModelProps> copy(read->Clone());
        EXPECT_TRUE(copy->IsEqual(*read));
        EXPECT_EQ(StoreObject(copy.Get()), StoreObject(read.Get()));
        if (length == data.size())
        {
            EXPECT_EQ(StoreObject(read.Get()), m_stored) << "the whole form reads back as stored";
        }
    }
}

TEST_P(PropsKindSharedTest, CopiesAreEqualAndKindsDiffer)
{
    const ObjRefHolder<CModelProps> clone(m_props->Clone());
    ASSERT_NE(clone.Get(), nullptr);
    EXPECT_NE(clone.Get(), m_props.Get());
    EXPECT_EQ(clone->GetTypeCode(), GetParam());
    EXPECT_TRUE(clone->IsEqual(*m_props));
    EXPECT_TRUE(m_props->IsEqual(*m_props));
    for (int other = 0; other < kPropsKindCount; ++other)
    {
        if (other == GetParam())
            continue;
        SCOPED_TRACE(GetPropsKind(other)->code);
        const ObjRefHolder<CModelProps> otherKind = MakeKind(other);
        ASSERT_NE(otherKind.Get(), nullptr);
        EXPECT_FALSE(m_props->IsEqual(*otherKind));
    }
}

// The document switches radiation off on small components that radiate and conduct, and
// counts a change each time: a kind that kept its emissivity would be changed again on every
// pass. A set that does not conduct is never asked, and a copy tells the change apart.
TEST_P(PropsKindSharedTest, SwitchingRadiationOffEndsItWhereTheSetConducts)
{
    const bool radiates = HasEmissivityProp(*m_props);
    const bool conducts = m_props->IsConducting();
    const ObjRefHolder<CModelProps> before(m_props->Clone());
    m_props->SwitchRadiationOff();
    if (radiates && conducts)
    {
        EXPECT_FALSE(HasEmissivityProp(*m_props));
        EXPECT_FALSE(m_props->IsEqual(*before));
        EXPECT_TRUE(m_props->IsConducting()) << "only the radiation goes";
    }
    else
    {
        EXPECT_EQ(HasEmissivityProp(*m_props), radiates);
        EXPECT_EQ(m_props->IsConducting(), conducts);
    }
}

// The size page and the 2-D view's handles ask a set with a per-axis size rule which axes the
// user may size; only the thermal via's set has one, and it allows every axis. An axis it
// allows must really take a new size through the component, alone.
TEST_P(PropsKindSharedTest, PerAxisSizeRuleAllowsOnlyAxesTheComponentTakes)
{
    const bool ruled = GetParam() == 22;
    EXPECT_EQ(m_props->HasAxisSizeRule(), ruled);
    for (int axis = -1; axis <= 3; ++axis)
    {
        SCOPED_TRACE(axis);
        const bool editable = m_props->IsSizeAxisEditable(axis);
        EXPECT_EQ(editable, ruled && axis >= 0 && axis < 3);
        if (!editable)
            continue;
        const ObjRefHolder<CCompObj> component =
            CreateComponentWithProps(m_props.Get(), GEOM_BOX, true);
        const TPoint3D before(0.02, 0.03, 0.04);
        component->SetSize(before);
        TPoint3D wanted = component->GetSize();
        wanted[axis] *= 2;
        component->SetSize(wanted);
        EXPECT_EQ(component->GetSize(), wanted);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PropsKindSharedTest, ::testing::ValuesIn(AllKinds()), KindName);
} // namespace
