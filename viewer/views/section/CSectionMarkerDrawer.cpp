// CSectionMarkerDrawer: the section view's marks over its picture.
#include "viewer/views/section/CSectionMarkerDrawer.h"

#include "viewer/views/section/CPlot3DViewSection.h"

#include "foundation/DibFiles.h"
#include "foundation/DrawHelpers.h"
#include "foundation/ValueScale.h"
#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "ui/Frame3D.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/views/section/SectionDrawSupport.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr COLORREF kIndicatorColour = RGB(128, 128, 128);
constexpr COLORREF kFocusColour = RGB(255, 255, 0);

/// The cursor's markers on the rulers, monochrome masks whose black pixels are drawn: 104 a
/// triangle pointing down at the horizontal ruler (hot spot at the middle of its bottom row),
/// 110 one pointing left at the vertical ruler (hot spot at the middle of its left column).
const CBitmap& RulerMarker(bool vertical)
{
    // Both bitmaps are loaded on the first call, whichever is asked for, and kept in statics, so
    // the returned references stay valid for later drawing.
    static const auto load = [](const char* name)
    {
        auto bitmap = std::make_unique<CBitmap>();
        (void)LoadBitmapResource(name, *bitmap);
        return bitmap;
    };
    static const std::unique_ptr<CBitmap> down = load("quenvale/bitmaps/104.bmp");
    static const std::unique_ptr<CBitmap> left = load("quenvale/bitmaps/110.bmp");
    return vertical ? *left : *down;
}

} // namespace

// Outlines the information area once it has been both requested and activated. The section must be
// set, since it is used without a check.
void CSectionMarkerDrawer::DrawInfoArea(CDC& dc)
{
    if (!m_view.m_section->GetInfoAreaRequest() || !m_view.m_section->IsInfoAreaActive())
        return;
    // The two opposite corners, each as first and second plane coordinate, in the order
    // WorldRectToWindowRect takes them.
    const double rect[4] = {
        m_view.m_section->GetInfoCorner(0)[0], m_view.m_section->GetInfoCorner(0)[1],
        m_view.m_section->GetInfoCorner(1)[0], m_view.m_section->GetInfoCorner(1)[1]};
    CRect r;
    m_view.WorldRectToWindowRect(rect, r);
    TSavedDC saved(dc);
    // Rectangle fills with the current brush; the null brush keeps the picture inside visible.
    dc.SelectStockObject(NULL_BRUSH);
    // A white line with a black one on either side stays visible on light and dark colours alike.
    dc.SelectStockObject(WHITE_PEN);
    dc.Rectangle(r);
    dc.SelectStockObject(BLACK_PEN);
    CRect inner = r;
    inner.DeflateRect(1, 1);
    dc.Rectangle(inner);
    CRect outer = r;
    outer.InflateRect(1, 1);
    dc.Rectangle(outer);
    // A small black square just below the bottom left corner marks the frame.
    dc.FillSolidRect(r.left, r.bottom, 4, 4, RGB(0, 0, 0));
}

// Marks each probe that can be placed in the plane with a filled diamond, and rings the current
// one in the selection colour. Needs a section whenever probes are collected.
void CSectionMarkerDrawer::DrawProbes(CDC& dc)
{
    if (!m_view.m_collectProbes)
        return;
    std::vector<TSectionProbeMark> probes;
    m_view.m_collectProbes(probes);
    const COLORREF outline =
        SettingColour(m_view.m_settings, &CSectionViewSettings::m_labelsColor, RGB(0, 0, 0));
    const COLORREF highlight =
        SettingColour(m_view.m_settings, &CSectionViewSettings::m_selectionColor, RGB(0, 255, 0));
    TSavedDC saved(dc);
    CBrush fill(outline);
    CPen ring(PS_SOLID, 1, highlight);
    for (const TSectionProbeMark& probe : probes)
    {
        double xyz[3] = {probe.m_point[0], probe.m_point[1], probe.m_point[2]};
        // Moves the probe onto the section along the normal, as the hit test in OnLButtonDown
        // does, so marks and clicks agree.
        xyz[m_view.m_section->GetAxis(2)] = m_view.m_section->GetPosition();
        double uv[2];
        if (!m_view.m_section->ToPlane(uv, xyz))
            continue;
        const CPoint p = m_view.ToWindow(uv[0], uv[1]);
        const CPoint diamond[4] = {{p.x, p.y + 5}, {p.x + 5, p.y}, {p.x, p.y - 5}, {p.x - 5, p.y}};
        // Pen and brush are selected anew for each probe, because the ring drawn for a current
        // probe leaves its own pen and a null brush behind.
        dc.SelectStockObject(NULL_PEN);
        dc.SelectObject(&fill);
        dc.SetPolyFillMode(ALTERNATE);
        dc.Polygon(diamond, 4);
        if (probe.m_current)
        {
            dc.SelectObject(&ring);
            dc.SelectStockObject(NULL_BRUSH);
            dc.Polygon(diamond, 4);
        }
    }
}

// Circles the places of the smallest and largest value and labels them. Either one is skipped when
// the section reports no location or the place is scrolled out of the image.
void CSectionMarkerDrawer::DrawMinMaxMarkers(CDC& dc)
{
    TSavedDC saved(dc);
    const COLORREF outline =
        SettingColour(m_view.m_settings, &CSectionViewSettings::m_labelsColor, RGB(0, 0, 0));
    // Width 0 gives a pen one pixel wide whatever the mapping.
    CPen pen(PS_SOLID, 0, outline);
    dc.SelectObject(&pen);
    if (m_view.m_plainFont)
        dc.SelectObject(m_view.m_plainFont);
    dc.SetTextColor(outline);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(NULL_BRUSH);
    for (int which = 0; which < 2; ++which)
    {
        double uv[2];
        const bool found = which == 0 ? m_view.m_section->GetMinLocation(uv)
                                      : m_view.m_section->GetMaxLocation(uv);
        if (!found)
            continue;
        const CPoint p = m_view.ToWindow(uv[0], uv[1]);
        if (!m_view.m_image.PtInRect(p))
            continue;
        // Right and bottom are exclusive, so +5 against -4 makes a circle 9 pixels across, centred
        // on the point.
        dc.Ellipse(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
        const CString word(which == 0 ? "Min" : "Max");
        const CSize extent = dc.GetTextExtent(word);
        // The label goes to the right and below unless it would reach the image's edge. At x 380
        // with a text 24 wide and an edge at 400, 404 is too far and it moves to the left.
        const bool right = p.x + extent.cx < m_view.m_image.right;
        const bool below = p.y + extent.cy < m_view.m_image.bottom;
        // The alignment makes the text grow away from the point, so its own size need not be
        // subtracted from the position.
        dc.SetTextAlign((right ? TA_LEFT : TA_RIGHT) | (below ? TA_TOP : TA_BOTTOM));
        dc.TextOut(right ? p.x + 5 : p.x - 5, p.y, word);
    }
}

// Draws a small pair of axes in the corner box that follows the current orientation: a mirrored
// axis starts at the opposite side and its name moves with it.
void CSectionMarkerDrawer::DrawAxesIndicator(CDC& dc)
{
    TSavedDC saved(dc);
    CPen pen(PS_SOLID, 1, kIndicatorColour);
    dc.SelectObject(&pen);
    if (m_view.m_plainFont)
        dc.SelectObject(m_view.m_plainFont);
    dc.SelectStockObject(NULL_BRUSH);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.Rectangle(m_view.m_corner);
    CRect r = m_view.m_corner;
    r.DeflateRect(3, 3);
    const SectionOrientation& o = m_view.GetCurrentOrientation();
    const int x0 = o.hSign < 0 ? r.right - 1 : r.left;
    dc.MoveTo(x0, r.bottom - 1);
    // LineTo leaves out its end pixel, so the line aims one above the top to cover the top row as
    // well.
    dc.LineTo(x0, r.top - 1);
    const int y0 = o.vSign < 0 ? r.top : r.bottom - 1;
    dc.MoveTo(r.left, y0);
    dc.LineTo(r.right, y0);
    // The horizontal axis is named at the end it points to, on the level of the origin line.
    dc.SetTextAlign((o.hSign > 0 ? TA_RIGHT : TA_LEFT) | (o.vSign > 0 ? TA_BOTTOM : TA_TOP));
    dc.TextOut(o.hSign < 0 ? r.left + 1 : r.right, o.vSign < 0 ? r.top : r.bottom,
               m_view.m_section->GetAxisName(o.hAxis));
    // The vertical axis is named at its far end, beside the vertical line, hence the opposite
    // vertical alignment.
    dc.SetTextAlign((o.hSign < 0 ? TA_RIGHT : TA_LEFT) | (o.vSign < 0 ? TA_BOTTOM : TA_TOP));
    dc.TextOut(o.hSign < 0 ? r.right - 1 : r.left + 2, o.vSign < 0 ? r.bottom + 2 : r.top - 2,
               m_view.m_section->GetAxisName(o.vAxis));
    if (m_view.m_focused)
    {
        CPen focus(PS_SOLID, 0, kFocusColour);
        dc.SelectObject(&focus);
        CRect f = m_view.m_corner;
        f.InflateRect(1, 1);
        dc.Rectangle(f);
        // Takes the focus pen out of the device context before it is destroyed at the end of this
        // block.
        dc.SelectStockObject(BLACK_PEN);
    }
}

// Draws the cross over the image, its markers at the rulers and, for vector data, the direction at
// the cursor, using the values last sampled by CSectionInput.
void CSectionMarkerDrawer::DrawCursorCross(CDC& dc)
{
    if (!m_view.m_crossShown || !m_view.m_section)
        return;
    TSavedDC saved(dc);
    const int cx = m_view.m_crossPixel.x;
    const int cy = m_view.m_crossPixel.y;
    dc.FillSolidRect(m_view.m_image.left, cy, m_view.m_image.Width(), 1, RGB(0, 0, 0));
    dc.FillSolidRect(cx, m_view.m_image.top, 1, m_view.m_image.Height(), RGB(0, 0, 0));
    // The markers beside the rulers, their tips on the cursor's row and column.
    const CBitmap& down = RulerMarker(false);
    const CBitmap& left = RulerMarker(true);
    // The hot spot is the middle of the bottom row, so the tip points at the cursor's column from
    // just above the ruler.
    DrawMaskBitmap(dc, cx, m_view.m_horzRuler.top - 1, down, down.GetWidth() / 2,
                   down.GetHeight() - 1, RGB(0, 0, 0));
    DrawMaskBitmap(dc, m_view.m_vertRuler.right, cy, left, 0, left.GetHeight() / 2, RGB(0, 0, 0));
    if (m_view.m_vector)
    {
        double a = m_view.m_cursorVector[m_view.m_section->GetAxis(0)];
        double b = m_view.m_cursorVector[m_view.m_section->GetAxis(1)];
        const double length = std::sqrt(a * a + b * b);
        // Every direction line is scaled to 31 pixels, so it shows direction and not size. A zero
        // vector gets factor 0 and no line. For (3, 4), k is 6.2, giving dx 18 and dy -24 after
        // truncation.
        const double k = length > 0.0 ? 31.0 / length : 0.0;
        const SectionOrientation& o = m_view.GetCurrentOrientation();
        // The swap must come before the signs, because hSign and vSign belong to the window's
        // axes, not the section's.
        if (o.IsSwapped())
            std::swap(a, b);
        if (o.hSign < 0)
            a = -a;
        if (o.vSign < 0)
            b = -b;
        const int dx = static_cast<int>(k * a);
        // Negated because window y grows downwards.
        const int dy = -static_cast<int>(k * b);
        // Clipping is set only now; earlier it would have cut off the ruler markers, which lie
        // outside the image.
        dc.IntersectClipRect(m_view.m_image);
        dc.SelectStockObject(WHITE_PEN);
        dc.MoveTo(cx, cy);
        dc.LineTo(cx + dx, cy + dy);
    }
}
