// CHeadlessHost: the back end without a display. Windows and controls exist and hold their
// values, messages are dispatched, timers run on a clock the caller advances, queued calls
// run when the caller pumps, and modal dialogs, common dialogs, menus and message boxes are
// answered by scripts (or by their default: Cancel, nothing chosen, the default button).
// Tests drive dialogs by control id through the user-action helpers.
#pragma once

#include "platform/IUiService.h"
#include "platform/window/Clipboard.h"
#include "platform/window/IWindowHost.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CBitmap;
class CDialog;
class CWnd;

class CHeadlessHost : public IWindowHost, public IUiService, public IClipboardTextAndData
{
public:
    CHeadlessHost();
    ~CHeadlessHost() override;

    /// Registers this host as the window host and the user-interface service.
    void Install();
    void Uninstall();

    // ---- Scripts -------------------------------------------------------------------------
    /// The next modal dialog runs this while it is open; a dialog still open afterwards ends
    /// with IDCANCEL. Without a script a modal dialog ends with IDCANCEL at once.
    void OnModal(std::function<void(CDialog&)> script);
    void OnFileDialog(std::function<bool(CFileDialogRequest&)> answer);
    void OnColorDialog(std::function<bool(CColorDialogRequest&)> answer);
    void OnFontDialog(std::function<bool(CFontDialogRequest&)> answer);
    void OnFolderDialog(std::function<bool(CFolderDialogRequest&)> answer);
    void OnPopupMenu(std::function<UINT(const std::vector<CMenuItemInfo>&)> answer);
    /// The answer of the next message box.
    void AnswerMessageBox(int answer);

    struct CMessageBoxRecord
    {
        CString text;
        CString caption;
        UINT type = 0;
    };
    const std::vector<CMessageBoxRecord>& GetMessageBoxes() const { return m_boxes; }
    void ClearMessageBoxes() { m_boxes.clear(); }

    /// A pop-up menu that was shown: its items, where (screen coordinates) and for whom.
    struct CPopupMenuRecord
    {
        std::vector<CMenuItemInfo> items;
        CPoint screen;
        HWND owner = nullptr;
    };
    const std::vector<CPopupMenuRecord>& GetPopupMenus() const { return m_menus; }
    void ClearPopupMenus() { m_menus.clear(); }
    /// How many modal loops are running now.
    int GetModalDepth() const { return static_cast<int>(m_modal.size()); }

    // ---- Time and queued calls -----------------------------------------------------------
    /// Moves the clock on and fires the timers that fall due, in time order.
    void AdvanceTime(UINT milliseconds);
    /// Runs the queued calls (posted messages included) until none is left.
    void RunPending();
    /// Waits until a call is queued (by any thread) or the time-out passes; true when one is.
    /// Lets a test pump for a worker thread's reports without sleeping.
    bool WaitForPending(int timeoutMs);

    // ---- User actions by control id -----------------------------------------------------
    /// Clicks a button, check box or radio button (nothing when it is disabled or hidden).
    static bool Click(CWnd& dialog, int id);
    /// Types a text into an edit (EN_CHANGE) or a combo box's edit (CBN_EDITCHANGE).
    static bool Type(CWnd& dialog, int id, const CString& text);
    /// Picks a row of a list box, combo box, tab or list view as the user would.
    static bool Select(CWnd& dialog, int id, int index);
    /// Clicks a list view row (select, then NM_CLICK) or double-clicks it (NM_DBLCLK; a list
    /// box gets LBN_DBLCLK).
    static bool ClickItem(CWnd& dialog, int id, int index, bool doubleClick = false);
    static bool SelectNode(CWnd& dialog, int id, HTREEITEM item);
    static bool ExpandNode(CWnd& dialog, int id, HTREEITEM item, bool expand);
    static bool Spin(CWnd& dialog, int id, int delta);
    static bool Slide(CWnd& dialog, int id, int pos);
    /// Moves the focus to a control, with the focus notifications of edits.
    static bool Focus(CWnd& dialog, int id);
    /// The left mouse button goes down at a point of a window's client area: WM_LBUTTONDOWN
    /// with MK_LBUTTON and `keys` (MK_SHIFT, MK_CONTROL); a static with SS_NOTIFY then tells
    /// its parent (STN_CLICKED). A disabled or hidden window gets nothing (false).
    static bool MouseDown(CWnd& wnd, CPoint point, UINT keys = 0);
    /// The left button comes up (WM_LBUTTONUP, without MK_LBUTTON).
    static bool MouseUp(CWnd& wnd, CPoint point, UINT keys = 0);
    /// The mouse moves over the window with `keys` held (WM_MOUSEMOVE).
    static bool MouseMove(CWnd& wnd, CPoint point, UINT keys = 0);
    /// The right button goes down (WM_RBUTTONDOWN with MK_RBUTTON) or comes up.
    static bool RightDown(CWnd& wnd, CPoint point, UINT keys = 0);
    static bool RightUp(CWnd& wnd, CPoint point, UINT keys = 0);
    /// A key goes down in the window that has the focus (WM_KEYDOWN with the virtual key,
    /// `repeat` when it was down already); Shift and Ctrl are held as the host's key flags
    /// say. The window and its parents may take it first (PreTranslateMessage). False when no
    /// window has the focus.
    bool KeyDown(UINT virtualKey, bool repeat = false);
    /// The key comes up in the window that has the focus (WM_KEYUP), offered first as above.
    bool KeyUp(UINT virtualKey);
    /// A character is typed in the window that has the focus (WM_CHAR).
    bool Char(UINT character);

    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;
    static constexpr int kScrollBarHeight = 17;
    static constexpr int kDialogFrameWidth = 3;

    // ---- Painting ------------------------------------------------------------------------
    /// Paints a window as a screen would show it: `bitmap` becomes a picture of the window's
    /// client size, filled with `background` (what lies behind the window), on which the
    /// window's WM_PAINT then draws. False when the window is not one of this host's.
    static bool RenderWindow(CWnd& wnd, CBitmap& bitmap, COLORREF background);
    /// Whether the window asked to be painted again since it was last rendered.
    static bool IsInvalidated(CWnd& wnd);

    /// The mouse buttons and keys that GetMouseKeyFlags reports as held.
    void SetMouseKeyFlags(UINT flags) { m_mouseKeys = flags; }
    /// Where GetCursorPos reports the pointer (screen coordinates).
    void SetCursorScreenPos(CPoint point) { m_cursor = point; }
    CPoint GetCursorScreenPos() override { return m_cursor; }

    // ---- IWindowHost ---------------------------------------------------------------------
    std::unique_ptr<CWndPeer> CreateDialogWindow(const CDialogTemplate& tpl, CWndPeer* parent,
                                                 bool child) override;
    int RunModalLoop(CWndPeer& dialog) override;
    void EndModalLoop(CWndPeer& dialog, int result) override;
    CWndPeer* CreateChildWindow(CWndPeer& parent, int id, DWORD style) override;
    CWndPeer* CreateControl(CWndPeer& parent, EWndKind kind, int id, DWORD style, const CRect& rect,
                            const CString& text) override;
    /// A screen of kScreenWidth x kScreenHeight pixels, scroll bars kScrollBarHeight thick,
    /// dialog frames kDialogFrameWidth wide.
    int GetSystemMetric(int index) override;
    void PlaceOver(CWndPeer& child, CWndPeer& placeholder) override;
    void AttachTabPage(CWndPeer& tab, int index, CWndPeer& page) override;
    CWndPeer* GetFocus() override;
    void SetTimer(CWndPeer& wnd, UINT_PTR id, UINT elapse) override;
    bool KillTimer(CWndPeer& wnd, UINT_PTR id) override;
    void KillTimers(CWndPeer& wnd) override;
    void CallAfter(std::function<void()> fn) override;
    bool RunFileDialog(CFileDialogRequest& request) override;
    bool RunColorDialog(CColorDialogRequest& request) override;
    bool RunFontDialog(CFontDialogRequest& request) override;
    bool RunFolderDialog(CFolderDialogRequest& request) override;
    UINT TrackPopupMenu(const std::vector<CMenuItemInfo>& items, CPoint screen,
                        CWndPeer* owner) override;
    /// The clipboard is this host's own: what is set here is read back here only. Each set
    /// replaces everything it held, text and data alike.
    bool SetClipboardText(const CString& text) override;
    bool GetClipboardText(CString& text) override;
    bool IsClipboardTextAvailable() override { return m_clipboard.has_value(); }
    bool SetClipboardData(const CString& format, std::span<const std::uint8_t> data) override;
    bool GetClipboardData(const CString& format, std::vector<std::uint8_t>& data) override;
    bool IsClipboardFormatAvailable(const CString& format) override;
    bool SetClipboardImage(int width, int height, std::span<const std::uint32_t> pixels) override;
    bool SetClipboardTextAndData(const CString& text, const CString& format,
                                 std::span<const std::uint8_t> data) override;
    bool GetClipboardImage(int& width, int& height, std::vector<std::uint32_t>& pixels) override;
    UINT GetMouseKeyFlags() override { return m_mouseKeys; }
    /// Draws the page on a white A4 picture at 100 dots per inch, kept for the test to read.
    bool PrintPage(const CString& title, const PrintPageFn& draw, bool preview,
                   CWndPeer* owner) override;
    /// The page printed last, and whether it was a preview; empty before any.
    const CBitmap& GetPrintedPage() const;
    bool WasPrintPreview() const { return m_bPrintPreview; }
    /// A page that exists counts as shown; its path is kept for the test to read.
    bool ShowHtmlPage(const CString& path) override;
    /// Counts how often the wait cursor was shown and how deep it is shown now.
    void BeginWaitCursor() override
    {
        ++m_waitCursorShown;
        ++m_waitCursorDepth;
    }
    void EndWaitCursor() override { --m_waitCursorDepth; }

    // ---- IUiService ----------------------------------------------------------------------
    int MessageBox(const CString& text, const CString& caption, UINT type) override;

    /// The window that has the focus (set by the peers).
    HWND m_focus = nullptr;
    /// The HTML pages shown, in order.
    std::vector<CString> m_shownPages;
    int m_waitCursorShown = 0;
    int m_waitCursorDepth = 0;
    /// The window that captured the mouse (set by the peers).
    HWND m_capture = nullptr;

private:
    /// A key message for the focus window, offered to the pre-translation filters first.
    bool SendKey(UINT message, UINT virtualKey, LPARAM lParam);

    struct CTimer
    {
        UINT elapse = 0;
        unsigned long long due = 0;
    };
    struct CModal
    {
        CWndPeer* dialog = nullptr;
        bool ended = false;
        int result = IDCANCEL;
    };

    unsigned long long m_clock = 0;
    std::map<std::pair<HWND, UINT_PTR>, CTimer> m_timers;
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<std::function<void()>> m_queue;
    std::vector<CModal> m_modal;
    std::deque<std::function<void(CDialog&)>> m_modalScripts;
    std::deque<std::function<bool(CFileDialogRequest&)>> m_fileAnswers;
    std::deque<std::function<bool(CColorDialogRequest&)>> m_colorAnswers;
    std::deque<std::function<bool(CFontDialogRequest&)>> m_fontAnswers;
    std::deque<std::function<bool(CFolderDialogRequest&)>> m_folderAnswers;
    std::deque<std::function<UINT(const std::vector<CMenuItemInfo>&)>> m_menuAnswers;
    std::deque<int> m_boxAnswers;
    std::vector<CMessageBoxRecord> m_boxes;
    std::optional<CString> m_clipboard;
    /// The clipboard's data: its format's name and its bytes.
    std::optional<std::pair<std::string, std::vector<std::uint8_t>>> m_clipboardData;
    /// A picture on the clipboard: its width, height and pixels.
    struct TClipboardImage
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    std::optional<TClipboardImage> m_clipboardImage;
    std::vector<CPopupMenuRecord> m_menus;
    UINT m_mouseKeys = 0;
    CPoint m_cursor;
    std::unique_ptr<CBitmap> m_pPrintedPage;
    bool m_bPrintPreview = false;
};
