// The builder of the run's description from the input files read: one object per run,
// its steps in Build. Its parts live in the CCaseBuilder*.cpp files beside this one.
#pragma once

#include "external/solver/input/CElementsFileReader.h"
#include "external/solver/input/CGridFileReader.h"
#include "external/solver/input/CModelFileReader.h"
#include "external/solver/input/TSolverCase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace solver
{

/// Builds a TSolverCase from the task, grid, elements and model files read. Every fault
/// throws CSolverInputError naming the elements file and the record's line.
class CCaseBuilder
{
public:
    CCaseBuilder(const TTaskSettings& task, const std::string& file);
    TSolverCase Build(const std::vector<TGridBlockLines>& grid, const TElementsFile& elements,
                      TModelFile model);

private:
    static constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

    /// A relative tolerance for matching coordinates of lines written by one program.
    static double Tolerance(const std::vector<double>& lines);

    static double TableValue(const TSolverTable& table, double at);

    static bool SameTable(const TPropertyTable& a, const TPropertyTable& b);

    static bool SameMaterial(const TMaterial& a, const TMaterial& b);

    /// A heat source of Joule heating: a current through a conductor whose resistivity rises
    /// linearly with the temperature, over a range beyond which it holds.
    struct TJouleHeating
    {
        double current = 0.0;                          ///< A
        int axis = 0;                                  ///< along which the current flows
        double resistivity = 0.0;                      ///< Ohm m at `reference`
        double coefficient = 0.0;                      ///< 1/K
        double reference = 0.0, low = 0.0, high = 0.0; ///< temperatures
    };

    /// One heat-source element, before its component's power is shared out.
    struct TSourcePiece
    {
        int block = 0;
        bool surface = false;
        std::size_t index = 0; ///< into the block's volume or surface sources
        double measure = 0.0;  ///< m3 or m2
    };

    /// A plate's normal axis, grid line and cells (the normal axis' range spans the cells on
    /// both sides of the line, clipped to the block).
    struct TPlane
    {
        int axis = 0;
        int line = 0;
        TCellBox cells;
    };

    struct TResistance
    {
        double loss;   ///< of the dynamic head
        double linear; ///< Pa s/m
    };

    /// A flow source as read: its record and what it became in its block.
    struct TReadFlowSource
    {
        int block = 0;
        const TElementRecord* record = nullptr;
        std::size_t firstSource = 0, endSource = 0; ///< massSources
        int patch = -1;
        double mass = 0.0;
    };

    using TTriangle = std::array<std::array<double, 3>, 3>;

    struct TReadSurface
    {
        int block = 0;
        std::size_t index = 0; ///< into the block's surface bodies
        TCellBox cells;
        std::vector<TTriangle> triangles;
    };

    struct TFaceResistance
    {
        int block;
        TPlane plane;
        TResistance value;
    };

    // The steps, the faults and notes, and a record's cells, planes and values (CCaseBuilder.cpp).
    [[noreturn]] void Fail(int line, const std::string& what) const;
    [[noreturn]] void Fail(const TElementRecord& record, const std::string& what) const;
    void Note(const std::string& text);
    /// Notes that liquids take their density and viscosity at the temperature level.
    void NoteLevelProperties();
    /// The cells of `box` start a transient run at `temperature` (a steady run starts every
    /// cell at the ambient temperature: its answer does not depend on the start).
    void StartAt(int b, const TElementRecord& record, const TCellBox& box, double temperature);
    /// The cells of a record written by the general rule (1 up, both ends included).
    TCellBox CellBox(const TElementRecord& record, const TBlockModel& model) const;
    TPlane Plane(const TElementRecord& record, const TBlockModel& model) const;
    /// The face of the block a plane lies on, or -1 inside the block.
    static int FaceOf(const TPlane& plane, const TBlockModel& model);
    double Real(const TElementRecord& record, const char* key) const;
    long long Integer(const TElementRecord& record, const char* key) const;
    /// The turbulence level a record gives the fluid it lets in under `key`; NaN without one
    /// (the task's level holds).
    double Turbulence(const TElementRecord& record, const char* key) const;
    /// Sets the turbulence level of the patch AddPatch added last, if it added one.
    void SetPatchTurbulence(int b, std::size_t before, double level);
    /// The first point's value of a table (a steady run writes one point).
    double First(const TElementRecord& record, const char* countKey, double fallback) const;
    double Relative(const TElementRecord& record, const char* countKey) const;
    TPropertyTable Tabulated(const TElementRecord& record, const char* countKey) const;
    /// An emissivity line, if the record has it: 0 to 1.
    double Emissivity(const TElementRecord& record, const char* key, double fallback) const;
    void CheckConductivity(const TElementRecord& record, double k, const char* key) const;
    double Measure(const TBlockModel& model, const TCellBox& box, int skipAxis) const;
    /// A record's flow direction: the component along `normal` under `normalKey`, the others
    /// under `stem` and the axis letter (0 where a line is missing).
    std::array<double, 3> Direction(const TElementRecord& record, const char* normalKey,
                                    const char* stem, int normal) const;
    /// A table's value at the task's temperature level (its first point's when it has one
    /// point); `fallback` without points.
    double TableAtLevel(const TElementRecord& record, const char* countKey, double fallback) const;
    void ReadRecord(int b, const TElementRecord& record);

    // Materials: the fluid, the solids and the cells they fill (CCaseBuilderMaterials.cpp).
    TMaterial Fluid() const;
    /// A liquid: its tables against the temperature. The conductivity follows each cell's
    /// temperature; the density and viscosity are the tables' at the temperature level, and
    /// the liquid expands as the density's slope there says (Boussinesq). Tables that do not
    /// ascend stay at their level's values.
    void LiquidProperties(TMaterial& fluid) const;
    /// A gas (the tables are the liquid's): an ideal gas at the pressure and temperature
    /// levels (kelvin), expanding as one, its viscosity from kinetic theory and its
    /// conductivity by Eucken's correction. Without a positive pressure and temperature the
    /// tables stand. Returns the conductivity.
    double GasProperties(TMaterial& fluid) const;
    /// A conducting solid from its three conductivities and its tables.
    TMaterial Solid(const TElementRecord& record, const char* prefix, const char* tablePrefix,
                    bool useTable) const;
    std::uint16_t AddMaterial(const TElementRecord& record, TBlockModel& model,
                              const TMaterial& material) const;
    void FillCells(const TElementRecord& record, TBlockModel& model, const TCellBox& box,
                   const TMaterial& material) const;
    static std::uint16_t AddStillMaterial(TBlockModel& model, const TMaterial& material);

    // Heat: sources, networks, coolers, plates and radiation surfaces (CCaseBuilderHeat.cpp).
    /// A heat source's power against the temperature (or the time); empty without points.
    TPropertyTable PowerTable(const TElementRecord& record) const;
    void HeatSource(int b, const TElementRecord& record);
    /// Reads the Joule heating of a type 6 record into m_lastJoule; false (with a note: the
    /// source then holds its constant power) when it cannot be solved: a flat source has no
    /// cross-section for the current, and a file of an older modeller may lack the keys.
    bool JouleHeating(const TElementRecord& record, int planeAxis);
    /// The power of a Joule-heated conductor against its temperature: I^2 rho(T) L / A, the
    /// current along the pieces' extent L, through the cross-section A = V / L of their
    /// volume V.
    TPropertyTable JoulePower(const TJouleHeating& joule,
                              const std::vector<TSourcePiece>& pieces) const;
    void ShareOutPower();
    /// A network's box conducts nothing: the network carries its heat. It keeps the
    /// block's density and heat capacity.
    void AddNetwork(int b, const TElementRecord& record, TThermalNetwork network,
                    const TMaterial& body);
    /// The sum of two powers against the time, each a table or (empty) a constant: linear
    /// between the points of both.
    static TPropertyTable AddTables(const TPropertyTable& a, double aConstant,
                                    const TPropertyTable& b, double bConstant);
    /// The heat sources inside a network's box give their power to its junction.
    void NetworkPower();
    void Plate(int b, const TElementRecord& record);
    /// A radiation surface of the elements file: its face code (+-1 to 3 for the high or
    /// low face of the element on x, y or z) and plane, the cells of the two other axes.
    void RadiationSurface(int b, const TElementRecord& record);
    /// A thermoelectric cooler: its couples' Seebeck coefficient, resistivity and
    /// conductivity (at the temperature level) over their geometry factor (leg area over
    /// length) make the module's alpha = 2 N S, R = 2 N rho / G and K = 2 N lambda G. Its box
    /// conducts nothing itself: the heat crosses it as the cooler pumps and leaks it.
    void Cooler(int b, const TElementRecord& record);

    // Flow: patches, fans, resistances and flow sources (CCaseBuilderFlow.cpp).
    void AddPatch(int b, const TElementRecord& record, const TPlane& plane, EPatchKind kind,
                  double value, double ambient, const char* what);
    /// +1 when a flow along `direction` on the plane's axis enters the block through `plane`.
    static double Inward(const TPlane& plane, const TBlockModel& model, double direction);
    void Fan(int b, const TElementRecord& record);
    /// A fan that fills a box drives its flow across the grid plane nearest the box's
    /// middle along the axis of its flow direction, over the box's cross-section; its rise is
    /// spread along the box. False (with a note) when the direction or the box gives no such
    /// plane inside the block.
    bool VolumeFanPlane(const TElementRecord& record, const TBlockModel& model, TPlane& plane,
                        double& direction);
    void Wall(int b, const TElementRecord& record);
    void Opening(int b, const TElementRecord& record, const char* ambientKey,
                 const char* turbulenceKey, const char* what, TResistance resistance = {0.0, 0.0});
    /// The resistance of a vent or a planar resistance: the pressure drop is loss * density
    /// / 2 * u^2 + linear * u, u the velocity through its whole area. The types that give
    /// coefficients per unit thickness (2 and 3 computed, 4 an inertial one and a
    /// permeability) are taken over the thickness under `thicknessKey`; the others from the
    /// points (pressure drop, velocity) of the velocity table. None without either.
    TResistance Resistance(int b, const TElementRecord& record, const char* tableKey,
                           const char* thicknessKey);
    void PlanarResistance(int b, const TElementRecord& record);
    /// Each planar resistance on a block's face becomes a patch of its own over the part of
    /// every opening (or vent) it covers, losing the opening's pressure and its own.
    void AddFaceResistances();
    void FlowSource(int b, const TElementRecord& record);
    /// Each flow source that brings air in and lists inlets supplies it after the air they
    /// draw in: its inlets are the flow sources of those paths that take air out, in every
    /// block that holds a piece of them.
    void LinkFlowSources();
    void ReadFlowSource(int b, const TElementRecord& record);
    /// A flow source on a plane inside the block gives the share of a side without fluid
    /// cells (a unit's face against its own body) to the other side, so that its whole flow
    /// comes in or goes out; one without fluid cells on either side is named in the notes.
    void KeepFlowSourcesInTheFluid();
    void Porous(int b, const TElementRecord& record);

    // Grid blocks: matching, nesting and the plates they share (CCaseBuilderBlocks.cpp).
    void MatchBlocks(const std::vector<TGridBlockLines>& grid, const TElementsFile& elements);
    void Nest(const TElementsFile& elements);
    /// A plate (a planar resistance) on a nested block's face against its outer layer lies on
    /// a face that the parent solves the flow through: the parent gets the plate too, on its
    /// grid line there over its cells whose centres the plate covers.
    void ShareBoundaryPlates();

    // Components and monitors (CCaseBuilderComponents.cpp).
    /// The cells a record covers, for its component: false when its ranges do not fit the
    /// block (the kinds this solver leaves out are not checked on reading).
    bool Cover(const TElementRecord& record, const TBlockModel& block, TCellBox& box) const;
    /// Cells of all records of one link id in one block.
    void Components(const TElementsFile& elements, const TModelFile& model);
    void Monitors(const TElementsFile& elements);

    // Bodies bounded by surfaces (CCaseBuilderSurfaces.cpp).
    /// A surface record: "NumTriangles" and twelve lines per triangle (normal, three corners),
    /// then "NumEdges" and six lines per edge. Its cells are taken later.
    void SurfaceBody(int b, const TElementRecord& record);
    /// Whether a point lies inside the triangles: the crossings of a ray along +x, nudged
    /// off the grid's planes so that it meets no edge or corner exactly.
    static bool Inside(const std::vector<TTriangle>& triangles, double x, double y, double z);
    /// The fluid cells of each surface's range whose centres lie inside it stop the flow: a
    /// still material that conducts like the fluid.
    void TakeSurfaceCells();

    const TTaskSettings& m_task;
    const std::string& m_file;
    TSolverCase m_case;
    std::vector<TReadSurface> m_surfaces;
    std::set<std::string> m_noted;
    std::map<std::string, std::vector<TSourcePiece>> m_sources;
    std::map<std::string, double> m_sourcePower;
    /// The Joule heating of the sources (by the key of m_sources) that have it, and the one
    /// the record read last gave.
    std::map<std::string, TJouleHeating> m_joule;
    TJouleHeating m_lastJoule;
    std::vector<std::pair<int, const TElementRecord*>> m_nested;
    std::vector<TFaceResistance> m_faceResistances;
    std::vector<TReadFlowSource> m_flowSources;
};

} // namespace solver
