// Building the run's description from the input files.
#include "external/solver/input/CSolverCaseReader.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CompactModelRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace solver
{
namespace
{

const char* const kAxisNames[3] = {"X", "Y", "Z"};

/// A relative tolerance for matching coordinates of lines written by one program.
double Tolerance(const std::vector<double>& lines)
{
    return 1e-9 * std::max(1.0, std::fabs(lines.back() - lines.front()));
}

double TableValue(const TSolverTable& table, double at)
{
    if (table.empty())
        return 0.0;
    if (at <= table.front().first)
        return table.front().second;
    for (std::size_t i = 1; i < table.size(); ++i)
        if (at <= table[i].first)
        {
            const auto& [x0, y0] = table[i - 1];
            const auto& [x1, y1] = table[i];
            return x1 > x0 ? y0 + (y1 - y0) * (at - x0) / (x1 - x0) : y1;
        }
    return table.back().second;
}

bool SameTable(const TPropertyTable& a, const TPropertyTable& b)
{
    return a.points == b.points;
}

bool SameMaterial(const TMaterial& a, const TMaterial& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!SameTable(a.conductivity[axis], b.conductivity[axis]))
            return false;
    return a.fluid == b.fluid && a.density == b.density && a.heatCapacity == b.heatCapacity &&
           a.viscosity == b.viscosity && a.expansion == b.expansion &&
           a.emissivity == b.emissivity;
}

/// One heat-source element, before its component's power is shared out.
/// A heat source of Joule heating: a current through a conductor whose resistivity rises
/// linearly with the temperature, over a range beyond which it holds.
struct TJouleHeating
{
    double current = 0.0;     ///< A
    int axis = 0;             ///< along which the current flows
    double resistivity = 0.0; ///< Ohm m at `reference`
    double coefficient = 0.0; ///< 1/K
    double reference = 0.0, low = 0.0, high = 0.0; ///< temperatures
};

struct TSourcePiece
{
    int block = 0;
    bool surface = false;
    std::size_t index = 0; ///< into the block's volume or surface sources
    double measure = 0.0;  ///< m3 or m2
};

class CCaseBuilder
{
public:
    CCaseBuilder(const TTaskSettings& task, const std::string& file) : m_task(task), m_file(file)
    {
        m_case.task = task;
    }

    TSolverCase Build(const std::vector<TGridBlockLines>& grid, const TElementsFile& elements,
                      TModelFile model)
    {
        MatchBlocks(grid, elements);
        for (std::size_t b = 0; b < elements.blocks.size(); ++b)
            for (const TElementRecord& record : elements.blocks[b].records)
                ReadRecord(static_cast<int>(b), record);
        // After every block's records, so that a body's surface finds its cells filled.
        TakeSurfaceCells();
        ShareOutPower();
        NetworkPower();
        LinkFlowSources();
        AddFaceResistances();
        Nest(elements);
        ShareBoundaryPlates();
        Components(elements, model);
        Monitors(elements);
        m_case.modelFileBytes = std::move(model.bytes);
        return std::move(m_case);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw CSolverInputError(m_file, line, what);
    }
    [[noreturn]] void Fail(const TElementRecord& record, const std::string& what) const
    {
        Fail(record.line, record.kind + " record" +
                              (record.path.empty() ? "" : " \"" + record.path + "\"") + ": " +
                              what);
    }

    void Note(const std::string& text)
    {
        if (m_noted.insert(text).second)
            m_case.notes.push_back(text);
    }

    TMaterial Fluid() const
    {
        TMaterial fluid;
        fluid.fluid = true;
        const double level = m_task.temperatureLevel;
        fluid.density = m_task.density.empty() ? 1.2 : TableValue(m_task.density, level);
        fluid.viscosity = m_task.viscosity.empty() ? 1.8e-5 : TableValue(m_task.viscosity, level);
        double k = m_task.conductivity.empty() ? 0.026 : TableValue(m_task.conductivity, level);
        fluid.heatCapacity = m_task.heatCapacity;
        fluid.expansion = 0.0;
        if (m_task.medium == 1)
            k = GasProperties(fluid);
        fluid.conductivity = {TPropertyTable::Constant(k), TPropertyTable::Constant(k),
                              TPropertyTable::Constant(k)};
        if (m_task.medium != 1)
            LiquidProperties(fluid);
        return fluid;
    }

    /// A liquid: its tables against the temperature. The conductivity follows each cell's
    /// temperature; the density and viscosity are the tables' at the temperature level, and
    /// the liquid expands as the density's slope there says (Boussinesq). Tables that do not
    /// ascend stay at their level's values.
    void LiquidProperties(TMaterial& fluid) const
    {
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
            if (level < points.front().first || level > points.back().first || !(fluid.density > 0.0))
                return;
            std::size_t i = 1;
            while (i + 1 < points.size() && points[i].first < level)
                ++i;
            const double slope = (points[i].second - points[i - 1].second) /
                                 (points[i].first - points[i - 1].first);
            fluid.expansion = -slope / fluid.density;
        }
    }

    /// A gas (the tables are the liquid's): an ideal gas at the pressure and temperature
    /// levels (kelvin), expanding as one, its viscosity from kinetic theory and its
    /// conductivity by Eucken's correction. Without a positive pressure and temperature the
    /// tables stand. Returns the conductivity.
    double GasProperties(TMaterial& fluid) const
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
        fluid.density = p / (r * t);
        // The collision integral of the Lennard-Jones potential (Neufeld's fit).
        const double reduced = t / m_task.characteristicEnergy;
        const double omega = 1.16145 * std::pow(reduced, -0.14874) +
                             0.52487 * std::exp(-0.77320 * reduced) +
                             2.16178 * std::exp(-2.43787 * reduced);
        fluid.viscosity = 2.6693e-6 * std::sqrt(mass * t) / (sigma * sigma * omega);
        return m_task.polyatomic ? fluid.viscosity * (fluid.heatCapacity + 1.25 * r)
                                 : fluid.viscosity * 3.75 * r;
    }

    void MatchBlocks(const std::vector<TGridBlockLines>& grid, const TElementsFile& elements)
    {
        if (elements.blocks.size() != grid.size())
            Fail(elements.blocks.empty() ? 0 : elements.blocks.back().line,
                 "the file has " + std::to_string(elements.blocks.size()) +
                     " grid blocks, the grid file " + std::to_string(grid.size()));
        for (std::size_t b = 0; b < grid.size(); ++b)
        {
            const TElementsBlock& block = elements.blocks[b];
            if (block.number != grid[b].number)
                Fail(block.line, "block " + std::to_string(block.number) +
                                     " stands where the grid file has block " +
                                     std::to_string(grid[b].number));
            TBlockModel model;
            model.lines = grid[b].lines;
            model.materials = {Fluid()};
            model.gravity = m_task.gravity;
            model.ambient = m_task.temperatureLevel;
            model.referenceTemperature = m_task.temperatureLevel;
            model.turbulence = TurbulenceSettings(m_task);
            model.radiation.on = m_task.radiation != 0 && !m_task.onlyDyn;
            model.radiation.patchSize =
                m_task.radiation == 1 ? m_task.patchSizeExternal : m_task.patchSizeInternal;
            model.radiation.facePatchSize = m_task.patchSizeExternal;
            model.radiation.relaxation = m_task.radiationRelaxation;
            m_case.blocks.push_back(std::move(model));
            m_case.blockNumbers.push_back(block.number);
        }
        m_case.parents.assign(grid.size(), -1);
        m_case.outerLayers.assign(grid.size(), {false, false, false, false, false, false});
    }

    /// The cells of a record written by the general rule (1 up, both ends included).
    TCellBox CellBox(const TElementRecord& record, const TBlockModel& model) const
    {
        TCellBox box;
        for (int axis = 0; axis < 3; ++axis)
        {
            const auto [first, last] = record.ranges[axis];
            if (first < 1 || last < first || last > model.Cells(axis))
                Fail(record, "cells " + std::to_string(first) + " to " + std::to_string(last) +
                                 " of axis " + kAxisNames[axis] + " are not in the block's " +
                                 std::to_string(model.Cells(axis)));
            box.lo[axis] = static_cast<int>(first - 1);
            box.hi[axis] = static_cast<int>(last);
        }
        return box;
    }

    /// A plate's normal axis, grid line and cells (the normal axis' range spans the cells on
    /// both sides of the line, clipped to the block).
    struct TPlane
    {
        int axis = 0;
        int line = 0;
        TCellBox cells;
    };
    TPlane Plane(const TElementRecord& record, const TBlockModel& model) const
    {
        TPlane plane;
        const auto [normal, line] = record.ranges[0];
        if (normal < 1 || normal > 3)
            Fail(record, "the normal axis " + std::to_string(normal) + " is not 1, 2 or 3");
        plane.axis = static_cast<int>(normal - 1);
        if (line < 0 || line > model.Cells(plane.axis))
            Fail(record, "the grid line " + std::to_string(line) + " of axis " +
                             kAxisNames[plane.axis] + " is not in the block");
        plane.line = static_cast<int>(line);
        plane.cells.lo[plane.axis] = std::max(0, plane.line - 1);
        plane.cells.hi[plane.axis] = std::min(model.Cells(plane.axis), plane.line + 1);
        for (int k = 1; k <= 2; ++k)
        {
            const int axis = (plane.axis + k) % 3;
            const auto [first, last] = record.ranges[k];
            if (first < 1 || last < first || last > model.Cells(axis))
                Fail(record, "cells " + std::to_string(first) + " to " + std::to_string(last) +
                                 " of axis " + kAxisNames[axis] + " are not in the block's " +
                                 std::to_string(model.Cells(axis)));
            plane.cells.lo[axis] = static_cast<int>(first - 1);
            plane.cells.hi[axis] = static_cast<int>(last);
        }
        return plane;
    }

    /// The face of the block a plane lies on, or -1 inside the block.
    static int FaceOf(const TPlane& plane, const TBlockModel& model)
    {
        if (plane.line == 0)
            return plane.axis * 2;
        if (plane.line == model.Cells(plane.axis))
            return plane.axis * 2 + 1;
        return -1;
    }

    double Real(const TElementRecord& record, const char* key) const
    {
        return RecordReal(m_file, record, key);
    }
    long long Integer(const TElementRecord& record, const char* key) const
    {
        return RecordInteger(m_file, record, key);
    }
    /// The turbulence level a record gives the fluid it lets in under `key`; NaN without one
    /// (the task's level holds).
    double Turbulence(const TElementRecord& record, const char* key) const
    {
        if (!record.Find(key))
            return std::numeric_limits<double>::quiet_NaN();
        const double level = Real(record, key);
        if (!(level >= 0.0) || !std::isfinite(level))
            Fail(record, "the turbulence level \"" + std::string(key) + "\" is below 0");
        return level;
    }
    /// Sets the turbulence level of the patch AddPatch added last, if it added one.
    void SetPatchTurbulence(int b, std::size_t before, double level)
    {
        if (m_case.blocks[b].patches.size() > before)
            m_case.blocks[b].patches.back().turbulence = level;
    }

    /// The first point's value of a table (a steady run writes one point).
    double First(const TElementRecord& record, const char* countKey, double fallback) const
    {
        const TSolverTable* table = record.Table(countKey);
        return table && !table->empty() ? table->front().second : fallback;
    }
    double Relative(const TElementRecord& record, const char* countKey) const
    {
        return First(record, countKey, 0.0) + m_task.temperatureLevel;
    }

    TPropertyTable Tabulated(const TElementRecord& record, const char* countKey) const
    {
        const TSolverTable* table = record.Table(countKey);
        TPropertyTable out;
        if (table)
            for (const auto& point : *table)
            {
                if (!out.points.empty() && point.first <= out.points.back().first)
                    Fail(record, "the table \"" + std::string(countKey) + "\" does not ascend");
                if (point.second < 0.0)
                    Fail(record, "the table \"" + std::string(countKey) + "\" has a value below 0");
                out.points.push_back(point);
            }
        return out;
    }

    /// An emissivity line, if the record has it: 0 to 1.
    double Emissivity(const TElementRecord& record, const char* key, double fallback) const
    {
        if (!record.Find(key))
            return fallback;
        const double e = Real(record, key);
        if (!(e >= 0.0 && e <= 1.0))
            Fail(record, "the emissivity \"" + std::string(key) + "\" is not 0 to 1");
        return e;
    }

    void CheckConductivity(const TElementRecord& record, double k, const char* key) const
    {
        if (!(k >= 0.0))
            Fail(record, "the conductivity \"" + std::string(key) + "\" is below 0");
    }

    /// A conducting solid from its three conductivities and its tables.
    TMaterial Solid(const TElementRecord& record, const char* prefix, const char* tablePrefix,
                    bool useTable) const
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

    std::uint16_t AddMaterial(const TElementRecord& record, TBlockModel& model,
                              const TMaterial& material) const
    {
        for (std::size_t m = 0; m < model.materials.size(); ++m)
            if (SameMaterial(model.materials[m], material))
                return static_cast<std::uint16_t>(m);
        if (model.materials.size() >= 65535)
            Fail(record, "the block has more materials than the solver can hold");
        model.materials.push_back(material);
        return static_cast<std::uint16_t>(model.materials.size() - 1);
    }

    void FillCells(const TElementRecord& record, TBlockModel& model, const TCellBox& box,
                   const TMaterial& material) const
    {
        const std::uint16_t m = AddMaterial(record, model, material);
        if (model.cellMaterial.empty())
        {
            if (m == 0)
                return;
            std::size_t cells = 1;
            for (int axis = 0; axis < 3; ++axis)
                cells *= static_cast<std::size_t>(model.Cells(axis));
            model.cellMaterial.assign(cells, 0);
        }
        for (int k = box.lo[2]; k < box.hi[2]; ++k)
            for (int j = box.lo[1]; j < box.hi[1]; ++j)
                for (int i = box.lo[0]; i < box.hi[0]; ++i)
                    model.cellMaterial[model.Index(i, j, k)] = m;
    }

    double Measure(const TBlockModel& model, const TCellBox& box, int skipAxis) const
    {
        double measure = 1.0;
        for (int axis = 0; axis < 3; ++axis)
            if (axis != skipAxis)
                measure *= model.lines[axis][box.hi[axis]] - model.lines[axis][box.lo[axis]];
        return measure;
    }

    /// A heat source's power against the temperature (or the time); empty without points.
    TPropertyTable PowerTable(const TElementRecord& record) const
    {
        TPropertyTable table;
        if (const TSolverTable* points = record.Table("HSRC.power.numPoints"))
            for (const auto& point : *points)
            {
                if (!std::isfinite(point.first) || !std::isfinite(point.second))
                    Fail(record, "the table \"HSRC.power.numPoints\" has a point that is not a "
                                 "number");
                if (!table.points.empty() && point.first <= table.points.back().first)
                    Fail(record, "the table \"HSRC.power.numPoints\" does not ascend");
                table.points.push_back(point);
            }
        return table;
    }

    void HeatSource(int b, const TElementRecord& record)
    {
        TBlockModel& model = m_case.blocks[b];
        TCellBox box;
        int planeAxis = -1;
        for (int axis = 0; axis < 3; ++axis)
        {
            const auto [first, last] = record.ranges[axis];
            if (first < 0 || last < first || last > model.Cells(axis))
                Fail(record, "grid lines " + std::to_string(first) + " to " +
                                 std::to_string(last) + " of axis " + kAxisNames[axis] +
                                 " are not in the block");
            if (first == last)
            {
                if (planeAxis >= 0)
                    Fail(record, "the source is flat along two axes");
                planeAxis = axis;
            }
            box.lo[axis] = static_cast<int>(first);
            box.hi[axis] = static_cast<int>(last);
        }
        const double power = Real(record, "Const_Power");
        const long long type = Integer(record, "Type_HSRC");
        // Types 3 and 4 give the power against the temperature: it follows the mean
        // temperature of the source's cells.
        const TPropertyTable table = type == 3 || type == 4 ? PowerTable(record) : TPropertyTable{};
        // Type 5 gives the power against the model time of a transient run.
        const TPropertyTable timeTable =
            type == 5 && !m_task.steady ? PowerTable(record) : TPropertyTable{};
        // Type 6 is Joule heating: its power follows the temperature of the conductor, as
        // a table of types 3 and 4 does, once the conductor's shape is known.
        const bool joule = type == 6 && JouleHeating(record, planeAxis);
        if (type != 1 && type != 6 && table.points.empty() && timeTable.points.empty())
            Note("Heat sources that depend on time or on a current are held at their constant "
                 "power");
        TSourcePiece piece;
        piece.block = b;
        piece.surface = planeAxis >= 0;
        if (piece.surface)
        {
            TSurfaceSource source;
            source.axis = planeAxis;
            source.line = box.lo[planeAxis];
            box.lo[planeAxis] = std::max(0, source.line - 1);
            box.hi[planeAxis] = std::min(model.Cells(planeAxis), source.line + 1);
            source.cells = box;
            source.power = power;
            source.powerTable = table;
            source.timeTable = timeTable;
            piece.index = model.surfaceSources.size();
            piece.measure = Measure(model, box, planeAxis);
            model.surfaceSources.push_back(source);
        }
        else
        {
            TVolumeSource source;
            source.cells = box;
            source.power = power;
            source.powerTable = table;
            source.timeTable = timeTable;
            piece.index = model.volumeSources.size();
            piece.measure = Measure(model, box, -1);
            model.volumeSources.push_back(source);
        }
        // Every element of a source carries the component's whole power: it is shared out
        // once all of them are known.
        const std::string key = std::to_string(record.id) + '\n' + record.path;
        m_sources[key].push_back(piece);
        m_sourcePower[key] = power;
        if (joule)
            m_joule[key] = m_lastJoule;
    }

    /// Reads the Joule heating of a type 6 record into m_lastJoule; false (with a note: the
    /// source then holds its constant power) when it cannot be solved: a flat source has no
    /// cross-section for the current, and a file of an older modeller may lack the keys.
    bool JouleHeating(const TElementRecord& record, int planeAxis)
    {
        for (const char* key :
             {"Current", "CurrDir", "Resistivity", "Coeff", "Tref", "Tbeg", "Tend"})
            if (!record.Find(key))
            {
                Note("Joule heating without its current and resistivity is held at its "
                     "constant power");
                return false;
            }
        if (planeAxis >= 0)
        {
            Note("Joule heating on a flat source has no cross-section for its current: it is "
                 "held at its constant power");
            return false;
        }
        TJouleHeating joule;
        joule.current = Real(record, "Current");
        const long long direction = Integer(record, "CurrDir");
        if (direction < 1 || direction > 3)
            Fail(record, "the current's direction " + std::to_string(direction) +
                             " is not an axis (1 to 3)");
        joule.axis = static_cast<int>(direction - 1);
        joule.resistivity = Real(record, "Resistivity");
        joule.coefficient = Real(record, "Coeff");
        joule.reference = Real(record, "Tref");
        joule.low = Real(record, "Tbeg");
        joule.high = Real(record, "Tend");
        for (const double value : {joule.current, joule.resistivity, joule.coefficient,
                                   joule.reference, joule.low, joule.high})
            if (!std::isfinite(value))
                Fail(record, "a value of the Joule heating is not a number");
        if (joule.resistivity < 0.0)
            Fail(record, "the resistivity is below 0");
        if (joule.high < joule.low)
            Fail(record, "the temperature range of the resistivity ends below its start");
        m_lastJoule = joule;
        return true;
    }

    /// The power of a Joule-heated conductor against its temperature: I^2 rho(T) L / A, the
    /// current along the pieces' extent L, through the cross-section A = V / L of their
    /// volume V.
    TPropertyTable JoulePower(const TJouleHeating& joule,
                              const std::vector<TSourcePiece>& pieces) const
    {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo, volume = 0.0;
        for (const TSourcePiece& piece : pieces)
        {
            const TBlockModel& model = m_case.blocks[piece.block];
            const TCellBox& box = model.volumeSources[piece.index].cells;
            lo = std::min(lo, model.lines[joule.axis][box.lo[joule.axis]]);
            hi = std::max(hi, model.lines[joule.axis][box.hi[joule.axis]]);
            volume += piece.measure;
        }
        const double length = hi - lo;
        if (!(volume > 0.0) || !(length > 0.0))
            return TPropertyTable::Constant(0.0);
        const auto power = [&](double t)
        {
            const double rho =
                joule.resistivity * (1.0 + joule.coefficient * (t - joule.reference));
            return joule.current * joule.current * std::max(rho, 0.0) * length * length / volume;
        };
        if (joule.high == joule.low)
            return {{{joule.low, power(joule.low)}}};
        // Linear between the range's ends, held beyond them; a resistivity that would turn
        // negative inside the range is held at 0 from where it does.
        TPropertyTable table{{{joule.low, power(joule.low)}}};
        const double zero = joule.coefficient != 0.0
                                ? joule.reference - 1.0 / joule.coefficient
                                : std::numeric_limits<double>::quiet_NaN();
        if (zero > joule.low && zero < joule.high)
            table.points.push_back({zero, 0.0});
        table.points.push_back({joule.high, power(joule.high)});
        return table;
    }

    void ShareOutPower()
    {
        int group = -1;
        for (const auto& [key, pieces] : m_sources)
        {
            ++group;
            double total = 0.0;
            for (const TSourcePiece& piece : pieces)
                total += piece.measure;
            // Joule heating needs the volume of every piece: one on a plane holds it constant.
            auto joule = m_joule.find(key);
            if (joule != m_joule.end() &&
                std::any_of(pieces.begin(), pieces.end(),
                            [](const TSourcePiece& p) { return p.surface; }))
                joule = m_joule.end();
            const TPropertyTable joulePower = joule != m_joule.end()
                                                  ? JoulePower(joule->second, pieces)
                                                  : TPropertyTable{};
            if (joule != m_joule.end())
                m_sourcePower[key] = joulePower.At(joule->second.reference);
            for (const TSourcePiece& piece : pieces)
            {
                const double share =
                    total > 0.0 ? piece.measure / total : 1.0 / static_cast<double>(pieces.size());
                TBlockModel& model = m_case.blocks[piece.block];
                double& power = piece.surface ? model.surfaceSources[piece.index].power
                                              : model.volumeSources[piece.index].power;
                power = m_sourcePower[key] * share;
                TPropertyTable& table = piece.surface ? model.surfaceSources[piece.index].powerTable
                                                      : model.volumeSources[piece.index].powerTable;
                if (joule != m_joule.end())
                    table = joulePower;
                for (auto& point : table.points)
                    point.second *= share;
                TPropertyTable& timeTable = piece.surface
                                                ? model.surfaceSources[piece.index].timeTable
                                                : model.volumeSources[piece.index].timeTable;
                for (auto& point : timeTable.points)
                    point.second *= share;
                // The elements of a source that follows its temperature follow their mean.
                (piece.surface ? model.surfaceSources[piece.index].group
                               : model.volumeSources[piece.index].group) = group;
            }
        }
    }

    void AddPatch(int b, const TElementRecord& record, const TPlane& plane, EPatchKind kind,
                  double value, double ambient, const char* what)
    {
        TBlockModel& model = m_case.blocks[b];
        const int face = FaceOf(plane, model);
        if (face < 0)
        {
            Note(std::string(what) + " inside a block are not solved yet: they are left out");
            return;
        }
        TPatch patch;
        patch.face = static_cast<EFace>(face);
        patch.cells = plane.cells;
        patch.kind = kind;
        patch.value = value;
        patch.ambient = ambient;
        model.patches.push_back(patch);
        (void)record;
    }

    /// +1 when a flow along `direction` on the plane's axis enters the block through `plane`.
    static double Inward(const TPlane& plane, const TBlockModel& model, double direction)
    {
        const bool high = plane.line == model.Cells(plane.axis);
        const double sign = direction < 0.0 ? -1.0 : 1.0;
        return high ? -sign : sign;
    }

    void Fan(int b, const TElementRecord& record)
    {
        const TBlockModel& model = m_case.blocks[b];
        TPlane plane;
        double direction = 0.0;
        if (record.planar)
        {
            plane = Plane(record, model);
            direction = Real(record, "FlowDir_Norm");
        }
        else if (!VolumeFanPlane(record, model, plane, direction))
            return;
        const long long type = Integer(record, "Type_FAN");
        double flow = Real(record, "FlowRate_FAN");
        std::vector<std::pair<double, double>> curve;
        if (type == 3)
        {
            const TSolverTable* table = record.Table("FAN.FlowRate.numPoints");
            if (!table || table->empty())
                Fail(record, "the fan curve has no points");
            for (const auto& [rise, q] : *table)
                curve.emplace_back(q, rise);
            std::sort(curve.begin(), curve.end());
            for (std::size_t i = 1; i < curve.size(); ++i)
                if (curve[i].first == curve[i - 1].first)
                    Fail(record, "the fan curve has two points at one flow");
            // Start at the free delivery: the flow where the curve's rise falls to zero.
            flow = curve.back().first;
            for (std::size_t i = 1; i < curve.size(); ++i)
                if (curve[i - 1].second > 0.0 && curve[i].second <= 0.0)
                {
                    const auto& [q0, p0] = curve[i - 1];
                    const auto& [q1, p1] = curve[i];
                    flow = q0 + (q1 - q0) * p0 / (p0 - p1);
                    break;
                }
        }
        // Types 4 and 5 give the flow against the temperature of the air beside the fan.
        TFanTemperatureTable byTemperature;
        if (type == 4 || type == 5)
        {
            if (const TSolverTable* table = record.Table("FAN.FlowRate.numPoints"))
                for (const auto& point : *table)
                {
                    if (!std::isfinite(point.first) ||
                        (!byTemperature.flow.points.empty() &&
                         point.first <= byTemperature.flow.points.back().first))
                        Fail(record, "the table \"FAN.FlowRate.numPoints\" does not ascend");
                    if (!(point.second >= 0.0))
                        Fail(record, "the fan's flow is below 0");
                    byTemperature.flow.points.push_back(point);
                }
            if (!byTemperature.flow.points.empty())
                flow = byTemperature.flow.At(m_task.temperatureLevel);
        }
        // Types 6 and 7 give it against the model time of a transient run.
        TFanTemperatureTable byTime;
        if ((type == 6 || type == 7) && !m_task.steady)
        {
            if (const TSolverTable* table = record.Table("FAN.FlowRate.numPoints"))
                for (const auto& point : *table)
                {
                    if (!std::isfinite(point.first) ||
                        (!byTime.flow.points.empty() && point.first <= byTime.flow.points.back().first))
                        Fail(record, "the table \"FAN.FlowRate.numPoints\" does not ascend");
                    if (!(point.second >= 0.0))
                        Fail(record, "the fan's flow is below 0");
                    byTime.flow.points.push_back(point);
                }
            if (!byTime.flow.points.empty())
                flow = byTime.flow.At(0.0);
        }
        if (type != 1 && type != 2 && type != 3 && byTemperature.flow.points.empty() &&
            byTime.flow.points.empty())
            Note("Fans whose flow depends on time run at their constant flow");
        if (!(flow >= 0.0))
            Fail(record, "the fan's flow is below 0");
        if (FaceOf(plane, model) < 0)
        {
            TInnerFan fan;
            fan.axis = plane.axis;
            fan.line = plane.line;
            fan.cells = plane.cells;
            fan.flow = direction < 0.0 ? -flow : flow;
            fan.curve = curve;
            if (!record.planar)
            {
                const TCellBox box = CellBox(record, model);
                fan.firstLine = box.lo[plane.axis];
                fan.lastLine = box.hi[plane.axis];
            }
            TBlockModel& block = m_case.blocks[b];
            block.innerFans.push_back(fan);
            if (!byTemperature.flow.points.empty())
            {
                byTemperature.inner = true;
                byTemperature.fan = block.innerFans.size() - 1;
                byTemperature.sign = direction < 0.0 ? -1.0 : 1.0;
                block.fanTables.push_back(std::move(byTemperature));
            }
            if (!byTime.flow.points.empty())
            {
                byTime.inner = true;
                byTime.fan = block.innerFans.size() - 1;
                byTime.sign = direction < 0.0 ? -1.0 : 1.0;
                block.fanTimeTables.push_back(std::move(byTime));
            }
            return;
        }
        const double ambient = First(record, "FAN.AmbTemperature.numPoints", 0.0);
        const std::size_t before = model.patches.size();
        AddPatch(b, record, plane, EPatchKind::FixedFlow, flow * Inward(plane, model, direction),
                 ambient != 0.0 ? ambient : m_task.temperatureLevel, "Fans");
        SetPatchTurbulence(b, before, Turbulence(record, "turb_FAN"));
        if (m_case.blocks[b].patches.size() > before && !curve.empty())
        {
            TBlockModel& block = m_case.blocks[b];
            const double sign = block.patches.back().value < 0.0 ? -1.0 : 1.0;
            for (auto& point : curve)
                point.first *= sign;
            if (sign < 0.0)
                std::reverse(curve.begin(), curve.end());
            block.fanCurves.push_back({block.patches.size() - 1, std::move(curve)});
        }
        if (m_case.blocks[b].patches.size() > before && !byTemperature.flow.points.empty())
        {
            TBlockModel& block = m_case.blocks[b];
            byTemperature.fan = block.patches.size() - 1;
            byTemperature.sign = Inward(plane, model, direction);
            block.fanTables.push_back(std::move(byTemperature));
        }
        if (m_case.blocks[b].patches.size() > before && !byTime.flow.points.empty())
        {
            TBlockModel& block = m_case.blocks[b];
            byTime.fan = block.patches.size() - 1;
            byTime.sign = Inward(plane, model, direction);
            block.fanTimeTables.push_back(std::move(byTime));
        }
    }

    /// A fan that fills a box drives its flow across the grid plane nearest the box's
    /// middle along the axis of its flow direction, over the box's cross-section; its rise is
    /// spread along the box. False (with a note) when the direction or the box gives no such
    /// plane inside the block.
    bool VolumeFanPlane(const TElementRecord& record, const TBlockModel& model, TPlane& plane,
                        double& direction)
    {
        const TCellBox box = CellBox(record, model);
        // A box's flow direction is written as for a plate normal to x.
        const std::array<double, 3> flow = Direction(record, "FlowDir_Norm", "FlowDir_", 0);
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (std::fabs(flow[a]) > std::fabs(flow[axis]))
                axis = a;
        const int lo = std::max(box.lo[axis], 1);
        const int hi = std::min(box.hi[axis], model.Cells(axis) - 1);
        if (flow[axis] == 0.0 || lo > hi)
        {
            Note("Fans that fill a volume without a flow direction or a grid plane inside the "
                 "block are not solved: they are left out");
            return false;
        }
        // The middle of the box, or the plane next to it inside the block.
        const int middle = std::clamp((box.lo[axis] + box.hi[axis] + 1) / 2, lo, hi);
        plane.axis = axis;
        plane.line = middle;
        plane.cells = box;
        plane.cells.lo[axis] = middle - 1;
        plane.cells.hi[axis] = middle + 1;
        direction = flow[axis];
        return true;
    }

    void Wall(int b, const TElementRecord& record)
    {
        const TBlockModel& model = m_case.blocks[b];
        if (!record.planar)
            Fail(record, "a wall patch must lie on a grid plane");
        const TPlane plane = Plane(record, model);
        const std::size_t before = model.patches.size();
        switch (Integer(record, "type_WALL"))
        {
        case 1:
            AddPatch(b, record, plane, EPatchKind::Temperature,
                     Relative(record, "EWP.Temperature.numPoints"), m_task.temperatureLevel,
                     "Wall patches");
            break;
        case 2:
            // Written as the flux leaving the model.
            AddPatch(b, record, plane, EPatchKind::Flux,
                     -First(record, "EWP.HeatFlux.numPoints", 0.0), m_task.temperatureLevel,
                     "Wall patches");
            break;
        case 3:
        {
            const double h = First(record, "EWP.HTCoef.numPoints", 0.0);
            if (!(h >= 0.0))
                Fail(record, "the heat-transfer coefficient is below 0");
            AddPatch(b, record, plane, EPatchKind::HeatTransfer, h,
                     Relative(record, "EWP.AmbTemperature.numPoints"), "Wall patches");
            break;
        }
        default:
            Fail(record, "the wall type " + std::to_string(Integer(record, "type_WALL")) +
                             " is not 1, 2 or 3");
        }
        if (record.Find("emiss_WALL") && m_case.blocks[b].patches.size() > before)
            m_case.blocks[b].patches.back().emissivity = Emissivity(record, "emiss_WALL", 0.0);
    }

    struct TResistance
    {
        double loss;   ///< of the dynamic head
        double linear; ///< Pa s/m
    };

    void Opening(int b, const TElementRecord& record, const char* ambientKey,
                 const char* turbulenceKey, const char* what, TResistance resistance = {0.0, 0.0})
    {
        const TBlockModel& model = m_case.blocks[b];
        if (!record.planar)
            Fail(record, "an opening must lie on a grid plane");
        const TPlane plane = Plane(record, model);
        const double ambient = record.Table(ambientKey) ? First(record, ambientKey, 0.0)
                                                        : m_task.temperatureLevel;
        const std::size_t before = m_case.blocks[b].patches.size();
        AddPatch(b, record, plane, EPatchKind::Opening, 0.0, ambient, what);
        SetPatchTurbulence(b, before, Turbulence(record, turbulenceKey));
        if (m_case.blocks[b].patches.size() > before)
        {
            m_case.blocks[b].patches.back().loss = resistance.loss;
            m_case.blocks[b].patches.back().linear = resistance.linear;
        }
    }

    /// The resistance of a vent or a planar resistance: the pressure drop is loss * density
    /// / 2 * u^2 + linear * u, u the velocity through its whole area. The types that give
    /// coefficients per unit thickness (2 and 3 computed, 4 an inertial one and a
    /// permeability) are taken over the thickness under `thicknessKey`; the others from the
    /// points (pressure drop, velocity) of the velocity table. None without either.
    TResistance Resistance(int b, const TElementRecord& record, const char* tableKey,
                           const char* thicknessKey)
    {
        TResistance resistance{0.0, 0.0};
        const TMaterial& fluid = m_case.blocks[b].materials[0];
        const long long type = record.Find("type") ? Integer(record, "type") : -1;
        if (type >= 2 && type <= 4 && record.Find("cFlt_PERF"))
        {
            const double h = record.Find(thicknessKey) ? Real(record, thicknessKey) : 0.0;
            const double inertial = Real(record, "cFlt_PERF");
            const double permeability =
                record.Find("kFlt_PERF") ? Real(record, "kFlt_PERF") : 1e20;
            if (!(inertial >= 0.0) || !(permeability > 0.0) || !(h >= 0.0))
                Fail(record, "the resistance's coefficients or thickness are not above 0");
            resistance.loss = inertial * h;
            if (permeability < 1e19)
                resistance.linear = fluid.viscosity * h / permeability;
            return resistance;
        }
        const TSolverTable* table = record.Table(tableKey);
        if (!table || table->empty())
            return resistance;
        // The curve's points (pressure drop, velocity) give the linear and the quadratic
        // coefficient that fit them best (least squares, neither below 0): a curve of that
        // form is met at every point, one point gives a loss coefficient through it.
        double s2 = 0.0, s3 = 0.0, s4 = 0.0, s1p = 0.0, s2p = 0.0;
        for (const auto& [drop, speed] : *table)
        {
            if (drop == 0.0 && speed == 0.0)
                continue;
            if (drop < 0.0 || !(speed > 0.0) || !(fluid.density > 0.0))
                Fail(record, "the pressure drop and velocity do not make a resistance");
            s2 += speed * speed;
            s3 += speed * speed * speed;
            s4 += speed * speed * speed * speed;
            s1p += speed * drop;
            s2p += speed * speed * drop;
        }
        if (s4 <= 0.0)
            return resistance;
        double linear = 0.0, quadratic = s2p / s4;
        const double det = s2 * s4 - s3 * s3;
        if (det > 1e-12 * s2 * s4)
        {
            linear = (s1p * s4 - s3 * s2p) / det;
            quadratic = (s2 * s2p - s3 * s1p) / det;
            if (linear < 0.0)
            {
                linear = 0.0;
                quadratic = s2p / s4;
            }
            else if (quadratic < 0.0)
            {
                quadratic = 0.0;
                linear = s1p / s2;
            }
        }
        resistance.loss = 2.0 * quadratic / fluid.density;
        resistance.linear = linear;
        return resistance;
    }

    void PlanarResistance(int b, const TElementRecord& record)
    {
        TBlockModel& model = m_case.blocks[b];
        if (!record.planar)
            Fail(record, "a planar resistance must lie on a grid plane");
        const TPlane plane = Plane(record, model);
        if (FaceOf(plane, model) >= 0)
        {
            // On an opening or a vent of the block: added to its resistance once all the
            // block's patches are known.
            m_faceResistances.push_back(
                {b, plane, Resistance(b, record, "PERF.Velocity.numPoints", "h_PERF")});
            return;
        }
        TPlate plate;
        plate.axis = plane.axis;
        plate.line = plane.line;
        plate.cells = plane.cells;
        plate.porous = true;
        plate.linkId = record.id;
        plate.thickness = record.Find("h_PERF") ? Real(record, "h_PERF") : 0.0;
        plate.conductivity = record.Find("lam_PERF") ? Real(record, "lam_PERF") : 0.0;
        if (!(plate.thickness >= 0.0))
            Fail(record, "the resistance's thickness is below 0");
        CheckConductivity(record, plate.conductivity, "lam_PERF");
        const TResistance resistance =
            Resistance(b, record, "PERF.Velocity.numPoints", "h_PERF");
        plate.loss = resistance.loss;
        plate.linear = resistance.linear;
        model.plates.push_back(plate);
    }

    /// A record's flow direction: the component along `normal` under `normalKey`, the others
    /// under `stem` and the axis letter (0 where a line is missing).
    std::array<double, 3> Direction(const TElementRecord& record, const char* normalKey,
                                    const char* stem, int normal) const
    {
        std::array<double, 3> direction{0.0, 0.0, 0.0};
        direction[normal] = record.Find(normalKey) ? Real(record, normalKey) : 0.0;
        for (int k = 1; k <= 2; ++k)
        {
            const int axis = (normal + k) % 3;
            const std::string key = std::string(stem) + kAxisNames[axis];
            direction[axis] = record.Find(key) ? Real(record, key.c_str()) : 0.0;
        }
        return direction;
    }

    /// Each planar resistance on a block's face becomes a patch of its own over the part of
    /// every opening (or vent) it covers, losing the opening's pressure and its own.
    void AddFaceResistances()
    {
        for (const TFaceResistance& resistance : m_faceResistances)
        {
            TBlockModel& model = m_case.blocks[resistance.block];
            const TPlane& plane = resistance.plane;
            const EFace face = static_cast<EFace>(FaceOf(plane, model));
            bool covered = false;
            const std::size_t count = model.patches.size();
            for (std::size_t p = 0; p < count; ++p)
            {
                TPatch patch = model.patches[p];
                if (patch.face != face || patch.kind != EPatchKind::Opening)
                    continue;
                bool overlaps = true;
                for (int k = 1; k <= 2; ++k)
                {
                    const int axis = (plane.axis + k) % 3;
                    patch.cells.lo[axis] = std::max(patch.cells.lo[axis], plane.cells.lo[axis]);
                    patch.cells.hi[axis] = std::min(patch.cells.hi[axis], plane.cells.hi[axis]);
                    overlaps = overlaps && patch.cells.lo[axis] < patch.cells.hi[axis];
                }
                if (!overlaps)
                    continue;
                patch.loss += resistance.value.loss;
                patch.linear += resistance.value.linear;
                model.patches.push_back(patch);
                covered = true;
            }
            if (!covered)
                Note("Planar resistances on a block's face where it is not open are not solved: "
                     "they are left out");
        }
    }

    /// A flow source as read: its record and what it became in its block.
    struct TReadFlowSource
    {
        int block = 0;
        const TElementRecord* record = nullptr;
        std::size_t firstSource = 0, endSource = 0; ///< massSources
        int patch = -1;
        double mass = 0.0;
    };
    std::vector<TReadFlowSource> m_flowSources;

    void FlowSource(int b, const TElementRecord& record)
    {
        TReadFlowSource read{b, &record, m_case.blocks[b].massSources.size(), 0, -1, 0.0};
        const std::size_t patches = m_case.blocks[b].patches.size();
        ReadFlowSource(b, record);
        read.endSource = m_case.blocks[b].massSources.size();
        if (m_case.blocks[b].patches.size() > patches)
            read.patch = static_cast<int>(patches);
        read.mass = Real(record, "MSRC.MassFlowRate");
        m_flowSources.push_back(read);
    }

    /// A network's box conducts nothing: the network carries its heat. It keeps the
    /// block's density and heat capacity.
    void AddNetwork(int b, const TElementRecord& record, TThermalNetwork network,
                    const TMaterial& body)
    {
        TBlockModel& model = m_case.blocks[b];
        TMaterial inert = TMaterial::Isotropic(0.0);
        inert.density = body.density;
        inert.heatCapacity = body.heatCapacity;
        inert.emissivity = body.emissivity;
        FillCells(record, model, network.cells, inert);
        model.networks.push_back(std::move(network));
    }

    /// The sum of two powers against the time, each a table or (empty) a constant: linear
    /// between the points of both.
    static TPropertyTable AddTables(const TPropertyTable& a, double aConstant,
                                    const TPropertyTable& b, double bConstant)
    {
        std::vector<double> times;
        for (const TPropertyTable* table : {&a, &b})
            for (const auto& point : table->points)
                times.push_back(point.first);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        TPropertyTable sum;
        for (const double time : times)
            sum.points.push_back({time, (a.points.empty() ? aConstant : a.At(time)) +
                                            (b.points.empty() ? bConstant : b.At(time))});
        return sum;
    }

    /// The heat sources inside a network's box give their power to its junction.
    void NetworkPower()
    {
        const auto within = [](const TCellBox& inner, const TCellBox& outer)
        {
            for (int axis = 0; axis < 3; ++axis)
                if (inner.lo[axis] < outer.lo[axis] || inner.hi[axis] > outer.hi[axis])
                    return false;
            return true;
        };
        for (TBlockModel& model : m_case.blocks)
            for (TThermalNetwork& network : model.networks)
            {
                const auto take = [&](auto& source)
                {
                    if (!within(source.cells, network.cells))
                        return;
                    // The box's cells stand at the junction temperature: a power against
                    // the temperature follows the junction's.
                    if (!source.powerTable.points.empty())
                        network.temperatureTables.push_back(source.powerTable);
                    // A power against the time is added to the network's own.
                    else if (!source.timeTable.points.empty() || !network.timeTable.points.empty())
                        network.timeTable = AddTables(network.timeTable, network.power,
                                                      source.timeTable, source.power);
                    if (source.powerTable.points.empty())
                        network.power += source.power;
                    source.power = 0.0;
                    source.powerTable.points.clear();
                    source.timeTable.points.clear();
                };
                for (TVolumeSource& source : model.volumeSources)
                    take(source);
                for (TSurfaceSource& source : model.surfaceSources)
                    take(source);
            }
    }

    /// Each flow source that brings air in and lists inlets supplies it after the air they
    /// draw in: its inlets are the flow sources of those paths that take air out, in every
    /// block that holds a piece of them.
    void LinkFlowSources()
    {
        std::map<std::string, std::vector<const TReadFlowSource*>> byPath;
        for (const TReadFlowSource& read : m_flowSources)
            if (!read.record->path.empty())
                byPath[read.record->path].push_back(&read);
        for (const TReadFlowSource& read : m_flowSources)
        {
            const std::vector<std::string> paths = ReadInletPaths(m_file, *read.record);
            if (paths.empty() || !(read.mass > 0.0))
                continue;
            TLinkedSource linked = ReadSupplyControl(m_file, *read.record);
            if (!std::isfinite(linked.supply) || !std::isfinite(linked.returnReference) ||
                !std::isfinite(linked.slope) || !std::isfinite(linked.thermostat))
                Fail(*read.record, "the supply control is not a number");
            for (std::size_t s = read.firstSource; s < read.endSource; ++s)
                linked.outletSources.push_back(s);
            linked.outletPatch = read.patch;
            for (const std::string& path : paths)
            {
                bool found = false;
                if (const auto pieces = byPath.find(path); pieces != byPath.end())
                    for (const TReadFlowSource* inlet : pieces->second)
                    {
                        if (!(inlet->mass < 0.0))
                            continue;
                        found = true;
                        if (inlet->block != read.block)
                        {
                            TLinkedSource::TRemoteInlet remote;
                            remote.block = inlet->block;
                            for (std::size_t s = inlet->firstSource; s < inlet->endSource; ++s)
                                remote.sources.push_back(s);
                            remote.patch = inlet->patch;
                            linked.remoteInlets.push_back(std::move(remote));
                            continue;
                        }
                        for (std::size_t s = inlet->firstSource; s < inlet->endSource; ++s)
                            linked.inletSources.push_back(s);
                        if (inlet->patch >= 0)
                            linked.inletPatches.push_back(inlet->patch);
                    }
                if (!found)
                    Note("Inlets of linked flow sources that are not in the model, or that "
                         "bring air in, are left out");
            }
            m_case.blocks[read.block].linkedSources.push_back(std::move(linked));
        }
    }

    void ReadFlowSource(int b, const TElementRecord& record)
    {
        const TBlockModel& model = m_case.blocks[b];
        const double mass = Real(record, "MSRC.MassFlowRate");
        if (!std::isfinite(mass))
            Fail(record, "the mass flow rate is not a number");
        const double density = model.materials[0].density;
        if (!(density > 0.0))
            Fail(record, "the fluid's density is not above 0");
        // Into the block for a source, out of it for a sink.
        const double ambient = mass > 0.0 ? First(record, "MSRC.AmbTemperature.numPoints",
                                                  m_task.temperatureLevel)
                                          : m_task.temperatureLevel;
        if (!record.planar)
        {
            // Spread over the volume's fluid cells.
            m_case.blocks[b].massSources.push_back(
                {CellBox(record, model), mass, ambient, Turbulence(record, "MSRC.Turbulence")});
            return;
        }
        const TPlane plane = Plane(record, model);
        if (FaceOf(plane, model) >= 0)
        {
            const std::size_t before = m_case.blocks[b].patches.size();
            AddPatch(b, record, plane, EPatchKind::FixedFlow, mass / density, ambient,
                     "Flow sources");
            SetPatchTurbulence(b, before, Turbulence(record, "MSRC.Turbulence"));
            return;
        }
        // On a plane inside the block the fluid enters the cells on both sides: those its
        // direction points into take the larger share, all of it when it is normal to the
        // plane; half each without a direction. An outlet takes it alike from the side its
        // direction points into: the modeller gives the inlets and outlets of a unit's face
        // the face's outward normal both, the side of the air that the unit draws or blows.
        const std::array<double, 3> direction =
            Direction(record, "MSRC.FlowDir.Norm", "MSRC.FlowDir.", plane.axis);
        const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                        direction[2] * direction[2]);
        const double along = length > 0.0 && std::isfinite(length)
                                 ? 0.5 * (1.0 + direction[plane.axis] / length)
                                 : 0.5;
        const double high = along;
        for (const auto& [side, share] : {std::pair{0, 1.0 - high}, std::pair{1, high}})
        {
            if (share <= 0.0)
                continue;
            TMassSource source{plane.cells, mass * share, ambient,
                               Turbulence(record, "MSRC.Turbulence")};
            source.cells.lo[plane.axis] = plane.line - 1 + side;
            source.cells.hi[plane.axis] = plane.line + side;
            m_case.blocks[b].massSources.push_back(source);
        }
    }

    void Porous(int b, const TElementRecord& record)
    {
        TBlockModel& model = m_case.blocks[b];
        TPorousBox porous;
        porous.cells = CellBox(record, model);
        // A compact heat sink: the channels' resistance and the fins beside the air.
        TFinArray fins;
        if (ReadFinArray(m_file, record, model, porous.cells, model.materials[0], fins))
        {
            model.porous.push_back(fins.porous);
            for (TThermalNetwork& column : fins.columns)
                model.networks.push_back(std::move(column));
            return;
        }
        const long long type = Integer(record, "type");
        const long long direction = Integer(record, "direction");
        if (direction < 1 || direction > 3)
            Fail(record, "the flow direction " + std::to_string(direction) + " is not 1, 2 or 3");
        const int axis = static_cast<int>(direction - 1);
        if (type == 2 && record.Find("cFlt_POROUS"))
        {
            // Loss values per unit length, the same along every axis: an inertial
            // coefficient and a permeability.
            const double inertial = Real(record, "cFlt_POROUS");
            const double permeability =
                record.Find("kFlt_POROUS") ? Real(record, "kFlt_POROUS") : 1e20;
            if (!(inertial >= 0.0) || !(permeability > 0.0))
                Fail(record, "the resistance's loss values do not make a resistance");
            const double linear =
                permeability < 1e19 ? model.materials[0].viscosity / permeability : 0.0;
            porous.quadratic = {inertial, inertial, inertial};
            porous.linear = {linear, linear, linear};
            model.porous.push_back(porous);
            return;
        }
        // Otherwise one point (pressure drop, velocity), whatever the type: a loss
        // coefficient of the dynamic head over the box's length along the flow.
        const TSolverTable* velocity = record.Table("POROUS.Velocity.numPoints");
        if (!velocity || velocity->empty() ||
            (velocity->front().first == 0.0 && velocity->front().second == 0.0))
        {
            Note("Porous resistances without loss values or a pressure drop are not solved: "
                 "they are left out");
            return;
        }
        const auto [drop, speed] = velocity->front();
        const double length =
            model.lines[axis][porous.cells.hi[axis]] - model.lines[axis][porous.cells.lo[axis]];
        const double density = model.materials[0].density;
        if (drop < 0.0 || !(speed > 0.0) || !(length > 0.0) || !(density > 0.0))
            Fail(record, "the resistance's pressure drop and velocity do not make a resistance");
        const double q = 2.0 * drop / (density * speed * speed * length);
        // Across the flow direction the fluid does not pass more easily than along it.
        porous.quadratic = {q, q, q};
        model.porous.push_back(porous);
    }

    void Plate(int b, const TElementRecord& record)
    {
        TBlockModel& model = m_case.blocks[b];
        if (!record.planar)
            Fail(record, "a plate must lie on a grid plane");
        const TPlane plane = Plane(record, model);
        TPlate plate;
        plate.axis = plane.axis;
        plate.line = plane.line;
        plate.cells = plane.cells;
        plate.thickness = Real(record, "h_PLATE");
        plate.conductivity = Real(record, "lam_PLATE");
        plate.emissivity = {Emissivity(record, "emiss1_PLATE", 0.0),
                            Emissivity(record, "emiss2_PLATE", 0.0)};
        if (!(plate.thickness >= 0.0))
            Fail(record, "the plate's thickness is below 0");
        CheckConductivity(record, plate.conductivity, "lam_PLATE");
        model.plates.push_back(plate);
    }

    /// A radiation surface of the elements file: its face code (+-1 to 3 for the high or
    /// low face of the element on x, y or z) and plane, the cells of the two other axes.
    void RadiationSurface(int b, const TElementRecord& record)
    {
        // Only the advanced radiation lists its surfaces; the fast one cuts its own.
        if (m_task.radiation != 2 || m_task.onlyDyn)
            return;
        TBlockModel& model = m_case.blocks[b];
        const long long code = record.ranges[0][0];
        if (code == 0 || code < -3 || code > 3)
            Fail(record, "the face code " + std::to_string(code) + " is not +-1, 2 or 3");
        // Otherwise its ranges are a plate's.
        TElementRecord unsigned_ = record;
        unsigned_.ranges[0][0] = std::llabs(code);
        const TPlane plane = Plane(unsigned_, model);
        TRadiationPatch patch;
        patch.axis = plane.axis;
        patch.high = code > 0;
        patch.line = plane.line;
        patch.cells = plane.cells;
        patch.emissivity = Emissivity(record, "emiss_RADSRF", 0.9);
        patch.linkId = record.id;
        model.radiationPatches.push_back(patch);
    }

    /// A table's value at the task's temperature level (its first point's when it has one
    /// point); `fallback` without points.
    double TableAtLevel(const TElementRecord& record, const char* countKey, double fallback) const
    {
        const TSolverTable* table = record.Table(countKey);
        if (!table || table->empty())
            return fallback;
        const double value = TableValue(*table, m_task.temperatureLevel);
        if (!std::isfinite(value))
            Fail(record, "the table \"" + std::string(countKey) + "\" has a value that is not a number");
        return value;
    }

    /// A thermoelectric cooler: its couples' Seebeck coefficient, resistivity and
    /// conductivity (at the temperature level) over their geometry factor (leg area over
    /// length) make the module's alpha = 2 N S, R = 2 N rho / G and K = 2 N lambda G. Its box
    /// conducts nothing itself: the heat crosses it as the cooler pumps and leaks it.
    void Cooler(int b, const TElementRecord& record)
    {
        TBlockModel& model = m_case.blocks[b];
        TThermoelectric cooler;
        cooler.cells = CellBox(record, model);
        const long long side = Integer(record, "coldSide");
        if (side == 0 || side < -3 || side > 3)
            Fail(record, "the cold side " + std::to_string(side) + " is not +-1, 2 or 3");
        cooler.axis = static_cast<int>(std::llabs(side) - 1);
        cooler.coldHigh = side > 0;
        const long long couples = Integer(record, "nCouples");
        const double geometry = Real(record, "GFactor");
        const double seebeck = TableAtLevel(record, "TEC.Seebeck.numPoints", 0.0);
        const double resistivity = TableAtLevel(record, "TEC.resistivity.numPoints", 0.0);
        const double conductivity = TableAtLevel(record, "TEC.lamCouples.numPoints", 0.0);
        if (couples < 0 || !(geometry > 0.0) || !std::isfinite(geometry))
            Fail(record, "the number of couples is below 0 or the geometry factor not above 0");
        if (!(resistivity >= 0.0) || !(conductivity >= 0.0))
            Fail(record, "the couples' resistivity or conductivity is below 0");
        cooler.seebeck = 2.0 * couples * std::fabs(seebeck);
        cooler.resistance = 2.0 * couples * resistivity / geometry;
        cooler.conductance = 2.0 * couples * conductivity * geometry;
        cooler.current = Real(record, "Current");
        const long long type = Integer(record, "type");
        if (type != 1 && cooler.current == 0.0 && record.Find("Voltage") && cooler.resistance > 0.0)
            cooler.current = Real(record, "Voltage") / cooler.resistance;
        if (type != 1)
            Note("Thermoelectric coolers run at their given current");
        if (!std::isfinite(cooler.current))
            Fail(record, "the current is not a number");
        cooler.linkId = record.id;
        TMaterial box = TMaterial::Isotropic(0.0);
        box.density = record.Find("rhoC") ? Real(record, "rhoC") : 1.0;
        box.heatCapacity = record.Find("capacityC") ? Real(record, "capacityC") : 1.0;
        FillCells(record, model, cooler.cells, box);
        model.coolers.push_back(cooler);
    }

    void ReadRecord(int b, const TElementRecord& record)
    {
        TBlockModel& model = m_case.blocks[b];
        const std::string& kind = record.kind;
        if (kind == "GRDBLK")
        {
            m_nested.push_back({b, &record});
            return;
        }
        // Virtual elements carry no properties; empty ones have no kind.
        if (record.isVirtual || kind.empty())
            return;
        if (kind == "RADSRF")
        {
            RadiationSurface(b, record);
            return;
        }
        if (kind == "SURFACE")
        {
            SurfaceBody(b, record);
            return;
        }
        if (kind == "SOLID")
        {
            TMaterial solid =
                Solid(record, "lam_SOLID_", "SBL", RecordFlag(m_file, record, "SBL.useTable", false));
            solid.emissivity = Emissivity(record, "emiss_SOLID", 0.0);
            const TCellBox box = CellBox(record, model);
            TThermalNetwork network;
            if (ReadResistorNetwork(m_file, record, box, network))
                AddNetwork(b, record, std::move(network), solid);
            else
                FillCells(record, model, box, solid);
        }
        else if (kind == "PCM")
        {
            TMaterial material;
            const TPropertyTable k = Tabulated(record, "PCM.lam.numPoints");
            if (!k.points.empty())
                material.conductivity = {k, k, k};
            material.density = First(record, "PCM.rho.numPoints", 1.0);
            material.heatCapacity = First(record, "PCM.C.numPoints", 1.0);
            material.emissivity = Emissivity(record, "emiss_PCM", 0.0);
            TPhaseChange phase;
            phase.cells = CellBox(record, model);
            phase.melting = Real(record, "TMelting_PCM");
            phase.range = std::max(Real(record, "TMeltRange_PCM"), 0.01);
            phase.latent = Real(record, "LatentHeat_PCM");
            phase.linkId = record.id;
            if (!std::isfinite(phase.melting) || !(phase.range < 1e6) || !(phase.latent >= 0.0) ||
                !std::isfinite(phase.latent))
                Fail(record, "the melting temperature, range or latent heat is not a number "
                             "or below 0");
            if (!(material.density > 0.0) || !(material.heatCapacity > 0.0))
                Fail(record, "the density and heat capacity must be above 0");
            FillCells(record, model, phase.cells, material);
            model.phaseChanges.push_back(phase);
            if (record.Find("TInit_PCM"))
                Note("Phase-change blocks start at the ambient temperature, as every cell does");
        }
        else if (kind == "TRICELL")
        {
            if (!record.Find("lam_SOLID_X"))
                return;
            Note("Cut cells are solved as whole cells");
            FillCells(record, model, CellBox(record, model),
                      Solid(record, "lam_SOLID_", "SBL", false));
        }
        else if (kind == "REGION")
        {
            TMaterial fluid = Fluid();
            fluid.density = First(record, "rho_REGION.numPoints", fluid.density);
            fluid.viscosity = First(record, "mu_REGION.numPoints", fluid.viscosity);
            fluid.heatCapacity = Real(record, "C_REGION");
            const double k = Real(record, "lam_REGION");
            CheckConductivity(record, k, "lam_REGION");
            fluid.conductivity = {TPropertyTable::Constant(k), TPropertyTable::Constant(k),
                                  TPropertyTable::Constant(k)};
            if (!(fluid.density > 0.0) || !(fluid.viscosity > 0.0))
                Fail(record, "the region's density and viscosity must be above 0");
            FillCells(record, model, CellBox(record, model), fluid);
        }
        else if (kind == "HSRC")
            HeatSource(b, record);
        else if (kind == "PLATE")
            Plate(b, record);
        else if (kind == "WALL")
            Wall(b, record);
        else if (kind == "OPEN")
        {
            const std::size_t before = model.patches.size();
            Opening(b, record, "EOP.AmbTemperature.numPoints", "turbOut_OPEN", "Openings");
            if (record.Find("emissivity_OPEN") && model.patches.size() > before)
                model.patches.back().emissivity = Emissivity(record, "emissivity_OPEN", 1.0);
        }
        else if (kind == "VENT")
            Opening(b, record, "EVT.AmbTemperature.numPoints", "turb_VENT", "Vents",
                    Resistance(b, record, "VENT.Velocity.numPoints", "h_VENT"));
        else if (kind == "PERF")
            PlanarResistance(b, record);
        else if (kind == "FAN")
            Fan(b, record);
        else if (kind == "MSRC")
            FlowSource(b, record);
        else if (kind == "POROUS")
            Porous(b, record);
        else if (kind == "SYMM")
        {
            if (!record.planar)
                Fail(record, "a symmetry side must lie on a grid plane");
            AddPatch(b, record, Plane(record, model), EPatchKind::Symmetry, 0.0,
                     m_task.temperatureLevel, "Symmetry sides");
        }
        else if (kind == "TEC")
            Cooler(b, record);
        else if (kind == "DELPHI")
        {
            const TCellBox box = CellBox(record, model);
            TThermalNetwork network = ReadDelphiNetwork(m_file, record, box);
            // The power table is against the time: a transient run follows it.
            const TSolverTable* power = record.Table("DELPHI.power.numPoints");
            if (!m_task.steady && power && power->size() > 1)
                for (const auto& [time, watts] : *power)
                {
                    if (!std::isfinite(time) || !std::isfinite(watts) ||
                        (!network.timeTable.points.empty() &&
                         !(time > network.timeTable.points.back().first)))
                        Fail(record, "the power table's times do not rise");
                    network.timeTable.points.push_back({time, watts});
                }
            AddNetwork(b, record, std::move(network), TMaterial{});
        }
        else
            Note(kind + " records are not solved yet: they are left out");
    }

    void Nest(const TElementsFile& elements)
    {
        std::map<int, int> indexOf;
        for (std::size_t b = 0; b < m_case.blockNumbers.size(); ++b)
            if (!indexOf.emplace(m_case.blockNumbers[b], static_cast<int>(b)).second)
                Fail(elements.blocks[b].line,
                     "block " + std::to_string(m_case.blockNumbers[b]) + " comes twice");
        for (const auto& [parent, record] : m_nested)
        {
            const auto found = indexOf.find(static_cast<int>(record->sequence));
            if (found == indexOf.end())
                Fail(*record, "the nested block " + std::to_string(record->sequence) +
                                  " is not in the file");
            const int child = found->second;
            if (child <= parent || m_case.parents[child] != -1)
                Fail(*record, "the nested block " + std::to_string(record->sequence) +
                                  " does not follow its one parent");
            m_case.parents[child] = parent;
            const TBlockModel& outer = m_case.blocks[parent];
            const TBlockModel& inner = m_case.blocks[child];
            const TCellBox zone = CellBox(*record, outer);
            for (int axis = 0; axis < 3; ++axis)
            {
                const std::vector<double>& lines = inner.lines[axis];
                const double tol = Tolerance(outer.lines[axis]);
                const double lo = outer.lines[axis][zone.lo[axis]];
                const double hi = outer.lines[axis][zone.hi[axis]];
                const bool low = lines.front() < lo - tol;
                const bool high = lines.back() > hi + tol;
                // Inside its outer layer the block fills the zone exactly.
                const double first = lines[low ? 1 : 0];
                const double last = lines[lines.size() - (high ? 2 : 1)];
                if (lines.size() < (low ? 2u : 1u) + (high ? 1u : 0u) + 1u ||
                    std::fabs(first - lo) > tol || std::fabs(last - hi) > tol)
                    Fail(*record, "the nested block " + std::to_string(record->sequence) +
                                      " does not fill its zone along " + kAxisNames[axis]);
                m_case.outerLayers[child][axis * 2] = low;
                m_case.outerLayers[child][axis * 2 + 1] = high;
            }
        }
    }

    /// A plate (a planar resistance) on a nested block's face against its outer layer lies on
    /// a face that the parent solves the flow through: the parent gets the plate too, on its
    /// grid line there over its cells whose centres the plate covers.
    void ShareBoundaryPlates()
    {
        for (std::size_t b = 0; b < m_case.blocks.size(); ++b)
        {
            const int parent = m_case.parents[b];
            if (parent < 0)
                continue;
            for (const TPlate& plate : m_case.blocks[b].plates)
            {
                const TBlockModel& inner = m_case.blocks[b];
                const int a = plate.axis;
                const bool low = plate.line == 1 && m_case.outerLayers[b][2 * a];
                const bool high =
                    plate.line == inner.Cells(a) - 1 && m_case.outerLayers[b][2 * a + 1];
                if (!low && !high)
                    continue;
                TBlockModel& outer = m_case.blocks[parent];
                const std::vector<double>& lines = outer.lines[a];
                const double at = inner.lines[a][plate.line], tol = Tolerance(lines);
                const auto found =
                    std::find_if(lines.begin(), lines.end(),
                                 [&](double line) { return std::fabs(line - at) <= tol; });
                if (found == lines.end())
                    continue;
                TPlate shared = plate;
                shared.line = static_cast<int>(found - lines.begin());
                for (int k = 1; k <= 2; ++k)
                {
                    const int c = (a + k) % 3;
                    const double from = inner.lines[c][std::max(plate.cells.lo[c], 0)];
                    const double to = inner.lines[c][std::min(plate.cells.hi[c], inner.Cells(c))];
                    shared.cells.lo[c] = outer.Cells(c);
                    shared.cells.hi[c] = 0;
                    for (int i = 0; i < outer.Cells(c); ++i)
                    {
                        const double centre = 0.5 * (outer.lines[c][i] + outer.lines[c][i + 1]);
                        if (centre >= from && centre <= to)
                        {
                            shared.cells.lo[c] = std::min(shared.cells.lo[c], i);
                            shared.cells.hi[c] = std::max(shared.cells.hi[c], i + 1);
                        }
                    }
                }
                outer.plates.push_back(shared);
            }
        }
    }

    /// The cells a record covers, for its component: false when its ranges do not fit the
    /// block (the kinds this solver leaves out are not checked on reading).
    bool Cover(const TElementRecord& record, const TBlockModel& block, TCellBox& box) const
    {
        int normal = -1;
        if (record.planar)
        {
            normal = static_cast<int>(record.ranges[0][0]) - 1;
            if (normal < 0 || normal > 2 || record.ranges[0][1] < 0 ||
                record.ranges[0][1] > block.Cells(normal))
                return false;
            const int line = static_cast<int>(record.ranges[0][1]);
            box.lo[normal] = std::max(0, line - 1);
            box.hi[normal] = std::min(block.Cells(normal), line + 1);
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            if (axis == normal)
                continue;
            const auto [first, last] = record.planar ? record.ranges[(axis - normal + 3) % 3]
                                                     : record.ranges[axis];
            // Heat sources give grid lines (0 up), the others cells (1 up).
            const long long lo = record.kind == "HSRC" ? first : first - 1;
            if (lo < 0 || last < lo || last > block.Cells(axis))
                return false;
            box.lo[axis] = static_cast<int>(lo);
            box.hi[axis] = static_cast<int>(last);
        }
        return true;
    }

    /// Cells of all records of one link id in one block.
    void Components(const TElementsFile& elements, const TModelFile& model)
    {
        std::map<int, TSolverComponent> byId;
        for (std::size_t b = 0; b < elements.blocks.size(); ++b)
            for (const TElementRecord& record : elements.blocks[b].records)
            {
                if (record.kind == "GRDBLK" || record.kind == "RADSRF" || record.id == 65535)
                    continue;
                TCellBox box;
                if (!Cover(record, m_case.blocks[b], box))
                    continue;
                auto [it, added] = byId.try_emplace(record.id);
                TSolverComponent& component = it->second;
                if (added)
                {
                    component.name = record.path;
                    component.path = record.path;
                    component.block = static_cast<int>(b);
                    component.cells = box;
                    component.linkId = record.id;
                }
                else if (component.block == static_cast<int>(b))
                    for (int axis = 0; axis < 3; ++axis)
                    {
                        component.cells.lo[axis] = std::min(component.cells.lo[axis], box.lo[axis]);
                        component.cells.hi[axis] = std::max(component.cells.hi[axis], box.hi[axis]);
                    }
            }
        for (const auto& [key, pieces] : m_sources)
        {
            const int id = std::stoi(key.substr(0, key.find('\n')));
            const auto found = byId.find(id);
            if (found != byId.end())
                found->second.power += m_sourcePower[key];
        }
        if (model.components.empty())
        {
            for (auto& [id, component] : byId)
                m_case.components.push_back(std::move(component));
            return;
        }
        for (const TModelComponent& item : model.components)
        {
            TSolverComponent component;
            const auto found = byId.find(item.linkId);
            if (found != byId.end())
                component = found->second;
            else
                component.block = -1;
            component.name = item.name;
            component.linkId = item.linkId;
            component.shapeCode = item.typeCode;
            if (item.hasPower)
                component.power = item.power;
            m_case.components.push_back(std::move(component));
        }
    }

    void Monitors(const TElementsFile& elements)
    {
        std::vector<int> depth(m_case.blocks.size(), 0);
        for (std::size_t b = 0; b < depth.size(); ++b)
            if (m_case.parents[b] >= 0)
                depth[b] = depth[m_case.parents[b]] + 1;
        for (const TElementsProbe& probe : elements.probes)
        {
            TSolverMonitor monitor;
            monitor.name = probe.path;
            monitor.position = probe.position;
            monitor.block = -1;
            for (std::size_t b = 0; b < m_case.blocks.size(); ++b)
            {
                const TBlockModel& block = m_case.blocks[b];
                bool inside = true;
                for (int axis = 0; axis < 3; ++axis)
                {
                    // Not in the outer layer: those cells are the parent's.
                    const auto& lines = block.lines[axis];
                    const double lo = lines[m_case.outerLayers[b][axis * 2] ? 1 : 0];
                    const double hi =
                        lines[lines.size() - (m_case.outerLayers[b][axis * 2 + 1] ? 2 : 1)];
                    inside = inside && probe.position[axis] >= lo && probe.position[axis] <= hi;
                }
                if (inside && (monitor.block < 0 || depth[b] > depth[monitor.block]))
                    monitor.block = static_cast<int>(b);
            }
            if (monitor.block < 0)
            {
                Note("Monitor points outside every grid block show no values");
                monitor.block = 0;
            }
            m_case.monitors.push_back(std::move(monitor));
        }
    }


    // ---- Bodies bounded by surfaces ----------------------------------------------------
    using TTriangle = std::array<std::array<double, 3>, 3>;
    struct TReadSurface
    {
        int block = 0;
        std::size_t index = 0; ///< into the block's surface bodies
        TCellBox cells;
        std::vector<TTriangle> triangles;
    };

    /// A surface record: "NumTriangles" and twelve lines per triangle (normal, three corners),
    /// then "NumEdges" and six lines per edge. Its cells are taken later.
    void SurfaceBody(int b, const TElementRecord& record)
    {
        TBlockModel& model = m_case.blocks[b];
        static const char* const kTriangleKeys[12] = {
            "NormalX", "NormalY", "NormalZ", "CoordX1", "CoordY1", "CoordZ1",
            "CoordX2", "CoordY2", "CoordZ2", "CoordX3", "CoordY3", "CoordZ3"};
        const auto& values = record.values;
        std::size_t at = 0;
        while (at < values.size() && values[at].second != "NumTriangles")
            ++at;
        if (at == values.size())
            Fail(record, "the surface has no \"NumTriangles\" line");
        const auto count = [&](std::size_t index, std::size_t per) -> std::size_t
        {
            const std::string& text = values[index].first;
            char* end = nullptr;
            const long long n = std::strtoll(text.c_str(), &end, 10);
            const std::size_t left = values.size() - index - 1;
            if (end == text.c_str() || n < 0 || static_cast<unsigned long long>(n) > left / per)
                Fail(record, "\"" + values[index].second + "\" " + text +
                                 " does not fit the lines that follow");
            return static_cast<std::size_t>(n);
        };
        const auto real = [&](std::size_t index, const char* key)
        {
            if (values[index].second != key)
                Fail(record, std::string("expected \"") + key + "\", found \"" +
                                 values[index].second + "\"");
            char* end = nullptr;
            const double v = std::strtod(values[index].first.c_str(), &end);
            if (end == values[index].first.c_str() || !std::isfinite(v))
                Fail(record, "\"" + values[index].second + "\" is not a number");
            return v;
        };
        TReadSurface read;
        read.block = b;
        read.cells = CellBox(record, model);
        const std::size_t triangles = count(at, 12);
        read.triangles.reserve(triangles);
        ++at;
        for (std::size_t t = 0; t < triangles; ++t, at += 12)
        {
            TTriangle triangle;
            for (int v = 0; v < 3; ++v)
                for (int c = 0; c < 3; ++c)
                    triangle[v][c] = real(at + 3 + 3 * v + c, kTriangleKeys[3 + 3 * v + c]);
            read.triangles.push_back(triangle);
        }
        std::size_t edges = 0;
        if (at < values.size() && values[at].second == "NumEdges")
            edges = count(at, 6);
        TSurfaceBody body;
        body.path = record.path;
        body.triangles = triangles;
        body.edges = edges;
        body.cutsField = RecordFlag(m_file, record, "CutFieldQV", false);
        for (const TTriangle& t : read.triangles)
            body.enclosed += (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                              t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                              t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
                             6.0;
        read.index = model.surfaceBodies.size();
        model.surfaceBodies.push_back(std::move(body));
        m_surfaces.push_back(std::move(read));
    }

    /// Whether a point lies inside the triangles: the crossings of a ray along +x, nudged
    /// off the grid's planes so that it meets no edge or corner exactly.
    static bool Inside(const std::vector<TTriangle>& triangles, double x, double y, double z)
    {
        y += 1.234567e-9;
        z += 2.345678e-9;
        bool inside = false;
        for (const TTriangle& t : triangles)
        {
            // Where the ray's (y, z) lies in the triangle's projection onto the y-z plane.
            const double y0 = t[0][1], z0 = t[0][2];
            const double y1 = t[1][1] - y0, z1 = t[1][2] - z0;
            const double y2 = t[2][1] - y0, z2 = t[2][2] - z0;
            const double det = y1 * z2 - y2 * z1;
            if (det == 0.0)
                continue;
            const double py = y - y0, pz = z - z0;
            const double u = (py * z2 - y2 * pz) / det;
            const double v = (y1 * pz - py * z1) / det;
            if (u < 0.0 || v < 0.0 || u + v > 1.0)
                continue;
            const double hit = t[0][0] + u * (t[1][0] - t[0][0]) + v * (t[2][0] - t[0][0]);
            if (hit > x)
                inside = !inside;
        }
        return inside;
    }

    /// The fluid cells of each surface's range whose centres lie inside it stop the flow: a
    /// still material that conducts like the fluid.
    void TakeSurfaceCells()
    {
        for (TReadSurface& read : m_surfaces)
        {
            TBlockModel& model = m_case.blocks[static_cast<std::size_t>(read.block)];
            TSurfaceBody& body = model.surfaceBodies[read.index];
            if (body.cutsField || !(body.enclosed > 0.0))
                continue;
            std::uint16_t still = 0;
            bool haveStill = false;
            for (int k = read.cells.lo[2]; k < read.cells.hi[2]; ++k)
                for (int j = read.cells.lo[1]; j < read.cells.hi[1]; ++j)
                    for (int i = read.cells.lo[0]; i < read.cells.hi[0]; ++i)
                    {
                        const std::size_t cell = model.Index(i, j, k);
                        if (!model.MaterialOf(cell).fluid)
                            continue;
                        const auto centre = [&](int axis, int n)
                        {
                            return 0.5 * (model.lines[axis][static_cast<std::size_t>(n)] +
                                          model.lines[axis][static_cast<std::size_t>(n) + 1]);
                        };
                        if (!Inside(read.triangles, centre(0, i), centre(1, j), centre(2, k)))
                            continue;
                        if (!haveStill)
                        {
                            TMaterial material = model.MaterialOf(cell);
                            material.fluid = false;
                            still = AddStillMaterial(model, material);
                            haveStill = true;
                        }
                        if (model.cellMaterial.empty())
                            model.cellMaterial.assign(model.CellCount(), 0);
                        model.cellMaterial[cell] = still;
                        ++body.cellsTaken;
                        const auto width = [&](int axis, int n)
                        {
                            return model.lines[axis][static_cast<std::size_t>(n) + 1] -
                                   model.lines[axis][static_cast<std::size_t>(n)];
                        };
                        body.volumeTaken += width(0, i) * width(1, j) * width(2, k);
                    }
        }
        m_surfaces.clear();
    }

    static std::uint16_t AddStillMaterial(TBlockModel& model, const TMaterial& material)
    {
        for (std::size_t m = 0; m < model.materials.size(); ++m)
            if (SameMaterial(model.materials[m], material))
                return static_cast<std::uint16_t>(m);
        model.materials.push_back(material);
        return static_cast<std::uint16_t>(model.materials.size() - 1);
    }

    const TTaskSettings& m_task;
    const std::string& m_file;
    TSolverCase m_case;
    std::vector<TReadSurface> m_surfaces;
    std::set<std::string> m_noted;
    std::map<std::string, std::vector<TSourcePiece>> m_sources;
    std::map<std::string, double> m_sourcePower;
    /// The Joule heating of the sources (by the key of m_sources) that have it, and the one
    /// the record read last gave.
    std::map<std::string, TJouleHeating> m_joule;
    TJouleHeating m_lastJoule;
    std::vector<std::pair<int, const TElementRecord*>> m_nested;
    struct TFaceResistance
    {
        int block;
        TPlane plane;
        TResistance value;
    };
    std::vector<TFaceResistance> m_faceResistances;
};

} // namespace

TSolverCase BuildSolverCase(const TTaskSettings& task, const std::vector<TGridBlockLines>& grid,
                            const std::string& elementsName, const TElementsFile& elements,
                            TModelFile model)
{
    return CCaseBuilder(task, elementsName).Build(grid, elements, std::move(model));
}

TSolverCase ReadSolverCase(const TRunList& paths)
{
    const TTaskSettings task = CTaskFileReader::ReadFile(paths[kTaskFile]);
    const std::vector<TGridBlockLines> grid = CGridFileReader::ReadFile(paths[kGridFile]);
    const TElementsFile elements = CElementsFileReader::ReadFile(paths[kElementsFile]);
    TModelFile model;
    if (!paths[kModelFile].empty())
        model = CModelFileReader::ReadFile(paths[kModelFile]);
    TSolverCase solverCase =
        BuildSolverCase(task, grid, paths[kElementsFile], elements, std::move(model));
    // The view factors are kept beside the field file, one file per block.
    if (!paths[kFieldFile].empty())
        for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
            if (solverCase.blocks[b].radiation.on)
                solverCase.blocks[b].radiation.viewFactorFile =
                    paths[kFieldFile] + ".vf" + std::to_string(b + 1);
    return solverCase;
}

std::string SolverCaseSummary(const TSolverCase& solverCase)
{
    std::size_t cells = 0;
    double power = 0.0;
    for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
    {
        const TBlockModel& block = solverCase.blocks[b];
        std::size_t n = 1;
        for (int axis = 0; axis < 3; ++axis)
            n *= static_cast<std::size_t>(block.Cells(axis));
        cells += n;
        for (const TVolumeSource& source : block.volumeSources)
            power += source.power;
        for (const TSurfaceSource& source : block.surfaceSources)
            power += source.power;
        for (const TThermalNetwork& network : block.networks)
            power += network.power;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%zu grid blocks, %zu cells, %zu components, %zu monitors, %g W",
                  solverCase.blocks.size(), cells, solverCase.components.size(),
                  solverCase.monitors.size(), power);
    return text;
}

} // namespace solver
