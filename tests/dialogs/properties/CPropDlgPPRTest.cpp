// The planar porous resistance's dialog on a real document, on a resistance inserted by its
// command and opened by the Properties command: the page, the Air Filter row and the emissivity
// rows by loss model, radiation model and flow settings, and the mark Apply stores; the power
// row on the embedded heat source, written only by Apply or OK, kept across a unit change and
// left alone by Cancel; the curve check the vent makes and the resistance does not.
#include "dialogs/properties/CPropDlgPPR.h"

#include "dialogs/properties/CPropDlgJoule.h"

#include "tests/dialogs/properties/FlowDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/props/CProps_HSx.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

using namespace flow;

namespace
{
// Each test starts with a freshly inserted resistance as the current object. Resistance() and
// Source() return references into it, so tests plant values there before opening and read the
// results after Apply or OK.
class CPropDlgPPRTest : public CFlowDialogTest
{
protected:
    void SetUp() override
    {
        CFlowDialogTest::SetUp();
        // Fixes the unit the power field works in, so that a typed "5" means 5 W whatever unit was
        // chosen before.
        SelectUnit(kUnitPower, "W");
        ASSERT_NE(Insert(ID_INSERT_PPR), nullptr);
    }
    // Follows the current object: after another Insert it refers to the new resistance, not to the
    // one from SetUp.
    CProps_PPR& Resistance() const { return Current<CProps_PPR>(); }
    CProps_HSx& Source() const { return Resistance().GetHeatSource(); }
    // Returns null, with the failure recorded, if another dialog opened. Callers stop with
    // ASSERT_NE before using the pointer.
    CPropDlgPPR* Open()
    {
        auto* dialog = dynamic_cast<CPropDlgPPR*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};
} // namespace

TEST_F(CPropDlgPPRTest, ModelAndRadiationDecideTheAirFilterAndEmissivityRows)
{
    struct TCase
    {
        const char* name;
        int model;
        bool radiation;
        bool advanced;
        int storedEnabled;
        int flowMode;
        int turbulenceModel;
        int storedFilter;
        // What the dialog shows.
        int page;
        // Only the custom model, 4, offers the row. Being shown does not make it usable: in the
        // laminar row it is visible but disabled.
        bool airFilterShown;
        bool airFilterEnabled;
        bool boxEnabled;
        // The grille row stores 0 yet expects a tick: with the simple radiation model the
        // emissivity counts regardless of the flag. The stored 0 must survive OK all the same.
        bool boxTicked;
        bool emissivityEnabled;
        // What OK stores.
        int filterAfter;
        int enabledAfter;
    };
    // Page numbers are not model numbers: models 2 and 3 show pages 3 and 2. For the stored filter
    // mark, models 0 and 1 give 1 even from 0, models 2 and 3 give 0 even from 1, and model 4
    // keeps the choice.
    const TCase cases[] = {
        {"custom, air filter offered", 4, false, false, 1, 1, 2, 1, 4, true, true, false, true,
         false, 1, 1},
        {"custom, laminar flow: no choice", 4, false, false, 1, 0, 0, 0, 4, true, false, false,
         true, false, 0, 1},
        {"grille: never an air filter", 3, true, false, 0, 1, 2, 1, 2, false, false, false, true,
         true, 0, 0},
        {"plate, advanced radiation, opted out", 2, true, true, 0, 1, 2, 1, 3, false, false, true,
         false, false, 0, 0},
        {"library filter, advanced radiation", 0, true, true, 1, 1, 2, 0, 0, false, false, true,
         true, true, 1, 1},
        {"custom filter is an air filter", 1, false, false, 1, 0, 0, 0, 1, false, false, false,
         true, false, 1, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSwitches(true, c.radiation, c.advanced, false);
        SetFlow(c.flowMode, c.turbulenceModel);
        // Each row works on a new resistance, so nothing is left over from the row before.
        ASSERT_NE(Insert(ID_INSERT_PPR), nullptr);
        CProps_PPR::TValues& values = Resistance().Values();
        values.type = c.model;
        values.emissivityEnabled = c.storedEnabled;
        values.filter = c.storedFilter;
        values.emissivity = 0.0;
        CPropDlgPPR* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ShownPage(*dialog), c.page);
        EXPECT_EQ(Shown(*dialog, CPropDlgPPR::IDC_AIR_FILTER), c.airFilterShown);
        EXPECT_EQ(Shown(*dialog, CPropDlgPPR::IDC_AIR_FILTER_LABEL), c.airFilterShown);
        EXPECT_EQ(Enabled(*dialog, CPropDlgPPR::IDC_AIR_FILTER), c.airFilterEnabled);
        EXPECT_EQ(Enabled(*dialog, IDC_ENABLE_EMISSIVITY), c.boxEnabled);
        EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED, c.boxTicked);
        EXPECT_EQ(Enabled(*dialog, IDC_EMISSIVITY), c.emissivityEnabled);
        // Emissivity 0 is refused exactly where the emissivity counts.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // The same rule decides whether the emissivity field is enabled. The plate row has
        // radiation and the advanced model with flag 0, so its emissivity of 0 passes; the grille
        // row has the simple model, so its 0 is refused.
        const bool tested = c.radiation && (!c.advanced || c.storedEnabled);
        EXPECT_EQ(Messages().size(), tested ? 1u : 0u);
        // The refused dialog is still open, so a valid value and a second OK are needed before the
        // stored marks can be compared.
        if (tested)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_EMISSIVITY, "0.5"));
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        }
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        EXPECT_EQ(Resistance().Values().filter, c.filterAfter);
        EXPECT_EQ(Resistance().Values().emissivityEnabled, c.enabledAfter);
        m_host.ClearMessageBoxes();
    }
}

TEST_F(CPropDlgPPRTest, TheAirFilterBoxCountsForTheCustomModelOnly)
{
    // Turbulent flow is needed for the click below: in laminar flow the box is disabled.
    SetFlow(1, 2);
    Resistance().Values().type = RESISTANCE_COEFFICIENTS;
    Resistance().Values().filter = 0;
    CPropDlgPPR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgPPR::IDC_AIR_FILTER));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Resistance().Values().filter, 1);
    // The box was ticked and its 1 already stored by Apply. Changing the model only hides the box;
    // OK must then store 0 from the model and not from the tick.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MODEL_GRILLE));
    EXPECT_FALSE(Shown(*dialog, CPropDlgPPR::IDC_AIR_FILTER));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Resistance().Values().filter, 0) << "whatever the hidden box shows";
}

TEST_F(CPropDlgPPRTest, ThePowerReachesTheHeatSourceOnlyOnApplyAndSurvivesAUnitChange)
{
    Source().SetMode(HEAT_SOURCE_CONSTANT);
    Source().SetPower(1.0);
    CPropDlgPPR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Shown(*dialog, IDC_POWER));
    EXPECT_EQ(Text(*dialog, IDC_JOULE_CHECK), "Constant");
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_POWER, "5"));
    // Typing alone changes nothing on the source: it still has the 1 W planted above.
    EXPECT_EQ(Source().GetTemperaturePower().GetIndependentValue(), 1.0);

    // The units change under the typed value: it is kept, shown in the new unit.
    dialog->OnUnitsChanging();
    // The unit has to change between the two notifications. The typed 5 is taken while watts still
    // apply and then written back as 0.005 kW; read after the change, it would mean 5000 W.
    SelectUnit(kUnitPower, "kW");
    dialog->OnUnitsChanged();
    EXPECT_EQ(Text(*dialog, IDC_POWER), "0.005");
    EXPECT_EQ(Source().GetTemperaturePower().GetIndependentValue(), 1.0);

    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_CONSTANT);
    // The field says 0.005 in kW, while the source keeps watts, so Apply must arrive at 5 again.
    EXPECT_DOUBLE_EQ(Source().GetTemperaturePower().GetIndependentValue(), 5.0);
    EXPECT_DOUBLE_EQ(Source().GetTimePower().GetIndependentValue(), 5.0) << "both powers";

    // Joule heating from the menu: on the source only with OK.
    m_propHost.menuAnswers = {ID_POWER_JOULE};
    // The menu opens during this click, so its answer had to be queued beforehand.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_POWER_TYPE));
    EXPECT_TRUE(Shown(*dialog, IDC_JOULE_EDIT));
    // Answers the Joule dialog that the edit button opens as a modal one, so it must be registered
    // before that click.
    m_host.OnModal(
        [](CDialog& joule)
        {
            ASSERT_NE(dynamic_cast<CPropDlgJoule*>(&joule), nullptr);
            ASSERT_TRUE(CHeadlessHost::Type(joule, CPropDlgJoule::IDC_CURRENT, "3"));
            ASSERT_TRUE(CHeadlessHost::Click(joule, IDOK));
        });
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_JOULE_EDIT));
    // OK in the Joule dialog hands the current back to the outer dialog only. The source stays
    // constant with current 0 until the outer OK.
    EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_CONSTANT);
    EXPECT_EQ(Source().GetCurrent(), 0.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_JOULE);
    EXPECT_EQ(Source().GetCurrent(), 3.0);
}

TEST_F(CPropDlgPPRTest, CancelLeavesTheHeatSourceAsItWas)
{
    SetSwitches(true, false, false, true);
    Source().SetMode(HEAT_SOURCE_CONSTANT);
    // Set once, before the loop: the second pass starts from whatever Cancel left in the first, so
    // it also relies on the 2 W having come back.
    Source().SetPower(2.0);
    struct TCase
    {
        const char* name;
        bool applyFirst;
    };
    for (const TCase c : {TCase{"Cancel alone", false}, TCase{"Apply then Cancel", true}})
    {
        SCOPED_TRACE(c.name);
        CPropDlgPPR* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_POWER, "9"));
        // Transient from the menu, its table editor cancelled: back to a constant.
        m_propHost.menuAnswers = {ID_POWER_TRANSIENT};
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_POWER_TYPE));
        EXPECT_EQ(Text(*dialog, IDC_JOULE_CHECK), "Constant");
        m_propHost.menuAnswers = {ID_POWER_JOULE};
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_POWER_TYPE));
        // After Apply the source really is in Joule mode, so here Cancel has to restore the state
        // from opening instead of merely dropping the fields.
        if (c.applyFirst)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
            EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_JOULE);
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_EQ(Source().GetMode(), HEAT_SOURCE_CONSTANT);
        EXPECT_DOUBLE_EQ(Source().GetTemperaturePower().GetIndependentValue(), 2.0);
    }
}

TEST_F(CPropDlgPPRTest, ACurveFromAPressureDropOfZeroIsAllowed)
{
    Array<CPieceLinearFunc::TPoint> points;
    // The curve starts at 0 with a value of 0.01 there, which is the case under test.
    points.Add({0.0, 0.01});
    points.Add({10.0, 0.02});
    ObjRefHolder<CPieceLinearFunc> curve;
    curve.Assign(new CPieceLinearFunc(std::move(points)));
    CProps_PPR::TValues& values = Resistance().Values();
    values.type = RESISTANCE_CUSTOM_FILTER;
    values.customInput = 0;
    values.customFlowRate.SetDependenceFunc(curve.Get());
    // Marks the flow rate as taken from the curve instead of from its single number.
    values.customFlowRate.SetDependent(true);
    CPropDlgPPR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Resistance().Values().customFlowRate.IsDependent());
    // OK stored the values, as the filter mark for this model shows, and the curve stayed
    // attached.
    EXPECT_EQ(Resistance().Values().filter, 1);
}
