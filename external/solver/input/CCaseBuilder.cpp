// Building the run's description: the order of the steps, the faults and notes, and
// reading a record's cells, planes and values.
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

// Interpolates linearly in a table of ascending points and holds the end values outside it: with
// (0, 10) and (100, 20), 25 gives 12.5 and 150 gives 20. An empty table gives 0.
double CCaseBuilder::TableValue(const TSolverTable& table, double at)
{
    if (table.empty())
        return 0.0;
    if (at <= table.front().first)
        return table.front().second;
    // Stops at the first point not below `at`, so of two points at the same place the earlier one
    // gives the value there.
    for (std::size_t i = 1; i < table.size(); ++i)
        if (at <= table[i].first)
        {
            const auto& [x0, y0] = table[i - 1];
            const auto& [x1, y1] = table[i];
            return x1 > x0 ? y0 + (y1 - y0) * (at - x0) / (x1 - x0) : y1;
        }
    return table.back().second;
}

// Keeps references to `task` and `file`, so both must outlive the builder; the case gets its own
// copy of the task.
CCaseBuilder::CCaseBuilder(const TTaskSettings& task, const std::string& file)
    : m_task(task), m_file(file)
{
    m_case.task = task;
}

// The order of the steps matters. MatchBlocks comes first because ReadRecord indexes the case's
// blocks, and the later steps work on what the records left in the members. Pointers into
// `elements` are kept between steps, so it must stay unchanged until Build returns.
TSolverCase CCaseBuilder::Build(const std::vector<TGridBlockLines>& grid,
                                const TElementsFile& elements, TModelFile model)
{
    MatchBlocks(grid, elements);
    // Only a table of more than one point can vary with the temperature, so single values raise no
    // note.
    if ((m_task.medium == 2 || m_task.medium == 3) && !m_task.onlyHeat &&
        (m_task.density.size() > 1 || m_task.viscosity.size() > 1))
        NoteLevelProperties();
    for (std::size_t b = 0; b < elements.blocks.size(); ++b)
        for (const TElementRecord& record : elements.blocks[b].records)
            ReadRecord(static_cast<int>(b), record);
    // After every block's records, so that a body's surface finds its cells filled.
    TakeSurfaceCells();
    // Follows TakeSurfaceCells, which turns fluid cells into still ones: only then is it settled
    // which side of a flow source has fluid.
    KeepFlowSourcesInTheFluid();
    // Goes before NetworkPower, since a source needs its share of the component's power before it
    // can give it to a network's junction.
    ShareOutPower();
    NetworkPower();
    LinkFlowSources();
    AddFaceResistances();
    Nest(elements);
    ShareBoundaryPlates();
    Components(elements, model);
    Monitors(elements);
    // Moved only after Components has read the model. The case itself is moved out next, so a
    // builder serves for one Build.
    m_case.modelFileBytes = std::move(model.bytes);
    return std::move(m_case);
}

void CCaseBuilder::Fail(int line, const std::string& what) const
{
    throw CSolverInputError(m_file, line, what);
}

// Puts the record's kind and path before the fault, as in: SOLID record "Box": the fault. An empty
// path is left out along with its quotes.
void CCaseBuilder::Fail(const TElementRecord& record, const std::string& what) const
{
    Fail(record.line, record.kind + " record" +
                          (record.path.empty() ? "" : " \"" + record.path + "\"") + ": " + what);
}

// The set remembers each text, so a remark raised by a hundred records reaches the notes once;
// texts that differ in a single character count as separate.
void CCaseBuilder::Note(const std::string& text)
{
    if (m_noted.insert(text).second)
        m_case.notes.push_back(text);
}

// Called from Build and for regions; the text depends only on the task's level, so Note keeps one
// copy however often it is raised.
void CCaseBuilder::NoteLevelProperties()
{
    char level[32];
    std::snprintf(level, sizeof level, "%g", m_task.temperatureLevel);
    Note(std::string("Liquids take their density and viscosity at the temperature level (") +
         level + "), not cell by cell: the density's slope there gives the buoyancy");
}

// The temperature is checked before the steady test, so a bad value stops a steady run too,
// although only a transient run stores it. The limit of -273.15 means degrees Celsius.
void CCaseBuilder::StartAt(int b, const TElementRecord& record, const TCellBox& box,
                           double temperature)
{
    if (!std::isfinite(temperature) || temperature < -273.15)
        Fail(record, "the initial temperature is not a number or below absolute zero");
    if (!m_task.steady)
        m_case.blocks[b].starts.emplace_back(box, temperature);
}

// Turns the file's ranges, counted from 1 with both ends included, into ranges from 0 with the
// upper end excluded: cells 3 to 5 become lo 2 and hi 5, so hi - lo is the count of 3. The limits
// are checked before the casts to int.
TCellBox CCaseBuilder::CellBox(const TElementRecord& record, const TBlockModel& model) const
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

// Reads a planar record, whose first range is not a range of cells: it holds the normal axis (1 to
// 3) and the grid line. Lines count from 0 up to the number of cells, so both faces of the block
// are allowed, while the cells of the other two ranges count from 1.
CCaseBuilder::TPlane CCaseBuilder::Plane(const TElementRecord& record,
                                         const TBlockModel& model) const
{
    TPlane plane;
    const auto [normal, line] = record.ranges[0];
    // Must come before the line's check, as the axis indexes the cell counts and the axis names.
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
        // The other two axes follow the normal cyclically: for a normal along Y, the second range
        // is Z and the third is X.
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

// Faces are numbered two per axis, the low one first: X low is 0, X high is 1 and Z high is 5.
int CCaseBuilder::FaceOf(const TPlane& plane, const TBlockModel& model)
{
    if (plane.line == 0)
        return plane.axis * 2;
    if (plane.line == model.Cells(plane.axis))
        return plane.axis * 2 + 1;
    return -1;
}

double CCaseBuilder::Real(const TElementRecord& record, const char* key) const
{
    return RecordReal(m_file, record, key);
}

long long CCaseBuilder::Integer(const TElementRecord& record, const char* key) const
{
    return RecordInteger(m_file, record, key);
}

// NaN marks a missing key, since 0 is a valid level of its own. The test is written as a negation
// so that a NaN read from the file fails as well.
double CCaseBuilder::Turbulence(const TElementRecord& record, const char* key) const
{
    if (!record.Find(key))
        return std::numeric_limits<double>::quiet_NaN();
    const double level = Real(record, key);
    if (!(level >= 0.0) || !std::isfinite(level))
        Fail(record, "the turbulence level \"" + std::string(key) + "\" is below 0");
    return level;
}

// `before` is the number of patches counted ahead of the call that may add one. Without the
// comparison, a record that added no patch would overwrite the level of an earlier record's patch.
void CCaseBuilder::SetPatchTurbulence(int b, std::size_t before, double level)
{
    if (m_case.blocks[b].patches.size() > before)
        m_case.blocks[b].patches.back().turbulence = level;
}

double CCaseBuilder::First(const TElementRecord& record, const char* countKey,
                           double fallback) const
{
    const TSolverTable* table = record.Table(countKey);
    return table && !table->empty() ? table->front().second : fallback;
}

// The table holds a difference from the task's temperature level: 15 at a level of 20 gives 35.
// Without points the result is the level itself.
double CCaseBuilder::Relative(const TElementRecord& record, const char* countKey) const
{
    return First(record, countKey, 0.0) + m_task.temperatureLevel;
}

// A missing table gives one without points, which the caller must test for. The first values must
// rise strictly, so a repeated one fails like a falling one.
TPropertyTable CCaseBuilder::Tabulated(const TElementRecord& record, const char* countKey) const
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

// Both ends, 0 and 1, are allowed, and the negated test also refuses NaN. The fallback is returned
// unchecked.
double CCaseBuilder::Emissivity(const TElementRecord& record, const char* key,
                                double fallback) const
{
    if (!record.Find(key))
        return fallback;
    const double e = Real(record, key);
    if (!(e >= 0.0 && e <= 1.0))
        Fail(record, "the emissivity \"" + std::string(key) + "\" is not 0 to 1");
    return e;
}

// Zero passes, and the negated comparison makes NaN fail together with negative values.
void CCaseBuilder::CheckConductivity(const TElementRecord& record, double k, const char* key) const
{
    if (!(k >= 0.0))
        Fail(record, "the conductivity \"" + std::string(key) + "\" is below 0");
}

// Multiplies the box's extents, leaving out `skipAxis`: a box of 2 by 3 by 4 gives the area 6 when
// Z is skipped, and the volume 24 when the value matches no axis, such as -1. An excluded upper
// cell index is also the number of the grid line that ends the box, so it indexes the lines
// directly.
double CCaseBuilder::Measure(const TBlockModel& model, const TCellBox& box, int skipAxis) const
{
    double measure = 1.0;
    for (int axis = 0; axis < 3; ++axis)
        if (axis != skipAxis)
            measure *= model.lines[axis][box.hi[axis]] - model.lines[axis][box.lo[axis]];
    return measure;
}

// The vector is returned as read, not scaled to unit length, and is all zeros when none of the
// keys is there; a caller that divides by its length must allow for that.
std::array<double, 3> CCaseBuilder::Direction(const TElementRecord& record, const char* normalKey,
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

// TableValue holds the end values, so a level outside the table takes the nearest end's value.
double CCaseBuilder::TableAtLevel(const TElementRecord& record, const char* countKey,
                                  double fallback) const
{
    const TSolverTable* table = record.Table(countKey);
    if (!table || table->empty())
        return fallback;
    const double value = TableValue(*table, m_task.temperatureLevel);
    if (!std::isfinite(value))
        Fail(record,
             "the table \"" + std::string(countKey) + "\" has a value that is not a number");
    return value;
}

// Handles one record according to its kind, either here or in the method for that kind. Some kinds
// only leave entries in the members for Build's later steps, so nothing here may rely on another
// block's records having been read.
void CCaseBuilder::ReadRecord(int b, const TElementRecord& record)
{
    TBlockModel& model = m_case.blocks[b];
    const std::string& kind = record.kind;
    // Tested ahead of the virtual filter below, so that a nested block is kept whether or not its
    // record is marked virtual. Only a pointer to the record is stored.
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
        // A record with a resistor network becomes that network, with the solid handed along as
        // its body; otherwise the solid fills the box.
        if (ReadResistorNetwork(m_file, record, box, network))
            AddNetwork(b, record, std::move(network), solid);
        else
            FillCells(record, model, box, solid);
        // A block that is not held at a temperature carries its initial one in its
        // temperature table.
        if (!record.Find("type_SOLID") || Integer(record, "type_SOLID") != 1)
            StartAt(b, record, box, Relative(record, "SBL.Temperature.numPoints"));
    }
    else if (kind == "PCM")
    {
        TMaterial material;
        const TPropertyTable k = Tabulated(record, "PCM.lam.numPoints");
        // One table serves all three axes; without points the material keeps its default
        // conductivity.
        if (!k.points.empty())
            material.conductivity = {k, k, k};
        material.density = First(record, "PCM.rho.numPoints", 1.0);
        material.heatCapacity = First(record, "PCM.C.numPoints", 1.0);
        material.emissivity = Emissivity(record, "emiss_PCM", 0.0);
        TPhaseChange phase;
        phase.cells = CellBox(record, model);
        phase.melting = Real(record, "TMelting_PCM");
        // A sharp melting point still gets a range above 0. std::max returns its first argument
        // when that is NaN, so a bad number survives to the check below, where !(range < 1e6)
        // catches it.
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
        // Taken as it stands, unlike a SOLID's table, to which Relative adds the temperature
        // level.
        if (record.Find("TInit_PCM"))
            StartAt(b, record, phase.cells, Real(record, "TInit_PCM"));
    }
    else if (kind == "TRICELL")
    {
        // A cut cell without a conductivity is passed over, and without a note.
        if (!record.Find("lam_SOLID_X"))
            return;
        Note("Cut cells are solved as whole cells");
        FillCells(record, model, CellBox(record, model), Solid(record, "lam_SOLID_", "SBL", false));
    }
    else if (kind == "REGION")
    {
        // Starts from the run's own fluid, so a region without a density or viscosity table keeps
        // the run's value for it.
        TMaterial fluid = Fluid();
        fluid.density = TableAtLevel(record, "rho_REGION.numPoints", fluid.density);
        fluid.viscosity = TableAtLevel(record, "mu_REGION.numPoints", fluid.viscosity);
        for (const char* key : {"rho_REGION.numPoints", "mu_REGION.numPoints"})
            if (const TSolverTable* table = record.Table(key); table && table->size() > 1)
                NoteLevelProperties();
        fluid.heatCapacity = Real(record, "C_REGION");
        const double k = Real(record, "lam_REGION");
        CheckConductivity(record, k, "lam_REGION");
        fluid.conductivity = {TPropertyTable::Constant(k), TPropertyTable::Constant(k),
                              TPropertyTable::Constant(k)};
        if (!(fluid.density > 0.0) || !(fluid.viscosity > 0.0))
            Fail(record, "the region's density and viscosity must be above 0");
        const TCellBox box = CellBox(record, model);
        FillCells(record, model, box, fluid);
        if (record.Find("InitT_REGION"))
            StartAt(b, record, box, Real(record, "InitT_REGION"));
    }
    else if (kind == "HSRC")
        HeatSource(b, record);
    else if (kind == "PLATE")
        Plate(b, record);
    else if (kind == "WALL")
        Wall(b, record);
    else if (kind == "OPEN")
    {
        // Opening may add no patch; the count taken before it shows whether the last patch belongs
        // to this record and may take its emissivity.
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
        // Checked first, because Plane would read a volume's first range of cells as an axis and a
        // grid line.
        if (!record.planar)
            Fail(record, "a symmetry side must lie on a grid plane");
        AddPatch(b, record, Plane(record, model), EPatchKind::Symmetry, 0.0,
                 m_task.temperatureLevel, "Symmetry sides");
    }
    else if (kind == "TEC")
        Cooler(b, record);
    else if (kind == "HOLE")
    {
        // A gauge measures the flow through its plane.
        if (!record.planar)
            Fail(record, "a gauge must lie on a grid plane: one through a volume is not solved");
        const TPlane plane = Plane(record, model);
        model.gauges.push_back({plane.axis, plane.line, plane.cells, record.id});
    }
    else if (kind == "DELPHI")
    {
        const TCellBox box = CellBox(record, model);
        TThermalNetwork network = ReadDelphiNetwork(m_file, record, box);
        // The power table is against the time: a transient run follows it.
        const TSolverTable* power = record.Table("DELPHI.power.numPoints");
        // A single point is a constant power and needs no time table.
        if (!m_task.steady && power && power->size() > 1)
            for (const auto& [time, watts] : *power)
            {
                // Times must rise strictly: 0, 10, 10 fails at the third point. The first point
                // has none before it and is only checked for being finite.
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

} // namespace solver
