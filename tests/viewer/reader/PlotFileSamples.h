// Plot files for the reader's tests, its fuzz corpus and its benchmark, as the shared writer's
// contents: a small file, and a richer one with a nested grid, a vector, special solids, a
// surface mesh, surface values, model parameters, monitor points and several steps.
#pragma once

#include "external/plotfile/TPlotFileModel.h"

#include <string>
#include <vector>

namespace plotfile_test
{

/// Node values of a grid with `lines` lines per axis, x fastest: base + i + 10 j + 100 k.
inline std::vector<float> NodeValues(int nx, int ny, int nz, float base)
{
    std::vector<float> values;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                values.push_back(base + static_cast<float>(i + 10 * j + 100 * k));
    return values;
}

/// A component record of a file type in grid `gridId`, box of one cell, no counts.
inline TPlotComponentRecord Component(std::int32_t fileType, std::int32_t gridId,
                                      const char* name = "a")
{
    TPlotComponentRecord record;
    record.fileType = fileType;
    record.gridId = gridId;
    record.name = name;
    return record;
}

/// A model parameter of a kind (0 real, 1 integer, 2 vector, 3 text).
inline TPlotModelParam Param(const char* name, const char* quantity, std::int32_t kind)
{
    TPlotModelParam param;
    param.name = name;
    param.quantity = quantity;
    param.kind = kind;
    return param;
}

/// One scalar "T" with surface values, one grid of 3 x 3 x 4 lines (id 1), no components, one
/// step at time 0.5 with T's field.
inline TPlotFileModel SmallModel()
{
    TPlotFileModel model;
    model.variables.push_back({"T", "Temperature [K]", 7, 0, 3, {0, 0, 0}});
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {std::vector<float>{0.0f, 0.5f, 1.0f}, std::vector<float>{0.0f, 1.0f, 2.0f},
                 std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}};
    model.grids.push_back(grid);
    TPlotStep step;
    step.time = 0.5f;
    step.fields.push_back({1, {{1, NodeValues(3, 3, 4, 300.0f)}}});
    model.steps.push_back(step);
    return model;
}

/// The richer file: scalars T (surface values), p, V_x, V_y, V_z and the vector V; a root grid
/// (id 1, 3 x 3 x 4 lines) with a child (id 2, 3 x 3 x 2 lines over the root's first cells);
/// a solid block with T's surface values, a tetrahedron, a surface part of two triangles and
/// an edge, a plate in the child grid; `steps` steps with two model parameters, every field,
/// the surface values and two monitor points; a report.
inline TPlotFileModel RichModel(int steps)
{
    TPlotFileModel model;
    model.title = "rich";
    model.reserved = std::string(6, 'r');
    model.variables = {{"T", "", 7, 0, 3, {0, 0, 0}},   {"p", "", 3, 0, 3, {0, 0, 0}},
                       {"V_x", "", 1, 0, 3, {0, 0, 0}}, {"V_y", "", 1, 0, 3, {0, 0, 0}},
                       {"V_z", "", 1, 0, 3, {0, 0, 0}}, {"V", "", 1, 1, 3, {3, 4, 5}}};
    TPlotGrid root;
    root.id = 1;
    root.axes = {std::vector<float>{0.0f, 0.5f, 1.0f}, std::vector<float>{0.0f, 1.0f, 2.0f},
                 std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}};
    TPlotGrid child;
    child.id = 2;
    child.parentId = 1;
    child.axes = {std::vector<float>{0.0f, 0.25f, 0.5f}, std::vector<float>{0.0f, 0.5f, 1.0f},
                  std::vector<float>{0.0f, 1.0f}};
    model.grids = {root, child};
    TPlotComponentRecord block = Component(0, 1, "block");
    block.box = {1, 2, 1, 3, 1, 4};
    block.surfaceVariableCount = 1;
    TPlotComponentRecord tetra = Component(11, 1, "tetra");
    tetra.shapeCode = 1;
    tetra.link = "7";
    tetra.surfaceVariableCount = 1;
    TPlotComponentRecord surface = Component(20, 1, "surface");
    surface.box = {1, 3, 1, 3, 1, 4};
    surface.surfaceVariableCount = 1;
    surface.triangles = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0};
    surface.edges = {0, 0, 0, 1, 1, 0};
    TPlotComponentRecord plate = Component(2, 2, "plate");
    plate.box = {1, 3, 2, 2, 1, 2};
    model.components = {block, tetra, surface, plate};
    model.componentData = "node data";
    model.report = "<html>report</html>";
    for (int s = 0; s < steps; ++s)
    {
        const float base = 100.0f * static_cast<float>(s);
        TPlotStep step;
        step.time = 1.0f + static_cast<float>(s);
        TPlotModelParam power = Param("power", "Power", 0);
        power.real = 10.0f + base;
        TPlotModelParam iterations = Param("iterations", "", 1);
        iterations.integer = 50 + s;
        step.params = {power, iterations};
        for (int v = 1; v <= 5; ++v)
            step.fields.push_back(
                {v,
                 {{2, NodeValues(3, 3, 2, base + 1000.0f * static_cast<float>(v) + 0.5f)},
                  {1, NodeValues(3, 3, 4, base + 1000.0f * static_cast<float>(v))}}});
        step.surfaceValues = {{{1, NodeValues(1, 1, 52, base + 10.0f)}},
                              {{1, NodeValues(1, 1, 12, base + 20.0f)}},
                              {{1, NodeValues(1, 1, 6, base + 30.0f)}},
                              {}};
        step.monitorPoints = {{"probe 1", {0.1f, 0.2f, 0.3f}, {base, base + 1, base + 2}},
                              {"probe 2", {0.4f, 0.5f, 0.6f}, {base + 3, base + 4, base + 5}}};
        model.steps.push_back(step);
    }
    return model;
}

/// The richer file as a solver of an older version wrote it: before version 7 with one grid
/// (the plate in the child grid left out, each field with its root block only).
inline TPlotFileModel RichModelOfVersion(int version, int steps)
{
    TPlotFileModel model = RichModel(steps);
    model.version = version;
    if (version >= 7)
        return model;
    model.grids.pop_back();
    model.components.pop_back();
    for (TPlotStep& step : model.steps)
        for (TPlotField& field : step.fields)
            field.blocks = {field.blocks[1]};
    return model;
}

} // namespace plotfile_test
