// CSectionPictures: printed pages and pictures of the section view.
#include "viewer/views/section/CSectionPictures.h"

#include "viewer/views/section/CPlot3DViewSection.h"

#include "viewer/views/section/SectionDrawSupport.h"

#include "viewer/views/scene3d/OutputComposition.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/reader/CPlotFileHeader.h"
#include "viewer/settings/CMiscSettings.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/ValueScale.h"

#include "platform/CObject.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/SysColor.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Lays out one page in tenths of a millimetre and draws it on a printer or into an image. OnPrint
// and SaveImage each work out the page's extent and the millimetres per pixel, then hand over to
// ComposeOutput. That fits a plot rectangle q to the shape of the visible window, draws text,
// scales and legend around it, and passes q to the raster, grid, arrow and footprint steps. The
// raster has to come before the other three, which are drawn over it. The data, palette and
// orientation are read from the view, so the picture shows the window the user has chosen.
constexpr unsigned int kIdsCredit = 492;
/// The units table's length quantity.
constexpr int kOutputLengthQuantity = 9;

// The page's layout in logical units (0.1 mm).
constexpr int kPlotLeft = 110;
constexpr int kPlotTop = 75;
// Room under the plot for the horizontal scale and the information lines. With the plot at its
// full height, lines start 150, 200, 250 and 300 units below it; a fifth would start at 350, only
// 10 units above the page's end.
constexpr int kPlotBottomReserve = 360;
// Passed negated to CreateFont, which makes it the height of the characters and not of the whole
// text cell.
constexpr int kTextHeight = 40;
constexpr int kScaleTextHeight = 30;
constexpr int kScaleGap = 10;
constexpr int kLegendGap = 50;
constexpr int kFirstInfoLine = 150;
constexpr int kInfoLineStep = 50;
constexpr int kScalePeriod = 10;
// Used for the scales and again in DrawGridForOutput: both must pass the same value to
// NiceScaleStep, or the grid lines leave the ticks.
constexpr int kScaleSpacing = 10;
/// Margins of a printed page in tenths of a millimetre.
constexpr double kPageMargin = 200.0;
/// The width of the page a picture is laid out on, in millimetres.
constexpr double kPictureWidth = 200.0;

// Steps down from table to quantity to selected unit and gives an empty string as soon as one of
// them is null, so a caption can be built without a units table.
CString PictureUnitName(const CUnitsTable* units, int quantity)
{
    const TQuantityDef* q = units ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

} // namespace

void CSectionPictures::OnPrint(CDC& dc, const TPrintPage& page)
{
    if (page.width <= 0 || page.height <= 0 || page.dpiX <= 0 || page.dpiY <= 0)
        return;
    // An inch is 25.4 mm, so 600 dpi gives 0.0423 mm per pixel. The two directions are kept apart
    // because a printer's resolutions may differ.
    const double mm[2] = {25.4 / page.dpiX, 25.4 / page.dpiY};
    CRect r(0, 0, page.width, page.height);
    // 0.1 / mm is the number of pixels in a logical unit: at 600 dpi 2.36, so the margin of 200
    // units becomes 472 pixels on each side.
    r.DeflateRect(static_cast<int>(0.1 / mm[0] * kPageMargin),
                  static_cast<int>(0.1 / mm[1] * kPageMargin));
    // A page smaller than its margins leaves nothing to draw on.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // The same rectangle in logical units: 4016 pixels at 600 dpi are 170.01 mm, an extent of
    // 1700.
    const CSize extent(static_cast<int>(r.Width() * 10 * mm[0]),
                       static_cast<int>(r.Height() * 10 * mm[1]));
    TSavedDC saved(dc);
    SetOutputMapping(dc, r, extent);
    ComposeOutput(dc, extent, mm, false);
}

bool CSectionPictures::SaveImage(const char* path, CSize size)
{
    // A page 200 mm wide whatever the picture's width (at least one pixel).
    const double k = kPictureWidth / std::max<LONG>(size.cx, 1);
    // k is millimetres per pixel, k * 10 logical units per pixel. A picture 1000 pixels wide has k
    // = 0.2 and 2 units per pixel, so text and gaps keep their share of the width at other sizes.
    return SaveComposedImage(path, size, k * 10.0,
                             [this, k](CDC& dc, CSize extent)
                             {
                                 const double mm[2] = {k, k};
                                 ComposeOutput(dc, extent, mm, true);
                             });
}

void CSectionPictures::ComposeOutput(CDC& dc, CSize extent, const double mmPerPixel[2],
                                     bool forImage)
{
    if (!m_view.m_hasImage || !m_view.m_section)
        return;
    const int W = extent.cx;
    const int H = extent.cy;
    // m_visible holds left, bottom, right, top of the window in the view's axes. The negated
    // comparisons below also turn away NaN ranges.
    const double hRange = m_view.m_visible[2] - m_view.m_visible[0];
    const double vRange = m_view.m_visible[3] - m_view.m_visible[1];
    if (W <= 0 || H <= 0 || !(hRange > 0.0) || !(vRange > 0.0))
        return;
    // The fonts outlive the context's saved state, which selects them out again.
    CFont scaleFont;
    CFont verticalFont;
    CFont textFont;
    TSavedDC saved(dc);
    scaleFont.CreateFont(-kScaleTextHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "arial");
    // 900 tenths of a degree turn the text a quarter circle, for the labels along the vertical
    // scale.
    verticalFont.CreateFont(-kScaleTextHeight, 0, 900, 900, 400, 0, 0, 0, 0, 0, 0, 0, 0, "arial");
    textFont.CreateFont(-kTextHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "arial");
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));

    CRect p(kPlotLeft, kPlotTop, W, H - kPlotBottomReserve);
    dc.SelectObject(&textFont);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    if (m_view.m_undoDocument)
        dc.TextOut((kPlotLeft + W) / 2, 0, m_view.m_undoDocument->GetTitle());

    // The legend's width depends on the page's height alone, so it can be taken off before the
    // plot is fitted. Without a scalar the plot gets that room too.
    const int legendWidth = m_view.m_scalar ? CSVarDescriptor::GetScaledLegendWidth(H) : 0;
    if (m_view.m_scalar)
        p.right -= legendWidth + kLegendGap;
    if (p.Width() <= 0 || p.Height() <= 0)
        return;
    // The largest rectangle of the visible window's shape in p, at p's top-left corner.
    const long long aspect = static_cast<long long>(hRange / vRange * 1000.0);
    // The ratio is kept in thousandths and cut to a whole number. A window over a thousand times
    // as high as wide gives 0, which would be divided by below.
    if (aspect <= 0)
        return;
    CRect q = p;
    // Compares p's shape with the window's without fractions. With p 1500 x 2000 and an aspect of
    // 2000, 1500000 <= 4000000: the width is the limit, and the height becomes 1500 * 1000 / 2000
    // = 750.
    if (static_cast<long long>(p.Width()) * 1000 <= static_cast<long long>(p.Height()) * aspect)
        q.bottom = q.top + static_cast<int>(static_cast<long long>(p.Width()) * 1000 / aspect);
    else
        q.right = q.left + static_cast<int>(static_cast<long long>(p.Height()) * aspect / 1000);
    if (q.Width() <= 0 || q.Height() <= 0)
        return;

    DrawInfoLines(dc, q);

    const SectionOrientation& o = m_view.GetCurrentOrientation();
    const double* d = m_view.m_displayExtents;
    TScaleStyle style;
    style.lineWidth = 4;
    style.minorLength = 25;
    style.minorWidth = 2;
    style.majorLength = 50;
    style.majorWidth = 4;
    style.flags = 0x42A;
    style.lineColour = RGB(0, 0, 0);
    style.textColour = RGB(0, 0, 0);
    style.digits = 4;
    style.font = &scaleFont;
    // The ends are always q's left and right; a mirrored view swaps the values put at them
    // instead. The step is taken from the unswapped extents, as DrawGridForOutput does, so both
    // get the same one.
    DrawHorzScale(dc, q.left, q.right, q.bottom + kScaleGap, o.hSign < 0 ? d[2] : d[0],
                  o.hSign < 0 ? d[0] : d[2], NiceScaleStep(d[0], d[2], q.Width(), kScaleSpacing),
                  kScalePeriod, style);
    // From here the style serves the vertical scale, so the horizontal one must be drawn before
    // this change. The vertical scale runs from the bottom up, with the lower value at the bottom
    // unless the view is mirrored.
    style.flags |= SCALE_LABELS_ALONG;
    style.font = &verticalFont;
    DrawVertScale(dc, q.bottom, q.top, q.left - kScaleGap, o.vSign < 0 ? d[3] : d[1],
                  o.vSign < 0 ? d[1] : d[3], NiceScaleStep(d[1], d[3], q.Height(), kScaleSpacing),
                  kScalePeriod, style);

    // The view's own table goes before the document's. It may end up null, which PictureUnitName
    // accepts.
    const CUnitsTable* units =
        m_view.m_units
            ? m_view.m_units
            : (m_view.m_undoDocument ? &m_view.m_undoDocument->GetUnitsTable() : nullptr);
    dc.SelectObject(&textFont);
    dc.SetTextColor(RGB(0, 0, 0));
    CString caption;
    caption.Format("%s  %s", m_view.m_section->GetAxisName(o.vAxis).GetString(),
                   PictureUnitName(units, kOutputLengthQuantity).GetString());
    dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
    dc.TextOut(q.left - kScaleGap, q.top - kScaleGap, caption);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(q.right + kScaleGap, q.bottom + kScaleGap, m_view.m_section->GetAxisName(o.hAxis));

    dc.SelectStockObject(NULL_BRUSH);
    if (m_view.m_scalar)
    {
        TLegendContext context;
        context.units = units;
        context.currentPalette = reinterpret_cast<const RGBQUAD*>(m_view.m_palette);
        context.greyPalette = context.currentPalette;
        m_view.m_scalar->DrawScaledLegend(
            dc, CRect(q.right + kLegendGap, q.top, q.right + kLegendGap + legendWidth, q.bottom),
            context, true, false, H);
        DrawRasterForOutput(dc, q);
    }
    // The frame's rectangle must not be filled, or it would cover the raster just drawn.
    dc.SelectStockObject(NULL_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
    dc.Rectangle(q);
    {
        // The clip lasts for this block only. Arrows and footprints that reach past the visible
        // window are cut at the frame and do not run into scales and legend.
        TSavedDC clipped(dc);
        dc.IntersectClipRect(q);
        DrawGridForOutput(dc, q);
        if (m_view.m_vector)
            DrawVectorsForOutput(dc, q, mmPerPixel, forImage);
        DrawFootprintsForOutput(dc, q);
    }
    dc.SelectStockObject(ANSI_VAR_FONT);
}

void CSectionPictures::DrawInfoLines(CDC& dc, const CRect& q)
{
    if (!m_view.m_section)
        return;
    // Declared before the saved state, so that the font is deselected before it is destroyed.
    CFont font;
    TSavedDC saved(dc);
    font.CreateFont(-kTextHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "arial");
    dc.SelectObject(&font);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // Stands in when neither the view nor the document has a table, since SectionInfoLines needs a
    // reference.
    CUnitsTable fallback;
    const CUnitsTable& units =
        m_view.m_units
            ? *m_view.m_units
            : (m_view.m_undoDocument ? m_view.m_undoDocument->GetUnitsTable() : fallback);
    std::vector<CString> lines = SectionInfoLines(*m_view.m_section, units);
    lines.push_back(LoadResStringOr(kIdsCredit, "Picture made with Quenvale"));
    int y = q.bottom + kFirstInfoLine;
    for (const CString& line : lines)
    {
        dc.TextOut(q.left, y, line);
        y += kInfoLineStep;
    }
}

int CSectionPictures::OutputRasterDivisor(long long width, long long height)
{
    // Negative sides count as 0, which gives the divisor 1; callers can divide by the result
    // without a test.
    const long long area = std::max(width, 0LL) * std::max(height, 0LL);
    long long d = 1;
    // Dividing both sides by d divides the area by d * d. For 4000 x 6000 = 24000000 samples, d =
    // 2 allows 16777216 and d = 3 allows 37748736, so the result is 3 and the raster 1333 x 2000.
    while (area > kOutputRasterLimit * d * d)
        ++d;
    return static_cast<int>(d);
}

void CSectionPictures::DrawRasterForOutput(CDC& dc, const CRect& q)
{
    // Cleared first, so that after an early return the getters report no raster and not the
    // previous one.
    m_outputRasterSize = CSize(0, 0);
    m_outputRasterDivisor = 0;
    if (!m_view.m_scalar || !m_view.m_section)
        return;
    CPoint a = q.TopLeft();
    CPoint b = q.BottomRight();
    // The corners go to device units to count real pixels. The mapping may turn an axis round,
    // hence the absolute differences.
    dc.LPtoDP(&a);
    dc.LPtoDP(&b);
    const long long w = std::abs(static_cast<long long>(b.x) - a.x);
    const long long h = std::abs(static_cast<long long>(b.y) - a.y);
    const int divisor = OutputRasterDivisor(w, h);
    const int rw = static_cast<int>(w / divisor);
    const int rh = static_cast<int>(h / divisor);
    if (rw < 1 || rh < 1)
        return;
    // Rows of a DIB are padded to four bytes: 1333 samples take 1336 bytes, and the 3 left over
    // are passed to RenderScalarImage as the gap between rows.
    const int stride = (rw + 3) & ~3;
    std::vector<std::uint8_t> bits;
    try
    {
        bits.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rh), 0);
    }
    catch (const std::bad_alloc&)
    {
        // Short of memory, the page goes out without its raster; the rest is still drawn.
        return;
    }
    const SectionOrientation& o = m_view.GetCurrentOrientation();
    const bool swapped = o.IsSwapped();
    double uA = m_view.m_visible[0], uB = m_view.m_visible[2], vA = m_view.m_visible[1],
           vB = m_view.m_visible[3];
    // The section is sampled in its own two axes. In a swapped view the horizontal range belongs
    // to the second of them, so the ranges change places before the call.
    if (swapped)
    {
        std::swap(uA, vA);
        std::swap(uB, vB);
    }
    m_view.m_section->RenderScalarImage(uA, uB, vA, vB, true, swapped, rw, rh, stride - rw,
                                        bits.data());
    m_outputRasterSize = CSize(rw, rh);
    m_outputRasterDivisor = divisor;
    // BITMAPINFO declares a single colour, so the header is allocated by hand with room for 256.
    // The samples are palette indexes, and the view's palette must fit in that room.
    std::vector<std::uint8_t> header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    info->bmiHeader = BITMAPINFOHEADER();
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = rw;
    // A positive height means the rows are stored from the bottom up.
    info->bmiHeader.biHeight = rh;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = 256;
    std::memcpy(info->bmiColors, m_view.m_palette, sizeof(m_view.m_palette));
    // Mirrored views are drawn with negative extents from the far edge.
    const bool hMirror = o.hSign < 0;
    const bool vMirror = o.vSign < 0;
    // With q from 110 to 1110, a mirrored picture starts at 1109 with the width -1000 and so
    // covers the same pixels as an unmirrored one.
    dc.StretchDIBits(hMirror ? q.right - 1 : q.left, vMirror ? q.bottom - 1 : q.top,
                     hMirror ? q.left - q.right : q.right - q.left,
                     vMirror ? q.top - q.bottom : q.bottom - q.top, 0, 0, rw, rh, bits.data(), info,
                     DIB_RGB_COLORS, SRCCOPY);
}

void CSectionPictures::DrawFootprintsForOutput(CDC& dc, const CRect& q)
{
    if (m_view.m_section)
        m_view.DrawFootprintsInto(dc, {q, true}, RGB(255, 255, 255), true);
}

void CSectionPictures::DrawGridForOutput(CDC& dc, const CRect& q)
{
    if (!m_view.m_section)
        return;
    // At the major ticks of the page's scales.
    const double* d = m_view.m_displayExtents;
    // Left to right and bottom to top, the directions in which ComposeOutput draws the scales.
    const double h[2] = {static_cast<double>(q.left), static_cast<double>(q.right)};
    const double v[2] = {static_cast<double>(q.bottom), static_cast<double>(q.top)};
    const double steps[2] = {NiceScaleStep(d[0], d[2], q.Width(), kScaleSpacing),
                             NiceScaleStep(d[1], d[3], q.Height(), kScaleSpacing)};
    m_view.DrawGridInto(dc, {q, true}, h, v, steps);
}

void CSectionPictures::DrawVectorsForOutput(CDC& dc, const CRect& q, const double mmPerPixel[2],
                                            bool forImage)
{
    if (!m_view.m_vector || !m_view.m_section)
        return;
    m_view.Refresh(false, true);
    // Printed arrows are 5 mm a unit of size; a picture's are as long as on a screen.
    const double u = forImage && mmPerPixel[0] > 0.0
                         ? m_view.m_screenDpi * 2000.0 / ((4.0 / mmPerPixel[0]) * 254.0)
                         : 50.0;
    const double size = m_view.m_settings ? m_view.m_settings->m_vectorSize : 1.0;
    const double headFactor = m_view.m_settings ? m_view.m_settings->m_arrowheadSize : 0.5;
    const bool equalSize = m_view.m_settings && m_view.m_settings->m_bVectorsEqualSize != 0;
    // The size setting multiplies the length of one unit. Unless arrows are of equal size, the
    // division makes the largest magnitude come out at that length: 50 units and a maximum of 8
    // give 6.25 per unit of magnitude. A maximum of 0 is not divided by.
    double scale = size * u;
    if (!equalSize && m_view.m_vector->GetMaxMagnitude() > 0.0)
        scale /= m_view.m_vector->GetMaxMagnitude();
    m_view.DrawArrowsInto(dc, q, scale, headFactor * u, 2);
}
