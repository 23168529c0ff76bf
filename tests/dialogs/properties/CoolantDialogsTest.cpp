// The cooling pipe and cold plate dialogs on a real document: flow rate and mean velocity
// through the pipe's cross-section (and a pipe without one), the coolant that fixes density
// and heat capacity, the material pick, and the values OK stores.
#include "dialogs/properties/CPropDlgCLP.h"
#include "dialogs/properties/CPropDlgCPL.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ComponentDialogTestSupport.h"

#include "model/materials/CMaterialLiquid.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_CPL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

using namespace thermal;

namespace
{
// The tests drive the dialogs as a user would: a component is added, its dialog opened, fields
// focused and typed into or lists and buttons used, and OK clicked. What OK stored is then read
// back from the component's property set, found by name through Props. OpenProperties is not told
// which component to open, so a component has to be added before the first call. The displayed
// values are checked while the dialog is open and the stored ones after OK, which keeps a fault in
// the display apart from one in the storing.
class CoolantDialogsTest : public CComponentDialogTest
{
};
} // namespace

TEST_F(CoolantDialogsTest, FlowRateAndMeanVelocityFollowTheCrossSection)
{
    struct TCase
    {
        const char* name;
        TPoint3D size;
        // Velocity per unit of flow rate, the inverse of the x by y cross-section: 0.1 * 0.2 =
        // 0.02 gives 50. The length z does not enter.
        double factor;
    };
    // A pipe without a cross-section keeps the factor 1 instead of dividing by zero.
    const TCase cases[] = {{"Wide", TPoint3D(0.1, 0.2, 1.0), 50.0},
                           {"Flat", TPoint3D(0.0, 0.2, 1.0), 1.0},
                           {"Empty", TPoint3D(0.0, 0.0, 1.0), 1.0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The pipes of earlier rounds stay in the document, so the distinct names are what lets
        // Props find this round's pipe.
        Add(PROPS_CLP, c.name, c.size);
        auto* dialog = dynamic_cast<CPropDlgCLP*>(OpenProperties());
        ASSERT_NE(dialog, nullptr);
        EXPECT_DOUBLE_EQ(dialog->GetVelocityFactor(), c.factor);
        // Typing updates the other field only while the typed one has the focus.
        ASSERT_TRUE(CHeadlessHost::Focus(*dialog, CPropDlgCLP::IDC_FLOW_RATE));
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgCLP::IDC_FLOW_RATE, "0.002"));
        // For "Wide" 0.002 * 50 shows 0.1; with the factor 1 the velocity equals the flow rate.
        EXPECT_DOUBLE_EQ(Number(*dialog, CPropDlgCLP::IDC_VELOCITY), 0.002 * c.factor);
        ASSERT_TRUE(CHeadlessHost::Focus(*dialog, CPropDlgCLP::IDC_VELOCITY));
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgCLP::IDC_VELOCITY, "0.5"));
        // The reverse direction divides: 0.5 / 50 = 0.01 replaces the 0.002 typed before.
        EXPECT_DOUBLE_EQ(Number(*dialog, CPropDlgCLP::IDC_FLOW_RATE), 0.5 / c.factor);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // The stored flow rate is the one derived from the typed velocity, so the last edit wins
        // over the first.
        EXPECT_DOUBLE_EQ(Props<CProps_CLP>(c.name).GetFlowRate(), 0.5 / c.factor);
    }
}

TEST_F(CoolantDialogsTest, ThePipesBoxesEnableItsTemperaturesAndOkStoresEverything)
{
    Add(PROPS_CLP, "Pipe", TPoint3D(0.1, 0.1, 1.0));
    // Unit 0 is kelvin, so the 300 and 310 typed below are also the stored numbers. In degrees
    // Celsius 300 would stand for 573.15 K.
    SelectTemperatureUnit(0);
    CDialog* dialog = OpenProperties();
    ASSERT_NE(dialog, nullptr);
    // Whatever the boxes, the temperatures start enabled.
    EXPECT_TRUE(Enabled(*dialog, CPropDlgCLP::IDC_INLET));
    EXPECT_TRUE(Enabled(*dialog, CPropDlgCLP::IDC_OUTLET));
    // The box's initial state is read, not assumed. A box that starts checked is cleared by the
    // click and disables the outlet field; one that starts clear is set by it and the field stays
    // enabled.
    const bool outletOn = dialog->IsDlgButtonChecked(CPropDlgCLP::IDC_OUTLET_ON) == BST_CHECKED;
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCLP::IDC_OUTLET_ON));
    EXPECT_EQ(Enabled(*dialog, CPropDlgCLP::IDC_OUTLET), !outletOn);
    EXPECT_TRUE(Enabled(*dialog, CPropDlgCLP::IDC_INLET));
    // Brings the box to checked from either start, because the outlet temperature is typed below
    // and the stored switch is expected to be 1.
    if (outletOn)
    {
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCLP::IDC_OUTLET_ON));
    }
    // Five different values, so that two fields stored in each other's place would show up in the
    // checks after OK.
    for (const auto& [id, text] : {std::pair{IDC_DENSITY, "990"},
                                   std::pair{CPropDlgCLP::IDC_HEAT_CAPACITY, "4100"},
                                   std::pair{CPropDlgCLP::IDC_CONDUCTIVITY, "0.6"},
                                   std::pair{CPropDlgCLP::IDC_INLET, "300"},
                                   std::pair{CPropDlgCLP::IDC_OUTLET, "310"}})
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, id, text));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_CLP& pipe = Props<CProps_CLP>("Pipe");
    EXPECT_EQ(pipe.GetDensity(), 990.0);
    EXPECT_EQ(pipe.GetHeatCapacity(), 4100.0);
    EXPECT_EQ(pipe.GetConductivity(), 0.6);
    EXPECT_EQ(pipe.GetInletTemperature(), 300.0);
    EXPECT_EQ(pipe.GetOutletTemperature(), 310.0);
    EXPECT_EQ(pipe.GetOutletTemperatureOn(), 1);
}

TEST_F(CoolantDialogsTest, TheCoolantFixesDensityAndHeatCapacity)
{
    struct TCase
    {
        int coolant;
        // Expected both in the dialog's field and in the stored property set.
        double density;
        double heatCapacity;
    };
    // The values of the two named coolants differ from the 850 and 1900 typed in each round, so
    // these rows pass only if the selection overwrites the fields. The custom row expects the
    // typed values to survive.
    const TCase cases[] = {{COOLANT_WATER, 1000.0, 4200.0},
                           {COOLANT_GLYCOL, 1100.0, 2400.0},
                           {COOLANT_CUSTOM, 850.0, 1900.0}};
    // One plate serves all rounds, so a dialog opens with the coolant the round before has stored.
    Add(PROPS_CPL, "Plate", TPoint3D(0.1, 0.2, 0.01));
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.coolant);
        CDialog* dialog = OpenProperties();
        ASSERT_NE(dialog, nullptr);
        // Custom comes first because density and heat capacity can be edited only then; the second
        // round, for one, opens on water with both fields disabled.
        ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgCPL::IDC_COOLANT, COOLANT_CUSTOM));
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_DENSITY, "850"));
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgCPL::IDC_HEAT_CAPACITY, "1900"));
        // In the custom row this selects the entry already chosen, which must not disturb the
        // typed values.
        ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgCPL::IDC_COOLANT, c.coolant));
        const bool custom = c.coolant == COOLANT_CUSTOM;
        EXPECT_EQ(Enabled(*dialog, IDC_DENSITY), custom);
        EXPECT_EQ(Enabled(*dialog, CPropDlgCPL::IDC_HEAT_CAPACITY), custom);
        EXPECT_DOUBLE_EQ(Number(*dialog, IDC_DENSITY), c.density);
        EXPECT_DOUBLE_EQ(Number(*dialog, CPropDlgCPL::IDC_HEAT_CAPACITY), c.heatCapacity);
        // The flow rate does not depend on the coolant: the same typed value must be stored in
        // each round.
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgCPL::IDC_FLOW_RATE, "0.0003"));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        const CProps_CPL& plate = Props<CProps_CPL>("Plate");
        EXPECT_EQ(plate.GetCoolant(), c.coolant);
        EXPECT_EQ(plate.GetCoolantDensity(), c.density);
        EXPECT_EQ(plate.GetCoolantHeatCapacity(), c.heatCapacity);
        EXPECT_EQ(plate.GetCoolantFlowRate(), 0.0003);
    }
}

TEST_F(CoolantDialogsTest, AMaterialPickFillsTheLiquidsValues)
{
    // Stands in for the user's choice of a material and must be set before the material button is
    // clicked. It fills the liquid object the dialog passes in and returns true for a pick that
    // was made.
    m_propHost.picker = [](CMaterialObj& liquid, CMaterialObj*, bool&)
    {
        // The cast to a reference throws if the dialog passes anything but a liquid. Of these
        // numbers the test follows 0.15 as conductivity, 870 as density and 1950 as heat capacity.
        dynamic_cast<CMaterialLiquid&>(liquid).Init("Oil", 0.15, 870.0, 1950.0, 0.01, 0.0007);
        return true;
    };
    Add(PROPS_CLP, "Pipe", TPoint3D(0.1, 0.1, 1.0));
    CDialog* dialog = OpenProperties();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props<CProps_CLP>("Pipe").GetConductivity(), 0.15);
    EXPECT_EQ(Props<CProps_CLP>("Pipe").GetDensity(), 870.0);
    EXPECT_EQ(Props<CProps_CLP>("Pipe").GetHeatCapacity(), 1950.0);

    // The cold plate takes density and heat capacity and turns to a custom coolant.
    Add(PROPS_CPL, "Plate", TPoint3D(0.1, 0.2, 0.01));
    dialog = OpenProperties();
    ASSERT_NE(dialog, nullptr);
    // Starting from water disables the density field, so finding it enabled after the pick shows
    // that the pick itself changed the coolant.
    ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgCPL::IDC_COOLANT, COOLANT_WATER));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MATERIAL));
    EXPECT_TRUE(Enabled(*dialog, IDC_DENSITY));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_CPL& plate = Props<CProps_CPL>("Plate");
    // Had the coolant stayed water, 1000 and 4200 would be stored instead of the picked values.
    EXPECT_EQ(plate.GetCoolant(), COOLANT_CUSTOM);
    EXPECT_EQ(plate.GetCoolantDensity(), 870.0);
    EXPECT_EQ(plate.GetCoolantHeatCapacity(), 1950.0);
}
