// The plate's dialog on a real document, opened by the Properties command or with its power
// panel: the panel and controls by thermal mode, variant and radiation settings and what Apply
// stores (a cold plate included), the tilt that reshapes the component with its notices, undo
// and Cancel, roughness by flow settings, both faces' emissivities in the emissivity notice,
// and the material pick.
#include "dialogs/properties/CPropDlgPLT.h"

#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/IPropsDialogs.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/props/CProps_PLT.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace thermal;

namespace
{
using TPanel = CPropPanelHeatTransferPLT;
// Turns the degrees of the tilt cases into the radians std::cos and std::sin take: 5 degrees is 5
// * kPi / 180, 30 degrees is kPi / 6.
constexpr double kPi = 3.14159265358979323846;

// Gives each test one flat plate that is already the current object, so Open() can go straight to
// the Properties command. The tests plant values through Props() and Plate(), drive the dialog,
// then read the same objects back.
class CPropDlgPLTTest : public CThermalDialogTest
{
protected:
    // The base set-up comes first because it provides the document used here. A fatal failure in
    // SetUp makes googletest skip the test body, so no test runs without its plate.
    void SetUp() override
    {
        CThermalDialogTest::SetUp();
        ObjRefHolder<CCompObj> made = CreateComponent(PROPS_PLT, GEOM_RECT);
        ASSERT_TRUE(made);
        made->SetName("Plate");
        // Thickness 0 in z makes the plate flat. The tilt later turns the y side, 0.2 long, into
        // the y-z plane and leaves the x side, 0.1 wide, as it is.
        made->SetSize(TPoint3D(0.1, 0.2, 0.0));
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        ASSERT_EQ(doc.SetCurrentObject(made.Get(), true, true, true), 1);
    }
    // Finds the plate by its name at each call instead of keeping a pointer, so a test must leave
    // the name "Plate" as it is.
    CCompObj& Plate() const { return *dynamic_cast<CCompObj*>(Interior("Plate")); }
    CProps_PLT& Props() const { return *dynamic_cast<CProps_PLT*>(Plate().GetProps()); }
    // Uses EXPECT because a function that returns a value cannot hold an ASSERT. The result is
    // null if another dialog came up, so callers follow with ASSERT_NE before they use it.
    CPropDlgPLT* Open()
    {
        auto* dialog = dynamic_cast<CPropDlgPLT*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Writes the flow settings straight into the document. The roughness test calls it before
    // Open(), so the dialog starts with the settings of its case.
    void SetFlow(int flowMode, int turbulenceModel)
    {
        doc.GetGlobalSettingsObject()->nFlowMode = flowMode;
        doc.GetGlobalSettingsObject()->nTurbModel = turbulenceModel;
    }
    // Compares whole values, not bits: a notice that combined the hint with other flags would not
    // be found. It searches everything recorded since the test last cleared recorder.hints.
    bool Hinted(std::uint64_t hint) const
    {
        return std::find(recorder.hints.begin(), recorder.hints.end(), hint) !=
               recorder.hints.end();
    }
    // The tolerance is for sizes that went through a square root, a sine and a cosine, where the
    // last digits may differ from the expected ones.
    static void ExpectSize(const TPoint3D& size, const TPoint3D& expected)
    {
        EXPECT_NEAR(size.x, expected.x, 1e-12);
        EXPECT_NEAR(size.y, expected.y, 1e-12);
        EXPECT_NEAR(size.z, expected.z, 1e-12);
    }
};
} // namespace

// Each row plants a mode and emissivity settings, opens the dialog by one of two routes, lets the
// same check look at it and press OK, then compares what was stored.
TEST_F(CPropDlgPLTTest, ModeVariantAndRadiationDecideThePanelTheControlsAndTheStore)
{
    struct TCase
    {
        const char* name;
        int mode;
        bool powerVariant;
        bool radiation;
        bool advanced;
        int storedEnabled;
        int panel; // 0 temperature, 1 heat transfer, 2 cold plate
        // True in the rows that have both radiation and the advanced model; with the simple model
        // there is nothing to opt out of.
        bool boxEnabled;
        // Follows radiation && (!advanced || storedEnabled). The second row has a stored flag of 0
        // but the simple model, so its fields are open; the third has the advanced model and 0, so
        // they are closed.
        bool emissivityEnabled;
        const char* typedMinus; // typed into the - face's emissivity, or null
        double minusAfter;
        // Equals storedEnabled in each row: OK must keep the flag even where the box is disabled
        // and the flag has no effect on the fields.
        int enabledAfter;
    };
    const TCase cases[] = {
        {"specified temperature, no radiation", 0, false, false, false, 1, 0, false, false,
         nullptr, 0.2, 1},
        {"conduction, simple radiation model", 1, false, true, false, 0, 1, false, true, "0.6",
         0.6, 0},
        {"conduction, advanced model, opted out", 1, false, true, true, 0, 1, true, false,
         nullptr, 0.2, 0},
        {"cold plate, advanced model", 2, false, true, true, 1, 2, true, true, "0.4", 0.4, 1},
        {"power panel, conduction", 1, true, false, false, 1, 1, false, false, nullptr, 0.2, 1},
        {"power panel, cold plate", 2, true, true, true, 1, 2, true, true, nullptr, 0.2, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSwitches(true, c.radiation, c.advanced, false);
        // The same plate serves all rows, so what a row may have stored is set again here. The
        // second row leaves 0.6 on the minus face, while the third expects to find 0.2.
        Props().SetType(c.mode);
        Props().SetEmissivityPlus(0.2);
        Props().SetEmissivityMinus(0.2);
        Props().SetEmissivityEnabled(c.storedEnabled);
        // Shared by both routes because the power dialog is modal and can be examined only from
        // inside its run. It returns void, as ASSERT needs; a failed ASSERT leaves the lambda, not
        // the test.
        const std::function<void(CPropDlgPLT&)> check = [&](CPropDlgPLT& dialog)
        {
            TPanel& ht = dialog.GetHeatTransferPanel();
            EXPECT_EQ(ht.IsPowerVariant(), c.powerVariant);
            // The control is not just hidden without the power variant: it does not exist, so
            // GetDlgItem gives null.
            EXPECT_EQ(ht.GetDlgItem(TPanel::IDC_DISTRIBUTE) != nullptr, c.powerVariant);
            // The order must match the numbers in TCase::panel, since the loop compares the index
            // with c.panel.
            CDlgPanelBase* panels[] = {&dialog.GetTemperaturePanel(), &ht,
                                       &dialog.GetColdPlatePanel()};
            // Reads each panel's own WS_VISIBLE bit, which does not depend on whether its parent
            // window is showing. Exactly one of the three may have it.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ((panels[i]->GetStyle() & WS_VISIBLE) != 0, i == c.panel)
                    << "panel " << i;
            EXPECT_EQ(dialog.GetDlgItem(CPropDlgPLT::IDC_MODE)->SendMessage(CB_GETCURSEL, 0, 0),
                      c.mode);
            EXPECT_EQ(Enabled(dialog, CPropDlgPLT::IDC_ENABLE_EMISSIVITY), c.boxEnabled);
            EXPECT_EQ(Enabled(dialog, CPropDlgPLT::IDC_EMISSIVITY_PLUS), c.emissivityEnabled);
            EXPECT_EQ(Enabled(dialog, CPropDlgPLT::IDC_EMISSIVITY_MINUS), c.emissivityEnabled);
            // Only the minus face is typed into; the plus face must still hold 0.2 afterwards,
            // which shows that the two fields are stored separately.
            if (c.typedMinus)
            {
                ASSERT_TRUE(
                    CHeadlessHost::Type(dialog, CPropDlgPLT::IDC_EMISSIVITY_MINUS, c.typedMinus));
            }
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        };
        if (c.powerVariant)
        {
            // The handler has to be in place before the call below, which does not return until
            // the modal dialog has ended. The reference cast throws if another dialog appears.
            m_host.OnModal([&](CDialog& dialog) { check(dynamic_cast<CPropDlgPLT&>(dialog)); });
            int distribute = 0;
            EXPECT_TRUE(RunPropsDialogWithPowerPanel(Props(), &Plate(), &doc, nullptr,
                                                     distribute));
        }
        else
        {
            CPropDlgPLT* dialog = Open();
            ASSERT_NE(dialog, nullptr);
            check(*dialog);
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
        }
        // The test asks for the first message only when there is one, because front() on an empty
        // list is undefined.
        EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages().front());
        // The mode is stored as it was chosen: a cold plate stays one.
        EXPECT_EQ(Props().GetType(), c.mode);
        EXPECT_DOUBLE_EQ(Props().GetEmissivityPlus(), 0.2);
        EXPECT_DOUBLE_EQ(Props().GetEmissivityMinus(), c.minusAfter);
        EXPECT_EQ(Props().GetEmissivityEnabled(), c.enabledAfter);
        m_host.ClearMessageBoxes();
    }
}

// No mode is chosen between opening and OK, so the stored 7 is replaced by the dialog itself,
// without help from the user.
TEST_F(CPropDlgPLTTest, AModeOutsideTheThreeIsNeverStored)
{
    // A damaged file's mode shows the conduction panel and OK stores that.
    Props().SetType(7);
    CPropDlgPLT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetShownPanel(), &dialog->GetHeatTransferPanel());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props().GetType(), SOLID_CONDUCTING);
}

// The tilt turns the plate about its x side: x and the length hypot(y, z) stay, and y and z become
// length * cos and length * sin of the angle. Angle 0 belongs to a rectangle, a tilt to a baffle.
TEST_F(CPropDlgPLTTest, TheTiltReshapesTheComponentAndSendsTheGeometryNotice)
{
    // The length of the tilted start, about 0.3606. At 30 degrees it gives y of about 0.3122 and z
    // of about 0.1803; laid flat, it becomes the whole of y.
    const double length = std::hypot(0.2, 0.3);
    const TPoint3D flat(0.1, 0.2, 0.0);
    const TPoint3D tilted(0.1, 0.2, 0.3); // about 56.3 degrees
    struct TCase
    {
        const char* name;
        int startShape;
        TPoint3D startSize;
        // Null leaves the angle field untouched, which differs from typing the displayed angle
        // again.
        const char* typed; // degrees
        bool refused;
        int shapeAfter;
        TPoint3D sizeAfter;
    };
    const double small = 5.0 * kPi / 180.0;
    const double thirty = kPi / 6.0;
    const TCase cases[] = {
        {"zero leaves a flat plate alone", GEOM_RECT, flat, "0", false, GEOM_RECT, flat},
        {"a small angle makes a baffle", GEOM_RECT, flat, "5", false, GEOM_BAFFLE,
         {0.1, 0.2 * std::cos(small), 0.2 * std::sin(small)}},
        {"thirty degrees keeps the width across", GEOM_BAFFLE, tilted, "30", false, GEOM_BAFFLE,
         {0.1, length * std::cos(thirty), length * std::sin(thirty)}},
        {"a right angle is refused", GEOM_RECT, flat, "90", true, GEOM_RECT, flat},
        {"the same angle again changes nothing", GEOM_BAFFLE, tilted,
         nullptr, false, GEOM_BAFFLE, tilted},
        {"back to zero lays the plate flat", GEOM_BAFFLE, tilted, "0", false, GEOM_RECT,
         {0.1, length, 0.0}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row sets its own starting shape and size, so rows do not depend on each other. The
        // hints are cleared after that, so Hinted() sees only what comes from the dialog.
        Plate().SetGeometry(CreateCompGeom(c.startShape));
        Plate().SetSize(c.startSize);
        recorder.hints.clear();
        CPropDlgPLT* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        // The untouched angle must keep the exact size. The angle of the tilted plate is
        // 56.3099... degrees; working y out again from a rounded 56.3 would give about 0.20005
        // instead of 0.2, far outside the tolerance.
        if (c.typed)
        {
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgPLT::IDC_ANGLE, c.typed));
        }
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // A refused angle leaves the dialog open with the focus on its field. Cancel then closes
        // it, so the checks after this block hold for both outcomes.
        if (c.refused)
        {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_NE(Messages().front().find("less than 90"), std::string::npos)
                << Messages().front();
            EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(CPropDlgPLT::IDC_ANGLE));
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
            m_host.ClearMessageBoxes();
        }
        else
        {
            EXPECT_TRUE(Messages().empty());
        }
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        EXPECT_EQ(Plate().GetGeometry()->GetGeomCode(), c.shapeAfter);
        ExpectSize(Plate().GetSize(), c.sizeAfter);
        // Comparing y is enough where the shape stays the same: with a fixed length, z cannot
        // change without y. From 56.3 to 30 degrees the baffle stays a baffle, but y grows from
        // 0.2 to about 0.312.
        const bool reshaped = c.shapeAfter != c.startShape ||
                              std::abs(c.sizeAfter.y - c.startSize.y) > 1e-12;
        // Checks both directions: a reshaped plate sends the notice, and an unchanged or refused
        // one must not.
        EXPECT_EQ(Hinted(kHintMoved), reshaped);
    }
}

// Apply already writes to the document while the dialog stays open, so the undo record has to span
// the whole time from opening to OK or Cancel.
TEST_F(CPropDlgPLTTest, ApplyAndOkAreOneUndoStepAndCancelRestoresTheShape)
{
    const int records = doc.GetUndo().GetRecordCount();
    CPropDlgPLT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgPLT::IDC_ANGLE, "30"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Plate().GetGeometry()->GetGeomCode(), GEOM_BAFFLE);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetHeatTransferPanel(), IDC_POWER, "4"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 4.0);
    // The tilt came with Apply and the power with OK, yet only one record is added. The single
    // undo below therefore has to take back both.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Plate().GetGeometry()->GetGeomCode(), GEOM_RECT);
    ExpectSize(Plate().GetSize(), {0.1, 0.2, 0.0});
    EXPECT_NE(Props().GetHeatSource().GetTemperaturePower().GetIndependentValue(), 4.0);

    // Cancel after Apply: the flat rectangle and its size come back, no step is left.
    const int before = doc.GetUndo().GetRecordCount();
    // The record count was taken again after the undo, so the comparison at the end does not
    // depend on how undo changes the count.
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgPLT::IDC_ANGLE, "45"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Plate().GetGeometry()->GetGeomCode(), GEOM_BAFFLE);
    // Cancel returns to the state at opening, not to the one at the last Apply: the 45 degree
    // baffle, with y and z of about 0.1414, must be gone.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(Plate().GetGeometry()->GetGeomCode(), GEOM_RECT);
    ExpectSize(Plate().GetSize(), {0.1, 0.2, 0.0});
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), before);
}

TEST_F(CPropDlgPLTTest, WithoutAComponentTheAngleIsNotEdited)
{
    m_host.OnModal(
        [](CDialog& dialog)
        {
            EXPECT_FALSE(Enabled(dialog, CPropDlgPLT::IDC_ANGLE));
            EXPECT_EQ(Text(dialog, CPropDlgPLT::IDC_ANGLE), "0");
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        });
    // The properties belong to the fixture's plate, but the dialog gets no component. OK must
    // still work, and the plate must keep its rectangle.
    CPropDlgPLT dialog(Props(), nullptr, &doc, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Plate().GetGeometry()->GetGeomCode(), GEOM_RECT);
    // Tests the bit with a mask because the dialog's hints may be combined in one value; other
    // hints are allowed here.
    EXPECT_EQ(dialog.GetObjectEditHints() & kHintMoved, 0u);
}

TEST_F(CPropDlgPLTTest, RoughnessIsCheckedOnlyWhereTheFlowUsesIt)
{
    struct TCase
    {
        const char* name;
        int flowMode;
        int turbulenceModel;
        bool inUse;
    };
    const TCase cases[] = {
        {"laminar", 0, 0, false},
        {"turbulent, wall-roughness model", 1, 1, true},
        {"turbulent, model 2 ignores roughness", 1, 2, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetFlow(c.flowMode, c.turbulenceModel);
        // A value no field would take (an old file): checked only where roughness counts.
        Props().SetRoughnessMinus(-0.002);
        CPropDlgPLT* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Enabled(*dialog, CPropDlgPLT::IDC_ROUGHNESS_PLUS), c.inUse);
        EXPECT_EQ(Enabled(*dialog, CPropDlgPLT::IDC_ROUGHNESS_MINUS), c.inUse);
        EXPECT_EQ(Text(*dialog, CPropDlgPLT::IDC_ROUGHNESS_MINUS), "-2") << "shown in mm";
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // Where roughness counts, the first OK is refused and the dialog stays open. The typed 0.5
        // is in mm and is stored as 0.0005 m; the planted -0.002 m was shown as -2 by the same
        // conversion.
        if (c.inUse)
        {
            EXPECT_EQ(Messages().size(), 1u);
            EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(CPropDlgPLT::IDC_ROUGHNESS_MINUS));
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, CPropDlgPLT::IDC_ROUGHNESS_MINUS, "0.5"));
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
            EXPECT_DOUBLE_EQ(Props().GetRoughnessMinus(), 0.0005);
        }
        else
        {
            // With roughness out of use, OK accepts the planted value and stores it unchanged; it
            // is neither refused nor replaced.
            EXPECT_TRUE(Messages().empty());
            EXPECT_DOUBLE_EQ(Props().GetRoughnessMinus(), -0.002);
        }
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        m_host.ClearMessageBoxes();
    }
}

// The first pass raises the plus face from 0.3 to 0.5 and leaves it there, so in the second pass
// only the minus face differs. Each face alone must cause the notice.
TEST_F(CPropDlgPLTTest, EitherFaceChangingItsEmissivityTellsTheListeners)
{
    SetSwitches(true, true, false, false);
    Props().SetEmissivityPlus(0.3);
    Props().SetEmissivityMinus(0.3);
    for (const int id : {CPropDlgPLT::IDC_EMISSIVITY_PLUS, CPropDlgPLT::IDC_EMISSIVITY_MINUS})
    {
        SCOPED_TRACE(id);
        m_propHost.broadcasts.clear();
        CPropDlgPLT* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, id, "0.5"));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        // Compares the whole list, so a second notice or another hint beside it fails the test
        // too.
        EXPECT_EQ(m_propHost.broadcasts, std::vector<std::uint64_t>{kHintElementsStale});
    }
    // Nothing changed: no notice.
    m_propHost.broadcasts.clear();
    // Both faces hold 0.5 by now, and OK is pressed without typing.
    CPropDlgPLT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(m_propHost.broadcasts.empty());
}

TEST_F(CPropDlgPLTTest, TheMaterialPickFillsConductivitiesAndBothFaces)
{
    SetSwitches(true, true, false, false, true);
    Props().SetType(SOLID_CONDUCTING);
    // Three equal values make the panel open with the isotropic box ticked, and the odd number is
    // easy to recognise when the picker reads it back.
    Props().SetConductivity(1234.5, 1234.5, 1234.5);
    m_propHost.picker = [](CMaterialObj& solid, CMaterialObj* surface, bool& surfaceChosen)
    {
        auto& picked = dynamic_cast<CMaterialSolid&>(solid);
        // What the dialog offers: its conductivities, no density or heat capacity.
        double value = -1.0;
        // The variable starts at -1, so a call that wrote nothing could not pass for the expected
        // 1234.5.
        EXPECT_TRUE(picked.GetDoubleProperty(4, &value));
        EXPECT_EQ(value, 1234.5);
        picked.Init("Pick", 5.0, 6.0, 7.0, 800.0, 900.0, 8);
        dynamic_cast<CMaterialSurface&>(*surface).Init("Finish", 0.55, 0.35);
        surfaceChosen = true;
        return true;
    };
    CPropDlgPLT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Plate - Unknown");
    TPanel& ht = dialog->GetHeatTransferPanel();
    EXPECT_EQ(ht.IsDlgButtonChecked(TPanel::IDC_ISOTROPIC), BST_CHECKED);
    EXPECT_FALSE(Enabled(ht, TPanel::IDC_THROUGH_PLANE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MATERIAL));
    // Unequal conductivities: no longer isotropic, the through-plane field free.
    EXPECT_EQ(ht.IsDlgButtonChecked(TPanel::IDC_ISOTROPIC), BST_UNCHECKED);
    EXPECT_TRUE(Enabled(ht, TPanel::IDC_THROUGH_PLANE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty());
    // The pick has 5, 6 and 7, but the panel has one in-plane and one through-plane field: the
    // first fills both in-plane directions, 6 is dropped, and 7 goes through the plane.
    EXPECT_EQ(Props().GetConductivity(0), 5.0);
    EXPECT_EQ(Props().GetConductivity(1), 5.0);
    EXPECT_EQ(Props().GetConductivity(2), 7.0);
    // A surface has a single emissivity, so the picked 0.55 goes to both faces.
    EXPECT_EQ(Props().GetEmissivityPlus(), 0.55);
    EXPECT_EQ(Props().GetEmissivityMinus(), 0.55);
    EXPECT_EQ(Props().GetSolarAbsorptivity(), 0.35);
}

TEST_F(CPropDlgPLTTest, IsotropicKeepsTheThroughPlaneValueEqual)
{
    Props().SetType(SOLID_CONDUCTING);
    Props().SetConductivity(2.0, 2.0, 2.0);
    CPropDlgPLT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    TPanel& ht = dialog->GetHeatTransferPanel();
    // While the box is ticked, the in-plane value is copied as it is typed, before Apply or OK.
    ASSERT_TRUE(CHeadlessHost::Type(ht, TPanel::IDC_IN_PLANE, "9"));
    EXPECT_EQ(Text(ht, TPanel::IDC_THROUGH_PLANE), "9");
    ASSERT_TRUE(CHeadlessHost::Click(ht, TPanel::IDC_ISOTROPIC));
    ASSERT_TRUE(CHeadlessHost::Type(ht, TPanel::IDC_THROUGH_PLANE, "0.5"));
    // With the box cleared, typing 8 must no longer overwrite the 0.5 entered just before.
    ASSERT_TRUE(CHeadlessHost::Type(ht, TPanel::IDC_IN_PLANE, "8"));
    EXPECT_EQ(Text(ht, TPanel::IDC_THROUGH_PLANE), "0.5");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props().GetConductivity(0), 8.0);
    EXPECT_EQ(Props().GetConductivity(2), 0.5);
}
