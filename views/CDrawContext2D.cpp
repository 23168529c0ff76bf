// CDrawContext2D: the world-to-pixel mapping of the 2-D views and the drawing calls on it.
#include "views/CDrawContext2D.h"

#include "platform/paint/CDC.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{

/// A device coordinate from a double: far-off points (a deep zoom) are held to a range the
/// painter can still handle and a NaN never becomes an integer.
int ToPixel(double v)
{
    // The limit, 268435456, fits an int, so the cast after the clamp is defined, for infinities
    // too.
    constexpr double kLimit = 1 << 28;
    // A NaN is unequal to itself. It would pass through the clamp unchanged, and converting it to
    // int is undefined.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

bool IsFinite(const TBox2D& box)
{
    // The extents are tested as well as the edges: from -1e308 to 1e308 both edges are finite, but
    // their difference overflows to infinity.
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y) && std::isfinite(box.max.x - box.min.x) &&
           std::isfinite(box.max.y - box.min.y);
}

} // namespace

CDrawContext2D::CDrawContext2D() : deviceRect(0, 0, 100, 100), worldBox({-1, -1}, {1, 1})
{
    UpdateMapping(true, true);
}

TBox2D CDrawContext2D::MappedWorldBox() const
{
    if (!IsFinite(worldBox))
        return TBox2D({-0.5, -0.5}, {0.5, 0.5});
    TBox2D box = worldBox;
    // Without extent the scales would be infinite: fit one unit around the middle instead.
    if (!(box.max.x - box.min.x > 0))
    {
        // A lone point at x = 3 becomes 2.5 to 3.5. The negated test above also catches a reversed
        // axis.
        const double mid = (box.min.x + box.max.x) / 2;
        box.min.x = mid - 0.5;
        box.max.x = mid + 0.5;
    }
    if (!(box.max.y - box.min.y > 0))
    {
        const double mid = (box.min.y + box.max.y) / 2;
        box.min.y = mid - 0.5;
        box.max.y = mid + 0.5;
    }
    return box;
}

// Works in stages that build on each other: the fitted box, the scales and visible size, then the
// position of the visible box. A stage that is skipped leaves its last results in the members, so
// a pan can run the last stage alone, while a refit must go on to recompute the scales.
void CDrawContext2D::UpdateMapping(bool refit, bool rescale)
{
    const TBox2D world = MappedWorldBox();
    const double W = world.max.x - world.min.x;
    const double H = world.max.y - world.min.y;
    // Counts the steps between pixels, not the pixels: 100 pixels span 99 steps, so one edge of
    // the fitted box falls on the first pixel and the other on the last.
    const double devW = deviceRect.right - deviceRect.left - 1;
    const double devH = deviceRect.bottom - deviceRect.top - 1;
    if (refit)
    {
        // The device origin is the bottom left pixel, because world y grows upwards and device y
        // downwards.
        deviceOriginX = deviceRect.left;
        deviceOriginY = deviceRect.bottom - 1;
        fittedBox = world;
        // Compares the two aspect ratios without dividing, then widens the axis that has room to
        // spare so that both scales come out equal in size. A world of 2 by 2 on 200 by 100 steps
        // gives 400 > 200 and d = (2 * 200 / 100 - 2) / 2 = 1: the width grows to 4 and both
        // scales are 50.
        if (H * devW > W * devH)
        {
            const double d = (H * devW / devH - W) / 2;
            fittedBox.min.x -= d;
            fittedBox.max.x += d;
        }
        else
        {
            const double d = (W * devH / devW - H) / 2;
            fittedBox.min.y -= d;
            fittedBox.max.y += d;
        }
    }
    if (refit || rescale)
    {
        const double fw = fittedBox.max.x - fittedBox.min.x;
        const double fh = fittedBox.max.y - fittedBox.min.y;
        // The zoom multiplies the visible size, so zoom 2 shows twice the width at half the scale.
        // The minus in scaleY turns the y axis over.
        scaleX = devW / (zoom * fw);
        scaleY = -devH / (zoom * fh);
        invScaleX = 1 / scaleX;
        invScaleY = 1 / scaleY;
        // Only the size matters here; CenterAt below puts the box in its place.
        visibleBox = TBox2D({0, 0}, {zoom * fw, zoom * fh});
    }
    // The pan is measured on the world box, not on the fitted one, which may be wider. With x from
    // 0 to 10, a pan of 0.5 puts the centre at 1.5 / 2 * 10 = 7.5.
    const TPoint2D centre{(panX + 1) / 2 * W + world.min.x, (panY + 1) / 2 * H + world.min.y};
    visibleBox.CenterAt(centre);
    originX = visibleBox.min.x;
    originY = visibleBox.min.y;
}

void CDrawContext2D::SetDeviceRect(const CRect& rect)
{
    // One pixel of width or height would leave zero steps, and the fit and the inverse scales
    // would divide by zero.
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
        return;
    deviceRect = rect;
    UpdateMapping(true, true);
}

void CDrawContext2D::SetWorldBox(const TBox2D& box)
{
    worldBox = box;
    worldBox.Normalize();
    // Pan and zoom are kept, so the new box is shown at the same relative place and magnification.
    UpdateMapping(true, true);
}

void CDrawContext2D::SetPan(double x, double y)
{
    // A NaN or infinite pan would spread to the origin and from there to every mapped coordinate.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    panX = x;
    panY = y;
    UpdateMapping(false, false);
}

void CDrawContext2D::SetZoom(double value)
{
    // Written as a negation so that a NaN is refused too.
    if (!(value > 0) || !std::isfinite(value))
        return;
    zoom = value;
    // The pan is unchanged, so the view zooms about its centre; KeepWorldPointAt can then bring a
    // chosen point back under the cursor.
    UpdateMapping(false, true);
}

void CDrawContext2D::KeepWorldPointAt(const TPoint3D& world, CPoint device)
{
    const TBox2D box = MappedWorldBox();
    const double W = box.max.x - box.min.x;
    const double H = box.max.y - box.min.y;
    const double qx = ToWorldX(device.x);
    const double qy = ToWorldY(device.y);
    // Both points are turned into pan units and their distance is taken off the pan. With x from 0
    // to 10, if the pixel shows 6 and should show 4, dx = 0.2 - (-0.2) = 0.4, which moves the
    // centre by 0.4 / 2 * 10 = 2 to the left, and the pixel then shows 4.
    const double dx = ((qx - box.min.x) * 2 / W - 1) - ((world.x - box.min.x) * 2 / W - 1);
    const double dy = ((qy - box.min.y) * 2 / H - 1) - ((world.y - box.min.y) * 2 / H - 1);
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    panX -= dx;
    panY -= dy;
    UpdateMapping(false, false);
}

std::pair<double, double> CDrawContext2D::GetZoomRatio() const
{
    // The visible box is sized as zoom times the fitted box, so both ratios equal the zoom apart
    // from rounding.
    return {(visibleBox.max.x - visibleBox.min.x) / (fittedBox.max.x - fittedBox.min.x),
            (visibleBox.max.y - visibleBox.min.y) / (fittedBox.max.y - fittedBox.min.y)};
}

int CDrawContext2D::ToDeviceX(double x) const
{
    // Floor after adding 0.5 rounds the same way on both sides of the origin; a plain cast would
    // truncate toward zero and make the pixel at the origin wider than its neighbours.
    return ToPixel(std::floor((x - originX) * scaleX + 0.5) + deviceOriginX);
}

int CDrawContext2D::ToDeviceY(double y) const
{
    return ToPixel(std::floor((y - originY) * scaleY + 0.5) + deviceOriginY);
}

double CDrawContext2D::ToWorldX(int px) const
{
    return (px - deviceOriginX) * invScaleX + originX;
}

double CDrawContext2D::ToWorldY(int py) const
{
    return (py - deviceOriginY) * invScaleY + originY;
}

void CDrawContext2D::PickBox(CPoint device, int halfWidth, int halfHeight, TBox3D& out) const
{
    // The half pixel takes in the outer pixels whole: a half width of 2 covers 5 pixels. As
    // invScaleY is negative, y0 is the larger y value, hence the sorting below.
    double x0 = (device.x - halfWidth - deviceOriginX) * invScaleX + originX - 0.5 * invScaleX;
    double x1 = (device.x + halfWidth - deviceOriginX) * invScaleX + originX + 0.5 * invScaleX;
    double y0 = (device.y - halfHeight - deviceOriginY) * invScaleY + originY - 0.5 * invScaleY;
    double y1 = (device.y + halfHeight - deviceOriginY) * invScaleY + originY + 0.5 * invScaleY;
    out.min.x = std::min(x0, x1);
    out.max.x = std::max(x0, x1);
    out.min.y = std::min(y0, y1);
    out.max.y = std::max(y0, y1);
}

CRect CDrawContext2D::ToDeviceRect(const TBox3D& box) const
{
    CRect rect(ToDeviceX(box.min.x), ToDeviceY(box.min.y), ToDeviceX(box.max.x),
               ToDeviceY(box.max.y));
    // The box's min y maps to the lower pixel row, so top and bottom arrive swapped.
    rect.NormalizeRect();
    // Both edge pixels belong to the box: pixels 10 to 20 give a width of 11, and a lone point
    // still gives a rectangle of 1 by 1.
    rect.right += 1;
    rect.bottom += 1;
    return rect;
}

void CDrawContext2D::MoveTo(const TPoint3D& p)
{
    if (hdc)
        hdc->MoveTo(ToDeviceX(p.x), ToDeviceY(p.y));
}

void CDrawContext2D::LineTo(const TPoint3D& p)
{
    if (hdc)
        hdc->LineTo(ToDeviceX(p.x), ToDeviceY(p.y));
}

void CDrawContext2D::Rectangle(const TBox3D& box)
{
    if (hdc)
        hdc->Rectangle(ToDeviceRect(box));
}

void CDrawContext2D::Ellipse(const TBox3D& box)
{
    if (hdc)
        hdc->Ellipse(ToDeviceRect(box));
}

void CDrawContext2D::FillBoxRop(const TBox3D& box, DWORD rop)
{
    if (!hdc)
        return;
    const CRect r = ToDeviceRect(box);
    hdc->PatBlt(r.left, r.top, r.Width(), r.Height(), rop);
}

void CDrawContext2D::Polygon(int n, const TPoint3D* points)
{
    if (!hdc || n <= 0 || !points)
        return;
    std::vector<CPoint> device(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        device[static_cast<size_t>(i)] = CPoint(ToDeviceX(points[i].x), ToDeviceY(points[i].y));
    hdc->Polygon(device.data(), n);
}

void CDrawContext2D::SetPixel(const TPoint3D& p, COLORREF color)
{
    if (hdc)
        hdc->SetPixel(ToDeviceX(p.x), ToDeviceY(p.y), color);
}

void CDrawContext2D::HorzLine(double y)
{
    if (!hdc)
        return;
    const int py = ToDeviceY(y);
    hdc->MoveTo(deviceRect.left, py);
    // The right edge is exclusive, which suits a LineTo that leaves out its end pixel, as GDI's
    // does.
    hdc->LineTo(deviceRect.right, py);
}

void CDrawContext2D::HorzLineInBox(double y, const TBox3D& box)
{
    if (!hdc)
        return;
    const CRect r = ToDeviceRect(box);
    const int py = ToDeviceY(y);
    hdc->MoveTo(r.left, py);
    hdc->LineTo(r.right, py);
}

void CDrawContext2D::VertLine(double x)
{
    if (!hdc)
        return;
    const int px = ToDeviceX(x);
    hdc->MoveTo(px, deviceRect.top);
    hdc->LineTo(px, deviceRect.bottom);
}

void CDrawContext2D::VertLineInBox(double x, const TBox3D& box)
{
    if (!hdc)
        return;
    const CRect r = ToDeviceRect(box);
    const int px = ToDeviceX(x);
    hdc->MoveTo(px, r.top);
    hdc->LineTo(px, r.bottom);
}

void CDrawContext2D::IntersectBox(const TBox3D& box, bool inset)
{
    if (!hdc)
        return;
    CRect r = ToDeviceRect(box);
    if (inset)
        r.DeflateRect(1, 1);
    // Intersects with the clip already set, so successive calls narrow it until ResetClip.
    hdc->IntersectClipRect(r);
}

void CDrawContext2D::ExcludeBox(const TBox3D& box, bool inset)
{
    if (!hdc)
        return;
    CRect r = ToDeviceRect(box);
    if (inset)
        r.DeflateRect(1, 1);
    hdc->ExcludeClipRect(r);
}

void CDrawContext2D::ResetClip()
{
    // A null region removes the whole clip, not just the last box added to it.
    if (hdc)
        hdc->SelectClipRgn(nullptr);
}

void CDrawContext2D::FillTextured(const TBox3D& box, const CBitmap& bitmap, double scale, int shape)
{
    if (!hdc || (shape != 0 && shape != 1))
        return;
    const CRect r = ToDeviceRect(box);
    // The smoothed fills take single-precision values, as the framework's do.
    hdc->FillTextured(static_cast<float>(r.left), static_cast<float>(r.top),
                      static_cast<float>(r.Width()), static_cast<float>(r.Height()), bitmap,
                      static_cast<float>(scale), shape == 1);
}

void CDrawContext2D::FillPolygonTextured(const CPoint* points, int n, const CBitmap& bitmap,
                                         double scale)
{
    if (hdc)
        hdc->FillPolygonTextured(points, n, bitmap, static_cast<float>(scale));
}

void CDrawContext2D::DrawImageStretched(const TBox3D& box, const CBitmap& bitmap, int srcWidth,
                                        int srcHeight)
{
    if (!hdc)
        return;
    const CRect r = ToDeviceRect(box);
    hdc->DrawImageStretched(r.left, r.top, r.Width(), r.Height(), bitmap, srcWidth, srcHeight);
}

void CDrawContext2D::DrawArrow(const TPoint3D& at, const TPoint3D& dir, bool outward)
{
    using Complex = std::complex<double>;
    // Points relative to the arrow's anchor, as fractions of the direction: tail, tip, the two
    // barbs and the tip again, which closes the head. The second table is the first moved forward
    // by 0.05, so that the tail is at the anchor.
    static const Complex kEnding[5] = {{-0.05, 0}, {0, 0}, {-0.02, 0.01}, {-0.02, -0.01}, {0, 0}};
    static const Complex kStarting[5] = {{0, 0}, {0.05, 0}, {0.03, 0.01}, {0.03, -0.01}, {0.05, 0}};
    const Complex* shape = outward ? kStarting : kEnding;
    const Complex d(dir.x, dir.y);
    const Complex origin(at.x, at.y);
    for (int i = 0; i < 5; ++i)
    {
        // Complex multiplication turns and scales in one step. For a direction of (0, 100), the
        // barb (-0.02, 0.01) becomes (-1, -2), to one side of the tip and behind it.
        const Complex p = origin + d * shape[i];
        const TPoint3D point{p.real(), p.imag(), at.z};
        if (i == 0)
            MoveTo(point);
        else
            LineTo(point);
    }
}

void MakeArcPoints(int cx, int cy, int radius, double a0, double a1, int n, CPoint* points)
{
    if (n <= 0 || !points)
        return;
    // Both end angles are included, so n points make n - 1 steps: five points from 0 to pi are pi
    // / 4 apart.
    for (int i = 0; i < n; ++i)
    {
        // One point stands at the start angle rather than dividing by zero.
        const double a = n == 1 ? a0 : a0 + i * (a1 - a0) / (n - 1);
        points[i] = CPoint(cx + static_cast<int>(std::cos(a) * radius),
                           cy + static_cast<int>(std::sin(a) * radius));
    }
}
