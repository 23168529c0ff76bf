// The box face painters on a real context: texture directions of every (axis, side, turn)
// entry on boxes turned about each axis, stretched coordinates at the box's ends whatever
// piece is drawn, one bind per run of faces sharing a texture, and face names for picking.
#include "views/model3d/BoxFacePainters.h"

#include "common/gl/GLPrimitives.h"
#include "common/gl/TGLDrawable.h"

#include "common/textures/CTexture.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"

#include "foundation/TObjRef.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
// One corner as GL feedback returned it: the drawn face (0..5) it was asked for, its place mapped
// back from window coordinates into the box's own, and the texture coordinates it carried. A face
// drawn as two triangles gives six of these, so shared corners appear twice.
struct TRecord
{
    int face;
    TPoint3D corner;
    float u;
    float v;
};

/// Records the colour and texturing each face begins with.
template <class Painter> class CRecording : public Painter
{
public:
    // The base class runs first, so the colour and the texturing read afterwards are the state the
    // painter has set for this face. Read before the call, they would be what the preceding face
    // left behind.
    void BeginFace(int face) override
    {
        Painter::BeginFace(face);
        GLfloat color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        faceColors.push_back({color[0], color[1], color[2]});
        faceTextured.push_back(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE);
    }
    // Both lists grow by one per BeginFace, so they are indexed by drawing order. That equals the
    // face number only when all six faces are drawn in turn.
    std::vector<std::vector<float>> faceColors;
    std::vector<bool> faceTextured;
};

/// The corners `face` of `box` is drawn with through the painter and their texture
/// coordinates, as GL's feedback reports them; the corners in the box's own coordinates.
std::vector<TRecord> Record(const TBox3D& box, int face, IBoxFacePainter& painter)
{
    // Two triangles take 2 * (2 + 3 * 11) = 70 values, so the buffer has ample room. It must be
    // given to GL before feedback mode is entered.
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glViewport(0, 0, 1000, 1000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A margin, so that no face lies on a clipping plane (clipping would add vertices).
    const TPoint3D size = box.GetSize();
    const TBox3D frame(TPoint3D(box.min.x - size.x / 4, box.min.y - size.y / 4,
                                box.min.z - size.z / 4),
                       TPoint3D(box.max.x + size.x / 4, box.max.y + size.y / 4,
                                box.max.z + size.z / 4));
    // The eye looks down -z, so near and far are the negated z bounds: frame.max.z gets depth 0
    // and frame.min.z depth 1. The corner's z below is therefore counted down from frame.max.z.
    glOrtho(frame.min.x, frame.max.x, frame.min.y, frame.max.y, -frame.max.z, -frame.min.z);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A face turned away from the eye would be culled and leave nothing in the feedback buffer.
    glDisable(GL_CULL_FACE);
    // A value no stretched texture gives. A face for which the painter sets no texture coordinates
    // keeps it, and the faced painter's test recognises plain faces by it.
    glTexCoord2f(-7.0f, -7.0f);
    glRenderMode(GL_FEEDBACK);
    GLDrawBoxFaces(box, 1u << face, true, &painter);
    // Leaving feedback mode returns the number of values written, or a negative number if the
    // buffer overflowed. The loop then does not run and the result is empty.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<TRecord> records;
    for (GLint i = 0; i < used;)
    {
        const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        if (token != GL_POLYGON_TOKEN)
            break;
        const auto count = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
        // Each vertex takes 11 values: x y z, then r g b a, then s t r q. That is why u and v are
        // read at offsets 7 and 8.
        for (GLint k = 0; k < count; ++k, i += 11)
        {
            const GLfloat* v = &buffer[static_cast<std::size_t>(i)];
            TRecord record;
            record.face = face;
            // Undoes the projection and the viewport. For a box from 0 to 2 the frame runs from
            // -0.5 to 2.5, so a window x of 166.67 gives -0.5 + 0.16667 * 3 = 0.
            record.corner = {frame.min.x + v[0] / 1000.0 * (frame.max.x - frame.min.x),
                             frame.min.y + v[1] / 1000.0 * (frame.max.y - frame.min.y),
                             frame.max.z - v[2] * (frame.max.z - frame.min.z)};
            record.u = v[7];
            record.v = v[8];
            records.push_back(record);
        }
    }
    return records;
}

double Along(const TPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

class BoxFacePaintersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_drawable.CreatePicture(16, 16));
        ASSERT_TRUE(m_drawable.MakeCurrent());
        (void)m_texture->SetMapping(true, 1.0);
        ASSERT_TRUE(m_texture->IsStretched());
    }
    // Declared before the texture, so it is destroyed after it and the context still exists when
    // the texture reference goes. Its 16 by 16 size does not matter, since feedback and selection
    // rasterize nothing.
    TGLDrawable m_drawable;
    TObjRef<CTexture> m_texture{new CTexture};
};

/// The local box, its placements, and for a placement the box it fills in root coordinates.
const TPoint3D kSize(2, 3, 5);

// An axis of -1 means no turn; 0..2 give one quarter turn about that axis. The offset keeps root
// coordinates well apart from local ones, so mixing the two up shows.
CTransform Placement(int turnAxis)
{
    TAxesOrientation orientation;
    if (turnAxis >= 0)
        orientation = TAxesOrientation::QuarterTurn(turnAxis, 1);
    return CTransform(TPoint3D(10, 20, 30), orientation);
}

TBox3D RootBox(const CTransform& placement)
{
    TBox3D box;
    // After a quarter turn the transformed origin need not be the lower corner on each axis, so
    // the box is made from two opposite corners and not from a minimum and a maximum.
    box.SetCorners(placement.TransformPoint(TPoint3D(0, 0, 0)), placement.TransformPoint(kSize));
    return box;
}

/// The drawn face (0..5) on which the local face (axis, side) lies.
int DrawnFace(const CTransform& placement, int axis, int side)
{
    // The step from the box's centre to the centre of the local face runs along one root axis
    // after a quarter turn, and its sign gives the side. Unturned, axis 1 side 1 goes from y 21.5
    // to y 23, which gives 2 * 1 + 1 = 3.
    TPoint3D centre(kSize.x / 2, kSize.y / 2, kSize.z / 2);
    TPoint3D onFace = centre;
    (axis == 0 ? onFace.x : axis == 1 ? onFace.y : onFace.z) = side ? Along(kSize, axis) : 0;
    const TPoint3D a = placement.TransformPoint(centre);
    const TPoint3D b = placement.TransformPoint(onFace);
    for (int g = 0; g < 3; ++g)
        if (Along(b, g) != Along(a, g))
            return 2 * g + (Along(b, g) > Along(a, g) ? 1 : 0);
    return -1;
}
} // namespace

TEST_F(BoxFacePaintersTest, TextureRunsAlongTheTableInTheObjectsOwnAxes)
{
    for (const int turn : {-1, 0, 1, 2})
    {
        const CTransform placement = Placement(turn);
        CTransform inverse = placement;
        inverse.Invert();
        const TBox3D box = RootBox(placement);
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                for (int r = 0; r < 4; ++r)
                {
                    SCOPED_TRACE(testing::Message() << "turn about " << turn << ", face (" << axis
                                                    << ", " << side << "), mode " << r);
                    CVisualPropsSolid look;
                    look.SetTexture(m_texture.Get(), r);
                    CSolidBoxFacePainter painter;
                    painter.Prepare(box, placement, &look);
                    const int face = DrawnFace(placement, axis, side);
                    ASSERT_GE(face, 0);
                    int localAxis = face / 2, localSide = face % 2;
                    // Replaces the drawn face's axis and side with the local ones in place, which
                    // must lead back to the face the loop started from.
                    GetLocalFace(placement, localAxis, localSide);
                    EXPECT_EQ(localAxis, axis);
                    EXPECT_EQ(localSide, side);
                    const std::vector<TRecord> records = Record(box, face, painter);
                    ASSERT_EQ(records.size(), 6u) << "two triangles";
                    const int uAxis = CTexture::GetBoxFaceTexUAxis(axis, side, r);
                    const int vAxis = CTexture::GetBoxFaceTexVAxis(axis, side, r);
                    const int uSign = CTexture::GetBoxFaceTexUSign(axis, side, r);
                    const int vSign = CTexture::GetBoxFaceTexVSign(axis, side, r);
                    for (const TRecord& record : records)
                    {
                        // The corner returns to the object's own axes, as the texture tables are
                        // stated in them. It lies at 0 or at the full size, so comparing with half
                        // the size tells the two ends apart despite float rounding.
                        const TPoint3D local = inverse.TransformPoint(record.corner);
                        // Stretched: 0 at the start of the run, 1 at its end, exactly.
                        const bool uAtMax = Along(local, uAxis) > Along(kSize, uAxis) / 2;
                        const bool vAtMax = Along(local, vAxis) > Along(kSize, vAxis) / 2;
                        // With a positive sign the run starts at 0 and ends at the full size, so a
                        // corner at the far end has 1. With a negative sign the same corner has 0.
                        EXPECT_EQ(record.u, (uAtMax == (uSign > 0)) ? 1.0f : 0.0f);
                        EXPECT_EQ(record.v, (vAtMax == (vSign > 0)) ? 1.0f : 0.0f);
                    }
                }
    }
}

TEST_F(BoxFacePaintersTest, StretchedEndsAreExactWhicheverPieceIsDrawn)
{
    // An awkward box whose bounds are not exact in binary.
    const TBox3D box(TPoint3D(0.1, 0.7, 1.3), TPoint3D(0.4, 2.9, 1.7));
    CVisualPropsSolid look;
    look.SetTexture(m_texture.Get(), 0);
    CSolidBoxFacePainter painter;
    // The painter is prepared with the whole box while only pieces of it are drawn below, so the
    // coordinates must refer to the whole box and not to the piece.
    painter.Prepare(box, CTransform(), &look);
    std::vector<TRecord> records;
    const TPoint3D middle = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                             (box.min.z + box.max.z) / 2};
    // The eight corner pieces of the box, each drawn alone.
    for (int piece = 0; piece < 8; ++piece)
    {
        // The three bits of the number choose the outer corner: piece 5 has bits 0 and 2, so it
        // spans from the middle to maximum x, minimum y and maximum z.
        TBox3D part;
        part.SetCorners(TPoint3D(piece & 1 ? box.max.x : box.min.x,
                                 piece & 2 ? box.max.y : box.min.y,
                                 piece & 4 ? box.max.z : box.min.z),
                        middle);
        for (int face = 0; face < 6; ++face)
            for (const TRecord& record : Record(part, face, painter))
                records.push_back(record);
    }
    ASSERT_FALSE(records.empty());
    int ends = 0;
    for (const TRecord& record : records)
    {
        int axis = record.face / 2, side = record.face % 2;
        GetLocalFace(CTransform(), axis, side);
        const int uAxis = CTexture::GetBoxFaceTexUAxis(axis, side, 0);
        const double x = Along(record.corner, uAxis);
        // The position is compared with a tolerance because it came back through float window
        // coordinates; the texture coordinate at an end must still be exactly 0 or 1. Corners not
        // at an end lie in the middle and so have 0.5.
        if (std::abs(x - Along(box.min, uAxis)) < 1e-4 || std::abs(x - Along(box.max, uAxis)) < 1e-4)
        {
            ++ends;
            EXPECT_TRUE(record.u == 0.0f || record.u == 1.0f) << record.u;
        }
        else
        {
            EXPECT_NEAR(record.u, 0.5f, 1e-5f);
        }
    }
    EXPECT_GT(ends, 0);
}

TEST_F(BoxFacePaintersTest, FacedPainterBindsASharedTextureOncePerRun)
{
    CVisualPropsFaced look;
    look.SplitFaces();
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
            look.SetFaceTexture(axis, side, m_texture.Get(), 0);
    // A plain face between the textured ones (drawn face 1 is local (0, 1)).
    look.SetFaceColor(0, 1, 0x0000FF);
    const TBox3D box(TPoint3D(0, 0, 0), TPoint3D(1, 1, 1));
    CRecording<CFacedBoxFacePainter> painter;
    painter.Prepare(box, CTransform(), &look);
    painter.Begin();
    GLDrawBoxFaces(box, 0x3F, true, &painter);
    painter.End();
    EXPECT_EQ(painter.GetBindCount(), 1) << "six faces, one texture, one bind";
    ASSERT_EQ(painter.faceColors.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const bool plain = i == 1;
        EXPECT_EQ(painter.faceTextured[i], !plain);
        // The colour 0x0000FF has its red in the low byte, so the plain face is pure red. Textured
        // faces are drawn in white, which leaves the texture's own colours unchanged.
        const std::vector<float> expected =
            plain ? std::vector<float>{1, 0, 0} : std::vector<float>{1, 1, 1};
        EXPECT_EQ(painter.faceColors[i], expected);
    }
    // Texture coordinates only on textured faces.
    for (int face = 0; face < 2; ++face)
    {
        // The bind count runs on across Begin calls: one from the first drawing, one more for the
        // textured face 0, none for the plain face 1, which makes the 2 expected below.
        painter.Begin();
        for (const TRecord& record : Record(box, face, painter))
            EXPECT_EQ(record.u == -7.0f, face == 1) << face;
    }
    // Every entry binds again.
    EXPECT_EQ(painter.GetBindCount(), 2);
}

TEST_F(BoxFacePaintersTest, HitTesterNamesObjectAndFace)
{
    std::vector<GLuint> buffer(512);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glRenderMode(GL_SELECT);
    glInitNames();
    // The object's name lies at the bottom of the stack and the tester puts the face number above
    // it, so each hit carries two names. GL ignores name calls outside selection mode, hence the
    // order.
    glPushName(77);
    CBoxFaceHitTester tester;
    GLDrawBoxFaces(TBox3D(TPoint3D(-1, -1, -1), TPoint3D(1, 1, 1)), 0x3F, true, &tester);
    glPopName();
    const GLint hits = glRenderMode(GL_RENDER);
    std::set<GLuint> faces;
    // A hit record is the name count, the least and greatest depth, then the names from the bottom
    // up. With two names the object is at offset 3, the face at 4, and the next record at 5.
    GLint at = 0;
    for (GLint hit = 0; hit < hits; ++hit)
    {
        const GLuint names = buffer[static_cast<std::size_t>(at)];
        ASSERT_EQ(names, 2u);
        EXPECT_EQ(buffer[static_cast<std::size_t>(at + 3)], 77u);
        faces.insert(buffer[static_cast<std::size_t>(at + 4)]);
        at += 3 + static_cast<GLint>(names);
    }
    EXPECT_EQ(faces, (std::set<GLuint>{0, 1, 2, 3, 4, 5}));
}
