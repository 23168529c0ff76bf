// What the solver is told about one grid block: its grid lines, the materials of its cells,
// the patches on its faces, its heat sources, porous resistances, fans and the gravity. All in
// SI units (metres, kelvin or degrees as the task gives them, watts), held in double whatever
// precision the solver computes in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace solver
{

/// A property as a function of temperature: linear between the points, constant beyond the
/// first and last (a single point is a constant).
struct TPropertyTable
{
    std::vector<std::pair<double, double>> points; ///< (temperature, value), ascending

    static TPropertyTable Constant(double value) { return {{{0.0, value}}}; }
    bool IsConstant() const { return points.size() <= 1; }
    double At(double temperature) const;
    /// The slope of the value against the temperature at `temperature`: of the segment
    /// there, 0 beyond the ends.
    double Slope(double temperature) const;
};

struct TMaterial
{
    /// Conductivity along x, y and z (W/m K).
    std::array<TPropertyTable, 3> conductivity{TPropertyTable::Constant(1.0),
                                               TPropertyTable::Constant(1.0),
                                               TPropertyTable::Constant(1.0)};
    bool fluid = false;
    double density = 1.0;      ///< kg/m3
    double heatCapacity = 1.0; ///< J/kg K
    double viscosity = 1.0;    ///< dynamic, Pa s
    double expansion = 0.0;    ///< volumetric thermal expansion coefficient, 1/K
    /// Of the material's faces towards a fluid, for radiation (0: they take no part).
    double emissivity = 0.0;

    static TMaterial Isotropic(double k)
    {
        TMaterial m;
        m.conductivity = {TPropertyTable::Constant(k), TPropertyTable::Constant(k),
                          TPropertyTable::Constant(k)};
        return m;
    }
};

/// A box of cells, half-open index ranges per axis.
struct TCellBox
{
    std::array<int, 3> lo{0, 0, 0};
    std::array<int, 3> hi{0, 0, 0};

    bool Contains(int i, int j, int k) const
    {
        return i >= lo[0] && i < hi[0] && j >= lo[1] && j < hi[1] && k >= lo[2] && k < hi[2];
    }
};

/// The six faces of a block: axis * 2 + (0 low, 1 high).
enum class EFace : int
{
    XLow,
    XHigh,
    YLow,
    YHigh,
    ZLow,
    ZHigh
};
inline int FaceAxis(EFace face)
{
    return static_cast<int>(face) / 2;
}
inline bool FaceIsHigh(EFace face)
{
    return static_cast<int>(face) % 2 == 1;
}

enum class EPatchKind
{
    Temperature,  ///< wall at `value` (no-slip)
    Flux,         ///< wall taking in `value` W/m2 (no-slip)
    HeatTransfer, ///< wall with coefficient `value` W/m2 K to `ambient` (no-slip)
    Opening,      ///< open to the surroundings: ambient pressure, inflow at `ambient`
    FixedFlow, ///< fan or inlet: `value` m3/s into the block (negative: out), inflow at `ambient`
    Symmetry   ///< no flow through, no shear, no heat
};

/// A patch on a block face: the cells of `cells` that touch the face (the normal axis' range
/// of the box is not used). Faces without a patch are adiabatic no-slip walls.
struct TPatch
{
    EFace face = EFace::XLow;
    TCellBox cells;
    EPatchKind kind = EPatchKind::Temperature;
    double value = 0.0;
    double ambient = 0.0;
    /// An opening's resistance beyond the dynamic head it always loses (a vent's): the
    /// pressure drop is (1 + loss) * density / 2 * u^2 + linear * u.
    double loss = 0.0;
    double linear = 0.0; ///< Pa s/m
    /// The turbulence level of what flows in here (the model's: an eddy viscosity in m2/s, or
    /// an intensity); NaN: the block's own level.
    double turbulence = std::numeric_limits<double>::quiet_NaN();
    /// A wall's emissivity for radiation; NaN: the kind's own (black for what is open to the
    /// surroundings, a reradiating wall for the rest).
    double emissivity = std::numeric_limits<double>::quiet_NaN();
};

/// A fan patch (FixedFlow) driven by its curve: the pressure rise (Pa) against the flow into
/// the block (m3/s), flow ascending. The patch's `value` is the flow of the current
/// operating point.
struct TFanCurve
{
    std::size_t patch = 0; ///< index into TBlockModel::patches
    std::vector<std::pair<double, double>> points;
};

/// A fan whose flow follows the mean temperature of the fluid cells beside it: a fan patch's
/// (FixedFlow) or a fan's inside the block.
struct TFanTemperatureTable
{
    bool inner = false; ///< `fan` counts the block's inner fans, else its patches
    std::size_t fan = 0;
    double sign = 1.0;   ///< of the flow: into the block (patch) or along the axis (inner)
    TPropertyTable flow; ///< m3/s against the temperature
};

/// A thin plate on a grid plane inside the block: the grid line `line` of `axis`, over the
/// cells of `cells` along the other two axes. Fluid does not pass a solid plate and rubs
/// along it; it passes a porous one, losing pressure; heat crosses either through its
/// thickness.
struct TPlate
{
    int axis = 0;
    int line = 0;
    TCellBox cells;
    double thickness = 0.0;    ///< m
    double conductivity = 0.0; ///< W/m K, across the plate
    bool porous = false;
    /// A porous plate's resistance: the pressure drop is loss * density / 2 * u |u| +
    /// linear * u, u the velocity through the whole face.
    double loss = 0.0;
    double linear = 0.0; ///< Pa s/m
    /// Emissivity of the plate's low and high side for radiation (a solid plate's).
    std::array<double, 2> emissivity{0.0, 0.0};
    int linkId = 65535; ///< the model file's id of its record; 65535: none
};

/// A gauge on a grid plane: the grid line `line` of `axis`, over the cells of `cells` along
/// the other two axes. It measures the flow through its faces and changes nothing.
struct TGauge
{
    int axis = 0;
    int line = 0;
    TCellBox cells;
    int linkId = 65535;
};

/// A fan on a grid plane inside the block: the grid line `line` of `axis`, over the cells of
/// `cells` along the other two axes, driving `flow` (m3/s, positive along the axis) through
/// the fluid faces there.
struct TInnerFan
{
    int axis = 0;
    int line = 0;
    TCellBox cells;
    double flow = 0.0; ///< m3/s along the axis (negative: against it); a curve's start
    /// The fan's curve, if it has one: (flow m3/s from 0 up, pressure rise Pa) in the order of
    /// the flow; the fan then runs where its rise meets the pressure it works against.
    std::vector<std::pair<double, double>> curve;
    /// A fan that fills a box: the box's first and last grid line along the axis, over which
    /// its rise is spread as a force on the fluid in `cells`' cross-section (equal: the rise
    /// stands at its plane).
    int firstLine = 0, lastLine = 0;
};

/// Heat spread over the volume of a box of cells.
struct TVolumeSource
{
    TCellBox cells;
    double power = 0.0; ///< W
    /// Power (W) against the mean temperature of the cells it heats; empty: `power` holds.
    TPropertyTable powerTable{};
    /// The sources of one group (one component's) follow their common mean temperature; -1:
    /// a source of its own.
    int group = -1;
    /// Power (W) against the model time (s) of a transient run; empty: `power` holds.
    TPropertyTable timeTable{};
};

/// Heat given off on a plane through the block: the grid line `line` of `axis`, over the
/// cells of `cells` along the other two axes; half goes into the cells on each side (all of
/// it into the one side at the block's edge).
struct TSurfaceSource
{
    int axis = 0;
    int line = 0;
    TCellBox cells;
    double power = 0.0; ///< W
    /// Power (W) against the mean temperature of the cells it heats; empty: `power` holds.
    TPropertyTable powerTable{};
    /// The sources of one group (one component's) follow their common mean temperature; -1:
    /// a source of its own.
    int group = -1;
    /// Power (W) against the model time (s) of a transient run; empty: `power` holds.
    TPropertyTable timeTable{};
};

/// Fluid put into the block (or taken out of it) in the fluid cells of a box, spread over
/// their volume: a flow source's, or a fixed flow across a plane inside the block.
struct TMassSource
{
    TCellBox cells;
    double mass = 0.0;        ///< kg/s into the block; negative: taken out
    double temperature = 0.0; ///< of the fluid that comes in
    /// The turbulence level of the fluid that comes in; NaN: the block's own level.
    double turbulence = std::numeric_limits<double>::quiet_NaN();
};

/// A porous resistance on a box of fluid cells: the pressure gradient along each axis is
/// linear * u + quadratic * density / 2 * |u| u.
struct TPorousBox
{
    TCellBox cells;
    std::array<double, 3> linear{0.0, 0.0, 0.0};    ///< Pa s/m2
    std::array<double, 3> quadratic{0.0, 0.0, 0.0}; ///< 1/m
};

/// How the eddy viscosity of a turbulent flow is found.
enum class ETurbulenceModel
{
    Laminar,
    /// From the wall distance and the local velocity through Spalding's law of the wall.
    Algebraic,
    /// Spalart-Allmaras' one equation for the eddy viscosity.
    SpalartAllmaras
};

struct TTurbulenceSettings
{
    ETurbulenceModel model = ETurbulenceModel::Laminar;
    /// Log-law wall functions on the cells next to walls; without them the first cells are
    /// to lie in the viscous sublayer.
    bool wallFunctions = false;
    double prandtl = 0.9; ///< turbulent Prandtl number
    /// The turbulence of the fluid that enters and of the start: an eddy viscosity (m2/s),
    /// or with `levelIsIntensity` the velocity fluctuations relative to the velocity.
    double level = 1.5e-4;
    bool levelIsIntensity = false;
    /// The algebraic model's bound of the eddies' size: this share of the largest wall
    /// distance in the block (half the height of a channel).
    double lengthShare = 0.18;
};

/// A grey diffuse radiating rectangle on the grid plane `line` of `axis` over the cells of
/// `cells` along the other two axes (the normal axis' range is not used), looking towards
/// the high side of the axis when `high` is set. Its heat goes into the cells behind it, or
/// into those in front of it when they are the ones that conduct (a plate's side).
struct TRadiationPatch
{
    int axis = 0;
    int line = 0;
    bool high = true;
    TCellBox cells;
    double emissivity = 0.9;
    int linkId = 65535; ///< the component's, for the listing; 65535: none
};

/// How radiation is solved in a block.
struct TRadiationSettings
{
    bool on = false;
    /// The largest side of the patches the solver cuts the surfaces into (m; 0: one patch per
    /// rectangle): of the surfaces the input does not list itself, and of the block's faces.
    double patchSize = 0.0;
    double facePatchSize = 0.0;
    /// Under-relaxation of the irradiation between assemblies (1: none).
    double relaxation = 1.0;
    /// Where the view factors are kept between runs (empty: not kept).
    std::string viewFactorFile;
};

/// A thermoelectric cooler filling the box `cells`, between its two faces normal to `axis`:
/// the cold one on the high side when `coldHigh` is set. It takes Qc = alpha I Tc - I^2 R / 2
/// - K (Th - Tc) out of the cells against its cold face and gives Qh = alpha I Th + I^2 R / 2
/// - K (Th - Tc) into those against its hot face (Tc and Th their mean temperatures, absolute).
struct TThermoelectric
{
    int axis = 0;
    bool coldHigh = true;
    TCellBox cells;
    double seebeck = 0.0;     ///< alpha of the whole module, V/K
    double resistance = 0.0;  ///< R, ohm
    double conductance = 0.0; ///< K, W/K
    double current = 0.0;     ///< I, A
    /// Driven by the voltage `voltage` (V) instead: I = (V - alpha (Th - Tc)) / R.
    bool voltageDrive = false;
    double voltage = 0.0;
    /// Or holding its cold side at `coldTarget` (K): the current is the smaller one at which
    /// the cold side at that temperature takes what it takes now, at most `maxCurrent` (A; 0:
    /// the current of most cooling, alpha Tc / R).
    bool coldSideDrive = false;
    double coldTarget = 0.0;
    double maxCurrent = 0.0;
    int linkId = 65535;
};

/// A phase-change material in a box of cells: it melts over [melting - range / 2,
/// melting + range / 2], taking up `latent` J/kg there (an enthalpy method); its cells'
/// material gives the sensible heat and the conduction.
struct TPhaseChange
{
    TCellBox cells;
    double melting = 0.0; ///< as the task's temperatures
    double range = 0.01;
    double latent = 0.0; ///< J/kg
    int linkId = 65535;
};

// Compact thermal networks and linked flow sources: TCompactModels.h tells how they are solved.

/// Which part of a face a network zone takes.
enum class EFacePart
{
    Whole,
    Inner,
    Outer
};

struct TZoneFace
{
    EFace face = EFace::ZLow;
    EFacePart part = EFacePart::Whole;
};

/// Resistances at or above this are open.
inline constexpr double kOpenResistance = 1e10;

struct TThermalNetwork
{
    TCellBox cells;
    /// The zones, nodes 1 up: each a set of face parts of the box.
    std::vector<std::vector<TZoneFace>> zones;
    struct TResistor
    {
        int a = 0, b = 0;        ///< nodes (0 the junction)
        double resistance = 0.0; ///< K/W
    };
    std::vector<TResistor> resistors;
    double power = 0.0; ///< W at the junction
    /// Power (W) against the model time (s) of a transient run; empty: `power` holds.
    TPropertyTable timeTable;
    /// Powers (W) against the junction temperature, each added to `power`: heat sources in
    /// the box whose power follows their temperature, which there is the junction's.
    std::vector<TPropertyTable> temperatureTables;
    int linkId = 65535;
    /// Whether the network fills its box (its cells stand at the junction temperature);
    /// otherwise the box's cells are solved as they are and the network lies beside them.
    bool fillsBox = true;
    /// Nodes joined to single cells by a given conductance (W/K), besides the zones.
    struct TCellLink
    {
        int node = 0;
        std::size_t cell = 0;
        double conductance = 0.0;
        /// Fins beside the cell's air (m2): when above 0, the conductance is this times the
        /// fin channel's heat-transfer coefficient of the moment.
        double finArea = 0.0;
    };
    std::vector<TCellLink> links;
    /// The channels between fins whose coefficient follows the air passing them (a compact
    /// heat sink's): the mean Nusselt number of a laminar flow developing over `length`.
    struct TFinChannel
    {
        bool active = false;
        std::array<int, 2> axes{0, 1}; ///< along which the air passes (the length, the width)
        double open = 1.0;             ///< the air's share of the footprint
        double hydraulic = 0.0;        ///< diameter, twice the gap (m)
        double length = 0.0;           ///< over which the flow develops (m)
        double viscosity = 0.0;        ///< Pa s
        double conductivity = 0.0;     ///< of the air, W/m K
        double prandtl = 0.7;
    };
    TFinChannel finChannel;
};

/// A flow source bringing air in at a temperature that follows the air its inlets draw in.
struct TLinkedSource
{
    std::vector<std::size_t> outletSources; ///< into TBlockModel::massSources
    int outletPatch = -1;                   ///< into TBlockModel::patches; -1: none
    std::vector<std::size_t> inletSources;
    std::vector<int> inletPatches;
    /// An inlet in another grid block: that block's flow sources and patch (-1: none).
    struct TRemoteInlet
    {
        int block = -1; ///< into TSolverCase::blocks
        std::vector<std::size_t> sources;
        int patch = -1;
    };
    std::vector<TRemoteInlet> remoteInlets;
    double supply = 0.0;
    double returnReference = 0.0;
    double slope = 1.0;
    double thermostat = 0.0; ///< 0: none
    int linkId = 65535;

    /// The temperature of the air supplied for the return mean `returned`.
    double SupplyTemperature(double returned) const
    {
        if (thermostat > 0.0 && returned < thermostat)
            return returned;
        return supply + slope * (returned - returnReference);
    }
};

/// A body bounded by a surface of triangles (an imported body, the shell of a piece of
/// equipment): the fluid cells whose centres lie inside it are taken out of the flow, the
/// whole-cell form of the cells its surface cuts.
struct TSurfaceBody
{
    std::string path;
    std::size_t triangles = 0;
    std::size_t edges = 0;
    double enclosed = 0.0;      ///< m3 the triangles enclose (their normals outward)
    bool cutsField = false;     ///< a blower's scroll: it bounds no body
    std::size_t cellsTaken = 0; ///< fluid cells it took out of the flow
    double volumeTaken = 0.0;   ///< their m3
};

struct TBlockModel
{
    std::array<std::vector<double>, 3> lines; ///< grid line coordinates per axis, ascending
    std::vector<TMaterial> materials{TMaterial{}};
    std::vector<std::uint16_t> cellMaterial; ///< per cell (x fastest); empty: all material 0
    std::vector<TPatch> patches;
    std::vector<TVolumeSource> volumeSources;
    std::vector<TSurfaceSource> surfaceSources;
    std::vector<TPorousBox> porous;
    std::vector<TPlate> plates;
    std::vector<TGauge> gauges;
    std::vector<TInnerFan> innerFans;
    std::vector<TFanCurve> fanCurves;
    std::vector<TFanTemperatureTable> fanTables;
    /// Fans whose flow follows the model time of a transient run: as `fanTables`, with the
    /// flow (m3/s) against the time (s).
    std::vector<TFanTemperatureTable> fanTimeTables;
    std::vector<TMassSource> massSources;
    std::vector<TRadiationPatch> radiationPatches;
    TRadiationSettings radiation;
    std::vector<TThermoelectric> coolers;
    std::vector<TPhaseChange> phaseChanges;
    std::vector<TThermalNetwork> networks;
    std::vector<TLinkedSource> linkedSources;
    std::vector<TSurfaceBody> surfaceBodies;
    std::array<double, 3> gravity{0.0, 0.0, 0.0};
    double ambient = 0.0; ///< temperature of the surroundings and the start
    /// Boxes of cells that start at a temperature of their own (an object's initial
    /// temperature), the last listed winning where they overlap; the rest start at `ambient`.
    std::vector<std::pair<TCellBox, double>> starts;
    double referenceTemperature = 0.0; ///< where the buoyancy force is zero
    TTurbulenceSettings turbulence;

    int Cells(int axis) const { return static_cast<int>(lines[axis].size()) - 1; }
    std::size_t CellCount() const;
    std::size_t Index(int i, int j, int k) const
    {
        return (static_cast<std::size_t>(k) * Cells(1) + j) * Cells(0) + i;
    }
    const TMaterial& MaterialOf(std::size_t cell) const
    {
        return materials[cellMaterial.empty() ? 0 : cellMaterial[cell]];
    }
    /// Sets the material of every cell of the box.
    void Fill(const TCellBox& box, std::uint16_t material);
    /// The box of all cells.
    TCellBox All() const { return {{0, 0, 0}, {Cells(0), Cells(1), Cells(2)}}; }
    /// Every cell's temperature at the start: `ambient`, or its box's in `starts`.
    std::vector<double> StartTemperatures() const;
};

/// Cell widths and centres of a block's grid.
struct TBlockGeometry
{
    std::array<int, 3> n{0, 0, 0};
    std::array<std::vector<double>, 3> width, centre;

    explicit TBlockGeometry(const TBlockModel& model);
    /// Area of a cell face normal to `axis` for the cell (i, j, k).
    double Area(int axis, int i, int j, int k) const
    {
        const std::array<int, 3> c{i, j, k};
        return width[(axis + 1) % 3][c[(axis + 1) % 3]] * width[(axis + 2) % 3][c[(axis + 2) % 3]];
    }
    double Volume(int i, int j, int k) const { return width[0][i] * width[1][j] * width[2][k]; }
};

} // namespace solver

namespace solver
{

/// Which patch covers each cell face on the six faces of a block (the last patch listed wins;
/// -1 where none does).
class TFacePatches
{
public:
    explicit TFacePatches(const TBlockModel& model);
    int At(EFace face, int i, int j, int k) const;

private:
    std::array<int, 3> m_n{0, 0, 0};
    std::array<std::vector<int>, 6> m_patch;
};

/// The area of each patch's faces that bound fluid cells (m2), in the order of the patches.
std::vector<double> FluidPatchAreas(const TBlockModel& model, const TBlockGeometry& geometry,
                                    const TFacePatches& patches);

/// Index of the face normal to `axis` at (i, j, k) (i, j, k counting faces along `axis`, cells
/// along the others) in an array of all such faces of a block of n cells.
inline std::size_t FaceIndex(const std::array<int, 3>& n, int axis, int i, int j, int k)
{
    const int nx = n[0] + (axis == 0 ? 1 : 0);
    const int ny = n[1] + (axis == 1 ? 1 : 0);
    return (static_cast<std::size_t>(k) * ny + j) * nx + i;
}

/// Which plate lies on each cell face inside a block (the last plate listed wins; -1 where
/// none does, and on the block's own faces, which are its patches').
class TFacePlates
{
public:
    explicit TFacePlates(const TBlockModel& model);
    /// The plate on the face normal to `axis` at (i, j, k) (FaceIndex's counting). Inline:
    /// the flow's and the heat's assemblies ask for every face.
    int At(int axis, int i, int j, int k) const
    {
        if (!m_any)
            return -1;
        std::array<int, 3> n = m_n;
        n[axis] += 1;
        if (i < 0 || j < 0 || k < 0 || i >= n[0] || j >= n[1] || k >= n[2])
            return -1;
        return m_plate[axis][FaceIndex(m_n, axis, i, j, k)];
    }
    bool Any() const { return m_any; }

private:
    std::array<int, 3> m_n{0, 0, 0};
    std::array<std::vector<int>, 3> m_plate;
    bool m_any = false;
};

inline std::size_t FaceCount(const std::array<int, 3>& n, int axis)
{
    std::size_t count = 1;
    for (int a = 0; a < 3; ++a)
        count *= static_cast<std::size_t>(n[a] + (a == axis ? 1 : 0));
    return count;
}

/// Mass flow through every cell face of a block (kg/s, positive along the axis).
struct TFaceFlows
{
    std::array<std::vector<double>, 3> mass;
};

} // namespace solver
