// Span placement of scale labels: after, before and centred, with odd sizes halved in
// integers.
#include "ui/SpanPlacement.h"

#include <gtest/gtest.h>

namespace
{
TEST(SpanPlacementTest, RulesPlaceTheSpan)
{
    const struct
    {
        int (*rule)(int, int, int&, int&);
        const char* name;
        int position, size, start, end;
    } cases[] = {
        {HandleSpanAfter, "after", 10, 7, 10, 17},
        {HandleSpanBefore, "before", 10, 7, 3, 10},
        {HandleSpanCentered, "centred odd", 10, 7, 7, 14},
        {HandleSpanCentered, "centred even", 10, 6, 7, 13},
        {HandleSpanCentered, "centred one", 0, 1, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int start = -99, end = -99;
        EXPECT_EQ(c.rule(c.position, c.size, start, end), c.start);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}
} // namespace
