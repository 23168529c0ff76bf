// CSelectionFrame: the frame a 2-D view draws around the selected object, with a band and eight
// resize handles, and the hit test that tells the view which part of it lies under the mouse
// and which cursor to show there. A plain object without a window: the view owns it, gives it
// the object's rectangle in client coordinates and paints it into its own device context.
#pragma once

#include "platform/paint/GdiTypes.h"
#include "platform/window/CWnd.h"

#include <array>

class CBrush;
class CDC;
class CPen;

class CSelectionFrame
{
public:
    // Style flags.
    static constexpr int kDrawBand = 0x01;
    static constexpr int kDrawOutline = 0x02;
    /// Handles and band inside the frame rectangle (otherwise around it).
    static constexpr int kInside = 0x04;
    /// The inside answers hit tests (kHitInside).
    static constexpr int kHitInsideOn = 0x08;
    /// The band answers hit tests (kHitBand).
    static constexpr int kHitBandOn = 0x10;

    // Hit codes: 0 to 7 the handles (top-left, top-right, bottom-right, bottom-left,
    // top-middle, right-middle, bottom-middle, left-middle), then the band and the inside.
    static constexpr int kHitNothing = -1;
    static constexpr int kHitBand = 8;
    static constexpr int kHitInside = 9;
    static constexpr int kHandleCount = 8;

    CSelectionFrame();
    virtual ~CSelectionFrame() = default;

    /// Stores the rectangle; the derived rectangles follow only when it changed.
    void SetRect(const CRect& rect);
    const CRect& GetRect() const { return m_rect; }
    void SetStyle(int style, int bandWidth, int handleSize);
    int GetStyle() const { return m_style; }
    /// The tools are borrowed: they must live while the frame draws with them.
    void SetBrushes(CBrush* band, CBrush* handle, CPen* outline);
    /// Bit i enables handle i.
    void SetHandleMask(int mask) { m_handleMask = mask & 0xFF; }
    int GetHandleMask() const { return m_handleMask; }
    void SetVisible(BOOL visible) { m_visible = visible ? 1 : 0; }
    BOOL IsVisible() const { return m_visible != 0; }
    void EnableBorderHit(BOOL enable);
    void EnableInsideHit(BOOL enable);

    /// Paints the band, the outline and (with `withHandles`) the enabled handles, as the style
    /// asks; the context's brush and pen are given back.
    void Draw(CDC* dc, BOOL withHandles) const;
    /// The hit code of a client point (rectangles hold their left and top edges only).
    [[nodiscard]] int HitTest(int x, int y) const;
    /// The standard cursor of a hit code; null for a code that has none.
    virtual HCURSOR GetCursor(int hitCode) const;

    const CRect& GetOutlineRect() const { return m_outline; }
    const CRect& GetBandRect() const { return m_band; }
    const CRect& GetOuterLimit() const { return m_outer; }
    const CRect& GetHandleRect(int index) const { return m_handles.at(index); }

protected:
    /// Derives the outline, band, outer limit and handle rectangles from the settings.
    void Recalc();

private:
    CRect m_rect{0, 0, 100, 100};
    int m_handleMask = 0xFF;
    int m_visible = 1;
    int m_style = kDrawBand | kHitBandOn;
    int m_bandWidth = 5;
    int m_handleSize = 6;
    CBrush* m_bandBrush = nullptr;
    CBrush* m_handleBrush = nullptr;
    CPen* m_outlinePen = nullptr;
    CRect m_outline;
    CRect m_band;
    CRect m_outer;
    std::array<CRect, kHandleCount> m_handles{};
};
