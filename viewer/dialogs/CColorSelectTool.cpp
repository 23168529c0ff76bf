// CColorSelectTool: the HLS state, the three windows' pictures, painting and mouse handling,
// and the exchange that lays the tool over a dialog's controls.
#include "viewer/dialogs/CColorSelectTool.h"

#include "viewer/dialogs/HlsColor.h"
#include "viewer/dialogs/IColorSelectToolListener.h"

#include "foundation/TMemoryDC.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cstddef>

namespace
{
/// The marker's arms: 3 pixels wide, from 5 to 10 pixels away from the point.
constexpr int kArmNear = 5;
constexpr int kArmFar = 10;
constexpr int kArmHalfWidth = 1;
/// The lightness triangle: 6 pixels long, 12 high.
constexpr int kTriangleSize = 6;

/// Part of one over the steps of a span of `count` pixels: 0 for a span of one pixel.
double Fraction(int offset, int count)
{
    // The first pixel gives 0 and the last exactly 1, because the span has count - 1 steps: pixel
    // 50 of 101 gives 0.5. The special case avoids dividing by zero.
    return count > 1 ? static_cast<double>(offset) / (count - 1) : 0.0;
}

// A 24-bit DIB stores blue, green, red in that order, and its rows are stride bytes apart, padding
// included. Row 0 is the bottom one. Nothing is checked here, so the picture must exist and the
// position lie inside it.
void SetPixel24(const TWinDIBInfo& info, int column, int row, COLORREF color)
{
    auto* pixel = static_cast<BYTE*>(info.bits) +
                  static_cast<std::size_t>(row) * static_cast<std::size_t>(info.stride) +
                  static_cast<std::size_t>(column) * 3;
    pixel[0] = GetBValue(color);
    pixel[1] = GetGValue(color);
    pixel[2] = GetRValue(color);
}

void CopyDib(CDC& dc, const TDIBMem& dib, int left, int top)
{
    const TWinDIBInfo& info = dib.GetInfo();
    if (!info.bits)
        return;
    (void)dc.StretchDIBits(left, top, info.width, info.height, 0, 0, info.width, info.height,
                           info.bits, info.header, DIB_RGB_COLORS, SRCCOPY);
}

/// Paints through a memory picture of the client area, so that nothing flickers.
template <class TWindow> void PaintBuffered(TWindow& window)
{
    // Made before any early return, since it is this object that marks the window as painted;
    // without it the system would keep sending paint messages.
    CPaintDC dc(&window);
    CRect client;
    window.GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
        return;
    // Declared after the bitmap so that it is destroyed first and the bitmap is no longer in use
    // when its own turn comes.
    TMemoryDC memory;
    if (!memory.Create(&dc, &bitmap))
        return;
    window.Paint(*memory.GetDC());
    (void)dc.BitBlt(0, 0, client.Width(), client.Height(), memory.GetDC(), 0, 0, SRCCOPY);
}

CRect ClientOf(const CWnd& window)
{
    CRect client;
    window.GetClientRect(&client);
    return client;
}
} // namespace

// ---- Area ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorSelectArea, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CColorSelectArea::Attach(UINT id, CWnd* parent)
{
    // Subclassing comes first because the client size can be asked only of an attached window.
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    m_dragging = 0;
    m_client = ClientOf(*this);
    BuildDib(m_client.Width(), m_client.Height());
    return TRUE;
}

// Hue runs from left to right and saturation upwards, at a fixed lightness of 0.5. The picture
// thus depends on the size alone and is not rebuilt when the colour changes. For an empty size or
// a failed creation there is no picture, and CopyDib then draws nothing.
void CColorSelectArea::BuildDib(int width, int height)
{
    m_dib.Destroy();
    if (width <= 0 || height <= 0 || !m_dib.Create(width, height, 24, 0))
        return;
    const TWinDIBInfo& info = m_dib.GetInfo();
    // Rows run bottom-up: row i from the bottom has saturation i / (h - 1).
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            SetPixel24(info, j, i, HlsToRgb({Fraction(j, width), 0.5, Fraction(i, height)}));
}

void CColorSelectArea::Fit()
{
    // The picture follows the control's size (a back end may not tell a static control of a
    // new size, so painting and picking look too).
    const CRect client = ClientOf(*this);
    if (client.Size() == m_client.Size())
        return;
    m_client = client;
    BuildDib(client.Width(), client.Height());
}

void CColorSelectArea::OnSize(UINT /*type*/, int /*width*/, int /*height*/)
{
    Fit();
    Invalidate(FALSE);
}

// The reverse of Pick. Adding 0.5 rounds to the nearest pixel, and the vertical axis is turned
// over because saturation grows upwards: in a height of 101, saturation 1 lies on row 0 and
// saturation 0 on row 100.
CPoint CColorSelectArea::GetMarkerPoint() const
{
    const int width = m_client.Width();
    const int height = m_client.Height();
    return CPoint(m_client.left + static_cast<int>((width - 1) * m_tool.GetHue() + 0.5),
                  m_client.top + static_cast<int>((1 - m_tool.GetSaturation()) * (height - 1) + 0.5));
}

void CColorSelectArea::Paint(CDC& dc)
{
    Fit();
    CopyDib(dc, m_dib, m_client.left, m_client.top);
    // The marker is left out while dragging, so the gradient under the pointer stays visible.
    if (m_dragging)
        return;
    const CPoint p = GetMarkerPoint();
    // Near an edge the arms reach beyond the client area. The clip holds only for them and is
    // undone by RestoreDC.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(m_client);
    const COLORREF black = RGB(0, 0, 0);
    // Each arm is 10 - 5 + 1 = 6 pixels long and 3 wide. The left and upper arms start at -10 and
    // so end at -5, which leaves the picked point itself uncovered.
    const int w = kArmFar - kArmNear + 1;
    const int t = 2 * kArmHalfWidth + 1;
    dc.FillSolidRect(p.x + kArmNear, p.y - kArmHalfWidth, w, t, black);
    dc.FillSolidRect(p.x - kArmFar, p.y - kArmHalfWidth, w, t, black);
    dc.FillSolidRect(p.x - kArmHalfWidth, p.y + kArmNear, t, w, black);
    dc.FillSolidRect(p.x - kArmHalfWidth, p.y - kArmFar, t, w, black);
    dc.RestoreDC(saved);
}

void CColorSelectArea::OnPaint()
{
    PaintBuffered(*this);
}

BOOL CColorSelectArea::OnEraseBkgnd(CDC* /*dc*/)
{
    // Reports the background as done; the buffered paint covers the client area, and erasing it
    // first would flicker.
    return TRUE;
}

void CColorSelectArea::Pick(CPoint point)
{
    Fit();
    const CRect& r = m_client;
    // An empty area has no nearest edge, and std::clamp must not be given an upper bound below the
    // lower one.
    if (r.IsRectEmpty())
        return;
    // X11 cannot confine the pointer: a point outside counts as the nearest edge.
    const int x = std::clamp(point.x, static_cast<int>(r.left), static_cast<int>(r.right) - 1);
    const int y = std::clamp(point.y, static_cast<int>(r.top), static_cast<int>(r.bottom) - 1);
    // The right and bottom edges lie one past the last pixel, hence the - 1: the bottom row gives
    // saturation 0 and the top row 1.
    m_tool.SetHueSaturation(Fraction(x - r.left, r.Width()), Fraction(r.bottom - y - 1, r.Height()));
}

// The press itself picks nothing; the colour follows from the first move or the release. Capturing
// the mouse keeps both coming when the pointer leaves the control. The repaint takes the marker
// away.
void CColorSelectArea::OnLButtonDown(UINT /*flags*/, CPoint /*point*/)
{
    SetCapture();
    m_dragging = 1;
    Invalidate(FALSE);
}

void CColorSelectArea::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (m_dragging)
        Pick(point);
}

void CColorSelectArea::OnLButtonUp(UINT /*flags*/, CPoint point)
{
    // A release whose press began elsewhere is ignored.
    if (!m_dragging)
        return;
    Pick(point);
    // The capture may have passed to another window meanwhile, and that one must keep it.
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    // Cleared before the repaint, because Paint draws the marker only when no drag is on.
    m_dragging = 0;
    Invalidate(FALSE);
}

// ---- Lightness strip -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorSelectSlider, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CColorSelectSlider::Attach(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    m_dragging = 0;
    const CRect client = ClientOf(*this);
    Layout(client.Width(), client.Height());
    return TRUE;
}

// Takes the strip out of the client area, leaving room above and below it and, on the right, for
// the triangle. The picture is only allocated here; its colours depend on the current hue and
// saturation, so Paint fills them in.
void CColorSelectSlider::Layout(int width, int height)
{
    m_client = CRect(0, 0, width, height);
    m_strip = m_client;
    m_strip.top += kStripInsetY;
    m_strip.bottom -= kStripInsetY;
    m_strip.right -= kStripInsetRight;
    m_dib.Destroy();
    if (m_strip.Width() > 0 && m_strip.Height() > 0)
        (void)m_dib.Create(m_strip.Width(), m_strip.Height(), 24, 0);
}

void CColorSelectSlider::Fit()
{
    const CRect client = ClientOf(*this);
    if (client.Size() != m_client.Size())
        Layout(client.Width(), client.Height());
}

void CColorSelectSlider::OnSize(UINT /*type*/, int /*width*/, int /*height*/)
{
    Fit();
    Invalidate(FALSE);
}

int CColorSelectSlider::GetMarkerY() const
{
    return m_strip.top +
           static_cast<int>((1 - m_tool.GetLightness()) * (m_strip.Height() - 1) + 0.5);
}

void CColorSelectSlider::Paint(CDC& dc)
{
    Fit();
    const TWinDIBInfo& info = m_dib.GetInfo();
    if (info.bits)
    {
        // Filled anew at each paint, since a pick in the area changes the strip's colours. Row 0
        // is the bottom, so lightness rises from black there to white at the top. A row has a
        // single colour, so it is converted once.
        for (int i = 0; i < info.height; ++i)
        {
            const COLORREF color = HlsToRgb(
                {m_tool.GetHue(), Fraction(i, info.height), m_tool.GetSaturation()});
            for (int j = 0; j < info.width; ++j)
                SetPixel24(info, j, i, color);
        }
        CopyDib(dc, m_dib, m_strip.left, m_strip.top);
    }
    CRect face = m_client;
    // In a control narrower than the right inset the strip's edge would fall left of the client
    // area; the fill then starts at the client's own edge. As nothing erases the background, these
    // fills must cover all that the strip leaves.
    face.left = std::max(m_strip.right, m_client.left);
    dc.FillSolidRect(face, GetSysColor(COLOR_BTNFACE));
    // The strip's own rows above and below it take the face colour too.
    dc.FillSolidRect(CRect(m_client.left, m_client.top, face.left, m_strip.top),
                     GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(CRect(m_client.left, m_strip.bottom, face.left, m_client.bottom),
                     GetSysColor(COLOR_BTNFACE));
    const int y = GetMarkerY();
    // The tip touches the strip's right edge at the marker's row, and the base stands 6 pixels to
    // the right, from 6 above to 6 below.
    const CPoint triangle[3] = {{m_strip.right, y},
                                {m_strip.right + kTriangleSize, y + kTriangleSize},
                                {m_strip.right + kTriangleSize, y - kTriangleSize}};
    CBrush brush(GetSysColor(COLOR_WINDOWTEXT));
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    (void)dc.Polygon(triangle, 3);
    // The former pen and brush go back before the local ones are destroyed, as a device context
    // must not keep a deleted object selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CColorSelectSlider::OnPaint()
{
    PaintBuffered(*this);
}

BOOL CColorSelectSlider::OnEraseBkgnd(CDC* /*dc*/)
{
    return TRUE;
}

void CColorSelectSlider::Pick(int y)
{
    Fit();
    if (m_strip.Height() <= 0)
        return;
    // The pointer cannot be confined: rows beyond the strip count as its ends.
    y = std::clamp(y, static_cast<int>(m_strip.top), static_cast<int>(m_strip.bottom) - 1);
    // Counted from the bottom: the last row gives 0 and the top row 1, matching GetMarkerY.
    m_tool.SetLightness(Fraction(m_strip.bottom - y - 1, m_strip.Height()));
}

void CColorSelectSlider::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    // Unlike the area, the strip picks on the press, so one click sets the lightness.
    Pick(point.y);
    SetCapture();
    m_dragging = 1;
    Invalidate(FALSE);
}

void CColorSelectSlider::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (m_dragging)
        Pick(point.y);
}

// Only ends the drag: the lightness stays as the last press or move set it. No repaint is needed,
// because the triangle is drawn during the drag as well.
void CColorSelectSlider::OnLButtonUp(UINT /*flags*/, CPoint /*point*/)
{
    if (!m_dragging)
        return;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    m_dragging = 0;
}

// ---- Sample --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorSelectSample, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CColorSelectSample::Attach(UINT id, CWnd* parent)
{
    return SubclassDlgItem(id, parent);
}

void CColorSelectSample::Paint(CDC& dc)
{
    dc.FillSolidRect(ClientOf(*this), m_tool.GetColor());
}

void CColorSelectSample::OnPaint()
{
    // Painted directly, without a memory picture: a single fill in one colour has nothing that
    // could flicker.
    CPaintDC dc(this);
    Paint(dc);
}

BOOL CColorSelectSample::OnEraseBkgnd(CDC* /*dc*/)
{
    return TRUE;
}

// ---- Tool ----------------------------------------------------------------------------------

void CColorSelectTool::Repaint(bool area)
{
    // Each window is tested on its own, since the tool can hold a colour before its windows are
    // attached, or with only some of them attached.
    if (area && m_area.GetSafeHwnd())
        m_area.Invalidate(FALSE);
    if (m_slider.GetSafeHwnd())
        m_slider.Invalidate(FALSE);
    if (m_sample.GetSafeHwnd())
        m_sample.Invalidate(FALSE);
}

// The HLS values are kept as picked and not read back from the rounded RGB colour, so hue and
// saturation do not drift during a drag. The listener hears of changes made through this method
// only.
void CColorSelectTool::ColorFromHls()
{
    m_color = HlsToRgb({m_hue, m_lightness, m_saturation});
    if (m_listener)
        m_listener->OnColorChanged(m_color);
}

// Keeps the given colour exactly, without a trip through HLS and back that might round it. The
// listener is not called, so a colour set by the program is not reported as a choice of the user.
void CColorSelectTool::SetColor(COLORREF color)
{
    m_color = color;
    const THlsColor hls = RgbToHls(color);
    m_hue = hls.hue;
    m_lightness = hls.lightness;
    m_saturation = hls.saturation;
    Repaint(true);
}

void CColorSelectTool::SetHueSaturation(double hue, double saturation)
{
    m_hue = hue;
    m_saturation = saturation;
    ColorFromHls();
    // The marker moves too once the drag ends; the area repaints then.
    Repaint(false);
}

// Hue and saturation stay as they were, so going down to black and up again brings the same colour
// back. The area is not repainted, as neither its picture nor its marker depends on lightness.
void CColorSelectTool::SetLightness(double lightness)
{
    m_lightness = lightness;
    ColorFromHls();
    Repaint(false);
}

void CColorSelectTool::Show(bool show)
{
    const int how = show ? SW_SHOW : SW_HIDE;
    for (CWnd* window : {static_cast<CWnd*>(&m_area), static_cast<CWnd*>(&m_slider),
                         static_cast<CWnd*>(&m_sample)})
        if (window->GetSafeHwnd())
            window->ShowWindow(how);
}

void DDX_ColorSelectTool(CDataExchange* pDX, int areaId, int sliderId, int sampleId,
                         CColorSelectTool& tool, COLORREF& color)
{
    // Saving only reads the tool's colour; the windows are attached when the dialog is loaded.
    if (pDX->m_bSaveAndValidate)
    {
        color = tool.GetColor();
        return;
    }
    CWnd* dialog = pDX->m_pDlgWnd;
    // Subclassing happens once, on the first load; later loads find the area attached and just set
    // the colour. Each window is tried only if the one before it succeeded.
    if (!tool.GetArea().GetSafeHwnd() &&
        tool.GetArea().Attach(static_cast<UINT>(areaId), dialog) &&
        tool.GetSlider().Attach(static_cast<UINT>(sliderId), dialog))
        (void)tool.GetSample().Attach(static_cast<UINT>(sampleId), dialog);
    // Comes after attaching so that the repaint it asks for reaches the windows. The tool takes
    // the colour even when attaching failed, so a later save still gives it back.
    tool.SetColor(color);
}
