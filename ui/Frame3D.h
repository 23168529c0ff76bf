// 3-D frames: ten kinds of frame (flat, raised, sunken, bump, etched, drop shadows, inner
// shadow, raised and sunken buttons) drawn round a rectangle, and the rectangle that stays
// inside each.
#pragma once

#include "platform/paint/GdiTypes.h"

class CDC;

// Frame styles (the low five bits of the style word).
inline constexpr UINT FRAME3D_FLAT = 1;
inline constexpr UINT FRAME3D_RAISED = 2;
inline constexpr UINT FRAME3D_SUNKEN = 3;
inline constexpr UINT FRAME3D_BUMP = 4;
inline constexpr UINT FRAME3D_ETCHED = 5;
inline constexpr UINT FRAME3D_DROPSHADOW = 6;
inline constexpr UINT FRAME3D_HATCHEDSHADOW = 7;
inline constexpr UINT FRAME3D_INNERSHADOW = 8;
inline constexpr UINT FRAME3D_RAISEDBUTTON = 9;
inline constexpr UINT FRAME3D_SUNKENBUTTON = 10;
inline constexpr UINT FRAME3D_STYLEMASK = 0x1F;
// Flags of the style word.
/// A one-pixel frame in the frame colour inside the frame, drawn last.
inline constexpr UINT FRAME3D_INNERLINE = 0x1000;
/// A one-pixel frame in the frame colour outside, drawn first; the rest moves in by 1.
inline constexpr UINT FRAME3D_OUTERLINE = 0x2000;
/// The outermost ring of styles 1 to 5 leaves out its corner pixels; styles 9 and 10 draw
/// nothing.
inline constexpr UINT FRAME3D_SOFTCORNERS = 0x4000;
/// The interior is filled with the face colour.
inline constexpr UINT FRAME3D_FILL = 0x8000;

struct TFrame3DColors
{
    COLORREF highlight;
    COLORREF shadow;
    COLORREF face;
    COLORREF frame;
};

/// The system's button highlight, button shadow, button face and window frame colours.
TFrame3DColors DefaultFrame3DColors();

/// Draws the frame of the style word round the rectangle, `width` pixels wide, in the colours
/// given (null: the defaults): outer line, style, inner line, fill, in that order. The
/// context's tools are as they were afterwards.
BOOL DrawFrame3D(CDC* dc, const CRect& rect, UINT style, int width, const TFrame3DColors* colors);
/// The rectangle inside the frame of the style word.
BOOL GetFrameInteriorRect(const CRect& rect, UINT style, int width, CRect* interior);
/// The outer rectangle of the frame of the style word whose interior is `interior`.
BOOL GetFrameOuterRect(const CRect& interior, UINT style, int width, CRect* outer);
