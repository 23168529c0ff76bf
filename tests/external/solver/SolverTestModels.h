// Small pieces of the hand-built solver models the tests share: grid lines, air, a patch
// over the whole of a block face, the files of a run in one folder, and a heated block in a
// box.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/input/SolverRunList.h"
#include "external/solver/input/TSolverCase.h"

#include <filesystem>
#include <vector>

namespace solver::test
{

/// `cells` equal cells over [0, length].
inline std::vector<double> Uniform(int cells, double length)
{
    std::vector<double> lines;
    for (int i = 0; i <= cells; ++i)
        lines.push_back(length * i / cells);
    return lines;
}

/// The lines from index `first` to `last` (both kept): a nested block's on its parent's lines.
inline std::vector<double> Part(const std::vector<double>& lines, int first, int last)
{
    return {lines.begin() + first, lines.begin() + last + 1};
}

/// Air near room temperature.
inline TMaterial Air()
{
    TMaterial air = TMaterial::Isotropic(0.026);
    air.fluid = true;
    air.density = 1.2;
    air.heatCapacity = 1005.0;
    air.viscosity = 1.8e-5;
    return air;
}

/// A patch over the whole of one face of `model`.
inline TPatch Wall(const TBlockModel& model, EFace face, EPatchKind kind, double value,
                   double ambient = 0.0)
{
    return {face, model.All(), kind, value, ambient};
}

/// A cooler of 10 couples (200 uV/K, 1e-5 ohm m, 1.5 W/m K, geometry factor 1 mm) at
/// `current` A filling `cells`, its cold face on the high side of `axis` when `coldHigh`.
inline TThermoelectric TenCoupleCooler(const TCellBox& cells, int axis, bool coldHigh,
                                       double current)
{
    TThermoelectric cooler;
    cooler.axis = axis;
    cooler.coldHigh = coldHigh;
    cooler.cells = cells;
    cooler.seebeck = 2 * 10 * 2e-4;
    cooler.resistance = 2 * 10 * 1e-5 / 1e-3;
    cooler.conductance = 2 * 10 * 1.5 * 1e-3;
    cooler.current = current;
    return cooler;
}

/// The run list of a run whose files all lie in `folder`, named as a run folder names them.
inline TRunList RunFilesIn(const std::filesystem::path& folder)
{
    const char* names[] = {"grid.dat",      "task.dat",   "elements.dat", "restart.fld",
                           "task.fld",      "task.lst",   "task.plt",     "stop.dat",
                           "residuals.dat", "status.dat", "zuv.dat",      "sbdstub.dat",
                           "sbdblock.dat",  "rep.dat",    "objfunc.dat",  "picture.dat"};
    TRunList paths;
    for (int i = 0; i < kRunFileCount; ++i)
        paths[i] = (folder / names[i]).string();
    return paths;
}

/// A metre cube of air (ten times as viscous, so that the plume settles) with gravity along
/// -y, heat-transfer walls, and a solid block (cells 4 to 8 on every axis: 0.4 m to 0.6 m)
/// in its middle dissipating 1 W.
inline TSolverCase HeatedBlockInABox()
{
    const double ambient = 20.0;
    TMaterial gas = Air();
    gas.viscosity = 1.8e-4;
    gas.conductivity = {TPropertyTable::Constant(0.25), TPropertyTable::Constant(0.25),
                        TPropertyTable::Constant(0.25)};
    gas.expansion = 1.0 / (ambient + 273.15);
    // The lines close in on the block from 0.4 to 0.6 on every axis.
    const std::vector<double> lines{0.0,  0.15, 0.27, 0.35, 0.4,  0.45, 0.5,
                                    0.55, 0.6,  0.65, 0.73, 0.85, 1.0};
    TBlockModel model;
    model.lines = {lines, lines, lines};
    model.materials = {gas, TMaterial::Isotropic(167.0)};
    model.Fill({{4, 4, 4}, {8, 8, 8}}, 1);
    model.gravity = {0.0, -9.81, 0.0};
    model.referenceTemperature = model.ambient = ambient;
    for (int face = 0; face < 6; ++face)
        model.patches.push_back(
            Wall(model, static_cast<EFace>(face), EPatchKind::HeatTransfer, 4.0, ambient));
    model.volumeSources = {{{{4, 4, 4}, {8, 8, 8}}, 1.0}};
    TSolverCase c;
    c.blocks = {model};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.steady = true;
    c.task.maxIterations = 500;
    c.task.convergencePrecision = 1e-3;
    c.task.temperatureLevel = ambient;
    c.task.gravity = model.gravity;
    c.components = {{"block", 0, {{4, 4, 4}, {8, 8, 8}}, 65535, 0, 1.0, 0, {}}};
    return c;
}

} // namespace solver::test
