// Importing pictures: which formats are taken, the stored sizes and the resampling filters.
#include "platform/image/ImageImport.h"

#include "platform/image/BmpFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Hands over the string's full size, so zero bytes inside the data count as data. The optional
// error text is left out; tests that check it call DecodeImage directly.
bool Decode(const std::string& bytes, const std::string& name, TDibImage& image)
{
    return DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), name,
                       image);
}

TEST(ImageImport, DecodesPortablePixmapsAndBitmapsAndRefusesOtherFormats)
{
    // A 2 x 1 pixmap: red, then blue.
    const std::string pnm = std::string("P6\n2 1\n255\n") + std::string("\xFF\x00\x00\x00\x00\xFF", 6);
    TDibImage image;
    ASSERT_TRUE(Decode(pnm, "a.ppm", image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    const std::uint8_t* left = image.PixelFromTop(0, 0);
    const std::uint8_t* right = image.PixelFromTop(1, 0);
    // The pixmap stores red first, the image blue first, so red reads as 0, 0, 255. Vectors of int
    // make a failure print numbers instead of characters.
    EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{255, 0, 0}));

    TDibImage small;
    small.Allocate(3, 2);
    // The name has no extension, so the bitmap has to be recognised by its content. The image
    // still holds the pixmap and must be replaced.
    ASSERT_TRUE(Decode(WriteBmp24(small), "x", image));
    EXPECT_EQ(image.width, 3);

    const struct
    {
        const char* name;
        std::string bytes;
        const char* fileName;
    } refused[] = {
        {"photoshop", std::string("8BPS\0\1", 6) + std::string(40, '\0'), "a.psd"},
        {"radiance", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n" + std::string(4, '\0'), "a.hdr"},
        {"text", "hello", "a.txt"},
        {"empty", "", "a.png"},
        {"damaged png", "\x89PNG\r\n\x1a\n" + std::string(10, 'x'), "a.png"},
        {"pixmap larger than allowed", "P6\n100000 100000\n255\n", "a.ppm"},
    };
    // On the first pass the image still holds the 3 x 2 bitmap from above, so IsEmpty also shows
    // that a refused decode clears an earlier picture.
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.bytes, c.fileName, image));
        EXPECT_TRUE(image.IsEmpty());
    }
}

/// The little-endian bytes of a 16-bit value; `bigEndian` for the formats that store them so.
std::string Word(int value, bool bigEndian = false)
{
    // 16384 is 0x4000: low byte 0x00, high byte 0x40. Only the lower 16 bits are kept, so the
    // 32-bit fields below are put together from two words, the high one first.
    const char low = static_cast<char>(value & 0xFF);
    const char high = static_cast<char>((value >> 8) & 0xFF);
    return bigEndian ? std::string{high, low} : std::string{low, high};
}

/// A TGA header of a 24-bit picture: image type 2 (raw) or 10 (run-length).
std::string TgaHeader(int type, int width, int height)
{
    // 2 + 1 + 9 + 2 + 2 + 1 + 1 = 18 bytes, the fixed length of a TGA header; 0x18 is 24 bits per
    // pixel. The zeros are added as counted strings or single characters because a literal "\0"
    // would add nothing.
    return std::string(2, '\0') + static_cast<char>(type) + std::string(9, '\0') + Word(width) +
           Word(height) + '\x18' + '\0';
}

TEST(ImageImport, SizesTheFileCannotHoldAreRefusedBeforeDecoding)
{
    // Each header claims 16384 x 4096 pixels, within the readers' limits, over a few bytes: the
    // decoder would make and fill the whole picture (seconds) before it found the data missing.
    const std::string pngHeader = std::string("\x89PNG\r\n\x1a\n", 8) + Word(0, true) +
                                  Word(13, true) + "IHDR" + Word(0, true) + Word(16384, true) +
                                  Word(0, true) + Word(4096, true) +
                                  std::string("\x08\x02\0\0\0", 5) + std::string(4, '\0');
    // The three zero bytes after the size declare no global colour table, so the next block
    // follows directly.
    const std::string gifScreen = Word(16384) + Word(4096) + std::string(3, '\0');
    // The byte order follows each format: TGA and GIF sizes are little-endian, PNG and JPEG sizes
    // big-endian, and JPEG gives the height before the width.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* fileName;
    } claims[] = {
        {"pixmap", "P6\n16384 4096\n255\n" + std::string(16, 'x'), "a.ppm"},
        {"raw tga", TgaHeader(2, 16384, 4096) + std::string(30, 'x'), "a.tga"},
        {"run-length tga", TgaHeader(10, 16384, 4096) + std::string(30, '\xFF'), "a.tga"},
        {"gif without a frame", "GIF89a" + gifScreen + ";", "a.gif"},
        {"gif with an empty frame",
         "GIF89a" + gifScreen + "," + Word(0) + Word(0) + Word(16384) + Word(4096) +
             std::string("\0\x08\x01\0;", 5),
         "a.gif"},
        {"png", pngHeader + Word(0, true) + Word(2, true) + "IDATxx" + std::string(4, '\0'),
         "a.png"},
        {"jpeg",
         std::string("\xFF\xD8\xFF\xC0\0\x0B\x08", 7) + Word(4096, true) + Word(16384, true) +
             std::string("\x01\x01\x11\0", 4),
         "a.jpg"},
    };
    for (const auto& c : claims)
    {
        SCOPED_TRACE(c.name);
        TDibImage image;
        std::string error;
        EXPECT_FALSE(DecodeImage(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                 c.bytes.size(), c.fileName, image, &error));
        // The exact text matters: these files are also damaged, and a decoder that started and
        // then failed would refuse them too, only later and for another reason.
        EXPECT_EQ(error, "picture size larger than the file can hold");
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(ImageImport, RunLengthPicturesWithinTheirBytesDecode)
{
    // 1000 x 200 pixels of one colour in packets of 128: 32 pixels a byte.
    std::string tga = TgaHeader(10, 1000, 200);
    // 200000 pixels take 1562 full packets and a last one of 64. The packet byte is 0x80 plus the
    // count less one: 0xFF for 128 pixels, 0xBF for 64. Rows of 1000 are no multiple of 128, so
    // runs also cross row ends.
    for (int left = 1000 * 200; left > 0; left -= 128)
        tga += static_cast<char>(0x80 | (std::min(left, 128) - 1)) + std::string("\x10\x20\x30");
    TDibImage image;
    ASSERT_TRUE(Decode(tga, "flat.tga", image));
    EXPECT_EQ(image.width, 1000);
    EXPECT_EQ(image.height, 200);
    // The far corner shows that the picture was filled to its end. TGA stores blue first like the
    // image, so the three bytes keep their order.
    const std::uint8_t* last = image.PixelFromTop(999, 199);
    EXPECT_EQ((std::vector<int>{last[0], last[1], last[2]}), (std::vector<int>{0x10, 0x20, 0x30}));
}

TEST(ImageImport, StoredSizesAndPowersOfTwo)
{
    const struct
    {
        int w, h, expectedW, expectedH;
    } fits[] = {{1000, 500, 400, 200}, {300, 300, 300, 300}, {400, 400, 400, 400},
                {401, 401, 400, 400},  {500, 1000, 200, 400}, {3000, 1, 400, 1}};
    // The longer side is brought down to 400 and the other follows in proportion: 1000 x 500 gives
    // 400 x 200. Smaller pictures are not enlarged, and 3000 x 1 keeps a height of 1 where the
    // proportion would give 0.
    for (const auto& c : fits)
    {
        int w = 0, h = 0;
        FitImportSize(c.w, c.h, 400, w, h);
        EXPECT_EQ(w, c.expectedW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.expectedH) << c.w << "x" << c.h;
    }
    // A power of two maps to itself, anything between goes up (65 to 128), and 0 gives 1, so a
    // side is never empty.
    const std::pair<int, int> powers[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {400, 512}};
    for (const auto& [side, power] : powers)
        EXPECT_EQ(PowerOfTwoAtLeast(side), power) << side;
}

TEST(ImageImport, ResamplingKeepsFlatColoursAndAveragesBoxes)
{
    TDibImage flat;
    flat.Allocate(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            std::uint8_t* p = flat.PixelFromTop(x, y);
            p[0] = 10;
            p[1] = 120;
            p[2] = 250;
        }
    // Covers enlarging and shrinking by boxes and enlarging by the cubic filter. The colours must
    // match exactly, so filter weights that do not add up to one, or a rounding that drifts, would
    // fail here.
    for (const TDibImage& scaled : {ScaleBox(flat, 8, 4), ScaleBox(flat, 2, 2), ResizeCubic(flat, 9, 7)})
    {
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x)
            {
                const std::uint8_t* p = scaled.PixelFromTop(x, y);
                EXPECT_EQ(p[0], 10);
                EXPECT_EQ(p[1], 120);
                EXPECT_EQ(p[2], 250);
            }
    }
    // Two columns, black and white, boxed into one: grey.
    TDibImage stripes;
    stripes.Allocate(2, 1);
    // Sets the three channels of the right pixel to white. The left one stays as Allocate left it,
    // and the checks below count on that being black.
    std::fill_n(stripes.PixelFromTop(1, 0), 3, 255);
    const TDibImage grey = ScaleBox(stripes, 1, 1);
    // The mean of 0 and 255 is 127.5, rounded up to 128.
    EXPECT_EQ(grey.PixelFromTop(0, 0)[0], 128);
    // Enlarging repeats pixels: the left half stays black, the right white.
    const TDibImage wide = ScaleBox(stripes, 4, 1);
    // Columns 1 and 2 lie on either side of the edge; a filter that blends would give them values
    // between 0 and 255.
    EXPECT_EQ(wide.PixelFromTop(1, 0)[0], 0);
    EXPECT_EQ(wide.PixelFromTop(2, 0)[0], 255);
}
} // namespace
