// Where the viewer's windows go: a new floating frame without a saved place, a saved place that
// no screen shows any more, Reset All's arrangement, the dialog bars beside the palette frame
// and the size of the main strip. Plain geometry, so every rule is tested without a display.
#pragma once

#include "platform/window/WinTypes.h"

#include <optional>
#include <span>

class CWndPlacement;
class CFloatingFrame;

/// Where a frame without a saved place goes at its default size: below the main frame when it
/// is the first of the creation list (`previous` null); in the middle of `screen` for a frame
/// that is centred when new; otherwise to the right of the frame created before it.
CRect FirstFrameRect(const CFloatingFrame& frame, const CRect& mainFrame, const CRect* previous,
                     CSize screen);

/// A saved placement that cannot be shown as it stands (zero or negative size, or off every
/// screen of `screens`) is reset to unset, so that the frame comes back at its default size
/// and place; true when it was. An unset placement stays so.
bool ForgetUnreachablePlacement(CWndPlacement& placement, std::span<const CRect> screens);

/// The dialog bars that go beside the palette frame, by their sizes; a bar without a window
/// has no entry. Only the heights of the section and visualization bars are read (they place
/// the bars below them).
struct TPaletteBars
{
    std::optional<CSize> probe;
    std::optional<CSize> section;
    std::optional<CSize> visual;
    std::optional<CSize> transient;
};

/// Where the bars go (their top-left corners): the probe bar under the palette, the section,
/// visualization and time-step bars in a column to its right, 10 pixels apart. When that column
/// would start at or past the screen's right edge, only the probe bar moves.
struct TPaletteBarPlaces
{
    std::optional<CPoint> probe;
    std::optional<CPoint> section;
    std::optional<CPoint> visual;
    std::optional<CPoint> transient;
    bool operator==(const TPaletteBarPlaces&) const = default;
};
TPaletteBarPlaces PlaceBarsBesidePalette(const CRect& palette, const TPaletteBars& bars,
                                         int screenWidth);

/// What the main strip's size depends on.
struct TMainStripBars
{
    /// The fixed sizes of the standard, variables and tools toolbars that are shown.
    std::span<const CSize> toolbars;
    /// The status bar's height; 0 while it is hidden.
    int statusHeight = 0;
    /// The menu bar's items' widths and the system's menu height.
    std::span<const int> menuItemWidths;
    int menuHeight = 0;
    /// The window's height less its client height.
    int nonClientHeight = 0;
};

/// The main strip's window size: as wide as its widest toolbar (or, with none shown, its menu
/// bar) plus 7, as high as its frame and its bars.
CSize MainStripSize(const TMainStripBars& bars);
