// The box list on a rectilinear grid and its two steady conduction solves.
#include "external/rnetcalc/CPackageConduction.h"

#include "external/solver/SolverThreads.h"
#include "external/solver/TEnergyEquation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace rnetcalc
{
namespace
{
/// The cell range [first, last) of one axis whose centres lie in [lo, hi], by bisection: the
/// lines ascend, and so do the centres.
std::pair<int, int> CellRangeFast(const std::vector<double>& lines, double lo, double hi)
{
    const int cells = static_cast<int>(lines.size()) - 1;
    auto centre = [&](int i) { return 0.5 * (lines[i] + lines[i + 1]); };
    int a = 0, b = cells;
    while (a < b)
    {
        const int m = (a + b) / 2;
        if (centre(m) >= lo)
            b = m;
        else
            a = m + 1;
    }
    const int first = a;
    a = first;
    b = cells;
    while (a < b)
    {
        const int m = (a + b) / 2;
        if (centre(m) <= hi)
            a = m + 1;
        else
            b = m;
    }
    return first < a ? std::make_pair(first, a) : std::make_pair(0, 0);
}
} // namespace

std::vector<double> CPackageConduction::GridLines(const std::vector<TPackageBox>& boxes, int axis)
{
    std::vector<double> faces;
    faces.reserve(boxes.size() * 2);
    for (const TPackageBox& box : boxes)
    {
        faces.push_back(box.corner[axis]);
        faces.push_back(box.corner[axis] + box.size[axis]);
    }
    std::sort(faces.begin(), faces.end());
    if (faces.empty())
        return faces;
    const double extent = faces.back() - faces.front();
    // Faces closer than this are one line: the sums of "%g" values do not meet exactly.
    const double merge = extent * 1e-9;
    std::vector<double> unique;
    for (double f : faces)
        if (unique.empty() || f - unique.back() > merge)
            unique.push_back(f);
    if (unique.size() > 1)
        unique.back() = faces.back();
    const double widest = extent / kCellsAcross;
    std::vector<double> lines;
    lines.push_back(unique.front());
    for (std::size_t i = 1; i < unique.size(); ++i)
    {
        const double lo = unique[i - 1];
        const double width = unique[i] - lo;
        const int parts = std::max(1, static_cast<int>(std::ceil(width / widest - 1e-9)));
        for (int p = 1; p < parts; ++p)
            lines.push_back(lo + width * p / parts);
        lines.push_back(unique[i]);
    }
    return lines;
}

bool CPackageConduction::Build(const std::vector<TPackageBox>& boxes, std::string& error)
{
    m_model = solver::TBlockModel();
    m_power = 0.0;
    if (boxes.empty())
    {
        error = "the box list holds no box";
        return false;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        m_model.lines[axis] = GridLines(boxes, axis);
        if (m_model.lines[axis].size() < 2)
        {
            static const char* const names[] = {"x", "y", "z"};
            error = std::string("the boxes have no extent along ") + names[axis];
            return false;
        }
    }
    m_model.materials = {solver::TMaterial::Isotropic(kAirConductivity)};
    m_model.cellMaterial.assign(m_model.CellCount(), 0);
    std::map<std::array<double, 3>, std::uint16_t> materialOf;
    for (const TPackageBox& box : boxes)
    {
        solver::TCellBox cells;
        for (int axis = 0; axis < 3; ++axis)
        {
            const auto [first, last] = CellRangeFast(m_model.lines[axis], box.corner[axis],
                                                     box.corner[axis] + box.size[axis]);
            cells.lo[axis] = first;
            cells.hi[axis] = last;
        }
        auto found = materialOf.find(box.conductivity);
        if (found == materialOf.end())
        {
            if (m_model.materials.size() > std::numeric_limits<std::uint16_t>::max())
            {
                error = "the boxes hold more materials than a grid can index";
                return false;
            }
            solver::TMaterial material;
            for (int axis = 0; axis < 3; ++axis)
                material.conductivity[axis] =
                    solver::TPropertyTable::Constant(box.conductivity[axis]);
            found = materialOf
                        .emplace(box.conductivity,
                                 static_cast<std::uint16_t>(m_model.materials.size()))
                        .first;
            m_model.materials.push_back(material);
        }
        m_model.Fill(cells, found->second);
        if (box.powerShare > 0.0 && cells.hi[0] > cells.lo[0] && cells.hi[1] > cells.lo[1] &&
            cells.hi[2] > cells.lo[2])
        {
            solver::TVolumeSource source;
            source.cells = cells;
            source.power = box.powerShare;
            m_model.volumeSources.push_back(source);
            m_power += box.powerShare;
        }
    }
    if (!(m_power > 0.0))
    {
        error = "no box with a power share holds a cell";
        return false;
    }
    return true;
}

solver::TBlockModel CPackageConduction::ModelWithHeldFace(solver::EFace face) const
{
    solver::TBlockModel model = m_model;
    solver::TPatch held;
    held.face = face;
    held.cells = model.All();
    held.kind = solver::EPatchKind::Temperature;
    held.value = model.ambient;
    model.patches.push_back(held);
    return model;
}

bool CPackageConduction::SolveResistance(solver::EFace face, double& resistance,
                                         std::string& error) const
{
    // One thread: the sums of a parallel loop meet in no fixed order, and the answer must be
    // the same to the last digit from run to run. A package's grid solves in a fraction of a
    // second on one.
    solver::SetSolverThreadCount(1);
    const solver::TBlockModel model = ModelWithHeldFace(face);
    solver::TEnergyEquation<double> equation(model);
    std::vector<double> t = equation.Start();
    const solver::TSolveStats stats = equation.Solve(t, kTolerance);
    if (!stats.converged)
    {
        error = "the conduction solve did not converge";
        return false;
    }
    // The heat-weighted mean of the heated cells: each source spreads its power by volume.
    const solver::TBlockGeometry geometry(model);
    double heat = 0.0;
    double weighted = 0.0;
    for (const solver::TVolumeSource& source : model.volumeSources)
    {
        const solver::TCellBox& c = source.cells;
        double volume = 0.0;
        for (int k = c.lo[2]; k < c.hi[2]; ++k)
            for (int j = c.lo[1]; j < c.hi[1]; ++j)
                for (int i = c.lo[0]; i < c.hi[0]; ++i)
                    volume += geometry.Volume(i, j, k);
        for (int k = c.lo[2]; k < c.hi[2]; ++k)
            for (int j = c.lo[1]; j < c.hi[1]; ++j)
                for (int i = c.lo[0]; i < c.hi[0]; ++i)
                {
                    const double q = source.power * geometry.Volume(i, j, k) / volume;
                    heat += q;
                    weighted += q * (t[model.Index(i, j, k)] - model.ambient);
                }
    }
    resistance = weighted / (heat * m_power);
    if (!std::isfinite(resistance) || !(resistance > 0.0))
    {
        error = "the conduction solve gave no resistance";
        return false;
    }
    return true;
}

bool CPackageConduction::Solve(TJunctionResistances& result, std::string& error) const
{
    return SolveResistance(solver::EFace::ZLow, result.junctionBoard, error) &&
           SolveResistance(solver::EFace::ZHigh, result.junctionCase, error);
}

} // namespace rnetcalc
