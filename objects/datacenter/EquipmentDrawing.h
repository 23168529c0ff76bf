// EquipmentDrawing: the pictures data-centre equipment draws of itself in the 3-D views (its
// box shell, the failure cross of a unit that is turned off, flow arrows) and the
// triangles and edges of its box shell that the solver's surfaces are made of. Coordinates are
// the equipment's own: a box from the origin to its size.
#pragma once

#include "foundation/TPoint3D.h"

class CCoolMdl;
class IBoxFacePainter;
struct SurfaceEdge;
struct SurfaceFacet;

/// Triangles and edges of a closed box shell.
inline constexpr int kBoxShellTriangles = 12;
inline constexpr int kBoxShellEdges = 12;

/// Triangle `index` of the box shell (two per face, faces -x +x -y +y -z +z), counter-clockwise
/// seen from outside, with its outward normal; false outside 0 to 11.
bool GetBoxShellTriangle(const TPoint3D& size, int index, SurfaceFacet& facet);
/// Edge `index` of the box shell; false outside 0 to 11.
bool GetBoxShellEdge(const TPoint3D& size, int index, SurfaceEdge& edge);

/// The faces of the box through the painter (which gives each face its look), and its edges.
void DrawBoxShell3D(const TPoint3D& size, IBoxFacePainter* painter);
void DrawBoxShellEdges3D(const TPoint3D& size);
/// An arrow of length `size` along `axis` whose tip or tail (with `outward`) is at `at`,
/// pointing the positive way along the axis unless `reverse`.
void DrawAxisArrow3D(const TPoint3D& at, int axis, double size, bool reverse);

/// The red cross on the top face of a unit that is turned off, in 3-D.
void DrawFailureCross3D(const CCoolMdl& object);
/// The two segments of that cross (start and end of each) on the top face of a unit that is
/// turned off; false for one that is not.
bool GetFailureCross(const CCoolMdl& object, TPoint3D (&ends)[4]);
