// CProps_EVT: defaults in room models and others, outside-air defaults from the application,
// the loss coefficients and open-area ratios through the document's settings (and the values
// that give none), solar interception, parameters, copies, equality, and the archive forms of
// every schema (hand-built bytes).
#include "model/props/CProps_EVT.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/FakeDefaultDocSettings.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"
#include "tests/model/LossCoefficientCases.h"
#include "tests/model/PropsArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <limits>

namespace
{
using kind_test::ReadProps;
using namespace props_bytes;

// Adds to the fakes a document whose settings are known, which the loss coefficients and the
// absolute pressure are worked out from. The active source starts without a document, and the
// application's settings stay unregistered until a test fills m_registration. The registrations
// are declared after the fakes they refer to and so are destroyed before them; that order has to
// stay.
class CProps_EVTTest : public ::testing::Test
{
protected:
    CProps_EVTTest()
    {
        // The expected coefficients in the case tables belong to this viscosity, so another value
        // here would make the table tests fail.
        m_document.m_globalSettings.m_kinematicViscosity = loss_cases::kViscosity;
        // A round pressure makes the sum in the parameter test easy to see: 100000 plus a gauge
        // pressure of 25 gives 100025.
        m_document.m_globalSettings.m_pressure = 100000.0;
    }

    CFakeModelDocument m_document;
    CDocDefaultsFake m_settings;
    /// Set while the application has its settings.
    std::optional<TScopedRegistration<const IDefaultDocSettings>> m_registration;
    CFakeDocumentSource m_active;
    TScopedRegistration<IActiveDocumentSource> m_activeRegistration{m_active};
};

TEST_F(CProps_EVTTest, DefaultsByDocument)
{
    // No settings are registered yet, so these are the values of a bare object: a library filter
    // at gauge pressure 0 and 293.15.
    CProps_EVT vent;
    EXPECT_EQ(vent.GetTypeCode(), PROPS_EVT);
    EXPECT_EQ(vent.Values().type, RESISTANCE_LIBRARY_FILTER);
    EXPECT_EQ(vent.Values().gaugePressure.GetIndependentValue(), 0.0);
    EXPECT_EQ(vent.Values().ambientTemperature.GetIndependentValue(), 293.15);

    // The type follows the document at each call: a room model gives a grille, and going back to
    // another model gives the library filter again, so a type chosen earlier does not survive
    // SetDefaults.
    m_document.m_bRoomModel = true;
    vent.SetDefaults(&m_document);
    EXPECT_EQ(vent.Values().type, RESISTANCE_GRILLE);
    m_document.m_bRoomModel = false;
    vent.SetDefaults(&m_document);
    EXPECT_EQ(vent.Values().type, RESISTANCE_LIBRARY_FILTER);

    // Without the application's defaults the gauge pressure is 0 and the temperature stays.
    vent.Values().gaugePressure.SetIndependentValue(50.0);
    vent.Values().ambientTemperature.SetIndependentValue(300.0);
    vent.SetDefaults(nullptr);
    EXPECT_EQ(vent.Values().gaugePressure.GetIndependentValue(), 0.0);
    EXPECT_EQ(vent.Values().ambientTemperature.GetIndependentValue(), 300.0);

    m_registration.emplace(m_settings);
    m_settings.m_gaugePressure = 12.0;
    m_settings.m_ambientTemperature = 280.0;
    // The test never calls SetDefaults on this object; one made by its type code already has the
    // application's pressure and temperature when it is handed out.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_EVT));
    const auto& madeVent = static_cast<const CProps_EVT&>(*made);
    EXPECT_EQ(madeVent.Values().gaugePressure.GetIndependentValue(), 12.0);
    EXPECT_EQ(madeVent.Values().ambientTemperature.GetIndependentValue(), 280.0);
}

TEST_F(CProps_EVTTest, LossCoefficientsMatchTheTables)
{
    // One vent serves both tables. Every row writes all the slat or plate inputs its formula is
    // checked with, so nothing is left over from the row before; the thickness is shared by both
    // types and is therefore set in both loops.
    CProps_EVT vent;
    vent.Values().type = RESISTANCE_PERFORATED_PLATE;
    for (const loss_cases::TPlateCase& c : loss_cases::kPlateCases)
    {
        SCOPED_TRACE(c.name);
        vent.Values().holeDiameter = c.holeDiameter;
        vent.Values().reVelocity = c.reVelocity;
        vent.Values().plateOpenRatio = c.openRatio;
        vent.Values().thickness = c.thickness;
        // A loss coefficient is not negative, so -1 would show up if the call reported success
        // without writing a result.
        double coefficient = -1.0;
        ASSERT_TRUE(vent.GetPlateLossCoefficient(&m_document, coefficient));
        // The allowed difference is worked out from the expected value, so it can suit small and
        // large coefficients alike.
        EXPECT_NEAR(coefficient, c.expected, loss_cases::Tolerance(c.expected));
    }
    vent.Values().type = RESISTANCE_GRILLE;
    for (const loss_cases::TGrilleCase& c : loss_cases::kGrilleCases)
    {
        SCOPED_TRACE(c.name);
        vent.Values().slatPitch = c.slatPitch;
        vent.Values().slatThickness = c.slatThickness;
        vent.Values().slatAngle = c.slatAngle;
        vent.Values().thickness = c.thickness;
        // An arbitrary number far from the other inputs: if it did enter the formula, the result
        // would be expected to leave the tolerance.
        vent.Values().auxValue = 123.0; // takes no part
        double coefficient = -1.0;
        // The width is passed in by the caller because the vent does not hold it; the plate
        // formula above needs none.
        ASSERT_TRUE(vent.GetGrilleLossCoefficient(&m_document, c.width, coefficient));
        EXPECT_NEAR(coefficient, c.expected, loss_cases::Tolerance(c.expected));
    }
}

// A vent read from a file with values that make its coefficient infinite or undefined gives
// none, and the caller's value stays for its fallback.
TEST_F(CProps_EVTTest, CoefficientsRefused)
{
    // NaN marks the caller's value as untouched. It is unequal to everything, itself included, so
    // the checks have to use isnan instead of a comparison.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every row takes a default vent, sets its type and spoils one input. In the row with pitch
    // equal to slat thickness, the slats touch and leave no gap for the air.
    const struct
    {
        const char* name;
        int type;
        void (*change)(CProps_EVT::TValues&);
    } cases[] = {
        {"plate, open ratio 0", RESISTANCE_PERFORATED_PLATE,
         [](CProps_EVT::TValues& v) { v.plateOpenRatio = 0.0; }},
        {"plate, hole diameter 0", RESISTANCE_PERFORATED_PLATE,
         [](CProps_EVT::TValues& v) { v.holeDiameter = 0.0; }},
        {"plate, thickness 0", RESISTANCE_PERFORATED_PLATE,
         [](CProps_EVT::TValues& v) { v.thickness = 0.0; }},
        {"plate, NaN velocity", RESISTANCE_PERFORATED_PLATE,
         [](CProps_EVT::TValues& v) { v.reVelocity = std::numeric_limits<double>::quiet_NaN(); }},
        {"grille, pitch equal to slat thickness", RESISTANCE_GRILLE,
         [](CProps_EVT::TValues& v) { v.slatPitch = v.slatThickness; }},
        {"grille, thickness 0", RESISTANCE_GRILLE,
         [](CProps_EVT::TValues& v) { v.thickness = 0.0; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_EVT vent;
        vent.Values().type = c.type;
        c.change(vent.Values());
        double coefficient = nan;
        // Both calls are made whatever the type, and neither may answer or write. This covers the
        // refusal for a bad value as well as the call that does not belong to the type.
        EXPECT_FALSE(vent.GetPlateLossCoefficient(&m_document, coefficient));
        EXPECT_FALSE(vent.GetGrilleLossCoefficient(&m_document, 0.1, coefficient));
        EXPECT_TRUE(std::isnan(coefficient));
    }

    CProps_EVT vent;
    vent.Values().type = RESISTANCE_PERFORATED_PLATE;
    double coefficient = nan;
    // The viscosity comes from the document, so without one there is nothing to calculate with.
    EXPECT_FALSE(vent.GetPlateLossCoefficient(nullptr, coefficient));
    // Here the fault lies in the document and not in the vent, and the result must be the same: no
    // answer and the caller's value unchanged.
    m_document.m_globalSettings.m_kinematicViscosity = 0.0;
    EXPECT_FALSE(vent.GetPlateLossCoefficient(&m_document, coefficient)) << "viscosity 0";
    EXPECT_TRUE(std::isnan(coefficient));
}

TEST_F(CProps_EVTTest, OpenAreaRatioByType)
{
    CProps_EVT vent;
    CProps_EVT::TValues& v = vent.Values();
    // Four different ratios, so the number returned tells which field it was read from.
    v.libOpenRatio = 0.1;
    v.customOpenRatio = 0.2;
    v.plateOpenRatio = 0.3;
    v.expertOpenRatio = 0.4;
    // Four of the types return their own stored ratio. The grille has none: its 0.8 is worked out
    // from the default slats. The number 7 is not one of the named types and gets 0.5, so an
    // unexpected type from a file still has a ratio.
    const struct
    {
        int type;
        bool answer;
        double ratio;
    } cases[] = {
        {RESISTANCE_LIBRARY_FILTER, true, 0.1},   {RESISTANCE_CUSTOM_FILTER, true, 0.2},
        {RESISTANCE_PERFORATED_PLATE, true, 0.3}, {RESISTANCE_GRILLE, true, 0.8},
        {RESISTANCE_COEFFICIENTS, true, 0.4},     {7, true, 0.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        v.type = c.type;
        double ratio = -1.0;
        EXPECT_EQ(vent.GetOpenAreaRatioInForce(&m_document, ratio), c.answer);
        // The grille's ratio is calculated, so the check allows for rounding in the last digits.
        EXPECT_DOUBLE_EQ(ratio, c.ratio);
        double grilleRatio = -1.0;
        // GetOpenAreaRatio answers for grilles only, while GetOpenAreaRatioInForce covers all the
        // types in the table; code that handles any vent needs the second.
        EXPECT_EQ(vent.GetOpenAreaRatio(&m_document, grilleRatio), c.type == RESISTANCE_GRILLE);
    }
    v.type = RESISTANCE_GRILLE;
    double ratio = -1.0;
    // Without a document the grille's ratio is refused, and -1 shows that the argument was left
    // alone.
    EXPECT_FALSE(vent.GetOpenAreaRatio(nullptr, ratio));
    EXPECT_EQ(ratio, -1.0);
    // A pitch of 0 leaves no ratio to form, so even the call that covers all types refuses and
    // does not write.
    v.slatPitch = 0.0;
    EXPECT_FALSE(vent.GetOpenAreaRatioInForce(&m_document, ratio));
    EXPECT_EQ(ratio, -1.0);
}

TEST_F(CProps_EVTTest, SolarInterception)
{
    CProps_EVT vent;
    // Interception is on in a new vent, so setting the transmittance is enough to get a positive
    // answer.
    vent.Values().solarTransmittance = 0.3;
    double transmittance = -1.0;
    EXPECT_TRUE(PropsInterceptsRadiation(&vent, transmittance));
    EXPECT_EQ(transmittance, 0.3);
    // Callers have to go by the returned bool: the switch is off, yet the transmittance still
    // changes from 0.3 to 0.6.
    vent.Values().solarEnabled = 0;
    vent.Values().solarTransmittance = 0.6;
    EXPECT_FALSE(PropsInterceptsRadiation(&vent, transmittance));
    EXPECT_EQ(transmittance, 0.6) << "written even when switched off";
    TObjRef<IScalarPropConst> absorptivity;
    // With the switch off the vent offers no absorptivity at all, which is also why the equality
    // test may ignore that value.
    EXPECT_FALSE(static_cast<const CProps_EVT&>(vent).GetSolarAbsorptivityProp(absorptivity));
}

TEST_F(CProps_EVTTest, Parameters)
{
    CProps_EVT vent;
    vent.Values().gaugePressure.SetIndependentValue(25.0);
    vent.Values().conductivity = 0.4;
    double value = 0.0;
    // Parameter 71 is an absolute pressure and takes its reference part from the active document,
    // so it cannot be read until m_active has one.
    EXPECT_FALSE(vent.GetParamValue(71, value)) << "no active document";
    m_active.m_pDocument = &m_document;
    ASSERT_TRUE(vent.GetParamValue(71, value));
    // The document's 100000 plus the vent's gauge pressure of 25.
    EXPECT_EQ(value, 100025.0);
    // Being supported does not mean being writable: 71 is refused here and still reported as
    // supported just below.
    EXPECT_FALSE(vent.SetParamValue(71, 5.0));
    EXPECT_TRUE(vent.IsParamSupported(71));

    EXPECT_TRUE(vent.IsParamSupported(72));
    // 72 is the ambient temperature as stored, with nothing added, so what is set is read back
    // unchanged.
    EXPECT_TRUE(vent.SetParamValue(72, 310.0));
    EXPECT_TRUE(vent.GetParamValue(72, value));
    EXPECT_EQ(value, 310.0);

    // All three numbers read the one conductivity of 0.4. They are readable although
    // IsParamSupported denies them, so that call cannot be used to predict whether GetParamValue
    // will answer.
    for (const int type : {10, 11, 12})
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(vent.IsParamSupported(type));
        ASSERT_TRUE(vent.GetParamValue(type, value));
        EXPECT_EQ(value, 0.4);
    }
    // 72 accepts a plain number but not a dependent value.
    EXPECT_FALSE(vent.SetParamDependent(72, CDependentPropImpl(1.0)));
    EXPECT_FALSE(vent.IsParamSupported(7));
}

TEST_F(CProps_EVTTest, CopiesAndEquality)
{
    CProps_EVT vent;
    // The stored word stays with its object. A clone has 0 instead of 77, and CopyFrom leaves the
    // target's own 5 in place while the type is taken over.
    vent.Values().extraCode = 77;
    vent.Values().type = RESISTANCE_GRILLE;
    const ObjRefHolder<CModelProps> clone(vent.Clone());
    const auto& copy = static_cast<const CProps_EVT&>(*clone);
    EXPECT_EQ(copy.Values().extraCode, 0);
    EXPECT_TRUE(copy.IsEqual(vent));

    CProps_EVT target;
    target.Values().extraCode = 5;
    target.CopyFrom(vent);
    EXPECT_EQ(target.Values().extraCode, 5);
    EXPECT_EQ(target.Values().type, RESISTANCE_GRILLE);

    const CProps_EVT base;
    // The first four rows are values that IsEqual passes over on a default vent; the others must
    // make two vents differ. Rows marked as base concern values the shared base comparison looks
    // at.
    const struct
    {
        const char* name;
        void (*change)(CProps_EVT&);
        bool equal;
    } cases[] = {
        {"gauge pressure", [](CProps_EVT& p) { p.Values().gaugePressure.SetValue(5.0); }, true},
        {"slat angle", [](CProps_EVT& p) { p.Values().slatAngle = 0.2; }, true},
        {"transmittance", [](CProps_EVT& p) { p.Values().solarTransmittance = 0.2; }, true},
        {"stored word", [](CProps_EVT& p) { p.Values().extraCode = 3; }, true},
        {"turbulence", [](CProps_EVT& p) { p.Values().turbulence = 0.2; }, false},
        {"ambient temperature (base)",
         [](CProps_EVT& p) { p.Values().ambientTemperature.SetValue(1.0); }, false},
        {"conductivity (base)", [](CProps_EVT& p) { p.Values().conductivity = 1.0; }, false},
        {"solar absorptivity (base)", [](CProps_EVT& p) { p.Values().solarAbsorptivity = 0.1; },
         false},
        {"solar radiation switched off",
         [](CProps_EVT& p)
         {
             // The other vent still has solar radiation on, so one offers an absorptivity and the
             // other does not, and that alone must make them unequal.
             p.Values().solarEnabled = 0;
             p.Values().solarAbsorptivity = 0.1;
         },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_EVT changed;
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(base), c.equal);
        // The comparison is asked from both sides because the two objects may offer different
        // properties; the answer must not depend on which one is asked.
        EXPECT_EQ(base.IsEqual(changed), c.equal);
    }
    // With solar radiation off on both, the absorptivity they no longer offer is not looked at.
    CProps_EVT dark;
    dark.Values().solarEnabled = 0;
    // The copy takes the switch along, so both vents are dark and the absorptivity is the only
    // difference left.
    CProps_EVT darkChanged = dark;
    darkChanged.Values().solarAbsorptivity = 0.1;
    EXPECT_TRUE(dark.IsEqual(darkChanged));
    EXPECT_TRUE(darkChanged.IsEqual(dark));
}

// Builds the vent that NewestBytes describes by hand. The assignments follow the order of the
// archive, and a value changed in one of the two functions must be changed in the other, and in
// Field11 where it is kept there.
CProps_EVT MakeChanged()
{
    CProps_EVT vent;
    CProps_EVT::TValues& v = vent.Values();
    v.thickness = 0.004;
    v.conductivity = 0.5;
    v.gaugePressure.SetIndependentValue(15.0);
    v.ambientTemperature.SetIndependentValue(305.0);
    v.turbulence = 0.001;
    v.turbulenceModel1 = 0.02;
    v.inertialResistance = 800.0;
    v.permeability = 1e12;
    v.legacyOpenRatio = 0.35;
    v.emissivity = 0.8;
    v.type = RESISTANCE_GRILLE;
    v.expertOpenRatio = 0.45;
    v.reVelocity = 1.5;
    v.holeDiameter = 0.003;
    v.plateOpenRatio = 0.55;
    v.customInput = 1;
    v.customFlowRate.SetIndependentValue(0.04);
    v.customVelocity = 3.0;
    v.customPressureDrop = 2.0;
    v.customOpenRatio = 0.65;
    v.libFilter = 4;
    v.auxValue = 9.0;
    v.slatThickness = 0.003;
    v.slatPitch = 0.015;
    v.libVelocity = 1.2;
    v.libPressureDrop = 22.0;
    v.libOpenRatio = 0.22;
    v.solarAbsorptivity = 0.6;
    v.extraCode = 42;
    v.slatAngle = 0.1;
    v.solarEnabled = 0;
    v.solarTransmittance = 0.25;
    return vent;
}

// The auxiliary value, the slat thickness and pitch, and the three library values lie together in
// the archive from schema 2 on, so the newest form and the older ones share this piece.
Bytes Field11()
{
    return Cat({Dbl(9.0), Dbl(0.003), Dbl(0.015), Dbl(1.2), Dbl(22.0), Dbl(0.22)});
}

// Written out value by value and not taken from a stored object, so a mistake made alike in
// storing and loading cannot cancel itself out. The order of the lines is the file format: moving
// one would describe files that do not exist.
Bytes NewestBytes()
{
    return Cat({NewClass("CProps_EVT", 9),
                NewClass("CModelProps", 0),
                Dbl(0.004),
                Dbl(0.5),
                Byte(0),
                Dbl(15.0),
                Null(),
                Byte(0),
                Dbl(305.0),
                Null(),
                Dbl(0.001),
                Dbl(0.02),
                Dbl(800.0),
                Dbl(1e12),
                Dbl(0.35),
                Dbl(0.8),
                Int(RESISTANCE_GRILLE),
                Dbl(0.45),
                Dbl(1.5),
                Dbl(0.003),
                Dbl(0.55),
                Int(1),
                Byte(0),
                Dbl(0.04),
                Null(),
                Dbl(3.0),
                Dbl(2.0),
                Dbl(0.65),
                Int(4),
                Field11(),
                Dbl(0.6),
                Int(42),
                Dbl(0.1),
                Int(0),
                Dbl(0.25)});
}

TEST_F(CProps_EVTTest, NewestArchiveForm)
{
    const CProps_EVT vent = MakeChanged();
    // Storing and loading are each checked against the same fixed bytes, which tells which of the
    // two is at fault when the test fails.
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&vent); }), NewestBytes());
    const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(NewestBytes());
    ASSERT_TRUE(read);
    const auto& loaded = static_cast<const CProps_EVT&>(*read);
    EXPECT_TRUE(loaded.IsEqual(vent));
    // IsEqual passes over the stored word, the slat angle, the transmittance and the gauge
    // pressure, so a loss of any of these would go unnoticed without checks of their own.
    EXPECT_EQ(loaded.Values().extraCode, 42);
    EXPECT_EQ(loaded.Values().slatAngle, 0.1);
    EXPECT_EQ(loaded.Values().solarEnabled, 0);
    EXPECT_EQ(loaded.Values().solarTransmittance, 0.25);
    EXPECT_EQ(loaded.Values().gaugePressure.GetIndependentValue(), 15.0);
}

TEST_F(CProps_EVTTest, OlderArchiveForms)
{
    const Bytes tag = NewClass("CModelProps", 0);
    const Bytes air = Cat({Byte(0), Dbl(15.0), Null(), Byte(0), Dbl(305.0), Null()});
    // The fifth number, 0.35, is the old open ratio. Schemas 0 and 1 have no expert ratio of their
    // own, and the rows below expect this number in its place.
    const Bytes field4 = Cat({Dbl(0.001), Dbl(0.02), Dbl(800.0), Dbl(1e12), Dbl(0.35), Dbl(0.8)});
    // The type and the values that came with it, present from schema 2 on.
    const Bytes field6 = Cat({Int(RESISTANCE_GRILLE), Dbl(0.45), Dbl(1.5), Dbl(0.003), Dbl(0.55)});
    // Present from schema 4 on. The leading 0 differs from the 1 that schemas 2 and 3 are expected
    // to yield, so the rows show whether the number was really read.
    const Bytes custom = Cat({Int(0), Byte(0), Dbl(0.04), Null()});
    const Bytes field9 = Cat({Dbl(3.0), Dbl(2.0), Dbl(0.65), Int(4)});
    const auto cls = [](std::uint16_t schema) { return NewClass("CProps_EVT", schema); };
    // The part that all forms from schema 2 on have in common; only the schema number in the class
    // heading varies.
    const auto head = [&](std::uint16_t schema) {
        return Cat({cls(schema), tag, Dbl(0.004), Dbl(0.5), air, field4, field6});
    };

    // Holds only what depends on the schema. Values stored alike in every form are compared with
    // fixed numbers in the loop.
    struct TExpect
    {
        int type;
        double expertOpenRatio;
        int customInput;
        double solarAbsorptivity;
        int extraCode;
        double slatAngle;
        int solarEnabled;
    };
    // Each row adds what its schema brought, and the expectations show what stands in for a field
    // that is absent: absorptivity 0.9, stored word 0, slat angle 0 and the solar switch on.
    // Schemas 0 and 1 know no types and load as RESISTANCE_COEFFICIENTS with customInput 0, while
    // 2 and 3 give customInput 1. Schema 7 has the same layout as 6.
    const struct
    {
        const char* name;
        Bytes bytes;
        TExpect e;
    } cases[] = {
        {"schema 0: no tag, plain doubles",
         Cat({cls(0), Dbl(0.004), Dbl(0.5), Dbl(15.0), Dbl(305.0), field4}),
         {RESISTANCE_COEFFICIENTS, 0.35, 0, 0.9, 0, 0.0, 1}},
        {"schema 1: tag and dependent values",
         Cat({cls(1), tag, Dbl(0.004), Dbl(0.5), air, field4}),
         {RESISTANCE_COEFFICIENTS, 0.35, 0, 0.9, 0, 0.0, 1}},
        {"schema 2: types, no solar absorptivity",
         Cat({head(2), field9, Field11()}),
         {RESISTANCE_GRILLE, 0.45, 1, 0.9, 0, 0.0, 1}},
        {"schema 3: solar absorptivity",
         Cat({head(3), field9, Field11(), Dbl(0.6)}),
         {RESISTANCE_GRILLE, 0.45, 1, 0.6, 0, 0.0, 1}},
        {"schema 4: custom flow rate",
         Cat({head(4), custom, field9, Field11(), Dbl(0.6)}),
         {RESISTANCE_GRILLE, 0.45, 0, 0.6, 0, 0.0, 1}},
        {"schema 5: stored word",
         Cat({head(5), custom, field9, Field11(), Dbl(0.6), Int(42)}),
         {RESISTANCE_GRILLE, 0.45, 0, 0.6, 42, 0.0, 1}},
        {"schema 6: slat angle",
         Cat({head(6), custom, field9, Field11(), Dbl(0.6), Int(42), Dbl(0.1)}),
         {RESISTANCE_GRILLE, 0.45, 0, 0.6, 42, 0.1, 1}},
        {"schema 7",
         Cat({head(7), custom, field9, Field11(), Dbl(0.6), Int(42), Dbl(0.1)}),
         {RESISTANCE_GRILLE, 0.45, 0, 0.6, 42, 0.1, 1}},
        {"schema 8: solar switch",
         Cat({head(8), custom, field9, Field11(), Dbl(0.6), Int(42), Dbl(0.1), Int(0)}),
         {RESISTANCE_GRILLE, 0.45, 0, 0.6, 42, 0.1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reading goes through the base class, so the class name and schema in the bytes choose
        // both the object and the branch that loads it.
        const ObjRefHolder<CModelProps> read = ReadProps<CModelProps>(c.bytes);
        ASSERT_TRUE(read);
        const CProps_EVT::TValues& v = static_cast<const CProps_EVT&>(*read).Values();
        EXPECT_EQ(v.thickness, 0.004);
        EXPECT_EQ(v.gaugePressure.GetIndependentValue(), 15.0);
        EXPECT_EQ(v.ambientTemperature.GetIndependentValue(), 305.0);
        EXPECT_EQ(v.emissivity, 0.8);
        EXPECT_EQ(v.type, c.e.type);
        EXPECT_EQ(v.expertOpenRatio, c.e.expertOpenRatio);
        EXPECT_EQ(v.customInput, c.e.customInput);
        EXPECT_EQ(v.solarAbsorptivity, c.e.solarAbsorptivity);
        EXPECT_EQ(v.extraCode, c.e.extraCode);
        EXPECT_EQ(v.slatAngle, c.e.slatAngle);
        EXPECT_EQ(v.solarEnabled, c.e.solarEnabled);
        // The transmittance arrived with schema 9, so all the forms here must leave it at 0, even
        // schema 8, which already has the switch.
        EXPECT_EQ(v.solarTransmittance, 0.0);
    }
}

TEST_F(CProps_EVTTest, DamagedOrNewerArchives)
{
    const Bytes newest = NewestBytes();
    // Each row names the exact cause expected, so a load that fails for some other reason does not
    // pass.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"schema 10", Cat({NewClass("CProps_EVT", 10), NewClass("CModelProps", 0)}),
         CArchiveException::badSchema},
        {"base tag of another class", Cat({NewClass("CProps_EVT", 9), NewClass("CProps_EOP", 5)}),
         CArchiveException::badClass},
        {"cut short", Bytes(newest.begin(), newest.end() - 4), CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The failure is returned as a cause and compared, which tells a newer schema from a wrong
        // class and from missing bytes.
        EXPECT_EQ(ReadFailure<CModelProps>(c.bytes), c.cause);
    }
}
} // namespace
