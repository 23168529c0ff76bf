// IWindowHost: the back end behind the window layer. It makes dialog windows from templates,
// runs modal loops, timers and queued calls, shows the common dialogs and pop-up menus, and
// keeps the clipboard's text and the data of the program's own clipboard formats.
// The programs register the wxWidgets host at start-up; without one, the headless host
// serves, so dialog logic runs in tests and batch runs without a display.
#pragma once

#include "platform/paint/CFont.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/CFileDialogControl.h"
#include "platform/window/CWndPeer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CDC;
class CDialogTemplate;

/// A printer page as the printing code draws it: its printable size in device pixels
/// (HORZRES, VERTRES) and the printer's resolution (LOGPIXELSX, LOGPIXELSY).
struct TPrintPage
{
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};

/// Draws the one page of a print job on the page's context.
using PrintPageFn = std::function<void(CDC& dc, const TPrintPage& page)>;

/// What a file dialog is asked and what it answers.
struct CFileDialogRequest
{
    bool open = true;
    CString title;
    CString initialFolder;
    CString fileName;
    /// Pairs of description and patterns ("*.hcc;*.bak").
    std::vector<std::pair<CString, CString>> filters;
    /// 0-based index of the filter shown first.
    int filterIndex = 0;
    bool mustExist = false;
    bool overwritePrompt = false;
    bool multiSelect = false;
    CWndPeer* owner = nullptr;
    /// Controls shown below the dialog's own, in order; their answers come back in them.
    std::vector<CFileDialogControl> controls;
    /// The text of the button that accepts ("&" marks the access key); the toolkit's when empty.
    CString acceptLabel;
    // Answers.
    std::vector<CString> paths;
    int chosenFilter = 0;
};

struct CColorDialogRequest
{
    COLORREF color = 0;
    /// Sixteen custom colours, read and written back.
    COLORREF customColors[16] = {};
    bool fullOpen = false;
    CWndPeer* owner = nullptr;
};

struct CFontDialogRequest
{
    /// The font shown at the start, and the chosen one.
    LOGFONT font;
    CWndPeer* owner = nullptr;
};

struct CFolderDialogRequest
{
    CString title;
    CString initialFolder;
    CWndPeer* owner = nullptr;
    CString folder;
};

/// One item of a pop-up menu; a separator has id 0 and no text.
struct CMenuItemInfo
{
    UINT id = 0;
    CString text;
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    /// Items of a sub-menu.
    std::vector<CMenuItemInfo> subItems;
    bool popup = false;
};

class IWindowHost
{
public:
    virtual ~IWindowHost() = default;

    /// Makes the window of a dialog with the template's controls, hidden. A child dialog
    /// (panel, property page) lives inside parent.
    virtual std::unique_ptr<CWndPeer> CreateDialogWindow(const CDialogTemplate& tpl,
                                                         CWndPeer* parent, bool child) = 0;
    /// Runs the dialog modally until EndModalLoop; returns the value given there.
    virtual int RunModalLoop(CWndPeer& dialog) = 0;
    virtual void EndModalLoop(CWndPeer& dialog, int result) = 0;
    /// Makes a plain child window (one that paints itself and takes the mouse) inside parent,
    /// hidden unless the style has WS_VISIBLE; the parent owns it.
    virtual CWndPeer* CreateChildWindow(CWndPeer& parent, int id, DWORD style) = 0;
    /// Makes a control of a kind (edit, combo box, button, grid) inside parent at rect, in
    /// the parent's client coordinates, hidden unless the style has WS_VISIBLE; the parent owns
    /// it. Null for a kind the back end cannot make at run time.
    virtual CWndPeer* CreateControl(CWndPeer& parent, EWndKind kind, int id, DWORD style,
                                    const CRect& rect, const CString& text) = 0;
    /// The screen's width and height, the height of a horizontal and the width of a vertical
    /// scroll bar, the width of a dialog's frame (SM_CXSCREEN, SM_CYSCREEN, SM_CYHSCROLL,
    /// SM_CXVSCROLL, SM_CXDLGFRAME); 0 for any other index.
    virtual int GetSystemMetric(int index) = 0;
    /// Puts a child dialog where the placeholder control is, and hides the placeholder.
    virtual void PlaceOver(CWndPeer& child, CWndPeer& placeholder) = 0;
    /// Makes a tab control show the child window as the page of one tab.
    virtual void AttachTabPage(CWndPeer& tab, int index, CWndPeer& page) = 0;
    /// Recomputes the layout of a dialog after its controls changed size or visibility.
    virtual void Relayout(CWndPeer& dialog) { (void)dialog; }

    /// The window that has the keyboard focus, or null.
    virtual CWndPeer* GetFocus() = 0;

    virtual void SetTimer(CWndPeer& wnd, UINT_PTR id, UINT elapse) = 0;
    virtual bool KillTimer(CWndPeer& wnd, UINT_PTR id) = 0;
    /// Drops every timer of a window that is being destroyed.
    virtual void KillTimers(CWndPeer& wnd) = 0;

    /// Runs fn later on the user-interface thread; callable from any thread.
    virtual void CallAfter(std::function<void()> fn) = 0;

    /// True and the answers filled when the user chose; false when cancelled.
    virtual bool RunFileDialog(CFileDialogRequest& request) = 0;
    virtual bool RunColorDialog(CColorDialogRequest& request) = 0;
    virtual bool RunFontDialog(CFontDialogRequest& request) = 0;
    virtual bool RunFolderDialog(CFolderDialogRequest& request) = 0;
    /// Shows a pop-up menu at a screen point and returns the chosen id, 0 when dismissed.
    virtual UINT TrackPopupMenu(const std::vector<CMenuItemInfo>& items, CPoint screen,
                                CWndPeer* owner) = 0;

    /// Replaces whatever the clipboard holds with the text; false when the clipboard could
    /// not be opened.
    virtual bool SetClipboardText(const CString& text) = 0;
    /// True and the clipboard's text when it holds text; false when it holds none.
    virtual bool GetClipboardText(CString& text) = 0;
    virtual bool IsClipboardTextAvailable() = 0;
    /// Replaces whatever the clipboard holds with the bytes under the format of that name;
    /// false when the clipboard could not be opened.
    virtual bool SetClipboardData(const CString& format, std::span<const std::uint8_t> data) = 0;
    /// True and the bytes when the clipboard holds data of the named format; false otherwise.
    virtual bool GetClipboardData(const CString& format, std::vector<std::uint8_t>& data) = 0;
    virtual bool IsClipboardFormatAvailable(const CString& format) = 0;
    /// Replaces whatever the clipboard holds with a picture: `width` x `height` pixels,
    /// 0x00RRGGBB each, top row first; false when the clipboard could not be opened or the
    /// size does not match the pixels.
    virtual bool SetClipboardImage(int width, int height, std::span<const std::uint32_t> pixels) = 0;
    /// True, with the size and the pixels as SetClipboardImage takes them, when the clipboard
    /// holds a picture; false otherwise.
    virtual bool GetClipboardImage(int& width, int& height, std::vector<std::uint32_t>& pixels) = 0;

    /// Prints one page: the printer dialog, then the page drawn by `draw`; with `preview` the
    /// page is shown in a preview window instead. False when nothing was printed or shown.
    virtual bool PrintPage(const CString& title, const PrintPageFn& draw, bool preview,
                           CWndPeer* owner)
    {
        (void)title;
        (void)draw;
        (void)preview;
        (void)owner;
        return false;
    }

    /// Shows one of the program's own HTML pages (its help) in the desktop's browser; false
    /// when the page is missing or nothing could show it.
    virtual bool ShowHtmlPage(const CString& path)
    {
        (void)path;
        return false;
    }

    /// The mouse buttons and modifier keys held now, as MK_ flags.
    virtual UINT GetMouseKeyFlags() { return 0; }
    /// Where the mouse pointer is now, in screen coordinates.
    virtual CPoint GetCursorScreenPos() { return CPoint(); }

    /// Shows the busy (wait) cursor until the matching EndWaitCursor; calls nest.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

/// Headless: the built-in headless host.
template <> IWindowHost& TRegistry<IWindowHost>::Headless();

inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CXDLGFRAME = 7;
/// The back end's system metric (SM_CXSCREEN, SM_CYSCREEN, SM_CYHSCROLL, SM_CXVSCROLL,
/// SM_CXDLGFRAME).
int GetSystemMetrics(int index);

/// The mouse pointer's position on the screen.
BOOL GetCursorPos(CPoint* point);

/// Runs fn on the user-interface thread, later; callable from worker threads.
void AfxCallOnUiThread(std::function<void()> fn);
