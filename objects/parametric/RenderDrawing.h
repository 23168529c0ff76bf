// The drawers shared by every object that draws itself through IRender from triangles and
// edges (imported bodies, blowers): they reach the body only through its facets and edges.
#pragma once

class IBoxFacePainter;
class IRender;

/// OpenGL: each facet as one triangle with its normal; the painter (when given) is called
/// around each facet (face = facet index) and before each corner.
void DrawTriangles(const IRender& body, IBoxFacePainter* painter);
/// OpenGL: every edge whose hidden flag is clear, as lines.
void DrawEdges(const IRender& body);
