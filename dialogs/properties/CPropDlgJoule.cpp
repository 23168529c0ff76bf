// The Joule heating dialog.
#include "dialogs/properties/CPropDlgJoule.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/NumericExchange.h"

#include "model/props/CProps_HSx.h"

#include "platform/window/DDX.h"

#include <utility>

using namespace thermal;

// Edits the Joule heating values of a heat source through plain member copies filled in the
// constructor. OnOK runs the whole chain itself: read the controls, check the ranges, write the
// heat source, close. A failure in either of the first two steps keeps the dialog open and the
// heat source unchanged.
IMPLEMENT_DYNAMIC(CPropDlgJoule, CPropDlgBase)

namespace
{
/// The unit labels: static id and quantity.
constexpr std::pair<int, int> kLabels[] = {
    {11429, kUnitCurrent},     {10908, kUnitElectricalResistivity},
    {11431, kUnitThermalExpansion}, {11433, kUnitTemperature},
    {11435, kUnitTemperature}, {11437, kUnitTemperature},
};
} // namespace

// The base class gets a null edit document, because the edit belongs to the host that opened this
// dialog.
CPropDlgJoule::CPropDlgJoule(CProps_HSx& heatSource, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, nullptr, parent), m_heatSource(heatSource),
      m_current(heatSource.GetCurrent()), m_nDirection(heatSource.GetCurrentDirection()),
      m_resistivity(heatSource.GetResistivity()),
      m_coefficient(heatSource.GetTemperatureCoefficient()),
      m_reference(heatSource.GetReferenceTemperature()), m_low(heatSource.GetTemperatureLow()),
      m_high(heatSource.GetTemperatureHigh())
{
    (void)document;
}

CPropDlgJoule::~CPropDlgJoule() = default;

BOOL CPropDlgJoule::OnInitDialog()
{
    // Labels and table rows are paired by position, so kLabels needs a row for each of the six
    // entries of m_labels.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(), this);
    // The direction is an index from 0 to 2. A stored 3, for example, is shown as 0, and OK then
    // stores 0.
    if (m_nDirection < 0 || m_nDirection > 2)
        m_nDirection = 0;
    return CPropDlgBase::OnInitDialog();
}

void CPropDlgJoule::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_CURRENT, m_current, units, kUnitCurrent, false);
    DDX_CBIndex(pDX, IDC_DIRECTION, m_nDirection);
    DDX_UnitDouble(pDX, IDC_RESISTIVITY, m_resistivity, units, kUnitElectricalResistivity, false);
    // The temperature coefficient is a relative change per degree, the same dimension as thermal
    // expansion, so it uses that quantity's unit.
    DDX_UnitDouble(pDX, IDC_COEFFICIENT, m_coefficient, units, kUnitThermalExpansion, false);
    DDX_UnitDouble(pDX, IDC_REFERENCE, m_reference, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_LOW, m_low, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_HIGH, m_high, units, kUnitTemperature, false);
}

BOOL CPropDlgJoule::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The chain stops at the first value that fails, so one attempt reports one field. Zero passes
    // each of these checks.
    return ValidateGreaterOrEqual(m_current, 0.0, units, kUnitCurrent, this, IDC_CURRENT,
                                  false) &&
           ValidateGreaterOrEqual(m_reference, 0.0, units, kUnitTemperature, this, IDC_REFERENCE,
                                  false) &&
           ValidateGreaterOrEqual(m_low, 0.0, units, kUnitTemperature, this, IDC_LOW, false) &&
           ValidateGreaterOrEqual(m_high, 0.0, units, kUnitTemperature, this, IDC_HIGH, false);
}

void CPropDlgJoule::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();
}

void CPropDlgJoule::ApplyData()
{
    m_heatSource.SetCurrent(m_current);
    // A combo with no selection yields -1, which is stored as direction 0.
    m_heatSource.SetCurrentDirection(m_nDirection < 0 ? 0 : m_nDirection);
    m_heatSource.SetResistivity(m_resistivity);
    m_heatSource.SetTemperatureCoefficient(m_coefficient);
    m_heatSource.SetReferenceTemperature(m_reference);
    m_heatSource.SetTemperatureLow(m_low);
    m_heatSource.SetTemperatureHigh(m_high);
}

void CPropDlgJoule::OnOK()
{
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    ApplyData();
    EndDialog(IDOK);
}

void CPropDlgJoule::OnCancel()
{
    EndDialog(IDCANCEL);
}
