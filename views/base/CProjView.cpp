// CProjView: mouse and key routing to the interaction mode's row, the press states and the
// rubber band, auto-scroll, the scroll-bar maths, the pop-up menus and the camera history.
#include "views/base/CProjView.h"

#include "views/base/CLabelWnd.h"
#include "views/base/CViewUndoQueue.h"
#include "views/base/IProjViewHost.h"
#include "views/base/TViewModeRow.h"
#include "views/base/ViewModeRows.h"

#include "views/CViewUndoState.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"
#include "document/IDocumentHost.h"
#include "document/IGridEditing.h"
#include "document/IGridModeSettings.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/window/FrameworkCommandIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Turns window messages into calls on the interaction mode's row, a table of member pointers
// chosen from the view kind, the view mode and the document mode. A press goes through BeginPress,
// ProcessMove and then EndDrag or CancelPress, which share the held, dragging and rubber-band
// flags; a drag must end in the row it began in, so presses are cancelled before the row changes.
// Scroll positions are kept as numbers from -1 to 1 and converted to and from bar units. Derived
// views supply the drawing, the picking and the saving of the camera, while this base decides when
// a camera state enters the history.
struct TKindCaption
{
    unsigned int stringId;
    const char* fallback;
    // The menu item that GetViewKindMenu ticks for this kind. The table is indexed by view kind,
    // so its rows must stay in kind order.
    UINT command;
};

// The caption text and the "View caption" command of each view kind.
constexpr TKindCaption kKinds[] = {
    {689, "XY - Front", 32888},       {692, "XY - Rear", 32893}, {698, "XZ - Top", 32895},
    {688, "XZ - Bottom", 32887},      {690, "ZY - Left", 32889}, {693, "ZY - Right", 32894},
    {691, "3D - Perspective", 32892},
};
// Id of the one-pixel tool that follows the pointer; the caption strip is a second tool, known by
// its window.
constexpr UINT kObjectTool = 1;

// The words are read as signed: with the mouse captured the pointer can be left of or above the
// client area, and a low word of 0xFFFF must give -1 and not 65535.
CPoint PointOf(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                  static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
}

bool ShiftHeld()
{
    // The key's high bit marks it as down, which makes the returned short negative.
    return GetKeyState(VK_SHIFT) < 0;
}

bool ControlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}

// Sets or clears the tick on items with this id at any depth. A popup entry is passed over even
// when its id matches, but its sub-items are searched.
void SetChecks(std::vector<CMenuItemInfo>& items, UINT id, bool checked)
{
    for (CMenuItemInfo& item : items)
    {
        if (item.id == id && !item.popup)
            item.checked = checked;
        SetChecks(item.subItems, id, checked);
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CProjView, CWnd)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SYSKEYDOWN()
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CProjView::CProjView(int viewKind, bool preview)
    : m_nViewKind(viewKind), m_pLabel(std::make_unique<CLabelWnd>(kCaptionSize, !preview)),
      m_pUndoQueue(std::make_unique<CViewUndoQueue>(*this, kUndoCapacity)),
      m_bPreview(preview ? 1 : 0)
{
    // No virtual call yet: the base's row of the mode at start stands until the window exists.
    m_pModeRow = &CProjView::ChooseModeRow();
    // A kind outside the table takes no caption from it.
    if (viewKind >= 0 && viewKind < static_cast<int>(std::size(kKinds)))
    {
        const TKindCaption& kind = kKinds[viewKind];
        m_strCaption = LoadResStringOr(kind.stringId, kind.fallback);
    }
}

CProjView::~CProjView()
{
    // The window goes while this object is still a CProjView, so WM_DESTROY reaches OnDestroy and
    // the listeners are removed before the memory is freed.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CProjView::CreateView(CWnd& parent, UINT id, CSorvikDoc* document)
{
    m_pDocument = document;
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, CRect(),
                &parent, id))
        return FALSE;
    // On failure the view's own window stays until the destructor or the parent destroys it.
    if (!m_pLabel->Create(*this, 1))
        return FALSE;
    m_toolTip.Create(this);
    m_toolTip.SetMaxTipWidth(800);
    m_toolTip.Activate(TRUE);
    m_toolTip.AddTool(m_pLabel.get(),
                      LoadResStringOr(620, "Maximize/Restore Panel (Double Click or W)"));
    // A preview joins neither the document's listeners nor the idle listeners and gets no mode
    // state, so modes and hints of the main window do not reach it.
    if (!m_bPreview && m_pDocument)
    {
        m_pModeState = &m_pDocument->GetViewModeState();
        m_bListening = m_pDocument->AddListener(this);
    }
    if (!m_bPreview)
        m_bIdleListening = TRegistry<IProjViewHost>::Get().AddIdleListener(*this);
    // Chosen again because the mode state is known by now and a derived class's choice can take
    // effect, neither of which held in the constructor.
    m_pModeRow = &ChooseModeRow();
    UpdateScrollBars(true);
    return TRUE;
}

void CProjView::OnDestroy()
{
    // Each registration is undone only if it was made, and the flags are cleared so that a second
    // call does nothing.
    if (m_bListening && m_pDocument)
        m_pDocument->RemoveListener(this);
    m_bListening = false;
    if (m_bIdleListening)
        TRegistry<IProjViewHost>::Get().RemoveIdleListener(*this);
    m_bIdleListening = false;
    // Cleared only when it points to this view; another view that has become active since keeps
    // its place.
    if (m_pModeState && m_pModeState->GetActiveView() == this)
        m_pModeState->SetActiveView(nullptr);
    m_pModeState = nullptr;
}

bool CProjView::IsActiveView() const
{
    // A preview counts as active at all times, which also gives its strip the active colour.
    return m_bPreview || (m_pModeState && m_pModeState->GetActiveView() == this);
}

// ---- Mode rows -----------------------------------------------------------------------------

const TViewModeRow& CProjView::ChooseModeRow() const
{
    // A preview goes by its own mode number. Without a mode state the view acts as in select mode.
    // The document mode matters to the 2-D rows but is not passed for the 3-D one.
    if (m_bPreview)
        return GetPreviewModeRow(m_nPreviewMode);
    const int mode = m_pModeState ? m_pModeState->GetMode() : CViewModeState::kSelect;
    if (m_nViewKind == kPerspectiveKind)
        return Get3DModeRow(mode);
    return Get2DModeRow(mode, m_pDocument ? m_pDocument->GetMode() : 0);
}

void CProjView::SelectModeRow()
{
    // Rows are kept and compared by address, so a row must outlive the view, and asking for the
    // same mode again must give the same object.
    const TViewModeRow* row = &ChooseModeRow();
    if (row == m_pModeRow)
        return;
    m_pModeRow = row;
    // What the new mode marks under the pointer shows without waiting for a move.
    if (m_bPointerInside)
        ModeHover(m_ptLastCursor);
}

void CProjView::SetPreviewMode(int mode)
{
    // Ignored outside a preview, for a mode other than 0 to 2, and for the mode already set.
    if (!m_bPreview || mode < 0 || mode > 2 || mode == m_nPreviewMode)
        return;
    // Must come before the mode number changes, so that the cancelled drag is ended by the row
    // that began it.
    if (m_bDragging || m_bButtonHeld)
        CancelPress();
    m_nPreviewMode = mode;
    SelectModeRow();
    if (m_hWnd)
        UpdateModeCursor();
}

HCURSOR CProjView::GetModeCursor(CPoint point)
{
    // A null result makes UpdateModeCursor show the arrow.
    return (this->*m_pModeRow->cursor)(point);
}

void CProjView::ModeLButtonDown(CPoint point)
{
    (this->*m_pModeRow->lButtonDown)(point);
}

void CProjView::ModeLButtonDblClk(CPoint point)
{
    (this->*m_pModeRow->lButtonDblClk)(point);
}

bool CProjView::ModeBeginDrag(UINT flags, CPoint pressPoint)
{
    // False refuses the press; ProcessMove then gives it up and does not ask again.
    return (this->*m_pModeRow->beginDrag)(flags, pressPoint);
}

void CProjView::ModeDrag(UINT flags, CPoint point)
{
    (this->*m_pModeRow->drag)(flags, point);
}

// commit is 1 when the drag was completed and 0 when it was cancelled, so the mode can keep or
// drop its result.
void CProjView::ModeEndDrag(int commit)
{
    (this->*m_pModeRow->endDrag)(commit);
}

// The point (-1, -1) means that the pointer has left the view.
void CProjView::ModeHover(CPoint point)
{
    (this->*m_pModeRow->hover)(point);
}

void CProjView::ModeKeyDown(UINT key, UINT repeat, UINT flags)
{
    (this->*m_pModeRow->keyDown)(key, repeat, flags);
}

void CProjView::ModeKeyUp(UINT key, UINT repeat, UINT flags)
{
    (this->*m_pModeRow->keyUp)(key, repeat, flags);
}

HCURSOR CProjView::HandCursor(CPoint)
{
    // The cursor depends on whether a button is held; BeginPress sets that flag before it
    // refreshes the cursor, so the change shows on the press itself.
    return LoadResourceCursor(m_bButtonHeld ? 142 : 141);
}

HCURSOR CProjView::MeasureCursor(CPoint)
{
    const bool select = m_pModeState && m_pModeState->GetMode() == CViewModeState::kSelect;
    // Without an active measurement in select mode the result is null and the arrow stays.
    return select && IsDistanceMeasureActive() ? LoadResourceCursor(329) : nullptr;
}

void CProjView::NavigationKey(UINT key, UINT, UINT)
{
    OnNavigationKey(key);
}

void CProjView::ScrollViewByKey(UINT key, UINT, UINT)
{
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN)
        return;
    // Control turns a line step into a page step. The up and down codes serve both axes, since
    // ScrollAction takes the axis separately.
    const bool page = ControlHeld();
    const bool towardStart = key == VK_LEFT || key == VK_UP;
    const UINT code =
        towardStart ? (page ? SB_PAGEUP : SB_LINEUP) : (page ? SB_PAGEDOWN : SB_LINEDOWN);
    ScrollAction(key == VK_LEFT || key == VK_RIGHT ? 0 : 1, code);
    // Asked for on each arrow key message, repeats included, after the scroll position has
    // changed.
    PushViewState();
}

void CProjView::PushViewStateOnCommit(int commit)
{
    // A cancelled drag adds nothing to the history.
    if (commit)
        PushViewState();
}

// ---- Stock operations ----------------------------------------------------------------------

std::vector<CMenuItemInfo> CProjView::GetContextMenu(CPoint)
{
    // An empty list makes ShowContextMenu return without a menu.
    return {};
}

CString CProjView::GetToolTipText(CPoint)
{
    return CString();
}

// The defaults from here to OnRubberBandDone do nothing; a derived view overrides those it
// supports.
void CProjView::OnScrollPosChanged(int, double) {}
void CProjView::AutoScroll(int) {}

bool CProjView::OnMouseWheel(UINT, short, CPoint)
{
    return false;
}

void CProjView::RenderToDC(CDC&, const CRect&, double, double) {}
void CProjView::RestoreViewState(const CViewUndoState&) {}
void CProjView::SaveViewState(CViewUndoState&) {}
void CProjView::OnRubberBandDone() {}

void CProjView::GetScreenAxes(int& hAxis, int& hSign, int& vAxis, int& vSign) const
{
    struct TAxes
    {
        // Axis number (0 X, 1 Y, 2 Z) and direction of the horizontal axis, then of the vertical
        // one; 1 points right or up, -1 left or down.
        int h, hs, v, vs;
    };
    // Front, rear, top, bottom, left, right: the sides as the user looks at them.
    constexpr TAxes kSides[] = {{0, 1, 1, 1},  {0, -1, 1, 1}, {0, 1, 2, -1},
                                {0, 1, 2, 1},  {2, 1, 1, 1},  {2, -1, 1, 1}};
    // A kind outside the six sides is clamped: the 3-D kind 6 reads as 5 and -1 as 0. For kind 2
    // the row 0, 1, 2, -1 means X to the right and Z downwards.
    const TAxes& side = kSides[std::clamp(m_nViewKind, 0, 5)];
    hAxis = side.h;
    hSign = side.hs;
    vAxis = side.v;
    vSign = side.vs;
}

// ---- Message dispatch ----------------------------------------------------------------------

LRESULT CProjView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT flags = static_cast<UINT>(wParam);
    // The mouse, timer and scroll cases end here with a result of their own. The focus and destroy
    // cases break, so that the base class handles them as well.
    switch (message)
    {
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, PointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click starts no press, so the button-up after it finds nothing held and no
        // rubber band.
        m_ptLastCursor = PointOf(lParam);
        ModeLButtonDblClk(m_ptLastCursor);
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(flags, PointOf(lParam));
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(flags, PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        m_ptLastCursor = PointOf(lParam);
        // The menu waits for the button to come up. BeginPress clears the flag, so a left or
        // middle press made in between suppresses the menu.
        m_bRightClickPending = 1;
        return 0;
    case WM_RBUTTONUP:
        if (m_bRightClickPending)
            ShowContextMenu(PointOf(lParam));
        m_bRightClickPending = 0;
        return 0;
    case WM_MOUSEMOVE:
        // The one-pixel tool is moved under the pointer before the move is relayed, so that the
        // tip control finds a tool at this point.
        if (!m_bPreview)
            UpdateObjectTool(PointOf(lParam));
        RelayToolTip(*this, PointOf(lParam));
        OnMouseMove(flags, PointOf(lParam));
        if (!m_bPointerInside)
        {
            // A leave notice is a one-time request. It is made on the first move inside, and
            // WM_MOUSELEAVE clears the flag so that the next entry asks again.
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = m_hWnd;
            TrackMouseEvent(&track);
            m_bPointerInside = true;
        }
        ModeHover(PointOf(lParam));
        return 0;
    case WM_MOUSELEAVE:
        m_bPointerInside = false;
        ModeHover(CPoint(-1, -1));
        return 0;
    case WM_NOTIFY:
    {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (info && info->hdr.code == TTN_NEEDTEXT)
        {
            // For the strip the id is a window handle, marked by TTF_IDISHWND, so a bare
            // comparison with the tool number would not be enough.
            if (info->hdr.idFrom == kObjectTool && !(info->uFlags & TTF_IDISHWND))
            {
                const std::string text = GetToolTipText(m_ptToolTip).str();
                // Text longer than the fixed buffer is cut, with one byte kept for the closing
                // zero.
                const std::size_t length = std::min(text.size(), sizeof(info->szText) - 1);
                std::memcpy(info->szText, text.data(), length);
                info->szText[length] = '\0';
            }
            return 0;
        }
        break;
    }
    case WM_MOUSEWHEEL:
        // The high word is the signed wheel movement; the cast keeps a backward turn negative.
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), PointOf(lParam))
                   ? 1
                   : 0;
    case WM_CANCELMODE:
        CancelPress();
        return 0;
    case WM_CAPTURECHANGED:
    {
        const HWND taker = reinterpret_cast<HWND>(lParam);
        // Releasing the capture ourselves names no new owner and must not cancel anything; another
        // window taking it ends the press, since its button-up would go there.
        if (taker && taker != m_hWnd)
            CancelPress();
        return 0;
    }
    case WM_TIMER:
        if (wParam == kAutoScrollTimer)
            OnTimer();
        return 0;
    case WM_SETCURSOR:
        // The strip and the scroll bars are left to the base class; TRUE stops the class cursor
        // from replacing the mode's cursor.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT)
        {
            UpdateModeCursor();
            return TRUE;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    {
        const UINT code = LOWORD(wParam);
        ScrollAction(message == WM_HSCROLL ? 0 : 1, code);
        // Recorded when scrolling ends, so a long pull of the thumb asks for one history entry and
        // not one per step.
        if (code == SB_ENDSCROLL)
            PushViewState();
        return 0;
    }
    case WM_SETFOCUS:
        OnSetFocus();
        break;
    case WM_KILLFOCUS:
        OnKillFocus();
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Mouse ---------------------------------------------------------------------------------

void CProjView::BeginPress(CPoint point)
{
    // m_ptPress stays at the press for the distance test and for ModeBeginDrag, while m_ptLastDrag
    // follows the pointer.
    m_ptPress = m_ptLastDrag = point;
    m_bRightClickPending = 0;
    m_bButtonHeld = 1;
    m_bDragging = 0;
    // With the capture, moves and the button-up still arrive when the pointer leaves the window.
    SetCapture();
    UpdateModeCursor(point);
}

void CProjView::OnLButtonDown(UINT, CPoint point)
{
    // A drag begun with the other button is committed first, so that two presses do not share one
    // set of flags.
    if (m_bDragging)
        EndDrag(1);
    m_ptLastCursor = point;
    // The band starts with no size. IsRectNull is true only when all four values are 0, so a plain
    // click at (50,50) still counts as a band when the button comes up.
    m_rcRubberBand.SetRect(point.x, point.y, point.x, point.y);
    m_bRubberBandActive = 1;
    // The mode sees the click before the press is set up; whether it becomes a drag is settled
    // later, in ProcessMove.
    ModeLButtonDown(point);
    BeginPress(point);
}

void CProjView::ProcessMove(UINT flags, CPoint point)
{
    // A press is either dragging, held but not yet dragging, or over. A running drag takes each
    // move directly, without the distance test.
    if (m_bDragging)
    {
        UpdateModeCursor(point);
        ModeDrag(flags, point);
        m_ptLastDrag = point;
        return;
    }
    if (!m_bButtonHeld)
        return;
    // A drag needs more than 2 pixels along one axis, so a shaky click stays a click. Pressed at
    // (50,50), a move to (52,48) does nothing and one to (53,50) asks the mode.
    if (std::abs(point.x - m_ptPress.x) <= 2 && std::abs(point.y - m_ptPress.y) <= 2)
        return;
    // The mode starts from the press point and gets the current point straight after, so the
    // pixels spent on the distance test are not lost.
    if (ModeBeginDrag(flags, m_ptPress))
    {
        m_bDragging = 1;
        UpdateModeCursor(point);
        ModeDrag(flags, point);
        m_ptLastDrag = point;
        // Ticks every 100 ms so that the view can scroll while the pointer rests near an edge.
        if (m_bAutoScroll)
            SetTimer(kAutoScrollTimer, 100);
        return;
    }
    // Refused: the same press is not asked again.
    ReleaseOwnCapture();
    // The rubber band stays active, so a press the mode refuses as a drag can still pull a
    // selection rectangle.
    m_bButtonHeld = 0;
}

void CProjView::OnMouseMove(UINT flags, CPoint point)
{
    m_ptLastCursor = point;
    // Runs before the rubber-band test, because this move may be the one that starts a drag and
    // then no band is wanted.
    ProcessMove(flags, point);
    if ((flags & MK_LBUTTON) && !m_bDragging && m_bRubberBandActive)
    {
        CRect client;
        GetClientRect(&client);
        // The corner keeps off the caption strip in the 2-D views.
        const int margin = m_nViewKind >= 0 && m_nViewKind <= 5 ? kCaptionSize : 1;
        // The far corner is held inside the client area while the press corner stays put. In a 3-D
        // view 400 pixels wide, x = -20 gives 1 and x = 450 gives 399.
        m_rcRubberBand.right = std::max(margin, std::min(point.x, client.Width() - 1));
        m_rcRubberBand.bottom = std::max(margin, std::min(point.y, client.Height() - 1));
        Invalidate(FALSE);
    }
}

void CProjView::OnLButtonUp(UINT flags, CPoint point)
{
    // The button may come up at a point no move reported, so the release point is handled as a
    // last move; it can even start the drag that ends below.
    ProcessMove(flags, point);
    // Saved now because EndDrag clears the flag that the selection test needs.
    const bool dragged = m_bDragging != 0;
    if (m_bButtonHeld)
    {
        ReleaseOwnCapture();
        if (m_bDragging)
            EndDrag(1);
    }
    m_bButtonHeld = 0;
    if (!m_rcRubberBand.IsRectNull())
    {
        // A preview reports the band even after a drag. Elsewhere it selects only in document mode
        // 0 and select mode, with no distance measurement running and no drag or cancel in this
        // press.
        if (m_bPreview)
            OnRubberBandDone();
        else if (!dragged && m_pDocument && m_pDocument->GetMode() == 0 && m_pModeState &&
                 m_pModeState->GetMode() == CViewModeState::kSelect &&
                 !IsDistanceMeasureActive() && m_bRubberBandActive)
        {
            OnRubberBandDone();
            ReleaseOwnCapture();
        }
    }
    // Cleared whatever happened, and repainted so that the drawn rectangle disappears.
    m_rcRubberBand.SetRectEmpty();
    m_bRubberBandActive = 0;
    Invalidate(FALSE);
}

void CProjView::OnMButtonDown(UINT, CPoint point)
{
    if (m_bDragging)
        EndDrag(1);
    // The mode changes before the press begins: a view-mode hint that reaches OnUpdate while a
    // button is held cancels the press.
    if (!m_bPreview && m_pModeState && m_pModeState->GetMode() != CViewModeState::kPanRotate)
        m_pModeState->SetTemporaryMode(CViewModeState::kPanRotate);
    m_ptLastCursor = point;
    BeginPress(point);
}

void CProjView::OnMButtonUp(UINT flags, CPoint point)
{
    ProcessMove(flags, point);
    if (m_bButtonHeld)
    {
        ReleaseOwnCapture();
        if (m_bDragging)
            EndDrag(1);
    }
    m_bButtonHeld = 0;
    // Comes after EndDrag, so that the drag is committed by the pan and rotate row. It is called
    // whether or not this press had switched the mode.
    if (!m_bPreview && m_pModeState)
        m_pModeState->RestoreMode();
    UpdateModeCursor();
}

void CProjView::EndDrag(int commit)
{
    // Stopped first, so that no tick moves a drag that is being closed.
    KillTimer(kAutoScrollTimer);
    m_bDragging = 0;
    // A press that dragged selects nothing by rubber band when the button comes up.
    m_bRubberBandActive = 0;
    // Called last, with the flags already cleared, so code that the mode calls back sees no drag
    // in progress.
    ModeEndDrag(commit);
}

void CProjView::CancelPress()
{
    // The state is copied and cleared before anything is called, so a cancel that arrives while
    // the capture is being released finds no drag to end twice.
    const bool dragging = m_bDragging != 0;
    m_bDragging = 0;
    m_bButtonHeld = 0;
    // A cancelled press selects nothing when the button comes up.
    m_bRubberBandActive = 0;
    ReleaseOwnCapture();
    KillTimer(kAutoScrollTimer);
    // A press that never became a drag has no begun operation in the mode and is dropped silently.
    if (dragging)
        ModeEndDrag(0);
}

void CProjView::ReleaseOwnCapture()
{
    // A capture that another window has taken in the meantime is left alone.
    if (GetCapture() == this)
        ReleaseCapture();
}

void CProjView::OnTimer()
{
    // Stops a timer that has outlived its drag.
    if (!m_bDragging)
    {
        KillTimer(kAutoScrollTimer);
        return;
    }
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // Bits for the edges within 10 pixels: 1 left, 2 right, 4 top, 8 bottom. They combine in a
    // corner: (5,3) gives 5. A pointer outside the window counts as well, since the tests have no
    // outer limit.
    int edges = 0;
    if (point.x < client.left + 10)
        edges |= 1;
    if (point.x > client.right - 10)
        edges |= 2;
    if (point.y < client.top + 10)
        edges |= 4;
    if (point.y > client.bottom - 10)
        edges |= 8;
    if (!edges)
        return;
    AutoScroll(edges);
    // The view has moved under a resting pointer, so the drag is brought up to date by hand. The
    // mode receives these fixed flags and not the real button state.
    ProcessMove(MK_CONTROL | MK_MBUTTON, point);
}

void CProjView::UpdateModeCursor()
{
    // For callers without a mouse message: the pointer's present position is asked for.
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    UpdateModeCursor(point);
}

void CProjView::UpdateModeCursor(CPoint point)
{
    m_ptLastCursor = point;
    CRect client;
    GetClientRect(&client);
    // Outside the client area the cursor belongs to whatever lies there, though the point has been
    // remembered by now.
    if (!client.PtInRect(point))
        return;
    HCURSOR cursor = GetModeCursor(point);
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

// ---- Keys ----------------------------------------------------------------------------------

bool CProjView::HandleDocumentKey(UINT key)
{
    // True means that the key is used up, false leaves it to the default handling. OnKeyDown
    // passes it to the mode in either case.
    if (!m_pDocument)
        return false;
    CSorvikDoc& doc = *m_pDocument;
    if (key == VK_RETURN)
    {
        TRegistry<IProjViewHost>::Get().FocusParametersBar();
        return true;
    }
    // In this document mode Tab and Escape act on grid lines. Other keys return false here, so the
    // object navigation below does not run.
    if (doc.GetMode() == 2)
    {
        auto* settings = dynamic_cast<IGridModeSettings*>(doc.GetGridUi());
        if (key == VK_TAB)
        {
            // Tab counts as handled even when there are no settings to step through, so it does
            // not fall through to the default handling.
            if (settings)
                ShiftHeld() ? settings->SelectPreviousGridLine() : settings->SelectNextGridLine();
            return true;
        }
        if (key == VK_ESCAPE)
        {
            if (IGridLineEditor* editor = doc.GetGridLineEditor())
                editor->SelectGridLine(-1, -1);
            return true;
        }
        return false;
    }
    CNodeObj* current = doc.GetCurrentObject();
    switch (key)
    {
    case VK_TAB:
        // Tab steps forward among the siblings, Shift+Tab back.
        doc.GetSelection().SelectSibling(!ShiftHeld());
        return true;
    case VK_ESCAPE:
        doc.SetCurrentObject(nullptr, true, true, true);
        return true;
    case VK_PRIOR:
        // Page Up climbs to the nearest parametric ancestor and passes over the others. It starts
        // at the parent; with none found the selection stays, and the key is still used up.
        for (CNodeObj* node = current ? current->GetParent() : nullptr; node;
             node = node->GetParent())
        {
            if (node->AsParametricObj())
            {
                doc.SetCurrentObject(node, true, true, true);
                break;
            }
        }
        return true;
    case VK_NEXT:
        // The document opens the group as it enters it: a collapsed one stays shut otherwise.
        doc.GetSelection().EnterCurrentGroup();
        return true;
    default:
        return false;
    }
}

void CProjView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_bDragging)
    {
        // During a drag the document keys are off, so the selection cannot change under it. Escape
        // cancels the drag, and the mode is told of the key after that.
        if (key == VK_ESCAPE)
            CancelPress();
        ModeKeyDown(key, repeat, flags);
        return;
    }
    bool handled = false;
    if (!m_bPreview)
    {
        handled = HandleDocumentKey(key);
        if (key == VK_SPACE && m_pModeState)
        {
            handled = true;
            // Space held down repeats. Without this test the first press would set pan and rotate,
            // and the repeat would find that mode set and switch to zoom.
            if (!(flags & KF_REPEAT))
                m_pModeState->SetTemporaryMode(m_pModeState->GetMode() == CViewModeState::kPanRotate
                                                   ? CViewModeState::kZoom
                                                   : CViewModeState::kPanRotate);
        }
    }
    if (!handled)
        Default();
    ModeKeyDown(key, repeat, flags);
}

void CProjView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_SPACE)
    {
        // Ends the temporary mode that the space bar began in OnKeyDown.
        if (!m_bPreview && m_pModeState)
            m_pModeState->RestoreMode();
        UpdateModeCursor();
    }
    else if (key == VK_CONTROL && m_bDragging)
    {
        // The drag goes on in the other kind: a new press where the pointer is.
        EndDrag(1);
        // BeginPress only arms the press: the drag resumes once the pointer has moved more than 2
        // pixels, and ModeBeginDrag then gets the flags without Control.
        CPoint point;
        GetCursorPos(&point);
        ScreenToClient(&point);
        BeginPress(point);
    }
    ModeKeyUp(key, repeat, flags);
}

void CProjView::OnSysKeyDown(UINT key, UINT, UINT)
{
    // Only Shift+F10 opens the menu; other system keys go on to the default handling, so the
    // window menus keep working.
    if (key != VK_F10 || !ShiftHeld())
    {
        Default();
        return;
    }
    if (!m_bDragging)
    {
        CRect strip;
        m_pLabel->GetClientRect(&strip);
        // Placed at twice the strip's size from the corner, clear of the strip: a strip of 20 by
        // 20 gives (40,40).
        ShowContextMenu(CPoint(2 * strip.Width(), 2 * strip.Height()));
    }
}

bool CProjView::OnNavigationKey(UINT key)
{
    switch (key)
    {
    case VK_CLEAR:
        if (m_bPreview || !m_pDocument)
            return false;
        // Sent through the document and so to its listeners, not to this view alone. A preview or
        // a view without a document leaves the key unused.
        m_pDocument->NotifyUpdate(nullptr, kHintResetViews, nullptr);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        ScrollViewByKey(key, 1, 0);
        return true;
    default:
        return false;
    }
}

void CProjView::OnSetFocus()
{
    if (!m_bPreview && m_pModeState)
    {
        // The document is made current before its active view is set. The strip is repainted
        // afterwards, as its colour depends on both activity and focus.
        TRegistry<IProjViewHost>::Get().SetCurrentDocument(m_pDocument);
        m_pModeState->SetActiveView(this);
    }
    m_pLabel->Invalidate(FALSE);
}

void CProjView::OnKillFocus()
{
    // The view stays the active one without the focus, so its strip changes from the focused to
    // the active colour.
    m_pLabel->Invalidate(FALSE);
}

// ---- Hints ---------------------------------------------------------------------------------

void CProjView::OnUpdate(const void*, std::uint64_t hint, CObject*)
{
    // The show-scroll-bars preference is one of the view options.
    if ((hint & kHintViewOptions) && m_hWnd)
        UpdateScrollBarsAndFrame();
    // A changed mode or document mode ends the drag of the old one, in the old mode's row.
    if ((hint & (kHintViewMode | kHintModeChanged)) && (m_bDragging || m_bButtonHeld))
        CancelPress();
    // Comes after the cancel above: once the row has changed, ModeEndDrag would call the new mode
    // for a drag it never began.
    if (hint & (kHintViewMode | kHintProjectLoaded | kHintModeChanged))
        SelectModeRow();
    if ((hint & (kHintViewMode | kHintModeChanged)) && m_hWnd)
        UpdateModeCursor();
}

// ---- Tool tips ----------------------------------------------------------------------------

void CProjView::UpdateObjectTool(CPoint point)
{
    CRect tool;
    if (m_toolTip.GetToolRect(kObjectTool, tool))
    {
        // Replacing the tool at an unchanged position would restart the tip, so it is left as it
        // is.
        if (tool.TopLeft() == point)
            return;
        m_toolTip.DelTool(kObjectTool);
    }
    // In other modes the old tool has been removed and no new one is added, so no object tip
    // appears.
    if (m_pModeState && m_pModeState->GetMode() == CViewModeState::kSelect)
    {
        // Kept for WM_NOTIFY, which asks for the text later and brings no position with it.
        m_ptToolTip = point;
        m_toolTip.AddTool(kObjectTool, CRect(point.x, point.y, point.x + 1, point.y + 1));
    }
}

void CProjView::RelayToolTip(CWnd& window, CPoint point)
{
    // The caption strip calls this too, naming itself, so both windows share one tip control.
    m_toolTip.RelayMouseMove(window, point);
}

CString CProjView::GetToolTipObjectText(CNodeObj* node) const
{
    if (m_bPreview || !node || !m_pDocument || !m_pDocument->GetShownRoot())
        return CString();
    const CNodeObj* root = m_pDocument->GetShownRoot();
    // The tip names the object that can be selected at this place, which may be an ancestor of the
    // node hit.
    node = m_pDocument->GetSelectableAncestor(node);
    if (!node)
        return CString();
    const CString name = node == root ? node->GetName() : GetNodePath(node, root, true);
    const CString type = LoadResString(static_cast<unsigned int>(node->GetKindNameId()));
    // A replacement text must keep two %s in this order, the name and then the type.
    const CString format = LoadResStringOr(1099, "Object: %s\nType: %s");
    CString text;
    text.Format(format.GetString(), name.GetString(), type.GetString());
    return text;
}

// ---- Printing -----------------------------------------------------------------------------

void CProjView::OnFilePrint()
{
    TRegistry<IDocumentHost>::Get().CountCommandUse(ID_FILE_PRINT);
    // Printing and preview share PrintPage and differ in the flag before the owner window: false
    // prints, true previews.
    TRegistry<IWindowHost>::Get().PrintPage(
        m_strCaption, [this](CDC& dc, const TPrintPage& page) { PrintPage(dc, page); }, false,
        GetPeer());
}

void CProjView::OnFilePrintPreview()
{
    TRegistry<IDocumentHost>::Get().CountCommandUse(ID_FILE_PRINT_PREVIEW);
    TRegistry<IWindowHost>::Get().PrintPage(
        m_strCaption, [this](CDC& dc, const TPrintPage& page) { PrintPage(dc, page); }, true,
        GetPeer());
}

void CProjView::PrintPage(CDC& dc, const TPrintPage& page)
{
    // The resolutions are divisors below, so zero or negative values are turned away here.
    if (m_bPreview || page.dpiX <= 0 || page.dpiY <= 0)
        return;
    const double mmX = 25.4 / page.dpiX;
    const double mmY = 25.4 / page.dpiY;
    CRect area(0, 0, page.width, page.height);
    // A 10 mm margin, in the printer's pixels whatever its resolution.
    const int marginX = static_cast<int>(std::lround(10 / mmX));
    // At 600 dpi a pixel is about 0.0423 mm, so the 10 mm margin is 236 pixels.
    const int marginY = static_cast<int>(std::lround(10 / mmY));
    area.DeflateRect(marginX, marginY);
    // A title of 4 mm, 94 pixels at 600 dpi; the drawing starts two such heights below the margin.
    const int titleHeight = static_cast<int>(4 / mmY);
    CFont font;
    font.CreateFont(-titleHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, "times new roman");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    CString title;
    title.Format("[%s] %s", m_strCaption.GetString(),
                 m_pDocument ? m_pDocument->GetTitle().GetString() : "");
    dc.TextOut(area.left, area.top, title);
    // The font is taken out of the context before its object is destroyed.
    dc.SelectObject(oldFont);
    area.top += 2 * titleHeight;
    // On a page too small for the margins and title, the title is all that is drawn.
    if (area.IsRectEmpty())
        return;
    // The views draw in 0.1 mm from the area's top-left, square on its shorter side: the
    // context counts in those units, so a view that takes the rectangle as it stands stays
    // on the page whatever the printer's resolution.
    const int extentX = static_cast<int>(area.Width() * mmX * 10);
    const int extentY = static_cast<int>(area.Height() * mmY * 10);
    // An extent of zero cannot be mapped, so such an area is not drawn.
    if (extentX <= 0 || extentY <= 0)
        return;
    const int side = std::min(extentX, extentY);
    const int savedDC = dc.SaveDC();
    // Set before the extents, which the context takes into account only in a mode with free
    // scaling. The saved state brings the page's own mapping back afterwards.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(area.left, area.top);
    dc.SetViewportExt(area.Width(), area.Height());
    dc.SetWindowOrg(0, 0);
    // At 600 dpi an area 4488 pixels wide counts 1899 units, about 2.4 pixels to each 0.1 mm.
    dc.SetWindowExt(extentX, extentY);
    RenderToDC(dc, CRect(0, 0, side, side), mmX, mmY);
    dc.RestoreDC(savedDC);
}

// ---- Menus ---------------------------------------------------------------------------------

void CProjView::ShowContextMenu(CPoint clientPoint)
{
    std::vector<CMenuItemInfo> items = GetContextMenu(clientPoint);
    if (items.empty())
        return;
    IProjViewHost& host = TRegistry<IProjViewHost>::Get();
    // The host brings the items' states up to date before they are shown.
    host.UpdateCommandItems(items);
    // The view picks its menu by client coordinates, but the pop-up is placed in screen
    // coordinates, so both points are needed.
    CPoint screen = clientPoint;
    ClientToScreen(&screen);
    CWnd* frame = host.GetFocusFrameWnd();
    const UINT chosen = TRegistry<IWindowHost>::Get().TrackPopupMenu(
        items, screen, frame ? frame->GetPeer() : GetPeer());
    // The view first, then the main menu's road (OnCommand).
    if (chosen)
        SendMessage(WM_COMMAND, chosen, 0);
}

BOOL CProjView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The view's own handlers come first, so the host gets only what they decline.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // A menu command (no control sent it) that the view has no handler for: the pop-up's
    // commands and the double click's Properties act on the document as the main menu's do.
    const int code = HIWORD(wParam);
    // A high word of 0 is a menu choice and 1 an accelerator; a non-zero lParam means that a
    // control sent the command. A preview does not route commands to the application.
    if (lParam != 0 || (code != 0 && code != 1) || m_bPreview)
        return FALSE;
    return TRegistry<IProjViewHost>::Get().RouteCommand(LOWORD(wParam)) ? TRUE : FALSE;
}

std::vector<CMenuItemInfo> CProjView::GetViewKindMenu() const
{
    if (m_bPreview)
        return {};
    const IProjViewHost& host = TRegistry<IProjViewHost>::Get();
    std::vector<CMenuItemInfo> items = host.GetShortcutPopup(2);
    // Ticks are set and cleared for all the listed commands, so one left in the host's menu does
    // not survive.
    SetChecks(items, ID_VIEW_MAXIMIZE, host.IsPanelMaximized(*this));
    for (int kind = 0; kind < static_cast<int>(std::size(kKinds)); ++kind)
        SetChecks(items, kKinds[kind].command, kind == m_nViewKind);
    return items;
}

// ---- Scrolling -----------------------------------------------------------------------------

void CProjView::UpdateScrollBars(bool redraw)
{
    if (!m_hWnd)
        return;
    SCROLLINFO x;
    SCROLLINFO y;
    x.fMask = y.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // With the bars switched off, x and y keep their default values and lack SIF_DISABLENOSCROLL,
    // so a bar with nothing to scroll is hidden and not greyed.
    if (TRegistry<IProjViewHost>::Get().IsShowScrollBars())
    {
        x = GetBarInfo(0);
        y = GetBarInfo(1);
        // Replaces the full mask from GetBarInfo: the tracking position is only read, and the last
        // flag keeps a bar visible when there is nothing to scroll.
        x.fMask = y.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    }
    SetScrollInfo(SB_HORZ, x, redraw);
    SetScrollInfo(SB_VERT, y, redraw);
}

SCROLLINFO CProjView::GetBarInfo(int axis) const
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = kScrollRange;
    const double page = axis == 0 ? m_pageX : m_pageY;
    // A page of 0.5 gives 2500000 units; a page of 0 still gives 1, so the thumb has a size.
    info.nPage = static_cast<UINT>(std::max(1.0, std::floor(page * 5000000 + 0.5)));
    const double span = kScrollRange - static_cast<double>(info.nPage);
    // The position runs over what the page leaves free: a scroll of -1 is the start, 0 the middle,
    // 1 the end. Vertically it is reversed, as the bar counts downwards and the scroll value
    // upwards.
    info.nPos = static_cast<int>(axis == 0 ? std::floor(span * 0.5 * (m_scrollX + 1) + 0.5)
                                           : std::floor((1 - m_scrollY) * span * 0.5 + 0.5));
    info.nTrackPos = info.nPos;
    return info;
}

void CProjView::ScrollAction(int axis, UINT code)
{
    // The bar's own values while it shows them; with the bars hidden the values they would
    // show, so the keys still scroll by a line or a page and not to an edge.
    SCROLLINFO info = GetBarInfo(axis);
    // The real bar is read because only it knows where the thumb is during a pull.
    if (TRegistry<IProjViewHost>::Get().IsShowScrollBars())
        GetScrollInfo(axis == 0 ? SB_HORZ : SB_VERT, &info, SIF_ALL);
    // A page step is half a page and a line step a twentieth of that, at least 1. A page of
    // 2500000 gives 1250000 and 62500.
    const int half = std::max(1, static_cast<int>(info.nPage / 2));
    const int line = std::max(1, half / 20);
    int position = info.nPos;
    switch (code)
    {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= half;
        break;
    case SB_PAGEDOWN:
        position += half;
        break;
    case SB_THUMBTRACK:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    // Other codes, such as the end of scrolling, keep the position.
    default:
        break;
    }
    const auto divisor = static_cast<unsigned int>(info.nMax - info.nMin -
                                                   static_cast<int>(info.nPage) - 1);
    double value = 2.0 * (position - info.nMin) / divisor - 1;
    // A step past an end, or SB_BOTTOM, which ignores the page size, lands beyond the range and is
    // brought back to the limit.
    value = std::clamp(value, -1.0, 1.0);
    if (axis == 1)
        value = -value;
    (axis == 0 ? m_scrollX : m_scrollY) = value;
    // The stored value and the bars are in step before the derived view is told.
    UpdateScrollBars(true);
    OnScrollPosChanged(axis, value);
}

void CProjView::UpdateScrollBarsAndFrame()
{
    // The back end lays the client area out again when a bar comes or goes.
    UpdateScrollBars(false);
}

void CProjView::ResetScroll(bool notify)
{
    // The position is set without a redraw, and the page size that follows draws both changes at
    // once. The result is a centred view with a full page.
    SetScrollPosition(0, 0, false);
    SetPageSize(1, 1, true);
    if (notify)
    {
        OnScrollPosChanged(0, m_scrollX);
        OnScrollPosChanged(1, m_scrollY);
    }
}

void CProjView::SetPageSize(double x, double y, bool redraw)
{
    // GetBarInfo counts on these limits to keep the thumb inside the bar. The derived view is not
    // told of a new page size.
    m_pageX = std::clamp(x, 0.0, 1.0);
    m_pageY = std::clamp(y, 0.0, 1.0);
    UpdateScrollBars(redraw);
}

void CProjView::SetScrollPosition(double x, double y, bool redraw)
{
    // Unlike ScrollAction this does not call OnScrollPosChanged, so a derived view can set the
    // bars from its own camera without being called back.
    m_scrollX = std::clamp(x, -1.0, 1.0);
    m_scrollY = std::clamp(y, -1.0, 1.0);
    UpdateScrollBars(redraw);
}

// ---- View undo -----------------------------------------------------------------------------

void CProjView::PushViewState()
{
    // The constructor makes the queue, so this call and the undo and redo calls below work without
    // a null test, in a preview too.
    m_pUndoQueue->Push();
}

void CProjView::UndoViewChange()
{
    m_pUndoQueue->Undo();
}

void CProjView::RedoViewChange()
{
    m_pUndoQueue->Redo();
}

bool CProjView::CanUndoView() const
{
    return m_pUndoQueue->CanUndo();
}

bool CProjView::CanRedoView() const
{
    return m_pUndoQueue->CanRedo();
}
