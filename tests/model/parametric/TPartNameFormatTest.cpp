// Part-name formats filled without printf: every name as CString::Format gives it, for the
// plain integer slots filled directly and for other integer formats handed on; a format that
// would make printf read more than the numbers, or other things, is kept as text.
#include "model/parametric/TPartNameFormat.h"

#include <gtest/gtest.h>

#include <climits>

TEST(TPartNameFormatTest, NamesAreThoseOfFormat)
{
    struct Case
    {
        const char* format;
        bool direct;
        /// Filled by printf (or directly); false: the name is the format's text.
        bool filled = true;
    };
    const Case cases[] = {
        {"pin-y%d-x%d", true},
        {"pin-y%d-x%d-%d", true},
        {"C%03d", true},
        {"z%d-y%d-x%d", true},
        {"[%5d|%-4d|%i]", true},
        {"%-05d.", true},
        {"100%% %d", true},
        {"no numbers", true},
        {"", true},
        {"%x-%d", false},
        {"%+d", false},
        {"%.3d", false},
        {"%#6x%c", false},
        {"%ld", false, false},
        {"%s", false, false},
        {"%d-%d-%d-%d", false, false},
        {"trailing %", false, false},
    };
    const int numbers[][3] = {
        {1, 1, 1}, {12, 345, 6789}, {0, -7, 1000000}, {INT_MIN, INT_MAX, -1}, {99999, 5, 42}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const TPartNameFormat format(c.format);
        EXPECT_EQ(format.IsFilledDirectly(), c.direct);
        for (const auto& n : numbers)
        {
            CString expected = c.format;
            if (c.filled)
                expected.Format(c.format, n[0], n[1], n[2]);
            EXPECT_EQ(format.Make(n[0], n[1], n[2]), expected) << n[0] << " " << n[1];
        }
    }
}

TEST(TPartNameFormatTest, LongNamesAreWhole)
{
    const std::string text(300, 'a');
    const TPartNameFormat format((text + "-%d-" + text).c_str());
    ASSERT_TRUE(format.IsFilledDirectly());
    EXPECT_EQ(format.Make(7).str(), text + "-7-" + text);
}
