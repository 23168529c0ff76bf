// CWxHost: the wxWidgets (GTK 3) back end of the window layer. It makes dialogs through the
// template builder, runs their modal loops, timers and queued calls through the toolkit's
// event loop, shows the toolkit's file, colour and folder dialogs and pop-up menus, and puts
// text and the program's own formats on the system clipboard.
#pragma once

#include "platform/window/Clipboard.h"
#include "platform/window/IWindowHost.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class wxMouseState;
class wxTimer;
class wxWindow;

class CWxHost : public IWindowHost, public IClipboardTextAndData
{
public:
    CWxHost();
    ~CWxHost() override;

    std::unique_ptr<CWndPeer> CreateDialogWindow(const CDialogTemplate& tpl, CWndPeer* parent,
                                                 bool child) override;
    int RunModalLoop(CWndPeer& dialog) override;
    void EndModalLoop(CWndPeer& dialog, int result) override;
    CWndPeer* CreateChildWindow(CWndPeer& parent, int id, DWORD style) override;
    CWndPeer* CreateControl(CWndPeer& parent, EWndKind kind, int id, DWORD style, const CRect& rect,
                            const CString& text) override;
    int GetSystemMetric(int index) override;
    void PlaceOver(CWndPeer& child, CWndPeer& placeholder) override;
    void AttachTabPage(CWndPeer& tab, int index, CWndPeer& page) override;
    void Relayout(CWndPeer& dialog) override;
    CWndPeer* GetFocus() override;
    void SetTimer(CWndPeer& wnd, UINT_PTR id, UINT elapse) override;
    bool KillTimer(CWndPeer& wnd, UINT_PTR id) override;
    void KillTimers(CWndPeer& wnd) override;
    /// Timers stopped and not yet deleted.
    std::size_t GetStoppedTimerCount() const { return m_stopped->size(); }
    void CallAfter(std::function<void()> fn) override;
    bool RunFileDialog(CFileDialogRequest& request) override;
    bool RunColorDialog(CColorDialogRequest& request) override;
    bool RunFontDialog(CFontDialogRequest& request) override;
    bool RunFolderDialog(CFolderDialogRequest& request) override;
    /// A wxPrintout whose page is drawn through a context on the page's Cairo context; the
    /// preview shows it in the toolkit's preview frame.
    bool PrintPage(const CString& title, const PrintPageFn& draw, bool preview,
                   CWndPeer* owner) override;
    UINT TrackPopupMenu(const std::vector<CMenuItemInfo>& items, CPoint screen,
                        CWndPeer* owner) override;
    bool SetClipboardText(const CString& text) override;
    bool GetClipboardText(CString& text) override;
    bool IsClipboardTextAvailable() override;
    /// Data under a format of the toolkit's own named (custom) kind.
    bool SetClipboardData(const CString& format, std::span<const std::uint8_t> data) override;
    bool GetClipboardData(const CString& format, std::vector<std::uint8_t>& data) override;
    bool IsClipboardFormatAvailable(const CString& format) override;
    bool SetClipboardImage(int width, int height, std::span<const std::uint32_t> pixels) override;
    bool SetClipboardTextAndData(const CString& text, const CString& format,
                                 std::span<const std::uint8_t> data) override;
    bool GetClipboardImage(int& width, int& height, std::vector<std::uint32_t>& pixels) override;
    /// The toolkit's mouse state now.
    UINT GetMouseKeyFlags() override;
    CPoint GetCursorScreenPos() override;
    bool ShowHtmlPage(const CString& path) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    /// MK_ flags of a toolkit mouse state (an event's or the current one).
    static UINT MouseKeyFlagsOf(const wxMouseState& state);

    /// Peers announce their widgets, so a widget (the focus) leads back to its window.
    void Register(wxWindow* window, HWND handle);
    void Unregister(wxWindow* window);
    /// The peer of a widget, or null.
    CWndPeer* PeerOf(wxWindow* window) const;
    /// The widget of a window, or null.
    static wxWindow* WindowOf(CWndPeer* peer);
    /// The top-level widget to own a dialog shown for this window (or the active one).
    static wxWindow* OwnerOf(CWndPeer* peer);

private:
    using TTimerList = std::vector<std::unique_ptr<wxTimer>>;
    /// Stops a timer and deletes it after the events in hand.
    void StopLater(std::unique_ptr<wxTimer> timer);

    std::unordered_map<wxWindow*, HWND> m_windows;
    std::map<std::pair<HWND, UINT_PTR>, std::unique_ptr<wxTimer>> m_timers;
    /// Timers stopped and waiting to be deleted; shared with the queued calls that delete them,
    /// which may outlive the host.
    std::shared_ptr<TTimerList> m_stopped;
};
