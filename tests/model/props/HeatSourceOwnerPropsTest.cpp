// The property sets that own an embedded heat source (solid block, plate, planar and volume
// porous resistances, resistor model), tested once over the five kinds: each stores exactly the
// bytes recorded here, reads them back to the same bytes, and its copies (Clone, CopyFrom) store
// the same bytes, compare equal and own a heat source of their own.
#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PPR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/ObjRefHolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
using kind_test::ReadProps;
using kind_test::StoreProps;
using namespace props_bytes;

/// Bytes as two lower-case hex digits each.
std::string Hex(const Bytes& bytes)
{
    // A mismatch with the recorded text then prints as two readable strings, in the same
    // unseparated lower-case form as kGolden.
    std::string text;
    // Room for two digits and the terminating null that snprintf writes.
    char digits[3];
    for (const std::uint8_t byte : bytes)
    {
        // The width of 2 pads small values with a zero, so byte 10 becomes "0a" and not "a";
        // without it the digits after it would shift and different bytes could give the same text.
        std::snprintf(digits, sizeof(digits), "%02x", byte);
        text += digits;
    }
    return text;
}

/// Gives the heat source a power that follows a table, a current and a mode other than its
/// defaults, so that every part of its stored form shows.
void FillHeatSource(CProps_HSx& heatSource)
{
    CDependentPropImpl power(12.5);
    power.SetDependenceFunc(func_points::MakeFunc({{0.0, 1.0}, {10.0, 4.0}}).Get());
    // ASSERT_TRUE only leaves this helper, but a fatal failure during SetUp also keeps googletest
    // from running the test body, so a half-filled set is never compared with the recorded bytes.
    ASSERT_TRUE(heatSource.SetParamDependent(CProps_HSx::kParamPower, power));
    heatSource.SetCurrent(0.75);
    heatSource.SetCurrentDirection(2);
    heatSource.SetMode(HEAT_SOURCE_TIME);
}

/// A set of each kind with values of its own beside the heat source's, and the bytes that kind
/// stored when these tests were written.
template <class T> struct TOwnerSample;

// The primary template has no definition, so a kind added to OwnerKinds without its own
// specialization does not compile. Fill and kGolden belong together: another value here or in
// FillHeatSource changes the stored bytes, and the recorded text no longer matches.
template <> struct TOwnerSample<CProps_SBL>
{
    // Three different values, so that storing them in another order gives other bytes.
    static void Fill(CProps_SBL& props) { props.SetConductivity(1.0, 2.0, 3.0); }
    // Adjacent literals join into one string with nothing between them, so the line breaks carry
    // no meaning.
    static constexpr const char* kGolden =
        "ffff0e000a004350726f70735f53424cffff00000b00434d6f64656c50726f707301000000006666"
        "6666665272400000000000000000f03f000000000000004000000000000008406666666666527240"
        "00000000000062c1400000000000000000107840000066666666665272409a9999999999a93f2d43"
        "1cebe2361a3f9a9999999999e93f010000000000000000006078400000ffffffff00000000000000"
        "00000000000000000000000000666666666666e63f00000000000000003333333333e98140ffff01"
        "000a004350726f70735f485333ffff05000a004350726f70735f4853780380000000000000000000"
        "000002010000000000002940ffff000010004350696563654c696e65617246756e63020000000000"
        "000000000000000000000000f03f0000000000002440000000000000104000000000000000000000"
        "000000000000000000000000e83f020000008394f5e6f209523eb6114f7633a36f3f666666666652"
        "7240000000000000594000000000001895400200000000000000ff690000";
};

template <> struct TOwnerSample<CProps_PLT>
{
    static void Fill(CProps_PLT& props) { props.SetThickness(0.004); }
    // The text also covers stored fields that neither Fill nor FillHeatSource touches. Those hold
    // what a newly made set starts with, so a changed default breaks the match just as a changed
    // layout does.
    static constexpr const char* kGolden =
        "ffff07000a004350726f70735f504c54ffff00000b00434d6f64656c50726f7073fca9f1d24d6270"
        "3f010000000066666666665272400000000000000060784000000000006078400000000000607840"
        "66666666665272409a9999999999a93ff168e388b5f8d43e9a9999999999e93f9a9999999999e93f"
        "fca9f1d24d62503ffca9f1d24d62503f01000000666666666666e63fffff01000a004350726f7073"
        "5f485332ffff05000a004350726f70735f4853780380000000000000000000000002010000000000"
        "002940ffff000010004350696563654c696e65617246756e63020000000000000000000000000000"
        "000000f03f0000000000002440000000000000104000000000000000000000000000000000000000"
        "000000e83f020000008394f5e6f209523eb6114f7633a36f3f666666666652724000000000000059"
        "40000000000018954002000000";
};

template <> struct TOwnerSample<CProps_PPR>
{
    static void Fill(CProps_PPR& props) { props.Values().conductivity = 1.5; }
    static constexpr const char* kGolden =
        "ffff09000a004350726f70735f505052ffff00000b00434d6f64656c50726f7073fca9f1d24d6250"
        "3f000000000000f83fcdccccccccccec3f0000000000709740408cb5781daf1544000000000000e0"
        "3f010000000000000000000000000000000000e03f0000000000000040fca9f1d24d62503f000000"
        "000000e03f00000000007b14ae47e17a943f00000000000000000040000000000000f03f00000000"
        "0000e03f000000000000000000000040fca9f1d24d62603f7b14ae47e17a843ffca9f1d24d62f83f"
        "ff976bd102e43d400ad7a3703d0ac73fcdccccccccccec3f0000000000000000ffff01000a004350"
        "726f70735f485332ffff05000a004350726f70735f48537803800000000000000000000000020100"
        "00000000002940ffff000010004350696563654c696e65617246756e630200000000000000000000"
        "00000000000000f03f00000000000024400000000000001040000000000000000000000000000000"
        "00000000000000e83f020000008394f5e6f209523eb6114f7633a36f3f6666666666527240000000"
        "0000005940000000000018954002000000";
};

template <> struct TOwnerSample<CProps_PVR>
{
    // Only the element at index 2 is set, so a store that wrote the elements in another order
    // would move the 7.0 and change the bytes.
    static void Fill(CProps_PVR& props) { props.Values().conductivity[2] = 7.0; }
    static constexpr const char* kGolden =
        "ffff0a000a004350726f70735f505652ffff00000b00434d6f64656c50726f707301000000006666"
        "6666665272400000a4703d0ad7a3d03fa4703d0ad7a3d03f0000000000001c406666666666527240"
        "00000000000062c140000000000000000010784000009a9999999999e93f0000000000002440408c"
        "b5781daf1544000000000000e03f0100000002000000000000000000e03ffca9f1d24d62f83fff97"
        "6bd102e43d400ad7a3703d0ac73f000000000000000000000000007b14ae47e17a943f0000000000"
        "0000000040000000000000f03f000000000000e03f0000000000a4703d0ad7a3d03f000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000666666666666e63fffff01000a004350726f70735f485333ffff05000a004350726f7073"
        "5f4853780380000000000000000000000002010000000000002940ffff000010004350696563654c"
        "696e65617246756e63020000000000000000000000000000000000f03f0000000000002440000000"
        "000000104000000000000000000000000000000000000000000000e83f020000008394f5e6f20952"
        "3eb6114f7633a36f3f66666666665272400000000000005940000000000018954002000000";
};

template <> struct TOwnerSample<CProps_RES>
{
    static void Fill(CProps_RES& props) { props.SetResistanceJC(2.5); }
    static constexpr const char* kGolden =
        "ffff0a000a004350726f70735f524553ffff00000b00434d6f64656c50726f707303000000000000"
        "000000f03f000000000000044000000000000014409a9999999999e93f6666666666527240000000"
        "00005094400000000000e09540666666666666e63f0000000000000000050000003333333333e981"
        "40ffff01000a004350726f70735f485333ffff05000a004350726f70735f48537803800000000000"
        "00000000000002010000000000002940ffff000010004350696563654c696e65617246756e630200"
        "00000000000000000000000000000000f03f00000000000024400000000000001040000000000000"
        "00000000000000000000000000000000e83f020000008394f5e6f209523eb6114f7633a36f3f6666"
        "666666527240000000000000594000000000001895400200000000000000ff690000";
};

// googletest makes a new fixture for each test and each kind, so a test may change its set without
// affecting the others. SetUp builds the set by the same steps for every kind; only the Fill of
// TOwnerSample differs.
template <class T> class HeatSourceOwnerPropsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registration member is built with the fixture, before SetUp runs, so the fake
        // default settings are already in place when this set is made.
        m_props.Assign(new T);
        TOwnerSample<T>::Fill(*m_props);
        // One helper serves all five kinds because what GetHeatSource returns converts to
        // CProps_HSx&, the type it fills.
        FillHeatSource(m_props->GetHeatSource());
    }

    // The order of these three members matters. The registration refers to m_defaults and must be
    // built after it; destruction runs backwards, so m_props lets go of its set first, then the
    // registration ends, and the settings object goes last.
    kind_test::CFakeDefaultDocSettings m_defaults;
    TScopedRegistration<const IDefaultDocSettings> m_defaultsRegistration{m_defaults};
    ObjRefHolder<T> m_props;
};

using OwnerKinds = ::testing::Types<CProps_SBL, CProps_PLT, CProps_PPR, CProps_PVR, CProps_RES>;
// Each TYPED_TEST below runs once per listed kind, so two tests over five kinds give ten runs.
TYPED_TEST_SUITE(HeatSourceOwnerPropsTest, OwnerKinds);

// The recorded bytes catch what a round trip alone cannot: if storing and reading were changed in
// the same way, the set would still read back equal, although forms stored earlier would no longer
// fit.
TYPED_TEST(HeatSourceOwnerPropsTest, StoresTheRecordedBytesAndReadsThemBack)
{
    const Bytes stored = StoreProps(*this->m_props);
    EXPECT_EQ(Hex(stored), TOwnerSample<TypeParam>::kGolden);

    const ObjRefHolder<TypeParam> read = ReadProps<TypeParam>(stored);
    ASSERT_NE(read.Get(), nullptr);
    // Comparing bytes covers stored fields that IsEqual might not look at, and the IsEqual check
    // after it covers compared fields that might not be stored.
    EXPECT_EQ(StoreProps(*read), stored);
    EXPECT_TRUE(read->IsEqual(*this->m_props));
}

// Clone makes a new set, while CopyFrom overwrites one that already has a heat source. Both ways
// must carry over the heat source's values without sharing the object.
TYPED_TEST(HeatSourceOwnerPropsTest, CopiesStoreTheSameBytesWithAHeatSourceOfTheirOwn)
{
    // Taken before any copy is made and held by value, so it also serves at the end as the record
    // of the original's state.
    const Bytes stored = StoreProps(*this->m_props);

    const ObjRefHolder<CModelProps> clone(this->m_props->Clone());
    // The result is only borrowed; the clone holder keeps the object alive to the end of the test.
    // A clone of another kind would give null and stop the test at the next check.
    auto* cloned = DynamicDowncast<TypeParam>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(StoreProps(*cloned), stored);
    EXPECT_TRUE(cloned->IsEqual(*this->m_props));
    // The checks before this one would also pass if both sets pointed to a single heat source;
    // only the addresses tell the two cases apart.
    EXPECT_NE(&cloned->GetHeatSource(), &this->m_props->GetHeatSource());

    // The target starts with default values, so equal bytes after CopyFrom show that the table,
    // current, direction and mode were all replaced.
    ObjRefHolder<TypeParam> target(new TypeParam);
    target->CopyFrom(*this->m_props);
    EXPECT_EQ(StoreProps(*target), stored);
    EXPECT_TRUE(target->IsEqual(*this->m_props));
    EXPECT_NE(&target->GetHeatSource(), &this->m_props->GetHeatSource());

    // A copy changed afterwards leaves the original as it was.
    cloned->GetHeatSource().SetCurrent(9.0);
    // The clone's current is now 9.0 while the original must still store 0.75; a shared heat
    // source would show up here as changed bytes.
    EXPECT_EQ(StoreProps(*this->m_props), stored);
    // The current is the only difference between the two sets, so this also shows that IsEqual
    // looks into the heat source.
    EXPECT_FALSE(cloned->IsEqual(*this->m_props));
}
} // namespace
