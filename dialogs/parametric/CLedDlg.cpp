// The LED's dialog: size, junction resistances, operating point and efficiency.
#include "dialogs/parametric/CLedDlg.h"

#include "objects/parametric/CLedLayout.h"
#include "objects/parametric/CLedObj.h"

#include "ui/NumericExchange.h"

#include "model/IModelDocument.h"
#include "model/props/CDependentPropImpl.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
constexpr unsigned int kLedTableTitleId = 1702;
constexpr unsigned int kLedValueColumnId = 1703;
constexpr unsigned int kLedArgumentColumnId = 598;
constexpr double kLedMaxEfficiency = 100.0;

struct TLedLabel
{
    int id;
    int quantity;
};

// These label ids are not consecutive, so each is paired with its quantity here and OnInitDialog
// binds them in one loop.
constexpr TLedLabel kLedLabels[] = {
    {11330, CParametricDlgBase::kQuantityLength}, {11325, CParametricDlgBase::kQuantityLength},
    {11331, CParametricDlgBase::kQuantityLength}, {11335, CLedDlg::kQuantityResistance},
    {11336, CLedDlg::kQuantityResistance},        {11412, CLedDlg::kQuantityResistance},
    {11341, CLedDlg::kQuantityCurrent},           {11342, CLedDlg::kQuantityVoltage},
};
} // namespace

IMPLEMENT_DYNAMIC(CLedDlg, CParametricDlgBase)

CLedDlg::CLedDlg(CLedObj* object, IModelDocument* document, CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent)
{
    m_voltage.Attach(this, IDC_VOLTAGE, IDC_VOLTAGE_TABLE, document, kQuantityVoltage, 0);
    m_voltage.EnableTable(kLedTableTitleId, kLedValueColumnId, kLedArgumentColumnId,
                          kQuantityTemperature, false);
    // The field edits its own m_value rather than the layout's voltage; OnInitDialog fills that
    // value and DoDataExchange hands it back.
    m_voltage.m_pProp = &m_voltage.m_value;
    (void)AddCmdTarget(&m_voltage);
}

CLedDlg::~CLedDlg() = default;

CLedLayout* CLedDlg::Working() const
{
    return dynamic_cast<CLedLayout*>(GetWorkingLayout());
}

BOOL CLedDlg::OnInitDialog()
{
    for (const TLedLabel& label : kLedLabels)
        BindLabel(label.id, label.quantity);
    // Working() depends on this copy, so it must be taken before any value is read from the
    // layout.
    TakeWorkingCopy();
    if (const CLedLayout* layout = Working())
    {
        // The fields are filled before the base initialisation at the end, so that it finds the
        // layout's values and not the defaults.
        m_size = layout->Size;
        m_resistance[0] = layout->RJunctionBoard;
        m_resistance[1] = layout->RJunctionCase;
        m_resistance[2] = layout->RJunctionSide;
        m_current = layout->ForwardCurrent;
        m_efficiency = layout->Efficiency;
        // The voltage may be a table over temperature as well as a single number, so it goes
        // through Assign and not into a plain double.
        m_voltage.m_value.Assign(layout->ForwardVoltage);
    }
    m_voltage.BuildMessageMap();
    m_voltage.Enable(TRUE, FALSE);
    return CParametricDlgBase::OnInitDialog();
}

// Moves the values between controls and members, with the units table converting all but the name
// and the efficiency. Range checks are left to ValidateData.
void CLedDlg::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Text(pDX, IDC_LED_NAME, m_strName);
    DDX_UnitDouble(pDX, IDC_WIDTH, m_size.x, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_LENGTH, m_size.y, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_THICKNESS, m_size.z, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_R_BOARD, m_resistance[0], units, kQuantityResistance, false);
    DDX_UnitDouble(pDX, IDC_R_CASE, m_resistance[1], units, kQuantityResistance, false);
    DDX_UnitDouble(pDX, IDC_R_SIDE, m_resistance[2], units, kQuantityResistance, false);
    DDX_UnitDouble(pDX, IDC_CURRENT, m_current, units, kQuantityCurrent, false);
    // The voltage has its own exchange in place of a DDX call, so its failure must be passed on to
    // pDX here.
    if (!m_voltage.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    DDX_Double(pDX, IDC_EFFICIENCY, m_efficiency, false);
    // The voltage goes into the working layout on each saving exchange, which is why
    // WriteWorkingCopy leaves it out. The other values wait in members until then.
    if (pDX->m_bSaveAndValidate)
    {
        if (CLedLayout* layout = Working())
            layout->ForwardVoltage.Assign(m_voltage.m_value);
    }
}

// Tests the size, the resistances, then current, voltage and efficiency, and stops at the first
// value refused. Each check is given the id of the control it concerns.
BOOL CLedDlg::ValidateData()
{
    if (!RequirePositive(m_size.x, IDC_WIDTH) || !RequirePositive(m_size.y, IDC_LENGTH) ||
        !RequirePositive(m_size.z, IDC_THICKNESS))
        return FALSE;
    const CUnitsTable* units = GetUnitsTable();
    // Must keep the order of m_resistance: board, case, side. Otherwise a refused value would be
    // reported against another control.
    const int resistanceIds[] = {IDC_R_BOARD, IDC_R_CASE, IDC_R_SIDE};
    for (int i = 0; i < 3; ++i)
    {
        // Zero is accepted for a resistance, whereas the current, the voltage and the efficiency
        // must be above zero.
        if (!ValidateGreaterOrEqual(m_resistance[i], 0.0, units, kQuantityResistance, this,
                                    resistanceIds[i], false))
            return FALSE;
    }
    // For a voltage that varies with temperature the smallest value is tested, so a table holding
    // 3.2 and -0.1 is refused because of -0.1. The efficiency is a percentage strictly between 0
    // and 100: 99.9 passes, 100 does not. It has no unit, hence the null table and quantity -1.
    return ValidateGreater(m_current, 0.0, units, kQuantityCurrent, this, IDC_CURRENT, false) &&
           ValidateGreater(GetDependentPropMin(m_voltage.m_value, false), 0.0, units,
                           kQuantityVoltage, this, IDC_VOLTAGE, false) &&
           ValidateGreater(m_efficiency, 0.0, nullptr, -1, this, IDC_EFFICIENCY, false) &&
           ValidateLess(m_efficiency, kLedMaxEfficiency, nullptr, -1, this, IDC_EFFICIENCY,
                        false);
}

// Copies the members back in the reverse of OnInitDialog, with the same index for each resistance;
// the two lists must be changed together. Without a working layout nothing is written.
void CLedDlg::WriteWorkingCopy()
{
    CLedLayout* layout = Working();
    if (!layout)
        return;
    layout->Size = m_size;
    layout->RJunctionBoard = m_resistance[0];
    layout->RJunctionCase = m_resistance[1];
    layout->RJunctionSide = m_resistance[2];
    layout->ForwardCurrent = m_current;
    layout->Efficiency = m_efficiency;
}
