// The rack dialog's pages.
#include "dialogs/datacenter/CPropPanelRack.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "dialogs/properties/RangeValidation.h"

#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

using namespace dc;

// Moves a rack's data between a CRackLayout and three dialog pages. Loading copies layout fields
// into page members, DoDataExchange carries the members of the first two pages to and from their
// controls, ValidateData judges the members, and saving writes them back to the layout. The third
// page works on its own copy of the server entries, which its grid edits change directly and
// RefreshGrid redraws together with the totals. Loading and saving do nothing unless the layout is
// a CRackLayout. Saving makes no checks, so validation has to come before it.
IMPLEMENT_DYNAMIC(CPropPanelRackGeom, CEquipmentBoxPage)
IMPLEMENT_DYNAMIC(CPropPanelRackFlowConf, CCoolMdlPage)
IMPLEMENT_DYNAMIC(CPropPanelRackServers, CEquipmentGridPage)

BEGIN_MESSAGE_MAP(CPropPanelRackGeom, CEquipmentBoxPage)
    ON_BN_CLICKED(dc::IDC_RACK_REAR_DOOR, OnRearDoorClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropPanelRackFlowConf, CCoolMdlPage)
    ON_CONTROL_RANGE(BN_CLICKED, dc::IDC_FROM_FRONT, dc::IDC_FROM_FRONT + 7, OnFaceClicked)
    ON_BN_CLICKED(dc::IDC_EXHAUST_DUCT, OnDuctClicked)
    ON_BN_CLICKED(dc::IDC_CABLE_CUTOUT, OnCutoutClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropPanelRackServers, CEquipmentGridPage)
    ON_BN_CLICKED(dc::IDC_SERVERS_ADD, OnAdd)
    ON_BN_CLICKED(dc::IDC_SERVERS_UP, MoveUp)
    ON_BN_CLICKED(dc::IDC_SERVERS_DOWN, MoveDown)
    ON_BN_CLICKED(dc::IDC_SERVERS_REMOVE, OnRemove)
    ON_BN_CLICKED(dc::IDC_SERVERS_REMOVE_ALL, RemoveAllRows)
END_MESSAGE_MAP()

namespace
{
/// Largest amount by which the entries may pass the rack's height, m.
constexpr double kHeightTolerance = 1e-5;
/// Free space shown as 0 below this, m.
constexpr double kFreeSpaceZero = 0.001;

// Formats a number for a cell or a total. %g keeps six significant digits, so 1234567 appears as
// 1.23457e+06; only the text is shortened, the entry keeps its full value.
CString FormatG(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Compares six fields with a default-constructed RackServer, the same thing AddRow appends.
// SaveToLayout and ValidateData use it to leave out an unfilled last row, so a field added to
// RackServer has to be compared here too, or a row where only that field is set would be dropped.
bool IsBlank(const RackServer& entry)
{
    const RackServer blank;
    return entry.Type == blank.Type && entry.FlowGiven == blank.FlowGiven &&
           entry.Height == blank.Height && entry.FlowRate == blank.FlowRate &&
           entry.TempRise == blank.TempRise && entry.HeatLoad == blank.HeatLoad;
}
} // namespace

// ---- General --------------------------------------------------------------------------------

CPropPanelRackGeom::CPropPanelRackGeom()
    : CEquipmentBoxPage(kRackGeomTemplate, {IDC_RACK_OFF, IDC_RACK_NAME, IDC_RACK_NAMEPLATE,
                                            IDC_RACK_WIDTH, IDC_RACK_HEIGHT, IDC_RACK_DEPTH})
{
    AddUnitLabel(IDC_RACK_WIDTH_LABEL, kUnitLength);
    AddUnitLabel(IDC_RACK_HEIGHT_LABEL, kUnitLength);
    AddUnitLabel(IDC_RACK_DEPTH_LABEL, kUnitLength);
    AddUnitLabel(IDC_RACK_TMAX_LABEL, kUnitTemperature);
    AddUnitLabel(IDC_RACK_DOOR_THICKNESS_LABEL, kUnitLength);
}

CPropPanelRackGeom::~CPropPanelRackGeom() = default;

void CPropPanelRackGeom::LoadFromLayout()
{
    // A missing layout and one of another type both give null here, and the page then keeps the
    // values it has.
    auto* layout = dynamic_cast<CRackLayout*>(m_pLayout);
    if (!layout)
        return;
    LoadBox();
    m_maxInletTemp = layout->MaxInletTemp;
    m_bRearDoor = layout->RearDoor ? 1 : 0;
    m_heatRemoval = layout->HeatRemoval;
    m_doorThickness = layout->RearDoorThickness;
    // The door fields follow m_bRearDoor, so their enabling is refreshed once the flag has been
    // loaded.
    UpdateEnabling();
}

// Writes the members, not the controls, so typed text counts only after DoDataExchange has brought
// it into the members.
void CPropPanelRackGeom::SaveToLayout()
{
    auto* layout = dynamic_cast<CRackLayout*>(m_pLayout);
    if (!layout)
        return;
    SaveBox();
    layout->MaxInletTemp = m_maxInletTemp;
    layout->RearDoor = m_bRearDoor != 0;
    layout->HeatRemoval = m_heatRemoval;
    layout->RearDoorThickness = m_doorThickness;
}

// One routine serves both directions: pDX decides whether members go to the controls or control
// text comes back. A value with a unit passes through the units table; the heat removal is a plain
// percentage and does not.
void CPropPanelRackGeom::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    ExchangeBox(pDX);
    DDX_UnitDouble(pDX, IDC_RACK_TMAX, m_maxInletTemp, units, kUnitTemperature, false);
    DDX_Check(pDX, IDC_RACK_REAR_DOOR, m_bRearDoor);
    DDX_Double(pDX, IDC_RACK_HEAT_REMOVAL, m_heatRemoval, false);
    DDX_UnitDouble(pDX, IDC_RACK_DOOR_THICKNESS, m_doorThickness, units, kUnitLength, false);
    ExchangeColor(pDX, m_color);
}

void CPropPanelRackGeom::OnRearDoorClicked()
{
    // Reads just this box instead of running a full exchange, so a half-typed number elsewhere on
    // the page is neither parsed nor reported by a click.
    m_bRearDoor = IsDlgButtonChecked(IDC_RACK_REAR_DOOR) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

void CPropPanelRackGeom::UpdateEnabling()
{
    // The list of control ids ends with -1; new ids go before it.
    static const int kDoor[] = {IDC_RACK_HEAT_REMOVAL, IDC_RACK_HEAT_REMOVAL_LABEL,
                                IDC_RACK_DOOR_THICKNESS, IDC_RACK_DOOR_THICKNESS_LABEL, -1};
    EnableDlgItems(GetSafeHwnd(), kDoor, m_bRearDoor != 0);
}

BOOL CPropPanelRackGeom::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The || chain stops at the first failed check, so later fields are not examined until the
    // earlier ones pass.
    if (!ValidateBox() ||
        !ValidateGreater(m_maxInletTemp, 0.0, units, kUnitTemperature, this, IDC_RACK_TMAX,
                         false) ||
        !ValidateGreater(m_doorThickness, 0.0, units, kUnitLength, this, IDC_RACK_DOOR_THICKNESS,
                         false))
        return FALSE;
    // The share of the heat the door removes: a percentage, checked while the door is in.
    return !m_bRearDoor || ValidateRangeWithUnits(m_heatRemoval, 0.0, 100.0, nullptr, kUnitNone,
                                                  this, IDC_RACK_HEAT_REMOVAL, false);
}

// ---- Flow Configuration ---------------------------------------------------------------------

CPropPanelRackFlowConf::CPropPanelRackFlowConf() : CCoolMdlPage(kRackFlowConfTemplate)
{
    AddUnitLabel(IDC_DUCT_A_LABEL, kUnitLength);
    AddUnitLabel(IDC_DUCT_B_LABEL, kUnitLength);
    AddUnitLabel(IDC_DUCT_C_LABEL, kUnitLength);
    AddUnitLabel(IDC_DUCT_D_LABEL, kUnitLength);
    AddUnitLabel(IDC_DUCT_HEIGHT_LABEL, kUnitLength);
    AddUnitLabel(IDC_CUTOUT_AREA_LABEL, kUnitArea);
    AddPicture(IDC_DUCT_PICTURE, IDB_RACK_DUCT);
}

CPropPanelRackFlowConf::~CPropPanelRackFlowConf() = default;

BOOL CPropPanelRackFlowConf::OnInitDialog()
{
    CCoolMdlPage::OnInitDialog();
    // LoadFromLayout may run before the window exists, and UpdateEnabling then returns before it
    // reaches the controls. Calling it again here, after the base class has set up the page,
    // applies the loaded flags to them.
    UpdateEnabling();
    return TRUE;
}

void CPropPanelRackFlowConf::LoadFromLayout()
{
    auto* layout = dynamic_cast<CRackLayout*>(m_pLayout);
    if (!layout)
        return;
    // The eight face bits are taken as one mask; DoDataExchange splits them over the check boxes.
    m_nFlowConfig = layout->FlowConfig;
    m_bExhaustDuct = layout->ExhaustDuct ? 1 : 0;
    m_ductA = layout->DuctA;
    m_ductB = layout->DuctB;
    m_ductC = layout->DuctC;
    m_ductD = layout->DuctD;
    m_ductHeight = layout->DuctHeight;
    m_bCableCutout = layout->CableCutout ? 1 : 0;
    m_cutoutArea = layout->CutoutArea;
    m_cutoutPercentOpen = layout->CutoutPercentOpen;
    UpdateEnabling();
}

void CPropPanelRackFlowConf::SaveToLayout()
{
    auto* layout = dynamic_cast<CRackLayout*>(m_pLayout);
    if (!layout)
        return;
    layout->FlowConfig = m_nFlowConfig;
    layout->ExhaustDuct = m_bExhaustDuct != 0;
    layout->DuctA = m_ductA;
    layout->DuctB = m_ductB;
    layout->DuctC = m_ductC;
    layout->DuctD = m_ductD;
    layout->DuctHeight = m_ductHeight;
    layout->CableCutout = m_bCableCutout != 0;
    layout->CutoutArea = m_cutoutArea;
    layout->CutoutPercentOpen = m_cutoutPercentOpen;
}

void CPropPanelRackFlowConf::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // Box i stands for bit i, which requires the eight ids from IDC_FROM_FRONT on to be
    // consecutive, as the message map's range does too. With a mask of 0x21 boxes 0 and 5 are
    // checked.
    for (int i = 0; i < 8; ++i)
    {
        int on = (m_nFlowConfig >> i) & 1;
        DDX_Check(pDX, IDC_FROM_FRONT + i, on);
        // Clears bit i and sets it again from the box. When the exchange fills the controls, on is
        // unchanged and the mask stays as it was, so no test of the direction is needed.
        m_nFlowConfig = (m_nFlowConfig & ~(1 << i)) | (on ? 1 << i : 0);
    }
    DDX_Check(pDX, IDC_EXHAUST_DUCT, m_bExhaustDuct);
    DDX_UnitDouble(pDX, IDC_DUCT_A, m_ductA, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_DUCT_B, m_ductB, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_DUCT_C, m_ductC, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_DUCT_D, m_ductD, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_DUCT_HEIGHT, m_ductHeight, units, kUnitLength, false);
    DDX_Check(pDX, IDC_CABLE_CUTOUT, m_bCableCutout);
    DDX_UnitDouble(pDX, IDC_CUTOUT_AREA, m_cutoutArea, units, kUnitArea, true);
    DDX_Double(pDX, IDC_CUTOUT_OPEN, m_cutoutPercentOpen, false);
}

// Rebuilds the whole mask from the eight boxes instead of toggling the clicked one, so the id is
// not needed and the mask cannot drift from the screen. Boxes 0 and 5 checked give 1 | 32 = 0x21.
void CPropPanelRackFlowConf::OnFaceClicked(UINT /*id*/)
{
    std::int32_t mask = 0;
    for (int i = 0; i < 8; ++i)
        if (IsDlgButtonChecked(IDC_FROM_FRONT + i) == BST_CHECKED)
            mask |= 1 << i;
    m_nFlowConfig = mask;
    UpdateEnabling();
}

void CPropPanelRackFlowConf::OnDuctClicked()
{
    m_bExhaustDuct = IsDlgButtonChecked(IDC_EXHAUST_DUCT) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

void CPropPanelRackFlowConf::OnCutoutClicked()
{
    m_bCableCutout = IsDlgButtonChecked(IDC_CABLE_CUTOUT) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

// Applies the rules between the flags, first to the members and then to the controls. It has to
// run after each change of the mask or of a flag; the load and the three click handlers end with
// it.
void CPropPanelRackFlowConf::UpdateEnabling()
{
    const auto on = [this](int i) { return ((m_nFlowConfig >> i) & 1) != 0; };
    const bool toTop = (m_nFlowConfig & CRackLayout::TO_TOP) != 0;
    // An exhaust duct needs air leaving through the top. The flag is cleared before the window
    // test below, so the rule holds for the members even while the page has no window.
    if (!toTop)
        m_bExhaustDuct = 0;
    const HWND page = GetSafeHwnd();
    if (!page)
        return;
    // Group 0 is the faces air enters by, bits 0 to 3, and group 1 the faces it leaves by, bits 4
    // to 7. The boxes in use are counted for each group before any of its boxes is enabled.
    for (int group = 0; group < 2; ++group)
    {
        int count = 0;
        for (int k = 0; k < 4; ++k)
            count += on(group * 4 + k) ? 1 : 0;
        for (int k = 0; k < 4; ++k)
        {
            // i ^ 4 gives the same face in the other group: box 1 pairs with 5, and 6 with 2. If
            // 0, 1 and 2 are on, count is 3 and box 3 is disabled, which leaves that face for the
            // other group; 4, 5 and 6 are disabled because their partners are on, and 7 stays
            // enabled.
            const int i = group * 4 + k;
            // The same face of the other group is taken; the last free face of a group with
            // three in use stays free.
            const bool enabled = !on(i ^ 4) && !(count == 3 && !on(i));
            EnableDlgItem(page, IDC_FROM_FRONT + i, enabled);
        }
    }
    EnableDlgItem(page, IDC_EXHAUST_DUCT, toTop);
    EnableDlgItem(page, IDC_CABLE_CUTOUT, !toTop);
    static const int kDuct[] = {
        IDC_DUCT_A,      IDC_DUCT_A_LABEL,      IDC_DUCT_B,       IDC_DUCT_B_LABEL,
        IDC_DUCT_C,      IDC_DUCT_C_LABEL,      IDC_DUCT_D,       IDC_DUCT_D_LABEL,
        IDC_DUCT_HEIGHT, IDC_DUCT_HEIGHT_LABEL, IDC_DUCT_PICTURE, -1};
    static const int kCutout[] = {IDC_CUTOUT_AREA, IDC_CUTOUT_AREA_LABEL, IDC_CUTOUT_OPEN,
                                  IDC_CUTOUT_OPEN_LABEL, -1};
    // Uses m_bExhaustDuct after it may have been cleared above, so the duct fields grey out
    // together with the loss of the top face.
    EnableDlgItems(page, kDuct, m_bExhaustDuct != 0);
    EnableDlgItems(page, kCutout, m_bCableCutout != 0);
    // The duct flag may have been cleared without a click on its box, so the box is brought into
    // line. CheckDlgButton sends no click notification, so this does not lead back into
    // OnDuctClicked.
    ShowFlags();
}

void CPropPanelRackFlowConf::ShowFlags()
{
    CheckDlgButton(IDC_EXHAUST_DUCT, m_bExhaustDuct ? BST_CHECKED : BST_UNCHECKED);
}

// Requires at least one face in each group before looking at any number. A mask of 0x21 passes
// both tests, while 0x03 passes the first and stops at the second because no face in the upper
// four bits is set.
BOOL CPropPanelRackFlowConf::ValidateData()
{
    if ((m_nFlowConfig & 0x0F) == 0)
    {
        (void)AfxMessageBox(IDS_NO_FROM, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    if ((m_nFlowConfig & 0xF0) == 0)
    {
        (void)AfxMessageBox(IDS_NO_TO, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    const CUnitsTable* units = GetUnitsTable();
    // The duct's sizes count only while the duct is on; with it off, || and && skip them and odd
    // values do not block the dialog. A and B must be above 0, while C, D and the height may be 0.
    if (m_bExhaustDuct &&
        (!ValidateGreaterOrEqual(m_ductHeight, 0.0, units, kUnitLength, this, IDC_DUCT_HEIGHT,
                                 false) ||
         !ValidateGreater(m_ductA, 0.0, units, kUnitLength, this, IDC_DUCT_A, false) ||
         !ValidateGreater(m_ductB, 0.0, units, kUnitLength, this, IDC_DUCT_B, false) ||
         !ValidateGreaterOrEqual(m_ductC, 0.0, units, kUnitLength, this, IDC_DUCT_C, false) ||
         !ValidateGreaterOrEqual(m_ductD, 0.0, units, kUnitLength, this, IDC_DUCT_D, false)))
        return FALSE;
    // Checked only with the cutout on. The open share is a percentage, so it gets no units table
    // and the limits 0 and 100 apply to the number as typed.
    if (m_bCableCutout && (!ValidateGreaterOrEqual(m_cutoutArea, 0.0, units, kUnitArea, this,
                                                   IDC_CUTOUT_AREA, false) ||
                           !ValidateRangeWithUnits(m_cutoutPercentOpen, 0.0, 100.0, nullptr,
                                                   kUnitNone, this, IDC_CUTOUT_OPEN, false)))
        return FALSE;
    return TRUE;
}

// ---- Air Flow and Heat Load -----------------------------------------------------------------

CPropPanelRackServers::CPropPanelRackServers(IModelDocument* document, CDialog* dialog)
    : CEquipmentGridPage(kRackServersTemplate, document, dialog, IDC_SERVERS_GRID, IDC_SERVERS_ADD,
                         IDC_SERVERS_REMOVE_ALL)
{
    AddUnitLabel(IDC_FILLED_LABEL, kUnitLength);
    AddUnitLabel(IDC_FREE_LABEL, kUnitLength);
    AddUnitLabel(IDC_TOTAL_FLOW_LABEL, kUnitFlowRate);
    AddUnitLabel(IDC_TOTAL_HEAT_LABEL, kUnitPower);
}

CPropPanelRackServers::~CPropPanelRackServers() = default;

// Read from the layout at each call, so the totals, the whole-rack height and the validation
// follow the layout's current height. Without a layout the height is 0 and any filled height
// counts as excess.
double CPropPanelRackServers::RackHeight() const
{
    return m_pLayout ? m_pLayout->Height : 0.0;
}

BOOL CPropPanelRackServers::OnInitDialog()
{
    CEquipmentGridPage::OnInitDialog();
    // The column count is set before the rows are shown, because RefreshGrid addresses headings
    // and cells by the EColumn indices.
    if (m_grid.GetSafeHwnd())
        m_grid.SetNumberCols(COL_COUNT);
    ShowRecordsFromTop();
    return TRUE;
}

void CPropPanelRackServers::LoadFromLayout()
{
    auto* layout = dynamic_cast<CRackLayout*>(m_pLayout);
    if (!layout)
        return;
    // The page edits its own copy; the layout's entries change only in SaveToLayout.
    m_entries = layout->Servers;
    // A layout without entries is presented as one whole-rack entry of the rack's full height. For
    // a rack of 2 m the filled height is then 2 and the free space 0.
    if (m_entries.GetCount() == 0)
    {
        RackServer whole;
        whole.Type = RackServer::TYPE_WHOLE_RACK;
        whole.Height = layout->Height;
        m_entries.Add(whole);
    }
    RefreshGrid();
}

void CPropPanelRackServers::SaveToLayout()
{
    auto* layout = dynamic_cast<CRackLayout*>(m_pLayout);
    if (!layout)
        return;
    // The blank last row is removed from a copy, so it stays in the grid if the page remains open.
    // ValidateData skips the same row; the two tests must agree, or an unchecked entry could be
    // saved.
    Array<RackServer> saved = m_entries;
    if (saved.GetCount() > 0 && IsBlank(saved[saved.GetCount() - 1]))
        saved.RemoveAt(saved.GetCount() - 1);
    layout->Servers = saved;
}

// Adds up the entries in the units they are stored in and converts only the sums for display, so a
// change of display unit adds no rounding to them.
void CPropPanelRackServers::UpdateTotals()
{
    double filled = 0.0;
    double flow = 0.0;
    double heat = 0.0;
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        filled += m_entries[i].Height;
        flow += m_entries[i].FlowRate;
        heat += m_entries[i].HeatLoad;
    }
    // Differences below 1 mm show as 0 in either direction: 2.0 m less 1.9996 m leaves 0.0004,
    // shown as 0. An overfilled rack shows a negative number, as 2.0 less 2.1 gives -0.1.
    double free = RackHeight() - filled;
    if (std::fabs(free) < kFreeSpaceZero)
        free = 0.0;
    if (!GetSafeHwnd())
        return;
    const CUnitsTable* units = GetUnitsTable();
    const auto show = [&](int id, int quantity, double value)
    { SetDlgItemText(id, FormatG(units ? units->ToDisplay(quantity, value, false) : value)); };
    show(IDC_FILLED, kUnitLength, filled);
    show(IDC_FREE, kUnitLength, free);
    show(IDC_TOTAL_FLOW, kUnitFlowRate, flow);
    show(IDC_TOTAL_HEAT, kUnitPower, heat);
}

// Redraws the grid from m_entries, the only source of its contents. Totals are updated first, so
// they are also right when the grid has no window yet.
void CPropPanelRackServers::RefreshGrid()
{
    UpdateTotals();
    if (!m_grid.GetSafeHwnd())
        return;
    const CUnitsTable* units = GetUnitsTable();
    struct TColumn
    {
        unsigned int title;
        int quantity;
    };
    static const TColumn kColumns[COL_COUNT] = {{IDS_SERVER_COL_TYPE, kUnitNone},
                                                {IDS_SERVER_COL_HEIGHT, kUnitLength},
                                                {IDS_SERVER_COL_HEAT, kUnitPower},
                                                {IDS_SERVER_COL_RISE, kUnitTemperature},
                                                {IDS_SERVER_COL_FLOW, kUnitFlowRate}};
    CRect client;
    m_grid.GetClientRect(&client);
    // The five offsets cancel out, so the columns together take 5 * w. A client width of 418 gives
    // w = 80 and widths of 100, 70, 80, 70 and 80. The lower limit of 20 keeps the two narrowed
    // columns at 10 or more.
    const int w = std::max((client.Width() - 18) / COL_COUNT, 20);
    const int widths[COL_COUNT] = {w + 20, w - 10, w, w - 10, w};
    for (int j = 0; j < COL_COUNT; ++j)
    {
        CString title = LoadResString(kColumns[j].title);
        const TQuantityDef* quantity = kColumns[j].quantity != kUnitNone && units
                                           ? units->GetQuantity(kColumns[j].quantity)
                                           : nullptr;
        const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
        if (unit)
        {
            CString formatted;
            // The heading text itself is the format and takes the unit's name as its one string
            // argument, so the resource of a column with a quantity needs exactly one place for
            // it. Without a unit the text is shown unformatted.
            formatted.Format(title.GetString(), unit->GetName().GetString());
            title = formatted;
        }
        m_grid.SetColHeading(j, title, widths[j]);
    }
    m_grid.SetRows(m_entries.GetCount());
    // Indexed by the entry's type, so the order must follow the type values 0 to 3; StartCellEdit
    // holds the same list.
    static const unsigned int kTypes[] = {IDS_SERVER, IDS_OPEN, IDS_BLANKING_PANEL, IDS_WHOLE_RACK};
    const auto display = [units](int quantity, double value, bool delta)
    { return FormatG(units ? units->ToDisplay(quantity, value, delta) : value); };
    for (int i = 0; i < m_entries.GetCount(); ++i)
    {
        const RackServer& e = m_entries[i];
        // Keeps the index inside kTypes for a stored type out of range: 7 shows as the last text
        // and -1 as the first. The entry itself is not changed.
        const int type = std::clamp(static_cast<int>(e.Type), 0, 3);
        m_grid.QuickSetText(COL_TYPE, i, LoadResString(kTypes[type]));
        m_grid.QuickSetText(COL_HEIGHT, i, display(kUnitLength, e.Height, false));
        m_grid.QuickSetText(COL_HEAT, i, display(kUnitPower, e.HeatLoad, false));
        // The rise is a temperature difference, hence the true: 10 K is a rise of 18 °F, with no
        // offset added. OnTextEditEnd reads this column back with the same flag.
        m_grid.QuickSetText(COL_RISE, i, display(kUnitTemperature, e.TempRise, true));
        m_grid.QuickSetText(COL_FLOW, i, display(kUnitFlowRate, e.FlowRate, false));
    }
    m_grid.Invalidate();
}

// The range test comes first because row indexes m_entries and the grid may have no current cell.
// A whole rack's height is fixed to the rack's, and open or blanking entries carry no heat or
// flow, so those cells are locked.
bool CPropPanelRackServers::IsCellEditable(int col, int row) const
{
    if (row < 0 || row >= m_entries.GetCount() || col < 0 || col >= COL_COUNT)
        return false;
    const int type = m_entries[row].Type;
    if (col == COL_HEIGHT)
        return type != RackServer::TYPE_WHOLE_RACK;
    if (col == COL_HEAT || col == COL_RISE || col == COL_FLOW)
        return type != RackServer::TYPE_OPEN && type != RackServer::TYPE_BLANKING_PANEL;
    return true;
}

// Stores a typed number and keeps heat, rise and flow consistent through heat = flow * kAirHeat *
// rise, where kAirHeat is 1208.4. Text that gives no number changes nothing, and the redraw puts
// the old value back.
void CPropPanelRackServers::OnTextEditEnd(int col, int row, const CString& text)
{
    if (!IsCellEditable(col, row) || col == COL_TYPE)
        return;
    static const int kQuantities[COL_COUNT] = {kUnitNone, kUnitLength, kUnitPower, kUnitTemperature,
                                               kUnitFlowRate};
    double value = 0.0;
    if (ReadCellNumber(text, kQuantities[col], col == COL_RISE, value))
    {
        RackServer& e = m_entries[row];
        switch (col)
        {
        case COL_HEIGHT:
            e.Height = value;
            break;
        case COL_HEAT:
            // The value entered last stays; the other follows from the heat.
            e.HeatLoad = value;
            // FlowGiven tells which of flow and rise was typed last. With heat raised to 12084 W,
            // a typed flow of 0.5 m³/s gives a rise of 20 K, while a typed rise of 10 K gives a
            // flow of 1 m³/s. If the kept value is 0, nothing is derived, which avoids a division
            // by zero.
            if (e.FlowGiven && e.FlowRate > 0.0)
                e.TempRise = e.HeatLoad / (e.FlowRate * kAirHeat);
            else if (!e.FlowGiven && e.TempRise > 0.0)
                e.FlowRate = e.HeatLoad / (e.TempRise * kAirHeat);
            break;
        case COL_RISE:
            e.TempRise = value;
            // From now on the rise is the kept value and later heat edits recompute the flow. A
            // heat of 6042 W with a rise of 10 K gives 0.5 m³/s.
            e.FlowGiven = 0;
            if (value > 0.0)
                e.FlowRate = e.HeatLoad / (value * kAirHeat);
            break;
        // Only COL_FLOW arrives here, since the guard at the top turns away the type column and
        // columns out of range.
        default:
            e.FlowRate = value;
            e.FlowGiven = 1;
            if (value > 0.0)
                e.TempRise = e.HeatLoad / (value * kAirHeat);
            break;
        }
        MarkModified();
    }
    RefreshGrid();
    RefreshAfterEdit();
}

void CPropPanelRackServers::OnComboEditEnd(int /*col*/, int row, int type)
{
    if (row < 0 || row >= m_entries.GetCount() || type < 0 || type > 3)
        return;
    // A whole rack leaves no space for other entries, so it is accepted only for a single entry,
    // as the list in StartCellEdit offers it.
    if (type == RackServer::TYPE_WHOLE_RACK && m_entries.GetCount() != 1)
        return;
    RackServer& e = m_entries[row];
    e.Type = type;
    if (type == RackServer::TYPE_OPEN || type == RackServer::TYPE_BLANKING_PANEL)
    {
        // These cells are locked for the new type, so values left from a server could no longer be
        // edited away and would still count in the totals.
        e.HeatLoad = 0.0;
        e.TempRise = 0.0;
        e.FlowRate = 0.0;
    }
    else if (type == RackServer::TYPE_WHOLE_RACK)
        e.Height = RackHeight();
    MarkModified();
    RefreshGrid();
}

void CPropPanelRackServers::StartCellEdit(UINT key)
{
    if (!m_grid.GetSafeHwnd() || m_grid.IsEditing())
        return;
    const int row = m_grid.GetCurrentRow();
    const int col = m_grid.GetCurrentCol();
    // Also rejects a current row or column of -1, so m_entries[row] below is valid.
    if (!IsCellEditable(col, row))
        return;
    if (col != COL_TYPE)
    {
        (void)m_grid.StartEdit(key);
        return;
    }
    static const unsigned int kTypes[] = {IDS_SERVER, IDS_OPEN, IDS_BLANKING_PANEL, IDS_WHOLE_RACK};
    // The whole rack is a choice only for a rack of one entry.
    const int count = m_entries.GetCount() == 1 ? 4 : 3;
    std::vector<CString> texts;
    for (int k = 0; k < count; ++k)
        texts.push_back(LoadResString(kTypes[k]));
    // The preselected index must lie within the list: type 3 beside other entries would otherwise
    // point past the three texts, so it becomes 2.
    OpenCellList(col, row, texts, std::min(static_cast<int>(m_entries[row].Type), count - 1));
}

// Appends an entry only if the last one is usable: it has a height, and a flow if it has heat. An
// entry of 0.4 m with 500 W and no flow fails, so the cursor just goes back to it to be completed.
void CPropPanelRackServers::AddRow()
{
    const int n = m_entries.GetCount();
    const bool complete =
        n == 0 || (m_entries[n - 1].Height > 0.0 &&
                   (m_entries[n - 1].HeatLoad == 0.0 || m_entries[n - 1].FlowRate != 0.0));
    if (complete)
    {
        m_entries.Add(RackServer());
        RefreshGrid();
    }
    GoToLastRow();
    UpdateTotals();
}

// Swaps the current entry with the one in the row above and moves the cursor along, so repeated
// clicks carry the same entry on. The first row stays, as does everything when there is no grid
// window, where row is -1.
void CPropPanelRackServers::MoveUp()
{
    const int row = m_grid.GetSafeHwnd() ? m_grid.GetCurrentRow() : -1;
    if (row <= 0 || row >= m_entries.GetCount())
        return;
    std::swap(m_entries[row], m_entries[row - 1]);
    (void)m_grid.GotoCell(std::max(m_grid.GetCurrentCol(), 0), row - 1);
    RefreshGrid();
}

void CPropPanelRackServers::MoveDown()
{
    const int row = m_grid.GetSafeHwnd() ? m_grid.GetCurrentRow() : -1;
    // Testing row + 1 keeps the last row in place and the swap inside the array.
    if (row < 0 || row + 1 >= m_entries.GetCount())
        return;
    std::swap(m_entries[row], m_entries[row + 1]);
    (void)m_grid.GotoCell(std::max(m_grid.GetCurrentCol(), 0), row + 1);
    RefreshGrid();
}

// Checks the entries in order and stops at the first problem; warnings number rows from 1. An
// unfilled last row is ignored, as in SaveToLayout. A rack that is only partly filled passes.
BOOL CPropPanelRackServers::ValidateData()
{
    int n = m_entries.GetCount();
    if (n > 0 && IsBlank(m_entries[n - 1]))
        --n;
    double total = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const RackServer& e = m_entries[i];
        if (e.Height <= 0.0)
            return WarnFormatted(IDS_SERVER_HEIGHT, false, nullptr, i + 1);
        // Heat without air flow has no finite temperature rise, so such an entry is refused; an
        // entry without heat may have no flow.
        if (e.HeatLoad != 0.0 && e.FlowRate == 0.0)
            return WarnFormatted(IDS_SERVER_FLOW, false, nullptr, i + 1);
        total += e.Height;
    }
    // The tolerance absorbs rounding in the summed heights: for a 2 m rack a total of 2.000005
    // passes and 2.00002 is refused.
    if (total - RackHeight() > kHeightTolerance)
    {
        (void)AfxMessageBox(IDS_SERVERS_TOO_HIGH, MB_OK);
        return FALSE;
    }
    return TRUE;
}
