// 3-D frames drawn as one-pixel rings and bands; the hatched shadow darkens what lies under it
// through a checkerboard pattern brush.
#include "ui/Frame3D.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"

#include <algorithm>

namespace
{

/// A one-pixel ring: top row and left column in one colour, right column and bottom row in
/// the other; without its four corner pixels when soft.
void Ring(CDC& dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight, bool soft)
{
    // Nesting can use up the rectangle: once its width or height is zero or negative there is
    // nothing left to draw.
    if (r.IsRectEmpty())
        return;
    const int c = soft ? 1 : 0;
    // The top row and left column stop one pixel short, so the top-right and bottom-left corners
    // take the second colour. For a hard ring on (0, 0, 10, 10) the top row covers x 0 to 8 and
    // the right column all of x 9.
    dc.FillSolidRect(CRect(r.left + c, r.top, r.right - 1, r.top + 1), topLeft);
    dc.FillSolidRect(CRect(r.left, r.top + c, r.left + 1, r.bottom - 1), topLeft);
    dc.FillSolidRect(CRect(r.right - 1, r.top + c, r.right, r.bottom - c), bottomRight);
    dc.FillSolidRect(CRect(r.left + c, r.bottom - 1, r.right - 1, r.bottom), bottomRight);
}

/// `count` nested rings moving in from `r`; the first one soft when asked. Answers the
/// rectangle inside them.
CRect Rings(CDC& dc, CRect r, int count, COLORREF topLeft, COLORREF bottomRight, bool& soft)
{
    for (int i = 0; i < count; ++i)
    {
        Ring(dc, r, topLeft, bottomRight, soft);
        // The flag is the caller's variable, so a second Rings call for the same frame goes on
        // with full corners. With a count of 0 it stays set: a bump of width 1 draws 0 rings, then
        // 1, and that one is still soft.
        soft = false;
        r.DeflateRect(1, 1);
    }
    return r;
}

/// Darkens a band through the 8 x 8 checkerboard (rows 0xAA and 0x55): pixels under a set bit
/// turn black, the others keep the picture.
void HatchBand(CDC& dc, const CRect& band)
{
    if (band.IsRectEmpty())
        return;
    CBitmap pattern;
    pattern.CreateCompatibleBitmap(&dc, 8, 8);
    for (int y = 0; y < 8; ++y)
    {
        const int bits = y % 2 == 0 ? 0xAA : 0x55;
        // Bit 7 is the leftmost pixel, so row 0 is black at even x and row 1 at odd x. White has
        // all bits set, which is what lets PATAND keep the picture there.
        for (int x = 0; x < 8; ++x)
            pattern.SetPixelColor(x, y, (bits >> (7 - x)) & 1 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    CBrush brush;
    brush.CreatePatternBrush(&pattern);
    dc.SelectObject(&brush);
    dc.PatBlt(band.left, band.top, band.Width(), band.Height(), PATAND);
    // The local brush is destroyed on return and must not stay selected in the context.
    dc.SelectStockObject(NULL_BRUSH);
}

// DrawFrame3D and GetFrameInteriorRect both measure here, so the filled area and the reported
// interior agree. An unknown style takes no space.
CRect StyleInterior(const CRect& rect, UINT style, int w)
{
    CRect r = rect;
    switch (style & FRAME3D_STYLEMASK)
    {
    case FRAME3D_FLAT:
    case FRAME3D_RAISED:
    case FRAME3D_SUNKEN:
        r.DeflateRect(w, w);
        break;
    case FRAME3D_BUMP:
    case FRAME3D_ETCHED:
        r.DeflateRect(2 * w, 2 * w);
        break;
    case FRAME3D_DROPSHADOW:
    case FRAME3D_HATCHEDSHADOW:
        r.right -= w;
        r.bottom -= w;
        break;
    case FRAME3D_INNERSHADOW:
        r.left += w;
        r.top += w;
        break;
    case FRAME3D_RAISEDBUTTON:
    case FRAME3D_SUNKENBUTTON:
        // Button frames are two one-pixel rings whatever `w` is; the space is kept even when soft
        // corners suppress the drawing.
        r.DeflateRect(2, 2);
        break;
    default:
        break;
    }
    return r;
}

} // namespace

TFrame3DColors DefaultFrame3DColors()
{
    return {GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW),
            GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWFRAME)};
}

// A sunken frame of width 2 with both lines takes 1 + 2 + 1 = 4 pixels a side: (0, 0, 100, 100)
// gives (4, 4, 96, 96). Nothing is clamped, so a rectangle too small for its frame comes back
// empty or inverted.
BOOL GetFrameInteriorRect(const CRect& rect, UINT style, int width, CRect* interior)
{
    if (!interior)
        return FALSE;
    const int w = std::max(width, 0);
    CRect r = rect;
    if (style & FRAME3D_OUTERLINE)
        r.DeflateRect(1, 1);
    r = StyleInterior(r, style, w);
    if (style & FRAME3D_INNERLINE)
        r.DeflateRect(1, 1);
    *interior = r;
    return TRUE;
}

BOOL GetFrameOuterRect(const CRect& interior, UINT style, int width, CRect* outer)
{
    if (!outer)
        return FALSE;
    // The frame takes the same pixels on each side whatever the rectangle: measure them on
    // one large enough.
    const CRect probe(0, 0, 1000, 1000);
    CRect inside;
    // A drop shadow of width 3 leaves (0, 0, 997, 997) of the probe, so the outer rectangle grows
    // by 3 at the right and bottom only.
    GetFrameInteriorRect(probe, style, width, &inside);
    *outer = CRect(interior.left - (inside.left - probe.left), interior.top - (inside.top - probe.top),
                   interior.right + (probe.right - inside.right),
                   interior.bottom + (probe.bottom - inside.bottom));
    return TRUE;
}

BOOL DrawFrame3D(CDC* dc, const CRect& rect, UINT style, int width, const TFrame3DColors* colors)
{
    if (!dc)
        return FALSE;
    const TFrame3DColors c = colors ? *colors : DefaultFrame3DColors();
    const int w = std::max(width, 0);
    // Pairs with RestoreDC at the end, which also undoes the brush changes of HatchBand; a return
    // between the two would leave the context altered.
    const int saved = dc->SaveDC();
    dc->SelectStockObject(NULL_BRUSH);
    CRect r = rect;
    if (style & FRAME3D_OUTERLINE)
    {
        // Rings clears the flag it is given, so the outer line has its own: it keeps its corners,
        // and the first ring of the style can still be soft.
        bool hard = false;
        Rings(*dc, r, 1, c.frame, c.frame, hard);
        r.DeflateRect(1, 1);
    }
    bool soft = (style & FRAME3D_SOFTCORNERS) != 0;
    switch (style & FRAME3D_STYLEMASK)
    {
    case FRAME3D_FLAT:
        Rings(*dc, r, w, c.frame, c.frame, soft);
        break;
    case FRAME3D_RAISED:
        Rings(*dc, r, w, c.highlight, c.shadow, soft);
        break;
    case FRAME3D_SUNKEN:
        Rings(*dc, r, w, c.shadow, c.highlight, soft);
        break;
    case FRAME3D_BUMP:
    {
        const CRect inner = Rings(*dc, r, w / 2, c.highlight, c.shadow, soft);
        // The odd pixel goes to the inner half: width 3 gives one raised ring, then two sunken
        // ones.
        Rings(*dc, inner, w - w / 2, c.shadow, c.highlight, soft);
        break;
    }
    case FRAME3D_ETCHED:
    {
        const CRect inner = Rings(*dc, r, w / 2, c.shadow, c.highlight, soft);
        Rings(*dc, inner, w - w / 2, c.highlight, c.shadow, soft);
        break;
    }
    case FRAME3D_DROPSHADOW:
        dc->FillSolidRect(CRect(r.right - w, r.top + w, r.right, r.bottom), c.shadow);
        // Stops at the right band so that the two meet without overlapping: on (0, 0, 20, 20) with
        // width 3 they are (17, 3, 20, 20) and (3, 17, 17, 20).
        dc->FillSolidRect(CRect(r.left + w, r.bottom - w, r.right - w, r.bottom), c.shadow);
        break;
    case FRAME3D_HATCHEDSHADOW:
        HatchBand(*dc, CRect(r.right - w, r.top + w, r.right, r.bottom));
        HatchBand(*dc, CRect(r.left + w, r.bottom - w, r.right - w, r.bottom));
        break;
    case FRAME3D_INNERSHADOW:
        dc->FillSolidRect(CRect(r.left, r.top, r.right, r.top + w), c.shadow);
        dc->FillSolidRect(CRect(r.left, r.top + w, r.left + w, r.bottom), c.shadow);
        break;
    case FRAME3D_RAISEDBUTTON:
    case FRAME3D_SUNKENBUTTON:
        if (!soft)
        {
            const bool raised = (style & FRAME3D_STYLEMASK) == FRAME3D_RAISEDBUTTON;
            CRect inner = r;
            bool hard = false;
            if (raised)
            {
                inner = Rings(*dc, inner, 1, c.highlight, c.frame, hard);
                Rings(*dc, inner, 1, c.highlight, c.shadow, hard);
            }
            else
            {
                inner = Rings(*dc, inner, 1, c.shadow, c.highlight, hard);
                Rings(*dc, inner, 1, c.frame, c.highlight, hard);
            }
        }
        break;
    default:
        break;
    }
    // Measured from `r`, which is already inside any outer line.
    CRect interior = StyleInterior(r, style, w);
    if (style & FRAME3D_INNERLINE)
    {
        bool hard = false;
        Rings(*dc, interior, 1, c.frame, c.frame, hard);
        interior.DeflateRect(1, 1);
    }
    if (style & FRAME3D_FILL)
        dc->FillSolidRect(interior, c.face);
    dc->RestoreDC(saved);
    return TRUE;
}
