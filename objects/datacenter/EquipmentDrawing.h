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

/// How far the views lift a shell off the floor, so that the floor's plate does not hide its
/// bottom, m.
inline constexpr double kShellLift = 0.001;

/// Triangles and edges of a closed box shell.
inline constexpr int kBoxShellTriangles = 12;
inline constexpr int kBoxShellEdges = 12;

/// Triangle `index` of the box shell (two per face, faces -x +x -y +y -z +z), counter-clockwise
/// seen from outside, with its outward normal; false outside 0 to 11.
bool GetBoxShellTriangle(const TPoint3D& size, int index, SurfaceFacet& facet);
/// Edge `index` of the box shell: the four edges of the rear face (z = 0) from the origin
/// along x, those of the front face in the same way, then the four joining them; false
/// outside 0 to 11.
bool GetBoxShellEdge(const TPoint3D& size, int index, SurfaceEdge& edge);

/// The faces of the box through the painter (which gives each face its look), and its edges.
void DrawBoxShell3D(const TPoint3D& size, IBoxFacePainter* painter);
void DrawBoxShellEdges3D(const TPoint3D& size);
/// An arrow of length `size` along `axis` whose tip or tail (with `outward`) is at `at`,
/// pointing the positive way along the axis unless `reverse`.
void DrawAxisArrow3D(const TPoint3D& at, int axis, double size, bool reverse);

/// The unit of the flow arrows: a small share of the largest extent of the active document's
/// model (of the equipment's own size when there is none).
double GetFlowArrowUnit(const TPoint3D& size);
/// The arrow of an opening whose flat box has the centre `centre` on a face with normal along
/// `axis`, `outward` (+1 or -1) pointing out of the equipment: an outlet's shaft runs from the
/// centre out to `unit` and its head on to 2 `unit`; an inlet's shaft runs from 2 `unit` to
/// `unit` and its head on to the centre. The head is a wire pyramid.
void DrawOpeningArrow3D(const TPoint3D& centre, int axis, double outward, double unit, bool inlet);

/// The red cross on the top face of a unit that is turned off, in 3-D.
void DrawFailureCross3D(const CCoolMdl& object);
/// The two segments of that cross (start and end of each) on the top face of a unit that is
/// turned off; false for one that is not.
bool GetFailureCross(const CCoolMdl& object, TPoint3D (&ends)[4]);
