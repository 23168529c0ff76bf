// Where the viewer's windows go.
#include "viewer/mainframe/FramePlacement.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/settings/CFrameLayout.h"

#include <algorithm>

namespace
{

// Gaps of the bars arranged beside the palette frame.
constexpr int kProbeBarIndent = 3;
constexpr int kProbeBarGap = 6;
constexpr int kColumnGap = 12;
constexpr int kColumnTop = 6;
constexpr int kBarGap = 10;
// What the main strip adds to its widest bar.
constexpr int kStripMargin = 7;

// Right and bottom edges lie outside a rectangle, so the comparisons are strict: spans 0 to 100
// and 100 to 200 only touch and do not intersect.
bool Intersects(const CRect& a, const CRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

CRect FirstFrameRect(const CFloatingFrame& frame, const CRect& mainFrame, const CRect* previous,
                     CSize screen)
{
    const CSize size = frame.GetDefaultSize();
    // This test comes first, so even a frame that is centred when new goes below the main frame
    // when it is the first.
    if (!previous)
        return CRect(CPoint(mainFrame.left, mainFrame.bottom), size);
    // A 400 by 300 frame on a 1920 by 1080 screen starts at (760, 390).
    if (frame.IsCentredWhenNew())
        return CRect(CPoint((screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2), size);
    return CRect(CPoint(previous->right, previous->top), size);
}

bool ForgetUnreachablePlacement(CWndPlacement& placement, std::span<const CRect> screens)
{
    // A state of -1 marks a placement that is not set, so there is nothing to forget.
    if (placement.m_state == -1)
        return false;
    const CRect rect(placement.m_left, placement.m_top, placement.m_right, placement.m_bottom);
    // Any overlap with one screen is enough to keep the place. With an empty list of screens every
    // set placement is forgotten.
    const bool shown =
        !rect.IsRectEmpty() && std::any_of(screens.begin(), screens.end(),
                                           [&](const CRect& s) { return Intersects(rect, s); });
    if (shown)
        return false;
    // The splitter's size does not depend on the screens, so it is carried across the reset.
    const int splitter = placement.m_splitterSize;
    placement.Reset();
    placement.m_splitterSize = splitter;
    return true;
}

TPaletteBarPlaces PlaceBarsBesidePalette(const CRect& palette, const TPaletteBars& bars,
                                         int screenWidth)
{
    TPaletteBarPlaces places;
    if (bars.probe)
        places.probe =
            CPoint(palette.left + kProbeBarIndent, palette.top + palette.Height() + kProbeBarGap);
    // A palette at left 100, top 50 and 200 wide starts the column at (312, 56); a section bar 80
    // high then puts the next bar at y 146.
    const int x = palette.left + palette.Width() + kColumnGap;
    if (x >= screenWidth)
        return places;
    int y = palette.top + kColumnTop;
    const auto next = [&](const std::optional<CSize>& bar, std::optional<CPoint>& place)
    {
        // A missing bar takes no room, so the bars after it move up.
        if (!bar)
            return;
        place = CPoint(x, y);
        y += bar->cy + kBarGap;
    };
    next(bars.section, places.section);
    next(bars.visual, places.visual);
    next(bars.transient, places.transient);
    return places;
}

CSize MainStripSize(const TMainStripBars& bars)
{
    int width = 0;
    int height = bars.statusHeight;
    for (const CSize& toolbar : bars.toolbars)
    {
        width = std::max(width, toolbar.cx);
        // Toolbars are stacked, so their heights add up while the widest one sets the width.
        height += toolbar.cy;
    }
    if (width == 0)
    {
        // Items of 40 and 50 with a menu height of 20 give 110, and 117 with the margin.
        for (const int item : bars.menuItemWidths)
            width += item;
        width += bars.menuHeight;
    }
    return CSize(width + kStripMargin, bars.nonClientHeight + height);
}
