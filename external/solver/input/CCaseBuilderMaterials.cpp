// The run's materials: the fluid from the task's settings (a liquid's tables or an ideal
// gas), the conducting solids of the records, and the cells they fill.
#include "external/solver/input/CCaseBuilder.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CompactModelRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace solver
{

// Gathers the materials of a block and writes them into its cells. Fluid() takes the task's
// settings at the temperature level and hands over to GasProperties for medium 1 or to
// LiquidProperties otherwise, while Solid() takes a record's properties. FillCells passes a
// material through AddMaterial, which reuses an equal entry of the block's list, and stores the
// index in cellMaterial. An empty cellMaterial means that the whole block holds material 0, and
// the code that writes cells keeps to that.
bool CCaseBuilder::SameTable(const TPropertyTable& a, const TPropertyTable& b)
{
    return a.points == b.points;
}

// Equality is exact, without a tolerance, so values that differ in the last bit make two entries.
// The fluid flag counts too: a still copy of a fluid never merges with the fluid. A property left
// out here would let materials that differ only in it share one index.
bool CCaseBuilder::SameMaterial(const TMaterial& a, const TMaterial& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!SameTable(a.conductivity[axis], b.conductivity[axis]))
            return false;
    return a.fluid == b.fluid && a.density == b.density && a.heatCapacity == b.heatCapacity &&
           a.viscosity == b.viscosity && a.expansion == b.expansion && a.emissivity == b.emissivity;
}

TMaterial CCaseBuilder::Fluid() const
{
    TMaterial fluid;
    fluid.fluid = true;
    const double level = m_task.temperatureLevel;
    fluid.density = m_task.density.empty() ? 1.2 : TableValue(m_task.density, level);
    fluid.viscosity = m_task.viscosity.empty() ? 1.8e-5 : TableValue(m_task.viscosity, level);
    double k = m_task.conductivity.empty() ? 0.026 : TableValue(m_task.conductivity, level);
    // Must be set before GasProperties, which reads it for the conductivity of a polyatomic gas.
    fluid.heatCapacity = m_task.heatCapacity;
    fluid.expansion = 0.0;
    if (m_task.medium == 1)
        k = GasProperties(fluid);
    fluid.conductivity = {TPropertyTable::Constant(k), TPropertyTable::Constant(k),
                          TPropertyTable::Constant(k)};
    // Runs after the constants are in place, because it reads fluid.density and replaces the
    // constant conductivity only where a usable table exists.
    if (m_task.medium != 1)
        LiquidProperties(fluid);
    return fluid;
}

void CCaseBuilder::LiquidProperties(TMaterial& fluid) const
{
    // Copies a table only while it is finite and strictly ascending in temperature, which keeps
    // the slope's divisor below from being zero. A single point gives false, so the constant from
    // Fluid() stays.
    const auto table = [](const TSolverTable& points, TPropertyTable& out)
    {
        out.points.clear();
        for (const auto& point : points)
        {
            if (!std::isfinite(point.first) || !std::isfinite(point.second) ||
                (!out.points.empty() && point.first <= out.points.back().first))
            {
                out.points.clear();
                return false;
            }
            out.points.push_back(point);
        }
        return out.points.size() > 1;
    };
    TPropertyTable k;
    if (table(m_task.conductivity, k))
    {
        for (const auto& point : k.points)
            if (!(point.second >= 0.0))
                return;
        fluid.conductivity = {k, k, k};
    }
    TPropertyTable density;
    if (table(m_task.density, density))
    {
        const auto& points = density.points;
        const double level = m_task.temperatureLevel;
        // Outside the table no slope is extrapolated, and the expansion keeps its zero.
        if (level < points.front().first || level > points.back().first || !(fluid.density > 0.0))
            return;
        // Finds the segment i-1 to i that holds the level. With points at 0, 20 and 40, a level of
        // 30 moves i to 2, while a level of exactly 20 stays on the first segment.
        std::size_t i = 1;
        while (i + 1 < points.size() && points[i].first < level)
            ++i;
        const double slope =
            (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first);
        // Expansion is the relative fall of density per degree. From 998 at 20 to 992 at 40 the
        // slope is -0.3, and with a density of 995 the result is about 3.0e-4.
        fluid.expansion = -slope / fluid.density;
    }
}

// Writes expansion, density and viscosity into the fluid and returns the conductivity. If an input
// is not positive, only the expansion is written and the tabulated or default conductivity comes
// back.
double CCaseBuilder::GasProperties(TMaterial& fluid) const
{
    const double t = m_task.temperatureLevel, p = m_task.pressureLevel;
    const double mass = m_task.molecularMass, sigma = m_task.collisionDiameter;
    const double conductivity =
        m_task.conductivity.empty() ? 0.026 : TableValue(m_task.conductivity, t);
    fluid.expansion = t > 0.0 ? 1.0 / t : 0.0;
    if (!(t > 0.0) || !(p > 0.0) || !(mass > 0.0) || !(sigma > 0.0) ||
        !(m_task.characteristicEnergy > 0.0))
        return conductivity;
    constexpr double kGasConstant = 8314.462618; // J/(kmol K)
    const double r = kGasConstant / mass;        // J/(kg K)
    // Ideal gas law: a molecular mass of 28.97 gives r = 287, so 101325 Pa at 300 K gives about
    // 1.177 kg/m3.
    fluid.density = p / (r * t);
    // The collision integral of the Lennard-Jones potential (Neufeld's fit).
    const double reduced = t / m_task.characteristicEnergy;
    const double omega = 1.16145 * std::pow(reduced, -0.14874) +
                         0.52487 * std::exp(-0.77320 * reduced) +
                         2.16178 * std::exp(-2.43787 * reduced);
    // Chapman-Enskog viscosity in Pa s, with the diameter in angstroms. Mass 28.97, diameter 3.617
    // and energy 97 at 300 K give omega 1.031 and about 1.84e-5.
    fluid.viscosity = 2.6693e-6 * std::sqrt(mass * t) / (sigma * sigma * omega);
    // Eucken's relation for polyatomic gases, the kinetic theory's 15/4 r for monatomic ones. It
    // uses the viscosity just computed, not the table's.
    return m_task.polyatomic ? fluid.viscosity * (fluid.heatCapacity + 1.25 * r)
                             : fluid.viscosity * 3.75 * r;
}

TMaterial CCaseBuilder::Solid(const TElementRecord& record, const char* prefix,
                              const char* tablePrefix, bool useTable) const
{
    TMaterial material;
    std::array<double, 3> k{};
    double largest = 0.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const std::string key = std::string(prefix) + kAxisNames[axis];
        k[axis] = Real(record, key.c_str());
        CheckConductivity(record, k[axis], key.c_str());
        largest = std::max(largest, k[axis]);
    }
    const std::string p(tablePrefix);
    const TPropertyTable table = Tabulated(record, (p + ".lam.numPoints").c_str());
    for (int axis = 0; axis < 3; ++axis)
    {
        material.conductivity[axis] = TPropertyTable::Constant(k[axis]);
        // A table gives the largest conductivity against the temperature; the others keep
        // their share of it.
        if (useTable && !table.points.empty() && largest > 0.0)
        {
            // With conductivities 10, 5 and 2, a table value of 8 becomes 8, 4 and 1.6 on the
            // three axes.
            TPropertyTable scaled = table;
            for (auto& point : scaled.points)
                point.second *= k[axis] / largest;
            material.conductivity[axis] = scaled;
        }
    }
    material.density = First(record, (p + ".rho.numPoints").c_str(), material.density);
    material.heatCapacity = First(record, (p + ".C.numPoints").c_str(), material.heatCapacity);
    return material;
}

std::uint16_t CCaseBuilder::AddMaterial(const TElementRecord& record, TBlockModel& model,
                                        const TMaterial& material) const
{
    for (std::size_t m = 0; m < model.materials.size(); ++m)
        if (SameMaterial(model.materials[m], material))
            return static_cast<std::uint16_t>(m);
    // Indices are 16 bits wide, so the list is checked before it grows. Entries are only appended,
    // which keeps the indices already stored in cells valid.
    if (model.materials.size() >= 65535)
        Fail(record, "the block has more materials than the solver can hold");
    model.materials.push_back(material);
    return static_cast<std::uint16_t>(model.materials.size() - 1);
}

void CCaseBuilder::FillCells(const TElementRecord& record, TBlockModel& model, const TCellBox& box,
                             const TMaterial& material) const
{
    const std::uint16_t m = AddMaterial(record, model, material);
    if (model.cellMaterial.empty())
    {
        // Material 0 is what an empty cellMaterial already says, so no array is needed yet.
        if (m == 0)
            return;
        std::size_t cells = 1;
        for (int axis = 0; axis < 3; ++axis)
            cells *= static_cast<std::size_t>(model.Cells(axis));
        model.cellMaterial.assign(cells, 0);
    }
    // The box is half-open: lo 2 and hi 5 fill cells 2, 3 and 4. A later call overwrites an
    // earlier one where boxes overlap.
    for (int k = box.lo[2]; k < box.hi[2]; ++k)
        for (int j = box.lo[1]; j < box.hi[1]; ++j)
            for (int i = box.lo[0]; i < box.hi[0]; ++i)
                model.cellMaterial[model.Index(i, j, k)] = m;
}

// Bodies standing in the same fluid share one entry, since their still copies compare equal.
std::uint16_t CCaseBuilder::AddStillMaterial(TBlockModel& model, const TMaterial& material)
{
    for (std::size_t m = 0; m < model.materials.size(); ++m)
        if (SameMaterial(model.materials[m], material))
            return static_cast<std::uint16_t>(m);
    model.materials.push_back(material);
    return static_cast<std::uint16_t>(model.materials.size() - 1);
}

} // namespace solver
