// Tests of the surfaceless contexts, the entry-point table and framebuffer pictures.
#include "platform/gl/CGLEglContext.h"
#include "platform/gl/CGLFramebuffer.h"
#include "platform/gl/CGLOffscreenSurface.h"
#include "platform/gl/GLProcs.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

TEST(CGLEglContextTest, EntryPointsBeyondOneOneArePresentUnderEgl)
{
    CGLEglContext context;
    ASSERT_TRUE(context.Create()) << context.GetError();
    ASSERT_TRUE(context.MakeCurrent());
    EXPECT_TRUE(context.IsCurrent());
    EXPECT_NE(GLCurrentContextId(), 0u);
    // A GLX-only loader finds nothing here; the current API's own lookup must.
    const TGLProcs& gl = GLLoadProcs();
    EXPECT_NE(gl.WindowPos2i, nullptr);
    EXPECT_TRUE(gl.HasFramebuffers());
    // A compatibility profile: the fixed-function calls work and raise no error.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The 3-D texture upload is fetched, not linked: a 2 x 2 x 4 texture keeps its depth.
    ASSERT_NE(gl.TexImage3D, nullptr);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    const unsigned char texels[2 * 2 * 4 * 4] = {};
    gl.TexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, 2, 2, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    GLint depth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &depth);
    EXPECT_EQ(depth, 4);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    context.Destroy();
    EXPECT_EQ(GLCurrentContextId(), 0u);
    // Without a current context the table is empty, not left pointing into the old one.
    EXPECT_EQ(GLLoadProcs().WindowPos2i, nullptr);
    EXPECT_EQ(GLProcs().TexImage3D, nullptr);
}

TEST(CGLFramebufferTest, RefusesWhatCannotBeMade)
{
    CGLFramebuffer noContext;
    GLLoadProcs();
    EXPECT_FALSE(noContext.Create(16, 16));

    CGLTestPicture picture;
    ASSERT_TRUE(picture.Create(8, 8));
    CGLFramebuffer framebuffer;
    for (const auto& [w, h] : {std::pair{0, 8}, std::pair{8, -1}, std::pair{1 << 20, 8}})
    {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        EXPECT_FALSE(framebuffer.Create(w, h));
        EXPECT_FALSE(framebuffer.IsCreated());
    }
    EXPECT_TRUE(framebuffer.Create(3, 2));
    EXPECT_EQ(framebuffer.GetWidth(), 3);
}

TEST(CGLOffscreenSurfaceTest, ReadsBackTopRowFirst)
{
    CGLTestPicture picture;
    ASSERT_TRUE(picture.Create(4, 2));
    glViewport(0, 0, 4, 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The lower row red: GL counts rows from the bottom, the picture from the top.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    picture.Read();
    EXPECT_EQ(picture.At(0, 0), 0x0000FFu);
    EXPECT_EQ(picture.At(3, 1), 0xFF0000u);
}

TEST(CGLOffscreenSurfaceTest, PictureInTheCurrentContextPutsTheBindingBack)
{
    CGLTestPicture window;
    ASSERT_TRUE(window.Create(32, 32));
    GLint windowFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer);
    {
        // An exported picture borrows the window's context and puts its binding back.
        CGLOffscreenSurface picture;
        ASSERT_TRUE(picture.Create(10, 10));
        EXPECT_FALSE(picture.HasOwnContext());
        EXPECT_TRUE(picture.IsCurrent());
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const auto pixels = picture.ReadPixels();
        ASSERT_EQ(pixels.size(), 100u);
        EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x00FF00u);
        picture.ReleaseCurrent();
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, windowFramebuffer);
}

TEST(CGLOffscreenSurfaceTest, WindowSurfaceFollowsTheClientSize)
{
    int width = 20, height = 10;
    CGLOffscreenSurface surface;
    ASSERT_TRUE(surface.CreateForWindow([&] { return std::pair{width, height}; }));
    EXPECT_EQ(surface.GetKind(), EGLSurfaceKind::Window);
    EXPECT_EQ(surface.GetWidth(), 20);
    width = 0; // a minimised window still gets a surface of a pixel
    height = 7;
    ASSERT_TRUE(surface.MakeCurrent());
    EXPECT_EQ(surface.GetWidth(), 1);
    EXPECT_EQ(surface.GetHeight(), 7);
}
