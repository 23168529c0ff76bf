// The element builders: the table that picks a builder by a component's geometry code and
// the pass (box, cut-cell, surface), the rules every builder follows for the property set of
// an element, and the box-pass builders of rectangles, boxes and the compact kinds that the
// solver sees as solid blocks.
#pragma once

#include "foundation/ObjRefHolder.h"

class CApproxFragmentObj;
class CGridNode;
class CModelProps;
class CPreprocObj;
class CSolvElem;
class CSolvElemsContainer;
class CTransform;
class SurfaceFunction;

/// A builder appends the elements of one fragment to the block.
using ElementBuilder = void (*)(CSolvElemsContainer& block, CApproxFragmentObj& fragment);

inline constexpr int kGeometryCodeCount = 13;
inline constexpr int kElementPassCount = 3;

/// The builder of a geometry code and pass (0 box, 1 cut-cell, 2 surface); null when the
/// shape makes no element in that pass, or when its builder is not in this program yet
/// (see IsElementBuilderPending). Codes outside 0..12 give null.
ElementBuilder GetElementBuilder(int geometryCode, int pass);
/// Whether the shape makes elements in that pass but its builder is not in this program yet.
bool IsElementBuilderPending(int geometryCode, int pass);

// ---- Rules shared by the builders ------------------------------------------------------
/// The fragment's six bounding grid nodes; false when one is missing (no cells).
bool GetFragmentNodes(const CApproxFragmentObj& fragment, CGridNode* (&out)[6]);
/// The component's set for one solver element: its copy turned into global axes with the
/// heat power times `share`, or the set itself for kinds without a copy rule and where the
/// copy would hold the same values (a whole block whose placement moves no conductivity), so
/// that large models do not copy a set per element. The result may thus be the model's own
/// set: whoever changes an element's set changes a copy of it.
ObjRefHolder<CModelProps> CloneForElement(const CPreprocObj& object, double share);
/// The same with another placement than the component's own.
ObjRefHolder<CModelProps> CloneForElement(const CPreprocObj& object, const CTransform& placement,
                                          double share);
/// After an element with a cloned set: a box with the clone's embedded heat source on the
/// same nodes, when the clone has one.
void AddHeatSourceCompanion(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                            CModelProps& clone, CGridNode* const (&nodes)[6]);
/// Names the object's component in the session log, once per build of the block, with the
/// reason it makes no element ("makes no ...").
void LogRefusedShape(CSolvElemsContainer& block, const CPreprocObj& object, const char* what);
/// The global axis of the component's local axis and the sign with which it falls there.
int GlobalAxisOf(const CPreprocObj& object, int localAxis);
int GlobalSignOf(const CPreprocObj& object, int localAxis);

// ---- Box-pass builders -----------------------------------------------------------------
void BuildRectElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildBoxElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildCoolingPipeElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildHeatPipeElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildResistorElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildThermalViaElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildColdPlateElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildFluidRegionElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);

/// Conductivity across a heat pipe by its pipe type (0, 1, other).
inline constexpr double kHeatPipeCrossConductivity[3] = {198.1, 102.5, 11.3};
/// Axial conductivity of a resistor network's block.
inline constexpr double kResistorNetworkConductivity = 30.0;
/// Conductivity of the wall plates of a fluid region.
inline constexpr double kRegionWallConductivity = 1000.0;
/// How near a fragment face must lie to the region's box to get a wall plate (model units).
inline constexpr double kRegionWallTolerance = 0.001;

// ---- Cut-cell builders: staircases and cut cells of sloped and curved shapes ----------
void BuildBaffleSteps(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildCylinderCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildPrismCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildTetrahedronCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildPyramidCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildCapCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildDiskCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildInclinedBlockCells(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
/// The cells of the fragment under (`rising`: between the base and) the surface's heights
/// over the footprint in the plane of the component's local x and y: boxes for the full cells,
/// cut cells where the surface crosses a column's top cell.
void BuildCellsUnderSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                            const SurfaceFunction& surface, bool rising);

// ---- Surface-pass builders: the true boundary of non-box shapes as triangles -----------
void BuildBaffleSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildCylinderSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildPrismSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildTetrahedronSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildPyramidSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildCapSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildDiskSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
void BuildInclinedBlockSurface(CSolvElemsContainer& block, CApproxFragmentObj& fragment);
/// Arbitrary geometry: a surface of the owning object's facets and visible edges, placed like
/// the component (a blower's surface cuts the flow field); an imported body adds one box per
/// approximation box (snapped to the grid, at least a cell thick, overlaps given to the
/// earlier box) sharing the component's set by volume, and keeps their volume in the body.
/// Nothing for an owner without facets.
void BuildArbitraryElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment);

// ---- Small operations of the cut-cell and surface builders -----------------------------
/// Even-odd rule; the edge from vertex i-1 to i counts when exactly one end has y' <= y and
/// x lies left of it at y. 1 inside, 0 outside.
int PointInPolygon(int n, const double* xs, const double* ys, double x, double y);
/// first <= v < last.
inline bool InHalfOpenRange(int v, int first, int last)
{
    return first <= v && v < last;
}
/// first < v <= last.
inline bool InHalfOpenRangeAbove(int v, int first, int last)
{
    return first < v && v <= last;
}
