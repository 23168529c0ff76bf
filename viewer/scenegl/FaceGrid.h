// FaceGrid: a component's face coloured by a variable: the face's cells between the grid
// lines, each drawn as a fan round its centre with the 1-D palette texture's coordinate of
// every corner's value, so that the colours follow the values across the face.
#pragma once

#include "viewer/scenegl/ComponentShapes.h"

#include <span>
#include <vector>

/// One face to be drawn cell by cell.
struct TFaceGrid
{
    /// How a step along the value grid's columns (u) and rows (v) moves on each scene axis, in
    /// coordinate lines; the face's normal as signed axes.
    TSignedAxes alongU{};
    TSignedAxes alongV{};
    TSignedAxes normal{};
    /// Index of the first node's coordinate line on each axis.
    int start[3] = {};
    /// The coordinate lines of each axis (scene coordinates).
    std::span<const double> lines[3];
    /// The face's node count along u and v (its coordinate lines).
    int columns = 0;
    int rows = 0;
    /// The values, columns fastest; a grid with fewer columns or rows than the face (a plate's
    /// widened thickness) repeats its last one.
    std::span<const double> values;
    int valueColumns = 0;
    int valueRows = 0;
    /// The front faces wind counter-clockwise (else clockwise).
    bool counterClockwise = true;
    /// The variable's palette range.
    double min = 0;
    double max = 1;
};

/// Draws every cell of the face: a fan of the centre (the mean of the four values) and the four
/// corners, with the face's normal (a slanted one divided by the cell's extents) and texture
/// coordinates on the palette range. Nothing for a face without cells or with fewer values
/// than its grid claims.
void DrawFaceGrid(const TFaceGrid& face);
/// DrawFaceGrid inside a state whose front faces wind counter-clockwise: the cells of a face
/// whose front winds clockwise are wound the other way, so that no state changes between
/// faces (a display list keeps the faces of many parts in one draw).
void DrawFaceGridCells(const TFaceGrid& face);

/// Face (axis i, side j) of the box that `lines` (the coordinate lines of the three axes, none
/// empty) span, without values: u along (i + 1) mod 3, v along (i + 2) mod 3, the outward
/// normal, and the winding that makes the outer side the front.
TFaceGrid BoxFaceGrid(const std::span<const double> lines[3], int i, int j);

/// The six faces of a box, each complete: `lines` the coordinate lines of the three axes,
/// `layers[2 i + j]` the values of the face at the minimum (j = 0) or maximum (j = 1) of axis
/// i with its column count along axis (i + 1) mod 3 and row count along (i + 2) mod 3.
struct TFaceLayer
{
    std::span<const double> values;
    int columns = 0;
    int rows = 0;
};
void DrawBoxFaceGrids(const std::span<const double> lines[3], const TFaceLayer layers[6],
                      double min, double max);
