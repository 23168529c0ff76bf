// Clipboard text through the headless host: the round trip, the sizes GetClipboardText asks
// for, and texts given with a length.
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class ClipboardUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_host.Install(); }
    CHeadlessHost m_host;
};
} // namespace

TEST_F(ClipboardUtilsTest, EmptyClipboardHasNoText)
{
    EXPECT_FALSE(IsClipboardTextAvailable());
    char buffer[8] = "keep";
    EXPECT_EQ(GetClipboardText(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(ClipboardUtilsTest, RoundTripAndTheSizeAsked)
{
    ASSERT_TRUE(CopyTextToClipboard("Fan 1\tBlock"));
    EXPECT_TRUE(IsClipboardTextAvailable());
    // The block is the 11 bytes of text and the terminator: 12.
    EXPECT_EQ(GetClipboardText(nullptr, 0), 13);
    struct Case
    {
        int size;
        int result;
        bool copied;
    };
    const Case cases[] = {{12, 13, false}, {13, 12, true}, {64, 12, true}, {0, 13, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetClipboardText(buffer, c.size), c.result);
        if (c.copied)
        {
            EXPECT_STREQ(buffer, "Fan 1\tBlock");
            EXPECT_EQ(buffer[12], '\0');
        }
        else
        {
            EXPECT_EQ(buffer[0], 'x');
        }
    }
}

TEST_F(ClipboardUtilsTest, TextWithALength)
{
    ASSERT_TRUE(CopyTextToClipboard("abcdef", 3));
    char buffer[16];
    EXPECT_EQ(GetClipboardText(buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "abc");

    // An empty text is still text: a block of just the terminator.
    ASSERT_TRUE(CopyTextToClipboard("", -1));
    EXPECT_TRUE(IsClipboardTextAvailable());
    EXPECT_EQ(GetClipboardText(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");

    // A bad length leaves the clipboard as it was.
    ASSERT_TRUE(CopyTextToClipboard("kept"));
    EXPECT_FALSE(CopyTextToClipboard("lost", -2));
    EXPECT_EQ(GetClipboardText(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(ClipboardUtilsTest, EachHostKeepsItsOwnText)
{
    ASSERT_TRUE(CopyTextToClipboard("first host"));
    CHeadlessHost other;
    other.Install();
    EXPECT_FALSE(IsClipboardTextAvailable());
    other.Uninstall();
    m_host.Install();
    char buffer[32];
    EXPECT_EQ(GetClipboardText(buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "first host");
}
