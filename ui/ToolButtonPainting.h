// The painting of the picture buttons of the toolbars that paint themselves inside windows
// (the look editor's painting tools, the import window's toolbar): a flat face that sinks
// while pressed or checked, the button's picture from a strip, greyed when disabled, and the
// grooves between groups.
#pragma once

#include "platform/paint/GdiTypes.h"

class CDC;

/// How one button is to look.
struct TToolButtonLook
{
    bool enabled = true;
    bool checked = false;
    /// Held down by the mouse.
    bool pressed = false;
};

/// Paints the button on `face` (its rectangle, the picture centred on it): picture `image` of
/// the strip selected into `strip` (null: no picture), each picture `imageSize` large, pixels
/// of the `transparent` colour left unpainted.
void PaintToolButton(CDC& dc, const CRect& face, CDC* strip, int image, CSize imageSize,
                     COLORREF transparent, const TToolButtonLook& look);
/// A groove down the middle of a separator's rectangle.
void PaintToolSeparator(CDC& dc, const CRect& rect);
