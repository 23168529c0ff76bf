// Text of packed version words: fields padded, the build taking all 16 bits.
#include "platform/Version.h"

#include <gtest/gtest.h>

TEST(VersionTest, FormatsPackedVersion)
{
    const struct
    {
        std::uint32_t packed;
        const char* text;
    } cases[] = {
        {kProgramVersion, "21.00.0100"},
        {MakePackedVersion(5, 55, 500), "5.55.0500"},
        {MakePackedVersion(10, 2, 7), "10.02.0007"},
        {MakePackedVersion(0, 0, 0), "0.00.0000"},
        {0xFFFFFFFFu, "255.255.65535"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatPackedVersion(c.packed), c.text);
    }
}
