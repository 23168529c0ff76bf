// CTransientInfoBar: the step list, the animation over the steps, the film button, the hover
// tips and the bar's place.
#include "viewer/mainframe/bars/CTransientInfoBar.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CMiscSettings.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "foundation/CUnitsTable.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CGdiObject.h"
#include "platform/paint/SysColor.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/MouseTracking.h"

#include <algorithm>
#include <array>

namespace
{
// Bits of the update flags that concern this bar. OnDocumentUpdate tests all three; LoadStep sends
// the time-step bit and OnUnitsChanged the units bit.
constexpr std::uint32_t kHintUnits = 0x1000;
constexpr std::uint32_t kHintNewFile = 0x8000;
constexpr std::uint32_t kHintTimeStep = 0x20000;
/// Where the tip goes from the cursor.
constexpr int kTipOffset = 15;

struct TTip
{
    int id;
    const char* text;
};
// Both GetTipText and the bar's own OnMouseHover walk this table, so a control without a row here
// gets no tip by either path.
constexpr std::array<TTip, 7> kTips{{{CTransientInfoBar::kGo, "Start"},
                                     {CTransientInfoBar::kStop, "Stop"},
                                     {CTransientInfoBar::kPause, "Pause"},
                                     {CTransientInfoBar::kRepeat, "Repeat"},
                                     {CTransientInfoBar::kAvi, "Export to AVI File"},
                                     {CTransientInfoBar::kTimeCombo, "Current Model Time"},
                                     {CTransientInfoBar::kSpeed, "Speed"}}};

/// The controls the animation switches: enabled while it runs, or not.
struct TEnableRow
{
    int id;
    bool whileRunning;
};
// Start, Pause and Stop have no row here because UpdateButtons switches them by the opposite rule,
// from m_bRunning.
constexpr std::array<TEnableRow, 5> kEnableTable{{{CTransientInfoBar::kTimeLabel, false},
                                                  {CTransientInfoBar::kTimeCombo, false},
                                                  {CTransientInfoBar::kSpeed, true},
                                                  {CTransientInfoBar::kRepeat, true},
                                                  {CTransientInfoBar::kAvi, false}}};

// A hover request is used up once its WM_MOUSEHOVER arrives, so the callers repeat it on each
// mouse move; a single request at creation would give one tip at most.
void RequestHover(CWnd& wnd)
{
    TRACKMOUSEEVENT request;
    request.dwFlags = TME_HOVER;
    request.hwndTrack = wnd.GetSafeHwnd();
    request.dwHoverTime = CTransientInfoBar::kHoverTime;
    (void)TrackMouseEvent(&request);
}

void PassHover(CWnd& control, CTransientInfoBar* bar)
{
    if (bar)
        bar->OnHoverControl(control.GetDlgCtrlID());
}
} // namespace

// The hover controls.

IMPLEMENT_DYNAMIC(CHoverButton_OfTIB, CButton)
BEGIN_MESSAGE_MAP(CHoverButton_OfTIB, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

void CHoverButton_OfTIB::OnMouseMove(UINT, CPoint)
{
    RequestHover(*this);
}

void CHoverButton_OfTIB::OnMouseHover(UINT, CPoint)
{
    PassHover(*this, m_pBar);
}

// Draws the push-button frame, then a glyph chosen by control id and scaled to the button. Ids
// other than Start, Stop and Pause get the film strip.
void CHoverButton_OfTIB::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC& dc = *item->pDC;
    CRect rect = item->rcItem;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    dc.DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // The glyph is half the shorter edge, with a floor of 4 pixels: a 40 x 24 button gives 12.
    const int side = std::max(4, std::min(rect.Width(), rect.Height()) / 2);
    CPoint centre = rect.CenterPoint();
    if (pressed)
        centre.Offset(1, 1);
    const int left = centre.x - side / 2;
    const int top = centre.y - side / 2;
    CBrush brush(ink);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // With no pen the triangle is filled without an outline, so it keeps to the same square as the
    // other glyphs.
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    switch (GetDlgCtrlID())
    {
    case CTransientInfoBar::kGo:
    {
        const CPoint play[] = {{left, top}, {left + side, centre.y}, {left, top + side}};
        dc.Polygon(play, 3);
        break;
    }
    case CTransientInfoBar::kStop:
        dc.FillSolidRect(left, top, side, side, ink);
        break;
    case CTransientInfoBar::kPause:
        dc.FillSolidRect(left, top, side / 3, side, ink);
        // The second bar is placed from the right edge, which keeps the pair symmetrical when side
        // is not a multiple of 3. With side 12, two bars of 4 leave a gap of 4.
        dc.FillSolidRect(left + side - side / 3, top, side / 3, side, ink);
        break;
    default:
    {
        // A strip of film: a frame with its sprocket holes.
        const int wide = side + side / 2;
        const int x = centre.x - wide / 2;
        dc.FillSolidRect(x, top, wide, side, ink);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // The floor of 1 also keeps the loop below moving, since it advances by 2 * hole. With
        // side 12 the strip is 18 wide and the holes are 2, which puts four holes in each row, at
        // x + 2, 6, 10 and 14.
        const int hole = std::max(1, side / 6);
        for (int h = x + hole; h + hole <= x + wide - hole; h += 2 * hole)
        {
            dc.FillSolidRect(h, top + hole / 2, hole, hole, face);
            dc.FillSolidRect(h, top + side - hole - hole / 2, hole, hole, face);
        }
        dc.FillSolidRect(x + hole, top + 2 * hole, wide - 2 * hole, side - 4 * hole, face);
        break;
    }
    }
    // The brush is a local object, so it has to leave the device context before its destructor
    // runs.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

IMPLEMENT_DYNAMIC(CHoverComboBox_OfTIB, CComboBox)
BEGIN_MESSAGE_MAP(CHoverComboBox_OfTIB, CComboBox)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

void CHoverComboBox_OfTIB::OnMouseMove(UINT, CPoint)
{
    RequestHover(*this);
}

void CHoverComboBox_OfTIB::OnMouseHover(UINT, CPoint)
{
    PassHover(*this, m_pBar);
}

IMPLEMENT_DYNAMIC(CHoverSliderCtrl_OfTIB, CSliderCtrl)
BEGIN_MESSAGE_MAP(CHoverSliderCtrl_OfTIB, CSliderCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

void CHoverSliderCtrl_OfTIB::OnMouseMove(UINT, CPoint)
{
    RequestHover(*this);
}

void CHoverSliderCtrl_OfTIB::OnMouseHover(UINT, CPoint)
{
    PassHover(*this, m_pBar);
}

// The bar.

IMPLEMENT_DYNAMIC(CTransientInfoBar, CDialog)

BEGIN_MESSAGE_MAP(CTransientInfoBar, CDialog)
    ON_BN_CLICKED(CTransientInfoBar::kGo, OnGo)
    ON_BN_CLICKED(CTransientInfoBar::kPause, OnPause)
    ON_BN_CLICKED(CTransientInfoBar::kStop, OnStop)
    ON_BN_CLICKED(CTransientInfoBar::kRepeat, OnRepeat)
    ON_BN_CLICKED(CTransientInfoBar::kAvi, OnAvi)
    ON_CBN_SELCHANGE(CTransientInfoBar::kTimeCombo, OnTimeSelected)
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
END_MESSAGE_MAP()

CTransientInfoBar::CTransientInfoBar(CUnitsTable* units, CMiscSettings* misc,
                                     CWndPlacement* placement)
    : CDialog(kTemplateId, nullptr), m_units(units), m_misc(misc), m_placement(placement)
{
    // The controls are members of the bar, so this back pointer stays valid as long as they live.
    // Without it PassHover drops the hover and no tip appears.
    for (CHoverButton_OfTIB* button : {&m_go, &m_stop, &m_pause, &m_repeat, &m_avi})
        button->m_pBar = this;
    m_slider.m_pBar = this;
    m_combo.m_pBar = this;
}

CTransientInfoBar::~CTransientInfoBar() = default;

int CTransientInfoBar::AnimationPeriod(int speed)
{
    // The half in 10.5 keeps the period above zero at full speed: speed 0 gives 1050 ms, 5 gives
    // 550 ms and 10 gives 50 ms. Speeds outside the range are clamped first.
    return static_cast<int>((10.5 - std::clamp(speed, 0, kMaxSpeed)) * 1000.0 / 10.0);
}

int CTransientInfoBar::FilmFrameMilliseconds(int speed)
{
    // Half the animation's period at the same speed: 275 ms at speed 5, 25 ms at speed 10.
    return static_cast<int>((10.5 - std::clamp(speed, 0, kMaxSpeed)) * 1000.0 / 20.0);
}

CString CTransientInfoBar::GetTipText(int id)
{
    for (const TTip& tip : kTips)
        if (tip.id == id)
            return tip.text;
    return CString();
}

BOOL CTransientInfoBar::CreateBar(CWnd* parent)
{
    // Set before Create so that PostNcDestroy finds it however early the window is destroyed.
    // Since the bar then deletes itself, it must have been made with new.
    m_modeless = true;
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

const CDialogTemplate* CTransientInfoBar::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/384-transient-options.json");
}

BOOL CTransientInfoBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    (void)m_tip.CreateTip(this);
    (void)m_go.SubclassDlgItem(kGo, this);
    (void)m_stop.SubclassDlgItem(kStop, this);
    (void)m_pause.SubclassDlgItem(kPause, this);
    (void)m_repeat.SubclassDlgItem(kRepeat, this);
    (void)m_avi.SubclassDlgItem(kAvi, this);
    (void)m_slider.SubclassDlgItem(kSpeed, this);
    (void)m_combo.SubclassDlgItem(kTimeCombo, this);
    if (m_slider.GetSafeHwnd())
    {
        m_slider.SetRange(0, kMaxSpeed);
        m_slider.SetTicFreq(1);
        m_slider.SetPos(m_nSpeed);
    }
    CheckDlgButton(kRepeat, m_bRepeat ? 1 : 0);
    ShowDlgItem(kGo, true);
    ShowDlgItem(kPause, false);
    m_tip.ShowWindow(SW_HIDE);
    // An empty or inverted rectangle counts as no stored place and leaves the bar where it was
    // created. Only the corner is restored; the size remains the one the window already has.
    if (m_placement && m_placement->m_left < m_placement->m_right &&
        m_placement->m_top < m_placement->m_bottom)
    {
        CRect rect;
        GetWindowRect(&rect);
        MoveWindow(m_placement->m_left, m_placement->m_top, rect.Width(), rect.Height());
    }
    // With no parts this only tries to bind the unit label; the list is filled when a new-file
    // update arrives.
    Refresh(0);
    UpdateButtons();
    return TRUE;
}

void CTransientInfoBar::ShowDlgItem(int id, bool show)
{
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTransientInfoBar::EnableDlgItem(int id, bool enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

// Brings the chosen parts of the bar up to date from the document. Binding the unit label is
// retried on every call until it succeeds, even when no part is asked for.
void CTransientInfoBar::Refresh(int parts)
{
    if (!GetSafeHwnd())
        return;
    if (!m_labelBound)
    {
        m_labelBound = m_timeLabel.Bind(this, kTimeLabel, kTimeQuantity, m_units, this);
        if (m_labelBound)
            m_timeLabel.UpdateUnit();
    }
    if (parts == 0)
        return;
    if (parts & kShow)
    {
        // A single step leaves nothing to choose or play, so the bar appears from two steps on.
        // SW_SHOWNA shows it without taking the activation from the window in use.
        const bool show = m_doc && m_doc->GetTimeStepCount() >= 2;
        ShowWindow(show ? SW_SHOWNA : SW_HIDE);
        if (show)
        {
            ShowDlgItem(kGo, true);
            ShowDlgItem(kPause, false);
        }
    }
    if ((parts & kRefill) && m_combo.GetSafeHwnd())
    {
        m_combo.ResetContent();
        const int count = m_doc ? m_doc->GetTimeStepCount() : 0;
        for (int i = 0; i < count; ++i)
        {
            const CTimeStep* step = m_doc->GetData().GetTimeStep(i);
            // A missing step is listed with time 0 rather than skipped, so there is still one row
            // for each step of the document.
            const double time = step ? step->m_time : 0.0;
            const double shown = m_units ? m_units->ToDisplay(kTimeQuantity, time, false) : time;
            CString text;
            text.Format("%g", shown);
            const int row = m_combo.AddString(text);
            // The row carries its step index, and selecting and loading read it from here instead
            // of assuming that row and step numbers agree.
            m_combo.SetItemData(row, static_cast<DWORD_PTR>(i));
        }
        SelectCurrentStep();
        m_combo.Invalidate();
        if (m_labelBound)
            m_timeLabel.UpdateUnit();
    }
    if (parts & kSelect)
        SelectCurrentStep();
    UpdateButtons();
}

void CTransientInfoBar::SelectCurrentStep()
{
    if (!m_combo.GetSafeHwnd())
        return;
    // Without a document no row matches -1, and SetCurSel(-1) then clears the selection.
    const int current = m_doc ? m_doc->GetCurrentTimeStep() : -1;
    int row = -1;
    for (int i = 0; i < m_combo.GetCount(); ++i)
        if (static_cast<int>(m_combo.GetItemData(i)) == current)
            row = i;
    m_combo.SetCurSel(row);
}

void CTransientInfoBar::UpdateButtons()
{
    const bool running = m_bRunning != 0;
    EnableDlgItem(kGo, !running);
    EnableDlgItem(kPause, running);
    EnableDlgItem(kStop, running);
}

void CTransientInfoBar::ApplyEnableTable(bool running)
{
    // When stopped, every row is enabled; while running, only those marked whileRunning are.
    for (const TEnableRow& row : kEnableTable)
        EnableDlgItem(row.id, !running || row.whileRunning);
}

// A step or units change only refreshes the list, and a running animation goes on. A new file ends
// the animation and rebuilds everything.
void CTransientInfoBar::OnDocumentUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t flags)
{
    if (!(flags & kHintNewFile))
    {
        int parts = 0;
        if (flags & kHintTimeStep)
            parts |= kSelect;
        if (flags & kHintUnits)
            parts |= kRefill;
        Refresh(parts);
        return;
    }
    // The animation must end before the refill, as its ticks move through rows that are about to
    // be replaced.
    StopAnimation();
    UpdateButtons();
    Refresh(kRefill | kShow | ((flags & kHintTimeStep) ? kSelect : 0));
}

void CTransientInfoBar::StartTimer()
{
    m_animationTimer = SetTimer(kAnimationTimer, static_cast<UINT>(AnimationPeriod(m_nSpeed)));
}

// Playing starts from the selected row, and the first new step comes one full period later. After
// a pause it therefore continues where it was.
void CTransientInfoBar::OnGo()
{
    if (m_bRunning)
        return;
    m_bStepping = 0;
    m_bRunning = 1;
    ApplyEnableTable(true);
    StartTimer();
    ShowDlgItem(kGo, false);
    ShowDlgItem(kPause, true);
    UpdateButtons();
}

// Can be called at any time, even without a window: the state is cleared before the window is
// tested. It does not enable or disable Start, Pause and Stop, so callers follow it with
// UpdateButtons.
void CTransientInfoBar::StopAnimation()
{
    const bool wasRunning = m_bRunning != 0;
    m_bRunning = 0;
    if (m_animationTimer)
        KillTimer(kAnimationTimer);
    m_animationTimer = 0;
    if (!GetSafeHwnd())
        return;
    ApplyEnableTable(false);
    if (wasRunning)
    {
        ShowDlgItem(kGo, true);
        ShowDlgItem(kPause, false);
    }
}

void CTransientInfoBar::Stop(bool toFirstStep)
{
    StopAnimation();
    ShowDlgItem(kGo, true);
    ShowDlgItem(kPause, false);
    UpdateButtons();
    // The first step is loaded only after the animation has ended, so the update it sends finds
    // the bar already stopped.
    if (toFirstStep)
        (void)LoadStep(0);
}

void CTransientInfoBar::OnPause()
{
    Stop(false);
}

void CTransientInfoBar::OnStop()
{
    Stop(true);
}

void CTransientInfoBar::OnRepeat()
{
    m_bRepeat = IsDlgButtonChecked(kRepeat) ? 1 : 0;
}

bool CTransientInfoBar::LoadStep(int index)
{
    if (!m_doc || !m_doc->GetTimeStepPart().LoadTimeStep(index))
        return false;
    // This update also returns to the bar through OnDocumentUpdate, which moves the list's
    // selection to the new step. The animation relies on that, since it takes its position from
    // the selection.
    m_doc->NotifyViews(nullptr, kHintTimeStep);
    return true;
}

void CTransientInfoBar::OnTimeSelected()
{
    const int row = m_combo.GetCurSel();
    if (!m_doc || row < 0)
        return;
    const int index = static_cast<int>(m_combo.GetItemData(row));
    if (index == m_doc->GetCurrentTimeStep())
        return;
    // A step that cannot be loaded leaves the list on the step still shown.
    if (!LoadStep(index))
        SelectCurrentStep();
}

void CTransientInfoBar::OnTimer(UINT_PTR id)
{
    if (id == kTipTimer)
    {
        // The tip timer is used as a one-shot. Clearing m_tipTimer is what lets OnHoverControl
        // show the next tip.
        m_tip.ShowWindow(SW_HIDE);
        KillTimer(kTipTimer);
        m_tipTimer = 0;
        return;
    }
    // m_bStepping drops a tick that arrives while a step is still loading, so loads never nest.
    if (id != kAnimationTimer || !m_bRunning || m_bStepping)
        return;
    const int row = m_combo.GetCurSel();
    if (row < 0)
        return;
    int next = row + 1;
    // With five steps, row 4 leads to 5, which is past the end: with repeat on, play wraps to row
    // 0; otherwise it stops and the first step is loaded.
    if (next >= m_combo.GetCount())
    {
        if (!m_bRepeat)
        {
            Stop(true);
            return;
        }
        next = 0;
    }
    m_bStepping = 1;
    const bool loaded = LoadStep(static_cast<int>(m_combo.GetItemData(next)));
    m_bStepping = 0;
    // A step that cannot be read would be tried again on every tick, each time with its
    // message: the animation ends on the step still shown.
    if (!loaded)
        Stop(false);
}

void CTransientInfoBar::OnHScroll(UINT code, UINT pos, CWnd* control)
{
    // SB_ENDSCROLL lies above SB_BOTTOM and carries no new position, and SB_THUMBPOSITION only
    // repeats what the drag has already reported.
    if (!control || control->GetDlgCtrlID() != kSpeed || code > SB_BOTTOM ||
        code == SB_THUMBPOSITION)
        return;
    // During a drag the position comes with the message; for keys and clicks it is read from the
    // slider.
    m_nSpeed =
        std::clamp(code == SB_THUMBTRACK ? static_cast<int>(pos) : m_slider.GetPos(), 0, kMaxSpeed);
    if (m_bRunning)
    {
        // Restarting the timer applies the new speed at once: going from 5 to 8 shortens the
        // period from 550 to 250 ms.
        KillTimer(kAnimationTimer);
        StartTimer();
    }
}

void CTransientInfoBar::OnAvi()
{
    if (!m_doc)
        return;
    StopAnimation();
    UpdateButtons();
    if (m_misc)
        m_misc->m_avi.timeStepFps = 1000.0 / FilmFrameMilliseconds(m_nSpeed);
    if (m_commandSink)
        m_commandSink(kAviTimeStepsCommand);
}

void CTransientInfoBar::OnHoverControl(int id)
{
    if (m_tipTimer)
        return;
    CPoint cursor;
    // A pointer still resting where the last tip was shown does not bring the tip back after it
    // has timed out; it has to move first.
    if (!GetCursorPos(&cursor) || cursor == m_lastTipCursor)
        return;
    CWnd* control = GetDlgItem(id);
    const CString text = GetTipText(id);
    // A disabled control still has its tip; a hidden one has none.
    if (!control || !control->IsWindowVisible() || text.IsEmpty())
        return;
    m_tip.m_strText = text;
    m_tip.m_ptOrigin = CPoint(cursor.x - kTipOffset, cursor.y + kTipOffset);
    const CRect rect = m_tip.GetTipRect();
    m_tip.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOACTIVATE | SWP_NOZORDER);
    m_tip.ShowWindow(SW_SHOWNA);
    // Remembered only once a tip is really shown, so a hover that found nothing does not block
    // this spot.
    m_lastTipCursor = cursor;
    m_tipTimer = SetTimer(kTipTimer, kTipTime);
}

void CTransientInfoBar::OnMouseMove(UINT, CPoint)
{
    RequestHover(*this);
}

void CTransientInfoBar::OnMouseHover(UINT, CPoint point)
{
    // The hover point is in client coordinates, while GetWindowRect gives screen coordinates.
    ClientToScreen(&point);
    for (const TTip& tip : kTips)
        if (CWnd* control = GetDlgItem(tip.id))
        {
            CRect rect;
            control->GetWindowRect(&rect);
            // Start and Pause take turns being visible, so the hidden one must not answer for the
            // pointer.
            if (control->IsWindowVisible() && rect.PtInRect(point))
            {
                OnHoverControl(tip.id);
                return;
            }
        }
}

void CTransientInfoBar::OnUnitsChanged()
{
    // The list is not refilled here: the update comes back through OnDocumentUpdate, which refills
    // it in the new unit.
    if (m_doc)
        m_doc->NotifyViews(nullptr, kHintUnits);
}

void CTransientInfoBar::OnCancel()
{
    // Hides instead of ending the dialog, so the window lives on and can be shown again.
    // WindowProc then sees the hide and calls Hidden.
    ShowWindow(SW_HIDE);
}

void CTransientInfoBar::Hidden()
{
    StopAnimation();
    UpdateButtons();
    if (!m_placement)
        return;
    CRect rect;
    GetWindowRect(&rect);
    m_placement->SetNormal(rect.left, rect.top, rect.right, rect.bottom);
}

LRESULT CTransientInfoBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    // Catches hiding from any cause, whether Escape or a document with too few steps. The test
    // reads only the parameter, because after WM_NCDESTROY the base call may already have deleted
    // the bar.
    if (message == WM_SHOWWINDOW && !wParam)
        Hidden();
    return result;
}

void CTransientInfoBar::OnDestroy()
{
    if (m_animationTimer)
        KillTimer(kAnimationTimer);
    if (m_tipTimer)
        KillTimer(kTipTimer);
    m_animationTimer = 0;
    m_tipTimer = 0;
    m_bRunning = 0;
    if (m_tip.GetSafeHwnd())
        m_tip.DestroyWindow();
}

void CTransientInfoBar::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Must remain the last statement, since no member may be touched after it.
    if (m_modeless)
        delete this;
}
