// The picture buttons of self-painted toolbars.
#include "ui/ToolButtonPainting.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"

void PaintToolButton(CDC& dc, const CRect& face, CDC* strip, int image, CSize imageSize,
                     COLORREF transparent, const TToolButtonLook& look)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const bool down = look.checked || look.pressed;
    CRect raised = face;
    raised.DeflateRect(1, 1);
    if (look.checked)
        // A pressed mode stands out on a lighter face, as a checked toolbar button does.
        dc.FillSolidRect(raised, light);
    // Shadow on the top and left edges and highlight on the bottom and right make the face look
    // sunk.
    if (down)
        dc.Draw3dRect(raised, shadow, light);
    // A button without a picture still gets its face and frame.
    if (!strip || image < 0)
        return;
    // A 24-pixel face leaves 22 inside the margin, so a 16-pixel picture starts 3 pixels in, or 4
    // when down, moving with the sunken face.
    const int left = raised.left + (raised.Width() - imageSize.cx) / 2 + (down ? 1 : 0);
    const int top = raised.top + (raised.Height() - imageSize.cy) / 2 + (down ? 1 : 0);
    dc.TransparentBlt(left, top, imageSize.cx, imageSize.cy, strip, image * imageSize.cx, 0,
                      imageSize.cx, imageSize.cy, transparent);
    if (look.enabled)
        return;
    // Greyed: the face's colour laid over every other pixel.
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    // The start column shifts with the parity of y, which gives a checkerboard rather than
    // stripes.
    for (int y = top; y < top + imageSize.cy; ++y)
        for (int x = left + (y % 2); x < left + imageSize.cx; x += 2)
            dc.SetPixel(x, y, background);
}

void PaintToolSeparator(CDC& dc, const CRect& rect)
{
    // Two one-pixel columns meet at the middle: for a rectangle from 0 to 8 the shadow is column 3
    // and the highlight column 4.
    const int x = rect.CenterPoint().x - 1;
    dc.FillSolidRect(CRect(x, rect.top + 2, x + 1, rect.bottom - 2), GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(CRect(x + 1, rect.top + 2, x + 2, rect.bottom - 2),
                     GetSysColor(COLOR_BTNHIGHLIGHT));
}
