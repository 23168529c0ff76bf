// TScaleStyle: how a value scale looks: base line, minor and major ticks, end marks, colours,
// font and the digits and placing of its labels. The flags are stated for a horizontal scale;
// a vertical one reads them turned by 90 degrees ("up" is towards larger x).
#pragma once

#include "platform/paint/GdiTypes.h"

class CFont;

/// Ticks reach up (towards smaller y) by their length.
inline constexpr unsigned SCALE_TICKS_UP = 0x1;
/// Ticks reach down (towards larger y).
inline constexpr unsigned SCALE_TICKS_DOWN = 0x2;
/// End marks reach up by the major length.
inline constexpr unsigned SCALE_ENDS_UP = 0x4;
/// End marks reach down.
inline constexpr unsigned SCALE_ENDS_DOWN = 0x8;
inline constexpr unsigned SCALE_NO_LINE = 0x10;
inline constexpr unsigned SCALE_LABELS = 0x20;
/// Labels on the upper side, at the upper tick ends, aligned by their bottom; without it at
/// the lower ends, aligned by their top.
inline constexpr unsigned SCALE_LABELS_UP = 0x40;
/// Tick labels centred on their ticks at the major-tick end; without it beside the tick at
/// the minor-tick end.
inline constexpr unsigned SCALE_LABELS_CENTRED = 0x80;
/// Labels beside a tick stand on its left ("%.*g "), else on its right (" %.*g").
inline constexpr unsigned SCALE_LABELS_LEFT = 0x100;
inline constexpr unsigned SCALE_END_LABELS_CENTRED = 0x200;
/// End labels inside the scale: the first starts at the start, the last ends at the end.
inline constexpr unsigned SCALE_END_LABELS_INSIDE = 0x400;
/// Vertical scales: labels written along the scale (with a font turned by 90 degrees).
inline constexpr unsigned SCALE_LABELS_ALONG = 0x800;

struct TScaleStyle
{
    /// Pen width of the base line.
    unsigned lineWidth = 1;
    /// Length of a minor tick in pixels.
    int minorLength = 0;
    unsigned minorWidth = 1;
    /// Length of a major tick and of the end marks.
    int majorLength = 0;
    int majorWidth = 1;
    unsigned flags = 0;
    /// Base line, ticks and end marks.
    COLORREF lineColour = 0;
    COLORREF textColour = 0;
    /// Label font; null for the context's current font. Not owned.
    CFont* font = nullptr;
    /// Precision of the "%.*g" labels.
    unsigned digits = 6;
};
