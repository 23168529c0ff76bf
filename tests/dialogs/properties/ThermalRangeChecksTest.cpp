// The range checks of the thermal dialogs and panels, each limit just inside and just outside:
// a value outside keeps the dialog open with the message and the focus on the failing field;
// a value inside lets OK through. Also the point check of the material tables, alone and in
// the table editor it guards.
#include "dialogs/properties/CPropDlgCLP.h"
#include "dialogs/properties/CPropDlgCPL.h"
#include "dialogs/properties/CPropDlgJoule.h"
#include "dialogs/properties/CPropDlgSBL.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "tests/dialogs/properties/ThermalDialogTestSupport.h"

#include "model/props/CProps_HS3.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/CPieceLinearFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace thermal;

namespace
{
using THT = CPropPanelHeatTransferSBL;

// The values index the holders array of the solid block test, so the order here and there must
// stay the same: 0 is the dialog itself, 1 to 3 its panels.
enum class EWhere
{
    Dialog,
    Temperature,
    HeatTransfer,
    ColdPlate,
};

class ThermalRangeChecksTest : public CThermalDialogTest
{
protected:
    // Looks the set up afresh on each call, through the interior object named Block. That object
    // must exist and hold solid block properties, because both cast results are dereferenced
    // without a test.
    CProps_SBL& Block() const
    {
        return *dynamic_cast<CProps_SBL*>(
            dynamic_cast<CCompObj*>(Interior("Block"))->GetProps());
    }
    /// Runs OK after typing `text`; checks the outcome.
    void CheckOk(CDialog& dialog, CWnd& holder, int id, const char* text, bool accepted,
                 const std::string& message)
    {
        // Both branches below compare the whole message list, so a message left by an earlier case
        // would spoil the result.
        m_host.ClearMessageBoxes();
        // A failed ASSERT leaves this helper only; the loop of the calling test still goes on to
        // its next case.
        ASSERT_TRUE(CHeadlessHost::Type(holder, id, text));
        ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        if (accepted)
        {
            // The streamed text is evaluated only when the expectation fails, that is when the
            // list has an entry, so front() is not called on an empty list.
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            EXPECT_EQ(doc.GetEditDialog(), nullptr) << "OK went through";
            return;
        }
        // Comparing whole lists demands exactly one message box: a repeated message fails just as
        // a missing one does.
        EXPECT_EQ(Messages(), std::vector<std::string>{message});
        ASSERT_EQ(doc.GetEditDialog(), &dialog) << "the dialog stays open";
        // The control is looked up in its holder and not in the dialog, since a panel's fields are
        // children of the panel.
        EXPECT_EQ(CWnd::GetFocus(), holder.GetDlgItem(id)) << "focus on the failing field";
        // A refused dialog is still open here. Cancelling it lets the next case open its own.
        ASSERT_TRUE(CHeadlessHost::Click(dialog, IDCANCEL));
    }
};
} // namespace

// Most limits come as a pair. Emissivity excludes both its ends, so 0 and 1 are refused while 1e-9
// and 0.999 pass; the solar value includes both, so 0 and 1 pass while -0.001 and 1.001 are
// refused.
TEST_F(ThermalRangeChecksTest, TheSolidBlockRefusesEachValueJustOutsideItsLimit)
{
    struct TCase
    {
        // The block type set before the dialog opens. The temperature panel is tested with 0, the
        // heat transfer panel with 1 and the cold plate panel with 2.
        int mode;
        EWhere where;
        int id;
        const char* text;
        bool accepted;
        // The message format of a refused case, filled in with the limit. Accepted cases have null
        // here, and their limit is not used.
        const char* format;
        double limit;
    };
    // Temperatures in degrees Celsius: 0 K shows as -273.15.
    const TCase cases[] = {
        {1, EWhere::Dialog, CPropDlgSBL::IDC_EMISSIVITY, "0", false, kGreater, 0},
        {1, EWhere::Dialog, CPropDlgSBL::IDC_EMISSIVITY, "1e-9", true, nullptr, 0},
        {1, EWhere::Dialog, CPropDlgSBL::IDC_EMISSIVITY, "1", false, kLess, 1},
        {1, EWhere::Dialog, CPropDlgSBL::IDC_EMISSIVITY, "0.999", true, nullptr, 0},
        {1, EWhere::Dialog, CPropDlgSBL::IDC_SOLAR, "-0.001", false, kGreaterOrEqual, 0},
        {1, EWhere::Dialog, CPropDlgSBL::IDC_SOLAR, "0", true, nullptr, 0},
        {1, EWhere::Dialog, CPropDlgSBL::IDC_SOLAR, "1", true, nullptr, 0},
        {1, EWhere::Dialog, CPropDlgSBL::IDC_SOLAR, "1.001", false, kLessOrEqual, 1},
        {0, EWhere::Temperature, CPropPanelTemperature::IDC_TEMPERATURE, "-273.15", false, kGreater,
         -273.15},
        {0, EWhere::Temperature, CPropPanelTemperature::IDC_TEMPERATURE, "-273.14", true, nullptr,
         0},
        {1, EWhere::HeatTransfer, THT::IDC_KX, "-0.001", false, kGreaterOrEqual, 0},
        {1, EWhere::HeatTransfer, THT::IDC_KX, "0", true, nullptr, 0},
        {1, EWhere::HeatTransfer, THT::IDC_KY, "-0.001", false, kGreaterOrEqual, 0},
        {1, EWhere::HeatTransfer, THT::IDC_KZ, "-0.001", false, kGreaterOrEqual, 0},
        {1, EWhere::HeatTransfer, THT::IDC_KZ, "0", true, nullptr, 0},
        {1, EWhere::HeatTransfer, THT::IDC_INITIAL, "-273.16", false, kGreaterOrEqual, -273.15},
        {1, EWhere::HeatTransfer, THT::IDC_INITIAL, "-273.15", true, nullptr, 0},
        {1, EWhere::HeatTransfer, THT::IDC_MAX, "-273.16", false, kGreaterOrEqual, -273.15},
        // A power beyond any equipment is a slip of the exponent, refused with its bound.
        {1, EWhere::HeatTransfer, IDC_POWER, "1e30", false, kLessOrEqual, 1e9},
        {1, EWhere::HeatTransfer, IDC_POWER, "1e9", true, nullptr, 0},
        {1, EWhere::HeatTransfer, IDC_POWER, "-1.5e9", false, kGreaterOrEqual, -1e9},
        {2, EWhere::ColdPlate, CPropPanelColdPlate::IDC_INLET, "-273.15", false, kGreater, -273.15},
        {2, EWhere::ColdPlate, CPropPanelColdPlate::IDC_RESISTANCE, "0", false, kGreater, 0},
        {2, EWhere::ColdPlate, CPropPanelColdPlate::IDC_RESISTANCE, "1e-6", true, nullptr, 0},
        {2, EWhere::ColdPlate, CPropPanelColdPlate::IDC_FLOW_RATE, "0", false, kGreater, 0},
    };
    // Unit 1 makes both the typed text and the limit in the message Celsius. The other range tests
    // select unit 0, where the same lower limit reads 0.
    SelectTemperatureUnit(1);
    SetSwitches(true, true, false, true, true);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " = " + c.text);
        // Each case starts from the same type, conductivities and emissivity, whatever an earlier
        // accepted case left in the block. The emissivity of 0.5 lies inside its limits, so a
        // refusal can only come from the field being typed into.
        Block().SetType(c.mode);
        Block().SetConductivity(1.0, 2.0, 3.0);
        Block().SetEmissivity(0.5);
        auto* dialog = dynamic_cast<CPropDlgSBL*>(OpenProperties());
        ASSERT_NE(dialog, nullptr);
        // Indexed by EWhere. The panels belong to the dialog just opened, so the array is built
        // again for each case.
        CWnd* holders[] = {dialog, &dialog->GetTemperaturePanel(),
                           &dialog->GetHeatTransferPanel(), &dialog->GetColdPlatePanel()};
        CheckOk(*dialog, *holders[static_cast<int>(c.where)], c.id, c.text, c.accepted,
                c.format ? Expected(c.format, c.limit) : std::string());
    }
}

// This dialog runs modally, so CheckOk cannot be used: the typing and the click happen in a
// callback while DoModal runs, and what the callback saw is checked after DoModal has returned.
TEST_F(ThermalRangeChecksTest, JouleCurrentAndTemperaturesMustNotBeNegative)
{
    struct TCase
    {
        int id;
        const char* text;
        bool accepted;
    };
    const TCase cases[] = {
        {CPropDlgJoule::IDC_CURRENT, "-0.001", false},  {CPropDlgJoule::IDC_CURRENT, "0", true},
        {CPropDlgJoule::IDC_REFERENCE, "-0.001", false}, {CPropDlgJoule::IDC_REFERENCE, "0", true},
        {CPropDlgJoule::IDC_LOW, "-0.001", false},      {CPropDlgJoule::IDC_HIGH, "-0.001", false},
        // No check on the resistivity or its coefficient.
        {CPropDlgJoule::IDC_RESISTIVITY, "-1", true},   {CPropDlgJoule::IDC_COEFFICIENT, "-1", true},
    };
    SelectTemperatureUnit(0);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " = " + c.text);
        // A new heat source for each case starts with a current of 0, which is what the check
        // after a refusal compares with.
        ObjRefHolder<CProps_HSx> source;
        source.Assign(new CProps_HS3);
        m_host.ClearMessageBoxes();
        CPropDlgJoule dialog(*source, &doc, nullptr);
        // Starting values that fail the checks of a refused case, should the callback not run or
        // stop at one of its ASSERTs.
        int stillOpen = -1;
        bool focused = false;
        // Has to be set before DoModal, which does not return until the dialog has closed.
        m_host.OnModal(
            [&](CDialog& joule)
            {
                ASSERT_TRUE(CHeadlessHost::Type(joule, c.id, c.text));
                ASSERT_TRUE(CHeadlessHost::Click(joule, IDOK));
                // Read straight after the click: a depth of 1 means that OK has not ended the
                // dialog. The focus too can only be read while the dialog exists.
                stillOpen = m_host.GetModalDepth();
                focused = CWnd::GetFocus() == joule.GetDlgItem(c.id);
            });
        const INT_PTR result = dialog.DoModal();
        // Works both ways: an accepted value must end the dialog with IDOK, and a refused one must
        // end it with some other result.
        EXPECT_EQ(result == IDOK, c.accepted);
        if (!c.accepted)
        {
            EXPECT_EQ(stillOpen, 1);
            EXPECT_TRUE(focused);
            EXPECT_EQ(Messages(), std::vector<std::string>{Expected(kGreaterOrEqual, 0)});
            // Cancelled: the heat source keeps its values.
            EXPECT_EQ(source->GetCurrent(), 0.0);
        }
    }
}

// All limits here are 0, so a case names only the format. The two flow rates differ at the limit
// itself: the pipe accepts 0, while the cold plate refuses it and accepts 1e-9.
TEST_F(ThermalRangeChecksTest, PipeAndColdPlateRefuseValuesOutsideTheirLimits)
{
    struct TCase
    {
        int kind;
        int id;
        const char* text;
        bool accepted;
        const char* format;
    };
    const TCase cases[] = {
        {PROPS_CLP, CPropDlgCLP::IDC_FLOW_RATE, "0", true, nullptr},
        {PROPS_CLP, CPropDlgCLP::IDC_FLOW_RATE, "-1e-9", false, kGreaterOrEqual},
        {PROPS_CLP, IDC_DENSITY, "0", false, kGreater},
        {PROPS_CLP, CPropDlgCLP::IDC_HEAT_CAPACITY, "0", false, kGreater},
        {PROPS_CLP, CPropDlgCLP::IDC_CONDUCTIVITY, "0", false, kGreater},
        {PROPS_CLP, CPropDlgCLP::IDC_CONDUCTIVITY, "1e-9", true, nullptr},
        {PROPS_CLP, CPropDlgCLP::IDC_INLET, "0", false, kGreater},
        {PROPS_CLP, CPropDlgCLP::IDC_OUTLET, "0", false, kGreater},
        {PROPS_CPL, CPropDlgCPL::IDC_RESISTIVITY, "0", false, kGreater},
        {PROPS_CPL, CPropDlgCPL::IDC_FLOW_RATE, "0", false, kGreater},
        {PROPS_CPL, CPropDlgCPL::IDC_FLOW_RATE, "1e-9", true, nullptr},
        {PROPS_CPL, CPropDlgCPL::IDC_INLET, "0", false, kGreater},
    };
    SelectTemperatureUnit(0);
    ObjRefHolder<CCompObj> pipe = CreateComponent(PROPS_CLP, GEOM_BOX);
    ObjRefHolder<CCompObj> plate = CreateComponent(PROPS_CPL, GEOM_BOX);
    ASSERT_TRUE(pipe && plate);
    // The loop finds the components again by these names.
    pipe->SetName("Pipe");
    plate->SetName("Plate");
    pipe->SetSize(TPoint3D(0.1, 0.2, 0.5));
    plate->SetSize(TPoint3D(0.1, 0.2, 0.01));
    doc.GetPackageRoot()->GetInterior()->AddChild(pipe.Get());
    doc.GetPackageRoot()->GetInterior()->AddChild(plate.Get());
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " = " + c.text);
        CNodeObj* node = Interior(c.kind == PROPS_CLP ? "Pipe" : "Plate");
        // OpenProperties takes no object, so the component of the case has to be made the current
        // one first.
        ASSERT_EQ(doc.SetCurrentObject(node, true, true, true), 1);
        CDialog* dialog = OpenProperties();
        ASSERT_NE(dialog, nullptr);
        if (c.kind == PROPS_CPL)
        {
            // Selected before CheckOk types, so the typed value is the last change made before OK.
            ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgCPL::IDC_COOLANT, 2));
        }
        CheckOk(*dialog, *dialog, c.id, c.text, c.accepted,
                c.format ? Expected(c.format, 0) : std::string());
    }
}

// The argument is tested before the value: the point (-1, 0) breaks both rules and gets the
// argument's message. An argument of 0 is allowed, a value of 0 is not.
TEST_F(ThermalRangeChecksTest, TablePointsOfMaterialValuesArePositive)
{
    struct TCase
    {
        double argument;
        double value;
        // The string id of the message, or 0 when the point is accepted.
        UINT refusal;
    };
    // Comparisons with NaN are false, so a test written as value <= 0 would let it through. This
    // case keeps NaN among the refused values.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {-1.0, 5.0, IDS_TABLE_ARGUMENT_NEGATIVE}, {-1e-12, 5.0, IDS_TABLE_ARGUMENT_NEGATIVE},
        {-1.0, 0.0, IDS_TABLE_ARGUMENT_NEGATIVE}, {0.0, 0.0, IDS_TABLE_VALUE_NOT_POSITIVE},
        {10.0, -2.0, IDS_TABLE_VALUE_NOT_POSITIVE}, {10.0, nan, IDS_TABLE_VALUE_NOT_POSITIVE},
        {0.0, 1e-12, 0},                          {300.0, 900.0, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ValidatePositiveTablePoint(c.argument, c.value), c.refusal)
            << c.argument << ", " << c.value;
    // The cases above compare ids only; this ties one of the ids to its text.
    EXPECT_EQ(LoadResString(IDS_TABLE_ARGUMENT_NEGATIVE),
              CString("Please specify table function argument >= 0."));

    // In the table editor of the density: a point of value 0 keeps the editor open.
    SetSwitches(true, false, false, true);
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0.0, 1000.0});
    points.Add({400.0, 0.0});
    ObjRefHolder<CPieceLinearFunc> table;
    table.Assign(new CPieceLinearFunc(std::move(points)));
    Block().GetDensity().SetDependenceFunc(table.Get());
    // The density keeps its table but counts as constant, so the last check can tell whether the
    // refused edit switched the table on.
    Block().GetDensity().SetDependent(false);
    auto* dialog = dynamic_cast<CPropDlgSBL*>(OpenProperties());
    ASSERT_NE(dialog, nullptr);
    int stillOpen = -1;
    // Set before the click below, because the table button runs the editor modally and the click
    // returns only after the editor has closed.
    m_host.OnModal(
        [&](CDialog& editor)
        {
            ASSERT_TRUE(CHeadlessHost::Click(editor, IDOK));
            stillOpen = m_host.GetModalDepth();
        });
    THT& ht = dialog->GetHeatTransferPanel();
    ASSERT_TRUE(CHeadlessHost::Click(ht, THT::IDC_DENSITY_TABLE));
    EXPECT_EQ(stillOpen, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please specify table function value > 0."});
    EXPECT_NE(ht.IsDlgButtonChecked(THT::IDC_DENSITY_TABLE), BST_CHECKED);
}
