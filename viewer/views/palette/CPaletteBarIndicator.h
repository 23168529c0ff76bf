// CPaletteBarIndicator: the colour legend of the palette window: a vertical bar of the current
// palette (its first colour at the bottom, its last at the top), a value scale on its left and
// a marker that points at one value of the scale.
#pragma once

#include "foundation/TDIBMem.h"

#include "platform/window/CWnd.h"

class CDC;
class CFont;
struct TPaletteEntry;

class CPaletteBarIndicator : public CWnd
{
public:
    /// Width of the bar with its frame, at the client's right edge.
    static constexpr int kBarWidth = 20;
    /// Size of the marker picture (a triangle pointing right at the marked row).
    static constexpr int kMarkerWidth = 8;
    static constexpr int kMarkerHeight = 9;

    CPaletteBarIndicator() = default;
    ~CPaletteBarIndicator() override;

    BOOL Create(CWnd* parent, const CRect& rect, UINT id);

    /// The bar and the scale run from `low` (bottom) to `high` (top); equal values show the
    /// one value over the whole height.
    void SetRange(double low, double high);
    /// Points the marker at the value, clamped into the range.
    void SetMarkerValue(double value);
    /// The 256 palette colours of the bar (not owned; null: only the frame is drawn).
    void SetPaletteColors(const TPaletteEntry* colors);
    /// Copies the palette colours into the bar's picture again and repaints.
    void RefreshPalette();
    /// Font of the scale labels (not owned; null: ticks without labels).
    void SetLabelFont(CFont* font) { m_labelFont = font; }

    double GetLow() const { return m_low; }
    double GetHigh() const { return m_high; }
    double GetValue() const { return m_value; }
    double GetScale() const { return m_scale; }
    int GetMarkerY() const { return m_markerY; }
    const CRect& GetBarInterior() const { return m_barInterior; }
    const CRect& GetScaleArea() const { return m_scaleArea; }
    const CRect& GetMarkerColumn() const { return m_markerColumn; }
    /// The palette-index picture of the bar (rows bottom-up).
    const TDIBMem& GetDib() const { return m_dib; }

    /// Paints the whole client area into `dc` (client coordinates).
    void Paint(CDC& dc);
    /// Lays the parts out for a client area of the size (what WM_SIZE does).
    void Layout(int width, int height);

private:
    void OnPaint();
    void OnSize(UINT type, int width, int height);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void UpdateScale();
    void UpdateMarker();
    void FillDib();

    double m_low = 0;
    double m_high = 1.0;
    double m_value = 0;
    double m_scale = 0;
    double m_step = 0;
    CFont* m_labelFont = nullptr;
    const TPaletteEntry* m_colors = nullptr;
    TDIBMem m_dib;
    CRect m_client;
    CRect m_barFrame;
    CRect m_scaleArea;
    CRect m_barInterior;
    CRect m_markerColumn;
    int m_markerY = 0;

    DECLARE_MESSAGE_MAP()
};
