// Small drawing helpers the result views share beside the value scales: arrows, rectangles
// between points, monochrome marks, fitting and aligning rectangles, and the ordered dither of
// palette pictures for displays with few colours.
#pragma once

#include "platform/paint/GdiTypes.h"

class CBitmap;
class CDC;
class TWinDIB;

/// The shaft from (x, y) to (x + floor(dx + 0.5), y + floor(dy + 0.5)) with the current pen
/// (none when both rounded offsets are 0) and, for a head size s >= 1 and an offset of some
/// length, the filled head triangle standing on the tip and pointing s pixels further.
void DrawArrow2D(CDC& dc, int x, int y, double dx, double dy, double headSize);
/// Rectangle between the two points with the current pen and brush.
void DrawRectBetweenPoints(CDC& dc, CPoint a, CPoint b);
/// The monochrome bitmap with its top-left corner at (x - hotX, y - hotY): its black (0) pixels
/// in `color`, its white (1) pixels leaving the picture as it was. The mask is ANDed onto the
/// picture, then the ink (the colour where the mask is black, black elsewhere) ORed onto it,
/// through `memory` when given (its selected bitmap is restored), else a context of its own.
void DrawMaskBitmap(CDC& dc, int x, int y, const CBitmap& mask, int hotX, int hotY,
                    COLORREF color, CDC* memory = nullptr);
/// PatBlt of the bitmap-sized rectangle placed by its hot spot at (x, y), with the current
/// brush.
void FillBitmapRect(CDC& dc, int x, int y, const CBitmap& bitmap, int hotX, int hotY, DWORD rop);
/// The largest rectangle of the aspect (width : height) centred in `rect`; empty for an
/// aspect without width or height.
CRect FitAspectRect(const CRect& rect, int aspectWidth, int aspectHeight);
/// Moves `rect` by the flags against `reference`.
inline constexpr unsigned kAlignLeft = 0x1;
inline constexpr unsigned kAlignTop = 0x2;
inline constexpr unsigned kAlignRight = 0x4;
inline constexpr unsigned kAlignCentreHorizontally = 0x10;
void AlignRect(CRect& rect, const CRect& reference, unsigned flags);
/// For a display of 8 or 16 bits a pixel, replaces every index of the 8-bit palette picture
/// by one of the two neighbouring entries of a reduced palette (8 entries apart at 16 bits,
/// 32 at 8 bits) through an ordered 8 x 8 threshold table; other depths and other pictures
/// stay as they are.
void DitherDibToDisplay(TWinDIB& dib, int displayBitsPerPixel);
