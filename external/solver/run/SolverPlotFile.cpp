#include "external/solver/run/SolverPlotFile.h"

#include "external/solver/run/CaseResults.h"
#include "external/solver/run/NodeValues.h"

#include <algorithm>

namespace solver
{
namespace
{

/// The plot grid of a block: its lines without those of the outer layer of parent cells.
struct TPlotWindow
{
    std::array<int, 3> first{0, 0, 0}; ///< first line kept per axis
    std::array<int, 3> count{0, 0, 0}; ///< lines kept per axis
};

TPlotWindow WindowOf(const TSolverCase& solverCase, std::size_t b)
{
    const TBlockModel& model = solverCase.blocks[b];
    TPlotWindow window;
    for (int axis = 0; axis < 3; ++axis)
    {
        bool low = false, high = false;
        if (b < solverCase.outerLayers.size() && b < solverCase.parents.size() &&
            solverCase.parents[b] >= 0)
        {
            low = solverCase.outerLayers[b][2 * axis];
            high = solverCase.outerLayers[b][2 * axis + 1];
        }
        const int lines = static_cast<int>(model.lines[axis].size());
        window.first[axis] = low ? 1 : 0;
        window.count[axis] = lines - (low ? 1 : 0) - (high ? 1 : 0);
    }
    return window;
}

std::vector<float> Crop(const std::vector<double>& nodes, const TBlockModel& model,
                        const TPlotWindow& window)
{
    const std::size_t nx = model.lines[0].size(), ny = model.lines[1].size();
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(window.count[0]) * window.count[1] * window.count[2]);
    for (int k = 0; k < window.count[2]; ++k)
        for (int j = 0; j < window.count[1]; ++j)
            for (int i = 0; i < window.count[0]; ++i)
                values.push_back(static_cast<float>(
                    nodes[(static_cast<std::size_t>(k + window.first[2]) * ny +
                           static_cast<std::size_t>(j + window.first[1])) *
                              nx +
                          static_cast<std::size_t>(i + window.first[0])]));
    return values;
}

/// The cells a component covers, as the solver's results take them: at least one cell on
/// every axis (a flat part takes the cell above its plane), none outside the block.
std::array<std::array<int, 2>, 3> OwnCells(const TBlockModel& model, const TCellBox& cells)
{
    std::array<std::array<int, 2>, 3> own{};
    for (int axis = 0; axis < 3; ++axis)
    {
        const int n = model.Cells(axis);
        const int lo = std::clamp(cells.lo[axis], 0, std::max(n - 1, 0));
        own[axis] = {lo, std::clamp(std::max(cells.hi[axis], lo + 1), lo + 1, std::max(n, 1))};
    }
    return own;
}

/// The temperatures at the grid nodes of a component's surface, in the order the plot file
/// keeps them: the faces normal to X, then Y, then Z; the lower face before the upper; row by
/// row, columns fastest (columns along Y, Z, X and rows along Z, X, Y for the three groups).
/// `box` holds the component's first and last plot line per axis, 1-based. A node takes the
/// temperature of the component's own cell nearest to it, so that the surface values' extremes
/// are those of the cells of the component's outer layer.
std::vector<float> SurfaceTemperatures(const TBlockModel& model, const std::vector<double>& cells,
                                       const TCellBox& component, const TPlotWindow& window,
                                       const std::array<std::int32_t, 6>& box)
{
    const std::array<std::array<int, 2>, 3> own = OwnCells(model, component);
    const auto value = [&](int i, int j, int k)
    {
        // Plot lines to block lines, then to the nearest own cell.
        const std::array<int, 3> line{i - 1 + window.first[0], j - 1 + window.first[1],
                                      k - 1 + window.first[2]};
        std::array<int, 3> cell{};
        for (int axis = 0; axis < 3; ++axis)
            cell[axis] = std::clamp(line[axis], own[axis][0], own[axis][1] - 1);
        const std::size_t index = model.Index(cell[0], cell[1], cell[2]);
        return index < cells.size() ? static_cast<float>(cells[index]) : 0.0f;
    };
    std::vector<float> values;
    for (int group = 0; group < 3; ++group)
    {
        // Rows and columns of the group's faces, as axes.
        const int row = (group + 2) % 3;
        const int column = (group + 1) % 3;
        for (int layer = 0; layer < 2; ++layer)
            for (int r = box[2 * row]; r <= box[2 * row + 1]; ++r)
                for (int c = box[2 * column]; c <= box[2 * column + 1]; ++c)
                {
                    std::array<int, 3> node{};
                    node[group] = box[2 * group + layer];
                    node[row] = r;
                    node[column] = c;
                    values.push_back(value(node[0], node[1], node[2]));
                }
    }
    return values;
}

} // namespace

TPlotFileModel BuildPlotFile(const TSolverCase& solverCase,
                             const std::vector<TBlockFields>& fields, const std::string& report)
{
    TPlotFileModel plot;
    plot.title = "Steady state";
    const char* names[] = {"T", "p", "V_x", "V_y", "V_z"};
    const char* texts[] = {"Temperature", "Pressure", "Velocity (x)", "Velocity (y)",
                           "Velocity (z)"};
    for (int v = 0; v < 5; ++v)
    {
        TPlotVariable variable;
        variable.name = names[v];
        variable.text = texts[v];
        // Only the temperature has values on the components' surfaces.
        variable.flags = v == 0 ? 7 : 3;
        plot.variables.push_back(variable);
    }
    TPlotVariable velocity;
    velocity.name = "V";
    velocity.text = "Velocity";
    velocity.flags = 3;
    velocity.kind = static_cast<std::int32_t>(EPlotVariableKind::kVector);
    velocity.components = {3, 4, 5};
    plot.variables.push_back(velocity);

    std::vector<TPlotWindow> windows;
    for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
    {
        const TBlockModel& model = solverCase.blocks[b];
        windows.push_back(WindowOf(solverCase, b));
        TPlotGrid grid;
        grid.id = static_cast<std::int32_t>(b + 1);
        const int parent = b < solverCase.parents.size() ? solverCase.parents[b] : -1;
        grid.parentId = parent >= 0 ? parent + 1 : 0;
        for (int axis = 0; axis < 3; ++axis)
            for (int l = 0; l < windows[b].count[axis]; ++l)
                grid.axes[axis].push_back(
                    static_cast<float>(model.lines[axis][l + windows[b].first[axis]]));
        plot.grids.push_back(std::move(grid));
    }

    // Device parameters reach the viewer only for components on a node of the model file's
    // tree: without a model file or a link, a component has none.
    const bool tree = !solverCase.modelFileBytes.empty();
    TPlotStep step;
    for (const TSolverComponent& component : solverCase.components)
    {
        TPlotComponentRecord record;
        record.fileType = component.fileType;
        record.shapeCode = component.shapeCode;
        record.name = component.name;
        const bool linked = tree && component.linkId != 65535;
        if (component.linkId != 65535)
            record.link = std::to_string(component.linkId);
        const int b =
            std::clamp(component.block, 0, static_cast<int>(solverCase.blocks.size()) - 1);
        record.gridId = b + 1;
        for (int axis = 0; axis < 3; ++axis)
        {
            const int last = windows[b].count[axis];
            const int shift = windows[b].first[axis];
            record.box[2 * axis] = std::clamp(component.cells.lo[axis] + 1 - shift, 1, last);
            record.box[2 * axis + 1] = std::clamp(component.cells.hi[axis] + 1 - shift, 1, last);
        }
        std::vector<TPlotDeviceRecord> params;
        if (linked)
        {
            const TListingComponent result = ComponentResult(solverCase, fields, component);
            params = {{kAverageTemperature, static_cast<float>(result.mean)},
                      {kMinTemperature, static_cast<float>(result.minimum)},
                      {kMaxTemperature, static_cast<float>(result.maximum)},
                      {kPower, static_cast<float>(result.power)}};
        }
        record.deviceParamCount = static_cast<std::int32_t>(params.size());
        std::vector<TPlotSurfaceRecord> surface;
        if (component.block >= 0 && component.block < static_cast<int>(fields.size()))
            surface.push_back({1, SurfaceTemperatures(solverCase.blocks[b], fields[b].temperature,
                                                      component.cells, windows[b], record.box)});
        record.surfaceVariableCount = static_cast<std::int32_t>(surface.size());
        plot.components.push_back(std::move(record));
        step.deviceParams.push_back(std::move(params));
        step.surfaceValues.push_back(std::move(surface));
    }
    plot.componentData = solverCase.modelFileBytes;
    plot.report = report;

    for (int v = 0; v < 5; ++v)
    {
        TPlotField field;
        field.variableIndex = v + 1;
        for (std::size_t b = 0; b < solverCase.blocks.size(); ++b)
        {
            const TBlockModel& model = solverCase.blocks[b];
            const std::vector<double> nodes =
                v == 0   ? NodeValues(model.lines, fields[b].temperature)
                : v == 1 ? NodeValues(model.lines, fields[b].pressure)
                         : NodeValues(model.lines, fields[b].velocity[v - 2], v - 2);
            field.blocks.push_back({static_cast<std::int32_t>(b + 1), Crop(nodes, model, windows[b])});
        }
        step.fields.push_back(std::move(field));
    }
    for (const TSolverMonitor& monitor : solverCase.monitors)
    {
        const std::array<double, 3> v = ProbeValues(solverCase, fields, monitor);
        step.monitorPoints.push_back(
            {monitor.name,
             {static_cast<float>(monitor.position[0]), static_cast<float>(monitor.position[1]),
              static_cast<float>(monitor.position[2])},
             {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}});
    }
    plot.steps.push_back(std::move(step));
    return plot;
}

} // namespace solver
