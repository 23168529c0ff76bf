// The enclosure vent's dialog on a real document, on a vent inserted by its command and opened
// by the Properties command: the page and the enabled rows by loss model, flow settings,
// radiation and sun, and the values Apply stores; the library pick; a model switch refused by
// the page shown; the undo step of Apply and OK and Cancel's restore; the notices of a changed
// thickness and emissivity whichever way the dialog ends.
#include "dialogs/properties/CPropDlgEVT.h"

#include "model/props/FilterMediaTable.h"

#include "tests/dialogs/properties/FlowDialogTestSupport.h"

#include "dialogs/properties/ObjectEditHints.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace flow;

namespace
{
using TLibPage = CLossModelPage_LibFilters;
using TCustPage = CLossModelPage_CustFilters;
using TGrillePage = CLossModelPage_Grilles;
using TPlatePage = CLossModelPage_Plates;
using TExpertPage = CLossModelPage_Expert;

constexpr double kPi = 3.14159265358979323846;

// Fixture that inserts one vent before each test. Lengths are typed in mm and angles in degrees
// but stored in m and radians, so a hole diameter of "3" is expected as 0.003.
class CPropDlgEVTTest : public CFlowDialogTest
{
protected:
    void SetUp() override
    {
        CFlowDialogTest::SetUp();
        SelectUnit(kUnitLength, "mm");
        SelectUnit(kUnitAngle, "deg");
        SelectUnit(kUnitPressure, "Pa");
        SelectUnit(kUnitVelocity, "m/sec");
        SelectUnit(kUnitVolumetricFlowRate, "m^3/sec");
        // A material picker exists: "Material..." is enabled by the model alone.
        m_propHost.picker = [](CMaterialObj&, CMaterialObj*, bool&) { return false; };
        ASSERT_NE(Insert(ID_INSERT_ENCL_EVT), nullptr);
    }
    // Looked up anew on each call, so it follows the current object: after another insertion it
    // gives the new vent's properties.
    CProps_EVT& Vent() const { return Current<CProps_EVT>(); }
    CPropDlgEVT* Open()
    {
        // Null when no dialog or one of another class opened; the expectation just records it, so
        // callers assert the pointer.
        auto* dialog = dynamic_cast<CPropDlgEVT*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};
} // namespace

TEST_F(CPropDlgEVTTest, ModelFlowAndSwitchesDecideThePageTheRowsAndWhatApplyStores)
{
    // One row sets up the document and the vent, states what the dialog must show for them, then
    // names one field to type in and a check of the stored values. The rows are positional, so a
    // new member needs a value at the same place in each of them.
    struct TCase
    {
        const char* name;
        int model;
        int flowMode;
        int turbulenceModel;
        bool heatTransfer;
        bool radiation;
        bool solar;
        int solarChecked;
        // What the dialog shows.
        int page;
        // False for the library filter, whose table row brings its own conductivity; the material
        // button is then disabled too.
        bool conductivityRow;
        bool turbulence;
        bool solarCheck;
        // Needs both the solar switch and the vent's own check. The custom filter case has the
        // check at 1 but no sun, the plate case has the sun but the check at 0, and both expect
        // disabled fields.
        bool solarFields;
        // What the user does: a field of the shown page (page true) or of the dialog.
        bool onPage;
        int id;
        const char* text;
        std::function<void(const CProps_EVT::TValues&)> check;
    };
    // Model and page numbers differ in the middle: model 2, the plate, shows page 3, and model 3,
    // the grille, shows page 2. The turbulence field is enabled in flow mode 1 and disabled in
    // modes 0 and 2.
    const TCase cases[] = {
        {"library filter, turbulent, radiation and sun", 0, 1, 2, true, true, true, 1, 0, false,
         true, true, true, false, CPropDlgEVT::IDC_TURBULENCE, "0.002",
         [](const CProps_EVT::TValues& v)
         {
             EXPECT_EQ(v.type, 0);
             EXPECT_DOUBLE_EQ(v.turbulence, 0.002);
             EXPECT_DOUBLE_EQ(v.conductivity, 0.026);
             EXPECT_DOUBLE_EQ(v.thickness, FilterMediaTable[v.libFilter].thickness);
         }},
        {"custom filter, no flow model, no radiation", 1, 0, 0, true, false, false, 1, 1, true,
         false, false, false, true, TCustPage::IDC_PRESSURE_DROP, "5",
         [](const CProps_EVT::TValues& v)
         {
             EXPECT_EQ(v.type, 1);
             EXPECT_DOUBLE_EQ(v.customPressureDrop, 5.0);
         }},
        {"perforated plate shows the fourth radio's page", 2, 1, 2, true, false, true, 0, 3,
         true, true, true, false, true, TPlatePage::IDC_DIAMETER, "2",
         [](const CProps_EVT::TValues& v)
         {
             EXPECT_EQ(v.type, 2);
             EXPECT_DOUBLE_EQ(v.holeDiameter, 0.002);
         }},
        {"grille shows the third radio's page", 3, 2, 2, false, true, false, 1, 2, true, false,
         false, false, true, TGrillePage::IDC_ANGLE, "30",
         [](const CProps_EVT::TValues& v)
         {
             EXPECT_EQ(v.type, 3);
             EXPECT_NEAR(v.slatAngle, kPi / 6, 1e-12);
         }},
        {"custom, dimensionless turbulence", 4, 1, 1, true, false, true, 1, 4, true, true, true,
         true, false, CPropDlgEVT::IDC_TURBULENCE, "0.05",
         [](const CProps_EVT::TValues& v)
         {
             EXPECT_EQ(v.type, 4);
             // Turbulence model 1 has a member of its own for the level, so 0.05 goes there, and
             // the one filled under model 2 in the first case is not touched.
             EXPECT_DOUBLE_EQ(v.turbulenceModel1, 0.05);
             EXPECT_NE(v.turbulence, 0.05) << "the other level is left";
         }},
        {"custom, percent open", 4, 0, 0, true, false, false, 1, 4, true, false, false, false,
         true, IDC_PERCENT_OPEN, "25",
         [](const CProps_EVT::TValues& v) { EXPECT_DOUBLE_EQ(v.expertOpenRatio, 0.25); }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetSwitches(c.heatTransfer, c.radiation, false, false, c.solar);
        SetFlow(c.flowMode, c.turbulenceModel);
        ASSERT_NE(Insert(ID_INSERT_ENCL_EVT), nullptr);
        Vent().Values().type = c.model;
        Vent().Values().solarEnabled = c.solarChecked;
        CPropDlgEVT* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ShownPage(*dialog), c.page);
        EXPECT_EQ(dialog->GetRadioIndex(), c.page);
        // Shown and enabled are separate states: in the library case the conductivity field is
        // hidden and yet enabled, because enabling follows the heat transfer switch.
        EXPECT_EQ(Shown(*dialog, IDC_CONDUCTIVITY), c.conductivityRow);
        EXPECT_EQ(Shown(*dialog, IDC_CONDUCTIVITY_LABEL), c.conductivityRow);
        // The material button follows the loss model and not heat transfer: the grille case has
        // heat transfer off and still expects it enabled.
        EXPECT_EQ(Enabled(*dialog, IDC_MATERIAL), c.conductivityRow);
        EXPECT_EQ(Enabled(*dialog, IDC_CONDUCTIVITY), c.heatTransfer);
        EXPECT_EQ(Enabled(*dialog, CPropDlgEVT::IDC_TEMPERATURE), c.heatTransfer);
        EXPECT_EQ(Enabled(*dialog, CPropDlgEVT::IDC_TURBULENCE), c.turbulence);
        EXPECT_EQ(Enabled(*dialog, IDC_EMISSIVITY), c.radiation);
        EXPECT_EQ(Enabled(*dialog, CPropDlgEVT::IDC_SOLAR), c.solarCheck);
        EXPECT_EQ(Enabled(*dialog, CPropDlgEVT::IDC_SOLAR_TRANSMISSIVITY), c.solarFields);
        EXPECT_EQ(Enabled(*dialog, IDC_SOLAR_ABSORPTIVITY), c.solarFields);

        CWnd& holder = c.onPage ? static_cast<CWnd&>(*dialog->GetPage(c.page))
                                : static_cast<CWnd&>(*dialog);
        ASSERT_TRUE(CHeadlessHost::Type(holder, c.id, c.text));
        // Apply stores the values while the dialog stays open, so they can be checked before OK
        // closes it.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
        EXPECT_TRUE(Messages().empty()) << (Messages().empty() ? "" : Messages().front());
        c.check(Vent().Values());
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(doc.GetEditDialog(), nullptr);
        m_host.ClearMessageBoxes();
    }
}

TEST_F(CPropDlgEVTTest, TheSolarCheckSwitchesTheSolarFields)
{
    SetSwitches(true, false, false, false, true);
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Relies on a newly inserted vent having its solar check set; the click below then clears it.
    ASSERT_TRUE(Enabled(*dialog, CPropDlgEVT::IDC_SOLAR_TRANSMISSIVITY));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgEVT::IDC_SOLAR));
    for (const int id : {IDC_SOLAR_ABSORPTIVITY, IDC_SOLAR_ABSORPTIVITY_LABEL,
                         CPropDlgEVT::IDC_SOLAR_TRANSMISSIVITY,
                         CPropDlgEVT::IDC_SOLAR_TRANSMISSIVITY_LABEL})
        EXPECT_FALSE(Enabled(*dialog, id)) << id;
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Vent().Values().solarEnabled, 0);
}

TEST_F(CPropDlgEVTTest, ALibraryRowGivesItsValuesAndTheVentItsThicknessAndConductivity)
{
    Vent().Values().type = RESISTANCE_LIBRARY_FILTER;
    Vent().Values().libFilter = 2;
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetLibraryPage().m_nFilterIndex, 2);
    CWnd* list = dialog->GetLibraryPage().GetDlgItem(TLibPage::IDC_FILTER);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->SendMessage(CB_GETCOUNT, 0, 0), kFilterMediaCount);
    EXPECT_EQ(Text(dialog->GetLibraryPage(), TLibPage::IDC_FILTER),
              "1/4'' Thick Foam Media, 45 PPI");
    // Row 9 replaces the stored row 2. The conductivity text is refreshed at once, though its row
    // is hidden for a library filter.
    ASSERT_TRUE(CHeadlessHost::Select(dialog->GetLibraryPage(), TLibPage::IDC_FILTER, 9));
    EXPECT_EQ(Text(*dialog, IDC_CONDUCTIVITY), "0.026");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    const CProps_EVT::TValues& v = Vent().Values();
    EXPECT_EQ(v.libFilter, 9);
    // OK copies the row's velocity, pressure drop and open ratio into the vent along with its
    // index. The thickness is in stored units: 0.0254 m is 25.4 mm.
    EXPECT_DOUBLE_EQ(v.libVelocity, 1.524);
    EXPECT_DOUBLE_EQ(v.libPressureDrop, 34.872446);
    EXPECT_DOUBLE_EQ(v.libOpenRatio, 0.11);
    EXPECT_DOUBLE_EQ(v.thickness, 0.0254);
    EXPECT_DOUBLE_EQ(v.conductivity, 0.026);
}

// A vent of another model opens its library page on the stored row; choosing the library then
// takes that row's thickness and conductivity (the page's starting values are no medium's).
TEST_F(CPropDlgEVTTest, ChoosingTheLibraryLaterTakesTheStoredRow)
{
    Vent().Values().type = RESISTANCE_GRILLE;
    Vent().Values().libFilter = 5;
    // A conductivity of 3 is unlike the library row's 0.026, so the test can tell when the row's
    // value is taken: not on opening the dialog, but on choosing the library.
    Vent().Values().conductivity = 3.0;
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetLibraryPage().m_nFilterIndex, 5);
    EXPECT_EQ(Text(*dialog, IDC_CONDUCTIVITY), "3");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MODEL_LIBRARY));
    EXPECT_EQ(ShownPage(*dialog), 0);
    EXPECT_FALSE(Shown(*dialog, IDC_CONDUCTIVITY));
    EXPECT_FALSE(Enabled(*dialog, IDC_MATERIAL));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Vent().Values().type, RESISTANCE_LIBRARY_FILTER);
    EXPECT_DOUBLE_EQ(Vent().Values().thickness, 0.0127);
    EXPECT_DOUBLE_EQ(Vent().Values().conductivity, 0.026);
}

TEST_F(CPropDlgEVTTest, APageThatFailsItsCheckKeepsItsModel)
{
    Vent().Values().type = RESISTANCE_GRILLE;
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CWnd& grille = dialog->GetGrillePage();
    ASSERT_TRUE(CHeadlessHost::Type(grille, TGrillePage::IDC_THICKNESS, "2"));
    // The check is strict: with thickness and pitch both 2 the pitch is not greater, and the page
    // refuses to be left.
    ASSERT_TRUE(CHeadlessHost::Type(grille, TGrillePage::IDC_PITCH, "2"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MODEL_PLATE));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Slat pitch must be greater than slat thickness."});
    EXPECT_EQ(m_host.GetMessageBoxes().back().type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(CWnd::GetFocus(), grille.GetDlgItem(TGrillePage::IDC_PITCH));
    // The refused click must leave the page and the radio buttons in step: still page 2, with the
    // grille marked and the plate unmarked.
    EXPECT_EQ(ShownPage(*dialog), 2);
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_MODEL_GRILLE), BST_CHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_MODEL_PLATE), BST_UNCHECKED);

    // Put right, the switch goes through; values typed on a page survive the way back.
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Type(grille, TGrillePage::IDC_PITCH, "2.1"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MODEL_PLATE));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ShownPage(*dialog), 3);
    // A page keeps the text of its fields while another is shown, so going back gives 2.1 again,
    // which OK stores as 0.0021 m.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_MODEL_GRILLE));
    EXPECT_EQ(Text(grille, TGrillePage::IDC_PITCH), "2.1");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_DOUBLE_EQ(Vent().Values().slatPitch, 0.0021);
}

TEST_F(CPropDlgEVTTest, ApplyAndOkAreOneUndoStepEachAndCancelRestores)
{
    SetSwitches(true, true, false, false);
    Vent().Values().type = RESISTANCE_PERFORATED_PLATE;
    Vent().Values().holeDiameter = 0.001;
    const int records = doc.GetUndo().GetRecordCount();
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetPlatePage(), TPlatePage::IDC_DIAMETER, "3"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_DOUBLE_EQ(Vent().Values().holeDiameter, 0.003);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetPlatePage(), TPlatePage::IDC_DIAMETER, "4"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_DOUBLE_EQ(Vent().Values().holeDiameter, 0.004);
    // Apply and then OK add one record together, so one undo passes over the applied 0.003 and
    // reaches 0.001.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    EXPECT_DOUBLE_EQ(Vent().Values().holeDiameter, 0.001);

    const int before = doc.GetUndo().GetRecordCount();
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetPlatePage(), TPlatePage::IDC_DIAMETER, "7"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, IDC_EMISSIVITY, "0.3"));
    // Apply writes the 7 mm into the vent, but Cancel still goes back to the values from before
    // the dialog opened. The record count is then as it was, so the cancelled session leaves no
    // undo step behind.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_DOUBLE_EQ(Vent().Values().holeDiameter, 0.007);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_DOUBLE_EQ(Vent().Values().holeDiameter, 0.001);
    EXPECT_DOUBLE_EQ(Vent().Values().emissivity, 0.9);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), before);
}

TEST_F(CPropDlgEVTTest, TheVentsRangeChecksReportInDisplayUnits)
{
    struct TCase
    {
        int model;
        int page; // -1: the dialog
        int id;
        const char* text;
        const char* message; // null: accepted
        // Given in the display unit, as the message prints it; not read for accepted cases.
        double limit;
    };
    // Strict and inclusive limits are worded differently, so the expected message also pins which
    // kind of limit a field has.
    constexpr const char* kGT = "Please enter a number greater than %g.";
    constexpr const char* kGE = "Please enter a number greater than or equal to %g.";
    constexpr const char* kLT = "Please enter a number less than %g.";
    constexpr const char* kLE = "Please enter a number less than or equal to %g.";
    // Values at or just beyond a limit show its kind. Percent open excludes both ends, so 100 is
    // refused and 99.5 accepted; the slat angle includes 60, so 60 is accepted and 60.01 refused.
    // Limits are in the shown unit: 100 percent, not a ratio of 1.
    const TCase cases[] = {
        {4, -1, CPropDlgEVT::IDC_GAUGE_PRESSURE, "-101325", kGT, -101325},
        {4, -1, CPropDlgEVT::IDC_GAUGE_PRESSURE, "-101324", nullptr, 0},
        {4, -1, IDC_CONDUCTIVITY, "0", kGT, 0},
        {4, -1, IDC_EMISSIVITY, "1", kLT, 1},
        {4, -1, IDC_SOLAR_ABSORPTIVITY, "1.01", kLE, 1},
        {4, -1, CPropDlgEVT::IDC_SOLAR_TRANSMISSIVITY, "-0.01", kGE, 0},
        {4, -1, CPropDlgEVT::IDC_TEMPERATURE, "-1", kGE, 0},
        {4, 4, IDC_PERCENT_OPEN, "0", kGT, 0},
        {4, 4, IDC_PERCENT_OPEN, "100", kLT, 100},
        {4, 4, IDC_PERCENT_OPEN, "99.5", nullptr, 0},
        {4, 4, TExpertPage::IDC_INERTIAL, "-1", kGE, 0},
        {4, 4, TExpertPage::IDC_PERMEABILITY, "0", kGT, 0},
        {2, 3, IDC_PERCENT_OPEN, "0.5", nullptr, 0},
        {2, 3, TPlatePage::IDC_DIAMETER, "0", kGT, 0},
        {3, 2, TGrillePage::IDC_ANGLE, "60", nullptr, 0},
        {3, 2, TGrillePage::IDC_ANGLE, "60.01", kLE, 60},
        {3, 2, TGrillePage::IDC_ANGLE, "-0.01", kGE, 0},
        {3, 2, TGrillePage::IDC_THICKNESS, "0", kGT, 0},
        {1, 1, TCustPage::IDC_PRESSURE_DROP, "0", kGT, 0},
        {1, 1, TCustPage::IDC_FLOW_RATE, "0", kGT, 0},
    };
    // Heat transfer, radiation and sun are on so that the temperature, emissivity and solar fields
    // are enabled and take the typed text.
    SetSwitches(true, true, false, false, true);
    // Sets the gauge pressure limit: -101325 leaves an absolute pressure of 0 and is refused,
    // while -101324 leaves 1 Pa and is accepted.
    doc.GetGlobalSettingsObject()->fPressure = 101325.0;
    SelectTemperatureUnit(0);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " = " + c.text);
        // The cases share the vent from SetUp. A refused case is cancelled, but an accepted value
        // stays, so the cases after the second run with a gauge pressure of -101324. A new
        // accepted case must not upset those below it.
        Vent().Values().type = c.model;
        // A slat of 0.1 mm stays below the pitch, so the grille page's pitch check does not answer
        // in place of the angle check.
        Vent().Values().slatThickness = 0.0001;
        // Cleared at the top of the loop because accepted cases skip the end of its body through
        // continue.
        m_host.ClearMessageBoxes();
        CPropDlgEVT* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        CWnd& holder = c.page < 0 ? static_cast<CWnd&>(*dialog)
                                  : static_cast<CWnd&>(*dialog->GetPage(c.page));
        ASSERT_TRUE(CHeadlessHost::Type(holder, c.id, c.text));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (!c.message)
        {
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{LimitMessage(c.message, c.limit)});
        // Fatal, since the lines below use the dialog and its controls, which must still exist.
        ASSERT_EQ(doc.GetEditDialog(), dialog) << "the dialog stays open";
        EXPECT_EQ(CWnd::GetFocus(), holder.GetDlgItem(c.id));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

TEST_F(CPropDlgEVTTest, TablesAreCheckedAtTheirSmallestValue)
{
    SetSwitches(true, false, false, true);
    doc.GetGlobalSettingsObject()->fPressure = 1000.0;
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0.0, 5.0});
    // A point is an argument and a value. The first value, 5, would pass; this one equals the
    // limit of -1000 set by the reference pressure of 1000, and the limit itself is refused. The
    // message thus shows that the table is checked beyond its first point.
    points.Add({10.0, -1000.0});
    ObjRefHolder<CPieceLinearFunc> table;
    table.Assign(new CPieceLinearFunc(std::move(points)));
    Vent().Values().gaugePressure.SetDependenceFunc(table.Get());
    Vent().Values().gaugePressure.SetDependent(true);
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Messages(), std::vector<std::string>{LimitMessage(
                              "Please enter a number greater than %g.", -1000)});
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// The custom filter's flow rate and approach velocity through the face area of the vent.
TEST_F(CPropDlgEVTTest, FlowRateAndApproachVelocityFollowEachOtherOverTheFace)
{
    // A face of 0.2 m x 0.1 m has 0.02 m^2, so a flow rate of 0.004 gives a velocity of 0.2, and
    // 0.002 gives 0.1.
    doc.GetCurrentObject()->SetSize(TPoint3D(0.2, 0.1, 0.0));
    Vent().Values().type = RESISTANCE_CUSTOM_FILTER;
    // Input 0 means that the flow rate is given and the velocity derived; 1 is the reverse and is
    // what the velocity button stores below.
    Vent().Values().customInput = 0;
    Vent().Values().customFlowRate.SetValue(0.004);
    Vent().Values().customVelocity = 2.0;
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CLossModelPage_CustFilters& page = dialog->GetCustomFilterPage();
    // The stored flow rate is shown, with its velocity; the stored velocity does not win.
    EXPECT_EQ(Text(page, TCustPage::IDC_FLOW_RATE), "0.004");
    EXPECT_EQ(Text(page, TCustPage::IDC_VELOCITY), "0.2");
    EXPECT_FALSE(Enabled(page, TCustPage::IDC_VELOCITY));
    ASSERT_TRUE(CHeadlessHost::Type(page, TCustPage::IDC_FLOW_RATE, "0.002"));
    EXPECT_EQ(Text(page, TCustPage::IDC_VELOCITY), "0.1");

    ASSERT_TRUE(CHeadlessHost::Click(page, TCustPage::IDC_MODE_VELOCITY));
    EXPECT_TRUE(Enabled(page, TCustPage::IDC_VELOCITY));
    EXPECT_FALSE(Enabled(page, TCustPage::IDC_FLOW_RATE));
    EXPECT_TRUE(Enabled(page, TCustPage::IDC_PRESSURE_DROP));
    // Now the velocity leads: 0.5 m/s x 0.02 m^2 = 0.01 m^3/s. OK stores both numbers, not just
    // the typed one.
    ASSERT_TRUE(CHeadlessHost::Type(page, TCustPage::IDC_VELOCITY, "0.5"));
    EXPECT_EQ(Text(page, TCustPage::IDC_FLOW_RATE), "0.01");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Vent().Values().customInput, 1);
    EXPECT_DOUBLE_EQ(Vent().Values().customVelocity, 0.5);
    EXPECT_DOUBLE_EQ(Vent().Values().customFlowRate.GetIndependentValue(), 0.01);
}

TEST_F(CPropDlgEVTTest, TheFaceAreaIsOneWithoutACurrentObjectOrWithoutArea)
{
    struct TCase
    {
        const char* name;
        bool current;
        TPoint3D size;
        double area;
    };
    // An area of 0 falls back to 1, so a velocity taken as flow rate over area has no zero
    // divisor. The last case has a size of 0.02 m^2, so its 1 must come from the missing current
    // object.
    const TCase cases[] = {
        {"a face of 0.2 m x 0.1 m", true, TPoint3D(0.2, 0.1, 0.0), 0.02},
        {"a face without area", true, TPoint3D(0.0, 0.3, 0.0), 1.0},
        {"no current object", false, TPoint3D(0.2, 0.1, 0.0), 1.0},
    };
    // Kept in a pointer because the last case leaves the document without a current object, while
    // the loop still resizes this vent for each case.
    CNodeObj* vent = doc.GetCurrentObject();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        vent->SetSize(c.size);
        ASSERT_EQ(doc.SetCurrentObject(c.current ? vent : nullptr, true, true, true) >= 0, true);
        EXPECT_DOUBLE_EQ(TCustPage::GetFaceArea(&doc), c.area);
    }
    EXPECT_DOUBLE_EQ(TCustPage::GetFaceArea(nullptr), 1.0) << "no document";
}

// A curve of flow rate over pressure drop: the vent's must not start at a pressure drop of 0.
TEST_F(CPropDlgEVTTest, AVentCurveFromAPressureDropOfZeroIsRefused)
{
    SelectUnit(kUnitPressure, "in H2O");
    Array<CPieceLinearFunc::TPoint> points;
    // The curve's arguments are pressure drops, so this first point lies at a pressure drop of 0,
    // exactly on the excluded limit. Its flow rate of 0.01 is not what is refused.
    points.Add({0.0, 0.01});
    points.Add({10.0, 0.02});
    ObjRefHolder<CPieceLinearFunc> curve;
    curve.Assign(new CPieceLinearFunc(std::move(points)));
    Vent().Values().type = RESISTANCE_CUSTOM_FILTER;
    Vent().Values().customInput = 0;
    Vent().Values().customFlowRate.SetDependenceFunc(curve.Get());
    Vent().Values().customFlowRate.SetDependent(true);
    CPropDlgEVT* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // With a curve in use the pressure drops are the curve's arguments, so the field for a single
    // value is disabled.
    EXPECT_FALSE(Enabled(dialog->GetCustomFilterPage(), TCustPage::IDC_PRESSURE_DROP));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{LimitMessage("Please enter a number greater than %g.", 0)});
    EXPECT_EQ(doc.GetEditDialog(), dialog);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}
