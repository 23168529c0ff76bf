// What the monitor's plots share: a pen held for a scope, the number formats, the legends'
// fold triangles, the iteration axis's ticks, and the view window, the visible part of the
// full ranges in plot pixels, with the scroll bars and resizes that move it.
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/CString.h"
#include "platform/paint/CPen.h"

#include <array>
#include <functional>

class CDC;
class CFont;
class CWnd;

/// Double-buffered painting of a window: `draw` paints a memory bitmap of the client's size in
/// `font` (none: the context's), which then goes to `dc` in one copy. False (nothing drawn)
/// when the bitmap cannot be made.
bool PaintBuffered(const CWnd& wnd, CDC& dc, CFont* font,
                   const std::function<void(CDC&, const CRect&)>& draw);

/// A pen of width 1 selected into a context for the life of the object.
class CPenScope
{
public:
    CPenScope(CDC& dc, int style, COLORREF color);
    ~CPenScope();
    CPenScope(const CPenScope&) = delete;
    CPenScope& operator=(const CPenScope&) = delete;

private:
    CDC& m_dc;
    CPen m_pen;
    CPen* m_pOld = nullptr;
};

CString FormatMonitorValue(const char* format, double value);
CString FormatMonitorInt(const char* format, int value);

/// The three fold triangles of a legend's title strip centred on a client `width` wide:
/// pointing down while the legend is folded, up while it is open.
void DrawLegendFold(CDC& dc, int width, bool collapsed, COLORREF color);

/// Ticks and "%3i" labels of an iteration axis along the plot's bottom edge for the visible
/// iterations `min` to `max`; `x` maps an iteration to its pixel. Above 1000 iterations the
/// label step follows the room the labels need, `floatRoom` computing it in floating point.
void DrawIterationTicks(CDC& dc, const CRect& plot, int min, int max,
                        const std::function<int(double)>& x, bool floatRoom);

/// A scroll bar message on the view window: lines by one pixel, pages by the window's own size
/// while a whole window still fits, the thumb to its position. False for other codes.
bool ScrollViewWindow(CRect& window, const CRect& plot, bool vertical, UINT code, int pos);

/// After a resize: the view window becomes the new plot when it was the whole old plot, and is
/// scaled by the ratio of the plot sizes otherwise.
void RescaleViewWindow(CRect& window, const CRect& previousPlot, const CRect& plot);

/// The view's scroll bars for the window in the plot; `state` keeps what they were last given,
/// so that a paint that changes nothing does not lay them out (and paint) again.
void SetPlotScrollBars(CWnd& view, const CRect& plot, const CRect& window,
                       std::array<int, 6>& state);
/// Both scroll bars emptied (the view leaves its window).
void ClearPlotScrollBars(CWnd& view, std::array<int, 6>& state);

/// The cursor over the plot: zoom, open hand, or closed hand while dragging; the default
/// elsewhere.
UINT PlotCursor(const CWnd& view, const CRect& plot, bool zoomMode, bool dragging);
