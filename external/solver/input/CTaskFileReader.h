// The task file as the modeller writes it: run control, the medium's properties and the
// physics switches, as keyed lines. The reader keeps every keyed line and table; the settings
// the solver acts on are taken from them, each checked for its kind of value.
#pragma once

#include "external/solver/input/CSolverTextReader.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace solver
{

struct TTaskSettings
{
    bool onlyDyn = false;  ///< "Only_Dyn": no energy equation
    bool onlyHeat = false; ///< "Only_Heat": no flow
    int radiation = 0;
    bool steady = true;
    int maxIterations = 500;
    double convergencePrecision = 1e-3;
    double innerPrecision = 1e-4;
    int medium = 1;     ///< 1 gas, 2 liquid, 3 water, 4 vacuum
    int turbulence = 0; ///< 0 laminar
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
};

class CTaskFileReader
{
public:
    /// Reads the task file's text; `name` names it in messages.
    static TTaskSettings Read(const std::string& name, std::string_view text);
    static TTaskSettings ReadFile(const std::string& path);
};

} // namespace solver
