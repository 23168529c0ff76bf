// The resistor model's dialog.
#include "dialogs/properties/CPropDlgRES1Page.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <utility>

using namespace thermal;

// Edits a resistor's property set through copies held in the dialog's own members. The constructor
// loads the copies and the power editor, DoDataExchange moves them to and from the controls,
// ValidateData checks the members, and ApplyData writes them to the set. The model's thermal
// settings, read once in the constructor, decide which fields are enabled and which optional
// checks run. RevertData restores the set if it had already been applied.
IMPLEMENT_DYNAMIC(CPropDlgRES1Page, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgRES1Page, CPropDlgBase)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

namespace
{
// Label control and the unit it shows. OnInitDialog walks m_labels, which has eight elements, and
// indexes this table with the same number, so both must keep the same length: a shorter table
// would be read past its end.
constexpr std::pair<int, int> kLabels[] = {
    {IDC_POWER_LABEL, kUnitPower},   {11091, kUnitThermalResistance},
    {11092, kUnitThermalResistance}, {11410, kUnitThermalResistance},
    {10409, kUnitTemperature},       {11348, kUnitTemperature},
    {IDC_DENSITY_LABEL, kUnitDensity}, {11418, kUnitHeatCapacity}};
// The id lists end with -1, which is not a control; a new id goes before it.
constexpr int kSolarIds[] = {11241, 11240, -1};
constexpr int kEmissivityIds[] = {10373, 10378, -1};
// Holds fields together with their unit labels, so that both turn grey at once: 11417 is the heat
// capacity and 11418 its label, 10408 the initial temperature and 10409 its label.
constexpr int kTransientIds[] = {10363, 10364, 11417, 11418, 10408, 10409, -1};
} // namespace

CPropDlgRES1Page::CPropDlgRES1Page(CProps_RES& props, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_editor(*this, document, false),
      m_settings(TThermalSettings::Read(document)), m_resistanceJC(props.GetResistanceJC()),
      m_resistanceJB(props.GetResistanceJB()), m_resistanceJS(props.GetResistanceJS()),
      m_emissivity(props.GetEmissivity()), m_solarAbsorptivity(props.GetSolarAbsorptivity()),
      m_initialTemperature(props.GetInitialTemperature()),
      m_maxTemperature(props.GetMaxTemperature()), m_density(props.GetDensity()),
      m_heatCapacity(props.GetHeatCapacity())
{
    // The editor works on what it loads here; the set's heat source is not written again until
    // ApplyData.
    m_editor.Load(props.GetHeatSource());
}

CPropDlgRES1Page::~CPropDlgRES1Page() = default;

BOOL CPropDlgRES1Page::OnInitDialog()
{
    // Labels and power row are prepared before the base class initialises the dialog, and the
    // fields are enabled or disabled after it.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(), this);
    m_editor.SetUp();
    CPropDlgBase::OnInitDialog();
    EnableDlgItems(GetSafeHwnd(), kSolarIds, m_settings.solar);
    // Emissivity needs both heat transfer and radiation, while the solar field above depends on
    // the sun alone. With radiation on but heat transfer off, the emissivity field is disabled.
    EnableDlgItems(GetSafeHwnd(), kEmissivityIds, m_settings.heatTransfer && m_settings.radiation);
    EnableDlgItems(GetSafeHwnd(), kTransientIds, m_settings.heatTransfer && m_settings.transient);
    m_editor.Switch(true);
    (void)UpdateData(FALSE);
    m_editor.SetUpTypeButton();
    return TRUE;
}

void CPropDlgRES1Page::DoDataExchange(CDataExchange* pDX)
{
    // A power row that cannot be exchanged fails the exchange as a whole, so UpdateData reports it
    // like a bad number in any other field.
    if (!m_editor.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    const CUnitsTable* units = GetUnitsTable();
    // The fields below are exchanged whether they are enabled or not, so a disabled field gives
    // back the value it was filled with.
    DDX_UnitDouble(pDX, IDC_R_BOARD, m_resistanceJB, units, kUnitThermalResistance, false);
    DDX_UnitDouble(pDX, IDC_R_CASE, m_resistanceJC, units, kUnitThermalResistance, false);
    DDX_UnitDouble(pDX, IDC_R_SIDE, m_resistanceJS, units, kUnitThermalResistance, false);
    DDX_Double(pDX, IDC_EMISSIVITY, m_emissivity, false);
    DDX_UnitDouble(pDX, IDC_INITIAL, m_initialTemperature, units, kUnitTemperature, false);
    DDX_UnitDouble(pDX, IDC_MAX, m_maxTemperature, units, kUnitTemperature, false);
    DDX_Double(pDX, IDC_SOLAR, m_solarAbsorptivity, false);
    DDX_UnitDouble(pDX, IDC_DENSITY, m_density, units, kUnitDensity, false);
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity, false);
}

LRESULT CPropDlgRES1Page::OnCheckChanged(WPARAM wParam, LPARAM)
{
    // The notice is passed on untouched; the editor works out from wParam what changed.
    m_editor.OnCheckNotice(wParam);
    return 0;
}

BOOL CPropDlgRES1Page::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    const std::pair<double, int> resistances[] = {
        {m_resistanceJC, IDC_R_CASE}, {m_resistanceJB, IDC_R_BOARD}, {m_resistanceJS, IDC_R_SIDE}};
    // Case, board and side are checked in this order, and the first failure ends the check. Zero
    // passes, since the bound is inclusive.
    for (const auto& [value, id] : resistances)
        if (!ValidateGreaterOrEqual(value, 0.0, units, kUnitThermalResistance, this, id, false))
            return FALSE;
    // Both bounds are exclusive: 0 and 1 are refused, 0.9 passes. The settings are not consulted,
    // so this holds with radiation off too.
    if (!ValidateGreater(m_emissivity, 0.0, nullptr, 0, this, IDC_EMISSIVITY, false) ||
        !ValidateLess(m_emissivity, 1.0, nullptr, 0, this, IDC_EMISSIVITY, false))
        return FALSE;
    if (m_settings.solar &&
        (!ValidateGreaterOrEqual(m_solarAbsorptivity, 0.0, nullptr, 0, this, IDC_SOLAR, false) ||
         !ValidateLessOrEqual(m_solarAbsorptivity, 1.0, nullptr, 0, this, IDC_SOLAR, false)))
        return FALSE;
    // The maximum temperature is checked in steady runs as well, so it stands outside the
    // transient branch below.
    if (!ValidateGreaterOrEqual(m_maxTemperature, 0.0, units, kUnitTemperature, this, IDC_MAX,
                                false))
        return FALSE;
    // These three matter only to a transient run with heat transfer. In a steady run a density of
    // 0 does not stop OK, while in a transient one it does; an initial temperature of 0 K passes
    // in both.
    if (m_settings.heatTransfer && m_settings.transient)
        return ValidateGreaterOrEqual(m_initialTemperature, 0.0, units, kUnitTemperature, this,
                                      IDC_INITIAL, false) &&
               ValidateGreater(m_density, 0.0, units, kUnitDensity, this, IDC_DENSITY, false) &&
               ValidateGreater(m_heatCapacity, 0.0, units, kUnitHeatCapacity, this,
                               IDC_HEAT_CAPACITY, false);
    return TRUE;
}

void CPropDlgRES1Page::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();
}

void CPropDlgRES1Page::ApplyData()
{
    // The power must be stored in the editor before the next line copies the editor's heat source
    // into the set; the other way round the set would get the earlier power.
    m_editor.StorePower(CPowerEditor::EConstantRule::Symmetric);
    m_props.GetHeatSource().CopyFrom(m_editor.GetHeatSource());
    // Values of disabled fields are written as well; they are the ones loaded or last exchanged.
    m_props.SetResistanceJC(m_resistanceJC);
    m_props.SetResistanceJB(m_resistanceJB);
    m_props.SetResistanceJS(m_resistanceJS);
    m_props.SetEmissivity(m_emissivity);
    m_props.SetInitialTemperature(m_initialTemperature);
    m_props.SetMaxTemperature(m_maxTemperature);
    m_props.SetDensity(m_density);
    m_props.SetHeatCapacity(m_heatCapacity);
    m_props.SetSolarAbsorptivity(m_solarAbsorptivity);
}

void CPropDlgRES1Page::RevertData()
{
    // Before the first Apply the set has not been touched by ApplyData, so there is nothing to
    // restore.
    if (IsApplied())
        m_saved.Restore();
}
