// The program's own mouse cursors: 32 x 32 pictures compiled in under
// resources/sorvik/cursors/<id>.svg, each naming its hot spot in its root element
// (data-hotspot="x y"). The layer hands out a handle per id; the toolkit back end turns the
// picture into a native cursor when a window shows it, the headless host only keeps the handle.
#pragma once

#include "platform/window/CWnd.h"

#include <optional>
#include <string_view>

/// Width and height of every cursor picture, in pixels.
inline constexpr int kCursorPictureSize = 32;

/// The program's cursor of a resource id; null when the program has no cursor of that id.
HCURSOR LoadResourceCursor(UINT id);

/// What a cursor handle of LoadResourceCursor stands for.
struct TCursorPicture
{
    UINT id = 0;
    /// The SVG text of the picture.
    std::string_view svg;
    CPoint hotSpot;
};

/// The picture behind a handle of LoadResourceCursor; nothing for the standard cursors and
/// for null.
std::optional<TCursorPicture> GetCursorPicture(HCURSOR cursor);

/// The hot spot an SVG cursor picture names; nothing when it names none, or one outside the
/// picture.
std::optional<CPoint> ParseCursorHotSpot(std::string_view svg);
