// CGdiObject with its pens, brushes and fonts: creation rules, the stock objects that cannot
// be changed, and point-size fonts.
#include "platform/paint/CGdiObject.h"

#include "platform/paint/CBrush.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"

#include <gtest/gtest.h>

#include <cstring>

// These tests create pens, brushes and fonts, read their settings back through the LOGPEN,
// LOGBRUSH and LOGFONT structures, and check which calls are refused. Stock objects come from
// GetStock as base pointers, so a test casts them to the class that the index stands for. Reading
// the description back after a refused call is what shows that the object kept its state.
TEST(CGdiObjectTest, StockObjectsExistByIndexAndStayAsTheyAre)
{
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN,
                      SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_FIXED_FONT})
    {
        SCOPED_TRACE(index);
        CGdiObject* object = CGdiObject::GetStock(index);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->IsStock());
        EXPECT_FALSE(object->DeleteObject());
        EXPECT_NE(object->GetSafeHandle(), nullptr);
    }
    // Index 9 is a gap between NULL_PEN (8) and the stock fonts that start at 10, so it gives null
    // just as a negative index does.
    EXPECT_EQ(CGdiObject::GetStock(9), nullptr);
    EXPECT_EQ(CGdiObject::GetStock(-1), nullptr);
    auto* pen = static_cast<CPen*>(CGdiObject::GetStock(BLACK_PEN));
    EXPECT_FALSE(pen->CreatePen(PS_SOLID, 5, RGB(255, 0, 0)));
    LOGPEN logPen;
    ASSERT_TRUE(pen->GetLogPen(&logPen));
    EXPECT_EQ(logPen.lopnColor, RGB(0, 0, 0));
    LOGBRUSH logBrush;
    ASSERT_TRUE(static_cast<CBrush*>(CGdiObject::GetStock(NULL_BRUSH))->GetLogBrush(&logBrush));
    EXPECT_EQ(logBrush.lbStyle, BS_NULL);
}

TEST(CGdiObjectTest, PensRefuseUnknownStylesAndNegativeWidths)
{
    CPen pen;
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    // The simple pen styles run from 0 to 6, so 7 is refused. Neither refusal spoils the object,
    // because the same pen is then created with width 0, the smallest width accepted.
    EXPECT_FALSE(pen.CreatePen(7, 1, 0));
    EXPECT_FALSE(pen.CreatePen(PS_SOLID, -1, 0));
    EXPECT_TRUE(pen.CreatePen(PS_DOT, 0, RGB(1, 2, 3)));
    LOGPEN logPen;
    ASSERT_TRUE(pen.GetLogPen(&logPen));
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_FALSE(pen.GetLogPen(&logPen));
    EXPECT_FALSE(pen.DeleteObject());
}

TEST(CGdiObjectTest, FontsKeepTheirDescription)
{
    CFont font;
    font.CreateFont(-13, 0, 900, 0, FW_BOLD, 1, 1, 0, ANSI_CHARSET, 0, 0, 0, 0,
                    "A face name far longer than thirty-one bytes");
    LOGFONT logFont;
    ASSERT_TRUE(font.GetLogFont(&logFont));
    EXPECT_EQ(logFont.lfHeight, -13);
    EXPECT_EQ(logFont.lfEscapement, 900);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfUnderline, 1);
    // LF_FACESIZE counts the terminator, so the long name is cut to 31 bytes and still ends in a
    // null.
    EXPECT_EQ(std::strlen(logFont.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));

    // An underlined copy, as labels make from their control's font.
    logFont.lfUnderline = 1;
    CFont copy;
    ASSERT_TRUE(copy.CreateFontIndirect(&logFont));

    // Sizes are in tenths of a point and heights follow 96 dpi: 80 is 8 points, 8 * 96 / 72 =
    // 10.67, rounded to 11 and negated to mean character height.
    struct Case
    {
        int tenths;
        LONG height;
    } cases[] = {{80, -11}, {90, -12}, {100, -13}, {120, -16}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tenths);
        CFont pointFont;
        ASSERT_TRUE(pointFont.CreatePointFont(c.tenths, "Arial"));
        pointFont.GetLogFont(&logFont);
        EXPECT_EQ(logFont.lfHeight, c.height);
    }
}
