// CPlot3DViewSection: the composition of the picture, layer by layer.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "viewer/views/section/SectionDrawSupport.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "ui/Frame3D.h"

#include "foundation/DibFiles.h"
#include "foundation/DrawHelpers.h"
#include "foundation/ValueScale.h"

#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Paints the section picture in layers on a device context: a composition of background, frame,
// rulers and image content, then the overlays that follow the pointer. The layers read the
// rectangles, display extents, tick steps, raster and vector grids already held by the view, so
// those must be up to date before drawing. Footprints and grid send plane points through one
// mapping step, which lets the same code draw into the window or into an output picture. The
// cursor cross is kept as state here and painted with the overlays.
constexpr COLORREF kRulerTickColour = RGB(128, 128, 128);
/// Node state flags the footprints read.
constexpr std::uint32_t kNodeHidden = 0x2;
constexpr std::uint32_t kNodeHighlighted = 0x8;
// Either this bit or kNodeHidden is enough to hide a component.
constexpr std::uint32_t kNodeHiddenLike = 0x100000;
// Shared by the rulers and the equally spaced grid; the two must use the same period or the grid
// lines leave the major ticks.
constexpr int kRulerPeriod = 10;

} // namespace

// Copies 1024 bytes, so the caller's table need not outlive the call but must hold all 256
// entries. Null keeps the present palette.
void CPlot3DViewSection::SetPalette(const std::uint8_t* entries)
{
    if (entries)
        std::memcpy(m_palette, entries, sizeof(m_palette));
}

CPoint CPlot3DViewSection::ToWindow(double u, double v) const
{
    // WorldToWindow exchanges the pair in place when the axes are swapped, so it works on a local
    // copy.
    double point[2] = {u, v};
    CPoint pixel;
    WorldToWindow(point, pixel);
    return pixel;
}

void CPlot3DViewSection::DrawAll(CDC& dc)
{
    // The composition repaints the whole client area and would cover overlays drawn before it.
    DrawComposition(dc);
    DrawOverlays(dc);
}

void CPlot3DViewSection::DrawOverlays(CDC& dc)
{
    // The mode is tested as well as the state, so an area left over from area mode is not drawn in
    // zoom or move mode.
    if (m_mode == kModeArea && m_area.state != TAreaSelection::kNone &&
        m_area.state != TAreaSelection::kHidden)
        m_area.DrawGdi(dc);
    CRect band;
    if (GetRubberBand(band) && !band.IsRectEmpty())
    {
        TSavedDC saved(dc);
        dc.IntersectClipRect(m_image);
        dc.SelectStockObject(WHITE_PEN);
        // Without a brush the rectangle is only an outline and the picture inside the band stays
        // visible.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(band);
    }
    if (m_crossShown)
        m_markers.DrawCursorCross(dc);
}

void CPlot3DViewSection::DrawComposition(CDC& dc)
{
    // Without both an image and a section, only the background, the frame and a plainly filled
    // image rectangle are drawn.
    const bool ready = m_hasImage && m_section;
    {
        TSavedDC saved(dc);
        // Keeps the grey fill off the frame, whose inside is painted by the later layers.
        dc.ExcludeClipRect(m_frame);
        dc.FillSolidRect(m_client, GetSysColor(COLOR_BTNFACE));
    }
    DrawFrame3D(&dc, m_frame, FRAME3D_SUNKEN | FRAME3D_INNERLINE, 1, nullptr);
    if (ready)
    {
        TScaleStyle style;
        style.lineWidth = 1;
        style.minorLength = 5;
        style.minorWidth = 1;
        style.majorLength = 10;
        style.majorWidth = 1;
        style.flags = 0x2A | SCALE_END_LABELS_INSIDE;
        style.lineColour = kRulerTickColour;
        style.textColour = RGB(0, 0, 0);
        style.digits = 4;
        style.font = m_plainFont;
        const SectionOrientation& o = GetCurrentOrientation();
        const double* d = m_displayExtents;
        // The ruler is laid from left to right, so a mirrored axis exchanges the end values
        // instead of the pixels: extents from 2 to 8 read 8 at the left when hSign is -1.
        DrawHorzScale(dc, m_horzRuler.left, m_horzRuler.right - 1, m_horzRuler.top,
                      o.hSign < 0 ? d[2] : d[0], o.hSign < 0 ? d[0] : d[2], m_tickStep[0],
                      kRulerPeriod, style);
        style.flags |= SCALE_LABELS_ALONG;
        style.font = m_verticalFont;
        // Pixel rows grow downwards, so the scale starts at the bottom pixel, which carries the
        // minimum unless vSign is -1.
        DrawVertScale(dc, m_vertRuler.bottom - 1, m_vertRuler.top, m_vertRuler.right - 1,
                      o.vSign < 0 ? d[3] : d[1], o.vSign < 0 ? d[1] : d[3], m_tickStep[1],
                      kRulerPeriod, style);
    }
    {
        TSavedDC saved(dc);
        dc.IntersectClipRect(m_image);
        const int w = m_image.Width();
        const int h = m_image.Height();
        // The raster must have exactly the image's size, because the bitmap header below takes w
        // and h from the image and would otherwise misread the rows. On a mismatch the background
        // colour is shown instead.
        if (ready && m_scalar && !m_raster.empty() && m_rasterWidth == w && m_rasterHeight == h)
        {
            // BITMAPINFO declares room for one colour only, so the buffer is sized for the header
            // and all 256 entries: 40 + 256 * 4 = 1064 bytes.
            std::vector<std::uint8_t> header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
            auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
            info->bmiHeader = BITMAPINFOHEADER();
            info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info->bmiHeader.biWidth = w;
            // A positive height means a bottom-up bitmap, which matches the raster's row 0 at the
            // bottom.
            info->bmiHeader.biHeight = h;
            info->bmiHeader.biPlanes = 1;
            info->bmiHeader.biBitCount = 8;
            info->bmiHeader.biCompression = BI_RGB;
            info->bmiHeader.biClrUsed = 256;
            // The palette's byte order, blue, green, red, reserved, is that of RGBQUAD, so it can
            // be copied as a block.
            std::memcpy(info->bmiColors, m_palette, sizeof(m_palette));
            dc.StretchDIBits(m_image.left, m_image.top, w, h, 0, 0, w, h, m_raster.data(), info,
                             DIB_RGB_COLORS, SRCCOPY);
        }
        else
            dc.FillSolidRect(m_image,
                             SettingColour(m_settings, &CSectionViewSettings::m_backgroundColor,
                                           RGB(0, 192, 192)));
        if (ready)
        {
            // The grid comes before the footprints, whose blank fill between components then
            // covers the grid lines there. Arrows and marks follow so that the fill cannot hide
            // them.
            DrawGrid(dc);
            DrawComponentFootprints(dc);
            if (m_vector)
                DrawVectors(dc);
            m_markers.DrawInfoArea(dc);
            m_markers.DrawProbes(dc);
            if (m_scalar)
                m_markers.DrawMinMaxMarkers(dc);
        }
    }
    if (ready)
        m_markers.DrawAxesIndicator(dc);
    // Leaves stock objects selected, so the context holds on to no pen, brush or font used by a
    // layer.
    dc.SelectStockObject(NULL_BRUSH);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(ANSI_VAR_FONT);
}

void CPlot3DViewSection::DrawComponentFootprints(CDC& dc)
{
    DrawFootprintsInto(
        dc, {m_image, false},
        SettingColour(m_settings, &CSectionViewSettings::m_backgroundColor, RGB(0, 192, 192)),
        false);
}

// Window targets follow the current scroll and zoom through ToWindow; output targets map the
// visible window onto their own rectangle.
CPoint CPlot3DViewSection::MapToTarget(const TLayerTarget& target, double u, double v) const
{
    if (!target.output)
        return ToWindow(u, v);
    double point[2] = {u, v};
    CPoint pixel;
    WorldToOutput(target.rect, point, pixel);
    return pixel;
}

// Needs a bound section. It first blanks the space between components if the scalar has no values
// there, then draws each component's segments and polygons, hatching those in which the scalar is
// undefined.
void CPlot3DViewSection::DrawFootprintsInto(CDC& dc, const TLayerTarget& target,
                                            COLORREF background, bool everyEntry)
{
    TSavedDC saved(dc);
    const COLORREF outline =
        SettingColour(m_settings, &CSectionViewSettings::m_labelsColor, RGB(0, 0, 0));
    const COLORREF highlight =
        SettingColour(m_settings, &CSectionViewSettings::m_selectionColor, RGB(0, 255, 0));
    CPen outlinePen(PS_SOLID, 0, outline);
    CPen highlightPen(PS_SOLID, 0, highlight);
    CBrush hatch;
    hatch.CreateHatchBrush(HS_FDIAGONAL, outline);
    dc.SelectObject(&outlinePen);
    // In opaque mode the gaps between hatch lines are filled with the background colour, so the
    // raster does not show through.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(background);
    dc.SetPolyFillMode(WINDING);

    std::vector<TPoint2D> plane;
    std::vector<int> counts;
    std::vector<CPoint> points;
    // Leaves its result in the shared points and counts, so they must be used before the next
    // call. Counts splits the points into polygons: 4 and 3 mean points 0 to 3, then 4 to 6.
    auto toTarget = [&](const CPolygonList& polygons)
    {
        polygons.Flatten(plane, counts);
        points.clear();
        for (const TPoint2D& p : plane)
            points.push_back(MapToTarget(target, p.x, p.y));
    };
    const auto& outlines = m_section->GetOutlines();
    // The space between the components is blank where the scalar has values only inside them.
    if (m_scalar && !(m_scalar->m_flags & CVarBase::kOutsideComponents))
    {
        // Hidden components are gathered too, so their interior is not blanked.
        std::vector<CPoint> all;
        std::vector<int> allCounts;
        for (const auto& entry : outlines)
        {
            toTarget(entry.second.m_polygons);
            all.insert(all.end(), points.begin(), points.end());
            allCounts.insert(allCounts.end(), counts.begin(), counts.end());
        }
        CBrush blank(background);
        // In the window the fill spans the frame, but the clip set by DrawComposition still limits
        // it to the image.
        dc.FillRectMinusPolyPolygon(target.output ? target.rect : m_frame, all.data(),
                                    allCounts.data(), static_cast<int>(allCounts.size()), &blank);
    }
    for (const auto& [node, entry] : outlines)
    {
        // Without the callback every component counts as visible and not highlighted.
        const std::uint32_t state = m_nodeFlags ? m_nodeFlags(node) : 0;
        const bool hidden = !everyEntry && (state & (kNodeHidden | kNodeHiddenLike)) != 0;
        const bool highlighted = (state & kNodeHighlighted) != 0;
        if (!hidden)
        {
            if (highlighted)
                dc.SelectObject(&highlightPen);
            for (const TSegment2D& segment : entry.m_segments)
            {
                dc.MoveTo(MapToTarget(target, segment.m_u0, segment.m_v0));
                dc.LineTo(MapToTarget(target, segment.m_u1, segment.m_v1));
            }
        }
        // A hidden component is skipped only if the scalar is defined in it or there is no scalar;
        // otherwise its area is still hatched, without its segments.
        const bool scalarInside = !m_scalar || (entry.m_flags & CSectionFootprint::kScalarDefined);
        if (scalarInside && hidden)
            continue;
        if (scalarInside)
            dc.SelectStockObject(NULL_BRUSH);
        else
            dc.SelectObject(&hatch);
        toTarget(entry.m_polygons);
        if (!counts.empty())
            dc.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
        // The pens are shared by all entries, so the highlight must not carry over to the next
        // one.
        if (highlighted)
            dc.SelectObject(&outlinePen);
    }
}

void CPlot3DViewSection::DrawGrid(CDC& dc)
{
    // Equally spaced lines at the rulers' major ticks, laid out as the rulers run.
    const double h[2] = {static_cast<double>(m_horzRuler.left),
                         static_cast<double>(m_horzRuler.right - 1)};
    const double v[2] = {static_cast<double>(m_vertRuler.bottom - 1),
                         static_cast<double>(m_vertRuler.top)};
    DrawGridInto(dc, {m_image, false}, h, v, m_tickStep);
}

// Mode 1 draws equally spaced lines, mode 2 the lines collected from the section, which ignore the
// pixel ranges and steps. Any other mode, or no settings, draws nothing.
void CPlot3DViewSection::DrawGridInto(CDC& dc, const TLayerTarget& target, const double hPixels[2],
                                      const double vPixels[2], const double steps[2])
{
    const int mode = m_settings ? m_settings->m_gridMode : 0;
    if (mode != 1 && mode != 2)
        return;
    TSavedDC saved(dc);
    CPen pen(PS_SOLID, 0,
             SettingColour(m_settings, &CSectionViewSettings::m_gridColor, RGB(128, 128, 128)));
    dc.SelectObject(&pen);
    if (mode == 2)
    {
        std::vector<TSegment2D> segments;
        m_section->CollectGridLines(segments);
        for (const TSegment2D& s : segments)
        {
            dc.MoveTo(MapToTarget(target, s.m_u0, s.m_v0));
            dc.LineTo(MapToTarget(target, s.m_u1, s.m_v1));
        }
        return;
    }
    const SectionOrientation& o = GetCurrentOrientation();
    const double* d = m_displayExtents;
    auto majorPixels = [](double firstPixel, double lastPixel, double first, double last,
                          double step, std::vector<int>& out)
    {
        TScaleLayout layout;
        LayoutScaleTicks(firstPixel, lastPixel, first, last, step, kRulerPeriod, layout);
        // The phase tells how far the first tick is into a major interval. With phase 8 and
        // interval 10, ticks 2 and 12 are major.
        int counter = layout.majorPhase;
        for (int i = 0; i < layout.count; ++i, ++counter)
            if (counter >= layout.majorInterval)
            {
                counter = 0;
                out.push_back(
                    static_cast<int>(std::floor(layout.firstPixel + i * layout.pixelStep + 0.5)));
            }
    };
    std::vector<int> xs;
    std::vector<int> ys;
    majorPixels(hPixels[0], hPixels[1], o.hSign < 0 ? d[2] : d[0], o.hSign < 0 ? d[0] : d[2],
                steps[0], xs);
    majorPixels(vPixels[0], vPixels[1], o.vSign < 0 ? d[3] : d[1], o.vSign < 0 ? d[1] : d[3],
                steps[1], ys);
    const CRect& r = target.rect;
    for (int x : xs)
    {
        dc.MoveTo(x, r.top);
        // LineTo leaves out its end point, so the exclusive bottom edge gives a line that ends on
        // the last row.
        dc.LineTo(x, r.bottom);
    }
    for (int y : ys)
    {
        dc.MoveTo(r.left, y);
        dc.LineTo(r.right, y);
    }
}

void CPlot3DViewSection::DrawVectors(CDC& dc)
{
    const double size = m_settings ? m_settings->m_vectorSize : 1.0;
    const double headFactor = m_settings ? m_settings->m_arrowheadSize : 0.5;
    const bool equalSize = m_settings && m_settings->m_bVectorsEqualSize != 0;
    // Factor from vector components to pixels. With unit 10, size 1 and a largest magnitude of 50
    // it is 0.2, so the longest vector spans 10 pixels. A zero maximum skips the division.
    double scale = m_arrowUnit * size;
    if (!equalSize && m_vector->GetMaxMagnitude() > 0.0)
        scale /= m_vector->GetMaxMagnitude();
    DrawArrowsInto(dc, m_image, scale, m_arrowUnit * headFactor, 0);
}

void CPlot3DViewSection::DrawArrowsInto(CDC& dc, const CRect& rect, double scale, double head,
                                        int penWidth)
{
    const TArray3D<double>& grid = m_vectorGrid;
    if (grid.GetElementCount() == 0)
        return;
    TSavedDC saved(dc);
    CPen pen(PS_SOLID, penWidth,
             SettingColour(m_settings, &CSectionViewSettings::m_vectorsColor, RGB(0, 0, 0)));
    CBrush brush(
        SettingColour(m_settings, &CSectionViewSettings::m_arrowheadsColor, RGB(196, 196, 32)));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    const SectionOrientation& o = GetCurrentOrientation();
    const bool swapped = o.IsSwapped();
    // Column i runs left to right and row j bottom to top after the orientation.
    const int ni = grid.GetCount(swapped ? 1 : 0);
    const int nj = grid.GetCount(swapped ? 0 : 1);
    // A colour grid that does not match the vector grid is ignored, and the arrows keep the
    // colours from the settings.
    const bool coloured =
        m_colour && m_colourGrid.HasDimensions(grid.GetCount(1), grid.GetCount(0));
    const int w = rect.Width();
    const int h = rect.Height();
    for (int j = 0; j < nj; ++j)
        for (int i = 0; i < ni; ++i)
        {
            // Mirrors the index for a reversed axis: with 5 columns, screen column 0 reads grid
            // column 4. A swap then exchanges the roles, so column and row always index u and v.
            const int gi = o.hSign < 0 ? ni - 1 - i : i;
            const int gj = o.vSign < 0 ? nj - 1 - j : j;
            const int column = swapped ? gj : gi;
            const int row = swapped ? gi : gj;
            const double horizontal = grid.At(column, row, swapped ? 1 : 0);
            const double vertical = grid.At(column, row, swapped ? 0 : 1);
            // A single arrow along an axis stands at the centre of the picture.
            const int x = rect.left + (ni > 1 ? i * (w - 1) / (ni - 1) : (w - 1) / 2);
            const int y = rect.bottom - 1 - (nj > 1 ? j * (h - 1) / (nj - 1) : (h - 1) / 2);
            CPen arrowPen;
            CBrush arrowBrush;
            CPen* oldPen = nullptr;
            CBrush* oldBrush = nullptr;
            if (coloured)
            {
                const double value = m_colourGrid.At(column, row);
                // -DBL_MAX marks a point without a value; its arrow keeps the default pen and
                // brush.
                if (value != -DBL_MAX)
                {
                    const int index =
                        PaletteIndex(value, m_colour->m_paletteMin, m_colour->m_paletteMax);
                    const std::uint8_t* e = m_palette + 4 * index;
                    const COLORREF colour = RGB(e[2], e[1], e[0]);
                    arrowPen.CreatePen(PS_SOLID, penWidth, colour);
                    arrowBrush.CreateSolidBrush(colour);
                    oldPen = dc.SelectObject(&arrowPen);
                    oldBrush = dc.SelectObject(&arrowBrush);
                }
            }
            // The vertical part is negated because pixel rows grow downwards: a component of 2 at
            // scale 5 points 10 pixels up when vSign is 1.
            DrawArrow2D(dc, x, y, o.hSign * scale * horizontal, -o.vSign * scale * vertical, head);
            if (oldPen)
            {
                // The arrow's own pen and brush are destroyed at the end of this pass, so they
                // must be out of the context first.
                dc.SelectObject(oldPen);
                dc.SelectObject(oldBrush);
            }
        }
}

// Only updates the state; DrawOverlays paints the cross. The pixel is kept even when the cross is
// hidden, so ShowCursorCross can bring it back at the same place.
void CPlot3DViewSection::SetCursorCross(CPoint pixel, bool shown)
{
    m_crossShown = shown && m_hasImage && m_section && m_image.PtInRect(pixel) ? 1 : 0;
    m_crossPixel = pixel;
    // Cleared first, so a hidden cross leaves no vector from an earlier position.
    m_cursorVector[0] = m_cursorVector[1] = m_cursorVector[2] = 0.0;
    if (!m_crossShown)
        return;
    double uv[2];
    // ValueAt takes section axes, hence the mapping with orientation.
    PixelToWorld(pixel, uv, true);
    m_section->ValueAt(uv[0], uv[1], nullptr, m_cursorVector, nullptr);
}
