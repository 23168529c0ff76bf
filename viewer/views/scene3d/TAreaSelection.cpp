// TAreaSelection: the area tracker's states, handles, keys, cursors and drawing.
#include "viewer/views/scene3d/TAreaSelection.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CGdiObject.h"
#include "platform/paint/CPen.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ResourceCursors.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace
{
/// The cursor resources by hit index: corners, edges, the inside and outside.
constexpr UINT kHitCursors[10] = {31015, 31017, 31016, 31018, 31018,
                                  31016, 31017, 31015, 31019, 31020};

// Dragging a side past the opposite one leaves area with left > right or top > bottom until the
// button is released; geometry is therefore worked out on an ordered copy.
CRect Normalised(const CRect& r)
{
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}
} // namespace

// Handles lie inside the area: 0..2 along the top from the left, 3 and 4 at the middle of the left
// and right sides, 5..7 along the bottom. They are laid out from (0, 0) and then shifted. For the
// area (10, 20)-(110, 80), handle 1 is (47, 0)-(52, 5), shifted to (57, 20)-(62, 25). Another
// index gives an empty rectangle.
CRect TAreaSelection::GetHandleRect(int index) const
{
    const CRect r = Normalised(area);
    const int w = r.Width(), h = r.Height();
    const int s = kMinimumSize;
    CRect handleRect;
    switch (index)
    {
    case 0: handleRect = CRect(0, 0, s, s); break;
    case 1: handleRect = CRect((w - s) / 2, 0, (w + s) / 2, s); break;
    case 2: handleRect = CRect(w - s, 0, w, s); break;
    case 3: handleRect = CRect(0, (h - s) / 2, s, (h + s) / 2); break;
    case 4: handleRect = CRect(w - s, (h - s) / 2, w, (h + s) / 2); break;
    case 5: handleRect = CRect(0, h - s, s, h); break;
    case 6: handleRect = CRect((w - s) / 2, h - s, (w + s) / 2, h); break;
    case 7: handleRect = CRect(w - s, h - s, w, h); break;
    default: return CRect();
    }
    handleRect.OffsetRect(r.left, r.top);
    return handleRect;
}

int TAreaSelection::HitTest(CPoint point) const
{
    // This early exit loses no handle, since the handles of a defined area lie within it. PtInRect
    // leaves out the right and bottom sides.
    if (!Normalised(area).PtInRect(point))
        return -1;
    // Where handles overlap in a small area, the lowest index wins.
    for (int i = 0; i < 8; ++i)
        if (GetHandleRect(i).PtInRect(point))
            return i;
    return 8;
}

void TAreaSelection::OnButtonDown(CPoint point)
{
    if (state == kNone)
    {
        state = kDrawing;
        handle = -1;
        areaAtGrab.SetRectEmpty();
        area = CRect(point.x, point.y, point.x, point.y);
    }
    else if (state == kDefined)
    {
        // A press outside a defined area changes nothing.
        const int hit = HitTest(point);
        if (hit != -1)
        {
            state = kAdjusting;
            handle = hit;
            // Moves are measured from this copy and the press point, so rounding or repeated mouse
            // messages cannot add up.
            areaAtGrab = area;
        }
    }
}

void TAreaSelection::OnMouseMove(CPoint pressPoint, CPoint point)
{
    if (state == kDrawing)
    {
        if (point.x > pressPoint.x)
            area.right = point.x;
        else
            area.left = point.x;
        if (point.y > pressPoint.y)
            area.bottom = point.y;
        else
            area.top = point.y;
    }
    else if (state == kAdjusting && handle >= 0)
    {
        // The offset is the whole way from the press, not from the previous move. With (10,
        // 20)-(110, 80) grabbed at handle 2, a drag by (10, -10) gives top 10 and right 120.
        const int ex = point.x - pressPoint.x, ey = point.y - pressPoint.y;
        // The inside moves the area rigidly, keeping its width and height.
        if (handle == 8)
        {
            area = CRect(areaAtGrab.left + ex, areaAtGrab.top + ey,
                         areaAtGrab.left + ex + areaAtGrab.Width(),
                         areaAtGrab.top + ey + areaAtGrab.Height());
            return;
        }
        // Each test lists the three handles on one side; a corner passes two tests and moves two
        // sides, an edge handle passes one.
        if (handle == 0 || handle == 3 || handle == 5)
            area.left = areaAtGrab.left + ex;
        if (handle == 0 || handle == 1 || handle == 2)
            area.top = areaAtGrab.top + ey;
        if (handle == 2 || handle == 4 || handle == 7)
            area.right = areaAtGrab.right + ex;
        if (handle == 5 || handle == 6 || handle == 7)
            area.bottom = areaAtGrab.bottom + ey;
    }
}

void TAreaSelection::OnButtonUp()
{
    // Ordering comes before the size test, because a reversed area has a negative width or height
    // and would fail it. The comparison is strict: 5 pixels are too few, 6 are enough.
    area = Normalised(area);
    if (state != kNone && area.Width() > kMinimumSize && area.Height() > kMinimumSize)
    {
        state = kDefined;
        handle = -1;
        areaAtGrab.SetRectEmpty();
    }
}

void TAreaSelection::OnKey(UINT key)
{
    // A negative GetKeyState means the key is down.
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    switch (key)
    {
    case VK_ESCAPE:
        state = kNone;
        area.SetRectEmpty();
        areaAtGrab.SetRectEmpty();
        handle = -1;
        colour = 0;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    {
        // Steps of 5 pixels. Without Shift both sides move; with it the left side stays, so
        // 10..110 becomes 10..115 on the right arrow.
        const int dx = key == VK_LEFT ? -5 : 5;
        if (!shift)
            area.left += dx;
        area.right += dx;
        break;
    }
    case VK_UP:
    case VK_DOWN:
    {
        // Here Shift holds the bottom and moves the top, so Shift with the up arrow makes the area
        // taller.
        const int dy = key == VK_UP ? -5 : 5;
        area.top += dy;
        if (!shift)
            area.bottom += dy;
        break;
    }
    default:
        break;
    }
}

HCURSOR TAreaSelection::GetHitCursor(int hit)
{
    if (hit < 0 || hit > 9)
        return nullptr;
    // Opposite handles (0 and 7, 1 and 6, 2 and 5, 3 and 4) share a picture.
    return LoadResourceCursor(kHitCursors[hit]);
}

bool TAreaSelection::OnSetCursor(CWnd* view, UINT hitCode) const
{
    if (hitCode != HTCLIENT || !view)
        return false;
    // The pointer position arrives in screen coordinates, while area is in client coordinates.
    CPoint point;
    ::GetCursorPos(&point);
    view->ScreenToClient(&point);
    const int hit = HitTest(point);
    if (hit < 0)
        return false;
    ::SetCursor(GetHitCursor(hit));
    return true;
}

void TAreaSelection::DrawGdi(CDC& dc) const
{
    // Relies on the order of EState: none and hidden come before kDrawing.
    if (state < kDrawing)
        return;
    // Width 0 gives a one-pixel line in every mapping mode, and GDI dots only such thin pens.
    CPen pen(state == kDrawing ? PS_DOT : PS_SOLID, 0, colour);
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(area);
    if (state != kDrawing)
    {
        CBrush brush(colour);
        dc.SelectObject(&brush);
        for (int i = 0; i < 8; ++i)
            dc.Rectangle(GetHandleRect(i));
        // The old brush goes back before the block ends and destroys the local one, which must not
        // be selected when it is deleted; the pen is handled likewise below.
        dc.SelectObject(oldBrush);
    }
    else
        dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void TAreaSelection::DrawGl(int clientWidth, int clientHeight) const
{
    if (state < kDrawing)
        return;
    // The depth function is saved by hand because the attribute mask below leaves out the depth
    // bit. GL_ALWAYS lets the outline cover the scene whatever its depth.
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glDepthFunc(GL_ALWAYS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel, provided the GL viewport covers the client area.
    gluOrtho2D(0, clientWidth, 0, clientHeight);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_LIGHTING_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    if (state == kDrawing)
    {
        glEnable(GL_LINE_STIPPLE);
        // Alternating bits stretched by 3 give dashes and gaps of three pixels.
        glLineStipple(3, 0xAAAA);
    }
    // Client y runs down and GL y runs up: at a height of 600, y 20 becomes 580.
    const auto y = [clientHeight](int top) { return static_cast<double>(clientHeight - top); };
    glBegin(GL_LINE_LOOP);
    glVertex2d(area.left, y(area.top));
    glVertex2d(area.right, y(area.top));
    glVertex2d(area.right, y(area.bottom));
    glVertex2d(area.left, y(area.bottom));
    glEnd();
    if (state != kDrawing)
    {
        glBegin(GL_QUADS);
        for (int i = 0; i < 8; ++i)
        {
            const CRect r = GetHandleRect(i);
            // Counter-clockwise after the flip, which is front-facing by GL's default.
            glVertex2d(r.left, y(r.top));
            glVertex2d(r.left, y(r.bottom));
            glVertex2d(r.right, y(r.bottom));
            glVertex2d(r.right, y(r.top));
        }
        glEnd();
    }
    // The modelview matrix is still current, so its stack is popped first, then the projection's.
    // The function ends in GL_MODELVIEW mode, whichever mode was current before.
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDepthFunc(static_cast<GLenum>(depthFunc));
}
