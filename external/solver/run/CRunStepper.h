// What the run loop drives: the solution of all blocks of a case, one outer iteration at a
// time. One block is solved by the flow solver, a tree of nested blocks by the nested heat
// solver; a solver for flow across nested blocks plugs in as one more kind of stepper.
#pragma once

#include "external/solver/exchange/CListingFile.h"
#include "external/solver/exchange/CRestartFile.h"

#include "external/solver/TMultigridSolver.h"

#include <array>
#include <vector>

namespace solver
{

struct TStepResult
{
    /// Normalised residuals: temperature, pressure (mass), x, y and z velocity (momentum).
    std::array<double, 5> residuals{0, 0, 0, 0, 0};
    /// Outer iterations the step made (a nested heat step makes all its passes at once).
    int iterations = 1;
    /// Whether the solution meets the precision.
    bool converged = false;
    /// The linear solves of the step by equation, in the residuals' order: of several blocks
    /// the most iterations, the worst residual reached and whether any stopped at its limit.
    std::array<TSolveStats, 5> solves{};
};

/// Puts `solves` (energy, pressure, momentum x, y, z) into the worst of `into`.
void AddSolves(std::array<TSolveStats, 5>& into, const std::array<TSolveStats, 5>& solves);

/// What radiation and the devices of each block did, by their places in the case: every
/// radiation surface's net heat given off (with the component's link id or a cell of it),
/// every cooler's face temperatures and heats, every phase-change box's melted share, every
/// linked flow source's temperatures and heat and the air through every porous plate.
struct TDeviceResults
{
    bool radiation = false;
    struct TSurface
    {
        int block = 0;
        int linkId = 65535;
        std::size_t cell = 0;
        bool blockFace = false;
        double watts = 0.0;
    };
    std::vector<TSurface> surfaces;
    struct TCooler
    {
        int block = 0;
        std::size_t index = 0;
        double cold = 0.0, hot = 0.0, coldHeat = 0.0, hotHeat = 0.0;
        double current = 0.0;
    };
    std::vector<TCooler> coolers;
    struct TMelt
    {
        int block = 0;
        std::size_t index = 0;
        double share = 0.0;
    };
    std::vector<TMelt> melted;
    /// Every linked flow source's return and supply temperature and the heat it adds (W).
    struct TLinked
    {
        int block = 0;
        std::size_t index = 0;
        double returned = 0.0, supplied = 0.0, added = 0.0;
    };
    std::vector<TLinked> linked;
    /// The air through every porous plate and every gauge (kg/s, along its axis).
    struct TPlateFlow
    {
        int block = 0;
        std::size_t index = 0;
        double mass = 0.0;
    };
    std::vector<TPlateFlow> plateFlows, gaugeFlows;
};

class CRunStepper
{
public:
    virtual ~CRunStepper() = default;

    /// One outer iteration (or, for a stepper that cannot stop in between, all of them up to
    /// `maxIterations`).
    virtual TStepResult Step(double precision, int maxIterations) = 0;
    /// Solves or skips the temperature equation from the next step on.
    virtual void SetSolveHeat(bool on) = 0;
    /// The last solve of the energy to the linear solver's limit, so that its balance holds.
    virtual void Finish() = 0;
    /// Starts from earlier fields; false when this stepper cannot.
    virtual bool Restore(const std::vector<TBlockFields>& fields) = 0;
    /// Starts a time step of a transient run: `step` seconds from the fields now to the
    /// model time `time`, at which the sources and fans that follow the time take their
    /// values. The steps that follow iterate within it.
    virtual void BeginTimeStep(double time, double step) = 0;

    /// The fields of every block, in double whatever the solver computes in.
    virtual std::vector<TBlockFields> Fields() const = 0;
    /// The energy balance of the whole case as last solved.
    virtual TListingBalance Balance() const = 0;
    /// The y+ range of the cells next to walls in a turbulent flow (the model's name is the
    /// run's to give).
    virtual TListingTurbulence Turbulence() const { return {}; }
    /// Radiation and the devices as last solved.
    virtual TDeviceResults Devices() const { return {}; }
};

} // namespace solver
