// CGRSParamsPage: tolerances as lengths, cell minima, stretch and aspect limits, and the
// document's grid zone ratio and minimum object size behind the expert key.
#include "dialogs/editing/CGRSParamsPage.h"

#include "dialogs/editing/ExpertKey.h"
#include "dialogs/editing/GridSettingsIds.h"

#include "grid/edit/CGridUi.h"
#include "grid/lines/CGridGenSettings.h"

#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/DDX.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"
#include "ui/TFlagScope.h"

using namespace grs;

// Edits one zone's grid generation settings through member copies: they are loaded from the
// settings, exchanged with the controls, checked, and written back by OnOK. Tolerances are stored
// as fractions of the model scale but held and shown as lengths, so loading multiplies and OnOK
// divides. The zone ratio and the minimum object size live in the solver and project settings and
// are not reloaded when the zone changes. Two flags steer the change handlers: m_bInitialised
// holds back the modified mark until setup is done, and m_bSetting quiets them while the page
// fills its own edits. Reset bypasses the copies and changes the zone's settings at once.
IMPLEMENT_DYNAMIC(CGRSParamsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CGRSParamsPage, CPropertyPage)
    ON_EN_CHANGE(IDC_ANCHOR_X, OnAnchorXChange)
    ON_EN_CHANGE(IDC_EDITABLE_X, OnEditableXChange)
    ON_EN_CHANGE(IDC_ANCHOR_Y, OnModified)
    ON_EN_CHANGE(IDC_ANCHOR_Z, OnModified)
    ON_EN_CHANGE(IDC_EDITABLE_Y, OnModified)
    ON_EN_CHANGE(IDC_EDITABLE_Z, OnModified)
    ON_EN_CHANGE(IDC_MIN_CELLS_CHANNELS, OnModified)
    ON_EN_CHANGE(IDC_MIN_CELLS_SOLIDS, OnModified)
    ON_BN_CLICKED(IDC_DO_NOT_JOIN, OnModified)
    ON_BN_CLICKED(IDC_TOL_ISOTROPIC, OnIsotropic)
    ON_BN_CLICKED(IDC_STRETCH_DEFAULT, OnDefaultStretch)
    ON_BN_CLICKED(IDC_ASPECT_DEFAULT, OnDefaultAspect)
    ON_BN_CLICKED(IDC_MIN_OBJECT_SIZE_DEFAULT, OnDefaultMinObjectSize)
END_MESSAGE_MAP()

namespace
{
// Indexed by axis in the exchange and validation loops, so the order must match m_anchor and
// m_editable.
constexpr int kAnchors[3] = {IDC_ANCHOR_X, IDC_ANCHOR_Y, IDC_ANCHOR_Z};
constexpr int kEditables[3] = {IDC_EDITABLE_X, IDC_EDITABLE_Y, IDC_EDITABLE_Z};
// The X edits are absent because they stay usable while the tolerances are isotropic; -1 ends the
// list.
constexpr int kYZTolerances[] = {IDC_ANCHOR_Y, IDC_ANCHOR_Z, IDC_EDITABLE_Y, IDC_EDITABLE_Z, -1};
// Shown and hidden as one group. PreTranslateMessage judges the group's state by IDC_ZONE_RATIO,
// so that id has to stay in the list.
constexpr int kExpertControls[] = {IDC_EXPERT_SEPARATOR,
                                   IDC_ZONE_RATIO,
                                   IDC_ZONE_RATIO_LABEL,
                                   IDC_MIN_OBJECT_SIZE,
                                   IDC_MIN_OBJECT_SIZE_LABEL,
                                   IDC_MIN_OBJECT_SIZE_DEFAULT,
                                   -1};
constexpr double kLeastAnchorTolerance = 1e-8;
constexpr double kLeastObjectSize = 1e-8;
constexpr double kDefaultStretch = 5.0;
constexpr double kDefaultAspect = 100.0;
constexpr double kDefaultZoneRatio = 8.0;
// Shared by the spin ranges and the exchange checks, so the arrows cannot reach a count that the
// check refuses.
constexpr int kLeastCells = 1;
constexpr int kMostCells = 100;
} // namespace

CGRSParamsPage::CGRSParamsPage(CGridUi* gridUi, CGridGenSettings* settings, double modelScale,
                               CProjectSettings* projectSettings)
    : CPropertyPage(kParamsTemplate), m_pGridUi(gridUi), m_pSettings(settings),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable()), m_modelScale(modelScale),
      m_pProjectSettings(projectSettings)
{
    // Fills the copies before a window exists, so the tolerance getters already answer in lengths.
    LoadFromSettings(false);
}

CGRSParamsPage::~CGRSParamsPage() = default;

// Null without a grid UI or a document; both callers test for it and then leave the zone ratio
// alone.
CSolverSettings* CGRSParamsPage::GetSolverSettings() const
{
    CSorvikDoc* doc = m_pGridUi ? m_pGridUi->GetDocument() : nullptr;
    return doc ? doc->GetSolverSettings() : nullptr;
}

// Without settings the old copies stay. Before initialisation a refresh request ends after the
// copying, as there are no controls to fill yet.
void CGRSParamsPage::LoadFromSettings(bool refresh)
{
    if (m_pSettings)
    {
        const CGridGenSettings& s = *m_pSettings;
        for (int axis = 0; axis < 3; ++axis)
        {
            // Fraction to length: a stored 0.001 under a model scale of 0.5 becomes 0.0005.
            m_anchor[axis] = m_modelScale * s.ATolerance.Data[axis];
            m_editable[axis] = m_modelScale * s.ETolerance.Data[axis];
        }
        // The anchor flag stands for both tolerance sets on the page; OnOK writes the one switch
        // back to both.
        m_isotropic = s.ATolerance.Isotropic ? 1 : 0;
        m_doNotJoin = s.PreserveChannels;
        m_minCellsChannels = s.MinCellsInChannels;
        m_minCellsSolids = s.MinCellsInSolids;
        // No control edits this value. It is carried through to OnOK and decides whether
        // RefreshAfterApply does anything.
        m_minGCSRecalc = s.MinGCSRecalc;
        m_stretch = s.MaxStretchRatio;
        m_stretchDefault = s.IsDefaultMaxStretchRatio;
        m_aspect = s.MaxAspectRatio;
        m_aspectDefault = s.IsDefaultMaxAspectRatio;
    }
    if (!refresh || !m_bInitialised)
        return;
    (void)UpdateData(FALSE);
    // Has to follow the exchange, since this call and the next read the check boxes and not the
    // copies.
    OnIsotropic();
    FollowDefaultBoxes();
}

// The copies are filled before the base class call, which loads the controls from them; the
// handlers run after it because they read those controls.
BOOL CGRSParamsPage::OnInitDialog()
{
    (void)m_toleranceLabel.Bind(this, IDC_TOLERANCE_LABEL, kUnitLength, m_pUnits, this);
    (void)m_minSizeLabel.Bind(this, IDC_MIN_OBJECT_SIZE_LABEL, kUnitLength, m_pUnits, this);
    for (const int id : {IDC_MIN_CELLS_CHANNELS_SPIN, IDC_MIN_CELLS_SOLIDS_SPIN})
    {
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(kLeastCells, kMostCells);
    }
    // The solver's ratio is read only here; from then on the page's copy leads until OnOK stores
    // it.
    if (const CSolverSettings* solver = GetSolverSettings())
        m_zoneRatio = solver->fGridZoneRatio;
    if (m_pProjectSettings)
    {
        m_minObjectSize = m_pProjectSettings->m_fMinObjectSize;
        m_minObjectSizeDefault = m_pProjectSettings->m_bMinSizeIsDefault ? 1 : 0;
    }
    m_toleranceLabel.UpdateUnit();
    m_minSizeLabel.UpdateUnit();
    LoadFromSettings(false);
    CPropertyPage::OnInitDialog();
    EnableDlgItem(GetSafeHwnd(), IDC_MIN_OBJECT_SIZE, m_minObjectSizeDefault == 0);
    OnIsotropic();
    // With its default box checked, each of these two calls replaces the loaded limit, by 5 for
    // stretch and by 100 for aspect.
    OnDefaultStretch();
    OnDefaultAspect();
    ShowDlgItems(GetSafeHwnd(), kExpertControls, false);
    // Set last, so that the handlers called above do not mark an untouched page as modified.
    m_bInitialised = true;
    return TRUE;
}

// On saving, the members take the typed values before Validate looks at them, so a refused entry
// can leave the copies changed while the settings stay as they were.
void CGRSParamsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Filling an X edit sends a change notification. Without the flag, CopyXTolerance could then
    // copy X over Y and Z values that are still waiting to be shown.
    const TFlagScope setting(m_bSetting, !pDX->m_bSaveAndValidate);
    DDX_Check(pDX, IDC_TOL_ISOTROPIC, m_isotropic);
    DDX_Check(pDX, IDC_DO_NOT_JOIN, m_doNotJoin);
    DDX_Text(pDX, IDC_MIN_CELLS_CHANNELS, m_minCellsChannels);
    DDV_MinMaxInt(pDX, m_minCellsChannels, kLeastCells, kMostCells);
    DDX_Text(pDX, IDC_MIN_CELLS_SOLIDS, m_minCellsSolids);
    DDV_MinMaxInt(pDX, m_minCellsSolids, kLeastCells, kMostCells);
    for (int axis = 0; axis < 3; ++axis)
        DDX_UnitDouble(pDX, kAnchors[axis], m_anchor[axis], m_pUnits, kUnitLength, false);
    for (int axis = 0; axis < 3; ++axis)
        DDX_UnitDouble(pDX, kEditables[axis], m_editable[axis], m_pUnits, kUnitLength, false);
    DDX_Double(pDX, IDC_STRETCH, m_stretch, false);
    DDX_Check(pDX, IDC_STRETCH_DEFAULT, m_stretchDefault);
    DDX_Double(pDX, IDC_ASPECT, m_aspect, false);
    DDX_Check(pDX, IDC_ASPECT_DEFAULT, m_aspectDefault);
    // The expert fields are exchanged and checked even while hidden, so a ratio outside 1 to 15
    // stops OnOK in that state too.
    DDX_Double(pDX, IDC_ZONE_RATIO, m_zoneRatio, false);
    DDX_UnitDouble(pDX, IDC_MIN_OBJECT_SIZE, m_minObjectSize, m_pUnits, kUnitLength, false);
    DDX_Check(pDX, IDC_MIN_OBJECT_SIZE_DEFAULT, m_minObjectSizeDefault);
    // The exception makes UpdateData return FALSE, as in MFC, which is how OnOK learns of the
    // failure.
    if (pDX->m_bSaveAndValidate && !Validate())
        throw CUserException();
}

bool CGRSParamsPage::Validate()
{
    // The upper limit is a tenth of the model scale: a scale of 0.5 allows lengths up to 0.05, a
    // stored fraction of 0.1.
    const double most = m_modelScale / 10.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Only the anchor tolerance has a lower bound here; an editable tolerance of 0 passes.
        if (!ValidateGreaterOrEqual(m_anchor[axis], kLeastAnchorTolerance, m_pUnits, kUnitLength,
                                    this, kAnchors[axis], false) ||
            !ValidateLessOrEqual(m_anchor[axis], most, m_pUnits, kUnitLength, this, kAnchors[axis],
                                 false) ||
            !ValidateLessOrEqual(m_editable[axis], most, m_pUnits, kUnitLength, this,
                                 kEditables[axis], false))
            return false;
    }
    // The null table and -1 go with values that have no unit. The chain stops at the first
    // failure, so later fields are not tested.
    return ValidateGreaterOrEqual(m_minCellsChannels, kLeastCells, nullptr, -1, this,
                                  IDC_MIN_CELLS_CHANNELS, false) &&
           ValidateGreaterOrEqual(m_minCellsSolids, kLeastCells, nullptr, -1, this,
                                  IDC_MIN_CELLS_SOLIDS, false) &&
           ValidateGreaterOrEqual(m_zoneRatio, 1.0, nullptr, -1, this, IDC_ZONE_RATIO, false) &&
           ValidateLessOrEqual(m_zoneRatio, 15.0, nullptr, -1, this, IDC_ZONE_RATIO, false) &&
           ValidateGreaterOrEqual(m_minObjectSize, kLeastObjectSize, m_pUnits, kUnitLength, this,
                                  IDC_MIN_OBJECT_SIZE, false);
}

// The exchange comes before the first write, so a failing field leaves the zone, project and
// solver settings untouched.
void CGRSParamsPage::OnOK()
{
    if (!m_pSettings || !UpdateData(TRUE))
        return;
    CGridGenSettings& s = *m_pSettings;
    // A scale of zero or less would make the division below meaningless, so the lengths are then
    // stored undivided.
    const double scale = m_modelScale > 0.0 ? m_modelScale : 1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Isotropic takes X for all axes: X = 0.002 and Y = 0.005 under a scale of 2 store 0.001
        // for both.
        const int from = m_isotropic ? 0 : axis;
        s.ATolerance.Data[axis] = m_anchor[from] / scale;
        s.ETolerance.Data[axis] = m_editable[from] / scale;
    }
    s.ATolerance.Isotropic = m_isotropic ? 1 : 0;
    s.ETolerance.Isotropic = m_isotropic ? 1 : 0;
    s.PreserveChannels = m_doNotJoin;
    s.MinCellsInChannels = m_minCellsChannels;
    s.MinCellsInSolids = m_minCellsSolids;
    s.MinGCSRecalc = m_minGCSRecalc;
    s.MaxStretchRatio = m_stretch;
    s.IsDefaultMaxStretchRatio = m_stretchDefault;
    s.MaxAspectRatio = m_aspect;
    s.IsDefaultMaxAspectRatio = m_aspectDefault;
    if (m_pProjectSettings)
    {
        // A checked default box wins over whatever number the field holds.
        if (m_minObjectSizeDefault)
            m_pProjectSettings->ResetMinObjectSize();
        else
            m_pProjectSettings->SetMinObjectSize(m_minObjectSize);
    }
    if (CSolverSettings* solver = GetSolverSettings())
        solver->fGridZoneRatio = m_zoneRatio;
}

// Values typed for the previous zone are not stored here; a caller that wants to keep them has to
// run OnOK first.
void CGRSParamsPage::SetSettings(bool active, CGridGenSettings* settings)
{
    m_pSettings = settings;
    double ratio = 0.0;
    // Picked up before loading, whose refresh would write the older copy over the typed ratio.
    // Unreadable text keeps the old copy.
    if (m_bInitialised && GetDlgItemDouble(this, IDC_ZONE_RATIO, ratio, false))
        m_zoneRatio = ratio;
    LoadFromSettings(active);
}

// The defaults go straight into the zone's settings, without waiting for OnOK. Display is left to
// the single exchange at the end, once the copies are complete.
void CGRSParamsPage::Reset()
{
    if (!m_pSettings)
        return;
    m_pSettings->SetDefaults();
    LoadFromSettings(false);
    // Only the copy changes here; the solver settings receive the 8 when OnOK runs.
    m_zoneRatio = kDefaultZoneRatio;
    if (m_pProjectSettings)
    {
        m_pProjectSettings->ResetMinObjectSize();
        m_minObjectSize = m_pProjectSettings->m_fMinObjectSize;
        m_minObjectSizeDefault = m_pProjectSettings->m_bMinSizeIsDefault ? 1 : 0;
    }
    if (!m_bInitialised)
        return;
    (void)UpdateData(FALSE);
    OnIsotropic();
    FollowDefaultBoxes();
}

// Skipped when the zone's MinGCSRecalc copy is 0.
void CGRSParamsPage::RefreshAfterApply()
{
    if (m_pSettings && m_minGCSRecalc != 0 && m_bInitialised)
        (void)UpdateData(FALSE);
}

// Unlike the OnDefault handlers it only enables or disables, so freshly loaded numbers are not
// overwritten.
void CGRSParamsPage::FollowDefaultBoxes()
{
    const HWND page = GetSafeHwnd();
    EnableDlgItem(page, IDC_STRETCH, IsDlgButtonChecked(IDC_STRETCH_DEFAULT) != BST_CHECKED);
    EnableDlgItem(page, IDC_ASPECT, IsDlgButtonChecked(IDC_ASPECT_DEFAULT) != BST_CHECKED);
    EnableDlgItem(page, IDC_MIN_OBJECT_SIZE,
                  IsDlgButtonChecked(IDC_MIN_OBJECT_SIZE_DEFAULT) != BST_CHECKED);
}

void CGRSParamsPage::OnIsotropic()
{
    m_isotropic = IsDlgButtonChecked(IDC_TOL_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    if (m_bInitialised && !m_bSetting)
        SetModified();
    // Y and Z are locked before the X handlers below copy X into them; with the switch off those
    // handlers copy nothing.
    EnableDlgItems(GetSafeHwnd(), kYZTolerances, m_isotropic == 0);
    OnAnchorXChange();
    OnEditableXChange();
}

// Also serves as the change handler of the X edits, so it marks the page modified even when
// nothing is copied.
void CGRSParamsPage::CopyXTolerance(int fromId, int toY, int toZ, double (&values)[3])
{
    if (m_bSetting)
        return;
    if (m_bInitialised)
        SetModified();
    double value = 0.0;
    // X text that cannot be read, such as a half-typed number, leaves Y and Z at their last
    // values.
    if (!m_isotropic || !GetDlgItemUnitDouble(this, fromId, value, m_pUnits, kUnitLength, false))
        return;
    // Writing Y and Z raises their own change notifications, which OnModified ignores while this
    // is set.
    m_bSetting = true;
    values[0] = values[1] = values[2] = value;
    SetDlgItemUnitDouble(this, toY, value, m_pUnits, kUnitLength);
    SetDlgItemUnitDouble(this, toZ, value, m_pUnits, kUnitLength);
    m_bSetting = false;
}

void CGRSParamsPage::OnAnchorXChange()
{
    CopyXTolerance(IDC_ANCHOR_X, IDC_ANCHOR_Y, IDC_ANCHOR_Z, m_anchor);
}

void CGRSParamsPage::OnEditableXChange()
{
    CopyXTolerance(IDC_EDITABLE_X, IDC_EDITABLE_Y, IDC_EDITABLE_Z, m_editable);
}

void CGRSParamsPage::OnModified()
{
    if (!m_bSetting && m_bInitialised)
        SetModified();
}

// Checking the box overwrites the typed limit in copy and field; unchecking keeps the number and
// opens it for editing.
void CGRSParamsPage::OnDefaultStretch()
{
    m_stretchDefault = IsDlgButtonChecked(IDC_STRETCH_DEFAULT) == BST_CHECKED ? 1 : 0;
    if (m_stretchDefault)
    {
        m_stretch = kDefaultStretch;
        SetDlgItemDouble(this, IDC_STRETCH, m_stretch);
    }
    EnableDlgItem(GetSafeHwnd(), IDC_STRETCH, m_stretchDefault == 0);
}

void CGRSParamsPage::OnDefaultAspect()
{
    m_aspectDefault = IsDlgButtonChecked(IDC_ASPECT_DEFAULT) == BST_CHECKED ? 1 : 0;
    if (m_aspectDefault)
    {
        m_aspect = kDefaultAspect;
        SetDlgItemDouble(this, IDC_ASPECT, m_aspect);
    }
    EnableDlgItem(GetSafeHwnd(), IDC_ASPECT, m_aspectDefault == 0);
}

// Only the field receives the default size; m_minObjectSize follows at the next saving exchange.
void CGRSParamsPage::OnDefaultMinObjectSize()
{
    m_minObjectSizeDefault = IsDlgButtonChecked(IDC_MIN_OBJECT_SIZE_DEFAULT) == BST_CHECKED ? 1 : 0;
    if (m_minObjectSizeDefault)
        SetDlgItemUnitDouble(this, IDC_MIN_OBJECT_SIZE, CProjectSettings::kDefaultMinObjectSize,
                             m_pUnits, kUnitLength);
    EnableDlgItem(GetSafeHwnd(), IDC_MIN_OBJECT_SIZE, m_minObjectSizeDefault == 0);
}

// Reads the fields while the old unit still applies, so that OnUnitsChanged can show the same
// quantities in the new one.
void CGRSParamsPage::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CGRSParamsPage::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    m_toleranceLabel.UpdateUnit();
    m_minSizeLabel.UpdateUnit();
    (void)UpdateData(FALSE);
}

BOOL CGRSParamsPage::PreTranslateMessage(MSG* pMsg)
{
    if (!IsExpertKeyMessage(pMsg))
        return CPropertyPage::PreTranslateMessage(pMsg);
    // One control answers for the group, so each expert key press flips all of it; returning TRUE
    // then consumes the key.
    const bool show = !IsDlgItemVisible(GetSafeHwnd(), IDC_ZONE_RATIO);
    ShowDlgItems(GetSafeHwnd(), kExpertControls, show);
    Relayout();
    return TRUE;
}
