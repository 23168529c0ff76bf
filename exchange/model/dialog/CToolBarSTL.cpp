// The import window's toolbar: layout, painting, clicks, drop-down arrows and tips.
#include "exchange/model/dialog/CToolBarSTL.h"

#include "ui/ResourceBitmaps.h"
#include "ui/ToolButtonPainting.h"

#include "foundation/CommandIds.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
/// The buttons in order, 0 standing for a separator.
constexpr std::array<UINT, 15> kRow = {ID_TBSTL_NEWASSEMBLY,
                                       ID_TBSTL_OPENFILE,
                                       ID_TBSTL_IMPORT,
                                       0,
                                       ID_TBSTL_SELECT,
                                       ID_TBSTL_PAN,
                                       ID_TBSTL_ZOOM,
                                       0,
                                       ID_TBSTL_WIREFRAME,
                                       ID_TBSTL_SOLID,
                                       0,
                                       ID_TBSTL_UNHIDEALL,
                                       0,
                                       ID_TBSTL_HELP,
                                       0};

/// The pictures of the strip: each button shows the main window's picture of its action
/// where there is one (File New, File Open, Select, Pan/Rotate, Zoom, Wireframe, Unhide All,
/// Help), its own otherwise.
constexpr std::array<CToolBarSTL::TImageSource, 10> kImages = {{
    {ID_TBSTL_NEWASSEMBLY, 57600},
    {ID_TBSTL_OPENFILE, 57601},
    {ID_TBSTL_IMPORT, ID_TBSTL_IMPORT},
    {ID_TBSTL_SELECT, 32911},
    {ID_TBSTL_PAN, 32905},
    {ID_TBSTL_ZOOM, 32920},
    {ID_TBSTL_WIREFRAME, 32908},
    {ID_TBSTL_SOLID, ID_TBSTL_SOLID},
    {ID_TBSTL_UNHIDEALL, 32919},
    {ID_TBSTL_HELP, 57667},
}};

struct TButtonText
{
    UINT command;
    const char* text;
};
// Searched by command, so the order is free. A command without an entry gets an empty tip.
constexpr TButtonText kTexts[] = {
    {ID_TBSTL_NEWASSEMBLY, "New Assembly"},
    {ID_TBSTL_OPENFILE, "Open"},
    {ID_TBSTL_IMPORT, "Import"},
    {ID_TBSTL_SELECT, "Select"},
    {ID_TBSTL_PAN, "Rotate"},
    {ID_TBSTL_ZOOM, "Zoom"},
    {ID_TBSTL_WIREFRAME, "Wireframe"},
    {ID_TBSTL_SOLID, "Solid"},
    {ID_TBSTL_UNHIDEALL, "Unhide All"},
    {ID_TBSTL_HELP, "Help"},
};

// The position in kImages is also the picture's position in the strip, so ID_TBSTL_SELECT gives 3.
// Reordering kImages without the strip would put wrong pictures on the buttons. A command without
// a picture gives -1.
int ImageOf(UINT command)
{
    const auto found =
        std::find_if(kImages.begin(), kImages.end(),
                     [command](const auto& image) { return image.command == command; });
    return found == kImages.end() ? -1 : static_cast<int>(found - kImages.begin());
}
} // namespace

BEGIN_MESSAGE_MAP(CToolBarSTL, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

std::span<const CToolBarSTL::TImageSource> CToolBarSTL::GetImageSources()
{
    return kImages;
}

CString CToolBarSTL::GetButtonText(UINT command)
{
    for (const TButtonText& entry : kTexts)
        if (entry.command == command)
            return entry.text;
    return CString();
}

// Builds the row from kRow and lays it out at once, so that GetFixedSize and SetDropDown work
// before the window exists.
CToolBarSTL::CToolBarSTL()
{
    for (const UINT command : kRow)
    {
        TButton button;
        button.command = command;
        button.image = command ? ImageOf(command) : -1;
        // The Import button always opens its menu from its arrow.
        button.dropDown = command == ID_TBSTL_IMPORT;
        m_buttons.push_back(button);
    }
    Layout();
}

// The window is destroyed here, while the button list and the tips its handlers use still exist.
CToolBarSTL::~CToolBarSTL()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// Places the buttons from left to right without gaps, so a change in one button's width moves all
// those after it. It must run again whenever m_top or a dropDown flag changes, and PlaceTips after
// it once the window exists, or the tips keep the old rectangles.
void CToolBarSTL::Layout()
{
    int x = 0;
    for (TButton& button : m_buttons)
    {
        int width = kSeparatorWidth;
        if (button.command)
            width = kButtonWidth + (button.dropDown ? kArrowWidth : 0);
        button.rect = CRect(x, m_top, x + width, m_top + kButtonHeight);
        x += width;
    }
}

CSize CToolBarSTL::GetFixedSize() const
{
    // The row starts at x = 0, so the right edge of the last entry is the whole width. The height
    // leaves m_top out.
    return CSize(m_buttons.empty() ? 0 : m_buttons.back().rect.right, kButtonHeight);
}

BOOL CToolBarSTL::CreateToolBar(CWnd* parent, CPoint origin)
{
    // Room for Help's arrow, which comes and goes with the window's mode.
    CSize size = GetFixedSize();
    // If Help already has its arrow, the fixed size includes it and nothing is added.
    if (const TButton* help = FindButton(ID_TBSTL_HELP); help && !help->dropDown)
        size.cx += kArrowWidth;
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                CRect(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy), parent,
                IDC_TOOLBAR))
        return FALSE;
    // Tips are optional: if their window cannot be made, the toolbar still works without them.
    if (m_tips.Create(this))
    {
        PlaceTips();
        m_tips.Activate(TRUE);
    }
    return TRUE;
}

void CToolBarSTL::PlaceTips()
{
    // Each tool is registered under its command, and OnNotify uses that number to find the text.
    // The old entry is removed first so that a moved button does not keep a tip at its former
    // place.
    for (const TButton& button : m_buttons)
        if (button.command)
        {
            m_tips.DelTool(button.command);
            (void)m_tips.AddTool(button.command, button.rect);
        }
}

void CToolBarSTL::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    (void)cx;
    // Centres the row in the height: 10 pixels more than kButtonHeight give a top of 5. A window
    // lower than a button gives 0, so the row never starts above the client area.
    const int top = std::max(0, (cy - kButtonHeight) / 2);
    // A change of width alone moves nothing, because the buttons stay at the left.
    if (top == m_top)
        return;
    m_top = top;
    Layout();
    PlaceTips();
    Invalidate(FALSE);
}

// Unknown commands and unchanged values are ignored. Before the window exists only the layout is
// updated, and CreateToolBar then takes its size from it.
void CToolBarSTL::SetDropDown(UINT command, bool dropDown)
{
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                    [command](const TButton& b) { return b.command == command; });
    if (found == m_buttons.end() || found->dropDown == dropDown)
        return;
    found->dropDown = dropDown;
    Layout();
    if (!GetSafeHwnd())
        return;
    // The window was made wide enough for Help's arrow as well.
    PlaceTips();
    Invalidate(FALSE);
}

void CToolBarSTL::SetButtonState(UINT command, bool enabled, bool checked)
{
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                    [command](const TButton& b) { return b.command == command; });
    // Without a real change nothing is repainted, so the states can be set again often without
    // flicker.
    if (found == m_buttons.end() || (found->enabled == enabled && found->checked == checked))
        return;
    found->enabled = enabled;
    found->checked = checked;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

const CToolBarSTL::TButton* CToolBarSTL::FindButton(UINT command) const
{
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                    [command](const TButton& b) { return b.command == command; });
    return found == m_buttons.end() ? nullptr : &*found;
}

// Returns the index of the button under the point, or -1; separators are never hit. Neighbours
// share an edge coordinate, but PtInRect leaves out the right and bottom edges, so a point belongs
// to one button only. onArrow is written only on a hit, so the caller must initialise it.
int CToolBarSTL::HitTest(CPoint point, bool* onArrow) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        const TButton& button = m_buttons[i];
        if (!button.command || !button.rect.PtInRect(point))
            continue;
        // The arrow takes the last kArrowWidth pixels of the button, the same part that OnPaint
        // leaves out of the face.
        if (onArrow)
            *onArrow = button.dropDown && point.x >= button.rect.right - kArrowWidth;
        return static_cast<int>(i);
    }
    return -1;
}

void CToolBarSTL::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    // Declared before the source DC on purpose: locals are destroyed in reverse order, so the DC
    // is gone before the bitmap selected into it is deleted.
    CBitmap strip;
    const bool haveImages = LoadResourceBitmap(kResourceId, strip);
    CDC source;
    // If the strip does not load, the buttons are still painted, with a null picture source.
    if (haveImages)
    {
        source.CreateCompatibleDC(&dc);
        source.SelectObject(&strip);
    }
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        const TButton& button = m_buttons[i];
        if (!button.command)
        {
            PaintToolSeparator(dc, button.rect);
            continue;
        }
        CRect body = button.rect;
        if (button.dropDown)
            body.right -= kArrowWidth;
        TToolButtonLook look;
        look.enabled = button.enabled;
        look.checked = button.checked;
        // m_pressed is an index into m_buttons, not a command, and is negative while no button is
        // held.
        look.pressed = static_cast<int>(i) == m_pressed;
        PaintToolButton(dc, body, haveImages ? &source : nullptr, button.image,
                        CSize(kImageWidth, kImageHeight), kImageTransparent, look);
        if (button.dropDown)
        {
            // The arrow: a small triangle pointing down, right of a thin groove.
            const int groove = body.right;
            dc.FillSolidRect(CRect(groove, body.top + 4, groove + 1, body.bottom - 4), shadow);
            const int cx = groove + kArrowWidth / 2;
            const int cy = body.CenterPoint().y - 1;
            const COLORREF arrow = button.enabled ? text : shadow;
            // The three rows are 5, 3 and 1 pixels wide: from cx - 2 to cx + 3, then cx - 1 to cx
            // + 2, then cx to cx + 1, the right ends being exclusive.
            for (int row = 0; row < 3; ++row)
                dc.FillSolidRect(CRect(cx - 2 + row, cy + row, cx + 3 - row, cy + row + 1), arrow);
        }
    }
}

// A press on the arrow acts at once, while a press on the face only marks the button and the
// command waits for the release. Disabled buttons ignore both.
void CToolBarSTL::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    bool onArrow = false;
    const int index = HitTest(point, &onArrow);
    if (index < 0 || !m_buttons[static_cast<std::size_t>(index)].enabled)
        return;
    const TButton& button = m_buttons[static_cast<std::size_t>(index)];
    if (onArrow)
    {
        // The arrow opens the button's menu at once; the parent tracks it.
        NMTOOLBAR info;
        info.iItem = static_cast<int>(button.command);
        // This rectangle is in the toolbar's client coordinates, so a parent that places a menu by
        // it has to convert it.
        info.rcButton = button.rect;
        if (CWnd* parent = GetParent())
        {
            info.hdr.hwndFrom = GetSafeHwnd();
            info.hdr.idFrom = GetDlgCtrlID();
            info.hdr.code = TBN_DROPDOWN;
            (void)parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(info.hdr.idFrom),
                                      reinterpret_cast<LPARAM>(&info));
        }
        // m_pressed and the capture are left alone here, so the release that follows an arrow
        // press sends no command.
        return;
    }
    m_pressed = index;
    // With the capture the release arrives here even when the cursor has left the toolbar;
    // otherwise the button would stay drawn as pressed.
    SetCapture();
    Invalidate(FALSE);
}

void CToolBarSTL::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_pressed < 0)
        return;
    // The index is saved and the pressed state reset before the command is sent. SendMessage
    // returns only when the parent has finished, which may include a whole dialog, and the button
    // must not look pressed during that time.
    const int pressed = m_pressed;
    m_pressed = -1;
    ReleaseCapture();
    Invalidate(FALSE);
    // A press let go off its button (or on its arrow) is no click.
    bool onArrow = false;
    if (HitTest(point, &onArrow) != pressed || onArrow)
        return;
    // A zero high word and a zero lParam give the message the form of a menu choice, so the
    // parent's ordinary command handlers receive it.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND,
                            MAKEWPARAM(m_buttons[static_cast<std::size_t>(pressed)].command, 0), 0);
}

void CToolBarSTL::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // The tip window does not see the toolbar's mouse messages by itself, so each move is passed
    // on to let it time its tips.
    m_tips.RelayMouseMove(*this, point);
}

// Supplies the tip text when the tip control asks for it. Only the common header is read until the
// code shows that the larger structure was really sent; all other notifications go to the base
// class.
BOOL CToolBarSTL::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    if (info && info->hdr.code == TTN_NEEDTEXT)
    {
        const CString text = GetButtonText(static_cast<UINT>(info->hdr.idFrom));
        // The text is copied into the structure's own fixed buffer and cut if needed, with one
        // place kept for the final zero.
        const std::size_t length = std::min<std::size_t>(text.GetLength(), sizeof info->szText - 1);
        std::memcpy(info->szText, text.GetString(), length);
        info->szText[length] = '\0';
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}
