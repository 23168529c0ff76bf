// Small pieces of the hand-built solver models the tests share: grid lines, air, a patch
// over the whole of a block face, and the files of a run in one folder.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/input/SolverRunList.h"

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

} // namespace solver::test
