// CToolTipCtrl: the tips of a window's tools. A tool is a window (its whole client area) or a
// rectangle of its owner window known by an id; its text is fixed, or asked for with
// TTN_NEEDTEXT when the pointer comes over it. As the pointer moves, the owner relays its
// position and the control gives the window under it the tip to show (the back end's tip
// window; the headless one keeps the text).
#pragma once

#include "platform/CString.h"
#include "platform/window/WindowMessages.h"

#include <vector>

class CWnd;

inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_ALWAYSTIP = 0x0100;
/// Asks the owner for a tool's text: WM_NOTIFY with NMTTDISPINFO.
inline constexpr UINT TTN_NEEDTEXT = static_cast<UINT>(-520);

/// What TTN_NEEDTEXT carries: the tool (its id, or its window with TTF_IDISHWND) and the text
/// the owner gives back, at most 79 characters.
struct NMTTDISPINFO
{
    NMHDR hdr;
    char szText[80] = {};
    UINT uFlags = 0;
};

class CToolTipCtrl
{
public:
    /// The control's tools belong to `owner`, which gets their TTN_NEEDTEXT.
    BOOL Create(CWnd* owner);
    void Activate(BOOL active);
    void SetMaxTipWidth(int width) { m_maxWidth = width; }
    int GetMaxTipWidth() const { return m_maxWidth; }

    /// A tool that is a window, with a fixed text.
    BOOL AddTool(CWnd* window, const CString& text);
    /// A tool that is a rectangle of the owner's client area; its text comes from the owner.
    BOOL AddTool(UINT id, const CRect& rect);
    void DelTool(UINT id);
    /// The rectangle of a tool known by id; false when there is none.
    bool GetToolRect(UINT id, CRect& rect) const;

    /// The pointer is at `point` of `window` (the owner or a tool window): the window shows
    /// the tip of the tool under it, or none.
    void RelayMouseMove(CWnd& window, CPoint point);
    /// The tip shown last; empty for none.
    const CString& GetShownText() const { return m_shown; }

private:
    struct TTool
    {
        UINT id = 0;
        HWND window = nullptr;
        CRect rect;
        CString text;
    };

    CWnd* m_pOwner = nullptr;
    bool m_bActive = false;
    int m_maxWidth = 0;
    std::vector<TTool> m_tools;
    CString m_shown;
};
