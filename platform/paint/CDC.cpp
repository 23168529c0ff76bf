// CDC over Cairo. Every drawing call saves a Cairo context, draws and restores it, so the
// context's own state survives nothing but our State record. A window's context is lent; a
// memory context's is made on a bitmap of 32 bits top row first with the clip rectangles and
// the origin applied, and kept for the next calls while those stay as they were (a paint of
// many shapes makes it once). Other bitmaps are drawn through a 32-bit copy that is loaded
// before and written back after each call, on a context of the call's own.
#include "platform/paint/CDC.h"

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

static_assert(std::endian::native == std::endian::little,
              "32-bit bitmaps are handed to Cairo in their stored byte order");

namespace
{

/// Cairo's image surfaces end here.
constexpr int kMaxSurfaceSide = 32767;

/// What the context holds between calls; SaveDC copies it whole.
struct State
{
    LOGPEN pen;
    CPen* penObject = nullptr;
    LOGBRUSH brush;
    CBrush* brushObject = nullptr;
    LOGFONT font;
    CFont* fontObject = nullptr;
    CBitmap* bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    CPoint viewportOrg;
    CPoint windowOrg;
    int mapMode = MM_TEXT;
    CSize windowExt{1, 1};
    CSize viewportExt{1, 1};
    CPoint position;
    /// Clip rectangles in device coordinates, not overlapping; meaningful when `clipped`.
    bool clipped = false;
    std::vector<CRect> clip;
};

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

void SubtractRect(std::vector<CRect>& rects, const CRect& cut)
{
    if (cut.IsRectEmpty())
        return;
    std::vector<CRect> result;
    for (const CRect& a : rects)
    {
        CRect overlap;
        if (!overlap.IntersectRect(a, cut))
        {
            result.push_back(a);
            continue;
        }
        if (overlap.top > a.top)
            result.emplace_back(a.left, a.top, a.right, overlap.top);
        if (overlap.bottom < a.bottom)
            result.emplace_back(a.left, overlap.bottom, a.right, a.bottom);
        if (overlap.left > a.left)
            result.emplace_back(a.left, overlap.top, overlap.left, overlap.bottom);
        if (overlap.right < a.right)
            result.emplace_back(overlap.right, overlap.top, a.right, overlap.bottom);
    }
    rects = std::move(result);
}

int RegionKind(const std::vector<CRect>& rects)
{
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

/// A Cairo image of a bitmap's pixels (up to Cairo's size limit), each stored pixel
/// (0x00RRGGBB) turned into a premultiplied 0xAARRGGBB value by `convert`; null when Cairo
/// cannot make the image.
template <class Convert>
cairo_surface_t* ImageOf(const CBitmap& bitmap, cairo_format_t format, Convert convert)
{
    const int width = std::min(bitmap.GetWidth(), kMaxSurfaceSide);
    const int height = std::min(bitmap.GetHeight(), kMaxSurfaceSide);
    cairo_surface_t* image = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(image);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<std::uint32_t> row(static_cast<size_t>(bitmap.GetWidth()));
    for (int line = 0; line < height; ++line)
    {
        bitmap.ReadRowRgb(line, row.data());
        auto* out = reinterpret_cast<std::uint32_t*>(data + line * stride);
        for (int x = 0; x < width; ++x)
            out[x] = convert(row[static_cast<size_t>(x)]);
    }
    cairo_surface_mark_dirty(image);
    return image;
}

/// The bits of a pattern brush as an image that is opaque where the bits equal `set`.
cairo_surface_t* PatternMask(std::uint64_t bits, bool set)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const bool bit = (bits >> (8 * y + 7 - x)) & 1;
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = bit == set ? 0xFF000000 : 0;
        }
    cairo_surface_mark_dirty(mask);
    return mask;
}

/// Whether user coordinates map to device pixels by a whole-pixel shift alone.
bool OnPixelGrid(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
           m.y0 == std::floor(m.y0);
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

/// Paints `color` through the pattern's pixels whose bits equal `set`, repeated from device
/// (0, 0), which lies at -offset in the canvas's coordinates.
void MaskWithPattern(cairo_t* cr, std::uint64_t bits, bool set, COLORREF color, CPoint offset)
{
    cairo_surface_t* mask = PatternMask(bits, set);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, offset.x, offset.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    SetSourceColor(cr, color);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
}

/// Face names of the other platform's standard dialog fonts mean the desktop's sans face.
const char* FamilyOf(const LOGFONT& font)
{
    static constexpr const char* kSansAliases[] = {
        "", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "System", "Segoe UI"};
    for (const char* alias : kSansAliases)
        if (std::strcmp(font.lfFaceName, alias) == 0)
            return "Sans";
    return font.lfFaceName;
}

struct FontMetrics
{
    double emSize = 12;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int externalLeading = 0;
    int underlineOffset = 1;
    int lineThickness = 1;
};

std::string Text(const char* text, int count)
{
    if (!text)
        return {};
    const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    return TextLayout::ValidUtf8(std::string_view(text, length));
}

/// Stroke widths and dashes of a pen. One-pixel pens are drawn segment by segment so that
/// each segment covers its start pixel and leaves out its end pixel.
struct PenShape
{
    bool visible = false;
    bool cosmetic = true;
    bool insideFrame = false;
    int width = 1;
    COLORREF color = 0;
    std::vector<double> dashes;
};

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
    for (int i = 0; i < count; ++i)
    {
        double x = logical[i].x;
        double y = logical[i].y;
        cairo_user_to_device(cr, &x, &y);
        device[static_cast<size_t>(i)] =
            CPoint(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
    }
    const CPoint* points = device.data();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetSourceColor(cr, pen.color);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    double travelled = 0;
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i)
    {
        const CPoint a = points[i];
        const CPoint b = points[(i + 1) % count];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double major = std::max(std::abs(dx), std::abs(dy));
        if (major == 0)
            continue;
        const double length = std::hypot(dx, dy);
        const double sx = 0.5 * dx / major;
        const double sy = 0.5 * dy / major;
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
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    for (int i = 0; i < count; ++i)
        cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    if (closed)
        cairo_close_path(cr);
    cairo_stroke(cr);
}

} // namespace

struct CDC::Impl
{
    enum class Target
    {
        None,
        Memory,
        Context,
    };

    /// The drawing of one call: a Cairo context in logical coordinates, clipped, committed
    /// (written back to the bitmap, or the window's context restored) when it ends.
    class Canvas
    {
    public:
        explicit Canvas(const Impl& impl);
        Canvas(const Canvas&) = delete;
        Canvas& operator=(const Canvas&) = delete;
        ~Canvas();
        cairo_t* get() const { return m_cr; }
        explicit operator bool() const { return m_cr != nullptr; }

    private:
        /// Draws on the kept context when it still fits, else makes and keeps a new one;
        /// false when the bitmap cannot be drawn on directly.
        bool UseKept(const Impl& impl);
        /// The clip rectangles, the mapping and smoothing of a new context.
        static void Prepare(cairo_t* cr, const Impl& impl);

        cairo_t* m_cr = nullptr;
        cairo_surface_t* m_surface = nullptr;
        bool m_external = false;
        const Impl* m_keptOf = nullptr;
        CBitmap* m_shadowOf = nullptr;
        std::vector<std::uint32_t> m_original;
    };

    /// A memory context's Cairo context on its bitmap's pixels, with what it was made for.
    struct TKeptCanvas
    {
        cairo_t* cr = nullptr;
        cairo_surface_t* surface = nullptr;
        void* bits = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
        bool clipped = false;
        std::vector<CRect> clip;
        int mapMode = MM_TEXT;
        CPoint viewportOrg;
        CPoint windowOrg;
        CSize windowExt;
        CSize viewportExt;
        /// A drawing call is using it: a call made inside that one gets a context of its own.
        bool busy = false;

        bool Fits(const State& state, const CBitmap& bitmap) const
        {
            return cr && bits == bitmap.GetBits() && width == bitmap.GetWidth() &&
                   height == bitmap.GetHeight() && stride == bitmap.GetStride() &&
                   clipped == state.clipped && (!clipped || clip == state.clip) &&
                   mapMode == state.mapMode && viewportOrg == state.viewportOrg &&
                   windowOrg == state.windowOrg && windowExt == state.windowExt &&
                   viewportExt == state.viewportExt;
        }
        void Drop()
        {
            if (cr)
                cairo_destroy(cr);
            if (surface)
                cairo_surface_destroy(surface);
            *this = TKeptCanvas();
        }
    };

    Target target = Target::None;
    cairo_t* context = nullptr;
    CRect contextBounds;
    State state = InitialState();
    std::vector<State> saved;
    cairo_font_options_t* fontOptions = nullptr;
    // Text is measured on a context of its own, also by const queries: kept once made.
    mutable cairo_surface_t* scratchSurface = nullptr;
    mutable cairo_t* scratch = nullptr;
    // Made by drawing calls, which are const towards the context's state.
    mutable TKeptCanvas kept;

    Impl()
    {
        fontOptions = cairo_font_options_create();
        cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_ON);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl()
    {
        kept.Drop();
        ReleaseContext();
        if (scratch)
            cairo_destroy(scratch);
        if (scratchSurface)
            cairo_surface_destroy(scratchSurface);
        cairo_font_options_destroy(fontOptions);
    }

    void ReleaseContext()
    {
        if (context)
            cairo_destroy(context);
        context = nullptr;
        contextBounds = CRect();
    }

    /// The paintable area in device coordinates, before clipping.
    CRect DeviceBounds() const
    {
        switch (target)
        {
        case Target::Memory:
            if (state.bitmap && state.bitmap->GetSafeHandle())
                return CRect(0, 0, state.bitmap->GetWidth(), state.bitmap->GetHeight());
            return CRect();
        case Target::Context:
            return contextBounds;
        default:
            return CRect();
        }
    }

    /// The paintable area after clipping, in device coordinates.
    std::vector<CRect> VisibleRects() const
    {
        std::vector<CRect> rects;
        if (state.clipped)
            rects = state.clip;
        else
            rects.push_back(DeviceBounds());
        IntersectRects(rects, DeviceBounds());
        return rects;
    }

    CPoint Offset() const
    {
        return CPoint(state.viewportOrg.x - state.windowOrg.x,
                      state.viewportOrg.y - state.windowOrg.y);
    }
    bool Scaled() const { return state.mapMode == MM_ANISOTROPIC; }
    double ScaleX() const
    {
        return Scaled() ? static_cast<double>(state.viewportExt.cx) / state.windowExt.cx : 1.0;
    }
    double ScaleY() const
    {
        return Scaled() ? static_cast<double>(state.viewportExt.cy) / state.windowExt.cy : 1.0;
    }
    CPoint ToDevice(CPoint p) const
    {
        if (!Scaled())
            return p + CSize(Offset().x, Offset().y);
        return CPoint(static_cast<int>(std::lround((p.x - state.windowOrg.x) * ScaleX())) +
                          state.viewportOrg.x,
                      static_cast<int>(std::lround((p.y - state.windowOrg.y) * ScaleY())) +
                          state.viewportOrg.y);
    }
    CRect ToDevice(const CRect& r) const
    {
        return CRect(ToDevice(r.TopLeft()), ToDevice(r.BottomRight()));
    }
    CPoint ToLogical(CPoint p) const
    {
        if (!Scaled())
            return p - CSize(Offset().x, Offset().y);
        return CPoint(static_cast<int>(std::lround((p.x - state.viewportOrg.x) / ScaleX())) +
                          state.windowOrg.x,
                      static_cast<int>(std::lround((p.y - state.viewportOrg.y) / ScaleY())) +
                          state.windowOrg.y);
    }

    bool IsVisible(CPoint device) const
    {
        for (const CRect& rect : VisibleRects())
            if (rect.PtInRect(device))
                return true;
        return false;
    }

    cairo_t* Scratch() const
    {
        if (!scratch)
        {
            scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
            scratch = cairo_create(scratchSurface);
        }
        return scratch;
    }

    /// Selects the current font into a context.
    void SelectFont(cairo_t* cr, double emSize) const
    {
        const LOGFONT& font = state.font;
        cairo_select_font_face(
            cr, FamilyOf(font), font.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            font.lfWeight >= FW_SEMIBOLD ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_options(cr, fontOptions);
        cairo_set_font_size(cr, emSize);
    }

    FontMetrics Metrics() const
    {
        cairo_t* cr = Scratch();
        FontMetrics metrics;
        cairo_font_extents_t extents;
        const LONG height = state.font.lfHeight;
        if (height < 0)
            metrics.emSize = -static_cast<double>(height);
        else if (height > 0)
        {
            // A cell height: find the em size whose ascent plus descent make it.
            SelectFont(cr, 100);
            cairo_font_extents(cr, &extents);
            const double cell = extents.ascent + extents.descent;
            metrics.emSize = cell > 0 ? height * 100.0 / cell : height;
        }
        SelectFont(cr, metrics.emSize);
        cairo_font_extents(cr, &extents);
        metrics.ascent = static_cast<int>(std::ceil(extents.ascent - 1e-6));
        metrics.descent = static_cast<int>(std::ceil(extents.descent - 1e-6));
        metrics.height = metrics.ascent + metrics.descent;
        metrics.externalLeading = std::max(
            0, static_cast<int>(std::lround(extents.height - extents.ascent - extents.descent)));
        metrics.lineThickness = std::max(1, static_cast<int>(std::lround(metrics.emSize / 14)));
        metrics.underlineOffset = std::clamp(static_cast<int>(std::lround(metrics.emSize / 10)), 1,
                                             std::max(1, metrics.descent - metrics.lineThickness));
        return metrics;
    }

    int TextWidth(const std::string& text, const FontMetrics& metrics) const
    {
        if (text.empty())
            return 0;
        cairo_t* cr = Scratch();
        SelectFont(cr, metrics.emSize);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        return static_cast<int>(std::lround(extents.x_advance));
    }

    /// One run of text with its baseline starting at (x, baseline) in the canvas's current
    /// coordinates: opaque cell, glyphs, font underline and strike-out, prefix underlines.
    void DrawRun(cairo_t* cr, double x, double baseline, const std::string& text, int width,
                 const FontMetrics& metrics, const std::vector<int>& underlined) const
    {
        if (state.bkMode == OPAQUE && width > 0)
        {
            SetSourceColor(cr, state.bkColor);
            cairo_rectangle(cr, x, baseline - metrics.ascent, width, metrics.height);
            cairo_fill(cr);
        }
        SetSourceColor(cr, state.textColor);
        if (!text.empty())
        {
            SelectFont(cr, metrics.emSize);
            cairo_move_to(cr, x, baseline);
            cairo_show_text(cr, text.c_str());
            cairo_new_path(cr);
        }
        const double lineY = baseline + metrics.underlineOffset;
        if (state.font.lfUnderline)
            cairo_rectangle(cr, x, lineY, width, metrics.lineThickness);
        if (state.font.lfStrikeOut)
            cairo_rectangle(cr, x, baseline - std::lround(metrics.ascent * 0.3), width,
                            metrics.lineThickness);
        for (int offset : underlined)
        {
            if (offset < 0 || offset >= static_cast<int>(text.size()))
                continue;
            int end = offset + 1;
            while (end < static_cast<int>(text.size()) &&
                   (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            const int from = TextWidth(text.substr(0, offset), metrics);
            const int to = TextWidth(text.substr(0, end), metrics);
            cairo_rectangle(cr, x + from, lineY, to - from, metrics.lineThickness);
        }
        cairo_fill(cr);
    }

    /// Paints an 8 x 8 pattern over a rectangle in logical coordinates, repeated from the
    /// device origin: PATCOPY in the background colour (set bits) and the text colour (clear
    /// bits); PATAND turns the pixels under clear bits black and leaves the rest; PATOR
    /// lightens the picture by those two colours.
    void PaintPattern(const CRect& rect, std::uintptr_t bits, DWORD rop) const;
    /// Fills (and consumes) the canvas's current path with a brush: solid, hatched or
    /// pattern; a null brush paints nothing.
    void FillPath(cairo_t* cr, const LOGBRUSH& brush) const;
    /// Paints a rectangle of logical coordinates from an image whose top left corner lies at
    /// `origin`, and frees the image.
    void PaintImage(cairo_surface_t* image, CPoint origin, const CRect& rect,
                    cairo_operator_t op = CAIRO_OPERATOR_OVER) const;
};

void CDC::Impl::Canvas::Prepare(cairo_t* cr, const Impl& impl)
{
    if (impl.state.clipped)
    {
        for (const CRect& rect : impl.state.clip)
            cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_clip(cr);
    }
    if (impl.Scaled())
    {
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

bool CDC::Impl::Canvas::UseKept(const Impl& impl)
{
    CBitmap& bitmap = *impl.state.bitmap;
    if (bitmap.GetBitCount() != 32 || !(bitmap.IsTopDown() || bitmap.GetHeight() == 1))
        return false;
    TKeptCanvas& kept = impl.kept;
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
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    return true;
}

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
            cairo_set_fill_rule(m_cr, impl.state.polyFillMode == WINDING
                                          ? CAIRO_FILL_RULE_WINDING
                                          : CAIRO_FILL_RULE_EVEN_ODD);
            return;
        }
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
                for (int y = 0; y < height; ++y)
                    bitmap->ReadRowRgb(y, reinterpret_cast<std::uint32_t*>(data + y * stride));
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
        cairo_new_path(m_cr);
        cairo_restore(m_cr);
        if (m_keptOf)
        {
            cairo_surface_flush(m_surface);
            m_keptOf->kept.busy = false;
        }
        return;
    }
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

void CDC::Impl::PaintPattern(const CRect& rect, std::uintptr_t bits, DWORD rop) const
{
    if (rect.IsRectEmpty())
        return;
    Canvas canvas(*this);
    if (!canvas)
        return;
    cairo_t* cr = canvas.get();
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
        paintWhere(false, RGB(0, 0, 0));
    }
}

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
        cairo_new_path(cr);
        return;
    }
    // A forward-diagonal hatch is the pattern whose clear bits lie on x = y.
    std::uint64_t bits = ~std::uint64_t{0};
    for (int y = 0; y < 8; ++y)
        bits &= ~(std::uint64_t{1} << (8 * y + 7 - y));
    const bool hatched = brush.lbStyle == BS_HATCHED;
    if (!hatched)
        bits = static_cast<std::uint64_t>(brush.lbHatch);
    cairo_save(cr);
    cairo_clip(cr);
    const CPoint offset = Offset();
    const auto paintWhere = [&](bool set, COLORREF color)
    { MaskWithPattern(cr, bits, set, color, offset); };
    if (!hatched || state.bkMode == OPAQUE)
        paintWhere(true, state.bkColor);
    paintWhere(false, hatched ? brush.lbColor : state.textColor);
    cairo_restore(cr);
}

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

CDC::CDC() : m_impl(std::make_unique<Impl>())
{
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC* /*dc*/)
{
    DeleteDC();
    m_impl->target = Impl::Target::Memory;
    return TRUE;
}

BOOL CDC::AttachContext(cairo_t* context, const CRect& bounds)
{
    if (!context || cairo_status(context) != CAIRO_STATUS_SUCCESS)
        return FALSE;
    DeleteDC();
    m_impl->context = cairo_reference(context);
    m_impl->contextBounds = Normalized(bounds);
    m_impl->target = Impl::Target::Context;
    return TRUE;
}

void CDC::DetachContext()
{
    if (m_impl->target == Impl::Target::Context)
        DeleteDC();
}

BOOL CDC::DeleteDC()
{
    m_impl->kept.Drop();
    m_impl->ReleaseContext();
    m_impl->target = Impl::Target::None;
    m_impl->state = InitialState();
    m_impl->saved.clear();
    return TRUE;
}

bool CDC::IsMemoryDC() const
{
    return m_impl->target == Impl::Target::Memory;
}

CPen* CDC::SelectObject(CPen* pen)
{
    LOGPEN logPen;
    if (!pen || !pen->GetLogPen(&logPen))
        return nullptr;
    State& state = m_impl->state;
    state.pen = logPen;
    return std::exchange(state.penObject, pen);
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    LOGBRUSH logBrush;
    if (!brush || !brush->GetLogBrush(&logBrush))
        return nullptr;
    State& state = m_impl->state;
    state.brush = logBrush;
    return std::exchange(state.brushObject, brush);
}

CFont* CDC::SelectObject(CFont* font)
{
    LOGFONT logFont;
    if (!font || !font->GetLogFont(&logFont))
        return nullptr;
    State& state = m_impl->state;
    state.font = logFont;
    return std::exchange(state.fontObject, font);
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (m_impl->target != Impl::Target::Memory)
        return nullptr;
    return std::exchange(m_impl->state.bitmap, bitmap);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    switch (object->GetKind())
    {
    case CGdiObject::Kind::Pen:
        return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush:
        return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font:
        return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap:
        return SelectObject(static_cast<CBitmap*>(object));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return SelectObject(CGdiObject::GetStock(index));
}

CPen* CDC::GetCurrentPen() const
{
    return m_impl->state.penObject;
}

CBrush* CDC::GetCurrentBrush() const
{
    return m_impl->state.brushObject;
}

CFont* CDC::GetCurrentFont() const
{
    return m_impl->state.fontObject;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return m_impl->state.bitmap;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return std::exchange(m_impl->state.textColor, color & 0xFFFFFF);
}

COLORREF CDC::GetTextColor() const
{
    return m_impl->state.textColor;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_impl->state.bkColor, color & 0xFFFFFF);
}

COLORREF CDC::GetBkColor() const
{
    return m_impl->state.bkColor;
}

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_impl->state.bkMode, mode);
}

int CDC::GetBkMode() const
{
    return m_impl->state.bkMode;
}

UINT CDC::SetTextAlign(UINT flags)
{
    return std::exchange(m_impl->state.textAlign, flags);
}

UINT CDC::GetTextAlign() const
{
    return m_impl->state.textAlign;
}

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_impl->state.polyFillMode, mode);
}

int CDC::GetPolyFillMode() const
{
    return m_impl->state.polyFillMode;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    return std::exchange(m_impl->state.viewportOrg, CPoint(x, y));
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint old = m_impl->state.viewportOrg;
    m_impl->state.viewportOrg = CPoint(old.x + dx, old.y + dy);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    return m_impl->state.viewportOrg;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    return std::exchange(m_impl->state.windowOrg, CPoint(x, y));
}

CPoint CDC::GetWindowOrg() const
{
    return m_impl->state.windowOrg;
}

void CDC::LPtoDP(CPoint* point) const
{
    if (point)
        *point = m_impl->ToDevice(*point);
}

void CDC::DPtoLP(CPoint* point) const
{
    if (point)
        *point = m_impl->ToLogical(*point);
}

int CDC::SetMapMode(int mode)
{
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC)
        return 0;
    return std::exchange(m_impl->state.mapMode, mode);
}

int CDC::GetMapMode() const
{
    return m_impl->state.mapMode;
}

BOOL CDC::SetWindowExt(int cx, int cy, CSize* old)
{
    if (cx == 0 || cy == 0)
        return FALSE;
    const CSize previous = std::exchange(m_impl->state.windowExt, CSize(cx, cy));
    if (old)
        *old = previous;
    return TRUE;
}

BOOL CDC::SetViewportExt(int cx, int cy, CSize* old)
{
    if (cx == 0 || cy == 0)
        return FALSE;
    const CSize previous = std::exchange(m_impl->state.viewportExt, CSize(cx, cy));
    if (old)
        *old = previous;
    return TRUE;
}

CSize CDC::GetWindowExt() const
{
    return m_impl->state.windowExt;
}

CSize CDC::GetViewportExt() const
{
    return m_impl->state.viewportExt;
}

int CDC::SaveDC()
{
    m_impl->saved.push_back(m_impl->state);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    std::vector<State>& saved = m_impl->saved;
    const int count = static_cast<int>(saved.size());
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (savedDC == 0 || level < 1 || level > count)
        return FALSE;
    m_impl->state = std::move(saved[level - 1]);
    saved.resize(level - 1);
    return TRUE;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return IntersectClipRect(CRect(left, top, right, bottom));
}

int CDC::IntersectClipRect(const CRect& rect)
{
    State& state = m_impl->state;
    const CRect device = Normalized(m_impl->ToDevice(rect));
    if (!state.clipped)
    {
        state.clipped = true;
        state.clip.assign(1, m_impl->DeviceBounds());
    }
    IntersectRects(state.clip, device);
    return RegionKind(state.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return ExcludeClipRect(CRect(left, top, right, bottom));
}

int CDC::ExcludeClipRect(const CRect& rect)
{
    State& state = m_impl->state;
    if (!state.clipped)
    {
        state.clipped = true;
        state.clip.assign(1, m_impl->DeviceBounds());
    }
    SubtractRect(state.clip, Normalized(m_impl->ToDevice(rect)));
    return RegionKind(state.clip);
}

int CDC::SelectClipRgn(std::nullptr_t)
{
    m_impl->state.clipped = false;
    m_impl->state.clip.clear();
    return RegionKind(m_impl->VisibleRects());
}

int CDC::GetClipBox(CRect* rect) const
{
    const std::vector<CRect> visible = m_impl->VisibleRects();
    CRect box;
    for (const CRect& part : visible)
        box.UnionRect(box, part);
    if (rect)
        *rect = CRect(m_impl->ToLogical(box.TopLeft()), m_impl->ToLogical(box.BottomRight()));
    return RegionKind(visible);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return m_impl->IsVisible(m_impl->ToDevice(CPoint(x, y))) ? TRUE : FALSE;
}

CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(m_impl->state.position, CPoint(x, y));
}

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
    const double rx = rect.Width() / 2.0 - 0.5;
    const double ry = rect.Height() / 2.0 - 0.5;
    if (rx <= 0 || ry <= 0)
        return TRUE;
    const double cx = rect.left + rect.Width() / 2.0;
    const double cy = rect.top + rect.Height() / 2.0;
    // Angles on the unit circle the ellipse is scaled from; the screen's y runs down, so
    // counter-clockwise on the screen is Cairo's negative direction.
    const double a0 = std::atan2((start.y + 0.5 - cy) / ry, (start.x + 0.5 - cx) / rx);
    double a1 = std::atan2((end.y + 0.5 - cy) / ry, (end.x + 0.5 - cx) / rx);
    if (a1 >= a0)
        a1 -= 2 * std::numbers::pi;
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
    if (!pen.visible || w < 0 || h < 0)
        return TRUE;
    SetSourceColor(cr, pen.color);
    cairo_set_line_width(cr, pen.width);
    if (pen.insideFrame && !pen.cosmetic)
    {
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
    if (!brush || !brush->GetLogBrush(&logBrush) || polygons < 0 ||
        (polygons > 0 && (!points || !counts)))
        return FALSE;
    const CRect r = Normalized(rect);
    Impl::Canvas canvas(*m_impl);
    if (!canvas || r.IsRectEmpty())
        return TRUE;
    cairo_t* cr = canvas.get();
    cairo_push_group(cr);
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    m_impl->FillPath(cr, logBrush);
    // The union of the polygons is cut out of what was filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const CPoint* p = points;
    for (int i = 0; i < polygons; ++i)
    {
        cairo_new_sub_path(cr);
        for (int k = 0; k < counts[i]; ++k, ++p)
            cairo_line_to(cr, p->x + 0.5, p->y + 0.5);
        cairo_close_path(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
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
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    const CPoint device = m_impl->ToDevice(CPoint(x, y));
    if (!m_impl->IsVisible(device))
        return CLR_INVALID;
    if (m_impl->target == Impl::Target::Memory)
    {
        m_impl->state.bitmap->SetPixelColor(device.x, device.y, color);
        return m_impl->state.bitmap->GetPixelColor(device.x, device.y);
    }
    FillSolidRect(x, y, 1, 1, color);
    return color & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const CPoint device = m_impl->ToDevice(CPoint(x, y));
    if (m_impl->target != Impl::Target::Memory || !m_impl->IsVisible(device))
        return CLR_INVALID;
    return m_impl->state.bitmap->GetPixelColor(device.x, device.y);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                 DWORD rop)
{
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
    if (!bitmap || !bitmap->GetBits() || width <= 0 || height <= 0)
        return TRUE;
    // A copy of the source's picture, so copying within one bitmap reads it unchanged.
    cairo_surface_t* copy =
        ImageOf(*bitmap, CAIRO_FORMAT_RGB24, [](std::uint32_t rgb) { return 0xFF000000u | rgb; });
    if (!copy)
        return FALSE;
    const CPoint from = source->m_impl->ToDevice(CPoint(xSource, ySource));
    m_impl->PaintImage(copy, CPoint(x - from.x, y - from.y), CRect(x, y, x + width, y + height),
                       op);
    return TRUE;
}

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
        if (brush.lbStyle != BS_PATTERN)
            return FALSE;
        m_impl->PaintPattern(target, brush.lbHatch, PATAND);
        return TRUE;
    case PATOR:
        if (brush.lbStyle == BS_PATTERN)
            m_impl->PaintPattern(target, brush.lbHatch, PATOR);
        else if (brush.lbStyle == BS_SOLID && !target.IsRectEmpty())
        {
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

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, UINT transparent)
{
    if (!source || source->m_impl->target != Impl::Target::Memory || width != sourceWidth ||
        height != sourceHeight || width < 0 || height < 0)
        return FALSE;
    const CBitmap* bitmap = source->m_impl->state.bitmap;
    if (!bitmap || !bitmap->GetBits() || width == 0 || height == 0)
        return TRUE;
    const std::uint32_t key =
        (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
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
        CDC::Impl::Canvas canvas(impl);
        if (canvas)
        {
            cairo_t* cr = canvas.get();
            cairo_set_source(cr, pattern);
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
                                  double xSource, double ySource, int sourceWidth,
                                  int sourceHeight, cairo_filter_t filter)
{
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, xSource, ySource);
    cairo_matrix_scale(&matrix, static_cast<double>(sourceWidth) / width,
                       static_cast<double>(sourceHeight) / height);
    cairo_matrix_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, filter);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    return pattern;
}

cairo_surface_t* OpaqueImageOf(const CBitmap& bitmap)
{
    return ImageOf(bitmap, CAIRO_FORMAT_RGB24,
                   [](std::uint32_t rgb) { return 0xFF000000u | rgb; });
}

} // namespace

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop)
{
    if (rop != SRCCOPY || !source || source->m_impl->target != Impl::Target::Memory)
        return FALSE;
    const CBitmap* bitmap = source->m_impl->state.bitmap;
    if (!bitmap || !bitmap->GetBits() || width == 0 || height == 0 || sourceWidth == 0 ||
        sourceHeight == 0)
        return TRUE;
    cairo_surface_t* image = OpaqueImageOf(*bitmap);
    if (!image)
        return FALSE;
    const CPoint from = source->m_impl->ToDevice(CPoint(xSource, ySource));
    FillWithPattern(*m_impl,
                    StretchedPattern(image, x, y, width, height, from.x, from.y, sourceWidth,
                                     sourceHeight, CAIRO_FILTER_NEAREST),
                    Normalized(CRect(x, y, x + width, y + height)));
    return TRUE;
}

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
    const long long rows = std::abs(static_cast<long long>(header.biHeight));
    std::memcpy(dibBits, bits,
                static_cast<size_t>(DibStride(header.biWidth, header.biBitCount) * rows));
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return static_cast<int>(rows);
    cairo_surface_t* image = OpaqueImageOf(dib);
    if (!image)
        return 0;
    // A bottom-up bitmap counts its source rectangle from the bottom row up.
    const int top = header.biHeight > 0
                        ? static_cast<int>(rows) - ySource - sourceHeight
                        : ySource;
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
    if (!(scale > 0) || !std::isfinite(scale) || !texture.GetBits())
        return nullptr;
    cairo_surface_t* image = OpaqueImageOf(texture);
    if (!image)
        return nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, 1.0 / scale, 1.0 / scale);
    cairo_matrix_translate(&matrix, deviceOffset.x, deviceOffset.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    return pattern;
}

} // namespace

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

BOOL CDC::FillPolygonTextured(const CPoint* points, int count, const CBitmap& texture,
                              double scale)
{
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
            for (int i = 0; i < count; ++i)
                cairo_line_to(cr, points[i].x, points[i].y);
            cairo_close_path(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
        }
    }
    cairo_pattern_destroy(pattern);
    return TRUE;
}

BOOL CDC::DrawImageStretched(double x, double y, double width, double height,
                             const CBitmap& image, int sourceWidth, int sourceHeight)
{
    if (!image.GetBits() || sourceWidth <= 0 || sourceHeight <= 0 || !(width > 0) ||
        !(height > 0))
        return FALSE;
    cairo_surface_t* surface = OpaqueImageOf(image);
    if (!surface)
        return FALSE;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_matrix_t matrix;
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
        const CRect rect = Normalized(CRect(from.x, from.y, to.x, to.y));
        const int steps = vertical ? rect.Height() : rect.Width();
        const auto channel = [steps](WORD a, WORD b, int step)
        {
            const long long a8 = a >> 8;
            const long long b8 = b >> 8;
            return steps <= 1
                       ? static_cast<unsigned>(a8)
                       : static_cast<unsigned>(
                             (a8 * (steps - 1 - step) + b8 * step + (steps - 1) / 2) / (steps - 1));
        };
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

BOOL CDC::DrawFrameControl(CRect* rect, UINT type, UINT state)
{
    if (!rect || type != DFC_BUTTON)
        return FALSE;
    const CRect box = Normalized(*rect);
    const COLORREF highlight = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const bool pushed = (state & DFCS_PUSHED) != 0;
    const bool inactive = (state & DFCS_INACTIVE) != 0;
    const bool flat = (state & DFCS_FLAT) != 0;
    const UINT kind = state & 0xFF;
    if (kind == DFCS_BUTTONPUSH)
    {
        if (flat)
        {
            // A one-pixel frame; the shadow line inside sits on the side away from the light
            // when up and on the lit side when pushed.
            Draw3dRect(box, pushed ? dark : highlight, dark);
            CRect inner = box;
            inner.DeflateRect(1, 1);
            if (pushed)
            {
                FillSolidRect(inner.left, inner.top, inner.Width(), 1, shadow);
                FillSolidRect(inner.left, inner.top, 1, inner.Height(), shadow);
                FillSolidRect(CRect(inner.left + 1, inner.top + 1, inner.right, inner.bottom),
                              face);
            }
            else
            {
                FillSolidRect(inner.left, inner.bottom - 1, inner.Width(), 1, shadow);
                FillSolidRect(inner.right - 1, inner.top, 1, inner.Height(), shadow);
                FillSolidRect(CRect(inner.left, inner.top, inner.right - 1, inner.bottom - 1),
                              face);
            }
        }
        else
        {
            CRect inner = box;
            Draw3dRect(inner, pushed ? dark : highlight, pushed ? highlight : dark);
            inner.DeflateRect(1, 1);
            Draw3dRect(inner, pushed ? shadow : light, pushed ? light : shadow);
            inner.DeflateRect(1, 1);
            FillSolidRect(inner, face);
        }
        if (state & DFCS_ADJUSTRECT)
            rect->DeflateRect(2, 2);
        return TRUE;
    }
    if (kind != DFCS_BUTTONCHECK && kind != DFCS_BUTTONRADIO)
        return FALSE;
    const COLORREF well = inactive || pushed ? face : GetSysColor(COLOR_WINDOW);
    const COLORREF mark = inactive ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    const bool checked = (state & DFCS_CHECKED) != 0;
    SaveDC();
    if (kind == DFCS_BUTTONCHECK)
    {
        CRect inner = box;
        if (flat)
            Draw3dRect(inner, shadow, shadow);
        else
        {
            Draw3dRect(inner, shadow, highlight);
            inner.DeflateRect(1, 1);
            Draw3dRect(inner, dark, light);
        }
        inner.DeflateRect(1, 1);
        FillSolidRect(inner, well);
        if (checked && inner.Width() >= 5 && inner.Height() >= 5)
        {
            // A tick three pixels thick: down from the left third, then up to the right.
            const int size = std::min(inner.Width(), inner.Height());
            const int x0 = inner.left + size / 5;
            const int bottom = inner.top + size * 3 / 4;
            const int mid = x0 + size / 4;
            const int x1 = inner.right - size / 5;
            CPen pen(PS_SOLID, 1, mark);
            SelectObject(&pen);
            for (int t = 0; t < 3; ++t)
            {
                MoveTo(x0, bottom - (mid - x0) + t - 1);
                LineTo(mid, bottom + t - 1);
                LineTo(x1, bottom - (x1 - mid) + t - 1);
            }
        }
    }
    else
    {
        CPen outline(PS_SOLID, 1, flat ? shadow : dark);
        CBrush inside(well);
        SelectObject(&outline);
        SelectObject(&inside);
        Ellipse(box);
        if (checked)
        {
            CRect dot = box;
            dot.DeflateRect(box.Width() / 3, box.Height() / 3);
            CPen none;
            none.CreateStockObject(NULL_PEN);
            CBrush ink(mark);
            SelectObject(&none);
            SelectObject(&ink);
            Ellipse(CRect(dot.left, dot.top, dot.right + 1, dot.bottom + 1));
        }
    }
    RestoreDC(-1);
    if (state & DFCS_ADJUSTRECT)
        rect->DeflateRect(2, 2);
    return TRUE;
}

void CDC::DrawFocusRect(const CRect* rect)
{
    if (!rect)
        return;
    const CRect box = Normalized(*rect);
    if (box.IsRectEmpty())
        return;
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return;
    cairo_t* cr = canvas.get();
    SetSourceColor(cr, GetSysColor(COLOR_WINDOWTEXT));
    // A checkerboard seen through the border, starting with the top left corner.
    const auto dot = [&](int x, int y)
    {
        if ((x - box.left + y - box.top) % 2 == 0)
            cairo_rectangle(cr, x, y, 1, 1);
    };
    for (int x = box.left; x < box.right; ++x)
    {
        dot(x, box.top);
        if (box.bottom - 1 > box.top)
            dot(x, box.bottom - 1);
    }
    for (int y = box.top + 1; y < box.bottom - 1; ++y)
    {
        dot(box.left, y);
        if (box.right - 1 > box.left)
            dot(box.right - 1, y);
    }
    cairo_fill(cr);
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    return TextOut(x, y, text.GetString(), text.GetLength());
}

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    const std::string run = Text(text, count);
    const FontMetrics metrics = m_impl->Metrics();
    const int width = m_impl->TextWidth(run, metrics);
    Impl::Canvas canvas(*m_impl);
    if (!canvas)
        return TRUE;
    cairo_t* cr = canvas.get();
    const State& state = m_impl->state;
    cairo_translate(cr, x, y);
    if (state.font.lfEscapement % 3600 != 0)
        cairo_rotate(cr, -state.font.lfEscapement * std::numbers::pi / 1800.0);
    const UINT horizontal = state.textAlign & TA_CENTER;
    const UINT vertical = state.textAlign & TA_BASELINE;
    const int dx = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    const int baseline = vertical == TA_BASELINE ? 0
                         : vertical == TA_BOTTOM ? -metrics.descent
                                                 : metrics.ascent;
    m_impl->DrawRun(cr, dx, baseline, run, width, metrics, {});
    return TRUE;
}

int CDC::DrawText(const CString& text, CRect* rect, UINT format)
{
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(const char* text, int count, CRect* rect, UINT format)
{
    if (!rect)
        return 0;
    TextLayout::PrefixText prefixed;
    if (format & DT_NOPREFIX)
        prefixed.text = Text(text, count);
    else
        prefixed = TextLayout::StripPrefixes(Text(text, count));
    const FontMetrics metrics = m_impl->Metrics();
    const TextLayout::MeasureFn measure = [&](std::string_view piece)
    { return m_impl->TextWidth(std::string(piece), metrics); };
    const int boxWidth = rect->Width();
    struct LaidOut
    {
        std::string text;
        int width = 0;
        std::vector<int> underlined;
    };
    std::vector<LaidOut> lines;
    int widest = 0;
    for (TextLayout::Line& line : TextLayout::BreakLines(prefixed.text, format, boxWidth, measure))
    {
        LaidOut laid;
        int kept = static_cast<int>(line.text.size());
        if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
            kept = TextLayout::Ellipsize(line.text, boxWidth, (format & DT_WORD_ELLIPSIS) != 0,
                                         measure);
        for (int offset : prefixed.underlined)
            if (offset >= line.start && offset < line.start + kept)
                laid.underlined.push_back(offset - line.start);
        laid.text = std::move(line.text);
        laid.width = measure(laid.text);
        widest = std::max(widest, laid.width);
        lines.push_back(std::move(laid));
    }
    const int lineHeight = metrics.height;
    const int total = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT)
    {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE)
    {
        if (format & DT_VCENTER)
            top = rect->top + (rect->Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    Impl::Canvas canvas(*m_impl);
    if (canvas)
    {
        cairo_t* cr = canvas.get();
        if (!(format & DT_NOCLIP))
        {
            const CRect box = Normalized(*rect);
            cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
            cairo_clip(cr);
        }
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const LaidOut& line = lines[i];
            int left = rect->left;
            if (format & DT_CENTER)
                left = rect->left + (boxWidth - line.width) / 2;
            else if (format & DT_RIGHT)
                left = rect->right - line.width;
            const int baseline = top + static_cast<int>(i) * lineHeight + metrics.ascent;
            m_impl->DrawRun(cr, left, baseline, line.text, line.width, metrics, line.underlined);
        }
    }
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rect->top + total;
    return total;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text.GetString(), text.GetLength());
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    const FontMetrics metrics = m_impl->Metrics();
    return CSize(m_impl->TextWidth(Text(text, count), metrics), metrics.height);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics)
        return FALSE;
    const FontMetrics font = m_impl->Metrics();
    const State& state = m_impl->state;
    metrics->tmHeight = font.height;
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    metrics->tmInternalLeading =
        std::max(0, font.height - static_cast<int>(std::lround(font.emSize)));
    metrics->tmExternalLeading = font.externalLeading;
    metrics->tmAveCharWidth = m_impl->TextWidth("x", font);
    cairo_t* cr = m_impl->Scratch();
    m_impl->SelectFont(cr, font.emSize);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    metrics->tmMaxCharWidth = static_cast<LONG>(std::ceil(extents.max_x_advance - 1e-6));
    metrics->tmWeight = state.font.lfWeight ? state.font.lfWeight : FW_NORMAL;
    metrics->tmItalic = state.font.lfItalic;
    metrics->tmUnderlined = state.font.lfUnderline;
    metrics->tmStruckOut = state.font.lfStrikeOut;
    return TRUE;
}

BOOL CDC::DrawState(CPoint point, CSize size, const CString& text, UINT flags, BOOL prefixText,
                    int textLength, CBrush* /*brush*/)
{
    const bool prefix = prefixText || (flags & 0xF) == DST_PREFIXTEXT;
    const int length = textLength > 0 ? std::min(textLength, text.GetLength()) : text.GetLength();
    const std::string shown(text.GetString(), static_cast<size_t>(length));
    if (size.cx == 0 && size.cy == 0)
    {
        const std::string measured = prefix ? TextLayout::StripPrefixes(shown).text : shown;
        size = GetTextExtent(measured.c_str(), static_cast<int>(measured.size()));
    }
    const CRect box(point, size);
    const UINT format = DT_LEFT | DT_TOP | DT_NOCLIP | (prefix ? 0 : DT_NOPREFIX);
    SaveDC();
    SetBkMode(TRANSPARENT);
    IntersectClipRect(box);
    if (flags & DSS_DISABLED)
    {
        CRect raised = box;
        raised.OffsetRect(1, 1);
        SetTextColor(GetSysColor(COLOR_3DHILIGHT));
        DrawText(shown.c_str(), length, &raised, format);
        SetTextColor(GetSysColor(COLOR_3DSHADOW));
    }
    CRect place = box;
    DrawText(shown.c_str(), length, &place, format);
    RestoreDC(-1);
    return TRUE;
}

BOOL CDC::DrawState(CPoint point, CSize size, CBitmap* bitmap, UINT flags, CBrush* /*brush*/)
{
    if ((flags & 0xF) != DST_BITMAP || !bitmap || !bitmap->GetBits())
        return FALSE;
    if (size.cx == 0 && size.cy == 0)
        size = CSize(bitmap->GetWidth(), bitmap->GetHeight());
    const CRect box(point, size);
    if (!(flags & DSS_DISABLED))
    {
        cairo_surface_t* image = ImageOf(*bitmap, CAIRO_FORMAT_RGB24,
                                         [](std::uint32_t rgb) { return 0xFF000000u | rgb; });
        if (!image)
            return FALSE;
        m_impl->PaintImage(image, point, box);
        return TRUE;
    }
    // The two-colour picture: white is left out, anything else is ink.
    cairo_surface_t* ink =
        ImageOf(*bitmap, CAIRO_FORMAT_ARGB32,
                [](std::uint32_t rgb) { return rgb == 0xFFFFFF ? 0u : 0xFF000000u; });
    if (!ink)
        return FALSE;
    {
        Impl::Canvas canvas(*m_impl);
        if (canvas)
        {
            cairo_t* cr = canvas.get();
            cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
            cairo_clip(cr);
            SetSourceColor(cr, GetSysColor(COLOR_3DHILIGHT));
            cairo_mask_surface(cr, ink, point.x + 1, point.y + 1);
            SetSourceColor(cr, GetSysColor(COLOR_3DSHADOW));
            cairo_mask_surface(cr, ink, point.x, point.y);
        }
    }
    cairo_surface_destroy(ink);
    return TRUE;
}
