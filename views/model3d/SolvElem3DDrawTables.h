// The corner and normal tables of the solver-element drawing: for each cut shape and each
// row (orientation, or axis and orientation) the corners of the cell block that make up its
// faces and the sign vectors of their normals. Corner i of a block has high x when bit 0 is
// set, high y for bit 1, high z for bit 2.
#pragma once

/// A sign vector: each component -1, 0 or 1.
using TSignVector = int[3];

/// A baffle: the quad of the edges (c0, c1) and (c2, c3).
struct TBaffleRow
{
    int corners[4];
    TSignVector normal;
};

/// A prism: triangles (c0, c1, c2) and (c3, c4, c5), three side normals, two end normals.
struct TPrismRow
{
    int corners[6];
    TSignVector sides[3];
    TSignVector ends[2];
};

struct TPyramidRow
{
    int base[4];
    int apex;
    TSignVector sides[4];
    TSignVector baseNormal;
};

struct TTetrahedronRow
{
    int base[3];
    int apex;
    TSignVector sides[3];
    TSignVector baseNormal;
};

/// The block without one corner: the corner opposite the cut, the six corners around it.
struct THeptahedronRow
{
    int apex;
    int ring[6];
    TSignVector quads[3];
    TSignVector triangles[3];
    TSignVector cut;
};

/// Row axis x 4 + orientation.
extern const TBaffleRow kBaffleRows[12];
/// Row axis x 4 + orientation.
extern const TPrismRow kPrismRows[12];
/// Row axis x 8 + orientation.
extern const TPyramidRow kPyramidRows[24];
/// Row orientation.
extern const TTetrahedronRow kTetrahedronRows[8];
/// Row orientation.
extern const THeptahedronRow kHeptahedronRows[8];
