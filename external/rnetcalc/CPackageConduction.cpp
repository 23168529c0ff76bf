// The box list on a rectilinear grid and its steady conduction solves.
#include "external/rnetcalc/CPackageConduction.h"

#include "external/solver/SolverThreads.h"
#include "external/solver/TEnergyEquation.h"
#include "external/solver/TFlowSources.h"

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
    // A box too thin to hold a centre gives (0, 0); callers tell an empty range by its ends being
    // equal.
    return first < a ? std::make_pair(first, a) : std::make_pair(0, 0);
}

/// The axis a layer's normal runs along; -1 for a volume box.
int NormalAxis(const TPackageBox& box) { return box.kind >= 1 && box.kind <= 3 ? box.kind - 1 : -1; }

/// The index of the grid line nearest `x`.
int NearestLine(const std::vector<double>& lines, double x)
{
    // Points outside the lines take the end line, and a tie goes to the lower one: between lines
    // at 1 and 3, x = 2 gives the line at 1.
    const auto above = std::lower_bound(lines.begin(), lines.end(), x);
    if (above == lines.begin())
        return 0;
    if (above == lines.end())
        return static_cast<int>(lines.size()) - 1;
    const int i = static_cast<int>(above - lines.begin());
    return x - lines[i - 1] <= lines[i] - x ? i - 1 : i;
}

/// Faces closer than this share of the extent are one line: the sums of "%g" values do not
/// meet exactly.
constexpr double kMergeShare = 1e-9;
} // namespace

// Two passes: the first finds the package's extent, the second tests each layer against it. The
// extent is not widened by the layers moved, so the result does not depend on the order of the
// boxes.
std::vector<TPackageBox> CPackageConduction::PlaceOuterLayers(const std::vector<TPackageBox>& boxes)
{
    std::array<double, 3> lo, hi;
    lo.fill(std::numeric_limits<double>::infinity());
    hi.fill(-std::numeric_limits<double>::infinity());
    for (const TPackageBox& box : boxes)
        for (int axis = 0; axis < 3; ++axis)
        {
            lo[axis] = std::min(lo[axis], box.corner[axis]);
            // A layer's thickness stands beside its plane, not in the package's extent.
            hi[axis] = std::max(hi[axis], box.corner[axis] +
                                              (NormalAxis(box) == axis ? 0.0 : box.size[axis]));
        }
    std::vector<TPackageBox> placed = boxes;
    for (TPackageBox& box : placed)
    {
        const int axis = NormalAxis(box);
        if (axis < 0)
            continue;
        const double merge = (hi[axis] - lo[axis]) * kMergeShare;
        const double plane = box.corner[axis];
        // At the lower face a plane at 0 with thickness 0.1 becomes a box from -0.1 to 0. Kind 0
        // makes GridLines give both its faces a line and Build fill its cells. At the upper face
        // the corner can stay, since corner plus size already reaches outward.
        if (plane <= lo[axis] + merge)
        {
            box.kind = 0;
            box.corner[axis] = plane - box.size[axis];
        }
        else if (plane >= hi[axis] - merge)
        {
            box.kind = 0;
        }
    }
    return placed;
}

// Gathers the faces, sorts them, merges those that nearly coincide and splits the wide intervals.
// No boxes give no lines; boxes without extent along the axis give a single line, which Build
// refuses.
std::vector<double> CPackageConduction::GridLines(const std::vector<TPackageBox>& boxes, int axis,
                                                  int cellsAcross)
{
    std::vector<double> faces;
    faces.reserve(boxes.size() * 2);
    for (const TPackageBox& box : boxes)
    {
        faces.push_back(box.corner[axis]);
        if (NormalAxis(box) != axis)
            faces.push_back(box.corner[axis] + box.size[axis]);
    }
    std::sort(faces.begin(), faces.end());
    if (faces.empty())
        return faces;
    const double extent = faces.back() - faces.front();
    const double merge = extent * kMergeShare;
    std::vector<double> unique;
    // Each face is compared with the last line kept, not with the face before it, so a chain of
    // close faces cannot merge over more than the tolerance. For an extent of 10 that is 1e-8.
    for (double f : faces)
        if (unique.empty() || f - unique.back() > merge)
            unique.push_back(f);
    // Merging keeps the lowest face of a group; the last line goes back to the highest face so
    // that the grid spans the full extent.
    if (unique.size() > 1)
        unique.back() = faces.back();
    const double widest = extent / std::max(1, cellsAcross);
    std::vector<double> lines;
    lines.push_back(unique.front());
    for (std::size_t i = 1; i < unique.size(); ++i)
    {
        const double lo = unique[i - 1];
        const double width = unique[i] - lo;
        // The small subtraction keeps a rounding excess from adding a cell. With an extent of 32
        // over 32 cells `widest` is 1: a width of 2.5 gives 3 parts, and one a hair above 3 still
        // gives 3.
        const int parts = std::max(1, static_cast<int>(std::ceil(width / widest - 1e-9)));
        for (int p = 1; p < parts; ++p)
            lines.push_back(lo + width * p / parts);
        lines.push_back(unique[i]);
    }
    return lines;
}

bool CPackageConduction::Build(const std::vector<TPackageBox>& listed, std::string& error,
                               int cellsAcross)
{
    // Whatever an earlier Build left is dropped first. After a failure the model may be partly
    // filled, so the solves need a Build that returned true.
    m_model = solver::TBlockModel();
    m_power = 0.0;
    if (listed.empty())
    {
        error = "the box list holds no box";
        return false;
    }
    const std::vector<TPackageBox> boxes = PlaceOuterLayers(listed);
    for (int axis = 0; axis < 3; ++axis)
    {
        m_model.lines[axis] = GridLines(boxes, axis, cellsAcross);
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
        const int normal = NormalAxis(box);
        solver::TCellBox cells;
        for (int axis = 0; axis < 3; ++axis)
        {
            if (axis == normal)
                continue;
            const auto [first, last] = CellRangeFast(m_model.lines[axis], box.corner[axis],
                                                     box.corner[axis] + box.size[axis]);
            cells.lo[axis] = first;
            cells.hi[axis] = last;
        }
        if (normal >= 0)
        {
            // A thin layer on an inner plane: a conductance across the faces there, and its
            // heat given off on the plane.
            const int line = NearestLine(m_model.lines[normal], box.corner[normal]);
            // A layer has no cells along its normal: both ends hold the index of its plane's line.
            cells.lo[normal] = cells.hi[normal] = line;
            const int a1 = (normal + 1) % 3, a2 = (normal + 2) % 3;
            // A layer that covers no cell centre in its plane adds neither plate nor heat, and its
            // watts stay out of `m_power`.
            const bool covers = cells.hi[a1] > cells.lo[a1] && cells.hi[a2] > cells.lo[a2];
            if (covers && box.size[normal] > 0.0)
            {
                solver::TPlate plate;
                plate.axis = normal;
                plate.line = line;
                plate.cells = cells;
                plate.thickness = box.size[normal];
                plate.conductivity = box.conductivity[normal];
                m_model.plates.push_back(plate);
            }
            if (covers && box.powerShare > 0.0)
            {
                solver::TSurfaceSource source;
                source.axis = normal;
                source.line = line;
                source.cells = cells;
                source.power = box.powerShare;
                m_model.surfaceSources.push_back(source);
                // `m_power` sums only the heat that was placed on the grid, as the resistances are
                // divided by it.
                m_power += box.powerShare;
            }
            continue;
        }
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
            // The index has to fit 16 bits: the highest is 65535, so the table holds at most 65536
            // materials, air included.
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
        // Boxes are filled in list order, so a later one overwrites the material of an earlier
        // one; the source below keeps the earlier box's whole cell range all the same.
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
    // Works on a copy, so `m_model` stays without held faces and can be solved for one face after
    // another. Holding the face at ambient makes a temperature above ambient the rise over that
    // face.
    solver::TBlockModel model = m_model;
    solver::TPatch held;
    held.face = face;
    held.cells = model.All();
    held.kind = solver::EPatchKind::Temperature;
    held.value = model.ambient;
    model.patches.push_back(held);
    return model;
}

bool CPackageConduction::SolveTemperatures(const solver::TBlockModel& model,
                                           std::vector<double>& t, std::string& error) const
{
    // One thread: the sums of a parallel loop meet in no fixed order, and the answer must be
    // the same to the last digit from run to run. A package's grid solves in a fraction of a
    // second on one.
    solver::SetSolverThreadCount(1);
    solver::TEnergyEquation<double> equation(model);
    t = equation.Start();
    const solver::TSolveStats stats = equation.Solve(t, kTolerance);
    if (!stats.converged)
    {
        error = "the conduction solve did not converge";
        return false;
    }
    return true;
}

// The sources come from `m_model`, not from `model`: SolveWithTopHeat passes a model whose sources
// are cleared, and its mean has to use the same cells and weights. 2 W at 50 and 1 W at 80 give
// (100 + 80) / 3 = 60.
double CPackageConduction::JunctionTemperature(const solver::TBlockModel& model,
                                               const std::vector<double>& t) const
{
    // Each source spreads its power over its cells as the energy equation does.
    const solver::TBlockGeometry geometry(model);
    double heat = 0.0;
    double weighted = 0.0;
    auto add = [&](const solver::TCellShares& shares, double power)
    {
        for (const auto& [cell, share] : shares)
        {
            heat += power * share;
            weighted += power * share * t[cell];
        }
    };
    for (const solver::TVolumeSource& source : m_model.volumeSources)
        add(solver::VolumeSourceCells(model, geometry, source.cells), source.power);
    for (const solver::TSurfaceSource& source : m_model.surfaceSources)
        add(solver::SurfaceSourceCells(model, geometry, source), source.power);
    return heat > 0.0 ? weighted / heat : 0.0;
}

// Adds up the conduction from the centres of the outermost cells to the face, half a cell away.
// Positive heat leaves, negative heat enters. With conductivity 100, area 1e-6, width 2e-4 and a
// difference of 1 K, a cell passes 100 * 1e-6 / 1e-4 = 1 W.
double CPackageConduction::HeatThroughFace(const solver::TBlockModel& model,
                                           const std::vector<double>& t, solver::EFace face,
                                           double faceTemperature)
{
    const solver::TBlockGeometry geometry(model);
    const int axis = solver::FaceAxis(face);
    const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
    const int layer = solver::FaceIsHigh(face) ? model.Cells(axis) - 1 : 0;
    double heat = 0.0;
    for (int v = 0; v < model.Cells(a2); ++v)
        for (int u = 0; u < model.Cells(a1); ++u)
        {
            std::array<int, 3> ijk{};
            ijk[axis] = layer;
            ijk[a1] = u;
            ijk[a2] = v;
            const std::size_t cell = model.Index(ijk[0], ijk[1], ijk[2]);
            const double k = model.MaterialOf(cell).conductivity[axis].At(t[cell]);
            const double area = geometry.width[a1][u] * geometry.width[a2][v];
            heat += k * area * (t[cell] - faceTemperature) / (0.5 * geometry.width[axis][layer]);
        }
    return heat;
}

bool CPackageConduction::SolveResistance(solver::EFace face, double& resistance,
                                         std::string& error) const
{
    const solver::TBlockModel model = ModelWithHeldFace(face);
    std::vector<double> t;
    if (!SolveTemperatures(model, t, error))
        return false;
    // A junction 10 K above ambient with 0.5 W gives 20 K/W. Build refuses a model without power,
    // so the divisor is above zero.
    resistance = (JunctionTemperature(model, t) - model.ambient) / m_power;
    if (!std::isfinite(resistance) || !(resistance > 0.0))
    {
        error = "the conduction solve gave no resistance";
        return false;
    }
    return true;
}

bool CPackageConduction::SolveWithTopHeat(int topHeat, TJunctionResistances& result,
                                          std::string& error) const
{
    using solver::EFace;
    // Heated, both faces at 0; then unheated, the top at 1 and the bottom at 0. Their sum with
    // the second scaled by s holds the top at s; s is chosen for the top's share of the heat.
    solver::TBlockModel heated = ModelWithHeldFace(EFace::ZLow);
    // The top patch is a copy of the bottom one with its face changed. It has to stay last in the
    // list, since `lifted` reaches it through patches.back().
    solver::TPatch top = heated.patches.back();
    top.face = EFace::ZHigh;
    heated.patches.push_back(top);
    solver::TBlockModel lifted = heated;
    lifted.volumeSources.clear();
    lifted.surfaceSources.clear();
    lifted.patches.back().value = heated.ambient + 1.0;
    std::vector<double> tHeated, tLifted;
    if (!SolveTemperatures(heated, tHeated, error) || !SolveTemperatures(lifted, tLifted, error))
        return false;
    const double topHeated = HeatThroughFace(heated, tHeated, EFace::ZHigh, heated.ambient);
    const double topLifted = HeatThroughFace(lifted, tLifted, EFace::ZHigh, heated.ambient + 1.0);
    const double share = topHeat / 100.0;
    // The two solves may be added because Build gives the materials constant conductivities, which
    // makes the problem linear. Lifting the top drives heat inward there, so `topLifted` is
    // negative. With 1 W, 30 percent, `topHeated` 0.5 and `topLifted` -2, `scale` is (0.3 - 0.5) /
    // -2 = 0.1, the top's rise above ambient in K.
    const double scale = (share * m_power - topHeated) / topLifted;
    const double junction = JunctionTemperature(heated, tHeated) - heated.ambient +
                            scale * (JunctionTemperature(lifted, tLifted) - heated.ambient);
    // With that scale and a junction rise of 5.05 this gives (5.05 - 0.1) / 0.3 = 16.5 K/W to the
    // top and 5.05 / 0.7, about 7.21 K/W, to the bottom. The limits of 1 and 99 in Solve keep both
    // divisors above zero.
    result.junctionCase = (junction - scale) / (share * m_power);
    result.junctionBoard = junction / ((1.0 - share) * m_power);
    // Some splits need a top hotter than the junction, or a junction below the bottom face; a
    // resistance is then not positive and the split is refused.
    if (!std::isfinite(result.junctionCase) || !(result.junctionCase > 0.0) ||
        !std::isfinite(result.junctionBoard) || !(result.junctionBoard > 0.0))
    {
        error = "no positive resistances give the top " + std::to_string(topHeat) +
                " percent of the heat";
        return false;
    }
    return true;
}

bool CPackageConduction::Solve(TJunctionResistances& result, std::string& error,
                               int topHeat) const
{
    if (topHeat != kNoTopHeat)
    {
        if (topHeat < 1 || topHeat > 99)
        {
            error = "a top-heat share is 1 to 99 percent";
            return false;
        }
        return SolveWithTopHeat(topHeat, result, error);
    }
    // The bottom is solved first and a failure there skips the second solve, so `result` counts
    // only when this returns true.
    return SolveResistance(solver::EFace::ZLow, result.junctionBoard, error) &&
           SolveResistance(solver::EFace::ZHigh, result.junctionCase, error);
}

} // namespace rnetcalc
