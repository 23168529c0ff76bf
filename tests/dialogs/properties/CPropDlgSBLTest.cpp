// The solid block's dialog on a real document, opened by the Properties command: the panel and
// the enabled controls by thermal mode, power type, run and radiation settings, the values an
// Apply stores, undo and Cancel, the power type menu of a scripted host, the Joule values, the
// edit of several blocks with the power panel, the caption and the material pick.
#include "dialogs/properties/CPropDlgSBL.h"

#include "dialogs/properties/CLinearFuncDlg.h"
#include "dialogs/properties/CPropDlgJoule.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/IPropsDialogs.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/props/CProps_SBL.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace thermal;

namespace
{
using THT = CPropPanelHeatTransferSBL;

// Makes a table from argument and value pairs. Callers pass on Get() of the returned temporary,
// which is valid because the holder lives until the end of the calling statement.
ObjRefHolder<CPieceLinearFunc> Table(std::initializer_list<std::pair<double, double>> points)
{
    Array<CPieceLinearFunc::TPoint> list;
    for (const auto& [argument, value] : points)
        list.Add({argument, value});
    ObjRefHolder<CPieceLinearFunc> table;
    table.Assign(new CPieceLinearFunc(std::move(list)));
    return table;
}

// Fixture for the solid block named "Block". The properties are looked up again on each call, so a
// test reads what the block holds at that moment and not a copy from before the dialog.
class CPropDlgSBLTest : public CThermalDialogTest
{
protected:
    // Without a node the fixture's own block is meant. A node passed in must be a component whose
    // properties are CProps_SBL, because the result of the cast is dereferenced.
    CProps_SBL& Props(CNodeObj* node = nullptr) const
    {
        return *dynamic_cast<CProps_SBL*>(
            dynamic_cast<CCompObj*>(node ? node : Interior("Block"))->GetProps());
    }
    // Records a failure and returns null when the Properties command opens another dialog or none,
    // so callers assert on the result before using it.
    CPropDlgSBL* Open()
    {
        auto* dialog = dynamic_cast<CPropDlgSBL*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    /// Gives the block a power of the type, with a table on the slot of types 1 and 2.
    void GivePower(int type, double constant)
    {
        CProps_HSx& source = Props().GetHeatSource();
        // The constant is given for every type; for types 1 and 2 the table is added on top of it.
        source.SetPower(constant);
        source.SetMode(type);
        // Each type reads its own slot: type 1 the temperature power, type 2 the time power. The
        // time table has two points, which is what later counts of 2, or of 3 after a row is
        // added, refer to.
        if (type == HEAT_SOURCE_TEMPERATURE)
            source.GetTemperaturePower().SetDependenceFunc(Table({{0, 1}, {50, 3}}).Get());
        if (type == HEAT_SOURCE_TIME)
            source.GetTimePower().SetDependenceFunc(Table({{0, 5}, {10, 5}}).Get());
    }
};
} // namespace

TEST_F(CPropDlgSBLTest, ModePowerRunAndRadiationDecideThePanelTheControlsAndTheStore)
{
    // Each row gives the stored state and the run's switches, then what the dialog must show for
    // them, then what the block must hold after Apply.
    struct TCase
    {
        const char* name;
        int mode;
        int power;
        bool transient;
        bool radiation;
        bool advanced;
        int storedEnabled;
        // What the dialog shows.
        int panel; // 0 temperature, 1 heat transfer, 2 cold plate
        // Holds only with both radiation and the advanced model on: the user can opt a block out
        // of radiation only there.
        bool boxEnabled;
        // Ticked when the block's flag is set or when the advanced model is off. The second row
        // stores 0 and still shows a tick, because the simple model has no opting out.
        bool boxTicked;
        // Needs radiation on and the box ticked, so the opted-out third row has it disabled
        // although radiation is on.
        bool emissivityEnabled;
        // The power type picks one of three controls for the row: the edit for a constant (0), the
        // table box for types 1 and 2, the Joule button for 3.
        bool powerEdit;
        bool tableBox;
        bool jouleButton;
        // What Apply stores.
        const char* typedEmissivity;
        double emissivity;
        // Equals the stored flag in every row. In the second row the box shows a tick the user did
        // not set, and Apply must leave the 0 alone.
        int enabledAfter;
    };
    const TCase cases[] = {
        {"fixed temperature, no radiation", 0, 0, false, false, false, 1, 0, false, true, false,
         true, false, false, nullptr, 0.2, 1},
        {"conduction, constant power, simple radiation model", 1, 0, false, true, false, 0, 1,
         false, true, true, true, false, false, "0.7", 0.7, 0},
        {"conduction, T curve, transient run, opted out", 1, 1, true, true, true, 0, 1, true,
         false, false, false, true, false, nullptr, 0.2, 0},
        {"conduction, transient power, transient run, advanced", 1, 2, true, true, true, 1, 1,
         true, true, true, false, true, false, "0.4", 0.4, 1},
        {"transient power kept in a steady run", 1, 2, false, false, false, 1, 1, false, true,
         false, false, true, false, nullptr, 0.2, 1},
        {"Joule heating", 1, 3, false, false, false, 1, 1, false, true, false, false, false,
         true, nullptr, 0.2, 1},
        {"cold plate", 2, 0, false, false, false, 1, 2, false, true, false, true, false, false,
         nullptr, 0.2, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The solar switch is left out here; no column of the table depends on it.
        SetSwitches(true, c.radiation, c.advanced, c.transient);
        Props().SetType(c.mode);
        // Set again in each round, because the rows with a typed emissivity store 0.7 and 0.4 on
        // the same block.
        Props().SetEmissivity(0.2);
        Props().SetEmissivityEnabled(c.storedEnabled);
        GivePower(c.power, 7.0);
        CPropDlgSBL* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        THT& ht = dialog->GetHeatTransferPanel();
        CDlgPanelBase* panels[] = {&dialog->GetTemperaturePanel(), &ht,
                                   &dialog->GetColdPlatePanel()};
        // Checks all three panels, so two panels showing at once fails just as the wrong one does.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((panels[i]->GetStyle() & WS_VISIBLE) != 0, i == c.panel)
                << "panel " << i;
        // The list's entries are in the order of the mode numbers, so the selected index can be
        // compared with the mode directly.
        EXPECT_EQ(dialog->GetDlgItem(CPropDlgSBL::IDC_MODE)->SendMessage(CB_GETCURSEL, 0, 0),
                  c.mode);
        EXPECT_EQ(Enabled(*dialog, CPropDlgSBL::IDC_ENABLE_EMISSIVITY), c.boxEnabled);
        EXPECT_EQ(dialog->IsDlgButtonChecked(CPropDlgSBL::IDC_ENABLE_EMISSIVITY) == BST_CHECKED,
                  c.boxTicked);
        EXPECT_EQ(Enabled(*dialog, CPropDlgSBL::IDC_EMISSIVITY), c.emissivityEnabled);
        // The fixed temperature and cold plate rows expect the power edit as shown although its
        // panel is hidden, so this is about the control itself and not about what is on screen.
        EXPECT_EQ(Shown(ht, IDC_POWER), c.powerEdit);
        EXPECT_EQ(Shown(ht, IDC_POWER_TABLE), c.tableBox);
        EXPECT_EQ(Shown(ht, IDC_JOULE_EDIT), c.jouleButton);
        // In a steady run density, heat capacity and initial temperature are disabled.
        EXPECT_EQ(Enabled(ht, THT::IDC_INITIAL), c.transient);

        // Only rows with the emissivity field enabled have a text to type; in the others the 0.2
        // set above must survive Apply.
        if (c.typedEmissivity)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgSBL::IDC_EMISSIVITY,
                                            c.typedEmissivity));
        }
        // Apply stores without closing, so the block can be read while the dialog is still there.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
        EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages().front());
        EXPECT_EQ(Props().GetType(), c.mode);
        EXPECT_EQ(Props().GetHeatSource().GetMode(), c.power);
        if (c.power == HEAT_SOURCE_TIME)
        {
            // The two points of the time table are still there after Apply, in the steady run as
            // well as in the transient one.
            EXPECT_EQ(Props().GetHeatSource().GetTimePower().GetFunc()->GetCount(), 2);
        }
        EXPECT_DOUBLE_EQ(Props().GetEmissivity(), c.emissivity);
        EXPECT_EQ(Props().GetEmissivityEnabled(), c.enabledAfter);
        // A second store straight after Apply must pass the checks again and close the dialog.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        m_host.ClearMessageBoxes();
    }
}

TEST_F(CPropDlgSBLTest, ApplyAndOkStoreThePowerAsOneUndoStepAndCancelUndoesApply)
{
    GivePower(HEAT_SOURCE_CONSTANT, 1.0);
    // Counted before the dialog opens, so that everything the dialog records is covered by the
    // comparison below.
    const int records = doc.GetUndo().GetRecordCount();
    CPropDlgSBL* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    THT& ht = dialog->GetHeatTransferPanel();
    ASSERT_TRUE(CHeadlessHost::Type(ht, IDC_POWER, "12"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Props().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 12.0);
    // The time power carries the same constant.
    EXPECT_EQ(Props().GetHeatSource().GetTimePower().GetIndependentValue(), 12.0);
    // A further edit after Apply, so that OK has something new to store and the two stores could
    // wrongly become two undo steps.
    ASSERT_TRUE(CHeadlessHost::Type(ht, IDC_POWER, "15"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 15.0);
    // Apply and OK from one opening of the dialog share a single record.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    // Undo goes back to 1, the value before the dialog opened, and not to the 12 that Apply stored
    // in between.
    EXPECT_EQ(Props().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 1.0);

    // Cancel after Apply: the value comes back and no step is left.
    const int before = doc.GetUndo().GetRecordCount();
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetHeatTransferPanel(), IDC_POWER, "20"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Props().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 20.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(Props().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 1.0);
    // Apply stored 20 and Cancel took it back, so the user must not find an undo step for an edit
    // that left no trace.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), before);
}

TEST_F(CPropDlgSBLTest, ThePowerMenuSwitchesTypesAndJouleValuesRoundTrip)
{
    // The run is transient so that the menu offers the transient power type, which is chosen
    // further down.
    SetSwitches(true, false, false, true);
    GivePower(HEAT_SOURCE_CONSTANT, 3.0);
    CPropDlgSBL* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    THT& ht = dialog->GetHeatTransferPanel();

    // Joule heating: the Joule row in the power row's place; its values through "Edit...".
    m_propHost.menuAnswers = {ID_POWER_JOULE};
    ASSERT_TRUE(CHeadlessHost::Click(ht, IDC_POWER_TYPE));
    // Asserted, because the checks below read the first recorded menu.
    ASSERT_EQ(m_propHost.menus.size(), 1u);
    EXPECT_EQ(m_propHost.menus[0].menu, IPropDialogHost::ETypeMenu::Power);
    EXPECT_EQ(m_propHost.menus[0].current, HEAT_SOURCE_CONSTANT);
    EXPECT_EQ(m_propHost.menus[0].mode, 1) << "a transient run offers Transient";
    EXPECT_TRUE(Shown(ht, IDC_JOULE_EDIT));
    EXPECT_FALSE(Shown(ht, IDC_POWER));
    // This control doubles as the label naming the current type: "Joule" here, "Constant" further
    // down.
    EXPECT_EQ(Text(ht, IDC_JOULE_CHECK), "Joule");
    // The handler is registered before the click below, because the click opens the Joule dialog
    // and returns only when that dialog has closed.
    m_host.OnModal(
        [](CDialog& joule)
        {
            // A failed assertion in here leaves only the lambda; the test itself goes on after the
            // click that opened the dialog.
            ASSERT_NE(dynamic_cast<CPropDlgJoule*>(&joule), nullptr);
            EXPECT_EQ(joule.GetDlgItemText(CPropDlgJoule::IDC_LOW), CString("100"));
            ASSERT_TRUE(CHeadlessHost::Type(joule, CPropDlgJoule::IDC_CURRENT, "2.5"));
            // The index in the list is stored as it is: entry 2 is read back as current direction
            // 2 at the end.
            ASSERT_TRUE(CHeadlessHost::Select(joule, CPropDlgJoule::IDC_DIRECTION, 2));
            ASSERT_TRUE(CHeadlessHost::Type(joule, CPropDlgJoule::IDC_RESISTIVITY, "2e-08"));
            ASSERT_TRUE(CHeadlessHost::Click(joule, IDOK));
        });
    ASSERT_TRUE(CHeadlessHost::Click(ht, IDC_JOULE_EDIT));
    // Not yet on the block: the edit is the dialog's until Apply.
    EXPECT_EQ(Props().GetHeatSource().GetCurrent(), 0.0);

    // T Curve with the table editor cancelled stays a constant.
    m_propHost.menuAnswers = {ID_POWER_T_CURVE};
    // No handler is registered this time, so the table editor that the choice opens closes without
    // an OK.
    ASSERT_TRUE(CHeadlessHost::Click(ht, IDC_POWER_TYPE));
    // With no table accepted, the row returns to the plain edit instead of showing a table box
    // with nothing behind it.
    EXPECT_TRUE(Shown(ht, IDC_POWER));
    EXPECT_FALSE(Shown(ht, IDC_POWER_TABLE));
    EXPECT_EQ(Text(ht, IDC_JOULE_CHECK), "Constant");
    // A constant has no table to switch on or off, so the box only shows the name and cannot be
    // clicked.
    EXPECT_FALSE(Enabled(ht, IDC_JOULE_CHECK));

    // Transient over a table kept from before: the editor opens on it and OK takes it.
    ht.m_power.GetBinder().m_value.SetDependenceFunc(Table({{0, 1}, {50, 4}}).Get());
    // Puts the table out of force while keeping its points, the state in which a constant has an
    // old table behind it.
    ht.m_power.GetBinder().m_value.SetDependent(false);
    m_propHost.menuAnswers = {ID_POWER_TRANSIENT};
    // The editor already holds the kept points, so a plain OK is enough to accept them.
    m_host.OnModal([](CDialog& editor) { ASSERT_TRUE(CHeadlessHost::Click(editor, IDOK)); });
    ASSERT_TRUE(CHeadlessHost::Click(ht, IDC_POWER_TYPE));
    EXPECT_EQ(ht.IsDlgButtonChecked(IDC_POWER_TABLE), BST_CHECKED);
    EXPECT_EQ(Text(ht, IDC_POWER_TABLE), "Transient");
    // Stores the transient type on the block first, so that the later change to Joule has to clear
    // a table that is in force there.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Props().GetHeatSource().GetMode(), HEAT_SOURCE_TIME);
    EXPECT_TRUE(Props().GetHeatSource().GetTimePower().IsDependent());

    // Back to Joule: the values typed before come back on the block.
    m_propHost.menuAnswers = {ID_POWER_JOULE};
    // Only the type is chosen again and the Joule dialog stays closed, so the current, direction
    // and resistivity below can only come from the earlier edit, which the panel kept through two
    // other types.
    ASSERT_TRUE(CHeadlessHost::Click(ht, IDC_POWER_TYPE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_HSx& source = Props().GetHeatSource();
    EXPECT_EQ(source.GetMode(), HEAT_SOURCE_JOULE);
    EXPECT_EQ(source.GetCurrent(), 2.5);
    EXPECT_EQ(source.GetCurrentDirection(), 2);
    EXPECT_EQ(source.GetResistivity(), 2e-08);
    EXPECT_FALSE(source.GetTimePower().IsDependent()) << "left the table on the way";
}

// The power type stays the time type although the run is steady, and the edited table must be
// stored in the slot of that type.
TEST_F(CPropDlgSBLTest, ATransientPowerEditedInASteadyRunKeepsTheEdit)
{
    // The binder edits the time table; storing the other slot lost the edit.
    GivePower(HEAT_SOURCE_TIME, 5.0);
    CPropDlgSBL* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    THT& ht = dialog->GetHeatTransferPanel();
    // Adds a third row to the time table through the grid, as a user would, then accepts the
    // editor.
    m_host.OnModal(
        [this](CDialog& dialog)
        {
            auto& editor = dynamic_cast<CLinearFuncDlg&>(dialog);
            ASSERT_TRUE(CHeadlessHost::Click(editor, CLinearFuncDlg::IDC_ADD));
            // The added row is the last one, and rows count from 0.
            const int row = editor.GetGrid().GetNumberRows() - 1;
            // Column 0 takes the argument and column 1 the value, so the new point is 20 with a
            // power of 9.
            for (const auto& [column, text] : {std::pair{0, "20"}, std::pair{1, "9"}})
            {
                ASSERT_TRUE(editor.GetGrid().GotoCell(column, row));
                const CString typed(text);
                // Starts the cell edit with the text already in it; the Return key that follows
                // commits the cell before the next one is entered.
                editor.StartCellEdit(&typed);
                ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
            }
            ASSERT_TRUE(CHeadlessHost::Click(editor, IDOK));
        });
    // The table button has no id of its own in the resources used here: it is the power field's id
    // plus a fixed offset.
    ASSERT_TRUE(CHeadlessHost::Click(ht, IDC_POWER + CDependentPropEdit::kTableButtonIdOffset));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_HSx& source = Props().GetHeatSource();
    EXPECT_EQ(source.GetMode(), HEAT_SOURCE_TIME);
    ASSERT_NE(source.GetTimePower().GetFunc(), nullptr);
    // GivePower made two points and the editor added one. A count of 2 would mean the edit was
    // lost on the way to the block.
    EXPECT_EQ(source.GetTimePower().GetFunc()->GetCount(), 3);
}

TEST_F(CPropDlgSBLTest, AColdPlateBlockKeepsItsModeAndABadModeIsNeverStored)
{
    // A stored mode outside the three shows the conduction panel and OK stores that mode.
    Props().SetType(7);
    CPropDlgSBL* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The dialog falls back to the conduction panel for mode 7, so it always has a panel to show
    // for such a block.
    EXPECT_EQ(dialog->GetShownPanel(), &dialog->GetHeatTransferPanel());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // OK replaces the 7 with the mode on display, so opening the dialog and accepting it is enough
    // to bring the block back into range.
    EXPECT_EQ(Props().GetType(), SOLID_CONDUCTING);

    // The cold plate can be chosen, and its values reach the block.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Choosing the entry must switch the panel at once, without an Apply; the resistance typed
    // below goes into the panel just shown.
    ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgSBL::IDC_MODE, SOLID_COLD_PLATE));
    EXPECT_EQ(dialog->GetShownPanel(), &dialog->GetColdPlatePanel());
    CPropPanelColdPlate& plate = dialog->GetColdPlatePanel();
    ASSERT_TRUE(CHeadlessHost::Type(plate, CPropPanelColdPlate::IDC_RESISTANCE, "0.25"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props().GetType(), SOLID_COLD_PLATE);
    EXPECT_EQ(Props().GetCoolingResistance(), 0.25);
}

TEST_F(CPropDlgSBLTest, ThePowerPanelsDistributeStateGoesInAndComesBack)
{
    CCompObj* other = AddBox(doc.GetPackageRoot()->GetInterior(), "Other", TPoint3D(0.5, 0.5, 0.5),
                             TPoint3D(0.1, 0.1, 0.1));
    GivePower(HEAT_SOURCE_CONSTANT, 1.0);
    // The order matters: the first block of the group gives its values to the others after OK.
    doc.GetSelection().SetSelectedEditGroup({block, other});
    // The call further down runs the dialog modally, so everything the user would do in it has to
    // be scripted beforehand.
    m_host.OnModal(
        [](CDialog& dialog)
        {
            auto& sbl = dynamic_cast<CPropDlgSBL&>(dialog);
            THT& ht = sbl.GetHeatTransferPanel();
            // This variant of the panel has the distribute box and leaves out the maximum
            // temperature field, which is why looking that field up must give null.
            ASSERT_TRUE(ht.IsPowerVariant());
            EXPECT_EQ(ht.IsDlgButtonChecked(THT::IDC_DISTRIBUTE), BST_CHECKED);
            EXPECT_EQ(ht.GetDlgItem(THT::IDC_MAX), nullptr);
            ASSERT_TRUE(CHeadlessHost::Type(ht, IDC_POWER, "8"));
            // The box came up ticked from the 1 passed in, so a single click unticks it.
            ASSERT_TRUE(CHeadlessHost::Click(ht, THT::IDC_DISTRIBUTE));
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        });
    // Passed by reference: it sets the box when the dialog opens and receives the box's state when
    // it closes.
    int distribute = 1;
    // The result is true when the dialog ended with OK; the cancelled run at the end returns
    // false.
    EXPECT_TRUE(RunPropsDialogWithPowerPanel(Props(block), block, &doc, nullptr, distribute));
    EXPECT_EQ(distribute, 0);
    EXPECT_EQ(Props(block).GetHeatSource().GetTemperaturePower().GetIndependentValue(), 8.0);
    // The other selected block takes the first one's values.
    EXPECT_EQ(Props(other).GetHeatSource().GetTemperaturePower().GetIndependentValue(), 8.0);
    // Empties the edit group, so the runs below change the one block only.
    doc.GetSelection().SetSelectedEditGroup({});

    // Ticked on the way out; Cancel gives 0 back.
    m_host.OnModal(
        [](CDialog& dialog)
        {
            THT& ht = dynamic_cast<CPropDlgSBL&>(dialog).GetHeatTransferPanel();
            // The 0 left by the first run opens the box unticked, so this click ticks it and the
            // call hands back 1.
            ASSERT_TRUE(CHeadlessHost::Click(ht, THT::IDC_DISTRIBUTE));
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        });
    EXPECT_TRUE(RunPropsDialogWithPowerPanel(Props(block), block, &doc, nullptr, distribute));
    EXPECT_EQ(distribute, 1);
    // Goes in with the 1 from the run before and no script for the dialog, so a result of 0 cannot
    // be a value simply left untouched.
    EXPECT_FALSE(RunPropsDialogWithPowerPanel(Props(block), block, &doc, nullptr, distribute));
    EXPECT_EQ(distribute, 0);
}

TEST_F(CPropDlgSBLTest, TheCaptionNamesTheNearestSolidAndTheMaterialPickFillsTheValues)
{
    Props().SetType(SOLID_CONDUCTING);
    // A conductivity chosen so that no solid is recognised by it, which makes the caption end in
    // "Unknown".
    Props().SetConductivity(1234.5, 1234.5, 1234.5);
    CPropDlgSBL* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Solid Block - Unknown");
    EXPECT_FALSE(Enabled(*dialog, IDC_MATERIAL)) << "no picker";

    // A conductivity table names no material.
    THT& ht = dialog->GetHeatTransferPanel();
    // Set on the panel's own value, not on the block, so only the open dialog is affected and
    // Cancel drops it.
    ht.m_conductivity.m_value.SetDependenceFunc(Table({{0, 1}, {100, 2}}).Get());
    ht.CheckDlgButton(THT::IDC_K_TABLE, BST_CHECKED);
    // CheckDlgButton sends no click notification, so the dialog has not heard of the tick and the
    // caption has to be refreshed by hand.
    dialog->RefreshCaption();
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Solid Block");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));

    // With a picker: the solid's conductivities, density and heat capacity and the surface's
    // emissivity and absorptivity come in; the caption names the solid.
    m_propHost.picker = [](CMaterialObj& solid, CMaterialObj* surface, bool& surfaceChosen)
    {
        // The first five numbers are the three conductivities, the density and the heat capacity.
        // The conductivities differ, so an axis mixed up on the way to the block is noticed.
        dynamic_cast<CMaterialSolid&>(solid).Init("Pick", 5.0, 6.0, 7.0, 800.0, 900.0, 8);
        dynamic_cast<CMaterialSurface&>(*surface).Init("Finish", 0.55, 0.35);
        // Tells the dialog that a surface was chosen along with the solid, so that its emissivity
        // and absorptivity are to be taken too.
        surfaceChosen = true;
        return true;
    };
    // Radiation, the transient run and solar are on, so the emissivity, absorptivity, density and
    // heat capacity are all in use for the values the pick brings.
    SetSwitches(true, true, false, true, true);
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The dialog was opened anew after the picker was set; the first one, opened without it, had
    // this button disabled.
    ASSERT_TRUE(Enabled(*dialog, IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_SBL& props = Props();
    EXPECT_EQ(props.GetConductivity(0), 5.0);
    EXPECT_EQ(props.GetConductivity(1), 6.0);
    EXPECT_EQ(props.GetConductivity(2), 7.0);
    EXPECT_EQ(props.GetDensity().GetIndependentValue(), 800.0);
    EXPECT_EQ(props.GetHeatCapacity().GetIndependentValue(), 900.0);
    EXPECT_DOUBLE_EQ(props.GetEmissivity(), 0.55);
    EXPECT_DOUBLE_EQ(props.GetSolarAbsorptivity(), 0.35);
    // The emissivity changed: every listener hears of it once the edit ends.
    EXPECT_EQ(m_propHost.broadcasts, std::vector<std::uint64_t>{kHintElementsStale});
}

TEST_F(CPropDlgSBLTest, IsotropicCopiesKxAndUntickingLeavesTheTable)
{
    // Three different values make the block anisotropic, so the isotropic box must come up
    // unticked with ky open for editing.
    Props().SetConductivity(2.0, 3.0, 4.0);
    Props().GetConductivityTable().SetDependenceFunc(Table({{0, 1}, {100, 2}}).Get());
    // The table is there but not in force, as after a user has unticked it once.
    Props().GetConductivityTable().SetDependent(false);
    CPropDlgSBL* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    THT& ht = dialog->GetHeatTransferPanel();
    EXPECT_NE(ht.IsDlgButtonChecked(THT::IDC_ISOTROPIC), BST_CHECKED);
    EXPECT_TRUE(Enabled(ht, THT::IDC_KY));

    ASSERT_TRUE(CHeadlessHost::Click(ht, THT::IDC_ISOTROPIC));
    EXPECT_FALSE(Enabled(ht, THT::IDC_KY));
    // The 3 and 4 of the other axes are overwritten with kx as soon as the box is ticked, not only
    // when the values are stored.
    EXPECT_EQ(Text(ht, THT::IDC_KY), "2");
    EXPECT_EQ(Text(ht, THT::IDC_KZ), "2");
    m_host.OnModal([](CDialog& editor) { ASSERT_TRUE(CHeadlessHost::Click(editor, IDOK)); });
    // The table belongs to the isotropic case, so it is ticked only after the isotropic box; the
    // editor opens on the kept points and the scripted OK accepts them.
    ASSERT_TRUE(CHeadlessHost::Click(ht, THT::IDC_K_TABLE));
    EXPECT_EQ(ht.IsDlgButtonChecked(THT::IDC_K_TABLE), BST_CHECKED);
    EXPECT_FALSE(Enabled(ht, THT::IDC_KX)) << "the table stands in for kx";
    // Per axis again: the table is no longer in force, but it is kept.
    ASSERT_TRUE(CHeadlessHost::Click(ht, THT::IDC_ISOTROPIC));
    EXPECT_NE(ht.IsDlgButtonChecked(THT::IDC_K_TABLE), BST_CHECKED);
    // Only kz is typed again. ky keeps the 2 it got from kx, so the block ends with 2, 2 and 9 and
    // the old 3 does not return.
    ASSERT_TRUE(CHeadlessHost::Type(ht, THT::IDC_KZ, "9"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props().GetConductivity(0), 2.0);
    EXPECT_EQ(Props().GetConductivity(1), 2.0);
    EXPECT_EQ(Props().GetConductivity(2), 9.0);
    EXPECT_FALSE(Props().GetConductivityTable().IsDependent());
    // The points are still stored even though the table is not in force, so a later tick can bring
    // them back.
    ASSERT_NE(Props().GetConductivityTable().GetFunc(), nullptr);
    EXPECT_EQ(Props().GetConductivityTable().GetIndependentValue(), 2.0) << "the constant is kx";
}

// A changed emissivity or radiation switch makes the elements stale, and listeners are told
// through one broadcast; a change of solar absorptivity alone must not cause it.
TEST_F(CPropDlgSBLTest, OnlyAChangedEmissivityOrSwitchIsBroadcastWhenTheEditEnds)
{
    struct TCase
    {
        const char* name;
        int id;
        // Null means that the control is a box to be clicked and not a field to be typed in.
        const char* text;
        bool heard;
    };
    const TCase cases[] = {
        {"solar absorptivity only", CPropDlgSBL::IDC_SOLAR, "0.4", false},
        {"emissivity", CPropDlgSBL::IDC_EMISSIVITY, "0.6", true},
        {"the switch", CPropDlgSBL::IDC_ENABLE_EMISSIVITY, nullptr, true},
    };
    // Radiation and the advanced model must both be on, or the emissivity switch would be disabled
    // and the last row could not click it; solar is on for the first row.
    SetSwitches(true, true, true, false, true);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Brings the block back to 0.5 and switched on, so each row is a change from the same
        // start whatever the row before stored.
        Props().SetEmissivity(0.5);
        Props().SetEmissivityEnabled(1);
        // Leaves only the broadcasts of this row's dialog to be compared below.
        m_propHost.broadcasts.clear();
        CPropDlgSBL* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        if (c.text)
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, c.id, c.text));
        else
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, c.id));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // Compares the whole list, so a second broadcast of the same hint would fail as well.
        EXPECT_EQ(m_propHost.broadcasts, c.heard ? std::vector<std::uint64_t>{kHintElementsStale}
                                                 : std::vector<std::uint64_t>{});
    }
}

TEST_F(CPropDlgSBLTest, OnlyWhatTheUserSeesAndCanChangeIsChecked)
{
    // A negative conductivity in the conduction panel: checked only while that panel shows.
    const struct
    {
        const char* name;
        int mode;
        bool refused;
    } modes[] = {
        {"specified temperature: the conduction panel is hidden", SOLID_FIXED_TEMPERATURE, false},
        {"conjugate heat transfer: it shows", SOLID_CONDUCTING, true},
    };
    // A steady run without radiation, so the conductivity is the only value these two rows put in
    // question.
    SetSwitches(true, false, false, false);
    for (const auto& c : modes)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        Props().SetType(c.mode);
        // Written straight to the block, since the dialog itself would refuse a negative value. It
        // is set again in each round to start both from the same state.
        Props().SetConductivity(-1.0, 2.0, 2.0);
        CPropDlgSBL* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (!c.refused)
        {
            // The streamed message is evaluated only when the check fails, that is when there is a
            // first message to read.
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            // The value in the hidden panel passes through OK unchanged; it is neither refused nor
            // replaced.
            EXPECT_EQ(Props().GetConductivity(0), -1.0) << "kept as it was";
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{Expected(kGreaterOrEqual, 0)});
        ASSERT_EQ(doc.GetEditDialog(), dialog);
        // The refusal names no field, so the focus is what shows the user that kx is at fault.
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetHeatTransferPanel().GetDlgItem(THT::IDC_KX));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }

    // A text that is no number, in an emissivity the user then switches off, keeps the stored
    // emissivity; left switched on, it is refused.
    SetSwitches(true, true, true, false);
    // The advanced model set above is needed here, since only then can the user click the
    // emissivity switch.
    for (const bool switchOff : {true, false})
    {
        SCOPED_TRACE(switchOff ? "switched off" : "left on");
        m_host.ClearMessageBoxes();
        Props().SetType(SOLID_CONDUCTING);
        Props().SetConductivity(2.0, 2.0, 2.0);
        Props().SetEmissivity(0.5);
        Props().SetEmissivityEnabled(1);
        CPropDlgSBL* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgSBL::IDC_EMISSIVITY, "abc"));
        if (switchOff)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgSBL::IDC_ENABLE_EMISSIVITY));
            // The field has to be disabled before OK is clicked: that is what takes its "abc" out
            // of the checks.
            ASSERT_FALSE(Enabled(*dialog, CPropDlgSBL::IDC_EMISSIVITY));
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (switchOff)
        {
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            EXPECT_EQ(Props().GetEmissivityEnabled(), 0);
            // The text is not converted at all, so the block keeps 0.5 and gets it back in use if
            // the switch is turned on again.
            EXPECT_EQ(Props().GetEmissivity(), 0.5);
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter a number"});
        // Asserted, because the focus check and the Cancel below need the refused dialog to be
        // still open.
        ASSERT_EQ(doc.GetEditDialog(), dialog);
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(CPropDlgSBL::IDC_EMISSIVITY));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}
