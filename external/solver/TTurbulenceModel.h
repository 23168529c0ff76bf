// The eddy viscosity of a turbulent flow on one block and what it makes of the momentum and
// energy equations: the effective viscosity and conductivity of every fluid cell, and the
// viscosity and conductivity that couple a cell next to a wall to the wall (by the law of the
// wall when wall functions are on). Two models: an algebraic one, the eddy viscosity from
// Spalding's law of the wall at the wall distance and the local velocity, and Spalart and
// Allmaras' transport equation of the eddy viscosity with its standard constants.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/TMultigridSolver.h"
#include "external/solver/TStencil.h"
#include "external/solver/TWallDistance.h"

#include <array>
#include <utility>
#include <vector>

namespace solver
{

/// Spalding's law of the wall: y+ for the velocity u+ (one formula through the viscous
/// sublayer, the buffer layer and the log layer).
double SpaldingYPlus(double uPlus);
/// The inverse: u+ for the local Reynolds number U y / nu = u+ y+.
double SpaldingUPlus(double reynolds);

template <typename Real> class TTurbulenceModel
{
public:
    TTurbulenceModel(const TBlockModel& model, const TBlockGeometry& geometry);

    bool Active() const { return m_settings.model != ETurbulenceModel::Laminar; }

    /// Takes the velocities now (per axis, on the faces, FaceIndex order) and the mass flows
    /// through the faces, and updates the eddy viscosity and what follows from it. `held`
    /// marks cells whose values another block gives (may be empty). Returns the linear
    /// solve of the transport equation (empty for the algebraic model).
    TSolveStats Update(const std::array<std::vector<double>, 3>& velocity, const TFaceFlows& flows,
                       const std::vector<double>& held);

    /// Per cell, the dynamic viscosity the momentum equations take (laminar and eddy; the
    /// material's in solid cells).
    const std::vector<double>& Viscosity() const { return m_viscosity; }
    /// Per cell, the viscosity of the coupling between a cell's velocity and a wall half a
    /// cell away: from the law of the wall with wall functions, else the laminar one.
    const std::vector<double>& WallViscosity() const { return m_wallViscosity; }
    /// Per cell, the conductivity the eddies add (W/m K; 0 in solid cells).
    const std::vector<double>& EddyConductivity() const { return m_eddyConductivity; }
    /// Per cell, the conductivity of the half cell between its centre and a wall.
    const std::vector<double>& WallConductivity() const { return m_wallConductivity; }
    /// Per cell, the kinematic eddy viscosity (m2/s).
    const std::vector<double>& EddyViscosity() const { return m_eddy; }
    /// The transported variable of Spalart-Allmaras (m2/s; empty for the algebraic model).
    const std::vector<double>& Transported() const { return m_nuTilde; }
    /// Starts the transported variable, and the eddy viscosity it makes, from earlier
    /// values (lengths must fit; false, changing nothing, when they do not).
    bool Restore(const std::vector<double>& transported);
    const TWallDistance& Walls() const { return m_walls; }
    /// The smallest and largest y+ of the cells next to walls, as last updated ({0, 0}
    /// when there are none).
    std::pair<double, double> FirstCellYPlus() const { return m_yPlus; }

private:
    /// The eddy viscosity of fluid entering through a patch, or a flow source, of level
    /// `level` (NaN: the block's), at velocity `speed`, through an opening of size `size`.
    double InflowEddyViscosity(double level, double speed, double size) const;
    /// The eddy viscosity of Spalart-Allmaras' variable in cell `c`: nu~ fv1.
    double EddyOf(std::size_t c) const;
    void CellVelocities(const std::array<std::vector<double>, 3>& velocity);
    /// The law of the wall at the cells next to walls: friction velocity, y+, and the wall
    /// viscosity and conductivity.
    void WallLaw();
    void Algebraic();
    /// The conductivity the eddies of kinematic viscosity `eddy` add in cell `c`, at the
    /// local Reynolds number `reynolds` of its velocity and wall distance.
    double EddyConductivity(std::size_t c, double eddy, double reynolds) const;
    TSolveStats SpalartAllmaras(const TFaceFlows& flows, const std::vector<double>& held);
    /// Effective viscosity and conductivity from the eddy viscosity, relaxed.
    void Effective();

    const TBlockModel& m_model;
    const TBlockGeometry& m_geometry;
    TTurbulenceSettings m_settings;
    TWallDistance m_walls;
    TFacePatches m_patches;
    TFacePlates m_plates;
    std::vector<char> m_fluid;
    std::vector<double> m_nu;               ///< laminar kinematic viscosity per cell
    std::array<std::vector<double>, 3> m_u; ///< cell-centre velocities
    std::vector<double> m_frictionVelocity; ///< per cell next to a wall
    std::vector<double> m_eddy, m_nuTilde;
    std::vector<double> m_viscosity, m_wallViscosity, m_eddyConductivity, m_wallConductivity;
    /// The eddy conductivity before relaxation.
    std::vector<double> m_eddyConductivityTarget;
    std::vector<double> m_patchSize; ///< square root of each patch's area
    /// Per cell, the fluid the flow sources put in (kg/s), and by the mass of each source
    /// the turbulence level it brings (NaN: the block's) and the size of its box (the cube
    /// root of its volume, the eddies' length scale). Empty without sources that put in.
    std::vector<double> m_sourceIn, m_sourceLevel, m_sourceSize;
    /// The fluid the mass sources take out per cell (kg/s; empty without sources).
    std::vector<double> m_sourceOut;
    TStencil<Real> m_system;
    TMultigridSolver<Real> m_solver;
    std::pair<double, double> m_yPlus{0.0, 0.0};
    bool m_first = true;
};

extern template class TTurbulenceModel<float>;
extern template class TTurbulenceModel<double>;

} // namespace solver
