// CDC's drawing core over Cairo, shared by the CDC*.cpp files: the state a context holds
// between calls, the canvas of one call, the fonts and runs of text.
#pragma once

#include "platform/paint/CDC.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace cdc
{

/// Cairo's image surfaces end here.
inline constexpr int kMaxSurfaceSide = 32767;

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

State InitialState();
void IntersectRects(std::vector<CRect>& rects, const CRect& with);
CRect Normalized(CRect rect);
void SetSourceColor(cairo_t* cr, COLORREF color);
/// Face names of the other platform's standard dialog fonts mean the desktop's sans face.
const char* FamilyOf(const LOGFONT& font);
std::string Text(const char* text, int count);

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

} // namespace cdc

struct CDC::Impl
{
    using State = cdc::State;
    using FontMetrics = cdc::FontMetrics;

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
    State state = cdc::InitialState();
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
        cdc::IntersectRects(rects, DeviceBounds());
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
        cairo_select_font_face(cr, cdc::FamilyOf(font),
                               font.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.lfWeight >= FW_SEMIBOLD ? CAIRO_FONT_WEIGHT_BOLD
                                                            : CAIRO_FONT_WEIGHT_NORMAL);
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
            cdc::SetSourceColor(cr, state.bkColor);
            cairo_rectangle(cr, x, baseline - metrics.ascent, width, metrics.height);
            cairo_fill(cr);
        }
        cdc::SetSourceColor(cr, state.textColor);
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
