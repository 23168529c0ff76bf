// The planar porous resistance's dialog.
#include "dialogs/properties/CPropDlgPPR.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/RangeValidation.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/props/CProps_PPR.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace flow;

// Adds the heat and radiation values of a porous resistance to the loss-model dialog it derives
// from. The constructor makes one page for each of five loss models and hands them to the base
// class, which shows the page of the chosen radio button. Values are loaded into members in
// OnInitDialog, checked in ValidateData and written back in ApplyData, where the shown page has
// its say before the conductivity and the air-filter mark are stored. The flow settings are read
// once at construction and decide which fields are enabled and which are checked.
IMPLEMENT_DYNAMIC(CPropDlgPPR, CLossModelDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgPPR, CLossModelDlgBase)
    ON_BN_CLICKED(flow::IDC_ENABLE_EMISSIVITY, OnEmissivityCheck)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

namespace
{
// Each list ends with -1, as the functions that enable or show the controls are given no count.
constexpr int kHeatTransferIds[] = {IDC_CONDUCTIVITY_LABEL, IDC_CONDUCTIVITY, IDC_POWER,
                                    IDC_POWER_LABEL, -1};
constexpr int kSolarIds[] = {IDC_SOLAR_ABSORPTIVITY, IDC_SOLAR_ABSORPTIVITY_LABEL, -1};
constexpr int kEmissivityIds[] = {IDC_EMISSIVITY, IDC_EMISSIVITY_LABEL, -1};
constexpr int kAirFilterIds[] = {CPropDlgPPR::IDC_AIR_FILTER, CPropDlgPPR::IDC_AIR_FILTER_LABEL,
                                 -1};
/// The custom model's radio: the only model whose air-filter mark the user sets.
constexpr int kRadioCustom = 4;
} // namespace

// The heat source is loaded into the power editor here, before any window exists. The pages are
// gathered in a local TPages and moved to the base class, which owns them from then on.
CPropDlgPPR::CPropDlgPPR(CProps_PPR& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent)
    : CLossModelDlgBase(kTemplate, props, props.Values(), component, document, parent),
      m_props(props), m_settings(TFlowSettings::Read(document)), m_power(*this, document, false)
{
    m_power.Load(props.GetHeatSource());
    TPages pages;
    pages.grille = std::make_unique<CPPRPage_Grilles>(props);
    pages.custom = std::make_unique<CPPRPage_Expert>(props);
    pages.plate = std::make_unique<CPPRPage_Plates>(props);
    pages.library = std::make_unique<CPPRPage_LibFilters>(props, *this);
    pages.customFilter = std::make_unique<CPPRPage_CustFilters>(props, document);
    SetPages(std::move(pages));
}

CPropDlgPPR::~CPropDlgPPR() = default;

BOOL CPropDlgPPR::OnInitDialog()
{
    (void)m_labels[0].Bind(this, IDC_POWER_LABEL, kUnitPower, GetUnitsTable(), this);
    (void)m_labels[1].Bind(this, IDC_CONDUCTIVITY_LABEL, kUnitThermalConductivity,
                           GetUnitsTable(), this);
    m_power.SetUp();

    const CProps_PPR::TValues& values = m_props.Values();
    m_bAirFilter = values.filter ? 1 : 0;
    // Without the advanced radiation model the switch is taken as on, whatever the set holds.
    m_bEmissivityEnabled =
        !m_settings.thermal.advancedRadiation || values.emissivityEnabled ? 1 : 0;
    m_dEmissivity = values.emissivity;
    m_dSolarAbsorptivity = values.solarAbsorptivity;
    m_dConductivity = values.conductivity;
    // Made after the values: the library page gives its medium's conductivity.
    CreatePages();

    SetWindowText(LoadKindName(PROPS_PPR));
    // Remembered before the fields can be edited: EmissivityChanged compares with these two
    // values.
    m_dInitialEmissivity = m_dEmissivity;
    m_bInitialEmissivityEnabled = m_bEmissivityEnabled;

    CLossModelDlgBase::OnInitDialog();
    m_power.Switch(true);
    m_power.SetUpTypeButton();

    OnEmissivityCheck();
    const HWND dialog = GetSafeHwnd();
    EnableDlgItems(dialog, kHeatTransferIds, m_settings.thermal.heatTransfer);
    EnableDlgItems(dialog, kSolarIds, m_settings.thermal.solar);

    // The flag is up only around this first call, marking it as part of the setup and not a click
    // by the user. The thickness is remembered after it, and the fields are refreshed last so that
    // they show what the call left in the members.
    m_bInOnInitDialog = true;
    OnModelRadio();
    m_bInOnInitDialog = false;
    RememberThickness();
    (void)UpdateData(FALSE);
    return TRUE;
}

void CPropDlgPPR::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_bEmissivityEnabled);
    // The index counts from the library button, the first of its group; the custom model is index
    // 4.
    DDX_Radio(pDX, IDC_MODEL_LIBRARY, m_nRadioIndex);
    DDX_Check(pDX, IDC_AIR_FILTER, m_bAirFilter);
    // A power entry that cannot be exchanged ends the whole exchange, so the fields below are not
    // read; those above have already reached their members.
    if (!m_power.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    DDX_Double(pDX, IDC_EMISSIVITY, m_dEmissivity, false);
    DDX_Double(pDX, IDC_SOLAR_ABSORPTIVITY, m_dSolarAbsorptivity, false);
    DDX_UnitDouble(pDX, IDC_CONDUCTIVITY, m_dConductivity, GetUnitsTable(),
                   kUnitThermalConductivity, false);
    ExchangePages(pDX);
}

// With radiation off the box is not read, so the member keeps its loaded state. With radiation on
// but without the advanced model, the box is checked and disabled, and the emissivity field stays
// editable.
void CPropDlgPPR::OnEmissivityCheck()
{
    const bool radiation = m_settings.thermal.radiation;
    if (radiation)
        m_bEmissivityEnabled = IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) == BST_CHECKED ? 1 : 0;
    // Only the advanced model lets a surface opt out.
    const HWND dialog = GetSafeHwnd();
    EnableDlgItem(dialog, IDC_ENABLE_EMISSIVITY,
                  radiation && m_settings.thermal.advancedRadiation);
    EnableDlgItems(dialog, kEmissivityIds, radiation && m_bEmissivityEnabled);
}

LRESULT CPropDlgPPR::OnCheckChanged(WPARAM wParam, LPARAM)
{
    m_power.OnCheckNotice(wParam);
    return 0;
}

// The air-filter controls are hidden for every model but the custom one, and even there they can
// be used only if the settings offer the choice.
void CPropDlgPPR::OnModelShown(int radioIndex)
{
    const HWND dialog = GetSafeHwnd();
    const bool custom = radioIndex == kRadioCustom;
    ShowDlgItems(dialog, kAirFilterIds, custom);
    EnableDlgItems(dialog, kAirFilterIds, custom && m_settings.airFilterChoice);
}

BOOL CPropDlgPPR::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    const TThermalSettings& thermal = m_settings.thermal;
    // Checked only when the emissivity counts; 0 and 1 are both refused, whereas the solar
    // absorptivity below may be either.
    if (thermal.radiation && (m_bEmissivityEnabled || !thermal.advancedRadiation) &&
        !ValidateOpenRange(m_dEmissivity, 0.0, 1.0, units, kUnitNone, this, IDC_EMISSIVITY,
                           false))
        return FALSE;
    if (thermal.solar && !ValidateRangeWithUnits(m_dSolarAbsorptivity, 0.0, 1.0, units, kUnitNone,
                                                 this, IDC_SOLAR_ABSORPTIVITY, false))
        return FALSE;
    // Not tied to the heat transfer setting, although that may disable the field: ApplyData always
    // stores a conductivity, so it must be above zero.
    if (!ValidateGreater(m_dConductivity, 0.0, units, kUnitThermalConductivity, this,
                         IDC_CONDUCTIVITY, false))
        return FALSE;
    return ValidateShownPage();
}

void CPropDlgPPR::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
    UpdatePageUnitLabels();
}

void CPropDlgPPR::ApplyData()
{
    // Must come before the copy below: it puts the edited power into the editor's own heat source,
    // which is then copied to the set.
    m_power.StorePower(CPowerEditor::EConstantRule::Symmetric);
    m_props.GetHeatSource().CopyFrom(m_power.GetHeatSource());

    CProps_PPR::TValues& values = m_props.Values();
    if (m_settings.thermal.advancedRadiation)
        values.emissivityEnabled = m_bEmissivityEnabled;
    values.emissivity = m_dEmissivity;
    values.solarAbsorptivity = m_dSolarAbsorptivity;
    // A local copy goes to the page, which may put its own conductivity in it, as the library page
    // does for its medium. The result is stored at the end of this method, and the typed value in
    // the member stays as it was.
    double conductivity = m_dConductivity;
    ApplyShownPage(conductivity);
    // Filters are air filters, plates and grilles are not; the custom model says.
    switch (values.type)
    {
    case RESISTANCE_LIBRARY_FILTER:
    case RESISTANCE_CUSTOM_FILTER:
        values.filter = 1;
        break;
    // The box counts for this model alone. A mark ticked here and followed by a switch to a plate
    // is stored as 0, and a library filter is stored as 1 even with the box clear.
    case RESISTANCE_COEFFICIENTS:
        values.filter = m_bAirFilter;
        break;
    default:
        values.filter = 0;
        break;
    }
    values.conductivity = conductivity;
}

bool CPropDlgPPR::EmissivityChanged() const
{
    return m_dEmissivity != m_dInitialEmissivity ||
           m_bEmissivityEnabled != m_bInitialEmissivityEnabled;
}

void CPropDlgPPR::SendEmissivityNotice()
{
    TRegistry<IPropDialogHost>::Get().UpdateAll(kHintElementsStale);
}
