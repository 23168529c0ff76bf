// The run's components and monitored objects: the cells of each link id's records.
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

// Gathers records by link id into components with a box of cells and a power, and assigns the
// probes to grid blocks. Cover turns a record's ranges into a half-open box of cells counted from
// 0; it returns false when they do not fit the block, and Components then passes the record over.
// Components needs m_sources and m_sourcePower filled, Monitors the parents and outer layers.
// Block positions in the elements file and in m_case.blocks must agree.
bool CCaseBuilder::Cover(const TElementRecord& record, const TBlockModel& block,
                         TCellBox& box) const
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
        // A planar record gives its axis first, then the two others in cyclic order: with normal
        // y, z reads ranges[1] and x reads ranges[2].
        const auto [first, last] =
            record.planar ? record.ranges[(axis - normal + 3) % 3] : record.ranges[axis];
        // Heat sources give grid lines (0 up), the others cells (1 up).
        const long long lo = record.kind == "HSRC" ? first : first - 1;
        // Cells 3 to 5 counted from 1 become lo 2 and hi 5, hi being exclusive.
        if (lo < 0 || last < lo || last > block.Cells(axis))
            return false;
        box.lo[axis] = static_cast<int>(lo);
        box.hi[axis] = static_cast<int>(last);
    }
    return true;
}

void CCaseBuilder::Components(const TElementsFile& elements, const TModelFile& model)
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
            // The first record that fits decides name and block. Later ones in that block widen
            // the box; those in other blocks do not, as their indices belong to another grid.
            auto [it, added] = byId.try_emplace(record.id);
            TSolverComponent& component = it->second;
            if (added)
            {
                component.name = record.path;
                component.path = record.path;
                component.block = static_cast<int>(b);
                component.cells = box;
                component.linkId = record.id;
                component.planar = record.planar;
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
        // The key starts with the link id, ended by a line break. Several keys may share an id, so
        // their powers add up.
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
        // Copied, not moved, because two listed items may carry the same link id. An item without
        // records gets block -1.
        if (found != byId.end())
            component = found->second;
        else
            component.block = -1;
        component.name = item.name;
        component.linkId = item.linkId;
        component.shapeCode = item.typeCode;
        // A power given in the model file replaces the sum of the sources.
        if (item.hasPower)
            component.power = item.power;
        m_case.components.push_back(std::move(component));
    }
}

void CCaseBuilder::Monitors(const TElementsFile& elements)
{
    std::vector<int> depth(m_case.blocks.size(), 0);
    // One pass is enough because a parent's index is below its child's.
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
            // A nested block overlaps its parent, so the deepest block wins; at equal depth the
            // first one stays.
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

} // namespace solver
