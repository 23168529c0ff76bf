// CGSHeatPage: heat transfer, radiation and the sun, applied live while the sheet is open.
#include "dialogs/editing/CGSHeatPage.h"

#include "dialogs/editing/CGlobalSettingsDlg.h"
#include "dialogs/editing/GlobalSettingsIds.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/RangeValidation.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "ui/NumericExchange.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <numbers>

using namespace gs;

// Moves the heat, radiation and sun settings between CGlobalSettings and the controls on two
// separate paths. Heat transfer, the solar switch, angles and north go live: the switch, list and
// slider handlers call ApplySolarLive, which reads the controls, writes the shared settings and
// tells the views, and RevertLive restores the values saved in OnInitDialog. Radiation model,
// sizes and flux wait for StoreSettings, which writes the members as the last exchange left them.
// Sizes are stored as fractions of the model size but edited as lengths. m_bExchanging keeps the
// angle edits and their sliders from driving each other.
IMPLEMENT_DYNAMIC(CGSHeatPage, CGSPageBase)

BEGIN_MESSAGE_MAP(CGSHeatPage, CGSPageBase)
ON_BN_CLICKED(IDC_HEAT_TRANSFER, OnHeatOrRadiation)
ON_CBN_SELCHANGE(IDC_RADIATION, OnHeatOrRadiation)
ON_BN_CLICKED(IDC_SOLAR, OnSolarEnable)
ON_CBN_SELCHANGE(IDC_NORTH, OnNorthDirection)
ON_EN_CHANGE(IDC_ELEVATION, OnAngleChange)
ON_EN_CHANGE(IDC_AZIMUTH, OnAngleChange)
ON_EN_CHANGE(IDC_MIN_SIZE, OnMinSizeChange)
ON_EN_CHANGE(IDC_MIN_PERCENT, OnMinPercentChange)
ON_BN_CLICKED(IDC_RESET, OnResetSizes)
ON_WM_HSCROLL()
ON_MESSAGE(WM_DRAWITEM, OnDrawItemMessage)
END_MESSAGE_MAP()

namespace
{
constexpr double kPi = std::numbers::pi;
// Row i of kNorthVectors is the direction of name i, and i is also the list selection, so both
// tables keep one order.
constexpr const char* kNorthNames[] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
constexpr double kNorthVectors[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                        {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
constexpr int kSunIds[] = {IDC_ELEVATION_LABEL, IDC_ELEVATION,      IDC_AZIMUTH_LABEL,
                           IDC_AZIMUTH,         IDC_ELEVATION_SLIDER, IDC_AZIMUTH_SLIDER,
                           IDC_FLUX_LABEL,      IDC_FLUX,           IDC_NORTH_LABEL,
                           IDC_NORTH,           -1};
constexpr int kRadiationDetailIds[] = {IDC_INTERIOR_PATCH_LABEL, IDC_INTERIOR_PATCH,
                                       IDC_ENCLOSURE_PATCH_LABEL, IDC_ENCLOSURE_PATCH,
                                       IDC_MIN_SIZE_LABEL,       IDC_MIN_SIZE,
                                       IDC_MIN_PERCENT_LABEL,    IDC_MIN_PERCENT,
                                       IDC_RESET,                -1};
constexpr int kHeatIds[] = {IDC_RADIATION_LABEL, IDC_RADIATION, IDC_SOLAR_LABEL, IDC_SOLAR, -1};
/// The height of the lists' selection fields.
constexpr int kListItemHeight = 15;
} // namespace

int CGSHeatPage::ElevationToSlider(double alpha)
{
    const double degrees = alpha * 180.0 / kPi;
    if (degrees <= 0.0)
        return 0;
    if (degrees >= 90.0)
        return 90;
    // The fraction of a degree is dropped: 0.5 rad is 28.65 degrees and gives 28.
    return static_cast<int>(degrees);
}

int CGSHeatPage::AzimuthToSlider(double beta)
{
    const double degrees = beta * 180.0 / kPi;
    if (degrees <= -180.0)
        return 0;
    if (degrees >= 180.0)
        return 360;
    // Shifts -180..180 to 0..360 before truncating: 0.5 rad gives 208.
    return static_cast<int>(degrees + 180.0);
}

double CGSHeatPage::SliderToElevation(int pos)
{
    if (pos <= 0)
        return 0.0;
    if (pos >= 90)
        return kPi / 2.0;
    return pos * (kPi / 2.0) / 90.0;
}

double CGSHeatPage::SliderToAzimuth(int pos)
{
    if (pos <= 0)
        return -kPi;
    if (pos >= 360)
        return kPi;
    return pos * 2.0 * kPi / 360.0 - kPi;
}

int CGSHeatPage::NorthIndexOf(double x, double y, double z)
{
    // The comparison is exact, so a tilted vector or one of another length, such as (0, 0, 2),
    // gives -1 and the list shows no selection.
    for (int i = 0; i < 6; ++i)
        if (kNorthVectors[i][0] == x && kNorthVectors[i][1] == y && kNorthVectors[i][2] == z)
            return i;
    return -1;
}

bool CGSHeatPage::NorthVectorOf(int index, double vector[3])
{
    if (index < 0 || index >= 6)
        return false;
    for (int k = 0; k < 3; ++k)
        vector[k] = kNorthVectors[index][k];
    return true;
}

CGSHeatPage::CGSHeatPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet,
                         CSorvikDoc* document)
    : CGSPageBase(kHeatTemplate, settings, sheet), m_pDocument(document)
{
    if (document)
        if (IPreprocModelData* data = document->GetPreprocModelData())
            m_modelSize = data->GetModelScale();
    // Written as a negation so that NaN is caught too. StoreSettings and OnMinSizeChange divide by
    // this value, so it must stay positive.
    if (!(m_modelSize > 0.0))
        m_modelSize = 1.0;
}

void CGSHeatPage::Tell(std::uint64_t hint)
{
    TRegistry<IPropDialogHost>::Get().UpdateAll(hint);
}

BOOL CGSHeatPage::OnInitDialog()
{
    m_bInitialised = true;
    (void)m_radiationList.SubclassDlgItem(IDC_RADIATION, this);
    (void)m_northList.SubclassDlgItem(IDC_NORTH, this);
    // -1 addresses the selection field of the combo box rather than its list items.
    m_radiationList.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kListItemHeight);
    m_northList.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kListItemHeight);
    m_northList.ResetContent();
    for (const char* name : kNorthNames)
        (void)m_northList.AddString(name);
    (void)m_elevationSlider.SubclassDlgItem(IDC_ELEVATION_SLIDER, this);
    m_elevationSlider.SetRange(0, 90);
    (void)m_azimuthSlider.SubclassDlgItem(IDC_AZIMUTH_SLIDER, this);
    m_azimuthSlider.SetRange(0, 360);
    const std::pair<int, int> labels[] = {
        {IDC_INTERIOR_PATCH_LABEL, kUnitLength}, {IDC_ENCLOSURE_PATCH_LABEL, kUnitLength},
        {IDC_MIN_SIZE_LABEL, kUnitLength},       {IDC_ELEVATION_LABEL, kUnitAngle},
        {IDC_AZIMUTH_LABEL, kUnitAngle},         {IDC_FLUX_LABEL, kUnitHeatFlux}};
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, labels[i].first, labels[i].second, m_pUnits, m_pGSSheet);

    const CGlobalSettings& s = *m_pSettings;
    m_bHeat = s.bEnableHeatTransfer ? 1 : 0;
    m_radiation = !s.bEnableRadiation          ? kNone
                  : s.nRadiationModel == 0     ? kFast
                  : s.nRadiationModel == 1     ? kAdvanced
                                               : kNone;
    // With a model size of 2, a stored fraction of 0.1 becomes a length of 0.2. The smallest size
    // is kept twice, as percentage and as length: 0.01 gives 1 and 0.02.
    m_interiorPatch = s.fIRelMaxPatchSize * m_modelSize;
    m_enclosurePatch = s.fERelMaxPatchSize * m_modelSize;
    m_minPercent = s.fMinRadsrfRelSize * 100.0;
    m_minSize = s.fMinRadsrfRelSize * m_modelSize;

    IPreprocModelData* data = m_pDocument ? m_pDocument->GetPreprocModelData() : nullptr;
    if (data)
    {
        const int regions = data->GetObjectCount(false);
        const int htcZones = data->GetObjectCount(true);
        // With more than two regions, the fast model needs exactly two fewer zones than regions: 5
        // regions with 3 zones allow it, 5 with 4 do not. Up to two regions, or without a
        // document, it stays available.
        m_bFastUnavailable = regions > 2 && htcZones != regions - 2;
    }
    // A stored "Fast" that is no longer available stays until another model is chosen.
    m_previousRadiation = m_radiation;
    (void)m_radiationList.SetCurSel(m_radiation);

    m_bSolar = s.bSolarEnabled ? 1 : 0;
    m_alpha = s.SolarAlpha;
    m_beta = s.SolarBeta;
    m_flux = s.fSolarHeatFlux;
    m_north = NorthIndexOf(s.fNVector0, s.fNVector1, s.fNVector2);
    (void)m_northList.SetCurSel(m_north);
    // Taken before OnHeatOrRadiation below, which already writes the sun to the settings; a later
    // copy would hold the page's values instead of the ones to go back to.
    m_bOriginalHeat = m_bHeat;
    m_bOriginalSolar = m_bSolar;
    m_originalAlpha = m_alpha;
    m_originalBeta = m_beta;
    m_originalNorth[0] = s.fNVector0;
    m_originalNorth[1] = s.fNVector1;
    m_originalNorth[2] = s.fNVector2;

    m_elevationSlider.SetPos(ElevationToSlider(m_alpha));
    m_azimuthSlider.SetPos(AzimuthToSlider(m_beta));

    UpdateUnitLabels();
    CGSPageBase::OnInitDialog();
    // These calls read the check boxes, lists and angle edits, so the controls must have been
    // filled by now.
    OnHeatOrRadiation();
    EnableSunControls();
    ApplySolarLive();

    const CGlobalSettings defaults(m_pDocument);
    m_defaultInterior = defaults.fIRelMaxPatchSize;
    m_defaultEnclosure = defaults.fERelMaxPatchSize;
    m_defaultMinimum = defaults.fMinRadsrfRelSize;
    return TRUE;
}

void CGSHeatPage::UpdateUnitLabels()
{
    if (!m_bInitialised)
        return;
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CGSHeatPage::DoDataExchange(CDataExchange* pDX)
{
    CGSPageBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_HEAT_TRANSFER, m_bHeat);
    DDX_Check(pDX, IDC_SOLAR, m_bSolar);
    DDX_CBIndex(pDX, IDC_RADIATION, m_radiation);
    DDX_CBIndex(pDX, IDC_NORTH, m_north);
    DDX_Double(pDX, IDC_MIN_PERCENT, m_minPercent, false);
    DDX_UnitDouble(pDX, IDC_MIN_SIZE, m_minSize, m_pUnits, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_INTERIOR_PATCH, m_interiorPatch, m_pUnits, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_ENCLOSURE_PATCH, m_enclosurePatch, m_pUnits, kUnitLength, false);
    // Writing the edits sends EN_CHANGE, and after the first one the azimuth edit would still hold
    // its old text. The flag makes OnAngleChange ignore this.
    m_bExchanging = true;
    try
    {
        DDX_UnitDouble(pDX, IDC_ELEVATION, m_alpha, m_pUnits, kUnitAngle, false);
        DDX_UnitDouble(pDX, IDC_AZIMUTH, m_beta, m_pUnits, kUnitAngle, false);
    }
    catch (...)
    {
        // A rejected text leaves the exchange by exception. Were the flag left set, the sliders
        // would no longer follow the edits.
        m_bExchanging = false;
        throw;
    }
    m_bExchanging = false;
    DDX_UnitDouble(pDX, IDC_FLUX, m_flux, m_pUnits, kUnitHeatFlux, false);
    if (!pDX->m_bSaveAndValidate)
        return;
    bool ok = true;
    // Checked only with heat transfer on. Patch sizes must lie in (0, m_modelSize], that is a
    // stored fraction of at most 1, and the percentage in 0 to 100. m_minSize has no check because
    // only the percentage is stored.
    if (m_bHeat)
        ok = ValidateGreater(m_interiorPatch, 0.0, m_pUnits, kUnitLength, this,
                             IDC_INTERIOR_PATCH, false) &&
             ValidateLessOrEqual(m_interiorPatch, m_modelSize, m_pUnits, kUnitLength, this,
                                 IDC_INTERIOR_PATCH, false) &&
             ValidateGreater(m_enclosurePatch, 0.0, m_pUnits, kUnitLength, this,
                             IDC_ENCLOSURE_PATCH, false) &&
             ValidateLessOrEqual(m_enclosurePatch, m_modelSize, m_pUnits, kUnitLength, this,
                                 IDC_ENCLOSURE_PATCH, false) &&
             ValidateRangeWithUnits(m_minPercent, 0.0, 100.0, nullptr, kUnitNone, this,
                                    IDC_MIN_PERCENT, false);
    if (ok && m_bSolar)
        ok = ValidateRangeWithUnits(m_alpha, 0.0, kPi / 2.0, m_pUnits, kUnitAngle, this,
                                    IDC_ELEVATION, false) &&
             ValidateRangeWithUnits(m_beta, -kPi, kPi, m_pUnits, kUnitAngle, this, IDC_AZIMUTH,
                                    false);
    if (!ok)
        FailAtFocus(pDX);
}

BOOL CGSHeatPage::StoreSettings()
{
    // The copies as the page was last left or exchanged.
    CGlobalSettings& s = *m_pSettings;
    s.bEnableHeatTransfer = m_bHeat;
    // None stores 0 and 0, fast 1 and 0, advanced 1 and 1, which OnInitDialog maps back to the
    // same entries.
    s.bEnableRadiation = m_radiation == kNone ? 0 : 1;
    s.nRadiationModel = m_radiation == kAdvanced ? 1 : 0;
    s.fIRelMaxPatchSize = m_interiorPatch / m_modelSize;
    s.fERelMaxPatchSize = m_enclosurePatch / m_modelSize;
    s.fMinRadsrfRelSize = m_minPercent * 0.01;
    if (m_pDocument)
        (void)m_pDocument->UpdateEmissivities();
    WriteSun(s);
    s.fSolarHeatFlux = m_flux;
    Tell(kHintElementsStale);
    return TRUE;
}

void CGSHeatPage::WriteSun(CGlobalSettings& s) const
{
    // The flux is not written here, so it stays out of the live changes and RevertLive need not
    // restore it.
    s.bSolarEnabled = m_bSolar;
    s.SolarAlpha = m_alpha;
    s.SolarBeta = m_beta;
    // A north that is no axis direction stays unless one is chosen.
    double north[3];
    if (NorthVectorOf(m_north, north))
    {
        s.fNVector0 = north[0];
        s.fNVector1 = north[1];
        s.fNVector2 = north[2];
    }
}

void CGSHeatPage::EnableSunControls()
{
    const HWND hwnd = GetSafeHwnd();
    // Asks the check boxes rather than m_bHeat and m_bSolar, which may lag behind a click.
    EnableDlgItems(hwnd, kSunIds,
                   IsDlgButtonChecked(IDC_HEAT_TRANSFER) == BST_CHECKED &&
                       IsDlgButtonChecked(IDC_SOLAR) == BST_CHECKED);
}

void CGSHeatPage::OnHeatOrRadiation()
{
    const HWND hwnd = GetSafeHwnd();
    const bool heat = IsDlgButtonChecked(IDC_HEAT_TRANSFER) == BST_CHECKED;
    EnableDlgItems(hwnd, kHeatIds, heat);
    EnableSunControls();
    ApplySolarLive();
    int choice = m_radiationList.GetCurSel();
    // Choosing an unavailable fast model puts the previous entry back: with advanced selected
    // before, the list returns to 2. A stored fast model passes because m_previousRadiation starts
    // as kFast, but once another entry is chosen it cannot be picked again. SetCurSel sends no
    // CBN_SELCHANGE, so the handler is not entered again.
    if (m_bFastUnavailable && choice == kFast && m_previousRadiation != kFast)
    {
        choice = m_previousRadiation;
        (void)m_radiationList.SetCurSel(choice);
    }
    else
        m_previousRadiation = choice;
    EnableDlgItems(hwnd, kRadiationDetailIds, heat && choice == kAdvanced);
}

void CGSHeatPage::OnSolarEnable()
{
    EnableSunControls();
    ApplySolarLive();
}

void CGSHeatPage::OnNorthDirection()
{
    m_north = m_northList.GetCurSel();
    ApplySolarLive();
}

void CGSHeatPage::ApplySolarLive()
{
    // Only the sun's own fields are read, quietly: a bad text elsewhere on the page must not
    // raise a message at every step of a slider.
    m_bHeat = IsDlgButtonChecked(IDC_HEAT_TRANSFER) == BST_CHECKED ? 1 : 0;
    m_bSolar = IsDlgButtonChecked(IDC_SOLAR) == BST_CHECKED ? 1 : 0;
    (void)GetDlgItemUnitDouble(this, IDC_ELEVATION, m_alpha, m_pUnits, kUnitAngle, false);
    (void)GetDlgItemUnitDouble(this, IDC_AZIMUTH, m_beta, m_pUnits, kUnitAngle, false);
    m_north = m_northList.GetCurSel();
    CGlobalSettings& s = *m_pSettings;
    WriteSun(s);
    s.bEnableHeatTransfer = m_bHeat;
    // Runs after the new angles and north are in the settings and before the views are told, so
    // they redraw from current values.
    s.UpdateSolarVector();
    Tell(kHintViewOptions);
}

void CGSHeatPage::RevertLive()
{
    CGlobalSettings& s = *m_pSettings;
    s.bSolarEnabled = m_bOriginalSolar;
    s.SolarAlpha = m_originalAlpha;
    s.SolarBeta = m_originalBeta;
    s.bEnableHeatTransfer = m_bOriginalHeat;
    s.fNVector0 = m_originalNorth[0];
    s.fNVector1 = m_originalNorth[1];
    s.fNVector2 = m_originalNorth[2];
    s.UpdateSolarVector();
    Tell(kHintViewOptions);
}

void CGSHeatPage::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    CGSPageBase::OnHScroll(nSBCode, nPos, pScrollBar);
    const bool elevation = pScrollBar && pScrollBar->GetDlgCtrlID() == IDC_ELEVATION_SLIDER;
    const bool azimuth = pScrollBar && pScrollBar->GetDlgCtrlID() == IDC_AZIMUTH_SLIDER;
    // The release of the thumb (SB_THUMBPOSITION) and the end of scrolling, whose code lies above
    // SB_BOTTOM, follow moves that were already handled.
    if ((!elevation && !azimuth) || nSBCode == SB_THUMBPOSITION || nSBCode > SB_BOTTOM)
        return;
    CSliderCtrl& slider = elevation ? m_elevationSlider : m_azimuthSlider;
    // nPos holds the position only in thumb messages; for arrow keys, paging and the like the
    // slider itself is asked.
    const int pos =
        nSBCode == SB_THUMBTRACK ? static_cast<int>(nPos) : static_cast<int>(
                                                                 slider.SendMessage(TBM_GETPOS));
    const double angle = elevation ? SliderToElevation(pos) : SliderToAzimuth(pos);
    // Otherwise OnAngleChange would move the slider from the rounded text, and truncation could
    // put it one degree back, for example 28.999 to 28.
    m_bExchanging = true;
    SetDlgItemUnitDouble(this, elevation ? IDC_ELEVATION : IDC_AZIMUTH, angle, m_pUnits,
                         kUnitAngle);
    m_bExchanging = false;
    // Picks the angle up from the edit just written, so the member and the settings get the value
    // as displayed.
    ApplySolarLive();
}

void CGSHeatPage::OnAngleChange()
{
    if (m_bExchanging)
        return;
    double value = 0.0;
    // Only the sliders move here; TBM_SETPOS sends no WM_HSCROLL, so typed angles wait for the
    // next ApplySolarLive or the next saving exchange. Text that cannot be read leaves its slider
    // in place.
    if (GetDlgItemUnitDouble(this, IDC_AZIMUTH, value, m_pUnits, kUnitAngle, false))
        m_azimuthSlider.SendMessage(TBM_SETPOS, TRUE, AzimuthToSlider(value));
    if (GetDlgItemUnitDouble(this, IDC_ELEVATION, value, m_pUnits, kUnitAngle, false))
        m_elevationSlider.SendMessage(TBM_SETPOS, TRUE, ElevationToSlider(value));
}

void CGSHeatPage::OnMinSizeChange()
{
    // The size and percentage edits update each other. Only the one being typed in has the focus,
    // so the change it causes in the other stops there.
    if (!IsFocusedDlgItem(GetSafeHwnd(), IDC_MIN_SIZE))
        return;
    double size = 0.0;
    if (GetDlgItemUnitDouble(this, IDC_MIN_SIZE, size, m_pUnits, kUnitLength, false) &&
        size >= 0.0)
        SetDlgItemDouble(this, IDC_MIN_PERCENT, size / m_modelSize * 100.0);
}

void CGSHeatPage::OnMinPercentChange()
{
    if (!IsFocusedDlgItem(GetSafeHwnd(), IDC_MIN_PERCENT))
        return;
    double percent = 0.0;
    // With a model size of 2, 5 percent writes a length of 0.1. Outside 0 to 100 the length keeps
    // its old text.
    if (GetDlgItemDouble(this, IDC_MIN_PERCENT, percent, false) && percent >= 0.0 &&
        percent <= 100.0)
        SetDlgItemUnitDouble(this, IDC_MIN_SIZE, percent * 0.01 * m_modelSize, m_pUnits,
                             kUnitLength);
}

void CGSHeatPage::OnResetSizes()
{
    m_interiorPatch = m_defaultInterior * m_modelSize;
    m_enclosurePatch = m_defaultEnclosure * m_modelSize;
    m_minSize = m_defaultMinimum * m_modelSize;
    m_minPercent = m_defaultMinimum * 100.0;
    (void)UpdateData(FALSE);
}

LRESULT CGSHeatPage::OnDrawItemMessage(WPARAM wParam, LPARAM lParam)
{
    OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

void CGSHeatPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item)
{
    if (nIDCtl != IDC_RADIATION || !item || !item->pDC)
        return;
    CDC& dc = *item->pDC;
    CRect rect = item->rcItem;
    CString text;
    // itemID is -1 when there is no item to draw, as with an empty selection; the text then stays
    // empty and the background alone is painted.
    if (static_cast<int>(item->itemID) >= 0)
        (void)m_radiationList.GetLBText(static_cast<int>(item->itemID), text);
    const COLORREF oldText = dc.GetTextColor();
    const COLORREF oldBack = dc.GetBkColor();
    const int oldMode = dc.GetBkMode();
    if (m_radiationList.IsWindowEnabled())
    {
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        // Greying wins over selection for the text, while the background still shows the
        // highlight.
        const bool greyed = m_bFastUnavailable && static_cast<int>(item->itemID) == kFast;
        const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        dc.FillSolidRect(rect, back);
        dc.SetBkColor(back);
        dc.SetTextColor(GetSysColor(greyed        ? COLOR_GRAYTEXT
                                    : selected    ? COLOR_HIGHLIGHTTEXT
                                                  : COLOR_WINDOWTEXT));
    }
    else
    {
        dc.FillSolidRect(rect, GetSysColor(COLOR_INACTIVEBORDER));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    }
    rect.left += 2;
    dc.DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER);
    // The context belongs to the control, so its colours and mode are put back as found.
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    dc.SetBkMode(oldMode);
}
