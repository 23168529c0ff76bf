// CDC's pictures: block transfers, patterns, stretched and textured images, gradients.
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

// Paints bitmaps, brush patterns, textures and colour gradients onto the drawing target through
// Cairo. The bitmap calls check their arguments, turn the bitmap into an image surface, then hand
// it to PaintImage unscaled or wrap it in a pattern whose matrix maps target points back to source
// pixels. Ownership moves along that path: PaintImage, StretchedPattern and FillWithPattern
// release what they are given, so a caller must not use it afterwards. Positions in a source CDC
// go through that CDC's own mapping, while target positions stay logical and are mapped by the
// Canvas opened for the call.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                 DWORD rop)
{
    // The fill codes need no source, so they are passed on before the source is checked.
    switch (rop)
    {
    case BLACKNESS:
    case WHITENESS:
    case PATCOPY:
        return PatBlt(x, y, width, height, rop);
    case SRCCOPY:
    case SRCAND:
    case SRCPAINT:
        break;
    default:
        return FALSE;
    }
    if (!source || source->m_impl->target != Impl::Target::Memory)
        return FALSE;
    // On channels of 0 and 255 a product is an AND and the lighter of two an OR.
    const cairo_operator_t op = rop == SRCAND     ? CAIRO_OPERATOR_MULTIPLY
                                : rop == SRCPAINT ? CAIRO_OPERATOR_LIGHTEN
                                                  : CAIRO_OPERATOR_SOURCE;
    const CBitmap* bitmap = source->m_impl->state.bitmap;
    // An absent picture or a size that is not positive succeeds with nothing painted, so a
    // negative width does not mirror here.
    if (!bitmap || !bitmap->GetBits() || width <= 0 || height <= 0)
        return TRUE;
    // A copy of the source's picture, so copying within one bitmap reads it unchanged.
    cairo_surface_t* copy =
        ImageOf(*bitmap, CAIRO_FORMAT_RGB24, [](std::uint32_t rgb) { return 0xFF000000u | rgb; });
    if (!copy)
        return FALSE;
    // The image holds the whole bitmap, so its origin is shifted until the wanted source pixel
    // meets (x, y). With x = 10 and from.x = 4 the image starts at 6, and its column 4 lands on
    // 10.
    const CPoint from = source->m_impl->ToDevice(CPoint(xSource, ySource));
    m_impl->PaintImage(copy, CPoint(x - from.x, y - from.y), CRect(x, y, x + width, y + height),
                       op);
    return TRUE;
}

// Fills from the selected brush or with plain black or white. A negative size extends to the left
// or upwards: x = 10 with width -4 covers 6 to 10. The result is FALSE when the code, or its
// combination with the brush style, is not handled.
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    const CRect target = Normalized(CRect(x, y, x + width, y + height));
    const LOGBRUSH& brush = m_impl->state.brush;
    switch (rop)
    {
    case BLACKNESS:
        FillSolidRect(target, RGB(0, 0, 0));
        return TRUE;
    case WHITENESS:
        FillSolidRect(target, RGB(255, 255, 255));
        return TRUE;
    case PATCOPY:
        FillWithBrush(target, brush);
        return TRUE;
    case PATAND:
        // The AND needs a pattern's bits to decide which pixels go black, so other brush styles
        // fail.
        if (brush.lbStyle != BS_PATTERN)
            return FALSE;
        m_impl->PaintPattern(target, brush.lbHatch, PATAND);
        return TRUE;
    case PATOR:
        if (brush.lbStyle == BS_PATTERN)
            m_impl->PaintPattern(target, brush.lbHatch, PATOR);
        else if (brush.lbStyle == BS_SOLID && !target.IsRectEmpty())
        {
            // A solid brush has no bits to mask with, so the rectangle is filled directly, keeping
            // the lighter value of each channel.
            Impl::Canvas canvas(*m_impl);
            if (canvas)
            {
                cairo_t* cr = canvas.get();
                cairo_rectangle(cr, target.left, target.top, target.Width(), target.Height());
                SetSourceColor(cr, brush.lbColor);
                cairo_set_operator(cr, CAIRO_OPERATOR_LIGHTEN);
                cairo_fill(cr);
            }
        }
        return brush.lbStyle == BS_PATTERN || brush.lbStyle == BS_SOLID ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

// Copies a block while leaving out the pixels of one colour. It does not scale: source and target
// sizes must be equal, and negative ones fail, whereas a zero size succeeds without painting.
BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, UINT transparent)
{
    if (!source || source->m_impl->target != Impl::Target::Memory || width != sourceWidth ||
        height != sourceHeight || width < 0 || height < 0)
        return FALSE;
    const CBitmap* bitmap = source->m_impl->state.bitmap;
    if (!bitmap || !bitmap->GetBits() || width == 0 || height == 0)
        return TRUE;
    // A COLORREF keeps red in its lowest byte, but the pixels compared here keep it in the third.
    // RGB(255, 128, 0), stored as 0x000080FF, becomes 0x00FF8000.
    const std::uint32_t key =
        (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
    // Matching pixels become 0, which is fully transparent in premultiplied ARGB32; the others get
    // full alpha. The comparison is exact, so a colour one step away is still copied.
    cairo_surface_t* image =
        ImageOf(*bitmap, CAIRO_FORMAT_ARGB32,
                [key](std::uint32_t rgb) { return rgb == key ? 0u : 0xFF000000u | rgb; });
    if (!image)
        return FALSE;
    const CPoint from = source->m_impl->ToDevice(CPoint(xSource, ySource));
    m_impl->PaintImage(image, CPoint(x - from.x, y - from.y), CRect(x, y, x + width, y + height));
    return TRUE;
}

namespace
{

/// Paints the rectangle of the canvas's coordinates with `pattern` and frees it.
void FillWithPattern(const CDC::Impl& impl, cairo_pattern_t* pattern, const CRect& rect)
{
    {
        // The inner block ends the canvas before the pattern is released. The release is outside
        // the test, so the pattern is freed even when no canvas could be opened.
        CDC::Impl::Canvas canvas(impl);
        if (canvas)
        {
            cairo_t* cr = canvas.get();
            cairo_set_source(cr, pattern);
            // The source operator replaces the target's pixels instead of blending with them.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
            cairo_fill(cr);
        }
    }
    cairo_pattern_destroy(pattern);
}

/// A pattern of the image that samples, at a target point, the source pixel whose rectangle
/// (xSource, ySource, sourceWidth, sourceHeight) is stretched onto the target's.
cairo_pattern_t* StretchedPattern(cairo_surface_t* image, int x, int y, int width, int height,
                                  double xSource, double ySource, int sourceWidth, int sourceHeight,
                                  cairo_filter_t filter)
{
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    // The pattern holds its own reference to the surface, so the caller's can be dropped here.
    cairo_surface_destroy(image);
    cairo_matrix_t matrix;
    // Cairo's pattern matrix leads from target to source, and the step added last is applied
    // first: subtract x, scale, add xSource. With x = 10, width = 20, xSource = 4 and sourceWidth
    // = 10, target 20 samples 4 + 10 * 0.5 = 9. A negative width makes the factor negative and so
    // mirrors the picture. Width and height must not be zero, because they divide.
    cairo_matrix_init_translate(&matrix, xSource, ySource);
    cairo_matrix_scale(&matrix, static_cast<double>(sourceWidth) / width,
                       static_cast<double>(sourceHeight) / height);
    cairo_matrix_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, filter);
    // Samples that fall just outside the image repeat its edge pixels; without this they would be
    // transparent.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

cairo_surface_t* OpaqueImageOf(const CBitmap& bitmap)
{
    return ImageOf(bitmap, CAIRO_FORMAT_RGB24, [](std::uint32_t rgb) { return 0xFF000000u | rgb; });
}

} // namespace

// Copies with scaling, and with mirroring when the target size is negative. Only a plain copy is
// supported; other raster codes fail.
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop)
{
    if (rop != SRCCOPY || !source || source->m_impl->target != Impl::Target::Memory)
        return FALSE;
    const CBitmap* bitmap = source->m_impl->state.bitmap;
    // Zero sizes must leave here, before StretchedPattern divides by the target size.
    if (!bitmap || !bitmap->GetBits() || width == 0 || height == 0 || sourceWidth == 0 ||
        sourceHeight == 0)
        return TRUE;
    cairo_surface_t* image = OpaqueImageOf(*bitmap);
    if (!image)
        return FALSE;
    const CPoint from = source->m_impl->ToDevice(CPoint(xSource, ySource));
    // The pattern receives the signed size, which carries the mirroring, while the rectangle to
    // fill is normalized so that it covers the same area either way.
    FillWithPattern(*m_impl,
                    StretchedPattern(image, x, y, width, height, from.x, from.y, sourceWidth,
                                     sourceHeight, CAIRO_FILTER_NEAREST),
                    Normalized(CRect(x, y, x + width, y + height)));
    return TRUE;
}

// Draws from raw pixels in memory by first copying them into a temporary bitmap. It returns the
// number of rows in the whole image, not the rows drawn, and 0 on failure.
int CDC::StretchDIBits(int x, int y, int width, int height, int xSource, int ySource,
                       int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                       UINT usage, DWORD rop)
{
    if (rop != SRCCOPY || usage != DIB_RGB_COLORS || !bits || !info)
        return 0;
    CBitmap dib;
    void* dibBits = nullptr;
    if (!dib.CreateDIBSection(info, &dibBits) || !dibBits)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The height is negative for top-down images. Widening it before taking the absolute value
    // keeps the smallest int from overflowing.
    const long long rows = std::abs(static_cast<long long>(header.biHeight));
    // The whole image is copied even if a small part is drawn, so the caller's buffer must hold
    // the full stride times the number of rows.
    std::memcpy(dibBits, bits,
                static_cast<size_t>(DibStride(header.biWidth, header.biBitCount) * rows));
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return static_cast<int>(rows);
    cairo_surface_t* image = OpaqueImageOf(dib);
    if (!image)
        return 0;
    // A bottom-up bitmap counts its source rectangle from the bottom row up.
    const int top = header.biHeight > 0 ? static_cast<int>(rows) - ySource - sourceHeight : ySource;
    FillWithPattern(*m_impl,
                    StretchedPattern(image, x, y, width, height, xSource, top, sourceWidth,
                                     sourceHeight, CAIRO_FILTER_NEAREST),
                    Normalized(CRect(x, y, x + width, y + height)));
    return static_cast<int>(rows);
}

namespace
{

/// The bitmap repeated from the device origin, each copy `scale` times its size; null when
/// there is nothing to repeat.
cairo_pattern_t* TexturePattern(const CBitmap& texture, double scale, CPoint deviceOffset)
{
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones.
    if (!(scale > 0) || !std::isfinite(scale) || !texture.GetBits())
        return nullptr;
    cairo_surface_t* image = OpaqueImageOf(texture);
    if (!image)
        return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cairo_matrix_t matrix;
    // A canvas point has the device offset added and is then divided by the scale. With an offset
    // of 5 and a scale of 2, point 11 samples texel 8. Because the tiles are anchored to the
    // device and not to the shape, neighbouring fills join without a seam.
    cairo_matrix_init_scale(&matrix, 1.0 / scale, 1.0 / scale);
    cairo_matrix_translate(&matrix, deviceOffset.x, deviceOffset.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    return pattern;
}

} // namespace

// Fills a rectangle or the ellipse inscribed in it with the repeated texture. A size that is not
// positive still returns TRUE, with nothing painted.
BOOL CDC::FillTextured(double x, double y, double width, double height, const CBitmap& texture,
                       double scale, bool ellipse)
{
    cairo_pattern_t* pattern = TexturePattern(texture, scale, m_impl->Offset());
    if (!pattern)
        return FALSE;
    {
        Impl::Canvas canvas(*m_impl);
        if (canvas && width > 0 && height > 0)
        {
            cairo_t* cr = canvas.get();
            if (ellipse)
            {
                // The ellipse is a unit circle drawn under a scaled matrix. Restoring the matrix
                // keeps the path, which is not part of Cairo's saved state, and must come before
                // the source is set, or the texture would be stretched with the circle.
                cairo_save(cr);
                cairo_translate(cr, x + width / 2, y + height / 2);
                cairo_scale(cr, width / 2, height / 2);
                cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_restore(cr);
            }
            else
                cairo_rectangle(cr, x, y, width, height);
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
        }
    }
    cairo_pattern_destroy(pattern);
    return TRUE;
}

BOOL CDC::FillPolygonTextured(const CPoint* points, int count, const CBitmap& texture, double scale)
{
    // Fewer than three points enclose no area.
    if (!points || count < 3)
        return FALSE;
    cairo_pattern_t* pattern = TexturePattern(texture, scale, m_impl->Offset());
    if (!pattern)
        return FALSE;
    {
        Impl::Canvas canvas(*m_impl);
        if (canvas)
        {
            cairo_t* cr = canvas.get();
            // On an empty path the first cairo_line_to acts as a move, so the first point needs no
            // special case.
            for (int i = 0; i < count; ++i)
                cairo_line_to(cr, points[i].x, points[i].y);
            cairo_close_path(cr);
            // This overrides the fill mode the canvas took from the CDC: areas covered twice stay
            // empty, such as the centre of a five-pointed star.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
        }
    }
    cairo_pattern_destroy(pattern);
    return TRUE;
}

// Stretches the image's top-left sourceWidth by sourceHeight pixels over a rectangle with
// fractional coordinates. Unlike StretchBlt it filters smoothly and refuses sizes that are not
// positive.
BOOL CDC::DrawImageStretched(double x, double y, double width, double height, const CBitmap& image,
                             int sourceWidth, int sourceHeight)
{
    if (!image.GetBits() || sourceWidth <= 0 || sourceHeight <= 0 || !(width > 0) || !(height > 0))
        return FALSE;
    cairo_surface_t* surface = OpaqueImageOf(image);
    if (!surface)
        return FALSE;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_matrix_t matrix;
    // Drawing 200 source pixels over a width of 50 moves 4 source pixels for each target unit.
    cairo_matrix_init_scale(&matrix, sourceWidth / width, sourceHeight / height);
    cairo_matrix_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    {
        Impl::Canvas canvas(*m_impl);
        if (canvas)
        {
            cairo_t* cr = canvas.get();
            cairo_rectangle(cr, x, y, width, height);
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
        }
    }
    cairo_pattern_destroy(pattern);
    return TRUE;
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, UINT vertexCount, const GRADIENT_RECT* rects,
                       UINT rectCount, UINT mode)
{
    if (!vertices || !rects || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return FALSE;
    // All indices are checked before the first rectangle is painted, so a bad one leaves the
    // target untouched.
    for (UINT i = 0; i < rectCount; ++i)
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount)
            return FALSE;
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    cairo_t* cr = canvas.get();
    const bool vertical = mode == GRADIENT_FILL_RECT_V;
    for (UINT i = 0; i < rectCount; ++i)
    {
        TRIVERTEX from = vertices[rects[i].UpperLeft];
        TRIVERTEX to = vertices[rects[i].LowerRight];
        // The colours belong to the corners: a rectangle given from its far corner runs the
        // other way round.
        if (vertical ? from.y > to.y : from.x > to.x)
            std::swap(from, to);
        // The swap above orders the corners along the gradient only; the other axis may still be
        // reversed and is put right here.
        const CRect rect = Normalized(CRect(from.x, from.y, to.x, to.y));
        const int steps = vertical ? rect.Height() : rect.Width();
        // Blends the high bytes of the 16-bit channels, rounding to nearest, so that the first and
        // last steps hit the end colours exactly. From 0 to 255 in 5 steps, step 1 gives (0 * 3 +
        // 255 * 1 + 2) / 4 = 64. A single step takes the first colour, which avoids dividing by
        // zero.
        const auto channel = [steps](WORD a, WORD b, int step)
        {
            const long long a8 = a >> 8;
            const long long b8 = b >> 8;
            return steps <= 1
                       ? static_cast<unsigned>(a8)
                       : static_cast<unsigned>(
                             (a8 * (steps - 1 - step) + b8 * step + (steps - 1) / 2) / (steps - 1));
        };
        // Each step is a band one unit thick across the gradient; an empty rectangle has no steps
        // and paints nothing.
        for (int step = 0; step < steps; ++step)
        {
            SetSourceColor(cr,
                           RGB(channel(from.Red, to.Red, step), channel(from.Green, to.Green, step),
                               channel(from.Blue, to.Blue, step)));
            if (vertical)
                cairo_rectangle(cr, rect.left, rect.top + step, rect.Width(), 1);
            else
                cairo_rectangle(cr, rect.left + step, rect.top, 1, rect.Height());
            cairo_fill(cr);
        }
    }
    return TRUE;
}
