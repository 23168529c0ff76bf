// The view's gadgets on a 256 x 256 surfaceless picture: the triad's arrows and letters in both
// styles, labels cut to their first characters, the cursor's handles picked through GL's
// selection and resolved to their drag lines, and lists made anew in a new context.
#include "viewer/scenegl/TGLAxesTriad.h"
#include "viewer/scenegl/TGLCursor3D.h"
#include "viewer/scenegl/TGLlabels.h"

#include "viewer/fields/TMatrix4x4.h"

#include "tests/platform/gl/GLTestPicture.h"

#include "common/gl/TSelectBuffer.h"

#include "platform/gl/CGLOutlineFont.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int kSize = 256;
constexpr double kView = 1.2; // the camera shows [-kView, kView] on x and y

// COLORREF keeps red in its lowest byte, while the picture's pixels are compared as 0xRRGGBB, so
// the ends are swapped: RGB(250, 130, 0) becomes 0xFA8200.
std::uint32_t Rgb(COLORREF c)
{
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

/// The pixel (column, row from the top) of a scene point under the test camera.
void Pixel(double x, double y, int& column, int& row)
{
    // The view is 2.4 wide over 256 pixels, so x = 0.8 gives 2.0 / 2.4 * 256 = 213.3, cut to
    // column 213. Rows count downwards, hence kView - y: y = -0.1 falls in row 138. A point at x =
    // kView would give column 256, one past the last.
    column = static_cast<int>((x + kView) / (2 * kView) * kSize);
    row = static_cast<int>((kView - y) / (2 * kView) * kSize);
}

/// How many pixels of the colour lie within `radius` pixels of the scene point.
int CountNear(const CGLTestPicture& picture, std::uint32_t rgb, double x, double y, int radius)
{
    int cx = 0, cy = 0, n = 0;
    Pixel(x, y, cx, cy);
    // The window is a square of 2 * radius + 1 pixels a side, cut at the picture's borders so that
    // At is never asked for a pixel outside it.
    for (int row = std::max(0, cy - radius); row <= std::min(kSize - 1, cy + radius); ++row)
        for (int col = std::max(0, cx - radius); col <= std::min(kSize - 1, cx + radius); ++col)
            n += picture.At(col, row) == rgb;
    return n;
}

/// A turn that shows all three axes: 35 degrees about (1, -1, 0.3), as a row-major 4 x 4.
void ViewRotation(double out[16])
{
    TMatrix3x3 r;
    const double axis[3] = {1, -1, 0.3};
    RotationMatrixAxisAngle(r, 35 * M_PI / 180, axis);
    // Only the last element starts as 1; the other diagonal elements come from the 3 x 3 turn
    // copied below. Column `axis` of the result is where that axis points after the turn, which is
    // how the triad test finds its tips.
    for (int i = 0; i < 16; ++i)
        out[i] = i == 15 ? 1 : 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[4 * row + col] = r.m[row][col];
}

// The cases share one picture and its GL context, so each starts by making that context current
// and clearing the picture.
class GadgetsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_picture = new CGLTestPicture;
        ASSERT_TRUE(s_picture->Create(kSize, kSize));
    }
    static void TearDownTestSuite()
    {
        delete s_picture;
        s_picture = nullptr;
    }
    void SetUp() override
    {
        // A case may leave another context current, and GL calls go to whichever context is
        // current.
        ASSERT_TRUE(s_picture->Surface().MakeCurrent());
        s_picture->Clear(-kView, kView, -kView, kView);
    }
    static CGLTestPicture* s_picture;
    const TGLFontSpec m_font{"sans", 700};
};
CGLTestPicture* GadgetsTest::s_picture = nullptr;
} // namespace

TEST_F(GadgetsTest, TriadShowsItsArrowsAndItsLettersNearTheTips)
{
    double r[16];
    ViewRotation(r);
    const COLORREF line = RGB(10, 10, 10), cube = RGB(250, 130, 0), letter = RGB(200, 0, 200);
    for (const int solid : {1, 0})
    {
        SCOPED_TRACE(solid ? "solid" : "lines");
        std::vector<std::uint32_t> withLetters, without;
        for (const bool font : {true, false})
        {
            s_picture->Clear(-kView, kView, -kView, kView);
            TGLAxesTriad triad(solid);
            triad.Configure(line, cube, letter, font ? &m_font : nullptr);
            // Configure alone must have made the lists, as Build is not called here.
            ASSERT_TRUE(triad.GetLists().IsAllocatedHere());
            triad.Draw(TGLObject::kQualityFull, r);
            s_picture->Read();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            (font ? withLetters : without) = s_picture->Pixels();
            const double tip = solid ? 0.816 : 0.68;
            // Offsets in the picture's x and y, not along the turned axes. 0.2 is about 21 pixels,
            // more than the 12 searched below, so a letter left at the tip itself would not be
            // centred in the search.
            const double shift[3][2] = {{-0.2, 0.2}, {0.2, -0.2}, {0.2, 0.2}};
            for (int axis = 0; axis < 3; ++axis)
            {
                SCOPED_TRACE(axis);
                // The arrow half way along the axis, in its colour (solid) or the line colour
                // (seen without the letters, which a line arrow's may cover).
                const double mid[2] = {r[4 * 0 + axis] * 0.3, r[4 * 1 + axis] * 0.3};
                // This pass checks the arrows only; the continue below ends the step for this
                // axis, and the cube is still checked after the loop.
                if (!font)
                {
                    EXPECT_GT(CountNear(*s_picture, solid ? Rgb(triad.axisColor[axis]) : Rgb(line),
                                        mid[0], mid[1], 6),
                              0);
                    continue;
                }
                // The letter at the turned tip (beside it for line arrows).
                const double at[2] = {r[4 * 0 + axis] * tip + (solid ? 0 : shift[axis][0]),
                                      r[4 * 1 + axis] * tip + (solid ? 0 : shift[axis][1])};
                EXPECT_GT(CountNear(*s_picture, solid ? Rgb(triad.axisColor[axis]) : Rgb(letter),
                                    at[0], at[1], 12),
                          10);
            }
            // The origin cube only in the line style.
            EXPECT_EQ(CountNear(*s_picture, Rgb(cube), 0.05, 0.05, 8) > 0, solid == 0);
        }
        // Without a font the arrows are the same and only the letters are missing.
        int differing = 0;
        // The two passes differ only in the font, so a pixel that changed is put down to the
        // letters.
        for (std::size_t i = 0; i < without.size(); ++i)
            differing += withLetters[i] != without[i];
        EXPECT_GT(differing, 30);
        // Solid arrows have letters in the axis colours, so the letter colour tells something only
        // in the line style. The picture still holds the last pass, the one without a font.
        if (!solid)
        {
            EXPECT_EQ(s_picture->Count(Rgb(letter)), 0);
        }
    }
}

TEST_F(GadgetsTest, ALabelDrawsItsFirstTwentyCharacters)
{
    TGLlabels labels;
    labels.Configure(RGB(0, 0, 160), &m_font);
    // The glyphs compile when first needed, not with the view's other lists.
    EXPECT_FALSE(labels.AreGlyphsCompiled());
    // Asking for a measure is what compiles the glyphs, so the check for uncompiled ones has to
    // come before this call.
    ASSERT_GT(labels.GetCharacterWidth(), 0);
    EXPECT_TRUE(labels.AreGlyphsCompiled());
    ASSERT_GT(labels.GetLineHeight(), 0);
    const double box[3] = {2.0, 0.5, 0};
    // Column-major, unlike ViewRotation: the translation is in elements 12 to 14. It moves a box
    // spanning 0 to 2 by 0 to 0.5 to [-1, 1] by [-0.25, 0.25], inside the view.
    const double at[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -0.25, 0, 1};
    const std::string twenty = "Heat sink 20 chars..";
    ASSERT_EQ(twenty.size(), 20u);
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const std::string& text : {twenty, twenty + "and ten more", twenty.substr(0, 10)})
    {
        s_picture->Clear(-kView, kView, -kView, kView);
        labels.DrawText(text, box, at);
        s_picture->Read();
        EXPECT_GT(s_picture->Count(0x0000A0), 100) << text;
        pictures.push_back(s_picture->Pixels());
    }
    EXPECT_EQ(pictures[0], pictures[1]) << "the characters past the twentieth are left out";
    // The shorter text must look different, or the equality above would also hold for a label that
    // ignores its text.
    EXPECT_NE(pictures[0], pictures[2]);
    // An empty text and a font-less label draw nothing.
    s_picture->Clear(-kView, kView, -kView, kView);
    // Both draws go into the same cleared picture, so the single count of drawn pixels covers them
    // together.
    labels.DrawText("", box, at);
    TGLlabels noFont;
    noFont.Configure(RGB(0, 0, 160), nullptr);
    noFont.DrawText("Fan", box, at);
    s_picture->Read();
    EXPECT_EQ(s_picture->CountDrawn(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GadgetsTest, CursorHandlesPickAndResolveToTheirDragLines)
{
    TGLCursor3D cursor;
    cursor.AllocateLists();
    const double box[6] = {-0.8, -0.6, -0.5, 0.8, 0.6, 0.5};
    cursor.SetBox(box);
    EXPECT_EQ(cursor.GetPosition()[0], 0);
    const double position[3] = {0.2, -0.1, 0.1};
    ASSERT_TRUE(cursor.SetPosition(position));
    EXPECT_FALSE(cursor.SetPosition(position)) << "the same point is no change";
    // The next double above 0.1, the smallest possible move: positions are compared exactly, with
    // no tolerance.
    const double close[3] = {0.2, -0.1, std::nextafter(0.1, 1.0)};
    EXPECT_TRUE(cursor.SetPosition(close));
    // Moves back, since the table below expects exactly 0.1 for z.
    ASSERT_TRUE(cursor.SetPosition(position));

    const std::uint32_t kCursorName = 7;
    // The first two numbers are the spot to pick. Handles 0x100 to 0x103 stand at the corners of x
    // and y and drag along z, with bit 0 set for the high x and bit 1 for the high y. 0x200 and
    // 0x201 drag along x from the low and high y side, 0x300 and 0x301 along y from the low and
    // high x side. 0x400, at the cursor's position, has no single line to drag along.
    const struct
    {
        double x, y;
        std::uint32_t handle;
        bool resolves;
        int axis;
        double point[3];
    } cases[] = {
        {-0.8, -0.6, 0x100, true, 2, {-0.8, -0.6, 0.1}},
        {0.8, -0.6, 0x101, true, 2, {0.8, -0.6, 0.1}},
        {-0.8, 0.6, 0x102, true, 2, {-0.8, 0.6, 0.1}},
        {0.8, 0.6, 0x103, true, 2, {0.8, 0.6, 0.1}},
        {0.2, -0.6, 0x200, true, 0, {0.2, -0.6, 0.1}},
        {0.2, 0.6, 0x201, true, 0, {0.2, 0.6, 0.1}},
        {-0.8, -0.1, 0x300, true, 1, {-0.8, -0.1, 0.1}},
        {0.8, -0.1, 0x301, true, 1, {0.8, -0.1, 0.1}},
        {0.2, -0.1, 0x400, false, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.handle);
        int column = 0, row = 0;
        Pixel(c.x, c.y, column, row);
        TSelectBuffer buffer(64, 4096);
        const std::vector<THitRecord> hits = buffer.Run(
            [&](std::uint32_t* names, int size)
            {
                // GL needs the buffer before it enters selection mode, and ignores name stack
                // calls outside that mode, so this order matters.
                glSelectBuffer(size, names);
                glRenderMode(GL_SELECT);
                glInitNames();
                // Loading a name needs an entry on the stack to replace. The hits below must show
                // the cursor's name, not this 0, in first place.
                glPushName(0);
                GLint viewport[4] = {0, 0, kSize, kSize};
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                // The pick region is multiplied in before glOrtho so that it applies to the
                // projected picture. GL counts window y from the bottom and the 0.5 aims at the
                // pixel's centre: row 138 becomes 256 - 138 - 0.5 = 117.5.
                gluPickMatrix(column + 0.5, kSize - row - 0.5, 3, 3, viewport);
                glOrtho(-kView, kView, -kView, kView, -10, 10);
                glMatrixMode(GL_MODELVIEW);
                cursor.Draw(TGLObject::kQualityPick, 1.0, kCursorName);
                // Leaving selection mode returns the number of hit records, or a negative number
                // if the buffer overflowed.
                return glRenderMode(GL_RENDER);
            });
        std::set<std::uint32_t> handles;
        const THitRecord* handleHit = nullptr;
        for (const THitRecord& hit : hits)
        {
            ASSERT_GE(hit.names.size(), 2u);
            EXPECT_EQ(hit.names[0], kCursorName);
            // A second name of 0 marks a part of the cursor that is no handle.
            if (hit.names[1] != 0)
            {
                handles.insert(hit.names[1]);
                handleHit = &hit;
            }
        }
        // Exactly one handle may lie under the spot, though it may give several hits. Stopping
        // here otherwise also keeps handleHit from being null below.
        ASSERT_EQ(handles, std::set<std::uint32_t>{c.handle});
        TCursorDragLine line;
        // No axis has this value, so it shows whether a refused handle left the line untouched.
        line.axis = -1;
        // ResolveHandle takes the names below the cursor's own, so the first is dropped.
        const std::span<const std::uint32_t> below(handleHit->names.data() + 1,
                                                   handleHit->names.size() - 1);
        ASSERT_EQ(cursor.ResolveHandle(below, line), c.resolves);
        if (!c.resolves)
        {
            EXPECT_EQ(line.axis, -1) << "nothing written";
            continue;
        }
        EXPECT_EQ(line.axis, c.axis);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(line.point[k], c.point[k]) << k;
            // The line crosses the whole box along its axis and stays at the point on the other
            // two: 0x200 runs from (-0.8, -0.6, 0.1) to (0.8, -0.6, 0.1).
            EXPECT_EQ(line.start[k], k == c.axis ? box[k] : c.point[k]) << k;
            EXPECT_EQ(line.end[k], k == c.axis ? box[k + 3] : c.point[k]) << k;
        }
    }
    s_picture->Clear(-kView, kView, -kView, kView);
    TCursorDragLine line;
    EXPECT_FALSE(cursor.ResolveHandle({}, line)) << "no name below the cursor's";
    const std::uint32_t other[] = {0x500};
    EXPECT_FALSE(cursor.ResolveHandle(other, line));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GadgetsTest, ANewContextGetsListsOfItsOwn)
{
    TGLAxesTriad triad(1);
    TGLlabels labels;
    TGLCursor3D cursor;
    triad.Configure(RGB(0, 0, 0), RGB(1, 1, 1), RGB(0, 0, 0), &m_font);
    labels.Configure(RGB(0, 0, 0), &m_font);
    cursor.Build();
    ASSERT_TRUE(triad.GetLists().IsAllocatedHere());

    CGLTestPicture other;
    ASSERT_TRUE(other.Create(32, 32));
    // Creating the second picture made its context current, and the lists made in the first do not
    // count as allocated there.
    EXPECT_FALSE(triad.GetLists().IsAllocatedHere());
    triad.Build();
    labels.Build();
    cursor.Build();
    EXPECT_TRUE(triad.GetLists().IsAllocatedHere());
    EXPECT_GT(labels.GetLineHeight(), 0);
    EXPECT_TRUE(labels.AreGlyphsCompiled());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The lists are freed while the context they were made in is still current.
    triad.FreeLists();
    labels.FreeLists();
    cursor.FreeLists();
    EXPECT_FALSE(triad.GetLists().IsAllocatedHere());
    // Locals are destroyed in reverse order, so `other` goes before the gadgets; the suite's
    // context is made current first so that one is still there for their destructors.
    ASSERT_TRUE(s_picture->Surface().MakeCurrent());
}
