// The porous volume resistance dialog on a real document, opened by the Properties command:
// flow model and heat mode decide the shown sub-panels and what OK stores (a library filter
// resizes the block), a bad value on a hidden tab brings that tab up with the field focused,
// the tab last shown comes back on the next opening, the emissivity notice for every flow
// model, the custom filter's approach velocity by direction, and "Material...".
#include "dialogs/properties/CPropDlgPVR2.h"

#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/props/CProps_PVR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace thermal;

namespace
{
using TModel = CPropPanelPVR2_Model;
using THeat = CPropPanelPVR2_Heat;
using TCF = CPropPanelPVR2_Dynamic_CF;
using TExpert = CPropPanelPVR2_Dynamic_Expert;

// The index is the stored flow model number: 0 UAF, 1 custom filter, 2 custom. ChooseModel() and
// the tables below rely on this order.
constexpr int kModelRadios[3] = {TModel::IDC_UAF, TModel::IDC_CUSTOM_FILTER, TModel::IDC_CUSTOM};

// Each test starts with one porous block as the current object. Tests plant data through Values(),
// work on the panels that sit on the dialog's tabs, and read the same values after OK.
class CPropDlgPVR2Test : public CThermalDialogTest
{
protected:
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        ObjRefHolder<CCompObj> made = CreateComponent(PROPS_PVR, GEOM_BOX);
        ASSERT_TRUE(made);
        made->SetName("Porous");
        // Three different sides give each flow direction its own cross-section, so a wrong axis
        // shows up in the velocity and in the size.
        made->SetSize(TPoint3D(0.1, 0.2, 0.3));
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        ASSERT_EQ(doc.SetCurrentObject(made.Get(), true, true, true), 1);
    }
    CCompObj& Block() const { return *dynamic_cast<CCompObj*>(Interior("Porous")); }
    // Returns a reference to the block's own values, so a test can change them before opening and
    // see what OK wrote.
    CProps_PVR::TValues& Values() const
    {
        return dynamic_cast<CProps_PVR*>(Block().GetProps())->Values();
    }
    CPropDlgPVR2* Open()
    {
        auto* dialog = dynamic_cast<CPropDlgPVR2*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    /// Ticks the flow model on the first tab as the user would.
    static void ChooseModel(CPropDlgPVR2& dialog, int model)
    {
        // An ASSERT that fails here ends this helper only. The test itself continues, with the
        // failure recorded.
        ASSERT_TRUE(CHeadlessHost::Click(dialog.GetModelPanel(), kModelRadios[model]));
        ASSERT_EQ(dialog.GetFlowModel(), model);
    }
    // Looks at the panel's own style bit, so a sub-panel on a tab that is not in front still
    // counts as the chosen one.
    static bool Visible(CWnd& panel) { return (panel.GetStyle() & WS_VISIBLE) != 0; }
    // std::atof gives 0 for text that is not a number, so an empty field fails a comparison with a
    // positive value instead of stopping the test.
    static double Number(CWnd& holder, int id) { return std::atof(Text(holder, id).c_str()); }
};
} // namespace

// The flow sub-panel follows the model alone, while the heat sub-panel follows model and heat mode
// together. Each row makes both choices, checks the panels, fills in what is shown and then checks
// what OK stored.
TEST_F(CPropDlgPVR2Test, FlowModelAndHeatModeDecideTheSubPanelsAndTheStore)
{
    struct TCase
    {
        const char* name;
        int model;
        int heatMode;
        // Heat mode 0 gives panel 0 for each model. Mode 1 gives panel 2 for the library filter,
        // model 0, and panel 1 for the other two.
        int heatPanel; // 0 temperature, 1 conduction, 2 filter heat
        bool percentShown;
        double sizeY; // the block's y size after OK
    };
    const TCase cases[] = {
        {"UAF filter, specified temperature", 0, 0, 0, false, 0.0254},
        {"UAF filter, conjugate: power and initial temperature only", 0, 1, 2, false, 0.0254},
        {"custom filter, conjugate", 1, 1, 1, true, 0.2},
        {"custom, specified temperature", 2, 0, 0, true, 0.2},
        {"custom, conjugate", 2, 1, 1, true, 0.2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A library filter row leaves the block 0.0254 thick in y, so the size is set again before
        // each row.
        Block().SetSize(TPoint3D(0.1, 0.2, 0.3));
        Values().type = CProps_PVR::TYPE_COEFFICIENTS;
        // The two filter models keep their open ratio in separate fields. Both start at 0.5, so
        // the percent field must read 50 whichever of them is chosen.
        Values().customOpenRatio = Values().expertOpenRatio = 0.5;
        CPropDlgPVR2* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ChooseModel(*dialog, c.model);
        CPropPanelPVR2_Dynamic& flow = dialog->GetFlowPanel();
        // Indexed by the flow model, in the same order as kModelRadios, so that i == c.model names
        // the one panel to be shown.
        CPropPanelPVR2* flowPanels[3] = {&flow.GetUafPanel(), &flow.GetCustomFilterPanel(),
                                         &flow.GetCustomPanel()};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Visible(*flowPanels[i]), i == c.model) << "flow sub-panel " << i;

        THeat& heat = dialog->GetHeatPanel();
        ASSERT_TRUE(CHeadlessHost::Select(heat, THeat::IDC_HEAT_MODE, c.heatMode));
        CDlgPanelBase* heatPanels[3] = {&heat.GetTemperaturePanel(), &heat.GetConjugatePanel(),
                                        &heat.GetFilterHeatPanel()};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Visible(*heatPanels[i]), i == c.heatPanel) << "heat sub-panel " << i;
        EXPECT_EQ(Shown(heat, THeat::IDC_PERCENT), c.percentShown);

        // Chooses library filter 9 with its flow along y. OK then shrinks y from 0.2 to the
        // filter's 0.0254 and leaves x at 0.1.
        if (c.model == 0)
        {
            ASSERT_TRUE(CHeadlessHost::Select(flow.GetUafPanel(),
                                              CPropPanelPVR2_Dynamic_UAF::IDC_FILTER, 9));
            ASSERT_TRUE(CHeadlessHost::Click(flow.GetUafPanel(), 10730)); // y
        }
        if (c.percentShown)
        {
            EXPECT_EQ(Text(heat, THeat::IDC_PERCENT), "50");
            // The field is in percent and the store holds a ratio: 40 becomes 0.4, in
            // customOpenRatio for model 1 and expertOpenRatio for model 2.
            ASSERT_TRUE(CHeadlessHost::Type(heat, THeat::IDC_PERCENT, "40"));
        }
        if (c.heatPanel == 1)
        {
            EXPECT_EQ(Text(heat.GetConjugatePanel(), CPropPanelHeatTransferSBL::IDC_MAX),
                      "573.15");
            ASSERT_TRUE(CHeadlessHost::Click(heat.GetConjugatePanel(),
                                             CPropPanelHeatTransferSBL::IDC_ISOTROPIC));
            ASSERT_TRUE(CHeadlessHost::Type(heat.GetConjugatePanel(),
                                            CPropPanelHeatTransferSBL::IDC_KX, "5"));
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // The message is read only when the assertion fails, and then the list has at least one
        // entry.
        ASSERT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_EQ(doc.GetEditDialog(), nullptr);

        EXPECT_EQ(Values().type, c.model);
        EXPECT_EQ(Values().thermalType, c.heatMode);
        EXPECT_NEAR(Block().GetSize().y, c.sizeY, 1e-12);
        EXPECT_NEAR(Block().GetSize().x, 0.1, 1e-12);
        // None of the material numbers were typed: for a library filter, OK fills in conductivity,
        // density and heat capacity by itself.
        if (c.model == 0)
        {
            EXPECT_EQ(Values().libFilter, 9);
            EXPECT_EQ(Values().libFlowAxis, 1);
            EXPECT_EQ(Values().conductivity[0], 0.026);
            EXPECT_EQ(Values().conductivity[2], 0.026);
            EXPECT_EQ(Values().density.GetIndependentValue(), 70.0);
            EXPECT_EQ(Values().heatCapacity.GetIndependentValue(), 1045.0);
        }
        if (c.model == 1)
        {
            EXPECT_DOUBLE_EQ(Values().customOpenRatio, 0.4);
        }
        if (c.model == 2)
        {
            EXPECT_DOUBLE_EQ(Values().expertOpenRatio, 0.4);
        }
        if (c.heatPanel == 1)
        {
            // The value typed for x has to reach both the plain conductivity and the independent
            // value of the table.
            EXPECT_EQ(Values().conductivity[0], 5.0);
            EXPECT_EQ(Values().conductivityTable.GetIndependentValue(), 5.0);
        }
        m_host.ClearMessageBoxes();
    }
}

// The rows use values at the edge of the allowed range: 0 for permeability and velocity, 1 for
// emissivity and 100 for percent open are each refused.
TEST_F(CPropDlgPVR2Test, ABadValueOnAHiddenTabBringsThatTabUpWithTheFieldFocused)
{
    SetSwitches(true, true, false, false);
    struct TCase
    {
        const char* name;
        int model;
        int tab;
        int field;
        const char* text;
    };
    const TCase cases[] = {
        {"permeability of 0 on the flow tab", 2, CPropDlgPVR2::kPageFlow,
         TExpert::IDC_PERMEABILITY, "0"},
        {"a velocity of 0 on the flow tab", 1, CPropDlgPVR2::kPageFlow, TCF::IDC_VELOCITY, "0"},
        {"emissivity 1 on the heat tab", 2, CPropDlgPVR2::kPageHeat, THeat::IDC_EMISSIVITY, "1"},
        {"percent open 100 on the heat tab", 1, CPropDlgPVR2::kPageHeat, THeat::IDC_PERCENT,
         "100"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Input 1 enters the velocity instead of the flow rate; otherwise the velocity field would
        // be disabled and its 0 could not be the user's entry.
        Values().customInput = 1;
        CPropDlgPVR2* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ChooseModel(*dialog, c.model);
        // Finds the window that directly holds the field, for typing now and for the focus check
        // later. The casts give the branches of the conditional one common type.
        CWnd* holder = c.tab == CPropDlgPVR2::kPageHeat
                           ? static_cast<CWnd*>(&dialog->GetHeatPanel())
                           : c.model == 2 ? static_cast<CWnd*>(
                                                &dialog->GetFlowPanel().GetCustomPanel())
                                          : &dialog->GetFlowPanel().GetCustomFilterPanel();
        ASSERT_TRUE(CHeadlessHost::Type(*holder, c.field, c.text));
        // Puts the model tab in front before OK, so the bad field is hidden and the tab checked
        // below must have been brought up by the refusal.
        dialog->SelectTab(CPropDlgPVR2::kPageModel);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(doc.GetEditDialog(), dialog) << "the dialog stays open";
        EXPECT_EQ(dialog->GetCurrentTab(), c.tab);
        EXPECT_EQ(CWnd::GetFocus(), holder->GetDlgItem(c.field));
        // Cancel drops the bad value and closes the dialog, so the next row can open its own.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        m_host.ClearMessageBoxes();
    }
}

TEST_F(CPropDlgPVR2Test, TheTabLastShownComesBackOnTheNextOpening)
{
    // Neighbouring tabs in this list differ, so from the second pass on the remembered tab must
    // really change to pass.
    for (const int tab : {CPropDlgPVR2::kPageHeat, CPropDlgPVR2::kPageFlow,
                          CPropDlgPVR2::kPageModel})
    {
        SCOPED_TRACE(tab);
        CPropDlgPVR2* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        dialog->SelectTab(tab);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // The tab is remembered in the class, not in a dialog object, which is why it outlives the
        // dialog that OK has just closed.
        EXPECT_EQ(CPropDlgPVR2::GetLastTab(), tab);
        dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetCurrentTab(), tab);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

// The emissivity notice must not depend on the flow model, while the notice that the block moved
// does.
TEST_F(CPropDlgPVR2Test, AChangedEmissivityIsToldForEveryFlowModel)
{
    SetSwitches(true, true, false, false);
    for (int model = 0; model < 3; ++model)
    {
        SCOPED_TRACE(model);
        // The pass before stored 0.5. Without going back to 0.9, typing 0.5 would be no change and
        // no notice would be due.
        Values().emissivity = 0.9;
        m_propHost.broadcasts.clear();
        recorder.hints.clear();
        CPropDlgPVR2* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ChooseModel(*dialog, model);
        ASSERT_TRUE(CHeadlessHost::Type(dialog->GetHeatPanel(), THeat::IDC_EMISSIVITY, "0.5"));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        ASSERT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_EQ(Values().emissivity, 0.5);
        // Counts this one hint, so other broadcasts may accompany it, but it must be sent exactly
        // once.
        EXPECT_EQ(std::count(m_propHost.broadcasts.begin(), m_propHost.broadcasts.end(),
                             kHintElementsStale),
                  1);
        // The filter models may have resized the block; the custom one never does.
        EXPECT_EQ(std::count(recorder.hints.begin(), recorder.hints.end(), kHintMoved) > 0,
                  model != 2);
    }
    // Unchanged: nothing told.
    m_propHost.broadcasts.clear();
    // The last pass left 0.5 in the block, and OK is pressed here without typing.
    CPropDlgPVR2* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(m_propHost.broadcasts.empty());
}

// The velocity is the flow rate divided by the two sides across the flow, so it must be worked out
// again when the direction changes.
TEST_F(CPropDlgPVR2Test, TheApproachVelocityFollowsTheCrossSectionOfTheDirection)
{
    Values().type = CProps_PVR::TYPE_CUSTOM_FILTER;
    Values().customInput = 0;
    // Axis 2 is z, so the flow crosses the x and y sides: 0.1 * 0.2 = 0.02 m^2, and 0.002 / 0.02
    // gives 0.1 m/s.
    Values().customFlowAxis = 2;
    Values().customFlowRate.SetIndependentValue(0.002);
    CPropDlgPVR2* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    TCF& cf = dialog->GetFlowPanel().GetCustomFilterPanel();
    // 0.002 m^3/s through 0.1 x 0.2 m.
    EXPECT_NEAR(Number(cf, TCF::IDC_VELOCITY), 0.1, 1e-9);
    // With the flow rate as input the velocity is a result, so its field is only for reading.
    EXPECT_FALSE(Enabled(cf, TCF::IDC_VELOCITY));
    // Along x the area is 0.2 * 0.3 = 0.06 m^2 and the velocity about 0.0333 m/s. That does not
    // end in decimal, so the value read back from the text gets a wider tolerance.
    ASSERT_TRUE(CHeadlessHost::Click(cf, TCF::IDC_DIRECTION_X));
    // Through 0.2 x 0.3 m.
    EXPECT_NEAR(Number(cf, TCF::IDC_VELOCITY), 0.002 / 0.06, 1e-4);
    // Switching the input swaps the two fields: the velocity opens and the flow rate closes.
    ASSERT_TRUE(CHeadlessHost::Click(cf, TCF::IDC_MODE_VELOCITY));
    EXPECT_TRUE(Enabled(cf, TCF::IDC_VELOCITY));
    EXPECT_FALSE(Enabled(cf, TCF::IDC_FLOW_RATE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Values().customFlowAxis, 0);
    EXPECT_EQ(Values().customInput, 1);
    EXPECT_NEAR(Block().GetSize().y, 0.2, 1e-12) << "a custom filter keeps its size";
}

TEST_F(CPropDlgPVR2Test, MaterialServesOnlyTheConductionPanel)
{
    SetSwitches(true, true, false, false, true);
    // Stands in for the user's choice in the material picker: it fills both objects and reports
    // that a surface was chosen too.
    m_propHost.picker = [](CMaterialObj& solid, CMaterialObj* surface, bool& surfaceChosen)
    {
        dynamic_cast<CMaterialSolid&>(solid).Init("Pick", 5.0, 6.0, 7.0, 800.0, 900.0, 8);
        dynamic_cast<CMaterialSurface&>(*surface).Init("Finish", 0.55, 0.35);
        surfaceChosen = true;
        return true;
    };
    Values().type = CProps_PVR::TYPE_COEFFICIENTS;
    Values().thermalType = CProps_PVR::THERMAL_CONDUCTING;
    // A number that does not occur in the pick, so the last check would notice if the pick
    // replaced the density.
    Values().density.SetIndependentValue(1.0);
    CPropDlgPVR2* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Heat conduction is already set, yet the button stays disabled on the model tab: it needs the
    // heat tab in front as well.
    dialog->SelectTab(CPropDlgPVR2::kPageModel);
    dialog->UpdateMaterialButton();
    EXPECT_FALSE(Enabled(*dialog, IDC_MATERIAL));
    dialog->SelectTab(CPropDlgPVR2::kPageHeat);
    dialog->UpdateMaterialButton();
    EXPECT_TRUE(Enabled(*dialog, IDC_MATERIAL));
    // A library filter's material is the library's.
    ChooseModel(*dialog, 0);
    // No explicit update is called after ChooseModel(): changing the flow model has to refresh the
    // button itself.
    EXPECT_FALSE(Enabled(*dialog, IDC_MATERIAL));
    ChooseModel(*dialog, 2);
    EXPECT_TRUE(Enabled(*dialog, IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    // Unlike an in-plane and through-plane pair, the block keeps a conductivity for each axis, so
    // the picked 5, 6 and 7 arrive unchanged.
    EXPECT_EQ(Values().conductivity[0], 5.0);
    EXPECT_EQ(Values().conductivity[1], 6.0);
    EXPECT_EQ(Values().conductivity[2], 7.0);
    EXPECT_EQ(Values().emissivity, 0.55);
    EXPECT_EQ(Values().solarAbsorptivity, 0.35);
    EXPECT_EQ(Values().density.GetIndependentValue(), 1.0) << "a steady run keeps the density";
}
