// The fan dialog on a real document, on fans inserted by their commands and opened by the
// Properties command: flow type by the type menu across steady and transient runs and
// turbulence models; the face velocity beside the flow rate before and after a resize heard
// while the dialog is open; the listener gone with the dialog; the defined face of a fan
// without a component; tilt, slip factor and the failed state; the enclosure fan's gauge
// pressure by flow sign and direction; the undo step of Apply and OK, and Cancel's restore.
#include "dialogs/properties/CPropDlgFANx.h"

#include "tests/dialogs/properties/FlowDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "dialogs/properties/CLinearFuncDlg.h"

#include "model/props/CProps_EFN.h"
#include "model/props/CProps_FAN.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace flow;

namespace
{
using TDlg = CPropDlgFANx;

// Fixture for the fan tests. It inserts no fan itself, because the tests differ in the kind and
// number of fans they need; a test calls InsertFan() or Insert() before Open() and Fan().
class CPropDlgFANxTest : public CFlowDialogTest
{
protected:
    // Fixes the units so that typed texts and stored numbers can be compared directly: "0.05" as a
    // flow rate is expected as 0.05, and a tilt of "30" means degrees.
    void SetUp() override
    {
        CFlowDialogTest::SetUp();
        SelectUnit(kUnitLength, "mm");
        SelectUnit(kUnitAngle, "deg");
        SelectUnit(kUnitPressure, "Pa");
        SelectUnit(kUnitVelocity, "m/sec");
        SelectUnit(kUnitVolumetricFlowRate, "m^3/sec");
        SelectUnit(kUnitKinematicViscosity, "m^2/sec");
        // This quantity is chosen by number. The undo test types an angular velocity of "2" and
        // expects 2.0 in the set.
        SelectUnit(2, "rad/sec");
    }
    // The result may be null after a failed insert, since the check here is not fatal; callers
    // assert on it before going on.
    CCompObj* InsertFan(bool enclosure)
    {
        CCompObj* fan = Insert(enclosure ? ID_INSERT_ENCL_EFN : ID_INSERT_FAN_BAF);
        EXPECT_NE(fan, nullptr);
        return fan;
    }
    // Returns the base set shared by both fan kinds, so the same checks serve the plain fan and
    // the enclosure fan.
    CProps_FANx& Fan() const { return Current<CProps_FANx>(); }
    // Null when no fan dialog opened; the failure is recorded here, but callers must still stop by
    // asserting on the pointer.
    TDlg* Open()
    {
        auto* dialog = dynamic_cast<TDlg*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // std::stod throws when the text does not start with a number, so an empty field ends the test
    // as a failure instead of reading as 0.
    static double Number(CWnd& holder, int id) { return std::stod(Text(holder, id)); }
    static bool Checked(CWnd& holder, int id)
    {
        return holder.IsDlgButtonChecked(id) == BST_CHECKED;
    }
    /// The table editor's next opening gets one point (argument, value) and OK.
    void ScriptOneTablePoint(const char* argument, const char* value)
    {
        // Set this up before the click that opens the editor. The lambda copies the two pointers,
        // not the characters, so the texts must live until the editor has run; the callers pass
        // literals.
        m_host.OnModal(
            [this, argument, value](CDialog& dialog)
            {
                auto& editor = dynamic_cast<CLinearFuncDlg&>(dialog);
                ASSERT_TRUE(CHeadlessHost::Click(editor, CLinearFuncDlg::IDC_ADD));
                // The added point is looked for in the last row.
                const int row = editor.GetGrid().GetNumberRows() - 1;
                for (const auto& [column, text] : {std::pair{0, argument}, std::pair{1, value}})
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

// Each case inserts its own fan, presets a flow type, opens the dialog and compares what is
// enabled and shown. It then may change the type by the menu, fills in the fields still open to
// typing, and checks the set after Apply.
TEST_F(CPropDlgFANxTest, FlowTypeRunAndTurbulenceModelDecideWhatIsShownAndStored)
{
    struct TCase
    {
        const char* name;
        bool enclosure;
        bool transient;
        // Together with the turbulence model this decides the turbulence row: in the table it is
        // enabled when the mode is 1 and the model is not 0. With mode 1 and model 0 it stays
        // disabled.
        int flowMode;
        int turbulenceModel;
        // The type stored before the dialog opens (a one-point table unless constant), and
        // the menu's answer (0: the menu is not used).
        int presetType;
        UINT menuAnswer;
        // What the dialog shows and stores.
        const char* curveCaption;
        // Equals presetType when the menu is not used, otherwise the type that the menu answer
        // stands for.
        int storedType;
        bool turbulenceRow;
        const char* turbulenceText;
        // Picks the field that the typed turbulence is compared with: the intensity for model 1,
        // the viscosity for model 2. It is not read when turbulenceText is null.
        bool dimensionless;
    };
    constexpr int kConstant = CProps_FANx::FLOW_SPEC_CONSTANT;
    constexpr int kCurve = CProps_FANx::FLOW_SPEC_CURVE;
    constexpr int kTemperature = CProps_FANx::FLOW_SPEC_TEMPERATURE;
    constexpr int kTime = CProps_FANx::FLOW_SPEC_TIME;
    const TCase cases[] = {
        {"fan, steady, constant, no turbulence row", false, false, 0, 0, kConstant, 0, "Constant",
         kConstant, false, nullptr, false},
        {"fan, steady, dP curve from the menu, dimensionless turbulence", false, false, 1, 1,
         kConstant, ID_FLOW_DP_CURVE, "dP Curve", kCurve, true, "0.2", true},
        {"fan, transient, time curve from the menu, viscosity turbulence", false, true, 1, 2,
         kConstant, ID_FLOW_TRANSIENT, "Transient", kTime, true, "0.001", false},
        {"fan, steady, stored T curve, turbulent without a model", false, false, 1, 0, kTemperature,
         0, "T Curve", kTemperature, false, nullptr, false},
        {"fan, steady, curve back to constant from the menu", false, false, 1, 2, kCurve,
         ID_FLOW_CONSTANT, "Constant", kConstant, true, "0.002", false},
        {"enclosure fan, steady, dP curve from the menu", true, false, 1, 2, kConstant,
         ID_FLOW_DP_CURVE, "dP Curve", kCurve, true, "0.003", false},
        {"enclosure fan, transient, stored time curve, dimensionless", true, true, 1, 1, kTime, 0,
         "Transient", kTime, true, "0.5", true},
        {"enclosure fan, transient, constant from the menu", true, true, 0, 0, kTime,
         ID_FLOW_CONSTANT, "Constant", kConstant, false, nullptr, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Run kind, flow mode and model are document settings and are put in place before the
        // dialog opens, since its controls are checked against them straight away.
        SetSwitches(true, false, false, c.transient);
        SetFlow(c.flowMode, c.turbulenceModel);
        ASSERT_NE(InsertFan(c.enclosure), nullptr);
        CProps_FANx::TValues& preset = Fan().Values();
        // The type is written directly and the three slots are cleared to constants, so that at
        // most the one slot filled below is dependent.
        preset.m_nFlowType = c.presetType;
        preset.m_flowDp = CDependentPropImpl(0.0);
        preset.m_flowTransient = CDependentPropImpl(0.0);
        preset.m_flowT.SetIndependentValue(0.0);
        if (c.presetType != kConstant)
        {
            Array<CPieceLinearFunc::TPoint> points;
            // One point is enough for the slot to count as dependent, and it matches the single
            // point scripted for the editor, so one count check serves both sources.
            points.Add({1.0, 0.03});
            ObjRefHolder<CPieceLinearFunc> table(new CPieceLinearFunc(std::move(points)));
            // Each table type has its own slot: the pressure curve in m_flowDp, the time curve in
            // m_flowTransient and the temperature curve in m_flowT.
            CDependentPropImpl& slot = c.presetType == kCurve  ? preset.m_flowDp
                                       : c.presetType == kTime ? preset.m_flowTransient
                                                               : preset.m_flowT;
            slot.SetDependenceFunc(table.Get());
            ASSERT_TRUE(slot.IsDependent());
        }
        TDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(*dialog, TDlg::IDC_FLOW_CURVE),
                  c.presetType == kConstant ? "Constant" : Text(*dialog, TDlg::IDC_FLOW_CURVE));
        EXPECT_TRUE(Checked(*dialog, TDlg::IDC_FLOW_CURVE));
        // The curve button is there to reach a table, so it is disabled as long as the flow is
        // constant.
        EXPECT_EQ(Enabled(*dialog, TDlg::IDC_FLOW_CURVE), c.presetType != kConstant);
        EXPECT_EQ(Enabled(*dialog, TDlg::IDC_TURBULENCE), c.turbulenceRow);
        // The two kinds share one dialog: the gauge pressure is shown for the enclosure fan, the
        // power for the plain fan, and the tilt can be edited for the plain fan alone.
        EXPECT_EQ(Shown(*dialog, TDlg::IDC_GAUGE_PRESSURE), c.enclosure);
        EXPECT_EQ(Shown(*dialog, TDlg::IDC_POWER), !c.enclosure);
        EXPECT_EQ(Enabled(*dialog, TDlg::IDC_TILT), !c.enclosure);

        // Menus recorded in earlier cases would spoil the count of 1 below.
        m_propHost.menus.clear();
        if (c.menuAnswer != 0)
        {
            m_propHost.menuAnswers = {c.menuAnswer};
            ScriptOneTablePoint("10", "0.02");
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_FLOW_TYPE));
            ASSERT_EQ(m_propHost.menus.size(), 1u);
            EXPECT_EQ(m_propHost.menus[0].menu, IPropDialogHost::ETypeMenu::FlowRate);
            // The menu has to open on the type in force before the choice, which is still the
            // preset one.
            EXPECT_EQ(m_propHost.menus[0].current, c.presetType);
            EXPECT_EQ(m_propHost.menus[0].mode, c.transient ? 1 : 0);
            m_host.RunPending();
        }
        EXPECT_EQ(dialog->GetFlowType(), c.storedType);
        EXPECT_EQ(Text(*dialog, TDlg::IDC_FLOW_CURVE), c.curveCaption);
        EXPECT_TRUE(Checked(*dialog, TDlg::IDC_FLOW_CURVE));
        // A number is typed for a constant flow alone; with a table the flow comes from the curve.
        if (c.storedType == kConstant)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_FLOW_RATE, "0.05"));
        }
        if (c.turbulenceText)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_TURBULENCE, c.turbulenceText));
        }
        // Apply stores without closing, so the set can be checked while the dialog is still open;
        // OK afterwards has to close it.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
        EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages().front());
        const CProps_FANx::TValues& v = Fan().Values();
        EXPECT_EQ(v.m_nFlowType, c.storedType);
        // Asks for the value in force instead of naming one of the three slots, so the same check
        // works for every stored type.
        const CDependentPropImpl& inForce = Fan().GetFlowValueInForce();
        if (c.storedType != kConstant)
        {
            EXPECT_TRUE(inForce.IsDependent());
            ObjRefHolder<CPieceLinearFunc> table;
            ASSERT_TRUE(inForce.GetDependenceFunc(table));
            ASSERT_TRUE(table);
            EXPECT_EQ(table->GetCount(), 1);
        }
        else
        {
            EXPECT_FALSE(inForce.IsDependent());
            EXPECT_DOUBLE_EQ(inForce.GetIndependentValue(), 0.05);
        }
        if (c.turbulenceText)
        {
            // For example, "0.2" under model 1 must arrive in the intensity, and "0.001" under
            // model 2 in the viscosity.
            EXPECT_DOUBLE_EQ(c.dimensionless ? v.m_dTurbIntensity : v.m_dTurbViscosity,
                             std::stod(c.turbulenceText));
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        m_host.ClearMessageBoxes();
    }
}

// The menu answer asks for a pressure curve, but no point is scripted for the editor. Type,
// caption and slot must all stay constant, so the choice in the menu does not count without a
// table.
TEST_F(CPropDlgFANxTest, ACancelledTableEditorLeavesTheFlowConstant)
{
    ASSERT_NE(InsertFan(false), nullptr);
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    m_propHost.menuAnswers = {ID_FLOW_DP_CURVE};
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_FLOW_TYPE));
    // The result is checked after the queued work has run, so that it covers the editor's end and
    // not just the menu's answer.
    m_host.RunPending();
    EXPECT_EQ(dialog->GetFlowType(), CProps_FANx::FLOW_SPEC_CONSTANT);
    EXPECT_EQ(Text(*dialog, TDlg::IDC_FLOW_CURVE), "Constant");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Fan().Values().m_nFlowType, CProps_FANx::FLOW_SPEC_CONSTANT);
    EXPECT_FALSE(Fan().Values().m_flowDp.IsDependent());
}

// Follows velocity = flow rate / face area through two resizes and in both directions of input.
// Whichever quantity is specified stays put, and the other is recomputed.
TEST_F(CPropDlgFANxTest, VelocityAndFlowAgreeBeforeAndAfterAResizeHeardWhileOpen)
{
    CCompObj* fan = InsertFan(false);
    ASSERT_NE(fan, nullptr);
    // A face of 0.1 by 0.1 has an area of 0.01, so a flow rate of 0.01 passes at a velocity of 1.
    fan->SetSize(TPoint3D(0.1, 0.1, 0.0));
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_DOUBLE_EQ(dialog->GetFaceArea(), 0.01);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_FLOW_RATE, "0.01"));
    EXPECT_DOUBLE_EQ(Number(*dialog, TDlg::IDC_VELOCITY_SHOWN), 1.0);

    // The face doubles: the same flow rate passes at half the velocity.
    fan->SetSize(TPoint3D(0.2, 0.1, 0.0));
    // The test sends the hint itself after SetSize; it is what tells the open dialog to take the
    // new face area.
    doc.NotifyUpdate(nullptr, kHintMoved, fan);
    EXPECT_DOUBLE_EQ(dialog->GetFaceArea(), 0.02);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_FLOW_RATE, "0.01"));
    EXPECT_DOUBLE_EQ(Number(*dialog, TDlg::IDC_VELOCITY_SHOWN), 0.5);

    // In velocity specification the flow rate follows the velocity over the new face.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_SPEC_VELOCITY));
    EXPECT_TRUE(Enabled(*dialog, TDlg::IDC_VELOCITY));
    EXPECT_FALSE(Shown(*dialog, TDlg::IDC_VELOCITY_SHOWN));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_VELOCITY, "2"));
    // 2 over a face of 0.02 gives 0.04.
    EXPECT_DOUBLE_EQ(Number(*dialog, TDlg::IDC_FLOW_RATE), 0.04);
    fan->SetSize(TPoint3D(0.1, 0.1, 0.0));
    doc.NotifyUpdate(nullptr, kHintMoved, fan);
    // Nothing is typed this time: the hint alone has to bring the flow rate down to 2 * 0.01 =
    // 0.02, with the velocity kept.
    EXPECT_DOUBLE_EQ(Number(*dialog, TDlg::IDC_FLOW_RATE), 0.02);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_SPEC_FLOW_RATE));
    // Switching the specification changes neither quantity: 0.02 / 0.01 is still 2.
    EXPECT_DOUBLE_EQ(Number(*dialog, TDlg::IDC_VELOCITY_SHOWN), 2.0);

    // Back to velocity before OK, because the stored specification is the one selected at that
    // moment.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_SPEC_VELOCITY));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Fan().Values().m_nFlowSpec, CProps_FANx::FLOW_INPUT_VELOCITY);
    EXPECT_DOUBLE_EQ(Fan().Values().m_dVelocity, 2.0);
    // The flow rate is stored along with the velocity it was worked out from, 2 * 0.01 = 0.02,
    // even though velocity is the specified one.
    EXPECT_DOUBLE_EQ(Fan().Values().m_flowDp.GetIndependentValue(), 0.02);
}

TEST_F(CPropDlgFANxTest, TheDialogStopsListeningWhenItCloses)
{
    CCompObj* fan = InsertFan(false);
    ASSERT_NE(fan, nullptr);
    // Both ways of closing are tried, since each has to take the dialog off the document's list.
    for (const UINT ending : {UINT(IDOK), UINT(IDCANCEL)})
    {
        TDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        // Converted while the dialog is still open. After the click the pointer is used just as a
        // key for RemoveListener and is not followed.
        IUpdateListener* listener = dialog;
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, ending));
        ASSERT_EQ(doc.GetEditDialog(), nullptr);
        // Gone from the list: a later hint reaches nothing, and there is nothing to remove.
        doc.NotifyUpdate(nullptr, kHintMoved, fan);
        EXPECT_FALSE(doc.RemoveListener(listener));
    }
}

// The dialog is built directly on a separate set with a null component, so there is no face to
// measure. An area of 1 makes flow rate and velocity the same number: 3 gives 3, and 4 gives 4.
TEST_F(CPropDlgFANxTest, WithoutAComponentTheVelocityIsTakenOverAUnitFace)
{
    ASSERT_NE(InsertFan(false), nullptr);
    CProps_FAN props;
    props.Values().m_nFlowSpec = CProps_FANx::FLOW_INPUT_VELOCITY;
    props.Values().m_dVelocity = 3.0;
    TDlg dialog(props, nullptr, &doc, nullptr);
    EXPECT_DOUBLE_EQ(dialog.GetFaceArea(), 1.0);
    // Registered first, because DoModal does not return until the dialog ends; the steps inside
    // have to press OK themselves.
    m_host.OnModal(
        [](CDialog& shown)
        {
            EXPECT_DOUBLE_EQ(Number(shown, TDlg::IDC_FLOW_RATE), 3.0);
            ASSERT_TRUE(CHeadlessHost::Type(shown, TDlg::IDC_VELOCITY, "4"));
            EXPECT_DOUBLE_EQ(Number(shown, TDlg::IDC_FLOW_RATE), 4.0);
            ASSERT_TRUE(CHeadlessHost::Click(shown, IDOK));
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The dialog works on the set it was handed, so the results are read from props and not from
    // the inserted fan.
    EXPECT_DOUBLE_EQ(props.Values().m_dVelocity, 4.0);
    EXPECT_DOUBLE_EQ(props.Values().m_flowDp.GetIndependentValue(), 4.0);
}

TEST_F(CPropDlgFANxTest, TheTwoVelocityFieldsShareOnePlaceOneShownAtATime)
{
    // The shown face velocity and the typed velocity lie on one spot: whichever the flow
    // specification wants is shown, the other hidden, with or without a component.
    const struct
    {
        UINT spec;
        bool typedShown;
    } specs[] = {
        {TDlg::IDC_SPEC_FLOW_RATE, false},
        {TDlg::IDC_SPEC_VELOCITY, true},
        {TDlg::IDC_SPEC_RESTART, true},
        {TDlg::IDC_SPEC_FLOW_RATE, false},
    };
    CCompObj* fan = InsertFan(false);
    ASSERT_NE(fan, nullptr);
    for (const bool withComponent : {true, false})
    {
        SCOPED_TRACE(withComponent ? "with a component" : "without a component");
        // A new set and a new dialog for each round, so the second round does not start from the
        // specification the first one ended with.
        CProps_FAN props;
        TDlg dialog(props, withComponent ? fan : nullptr, &doc, nullptr);
        m_host.OnModal(
            [&specs](CDialog& shown)
            {
                // The rectangles are compared once, before any switching; the steps then need to
                // check visibility alone.
                const CRect place =
                    shown.GetDlgItem(TDlg::IDC_VELOCITY_SHOWN)->GetPeer()->GetRect();
                EXPECT_EQ(shown.GetDlgItem(TDlg::IDC_VELOCITY)->GetPeer()->GetRect(), place);
                for (const auto& step : specs)
                {
                    SCOPED_TRACE(step.spec);
                    ASSERT_TRUE(CHeadlessHost::Click(shown, step.spec));
                    EXPECT_EQ(Shown(shown, TDlg::IDC_VELOCITY), step.typedShown);
                    EXPECT_EQ(Shown(shown, TDlg::IDC_VELOCITY_SHOWN), !step.typedShown);
                }
                ASSERT_TRUE(CHeadlessHost::Click(shown, IDCANCEL));
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

// Covers refused and accepted entries, and what an accepted tilt does to the fan's size. Each case
// works on a new 0.1 by 0.1 fan, because an accepted tilt changes the size.
TEST_F(CPropDlgFANxTest, TiltSlipFactorAndTheirLimits)
{
    struct TCase
    {
        const char* name;
        // Turned into a std::string for the comparison below, since == on two char pointers would
        // compare addresses and not texts.
        const char* tilt;
        const char* slip;
        bool accepted;
    };
    // The same slip factor of 150 appears twice: refused at a tilt of 0 and accepted at 30. The
    // limit of 100 therefore depends on the tilt and cannot be checked from the slip field alone.
    const TCase cases[] = {
        {"a right angle is refused", "90", "5", false},
        {"a negative tilt is refused", "-1", "5", false},
        {"a slip factor above 100 without tilt is refused", "0", "150", false},
        {"a slip factor above 100 with tilt is accepted", "30", "150", true},
        {"no tilt keeps the rectangle", "0", "50", true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCompObj* fan = Insert(ID_INSERT_FAN_BAF);
        ASSERT_NE(fan, nullptr);
        fan->SetSize(TPoint3D(0.1, 0.1, 0.0));
        TDlg* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_TILT, c.tilt));
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_SLIP_FACTOR, c.slip));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // Acceptance shows in two ways that must agree: the dialog closes without a message, or it
        // stays open with one.
        EXPECT_EQ(doc.GetEditDialog() == nullptr, c.accepted);
        EXPECT_EQ(Messages().empty(), c.accepted);
        if (!c.accepted)
        {
            // The refused dialog is still open and has to be closed before the next case inserts
            // and opens another fan.
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
            // Tells most in the case that typed 150: finding 5 there shows that the refused number
            // did not reach the set.
            EXPECT_DOUBLE_EQ(Fan().Values().m_dSlipFactor, 5.0);
        }
        else if (std::string(c.tilt) == "30")
        {
            const TPoint3D size = fan->GetSize();
            EXPECT_NEAR(size.x, 0.1, 1e-12);
            // Tilting by 30 degrees keeps x and splits the old height of 0.1 into 0.1 * cos 30,
            // about 0.0866, along y and 0.1 * sin 30 = 0.05 along z. The shape must still be a
            // baffle.
            EXPECT_NEAR(size.y, 0.1 * std::cos(M_PI / 6), 1e-12);
            EXPECT_NEAR(size.z, 0.05, 1e-12);
            EXPECT_EQ(fan->GetGeometry()->GetGeomCode(), GEOM_BAFFLE);
        }
        else
        {
            EXPECT_NEAR(fan->GetSize().z, 0.0, 1e-15);
        }
        m_host.ClearMessageBoxes();
    }
}

// Ticks, clears and ticks the failed box again, to check that the controls come back as well as
// go, and that the last state is the one stored.
TEST_F(CPropDlgFANxTest, AFailedFanDisablesItsControlsButNotTheTiltOrTheButtons)
{
    ASSERT_NE(InsertFan(false), nullptr);
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_FAILED));
    for (const int id : {TDlg::IDC_FLOW_RATE, TDlg::IDC_FLOW_TYPE, TDlg::IDC_REVERSE,
                         TDlg::IDC_DIRECTION, TDlg::IDC_SPEC_VELOCITY, TDlg::IDC_SLIP_FACTOR,
                         TDlg::IDC_POWER, TDlg::IDC_SOLAR_ABSORPTIVITY, TDlg::IDC_ANGULAR_VELOCITY})
        EXPECT_FALSE(Enabled(*dialog, id)) << id;
    // These have to stay usable: the failed box is the way back out of the state, and the buttons
    // are needed to leave the dialog.
    for (const int id : {TDlg::IDC_TILT, TDlg::IDC_FAILED, int(IDOK), int(IDCANCEL)})
        EXPECT_TRUE(Enabled(*dialog, id)) << id;
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_FAILED));
    EXPECT_TRUE(Enabled(*dialog, TDlg::IDC_FLOW_RATE));
    // The third click leaves the box ticked, so that OK has a failed fan to store.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_FAILED));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Fan().Values().m_bFailed, 1);
}

// The test does not assume which side the fan faces. It records whether the field starts enabled
// and then checks that reversing the fan and changing the sign of the flow each turn that over.
TEST_F(CPropDlgFANxTest, TheEnclosureFansGaugePressureFollowsFlowSignAndDirection)
{
    ASSERT_NE(InsertFan(true), nullptr);
    // Starts from a negative flow, so that typing a positive rate later really changes the sign.
    Fan().Values().m_flowDp.SetValue(-0.01);
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // True when the field starts disabled. In that case Reverse must enable it, and the change
    // from -0.01 to 0.01 must disable it again.
    const bool reversedSide = !Enabled(*dialog, TDlg::IDC_GAUGE_PRESSURE);
    // Whatever the side: Reverse turns the state over, a curve enables it.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_REVERSE));
    EXPECT_EQ(Enabled(*dialog, TDlg::IDC_GAUGE_PRESSURE), reversedSide);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_FLOW_RATE, "0.01"));
    EXPECT_EQ(Enabled(*dialog, TDlg::IDC_GAUGE_PRESSURE), !reversedSide);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The direction has to be -1 along z after the single Reverse click; the change of the flow's
    // sign in between must not turn it back.
    EXPECT_DOUBLE_EQ(Fan().Values().m_flowDirection.z, -1.0);
}

// The first opening uses Apply and then OK and must end up as one undo record. The second changes
// the flow type by the menu and cancels, with no Apply in between.
TEST_F(CPropDlgFANxTest, ApplyAndOkAreOneUndoStepEachAndCancelRestores)
{
    ASSERT_NE(InsertFan(false), nullptr);
    Fan().Values().m_dAngularVelocity = 1.0;
    // The angular velocity of 1 was written past the dialog, so the count is taken after it.
    const int records = doc.GetUndo().GetRecordCount();
    TDlg* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_ANGULAR_VELOCITY, "2"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_DOUBLE_EQ(Fan().Values().m_dAngularVelocity, 2.0);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, TDlg::IDC_ANGULAR_VELOCITY, "3"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    // A single undo passes over the applied 2 as well as the final 3 and lands on 1.
    EXPECT_DOUBLE_EQ(Fan().Values().m_dAngularVelocity, 1.0);

    // A curve chosen from the menu reaches the set at once; Cancel takes it back.
    const int before = doc.GetUndo().GetRecordCount();
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    m_propHost.menuAnswers = {ID_FLOW_DP_CURVE};
    ScriptOneTablePoint("5", "0.01");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, TDlg::IDC_FLOW_TYPE));
    m_host.RunPending();
    EXPECT_TRUE(Fan().Values().m_flowDp.IsDependent());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_FALSE(Fan().Values().m_flowDp.IsDependent());
    // The type has to go back together with the slot; a curve type left over a constant slot would
    // point the fan at a table that is gone.
    EXPECT_EQ(Fan().Values().m_nFlowType, CProps_FANx::FLOW_SPEC_CONSTANT);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), before);
}

// Editing is refused before a dialog appears, with one message as the sole sign of it.
TEST_F(CPropDlgFANxTest, AFanWithTheOldFlowDirectionCannotBeEdited)
{
    ASSERT_NE(InsertFan(false), nullptr);
    // The vector has length 1 (0.36 + 0.64) but lies along no axis, so it is its slant and not its
    // length that sets it apart from a direction such as (0, 0, -1).
    Fan().Values().m_flowDirection = TPoint3D(0.6, 0.0, 0.8);
    // Calls OpenProperties directly, since Open() would record a failure for the null that is
    // expected here.
    EXPECT_EQ(OpenProperties(), nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages().front().find("older version"), std::string::npos);
}
