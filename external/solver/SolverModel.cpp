// The block description's helpers: property tables, materials per cell, cell geometry.
#include "external/solver/SolverModel.h"

#include <algorithm>

namespace solver
{

// Interpolates linearly; an empty table gives 0. With points (0, 1) and (100, 3), a temperature of
// 25 gives 1 + 2 * 25 / 100 = 1.5.
double TPropertyTable::At(double temperature) const
{
    if (points.empty())
        return 0.0;
    if (temperature <= points.front().first)
        return points.front().second;
    if (temperature >= points.back().first)
        return points.back().second;
    // The two returns above leave only temperatures strictly between the first and last point, so
    // `upper` is neither the first element nor the end, and the step back to `lower` stays inside
    // the table.
    const auto upper = std::upper_bound(points.begin(), points.end(), temperature,
                                        [](double t, const auto& p) { return t < p.first; });
    const auto lower = upper - 1;
    const double span = upper->first - lower->first;
    if (span <= 0.0)
        return upper->second;
    return lower->second + (upper->second - lower->second) * (temperature - lower->first) / span;
}

double TPropertyTable::Slope(double temperature) const
{
    // Finds the first segment whose upper end reaches the temperature, so an inner point belongs
    // to the segment below it: with points at 0, 50 and 100, a temperature of 50 gives the slope
    // from 0 to 50. Tables of one point or none skip the loop and give 0.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (temperature <= points[i].first)
        {
            if (temperature < points[i - 1].first)
                return 0.0;
            const double span = points[i].first - points[i - 1].first;
            // Two points at the same temperature give 0 instead of a division by zero.
            return span > 0.0 ? (points[i].second - points[i - 1].second) / span : 0.0;
        }
    return 0.0;
}

std::size_t TBlockModel::CellCount() const
{
    std::size_t count = 1;
    // An axis without grid lines has Cells of -1; raised to 0 it makes the whole count 0 rather
    // than a huge unsigned number. The product is formed in size_t, beyond the range of int.
    for (int axis = 0; axis < 3; ++axis)
        count *= static_cast<std::size_t>(std::max(Cells(axis), 0));
    return count;
}

void TBlockModel::Fill(const TCellBox& box, std::uint16_t material)
{
    // The list is allocated on the first fill and whenever the grid's size has changed. That reset
    // puts every cell back to material 0, so the grid lines must be settled before the first box
    // is filled.
    if (cellMaterial.size() != CellCount())
        cellMaterial.assign(CellCount(), 0);
    // The box is clipped to the grid, so parts outside it, or a box whose ends are reversed,
    // change nothing. Where boxes overlap the later call wins.
    for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], Cells(2)); ++k)
        for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], Cells(1)); ++j)
            for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], Cells(0)); ++i)
                cellMaterial[Index(i, j, k)] = material;
}

std::vector<double> TBlockModel::StartTemperatures() const
{
    std::vector<double> t(CellCount(), ambient);
    // Boxes are applied in list order, each overwriting the ones before it, which is what makes
    // the last listed win.
    for (const auto& [box, temperature] : starts)
        for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], Cells(2)); ++k)
            for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], Cells(1)); ++j)
                for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], Cells(0)); ++i)
                    t[Index(i, j, k)] = temperature;
    return t;
}

TBlockGeometry::TBlockGeometry(const TBlockModel& model)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        n[axis] = model.Cells(axis);
        // Grid lines at 0, 1 and 3 give widths 1 and 2 and centres 0.5 and 2.
        for (int i = 0; i < n[axis]; ++i)
        {
            const double lo = model.lines[axis][i], hi = model.lines[axis][i + 1];
            width[axis].push_back(hi - lo);
            centre[axis].push_back(0.5 * (lo + hi));
        }
    }
}

} // namespace solver

namespace solver
{

TFacePatches::TFacePatches(const TBlockModel& model)
{
    for (int axis = 0; axis < 3; ++axis)
        m_n[axis] = std::max(model.Cells(axis), 0);
    for (int f = 0; f < 6; ++f)
    {
        std::array<int, 3> n = m_n;
        // Each face is stored as a layer one cell thick: in a block of 4 x 3 x 2 cells an x face
        // has 1 * 3 * 2 = 6 entries. At has to flatten its indices in the same way.
        n[f / 2] = 1;
        m_patch[f].assign(static_cast<std::size_t>(n[0]) * n[1] * n[2], -1);
    }
    for (std::size_t p = 0; p < model.patches.size(); ++p)
    {
        const TPatch& patch = model.patches[p];
        const int f = static_cast<int>(patch.face);
        // A patch with no valid face is passed over, but `p` still counts it, so stored numbers
        // stay indices into model.patches.
        if (f < 0 || f >= 6)
            continue;
        const int axis = f / 2;
        std::array<int, 3> lo = patch.cells.lo, hi = patch.cells.hi;
        // Replaces the box's range along the normal by the single stored layer, whatever the patch
        // gave there.
        lo[axis] = 0;
        hi[axis] = 1;
        std::array<int, 3> n = m_n;
        n[axis] = 1;
        for (int k = std::max(lo[2], 0); k < std::min(hi[2], n[2]); ++k)
            for (int j = std::max(lo[1], 0); j < std::min(hi[1], n[1]); ++j)
                for (int i = std::max(lo[0], 0); i < std::min(hi[0], n[0]); ++i)
                    m_patch[f][(static_cast<std::size_t>(k) * n[1] + j) * n[0] + i] =
                        static_cast<int>(p);
    }
}

TFacePlates::TFacePlates(const TBlockModel& model)
{
    for (int axis = 0; axis < 3; ++axis)
        m_n[axis] = std::max(model.Cells(axis), 0);
    for (int axis = 0; axis < 3; ++axis)
        m_plate[axis].assign(FaceCount(m_n, axis), -1);
    for (std::size_t p = 0; p < model.plates.size(); ++p)
    {
        const TPlate& plate = model.plates[p];
        const int a = plate.axis;
        if (a < 0 || a > 2 || plate.line <= 0 || plate.line >= m_n[a])
            continue;
        std::array<int, 3> lo = plate.cells.lo, hi = plate.cells.hi;
        lo[a] = plate.line;
        hi[a] = plate.line + 1;
        // Along its own axis a plate counts faces, one more than cells, hence the added 1 in the
        // bound.
        for (int k = std::max(lo[2], 0); k < std::min(hi[2], m_n[2] + (a == 2)); ++k)
            for (int j = std::max(lo[1], 0); j < std::min(hi[1], m_n[1] + (a == 1)); ++j)
                for (int i = std::max(lo[0], 0); i < std::min(hi[0], m_n[0] + (a == 0)); ++i)
                {
                    m_plate[a][FaceIndex(m_n, a, i, j, k)] = static_cast<int>(p);
                    // Set only when a face is really covered. A model whose plates are all passed
                    // over keeps the quick answer of At.
                    m_any = true;
                }
    }
}

int TFacePatches::At(EFace face, int i, int j, int k) const
{
    const int f = static_cast<int>(face);
    std::array<int, 3> c{i, j, k};
    std::array<int, 3> n = m_n;
    // The index along the normal is dropped, so the caller may pass the cell's real position. The
    // other two are not checked and must lie inside the block.
    c[f / 2] = 0;
    n[f / 2] = 1;
    return m_patch[f][(static_cast<std::size_t>(c[2]) * n[1] + c[1]) * n[0] + c[0]];
}

std::vector<double> FluidPatchAreas(const TBlockModel& model, const TBlockGeometry& geometry,
                                    const TFacePatches& patches)
{
    const std::array<int, 3>& n = geometry.n;
    std::vector<double> area(model.patches.size(), 0.0);
    for (int a = 0; a < 3; ++a)
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < (a == 2 ? 1 : n[2]); ++k)
                for (int j = 0; j < (a == 1 ? 1 : n[1]); ++j)
                    for (int i = 0; i < (a == 0 ? 1 : n[0]); ++i)
                    {
                        std::array<int, 3> c{i, j, k};
                        // The loops take one step along the normal, and this puts the cell at the
                        // block's edge: index 0 for the low side, n - 1 for the high one. 2 * a +
                        // side is the matching EFace number.
                        c[a] = side ? n[a] - 1 : 0;
                        const int patch =
                            patches.At(static_cast<EFace>(2 * a + side), c[0], c[1], c[2]);
                        // Faces of solid cells add nothing, so a patch lying wholly on solids
                        // keeps an area of 0; a caller dividing by the area has to allow for that.
                        if (patch >= 0 && model.MaterialOf(model.Index(c[0], c[1], c[2])).fluid)
                            area[patch] += geometry.Area(a, c[0], c[1], c[2]);
                    }
    return area;
}

} // namespace solver
