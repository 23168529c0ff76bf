// C2DDrawList: the symbols and special shapes of the 2-D views: fans, flow sources, openings
// and fluid regions, perforated faces and floor tiles, porous blocks, cooling pipes,
// thermoelectric coolers, resistor models, prisms, tetrahedra, pyramids, inclined blocks,
// caps, probes, and the PCB layers and vias drawn over every item.
#include "views/model2d/C2DDrawList.h"

#include "views/CDrawContext2D.h"
#include "views/I2DBoardDrawing.h"

#include "check/CPreprocObj.h"

#include "document/DocumentParts.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_PVR.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/RoomObjectIds.h"

#include "platform/paint/CDC.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The mask drops the top byte, which can carry a marker instead of colour, so the result is a
// plain RGB value for a brush or pen.
COLORREF ColorOf(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id) & 0xFFFFFF;
}

/// Restores the pen and brush the painter found selected.
class CSelectionGuard
{
public:
    // Remembers the selection at construction, so a guard has to be created before the first
    // `SelectObject` it is meant to undo.
    explicit CSelectionGuard(CDC& dc)
        : m_dc(dc), m_pen(dc.GetCurrentPen()), m_brush(dc.GetCurrentBrush())
    {
    }
    ~CSelectionGuard()
    {
        if (m_pen)
            m_dc.SelectObject(m_pen);
        if (m_brush)
            m_dc.SelectObject(m_brush);
    }
    CSelectionGuard(const CSelectionGuard&) = delete;
    CSelectionGuard& operator=(const CSelectionGuard&) = delete;

private:
    CDC& m_dc;
    CPen* m_pen;
    CBrush* m_brush;
};

/// Makes `brush` a solid brush in the colour of the selected pen and selects it; when the pen
/// cannot be read the brush is left as it is.
void SelectPenColorBrush(CDC& dc, CBrush& brush)
{
    LOGPEN logPen;
    const CPen* pen = dc.GetCurrentPen();
    // Each condition protects the next: the colour is read only if a pen is selected and its
    // description was filled in, and the brush is selected only if it could be created. The caller
    // owns the brush and passes it in empty.
    if (pen && pen->GetLogPen(&logPen) && brush.CreateSolidBrush(logPen.lopnColor))
        dc.SelectObject(&brush);
}
} // namespace

// The point goes through the full transform, but the direction only through the orientation, since
// moving the component must not turn its arrow. The length is `m_dArrowLength` times the length of
// `direction`, so callers pass unit vectors for arrows of the usual size.
void C2DDrawList::DrawLocalArrow(const C2DDrawItem& item, const TPoint3D& at,
                                 const TPoint3D& direction, bool outward)
{
    TPoint3D dir;
    item.toView.GetOrientation().Apply(direction, dir);
    m_pCtx->DrawArrow(item.toView.TransformPoint(at), dir * m_dArrowLength, outward);
}

// ---- Fans ----------------------------------------------------------------------------------

void C2DDrawList::DrawFan(const C2DDrawItem& item)
{
    // Draws the airflow arrow first and then picks the symbol by the viewing direction: a line for
    // a baffle fan seen edge-on, a rectangle for other fans seen from the side, and casing, blades
    // and hub for the face. The early returns also skip the cross of a failed fan, which belongs
    // to the full symbol.
    CDC& dc = *m_pCtx->hdc;
    const CCompObj* node = item.GetComponent();
    const auto* fan = dynamic_cast<const CProps_FANx*>(node->GetProps());
    const bool failed = fan && fan->Values().m_bFailed != 0;
    const bool wire = IsWireframe(item);
    const TPoint3D size = node->GetSize();
    const int geometry = item.GetGeometry();
    if (item.flowSign != 0 && !failed && fan)
    {
        TPoint3D direction = fan->Values().m_flowDirection;
        if (geometry == 2)
        {
            // A baffle fan blows normal to its inclined plane.
            const double length = std::hypot(size.y, size.z);
            // The normal is perpendicular to the edge from the origin to (size.y, size.z): sizes 3
            // and 4 give length 5 and the normal (0, -0.8, 0.6), and 3 * -0.8 + 4 * 0.6 = 0. With
            // both sizes zero there is no plane to work from, and local +z stands in to avoid a
            // division by zero.
            direction =
                length > 0 ? TPoint3D{0, -size.z / length, size.y / length} : TPoint3D{0, 0, 1};
            // Of the stored direction only the sign of z is used here; it decides which side of
            // the plane the air leaves.
            if (fan->Values().m_flowDirection.z < 0)
                direction = direction * -1.0;
        }
        // The arrow starts in the middle of the component, and a negative `flowSign` turns it
        // round.
        DrawLocalArrow(item, size * 0.5, direction * static_cast<double>(item.flowSign), true);
    }
    // Seen along its own x axis the inclined plane collapses to the diagonal from the origin to
    // the far corner. Looking along y at a plane without z extent gives a line as well.
    if (geometry == 2 && (item.IsAlongDepth(0) || (item.IsAlongDepth(1) && size.z == 0)))
    {
        m_pCtx->MoveTo(item.toView.TransformPoint(TPoint3D{0, 0, 0}));
        m_pCtx->LineTo(item.toView.TransformPoint(size));
        return;
    }
    if (geometry != 2 && !item.IsAlongDepth(2))
    {
        DrawRectangle(item);
        return;
    }
    const CRect R = m_pCtx->ToDeviceRect(item.box);
    // The disc takes its size from the shorter side, so it stays round and inside the rectangle
    // when the fan is not square.
    const int m = std::min(R.Width(), R.Height());
    const int r = m / 2;
    const int cx = (R.left + R.right) / 2;
    const int cy = (R.top + R.bottom) / 2;
    // At a radius of four pixels or less the blades would run together, so the box is simply
    // filled. In wireframe the outlines are drawn at any size.
    if (r <= 4 && !wire)
    {
        dc.FillRect(R, dc.GetCurrentBrush());
        return;
    }
    // With alternate filling, the disc lies inside both outlines of the casing and therefore stays
    // open. The old mode is put back once the blades and the hub are done.
    const int oldFill = dc.SetPolyFillMode(ALTERNATE);
    // The casing: the rectangle with the disc cut out.
    CPoint casing[5 + 33] = {{R.left, R.top},
                             {R.right - 1, R.top},
                             {R.right - 1, R.bottom - 1},
                             {R.left, R.bottom - 1},
                             {R.left, R.top}};
    // The array holds two closed outlines one after the other, five points for the rectangle and
    // 33 for the circle. The counts passed to `PolyPolygon` and the offsets below must match this
    // layout.
    MakeArcPoints(cx, cy, r, 0, 2 * kPi, 33, casing + 5);
    if (wire)
    {
        dc.Polyline(casing, 5);
        dc.Polyline(casing + 5, 33);
    }
    else
    {
        const int counts[2] = {5, 33};
        dc.PolyPolygon(casing, counts, 2);
    }
    // Ten blades.
    const double blade[4][2] = {{-0.1, 0.3}, {0.1, 0.3}, {0.2, 0.95}, {-0.2, 0.95}};
    for (int k = 0; k < 10; ++k)
    {
        // The blades stand 36 degrees apart. Their corners are fractions of the disc's radius
        // turned about the centre: with r = 100 the first blade runs from 30 to 95 pixels off the
        // centre and widens from 20 to 40.
        const double a = k * 2 * kPi / 10;
        const double c = std::cos(a), s = std::sin(a);
        CPoint points[5];
        for (int i = 0; i < 4; ++i)
        {
            const double x = blade[i][0] * r, y = blade[i][1] * r;
            points[i] =
                CPoint(cx + static_cast<int>(x * c - y * s), cy + static_cast<int>(x * s + y * c));
        }
        // `Polyline` needs the first point again to close the blade, whereas `Polygon` closes the
        // four corners by itself.
        points[4] = points[0];
        if (wire)
            dc.Polyline(points, 5);
        else
            dc.Polygon(points, 4);
    }
    // The hub.
    CPoint hub[17];
    // The hub's radius, m / 6, is a third of the disc's and so just covers the blades' inner ends
    // at 0.3: m = 60 gives a disc of 30, a hub of 10 and blade ends at 9.
    MakeArcPoints(cx, cy, m / 6, 0, 2 * kPi, 17, hub);
    if (wire)
        dc.Polyline(hub, 17);
    else
        dc.Polygon(hub, 16);
    // The rotation mark inside the hub is shown only for a fan with a flow sign and a nonzero
    // angular velocity.
    if (item.flowSign != 0 && fan && fan->Values().m_dAngularVelocity != 0)
    {
        CSelectionGuard guard(dc);
        dc.SelectObject(m_outlinePen.get());
        const int radius = m / 8;
        CPoint arc[17];
        MakeArcPoints(cx, cy, radius, -kPi / 4, 5 * kPi / 4, 17, arc);
        dc.Polyline(arc, 17);
        int zSign = 1;
        (void)item.ViewAxisOf(2, zSign);
        // Seen from behind, a rotation looks reversed, so the sign of the velocity is combined
        // with the side on which local z points. A velocity of -2 with z toward the viewer is
        // mirrored, and so is +2 with z pointing away.
        const bool mirrored = fan->Values().m_dAngularVelocity * zSign < 0;
        const double a = mirrored ? 5 * kPi / 4 : -kPi / 4;
        const double side = mirrored ? -1 : 1;
        // Gives a point near the chosen end of the arc: `f` measures outward from the centre and
        // `sideways` along the tangent, both in units of the arc's radius.
        const auto at = [&](double f, double sideways)
        {
            const double x = std::cos(a) * f * radius - std::sin(a) * sideways * radius;
            const double y = std::sin(a) * f * radius + std::cos(a) * sideways * radius;
            return CPoint(cx + static_cast<int>(x), cy + static_cast<int>(y));
        };
        const CPoint head[4] = {at(0.9, 0), at(1.0, 0.1 * side), at(1.1, 0), at(0.9, 0)};
        dc.Polyline(head, 4);
    }
    dc.SetPolyFillMode(oldFill);
    if (failed)
    {
        CSelectionGuard guard(dc);
        CPen red(PS_SOLID, 2, RGB(255, 0, 0));
        dc.SelectObject(&red);
        // The cross is placed in fractions of the fan's own size, so it turns with the component.
        // On a square fan each end lies about 0.45 of the side from the centre, just inside the
        // disc of radius 0.5.
        const auto at = [&](double fx, double fy) {
            return item.toView.TransformPoint(TPoint3D{fx * size.x, fy * size.y, 0});
        };
        m_pCtx->MoveTo(at(0.242, 0.131));
        m_pCtx->LineTo(at(0.758, 0.869));
        m_pCtx->MoveTo(at(0.242, 0.869));
        m_pCtx->LineTo(at(0.758, 0.131));
    }
}

// ---- Flow sources, openings and fluid regions ----------------------------------------------

void C2DDrawList::DrawFlowSource(const C2DDrawItem& item)
{
    // A wireframe or a component with its own look keeps the pen and brush already selected.
    // Otherwise the colour tells the sides apart: the face toward which local z points gets one
    // colour and a dot, the opposite face another, and a view from the side keeps the selected
    // brush.
    CDC& dc = *m_pCtx->hdc;
    if (IsWireframe(item) || HasOwnLook(item))
        DrawRectangle(item);
    else
    {
        CSelectionGuard guard(dc);
        int sign = 1;
        const bool faceOn = item.ViewAxisOf(2, sign) == 2;
        if (faceOn && sign > 0)
        {
            CBrush face(ColorOf(216));
            dc.SelectObject(&face);
            DrawRectangle(item);
            const CRect R = m_pCtx->ToDeviceRect(item.box);
            // The dot's radius is an eighth of the shorter side: a box of 80 by 40 pixels gets a
            // radius of 5.
            const int radius = std::min(R.Width(), R.Height()) / 8;
            const int cx = (R.left + R.right) / 2, cy = (R.top + R.bottom) / 2;
            CBrush inlet(ColorOf(227));
            dc.SelectObject(&inlet);
            dc.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
            // Takes `inlet` out of the context before the block ends and destroys it; the guard
            // brings back the caller's brush later.
            dc.SelectObject(&m_nullBrush);
        }
        else if (faceOn)
        {
            CBrush back(ColorOf(226));
            dc.SelectObject(&back);
            DrawRectangle(item);
            dc.SelectObject(&m_nullBrush);
        }
        else
            DrawRectangle(item);
    }
    if (item.flowSign == 0)
        return;
    const auto* source = dynamic_cast<const CProps_FSR*>(item.GetComponent()->GetProps());
    if (!source)
        return;
    // A negative `flowSign` both reverses the direction and clears the outward flag, so the arrow
    // then leads to the centre instead of away from it.
    DrawLocalArrow(item, item.GetComponent()->GetSize() * 0.5,
                   source->GetFlowDirection() * static_cast<double>(item.flowSign),
                   item.flowSign > 0);
}

void C2DDrawList::DrawHalftone(const C2DDrawItem& item, COLORREF kindColor)
{
    CDC& dc = *m_pCtx->hdc;
    if (IsWireframe(item))
    {
        DrawRectangle(item);
        return;
    }
    // A component's own fill takes precedence over the kind's colour. The mask leaves only red,
    // green and blue, as the value is combined bit by bit with the pixels on the screen.
    const COLORREF color = (HasOwnLook(item) ? item.fill : kindColor) & 0xFFFFFF;
    const COLORREF oldText = dc.GetTextColor();
    const COLORREF oldBack = dc.GetBkColor();
    CBrush* oldBrush = dc.GetCurrentBrush();
    // Every other pixel turns black, then takes the colour; the others keep what lies behind.
    dc.SelectObject(&m_halftoneBrushInverse);
    // The two pixel values of the pattern come from the text and background colours, so these must
    // be set before each fill. ANDing with white keeps a pixel and ANDing with black clears it.
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkColor(RGB(0, 0, 0));
    m_pCtx->FillBoxRop(item.box, PATAND);
    dc.SelectObject(&m_halftoneBrush);
    // In the second pass, ORing with black changes nothing, and ORing the colour into a cleared
    // pixel gives exactly that colour.
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(color);
    m_pCtx->FillBoxRop(item.box, PATOR);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    // With the null brush the rectangle adds only its outline; any other brush would cover the
    // pattern just painted.
    dc.SelectObject(&m_nullBrush);
    DrawRectangle(item);
    if (oldBrush)
        dc.SelectObject(oldBrush);
}

// ---- Perforated faces and floor tiles ------------------------------------------------------

void C2DDrawList::DrawPerforated(const C2DDrawItem& item)
{
    // The pattern shows only when the view looks along the component's own z axis. From the side
    // the component is a plain rectangle in the selected brush.
    CDC& dc = *m_pCtx->hdc;
    const CCompObj* node = item.GetComponent();
    if (item.IsAlongDepth(2))
    {
        const int saved = dc.SaveDC();
        // Clipping limits the painting to this item, while the pattern itself is laid out over the
        // whole source box. Pieces of one component therefore show parts of a single grid that fit
        // together at their seams.
        m_pCtx->IntersectBox(item.box, false);
        TBox3D whole;
        m_viewTransform.TransformBox(item.GetSource()->m_box, whole);
        const double w = whole.max.x - whole.min.x;
        const double h = whole.max.y - whole.min.y;
        const bool roomFace = IsRoomFloorOrCeiling(node);
        const bool tile = IsNodeOfClass(node->GetParent(), "CTile");
        const int cells = roomFace || tile ? 7 : 15;
        const double f0 = roomFace || tile ? 0.25 : 0.3;
        const double f1 = roomFace || tile ? 0.75 : 0.7;
        const double longer = std::max(w, h), shorter = std::min(w, h);
        const double cell = longer / cells;
        // The longer side has a fixed number of cells, and the shorter side gets the nearest whole
        // number of roughly square ones. A face of 300 by 90 with 15 cells has cells of 20, and 90
        // / 20 rounds to 5 cells of 18. A zero-sized face yields no cells along its shorter side
        // and avoids the division.
        int shortCount = cell > 0 ? static_cast<int>(shorter / cell + 0.5) : 0;
        double shortCell = shortCount >= 1 ? shorter / shortCount : 0.0;
        if (shortCount < 1)
            shortCount = 0;
        // Turns the counts and sizes for the longer and shorter side back into x and y.
        const int nx = w >= h ? cells : shortCount;
        const int ny = w >= h ? shortCount : cells;
        const double cw = w >= h ? cell : shortCell;
        const double ch = w >= h ? shortCell : cell;
        const double x0 = whole.min.x, y0 = whole.min.y;
        const auto fill = [&](double ax, double ay, double bx, double by) {
            m_pCtx->FillBoxRop(TBox3D(TPoint3D{ax, ay, 0}, TPoint3D{bx, by, 0}), PATCOPY);
        };
        if (!IsWireframe(item))
        {
            if (roomFace)
                fill(whole.min.x, whole.min.y, whole.max.x, whole.max.y);
            else if (tile)
            {
                CSelectionGuard guard(dc);
                CBrush dark(RGB(32, 32, 32));
                dc.SelectObject(&dark);
                for (int i = 1; i < nx; ++i)
                    for (int j = 1; j < ny; ++j)
                        fill(x0 + (i - 0.75) * cw, y0 + (j - 0.75) * ch, x0 + (i + 0.25) * cw,
                             y0 + (j + 0.25) * ch);
                fill(x0, y0, x0 + 0.75 * cw, whole.max.y);
                fill(whole.max.x - 0.75 * cw, y0, whole.max.x, whole.max.y);
                fill(x0, y0, whole.max.x, y0 + 0.75 * ch);
                fill(x0, whole.max.y - 0.75 * ch, whole.max.x, whole.max.y);
                for (int i = 1; i + 1 < nx; ++i)
                    fill(x0 + (i + 0.25) * cw, y0, x0 + (i + 0.75) * cw, whole.max.y);
                for (int j = 1; j + 1 < ny; ++j)
                    fill(x0, y0 + (j + 0.25) * ch, whole.max.x, y0 + (j + 0.75) * ch);
            }
            else
            {
                // Bars in both directions leave the holes uncovered, so what lies behind shows
                // through them. With a cell of 20 the bar covers 6 to 14 and the next one starts
                // at 26, which makes each hole 12 wide.
                for (int i = 0; i < nx; ++i)
                    fill(x0 + (i + f0) * cw, y0, x0 + (i + f1) * cw, whole.max.y);
                for (int j = 0; j < ny; ++j)
                    fill(x0, y0 + (j + f0) * ch, whole.max.x, y0 + (j + f1) * ch);
            }
        }
        // Restoring the context ends the clipping and brings back the earlier selection. The null
        // brush then keeps the closing rectangle from filling the holes.
        dc.RestoreDC(saved);
        dc.SelectObject(&m_nullBrush);
    }
    DrawRectangle(item);
}

// ---- Porous blocks, cooling pipes, coolers, resistor models --------------------------------

void C2DDrawList::DrawPorous(const C2DDrawItem& item)
{
    DrawRectangle(item);
    const CCompObj* node = item.GetComponent();
    const auto* porous = dynamic_cast<const CProps_PVR*>(node->GetProps());
    if (!porous)
        return;
    const int type = porous->Values().type;
    // Only the two filter types have a flow axis, each in its own field. Any other type gives -1
    // and ends with the rectangle.
    const int axis = type == CProps_PVR::TYPE_LIBRARY_FILTER  ? porous->Values().libFlowAxis
                     : type == CProps_PVR::TYPE_CUSTOM_FILTER ? porous->Values().customFlowAxis
                                                              : -1;
    // An arrow along the viewing direction would shrink to a point, so none is drawn.
    if (axis < 0 || axis > 2 || item.IsAlongDepth(axis))
        return;
    const TPoint3D size = node->GetSize();
    TPoint3D unit;
    unit[axis] = 1;
    // The arrows sit at the centres of the two faces across the flow axis. For a size of (10, 20,
    // 30) and axis 2 they are at (5, 10, 0), where the arrow leads in, and (5, 10, 30), where it
    // leads out.
    TPoint3D low = size * 0.5, high = size * 0.5;
    low[axis] = 0;
    high[axis] = size[axis];
    DrawLocalArrow(item, low, unit, false);
    DrawLocalArrow(item, high, unit, true);
}

void C2DDrawList::DrawCoolingPipe(const C2DDrawItem& item)
{
    DrawRectangle(item);
    // Seen end-on, arrows along the pipe's z axis would have no visible length.
    if (item.IsAlongDepth(2))
        return;
    const CCompObj* node = item.GetComponent();
    const auto* pipe = dynamic_cast<const CProps_CLP*>(node->GetProps());
    if (!pipe)
        return;
    const TPoint3D size = node->GetSize();
    // Each arrow depends on its own temperature switch. Both point along local +z, the inlet's
    // ending at z = 0 and the outlet's starting at z = size.z.
    if (pipe->GetInletTemperatureOn())
        DrawLocalArrow(item, TPoint3D{size.x / 2, size.y / 2, 0}, TPoint3D{0, 0, 1}, false);
    if (pipe->GetOutletTemperatureOn())
        DrawLocalArrow(item, TPoint3D{size.x / 2, size.y / 2, size.z}, TPoint3D{0, 0, 1}, true);
}

void C2DDrawList::DrawCooler(const C2DDrawItem& item)
{
    if (IsWireframe(item))
    {
        DrawRectangle(item);
        return;
    }
    CDC& dc = *m_pCtx->hdc;
    CSelectionGuard guard(dc);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    CBrush redBrush(red), blueBrush(blue);
    CPen redPen(PS_SOLID, 0, red), bluePen(PS_SOLID, 0, blue);
    // Pen and brush are always changed together, so each part gets an outline in its own colour
    // and no dark border between the halves.
    const auto paint = [&](const CRect& rect, bool isBlue)
    {
        dc.SelectObject(isBlue ? &bluePen : &redPen);
        dc.SelectObject(isBlue ? &blueBrush : &redBrush);
        dc.Rectangle(rect);
    };
    int sign = 1;
    // The local y axis tells the two sides apart: its positive side is blue, its negative side
    // red. Looking along that axis shows a single side, and any other view shows both halves.
    const int axis = item.ViewAxisOf(1, sign);
    const CRect R = m_pCtx->ToDeviceRect(item.box);
    if (axis == 2)
    {
        paint(R, sign > 0);
        return;
    }
    if (axis == 0)
    {
        // An odd width gives the extra pixel to the right half: left 10 and width 21 split at 20,
        // with 10 pixels on one side and 11 on the other.
        const int split = R.left + R.Width() / 2;
        // Local +y to the right when the sign is positive: the blue half.
        paint(CRect(R.left, R.top, split, R.bottom), sign < 0);
        paint(CRect(split, R.top, R.right, R.bottom), sign > 0);
        dc.SelectObject(sign > 0 ? &redPen : &bluePen);
        // `Rectangle` leaves out its right edge, so split - 1 is the last column of the left half
        // and split the first of the right half. Each line takes the colour of the half it lies
        // in.
        dc.MoveTo(split - 1, R.top + 1);
        dc.LineTo(split - 1, R.bottom - 1);
        dc.SelectObject(sign > 0 ? &bluePen : &redPen);
        dc.MoveTo(split, R.top + 1);
        dc.LineTo(split, R.bottom - 1);
        return;
    }
    // Local y vertical; device y grows downward, so local +y is the top half when the sign is
    // positive.
    const int split = R.top + R.Height() / 2;
    paint(CRect(R.left, R.top, R.right, split), sign > 0);
    paint(CRect(R.left, split, R.right, R.bottom), sign < 0);
    dc.SelectObject(sign > 0 ? &bluePen : &redPen);
    // The same seam turned by 90 degrees: split - 1 is the last row of the upper half, split the
    // first of the lower one.
    dc.MoveTo(R.left + 1, split - 1);
    dc.LineTo(R.right - 1, split - 1);
    dc.SelectObject(sign > 0 ? &redPen : &bluePen);
    dc.MoveTo(R.left + 1, split);
    dc.LineTo(R.right - 1, split);
}

void C2DDrawList::DrawResistor(const C2DDrawItem& item)
{
    CDC& dc = *m_pCtx->hdc;
    CSelectionGuard guard(dc);
    // Here only the pen is replaced, so the brush selected by the caller still decides the
    // filling.
    if (IsWireframe(item) || HasOwnLook(item))
    {
        CPen pen(PS_SOLID, 0, ColorOf(230));
        dc.SelectObject(&pen);
        DrawRectangle(item);
        return;
    }
    const bool led = IsNodeOfClass(item.GetComponent()->GetParent(), "CLedObj");
    int sign = 1;
    const int axis = item.ViewAxisOf(2, sign);
    // The colour depends on the side seen and on whether the parent is a `CLedObj`: 234 or 221
    // from the side and 235 or 222 from the front. From the back both kinds use 223.
    const int id = axis != 2 ? (led ? 234 : 221) : sign > 0 ? (led ? 235 : 222) : 223;
    CBrush brush(ColorOf(id));
    dc.SelectObject(&brush);
    DrawRectangle(item);
}

// ---- Special shapes ------------------------------------------------------------------------

void C2DDrawList::DrawCorners(const C2DDrawItem& item, const TPoint3D* corners, int n)
{
    // The corners must follow the outline in order. The first one is not repeated, because
    // `Polygon` closes the figure, which is painted with the selected pen and brush.
    std::vector<CPoint> points;
    for (int i = 0; i < n; ++i)
    {
        const TPoint3D p = item.toView.TransformPoint(corners[i]);
        points.emplace_back(m_pCtx->ToDeviceX(p.x), m_pCtx->ToDeviceY(p.y));
    }
    m_pCtx->hdc->Polygon(points.data(), n);
}

void C2DDrawList::DrawPrism(const C2DDrawItem& item)
{
    const TPoint3D s = item.GetComponent()->GetSize();
    // Only a view along the prism's own x axis shows the triangle; from the other directions its
    // outline fills the whole box.
    if (!item.IsAlongDepth(0))
    {
        DrawRectangle(item);
        DrawTexture(item, 0);
        return;
    }
    // The right angle is at the second corner, (0, 0, s.z). All three have x = 0, since x is the
    // depth in this view and does not move them on the screen.
    const TPoint3D corners[3] = {{0, 0, 0}, {0, 0, s.z}, {0, s.y, s.z}};
    DrawCorners(item, corners, 3);
    if (!item.texture)
        return;
    std::vector<CPoint> points;
    for (const TPoint3D& c : corners)
    {
        const TPoint3D p = item.toView.TransformPoint(c);
        points.emplace_back(m_pCtx->ToDeviceX(p.x), m_pCtx->ToDeviceY(p.y));
    }
    DrawTexturePolygon(item, points.data(), 3);
}

void C2DDrawList::DrawInclinedBlock(const C2DDrawItem& item)
{
    if (!item.IsAlongDepth(0))
    {
        DrawRectangle(item);
        return;
    }
    const TPoint3D s = item.GetComponent()->GetSize();
    const double t = item.slabThickness;
    const TPoint3D corners[4] = {{0, 0, 0}, {s.x, s.y, s.z}, {s.x, s.y, s.z - t}, {0, 0, t}};
    DrawCorners(item, corners, 4);
}

void C2DDrawList::DrawCap(const C2DDrawItem& item)
{
    // Draws a chord: an arc closed by the straight base edge and filled with the selected brush.
    // Only view axis 0 is treated as horizontal; any other value takes the vertical branch.
    const CRect R = m_pCtx->ToDeviceRect(item.box);
    int sign = 1;
    const int axis = item.ViewAxisOf(2, sign);
    CRect ellipse = R;
    CPoint start, end;
    // The ellipse doubles the box beyond its base edge; the arc runs counter-clockwise on the
    // screen over the curved side, from one end of the base edge to the other.
    if (axis == 0)
    {
        if (sign > 0)
        {
            // Widening by the box's own width puts the ellipse's centre on the base edge: a box
            // from 100 to 130 gives an ellipse from 70 to 130, centred at 100. The arc then runs
            // from the bottom over the right side to the top. Swapping start and end would draw
            // the other half.
            ellipse.left -= R.Width();
            start = CPoint(R.left, R.bottom);
            end = CPoint(R.left, R.top);
        }
        else
        {
            ellipse.right += R.Width();
            start = CPoint(R.right, R.top);
            end = CPoint(R.right, R.bottom);
        }
    }
    else
    {
        if (sign > 0)
        {
            // The base at the bottom (device y down), the cap rising up.
            ellipse.bottom += R.Height();
            start = CPoint(R.right, R.bottom);
            end = CPoint(R.left, R.bottom);
        }
        else
        {
            ellipse.top -= R.Height();
            start = CPoint(R.left, R.top);
            end = CPoint(R.right, R.top);
        }
    }
    m_pCtx->hdc->Chord(ellipse, start, end);
}

void C2DDrawList::DrawProbe(const C2DDrawItem& item)
{
    CDC& dc = *m_pCtx->hdc;
    const TPoint3D centre = item.box.GetCenter();
    const int x = m_pCtx->ToDeviceX(centre.x), y = m_pCtx->ToDeviceY(centre.y);
    // The radius is a fixed three pixels, so the probe stays visible at any zoom.
    dc.Ellipse(x - kPixelsPerMm, y - kPixelsPerMm, x + kPixelsPerMm, y + kPixelsPerMm);
    // Only the current object gets the cross-hair, which spans the whole model box. An empty box
    // has no extent to draw across.
    if (item.GetComponent() != m_pCurrentGroup || m_modelBox.IsEmpty())
        return;
    m_pCtx->MoveTo(TPoint3D{m_modelBox.min.x, centre.y, 0});
    m_pCtx->LineTo(TPoint3D{m_modelBox.max.x, centre.y, 0});
    m_pCtx->MoveTo(TPoint3D{centre.x, m_modelBox.min.y, 0});
    m_pCtx->LineTo(TPoint3D{centre.x, m_modelBox.max.y, 0});
}

// ---- PCB layers and vias -------------------------------------------------------------------

void C2DDrawList::DrawBoardLayers(const C2DDrawItem& item)
{
    const auto* board = dynamic_cast<const I2DBoardDrawing*>(item.GetSource()->GetPcbObject());
    if (!board || !board->HasType1Layer())
        return;
    int sign = 1;
    // The layers appear only when the view looks along the board's z axis. From the side that z
    // points away from, they are drawn only if the board is a wireframe.
    if (item.ViewAxisOf(2, sign) != 2 || (sign < 0 && !IsWireframe(item)))
        return;
    CDC& dc = *m_pCtx->hdc;
    CSelectionGuard guard(dc);
    CBrush brush;
    SelectPenColorBrush(dc, brush);
    board->DrawType1Layers2D(*m_pCtx, item.toView, item.GetComponent()->GetSize());
}

void C2DDrawList::DrawVias(const C2DDrawItem& item)
{
    const auto* board = dynamic_cast<const I2DBoardDrawing*>(item.GetSource()->GetPcbObject());
    // Unlike the layers, vias are drawn from both sides, as long as the view looks along the
    // board's z axis.
    if (!board || board->AreViasSuppressed() || !item.IsAlongDepth(2))
        return;
    const std::vector<TBoardVia> vias = board->GetVias();
    if (vias.empty())
        return;
    CDC& dc = *m_pCtx->hdc;
    CSelectionGuard guard(dc);
    CBrush brush;
    SelectPenColorBrush(dc, brush);
    const TPoint3D size = item.GetComponent()->GetSize();
    for (const TBoardVia& via : vias)
    {
        // Moves a via's centre onto the board: x = 103 on a board 100 wide becomes 100, although
        // the circle can still reach over the edge by its radius. The inner `max` keeps the upper
        // bound from falling below 0, which `std::clamp` does not allow.
        const double x = std::clamp(via.x, 0.0, std::max(0.0, size.x));
        const double y = std::clamp(via.y, 0.0, std::max(0.0, size.y));
        const double r = via.diameter / 2;
        TBox3D box;
        // Transforming the square around the via carries both position and diameter into the view,
        // and the circle is drawn inside the result.
        item.toView.TransformBox(
            TBox3D(TPoint3D{x - r, y - r, size.z}, TPoint3D{x + r, y + r, size.z}), box);
        m_pCtx->Ellipse(box);
    }
}
