// CWxPeer: the state every window shares (text, place, visibility, focus, painting, fonts),
// the events every window reports (mouse, paint), and the choice of a family's peer for a kind.
#include "platform/wx/CWxPeer.h"

#include "platform/wx/CWxButtonPeer.h"
#include "platform/wx/CWxDialogPeer.h"
#include "platform/wx/CWxEditPeer.h"
#include "platform/wx/CWxGridPeer.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxListPeer.h"
#include "platform/wx/CWxRangePeer.h"
#include "platform/wx/CWxRichTextPeer.h"
#include "platform/wx/CWxTreePeer.h"
#include "platform/wx/WxText.h"

#include "platform/CResourceStore.h"
#include "platform/paint/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/DesktopWindow.h"
#include "platform/window/ResourceCursors.h"

#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/bookctrl.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/eventfilter.h>
#include <wx/graphics.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/textentry.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
/// Takes the files dropped on a window and hands them to its peer, while the peer lives.
class CWxFileDropTarget : public wxFileDropTarget
{
public:
    CWxFileDropTarget(CWndPeer& peer, std::weak_ptr<int> alive)
        : m_peer(peer), m_alive(std::move(alive))
    {
    }

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        if (m_alive.expired())
            return false;
        std::vector<CString> paths;
        paths.reserve(names.size());
        // The file system's own bytes, not the name as shown: a name that is no UTF-8 still
        // opens.
        for (const wxString& name : names)
            paths.emplace_back(std::string(name.fn_str()));
        return m_peer.UserDropFiles(paths);
    }

private:
    CWndPeer& m_peer;
    std::weak_ptr<int> m_alive;
};

/// The other window of a focus change as the focus messages carry it.
WPARAM FocusHandle(const CWxHost& host, wxWindow* window)
{
    CWndPeer* peer = window ? host.PeerOf(window) : nullptr;
    return reinterpret_cast<WPARAM>(peer ? peer->GetHandle() : nullptr);
}

/// The native cursor of one of the program's cursor pictures, made once per picture: the
/// toolkit asks for the cursor on every pointer move.
wxCursor PictureCursor(const TCursorPicture& picture)
{
    static std::map<UINT, wxCursor> made;
    const auto found = made.find(picture.id);
    if (found != made.end())
        return found->second;
    const wxImage image = CWxPeer::CursorImageOf(picture);
    const wxCursor cursor = image.IsOk() ? wxCursor(image) : wxCursor(wxCURSOR_ARROW);
    made.emplace(picture.id, cursor);
    return cursor;
}

/// The keys that are down, as the program saw them go down and up. The toolkit's own flag for
/// a key down that repeats cannot be used: on GTK it is set for a repeat but left unset for a
/// first press. A key that goes down again before it came up repeats. The dialog's key hook
/// and the window with the focus see the same press, which keeps its time.
class CHeldKeys : public wxEventFilter
{
public:
    static CHeldKeys& Get()
    {
        // Made on the first key down and never removed: the toolkit's list of filters holds
        // it to the end of the program, and every key coming up anywhere passes it.
        static CHeldKeys* const keys = []
        {
            auto* made = new CHeldKeys;
            wxEvtHandler::AddFilter(made);
            return made;
        }();
        return *keys;
    }

    /// Whether the press of `event` repeats one the key made before it came up.
    bool Press(const wxKeyEvent& event)
    {
        const int code = event.GetKeyCode();
        const long time = event.GetTimestamp();
        const auto held = std::find_if(m_keys.begin(), m_keys.end(),
                                       [code](const THeld& key) { return key.code == code; });
        if (held == m_keys.end())
        {
            m_keys.push_back({code, time, false});
            return false;
        }
        if (held->time != time)
        {
            held->time = time;
            held->repeat = true;
        }
        return held->repeat;
    }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_UP)
        {
            const int code = static_cast<wxKeyEvent&>(event).GetKeyCode();
            std::erase_if(m_keys, [code](const THeld& key) { return key.code == code; });
        }
        // Keys that come up while another program has the keyboard are never seen.
        else if (type == wxEVT_ACTIVATE_APP && !static_cast<wxActivateEvent&>(event).GetActive())
            m_keys.clear();
        return Event_Skip;
    }

private:
    struct THeld
    {
        int code;
        long time;
        bool repeat;
    };
    std::vector<THeld> m_keys;
};
} // namespace

wxImage CWxPeer::CursorImageOf(const TCursorPicture& picture)
{
    const wxSize size(kCursorPictureSize, kCursorPictureSize);
    // The SVG reader wants text that ends in a zero byte.
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(std::string(picture.svg).c_str(), size);
    if (!bundle.IsOk())
        return wxImage();
    wxImage image = bundle.GetBitmap(size).ConvertToImage();
    if (!image.IsOk())
        return image;
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, picture.hotSpot.x);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, picture.hotSpot.y);
    return image;
}

wxCursor CWxPeer::WxCursorOf(HCURSOR cursor)
{
    if (const std::optional<TCursorPicture> picture = GetCursorPicture(cursor))
        return PictureCursor(*picture);
    switch (static_cast<int>(reinterpret_cast<std::uintptr_t>(cursor)))
    {
    case IDC_HAND:
        return wxCursor(wxCURSOR_HAND);
    case IDC_SIZENWSE:
        return wxCursor(wxCURSOR_SIZENWSE);
    case IDC_SIZENESW:
        return wxCursor(wxCURSOR_SIZENESW);
    case IDC_SIZEWE:
        return wxCursor(wxCURSOR_SIZEWE);
    case IDC_SIZENS:
        return wxCursor(wxCURSOR_SIZENS);
    case IDC_SIZEALL:
        return wxCursor(wxCURSOR_SIZING);
    case IDC_NO:
        return wxCursor(wxCURSOR_NO_ENTRY);
    case IDC_DRAGCOPY:
        return wxCursor(wxCURSOR_CROSS);
    case IDC_DRAGMOVE:
        return wxCursor(wxCURSOR_SIZING);
    default:
        return wxCursor(wxCURSOR_ARROW);
    }
}

std::unique_ptr<CWxPeer> CWxPeer::Create(CWxHost& host, EWndKind kind, int id, DWORD style,
                                         CWndPeer* parent, wxWindow* window)
{
    std::unique_ptr<CWxPeer> peer;
    switch (kind)
    {
    case EWndKind::Dialog:
        peer = std::make_unique<CWxDialogPeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::Custom:
        if (IsRichTextWindow(kind, style))
            peer = std::make_unique<CWxRichTextPeer>(host, kind, id, style, parent, window);
        else
            peer = std::make_unique<CWxPeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::Edit:
        peer = std::make_unique<CWxEditPeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::Button:
    case EWndKind::CheckBox:
    case EWndKind::RadioButton:
        peer = std::make_unique<CWxButtonPeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::ListBox:
        // An owner-drawn list box is a plain window: the layer keeps its rows and paints them.
        if (IsOwnerDrawnWindow(kind, style))
            peer = std::make_unique<CWxPeer>(host, kind, id, style, parent, window);
        else
            peer = std::make_unique<CWxListPeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::ComboBox:
    case EWndKind::ListView:
    case EWndKind::Tab:
        peer = std::make_unique<CWxListPeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::Grid:
        peer = std::make_unique<CWxGridPeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::TreeView:
        peer = std::make_unique<CWxTreePeer>(host, kind, id, style, parent, window);
        break;
    case EWndKind::Spin:
    case EWndKind::Slider:
    case EWndKind::Progress:
        peer = std::make_unique<CWxRangePeer>(host, kind, id, style, parent, window);
        break;
    default:
        peer = std::make_unique<CWxPeer>(host, kind, id, style, parent, window);
        break;
    }
    // After construction, so that the family's own bindings are reached.
    peer->BindEvents();
    return peer;
}

CWxPeer::CWxPeer(CWxHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent,
                 wxWindow* window)
    : CWndPeer(kind, id, style, parent), m_host(host), m_window(window)
{
    m_host.Register(m_window, GetHandle());
}

CWxPeer::~CWxPeer()
{
    m_alive.reset();
    if (m_window)
    {
        m_host.Unregister(m_window);
        m_window->Unbind(wxEVT_DESTROY, &CWxPeer::Forget, this);
    }
}

void CWxPeer::Forget(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetWindow() == m_window)
    {
        m_host.Unregister(m_window);
        m_window = nullptr;
    }
}

void CWxPeer::DestroyNative()
{
    wxWindow* window = m_window;
    if (!window)
        return;
    m_host.Unregister(window);
    window->Unbind(wxEVT_DESTROY, &CWxPeer::Forget, this);
    m_window = nullptr;
    // A page of a tab control leaves the book first, which would otherwise delete it again;
    // an empty page keeps the tab.
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetParent()))
    {
        const int index = book->FindPage(window);
        if (index != wxNOT_FOUND)
        {
            const wxString text = book->GetPageText(static_cast<size_t>(index));
            const bool selected = book->GetSelection() == index;
            book->RemovePage(static_cast<size_t>(index));
            book->InsertPage(static_cast<size_t>(index), new wxPanel(book), text, selected);
        }
    }
    window->Hide();
    if (m_deferDestruction)
    {
        wxTheApp->ScheduleForDestruction(window);
        return;
    }
    // Top-level windows go when the event loop is idle; children at once.
    window->Destroy();
}

// ---- Events ------------------------------------------------------------------------------

void CWxPeer::BindEvents()
{
    m_window->Bind(wxEVT_DESTROY, &CWxPeer::Forget, this);
    BindCommonEvents();
    BindKindEvents();
}

void CWxPeer::BindCommonEvents()
{
    const HWND self = GetHandle();
    // Mouse messages carry client coordinates and the MK_ flags as they are after the event
    // (a button that went down is held, one that came up is not).
    auto mouse = [this](UINT message, UINT pressed, UINT released)
    {
        return [this, message, pressed, released](wxMouseEvent& e)
        {
            e.Skip();
            if (m_mouseEventSent == &e)
            {
                m_mouseEventSent = nullptr;
                return;
            }
            SendMouseMessage(message, e, e.GetPosition(), pressed, released);
        };
    };
    On(wxEVT_LEFT_DOWN,
       [this, self, down = mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0)](wxMouseEvent& e) mutable
       {
           down(e);
           if (IsWindow(self) && GetKind() == EWndKind::Static && (GetStyle() & SS_NOTIFY))
               NotifyCommand(STN_CLICKED);
       });
    On(wxEVT_LEFT_UP, mouse(WM_LBUTTONUP, 0, MK_LBUTTON));
    On(wxEVT_RIGHT_DOWN, mouse(WM_RBUTTONDOWN, MK_RBUTTON, 0));
    On(wxEVT_RIGHT_UP, mouse(WM_RBUTTONUP, 0, MK_RBUTTON));
    On(wxEVT_MIDDLE_DOWN, mouse(WM_MBUTTONDOWN, MK_MBUTTON, 0));
    On(wxEVT_MIDDLE_UP, mouse(WM_MBUTTONUP, 0, MK_MBUTTON));
    On(wxEVT_LEFT_DCLICK, mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 0));
    On(wxEVT_MOTION, mouse(WM_MOUSEMOVE, 0, 0));
    On(wxEVT_MOUSEWHEEL,
       [this](wxMouseEvent& e)
       {
           if (e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
           {
               e.Skip();
               return;
           }
           // Smooth scrolling gives parts of a notch: they add up to whole steps.
           const int delta = e.GetWheelDelta() > 0 ? e.GetWheelDelta() : WHEEL_DELTA;
           m_wheelRest += e.GetWheelRotation() * WHEEL_DELTA / delta;
           const int steps = m_wheelRest / WHEEL_DELTA;
           if (steps == 0)
               return;
           m_wheelRest -= steps * WHEEL_DELTA;
           const wxPoint screen = m_window->ClientToScreen(e.GetPosition());
           const auto rotation = static_cast<short>(steps * WHEEL_DELTA);
           if (!SendToWnd(WM_MOUSEWHEEL,
                          MAKEWPARAM(CWxHost::MouseKeyFlagsOf(e),
                                     static_cast<unsigned short>(rotation)),
                          MAKELPARAM(static_cast<UINT>(screen.x), static_cast<UINT>(screen.y))))
               e.Skip();
       });
    On(wxEVT_PAINT, [this](wxPaintEvent& e) { OnPaintEvent(e); });
    // Key downs were offered to the dialog's pre-translation filters by its key hook.
    On(wxEVT_KEY_DOWN,
       [this](wxKeyEvent& e)
       {
           const UINT key = VirtualKeyOf(e);
           const UINT message = KeyDownMessageOf(e, key);
           // The layer's handler decides; without one, or when it asks for the control's own
           // handling, the widget gets the key too.
           if (key == 0 || !GetWnd()->FindMessageEntry(message, 0, 0))
           {
               e.Skip();
               return;
           }
           TakeDefaultRequest();
           const HWND self = GetHandle();
           SendToWnd(message, key, KeyDownDataOf(e));
           if (!IsWindow(self) || TakeDefaultRequest())
               e.Skip();
       });
    // The toolkit has no hook for keys coming up: they are offered to the filters here.
    On(wxEVT_KEY_UP,
       [this](wxKeyEvent& e)
       {
           UINT key = VirtualKeyOf(e);
           if (e.GetKeyCode() == WXK_CONTROL)
               key = VK_CONTROL;
           else if (e.GetKeyCode() == WXK_SHIFT)
               key = VK_SHIFT;
           const LPARAM data = MAKELPARAM(1, KF_REPEAT | KF_UP);
           if (key != 0 && PreTranslate(WM_KEYUP, key, data))
               return;
           e.Skip();
           if (key != 0 && GetWnd()->FindMessageEntry(WM_KEYUP, 0, 0))
               SendToWnd(WM_KEYUP, key, data);
       });
    On(wxEVT_SET_FOCUS,
       [this](wxFocusEvent& e)
       {
           e.Skip();
           SendToWnd(WM_SETFOCUS, FocusHandle(m_host, e.GetWindow()));
       });
    On(wxEVT_KILL_FOCUS,
       [this](wxFocusEvent& e)
       {
           e.Skip();
           SendToWnd(WM_KILLFOCUS, FocusHandle(m_host, e.GetWindow()));
       });
    // The toolkit reports a capture taken from outside the layer (another program, a grab of
    // the toolkit's own): the window hears who took it, as when a window of ours takes it, and
    // then that its mode is cancelled, which the windows that only end their drags on a
    // cancelled mode wait for.
    On(wxEVT_MOUSE_CAPTURE_LOST,
       [this](wxMouseCaptureLostEvent&)
       {
           const HWND self = GetHandle();
           if (CWnd::CaptureHolder() == self)
               CWnd::CaptureHolder() = nullptr;
           const HWND holder = CWnd::CaptureHolder();
           const HWND taker = holder && holder != self ? holder : GetDesktopWindow();
           SendToWnd(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(taker));
           if (IsWindow(self))
               SendToWnd(WM_CANCELMODE);
       });
    // Every time the pointer leaves, not only after a window asked: the windows that track it
    // only clear a hover mark.
    On(wxEVT_LEAVE_WINDOW,
       [this](wxMouseEvent& e)
       {
           e.Skip();
           SendToWnd(WM_MOUSELEAVE);
       });
    // A window whose WM_SETCURSOR handler picks a cursor gets it; the others keep the
    // toolkit's.
    On(wxEVT_SET_CURSOR,
       [this, self](wxSetCursorEvent& e)
       {
           ::SetCursor(nullptr);
           const LRESULT handled = SendToWnd(WM_SETCURSOR, reinterpret_cast<WPARAM>(self),
                                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
           const HCURSOR cursor = ::GetCursor();
           if (handled && cursor)
               e.SetCursor(WxCursorOf(cursor));
           else
               e.Skip();
       });
    // A top-level window hears where the user moved it.
    if (m_window->IsTopLevel())
        On(wxEVT_MOVE,
           [this](wxMoveEvent& e)
           {
               e.Skip();
               const CPoint place = GetRect().TopLeft();
               SendToWnd(WM_MOVE, 0,
                         MAKELPARAM(static_cast<UINT>(place.x), static_cast<UINT>(place.y)));
           });
    // Windows lay out what they hold when their size changes.
    On(wxEVT_SIZE,
       [this](wxSizeEvent& e)
       {
           e.Skip();
           LayoutScrollBars();
           const CSize size = GetClientSize();
           SendToWnd(WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<UINT>(size.cx), static_cast<UINT>(size.cy)));
       });
}

LRESULT CWxPeer::SendMouseMessage(UINT message, const wxMouseEvent& event, const wxPoint& point,
                                  UINT pressed, UINT released)
{
    const UINT flags = (CWxHost::MouseKeyFlagsOf(event) | pressed) & ~released;
    return SendToWnd(message, flags,
                     MAKELPARAM(static_cast<UINT>(point.x), static_cast<UINT>(point.y)));
}

UINT CWxPeer::VirtualKeyOf(const wxKeyEvent& event)
{
    static const struct
    {
        int wx;
        UINT vk;
    } kKeys[] = {
        {WXK_BACK, VK_BACK},     {WXK_TAB, VK_TAB},         {WXK_RETURN, VK_RETURN},
        {WXK_ESCAPE, VK_ESCAPE}, {WXK_SPACE, VK_SPACE},     {WXK_PAGEUP, VK_PRIOR},
        {WXK_PAGEDOWN, VK_NEXT}, {WXK_END, VK_END},         {WXK_HOME, VK_HOME},
        {WXK_LEFT, VK_LEFT},     {WXK_UP, VK_UP},           {WXK_RIGHT, VK_RIGHT},
        {WXK_DOWN, VK_DOWN},     {WXK_INSERT, VK_INSERT},   {WXK_DELETE, VK_DELETE},
        {WXK_NUMPAD_ENTER, VK_RETURN}, {WXK_CLEAR, VK_CLEAR},
        // The keypad's 5 without Num Lock.
        {WXK_NUMPAD_BEGIN, VK_CLEAR},
    };
    const int code = event.GetKeyCode();
    for (const auto& k : kKeys)
    {
        if (k.wx == code)
            return k.vk;
    }
    // The function keys are consecutive in both tables.
    if (code >= WXK_F1 && code <= WXK_F12)
        return VK_F1 + static_cast<UINT>(code - WXK_F1);
    // Letters and digits are their own virtual keys.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return static_cast<UINT>(code);
    return 0;
}

UINT CWxPeer::KeyDownMessageOf(const wxKeyEvent& event, UINT key)
{
    return key == VK_F10 || event.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN;
}

LPARAM CWxPeer::KeyDownDataOf(const wxKeyEvent& event)
{
    return MAKELPARAM(1, CHeldKeys::Get().Press(event) ? KF_REPEAT : 0);
}

void CWxPeer::SetToolTip(const CString& text, int maxWidth)
{
    const bool changed = text != GetToolTip();
    CWndPeer::SetToolTip(text, maxWidth);
    if (!m_window || !changed)
        return;
    // GTK wraps its tips at a width of its own; the layer's limit has no toolkit call here.
    if (text.IsEmpty())
        m_window->UnsetToolTip();
    else
        m_window->SetToolTip(ToWx(text));
}

int CWxPeer::ScrollBarThickness(int bar) const
{
    const wxScrollBar* scrollBar = m_scrollBars[bar];
    if (!scrollBar || !scrollBar->IsShown())
        return 0;
    const wxSize best = scrollBar->GetBestSize();
    return bar == SB_HORZ ? best.y : best.x;
}

void CWxPeer::OnScrollInfoChanged(int bar, bool redraw)
{
    if (!m_window)
        return;
    const bool shown = IsScrollBarShown(bar);
    wxScrollBar*& scrollBar = m_scrollBars[bar];
    if (!scrollBar && !shown)
        return;
    if (!scrollBar)
    {
        scrollBar = new wxScrollBar(m_window, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    bar == SB_HORZ ? wxSB_HORIZONTAL : wxSB_VERTICAL);
        const std::weak_ptr<int> alive = Alive();
        scrollBar->Bind(wxEVT_SCROLL_LINEUP, [this, alive, bar](wxScrollEvent& e)
                        { if (!alive.expired()) OnScrollBarEvent(bar, e); });
        for (const auto& type : {wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
                                 wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                 wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP,
                                 wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_CHANGED})
            scrollBar->Bind(type, [this, alive, bar](wxScrollEvent& e)
                            { if (!alive.expired()) OnScrollBarEvent(bar, e); });
    }
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(bar, info);
    const int range = std::max(0, info.nMax - info.nMin + 1);
    const int page = static_cast<int>(info.nPage);
    scrollBar->SetScrollbar(info.nPos - info.nMin, std::max(1, page), range, std::max(1, page),
                            redraw);
    // A bar cannot grey out one arrow alone: it takes input until both are greyed out.
    scrollBar->Enable(info.nMax > info.nMin && GetScrollBarDisabledArrows(bar) != ESB_DISABLE_BOTH);
    const bool wasShown = scrollBar->IsShown();
    scrollBar->Show(shown);
    LayoutScrollBars();
    // The client area changed with the bars: the window lays itself out again.
    if (wasShown != shown)
    {
        const CSize size = GetClientSize();
        SendToWnd(WM_SIZE, SIZE_RESTORED,
                  MAKELPARAM(static_cast<UINT>(size.cx), static_cast<UINT>(size.cy)));
    }
}

void CWxPeer::LayoutScrollBars()
{
    if (!m_window)
        return;
    const wxSize full = m_window->GetClientSize();
    const int horizontal = ScrollBarThickness(SB_HORZ);
    const int vertical = ScrollBarThickness(SB_VERT);
    if (m_scrollBars[SB_HORZ] && m_scrollBars[SB_HORZ]->IsShown())
        m_scrollBars[SB_HORZ]->SetSize(0, full.y - horizontal, std::max(0, full.x - vertical),
                                       horizontal);
    if (m_scrollBars[SB_VERT] && m_scrollBars[SB_VERT]->IsShown())
        m_scrollBars[SB_VERT]->SetSize(full.x - vertical, 0, vertical,
                                       std::max(0, full.y - horizontal));
}

void CWxPeer::OnScrollBarEvent(int bar, wxScrollEvent& event)
{
    const wxEventType type = event.GetEventType();
    UINT code = SB_ENDSCROLL;
    if (type == wxEVT_SCROLL_LINEUP)
        code = SB_LINEUP;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        code = SB_LINEDOWN;
    else if (type == wxEVT_SCROLL_PAGEUP)
        code = SB_PAGEUP;
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        code = SB_PAGEDOWN;
    else if (type == wxEVT_SCROLL_THUMBTRACK)
        code = SB_THUMBTRACK;
    else if (type == wxEVT_SCROLL_THUMBRELEASE)
        code = SB_THUMBPOSITION;
    else if (type == wxEVT_SCROLL_TOP)
        code = SB_TOP;
    else if (type == wxEVT_SCROLL_BOTTOM)
        code = SB_BOTTOM;
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(bar, info);
    const int position = info.nMin + event.GetPosition();
    SetScrollTrackPos(bar, position);
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    SendToWnd(message, MAKEWPARAM(code, static_cast<unsigned>(position) & 0xFFFF), 0);
    // A finished step or drag ends like the bars of the system: with SB_ENDSCROLL.
    if (code != SB_THUMBTRACK && code != SB_ENDSCROLL)
        SendToWnd(message, SB_ENDSCROLL, 0);
}

void CWxPeer::CaptureMouse()
{
    if (m_window && !m_window->HasCapture())
        m_window->CaptureMouse();
}

void CWxPeer::ReleaseMouse()
{
    if (m_window && m_window->HasCapture())
        m_window->ReleaseMouse();
}

void CWxPeer::OnParentChanged()
{
    auto* parent = dynamic_cast<CWxPeer*>(GetParent());
    if (!m_window || !parent || !parent->GetWindow())
        return;
    const CRect rect = GetRect();
    (void)m_window->Reparent(parent->GetWindow());
    SetRect(rect);
}

void CWxPeer::OnSubclassed()
{
    // A window that wants the arrow keys (or all keys) gets them before dialog navigation.
    CWnd* wnd = GetSubclass();
    if (!m_window || !wnd || !wnd->FindMessageEntry(WM_GETDLGCODE, 0, 0))
        return;
    const LRESULT code = wnd->SendMessage(WM_GETDLGCODE);
    if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
        m_window->SetWindowStyleFlag(m_window->GetWindowStyleFlag() | wxWANTS_CHARS);
}

// ---- Window state --------------------------------------------------------------------------

CString CWxPeer::GetText() const
{
    if (!m_window)
        return CString();
    return FromWx(m_window->GetLabel());
}

void CWxPeer::SetText(const CString& text)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    m_window->SetLabel(ToWx(text));
    if (GetKind() == EWndKind::Static || GetKind() == EWndKind::Button)
        m_window->InvalidateBestSize();
    if (m_growsWithText)
        GrowToWidth(m_window->GetBestSize().x);
}

void CWxPeer::GrowToWidth(int width)
{
    // The label took its least width from the template's text; a completed text that needs
    // more would be cut off.
    const wxSize least = m_window->GetMinSize();
    if (!m_window->GetContainingSizer() || least.x < 0 || width <= least.x)
        return;
    m_window->SetMinSize(wxSize(width, least.y));
    // Each window around it makes room in turn; the top-level window grows to hold them (it
    // never shrinks here) and each is laid out again, outermost first.
    wxWindow* top = wxGetTopLevelParent(m_window);
    std::vector<wxWindow*> chain;
    for (wxWindow* w = m_window->GetParent(); w; w = w->GetParent())
    {
        chain.push_back(w);
        if (w == top)
            break;
    }
    for (wxWindow* w : chain)
    {
        w->InvalidateBestSize();
        if (wxSizer* sizer = w->GetSizer(); sizer && w != top)
        {
            const wxSize need = sizer->GetMinSize();
            const wxSize had = w->GetMinClientSize();
            w->SetMinClientSize(wxSize(std::max(need.x, had.x), std::max(need.y, had.y)));
        }
    }
    if (top && top->GetSizer())
    {
        const wxSize need = top->GetSizer()->ComputeFittingClientSize(top);
        const wxSize now = top->GetClientSize();
        if (need.x > now.x || need.y > now.y)
        {
            const wxSize least = top->GetMinClientSize();
            top->SetMinClientSize(wxSize(std::max(need.x, least.x), std::max(need.y, least.y)));
            top->SetClientSize(wxSize(std::max(need.x, now.x), std::max(need.y, now.y)));
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Layout();
}

void CWxPeer::Enable(bool enable)
{
    if (m_window)
        m_window->Enable(enable);
}

bool CWxPeer::IsEnabled() const
{
    return m_window && m_window->IsThisEnabled();
}

void CWxPeer::Show(bool show)
{
    if (!m_window)
        return;
    // A book shows its pages itself (and drops the tab of a hidden one): only remember.
    if (dynamic_cast<wxBookCtrlBase*>(m_window->GetParent()))
    {
        m_pageShown = show;
        return;
    }
    if (m_window->IsShown() == show)
        return;
    m_window->Show(show);
    // Only a control the template builder placed as collapsible moves the others: a window
    // made by code outside the dialog's sizers, or a placeholder, must not refit the dialog.
    if (m_collapsible && m_window->GetContainingSizer())
    {
        for (CWndPeer* up = GetParent(); up; up = up->GetParent())
        {
            if (auto* dialog = dynamic_cast<CWxDialogPeer*>(up))
            {
                dialog->FitToLayout();
                return;
            }
        }
    }
    if (GetParent() && m_window->GetParent())
        m_window->GetParent()->Layout();
}

bool CWxPeer::IsVisible() const
{
    if (m_window && dynamic_cast<wxBookCtrlBase*>(m_window->GetParent()))
        return m_pageShown;
    return m_window && m_window->IsShown();
}

void CWxPeer::SetFocus()
{
    if (m_window)
        m_window->SetFocus();
}

bool CWxPeer::HasFocus() const
{
    wxWindow* focus = wxWindow::FindFocus();
    return m_window && focus && (focus == m_window || m_window->IsDescendant(focus));
}

CRect CWxPeer::GetRect() const
{
    if (!m_window)
        return CRect();
    const wxRect r = m_window->GetRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

void CWxPeer::SetRect(const CRect& rect)
{
    if (!m_window)
        return;
    // A rectangle turned inside out (a layout squeezed below its margins) is an empty window:
    // the toolkit reads -1 as "its own size" and refuses anything below.
    int height = std::max(rect.Height(), 0);
    // A drop-down combo box's height names how far its list drops; the box itself keeps the
    // height of one line, whatever the caller asked.
    if (GetKind() == EWndKind::ComboBox && (GetStyle() & 0x3) != CBS_SIMPLE)
        height = m_window->GetBestSize().y;
    m_window->SetSize(rect.left, rect.top, std::max(rect.Width(), 0), height);
    // A caption that its code widened for the text it paints keeps that width in the layout.
    if (m_growsWithText)
        GrowToWidth(rect.Width());
}

CSize CWxPeer::GetClientSize() const
{
    if (!m_window)
        return CSize();
    const wxSize s = m_window->GetClientSize();
    return CSize(std::max(0, s.x - ScrollBarThickness(SB_VERT)),
                 std::max(0, s.y - ScrollBarThickness(SB_HORZ)));
}

CPoint CWxPeer::ClientToScreen(CPoint point) const
{
    if (!m_window)
        return point;
    const wxWindow* top = wxGetTopLevelParent(m_window);
    if (top && !top->IsShown())
    {
        // The toolkit places a window on the screen only once its top-level window is shown;
        // before that (a frame laying out its bars) the positions within the hidden window
        // and the top-level window's own position give the same answer it will give then.
        wxPoint p(point.x, point.y);
        for (const wxWindow* w = m_window; w; w = w->GetParent())
        {
            p += w->GetClientAreaOrigin();
            if (w->IsTopLevel())
            {
                p += w->GetPosition();
                break;
            }
            p += w->GetPosition();
        }
        return CPoint(p.x, p.y);
    }
    const wxPoint p = m_window->ClientToScreen(wxPoint(point.x, point.y));
    return CPoint(p.x, p.y);
}

void CWxPeer::SetBackgroundColor(COLORREF color)
{
    CWndPeer::SetBackgroundColor(color);
    if (!m_window)
        return;
    m_window->SetOwnBackgroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
    m_window->Refresh();
}

void CWxPeer::Invalidate()
{
    if (m_window)
        m_window->Refresh();
}

void CWxPeer::Update()
{
    if (m_window)
        m_window->Update();
}

void CWxPeer::OnPaintEvent(wxPaintEvent& event)
{
    // Windows of the layer that paint themselves replace the widget's own painting; the rest
    // are left to the toolkit.
    CWnd* wnd = GetWnd();
    const bool ownerDrawn = IsOwnerDrawnWindow(GetKind(), GetStyle());
    if (!m_window || !(ownerDrawn || wnd->FindMessageEntry(WM_PAINT, 0, 0)))
    {
        event.Skip();
        return;
    }
    wxPaintDC dc(m_window);
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!context)
        return;
    const std::weak_ptr<int> alive = m_alive;
    m_paintContext = context;
    SendToWnd(WM_PAINT);
    if (!alive.expired())
        m_paintContext = nullptr;
}

bool CWxPeer::AttachPaintSurface(CDC& dc)
{
    if (!m_paintContext)
        return false;
    return dc.AttachContext(m_paintContext, CRect(CPoint(), GetClientSize())) != FALSE;
}

LOGFONT CWxPeer::GetDefaultFont()
{
    const wxFont font = m_window ? m_window->GetFont() : wxNullFont;
    if (!font.IsOk())
        return CWndPeer::GetDefaultFont();
    LOGFONT logFont;
    // The painter draws at 96 pixels per inch, as the toolkit's fonts are laid out here.
    logFont.lfHeight = -static_cast<LONG>(std::lround(font.GetFractionalPointSize() * 96 / 72));
    logFont.lfWeight = font.GetNumericWeight();
    logFont.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL;
    logFont.lfUnderline = font.GetUnderlined();
    logFont.lfStrikeOut = font.GetStrikethrough();
    const std::string face(font.GetFaceName().utf8_str());
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return logFont;
}

wxFont CWxPeer::WxFontOf(const LOGFONT& logFont)
{
    // Pixel heights back to points; a positive (cell) height counts as the character height.
    const double points = std::abs(logFont.lfHeight) * 72.0 / 96;
    wxFontInfo info(points > 0 ? points : wxNORMAL_FONT->GetFractionalPointSize());
    info.FaceName(wxString::FromUTF8(logFont.lfFaceName))
        .Weight(logFont.lfWeight > 0 ? logFont.lfWeight : wxFONTWEIGHT_NORMAL)
        .Italic(logFont.lfItalic != 0)
        .Underlined(logFont.lfUnderline != 0)
        .Strikethrough(logFont.lfStrikeOut != 0);
    return wxFont(info);
}

void CWxPeer::OnFontChanged()
{
    LOGFONT logFont;
    if (!m_window || !GetFont().GetLogFont(&logFont))
        return;
    m_window->SetFont(WxFontOf(logFont));
    m_window->InvalidateBestSize();
    m_window->Refresh();
}

void CWxPeer::SetAcceptFiles(bool accept)
{
    const bool was = IsAcceptingFiles();
    CWndPeer::SetAcceptFiles(accept);
    if (!m_window || was == accept)
        return;
    // The window owns its drop target and deletes the one it had.
    m_window->SetDropTarget(accept ? new CWxFileDropTarget(*this, m_alive) : nullptr);
}

void CWxPeer::SetRedraw(bool redraw)
{
    if (!m_window)
        return;
    if (!redraw && m_frozen == 0)
    {
        m_window->Freeze();
        m_frozen = 1;
    }
    else if (redraw && m_frozen)
    {
        m_frozen = 0;
        m_window->Thaw();
    }
}

void CWxPeer::OnStyleChanged(DWORD oldStyle)
{
    if (!m_window)
        return;
    if (GetKind() == EWndKind::Static && ((oldStyle ^ GetStyle()) & SS_TYPEMASK))
    {
        long style = m_window->GetWindowStyleFlag() & ~(wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL);
        const DWORD type = GetStyle() & SS_TYPEMASK;
        if (type == SS_RIGHT)
            style |= wxALIGN_RIGHT;
        else if (type == SS_CENTER)
            style |= wxALIGN_CENTRE_HORIZONTAL;
        m_window->SetWindowStyleFlag(style);
        m_window->Refresh();
    }
}

void CWxPeer::SetSel(int start, int end)
{
    auto* edit = dynamic_cast<wxTextEntry*>(m_window);
    if (!edit)
        return;
    const long last = edit->GetLastPosition();
    if (start == -1)
    {
        edit->SetInsertionPointEnd();
        return;
    }
    edit->SetSelection(std::min<long>(start, last), end < 0 ? last : std::min<long>(end, last));
}

void CWxPeer::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (auto* edit = dynamic_cast<wxTextEntry*>(m_window))
    {
        long from = 0;
        long to = 0;
        edit->GetSelection(&from, &to);
        start = static_cast<int>(from);
        end = static_cast<int>(to);
    }
}

void CWxPeer::SetLimitText(int limit)
{
    CWndPeer::SetLimitText(limit);
    if (auto* edit = dynamic_cast<wxTextEntry*>(m_window))
        edit->SetMaxLength(static_cast<unsigned long>(std::max(limit, 0)));
}

int CWxPeer::GetCheck() const
{
    return BST_UNCHECKED;
}

void CWxPeer::SetCheck(int check)
{
    (void)check;
}

void CWxPeer::SetRange(int low, int high)
{
    m_low = low;
    m_high = high;
}

void CWxPeer::GetRange(int& low, int& high) const
{
    low = m_low;
    high = m_high;
}

void CWxPeer::SetPos(int pos)
{
    (void)pos;
}

int CWxPeer::GetPos() const
{
    return 0;
}

// ---- Images --------------------------------------------------------------------------------

wxImage CWxPeer::ImageOf(const CImageList& images, int index)
{
    const CSize size = images.GetImageSize();
    const CImageEntry& entry = images.GetImage(index);
    wxImage image;
    if (!entry.resource.IsEmpty())
    {
        if (auto data = CResourceStore::Find(entry.resource.str()))
            image = wxBitmapBundle::FromSVG(std::string(*data).c_str(), wxSize(size.cx, size.cy))
                        .GetBitmap(wxSize(size.cx, size.cy))
                        .ConvertToImage();
    }
    else if (entry.width > 0 && entry.height > 0 &&
             entry.pixels.size() == static_cast<size_t>(entry.width) * entry.height)
    {
        image.Create(entry.width, entry.height);
        image.InitAlpha();
        for (int y = 0; y < entry.height; ++y)
        {
            for (int x = 0; x < entry.width; ++x)
            {
                const std::uint32_t p = entry.pixels[static_cast<size_t>(y * entry.width + x)];
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                image.SetAlpha(x, y, (p >> 24) & 0xFF);
            }
        }
    }
    if (!image.IsOk())
        return image;
    if (!image.HasAlpha())
        image.InitAlpha();
    if (image.GetWidth() != size.cx || image.GetHeight() != size.cy)
        image.Rescale(size.cx, size.cy);
    return image;
}


wxImageList* CWxPeer::MakeImageList(const CImageList& images)
{
    const CSize size = images.GetImageSize();
    auto* list = new wxImageList(size.cx, size.cy, true, images.GetImageCount());
    for (int i = 0; i < images.GetImageCount(); ++i)
    {
        const wxImage image = ImageOf(images, i);
        list->Add(image.IsOk() ? wxBitmap(image) : wxBitmap(size.cx, size.cy));
    }
    return list;
}
