// CProps_PPR: defaults, the open-area ratio and loss coefficients through the document's
// settings (and the values that give none), copies for solver pieces, equality, the power
// parameter, and the archive forms of every schema (hand-built bytes) with their errors.
#include "model/props/CProps_PPR.h"

#include "model/props/CProps_HS2.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/FuncPoints.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/LossCoefficientCases.h"
#include "tests/model/PropsArchiveBytes.h"

#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using kind_test::ConstantHeatSourceFields;
using namespace props_bytes;
using func_points::MakeFunc;
using func_points::TPoint;

// The coefficient queries take the viscosity from the document's settings. gtest builds a new
// fixture for each test, so a test may change the fake document without affecting the next one.
class CProps_PPRTest : public ::testing::Test
{
protected:
    // The expected coefficients in the case tables belong to this viscosity, so it must be in the
    // document before a query runs.
    CProps_PPRTest() { m_document.m_globalSettings.m_kinematicViscosity = loss_cases::kViscosity; }

    CFakeModelDocument m_document;
    CDocDefaultsFake m_settings;
    /// Set while the application has its settings.
    std::optional<TScopedRegistration<const IDefaultDocSettings>> m_registration;
};

TEST_F(CProps_PPRTest, Defaults)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_PPR));
    ASSERT_TRUE(made);
    const auto& ppr = static_cast<const CProps_PPR&>(*made);
    EXPECT_EQ(ppr.GetTypeCode(), PROPS_PPR);
    const CProps_PPR::TValues& v = ppr.Values();
    EXPECT_EQ(v.type, RESISTANCE_LIBRARY_FILTER);
    EXPECT_EQ(v.thickness, 0.001);
    EXPECT_EQ(v.libPressureDrop, 29.890668);
    EXPECT_EQ(v.permeability, 1e20);
    EXPECT_EQ(v.customFlowRate.GetIndependentValue(), 0.02);
    EXPECT_EQ(ppr.GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS2));
    EXPECT_TRUE(ppr.IsConducting());
    EXPECT_TRUE(ppr.HasPropertiesDialog());
    EXPECT_TRUE(HasThicknessProp(ppr));
    EXPECT_TRUE(HasHeatPowerProp(ppr));

    // SetDefaults gets no document here, so the reset has to work without one and has to reach
    // into the heat source as well.
    CProps_PPR changed;
    changed.Values().type = RESISTANCE_GRILLE;
    changed.Values().slatAngle = 0.3;
    changed.GetHeatSource().SetPower(5.0);
    changed.SetDefaults(nullptr);
    EXPECT_TRUE(changed.IsEqual(ppr));
    // IsEqual ignores the slat angle, so the comparison above would pass with 0.3 still in place.
    EXPECT_EQ(changed.Values().slatAngle, 0.0);
}

// One object serves all cases. Each pass overwrites the inputs that its table gives, so nothing
// carries over from the case before, and the type is set ahead of each loop because a coefficient
// is given only for its own kind of resistance.
TEST_F(CProps_PPRTest, LossCoefficientsMatchTheTables)
{
    CProps_PPR ppr;
    ppr.Values().type = RESISTANCE_PERFORATED_PLATE;
    for (const loss_cases::TPlateCase& c : loss_cases::kPlateCases)
    {
        SCOPED_TRACE(c.name);
        ppr.Values().holeDiameter = c.holeDiameter;
        ppr.Values().reVelocity = c.reVelocity;
        ppr.Values().plateOpenRatio = c.openRatio;
        ppr.Values().thickness = c.thickness;
        double coefficient = -1.0;
        ASSERT_TRUE(ppr.GetPlateLossCoefficient(&m_document, coefficient));
        EXPECT_NEAR(coefficient, c.expected, loss_cases::Tolerance(c.expected));
    }
    ppr.Values().type = RESISTANCE_GRILLE;
    for (const loss_cases::TGrilleCase& c : loss_cases::kGrilleCases)
    {
        SCOPED_TRACE(c.name);
        ppr.Values().slatPitch = c.slatPitch;
        ppr.Values().slatThickness = c.slatThickness;
        ppr.Values().slatAngle = c.slatAngle;
        ppr.Values().thickness = c.thickness;
        double coefficient = -1.0;
        // The width comes in as an argument, not from the values, while the plate query works from
        // the values and the document alone.
        ASSERT_TRUE(ppr.GetGrilleLossCoefficient(&m_document, c.width, coefficient));
        EXPECT_NEAR(coefficient, c.expected, loss_cases::Tolerance(c.expected));
    }
}

// Each refusal leaves the caller's value alone, so the solver input writes its fallback.
TEST_F(CProps_PPRTest, CoefficientsRefused)
{
    CFakeModelDocument unsetDocument;
    unsetDocument.m_bHasGlobalSettings = false;
    // Marks a result that was not written. NaN is not finite, so the isfinite checks below tell an
    // untouched variable from an answer, even from an answer of zero.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        int type;
        // A plain function pointer, so the lambdas in the rows cannot capture; this is why the NaN
        // row builds its own NaN. Null keeps the default values.
        void (*change)(CProps_PPR::TValues&);
        const IModelDocument* document;
        // The ratio can be available where the coefficient is not: slats as thick as their pitch,
        // or a NaN thickness, still leave a finite ratio but give no coefficient. A zero pitch
        // refuses both.
        bool ratio;
        bool plate;
        bool grille;
    } cases[] = {
        {"library filter", RESISTANCE_LIBRARY_FILTER, nullptr, &m_document, false, false, false},
        {"coefficients", RESISTANCE_COEFFICIENTS, nullptr, &m_document, false, false, false},
        {"plate", RESISTANCE_PERFORATED_PLATE, nullptr, &m_document, false, true, false},
        {"grille", RESISTANCE_GRILLE, nullptr, &m_document, true, false, true},
        {"grille without a document", RESISTANCE_GRILLE, nullptr, nullptr, false, false, false},
        {"plate without a document", RESISTANCE_PERFORATED_PLATE, nullptr, nullptr, false, false,
         false},
        {"plate in a document without settings", RESISTANCE_PERFORATED_PLATE, nullptr,
         &unsetDocument, false, false, false},
        {"closed plate from a file", RESISTANCE_PERFORATED_PLATE,
         [](CProps_PPR::TValues& v) { v.plateOpenRatio = 0.0; }, &m_document, false, false, false},
        {"plate without thickness", RESISTANCE_PERFORATED_PLATE,
         [](CProps_PPR::TValues& v) { v.thickness = 0.0; }, &m_document, false, false, false},
        {"plate at rest: Re 0", RESISTANCE_PERFORATED_PLATE,
         [](CProps_PPR::TValues& v) { v.reVelocity = 0.0; }, &m_document, false, false, false},
        {"grille without a gap", RESISTANCE_GRILLE,
         [](CProps_PPR::TValues& v) { v.slatThickness = v.slatPitch; }, &m_document, true, false,
         false},
        {"grille with zero pitch", RESISTANCE_GRILLE,
         [](CProps_PPR::TValues& v) { v.slatPitch = v.slatThickness = 0.0; }, &m_document, false,
         false, false},
        {"grille with a NaN thickness", RESISTANCE_GRILLE,
         [](CProps_PPR::TValues& v) { v.thickness = std::numeric_limits<double>::quiet_NaN(); },
         &m_document, true, false, false},
    };
    // The unchanged plate and grille rows show that the default dimensions are enough for an
    // answer, so a refusal in an altered row comes from its change.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_PPR ppr;
        ppr.Values().type = c.type;
        if (c.change)
            c.change(ppr.Values());
        double ratio = nan;
        double plate = nan;
        double grille = nan;
        // All three queries are put to each type, so the rows also check that a plate gives no
        // grille coefficient, and no ratio here although it has an open ratio among its values.
        EXPECT_EQ(ppr.GetOpenAreaRatio(c.document, ratio), c.ratio);
        EXPECT_EQ(ppr.GetPlateLossCoefficient(c.document, plate), c.plate);
        EXPECT_EQ(ppr.GetGrilleLossCoefficient(c.document, 0.1, grille), c.grille);
        // A refusal leaves the NaN the caller had; an answer is finite.
        EXPECT_EQ(std::isfinite(ratio), c.ratio);
        EXPECT_EQ(std::isfinite(plate), c.plate);
        EXPECT_EQ(std::isfinite(grille), c.grille);
    }

    CProps_PPR grille;
    grille.Values().type = RESISTANCE_GRILLE;
    double ratio = 0.0;
    ASSERT_TRUE(grille.GetOpenAreaRatio(&m_document, ratio));
    EXPECT_DOUBLE_EQ(ratio, 0.8);
    double coefficient = 0.0;
    EXPECT_FALSE(grille.GetGrilleLossCoefficient(&m_document, 0.0, coefficient))
        << "no component width";
}

// CloneTransformed hands out either the set itself, returning false, or a new set, returning true.
// The result tells the caller whether the piece is an object of its own; after false, writing to
// the piece would change the component.
TEST_F(CProps_PPRTest, PiecesOfTheComponent)
{
    // Counted, since a piece may take a reference to it.
    const ObjRefHolder<CProps_PPR> held(new CProps_PPR);
    CProps_PPR& ppr = *held;
    ppr.GetHeatSource().SetPower(8.0);
    ObjRefHolder<CModelProps> piece;
    EXPECT_FALSE(ppr.CloneTransformed(nullptr, CTransform(), 1.0, piece));
    EXPECT_EQ(piece.Get(), &ppr);
    piece.Clear();

    // The third argument is the piece's share of the power: 8.0 times 0.5 gives the 4.0 expected
    // below. The original must keep its 8.0, so the piece needs its own heat source before
    // anything is scaled.
    ASSERT_TRUE(ppr.CloneTransformed(nullptr, CTransform(), 0.5, piece));
    ASSERT_NE(piece.Get(), &ppr);
    const auto& half = static_cast<const CProps_PPR&>(*piece);
    EXPECT_NE(&half.GetHeatSource(), &ppr.GetHeatSource());
    EXPECT_EQ(half.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 4.0);
    EXPECT_EQ(ppr.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 8.0);
    EXPECT_EQ(half.GetHeatSource().GetRefCount(), 1);
}

TEST_F(CProps_PPRTest, CopiesOwnTheirHeatSource)
{
    CProps_PPR ppr;
    ppr.Values().type = RESISTANCE_GRILLE;
    ppr.GetHeatSource().SetPower(3.0);
    const ObjRefHolder<CModelProps> clone(ppr.Clone());
    const auto& copy = static_cast<const CProps_PPR&>(*clone);
    EXPECT_TRUE(copy.IsEqual(ppr));
    EXPECT_NE(&copy.GetHeatSource(), &ppr.GetHeatSource());

    CProps_PPR target;
    target.CopyFrom(ppr);
    EXPECT_TRUE(target.IsEqual(ppr));
    EXPECT_EQ(target.GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS2));
    // The argument is a different class under the same base, so CopyFrom has to check the kind
    // before it reads any values from it.
    target.CopyFrom(CProps_HS2(1.0));
    EXPECT_TRUE(target.IsEqual(ppr)) << "another kind copies nothing";
}

// Each row changes one thing in a default set. The rows that expect equality show what IsEqual
// leaves out, so code that cares about the slat angle or the failed-fan mark has to compare them
// itself.
TEST_F(CProps_PPRTest, Equality)
{
    const CProps_PPR base;
    const struct
    {
        const char* name;
        void (*change)(CProps_PPR&);
        bool equal;
    } cases[] = {
        {"slat angle is not compared", [](CProps_PPR& p) { p.Values().slatAngle = 1.0; }, true},
        {"failed-fan mark is not compared", [](CProps_PPR& p) { p.Values().failedFan = 1; }, true},
        {"type", [](CProps_PPR& p) { p.Values().type = 2; }, false},
        {"filter", [](CProps_PPR& p) { p.Values().filter = 1; }, false},
        {"slat thickness", [](CProps_PPR& p) { p.Values().slatThickness = 0.003; }, false},
        {"aux value", [](CProps_PPR& p) { p.Values().auxValue = 3.0; }, false},
        {"thickness (base)", [](CProps_PPR& p) { p.Values().thickness = 0.002; }, false},
        {"emissivity (base)", [](CProps_PPR& p) { p.Values().emissivity = 0.5; }, false},
        {"emissivity switched off", [](CProps_PPR& p) { p.DisableEmissivity(); }, false},
        {"flow-rate curve",
         [](CProps_PPR& p) {
             p.Values().customFlowRate.SetDependenceFunc(MakeFunc({{0, 0}, {10, 1}}).Get());
         },
         false},
        {"heat source", [](CProps_PPR& p) { p.GetHeatSource().SetPower(1.0); }, false},
        {"NaN open ratio",
         [](CProps_PPR& p)
         { p.Values().plateOpenRatio = std::numeric_limits<double>::quiet_NaN(); },
         false},
    };
    // The NaN row guards against comparing by distance: a test such as |a - b| > limit is false
    // for NaN and would call the two sets equal.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_PPR changed;
        c.change(changed);
        EXPECT_EQ(base.IsEqual(changed), c.equal);
        if (c.equal)
        {
            EXPECT_TRUE(changed.IsEqual(changed));
        }
    }

    // A set without radiation differs from one with it, whichever is asked; two without it do
    // not look at the emissivity they no longer offer.
    CProps_PPR dark;
    dark.DisableEmissivity();
    EXPECT_FALSE(dark.IsEqual(base));
    EXPECT_FALSE(base.IsEqual(dark));
    CProps_PPR otherDark;
    otherDark.DisableEmissivity();
    EXPECT_TRUE(dark.IsEqual(otherDark));
}

// A parameter write is passed on to the heat source and read back from there, where it shows up as
// the time power. Of the codes tried here only 7 is accepted.
TEST_F(CProps_PPRTest, PowerParameterGoesToTheHeatSource)
{
    CProps_PPR ppr;
    EXPECT_TRUE(ppr.IsParamSupported(7));
    EXPECT_TRUE(ppr.SetParamValue(7, 12.0));
    double value = 0.0;
    EXPECT_TRUE(ppr.GetParamValue(7, value));
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(ppr.GetHeatSource().GetTimePower().GetIndependentValue(), 12.0);
    for (const int type : {6, 8, 10, 71})
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(ppr.IsParamSupported(type));
        EXPECT_FALSE(ppr.GetParamValue(type, value));
        EXPECT_FALSE(ppr.SetParamValue(type, 1.0));
        EXPECT_FALSE(ppr.SetParamDependent(type, CDependentPropImpl(1.0)));
    }
    // Support depends on the heat source's mode as well as on the code, so an answer obtained
    // before a mode change may no longer hold.
    ppr.GetHeatSource().SetMode(HEAT_SOURCE_JOULE);
    EXPECT_FALSE(ppr.IsParamSupported(7));
}

TEST_F(CProps_PPRTest, MaxTableSize)
{
    CProps_PPR ppr;
    // The curve has three points and is attached while the type is still the library filter. It
    // stays attached throughout; the type alone decides whether the answer is its 3 or the 1 of a
    // set without tables.
    ppr.Values().customFlowRate.SetDependenceFunc(MakeFunc({{0, 0}, {1, 1}, {2, 3}}).Get());
    EXPECT_EQ(ppr.GetMaxTableSize(), 1) << "the curve counts only for a custom filter";
    ppr.Values().type = RESISTANCE_CUSTOM_FILTER;
    EXPECT_EQ(ppr.GetMaxTableSize(), 3);
}

/// A planar resistance with every value off its default.
CProps_PPR MakeChanged()
{
    // The five open ratios differ (0.4, 0.45, 0.6, 0.55 and 0.2), so exchanging two of them in the
    // archive changes the bytes. The custom flow rate stays at 0.02, as NewestHead writes it.
    // Change these values and NewestHead together.
    CProps_PPR ppr;
    CProps_PPR::TValues& v = ppr.Values();
    v.thickness = 0.003;
    v.conductivity = 1.5;
    v.emissivity = 0.7;
    v.inertialResistance = 900.0;
    v.permeability = 1e10;
    v.legacyOpenRatio = 0.4;
    // With emissivity switched off, IsEqual skips the 0.7 above, so only the byte comparison in
    // NewestArchiveForm shows that it is written.
    v.emissivityEnabled = 0;
    v.filter = 1;
    v.type = RESISTANCE_GRILLE;
    v.expertOpenRatio = 0.45;
    v.reVelocity = 3.0;
    v.holeDiameter = 0.002;
    v.plateOpenRatio = 0.6;
    v.customInput = 1;
    v.customVelocity = 2.5;
    v.customPressureDrop = 4.0;
    v.customOpenRatio = 0.55;
    v.libFilter = 3;
    v.auxValue = 7.0;
    v.slatThickness = 0.001;
    v.slatPitch = 0.02;
    v.libVelocity = 1.0;
    v.libPressureDrop = 20.0;
    v.libOpenRatio = 0.2;
    v.solarAbsorptivity = 0.3;
    v.slatAngle = 0.25;
    ppr.GetHeatSource().SetPower(6.0);
    return ppr;
}

/// The newest form up to the heat source.
Bytes NewestHead()
{
    // The order is that of the archive and follows the assignments in MakeChanged, with the flow
    // rate added after the custom-input switch. A dependent property takes three entries, a flag
    // byte, the constant and the function, so one without a curve is Byte(0), Dbl(0.02), Null().
    // The heat source is left out so that a test can put an object of another class in its place.
    return Cat({NewClass("CProps_PPR", 9),
                NewClass("CModelProps", 0),
                Dbl(0.003),
                Dbl(1.5),
                Dbl(0.7),
                Dbl(900.0),
                Dbl(1e10),
                Dbl(0.4),
                Int(0),
                Int(1),
                Int(RESISTANCE_GRILLE),
                Dbl(0.45),
                Dbl(3.0),
                Dbl(0.002),
                Dbl(0.6),
                Int(1),
                Byte(0),
                Dbl(0.02),
                Null(), // custom input, flow rate
                Dbl(2.5),
                Dbl(4.0),
                Dbl(0.55),
                Int(3),
                Dbl(7.0),
                Dbl(0.001),
                Dbl(0.02),
                Dbl(1.0),
                Dbl(20.0),
                Dbl(0.2),
                Dbl(0.3),
                Dbl(0.25)});
}

Bytes NewestBytes()
{
    // A class is written in full once and by its index afterwards. CArchive numbers classes and
    // objects together from 1: CProps_PPR is 1, its object 2 and CModelProps 3. The heat source's
    // chain of base tags ends in CModelProps again, hence OldClass(3). A class record added
    // earlier in the stream would shift that number.
    return Cat({NewestHead(), NewClass("CProps_HS2", 1), NewClass("CProps_HSx", 5), OldClass(3),
                ConstantHeatSourceFields(6.0)});
}

// Writing and reading are each checked against the hand-built bytes, so the same mistake made in
// both directions cannot cancel out.
TEST_F(CProps_PPRTest, NewestArchiveForm)
{
    const CProps_PPR ppr = MakeChanged();
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&ppr); }), NewestBytes());

    ObjRefHolder<CModelProps> read;
    Load(NewestBytes(), [&](CArchive& ar)
         { read.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps)))); });
    ASSERT_TRUE(read);
    const auto& loaded = static_cast<const CProps_PPR&>(*read);
    EXPECT_TRUE(loaded.IsEqual(ppr));
    EXPECT_EQ(loaded.Values().slatAngle, 0.25);
    EXPECT_EQ(loaded.Values().conductivity, 1.5);
    EXPECT_EQ(loaded.GetHeatSource().GetRuntimeClass(), RUNTIME_CLASS(CProps_HS2));
    EXPECT_EQ(loaded.GetHeatSource().GetRefCount(), 1);
}

struct TOlderExpectation
{
    int type;
    int emissivityEnabled;
    int filter;
    // Schemas 0 to 3 store only the legacy ratio and must repeat its 0.4 here; later ones store
    // their own 0.45.
    double expertOpenRatio;
    // Schemas 0 to 3 lack the custom values and read as 0. Schemas 4 and 5 have the values but no
    // switch and read as 1. From schema 6 the stored 0 is taken.
    int customInput;
    double solarAbsorptivity;
    double slatAngle;
    double power;
    bool powerDependent;
    // These forms store no mode, so it is derived: a power table (schema 3) or a set time flag
    // (schema 8) gives time, a temperature table (schema 7) gives temperature, and a plain power
    // gives constant.
    int mode;
};

// In these forms the power sits between head and tail, while the newest form ends with a heat
// source object. The reader therefore has to put the old power into a heat source that the stream
// does not contain.
TEST_F(CProps_PPRTest, OlderArchiveForms)
{
    const Bytes head = Cat({Dbl(0.003), Dbl(1.5)});
    const Bytes plainPower = Dbl(6.0);
    const Bytes power = Cat({Byte(0), Dbl(6.0), Null()});
    const Bytes tabulatedPower =
        Cat({Byte(1), Dbl(6.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 1}, {9, 2}})});
    const Bytes tail = Cat({Dbl(0.7), Dbl(900.0), Dbl(1e10), Dbl(0.4)});
    const Bytes plate = Cat({Dbl(0.45), Dbl(3.0), Dbl(0.002), Dbl(0.6)});
    const Bytes custom = Cat({Int(0), Byte(0), Dbl(0.05), Null()});
    const Bytes customValues = Cat({Dbl(2.5), Dbl(4.0), Dbl(0.55), Int(3)});
    const Bytes grille = Cat({Dbl(7.0), Dbl(0.001), Dbl(0.02), Dbl(1.0), Dbl(20.0), Dbl(0.2)});
    // The dependent form writes the function class in full, which is right only while nothing
    // earlier in the stream holds a CPieceLinearFunc. Combined with tabulatedPower it would need a
    // back-reference instead.
    const auto temperaturePower = [](bool dependent)
    {
        return dependent
                   ? Cat({Byte(2), Byte(1), Dbl(6.0), NewClass("CPieceLinearFunc", 0),
                          PointBytes({{300, 5}, {400, 7}}), Null(), Null(), Dbl(0.0), Int(0)})
                   : Cat({Byte(2), Byte(0), Dbl(6.0), Null(), Null(), Null(), Dbl(0.0), Int(0)});
    };
    // Present from schema 3 on. A reader that expected it in an older form would take the bytes of
    // the thickness for a class tag.
    const Bytes tag = NewClass("CModelProps", 0);
    const auto cls = [](std::uint16_t schema) { return NewClass("CProps_PPR", schema); };
    const int kTime = HEAT_SOURCE_TIME;
    const int kConst = HEAT_SOURCE_CONSTANT;
    const int kTemp = HEAT_SOURCE_TEMPERATURE;

    // A form is not always the previous one with something appended: schema 6 inserts the flow
    // rate ahead of the custom values, and schema 8 puts the slat angle before the temperature
    // power.
    const struct
    {
        const char* name;
        Bytes bytes;
        TOlderExpectation e;
    } cases[] = {
        {"schema 0: coefficients only, no tag, no switches",
         Cat({cls(0), head, plainPower, tail}),
         {RESISTANCE_COEFFICIENTS, 1, 1, 0.4, 0, 0.9, 0.0, 6.0, false, kConst}},
        {"schema 1: emissivity switch",
         Cat({cls(1), head, plainPower, tail, Int(0)}),
         {RESISTANCE_COEFFICIENTS, 0, 1, 0.4, 0, 0.9, 0.0, 6.0, false, kConst}},
        {"schema 2: filter switch",
         Cat({cls(2), head, plainPower, tail, Int(0), Int(0)}),
         {RESISTANCE_COEFFICIENTS, 0, 0, 0.4, 0, 0.9, 0.0, 6.0, false, kConst}},
        {"schema 3: base tag, power table",
         Cat({cls(3), tag, head, tabulatedPower, tail, Int(1), Int(0)}),
         {RESISTANCE_COEFFICIENTS, 1, 0, 0.4, 0, 0.9, 0.0, 6.0, true, kTime}},
        {"schema 4: resistance types",
         Cat({cls(4), tag, head, power, tail, Int(1), Int(1), Int(RESISTANCE_GRILLE), plate,
              customValues, grille}),
         {RESISTANCE_GRILLE, 1, 1, 0.45, 1, 0.9, 0.0, 6.0, false, kConst}},
        {"schema 5: solar absorptivity",
         Cat({cls(5), tag, head, power, tail, Int(1), Int(1), Int(RESISTANCE_GRILLE), plate,
              customValues, grille, Dbl(0.3)}),
         {RESISTANCE_GRILLE, 1, 1, 0.45, 1, 0.3, 0.0, 6.0, false, kConst}},
        {"schema 6: custom flow rate",
         Cat({cls(6), tag, head, power, tail, Int(1), Int(1), Int(RESISTANCE_GRILLE), plate, custom,
              customValues, grille, Dbl(0.3)}),
         {RESISTANCE_GRILLE, 1, 1, 0.45, 0, 0.3, 0.0, 6.0, false, kConst}},
        {"schema 7: temperature power and time flag",
         Cat({cls(7), tag, head, power, tail, Int(1), Int(1), Int(RESISTANCE_GRILLE), plate, custom,
              customValues, grille, Dbl(0.3), temperaturePower(true), Byte(0)}),
         {RESISTANCE_GRILLE, 1, 1, 0.45, 0, 0.3, 0.0, 6.0, false, kTemp}},
        {"schema 8: slat angle, time flag set",
         Cat({cls(8), tag, head, power, tail, Int(1), Int(1), Int(RESISTANCE_GRILLE), plate, custom,
              customValues, grille, Dbl(0.3), Dbl(0.25), temperaturePower(false), Byte(1)}),
         {RESISTANCE_GRILLE, 1, 1, 0.45, 0, 0.3, 0.25, 6.0, false, kTime}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CModelProps> read;
        Load(c.bytes,
             [&](CArchive& ar) {
                 read.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
             });
        ASSERT_TRUE(read);
        const auto& ppr = static_cast<const CProps_PPR&>(*read);
        const CProps_PPR::TValues& v = ppr.Values();
        EXPECT_EQ(v.thickness, 0.003);
        EXPECT_EQ(v.conductivity, 1.5);
        EXPECT_EQ(v.emissivity, 0.7);
        EXPECT_EQ(v.legacyOpenRatio, 0.4);
        EXPECT_EQ(v.type, c.e.type);
        EXPECT_EQ(v.emissivityEnabled, c.e.emissivityEnabled);
        EXPECT_EQ(v.filter, c.e.filter);
        EXPECT_EQ(v.expertOpenRatio, c.e.expertOpenRatio);
        EXPECT_EQ(v.customInput, c.e.customInput);
        EXPECT_EQ(v.solarAbsorptivity, c.e.solarAbsorptivity);
        EXPECT_EQ(v.slatAngle, c.e.slatAngle);
        const CProps_HSx& hs = ppr.GetHeatSource();
        EXPECT_EQ(hs.GetRuntimeClass(), RUNTIME_CLASS(CProps_HS2));
        // The constant is expected in both the time and the temperature power whatever the mode,
        // so switching the mode later still finds the value from the file.
        EXPECT_EQ(hs.GetTimePower().GetIndependentValue(), c.e.power);
        EXPECT_EQ(hs.GetTimePower().IsDependent(), c.e.powerDependent);
        EXPECT_EQ(hs.GetTemperaturePower().GetIndependentValue(), c.e.power);
        EXPECT_EQ(hs.GetMode(), c.e.mode);
    }
}

TEST_F(CProps_PPRTest, DamagedOrNewerArchives)
{
    const Bytes newest = NewestBytes();
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"schema 10", Cat({NewClass("CProps_PPR", 10), NewClass("CModelProps", 0)}),
         CArchiveException::badSchema},
        {"base tag of another class", Cat({NewClass("CProps_PPR", 9), NewClass("CProps_HSx", 5)}),
         CArchiveException::badClass},
        {"heat source of another class",
         Cat({NewestHead(), NewClass("CPieceLinearFunc", 0), PointBytes({})}),
         CArchiveException::badClass},
        {"cut short", Bytes(newest.begin(), newest.begin() + 60), CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CModelProps>(c.bytes), c.cause);
    }

    // A direct read that fails leaves the set as it was.
    CProps_PPR ppr = MakeChanged();
    // Serialize is called directly, so the class record that ReadObject would consume is cut off
    // and the body starts at the base tag. Byte 80 falls among the leading doubles, so the read
    // fails after some fields have already been taken from the stream.
    const Bytes body(newest.begin() + static_cast<long>(NewClass("CProps_PPR", 9).size()),
                     newest.begin() + 80);
    EXPECT_THROW(Load(body, [&](CArchive& ar) { ppr.Serialize(ar); }), CArchiveException);
    EXPECT_TRUE(ppr.IsEqual(MakeChanged()));
    EXPECT_EQ(ppr.Values().slatAngle, 0.25);
}
} // namespace
