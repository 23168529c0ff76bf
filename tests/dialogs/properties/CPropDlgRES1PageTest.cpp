// The resistor model's dialog on a real document: which fields the run's settings enable, the
// checks that hold whatever they enable, the values OK stores, and the power type that reaches
// the resistor's heat source only with OK.
#include "dialogs/properties/CPropDlgRES1Page.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ComponentDialogTestSupport.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/props/PropsKindTable.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

using namespace thermal;

namespace
{
// Fixture for one resistor in a document built by the base class. Each test sets the run's
// switches first and opens the dialog after, since the dialog is expected to reflect the settings
// in force when it opens.
class CPropDlgRES1PageTest : public CComponentDialogTest
{
protected:
    void SetUp() override
    {
        CComponentDialogTest::SetUp();
        Add(PROPS_RES, "Resistor", TPoint3D(0.01, 0.01, 0.002));
        // With unit 0 a temperature typed in the dialog comes back from the model as the same
        // number, "300" as 300.0, so the tests compare without converting.
        SelectTemperatureUnit(0);
    }
    CProps_RES& Resistor() const { return Props<CProps_RES>("Resistor"); }
    CPropDlgRES1Page* OpenResistor() { return Open<CPropDlgRES1Page>(); }
    /// Types each field's text (a disabled field gets it as from the stored value), then OK;
    /// whether the dialog closed.
    bool TypeAndOk(CPropDlgRES1Page& dialog,
                   std::initializer_list<std::pair<int, const char*>> fields)
    {
        for (const auto& [id, text] : fields)
        {
            // Typing stands for the user and needs an enabled field. SetDlgItemText writes the
            // text whatever the field's state, which lets a disabled field's check be exercised as
            // well.
            if (Enabled(dialog, id))
                EXPECT_TRUE(CHeadlessHost::Type(dialog, id, text));
            else
                dialog.SetDlgItemText(id, text);
        }
        EXPECT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        // The click succeeds even when a check refuses the values, so only the document's edit
        // dialog tells whether OK went through: null means closed, otherwise the dialog is still
        // open and the caller has to cancel it.
        return doc.GetEditDialog() == nullptr;
    }
};
} // namespace

TEST_F(CPropDlgRES1PageTest, TheRunsSettingsEnableTheirFields)
{
    struct TCase
    {
        bool heatTransfer, radiation, transient, solar;
    };
    // The third row turns heat transfer off with everything else on, so every field below must be
    // disabled. The fourth has only a transient run: density, heat capacity and initial
    // temperature are enabled, emissivity and solar absorptivity are not.
    const TCase cases[] = {{true, false, false, false},
                           {true, true, true, true},
                           {false, true, true, true},
                           {true, false, true, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.heatTransfer << c.radiation << c.transient << c.solar);
        // The third argument is the advanced radiation switch, which plays no part in these
        // expectations and stays off.
        SetSwitches(c.heatTransfer, c.radiation, false, c.transient, c.solar);
        CPropDlgRES1Page* dialog = OpenResistor();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Resistor Model");
        EXPECT_EQ(Enabled(*dialog, CPropDlgRES1Page::IDC_SOLAR), c.heatTransfer && c.solar);
        EXPECT_EQ(Enabled(*dialog, CPropDlgRES1Page::IDC_EMISSIVITY),
                  c.heatTransfer && c.radiation);
        for (const int id : {IDC_DENSITY, CPropDlgRES1Page::IDC_HEAT_CAPACITY,
                             CPropDlgRES1Page::IDC_INITIAL})
            EXPECT_EQ(Enabled(*dialog, id), c.heatTransfer && c.transient) << id;
        EXPECT_EQ(Enabled(*dialog, IDC_POWER_TYPE), c.heatTransfer);
        // Each row needs a dialog opened after its own SetSwitches, so this one is closed before
        // the next round.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

TEST_F(CPropDlgRES1PageTest, ChecksHoldWhateverTheFieldsEnabled)
{
    // One text put in one field; the other fields keep what the resistor has stored, including
    // values accepted by earlier rows.
    struct TCase
    {
        const char* name;
        bool transient;
        int id;
        const char* text;
        const char* message; // null: accepted
    };
    const TCase cases[] = {
        {"resistance 0", false, CPropDlgRES1Page::IDC_R_CASE, "0", nullptr},
        {"negative case", false, CPropDlgRES1Page::IDC_R_CASE, "-0.1",
         "Please enter a number greater than or equal to 0."},
        {"negative board", false, CPropDlgRES1Page::IDC_R_BOARD, "-0.1",
         "Please enter a number greater than or equal to 0."},
        {"negative side", false, CPropDlgRES1Page::IDC_R_SIDE, "-0.1",
         "Please enter a number greater than or equal to 0."},
        {"emissivity 1 without radiation", false, CPropDlgRES1Page::IDC_EMISSIVITY, "1",
         "Please enter a number less than 1."},
        {"emissivity 0", false, CPropDlgRES1Page::IDC_EMISSIVITY, "0",
         "Please enter a number greater than 0."},
        {"steady density 0", false, IDC_DENSITY, "0", nullptr},
        {"transient density 0", true, IDC_DENSITY, "0", "Please enter a number greater than 0."},
        {"transient heat capacity 0", true, CPropDlgRES1Page::IDC_HEAT_CAPACITY, "0",
         "Please enter a number greater than 0."},
        {"negative maximum", false, CPropDlgRES1Page::IDC_MAX, "-1",
         "Please enter a number greater than or equal to 0."},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the messages of earlier refused rows would still be counted and the size
        // check below would fail.
        m_host.ClearMessageBoxes();
        // Radiation is off in every row, so the emissivity rows put their text in a disabled field
        // and still expect the check to run.
        SetSwitches(true, false, false, c.transient);
        CPropDlgRES1Page* dialog = OpenResistor();
        ASSERT_NE(dialog, nullptr);
        const bool closed = TypeAndOk(*dialog, {{c.id, c.text}});
        // A row without a message must close the dialog and a row with one must leave it open, so
        // both outcomes are tested by one comparison.
        EXPECT_EQ(closed, c.message == nullptr);
        if (c.message)
        {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0], c.message);
            // A refused OK leaves the dialog open; cancelling drops the bad text and lets the next
            // row open its own.
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        }
    }
    // What was accepted was stored, the steady density of 0 too.
    EXPECT_EQ(Resistor().GetResistanceJC(), 0.0);
    EXPECT_EQ(Resistor().GetDensity(), 0.0);
}

TEST_F(CPropDlgRES1PageTest, OkStoresEveryValue)
{
    // Heat transfer, radiation, the transient run and solar are all on, so the emissivity, solar,
    // density, heat capacity and initial temperature fields are enabled and go through real
    // typing.
    SetSwitches(true, true, false, true, true);
    CPropDlgRES1Page* dialog = OpenResistor();
    ASSERT_NE(dialog, nullptr);
    // Counted after the dialog has opened, so the difference below is what OK alone adds.
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(TypeAndOk(*dialog, {{CPropDlgRES1Page::IDC_R_BOARD, "3"},
                                    {CPropDlgRES1Page::IDC_R_CASE, "4"},
                                    {CPropDlgRES1Page::IDC_R_SIDE, "5"},
                                    {IDC_POWER, "1.5"},
                                    {CPropDlgRES1Page::IDC_EMISSIVITY, "0.7"},
                                    {CPropDlgRES1Page::IDC_SOLAR, "0.4"},
                                    {CPropDlgRES1Page::IDC_INITIAL, "300"},
                                    {CPropDlgRES1Page::IDC_MAX, "400"},
                                    {IDC_DENSITY, "1200"},
                                    {CPropDlgRES1Page::IDC_HEAT_CAPACITY, "900"}}));
    // Ten changed fields make a single undo record, so one undo takes the whole edit back.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    const CProps_RES& r = Resistor();
    // The three resistances get different numbers, 3, 4 and 5, so that a board, case or side value
    // stored in the wrong place shows up.
    EXPECT_EQ(r.GetResistanceJB(), 3.0);
    EXPECT_EQ(r.GetResistanceJC(), 4.0);
    EXPECT_EQ(r.GetResistanceJS(), 5.0);
    // The dialog has one power field, but the heat source holds a temperature power and a time
    // power; the constant 1.5 must reach both.
    EXPECT_EQ(r.GetHeatSource().GetTemperaturePower().GetIndependentValue(), 1.5);
    EXPECT_EQ(r.GetHeatSource().GetTimePower().GetIndependentValue(), 1.5);
    EXPECT_EQ(r.GetEmissivity(), 0.7);
    EXPECT_EQ(r.GetSolarAbsorptivity(), 0.4);
    EXPECT_EQ(r.GetInitialTemperature(), 300.0);
    EXPECT_EQ(r.GetMaxTemperature(), 400.0);
    EXPECT_EQ(r.GetDensity(), 1200.0);
    EXPECT_EQ(r.GetHeatCapacity(), 900.0);
}

TEST_F(CPropDlgRES1PageTest, CancelLeavesTheHeatSourceWhateverTheTypeChosen)
{
    for (const UINT type : {ID_POWER_TRANSIENT, ID_POWER_T_CURVE, ID_POWER_JOULE})
    {
        SCOPED_TRACE(type);
        CPropDlgRES1Page* dialog = OpenResistor();
        ASSERT_NE(dialog, nullptr);
        // The scripted menu answer has to be in place before the click, because the click itself
        // asks the host for the choice.
        m_propHost.menuAnswers = {type};
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_POWER_TYPE));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        // The resistor is the same one in all three rounds, so a type leaking through Cancel would
        // also spoil the rounds after it.
        EXPECT_EQ(Resistor().GetHeatSource().GetMode(), HEAT_SOURCE_CONSTANT);
    }
    // The counterpart to the loop: the same Joule choice followed by OK does change the mode,
    // which shows that the scripted answer reaches the dialog and that only Cancel held it back.
    CPropDlgRES1Page* dialog = OpenResistor();
    ASSERT_NE(dialog, nullptr);
    m_propHost.menuAnswers = {ID_POWER_JOULE};
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_POWER_TYPE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Resistor().GetHeatSource().GetMode(), HEAT_SOURCE_JOULE);
}
