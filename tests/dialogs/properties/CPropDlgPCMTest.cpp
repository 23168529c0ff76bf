// The PCM block's dialog on a real document, opened by the Properties command: each range
// check just inside and just outside its limit (only where the field is switched on),
// the melting range as a temperature difference, the point check of the material tables, what
// OK stores, the controls of a steady run, and the pick from the phase-change materials.
#include "dialogs/properties/CPropDlgPCM.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSurface.h"
#include "model/props/CProps_PCM.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"

#include "foundation/CPieceLinearFunc.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace thermal;

namespace
{
using TDlg = CPropDlgPCM;

// Tests the PCM block's dialog through one block that SetUp builds, makes current and switches to
// a constant conductivity. A test first sets the project switches, the temperature unit and the
// stored values it needs, because these decide which fields are enabled and checked, then calls
// Open(), edits, and confirms or cancels. Props() reads the block's own property set, so it shows
// what OK really stored. Nested editors and the material picker are answered by handlers installed
// before the click that brings them up.
class CPropDlgPCMTest : public CThermalDialogTest
{
protected:
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        ObjRefHolder<CCompObj> made = CreateComponent(PROPS_PCM, GEOM_BOX);
        ASSERT_TRUE(made);
        made->SetName("Pcm");
        made->SetSize(TPoint3D(0.1, 0.1, 0.1));
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        // The block is made current once here, so Open() needs no name. Open() shows the
        // properties of whatever is current.
        ASSERT_EQ(doc.SetCurrentObject(made.Get(), true, true, true), 1);
        // New blocks conduct by a temperature table; the tests type a constant.
        Props().GetConductivity().SetDependent(false);
    }
    CProps_PCM& Props() const
    {
        // Neither cast is checked, so this may be called only once SetUp has added the block under
        // the name Pcm.
        return *dynamic_cast<CProps_PCM*>(dynamic_cast<CCompObj*>(Interior("Pcm"))->GetProps());
    }
    CPropDlgPCM* Open()
    {
        auto* dialog = dynamic_cast<CPropDlgPCM*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};
} // namespace

TEST_F(CPropDlgPCMTest, EachLimitIsRefusedJustOutsideAndTakenJustInside)
{
    // One field, one value and the expected outcome. The limit counts only when a format is given,
    // since it is used to build the expected message.
    struct TCase
    {
        int id;
        const char* text; // typed, or with `stored` put in the set before opening
        bool stored;
        const char* format; // null: accepted
        double limit;
        bool surfaceOn = true; // radiation and sun on
    };
    // Melting range and latent heat may be 0, while the melting temperature must be above it.
    // Emissivity and solar absorptivity must lie strictly between 0 and 1, so 0.999 passes and 1
    // is refused.
    const TCase cases[] = {
        {TDlg::IDC_MELTING_RANGE, "-0.001", false, kGreaterOrEqual, 0},
        {TDlg::IDC_MELTING_RANGE, "0", false, nullptr, 0},
        {TDlg::IDC_MELTING, "0", false, kGreater, 0},
        {TDlg::IDC_MELTING, "0.001", false, nullptr, 0},
        {TDlg::IDC_LATENT_HEAT, "-0.001", false, kGreaterOrEqual, 0},
        {TDlg::IDC_LATENT_HEAT, "0", false, nullptr, 0},
        {TDlg::IDC_EMISSIVITY, "0", true, kGreater, 0},
        {TDlg::IDC_EMISSIVITY, "0.001", true, nullptr, 0},
        {TDlg::IDC_EMISSIVITY, "1", true, kLess, 1},
        {TDlg::IDC_EMISSIVITY, "0.999", true, nullptr, 0},
        {TDlg::IDC_SOLAR, "0", true, kGreater, 0},
        {TDlg::IDC_SOLAR, "1", true, kLess, 1},
        {TDlg::IDC_SOLAR, "0.999", true, nullptr, 0},
        // With radiation and sun off their fields are disabled: what they hold stops nothing.
        {TDlg::IDC_EMISSIVITY, "0", true, nullptr, 0, false},
        {TDlg::IDC_EMISSIVITY, "1", true, nullptr, 0, false},
        {TDlg::IDC_SOLAR, "0", true, nullptr, 0, false},
        {TDlg::IDC_SOLAR, "1", true, nullptr, 0, false},
    };
    // In kelvin the typed numbers and the limits in the messages need no conversion.
    SelectTemperatureUnit(0);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " = " + c.text +
                     (c.surfaceOn ? "" : ", radiation and sun off"));
        // The second and fifth switches carry radiation and sun. The fourth makes the run
        // transient, without which the melting fields would be disabled and their limits not
        // checked.
        SetSwitches(true, c.surfaceOn, false, true, c.surfaceOn);
        const double value = std::atof(c.text);
        // Only the field under test gets the edge value and the other one gets 0.5, which is
        // within its limits, so a refusal can come from one field alone.
        Props().SetEmissivity(c.stored && c.id == TDlg::IDC_EMISSIVITY ? value : 0.5);
        Props().SetSolarAbsorptivity(c.stored && c.id == TDlg::IDC_SOLAR ? value : 0.5);
        m_host.ClearMessageBoxes();
        CPropDlgPCM* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        // Stored rows type nothing: the value is already in the field at opening, and OK has to
        // check it although the user never touched it.
        if (!c.stored)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, c.id, c.text));
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (!c.format)
        {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            if (c.stored)
            {
                // With radiation off, a stored emissivity of 0 has to come through OK as 0,
                // neither corrected nor replaced by a default.
                EXPECT_EQ(c.id == TDlg::IDC_EMISSIVITY ? Props().GetEmissivity()
                                                       : Props().GetSolarAbsorptivity(),
                          value)
                    << "stored as it was";
            }
            continue;
        }
        // Comparing the whole list also proves that one message appeared and not several.
        EXPECT_EQ(Messages(), std::vector<std::string>{Expected(c.format, c.limit)});
        ASSERT_EQ(doc.GetEditDialog(), dialog) << "the dialog stays open";
        if (!c.stored)
        {
            // The focus has to be on the refused field, so the user can correct it at once. Only
            // rows that typed into a field check this.
            EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(c.id));
        }
        // The refused dialog is still open and has to be closed before the next row changes the
        // stored values and opens its own.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

TEST_F(CPropDlgPCMTest, TheMeltingRangeIsATemperatureDifference)
{
    struct TCase
    {
        int unit; // 0 K, 1 C, 2 F
        const char* typed;
        double stored;
        const char* shownFor2K;
    };
    // A difference is only scaled, with no offset: 5 degrees Fahrenheit are 5 / 1.8 = 2.78 K, and
    // 2 K are shown as 3.6. In Celsius 5 stays 5; converted as a temperature it would become
    // 278.15.
    const TCase cases[] = {
        {0, "5", 5.0, "2"},
        {1, "5", 5.0, "2"},
        {2, "5", 5.0 / 1.8, "3.6"},
    };
    SetSwitches(true, false, false, true);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.unit);
        SelectTemperatureUnit(c.unit);
        // Reset in every pass, because the previous OK has stored its own range and the shown text
        // is expected for 2 K.
        Props().SetMeltingRange(2.0);
        CPropDlgPCM* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(*dialog, TDlg::IDC_MELTING_RANGE), c.shownFor2K);
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_MELTING_RANGE, c.typed));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_TRUE(Messages().empty());
        EXPECT_NEAR(Props().GetMeltingRange(), c.stored, 1e-9);
    }
}

TEST_F(CPropDlgPCMTest, AcceptedValuesApplyAndASteadyRunOnlyDisablesTheTransientOnes)
{
    SelectTemperatureUnit(0);
    // The fourth switch is off, which makes this a steady run; radiation, sun and the advanced
    // model are on.
    SetSwitches(true, true, true, false);
    Props().SetEmissivityEnabled(false);
    CPropDlgPCM* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (const int id : {TDlg::IDC_DENSITY, TDlg::IDC_HEAT_CAPACITY, TDlg::IDC_INITIAL,
                         TDlg::IDC_MELTING, TDlg::IDC_MELTING_RANGE, TDlg::IDC_LATENT_HEAT})
        EXPECT_FALSE(Enabled(*dialog, id)) << id;
    EXPECT_TRUE(Enabled(*dialog, TDlg::IDC_CONDUCTIVITY));
    EXPECT_TRUE(Enabled(*dialog, TDlg::IDC_ENABLE_EMISSIVITY)) << "the advanced model";
    EXPECT_FALSE(Enabled(*dialog, TDlg::IDC_EMISSIVITY)) << "opted out";
    // The field follows its check box at once, before any Apply.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_ENABLE_EMISSIVITY));
    EXPECT_TRUE(Enabled(*dialog, TDlg::IDC_EMISSIVITY));

    // Drops the click on the check box, so the block is still opted out of emissivity afterwards.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

    // Disabled in a steady run, the melting values are not checked: a stored melting
    // temperature of 0 K, which the user cannot change there, does not stop OK and stays.
    Props().SetMeltingTemperature(0.0);
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(doc.GetEditDialog(), nullptr);
    EXPECT_EQ(Props().GetMeltingTemperature(), 0.0);
    m_host.ClearMessageBoxes();

    // A transient run: every value typed is stored.
    SetSwitches(true, true, true, true, true);
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The option is still off after the Cancel and OK above, so this click turns it on. It comes
    // before the typing because the emissivity field is disabled until then.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_ENABLE_EMISSIVITY));
    // The temperatures are in kelvin, the unit selected at the start. The 320 also replaces the
    // melting temperature of 0 left by the steady part, which a transient run would refuse.
    const std::pair<int, const char*> typed[] = {
        {TDlg::IDC_CONDUCTIVITY, "0.3"}, {TDlg::IDC_DENSITY, "800"},
        {TDlg::IDC_HEAT_CAPACITY, "2000"}, {TDlg::IDC_INITIAL, "300"},
        {TDlg::IDC_MAX, "400"},          {TDlg::IDC_MELTING, "320"},
        {TDlg::IDC_MELTING_RANGE, "3"},  {TDlg::IDC_LATENT_HEAT, "150000"},
        {TDlg::IDC_EMISSIVITY, "0.8"},   {TDlg::IDC_SOLAR, "0.4"},
    };
    for (const auto& [id, text] : typed)
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, id, text)) << id;
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(Props().GetConductivity().GetIndependentValue(), 0.3);
    EXPECT_EQ(Props().GetDensity().GetIndependentValue(), 800.0);
    EXPECT_EQ(Props().GetHeatCapacity().GetIndependentValue(), 2000.0);
    EXPECT_EQ(Props().GetInitialTemperature(), 300.0);
    EXPECT_EQ(Props().GetMaxTemperature(), 400.0);
    EXPECT_EQ(Props().GetMeltingTemperature(), 320.0);
    EXPECT_EQ(Props().GetMeltingRange(), 3.0);
    EXPECT_EQ(Props().GetLatentHeat(), 150000.0);
    EXPECT_TRUE(Props().IsEmissivityEnabled());
    EXPECT_EQ(Props().GetEmissivity(), 0.8);
    EXPECT_EQ(Props().GetSolarAbsorptivity(), 0.4);
    // The whole record is compared: one hint is expected by now, although OK has been clicked
    // twice in this test.
    EXPECT_EQ(m_propHost.broadcasts, std::vector<std::uint64_t>{kHintElementsStale});
}

TEST_F(CPropDlgPCMTest, ATablePointTheCheckRefusesKeepsTheTableEditorOpen)
{
    SetSwitches(true, false, false, true);
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0.0, 0.2});
    // The negative argument is the point to be refused; the first point, at 0, is just allowed.
    points.Add({-10.0, 0.3});
    ObjRefHolder<CPieceLinearFunc> table;
    table.Assign(new CPieceLinearFunc(std::move(points)));
    Props().GetConductivity().SetDependenceFunc(table.Get());
    // The table is attached but not in use, so the last check can show that a refused table does
    // not switch the conductivity over to it.
    Props().GetConductivity().SetDependent(false);
    CPropDlgPCM* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Stays -1 if the handler never runs or stops at its ASSERT, so the comparison with 1 fails in
    // those cases too.
    int stillOpen = -1;
    m_host.OnModal(
        [&](CDialog& editor)
        {
            ASSERT_TRUE(CHeadlessHost::Click(editor, IDOK));
            // Read inside the handler, directly after OK: a depth of 1 means the editor is still
            // up. After the outer click returns it would be too late to tell.
            stillOpen = m_host.GetModalDepth();
        });
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_CONDUCTIVITY_TABLE));
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Please specify table function argument >= 0."});
    // Nothing was accepted, so the button must not show the table as active.
    EXPECT_NE(dialog->IsDlgButtonChecked(TDlg::IDC_CONDUCTIVITY_TABLE), BST_CHECKED);
}

TEST_F(CPropDlgPCMTest, ThePickedPhaseChangeMaterialFillsTheValues)
{
    SetSwitches(true, true, false, true, true);
    // Leaves the density without a table, so the picked 850 has to arrive as a plain constant.
    Props().GetDensity().SetDependenceFunc(nullptr);
    // Plays the user's choice: it fills the objects the dialog passes in, sets surfaceChosen to
    // say that the surface counts too, and returns true for a completed pick. It returns a value,
    // so it uses EXPECT and an early return where ASSERT would not compile.
    m_propHost.picker = [](CMaterialObj& material, CMaterialObj* surface, bool& surfaceChosen)
    {
        auto* pcm = dynamic_cast<CMaterialPCM*>(&material);
        EXPECT_NE(pcm, nullptr) << "the phase-change materials are offered";
        if (!pcm)
            return false;
        // The numbers are conductivity, density, heat capacity, latent heat, melting temperature
        // and melting range, in that order, as the checks below show.
        pcm->Init("Wax", 0.25, 850.0, 2100.0, 190000.0, 330.0, 4.0);
        dynamic_cast<CMaterialSurface&>(*surface).Init("Finish", 0.55, 0.35);
        surfaceChosen = true;
        return true;
    };
    CPropDlgPCM* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(Props().GetConductivity().GetIndependentValue(), 0.25);
    // The picked conductivity must also leave the quantity constant, or the 0.25 would be stored
    // without being used.
    EXPECT_FALSE(Props().GetConductivity().IsDependent());
    EXPECT_EQ(Props().GetDensity().GetIndependentValue(), 850.0);
    EXPECT_EQ(Props().GetHeatCapacity().GetIndependentValue(), 2100.0);
    EXPECT_EQ(Props().GetLatentHeat(), 190000.0);
    EXPECT_EQ(Props().GetMeltingTemperature(), 330.0);
    EXPECT_EQ(Props().GetMeltingRange(), 4.0);
    EXPECT_EQ(Props().GetEmissivity(), 0.55);
    EXPECT_EQ(Props().GetSolarAbsorptivity(), 0.35);
}
