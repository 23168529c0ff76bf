// The fluid region dialog: the density table made from a library liquid's expansion
// coefficient (against the formula, for coefficients of our own, 0 and the ones that would
// divide by zero or turn the density negative included), and the dialog on a real document:
// fluid types and their panels, checks of hidden panels, the run's switches and the values OK
// stores.
#include "dialogs/properties/CPropDlgRGN.h"

#include "tests/dialogs/properties/ComponentDialogTestSupport.h"

#include "foundation/CPieceLinearFunc.h"

#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/props/CProps_RGN.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
/// The table's points, or none for a constant.
std::vector<CPieceLinearFunc::TPoint> Points(const CDependentPropImpl& value)
{
    // The holder keeps the function referenced only until this method returns, so the points are
    // copied into a vector of their own instead of being handed out by reference.
    ObjRefHolder<CPieceLinearFunc> func;
    // A table that exists but is not in force counts as none, since IsDependent is asked first.
    if (!value.IsDependent() || !value.GetDependenceFunc(func) || !func)
        return {};
    const auto& points = func->GetPoints();
    return {points.begin(), points.end()};
}

TEST(CPropDlgRGNDensity, TwoPointTableFromTheExpansionCoefficient)
{
    struct TCase
    {
        double rho;
        std::optional<double> beta;
        bool table;
    };
    // The divisor is 1 + 80 * beta, 80 being 373.15 - 293.15. For 0.0002 it is 1.016 and 1000
    // falls to about 984.25; for -0.001 it is 0.92 and 998 rises to about 1084.8. At -0.0125 it is
    // 0 and at -0.02 it is -0.6, so neither gives a table. A coefficient of 0 still gives one,
    // with 1000 at both ends.
    const TCase cases[] = {
        {1000.0, 0.0002, true}, {1000.0, 0.0, true},     {850.0, 0.001, true},
        {998.0, -0.001, true},  {1000.0, -0.0125, false}, {1000.0, -0.02, false},
        {1000.0, std::nullopt, false},
    };
    for (const TCase& c : cases)
    {
        // The -999 only labels the row that has no coefficient; it never reaches the function
        // under test.
        SCOPED_TRACE(testing::Message() << c.rho << " " << c.beta.value_or(-999));
        // Starts from a density found in no row, so the constant checked below must have been
        // written by the call.
        CDependentPropImpl density(5.0);
        const double beta = c.beta.value_or(0.0);
        // A null pointer means the liquid has no coefficient, which differs from a pointer to 0:
        // the first leaves a constant, the second makes a flat table.
        CPropDlgRGN::SetDensityFromExpansion(density, c.rho, c.beta ? &beta : nullptr);
        // The constant is the library density in every row, with or without a table, so switching
        // the table off later still leaves a usable value.
        EXPECT_EQ(density.GetIndependentValue(), c.rho);
        EXPECT_EQ(density.IsDependent(), c.table);
        const auto points = Points(density);
        if (!c.table)
        {
            EXPECT_TRUE(points.empty());
            continue;
        }
        // Asserted rather than expected, because the lines below index both points.
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].argument, 293.15);
        EXPECT_EQ(points[0].value, c.rho);
        EXPECT_EQ(points[1].argument, 373.15);
        EXPECT_DOUBLE_EQ(points[1].value, c.rho / (1.0 + 80.0 * beta));
        EXPECT_TRUE(std::isfinite(points[1].value) && points[1].value > 0.0);
    }
}

class CPropDlgRGNTest : public CComponentDialogTest
{
protected:
    void SetUp() override
    {
        CComponentDialogTest::SetUp();
        // Unit 0 keeps typed and stored temperatures equal: the "320" typed in the Cancel test is
        // read back as 320.0.
        SelectTemperatureUnit(0);
        Add(PROPS_RGN, "Region", TPoint3D(0.1, 0.1, 0.1));
    }
    CProps_RGN& Region() const { return Props<CProps_RGN>("Region"); }
    CPropDlgRGN* OpenRegion() { return Open<CPropDlgRGN>(); }
};
} // namespace

TEST_F(CPropDlgRGNTest, TheFluidTypeShowsItsPanelAndMaterialButton)
{
    // Nothing is picked here: the test looks at whether the material button, 10506, is enabled and
    // never clicks it. The picker is set before the dialog opens.
    m_propHost.picker = [](CMaterialObj&, CMaterialObj*, bool&) { return false; };
    struct TCase
    {
        int radio;
        int type;
        bool liquid, gas, material;
    };
    // The stored numbers do not follow the order of the rows: liquid is 0, water 1 and gas 2.
    // Water has neither a panel nor a material to pick.
    const TCase cases[] = {{CPropDlgRGN::IDC_WATER, 1, false, false, false},
                           {CPropDlgRGN::IDC_GAS, 2, false, true, true},
                           {CPropDlgRGN::IDC_LIQUID, 0, true, false, true}};
    // One dialog serves all three clicks, so going from gas to liquid also tests that the gas
    // panel is hidden again.
    CPropDlgRGN* dialog = OpenRegion();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Fluid Region");
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, c.radio));
        EXPECT_EQ(dialog->GetFluidType(), c.type);
        // Reads the panel's own style bit. IsWindowVisible would also depend on the parent windows
        // being visible.
        EXPECT_EQ((dialog->GetLiquidPanel().GetStyle() & WS_VISIBLE) != 0, c.liquid);
        EXPECT_EQ((dialog->GetGasPanel().GetStyle() & WS_VISIBLE) != 0, c.gas);
        EXPECT_EQ(Enabled(*dialog, 10506), c.material);
    }
}

TEST_F(CPropDlgRGNTest, HiddenPanelsAreCheckedToo)
{
    struct TCase
    {
        const char* name;
        bool gasPanel;
        int id;
        const char* text;
        const char* message; // null: accepted
    };
    // The messages are compared to the letter: those for the gas fields end in a full stop and
    // those for the liquid fields do not. Exactly 100 percent humidity and a liquid conductivity
    // of 0 are still accepted.
    const TCase cases[] = {
        {"humidity 100", true, CPropPanelRGN_Gas::IDC_HUMIDITY, "100", nullptr},
        {"humidity 100.5", true, CPropPanelRGN_Gas::IDC_HUMIDITY, "100.5",
         "Please enter a number less than or equal to 100."},
        {"gas heat capacity 0", true, CPropPanelRGN_Gas::IDC_HEAT_CAPACITY, "0",
         "Please enter a number greater than 0."},
        {"collision diameter 0", true, CPropPanelRGN_Gas::IDC_COLLISION_DIAMETER, "0",
         "Please enter a number greater than 0."},
        {"liquid viscosity 0", false, CPropPanelRGN_Liquid::IDC_VISCOSITY, "0",
         "Please enter a number greater than 0"},
        {"liquid density 0", false, CPropPanelRGN_Liquid::IDC_DENSITY, "0",
         "Please enter a number greater than 0"},
        {"liquid conductivity 0", false, CPropPanelRGN_Liquid::IDC_CONDUCTIVITY, "0", nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        // Type 1 is water, which shows neither panel, so every row puts its text in a hidden one.
        // It is set again each round, before the dialog reads the region.
        Region().SetFluidType(1);
        // Constants: a table passes whatever the constant.
        (void)Region().GetDensity().SetDependent(false);
        (void)Region().GetDynamicViscosity().SetDependent(false);
        CPropDlgRGN* dialog = OpenRegion();
        ASSERT_NE(dialog, nullptr);
        // The two panels are of different classes; the casts give the conditional expression a
        // common type.
        CWnd& panel = c.gasPanel ? static_cast<CWnd&>(dialog->GetGasPanel())
                                 : static_cast<CWnd&>(dialog->GetLiquidPanel());
        panel.SetDlgItemText(c.id, c.text);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (!c.message)
        {
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            // OK has closed the dialog of an accepted row, so there is nothing left to cancel.
            continue;
        }
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], c.message);
        // A refusal has to bring the user to the field at fault, even though it lies in a panel
        // the chosen fluid type does not show.
        EXPECT_TRUE(IsFocusedDlgItem(panel.GetSafeHwnd(), c.id));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
    // The accepted rows went through to the region, and the refused rows between and after them
    // changed neither value.
    EXPECT_EQ(Region().GetRelativeHumidity(), 100.0);
    EXPECT_EQ(Region().GetConductivity(), 0.0);
}

TEST_F(CPropDlgRGNTest, ASteadyRunDisablesButChecksTheTransientFields)
{
    for (const bool transient : {false, true})
    {
        SCOPED_TRACE(transient);
        // Only the fourth switch, the transient run, differs between the two rounds.
        SetSwitches(true, false, false, transient);
        CPropDlgRGN* dialog = OpenRegion();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Enabled(*dialog, CPropDlgRGN::IDC_INITIAL), transient);
        EXPECT_EQ(Enabled(dialog->GetLiquidPanel(), CPropPanelRGN_Liquid::IDC_HEAT_CAPACITY),
                  transient);
        // Written directly, because in the steady round the field is disabled and could not be
        // typed in.
        dialog->SetDlgItemText(CPropDlgRGN::IDC_INITIAL, "0");
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // Still the same open dialog: an initial temperature of 0 is refused in both rounds,
        // whether or not the user could edit the field.
        EXPECT_EQ(doc.GetEditDialog(), dialog);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

TEST_F(CPropDlgRGNTest, LibraryLiquidsAndGasesFillThePanels)
{
    struct TCase
    {
        double beta; // below -1: none
        bool table;
    };
    // With 0.0002 the second point is 1000 / 1.016, about 984.25. At -0.0125 the divisor is 0 and
    // the density stays constant, and -2.0 stands for a liquid with no coefficient.
    const TCase cases[] = {{0.0002, true}, {0.0, true}, {-0.0125, false}, {-2.0, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.beta);
        m_propHost.picker = [&c](CMaterialObj& material, CMaterialObj*, bool&)
        {
            // The dialog passes in an empty material of the kind that suits the fluid type, a
            // liquid for type 0 and a gas for type 2, and the picker fills it in place.
            auto* liquid = dynamic_cast<CMaterialLiquid*>(&material);
            EXPECT_NE(liquid, nullptr);
            if (!liquid)
                return false;
            // In order: conductivity 0.15, density 1000, heat capacity 1900, viscosity 0.03 and
            // the expansion coefficient, as the checks after OK show.
            liquid->Init(CString("Oil"), 0.15, 1000.0, 1900.0, 0.03,
                         c.beta < -1.0 ? kMaterialValueNotSet : c.beta);
            return true;
        };
        Region().SetFluidType(0);
        CPropDlgRGN* dialog = OpenRegion();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, 10506));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        ASSERT_EQ(doc.GetEditDialog(), nullptr);
        CProps_RGN& region = Region();
        EXPECT_EQ(region.GetConductivity(), 0.15);
        EXPECT_EQ(region.GetHeatCapacity(), 1900.0);
        // The library gives a single viscosity, so a table left on the region must no longer be in
        // force after the pick.
        EXPECT_FALSE(region.GetDynamicViscosity().IsDependent());
        EXPECT_EQ(region.GetDynamicViscosity().GetIndependentValue(), 0.03);
        // The region is shared by the rounds, so the last two rows also show that a pick without a
        // usable coefficient takes the earlier round's table out of force.
        EXPECT_EQ(region.GetDensity().IsDependent(), c.table);
        EXPECT_EQ(region.GetDensity().GetIndependentValue(), 1000.0);
        const auto points = Points(region.GetDensity());
        if (c.table)
        {
            ASSERT_EQ(points.size(), 2u);
            EXPECT_DOUBLE_EQ(points[1].value, 1000.0 / (1.0 + 80.0 * c.beta));
        }
    }

    // Replaces the liquid picker, whose cast would fail on the gas that the dialog passes for
    // fluid type 2.
    m_propHost.picker = [](CMaterialObj& material, CMaterialObj*, bool&)
    {
        auto* gas = dynamic_cast<CMaterialGas*>(&material);
        EXPECT_NE(gas, nullptr);
        // In order: molecular mass, heat capacity, the monatomic flag, collision diameter and
        // characteristic energy. Each number is different, so two swapped fields would be noticed
        // below.
        if (gas)
            gas->Init(CString("Helium"), 4.0026, 5193.0, 1, 2.576, 10.2);
        return gas != nullptr;
    };
    Region().SetFluidType(2);
    CPropDlgRGN* dialog = OpenRegion();
    ASSERT_NE(dialog, nullptr);
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, 10506));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The pick changes five values, yet they arrive as one undo record when OK stores them.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    const CProps_RGN& region = Region();
    EXPECT_EQ(region.GetMolecularMass(), 4.0026);
    EXPECT_EQ(region.GetGasHeatCapacity(), 5193.0);
    EXPECT_EQ(region.GetMonatomic(), 1);
    EXPECT_EQ(region.GetCollisionDiameter(), 2.576);
    EXPECT_EQ(region.GetCharacteristicEnergy(), 10.2);
}

TEST_F(CPropDlgRGNTest, CancelAfterApplyGivesTheValuesBack)
{
    // Written straight to the region before the dialog opens; these are the values Cancel has to
    // bring back.
    Region().SetFluidType(0);
    Region().SetInitialTemperature(300.0);
    // The run must be transient, since the initial temperature field is disabled in a steady one
    // and could not be typed in.
    SetSwitches(true, false, false, true);
    CPropDlgRGN* dialog = OpenRegion();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgRGN::IDC_GAS));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgRGN::IDC_INITIAL, "320"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Apply has already written to the region while the dialog is still open, so Cancel has real
    // changes to take back and not just unsaved texts.
    EXPECT_EQ(Region().GetFluidType(), 2);
    EXPECT_EQ(Region().GetInitialTemperature(), 320.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Cancel goes back to the state from before the dialog opened, not to the last Apply: fluid
    // type 2 returns to 0 and 320 to 300.
    EXPECT_EQ(Region().GetFluidType(), 0);
    EXPECT_EQ(Region().GetInitialTemperature(), 300.0);
}
