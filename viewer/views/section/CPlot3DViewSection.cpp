// CPlot3DViewSection: layout, zoom and scroll, the mappings, the sampled rasters, the document
// hints and the view states.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "viewer/views/section/CSectViewState.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/CPlotUndoSteps.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/IPlotSectionSource.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ValueScale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Document hints the view reads.
constexpr std::uint32_t kHintCurrentSection = 0x1;
constexpr std::uint32_t kHintSectionPosition = 0x2;
constexpr std::uint32_t kHintSectionsChanged = 0x4;
constexpr std::uint32_t kHintPaletteOfSection = 0x400;
constexpr std::uint32_t kHintUnits = 0x1000;
constexpr std::uint32_t kHintScalarVariable = 0x4000;
constexpr std::uint32_t kHintResults = 0x8000;
constexpr std::uint32_t kHintCurrentObject = 0x10000;
constexpr std::uint32_t kHintTimeStep = 0x20000;
// Contains the kHintTimeStep bit, but OnUpdate handles time steps before testing this mask, so
// there only 0x80 and 0x20 decide.
constexpr std::uint32_t kHintRebind = 0x200A0;
/// Quantity kind of lengths in the units table.
constexpr int kLengthQuantity = 9;
/// Ruler ticks at least this many pixels apart.
constexpr int kTickSpacing = 5;

// Rounds halves upward for either sign: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut
// toward zero and shift negative positions.
int RoundToInt(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Orientation

void SectionOrientation::RotateClockwise()
{
    // The copy is needed because each field is set from one that is overwritten here. Signs (1,1)
    // go to (1,-1), (-1,-1), (-1,1) and back to (1,1) in four turns.
    const SectionOrientation old = *this;
    hAxis = old.vAxis;
    vAxis = old.hAxis;
    hSign = old.vSign;
    vSign = -old.hSign;
}

// Exact inverse of RotateClockwise: signs (1,-1) return to (1,1).
void SectionOrientation::RotateCounterClockwise()
{
    const SectionOrientation old = *this;
    hAxis = old.vAxis;
    vAxis = old.hAxis;
    hSign = -old.vSign;
    vSign = old.hSign;
}

// The flags count from the reset state and not from the present one, so applying the same flags
// twice gives the same orientation.
void SectionOrientation::Apply(int swap, int flipHorizontal, int flipVertical)
{
    Reset();
    if (swap)
        std::swap(hAxis, vAxis);
    if (flipHorizontal)
        hSign = -hSign;
    if (flipVertical)
        vSign = -vSign;
}

// ---------------------------------------------------------------------------------------------
// Construction

CPlot3DViewSection::CPlot3DViewSection(IPlotSectionSource* source, CSectionViewSettings* settings,
                                       const CUnitsTable* units)
    : m_source(source), m_settings(settings), m_units(units)
{
    // One orientation is kept per section normal, so each of the three directions starts with its
    // own stored flags.
    if (m_settings)
        for (int n = 0; n < 3; ++n)
        {
            const CSectionViewSettings::TOrientation& o =
                m_settings->m_orientation[static_cast<std::size_t>(n)];
            m_orientation[n].Apply(o.exchanged, o.horizontalReversed, o.verticalReversed);
        }
}

// Detaches from the document, whose history part would otherwise keep a pointer to a destroyed
// view.
CPlot3DViewSection::~CPlot3DViewSection()
{
    SetUndoDocument(nullptr);
}

// Registers this view as the history for section view steps and binds the two undo callbacks. The
// document is held as a plain pointer, also inside the callbacks, so pass null before it is
// destroyed.
void CPlot3DViewSection::SetUndoDocument(CPlot3DDoc* doc)
{
    // Only its own registration is withdrawn; another view that has registered in the meantime
    // stays in place.
    if (m_undoDocument &&
        m_undoDocument->GetHistoryPart().GetViewHistory(CPlotUndoSteps::stepSectionView) == this)
        m_undoDocument->GetHistoryPart().SetViewHistory(CPlotUndoSteps::stepSectionView, nullptr);
    m_undoDocument = doc;
    m_pushUndoStep = nullptr;
    m_removeUndoSteps = nullptr;
    if (!doc)
        return;
    doc->GetHistoryPart().SetViewHistory(CPlotUndoSteps::stepSectionView, this);
    m_pushUndoStep = [doc](int kind) { doc->GetHistoryPart().PushUndoStep(kind); };
    m_removeUndoSteps = [doc](int kind) { doc->GetHistoryPart().RemoveUndoSteps(kind); };
}

std::unique_ptr<CObject> CPlot3DViewSection::CreateViewSnapshot() const
{
    return CreateViewState();
}

// A snapshot of another type becomes null in the cast, and ApplyViewState ignores null.
void CPlot3DViewSection::ApplyViewSnapshot(const CObject* snapshot)
{
    ApplyViewState(dynamic_cast<const CSectViewState*>(snapshot));
}

CSVarDescriptor* CPlot3DViewSection::GetSectionVariable() const
{
    const CPlotSection* section = m_source ? m_source->GetCurrentSection() : nullptr;
    return section ? section->GetScalarVariable() : nullptr;
}

const SectionOrientation& CPlot3DViewSection::GetOrientation(int normal) const
{
    return m_orientation[std::clamp(normal, 0, 2)];
}

// Without a bound section, the orientation of normal 0 is used, so the mappings can be called at
// any time.
const SectionOrientation& CPlot3DViewSection::GetCurrentOrientation() const
{
    return GetOrientation(m_section ? m_section->GetNormal() : 0);
}

// clear() alone would keep the memory. The empty raster makes the next Refresh with a scalar
// allocate again.
void CPlot3DViewSection::ReleaseRaster()
{
    m_raster.clear();
    m_raster.shrink_to_fit();
    m_rasterWidth = m_rasterHeight = m_rasterStride = 0;
}

// Drops the section and all data sampled from it. Zoom and orientations are left alone; OnUpdate
// sets the zoom itself. Zero zoomed sizes tell Layout that there is no former centre to keep.
void CPlot3DViewSection::Reset()
{
    ReleaseRaster();
    m_vectorGrid.Release();
    m_colourGrid.Release();
    m_section = nullptr;
    m_scalar = m_colour = nullptr;
    m_vector = nullptr;
    m_hasImage = 0;
    m_baseWidth = m_baseHeight = m_zoomedWidth = m_zoomedHeight = 0;
    m_scrollX = m_scrollY = m_scrollEndX = m_scrollEndY = 0;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CPlot3DViewSection::BindSection()
{
    // Takes section, variables and bounds afresh from the source. A picture needs a section with a
    // root piece and a source with a root grid; otherwise the variables are cleared and the other
    // methods stop at m_hasImage.
    m_section = m_source ? m_source->GetCurrentSection() : nullptr;
    const CSectionPiece* root = m_section ? m_section->GetRootPiece() : nullptr;
    if (!m_section || !root || !m_source->GetRootGrid())
    {
        m_hasImage = 0;
        m_scalar = m_colour = nullptr;
        m_vector = nullptr;
        return;
    }
    m_hasImage = 1;
    m_scalar = m_section->GetScalarVariable();
    m_colour = m_section->GetVectorColorVariable();
    m_vector = m_section->GetVectorVariable();
    for (int i = 0; i < 4; ++i)
        m_bounds[i] = root->m_box[i];
    // m_bounds is kept in screen order: low horizontal, low vertical, high horizontal, high
    // vertical. With swapped axes a box (1,2,5,8) becomes (2,1,8,5). After a change of the swap,
    // this method must run again before Layout.
    if (GetCurrentOrientation().IsSwapped())
    {
        std::swap(m_bounds[0], m_bounds[1]);
        std::swap(m_bounds[2], m_bounds[3]);
    }
    if (!m_scalar)
        ReleaseRaster();
    if (!m_vector)
        m_vectorGrid.Release();
    if (!m_colour)
        m_colourGrid.Release();
}

// An empty client area is ignored, so the last usable layout and scroll position survive it.
void CPlot3DViewSection::OnSize(const CRect& client)
{
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    m_client = client;
    Layout();
    if (m_hasImage)
        Refresh(true, true);
}

// Works out all rectangles from m_client, then the picture size from bounds and zoom, and last the
// scroll position. It starts from the client area each time, so repeated calls do not shrink the
// frame further.
void CPlot3DViewSection::Layout()
{
    CRect frame = m_client;
    // With the client at the origin, a minimum of 150 leaves the frame 100 wide after the margins,
    // however small the window.
    frame.right = std::max<LONG>(frame.right, 150);
    frame.bottom = std::max<LONG>(frame.bottom, 150);
    frame.left += 40;
    frame.top += 10;
    frame.right -= 10;
    frame.bottom -= 35 + 2 * m_labelTextHeight / 3;
    m_frame = frame;
    m_image = frame;
    m_image.DeflateRect(2, 2);

    // The visible centre is taken as a fraction of the old picture before its size is overwritten.
    // Scrolling from 100 to 300 in a width of 800 gives 0.25, which is applied to the new size
    // below.
    double cx = 0.0;
    double cy = 0.0;
    if (m_zoomedWidth != 0 && m_zoomedHeight != 0)
    {
        cx = (m_scrollX + m_scrollEndX) / (2.0 * m_zoomedWidth);
        cy = (m_scrollY + m_scrollEndY) / (2.0 * m_zoomedHeight);
    }
    if (m_hasImage)
    {
        const int w = m_image.Width();
        const int h = m_image.Height();
        const double hRange = m_bounds[2] - m_bounds[0];
        const double vRange = m_bounds[3] - m_bounds[1];
        // Ratio of the section's proportions to those of the area. Ranges 4 by 1 in an area of 200
        // by 100 give 2, so the picture is 200 wide and 50 high. With an empty range it stays 1
        // and the picture fills the area.
        double aspect = 1.0;
        if (hRange > 0.0 && vRange > 0.0 && w > 0 && h > 0)
            aspect = (hRange / vRange) / (static_cast<double>(w) / h);
        if (aspect <= 1.0)
        {
            m_baseWidth = RoundToInt(w * aspect);
            m_baseHeight = h;
        }
        else
        {
            m_baseWidth = w;
            m_baseHeight = RoundToInt(h / aspect);
        }
        // A very thin section still gets a few pixels, which also keeps the later divisions by the
        // zoomed size valid.
        m_baseWidth = std::max(m_baseWidth, 5);
        m_baseHeight = std::max(m_baseHeight, 5);
        m_zoomedWidth = RoundToInt(m_baseWidth * m_zoom);
        m_zoomedHeight = RoundToInt(m_baseHeight * m_zoom);
        // The picture sits at the top left of the area: the frame shrinks to it.
        if (m_zoomedWidth < w)
        {
            m_frame.right -= w - m_zoomedWidth;
            m_image.right = m_image.left + m_zoomedWidth;
        }
        if (m_zoomedHeight < h)
        {
            m_frame.bottom -= h - m_zoomedHeight;
            m_image.bottom = m_image.top + m_zoomedHeight;
        }
    }
    m_horzRuler = CRect(m_image.left, m_frame.bottom + 6, m_image.right, m_frame.bottom + 14);
    m_vertRuler = CRect(m_frame.left - 15, m_image.top, m_frame.left - 7, m_image.bottom);
    m_corner = CRect(m_frame.left - 31, m_frame.bottom + 5, m_frame.left - 5, m_frame.bottom + 31);
    if (m_hasImage)
        SetScrollPosition(RoundToInt(m_zoomedWidth * cx) - m_image.Width() / 2,
                          RoundToInt(m_zoomedHeight * cy) - m_image.Height() / 2, true);
    else
        SetScrollPosition(0, 0, false); // both bars shown disabled
    // Centres the label under the ruler: width 200 and text 100 leave 50 free on either side. A
    // text wider than the ruler gets the ruler's width.
    const int spare = m_horzRuler.Width() - m_thouWidth;
    m_unitLabel.left = m_horzRuler.left;
    m_unitLabel.right = m_horzRuler.right;
    if (spare > 0)
    {
        m_unitLabel.left += spare / 2;
        m_unitLabel.right -= spare / 2;
    }
    m_unitLabel.top = m_horzRuler.bottom + 2 * m_labelTextHeight / 3;
    m_unitLabel.bottom = m_unitLabel.top + m_labelTextHeight;
}

// Clamps the position, then derives bars, visible range and ticks from it. Scroll values are
// picture pixels counted from the low end of each world axis, so y grows upward and a flip does
// not change them.
void CPlot3DViewSection::SetScrollPosition(int x, int y, bool recomputeTicks)
{
    if (!m_hasImage)
    {
        m_hBar = TSectScrollBar();
        m_vBar = TSectScrollBar();
        return;
    }
    const int pageW = m_image.Width();
    const int pageH = m_image.Height();
    m_scrollX = std::clamp(x, 0, std::max(m_zoomedWidth - pageW, 0));
    m_scrollY = std::clamp(y, 0, std::max(m_zoomedHeight - pageH, 0));
    m_scrollEndX = m_scrollX + pageW;
    m_scrollEndY = m_scrollY + pageH;
    const SectionOrientation& o = GetCurrentOrientation();
    // A scroll bar counts from the top, the scroll position from the low end. With height 800 and
    // page 200, scrollY 0 puts the thumb at 600 when unflipped and at 0 when flipped.
    m_vBar = {0, m_zoomedHeight - 1, pageH,
              o.vSign < 0 ? m_scrollY : m_zoomedHeight - pageH - m_scrollY, false};
    m_hBar = {0, m_zoomedWidth - 1, pageW,
              o.hSign < 0 ? m_zoomedWidth - pageW - m_scrollX : m_scrollX, false};
    double low[2];
    double high[2];
    // Read without orientation, so that m_visible runs from low to high in screen order even when
    // flipped. Refresh relies on this.
    PixelToWorld(CPoint(m_image.left, m_image.bottom - 1), low, false);
    PixelToWorld(CPoint(m_image.right - 1, m_image.top), high, false);
    m_visible[0] = low[0];
    m_visible[1] = low[1];
    m_visible[2] = high[0];
    m_visible[3] = high[1];
    UpdateDisplayExtents(recomputeTicks);
}

// Without a units table the world values are shown as they are. The tick step is left alone on
// request, so ruler labels keep their spacing while the view only moves.
void CPlot3DViewSection::UpdateDisplayExtents(bool recomputeTicks)
{
    for (int i = 0; i < 4; ++i)
        m_displayExtents[i] =
            m_units ? m_units->ToDisplay(kLengthQuantity, m_visible[i], false) : m_visible[i];
    if (!recomputeTicks)
        return;
    m_tickStep[0] =
        NiceScaleStep(m_displayExtents[0], m_displayExtents[2], m_horzRuler.Width(), kTickSpacing);
    m_tickStep[1] =
        NiceScaleStep(m_displayExtents[1], m_displayExtents[3], m_vertRuler.Height(), kTickSpacing);
}

// Zooms so that the picture point at anchorFraction, counted from the low ends of the screen axes,
// lands on anchorPixel. Near the border the clamp in SetScrollPosition wins and the point may end
// up elsewhere.
void CPlot3DViewSection::SetZoom(double zoom, CPoint anchorPixel, const double anchorFraction[2])
{
    // Written as a negation so that a NaN, which fails every comparison, also becomes the minimum.
    if (!(zoom >= kMinZoom))
        zoom = kMinZoom;
    if (zoom > kMaxZoom)
        zoom = kMaxZoom;
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    Layout();
    const int fx = RoundToInt((m_zoomedWidth - 1) * anchorFraction[0]);
    const int fy = RoundToInt((m_zoomedHeight - 1) * anchorFraction[1]);
    const SectionOrientation& o = GetCurrentOrientation();
    // Window position of the anchor point after Layout has kept the old centre. If it is at 300
    // and should be at 260, the unflipped scroll position grows by 40; hSign turns the direction
    // round for a flipped axis.
    const int wx = o.hSign < 0 ? m_scrollX - 1 + m_image.right - fx : m_image.left - m_scrollX + fx;
    const int wy = o.vSign < 0 ? m_image.top - m_scrollY + fy : m_image.bottom - fy - 1 + m_scrollY;
    SetScrollPosition(m_scrollX - (anchorPixel.x - wx) * o.hSign,
                      m_scrollY + (anchorPixel.y - wy) * o.vSign, true);
    Refresh(true, true);
}

void CPlot3DViewSection::CentreOn(CPoint pixel)
{
    CPoint image(0, 0);
    if (m_section)
        WindowToImage(pixel, image, true);
    // Comes down to the clicked position less half a page: scrolled from 100 to 300, a click at
    // 250 gives 250 + 100 - 200 = 150, so 150 to 350 is shown.
    SetScrollPosition(image.x + m_scrollX - (m_scrollEndX + m_scrollX) / 2,
                      image.y + m_scrollY - (m_scrollEndY + m_scrollY) / 2, false);
    Refresh(true, true);
}

// Normal 0 takes the x and y settings, normal 1 x and z, normal 2 z and y. At least one arrow is
// kept per direction, as the counts become grid dimensions.
void CPlot3DViewSection::GetArrowCounts(int& alongU, int& alongV) const
{
    int x = 20, y = 20, z = 20;
    if (m_settings)
    {
        x = m_settings->m_vectorsAlongX;
        y = m_settings->m_vectorsAlongY;
        z = m_settings->m_vectorsAlongZ;
    }
    const int normal = m_section ? m_section->GetNormal() : 0;
    alongU = normal == 2 ? z : x;
    alongV = normal == 1 ? z : y;
    alongU = std::max(alongU, 1);
    alongV = std::max(alongV, 1);
}

// Samples the visible range again for the raster, the arrows or both. Layout and scroll position
// must be up to date, since m_visible and the size of m_image decide what is sampled.
void CPlot3DViewSection::Refresh(bool raster, bool vectors)
{
    if (!m_hasImage || !m_section)
        return;
    const SectionOrientation& o = GetCurrentOrientation();
    const bool swapped = o.IsSwapped();
    double uA = m_visible[0], uB = m_visible[2], vA = m_visible[1], vB = m_visible[3];
    // m_visible is in screen order, while the section is sampled along its own axes, so a swap is
    // undone here.
    if (swapped)
    {
        std::swap(uA, vA);
        std::swap(uB, vB);
    }
    const int w = m_image.Width();
    const int h = m_image.Height();
    if (raster && m_scalar && w > 0 && h > 0)
    {
        // Rows are padded to a multiple of 4 bytes: a width of 201 takes 204, and the 3 spare
        // bytes are passed to the renderer as the row gap.
        const int stride = (w + 3) & ~3;
        // The buffer is reused while the size stays the same, so scrolling and palette changes
        // allocate nothing.
        if (m_raster.empty() || m_rasterWidth != w || m_rasterHeight != h)
        {
            m_raster.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
            m_rasterWidth = w;
            m_rasterHeight = h;
            m_rasterStride = stride;
            ++m_rasterAllocations;
        }
        std::uint8_t* bits = m_raster.data();
        m_section->RenderScalarImage(uA, uB, vA, vB, true, swapped, w, h, stride - w, bits);
        // The range was sampled unflipped, so flips are made in the buffer. Only the w picture
        // bytes of a row are reversed; including the padding would shift the picture.
        if (o.hSign < 0)
            for (int r = 0; r < h; ++r)
                std::reverse(bits + static_cast<std::ptrdiff_t>(r) * stride,
                             bits + static_cast<std::ptrdiff_t>(r) * stride + w);
        // Half the rows are enough, as each swap settles two; with an odd height the middle row
        // stays.
        if (o.vSign < 0)
            for (int r = 0; r < h / 2; ++r)
                std::swap_ranges(bits + static_cast<std::ptrdiff_t>(r) * stride,
                                 bits + static_cast<std::ptrdiff_t>(r) * stride + w,
                                 bits + static_cast<std::ptrdiff_t>(h - 1 - r) * stride);
        ++m_rasterSamples;
    }
    if (vectors && m_vector)
    {
        int cu = 0;
        int cv = 0;
        GetArrowCounts(cu, cv);
        if (m_colour && !m_colourGrid.HasDimensions(cv, cu))
            m_colourGrid.Resize(cv, cu);
        if (!m_vectorGrid.HasDimensions(cu, cv, 2))
        {
            m_vectorGrid.Allocate(cu, cv, 2);
            ++m_vectorAllocations;
            // Arrow counts across and down the screen. In a picture of 1000 by 800 with 11 arrows
            // each way, the gaps are 100 and 80, and half the smaller one gives an arrow unit of
            // 40.
            const int ch = swapped ? cv : cu;
            const int cw = swapped ? cu : cv;
            // One arrow along an axis spans the whole picture on it.
            m_arrowUnit =
                std::max(10, std::min(w / std::max(ch - 1, 1), h / std::max(cw - 1, 1)) / 2);
        }
        // A single arrow along an axis stands at the centre of the window.
        if (cu == 1)
            uA = uB = 0.5 * (uA + uB);
        if (cv == 1)
            vA = vB = 0.5 * (vA + vB);
        const bool equalSize = m_settings && m_settings->m_bVectorsEqualSize != 0;
        m_section->ResampleVectors(uA, uB, vA, vB, m_vectorGrid, m_colourGrid, true, equalSize);
        ++m_vectorSamples;
    }
}

// ---------------------------------------------------------------------------------------------
// Mappings

void CPlot3DViewSection::WindowToImage(CPoint pixel, CPoint& image, bool orient) const
{
    // Picture x and y start at the low world end, with y upward, while window y runs down. The
    // right and bottom edges are exclusive, hence the -1. For an image from 40 to 140 scrolled by
    // 10, pixel 40 gives 10, or 109 when flipped.
    const SectionOrientation& o = GetCurrentOrientation();
    image.x = orient && o.hSign < 0 ? m_scrollX + m_image.right - pixel.x - 1
                                    : m_scrollX - m_image.left + pixel.x;
    image.y = orient && o.vSign < 0 ? m_scrollY - m_image.top + pixel.y
                                    : m_scrollY + m_image.bottom - 1 - pixel.y;
}

// Inverse of WindowToImage for the same orient value; the two must be changed together. The result
// may lie outside the image area.
void CPlot3DViewSection::ImageToWindow(CPoint image, CPoint& pixel, bool orient) const
{
    const SectionOrientation& o = GetCurrentOrientation();
    pixel.x = orient && o.hSign < 0 ? m_scrollX + m_image.right - 1 - image.x
                                    : image.x + m_image.left - m_scrollX;
    pixel.y = orient && o.vSign < 0 ? image.y + m_image.top - m_scrollY
                                    : m_scrollY + m_image.bottom - 1 - image.y;
}

// With orient the result is in the section's own axis order, flips and swap undone. Without it the
// result stays in screen order, as SetScrollPosition needs.
void CPlot3DViewSection::PixelToWorld(CPoint pixel, double world[2], bool orient) const
{
    CPoint image;
    WindowToImage(pixel, image, orient);
    // Dividing by the size less one puts the first and the last pixel exactly on the bounds; a
    // single pixel has step 0.
    const double hStep =
        m_zoomedWidth > 1 ? (m_bounds[2] - m_bounds[0]) / (m_zoomedWidth - 1) : 0.0;
    const double vStep =
        m_zoomedHeight > 1 ? (m_bounds[3] - m_bounds[1]) / (m_zoomedHeight - 1) : 0.0;
    double h = image.x * hStep + m_bounds[0];
    double v = image.y * vStep + m_bounds[1];
    if (hStep > 0.0 && vStep > 0.0)
    {
        // Snapped to the decimal size of a pixel: coordinates read as the user expects.
        const double m = std::max(std::pow(10.0, std::floor(std::log10(vStep))),
                                  std::pow(10.0, std::floor(std::log10(hStep))));
        // With pixel steps of 0.03 both ways, m is 0.01 and 1.2345 reads 1.23. The coarser of the
        // two axes sets m for both.
        h = std::floor(h / m + 0.5) * m;
        v = std::floor(v / m + 0.5) * m;
    }
    world[0] = h;
    world[1] = v;
    if (orient && GetCurrentOrientation().IsSwapped())
        std::swap(world[0], world[1]);
}

// Swapped axes are exchanged in the caller's array itself, so pass a copy if the point is needed
// afterwards. The pixel is not limited to the visible area.
void CPlot3DViewSection::WorldToWindow(double point[2], CPoint& pixel) const
{
    const SectionOrientation& o = GetCurrentOrientation();
    if (o.IsSwapped())
        std::swap(point[0], point[1]);
    const double hRange = m_bounds[2] - m_bounds[0];
    const double vRange = m_bounds[3] - m_bounds[1];
    const int px =
        hRange != 0.0 ? RoundToInt((m_zoomedWidth - 1) * (point[0] - m_bounds[0]) / hRange) : 0;
    const int py =
        vRange != 0.0 ? RoundToInt((m_zoomedHeight - 1) * (point[1] - m_bounds[1]) / vRange) : 0;
    pixel.x = o.hSign < 0 ? m_image.right - px - 1 + m_scrollX : m_image.left - m_scrollX + px;
    pixel.y = o.vSign < 0 ? m_image.top - m_scrollY + py : m_image.bottom - py - 1 + m_scrollY;
}

void CPlot3DViewSection::WorldRectToWindowRect(const double rect[4], CRect& out) const
{
    double a[2] = {rect[0], rect[1]};
    double b[2] = {rect[2], rect[3]};
    CPoint pa;
    CPoint pb;
    WorldToWindow(a, pa);
    WorldToWindow(b, pb);
    // A flip can reverse the order of the corners, so they are sorted again. The +1 makes right
    // and bottom exclusive: a single point gives a rectangle of one pixel.
    out.left = std::min(pa.x, pb.x);
    out.right = std::max(pa.x, pb.x) + 1;
    out.top = std::min(pa.y, pb.y);
    out.bottom = std::max(pa.y, pb.y) + 1;
}

// ---------------------------------------------------------------------------------------------
// Document hints

void CPlot3DViewSection::OnUpdate(std::uint32_t hint)
{
    // New results outrank all other hints: the old section is dropped before anything else can use
    // it, and zoom, drag and mode go back to their start. The binding at the end then takes the
    // new section.
    if (hint & kHintResults)
    {
        Reset();
        m_zoom = 1.0;
        StopDrag(false);
        SetMode(kModeMove);
        hint = ~kHintCurrentObject;
    }
    else if (hint & kHintTimeStep)
    {
        // A new time step leaves zoom and scroll position as they are; only the data is bound and
        // sampled again.
        BindSection();
        if (m_hasImage)
            Refresh(true, true);
        return;
    }
    else if (!(hint & (kHintCurrentSection | kHintSectionsChanged)))
    {
        if (!m_hasImage)
            return;
        if (hint & kHintScalarVariable)
            ReleaseRaster();
        // The first match decides, from the widest refresh to the narrowest; a palette or scalar
        // change leaves the arrows alone. Units are tested separately, since they affect the
        // rulers and may come with any of these.
        if (hint & kHintRebind)
        {
            BindSection();
            Refresh(true, true);
        }
        else if (hint & kHintSectionPosition)
            Refresh(true, true);
        else if (hint & (kHintPaletteOfSection | kHintScalarVariable))
            Refresh(true, false);
        if (hint & kHintUnits)
            UpdateDisplayExtents(true);
        return;
    }
    // Layout needs the bounds and m_hasImage set by BindSection, and Refresh needs the visible
    // range set by Layout.
    BindSection();
    Layout();
    if (m_hasImage)
        Refresh(true, true);
}

void CPlot3DViewSection::UpdateProbeBar(std::uint32_t hint)
{
    if (!m_section)
        return;
    // Plane moved or turned, variables, units or time step: new values at the same point.
    constexpr std::uint32_t kValuesChanged = 0x21022;
    constexpr std::uint32_t kCurrentObject = 0x10000;
    // The point is tracked first, so that the bar is updated after it. A change of the current
    // object alone updates the bar without tracking.
    if ((hint & kValuesChanged) && m_actions.trackSectionPoint)
        m_actions.trackSectionPoint(m_section, m_cursorPoint, true);
    if ((hint & (kValuesChanged | kCurrentObject)) && m_actions.updateProbeBar)
        m_actions.updateProbeBar();
}

// ---------------------------------------------------------------------------------------------
// States and history

std::unique_ptr<CSectViewState> CPlot3DViewSection::CreateViewState() const
{
    // The centre is stored as a fraction of the picture, so a state can be applied in a window of
    // another size.
    auto state = std::make_unique<CSectViewState>();
    state->m_zoom = m_zoom;
    if (m_zoomedWidth != 0 && m_zoomedHeight != 0)
    {
        state->m_centreX = (m_scrollX + m_scrollEndX) / (2.0 * m_zoomedWidth);
        state->m_centreY = (m_scrollY + m_scrollEndY) / (2.0 * m_zoomedHeight);
    }
    for (int n = 0; n < 3; ++n)
    {
        state->m_flags[n][0] = m_orientation[n].IsSwapped() ? 1 : 0;
        state->m_flags[n][1] = m_orientation[n].hSign < 0 ? 1 : 0;
        state->m_flags[n][2] = m_orientation[n].vSign < 0 ? 1 : 0;
    }
    return state;
}

// Orientations come first because BindSection orders the bounds by them. Without a picture they
// are still taken over, but zoom and centre are not.
void CPlot3DViewSection::ApplyViewState(const CSectViewState* state)
{
    if (!state)
        return;
    for (int n = 0; n < 3; ++n)
        m_orientation[n].Apply(state->m_flags[n][0], state->m_flags[n][1], state->m_flags[n][2]);
    BindSection();
    if (!m_hasImage)
        return;
    // A record from a file may hold any number: the zoom stays in its range.
    m_zoom = state->m_zoom >= kMinZoom ? std::min(state->m_zoom, kMaxZoom) : kMinZoom;
    // Layout must run first to give the zoomed size that the stored fractions refer to; the centre
    // it keeps itself is then replaced.
    Layout();
    SetScrollPosition(RoundToInt(m_zoomedWidth * state->m_centreX) - m_image.Width() / 2,
                      RoundToInt(m_zoomedHeight * state->m_centreY) - m_image.Height() / 2, false);
    Refresh(true, true);
}

// Call before the change: the pending state is the one to return to. EndRecordedChange commits it
// and adds an undo step to the document only if the commit succeeds.
void CPlot3DViewSection::BeginRecordedChange()
{
    m_history.SetPending(CreateViewState());
}

void CPlot3DViewSection::EndRecordedChange()
{
    if (m_history.Commit() && m_pushUndoStep)
        m_pushUndoStep(2);
}

void CPlot3DViewSection::OnPreviousView()
{
    std::unique_ptr<CSectViewState> present;
    // At the end of the history the present view is in no entry yet. It is appended when stepping
    // back, so that OnNextView can return to it.
    if (m_history.IsAtEnd())
        present = CreateViewState();
    if (m_history.GetCount() == 0)
        return;
    // At position 0 there is nothing earlier, and the first entry is simply applied again.
    if (m_history.GetPosition() != 0)
    {
        m_history.SetPosition(m_history.GetPosition() - 1);
        if (present)
            m_history.Append(std::move(present));
    }
    // The position is read after the append, so this relies on Append leaving it where SetPosition
    // put it.
    ApplyViewState(static_cast<const CSectViewState*>(m_history.GetEntry(m_history.GetPosition())));
}

void CPlot3DViewSection::OnNextView()
{
    if (m_history.IsAtEnd() || m_history.GetPosition() + 1 >= m_history.GetCount())
        return;
    m_history.SetPosition(m_history.GetPosition() + 1);
    ApplyViewState(static_cast<const CSectViewState*>(m_history.GetEntry(m_history.GetPosition())));
}

// Returns to zoom 1, where the entire section fits, but keeps the orientation. The recorded views
// go, and the document's steps for them with them, so that undo does not call for entries that are
// gone.
void CPlot3DViewSection::OnResetView()
{
    m_zoom = 1.0;
    Layout();
    Refresh(true, true);
    m_history.Clear();
    if (m_removeUndoSteps)
        m_removeUndoSteps(2);
}

bool CPlot3DViewSection::CanPreviousView() const
{
    return m_hasImage && m_history.GetCount() > 0 && m_history.GetPosition() > 0;
}

bool CPlot3DViewSection::CanNextView() const
{
    return m_hasImage && !m_history.IsAtEnd() && m_history.GetPosition() + 1 < m_history.GetCount();
}

// Stores the same three flags that the constructor applies, under the normal of the bound section;
// the other normals keep theirs.
void CPlot3DViewSection::SaveOrientationToSettings()
{
    if (!m_settings || !m_section)
        return;
    const SectionOrientation& o = GetCurrentOrientation();
    CSectionViewSettings::TOrientation& stored =
        m_settings
            ->m_orientation[static_cast<std::size_t>(std::clamp(m_section->GetNormal(), 0, 2))];
    stored.exchanged = o.IsSwapped() ? 1 : 0;
    stored.horizontalReversed = o.hSign < 0 ? 1 : 0;
    stored.verticalReversed = o.vSign < 0 ? 1 : 0;
}

void CPlot3DViewSection::FlipHorizontal()
{
    if (!m_hasImage)
        return;
    BeginRecordedChange();
    m_orientation[std::clamp(m_section->GetNormal(), 0, 2)].FlipHorizontal();
    // The same scroll values show the same part of the section mirrored, but bars and visible
    // range have to follow the new sign. Bounds and picture size do not depend on it, so no Layout
    // is needed.
    SetScrollPosition(m_scrollX, m_scrollY, true);
    Refresh(true, true);
    EndRecordedChange();
    SaveOrientationToSettings();
}

void CPlot3DViewSection::FlipVertical()
{
    if (!m_hasImage)
        return;
    BeginRecordedChange();
    m_orientation[std::clamp(m_section->GetNormal(), 0, 2)].FlipVertical();
    SetScrollPosition(m_scrollX, m_scrollY, true);
    Refresh(true, true);
    EndRecordedChange();
    SaveOrientationToSettings();
}

// Unlike a flip, a rotation exchanges the axes. The bounds must therefore be ordered again by
// BindSection and the picture fitted again by Layout before sampling.
void CPlot3DViewSection::Rotate(bool clockwise)
{
    if (!m_hasImage)
        return;
    BeginRecordedChange();
    SectionOrientation& o = m_orientation[std::clamp(m_section->GetNormal(), 0, 2)];
    if (clockwise)
        o.RotateClockwise();
    else
        o.RotateCounterClockwise();
    BindSection();
    Layout();
    Refresh(true, true);
    EndRecordedChange();
    SaveOrientationToSettings();
}
