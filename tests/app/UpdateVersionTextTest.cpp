// The update server's version text: what reads as four versions, what is refused, and the
// 16-bit form the check compares.
#include "app/UpdateVersionText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(UpdateVersionTextTest, ReadsFourPairsAsTheCFormatWould)
{
    const struct
    {
        std::string text;
        TUpdateVersions expected;
    } cases[] = {
        {"5.55\n5.40\n1.2\n0.0", {{{5, 55}, {5, 40}, {1, 2}, {0, 0}}}},
        // Line ends of any kind, blanks before numbers, a trailing line end and more lines.
        {"5.55\r\n5.40\r\n1.2\r\n0.0\r\n", {{{5, 55}, {5, 40}, {1, 2}, {0, 0}}}},
        {"  5.55\n\n 5. 40\t1.2 0.0\nnot read", {{{5, 55}, {5, 40}, {1, 2}, {0, 0}}}},
        {"255.255\n0.0\n0.0\n0.0", {{{255, 255}, {0, 0}, {0, 0}, {0, 0}}}},
        {"21.01\n021.1\n0.0\n0.0", {{{21, 1}, {21, 1}, {0, 0}, {0, 0}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto versions = ParseUpdateVersionText(c.text);
        ASSERT_TRUE(versions.has_value());
        for (std::size_t i = 0; i < kUpdateVersionLines; ++i)
        {
            EXPECT_EQ((*versions)[i].major, c.expected[i].major);
            EXPECT_EQ((*versions)[i].minor, c.expected[i].minor);
        }
    }
}

TEST(UpdateVersionTextTest, RefusesWhatIsNotFourVersions)
{
    for (const std::string& text : std::vector<std::string>{
             "",
             "5.55\n5.40\n1.2",       // three lines
             "5.55\n5.40\n1.2\n0.",   // the last cut
             "5 .55\n5.40\n1.2\n0.0", // the point must follow the major number
             "5.55\n5.40\n1.2\n-1.0", // no signs
             "256.0\n5.40\n1.2\n0.0", // beyond the 8 bits compared
             "5.99999999999999999999\n0.0\n0.0\n0.0", "<html><body>Not Found</body></html>",
             std::string("5.55\n5.40\0\n1.2\n0.0", 18), // a zero byte is no blank
         })
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseUpdateVersionText(text).has_value());
    }
}

TEST(UpdateVersionTextTest, PacksMajorOverMinor)
{
    EXPECT_EQ(PackUpdateVersion({5, 55}), 0x0537);
    EXPECT_EQ(PackUpdateVersion({255, 255}), 0xFFFF);
    EXPECT_EQ(PackUpdateVersion({0, 0}), 0);
    EXPECT_EQ(PackUpdateVersion({0x105, 0x137}), 0x0537);
}
} // namespace
