// CLabelWnd: the strip's colours, its arrow and letter images, and its mouse commands.
#include "views/base/CLabelWnd.h"

#include "views/base/CProjView.h"
#include "views/base/IProjViewHost.h"
#include "views/base/TableFont.h"

#include "foundation/CommandIds.h"

#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Paints a square strip that names a view by its axes and turns clicks on it into view commands.
// The constructor draws the arrow and letter images once into two bitmaps; Draw asks the view for
// its screen axes, has PlaceImages turn them into an image number and three positions, and copies
// the pieces with the white background left out. The mouse handlers keep no state of their own:
// they reach the parent view through GetView and pass commands to a frame or to that view.
constexpr COLORREF kInk = RGB(0, 0, 0);
/// The images' background, left out when they are drawn.
constexpr COLORREF kClear = RGB(255, 255, 255);

// Bresenham's line with both end points drawn. error holds the balance between the two directions,
// and one reading of it, twice, decides both steps. From (0,0) to (2,1) error starts at 1, the
// first pass steps x and y to (1,1), the second steps x alone to (2,1), where the loop ends.
void Line(CBitmap& bitmap, int x0, int y0, int x1, int y1)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;)
    {
        bitmap.SetPixelColor(x0, y0, kInk);
        if (x0 == x1 && y0 == y1)
            return;
        const int twice = 2 * error;
        if (twice >= dy)
        {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx)
        {
            error += dx;
            y0 += sy;
        }
    }
}

// Creates the bitmap and fills it with the colour that Draw leaves out, so it must run before the
// strokes are drawn.
void Clear(CBitmap& bitmap, int width, int height)
{
    bitmap.CreateCompatibleBitmap(nullptr, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixelColor(x, y, kClear);
}

/// Arrow k: the corner of two arms at the left (k bit 0 clear) or right, at the bottom (bit 1
/// clear) or top; each arm points away from the corner.
void DrawArrows(CBitmap& bitmap, int size)
{
    Clear(bitmap, 4 * size, size);
    // Length of the arrow head's strokes: 2 pixels for the 9-pixel image, 3 for the 13-pixel one.
    const int head = std::max(2, size / 4);
    for (int k = 0; k < 4; ++k)
    {
        // Image k starts at k times the size, the same offset Draw uses as its source x. For k = 0
        // and size 9 the corner is (1,7) and the arms end at (7,7) and (1,1).
        const int left = k * size;
        const int cx = (k & 1) ? left + size - 2 : left + 1;
        const int cy = (k & 2) ? 1 : size - 2;
        const int ex = (k & 1) ? left + 1 : left + size - 2;
        const int ey = (k & 2) ? size - 2 : 1;
        Line(bitmap, cx, cy, ex, cy);
        Line(bitmap, cx, cy, cx, ey);
        // The head's strokes run back from the tip towards the corner, so their direction turns
        // with the sign of the arm.
        const int hx = (k & 1) ? head : -head;
        const int vy = (k & 2) ? -head : head;
        Line(bitmap, ex, cy, ex + hx, cy - head);
        Line(bitmap, ex, cy, ex + hx, cy + head);
        Line(bitmap, cx, ey, cx - head, ey + vy);
        Line(bitmap, cx, ey, cx + head, ey + vy);
    }
}

/// X, Y and Z side by side.
void DrawLetters(CBitmap& bitmap, int width, int height)
{
    Clear(bitmap, 3 * width, height);
    const int r = width - 2;
    const int b = height - 2;
    const int mid = height / 2;
    // X
    Line(bitmap, 1, 1, r, b);
    Line(bitmap, r, 1, 1, b);
    // Y
    const int y = width;
    Line(bitmap, y + 1, 1, y + width / 2, mid);
    Line(bitmap, y + r, 1, y + width / 2, mid);
    Line(bitmap, y + width / 2, mid, y + width / 2, b);
    // Z
    const int z = 2 * width;
    Line(bitmap, z + 1, 1, z + r, 1);
    Line(bitmap, z + r, 1, z + 1, b);
    Line(bitmap, z + 1, b, z + r, b);
}
} // namespace

BEGIN_MESSAGE_MAP(CLabelWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CLabelWnd::CLabelWnd(int size, bool maximizeEnabled)
    : m_nWidth(size), m_nHeight(size), m_bMaximizeEnabled(maximizeEnabled ? 1 : 0)
{
    // The larger pair of images for a strip above 24 pixels.
    const bool large = size > 24;
    // A size of 24 still takes the small set: 9-pixel arrows with letters of 6 by 8. The sizes
    // must be set before the images are drawn, because Draw and PlaceImages cut and place by the
    // same numbers.
    const int arrow = large ? 13 : 9;
    m_letterSize = large ? CSize(9, 11) : CSize(6, 8);
    m_arrowSize = CSize(arrow, arrow);
    DrawArrows(m_arrows, arrow);
    DrawLetters(m_letters, m_letterSize.cx, m_letterSize.cy);
}

BOOL CLabelWnd::Create(CProjView& parent, UINT id)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, m_nWidth, m_nHeight),
                        &parent, id);
}

CProjView* CLabelWnd::GetView() const
{
    // Null when the parent is no project view; the handlers then do nothing.
    return dynamic_cast<CProjView*>(GetParent());
}

CLabelWnd::TPlacement CLabelWnd::PlaceImages(int hAxis, int hSign, int vAxis, int vSign) const
{
    // Bit 0 is set when the horizontal axis runs left, bit 1 when the vertical axis runs down,
    // matching the image order of DrawArrows.
    const int k = 2 * (vSign < 0 ? 1 : 0) + (hSign < 0 ? 1 : 0);
    const CPoint a[2] = {CPoint(1, 1), CPoint(m_nWidth - m_arrowSize.cx - 3,
                                              m_nHeight - m_arrowSize.cy - 2)};
    const CPoint b[2] = {CPoint(1, 1), CPoint(m_nWidth - m_letterSize.cx - 2,
                                              m_nHeight - m_letterSize.cy - 2)};
    TPlacement placement;
    placement.arrowImage = k;
    // Flipping bits of k picks the corners: the arrow sits at the axes' origin and each letter at
    // the end of its arm. In a strip of 24 with both signs positive, the arrow is at (1,13), the
    // horizontal letter at (16,14) and the vertical one at (1,1).
    placement.arrow = CPoint(a[(k ^ 2) & 1].x, a[(k ^ 2) >> 1].y);
    placement.horizontalLetter = hAxis;
    placement.horizontal = CPoint(b[(k ^ 3) & 1].x, b[(k ^ 3) >> 1].y);
    placement.verticalLetter = vAxis;
    placement.vertical = CPoint(b[k & 1].x, b[k >> 1].y);
    return placement;
}

void CLabelWnd::Draw(CDC& dc, const CProjView& view, bool focused) const
{
    COLORREF background = kInactiveColor;
    if (view.IsActiveView())
        background = focused ? kFocusedColor : kActiveColor;
    dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, background);
    dc.SetTextColor(kInk);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    const bool tableFont = SelectTableFont(dc, font, 1);
    if (view.GetViewKind() == 6)
    {
        const UINT align = dc.SetTextAlign(TA_CENTER);
        dc.TextOut(m_nWidth / 2, 1, CString("3D"));
        dc.SetTextAlign(align);
    }
    else
    {
        int hAxis = 0;
        int hSign = 1;
        int vAxis = 1;
        int vSign = 1;
        view.GetScreenAxes(hAxis, hSign, vAxis, vSign);
        const TPlacement p = PlaceImages(hAxis, hSign, vAxis, vSign);
        CDC images;
        images.CreateCompatibleDC(&dc);
        // Selected as a copy source, hence the cast in a const method. The old bitmap goes back in
        // before the memory context ends, so the member bitmaps are not left selected.
        CBitmap* old = images.SelectObject(const_cast<CBitmap*>(&m_arrows));
        dc.TransparentBlt(p.arrow.x, p.arrow.y, m_arrowSize.cx, m_arrowSize.cy, &images,
                          p.arrowImage * m_arrowSize.cx, 0, m_arrowSize.cx, m_arrowSize.cy,
                          kClear);
        images.SelectObject(const_cast<CBitmap*>(&m_letters));
        const auto letter = [&](int image, CPoint at)
        {
            // An axis number outside X, Y and Z has no image and is left blank.
            if (image < 0 || image > 2)
                return;
            dc.TransparentBlt(at.x, at.y, m_letterSize.cx, m_letterSize.cy, &images,
                              image * m_letterSize.cx, 0, m_letterSize.cx, m_letterSize.cy,
                              kClear);
        };
        letter(p.horizontalLetter, p.horizontal);
        letter(p.verticalLetter, p.vertical);
        images.SelectObject(old);
    }
    CPen frame;
    frame.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    CPen* oldPen = dc.SelectObject(&frame);
    dc.MoveTo(0, m_nHeight - 1);
    dc.LineTo(m_nWidth - 1, m_nHeight - 1);
    // LineTo leaves out its end point, so the line aims at -1 to cover the pixel in row 0. The
    // frame has a bottom and a right edge only.
    dc.LineTo(m_nWidth - 1, -1);
    dc.SelectObject(oldPen);
    (void)tableFont;
}

void CLabelWnd::OnPaint()
{
    // Built before the view is looked up: the paint context validates the area, and without it the
    // system would keep asking for a repaint.
    CPaintDC dc(this);
    if (const CProjView* view = GetView())
        Draw(dc, *view, CWnd::GetFocus() == view);
}

void CLabelWnd::OnLButtonDblClk(UINT, CPoint)
{
    if (!m_bMaximizeEnabled)
        return;
    if (CWnd* frame = TRegistry<IProjViewHost>::Get().GetPanelFrame(*this))
        frame->SendMessage(WM_COMMAND, ID_VIEW_MAXIMIZE, 0);
}

void CLabelWnd::OnMouseMove(UINT, CPoint point)
{
    if (CProjView* view = GetView())
        view->RelayToolTip(*this, point);
}

void CLabelWnd::OnRButtonDown(UINT, CPoint point)
{
    CProjView* view = GetView();
    if (!view || !m_bMaximizeEnabled)
        return;
    const std::vector<CMenuItemInfo> items = view->GetViewKindMenu();
    if (items.empty())
        return;
    ClientToScreen(&point);
    CWnd* frame = TRegistry<IProjViewHost>::Get().GetFocusFrameWnd();
    // Returns the chosen command, 0 when the menu is dismissed. The command then goes to the focus
    // frame, or to the view when there is none.
    const UINT chosen = TRegistry<IWindowHost>::Get().TrackPopupMenu(
        items, point, frame ? frame->GetPeer() : GetPeer());
    if (chosen)
        (frame ? frame : static_cast<CWnd*>(view))->SendMessage(WM_COMMAND, chosen, 0);
}
