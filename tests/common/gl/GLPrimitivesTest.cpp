// Tests of the box, solid and marker routines through what they emit in GL's feedback mode:
// vertices, normals and their order, compared with the corner and normal tables of the box
// routines, and with geometric rules that hold whatever the tables say (faces wound
// counter-clockwise seen from their normal's side, edge normals pointing away from the box).
#include "common/gl/GLPrimitives.h"
#include "common/gl/IBoxFacePainter.h"
#include "foundation/TBoxPieceList.h"
#include "tests/common/gl/GLFeedback.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using V3 = std::array<double, 3>;

// A box with a different size on each axis, inside the feedback camera's -2..2.
const TBox3D kBox(TPoint3D{-1, -0.5, -0.25}, TPoint3D{0.5, 1, 0.75});

// Corner numbers are bit patterns: bit 0 picks the x bound, bit 1 the y bound and bit 2 the z
// bound, a set bit meaning the maximum. Corner 5 of kBox (binary 101) is therefore (0.5, -0.5,
// 0.75). The tables below depend on this numbering.
V3 Corner(const TBox3D& box, int k)
{
    const TPoint3D p = BoxCorner(box, k);
    return {p.x, p.y, p.z};
}

V3 Sub(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// Right-handed, so for two sides of a triangle the result points to the side from which its
// corners run counter-clockwise. The winding checks below rest on that sign.
V3 Cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/// An expected vertex: position and normal.
struct TEv
{
    V3 pos;
    V3 normal;
};

/// Triangles GL makes of a strip, a fan or quads (as its feedback reports them).
std::vector<std::vector<TEv>> Triangulate(GLenum mode, const std::vector<TEv>& v)
{
    // A strip alternates its direction from triangle to triangle, so the odd ones swap their first
    // two vertices to keep one winding: vertices 0 1 2 3 give (0, 1, 2) and (2, 1, 3). Leftover
    // vertices that do not complete a primitive are dropped.
    std::vector<std::vector<TEv>> out;
    if (mode == GL_TRIANGLE_STRIP)
        for (size_t i = 0; i + 2 < v.size(); ++i)
            out.push_back(i % 2 ? std::vector{v[i + 1], v[i], v[i + 2]}
                                : std::vector{v[i], v[i + 1], v[i + 2]});
    else if (mode == GL_TRIANGLE_FAN)
        for (size_t i = 1; i + 1 < v.size(); ++i)
            out.push_back({v[0], v[i], v[i + 1]});
    else if (mode == GL_QUADS)
        for (size_t i = 0; i + 3 < v.size(); i += 4)
        {
            // The quad is cut along the diagonal from its second to its fourth corner. Check
            // compares triangle by triangle, so a cut along the other diagonal would fail even
            // though it covers the same area.
            out.push_back({v[i], v[i + 1], v[i + 3]});
            out.push_back({v[i + 1], v[i + 2], v[i + 3]});
        }
    else if (mode == GL_TRIANGLES)
        for (size_t i = 0; i + 2 < v.size(); i += 3)
            out.push_back({v[i], v[i + 1], v[i + 2]});
    // A mode with no branch above gives an empty list, which then shows up in Check as a wrong
    // number of primitives.
    return out;
}

/// Segments GL makes of lines, a loop or a strip.
std::vector<std::vector<TEv>> Segments(GLenum mode, const std::vector<TEv>& v)
{
    // Each segment keeps the direction in which it is drawn, since Check does not accept a segment
    // with its ends exchanged.
    std::vector<std::vector<TEv>> out;
    if (mode == GL_LINES)
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            out.push_back({v[i], v[i + 1]});
    else
    {
        for (size_t i = 0; i + 1 < v.size(); ++i)
            out.push_back({v[i], v[i + 1]});
        // The closing segment comes last and runs from the last vertex back to the first. A loop
        // of two vertices gets none here.
        if (mode == GL_LINE_LOOP && v.size() > 2)
            out.push_back({v.back(), v.front()});
    }
    return out;
}

/// What a routine is expected to emit, built primitive by primitive in drawing order.
class CExpected
{
public:
    CExpected& Draw(GLenum mode, const std::vector<TEv>& v)
    {
        // The flag is stored with each primitive and later decides both the kind expected from the
        // feedback and how freely the vertices may be matched.
        const bool lines = mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP;
        // The chosen list is a temporary that lives until the loop ends, so its elements can be
        // moved out instead of copied.
        for (auto& p : lines ? Segments(mode, v) : Triangulate(mode, v))
            m_prims.push_back({lines, std::move(p)});
        return *this;
    }
    /// One normal for every vertex.
    CExpected& Draw(GLenum mode, const std::vector<V3>& points, const V3& normal)
    {
        std::vector<TEv> v;
        for (const V3& p : points)
            v.push_back({p, normal});
        return Draw(mode, v);
    }

    /// Compares with the feedback: same primitives in the same order; a triangle's
    /// vertices may start anywhere in their cycle (the winding must match), a segment's
    /// must be in order.
    void Check(const std::vector<TFbPrimitive>& got) const
    {
        // The ASSERT macros leave only this method, not the test that called it. The equal count
        // also makes indexing m_prims by the position in `got` valid below.
        ASSERT_EQ(got.size(), m_prims.size()) << "number of primitives";
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "primitive " << i);
            const auto& want = m_prims[i].second;
            ASSERT_EQ(got[i].kind == TFbPrimitive::Line, m_prims[i].first);
            ASSERT_EQ(got[i].vertices.size(), want.size());
            const size_t n = want.size();
            bool matched = false;
            // A segment gets one try and a triangle one for each starting vertex. Wanted (a, b, c)
            // against got (b, c, a) matches at shift 2, while the mirrored (a, c, b) matches at no
            // shift.
            for (size_t shift = 0; shift < (m_prims[i].first ? 1 : n) && !matched; ++shift)
            {
                matched = true;
                for (size_t k = 0; k < n && matched; ++k)
                {
                    const TFbVertex& g = got[i].vertices[(k + shift) % n];
                    // Position and normal are both compared within GLNear's default tolerance of
                    // 1e-4, because feedback returns floats that were mapped to window coordinates
                    // and back. Colours are not looked at.
                    matched = GLNear(g.pos, want[k].pos) && GLNear(g.normal, want[k].normal);
                }
            }
            // Both vertex lists are printed in full, and the loop goes on to the next primitive,
            // so one run reports each primitive that differs.
            if (!matched)
            {
                std::ostringstream text;
                for (const TFbVertex& g : got[i].vertices)
                    text << GLText(g.pos) << " n" << GLText(g.normal) << "; ";
                text << " wanted ";
                for (const TEv& w : want)
                    text << GLText(w.pos) << " n" << GLText(w.normal) << "; ";
                ADD_FAILURE() << text.str();
            }
        }
    }

private:
    // The flag is true for a segment of two vertices and false for a triangle.
    std::vector<std::pair<bool, std::vector<TEv>>> m_prims;
};

/// Records the painter calls as text: "B n", "V n x y z", "E n".
class CRecordingPainter final : public IBoxFacePainter
{
public:
    // Begin, vertex and end calls share one list, so comparing it checks their order as well as
    // their arguments.
    void BeginFace(int face) override { calls.push_back("B " + std::to_string(face)); }
    void EndFace(int face) override { calls.push_back("E " + std::to_string(face)); }
    void Vertex(int face, const TPoint3D& c) override
    {
        std::ostringstream text;
        text << "V " << face << " " << c.x << " " << c.y << " " << c.z;
        calls.push_back(text.str());
    }
    std::vector<std::string> calls;
};

// Has to format a corner exactly as CRecordingPainter::Vertex does, with the same spaces and the
// stream's default precision, because the calls are compared as text.
std::string VertexCall(int face, const V3& c)
{
    std::ostringstream text;
    text << "V " << face << " " << c[0] << " " << c[1] << " " << c[2];
    return text.str();
}

// The corner orders and normals of the design's tables.
constexpr int kOutwardStrip[6][4] = {{0, 4, 2, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                     {2, 6, 3, 7}, {0, 2, 1, 3}, {4, 5, 6, 7}};
// These are the rows of the outward table with the two middle corners exchanged, which turns the
// winding round: face 0 goes from 0 4 2 6 to 0 2 4 6.
constexpr int kInwardStrip[6][4] = {{0, 2, 4, 6}, {1, 5, 3, 7}, {0, 4, 1, 5},
                                    {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 6, 5, 7}};
// The same corners as the outward strips but walked round the face's border, as GL_QUADS needs:
// the last two change places, so 0 4 2 6 becomes 0 4 6 2. Strip order used for a quad would make
// it cross itself.
constexpr int kPaintedQuad[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
// Faces are numbered two to an axis, minimum first, so face / 2 is the axis and face ^ 1 is the
// opposite face.
const V3 kFaceNormal[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
// The square root of one half at float precision, close enough for the tolerance used on normals.
constexpr double kD = 0.70710677;
// One edge of the box: its flag, its two ends and the outward normal expected on both.
struct TEdgeRow
{
    // The edge flags start at 0x100, above the six face bits 0x01 to 0x20, so one mask can carry
    // faces and edges together.
    std::uint32_t bit;
    // Corner numbers that differ in a single bit, the lower one first. The order counts, since the
    // expected segment has to run from a to b.
    int a, b;
    V3 normal;
};
// Four edges along x, then four along y, then four along z. Each normal halves the angle between
// the two faces that meet there: 0x400 joins corners 6 and 7, at maximum y and z, so it has (0,
// kD, kD). All twelve flags together make 0xFFF00.
const TEdgeRow kEdgeTable[12] = {
    {0x100, 0, 1, {0, -kD, -kD}},   {0x200, 2, 3, {0, kD, -kD}},
    {0x400, 6, 7, {0, kD, kD}},     {0x800, 4, 5, {0, -kD, kD}},
    {0x1000, 0, 2, {-kD, 0, -kD}},  {0x2000, 4, 6, {-kD, 0, kD}},
    {0x4000, 5, 7, {kD, 0, kD}},    {0x8000, 1, 3, {kD, 0, -kD}},
    {0x10000, 0, 4, {-kD, -kD, 0}}, {0x20000, 1, 5, {kD, -kD, 0}},
    {0x40000, 3, 7, {kD, kD, 0}},   {0x80000, 2, 6, {-kD, kD, 0}},
};

V3 Neg(const V3& v)
{
    return {-v[0], -v[1], -v[2]};
}

// The tests share one small picture and its GL context. The picture's pixels are not read; it is
// there so that feedback mode has a context to run in.
class GLPrimitivesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_picture = new CGLTestPicture;
        ASSERT_TRUE(s_picture->Create(16, 16));
    }
    // The picture is freed after the suite's last test, and the pointer is cleared so that it does
    // not dangle.
    static void TearDownTestSuite()
    {
        delete s_picture;
        s_picture = nullptr;
    }
    // GLRecordFeedback draws in whichever context is current, and other suites create pictures of
    // their own, so the shared one is made current again before each test.
    void SetUp() override { ASSERT_TRUE(s_picture->Surface().MakeCurrent()); }
    static CGLTestPicture* s_picture;
};
CGLTestPicture* GLPrimitivesTest::s_picture = nullptr;

/// Every triangle faces its normal's side: counter-clockwise seen from there.
void ExpectWoundTowardsNormals(const std::vector<TFbPrimitive>& prims)
{
    // The cross product of two sides is held against the first vertex's normal. Corners (0, 0, 0),
    // (1, 0, 0), (0, 1, 0) give (0, 0, 1), which passes for a normal of +z. Lines are skipped.
    for (const TFbPrimitive& p : prims)
    {
        if (p.kind != TFbPrimitive::Polygon || p.vertices.size() < 3)
            continue;
        const V3 n = Cross(Sub(p.vertices[1].pos, p.vertices[0].pos),
                           Sub(p.vertices[2].pos, p.vertices[0].pos));
        // The comparison is strict, so a triangle without area fails too. Use this only on shapes
        // whose triangles all have some area.
        EXPECT_GT(Dot(n, p.vertices[0].normal), 0) << GLText(p.vertices[0].pos);
    }
}
} // namespace

// Draws each face alone, outward and inward, and checks three things: the emitted triangles, their
// winding and the calls the painter receives. Masks with no face bits and with all six follow.
TEST_F(GLPrimitivesTest, BoxFacesFollowTheCornerTablesAndReportTheirFace)
{
    for (const bool outward : {true, false})
        for (int face = 0; face < 6; ++face)
        {
            SCOPED_TRACE(testing::Message() << "face " << face << (outward ? " out" : " in"));
            CRecordingPainter painter;
            const auto got = GLRecordFeedback(
                [&] { GLDrawBoxFaces(kBox, 1u << face, outward, &painter); });
            const int* strip = outward ? kOutwardStrip[face] : kInwardStrip[face];
            const V3 normal = outward ? kFaceNormal[face] : Neg(kFaceNormal[face]);
            std::vector<V3> corners;
            for (int k = 0; k < 4; ++k)
                corners.push_back(Corner(kBox, strip[k]));
            // The four corners form one strip, which feedback reports as two triangles.
            CExpected().Draw(GL_TRIANGLE_STRIP, corners, normal).Check(got);
            // Unlike the check before it, this one uses no corner table, so an error made both in
            // the tables and in the routine would still show.
            ExpectWoundTowardsNormals(got);

            // Inward, the painter hears of the other face of the axis, the one seen.
            const int reported = outward ? face : face ^ 1;
            std::vector<std::string> calls = {"B " + std::to_string(reported)};
            for (const V3& c : corners)
                calls.push_back(VertexCall(reported, c));
            // The end call carries the number of the face in the mask, not the reported one: face
            // 0 drawn inward gives "B 1", four vertices of face 1, then "E 0".
            calls.push_back("E " + std::to_string(face));
            EXPECT_EQ(painter.calls, calls);
        }

    CRecordingPainter painter;
    // An empty mask must not reach the painter either, not even with a begin and end pair.
    EXPECT_TRUE(GLRecordFeedback([&] { GLDrawBoxFaces(kBox, 0, true, &painter); }).empty());
    EXPECT_TRUE(painter.calls.empty());
    EXPECT_TRUE(GLRecordFeedback([&] { GLDrawBoxFaces(kBox, 0xFFF00, true, &painter); }).empty())
        << "edge bits are no faces";
    // Six faces at two triangles each.
    const auto all = GLRecordFeedback([&] { GLDrawBoxFaces(kBox, 0x3F, true, nullptr); });
    EXPECT_EQ(all.size(), 12u);
    ExpectWoundTowardsNormals(all);
}

TEST_F(GLPrimitivesTest, BoxEdgesFollowTheEdgeTable)
{
    // The middle of kBox on each axis, for example (-1 + 0.5) / 2 = -0.25 along x.
    const V3 centre = {-0.25, 0.25, 0.25};
    for (const bool outward : {true, false})
        for (const TEdgeRow& row : kEdgeTable)
        {
            SCOPED_TRACE(testing::Message() << std::hex << row.bit << (outward ? " out" : " in"));
            const auto got = GLRecordFeedback([&] { GLDrawBoxEdges(kBox, row.bit, outward); });
            const V3 normal = outward ? row.normal : Neg(row.normal);
            // Drawing one flag at a time ties each bit to its own pair of corners, which a count
            // over all the edges could not do.
            CExpected()
                .Draw(GL_LINES, {Corner(kBox, row.a), Corner(kBox, row.b)}, normal)
                .Check(got);
            // The outward normal points away from the box's centre.
            const V3 a = Corner(kBox, row.a), b = Corner(kBox, row.b);
            const V3 middle = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
            // This tests the table rather than the routine. Edge 0x100 has its middle at (-0.25,
            // -0.5, -0.25), which is (0, -0.75, -0.5) from the centre; its product with (0, -kD,
            // -kD) is about 0.88.
            EXPECT_GT(Dot(row.normal, Sub(middle, centre)), 0);
        }
    EXPECT_EQ(GLRecordFeedback([] { GLDrawBoxEdges(kBox, 0xFFF00, true); }).size(), 12u);
    // The counterpart of the edge bits given to the face routine: face bits alone draw no edge.
    EXPECT_TRUE(GLRecordFeedback([] { GLDrawBoxEdges(kBox, 0x3F, true); }).empty());
}

TEST_F(GLPrimitivesTest, PaintedBoxFacesGoThroughThePainterFaceByFace)
{
    // Lists the primitives and the painter's calls in one pass over the faces. The same expected
    // primitives then serve for the run with a painter and the run without.
    CRecordingPainter painter;
    const auto got = GLRecordFeedback([&] {
        GLDrawPaintedBox(kBox.min.x, kBox.min.y, kBox.min.z, kBox.max.x, kBox.max.y,
                         kBox.max.z, &painter);
    });
    CExpected expected;
    std::vector<std::string> calls;
    for (int face = 0; face < 6; ++face)
    {
        std::vector<V3> quad;
        calls.push_back("B " + std::to_string(face));
        for (int k = 0; k < 4; ++k)
        {
            quad.push_back(Corner(kBox, kPaintedQuad[face][k]));
            calls.push_back(VertexCall(face, quad.back()));
        }
        calls.push_back("E " + std::to_string(face));
        expected.Draw(GL_QUADS, quad, kFaceNormal[face]);
    }
    expected.Check(got);
    ExpectWoundTowardsNormals(got);
    // Each face's begin, four corners and end must be finished before the next face begins.
    EXPECT_EQ(painter.calls, calls);
    // Without a painter the same faces in one batch.
    expected.Check(GLRecordFeedback([&] {
        GLDrawPaintedBox(kBox.min.x, kBox.min.y, kBox.min.z, kBox.max.x, kBox.max.y,
                         kBox.max.z, nullptr);
    }));
}

TEST_F(GLPrimitivesTest, PiecesDrawTheirMaskedFacesAndTheirEdges)
{
    TBoxPieceList pieces;
    // The first piece owns only two faces and one edge; the second owns everything. That lets the
    // counts below show whether the pieces' own flags are respected.
    pieces.Add(kBox, kBoxFaceXMin | kBoxFaceZMax | 0x100);
    pieces.Add(TBox3D(TPoint3D{0.5, -0.5, -0.25}, TPoint3D{1, 0, 0}), kBoxPieceWhole);
    // Mask: only the z faces of every piece.
    const auto faces = GLRecordFeedback(
        [&] { GLDrawPieceFaces(pieces, true, nullptr, kBoxFaceZMin | kBoxFaceZMax); });
    // A face is drawn when both the piece and the mask have it. The first piece keeps only its z
    // maximum, two triangles, since its x minimum is masked out; the whole piece keeps both z
    // faces, four triangles.
    EXPECT_EQ(faces.size(), 2u + 4u);
    const auto edges = GLRecordFeedback([&] { GLDrawPieceEdges(pieces, {}); });
    // With no segments given, each piece's edge flags decide: one edge from the first piece and
    // all twelve from the second.
    EXPECT_EQ(edges.size(), 1u + 12u);
    const TPoint3D segments[] = {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 1, 0}};
    // Segments that are given replace the edges from the flags: the four points are read in pairs
    // and make two lines, not thirteen plus two.
    CExpected()
        .Draw(GL_LINES, {V3{0, 0, 0}, V3{1, 1, 1}, V3{1, 1, 1}, V3{0, 1, 0}}, V3{0, 0, 1})
        .Check(GLRecordFeedback([&] {
            // The segments carry no normal of their own, so the lines must show the one that is
            // current when the routine is called.
            glNormal3d(0, 0, 1);
            GLDrawPieceEdges(pieces, segments);
        }));
}

// The vertex arrays stand in for the immediate-mode pieces: the same polygons, corners in the
// same order (so the same winding) and normals, and the same lines.
TEST_F(GLPrimitivesTest, PieceArraysDrawWhatThePiecesDraw)
{
    TBoxPieceList pieces;
    // Two edge flags on this piece, so the line arrays are tested on more than one edge from a
    // partly flagged piece.
    pieces.Add(kBox, kBoxFaceXMin | kBoxFaceZMax | 0x100 | 0x4000);
    pieces.Add(TBox3D(TPoint3D{0.5, -0.5, -0.25}, TPoint3D{1, 0, 0}), kBoxPieceWhole);
    const TPoint3D segments[] = {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 1, 0}};
    // Each primitive as text: its kind, then per vertex the position and, where asked, the
    // normal, in thousandths.
    auto text = [](const std::vector<TFbPrimitive>& primitives, bool normals) {
        // Rounding to thousandths lets two paths that differ in the last float digits compare
        // equal as text. The order of primitives and of vertices stays part of the comparison.
        std::vector<std::string> out;
        for (const TFbPrimitive& p : primitives)
        {
            std::ostringstream line;
            line << p.kind;
            for (const TFbVertex& v : p.vertices)
            {
                for (const double x : v.pos)
                    line << ' ' << std::lround(x * 1000);
                if (normals)
                    for (const double x : v.normal)
                        line << ' ' << std::lround(x * 1000);
            }
            out.push_back(line.str());
        }
        return out;
    };
    // Immediate mode draws strips, which feedback splits into the triangles the array holds.
    std::vector<float> faces;
    AppendPieceFaceTriangles(pieces, 0x3F, faces);
    // A vertex takes six floats, position then normal. Two faces of the first piece and six of the
    // second, at six vertices each, make 48, so the range of 20 from vertex 40 at the end of this
    // test runs past the array.
    EXPECT_EQ(faces.size() / 6, (2u + 6u) * 6u);
    EXPECT_EQ(text(GLRecordFeedback(
                       [&] { GLDrawFaceArray(faces, 0, static_cast<int>(faces.size() / 6)); }),
                   true),
              text(GLRecordFeedback([&] { GLDrawPieceFaces(pieces, true, nullptr, 0x3F); }),
                   true));
    // Lines from the piece flags and from outline segments; the arrays carry no normals.
    for (const bool outline : {false, true})
    {
        // An empty span stands for "no outline" and makes both routines fall back on the pieces'
        // edge flags.
        const std::span<const TPoint3D> chosen =
            outline ? std::span<const TPoint3D>(segments) : std::span<const TPoint3D>();
        std::vector<float> lines;
        AppendPieceEdgeLines(pieces, chosen, lines);
        // Line vertices hold a position only, three floats, hence the division by 3. Normals are
        // left out of the comparison because the array has none to send.
        EXPECT_EQ(text(GLRecordFeedback(
                           [&] { GLDrawLineArray(lines, 0, static_cast<int>(lines.size() / 3)); }),
                       false),
                  text(GLRecordFeedback([&] { GLDrawPieceEdges(pieces, chosen); }), false))
            << outline;
    }
    // A range past the array's end draws nothing rather than reading beyond it.
    EXPECT_TRUE(GLRecordFeedback([&] { GLDrawFaceArray(faces, 40, 20); }).empty());
}

TEST_F(GLPrimitivesTest, WireframeAndSections)
{
    const auto wire = GLRecordFeedback([] {
        GLDrawBoxWireframe(kBox.min.x, kBox.min.y, kBox.min.z, kBox.max.x, kBox.max.y,
                           kBox.max.z);
    });
    // Together with the search below this proves the set: twelve lines in all, and each of the
    // twelve table edges found once, leave no room for a stray or doubled line.
    EXPECT_EQ(wire.size(), 12u);
    // Every box edge once.
    for (const TEdgeRow& row : kEdgeTable)
    {
        // An edge counts in either direction here, so the wireframe is free in how it runs its
        // lines.
        int found = 0;
        for (const TFbPrimitive& p : wire)
            found += (GLNear(p.vertices[0].pos, Corner(kBox, row.a)) &&
                      GLNear(p.vertices[1].pos, Corner(kBox, row.b))) ||
                     (GLNear(p.vertices[1].pos, Corner(kBox, row.a)) &&
                      GLNear(p.vertices[0].pos, Corner(kBox, row.b)));
        EXPECT_EQ(found, 1) << std::hex << row.bit;
    }
    // Zero or a negative number of sections leaves just the twelve edges of the box. Two sections
    // add 24 lines, as many as two four-sided outlines across each of three axes.
    for (const auto& [n, lines] : {std::pair{0, 12u}, std::pair{-3, 12u}, std::pair{2, 12u + 24u}})
    {
        SCOPED_TRACE(n);
        const auto got = GLRecordFeedback([n] { GLDrawBoxSections(kBox, n); });
        ASSERT_EQ(got.size(), lines);
        // The first section across x lies a third of the way.
        if (n == 2)
        {
            // Index 12 is the first line after the box's own edges, so this also fixes that the
            // sections are drawn last. The box is 1.5 wide from -1, which puts the section at
            // -0.5.
            EXPECT_NEAR(got[12].vertices[0].pos[0], -1 + 1.5 / 3, 1e-6);
        }
    }
}

// Builds the expected facets from the box alone and compares them for each axis, as a cylinder and
// as a cone.
TEST_F(GLPrimitivesTest, CylinderAndConeFacets)
{
    for (int axis = 0; axis < 3; ++axis)
        for (const bool cone : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "axis " << axis << (cone ? " cone" : ""));
            const auto got = GLRecordFeedback([&] { GLDrawAxisCylinder(kBox, axis, cone); });
            // The other two axes are taken in cyclic order, so an angle rising from a to b runs
            // counter-clockwise seen from the positive end of `axis`.
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            const V3 lo = {kBox.min.x, kBox.min.y, kBox.min.z};
            const V3 hi = {kBox.max.x, kBox.max.y, kBox.max.z};
            V3 centre, up{0, 0, 0};
            for (int k = 0; k < 3; ++k)
                centre[k] = (lo[k] + hi[k]) / 2;
            up[axis] = 1;
            auto ring = [&](int k, bool top) {
                // Eighteen degrees a step, twenty steps round the rim.
                const double angle = k * std::numbers::pi / 10;
                V3 p = centre;
                p[axis] = top ? hi[axis] : lo[axis];
                // The top rim of a cone shrinks to the centre of the box's top face: all its
                // points fall on the apex.
                if (!(top && cone))
                {
                    // The rim is an ellipse that touches the box. About the x axis of kBox its
                    // half axes are 0.75 along y and 0.5 along z.
                    p[a] += std::cos(angle) * (hi[a] - lo[a]) / 2;
                    p[b] += std::sin(angle) * (hi[b] - lo[b]) / 2;
                }
                return p;
            };
            auto radial = [&](int k) {
                V3 n{0, 0, 0};
                // Side normals follow the angle alone: unit length, no part along the axis, and
                // the same for cone and cylinder whatever the box's proportions.
                n[a] = std::cos(k * std::numbers::pi / 10);
                n[b] = std::sin(k * std::numbers::pi / 10);
                return n;
            };
            CExpected expected;
            if (!cone)
            {
                V3 c = centre;
                c[axis] = hi[axis];
                std::vector<V3> fan = {c};
                // Step 20 wraps round to point 0, which closes the fan exactly on its first point.
                for (int k = 0; k <= 20; ++k)
                    fan.push_back(ring(k % 20, true));
                expected.Draw(GL_TRIANGLE_FAN, fan, up);
            }
            V3 c = centre;
            c[axis] = lo[axis];
            // The bottom runs backwards, 0, 19, 18 and so on to 0, because it is seen from below.
            // The centre and 21 rim points give twenty triangles.
            std::vector<V3> bottom = {c, ring(0, false)};
            for (int k = 19; k >= 0; --k)
                bottom.push_back(ring(k, false));
            expected.Draw(GL_TRIANGLE_FAN, bottom, Neg(up));
            std::vector<TEv> side;
            for (int k = 0; k <= 20; ++k)
            {
                // Top before bottom at each step. On a cone the top points coincide, so one of the
                // two triangles in each facet has no area, yet feedback still reports it.
                side.push_back({ring(k % 20, true), radial(k % 20)});
                side.push_back({ring(k % 20, false), radial(k % 20)});
            }
            expected.Draw(GL_TRIANGLE_STRIP, side);
            expected.Check(got);
            // A cone is 20 triangles of base and 40 of side; a cylinder has 20 more for its top
            // cap.
            EXPECT_EQ(got.size(), cone ? 20u + 40u : 20u + 20u + 40u);
        }
}

// Compares closed solids with corner lists written out by hand, and counts the lines of their wire
// forms.
TEST_F(GLPrimitivesTest, OctahedronPrismPyramidAndCutCorner)
{
    // Octahedron: two fans of four faces, wound outward.
    const auto octa = GLRecordFeedback([] { GLDrawOctahedron(TPoint3D{0.1, 0.2, 0.3}, 0.5); });
    ASSERT_EQ(octa.size(), 8u);
    for (const TFbPrimitive& p : octa)
    {
        // The apex carries its axis normal; each face turns away from the centre.
        V3 mid{0, 0, 0};
        for (const TFbVertex& v : p.vertices)
            for (int k = 0; k < 3; ++k)
                mid[k] += v.pos[k] / 3;
        const V3 n = Cross(Sub(p.vertices[1].pos, p.vertices[0].pos),
                           Sub(p.vertices[2].pos, p.vertices[0].pos));
        // The vertex normals cannot serve here, so the face's own cross product is held against
        // the direction from the solid's centre to the middle of the triangle.
        EXPECT_GT(Dot(n, Sub(mid, V3{0.1, 0.2, 0.3})), 0) << GLText(mid);
    }
    EXPECT_EQ(GLRecordFeedback([] { GLDrawOctahedronWire(TPoint3D{0, 0, 0}, 1); }).size(), 12u);

    // A triangular prism: sides (p0[i+1], p0[i], p1[i], p1[i+1]), then the caps.
    const TPoint3D p0[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const TPoint3D p1[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    const TPoint3D sides[] = {{0, -1, 0}, {kD, kD, 0}, {-1, 0, 0}};
    const auto prism = GLRecordFeedback(
        [&] { GLDrawPrism(p0, p1, sides, TPoint3D{0, 0, -1}, TPoint3D{0, 0, 1}); });
    auto v3 = [](const TPoint3D& p) { return V3{p.x, p.y, p.z}; };
    CExpected expected;
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3;
        // Side i lies between points i and i + 1, the last one wrapping to point 0, and takes
        // normal i. Side 0 is (1,0,0), (0,0,0), (0,0,1), (1,0,1). The order of the caller's points
        // decides which way the sides are wound.
        expected.Draw(GL_QUADS, {v3(p0[j]), v3(p0[i]), v3(p1[i]), v3(p1[j])}, v3(sides[i]));
    }
    // Both caps list their points in the caller's order, although their normals point in opposite
    // directions.
    expected.Draw(GL_TRIANGLE_FAN, {v3(p0[0]), v3(p0[1]), v3(p0[2])}, V3{0, 0, -1});
    expected.Draw(GL_TRIANGLE_FAN, {v3(p1[0]), v3(p1[1]), v3(p1[2])}, V3{0, 0, 1});
    expected.Check(prism);
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(frontFace, GL_CCW) << "the caps' front-face switch is undone";
    // Three lines round each end and three joining them.
    EXPECT_EQ(GLRecordFeedback([&] { GLDrawPrismWire(p0, p1); }).size(), 9u);

    // A pyramid: sides (base[i+1], base[i], apex), then the base.
    const TPoint3D apex{0.2, 0.2, 1};
    const auto pyramid = GLRecordFeedback(
        [&] { GLDrawPyramid(apex, p0, sides, TPoint3D{0, 0, -1}); });
    CExpected pyramidExpected;
    std::vector<TEv> triangles;
    // The sides go out as one list of separate triangles, with the side's normal repeated on its
    // three vertices, the apex included.
    for (int i = 0; i < 3; ++i)
        for (const TPoint3D& p : {p0[(i + 1) % 3], p0[i], apex})
            triangles.push_back({v3(p), v3(sides[i])});
    pyramidExpected.Draw(GL_TRIANGLES, triangles);
    pyramidExpected.Draw(GL_TRIANGLE_FAN, {v3(p0[0]), v3(p0[1]), v3(p0[2])}, V3{0, 0, -1});
    pyramidExpected.Check(pyramid);
    // Three lines round the base and three up to the apex.
    EXPECT_EQ(GLRecordFeedback([&] { GLDrawPyramidWire(apex, p0); }).size(), 6u);

    // The unit cube with corner 7 cut off: the apex is corner 0; the ring runs round it.
    const TPoint3D cutApex{0, 0, 0};
    // The even points are the apex's neighbours and the odd ones those of the missing corner (1,
    // 1, 1). Walking the ring moves along one cube edge at a time.
    const TPoint3D ring[6] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}};
    const TPoint3D quadNormals[3] = {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}};
    const TPoint3D triNormals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    const TPoint3D cutNormal{0.577, 0.577, 0.577};
    const auto cut = GLRecordFeedback(
        [&] { GLDrawCutCornerBox(cutApex, ring, quadNormals, triNormals, cutNormal); });
    CExpected cutExpected;
    // Quad k joins the apex to ring points 2k + 2, 2k + 1 and 2k. For k = 0 that is (0,0,0),
    // (0,0,1), (1,0,1), (1,0,0), the face y = 0; for k = 2 the first index wraps to ring point 0.
    for (int k = 0; k < 3; ++k)
        cutExpected.Draw(GL_QUADS,
                         {v3(cutApex), v3(ring[(2 * k + 2) % 6]), v3(ring[2 * k + 1]),
                          v3(ring[2 * k])},
                         v3(quadNormals[k]));
    std::vector<TEv> cutTriangles;
    // What is left of the three faces that met at the missing corner. Points 1, 2, 3 all have z =
    // 1, points 3, 4, 5 have y = 1 and points 5, 0, 1 have x = 1, matching the order of
    // triNormals.
    const int tri[3][3] = {{1, 2, 3}, {3, 4, 5}, {5, 0, 1}};
    for (int k = 0; k < 3; ++k)
        for (const int c : tri[k])
            cutTriangles.push_back({v3(ring[c]), v3(triNormals[k])});
    // The cut itself, through the three neighbours of the missing corner.
    for (const int c : {1, 3, 5})
        cutTriangles.push_back({v3(ring[c]), v3(cutNormal)});
    cutExpected.Draw(GL_TRIANGLES, cutTriangles);
    cutExpected.Check(cut);
    // Three lines from the apex, three round the cut and six round the ring.
    EXPECT_EQ(GLRecordFeedback([&] { GLDrawCutCornerWire(cutApex, ring); }).size(), 3u + 3u + 6u);
}

TEST_F(GLPrimitivesTest, TwoSidedRectQuadAndArrowHead)
{
    // The second quad takes the same four corners in reverse order with the opposite normal, so
    // each side is wound for a viewer facing it.
    CExpected()
        .Draw(GL_QUADS, {V3{-1, -0.5, 0.3}, V3{1, -0.5, 0.3}, V3{1, 0.5, 0.3}, V3{-1, 0.5, 0.3}},
              V3{0, 0, 1})
        .Draw(GL_QUADS, {V3{-1, 0.5, 0.3}, V3{1, 0.5, 0.3}, V3{1, -0.5, 0.3}, V3{-1, -0.5, 0.3}},
              V3{0, 0, -1})
        .Check(GLRecordFeedback([] { GLDrawTwoSidedRect(-1, -0.5, 1, 0.5, 0.3); }));

    const TPoint3D a[2] = {{0, 0, 0}, {1, 0, 0}};
    const TPoint3D b[2] = {{0, 1, 0}, {1, 1, 0}};
    const auto quad = GLRecordFeedback([&] { GLDrawTwoSidedQuad(a, b, TPoint3D{0, 0, 1}); });
    // Two quads, one for each side, at two triangles each.
    ASSERT_EQ(quad.size(), 4u);
    // Edges a and b running the same way: each side is wound towards its own normal.
    ExpectWoundTowardsNormals(quad);

    const double w = 0.04, h = 0.2, z = 0.4;
    // Four lines run from the tip at height 0.6 to feet 0.04 from the axis at height 0.4, all with
    // the normal +z. The loop round the feet comes second, each foot with its own outward
    // direction as normal.
    CExpected()
        .Draw(GL_LINES,
              {V3{0, 0, z + h}, V3{w, 0, z}, V3{0, 0, z + h}, V3{0, w, z}, V3{0, 0, z + h},
               V3{-w, 0, z}, V3{0, 0, z + h}, V3{0, -w, z}},
              V3{0, 0, 1})
        .Draw(GL_LINE_LOOP,
              std::vector<TEv>{{V3{w, 0, z}, V3{1, 0, 0}},
                               {V3{0, w, z}, V3{0, 1, 0}},
                               {V3{-w, 0, z}, V3{-1, 0, 0}},
                               {V3{0, -w, z}, V3{0, -1, 0}}})
        .Check(GLRecordFeedback([&] { GLDrawArrowHead(w, h, z); }));
}

TEST_F(GLPrimitivesTest, ClipPlanesPairAroundTheBoxButForTheFreeAxis)
{
    for (int freeAxis = 0; freeAxis < 3; ++freeAxis)
    {
        SCOPED_TRACE(freeAxis);
        // Saves the plane equations and their enable switches, so that the planes set here do not
        // clip what later tests draw.
        glPushAttrib(GL_TRANSFORM_BIT | GL_ENABLE_BIT);
        for (int plane = 0; plane < 6; ++plane)
        {
            // Zeroing the six planes first makes a plane that the routine leaves alone
            // recognisable: it must read back as zeros.
            const double zero[4] = {0, 0, 0, 0};
            glClipPlane(GL_CLIP_PLANE0 + plane, zero);
        }
        GLSetBoxClipPlanes(kBox, freeAxis);
        GLEnableBoxClipPlanes(freeAxis, true);
        for (int plane = 0; plane < 6; ++plane)
        {
            const int axis = plane / 2;
            double eq[4];
            // GL keeps clip planes in eye coordinates, so the equations read back equal the ones
            // set only while the modelview matrix is the identity.
            glGetClipPlane(GL_CLIP_PLANE0 + plane, eq);
            EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0 + plane) == GL_TRUE, axis != freeAxis) << plane;
            double want[4] = {0, 0, 0, 0};
            if (axis != freeAxis)
            {
                // Planes come in pairs, minimum then maximum, and keep the inside. Along x they
                // are (1, 0, 0, 1), which keeps x >= -1, and (-1, 0, 0, 0.5), which keeps x <=
                // 0.5.
                want[axis] = plane % 2 ? -1 : 1;
                want[3] = plane % 2 ? kBox.max[axis] : -kBox.min[axis];
            }
            for (int k = 0; k < 4; ++k)
                EXPECT_DOUBLE_EQ(eq[k], want[k]) << plane << " " << k;
        }
        // Switching off must reach the same four planes that were switched on; the free axis's
        // pair was off already.
        GLEnableBoxClipPlanes(freeAxis, false);
        for (int plane = 0; plane < 6; ++plane)
            EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + plane));
        glPopAttrib();
    }
}

TEST_F(GLPrimitivesTest, AxisRotationTurnsTheAxisOntoTheDirection)
{
    double m[16];
    const double down[3] = {0, 0, -2};
    EXPECT_DOUBLE_EQ(GLAxisRotationMatrix(2, down, m), 2.0);
    // Half a turn about x: z changes sign and so does y, which keeps it a rotation and not a
    // mirror.
    const double diag[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], diag[i]) << i;

    const double zero[3] = {0, 0, 0};
    // A zero direction has no length to divide by. It returns 0 and the matrix must become the
    // identity; m still holds the half turn from above, so leaving it untouched would fail.
    EXPECT_EQ(GLAxisRotationMatrix(0, zero, m), 0.0);
    double identity[16];
    GLIdentityMatrix(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], identity[i]);

    for (int axis = 0; axis < 3; ++axis)
    {
        const int next = (axis + 1) % 3, third = (axis + 2) % 3;
        std::vector<V3> directions;
        // The first two are the extremes, where the axis and the direction are parallel and their
        // cross product vanishes, so it cannot supply an axis to turn about.
        V3 along{0, 0, 0}, against{0, 0, 0}, across{0, 0, 0}, slanted{0, 0, 0};
        along[axis] = 3;
        against[axis] = -0.5;
        across[next] = 2;
        slanted = {0.3, -0.7, 1.1};
        for (const V3& d : {along, against, across, slanted, V3{-1, -1, -1}})
        {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " to " << GLText(d));
            // The direction need not have unit length; its length is the return value.
            const double length = GLAxisRotationMatrix(axis, d.data(), m);
            EXPECT_NEAR(length, std::sqrt(Dot(d, d)), 1e-12);
            // The axis's unit vector lands on the unit direction (column `axis`).
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(m[axis * 4 + r], d[r] / length, 1e-12) << r;
            // A rotation: orthonormal columns, determinant +1, no translation.
            const V3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
            // The matrix is stored column by column, so c0, c1 and c2 are where x, y and z go. The
            // determinant of +1 below rules out a mirror image.
            EXPECT_NEAR(Dot(c0, c1), 0, 1e-12);
            EXPECT_NEAR(Dot(c0, c0), 1, 1e-12);
            EXPECT_NEAR(Dot(Cross(c0, c1), c2), 1, 1e-12);
            EXPECT_EQ(m[12], 0);
            EXPECT_EQ(m[15], 1);
        }
        // Against the axis: half a turn about the next axis of the cycle.
        GLAxisRotationMatrix(axis, against.data(), m);
        // Element 5k is the k-th on the diagonal. A value of 1 at `next` and -1 at `third` shows
        // which axis the half turn goes about; a turn about the third axis would also reach the
        // direction but fail here.
        EXPECT_EQ(m[next * 5], 1);
        EXPECT_EQ(m[third * 5], -1);
    }
}

// Runs pairs of routines that must emit the same solid, so a change of order or shape in one of
// them has to be made in the other too.
TEST_F(GLPrimitivesTest, ViewerFormsDrawTheSameSolids)
{
    const TPoint3D p0[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const TPoint3D p1[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    const TPoint3D ring[6] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}};
    const TPoint3D quadNormals[3] = {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}};
    const TPoint3D triNormals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    const TPoint3D far{0, 0, 0}, cut{0.577, 0.577, 0.577}, apex{0.2, 0.2, 1};
    const TBox3D& b = kBox;
    const struct
    {
        const char* name;
        // The two routines of a pair, called with the same shape: the literal numbers in the first
        // two cases are the bounds of kBox.
        std::function<void()> viewer;
        std::function<void()> landed;
    } cases[] = {
        {"cylinder", [&] { GLDrawAxisSolid(-1, -0.5, -0.25, 0.5, 1, 0.75, 1, 0); },
         [&] { GLDrawAxisCylinder(b, 1, false); }},
        {"cone", [&] { GLDrawAxisSolid(-1, -0.5, -0.25, 0.5, 1, 0.75, 2, 1); },
         [&] { GLDrawAxisCylinder(b, 2, true); }},
        {"rectangle", [] { GLDrawRectZ(-1, -0.5, 1, 0.5, 0.3); },
         [] { GLDrawTwoSidedRect(-1, -0.5, 1, 0.5, 0.3); }},
        {"heptahedron",
         [&] { GLDrawHeptahedron(far, ring, quadNormals, triNormals, cut); },
         [&] { GLDrawCutCornerBox(far, ring, quadNormals, triNormals, cut); }},
        {"heptahedron edges", [&] { GLDrawHeptahedronEdges(far, ring); },
         [&] { GLDrawCutCornerWire(far, ring); }},
        {"prism edges", [&] { GLDrawPrismEdges(p0, p1); }, [&] { GLDrawPrismWire(p0, p1); }},
        {"pyramid edges", [&] { GLDrawPyramidEdges(apex, p0); },
         [&] { GLDrawPyramidWire(apex, p0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto viewer = GLRecordFeedback(c.viewer);
        const auto landed = GLRecordFeedback(c.landed);
        ASSERT_EQ(viewer.size(), landed.size());
        // Without this, two routines that both drew nothing would count as equal.
        ASSERT_FALSE(viewer.empty());
        for (std::size_t i = 0; i < viewer.size(); ++i)
        {
            ASSERT_EQ(viewer[i].vertices.size(), landed[i].vertices.size());
            // Only positions are compared, vertex by vertex with no shift in the cycle. Normals
            // may differ between the two forms.
            for (std::size_t k = 0; k < viewer[i].vertices.size(); ++k)
                EXPECT_TRUE(GLNear(viewer[i].vertices[k].pos, landed[i].vertices[k].pos));
        }
    }
}

TEST_F(GLPrimitivesTest, CylinderEdgesAreTheRimsOfTheSolid)
{
    const V3 lo = {kBox.min.x, kBox.min.y, kBox.min.z};
    const V3 hi = {kBox.max.x, kBox.max.y, kBox.max.z};
    for (int axis = 0; axis < 3; ++axis)
        for (const int kind : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "axis " << axis << " kind " << kind);
            const auto got = GLRecordFeedback([&] {
                GLDrawCylinderEdges(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2], axis, kind);
            });
            // 20 segments per rim: both ends of a cylinder, the base of a cone.
            ASSERT_EQ(got.size(), kind == 0 ? 40u : 20u);
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            for (std::size_t i = 0; i < got.size(); ++i)
            {
                ASSERT_EQ(got[i].kind, TFbPrimitive::Line);
                const V3& p = got[i].vertices[0].pos;
                EXPECT_NEAR(p[axis], i < 20 ? lo[axis] : hi[axis], 1e-4);
                // On the ellipse that fills the box across the axis.
                const double u = (p[a] - (lo[a] + hi[a]) / 2) / ((hi[a] - lo[a]) / 2);
                // Offsets are divided by the half size of the box, which turns the ellipse into a
                // unit circle. About z, the x half size is 0.75 round a centre of -0.25.
                const double v = (p[b] - (lo[b] + hi[b]) / 2) / ((hi[b] - lo[b]) / 2);
                EXPECT_NEAR(u * u + v * v, 1, 1e-3) << GLText(p);
            }
        }
    // Axis 3 does not exist, and the routine has to draw nothing for it.
    EXPECT_TRUE(GLRecordFeedback([] { GLDrawCylinderEdges(0, 0, 0, 1, 1, 1, 3, 0); }).empty());
}

TEST_F(GLPrimitivesTest, RingPointsPairTheTwoRimsWithRadialNormals)
{
    // Ten pairs of points at six doubles each, and one normal of three doubles for each pair,
    // shared by its two points.
    std::vector<double> points(60), normals(30);
    ASSERT_EQ(GLMakeRingPoints(0.4, 0.2, 10, points, normals), 10);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        const double angle = 2 * std::numbers::pi * i / 10;
        // A pair is the point on the lower rim followed by the one above it. The width 0.2 is
        // centred on z = 0, hence -0.1 and 0.1, and x and y of the second point are exact copies
        // of the first.
        const double* p = &points[6 * i];
        EXPECT_NEAR(p[0], 0.4 * std::cos(angle), 1e-15);
        EXPECT_NEAR(p[1], 0.4 * std::sin(angle), 1e-15);
        EXPECT_EQ(p[2], -0.1);
        EXPECT_EQ(p[3], p[0]);
        EXPECT_EQ(p[4], p[1]);
        EXPECT_EQ(p[5], 0.1);
        EXPECT_NEAR(normals[3 * i], std::cos(angle), 1e-15);
        EXPECT_NEAR(normals[3 * i + 1], std::sin(angle), 1e-15);
        EXPECT_EQ(normals[3 * i + 2], 0);
    }
    // Without normals; and arrays too small for the count, or no count: nothing written.
    EXPECT_EQ(GLMakeRingPoints(1, 1, 10, points, {}), 10);
    // Sixty doubles hold exactly ten pairs, so eleven do not fit, and 29 normals are one short of
    // the 30 that ten pairs need. The filling of 7 shows up a partial write.
    std::vector<double> untouched(60, 7.0), fewNormals(29, 7.0);
    for (const auto& [n, pts, nrm] :
         {std::tuple{11, std::span<double>(untouched), std::span<double>()},
          std::tuple{10, std::span<double>(untouched), std::span<double>(fewNormals)},
          std::tuple{0, std::span<double>(untouched), std::span<double>()}})
    {
        EXPECT_EQ(GLMakeRingPoints(1, 1, n, pts, nrm), 0) << n;
        EXPECT_EQ(untouched, std::vector<double>(60, 7.0));
    }
}

TEST_F(GLPrimitivesTest, SquareRingPointsJoinTheOpeningToTheSquareQuarterByQuarter)
{
    const double a = 0.5, b = 1;
    for (const int n : {16, 7, 4})
    {
        SCOPED_TRACE(n);
        // The count is rounded down to whole quarters: 16 gives 16 pairs, while 7 and 4 both give
        // 4. The return value reports the number made, which can be less than asked for.
        const int m = n / 4;
        // Unlike the plain ring, each point of a pair has its own normal here, so normals need as
        // much room as points.
        std::vector<double> points(6 * 4 * m), normals(6 * 4 * m);
        ASSERT_EQ(GLMakeSquareRingPoints(a, b, n, points, normals), 4 * m);
        double previous = -std::numbers::pi;
        for (int k = 0; k < 4 * m; ++k)
        {
            SCOPED_TRACE(k);
            const double* c = &points[6 * k];
            const double* s = c + 3;
            // The opening's point: radius a, angles rising by 90 / m degrees from -45.
            EXPECT_NEAR(std::hypot(c[0], c[1]), a, 1e-12);
            // With m = 4 the step is 22.5 degrees, so pair 5 lies at -45 + 112.5 = 67.5 degrees.
            const double angle = -std::numbers::pi / 4 + k * std::numbers::pi / 2 / m;
            EXPECT_NEAR(c[0], a * std::cos(angle), 1e-12);
            EXPECT_NEAR(c[1], a * std::sin(angle), 1e-12);
            EXPECT_GT(angle, previous);
            previous = angle;
            // The square's point lies on the side of its quarter, stepping 2 b / m along it.
            const int q = k / m, i = k % m;
            const double side[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            EXPECT_NEAR(s[0] * side[q][0] + s[1] * side[q][1], b, 1e-12);
            // Measured along the side, counter-clockwise from its first corner. For pair 5 this
            // wants -x = -1 + 2 / 4, so the square's point is (0.5, 1). Steps are equal in length
            // here, but equal in angle at the opening.
            EXPECT_NEAR(-s[0] * side[q][1] + s[1] * side[q][0], -b + 2 * b * i / m, 1e-12);
            EXPECT_EQ(c[2], 0);
            EXPECT_EQ(s[2], 0);
            // Normals: towards the centre at the opening, outward at the square.
            EXPECT_NEAR(normals[6 * k] * c[0] + normals[6 * k + 1] * c[1], -a, 1e-12);
            EXPECT_NEAR(normals[6 * k + 3], side[q][0], 1e-12);
            EXPECT_NEAR(normals[6 * k + 4], side[q][1], 1e-12);
        }
    }
    std::vector<double> points(24);
    // Fewer than four pairs cannot give each quarter one, so nothing is made.
    EXPECT_EQ(GLMakeSquareRingPoints(a, b, 3, points, {}), 0);
    // Twenty-four doubles hold four pairs, and eight are asked for.
    EXPECT_EQ(GLMakeSquareRingPoints(a, b, 8, points, {}), 0) << "room for one pair a quarter";
}

TEST_F(GLPrimitivesTest, RingSideIsAClosedStripFacingOutwardOrInward)
{
    std::vector<double> points(6 * 8), normals(3 * 8);
    // Radius 1 lets the product of normal and position below come out as exactly 1 or -1.
    ASSERT_EQ(GLMakeRingPoints(1, 0.5, 8, points, normals), 8);
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "reversed" : "outward");
        const auto got = GLRecordFeedback([&] { GLDrawRingSide(8, points, normals, reversed); });
        // Eight quads closed round the ring (nine pairs, the first again): two triangles each.
        ASSERT_EQ(got.size(), 16u);
        // Reversing has to turn the winding and the normals together; turning only one of them
        // would fail here.
        ExpectWoundTowardsNormals(got);
        for (const TFbPrimitive& p : got)
            for (const TFbVertex& v : p.vertices)
            {
                // Radial normals, outward unless reversed.
                const double along = v.normal[0] * v.pos[0] + v.normal[1] * v.pos[1];
                EXPECT_NEAR(along, reversed ? -1 : 1, 1e-4) << GLText(v.pos);
            }
    }
    // A square ring without normals takes the caller's: one face up, reversed the other.
    std::vector<double> square(6 * 16);
    ASSERT_EQ(GLMakeSquareRingPoints(0.5, 1, 16, square, {}), 16);
    for (const bool reversed : {false, true})
    {
        const auto got = GLRecordFeedback([&] {
            // The square ring is flat, so its strip faces -z as built and +z when reversed. The
            // current normal is set to match, because the routine has none to send.
            glNormal3d(0, 0, reversed ? 1 : -1);
            GLDrawRingSide(16, square, {}, reversed);
        });
        // Sixteen pairs closed into sixteen quads, two triangles each.
        ASSERT_EQ(got.size(), 32u);
        ExpectWoundTowardsNormals(got);
    }
    // Nine pairs are asked for from arrays that hold eight, so nothing may be drawn.
    EXPECT_TRUE(GLRecordFeedback([&] { GLDrawRingSide(9, points, normals); }).empty());
}
