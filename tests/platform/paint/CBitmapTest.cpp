// CBitmap: which headers make a bitmap and which are refused, row strides and order, pixel
// reading and writing in every bit count, and the colour table.
#include "platform/paint/CBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{

/// A header block with room for a full colour table.
struct InfoBlock
{
    // The block always has space for 256 entries, 40 + 1024 bytes, whatever the bit count, so
    // reading a full table stays inside it. The vector starts zeroed, which makes entries that a
    // test does not set black.
    explicit InfoBlock(LONG width, LONG height, int bitCount, DWORD colours = 0)
        : bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD))
    {
        // Sets the header's fields in order: its size of 40, one plane, no compression and the
        // count of colours used. A count of 0 stands for the full table of the bit count.
        header() = {40, width, height, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0, colours, 0};
    }
    // The pointers from info, header and table lead into `bytes` and hold only as long as the
    // block lives.
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
    BITMAPINFOHEADER& header() { return info()->bmiHeader; }
    RGBQUAD* table() { return reinterpret_cast<RGBQUAD*>(bytes.data() + 40); }
    std::vector<BYTE> bytes;
};

} // namespace

TEST(CBitmapTest, SectionStridesPadRowsToWholeWords)
{
    struct Case
    {
        LONG width;
        int bitCount;
        int stride;
    } cases[] = {
        {1, 1, 4}, {32, 1, 4}, {33, 1, 8},     {7, 4, 4},  {9, 4, 8},       {3, 8, 4},
        {5, 8, 8}, {3, 16, 8}, {250, 24, 752}, {1, 24, 4}, {250, 32, 1000},
    };
    // A stride is the row's bits rounded up to whole 32-bit words: 250 pixels of 24 bits are 6000
    // bits, 187.5 words, so 188 words or 752 bytes.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.bitCount);
        InfoBlock block(c.width, 3, c.bitCount);
        CBitmap bitmap;
        void* bits = nullptr;
        ASSERT_TRUE(bitmap.CreateDIBSection(block.info(), &bits));
        EXPECT_EQ(bitmap.GetStride(), c.stride);
        EXPECT_EQ(bits, bitmap.GetBits());
        BITMAP described;
        EXPECT_EQ(bitmap.GetBitmap(&described), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(described.bmWidthBytes, c.stride);
        EXPECT_EQ(described.bmHeight, 3);
        // The free function has to agree with the strides that the bitmap itself reports.
        EXPECT_EQ(DibStride(c.width, c.bitCount), c.stride);
    }
}

TEST(CBitmapTest, BadHeadersAreRefusedAndLeaveNoBitmap)
{
    struct Case
    {
        const char* what;
        LONG width, height;
        int bitCount;
        DWORD colours;
        // The limits behind some cases: 4 bits allow 16 colours, so 17 are too many; the negative
        // of INT_MIN does not fit an int; and INT_MAX pixels of 32 bits overflow 32-bit arithmetic
        // within a single row.
        WORD planes;
    } cases[] = {
        {"zero width", 0, 4, 8, 0, 1},
        {"negative width", -4, 4, 8, 0, 1},
        {"zero height", 4, 0, 8, 0, 1},
        {"odd bit count", 4, 4, 12, 0, 1},
        {"two planes", 4, 4, 8, 0, 2},
        {"too many colours", 4, 4, 4, 17, 1},
        {"beyond the size limit", 100000, 100000, 32, 0, 1},
        {"height that cannot be negated", 4, INT_MIN, 8, 0, 1},
        {"row bytes beyond the limit", INT_MAX, 1, 32, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        InfoBlock block(c.width, c.height, c.bitCount, c.colours);
        // Set after construction because the block's constructor always writes one plane.
        block.header().biPlanes = c.planes;
        CBitmap bitmap;
        // Starts as a non-null pointer, so the check for null proves that the refused call cleared
        // it.
        void* bits = &block;
        EXPECT_FALSE(bitmap.CreateDIBSection(block.info(), &bits));
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
        EXPECT_EQ(bitmap.GetPixelColor(0, 0), CLR_INVALID);
    }
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateDIBSection(nullptr, nullptr));
    InfoBlock shortHeader(4, 4, 8);
    // A header size of 12 is less than the 40 bytes of BITMAPINFOHEADER, so the fields after it
    // cannot be relied on.
    shortHeader.header().biSize = 12;
    EXPECT_FALSE(bitmap.CreateDIBSection(shortHeader.info(), nullptr));
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, -1, 4));
}

TEST(CBitmapTest, EmptyCompatibleBitmapIsMadeButHoldsNoPixels)
{
    CBitmap bitmap;
    // A width of zero still succeeds and gives a handle, unlike the negative width above; only the
    // pixel memory is absent.
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 0, 10));
    EXPECT_NE(bitmap.GetSafeHandle(), nullptr);
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetBits(), nullptr);
}

TEST(CBitmapTest, PixelsRoundTripInEveryBitCount)
{
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 255), RGB(10, 20, 30)};
    for (int bitCount : {1, 4, 8, 16, 24, 32})
    {
        SCOPED_TRACE(bitCount);
        InfoBlock block(9, 5, bitCount);
        if (bitCount <= 8)
        {
            // RGBQUAD runs blue, green, red: the entries are red and cyan, the same as colours[0]
            // and colours[1], so both can be stored exactly in the indexed formats.
            block.table()[0] = {0, 0, 255, 0};
            block.table()[1] = {255, 255, 0, 0};
        }
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateDIBSection(block.info(), nullptr));
        // Pixels 7 and 8 lie on either side of a byte boundary at 1 and 4 bits. The second pass
        // swaps the colours, so each pixel is also overwritten, and writing one must not disturb
        // the other.
        for (int i = 0; i < 2; ++i)
        {
            bitmap.SetPixelColor(8, 4, colours[i]);
            bitmap.SetPixelColor(7, 4, colours[1 - i]);
            EXPECT_EQ(bitmap.GetPixelColor(8, 4), colours[i]);
            EXPECT_EQ(bitmap.GetPixelColor(7, 4), colours[1 - i]);
        }
        // Colours the format cannot hold come back as their nearest.
        bitmap.SetPixelColor(0, 0, colours[2]);
        // RGB(10, 20, 30) at 16 bits keeps five bits a channel: 10 becomes 8, 20 becomes 16, 30
        // becomes 24. At 1 bit red is nearer than cyan, with squared distances of 61325 and
        // 105950.
        const COLORREF back = bitmap.GetPixelColor(0, 0);
        if (bitCount >= 24)
            EXPECT_EQ(back, colours[2]);
        else if (bitCount == 16)
            EXPECT_EQ(back, RGB(8, 16, 24));
        else if (bitCount == 1)
            EXPECT_EQ(back, RGB(255, 0, 0));
        else // the unused table entries are black
            EXPECT_EQ(back, RGB(0, 0, 0));
        // Column 9 is just past the width of 9: the write must do nothing and the read must return
        // CLR_INVALID, as for a negative row.
        bitmap.SetPixelColor(9, 0, colours[0]);
        EXPECT_EQ(bitmap.GetPixelColor(9, 0), CLR_INVALID);
        EXPECT_EQ(bitmap.GetPixelColor(0, -1), CLR_INVALID);
    }
}

TEST(CBitmapTest, RowsCountFromTheTopWhateverTheStoredOrder)
{
    InfoBlock bottomUp(2, 3, 24);
    CBitmap bitmap;
    BYTE* bits = nullptr;
    ASSERT_TRUE(bitmap.CreateDIBSection(bottomUp.info(), reinterpret_cast<void**>(&bits)));
    EXPECT_FALSE(bitmap.IsTopDown());
    // A positive height stores the lowest row first, so the top row of three begins two strides
    // in: 2 * 8 = 16 bytes.
    EXPECT_EQ(bitmap.GetRow(0), bits + 2 * bitmap.GetStride());
    EXPECT_EQ(bitmap.GetRow(2), bits);
    EXPECT_EQ(bitmap.GetRow(3), nullptr);

    InfoBlock topDown(2, -3, 24);
    // The same object takes a new section in place of the first. The negative height means
    // top-down storage, and GetHeight gives it without its sign.
    ASSERT_TRUE(bitmap.CreateDIBSection(topDown.info(), reinterpret_cast<void**>(&bits)));
    EXPECT_TRUE(bitmap.IsTopDown());
    EXPECT_EQ(bitmap.GetHeight(), 3);
    EXPECT_EQ(bitmap.GetRow(0), bits);
}

TEST(CBitmapTest, ColourTableIsCopiedAndCanBeChanged)
{
    InfoBlock block(4, 4, 8, 2);
    block.table()[0] = {1, 2, 3, 0};
    block.table()[1] = {4, 5, 6, 0};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateDIBSection(block.info(), nullptr));
    RGBQUAD read[3] = {};
    // The header names two colours, yet three can be read: an 8-bit bitmap has the full table, and
    // the entries not given are black.
    EXPECT_EQ(bitmap.GetColorTable(0, 3, read), 3u);
    EXPECT_EQ(read[1].rgbRed, 6);
    EXPECT_EQ(read[2].rgbRed, 0);
    const RGBQUAD grey = {128, 128, 128, 0};
    // Four entries are asked for from index 255, but only one is left, so one is set. `grey` is a
    // single entry, and reading further would run past it.
    EXPECT_EQ(bitmap.SetColorTable(255, 4, &grey), 1u);
    EXPECT_EQ(bitmap.SetColorTable(256, 1, &grey), 0u);
    bitmap.GetRow(0)[0] = 255;
    EXPECT_EQ(bitmap.GetPixelColor(0, 0), RGB(128, 128, 128));

    InfoBlock trueColour(4, 4, 24);
    ASSERT_TRUE(bitmap.CreateDIBSection(trueColour.info(), nullptr));
    EXPECT_EQ(bitmap.GetColorTable(0, 1, read), 0u);
}

TEST(CBitmapTest, WritingRowsKeepsIndicesOfUnchangedPixels)
{
    // Two table entries with the same colour: an unchanged pixel keeps its own index.
    InfoBlock block(3, 1, 8, 3);
    block.table()[0] = {0, 0, 0, 0};
    block.table()[1] = {0, 0, 0, 0};
    block.table()[2] = {255, 255, 255, 0};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateDIBSection(block.info(), nullptr));
    bitmap.GetRow(0)[0] = 1;
    std::uint32_t before[3];
    bitmap.ReadRowRgb(0, before);
    // The first two pixels keep the colours that were read and only the third turns white, the
    // same value in either channel order.
    std::uint32_t after[3] = {before[0], before[1], 0xFFFFFF};
    bitmap.WriteRowRgb(0, after, before);
    // Looking up black afresh could give index 0; comparing with `before` is what lets the first
    // pixel keep index 1.
    EXPECT_EQ(bitmap.GetRow(0)[0], 1);
    EXPECT_EQ(bitmap.GetRow(0)[2], 2);
}
