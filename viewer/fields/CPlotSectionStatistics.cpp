// CPlotSection: the extremes of the scalar over the piece tree and the information area (a
// rectangle on the plane with the integrals of the scalar and of the flux through it).
#include "viewer/fields/CPlotSection.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/GridLineSearch.h"
#include "viewer/fields/IPlotSectionSource.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace
{

/// The hint of a changed information area.
constexpr std::uint32_t kInfoAreaHint = 0x2000;

/// FindLineCell for a coordinate that may lie on or beyond an end line: such a coordinate
/// takes the end cell with fraction 0 (first line) or 1 (last line).
void FindLineCellClamped(double x, const TArray1D& lines, bool upperBound, int& cell,
                         double& fraction)
{
    if (FindLineCell(x, lines, upperBound, cell, &fraction))
        return;
    const int last = lines.GetCount() - 2;
    if (x <= lines[0])
    {
        cell = 0;
        fraction = 0.0;
    }
    else
    {
        cell = std::max(last, 0);
        fraction = 1.0;
    }
}

/// The lines of a grid axis as a dense array.
std::vector<double> LinesOf(const TArray1D& lines, int first, int last)
{
    // A copy is needed because IntegrateRaster reads plain pointers and IntegrateArea replaces the
    // end values by the edges of the area. Both ends are included.
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        out.push_back(lines[i]);
    return out;
}

/// Plane `component` of a piece's vector raster as a dense 2-D array of columns first .. last
/// and rows bottom .. top.
void CopyPlane(const TArray3D<double>& vector, int component, int first, int last, int bottom,
               int top, TArray2D<double>& out)
{
    // Sizes are given as rows, columns, but elements are addressed as column, row. Node (first,
    // bottom) becomes (0, 0).
    out.EnsureDimensions(top - bottom + 1, last - first + 1);
    for (int r = bottom; r <= top; ++r)
        for (int c = first; c <= last; ++c)
            out.At(c - first, r - bottom) = vector.At(c, r, component);
}

// The scalar counterpart of CopyPlane. The caller changes the edge nodes of the result, which must
// not reach the piece's own raster.
void CopyNodes(const TArray2D<double>& nodes, int first, int last, int bottom, int top,
               TArray2D<double>& out)
{
    out.EnsureDimensions(top - bottom + 1, last - first + 1);
    for (int r = bottom; r <= top; ++r)
        for (int c = first; c <= last; ++c)
            out.At(c - first, r - bottom) = nodes.At(c, r);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Extrema

void CSectionPiece::FindExtrema(const CSectionPiece& piece, const CSectionPiece*& minPiece,
                                int& minColumn, int& minRow, double& minValue,
                                const CSectionPiece*& maxPiece, int& maxColumn, int& maxRow,
                                double& maxValue)
{
    // The outputs are reset before the first return. A null piece with DBL_MAX or -DBL_MAX
    // therefore means that no value was found.
    minPiece = maxPiece = nullptr;
    minColumn = minRow = maxColumn = maxRow = 0;
    minValue = DBL_MAX;
    maxValue = -DBL_MAX;
    const TArray2D<double>& scalar = piece.m_scalar;
    if (scalar.IsEmpty())
        return;
    // Without children and invalid nodes nothing has to be hidden, and the raster is searched
    // directly without the two copies.
    if (piece.m_children.empty() && !piece.m_validity)
    {
        minValue = scalar.FindMinimum(minColumn, minRow);
        maxValue = scalar.FindMaximum(maxColumn, maxRow);
        minPiece = maxPiece = &piece;
        return;
    }
    // Two copies, because a hidden node must lose both searches: it becomes DBL_MAX in the one for
    // the minimum and -DBL_MAX in the one for the maximum.
    TArray2D<double> lowCopy;
    TArray2D<double> highCopy;
    lowCopy.CopyFrom(scalar);
    highCopy.CopyFrom(scalar);
    const int nu = scalar.GetColumnCount();
    const int nv = scalar.GetRowCount();
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
    {
        const CSectionPiece* cMinPiece = nullptr;
        const CSectionPiece* cMaxPiece = nullptr;
        int cMinC = 0, cMinR = 0, cMaxC = 0, cMaxR = 0;
        double cMin = DBL_MAX;
        double cMax = -DBL_MAX;
        FindExtrema(*child, cMinPiece, cMinC, cMinR, cMin, cMaxPiece, cMaxC, cMaxR, cMax);
        // The strict comparison keeps the first child found on equal values. As this piece's own
        // nodes are compared last, a child also wins a tie against its parent.
        if (cMin < minValue)
        {
            minValue = cMin;
            minPiece = cMinPiece;
            minColumn = cMinC;
            minRow = cMinR;
        }
        if (cMax > maxValue)
        {
            maxValue = cMax;
            maxPiece = cMaxPiece;
            maxColumn = cMaxC;
            maxRow = cMaxR;
        }
        const int* box = child->m_indexBox;
        // A child spanning a single cell of this piece in a direction has no inner nodes to hide.
        // For the index box 2, 3, 5, 6 the hidden nodes are columns 3 to 4 and rows 4 to 5; the
        // finer values of the child stand for them.
        if (box[2] - box[0] > 1 && box[3] - box[1] > 1)
        {
            // Nodes on the child's outline are shared with this piece and stay.
            for (int r = std::max(box[1] + 1, 0); r <= std::min(box[3] - 1, nv - 1); ++r)
                for (int c = std::max(box[0] + 1, 0); c <= std::min(box[2] - 1, nu - 1); ++c)
                {
                    lowCopy.At(c, r) = DBL_MAX;
                    highCopy.At(c, r) = -DBL_MAX;
                }
        }
    }
    // Nodes marked 0 take no part in either search. A validity raster of another size is ignored.
    if (const TArray2D<std::uint8_t>* valid = piece.m_validity.get())
        if (valid->HasDimensions(nv, nu))
            for (int r = 0; r < nv; ++r)
                for (int c = 0; c < nu; ++c)
                    if (valid->At(c, r) == 0)
                    {
                        lowCopy.At(c, r) = DBL_MAX;
                        highCopy.At(c, r) = -DBL_MAX;
                    }
    int c = 0;
    int r = 0;
    // If every node was hidden, the minimum is DBL_MAX, which is not below minValue, so the
    // child's result or the null piece stays.
    const double low = lowCopy.FindMinimum(c, r);
    if (low < minValue)
    {
        minValue = low;
        minPiece = &piece;
        minColumn = c;
        minRow = r;
    }
    const double high = highCopy.FindMaximum(c, r);
    if (high > maxValue)
    {
        maxValue = high;
        maxPiece = &piece;
        maxColumn = c;
        maxRow = r;
    }
}

bool CPlotSection::EnsureExtrema()
{
    if (!m_scalar)
        return false;
    // The result is kept until m_extremaValid is cleared. Whatever changes the scalar or the piece
    // tree has to clear it, as m_minPiece and m_maxPiece point into that tree.
    if (m_extremaValid)
        return true;
    m_minPiece = m_maxPiece = nullptr;
    m_minValue = DBL_MAX;
    m_maxValue = -DBL_MAX;
    m_minNode[0] = m_minNode[1] = m_maxNode[0] = m_maxNode[1] = 0;
    if (m_root)
        CSectionPiece::FindExtrema(*m_root, m_minPiece, m_minNode[0], m_minNode[1], m_minValue,
                                   m_maxPiece, m_maxNode[0], m_maxNode[1], m_maxValue);
    // Set even without a root, so the search is not repeated; the location getters then reject the
    // null pieces.
    m_extremaValid = 1;
    return true;
}

bool CPlotSection::GetMinLocation(double uv[2])
{
    // On failure uv is left as it was. The first test has to run first, since it brings the value
    // and the piece up to date.
    if (!EnsureExtrema() || m_minValue == DBL_MAX || !m_minPiece)
        return false;
    // The node numbers belong to the piece that holds the extremum, so its own grid lines must be
    // used, not those of the root.
    uv[0] = m_minPiece->m_grid->GetAxis(m_axes[0])[m_minNode[0]];
    uv[1] = m_minPiece->m_grid->GetAxis(m_axes[1])[m_minNode[1]];
    return true;
}

bool CPlotSection::GetMaxLocation(double uv[2])
{
    if (!EnsureExtrema() || m_maxValue == -DBL_MAX || !m_maxPiece)
        return false;
    uv[0] = m_maxPiece->m_grid->GetAxis(m_axes[0])[m_maxNode[0]];
    uv[1] = m_maxPiece->m_grid->GetAxis(m_axes[1])[m_maxNode[1]];
    return true;
}

// ---------------------------------------------------------------------------------------------
// Information area

void CPlotSection::SetInfoArea(const double a[2], const double b[2], bool snap)
{
    // Must be set before UpdateInfoArea, which returns at once for an inactive area.
    m_infoActive = 1;
    m_infoCorners[0][0] = a[0];
    m_infoCorners[0][1] = a[1];
    m_infoCorners[1][0] = b[0];
    m_infoCorners[1][1] = b[1];
    if (snap)
    {
        // On each axis the larger coordinate moves up and the smaller one down: the snapped
        // rectangle covers the drawn one.
        SnapToGridLines(m_infoCorners[0], a[0] > b[0], a[1] > b[1]);
        // The flags are the opposites of those for the first corner and come from the unsnapped
        // input. With lines at whole numbers, 2.3 and 4.6 become 2 and 5. Equal coordinates move
        // apart, the first down and the second up, unless they lie on a line.
        SnapToGridLines(m_infoCorners[1], !(a[0] > b[0]), !(a[1] > b[1]));
    }
    // From here on corner 0 holds the smaller coordinates; the clamping and the integration depend
    // on that.
    for (int axis = 0; axis < 2; ++axis)
        if (m_infoCorners[1][axis] < m_infoCorners[0][axis])
            std::swap(m_infoCorners[0][axis], m_infoCorners[1][axis]);
    UpdateInfoArea(true);
    if (m_source)
        m_source->AnnounceChange(kInfoAreaHint);
}

void CPlotSection::HideInfoArea()
{
    // The corners and the results stay, but a later ShowInfoArea finds the area inactive and
    // replaces them with the default rectangle.
    m_infoActive = 0;
    if (m_source)
        m_source->AnnounceChange(kInfoAreaHint);
}

void CPlotSection::ShowInfoArea(bool request)
{
    // The request is recorded even when no area can be made yet. An area that is already active
    // keeps its corners.
    m_infoRequest = request ? 1 : 0;
    if (!request || m_infoActive || !m_root)
        return;
    const double* box = m_root->m_box;
    const double width = box[2] - box[0];
    const double height = box[3] - box[1];
    // The default rectangle leaves a tenth of the section free on each side: a box from 0 to 50
    // gives 5 to 45.
    m_infoCorners[0][0] = box[0] + 0.1 * width;
    m_infoCorners[0][1] = box[1] + 0.1 * height;
    m_infoCorners[1][0] = box[2] - 0.1 * width;
    m_infoCorners[1][1] = box[3] - 0.1 * height;
    for (int axis = 0; axis < 2; ++axis)
        if (m_infoCorners[1][axis] < m_infoCorners[0][axis])
            std::swap(m_infoCorners[0][axis], m_infoCorners[1][axis]);
    m_infoActive = 1;
    UpdateInfoArea(true);
    if (m_source)
        m_source->AnnounceChange(kInfoAreaHint);
}

void CPlotSection::SnapToGridLines(double corner[2], bool upU, bool upV) const
{
    if (!m_root)
        return;
    // The lines come from the piece at the corner, so inside a refined region the corner snaps to
    // that region's own lines.
    const CSectionPiece* piece = CSectionPiece::FindPieceAt(m_root.get(), corner[0], corner[1]);
    const bool up[2] = {upU, upV};
    for (int i = 0; i < 2; ++i)
    {
        const int axis = m_axes[i];
        const TArray1D& lines = piece->m_grid->GetAxis(axis);
        // Upwards means the cell's far line, and just when the corner lies past the near one, so a
        // corner already on a line stays. A NaN corner fails the comparison with itself and is
        // left unchanged.
        double offset = 0.0;
        int cell = 0;
        if (piece->m_grid->LocateOnAxis(axis, corner[i], false, offset, cell))
            corner[i] = lines[up[i] && offset > 0.0 ? cell + 1 : cell];
        else if (lines.GetCount() > 0 && corner[i] == corner[i])
            // Beyond the lines: the nearest end line.
            corner[i] = corner[i] < lines[0] ? lines[0] : lines[lines.GetCount() - 1];
    }
}

void CPlotSection::UpdateInfoArea(bool clamp)
{
    if (!m_infoActive)
        return;
    // A reference, so the clamping below changes the stored corners for good.
    double (&c)[2][2] = m_infoCorners;
    if (clamp && m_root)
    {
        // The low corner can only move up and the high one down, which is right just for ordered
        // corners. An area outside the section ends up crossed instead of being moved inside.
        const double* box = m_root->m_box;
        c[0][0] = std::max(c[0][0], box[0]);
        c[0][1] = std::max(c[0][1], box[1]);
        c[1][0] = std::min(c[1][0], box[2]);
        c[1][1] = std::min(c[1][1], box[3]);
    }
    // Cleared before the early return, so that an area that holds nothing does not keep the
    // figures of the previous one.
    m_infoArea = m_infoMeanScalar = m_infoMeanNormal = m_infoFlux = 0.0;
    m_infoMeanInPlane[0] = m_infoMeanInPlane[1] = 0.0;
    // Corners that cross after clamping: the area lies outside the section and holds nothing.
    if (!m_root || !(c[1][0] > c[0][0] && c[1][1] > c[0][1]))
        return;
    // The area is positive here, so the divisions below have a usable divisor.
    m_infoArea = (c[1][1] - c[0][1]) * (c[1][0] - c[0][0]);
    const CSectionPiece* piece =
        CSectionPiece::FindPieceContaining(m_root.get(), c[0][0], c[0][1], c[1][0], c[1][1]);
    double s = 0.0;
    double f[3] = {0.0, 0.0, 0.0};
    // The four edges count as cuts in the starting piece. The vector sums come in plane order, so
    // f[2] is the integral of the normal component: a flux of 10 over an area of 4 gives the mean
    // 2.5.
    IntegrateArea(*piece, true, true, true, true, s, f);
    m_infoFlux = f[2];
    m_infoMeanNormal = f[2] / m_infoArea;
    m_infoMeanInPlane[0] = f[0] / m_infoArea;
    m_infoMeanInPlane[1] = f[1] / m_infoArea;
    m_infoMeanScalar = s / m_infoArea;
}

// Adds to the sums the integral over this piece's cells that no child covers and calls itself for
// the children, so no part of the plane counts twice. A cut flag says that the area's edge runs
// through the piece on that side. The sums are added to, never reset, so the caller must start
// them at zero.
void CPlotSection::IntegrateArea(const CSectionPiece& piece, bool cutLeft, bool cutRight,
                                 bool cutBottom, bool cutTop, double& scalar,
                                 double vector[3]) const
{
    const CGrid& grid = *piece.m_grid;
    const TArray1D& uLines = grid.GetAxis(m_axes[0]);
    const TArray1D& vLines = grid.GetAxis(m_axes[1]);
    const int nu = uLines.GetCount();
    const int nv = vLines.GetCount();
    if (nu < 2 || nv < 2)
        return;
    const bool hasScalar = m_scalar && piece.m_scalar.HasDimensions(nv, nu);
    // The 3-D raster names columns before rows, unlike the 2-D test above it.
    const bool hasVector = m_vector && piece.m_vector.HasDimensions(nu, nv, 3);
    TArray2D<std::uint8_t> mask;
    TArray2D<double> nodes;

    // A piece wholly inside the area is summed from its own lines, without edge interpolation, and
    // its children are then uncut too.
    if (!cutLeft && !cutRight && !cutBottom && !cutTop)
    {
        BuildCellMask(piece, mask, 0, 0, 0, 0);
        for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
            IntegrateArea(*child, false, false, false, false, scalar, vector);
        const std::vector<double> u = LinesOf(uLines, 0, nu - 1);
        const std::vector<double> v = LinesOf(vLines, 0, nv - 1);
        if (hasScalar)
            scalar += IntegrateRaster(piece.m_scalar, mask, u.data(), v.data());
        if (hasVector)
            for (int i = 0; i < 3; ++i)
            {
                // Component m_axes[i] goes to sum i, which puts the normal component in vector[2].
                CopyPlane(piece.m_vector, m_axes[i], 0, nu - 1, 0, nv - 1, nodes);
                vector[i] += IntegrateRaster(nodes, mask, u.data(), v.data());
            }
        return;
    }

    const double* c0 = m_infoCorners[0];
    const double* c1 = m_infoCorners[1];
    int g = 0, h = nu - 1, a = 0, b = nv - 1;
    double fl = 0.0, fr = 1.0, fb = 0.0, ft = 1.0;
    int k = 0;
    if (cutLeft)
        FindLineCellClamped(c0[0], uLines, true, g, fl);
    if (cutRight)
    {
        FindLineCellClamped(c1[0], uLines, false, k, fr);
        h = k + 1;
    }
    if (cutBottom)
        FindLineCellClamped(c0[1], vLines, true, a, fb);
    if (cutTop)
    {
        FindLineCellClamped(c1[1], vLines, false, k, ft);
        b = k + 1;
    }
    if (h <= g || b <= a)
        return;
    std::vector<double> u = LinesOf(uLines, g, h);
    std::vector<double> v = LinesOf(vLines, a, b);
    if (cutLeft)
        u.front() = c0[0];
    if (cutRight)
        u.back() = c1[0];
    if (cutBottom)
        v.front() = c0[1];
    if (cutTop)
        v.back() = c1[1];
    // The mask counts cells relative to line g and line a, one fewer than the lines in each
    // direction.
    mask.EnsureDimensions(b - a, h - g);
    mask.Fill(1);
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
    {
        const double* box = child->m_box;
        // A child that merely touches the area's edge has nothing to add and is skipped.
        if (!(box[0] < c1[0] && box[2] > c0[0] && box[1] < c1[1] && box[3] > c0[1]))
            continue;
        // The child is cut on a side when the area's edge lies strictly inside its box there; an
        // edge on its outline takes the whole child.
        const bool childLeft = cutLeft && box[0] < c0[0];
        const bool childRight = cutRight && c1[0] < box[2];
        const bool childBottom = cutBottom && box[1] < c0[1];
        const bool childTop = cutTop && c1[1] < box[3];
        const int* index = child->m_indexBox;
        const int col0 = std::max(childLeft ? 0 : index[0] - g, 0);
        const int col1 = std::min(childRight ? h - g : index[2] - g, h - g);
        const int row0 = std::max(childBottom ? 0 : index[1] - a, 0);
        const int row1 = std::min(childTop ? b - a : index[3] - a, b - a);
        for (int r = row0; r < row1; ++r)
            for (int col = col0; col < col1; ++col)
                mask.At(col, r) = 0;
        IntegrateArea(*child, childLeft, childRight, childBottom, childTop, scalar, vector);
    }
    if (hasScalar)
    {
        // The order matters: the nodes are copied, the edge nodes of the copy are interpolated to
        // the cut edges, and the sum then pairs them with the moved coordinates in u and v.
        CopyNodes(piece.m_scalar, g, h, a, b, nodes);
        nodes.InterpolateEdges(cutLeft, cutRight, cutBottom, cutTop, fl, fr, fb, ft);
        scalar += IntegrateRaster(nodes, mask, u.data(), v.data());
    }
    if (hasVector)
        for (int i = 0; i < 3; ++i)
        {
            CopyPlane(piece.m_vector, m_axes[i], g, h, a, b, nodes);
            nodes.InterpolateEdges(cutLeft, cutRight, cutBottom, cutTop, fl, fr, fb, ft);
            vector[i] += IntegrateRaster(nodes, mask, u.data(), v.data());
        }
}

double IntegrateRaster(const TArray2D<double>& nodes, const TArray2D<std::uint8_t>& cellMask,
                       const double* u, const double* v)
{
    // The mask gives the number of cells, and the nodes must have one more row and column;
    // otherwise the integral is 0.
    const int columns = cellMask.GetColumnCount();
    const int rows = cellMask.GetRowCount();
    if (!nodes.HasDimensions(rows + 1, columns + 1))
        return 0.0;
    // Each unmasked cell adds its area times the mean of its four corners. A cell of 2 by 3 with
    // the corners 1, 2, 3 and 4 adds 6 * 2.5 = 15.
    double sum = 0.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (cellMask.At(c, r) != 0)
                sum += (u[c + 1] - u[c]) * (v[r + 1] - v[r]) *
                       (nodes.At(c, r) + nodes.At(c, r + 1) + nodes.At(c + 1, r) +
                        nodes.At(c + 1, r + 1)) /
                       4.0;
    return sum;
}
