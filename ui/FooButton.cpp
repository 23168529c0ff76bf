// FooButton: type and text-style flags, painting in the order face, bitmap, mark, arrow,
// text, focus frame and default frame, and the mouse handling of toggles, radios, split
// arrows and hot tracking.
#include "ui/FooButton.h"

#include "ui/ResourceBitmaps.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CMenu.h"

#include <algorithm>

// Turns a type number into a handful of flags that the painting and mouse code consult, and
// repaints after each change of state. Subclassing makes the control owner-drawn, so its whole
// look comes from DrawItem, which passes a running left edge from bitmap to mark to label. Mouse
// handlers update the checked, hovered and arrow-pressed states around the base class's click
// handling, and the next paint shows them. Setters may be called before the window exists, because
// they store the value and repaint only when there is a window.
IMPLEMENT_DYNAMIC(FooButton, CButton)

BEGIN_MESSAGE_MAP(FooButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETFOCUS()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace
{

/// The width of a caption button of the light theme; check and radio marks are 5 less.
constexpr int kCaptionButtonWidth = 18;
/// The arrow part of a split button as it is drawn pushed, and as a press finds it.
constexpr int kSplitArrowWidth = 14;
// Wider than the drawn arrow, so near misses count: in a button 100 wide, presses from x = 82 on
// hit the arrow, though its pushed face starts at 86.
constexpr int kSplitPressWidth = 18;
// COLORREF holds blue in the high byte, then green, then red: 0xD8C8C8 is red 200, green 200, blue
// 216, and 0xE00000 is pure blue.
constexpr COLORREF kGradientTop = 0xFFFFFF;
constexpr COLORREF kGradientBottom = 0xD8C8C8;
constexpr COLORREF kGradientBottomHovered = 0xDCDCDC;
constexpr COLORREF kHyperlinkText = 0xE00000;

// Gradient vertices take 16-bit channels, so each 8-bit value moves to the high byte: 0xD8 becomes
// 0xD800.
TRIVERTEX Corner(int x, int y, COLORREF color)
{
    TRIVERTEX corner;
    corner.x = x;
    corner.y = y;
    corner.Red = static_cast<WORD>(GetRValue(color) << 8);
    corner.Green = static_cast<WORD>(GetGValue(color) << 8);
    corner.Blue = static_cast<WORD>(GetBValue(color) << 8);
    return corner;
}

} // namespace

FooButton::FooButton() : m_crText(GetSysColor(COLOR_BTNTEXT))
{
}

FooButton::~FooButton() = default;

void FooButton::Repaint()
{
    if (m_hWnd)
        Invalidate();
}

void FooButton::SetType(int type)
{
    if (type < kFrameless || type > kHyperlink)
        return;
    // At most one look applies at a time, with hot tracking combined where the type asks for it.
    // Push, plain toggle, check box and radio set no flag here; the painting and mouse code
    // recognise the last two by m_nType.
    m_bFrameless = type == kFrameless;
    m_bHotTrack = type == kHot || type == kDropDownHot || type == kSplitHot || type == kToggleHot;
    m_bHyperlink = type == kHyperlink;
    m_bDropDown = type == kDropDown || type == kDropDownHot;
    m_bSplit = type == kSplit || type == kSplitHot;
    if (type != kToggle && type != kToggleHot)
        m_bChecked = 0;
    m_nType = type;
    Repaint();
}

void FooButton::SetTextStyle(int style)
{
    m_bTextShown = 0;
    m_bTextCentred = 0;
    m_bTextWrapped = 0;
    if (style >= kNoText && style <= kTextWrapped)
    {
        m_bTextShown = style != kNoText;
        m_bTextCentred = style == kTextCentred;
        m_bTextWrapped = style == kTextWrapped;
        m_nTextStyle = style;
    }
    Repaint();
}

void FooButton::SetTextColor(COLORREF color)
{
    m_crText = color;
    Repaint();
}

void FooButton::SetBitmap(UINT resourceId, COLORREF transparent)
{
    m_nBitmapId = resourceId;
    m_crTransparent = transparent;
    Repaint();
}

void FooButton::SetChecked(BOOL checked)
{
    // The field is a single byte, so the value is reduced to 0 or 1; storing a BOOL of 256
    // directly would turn it into 0.
    m_bChecked = checked ? 1 : 0;
    Repaint();
}

UINT FooButton::TrackDropDownMenu(CMenu* menu)
{
    Repaint();
    // Forces the paint now, so the button's current state is on screen before the menu starts its
    // own message loop.
    UpdateWindow();
    if (!menu)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    return static_cast<UINT>(menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                  rect.left, rect.bottom, GetParent()));
}

void FooButton::PreSubclassWindow()
{
    // A default push button keeps its role in the dialog; remember it for the default frame.
    m_bDefaultOrigin = (GetStyle() & BS_TYPEMASK) != 0;
    // The type bits must be read before this call replaces them. Owner-draw is itself a nonzero
    // type, so reading them afterwards would make every button count as a default button.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

// ---- Painting ---------------------------------------------------------------------------

void FooButton::DrawFace(CDC& dc, const CRect& rect, bool pressed, bool disabled) const
{
    if (m_bFrameless || m_bHyperlink)
        return;
    // A hot-tracking button without a gradient has no face until the mouse is over it; with a
    // gradient it is drawn like an ordinary one.
    if (!m_bHotTrack || m_bGradient)
    {
        UINT state = DFCS_BUTTONPUSH | DFCS_FLAT;
        // A pressed split button keeps its main face raised; only its arrow part is drawn pushed,
        // further down.
        if (m_bChecked || (pressed && !m_bSplit))
            state |= DFCS_PUSHED;
        if (disabled)
            state |= DFCS_INACTIVE;
        CRect face = rect;
        dc.DrawFrameControl(&face, DFC_BUTTON, state);
        if (m_bGradient)
        {
            // The shading is inset so that the frame just drawn stays visible: for a 100 by 20
            // button at the origin the corners are (1, 1) and (98, 18).
            const TRIVERTEX corners[] = {
                Corner(rect.left + 1, rect.top + 1, kGradientTop),
                Corner(rect.right - 2, rect.bottom - 2,
                       m_bHovered ? kGradientBottomHovered : kGradientBottom)};
            const GRADIENT_RECT band{0, 1};
            dc.GradientFill(corners, 2, &band, 1, GRADIENT_FILL_RECT_V);
        }
    }
    else if (m_bHovered)
    {
        dc.FillSolidRect(rect, GetSysColor(m_bChecked ? COLOR_3DLIGHT : COLOR_BTNFACE));
        const COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
        const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
        // Swapping the light and dark edges makes the pressed button look sunken.
        dc.Draw3dRect(rect, pressed ? shadow : light, pressed ? light : shadow);
    }
    if (m_bSplit && m_bArrowPressed)
    {
        CRect arrow(rect.right - kSplitArrowWidth, rect.top, rect.right, rect.bottom);
        dc.DrawFrameControl(&arrow, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT | DFCS_PUSHED);
    }
}

int FooButton::DrawBitmap(CDC& dc, const CRect& rect, bool shifted, bool disabled, int left) const
{
    CBitmap bitmap;
    if (!m_nBitmapId || !LoadResourceBitmap(m_nBitmapId, bitmap))
        return left;
    const CSize size(bitmap.GetWidth(), bitmap.GetHeight());
    const bool mark = m_nType == kCheckBox || m_nType == kRadio;
    // Beside text or a mark the bitmap sits 5 pixels from the left; alone it is centred, so 16
    // pixels in a width of 100 start at 42.
    CPoint at((m_bTextShown || mark) ? rect.left + 5 : rect.left + (rect.Width() - size.cx) / 2,
              rect.top + (rect.Height() - size.cy) / 2);
    if (shifted)
        at.Offset(1, 1);
    if (disabled)
    {
        // The two-colour copy: the transparent colour becomes the white that is left out.
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                bitmap.SetPixelColor(x, y,
                                     bitmap.GetPixelColor(x, y) == m_crTransparent
                                         ? RGB(255, 255, 255)
                                         : RGB(0, 0, 0));
        dc.DrawState(at, size, &bitmap, DST_BITMAP | DSS_DISABLED);
    }
    else
    {
        CDC source;
        source.CreateCompatibleDC(&dc);
        source.SelectObject(&bitmap);
        dc.TransparentBlt(at.x, at.y, size.cx, size.cy, &source, 0, 0, size.cx, size.cy,
                          m_crTransparent);
    }
    // Includes the one-pixel press shift, so what follows the bitmap moves along with it.
    return at.x + size.cx;
}

void FooButton::DrawArrow(CDC& dc, const CRect& rect, bool pressed, bool disabled) const
{
    const COLORREF color = GetSysColor(m_bHyperlink ? COLOR_HOTLIGHT
                                       : disabled   ? COLOR_GRAYTEXT
                                                    : COLOR_BTNTEXT);
    const int shift = pressed ? 1 : 0;
    const int x = rect.right - 10 + shift;
    const int y = rect.bottom - 8 + shift;
    // Rows 5, 3 and 1 pixels wide form a triangle pointing down. In an unpressed 100 by 20 button
    // it starts at (90, 12).
    for (int row = 0; row < 3; ++row)
        dc.FillSolidRect(x + row, y + row, 5 - 2 * row, 1, color);
    // A dark and a light line side by side make an etched groove between the two parts; once the
    // arrow is pressed, its own pushed frame separates them.
    if (m_bSplit && !m_bArrowPressed)
    {
        dc.FillSolidRect(rect.right - 15, rect.top + 3, 1, rect.Height() - 6,
                         GetSysColor(COLOR_3DSHADOW));
        dc.FillSolidRect(rect.right - 14, rect.top + 3, 1, rect.Height() - 6,
                         GetSysColor(COLOR_3DHIGHLIGHT));
    }
}

int FooButton::TextRight(const CRect& rect) const
{
    // Keeps text and focus frame off the arrow: for a right edge of 100 the limit is 88 for split,
    // 94 for drop-down and 100 otherwise.
    return m_bSplit ? rect.right - 12 : m_bDropDown ? rect.right - 6 : rect.right;
}

void FooButton::DrawLabel(CDC& dc, const CRect& rect, bool shifted, bool disabled, int left) const
{
    const CString text = m_hWnd ? GetWindowText() : CString();
    if (text.IsEmpty())
        return;
    CRect box = rect;
    // Centred text uses the full width and ignores the bitmap, while left-aligned and wrapped text
    // start 5 pixels after whatever was drawn before.
    if (!m_bTextCentred)
        box.left = left + 5;
    box.right = TextRight(rect);
    if (shifted)
        box.OffsetRect(1, 1);
    CFont underlined;
    if (m_bHyperlink)
    {
        LOGFONT font;
        if (dc.GetCurrentFont()->GetLogFont(&font))
        {
            font.lfUnderline = 1;
            underlined.CreateFontIndirect(&font);
            dc.SelectObject(&underlined);
        }
    }
    UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | (m_bTextCentred ? DT_CENTER : 0);
    if (m_bTextWrapped)
    {
        // Wrapped lines are centred as one block: measure, then move the box down.
        format = DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_CENTER;
        CRect measured = box;
        dc.DrawText(text, &measured, format | DT_CALCRECT);
        // The limit keeps text taller than the box from starting above it. Text 26 high in a box
        // of 40 moves down by 7.
        const int height = std::min(measured.Height(), box.Height());
        box.top += (box.Height() - height) / 2;
        box.bottom = box.top + height;
    }
    dc.SetBkMode(TRANSPARENT);
    if (disabled)
    {
        // A light copy one pixel down and right goes first, and the grey text over it gives the
        // engraved look.
        CRect etched = box;
        etched.OffsetRect(1, 1);
        dc.SetTextColor(GetSysColor(COLOR_3DHIGHLIGHT));
        dc.DrawText(text, &etched, format);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    }
    else
        dc.SetTextColor(m_bHyperlink ? kHyperlinkText : m_crText);
    dc.DrawText(text, &box, format);
}

void FooButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !lpDrawItemStruct->pDC)
        return;
    CDC& dc = *lpDrawItemStruct->pDC;
    const CRect rect = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    const bool pressed = (state & ODS_SELECTED) != 0;
    const bool disabled = (state & ODS_DISABLED) != 0;
    const bool focused = (state & ODS_FOCUS) != 0;
    const bool mark = m_nType == kCheckBox || m_nType == kRadio;
    // Content moves with the press, except where nothing looks pressed.
    const bool shifted =
        pressed && !m_bFrameless && !m_bHyperlink && !(m_bSplit && m_bArrowPressed) && !mark;
    // Everything selected or set from here on, including the label's font and colours, is undone
    // by the single RestoreDC at the end, so no return may be added in between.
    const int saved = dc.SaveDC();
    if (m_hWnd)
        if (CFont* font = GetFont())
            dc.SelectObject(font);

    if (!mark)
        DrawFace(dc, rect, pressed, disabled);
    int left = DrawBitmap(dc, rect, shifted, disabled, rect.left);
    if (mark)
    {
        // The mark is 13 pixels square; in a height of 20 it starts 3 below the top. A left edge
        // still equal to rect.left means no bitmap was drawn, so the mark needs no gap.
        const int side = kCaptionButtonWidth - 5;
        const int x = left == rect.left ? rect.left : left + 5;
        CRect box(x, rect.top + (rect.Height() - side) / 2, x + side, 0);
        box.bottom = box.top + side;
        UINT markState = m_nType == kCheckBox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
        if (m_bChecked)
            markState |= DFCS_CHECKED;
        if (pressed)
            markState |= DFCS_PUSHED;
        if (disabled)
            markState |= DFCS_INACTIVE;
        dc.DrawFrameControl(&box, DFC_BUTTON, markState);
        left = box.right;
    }
    if (m_bDropDown || m_bSplit)
        DrawArrow(dc, rect, pressed, disabled);
    if (m_bTextShown)
        DrawLabel(dc, rect, shifted, disabled, left);
    // Hot-tracking and frameless types show no focus frame. The frame surrounds only the label
    // area, starting after any bitmap or mark.
    if (focused && !m_bFrameless && !m_bHotTrack && m_nFocusLook != 0)
    {
        const CRect frame(left + 4, rect.top + 4, TextRight(rect) - 4, rect.bottom - 4);
        dc.DrawFocusRect(&frame);
    }
    // Drawn last, over the edges of the face. The raised inner bevel is left out while pressed,
    // leaving just the dark outline.
    if ((m_nType == kPush || m_nType == kDropDown || m_nType == kSplit) && m_nFocusLook == 2 &&
        focused && m_bDefaultOrigin)
    {
        const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
        CBrush frame(dark);
        dc.FrameRect(rect, &frame);
        if (!pressed)
        {
            CRect inner = rect;
            inner.DeflateRect(1, 1);
            dc.Draw3dRect(inner, GetSysColor(COLOR_3DHIGHLIGHT), dark);
            inner.DeflateRect(1, 1);
            const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
            dc.FillSolidRect(inner.right - 1, inner.top, 1, inner.Height(), shadow);
            dc.FillSolidRect(inner.left, inner.bottom - 1, inner.Width(), 1, shadow);
        }
    }
    dc.RestoreDC(saved);
}

// ---- Mouse and focus ----------------------------------------------------------------------

BOOL FooButton::OnEraseBkgnd(CDC* pDC)
{
    if (!pDC)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // Frameless, hyperlink and unhovered hot-tracking types draw no face of their own, so this
    // fill is their visible background and also removes the previous look.
    pDC->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void FooButton::OnSetFocus(CWnd* /*pOldWnd*/)
{
    // The focus frame and the default frame depend on focus, so gaining or losing it needs a full
    // repaint.
    Repaint();
}

void FooButton::OnKillFocus(CWnd* /*pNewWnd*/)
{
    Repaint();
}

void FooButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bSplit)
    {
        CRect client;
        GetClientRect(&client);
        // Set before the base class handles the press, so painting caused by that press already
        // shows the arrow pushed.
        if (point.x >= client.right - kSplitPressWidth)
            m_bArrowPressed = 1;
    }
    CButton::OnLButtonDown(nFlags, point);
}

void FooButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Relies on the numbering of EType: toggle, hot toggle, check box and radio are 7 to 10. The
    // state changes before the base class sends the click, so the owner's handler reads the new
    // value. Releasing outside the button changes nothing, and a radio is only ever switched on;
    // clearing the others in its group is left to the owner.
    if (m_nType >= kToggle && m_nType <= kRadio)
    {
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point))
            m_bChecked = m_nType == kRadio ? 1 : !m_bChecked;
    }
    // The click goes out with the arrow mark still set, so the owner can tell which part of
    // a split button was pressed.
    CButton::OnLButtonUp(nFlags, point);
    // The owner's click handler may have closed the dialog and destroyed this window.
    if (!IsWindow(m_hWnd))
        return;
    m_bArrowPressed = 0;
    Repaint();
}

void FooButton::OnMouseMove(UINT /*nFlags*/, CPoint /*point*/)
{
    if (!m_bHotTrack || m_bHovered)
        return;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    // A leave request is used up once it fires, so each new entry makes another one. If the
    // request fails, the hovered state stays 0 and the next mouse move tries again.
    m_bHovered = TrackMouseEvent(&track);
    Repaint();
}

void FooButton::OnMouseLeave()
{
    m_bHovered = 0;
    m_bArrowPressed = 0;
    Repaint();
}

BOOL FooButton::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/)
{
    if (!m_bHyperlink)
        return FALSE;
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    // TRUE ends cursor processing, so the hand is not replaced by the default cursor.
    return TRUE;
}

void EnableAndRedraw(CWnd* pWnd, BOOL bEnable)
{
    if (!pWnd)
        return;
    pWnd->EnableWindow(bEnable);
    if (pWnd->GetSafeHwnd())
        pWnd->Invalidate();
}
