// The task file as the modeller writes it: run control, the medium's properties and the
// physics switches, as keyed lines. The reader keeps every keyed line and table; the settings
// the solver acts on are taken from them, each checked for its kind of value.
#pragma once

#include "external/solver/input/CSolverTextReader.h"

#include "external/solver/SolverModel.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace solver
{

struct TTaskSettings
{
    bool onlyDyn = false;  ///< "Only_Dyn": no energy equation
    bool onlyHeat = false; ///< "Only_Heat": no flow
    /// "Radiation": 0 none, 1 fast (coarse patches), 2 advanced (the elements file's fine
    /// radiation surfaces).
    int radiation = 0;
    /// "Patch_Size_Ext" and "Patch_Size_Int": the largest patch sides (m) of the enclosure's
    /// surfaces and of the others; "Demp_Rad_T": the radiation's under-relaxation.
    double patchSizeExternal = 0.0;
    double patchSizeInternal = 0.0;
    double radiationRelaxation = 1.0;
    bool steady = true;
    int maxIterations = 500;
    double convergencePrecision = 1e-3;
    double innerPrecision = 1e-4;
    int medium = 1;     ///< 1 gas, 2 liquid, 3 water, 4 vacuum
    int turbulence = 0; ///< "TurbModel": 0 laminar, 1 to 6 the turbulence models
    double turbulentPrandtl = 0.9; ///< "Pr_t"
    /// "Turb_level": the entering fluid's eddy viscosity (m2/s), or with model 2 its
    /// turbulence intensity.
    double turbulenceLevel = 1.5e-4;
    double algebraicConstant = 0.18; ///< "Turb_AM_C"
    double pressureLevel = 0.0;
    double temperatureLevel = 20.0;
    std::array<double, 3> gravity{0.0, 0.0, 0.0};
    double heatCapacity = 1005.0;
    /// The gas's molecular mass (kg/kmol), collision diameter (angstrom) and characteristic
    /// energy over Boltzmann's constant (K), and whether its molecules have more than one atom.
    double molecularMass = 28.96;
    double collisionDiameter = 3.711;
    double characteristicEnergy = 78.6;
    bool polyatomic = true;
    /// The liquid's properties over the temperature.
    TSolverTable viscosity, conductivity, density;

    /// A transient run: its length (s) from where it starts, the time step (s) against the
    /// model time (linear between the points, constant beyond), the model times (s) whose
    /// fields the plot file keeps, ascending, how many steps apart the restart file is
    /// written and how many of the last ones are kept.
    double timeInterval = 1.0;
    TSolverTable timeStep{{0.0, 0.1}};
    std::vector<double> outputTimes;
    int saveFrequency = 10;
    int filesKeep = 3;
    /// Inner iterations per time step at most ("amg.in"'s "Max Iters" of the temperature).
    int innerIterations = 100;
};

/// The turbulence model the task's "TurbModel" asks for, as this solver solves it: 1 the
/// algebraic model; 2 (differential), 4 (eddy viscosity) and 6 Spalart-Allmaras with wall
/// functions; 3 (eddy viscosity without wall functions) and 5 Spalart-Allmaras without them.
TTurbulenceSettings TurbulenceSettings(const TTaskSettings& task);

/// The console line that says which turbulence model runs; empty in laminar flow.
std::string TurbulenceNote(const TTaskSettings& task);

class CTaskFileReader
{
public:
    /// Reads the task file's text; `name` names it in messages.
    static TTaskSettings Read(const std::string& name, std::string_view text);
    static TTaskSettings ReadFile(const std::string& path);

    /// The temperature block's "Max Iters" of the multigrid options file's text ("amg.in":
    /// blocks for the pressure, temperature and velocity, in this order); `fallback` when
    /// the text has none. A value that is not a positive whole number throws.
    static int ReadInnerIterations(const std::string& name, std::string_view text, int fallback);
};

} // namespace solver
