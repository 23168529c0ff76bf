// CProps_EWP: defaults from the document or the application, the outside temperature that
// follows the document, the accessors by type, parameters, copies for solver pieces, and the
// archive forms of every schema (hand-built bytes).
#include "model/props/CProps_EWP.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using kind_test::ReadProps;
using namespace props_bytes;
using func_points::MakeFunc;
using func_points::TPoint;

// The fake document source is registered for the whole life of a test but holds no document until
// a test sets m_pDocument, so each test begins without an active document. Each registration is
// declared after the fake it refers to, and since members are destroyed in reverse order it goes
// before that fake does.
class CProps_EWPTest : public ::testing::Test
{
protected:
    // 303.0 differs from the built-in 293.15 and from the numbers the tests store themselves, so a
    // check that sees 303.0 knows the value came from the document.
    CProps_EWPTest() { m_document.m_globalSettings.m_temperature = 303.0; }

    CFakeModelDocument m_document;
    CDocDefaultsFake m_settings;
    /// Set while the application has its settings.
    std::optional<TScopedRegistration<const IDefaultDocSettings>> m_registration;
    CFakeDocumentSource m_active;
    TScopedRegistration<IActiveDocumentSource> m_activeRegistration{m_active};
};

// Follows one value through the sources SetDefaults can take it from: the constructor's 293.15, a
// document's 303.0, then the application's 285.0 when no document is passed. With neither source
// at hand SetDefaults must leave the value as it was.
TEST_F(CProps_EWPTest, OutsideTemperatureDefaults)
{
    CProps_EWP patch;
    EXPECT_EQ(patch.GetTypeCode(), PROPS_EWP);
    EXPECT_EQ(patch.Values().m_nHeatMode, CProps_EWP::TYPE_HEAT_TRANSFER);
    EXPECT_EQ(patch.Values().m_htcTCurve.GetIndependentValue(), 4.0);
    EXPECT_EQ(patch.Values().m_ambTemperature.GetIndependentValue(), 293.15);

    // 250.0 is none of the defaults, so a SetDefaults that wrote 293.15 back would be caught by
    // the next check.
    patch.Values().m_ambTemperature.SetIndependentValue(250.0);
    patch.SetDefaults(nullptr);
    EXPECT_EQ(patch.Values().m_ambTemperature.GetIndependentValue(), 250.0)
        << "no document, no application defaults: kept";
    patch.SetDefaults(&m_document);
    EXPECT_EQ(patch.Values().m_ambTemperature.GetIndependentValue(), 303.0);
    // The ambient temperature is changed after the registration, and 285.0 is still what
    // SetDefaults delivers. The settings are therefore read at the time of the call, not when they
    // are registered.
    m_registration.emplace(m_settings);
    m_settings.m_ambientTemperature = 285.0;
    patch.SetDefaults(nullptr);
    EXPECT_EQ(patch.Values().m_ambTemperature.GetIndependentValue(), 285.0);
    // A document can exist and still have no global settings. Passing one must not bring in a
    // temperature of its own, so the value stays at the application's 285.0.
    CFakeModelDocument unset;
    unset.m_bHasGlobalSettings = false;
    patch.SetDefaults(&unset);
    EXPECT_EQ(patch.Values().m_ambTemperature.GetIndependentValue(), 285.0);
}

// Two ways of following the document are checked: the const accessor answers with the document's
// temperature on request, while ApplyAmbientTemperature writes it into the stored value. The
// non-const accessor hands out the stored property itself.
TEST_F(CProps_EWPTest, OutsideTemperatureFollowsTheDocument)
{
    CProps_EWP patch;
    // The patch gets both a constant and a table, which makes the property dependent. IsDependent
    // then tells the two sources apart below: true for the stored table, false for the document's
    // plain number.
    patch.Values().m_ambTemperature.SetValue(260.0);
    patch.Values().m_ambTemperature.SetDependenceFunc(MakeFunc({{0, 250}, {10, 270}}).Get());
    TObjRef<IDependentPropConst> temperature;

    // No active document: the stored value as it is.
    ASSERT_TRUE(static_cast<const CProps_EWP&>(patch).GetAmbientTemperatureProp(temperature));
    EXPECT_TRUE(temperature->IsDependent());

    // From here the registered source has a document. The patch itself is unchanged, so the
    // different answer of the same call comes from the active document alone.
    m_active.m_pDocument = &m_document;
    ASSERT_TRUE(static_cast<const CProps_EWP&>(patch).GetAmbientTemperatureProp(temperature));
    EXPECT_FALSE(temperature->IsDependent()) << "the document's temperature, even over a table";
    EXPECT_EQ(temperature->GetIndependentValue(), 303.0);

    // With the flag at 0 the patch keeps its own 240.0 although the document now says 310.0. With
    // the flag back at 1 the same call overwrites the stored value, and 240.0 is lost.
    patch.Values().m_bGlobalAmbient = 0;
    patch.Values().m_ambTemperature.SetIndependentValue(240.0);
    m_document.m_globalSettings.m_temperature = 310.0;
    patch.ApplyAmbientTemperature();
    EXPECT_EQ(patch.Values().m_ambTemperature.GetIndependentValue(), 240.0);
    patch.Values().m_bGlobalAmbient = 1;
    patch.ApplyAmbientTemperature();
    EXPECT_EQ(patch.Values().m_ambTemperature.GetIndependentValue(), 310.0);

    // For a fixed temperature the property offered is m_temperature, for heat transfer it is
    // m_ambTemperature. Flux and power have no temperature to offer, so the call returns false and
    // the reference stays null.
    const struct
    {
        int type;
        bool offered;
        const CDependentPropImpl* value;
    } cases[] = {
        {CProps_EWP::TYPE_FIXED_TEMPERATURE, true, &patch.Values().m_temperature},
        {CProps_EWP::TYPE_HEAT_FLUX, false, nullptr},
        {CProps_EWP::TYPE_HEAT_TRANSFER, true, &patch.Values().m_ambTemperature},
        {CProps_EWP::TYPE_HEAT_POWER, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        patch.Values().m_nHeatMode = c.type;
        // Declared inside the loop so that it starts empty for each type; otherwise a property
        // left from the case before could stand where null is expected.
        TObjRef<IDependentProp> prop;
        EXPECT_EQ(patch.GetAmbientTemperatureProp(prop), c.offered);
        // Compares addresses, not values: a caller that writes through this property must change
        // the patch. The cast turns the implementation pointer into the interface pointer that the
        // reference holds, and null stays null.
        EXPECT_EQ(prop.Get(), static_cast<const IDependentProp*>(c.value));
    }
}

// Solar absorptivity needs both the switch and a type other than fixed temperature, which is why
// the first case has the switch on and still expects none. The heat power depends on the type
// alone, as the last two cases show.
TEST_F(CProps_EWPTest, AccessorsByType)
{
    CProps_EWP patch;
    const struct
    {
        int type;
        int solarEnabled;
        bool power;
        bool solar;
    } cases[] = {
        {CProps_EWP::TYPE_FIXED_TEMPERATURE, 1, false, false},
        {CProps_EWP::TYPE_HEAT_FLUX, 1, false, true},
        {CProps_EWP::TYPE_HEAT_TRANSFER, 1, false, true},
        {CProps_EWP::TYPE_HEAT_POWER, 1, true, true},
        {CProps_EWP::TYPE_HEAT_POWER, 0, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " solar " << c.solarEnabled);
        patch.Values().m_nHeatMode = c.type;
        patch.Values().m_bSolar = c.solarEnabled;
        EXPECT_EQ(HasHeatPowerProp(patch), c.power);
        TObjRef<IScalarPropConst> solar;
        EXPECT_EQ(static_cast<const CProps_EWP&>(patch).GetSolarAbsorptivityProp(solar), c.solar);
        // An arbitrary start value. The function takes the transmittance by name of an argument it
        // could write to, and the check after the call shows that for this kind it is left at 0.5.
        double transmittance = 0.5;
        // Interception follows the solar switch alone. A fixed temperature patch with the switch
        // on intercepts radiation although it offers no solar absorptivity.
        EXPECT_EQ(PropsInterceptsRadiation(&patch, transmittance), c.solarEnabled != 0);
        EXPECT_EQ(transmittance, 0.5);
        EXPECT_TRUE(HasEmissivityProp(patch));
    }
}

// Separates what a patch offers from what it accepts: IsParamSupported depends on the type and on
// the ambient flag, while plain numbers can be read and written for 72 to 76 in each case.
TEST_F(CProps_EWPTest, Parameters)
{
    const struct
    {
        int type;
        int useDocumentAmbient;
        int offered; // the one parameter offered, 0 for none
        // A second parameter, 0 for none. It is used for heat transfer with the document's ambient
        // switched off: the patch's own outside temperature, 72, then becomes a parameter beside
        // the coefficient, 76.
        int alsoOffered;
    } cases[] = {
        {CProps_EWP::TYPE_FIXED_TEMPERATURE, 1, 73, 0}, {CProps_EWP::TYPE_HEAT_FLUX, 1, 74, 0},
        {CProps_EWP::TYPE_HEAT_TRANSFER, 1, 76, 0},     {CProps_EWP::TYPE_HEAT_TRANSFER, 0, 76, 72},
        {CProps_EWP::TYPE_HEAT_POWER, 1, 75, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " follows " << c.useDocumentAmbient);
        CProps_EWP patch;
        patch.Values().m_nHeatMode = c.type;
        patch.Values().m_bGlobalAmbient = c.useDocumentAmbient;
        // The range runs past 72 to 76 at both ends, so neighbouring numbers are shown to be
        // refused. The 0 that stands for no parameter lies outside the range and can't match.
        for (int type = 70; type <= 77; ++type)
            EXPECT_EQ(patch.IsParamSupported(type), type == c.offered || type == c.alsoOffered)
                << type;
        // Reading and writing work whatever the type.
        for (int type = 72; type <= 76; ++type)
        {
            double value = 0.0;
            // The value is built from the number of the parameter, for example 173.0 for 73, so
            // two parameters that shared a field would overwrite each other and show up in the
            // field checks after the loop.
            EXPECT_TRUE(patch.SetParamValue(type, 100.0 + type));
            EXPECT_TRUE(patch.GetParamValue(type, value));
            EXPECT_EQ(value, 100.0 + type);
        }
        EXPECT_EQ(patch.Values().m_temperature.GetIndependentValue(), 173.0);
        EXPECT_EQ(patch.Values().m_heatFlux.GetIndependentValue(), 174.0);
        EXPECT_EQ(patch.Values().m_power.GetIndependentValue(), 175.0);
        EXPECT_EQ(patch.Values().m_htcTCurve.GetIndependentValue(), 176.0);
        // Parameter 76 reaches m_htcTCurve only. The other coefficient must still have its default
        // of 4.0 after 176.0 has been written.
        EXPECT_EQ(patch.Values().m_htcTransient.GetIndependentValue(), 4.0);
    }

    // Tables are accepted more narrowly than numbers: parameter 75 takes one, even on a new patch
    // whose type is heat transfer, but 73 refuses it in both directions although it took a plain
    // number above.
    CProps_EWP patch;
    CDependentPropImpl tabulated(2.0);
    tabulated.SetDependenceFunc(MakeFunc({{0, 1}, {5, 3}}).Get());
    EXPECT_TRUE(patch.SetParamDependent(75, tabulated));
    EXPECT_TRUE(patch.Values().m_power.IsEqual(tabulated));
    CDependentPropImpl read;
    EXPECT_TRUE(patch.GetParamDependent(75, read));
    EXPECT_TRUE(read.IsEqual(tabulated));
    EXPECT_FALSE(patch.SetParamDependent(73, tabulated));
    EXPECT_FALSE(patch.GetParamDependent(73, read));
    EXPECT_FALSE(patch.SetParamValue(71, 1.0));
}

// CloneTransformed returns true when it made a separate object for the piece and false when the
// piece can use the patch itself. In both cases the piece reference is filled in, so callers need
// not handle a null on false.
TEST_F(CProps_EWPTest, PiecesShareOrSplitThePower)
{
    // Counted, since a piece may take a reference to it.
    const ObjRefHolder<CProps_EWP> held(new CProps_EWP);
    CProps_EWP& patch = *held;
    patch.Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_POWER;
    patch.Values().m_power.SetIndependentValue(10.0);
    ObjRefHolder<CModelProps> piece;
    // The piece has a quarter of the component, so it gets a quarter of the power: 10.0 × 0.25 =
    // 2.5. Sharing the object here would give each piece the full 10.0.
    ASSERT_TRUE(patch.CloneTransformed(nullptr, CTransform(), 0.25, piece));
    ASSERT_NE(piece.Get(), &patch);
    EXPECT_EQ(static_cast<const CProps_EWP&>(*piece).Values().m_power.GetIndependentValue(), 2.5);

    // Each case takes away one reason for a copy: a fraction of 1.0 leaves 10.0 as it is, a power
    // of 0.0 is 0.0 for any fraction, and a heat flux patch doesn't use its power, so the fraction
    // has nothing to scale.
    const struct
    {
        const char* name;
        int type;
        double power;
        double fraction;
    } shared[] = {
        {"whole component", CProps_EWP::TYPE_HEAT_POWER, 10.0, 1.0},
        {"no power", CProps_EWP::TYPE_HEAT_POWER, 0.0, 0.25},
        {"another type", CProps_EWP::TYPE_HEAT_FLUX, 10.0, 0.25},
    };
    for (const auto& c : shared)
    {
        SCOPED_TRACE(c.name);
        patch.Values().m_nHeatMode = c.type;
        patch.Values().m_power.SetIndependentValue(c.power);
        EXPECT_FALSE(patch.CloneTransformed(nullptr, CTransform(), c.fraction, piece));
        // The piece still held the object from the call before, so this also shows that the
        // reference is replaced by the patch and not just left alone.
        EXPECT_EQ(piece.Get(), &patch);
    }
}

TEST_F(CProps_EWPTest, CopiesAndTables)
{
    CProps_EWP patch;
    patch.Values().m_nHeatMode = CProps_EWP::TYPE_FIXED_TEMPERATURE;
    patch.Values().m_bRadiateToAmbient = 1;
    // The sole table in this patch, with four points, so GetMaxTableSize must give 4. A copy that
    // lost the table could not reach that number.
    patch.Values().m_htcTransient.SetDependenceFunc(
        MakeFunc({{0, 1}, {1, 2}, {2, 3}, {3, 4}}).Get());
    const ObjRefHolder<CModelProps> clone(patch.Clone());
    const auto& copy = static_cast<const CProps_EWP&>(*clone);
    EXPECT_EQ(copy.Values().m_bRadiateToAmbient, 1);
    EXPECT_TRUE(copy.IsEqual(patch));
    EXPECT_EQ(copy.GetMaxTableSize(), 4);
    // A new patch starts as heat transfer and without this table, so both checks below depend on
    // CopyFrom having replaced what was there.
    CProps_EWP target;
    target.CopyFrom(patch);
    EXPECT_EQ(target.Values().m_nHeatMode, CProps_EWP::TYPE_FIXED_TEMPERATURE);
    EXPECT_EQ(target.GetMaxTableSize(), 4);
}

// The bytes of schema 7, written by hand so that a change of order or width in Serialize can't go
// unnoticed by changing the writer and the reader together.
Bytes NewestBytes()
{
    // Each dependent value takes three items: a flag byte, the constant and a null for the missing
    // table. After the type come temperature, flux, power and ambient temperature, then emissivity
    // and solar absorptivity, the ambient, solar and transient flags, the two coefficients and,
    // last, the radiation flag.
    return Cat({NewClass("CProps_EWP", 7),
                NewClass("CModelProps", 0),
                Int(1),
                Byte(0),
                Dbl(300.0),
                Null(),
                Byte(0),
                Dbl(50.0),
                Null(),
                Byte(0),
                Dbl(8.0),
                Null(),
                Byte(0),
                Dbl(290.0),
                Null(),
                Dbl(0.7),
                Dbl(0.4),
                Int(0),
                Int(0),
                Int(1),
                Byte(0),
                Dbl(6.0),
                Null(),
                Byte(0),
                Dbl(7.0),
                Null(),
                Int(1)});
}

// The patch is filled with the same values as NewestBytes, nearly all different from one another,
// so two fields that changed places would alter the bytes.
TEST_F(CProps_EWPTest, NewestArchiveForm)
{
    CProps_EWP patch;
    CProps_EWP::TValues& v = patch.Values();
    v.m_nHeatMode = CProps_EWP::TYPE_HEAT_FLUX;
    v.m_temperature.SetIndependentValue(300.0);
    v.m_heatFlux.SetIndependentValue(50.0);
    v.m_power.SetIndependentValue(8.0);
    v.m_ambTemperature.SetIndependentValue(290.0);
    v.m_dEmissivity = 0.7;
    v.m_dSolarAbsorptivity = 0.4;
    v.m_bGlobalAmbient = 0;
    v.m_bSolar = 0;
    v.m_bHtcTransient = 1;
    v.m_htcTCurve.SetIndependentValue(6.0);
    v.m_htcTransient.SetIndependentValue(7.0);
    v.m_bRadiateToAmbient = 1;
    // WriteObject puts the class record in front of the values, so the name and schema number 7
    // are compared too.
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&patch); }), NewestBytes());

    // Reads the hand-built bytes, not the stored ones, so that the reader is tested on its own and
    // an error common to both directions can't cancel out.
    const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(NewestBytes());
    ASSERT_TRUE(read);
    const CProps_EWP::TValues& r = static_cast<const CProps_EWP&>(*read).Values();
    EXPECT_EQ(r.m_nHeatMode, CProps_EWP::TYPE_HEAT_FLUX);
    EXPECT_EQ(r.m_heatFlux.GetIndependentValue(), 50.0);
    EXPECT_EQ(r.m_ambTemperature.GetIndependentValue(), 290.0);
    EXPECT_EQ(r.m_dSolarAbsorptivity, 0.4);
    EXPECT_EQ(r.m_bSolar, 0);
    EXPECT_EQ(r.m_bHtcTransient, 1);
    EXPECT_EQ(r.m_htcTCurve.GetIndependentValue(), 6.0);
    EXPECT_EQ(r.m_htcTransient.GetIndependentValue(), 7.0);
    EXPECT_EQ(r.m_bRadiateToAmbient, 1);
}

// Files of schema 0 to 6 must still open. Fields that a schema does not have yet get fixed
// replacements, and those replacements are part of the contract: changing one would alter the
// meaning of existing files.
TEST_F(CProps_EWPTest, OlderArchiveForms)
{
    const Bytes tag = NewClass("CModelProps", 0);
    const auto cls = [](std::uint16_t schema) { return NewClass("CProps_EWP", schema); };
    // Temperature, flux, power and ambient temperature as dependent values, a block that stays the
    // same from schema 2 to 6. Schemas 0 and 1 have plain doubles instead, and schema 1 puts the
    // power after the ambient temperature.
    const Bytes values = Cat({Byte(0), Dbl(300.0), Null(), Byte(0), Dbl(50.0), Null(), Byte(0),
                              Dbl(8.0), Null(), Byte(0), Dbl(290.0), Null()});
    // Holds the fields whose result depends on the schema. Those that read the same from every
    // form are checked with fixed numbers in the loop.
    struct TExpect
    {
        double power;
        double htc;
        double htcVsTime;
        double solarAbsorptivity;
        int useDocumentAmbient;
        int solarEnabled;
    };
    // Until schema 6 there is one coefficient, 9.0, and it fills both fields. Without a stored
    // value the solar absorptivity reads as 0.9 (before schema 3), following the document as 0
    // (before schema 4) and the solar switch as 1 (before schema 5). Schema 0 has no power, which
    // reads as 0.0.
    const struct
    {
        const char* name;
        Bytes bytes;
        TExpect e;
    } cases[] = {
        {"schema 0: plain doubles, one coefficient",
         Cat({cls(0), Int(2), Dbl(300.0), Dbl(50.0), Dbl(9.0), Dbl(290.0), Dbl(0.7)}),
         {0.0, 9.0, 9.0, 0.9, 0, 1}},
        {"schema 1: with power",
         Cat({cls(1), Int(2), Dbl(300.0), Dbl(50.0), Dbl(9.0), Dbl(290.0), Dbl(8.0), Dbl(0.7)}),
         {8.0, 9.0, 9.0, 0.9, 0, 1}},
        {"schema 2: tag, dependent values",
         Cat({cls(2), tag, Int(2), values, Dbl(9.0), Dbl(0.7)}),
         {8.0, 9.0, 9.0, 0.9, 0, 1}},
        {"schema 3: solar absorptivity",
         Cat({cls(3), tag, Int(2), values, Dbl(9.0), Dbl(0.7), Dbl(0.4)}),
         {8.0, 9.0, 9.0, 0.4, 0, 1}},
        {"schema 4: following the document",
         Cat({cls(4), tag, Int(2), values, Dbl(9.0), Dbl(0.7), Dbl(0.4), Int(1)}),
         {8.0, 9.0, 9.0, 0.4, 1, 1}},
        {"schema 5: solar switch",
         Cat({cls(5), tag, Int(2), values, Dbl(9.0), Dbl(0.7), Dbl(0.4), Int(1), Int(0)}),
         {8.0, 9.0, 9.0, 0.4, 1, 0}},
        {"schema 6: two coefficients",
         Cat({cls(6), tag, Int(2), values, Dbl(0.7), Dbl(0.4), Int(1), Int(0), Int(0), Byte(0),
              Dbl(6.0), Null(), Byte(0), Dbl(7.0), Null()}),
         {8.0, 6.0, 7.0, 0.4, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(c.bytes);
        ASSERT_TRUE(read);
        const CProps_EWP::TValues& v = static_cast<const CProps_EWP&>(*read).Values();
        EXPECT_EQ(v.m_nHeatMode, CProps_EWP::TYPE_HEAT_TRANSFER);
        EXPECT_EQ(v.m_temperature.GetIndependentValue(), 300.0);
        EXPECT_EQ(v.m_heatFlux.GetIndependentValue(), 50.0);
        EXPECT_EQ(v.m_ambTemperature.GetIndependentValue(), 290.0);
        EXPECT_EQ(v.m_dEmissivity, 0.7);
        EXPECT_EQ(v.m_power.GetIndependentValue(), c.e.power);
        EXPECT_EQ(v.m_htcTCurve.GetIndependentValue(), c.e.htc);
        EXPECT_EQ(v.m_htcTransient.GetIndependentValue(), c.e.htcVsTime);
        // Schema 6 stores this flag as 0 and the earlier forms lack it, so they must read as 0 as
        // well. The radiation flag below is in none of these forms and also has to come out as 0.
        EXPECT_EQ(v.m_bHtcTransient, 0);
        EXPECT_EQ(v.m_dSolarAbsorptivity, c.e.solarAbsorptivity);
        EXPECT_EQ(v.m_bGlobalAmbient, c.e.useDocumentAmbient);
        EXPECT_EQ(v.m_bSolar, c.e.solarEnabled);
        EXPECT_EQ(v.m_bRadiateToAmbient, 0);
    }

    // Schema 8 is one past the newest. It must be refused by its number with badSchema, not read
    // as if it were schema 7.
    EXPECT_EQ(ReadFailure<CModelProps>(Cat({NewClass("CProps_EWP", 8), tag})),
              CArchiveException::badSchema);
}
} // namespace
