// The steppers of the run loop: one block with flow and heat (TFlowStepper), flow and heat on
// a tree of nested blocks (TNestedFlowStepper), and heat alone on such a tree
// (TNestedHeatStepper), each in the precision the solver computes in.
#pragma once

#include "external/solver/run/CRunStepper.h"

#include "external/solver/SolverModel.h"
#include "external/solver/TFlowSolver.h"
#include "external/solver/TNestedEnergy.h"
#include "external/solver/TNestedFlow.h"

#include <vector>

namespace solver
{

/// The balance's name for the heat the cells take up in a time step of a transient run.
inline constexpr const char* kStoredHeatName = "heat stored in the cells";
/// The balance's name for the heat radiation takes to the surroundings and to walls at a
/// fixed temperature.
inline constexpr const char* kRadiationName = "radiation to the surroundings";

template <typename Real> class TFlowStepper : public CRunStepper
{
public:
    TFlowStepper(const TBlockModel& model, bool solveFlow, bool solveHeat);

    TStepResult Step(double precision, int maxIterations) override;
    void SetSolveHeat(bool on) override { m_solver.solveHeat = on; }
    void Finish() override;
    void BeginTimeStep(double time, double step) override;
    bool Restore(const std::vector<TBlockFields>& fields) override;
    std::vector<TBlockFields> Fields() const override;
    TListingBalance Balance() const override;
    TListingTurbulence Turbulence() const override;
    TDeviceResults Devices() const override;

private:
    const TBlockModel& m_model;
    TFlowSolver<Real> m_solver;
    int m_iteration = 0;
    bool m_heatSolved = false;
};

template <typename Real> class TNestedHeatStepper : public CRunStepper
{
public:
    explicit TNestedHeatStepper(std::vector<TNestedBlock> blocks);

    TStepResult Step(double precision, int maxIterations) override;
    void SetSolveHeat(bool on) override { m_solveHeat = on; }
    void Finish() override {}
    void BeginTimeStep(double time, double step) override;
    bool Restore(const std::vector<TBlockFields>& fields) override;
    std::vector<TBlockFields> Fields() const override;
    TListingBalance Balance() const override;
    TDeviceResults Devices() const override;

private:
    std::vector<TNestedBlock> m_blocks;
    TNestedEnergy<Real> m_nested;
    bool m_solveHeat = true;
    bool m_heatSolved = false;
};

template <typename Real> class TNestedFlowStepper : public CRunStepper
{
public:
    TNestedFlowStepper(std::vector<TNestedBlock> blocks, bool solveFlow, bool solveHeat);

    TStepResult Step(double precision, int maxIterations) override;
    void SetSolveHeat(bool on) override;
    void Finish() override {}
    void BeginTimeStep(double time, double step) override;
    bool Restore(const std::vector<TBlockFields>& fields) override;
    std::vector<TBlockFields> Fields() const override;
    TListingBalance Balance() const override;
    TListingTurbulence Turbulence() const override;
    TDeviceResults Devices() const override;

private:
    std::vector<TNestedBlock> m_blocks;
    TNestedFlow<Real> m_nested;
    bool m_solveFlow = true;
    int m_iteration = 0;
    bool m_heatSolved = false;
};

/// The heat balance of one block's assembled energy equation: its sources, and its outflow
/// by kind of boundary (what no patch covers is named as the rest).
template <typename Real>
TListingBalance BlockBalance(const TBlockModel& model, const TEnergyEquation<Real>& energy,
                             const std::vector<Real>& t);

extern template class TFlowStepper<float>;
extern template class TFlowStepper<double>;
extern template class TNestedHeatStepper<float>;
extern template class TNestedHeatStepper<double>;
extern template class TNestedFlowStepper<float>;
extern template class TNestedFlowStepper<double>;

} // namespace solver
