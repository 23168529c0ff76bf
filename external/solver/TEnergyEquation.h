// The steady energy equation on one block: conduction with anisotropic, temperature-dependent
// conductivities, volume and surface sources, wall patches, openings and fans, and advection
// by given face mass flows (hybrid scheme: central differences while a face's cell Peclet
// number is below 2, upwind above). The unknowns are the temperatures above the model's
// ambient: the heat the flow carries is counted from there, so that while the flow's
// iterations leave a cell's mass unbalanced, the imbalance stands for that mass at the cell's
// excess temperature and not at its absolute one (which, in a run in kelvin, would be hundreds
// of times the sources' power), and single precision keeps its digits for the differences.
// The discrete fluxes are conservative, so the heat that leaves through the block's faces
// equals the sources whatever the flow's mass balance.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/TCompactModels.h"
#include "external/solver/TFlowSources.h"
#include "external/solver/TRadiationExchange.h"
#include "external/solver/TMultigridSolver.h"
#include "external/solver/TStencil.h"

#include <memory>
#include <utility>
#include <vector>

namespace solver
{

struct TEnergyBalance
{
    double sources = 0.0; ///< W put in by the volume, surface and flux sources
    double outflow = 0.0; ///< W leaving through the block's faces (conduction and advection)
    double stored = 0.0;  ///< W going into the heat the cells hold (a time step's)
    /// W the cells give off by radiation: what the surroundings and the walls at a fixed
    /// temperature take up (exchange between the block's own surfaces nets out).
    double radiation = 0.0;
};

/// What a backward Euler time step adds to the energy equation: per cell its heat capacity
/// (J/K) and its temperature at the start of the step. A step of 0: steady.
struct TTimeStepTerm
{
    double step = 0.0; ///< s
    std::vector<double> capacity;
    std::vector<double> previous;

    bool Active() const { return step > 0.0 && !capacity.empty(); }
};

template <typename Real> class TEnergyEquation
{
public:
    explicit TEnergyEquation(const TBlockModel& model);

    /// Builds the system (of the temperatures above the ambient) around the temperatures `t`
    /// (tabulated conductivities are taken at them); `flows` may be null (conduction only).
    void Assemble(const std::vector<Real>& t, const TFaceFlows* flows);
    const TStencil<Real>& System() const { return m_system; }

    /// Solves for the steady temperatures, `t` holding the start; repeats assembly and solve
    /// while tabulated conductivities change the temperatures by more than `precision`
    /// (relative to the temperature span). Returns the last linear solve's figures.
    TSolveStats Solve(std::vector<Real>& t, double precision, const TFaceFlows* flows = nullptr);
    /// As Solve, for temperatures held in double: each pass solves for their change from the
    /// residual of the system in double, so that single precision rounds the change and not
    /// the temperatures, and the balance holds as in double. With `settle` the passes also
    /// go on until the networks give their cells their power within kNetworkSettling of it
    /// (an outer iteration of a flow leaves that to the next ones; the last solve of a run
    /// settles them).
    TSolveStats SolveChange(std::vector<double>& t, double precision,
                            const TFaceFlows* flows = nullptr, bool settle = false);
    /// What the networks' heat may miss their power by at the end of a run, relative.
    static constexpr double kNetworkSettling = 1e-6;

    /// The heat balance of the temperatures `t`, as last assembled: of the cells solved for
    /// (held cells are another block's).
    TEnergyBalance Balance(const std::vector<Real>& t) const;
    /// Heat leaving through the faces of one patch (W), as last assembled; a flux patch's
    /// given heat is not in it (Balance counts it among the sources).
    double PatchOutflow(int patch, const std::vector<Real>& t) const;
    /// Heat the block's flow sources take out of it (W; what they bring in counts negative),
    /// as last assembled.
    double MassSourceOutflow(const std::vector<Real>& t) const;

    /// A cooler's faces at the temperatures `t`: the mean temperatures against its cold and
    /// hot faces, the heat it takes from the cold side and gives to the hot one (W).
    struct TCoolerHeat
    {
        double cold = 0.0, hot = 0.0;
        double coldHeat = 0.0, hotHeat = 0.0;
        double current = 0.0; ///< A
    };
    TCoolerHeat CoolerHeat(std::size_t cooler, const std::vector<Real>& t) const;

    /// The melted share of a phase-change box's volume: as its cells' enthalpies stand in a
    /// transient run, as their temperatures give it in a steady one.
    double MeltedFraction(std::size_t phaseChange) const;

    /// The junction temperature of a thermal network, as last assembled.
    double JunctionTemperature(std::size_t network) const { return m_networks.Junction(network); }
    /// The linked flow sources as last assembled: their return mean and supply temperatures.
    const TLinkedFlows& LinkedFlows() const { return m_linkedFlows; }

    /// The block's radiation exchange; null when radiation is off or nothing radiates.
    const TRadiationExchange* Radiation() const { return m_radiation.get(); }

    /// Temperatures everywhere at the model's ambient.
    std::vector<Real> Start() const;

    /// Solves from here on the step of a transient run that `term` describes (a step of 0:
    /// steady again); `term.previous` holds the temperatures the step starts from.
    void SetTimeStep(TTimeStepTerm term);
    const TTimeStepTerm& TimeStep() const { return m_timeStep; }
    /// The heat capacity of every cell (J/K): its material's density and heat capacity
    /// times its volume, with the share of the plates on its faces.
    std::vector<double> Capacities() const;
    /// Sets the powers of the sources that follow the time to their tables' at `time` (s).
    void SetTime(double time);

    /// Holds cells at given temperatures (NaN: the cell is solved for): the cells where a
    /// nested block's solution stands for this one's, or the outer layer of a nested block
    /// that takes its parent's. Empty: none.
    void SetFixed(std::vector<double> temperatures) { m_fixed = std::move(temperatures); }
    const std::vector<double>& Fixed() const { return m_fixed; }

    /// The conductivity turbulent eddies add in each cell, and the conductivity of the half
    /// cell between a cell's centre and a wall (a solid cell, a plate or a wall patch), both
    /// per cell; null: laminar. The vectors must outlive the assemblies.
    void SetTurbulence(const std::vector<double>* eddy, const std::vector<double>* wall)
    {
        m_eddy = eddy;
        m_wall = wall;
    }

    /// Where nested blocks meet this one: per cell, the heat (W) their cells send into it
    /// (NaN: none), and which held cells they cover. A cell given heat takes it across its
    /// faces to such covered cells in place of its own conduction to them, so that what a
    /// nested block gives off is what arrives here; the cell's own temperature of the last
    /// assembly stands in for the covered ones, which keeps the passes that lead there steady.
    struct TInterface
    {
        std::vector<double> inflow;
        std::vector<char> covered;
    };
    void SetInterface(TInterface interface) { m_interface = std::move(interface); }
    /// What the inlets of linked source `linked` in other blocks draw (TLinkedFlows::Drawn).
    void SetRemoteReturn(std::size_t linked, double mass, double carried)
    {
        m_linkedFlows.SetRemoteReturn(linked, mass, carried);
    }

    /// A face between a solved cell and a held one, as last assembled: the heat leaving the
    /// solved cell through it is centre * t[cell] - outer * (held temperature), the heat that
    /// the flow carries counted from the model's ambient temperature (as everywhere).
    struct THeldLink
    {
        std::size_t cell, held;
        double centre, outer;
    };
    const std::vector<THeldLink>& HeldLinks() const { return m_heldLinks; }
    double HeldOutflow(const THeldLink& link, const std::vector<Real>& t) const
    {
        return link.centre * (t[link.cell] - m_model.ambient) -
               link.outer * (m_fixed[link.held] - m_model.ambient);
    }

private:
    static constexpr int kMassSourceLink = -1;

    /// A cell's link through a block face to a fixed temperature: the face takes
    /// centre * t[cell] - outer * temperature out of the block.
    struct TBoundaryLink
    {
        std::size_t cell;
        /// The patch of the face; kMassSourceLink for what a flow source carries.
        int patch;
        double centre, outer, temperature;
    };

    double Conductivity(std::size_t cell, int axis, double t) const;
    /// The conductivity of the half cell between a fluid cell's centre and a wall.
    double WallConductivity(std::size_t cell, int axis, double t) const;
    /// Linearises the sources that follow the temperature about `t`: each cell takes
    /// m_sourceHeat - m_sourceCentre * (its temperature above the ambient).
    void AssembleDependentSources(const std::vector<Real>& t);
    /// What the mass sources carry in and out of cell `p` (none without a flow).
    void AddMassSources(std::size_t p, const TFaceFlows* flows, double& aP, double& b);
    /// What the patch on face `side` of axis `a` of cell `p` (at `c`, its half cell's
    /// resistance `rP`) adds to the cell's row; `mass` flows in through the face.
    void AssemblePatchFace(const std::vector<Real>& t, std::size_t p, const std::array<int, 3>& c,
                           int a, int side, double area, double rP, double mass, double& aP,
                           double& b);
    double LinkOutflow(const TBoundaryLink& link, const std::vector<Real>& t) const;
    bool IsFixed(std::size_t cell) const;
    /// Whether the networks give their cells their power at the temperatures `t`, within
    /// `precision` of it.
    bool NetworksSettled(const std::vector<double>& t, double precision) const;
    /// Whether a conductivity or a source follows the temperature: solves then repeat.
    bool Tabulated() const;

    /// Spreads the sources of fixed power (at `time` those that follow the time) over the
    /// cells.
    void SpreadSources(double time);

    const TBlockModel& m_model;
    TBlockGeometry m_geometry;
    TFacePatches m_patches;
    TFacePlates m_plates;
    TStencil<Real> m_system;
    /// The system in double: a single-precision system's rounded coefficients would not
    /// conserve the heat where large conductances meet (a solid's aP T far above its source).
    TStencil<double> m_exact;
    TMultigridSolver<Real> m_solver;
    std::vector<TBoundaryLink> m_links;
    std::vector<double> m_sources;   ///< W per cell from the volume and surface sources
    std::vector<double> m_fluxInput; ///< W per flux patch
    std::vector<double> m_fixed;     ///< per cell, NaN where free
    std::vector<TDependentSource> m_dependent;
    std::vector<double> m_sourceHeat, m_sourceCentre; ///< per cell, of m_dependent
    TCellMassSources m_mass;
    TInterface m_interface;
    std::vector<THeldLink> m_heldLinks;
    TTimeStepTerm m_timeStep;
    bool m_timed = false; ///< some source follows the time
    const std::vector<double>* m_eddy = nullptr;
    const std::vector<double>* m_wall = nullptr;
    std::unique_ptr<TRadiationExchange> m_radiation;
    /// Per cooler, the cells against its cold and hot faces with their shares of the face.
    struct TCoolerCells
    {
        std::vector<std::pair<std::size_t, double>> cold, hot;
    };
    std::vector<TCoolerCells> m_coolerCells;
    /// Per cell, the coolers' heat of the last assembly: heat - centre * (T - ambient).
    std::vector<double> m_coolerHeat, m_coolerCentre;
    /// Per cell, the cooler whose box holds it (-1: none) and its place from the hot face (0)
    /// to the cold one (1); empty without coolers.
    std::vector<std::pair<int, double>> m_coolerBox;
    /// Per cooler, its hot and cold faces' mean temperatures of the last assembly.
    std::vector<std::pair<double, double>> m_coolerFaces;
    /// Per cooler, its current (A): the given one, or as its cold side's drive last set it.
    std::vector<double> m_coolerCurrent;
    /// The current of a cooler holding its cold side, for its faces' heat `now`.
    double ColdSideCurrent(const TThermoelectric& c, const TCoolerHeat& now) const;
    void AssembleCoolers(const std::vector<Real>& t);
    /// A cell of a cooler's box, which conducts nothing: its temperature above the ambient,
    /// between its faces' by its place; 0 for any other cell.
    double CoolerHeld(std::size_t cell) const;
    void AssembleRadiation(const std::vector<Real>& t);
    /// Per cell of a phase-change box: its mass, heat capacity, latent heat and melting range,
    /// and its melted share now and at the start of the time step.
    struct TPhaseCell
    {
        std::size_t cell, box;
        double mass, capacity, latent, low, range;
    };
    std::vector<TPhaseCell> m_phaseCells;
    std::vector<double> m_melted, m_meltedBefore;
    /// Per cell, the latent heat's centre coefficient and source of the last assembly.
    std::vector<double> m_phaseLatent, m_phaseLatentSource;
    void AssemblePhase(const std::vector<Real>& t);
    bool m_phaseStarted = false;
    /// The melted shares the temperatures give (outside a melting range, and to start).
    void SetPhaseFrom(const std::vector<double>& t);
    /// After a solve: moves the melted shares towards the temperatures (the excess of a cell's
    /// sensible heat beyond its melting range turns into latent heat); the largest change.
    double UpdatePhase(const std::vector<double>& t);
    /// Per cell, the radiative heat of the last assembly: heat - centre * (T - ambient).
    std::vector<double> m_radiationHeat, m_radiationCentre;
    TNetworkCoupling m_networks;
    TLinkedFlows m_linkedFlows;
    /// Per patch, the temperature of what comes in as a linked source sets it (NaN: the
    /// patch's own).
    std::vector<double> m_patchTemperature;
};

extern template class TEnergyEquation<float>;
extern template class TEnergyEquation<double>;

} // namespace solver
