// CColorSelectTool: the viewer's colour picker, laid over three static controls of a dialog:
// a hue–saturation area (hue to the right, saturation upwards, at half lightness), a
// lightness strip for the current hue and saturation with a triangle at the lightness, and a
// sample of the colour. It works in the HLS model and tells its listener of every colour the
// user makes. The pictures follow the controls' sizes.
#pragma once

#include "foundation/TDIBMem.h"

#include "platform/paint/GdiTypes.h"
#include "platform/window/CWnd.h"

class CColorSelectTool;
class CDataExchange;
class CDC;
class IColorSelectToolListener;

/// The hue–saturation area.
class CColorSelectArea : public CWnd
{
public:
    explicit CColorSelectArea(CColorSelectTool& tool) : m_tool(tool) {}
    /// Takes over the static control and builds its picture.
    BOOL Attach(UINT id, CWnd* parent);
    /// Paints the client area into `dc`: the picture, and the marker unless dragging.
    void Paint(CDC& dc);
    /// Where the marker stands for the tool's hue and saturation.
    CPoint GetMarkerPoint() const;
    /// The picture's size follows the control's when it is painted or clicked.
    bool IsDragging() const { return m_dragging != 0; }
    const TDIBMem& GetDib() const { return m_dib; }

private:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int width, int height);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void BuildDib(int width, int height);
    /// Builds the picture again when the control's size changed.
    void Fit();
    /// Sets the tool's hue and saturation from a point kept inside the client area (the
    /// pointer is held there while dragging).
    void Pick(CPoint point);

    CColorSelectTool& m_tool;
    TDIBMem m_dib;
    CRect m_client;
    BYTE m_dragging = 0;

    DECLARE_MESSAGE_MAP()
};

/// The lightness strip with its triangle.
class CColorSelectSlider : public CWnd
{
public:
    /// The strip's rectangle in the client area: top and bottom 6 pixels in, right 7 in.
    static constexpr int kStripInsetY = 6;
    static constexpr int kStripInsetRight = 7;

    explicit CColorSelectSlider(CColorSelectTool& tool) : m_tool(tool) {}
    BOOL Attach(UINT id, CWnd* parent);
    /// Paints the client area into `dc`: the strip for the tool's hue and saturation, the
    /// face colour right of it and the triangle at the lightness.
    void Paint(CDC& dc);
    const CRect& GetStrip() const { return m_strip; }
    /// The row the triangle points at.
    int GetMarkerY() const;
    bool IsDragging() const { return m_dragging != 0; }
    const TDIBMem& GetDib() const { return m_dib; }

private:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int width, int height);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void Layout(int width, int height);
    void Fit();
    void Pick(int y);

    CColorSelectTool& m_tool;
    TDIBMem m_dib;
    CRect m_client;
    CRect m_strip;
    BYTE m_dragging = 0;

    DECLARE_MESSAGE_MAP()
};

/// The sample of the colour.
class CColorSelectSample : public CWnd
{
public:
    explicit CColorSelectSample(CColorSelectTool& tool) : m_tool(tool) {}
    BOOL Attach(UINT id, CWnd* parent);
    void Paint(CDC& dc);

private:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    CColorSelectTool& m_tool;

    DECLARE_MESSAGE_MAP()
};

class CColorSelectTool
{
public:
    CColorSelectTool() = default;
    CColorSelectTool(const CColorSelectTool&) = delete;
    CColorSelectTool& operator=(const CColorSelectTool&) = delete;

    void SetListener(IColorSelectToolListener* listener) { m_listener = listener; }
    /// Shows the colour; the listener is not told.
    void SetColor(COLORREF color);
    /// The user picked hue and saturation: the colour at the current lightness, told to the
    /// listener.
    void SetHueSaturation(double hue, double saturation);
    /// The user picked the lightness: the colour, told to the listener.
    void SetLightness(double lightness);
    /// Shows or hides the three windows together.
    void Show(bool show);

    COLORREF GetColor() const { return m_color; }
    double GetHue() const { return m_hue; }
    double GetLightness() const { return m_lightness; }
    double GetSaturation() const { return m_saturation; }
    CColorSelectArea& GetArea() { return m_area; }
    CColorSelectSlider& GetSlider() { return m_slider; }
    CColorSelectSample& GetSample() { return m_sample; }

private:
    void ColorFromHls();
    void Repaint(bool area);

    IColorSelectToolListener* m_listener = nullptr;
    COLORREF m_color = 0;
    double m_hue = 0;
    double m_lightness = 0;
    double m_saturation = 0;
    CColorSelectArea m_area{*this};
    CColorSelectSlider m_slider{*this};
    CColorSelectSample m_sample{*this};
};

/// Loading: lays the tool over the area, slider and sample controls (each only when the one
/// before it was taken) and shows `color`. Saving: `color` becomes the tool's colour.
void DDX_ColorSelectTool(CDataExchange* pDX, int areaId, int sliderId, int sampleId,
                         CColorSelectTool& tool, COLORREF& color);
