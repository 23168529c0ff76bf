// ChannelModel: a plot file of the shared writer holding a straight channel: a box of uniform
// grid lines anywhere in space with air running along X at 1 m/s (with an optional slow
// swirl about X), the temperature rising along X, and optionally an opening on each end face.
// The streamline tests and benchmarks seed over it.
#pragma once

#include "external/plotfile/TPlotFileModel.h"

#include <array>
#include <vector>

namespace plotfile_test
{

struct TChannel
{
    /// Grid lines along X, Y and Z.
    std::array<int, 3> lines{11, 6, 6};
    std::array<double, 3> origin{0.0, 0.0, 0.0};
    std::array<double, 3> size{1.0, 1.0, 1.0};
    /// An enclosure opening over each end face (X low and X high).
    bool openings = false;
    /// Angular velocity of a swirl about the channel's axis (rad/s).
    double swirl = 0.0;
};

/// Variables T ("Temperature"), V_x, V_y, V_z and the vector V; one grid; one step.
inline TPlotFileModel ChannelModel(const TChannel& channel)
{
    TPlotFileModel model;
    model.title = "channel";
    model.variables = {{"T", "", 7, 0, 3, {0, 0, 0}},
                       {"V_x", "", 1, 0, 3, {0, 0, 0}},
                       {"V_y", "", 1, 0, 3, {0, 0, 0}},
                       {"V_z", "", 1, 0, 3, {0, 0, 0}},
                       {"V", "", 1, 1, 3, {2, 3, 4}}};
    TPlotGrid grid;
    grid.id = 1;
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < channel.lines[a]; ++i)
            grid.axes[a].push_back(static_cast<float>(
                channel.origin[a] + channel.size[a] * i / (channel.lines[a] - 1)));
    model.grids.push_back(grid);
    const int nx = channel.lines[0];
    const int ny = channel.lines[1];
    const int nz = channel.lines[2];
    if (channel.openings)
    {
        TPlotComponentRecord inlet;
        inlet.fileType = 8; // an enclosure opening
        inlet.gridId = 1;
        inlet.name = "inlet";
        inlet.box = {1, 1, 1, ny, 1, nz};
        TPlotComponentRecord outlet = inlet;
        outlet.name = "outlet";
        outlet.box = {nx, nx, 1, ny, 1, nz};
        model.components = {inlet, outlet};
    }
    const std::size_t count = static_cast<std::size_t>(nx) * ny * nz;
    std::vector<float> t(count);
    std::vector<float> vx(count, 1.0f);
    std::vector<float> vy(count, 0.0f);
    std::vector<float> vz(count, 0.0f);
    const double cy = channel.origin[1] + channel.size[1] / 2;
    const double cz = channel.origin[2] + channel.size[2] / 2;
    std::size_t n = 0;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i, ++n)
            {
                const double x = grid.axes[0][static_cast<std::size_t>(i)];
                const double y = grid.axes[1][static_cast<std::size_t>(j)];
                const double z = grid.axes[2][static_cast<std::size_t>(k)];
                t[n] = static_cast<float>(300.0 + 10.0 * (x - channel.origin[0]));
                vy[n] = static_cast<float>(-channel.swirl * (z - cz));
                vz[n] = static_cast<float>(channel.swirl * (y - cy));
            }
    TPlotStep step;
    step.time = 0.0f;
    step.fields = {{1, {{1, t}}}, {2, {{1, vx}}}, {3, {{1, vy}}}, {4, {{1, vz}}}};
    model.steps.push_back(step);
    return model;
}

} // namespace plotfile_test
