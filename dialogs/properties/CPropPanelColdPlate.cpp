// The cold-plate panel.
#include "dialogs/properties/CPropPanelColdPlate.h"

#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include <utility>

using namespace thermal;

// Edits three positive numbers held in public members, which the owner fills before the exchange
// and reads after it. Whether the run has heat transfer is read from the document once, at
// construction, and decides in OnInitDialog if the controls are enabled. ValidateData tests the
// members, so it belongs after a saving exchange.
IMPLEMENT_DYNAMIC(CPropPanelColdPlate, CDlgPanelBase)

namespace
{
// Runs parallel to m_labels: entry i gives the control and unit of label i. The loop in
// OnInitDialog counts by m_labels, so a table with fewer entries would be read past its end.
constexpr std::pair<int, int> kLabels[] = {
    {10484, kUnitTemperature}, {10486, kUnitThermalResistance}, {10397, kUnitVolumetricFlowRate}};
// Fields and their unit labels together, closed by -1; a control added to the panel needs its id
// here to be greyed with the others.
constexpr int kControls[] = {10478, 10484, 10485, 10486, 10395, 10397, -1};
} // namespace

CPropPanelColdPlate::CPropPanelColdPlate(IModelDocument* document, bool windowBackground)
    : CDlgPanelBase(windowBackground),
      m_bHeatTransfer(TThermalSettings::Read(document).heatTransfer)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelColdPlate::~CPropPanelColdPlate() = default;

BOOL CPropPanelColdPlate::OnInitDialog()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(),
                         GetHostListener());
    CDlgPanelBase::OnInitDialog();
    EnableDlgItems(GetSafeHwnd(), kControls, m_bHeatTransfer);
    return TRUE;
}

void CPropPanelColdPlate::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_INLET, m_inletTemperature, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_RESISTANCE, m_resistance, units, kUnitThermalResistance, false);
    DDX_UnitDouble(pDX, IDC_FLOW_RATE, m_flowRate, units, kUnitVolumetricFlowRate, false);
}

BOOL CPropPanelColdPlate::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The limit itself is refused, and the first failure ends the check: a resistance of 0 is
    // reported before a flow rate of -1 is looked at.
    return ValidateGreater(m_inletTemperature, 0.0, units, kUnitTemperature, this, IDC_INLET,
                           false) &&
           ValidateGreater(m_resistance, 0.0, units, kUnitThermalResistance, this,
                           IDC_RESISTANCE, false) &&
           ValidateGreater(m_flowRate, 0.0, units, kUnitVolumetricFlowRate, this, IDC_FLOW_RATE,
                           false);
}

void CPropPanelColdPlate::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();
}
