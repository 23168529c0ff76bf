// The viewer's box face painters on real textures in a surfaceless context: which painter a look
// gets, the colours set where none is made, texture coordinates following the node's
// orientation (read back through GL's feedback), and a texture shared by six faces bound once.
#include "viewer/scenegl/CBoxFacePainter.h"

#include "viewer/fields/TMatrix4x4.h"

#include "tests/common/textures/TexturesTestSupport.h"
#include "tests/platform/gl/GLTestPicture.h"
#include "tests/viewer/scenegl/SceneTestSupport.h"

#include "common/gl/GLPrimitives.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "foundation/TBoxPiece.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace scene_test;
using namespace textures_test;

// The cases hand looks with imported textures or plain colours to the painters and read the
// outcome from GL's own state, from recorded texture coordinates or from the painter's bind count.
// The fixture owns the scratch folder, the texture container and the boxes, and the looks refer to
// its two textures. A painter works between Begin and End, and a solid one from the factory has
// already begun. GL state outlives a single case of a table, so the loops put back what the next
// case reads.
class CBoxFacePainterTest : public CScenePictureTest
{
protected:
    void SetUp() override
    {
        CScenePictureTest::SetUp();
        // Set before the import below, so that the container has its folder by the time a picture
        // is brought in.
        container.SetTempFolder(scratch.Get().c_str());
        library = container.NewLibrary();
        for (int i = 0; i < 2; ++i)
            textures[i] = library->ImportImage(
                library, WritePicture(scratch, "t" + std::to_string(i), 8, 8, 10 * i).c_str());
        // A failure here keeps the test body from running, so no case meets a null texture.
        ASSERT_TRUE(textures[0] && textures[1]);
    }
    // Runs before the members are destroyed, while the container still exists.
    void TearDown() override { container.DeleteGLTexturesOfContext(); }

    // Declared before the container and so destroyed after it: the folder outlasts the container
    // that was given its path.
    CScratchFolder scratch;
    CTexturesLibsContainer container{nullptr, nullptr};
    CTexturesLib* library = nullptr;
    CTexture* textures[2] = {};
    // A node box inside the identity scene.
    const double nodeBox[6] = {-1, -0.5, -0.25, 0.5, 1, 0.75};
    // Both boxes hold the three lower bounds, then the three upper ones.
    const double sceneBox[6] = {-1, -1, -1, 1, 1, 1};
    TMatrix4x4 sceneMatrix;
};

std::array<float, 4> CurrentColour()
{
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}
} // namespace

TEST_F(CBoxFacePainterTest, EachLookGetsItsPainterOrItsColour)
{
    CVisualPropsSolid plain;
    plain.SetColor(RGB(255, 0, 0));
    CVisualPropsSolid textured;
    textured.SetTexture(textures[0], 0);
    textured.SetColor(RGB(0, 255, 0));
    // Set once more after the colour, so the look ends up textured and still holds its green,
    // which the cylinder case expects.
    textured.SetTexture(textures[0], 0);
    CVisualPropsFaced faced;
    faced.SetFaceColor(0, 1, RGB(0, 0, 255));
    const struct
    {
        const char* name;
        const CVisualProps* look;
        bool hasBox, cylinder;
        int kind; // 0 none, 1 solid, 2 faced
        std::array<float, 4> colour;
    } cases[] = {
        {"plain", &plain, true, false, 0, {1, 0, 0, 1}},
        {"textured", &textured, true, false, 1, {1, 1, 1, 1}},
        {"textured cylinder", &textured, true, true, 0, {0, 1, 0, 1}},
        {"faced", &faced, true, false, 2, {0.5f, 0.5f, 0.5f, 1}},
        {"no box", &textured, false, false, 0, {0, 0, 0, 1}},
        {"no look", nullptr, true, false, 0, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Grey is a marker: the case without a look expects to find it again, which shows that no
        // colour was set.
        glColor4f(0.5f, 0.5f, 0.5f, 1);
        quenvale::TFacePainterSource source;
        source.nodeBox = c.hasBox ? nodeBox : nullptr;
        source.sceneMatrix = &sceneMatrix;
        source.sceneBox = sceneBox;
        source.look = c.look;
        source.solidCylinder = c.cylinder;
        const std::unique_ptr<quenvale::CBoxFacePainter> painter =
            quenvale::CreateFacePainter(source);
        // Whatever painter is not the faced one counts as solid.
        const int kind = !painter                                                       ? 0
                         : dynamic_cast<quenvale::CFacedBoxFacePainter*>(painter.get()) ? 2
                                                                                        : 1;
        EXPECT_EQ(kind, c.kind);
        // With a faced painter the current colour is not compared; it sets its colours face by
        // face.
        if (kind != 2)
        {
            EXPECT_EQ(CurrentColour(), c.colour);
        }
        // A solid painter has begun: its texture bound and texturing on.
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, kind == 1);
        if (painter)
            painter->End();
        // Otherwise texturing left on by one case would count against the next case that gets no
        // painter.
        glDisable(GL_TEXTURE_2D);
    }
}

TEST_F(CBoxFacePainterTest, TextureCoordinatesFollowTheNodesOrientation)
{
    CVisualPropsSolid look;
    look.SetTexture(textures[0], 0);
    // The top face (+z), the look's upper z face: u runs along the node's x, v along its y.
    const struct
    {
        const char* name;
        TAxesOrientation orientation;
        // A quarter turn about z carries the node's x onto the global y, so u follows y; a half
        // turn leaves it on x, running backwards.
        int uAxis, uSign; // the global axis u runs along, and which way
    } cases[] = {
        {"identity", TAxesOrientation(), 0, 1},
        {"quarter turn about z", TAxesOrientation::QuarterTurn(2, 1), 1, 1},
        {"half turn about z", TAxesOrientation::QuarterTurn(2, 2), 0, -1},
    };
    const double* lo = nodeBox;
    const double* hi = nodeBox + 3;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        quenvale::CSolidBoxFacePainter painter(2.0, nodeBox, &look, c.orientation);
        int axis = 0, side = 0;
        painter.MapFace(5, axis, side);
        const auto got = RecordTexCoords(
            [&]
            {
                // Begin and End stay outside glBegin and glEnd, since GL refuses to bind a texture
                // between those two.
                painter.Begin();
                glBegin(GL_QUADS);
                glNormal3d(0, 0, 1);
                for (const int k : kBoxFaceQuads[5])
                {
                    const TPoint3D corner = BoxCorner(
                        TBox3D(TPoint3D{lo[0], lo[1], lo[2]}, TPoint3D{hi[0], hi[1], hi[2]}), k);
                    // Comes before glVertex3d, because GL gives a vertex the texture coordinate
                    // current at that call.
                    painter.Vertex(5, corner);
                    glVertex3d(corner.x, corner.y, corner.z);
                }
                glEnd();
                painter.End();
            });
        // The one quad comes back as two triangles.
        ASSERT_EQ(got.size(), 2u);
        for (const auto& triangle : got)
            for (const TTexVertex& v : triangle)
            {
                // The corner's place along u's axis, from 0 to 1. At x = 0.5 it is (0.5 + 1) / 1.5
                // = 1, so s is 1 unturned and 0 after the half turn.
                const double f = (v.pos[c.uAxis] - lo[c.uAxis]) / (hi[c.uAxis] - lo[c.uAxis]);
                EXPECT_NEAR(v.s, c.uSign > 0 ? f : 1 - f, 1e-4);
                EXPECT_TRUE(std::abs(v.t) < 1e-4 || std::abs(v.t - 1) < 1e-4);
            }
    }
}

TEST_F(CBoxFacePainterTest, SixFacesOfOneTextureBindItOnce)
{
    CVisualPropsFaced same;
    CVisualPropsFaced mixed;
    for (int face = 0; face < 6; ++face)
    {
        // Face numbers split into axis and side: face 5 is axis 2, upper side.
        same.SetFaceTexture(face / 2, face % 2, textures[0], 0);
        mixed.SetFaceTexture(face / 2, face % 2, textures[face % 2], 0);
    }
    // Replaces the texture of face 4. A coloured face binds nothing and leaves the last texture
    // bound, so t0, t1, colour, t1, t0, t1 costs 1 + 1 + 0 + 0 + 1 + 1 = 4 binds.
    mixed.SetFaceColor(2, 0, RGB(0, 0, 255));
    const struct
    {
        const char* name;
        const CVisualPropsFaced* look;
        int binds;
    } cases[] = {
        {"six equal textures", &same, 1},
        // Faces t0, t1, a colour, t1, t0, t1: the second t1 follows the first.
        {"alternating textures", &mixed, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        quenvale::CFacedBoxFacePainter painter(2.0, nodeBox, c.look, TAxesOrientation());
        // The same painter draws twice to show that the count starts afresh for each box and does
        // not add up to 2 or 8.
        for (int pass = 0; pass < 2; ++pass)
        {
            painter.Begin();
            GLDrawPaintedBox(nodeBox[0], nodeBox[1], nodeBox[2], nodeBox[3], nodeBox[4], nodeBox[5],
                             &painter);
            painter.End();
            EXPECT_EQ(painter.GetBindCount(), c.binds) << "per box, pass " << pass;
        }
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        // GL keeps an error until it is asked for, so this also covers the calls made while
        // drawing.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}
