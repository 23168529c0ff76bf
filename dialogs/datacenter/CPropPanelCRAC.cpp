// The CRAC dialog's pages.
#include "dialogs/datacenter/CPropPanelCRAC.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "ui/NumericExchange.h"

#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CRoomSettings.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dc;

// Edits a CRAC unit's box, air flow, thermal model and openings on four pages. On each page
// LoadFromLayout copies the layout into members, DoDataExchange moves them to and from the
// controls, ValidateData checks them and SaveToLayout writes them back. The thermal and openings
// pages also check against the layout itself (its flow rate, its width, height and depth), so the
// pages holding those values have to be saved first. The openings page keeps inlets and outlets
// together in one array of rows and parts them again by kind on saving.
IMPLEMENT_DYNAMIC(CPropPanelCRACGeom, CEquipmentBoxPage)
IMPLEMENT_DYNAMIC(CPropPanelCRACFlow, CCoolMdlPage)
IMPLEMENT_DYNAMIC(CPropPanelCRACTherm, CCoolMdlPage)
IMPLEMENT_DYNAMIC(CPropPanelCRACInlets, CEquipmentGridPage)

BEGIN_MESSAGE_MAP(CPropPanelCRACGeom, CEquipmentBoxPage)
    ON_BN_CLICKED(dc::IDC_CRAC_DUCT_AUTO, OnAutoClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropPanelCRACTherm, CCoolMdlPage)
    ON_BN_CLICKED(dc::IDC_CONSTANT_SUPPLY, OnSupplyClicked)
    ON_BN_CLICKED(dc::IDC_VARIABLE_SUPPLY, OnSupplyClicked)
    ON_BN_CLICKED(dc::IDC_OPERATING_POINT, OnModelClicked)
    ON_BN_CLICKED(dc::IDC_TWO_POINTS, OnModelClicked)
    ON_BN_CLICKED(dc::IDC_THERMOSTATIC, OnThermostaticClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropPanelCRACInlets, CEquipmentGridPage)
    ON_BN_CLICKED(dc::IDC_INLETS_ADD, OnAdd)
    ON_BN_CLICKED(dc::IDC_INLETS_REMOVE, OnRemove)
    ON_BN_CLICKED(dc::IDC_INLETS_REMOVE_ALL, RemoveAllRows)
END_MESSAGE_MAP()

namespace
{
/// The room settings of the document, when it has them.

/// Largest amount by which an opening may pass its face, m.
constexpr double kFaceTolerance = 1e-5;
/// Upper limit of the discharge angle, rad.
constexpr double kMaxAlpha = 1.570796;
} // namespace

// ---- General --------------------------------------------------------------------------------

CPropPanelCRACGeom::CPropPanelCRACGeom(IModelDocument* document)
    : CEquipmentBoxPage(kCRACGeomTemplate, {IDC_CRAC_OFF, IDC_NAME, IDC_NAMEPLATE, IDC_CRAC_WIDTH,
                                            IDC_CRAC_HEIGHT, IDC_CRAC_DEPTH}),
      m_pDocument(document)
{
    AddUnitLabel(IDC_CRAC_WIDTH_LABEL, kUnitLength);
    AddUnitLabel(IDC_CRAC_HEIGHT_LABEL, kUnitLength);
    AddUnitLabel(IDC_CRAC_DEPTH_LABEL, kUnitLength);
    AddUnitLabel(IDC_CRAC_DUCT_LABEL, kUnitLength);
}

CPropPanelCRACGeom::~CPropPanelCRACGeom() = default;

// The page's members stay as they were when the layout is missing or is not a CRAC; SaveToLayout
// makes the same test before writing.
void CPropPanelCRACGeom::LoadFromLayout()
{
    auto* layout = dynamic_cast<CCRACLayout*>(m_pLayout);
    if (!layout)
        return;
    LoadBox();
    m_ductHeight = layout->DuctHeight;
    m_bDuctAuto = layout->DuctToCeiling ? 1 : 0;
    m_bTurningVanes = layout->TurningVanes ? 1 : 0;
    // With return ducts up to a drop ceiling the duct always reaches the ceiling.
    const CRoomSettings* room = FindRoomSettings(m_pDocument);
    // Only the page's member is forced here, but SaveToLayout writes it to DuctToCeiling, so
    // saving the page in such a room stores true even if the layout held false.
    if (room && room->DropCeiling && room->ReturnDucts)
        m_bDuctAuto = 1;
    // Comes after the room test because it reads the final m_bDuctAuto.
    UpdateEnabling();
}

void CPropPanelCRACGeom::SaveToLayout()
{
    auto* layout = dynamic_cast<CCRACLayout*>(m_pLayout);
    if (!layout)
        return;
    SaveBox();
    layout->DuctHeight = m_ductHeight;
    layout->DuctToCeiling = m_bDuctAuto != 0;
    layout->TurningVanes = m_bTurningVanes != 0;
}

void CPropPanelCRACGeom::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    ExchangeBox(pDX);
    DDX_UnitDouble(pDX, IDC_CRAC_DUCT_HEIGHT, m_ductHeight, units, kUnitLength, false);
    DDX_Check(pDX, IDC_CRAC_DUCT_AUTO, m_bDuctAuto);
    DDX_Check(pDX, IDC_CRAC_VANES, m_bTurningVanes);
    ExchangeColor(pDX, m_color);
}

// Reads the one check box straight into its member instead of exchanging the whole page, so
// numbers still being typed in other fields are neither parsed nor refused by the click.
void CPropPanelCRACGeom::OnAutoClicked()
{
    m_bDuctAuto = IsDlgButtonChecked(IDC_CRAC_DUCT_AUTO) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

// The height can be typed only while "Auto" is off. Disabling the field does not clear
// m_ductHeight: the value is still validated and saved, and is there again when "Auto" is switched
// off.
void CPropPanelCRACGeom::UpdateEnabling()
{
    EnableDlgItem(GetSafeHwnd(), IDC_CRAC_DUCT_HEIGHT, m_bDuctAuto == 0);
}

BOOL CPropPanelCRACGeom::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The duct height is looked at only after the box has passed. It is checked with "Auto" on as
    // well, and zero is accepted.
    return ValidateBox() && ValidateGreaterOrEqual(m_ductHeight, 0.0, units, kUnitLength, this,
                                                   IDC_CRAC_DUCT_HEIGHT, false);
}

// ---- Air Flow -------------------------------------------------------------------------------

CPropPanelCRACFlow::CPropPanelCRACFlow() : CCoolMdlPage(kCRACFlowTemplate)
{
    AddUnitLabel(IDC_CRAC_FLOW_LABEL, kUnitFlowRate);
    AddUnitLabel(IDC_CRAC_ALPHA_LABEL, kUnitAngle);
    AddPicture(IDC_CRAC_ALPHA_PICTURE, IDB_CRAC_ALPHA);
}

CPropPanelCRACFlow::~CPropPanelCRACFlow() = default;

void CPropPanelCRACFlow::LoadFromLayout()
{
    auto* layout = dynamic_cast<CCRACLayout*>(m_pLayout);
    if (!layout)
        return;
    m_flowRate = layout->FlowRate;
    m_alpha = layout->Alpha;
}

void CPropPanelCRACFlow::SaveToLayout()
{
    auto* layout = dynamic_cast<CCRACLayout*>(m_pLayout);
    if (!layout)
        return;
    layout->FlowRate = m_flowRate;
    layout->Alpha = m_alpha;
}

void CPropPanelCRACFlow::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_CRAC_FLOW, m_flowRate, units, kUnitFlowRate, false);
    DDX_UnitDouble(pDX, IDC_CRAC_ALPHA, m_alpha, units, kUnitAngle, false);
}

// The checks run in order and stop at the first that fails. Zero flow and a zero angle both pass;
// the angle's upper limit, kMaxAlpha, lies just under a quarter turn (pi/2 is 1.5707963...). The
// limits are compared in the stored unit, radians for the angle, whatever unit is displayed.
BOOL CPropPanelCRACFlow::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    return ValidateGreaterOrEqual(m_flowRate, 0.0, units, kUnitFlowRate, this, IDC_CRAC_FLOW,
                                  false) &&
           ValidateGreaterOrEqual(m_alpha, 0.0, units, kUnitAngle, this, IDC_CRAC_ALPHA, false) &&
           ValidateLess(m_alpha, kMaxAlpha, units, kUnitAngle, this, IDC_CRAC_ALPHA, false);
}

// ---- Thermal Model --------------------------------------------------------------------------

CPropPanelCRACTherm::CPropPanelCRACTherm() : CCoolMdlPage(kCRACThermTemplate)
{
    AddUnitLabel(IDC_CONSTANT_TSUPPLY_LABEL, kUnitTemperature);
    AddUnitLabel(IDC_THERMOSTAT_T_LABEL, kUnitTemperature);
    AddUnitLabel(IDC_OP_TRETURN_LABEL, kUnitTemperature);
    AddUnitLabel(IDC_OP_TSUPPLY_LABEL, kUnitTemperature);
    // One label heads the return temperatures of both points and the next one both heats, so two
    // entries cover four fields.
    AddUnitLabel(IDC_TP_TRETURN_LABEL, kUnitTemperature);
    AddUnitLabel(IDC_TP_HEAT_LABEL, kUnitPower);
}

CPropPanelCRACTherm::~CPropPanelCRACTherm() = default;

BOOL CPropPanelCRACTherm::OnInitDialog()
{
    CCoolMdlPage::OnInitDialog();
    // UpdateEnabling does nothing without a window, so a call made by LoadFromLayout before the
    // dialog existed had no effect. Calling it again here puts the controls in step with the
    // loaded choices.
    UpdateEnabling();
    return TRUE;
}

// No cast to CCRACLayout is needed, since the values read here belong to the CCoolMdlLayout base.
// That is what lets another kind of cooling unit use the page.
void CPropPanelCRACTherm::LoadFromLayout()
{
    if (!m_pLayout)
        return;
    const CCoolMdlLayout& l = *m_pLayout;
    // The radio index counts from the first button of the group, so the flag is turned round: true
    // gives 0 (the first button), false gives 1. SaveToLayout reverses this by comparing with 0.
    m_nSupply = l.ConstantSupply ? 0 : 1;
    m_nModel = l.UseOperatingPoint ? 0 : 1;
    m_bThermostatic = l.ThermostaticControl ? 1 : 0;
    m_constantSupplyTemp = l.ConstantSupplyTemp;
    m_thermostatTemp = l.ThermostatTemp;
    m_returnTemp = l.ReturnTemp;
    m_supplyTemp = l.SupplyTemp;
    m_risePer5K = l.SupplyRisePer5K;
    m_returnTemp1 = l.ReturnTemp1;
    m_returnTemp2 = l.ReturnTemp2;
    m_sensibleHeat1 = l.SensibleHeat1;
    m_sensibleHeat2 = l.SensibleHeat2;
    UpdateEnabling();
}

// Saves the values of both supply kinds and both models, not just the chosen ones, so figures
// entered for an alternative survive a switch away from it. ValidateData checks only those in use.
void CPropPanelCRACTherm::SaveToLayout()
{
    if (!m_pLayout)
        return;
    CCoolMdlLayout& l = *m_pLayout;
    l.ConstantSupply = m_nSupply == 0;
    l.UseOperatingPoint = m_nModel == 0;
    l.ThermostaticControl = m_bThermostatic != 0;
    l.ConstantSupplyTemp = m_constantSupplyTemp;
    l.ThermostatTemp = m_thermostatTemp;
    l.ReturnTemp = m_returnTemp;
    l.SupplyTemp = m_supplyTemp;
    l.SupplyRisePer5K = m_risePer5K;
    l.ReturnTemp1 = m_returnTemp1;
    l.ReturnTemp2 = m_returnTemp2;
    l.SensibleHeat1 = m_sensibleHeat1;
    l.SensibleHeat2 = m_sensibleHeat2;
}

void CPropPanelCRACTherm::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // Each radio group is named by its first button, and the member holds the position within the
    // group. The button order in the template must therefore match the 0 and 1 used in the load,
    // save and validation code.
    DDX_Radio(pDX, IDC_CONSTANT_SUPPLY, m_nSupply);
    DDX_Radio(pDX, IDC_OPERATING_POINT, m_nModel);
    DDX_Check(pDX, IDC_THERMOSTATIC, m_bThermostatic);
    DDX_UnitDouble(pDX, IDC_CONSTANT_TSUPPLY, m_constantSupplyTemp, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_THERMOSTAT_T, m_thermostatTemp, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_OP_TRETURN, m_returnTemp, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_OP_TSUPPLY, m_supplyTemp, units, kUnitTemperature, false);
    // The rise goes through without a units table, so it is shown and read as stored, whichever
    // unit system is displayed. ValidateData passes a null table for it for the same reason.
    DDX_Double(pDX, IDC_OP_RISE, m_risePer5K, false);
    DDX_UnitDouble(pDX, IDC_TP_TRETURN1, m_returnTemp1, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_TP_TRETURN2, m_returnTemp2, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_TP_HEAT1, m_sensibleHeat1, units, kUnitPower, false);
    DDX_UnitDouble(pDX, IDC_TP_HEAT2, m_sensibleHeat2, units, kUnitPower, false);
}

// Works from the broad choice to the narrow one: the supply kind first, then the model, then the
// thermostat. With variable supply, the operating point and no thermostat (1, 0, 0), kVariable
// enables its whole list, kTwoPoints then turns its six controls off, and the thermostat
// temperature goes off last. Swapping the order would let kVariable enable the fields of the model
// not chosen.
void CPropPanelCRACTherm::UpdateEnabling()
{
    const HWND page = GetSafeHwnd();
    if (!page)
        return;
    // Each list must end in -1, because EnableDlgItems is given no length.
    static const int kConstant[] = {IDC_CONSTANT_TSUPPLY, IDC_CONSTANT_TSUPPLY_LABEL, -1};
    static const int kVariable[] = {IDC_TP_TRETURN1,
                                    IDC_TP_TRETURN_LABEL,
                                    IDC_TP_HEAT1,
                                    IDC_TP_HEAT_LABEL,
                                    IDC_TP_TRETURN2,
                                    IDC_TP_HEAT2,
                                    IDC_OP_TRETURN,
                                    IDC_OP_TRETURN_LABEL,
                                    IDC_OP_TSUPPLY,
                                    IDC_OP_TSUPPLY_LABEL,
                                    IDC_OP_RISE,
                                    IDC_THERMOSTATIC,
                                    IDC_THERMOSTAT_T,
                                    IDC_THERMOSTAT_T_LABEL,
                                    IDC_OPERATING_POINT,
                                    IDC_TWO_POINTS,
                                    -1};
    static const int kTwoPoints[] = {IDC_TP_TRETURN1,
                                     IDC_TP_TRETURN_LABEL,
                                     IDC_TP_HEAT1,
                                     IDC_TP_HEAT_LABEL,
                                     IDC_TP_TRETURN2,
                                     IDC_TP_HEAT2,
                                     -1};
    static const int kOperatingPoint[] = {IDC_OP_TRETURN,
                                          IDC_OP_TRETURN_LABEL,
                                          IDC_OP_TSUPPLY,
                                          IDC_OP_TSUPPLY_LABEL,
                                          IDC_OP_RISE,
                                          IDC_OP_RISE_LABEL,
                                          -1};
    const bool constant = m_nSupply == 0;
    EnableDlgItems(page, kConstant, constant);
    EnableDlgItems(page, kVariable, !constant);
    // With constant supply the narrower steps must not run, or they would enable model fields that
    // were just disabled.
    if (constant)
        return;
    EnableDlgItems(page, kTwoPoints, m_nModel == 1);
    EnableDlgItems(page, kOperatingPoint, m_nModel == 0);
    EnableDlgItem(page, IDC_THERMOSTAT_T, m_bThermostatic != 0);
}

void CPropPanelCRACTherm::OnSupplyClicked()
{
    // The member has to be updated before UpdateEnabling, which looks at the members and not at
    // the buttons.
    m_nSupply = GetRadioIndex(GetSafeHwnd(), IDC_CONSTANT_SUPPLY);
    UpdateEnabling();
}

void CPropPanelCRACTherm::OnModelClicked()
{
    m_nModel = GetRadioIndex(GetSafeHwnd(), IDC_OPERATING_POINT);
    UpdateEnabling();
}

void CPropPanelCRACTherm::OnThermostaticClicked()
{
    m_bThermostatic = IsDlgButtonChecked(IDC_THERMOSTATIC) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

// Checks only what the chosen supply and model use; values of the other choices may be anything
// and do not block the dialog.
BOOL CPropPanelCRACTherm::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    if (m_nSupply == 0)
        return ValidateGreaterOrEqual(m_constantSupplyTemp, 0.0, units, kUnitTemperature, this,
                                      IDC_CONSTANT_TSUPPLY, false);
    // The thermostat temperature belongs to both variable models, so it is checked before they
    // part, and only when the control is switched on.
    if (m_bThermostatic && !ValidateGreaterOrEqual(m_thermostatTemp, 0.0, units, kUnitTemperature,
                                                   this, IDC_THERMOSTAT_T, false))
        return FALSE;
    if (m_nModel == 1)
    {
        if (!ValidateGreaterOrEqual(m_returnTemp1, 0.0, units, kUnitTemperature, this,
                                    IDC_TP_TRETURN1, false) ||
            !ValidateGreaterOrEqual(m_returnTemp2, 0.0, units, kUnitTemperature, this,
                                    IDC_TP_TRETURN2, false) ||
            !ValidateGreater(m_sensibleHeat1, 0.0, units, kUnitPower, this, IDC_TP_HEAT1, false) ||
            !ValidateGreater(m_sensibleHeat2, 0.0, units, kUnitPower, this, IDC_TP_HEAT2, false))
            return FALSE;
        // Equal return temperatures give no slope, and without flow the heat gives no
        // temperature: either would reach the solver as an infinite value.
        if (m_returnTemp1 == m_returnTemp2)
        {
            WarnAndFocusItem(GetSafeHwnd(), IDS_EQUAL_RETURN_TEMPS, IDC_TP_TRETURN2, true);
            return FALSE;
        }
        // The flow rate is read from the layout because this page has no field for it, so the page
        // that has one must be saved before this check. Writing the test as a negated "greater
        // than" also refuses a NaN. Without a layout the test is passed over.
        if (m_pLayout && !(m_pLayout->FlowRate > 0.0))
        {
            WarnAndFocusItem(GetSafeHwnd(), IDS_TWO_POINTS_NO_FLOW, IDC_TP_HEAT1, true);
            return FALSE;
        }
        return TRUE;
    }
    // Operating point: both temperatures may be zero, but the rise must be above zero.
    return ValidateGreaterOrEqual(m_returnTemp, 0.0, units, kUnitTemperature, this, IDC_OP_TRETURN,
                                  false) &&
           ValidateGreaterOrEqual(m_supplyTemp, 0.0, units, kUnitTemperature, this, IDC_OP_TSUPPLY,
                                  false) &&
           ValidateGreater(m_risePer5K, 0.0, nullptr, kUnitNone, this, IDC_OP_RISE, false);
}

// ---- Inlets and Outlets ---------------------------------------------------------------------

CPropPanelCRACInlets::CPropPanelCRACInlets(IModelDocument* document, CDialog* dialog)
    : CEquipmentGridPage(kCRACInletsTemplate, document, dialog, IDC_INLETS_GRID, IDC_INLETS_ADD,
                         IDC_INLETS_REMOVE_ALL)
{
    // One unit label is enough, since columns A to D all hold lengths.
    AddUnitLabel(IDC_INLETS_LABEL, kUnitLength);
    AddPicture(IDC_SIDE_PICTURE, IDB_SIDE_FIRST);
}

CPropPanelCRACInlets::~CPropPanelCRACInlets() = default;

BOOL CPropPanelCRACInlets::OnInitDialog()
{
    CEquipmentGridPage::OnInitDialog();
    if (m_grid.GetSafeHwnd())
    {
        CRect client;
        m_grid.GetClientRect(&client);
        // Shares the client width, less 18, equally among the six columns: a client 438 wide gives
        // (438 - 18) / 6 = 70 each. The floor of 10 keeps the width positive when the grid is very
        // narrow.
        const int width = std::max((client.Width() - 18) / COL_COUNT, 10);
        // The headings are in the order of EColumn; a new column needs its entry at the same
        // place.
        static const unsigned int kHeadings[COL_COUNT] = {IDS_COL_TYPE, IDS_COL_SIDE, IDS_COL_A,
                                                          IDS_COL_B,    IDS_COL_C,    IDS_COL_D};
        m_grid.SetNumberCols(COL_COUNT);
        for (int j = 0; j < COL_COUNT; ++j)
            m_grid.SetColHeading(j, LoadResString(kHeadings[j]), width);
    }
    // Fills the grid only after its columns are set up, as the rows may have been loaded before
    // the window existed.
    ShowRecordsFromTop();
    return TRUE;
}

// Inlets come first, then outlets. Rows entered as outlet, inlet, outlet are therefore shown as
// inlet, outlet, outlet once they have been saved and loaded again.
void CPropPanelCRACInlets::LoadFromLayout()
{
    auto* layout = dynamic_cast<CCRACLayout*>(m_pLayout);
    if (!layout)
        return;
    m_rows.RemoveAll();
    for (int i = 0; i < layout->Inlets.GetCount(); ++i)
        m_rows.Add(layout->Inlets[i]);
    for (int i = 0; i < layout->Outlets.GetCount(); ++i)
        m_rows.Add(layout->Outlets[i]);
    // There is always at least one row to put the cursor on and edit.
    if (m_rows.GetCount() == 0)
        m_rows.Add(CFlow());
    RefreshGrid();
}

// Rebuilds both of the layout's lists from the rows. A row whose kind is not KIND_OUTLET is saved
// as an inlet, with its kind set to match the list it goes into.
void CPropPanelCRACInlets::SaveToLayout()
{
    auto* layout = dynamic_cast<CCRACLayout*>(m_pLayout);
    if (!layout)
        return;
    // Drops the blank row kept for typing. Only the last row is treated this way, just as
    // ValidateData leaves out only the last one when it is empty.
    if (m_rows.GetCount() > 0 && m_rows[m_rows.GetCount() - 1].IsEmpty())
        m_rows.RemoveAt(m_rows.GetCount() - 1);
    layout->Inlets.RemoveAll();
    layout->Outlets.RemoveAll();
    for (int i = 0; i < m_rows.GetCount(); ++i)
    {
        // Works on a copy, so that setting the kind does not alter the page's own row.
        CFlow record = m_rows[i];
        if (record.Kind == CFlow::KIND_OUTLET)
            layout->Outlets.Add(record);
        else
        {
            record.Kind = CFlow::KIND_INLET;
            layout->Inlets.Add(record);
        }
    }
    // The page goes on showing what was saved (a blank row when nothing is left).
    if (m_rows.GetCount() == 0)
        m_rows.Add(CFlow());
}

// Rewrites every cell from m_rows, which holds the real data; the grid only displays it. Before
// the window exists it does nothing.
void CPropPanelCRACInlets::RefreshGrid()
{
    if (!m_grid.GetSafeHwnd())
        return;
    m_grid.SetRows(m_rows.GetCount());
    const CUnitsTable* units = GetUnitsTable();
    for (int i = 0; i < m_rows.GetCount(); ++i)
    {
        const CFlow& r = m_rows[i];
        m_grid.QuickSetText(COL_TYPE, i,
                            LoadResString(r.Kind == CFlow::KIND_OUTLET ? IDS_OUTLET : IDS_INLET));
        // A side outside 0 to 5 would pick an unrelated string, so its cell is left blank.
        const bool knownSide = r.Side >= 0 && r.Side < 6;
        m_grid.QuickSetText(COL_SIDE, i,
                            knownSide ? LoadResString(IDS_SIDE_FIRST + static_cast<UINT>(r.Side))
                                      : CString());
        const double values[4] = {r.A, r.B, r.C, r.D};
        for (int k = 0; k < 4; ++k)
        {
            // Without a units table the stored value is shown as it is.
            const double shown =
                units ? units->ToDisplay(kUnitLength, values[k], false) : values[k];
            char text[64];
            // "%g" gives six significant digits: 1.2345678 is shown as 1.23457. The row in m_rows
            // keeps the full value, and validation and saving use that, not the cell's text.
            std::snprintf(text, sizeof text, "%g", shown);
            m_grid.QuickSetText(COL_A + k, i, text);
        }
    }
    m_grid.Invalidate();
    // Has to follow the filling of the cells, because the picture is chosen from the Side text.
    ShowSideImage();
}

// Finds the side by comparing the current row's Side text with the six side names. The match at
// position k gives picture IDB_SIDE_FIRST + k, so the strings and the bitmaps must be numbered
// consecutively in the same order, that of the Side values. With no current row or no match,
// m_nSidePicture is 0 and SetPicture is not called.
void CPropPanelCRACInlets::ShowSideImage()
{
    m_nSidePicture = 0;
    const int row = m_grid.GetSafeHwnd() ? m_grid.GetCurrentRow() : -1;
    if (row < 0)
        return;
    const CString side = m_grid.QuickGetText(COL_SIDE, row);
    for (UINT k = 0; k < 6; ++k)
        if (side == LoadResString(IDS_SIDE_FIRST + k))
            m_nSidePicture = IDB_SIDE_FIRST + k;
    if (m_nSidePicture)
        SetPicture(IDC_SIDE_PICTURE, m_nSidePicture);
}

void CPropPanelCRACInlets::OnTextEditEnd(int col, int row, const CString& text)
{
    // Refuses columns other than A to D, which would index outside the table of fields below, and
    // rows that no longer exist.
    if (row < 0 || row >= m_rows.GetCount() || col < COL_A || col > COL_D)
        return;
    double value = 0.0;
    if (ReadCellNumber(text, kUnitLength, false, value))
    {
        CFlow& r = m_rows[row];
        // The table follows the column order: COL_B is 3 and COL_A is 2, so an edit in column B
        // gives index 1 and sets r.B.
        double* fields[4] = {&r.A, &r.B, &r.C, &r.D};
        *fields[col - COL_A] = value;
        MarkModified();
    }
    // Runs for refused text too: the row was not changed, so showing it again puts the old number
    // back in place of what was typed.
    RefreshAfterEdit();
}

// The list index is stored directly as the kind or the side, so the lists built in StartCellEdit
// must be in the order of those values. An index that does not fit its column changes nothing and
// does not mark the document as modified.
void CPropPanelCRACInlets::OnComboEditEnd(int col, int row, int index)
{
    if (row < 0 || row >= m_rows.GetCount())
        return;
    if (col == COL_TYPE && (index == CFlow::KIND_INLET || index == CFlow::KIND_OUTLET))
        m_rows[row].Kind = index;
    else if (col == COL_SIDE && index >= 0 && index < 6)
        m_rows[row].Side = index;
    else
        return;
    MarkModified();
    RefreshGrid();
}

// Type and Side open a list with the row's present value chosen; the other columns use the grid's
// own edit box, which is handed the key that started the edit. A call during a running edit is
// ignored, so a second editor is not opened over the first.
void CPropPanelCRACInlets::StartCellEdit(UINT key)
{
    if (!m_grid.GetSafeHwnd() || m_grid.IsEditing())
        return;
    const int row = m_grid.GetCurrentRow();
    const int col = m_grid.GetCurrentCol();
    if (row < 0 || row >= m_rows.GetCount())
        return;
    if (col == COL_TYPE)
        OpenCellList(col, row, {LoadResString(IDS_INLET), LoadResString(IDS_OUTLET)},
                     m_rows[row].Kind);
    else if (col == COL_SIDE)
    {
        // A name's position in this list is the Side value that OnComboEditEnd stores.
        std::vector<CString> sides;
        for (UINT k = 0; k < 6; ++k)
            sides.push_back(LoadResString(IDS_SIDE_FIRST + k));
        OpenCellList(col, row, sides, m_rows[row].Side);
    }
    else
        (void)m_grid.StartEdit(key);
    ShowSideImage();
}

// Adds a row only when there is none or the last one is valid; otherwise the cursor just goes to
// the unfinished row. This keeps repeated use of Add or Insert from piling up incomplete rows.
void CPropPanelCRACInlets::AddRow()
{
    const int n = m_rows.GetCount();
    if (n == 0 || m_rows[n - 1].IsValid())
    {
        m_rows.Add(CFlow());
        RefreshGrid();
    }
    GoToLastRow();
}

// Stops at the first row that fails and names it in a message. Sizes come from the layout, not
// from the General page's fields. Without a CRAC layout there is nothing to measure against, and
// the page passes.
BOOL CPropPanelCRACInlets::ValidateData()
{
    auto* layout = dynamic_cast<CCRACLayout*>(m_pLayout);
    if (!layout)
        return TRUE;
    const double W = layout->Width;
    const double H = layout->Height;
    const double Dp = layout->Depth;
    int n = m_rows.GetCount();
    // An empty last row is only waiting for input and is not saved, so it is not checked.
    if (n > 0 && m_rows[n - 1].IsEmpty())
        --n;
    for (int i = 0; i < n; ++i)
    {
        const CFlow& r = m_rows[i];
        // A and C run along one edge of the face, B and D along the other. For a unit with W = 1,
        // H = 2 and Dp = 0.8, the limits of A + C and B + D are 0.8 and 1 on the top or bottom, 2
        // and 1 on the front or rear, and 2 and 0.8 on the remaining sides.
        double acLimit = H;
        double bdLimit = Dp;
        if (r.Side == CFlow::SIDE_BOTTOM || r.Side == CFlow::SIDE_TOP)
        {
            acLimit = Dp;
            bdLimit = W;
        }
        else if (r.Side == CFlow::SIDE_REAR || r.Side == CFlow::SIDE_FRONT)
            bdLimit = W;
        // Rows are counted from 1 in the messages.
        const int number = i + 1;
        CString message;
        // Formats with a letter must take a string and then an integer, the others one integer
        // only; the resource strings have to agree with this. Each call replaces the message, so
        // of several failures in one row the last one checked is shown.
        const auto form = [&](unsigned int id, const char* parameter)
        {
            if (parameter)
                message.Format(LoadResString(id).GetString(), parameter, number);
            else
                message.Format(LoadResString(id).GetString(), number);
        };
        if (r.A <= 0.0)
            form(IDS_INLET_MORE_THAN_ZERO, "A");
        if (r.B <= 0.0)
            form(IDS_INLET_MORE_THAN_ZERO, "B");
        if (r.C < 0.0)
            form(IDS_INLET_NOT_NEGATIVE, "C");
        if (r.D < 0.0)
            form(IDS_INLET_NOT_NEGATIVE, "D");
        // The tolerance lets an opening fill its face exactly in spite of rounding in the sum:
        // against a limit of 2, a total of 2.000005 passes and 2.0001 is refused.
        if (r.A + r.C - acLimit > kFaceTolerance)
            form(IDS_INLET_AC_TOO_BIG, nullptr);
        if (r.B + r.D - bdLimit > kFaceTolerance)
            form(IDS_INLET_BD_TOO_BIG, nullptr);
        if (!message.IsEmpty())
        {
            (void)AfxMessageBox(message, MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }
    return TRUE;
}

// ---- Grid notifications ---------------------------------------------------------------------

void CPropPanelCRACInlets::OnClick(const CGridClick& /*click*/)
{
    ShowSideImage();
}

// ShowSideImage asks the grid for the current row itself, so the details of the change are not
// needed here.
void CPropPanelCRACInlets::OnCellChange(const CGridCellChange& /*change*/)
{
    ShowSideImage();
}
