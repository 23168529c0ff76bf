// The solid block's heat-transfer panels and the point check of material tables.
#include "dialogs/properties/CPropPanelHeatTransferSBL.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <utility>

using namespace thermal;

// Edits a solid block's conductivity along three axes, its power, density, heat capacity and
// temperatures, and checks single points of its temperature tables. The constructor attaches three
// binders to their controls, OnInitDialog enables the controls by the heat transfer and transient
// flags and loads them, and DoDataExchange moves the values both ways. The isotropic box governs
// the conductivity: OnIsotropic decides which fields and whether the table are open, and
// OnKxChange copies kx to ky and kz. PickMaterial puts a chosen material into the working values
// between a save and a reload of the host's fields.
UINT ValidatePositiveTablePoint(double argument, double value)
{
    if (argument < 0.0)
        return IDS_TABLE_ARGUMENT_NEGATIVE;
    // The negated test also refuses NaN, for which every comparison is false. A value of 0 is
    // refused, while an argument of 0 passes the test above.
    if (!(value > 0.0))
        return IDS_TABLE_VALUE_NOT_POSITIVE;
    return 0;
}

IMPLEMENT_DYNAMIC(CPropPanelHeatTransferSBL, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelHeatTransferSBLPower, CPropPanelHeatTransferSBL)

BEGIN_MESSAGE_MAP(CPropPanelHeatTransferSBL, CDlgPanelBase)
    ON_BN_CLICKED(CPropPanelHeatTransferSBL::IDC_ISOTROPIC, OnIsotropic)
    ON_EN_CHANGE(CPropPanelHeatTransferSBL::IDC_KX, OnKxChange)
    ON_EN_CHANGE(CPropPanelHeatTransferSBL::IDC_KY, OnCaptionValueChange)
    ON_EN_CHANGE(CPropPanelHeatTransferSBL::IDC_KZ, OnCaptionValueChange)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

namespace
{
constexpr int IDC_MAX_LABEL = 11348;
constexpr int IDC_INITIAL_LABEL = 10409;
constexpr int IDC_CONDUCTIVITY_LABEL = 10470;
constexpr int IDC_HEAT_CAPACITY_LABEL = 10399;

/// The unit labels: static id and quantity; the last is the plain panel's only.
constexpr std::pair<int, int> kLabels[] = {
    {IDC_CONDUCTIVITY_LABEL, kUnitThermalConductivity},
    {IDC_POWER_LABEL, kUnitPower},
    {IDC_DENSITY_LABEL, kUnitDensity},
    {IDC_HEAT_CAPACITY_LABEL, kUnitHeatCapacity},
    {IDC_INITIAL_LABEL, kUnitTemperature},
    {IDC_MAX_LABEL, kUnitTemperature},
};

// Enabled only with heat transfer on (-1 ends a list).
constexpr int kPlainHeatTransferIds[] = {10471, 10473, 10474, 10475, 10476, 10477, 11347,
                                         11348, 10451, 10470, 10753, 11028, 11027, -1};
// Differs from the plain list by leaving out the maximum temperature and its label (11347, 11348)
// and adding the distribute box (10741).
constexpr int kPowerHeatTransferIds[] = {10471, 10473, 10474, 10475, 10476, 10477,
                                         10451, 10470, 10753, 10741, 11028, 11027, -1};
// Enabled only with heat transfer on in a transient run.
constexpr int kPlainTransientIds[] = {10364, 10399, 10408, 10409, -1};
// The heat capacity field (10398) is in neither transient list, because its binder enables it in
// OnInitDialog.
constexpr int kPowerTransientIds[] = {10408, 10409, -1};

// A plain function, since the binders take a function pointer and hand over only the window; for a
// panel of another class the cast gives null and nothing happens.
void CaptionValueChanged(CWnd* panel)
{
    if (auto* self = dynamic_cast<CPropPanelHeatTransferSBL*>(panel))
        self->RefreshCaption();
}
} // namespace

CPropPanelHeatTransferSBL::CPropPanelHeatTransferSBL(IModelDocument* document,
                                                     ICaptionHost* captionHost,
                                                     bool windowBackground)
    : CPropPanelHeatTransferSBL(document, captionHost, windowBackground, false)
{
}

CPropPanelHeatTransferSBL::CPropPanelHeatTransferSBL(IModelDocument* document,
                                                     ICaptionHost* captionHost,
                                                     bool windowBackground, bool powerVariant)
    : CDlgPanelBase(windowBackground), m_power(*this, document, false),
      m_pCaptionHost(captionHost), m_bPowerVariant(powerVariant)
{
    // Both flags are copied once, so the panel keeps the settings of the moment it was
    // constructed.
    const TThermalSettings settings = TThermalSettings::Read(document);
    m_bHeatTransfer = settings.heatTransfer;
    m_bTransient = settings.transient;
    m_nIDTemplate = powerVariant ? CPropPanelHeatTransferSBLPower::kTemplate : kTemplate;

    m_conductivity.Attach(this, IDC_K_HIDDEN, IDC_K_TABLE, document, kUnitThermalConductivity, 1);
    m_conductivity.EnableTable(IDS_CONDUCTIVITY_VS_T, IDS_COLUMN_K, IDS_COLUMN_T,
                               kUnitTemperature, false);
    m_density.Attach(this, IDC_DENSITY, IDC_DENSITY_TABLE, document, kUnitDensity, 1);
    m_density.EnableTable(IDS_DENSITY_VS_T, IDS_COLUMN_RHO, IDS_COLUMN_T, kUnitTemperature,
                          false);
    m_heatCapacity.Attach(this, IDC_HEAT_CAPACITY, IDC_HEAT_CAPACITY_TABLE, document,
                          kUnitHeatCapacity, 1);
    m_heatCapacity.EnableTable(IDS_HEAT_CAPACITY_VS_T, IDS_COLUMN_C, IDS_COLUMN_T,
                               kUnitTemperature, false);
    for (CDependentPropEdit* binder : {&m_conductivity, &m_density, &m_heatCapacity})
    {
        (void)AddCmdTarget(binder);
        binder->m_pfnValidatePoint = &ValidatePositiveTablePoint;
    }
    // The conductivity binder gets no such callback here: typing in kx reaches OnKxChange, and its
    // table box reports through OnCheckChanged; both refresh the caption.
    m_density.m_pfnOnChange = &CaptionValueChanged;
    m_heatCapacity.m_pfnOnChange = &CaptionValueChanged;
    if (m_bHeatTransfer)
    {
        // The constant is kx, typed in its own field; the binder only shows the table button.
        m_conductivity.m_bEditHidden = 1;
        m_conductivity.m_nLinkedId = IDC_KX;
    }
}

CPropPanelHeatTransferSBL::~CPropPanelHeatTransferSBL() = default;

CPropPanelHeatTransferSBLPower::CPropPanelHeatTransferSBLPower(IModelDocument* document,
                                                               ICaptionHost* captionHost,
                                                               bool windowBackground)
    : CPropPanelHeatTransferSBL(document, captionHost, windowBackground, true)
{
}

BOOL CPropPanelHeatTransferSBL::OnInitDialog()
{
    // Label i belongs to table entry i, so the two must stay equally long. The power variant
    // leaves the last label unbound, and UpdateUnitLabels later skips it for having no window.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        if (!m_bPowerVariant || kLabels[i].first != IDC_MAX_LABEL)
            m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(),
                             GetHostListener());

    m_power.SetUp();

    CopyDlgItemPlacement(GetSafeHwnd(), IDC_KX, IDC_K_HIDDEN);
    ShowDlgItem(GetSafeHwnd(), IDC_K_HIDDEN, false);
    m_conductivity.BuildMessageMap();
    // This first state follows heat transfer alone; OnIsotropic below narrows it by the isotropic
    // box.
    m_conductivity.Enable(m_bHeatTransfer ? TRUE : FALSE, FALSE);

    CDlgPanelBase::OnInitDialog();
    EnableDlgItems(GetSafeHwnd(), m_bPowerVariant ? kPowerHeatTransferIds : kPlainHeatTransferIds,
                   m_bHeatTransfer);
    EnableDlgItems(GetSafeHwnd(), m_bPowerVariant ? kPowerTransientIds : kPlainTransientIds,
                   m_bHeatTransfer && m_bTransient);

    // Density and heat capacity need both flags, so a steady run with heat transfer on still keeps
    // their binders disabled.
    const bool materialTables = m_bHeatTransfer && m_bTransient;
    for (CDependentPropEdit* binder : {&m_density, &m_heatCapacity})
    {
        binder->BuildMessageMap();
        binder->Enable(materialTables ? TRUE : FALSE, FALSE);
    }

    // OnIsotropic reads its state from the box, so the box must be set from the values first.
    SetIsotropicFromValues();
    // Has to follow EnableDlgItems, whose lists contain ky and kz (10474, 10476) and so ignore the
    // box; this call disables the two again when it is ticked.
    OnIsotropic();
    (void)UpdateData(FALSE);

    m_power.SetUpTypeButton();
    return TRUE;
}

void CPropPanelHeatTransferSBL::SetIsotropicFromValues()
{
    // The comparison is exact: 200, 200, 200 ticks the box, while 200, 200, 150 clears it.
    m_bIsotropic = m_kx == m_ky && m_kx == m_kz ? 1 : 0;
    CheckDlgButton(IDC_ISOTROPIC, m_bIsotropic ? BST_CHECKED : BST_UNCHECKED);
}

void CPropPanelHeatTransferSBL::OnIsotropic()
{
    m_bIsotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    const bool perAxis = !m_bIsotropic && m_bHeatTransfer;
    EnableDlgItem(GetSafeHwnd(), IDC_KY, perAxis);
    EnableDlgItem(GetSafeHwnd(), IDC_KZ, perAxis);
    // A temperature table describes an isotropic conductivity only.
    if (!m_bIsotropic && IsDlgButtonChecked(IDC_K_TABLE) == BST_CHECKED)
    {
        // Setting a check box from code sends no click notice, so the binder has to be told by the
        // direct call that follows.
        CheckDlgButton(IDC_K_TABLE, BST_UNCHECKED);
        m_conductivity.OnCheckClicked();
    }
    m_conductivity.Enable(m_bIsotropic && m_bHeatTransfer ? TRUE : FALSE, TRUE);
    // Ticking the box copies at once: with kx 200 and ky 150, ky becomes 200, and clearing the box
    // afterwards does not bring 150 back.
    if (m_bIsotropic)
        OnKxChange();
}

void CPropPanelHeatTransferSBL::OnKxChange()
{
    m_bIsotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    double kx = 0.0;
    // With the box clear, or text that does not read, ky and kz keep their values. m_kx is not set
    // here; the saving exchange fetches it, and until then GetShownConductivity reads the field.
    if (m_bIsotropic &&
        GetDlgItemUnitDouble(this, IDC_KX, kx, GetUnitsTable(), kUnitThermalConductivity, false))
    {
        m_ky = m_kz = kx;
        // Filling these two fields raises their own change notices, whose handler only refreshes
        // the caption, so the copy does not start again.
        SetDlgItemUnitDouble(this, IDC_KY, kx, GetUnitsTable(), kUnitThermalConductivity);
        SetDlgItemUnitDouble(this, IDC_KZ, kx, GetUnitsTable(), kUnitThermalConductivity);
    }
    RefreshCaption();
}

void CPropPanelHeatTransferSBL::OnCaptionValueChange()
{
    RefreshCaption();
}

LRESULT CPropPanelHeatTransferSBL::OnCheckChanged(WPARAM wParam, LPARAM)
{
    // The conductivity table's box matters to the caption only; every other id is passed to the
    // power editor.
    if (static_cast<int>(wParam) == IDC_K_TABLE)
        RefreshCaption();
    else
        m_power.OnCheckNotice(wParam);
    return 0;
}

void CPropPanelHeatTransferSBL::RefreshCaption()
{
    if (m_pCaptionHost)
        m_pCaptionHost->RefreshCaption();
}

void CPropPanelHeatTransferSBL::GetShownConductivity(double k[3]) const
{
    const double kept[3] = {m_kx, m_ky, m_kz};
    const int ids[3] = {IDC_KX, IDC_KY, IDC_KZ};
    for (int i = 0; i < 3; ++i)
    {
        // The working value goes in first and remains the answer when there is no window or the
        // field does not read.
        k[i] = kept[i];
        if (GetSafeHwnd())
            (void)GetDlgItemUnitDouble(this, ids[i], k[i], GetUnitsTable(),
                                       kUnitThermalConductivity, false);
    }
}

void CPropPanelHeatTransferSBL::LockIsotropic()
{
    // Call it after OnInitDialog: the box (10753) is in both heat transfer lists, so with heat
    // transfer on, EnableDlgItems would undo an earlier lock. Unequal conductivities leave the box
    // as it is.
    if (m_kx == m_ky && m_kx == m_kz)
        EnableDlgItem(GetSafeHwnd(), IDC_ISOTROPIC, false);
}

void CPropPanelHeatTransferSBL::DoDataExchange(CDataExchange* pDX)
{
    if (m_bPowerVariant)
        DDX_Check(pDX, IDC_DISTRIBUTE, m_bDistributePower);
    if (!m_power.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    for (CDependentPropEdit* binder : {&m_conductivity, &m_density, &m_heatCapacity})
        if (!binder->Exchange(pDX->m_bSaveAndValidate))
            pDX->Fail();
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_KX, m_kx, units, kUnitThermalConductivity, false);
    DDX_UnitDouble(pDX, IDC_KY, m_ky, units, kUnitThermalConductivity, false);
    DDX_UnitDouble(pDX, IDC_KZ, m_kz, units, kUnitThermalConductivity, false);
    DDX_UnitDouble(pDX, IDC_INITIAL, m_initialTemperature, units, kUnitTemperature, false);
    // The power variant does not exchange the maximum temperature, so m_maxTemperature keeps what
    // the host put there, and ValidateData skips it too.
    if (!m_bPowerVariant)
        DDX_UnitDouble(pDX, IDC_MAX, m_maxTemperature, units, kUnitTemperature, false);
    m_bIsotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    if (pDX->m_bSaveAndValidate)
        m_power.StorePower(CPowerEditor::EConstantRule::TransientFromConstant);
}

BOOL CPropPanelHeatTransferSBL::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Checked in the order kx, ky, kz, and the first negative value ends the validation, so one
    // field at most is refused per call.
    const std::pair<double, int> checks[] = {
        {m_kx, IDC_KX}, {m_ky, IDC_KY}, {m_kz, IDC_KZ}};
    for (const auto& [value, id] : checks)
        if (!ValidateGreaterOrEqual(value, 0.0, units, kUnitThermalConductivity, this, id, false))
            return FALSE;
    if (!ValidateGreaterOrEqual(m_initialTemperature, 0.0, units, kUnitTemperature, this,
                                IDC_INITIAL, false))
        return FALSE;
    if (!m_bPowerVariant && !ValidateGreaterOrEqual(m_maxTemperature, 0.0, units,
                                                    kUnitTemperature, this, IDC_MAX, false))
        return FALSE;
    return TRUE;
}

void CPropPanelHeatTransferSBL::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

bool CPropPanelHeatTransferSBL::PickMaterial(CWnd& host, double& emissivity, double& absorptivity,
                                             bool takeDensity)
{
    // Property indices of the picked materials.
    constexpr int kPropConductivity[3] = {2, 3, 4};
    constexpr int kPropHeatCapacity = 5;
    constexpr int kPropDensity = 6;
    constexpr int kPropEmissivity = 13;
    constexpr int kPropAbsorptivity = 14;

    CMaterialSolid solid;
    // The picker starts from the current conductivities and from the constant density and heat
    // capacity; the temperature tables are not passed on.
    solid.Init(CString(), m_kx, m_ky, m_kz, m_density.m_value.GetIndependentValue(),
               m_heatCapacity.m_value.GetIndependentValue(), kMaterialCategoryOthers);
    CMaterialSurface surface;
    surface.Init(CString(), emissivity, absorptivity);
    bool solidChosen = false;
    bool surfaceChosen = false;
    if (!TRegistry<IPropDialogHost>::Get().PickMaterialAndSurface(solid, surface, solidChosen,
                                                                  surfaceChosen, &host))
        return false;
    (void)host.UpdateData(TRUE);
    // The host's fields were saved just above, so that the reload below keeps what was typed
    // elsewhere. Saving after this block instead would overwrite the picked values with the old
    // field texts.
    if (solidChosen)
    {
        double* k[3] = {&m_kx, &m_ky, &m_kz};
        for (int i = 0; i < 3; ++i)
            (void)solid.GetDoubleProperty(kPropConductivity[i], k[i]);
        double value = 0.0;
        // A property that cannot be read leaves the current constant alone, here and for the heat
        // capacity.
        if (takeDensity && solid.GetDoubleProperty(kPropDensity, &value))
            m_density.m_value.SetIndependentValue(value);
        if (takeDensity && solid.GetDoubleProperty(kPropHeatCapacity, &value))
            m_heatCapacity.m_value.SetIndependentValue(value);
        // The box must match the new values before the fields are reloaded, since loading kx under
        // a stale tick would make OnKxChange overwrite ky and kz.
        SetIsotropicFromValues();
    }
    if (surfaceChosen)
    {
        (void)surface.GetDoubleProperty(kPropEmissivity, &emissivity);
        (void)surface.GetDoubleProperty(kPropAbsorptivity, &absorptivity);
    }
    (void)host.UpdateData(FALSE);
    // The handler waits for the reload because, with the box ticked, it copies kx from the field,
    // which until then held the old number.
    if (solidChosen)
        ApplyIsotropic();
    // Reports that the picker was accepted, even when neither a solid nor a surface was chosen.
    return true;
}
