// The enclosure wall patch's dialog.
#include "dialogs/properties/CPropDlgEWP.h"

#include "dialogs/properties/RangeValidation.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_EWP.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/window/DDX.h"

#include <cmath>

// Edits the thermal condition of one wall patch through four panels that lie over the same
// placeholder, of which the one for the chosen list entry is visible. OnInitDialog copies the
// property set into the panels and members, DoDataExchange and ValidateData work on those copies,
// and ApplyData writes all of them back, including the hidden panels' values. The list index
// m_nModeIndex links list, panels and stored mode, but it is not the stored number: kModeOfIndex
// translates between them. A changed emissivity is reported to the document when the edit is
// committed.
IMPLEMENT_DYNAMIC(CPropDlgEWP, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgEWP, CPropDlgBase)
    ON_CBN_SELCHANGE(CPropDlgEWP::IDC_MODE, OnModeChange)
    ON_BN_CLICKED(CPropDlgEWP::IDC_SOLAR, OnSolarCheck)
END_MESSAGE_MAP()

namespace
{
constexpr int kEmissivityIds[] = {CPropDlgEWP::IDC_EMISSIVITY_LABEL, CPropDlgEWP::IDC_EMISSIVITY,
                                  -1};
constexpr int kSolarIds[] = {CPropDlgEWP::IDC_SOLAR_ABSORPTIVITY_LABEL,
                             CPropDlgEWP::IDC_SOLAR_ABSORPTIVITY, -1};

double PatchArea(const CCompObj* component)
{
    // Without a component there is no size to measure, and 1 makes heat flux and power equal in
    // number.
    if (!component)
        return 1.0;
    // The face spans x and y, so a patch of 2 by 3 has an area of 6 whatever its z size is.
    const TPoint3D size = component->GetSize();
    const double area = size.x * size.y;
    // A patch without area would make the power of any heat flux 0 and its flux infinite.
    return std::isfinite(area) && area > 0.0 ? area : 1.0;
}

/// The condition-list entry of a heat mode; entry 0 for a mode outside the four.
int IndexOfMode(int mode)
{
    // Searches kModeOfIndex backwards from mode to position: mode 3 is found at index 2 and mode 2
    // at index 3, while a stored 7 falls through to index 0.
    for (int index = 0; index < 4; ++index)
        if (CPropDlgEWP::kModeOfIndex[index] == mode)
            return index;
    return 0;
}
} // namespace

// The flux panel gets the area as its factor and the power panel the inverse: for an area of 6, a
// flux of 10 goes with a power of 60, and 60 times 1/6 leads back to 10. PatchArea returns only
// positive finite numbers, so the division is defined. m_dArea must stay declared ahead of the
// panels, since members are initialised in declaration order.
CPropDlgEWP::CPropDlgEWP(CProps_EWP& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_pComponent(component), m_pModelDocument(document), m_saved(props),
      m_settings(TThermalSettings::Read(document)), m_dArea(PatchArea(component)),
      m_temperature(document, false), m_heatTransfer(document, false),
      m_heatFlux(document, m_dArea, false), m_power(document, 1.0 / m_dArea, false)
{
}

CPropDlgEWP::~CPropDlgEWP() = default;

CDlgPanelBase& CPropDlgEWP::GetPanel(int index)
{
    // The cases follow the list order, not the stored mode numbers: index 2 is the power panel,
    // stored as mode 3, and index 3 the heat transfer panel, stored as mode 2. An index outside 1
    // to 3 gives the temperature panel, in line with IndexOfMode's fallback to 0.
    switch (index)
    {
    case 1:
        return m_heatFlux;
    case 2:
        return m_power;
    case 3:
        return m_heatTransfer;
    default:
        return m_temperature;
    }
}

BOOL CPropDlgEWP::OnInitDialog()
{
    const CProps_EWP::TValues& values = m_props.Values();
    m_nModeIndex = IndexOfMode(values.m_nHeatMode);
    m_dEmissivity = values.m_dEmissivity;
    m_dSolarAbsorptivity = values.m_dSolarAbsorptivity;
    m_bSolar = values.m_bSolar ? 1 : 0;
    m_heatTransfer.m_bGlobalAmbient = values.m_bGlobalAmbient ? 1 : 0;
    m_heatTransfer.m_bRadiateToAmbient = values.m_bRadiateToAmbient ? 1 : 0;

    // Each binder edits its own m_value, so switching panels or typing in one does not reach the
    // property set before ApplyData.
    m_temperature.m_binder.m_value.Assign(values.m_temperature);
    m_temperature.m_binder.m_pProp = &m_temperature.m_binder.m_value;
    m_heatFlux.m_binder.m_value.Assign(values.m_heatFlux);
    m_heatFlux.m_binder.m_pProp = &m_heatFlux.m_binder.m_value;
    m_power.m_binder.m_value.Assign(values.m_power);
    m_power.m_binder.m_pProp = &m_power.m_binder.m_value;
    m_heatTransfer.m_ambient.m_value.Assign(values.m_ambTemperature);

    // The time table's constant is the curve's: the coefficient is one value in steady runs.
    m_props.Values().m_htcTransient.SetValue(values.m_htcTCurve.GetIndependentValue());
    m_heatTransfer.m_htcTCurve.Assign(values.m_htcTCurve);
    m_heatTransfer.m_htcTransient.Assign(values.m_htcTransient);
    // The time table takes precedence: a set with the transient flag opens in that mode even if
    // its temperature curve also holds a table. Without the flag, a curve that is dependent
    // selects the curve mode, and a plain value the constant mode.
    m_heatTransfer.m_nHtcMode = values.m_bHtcTransient ? CPropPanelHeatTransferEWP::HTC_TRANSIENT
                                : values.m_htcTCurve.IsDependent()
                                    ? CPropPanelHeatTransferEWP::HTC_T_CURVE
                                    : CPropPanelHeatTransferEWP::HTC_CONSTANT;
    // One field, m_htc, serves all three coefficient modes, so it is loaded from the store that
    // the mode just chosen uses. ApplyData reverses this.
    m_heatTransfer.m_htc.m_value.Assign(m_heatTransfer.m_nHtcMode ==
                                                CPropPanelHeatTransferEWP::HTC_TRANSIENT
                                            ? values.m_htcTransient
                                            : values.m_htcTCurve);

    // The temperature panel is told the screen position of the emissivity field's left edge. This
    // has to be set before that panel is created below.
    if (CWnd* emissivity = GetDlgItem(IDC_EMISSIVITY))
    {
        CRect rect;
        emissivity->GetWindowRect(&rect);
        m_temperature.m_nColumnOffset = rect.left;
    }
    (void)m_power.CreateOverControl(CPropPanelHeatPower::kTemplate, IDC_PLACEHOLDER, this);
    (void)m_heatTransfer.CreateOverControl(CPropPanelHeatTransferEWP::kTemplate, IDC_PLACEHOLDER,
                                           this);
    (void)m_heatFlux.CreateOverControl(CPropPanelHeatFlux::kTemplate, IDC_PLACEHOLDER, this);
    (void)m_temperature.CreateOverControl(CPropPanelTemperature::kTemplate, IDC_PLACEHOLDER,
                                          this);

    SetWindowText(LoadKindName(PROPS_EWP));
    m_dInitialEmissivity = m_dEmissivity;
    CPropDlgBase::OnInitDialog();
    // All four panels share one place, so this must run once they exist and the index is loaded.
    ShowModePanel();
    EnableDlgItems(GetSafeHwnd(), kEmissivityIds, m_settings.radiation);
    EnableSolarRows();
    return TRUE;
}

void CPropDlgEWP::DoDataExchange(CDataExchange* pDX)
{
    // Hidden panels are exchanged too, so that their values survive a change of condition. Panels
    // without a window are left out, as they have no controls to read or fill.
    for (CDlgPanelBase* panel :
         {static_cast<CDlgPanelBase*>(&m_temperature), static_cast<CDlgPanelBase*>(&m_heatFlux),
          static_cast<CDlgPanelBase*>(&m_heatTransfer), static_cast<CDlgPanelBase*>(&m_power)})
        if (panel->GetSafeHwnd())
            DDX_Panel(pDX, *panel);
    DDX_CBIndex(pDX, IDC_MODE, m_nModeIndex);
    DDX_Double(pDX, IDC_EMISSIVITY, m_dEmissivity, false);
    DDX_Double(pDX, IDC_SOLAR_ABSORPTIVITY, m_dSolarAbsorptivity, false);
    DDX_Check(pDX, IDC_SOLAR, m_bSolar);
}

BOOL CPropDlgEWP::ValidateData()
{
    // Emissivity and absorptivity are tested only when the settings use them, since their rows are
    // disabled otherwise.
    if (m_settings.radiation &&
        !ValidateOpenRange(m_dEmissivity, 0.0, 1.0, nullptr, -1, this, IDC_EMISSIVITY, false))
        return FALSE;
    if (m_settings.solar &&
        !ValidateRangeWithUnits(m_dSolarAbsorptivity, 0.0, 1.0, nullptr, -1, this,
                                IDC_SOLAR_ABSORPTIVITY, false))
        return FALSE;
    return m_heatTransfer.ValidateData() && m_heatFlux.ValidateData() &&
           m_temperature.ValidateData() && m_power.ValidateData();
}

void CPropDlgEWP::UpdateUnitLabels()
{
    for (CDlgPanelBase* panel :
         {static_cast<CDlgPanelBase*>(&m_temperature), static_cast<CDlgPanelBase*>(&m_heatFlux),
          static_cast<CDlgPanelBase*>(&m_heatTransfer), static_cast<CDlgPanelBase*>(&m_power)})
        if (panel->GetSafeHwnd())
            panel->UpdateUnitLabels();
}

void CPropDlgEWP::ShowModePanel()
{
    // A panel that was not created is passed over. An index outside 0 to 3 matches no panel and
    // hides all of them.
    for (int index = 0; index < 4; ++index)
    {
        CDlgPanelBase& panel = GetPanel(index);
        if (panel.GetSafeHwnd())
            panel.ShowWindow(index == m_nModeIndex ? SW_SHOW : SW_HIDE);
    }
}

void CPropDlgEWP::OnModeChange()
{
    // The exchange overwrites m_nModeIndex with the new list entry, so the old one has to be saved
    // first.
    const int old = m_nModeIndex;
    if (UpdateData(TRUE) && ValidateData())
    {
        ShowModePanel();
        return;
    }
    // The entries on the panel being left were refused. The list goes back to the old index, which
    // keeps the panel with the bad value on screen for correction.
    m_nModeIndex = old;
    (void)UpdateData(FALSE);
}

void CPropDlgEWP::EnableSolarRows()
{
    const HWND dialog = GetSafeHwnd();
    // The absorptivity row needs the document's solar setting and the tick; the box needs the
    // setting alone, so it can be ticked again.
    EnableDlgItems(dialog, kSolarIds, m_settings.solar && m_bSolar);
    EnableDlgItem(dialog, IDC_SOLAR, m_settings.solar);
}

void CPropDlgEWP::OnSolarCheck()
{
    // Only the button is read here, so unfinished numbers elsewhere are not checked by this click.
    m_bSolar = IsDlgButtonChecked(IDC_SOLAR) == BST_CHECKED ? 1 : 0;
    EnableSolarRows();
}

void CPropDlgEWP::ApplyData()
{
    CProps_EWP::TValues& values = m_props.Values();
    // The list may have no selection, which gives -1. Such an index is stored as entry 0 instead
    // of reading outside the array.
    values.m_nHeatMode = kModeOfIndex[m_nModeIndex >= 0 && m_nModeIndex < 4 ? m_nModeIndex : 0];
    values.m_dEmissivity = m_dEmissivity;
    values.m_dSolarAbsorptivity = m_dSolarAbsorptivity;
    values.m_bSolar = m_bSolar;
    values.m_bGlobalAmbient = m_heatTransfer.m_bGlobalAmbient;
    values.m_bRadiateToAmbient = m_heatTransfer.m_bRadiateToAmbient;
    values.m_heatFlux.Assign(m_heatFlux.m_binder.m_value);
    values.m_power.Assign(m_power.m_binder.m_value);
    values.m_temperature.Assign(m_temperature.m_binder.m_value);
    values.m_ambTemperature.Assign(m_heatTransfer.m_ambient.m_value);

    CPropPanelHeatTransferEWP& ht = m_heatTransfer;
    // The shared field goes back to the store its mode belongs to. The other store keeps what
    // OnInitDialog loaded, so a table there is not replaced by the field's value.
    if (ht.m_nHtcMode == CPropPanelHeatTransferEWP::HTC_TRANSIENT)
    {
        values.m_bHtcTransient = 1;
        ht.m_htcTransient.Assign(ht.m_htc.m_value);
    }
    else
    {
        values.m_bHtcTransient = 0;
        ht.m_htcTCurve.Assign(ht.m_htc.m_value);
    }
    // The two stores must agree on their constant, as they do after opening, so the curve's is
    // copied over. This has to follow the assignments above and precede the writes to the set.
    ht.m_htcTransient.SetValue(ht.m_htcTCurve.GetIndependentValue());
    values.m_htcTCurve.Assign(ht.m_htcTCurve);
    values.m_htcTransient.Assign(ht.m_htcTransient);
}

void CPropDlgEWP::RevertData()
{
    m_saved.Restore();
}

std::uint64_t CPropDlgEWP::GetObjectEditHints() const
{
    // The comparison is with the value at opening, so the result is 0 again if the old emissivity
    // is restored.
    return m_dEmissivity != m_dInitialEmissivity ? kHintElementsStale : 0;
}

void CPropDlgEWP::EndObjectEdit(BOOL commit)
{
    // The notice goes out on commit only, and before the base class ends the edit.
    if (commit && GetObjectEditHints() != 0)
        SendObjectEditHints(m_pModelDocument, m_pComponent, GetObjectEditHints());
    CPropDlgBase::EndObjectEdit(commit);
}
