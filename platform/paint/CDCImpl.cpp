// CDC's drawing core: the helpers its files share and the canvas of one call.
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

// Opens a Cairo context for one drawing call and closes it again, and holds the painting routines
// built on that. A Canvas draws on a context supplied from outside, directly on the bitmap's
// pixels, or on a temporary RGB24 copy that its destructor writes back. Painting through a copy
// therefore reaches the bitmap only when the Canvas goes out of scope, and the bitmap must outlive
// it. For bitmaps Cairo can draw on directly, one context is kept between calls and reused while
// the pixels, clip and mapping stay the same.
static_assert(std::endian::native == std::endian::little,
              "32-bit bitmaps are handed to Cairo in their stored byte order");

namespace cdc
{

// Selects the stock pen, brush and font and copies their descriptions into the state, so that
// object and description agree from the start. The casts are unchecked: each stock index must name
// an object of the type it is cast to.
State InitialState()
{
    State state;
    state.penObject = static_cast<CPen*>(CGdiObject::GetStock(BLACK_PEN));
    state.penObject->GetLogPen(&state.pen);
    state.brushObject = static_cast<CBrush*>(CGdiObject::GetStock(WHITE_BRUSH));
    state.brushObject->GetLogBrush(&state.brush);
    state.fontObject = static_cast<CFont*>(CGdiObject::GetStock(SYSTEM_FONT));
    state.fontObject->GetLogFont(&state.font);
    return state;
}

// Cuts each rectangle of the list down to `with` and drops those that do not meet it. Clipping (0,
// 0, 10, 10) and (20, 0, 30, 10) to (5, 0, 15, 10) leaves only (5, 0, 10, 10). The list may end up
// empty.
void IntersectRects(std::vector<CRect>& rects, const CRect& with)
{
    std::vector<CRect> result;
    for (const CRect& rect : rects)
    {
        CRect overlap;
        if (overlap.IntersectRect(rect, with))
            result.push_back(overlap);
    }
    rects = std::move(result);
}

CRect Normalized(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

void SetSourceColor(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
}

// Matches the listed names exactly, including case. Otherwise the result points into `font`, so it
// must not be used after the font is gone.
const char* FamilyOf(const LOGFONT& font)
{
    static constexpr const char* kSansAliases[] = {
        "", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "System", "Segoe UI"};
    for (const char* alias : kSansAliases)
        if (std::strcmp(font.lfFaceName, alias) == 0)
            return "Sans";
    return font.lfFaceName;
}

// A negative count means the text ends at its terminator. Otherwise exactly `count` bytes are
// read, terminator or not, and the caller must have that many. Null gives an empty string.
std::string Text(const char* text, int count)
{
    if (!text)
        return {};
    const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    return TextLayout::ValidUtf8(std::string_view(text, length));
}

} // namespace cdc

namespace
{

/// The bits of a pattern brush as an image that is opaque where the bits equal `set`.
cairo_surface_t* PatternMask(std::uint64_t bits, bool set)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Row y is byte y of the integer, and the leftmost pixel is its highest bit. For x = 0
            // and y = 1 the shift is 15.
            const bool bit = (bits >> (8 * y + 7 - x)) & 1;
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = bit == set ? 0xFF000000 : 0;
        }
    // Cairo has to be told about pixels written straight into its memory before it uses the
    // surface.
    cairo_surface_mark_dirty(mask);
    return mask;
}

/// Paints `color` through the pattern's pixels whose bits equal `set`, repeated from device
/// (0, 0), which lies at -offset in the canvas's coordinates.
void MaskWithPattern(cairo_t* cr, std::uint64_t bits, bool set, COLORREF color, CPoint offset)
{
    cairo_surface_t* mask = PatternMask(bits, set);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    // The matrix leads from canvas to pattern, so adding the offset keeps the tiles fixed to the
    // device wherever the origin is.
    cairo_matrix_init_translate(&matrix, offset.x, offset.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    SetSourceColor(cr, color);
    // The mask covers everything inside the current clip and ignores the path, so callers must
    // clip to their shape first.
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
}

} // namespace

void CDC::Impl::Canvas::Prepare(cairo_t* cr, const Impl& impl)
{
    // The clip goes in before any transform because its rectangles are in device coordinates. With
    // clipping on and an empty list, the empty path clips everything away.
    if (impl.state.clipped)
    {
        for (const CRect& rect : impl.state.clip)
            cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_clip(cr);
    }
    if (impl.Scaled())
    {
        // Cairo applies the last transform first: subtract the window origin, scale, add the
        // viewport origin. With a window origin of 10, a scale of 2 and a viewport origin of 5,
        // point 30 lands on 45.
        cairo_translate(cr, impl.state.viewportOrg.x, impl.state.viewportOrg.y);
        cairo_scale(cr, impl.ScaleX(), impl.ScaleY());
        cairo_translate(cr, -impl.state.windowOrg.x, -impl.state.windowOrg.y);
    }
    else
    {
        const CPoint offset = impl.Offset();
        cairo_translate(cr, offset.x, offset.y);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

// Tries to borrow the context kept in `impl` and returns false when the constructor must make one
// of its own. The caller must already have checked that there is a bitmap with pixels.
bool CDC::Impl::Canvas::UseKept(const Impl& impl)
{
    CBitmap& bitmap = *impl.state.bitmap;
    // Cairo's RGB24 rows are 32-bit and run from the top down, so only such bitmaps can be drawn
    // on in place. With a single row the direction makes no difference.
    if (bitmap.GetBitCount() != 32 || !(bitmap.IsTopDown() || bitmap.GetHeight() == 1))
        return false;
    TKeptCanvas& kept = impl.kept;
    // Another Canvas is still using the kept context; sharing it would mix their paths and saved
    // states.
    if (kept.busy)
        return false;
    if (!kept.Fits(impl.state, bitmap))
    {
        kept.Drop();
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(bitmap.GetBits()), CAIRO_FORMAT_RGB24, bitmap.GetWidth(),
            bitmap.GetHeight(), bitmap.GetStride());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(surface);
            return false;
        }
        kept.surface = surface;
        kept.cr = cairo_create(surface);
        // These values describe what the context was built and prepared for. Its clip and
        // transform are fixed by Prepare, so state that Prepare starts to depend on must be
        // recorded here too, or a stale context would be reused.
        kept.bits = bitmap.GetBits();
        kept.width = bitmap.GetWidth();
        kept.height = bitmap.GetHeight();
        kept.stride = bitmap.GetStride();
        kept.clipped = impl.state.clipped;
        kept.clip = impl.state.clip;
        kept.mapMode = impl.state.mapMode;
        kept.viewportOrg = impl.state.viewportOrg;
        kept.windowOrg = impl.state.windowOrg;
        kept.windowExt = impl.state.windowExt;
        kept.viewportExt = impl.state.viewportExt;
        Prepare(kept.cr, impl);
    }
    else
    {
        // The pixels may have been written past Cairo since the last call.
        cairo_surface_mark_dirty(kept.surface);
    }
    kept.busy = true;
    m_keptOf = &impl;
    m_cr = kept.cr;
    m_surface = kept.surface;
    // Saving after Prepare lets the destructor undo the call's own changes and still keep the
    // prepared clip and transform. The path is cleared separately because Cairo does not save it.
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    return true;
}

// If the target cannot be opened, the canvas is left without a context; callers test it before
// drawing.
CDC::Impl::Canvas::Canvas(const Impl& impl)
{
    if (impl.target == Target::Context && impl.context)
    {
        m_external = true;
        m_cr = impl.context;
        cairo_save(m_cr);
        cairo_new_path(m_cr);
    }
    else if (impl.target == Target::Memory && impl.state.bitmap)
    {
        CBitmap* bitmap = impl.state.bitmap;
        const int width = bitmap->GetWidth();
        const int height = bitmap->GetHeight();
        if (!bitmap->GetBits() || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
            height > kMaxSurfaceSide)
            return;
        if (UseKept(impl))
        {
            // The fill rule is not among the values recorded with the kept context, so it is set
            // on each use.
            cairo_set_fill_rule(m_cr, impl.state.polyFillMode == WINDING
                                          ? CAIRO_FILL_RULE_WINDING
                                          : CAIRO_FILL_RULE_EVEN_ODD);
            return;
        }
        // Reached when the kept context is busy or could not be made; this surface still draws
        // directly on the bitmap's memory.
        if (bitmap->GetBitCount() == 32 && (bitmap->IsTopDown() || height == 1))
        {
            m_surface = cairo_image_surface_create_for_data(
                static_cast<unsigned char*>(bitmap->GetBits()), CAIRO_FORMAT_RGB24, width, height,
                bitmap->GetStride());
        }
        else
        {
            m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            if (cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS)
            {
                m_shadowOf = bitmap;
                unsigned char* data = cairo_image_surface_get_data(m_surface);
                const int stride = cairo_image_surface_get_stride(m_surface);
                // Other formats are converted row by row into the temporary surface, so Cairo sees
                // the same RGB24 layout whatever the bitmap's depth.
                for (int y = 0; y < height; ++y)
                    bitmap->ReadRowRgb(y, reinterpret_cast<std::uint32_t*>(data + y * stride));
                // For low depths the converted pixels are also kept as they were before drawing,
                // packed without row padding. The destructor passes them to WriteRowRgb beside the
                // new ones.
                if (bitmap->GetBitCount() <= 16)
                {
                    m_original.resize(static_cast<size_t>(width) * height);
                    for (int y = 0; y < height; ++y)
                        std::memcpy(&m_original[static_cast<size_t>(y) * width], data + y * stride,
                                    sizeof(std::uint32_t) * width);
                }
                cairo_surface_mark_dirty(m_surface);
            }
        }
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
            m_shadowOf = nullptr;
            return;
        }
        m_cr = cairo_create(m_surface);
    }
    else
    {
        return;
    }
    // Prepare runs before the fill rule is set, so the CDC's polygon mode does not influence how
    // the clip rectangles combine.
    Prepare(m_cr, impl);
    cairo_set_fill_rule(m_cr, impl.state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                 : CAIRO_FILL_RULE_EVEN_ODD);
}

CDC::Impl::Canvas::~Canvas()
{
    if (!m_cr)
        return;
    if (m_external || m_keptOf)
    {
        // Restoring does not bring back the path, so a leftover one is cleared before the context
        // is used again.
        cairo_new_path(m_cr);
        cairo_restore(m_cr);
        if (m_keptOf)
        {
            // Flushing completes Cairo's pending drawing, so the bitmap's memory is up to date for
            // code that reads it directly.
            cairo_surface_flush(m_surface);
            m_keptOf->kept.busy = false;
        }
        return;
    }
    // The order matters: the context ends, the flush brings the pixels up to date, the rows are
    // read back, and only then is the surface destroyed.
    cairo_destroy(m_cr);
    cairo_surface_flush(m_surface);
    if (m_shadowOf)
    {
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        const int width = m_shadowOf->GetWidth();
        for (int y = 0; y < m_shadowOf->GetHeight(); ++y)
            m_shadowOf->WriteRowRgb(
                y, reinterpret_cast<const std::uint32_t*>(data + y * stride),
                m_original.empty() ? nullptr : &m_original[static_cast<size_t>(y) * width]);
    }
    cairo_surface_destroy(m_surface);
}

// Paints an 8 by 8 brush pattern over a rectangle, with set bits in the background colour and
// clear bits in the text colour. Any code other than PATCOPY and PATOR is treated as the AND.
void CDC::Impl::PaintPattern(const CRect& rect, std::uintptr_t bits, DWORD rop) const
{
    if (rect.IsRectEmpty())
        return;
    Canvas canvas(*this);
    if (!canvas)
        return;
    cairo_t* cr = canvas.get();
    // The clip confines the masks to the rectangle; it needs no undoing here because the canvas
    // ends with the call.
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(cr);
    const CPoint offset = Offset();
    const auto paintWhere = [&](bool set, COLORREF color)
    { MaskWithPattern(cr, static_cast<std::uint64_t>(bits), set, color, offset); };
    if (rop == PATCOPY)
    {
        paintWhere(true, state.bkColor);
        paintWhere(false, state.textColor);
    }
    else if (rop == PATOR)
    {
        // OR and the lighter channel agree where the pattern's channels are 0 or 255.
        cairo_set_operator(cr, CAIRO_OPERATOR_LIGHTEN);
        paintWhere(true, state.bkColor);
        paintWhere(false, state.textColor);
    }
    else
    {
        // An AND with white changes nothing, so pixels under set bits are left alone and only
        // those under clear bits turn black. The CDC's colours play no part.
        paintWhere(false, RGB(0, 0, 0));
    }
}

// Fills the current path with the brush and leaves no path behind in any branch, so the next shape
// starts afresh.
void CDC::Impl::FillPath(cairo_t* cr, const LOGBRUSH& brush) const
{
    if (brush.lbStyle == BS_SOLID)
    {
        SetSourceColor(cr, brush.lbColor);
        cairo_fill(cr);
        return;
    }
    if (brush.lbStyle != BS_PATTERN && brush.lbStyle != BS_HATCHED)
    {
        // Styles that paint nothing must still discard the path, or it would join the next shape.
        cairo_new_path(cr);
        return;
    }
    // A forward-diagonal hatch is the pattern whose clear bits lie on x = y.
    std::uint64_t bits = ~std::uint64_t{0};
    // Row 0 clears bit 7 and row 1 clears bit 14, matching the bit order PatternMask reads.
    for (int y = 0; y < 8; ++y)
        bits &= ~(std::uint64_t{1} << (8 * y + 7 - y));
    const bool hatched = brush.lbStyle == BS_HATCHED;
    if (!hatched)
        bits = static_cast<std::uint64_t>(brush.lbHatch);
    // A clip can only be narrowed, so it is saved first and restored afterwards for the caller's
    // further drawing.
    cairo_save(cr);
    cairo_clip(cr);
    const CPoint offset = Offset();
    const auto paintWhere = [&](bool set, COLORREF color)
    { MaskWithPattern(cr, bits, set, color, offset); };
    // The gaps of a hatch are filled only in opaque mode; in transparent mode the target shows
    // through. A pattern brush paints both colours in either mode.
    if (!hatched || state.bkMode == OPAQUE)
        paintWhere(true, state.bkColor);
    paintWhere(false, hatched ? brush.lbColor : state.textColor);
    cairo_restore(cr);
}

// Draws the image unscaled in canvas units with its top-left corner at `origin`, touching only
// `rect`. It takes over the image and destroys it even when no canvas could be opened.
void CDC::Impl::PaintImage(cairo_surface_t* image, CPoint origin, const CRect& rect,
                           cairo_operator_t op) const
{
    {
        Canvas canvas(*this);
        if (canvas)
        {
            cairo_t* cr = canvas.get();
            cairo_set_source_surface(cr, image, origin.x, origin.y);
            cairo_set_operator(cr, op);
            cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
            cairo_fill(cr);
        }
    }
    cairo_surface_destroy(image);
}
