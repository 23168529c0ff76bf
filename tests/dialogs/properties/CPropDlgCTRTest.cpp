// The contact resistance dialog: the conversion of the value over every pair of ways (there and
// back, with every divisor that can be 0), and the dialog on a real document: the way switched
// through its radio buttons converts over the component's surface, the panels' checks hold
// whatever the way, OK stores one undo step and Cancel after Apply gives the values back.
#include "dialogs/properties/CPropDlgCTR.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "model/materials/CMaterialSolid.h"
#include "model/props/CProps_CTR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Checks the contact resistance conversion twice, first as plain arithmetic and then through the
// dialog. The first tests call the static ConvertWay with chosen numbers for thickness, fluid
// conductivity and surface, and compare all four values afterwards, since a switch may change only
// the target's. The fixture tests put a real contact into a document, open its dialog, click and
// type in its panels and read the stored properties back. Both rest on one model: leads cover a
// share of the surface, fluid fills the rest, and together they act as one layer.
constexpr int L = CONTACT_LEADS;
constexpr int I = CONTACT_INTERFACE_MATERIAL;
constexpr int R = CONTACT_SPECIFIED_RESISTIVITY;
constexpr int A = CONTACT_AIR_GAP;

// Finiteness is checked separately because two equal infinities would pass the comparisons below.
void ExpectValues(const TContactValues& actual, const TContactValues& expected)
{
    for (const double value : {actual.leadArea, actual.leadConductivity,
                               actual.interfaceConductivity, actual.resistivity})
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_DOUBLE_EQ(actual.leadArea, expected.leadArea);
    EXPECT_DOUBLE_EQ(actual.leadConductivity, expected.leadConductivity);
    EXPECT_DOUBLE_EQ(actual.interfaceConductivity, expected.interfaceConductivity);
    EXPECT_DOUBLE_EQ(actual.resistivity, expected.resistivity);
}

TEST(CPropDlgCTRConversion, EveryPairOfWaysThereAndBack)
{
    // kf = 0.5, surface 4, thickness 0.001; leads cover a quarter of the surface.
    const TContactValues start{1.0, 400.5, 2.0, 0.0004};
    struct TCase
    {
        int from;
        int to;
        TContactValues expected;
    };
    // The layer's conductivity is (leads - kf) * area / surface + kf, here (400.5 - 0.5) / 4 + 0.5
    // = 100.5. Its resistivity is thickness / conductivity, 0.001 / 100.5. Backwards, an interface
    // of 2 needs leads of (2 - 0.5) * 4 + 0.5 = 6.5, and a resistivity of 0.0004 is a layer of
    // 2.5, giving leads of 8.5. The air gap counts as a layer of pure fluid, 0.5, and as a target
    // it changes nothing.
    const TCase cases[] = {
        {L, L, start},
        {L, I, {1.0, 400.5, 100.5, 0.0004}},
        {L, R, {1.0, 400.5, 2.0, 0.001 / 100.5}},
        {L, A, start},
        {I, L, {1.0, 6.5, 2.0, 0.0004}},
        {I, R, {1.0, 400.5, 2.0, 0.0005}},
        {I, A, start},
        {R, L, {1.0, 8.5, 2.0, 0.0004}},
        {R, I, {1.0, 400.5, 2.5, 0.0004}},
        {R, A, start},
        {A, L, {1.0, 0.5, 2.0, 0.0004}},
        {A, I, {1.0, 400.5, 0.5, 0.0004}},
        {A, R, {1.0, 400.5, 2.0, 0.002}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        TContactValues values = start;
        EXPECT_TRUE(CPropDlgCTR::ConvertWay(c.from, c.to, values, 0.001, 0.5, 4.0));
        ExpectValues(values, c.expected);
        // And back: the way left gets its value again (the air gap has none to get back).
        if (c.from != A && c.to != A && c.from != c.to)
        {
            // Starts from the value just computed, so 100.5 has to lead back to (100.5 - 0.5) * 4
            // + 0.5 = 400.5.
            EXPECT_TRUE(CPropDlgCTR::ConvertWay(c.to, c.from, values, 0.001, 0.5, 4.0));
            const TContactValues& back = values;
            // Compares only the field of the way that was left, the one recomputed on the way
            // back. The tolerances follow the size of the values, from about 400 down to 0.0004.
            switch (c.from)
            {
            case L:
                EXPECT_NEAR(back.leadConductivity, start.leadConductivity, 1e-9);
                break;
            case I:
                EXPECT_NEAR(back.interfaceConductivity, start.interfaceConductivity, 1e-12);
                break;
            default:
                EXPECT_NEAR(back.resistivity, start.resistivity, 1e-15);
                break;
            }
        }
    }
}

TEST(CPropDlgCTRConversion, LeadsCoveringTheWholeSurfaceConductAlone)
{
    // A lead area of 5 on a surface of 4 counts as full cover. Without that cap the layer would
    // come out as 399.5 * 5 / 4 + 0.5 = 499.875, above the leads' own 400.
    TContactValues values{5.0, 400.0, 2.0, 0.026};
    EXPECT_TRUE(CPropDlgCTR::ConvertWay(L, I, values, 0.001, 0.5, 4.0));
    EXPECT_DOUBLE_EQ(values.interfaceConductivity, 400.0);
    values.interfaceConductivity = 3.0;
    EXPECT_TRUE(CPropDlgCTR::ConvertWay(I, L, values, 0.001, 0.5, 4.0));
    EXPECT_DOUBLE_EQ(values.leadConductivity, 3.0);
    // A layer of no surface: the leads always cover it, and nothing is divided.
    EXPECT_TRUE(CPropDlgCTR::ConvertWay(I, L, values = {0.0, 400.0, 2.0, 0.026}, 0.001, 0.5, 0.0));
    // Area 0 on surface 0 still counts as full cover, so the leads take the interface's 2.0
    // directly.
    EXPECT_DOUBLE_EQ(values.leadConductivity, 2.0);
}

TEST(CPropDlgCTRConversion, AZeroDivisorKeepsTheTargetsOwnValue)
{
    struct TCase
    {
        const char* name;
        int from;
        int to;
        TContactValues start;
        double fluid;
    };
    // Every value here passes the panels' checks.
    const TCase cases[] = {
        {"resistivity 0 to interface", R, I, {1.0, 400.0, 2.0, 0.0}, 0.5},
        {"resistivity 0 to leads", R, L, {1.0, 400.0, 2.0, 0.0}, 0.5},
        {"interface 0 to resistivity", I, R, {1.0, 400.0, 0.0, 0.026}, 0.5},
        {"leads of no area to interface and back", I, L, {0.0, 400.0, 2.0, 0.026}, 0.5},
        {"bare leads in vacuum to resistivity", L, R, {1.0, 0.0, 2.0, 0.026}, 0.0},
        {"air gap in vacuum to resistivity", A, R, {1.0, 400.0, 2.0, 0.026}, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TContactValues values = c.start;
        // Keeping the old value counts as a successful conversion, so the switch goes ahead; only
        // leads below 0 make ConvertWay return false.
        EXPECT_TRUE(CPropDlgCTR::ConvertWay(c.from, c.to, values, 0.001, c.fluid, 4.0));
        ExpectValues(values, c.start);
    }
}

TEST(CPropDlgCTRConversion, LeadsThatWouldConductBelowZeroAreRefused)
{
    // kf = 0.5, surface 4, leads on a quarter: a layer below 0.375 would need leads below 0.
    struct TCase
    {
        const char* name;
        int from;
        TContactValues start;
        bool converted;
        double leads;
    };
    // The limit is the layer that leads of 0 would give: 0.5 * (1 - 1/4) = 0.375. An interface of
    // 0.1 would need (0.1 - 0.5) * 4 + 0.5 = -1.1, and a resistivity of 0.005 is a layer of 0.2,
    // needing -0.7. A layer of 0.4 is still possible with leads of 0.1. Leads over the whole
    // surface simply take the layer's value, so no limit applies.
    const TCase cases[] = {
        {"interface of 0.1", I, {1.0, 400.0, 0.1, 0.026}, false, 400.0},
        {"resistivity of a layer of 0.2", R, {1.0, 400.0, 2.0, 0.005}, false, 400.0},
        {"exactly at the limit", I, {1.0, 400.0, 0.375, 0.026}, true, 0.0},
        {"below the fluid yet above the limit", I, {1.0, 400.0, 0.4, 0.026}, true, 0.1},
        {"leads over the whole surface", I, {4.0, 400.0, 0.1, 0.026}, true, 0.1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TContactValues values = c.start;
        EXPECT_EQ(CPropDlgCTR::ConvertWay(c.from, L, values, 0.001, 0.5, 4.0), c.converted);
        // A refused conversion must leave the old 400 in place and not a partly computed number.
        EXPECT_NEAR(values.leadConductivity, c.leads, 1e-12);
        EXPECT_EQ(values.interfaceConductivity, c.start.interfaceConductivity);
        EXPECT_EQ(values.resistivity, c.start.resistivity);
    }
}

// Puts one contact into the document and reaches it by name afterwards. AddContact has to run
// before Props or Open, and a test should ask Props again after OK, Apply or Cancel to see what
// was stored.
class CPropDlgCTRTest : public CThermalDialogTest
{
protected:
    /// A contact resistance of surface 4 mm^2 (a 2 mm x 1 mm rectangle), made current.
    CCompObj* AddContact(const TContactValues& values, int way)
    {
        ObjRefHolder<CCompObj> made = CreateComponent(PROPS_CTR, GEOM_RECT);
        EXPECT_TRUE(made);
        // Props looks the object up under this very name.
        made->SetName("Contact");
        // One face is 0.002 * 0.001 = 2e-6, while the geometry reports a surface of 4e-6, twice
        // that. The conversions use the reported figure, so leads of 1e-6 cover a quarter.
        made->SetSize(TPoint3D(0.002, 0.001, 0.0));
        doc.GetPackageRoot()->GetInterior()->AddChild(made.Get());
        // The properties dialog opens for the current object, so the contact must be current
        // before Open.
        EXPECT_EQ(doc.SetCurrentObject(made.Get(), true, true, true), 1);
        EXPECT_NEAR(made->GetGeometry()->GetSurfaceArea(), 4e-6, 1e-18);
        // Works only after AddChild, because the lookup goes through the package's interior.
        CProps_CTR& props = Props();
        props.SetLeadArea(values.leadArea);
        props.SetLeadConductivity(values.leadConductivity);
        props.SetInterfaceConductivity(values.interfaceConductivity);
        props.SetResistivity(values.resistivity);
        props.SetContactType(way);
        props.SetThickness(0.001);
        return made.Get();
    }
    CProps_CTR& Props() const
    {
        return *dynamic_cast<CProps_CTR*>(dynamic_cast<CCompObj*>(Interior("Contact"))->GetProps());
    }
    // Read from the document's settings, so the expected results follow the default fluid and do
    // not repeat a number.
    double Fluid() const { return doc.GetGlobalSettingsObject()->GetFluidConductivity(); }
    CPropDlgCTR* Open()
    {
        // The result is null when another kind of dialog opened. A fatal assertion is not allowed
        // in a function that returns a value, so each caller asserts on the pointer itself.
        auto* dialog = dynamic_cast<CPropDlgCTR*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Reads the text as displayed, which may be rounded; comparisons with computed values
    // therefore need a tolerance.
    static double Number(CWnd& panel, int id) { return std::stod(Text(panel, id)); }
};
} // namespace

TEST_F(CPropDlgCTRTest, SwitchingWaysConvertsOverTheComponentsSurface)
{
    AddContact({1e-6, 400.0, 2.0, 0.026}, L);
    CPropDlgCTR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Contact Resistance");

    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_INTERFACE));
    EXPECT_EQ(dialog->GetWay(), I);
    const double kf = Fluid();
    // The formula of the conversion tests with a real fluid: leads on 1e-6 of 4e-6 count for a
    // quarter.
    const double k = (400.0 - kf) * 1e-6 / 4e-6 + kf;
    CWnd& interfacePanel = dialog->GetPanel(I);
    EXPECT_NEAR(Number(interfacePanel, CPropPanelCTR_Interface::IDC_CONDUCTIVITY), k, 1e-3);
    // The panels of all ways exist side by side and only their visibility follows the choice, so a
    // hidden panel can still be read and typed into.
    EXPECT_TRUE(dialog->GetPanel(I).GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(dialog->GetPanel(L).GetStyle() & WS_VISIBLE);

    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_LEADS));
    EXPECT_NEAR(Number(dialog->GetPanel(L), CPropPanelCTR_Leads::IDC_CONDUCTIVITY), 400.0, 1e-2);

    // The air gap changes no value; leaving it starts the new way from the fluid's.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_AIR_GAP));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_RESISTIVITY_WAY));
    EXPECT_NEAR(Number(dialog->GetPanel(R), CPropPanelCTR_Res::IDC_RESISTIVITY), 0.001 / kf,
                1e-4 * 0.001 / kf);

    // Taken after four switches, so the one extra record is the work of OK alone.
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    const CProps_CTR& props = Props();
    EXPECT_EQ(props.GetContactType(), R);
    EXPECT_NEAR(props.GetResistivity(), 0.001 / kf, 1e-4 * 0.001 / kf);
    // OK stores the values of the other ways too: the leads keep the 400 from the round trip
    // although the resistivity is now the chosen way.
    EXPECT_NEAR(props.GetLeadConductivity(), 400.0, 1e-2);
}

TEST_F(CPropDlgCTRTest, ResistivitySwitchedToTheInterfaceWay)
{
    AddContact({1e-6, 400.0, 2.0, 0.026}, R);
    CPropDlgCTR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_INTERFACE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The layer behind a resistivity of 0.026 at thickness 0.001 conducts about 0.0385, and that
    // replaces the stored 2.0.
    EXPECT_NEAR(Props().GetInterfaceConductivity(), 0.001 / 0.026, 1e-6);
    EXPECT_EQ(Props().GetContactType(), I);
}

TEST_F(CPropDlgCTRTest, ZeroValuesStoreNoInfiniteOrUndefinedValue)
{
    // Each value of 0 passes the checks; every switch over them leaves finite values.
    AddContact({0.0, 0.0, 0.0, 0.0}, R);
    CPropDlgCTR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The first three switches would divide by 0 and keep their targets. With a fluid above 0,
    // leaving the leads then gives the resistivity 0.001 / kf and after it an interface of kf. The
    // last switch meets a lead area of 0 and keeps the leads' value.
    for (const int id : {CPropDlgCTR::IDC_INTERFACE, CPropDlgCTR::IDC_RESISTIVITY_WAY,
                         CPropDlgCTR::IDC_LEADS, CPropDlgCTR::IDC_RESISTIVITY_WAY,
                         CPropDlgCTR::IDC_INTERFACE, CPropDlgCTR::IDC_LEADS})
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, id));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // A value kept because of a zero divisor is no error, so no message may appear.
    EXPECT_TRUE(Messages().empty());
    const CProps_CTR& props = Props();
    for (const double value : {props.GetLeadArea(), props.GetLeadConductivity(),
                               props.GetInterfaceConductivity(), props.GetResistivity()})
        EXPECT_TRUE(std::isfinite(value)) << value;
    EXPECT_EQ(props.GetContactType(), L);
}

TEST_F(CPropDlgCTRTest, ANegativeLeadsAreaIsRefusedWhateverTheWay)
{
    AddContact({1e-6, 400.0, 2.0, 0.026}, L);
    CPropDlgCTR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_RESISTIVITY_WAY));
    // Typed into the leads panel while it is hidden, to show that its check also runs when another
    // way is chosen.
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetPanel(L), CPropPanelCTR_Leads::IDC_AREA, "-1"));
    // The switch back is refused and the radio buttons stay on the resistivity.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_INTERFACE));
    EXPECT_EQ(dialog->GetWay(), R);
    // The index counts from the first button, IDC_LEADS, in the order of the way constants, so it
    // can be compared with a way directly. A refused switch has to put the buttons back, or they
    // would disagree with GetWay.
    EXPECT_EQ(GetRadioIndex(dialog->GetSafeHwnd(), CPropDlgCTR::IDC_LEADS), R);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // One message from the refused switch and one from the refused OK.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], "Please specify a number greater or equal to 0");
    // The dialog is still the document's edit dialog, so OK neither closed it nor stored the
    // resistivity way.
    EXPECT_EQ(doc.GetEditDialog(), dialog);
    EXPECT_EQ(Props().GetContactType(), L);
}

TEST_F(CPropDlgCTRTest, LeadsThatWouldConductBelowZeroAreRefusedWithAMessage)
{
    // Leads on a quarter of the surface cannot make a layer that conducts less than three
    // quarters of the fluid.
    AddContact({1e-6, 400.0, 0.0, 0.026}, I);
    CPropDlgCTR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_LEADS));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("negative thermal conductivity"), std::string::npos)
        << Messages()[0];
    EXPECT_EQ(dialog->GetWay(), I);
    EXPECT_EQ(GetRadioIndex(dialog->GetSafeHwnd(), CPropDlgCTR::IDC_LEADS), I);
    EXPECT_NEAR(Number(dialog->GetPanel(L), CPropPanelCTR_Leads::IDC_CONDUCTIVITY), 400.0, 1e-2);
    // The refusal concerns only the switch; the interface way itself is valid, so OK goes through
    // and stores the leads' 400 unchanged.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(Props().GetContactType(), I);
    EXPECT_EQ(Props().GetLeadConductivity(), 400.0);
}

TEST_F(CPropDlgCTRTest, CancelAfterApplyGivesTheValuesBack)
{
    AddContact({1e-6, 400.0, 2.0, 0.026}, L);
    CPropDlgCTR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_INTERFACE));
    ASSERT_TRUE(CHeadlessHost::Type(dialog->GetPanel(I), CPropPanelCTR_Interface::IDC_CONDUCTIVITY,
                                    "7"));
    // By now the field has changed twice, first through the conversion from the leads and then
    // through the typed 7; only the 7 reaches the object.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Props().GetInterfaceConductivity(), 7.0);
    EXPECT_EQ(Props().GetContactType(), I);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Cancel goes back to the values from before the dialog opened, past both the Apply and the
    // conversion: 2.0 and the leads way.
    EXPECT_EQ(Props().GetInterfaceConductivity(), 2.0);
    EXPECT_EQ(Props().GetContactType(), L);
}

TEST_F(CPropDlgCTRTest, MaterialFillsTheConductivityOfLeadsOrInterfaceOnly)
{
    AddContact({1e-6, 400.0, 2.0, 0.026}, I);
    // Replaces the material picker. It first checks that the material it receives already carries
    // the panel's conductivity of 2.0, then turns it into one with 390, which the dialog must copy
    // into the visible panel.
    m_propHost.picker = [](CMaterialObj& material, CMaterialObj*, bool&)
    {
        auto* solid = dynamic_cast<CMaterialSolid*>(&material);
        EXPECT_NE(solid, nullptr);
        double k = 0.0;
        EXPECT_TRUE(material.GetDoubleProperty(2, &k));
        EXPECT_EQ(k, 2.0);
        solid->Init(CString("Copper"), 390.0, 390.0, 390.0, 8900.0, 385.0, 0);
        return true;
    };
    CPropDlgCTR* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Enabled(*dialog, 10506));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, 10506));
    EXPECT_EQ(Number(dialog->GetPanel(I), CPropPanelCTR_Interface::IDC_CONDUCTIVITY), 390.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgCTR::IDC_AIR_GAP));
    // The air gap has no conductivity of its own to fill, so the button is disabled.
    EXPECT_FALSE(Enabled(*dialog, 10506));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // Switching to the air gap converts nothing, so the picked 390 is still there for OK to store.
    EXPECT_EQ(Props().GetInterfaceConductivity(), 390.0);
}
