// CPaletteBarIndicator: layout, scale arithmetic and painting of the colour legend.
#include "viewer/views/palette/CPaletteBarIndicator.h"

#include "viewer/settings/CPaletteTable.h"

#include "ui/Frame3D.h"

#include "foundation/DrawHelpers.h"
#include "foundation/TMemoryDC.h"
#include "foundation/ValueScale.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr UINT kBarFrameStyle = FRAME3D_SUNKENBUTTON;
constexpr int kBarFrameWidth = 2;
constexpr unsigned kBarScaleFlags = 0x0C0A;

// Halves round upwards, so 24.5 becomes 25. Floor keeps that rule below zero, where a bare cast
// would round towards zero.
int BarRow(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}
} // namespace

BEGIN_MESSAGE_MAP(CPaletteBarIndicator, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CPaletteBarIndicator::~CPaletteBarIndicator()
{
    // Destroying the window here lets messages sent on the way still find this class's members
    // alive; the base destructor runs after they are gone.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CPaletteBarIndicator::Create(CWnd* parent, const CRect& rect, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // Geometry and picture are ready on return, without counting on a WM_SIZE. An empty client
    // area waits for its first real size.
    if (client.Width() > 0 && client.Height() > 0)
        Layout(client.Width(), client.Height());
    return TRUE;
}

// Must run after the range or the scale area changes and before UpdateMarker, which reads m_scale.
// The height less one puts both ends on real rows: 101 rows for 0 to 10 give 100 / 10 = 10 rows
// per unit.
void CPaletteBarIndicator::UpdateScale()
{
    const int height = m_scaleArea.Height();
    m_step = NiceScaleStep(m_low, m_high, height, 5);
    // Equal ends have no scale: everything sits on the bottom row.
    m_scale = m_high != m_low ? (height - 1) / (m_high - m_low) : 0.0;
}

// With a reversed range both v - m_low and m_scale are negative, so the product still counts rows
// up from the bottom. m_value itself stays unclamped, so a later, wider range can show its true
// place. At 10 rows per unit from 0, with the area's bottom at 103, the value 2.5 lands on row 103
// - 25 - 1 = 77.
void CPaletteBarIndicator::UpdateMarker()
{
    const double lo = std::min(m_low, m_high);
    const double hi = std::max(m_low, m_high);
    const double v = std::clamp(m_value, lo, hi);
    m_markerY = m_scaleArea.bottom - BarRow((v - m_low) * m_scale) - 1;
}

void CPaletteBarIndicator::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
    UpdateScale();
    UpdateMarker();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CPaletteBarIndicator::SetMarkerValue(double value)
{
    m_value = value;
    UpdateMarker();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CPaletteBarIndicator::SetPaletteColors(const TPaletteEntry* colors)
{
    // Only the pointer is kept, and RefreshPalette and later layouts read through it, so the table
    // must outlive that use. Before the first layout there is no size to fill; Layout then builds
    // the picture.
    m_colors = colors;
    if (!m_client.IsRectEmpty())
        FillDib();
}

// The picture's pixels are palette indices, so changed colours need a new colour table only and
// the rows stay as they are.
void CPaletteBarIndicator::RefreshPalette()
{
    if (m_colors && m_dib.GetInfo().bits)
        m_dib.GetInfo().SetColors(0, CPaletteTable::kPaletteSize, m_colors);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CPaletteBarIndicator::FillDib()
{
    m_dib.Destroy();
    // The old picture is already gone here, so missing colours or an empty interior leave no bits,
    // and Paint falls back to the bare frame.
    if (!m_colors || m_barInterior.Width() <= 0 || m_barInterior.Height() <= 0)
        return;
    if (!m_dib.Create(m_barInterior.Width(), m_barInterior.Height(), 8,
                      CPaletteTable::kPaletteSize))
        return;
    const TWinDIBInfo& info = m_dib.GetInfo();
    info.SetColors(0, CPaletteTable::kPaletteSize, m_colors);
    const int rows = info.height;
    auto* bits = static_cast<BYTE*>(info.bits);
    // With 101 rows, row 50 gets entry 255 * 50 / 100 = 127. A single row takes entry 0, which
    // avoids a division by zero.
    for (int i = 0; i < rows; ++i)
    {
        // Rows run bottom-up: the bottom row shows the first entry, the top row the last.
        const int index = rows > 1 ? (255 * i) / (rows - 1) : 0;
        std::memset(bits + static_cast<std::size_t>(i) * static_cast<std::size_t>(info.stride),
                    index, static_cast<std::size_t>(info.width));
    }
    // Our displays are true-colour: the ordered dither of 8 and 16 bit displays leaves the
    // picture as it is.
    DitherDibToDisplay(m_dib, 24);
}

// Parts are placed from the right edge: a width of 100 gives the bar 80 to 100, the marker column
// 71 to 80 and the scale 0 to 71. FillDib needs the new interior, UpdateScale the new scale area
// and UpdateMarker the new scale, in that order.
void CPaletteBarIndicator::Layout(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_client = CRect(0, 0, width, height);
    m_barFrame = m_client;
    m_barFrame.left = m_barFrame.right - kBarWidth;
    (void)GetFrameInteriorRect(m_barFrame, kBarFrameStyle, kBarFrameWidth, &m_barInterior);
    m_markerColumn =
        CRect(m_barFrame.left - kMarkerWidth - 1, m_client.top, m_barFrame.left, m_client.bottom);
    m_scaleArea =
        CRect(m_client.left, m_barInterior.top, m_markerColumn.left, m_barInterior.bottom);
    FillDib();
    UpdateScale();
    UpdateMarker();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CPaletteBarIndicator::OnSize(UINT /*type*/, int width, int height)
{
    Layout(width, height);
}

BOOL CPaletteBarIndicator::OnEraseBkgnd(CDC* /*dc*/)
{
    // TRUE reports the background as handled. Paint fills the whole client area, so erasing first
    // would only flicker.
    return TRUE;
}

void CPaletteBarIndicator::OnLButtonDown(UINT flags, CPoint point)
{
    ForwardMouseToParent(this, WM_LBUTTONDOWN, flags, point.x, point.y);
}

void CPaletteBarIndicator::Paint(CDC& dc)
{
    dc.FillSolidRect(m_client, GetSysColor(COLOR_BTNFACE));
    const TWinDIBInfo& info = m_dib.GetInfo();
    if (m_colors && info.bits)
    {
        (void)DrawFrame3D(&dc, m_barFrame, kBarFrameStyle, kBarFrameWidth, nullptr);
        (void)dc.StretchDIBits(m_barInterior.left, m_barInterior.top, info.width, info.height, 0, 0,
                               info.width, info.height, info.bits, info.header, DIB_RGB_COLORS,
                               SRCCOPY);
    }
    else
        (void)DrawFrame3D(&dc, m_barFrame, kBarFrameStyle | FRAME3D_FILL, kBarFrameWidth, nullptr);

    TScaleStyle style;
    style.minorLength = 5;
    style.majorLength = 10;
    style.flags = kBarScaleFlags | (m_labelFont ? SCALE_LABELS : 0u);
    style.lineColour = GetSysColor(COLOR_WINDOWFRAME);
    style.textColour = style.lineColour;
    style.font = m_labelFont;
    style.digits = 5;
    // One row has no length to draw a scale on, and a step of zero would give no ticks to advance
    // by.
    if (m_scaleArea.Height() > 1 && m_step > 0)
        DrawVertScale(dc, m_scaleArea.bottom - 1, m_scaleArea.top, m_scaleArea.right - 1, m_low,
                      m_high, m_step, 10, style);

    // The marker: a black triangle whose tip touches the bar at the marked row.
    const int left = m_markerColumn.left;
    const CPoint triangle[3] = {CPoint(left, m_markerY - kMarkerHeight / 2),
                                CPoint(left + kMarkerWidth - 1, m_markerY),
                                CPoint(left, m_markerY + kMarkerHeight / 2)};
    CBrush black(RGB(0, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&black);
    CPen* oldPen = dc.SelectObject(&pen);
    (void)dc.Polygon(triangle, 3);
    // The old objects go back before the local pen and brush are destroyed, as GDI objects must
    // not be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CPaletteBarIndicator::OnPaint()
{
    // Constructed before the early returns, because it is what validates the update region;
    // without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_client.IsRectEmpty())
        return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&dc, m_client.Width(), m_client.Height()))
        return;
    // Declared after the bitmap and so destroyed before it, which keeps the bitmap alive as long
    // as the memory DC uses it.
    TMemoryDC memory;
    if (!memory.Create(&dc, &bitmap))
        return;
    Paint(*memory.GetDC());
    (void)dc.BitBlt(0, 0, m_client.Width(), m_client.Height(), memory.GetDC(), 0, 0, SRCCOPY);
}
