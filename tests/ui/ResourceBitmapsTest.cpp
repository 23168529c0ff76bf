// The strip cutter of the resource bitmaps: a stored strip becomes one picture per frame, the
// key colour clear and everything else opaque; a partial last frame and a missing strip add
// nothing.
#include "ui/ResourceBitmaps.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CImageList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
constexpr UINT kStripId = 64001;
constexpr std::uint32_t kKey = 0xFF00FF;

/// Stores a 7 x 2 strip: columns 0 and 4 in the key colour, the rest in shades of grey.
void StoreStrip()
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 7, 2));
    for (int y = 0; y < 2; ++y)
    {
        std::vector<std::uint32_t> row;
        for (int x = 0; x < 7; ++x)
            row.push_back(x == 0 || x == 4 ? kKey : 0x101010u * static_cast<std::uint32_t>(x + y));
        bitmap.WriteRowRgb(y, row.data(), nullptr);
    }
    AddResourceBitmap(kStripId, bitmap);
}
} // namespace

TEST(ResourceBitmapsTest, StripsAreCutIntoFramesWithTheKeyColourClear)
{
    StoreStrip();
    struct TCase
    {
        int frameWidth;
        int frames;
    };
    for (const TCase& c : {TCase{3, 2}, TCase{7, 1}, TCase{4, 1}, TCase{8, 0}, TCase{0, 0}})
    {
        SCOPED_TRACE(c.frameWidth);
        CImageList images;
        ASSERT_TRUE(images.Create(std::max(c.frameWidth, 1), 2, ILC_COLOR32 | ILC_MASK, 0, 4));
        EXPECT_EQ(AddResourceStripImages(images, kStripId, c.frameWidth, kKey), c.frames);
        EXPECT_EQ(images.GetImageCount(), c.frames);
    }
    CImageList images;
    ASSERT_TRUE(images.Create(3, 2, ILC_COLOR32 | ILC_MASK, 0, 4));
    ASSERT_EQ(AddResourceStripImages(images, kStripId, 3, kKey), 2);
    // Frame 1 holds columns 3 to 5: column 4 is the key colour.
    const std::vector<std::uint32_t>& second = images.GetImage(1).pixels;
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[0], 0xFF303030u);
    EXPECT_EQ(second[1], 0u) << "the key colour is clear";
    EXPECT_EQ(second[3], 0xFF404040u);
    EXPECT_EQ(images.GetImage(0).pixels[0], 0u);

    CImageList none;
    ASSERT_TRUE(none.Create(3, 2, ILC_COLOR32 | ILC_MASK, 0, 4));
    EXPECT_EQ(AddResourceStripImages(none, kStripId + 1, 3, kKey), 0);
    EXPECT_EQ(none.GetImageCount(), 0);
}
