// TDIBSection: sections of each bit count, their pixels written directly and drawn into
// through a memory context, failure leaving the object empty, and freeing.
#include "foundation/TDIBSection.h"

#include "foundation/TMemoryDC.h"

#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

TEST(TDIBSectionTest, SectionsOfEachKind)
{
    struct Case
    {
        int width, height, bitCount;
        int stride, colours;
    } cases[] = {
        {250, 250, 24, 752, 0},
        {250, 250, 8, 252, 256},
        {16, -16, 32, 64, 0},
        {7, 3, 1, 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.bitCount);
        TDIBSection section;
        ASSERT_TRUE(section.Create(c.width, c.height, c.bitCount, 0));
        const TWinDIBInfo& info = section.GetInfo();
        EXPECT_EQ(info.stride, c.stride);
        EXPECT_EQ(info.colours, c.colours);
        ASSERT_NE(section.GetBitmap(), nullptr);
        EXPECT_EQ(info.bits, section.GetBitmap()->GetBits());
        EXPECT_EQ(section.GetBitmap()->GetStride(), c.stride);
        // The pixels start zeroed.
        const auto* bytes = static_cast<const BYTE*>(info.bits);
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[c.stride * info.height - 1], 0);
    }
}

TEST(TDIBSectionTest, DirectWritesAndDrawingMeet)
{
    TDIBSection section;
    ASSERT_TRUE(section.CreateOnDC(nullptr, 4, 3, 24, 0));
    const TWinDIBInfo& info = section.GetInfo();
    // Bottom row first: the first stored row is the picture's last.
    auto* bytes = static_cast<BYTE*>(info.bits);
    bytes[2] = 0xFF; // red channel of the bottom-left pixel

    TMemoryDC memory;
    ASSERT_TRUE(memory.Create(nullptr, section.GetBitmap()));
    CDC& dc = *memory.GetDC();
    EXPECT_EQ(dc.GetPixel(0, 2), RGB(255, 0, 0));
    dc.FillSolidRect(3, 0, 1, 1, RGB(0, 0, 255));
    memory.Release();
    EXPECT_EQ(bytes[2 * info.stride + 9], 0xFF);
}

TEST(TDIBSectionTest, FailureLeavesTheObjectEmpty)
{
    TDIBSection section;
    ASSERT_TRUE(section.Create(8, 8, 8, 0));
    EXPECT_FALSE(section.Create(8, 8, 12, 0));
    EXPECT_EQ(section.GetBitmap(), nullptr);
    EXPECT_EQ(section.GetInfo().header, nullptr);
    EXPECT_EQ(section.GetInfo().bits, nullptr);
    EXPECT_FALSE(section.Create(100000, 100000, 32, 0));
    EXPECT_FALSE(section.Create(0, 8, 24, 0));
    EXPECT_FALSE(section.Create(8, 8, 4, 17));
    EXPECT_EQ(section.GetBitmap(), nullptr);

    ASSERT_TRUE(section.Create(8, 8, 32, 0));
    EXPECT_TRUE(section.Destroy());
    EXPECT_EQ(section.GetBitmap(), nullptr);
    EXPECT_EQ(section.GetInfo().width, 0);
    EXPECT_TRUE(section.Destroy());
}

TEST(TDIBSectionTest, ColourTableOfTheHeaderIsTheSectionsAtCreation)
{
    TDIBSection section;
    ASSERT_TRUE(section.Create(2, 1, 8, 0));
    // The table starts black; later changes go through the bitmap's colour table.
    EXPECT_EQ(section.GetBitmap()->GetPixelColor(0, 0), RGB(0, 0, 0));
    const RGBQUAD green = {0, 255, 0, 0};
    section.GetBitmap()->SetColorTable(0, 1, &green);
    EXPECT_EQ(section.GetBitmap()->GetPixelColor(0, 0), RGB(0, 255, 0));
}
