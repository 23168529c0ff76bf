// CDC's lines and shapes: lines, polygons, chords, rectangles, ellipses, fills, frames and
// pixels.
#include "platform/paint/CDC.h"
#include "platform/paint/CDCImpl.h"

#include "platform/paint/SysColor.h"
#include "platform/paint/TextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

using namespace cdc;

namespace
{

/// Whether user coordinates map to device pixels by a whole-pixel shift alone.
bool OnPixelGrid(cairo_t* cr)
{
    // A mirrored or scaled mapping fails the test, and so does a shift such as 0.5. Exact
    // comparison is enough: a near miss only costs speed, since the caller then fills through the
    // pixel centres.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
           m.y0 == std::floor(m.y0);
}

/// Stroke widths and dashes of a pen. One-pixel pens are drawn segment by segment so that
/// each segment covers its start pixel and leaves out its end pixel.
struct PenShape
{
    bool visible = false;
    // One pixel wide; decides between StrokeCosmetic and StrokeGeometric.
    bool cosmetic = true;
    // Read by Rectangle and Ellipse alone, and only for pens wider than one pixel: the stroke then
    // stays within the bounds instead of straddling them.
    bool insideFrame = false;
    int width = 1;
    COLORREF color = 0;
    // Lengths drawn and skipped in turn, in Cairo's order; empty for a solid line.
    std::vector<double> dashes;
};

// A width of 0 or less counts as 1. Dash styles take effect only at that width: PS_DASH with width
// 3 comes out solid, because the switch is never reached.
PenShape ShapeOf(const LOGPEN& pen)
{
    PenShape shape;
    shape.visible = pen.lopnStyle != static_cast<UINT>(PS_NULL);
    shape.width = std::max(1, pen.lopnWidth.x);
    shape.cosmetic = shape.width == 1;
    shape.insideFrame = pen.lopnStyle == static_cast<UINT>(PS_INSIDEFRAME);
    shape.color = pen.lopnColor;
    if (shape.cosmetic)
    {
        switch (pen.lopnStyle)
        {
        case PS_DASH:
            shape.dashes = {18, 6};
            break;
        case PS_DOT:
            shape.dashes = {3, 3};
            break;
        case PS_DASHDOT:
            shape.dashes = {9, 6, 3, 6};
            break;
        case PS_DASHDOTDOT:
            shape.dashes = {9, 3, 3, 3, 3, 3};
            break;
        default:
            break;
        }
    }
    return shape;
}

/// One-pixel segments: the band is one pixel thick across the major axis and shifted back by
/// half a pixel along it, so a segment paints from its start pixel up to its end pixel.
void StrokeCosmetic(cairo_t* cr, const PenShape& pen, const CPoint* logical, int count, bool closed)
{
    // One pixel wide whatever the mapping: the points are taken to whole device pixels and
    // stroked there.
    std::vector<CPoint> device(static_cast<size_t>(count));
    // floor(x + 0.5) rounds halves the same way on both sides of zero (-0.5 gives 0, 0.5 gives 1),
    // so a shape keeps its form when it is moved across the origin.
    for (int i = 0; i < count; ++i)
    {
        double x = logical[i].x;
        double y = logical[i].y;
        cairo_user_to_device(cr, &x, &y);
        device[static_cast<size_t>(i)] =
            CPoint(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
    }
    const CPoint* points = device.data();
    // The points are device pixels by now, so the mapping must not apply a second time. The clip
    // is unaffected by the change of matrix, and the restore at the end gives callers their
    // mapping back for the next shape.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetSourceColor(cr, pen.color);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Distance already covered, handed to Cairo as the dash offset. Each segment is a stroke of
    // its own, and without this the pattern would start afresh at every corner.
    double travelled = 0;
    // A closed figure has one more segment, from the last point back to the first through the
    // modulo below. An open one leaves its very last pixel unpainted: (0,0) to (3,0) covers x = 0,
    // 1 and 2.
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i)
    {
        const CPoint a = points[i];
        const CPoint b = points[(i + 1) % count];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double major = std::max(std::abs(dx), std::abs(dy));
        // Repeated points paint nothing; going on would divide by zero.
        if (major == 0)
            continue;
        const double length = std::hypot(dx, dy);
        // From (0,0) to (4,0), sx is 0.5 and sy 0, so the stroke runs from (0, 0.5) to (4, 0.5)
        // and fills pixels 0 to 3. In the other direction sx is -0.5 and the stroke runs from 5 to
        // 1, filling pixels 4 down to 1: the start pixel is again the one covered.
        const double sx = 0.5 * dx / major;
        const double sy = 0.5 * dy / major;
        // Cairo measures width at right angles to the line, so a slanted line needs a narrower one
        // to stay one pixel thick across its major axis. For (0,0) to (4,4) that is 4 / 5.66,
        // about 0.71.
        cairo_set_line_width(cr, major / length);
        if (!pen.dashes.empty())
            cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), travelled);
        cairo_move_to(cr, a.x + 0.5 - sx, a.y + 0.5 - sy);
        cairo_line_to(cr, b.x + 0.5 - sx, b.y + 0.5 - sy);
        cairo_stroke(cr);
        travelled += length;
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_restore(cr);
}

/// Wider pens: the path through the pixel centres with round ends and joins.
void StrokeGeometric(cairo_t* cr, const PenShape& pen, const CPoint* points, int count, bool closed)
{
    SetSourceColor(cr, pen.color);
    // The width is in logical units and grows with the mapping, unlike that of a cosmetic pen.
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    // With no current point, the first cairo_line_to acts as a move, which is why the path is
    // emptied beforehand. If all points are equal, the round caps still leave a dot.
    for (int i = 0; i < count; ++i)
        cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    if (closed)
        cairo_close_path(cr);
    cairo_stroke(cr);
}

} // namespace

// Positions are stored in logical coordinates, so a mapping changed before the next LineTo applies
// to the start point too.
CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(m_impl->state.position, CPoint(x, y));
}

// The position moves on even when nothing is painted, as with a null pen. In a chain of calls each
// line leaves out its end pixel and the next one covers it; the dash pattern starts again with
// each call.
BOOL CDC::LineTo(int x, int y)
{
    const CPoint points[2] = {m_impl->state.position, CPoint(x, y)};
    m_impl->state.position = points[1];
    return Polyline(points, 2);
}

CPoint CDC::GetCurrentPosition() const
{
    return m_impl->state.position;
}

// FALSE means bad arguments only; a null pen or a missing canvas still counts as success. The
// current position is neither used nor changed.
BOOL CDC::Polyline(const CPoint* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    const PenShape pen = ShapeOf(m_impl->state.pen);
    if (!pen.visible)
        return TRUE;
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    if (pen.cosmetic)
        StrokeCosmetic(canvas.get(), pen, points, count, false);
    else
        StrokeGeometric(canvas.get(), pen, points, count, false);
    return TRUE;
}

// The inside is filled first, so that the outline lies on top of it. Two points are accepted and
// give a line drawn there and back.
BOOL CDC::Polygon(const CPoint* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    cairo_t* cr = canvas.get();
    const State& state = m_impl->state;
    if (state.brush.lbStyle != BS_NULL)
    {
        for (int i = 0; i < count; ++i)
            cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
        // FillPath also empties the path; otherwise the outline's first stroke would take in the
        // polygon's edges as well.
        m_impl->FillPath(cr, state.brush);
    }
    const PenShape pen = ShapeOf(state.pen);
    if (pen.visible && pen.cosmetic)
        StrokeCosmetic(cr, pen, points, count, true);
    else if (pen.visible)
        StrokeGeometric(cr, pen, points, count, true);
    return TRUE;
}

BOOL CDC::PolyPolygon(const CPoint* points, const int* counts, int polygons)
{
    if (!points || !counts || polygons <= 0)
        return FALSE;
    // Every count is checked before anything is drawn, so a bad one leaves the picture untouched.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2)
            return FALSE;
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    cairo_t* cr = canvas.get();
    const State& state = m_impl->state;
    if (state.brush.lbStyle != BS_NULL)
    {
        // The polygons lie end to end in one array: with counts {4, 3} the second starts at
        // points[4]. All go into one path before the fill, so that the fill rule sees them
        // together and an inner ring can cut a hole.
        const CPoint* p = points;
        for (int i = 0; i < polygons; ++i)
        {
            cairo_new_sub_path(cr);
            for (int k = 0; k < counts[i]; ++k, ++p)
                cairo_line_to(cr, p->x + 0.5, p->y + 0.5);
            cairo_close_path(cr);
        }
        m_impl->FillPath(cr, state.brush);
    }
    const PenShape pen = ShapeOf(state.pen);
    const CPoint* p = points;
    // The pointer must advance before the index does; the other way round it would skip by the
    // next polygon's count and read past the end of `counts` after the last.
    for (int i = 0; i < polygons; p += counts[i], ++i)
    {
        if (pen.visible && pen.cosmetic)
            StrokeCosmetic(cr, pen, p, counts[i], true);
        else if (pen.visible)
            StrokeGeometric(cr, pen, p, counts[i], true);
    }
    return TRUE;
}

BOOL CDC::Chord(const CRect& chord, CPoint start, CPoint end)
{
    const CRect rect = Normalized(chord);
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    cairo_t* cr = canvas.get();
    const State& state = m_impl->state;
    const PenShape pen = ShapeOf(state.pen);
    // The curve runs through the centres of the outermost pixels: for a width of 10 from x = 0, cx
    // is 5 and rx 4.5, so it spans 0.5 to 9.5.
    const double rx = rect.Width() / 2.0 - 0.5;
    const double ry = rect.Height() / 2.0 - 0.5;
    // A rectangle one pixel wide or high has no curve to draw, and scaling by zero would put the
    // Cairo context into an error state.
    if (rx <= 0 || ry <= 0)
        return TRUE;
    const double cx = rect.left + rect.Width() / 2.0;
    const double cy = rect.top + rect.Height() / 2.0;
    // Angles on the unit circle the ellipse is scaled from; the screen's y runs down, so
    // counter-clockwise on the screen is Cairo's negative direction.
    const double a0 = std::atan2((start.y + 0.5 - cy) / ry, (start.x + 0.5 - cx) / rx);
    double a1 = std::atan2((end.y + 0.5 - cy) / ry, (end.x + 0.5 - cx) / rx);
    // Equal angles become a full turn, hence the whole ellipse. With a0 = 0, an end at the bottom
    // (pi/2) becomes -3pi/2, and the arc goes over the top and the left side to reach it.
    if (a1 >= a0)
        a1 -= 2 * std::numbers::pi;
    // The scale is undone before stroking, or the pen would be stretched by rx and ry; the path
    // itself survives the restore. Closing it adds the straight edge. Fill and stroke each consume
    // the path, so it is built once for each.
    const auto path = [&]
    {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_path(cr);
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    if (state.brush.lbStyle == BS_SOLID)
    {
        path();
        SetSourceColor(cr, state.brush.lbColor);
        cairo_fill(cr);
    }
    if (pen.visible)
    {
        path();
        SetSourceColor(cr, pen.color);
        cairo_set_line_width(cr, pen.width);
        cairo_stroke(cr);
    }
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return Rectangle(CRect(left, top, right, bottom));
}

BOOL CDC::Rectangle(const CRect& rectangle)
{
    const CRect rect = Normalized(rectangle);
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    cairo_t* cr = canvas.get();
    const State& state = m_impl->state;
    // Through the pixel centres: the inside covers left..right-2, the outline the rest.
    const double w = rect.Width() - 1;
    const double h = rect.Height() - 1;
    // For (0, 0, 10, 10) w is 9: on the pixel grid the fill covers pixels 0 to 8, and the outline
    // then takes 0 and 9. With a null pen the last column and row stay unpainted.
    if (state.brush.lbStyle == BS_SOLID && w > 0 && h > 0)
    {
        // Where logical units are whole pixels the same pixels are a rectangle on the pixel
        // grid, which Cairo fills far faster than one through the pixel centres.
        const double shift = OnPixelGrid(cr) ? 0.0 : 0.5;
        cairo_rectangle(cr, rect.left + shift, rect.top + shift, w, h);
        SetSourceColor(cr, state.brush.lbColor);
        cairo_fill(cr);
    }
    const PenShape pen = ShapeOf(state.pen);
    // An empty rectangle gives -1 and ends here; one that is a single pixel wide gives 0 and still
    // gets its outline.
    if (!pen.visible || w < 0 || h < 0)
        return TRUE;
    SetSourceColor(cr, pen.color);
    cairo_set_line_width(cr, pen.width);
    if (pen.insideFrame && !pen.cosmetic)
    {
        // Half the pen's width inwards puts the stroke's outer edge on the rectangle: with width 4
        // on 0 to 20 it runs along 2 and 18, covering 0 to 4 and 16 to 20. A pen thicker than the
        // rectangle would make the size negative, hence the clamp to zero.
        const double inset = pen.width / 2.0;
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_rectangle(cr, rect.left + inset, rect.top + inset,
                        std::max(0.0, rect.Width() - 2 * inset),
                        std::max(0.0, rect.Height() - 2 * inset));
    }
    else
    {
        cairo_set_line_join(cr, pen.cosmetic ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
        if (!pen.dashes.empty())
            cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
        cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, w, h);
    }
    cairo_stroke(cr);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    return Ellipse(CRect(left, top, right, bottom));
}

BOOL CDC::Ellipse(const CRect& ellipse)
{
    const CRect rect = Normalized(ellipse);
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    cairo_t* cr = canvas.get();
    const State& state = m_impl->state;
    const PenShape pen = ShapeOf(state.pen);
    // An inside-frame pen of width 4 on a width of 20 gives rx = 8, and the stroke reaches out to
    // 10, the edge of the bounds. Other pens are centred on the outermost pixels, so wide ones
    // stick out.
    const double inset = pen.insideFrame && !pen.cosmetic ? pen.width / 2.0 : 0.5;
    const double rx = rect.Width() / 2.0 - inset;
    const double ry = rect.Height() / 2.0 - inset;
    if (rx <= 0 || ry <= 0)
        return TRUE;
    const auto path = [&]
    {
        cairo_save(cr);
        cairo_translate(cr, rect.left + rect.Width() / 2.0, rect.top + rect.Height() / 2.0);
        cairo_scale(cr, rx, ry);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    if (state.brush.lbStyle == BS_SOLID)
    {
        path();
        SetSourceColor(cr, state.brush.lbColor);
        cairo_fill(cr);
    }
    if (pen.visible)
    {
        path();
        SetSourceColor(cr, pen.color);
        cairo_set_line_width(cr, pen.width);
        if (!pen.dashes.empty())
            cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
        cairo_stroke(cr);
    }
    return TRUE;
}

// Covers left to right - 1 and top to bottom - 1 in full, with no half-pixel shift and without
// regard to the selected pen and brush. Corners may come in either order, which Draw3dRect relies
// on.
void CDC::FillSolidRect(const CRect& rectangle, COLORREF color)
{
    const CRect rect = Normalized(rectangle);
    if (rect.IsRectEmpty())
        return;
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return;
    cairo_t* cr = canvas.get();
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    SetSourceColor(cr, color);
    cairo_fill(cr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    FillSolidRect(CRect(x, y, x + cx, y + cy), color);
}

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    LOGBRUSH logBrush;
    if (brush && brush->GetLogBrush(&logBrush))
        FillWithBrush(rect, logBrush);
}

// Only the hatched case opens a canvas here, as the solid and pattern cases hand the work on. A
// null brush matches no branch and paints nothing.
void CDC::FillWithBrush(const CRect& rect, const LOGBRUSH& brush)
{
    if (brush.lbStyle == BS_SOLID)
        FillSolidRect(rect, brush.lbColor);
    else if (brush.lbStyle == BS_PATTERN)
        m_impl->PaintPattern(Normalized(rect), brush.lbHatch, PATCOPY);
    else if (brush.lbStyle == BS_HATCHED)
    {
        const CRect r = Normalized(rect);
        Impl::Canvas canvas(*m_impl);
        if (!canvas || r.IsRectEmpty())
            return;
        cairo_rectangle(canvas.get(), r.left, r.top, r.Width(), r.Height());
        m_impl->FillPath(canvas.get(), brush);
    }
}

BOOL CDC::FillRectMinusPolyPolygon(const CRect& rect, const CPoint* points, const int* counts,
                                   int polygons, CBrush* brush)
{
    LOGBRUSH logBrush;
    // No polygons at all is valid, even with null arrays, and fills the whole rectangle.
    if (!brush || !brush->GetLogBrush(&logBrush) || polygons < 0 ||
        (polygons > 0 && (!points || !counts)))
        return FALSE;
    const CRect r = Normalized(rect);
    Impl::Canvas canvas(*m_impl);
    if (!canvas || r.IsRectEmpty())
        return TRUE;
    cairo_t* cr = canvas.get();
    // Fill and cut-out happen on a temporary layer. Clearing straight on the canvas would also
    // erase the picture already there, which has to show through the holes.
    cairo_push_group(cr);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    m_impl->FillPath(cr, logBrush);
    // The union of the polygons is cut out of what was filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const CPoint* p = points;
    for (int i = 0; i < polygons; ++i)
    {
        cairo_new_sub_path(cr);
        // The same half-pixel shift as in Polygon, so the holes line up with polygons drawn from
        // the same points.
        for (int k = 0; k < counts[i]; ++k, ++p)
            cairo_line_to(cr, p->x + 0.5, p->y + 0.5);
        cairo_close_path(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Laying the layer over the canvas changes only what is still filled in it; the cleared parts
    // are transparent.
    cairo_paint(cr);
    return TRUE;
}

void CDC::FrameRect(const CRect& rectangle, CBrush* brush)
{
    LOGBRUSH logBrush;
    const CRect rect = Normalized(rectangle);
    if (rect.IsRectEmpty() || !brush || !brush->GetLogBrush(&logBrush) ||
        logBrush.lbStyle != BS_SOLID)
        return;
    // Four bars one unit thick, all inside the rectangle: for 0 to 10 they lie at 0 and 9. The
    // selected pen plays no part.
    FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), logBrush.lbColor);
    FillSolidRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), logBrush.lbColor);
    FillSolidRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), logBrush.lbColor);
    FillSolidRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), logBrush.lbColor);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect.left, rect.top, rect.Width(), rect.Height(), topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The first two bars stop one short, leaving the top right and bottom left corners to the
    // second colour. With x = 0 and cx = 10 the top bar covers 0 to 8, and the width of -1 from x
    // = 10 is normalized to the column at 9.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    const CPoint device = m_impl->ToDevice(CPoint(x, y));
    // Also guards the bitmap pointer used below: without a bitmap a memory context has empty
    // bounds, so no point is visible.
    if (!m_impl->IsVisible(device))
        return CLR_INVALID;
    if (m_impl->target == Impl::Target::Memory)
    {
        m_impl->state.bitmap->SetPixelColor(device.x, device.y, color);
        // Read back, so the caller learns the colour the bitmap holds rather than the one asked
        // for.
        return m_impl->state.bitmap->GetPixelColor(device.x, device.y);
    }
    // One logical unit, which under a scaled mapping can be more or less than one device pixel.
    FillSolidRect(x, y, 1, 1, color);
    return color & 0xFFFFFF;
}

// Only a memory context can be read; on a window's context, or outside the clip, the answer is
// CLR_INVALID.
COLORREF CDC::GetPixel(int x, int y) const
{
    const CPoint device = m_impl->ToDevice(CPoint(x, y));
    if (m_impl->target != Impl::Target::Memory || !m_impl->IsVisible(device))
        return CLR_INVALID;
    return m_impl->state.bitmap->GetPixelColor(device.x, device.y);
}
