// TWinDIBInfo: the header and record InitHeader fills, the stride rule, where the colour
// table and the pixels start, and the headers it refuses.
#include "foundation/TWinDIBInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

TEST(TWinDIBInfoTest, FillsHeaderAndRecord)
{
    // A colour count of 0 at 8 bits asks for the full table: 256 entries of 4 bytes after the
    // 40-byte header.
    std::vector<BYTE> block(TWinDIBInfo::HeaderBlockSize(8, 0));
    ASSERT_EQ(block.size(), 40u + 4u * 256u);
    auto* header = reinterpret_cast<BITMAPINFO*>(block.data());
    TWinDIBInfo info;
    // A negative height marks a top-down bitmap. The header keeps the sign, while the record holds
    // 7 as the row count. Five 8-bit pixels take 5 bytes, padded to a stride of 8, so the image
    // size is 8 * 7 = 56.
    ASSERT_TRUE(info.InitHeader(header, 5, -7, 8, 0, nullptr));
    const BITMAPINFOHEADER& h = header->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, -7);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biSizeImage, 8u * 7u);
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(h.biClrImportant, 0u);
    EXPECT_EQ(info.header, header);
    EXPECT_EQ(info.colours, 256);
    EXPECT_EQ(info.usage, DIB_RGB_COLORS);
    EXPECT_EQ(reinterpret_cast<BYTE*>(info.colourTable), block.data() + 40);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(info.stride, 8);
    // With no pixel pointer given, the pixels are taken to start right after the last table entry.
    EXPECT_EQ(info.bits, static_cast<void*>(info.colourTable + 256));

    BYTE pixels[64];
    // Fills the same block again with other settings. This time the caller's pixel pointer is
    // taken as it is, and the table has the 3 entries asked for instead of the 16 that 4 bits
    // allow.
    ASSERT_TRUE(info.InitHeader(header, 5, 7, 4, 3, pixels));
    EXPECT_EQ(info.colours, 3);
    EXPECT_EQ(info.bits, pixels);
    EXPECT_EQ(header->bmiHeader.biHeight, 7);
}

TEST(TWinDIBInfoTest, StrideAndColourTable)
{
    // Rows are padded to a multiple of 4 bytes: 250 pixels of 24 bits are 750 bytes, so the stride
    // is 752, and 33 pixels of 1 bit need 8. A colour count of 0 means 2, 16 or 256 entries at 1,
    // 4 or 8 bits, and no table above that.
    struct Case
    {
        int width, bitCount, colours;
        int stride, tableEntries;
    } cases[] = {
        {250, 24, 0, 752, 0}, {250, 8, 0, 252, 256}, {250, 32, 0, 1000, 0}, {1, 1, 0, 4, 2},
        {33, 1, 0, 8, 2},     {9, 4, 0, 8, 16},      {3, 16, 0, 8, 0},      {3, 24, 0, 12, 0},
        {4, 24, 0, 12, 0},    {5, 8, 17, 8, 17},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.bitCount);
        std::vector<BYTE> block(TWinDIBInfo::HeaderBlockSize(c.bitCount, c.colours));
        TWinDIBInfo info;
        ASSERT_TRUE(info.InitHeader(reinterpret_cast<BITMAPINFO*>(block.data()), c.width, 10,
                                    c.bitCount, c.colours, nullptr));
        EXPECT_EQ(info.stride, c.stride);
        EXPECT_EQ(info.colours, c.tableEntries);
    }
}

TEST(TWinDIBInfoTest, RefusesHeadersThatCannotBeMadeAndChangesNothing)
{
    // INT_MIN has no positive counterpart in an int, so no row count can be made from it. One bit
    // can index only 2 colours, so 3 are refused. At 40000 pixels of 32 bits a row takes 160000
    // bytes, and 40000 such rows come to 6.4 billion.
    struct Case
    {
        const char* what;
        int width, height, bitCount, colours;
    } cases[] = {
        {"bit count 2", 4, 4, 2, 0},
        {"bit count 0", 4, 4, 0, 0},
        {"zero width", 0, 4, 8, 0},
        {"zero height", 4, 0, 8, 0},
        {"height that cannot be negated", 4, INT_MIN, 8, 0},
        {"more colours than indices", 4, 4, 1, 3},
        {"negative colours", 4, 4, 8, -1},
        {"a table beyond 256 entries", 4, 4, 24, 257},
        {"rows wrapping 32 bits", INT_MAX, 1, 32, 0},
        {"pixels beyond 2 GB", 40000, -40000, 32, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The fill value shows any write: a header begun before the refusal would replace the
        // first byte with part of its size field.
        std::vector<BYTE> block(40 + 4 * 256, 0xAB);
        TWinDIBInfo info;
        EXPECT_FALSE(info.InitHeader(reinterpret_cast<BITMAPINFO*>(block.data()), c.width, c.height,
                                     c.bitCount, c.colours, nullptr));
        EXPECT_EQ(info.header, nullptr);
        EXPECT_EQ(block[0], 0xAB);
    }
}

TEST(TWinDIBInfoTest, HeaderBlockHoldsTheWholeTable)
{
    // The size is 40 + 4 * entries. Up to 8 bits the full table is reserved even when fewer
    // colours are asked for, so 8 bits with 10 colours still gives 1064. At 24 bits only the
    // requested entries count: 3 give 52. Refused combinations give 0.
    struct Case
    {
        int bitCount, colours;
        size_t size;
    } cases[] = {
        {1, 0, 48},  {4, 2, 104}, {8, 0, 1064}, {8, 10, 1064}, {24, 0, 40},
        {24, 3, 52}, {2, 0, 0},   {8, -1, 0},   {1, 3, 0},     {24, 257, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, " << c.colours << " colours");
        EXPECT_EQ(TWinDIBInfo::HeaderBlockSize(c.bitCount, c.colours), c.size);
    }
}
