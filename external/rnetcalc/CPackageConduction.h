// CPackageConduction: the conduction problem of a package's box list and its two junction
// resistances. A volume box (kind 0) fills the cells whose centres it holds (the last box listed
// wins; air elsewhere in the bounding box). A layer (kinds 1-3) is a thin conductance on the grid
// plane of its lower face along its normal, its thickness over its conductivity across; a layer
// on the package's outer face has nothing beyond it and takes its thickness outside that face as
// cells of its own. The grid has a line on every face; intervals wider than the package's extent
// over the cells-across count are split evenly. The boxes with a power share give off that many
// watts: a volume box over its volume, a layer on its plane.
//
// The junction temperature is the heat-weighted mean temperature of the heated cells. Without a
// top-heat share the resistances come from two steady solves, one face held at a time with the
// other faces adiabatic: R junction-board with the bottom face held, R junction-case with the top
// face held. With a top-heat share q (percent) both faces are held, the top at the temperature
// that makes q percent of the heat leave through it (a superposition of two solves), and
// R junction-case = (Tj - Ttop) / (q P), R junction-board = (Tj - Tbottom) / ((1 - q) P): the two
// resistors that give the junction its temperature under that split. Every solve runs on one
// thread so that each run gives the same digits.
#pragma once

#include "external/rnetcalc/TPackageBox.h"
#include "external/solver/SolverModel.h"

#include <string>
#include <vector>

namespace rnetcalc
{

struct TJunctionResistances
{
    double junctionBoard = 0.0; ///< K/W
    double junctionCase = 0.0;  ///< K/W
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
    /// No top-heat share: the faces are held one at a time.
    static constexpr int kNoTopHeat = -1;

    /// Builds the grid and the model of the boxes. False with `error` when there is nothing to
    /// solve: no box, a package without extent on an axis, no heated cell, or more distinct
    /// materials than a grid can index.
    [[nodiscard]] bool Build(const std::vector<TPackageBox>& boxes, std::string& error,
                             int cellsAcross = kCellsAcross);

    /// The block model with no face held (valid after Build).
    const solver::TBlockModel& GetModel() const { return m_model; }
    /// The model with one face held at the ambient temperature, the other faces adiabatic.
    solver::TBlockModel ModelWithHeldFace(solver::EFace face) const;
    /// The junction's rise above the held face per watt, for the model of ModelWithHeldFace.
    [[nodiscard]] bool SolveResistance(solver::EFace face, double& resistance,
                                       std::string& error) const;
    /// Both resistances: the faces held one at a time (kNoTopHeat), or both held with
    /// `topHeat` percent (1 to 99) of the heat leaving through the top.
    [[nodiscard]] bool Solve(TJunctionResistances& result, std::string& error,
                             int topHeat = kNoTopHeat) const;

    /// The boxes as they are gridded: a layer on the outer face of the package along its
    /// normal becomes a volume box of its thickness outside that face; the others stay.
    static std::vector<TPackageBox> PlaceOuterLayers(const std::vector<TPackageBox>& boxes);
    /// The grid lines of one axis of the (placed) boxes: every face (of a layer along its
    /// normal only its plane), split as `cellsAcross` asks.
    static std::vector<double> GridLines(const std::vector<TPackageBox>& boxes, int axis,
                                         int cellsAcross = kCellsAcross);

private:
    /// The steady temperatures of the model; false when the solve does not converge.
    bool SolveTemperatures(const solver::TBlockModel& model, std::vector<double>& t,
                           std::string& error) const;
    /// The heat-weighted mean temperature of the heated cells.
    double JunctionTemperature(const solver::TBlockModel& model,
                               const std::vector<double>& t) const;
    /// The heat (W) that leaves through a held face at `faceTemperature`.
    static double HeatThroughFace(const solver::TBlockModel& model, const std::vector<double>& t,
                                  solver::EFace face, double faceTemperature);
    bool SolveWithTopHeat(int topHeat, TJunctionResistances& result, std::string& error) const;

    solver::TBlockModel m_model;
    double m_power = 0.0;
};

} // namespace rnetcalc
