// CGSFlowPage: flow regime, turbulence model and their switches.
#include "dialogs/editing/CGSFlowPage.h"

#include "dialogs/editing/CGlobalSettingsDlg.h"
#include "dialogs/editing/GlobalSettingsIds.h"

#include "document/CGlobalSettings.h"
#include "ui/NumericExchange.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/CStringTable.h"
#include "platform/window/DDX.h"

using namespace gs;

// Loads the flow fields of the shared CGlobalSettings into members, keeps the controls in step
// with the chosen regime and model, and writes the members back in StoreSettings once the exchange
// has validated them. The level field serves two separate values, one for the differential model
// and one for the rest, and m_levelModel records which of them is on screen. A change of regime or
// model therefore runs through OnRegimeOrModel, which saves the shown level before it shows the
// other.
IMPLEMENT_DYNAMIC(CGSFlowPage, CGSPageBase)

BEGIN_MESSAGE_MAP(CGSFlowPage, CGSPageBase)
ON_BN_CLICKED(IDC_NO_FLOW, OnRegimeOrModel)
ON_BN_CLICKED(IDC_LAMINAR, OnRegimeOrModel)
ON_BN_CLICKED(IDC_TURBULENT, OnRegimeOrModel)
ON_CBN_SELCHANGE(IDC_MODEL, OnRegimeOrModel)
END_MESSAGE_MAP()

namespace
{
constexpr int kModelCodes[] = {0, 1, 3, 5};
// String ids in list order. Entry i names kModelCodes[i] and EModelIndex value i, so the three
// must change together.
constexpr unsigned int kModelNames[] = {729, 730, 732, 1766};
constexpr int kPageIds[] = {IDC_NO_FLOW,   IDC_LAMINAR,     IDC_TURBULENT,
                            IDC_MODEL,     IDC_MODEL_LABEL, IDC_LEVEL,
                            IDC_LEVEL_LABEL, IDC_CONSTANT_C, IDC_CONSTANT_C_LABEL,
                            IDC_PRANDTL,   IDC_PRANDTL_LABEL, IDC_URELAX,
                            IDC_URELAX_LABEL, -1};
constexpr int kExpertIds[] = {IDC_PRANDTL, IDC_PRANDTL_LABEL, IDC_URELAX, IDC_URELAX_LABEL, -1};
} // namespace

int CGSFlowPage::ModelCodeOf(int index)
{
    // Index 2 gives code 3 and index 3 gives code 5. An index outside the list, such as the -1 of
    // an empty selection, gives code 0.
    return index >= 0 && index < 4 ? kModelCodes[index] : 0;
}

int CGSFlowPage::ModelIndexOf(int code)
{
    switch (code)
    {
    case 0:
        return kAlgebraic;
    case 1:
        return kDifferential;
    // Code 2 asks for the same parameters as the eddy-viscosity model, 4 for as few as
    // Spalart-Allmaras.
    case 2:
    case 3:
        return kEddyViscosity;
    case 4:
    case 5:
        return kSpalartAllmaras;
    default:
        // An unknown code is shown as algebraic; StoreSettings still writes the original code back
        // while that entry stays selected.
        return kAlgebraic;
    }
}

CGSFlowPage::CGSFlowPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet)
    : CGSPageBase(kFlowTemplate, settings, sheet)
{
}

BOOL CGSFlowPage::OnInitDialog()
{
    m_bInitialised = true;
    const CGlobalSettings& s = *m_pSettings;
    m_regime = !s.bEnableFlow ? 0 : s.nFlowMode == 0 ? 1 : s.nFlowMode == 1 ? 2 : 0;
    m_model = ModelIndexOf(s.nTurbModel);
    // With a stored code 2 the list shows index 2, and StoreSettings writes 2 back as long as
    // index 2 is selected at the end, even if other models were tried in between. Without this
    // pair it would write code 3.
    m_firstIndex = m_model;
    m_storedCode = s.nTurbModel;
    m_levelModel = m_model;
    (void)m_levelLabel.Bind(this, IDC_LEVEL_LABEL,
                            m_model == kDifferential ? kUnitNone : kUnitViscosityKinematic,
                            m_pUnits, m_pGSSheet);
    (void)m_modelList.SubclassDlgItem(IDC_MODEL, this);
    m_modelList.ResetContent();
    for (unsigned int name : kModelNames)
        (void)m_modelList.AddString(LoadResString(name));
    (void)m_modelList.SetCurSel(m_model);
    m_prandtl = s.fPrandtlNum;
    m_constantC = s.fConstantC;
    m_urelax = s.fUrelaxFactor;
    m_turbulence = s.fTurbulence;
    m_turbulenceDM = s.fTurbulenceDM;
    m_levelLabel.SetQuantity(m_model == kDifferential ? kUnitNone : kUnitViscosityKinematic);
    ShowDlgItems(GetSafeHwnd(), kExpertIds, false);
    CGSPageBase::OnInitDialog();
    // Reads the radio buttons, the list and the level field back from the controls, so it has to
    // come after they have been filled.
    OnRegimeOrModel();
    // Comes last because OnRegimeOrModel enables controls by regime and model alone and would undo
    // it.
    if (!m_bEnabled)
        EnableDlgItems(GetSafeHwnd(), kPageIds, false);
    return TRUE;
}

void CGSFlowPage::UpdateUnitLabels()
{
    if (m_bInitialised && m_levelLabel.GetSafeHwnd())
        m_levelLabel.UpdateUnit();
}

void CGSFlowPage::DoDataExchange(CDataExchange* pDX)
{
    CGSPageBase::DoDataExchange(pDX);
    const bool save = pDX->m_bSaveAndValidate != FALSE;
    DDX_Radio(pDX, IDC_NO_FLOW, m_regime);
    DDX_CBIndex(pDX, IDC_MODEL, m_model);
    if (save)
        m_levelModel = m_model;
    if (m_levelModel == kDifferential)
        DDX_Double(pDX, IDC_LEVEL, m_turbulenceDM, false);
    else
        DDX_UnitDouble(pDX, IDC_LEVEL, m_turbulence, m_pUnits, kUnitViscosityKinematic, false);
    DDX_Double(pDX, IDC_CONSTANT_C, m_constantC, false);
    DDX_Double(pDX, IDC_PRANDTL, m_prandtl, false);
    DDX_Double(pDX, IDC_URELAX, m_urelax, false);
    if (!save)
        return;
    const bool turbulent = IsTurbulent();
    bool ok = true;
    // Both level values are checked, whichever is shown: m_turbulenceDM must lie in [0, 1) and
    // m_turbulence must not be negative.
    if (turbulent)
        ok = ValidateGreaterOrEqual(m_turbulenceDM, 0.0, nullptr, kUnitNone, this, IDC_LEVEL,
                                    false) &&
             ValidateLess(m_turbulenceDM, 1.0, nullptr, kUnitNone, this, IDC_LEVEL, false) &&
             ValidateGreaterOrEqual(m_turbulence, 0.0, m_pUnits, kUnitViscosityKinematic, this,
                                    IDC_LEVEL, false);
    if (ok && turbulent && m_model == kAlgebraic)
        ok = ValidateGreaterOrEqual(m_constantC, 0.1, nullptr, kUnitNone, this, IDC_CONSTANT_C,
                                    false) &&
             ValidateLessOrEqual(m_constantC, 0.26, nullptr, kUnitNone, this, IDC_CONSTANT_C,
                                 false);
    if (ok)
        ok = ValidateGreater(m_prandtl, 0.0, nullptr, kUnitNone, this, IDC_PRANDTL, false) &&
             ValidateLessOrEqual(m_prandtl, 1.0, nullptr, kUnitNone, this, IDC_PRANDTL, false);
    // The factor must lie in (0, 1] and is checked just for the two models that enable its field
    // in OnRegimeOrModel.
    if (ok && turbulent && (m_model == kEddyViscosity || m_model == kSpalartAllmaras))
        ok = ValidateGreater(m_urelax, 0.0, nullptr, kUnitNone, this, IDC_URELAX, false) &&
             ValidateLessOrEqual(m_urelax, 1.0, nullptr, kUnitNone, this, IDC_URELAX, false);
    if (!ok)
        FailAtFocus(pDX);
}

BOOL CGSFlowPage::StoreSettings()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CGlobalSettings& s = *m_pSettings;
    // Vacuum turns flow off in the settings even when a laminar or turbulent regime is still
    // selected here.
    s.bEnableFlow = m_regime != 0 && !m_pGSSheet->IsVacuum() ? 1 : 0;
    s.nFlowMode = m_regime == 2 ? 1 : 0;
    // A stored code without a list entry survives unless another model was chosen.
    s.nTurbModel = m_model == m_firstIndex ? m_storedCode : ModelCodeOf(m_model);
    s.fPrandtlNum = m_prandtl;
    s.fConstantC = m_constantC;
    s.fUrelaxFactor = m_urelax;
    s.fTurbulence = m_turbulence;
    s.fTurbulenceDM = m_turbulenceDM;
    return TRUE;
}

void CGSFlowPage::SaveShownLevel()
{
    // Goes by m_levelModel, since the list may already show the new choice while the text still
    // belongs to the old one.
    if (m_levelModel == kDifferential)
        (void)GetDlgItemDouble(this, IDC_LEVEL, m_turbulenceDM, false);
    else
        (void)GetDlgItemUnitDouble(this, IDC_LEVEL, m_turbulence, m_pUnits,
                                   kUnitViscosityKinematic, false);
}

void CGSFlowPage::ShowLevel()
{
    m_levelModel = m_model;
    if (m_model == kDifferential)
        SetDlgItemDouble(this, IDC_LEVEL, m_turbulenceDM);
    else
        SetDlgItemUnitDouble(this, IDC_LEVEL, m_turbulence, m_pUnits, kUnitViscosityKinematic);
}

void CGSFlowPage::OnRegimeOrModel()
{
    const HWND hwnd = GetSafeHwnd();
    m_regime = GetRadioIndex(hwnd, IDC_NO_FLOW);
    // Must precede ShowLevel, which overwrites the field. Going from algebraic to differential,
    // the text is first kept in m_turbulence, then m_turbulenceDM is shown, so going back restores
    // the typed value.
    SaveShownLevel();
    m_model = m_modelList.GetCurSel();
    const bool turbulent = IsTurbulent();
    EnableDlgItem(hwnd, IDC_MODEL_LABEL, turbulent);
    EnableDlgItem(hwnd, IDC_MODEL, turbulent);
    ShowLevel();
    for (int id : {IDC_PRANDTL_LABEL, IDC_PRANDTL, IDC_LEVEL_LABEL, IDC_LEVEL})
        EnableDlgItem(hwnd, id, turbulent);
    const bool relaxed =
        turbulent && (m_model == kEddyViscosity || m_model == kSpalartAllmaras);
    EnableDlgItem(hwnd, IDC_URELAX_LABEL, relaxed);
    EnableDlgItem(hwnd, IDC_URELAX, relaxed);
    const bool algebraic = turbulent && m_model == kAlgebraic;
    for (int id : {IDC_CONSTANT_C_LABEL, IDC_CONSTANT_C})
    {
        EnableDlgItem(hwnd, id, algebraic);
        ShowDlgItem(hwnd, id, algebraic);
    }
    if (m_bInitialised)
        m_levelLabel.SetQuantity(m_model == kDifferential ? kUnitNone : kUnitViscosityKinematic);
}

void CGSFlowPage::EnablePage(bool enable)
{
    // Kept even without a window; OnInitDialog then applies it.
    m_bEnabled = enable;
    if (GetSafeHwnd())
        EnableDlgItems(GetSafeHwnd(), kPageIds, enable);
}

BOOL CGSFlowPage::PreTranslateMessage(MSG* pMsg)
{
    if (!IsExpertKey(pMsg))
        return CGSPageBase::PreTranslateMessage(pMsg);
    // The visibility of the Prandtl field is the only record of the expert state, so the ids in
    // kExpertIds must be shown and hidden together.
    const bool show = !IsDlgItemVisible(GetSafeHwnd(), IDC_PRANDTL);
    ShowDlgItems(GetSafeHwnd(), kExpertIds, show);
    Relayout();
    return TRUE;
}
