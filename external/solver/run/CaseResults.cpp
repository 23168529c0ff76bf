/*
 * Turns solved fields and device results into the figures a listing shows: values at monitor
 * points, temperatures of components, and rows for radiation and devices. Blocks and fields are
 * matched by index, so both lists must be in the same order, and device results refer back to the
 * case by block and position. Components are found by link id or, for surfaces without one, by the
 * cell they lie in. Heat from linked sources is booked afterwards into component rows that already
 * exist, which must follow the order of the case's components.
 */
#include "external/solver/run/CaseResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solver
{
namespace
{

// Speed at a cell's centre. Each component is the mean of the two faces that bound the cell along
// its axis: 1 and 3 on the faces give 2.
double Speed(const TBlockModel& model, const TBlockFields& fields, int i, int j, int k)
{
    const std::array<int, 3> n{model.Cells(0), model.Cells(1), model.Cells(2)};
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Made anew for each axis, so that the step to the far face does not carry over into the
        // next one.
        std::array<int, 3> at{i, j, k};
        const double low = fields.velocity[axis][FaceIndex(n, axis, at[0], at[1], at[2])];
        ++at[axis];
        const double high = fields.velocity[axis][FaceIndex(n, axis, at[0], at[1], at[2])];
        const double u = 0.5 * (low + high);
        sum += u * u;
    }
    return std::sqrt(sum);
}

int CellOf(const std::vector<double>& lines, double x)
{
    const auto it = std::upper_bound(lines.begin(), lines.end(), x);
    const int cell = static_cast<int>(it - lines.begin()) - 1;
    return std::clamp(cell, 0, static_cast<int>(lines.size()) - 2);
}

} // namespace

// Takes the values of the cell that holds the point, without interpolation, as temperature,
// pressure and speed. A block number out of range is clamped and a point outside the block reads
// the nearest edge cell, so a misplaced monitor still gives a value. The case must have at least
// one block.
std::array<double, 3> ProbeValues(const TSolverCase& solverCase,
                                  const std::vector<TBlockFields>& fields,
                                  const TSolverMonitor& monitor)
{
    const int b = std::clamp(monitor.block, 0, static_cast<int>(solverCase.blocks.size()) - 1);
    const TBlockModel& model = solverCase.blocks[b];
    std::array<int, 3> c{};
    for (int axis = 0; axis < 3; ++axis)
        c[axis] = CellOf(model.lines[axis], monitor.position[axis]);
    const std::size_t cell = model.Index(c[0], c[1], c[2]);
    return {fields[b].temperature[cell], fields[b].pressure[cell],
            Speed(model, fields[b], c[0], c[1], c[2])};
}

// Returns one row per monitor in the case's order, then a row of minima and a row of maxima, so
// three monitors give five rows.
std::vector<std::array<float, 3>> MonitorValues(const TSolverCase& solverCase,
                                                const std::vector<TBlockFields>& fields)
{
    std::vector<std::array<float, 3>> values;
    for (const TSolverMonitor& monitor : solverCase.monitors)
    {
        const std::array<double, 3> v = ProbeValues(solverCase, fields, monitor);
        values.push_back(
            {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
    }
    std::array<double, 3> lo{}, hi{};
    // Starting from the opposite extremes lets the first cell replace both ends.
    lo.fill(std::numeric_limits<double>::max());
    hi.fill(-std::numeric_limits<double>::max());
    for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
    {
        const TBlockModel& model = solverCase.blocks[b];
        for (int k = 0; k < model.Cells(2); ++k)
            for (int j = 0; j < model.Cells(1); ++j)
                for (int i = 0; i < model.Cells(0); ++i)
                {
                    const std::size_t cell = model.Index(i, j, k);
                    const double v[3] = {fields[b].temperature[cell], fields[b].pressure[cell],
                                         Speed(model, fields[b], i, j, k)};
                    // Each quantity keeps its own extremes, so the values in one row may come from
                    // different cells and blocks.
                    for (int q = 0; q < 3; ++q)
                    {
                        lo[q] = std::min(lo[q], v[q]);
                        hi[q] = std::max(hi[q], v[q]);
                    }
                }
    }
    values.push_back(
        {static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2])});
    values.push_back(
        {static_cast<float>(hi[0]), static_cast<float>(hi[1]), static_cast<float>(hi[2])});
    return values;
}

// Prefers the short name and turns to the path when the name is empty or another component shares
// it: two parts named "fan" are both listed by their paths.
std::string ListingName(const TSolverCase& solverCase, const TSolverComponent& component)
{
    if (component.path.empty())
        return component.name;
    if (component.name.empty())
        return component.path;
    // The component is told from the others by its address, so it must be an element of the case's
    // own list; a copy would meet its original and count as a duplicate.
    for (const TSolverComponent& other : solverCase.components)
        if (&other != &component && other.name == component.name)
            return component.path;
    return component.name;
}

// The temperature mean is weighted by cell volume, since the cells of a grid may differ in size.
TListingComponent ComponentResult(const TSolverCase& solverCase,
                                  const std::vector<TBlockFields>& fields,
                                  const TSolverComponent& component)
{
    TListingComponent result;
    result.name = ListingName(solverCase, component);
    result.power = component.power;
    const int b = std::clamp(component.block, 0, static_cast<int>(solverCase.blocks.size()) - 1);
    const TBlockModel& model = solverCase.blocks[b];
    const TBlockGeometry geometry(model);
    std::array<int, 3> lo{}, hi{};
    for (int axis = 0; axis < 3; ++axis)
    {
        const int n = model.Cells(axis);
        lo[axis] = std::clamp(component.cells.lo[axis], 0, n - 1);
        // Forces at least one layer of cells: in a grid of 10, a flat box from 4 to 4 becomes 4 to
        // 5, and one that starts at 12 is moved to the last cell, 9 to 10.
        hi[axis] = std::clamp(std::max(component.cells.hi[axis], lo[axis] + 1), lo[axis] + 1, n);
    }
    double sum = 0.0, volume = 0.0;
    result.minimum = std::numeric_limits<double>::max();
    result.maximum = -std::numeric_limits<double>::max();
    for (int k = lo[2]; k < hi[2]; ++k)
        for (int j = lo[1]; j < hi[1]; ++j)
            for (int i = lo[0]; i < hi[0]; ++i)
            {
                const double t = fields[b].temperature[model.Index(i, j, k)];
                const double v = geometry.Volume(i, j, k);
                sum += t * v;
                volume += v;
                result.minimum = std::min(result.minimum, t);
                result.maximum = std::max(result.maximum, t);
            }
    // For example, 20 degrees over a volume of 1 and 50 over a volume of 2 give 120 / 3 = 40.
    result.mean = volume > 0.0 ? sum / volume : 0.0;
    return result;
}

// Adds up the heat of the linked sources by the object they belong to and writes each sum into the
// power of one row of that object. Row i must belong to component i.
void BookLinkedHeat(const TSolverCase& solverCase, const TDeviceResults& devices,
                    std::vector<TListingComponent>& rows)
{
    // The object a component is part of: its path up to the last name.
    const auto objectOf = [](const std::string& path)
    {
        // "rack/unit/outlet" gives "rack/unit"; "outlet" and "/outlet" give nothing, which later
        // means there is no object to book to.
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
    };
    const auto byLink = [&](int linkId) -> const TSolverComponent*
    {
        if (linkId == 65535)
            return nullptr;
        for (const TSolverComponent& c : solverCase.components)
            if (c.linkId == linkId)
                return &c;
        return nullptr;
    };
    // What the linked sources added, by the object of their outlets' components.
    std::vector<std::pair<std::string, double>> objects;
    // Link ids of the outlets met so far, kept so that no outlet's own row receives the heat.
    std::vector<int> sourceLinks;
    for (const TDeviceResults::TLinked& l : devices.linked)
    {
        if (l.block < 0 || static_cast<std::size_t>(l.block) >= solverCase.blocks.size())
            continue;
        const TBlockModel& model = solverCase.blocks[l.block];
        if (l.index >= model.linkedSources.size())
            continue;
        const int linkId = model.linkedSources[l.index].linkId;
        const TSolverComponent* outlet = byLink(linkId);
        const std::string object = outlet ? objectOf(outlet->path) : std::string();
        // Without a known outlet component or a parent in its path, the heat is left out of the
        // booking.
        if (object.empty())
            continue;
        sourceLinks.push_back(linkId);
        // Sources of one object are summed: 300 W and 200 W under the same unit become one entry
        // of 500 W.
        auto it = std::find_if(objects.begin(), objects.end(),
                               [&](const auto& entry) { return entry.first == object; });
        if (it == objects.end())
            objects.emplace_back(object, l.added);
        else
            it->second += l.added;
    }
    // True when a surface body of some block carries this path.
    const auto bounding = [&](const std::string& path)
    {
        for (const TBlockModel& model : solverCase.blocks)
            for (const TSurfaceBody& body : model.surfaceBodies)
                if (body.path == path)
                    return true;
        return false;
    };
    // Limits the search to indices that both lists have.
    const std::size_t count = std::min(rows.size(), solverCase.components.size());
    for (const auto& [object, heat] : objects)
    {
        // The unit's row: given a power, else bounding the body; never an outlet's own.
        std::size_t row = count;
        for (int pass = 0; pass < 2 && row == count; ++pass)
            for (std::size_t i = 0; i < count && row == count; ++i)
            {
                const TSolverComponent& c = solverCase.components[i];
                if (objectOf(c.path) != object || std::find(sourceLinks.begin(), sourceLinks.end(),
                                                            c.linkId) != sourceLinks.end())
                    continue;
                // The first pass takes a component whose power in the case is not zero; only if
                // there is none does the second accept one that bounds a body. Within a pass the
                // first match wins.
                if (pass == 0 ? c.power != 0.0 : bounding(c.path))
                    row = i;
            }
        // The sum replaces the power in the row and is not added to it. If neither pass found a
        // row, nothing is written.
        if (row < count)
            rows[row].power = heat;
    }
}

// Resolves every device result to a name through the case. Blocks and indices are used as they
// come for the devices, so the results must stem from this same case.
TListingDevices DeviceListing(const TSolverCase& solverCase, const TDeviceResults& devices)
{
    TListingDevices listing;
    listing.radiation = devices.radiation;
    const auto byLink = [&](int linkId) -> const TSolverComponent*
    {
        if (linkId == 65535)
            return nullptr;
        for (const TSolverComponent& c : solverCase.components)
            if (c.linkId == linkId)
                return &c;
        return nullptr;
    };
    // The fallback covers both a link id without a component and a component without a name.
    const auto nameOf = [&](int linkId, const char* fallback)
    {
        const TSolverComponent* c = byLink(linkId);
        return c && !c->name.empty() ? ListingName(solverCase, *c) : std::string(fallback);
    };
    // Flow sources and plates are parts of objects, named alike in each: by their paths.
    const auto pathOf = [&](int linkId, const char* fallback)
    {
        // Tries the path, then the listing name, then the fallback.
        const TSolverComponent* c = byLink(linkId);
        return c && !c->path.empty() ? c->path : nameOf(linkId, fallback);
    };
    // A surface cut from the grid belongs to the smallest component holding its cell.
    const auto holder = [&](int block, std::size_t cell) -> const TSolverComponent*
    {
        if (block < 0 || static_cast<std::size_t>(block) >= solverCase.blocks.size())
            return nullptr;
        const TBlockModel& model = solverCase.blocks[block];
        const int nx = model.Cells(0), ny = model.Cells(1);
        // Guards the divisions below, which split the cell index by these counts.
        if (nx <= 0 || ny <= 0)
            return nullptr;
        // Undoes an index that runs along x first, then y, then z: with nx = 4 and ny = 3, cell 17
        // is i = 1, j = 1, k = 1. It has to agree with the model's Index.
        const int i = static_cast<int>(cell % nx), j = static_cast<int>(cell / nx % ny),
                  k = static_cast<int>(cell / (static_cast<std::size_t>(nx) * ny));
        const TSolverComponent* best = nullptr;
        long long bestSize = 0;
        for (const TSolverComponent& c : solverCase.components)
        {
            // Planar components are passed over, so only boxes in the same block compete for the
            // cell.
            if (c.block != block || c.planar || !c.cells.Contains(i, j, k))
                continue;
            long long size = 1;
            for (int a = 0; a < 3; ++a)
                size *= c.cells.hi[a] - c.cells.lo[a];
            // The strict comparison keeps the earlier component when two boxes are equally large.
            if (!best || size < bestSize)
            {
                best = &c;
                bestSize = size;
            }
        }
        return best;
    };
    for (const TDeviceResults::TSurface& s : devices.surfaces)
    {
        if (s.blockFace)
        {
            // The sign turns because `watts` is heat given off: a face at -5 W adds 5 W to what
            // the faces take. Such faces get no row of their own.
            listing.takenByFaces -= s.watts;
            continue;
        }
        const TSolverComponent* c = byLink(s.linkId);
        // The cell is consulted only when the link id finds no component.
        if (!c)
            c = holder(s.block, s.cell);
        const std::string name =
            c && !c->name.empty() ? ListingName(solverCase, *c) : "other surfaces";
        // Surfaces with the same name share a row, in the order the names first appear. Those
        // without a named component gather under "other surfaces".
        auto it = std::find_if(listing.radiated.begin(), listing.radiated.end(),
                               [&](const auto& entry) { return entry.first == name; });
        if (it == listing.radiated.end())
            listing.radiated.emplace_back(name, s.watts);
        else
            it->second += s.watts;
    }
    for (const TDeviceResults::TCooler& c : devices.coolers)
    {
        const TBlockModel& model = solverCase.blocks[c.block];
        listing.coolers.push_back({nameOf(model.coolers[c.index].linkId, "cooler"), c.cold, c.hot,
                                   c.coldHeat, c.hotHeat, c.current});
    }
    for (const TDeviceResults::TLinked& l : devices.linked)
    {
        const TBlockModel& model = solverCase.blocks[l.block];
        listing.linkedSources.push_back({pathOf(model.linkedSources[l.index].linkId, "flow source"),
                                         l.returned, l.supplied, l.added});
    }
    for (const TDeviceResults::TPlateFlow& p : devices.plateFlows)
    {
        // The index counts all plates of the block, not just the porous ones, so it fits the
        // model's list directly.
        const TBlockModel& model = solverCase.blocks[p.block];
        listing.plateFlows.emplace_back(pathOf(model.plates[p.index].linkId, "porous plate"),
                                        p.mass);
    }
    for (const TDeviceResults::TPlateFlow& g : devices.gaugeFlows)
    {
        const TBlockModel& model = solverCase.blocks[g.block];
        listing.gaugeFlows.emplace_back(pathOf(model.gauges[g.index].linkId, "gauge"), g.mass);
    }
    // These rows come from the models alone, so they are listed even when there are no device
    // results.
    for (const TBlockModel& model : solverCase.blocks)
        for (const TSurfaceBody& body : model.surfaceBodies)
            listing.surfaces.push_back({body.path.empty() ? std::string("surface") : body.path,
                                        body.triangles, body.enclosed, body.cellsTaken,
                                        body.volumeTaken});
    for (const TDeviceResults::TMelt& m : devices.melted)
    {
        const TBlockModel& model = solverCase.blocks[m.block];
        listing.melted.emplace_back(nameOf(model.phaseChanges[m.index].linkId, "phase change"),
                                    m.share);
    }
    return listing;
}

} // namespace solver
