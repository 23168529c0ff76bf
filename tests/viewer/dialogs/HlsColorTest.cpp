// The colour picker's HLS model: known colours both ways, round trips over a table of colours,
// and greys with hue and saturation 0.
#include "viewer/dialogs/HlsColor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ios>

namespace
{
/// Channels are truncated on the way to RGB: a channel may come out one lower, never more.
void ExpectWithinOneStep(COLORREF got, COLORREF wanted)
{
    EXPECT_LE(std::abs(GetRValue(got) - GetRValue(wanted)), 1) << std::hex << got;
    EXPECT_LE(std::abs(GetGValue(got) - GetGValue(wanted)), 1) << std::hex << got;
    EXPECT_LE(std::abs(GetBValue(got) - GetBValue(wanted)), 1) << std::hex << got;
}

TEST(HlsColorTest, KnownColoursBothWays)
{
    struct TCase
    {
        COLORREF rgb;
        double hue, lightness, saturation;
    };
    const TCase cases[] = {
        {RGB(255, 0, 0), 0, 0.5, 1},         {RGB(0, 255, 0), 1.0 / 3, 0.5, 1},
        {RGB(0, 0, 255), 2.0 / 3, 0.5, 1},   {RGB(255, 255, 0), 1.0 / 6, 0.5, 1},
        {RGB(255, 0, 255), 5.0 / 6, 0.5, 1}, {RGB(0, 0, 0), 0, 0, 0},
        {RGB(255, 255, 255), 0, 1, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.rgb);
        const THlsColor hls = RgbToHls(c.rgb);
        EXPECT_NEAR(hls.hue, c.hue, 1e-12);
        EXPECT_NEAR(hls.lightness, c.lightness, 1e-12);
        EXPECT_NEAR(hls.saturation, c.saturation, 1e-12);
        ExpectWithinOneStep(HlsToRgb({c.hue, c.lightness, c.saturation}), c.rgb);
    }
}

TEST(HlsColorTest, RoundTripsKeepEveryChannelWithinOneStep)
{
    const COLORREF colours[] = {RGB(156, 192, 156), RGB(196, 196, 32), RGB(0, 192, 192),
                                RGB(64, 64, 64),    RGB(1, 2, 3),      RGB(250, 10, 128),
                                RGB(17, 200, 99),   RGB(128, 0, 255),  RGB(254, 254, 253)};
    for (const COLORREF colour : colours)
    {
        SCOPED_TRACE(colour);
        ExpectWithinOneStep(HlsToRgb(RgbToHls(colour)), colour);
    }
}

TEST(HlsColorTest, GreysHaveNoHueOrSaturation)
{
    for (const int level : {0, 1, 64, 127, 128, 200, 255})
    {
        SCOPED_TRACE(level);
        const auto grey = static_cast<BYTE>(level);
        const THlsColor hls = RgbToHls(RGB(grey, grey, grey));
        EXPECT_EQ(hls.hue, 0);
        EXPECT_EQ(hls.saturation, 0);
        EXPECT_NEAR(hls.lightness, level / 255.0, 1e-12);
        // Lightness 1 and 0 give white and black whatever the hue.
        EXPECT_EQ(HlsToRgb({0.37, 1.0, 0.8}), RGB(255, 255, 255));
        EXPECT_EQ(HlsToRgb({0.37, 0.0, 0.8}), RGB(0, 0, 0));
    }
}

} // namespace
