// The enclosure vent's dialog.
#include "dialogs/properties/CPropDlgEVT.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/RangeValidation.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/props/CProps_EVT.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace flow;

// Edits one enclosure vent, keeping its own fields as copies that ApplyData writes into the
// property set. The constructor ties the pressure and temperature fields to their controls and
// hands five loss-model pages to the base class. OnInitDialog then loads the copies, creates the
// pages and switches off the rows that the document's flow settings do not use. DoDataExchange
// moves data between controls and members, and ValidateData tests the members, so an exchange has
// to come before the test and both before ApplyData.
IMPLEMENT_DYNAMIC(CPropDlgEVT, CLossModelDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgEVT, CLossModelDlgBase)
    ON_BN_CLICKED(CPropDlgEVT::IDC_SOLAR, OnSolarCheck)
END_MESSAGE_MAP()

namespace
{
// Each id list ends with -1 as its stop mark, so a new control goes in ahead of it.
constexpr int kRadiationIds[] = {IDC_EMISSIVITY_LABEL, IDC_EMISSIVITY, -1};
constexpr int kTurbulenceIds[] = {CPropDlgEVT::IDC_TURBULENCE_LABEL, CPropDlgEVT::IDC_TURBULENCE,
                                  -1};
constexpr int kHeatTransferIds[] = {IDC_CONDUCTIVITY_LABEL, IDC_CONDUCTIVITY,
                                    CPropDlgEVT::IDC_TEMPERATURE_LABEL,
                                    CPropDlgEVT::IDC_TEMPERATURE, -1};
constexpr int kSolarIds[] = {IDC_SOLAR_ABSORPTIVITY_LABEL, IDC_SOLAR_ABSORPTIVITY,
                             CPropDlgEVT::IDC_SOLAR_TRANSMISSIVITY_LABEL,
                             CPropDlgEVT::IDC_SOLAR_TRANSMISSIVITY, -1};
} // namespace

CPropDlgEVT::CPropDlgEVT(CProps_EVT& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent)
    : CLossModelDlgBase(kTemplate, props, props.Values(), component, document, parent),
      m_props(props), m_settings(TFlowSettings::Read(document))
{
    m_gaugePressure.Attach(this, IDC_GAUGE_PRESSURE, IDC_GAUGE_PRESSURE_TABLE, document,
                           kUnitPressure, 0);
    m_ambientTemperature.Attach(this, IDC_TEMPERATURE, IDC_TEMPERATURE_TABLE, document,
                                kUnitTemperature, 0);
    // Only a transient run has a time axis, so in a steady run neither field gets a table and both
    // remain constants.
    if (m_settings.thermal.transient)
    {
        m_gaugePressure.EnableTable(IDS_TRANSIENT_PRESSURE, IDS_COLUMN_P, IDS_COLUMN_TIME,
                                    kUnitTime, false);
        m_ambientTemperature.EnableTable(IDS_TRANSIENT_TEMPERATURE, IDS_COLUMN_T,
                                         IDS_COLUMN_TIME, kUnitTime, false);
    }
    (void)AddCmdTarget(&m_gaugePressure);
    (void)AddCmdTarget(&m_ambientTemperature);
    // The pages are only constructed here. Their windows follow in CreatePages, called from
    // OnInitDialog, when the dialog has a window to hold them.
    TPages pages;
    pages.grille = std::make_unique<CEVTPage_Grilles>(props);
    pages.custom = std::make_unique<CEVTPage_Expert>(props);
    pages.plate = std::make_unique<CEVTPage_Plates>(props);
    pages.library = std::make_unique<CEVTPage_LibFilters>(props, *this);
    pages.customFilter = std::make_unique<CEVTPage_CustFilters>(props, document);
    SetPages(std::move(pages));
}

CPropDlgEVT::~CPropDlgEVT() = default;

BOOL CPropDlgEVT::OnInitDialog()
{
    const CProps_EVT::TValues& values = m_props.Values();
    m_dEmissivity = values.emissivity;
    m_dSolarAbsorptivity = values.solarAbsorptivity;
    m_dSolarTransmissivity = values.solarTransmittance;
    m_bSolar = values.solarEnabled ? 1 : 0;
    m_dConductivity = values.conductivity;
    // The set stores two turbulence values, and the settings choose which one the single field
    // edits. ApplyData makes the same choice, so the two must change together.
    m_dTurbulence =
        m_settings.dimensionlessTurbulence ? values.turbulenceModel1 : values.turbulence;
    // Made after the values: the library page gives its medium's conductivity.
    CreatePages();

    const std::pair<int, int> labels[] = {
        {IDC_TEMPERATURE_LABEL, kUnitTemperature},
        {IDC_GAUGE_PRESSURE_LABEL, kUnitPressure},
        {IDC_CONDUCTIVITY_LABEL, kUnitThermalConductivity},
        {IDC_TURBULENCE_LABEL, m_settings.TurbulenceUnit()},
    };
    // The loop runs over m_labels, so the table above needs at least as many rows as that array,
    // four here.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, GetUnitsTable(), this);

    // The field edits its own m_value, to which m_pProp points, so the pressure in the property
    // set stays untouched until ApplyData. The temperature below works the same way.
    m_gaugePressure.m_value.Assign(values.gaugePressure);
    m_gaugePressure.m_pProp = &m_gaugePressure.m_value;
    m_ambientTemperature.m_value.Assign(values.ambientTemperature);
    m_ambientTemperature.m_pProp = &m_ambientTemperature.m_value;
    m_gaugePressure.BuildMessageMap();
    m_ambientTemperature.BuildMessageMap();
    m_ambientTemperature.Enable(m_settings.thermal.heatTransfer ? TRUE : FALSE, FALSE);

    SetWindowText(LoadKindName(PROPS_EVT));
    m_dInitialEmissivity = m_dEmissivity;

    // The members and bindings have to be ready by now, because the base call carries them into
    // the controls. The rows are enabled or disabled after it.
    CLossModelDlgBase::OnInitDialog();

    const HWND dialog = GetSafeHwnd();
    EnableDlgItems(dialog, kRadiationIds, m_settings.thermal.radiation);
    EnableDlgItems(dialog, kTurbulenceIds, m_settings.turbulence);
    EnableDlgItems(dialog, kHeatTransferIds, m_settings.thermal.heatTransfer);
    EnableSolarRows();

    // The flag marks this one call as part of opening the dialog, as opposed to a click by the
    // user, and must be cleared straight after it.
    m_bInOnInitDialog = true;
    OnModelRadio();
    m_bInOnInitDialog = false;
    RememberThickness();
    return TRUE;
}

void CPropDlgEVT::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_MODEL_LIBRARY, m_nRadioIndex);
    // Fail throws, so when a pressure or temperature entry is bad the fields below are not read
    // and keep their former values.
    if (!m_gaugePressure.Exchange(pDX->m_bSaveAndValidate) ||
        !m_ambientTemperature.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    const CUnitsTable* units = GetUnitsTable();
    m_settings.ExchangeTurbulence(pDX, IDC_TURBULENCE, m_dTurbulence, units);
    DDX_Double(pDX, IDC_EMISSIVITY, m_dEmissivity, false);
    DDX_Double(pDX, IDC_SOLAR_ABSORPTIVITY, m_dSolarAbsorptivity, false);
    DDX_Double(pDX, IDC_SOLAR_TRANSMISSIVITY, m_dSolarTransmissivity, false);
    DDX_Check(pDX, IDC_SOLAR, m_bSolar);
    DDX_UnitDouble(pDX, IDC_CONDUCTIVITY, m_dConductivity, units, kUnitThermalConductivity,
                   false);
    ExchangePages(pDX);
}

void CPropDlgEVT::EnableSolarRows()
{
    const HWND dialog = GetSafeHwnd();
    // The two solar rows need both the document's solar setting and the ticked box. The box itself
    // depends on the setting alone, otherwise unticking it would lock it for good.
    EnableDlgItems(dialog, kSolarIds, m_settings.thermal.solar && m_bSolar);
    EnableDlgItem(dialog, IDC_SOLAR, m_settings.thermal.solar);
}

void CPropDlgEVT::OnSolarCheck()
{
    // Reading just this button, instead of exchanging the whole dialog, keeps a half-typed number
    // in another field from raising an error on a mere click.
    m_bSolar = IsDlgButtonChecked(IDC_SOLAR) == BST_CHECKED ? 1 : 0;
    EnableSolarRows();
}

BOOL CPropDlgEVT::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The gauge pressure must exceed minus the reference pressure, which keeps the absolute
    // pressure above zero: with a reference of 100000, -99999 passes and -100000 fails. Testing
    // the smallest value covers a table over time as well as a constant.
    if (!ValidateGreater(m_gaugePressure.GetSmallestValue(), -m_settings.referencePressure, units,
                         kUnitPressure, this, IDC_GAUGE_PRESSURE, false) ||
        !ValidateGreater(m_dConductivity, 0.0, units, kUnitThermalConductivity, this,
                         IDC_CONDUCTIVITY, false))
        return FALSE;
    // From here on a value is tested only if the settings use it, so that a number in a disabled
    // row cannot keep the user from leaving the dialog.
    if (m_settings.thermal.radiation &&
        !ValidateOpenRange(m_dEmissivity, 0.0, 1.0, units, kUnitNone, this, IDC_EMISSIVITY,
                           false))
        return FALSE;
    if (m_settings.thermal.solar &&
        (!ValidateRangeWithUnits(m_dSolarAbsorptivity, 0.0, 1.0, units, kUnitNone, this,
                                 IDC_SOLAR_ABSORPTIVITY, false) ||
         !ValidateRangeWithUnits(m_dSolarTransmissivity, 0.0, 1.0, units, kUnitNone, this,
                                 IDC_SOLAR_TRANSMISSIVITY, false)))
        return FALSE;
    if (m_settings.thermal.heatTransfer &&
        (!ValidateGreaterOrEqual(m_ambientTemperature.GetSmallestValue(), 0.0, units, kUnitTemperature,
                                 this, IDC_TEMPERATURE, false) ||
         !ValidateGreaterOrEqual(m_dConductivity, 0.0, units, kUnitThermalConductivity, this,
                                 IDC_CONDUCTIVITY, false)))
        return FALSE;
    if (m_settings.turbulence &&
        !m_settings.ValidateTurbulence(m_dTurbulence, units, this, IDC_TURBULENCE))
        return FALSE;
    return ValidateShownPage();
}

void CPropDlgEVT::UpdateUnitLabels()
{
    // Labels that are not bound to a window yet are skipped.
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
    UpdatePageUnitLabels();
}

void CPropDlgEVT::ApplyData()
{
    CProps_EVT::TValues& values = m_props.Values();
    values.ambientTemperature.Assign(m_ambientTemperature.m_value);
    values.gaugePressure.Assign(m_gaugePressure.m_value);
    // Only the value that was on show is written; the one for the other kind of turbulence input
    // keeps what it had.
    if (m_settings.dimensionlessTurbulence)
        values.turbulenceModel1 = m_dTurbulence;
    else
        values.turbulence = m_dTurbulence;
    values.emissivity = m_dEmissivity;
    values.solarAbsorptivity = m_dSolarAbsorptivity;
    values.solarTransmittance = m_dSolarTransmissivity;
    values.solarEnabled = m_bSolar;
    // The conductivity passes through a local that is read back after the call, so the shown page
    // can put its own value in place of the typed one. Writing m_dConductivity straight to the set
    // would lose that.
    double conductivity = m_dConductivity;
    ApplyShownPage(conductivity);
    values.conductivity = conductivity;
}

bool CPropDlgEVT::EmissivityChanged() const
{
    // The value kept by OnInitDialog is the reference here, so typing a new emissivity and then
    // the old one again counts as no change.
    return m_dEmissivity != m_dInitialEmissivity;
}

void CPropDlgEVT::SendEmissivityNotice()
{
    SendObjectEditHints(m_pModelDocument, m_pComponent, kHintElementsStale);
}
