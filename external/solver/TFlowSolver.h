// Steady incompressible laminar flow and heat on one block: SIMPLE on a staggered grid (the
// pressure at the cell centres, each velocity component on the cell faces normal to it), with
// fans and inlets as fixed flows, openings at ambient pressure, porous resistances, thin plates
// on inner faces (solid ones: no flow through, wall friction along; porous ones: a loss) and Boussinesq buoyancy, coupled each outer iteration to the energy equation. Momentum is
// discretised with the hybrid scheme, as the energy is.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/TEnergyEquation.h"
#include "external/solver/TFlowSources.h"
#include "external/solver/TMultigridSolver.h"
#include "external/solver/TStencil.h"
#include "external/solver/TTurbulenceModel.h"

#include <array>
#include <vector>

namespace solver
{

struct TResiduals
{
    double mass = 0.0;                         ///< mass imbalance, relative to the early ones
    std::array<double, 3> momentum{0, 0, 0};   ///< per component, relative to the early ones
    double temperature = 0.0;                  ///< largest change, relative to the span
};

template <typename Real> class TFlowSolver
{
public:
    explicit TFlowSolver(const TBlockModel& model);

    /// Under-relaxation of the velocities and of the pressure correction.
    double relaxVelocity = 0.7;
    double relaxPressure = 0.3;
    bool solveFlow = true;
    bool solveHeat = true;
    /// Pseudo-transient relaxation of a buoyant flow whose energy is solved with it: the
    /// momentum on each face is tied to its last iterate by the inertia of a false time
    /// step, at most this many times the time the buoyant velocity sqrt(g beta dT L) and the
    /// face's own velocity together take across the control volume's smallest width (dT the
    /// temperatures' span, L the block's largest extent), and at most a quarter of the time
    /// the buoyant velocity takes across the block. Without
    /// it, the temperatures, which follow each new flow at once, and a slow stratified flow,
    /// which the under-relaxation alone lets move far in one iteration, swing each other
    /// about a steady state they never reach. 0: none.
    double falseTimeCourant = 5.0;
    /// The false time step grows up to this many times the one above while the flow's
    /// residuals fall steadily, and shrinks back towards it when they rise (1: fixed).
    double falseTimeGrowthLimit = 100.0;

    /// The precision the outer iterations are to reach (0: none given). The momentum and
    /// pressure-correction equations whose residual is well below it are not solved: the
    /// digits a solve would add are not what the outer iterations lack.
    double precision = 0.0;

    /// One outer iteration: momentum, pressure correction, energy.
    TResiduals Iterate();
    /// Iterates until every residual is below `precision` or `maxIterations` were made; the
    /// energy is then solved once more to the linear solver's limit, so that its balance
    /// holds. Returns the number of iterations made.
    int Run(double precision, int maxIterations);
    /// Outer iterations made, counting those of the run a restart went on from.
    int Iterations() const { return m_iteration; }

    /// Starts a backward Euler step of `step` seconds of a transient run from the fields now
    /// (0: steady again): the momentum and the energy take up what the cells hold over it.
    void BeginTimeStep(double step);
    /// Sets the sources and fans that follow the model time to their values at `time` (s).
    void SetTime(double time);

    /// Holds values given from outside (NaN: solved for): the velocity on faces (per axis, in
    /// FaceIndex order), the pressure and the temperature in cells. A block nested in another
    /// takes its outer layer so, its parent the cells the nested block covers. An empty
    /// vector holds nothing.
    void SetFixed(std::array<std::vector<double>, 3> velocities, std::vector<double> pressures,
                  std::vector<double> temperatures);

    /// What a later run needs beyond the fields to go on as this one would: the iterations
    /// made, the residual scales, the patches' flows and the false time step's growth.
    std::vector<double> State() const;
    /// Starts from earlier fields (lengths as the fields here; pressure and velocities may be
    /// empty) and a State() of this model, which is passed over when it is not one, and the
    /// turbulence's transported variable (TTurbulenceModel::Transported; passed over when
    /// empty or of other cells: the turbulence then starts from the entering level). Held
    /// values stay as held. False, changing nothing, when the fields' lengths do not fit.
    bool Restore(const std::vector<double>& temperatures, const std::vector<double>& pressures,
                 const std::array<std::vector<double>, 3>& velocities,
                 const std::vector<double>& state, const std::vector<double>& turbulence = {});
    /// The heat nested blocks send into cells next to held ones (TEnergyEquation::SetInterface).
    void SetInterface(typename TEnergyEquation<Real>::TInterface interface)
    {
        m_energy.SetInterface(std::move(interface));
    }
    /// What the inlets of a linked source in other blocks draw (TLinkedFlows::Drawn).
    void SetRemoteReturn(std::size_t linked, double mass, double carried)
    {
        m_energy.SetRemoteReturn(linked, mass, carried);
    }

    /// Whether Restore would take these fields.
    bool Fits(const std::vector<double>& temperatures, const std::vector<double>& pressures,
              const std::array<std::vector<double>, 3>& velocities) const;

    /// The flow (m3/s into the block) each patch drives now: a fixed flow's value, or a fan
    /// curve's operating point as far as the iterations have found it.
    double PatchFlow(int patch) const { return m_patchFlow[patch]; }

    const std::vector<Real>& Temperature() const { return m_t; }
    const std::vector<Real>& Pressure() const { return m_p; }
    /// The velocity component along `axis` on the faces normal to it (FaceIndex order).
    const std::vector<Real>& Velocity(int axis) const { return m_u[axis]; }
    const TFaceFlows& Flows() const { return m_flows; }
    const TEnergyEquation<Real>& Energy() const { return m_energy; }
    /// The turbulence of the flow (inactive in a laminar one).
    const TTurbulenceModel<Real>& Turbulence() const { return m_turbulence; }
    /// The linear solves of the last outer iteration, by equation: energy, pressure
    /// correction, and the momentum along x, y and z (all empty where not solved).
    const std::array<TSolveStats, 5>& LinearSolves() const { return m_solves; }

private:
    /// Whether (i, j, k) is a fluid cell of the block. Inline: the assemblies ask for the
    /// cells round every face.
    bool Fluid(int i, int j, int k) const
    {
        const std::array<int, 3>& n = m_geometry.n;
        if (i < 0 || j < 0 || k < 0 || i >= n[0] || j >= n[1] || k >= n[2])
            return false;
        return m_fluid[m_model.Index(i, j, k)] != 0;
    }
    /// Whether a solid plate lies on the face normal to `axis` at `face`.
    bool SolidPlate(int axis, const std::array<int, 3>& face) const;
    void AssembleMomentum(int axis, const std::array<std::vector<double>, 3>& u);
    /// The velocity of face `row` of axis `a` on the block's edge, between the cells `lo`
    /// and `hi` (one of them outside): a fan's, an opening's (whose velocity per pressure
    /// difference it sets) or a wall's.
    double EdgeFaceVelocity(int a, std::size_t row, const std::array<int, 3>& lo,
                            const std::array<int, 3>& hi,
                            const std::array<std::vector<double>, 3>& u);
    /// What the block face of axis `bAxis` beside the control volume whose high cell is `hi`
    /// adds to its coefficients: a wall's shear (`muArea` the viscosity times the face's
    /// area), an opening's outflow, a symmetry plane nothing.
    void BoundaryShear(int bAxis, int side, const std::array<int, 3>& hi, double muArea, double fIn,
                       double& sumNb, double& netOut) const;
    double CorrectPressure();
    void UpdateFlows();
    /// Moves each fan with a curve towards the flow at which its rise meets the pressure it
    /// works against; returns the largest change relative to the curve's flow range.
    double UpdateFans();
    /// Moves each fan whose flow follows a temperature table towards the table's flow at the
    /// mean temperature beside it; returns the largest change relative to the table's range.
    double UpdateTemperatureFans();
    /// The buoyant velocity of the temperatures now, which sets the false time step; 0 when
    /// nothing drives buoyancy or the false time step is off.
    double FalseTimeVelocity() const;

    const TBlockModel& m_model;
    TBlockGeometry m_geometry;
    TFacePatches m_patches;
    TFacePlates m_plates;
    std::vector<double> m_patchArea;
    std::vector<double> m_patchFlow;
    std::vector<char> m_fluid;
    std::vector<Real> m_t, m_p, m_pc;
    /// The pressure as its corrections add up, in double: in single precision a correction
    /// smaller than the last place of the pressure would be lost, and the flow's imbalance
    /// that called for it would come back every iteration. m_p holds it rounded.
    std::vector<double> m_pressureSum;
    /// The velocities likewise, and the momentum equations' right-hand sides in double: the
    /// momentum solves find the velocities' change from them. m_u holds them rounded.
    std::array<std::vector<double>, 3> m_velocitySum, m_momentumSource;
    /// The temperatures too: the energy solves find their change. m_t holds them rounded.
    std::vector<double> m_temperatureSum;
    std::array<std::vector<Real>, 3> m_u;
    std::array<std::vector<double>, 3> m_d; ///< velocity change per pressure difference
    std::array<TStencil<Real>, 3> m_momentum;
    std::array<TMultigridSolver<Real>, 3> m_momentumSolver;
    TStencil<Real> m_pressure;
    TMultigridSolver<Real> m_pressureSolver;
    TEnergyEquation<Real> m_energy;
    TTurbulenceModel<Real> m_turbulence;
    TFaceFlows m_flows;
    std::array<std::vector<double>, 3> m_fixedU;
    /// Per axis and face, the velocity a fan inside the block drives there (NaN: none).
    std::array<std::vector<double>, 3> m_fanU;
    /// Per fan inside the block: its fluid faces (FaceIndex order along its axis), their area
    /// and the flow it drives now.
    std::vector<std::vector<std::size_t>> m_innerFanFaces;
    std::vector<double> m_innerFanArea;
    std::vector<double> m_innerFanFlow;
    /// Per inner fan with a curve: the share of relaxVelocity by which its flow moves towards
    /// the curve's each iteration, and its last move. The rise across a fan that stands
    /// inside the block answers a change of its flow at once with more than the change of
    /// what the rest of the flow asks (the air around it has yet to follow): moved by the
    /// full share, the flow swings between two values about the operating point. The share
    /// halves each time the move turns back.
    std::vector<double> m_innerFanShare, m_innerFanStep;
    /// Sets the velocities of inner fan `fan`'s faces from its flow.
    void DriveInnerFan(std::size_t fan);
    /// Per inner fan that fills a box: the faces along its axis inside the box with the
    /// volume of their control volumes there, the box's length and the pressure gradient
    /// (Pa/m along the axis) that spreads its rise; per axis and face the force it gives.
    std::vector<std::vector<std::pair<std::size_t, double>>> m_spreadFaces;
    std::vector<double> m_spreadLength, m_spreadGradient;
    std::array<std::vector<double>, 3> m_spreadForce;
    void SetUpSpreadFans();
    void SpreadFans();
    std::vector<double> m_fixedP;
    /// The fluid the mass sources put into (or take out of) each cell.
    TCellMassSources m_mass;
    int m_iteration = 0;
    /// The time step (s) of a transient run, and the velocities it started from.
    double m_timeStep = 0.0;
    std::array<std::vector<double>, 3> m_stepVelocity;
    std::vector<double> m_capacity; ///< per cell, J/K; filled by the first time step
    double m_falseVelocity = 0.0; ///< FalseTimeVelocity() of the running iteration
    /// How many times the false time step of FalseTimeVelocity() the steady iterations take
    /// now (at least 1), and the largest of the flow's residuals at the last iterations,
    /// newest last, by which it is grown or cut back.
    double m_falseTimeGrowth = 1.0;
    std::vector<double> m_flowResiduals;
    /// Grows or cuts back the false time step by how the flow's residuals went.
    void AdaptFalseTime(const TResiduals& residuals);
    double m_extent = 0.0;        ///< the block's largest extent
    double m_massScale = 0.0;
    std::array<double, 3> m_momentumScale{0, 0, 0};
    std::array<TSolveStats, 5> m_solves{};
    /// Whether an equation whose (relative) residual is `residual` is settled: its linear
    /// solve can be left out.
    bool Settled(double residual) const;
};

extern template class TFlowSolver<float>;
extern template class TFlowSolver<double>;

} // namespace solver
