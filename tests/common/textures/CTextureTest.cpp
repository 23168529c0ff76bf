// Textures: the mapping and its coordinates, the box-face directions, the decoded sizes, the
// placeholder picture, and the GL objects per rendering context in real EGL contexts.
#include "common/textures/CTexture.h"

#include "common/textures/CTextureResource.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "tests/common/textures/TexturesTestSupport.h"

#include "foundation/TObjRef.h"

#include "platform/gl/CGLEglContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{
using namespace textures_test;

TEST(CTexture, MappingStaysInItsRange)
{
    const struct
    {
        bool stretch;
        double scale;
        bool accepted;
    } cases[] = {{true, 0.01, true},    {true, 100, true},  {true, 0.0099, false},
                 {true, 100.01, false}, {false, 100, true}, {false, 100, false},
                 {false, -1, false},    {false, 1.0 / 0.0, false}};
    // One texture serves all the cases, so each starts from what the last accepted case left. That
    // is why the old values are read first.
    TObjRef<CTexture> texture(new CTexture);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stretch) + " " + std::to_string(c.scale));
        const bool stretchBefore = texture->IsStretched();
        const double scaleBefore = texture->GetScale();
        EXPECT_EQ(texture->SetMapping(c.stretch, c.scale), c.accepted);
        // A refused call must leave both values alone. Taking the mode but not the scale would
        // leave a pair that nobody asked for.
        EXPECT_EQ(texture->IsStretched(), c.accepted ? c.stretch : stretchBefore);
        EXPECT_EQ(texture->GetScale(), c.accepted ? c.scale : scaleBefore);
    }
}

// A stretched texture runs from 0 to 1 over the edge: x = 1.5 on the edge 1 to 3 gives 0.5 / 2 =
// 0.25, or 0.75 when reversed. A tiled one counts repeats from the start, or from the end when
// reversed, so 3.0 - 2.68 = 0.32 units is one repeat. A direction of 0 counts as reversed, like
// -1.
TEST(CTexture, TextureCoordinatesAlongAnEdge)
{
    // A new texture is stretched without being told so, and the first six cases rely on it.
    TObjRef<CTexture> stretched(new CTexture);
    TObjRef<CTexture> tiled(new CTexture);
    ASSERT_TRUE(tiled->SetMapping(false, 1.0));
    const struct
    {
        const char* name;
        CTexture* texture;
        float x;
        int dir;
        float expected;
    } cases[] = {
        {"stretched start", stretched.Get(), 1.0f, 1, 0.0f},
        {"stretched end", stretched.Get(), 3.0f, 1, 1.0f},
        {"stretched middle", stretched.Get(), 1.5f, 1, 0.25f},
        {"stretched reversed start", stretched.Get(), 1.0f, -1, 1.0f},
        {"stretched reversed end", stretched.Get(), 3.0f, 0, 0.0f},
        {"stretched reversed middle", stretched.Get(), 1.5f, -1, 0.75f},
        // 64 pixels, factor 1, scale 1: one repeat every 0.32 units.
        {"tiled start", tiled.Get(), 1.0f, 1, 0.0f},
        {"tiled one repeat", tiled.Get(), 1.32f, 1, 1.0f},
        {"tiled reversed end", tiled.Get(), 3.0f, -1, 0.0f},
        {"tiled reversed", tiled.Get(), 2.68f, -1, 1.0f},
    };
    // Values such as 0.32 have no exact float form, hence the tolerance.
    for (const auto& c : cases)
        EXPECT_NEAR(c.texture->GetTexCoord(1.0f, 3.0f, c.x, c.dir, 1.0f, 64), c.expected, 1e-5)
            << c.name;
}

// Each turn moves u on to the next of four directions, so two turns apart it points the opposite
// way.
TEST(CTexture, BoxFaceDirections)
{
    // u of every face and turn, as "+z": the table the face painters rely on.
    const char* const expected[3][2] = {{"+z -y -z +y", "-z -y +z +y"},
                                        {"+x -z -x +z", "+x +z -x -z"},
                                        {"-x -y +x +y", "+x -y -x +y"}};
    // Gives, for example, "-y" for sign -1 and axis 1. The axis must be 0 to 2 to pick a letter.
    auto text = [](int sign, int axis)
    { return std::string(sign > 0 ? "+" : "-") + "xyz"[axis]; };
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            std::string u;
            for (int r = 0; r < 4; ++r)
            {
                u += (r ? " " : "") + text(CTexture::GetBoxFaceTexUSign(axis, side, r),
                                           CTexture::GetBoxFaceTexUAxis(axis, side, r));
                // v of turn r is u of turn r + 3.
                EXPECT_EQ(CTexture::GetBoxFaceTexVAxis(axis, side, r),
                          CTexture::GetBoxFaceTexUAxis(axis, side, (r + 3) % 4));
            }
            EXPECT_EQ(u, expected[axis][side]) << axis << " " << side;
        }
    // The loop compares the axes of v only, so this checks a sign as well: v of turn 1 is u of
    // turn 0, which is "+z" for the first face.
    EXPECT_EQ(text(CTexture::GetBoxFaceTexVSign(0, 0, 1), CTexture::GetBoxFaceTexVAxis(0, 0, 1)),
              "+z");
}

// Writes small pictures into a scratch folder and imports them into a library made by the
// container. The library keeps the textures, so the tests use the returned pointers without
// releasing them.
class CTextureImageTest : public ::testing::Test
{
protected:
    CTextureImageTest()
    {
        container.SetTempFolder(scratch.Get().c_str());
        library = container.NewLibrary();
    }

    // The file name carries the size, as in "p3x5", so pictures of different sizes do not
    // overwrite each other.
    CTexture* Import(int width, int height)
    {
        return library->ImportImage(
            library, WritePicture(scratch, "p" + std::to_string(width) + "x" +
                                                     std::to_string(height),
                                        width, height, 1)
                               .c_str());
    }

    // Declared before the container and so destroyed after it: the folder is still there while the
    // container cleans up.
    CScratchFolder scratch;
    CTexturesLibsContainer container{nullptr, nullptr};
    CTexturesLib* library = nullptr;
};

// Each side goes up to the next power of two by itself, 3 to 4 and 5 to 8, and a side that is one
// already stays. The picture's own size is still reported beside the texture's.
TEST_F(CTextureImageTest, ImagesGetPowerOfTwoSides)
{
    const struct
    {
        int w, h, textureW, textureH;
    } cases[] = {{3, 5, 4, 8}, {1, 1, 1, 1}, {64, 65, 64, 128}};
    for (const auto& c : cases)
    {
        CTexture* const texture = Import(c.w, c.h);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), c.w);
        EXPECT_EQ(texture->GetHeight(), c.h);
        EXPECT_EQ(texture->GetTextureWidth(), c.textureW);
        EXPECT_EQ(texture->GetTextureHeight(), c.textureH);
        // The pixels held are those of the enlarged texture, not of the picture.
        EXPECT_EQ(texture->GetPixels().size(), TDibImage::StrideOf(c.textureW) * c.textureH);
    }
}

TEST_F(CTextureImageTest, MissingOrUnreadableTexturesDrawThePlaceholder)
{
    CTexture* const texture = Import(3, 5);
    ASSERT_TRUE(texture);
    // Bytes that are not a bitmap: the texture draws as a placeholder does.
    CTexture* const broken = Import(2, 2);
    // Moving the start by 2 skips the "BM" mark, so decoding fails although the range still lies
    // inside the file.
    broken->SetImageRange(broken->GetImageStart() + 2, broken->GetImageEnd());
    EXPECT_EQ(broken->GetDrawnTexture(), container.GetPlaceholderTexture());
    // The width is the placeholder's 8 and not the imported 2, while the texture has no pixels of
    // its own.
    EXPECT_EQ(broken->GetWidth(), 8);
    EXPECT_FALSE(broken->HasPixels());

    texture->MarkMissing();
    EXPECT_TRUE(texture->IsMissing());
    EXPECT_EQ(texture->GetWidth(), 8);
    EXPECT_EQ(texture->GetHeight(), 8);
    EXPECT_FALSE(texture->HasPixels());
    // Without a current context nothing is bound or uploaded, but the picture is prepared.
    texture->Bind();
    texture->Upload();
    EXPECT_EQ(container.GetPlaceholderTexture()->GetContextCount(), 0u);
    EXPECT_TRUE(container.GetPlaceholderTexture()->HasPixels());
}

// Adds two rendering contexts, as two open views would have. A texture keeps one GL object per
// context, and the names, binds and deletions below concern the context that is current at the
// time.
class CTextureContextsTest : public CTextureImageTest
{
protected:
    void SetUp() override
    {
        if (!first.Create() || !second.Create())
            GTEST_SKIP() << "no EGL context: " << first.GetError();
    }
    // The contexts are members of this class and are destroyed before the container in the base
    // class. The container's own destructor would come too late to delete GL objects in them.
    void TearDown() override
    {
        // Before the contexts go, as the views do.
        if (first.IsCreated() && first.MakeCurrent())
            container.DeleteGLTexturesOfContext();
        if (second.IsCreated() && second.MakeCurrent())
            container.DeleteGLTexturesOfContext();
        first.ReleaseCurrent();
        second.ReleaseCurrent();
    }

    CGLEglContext first;
    CGLEglContext second;
};

TEST_F(CTextureContextsTest, EachContextUploadsOnceAndDeletingOneSparesTheOther)
{
    CTexture* const texture = Import(3, 5);
    ASSERT_TRUE(first.MakeCurrent());
    texture->Bind();
    const unsigned inFirst = texture->GetContextTextureName();
    ASSERT_NE(inFirst, 0u);
    GLint width = 0;
    // Asks GL itself for the width: the picture is 3 wide and was uploaded 4 wide.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 4);
    texture->Bind();
    EXPECT_EQ(texture->GetContextTextureName(), inFirst);
    EXPECT_EQ(texture->GetContextCount(), 1u);

    ASSERT_TRUE(second.MakeCurrent());
    texture->Bind();
    texture->Bind();
    EXPECT_EQ(texture->GetContextCount(), 2u);
    // Not compared with the first context's name, as separate contexts may hand out the same
    // number.
    EXPECT_NE(texture->GetContextTextureName(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The second view goes: its object only.
    container.DeleteGLTexturesOfContext();
    EXPECT_EQ(texture->GetContextCount(), 1u);
    // Zero means no object in the current context. The one that still counts is the first's.
    EXPECT_EQ(texture->GetContextTextureName(), 0u);
    ASSERT_TRUE(first.MakeCurrent());
    EXPECT_TRUE(glIsTexture(inFirst));
    EXPECT_EQ(texture->GetContextTextureName(), inFirst);

    // Freeing the image from the second context deletes the first's object there and comes
    // back to the second.
    ASSERT_TRUE(second.MakeCurrent());
    texture->FreeImage();
    EXPECT_TRUE(second.IsCurrent());
    EXPECT_EQ(texture->GetContextCount(), 0u);
    // glIsTexture answers for the current context only, so the first must be current to see that
    // its object is gone.
    ASSERT_TRUE(first.MakeCurrent());
    EXPECT_FALSE(glIsTexture(inFirst));
}

TEST_F(CTextureContextsTest, ANewContextGetsEveryTextureAtOnce)
{
    CTexture* const top = Import(3, 5);
    // Two folders down, so the container has to walk the whole folder tree to reach it.
    CTexture* const nested = library->ImportImage(
        MakeFolders(*library, "Metals/Rough"), WritePicture(scratch, "rough", 2, 2, 7).c_str());
    ASSERT_TRUE(top && nested);
    // These two belong to the container and not to a library, so a walk over the libraries alone
    // would miss them.
    CTexture* const builtIn[] = {container.GetPlaceholderTexture(), container.GetSecondTexture()};
    CTexture* const all[] = {top, nested, builtIn[0], builtIn[1]};

    ASSERT_TRUE(first.MakeCurrent());
    container.CreateGLTexturesOfContext();
    std::vector<unsigned> names;
    for (CTexture* texture : all)
    {
        EXPECT_EQ(texture->GetContextCount(), 1u) << texture->GetName();
        names.push_back(texture->GetContextTextureName());
        // A name that was merely generated is not yet a texture to GL. True means it has been
        // bound as well.
        EXPECT_TRUE(glIsTexture(names.back())) << texture->GetName();
    }
    // Again in the same context: nothing new is made.
    container.CreateGLTexturesOfContext();
    // The same names show that the second call kept the objects and did not replace them.
    for (std::size_t i = 0; i < std::size(all); ++i)
        EXPECT_EQ(all[i]->GetContextTextureName(), names[i]);

    ASSERT_TRUE(second.MakeCurrent());
    container.CreateGLTexturesOfContext();
    for (CTexture* texture : all)
        EXPECT_EQ(texture->GetContextCount(), 2u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The overheated look is a picture of its own, 50 x 50, mostly red.
    CTexture* const hot = container.GetSecondTexture();
    EXPECT_EQ(hot->GetWidth(), 50);
    EXPECT_EQ(hot->GetHeight(), 50);
    const TDibImage picture = CTextureResource::MakeImage(CTextureResource::kSecondId);
    const std::uint8_t* const corner = picture.PixelFromTop(5, 0);
    // The bytes of a pixel are blue, green, red, so index 2 is red, here more than twice each of
    // the others.
    EXPECT_GT(corner[2], 2 * corner[1]);
    EXPECT_GT(corner[2], 2 * corner[0]);
}

TEST_F(CTextureContextsTest, AMissingTextureBindsThePlaceholdersObject)
{
    CTexture* const texture = Import(3, 5);
    texture->MarkMissing();
    ASSERT_TRUE(first.MakeCurrent());
    texture->Bind();
    // The missing texture makes no object of its own, so many missing textures can share the
    // placeholder's one per context.
    EXPECT_EQ(texture->GetContextCount(), 0u);
    EXPECT_EQ(container.GetPlaceholderTexture()->GetContextCount(), 1u);
    GLint bound = 0;
    // Asks GL what is bound, which the texture's own counters cannot tell.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), container.GetPlaceholderTexture()->GetContextTextureName());
}
} // namespace
