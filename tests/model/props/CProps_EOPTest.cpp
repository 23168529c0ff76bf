// CProps_EOP: outside-air defaults, the constant emissivity, parameters, copies, equality and
// the archive forms of every schema (hand-built bytes).
#include "model/props/CProps_EOP.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using kind_test::ReadProps;
using namespace props_bytes;

// Each test gets fresh fakes. The source of the active document is registered as soon as the
// fixture exists, but the tests that need a document must set its pointer themselves, while the
// application's settings count only after a test fills m_registration. Members are destroyed in
// reverse order, so each registration ends before the fake it refers to; keep every fake declared
// ahead of its registration.
class CProps_EOPTest : public ::testing::Test
{
protected:
    CFakeModelDocument m_document;
    CDocDefaultsFake m_settings;
    /// Set while the application has its settings.
    std::optional<TScopedRegistration<const IDefaultDocSettings>> m_registration;
    CFakeDocumentSource m_active;
    TScopedRegistration<IActiveDocumentSource> m_activeRegistration{m_active};
};

TEST_F(CProps_EOPTest, DefaultsAndAccessors)
{
    // Made before the settings are registered, so the values checked next are the ones the class
    // has without the application's help.
    CProps_EOP open;
    EXPECT_EQ(open.GetTypeCode(), PROPS_EOP);
    EXPECT_EQ(open.Values().m_dSkyTemperature, 258.15);
    EXPECT_EQ(open.Values().m_bSkyTFromAmbient, 1);
    // The member is moved away from 1.0 so that the property's answer shows it does not come from
    // here.
    open.Values().m_dEmissivity = 0.3;
    TObjRef<ISurfacePropConst> emissivity;
    ASSERT_TRUE(static_cast<const CProps_EOP&>(open).GetEmissivityProp(emissivity));
    EXPECT_EQ(emissivity->Get(0, 0), 1.0);
    EXPECT_EQ(emissivity->Get(0, 1), 1.0);
    TObjRef<ISurfaceProp> writable;
    ASSERT_TRUE(open.GetEmissivityProp(writable));
    // Writing to the property is accepted but has no effect: it still reads 1.0, and the member
    // keeps 0.3 instead of becoming 0.2.
    writable->SetBoth(0.2);
    EXPECT_EQ(writable->Get(1, 0), 1.0) << "a constant of the kind";
    EXPECT_EQ(open.Values().m_dEmissivity, 0.3);
    double transmittance = 0.0;
    EXPECT_FALSE(PropsInterceptsRadiation(&open, transmittance));

    m_registration.emplace(m_settings);
    m_settings.m_gaugePressure = -3.0;
    m_settings.m_ambientTemperature = 275.0;
    // No document is needed for these defaults: pressure and temperature come from the registered
    // settings. The emissivity set to 0.3 above returns to 0.9, so the call also overwrites values
    // changed earlier.
    open.SetDefaults(nullptr);
    EXPECT_EQ(open.Values().m_gaugePressure.GetIndependentValue(), -3.0);
    EXPECT_EQ(open.Values().m_ambTemperature.GetIndependentValue(), 275.0);
    EXPECT_EQ(open.Values().m_dEmissivity, 0.9);
}

TEST_F(CProps_EOPTest, ParametersCopiesAndEquality)
{
    CProps_EOP open;
    open.Values().m_gaugePressure.SetIndependentValue(-20.0);
    m_active.m_pDocument = &m_document;
    double value = 0.0;
    // Parameter 71 reads as the gauge pressure added to a reference pressure: 101305 is 101325
    // with -20 added. It can be read but not set, while 72 writes straight through to the ambient
    // temperature.
    ASSERT_TRUE(open.GetParamValue(71, value));
    EXPECT_EQ(value, 101305.0);
    EXPECT_TRUE(open.SetParamValue(72, 299.0));
    EXPECT_EQ(open.Values().m_ambTemperature.GetIndependentValue(), 299.0);
    EXPECT_FALSE(open.SetParamValue(71, 1.0));
    EXPECT_FALSE(open.GetParamValue(10, value));

    // The stored word is not carried into a clone, which has 0 instead of 9, and the clone still
    // counts as equal because the comparison passes over that word.
    open.Values().m_nExtraCode = 9;
    const ObjRefHolder<CModelProps> clone(open.Clone());
    EXPECT_EQ(static_cast<const CProps_EOP&>(*clone).Values().m_nExtraCode, 0);
    EXPECT_TRUE(clone->IsEqual(open));

    // Each row changes one value and tells whether the object still equals an untouched one. The
    // first three rows are values the comparison ignores; a value added to the class needs a
    // decision on which group it belongs to.
    const struct
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and work only on
        // the object handed to them.
        void (*change)(CProps_EOP&);
        bool equal;
    } cases[] = {
        {"gauge pressure", [](CProps_EOP& p) { p.Values().m_gaugePressure.SetValue(1.0); }, true},
        {"emissivity member", [](CProps_EOP& p) { p.Values().m_dEmissivity = 0.1; }, true},
        {"stored word", [](CProps_EOP& p) { p.Values().m_nExtraCode = 1; }, true},
        {"sky temperature", [](CProps_EOP& p) { p.Values().m_dSkyTemperature = 250.0; }, false},
        {"radiation source", [](CProps_EOP& p) { p.Values().m_bSkyTFromAmbient = 0; }, false},
        {"turbulence level 1", [](CProps_EOP& p) { p.Values().m_dTurbIntensity = 0.5; }, false},
        {"outside temperature (base)",
         [](CProps_EOP& p) { p.Values().m_ambTemperature.SetValue(1.0); }, false},
    };
    const CProps_EOP base;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps one row's change from hiding or causing the result of
        // the next.
        CProps_EOP changed;
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(base), c.equal);
    }
}

TEST_F(CProps_EOPTest, ArchiveForms)
{
    CProps_EOP open;
    CProps_EOP::TValues& v = open.Values();
    // The values differ from one another, so two fields written in the wrong order would change
    // the bytes and fail the comparison.
    v.m_gaugePressure.SetIndependentValue(5.0);
    v.m_ambTemperature.SetIndependentValue(280.0);
    v.m_dTurbViscosity = 0.002;
    v.m_dTurbIntensity = 0.03;
    v.m_dEmissivity = 0.6;
    v.m_dSkyTemperature = 250.0;
    v.m_bSkyTFromAmbient = 0;
    v.m_nExtraCode = 11;
    const Bytes tag = NewClass("CModelProps", 0);
    // A value that may depend on something else takes three parts in the archive: a byte, the
    // independent number and a null. The gauge pressure comes before the ambient temperature.
    const Bytes air = Cat({Byte(0), Dbl(5.0), Null(), Byte(0), Dbl(280.0), Null()});
    const Bytes newest = Cat({NewClass("CProps_EOP", 5), tag, air, Dbl(0.002), Dbl(0.03), Dbl(0.6),
                              Dbl(250.0), Int(0), Int(11)});
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&open); }), newest);

    const auto cls = [](std::uint16_t schema) { return NewClass("CProps_EOP", schema); };
    const Bytes levels = Cat({Dbl(0.002), Dbl(0.03), Dbl(0.6)});
    // The three expected numbers belong to fields that joined the archive later. A form that ends
    // before such a field must leave its default: 258.15 before schema 2, 1 before schema 3 and 0
    // before schema 4. Schemas 4 and 5 differ only in the number in the class heading.
    const struct
    {
        const char* name;
        Bytes bytes;
        double skyTemperature;
        int useAmbientForRadiation;
        int extraCode;
    } cases[] = {
        {"schema 5", newest, 250.0, 0, 11},
        {"schema 0: no tag, plain doubles", Cat({cls(0), Dbl(5.0), Dbl(280.0), levels}), 258.15, 1,
         0},
        {"schema 1", Cat({cls(1), tag, air, levels}), 258.15, 1, 0},
        {"schema 2: sky temperature", Cat({cls(2), tag, air, levels, Dbl(250.0)}), 250.0, 1, 0},
        {"schema 3: radiation source", Cat({cls(3), tag, air, levels, Dbl(250.0), Int(0)}), 250.0,
         0, 0},
        {"schema 4: stored word", Cat({cls(4), tag, air, levels, Dbl(250.0), Int(0), Int(11)}),
         250.0, 0, 11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The object is asked for as CModelProps, and the class name in the bytes decides what is
        // made.
        const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(c.bytes);
        ASSERT_TRUE(read);
        const CProps_EOP::TValues& r = static_cast<const CProps_EOP&>(*read).Values();
        EXPECT_EQ(r.m_gaugePressure.GetIndependentValue(), 5.0);
        EXPECT_EQ(r.m_ambTemperature.GetIndependentValue(), 280.0);
        EXPECT_EQ(r.m_dTurbViscosity, 0.002);
        EXPECT_EQ(r.m_dEmissivity, 0.6);
        EXPECT_EQ(r.m_dSkyTemperature, c.skyTemperature);
        EXPECT_EQ(r.m_bSkyTFromAmbient, c.useAmbientForRadiation);
        EXPECT_EQ(r.m_nExtraCode, c.extraCode);
    }

    // The first is one schema above the newest known, 5; the second has another class where the
    // base class tag belongs. Both must end in an exception instead of a half-read object.
    for (const Bytes& bad : {Cat({cls(6), tag}), Cat({cls(5), NewClass("CProps_EVT", 9)})})
    {
        EXPECT_THROW(
            Load(
                bad, [&](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CModelProps)); }, false),
            CArchiveException);
    }
}
} // namespace
