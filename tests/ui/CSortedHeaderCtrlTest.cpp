// The sorted header: the sort state, the fixed-height layout, text widths and the arrow
// painted in the sorted column only, pointing up or down.
#include "ui/CSortedHeaderCtrl.h"

#include "platform/paint/SysColor.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

namespace
{
// Fills a header with three columns of 60 pixels, which therefore cover 0..59, 60..119 and
// 120..179; the painting test relies on these limits. The captions are empty, so no text adds
// pixels to its colour counts. The other tests need no painting: they read the sort state and item
// formats, or ask for layout numbers and text widths.
void AddThreeColumns(CSortedHeaderCtrl& header)
{
    for (int i = 0; i < 3; ++i)
        header.InsertItem(i, {CString(""), 60, HDF_LEFT | HDF_STRING});
}

TEST(CSortedHeaderCtrlTest, SortColumnReturnsThePreviousOne)
{
    CSortedHeaderCtrl header;
    AddThreeColumns(header);
    // -1 stands for no sorted column, and is also what the first SetSortColumn returns as the
    // previous one.
    EXPECT_EQ(header.GetSortColumn(), -1);
    EXPECT_TRUE(header.IsSortAscending());
    EXPECT_EQ(header.SetSortColumn(2, FALSE), -1);
    EXPECT_EQ(header.SetSortColumn(1, TRUE), 2);
    EXPECT_EQ(header.GetSortColumn(), 1);
    // Column 2 stays owner-drawn after the sort has moved to column 1; column 0, never sorted, is
    // not until SetOwnerDrawAll.
    EXPECT_TRUE(header.GetItem(2).format & HDF_OWNERDRAW);
    EXPECT_TRUE(header.GetItem(1).format & HDF_OWNERDRAW);
    EXPECT_FALSE(header.GetItem(0).format & HDF_OWNERDRAW);
    header.SetOwnerDrawAll();
    EXPECT_TRUE(header.GetItem(0).format & HDF_OWNERDRAW);
}

TEST(CSortedHeaderCtrlTest, FixedHeightLayout)
{
    int height = 0, top = 0;
    EXPECT_FALSE(CSortedHeaderCtrl(FALSE, -1).Layout(height, top));
    EXPECT_TRUE(CSortedHeaderCtrl(TRUE, 30).Layout(height, top));
    // The given height of 30 comes back as 34, and the top lies one pixel below that.
    EXPECT_EQ(height, 34);
    EXPECT_EQ(top, 35);
}

TEST(CSortedHeaderCtrlTest, TextWidthOfTheWidestLine)
{
    PaintTestCanvas canvas(10, 10);
    const int oneLine = CSortedHeaderCtrl(FALSE).GetTextWidth(canvas.dc(), "Temperature");
    EXPECT_EQ(oneLine, canvas.dc().GetTextExtent(CString("Temperature")).cx + 20);
    // "[K]" is narrower than "Temperature", so the second line must not change the width.
    EXPECT_EQ(CSortedHeaderCtrl(TRUE).GetTextWidth(canvas.dc(), "Temperature\n[K]"), oneLine);
}

TEST(CSortedHeaderCtrlTest, ArrowOnlyInTheSortedColumnPointingByOrder)
{
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    for (const BOOL ascending : {TRUE, FALSE})
    {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        CSortedHeaderCtrl header;
        AddThreeColumns(header);
        header.SetSortColumn(2, ascending);
        PaintTestCanvas canvas(180, 20);
        header.Paint(canvas.dc(), 20);
        // Covers the first two columns whole, so a separator painted there in either colour would
        // fail as well as an arrow.
        EXPECT_EQ(canvas.Count(shadow, CRect(0, 0, 120, 20)), 0);
        EXPECT_EQ(canvas.Count(light, CRect(0, 0, 120, 20)), 0);
        const CRect third(120, 0, 180, 20);
        EXPECT_GT(canvas.Count(shadow, third), 0) << canvas.Dump(shadow);
        EXPECT_GT(canvas.Count(light, third), 0);
        // Up: the lit base is at the bottom; down: the shadowed base is at the top.
        int shadowTop = 20, lightTop = 20;
        // Finds the topmost row of each colour. The start value 20 is one past the last row, and
        // the counts above ensure that both colours occur.
        for (int y = 0; y < 20; ++y)
        {
            for (int x = 120; x < 180; ++x)
            {
                if (canvas.At(x, y) == shadow)
                    shadowTop = std::min(shadowTop, y);
                if (canvas.At(x, y) == light)
                    lightTop = std::min(lightTop, y);
            }
        }
        // Pointing up, both colours may begin in the same row at the tip, hence the equality;
        // pointing down, the shadowed base must lie strictly above the first lit pixel.
        if (ascending)
            EXPECT_LE(shadowTop, lightTop);
        else
            EXPECT_LT(shadowTop, lightTop);
        EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_BTNFACE));
    }
}
} // namespace
