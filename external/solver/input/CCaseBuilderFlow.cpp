// The run's flow: the patches on the blocks' faces (walls, openings, fans), the fans inside
// a block, the resistances and the flow sources with their linked inlets.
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

// Turns the flow and wall records of a block into patches on its faces, fans and mass sources
// inside it, and porous plates and boxes. AddPatch appends to the block's patches, and callers
// compare the count before and after to find the new one. Face resistances and flow sources are
// noted in m_faceResistances and m_flowSources; AddFaceResistances, KeepFlowSourcesInTheFluid and
// LinkFlowSources work on these once the records are read. Curves, tables and links refer to
// patches and sources by index, so entries are appended or zeroed, not removed.
void CCaseBuilder::AddPatch(int b, const TElementRecord& record, const TPlane& plane,
                            EPatchKind kind, double value, double ambient, const char* what)
{
    TBlockModel& model = m_case.blocks[b];
    const int face = FaceOf(plane, model);
    // Left out it would change the answer without a word.
    if (face < 0)
        Fail(record, std::string(what) +
                         " inside a grid block are not solved: this one lies on no face of its "
                         "block");
    TPatch patch;
    patch.face = static_cast<EFace>(face);
    patch.cells = plane.cells;
    patch.kind = kind;
    patch.value = value;
    patch.ambient = ambient;
    model.patches.push_back(patch);
    (void)record;
}

// Gives +1 when the direction points into the block and -1 when it points out. On the high face
// the positive axis direction leads out, so the sign turns: -0.5 gives +1 there and -1 on the low
// face. A direction of 0 counts as positive. The plane must lie on a face.
double CCaseBuilder::Inward(const TPlane& plane, const TBlockModel& model, double direction)
{
    const bool high = plane.line == model.Cells(plane.axis);
    const double sign = direction < 0.0 ? -1.0 : 1.0;
    return high ? -sign : sign;
}

// Settles the flow first, from the constant, the curve or a table, and then places the fan. On a
// plane inside the block it becomes an inner fan whose flow is signed along the axis; on a face it
// becomes a fixed-flow patch signed by Inward.
void CCaseBuilder::Fan(int b, const TElementRecord& record)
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
        // The table holds the rise first and the flow second; the pairs are swapped so that
        // sorting orders them by flow.
        for (const auto& [rise, q] : *table)
            curve.emplace_back(q, rise);
        std::sort(curve.begin(), curve.end());
        for (std::size_t i = 1; i < curve.size(); ++i)
            if (curve[i].first == curve[i - 1].first)
                Fail(record, "the fan curve has two points at one flow");
        // Start at the free delivery: the flow where the curve's rise falls to zero.
        flow = curve.back().first;
        // From a rise of 20 at flow 0.1 to -10 at 0.2, zero lies at 0.1 + 0.1 * 20 / 30 = 0.167.
        // The two tests keep p0 - p1 above 0. A curve without such a crossing starts at its
        // largest flow.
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
                // The temperatures must be finite and strictly ascending; a repeated one is
                // refused too.
                if (!std::isfinite(point.first) ||
                    (!byTemperature.flow.points.empty() &&
                     point.first <= byTemperature.flow.points.back().first))
                    Fail(record, "the table \"FAN.FlowRate.numPoints\" does not ascend");
                // Negated so that a value that is not a number fails as well.
                if (!(point.second >= 0.0))
                    Fail(record, "the fan's flow is below 0");
                byTemperature.flow.points.push_back(point);
            }
        // The table's flow at the task's temperature level takes the place of the constant one.
        if (!byTemperature.flow.points.empty())
            flow = byTemperature.flow.At(m_task.temperatureLevel);
    }
    // Types 6 and 7 give it against the model time of a transient run.
    TFanTemperatureTable byTime;
    // In a steady run the table stays unread, so the fan keeps its constant flow and the note
    // below is given.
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
        // A transient run starts from the table's flow at time 0.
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
        // A volume fan sits on one plane, so the lines at both ends of its box are kept with it.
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
            // With inner set, the index counts in innerFans, not in patches. The table's flows
            // stay positive and the direction is held in sign.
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
    // An ambient temperature of 0 counts as not given, and the task's level is used.
    const double ambient = First(record, "FAN.AmbTemperature.numPoints", 0.0);
    const std::size_t before = model.patches.size();
    AddPatch(b, record, plane, EPatchKind::FixedFlow, flow * Inward(plane, model, direction),
             ambient != 0.0 ? ambient : m_task.temperatureLevel, "Fans");
    SetPatchTurbulence(b, before, Turbulence(record, "turb_FAN"));
    if (m_case.blocks[b].patches.size() > before && !curve.empty())
    {
        TBlockModel& block = m_case.blocks[b];
        // The curve must carry the same sign as the patch's flow. For a fan that blows out, 0,
        // 0.1, 0.2 become 0, -0.1, -0.2 and are then reversed, so that the flows still ascend.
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
        // Here the index counts in patches, and the sign is that of flow into the block instead of
        // along the axis.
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

// Reduces a box to one grid plane, normal to the strongest component of the flow direction; on a
// tie the earlier axis stays. When it returns false, plane and direction are not set and Fan
// leaves the record out.
bool CCaseBuilder::VolumeFanPlane(const TElementRecord& record, const TBlockModel& model,
                                  TPlane& plane, double& direction)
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
    // The cells on both sides of the plane belong to the fan. A box from 3 to 6 gives the middle
    // (3 + 6 + 1) / 2 = 5, and the range along the axis becomes 4 to 6, that is cells 4 and 5.
    plane.cells.lo[axis] = middle - 1;
    plane.cells.hi[axis] = middle + 1;
    direction = flow[axis];
    return true;
}

// The meaning of the patch's value follows from type_WALL: a temperature, a flux into the model or
// a heat-transfer coefficient. An unknown type ends in Fail, so no wall is dropped in silence.
void CCaseBuilder::Wall(int b, const TElementRecord& record)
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
        AddPatch(b, record, plane, EPatchKind::Flux, -First(record, "EWP.HeatFlux.numPoints", 0.0),
                 m_task.temperatureLevel, "Wall patches");
        break;
    case 3:
    {
        const double h = First(record, "EWP.HTCoef.numPoints", 0.0);
        if (!(h >= 0.0))
            Fail(record, "the heat-transfer coefficient is below 0");
        // Here the ambient is the record's own outside temperature; the other two kinds are given
        // the task's level.
        AddPatch(b, record, plane, EPatchKind::HeatTransfer, h,
                 Relative(record, "EWP.AmbTemperature.numPoints"), "Wall patches");
        break;
    }
    default:
        Fail(record,
             "the wall type " + std::to_string(Integer(record, "type_WALL")) + " is not 1, 2 or 3");
    }
    // Without the key the patch keeps the emissivity it was made with.
    if (record.Find("emiss_WALL") && m_case.blocks[b].patches.size() > before)
        m_case.blocks[b].patches.back().emissivity = Emissivity(record, "emiss_WALL", 0.0);
}

// The keys and the label come from the caller, so different record kinds can share this path.
// Without an ambient table the task's temperature level is used; a 0 read from the table is kept
// as 0, unlike for a fan.
void CCaseBuilder::Opening(int b, const TElementRecord& record, const char* ambientKey,
                           const char* turbulenceKey, const char* what, TResistance resistance)
{
    const TBlockModel& model = m_case.blocks[b];
    if (!record.planar)
        Fail(record, "an opening must lie on a grid plane");
    const TPlane plane = Plane(record, model);
    const double ambient =
        record.Table(ambientKey) ? First(record, ambientKey, 0.0) : m_task.temperatureLevel;
    const std::size_t before = m_case.blocks[b].patches.size();
    AddPatch(b, record, plane, EPatchKind::Opening, 0.0, ambient, what);
    SetPatchTurbulence(b, before, Turbulence(record, turbulenceKey));
    if (m_case.blocks[b].patches.size() > before)
    {
        // AddFaceResistances later adds to these two values, on copies of the patch.
        m_case.blocks[b].patches.back().loss = resistance.loss;
        m_case.blocks[b].patches.back().linear = resistance.linear;
    }
}

// Expresses a resistance as loss, a factor on the dynamic head, and linear, a factor on the
// velocity. Loss coefficients in the record come before the table. With neither, both stay 0,
// which means no resistance. The block's material 0 must be the fluid.
CCaseBuilder::TResistance CCaseBuilder::Resistance(int b, const TElementRecord& record,
                                                   const char* tableKey, const char* thicknessKey)
{
    TResistance resistance{0.0, 0.0};
    const TMaterial& fluid = m_case.blocks[b].materials[0];
    const long long type = record.Find("type") ? Integer(record, "type") : -1;
    if (type >= 2 && type <= 4 && record.Find("cFlt_PERF"))
    {
        const double h = record.Find(thicknessKey) ? Real(record, thicknessKey) : 0.0;
        const double inertial = Real(record, "cFlt_PERF");
        const double permeability = record.Find("kFlt_PERF") ? Real(record, "kFlt_PERF") : 1e20;
        if (!(inertial >= 0.0) || !(permeability > 0.0) || !(h >= 0.0))
            Fail(record, "the resistance's coefficients or thickness are not above 0");
        // A coefficient per unit length times the thickness: 100 over 0.01 gives a loss of 1.
        resistance.loss = inertial * h;
        // From 1e19 up the permeability counts as unlimited and there is no viscous part; the
        // default of 1e20 falls under this.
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
        // The origin lies on every curve of this form and would add nothing to the sums.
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
    // This is the fit without a linear part, and it stands when there is just one speed, since det
    // is then 0. A drop of 5 at speed 2 gives 20 / 16 = 1.25.
    double linear = 0.0, quadratic = s2p / s4;
    const double det = s2 * s4 - s3 * s3;
    // The bound is relative to the product, so it does not depend on the size of the speeds.
    // Speeds that nearly coincide would otherwise be divided by rounding error.
    if (det > 1e-12 * s2 * s4)
    {
        // Drops of 3 at speed 1 and 10 at speed 2 give s2 = 5, s3 = 9, s4 = 17, s1p = 23, s2p = 43
        // and det = 4. Then linear = (391 - 387) / 4 = 1 and quadratic = (215 - 207) / 4 = 2,
        // which meets both points.
        linear = (s1p * s4 - s3 * s2p) / det;
        quadratic = (s2 * s2p - s3 * s1p) / det;
        // Setting one coefficient to 0 changes the best value of the other, so that one is fitted
        // again on its own.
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
    // The loss multiplies density / 2 * speed², so a quadratic part of 2 at density 1.2 becomes
    // 3.33.
    resistance.loss = 2.0 * quadratic / fluid.density;
    resistance.linear = linear;
    return resistance;
}

void CCaseBuilder::PlanarResistance(int b, const TElementRecord& record)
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
    // Inside the block the resistance becomes a porous plate, which also carries a thickness and a
    // conductivity. Either counts as 0 when its key is absent.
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
    const TResistance resistance = Resistance(b, record, "PERF.Velocity.numPoints", "h_PERF");
    plate.loss = resistance.loss;
    plate.linear = resistance.linear;
    model.plates.push_back(plate);
}

// Needs the openings of the blocks in place. Where a resistance overlaps an opening, a copy of
// that patch, cut to the overlap and with both resistances added, is appended; the opening itself
// stays unchanged.
void CCaseBuilder::AddFaceResistances()
{
    for (const TFaceResistance& resistance : m_faceResistances)
    {
        TBlockModel& model = m_case.blocks[resistance.block];
        const TPlane& plane = resistance.plane;
        const EFace face = static_cast<EFace>(FaceOf(plane, model));
        bool covered = false;
        // The count is taken first, so that a resistance does not meet the copies it has just
        // made. A later resistance does meet them and adds to them: an opening with loss 2 under
        // resistances of 3 and then 4 gives patches with 2, 5, 6 and 9, the full sum last.
        const std::size_t count = model.patches.size();
        for (std::size_t p = 0; p < count; ++p)
        {
            // Taken by value, since the patch is cut to size and push_back may move the vector.
            TPatch patch = model.patches[p];
            if (patch.face != face || patch.kind != EPatchKind::Opening)
                continue;
            bool overlaps = true;
            for (int k = 1; k <= 2; ++k)
            {
                const int axis = (plane.axis + k) % 3;
                patch.cells.lo[axis] = std::max(patch.cells.lo[axis], plane.cells.lo[axis]);
                patch.cells.hi[axis] = std::min(patch.cells.hi[axis], plane.cells.hi[axis]);
                // Areas that merely touch give lo equal to hi, which is no overlap.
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

// Notes which entries ReadFlowSource adds: the mass sources as a half-open index range, the patch
// by its index or -1. The record is kept by pointer and must outlive KeepFlowSourcesInTheFluid and
// LinkFlowSources.
void CCaseBuilder::FlowSource(int b, const TElementRecord& record)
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

// Needs the final materials of the cells, since it looks for at least one fluid cell in the box of
// a source.
void CCaseBuilder::KeepFlowSourcesInTheFluid()
{
    const auto holdsFluid = [](const TBlockModel& model, const TCellBox& box)
    {
        for (int k = std::max(box.lo[2], 0); k < std::min(box.hi[2], model.Cells(2)); ++k)
            for (int j = std::max(box.lo[1], 0); j < std::min(box.hi[1], model.Cells(1)); ++j)
                for (int i = std::max(box.lo[0], 0); i < std::min(box.hi[0], model.Cells(0)); ++i)
                    if (model.MaterialOf(model.Index(i, j, k)).fluid)
                        return true;
        return false;
    };
    for (const TReadFlowSource& read : m_flowSources)
    {
        std::vector<TMassSource>& sources = m_case.blocks[read.block].massSources;
        std::vector<std::size_t> wet, dry;
        for (std::size_t s = read.firstSource; s < read.endSource && s < sources.size(); ++s)
            (holdsFluid(m_case.blocks[read.block], sources[s].cells) ? wet : dry).push_back(s);
        // A source on a block's face has a patch and an empty range, so it ends here as well.
        if (dry.empty())
            continue;
        if (wet.empty())
        {
            Note("Flow sources with no fluid cell beside them move no air: they are left out");
            continue;
        }
        // The pieces are the two sides of one plane: what the dry side would take goes to
        // the wet one, the indices staying as the links expect them.
        for (const std::size_t s : dry)
        {
            // The total is kept: with -0.01 on both sides and one side solid, the wet side ends at
            // -0.02 and the dry one at 0. With several wet pieces the first takes it all.
            sources[wet.front()].mass += sources[s].mass;
            sources[s].mass = 0.0;
        }
    }
}

// Ties a flow source that blows air in and names inlet paths to the sources and patches that draw
// the air out. Records are matched by path, and FlowSource must have run for every one of them
// before this.
void CCaseBuilder::LinkFlowSources()
{
    // The pointers lead into m_flowSources, which must not grow while they are in use. A path may
    // stand for several records, and all of them are taken.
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
                    // An inlet draws air out of the model, so its mass is below 0; a record with 0
                    // does not count as found.
                    if (!(inlet->mass < 0.0))
                        continue;
                    found = true;
                    // Source and patch indices count within one block, so an inlet in another
                    // block must carry its block along.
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
        // The link is stored even when no inlet was found, with its inlet lists empty.
        m_case.blocks[read.block].linkedSources.push_back(std::move(linked));
    }
}

// A volume gives one mass source, a plane on a face gives a patch, and a plane inside the block
// gives one or two layers of cells. New entries go to the end of the lists, which is what
// FlowSource counts on.
void CCaseBuilder::ReadFlowSource(int b, const TElementRecord& record)
{
    const TBlockModel& model = m_case.blocks[b];
    const double mass = Real(record, "MSRC.MassFlowRate");
    if (!std::isfinite(mass))
        Fail(record, "the mass flow rate is not a number");
    const double density = model.materials[0].density;
    if (!(density > 0.0))
        Fail(record, "the fluid's density is not above 0");
    // Into the block for a source, out of it for a sink.
    const double ambient =
        mass > 0.0 ? First(record, "MSRC.AmbTemperature.numPoints", m_task.temperatureLevel)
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
        // The patch takes a volume flow, positive into the block: a mass flow of 0.12 at density
        // 1.2 gives 0.1.
        AddPatch(b, record, plane, EPatchKind::FixedFlow, mass / density, ambient, "Flow sources");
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
    // A direction at 60 degrees to the axis has a cosine of 0.5, so the high side gets 0.75 and
    // the low side 0.25. The length is divided out, so the direction need not be a unit vector.
    const double along =
        length > 0.0 && std::isfinite(length) ? 0.5 * (1.0 + direction[plane.axis] / length) : 0.5;
    const double high = along;
    for (const auto& [side, share] : {std::pair{0, 1.0 - high}, std::pair{1, high}})
    {
        // A flow normal to the plane leaves one side with nothing, and no source is made for it.
        if (share <= 0.0)
            continue;
        TMassSource source{plane.cells, mass * share, ambient,
                           Turbulence(record, "MSRC.Turbulence")};
        source.cells.lo[plane.axis] = plane.line - 1 + side;
        source.cells.hi[plane.axis] = plane.line + side;
        m_case.blocks[b].massSources.push_back(source);
    }
}

// Tries three readings in turn: a fin array, loss values per unit length, and one point of
// pressure drop and velocity. The first that applies is used and ends the method.
void CCaseBuilder::Porous(int b, const TElementRecord& record)
{
    TBlockModel& model = m_case.blocks[b];
    TPorousBox porous;
    porous.cells = CellBox(record, model);
    // A compact heat sink: the channels' resistance and the fins beside the air.
    TFinArray fins;
    // The columns' networks go to the block together with the porous box, so the fins' heat and
    // resistance stay in step.
    if (ReadFinArray(m_file, record, model, porous.cells, model.materials[0], fins))
    {
        model.porous.push_back(fins.porous);
        for (TThermalNetwork& column : fins.columns)
            model.networks.push_back(std::move(column));
        return;
    }
    const long long type = Integer(record, "type");
    const long long direction = Integer(record, "direction");
    // Checked before it is used as an index into the grid lines; the file counts the axes from 1.
    if (direction < 1 || direction > 3)
        Fail(record, "the flow direction " + std::to_string(direction) + " is not 1, 2 or 3");
    const int axis = static_cast<int>(direction - 1);
    if (type == 2 && record.Find("cFlt_POROUS"))
    {
        // Loss values per unit length, the same along every axis: an inertial
        // coefficient and a permeability.
        const double inertial = Real(record, "cFlt_POROUS");
        const double permeability = record.Find("kFlt_POROUS") ? Real(record, "kFlt_POROUS") : 1e20;
        if (!(inertial >= 0.0) || !(permeability > 0.0))
            Fail(record, "the resistance's loss values do not make a resistance");
        // As in Resistance, a permeability from 1e19 up leaves no viscous part.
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
    // Measured between the grid lines at the box's ends, so it is the length on the grid, not one
    // given in the record.
    const double length =
        model.lines[axis][porous.cells.hi[axis]] - model.lines[axis][porous.cells.lo[axis]];
    const double density = model.materials[0].density;
    if (drop < 0.0 || !(speed > 0.0) || !(length > 0.0) || !(density > 0.0))
        Fail(record, "the resistance's pressure drop and velocity do not make a resistance");
    // A drop of 12 at speed 2 and density 1.2 over a length of 0.5 gives 24 / 2.4 = 10 per unit
    // length. The checks above keep the divisor from being 0.
    const double q = 2.0 * drop / (density * speed * speed * length);
    // Across the flow direction the fluid does not pass more easily than along it.
    porous.quadratic = {q, q, q};
    model.porous.push_back(porous);
}

} // namespace solver
