// The default document settings: the defaults, the archived object byte for byte (its stored
// order differs from the member order), a newer schema refused, and the older raw form.
#include "app/CDefaultDocSettings.h"

#include "foundation/ProfileHelpers.h"

#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// Copies the four bytes in the machine's own order, so the expected stream matches only where that
// is also the order the archive writes.
Bytes IntBytes(std::int32_t value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Gives the fields the numbers 1 to 15, no two alike, so a swapped pair shows up in the bytes and
// in the comparison after loading.
CDefaultDocSettings Distinct()
{
    CDefaultDocSettings s;
    s.m_fReferenceTemperature = 1;
    s.m_fReferencePressure = 2;
    s.m_fAmbientTemperature = 3;
    s.m_fAmbientPressure = 4;
    s.m_nFlow = 5;
    s.m_nRadiationModel = 6;
    s.m_nTemporalBehavior = 7;
    s.m_fConductivity = 8;
    s.m_fSpare = 9;
    s.m_fDensity = 10;
    s.m_fHeatCapacity = 11;
    s.m_fEmissivity = 12;
    s.m_fAbsorptivity = 13;
    s.m_fGaugePressure = 14;
    s.m_fMinAllowedTemperature = 15;
    return s;
}

TEST(CDefaultDocSettingsTest, DefaultsServeTheModel)
{
    const CDefaultDocSettings s;
    EXPECT_EQ(s.m_fReferenceTemperature, 293.15);
    EXPECT_EQ(s.m_fReferencePressure, 101325.0);
    EXPECT_EQ(s.m_fAmbientPressure, 101325.0);
    EXPECT_EQ(s.m_nFlow, 2);
    EXPECT_EQ(s.m_nRadiationModel, 1);
    EXPECT_EQ(s.m_nTemporalBehavior, 0);
    EXPECT_EQ(s.m_fSpare, 0.05);
    EXPECT_EQ(s.m_fMinAllowedTemperature, 213.15);
    // The model's built-in values are the same numbers.
    const IDefaultDocSettings& seam = s;
    const CBuiltInDocSettings builtIn;
    // Read through the interface, so the getters are tested along with the values behind them.
    EXPECT_EQ(seam.GetAmbientTemperature(), builtIn.GetAmbientTemperature());
    EXPECT_EQ(seam.GetGaugePressure(), builtIn.GetGaugePressure());
    EXPECT_EQ(seam.GetSolidConductivity(), builtIn.GetSolidConductivity());
    EXPECT_EQ(seam.GetDensity(), builtIn.GetDensity());
    EXPECT_EQ(seam.GetHeatCapacity(), builtIn.GetHeatCapacity());
    EXPECT_EQ(seam.GetEmissivity(), builtIn.GetEmissivity());
    EXPECT_EQ(seam.GetSolarAbsorptivity(), builtIn.GetSolarAbsorptivity());
}

TEST(CDefaultDocSettingsTest, StoredOrderByteForByte)
{
    CDefaultDocSettings s = Distinct();
    // Serialize is called directly, so the bytes hold field values only, with no class tag or name
    // before them.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { s.Serialize(ar); });
    // Both pressures (2, 4) come before both temperatures (1, 3); from 5 on, the numbers simply
    // ascend. Twelve doubles and three ints make 12 * 8 + 3 * 4 = 108 bytes.
    const Bytes expected = Cat(
        {Dbl(2), Dbl(4), Dbl(1), Dbl(3), IntBytes(5), IntBytes(6),
         IntBytes(7), Dbl(8), Dbl(9), Dbl(10), Dbl(11),
         Dbl(12), Dbl(13), Dbl(14), Dbl(15)});
    EXPECT_EQ(bytes, expected);
    // Starts from the defaults, so a field missed in loading keeps its default, such as flow 2
    // instead of 5.
    CDefaultDocSettings back;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_EQ(back, s);
}

TEST(CDefaultDocSettingsTest, ObjectRoundTripAndNewerSchema)
{
    const CDefaultDocSettings s = Distinct();
    TProfileBlob blob = WriteObjectToBlob(&s);
    // New-class tag, versionable schema 0, the name.
    ASSERT_GE(blob.GetSize(), 8u);
    EXPECT_EQ(blob.bytes[0], 0xFF);
    EXPECT_EQ(blob.bytes[1], 0xFF);
    EXPECT_EQ(blob.bytes[2], 0x00);
    EXPECT_EQ(blob.bytes[3], 0x00);
    CObject* object = nullptr;
    ASSERT_TRUE(ReadObjectFromBlob(blob, object));
    // Takes ownership before the checks below, since a failing ASSERT leaves the test at once and
    // would leak the object.
    std::unique_ptr<CObject> owned(object);
    auto* back = DynamicDowncast<CDefaultDocSettings>(object);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, s);
    // Schema 1 comes from a newer program: refused.
    blob.bytes[2] = 1;
    EXPECT_FALSE(ReadObjectFromBlob(blob, object));
    // The pointer still held the first object, so null here proves that a refused read clears it.
    // That object still belongs to `owned`.
    EXPECT_EQ(object, nullptr);
}

TEST(CDefaultDocSettingsTest, RawFormOfThirteenWords)
{
    // Eleven doubles and four ints: 88 + 16 = 104 bytes, or thirteen words of eight. Here the
    // temperatures and pressures alternate, unlike in the archive. The fourth int (-1) fills the
    // second pair, so the conductivity starts at byte 48.
    const Bytes raw = Cat({Dbl(1), Dbl(2), Dbl(3), Dbl(4),
                              IntBytes(0), IntBytes(2), IntBytes(1), IntBytes(-1), Dbl(8),
                              Dbl(9), Dbl(10), Dbl(11), Dbl(12),
                              Dbl(13), Dbl(14)});
    ASSERT_EQ(raw.size(), CDefaultDocSettings::kRawSize);
    CDefaultDocSettings s;
    // Differs from the default 213.15, so a reset to the default would be noticed as well as an
    // overwrite.
    s.m_fMinAllowedTemperature = 222;
    ASSERT_TRUE(s.ReadRawForm(raw));
    EXPECT_EQ(s.m_fReferenceTemperature, 1);
    EXPECT_EQ(s.m_fAmbientPressure, 4);
    EXPECT_EQ(s.m_nFlow, 0);
    EXPECT_EQ(s.m_nRadiationModel, 2);
    EXPECT_EQ(s.m_nTemporalBehavior, 1);
    EXPECT_EQ(s.m_fConductivity, 8);
    EXPECT_EQ(s.m_fGaugePressure, 14);
    // Not part of the raw form.
    EXPECT_EQ(s.m_fMinAllowedTemperature, 222);
    const CDefaultDocSettings before = s;
    // One byte short of the full 104: the read is refused and the settings must stay equal to the
    // copy.
    EXPECT_FALSE(s.ReadRawForm(std::span(raw).first(103)));
    EXPECT_EQ(s, before);
}
} // namespace
