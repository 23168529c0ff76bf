// CVisualBar: the controls, the settings they write and the domain's rotation.
#include "viewer/mainframe/bars/CVisualBar.h"

#include "viewer/mainframe/CMainFrame.h"

#include "viewer/dialogs/SliderScales.h"
#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotSceneView.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "platform/window/CButton.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CWndPeer.h"
#include "platform/window/DDX.h"
#include "platform/window/WindowMessages.h"

#include <numbers>

namespace
{
constexpr const char* kTemplate = "quenvale/dialogs/1419-visualization-bar.json";
// The buttons' pictures, in words: start and stop.
constexpr const char* kGoText = "GO";
constexpr const char* kStopText = "STOP";
constexpr const char* kStartTip = "Start";
constexpr const char* kStopTip = "Stop";
constexpr const char* kAviTip = "Export to AVI file";
constexpr const char* kReverseTip = "Reverse";

// The cast is unchecked, so `id` must belong to a slider. A control that is absent comes back as
// null, which is why callers test the result before using it.
CSliderCtrl* Slider(CWnd& bar, int id)
{
    return static_cast<CSliderCtrl*>(bar.GetDlgItem(id));
}
} // namespace

IMPLEMENT_DYNAMIC(CVisualBar, CDialog)

BEGIN_MESSAGE_MAP(CVisualBar, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CVisualBar::kLine, CVisualBar::kRod, OnType)
    ON_BN_CLICKED(CVisualBar::kStreamlineGo, OnStreamlineGo)
    ON_BN_CLICKED(kAviParticlesCommand, OnAvi)
    ON_BN_CLICKED(CVisualBar::kRotationGo, OnRotationGo)
    ON_BN_CLICKED(CVisualBar::kReverse, OnRotationOptions)
    ON_BN_CLICKED(CVisualBar::kAxisX, OnRotationOptions)
    ON_BN_CLICKED(CVisualBar::kAxisY, OnRotationOptions)
    ON_BN_CLICKED(CVisualBar::kAxisZ, OnRotationOptions)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVisualBar::CVisualBar(CMainFrame& frame, CPlot3DDoc& doc, CWndPlacement* placement)
    : CDialog(kTemplateId), m_frame(frame), m_doc(doc), m_placement(placement)
{
}

CVisualBar::~CVisualBar() = default;

// Ownership changes hands here. After success the bar deletes itself in PostNcDestroy, so it must
// come from `new`. After a failure m_modeless is still false and the object stays with the caller.
BOOL CVisualBar::CreateBar(CWnd* parent)
{
    const CDialogTemplate* tpl = FindViewerDialogTemplate(kTemplate);
    if (!tpl || !CreateIndirect(*tpl, parent))
        return FALSE;
    m_modeless = true;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CVisualBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const int id : {kOpacity, kAnimationSpeed, kFog})
        if (CSliderCtrl* slider = Slider(*this, id))
        {
            // Only the top of the range differs: 255 for opacity, 20 for fog and 100000 for the
            // animation speed, whose exponential scale needs the fine steps.
            slider->SetRange(0, id == kOpacity ? kOpacityMax : id == kFog ? kFogMax : kSpeedRange);
            slider->ClearTics();
        }
    if (CSliderCtrl* slider = Slider(*this, kRotationSpeed))
    {
        slider->SetRange(kRotationSpeedMin, kRotationSpeedMax);
        // Neither DoDataExchange nor Refresh touches the rotation speed slider, so its start
        // position is set here and has to agree with the 50 given to m_rotationSpeed below.
        slider->SetPos(50);
    }
    if (CSliderCtrl* slider = Slider(*this, kStreamlineCount))
        slider->SetRange(kCountMin, kCountMax);
    m_rotationSpeed = 50;
    m_rotating = 0;
    m_rotationTimer = 0;
    m_x = 1;
    m_y = 0;
    m_z = 0;
    m_reverse = 0;
    SetTips();
    // DDX_ExpSlider takes this curvature, so it must be known before the first UpdateData below.
    m_curvature = ExpSliderCurvature(kSlowest, kMiddle, kFastest);
    // An empty or inverted rectangle counts as no stored place. Only its left and top are used;
    // width and height stay those the window was created with.
    if (m_placement && m_placement->m_left < m_placement->m_right &&
        m_placement->m_top < m_placement->m_bottom)
    {
        CRect rect;
        GetWindowRect(&rect);
        MoveWindow(m_placement->m_left, m_placement->m_top, rect.Width(), rect.Height());
    }
    // From here on OnDocumentUpdate acts. Until then it returns at once, because the controls have
    // no ranges or curvature yet.
    m_created = true;
    // The speed is loaded before UpdateData(FALSE), which moves the slider from the member;
    // Refresh alone sets the member but leaves the slider where it is.
    m_animationSpeed = m_doc.GetStreamlinePart().GetStreamtraceSettings().m_animationSpeed;
    UpdateData(FALSE);
    Refresh();
    return TRUE;
}

void CVisualBar::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_ExpSlider(pDX, kAnimationSpeed, m_animationSpeed, kSlowest, kFastest, m_curvature);
    DDX_Check(pDX, kReverse, m_reverse);
    DDX_Check(pDX, kAxisX, m_x);
    DDX_Check(pDX, kAxisY, m_y);
    DDX_Check(pDX, kAxisZ, m_z);
}

// Refresh calls this each time, so the Start and Stop tips follow the state of the animation and
// the rotation.
void CVisualBar::SetTips()
{
    // A window's tip is fixed once given: the tips are given again when one changes, and
    // each control shows its own while the pointer rests on it.
    m_tips = CToolTipCtrl();
    (void)m_tips.Create(this);
    const struct
    {
        int id;
        CString text;
    } tips[] = {{kStreamlineGo, GetStreamlineGoTip()},
                {kAviParticlesCommand, kAviTip},
                {kRotationGo, GetRotationGoTip()},
                {kReverse, kReverseTip}};
    for (const auto& tip : tips)
        if (CWnd* control = GetDlgItem(tip.id))
        {
            (void)m_tips.AddTool(control, tip.text);
            if (CWndPeer* peer = control->GetPeer())
                peer->SetToolTip(tip.text, 0);
        }
    m_tips.Activate(TRUE);
}

CString CVisualBar::GetStreamlineGoTip() const
{
    const IPlotSceneView* view = m_doc.GetSceneView();
    return view && view->IsStreamlineAnimationRunning() ? kStopTip : kStartTip;
}

CString CVisualBar::GetRotationGoTip() const
{
    return m_rotating ? kStopTip : kStartTip;
}

void CVisualBar::OnDocumentUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t /*flags*/)
{
    // Updates can arrive before OnInitDialog has finished or when there is no window; both are
    // ignored.
    if (!m_created || !GetSafeHwnd())
        return;
    // The settings first: a speed changed elsewhere shows at once.
    m_animationSpeed = m_doc.GetStreamlinePart().GetStreamtraceSettings().m_animationSpeed;
    // This also rewrites the reverse and axis boxes from their members. Clicks survive it because
    // OnRotationOptions has already read them into those members.
    UpdateData(FALSE);
    Refresh();
}

// Brings the controls in line with the document and the rotation state. The settings are only read
// here, except for a streamline type out of range, which is corrected in place.
void CVisualBar::Refresh()
{
    if (!GetSafeHwnd())
        return;
    const IPlotSceneView* view = m_doc.GetSceneView();
    const bool animating = view && view->IsStreamlineAnimationRunning();
    // Without a 3-D view there is nothing to animate or film.
    const CObjManGroupStreamtrace* lines = m_doc.GetStreamlines();
    const bool any = view && lines && lines->CountLeaves() > 0;
    for (const int id : {static_cast<int>(kStreamlineGo), static_cast<int>(kAviParticlesCommand)})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(any ? TRUE : FALSE);
    if (view)
        if (CWnd* count = GetDlgItem(kStreamlineCount))
            count->EnableWindow(!animating && !m_doc.GetStreamlinePart().IsBusy() ? TRUE : FALSE);
    SetDlgItemText(kStreamlineGo, animating ? kStopText : kGoText);
    SetDlgItemText(kRotationGo, m_rotating ? kStopText : kGoText);
    SetTips();

    CStreamtraceSettings& settings = m_doc.GetStreamlinePart().GetStreamtraceSettings();
    // The type is used as an offset from kLine, so it must be 0 to 2 to name one of the three
    // buttons: type 2 gives 1351 + 2 = 1353, kRod. Any other value is stored back as 0.
    if (settings.m_streamlineType < 0 || settings.m_streamlineType > 2)
        settings.m_streamlineType = 0;
    CheckRadioButton(kLine, kRod, kLine + settings.m_streamlineType);
    if (CSliderCtrl* slider = Slider(*this, kOpacity))
        slider->SetPos(settings.m_opacity);
    m_animationSpeed = settings.m_animationSpeed;
    if (CSliderCtrl* slider = Slider(*this, kStreamlineCount))
        slider->SetPos(settings.m_autoGridSize);
    if (const CModelViewSettings* viewSettings = m_doc.GetModelViewSettings())
        if (CSliderCtrl* slider = Slider(*this, kFog))
            slider->SetPos(viewSettings->m_fogOpacity);
}

// The message map passes only ids from kLine to kRod, so the stored type is 0 to 2: kRibbon gives
// 1352 - 1351 = 1.
void CVisualBar::OnType(UINT id)
{
    m_doc.GetStreamlinePart().GetStreamtraceSettings().m_streamlineType =
        static_cast<int>(id) - kLine;
    m_doc.NotifyViews(nullptr, kStreamlineHint);
}

void CVisualBar::OnHScroll(UINT code, UINT /*pos*/, CWnd* control)
{
    // A scroll message without a control comes from a window's own scroll bar, not from a slider.
    if (!control)
        return;
    CStreamtraceSettings& settings = m_doc.GetStreamlinePart().GetStreamtraceSettings();
    // The position is asked of the slider because the message's own position is meaningful only
    // for the thumb codes.
    const int position = static_cast<CSliderCtrl*>(control)->GetPos();
    switch (control->GetDlgCtrlID())
    {
    case kOpacity:
        settings.m_opacity = position;
        m_doc.NotifyViews(nullptr, kStreamlineHint);
        break;
    case kAnimationSpeed:
        // The raw position is not a speed: the exchange turns it into one on the exponential scale
        // and leaves it in m_animationSpeed.
        UpdateData(TRUE);
        settings.m_animationSpeed = m_animationSpeed;
        m_doc.NotifyViews(nullptr, kStreamlineHint);
        break;
    case kFog:
        // Only where a drag ends: each opacity redraws the whole fog.
        if (code != SB_ENDSCROLL)
            break;
        if (CModelViewSettings* viewSettings = m_doc.GetModelViewSettings())
        {
            viewSettings->m_fogOpacity = position;
            m_doc.NotifyViews(nullptr, kViewSettingsHint);
        }
        break;
    case kRotationSpeed:
        // No setting is written and the timer is not restarted; the next tick simply takes a
        // larger or smaller step.
        m_rotationSpeed = position;
        break;
    case kStreamlineCount:
        // Where the slider is let go: a new number builds the animation's streamlines again.
        if (code != SB_ENDSCROLL || position == settings.m_autoGridSize)
            break;
        // Stored before the command goes out. It also makes a second end of scroll at the same
        // position do nothing, so the streamlines are not built again needlessly.
        settings.m_autoGridSize = position;
        m_frame.PostCommand(kAnimateRibbonsCommand);
        break;
    default:
        break;
    }
}

void CVisualBar::OnStreamlineGo()
{
    // Without a 3-D view there is no animation to start.
    if (IPlotSceneView* view = m_doc.GetSceneView())
        view->PostStartAnimation();
}

void CVisualBar::OnAvi()
{
    m_frame.PostCommand(kAviParticlesCommand);
}

// Shared by the reverse box and the three axis boxes. A running rotation takes up the new choice
// at its next tick.
void CVisualBar::OnRotationOptions()
{
    UpdateData(TRUE);
    Refresh();
}

// One button starts and stops. The timer runs at a fixed 40 ms, nominally 25 ticks a second; the
// speed changes the angle per tick, not the period.
void CVisualBar::OnRotationGo()
{
    m_rotating = m_rotating ? 0 : 1;
    if (m_rotating)
        m_rotationTimer = SetTimer(kRotationTimer, kRotationPeriod);
    else if (m_rotationTimer)
    {
        KillTimer(kRotationTimer);
        m_rotationTimer = 0;
    }
    Refresh();
}

void CVisualBar::OnTimer(UINT_PTR id)
{
    if (id == kRotationTimer)
        OnRotationTick();
}

double CVisualBar::RotationStep(int speed, bool reverse)
{
    // Speed 50 gives 51 x 0.005 = 0.255 degrees a step, about 6.4 degrees a second at 25 ticks.
    // The slider's ends, 1 and 100, give 0.01 and 0.505 degrees.
    const double degrees = (speed + 1) * 0.005;
    const double radians = degrees * std::numbers::pi / 180.0;
    return reverse ? -radians : radians;
}

bool CVisualBar::RotationAxis(const double rotation[16], bool x, bool y, bool z, double axis[3])
{
    if (!x && !y && !z)
        return false;
    // Rows 0, 1 and 2 of the stored matrix (its columns as GL reads it): where the model's
    // axes point on the screen.
    const bool chosen[3] = {x, y, z};
    // Adds up the chosen rows component by component. With the identity matrix, x and z chosen
    // give (1, 0, 1): the sum is not scaled to unit length.
    for (int a = 0; a < 3; ++a)
    {
        axis[a] = 0;
        for (int row = 0; row < 3; ++row)
            if (chosen[row])
                axis[a] += rotation[row * 4 + a];
    }
    return true;
}

void CVisualBar::OnRotationTick()
{
    if (!m_rotating || m_stepBusy || (!m_x && !m_y && !m_z))
        return;
    // Keeps a tick from starting inside another, should the turn let messages through before it
    // returns.
    m_stepBusy = 1;
    if (IPlotSceneView* view = m_doc.GetSceneView())
    {
        double rotation[16];
        // Read afresh at each tick, since every step changes the rotation from which the axis is
        // derived.
        view->GetSceneRotation(rotation);
        double axis[3];
        if (RotationAxis(rotation, m_x != 0, m_y != 0, m_z != 0, axis))
            view->RotateSceneBy(axis, RotationStep(m_rotationSpeed, m_reverse != 0));
    }
    m_stepBusy = 0;
}

void CVisualBar::StorePlacement()
{
    if (!m_placement || !GetSafeHwnd())
        return;
    CRect rect;
    GetWindowRect(&rect);
    m_placement->SetNormal(rect.left, rect.top, rect.right, rect.bottom);
}

// The base class is not called, so the window and its rotation live on and ShowBar can bring the
// bar back.
void CVisualBar::OnCancel()
{
    ShowBar(false);
}

void CVisualBar::ShowBar(bool show)
{
    if (!GetSafeHwnd())
        return;
    if (show)
    {
        ShowWindow(SW_SHOW);
        return;
    }
    // The rotation goes on while the bar is hidden.
    if (IsWindowVisible())
        StorePlacement();
    // The placement is stored before this and only from a visible bar, so hiding it twice does not
    // store it again.
    ShowWindow(SW_HIDE);
}

// The timer is stopped while the window it belongs to still exists.
void CVisualBar::OnDestroy()
{
    if (m_rotationTimer)
    {
        KillTimer(kRotationTimer);
        m_rotationTimer = 0;
    }
    m_rotating = 0;
}

void CVisualBar::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    m_created = false;
    // The deletion comes last, as no member may be touched after it.
    if (m_modeless)
        delete this;
}
