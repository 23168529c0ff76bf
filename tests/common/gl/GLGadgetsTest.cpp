// Tests of the gadgets and the box routines on a 256 x 256 picture: probe pixels where each
// part must show and where nothing may. Set SORVIK_GL_PICTURES to a folder to get the pictures
// as PNG files.
#include "common/gl/GLPrimitives.h"
#include "common/gl/TGLAxesTriadSW.h"
#include "common/gl/TGLDirVector.h"
#include "common/gl/TGLFanGadget.h"
#include "common/gl/TGLVentGadget.h"
#include "foundation/TBox3D.h"
#include "platform/gl/CGLOutlineFont.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
constexpr int kSize = 256;

class GLGadgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_picture.Create(kSize, kSize));
        m_picture.Clear(-1, 1, -1, 1);
    }

    /// Reads the picture (and writes it where asked).
    void Read(const char* name)
    {
        m_picture.Read();
        if (const char* folder = std::getenv("SORVIK_GL_PICTURES"))
            m_picture.WritePng(std::string(folder) + "/" + name + ".png");
    }
    /// The pixel at world (x, y) of the -1..1 camera.
    std::uint32_t At(double x, double y) const
    {
        const int column = std::clamp(static_cast<int>((x + 1) / 2 * kSize), 0, kSize - 1);
        const int row = std::clamp(static_cast<int>((1 - y) / 2 * kSize), 0, kSize - 1);
        return m_picture.At(column, row);
    }
    /// Whether a pixel within `r` world units of (x, y) passes the test.
    bool AnyNear(double x, double y, double r, const std::function<bool(std::uint32_t)>& test) const
    {
        for (double dx = -r; dx <= r; dx += 2.0 / kSize)
            for (double dy = -r; dy <= r; dy += 2.0 / kSize)
                if (test(At(x + dx, y + dy)))
                    return true;
        return false;
    }

    CGLTestPicture m_picture;
};

int R(std::uint32_t c)
{
    return static_cast<int>(c >> 16);
}
int G(std::uint32_t c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int B(std::uint32_t c)
{
    return static_cast<int>(c & 0xFF);
}
bool Black(std::uint32_t c)
{
    return R(c) < 64 && G(c) < 64 && B(c) < 64;
}
} // namespace

TEST_F(GLGadgetsTest, BoxCoversItsPixelsAndPickingNamesIt)
{
    const TBox3D left(TPoint3D{-0.8, -0.4, -0.5}, TPoint3D{-0.1, 0.4, 0.5});
    const TBox3D right(TPoint3D{0.1, -0.4, -0.5}, TPoint3D{0.8, 0.4, 0.5});
    glColor3ub(0, 0, 255);
    GLDrawBoxFaces(left, 0x3F, true, nullptr);
    GLDrawBoxFaces(right, 0x3F, true, nullptr);
    Read("boxes");
    EXPECT_EQ(At(-0.45, 0), 0x0000FFu);
    EXPECT_EQ(At(-0.79, 0.39), 0x0000FFu);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu) << "the gap between them";
    EXPECT_EQ(At(-0.45, 0.45), 0xFFFFFFu);
    EXPECT_EQ(At(-0.85, 0), 0xFFFFFFu);

    // Picking a few pixels round the middle of the left box names it and not its neighbour.
    GLuint hits[64] = {};
    glSelectBuffer(64, hits);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    GLint viewport[4] = {0, 0, kSize, kSize};
    gluPickMatrix((-0.45 + 1) / 2 * kSize, 0.5 * kSize, 5, 5, viewport);
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadName(1);
    GLDrawBoxFaces(left, 0x3F, true, nullptr);
    glLoadName(2);
    GLDrawBoxFaces(right, 0x3F, true, nullptr);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const GLint count = glRenderMode(GL_RENDER);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(hits[0], 1u) << "one name on the stack";
    EXPECT_EQ(hits[3], 1u);
}

TEST_F(GLGadgetsTest, TriadArrowsShowTheirColoursAndLettersNeedAFont)
{
    const TGLFontSpec bold{"sans", 700};
    for (const TGLFontSpec* font : {static_cast<const TGLFontSpec*>(nullptr), &bold})
    {
        SCOPED_TRACE(font ? "with font" : "without font");
        m_picture.Clear(-1.5, 1.5, -1.5, 1.5);
        TGLAxesTriadSW triad;
        triad.font = font;
        triad.OnGLCreate();
        ASSERT_TRUE(triad.GetLists().IsAllocatedHere());
        GLdouble before[16], after[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, before);
        triad.Draw();
        glGetDoublev(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(before[i], after[i]);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
        Read(font ? "triad-letters" : "triad");
        // Seen down -z: x to the right, y up, z towards the eye over the middle.
        auto px = [](double x) { return static_cast<int>((x + 1.5) / 3 * kSize); };
        auto py = [](double y) { return static_cast<int>((1.5 - y) / 3 * kSize); };
        const std::uint32_t xArm = m_picture.At(px(0.4), py(0));
        const std::uint32_t yArm = m_picture.At(px(0), py(0.4));
        const std::uint32_t zTip = m_picture.At(px(0.12), py(0.12));
        EXPECT_GT(R(xArm), G(xArm) + 20) << std::hex << xArm;
        EXPECT_GT(R(xArm), B(xArm) + 20);
        EXPECT_GT(G(yArm), R(yArm) + 20) << std::hex << yArm;
        EXPECT_GT(G(yArm), B(yArm) + 20);
        EXPECT_GT(B(zTip), R(zTip) + 20) << std::hex << zTip;
        EXPECT_GT(B(zTip), G(zTip) + 20);
        // The letters are unlit, in the axis colours exactly: only with a font.
        const int letterPixels = m_picture.Count(0x801919) + m_picture.Count(0x198019) +
                                 m_picture.Count(0x191980);
        if (font)
        {
            EXPECT_GT(letterPixels, 300);
        }
        else
        {
            EXPECT_EQ(letterPixels, 0);
        }
        triad.OnGLDestroy();
        EXPECT_EQ(triad.GetLists().first, 0);
    }
}

TEST_F(GLGadgetsTest, GadgetsBuildTheirListsAnewInANewContext)
{
    TGLAxesTriadSW triad;
    triad.OnGLCreate();
    ASSERT_TRUE(triad.GetLists().IsAllocatedHere());
    // The context goes away without the owner freeing the lists (a lost context); in the
    // new one the triad must build its lists again, not call names that are not its own.
    CGLTestPicture next;
    ASSERT_TRUE(next.Create(kSize, kSize));
    next.Clear(-1.5, 1.5, -1.5, 1.5);
    EXPECT_FALSE(triad.GetLists().IsAllocatedHere());
    const GLuint other = glGenLists(1); // the new context's own list of the same name
    glNewList(other, GL_COMPILE);
    glEndList();
    triad.OnGLCreate();
    ASSERT_TRUE(triad.GetLists().IsAllocatedHere());
    EXPECT_NE(static_cast<GLuint>(triad.GetLists().first), other);
    triad.Draw();
    next.Read();
    EXPECT_GT(next.CountDrawn(), 1000);
    EXPECT_TRUE(glIsList(other));
}

TEST_F(GLGadgetsTest, DirectionVectorTurnsOntoItsDirection)
{
    TGLDirVector vector;
    EXPECT_EQ(vector.SetDirection(0, 0, 0), 0);
    EXPECT_EQ(vector.GetDirection()[2], 1);
    EXPECT_DOUBLE_EQ(vector.SetDirection(0, 3, 0), 90);
    EXPECT_NEAR(vector.GetDirection()[1], 1, 1e-15);
    EXPECT_DOUBLE_EQ(vector.SetDirection(0, 0, -9.81), 180);
    vector.OnGLCreate();

    struct Case
    {
        double x, y, z;
        double tipX, tipY; // on the picture, with z turned to point up
    };
    // Gravity straight down must point down: a turn about a vanishing axis would leave it up.
    const Case cases[] = {{0, 0, 1, 0, 0.75}, {0, 0, -9.81, 0, -0.75}, {1, 0, 0, 0.75, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        m_picture.Clear(-1.2, 1.2, -1.2, 1.2);
        glRotated(-90, 1, 0, 0); // z up on the picture, y into it
        vector.SetDirection(c.x, c.y, c.z);
        vector.Draw();
        glLoadIdentity();
        Read("direction");
        auto at = [&](double x, double y) {
            return m_picture.At(static_cast<int>((x + 1.2) / 2.4 * kSize),
                                static_cast<int>((1.2 - y) / 2.4 * kSize));
        };
        bool tip = false, opposite = false;
        for (int d = -2; d <= 2; ++d)
            for (int e = -2; e <= 2; ++e)
            {
                tip |= Black(at(c.tipX + d * 0.01, c.tipY + e * 0.01));
                opposite |= Black(at(-c.tipX + d * 0.01, -c.tipY + e * 0.01));
            }
        EXPECT_TRUE(tip);
        EXPECT_FALSE(opposite);
        // The orange cube at the foot.
        const std::uint32_t cube = at(0.05, 0.05);
        EXPECT_GT(R(cube), B(cube) + 40) << std::hex << cube;
    }
}

TEST_F(GLGadgetsTest, FanFaceStripsArrowAndFailedFan)
{
    TGLFanGadget fan;
    fan.OnGLCreate();
    // A face twice as wide as high: the symbol in the centred square, strips left and right.
    const TBox3D face(TPoint3D{-1, -0.5, 0}, TPoint3D{1, 0.5, 0});
    struct Case
    {
        const char* name;
        double flow[3];
        int swirl;
        bool solid, failed;
        bool arrow;
    };
    const Case cases[] = {
        {"solid", {1, 0, 0}, 1, true, false, true},
        {"failed", {1, 0, 0}, 1, true, true, false},
        {"no flow", {0, 0, 0}, 1, true, false, false},
        {"outline", {1, 0, 0}, 0, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_picture.Clear();
        glColor3ub(255, 0, 0);
        fan.Draw(face, c.flow, c.swirl, c.solid, c.failed);
        Read((std::string("fan-") + c.name).c_str());
        const std::uint32_t red = 0xFF0000;
        EXPECT_EQ(At(-0.75, 0) == red, c.solid) << "left strip";
        EXPECT_EQ(At(0.75, 0.3) == red, c.solid) << "right strip";
        // The frame fills the square's corners outside the ring.
        EXPECT_EQ(At(0.47, 0.47) == red, c.solid) << "frame";
        EXPECT_TRUE(AnyNear(0, 0, 0.15, [](std::uint32_t p) { return p != 0xFFFFFF; }))
            << "the hub and blades";
        int black = 0;
        for (const std::uint32_t p : m_picture.Pixels())
            black += Black(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
        if (c.arrow)
        {
            EXPECT_GT(black, 20);
        }
        else
        {
            EXPECT_EQ(black, 0);
        }
    }
}

TEST_F(GLGadgetsTest, TileHolesNeedTwoCellsAcross)
{
    TGLVentGadget vent;
    const std::uint32_t grey = 0x202020;
    struct Case
    {
        double w, h;
        int holes; // interior nodes
    };
    // Seven cells along the longer side; across, the nearest whole number of that size.
    const Case cases[] = {
        {2.0, 1.0, 6 * 3},  // 1 / (2/7) = 3.5: four cells across, three nodes
        {2.0, 0.6, 6 * 1},  // 2.1: two cells, one node
        {2.0, 0.42, 0},     // 1.47: one cell, no holes
        {2.0, 0.4, 0},      // below 3/14 of the longer side
        {0.5, 1.8, 1 * 6},  // taller than wide: 1.94 gives two cells across
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        m_picture.Clear();
        glColor3ub(255, 0, 0);
        const TBox3D tile(TPoint3D{-c.w / 2, -c.h / 2, -0.1}, TPoint3D{c.w / 2, c.h / 2, 0});
        vent.Draw(tile, true, true);
        Read("tile");
        EXPECT_EQ(At(-c.w / 2 + 0.01, -c.h / 2 + 0.01), 0xFF0000u) << "the tile's face";
        const int greyPixels = m_picture.Count(grey);
        if (c.holes == 0)
        {
            EXPECT_EQ(greyPixels, 0);
        }
        else
        {
            // Each hole is half a cell square: about a quarter of a cell's pixels.
            const double longer = std::max(c.w, c.h), shorter = std::min(c.w, c.h);
            const double cellLong = longer / 7;
            const double cellShort = shorter / std::lround(shorter / cellLong);
            const double pixelsPerUnit = kSize / 2.0;
            const double holePixels =
                0.25 * cellLong * cellShort * pixelsPerUnit * pixelsPerUnit;
            EXPECT_NEAR(greyPixels / holePixels, c.holes, 0.15 * c.holes);
            // The first interior node of the longer axis holds a hole.
            const bool xLonger = c.w >= c.h;
            const double hx = xLonger ? -c.w / 2 + cellLong : -c.w / 2 + cellShort;
            const double hy = xLonger ? -c.h / 2 + cellShort : -c.h / 2 + cellLong;
            EXPECT_EQ(At(hx, hy), grey);
        }
    }
    m_picture.Clear();
    vent.Draw(TBox3D(TPoint3D{-1, -1, 0}, TPoint3D{1, 1, 0}), false, true);
    m_picture.Read();
    EXPECT_EQ(m_picture.CountDrawn(), 0) << "not solid: nothing";
}

TEST_F(GLGadgetsTest, VentSlatsAcrossTheFace)
{
    TGLVentGadget vent;
    // Looking down at slats tilted 60 degrees about their length: each slat shows as a band.
    m_picture.Clear();
    glColor3ub(0, 0, 255);
    vent.Draw(TBox3D(TPoint3D{-0.9, -0.3, 0}, TPoint3D{0.9, 0.3, 0}), true, false);
    Read("vent");
    // Fifteen slats along x (pitch 0.12), trunc(0.6 / 0.12) = 5 along y (pitch 0.12); each
    // slat's top edge lies at the centre of its pitch.
    int bandsAlongX = 0;
    bool inBand = false;
    for (int column = 0; column < kSize; ++column)
    {
        const bool drawn = m_picture.At(column, kSize / 2 + 20) != 0xFFFFFF;
        bandsAlongX += drawn && !inBand;
        inBand = drawn;
    }
    EXPECT_EQ(bandsAlongX, 15);
    int bandsAlongY = 0;
    inBand = false;
    for (int row = 0; row < kSize; ++row)
    {
        const bool drawn = m_picture.At(kSize / 2 + 3, row) != 0xFFFFFF;
        bandsAlongY += drawn && !inBand;
        inBand = drawn;
    }
    EXPECT_EQ(bandsAlongY, 5);
}
