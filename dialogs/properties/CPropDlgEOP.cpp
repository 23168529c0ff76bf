// The enclosure opening's dialog.
#include "dialogs/properties/CPropDlgEOP.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/RangeValidation.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_EOP.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/window/DDX.h"

using namespace flow;

// Edits an enclosure opening, offering only the fields that the document's flow settings call for.
// Gauge pressure and ambient temperature live in two CDependentPropEdit members with values of
// their own, and the other numbers are plain members filled in OnInitDialog. ApplyData writes them
// to the property set. The sky temperature is the exception: while it does not follow the ambient
// temperature, OnSkyCheck writes it straight to the set, so RevertData must always restore. A
// changed emissivity is reported to the document when the edit is committed.
IMPLEMENT_DYNAMIC(CPropDlgEOP, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgEOP, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgEOP::IDC_SKY_FROM_AMBIENT, OnSkyCheck)
END_MESSAGE_MAP()

namespace
{
// These lists end in -1 as a terminator, so new ids go before it.
constexpr int kRadiationIds[] = {CPropDlgEOP::IDC_EMISSIVITY_LABEL, CPropDlgEOP::IDC_EMISSIVITY,
                                 CPropDlgEOP::IDC_SKY_TEMPERATURE_LABEL,
                                 CPropDlgEOP::IDC_SKY_TEMPERATURE,
                                 CPropDlgEOP::IDC_SKY_FROM_AMBIENT, -1};
constexpr int kTurbulenceIds[] = {CPropDlgEOP::IDC_TURBULENCE_LABEL, CPropDlgEOP::IDC_TURBULENCE,
                                  -1};
constexpr int kHeatTransferIds[] = {CPropDlgEOP::IDC_TEMPERATURE_LABEL,
                                    CPropDlgEOP::IDC_TEMPERATURE, -1};
// A subset of the radiation ids, without the check box, so the box stays usable while the sky
// temperature is locked.
constexpr int kSkyIds[] = {CPropDlgEOP::IDC_SKY_TEMPERATURE,
                           CPropDlgEOP::IDC_SKY_TEMPERATURE_LABEL, -1};
} // namespace

// The flow settings are read once here and kept const, so the dialog works with the same choices
// for as long as it is open.
CPropDlgEOP::CPropDlgEOP(CProps_EOP& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_pComponent(component), m_pModelDocument(document), m_saved(props),
      m_settings(TFlowSettings::Read(document))
{
    m_gaugePressure.Attach(this, IDC_GAUGE_PRESSURE, IDC_GAUGE_PRESSURE_TABLE, document,
                           kUnitPressure, 0);
    m_ambientTemperature.Attach(this, IDC_TEMPERATURE, IDC_TEMPERATURE_TABLE, document,
                                kUnitTemperature, 0);
    // Keeps a following sky temperature in step with the ambient field. The callback captures
    // nothing and reaches the dialog through the owner window it is given.
    m_ambientTemperature.m_pfnOnChange = [](CWnd* owner)
    {
        if (auto* dialog = dynamic_cast<CPropDlgEOP*>(owner))
            dialog->OnAmbientChange();
    };
    // Tables over time make sense only in a transient run; in a steady one both quantities remain
    // constants.
    if (m_settings.thermal.transient)
    {
        m_gaugePressure.EnableTable(IDS_TRANSIENT_PRESSURE, IDS_COLUMN_P, IDS_COLUMN_TIME,
                                    kUnitTime, false);
        m_ambientTemperature.EnableTable(IDS_TRANSIENT_TEMPERATURE, IDS_COLUMN_T,
                                         IDS_COLUMN_TIME, kUnitTime, false);
    }
    (void)AddCmdTarget(&m_gaugePressure);
    (void)AddCmdTarget(&m_ambientTemperature);
}

CPropDlgEOP::~CPropDlgEOP() = default;

BOOL CPropDlgEOP::OnInitDialog()
{
    const CProps_EOP::TValues& values = m_props.Values();
    m_bSkyFromAmbient = values.m_bSkyTFromAmbient ? 1 : 0;
    // A sky that follows the ambient starts from the ambient value, not from the number stored for
    // the sky.
    m_dSkyTemperature = m_bSkyFromAmbient ? values.m_ambTemperature.GetIndependentValue()
                                          : values.m_dSkyTemperature;
    // Built here and not as a file constant because the turbulence unit depends on the settings.
    // The loop runs to the size of m_labels, so the number of entries must match it.
    const std::pair<int, int> labels[] = {
        {IDC_TEMPERATURE_LABEL, kUnitTemperature},
        {IDC_GAUGE_PRESSURE_LABEL, kUnitPressure},
        {IDC_TURBULENCE_LABEL, m_settings.TurbulenceUnit()},
        {IDC_SKY_TEMPERATURE_LABEL, kUnitTemperature},
    };
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, GetUnitsTable(), this);

    // The edits are pointed at their own m_value, not at the set's properties, so what the user
    // changes reaches the set only through ApplyData.
    m_gaugePressure.m_value.Assign(values.m_gaugePressure);
    m_gaugePressure.m_pProp = &m_gaugePressure.m_value;
    m_ambientTemperature.m_value.Assign(values.m_ambTemperature);
    m_ambientTemperature.m_pProp = &m_ambientTemperature.m_value;
    m_gaugePressure.BuildMessageMap();
    m_ambientTemperature.BuildMessageMap();
    m_ambientTemperature.Enable(m_settings.thermal.heatTransfer ? TRUE : FALSE, FALSE);

    m_dEmissivity = values.m_dEmissivity;
    // One field serves two quantities: intensity when the settings ask for a dimensionless level,
    // viscosity otherwise. ApplyData makes the same choice and leaves the other quantity
    // untouched.
    m_dTurbulence =
        m_settings.dimensionlessTurbulence ? values.m_dTurbIntensity : values.m_dTurbViscosity;

    SetWindowText(LoadKindName(PROPS_EOP));
    // The reference that GetObjectEditHints later compares with.
    m_dInitialEmissivity = m_dEmissivity;
    CPropDlgBase::OnInitDialog();

    const HWND dialog = GetSafeHwnd();
    EnableDlgItems(dialog, kRadiationIds, m_settings.thermal.radiation);
    EnableDlgItems(dialog, kTurbulenceIds, m_settings.turbulence);
    EnableDlgItems(dialog, kHeatTransferIds, m_settings.thermal.heatTransfer);
    // Comes last because it decides again about the two sky controls that the radiation group has
    // just enabled. It also reads the check box, which the base initialisation has to have filled.
    OnSkyCheck();
    return TRUE;
}

void CPropDlgEOP::DoDataExchange(CDataExchange* pDX)
{
    // Fail ends the exchange by throwing, so the fields below are not read when one of these two
    // is refused.
    if (!m_gaugePressure.Exchange(pDX->m_bSaveAndValidate) ||
        !m_ambientTemperature.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    const CUnitsTable* units = GetUnitsTable();
    m_settings.ExchangeTurbulence(pDX, IDC_TURBULENCE, m_dTurbulence, units);
    DDX_Double(pDX, IDC_EMISSIVITY, m_dEmissivity, false);
    DDX_UnitDouble(pDX, IDC_SKY_TEMPERATURE, m_dSkyTemperature, units, kUnitTemperature, false);
    DDX_Check(pDX, IDC_SKY_FROM_AMBIENT, m_bSkyFromAmbient);
}

// Checks the members, so it needs an UpdateData(TRUE) first. Radiation, heat transfer and
// turbulence values are tested only when the settings use them; a disabled field cannot block the
// dialog.
BOOL CPropDlgEOP::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Keeps the absolute pressure above zero: with a reference of 101325, a gauge pressure of
    // -101325 is refused and -101324 passes. Testing the smallest value covers a table as well as
    // a constant.
    if (!ValidateGreater(m_gaugePressure.GetSmallestValue(), -m_settings.referencePressure, units,
                         kUnitPressure, this, IDC_GAUGE_PRESSURE, false))
        return FALSE;
    if (m_settings.thermal.radiation &&
        (!ValidateOpenRange(m_dEmissivity, 0.0, 1.0, nullptr, kUnitNone, this, IDC_EMISSIVITY,
                            false) ||
         !ValidateGreater(m_dSkyTemperature, 0.0, units, kUnitTemperature, this,
                          IDC_SKY_TEMPERATURE, false)))
        return FALSE;
    if (m_settings.thermal.heatTransfer &&
        !ValidateGreaterOrEqual(m_ambientTemperature.GetSmallestValue(), 0.0, units, kUnitTemperature,
                                this, IDC_TEMPERATURE, false))
        return FALSE;
    if (m_settings.turbulence &&
        !m_settings.ValidateTurbulence(m_dTurbulence, units, this, IDC_TURBULENCE))
        return FALSE;
    return TRUE;
}

void CPropDlgEOP::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CPropDlgEOP::ApplyData()
{
    CProps_EOP::TValues& values = m_props.Values();
    values.m_ambTemperature.Assign(m_ambientTemperature.m_value);
    values.m_gaugePressure.Assign(m_gaugePressure.m_value);
    values.m_dEmissivity = m_dEmissivity;
    values.m_bSkyTFromAmbient = m_bSkyFromAmbient;
    // While the sky follows the ambient, only the flag is stored, and the set keeps its last
    // separate sky temperature.
    if (!m_bSkyFromAmbient)
        values.m_dSkyTemperature = m_dSkyTemperature;
    if (m_settings.dimensionlessTurbulence)
        values.m_dTurbIntensity = m_dTurbulence;
    else
        values.m_dTurbViscosity = m_dTurbulence;
}

void CPropDlgEOP::RevertData()
{
    // Unlike a dialog that writes only on Apply, this one does not ask IsApplied: OnSkyCheck may
    // have changed the set already.
    m_saved.Restore();
}

// Serves both the click and the end of OnInitDialog. It reads the box directly because a click
// does not run a data exchange.
void CPropDlgEOP::OnSkyCheck()
{
    m_bSkyFromAmbient = IsDlgButtonChecked(IDC_SKY_FROM_AMBIENT) == BST_CHECKED ? 1 : 0;
    EnableDlgItems(GetSafeHwnd(), kSkyIds, m_settings.thermal.radiation && !m_bSkyFromAmbient);
    const CUnitsTable* units = GetUnitsTable();
    if (m_bSkyFromAmbient)
    {
        OnAmbientChange();
        return;
    }
    // Clearing the box adopts whatever the sky field shows. If it was following an ambient of 300,
    // the sky starts at 300 as an independent value, and that number goes into the set at once.
    double sky = 0.0;
    if (m_settings.thermal.radiation &&
        GetDlgItemUnitDouble(this, IDC_SKY_TEMPERATURE, sky, units, kUnitTemperature, false))
    {
        m_dSkyTemperature = sky;
        m_props.Values().m_dSkyTemperature = sky;
    }
}

void CPropDlgEOP::OnAmbientChange()
{
    // Does nothing while the sky has its own value, or before the window exists.
    if (!m_bSkyFromAmbient || !GetSafeHwnd())
        return;
    double ambient = 0.0;
    const CUnitsTable* units = GetUnitsTable();
    // Text that does not give a number leaves the last sky temperature in place.
    if (!GetDlgItemUnitDouble(this, IDC_TEMPERATURE, ambient, units, kUnitTemperature, false))
        return;
    m_dSkyTemperature = ambient;
    SetDlgItemUnitDouble(this, IDC_SKY_TEMPERATURE, ambient, units, kUnitTemperature);
}

// Compares with the emissivity at opening, so a value changed and then typed back gives no hint.
// The member moves only with a data exchange, not with each keystroke.
std::uint64_t CPropDlgEOP::GetObjectEditHints() const
{
    return m_dEmissivity != m_dInitialEmissivity ? kHintElementsStale : 0;
}

void CPropDlgEOP::EndObjectEdit(BOOL commit)
{
    // The hints go out before the base class ends the edit, and only on commit; a cancelled edit
    // reports nothing.
    if (commit && GetObjectEditHints() != 0)
        SendObjectEditHints(m_pModelDocument, m_pComponent, GetObjectEditHints());
    CPropDlgBase::EndObjectEdit(commit);
}
