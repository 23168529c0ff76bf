// The drawers shared by every object that draws itself through IRender from triangles and
// edges (imported bodies, blowers): they reach the body only through its facets and edges.
#pragma once

#include <vector>

struct T2DViewPlacement;
class CDrawContext2D;
class IBoxFacePainter;
class IRender;
struct SurfaceEdge;
struct SurfaceFacet;
struct TImportEdge;
struct TImportTriangle;

/// OpenGL: each facet as one triangle with its normal; the painter (when given) is called
/// around each facet (face = facet index) and before each corner.
void DrawTriangles(const IRender& body, IBoxFacePainter* painter);
/// OpenGL: every edge whose hidden flag is clear, as lines.
void DrawEdges(const IRender& body);
/// 2-D: every facet filled as a polygon with the current brush and no outline, then every edge
/// whose hidden flag is clear as a line with the current pen; points mapped by the item's
/// placement in the view.
void Paint2D(const IRender& body, CDrawContext2D& context, const T2DViewPlacement& item);

/// The mesh's triangle `index` as a facet; false (facet untouched) outside the mesh.
bool CopyMeshFacet(const std::vector<TImportTriangle>& triangles, int index, SurfaceFacet& facet);
/// The mesh's edge `index`, its hidden flag as flag 1; false (edge untouched) outside the mesh.
bool CopyMeshEdge(const std::vector<TImportEdge>& edges, int index, SurfaceEdge& edge);
