// GLPrimitives: the immediate-mode drawing routines of the 3-D pictures: boxes whose faces and
// edges are chosen by flag bits, painted boxes, cylinders and cones along an axis, octahedra,
// prisms, pyramids, cut-corner boxes, clip planes around a box and the rotation that turns an
// axis onto a direction. Each routine has its own glBegin/glEnd pairs; colour, material and
// lighting are the caller's, and the GL state is left as it was found.
//
// Box corners are numbered by bits: bit 0 the maximum x, bit 1 the maximum y, bit 2 the
// maximum z. Faces 0 to 5 are -x, +x, -y, +y, -z, +z (face bit 1 << face); edge bits 0x100 to
// 0x80000 (see TBoxPiece.h).
#pragma once

#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include <cstdint>
#include <span>
#include <vector>

class IBoxFacePainter;
class TBoxPieceList;

/// Each face whose bit is set as one triangle strip with its normal; inward draws the faces
/// as seen from inside (inward normals, reversed winding) and reports face i ^ 1 to the
/// painter's BeginFace and Vertex.
void GLDrawBoxFaces(const TBox3D& box, std::uint32_t faceBits, bool outward,
                    IBoxFacePainter* painter);
/// Every edge whose bit is set, in one GL_LINES batch, each after its normal (negated inward).
void GLDrawBoxEdges(const TBox3D& box, std::uint32_t edgeBits, bool outward);
/// The twelve edges: the rectangles at z0 and z1 and the four lines joining them.
void GLDrawBoxWireframe(double x0, double y0, double z0, double x1, double y1, double z1);
/// The wireframe and the outlines of n equally spaced sections across each axis.
void GLDrawBoxSections(const TBox3D& box, int n);
/// The six faces as quads with their normals; with a painter face by face.
void GLDrawPaintedBox(double x0, double y0, double z0, double x1, double y1, double z1,
                      IBoxFacePainter* painter);
/// The rectangle at height z facing +z, and again facing -z.
void GLDrawTwoSidedRect(double x0, double y0, double x1, double y1, double z);
/// GLDrawBoxFaces of every piece with the piece's flags masked by faceMask.
void GLDrawPieceFaces(const TBoxPieceList& pieces, bool outward, IBoxFacePainter* painter,
                      std::uint32_t faceMask);
/// The segments (pairs of points) as lines when there are any, else the edges of every piece
/// by its own flags, outward.
void GLDrawPieceEdges(const TBoxPieceList& pieces, std::span<const TPoint3D> segments);

/// The faces of a box whose bits (1 << face, faces -x +x -y +y -z +z) are set, as separate
/// outward triangles of x y z nx ny nz per vertex, for GLDrawFaceArray.
void AppendBoxFaceTriangles(const TBox3D& box, std::uint32_t faces, std::vector<float>& out);
/// The box edges whose bits are set (the piece edge bits; all twelve with 0xFFFFFFFF), as line
/// ends of x y z, for GLDrawLineArray.
void AppendBoxEdgeLines(const TBox3D& box, std::uint32_t edgeBits, std::vector<float>& out);
/// The corners of each face (-x +x -y +y -z +z) as GLDrawPaintedBox draws its quads:
/// counter-clockwise seen from outside the box.
inline constexpr int kBoxFaceQuads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                            {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
/// The twelve box edges as corner pairs, the lower corner first, in the order of the edge bits.
inline constexpr int kBoxEdgeCorners[12][2] = {{0, 1}, {2, 3}, {6, 7}, {4, 5}, {0, 2}, {4, 6},
                                               {5, 7}, {1, 3}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
/// A box corner (numbered by bits as above) in float, as every box array of floats takes it.
inline void BoxCornerFloats(const TBox3D& box, int corner, float (&out)[3])
{
    out[0] = static_cast<float>((corner & 1) ? box.max.x : box.min.x);
    out[1] = static_cast<float>((corner & 2) ? box.max.y : box.min.y);
    out[2] = static_cast<float>((corner & 4) ? box.max.z : box.min.z);
}
/// The eight corners of a box appended to `corners` (x y z each) and its twelve edges as
/// index pairs into them appended to `indices`, for GLDrawIndexedLines.
void AppendBoxEdgeIndexed(const TBox3D& box, std::vector<float>& corners,
                          std::vector<std::uint32_t>& indices);
/// The index pairs as lines between the corners; nothing when an index lies outside them.
void GLDrawIndexedLines(std::span<const float> corners, std::span<const std::uint32_t> indices);
/// What GLDrawPieceFaces draws outward, appended to `out` as separate triangles of
/// x y z nx ny nz per vertex with the same winding, for GLDrawFaceArray.
void AppendPieceFaceTriangles(const TBoxPieceList& pieces, std::uint32_t faceMask,
                              std::vector<float>& out);
/// What GLDrawPieceEdges draws, appended to `out` as line ends of x y z, for GLDrawLineArray.
void AppendPieceEdgeLines(const TBoxPieceList& pieces, std::span<const TPoint3D> segments,
                          std::vector<float>& out);
/// Vertices first to first + count - 1 of an array from AppendPieceFaceTriangles as triangles,
/// and of one from AppendPieceEdgeLines as lines: one call where immediate mode needs one per
/// face or edge.
void GLDrawFaceArray(std::span<const float> vertices, int first, int count);
void GLDrawLineArray(std::span<const float> vertices, int first, int count);

/// A 20-facet cylinder inscribed in the box along the axis (0, 1, 2); a cone with its apex at
/// the box's maximum along the axis.
void GLDrawAxisCylinder(const TBox3D& box, int axis, bool cone);
void GLDrawOctahedron(const TPoint3D& centre, double r);
void GLDrawOctahedronWire(const TPoint3D& centre, double r);
/// n side quads between the polygons p0 and p1 (n points each), then the two caps.
void GLDrawPrism(std::span<const TPoint3D> p0, std::span<const TPoint3D> p1,
                 std::span<const TPoint3D> sideNormals, const TPoint3D& capNormal0,
                 const TPoint3D& capNormal1);
void GLDrawPrismWire(std::span<const TPoint3D> p0, std::span<const TPoint3D> p1);
void GLDrawPyramid(const TPoint3D& apex, std::span<const TPoint3D> base,
                   std::span<const TPoint3D> sideNormals, const TPoint3D& baseNormal);
void GLDrawPyramidWire(const TPoint3D& apex, std::span<const TPoint3D> base);
/// The quad a0, a1, b1, b0 (two edges running the same way) with the normal, then reversed
/// with the normal negated.
void GLDrawTwoSidedQuad(const TPoint3D edgeA[2], const TPoint3D edgeB[2],
                        const TPoint3D& normal);
/// A box with the corner opposite `apex` cut off; ring holds the six corners P0..P5 around
/// the cut.
void GLDrawCutCornerBox(const TPoint3D& apex, const TPoint3D ring[6],
                        const TPoint3D quadNormals[3], const TPoint3D triangleNormals[3],
                        const TPoint3D& cutNormal);
void GLDrawCutCornerWire(const TPoint3D& apex, const TPoint3D ring[6]);

// The viewer's names and argument forms of the solids above, as its scene code calls them.

/// Kind 0 a closed cylinder, kind 1 a cone (GLDrawAxisCylinder over the box).
void GLDrawAxisSolid(double x0, double y0, double z0, double x1, double y1, double z1, int axis,
                     int kind);
/// GLDrawTwoSidedRect.
void GLDrawRectZ(double x0, double y0, double x1, double y1, double z);
/// GLDrawCutCornerBox: `far` is the corner opposite the cut one.
void GLDrawHeptahedron(const TPoint3D& far, const TPoint3D ring[6], const TPoint3D quadNormals[3],
                       const TPoint3D triangleNormals[3], const TPoint3D& cutNormal);
/// The edges of the same solids from the same corner lists.
void GLDrawPrismEdges(std::span<const TPoint3D> p0, std::span<const TPoint3D> p1);
void GLDrawPyramidEdges(const TPoint3D& apex, std::span<const TPoint3D> base);
void GLDrawHeptahedronEdges(const TPoint3D& far, const TPoint3D ring[6]);
/// The rims of GLDrawAxisSolid's solid as 20-sided loops: both ends of a cylinder, the base of
/// a cone.
void GLDrawCylinderEdges(double x0, double y0, double z0, double x1, double y1, double z1,
                         int axis, int kind);

/// A ring of n point pairs about the z axis: pair i at the angle 2 pi i / n is
/// (r cos, r sin, -h / 2), (r cos, r sin, +h / 2), with the normal (cos, sin, 0) when `normals`
/// is not empty. Returns n; 0 (nothing written) when n < 1 or an array is too small (6 n
/// doubles of points, 3 n of normals).
int GLMakeRingPoints(double r, double h, int n, std::span<double> points,
                     std::span<double> normals);
/// A square of half side b with a round opening of radius a, as m = n / 4 point pairs per
/// quarter: pair i of the first quarter joins the circle point at -45 + 90 i / m degrees to the
/// point (b, -b + 2 b i / m, 0) of the square's right side; the next three quarters are the
/// same pairs turned by 90, 180 and 270 degrees about z. Normals, one per point when `normals`
/// is not empty: (-cos, -sin, 0) at the circle, the side's outward axis at the square. Returns
/// 4 m; 0 (nothing written) when m < 1 or an array is too small (6 doubles per pair each).
int GLMakeSquareRingPoints(double a, double b, int n, std::span<double> points,
                           std::span<double> normals);
/// One quad strip through the n point pairs, closed by repeating the first pair; each pair's
/// second point is sent first, so that a ring of GLMakeRingPoints faces away from its axis.
/// `normals` holds one normal per pair (3 doubles), or none: the caller's normal holds.
/// Reversed sends each pair's first point first and negates the normals: the ring then faces
/// its axis. Nothing when the arrays are shorter than n pairs.
void GLDrawRingSide(int n, std::span<const double> points, std::span<const double> normals,
                    bool reversed = false);

/// User clip planes 0 to 5 in pairs around the box, but for the pair of the free axis.
void GLSetBoxClipPlanes(const TBox3D& box, int freeAxis);
void GLEnableBoxClipPlanes(int freeAxis, bool on);
/// The column-major rotation that turns the unit vector of the axis onto the direction;
/// returns the direction's length.
double GLAxisRotationMatrix(int axis, const double direction[3], double matrix[16]);
void GLIdentityMatrix(double matrix[16]);
/// A line arrowhead along +z: four lines from the tip (0, 0, z + h) and the base square of
/// half-diagonal w at z.
void GLDrawArrowHead(double w, double h, double z);
