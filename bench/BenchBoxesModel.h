// The plot file of the 3-D view's benchmarks: n box components in a grid of unit cells.
#pragma once

#include "external/plotfile/CPlotFileWriter.h"

#include <algorithm>
#include <vector>

namespace bench
{
/// A domain of 100 x 100 x (2 n / 10^4) unit cells with a block in every other cell; with
/// `surfaceValues`, each block carries T on its surface (values that differ from block to
/// block and from face to face).
inline TPlotFileModel BoxesModel(int count, bool surfaceValues = false)
{
    const int layers = std::max(1, 2 * count / 10000);
    TPlotFileModel model;
    model.variables.push_back({"T", "Temperature", 7, 0, 3, {0, 0, 0}});
    TPlotGrid grid;
    grid.id = 1;
    for (int a = 0; a < 3; ++a)
    {
        const int cells = a < 2 ? 100 : layers;
        for (int i = 0; i <= cells; ++i)
            grid.axes[static_cast<std::size_t>(a)].push_back(static_cast<float>(i));
    }
    model.grids.push_back(grid);
    TPlotStep step;
    step.fields.push_back({1, {{1, std::vector<float>(101 * 101 * (layers + 1), 300.0f)}}});
    int made = 0;
    for (int k = 0; k < layers && made < count; ++k)
        for (int j = 0; j < 100 && made < count; ++j)
            for (int i = (j + k) % 2; i < 100 && made < count; i += 2, ++made)
            {
                TPlotComponentRecord record;
                record.fileType = 0; // a solid block
                record.gridId = 1;
                record.name = "b";
                record.box = {i + 1, i + 2, j + 1, j + 2, k + 1, k + 2};
                std::vector<TPlotSurfaceRecord> surface;
                if (surfaceValues)
                {
                    // A box of one cell has 24 surface nodes, four to a face.
                    std::vector<float> values(24);
                    for (int v = 0; v < 24; ++v)
                        values[static_cast<std::size_t>(v)] =
                            300.0f + static_cast<float>((made + 7 * (v / 4)) % 100);
                    surface.push_back({1, values});
                    record.surfaceVariableCount = 1;
                }
                model.components.push_back(record);
                step.surfaceValues.push_back(surface);
                step.deviceParams.emplace_back();
            }
    model.steps.push_back(step);
    return model;
}
} // namespace bench
