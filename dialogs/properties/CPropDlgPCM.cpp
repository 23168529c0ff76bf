// The dialog of a block of phase-change material.
#include "dialogs/properties/CPropDlgPCM.h"

#include "dialogs/properties/CPropPanelHeatTransferSBL.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSurface.h"
#include "model/props/CProps_PCM.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "platform/window/FieldInUse.h"

#include <utility>

using namespace thermal;

// Edits the thermal, melting and surface values of a phase-change block. Conductivity, density and
// heat capacity are held by binders that can also carry a table over temperature; the other values
// are plain members. OnInitDialog loads both kinds from the property set and switches fields on or
// off by the run's settings, and DoDataExchange and ValidateData then pass over the optional
// fields that are off. OnMaterial can fill the same copies from a picked material or surface, but
// only ApplyData writes the set.
IMPLEMENT_DYNAMIC(CPropDlgPCM, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgPCM, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgPCM::IDC_ENABLE_EMISSIVITY, OnEmissivityCheck)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
END_MESSAGE_MAP()

namespace
{
constexpr int IDC_EMISSIVITY_LABEL = 10378;

// OnInitDialog pairs these rows with m_labels by position, so the two must be extended together.
constexpr std::pair<int, int> kLabels[] = {
    {10470, kUnitThermalConductivity}, {10364, kUnitDensity}, {10399, kUnitHeatCapacity},
    {10409, kUnitTemperature},         {11348, kUnitTemperature}, {11500, kUnitTemperature},
    {11498, kUnitTemperature},         {11502, kUnitLatentHeat},
};

// Used only in a transient run with heat transfer on (-1 ends the list).
constexpr int kTransientIds[] = {10364, 10363, 10399, 10398, 10409, 10408,
                                 11500, 11501, 11498, 11499, 11502, 11504, -1};
constexpr int kSolarIds[] = {11241, 11240, -1};

// Property indices of the picked materials.
constexpr int kPropConductivity = 1;
constexpr int kPropHeatCapacity = 5;
constexpr int kPropDensity = 6;
constexpr int kPropEmissivity = 13;
constexpr int kPropAbsorptivity = 14;
constexpr int kPropLatentHeat = 15;
constexpr int kPropMeltingTemperature = 16;
constexpr int kPropMeltingRange = 17;

/// The picked value, where the material has it, as the binder's constant.
void TakeConstant(const CMaterialPCM& material, int property, CDependentPropEdit& binder)
{
    // A material without the property leaves the binder's present value untouched instead of
    // setting it to zero.
    double value = 0.0;
    if (!material.GetDoubleProperty(property, &value))
        return;
    binder.m_value.SetIndependentValue(value);
}
} // namespace

CPropDlgPCM::CPropDlgPCM(CProps_PCM& props, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pModelDocument(document),
      m_settings(TThermalSettings::Read(document))
{
}

CPropDlgPCM::~CPropDlgPCM() = default;

BOOL CPropDlgPCM::OnInitDialog()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(), this);
    // Both settings are needed: a steady run, or a transient one without heat transfer, leaves the
    // density, heat capacity and melting fields off.
    const bool transient = m_settings.heatTransfer && m_settings.transient;
    EnableDlgItems(GetSafeHwnd(), kTransientIds, transient);

    // One row for each value that may depend on temperature, so that the three binders go through
    // identical set-up steps.
    struct TBinder
    {
        CDependentPropEdit& binder;
        int edit;
        int check;
        int unit;
        int title;
        int column;
        const CDependentPropImpl& value;
        bool enabled;
    };
    // Conductivity matters as soon as heat transfer is on, even in a steady run, whereas density
    // and heat capacity also need a transient one.
    const TBinder binders[] = {
        {m_conductivity, IDC_CONDUCTIVITY, IDC_CONDUCTIVITY_TABLE, kUnitThermalConductivity,
         IDS_CONDUCTIVITY_VS_T, IDS_COLUMN_K, m_props.GetConductivity(), m_settings.heatTransfer},
        {m_density, IDC_DENSITY, IDC_DENSITY_TABLE, kUnitDensity, IDS_DENSITY_VS_T,
         IDS_COLUMN_RHO, m_props.GetDensity(), transient},
        {m_heatCapacity, IDC_HEAT_CAPACITY, IDC_HEAT_CAPACITY_TABLE, kUnitHeatCapacity,
         IDS_HEAT_CAPACITY_VS_T, IDS_COLUMN_C, m_props.GetHeatCapacity(), transient},
    };
    for (const TBinder& b : binders)
    {
        b.binder.Attach(this, b.edit, b.check, m_pModelDocument, b.unit, 1);
        b.binder.EnableTable(b.title, b.column, IDS_COLUMN_T, kUnitTemperature, false);
        (void)AddCmdTarget(&b.binder);
        b.binder.m_pfnValidatePoint = &ValidatePositiveTablePoint;
        b.binder.BuildMessageMap();
        b.binder.Enable(b.enabled ? TRUE : FALSE, FALSE);
        // The binder edits its own copy, and m_pProp points at that copy rather than at the
        // property set. Edits in the field or its table therefore stay out of the set until
        // ApplyData assigns them back.
        b.binder.m_value.Assign(b.value);
        b.binder.m_pProp = &b.binder.m_value;
    }

    // The members are filled before the base class initialises the dialog, so that the controls
    // are first shown with the stored values.
    m_initialTemperature = m_props.GetInitialTemperature();
    m_maxTemperature = m_props.GetMaxTemperature();
    m_meltingRange = m_props.GetMeltingRange();
    m_meltingTemperature = m_props.GetMeltingTemperature();
    m_latentHeat = m_props.GetLatentHeat();
    m_bEmissivityEnabled = m_props.IsEmissivityEnabled() ? 1 : 0;
    m_emissivity = m_props.GetEmissivity();
    m_solarAbsorptivity = m_props.GetSolarAbsorptivity();
    // These two keep the emissivity and its switch as loaded; EmissivityChanged compares against
    // them.
    m_initialEmissivity = m_emissivity;
    m_bInitialEmissivityEnabled = m_bEmissivityEnabled;

    EnableDlgItems(GetSafeHwnd(), kSolarIds, m_settings.solar);
    CPropDlgBase::OnInitDialog();
    // This reads the check box, so it has to follow the base call, by which time the box shows the
    // stored switch.
    OnEmissivityCheck();
    EnableDlgItem(GetSafeHwnd(), IDC_MATERIAL,
                  TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
    return TRUE;
}

void CPropDlgPCM::DoDataExchange(CDataExchange* pDX)
{
    // The test below concerns saving only: when values go to the controls, disabled fields are
    // filled too.
    const CUnitsTable* units = GetUnitsTable();
    // A field switched off keeps its value: what it shows is not read back.
    const auto exchanged = [&](int id)
    { return !pDX->m_bSaveAndValidate || IsDlgItemInUse(this, id); };
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_bEmissivityEnabled);
    if (exchanged(IDC_EMISSIVITY))
        DDX_Double(pDX, IDC_EMISSIVITY, m_emissivity, false);
    if (exchanged(IDC_SOLAR))
        DDX_Double(pDX, IDC_SOLAR, m_solarAbsorptivity, false);
    if (exchanged(IDC_INITIAL))
        DDX_UnitDouble(pDX, IDC_INITIAL, m_initialTemperature, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_MAX, m_maxTemperature, units, kUnitTemperature, false);
    if (exchanged(IDC_MELTING))
        DDX_UnitDouble(pDX, IDC_MELTING, m_meltingTemperature, units, kUnitTemperature, false);
    if (exchanged(IDC_LATENT_HEAT))
        DDX_UnitDouble(pDX, IDC_LATENT_HEAT, m_latentHeat, units, kUnitLatentHeat, false);
    // A range is a temperature difference: shown without the unit's offset.
    double range = units ? units->ToDisplay(kUnitTemperature, m_meltingRange, true)
                         : m_meltingRange;
    if (exchanged(IDC_MELTING_RANGE))
        DDX_Double(pDX, IDC_MELTING_RANGE, range, false);
    // The local range is in display units, so it is converted back only when the field was really
    // read. Otherwise the stored range would make a needless round trip through the display unit.
    // For a range stored as 5 kelvins, a Celsius display shows 5 and not -268.15, and reading 5
    // gives 5 again.
    if (pDX->m_bSaveAndValidate && exchanged(IDC_MELTING_RANGE))
        m_meltingRange = units ? units->FromDisplay(kUnitTemperature, range, true) : range;
    // A value refused by one binder aborts the transfer through Fail, so UpdateData returns FALSE
    // and callers such as OnMaterial stop.
    for (CDependentPropEdit* binder : {&m_conductivity, &m_density, &m_heatCapacity})
        if (!binder->Exchange(pDX->m_bSaveAndValidate))
            pDX->Fail();
}

void CPropDlgPCM::OnEmissivityCheck()
{
    // Three cases follow from the settings. Without radiation the switch is 0 and both the box and
    // the field are off. With simple radiation the box is off but the emissivity is in use
    // whatever the box shows. With advanced radiation the box is available and decides whether the
    // field is in use.
    m_bEmissivityEnabled =
        m_settings.radiation && IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED ? 1 : 0;
    const bool alwaysInUse = m_settings.radiation && !m_settings.advancedRadiation;
    EnableDlgItem(GetSafeHwnd(), IDC_ENABLE_EMISSIVITY,
                  m_settings.radiation && m_settings.advancedRadiation);
    const bool inUse = m_bEmissivityEnabled || alwaysInUse;
    EnableDlgItem(GetSafeHwnd(), IDC_EMISSIVITY, inUse);
    EnableDlgItem(GetSafeHwnd(), IDC_EMISSIVITY_LABEL, inUse);
}

BOOL CPropDlgPCM::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Only what the user sees and can change is checked: the melting values of a steady run
    // and the surface values without radiation or sun are switched off, and what they hold
    // neither stops OK nor takes the focus.
    const auto checked = [this](int id) { return IsDlgItemInUse(this, id) != FALSE; };
    // A field that is off counts as passed, and the first failure ends the chain. A melting range
    // or latent heat of 0 is accepted, but a melting temperature of 0 is not. Emissivity and
    // absorptivity must lie strictly between 0 and 1: 0.9 passes, while 0 and 1 are refused.
    return (!checked(IDC_MELTING_RANGE) ||
            ValidateGreaterOrEqual(m_meltingRange, 0.0, units, kUnitTemperature, this,
                                   IDC_MELTING_RANGE, true)) &&
           (!checked(IDC_MELTING) || ValidateGreater(m_meltingTemperature, 0.0, units,
                                                     kUnitTemperature, this, IDC_MELTING, false)) &&
           (!checked(IDC_LATENT_HEAT) ||
            ValidateGreaterOrEqual(m_latentHeat, 0.0, units, kUnitLatentHeat, this,
                                   IDC_LATENT_HEAT, false)) &&
           (!checked(IDC_EMISSIVITY) ||
            (ValidateGreater(m_emissivity, 0.0, nullptr, 0, this, IDC_EMISSIVITY, false) &&
             ValidateLess(m_emissivity, 1.0, nullptr, 0, this, IDC_EMISSIVITY, false))) &&
           (!checked(IDC_SOLAR) ||
            (ValidateGreater(m_solarAbsorptivity, 0.0, nullptr, 0, this, IDC_SOLAR, false) &&
             ValidateLess(m_solarAbsorptivity, 1.0, nullptr, 0, this, IDC_SOLAR, false)));
}

void CPropDlgPCM::UpdateUnitLabels()
{
    // A label without a window has nothing to redraw and is passed over.
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CPropDlgPCM::ApplyData()
{
    // The getters give access to the set's own values, so these assignments change the set in
    // place.
    m_props.GetConductivity().Assign(m_conductivity.m_value);
    m_props.GetDensity().Assign(m_density.m_value);
    m_props.GetHeatCapacity().Assign(m_heatCapacity.m_value);
    m_props.SetInitialTemperature(m_initialTemperature);
    m_props.SetMaxTemperature(m_maxTemperature);
    m_props.SetMeltingRange(m_meltingRange);
    m_props.SetMeltingTemperature(m_meltingTemperature);
    m_props.SetLatentHeat(m_latentHeat);
    m_props.SetEmissivityEnabled(m_bEmissivityEnabled != 0);
    m_props.SetEmissivity(m_emissivity);
    m_props.SetSolarAbsorptivity(m_solarAbsorptivity);
}

void CPropDlgPCM::RevertData()
{
    // The snapshot is needed only after an Apply; until then the edits live in the dialog's copies
    // alone.
    if (IsApplied())
        m_saved.Restore();
}

bool CPropDlgPCM::EmissivityChanged() const
{
    return m_emissivity != m_initialEmissivity ||
           m_bEmissivityEnabled != m_bInitialEmissivityEnabled;
}

void CPropDlgPCM::EndObjectEdit(BOOL commit)
{
    // The hint goes out only for a committed edit, and before the base class ends that edit. A
    // cancelled edit sends none from here.
    if (commit && EmissivityChanged())
        TRegistry<IPropDialogHost>::Get().UpdateAll(kHintElementsStale);
    CPropDlgBase::EndObjectEdit(commit);
}

std::uint64_t CPropDlgPCM::GetObjectEditHints() const
{
    // The same test as in EndObjectEdit, so both report stale elements under the same condition.
    return EmissivityChanged() ? kHintElementsStale : 0;
}

void CPropDlgPCM::OnMaterial()
{
    // The picker starts from what the user has typed, so the fields must first be readable and
    // within their limits.
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialPCM material;
    // Only the constant part of each binder is handed over; a table over temperature is not passed
    // to the picker.
    material.Init(CString(), m_conductivity.m_value.GetIndependentValue(),
                  m_density.m_value.GetIndependentValue(),
                  m_heatCapacity.m_value.GetIndependentValue(), m_latentHeat,
                  m_meltingTemperature, m_meltingRange);
    CMaterialSurface surface;
    surface.Init(CString(), m_emissivity, m_solarAbsorptivity);
    bool materialChosen = false;
    bool surfaceChosen = false;
    if (!TRegistry<IPropDialogHost>::Get().PickMaterialAndSurface(material, surface,
                                                                  materialChosen, surfaceChosen,
                                                                  this))
        return;
    (void)UpdateData(TRUE);
    // The controls have just been read once more. The picked values must be taken after that read,
    // or it would replace them with what the fields still show.
    if (materialChosen)
    {
        // These three go through the binders' constants, while the melting values below are
        // written straight into the members.
        TakeConstant(material, kPropConductivity, m_conductivity);
        TakeConstant(material, kPropDensity, m_density);
        TakeConstant(material, kPropHeatCapacity, m_heatCapacity);
        (void)material.GetDoubleProperty(kPropLatentHeat, &m_latentHeat);
        (void)material.GetDoubleProperty(kPropMeltingTemperature, &m_meltingTemperature);
        (void)material.GetDoubleProperty(kPropMeltingRange, &m_meltingRange);
    }
    // Material and surface are chosen independently, so either may be taken over without the
    // other. The final transfer shows the result, and the property set still waits for ApplyData.
    if (surfaceChosen)
    {
        (void)surface.GetDoubleProperty(kPropEmissivity, &m_emissivity);
        (void)surface.GetDoubleProperty(kPropAbsorptivity, &m_solarAbsorptivity);
    }
    (void)UpdateData(FALSE);
}
