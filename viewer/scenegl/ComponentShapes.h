// ComponentShapes: the special solids of the plot components (prism, tetrahedron, rectangular
// pyramid, heptahedron: a box with a corner cut off) as the 3-D results view draws them: for
// each shape and orientation the box corners it is made of and its face normals as signed axes,
// and the slanted face of a prism that the variable colouring fills.
#pragma once

#include <array>
#include <functional>

class CPlotComponent;
struct TMatrix4x4;

/// A normal given as signed axes: each component -1, 0 or +1.
using TSignedAxes = std::array<int, 3>;

/// The normal GL is given for signed axes on a box: each sign divided by the box's extent on
/// that axis (0 where the extent is 0), so that a slanted face's normal is right for the box's
/// proportions (GL normalises it).
void SlantedNormal(const TSignedAxes& signs, const double box[6], double out[3]);

/// The corner codes (bit 0 maximum x, bit 1 y, bit 2 z) and normals of a special solid as the
/// solid routines take them; count gives how many of each are used. False (nothing written)
/// for a type that is no special solid, or an axis or orientation out of its range.
struct TSolidLayout
{
    int cornerCount = 0;
    int corners[7] = {};
    int normalCount = 0;
    TSignedAxes normals[7] = {};
};
[[nodiscard]] bool GetSolidLayout(int type, int axis, int orientation, TSolidLayout& layout);

/// The slanted face of a prism: its two stepping directions and its normal as signed axes, and
/// whether its front faces wind counter-clockwise.
struct TSlantedFace
{
    TSignedAxes alongU;
    TSignedAxes alongV;
    TSignedAxes normal;
    bool counterClockwise;
};
[[nodiscard]] bool GetPrismSlantedFace(int axis, int orientation, TSlantedFace& face);

/// Draws the special solid in the box (min x, y, z, max x, y, z, scene coordinates) with its
/// layout: the solid, or its edges. Nothing for a type that is no special solid.
void GLDrawSpecialSolid(int type, int axis, int orientation, const double box[6], bool edges);

/// The part's box in scene coordinates: both corners through the scene matrix.
void GetSceneBox(const CPlotComponent& part, const TMatrix4x4& sceneMatrix, double box[6]);
/// The box a part's shape fills: `box`, a plate's or a flow source's widened by 0.001 on each
/// side of its plane, so that its faces have a front and a back.
void GetShapeBox(const CPlotComponent& part, const double box[6], double out[6]);

/// The plain geometry a component compiles for its solid look, in scene coordinates: the
/// special solids by their tables; a solid cylinder along its axis, lengthened at each end by
/// 0.06 of its smaller half width across; a solid surface as its mesh's triangles; any other
/// part as its box. (Fans, vents and planar resistances show symbols instead.) The first form
/// takes the part's own shape box.
void GLDrawPlainShape(const CPlotComponent& part, const TMatrix4x4& sceneMatrix);
void GLDrawPlainShape(const CPlotComponent& part, const TMatrix4x4& sceneMatrix,
                      const double shapeBox[6]);

/// The edges of a component's shape as lines, in scene coordinates, over its box (not
/// widened): the special solids' edges by their tables, a cylinder's end rims over its
/// lengthened box, each triangle of a surface part as a closed loop, any other part's twelve
/// box edges.
void GLDrawShapeEdges(const CPlotComponent& part, const TMatrix4x4& sceneMatrix,
                      const double sceneBox[6]);

/// Draws a flat part's symbol in the frame whose third axis is the part's normal axis: the
/// matrix is turned by (a + 1) × 120 degrees about (1, 1, 1) and `draw` gets the part's box in
/// that frame (scene coordinates (y, z, x) for normal axis 0, (z, x, y) for 1, (x, y, z) for 2),
/// to set its depth and draw; the matrix is put back after.
void GLInSymbolFrame(int normalAxis, const double box[6],
                     const std::function<void(double localBox[6])>& draw);
/// The depth a grille symbol takes in its frame's box: 0.2 of its smaller side, at most 0.02.
double GrilleSymbolDepth(const double localBox[6]);
/// The depth of a fan symbol.
inline constexpr double kFanSymbolDepth = 0.2;
