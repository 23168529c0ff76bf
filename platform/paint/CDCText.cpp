// CDC's controls and text: frame controls, focus rectangles, text and its measures, and the
// state drawing of text and bitmaps.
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

// Draws buttons, focus rectangles, text and state pictures with the context's own primitives and
// cairo. Text takes one path: the current font's metrics are fetched, each run is measured with
// them, and Impl::DrawRun paints it at a computed baseline. DrawFrameControl's check and radio
// marks and the text form of DrawState change tools or colours between SaveDC and RestoreDC, so
// the caller's selection survives. When no Canvas can be had, the text calls skip painting but
// still return their results.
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
    // The low byte names the control and the higher bits are flags, so a push button with
    // DFCS_PUSHED set still equals DFCS_BUTTONPUSH.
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
            // Two nested one-pixel edges make the relief, and pushing swaps the colours of each
            // pair. The face fills what is left: 16 by 6 in a 20 by 10 box.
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
    // The condition groups as (inactive || pushed), so either state gives a face-coloured well,
    // while the mark's colour depends on inactive alone.
    const COLORREF well = inactive || pushed ? face : GetSysColor(COLOR_WINDOW);
    const COLORREF mark = inactive ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    const bool checked = (state & DFCS_CHECKED) != 0;
    // The pens and brushes below are locals that die before RestoreDC; that works because
    // selecting one copies its description into the context.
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
            // Both legs slope at 45 degrees, so heights follow from horizontal distances. A 13 by
            // 13 box that is not flat has a 9 by 9 well, where x0 is 1, mid 3, x1 8 and bottom 6:
            // the first stroke runs (1,3), (3,5), (8,0), and the other two lie one and two pixels
            // lower.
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
            // A third comes off each side, so a 13 by 13 circle gets a 5 by 5 dot, passed to
            // Ellipse one pixel larger to the right and below.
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
        // Counting from the box's corner keeps the pattern the same wherever the box lies. A 5 by
        // 3 box gets dots at columns 0, 2 and 4 of its top and bottom rows and none on the sides
        // between.
        if ((x - box.left + y - box.top) % 2 == 0)
            cairo_rectangle(cr, x, y, 1, 1);
    };
    for (int x = box.left; x < box.right; ++x)
    {
        dot(x, box.top);
        // In a box one pixel high the bottom row is the top row, which is already in the path.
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
    // Moving the origin to the reference point first makes the turn pivot there; the offsets below
    // then run along and across the turned line.
    cairo_translate(cr, x, y);
    // With y pointing down, cairo's positive angles turn clockwise, hence the minus sign: 900
    // gives -pi/2 and the text runs upwards.
    if (state.font.lfEscapement % 3600 != 0)
        cairo_rotate(cr, -state.font.lfEscapement * std::numbers::pi / 1800.0);
    // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so each mask picks
    // out a whole field that must be compared for equality, not tested bit by bit.
    const UINT horizontal = state.textAlign & TA_CENTER;
    const UINT vertical = state.textAlign & TA_BASELINE;
    const int dx = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    // With ascent 12 and descent 3 the baseline lies 12 below the point for top alignment and 3
    // above it for TA_BOTTOM.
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

// Lays out every line before painting, so DT_CALCRECT and drawing share the same breaks and
// widths.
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
        // Underline offsets count from the start of the whole stripped text and become relative to
        // the line here. With a line starting at 10 and 4 characters kept, offset 12 becomes 2,
        // while 15 falls in the cut part and is dropped.
        for (int offset : prefixed.underlined)
            if (offset >= line.start && offset < line.start + kept)
                laid.underlined.push_back(offset - line.start);
        laid.text = std::move(line.text);
        // Measured after any shortening, so that centring and right alignment use the text as
        // drawn.
        laid.width = measure(laid.text);
        widest = std::max(widest, laid.width);
        lines.push_back(std::move(laid));
    }
    const int lineHeight = metrics.height;
    const int total = lineHeight * static_cast<int>(lines.size());
    // Only the right and bottom edges move, and the result leaves out any vertical alignment.
    if (format & DT_CALCRECT)
    {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int top = rect->top;
    // Vertical placement needs DT_SINGLELINE. For a rectangle from 10 to 40 and a line height of
    // 16, DT_VCENTER gives top 17, and the return value is 7 + 16 = 23.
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
            // DT_CENTER wins if both flags are set. A line wider than the box gets a negative
            // offset and sticks out on both sides, subject to the clip.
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

// The text is neither broken into lines nor stripped of prefixes here, so a caller showing
// prefixed text strips it first, as DrawState does.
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
    // Height 15 with an em size of 12 gives 3; a cell smaller than the em gives 0.
    metrics->tmInternalLeading =
        std::max(0, font.height - static_cast<int>(std::lround(font.emSize)));
    metrics->tmExternalLeading = font.externalLeading;
    metrics->tmAveCharWidth = m_impl->TextWidth("x", font);
    cairo_t* cr = m_impl->Scratch();
    // cairo_font_extents reports the font set on the context, so the font has to be selected
    // first.
    m_impl->SelectFont(cr, font.emSize);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    // The small subtraction keeps rounding noise from adding a pixel: 14.0000001 gives 14, while
    // 14.2 still gives 15.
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
    // Zero or less means the whole text, and too large a length is cut down: 20 for a 5-character
    // text gives 5.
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
    // With an opaque background the second copy of disabled text would wipe out the first.
    SetBkMode(TRANSPARENT);
    // This clip confines both copies to the box, so DrawText is told not to clip again.
    IntersectClipRect(box);
    if (flags & DSS_DISABLED)
    {
        // The highlight goes first, one pixel right and down, and the shadow copy is drawn over
        // it; in the other order the highlight would cover the shadow.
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
            // The mask uses only the alpha of ink: opaque pixels take the source colour and white
            // ones leave the background as it was. The clip cuts off whatever the one-pixel shift
            // pushes out of the box.
            cairo_mask_surface(cr, ink, point.x + 1, point.y + 1);
            SetSourceColor(cr, GetSysColor(COLOR_3DSHADOW));
            cairo_mask_surface(cr, ink, point.x, point.y);
        }
    }
    // Reached with or without a canvas, so the surface is released on both paths.
    cairo_surface_destroy(ink);
    return TRUE;
}
