// CProps_PCM: defaults from the built-in and the application's values with the conductivity
// table, the document's ambient temperature, accessors and the radiation switch, copies,
// equality, and the archive forms (hand-built bytes of both schemas) and their errors.
#include "model/props/CProps_PCM.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/FakeModelDocument.h"
#include "tests/model/FakePropsDialogs.h"
#include "tests/model/KindTestSupport.h"

#include "foundation/CTransform.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace props_bytes;
using namespace kind_test;

TEST(CProps_PCMTest, Defaults)
{
    // No application settings are registered yet, so the values checked first are the built-in
    // ones.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_PCM));
    const auto* pcm = DynamicDowncast<CProps_PCM>(made.Get());
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->GetTypeCode(), PROPS_PCM);
    EXPECT_EQ(pcm->GetConductivity().GetIndependentValue(), 167.473);
    EXPECT_TRUE(pcm->GetConductivity().IsDependent());
    // The two points lie at the ends of the melting range: 328.15 less and plus half of 0.1 gives
    // 328.1 and 328.2. The constant 167.473 stays stored beside the table that is in use.
    EXPECT_EQ(PointsOf(pcm->GetConductivity().GetFunc()), (Points{{328.1, 0.2}, {328.2, 0.12}}));
    // The size comes from the two points of the conductivity table; density and specific heat are
    // constants here.
    EXPECT_EQ(pcm->GetMaxTableSize(), 2);
    EXPECT_EQ(pcm->GetDensity().GetIndependentValue(), 790.0);
    EXPECT_FALSE(pcm->GetDensity().IsDependent());
    EXPECT_EQ(pcm->GetHeatCapacity().GetIndependentValue(), 2890.0);
    EXPECT_FALSE(pcm->GetHeatCapacity().IsDependent());
    EXPECT_EQ(pcm->GetInitialTemperature(), 293.15);
    EXPECT_EQ(pcm->GetMaxTemperature(), 573.15);
    EXPECT_EQ(pcm->GetEmissivity(), 0.9);
    EXPECT_TRUE(pcm->IsEmissivityEnabled());
    EXPECT_EQ(pcm->GetSolarAbsorptivity(), 0.9);
    EXPECT_EQ(pcm->GetMeltingTemperature(), 328.15);
    EXPECT_EQ(pcm->GetMeltingRange(), 0.1);
    EXPECT_EQ(pcm->GetLatentHeat(), 173400.0);
    EXPECT_TRUE(pcm->IsConducting());
    EXPECT_TRUE(pcm->HasPropertiesDialog());
    EXPECT_FALSE(HasHeatPowerProp(*pcm));
    EXPECT_FALSE(HasThicknessProp(*pcm));

    // The application's values at the moment the defaults are taken.
    CFakeDefaultDocSettings settings;
    // The settings are read while the object is constructed, so the registration has to stand
    // before the declaration of changed.
    const TScopedRegistration<const IDefaultDocSettings> registration(settings);
    CProps_PCM changed;
    EXPECT_EQ(changed.GetConductivity().GetIndependentValue(), 390.0);
    EXPECT_EQ(changed.GetEmissivity(), 0.8);
    EXPECT_EQ(changed.GetSolarAbsorptivity(), 0.7);
    // These three changes leave a table, a value and a switch away from their defaults, so
    // SetDefaults has to put back each kind of state.
    changed.GetDensity().SetDependenceFunc(MakeFunc({{1, 2}}).Get());
    changed.SetLatentHeat(1.0);
    changed.DisableEmissivity();
    // Changed after construction: getting 10.0 and not 390.0 below proves that SetDefaults asks
    // the settings again and does not reuse what the constructor took.
    settings.m_solidConductivity = 10.0;
    changed.SetDefaults(nullptr);
    EXPECT_EQ(changed.GetConductivity().GetIndependentValue(), 10.0);
    // The table itself is removed, not merely switched off.
    EXPECT_EQ(changed.GetDensity().GetFunc(), nullptr);
    EXPECT_FALSE(changed.GetDensity().IsDependent());
    EXPECT_EQ(changed.GetLatentHeat(), 173400.0);
    EXPECT_TRUE(changed.IsEmissivityEnabled());
}

TEST(CProps_PCMTest, InitialTemperatureFromTheDocument)
{
    CFakeModelDocument document;
    document.m_globalSettings.m_temperature = 310.0;
    CProps_PCM pcm;
    // The two calls that must change nothing, with no document and with a document lacking global
    // settings, come first. After the successful call the value would be 310.0 and could no longer
    // show that 293.15 is kept.
    pcm.ApplyDocumentSettings(nullptr);
    EXPECT_EQ(pcm.GetInitialTemperature(), 293.15);
    document.m_bHasGlobalSettings = false;
    pcm.ApplyDocumentSettings(&document);
    EXPECT_EQ(pcm.GetInitialTemperature(), 293.15);
    document.m_bHasGlobalSettings = true;
    pcm.ApplyDocumentSettings(&document);
    EXPECT_EQ(pcm.GetInitialTemperature(), 310.0);
}

TEST(CProps_PCMTest, AccessorsAndTheRadiationSwitch)
{
    CProps_PCM pcm;
    TObjRef<ISurfaceProp> emissivity;
    ASSERT_TRUE(pcm.GetEmissivityProp(emissivity));
    // Written through side 1 and read back through side 0: the surface interface has two sides,
    // but this material keeps one emissivity for both.
    emissivity->Set(0, 1, 0.6);
    EXPECT_EQ(pcm.GetEmissivity(), 0.6);
    EXPECT_EQ(emissivity->Get(0, 0), 0.6) << "both sides are the one value";

    TObjRef<IScalarProp> scalar;
    ASSERT_TRUE(pcm.GetTemperatureProp(scalar));
    // The accessor refers to the member and is not a copy, so writing through it changes the
    // material.
    scalar->Set(280.0);
    EXPECT_EQ(pcm.GetInitialTemperature(), 280.0);
    ASSERT_TRUE(pcm.GetSolarAbsorptivityProp(scalar));
    EXPECT_EQ(scalar->Get(), 0.9);
    // Density and conductivity can carry tables in this kind, and neither is handed out as a
    // writable plain number.
    EXPECT_FALSE(pcm.GetDensityProp(scalar));
    EXPECT_FALSE(pcm.GetConductivityProp(scalar, false));

    pcm.DisableEmissivity();
    TObjRef<ISurfacePropConst> constEmissivity;
    EXPECT_FALSE(static_cast<const CProps_PCM&>(pcm).GetEmissivityProp(constEmissivity));
    EXPECT_FALSE(constEmissivity);
    // The holder still has the emissivity obtained at the start. A refusal must also clear it, or
    // a caller who ignores the result would go on using the old property.
    EXPECT_FALSE(pcm.GetEmissivityProp(emissivity));
    EXPECT_FALSE(emissivity) << "the holder is emptied";
}

TEST(CProps_PCMTest, Equality)
{
    using Change = void (*)(CProps_PCM&);
    // Each case changes one member of a default material. The conductivity case turns off only the
    // use of the table, leaving points and constant alone, so the flag itself must be part of the
    // comparison.
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"conductivity table", [](CProps_PCM& p) { p.GetConductivity().SetDependent(false); }},
        {"density", [](CProps_PCM& p) { p.GetDensity().SetValue(791); }},
        {"specific heat", [](CProps_PCM& p) { p.GetHeatCapacity().SetValue(2000); }},
        {"initial temperature", [](CProps_PCM& p) { p.SetInitialTemperature(300); }},
        {"maximum temperature", [](CProps_PCM& p) { p.SetMaxTemperature(400); }},
        {"emissivity", [](CProps_PCM& p) { p.SetEmissivity(0.5); }},
        {"radiation off", [](CProps_PCM& p) { p.DisableEmissivity(); }},
        {"solar absorptivity", [](CProps_PCM& p) { p.SetSolarAbsorptivity(0.1); }},
        {"melting temperature", [](CProps_PCM& p) { p.SetMeltingTemperature(330); }},
        {"melting range", [](CProps_PCM& p) { p.SetMeltingRange(0.2); }},
        {"latent heat", [](CProps_PCM& p) { p.SetLatentHeat(1e5); }},
    };
    const CProps_PCM reference;
    EXPECT_TRUE(reference.IsEqual(CProps_PCM()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_PCM changed;
        c.change(changed);
        // Compared in both directions, so equality has to be symmetric.
        EXPECT_FALSE(reference.IsEqual(changed));
        EXPECT_FALSE(changed.IsEqual(reference));
    }
    // NaN differs from itself, so the object is unequal even to itself. A shortcut that returned
    // true for the same address would break this.
    CProps_PCM nan;
    nan.SetLatentHeat(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan.IsEqual(nan));
    EXPECT_FALSE(reference.IsEqual(CModelProps()));
}

TEST(CProps_PCMTest, CopiesAreIndependent)
{
    CProps_PCM source;
    // Differs from the default 0.1, so a copy that was merely default-constructed would be
    // noticed.
    source.SetMeltingRange(0.5);
    ObjRefHolder<CModelProps> piece;
    // With the default transform and a fraction of 0.25, the piece still equals the source:
    // nothing in this material is scaled by the share it gets.
    ASSERT_TRUE(source.CloneTransformed(nullptr, CTransform(), 0.25, piece));
    auto* copy = DynamicDowncast<CProps_PCM>(piece.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    // The holder is the one owner of the new piece, so no extra reference is left behind.
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_TRUE(copy->IsEqual(source)) << "the fraction plays no part";
    // The table is duplicated as well; with a shared one, editing the piece would change the
    // source.
    EXPECT_NE(copy->GetConductivity().GetFunc(), source.GetConductivity().GetFunc());
    copy->SetLatentHeat(5.0);
    EXPECT_EQ(source.GetLatentHeat(), 173400.0);

    CProps_PCM target;
    target.CopyFrom(source);
    EXPECT_TRUE(target.IsEqual(source));
    // Copying from a plain base object is accepted but has no effect, so the 0.5 copied before
    // remains.
    target.CopyFrom(CModelProps());
    EXPECT_EQ(target.GetMeltingRange(), 0.5) << "another class copies nothing";
}

// Builds a stored material by hand. The schema goes only into the class tag and the last field is
// chosen separately, so a test can combine a number with a layout; another base name gives a wrong
// base tag.
Bytes PcmBytes(std::uint16_t schema, bool withMaxTemperature, const char* base = "CModelProps")
{
    // After the base tag come temperature, density, specific heat, emissivity, the radiation
    // switch as Int(0), and solar absorptivity. Byte(1) then marks the conductivity as dependent,
    // with 0.25 as its constant and the table after it; melting temperature, melting range and
    // latent heat close the form.
    Bytes bytes = Cat({NewClass("CProps_PCM", schema), NewClass(base, 0), Dbl(300.0),
                       ConstantDependent(800.0), ConstantDependent(2000.0), Dbl(0.7), Int(0),
                       Dbl(0.6), Byte(1), Dbl(0.25), NewClass("CPieceLinearFunc", 0),
                       PointBytes({{320, 0.3}, {330, 0.2}}), Dbl(330.0), Dbl(2.0), Dbl(150000.0)});
    // Schema 1 adds the maximum temperature at the very end, so the bytes before it are the same
    // in both schemas.
    if (withMaxTemperature)
        bytes = Cat({bytes, Dbl(500.0)});
    return bytes;
}

TEST(CProps_PCMTest, ArchiveForms)
{
    // Sets the same values as PcmBytes, each different from its default, so a field that is lost
    // or read in the wrong place shows up in the comparison.
    CProps_PCM pcm;
    pcm.SetInitialTemperature(300.0);
    pcm.GetDensity().SetIndependentValue(800.0);
    pcm.GetHeatCapacity().SetIndependentValue(2000.0);
    pcm.SetEmissivity(0.7);
    pcm.DisableEmissivity();
    pcm.SetSolarAbsorptivity(0.6);
    pcm.GetConductivity().SetValue(0.25);
    pcm.GetConductivity().SetDependenceFunc(MakeFunc({{320, 0.3}, {330, 0.2}}).Get());
    pcm.SetMeltingTemperature(330.0);
    pcm.SetMeltingRange(2.0);
    pcm.SetLatentHeat(150000.0);
    pcm.SetMaxTemperature(500.0);
    EXPECT_EQ(StoreProps(pcm), PcmBytes(1, true));

    const ObjRefHolder<CProps_PCM> newest = ReadProps<CProps_PCM>(PcmBytes(1, true));
    ASSERT_TRUE(newest);
    EXPECT_TRUE(newest->IsEqual(pcm));

    const ObjRefHolder<CProps_PCM> oldest = ReadProps<CProps_PCM>(PcmBytes(0, false));
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->GetMaxTemperature(), 573.15);
    // The older form has no maximum temperature and leaves the default. Once this one member is
    // set to match, full equality proves that the other fields were read alike.
    pcm.SetMaxTemperature(573.15);
    EXPECT_TRUE(oldest->IsEqual(pcm));
}

TEST(CProps_PCMTest, DamagedOrNewerArchives)
{
    Bytes cut = PcmBytes(1, true);
    // Removes half of the last eight-byte number, so the data ends in the middle of the maximum
    // temperature.
    cut.resize(cut.size() - 4);
    EXPECT_EQ(ReadFailure<CProps_PCM>(PcmBytes(2, true)), CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_PCM>(PcmBytes(1, true, "CProps_HSx")),
              CArchiveException::badClass);
    EXPECT_EQ(ReadFailure<CProps_PCM>(cut), CArchiveException::endOfFile);
}

TEST(CProps_PCMTest, PropertyDialogs)
{
    CProps_PCM pcm;
    CFakeModelDocument document;
    // Must run before the registration below: with no dialogs registered, editing reports false
    // instead of failing.
    EXPECT_FALSE(pcm.EditPropertiesDialog(nullptr, &document, nullptr)) << "headless";
    CFakePropsDialogs dialogs;
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    // Starts at 1 so that the 0 expected after the call can only have been written by it.
    int distribute = 1;
    EXPECT_TRUE(pcm.EditPropertiesDialogAt(nullptr, &document, nullptr, distribute));
    EXPECT_EQ(distribute, 0);
    EXPECT_EQ(dialogs.m_pProps, &pcm);
    EXPECT_EQ(dialogs.m_pDocument, &document);
    EXPECT_EQ(pcm.CreatePropertiesDialog(nullptr, &document, nullptr), dialogs.m_pWindow);
}
} // namespace
