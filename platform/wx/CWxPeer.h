// CWxPeer: a window of the wxWidgets back end. It owns no widget (the dialog's widget tree
// does) but binds the widget's events and reports what the user does to the layer. This base
// serves the plain kinds (static texts, frames, group boxes, custom windows); each family of
// controls (dialogs, edits, buttons, lists, trees, ranges) has a class of its own that mirrors
// its state into the widget and binds its events. Create makes the one a kind needs.
#pragma once

#include "platform/window/CWnd.h"
#include "platform/window/CWndPeer.h"

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/window.h>

#include <memory>
#include <type_traits>

typedef struct _cairo cairo_t;

class CImageList;
class CWxHost;
struct TCursorPicture;
class wxImageList;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxScrollBar;
class wxScrollEvent;

class CWxPeer : public CWndPeer, public wxEvtHandler
{
public:
    /// The peer of the kind's family over `window`, with its events bound.
    static std::unique_ptr<CWxPeer> Create(CWxHost& host, EWndKind kind, int id, DWORD style,
                                           CWndPeer* parent, wxWindow* window);

    CWxPeer(CWxHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent, wxWindow* window);
    ~CWxPeer() override;

    wxWindow* GetWindow() const { return m_window; }
    /// The toolkit's cursor for one the layer's handlers asked for.
    static wxCursor WxCursorOf(HCURSOR cursor);
    /// The image of one of the program's cursor pictures, its hot spot among its options;
    /// not valid when the picture cannot be read.
    static wxImage CursorImageOf(const TCursorPicture& picture);
    /// One picture of an image list at the list's size, with its transparency; not OK when
    /// the entry holds no picture.
    static wxImage ImageOf(const CImageList& images, int index);
    /// The toolkit's font for a font description (pixel heights at 96 pixels per inch).
    static wxFont WxFontOf(const LOGFONT& logFont);
    /// The window children are made in (a group box's box, a dialog's own window).
    wxWindow* GetContainer() const { return m_window; }
    /// The widget is deleted when the event loop is idle, not at once: controls made at run
    /// time (cell editors) are destroyed from inside their own key and focus events.
    void DeferDestruction() { m_deferDestruction = true; }
    /// Remembers whether the layer shows this page of a book, which the book does not change.
    void SetPageShown(bool shown) { m_pageShown = shown; }

    void DestroyNative() override;
    CString GetText() const override;
    void SetText(const CString& text) override;
    void Enable(bool enable) override;
    bool IsEnabled() const override;
    /// Shows or hides the widget. A collapsible control refits its dialog to close or open its
    /// gap; any other lays its parent out again and keeps its room.
    void Show(bool show) override;
    bool IsVisible() const override;
    void SetFocus() override;
    bool HasFocus() const override;
    CRect GetRect() const override;
    void SetRect(const CRect& rect) override;
    CSize GetClientSize() const override;
    CPoint ClientToScreen(CPoint point) const override;
    void Invalidate() override;
    void SetBackgroundColor(COLORREF color) override;
    void Update() override;
    bool AttachPaintSurface(CDC& dc) override;
    void SetRedraw(bool redraw) override;
    void OnStyleChanged(DWORD oldStyle) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    /// The window's own scroll bars are toolkit scroll bars along its right and bottom edges;
    /// the client area is what they leave.
    void OnScrollInfoChanged(int bar, bool redraw) override;
    /// The toolkit's tip of the window; a changed text shows at once.
    void SetToolTip(const CString& text, int maxWidth) override;
    /// Files dropped on the widget (or on a child of it that takes no drops itself) come to
    /// the layer through a drop target of the toolkit.
    void SetAcceptFiles(bool accept) override;
    /// The virtual-key code of a key event; 0 for keys the layer does not name.
    static UINT VirtualKeyOf(const wxKeyEvent& event);
    /// The message of a key going down: F10 and keys with Alt are the system's keys (Shift+F10
    /// asks for a context menu).
    static UINT KeyDownMessageOf(const wxKeyEvent& event, UINT key);
    /// The lParam of a key going down: one stroke, KF_REPEAT when the key was down already.
    static LPARAM KeyDownDataOf(const wxKeyEvent& event);
    // The text entries of edits and combo boxes.
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    void SetLimitText(int limit) override;
    // What the layer asks of a window that is no button or range control.
    int GetCheck() const override;
    void SetCheck(int check) override;
    void SetRange(int low, int high) override;
    void GetRange(int& low, int& high) const override;
    void SetPos(int pos) override;
    int GetPos() const override;
    /// The builder marks the controls that take no room while hidden.
    void SetCollapsible(bool collapsible) { m_collapsible = collapsible; }
    /// The builder marks the labels whose text the dialog's code completes (a caption with a
    /// unit in place of "%s"): a longer text, or a width its code gives it, widens the label
    /// and the windows around it.
    void SetGrowsWithText(bool grows) { m_growsWithText = grows; }

protected:
    /// Counts the back end's own changes of the widget while it lives.
    class CPushGuard
    {
    public:
        explicit CPushGuard(int& counter) : m_counter(counter) { ++m_counter; }
        ~CPushGuard() { --m_counter; }
        CPushGuard(const CPushGuard&) = delete;
        CPushGuard& operator=(const CPushGuard&) = delete;

    private:
        int& m_counter;
    };

    LOGFONT GetDefaultFont() override;
    void OnFontChanged() override;
    void OnSubclassed() override;
    void OnParentChanged() override;

    /// Binds the events of the family's kinds; the base binds those every window shares.
    virtual void BindKindEvents() {}

    /// Binds `fn` to an event of the widget. The widgets outlive their peers (a dialog's
    /// widgets go when the event loop is idle); a handler whose peer is gone passes its event
    /// on.
    template <class EventTag, class Fn> void On(const EventTag& type, Fn fn)
    {
        using Event = typename std::decay_t<EventTag>::EventClass;
        const std::weak_ptr<int> alive = m_alive;
        m_window->Bind(type,
                       [alive, fn](Event& e) mutable
                       {
                           if (alive.expired())
                           {
                               e.Skip();
                               return;
                           }
                           fn(e);
                       });
    }

    /// Sends the layer's mouse message for a mouse event at `point` (client coordinates), with
    /// the MK_ flags as they are after the event: `pressed` held, `released` no longer.
    LRESULT SendMouseMessage(UINT message, const wxMouseEvent& event, const wxPoint& point,
                             UINT pressed, UINT released);

    /// A family's own handler that sent the layer's message for a mouse event and passes the
    /// event on to the widget names it here, so that the shared handler does not send it again.
    void MarkMouseEventSent(const wxMouseEvent& event) { m_mouseEventSent = &event; }

    static wxImageList* MakeImageList(const CImageList& images);
    /// Expires when the peer goes; handlers bound to other widgets than the peer's own check it.
    std::weak_ptr<int> Alive() const { return m_alive; }

    CWxHost& m_host;
    wxWindow* m_window;
    /// Set while the back end itself changes the widget, so its events are not the user's.
    int m_pushing = 0;
    /// The range the layer gave (every kind keeps it; range controls also show it).
    int m_low = 0;
    int m_high = 100;

private:
    void BindEvents();
    void BindCommonEvents();
    void OnPaintEvent(wxPaintEvent& event);
    /// Places the shown scroll bars along the edges.
    void LayoutScrollBars();
    /// A scroll bar's event as WM_HSCROLL or WM_VSCROLL.
    void OnScrollBarEvent(int bar, wxScrollEvent& event);
    /// The thickness the shown bar takes from the client area (0 when hidden).
    int ScrollBarThickness(int bar) const;
    /// A label marked to grow: takes at least the width and makes the windows around it room.
    void GrowToWidth(int width);
    void Forget(wxWindowDestroyEvent& event);

    int m_frozen = 0;
    bool m_deferDestruction = false;
    /// Visibility of a page inside a book, which the book itself does not change.
    bool m_pageShown = true;
    bool m_collapsible = false;
    bool m_growsWithText = false;
    /// The toolkit's Cairo context while the window's WM_PAINT runs.
    cairo_t* m_paintContext = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    wxScrollBar* m_scrollBars[2] = {nullptr, nullptr};
    /// Wheel rotation not yet sent: smooth scrolling comes in small parts, the layer's
    /// wheel message in steps of WHEEL_DELTA.
    int m_wheelRest = 0;
    /// The mouse event whose message is sent already (see MarkMouseEventSent); null after use.
    const wxMouseEvent* m_mouseEventSent = nullptr;
};
