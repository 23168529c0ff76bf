// The value ruler: its step for a range, the scale it draws, and the cursor line that leaves
// the scale as it was wherever it moves.
#include "views/base/CRulerWnd.h"

#include "foundation/ValueScale.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// The ruler painted onto a fresh picture of a size.
void Paint(CRulerWnd& ruler, CBitmap& picture, CSize size)
{
    picture.DeleteObject();
    picture.CreateCompatibleBitmap(nullptr, size.cx, size.cy);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&picture);
    ruler.Render(dc, size);
    dc.SelectObject(old);
}

/// The columns (or rows) in which two pictures differ.
std::vector<int> DifferingLines(const CBitmap& a, const CBitmap& b, bool columns)
{
    std::vector<int> lines;
    const int count = columns ? a.GetWidth() : a.GetHeight();
    const int across = columns ? a.GetHeight() : a.GetWidth();
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < across; ++j)
        {
            const int x = columns ? i : j;
            const int y = columns ? j : i;
            if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y))
            {
                lines.push_back(i);
                break;
            }
        }
    return lines;
}
} // namespace

TEST(CRulerWndTest, HorizontalScaleForARange)
{
    CRulerWnd ruler(CRulerWnd::kHorizontal);
    EXPECT_EQ(ruler.GetStyle().flags, 97u);
    CBitmap picture;
    const CSize size(300, 24);
    ruler.SetRange(0, 30, false);
    Paint(ruler, picture, size);
    EXPECT_DOUBLE_EQ(ruler.GetMajorStep(), NiceScaleStep(0, 30, 300, 5));
    // The base line runs along the bottom row; the face colour stays above the ticks.
    for (const int x : {0, 150, 299})
        EXPECT_EQ(picture.GetPixelColor(x, 23), RGB(0, 0, 0)) << x;
    EXPECT_EQ(picture.GetPixelColor(150, 0), GetSysColor(COLOR_BTNFACE));
    // Major ticks seven pixels up at 0 and at every tenth step.
    EXPECT_EQ(picture.GetPixelColor(0, 23 - 6), RGB(0, 0, 0));
}

TEST(CRulerWndTest, VerticalRulerAndANarrowOneGetValidSteps)
{
    CRulerWnd ruler(CRulerWnd::kVertical);
    EXPECT_EQ(ruler.GetStyle().flags, 2338u);
    CBitmap picture;
    Paint(ruler, picture, CSize(30, 200));
    EXPECT_GT(ruler.GetMajorStep(), 0);
    EXPECT_EQ(picture.GetPixelColor(29, 100), RGB(0, 0, 0)) << "the scale along the right edge";
    Paint(ruler, picture, CSize(30, 2));
    EXPECT_TRUE(std::isfinite(ruler.GetMajorStep()));
    EXPECT_GT(ruler.GetMajorStep(), 0);
}

TEST(CRulerWndTest, MovingTheCursorLineLeavesOneLine)
{
    for (const int orientation : {CRulerWnd::kHorizontal, CRulerWnd::kVertical})
    {
        SCOPED_TRACE(orientation);
        const bool horizontal = orientation == CRulerWnd::kHorizontal;
        const CSize size = horizontal ? CSize(200, 24) : CSize(30, 200);
        CRulerWnd ruler(orientation);
        CBitmap plain;
        Paint(ruler, plain, size);
        CBitmap picture;
        for (int i = 0; i < 10; ++i)
        {
            ruler.SetCursorLine(20 + 13 * i);
            Paint(ruler, picture, size);
        }
        EXPECT_EQ(DifferingLines(plain, picture, horizontal), std::vector<int>{20 + 13 * 9});
        // The same position again changes nothing; -1 takes the line away.
        ruler.SetCursorLine(20 + 13 * 9);
        Paint(ruler, picture, size);
        EXPECT_EQ(DifferingLines(plain, picture, horizontal), std::vector<int>{20 + 13 * 9});
        ruler.SetCursorLine(-1);
        Paint(ruler, picture, size);
        EXPECT_TRUE(DifferingLines(plain, picture, horizontal).empty());
    }
}
