// The operations the block approximation of an imported body calls on its import data: the
// inside test of a grid cell, the fill estimate of a block of cells, the area of a triangle
// with a corner moved, the welding of mesh corners and the sort comparators.
#pragma once

#include <vector>

class CStlImportData;
class TMeshVertex;
struct StlTriangle;
struct TPoint3D;

/// The volume of the cell inside the body, estimated from eight sample points at the quarter
/// points, and on each axis where the samples disagree, a grid line at the cell's middle
/// (within the axis's step of a line, that line loses its fixed flag instead); `refined` is
/// set to 1 when a line was inserted. 0 without a mesh (CStlImportData::BuildMesh).
double TestApproxCell(CStlImportData& data, double x0, double x1, double y0, double y1, double z0,
                      double z1, int& refined);

/// The volume inside the body of the cells i0..i1, j0..j1, k0..k1 of the grid lines: the first
/// and last slab along `axis` tested with TestApproxCell, the slabs between counted full. 0 for
/// a range outside the lines or an axis outside 0 to 2.
double EstimateRangeFill(CStlImportData& data, int axis, int i0, int i1, int j0, int j1, int k0,
                         int k1, int& refined);

/// Half the length of (P3 - P1) x (P2 - P1), with corner 1, 2 or 3 replaced by `p` as `which`
/// says (any other value keeps the triangle).
double TriangleAreaWithVertex(const StlTriangle& t, int which, const TPoint3D& p);

/// Makes every run of vertices with exactly equal coordinates share the run's first vertex
/// (first in x, y, z order); the others are freed. The vertices must belong to no edge yet.
void WeldVertexList(std::vector<TMeshVertex*>& vertices);

/// qsort comparators: doubles with the larger first, ints with the smaller first.
int CompareDoublesDescending(const void* a, const void* b);
int CompareIntsAscending(const void* a, const void* b);
