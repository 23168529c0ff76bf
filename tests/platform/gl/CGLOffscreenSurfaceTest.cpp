// Tests of the surfaceless contexts, the entry-point table and framebuffer pictures.
#include "platform/gl/CGLEglContext.h"
#include "platform/gl/CGLFramebuffer.h"
#include "platform/gl/CGLOffscreenSurface.h"
#include "platform/gl/GLProcs.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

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

TEST(CGLFramebufferTest, ReadRowsPutsEveryPixelInItsPlaceAndNothingElse)
{
    CGLTestPicture picture;
    ASSERT_TRUE(picture.Create(8, 8));
    constexpr int kW = 13;
    constexpr int kH = 7;
    CGLFramebuffer framebuffer;
    ASSERT_TRUE(framebuffer.Create(kW, kH));
    framebuffer.Bind();
    // Every pixel its own colour and alpha, (x, y) counted from the bottom as GL counts.
    const auto colour = [](int x, int y) {
        return std::array<int, 4>{x * 17 + 1, y * 29 + 3, (x * y * 7 + 50) & 0xFF, x + y * 13};
    };
    glEnable(GL_SCISSOR_TEST);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const auto c = colour(x, y);
            glScissor(x, y, 1, 1);
            glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    glDisable(GL_SCISSOR_TEST);
    using Layout = CGLFramebuffer::Layout;
    struct TCase
    {
        Layout layout;
        int columns;
        int rows;
        int extra; // bytes beyond the pixels in each row
        bool topDown;
    };
    // Rows as tight as they go, padded to a word or by a few bytes that no alignment gives,
    // stored either way up, and a region smaller than the buffer.
    const TCase cases[] = {{Layout::Rgba, kW, kH, 0, true}, {Layout::Bgra, kW, kH, 0, false},
                           {Layout::Bgra, kW, kH, 6, true}, {Layout::Bgra, 9, 5, 2, false},
                           {Layout::Bgr, kW, kH, 1, false}, {Layout::Bgr, kW, kH, 0, true},
                           {Layout::Bgr, 9, 5, 5, true},    {Layout::Rgba, 4, 1, 12, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "layout " << static_cast<int>(c.layout) << " " << c.columns << "x" << c.rows
                     << " +" << c.extra << (c.topDown ? " top-down" : " bottom-up"));
        const int bytes = CGLFramebuffer::BytesPerPixel(c.layout);
        const std::size_t span = static_cast<std::size_t>(c.columns * bytes + c.extra);
        // A guard row above and below catches writes outside the rows.
        std::vector<std::uint8_t> memory(span * (c.rows + 2), 0xAB);
        std::uint8_t* first = memory.data() + span;
        std::uint8_t* top = c.topDown ? first : first + span * (c.rows - 1);
        const std::ptrdiff_t stride =
            c.topDown ? static_cast<std::ptrdiff_t>(span) : -static_cast<std::ptrdiff_t>(span);
        ASSERT_TRUE(framebuffer.ReadRows(c.layout, c.columns, c.rows, top, stride));
        for (std::size_t i = 0; i < memory.size(); ++i)
        {
            const std::size_t row = i / span;
            const std::size_t offset = i % span;
            if (row == 0 || row > static_cast<std::size_t>(c.rows) ||
                offset >= static_cast<std::size_t>(c.columns * bytes))
            {
                ASSERT_EQ(memory[i], 0xAB) << "byte " << i;
                continue;
            }
            // Row r from the region's top is GL's row rows - 1 - r.
            const int r = c.topDown ? static_cast<int>(row) - 1 : c.rows - static_cast<int>(row);
            const auto expected = colour(static_cast<int>(offset) / bytes, c.rows - 1 - r);
            const int channel = static_cast<int>(offset) % bytes;
            const int order[3][4] = {{0, 1, 2, 3}, {2, 1, 0, 3}, {2, 1, 0, -1}};
            ASSERT_EQ(memory[i], expected[order[static_cast<int>(c.layout)][channel]])
                << "byte " << i;
        }
    }
    // The pixel store is as it was.
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
    // Regions the buffer does not hold and rows too short for them are refused.
    std::vector<std::uint8_t> memory(4 * (kW + 1) * (kH + 1));
    EXPECT_FALSE(framebuffer.ReadRows(Layout::Rgba, kW + 1, kH, memory.data(), 4 * (kW + 1)));
    EXPECT_FALSE(framebuffer.ReadRows(Layout::Rgba, kW, kH + 1, memory.data(), 4 * kW));
    EXPECT_FALSE(framebuffer.ReadRows(Layout::Rgba, kW, kH, memory.data(), 4 * kW - 1));
    EXPECT_FALSE(framebuffer.ReadRows(Layout::Bgr, kW, kH, nullptr, 3 * kW));
    EXPECT_FALSE(framebuffer.ReadRows(Layout::Bgr, 0, kH, memory.data(), 3 * kW));
    framebuffer.Unbind();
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
