// Importing pictures: which formats are taken, the stored sizes and the resampling filters.
#include "platform/image/ImageImport.h"

#include "platform/image/BmpFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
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
    EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{255, 0, 0}));

    TDibImage small;
    small.Allocate(3, 2);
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
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.bytes, c.fileName, image));
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(ImageImport, StoredSizesAndPowersOfTwo)
{
    const struct
    {
        int w, h, expectedW, expectedH;
    } fits[] = {{1000, 500, 400, 200}, {300, 300, 300, 300}, {400, 400, 400, 400},
                {401, 401, 400, 400},  {500, 1000, 200, 400}, {3000, 1, 400, 1}};
    for (const auto& c : fits)
    {
        int w = 0, h = 0;
        FitImportSize(c.w, c.h, 400, w, h);
        EXPECT_EQ(w, c.expectedW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.expectedH) << c.w << "x" << c.h;
    }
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
    std::fill_n(stripes.PixelFromTop(1, 0), 3, 255);
    const TDibImage grey = ScaleBox(stripes, 1, 1);
    EXPECT_EQ(grey.PixelFromTop(0, 0)[0], 128);
    // Enlarging repeats pixels: the left half stays black, the right white.
    const TDibImage wide = ScaleBox(stripes, 4, 1);
    EXPECT_EQ(wide.PixelFromTop(1, 0)[0], 0);
    EXPECT_EQ(wide.PixelFromTop(2, 0)[0], 255);
}
} // namespace
