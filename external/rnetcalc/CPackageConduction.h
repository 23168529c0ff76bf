// CPackageConduction: the conduction problem of a package's box list and its two junction
// resistances. The grid has a line on every box face (intervals wider than a share of the
// package's extent are split evenly); each cell takes the conductivity of the last box that holds
// its centre, air elsewhere in the bounding box; the boxes with a power share give off that many
// watts over their volume. The steady temperatures are solved by the solver's energy equation
// twice: with the top face held (junction to case) and with the bottom face held (junction to
// board), the other faces adiabatic, on one thread so that every run gives the same digits.
// The junction temperature is the heat-weighted mean temperature of the heated cells.
#pragma once

#include "external/rnetcalc/TPackageBox.h"
#include "external/solver/SolverModel.h"
#include "external/solver/TMultigridSolver.h"

#include <string>
#include <vector>

namespace rnetcalc
{

struct TJunctionResistances
{
    double junctionBoard = 0.0; ///< K/W, bottom face held
    double junctionCase = 0.0;  ///< K/W, top face held
};

class CPackageConduction
{
public:
    /// Conductivity of the space between the boxes, W/m K.
    static constexpr double kAirConductivity = 0.026;
    /// An interval of grid lines is split until no cell is wider than the package's extent
    /// along that axis over this many.
    static constexpr int kCellsAcross = 32;
    /// Relative residual at which a solve stops.
    static constexpr double kTolerance = 1e-10;

    /// Builds the grid and the model of the boxes. False with `error` when there is nothing to
    /// solve: no box, a package without extent on an axis, no heated volume, or more distinct
    /// materials than a grid can index.
    [[nodiscard]] bool Build(const std::vector<TPackageBox>& boxes, std::string& error);

    /// The block model with no face held (valid after Build).
    const solver::TBlockModel& GetModel() const { return m_model; }
    /// The model with one face held at the ambient temperature, the other faces adiabatic.
    solver::TBlockModel ModelWithHeldFace(solver::EFace face) const;
    /// The junction's rise above the held face per watt, for the model of ModelWithHeldFace.
    [[nodiscard]] bool SolveResistance(solver::EFace face, double& resistance,
                                       std::string& error) const;
    /// Both resistances.
    [[nodiscard]] bool Solve(TJunctionResistances& result, std::string& error) const;

    /// The grid lines of one axis of the boxes: every face, split as kCellsAcross asks.
    static std::vector<double> GridLines(const std::vector<TPackageBox>& boxes, int axis);

private:
    solver::TBlockModel m_model;
    double m_power = 0.0;
};

} // namespace rnetcalc
