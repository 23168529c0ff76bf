// The run's heat: the heat sources (Joule heating among them) with their components'
// power shared out, the thermal networks, coolers, plates and radiation surfaces.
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

// A record without the table gives an empty result, which HeatSource reads as "no table" and
// answers by keeping the constant power.
TPropertyTable CCaseBuilder::PowerTable(const TElementRecord& record) const
{
    TPropertyTable table;
    if (const TSolverTable* points = record.Table("HSRC.power.numPoints"))
        for (const auto& point : *points)
        {
            if (!std::isfinite(point.first) || !std::isfinite(point.second))
                Fail(record, "the table \"HSRC.power.numPoints\" has a point that is not a "
                             "number");
            // The ascent is strict, so two points at 300 are refused just as 300 followed by 290
            // is. Each point is compared with the last one kept, and the test for an empty table
            // comes first because back() needs a point.
            if (!table.points.empty() && point.first <= table.points.back().first)
                Fail(record, "the table \"HSRC.power.numPoints\" does not ascend");
            table.points.push_back(point);
        }
    return table;
}

// Turns one element into a volume source, or into a surface source when its box is flat along one
// axis, and files it as a piece of its component. The power stored here is provisional:
// ShareOutPower replaces it once every element is in, and must therefore run after the last call
// and before NetworkPower moves any power.
void CCaseBuilder::HeatSource(int b, const TElementRecord& record)
{
    TBlockModel& model = m_case.blocks[b];
    TCellBox box;
    int planeAxis = -1;
    for (int axis = 0; axis < 3; ++axis)
    {
        const auto [first, last] = record.ranges[axis];
        if (first < 0 || last < first || last > model.Cells(axis))
            Fail(record, "grid lines " + std::to_string(first) + " to " + std::to_string(last) +
                             " of axis " + kAxisNames[axis] + " are not in the block");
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
    // Type 6 is left out because JouleHeating writes its own note when it falls back. Type 5 in a
    // steady run ends up here, as do types 3 to 5 whose table is missing or empty.
    if (type != 1 && type != 6 && table.points.empty() && timeTable.points.empty())
        Note("Heat sources that depend on time or on a current are held at their constant "
             "power");
    // The piece refers to its source by block and index, not by pointer, because later push_back
    // calls may move the vector's elements.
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
        // The index is the size before push_back, so it names the element about to be added.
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
    // Elements with the same id and path belong to one component. The line break in the key keeps
    // the two parts apart, so id 1 with path "2a" does not meet id 12 with path "a".
    m_sources[key].push_back(piece);
    // Assigned, not added: each element repeats the whole power, and a sum would count it once per
    // element.
    m_sourcePower[key] = power;
    if (joule)
        m_joule[key] = m_lastJoule;
}

// On success the result is left in m_lastJoule, which HeatSource copies under the component's key.
// After a return of false that member still holds an earlier element's values, so it may be read
// only after true.
bool CCaseBuilder::JouleHeating(const TElementRecord& record, int planeAxis)
{
    for (const char* key : {"Current", "CurrDir", "Resistivity", "Coeff", "Tref", "Tbeg", "Tend"})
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
        Fail(record,
             "the current's direction " + std::to_string(direction) + " is not an axis (1 to 3)");
    // The record counts axes from 1, the arrays from 0: direction 3 becomes axis 2.
    joule.axis = static_cast<int>(direction - 1);
    joule.resistivity = Real(record, "Resistivity");
    joule.coefficient = Real(record, "Coeff");
    joule.reference = Real(record, "Tref");
    joule.low = Real(record, "Tbeg");
    joule.high = Real(record, "Tend");
    // This has to come before the range checks below, since a NaN makes both of their comparisons
    // false and would pass them.
    for (const double value : {joule.current, joule.resistivity, joule.coefficient, joule.reference,
                               joule.low, joule.high})
        if (!std::isfinite(value))
            Fail(record, "a value of the Joule heating is not a number");
    if (joule.resistivity < 0.0)
        Fail(record, "the resistivity is below 0");
    // Equal ends are allowed; JoulePower then returns a table of a single point.
    if (joule.high < joule.low)
        Fail(record, "the temperature range of the resistivity ends below its start");
    m_lastJoule = joule;
    return true;
}

// Gives the whole component's power against temperature, as I²·rho·L/A with the mean cross-section
// A = volume / L, hence I²·rho·L²/volume. For 10 A, 1e-6 ohm m, 0.1 m and 1e-5 m³, A is 1e-4 m²,
// the resistance 0.001 ohm and the power 0.1 W. The pieces must all be volume sources, because
// their index is looked up in volumeSources only.
TPropertyTable CCaseBuilder::JoulePower(const TJouleHeating& joule,
                                        const std::vector<TSourcePiece>& pieces) const
{
    // The length runs from the lowest to the highest grid line of all pieces along the current.
    // Pieces side by side therefore add cross-section, and pieces end to end add length.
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
    // Written as negated comparisons so that a NaN is caught along with 0, before the division by
    // the volume.
    if (!(volume > 0.0) || !(length > 0.0))
        return TPropertyTable::Constant(0.0);
    const auto power = [&](double t)
    {
        const double rho = joule.resistivity * (1.0 + joule.coefficient * (t - joule.reference));
        return joule.current * joule.current * std::max(rho, 0.0) * length * length / volume;
    };
    if (joule.high == joule.low)
        return {{{joule.low, power(joule.low)}}};
    // Linear between the range's ends, held beyond them; a resistivity that would turn
    // negative inside the range is held at 0 from where it does.
    TPropertyTable table{{{joule.low, power(joule.low)}}};
    // This is where 1 + coefficient * (t - reference) reaches 0: with a coefficient of -0.01 and a
    // reference of 300 it is 400. For a range of 300 to 500 the extra point keeps the power at 0
    // from 400 on; a straight line between the ends alone would still give half the power there.
    // With a coefficient of 0 the NaN fails both comparisons below and no point is added.
    const double zero = joule.coefficient != 0.0 ? joule.reference - 1.0 / joule.coefficient
                                                 : std::numeric_limits<double>::quiet_NaN();
    if (zero > joule.low && zero < joule.high)
        table.points.push_back({zero, 0.0});
    table.points.push_back({joule.high, power(joule.high)});
    return table;
}

// Divides each component's power among its pieces by their measure. It must run only once: the
// constant powers are set afresh, but the tables are scaled in place and a second pass would apply
// the share again.
void CCaseBuilder::ShareOutPower()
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
        // JouleHeating refuses flat elements one by one, but a component can still mix them with
        // solid ones. JoulePower would then look up a surface piece's index among the volume
        // sources.
        if (joule != m_joule.end() && std::any_of(pieces.begin(), pieces.end(),
                                                  [](const TSourcePiece& p) { return p.surface; }))
            joule = m_joule.end();
        const TPropertyTable joulePower =
            joule != m_joule.end() ? JoulePower(joule->second, pieces) : TPropertyTable{};
        // The constant power is replaced too, by the power at the reference temperature, so that
        // it agrees with the table.
        if (joule != m_joule.end())
            m_sourcePower[key] = joulePower.At(joule->second.reference);
        for (const TSourcePiece& piece : pieces)
        {
            // Measures of 1 and 3 split 20 W into 5 W and 15 W. If nothing has a measure, the
            // pieces get equal parts, which avoids a division by 0 and keeps the total.
            const double share =
                total > 0.0 ? piece.measure / total : 1.0 / static_cast<double>(pieces.size());
            TBlockModel& model = m_case.blocks[piece.block];
            double& power = piece.surface ? model.surfaceSources[piece.index].power
                                          : model.volumeSources[piece.index].power;
            power = m_sourcePower[key] * share;
            TPropertyTable& table = piece.surface ? model.surfaceSources[piece.index].powerTable
                                                  : model.volumeSources[piece.index].powerTable;
            // Every piece first gets the component's full table, so this must precede the scaling
            // below.
            if (joule != m_joule.end())
                table = joulePower;
            // Only the powers are scaled; the temperatures stay as they are.
            for (auto& point : table.points)
                point.second *= share;
            TPropertyTable& timeTable = piece.surface ? model.surfaceSources[piece.index].timeTable
                                                      : model.volumeSources[piece.index].timeTable;
            for (auto& point : timeTable.points)
                point.second *= share;
            // The elements of a source that follows its temperature follow their mean.
            (piece.surface ? model.surfaceSources[piece.index].group
                           : model.volumeSources[piece.index].group) = group;
        }
    }
}

// The cells of the box get a material that does not conduct, so that heat passes through the
// network and not through the cells as well. Density, heat capacity and emissivity stay those of
// the body.
void CCaseBuilder::AddNetwork(int b, const TElementRecord& record, TThermalNetwork network,
                              const TMaterial& body)
{
    TBlockModel& model = m_case.blocks[b];
    TMaterial inert = TMaterial::Isotropic(0.0);
    inert.density = body.density;
    inert.heatCapacity = body.heatCapacity;
    inert.emissivity = body.emissivity;
    FillCells(record, model, network.cells, inert);
    // The move comes last, because FillCells still reads the network's cells.
    model.networks.push_back(std::move(network));
}

// Adds two powers against time, point by point over the times of both. A side without points
// counts as its constant: 10 at time 0 and 20 at time 60, plus a constant 5, give 15 and 25. Two
// empty tables give an empty one.
TPropertyTable CCaseBuilder::AddTables(const TPropertyTable& a, double aConstant,
                                       const TPropertyTable& b, double bConstant)
{
    std::vector<double> times;
    for (const TPropertyTable* table : {&a, &b})
        for (const auto& point : table->points)
            times.push_back(point.first);
    std::sort(times.begin(), times.end());
    // std::unique drops only neighbouring duplicates, so the times have to be sorted first.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    TPropertyTable sum;
    for (const double time : times)
        sum.points.push_back({time, (a.points.empty() ? aConstant : a.At(time)) +
                                        (b.points.empty() ? bConstant : b.At(time))});
    return sum;
}

// Hands the power of sources lying inside a network's box to that network. An emptied source stays
// in its vector with no power, so indices remain valid and a second box around it finds nothing
// more to take.
void CCaseBuilder::NetworkPower()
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
                    network.timeTable =
                        AddTables(network.timeTable, network.power, source.timeTable, source.power);
                // This follows AddTables, which uses network.power as the network's part while it
                // has no table yet. With 2 W in the network and a source of 10 W, adding first
                // would count the 10 W twice. A source with a temperature table is left out, since
                // that table already carries its power.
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

void CCaseBuilder::Plate(int b, const TElementRecord& record)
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
    // A thickness of 0 is accepted; the negated comparison also refuses a NaN.
    if (!(plate.thickness >= 0.0))
        Fail(record, "the plate's thickness is below 0");
    CheckConductivity(record, plate.conductivity, "lam_PLATE");
    model.plates.push_back(plate);
}

void CCaseBuilder::RadiationSurface(int b, const TElementRecord& record)
{
    // Only the advanced radiation lists its surfaces; the fast one cuts its own.
    if (m_task.radiation != 2 || m_task.onlyDyn)
        return;
    TBlockModel& model = m_case.blocks[b];
    const long long code = record.ranges[0][0];
    // The magnitude of the code is the axis counted from 1 and its sign the side: -2 is the low
    // side of the second axis.
    if (code == 0 || code < -3 || code > 3)
        Fail(record, "the face code " + std::to_string(code) + " is not +-1, 2 or 3");
    // Otherwise its ranges are a plate's.
    TElementRecord unsigned_ = record;
    // The sign is removed in a copy, so that Plane gets a positive axis number while the caller's
    // record keeps its code.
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

// Reduces the couples to one Seebeck coefficient, resistance and conductance for the whole cooler,
// then reads what its kind of drive needs.
void CCaseBuilder::Cooler(int b, const TElementRecord& record)
{
    TBlockModel& model = m_case.blocks[b];
    TThermoelectric cooler;
    cooler.cells = CellBox(record, model);
    const long long side = Integer(record, "coldSide");
    if (side == 0 || side < -3 || side > 3)
        Fail(record, "the cold side " + std::to_string(side) + " is not +-1, 2 or 3");
    // A cold side of -3 gives axis 2 with the cold face at its low end.
    cooler.axis = static_cast<int>(std::llabs(side) - 1);
    cooler.coldHigh = side > 0;
    const long long couples = Integer(record, "nCouples");
    const double geometry = Real(record, "GFactor");
    const double seebeck = TableAtLevel(record, "TEC.Seebeck.numPoints", 0.0);
    const double resistivity = TableAtLevel(record, "TEC.resistivity.numPoints", 0.0);
    const double conductivity = TableAtLevel(record, "TEC.lamCouples.numPoints", 0.0);
    // The geometry factor divides the resistance below, so 0 is refused. No couples at all pass
    // here, but the drives by temperature and by voltage refuse them later through their zero
    // resistance.
    if (couples < 0 || !(geometry > 0.0) || !std::isfinite(geometry))
        Fail(record, "the number of couples is below 0 or the geometry factor not above 0");
    if (!(resistivity >= 0.0) || !(conductivity >= 0.0))
        Fail(record, "the couples' resistivity or conductivity is below 0");
    // Each couple has two legs, in series for the current and in parallel for the heat, and the
    // geometry factor acts as a leg's area over its length. With 127 couples and a factor of 0.001
    // m, 1e-5 ohm m gives 2.54 ohm and 1.5 W/(m K) gives 0.381 W/K. The sign of the Seebeck
    // coefficient is dropped, as the cold side already sets the direction.
    cooler.seebeck = 2.0 * couples * std::fabs(seebeck);
    cooler.resistance = 2.0 * couples * resistivity / geometry;
    cooler.conductance = 2.0 * couples * conductivity * geometry;
    cooler.current = Real(record, "Current");
    if (!std::isfinite(cooler.current))
        Fail(record, "the current is not a number");
    // 1 holds the cold side at a temperature, 2 runs at the current, 3 at the voltage.
    const long long type = Integer(record, "type");
    if (type == 1)
    {
        cooler.coldSideDrive = true;
        cooler.coldTarget = Real(record, "thDesired");
        cooler.maxCurrent = record.Find("maxCurrent") ? Real(record, "maxCurrent") : 0.0;
        if (!(cooler.coldTarget > 0.0) || !std::isfinite(cooler.coldTarget))
            Fail(record, "the cold side's temperature is not a number above 0 K");
        if (!(cooler.resistance > 0.0) || !(cooler.seebeck > 0.0))
            Fail(record, "a cooler holding its cold side needs couples of a resistivity and a "
                         "Seebeck coefficient above 0");
        if (!std::isfinite(cooler.maxCurrent) || cooler.maxCurrent < 0.0)
            Fail(record, "the largest current is not a number of 0 or more");
    }
    else if (type == 3)
    {
        cooler.voltageDrive = true;
        cooler.voltage = Real(record, "Voltage");
        if (!std::isfinite(cooler.voltage))
            Fail(record, "the voltage is not a number");
        if (!(cooler.resistance > 0.0))
            Fail(record, "a cooler driven by a voltage needs couples of a resistivity above 0");
    }
    else if (type != 2)
        Fail(record, "the drive " + std::to_string(type) + " is not 1, 2 or 3");
    cooler.linkId = record.id;
    // The box itself does not conduct, because the cooler's conductance already carries that heat.
    // Density and heat capacity fall back to 1, not 0, so the cells keep a heat capacity when the
    // record gives none.
    TMaterial box = TMaterial::Isotropic(0.0);
    box.density = record.Find("rhoC") ? Real(record, "rhoC") : 1.0;
    box.heatCapacity = record.Find("capacityC") ? Real(record, "capacityC") : 1.0;
    FillCells(record, model, cooler.cells, box);
    model.coolers.push_back(cooler);
}

} // namespace solver
