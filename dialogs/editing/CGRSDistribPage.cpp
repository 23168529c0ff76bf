// CGRSDistribPage: the cell-count sliders and their logarithmic scale, the expansion factors,
// the isotropic switch and the generation type that OK leaves.
#include "dialogs/editing/CGRSDistribPage.h"

#include "dialogs/editing/ExpertKey.h"
#include "dialogs/editing/GridSettingsIds.h"

#include "foundation/dialogs/DialogUtils.h"
#include "grid/lines/CGridGenSettings.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/DDX.h"
#include "ui/NumericExchange.h"
#include "ui/TFlagScope.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace grs;

IMPLEMENT_DYNAMIC(CGRSDistribPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CGRSDistribPage, CPropertyPage)
    ON_BN_CLICKED(IDC_ISOTROPIC, OnIsotropic)
    ON_EN_CHANGE(IDC_FACTOR_X, OnXFactorChange)
    ON_EN_CHANGE(IDC_FACTOR_Y, OnModified)
    ON_EN_CHANGE(IDC_FACTOR_Z, OnModified)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_MAX_CELLS_X, IDC_MAX_CELLS_Z, OnMaxCellsChange)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

namespace
{
/// e - 1, the scale's constant.
const double kScale = std::exp(1.0) - 1.0;
// Position 1000 stands for the full maximum. The scale is logarithmic, so small counts get more
// slider travel per cell than large ones.
constexpr int kSliderMin = 1;
constexpr int kSliderMax = 1000;
/// Ticks and page keys go a tenth of the range.
constexpr int kSliderStep = 100;
// These three tables are indexed by axis, 0 to 2 for X, Y and Z, and must keep the same order as
// the page's member arrays.
constexpr int kSliders[3] = {IDC_CELLS_X, IDC_CELLS_Y, IDC_CELLS_Z};
constexpr int kMaxEdits[3] = {IDC_MAX_CELLS_X, IDC_MAX_CELLS_Y, IDC_MAX_CELLS_Z};
constexpr int kFactors[3] = {IDC_FACTOR_X, IDC_FACTOR_Y, IDC_FACTOR_Z};
/// The controls of Y and Z, which follow X while the page is isotropic.
constexpr int kYZControls[] = {
    IDC_MAX_CELLS_Y, IDC_MAX_CELLS_Z, IDC_FACTOR_Y, IDC_CELLS_Y, IDC_FACTOR_Z, IDC_CELLS_Z, -1};
/// The slider maxima, shown by the expert key.
constexpr int kExpertControls[] = {IDC_MAX_MARK_X,
                                   IDC_MAX_MARK_Y,
                                   IDC_MAX_MARK_Z,
                                   IDC_MAX_CELLS_X,
                                   IDC_MAX_CELLS_Y,
                                   IDC_MAX_CELLS_Z,
                                   -1};
constexpr double kPresetFactor = 1.2;
/// The cell count of the preset generation types 0, 1 and 2.
constexpr double kPresetCells[3] = {10, 20, 50};
// The types below this one are the presets, and they index kPresetCells.
constexpr int kCustomType = 3;
// A slider near its left end can give 0 cells: position 1 of a maximum of 100 rounds to 0. OnOK
// raises the count to this least value when it stores it.
constexpr double kLeastCells = 2;

/// The whole part of a number, kept inside int.
int TruncateToInt(double value)
{
    // Written as a negated comparison so that NaN also ends here. The cast below is only defined
    // for values that fit in an int.
    if (!(value > INT_MIN))
        return INT_MIN;
    if (!(value < INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}
} // namespace

// Maps 0 to maxCells cells onto ln(1 + share * (e - 1)) * 1000. The full count gives ln(e) * 1000
// = 1000; 50 of 100 gives ln(1.859) * 1000, position 620; 0 cells gives 0, which is raised to 1.
int CellsToSliderPos(double cells, int maxCells)
{
    if (maxCells <= 0)
        return kSliderMin;
    const double pos = std::log(cells / maxCells * kScale + 1.0) * 1000.0;
    // A negative count can make the logarithm infinite or NaN, which lround cannot turn into a
    // usable integer.
    if (!std::isfinite(pos))
        return kSliderMin;
    return std::clamp(static_cast<int>(std::lround(pos)), kSliderMin, kSliderMax);
}

// The inverse of CellsToSliderPos: position 620 of a maximum of 100 gives 49.99, rounded to 50.
// With only 1000 positions a large maximum loses precision: 50 of 100000 goes to position 1, which
// reads back as 58.
int SliderPosToCells(int pos, int maxCells)
{
    return static_cast<int>(std::lround((std::exp(pos / 1000.0) - 1.0) / kScale * maxCells));
}

void SetSliderCells(CWnd* page, int nIDC, double cells, int maxCells)
{
    if (auto* slider = static_cast<CSliderCtrl*>(page->GetDlgItem(nIDC)))
        slider->SetPos(CellsToSliderPos(cells, maxCells));
}

// Loading turns the count into a position, saving turns the position into a count. maxCells must
// already hold the value that belongs to the slider's present position, so the maximum is
// exchanged first.
void DDX_CellSlider(CDataExchange* pDX, int nIDC, double& cells, int maxCells)
{
    int pos = pDX->m_bSaveAndValidate ? 0 : CellsToSliderPos(cells, maxCells);
    DDX_Slider(pDX, nIDC, pos);
    if (pDX->m_bSaveAndValidate)
        cells = SliderPosToCells(pos, maxCells);
}

CGRSDistribPage::CGRSDistribPage(CGridUi* gridUi, CGridGenSettings* settings)
    : CPropertyPage(kSizeTemplate), m_pGridUi(gridUi), m_pSettings(settings)
{
    if (m_pSettings)
        CopyFromSettings();
}

CGRSDistribPage::~CGRSDistribPage() = default;

void CGRSDistribPage::CopyFromSettings()
{
    if (!m_pSettings)
        return;
    const TGridAxisValues<TGridAxisDistrib>& d = m_pSettings->NodesDistrib;
    for (int axis = 0; axis < 3; ++axis)
    {
        m_factor[axis] = d.Data[axis].ChangeFactor;
        m_cells[axis] = d.Data[axis].CellSize;
        // The maximum is edited as a whole number here, so any fraction in the settings is
        // dropped: 12.9 shows as 12.
        m_maxCells[axis] = TruncateToInt(d.Data[axis].MaxNumCells);
    }
    m_isotropic = d.Isotropic ? 1 : 0;
}

BOOL CGRSDistribPage::OnInitDialog()
{
    CopyFromSettings();
    for (const int id : kSliders)
    {
        if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(id)))
        {
            // The range has to be set before any position, because a slider holds its position
            // within the range it has at that moment.
            slider->SetRange(kSliderMin, kSliderMax);
            slider->SetTicFreq(kSliderStep);
            slider->SetPageSize(kSliderStep);
        }
    }
    UpdateSliders();
    CPropertyPage::OnInitDialog();
    // This reads the check box, which the base OnInitDialog has just filled through the exchange.
    ApplyIsotropic();
    ShowDlgItems(GetSafeHwnd(), kExpertControls, false);
    return TRUE;
}

void CGRSDistribPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Filling the edits raises change notifications. The flag is up while values go to the
    // controls, so the handlers do not take them for the user's typing.
    const TFlagScope setting(m_bSetting, !pDX->m_bSaveAndValidate);
    // The switch comes first because the range checks below depend on it.
    DDX_Check(pDX, IDC_ISOTROPIC, m_isotropic);
    for (int axis = 0; axis < 3; ++axis)
    {
        DDX_Text(pDX, kMaxEdits[axis], m_maxCells[axis]);
        // Y and Z follow X while isotropic: their own values are not checked then.
        if (axis == 0 || !m_isotropic)
            DDV_MinMaxInt(pDX, m_maxCells[axis], 2, INT_MAX);
    }
    // The sliders follow in a loop of their own, after every maximum has been exchanged, since a
    // position means nothing without its maximum.
    for (int axis = 0; axis < 3; ++axis)
        DDX_CellSlider(pDX, kSliders[axis], m_cells[axis], m_maxCells[axis]);
    for (int axis = 0; axis < 3; ++axis)
    {
        DDX_Double(pDX, kFactors[axis], m_factor[axis], false);
        if (axis == 0 || !m_isotropic)
            DDV_MinMaxDouble(pDX, m_factor[axis], 1.0, 2.0);
    }
}

void CGRSDistribPage::OnOK()
{
    // If a field fails its check nothing is written, and the settings keep their previous values.
    if (!m_pSettings || !UpdateData(TRUE))
        return;
    CGridGenSettings& s = *m_pSettings;
    if (!m_isotropic)
    {
        // Axes with separate values are always stored as a custom grid, even if their numbers
        // happen to equal a preset's.
        s.SetGenType(kCustomType);
        s.NodesDistrib.Isotropic = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            TGridAxisDistrib& d = s.NodesDistrib.Data[axis];
            d.ChangeFactor = m_factor[axis];
            d.CellSize = std::max(m_cells[axis], kLeastCells);
            d.MaxNumCells = m_maxCells[axis];
        }
        return;
    }
    // X's sensitivity is read before the type changes and then given to all three axes. The page
    // has no control for it.
    const double sensitivity = s.NodesDistrib.Data[0].ContextSensitivity;
    // A preset stays a preset while its own factor and cell count are kept; any other
    // choice is a custom grid.
    const bool presetKept = s.GenType >= 0 && s.GenType < kCustomType &&
                            m_factor[0] == kPresetFactor && m_cells[0] == kPresetCells[s.GenType];
    // With type 1, a factor of 1.2 and 20 cells keep the preset, while 1.3 or 21 cells make it
    // type 3. The maximum is not part of the test. The range check on GenType comes first, as it
    // guards the index into kPresetCells.
    if (!presetKept)
        s.SetGenType(kCustomType);
    s.NodesDistrib.Isotropic = 1;
    for (TGridAxisDistrib& d : s.NodesDistrib.Data)
    {
        d.ChangeFactor = m_factor[0];
        d.CellSize = std::max(m_cells[0], kLeastCells);
        d.ContextSensitivity = sensitivity;
        d.MaxNumCells = m_maxCells[0];
    }
}

// The members are always reloaded, but the controls only when asked for and when the window
// exists. A page whose window is not yet created can therefore be given settings.
void CGRSDistribPage::LoadFromSettings(bool refresh)
{
    CopyFromSettings();
    if (!refresh || !GetSafeHwnd())
        return;
    (void)UpdateData(FALSE);
    ApplyIsotropic();
}

void CGRSDistribPage::SetSettings(CGridGenSettings* settings, bool active)
{
    m_pSettings = settings;
    LoadFromSettings(active);
}

void CGRSDistribPage::Reset()
{
    if (!m_pSettings)
        return;
    // The defaults go straight into the settings object, not just into the page, so they are in
    // force before OK is pressed.
    m_pSettings->SetDefaults();
    CopyFromSettings();
    if (!GetSafeHwnd())
        return;
    (void)UpdateData(FALSE);
    ApplyIsotropic();
}

// Takes the check box as the truth, then locks or frees the Y and Z controls. When the box is on
// it also copies X's factor and cell count to them; switching it off later leaves those copies as
// the starting values.
void CGRSDistribPage::ApplyIsotropic()
{
    m_isotropic = IsDlgButtonChecked(IDC_ISOTROPIC) == BST_CHECKED ? 1 : 0;
    EnableDlgItems(GetSafeHwnd(), kYZControls, m_isotropic == 0);
    if (!m_isotropic)
        return;
    OnXFactorChange();
    // Passing X's own id makes the call copy the count, as if the X slider had just been moved.
    SyncSlidersToX(IDC_CELLS_X);
}

void CGRSDistribPage::OnIsotropic()
{
    SetModified();
    ApplyIsotropic();
}

void CGRSDistribPage::OnModified()
{
    if (!m_bSetting)
        SetModified();
}

void CGRSDistribPage::OnXFactorChange()
{
    if (m_bSetting)
        return;
    SetModified();
    double factor = 0.0;
    // A factor that is unreadable or outside 1 to 2 is not passed on, so Y and Z keep the last
    // good one while the user is still typing.
    if (!m_isotropic || !GetDlgItemDouble(this, IDC_FACTOR_X, factor, false) || factor < 1.0 ||
        factor > 2.0)
        return;
    // Writing the Y and Z edits raises their change notifications, which the flag silences. X's
    // edit is not rewritten, so the typing there is not disturbed.
    m_bSetting = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        m_factor[axis] = factor;
        if (axis > 0)
            SetDlgItemDouble(this, kFactors[axis], factor);
    }
    m_bSetting = false;
}

void CGRSDistribPage::OnMaxCellsChange(UINT nID)
{
    if (m_bSetting)
        return;
    // The axis comes from the distance between ids, so the three maximum edits must have
    // consecutive ids in the order X, Y, Z.
    const int axis = static_cast<int>(nID) - IDC_MAX_CELLS_X;
    double typed = 0.0;
    if (axis < 0 || axis > 2 || !GetDlgItemDouble(this, static_cast<int>(nID), typed, false))
        return;
    const int maxCells = TruncateToInt(typed);
    // A number still being typed, such as the "1" of "100", is left alone until it reaches at
    // least 3.
    if (maxCells < 3)
        return;
    SetModified();
    // The slider keeps its count: it moves to where that count lies under the new maximum.
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kSliders[axis])))
        m_cells[axis] = SliderPosToCells(slider->GetPos(), m_maxCells[axis]);
    // The old maximum is replaced only after the slider was read, because its position was on the
    // old scale. Position 620 of 100 is 50 cells; under a maximum of 200 the same 50 cells lie at
    // 357.
    m_maxCells[axis] = maxCells;
    if (axis == 0 && m_isotropic)
    {
        m_bSetting = true;
        for (int other = 1; other < 3; ++other)
        {
            m_maxCells[other] = maxCells;
            m_cells[other] = m_cells[0];
            SetDlgItemInt(kMaxEdits[other], static_cast<UINT>(maxCells), TRUE);
        }
        m_bSetting = false;
    }
    UpdateSliders();
}

void CGRSDistribPage::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    CPropertyPage::OnHScroll(nSBCode, nPos, pScrollBar);
    // Scroll messages without a control get id 0 and fall out at the range test, which needs the
    // slider ids to be consecutive.
    const int id = pScrollBar ? pScrollBar->GetDlgCtrlID() : 0;
    if (id < IDC_CELLS_X || id > IDC_CELLS_Z)
        return;
    SetModified();
    SyncSlidersToX(id);
}

void CGRSDistribPage::SyncSlidersToX(int sliderId)
{
    // Only X leads. A move of the Y or Z slider, or any move while the axes are independent,
    // copies nothing.
    if (!m_isotropic || sliderId != IDC_CELLS_X)
        return;
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_CELLS_X));
    if (!slider)
        return;
    const int cells = SliderPosToCells(slider->GetPos(), m_maxCells[0]);
    for (int axis = 0; axis < 3; ++axis)
    {
        m_cells[axis] = cells;
        // The count is shared, not the position: each slider is placed by its own maximum, so
        // equal counts may stand at different places.
        if (axis > 0)
            SetSliderCells(this, kSliders[axis], cells, m_maxCells[axis]);
    }
}

void CGRSDistribPage::UpdateSliders()
{
    for (int axis = 0; axis < 3; ++axis)
        SetSliderCells(this, kSliders[axis], m_cells[axis], m_maxCells[axis]);
}

BOOL CGRSDistribPage::PreTranslateMessage(MSG* pMsg)
{
    if (!IsExpertKeyMessage(pMsg))
        return CPropertyPage::PreTranslateMessage(pMsg);
    // The present visibility of one maximum edit serves as the state, so each press of the key
    // reverses it with no separate flag.
    const bool show = !IsDlgItemVisible(GetSafeHwnd(), IDC_MAX_CELLS_X);
    ShowDlgItems(GetSafeHwnd(), kExpertControls, show);
    Relayout();
    // TRUE marks the message as handled, so the key does not also reach the focused control.
    return TRUE;
}
