// CDC over Cairo. Every drawing call saves a Cairo context, draws and restores it, so the
// context's own state survives nothing but our State record. A window's context is lent; a
// memory context's is made on a bitmap of 32 bits top row first with the clip rectangles and
// the origin applied, and kept for the next calls while those stay as they were (a paint of
// many shapes makes it once). Other bitmaps are drawn through a 32-bit copy that is loaded
// before and written back after each call, on a context of the call's own.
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

// Keeps the drawing target, tools, settings, coordinate mapping and clip area that painting works
// with. The target is chosen by CreateCompatibleDC or AttachContext, both of which first reset
// everything through DeleteDC. Tools and settings live in one State record, which SaveDC copies
// onto a stack and RestoreDC brings back; the target is not part of it. Clipping is held as a list
// of device rectangles, so the clipping calls map their logical input before cutting and
// GetClipBox maps its answer back.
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
        // The rest of a becomes up to four pieces: full-width bands above and below, then left and
        // right parts limited to the overlap's rows, so no two pieces share a pixel. Cutting
        // (3,3,6,6) from (0,0,10,10) leaves (0,0,10,3), (0,6,10,10), (0,3,3,6) and (6,3,10,6).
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

// Judges by the number of rectangles alone, so an area held in two pieces counts as complex even
// if they form one rectangle.
int RegionKind(const std::vector<CRect>& rects)
{
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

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
    // A null context or one in an error state is refused before DeleteDC, so the present target
    // stays in use.
    if (!context || cairo_status(context) != CAIRO_STATUS_SUCCESS)
        return FALSE;
    DeleteDC();
    // Our own reference keeps the context alive even if the lender drops its reference first.
    m_impl->context = cairo_reference(context);
    m_impl->contextBounds = Normalized(bounds);
    m_impl->target = Impl::Target::Context;
    return TRUE;
}

void CDC::DetachContext()
{
    // A memory context is left alone, with its bitmap and settings.
    if (m_impl->target == Impl::Target::Context)
        DeleteDC();
}

// Also empties the save stack, so levels answered by earlier SaveDC calls no longer exist.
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
    // A pen that was not created is refused and the present one stays selected. The description is
    // copied, so later changes to the pen show only after it is selected again.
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
    // Unlike the other tools, the bitmap is kept as a pointer only, and null is accepted to
    // deselect it.
    if (m_impl->target != Impl::Target::Memory)
        return nullptr;
    return std::exchange(m_impl->state.bitmap, bitmap);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    // The kind decides the cast, so it must match the object's real class.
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
    // The top byte is dropped, so a later GetTextColor may differ from the value passed in.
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
    // 0 is neither mode, so callers can tell a refusal from a previous value.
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

// The shift is in device units and is added to the present origin whatever the mapping mode.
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
    // Neither extent may be 0: the window extent divides when mapping to the device, the viewport
    // extent when mapping back. On refusal `old` is not written.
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
    // The copy includes the clip list and the selected bitmap's pointer, so both return with
    // RestoreDC.
    m_impl->saved.push_back(m_impl->state);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    std::vector<State>& saved = m_impl->saved;
    const int count = static_cast<int>(saved.size());
    // With three saves, -1 gives level 3 and -3 level 1; -4 gives 0 and is refused.
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (savedDC == 0 || level < 1 || level > count)
        return FALSE;
    // Taken out before the resize, which drops this save and all later ones. Restoring level 2 of
    // 3 leaves one save.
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
    // Mapped with the origins and extents of this moment, so changing them later does not move the
    // clip area. Normalizing puts the corners in order, as extents of opposite sign can swap them.
    const CRect device = Normalized(m_impl->ToDevice(rect));
    // The flag separates an unclipped context from one clipped to nothing, since the list is empty
    // in both. The first clipping call starts from the whole device area.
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
    // Subtraction needs something to cut from, so an unclipped context first gets the device
    // bounds as its one rectangle.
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
    // Describes what can be painted now, so the answer is NULLREGION when no area is visible even
    // without clipping.
    return RegionKind(m_impl->VisibleRects());
}

int CDC::GetClipBox(CRect* rect) const
{
    const std::vector<CRect> visible = m_impl->VisibleRects();
    // Starts empty, and UnionRect ignores empty rectangles, so the origin is not pulled into the
    // box.
    CRect box;
    for (const CRect& part : visible)
        box.UnionRect(box, part);
    // The box is joined in device coordinates and mapped back afterwards. With nothing visible,
    // both corners are the logical position of device point (0, 0).
    if (rect)
        *rect = CRect(m_impl->ToLogical(box.TopLeft()), m_impl->ToLogical(box.BottomRight()));
    return RegionKind(visible);
}

BOOL CDC::PtVisible(int x, int y) const
{
    // The point is given in logical coordinates, while visibility is decided in device ones.
    return m_impl->IsVisible(m_impl->ToDevice(CPoint(x, y))) ? TRUE : FALSE;
}
