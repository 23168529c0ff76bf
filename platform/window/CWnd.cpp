// CWnd: state forwarding to the peer, message dispatch, destruction and the dialog-item
// helpers.
#include "platform/window/CWnd.h"

#include "platform/window/DesktopWindow.h"

#include "platform/CUserException.h"
#include "platform/NumberText.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/MouseTracking.h"

#include <map>
#include <optional>
#include <utility>

namespace
{
/// The windows that wait for a hover, and how long the pointer must rest on each.
std::map<HWND, UINT>& PendingHovers()
{
    // Keyed by handle, not by object, so an entry can outlive its window without pointing at
    // anything. An entry exists from TrackMouseEvent until the hover is delivered, is cancelled,
    // or the pointer leaves.
    static std::map<HWND, UINT> pending;
    return pending;
}

// Ends a wait in two parts: the entry goes first, then the timer if the handle still has a peer. A
// window without an entry is left alone, so callers need not check beforehand.
void CancelHover(HWND window)
{
    auto& pending = PendingHovers();
    const auto it = pending.find(window);
    if (it == pending.end())
        return;
    pending.erase(it);
    if (CWndPeer* peer = CWndPeer::FromHandle(window))
        (void)TRegistry<IWindowHost>::Get().KillTimer(*peer, kMouseHoverTimerId);
}

/// The pointer moved over the window: a hover it waits for starts its wait again.
void RestartHover(HWND window)
{
    // SendMessage comes here on each WM_MOUSEMOVE. A window that asked for no hover has no entry,
    // so the peer stays null and no timer is started.
    const auto& pending = PendingHovers();
    const auto it = pending.find(window);
    CWndPeer* peer = it == pending.end() ? nullptr : CWndPeer::FromHandle(window);
    if (peer)
        TRegistry<IWindowHost>::Get().SetTimer(*peer, kMouseHoverTimerId, it->second);
}

/// The wait is over: the window is told once, where the pointer is now.
void DeliverHover(CWnd& wnd)
{
    const HWND window = wnd.GetSafeHwnd();
    if (!PendingHovers().count(window))
        return;
    // The request is dropped before the message goes out. That makes the hover a one-time event,
    // and lets the WM_MOUSEHOVER handler call TrackMouseEvent again without its new entry being
    // erased here.
    CancelHover(window);
    CPoint point;
    (void)GetCursorPos(&point);
    // GetCursorPos gives a screen position, while WM_MOUSEHOVER carries a client position packed
    // as x in the low word and y in the high word.
    wnd.ScreenToClient(&point);
    const UINT flags = TRegistry<IWindowHost>::Get().GetMouseKeyFlags();
    wnd.SendMessage(WM_MOUSEHOVER, flags,
                    MAKELPARAM(static_cast<UINT>(point.x), static_cast<UINT>(point.y)));
}
} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;

// An object that owns its peer destroys the window with it. Otherwise the peer belongs to someone
// else and lives on, so it must only forget this object; a link to another object is left as it
// is.
CWnd::~CWnd()
{
    if (m_pOwnedPeer)
    {
        // The call is qualified because a derived class's part is already gone here: its
        // DestroyWindow override cannot run from this destructor.
        CWnd::DestroyWindow();
        return;
    }
    if (CWndPeer* peer = GetPeer(); peer && peer->GetSubclass() == this)
        peer->SetSubclass(nullptr);
}

// Goes through GetWnd, which also yields the plain object of a control that nobody subclassed.
// Code that wants only the program's own objects asks the peer for GetSubclass instead.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    CWndPeer* peer = CWndPeer::FromHandle(hWnd);
    return peer ? peer->GetWnd() : nullptr;
}

// The peer must not be null, as it is used at once. From here on this object owns the window,
// which makes UnsubclassWindow refuse and DestroyWindow delete the peer itself.
void CWnd::AttachOwnedPeer(std::unique_ptr<CWndPeer> peer)
{
    m_pOwnedPeer = std::move(peer);
    m_pOwnedPeer->SetSubclass(this);
    m_hWnd = m_pOwnedPeer->GetHandle();
}

// Needs a parent that has a window, and an object that has none yet; otherwise it returns FALSE
// and changes nothing. The subclass link is set before text, place and visibility, so messages
// caused by those steps can already reach this object.
BOOL CWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                  const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    (void)lpszClassName;
    CWndPeer* parent = pParentWnd ? pParentWnd->GetPeer() : nullptr;
    if (!parent || m_hWnd)
        return FALSE;
    // WS_VISIBLE is held back from the host and applied as the last step, once the window has its
    // text and its place.
    CWndPeer* peer = TRegistry<IWindowHost>::Get().CreateChildWindow(
        *parent, static_cast<int>(nID), dwStyle & ~WS_VISIBLE);
    if (!peer)
        return FALSE;
    peer->SetSubclass(this);
    m_hWnd = peer->GetHandle();
    if (lpszWindowName)
        peer->SetText(lpszWindowName);
    // Placed before it is shown, so its first WM_SIZE comes with its size.
    peer->SetRect(rect);
    if (dwStyle & WS_VISIBLE)
        peer->Show(true);
    return TRUE;
}

BOOL CWnd::CreateControl(EWndKind kind, const CString& text, DWORD dwStyle, const CRect& rect,
                         CWnd* pParentWnd, int nID)
{
    CWndPeer* parent = pParentWnd ? pParentWnd->GetPeer() : nullptr;
    if (!parent || m_hWnd)
        return FALSE;
    CWndPeer* peer = TRegistry<IWindowHost>::Get().CreateControl(*parent, kind, nID,
                                                                 dwStyle & ~WS_VISIBLE, rect, text);
    if (!peer)
        return FALSE;
    peer->SetSubclass(this);
    m_hWnd = peer->GetHandle();
    // Runs once the handle and the link are set but before the control is shown, so an override
    // can use the window and finish its set-up unseen.
    PreSubclassWindow();
    if (dwStyle & WS_VISIBLE)
        peer->Show(true);
    return TRUE;
}

// Ties this object to a window that already exists. It refuses a handle without a peer, an object
// that already has a window, and a peer held by another object, because a peer has room for one
// subclass link.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    CWndPeer* peer = CWndPeer::FromHandle(hWnd);
    if (!peer || m_hWnd || (peer->GetSubclass() && peer->GetSubclass() != this))
        return FALSE;
    peer->SetSubclass(this);
    m_hWnd = hWnd;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent || !pParent->GetPeer())
        return FALSE;
    CWndPeer* child = pParent->GetPeer()->FindChild(static_cast<int>(nID));
    return child ? SubclassWindow(child->GetHandle()) : FALSE;
}

// Parts object and window without destroying either, and returns the handle. An owned peer is
// refused: its lifetime is bound to this object, so the two cannot be separated.
HWND CWnd::UnsubclassWindow()
{
    CWndPeer* peer = GetPeer();
    if (!peer || m_pOwnedPeer)
        return nullptr;
    if (peer->GetSubclass() == this)
        peer->SetSubclass(nullptr);
    HWND old = m_hWnd;
    m_hWnd = nullptr;
    return old;
}

// Tells the windows below a peer that they are going, deepest first: for a panel holding a button,
// the button hears WM_DESTROY before the panel does. The peer passed in gets no message here,
// since DestroyWindow has already sent its own.
void CWnd::DestroyChildren(CWndPeer& peer)
{
    // The loop runs over a copy, because the handlers and the dialogs' DestroyWindow called below
    // may change the peer's own list.
    const std::vector<CWndPeer*> children = peer.GetChildren();
    for (CWndPeer* child : children)
    {
        if (!IsWindow(child->GetHandle()))
            continue;
        if (child->GetKind() == EWndKind::Dialog)
        {
            // A dialog is taken down by its own DestroyWindow, which sends its messages and
            // handles its children, so the steps below must not run for it a second time.
            if (CWnd* owner = child->GetSubclass())
                owner->DestroyWindow();
            continue;
        }
        DestroyChildren(*child);
        // Timers stop before WM_DESTROY, so none is left to fire into a window being torn down.
        TRegistry<IWindowHost>::Get().KillTimers(*child);
        child->SendToWnd(WM_DESTROY);
        if (CWnd* sub = child->GetSubclass())
        {
            // Both directions of the link are cut before PostNcDestroy. That call comes last
            // because an override may delete the object, so nothing may touch it afterwards.
            child->SetSubclass(nullptr);
            sub->m_hWnd = nullptr;
            sub->PostNcDestroy();
        }
    }
}

BOOL CWnd::DestroyWindow()
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    // The handle is kept in a local because the WM_DESTROY handler may itself destroy this window.
    // In that case the peer pointer is stale and the work is already done, so the call ends with
    // TRUE without touching a member.
    const HWND self = m_hWnd;
    SendMessage(WM_DESTROY);
    if (!IsWindow(self))
        return TRUE;
    // The children are told while the peer still exists, after this window's own WM_DESTROY and
    // before the native window goes.
    DestroyChildren(*peer);
    TRegistry<IWindowHost>::Get().KillTimers(*peer);
    // A control's own window object (GetDlgItem's) goes with its peer: it is kept until
    // this call is done with it.
    const std::unique_ptr<CWnd> keepSelf = peer->ReleaseDefaultWnd(this);
    // The native window goes before its peer object. After that the peer is deleted by whoever
    // owns it: this object through m_pOwnedPeer, or else the parent peer.
    peer->DestroyNative();
    if (m_pOwnedPeer)
        m_pOwnedPeer.reset();
    else if (peer->GetParent())
        peer->GetParent()->DestroyOwnedChild(peer);
    // From here GetPeer must find nothing, so that PostNcDestroy sees an object without a window.
    // No member is used after PostNcDestroy, as an override may delete the object.
    m_hWnd = nullptr;
    PostNcDestroy();
    return TRUE;
}

// ---- Family --------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return nullptr;
    CWndPeer* parent = peer->GetParent();
    // Group boxes are passed over, so a button inside a box inside a dialog reports the dialog as
    // its parent, and that is where its messages are expected.
    while (parent && parent->GetKind() == EWndKind::GroupBox)
        parent = parent->GetParent();
    return parent ? parent->GetWnd() : nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    CWndPeer* peer = GetPeer();
    CWndPeer* parent = pWndNewParent ? pWndNewParent->GetPeer() : nullptr;
    // Read before the move, since afterwards GetParent would name the new parent. A null result is
    // therefore ambiguous: the move failed, or there was no parent before.
    CWnd* old = GetParent();
    return peer && peer->SetParentPeer(parent) ? old : nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    CWndPeer* peer = GetPeer();
    CWndPeer* child = peer ? peer->FindChild(nID) : nullptr;
    return child ? child->GetWnd() : nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetId() : 0;
}

// Climbs from the given window to the top, so a descendant at any depth counts. The climb starts
// at its parent, which means a window is not its own child. Unlike in GetParent, group boxes count
// as parents here.
BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    CWndPeer* peer = pWnd ? pWnd->GetPeer() : nullptr;
    CWndPeer* self = GetPeer();
    if (!peer || !self)
        return FALSE;
    for (CWndPeer* p = peer->GetParent(); p; p = p->GetParent())
    {
        if (p == self)
            return TRUE;
    }
    return FALSE;
}

// Returns handles rather than peers, so a caller can look each one up again after work that may
// have destroyed some of them.
std::vector<HWND> CWnd::GetControls() const
{
    std::vector<HWND> handles;
    if (CWndPeer* peer = GetPeer())
    {
        std::vector<CWndPeer*> controls;
        peer->CollectControls(controls);
        for (CWndPeer* c : controls)
            handles.push_back(c->GetHandle());
    }
    return handles;
}

// ---- Text and state ----------------------------------------------------------------------

void CWnd::SetWindowText(const CString& text)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return;
    peer->SetText(text);
    // An edit tells its parent of every change, also of one made by the program.
    if (peer->GetKind() == EWndKind::Edit)
        peer->NotifyCommand(EN_CHANGE);
}

void CWnd::GetWindowText(CString& text) const
{
    CWndPeer* peer = GetPeer();
    text = peer ? peer->GetText() : CString();
}

CString CWnd::GetWindowText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

int CWnd::GetWindowTextLength() const
{
    return GetWindowText().GetLength();
}

void CWnd::SetDlgItemText(int nID, const CString& text)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(text);
}

// A missing item empties the text and returns 0, which looks the same as an item whose text is
// empty.
int CWnd::GetDlgItemText(int nID, CString& text) const
{
    CWnd* item = GetDlgItem(nID);
    text = item ? item->GetWindowText() : CString();
    return text.GetLength();
}

CString CWnd::GetDlgItemText(int nID) const
{
    CString text;
    GetDlgItemText(nID, text);
    return text;
}

// The same bits print differently by bSigned: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
// when not.
void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned)
{
    SetDlgItemText(nID, bSigned ? FormatString("%d", static_cast<int>(value))
                                : FormatString("%u", value));
}

// Returns 0 both for a failure and for a field that holds 0; only pTrans tells them apart. It is
// set to FALSE first and to TRUE just before the successful return. A signed -1 comes back as
// 4294967295 and must be cast to int by the caller.
UINT CWnd::GetDlgItemInt(int nID, BOOL* pTrans, BOOL bSigned) const
{
    if (pTrans)
        *pTrans = FALSE;
    CWnd* item = GetDlgItem(nID);
    if (!item)
        return 0;
    CString text = item->GetWindowText();
    text.Trim();
    // An explicit plus sign is not taken as part of the number.
    if (text.Left(1) == "+")
        return 0;
    std::optional<UINT> value;
    if (!bSigned)
        value = ParseUnsigned(text);
    else if (const std::optional<int> signedValue = ParseInt(text))
        value = static_cast<UINT>(*signedValue);
    if (!value)
        return 0;
    if (pTrans)
        *pTrans = TRUE;
    return *value;
}

void CWnd::CheckDlgButton(int nID, UINT nCheck)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SendMessage(BM_SETCHECK, nCheck, 0);
}

// A missing item reads as 0, the same as an unchecked button.
UINT CWnd::IsDlgButtonChecked(int nID) const
{
    CWnd* item = GetDlgItem(nID);
    return item ? static_cast<UINT>(item->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included. With ids 10 to 12 and nCheck 11, button 10 is cleared, 11
// set and 12 cleared. An nCheck outside the range clears the whole group.
void CWnd::CheckRadioButton(int nFirst, int nLast, int nCheck)
{
    for (int id = nFirst; id <= nLast; ++id)
        CheckDlgButton(id, id == nCheck ? BST_CHECKED : BST_UNCHECKED);
}

// Returns the lowest id with a nonzero state. 0 means that none is checked, so 0 cannot serve as
// the id of a button in the group.
int CWnd::GetCheckedRadioButton(int nFirst, int nLast) const
{
    for (int id = nFirst; id <= nLast; ++id)
    {
        if (IsDlgButtonChecked(id))
            return id;
    }
    return 0;
}

// The result describes the state before the call, inverted: TRUE if the window was disabled.
// WM_ENABLE is sent only on a real change, after the peer has switched, so a handler that asks
// IsWindowEnabled gets the new state.
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    const bool wasEnabled = peer->IsEnabled();
    if (wasEnabled != (bEnable != FALSE))
    {
        peer->Enable(bEnable != FALSE);
        SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    }
    return wasEnabled ? FALSE : TRUE;
}

BOOL CWnd::IsWindowEnabled() const
{
    CWndPeer* peer = GetPeer();
    return peer && peer->IsEnabled() ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    const bool wasVisible = peer->IsVisible();
    // Any command other than SW_HIDE counts as showing. The comparison uses the window's own flag,
    // not that of its parents, so a child can be shown or hidden while its parent is hidden.
    const bool show = nCmdShow != SW_HIDE;
    if (wasVisible != show)
    {
        peer->Show(show);
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    }
    return wasVisible ? TRUE : FALSE;
}

// A window counts as visible only if each of its ancestors is too: a control on a hidden page
// gives FALSE although its own flag is set. The last line gives FALSE for an object without a
// window, for which the loop does not run.
BOOL CWnd::IsWindowVisible() const
{
    for (CWndPeer* peer = GetPeer(); peer; peer = peer->GetParent())
    {
        if (!peer->IsVisible())
            return FALSE;
    }
    return GetPeer() ? TRUE : FALSE;
}

CWnd* CWnd::SetActiveWindow()
{
    // Taken before ShowWindow, because showing a window may move the focus and the caller wants
    // the window that had it before the call.
    CWnd* previous = GetFocus();
    if (!GetPeer())
        return previous;
    ShowWindow(SW_SHOW);
    (void)SetFocus();
    return previous;
}

CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    if (CWndPeer* peer = GetPeer())
        peer->SetFocus();
    return previous;
}

CWnd* CWnd::GetFocus()
{
    CWndPeer* peer = TRegistry<IWindowHost>::Get().GetFocus();
    return peer ? peer->GetWnd() : nullptr;
}

void CWnd::GotoDlgCtrl(CWnd* pCtrl)
{
    if (!pCtrl)
        return;
    pCtrl->SetFocus();
    // An edit also gets all its text selected (0 to -1), so typing replaces the entry, for example
    // one that failed validation.
    if (CWndPeer* peer = pCtrl->GetPeer(); peer && peer->GetKind() == EWndKind::Edit)
        peer->SetSel(0, -1);
}

DWORD CWnd::GetStyle() const
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    // The two state bits come from the peer's live state and not from its stored style, which can
    // be out of step: Create and CreateControl strip WS_VISIBLE before the host sees the style.
    DWORD style = peer->GetStyle() & ~(WS_VISIBLE | WS_DISABLED);
    if (peer->IsVisible())
        style |= WS_VISIBLE;
    if (!peer->IsEnabled())
        style |= WS_DISABLED;
    return style;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    (void)nFlags;
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    const DWORD old = peer->GetStyle();
    // Removal comes first, so a bit named in both masks ends up set. With old 0x5, remove 0x4 and
    // add 0x2, the result is 0x3. FALSE means nothing changed, or there is no window.
    const DWORD style = (old & ~dwRemove) | dwAdd;
    if (style == old)
        return FALSE;
    peer->SetStyle(style);
    return TRUE;
}

// ---- Geometry ------------------------------------------------------------------------------

void CWnd::GetWindowRect(CRect* rect) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !rect)
        return;
    *rect = peer->GetRect();
    // A pop-up window's place is a place on the screen already.
    if (CWndPeer* parent = (peer->GetStyle() & WS_POPUP) ? nullptr : peer->GetParent())
    {
        // The climb past group boxes matches GetParent: a control's place is taken as relative to
        // the window around the box, not to the box.
        while (parent->GetKind() == EWndKind::GroupBox && parent->GetParent())
            parent = parent->GetParent();
        // Moves the parent-relative place onto the screen. A control at (10, 20)-(60, 40) in a
        // parent whose client area starts at (100, 200) gives (110, 220)-(160, 240).
        const CPoint origin = parent->ClientToScreen(CPoint());
        rect->OffsetRect(origin.x, origin.y);
    }
}

void CWnd::GetClientRect(CRect* rect) const
{
    CWndPeer* peer = GetPeer();
    if (peer && rect)
        *rect = CRect(CPoint(), peer->GetClientSize());
}

void CWnd::ClientToScreen(CPoint* point) const
{
    if (CWndPeer* peer = GetPeer(); peer && point)
        *point = peer->ClientToScreen(*point);
}

void CWnd::ClientToScreen(CRect* rect) const
{
    if (CWndPeer* peer = GetPeer(); peer && rect)
    {
        const CPoint origin = peer->ClientToScreen(CPoint());
        rect->OffsetRect(origin.x, origin.y);
    }
}

void CWnd::ScreenToClient(CPoint* point) const
{
    if (CWndPeer* peer = GetPeer(); peer && point)
    {
        // The reverse of ClientToScreen, found from where client point (0, 0) lies on the screen.
        // With that origin at (100, 200), screen point (130, 250) becomes (30, 50).
        const CPoint origin = peer->ClientToScreen(CPoint());
        point->Offset(-origin.x, -origin.y);
    }
}

void CWnd::ScreenToClient(CRect* rect) const
{
    if (CWndPeer* peer = GetPeer(); peer && rect)
    {
        const CPoint origin = peer->ClientToScreen(CPoint());
        rect->OffsetRect(-origin.x, -origin.y);
    }
}

namespace
{
/// WM_MOVE when the window's place changed from `from`. The toolkit reports the moves the user
/// makes; these are the program's own.
void SendMoveIfMoved(CWnd& wnd, CPoint from)
{
    // Looked up afresh, because MoveWindow calls this after WM_SIZE, whose handler may have
    // destroyed the window.
    CWndPeer* peer = wnd.GetPeer();
    if (!peer)
        return;
    const CPoint to = peer->GetRect().TopLeft();
    if (to != from)
        wnd.SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<UINT>(to.x), static_cast<UINT>(to.y)));
}
} // namespace

void CWnd::MoveWindow(const CRect& rect, BOOL bRepaint)
{
    (void)bRepaint;
    CWndPeer* peer = GetPeer();
    if (!peer)
        return;
    // Size and place are noted before SetRect, to tell afterwards what changed. The client size is
    // compared because that is what WM_SIZE carries; a call that changes nothing sends neither
    // message.
    const CSize before = peer->GetClientSize();
    const CPoint from = peer->GetRect().TopLeft();
    peer->SetRect(rect);
    // The window hears of a new size (the toolkit also reports sizes the user makes).
    const CSize after = peer->GetClientSize();
    if (after != before)
        SendMessage(WM_SIZE, 0, MAKELPARAM(static_cast<UINT>(after.cx), static_cast<UINT>(after.cy)));
    SendMoveIfMoved(*this, from);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL bRepaint)
{
    MoveWindow(CRect(x, y, x + width, y + height), bRepaint);
}

void CWnd::SetMinTrackSize(CSize size)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetMinTrackSize(size);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetAcceptFiles(bAccept != FALSE);
}

// The place in the stacking order is not used. The rectangle starts as the current one and each
// part is replaced unless its flag forbids it, so SWP_NOSIZE alone moves the window at its present
// size.
BOOL CWnd::SetWindowPos(const CWnd* pInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    (void)pInsertAfter;
    CWndPeer* peer = GetPeer();
    if (!peer)
        return FALSE;
    CRect rect = peer->GetRect();
    if (!(nFlags & SWP_NOMOVE))
        rect = CRect(CPoint(x, y), rect.Size());
    if (!(nFlags & SWP_NOSIZE))
        rect = CRect(rect.TopLeft(), CSize(cx, cy));
    if (!(nFlags & SWP_NOMOVE) || !(nFlags & SWP_NOSIZE))
    {
        const CPoint from = peer->GetRect().TopLeft();
        peer->SetRect(rect);
        SendMoveIfMoved(*this, from);
    }
    // Visibility comes after the placing, so a window shown by this call appears where it belongs.
    // If both flags are given, hiding runs last and wins.
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::Invalidate(BOOL bErase)
{
    (void)bErase;
    if (CWndPeer* peer = GetPeer())
        peer->Invalidate();
}

void CWnd::UpdateWindow()
{
    if (CWndPeer* peer = GetPeer())
        peer->Update();
}

CFont* CWnd::GetFont() const
{
    CWndPeer* peer = GetPeer();
    return peer ? &peer->GetFont() : nullptr;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    CWndPeer* peer = GetPeer();
    LOGFONT font;
    // The font's description is read before anything is changed, so a null or unusable font leaves
    // the window with the one it has.
    if (!peer || !pFont || !pFont->GetLogFont(&font))
        return;
    peer->SetFont(font);
    if (bRedraw)
        peer->Invalidate();
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    if (CWndPeer* peer = GetPeer())
        peer->SetRedraw(bRedraw != FALSE);
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The layer keeps the hover requests itself: its timer never reaches the window, a move
    // restarts the wait and leaving ends it.
    switch (message)
    {
    case WM_TIMER:
        // The hover timer shares WM_TIMER with the program's own timers and is told apart by its
        // id. A program timer must therefore not use kMouseHoverTimerId: its ticks would end here.
        if (static_cast<UINT_PTR>(wParam) == kMouseHoverTimerId)
        {
            DeliverHover(*this);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        RestartHover(m_hWnd);
        break;
    case WM_MOUSELEAVE:
    case WM_DESTROY:
        // On WM_DESTROY this runs while the peer still exists, so the timer can be stopped and no
        // entry stays behind under a dead handle. The message then goes on to the window as usual.
        CancelHover(m_hWnd);
        break;
    default:
        break;
    }
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The queued call holds the handle and not this object, which may be gone by the time it runs.
    // The window is looked up at delivery, and the message is dropped if none is found.
    const HWND target = m_hWnd;
    if (!target)
        return FALSE;
    TRegistry<IWindowHost>::Get().CallAfter(
        [target, message, wParam, lParam]
        {
            if (CWnd* wnd = CWnd::FromHandle(target))
                wnd->SendMessage(message, wParam, lParam);
        });
    return TRUE;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* item = GetDlgItem(nID);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

// Offers a message to the filters from its target window upwards, until one takes it. hWndStop is
// itself still asked before the walk ends; with a null stop the walk goes on to the topmost
// window.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    for (HWND hWnd = pMsg->hwnd; hWnd;)
    {
        CWndPeer* peer = CWndPeer::FromHandle(hWnd);
        if (!peer)
            break;
        // Taken first: a filter may close the window it belongs to.
        const HWND parent = peer->GetParent() ? peer->GetParent()->GetHandle() : nullptr;
        // Only an object of the program's own class filters; the plain objects made for
        // controls nobody subclassed have nothing to add.
        if (CWnd* wnd = peer->GetSubclass(); wnd && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
        hWnd = parent;
    }
    return FALSE;
}

// The message map comes first and DefWindowProc only if nothing there handled the message. For a
// WM_COMMAND nobody handled, the value OnWndMsg stored is thus replaced by the default result.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        const BOOL handled = OnCommand(wParam, lParam);
        *pResult = handled;
        return handled;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, pResult);
    return DispatchToMap(message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control of our own class may want its notification first (a colour button that
    // opens its chooser, then lets the dialog see the click or not).
    if (lParam != 0)
    {
        CWndPeer* control = CWndPeer::FromHandle(reinterpret_cast<HWND>(lParam));
        CWnd* subclass = control ? control->GetSubclass() : nullptr;
        // The test against this keeps a window from reflecting a notification to itself. If the
        // control's object handles it, the parent's own handlers do not see it.
        if (subclass && subclass != this &&
            subclass->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    }
    // The low word holds the id, the high word the notification code. The Cancel that
    // DefWindowProc sends for WM_CLOSE has lParam 0 and code BN_CLICKED, which is 0, so it is
    // routed as CN_COMMAND with id IDCANCEL.
    const UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    // Menus and accelerators (no control) send code 0 or 1: both are plain commands.
    if (lParam == 0 && (code == 0 || code == 1))
        code = CN_COMMAND;
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    (void)wParam;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // Stands in when the caller wants no result, so a handler can write through pResult without
    // checking it.
    LRESULT local = 0;
    AFX_NOTIFY notify;
    notify.pResult = pResult ? pResult : &local;
    notify.pNMHDR = header;
    // The code parameter carries two values: the notification's code in the low word and WM_NOTIFY
    // in the high word. The latter keeps it distinct from a WM_COMMAND code with the same number.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify,
                    nullptr);
}

// Lets a control's own class handle the notification it sent to its parent. The map entry is found
// under WM_REFLECT_BASE + WM_COMMAND with id 0, as the control needs no id to know itself. A
// handler that returns FALSE lets the parent have the notification too.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_COMMAND)
        return FALSE;
    const CMessageMapEntry* entry =
        FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    if (!entry)
        return FALSE;
    CMsgArgs args;
    args.message = WM_REFLECT_BASE + WM_COMMAND;
    args.code = HIWORD(wParam);
    args.wParam = wParam;
    args.lParam = lParam;
    const BOOL handled = entry->handler(this, args);
    if (pResult)
        *pResult = args.result;
    return handled;
}

void CWnd::OnClose()
{
    DefWindowProc(WM_CLOSE, 0, 0);
}

LRESULT CWnd::Default()
{
    if (CWndPeer* peer = GetPeer())
        peer->RequestDefault();
    return 0;
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    if (CWndPeer* peer = GetPeer())
    {
        // A window that already has the capture and asks again must not be told that it lost it.
        if (previous && previous != this)
        {
            // The window that loses the capture hears who took it, so a drag it runs can end.
            const HWND lost = CaptureHolder();
            // Cleared before the old window is told, so if its WM_CAPTURECHANGED handler calls
            // ReleaseCapture, that finds no holder and sends no second message.
            CaptureHolder() = nullptr;
            if (CWndPeer* old = CWndPeer::FromHandle(lost))
            {
                old->ReleaseMouse();
                old->SendToWnd(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
            }
        }
        peer->CaptureMouse();
        CaptureHolder() = m_hWnd;
    }
    return previous;
}

BOOL CWnd::SetScrollInfo(int nBar, const SCROLLINFO& info, BOOL bRedraw)
{
    CWndPeer* peer = GetPeer();
    if (!peer || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    peer->SetScrollInfo(nBar, info, bRedraw != FALSE);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, SCROLLINFO* info, UINT nMask) const
{
    CWndPeer* peer = GetPeer();
    if (!peer || !info)
        return FALSE;
    // The caller's nMask replaces whatever mask the structure came in with, so fMask need not be
    // set beforehand.
    info->fMask = nMask;
    return peer->GetScrollInfo(nBar, *info) ? TRUE : FALSE;
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    CWndPeer* peer = GetPeer();
    return peer && peer->EnableScrollBar(nSBFlags, nArrowFlags) ? TRUE : FALSE;
}

// Goes by the stored handle, so a holder that can no longer be found reads as no capture.
CWnd* CWnd::GetCapture()
{
    return FromHandle(CaptureHolder());
}

HWND& CWnd::CaptureHolder()
{
    static HWND holder = nullptr;
    return holder;
}

BOOL ReleaseCapture()
{
    // A reference to the shared holder, so clearing it takes effect for GetCapture too. This is
    // done before the message goes out: the handler already sees the capture as free. The zero
    // lParam says that no other window took it.
    HWND& holder = CWnd::CaptureHolder();
    const HWND released = holder;
    holder = nullptr;
    if (CWndPeer* peer = CWndPeer::FromHandle(released))
    {
        peer->ReleaseMouse();
        peer->SendToWnd(WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

// Answers for Shift, Control and the left and right mouse buttons; any other key reads as up. Only
// the high bit is set, which makes the short negative, so both "< 0" and "& 0x8000" work as tests.
// The toggle bit is not reported.
short GetKeyState(int nVirtKey)
{
    const UINT keys = TRegistry<IWindowHost>::Get().GetMouseKeyFlags();
    UINT flag = 0;
    switch (nVirtKey)
    {
    case VK_SHIFT:
        flag = MK_SHIFT;
        break;
    case VK_CONTROL:
        flag = MK_CONTROL;
        break;
    case VK_LBUTTON:
        flag = MK_LBUTTON;
        break;
    case VK_RBUTTON:
        flag = MK_RBUTTON;
        break;
    default:
        return 0;
    }
    return (keys & flag) ? static_cast<short>(0x8000) : 0;
}

int CWnd::GetScrollPos(int nBar) const
{
    CWndPeer* peer = GetPeer();
    return peer ? peer->GetTreeScrollPos(nBar) : 0;
}

// The last stop for a message the map did not take: it turns control messages into calls on the
// peer. Anything not listed, and anything sent to an object without a window, gives 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    switch (message)
    {
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A tree scrolls itself a line at a time (sliders and spin buttons send these to their
        // parent instead).
        if (peer->GetKind() == EWndKind::TreeView && lParam == 0 &&
            (LOWORD(wParam) == SB_LINEUP || LOWORD(wParam) == SB_LINEDOWN))
            peer->ScrollTree(message == WM_VSCROLL ? SB_VERT : SB_HORZ,
                             LOWORD(wParam) == SB_LINEUP ? -1 : 1);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETTEXT:
        // Goes through SetWindowText and not straight to the peer, so an edit also sends its
        // EN_CHANGE.
        SetWindowText(lParam ? CString(reinterpret_cast<const char*>(lParam)) : CString());
        return TRUE;
    case WM_GETTEXTLENGTH:
        return peer->GetText().GetLength();
    case WM_SETREDRAW:
        peer->SetRedraw(wParam != 0);
        return 0;
    case WM_CLOSE:
        // A dialog treats its close box as Cancel; other windows go away.
        if (peer->GetKind() == EWndKind::Dialog)
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        else
            DestroyWindow();
        return 0;
    case BM_GETCHECK:
        return peer->GetCheck();
    case BM_SETCHECK:
        peer->SetCheck(static_cast<int>(wParam));
        return 0;
    case BM_CLICK:
        // A disabled control ignores the click. A check box changes state before BN_CLICKED goes
        // out, so the handler reads the new state; any state other than checked becomes checked.
        if (peer->IsEnabled())
        {
            if (peer->GetKind() == EWndKind::CheckBox)
                peer->SetCheck(peer->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            peer->NotifyCommand(BN_CLICKED);
        }
        return 0;
    case EM_SETSEL:
        peer->SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case LB_GETCURSEL:
    case CB_GETCURSEL:
        return peer->GetCurSel();
    case LB_SETCURSEL:
    case CB_SETCURSEL:
        peer->SetCurSel(static_cast<int>(wParam));
        // A combo box also shows the chosen row as its text, which a list box does not have. The
        // selection is then read back, so the result is what the peer accepted.
        if (message == CB_SETCURSEL)
            peer->SetText(peer->GetRowText(static_cast<int>(wParam)));
        return peer->GetCurSel();
    case LB_GETCOUNT:
    case CB_GETCOUNT:
        return peer->GetRowCount();
    case TBM_GETPOS:
        return peer->GetPos();
    case TBM_SETPOS:
        peer->SetPos(static_cast<int>(lParam));
        return 0;
    case PBM_SETPOS:
    {
        // Read before the change, because this message returns the previous position. It takes the
        // new one from wParam, whereas TBM_SETPOS takes it from lParam.
        const int old = peer->GetPos();
        peer->SetPos(static_cast<int>(wParam));
        return old;
    }
    default:
        return 0;
    }
}

// ---- Timers, message boxes, data exchange ----------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* unused)
{
    (void)unused;
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    // The tick comes back through SendMessage as WM_TIMER with this id. Returning the id as the
    // sign of success means an id of 0 cannot be told from failure.
    TRegistry<IWindowHost>::Get().SetTimer(*peer, nIDEvent, nElapse);
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    CWndPeer* peer = GetPeer();
    return peer && TRegistry<IWindowHost>::Get().KillTimer(*peer, nIDEvent) ? TRUE : FALSE;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT nType)
{
    return TRegistry<IUiService>::Get().MessageBox(
        text, caption.IsEmpty() ? GetAppTitle() : caption, nType);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // The direction is fixed here for the whole exchange: TRUE moves the controls' values into the
    // members, FALSE the reverse.
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const CUserException&)
    {
        // A failed check leaves DoDataExchange by this exception, after the user has been told, so
        // no message is due here. Members already filled keep their new values, as nothing is
        // rolled back. Other exceptions pass through to the caller.
        return FALSE;
    }
    return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    CWndPeer* peer = GetPeer();
    if (!peer || !pTarget)
        return;
    std::vector<CWndPeer*> controls;
    peer->CollectControls(controls);
    for (CWndPeer* control : controls)
    {
        const EWndKind kind = control->GetKind();
        // Only buttons, check boxes and radio buttons with a positive id can stand for a command;
        // labels, edits and the like are left as they are.
        if (control->GetId() <= 0 || (kind != EWndKind::Button && kind != EWndKind::CheckBox &&
                                      kind != EWndKind::RadioButton))
            continue;
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(control->GetId());
        ui.m_pOther = control->GetWnd();
        // Disabling for want of a handler is limited to push buttons. Check boxes and radio
        // buttons often only hold a value for the data exchange, and would otherwise go grey.
        ui.DoUpdate(pTarget, bDisableIfNoHandler && kind == EWndKind::Button);
    }
}


// 0 means that no hover is awaited. A stored time is not 0, because TrackMouseEvent replaces 0
// with the default.
UINT GetPendingHoverTime(HWND window)
{
    const auto& pending = PendingHovers();
    const auto it = pending.find(window);
    return it == pending.end() ? 0 : it->second;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* event)
{
    constexpr DWORD known = TME_HOVER | TME_LEAVE | TME_CANCEL;
    // An unknown flag refuses the whole request before anything is changed. TME_LEAVE by itself is
    // accepted but stores nothing, as the leave message comes without being asked for.
    if (!event || (event->dwFlags & ~known) || !IsWindow(event->hwndTrack))
        return FALSE;
    const HWND window = event->hwndTrack;
    if (event->dwFlags & TME_CANCEL)
    {
        // The leave message comes whenever the pointer leaves: only a hover can be called off.
        if (event->dwFlags & TME_HOVER)
            CancelHover(window);
        return TRUE;
    }
    if (event->dwFlags & TME_HOVER)
    {
        const UINT time = event->dwHoverTime == HOVER_DEFAULT || event->dwHoverTime == 0
                              ? kDefaultHoverTime
                              : static_cast<UINT>(event->dwHoverTime);
        // Stored before RestartHover, which starts a timer only for a window with an entry. A
        // second request for the same window replaces the first one's time and starts the wait
        // anew.
        PendingHovers()[window] = time;
        RestartHover(window);
    }
    return TRUE;
}

HWND GetDesktopWindow()
{
    // An address no peer can have: only its identity matters.
    static char desktop;
    return reinterpret_cast<HWND>(&desktop);
}

namespace
{
// Asked for by the handlers on the user-interface thread, read by the back end right after.
thread_local HCURSOR t_cursor = nullptr;
} // namespace

HCURSOR LoadCursor(void* /*instance*/, int id)
{
    const bool known = id == IDC_ARROW || id == IDC_HAND || id == IDC_NO || id == IDC_DRAGCOPY ||
                       id == IDC_DRAGMOVE || (id >= IDC_SIZENWSE && id <= IDC_SIZEALL);
    if (!known)
        return nullptr;
    // The handle is just the id in pointer form, not an address: it may be compared or turned back
    // into the id, but not dereferenced. An unknown id gives null.
    return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    // Stores the new cursor and returns the one before it, so a caller can put that back later.
    // The value is kept per thread, so a call on another thread does not change what the
    // user-interface thread reads.
    return std::exchange(t_cursor, cursor);
}

HCURSOR GetCursor()
{
    return t_cursor;
}
