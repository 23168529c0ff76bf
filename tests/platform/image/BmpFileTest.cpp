// The bitmap reader against hand-built files of every depth and layout, and against files whose
// sizes do not fit their bytes; the writer against the reader.
#include "platform/image/BmpFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Appends the low byte first, as BMP fields are stored; bits above the sixteenth are dropped.
void Put16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A bitmap described field by field. Nothing ties the fields to each other or to the length of
// rows, so a test can state a size or depth that its bytes do not bear out.
struct TBmp
{
    int width = 2;
    int height = 2;
    int bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::vector<std::uint32_t> masks;   // after a 40-byte header
    std::string rows;                   // as stored, padded
    std::uint16_t planes = 1;

    // Lays out file header, info header, masks, colour table and rows. The first 14 bytes are put
    // together last because they hold the total size and the offset of the rows, known only once
    // the header string is complete: three palette colours give 14 + 40 + 12 = 66.
    std::string Build() const
    {
        std::string header;
        Put32(header, 40);
        Put32(header, static_cast<std::uint32_t>(width));
        // A negative height, which marks rows stored top-down, goes out as two's complement: -2
        // becomes 0xFFFFFFFE.
        Put32(header, static_cast<std::uint32_t>(height));
        Put16(header, planes);
        Put16(header, static_cast<unsigned>(bits));
        Put32(header, compression);
        Put32(header, static_cast<std::uint32_t>(rows.size()));
        Put32(header, 0);
        Put32(header, 0);
        Put32(header, colorsUsed);
        Put32(header, 0);
        for (std::uint32_t mask : masks)
            Put32(header, mask);
        for (std::uint32_t colour : palette)
            Put32(header, colour);
        std::string file = "BM";
        // Counted from the bytes really present, so this field stays true even when width, height
        // or colorsUsed are not.
        Put32(file, static_cast<std::uint32_t>(14 + header.size() + rows.size()));
        Put32(file, 0);
        Put32(file, static_cast<std::uint32_t>(14 + header.size()));
        return file + header + rows;
    }
};

// The decoded picture as "RRGGBB" words, top row first, left to right.
std::vector<std::uint32_t> Colours(const TDibImage& image)
{
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            // PixelFromTop takes care of the row order in memory. A pixel's bytes lie blue, green,
            // red, hence red comes from p[2].
            const std::uint8_t* p = image.PixelFromTop(x, y);
            colours.push_back((p[2] << 16) | (p[1] << 8) | p[0]);
        }
    return colours;
}

// Builds the string byte by byte because pixel data holds zeros, at which a string made from a
// plain literal would end.
std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text.push_back(static_cast<char>(v));
    return text;
}

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;

TEST(BmpFile, ReadsEveryDepthAndLayout)
{
    struct TCase
    {
        const char* name;
        TBmp bmp;
        std::vector<std::uint32_t> expected; // top row first
    };
    // Rows are padded to four bytes: two 24-bit pixels take 6 bytes and 2 of padding. The first
    // stored row of the 24-bit cases is red, green, so it comes last in the bottom-up result and
    // first in the top-down one. In the 1-bit case 0xA0 is 10100000 and 0x80 supplies the ninth
    // pixel, giving white at positions 0, 2 and 8. In the 2-bit case 0x1B is 00 01 10 11, the four
    // palette entries in order.
    const TCase cases[] = {
        // 24 bits, bottom-up: the stored first row is the picture's bottom row.
        {"24 bottom-up", {2, 2, 24, 0, 0, {}, {}, Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})}, {B, W, R, G}},
        {"24 top-down", {2, -2, 24, 0, 0, {}, {}, Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})}, {R, G, B, W}},
        // 32 bits, BGRX.
        {"32 plain", {2, 1, 32, 0, 0, {}, {}, Bytes({255, 0, 0, 9, 0, 0, 255, 9})}, {B, R}},
        // 32 bits with masks in RGBA order (alpha in the low byte).
        {"32 bit-fields", {2, 1, 32, 3, 0, {}, {0xFF000000, 0x00FF0000, 0x0000FF00}, Bytes({0x80, 0, 0, 0xFF, 0x80, 0, 0xFF, 0})}, {R, G}},
        // 16 bits: 5-5-5 by default, 5-6-5 with masks.
        {"16 plain 555", {2, 1, 16, 0, 0, {}, {}, Bytes({0x00, 0x7C, 0x1F, 0x00})}, {R, B}},
        {"16 bit-fields 565", {2, 1, 16, 3, 0, {}, {0xF800, 0x07E0, 0x001F}, Bytes({0xE0, 0x07, 0x00, 0xF8})}, {G, R}},
        // Indexed: the leftmost pixel in the highest bits; a short colour table.
        {"8 bits", {3, 1, 8, 0, 3, {R, G, B}, {}, Bytes({2, 0, 1, 0})}, {B, R, G}},
        {"4 bits", {3, 1, 4, 0, 2, {K, W}, {}, Bytes({0x10, 0x10, 0, 0})}, {W, K, W}},
        {"1 bit", {9, 1, 1, 0, 0, {K, W}, {}, Bytes({0xA0, 0x80, 0, 0})}, {W, K, W, K, K, K, K, K, W}},
        {"2 bits", {4, 1, 2, 0, 0, {K, R, G, B}, {}, Bytes({0x1B, 0, 0, 0})}, {K, R, G, B}},
        // An index past a short table reads black rather than past the table.
        {"8 bits, index past the table", {1, 1, 8, 0, 1, {W}, {}, Bytes({5, 0, 0, 0})}, {K}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = c.bmp.Build();
        TDibImage image;
        std::string error;
        ASSERT_TRUE(ReadBmp(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), image, &error)) << error;
        EXPECT_EQ(image.width, c.bmp.width);
        // The sign of the height only tells the row order; the decoded picture has a positive
        // height.
        EXPECT_EQ(image.height, std::abs(c.bmp.height));
        EXPECT_EQ(Colours(image), c.expected);
    }
}

TEST(BmpFile, RefusesFilesWhoseSizesDoNotFitTheirBytes)
{
    // The base of the cases below: two rows of 8 bytes, 70 bytes as a file.
    TBmp good{2, 2, 24, 0, 0, {}, {}, std::string(16, '\0')};
    struct TCase
    {
        const char* name;
        std::string file;
    };
    // Changes a copy, so no case carries over into the next.
    auto with = [&good](auto change)
    {
        TBmp bmp = good;
        change(bmp);
        return bmp.Build();
    };
    const std::string whole = good.Build();
    // The cuts fall at the borders of the layout: 14 bytes end the file header, 30 leave 16 of the
    // info header's 40, and one byte less than the whole shortens the last row. A height of 100000
    // would need 800000 bytes of rows where 16 exist. The 200 stated colours would need 800 bytes,
    // but one entry of 4 is there and no rows follow it.
    const TCase cases[] = {
        {"empty", ""},
        {"no signature", "XY" + whole.substr(2)},
        {"file header only", whole.substr(0, 14)},
        {"info header cut short", whole.substr(0, 30)},
        {"pixel rows cut short", whole.substr(0, whole.size() - 1)},
        {"zero width", with([](TBmp& b) { b.width = 0; })},
        {"negative width", with([](TBmp& b) { b.width = -2; })},
        {"zero height", with([](TBmp& b) { b.height = 0; })},
        {"side beyond the limit", with([](TBmp& b) { b.width = kMaxImageSide + 1; })},
        {"rows for a huge height missing", with([](TBmp& b) { b.height = 100000; })},
        {"two planes", with([](TBmp& b) { b.planes = 2; })},
        {"run-length compressed", with([](TBmp& b) { b.bits = 8; b.compression = 1; b.palette = {K}; })},
        {"bit-fields at 24 bits", with([](TBmp& b) { b.compression = 3; b.masks = {R, G, B}; })},
        {"mask with a hole", with([](TBmp& b) { b.bits = 32; b.compression = 3; b.masks = {0xF0F00000, G, B}; })},
        {"more colours than 8 bits allow", with([](TBmp& b) { b.bits = 8; b.colorsUsed = 257; })},
        {"colour table cut short", with([](TBmp& b) { b.bits = 8; b.colorsUsed = 200; b.palette = {K}; b.rows.clear(); })},
        {"12 bits a pixel", with([](TBmp& b) { b.bits = 12; })},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TDibImage image;
        std::string error;
        // A refusal must also give a reason and leave the picture empty, so a caller cannot pick
        // up a half-read one.
        EXPECT_FALSE(ReadBmp(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size(), image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(BmpFile, WrittenPicturesReadBackTheSame)
{
    // The widths vary the padding: rows of 3, 9, 12 and 51 pixel bytes need 1, 3, 0 and 1 more to
    // reach a multiple of four.
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 5}, {4, 2}, {17, 3}})
    {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TDibImage image;
        image.Allocate(w, h);
        // The factor is odd, so the values run through all 256 before repeating, and swapped rows
        // or channels show up.
        for (std::size_t i = 0; i < image.bits.size(); ++i)
            image.bits[i] = static_cast<std::uint8_t>(i * 31);
        // Padding bytes stay zero in what is written.
        for (int y = 0; y < h; ++y)
            for (std::size_t p = static_cast<std::size_t>(w) * 3; p < image.Stride(); ++p)
                image.bits[y * image.Stride() + p] = 0;
        const std::string file = WriteBmp24(image);
        // The headers take 14 + 40 bytes and there is no colour table; bits already includes the
        // padding, so 3x5 gives 54 + 60 = 114.
        EXPECT_EQ(file.size(), 54 + image.bits.size());
        TDibImage back;
        ASSERT_TRUE(ReadBmp(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), back));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        // Compares the padding too, not just the visible pixels.
        EXPECT_EQ(back.bits, image.bits);
    }
}
} // namespace
