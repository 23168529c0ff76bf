// CSelectionFrame: derived rectangles, painting and hit testing of the selection frame.
#include "ui/CSelectionFrame.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CGdiObject.h"
#include "platform/paint/CPen.h"

#include <algorithm>

// Derives the outline, band, outer limit and eight handle rectangles from one rectangle and a
// style, paints them and tests points against them. SetRect and SetStyle run Recalc; Draw and
// HitTest only read its stored results, so what is painted and what answers the mouse share the
// same geometry. GetCursor then turns a hit code into a cursor. The stock brushes and pen set here
// are borrowed pointers, and nothing in the class deletes them.
CSelectionFrame::CSelectionFrame()
    : m_bandBrush(static_cast<CBrush*>(CGdiObject::GetStock(WHITE_BRUSH))),
      m_handleBrush(static_cast<CBrush*>(CGdiObject::GetStock(BLACK_BRUSH))),
      m_outlinePen(static_cast<CPen*>(CGdiObject::GetStock(BLACK_PEN)))
{
    Recalc();
}

void CSelectionFrame::SetRect(const CRect& rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    Recalc();
}

void CSelectionFrame::SetStyle(int style, int bandWidth, int handleSize)
{
    m_style = style;
    m_bandWidth = bandWidth;
    m_handleSize = handleSize;
    Recalc();
}

void CSelectionFrame::SetBrushes(CBrush* band, CBrush* handle, CPen* outline)
{
    m_bandBrush = band;
    m_handleBrush = handle;
    m_outlinePen = outline;
}

void CSelectionFrame::EnableBorderHit(BOOL enable)
{
    // Recalc is not needed: this bit steers HitTest only and moves no rectangle.
    m_style = enable ? (m_style | kHitBandOn) : (m_style & ~kHitBandOn);
}

void CSelectionFrame::EnableInsideHit(BOOL enable)
{
    m_style = enable ? (m_style | kHitInsideOn) : (m_style & ~kHitInsideOn);
}

void CSelectionFrame::Recalc()
{
    const int a = m_bandWidth;
    const int s = m_handleSize;
    const bool outline = (m_style & kDrawOutline) != 0;
    CRect base;
    if (!(m_style & kInside))
    {
        m_outline = m_rect;
        if (outline)
            m_outline.InflateRect(1, 1);
        m_outer = m_outline;
        // The larger of the two sizes makes the limit enclose both band and handles. With the
        // defaults, 0 to 100 becomes -6 to 106 here and -5 to 105 for the band.
        m_outer.InflateRect(std::max(a, s), std::max(a, s));
        m_band = m_outline;
        m_band.InflateRect(a, a);
        base = m_outline;
    }
    else
    {
        m_outline = m_rect;
        m_outer = m_rect;
        m_band = m_rect;
        if (outline)
            m_band.DeflateRect(1, 1);
        base = m_band;
        // The handles are laid out around base, so shrinking it by their size puts their outer
        // edges on the edge of m_band.
        base.DeflateRect(s, s);
    }
    const int l = base.left;
    const int t = base.top;
    const int r = base.right;
    const int b = base.bottom;
    // Top-left corners of the handles, in the order of the hit codes. For a base of 0, 0, 100, 100
    // and s = 6, handle 0 starts at (-6, -6) and handle 4 at (47, -6).
    const CPoint corners[kHandleCount] = {
        {l - s, t - s},
        {r, t - s},
        {r, b},
        {l - s, b},
        {(l + r - s) / 2, t - s},
        {r, (t - s + b) / 2},
        {(l + r - s) / 2, b},
        {l - s, (t - s + b) / 2},
    };
    for (int i = 0; i < kHandleCount; ++i)
        m_handles[static_cast<size_t>(i)] = CRect(corners[i], CSize(s, s));
}

void CSelectionFrame::Draw(CDC* dc, BOOL withHandles) const
{
    if (!m_visible || !dc)
        return;
    CBrush* oldBrush = dc->GetCurrentBrush();
    CPen* oldPen = dc->GetCurrentPen();
    if ((m_style & kDrawBand) && m_bandBrush)
    {
        dc->SelectObject(m_bandBrush);
        const CRect& r = m_band;
        const int a = m_bandWidth;
        // Once opposite strips would meet, a single fill covers everything; the side strips below
        // would otherwise get a zero or negative length.
        if (2 * a >= r.Width() || 2 * a >= r.Height())
            dc->PatBlt(r.left, r.top, r.Width(), r.Height(), PATCOPY);
        else
        {
            dc->PatBlt(r.left, r.top, r.Width(), a, PATCOPY);
            dc->PatBlt(r.left, r.bottom - a, r.Width(), a, PATCOPY);
            dc->PatBlt(r.left, r.top + a, a, r.Height() - 2 * a, PATCOPY);
            dc->PatBlt(r.right - a, r.top + a, a, r.Height() - 2 * a, PATCOPY);
        }
    }
    if ((m_style & kDrawOutline) && m_outlinePen)
    {
        dc->SelectObject(m_outlinePen);
        // Rectangle fills its interior with the current brush; the null brush leaves the picture
        // inside the outline visible.
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(m_outline);
    }
    if (withHandles && m_handleBrush)
    {
        dc->SelectObject(m_handleBrush);
        for (int i = 0; i < kHandleCount; ++i)
        {
            if (m_handleMask & (1 << i))
            {
                const CRect& h = m_handles[static_cast<size_t>(i)];
                dc->PatBlt(h.left, h.top, h.Width(), h.Height(), PATCOPY);
            }
        }
    }
    if (oldBrush)
        dc->SelectObject(oldBrush);
    if (oldPen)
        dc->SelectObject(oldPen);
}

int CSelectionFrame::HitTest(int x, int y) const
{
    if (!m_visible)
        return kHitNothing;
    const CPoint point(x, y);
    // Handles go first because they overlap the band. A masked-out handle lets the point fall
    // through to the tests below, and where handles overlap the lowest index wins.
    for (int i = 0; i < kHandleCount; ++i)
    {
        if ((m_handleMask & (1 << i)) && m_handles[static_cast<size_t>(i)].PtInRect(point))
            return i;
    }
    // With kInside the whole outline rectangle answers as the band, and kHitInside is not
    // returned.
    if (m_style & kInside)
        return (m_style & kHitBandOn) && m_outline.PtInRect(point) ? kHitBand : kHitNothing;
    // m_band also covers the object's own rectangle, so that is tested first. A point on the
    // object does not count as the band even when inside hits are off.
    if (m_rect.PtInRect(point))
        return (m_style & kHitInsideOn) ? kHitInside : kHitNothing;
    if (m_band.PtInRect(point) && (m_style & kHitBandOn))
        return kHitBand;
    return kHitNothing;
}

HCURSOR CSelectionFrame::GetCursor(int hitCode) const
{
    // Indexed by hit code: opposite handles share a cursor, and band and inside both show the move
    // cursor.
    static constexpr int kCursors[] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW,
                                       IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,
                                       IDC_SIZEALL,  IDC_SIZEALL};
    if (hitCode < 0 || hitCode > kHitInside)
        return nullptr;
    return LoadCursor(nullptr, kCursors[hitCode]);
}
