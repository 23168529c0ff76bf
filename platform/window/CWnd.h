// CWnd: a window or control as the code sees it, addressed by handle or by control id. It
// forwards state to its back-end peer and dispatches messages through its message map:
// WM_COMMAND and WM_NOTIFY go through OnCmdMsg (so command routing can be chained), other
// messages to the map's On... entries, and the rest to a default procedure that gives the
// standard control messages their usual meaning.
#pragma once

#include "platform/CString.h"
#include "platform/IUiService.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CWndPeer.h"

#include <memory>

class CDataExchange;

class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)
    friend class CWndPeer;

public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    /// The object of a live window handle; null otherwise.
    static CWnd* FromHandle(HWND hWnd);
    /// The peer of this window, or null when it has none (not created or destroyed).
    CWndPeer* GetPeer() const { return CWndPeer::FromHandle(m_hWnd); }

    // ---- Binding and destruction --------------------------------------------------------
    /// Makes a plain child window of pParentWnd at rect (shown with WS_VISIBLE) whose
    /// messages come to this object; the class name is not used. FALSE without a parent
    /// window, or when this object has a window already.
    virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                        const CRect& rect, CWnd* pParentWnd, UINT nID);
    /// Makes a control of the kind inside pParentWnd at rect whose messages come to this
    /// object (the controls' Create calls come here). FALSE without a parent window, when
    /// this object has a window already, or when the back end cannot make the kind.
    BOOL CreateControl(EWndKind kind, const CString& text, DWORD dwStyle, const CRect& rect,
                       CWnd* pParentWnd, int nID);
    /// Makes this object receive the messages of an existing window (a dialog control).
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    /// Destroys the window and its children; PostNcDestroy runs last.
    virtual BOOL DestroyWindow();

    // ---- Family --------------------------------------------------------------------------
    CWnd* GetParent() const;
    /// Moves the window into another parent; the old parent, or null when it did not move.
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    BOOL IsChild(const CWnd* pWnd) const;
    /// Handles of the controls in template order (not child dialogs).
    std::vector<HWND> GetControls() const;

    // ---- Text and state -------------------------------------------------------------------
    void SetWindowText(const CString& text);
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, const CString& text);
    int GetDlgItemText(int nID, CString& text) const;
    CString GetDlgItemText(int nID) const;
    void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE);
    /// The item's text as an integer; *pTrans tells whether it was one.
    UINT GetDlgItemInt(int nID, BOOL* pTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;
    /// Checks nCheck and unchecks the other buttons of the id range.
    void CheckRadioButton(int nFirst, int nLast, int nCheck);
    /// The checked button of the range, 0 when none.
    int GetCheckedRadioButton(int nFirst, int nLast) const;

    /// Returns whether the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    /// Returns whether the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    /// Shows the window and gives it the focus, as activating a top-level window does; the
    /// window that had the focus.
    CWnd* SetActiveWindow();
    void GotoDlgCtrl(CWnd* pCtrl);

    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // ---- Geometry (pixels) ----------------------------------------------------------------
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    void MoveWindow(const CRect& rect, BOOL bRepaint = TRUE);
    void MoveWindow(int x, int y, int width, int height, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    /// The least size (pixels, frame included) to which the user may make this top-level
    /// window, as its minimum tracking size; a smaller window grows to it.
    void SetMinTrackSize(CSize size);
    /// Whether files dropped from the desktop on this window come to it as WM_DROPFILES.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    /// Asks for the whole client area to be painted again (WM_PAINT comes later).
    void Invalidate(BOOL bErase = TRUE);
    /// Paints what was invalidated now.
    void UpdateWindow();
    void SetRedraw(BOOL bRedraw = TRUE);

    // ---- Font ----------------------------------------------------------------------------
    /// The font the window shows its text in: the one set with SetFont, else the dialog font;
    /// null without a window. The object belongs to the window.
    CFont* GetFont() const;
    /// Gives the window a copy of the font's description (a font not created is ignored).
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

    // ---- Messages ------------------------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    /// Queues the message for the user-interface thread; callable from any thread. A message
    /// for a window destroyed meanwhile is dropped.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    /// Starts a timer that sends WM_TIMER with the id every nElapse milliseconds.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    int MessageBox(const CString& text, const CString& caption = CString(), UINT nType = MB_OK);

    // ---- Mouse capture and scrolling -----------------------------------------------------
    /// Sends the mouse messages to this window, wherever the pointer is, until released.
    CWnd* SetCapture();
    /// The window that has the mouse captured, or null.
    static CWnd* GetCapture();
    /// A tree's scroll position: SB_VERT in rows, SB_HORZ in pixels.
    int GetScrollPos(int nBar) const;
    /// The window's own scroll bars (SB_HORZ, SB_VERT).
    BOOL SetScrollInfo(int nBar, const SCROLLINFO& info, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, SCROLLINFO* info, UINT nMask = SIF_ALL) const;
    /// Greys out the arrows of the bar (SB_HORZ, SB_VERT, SB_BOTH) that nArrowFlags names
    /// (ESB_DISABLE_BOTH ...) or gives them back (ESB_ENABLE_BOTH), keeping its range and
    /// position; FALSE when the arrows already were so or there is no window.
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    /// The handle of the window holding the capture (one for the user-interface thread).
    static HWND& CaptureHolder();

    // ---- Data exchange and command UI ----------------------------------------------------
    /// Loads (FALSE) or saves and validates (TRUE) the fields; FALSE when a field failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    /// Asks the target for the state of every push button's command and applies it.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    /// The message procedure: the map first, then the default procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// A key message on its way to this window or one of its children, before that window
    /// gets it; TRUE consumes it. Dialogs take keys here that mean something wherever the
    /// focus is.
    virtual BOOL PreTranslateMessage(MSG* pMsg)
    {
        (void)pMsg;
        return FALSE;
    }
    /// Offers the message to PreTranslateMessage of its window and then of each parent up to
    /// hWndStop (null: the top-level window), innermost first; TRUE when one consumed it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

protected:
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    /// A notification this control sent, offered back to it before its parent handles it;
    /// TRUE keeps it from the parent. By default the reflected entries of the message map
    /// (ON_CONTROL_REFLECT_EX) answer.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// Leaves the message being handled to the control's own handling as well (the toolkit
    /// widget's, once the handler returns).
    LRESULT Default();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    virtual void PreSubclassWindow() {}
    /// Called after the window is gone; objects that own themselves delete themselves here.
    virtual void PostNcDestroy() {}

    /// Takes ownership of a peer this object created (dialogs) and binds to it.
    void AttachOwnedPeer(std::unique_ptr<CWndPeer> peer);

    // Defaults of the handlers the map macros name.
    void OnEnable(BOOL bEnable) { (void)bEnable; }
    void OnTimer(UINT_PTR nIDEvent) { (void)nIDEvent; }
    void OnPaint() {}
    void OnDestroy() {}
    void OnClose();
    void OnSize(UINT nType, int cx, int cy)
    {
        (void)nType;
        (void)cx;
        (void)cy;
    }
    void OnLButtonDown(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        (void)point;
    }
    void OnLButtonUp(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        (void)point;
    }
    void OnLButtonDblClk(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        (void)point;
    }
    void OnRButtonDown(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        (void)point;
    }
    void OnMouseMove(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        (void)point;
    }
    void OnRButtonUp(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        (void)point;
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        (void)nChar;
        (void)nRepCnt;
        (void)nFlags;
        Default();
    }
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        (void)nChar;
        (void)nRepCnt;
        (void)nFlags;
        Default();
    }
    void OnSetFocus(CWnd* pOldWnd) { (void)pOldWnd; }
    void OnKillFocus(CWnd* pNewWnd) { (void)pNewWnd; }
    void OnCancelMode() {}
    UINT OnGetDlgCode() { return 0; }
    LRESULT OnNcHitTest(CPoint point)
    {
        (void)point;
        return HTCLIENT;
    }
    void OnMouseLeave() {}
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        (void)pDC;
        return FALSE;
    }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        (void)pWnd;
        (void)nHitTest;
        (void)message;
        return FALSE;
    }
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
    {
        (void)nSBCode;
        (void)nPos;
        (void)pScrollBar;
    }
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
    {
        (void)nSBCode;
        (void)nPos;
        (void)pScrollBar;
    }

private:
    void DestroyChildren(CWndPeer& peer);

    std::unique_ptr<CWndPeer> m_pOwnedPeer;
};

/// Gives the mouse capture back.
BOOL ReleaseCapture();
/// Negative while the key (VK_SHIFT, VK_CONTROL, VK_LBUTTON, VK_RBUTTON) is held down.
short GetKeyState(int nVirtKey);
inline constexpr DWORD TME_LEAVE = 0x00000002;

struct TRACKMOUSEEVENT
{
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};

/// Asks for WM_MOUSELEAVE (TME_LEAVE) and one WM_MOUSEHOVER (TME_HOVER, MouseTracking.h), or
/// cancels them (TME_CANCEL); FALSE for other flags or a window that does not exist.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* event);

/// A mouse cursor: one of the standard shapes, by its IDC_ number.
using HCURSOR = struct HCURSOR__*;
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_HAND = 32649;
// The sizing cursors: diagonal (north-west/south-east, north-east/south-west), horizontal,
// vertical and the four-way move.
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
/// The program's own drag cursors: a copy (arrow with a plus) and a move.
inline constexpr int IDC_DRAGCOPY = 119;
inline constexpr int IDC_DRAGMOVE = 120;

/// The standard cursor of an IDC_ number (the instance is not used); null for other numbers.
HCURSOR LoadCursor(void* instance, int id);
/// The cursor a WM_SETCURSOR handler asks for; answers the one asked for before. The back end
/// shows it over the window whose handler asked.
HCURSOR SetCursor(HCURSOR cursor);
/// The cursor asked for last on this thread (null when none).
HCURSOR GetCursor();
