// The enclosure wall patch's dialog on a real document, on a patch inserted by its command and
// opened by the Properties command: each thermal condition and each heat transfer coefficient
// type stored as typed or chosen from the type menu; heat flux and power side by side through
// the patch's area; the document's ambient temperature in place of the patch's own; a
// condition switch refused while the shown panel is wrong; the undo step of Apply and OK, and
// Cancel's restore.
#include "dialogs/properties/CPropDlgEWP.h"

#include "tests/dialogs/properties/FlowDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "dialogs/properties/CLinearFuncDlg.h"

#include "model/props/CProps_EWP.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <functional>

using namespace flow;

namespace
{
using TDlg = CPropDlgEWP;
using THt = CPropPanelHeatTransferEWP;

// Fixture for the patch tests. Every test starts with one freshly inserted patch of known area in
// the document, writes its starting values straight into the patch's set, and then drives the
// dialog through the headless host.
class CPropDlgEWPTest : public CFlowDialogTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the unit choice and the insert command below work on
        // what it sets up.
        CFlowDialogTest::SetUp();
        // The tests type and read plain numbers under this choice: "350" typed is expected back as
        // 350.0 in the set.
        SelectTemperatureUnit(0);
        CCompObj* patch = Insert(ID_INSERT_ENCL_EWP);
        // A fatal failure here keeps GoogleTest from running the test body, so the tests can use
        // Patch() without checking again that a patch exists.
        ASSERT_NE(patch, nullptr);
        // The face is 0.2 by 0.5, an area of 0.1. The flux and power cases below rest on it: 1000
        // of flux gives 1000 * 0.1 = 100 of power, so a change of size means new expected texts.
        patch->SetSize(TPoint3D(0.2, 0.5, 0.0));
    }
    // Looks the set up again on each call, so the tests read the values as they are after Apply,
    // OK, Cancel or undo instead of through a reference taken earlier.
    CProps_EWP& Patch() const { return Current<CProps_EWP>(); }
    // The check is not fatal because ASSERT macros need a function returning void; callers
    // therefore assert on the pointer themselves before using it.
    TDlg* Open()
    {
        auto* dialog = dynamic_cast<TDlg*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    /// The table editor's next opening gets one point and OK, or is cancelled.
    void ScriptTableEditor(bool ok)
    {
        // Must be called before the click that leads to the editor. The handler runs later, so ok
        // is captured by value; a reference to the parameter would dangle by then.
        m_host.OnModal(
            [this, ok](CDialog& dialog)
            {
                // The cast to a reference throws std::bad_cast if some other dialog opens, so the
                // script cannot go on against the wrong window.
                auto& editor = dynamic_cast<CLinearFuncDlg&>(dialog);
                if (!ok)
                {
                    ASSERT_TRUE(CHeadlessHost::Click(editor, IDCANCEL));
                    return;
                }
                ASSERT_TRUE(CHeadlessHost::Click(editor, CLinearFuncDlg::IDC_ADD));
                // Add is expected to put the new point in the last row, so its index is the row
                // count less one.
                const int row = editor.GetGrid().GetNumberRows() - 1;
                // Column 0 takes the argument and column 1 the value, giving the single point
                // (300, 12).
                for (const auto& [column, text] : {std::pair{0, "300"}, std::pair{1, "12"}})
                {
                    ASSERT_TRUE(editor.GetGrid().GotoCell(column, row));
                    const CString typed(text);
                    editor.StartCellEdit(&typed);
                    ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
                }
                ASSERT_TRUE(CHeadlessHost::Click(editor, IDOK));
            });
    }
};
} // namespace

// All cases go through one patch: reset the set, open, choose the condition, then type a value or
// answer the type menu, press OK and let the case's own check look at the stored values.
TEST_F(CPropDlgEWPTest, EachConditionAndCoefficientTypeIsStored)
{
    struct TCase
    {
        const char* name;
        // Passed to SetSwitches before the dialog opens; the type menu must then report mode 1 for
        // a transient run and 0 for a steady one.
        bool transient;
        // Serves both as the entry in the condition list and as the number of the panel that must
        // be showing.
        int index;
        // What is typed on the shown panel (id, text), or the coefficient's menu answer.
        int id;
        const char* text;
        // 0 means that the case does not use the menu; editorOk then has no effect.
        UINT menuAnswer;
        bool editorOk;
        // The other field of the shown panel and its expected text, when there is one.
        int buddyId;
        const char* buddyText;
        std::function<void(const CProps_EWP::TValues&)> check;
    };
    const TCase cases[] = {
        {"specified temperature", false, 0, CPropPanelTemperature::IDC_TEMPERATURE, "350", 0, false,
         -1, nullptr,
         [](const CProps_EWP::TValues& v)
         {
             EXPECT_EQ(v.m_nHeatMode, CProps_EWP::TYPE_FIXED_TEMPERATURE);
             EXPECT_DOUBLE_EQ(v.m_temperature.GetIndependentValue(), 350.0);
         }},
        {"specified heat flux shows its power", false, 1, 10400, "1000", 0, false, 10448, "100",
         [](const CProps_EWP::TValues& v)
         {
             // The buddy text was compared before OK: over the area of 0.1, a flux of 1000 has to
             // show a power of 100.
             EXPECT_EQ(v.m_nHeatMode, CProps_EWP::TYPE_HEAT_FLUX);
             EXPECT_DOUBLE_EQ(v.m_heatFlux.GetIndependentValue(), 1000.0);
         }},
        {"specified power shows its heat flux", false, 2, 10448, "100", 0, false, 10400, "1000",
         [](const CProps_EWP::TValues& v)
         {
             // The reverse of the case above: 100 of power over an area of 0.1 shows 1000 of flux,
             // while the power is what gets stored.
             EXPECT_EQ(v.m_nHeatMode, CProps_EWP::TYPE_HEAT_POWER);
             EXPECT_DOUBLE_EQ(v.m_power.GetIndependentValue(), 100.0);
         }},
        {"constant coefficient", false, 3, THt::IDC_HTC, "10", 0, false, -1, nullptr,
         [](const CProps_EWP::TValues& v)
         {
             EXPECT_EQ(v.m_nHeatMode, CProps_EWP::TYPE_HEAT_TRANSFER);
             EXPECT_EQ(v.m_bHtcTransient, 0);
             EXPECT_FALSE(v.m_htcTCurve.IsDependent());
             // A constant coefficient is expected in both slots, so the temperature slot and the
             // time slot agree on 10.
             EXPECT_DOUBLE_EQ(v.m_htcTCurve.GetIndependentValue(), 10.0);
             EXPECT_DOUBLE_EQ(v.m_htcTransient.GetIndependentValue(), 10.0);
         }},
        {"coefficient over temperature", false, 3, -1, nullptr, ID_HTC_T_CURVE, true, -1, nullptr,
         [](const CProps_EWP::TValues& v)
         {
             // The flag tells time from the rest; a constant and a temperature curve both leave it
             // 0 and differ by whether m_htcTCurve is dependent.
             EXPECT_EQ(v.m_bHtcTransient, 0);
             EXPECT_TRUE(v.m_htcTCurve.IsDependent());
         }},
        {"coefficient over time", true, 3, -1, nullptr, ID_HTC_TRANSIENT, true, -1, nullptr,
         [](const CProps_EWP::TValues& v)
         {
             EXPECT_EQ(v.m_bHtcTransient, 1);
             EXPECT_TRUE(v.m_htcTransient.IsDependent());
             EXPECT_FALSE(v.m_htcTCurve.IsDependent());
         }},
        {"a cancelled time table leaves a constant", true, 3, -1, nullptr, ID_HTC_TRANSIENT, false,
         -1, nullptr,
         [](const CProps_EWP::TValues& v)
         {
             // Choosing the time type in the menu is not enough: without an accepted table the
             // flag has to stay 0 and both slots constant.
             EXPECT_EQ(v.m_bHtcTransient, 0);
             EXPECT_FALSE(v.m_htcTCurve.IsDependent());
             EXPECT_FALSE(v.m_htcTransient.IsDependent());
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSwitches(true, false, false, c.transient);
        // The patch is shared by the cases, so defaults go in first; otherwise a table stored by
        // one case would still be there in the next.
        Patch().Values() = CProps_EWP::TValues();
        TDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Select(*dialog, TDlg::IDC_MODE, c.index));
        EXPECT_EQ(dialog->GetModeIndex(), c.index);
        // Exactly one of the four panels may have its visible style set, the one belonging to the
        // chosen condition.
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ((dialog->GetPanel(index).GetStyle() & WS_VISIBLE) != 0, index == c.index);
        CWnd& panel = dialog->GetPanel(c.index);
        if (c.text)
        {
            ASSERT_TRUE(CHeadlessHost::Type(panel, c.id, c.text));
        }
        if (c.buddyText)
        {
            // Read before OK, so the conversion has to happen while typing and not when the values
            // are stored.
            EXPECT_EQ(Text(panel, c.buddyId), c.buddyText);
        }
        if (c.menuAnswer)
        {
            // Emptied so that the size of 1 checked below counts this click's menu alone. The menu
            // answer and the editor script also have to be in place before the click.
            m_propHost.menus.clear();
            m_propHost.menuAnswers = {c.menuAnswer};
            ScriptTableEditor(c.editorOk);
            ASSERT_TRUE(CHeadlessHost::Click(panel, THt::IDC_HTC_TYPE));
            // Lets the work queued by the click run before anything is checked.
            m_host.RunPending();
            ASSERT_EQ(m_propHost.menus.size(), 1u);
            EXPECT_EQ(m_propHost.menus[0].menu,
                      IPropDialogHost::ETypeMenu::HeatTransferCoefficient);
            EXPECT_EQ(m_propHost.menus[0].mode, c.transient ? 1 : 0);
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages().front());
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        // Runs after the dialog has closed, so it sees what OK stored and not a state in between.
        c.check(Patch().Values());
        m_host.ClearMessageBoxes();
    }
}

// The patch starts with its own 280 against the document's 305, two different numbers, so the
// result shows which one was used.
TEST_F(CPropDlgEWPTest, TheDocumentsAmbientTemperatureReplacesThePatchsOwn)
{
    ASSERT_NE(doc.GetGlobalSettingsObject(), nullptr);
    doc.GetGlobalSettingsObject()->fTemperature = 305.0;
    Patch().Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_TRANSFER;
    Patch().Values().m_bGlobalAmbient = 0;
    Patch().Values().m_ambTemperature = CDependentPropImpl(280.0);
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    THt& panel = dialog->GetHeatTransferPanel();
    EXPECT_TRUE(Enabled(panel, THt::IDC_AMBIENT));
    ASSERT_TRUE(CHeadlessHost::Click(panel, THt::IDC_GLOBAL_AMBIENT));
    EXPECT_FALSE(Enabled(panel, THt::IDC_AMBIENT));
    EXPECT_EQ(Text(panel, THt::IDC_AMBIENT), "305");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Patch().Values().m_bGlobalAmbient, 1);
    // The set does not just get the flag: the document's 305 must also replace 280 in the patch's
    // own ambient value.
    EXPECT_DOUBLE_EQ(Patch().Values().m_ambTemperature.GetIndependentValue(), 305.0);
}

// The wrong entry is met twice, first by a change of condition and then by OK. Both must leave the
// dialog open on the temperature panel's condition.
TEST_F(CPropDlgEWPTest, AWrongValueKeepsTheConditionAndBlocksOk)
{
    Patch().Values().m_nHeatMode = CProps_EWP::TYPE_FIXED_TEMPERATURE;
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetTemperaturePanel(),
                                    CPropPanelTemperature::IDC_TEMPERATURE, "-5"));
    ASSERT_TRUE(CHeadlessHost::Select(*dialog, TDlg::IDC_MODE, 3));
    // The list was moved to entry 3, but the dialog has to stay at 0, because the panel being left
    // holds a value it refuses.
    EXPECT_EQ(dialog->GetModeIndex(), 0);
    EXPECT_EQ(Messages().size(), 1u);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_NE(doc.GetEditDialog(), nullptr);
    // Cancel needs no valid entry, so it closes the dialog that OK left open.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// Apply and OK within one opening of the dialog share a single undo record. The second half
// applies a value and then cancels, which must go back past the Apply.
TEST_F(CPropDlgEWPTest, ApplyAndOkAreOneUndoStepEachAndCancelRestores)
{
    Patch().Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_FLUX;
    Patch().Values().m_heatFlux = CDependentPropImpl(10.0);
    // The two coefficient slots get different numbers, so copying one over the other would show:
    // the time slot has to be 7 at the end, not 4.
    Patch().Values().m_htcTCurve = CDependentPropImpl(4.0);
    Patch().Values().m_htcTransient = CDependentPropImpl(7.0);
    // Taken after the direct writes above, so the later difference counts what the dialog adds.
    const int records = doc.GetUndo().GetRecordCount();
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetHeatFluxPanel(), 10400, "20"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_DOUBLE_EQ(Patch().Values().m_heatFlux.GetIndependentValue(), 20.0);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetHeatFluxPanel(), 10400, "30"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    // One undo goes from 30 straight to 10, the value before the dialog opened, and not to the
    // applied 20.
    EXPECT_DOUBLE_EQ(Patch().Values().m_heatFlux.GetIndependentValue(), 10.0);

    // Counted afresh, because the session and the undo above may have moved the count.
    const int before = doc.GetUndo().GetRecordCount();
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetHeatFluxPanel(), 10400, "40"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // The applied 40 is gone: Cancel returns to the values held when the dialog opened, not to
    // those of the last Apply.
    EXPECT_DOUBLE_EQ(Patch().Values().m_heatFlux.GetIndependentValue(), 10.0);
    EXPECT_DOUBLE_EQ(Patch().Values().m_htcTransient.GetIndependentValue(), 7.0);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), before);
}
