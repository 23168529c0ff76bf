// GLPrimitives: boxes, solids, markers, clip planes and axis rotations in immediate mode.
#include "common/gl/GLPrimitives.h"

#include "common/gl/IBoxFacePainter.h"
#include "foundation/TBoxPieceList.h"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace
{
// Emits boxes, solids, rings and markers, either straight to GL in immediate mode or as float
// arrays drawn later. The box routines share one corner numbering: bit 0 of a corner number is the
// upper x, bit 1 the upper y, bit 2 the upper z. One flags word selects faces by bits 0 to 5 and
// edges by bits 8 to 19, and the tables below turn those bits into corners. The Append functions
// fill arrays that GLDrawFaceArray, GLDrawLineArray and GLDrawIndexedLines take, and the ring
// point functions feed GLDrawRingSide. The drawing functions need a current GL context and use the
// caller's colours and matrices.
constexpr float kD = 0.70710677f; // sqrt(1/2) as the float the normals carry

// Faces come in the order -x, +x, -y, +y, -z, +z. The first three corners of a strip run
// counterclockwise seen from outside: face 1 starts 1, 3, 5, and (y step) x (z step) points to +x.
constexpr int kOutwardStrip[6][4] = {{0, 4, 2, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                     {2, 6, 3, 7}, {0, 2, 1, 3}, {4, 5, 6, 7}};
// The outward strips with their two middle corners swapped, which reverses the winding.
constexpr int kInwardStrip[6][4] = {{0, 2, 4, 6}, {1, 5, 3, 7}, {0, 4, 1, 5},
                                    {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 6, 5, 7}};
// Faces 2 * axis and 2 * axis + 1 are opposites, so i ^ 1 gives the face across the box.
constexpr float kFaceNormal[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                     {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};

// An edge runs from its lower corner a to its upper corner b, whose numbers differ in one bit, the
// bit of the edge's axis. The normal points halfway between those of the two faces that meet
// there.
struct TEdge
{
    std::uint32_t bit;
    int a, b;
    float normal[3];
};
constexpr TEdge kEdges[12] = {
    {0x100, 0, 1, {0, -kD, -kD}},   {0x200, 2, 3, {0, kD, -kD}},
    {0x400, 6, 7, {0, kD, kD}},     {0x800, 4, 5, {0, -kD, kD}},
    {0x1000, 0, 2, {-kD, 0, -kD}},  {0x2000, 4, 6, {-kD, 0, kD}},
    {0x4000, 5, 7, {kD, 0, kD}},    {0x8000, 1, 3, {kD, 0, -kD}},
    {0x10000, 0, 4, {-kD, -kD, 0}}, {0x20000, 1, 5, {kD, -kD, 0}},
    {0x40000, 3, 7, {kD, kD, 0}},   {0x80000, 2, 6, {-kD, kD, 0}},
};

// Compared while compiling, so the order here cannot drift from kBoxEdgeCorners, which other code
// uses to walk the same edges.
constexpr bool EdgeTablesAgree()
{
    for (int i = 0; i < 12; ++i)
        if (kEdges[i].a != kBoxEdgeCorners[i][0] || kEdges[i].b != kBoxEdgeCorners[i][1])
            return false;
    return true;
}
static_assert(EdgeTablesAgree(), "the public edge table follows the edge bits");

// Converts the corners to float once per box, so faces and edges that share a corner use identical
// coordinates.
struct TFloatCorners
{
    float c[8][3];
    explicit TFloatCorners(const TBox3D& box)
    {
        for (int k = 0; k < 8; ++k)
            BoxCornerFloats(box, k, c[k]);
    }
};

void Vertex(const TPoint3D& p)
{
    glVertex3d(p.x, p.y, p.z);
}

void Normal(const TPoint3D& n)
{
    glNormal3d(n.x, n.y, n.z);
}

void Line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    glVertex3d(x0, y0, z0);
    glVertex3d(x1, y1, z1);
}

/// The four edges of the rectangle across `axis` at `at` within the box, as line pairs.
void SectionOutline(const TBox3D& box, int axis, double at)
{
    // The two other axes in cyclic order: for axis 1 (y) they are 2 (z) and 0 (x).
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const double lo[2] = {box.min[a], box.min[b]}, hi[2] = {box.max[a], box.max[b]};
    const double corners[4][2] = {{lo[0], lo[1]}, {hi[0], lo[1]}, {hi[0], hi[1]}, {lo[0], hi[1]}};
    // GL_LINES takes separate pairs, so both ends of a side are issued and a section adds eight
    // vertices. The caller holds the glBegin.
    for (int i = 0; i < 4; ++i)
    {
        const double* p = corners[i];
        const double* q = corners[(i + 1) % 4];
        double v[3];
        v[axis] = at;
        v[a] = p[0];
        v[b] = p[1];
        glVertex3dv(v);
        v[a] = q[0];
        v[b] = q[1];
        glVertex3dv(v);
    }
}

// The clip-plane pairs each free axis keeps.
bool KeepsPlanePair(int freeAxis, int pair)
{
    // A free axis outside 0 to 2 matches no pair, so all six planes are kept.
    return pair != freeAxis;
}
} // namespace

void GLDrawBoxFaces(const TBox3D& box, std::uint32_t faceBits, bool outward,
                    IBoxFacePainter* painter)
{
    // Bits from 6 up are edge bits and mean nothing here; a piece without faces returns before its
    // corners are computed.
    if ((faceBits & 0x3F) == 0)
        return;
    const TFloatCorners corners(box);
    for (int i = 0; i < 6; ++i)
    {
        if (!(faceBits & (1u << i)))
            continue;
        const float sign = outward ? 1.0f : -1.0f;
        glNormal3f(sign * kFaceNormal[i][0], sign * kFaceNormal[i][1], sign * kFaceNormal[i][2]);
        // n numbers the direction the drawn side looks in: seen from inside, the face on -x (0)
        // looks towards +x (1).
        const int n = outward ? i : (i ^ 1);
        const int* strip = outward ? kOutwardStrip[i] : kInwardStrip[i];
        // Called ahead of glBegin because state changes such as binding a texture are not allowed
        // between glBegin and glEnd.
        if (painter)
            painter->BeginFace(n);
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < 4; ++k)
        {
            const float* c = corners.c[strip[k]];
            // GL attaches the current attributes to a vertex when glVertex is called, so the
            // painter has to set its own first.
            if (painter)
                painter->Vertex(n, TPoint3D{c[0], c[1], c[2]});
            glVertex3fv(c);
        }
        glEnd();
        if (painter)
            painter->EndFace(i);
    }
}

// Bits 0 to 5 are ignored here, so a piece's whole flags word can be passed. The `outward` flag
// changes just the sign of the normals; a line has no winding to turn.
void GLDrawBoxEdges(const TBox3D& box, std::uint32_t edgeBits, bool outward)
{
    const TFloatCorners corners(box);
    const float sign = outward ? 1.0f : -1.0f;
    glBegin(GL_LINES);
    for (const TEdge& e : kEdges)
    {
        if (!(edgeBits & e.bit))
            continue;
        glNormal3f(sign * e.normal[0], sign * e.normal[1], sign * e.normal[2]);
        glVertex3fv(corners.c[e.a]);
        glVertex3fv(corners.c[e.b]);
    }
    glEnd();
}

// Two loops of four and four uprights make the twelve edges, each drawn once. No normal is set, so
// the current one applies.
void GLDrawBoxWireframe(double x0, double y0, double z0, double x1, double y1, double z1)
{
    glBegin(GL_LINE_LOOP);
    glVertex3d(x0, y0, z0);
    glVertex3d(x1, y0, z0);
    glVertex3d(x1, y1, z0);
    glVertex3d(x0, y1, z0);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex3d(x0, y0, z1);
    glVertex3d(x1, y0, z1);
    glVertex3d(x1, y1, z1);
    glVertex3d(x0, y1, z1);
    glEnd();
    glBegin(GL_LINES);
    Line(x0, y0, z0, x0, y0, z1);
    Line(x1, y0, z0, x1, y0, z1);
    Line(x1, y1, z0, x1, y1, z1);
    Line(x0, y1, z0, x0, y1, z1);
    glEnd();
}

void GLDrawBoxSections(const TBox3D& box, int n)
{
    GLDrawBoxWireframe(box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z);
    if (n <= 0)
        return;
    glBegin(GL_LINES);
    // The n sections of an axis split the box into n + 1 equal slabs: n = 3 puts them at 1/4, 1/2
    // and 3/4 of the extent. The end faces are left out because the wireframe has drawn their
    // outlines.
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 1; i <= n; ++i)
            SectionOutline(box, axis, box.min[axis] + (box.max[axis] - box.min[axis]) * i / (n + 1));
    glEnd();
}

void GLDrawPaintedBox(double x0, double y0, double z0, double x1, double y1, double z1,
                      IBoxFacePainter* painter)
{
    const TBox3D box(TPoint3D{x0, y0, z0}, TPoint3D{x1, y1, z1});
    // Without a painter, the six faces share a single glBegin. With one, a face needs its own
    // glBegin and glEnd pair, so that BeginFace and EndFace run between primitives.
    if (!painter)
    {
        glBegin(GL_QUADS);
        for (int i = 0; i < 6; ++i)
        {
            glNormal3d(kFaceNormal[i][0], kFaceNormal[i][1], kFaceNormal[i][2]);
            for (int k = 0; k < 4; ++k)
                Vertex(BoxCorner(box, kBoxFaceQuads[i][k]));
        }
        glEnd();
        return;
    }
    for (int i = 0; i < 6; ++i)
    {
        painter->BeginFace(i);
        glNormal3d(kFaceNormal[i][0], kFaceNormal[i][1], kFaceNormal[i][2]);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k)
        {
            const TPoint3D corner = BoxCorner(box, kBoxFaceQuads[i][k]);
            painter->Vertex(i, corner);
            Vertex(corner);
        }
        glEnd();
        painter->EndFace(i);
    }
}

// The same four corners are issued twice, the second time in reverse order, so with culling on,
// one of the two quads faces the viewer from either side. With x0 < x1 and y0 < y1 the first is
// counterclockwise seen from +z.
void GLDrawTwoSidedRect(double x0, double y0, double x1, double y1, double z)
{
    glBegin(GL_QUADS);
    glNormal3d(0, 0, 1);
    glVertex3d(x0, y0, z);
    glVertex3d(x1, y0, z);
    glVertex3d(x1, y1, z);
    glVertex3d(x0, y1, z);
    glNormal3d(0, 0, -1);
    glVertex3d(x0, y1, z);
    glVertex3d(x1, y1, z);
    glVertex3d(x1, y0, z);
    glVertex3d(x0, y0, z);
    glEnd();
}

void GLDrawPieceFaces(const TBoxPieceList& pieces, bool outward, IBoxFacePainter* painter,
                      std::uint32_t faceMask)
{
    // A face is drawn when both the mask and the piece's own flags have its bit, so the mask can
    // hide faces but not add any.
    for (const TBoxPiece& piece : pieces)
        GLDrawBoxFaces(piece.box, faceMask & piece.flags, outward, painter);
}

void GLDrawPieceEdges(const TBoxPieceList& pieces, std::span<const TPoint3D> segments)
{
    // Given segments replace the edges of the pieces entirely; the flags are consulted just when
    // there are none.
    if (!segments.empty())
    {
        glBegin(GL_LINES);
        // Points are taken two by two, and an odd last point is dropped.
        for (size_t i = 0; i + 1 < segments.size(); i += 2)
        {
            Vertex(segments[i]);
            Vertex(segments[i + 1]);
        }
        glEnd();
        return;
    }
    for (const TBoxPiece& piece : pieces)
        GLDrawBoxEdges(piece.box, piece.flags, true);
}

void AppendBoxFaceTriangles(const TBox3D& box, std::uint32_t faces, std::vector<float>& out)
{
    // A strip a b c d is the triangles a b c and c b d.
    constexpr int kStripTriangles[6] = {0, 1, 2, 2, 1, 3};
    // The size below is worked out from the number of set bits, so edge bits must go first; left
    // in, they would add room that the loop never fills.
    faces &= 0x3F;
    if (faces == 0)
        return;
    const TFloatCorners corners(box);
    // Grown once and written in place: this runs for every box of a grid in every frame.
    const std::size_t start = out.size();
    // Six vertices of six floats (position, then normal) per face: three faces add 108 floats.
    out.resize(start + static_cast<std::size_t>(std::popcount(faces)) * 6 * 6);
    // Taken after the resize, which may have moved the storage.
    float* v = out.data() + start;
    for (int i = 0; i < 6; ++i)
    {
        if (!(faces & (1u << i)))
            continue;
        for (const int k : kStripTriangles)
        {
            const float* c = corners.c[kOutwardStrip[i][k]];
            *v++ = c[0];
            *v++ = c[1];
            *v++ = c[2];
            *v++ = kFaceNormal[i][0];
            *v++ = kFaceNormal[i][1];
            *v++ = kFaceNormal[i][2];
        }
    }
}

// The array form of GLDrawBoxEdges: two vertices per edge and three floats per vertex, without
// normals, which is the layout GLDrawLineArray takes.
void AppendBoxEdgeLines(const TBox3D& box, std::uint32_t edgeBits, std::vector<float>& out)
{
    const TFloatCorners corners(box);
    for (const TEdge& e : kEdges)
        if (edgeBits & e.bit)
            for (const int k : {e.a, e.b})
                out.insert(out.end(), {corners.c[k][0], corners.c[k][1], corners.c[k][2]});
}

void AppendBoxEdgeIndexed(const TBox3D& box, std::vector<float>& corners,
                         std::vector<std::uint32_t>& indices)
{
    // The number of corners already present, which shifts this box's indices: with 24 floats in
    // the list, the base is 8 and edge 0-1 becomes 8-9. The list must hold whole corners of three
    // floats.
    const auto base = static_cast<std::uint32_t>(corners.size() / 3);
    const TFloatCorners c(box);
    for (const auto& corner : c.c)
        corners.insert(corners.end(), {corner[0], corner[1], corner[2]});
    // The eight corners are stored once and the twelve edges add 24 indices, whatever edges
    // neighbouring boxes may share.
    for (const TEdge& e : kEdges)
        indices.insert(indices.end(), {base + static_cast<std::uint32_t>(e.a),
                                       base + static_cast<std::uint32_t>(e.b)});
}

void GLDrawIndexedLines(std::span<const float> corners, std::span<const std::uint32_t> indices)
{
    if (indices.empty())
        return;
    // GL does not check indices against the array and would read past its end, so a single index
    // out of range drops the whole draw.
    const std::size_t count = corners.size() / 3;
    for (const std::uint32_t index : indices)
        if (index >= count)
            return;
    // Saves the vertex array settings and puts them back at the end, so the caller's arrays
    // survive. The pointer is an address in client memory, which requires that no buffer object is
    // bound to GL_ARRAY_BUFFER.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 3 * sizeof(float), corners.data());
    glDrawElements(GL_LINES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                   indices.data());
    glPopClientAttrib();
}

// The array form of GLDrawPieceFaces for outward faces: one run of triangles for the whole list,
// in the order of the pieces.
void AppendPieceFaceTriangles(const TBoxPieceList& pieces, std::uint32_t faceMask,
                              std::vector<float>& out)
{
    for (const TBoxPiece& piece : pieces)
        AppendBoxFaceTriangles(piece.box, faceMask & piece.flags, out);
}

void AppendPieceEdgeLines(const TBoxPieceList& pieces, std::span<const TPoint3D> segments,
                          std::vector<float>& out)
{
    // Follows the same rule as GLDrawPieceEdges: segments, when given, stand in for the pieces'
    // edges, so both ways of drawing show the same lines.
    if (!segments.empty())
    {
        for (size_t i = 0; i + 1 < segments.size(); i += 2)
            for (const TPoint3D& p : {segments[i], segments[i + 1]})
                out.insert(out.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                                       static_cast<float>(p.z)});
        return;
    }
    for (const TBoxPiece& piece : pieces)
        AppendBoxEdgeLines(piece.box, piece.flags, out);
}

void GLDrawFaceArray(std::span<const float> vertices, int first, int count)
{
    // `first` and `count` are in vertices of six floats, not in triangles: a box with its six
    // faces has 36 vertices and needs 216 floats. A range that runs past the end draws nothing.
    if (count <= 0 || static_cast<std::size_t>(first + count) * 6 > vertices.size())
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), vertices.data());
    // Position and normal are interleaved, so both pointers step 24 bytes and the normals start
    // three floats in.
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), vertices.data() + 3);
    glDrawArrays(GL_TRIANGLES, first, count);
    glPopClientAttrib();
}

void GLDrawLineArray(std::span<const float> vertices, int first, int count)
{
    // Vertices have three floats here: the twelve edges of one box are 24 vertices, or 72 floats.
    // The array holds no normals, so the current normal applies to the lines.
    if (count <= 0 || static_cast<std::size_t>(first + count) * 3 > vertices.size())
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 3 * sizeof(float), vertices.data());
    glDrawArrays(GL_LINES, first, count);
    glPopClientAttrib();
}

void GLDrawAxisCylinder(const TBox3D& box, int axis, bool cone)
{
    // The cyclic order makes a, b and `axis` a right-handed frame, so increasing angles run
    // counterclockwise seen from the upper end for each of the three axes. `axis` must be 0, 1 or
    // 2, as it indexes the arrays below.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const double ca = (box.min[a] + box.max[a]) / 2, cb = (box.min[b] + box.max[b]) / 2;
    // The two radii are separate, so a box that is not square across the axis gives an elliptical
    // section.
    const double ra = (box.max[a] - box.min[a]) / 2, rb = (box.max[b] - box.min[b]) / 2;
    double lo[20][3], hi[20][3], normal[20][3];
    for (int k = 0; k < 20; ++k)
    {
        // Twenty steps of 18 degrees.
        const double angle = k * std::numbers::pi / 10;
        const double c = std::cos(angle), s = std::sin(angle);
        lo[k][axis] = box.min[axis];
        lo[k][a] = ca + c * ra;
        lo[k][b] = cb + s * rb;
        hi[k][axis] = box.max[axis];
        // For a cone the upper rim collapses into the centre of the box's upper end, so the strip
        // below can draw both shapes.
        hi[k][a] = cone ? ca : lo[k][a];
        hi[k][b] = cone ? cb : lo[k][b];
        normal[k][axis] = 0;
        normal[k][a] = c;
        normal[k][b] = s;
    }
    double centreLo[3], centreHi[3], up[3] = {0, 0, 0}, down[3] = {0, 0, 0};
    centreLo[axis] = box.min[axis];
    centreHi[axis] = box.max[axis];
    centreLo[a] = centreHi[a] = ca;
    centreLo[b] = centreHi[b] = cb;
    up[axis] = 1;
    down[axis] = -1;
    // The upper rim of a cone is a single point, so there is no cap to fill.
    if (!cone)
    {
        glBegin(GL_TRIANGLE_FAN);
        glNormal3dv(up);
        glVertex3dv(centreHi);
        for (int k = 0; k < 20; ++k)
            glVertex3dv(hi[k]);
        glVertex3dv(hi[0]);
        glEnd();
    }
    glBegin(GL_TRIANGLE_FAN);
    glNormal3dv(down);
    glVertex3dv(centreLo);
    glVertex3dv(lo[0]);
    // The lower cap walks the rim backwards from corner 0 through 19 to 0 again, which makes it
    // face down the axis.
    for (int k = 19; k >= 0; --k)
        glVertex3dv(lo[k]);
    glEnd();
    glBegin(GL_TRIANGLE_STRIP);
    // Step 20 wraps to corner 0 and closes the side. Upper before lower point gives a winding that
    // faces outward.
    for (int k = 0; k <= 20; ++k)
    {
        const int i = k % 20;
        glNormal3dv(normal[i]);
        glVertex3dv(hi[i]);
        glVertex3dv(lo[i]);
    }
    glEnd();
}

void GLDrawOctahedron(const TPoint3D& c, double r)
{
    // One fan per half, from the tip round the four corners in the xy plane and back to +x.
    // Multiplying y by `side` walks the lower half the other way round, which keeps its faces
    // turned outward. The normal at a corner points away from the centre, so smooth shading rounds
    // the solid.
    for (const double side : {1.0, -1.0})
    {
        glBegin(GL_TRIANGLE_FAN);
        glNormal3d(0, 0, side);
        glVertex3d(c.x, c.y, c.z + side * r);
        glNormal3d(1, 0, 0);
        glVertex3d(c.x + r, c.y, c.z);
        glNormal3d(0, side, 0);
        glVertex3d(c.x, c.y + side * r, c.z);
        glNormal3d(-1, 0, 0);
        glVertex3d(c.x - r, c.y, c.z);
        glNormal3d(0, -side, 0);
        glVertex3d(c.x, c.y - side * r, c.z);
        glNormal3d(1, 0, 0);
        glVertex3d(c.x + r, c.y, c.z);
        glEnd();
    }
}

void GLDrawOctahedronWire(const TPoint3D& c, double r)
{
    // Three closed diamonds of four sides cover the twelve edges once each.
    for (int plane = 0; plane < 3; ++plane)
    {
        // The (x, y), (x, z) and (y, z) diamonds.
        const int a = plane == 2 ? 1 : 0;
        const int b = plane == 0 ? 1 : 2;
        glBegin(GL_LINE_LOOP);
        const double signs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& s : signs)
        {
            double v[3] = {c.x, c.y, c.z};
            v[a] += s[0] * r;
            v[b] += s[1] * r;
            glVertex3dv(v);
        }
        glEnd();
    }
}

void GLDrawPrism(std::span<const TPoint3D> p0, std::span<const TPoint3D> p1,
                 std::span<const TPoint3D> sideNormals, const TPoint3D& capNormal0,
                 const TPoint3D& capNormal1)
{
    // The shortest of the three lists sets the corner count, so no list is read past its end;
    // fewer than three corners draw nothing.
    const size_t n = std::min({p0.size(), p1.size(), sideNormals.size()});
    if (n < 3)
        return;
    glBegin(GL_QUADS);
    for (size_t i = 0; i < n; ++i)
    {
        // The last side joins corner n - 1 to corner 0. p0 is expected counterclockwise seen from
        // outside, with p1 in the same corner order; this vertex order then turns the sides
        // outward.
        const size_t j = (i + 1) % n;
        Normal(sideNormals[i]);
        Vertex(p0[j]);
        Vertex(p0[i]);
        Vertex(p1[i]);
        Vertex(p1[j]);
    }
    glEnd();
    // Both caps walk their corners in the same order but are seen from opposite ends, so the
    // second needs the opposite front-face rule. The saved polygon state brings the caller's rule
    // back afterwards.
    glPushAttrib(GL_POLYGON_BIT);
    glFrontFace(GL_CCW);
    glBegin(GL_TRIANGLE_FAN);
    Normal(capNormal0);
    // A fan from the first corner fills the outline correctly when the polygon is convex.
    for (size_t i = 0; i < n; ++i)
        Vertex(p0[i]);
    glEnd();
    glFrontFace(GL_CW);
    glBegin(GL_TRIANGLE_FAN);
    Normal(capNormal1);
    for (size_t i = 0; i < n; ++i)
        Vertex(p1[i]);
    glEnd();
    glPopAttrib();
}

void GLDrawPrismWire(std::span<const TPoint3D> p0, std::span<const TPoint3D> p1)
{
    const size_t n = std::min(p0.size(), p1.size());
    if (n < 2)
        return;
    // Both loops stop at the shorter length n, so that each corner drawn has a partner for the
    // connecting lines below.
    for (const auto polygon : {p0, p1})
    {
        glBegin(GL_LINE_LOOP);
        for (size_t i = 0; i < n; ++i)
            Vertex(polygon[i]);
        glEnd();
    }
    glBegin(GL_LINES);
    for (size_t i = 0; i < n; ++i)
    {
        Vertex(p0[i]);
        Vertex(p1[i]);
    }
    glEnd();
}

void GLDrawPyramid(const TPoint3D& apex, std::span<const TPoint3D> base,
                   std::span<const TPoint3D> sideNormals, const TPoint3D& baseNormal)
{
    // A side needs both its base corner and its normal, so the shorter list decides.
    const size_t n = std::min(base.size(), sideNormals.size());
    if (n < 3)
        return;
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i < n; ++i)
    {
        Normal(sideNormals[i]);
        // The base corners are taken in reverse here and forwards in the fan below. With a base
        // counterclockwise seen from the side away from the apex, both face outward.
        Vertex(base[(i + 1) % n]);
        Vertex(base[i]);
        Vertex(apex);
    }
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    Normal(baseNormal);
    for (size_t i = 0; i < n; ++i)
        Vertex(base[i]);
    glEnd();
}

// A base of n points gives n rim edges and n edges to the apex; two points are enough to draw, one
// is not.
void GLDrawPyramidWire(const TPoint3D& apex, std::span<const TPoint3D> base)
{
    if (base.size() < 2)
        return;
    glBegin(GL_LINE_LOOP);
    for (const TPoint3D& p : base)
        Vertex(p);
    glEnd();
    glBegin(GL_LINES);
    for (const TPoint3D& p : base)
    {
        Vertex(apex);
        Vertex(p);
    }
    glEnd();
}

void GLDrawTwoSidedQuad(const TPoint3D edgeA[2], const TPoint3D edgeB[2], const TPoint3D& normal)
{
    glBegin(GL_QUADS);
    Normal(normal);
    Vertex(edgeA[0]);
    Vertex(edgeA[1]);
    // The second edge is walked backwards so that the outline does not cross itself; both edges
    // must therefore run in the same direction. The second quad is the exact reverse with the
    // opposite normal.
    Vertex(edgeB[1]);
    Vertex(edgeB[0]);
    glNormal3d(-normal.x, -normal.y, -normal.z);
    Vertex(edgeB[0]);
    Vertex(edgeB[1]);
    Vertex(edgeA[1]);
    Vertex(edgeA[0]);
    glEnd();
}

// Seven faces of a box that has lost the corner opposite `apex`. The ring goes round the remaining
// six corners: the even ones are joined to the apex by an edge, the odd ones are the corners of
// the cut.
void GLDrawCutCornerBox(const TPoint3D& apex, const TPoint3D ring[6],
                        const TPoint3D quadNormals[3], const TPoint3D triangleNormals[3],
                        const TPoint3D& cutNormal)
{
    glBegin(GL_QUADS);
    for (int k = 0; k < 3; ++k)
    {
        Normal(quadNormals[k]);
        Vertex(apex);
        // Three whole faces meet at the apex. The remainder wraps the last one: k = 2 uses ring
        // corners 0, 5 and 4.
        Vertex(ring[(2 * k + 2) % 6]);
        Vertex(ring[2 * k + 1]);
        Vertex(ring[2 * k]);
    }
    glEnd();
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k)
    {
        Normal(triangleNormals[k]);
        // The three faces the cut has halved keep one even corner between two odd ones; for k = 2
        // these are 5, 0 and 1.
        Vertex(ring[2 * k + 1]);
        Vertex(ring[(2 * k + 2) % 6]);
        Vertex(ring[(2 * k + 3) % 6]);
    }
    // The cut itself joins the three odd corners.
    Normal(cutNormal);
    Vertex(ring[1]);
    Vertex(ring[3]);
    Vertex(ring[5]);
    glEnd();
}

// Three edges from the apex, three round the cut and six along the ring make the solid's twelve
// edges, each drawn once.
void GLDrawCutCornerWire(const TPoint3D& apex, const TPoint3D ring[6])
{
    glBegin(GL_LINES);
    for (int k = 0; k < 3; ++k)
    {
        Vertex(apex);
        Vertex(ring[2 * k]);
    }
    glEnd();
    glBegin(GL_LINE_LOOP);
    Vertex(ring[1]);
    Vertex(ring[3]);
    Vertex(ring[5]);
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < 6; ++k)
        Vertex(ring[k]);
    glEnd();
}

void GLDrawAxisSolid(double x0, double y0, double z0, double x1, double y1, double z1, int axis,
                     int kind)
{
    // Kind 1 is the cone; any other value draws a cylinder.
    GLDrawAxisCylinder(TBox3D(TPoint3D{x0, y0, z0}, TPoint3D{x1, y1, z1}), axis, kind == 1);
}

void GLDrawRectZ(double x0, double y0, double x1, double y1, double z)
{
    GLDrawTwoSidedRect(x0, y0, x1, y1, z);
}

void GLDrawHeptahedron(const TPoint3D& far, const TPoint3D ring[6], const TPoint3D quadNormals[3],
                       const TPoint3D triangleNormals[3], const TPoint3D& cutNormal)
{
    GLDrawCutCornerBox(far, ring, quadNormals, triangleNormals, cutNormal);
}

void GLDrawPrismEdges(std::span<const TPoint3D> p0, std::span<const TPoint3D> p1)
{
    GLDrawPrismWire(p0, p1);
}

void GLDrawPyramidEdges(const TPoint3D& apex, std::span<const TPoint3D> base)
{
    GLDrawPyramidWire(apex, base);
}

void GLDrawHeptahedronEdges(const TPoint3D& far, const TPoint3D ring[6])
{
    GLDrawCutCornerWire(far, ring);
}

// Draws the rims alone, with no lines along the axis, using the same centre, radii and 18 degree
// steps as GLDrawAxisCylinder so that they lie on its solid. An axis outside 0 to 2 draws nothing.
void GLDrawCylinderEdges(double x0, double y0, double z0, double x1, double y1, double z1,
                         int axis, int kind)
{
    if (axis < 0 || axis > 2)
        return;
    const TBox3D box(TPoint3D{x0, y0, z0}, TPoint3D{x1, y1, z1});
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const double ca = (box.min[a] + box.max[a]) / 2, cb = (box.min[b] + box.max[b]) / 2;
    const double ra = (box.max[a] - box.min[a]) / 2, rb = (box.max[b] - box.min[b]) / 2;
    for (const double at : {box.min[axis], box.max[axis]})
    {
        // The lower end comes first, so a cone gets its base rim and then stops. A cone of no
        // height has both ends equal and draws nothing.
        if (kind == 1 && at == box.max[axis])
            break; // the cone's apex has no rim
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < 20; ++k)
        {
            const double angle = k * std::numbers::pi / 10;
            double v[3];
            v[axis] = at;
            v[a] = ca + std::cos(angle) * ra;
            v[b] = cb + std::sin(angle) * rb;
            glVertex3dv(v);
        }
        glEnd();
    }
}

int GLMakeRingPoints(double r, double h, int n, std::span<double> points,
                     std::span<double> normals)
{
    // n is tested first, so a negative count is never converted to a huge size. The result 0 can
    // go straight to GLDrawRingSide, which draws nothing for it.
    if (n < 1 || points.size() < 6 * static_cast<std::size_t>(n) ||
        (!normals.empty() && normals.size() < 3 * static_cast<std::size_t>(n)))
        return 0;
    for (int i = 0; i < n; ++i)
    {
        const double angle = 2 * std::numbers::pi * i / n;
        const double c = std::cos(angle), s = std::sin(angle);
        double* p = &points[6 * static_cast<std::size_t>(i)];
        // A pair takes six doubles, the point at -h/2 and then the one at h/2, and shares one
        // radial normal. With r = 2, h = 1 and n = 4, pair 1 is (0, 2, -0.5) and (0, 2, 0.5), up
        // to rounding.
        p[0] = p[3] = r * c;
        p[1] = p[4] = r * s;
        p[2] = -h / 2;
        p[5] = h / 2;
        if (!normals.empty())
        {
            double* q = &normals[3 * static_cast<std::size_t>(i)];
            q[0] = c;
            q[1] = s;
            q[2] = 0;
        }
    }
    return n;
}

int GLMakeSquareRingPoints(double a, double b, int n, std::span<double> points,
                           std::span<double> normals)
{
    // The count is rounded down to whole quarters, and the return value tells how many pairs were
    // written: n = 30 gives m = 7 and 28 pairs. Below 4 nothing is written and the result is 0.
    const int m = n / 4;
    const std::size_t doubles = 6 * 4 * static_cast<std::size_t>(std::max(m, 0));
    if (m < 1 || points.size() < doubles || (!normals.empty() && normals.size() < doubles))
        return 0;
    // Quarter q turns the first quarter's pairs by q right angles: (x, y) -> (-y, x) per turn.
    const double turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int q = 0; q < 4; ++q)
    {
        // Using exact 0, 1 and -1 instead of a computed sine and cosine keeps the square's sides
        // exactly at b and -b.
        const double ct = turns[q][0], st = turns[q][1];
        auto turned = [ct, st](double x, double y, double* out)
        {
            out[0] = x * ct - y * st;
            out[1] = x * st + y * ct;
            out[2] = 0;
        };
        for (int i = 0; i < m; ++i)
        {
            // The first quarter covers -45 to 45 degrees on the circle while the outer point
            // climbs the side x = b from y = -b in equal steps. With m = 2, step 0 pairs the
            // circle at -45 degrees with the corner (b, -b), and step 1 pairs (a, 0) with (b, 0).
            // The corner at 45 degrees belongs to the next quarter.
            const double angle = (-45.0 + 90.0 * i / m) * std::numbers::pi / 180;
            const double c = std::cos(angle), s = std::sin(angle);
            const std::size_t at = 6 * (static_cast<std::size_t>(q) * m + i);
            turned(a * c, a * s, &points[at]);
            turned(b, -b + 2 * b * i / m, &points[at + 3]);
            if (!normals.empty())
            {
                // Here the two points of a pair have a normal each, so the array takes six doubles
                // per pair: towards the centre on the circle, away from it on the square.
                turned(-c, -s, &normals[at]);
                turned(1, 0, &normals[at + 3]);
            }
        }
    }
    return 4 * m;
}

void GLDrawRingSide(int n, std::span<const double> points, std::span<const double> normals,
                    bool reversed)
{
    if (n < 1 || points.size() < 6 * static_cast<std::size_t>(n) ||
        (!normals.empty() && normals.size() < 3 * static_cast<std::size_t>(n)))
        return;
    const double sign = reversed ? -1.0 : 1.0;
    glBegin(GL_QUAD_STRIP);
    // Pair 0 is issued again at k = n to close the strip.
    for (int k = 0; k <= n; ++k)
    {
        const std::size_t i = static_cast<std::size_t>(k % n);
        // With no normals given, the normal the caller set last applies to the whole strip.
        if (!normals.empty())
            glNormal3d(sign * normals[3 * i], sign * normals[3 * i + 1], sign * normals[3 * i + 2]);
        const double* first = &points[6 * i];
        const double* second = first + 3;
        // Swapping the points of a pair reverses the winding, in step with the sign of the
        // normals, so lighting and culling agree on which side is the front.
        glVertex3dv(reversed ? first : second);
        glVertex3dv(reversed ? second : first);
    }
    glEnd();
}

void GLSetBoxClipPlanes(const TBox3D& box, int freeAxis)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!KeepsPlanePair(freeAxis, axis))
            continue;
        // A point stays when a*x + b*y + c*z + d is 0 or more. For a box from 2 to 5 on x, the
        // planes give x - 2 and 5 - x, so x = 4 passes with 2 and 1, while x = 6 fails the second
        // with -1.
        double lower[4] = {0, 0, 0, -box.min[axis]};
        double upper[4] = {0, 0, 0, box.max[axis]};
        lower[axis] = 1;
        upper[axis] = -1;
        // GL transforms a plane by the modelview matrix current at this call, so the box's own
        // frame must be loaded here. Axis and side fix the plane's number, and
        // GLEnableBoxClipPlanes counts the same way.
        glClipPlane(GL_CLIP_PLANE0 + 2 * axis, lower);
        glClipPlane(GL_CLIP_PLANE0 + 2 * axis + 1, upper);
    }
}

// Switches the planes without defining them, so GLSetBoxClipPlanes has to set them with the same
// free axis. Switching off needs that axis too, or a pair could stay enabled.
void GLEnableBoxClipPlanes(int freeAxis, bool on)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!KeepsPlanePair(freeAxis, axis))
            continue;
        for (int side = 0; side < 2; ++side)
        {
            if (on)
                glEnable(GL_CLIP_PLANE0 + 2 * axis + side);
            else
                glDisable(GL_CLIP_PLANE0 + 2 * axis + side);
        }
    }
}

void GLIdentityMatrix(double matrix[16])
{
    // The diagonal of a 4 x 4 matrix sits at 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// Fills m with the rotation that turns the coordinate axis `axis` onto the direction of d, and
// returns the length of d. A zero vector has no direction: m stays the identity and the result is
// 0. Since the identity is written first, the rotation needs to fill just the upper 3 x 3 part.
double GLAxisRotationMatrix(int axis, const double d[3], double m[16])
{
    GLIdentityMatrix(m);
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length == 0)
        return length;
    const int next = (axis + 1) % 3, third = (axis + 2) % 3;
    // Along the axis the cross product below is zero and its normalisation would divide by zero.
    // Pointing the same way needs no turn, so the identity stands.
    if (d[next] == 0 && d[third] == 0)
    {
        if (d[axis] < 0)
        {
            // Half a turn about the next axis of the cycle x -> y -> z -> x.
            m[axis * 5] = -1;
            m[third * 5] = -1;
        }
        return length;
    }
    // The axis of rotation u = (a x d) / |a x d|, the angle between a and d.
    double u[3] = {0, 0, 0};
    u[next] = -d[third];
    u[third] = d[next];
    const double across = std::sqrt(u[next] * u[next] + u[third] * u[third]);
    u[next] /= across;
    u[third] /= across;
    // Cosine and sine follow from lengths, without computing an angle. For axis 2 and d = (0, 3,
    // 4), u is (-1, 0, 0), `across` is 3 and the length 5, so c = 0.8 and s = 0.6; the third
    // column becomes (0, 0.6, 0.8), which is d / 5.
    const double c = d[axis] / length;
    const double s = across / length;
    const double t = 1 - c;
    // Column-major: element (row r, column k) at m[k * 4 + r].
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
        {
            // Rodrigues' formula: t * u * u transposed, plus c on the diagonal and the
            // cross-product part elsewhere.
            double value = t * u[r] * u[k];
            if (r == k)
                value += c;
            else
            {
                // The cross-product part: s * [u]x, with [u]x(r, k) = -e(r, k, j) u[j].
                const int j = 3 - r - k;
                // The sign is negative where the column follows the row in the cycle 0, 1, 2, 0:
                // element (0, 1) gets -s * u[2] and (1, 0) gets +s * u[2].
                const double sign = ((k - r + 3) % 3 == 1) ? -1.0 : 1.0;
                value += sign * s * u[j];
            }
            m[k * 4 + r] = value;
        }
    return length;
}

// An open wire pyramid pointing to +z: four lines run from the tip at z + h to the corners of a
// diamond, which lie w from the axis at height z. The slanted lines share one normal along z,
// while the corners of the rim have normals pointing away from the axis.
void GLDrawArrowHead(double w, double h, double z)
{
    glBegin(GL_LINES);
    glNormal3d(0, 0, 1);
    const double tip = z + h;
    Line(0, 0, tip, w, 0, z);
    Line(0, 0, tip, 0, w, z);
    Line(0, 0, tip, -w, 0, z);
    Line(0, 0, tip, 0, -w, z);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glNormal3d(1, 0, 0);
    glVertex3d(w, 0, z);
    glNormal3d(0, 1, 0);
    glVertex3d(0, w, z);
    glNormal3d(-1, 0, 0);
    glVertex3d(-w, 0, z);
    glNormal3d(0, -1, 0);
    glVertex3d(0, -w, z);
    glEnd();
}
