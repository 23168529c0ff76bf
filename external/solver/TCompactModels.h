// Compact models the energy equation solves beside its cells: thermal networks standing for
// a package (a resistor model or a DELPHI network) and flow sources linked to the inlets
// whose air they return.
//
// Thermal networks. A network fills a box of cells that conducts nothing itself; its nodes
// are a junction (node 0), which takes the network's power, and zones of the box's faces
// (nodes 1 up). Each zone node is joined to the cells just outside its faces, cell c by the
// conductance of the half cell between the face and c's centre, g_c = A_c k_c / (w_c / 2)
// (k_c the cell's conductivity across the face, the law of the wall's for a fluid cell of a
// turbulent flow); a face on the block's edge has no cells beside it and takes no heat. The
// nodes are joined among themselves by the network's resistors; a resistance of 1e10 K/W or
// more is open. At every assembly the network is solved at the cells' temperatures (a dense
// solve of at most seven nodes); cell c of zone z then takes q_c = g_c (T_z - T_c). Its slope
// in T_c with the other cells held, g_c - g_c^2 (A^-1)_zz (A the nodes' matrix), goes into the
// cell's centre coefficient and the rest is lagged: a regular splitting of the system with
// the nodes eliminated, which converges as the passes repeat.
// The box's cells are held at the junction temperature, which is thus the block's value in every result.
// Heat sources inside the box give their power to the junction; one whose power follows its
// temperature follows the junction's, T_j, since the box's cells stand there: at each
// assembly Newton's steps on the nodes (the power linear in T_j about the last step's) settle
// T_j for the cells' temperatures of that assembly, and a power falling with T_j adds its
// slope to the junction's diagonal for the cells' centre coefficients.
//
// A resistor model (a solid block with "type_RESISTOR" 3, 4 or 5) has three zones: the
// board face (the bottom), the case and the sides. "orient_RESISTOR" is the global axis along
// the package's own z with its sign turned, as the modeller writes it: the board is the low
// face along that axis when it is negative (an upright package is -3), the high one when it
// is positive. The zones are joined to the junction by Rjb, Rjc and Rjs. Type 3 and 4: the
// case is the top face and the sides are the four others. Type 5: the case is the top face
// and the four sides together, through Rjc (Rjs unused).
//
// A DELPHI network has the nodes 1 bottom outer, 2 bottom inner, 3 package side, 4
// junction, 5 top outer, 6 top inner (0: no node; its resistors are left out), top and
// bottom along the signed axis of "Dir". The inner zone of a face is the centred rectangle
// of half its sides (a quarter of its area), by the cells whose centres lie in it; the outer
// zone the rest. Where no cell centre lies in the inner rectangle, the inner zone takes the
// whole face and the outer none.
//
// Compact heat sinks. A porous box of pins or plate fins ("type_POROUS" 3 or 4) standing on
// a base face: N_w x N_l pins of s_w x s_l (plates: pins as long as the box) over the box's
// width W and length L, of the largest of the record's conductivities k. The box spans the
// array from the outer side of its first pin to that of its last, so the air passes the gaps
// g_w = (W - N_w s_w) / (N_w - 1) and g_l = (L - N_l s_l) / (N_l - 1) (a single pin stands for
// one period of an array: g = W - s) as a laminar flow between parallel walls. Plates:
// along the length and along the fins the pressure gradient is 12 mu u / (e g_w^2), u the
// superficial velocity, e the open share of the footprint; across the plates a million times
// that. Pins: a flow along the length crosses N_l rows, each narrowing it to the gaps beside
// its pins, the row's open share sigma = 1 - N_w s_w / W: between the pins, over their share
// N_l s_l / L of the length, the channel's 12 mu u / (sigma g_w^2), and at each row a sudden
// contraction and expansion, K = 0.5 (1 - sigma) + (1 - sigma)^2 of the dynamic head in the
// gaps, rho (u / sigma)^2 / 2 (across the width alike, the axes' roles swapped); along the
// pins 12 mu u / (e g^2) with the larger gap. The fins are a second temperature in the box: each column of cells across
// the base carries a chain of nodes, one per cell from the base, joined by the fins'
// conduction k f A / dz (f the solid share of the footprint, A the column's area) and each
// joined to its cell's air by h S A dz, S the fins' surface per volume (the pins' sides) and h
// = Nu k_air / (2 g) the laminar channel's coefficient (g the narrower gap). A sink is short
// beside the length over which the flow between its fins develops: Nu is Stephan's mean
// Nusselt number for a flow developing at once in velocity and temperature between parallel
// plates, Nu = 7.54 + 0.024 x*^-1.14 / (1 + 0.0358 Pr^0.17 x*^-0.64), x* = L / (Dh Re Pr)
// over the box's length L, Dh = 2 g, Re = rho u_g Dh / mu of the air in the gaps, u_g its
// velocity through the footprint over the open share, the mean over the column's cells of
// the last flows (the fully developed 7.54 without flow). The first node
// reaches the cell beyond the base face through the first half cell of fin (the base cell's
// own half is left out: a metal base's is small beside the fin's).
//
// Linked flow sources. A flow source that brings air in and lists inlets (flow sources that
// take air out of the same block) supplies it at T = Ts + slope (Tr - Tref), Tr the mean
// temperature of the air its inlets draw in (weighted by their mass flow), Ts the supply
// temperature and Tref the return temperature it is given. A thermostat temperature above 0
// stops the unit's cooling while its return air is below it: the air then leaves as it came
// (T = Tr). The supply temperature is taken again at every assembly. The heat the unit adds
// (negative: takes), m cp (T - Tr), counts among the block's sources and, as what its flow
// carries, among its outflow. An inlet may lie in another grid block (a nested block, its
// parent or a block beside it): the air it draws there, at that block's temperatures and
// flows of the last iteration, joins the return mean; an inlet written in pieces, one in each
// block it spans, draws through all of them.
#pragma once

#include "external/solver/SolverModel.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace solver
{

/// The networks of a block as the energy equation couples them to its cells.
class TNetworkCoupling
{
public:
    TNetworkCoupling(const TBlockModel& model, const TBlockGeometry& geometry);

    bool Empty() const { return m_networks.empty(); }
    /// Solves each network at the temperatures `t`; `halfCell(cell, axis)` gives the
    /// conductivity of the half cell between a cell's centre and the face across `axis`.
    /// `flows` (none without flow) sets the coefficient of the fin channels.
    template <typename Real>
    void Assemble(const std::vector<Real>& t, double ambient,
                  const std::function<double(std::size_t, int)>& halfCell,
                  const TFaceFlows* flows = nullptr);
    /// Per cell, the network heat of the last assembly: heat - centre * (T - ambient).
    const std::vector<double>& Heat() const { return m_heat; }
    const std::vector<double>& Centre() const { return m_centre; }
    /// The network filling a cell, or -1.
    int NetworkOf(std::size_t cell) const { return m_owner.empty() ? -1 : m_owner[cell]; }
    /// A network's junction temperature of the last assembly.
    double Junction(std::size_t network) const { return m_junction[network]; }
    /// Sets each network's power to its time table's value at `time` (s).
    void SetTime(double time);
    /// The networks' power as last assembled: in all (W), and its absolute sum.
    double Power() const;
    double PowerScale() const;

private:
    /// The conductance of each of the network's cell links, those of fins by the channel's
    /// coefficient at the air's velocity in `flows`.
    std::vector<double> LinkConductances(const TThermalNetwork& network,
                                         const TFaceFlows* flows) const;
    struct TZoneCell
    {
        std::size_t cell;
        int axis;
        double area; ///< of the face between the cell and the box
        double half; ///< the cell's half width across it
    };
    struct TNetworkCells
    {
        std::vector<std::vector<TZoneCell>> zones;
    };
    const TBlockModel& m_model;
    std::vector<TNetworkCells> m_networks;
    std::vector<int> m_owner;
    std::vector<double> m_heat, m_centre, m_junction;
    /// Each network's power now (its time table's at the time last set), and with the
    /// powers that follow the junction's temperature, as last assembled.
    std::vector<double> m_power, m_powerNow;
    const TBlockGeometry& m_geometry;
};

/// The heat-transfer coefficient (W/m2 K) of a fin channel whose air passes at the mass
/// velocity `massVelocity` (kg/m2 s, over the whole footprint).
double FinChannelCoefficient(const TThermalNetwork::TFinChannel& channel, double massVelocity);

/// The linked flow sources of a block: the return air they see and the supply they give.
class TLinkedFlows
{
public:
    TLinkedFlows(const TBlockModel& model, const TBlockGeometry& geometry,
                 const TFacePatches& patches);

    bool Empty() const { return m_linked.empty(); }
    /// Takes each source's supply temperature again from the temperatures `t` and the face
    /// flows; sets the inflow temperature of its cells in `inTemperature` (the mass sources'
    /// per cell) and of its patch in `patchTemperature` (NaN where a patch keeps its own).
    template <typename Real>
    void Update(const std::vector<Real>& t, const TFaceFlows& flows,
                std::vector<double>& inTemperature, std::vector<double>& patchTemperature);
    /// The air that the flow sources `sources` and the patch `patch` (-1: none) of this block
    /// draw in at the temperatures `t` and the face flows: kg/s, and kg/s times temperature.
    template <typename Real>
    std::pair<double, double> Drawn(const std::vector<std::size_t>& sources, int patch,
                                    const std::vector<Real>& t, const TFaceFlows& flows) const;
    /// What a source's inlets in other blocks draw (as Drawn gives it there), added to the
    /// return of its own block's inlets from the next update on.
    void SetRemoteReturn(std::size_t linked, double mass, double carried);

    /// Heat the sources add (W) as last updated: all of them, those by mass sources, and the
    /// one of a patch.
    double Added() const;
    double AddedBySources() const;
    double AddedByPatch(int patch) const;
    /// The heat one source adds (W) as last updated.
    double Added(std::size_t linked) const { return m_state[linked].added; }
    /// A source's return mean and supply temperature of the last update.
    double Returned(std::size_t linked) const { return m_state[linked].returned; }
    double Supplied(std::size_t linked) const { return m_state[linked].supplied; }

private:
    /// Cells and kg/s of a mass source spread over its fluid cells.
    using TParts = std::vector<std::pair<std::size_t, double>>;
    struct TLinkedCells
    {
        TParts outlet, inlet;
    };
    struct TState
    {
        double returned = 0.0, supplied = 0.0, added = 0.0;
    };
    const TBlockModel& m_model;
    const TBlockGeometry& m_geometry;
    const TFacePatches& m_patches;
    const std::vector<TLinkedSource>& m_linked;
    std::vector<TLinkedCells> m_cells;
    std::vector<TState> m_state;
    /// Per source, kg/s and kg/s times temperature its inlets in other blocks draw.
    std::vector<std::pair<double, double>> m_remote;
    /// Per cell, kg/s and kg/s times temperature of the unlinked sources coming in.
    std::vector<double> m_baseMass, m_baseHeat;
    /// Over the fluid faces of a patch: kg/s leaving the block and those times `t`, or, for
    /// `into`, coming in.
    template <typename Real>
    std::pair<double, double> PatchFlow(int patch, const TFaceFlows& flows,
                                        const std::vector<Real>& t, bool into) const;
};

} // namespace solver
