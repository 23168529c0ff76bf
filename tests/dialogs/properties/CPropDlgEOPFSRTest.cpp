// The enclosure opening's and the flow source's dialogs on a real document, on components
// inserted by their commands and opened by the Properties command: the sky temperature that
// follows the outside air; the range checks by radiation and turbulence model; the flow
// source's direction stored as a unit vector (a direction without length refused), its sink
// and its turbulence row; the undo step of Apply and OK, and Cancel's restore.
#include "dialogs/properties/CPropDlgEOP.h"
#include "dialogs/properties/CPropDlgFSR.h"

#include "tests/dialogs/properties/FlowDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/props/CProps_EOP.h"
#include "model/props/CProps_FSR.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace flow;

namespace
{

// Fixture that pins the display units, so the texts typed and compared in the tests are plain
// stored numbers: "300" typed as a temperature is stored as 300.0, and "-101325" is a pressure in
// Pa.
class CEnclosureOpenFlowSourceTest : public CFlowDialogTest
{
protected:
    void SetUp() override
    {
        CFlowDialogTest::SetUp();
        SelectUnit(kUnitPressure, "Pa");
        SelectUnit(kUnitKinematicViscosity, "m^2/sec");
        SelectTemperatureUnit(0);
    }
    // The cast gives null when no dialog opened or when it is of another class. EXPECT_NE records
    // that without leaving the function, since the ASSERT macros need a void return type, so
    // callers must assert the pointer before using it.
    template <class TDlg> TDlg* Open()
    {
        auto* dialog = dynamic_cast<TDlg*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};
} // namespace

TEST_F(CEnclosureOpenFlowSourceTest, TheSkyTemperatureFollowsTheAirWhileTheBoxIsTicked)
{
    SetSwitches(true, true, false, false);
    ASSERT_NE(Insert(ID_INSERT_ENCL_EOP), nullptr);
    // Written straight into the properties before the dialog opens, because it shows what it finds
    // there. The stored 250 differs from the 300 typed below, so the shown and the stored sky
    // temperature can be told apart.
    Current<CProps_EOP>().Values().m_bSkyTFromAmbient = 1;
    Current<CProps_EOP>().Values().m_dSkyTemperature = 250.0;
    auto* dialog = Open<CPropDlgEOP>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Enabled(*dialog, CPropDlgEOP::IDC_SKY_TEMPERATURE));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgEOP::IDC_TEMPERATURE, "300"));
    EXPECT_EQ(Text(*dialog, CPropDlgEOP::IDC_SKY_TEMPERATURE), "300");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_EOP::TValues& v = Current<CProps_EOP>().Values();
    // With the box ticked, OK leaves the stored sky temperature alone: the field showed 300, yet
    // 250 stays and 300 goes to the ambient temperature.
    EXPECT_DOUBLE_EQ(v.m_dSkyTemperature, 250.0);
    EXPECT_EQ(v.m_bSkyTFromAmbient, 1);
    EXPECT_DOUBLE_EQ(v.m_ambTemperature.GetIndependentValue(), 300.0);

    // Cleared, the field is the sky's own again, and what is typed there stays after OK.
    dialog = Open<CPropDlgEOP>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgEOP::IDC_SKY_FROM_AMBIENT));
    EXPECT_TRUE(Enabled(*dialog, CPropDlgEOP::IDC_SKY_TEMPERATURE));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgEOP::IDC_SKY_TEMPERATURE, "240"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_DOUBLE_EQ(Current<CProps_EOP>().Values().m_dSkyTemperature, 240.0);
    EXPECT_EQ(Current<CProps_EOP>().Values().m_bSkyTFromAmbient, 0);
}

TEST_F(CEnclosureOpenFlowSourceTest, TheOpeningsChecksFollowRadiationAndTheTurbulenceModel)
{
    struct TCase
    {
        const char* name;
        bool radiation;
        int flowMode;
        int turbulenceModel;
        int id;
        // Null means that nothing is typed; the loop then stores a sky temperature of 0 beforehand
        // instead of 250.
        const char* text;
        bool accepted;
    };
    // With radiation, a sky at 0 K and an emissivity of 1 are refused. The range of the turbulence
    // level depends on the model: model 1 takes 0.99 but not 1, while model 2 takes 5 and refuses
    // -1. A gauge pressure of -101325 Pa would leave an absolute pressure of 0 over a reference of
    // 101325 Pa.
    const TCase cases[] = {
        {"sky at 0 K with radiation", true, 0, 0, CPropDlgEOP::IDC_SKY_TEMPERATURE, "0", false},
        // The field is disabled: the stored sky temperature is 0.
        {"sky at 0 K without radiation", false, 0, 0, CPropDlgEOP::IDC_SKY_TEMPERATURE, nullptr,
         true},
        {"emissivity 1 with radiation", true, 0, 0, CPropDlgEOP::IDC_EMISSIVITY, "1", false},
        {"dimensionless level 1", false, 1, 1, CPropDlgEOP::IDC_TURBULENCE, "1", false},
        {"dimensionless level 0.99", false, 1, 1, CPropDlgEOP::IDC_TURBULENCE, "0.99", true},
        {"viscosity level 5", false, 1, 2, CPropDlgEOP::IDC_TURBULENCE, "5", true},
        {"negative viscosity level", false, 1, 2, CPropDlgEOP::IDC_TURBULENCE, "-1", false},
        {"gauge pressure at minus the reference", false, 0, 0, CPropDlgEOP::IDC_GAUGE_PRESSURE,
         "-101325", false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSwitches(true, c.radiation, false, false);
        SetFlow(c.flowMode, c.turbulenceModel);
        // Each case gets an opening of its own, which becomes the one Current reads, so values
        // stored by one case do not reach the next.
        ASSERT_NE(Insert(ID_INSERT_ENCL_EOP), nullptr);
        // The box must be cleared here: while it is ticked the sky field is disabled even with
        // radiation, and the enable check below would fail.
        Current<CProps_EOP>().Values().m_bSkyTFromAmbient = 0;
        Current<CProps_EOP>().Values().m_dSkyTemperature = c.text ? 250.0 : 0.0;
        auto* dialog = Open<CPropDlgEOP>();
        ASSERT_NE(dialog, nullptr);
        for (const int id : {CPropDlgEOP::IDC_EMISSIVITY, CPropDlgEOP::IDC_SKY_TEMPERATURE,
                             CPropDlgEOP::IDC_SKY_FROM_AMBIENT})
            EXPECT_EQ(Enabled(*dialog, id), c.radiation) << id;
        if (c.text)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, c.id, c.text));
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // An accepted OK leaves the document without an edit dialog and gives no message. A
        // refused one reports and stays open, so it has to be cancelled before the next case.
        EXPECT_EQ(doc.GetEditDialog() == nullptr, c.accepted);
        EXPECT_EQ(Messages().empty(), c.accepted);
        if (!c.accepted)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        }
        // Otherwise the message of a refused case would still be in the list when a later accepted
        // case expects none.
        m_host.ClearMessageBoxes();
    }
}

TEST_F(CEnclosureOpenFlowSourceTest, OpeningApplyAndOkAreOneUndoStepEachAndCancelRestores)
{
    SetSwitches(true, true, false, false);
    ASSERT_NE(Insert(ID_INSERT_ENCL_EOP), nullptr);
    CProps_EOP::TValues& v = Current<CProps_EOP>().Values();
    v.m_bSkyTFromAmbient = 0;
    v.m_dSkyTemperature = 250.0;
    v.m_dEmissivity = 0.9;
    const int records = doc.GetUndo().GetRecordCount();
    auto* dialog = Open<CPropDlgEOP>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgEOP::IDC_EMISSIVITY, "0.5"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgEOP::IDC_EMISSIVITY, "0.4"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_DOUBLE_EQ(Current<CProps_EOP>().Values().m_dEmissivity, 0.4);
    // Apply and OK of one dialog session add a single record between them. One undo therefore
    // skips the applied 0.5 and goes from 0.4 straight back to 0.9.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_EQ(CountHints(kHintElementsStale), 1);
    doc.GetUndo().OnEditUndo();
    EXPECT_DOUBLE_EQ(Current<CProps_EOP>().Values().m_dEmissivity, 0.9);

    // The box cleared writes the sky field into the set at once; Cancel takes it back.
    Current<CProps_EOP>().Values().m_bSkyTFromAmbient = 1;
    dialog = Open<CPropDlgEOP>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgEOP::IDC_TEMPERATURE, "280"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgEOP::IDC_SKY_FROM_AMBIENT));
    EXPECT_DOUBLE_EQ(Current<CProps_EOP>().Values().m_dSkyTemperature, 280.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Cancel has to bring back both the temperature and the box, as clearing the box had changed
    // the set without Apply.
    EXPECT_DOUBLE_EQ(Current<CProps_EOP>().Values().m_dSkyTemperature, 250.0);
    EXPECT_EQ(Current<CProps_EOP>().Values().m_bSkyTFromAmbient, 1);
}

TEST_F(CEnclosureOpenFlowSourceTest, TheFlowSourceStoresAUnitDirectionAndRefusesOneWithoutLength)
{
    struct TCase
    {
        const char* name;
        const char* x;
        const char* y;
        const char* z;
        bool accepted;
        // For a refused direction this is the one set before the dialog opened, which must
        // survive.
        TPoint3D stored;
    };
    // Accepted components are divided by their length: (0, 3, 4) has length 5 and becomes (0, 0.6,
    // 0.8); (-1, -2, 2) has length 3 and keeps its signs as (-1/3, -2/3, 2/3). A zero vector
    // cannot be scaled this way.
    const TCase cases[] = {
        {"unit", "0", "0", "1", true, {0.0, 0.0, 1.0}},
        {"not unit", "0", "3", "4", true, {0.0, 0.6, 0.8}},
        {"negative components", "-1", "-2", "2", true, {-1.0 / 3, -2.0 / 3, 2.0 / 3}},
        {"zero", "0", "0", "0", false, {0.6, 0.0, -0.8}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Insert(ID_INSERT_FSR), nullptr);
        // This start direction is a unit vector that differs from the result of each accepted
        // case, so an OK that stored nothing would be noticed.
        Current<CProps_FSR>().SetFlowDirection(TPoint3D(0.6, 0.0, -0.8));
        auto* dialog = Open<CPropDlgFSR>();
        ASSERT_NE(dialog, nullptr);
        CWnd& panel = dialog->GetDirectionPanel();
        ASSERT_TRUE(CHeadlessHost::Type(panel, CDirectionVectorPanel::kXEdit, c.x));
        ASSERT_TRUE(CHeadlessHost::Type(panel, CDirectionVectorPanel::kYEdit, c.y));
        ASSERT_TRUE(CHeadlessHost::Type(panel, CDirectionVectorPanel::kZEdit, c.z));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(doc.GetEditDialog() == nullptr, c.accepted);
        if (!c.accepted)
        {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages().front(),
                      "Please specify a velocity direction of non-zero length.");
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        }
        else
        {
            EXPECT_TRUE(Messages().empty());
        }
        const TPoint3D& stored = Current<CProps_FSR>().GetFlowDirection();
        EXPECT_NEAR(stored.x, c.stored.x, 1e-12);
        EXPECT_NEAR(stored.y, c.stored.y, 1e-12);
        EXPECT_NEAR(stored.z, c.stored.z, 1e-12);
        m_host.ClearMessageBoxes();
    }
}

TEST_F(CEnclosureOpenFlowSourceTest, TheFlowSourcesRowsAndChecks)
{
    struct TCase
    {
        const char* name;
        bool transient;
        int flowMode;
        int turbulenceModel;
        bool sink;
        int id;
        const char* text;
        bool accepted;
    };
    // A mass flow of 0 is allowed and a negative one is not. The sink's temperature field is
    // disabled, yet the -1 typed there is still checked and refused. Turbulent flow with model 0
    // takes a level too, and model 1 refuses a level of 1.
    const TCase cases[] = {
        {"no mass flow", false, 1, 0, false, CPropDlgFSR::IDC_MASS_FLOW_RATE, "0", true},
        {"negative mass flow", false, 1, 0, false, CPropDlgFSR::IDC_MASS_FLOW_RATE, "-0.001",
         false},
        {"a sink still needs an ambient temperature >= 0", true, 0, 0, true,
         CPropDlgFSR::IDC_TEMPERATURE, "-1", false},
        {"turbulent without a model asks the level", false, 1, 0, false,
         CPropDlgFSR::IDC_TURBULENCE, "0.001", true},
        {"dimensionless level 1", false, 1, 1, false, CPropDlgFSR::IDC_TURBULENCE, "1", false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSwitches(true, false, false, c.transient);
        SetFlow(c.flowMode, c.turbulenceModel);
        ASSERT_NE(Insert(ID_INSERT_FSR), nullptr);
        auto* dialog = Open<CPropDlgFSR>();
        ASSERT_NE(dialog, nullptr);
        // The row depends on the flow mode and not on the model: mode 1 with model 0 enables it,
        // mode 0 does not.
        EXPECT_EQ(Enabled(*dialog, CPropDlgFSR::IDC_TURBULENCE), c.flowMode == 1);
        EXPECT_TRUE(Enabled(*dialog, CPropDlgFSR::IDC_TEMPERATURE));
        EXPECT_EQ(Enabled(*dialog, CPropDlgFSR::IDC_TEMPERATURE_TABLE), c.transient);
        // Typed before the sink is chosen, because that choice disables the temperature field.
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, c.id, c.text));
        if (c.sink)
        {
            ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgFSR::IDC_FLOW_KIND, 1));
            EXPECT_FALSE(Enabled(*dialog, CPropDlgFSR::IDC_TEMPERATURE));
            EXPECT_FALSE(Enabled(*dialog, CPropDlgFSR::IDC_TEMPERATURE_TABLE));
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(doc.GetEditDialog() == nullptr, c.accepted);
        EXPECT_EQ(Messages().empty(), c.accepted);
        if (!c.accepted)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        }
        else if (c.id == CPropDlgFSR::IDC_TURBULENCE)
        {
            // The literal belongs to the single accepted turbulence case; another accepted level
            // in the table would need its own expected value.
            EXPECT_DOUBLE_EQ(Current<CProps_FSR>().GetTurbulence(), 0.001);
        }
        m_host.ClearMessageBoxes();
    }
}

TEST_F(CEnclosureOpenFlowSourceTest, ASinkIsStoredAsSuch)
{
    ASSERT_NE(Insert(ID_INSERT_FSR), nullptr);
    auto* dialog = Open<CPropDlgFSR>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgFSR::IDC_FLOW_KIND, 1));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgFSR::IDC_MASS_FLOW_RATE, "0.02"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // Index 1 of the flow kind list is the sink. The rate keeps the positive 0.02 that was typed:
    // a sink is told by its kind, not by a negative rate.
    EXPECT_EQ(Current<CProps_FSR>().GetSink(), FLOW_SINK);
    EXPECT_DOUBLE_EQ(Current<CProps_FSR>().GetMassFlowRate(), 0.02);
}
