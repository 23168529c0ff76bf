// CPlotSection: the images the views draw of a section: the palette-index image of the scalar
// and the pixel rasters of the vector and of its colour variable, coarse pieces first and the
// finer children over them, with the components' footprints blanked where a variable has no
// values.
#include "viewer/fields/CPlotSection.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/GridLineSearch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

/// Footprints narrower or lower than this are not blanked.
constexpr double kMinFootprintExtent = 1e-4;

/// The first pixel at or after line k: the pixels of the runs in cells below k.
int PixelOfLine(const TPixelRunArray& runs, int line)
{
    int pixels = 0;
    for (int i = 0; i < runs.GetCount(); ++i)
        if (runs[i].m_cell < line)
            pixels += runs[i].m_count;
    return pixels;
}

/// The pixels p of a row of `count` pixels from `start` in steps of `step` whose position
/// lies in [low, high]: first and last, false when none. With fewer than two pixels the single
/// one when `start` lies in the range.
bool PixelRange(double start, double step, int count, double low, double high, int& first,
                int& last)
{
    if (count < 1)
        return false;
    // A zero step, from a window without extent, is handled like a single pixel; the divisions
    // below need a positive step.
    if (count < 2 || step <= 0.0)
    {
        first = last = 0;
        return start >= low && start <= high;
    }
    const double end = start + step * (count - 1);
    // Testing the end positions directly keeps rounding in the division from dropping an edge
    // pixel. With start 0, step 0.5, count 5 and the range [0.6, 1.6], first is ceil(1.2) = 2 and
    // last is floor(3.2) = 3. A range beside the row ends with first > last after the limits and
    // gives false.
    first = start >= low && start <= high ? 0
                                          : static_cast<int>(std::ceil((low - start) / step));
    last = end >= low && end <= high ? count - 1
                                     : static_cast<int>(std::floor((high - start) / step));
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    return first <= last;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Palette-index image

int CPlotSection::RenderScalarImage(double ua, double ub, double va, double vb, bool paletteRange,
                                    bool transpose, int width, int height, int rowGap,
                                    std::uint8_t* bytes) const
{
    // The result tells whether the section has a scalar, not whether something was drawn: unusable
    // arguments leave the bytes untouched and still return 1.
    if (!m_scalar)
        return 0;
    if (!m_root || !bytes || width < 1 || height < 1 || rowGap < 0)
        return 1;
    const double rangeMin = paletteRange ? m_scalar->m_paletteMin : m_scalar->m_domainMin;
    const double rangeMax = paletteRange ? m_scalar->m_paletteMax : m_scalar->m_domainMax;
    // Rendering starts at the piece found for the window instead of at the root. The corner order
    // here is u, v, u, v, while the window array below is ua, ub, va, vb.
    const CSectionPiece* piece = CSectionPiece::FindPieceContaining(m_root.get(), ua, va, ub, vb);
    const double window[4] = {ua, ub, va, vb};
    RenderPieceImage(*piece, window, transpose, rangeMin, rangeMax, width, height, rowGap, bytes);
    return 1;
}

// Draws the piece's own cells over the whole pixel rectangle, then calls itself for each child on
// the pixels it covers. The children must come last, as they overwrite what lies under them, and
// they need the pixel runs that the parent's rendering fills in.
void CPlotSection::RenderPieceImage(const CSectionPiece& piece, const double window[4],
                                    bool transpose, double rangeMin, double rangeMax, int width,
                                    int height, int rowGap, std::uint8_t* bytes) const
{
    const CGrid& grid = *piece.m_grid;
    const TArray1D& uLines = grid.GetAxis(m_axes[0]);
    const TArray1D& vLines = grid.GetAxis(m_axes[1]);
    const int nu = uLines.GetCount();
    const int nv = vLines.GetCount();
    // HasDimensions takes rows before columns, while At takes the column first. A piece whose
    // scalar raster does not fit its grid returns here, before its children are visited.
    if (nu < 2 || nv < 2 || !piece.m_scalar.HasDimensions(nv, nu) || width < 1 || height < 1)
        return;
    // The pixels are spread over the limited window, so a window reaching past the piece's lines
    // shows the part inside them across the full width and height.
    const double ua = std::clamp(window[0], uLines[0], uLines[nu - 1]);
    const double ub = std::clamp(window[1], uLines[0], uLines[nu - 1]);
    const double va = std::clamp(window[2], vLines[0], vLines[nv - 1]);
    const double vb = std::clamp(window[3], vLines[0], vLines[nv - 1]);

    // Without children and invalid nodes every cell is drawn: no mask is made (it would be
    // as large as the piece, on every redraw).
    TArray2D<std::uint8_t> mask;
    const TArray2D<std::uint8_t>* valid = piece.m_validity.get();
    // A validity raster of another size cannot be indexed by this piece's nodes and is treated as
    // absent.
    if (valid && !valid->HasDimensions(nv, nu))
        valid = nullptr;
    if (!piece.m_children.empty() || valid)
        BuildCellMask(piece, mask, 0, 0, 0, 0);
    // A cell is blanked when its four corner nodes are invalid; one valid corner keeps it. This
    // comes after BuildCellMask, which has to size the mask first.
    if (valid)
        for (int r = 0; r + 1 < nv; ++r)
            for (int c = 0; c + 1 < nu; ++c)
                if (!valid->At(c, r) && !valid->At(c + 1, r) && !valid->At(c, r + 1) &&
                    !valid->At(c + 1, r + 1))
                    mask.At(c, r) = 0;

    TPixelRunArray xRuns;
    TPixelRunArray yRuns;
    const TIndexImage image{bytes, width, height, rowGap};
    if (!transpose)
    {
        xRuns.SetSize(nu);
        yRuns.SetSize(nv);
        RenderCellsToIndices(uLines, vLines, piece.m_scalar, piece.m_diagonal, mask, ua, ub, va,
                             vb, rangeMin, rangeMax, image, xRuns, yRuns);
    }
    else
    {
        // With the axes exchanged v runs along x, so nodes, centres, mask, lines, window and run
        // sizes are swapped together. Swapping just some of them would pair values with the wrong
        // lines.
        TArray2D<double> nodes;
        TArray2D<double> centres;
        TArray2D<std::uint8_t> cells;
        nodes.SetTransposedView(piece.m_scalar);
        centres.SetTransposedView(piece.m_diagonal);
        cells.SetTransposedView(mask);
        xRuns.SetSize(nv);
        yRuns.SetSize(nu);
        RenderCellsToIndices(vLines, uLines, nodes, centres, cells, va, vb, ua, ub, rangeMin,
                             rangeMax, image, xRuns, yRuns);
    }

    // The pixels' positions along x and y: a child is rendered over the positions of the
    // pixels it takes, so that its pixels show the values at their own places.
    const double xa = transpose ? va : ua;
    const double ya = transpose ? ua : va;
    // The first and last pixels lie on the window's ends, hence the division by width - 1: five
    // pixels over 0 to 1 are 0.25 apart. A single pixel sits at the start.
    const double dx = width < 2 ? 0.0 : ((transpose ? vb : ub) - xa) / (width - 1);
    const double dy = height < 2 ? 0.0 : ((transpose ? ub : vb) - ya) / (height - 1);
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
    {
        // The index box holds the child's first u line, first v line, last u line and last v line,
        // counted in the lines of this piece.
        const int* index = child->m_indexBox;
        // x1 and y1 are one past the child's last pixel, so x1 - x0 is its width in pixels.
        const int x0 = PixelOfLine(xRuns, transpose ? index[1] : index[0]);
        const int x1 = PixelOfLine(xRuns, transpose ? index[3] : index[2]);
        const int y0 = PixelOfLine(yRuns, transpose ? index[0] : index[1]);
        const int y1 = PixelOfLine(yRuns, transpose ? index[2] : index[3]);
        // A child narrower than a pixel leaves the parent's pixels.
        if (x1 <= x0 || y1 <= y0)
            continue;
        const double xWindow[2] = {xa + x0 * dx, xa + (x1 - 1) * dx};
        const double yWindow[2] = {ya + y0 * dy, ya + (y1 - 1) * dy};
        // Back from x and y to the u, v order that the recursive call expects, whichever way the
        // image is turned.
        const double childWindow[4] = {transpose ? yWindow[0] : xWindow[0],
                                       transpose ? yWindow[1] : xWindow[1],
                                       transpose ? xWindow[0] : yWindow[0],
                                       transpose ? xWindow[1] : yWindow[1]};
        // One image row takes width + rowGap bytes. With width 100, gap 4, x0 = 20 and y0 = 10 the
        // child starts at byte 1060. The cast makes the product in pointer width.
        std::uint8_t* at = bytes + static_cast<std::ptrdiff_t>(y0) * (width + rowGap) + x0;
        // The larger gap keeps the row stride: a child 30 pixels wide in that image gets the gap
        // 74, and 30 + 74 is again 104.
        RenderPieceImage(*child, childWindow, transpose, rangeMin, rangeMax, x1 - x0, y1 - y0,
                         rowGap + width - (x1 - x0), at);
    }
}

// ---------------------------------------------------------------------------------------------
// Vector pixels

int CPlotSection::ResampleVectors(double ua, double ub, double va, double vb,
                                  TArray3D<double>& vectors, TArray2D<double>& colours,
                                  bool planeOrder, bool normalise) const
{
    if (!m_vector)
        return 0;
    // The caller sets the raster size by the dimensions of `vectors`: columns, rows, components.
    const int columns = vectors.GetCount(0);
    const int rows = vectors.GetCount(1);
    const int components = vectors.GetCount(2);
    if (!m_root || columns < 1 || rows < 1 || components < 1)
        return 1;
    const double* box = m_root->m_box;
    ua = std::clamp(ua, box[0], box[2]);
    ub = std::clamp(ub, box[0], box[2]);
    va = std::clamp(va, box[1], box[3]);
    vb = std::clamp(vb, box[1], box[3]);
    // Colours are optional: an array that does not match the vector raster is left alone. -DBL_MAX
    // marks a pixel without a colour value.
    const bool hasColours = colours.HasDimensions(rows, columns);
    if (hasColours && !m_vectorColour)
        colours.Fill(-DBL_MAX);

    // Plane order puts the two in-plane components first and the normal one third; otherwise the
    // components keep their own order.
    const int plane[3] = {m_axes[0], m_axes[1], m_axes[2]};
    const int world[3] = {0, 1, 2};
    const double window[4] = {ua, ub, va, vb};
    ResamplePieceVectors(*m_root, window, planeOrder ? plane : world, vectors, colours);

    const bool vectorOutside = (m_vector->m_flags & CVarBase::kOutsideComponents) != 0;
    const bool colourOutside =
        !m_vectorColour || (m_vectorColour->m_flags & CVarBase::kOutsideComponents) != 0;
    const bool useBytes = !vectorOutside || !colourOutside;
    TArray2D<std::uint8_t> outside;
    if (useBytes)
    {
        // Each pixel starts as outside and is set to 0 by a footprint that covers it, so what is
        // still 1 after the loop lies in none of those handled.
        outside.EnsureDimensions(rows, columns);
        outside.Fill(1);
    }
    const double du = columns < 2 ? 0.0 : (ub - ua) / (columns - 1);
    const double dv = rows < 2 ? 0.0 : (vb - va) / (rows - 1);
    for (int i = 0; i < m_footprintCount; ++i)
    {
        const CSectionFootprint& record = m_footprints[static_cast<std::size_t>(i)];
        if (!useBytes && (record.m_flags & CSectionFootprint::kVectorDefined))
            continue;
        CSectionFootprint::TShape shape;
        CSectionFootprint::GetShape(record, shape);
        const double* b = shape.m_box;
        if (b[2] - b[0] <= kMinFootprintExtent || b[3] - b[1] <= kMinFootprintExtent)
            continue;
        // Written as a negated overlap so that a NaN bound counts as no overlap.
        if (!(b[0] <= ub && b[2] >= ua && b[1] <= vb && b[3] >= va))
            continue;
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        if (!PixelRange(ua, du, columns, b[0], b[2], c0, c1) ||
            !PixelRange(va, dv, rows, b[1], b[3], r0, r1))
            continue;
        const bool clearVector = !(record.m_flags & CSectionFootprint::kVectorDefined);
        const bool clearColour = m_vectorColour && hasColours &&
                                 !(record.m_flags & CSectionFootprint::kColourDefined);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
            {
                // For a rectangle the pixel range is already exact; other shapes fill just part of
                // their box and need a test of each pixel's position.
                if (!shape.m_rectangle &&
                    !CSectionFootprint::ContainsPoint(shape, ua + c * du, va + r * dv))
                    continue;
                if (clearVector)
                    for (int k = 0; k < components; ++k)
                        vectors.At(c, r, k) = 0.0;
                if (clearColour)
                    colours.At(c, r) = -DBL_MAX;
                if (useBytes)
                    outside.At(c, r) = 0;
            }
    }
    // A vector without values outside the components is zeroed where no footprint claimed the
    // pixel; with no footprints at all, that is the whole raster.
    if (!vectorOutside)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (outside.At(c, r))
                    for (int k = 0; k < components; ++k)
                        vectors.At(c, r, k) = 0.0;
    if (!colourOutside && hasColours)
        colours.Fill(-DBL_MAX);

    // Comes after the blanking, so zeroed pixels have length 0 and are not divided. With two
    // components (3, 4) becomes (0.6, 0.8); with three, the normal part counts in the length too.
    if (normalise)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const int n = components == 3 ? 3 : std::min(components, 2);
                double length = 0.0;
                for (int k = 0; k < n; ++k)
                    length += vectors.At(c, r, k) * vectors.At(c, r, k);
                length = std::sqrt(length);
                if (length > 0.0)
                    for (int k = 0; k < n; ++k)
                        vectors.At(c, r, k) /= length;
            }
    return 1;
}

void CPlotSection::ResampleVectorsAll(TArray3D<double>& vectors, TArray2D<double>& colours,
                                      bool planeOrder, bool normalise) const
{
    if (!m_root)
        return;
    // The box is stored as u, v, u, v and has to be reordered to ua, ub, va, vb.
    const double* box = m_root->m_box;
    ResampleVectors(box[0], box[2], box[1], box[3], vectors, colours, planeOrder, normalise);
}

void CPlotSection::ResamplePieceVectors(const CSectionPiece& piece, const double window[4],
                                        const int componentMap[3], TArray3D<double>& vectors,
                                        TArray2D<double>& colours) const
{
    const CGrid& grid = *piece.m_grid;
    const TArray1D& uLines = grid.GetAxis(m_axes[0]);
    const TArray1D& vLines = grid.GetAxis(m_axes[1]);
    const int columns = vectors.GetCount(0);
    const int rows = vectors.GetCount(1);
    const double ua = window[0], ub = window[1], va = window[2], vb = window[3];
    // The piece fills the whole window from its own nodes first; the children then replace the
    // pixels inside their boxes.
    ResampleComponents(uLines, vLines, piece.m_vector, ua, ub, va, vb, componentMap, vectors);
    const bool hasColours = m_vectorColour && colours.HasDimensions(rows, columns);
    if (hasColours)
        ResampleRaster(uLines, vLines, piece.m_colour, ua, ub, va, vb, colours);

    const double du = columns < 2 ? 0.0 : (ub - ua) / (columns - 1);
    const double dv = rows < 2 ? 0.0 : (vb - va) / (rows - 1);
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
    {
        const double* box = child->m_box;
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        if (!PixelRange(ua, du, columns, box[0], box[2], c0, c1) ||
            !PixelRange(va, dv, rows, box[1], box[3], r0, r1))
            continue;
        // Both sub-arrays must be views, as the child's results reach the caller's rasters through
        // them. SubView takes inclusive last indices, SetView takes sizes.
        TArray3D<double> subVectors =
            vectors.SubView(c0, c1, r0, r1, 0, vectors.GetCount(2) - 1);
        TArray2D<double> subColours;
        if (hasColours)
            subColours.SetView(colours, c0, r0, c1 - c0 + 1, r1 - r0 + 1);
        // The child gets the positions of its first and last pixels, not its own box, so the pixel
        // spacing stays du and dv. With ua = 0, du = 0.1 and pixels 3 to 6 the window is 0.3 to
        // 0.6.
        const double childWindow[4] = {ua + c0 * du, ua + c1 * du, va + r0 * dv, va + r1 * dv};
        ResamplePieceVectors(*child, childWindow, componentMap, subVectors, subColours);
    }
}
