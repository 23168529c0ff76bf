// CCmdTarget: an object that takes part in command routing. Each class may declare a message
// map, a table from (message, notification code, id range) to an On... handler; lookups walk
// from the object's own class to its bases. OnCmdMsg offers commands, control notifications
// and update-command-UI requests to the map; classes override it to chain further targets.
#pragma once

#include "platform/CObject.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/WindowMessages.h"

class CCmdTarget;
class CCmdUI;
struct CMessageMapEntry;

/// The arguments a message-map handler thunk receives.
struct CMsgArgs
{
    UINT message = 0;
    UINT id = 0;
    int code = 0;
    void* extra = nullptr;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
};

/// One entry of a message map. For WM_COMMAND entries `code` is the notification code
/// (CN_COMMAND, a control notification or CN_UPDATE_COMMAND_UI); for WM_NOTIFY entries the low
/// word of the notify code; for other messages 0. The handler returns whether it handled.
struct CMessageMapEntry
{
    UINT message;
    UINT code;
    UINT firstId;
    UINT lastId;
    BOOL (*handler)(CCmdTarget* target, CMsgArgs& args);
};

struct CMessageMap
{
    const CMessageMap* (*pfnGetBaseMap)();
    const CMessageMapEntry* lpEntries;
};

/// Filled instead of calling the handler when OnCmdMsg is only asked whether one exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget = nullptr;
    const CMessageMapEntry* pEntry = nullptr;
};

/// The extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY
{
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    /// Offers a command (nCode CN_COMMAND or a control notification), an update request
    /// (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) or a notify (nCode MAKELONG(code, WM_NOTIFY),
    /// pExtra an AFX_NOTIFY) to this target's message map. With pHandlerInfo only reports
    /// whether a handler exists. Returns nonzero when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    virtual const CMessageMap* GetMessageMap() const;

    /// The first matching entry, searching this class's map before its bases'.
    const CMessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;

protected:
    static const CMessageMap* GetThisMessageMap();
    /// Runs the map entry of a plain window message; FALSE when the map has none.
    BOOL DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// ---- Message map declaration and definition ----------------------------------------------

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const CMessageMap* GetThisMessageMap();                                                 \
    const CMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const CMessageMap* theClass::GetMessageMap() const                                             \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const CMessageMap* theClass::GetThisMessageMap()                                               \
    {                                                                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const CMessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, nullptr                                                                        \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const CMessageMap map = {&TheBaseClass::GetThisMessageMap, entries};                    \
    return &map;                                                                                   \
    }

#define SORVIK_MAP_ENTRY(message, code, first, last, body)                                         \
    {(message), static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last),        \
     [](CCmdTarget* target, CMsgArgs& args) -> BOOL                                                \
     {                                                                                             \
         ThisClass* self = static_cast<ThisClass*>(target);                                        \
         (void)self;                                                                               \
         (void)args;                                                                               \
         body                                                                                      \
     }},

// Commands (menu items, buttons, accelerators).
#define ON_COMMAND(id, fn)                                                                         \
    SORVIK_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, self->fn(); return TRUE;)
/// fn(UINT id) returns BOOL; FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, fn)                                                                      \
    SORVIK_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return self->fn(args.id);)
#define ON_COMMAND_RANGE(first, last, fn)                                                          \
    SORVIK_MAP_ENTRY(WM_COMMAND, CN_COMMAND, first, last, self->fn(args.id); return TRUE;)
/// The request counts as handled unless the handler asks the CCmdUI to continue routing.
#define ON_UPDATE_COMMAND_UI(id, fn) ON_UPDATE_COMMAND_UI_RANGE(id, id, fn)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                \
    SORVIK_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, first, last,                                \
                     CCmdUI* ui = static_cast<CCmdUI*>(args.extra);                                \
                     ui->m_bContinueRouting = FALSE; self->fn(ui);                                 \
                     return !ui->m_bContinueRouting;)

// Control notifications carried by WM_COMMAND.
#define ON_CONTROL(code, id, fn)                                                                   \
    SORVIK_MAP_ENTRY(WM_COMMAND, code, id, id, self->fn(); return TRUE;)
#define ON_CONTROL_RANGE(code, first, last, fn)                                                    \
    SORVIK_MAP_ENTRY(WM_COMMAND, code, first, last, self->fn(args.id); return TRUE;)
/// A notification the control sent, handed back to it by its parent: fn() returns BOOL, and
/// FALSE lets the parent handle the notification as well.
#define ON_CONTROL_REFLECT_EX(code, fn)                                                            \
    SORVIK_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return self->fn();)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

// Control notifications carried by WM_NOTIFY: fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, fn)                                                                    \
    SORVIK_MAP_ENTRY(WM_NOTIFY, LOWORD(code), id, id,                                              \
                     AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(args.extra);                         \
                     self->fn(n->pNMHDR, n->pResult); return TRUE;)
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                     \
    SORVIK_MAP_ENTRY(WM_NOTIFY, LOWORD(code), first, last,                                         \
                     AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(args.extra);                         \
                     self->fn(args.id, n->pNMHDR, n->pResult); return TRUE;)

// Plain window messages. fn(WPARAM, LPARAM) returns LRESULT.
#define ON_MESSAGE(message, fn)                                                                    \
    SORVIK_MAP_ENTRY(message, 0, 0, 0, args.result = self->fn(args.wParam, args.lParam);           \
                     return TRUE;)
#define ON_WM_ENABLE()                                                                             \
    SORVIK_MAP_ENTRY(WM_ENABLE, 0, 0, 0, self->OnEnable(static_cast<BOOL>(args.wParam));           \
                     return TRUE;)
#define ON_WM_TIMER()                                                                              \
    SORVIK_MAP_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(static_cast<UINT_PTR>(args.wParam));         \
                     return TRUE;)
#define ON_WM_PAINT() SORVIK_MAP_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint(); return TRUE;)
#define ON_WM_DESTROY() SORVIK_MAP_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy(); return TRUE;)
/// fn(const std::vector<CString>& paths): the files dropped on a window that accepts them.
#define ON_WM_DROPFILES()                                                                          \
    SORVIK_MAP_ENTRY(                                                                              \
        WM_DROPFILES, 0, 0, 0,                                                                     \
        self->OnDropFiles(*reinterpret_cast<const std::vector<CString>*>(args.wParam));            \
        return TRUE;)
#define ON_WM_CLOSE() SORVIK_MAP_ENTRY(WM_CLOSE, 0, 0, 0, self->OnClose(); return TRUE;)
#define ON_WM_SIZE()                                                                               \
    SORVIK_MAP_ENTRY(                                                                              \
        WM_SIZE, 0, 0, 0,                                                                          \
        self->OnSize(static_cast<UINT>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam));    \
        return TRUE;)
#define SORVIK_MOUSE_ENTRY(message, fn)                                                            \
    SORVIK_MAP_ENTRY(                                                                              \
        message, 0, 0, 0,                                                                          \
        self->fn(static_cast<UINT>(args.wParam), CPoint(static_cast<short>(LOWORD(args.lParam)),   \
                                                        static_cast<short>(HIWORD(args.lParam)))); \
        return TRUE;)
#define ON_WM_LBUTTONDOWN() SORVIK_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_RBUTTONUP() SORVIK_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_LBUTTONUP() SORVIK_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() SORVIK_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() SORVIK_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_MOUSEMOVE() SORVIK_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
/// OnKeyDown(UINT virtual key, UINT repeat count, UINT flags); OnChar likewise with the character.
#define SORVIK_KEY_ENTRY(message, fn)                                                              \
    SORVIK_MAP_ENTRY(message, 0, 0, 0,                                                             \
                     self->fn(static_cast<UINT>(args.wParam),                                      \
                              LOWORD(static_cast<std::uintptr_t>(args.lParam)),                    \
                              HIWORD(static_cast<std::uintptr_t>(args.lParam)));                   \
                     return TRUE;)
#define ON_WM_KEYDOWN() SORVIK_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_CHAR() SORVIK_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_KEYUP() SORVIK_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() SORVIK_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_MOUSELEAVE()                                                                         \
    SORVIK_MAP_ENTRY(WM_MOUSELEAVE, 0, 0, 0, self->OnMouseLeave(); return TRUE;)
/// OnSetFocus(CWnd* old) and OnKillFocus(CWnd* new): the other window, null when none.
#define ON_WM_SETFOCUS()                                                                           \
    SORVIK_MAP_ENTRY(WM_SETFOCUS, 0, 0, 0,                                                         \
                     self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam)));      \
                     return TRUE;)
#define ON_WM_KILLFOCUS()                                                                          \
    SORVIK_MAP_ENTRY(WM_KILLFOCUS, 0, 0, 0,                                                        \
                     self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam)));     \
                     return TRUE;)
#define ON_WM_CANCELMODE()                                                                         \
    SORVIK_MAP_ENTRY(WM_CANCELMODE, 0, 0, 0, self->OnCancelMode(); return TRUE;)
/// UINT OnGetDlgCode(): the DLGC_ keys the window wants.
#define ON_WM_GETDLGCODE()                                                                         \
    SORVIK_MAP_ENTRY(WM_GETDLGCODE, 0, 0, 0, args.result = self->OnGetDlgCode(); return TRUE;)
/// LRESULT OnNcHitTest(CPoint screen point).
#define ON_WM_NCHITTEST()                                                                          \
    SORVIK_MAP_ENTRY(WM_NCHITTEST, 0, 0, 0,                                                        \
                     args.result = self->OnNcHitTest(                                              \
                         CPoint(static_cast<short>(LOWORD(args.lParam)),                           \
                                static_cast<short>(HIWORD(args.lParam))));                         \
                     return TRUE;)
/// A control's own handler of a notification it sends: BOOL fn(NMHDR*, LRESULT*); FALSE lets
/// the parent see the notification too.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                             \
    SORVIK_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, LOWORD(code), 0, 0,                              \
                     AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(args.extra);                         \
                     return self->fn(n->pNMHDR, n->pResult);)
/// fn(CDC*) returns BOOL: nonzero when the background was erased.
#define ON_WM_ERASEBKGND()                                                                         \
    SORVIK_MAP_ENTRY(WM_ERASEBKGND, 0, 0, 0,                                                       \
                     args.result = self->OnEraseBkgnd(reinterpret_cast<CDC*>(args.wParam));        \
                     return TRUE;)
/// fn(CWnd* wnd, UINT hitTest, UINT message) returns BOOL: nonzero when the cursor was set.
#define ON_WM_SETCURSOR()                                                                          \
    SORVIK_MAP_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                        \
                     args.result =                                                                 \
                         self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(args.wParam)),  \
                                           LOWORD(args.lParam), HIWORD(args.lParam));              \
                     return TRUE;)
/// fn(UINT code, UINT pos, CWnd* control): sliders and spin buttons report here.
#define ON_WM_HSCROLL()                                                                            \
    SORVIK_MAP_ENTRY(WM_HSCROLL, 0, 0, 0,                                                          \
                     self->OnHScroll(LOWORD(args.wParam), HIWORD(args.wParam),                     \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(args.lParam)));       \
                     return TRUE;)
#define ON_WM_VSCROLL()                                                                            \
    SORVIK_MAP_ENTRY(WM_VSCROLL, 0, 0, 0,                                                          \
                     self->OnVScroll(LOWORD(args.wParam), HIWORD(args.wParam),                     \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(args.lParam)));       \
                     return TRUE;)
