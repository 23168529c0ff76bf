// Tests of the outline glyphs: real faces found through fontconfig, tessellated into lists.
// The lists are looked at on the picture (Mesa's feedback of compiled lists drops and breaks
// primitives): a letter drawn large must cover its black box and nothing beyond it.
#include "platform/gl/CGLOutlineFont.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace
{
/// The drawn (non-white) pixels' bounds, in picture columns and rows from the bottom.
struct TBounds
{
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
};

TBounds DrawnBounds(const CGLTestPicture& picture, int size)
{
    TBounds b;
    for (int row = 0; row < size; ++row)
        for (int x = 0; x < size; ++x)
            if (picture.At(x, row) != 0xFFFFFF)
            {
                const int y = size - 1 - row;
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}
} // namespace

TEST(CGLOutlineFontTest, LettersOfTheBoldSansFillTheirBlackBoxes)
{
    constexpr int kSize = 256;
    CGLTestPicture picture;
    ASSERT_TRUE(picture.Create(kSize, kSize));
    CGLOutlineFont font;
    ASSERT_TRUE(font.Load({"sans", 700})) << font.GetFile().GetString();
    const char32_t letters[] = {U'X', U'Y', U'Z', U'g'};
    TGLGlyphMetrics metrics[4];
    const GLuint base = glGenLists(4);
    ASSERT_TRUE(font.BuildLists(letters, base, 0, metrics));
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(static_cast<char>(letters[i]));
        const TGLGlyphMetrics& m = metrics[i];
        EXPECT_GT(m.blackBoxX, 0.2f);
        EXPECT_LT(m.blackBoxX, 1.0f) << "the em is 1.0";
        EXPECT_GT(m.blackBoxY, 0.3f);
        EXPECT_GT(m.cellIncX, m.blackBoxX * 0.9f);
        EXPECT_EQ(m.cellIncY, 0.0f);

        // The em from -0.5 to 1.5 on both axes: 128 pixels per em.
        picture.Clear(-0.5, 1.5, -0.5, 1.5);
        glColor3ub(0, 0, 0);
        glCallList(base + i);
        picture.Read();
        const TBounds b = DrawnBounds(picture, kSize);
        ASSERT_GT(b.count, 1000) << "a filled letter, not its outline";
        auto column = [](double x) { return (x + 0.5) * 128; };
        EXPECT_NEAR(b.x0, column(m.originX), 1.5);
        EXPECT_NEAR(b.x1 + 1, column(m.originX + m.blackBoxX), 1.5);
        EXPECT_NEAR(b.y1 + 1, column(m.originY), 1.5);
        EXPECT_NEAR(b.y0, column(m.originY - m.blackBoxY), 1.5);
    }
    // Capitals stand on the base line; the g reaches below it.
    EXPECT_NEAR(metrics[0].originY - metrics[0].blackBoxY, 0, 0.02);
    EXPECT_LT(metrics[3].originY - metrics[3].blackBoxY, -0.1);

    // A list moves the origin on by the advance, as the text's next letter needs.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glCallList(base);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_FLOAT_EQ(matrix[12], metrics[0].cellIncX);
    glDeleteLists(base, 4);
}

TEST(CGLOutlineFontTest, ExtrudedLettersHaveDepth)
{
    constexpr int kSize = 128;
    CGLTestPicture picture;
    ASSERT_TRUE(picture.Create(kSize, kSize));
    CGLOutlineFont font;
    ASSERT_TRUE(font.Load({"sans", 700}));
    const char32_t letter[] = {U'X'};
    const GLuint lists = glGenLists(2);
    ASSERT_TRUE(font.BuildLists(letter, lists, 0, {}));
    ASSERT_TRUE(font.BuildLists(letter, lists + 1, 0.5f, {}));
    // Seen edge-on from the side (looking along -x), a flat letter shows nothing and an
    // extruded one its walls, half an em deep behind the front.
    for (const int i : {0, 1})
    {
        SCOPED_TRACE(i);
        picture.Clear(-1, 1, -1, 1);
        glEnable(GL_DEPTH_TEST);
        glRotated(90, 0, 1, 0);
        glColor3ub(0, 0, 0);
        glCallList(lists + i);
        glDisable(GL_DEPTH_TEST);
        picture.Read();
        const TBounds b = DrawnBounds(picture, kSize);
        if (i == 0)
        {
            EXPECT_LT(b.count, 2 * kSize) << "at most a line of pixels";
        }
        else
        {
            EXPECT_GT(b.count, 1000);
            EXPECT_NEAR(b.x1 - b.x0 + 1, 0.5 * 64, 2);
        }
    }
    glDeleteLists(lists, 2);
}

TEST(CGLOutlineFontTest, WithoutAFaceOrAContextNothingIsBuilt)
{
    CGLOutlineFont none;
    EXPECT_FALSE(none.IsLoaded());
    const char32_t letter[] = {U'X'};
    CGLTestPicture picture;
    ASSERT_TRUE(picture.Create(8, 8));
    const GLuint list = glGenLists(1);
    EXPECT_FALSE(none.BuildLists(letter, list, 0, {}));

    CGLOutlineFont font;
    ASSERT_TRUE(font.Load({"", 0}));
    EXPECT_FALSE(font.BuildLists(letter, 0, 0, {})) << "list 0 is no list";
    picture.Surface().ReleaseCurrent();
    EXPECT_FALSE(font.BuildLists(letter, list, 0, {})) << "no context current";
}
